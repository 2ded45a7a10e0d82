// The risk confirmation sheet: amounts, action sentences and button titles,
// and the sheet over a confirmation view model on its own clock, drawn.
#include "engine/RiskFixtures.h"

#include "computeruse/statusitem/ComputerUseRiskConfirmationSheet.h"
#include "engine/computeruse/ComputerUseRiskConfirmationServing.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <limits>

// Checks the text functions of the risk confirmation sheet as plain static calls, then drives the
// sheet and its QML window through loading, ready, expired and withdrawn states. Fixture joins a
// fake service, a view model, the sheet and the window over one hand-moved clock. The service's
// gate decides when loading ends and the clock decides when the confirmation lapses, so a test
// opens the one or advances the other, lets the event loop run, and reads the result from the
// sheet, the QML items and the two callback counters.
Q_IMPORT_QML_PLUGIN(Vantor_ComputerUsePlugin)
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;
using namespace risktest;
using Sheet = ComputerUseRiskConfirmationSheet;
using Summary = ConsequentialRiskPresentation::Summary;
using Decision = ConsequentialRiskDecisionRequestV1::Decision;

namespace {

// Wraps a label in FIRST STRONG ISOLATE (U+2068) and POP DIRECTIONAL ISOLATE (U+2069), so its
// writing direction cannot reorder the sentence around it. "Tea" becomes five code units. Expected
// sentences have to contain these invisible marks to compare equal.
QString iso(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

ConsequentialRiskPresentation presentation(ConsequentialRiskKindV1 kind, Summary summary)
{
    return {u"Mail"_qs, kind, std::move(summary)};
}

// The one answer the fake service gives. Its 1299 is in minor units, so with USD the sheet's
// sentence ends in "$12.99".
ConsequentialRiskDetailV1 purchaseDetail()
{
    ConsequentialRiskDetailV1 d;
    d.intentID = kIntent;
    d.requestID = u"req-1"_qs;
    d.kind = ConsequentialRiskKindV1::Purchase;
    d.expiresAt = kExpiry;
    d.target = syntheticTarget();
    d.purchaseDetail =
            ConsequentialPurchaseDetailV1 {u"Corner Shop"_qs, u"Tea"_qs, 1299, u"USD"_qs};
    return d;
}

// Fake backend whose fetch waits on a gate. It ignores the marker it is asked about and answers
// with purchaseDetail().
class Service : public ComputerUseRiskConfirmationServing
{
public:
    // Shared so that a test can swap in a new, closed gate while a fetch still waits on the old
    // one. Tests that open it themselves see it opened again by ~Fixture.
    std::shared_ptr<platform::AsyncGate> hold = std::make_shared<platform::AsyncGate>();
    QCoro::Task<ConsequentialRiskDetailV1> fetchRiskIntent(ConsequentialRiskMarkerV1,
                                                           QDateTime) const override
    {
        // The coroutine keeps its own reference across the suspension; reading the member after
        // resuming could find a different gate, and swapping it could destroy the one being
        // awaited.
        std::shared_ptr<platform::AsyncGate> gate = hold;
        co_await *gate;
        co_return purchaseDetail();
    }
    QCoro::Task<ConsequentialRiskDecisionResponseV1>
    submitRiskDecision(QString, Decision, std::function<QDateTime()>) const override
    {
        // The co_return below is not reached, but it makes this function a coroutine: the
        // exception is stored in the task and appears where the task is awaited, not at the call.
        throw std::runtime_error("not asked");
        co_return ConsequentialRiskDecisionResponseV1 {};
    }
};

// Member order matters. Destruction runs upwards from window, so the window goes before the engine
// and the sheet it shows, the sheet before the model it was given as a raw pointer, and the clock
// last, since the model's time callback reads it.
struct Fixture
{
    platform::ManualClock clock {kNow};
    std::shared_ptr<Service> service = std::make_shared<Service>();
    // Owned separately from the sheet, so a test can destroy the model while the sheet lives on.
    std::unique_ptr<ComputerUseRiskConfirmationViewModel> model;
    int confirms = 0;
    int denials = 0;
    std::unique_ptr<Sheet> sheet;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    // The callbacks capture this, so a Fixture has to stay at the address where it was built.
    Fixture()
    {
        ConsequentialRiskMarkerV1 m;
        m.kind = ConsequentialRiskKindV1::Purchase;
        m.intentID = kIntent;
        m.expiresAt = kExpiry;
        // The model gets a function to call for the time, not a moment, so a later clock.advance()
        // is visible to it.
        model = ComputerUseRiskConfirmationViewModel::create(
                m, u"com.example.mail"_qs, u"Mail"_qs, service, [this] { return clock.now(); });
        // Both callbacks only count and finish without suspending. Neither touches the model,
        // which is why the sheet is still "ready" after Deny and Confirm have been pressed in
        // followsTheConfirmation().
        sheet = std::make_unique<Sheet>(
                model.get(),
                [this]() -> QCoro::Task<> {
                    ++confirms;
                    co_return;
                },
                [this]() -> QCoro::Task<> {
                    ++denials;
                    co_return;
                },
                clock);
        engine.addImportPath(u"qrc:/"_qs);
        QQmlComponent component(
                &engine,
                QUrl(u"qrc:/Vantor/ComputerUse/statusitem/qml/ComputerUseRiskConfirmationPanel.qml"_qs));
        // The sheet is passed as an initial property so that bindings find it on their first
        // evaluation. The result is null if creation fails or the root object is not a
        // QQuickWindow.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
                {{u"sheet"_qs, QVariant::fromValue<QObject *>(sheet.get())}})));
        if (!window)
            qWarning() << component.errorString();
    }
    ~Fixture()
    {
        // A fetch the test left waiting ends, with the model and the sheet
        // still there to take its answer.
        service->hold->open();
    }
    // Searches the window's object tree by objectName; a name that is not there gives null.
    QQuickItem *item(const char *name) const
    {
        return window->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    // Several passes, because handling one event can post the next. It does not wait for real
    // time, so checks that depend on rendering or animation use the QTRY macros instead.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

class TestComputerUseRiskSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the runtime still had waiting when the test's fixture went ends
    // from the event loop: it runs once more, as the application's would.
    void cleanup()
    {
        // The fixture is a local of the test function, so it is already destroyed here. QtTest
        // calls this after each data row too.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Amounts are in minor units, and the currency sets the number of decimals: 1299 gives $12.99
    // for USD but ¥1,299 for JPY, which has none.
    void formattedAmount_data()
    {
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two digits") << qint64(1299) << u"USD"_qs << u"en_US"_qs << u"$12.99"_qs;
        QTest::newRow("no digits") << qint64(1299) << u"JPY"_qs << u"en_US"_qs << u"¥1,299"_qs;
        QTest::newRow("three digits, not the locale's two")
                << qint64(12345) << u"KWD"_qs << u"en_US"_qs << u"KWD\u00A012.345"_qs;
        QTest::newRow("a cent") << qint64(1) << u"USD"_qs << u"en_US"_qs << u"$0.01"_qs;
        QTest::newRow("negative") << qint64(-1299) << u"USD"_qs << u"en_US"_qs << u"-$12.99"_qs;
        // A double holds 53 bits of integer precision and would round these last digits, so this
        // row fails if the amount passes through floating point.
        QTest::newRow("largest, exact") << std::numeric_limits<qint64>::max() << u"USD"_qs
                                        << u"en_US"_qs << u"$92,233,720,368,547,758.07"_qs;
        // The smallest qint64 has no positive counterpart in the type; formatting it by negating
        // first would overflow.
        QTest::newRow("smallest, exact") << std::numeric_limits<qint64>::min() << u"JPY"_qs
                                         << u"en_US"_qs << u"-¥9,223,372,036,854,775,808"_qs;
        QTest::newRow("german") << qint64(1299) << u"EUR"_qs << u"de_DE"_qs << u"12,99\u00A0€"_qs;
        // The C locale (C.UTF-8, a bare container) keeps English conventions,
        // as everywhere else in the application, not the bare root pattern.
        QTest::newRow("C locale") << qint64(1299) << u"USD"_qs << u"C"_qs << u"$12.99"_qs;
        QTest::newRow("POSIX locale") << qint64(1299) << u"USD"_qs << u"POSIX"_qs << u"$12.99"_qs;
        // Without a known currency there is no digit count to go by, so the raw minor amount
        // follows the code, ungrouped. The next two rows take the same form: lower case is not
        // corrected to USD, and an empty code leaves just the space and the number.
        QTest::newRow("unknown code") << qint64(1299) << u"ZZZ"_qs << u"en_US"_qs << u"ZZZ 1299"_qs;
        QTest::newRow("not a code") << qint64(1299) << u"usd"_qs << u"en_US"_qs << u"usd 1299"_qs;
        QTest::newRow("empty") << qint64(5) << QString() << u"en_US"_qs << u" 5"_qs;
    }
    void formattedAmount()
    {
        QFETCH(qint64, minor);
        QFETCH(QString, currency);
        QFETCH(QString, locale);
        QTEST(Sheet::formattedAmount(minor, currency, locale), "expected");
    }

    void sentences()
    {
        QCOMPARE(Sheet::actionSummary(
                         presentation(ConsequentialRiskKindV1::Delete,
                                      Summary::deleteObject(u"file"_qs, u"Q3 report"_qs)),
                         u"en_US"_qs),
                 u"Delete "_qs + iso(u"file"_qs) + u" “" + iso(u"Q3 report"_qs) + u"”");
        // The kind of destination, "channel", is not part of the sentence; only the name is.
        QCOMPARE(Sheet::actionSummary(presentation(ConsequentialRiskKindV1::Send,
                                                   Summary::send(u"channel"_qs, u"#ops"_qs)),
                                      u"en_US"_qs),
                 u"Send the current composer to "_qs + iso(u"#ops"_qs));
        // Item, merchant, amount; a placeholder inside a label stays text, and
        // a direction override stays inside its label.
        const QString merchant = u"Shop\u202E%3"_qs;
        // purchase() takes the merchant first, while the sentence names the item first. Filling
        // placeholders one after another would fail here: the "%2" inside the item would be
        // replaced by a later argument.
        QCOMPARE(Sheet::actionSummary(
                         presentation(ConsequentialRiskKindV1::Purchase,
                                      Summary::purchase(merchant, u"%2 Tea"_qs, 1299, u"USD"_qs)),
                         u"en_US"_qs),
                 u"Purchase "_qs + iso(u"%2 Tea"_qs) + u" from " + iso(merchant) + u" for $12.99");
    }

    // The title depends on the kind alone, so empty summaries still give a verb. With no
    // presentation it is "Confirm", which is what the button shows while loading.
    void confirmTitles()
    {
        QCOMPARE(Sheet::confirmButtonTitle(std::nullopt), u"Confirm"_qs);
        QCOMPARE(Sheet::confirmButtonTitle(
                         presentation(ConsequentialRiskKindV1::Send, Summary::send({}, {}))),
                 u"Send"_qs);
        QCOMPARE(Sheet::confirmButtonTitle(presentation(ConsequentialRiskKindV1::Delete,
                                                        Summary::deleteObject({}, {}))),
                 u"Delete"_qs);
        QCOMPARE(Sheet::confirmButtonTitle(presentation(ConsequentialRiskKindV1::Purchase,
                                                        Summary::purchase({}, {}, 0, {}))),
                 u"Purchase"_qs);
    }

    // Loading, then the card; the expiry line a tick after the deadline.
    void followsTheConfirmation()
    {
        // This default is process-wide and stays set for later test functions. The sheet's
        // actionSummary() is called below without a locale, and the expected "$12.99" is the en_US
        // form.
        QLocale::setDefault(QLocale(u"en_US"_qs));
        Fixture f;
        QVERIFY(f.window);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.settle();
        // The gate is still closed, so loading cannot finish between these checks. Refusing is
        // already possible at this point; confirming has to wait for the detail.
        QCOMPARE(f.sheet->status(), u"loading"_qs);
        QVERIFY(f.item("loadingRow")->isVisible());
        QVERIFY(!f.item("presentationCard")->isVisible());
        QVERIFY(f.item("denyButton")->isEnabled());
        QVERIFY(!f.item("confirmButton")->isEnabled());
        QCOMPARE(f.item("confirmButton")->property("text").toString(), u"Confirm"_qs);

        f.service->hold->open();
        QTRY_COMPARE_WITH_TIMEOUT(f.sheet->status(), u"ready"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(f.item("presentationCard")->isVisible(), 20000);
        QVERIFY(!f.item("loadingRow")->isVisible());
        QCOMPARE(f.item("confirmButton")->property("text").toString(), u"Purchase"_qs);
        QVERIFY(f.item("confirmButton")->isEnabled());
        QCOMPARE(f.sheet->actionSummary(),
                 u"Purchase "_qs + iso(u"Tea"_qs) + u" from " + iso(u"Corner Shop"_qs)
                         + u" for $12.99");

        // No button holds the focus when the window comes up and no key
        // decides; Tab reaches Deny, then the confirm button, and Space
        // presses the one that has the keyboard.
        f.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        for (const char *name : {"denyButton", "confirmButton"})
            QVERIFY(!f.item(name)->hasActiveFocus());
        QTest::keyClick(f.window.get(), Qt::Key_Return);
        QTest::keyClick(f.window.get(), Qt::Key_Space);
        QTest::keyClick(f.window.get(), Qt::Key_Enter);
        f.settle();
        QCOMPARE(f.confirms, 0);
        QCOMPARE(f.denials, 0);
        QTest::keyClick(f.window.get(), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(f.item("denyButton")->hasActiveFocus(), 20000);
        QTest::keyClick(f.window.get(), Qt::Key_Space);
        f.settle();
        QCOMPARE(f.denials, 1);
        QTest::keyClick(f.window.get(), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(f.item("confirmButton")->hasActiveFocus(), 20000);
        QCOMPARE(f.confirms, 0);

        // Emits the signal directly, so this covers the button's handler without a key or mouse
        // press.
        QMetaObject::invokeMethod(f.item("confirmButton"), "clicked");
        f.settle();
        QCOMPARE(f.confirms, 1);

        // Four minutes on: the marker lapsed; the next tick expires it.
        f.clock.advance(239'900);
        f.settle();
        QCOMPARE(f.sheet->status(), u"ready"_qs);
        f.clock.advance(1'000);
        f.settle();
        QCOMPARE(f.sheet->status(), u"expired"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(
                f.item("statusLine")->property("text").toString(),
                u"This confirmation expired. Vantor will not perform the action."_qs, 20000);
        QVERIFY(!f.item("presentationCard")->isVisible());
        QVERIFY(!f.item("denyButton")->isEnabled());
        QVERIFY(!f.item("confirmButton")->isEnabled());
    }

    // Status changes fade in, unless motion is reduced.
    void reducedMotion()
    {
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QQuickItem *content = f.item("sheetContent");
        // Waits out any fade from showing the window, so the checks below see only the changes
        // they cause.
        QTRY_COMPARE_WITH_TIMEOUT(content->opacity(), 1.0, 20000);
        f.sheet->setReduceMotion(true);
        f.service->hold->open();
        QTRY_COMPARE_WITH_TIMEOUT(f.sheet->status(), u"ready"_qs, 20000);
        // A plain compare on purpose: a retrying one would also pass after a normal fade had
        // finished.
        QCOMPARE(content->opacity(), 1.0);
        f.sheet->setReduceMotion(false);
        f.clock.advance(241'000);
        f.settle();
        QCOMPARE(f.sheet->status(), u"expired"_qs);
        // Has to be read straight after settle(), while the fade is still running; the line after
        // it then waits for the end.
        QVERIFY(content->opacity() < 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(content->opacity(), 1.0, 20000);
    }

    // The close box and Escape refuse the action while a refusal can be
    // sent (the window stays until the runtime removes it with the decision);
    // once nothing is left to decide they close the window.
    void closeBoxAndEscape_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("denials");
        QTest::addColumn<bool>("closes");
        // Two ways to close times four states gives eight rows. In each, either one denial is sent
        // and the window stays, or none is sent and it closes.
        for (const bool escape : {false, true}) {
            const char *how = escape ? "Escape" : "close box";
            QTest::addRow("loading, %s", how) << u"loading"_qs << escape << 1 << false;
            QTest::addRow("ready, %s", how) << u"ready"_qs << escape << 1 << false;
            QTest::addRow("lapsed, %s", how) << u"expired"_qs << escape << 0 << true;
            QTest::addRow("withdrawn, %s", how) << u"invalidated"_qs << escape << 0 << true;
        }
    }
    void closeBoxAndEscape()
    {
        QFETCH(QString, state);
        QFETCH(bool, escape);
        QFETCH(int, denials);
        QFETCH(bool, closes);
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // The loading rows leave the gate shut; the other states are reached by way of ready.
        if (state != u"loading") {
            f.service->hold->open();
            QTRY_COMPARE_WITH_TIMEOUT(f.sheet->status(), u"ready"_qs, 20000);
        }
        if (state == u"expired") {
            f.clock.advance(241'000);
            f.settle();
        } else if (state == u"invalidated") {
            // There is no settle() before the status is compared, so the sheet has to reflect the
            // withdrawal at once.
            f.model->invalidate();
        }
        QCOMPARE(f.sheet->status(), state);
        QCOMPARE(f.sheet->dismissible(), closes);
        // Key events need an active window, or Escape might not arrive.
        f.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        if (escape)
            QTest::keyClick(f.window.get(), Qt::Key_Escape);
        else
            f.window->close();
        f.settle();
        QCOMPARE(f.denials, denials);
        QCOMPARE(f.confirms, 0);
        QCOMPARE(f.window->isVisible(), !closes);
        // Counts only refused close requests. Escape in the loading row sends a denial yet leaves
        // this at 0, while the close box in the same state makes it 1.
        QCOMPARE(f.window->property("refusedCloses").toInt(), !escape && !closes ? 1 : 0);
    }

    // Expired and withdrawn by its owner: the sheet keeps the expiry line.
    void markedExpiredKeepsSayingSo()
    {
        Fixture f;
        f.service->hold->open();
        QTRY_COMPARE_WITH_TIMEOUT(f.sheet->status(), u"ready"_qs, 20000);
        // Marked before the model is destroyed: from then on the sheet has to answer status,
        // dismissible and both permissions without it.
        f.sheet->markExpired();
        f.model.reset();
        f.settle();
        QCOMPARE(f.sheet->status(), u"expired"_qs);
        QVERIFY(f.sheet->dismissible() && !f.sheet->canDeny() && !f.sheet->canAllow());
        QCOMPARE(f.item("statusLine")->property("text").toString(),
                 u"This confirmation expired. Vantor will not perform the action."_qs);
        QVERIFY(!f.item("presentationCard")->isVisible());
    }

    // Another view model loads afresh; the old one's task stops.
    void anotherConfirmationLoadsAfresh()
    {
        Fixture f;
        f.service->hold->open();
        QTRY_COMPARE_WITH_TIMEOUT(f.sheet->status(), u"ready"_qs, 20000);
        ConsequentialRiskMarkerV1 m = f.model->marker();
        m.intentID = u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs;
        auto other = ComputerUseRiskConfirmationViewModel::create(
                m, u"com.example.mail"_qs, u"Mail"_qs, f.service, [&f] { return f.clock.now(); });
        // Replaced before setViewModel(), because the old gate is already open and would let the
        // second fetch complete, leaving no loading state to observe.
        f.service->hold = std::make_shared<platform::AsyncGate>();
        f.sheet->setViewModel(other.get());
        f.settle();
        QCOMPARE(other->status(), ComputerUseRiskConfirmationStatus::loading);
        QCOMPARE(f.sheet->status(), u"loading"_qs);
        // other is declared after f and so is destroyed first; the sheet has to let go of it
        // before that. The gate is then opened while other still exists, so its waiting fetch can
        // end.
        f.sheet->setViewModel(nullptr);
        f.service->hold->open();
        f.settle();
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class definition.
QTEST_MAIN(TestComputerUseRiskSheet)
#include "tst_computer_use_risk_sheet.moc"

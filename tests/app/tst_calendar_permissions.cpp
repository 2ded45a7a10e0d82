// The calendar row's model over a scripted consent source: the status and
// its keep rule, the question asked only while undecided, every outcome of
// the question, and a model that goes away while its question is open; then
// the Permissions pane's calendar row drawn from that model.

#include "app/settings/CalendarPermissionsViewModel.h"
#include "app/shell/AppSetup.h"
#include "calendar/provider/CalendarAuthorization.h"
#include "platform/AsyncGate.h"

#include "support/InlineQml.h"
#include "support/VisibleItem.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Statically linked QML plugins need this reference, or the linker may drop them and the pane's
// import of Vantor.App would fail.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using Status = CalendarPermissionStatus;

namespace {

// A consent whose reading the test sets and whose question waits until the
// test answers it: with a new reading, or with a failure.
class ScriptedConsent final : public calendar::CalendarAuthorizationSource
{
public:
    Status reading = Status::notDetermined;
    // Counts every call to requestFullAccess, including one that throws at once.
    int asked = 0;
    // Throws before a gate exists, so isAsking stays false and there is nothing to answer.
    bool throwAtOnce = false;

    // Off by default, so a denied reading is final unless a test turns this on.
    bool refusalKeptByApplication = false;

    Status status() const override { return reading; }
    bool canAskAgainAfterRefusal() const override { return refusalKeptByApplication; }
    // Suspends on a fresh gate until a test method opens it. The outcome flags are read only after
    // resuming, so they must be set before the gate opens. They are read through this object,
    // which therefore has to outlive the open question.
    QCoro::Task<bool> requestFullAccess() override
    {
        ++asked;
        if (throwAtOnce)
            throw std::runtime_error("cannot ask");
        m_answer = std::make_shared<platform::AsyncGate>();
        // The local copy sits in the coroutine frame and keeps this gate alive while suspended,
        // even if a later question replaces m_answer.
        const std::shared_ptr<platform::AsyncGate> answer = m_answer;
        co_await *answer;
        if (m_fail)
            throw std::runtime_error("the question failed");
        co_return m_granted;
    }
    // True from the creation of the gate until it opens; false before the first question.
    bool isAsking() const { return m_answer && !m_answer->isOpen(); }
    // Needs a question already asked, since the gate is null until then. The reading changes
    // before the gate opens, so whoever resumes sees both together: denied gives a denied reading
    // and a false answer.
    void answer(Status next)
    {
        reading = next;
        m_granted = next == Status::granted;
        m_answer->open();
    }
    // Allowed, while the reading still says undecided for a moment.
    void allowBeforeTheReadingCatchesUp()
    {
        // The reading is left alone, so the question returns true while status() still says
        // notDetermined.
        m_granted = true;
        m_answer->open();
    }
    void fail()
    {
        // Nothing clears this flag, so every later question on the same object fails too.
        m_fail = true;
        m_answer->open();
    }

private:
    std::shared_ptr<platform::AsyncGate> m_answer;
    bool m_fail = false;
    bool m_granted = false;
};

// Gives queued work a bounded number of turns, including work queued by earlier work. It serves
// checks that something did not happen, where there is no condition to wait for.
void settle()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class TestCalendarPermissions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pane test compares literal English texts, so the translations must be loaded before any
    // test runs.
    void initTestCase() { installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void startsUndecidedAndMapsEveryReading()
    {
        ScriptedConsent consent;
        CalendarPermissionsViewModel model(consent);
        QCOMPARE(model.status(), u"not_determined"_qs);
        QVERIFY(!model.isRequesting());
        // The order matters: a grant would be held through an undecided reading, so writeOnly
        // comes between granted and notDetermined. The last row then shows that a status other
        // than granted does fall back to undecided.
        const QList<std::pair<Status, QString>> table {
                {Status::restricted, u"restricted"_qs},
                {Status::denied, u"denied"_qs},
                {Status::granted, u"granted"_qs},
                {Status::writeOnly, u"write_only"_qs},
                {Status::notDetermined, u"not_determined"_qs}};
        for (const auto &[reading, text] : table) {
            consent.reading = reading;
            model.refresh();
            QCOMPARE(model.status(), text);
        }
    }

    void aGrantSurvivesAPassingUndecidedReading()
    {
        ScriptedConsent consent;
        CalendarPermissionsViewModel model(consent);
        // Created after the model, so it counts only later changes. Of the five refreshes before
        // the count is checked, only the first changes the status, from not_determined to granted.
        QSignalSpy changes(&model, &CalendarPermissionsViewModel::statusChanged);
        consent.reading = Status::granted;
        model.refresh();
        consent.reading = Status::notDetermined;
        model.refresh();
        QCOMPARE(model.status(), u"granted"_qs);
        // Equal readings announce nothing.
        consent.reading = Status::granted;
        model.refresh();
        model.refresh();
        QCOMPARE(changes.count(), 1);
        // Only an undecided reading is held back; a decided one replaces the grant at once. Each
        // round restores the grant first, so every replacement starts from it.
        for (const Status replacing : {Status::denied, Status::restricted, Status::writeOnly}) {
            consent.reading = Status::granted;
            model.refresh();
            consent.reading = replacing;
            model.refresh();
            QCOMPARE(model.status(), CalendarPermissionsViewModel::statusText(replacing));
        }
    }

    // Decided already: no question, only a fresh reading.
    void asksNothingOnceDecided_data()
    {
        // The enum travels as an int, so it needs no metatype of its own, and is cast back in the
        // test.
        QTest::addColumn<int>("reading");
        QTest::addColumn<QString>("status");
        QTest::newRow("granted") << int(Status::granted) << u"granted"_qs;
        QTest::newRow("write only") << int(Status::writeOnly) << u"write_only"_qs;
        QTest::newRow("denied") << int(Status::denied) << u"denied"_qs;
        QTest::newRow("restricted") << int(Status::restricted) << u"restricted"_qs;
    }
    void asksNothingOnceDecided()
    {
        QFETCH(int, reading);
        QFETCH(QString, status);
        ScriptedConsent consent;
        consent.reading = Status(reading);
        CalendarPermissionsViewModel model(consent);
        QSignalSpy requesting(&model, &CalendarPermissionsViewModel::isRequestingChanged);
        model.startRequestAccess();
        // A question begun from the event loop would have its chance to show up here, before the
        // count is checked.
        settle();
        QCOMPARE(consent.asked, 0);
        QCOMPARE(model.status(), status);
        QCOMPARE(requesting.count(), 0);
    }

    // Where only the application keeps the refusal, Grant asks again;
    // restricted and granted still ask nothing.
    void aRefusalKeptByTheApplicationIsAskedAgain()
    {
        // The same denied reading that asks nothing in the test above opens a question here,
        // because canAskAgainAfterRefusal now returns true.
        ScriptedConsent consent;
        consent.refusalKeptByApplication = true;
        consent.reading = Status::denied;
        CalendarPermissionsViewModel model(consent);
        model.startRequestAccess();
        settle();
        QCOMPARE(consent.asked, 1);
        QVERIFY(model.isRequesting());
        consent.answer(Status::granted);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isRequesting(), 20000);
        QCOMPARE(model.status(), u"granted"_qs);
        // The permission to ask again is still on, yet the count stays at 1: it applies to a
        // refusal, not to a device restriction or an existing grant.
        for (const Status reading : {Status::restricted, Status::granted}) {
            consent.reading = reading;
            model.startRequestAccess();
            settle();
            QCOMPARE(consent.asked, 1);
        }
    }

    // The question while undecided, and each way it can end; the request
    // flag is set exactly while it is open.
    void everyAnswerEndsTheRequest_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("status");
        QTest::newRow("allowed") << u"allow"_qs << u"granted"_qs;
        // The answer counts, not a reading that lags behind it.
        QTest::newRow("allowed, reading lags") << u"allow-lagging"_qs << u"granted"_qs;
        QTest::newRow("denied") << u"deny"_qs << u"denied"_qs;
        // Closed without an answer: the consent counts it as a refusal.
        QTest::newRow("closed") << u"close"_qs << u"denied"_qs;
        // Still undecided after a refusal: that reading replaces a grant.
        QTest::newRow("still undecided") << u"undecided"_qs << u"not_determined"_qs;
        // A failed question is dropped and the reading refreshed.
        QTest::newRow("failed") << u"fail"_qs << u"not_determined"_qs;
    }
    void everyAnswerEndsTheRequest()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, status);
        ScriptedConsent consent;
        CalendarPermissionsViewModel model(consent);
        // Afterwards the model shows granted while the consent reads notDetermined. The question
        // must still open below, so the decision to ask follows the fresh reading and not the
        // status held.
        if (outcome == u"undecided") {
            // A grant held through a passing undecided reading.
            consent.reading = Status::granted;
            model.refresh();
            consent.reading = Status::notDetermined;
            model.refresh();
            QCOMPARE(model.status(), u"granted"_qs);
        }
        model.startRequestAccess();
        settle();
        QVERIFY(model.isRequesting());
        QVERIFY(consent.isAsking());
        QCOMPARE(consent.asked, 1);
        // Only the answer methods that take a status move the reading. For allow-lagging it stays
        // notDetermined and the true answer alone must produce granted; for fail it also stays
        // there, so the refresh yields not_determined.
        if (outcome == u"allow")
            consent.answer(Status::granted);
        else if (outcome == u"allow-lagging")
            consent.allowBeforeTheReadingCatchesUp();
        else if (outcome == u"deny" || outcome == u"close")
            consent.answer(Status::denied);
        else if (outcome == u"undecided")
            consent.answer(Status::notDetermined);
        else
            consent.fail();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isRequesting(), 20000);
        QCOMPARE(model.status(), status);
    }

    void aPromptThatThrowsLeavesAFreshReading()
    {
        ScriptedConsent consent;
        consent.throwAtOnce = true;
        CalendarPermissionsViewModel model(consent);
        QSignalSpy requesting(&model, &CalendarPermissionsViewModel::isRequestingChanged);
        model.startRequestAccess();
        settle();
        QCOMPARE(consent.asked, 1);
        QVERIFY(!model.isRequesting());
        // One change when the flag rises and one when it drops, although the question never got as
        // far as waiting. The flag must not stay set after an exception.
        QCOMPARE(requesting.count(), 2);
        QCOMPARE(model.status(), u"not_determined"_qs);
    }

    // Under ASan: the open question's end writes nothing into the freed model.
    void aModelGoneWhileAskingIsLeftAlone()
    {
        // Declared before the model and kept to the end of the test, because the suspended
        // question still reads its flags when it resumes.
        ScriptedConsent consent;
        auto model = std::make_unique<CalendarPermissionsViewModel>(consent);
        model->startRequestAccess();
        settle();
        QVERIFY(consent.isAsking());
        // The model goes while the question is suspended; answering afterwards resumes it with its
        // asker already destroyed.
        model.reset();
        consent.answer(Status::granted);
        settle();
        QCOMPARE(consent.asked, 1);
    }

    // The pane's row, drawn from the application's one model.
    void thePaneShowsTheRow()
    {
        ScriptedConsent consent;
        CalendarPermissionsViewModel model(consent);
        // The pane takes its model from this shared pointer, so it is set before the QML item is
        // created.
        CalendarPermissionsViewModel::setShared(&model);
        qputenv("VANTOR_ENGINE_PORT", "1");
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(760, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Declared after the engine and the window, so on an early return the item is destroyed
        // before either of them.
        std::unique_ptr<QQuickItem> tab(test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nPermissionsTab { anchors.fill: parent }"_qs,
                window.contentItem()));
        QVERIFY(tab);
        QQuickItem *status = test::visibleItem(&window, u"calendarStatusText"_qs);
        QVERIFY(status);
        const QList<std::pair<Status, QString>> texts {
                {Status::notDetermined, u"Required to query and manage your events"_qs},
                {Status::writeOnly, u"Write-only — grant full access to read events"_qs},
                {Status::denied,
                 u"Denied — enable in the system settings → Privacy → Calendars"_qs},
                {Status::restricted, u"Restricted by device policy"_qs},
                {Status::granted, u"Full access granted"_qs}};
        // Granted comes last, since an undecided reading after it would be held back as granted.
        // The grant button and the granted mark exclude each other: for each reading exactly one
        // is visible.
        for (const auto &[reading, text] : texts) {
            consent.reading = reading;
            model.refresh();
            QCOMPARE(status->property("text").toString(), text);
            QCOMPARE(test::visibleItem(&window, u"grant_calendar"_qs) != nullptr,
                     reading != Status::granted);
            QCOMPARE(test::visibleItem(&window, u"granted_calendar"_qs) != nullptr,
                     reading == Status::granted);
        }

        // The loop left the model at granted, which an undecided reading alone would not replace.
        // Passing through denied drops the grant, so the row is undecided again and offers its
        // button.
        consent.reading = Status::denied;
        model.refresh();
        consent.reading = Status::notDetermined;
        model.refresh();

        QQuickItem *grant = test::visibleItem(&window, u"grant_calendar"_qs);
        QVERIFY(grant);
        QCOMPARE(grant->property("text").toString(), u"Grant"_qs);
        // Clicks through the window at the button's centre, so the button must really be visible
        // and reachable, not merely present.
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(grant));
        QTRY_VERIFY_WITH_TIMEOUT(model.isRequesting(), 20000);
        QCOMPARE(grant->property("text").toString(), u"Requesting…"_qs);
        // Disabled while the question is open, so a second click cannot ask again.
        QVERIFY(!grant->isEnabled());
        consent.answer(Status::granted);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"granted_calendar"_qs), 20000);
        QVERIFY(!test::visibleItem(&window, u"grant_calendar"_qs));
        // The pane goes first, so no live row is left when the shared model is cleared. Clearing
        // it matters because the model is local to this test and the pointer would outlive it.
        tab.reset();
        CalendarPermissionsViewModel::setShared(nullptr);
    }
};

QTEST_MAIN(TestCalendarPermissions)
#include "tst_calendar_permissions.moc"

// The Skills page's list columns and sheets without an engine: the states
// of the marketplace and official lists and the pager, the wrapping layout
// of the uninstall warning's chips, the secrets form's save rules (with its
// failures and a close during a save), and the two sheets as drawn.

#include "app/shell/AppSetup.h"
#include "app/skills/FlowLayoutCompat.h"
#include "app/skills/SkillDetailStates.h"
#include "app/skills/SkillSecretsForm.h"
#include "app/skills/SkillStoreViewModel.h"
#include "app/skills/SkillsPage.h"
#include "app/skills/SkillsPresentation.h"
#include "support/ClipChecks.h"
#include "support/LanguageScope.h"
#include "support/ReadTree.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCoroTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

#include <limits>

// Checks the Skills page's rules on plain functions and objects first, then loads its QML sheets,
// panes and rows into a window. Each drawn test makes its own engine and window, and create()
// returns an item that is owned by the test and destroyed before both. FakeSave gives
// SkillSecretsForm a coroutine that ends only once the test sets an answer, so a save can be held
// open while the form is examined or destroyed. Drawn items are found by object name, then driven
// by focus and key events or by invoking their "clicked" signal.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using SkillsPresentation::ListState;

// Lets ListState travel through addColumn() and QFETCH. The macro specialises a Qt template, so it
// has to stand at global scope with the full name.
Q_DECLARE_METATYPE(vantor::app::SkillsPresentation::ListState)

namespace {

using Sizes = QList<QSizeF>;
using Points = QList<QPointF>;

// The label is the key in capitals: "k1" becomes "K1" and "token" becomes "TOKEN". The field and
// screen reader checks expect exactly that.
SecretSpec spec(const QString &key)
{
    return SecretSpec {key, key.toUpper(), true};
}

// A save the test answers: the values it got, and the answer it gives once
// `answer` is set.
struct FakeSave
{
    // One entry per save that reached the action, so its size tells how often the form really sent
    // something.
    QList<QMap<QString, QString>> received;
    // Empty while the save is to hang. Once set it stays set, so a later save ends at its first
    // look unless the test changes it.
    std::optional<bool> answer;
    // Counted by the close callback that the tests hand to the form, which runs after a successful
    // save as well.
    int cancels = 0;

    // The values are recorded at the call itself, before the coroutine can suspend, so a test may
    // check `received` straight after save(). The lambda keeps `this`: the FakeSave must outlive
    // any save still running.
    SkillSecretsForm::SaveAction action()
    {
        return [this](QMap<QString, QString> values) -> QCoro::Task<bool> {
            received.append(values);
            return waitForAnswer(this);
        };
    }
    // A static coroutine with a pointer parameter keeps `self` in its own frame. It therefore does
    // not depend on the lambda object, which may be gone while the save is still waiting.
    static QCoro::Task<bool> waitForAnswer(FakeSave *self)
    {
        // Looks again every 5 ms. The timer needs a running event loop, so the answer is noticed
        // only while the test waits.
        while (!self->answer) {
            QCoro::Task<> sleeping = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await sleeping;
        }
        co_return *self->answer;
    }
};

// Builds one of the skills' QML files and returns null if it does not load or is not an item. The
// caller owns the result and has to check it.
std::unique_ptr<QQuickItem> create(QQmlEngine &engine, QQuickWindow &window, const QString &file,
                                   const QVariantMap &properties)
{
    QQmlComponent component(&engine, QUrl(u"qrc:/Vantor/App/skills/"_qs + file));
    // Prints the load errors, because the caller's QVERIFY on the null item would not say what
    // went wrong.
    if (!component.isReady())
        qWarning().noquote() << component.errorString();
    // The properties are in place before creation completes, so required properties are met and
    // bindings do not first run without them.
    std::unique_ptr<QQuickItem> item(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    // Sets the visual parent only. The unique_ptr stays the sole owner, and a destroyed item takes
    // itself out of the window.
    if (item)
        item->setParentItem(window.contentItem());
    return item;
}

} // namespace

class TestSkillSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Without a translation qtTrId() hands back the bare id, and the comparisons of drawn
        // texts would say nothing about the English wording.
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
    }

    // ---- The list columns.

    void listStates_data()
    {
        QTest::addColumn<bool>("isLoading");
        QTest::addColumn<bool>("loadFailed");
        // True when rows from an earlier load are still there.
        QTest::addColumn<bool>("held");
        // True when rows are left after the search. Only the official list takes it into account.
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<ListState>("store");
        QTest::addColumn<ListState>("official");
        QTest::newRow("first load")
                << true << false << false << false << ListState::loading << ListState::loading;
        // A page replaced keeps the old rows up, without a spinner.
        QTest::newRow("reload with rows")
                << true << false << true << true << ListState::rows << ListState::rows;
        // A failure shows only while no rows are held.
        QTest::newRow("failed") << false << true << false << false << ListState::failed
                                << ListState::failed;
        // With both flags set and no rows, a retry in progress must not show the old failure.
        QTest::newRow("loading beats failed")
                << true << true << false << false << ListState::loading << ListState::loading;
        // The same four flags, two answers: the marketplace reports no matches, while the official
        // list is empty.
        QTest::newRow("nothing at all")
                << false << false << false << false << ListState::noMatches << ListState::empty;
        // The marketplace function is not given `filtered`, so held rows are enough for it to show
        // rows.
        QTest::newRow("search hides every official skill")
                << false << false << true << false << ListState::rows << ListState::noMatches;
    }

    void listStates()
    {
        QFETCH(bool, isLoading);
        QFETCH(bool, loadFailed);
        QFETCH(bool, held);
        QFETCH(bool, filtered);
        QFETCH(ListState, store);
        QFETCH(ListState, official);
        QCOMPARE(SkillsPresentation::storeListState(isLoading, loadFailed, held), store);
        QCOMPARE(SkillsPresentation::officialListState(isLoading, loadFailed, held, filtered),
                 official);
    }

    void pager_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("pageSize");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("text");
        // 45 / 20 is 2.25, rounded up to 3 pages. On the first one there is no way back, only
        // forward.
        QTest::newRow("45 by 20, first")
                << 45LL << 20LL << 1LL << true << false << true << u"1 / 3"_qs;
        QTest::newRow("45 by 20, middle")
                << 45LL << 20LL << 2LL << true << true << true << u"2 / 3"_qs;
        QTest::newRow("45 by 20, last")
                << 45LL << 20LL << 3LL << true << true << false << u"3 / 3"_qs;
        // An exact division adds no further page: 40 / 20 is 2, and page 2 is already the last.
        QTest::newRow("40 by 20") << 40LL << 20LL << 2LL << true << true << false << u"2 / 2"_qs;
        // A single page hides the pager and turns both buttons off, though the text is still
        // formed.
        QTest::newRow("one page") << 20LL << 20LL << 1LL << false << false << false << u"1 / 1"_qs;
        // No results still count as one page, so the text does not read "1 / 0".
        QTest::newRow("empty") << 0LL << 20LL << 1LL << false << false << false << u"1 / 1"_qs;
        // A page size of zero must not be divided by; it also counts as one page.
        QTest::newRow("no page size")
                << 45LL << 0LL << 1LL << false << false << false << u"1 / 1"_qs;
        // 40000 / 20 is 2000, written with the group separator of the locale that pager() passes
        // in.
        QTest::newRow("grouped") << 40000LL << 20LL << 1LL << true << false << true
                                 << u"1 / 2,000"_qs;
    }

    // The page count comes from the view model's totalPages() and goes into the presentation's
    // pager(), so each row covers the two together.
    void pager()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, pageSize);
        QFETCH(qint64, page);
        // The locale is fixed so that "2,000" does not depend on the machine's settings.
        const SkillsPresentation::Pager pager =
                SkillsPresentation::pager(page, SkillStoreViewModel::totalPages(total, pageSize),
                                          QLocale(QLocale::English, QLocale::UnitedStates));
        // QTEST compares with the column of that name, which is why the expected values are not
        // fetched above.
        QTEST(pager.shown, "shown");
        QTEST(pager.previousEnabled, "previous");
        QTEST(pager.nextEnabled, "next");
        QTEST(pager.text, "text");
    }

    // ---- The chips' wrapping layout.

    void flowLayout_data()
    {
        QTest::addColumn<Sizes>("items");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<Points>("points");
        QTest::addColumn<QSizeF>("size");
        const QSizeF small(40, 20);
        // Two chips take 40 + 6 + 40 = 86. A third would end at 132, beyond 100, so it starts a
        // row at 20 + 6 = 26. The reported width is the full 100, not the 86 in use.
        QTest::newRow("three in 100") << Sizes {small, small, small} << 100.0
                                      << Points {{0, 0}, {46, 0}, {0, 26}} << QSizeF(100, 46);
        // 200 + 6 + 206 is exactly 412, and reaching the edge still counts as fitting.
        QTest::newRow("ends exactly on the edge") << Sizes {{200, 20}, {206, 20}} << 412.0
                                                  << Points {{0, 0}, {206, 0}} << QSizeF(412, 20);
        // One more makes 413, so the second item moves to the next row at 20 + 6.
        QTest::newRow("one point over") << Sizes {{200, 20}, {207, 20}} << 412.0
                                        << Points {{0, 0}, {0, 26}} << QSizeF(412, 46);
        // An item too wide for the row breaks even at the very start. It leaves an empty row of
        // height 0 behind, so it stands at the spacing, 6, and the height is 6 + 20 = 26.
        QTest::newRow("first wider than the width")
                << Sizes {{500, 20}} << 412.0 << Points {{0, 6}} << QSizeF(412, 26);
        // After a filled row the wide item simply takes the next one at 26, and the item behind it
        // wraps to 52. The height is 52 + 20 = 72.
        QTest::newRow("wide one later stands alone")
                << Sizes {small, {500, 20}, small} << 412.0 << Points {{0, 0}, {0, 26}, {0, 52}}
                << QSizeF(412, 72);
        // The first row is 30 high because of its second item, so the next one starts at 30 + 6 =
        // 36 and ends at 46.
        QTest::newRow("row as tall as its tallest")
                << Sizes {{40, 20}, {40, 30}, {400, 10}} << 412.0
                << Points {{0, 0}, {46, 0}, {0, 36}} << QSizeF(412, 46);
        // Without items the height is 0, but the width offered is still reported back.
        QTest::newRow("nothing") << Sizes {} << 412.0 << Points {} << QSizeF(412, 0);
    }

    void flowLayout()
    {
        QFETCH(Sizes, items);
        QFETCH(qreal, width);
        QFETCH(Points, points);
        QFETCH(QSizeF, size);
        // The size found here is used as the bounds below, so both functions have to break rows at
        // the same places.
        const QSizeF fit = FlowLayoutCompatLayout::sizeThatFits(items, width, 6);
        QCOMPARE(fit, size);
        QCOMPARE(FlowLayoutCompatLayout::placements(items, QRectF(QPointF(0, 0), fit), 6), points);
        // Bounds elsewhere shift every point alike.
        const QList<QPointF> shifted =
                FlowLayoutCompatLayout::placements(items, QRectF(QPointF(10, 5), fit), 6);
        for (qsizetype i = 0; i < points.size(); ++i)
            QCOMPARE(shifted[i], points[i] + QPointF(10, 5));
    }

    // No width to keep within means no wrapping: everything stays in one row, 300 + 6 apart.
    void flowLayoutWithTheWidthOpen()
    {
        const Sizes items {{300, 20}, {300, 20}, {300, 20}};
        const QSizeF fit = FlowLayoutCompatLayout::sizeThatFits(items, std::nullopt, 6);
        // The open width comes back as infinity, not as the 912 that the three items take up.
        QCOMPARE(fit.width(), std::numeric_limits<qreal>::infinity());
        QCOMPARE(fit.height(), 20.0);
        QCOMPARE(FlowLayoutCompatLayout::placements(
                         items, QRectF(0, 0, std::numeric_limits<qreal>::infinity(), 20), 6),
                 (Points {{0, 0}, {306, 0}, {612, 0}}));
    }

    // ---- The secrets form.

    void secretsSendOnlyTheTypedValues()
    {
        FakeSave fake;
        // Answered in advance, so the save ends without waiting.
        fake.answer = true;
        SkillSecretsForm form(u"notes"_qs, {spec(u"k1"_qs), spec(u"k2"_qs), spec(u"k3"_qs)}, {},
                              fake.action(), [&] { ++fake.cancels; });
        QVERIFY(!form.canSave());
        // With nothing typed, save() must stop before it reaches the action.
        form.save();
        QVERIFY(fake.received.isEmpty());
        form.setValue(u"k1"_qs, u"abc"_qs);
        // Blanks are a value: they are sent as typed, not trimmed away.
        form.setValue(u"k2"_qs, u"  "_qs);
        form.setValue(u"k3"_qs, u"x"_qs);
        // Typed and then erased, so k3 must be missing from what is sent instead of going out as
        // an empty text.
        form.setValue(u"k3"_qs, QString());
        QVERIFY(form.canSave());
        // runSave() hands back the task, so the test can wait until the save is completely over.
        test::wait(form.runSave());
        QCOMPARE(fake.received.size(), 1);
        const QMap<QString, QString> expected {{u"k1"_qs, u"abc"_qs}, {u"k2"_qs, u"  "_qs}};
        QCOMPARE(fake.received.first(), expected);
        // A successful save closes the sheet through the same callback that Cancel uses, and does
        // so once.
        QCOMPARE(fake.cancels, 1);
        QVERIFY(!form.isSaving());
    }

    // One field per declared key, in order, each with its label and
    // whether the engine holds a value; a key declared twice is one field.
    void secretsFields()
    {
        // Three declarations with "k1" twice must give two rows, in the order of first appearance.
        // The callbacks can be null because nothing is saved here.
        SkillSecretsForm form(u"notes"_qs, {spec(u"k1"_qs), spec(u"k2"_qs), spec(u"k1"_qs)},
                              {u"k2"_qs}, nullptr, nullptr);
        SkillSecretFieldListModel *fields = form.fieldRows();
        // While it lives, it checks the model against the rules of Qt's item models and reports a
        // breach as a test failure.
        const QAbstractItemModelTester tester(
                fields, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(fields->rowCount(), 2);
        QCOMPARE(fields->index(0).data(SkillSecretFieldListModel::KeyRole).toString(), u"k1"_qs);
        QCOMPARE(fields->index(0).data(SkillSecretFieldListModel::LabelRole).toString(), u"K1"_qs);
        QVERIFY(!fields->index(0).data(SkillSecretFieldListModel::ConfiguredRole).toBool());
        QCOMPARE(fields->index(1).data(SkillSecretFieldListModel::KeyRole).toString(), u"k2"_qs);
        QVERIFY(fields->index(1).data(SkillSecretFieldListModel::ConfiguredRole).toBool());
    }

    void secretsTypedAndErasedDisableSave()
    {
        // A value is already configured for k1, and that alone must not make the form savable.
        SkillSecretsForm form(u"notes"_qs, {spec(u"k1"_qs)}, {u"k1"_qs}, nullptr, nullptr);
        QSignalSpy changed(&form, &SkillSecretsForm::canSaveChanged);
        form.setValue(u"k1"_qs, u"a"_qs);
        QVERIFY(form.canSave());
        form.setValue(u"k1"_qs, QString());
        QVERIFY(!form.canSave());
        // One signal when the first text arrives and one when it is erased; setting a value that
        // leaves the state as it is would add none.
        QCOMPARE(changed.size(), 2);
        // The entry stays, empty.
        QVERIFY(form.values().contains(u"k1"_qs));
        // Read from the set given to the constructor, so typing and erasing do not touch it.
        QVERIFY(form.isConfigured(u"k1"_qs));
    }

    void secretsFailedSaveKeepsTheValues()
    {
        FakeSave fake;
        // No answer is set yet, so the save started below stays open while the form is examined.
        SkillSecretsForm form(u"notes"_qs, {spec(u"k1"_qs)}, {}, fake.action(),
                              [&] { ++fake.cancels; });
        form.setValue(u"k1"_qs, u"abc"_qs);
        form.save();
        QVERIFY(form.isSaving());
        // The typed value is still there; it is the running save that blocks another one.
        QVERIFY(!form.canSave());
        // A second press while it runs sends nothing.
        form.save();
        QCOMPARE(fake.received.size(), 1);
        // Watching starts before the answer is given, so the end of the save cannot be missed.
        // wait() then runs the event loop in which the coroutine finds the answer.
        QSignalSpy ended(&form, &SkillSecretsForm::saveEnded);
        fake.answer = false;
        QVERIFY(ended.wait(60000));
        // A refused save must leave the sheet open, with the button usable and the text in place
        // for another try.
        QCOMPARE(fake.cancels, 0);
        QVERIFY(!form.isSaving());
        QVERIFY(form.canSave());
        QCOMPARE(form.value(u"k1"_qs), u"abc"_qs);
        // Saving again sends them again.
        fake.answer = true;
        test::wait(form.runSave());
        QCOMPARE(fake.received.size(), 2);
        QCOMPARE(fake.received.last().value(u"k1"_qs), u"abc"_qs);
        QCOMPARE(fake.cancels, 1);
    }

    // Holds the form by pointer so that it can be destroyed in the middle of a save.
    void secretsClosedDuringTheSave()
    {
        FakeSave fake;
        auto form = std::make_unique<SkillSecretsForm>(
                u"notes"_qs, QList<SecretSpec> {spec(u"k1"_qs)}, QSet<QString> {}, fake.action(),
                [&] { ++fake.cancels; });
        form->setValue(u"k1"_qs, u"abc"_qs);
        form->save();
        // Cancel while the values are stored waits for the answer: the
        // engine keeps them whatever the sheet does.
        form->cancel();
        QCOMPARE(fake.cancels, 0);
        QVERIFY(form->isSaving());
        // The presenter drops the form (its page went away): the save still
        // ends, and its success closes what is left.
        form.reset();
        fake.answer = true;
        // Exactly one close: the cancel pressed during the save is neither carried out later nor
        // added to this one.
        QTRY_COMPARE_WITH_TIMEOUT(fake.cancels, 1, 20000);
    }

    // ---- The sheets as drawn.

    void uninstallWarningBodiesAndChips()
    {
        // Installed for this test only and taken out at its end. The check stands after the sheets
        // are reset, so warnings from their destruction count as well.
        test::WarningCollector::install();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(600, 500);
        window.show();

        // No agent uses the skill, so the sheet shows the short body and the plain "remove" label.
        auto plain =
                create(engine, window, u"SkillUninstallWarning.qml"_qs,
                       {{u"skillName"_qs, u"notes"_qs}, {u"attachedAgents"_qs, QStringList {}}});
        QVERIFY(plain);
        plain->setWidth(460);
        QVERIFY(test::itemNamed(plain.get(), u"skillUninstallSimpleBody"_qs)->isVisible());
        QVERIFY(!test::itemNamed(plain.get(), u"skillUninstallWarningBody"_qs)->isVisible());
        QCOMPARE(test::itemNamed(plain.get(), u"skillUninstallConfirmButton"_qs)
                         ->property("text")
                         .toString(),
                 qtTrId("Skills.Uninstall.Remove"));
        QCOMPARE(test::itemNamed(plain.get(), u"skillUninstallTitle"_qs)->property("text"),
                 qtTrId("Skills.Uninstall.TitleFormat").arg(u"notes"_qs));
        // Gone before the second sheet appears in the same window.
        plain.reset();

        QStringList agents;
        // Twelve names are far more than one row of 412 can hold, so the chips have to wrap.
        for (int i = 0; i < 12; ++i)
            agents.append(u"Research agent %1"_qs.arg(i));
        auto warned = create(engine, window, u"SkillUninstallWarning.qml"_qs,
                             {{u"skillName"_qs, u"notes"_qs}, {u"attachedAgents"_qs, agents}});
        QVERIFY(warned);
        warned->setWidth(460);
        QVERIFY(!test::itemNamed(warned.get(), u"skillUninstallSimpleBody"_qs)->isVisible());
        QVERIFY(test::itemNamed(warned.get(), u"skillUninstallWarningBody"_qs)->isVisible());
        QCOMPARE(test::itemNamed(warned.get(), u"skillUninstallConfirmButton"_qs)
                         ->property("text")
                         .toString(),
                 qtTrId("Skills.Uninstall.RemoveAnyway"));
        QQuickItem *flow = test::itemNamed(warned.get(), u"skillUninstallChips"_qs);
        // The sheet's 460 leaves 412 for the chips. The width arrives with the layout, so it has
        // to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(flow->width(), 412.0, 20000);
        // Laid out once the width has arrived (the last chip leaves row 1).
        QTRY_VERIFY_WITH_TIMEOUT(
                test::itemNamed(warned.get(), u"skillUninstallChip-"_qs + agents.last())->y() > 0,
                20000);
        // The chips keep their order and wrap within the inner width, rows
        // and neighbours 6 apart.
        QQuickItem *previous = nullptr;
        // Collects the different y values; their number is the number of rows.
        QSet<qreal> rows;
        for (const QString &agent : agents) {
            QQuickItem *chip = test::itemNamed(warned.get(), u"skillUninstallChip-"_qs + agent);
            QVERIFY(chip);
            QVERIFY(chip->x() + chip->width() <= 412);
            // At the same height as its predecessor a chip continues the row, 6 to the right of
            // it. Otherwise it starts a row 6 below, which holds because the chips are equally
            // high.
            if (previous && qFuzzyCompare(previous->y(), chip->y()))
                QCOMPARE(chip->x(), previous->x() + previous->width() + 6);
            else if (previous)
                QCOMPARE(chip->y(), previous->y() + previous->height() + 6);
            rows.insert(chip->y());
            previous = chip;
        }
        QVERIFY(rows.size() >= 2);
        // The layout ends with its last chip, without a gap after it.
        QCOMPARE(flow->height(), previous->y() + previous->height());

        QSignalSpy confirmed(warned.get(), SIGNAL(confirm()));
        // Emits the button's own signal directly, with no mouse event, so it tests the wiring from
        // the button to confirm() and nothing about hit areas.
        QMetaObject::invokeMethod(test::itemNamed(warned.get(), u"skillUninstallConfirmButton"_qs),
                                  "clicked");
        QCOMPARE(confirmed.size(), 1);
        warned.reset();
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
        test::WarningCollector::uninstall();
    }

    void secretsSheetFieldsAndSave()
    {
        test::WarningCollector::install();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(600, 500);
        window.show();
        FakeSave fake;
        // Set beforehand, so the save at the end needs no further help from the test.
        fake.answer = true;
        // The sheet gets a pointer to this form, so the form has to outlive it; the sheet is
        // declared later and reset first.
        SkillSecretsForm form(u"notes"_qs, {spec(u"token"_qs), spec(u"region"_qs)}, {u"token"_qs},
                              fake.action(), [&] { ++fake.cancels; });
        auto sheet = create(engine, window, u"SkillSecretsSheet.qml"_qs,
                            {{u"form"_qs, QVariant::fromValue(&form)}});
        QVERIFY(sheet);
        sheet->setWidth(480);
        QQuickItem *token = test::itemNamed(sheet.get(), u"skillSecretField-token"_qs);
        QQuickItem *region = test::itemNamed(sheet.get(), u"skillSecretField-region"_qs);
        QVERIFY(token && region);
        // Masked, with the placeholder by configured state and the badge.
        QCOMPARE(token->property("echoMode").toInt(), 2); // TextInput.Password
        // "token" has a stored value and "region" has none, so one invites an update and the other
        // a first entry.
        QCOMPARE(token->property("placeholderText").toString(),
                 qtTrId("Skills.Secrets.Placeholder.Update"));
        QCOMPARE(region->property("placeholderText").toString(),
                 qtTrId("Skills.Secrets.Placeholder.Enter"));
        // A screen reader knows each masked field by the label above it,
        // read from what it declares (this Qt keeps a masked field's own name
        // back).
        for (QQuickItem *field : {token, region})
            QCOMPARE(field->property("accessibleName").toString(),
                     field == token ? u"TOKEN"_qs : u"REGION"_qs);
        QVERIFY(test::itemNamed(sheet.get(), u"skillSecretConfigured-token"_qs)->isVisible());
        QVERIFY(!test::itemNamed(sheet.get(), u"skillSecretConfigured-region"_qs)->isVisible());
        QCOMPARE(test::itemNamed(sheet.get(), u"skillSecretsDescription"_qs)->property("text"),
                 qtTrId("Skills.Secrets.Description").arg(u"notes"_qs));
        QQuickItem *save = test::itemNamed(sheet.get(), u"skillSecretsSave"_qs);
        // Nothing has been typed; the stored token does not count as something to save.
        QVERIFY(!save->isEnabled());
        // Typing goes to the form, never to a clear-text display.
        window.requestActivate();
        // Key events go to the window, which passes them to the item with active focus.
        region->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_E, Qt::NoModifier);
        QTest::keyClick(&window, Qt::Key_U, Qt::NoModifier);
        // The keys were sent without a modifier, so the text is the lower-case "eu".
        QCOMPARE(form.value(u"region"_qs), u"eu"_qs);
        QVERIFY(save->isEnabled());
        // The field shows mask characters, while the form holds the real text.
        QCOMPARE(region->property("displayText").toString().contains(u"eu"_qs), false);
        QMetaObject::invokeMethod(save, "clicked");
        // The save runs as a coroutine, so the close callback may come only after the event loop
        // has turned.
        QTRY_COMPARE_WITH_TIMEOUT(fake.cancels, 1, 20000);
        // The untouched token is not sent, so its stored value is not overwritten by an empty one.
        QCOMPARE(fake.received.first(), (QMap<QString, QString> {{u"region"_qs, u"eu"_qs}}));
        sheet.reset();
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
        test::WarningCollector::uninstall();
    }

    // Many secrets in a window too low for them: the fields scroll between
    // the description and the buttons, which stay in the sheet; a field the
    // keyboard lands on comes into view whole, its focus glow included.
    void secretsSheetScrollsManyFields()
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(600, 500);
        window.show();
        window.requestActivate();
        // Focus and what follows from it need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        FakeSave fake;
        QList<SecretSpec> specs;
        for (int i = 0; i < 8; ++i)
            specs.append(spec(u"key%1"_qs.arg(i)));
        SkillSecretsForm form(u"notes"_qs, specs, {}, fake.action(), [&] { ++fake.cancels; });
        auto sheet = create(engine, window, u"SkillSecretsSheet.qml"_qs,
                            {{u"form"_qs, QVariant::fromValue(&form)}});
        QVERIFY(sheet);
        // Eight fields must ask for more than the 476 given below, or there would be nothing to
        // scroll.
        QVERIFY(sheet->implicitHeight() > 476);
        // As tall as the smallest window leaves it.
        sheet->setSize(QSizeF(480, 476));
        // Layouts place their items in the polish step, so positions read before it could be out
        // of date.
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        for (const char *name : {"skillSecretsSave", "skillSecretsCancel"}) {
            const QQuickItem *button = test::itemNamed(sheet.get(), QString::fromLatin1(name));
            // Turned into the sheet's coordinates, because the button sits inside nested items and
            // its own y says little.
            const QRectF box = button->mapRectToItem(sheet.get(), button->boundingRect());
            QVERIFY2(box.bottom() <= sheet->height() && box.top() >= 0, name);
        }
        QQuickItem *last = test::itemNamed(sheet.get(), u"skillSecretField-key7"_qs);
        // The reason tells the field that the focus came from the keyboard, as it would with the
        // Tab key.
        last->forceActiveFocus(Qt::TabFocusReason);
        // The glow reaches 3 beyond each side, so the box starts at -3 and is 6 wider and 6 higher
        // than the field.
        const QRectF glow(-3, -3, last->width() + 6, last->height() + 6);
        // Scrolling may take a few frames, so the sides are checked again until none is cut off.
        QTRY_VERIFY2_WITH_TIMEOUT(test::sidesCutOff(last, glow).isEmpty(),
                                  qPrintable(test::sidesCutOff(last, glow).join(u", "_qs)), 20000);
    }

    void compareSheetShowsBothVersions()
    {
        test::WarningCollector::install();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(800, 600);
        window.show();
        // The fields left out matter too: the existing description is empty, the new one holds
        // blanks only, and the new prompt is empty.
        const SkillCompareConflict conflict {.isShown = true,
                                             .existingName = u"notes"_qs,
                                             .existingPrompt = u"Old way"_qs,
                                             .newDescription = u"   "_qs};
        auto sheet = create(engine, window, u"SkillUploadCompareSheet.qml"_qs,
                            {{u"conflict"_qs, QVariant::fromValue(conflict)}});
        QVERIFY(sheet);
        QCOMPARE(sheet->implicitWidth(), 780.0);
        QCOMPARE(sheet->implicitHeight(), 560.0);
        QCOMPARE(test::itemNamed(sheet.get(), u"skillCompareSubtitle"_qs)->property("text"),
                 qtTrId("Skills.Upload.Compare.Subtitle").arg(u"notes"_qs));
        // An empty description has no block; blanks are not empty.
        QVERIFY(!test::itemNamed(sheet.get(), u"skillCompareExistingDescription"_qs)->isVisible());
        QVERIFY(test::itemNamed(sheet.get(), u"skillCompareNewDescription"_qs)->isVisible());
        QCOMPARE(test::itemNamed(sheet.get(), u"skillCompareExistingPrompt"_qs)->property("text"),
                 u"Old way"_qs);
        // A missing prompt is shown as a dash, so the column does not look broken off.
        QCOMPARE(test::itemNamed(sheet.get(), u"skillCompareNewPrompt"_qs)->property("text"),
                 u"\u2014"_qs);
        // The close button, an icon only, is named for a screen reader.
        QCOMPARE(QAccessible::queryAccessibleInterface(
                         test::itemNamed(sheet.get(), u"skillCompareClose"_qs))
                         ->text(QAccessible::Name),
                 qtTrId("Close"));
        // Each button reports its own answer only.
        const QList<std::pair<QString, const char *>> buttons {
                {u"skillCompareExistingButton"_qs, SIGNAL(keepExisting())},
                {u"skillCompareNewButton"_qs, SIGNAL(useNew())},
                {u"skillCompareAsk"_qs, SIGNAL(askVantor())},
                {u"skillCompareClose"_qs, SIGNAL(dismiss())}};
        // QSignalSpy cannot be copied, so the list holds shared pointers.
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (const auto &button : buttons)
            spies.append(std::make_shared<QSignalSpy>(sheet.get(), button.second));
        // The counts add up over the presses. After the second button they must be 1, 1, 0, 0, so
        // a button that sends a second signal or the wrong one is noticed.
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QMetaObject::invokeMethod(test::itemNamed(sheet.get(), buttons[i].first), "clicked");
            for (qsizetype j = 0; j < spies.size(); ++j)
                QCOMPARE(spies[j]->size(), j <= i ? 1 : 0);
        }
        // The clash gone: nothing shows.
        sheet->setProperty("conflict", QVariant::fromValue(SkillCompareConflict {}));
        QVERIFY(!test::itemNamed(sheet.get(), u"skillCompareExistingButton"_qs)->isVisible());
        sheet.reset();
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
        test::WarningCollector::uninstall();
    }

    // What a sighted person reads in the detail sheet, a screen reader reads
    // in the same order: each fact's label with its value, the registry link
    // once, as a link.
    void detailSheetReadsEachFactWithItsValue()
    {
        // Switched on before the sheet exists, so that its items announce themselves to the
        // accessibility tree from the start.
        QAccessible::setActive(true);
        // Also runs when a failed check leaves the test early, so the following tests start
        // without accessibility switched on.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(600, 700);
        window.show();
        const QList<SkillFact> rows {{u"VERSION"_qs, u"2.3.1"_qs},
                                     {u"LICENSE"_qs, u"MIT"_qs},
                                     {u"SECURITY"_qs, u"VirusTotal: Clean"_qs}};
        // Handed to the sheet as a pointer; being declared earlier, it outlives the sheet.
        SkillFactListModel facts;
        facts.setRows(rows);
        const StoreSkillDetail detail {.name = u"pdf-tools"_qs,
                                       .link = u"https://pondrix.example/pdf-tools"_qs};
        auto sheet = create(engine, window, u"SkillDetailSheet.qml"_qs,
                            {{u"detail"_qs, QVariant::fromValue(detail)},
                             {u"facts"_qs, QVariant::fromValue(&facts)}});
        QVERIFY(sheet);
        sheet->setSize(QSizeF(520, sheet->implicitHeight()));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The names in the order in which a screen reader would come across them.
        const QStringList names = test::ReadTree(&window).names;
        for (const SkillFact &fact : rows) {
            // The value has to be the very next name after its label. The bounds test keeps a
            // label in last place from reading past the end.
            const qsizetype at = names.indexOf(fact.label);
            QVERIFY2(at >= 0 && at + 1 < names.size() && names.at(at + 1) == fact.value,
                     qPrintable(names.join(u" | "_qs)));
        }
        // The labels line up in one column, the values beside them.
        const QQuickItem *first = test::itemNamed(sheet.get(), u"skillDetailSheetFact0"_qs);
        const QQuickItem *last = test::itemNamed(sheet.get(), u"skillDetailSheetFact2"_qs);
        QVERIFY(first && last);
        // Compared in scene coordinates, since the two may have different parents.
        QCOMPARE(first->mapToScene(QPointF()).x(), last->mapToScene(QPointF()).x());
        QVERIFY(last->mapToScene(QPointF()).y() > first->mapToScene(QPointF()).y());
        const QString link = qtTrId("Skills.Detail.ViewOnPondrix");
        // 0 would mean the link goes unread, 2 that both the link and the text inside it are read.
        QCOMPARE(names.count(link), 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(
                         test::itemNamed(sheet.get(), u"skillDetailSheetLink"_qs))
                         ->role(),
                 QAccessible::Link);
    }

    // The preview's box as high as its lines with the text's padding, up to
    // its limit: a short preview leaves no empty band under its last line
    // for the fade to lie on; a long one keeps the limit and scrolls.
    void detailSheetPreviewFitsItsText_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one line") << 1 << QString() << false;
        QTest::newRow("three lines") << 3 << QString() << false;
        // The break at the end must not count as a fourth line.
        QTest::newRow("three lines and the file's line break") << 3 << u"\n"_qs << false;
        QTest::newRow("three lines and a Windows line break") << 3 << u"\r\n"_qs << false;
        // Far more than the box can show, so it stops at its limit and scrolls.
        QTest::newRow("eighty lines") << 80 << u"\n"_qs << true;
    }

    void detailSheetPreviewFitsItsText()
    {
        QFETCH(int, lines);
        QFETCH(QString, end);
        QFETCH(bool, scrolls);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(600, 700);
        window.show();
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text.append(u"Line %1 of the preview"_qs.arg(i));
        // Lines are joined with "\n" and only the ending varies, so the rows differ in length and
        // in the last break.
        const StoreSkillDetail detail {
                .name = u"pdf-tools"_qs, .installed = true, .preview = text.join(u'\n') + end};
        auto sheet = create(engine, window, u"SkillDetailSheet.qml"_qs,
                            {{u"detail"_qs, QVariant::fromValue(detail)}});
        QVERIFY(sheet);
        // As the page's sheet holds it: its width, then the height its
        // content asks at that width.
        sheet->setWidth(520);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        sheet->setHeight(sheet->implicitHeight());
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        const QQuickItem *box = test::itemNamed(sheet.get(), u"skillDetailSheetPreviewBox"_qs);
        const QQuickItem *previewText =
                test::itemNamed(sheet.get(), u"skillDetailSheetPreviewText"_qs);
        QVERIFY(box && previewText && box->isVisible());
        // The lines of the text; a line break at its end adds no empty one.
        QCOMPARE(previewText->property("lineCount").toInt(), lines);
        const qreal textHeight = previewText->property("contentHeight").toReal();
        if (scrolls) {
            // The limit itself. The check after it makes sure that the text with its padding
            // really is higher.
            QCOMPARE(box->height(), 180.0);
            QVERIFY(textHeight + 24 > box->height());
        } else {
            // 12 above the first line and 12 under the last, no more.
            QCOMPARE(box->height(), textHeight + 24);
        }
        // Under the box, the body's own margin only, above the footer.
        const QQuickItem *body = test::itemNamed(sheet.get(), u"skillDetailSheetBody"_qs);
        // The box's lower edge in the body's coordinates plus the margin of 20 must be the end of
        // the content. A larger content height would mean an empty band below.
        QCOMPARE(box->mapToItem(body, QPointF(0, box->height())).y() + 20,
                 body->property("contentHeight").toReal());
    }

    // A marketplace row's check mark and spinner are read out as they are seen.
    void storeRowMarksAreRead_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("installing");
        // A translation id, or empty when neither mark may be read out.
        QTest::addColumn<QString>("mark");
        QTest::newRow("installed") << true << false << u"Skills.Store.Action.Installed"_qs;
        QTest::newRow("installing") << false << true << u"Skills.Store.Action.Installing"_qs;
        QTest::newRow("neither") << false << false << QString();
    }

    void storeRowMarksAreRead()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QFETCH(bool, installed);
        QFETCH(bool, installing);
        QFETCH(QString, mark);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(300, 100);
        window.show();
        auto row = create(engine, window, u"StoreSkillListRow.qml"_qs,
                          {{u"slug"_qs, u"pdf-tools"_qs},
                           {u"name"_qs, u"pdf-tools"_qs},
                           {u"installed"_qs, installed},
                           {u"isInstalling"_qs, installing}});
        QVERIFY(row);
        row->setWidth(300);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList names = test::ReadTree(&window).names;
        // Checks both ids each time: the expected one must be there and the other must not. With
        // an empty mark, both have to be missing.
        for (const char *key : {"Skills.Store.Action.Installed", "Skills.Store.Action.Installing"})
            QCOMPARE(names.contains(qtTrId(key)), mark == QLatin1String(key));
    }

    // The marketplace pane's action row, in every state and language, stays
    // inside the pane as narrow as the smallest window makes it: wrapped
    // onto more lines rather than cut at the pane's edges.
    void storePaneActionsFitTheNarrowestPane_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("installing");
        // Two languages by three states give six rows, tagged like "ja, installing".
        for (const QString &language : {u"en"_qs, u"ja"_qs}) {
            for (const auto &[name, installed, installing] :
                 {std::tuple {"not installed", false, false}, std::tuple {"installed", true, false},
                  std::tuple {"installing", false, true}}) {
                QTest::addRow("%s, %s", qPrintable(language), name)
                        << language << installed << installing;
            }
        }
    }

    void storePaneActionsFitTheNarrowestPane()
    {
        QFETCH(QString, language);
        QFETCH(bool, installed);
        QFETCH(bool, installing);
        // In force before the pane is created, so its texts are made in the row's language.
        const test::LanguageScope scope(language);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(600, 700);
        window.show();
        const StoreSkillDetail detail {.name = u"pdf-tools"_qs,
                                       .authorLine = u"by docsmith"_qs,
                                       .installed = installed,
                                       .link = u"https://pondrix.example/pdf-tools"_qs};
        auto pane = create(engine, window, u"StoreDetailPaneView.qml"_qs,
                           {{u"detail"_qs, QVariant::fromValue(detail)},
                            {u"hasDetail"_qs, true},
                            {u"isInstalling"_qs, installing}});
        QVERIFY(pane);
        // The card beside the list at the smallest window.
        pane->setSize(QSizeF(311, 600));
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        int checked = 0;
        // All five items must exist in each state, but only the visible ones are measured.
        for (const char *name : {"storeInstall", "storeUninstall", "storeInstallingRow",
                                 "storeCancelInstall", "storeRegistryLink"}) {
            QQuickItem *item = test::itemNamed(pane.get(), QString::fromLatin1(name));
            QVERIFY2(item, name);
            if (!item->isVisible())
                continue;
            ++checked;
            // The item's own box without a glow; the list names the sides that are cut off.
            const QStringList cut =
                    test::sidesCutOff(item, QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(cut.isEmpty(),
                     qPrintable(QLatin1String(name) + u": "_qs + cut.join(u", "_qs)));
        }
        // Keeps the loop from passing because nothing was visible: three items while installing,
        // two otherwise.
        QCOMPARE(checked, installing ? 3 : 2);
    }

    // What a sheet cannot show at once scrolls from the keys while the
    // keyboard stays on its buttons: the detail sheet's body, then its
    // preview; in the comparison, the column whose button has the keyboard,
    // and only that one.
    void sheetsScrollFromTheKeys()
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(800, 700);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines.append(u"Line %1 of the text"_qs.arg(i));
        const QString longText = lines.join(u'\n');
        // A flickable, or the one a scroll view holds, and where it stands.
        const auto flickOf = [](QQuickItem *item) -> QQuickItem * {
            if (item && item->property("contentY").isValid())
                return item;
            return item ? item->property("contentItem").value<QQuickItem *>() : nullptr;
        };
        const auto y = [](QQuickItem *flick) { return flick->property("contentY").toReal(); };
        // The largest contentY: the content's height less the part in view.
        const auto lowest = [](QQuickItem *flick) {
            return flick->property("contentHeight").toReal() - flick->height();
        };

        // The description makes the body overflow and the full text does the same for the preview,
        // so both have room to move.
        const StoreSkillDetail detail {.name = u"pdf-tools"_qs,
                                       .description = longText.left(600),
                                       .installed = true,
                                       .preview = longText};
        auto sheet = create(engine, window, u"SkillDetailSheet.qml"_qs,
                            {{u"detail"_qs, QVariant::fromValue(detail)}});
        QVERIFY(sheet);
        // As in a window too low for the sheet.
        sheet->setSize(QSizeF(520, 320));
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        QQuickItem *body = flickOf(test::itemNamed(sheet.get(), u"skillDetailSheetBody"_qs));
        QQuickItem *preview =
                flickOf(test::itemNamed(sheet.get(), u"skillDetailSheetPreviewScroll"_qs));
        QVERIFY(body && preview);
        // Without overflow, Down and End could not show anything.
        QVERIFY(lowest(body) > 0);
        // The keyboard rests on a button, not on what scrolls, so the sheet itself has to pass the
        // keys on.
        test::itemNamed(sheet.get(), u"skillDetailSheetLeft"_qs)
                ->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Down);
        // One arrow press moves by 40.
        QCOMPARE(y(body), 40.0);
        QTest::keyClick(&window, Qt::Key_End);
        QCOMPARE(y(body), lowest(body));
        // End took the body to its limit and left the preview alone, so the next key has a clear
        // starting point.
        QCOMPARE(y(preview), 0.0);
        // The body at its end: on into the preview.
        QTest::keyClick(&window, Qt::Key_PageDown);
        QVERIFY(y(preview) > 0);
        // Going up works from the far end as well: Home brings the body back to its start.
        QTest::keyClick(&window, Qt::Key_Home);
        QCOMPARE(y(body), 0.0);

        // Both prompts are long, so either column could scroll; only the focused button decides
        // which one does.
        const SkillCompareConflict conflict {.isShown = true,
                                             .existingName = u"notes"_qs,
                                             .existingPrompt = longText,
                                             .newPrompt = longText};
        auto compare = create(engine, window, u"SkillUploadCompareSheet.qml"_qs,
                              {{u"conflict"_qs, QVariant::fromValue(conflict)}});
        QVERIFY(compare);
        compare->setSize(QSizeF(780, 400));
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        QQuickItem *existing =
                flickOf(test::itemNamed(compare.get(), u"skillCompareExistingScroll"_qs));
        QQuickItem *fresh = flickOf(test::itemNamed(compare.get(), u"skillCompareNewScroll"_qs));
        QVERIFY(existing && fresh);
        test::itemNamed(compare.get(), u"skillCompareNewButton"_qs)
                ->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_PageDown);
        QVERIFY(y(fresh) > 0);
        // The other column must not move along.
        QCOMPARE(y(existing), 0.0);
        QTest::keyClick(&window, Qt::Key_End);
        QCOMPARE(y(fresh), lowest(fresh));
    }

    // A pane beside the list in a window too low for it: with the keyboard
    // on the pane's button, the keys scroll the pane.
    void panesScrollFromTheKeys_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("properties");
        // The object names of the scroll view and of the button that gets the keyboard, which
        // differ from pane to pane.
        QTest::addColumn<QString>("scroll");
        QTest::addColumn<QString>("button");
        QString longText;
        for (int i = 0; i < 80; ++i)
            longText += u"Line %1 of the text\n"_qs.arg(i);
        // The edit button is the one focused here, so the skill is given with showsEdit set; the
        // test requires the button to be visible.
        QTest::newRow("installed")
                << u"SkillDetailPaneView.qml"_qs
                << QVariantMap {{u"skill"_qs,
                                 QVariant::fromValue(InstalledSkillDetail {.name = u"notes"_qs,
                                                                           .description = longText,
                                                                           .showsEdit = true})},
                                {u"hasDetail"_qs, true},
                                {u"prompt"_qs, u"Take notes."_qs}}
                << u"skillDetailScroll"_qs << u"skillEditButton"_qs;
        QTest::newRow("marketplace")
                << u"StoreDetailPaneView.qml"_qs
                << QVariantMap {{u"detail"_qs,
                                 QVariant::fromValue(StoreSkillDetail {.name = u"pdf-tools"_qs,
                                                                       .description = longText})},
                                {u"hasDetail"_qs, true}}
                << u"storeDetailScroll"_qs << u"storeInstall"_qs;
        QTest::newRow("official") << u"OfficialDetailPaneView.qml"_qs
                                  << QVariantMap {{u"skill"_qs,
                                                   QVariant::fromValue(OfficialSkillDetail {
                                                           .name = u"pdf"_qs,
                                                           .description = longText})}}
                                  << u"officialDetailScroll"_qs << u"officialInstall"_qs;
    }

    void panesScrollFromTheKeys()
    {
        QFETCH(QString, file);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, scroll);
        QFETCH(QString, button);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(400, 500);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto pane = create(engine, window, file, properties);
        QVERIFY(pane);
        // The card beside the list at the smallest window.
        pane->setSize(QSizeF(311, 400));
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        QQuickItem *view = test::itemNamed(pane.get(), scroll);
        QVERIFY(view);
        // The scroll view's contentItem is the flickable that carries contentY.
        QQuickItem *flick = view->property("contentItem").value<QQuickItem *>();
        QVERIFY(flick);
        const auto y = [flick] { return flick->property("contentY").toReal(); };
        // Read once, after the polish; the content does not change while the keys are pressed.
        const qreal lowest = flick->property("contentHeight").toReal() - flick->height();
        QVERIFY(lowest > 0);
        QQuickItem *control = test::itemNamed(pane.get(), button);
        QVERIFY(control && control->isVisible());
        control->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_PageDown);
        QVERIFY(y() > 0);
        QTest::keyClick(&window, Qt::Key_End);
        QCOMPARE(y(), lowest);
        QTest::keyClick(&window, Qt::Key_Up);
        // Up moves by the same 40 as Down, here starting from the very end.
        QCOMPARE(y(), lowest - 40);
        QTest::keyClick(&window, Qt::Key_Home);
        QCOMPARE(y(), 0.0);
        // The keyboard stayed where it was.
        QVERIFY(control->hasActiveFocus());
    }

    void detailSheetButtonsByState_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("installing");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("leftSignal");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("rightSignal");
        QTest::newRow("not installed")
                << false << false << u"Skills.Detail.Cancel"_qs << u"close"_qs
                << u"Skills.Store.Action.Install"_qs << u"install"_qs;
        QTest::newRow("installed") << true << false << u"Skills.Detail.Close"_qs << u"close"_qs
                                   << u"Skills.Detail.Uninstall"_qs << u"uninstall"_qs;
        // While installing, the left button reads "Cancel" as in the first row but reports
        // cancelInstall, and there is no right button.
        QTest::newRow("installing") << false << true << u"Skills.Detail.Cancel"_qs
                                    << u"cancelInstall"_qs << QString() << QString();
        // A running install decides before the installed state does, so the row equals the one
        // above.
        QTest::newRow("installing an installed one")
                << true << true << u"Skills.Detail.Cancel"_qs << u"cancelInstall"_qs << QString()
                << QString();
    }

    void detailSheetButtonsByState()
    {
        QFETCH(bool, installed);
        QFETCH(bool, installing);
        QFETCH(QString, left);
        QFETCH(QString, leftSignal);
        QFETCH(QString, right);
        QFETCH(QString, rightSignal);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(600, 700);
        window.show();
        // The preview is filled for an installed skill only, and no link is given. The visibility
        // checks below follow from these two choices.
        const StoreSkillDetail detail {.name = u"pdf-tools"_qs,
                                       .installed = installed,
                                       .preview = installed ? u"# pdf"_qs : QString()};
        auto sheet = create(
                engine, window, u"SkillDetailSheet.qml"_qs,
                {{u"detail"_qs, QVariant::fromValue(detail)}, {u"isInstalling"_qs, installing}});
        QVERIFY(sheet);
        // The width is fixed, while the height follows the content up to 640.
        QVERIFY(sheet->implicitWidth() == 520 && sheet->implicitHeight() <= 640);
        QVERIFY(!test::itemNamed(sheet.get(), u"skillDetailSheetLink"_qs)->isVisible());
        QCOMPARE(test::itemNamed(sheet.get(), u"skillDetailSheetPreview"_qs)->isVisible(),
                 installed);
        QCOMPARE(test::itemNamed(sheet.get(), u"skillDetailSheetInstalling"_qs)->isVisible(),
                 installing);
        QQuickItem *leftButton = test::itemNamed(sheet.get(), u"skillDetailSheetLeft"_qs);
        QQuickItem *rightButton = test::itemNamed(sheet.get(), u"skillDetailSheetRight"_qs);
        QCOMPARE(leftButton->property("text").toString(), qtTrId(left.toLatin1().constData()));
        QCOMPARE(rightButton->isVisible(), !right.isEmpty());
        QSignalSpy installSpy(sheet.get(), SIGNAL(install()));
        QSignalSpy uninstallSpy(sheet.get(), SIGNAL(uninstall()));
        QSignalSpy cancelSpy(sheet.get(), SIGNAL(cancelInstall()));
        QSignalSpy closeSpy(sheet.get(), SIGNAL(close()));
        // Names the signals that have fired since the spies were last cleared. Comparing with a
        // list of one entry also proves that the other three stayed silent.
        auto firedNow = [&] {
            QStringList out;
            if (!installSpy.isEmpty())
                out.append(u"install"_qs);
            if (!uninstallSpy.isEmpty())
                out.append(u"uninstall"_qs);
            if (!cancelSpy.isEmpty())
                out.append(u"cancelInstall"_qs);
            if (!closeSpy.isEmpty())
                out.append(u"close"_qs);
            return out;
        };
        QMetaObject::invokeMethod(leftButton, "clicked");
        QCOMPARE(firedNow(), QStringList {leftSignal});
        if (!right.isEmpty()) {
            QCOMPARE(rightButton->property("text").toString(),
                     qtTrId(right.toLatin1().constData()));
            // The spies keep what they counted, so the left button's signal would otherwise still
            // be in the list for the right one.
            installSpy.clear();
            uninstallSpy.clear();
            cancelSpy.clear();
            closeSpy.clear();
            QMetaObject::invokeMethod(rightButton, "clicked");
            QCOMPARE(firedNow(), QStringList {rightSignal});
        }
    }
};

QTEST_MAIN(TestSkillSheets)
#include "tst_skill_sheets.moc"

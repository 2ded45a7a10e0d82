// The Claude Code import: the model over a scripted engine (its phases,
// failure texts and retry flags, the one automatic re-preview after a stale
// plan, cancellation and superseded answers), what the sheet's screens list
// (import rows, counts, result sections), and the whole flow against the
// stand-in engine, ending with the sheet itself in a window.

#include "app/onboarding/ClaudeImportViewModel.h"
#include "design/accessibility/DimmedAccessibility.h"

#include "engine/client/DaemonClient.h"
#include "engine/records/EngineJson.h"
#include "platform/AsyncGate.h"
#include "support/KeyboardChecks.h"
#include "support/ReadTree.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <deque>
#include <functional>

// Tests the import model twice over: in-process against an engine whose answers are queued
// beforehand, and then through DaemonClient against a stub engine process, where the QML sheet is
// driven as well. The in-process tests queue steps in the order the model will ask for them, start
// loadPreview or apply, let pending events run, and then read the phase and the texts. A call
// without a queued step fails, so the script and the log of calls together pin down how often the
// model asks. Tests on the process wait with time limits instead, since its answers take real
// time.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using Phase = ClaudeImportViewModel::Phase;
using Case = ClaudeMigrateError::Case;
using Count = ClaudeMigrateApplyResult::CountValue;

namespace {

// Lets JSON be written with single quotes: {'error':'plan_stale'} comes back with double ones. The
// text itself therefore cannot contain an apostrophe.
QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// The default of one skill gives a plan that can be applied. For missingKeys, no value means the
// plan says nothing about keys, while an empty list says that none are missing.
ClaudeMigratePreview plan(const QString &id, qint64 skills = 1, qint64 mcp = 0,
                          std::optional<QStringList> missingKeys = {})
{
    ClaudeMigratePreview p;
    p.planId = id;
    p.expiresAt = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    p.summary.skills.toImport = skills;
    p.summary.mcpServers.toImport = mcp;
    p.summary.mcpServers.missingEnvKeys = std::move(missingKeys);
    return p;
}

// The word is passed on unchecked, so a test can also hand the model a result it does not know.
ClaudeMigrateApplyResult outcome(const QString &word)
{
    ClaudeMigrateApplyResult r;
    r.result = word;
    return r;
}

// Answers each call with the next scripted step; a step may wait on a gate.
class ScriptedEngine final : public ClaudeMigrationClient
{
public:
    // One scripted answer. A step fills either preview or apply and leaves the other empty;
    // calling an empty std::function throws, so a step queued for the wrong kind of call does not
    // pass unnoticed.
    struct Step
    {
        std::function<ClaudeMigratePreview()> preview;
        std::function<ClaudeMigrateApplyResult()> apply;
        // Not owned: the gate must live until the call waiting on it has gone on. Null means the
        // step answers without waiting.
        platform::AsyncGate *gate = nullptr;
    };
    // Mutable because the client's calls are const, yet each one uses up a step and adds to the
    // log.
    mutable std::deque<Step> steps;
    mutable QStringList calls;

    // Logs the call and takes its step before any wait. A second call made while the first hangs
    // at its gate therefore gets the next step, which is how a later answer can overtake an
    // earlier one.
    QCoro::Task<ClaudeMigratePreview> previewClaudeMigration() const override
    {
        calls.append(u"preview"_qs);
        Step step = next();
        if (step.gate)
            co_await *step.gate;
        co_return step.preview();
    }
    // The plan id goes into the log, as in "apply p1", so tests can tell which plan was applied.
    // It is taken by value, so the coroutine keeps its own copy across the wait.
    QCoro::Task<ClaudeMigrateApplyResult> applyClaudeMigration(QString planId) const override
    {
        calls.append(u"apply "_qs + planId);
        Step step = next();
        if (step.gate)
            co_await *step.gate;
        co_return step.apply();
    }

private:
    Step next() const
    {
        // An unplanned call ends as a server error with the text "unscripted", so it reaches the
        // model as an ordinary failure and shows in its message.
        if (steps.empty())
            throw ClaudeMigrateError::server(500, u"unscripted"_qs);
        Step step = std::move(steps.front());
        steps.pop_front();
        return step;
    }
};

// Wraps an error in a function that throws it when called. The throw thus happens inside the
// engine's coroutine, when the step is answered, and not while the script is being written. The
// return type is spelled out because the lambda never returns.
template<typename T>
std::function<T()> fails(ClaudeMigrateError error)
{
    return [error]() -> T { throw error; };
}

// A model joined to its scripted engine. The engine is declared first because members are
// initialised in that order and the model is built from it.
struct Fixture
{
    std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
    ClaudeImportViewModel model {engine};

    void previewGives(ClaudeMigratePreview p, platform::AsyncGate *gate = nullptr)
    {
        // The plan is copied into the step, so the caller may change its own object afterwards
        // without altering what is already queued.
        engine->steps.push_back({[p] { return p; }, {}, gate});
    }
    void previewFails(ClaudeMigrateError error)
    {
        engine->steps.push_back({fails<ClaudeMigratePreview>(error), {}, nullptr});
    }
    void applyGives(ClaudeMigrateApplyResult r, platform::AsyncGate *gate = nullptr)
    {
        engine->steps.push_back({{}, [r] { return r; }, gate});
    }
    void applyFails(ClaudeMigrateError error)
    {
        engine->steps.push_back({{}, fails<ClaudeMigrateApplyResult>(error), nullptr});
    }
    // Handles the events that are pending and returns without waiting for more. That is enough for
    // scripted steps, which need no real time.
    void settle() { QCoreApplication::processEvents(); }
};

// A window with the import sheet open in it; `finished` and `closedSheet`
// on the window tell how the sheet was closed. Null when it did not show.
QQuickWindow *openSheetWindow(QQmlApplicationEngine &qml)
{
    qml.addImportPath(u"qrc:/"_qs);
    qml.loadData(R"(
    import QtQuick
    import QtQuick.Window
    import Vantor.App
    Window {
        width: 700; height: 760; visible: true
        property bool finished: false
        property bool closedSheet: false
        ClaudeImportFlowView {
            id: sheet
            objectName: "sheet"
            onCloseRequested: done => { finished = done; closedSheet = true }
        }
        Component.onCompleted: sheet.open()
    })");
    // QML that fails to load leaves no root object, and the caller gets null.
    if (qml.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(qml.rootObjects().first());
    // The window belongs to the QML engine passed in, so it is valid only as long as that engine
    // lives. Waiting for exposure means that callers click and type in a window already on screen.
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

} // namespace

// Keeps no members: each test makes its own model and engine, so the tests do not depend on their
// order.
class TestClaudeImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The texts a person reads in the tree, as the application has them.
    void initTestCase() { design::installDimmedAccessibility(); }

    // Shown from idle: preview, then apply to a result; shown again past
    // idle, nothing new starts; apply outside preview does nothing.
    void happyPath()
    {
        Fixture f;
        // Called with nothing queued. Had it reached the engine, the call would appear at the head
        // of the log compared below.
        f.model.apply();
        QCOMPARE(f.model.phase(), Phase::idle);
        f.previewGives(plan(u"p1"_qs));
        f.applyGives(outcome(u"partial_applied"_qs));
        f.model.sheetShown();
        f.settle();
        QCOMPARE(f.model.phase(), Phase::preview);
        QVERIFY(!f.model.planStaleNotice());
        f.model.sheetShown();
        f.model.apply();
        f.settle();
        QCOMPARE(f.model.phase(), Phase::result);
        QVERIFY(f.model.partialResult());
        // The log proves what the phases cannot: the early apply and the second sheetShown made no
        // call at all.
        QCOMPARE(f.engine->calls, (QStringList {u"preview"_qs, u"apply p1"_qs}));
    }

    void previewFailures_data()
    {
        QTest::addColumn<int>("errorCase");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retryable");
        // Stores only the error's case as a number, along with the expected outcome; the test
        // function builds the error anew from it.
        const auto row = [](const char *name, ClaudeMigrateError error, QString message,
                            bool retryable) {
            QTest::newRow(name) << int(error.errorCase()) << message << retryable;
        };
        // No translations are installed in this test, so a message made from a key is compared as
        // the key itself.
        row("nothing found", ClaudeMigrateError::make(Case::claudeNotFound),
            u"ClaudeMigrate.Error.NothingFound"_qs, false);
        row("engine outdated", ClaudeMigrateError::make(Case::engineOutdated),
            u"ClaudeMigrate.Error.EngineOutdated"_qs, false);
        // A server error shows the server's own text and may be tried again.
        row("server", ClaudeMigrateError::server(500, u"boom"_qs), u"boom"_qs, true);
        row("expired", ClaudeMigrateError::make(Case::planExpired),
            u"Import plan expired. Please run preview again."_qs, true);
    }
    void previewFailures()
    {
        QFETCH(int, errorCase);
        QFETCH(QString, message);
        QFETCH(bool, retryable);
        Fixture f;
        const Case c = Case(errorCase);
        // The server case needs a status and a text, so it has a branch of its own; the others are
        // made from the case alone.
        f.previewFails(c == Case::server ? ClaudeMigrateError::server(500, u"boom"_qs)
                                         : ClaudeMigrateError::make(c));
        f.model.loadPreview();
        f.settle();
        QCOMPARE(f.model.phase(), Phase::failed);
        QCOMPARE(f.model.failureMessage(), message);
        QCOMPARE(f.model.retryable(), retryable);
    }

    void applyFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retryable");
        // Result words are matched exactly: "applied" is a success elsewhere in these tests, while
        // "Applied" with a capital is unknown and is quoted in the message.
        QTest::newRow("unknown word")
                << u"Applied"_qs << u"ClaudeMigrate.Error.UnknownResult (Applied)"_qs << true;
        // During apply, an expired plan and one not found read the same to a person. During
        // preview, an expired plan has a different text.
        QTest::newRow("expired") << u"expired"_qs << u"ClaudeMigrate.Error.PlanLost"_qs << true;
        QTest::newRow("lost") << u"lost"_qs << u"ClaudeMigrate.Error.PlanLost"_qs << true;
        // The detail goes on a line of its own under the heading, so an empty detail leaves the
        // message ending in a line break.
        QTest::newRow("failed, no detail")
                << u"applyFailed"_qs << u"ClaudeMigrate.Error.ApplyFailed\n"_qs << true;
        QTest::newRow("busy") << u"busy"_qs << u"ClaudeMigrate.Error.InProgress"_qs << true;
        QTest::newRow("server") << u"server"_qs << u"disk full"_qs << true;
        QTest::newRow("nothing found")
                << u"nothing"_qs << u"ClaudeMigrate.Error.NothingFound"_qs << false;
        QTest::newRow("outdated") << u"outdated"_qs << u"ClaudeMigrate.Error.EngineOutdated"_qs
                                  << false;
    }
    void applyFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, retryable);
        Fixture f;
        // A successful preview comes first, because apply does nothing outside the preview phase.
        f.previewGives(plan(u"p1"_qs));
        if (kind == u"Applied")
            f.applyGives(outcome(kind));
        else if (kind == u"expired")
            f.applyFails(ClaudeMigrateError::make(Case::planExpired));
        else if (kind == u"lost")
            f.applyFails(ClaudeMigrateError::make(Case::planNotFound));
        else if (kind == u"applyFailed")
            f.applyFails(ClaudeMigrateError::applyFailed(QString()));
        else if (kind == u"busy")
            f.applyFails(ClaudeMigrateError::make(Case::migrationInProgress));
        else if (kind == u"server")
            f.applyFails(ClaudeMigrateError::server(500, u"disk full"_qs));
        else if (kind == u"nothing")
            f.applyFails(ClaudeMigrateError::make(Case::claudeNotFound));
        else
            f.applyFails(ClaudeMigrateError::make(Case::engineOutdated));
        f.model.loadPreview();
        f.settle();
        f.model.apply();
        f.settle();
        QCOMPARE(f.model.phase(), Phase::failed);
        QCOMPARE(f.model.failureMessage(), message);
        QCOMPARE(f.model.retryable(), retryable);
    }

    // One automatic re-preview per fresh start; Retry allows another.
    void stalePlans()
    {
        // Four steps for two applies: p1 is stale, so the model fetches p2 by itself and shows the
        // notice. When p2 is stale too, it gives up and fails.
        Fixture f;
        f.previewGives(plan(u"p1"_qs));
        f.applyFails(ClaudeMigrateError::planStale(u"plan_stale"_qs));
        f.previewGives(plan(u"p2"_qs));
        f.applyFails(ClaudeMigrateError::planStale(u"plan_stale"_qs));
        f.model.loadPreview();
        f.settle();
        // Created after the first preview has settled, so it counts just the phase changes set off
        // by apply.
        QSignalSpy phases(&f.model, &ClaudeImportViewModel::phaseChanged);
        f.model.apply();
        f.settle();
        QCOMPARE(f.model.phase(), Phase::preview);
        QVERIFY(f.model.planStaleNotice());
        QCOMPARE(f.model.preview()->planId, u"p2"_qs);
        // applying, loadingPreview, preview.
        QCOMPARE(phases.size(), 3);
        f.model.apply();
        f.settle();
        QCOMPARE(f.model.phase(), Phase::failed);
        QCOMPARE(f.model.failureMessage(), u"ClaudeMigrate.Error.PlanStaleRetry"_qs);
        QVERIFY(f.model.retryable());

        f.previewGives(plan(u"p3"_qs));
        f.applyFails(ClaudeMigrateError::planStale(u"x"_qs));
        f.previewGives(plan(u"p4"_qs));
        // A new loadPreview renews the allowance: p3 being stale leads to p4 and the notice, not
        // straight to a failure.
        f.model.loadPreview();
        f.settle();
        f.model.apply();
        f.settle();
        QCOMPARE(f.model.preview()->planId, u"p4"_qs);
        QVERIFY(f.model.planStaleNotice());
        // Each stale apply that was allowed a new preview is followed by one; apply p2 is followed
        // by the preview a person asked for.
        QCOMPARE(f.engine->calls,
                 (QStringList {u"preview"_qs, u"apply p1"_qs, u"preview"_qs, u"apply p2"_qs,
                               u"preview"_qs, u"apply p3"_qs, u"preview"_qs}));
    }

    // A cancelled call's answer and a superseded one change nothing.
    void cancelAndSupersede()
    {
        Fixture f;
        // The gates hold an answer back until the test opens them, which fixes the order of events
        // without timing.
        platform::AsyncGate first;
        f.previewGives(plan(u"old"_qs), &first);
        f.model.loadPreview();
        f.model.cancel();
        QCOMPARE(f.model.phase(), Phase::idle);
        // The answer arrives only now, after the cancel; the phase must stay idle.
        first.open();
        f.settle();
        QCOMPARE(f.model.phase(), Phase::idle);

        platform::AsyncGate slow;
        f.previewGives(plan(u"slow"_qs), &slow);
        f.previewGives(plan(u"fast"_qs));
        // The first call takes the "slow" step and hangs at its gate, and the second takes "fast"
        // and is answered. When "slow" arrives at last, the newer plan has to stay.
        f.model.loadPreview();
        f.model.loadPreview();
        f.settle();
        QCOMPARE(f.model.preview()->planId, u"fast"_qs);
        slow.open();
        f.settle();
        QCOMPARE(f.model.preview()->planId, u"fast"_qs);

        platform::AsyncGate applying;
        f.applyGives(outcome(u"applied"_qs), &applying);
        f.model.apply();
        // Checked without letting events run: the phase changes within the call to apply itself.
        QCOMPARE(f.model.phase(), Phase::applying);
        f.model.cancel();
        applying.open();
        f.settle();
        // Without the cancel, this answer would have led to the result phase.
        QCOMPARE(f.model.phase(), Phase::idle);

        // The model gone during a call: the answer touches nothing.
        platform::AsyncGate late;
        // This engine is held by the test as well as by the model, so the waiting call still has
        // its engine once the model is gone.
        auto engine = std::make_shared<ScriptedEngine>();
        engine->steps.push_back({[] { return plan(u"late"_qs); }, {}, &late});
        {
            ClaudeImportViewModel gone(engine);
            gone.loadPreview();
        }
        // Nothing is compared after this. The step passes if the answer can arrive for a destroyed
        // model without a crash.
        late.open();
        f.settle();
    }

    // The preview screen's rows and the Import button.
    void previewScreen()
    {
        // The tester watches the list model through all the previews below and reports a test
        // failure whenever its signals and its rows disagree.
        Fixture f;
        const QAbstractItemModelTester tester(
                f.model.skipRowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A plan with no counts and one conflict: nothing to import, so the button is off, yet the
        // conflict is still listed as skipped.
        ClaudeMigratePreview nothing = plan(u"p"_qs, 0);
        nothing.conflicts = QList<MigrateConflict> {{u"skills"_qs, u"review"_qs, u"exists"_qs}};
        f.previewGives(nothing);
        f.model.loadPreview();
        f.settle();
        QVERIFY(f.model.importRows().isEmpty());
        QVERIFY(!f.model.canImport());
        QCOMPARE(f.model.skipRows().size(), 1);
        // The key joins category and item, so "skills" and "review" give "skills/review".
        QCOMPARE(f.model.skipRows()[0].key, u"skills/review"_qs);
        // The skipped bullets show the item and its category.
        ImportLineListModel *skips = f.model.skipRowModel();
        QCOMPARE(skips->rowCount(), 1);
        QCOMPARE(skips->index(0).data(ImportLineListModel::TitleRole).toString(), u"review"_qs);
        QCOMPARE(skips->index(0).data(ImportLineListModel::DetailRole).toString(), u"skills"_qs);

        ClaudeMigratePreview rules = plan(u"p"_qs, 0);
        // Global rules are there or not, so their row has no number, unlike the servers further
        // down. This one row is enough to enable Import.
        rules.summary.globalRules.toImport = 1;
        f.previewGives(rules);
        f.model.loadPreview();
        f.settle();
        QCOMPARE(f.model.importRows(), QStringList {u"ClaudeMigrate.Category.GlobalRules"_qs});
        QVERIFY(f.model.canImport());

        // Two servers with three missing keys give the row that speaks of needed keys. With the
        // same servers and an empty key list, the plain row is used.
        f.previewGives(plan(u"p"_qs, 0, 2, QStringList {u"A"_qs, u"B"_qs, u"C"_qs}));
        f.model.loadPreview();
        f.settle();
        QCOMPARE(f.model.importRows(),
                 QStringList {u"ClaudeMigrate.Category.MCPServers.NeedKeys.%lld.%lld"_qs});
        f.previewGives(plan(u"p"_qs, 0, 2, QStringList()));
        f.model.loadPreview();
        f.settle();
        QCOMPARE(f.model.importRows(), QStringList {u"ClaudeMigrate.Category.MCPServers.%lld"_qs});
    }

    void countText_data()
    {
        // A count is either a yes/no or a number, and both what was done and what was planned come
        // in either form.
        QTest::addColumn<Count>("completed");
        QTest::addColumn<Count>("planned");
        QTest::addColumn<QString>("text");
        // A yes/no result decides the text alone, whatever form the plan had.
        QTest::newRow("yes") << Count::boolean(true) << Count::integer(1)
                             << u"ClaudeMigrate.Count.Yes"_qs;
        QTest::newRow("no") << Count::boolean(false) << Count::boolean(true)
                            << u"ClaudeMigrate.Count.No"_qs;
        // Fewer than planned, 3 of 5, gives the partial text; 5 of 5 gives just the number.
        QTest::newRow("partly") << Count::integer(3) << Count::integer(5)
                                << u"ClaudeMigrate.Count.Partial %lld/%lld"_qs;
        QTest::newRow("all") << Count::integer(5) << Count::integer(5) << u"5"_qs;
        // A number cannot be set against a plain yes, so there is no text for the pair.
        QTest::newRow("number of a yes") << Count::integer(2) << Count::boolean(true) << QString();
    }
    void countText()
    {
        QFETCH(Count, completed);
        QFETCH(Count, planned);
        QFETCH(QString, text);
        QCOMPARE(ClaudeImportViewModel::countText(completed, planned), text);
    }

    // The result screen's sections and the global-rules note.
    void resultScreen()
    {
        Fixture f;
        const QAbstractItemModelTester tester(
                f.model.countRowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Made before the first import, so it covers all three imports of this test.
        QSignalSpy resets(f.model.countRowModel(), &QAbstractItemModel::modelReset);
        ClaudeMigrateApplyResult applied = outcome(u"applied"_qs);
        // The result word is "applied" although one item failed: the failure line must show even
        // when the result does not count as partial.
        applied.failure =
                ClaudeMigrateApplyResult::Failure {u"skills"_qs, u"x"_qs, u"io"_qs, u"denied"_qs};
        ClaudeMigrateApplyResult::Imported imported;
        // The pair holds what was completed and then what was planned.
        imported.globalRules = {Count::boolean(true), Count::boolean(true)};
        applied.imported = imported;
        applied.skipped = QList<MigrateConflict> {{u"skills"_qs, u"review"_qs, u"exists"_qs}};
        applied.mcpMissingEnvKeys = QList<MigrateServerKeys> {{u"gh"_qs, {u"A"_qs, u"B"_qs}}};
        f.previewGives(plan(u"p1"_qs));
        f.applyGives(applied);
        f.model.loadPreview();
        f.settle();
        f.model.apply();
        f.settle();
        QVERIFY(!f.model.partialResult());
        QVERIFY(!f.model.failureLine().isEmpty());
        // The list has a row for each of its five categories, although only the global rules were
        // filled in above.
        QCOMPARE(f.model.countRows().size(), 5);
        // The count bullets: each category's name, count and note.
        ImportLineListModel *counts = f.model.countRowModel();
        QCOMPARE(counts->rowCount(), 5);
        const QModelIndex rules = counts->index(3);
        QCOMPARE(rules.data(ImportLineListModel::TitleRole).toString(),
                 u"ClaudeMigrate.Imported.GlobalRules"_qs);
        QCOMPARE(rules.data(ImportLineListModel::DetailRole).toString(),
                 u"ClaudeMigrate.Count.Yes"_qs);
        // The row before the global rules is the commands; its note tells that they were imported
        // as skills.
        QCOMPARE(counts->index(2).data(ImportLineListModel::NoteRole).toString(),
                 u"ClaudeMigrate.Imported.CommandsAsSkills"_qs);
        QVERIFY(f.model.showsGlobalRulesNote());
        QCOMPARE(f.model.missingKeyLines(), QStringList {u"• gh — A, B"_qs});
        QCOMPARE(f.model.skippedLines(), QStringList {u"• review (skills)"_qs});

        // Global rules counted as a number never show the note by itself;
        // no counts, no rows.
        imported.globalRules = {Count::integer(1), Count::integer(1)};
        // The step queued earlier holds its own copy, so the same object can be changed and used
        // for the next import.
        applied.imported = imported;
        f.previewGives(plan(u"p2"_qs));
        f.applyGives(applied);
        f.model.loadPreview();
        f.settle();
        f.model.apply();
        f.settle();
        QVERIFY(!f.model.showsGlobalRulesNote());
        // No counts at all is different from counts of zero: the whole list goes away, and the
        // global-rules note with it.
        applied.imported.reset();
        f.previewGives(plan(u"p3"_qs));
        f.applyGives(applied);
        f.model.loadPreview();
        f.settle();
        f.model.apply();
        f.settle();
        QVERIFY(f.model.countRows().isEmpty());
        QCOMPARE(f.model.countRowModel()->rowCount(), 0);
        QVERIFY(!f.model.showsGlobalRulesNote());
        // Every screen's bullets came and went row by row.
        QCOMPARE(resets.count(), 0);
    }

    // Against the stand-in engine, then the sheet itself: a full import, a
    // stale plan on the first apply, the plain 404 of an old engine, and a
    // stopped engine.
    void againstTheStandIn()
    {
        // From here on the answers come from another process, so phases are waited for instead of
        // being read after one round of events.
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        const auto client = std::make_shared<DaemonClient>(stub.port());
        ClaudeImportViewModel model(client);
        model.sheetShown();
        QTRY_COMPARE_WITH_TIMEOUT(model.phase(), Phase::preview, 20000);
        QVERIFY(model.canImport());
        model.apply();
        QTRY_COMPARE_WITH_TIMEOUT(model.phase(), Phase::result, 20000);

        // Gives the stub two plan ids to hand out, so the first plan and the one fetched after it
        // can be told apart.
        stub.controlCall("POST", u"/control/migrate"_qs, j("{'plans':['a','b']}"));
        // Only the next apply is refused as stale. The preview gets plan a, apply is turned down,
        // and the model's own second preview gets plan b.
        stub.failNext(u"POST"_qs, u"/migrate/claude-code/apply"_qs, 409,
                      j("{'error':'plan_stale'}"));
        model.loadPreview();
        QTRY_COMPARE_WITH_TIMEOUT(model.phase(), Phase::preview, 20000);
        model.apply();
        // The phase alone would not tell that a new plan was fetched, so the notice is part of the
        // condition.
        QTRY_VERIFY_WITH_TIMEOUT(model.phase() == Phase::preview && model.planStaleNotice(), 20000);
        QCOMPARE(model.preview()->planId, u"b"_qs);

        // The body is plain text, not the JSON error used above. Such a 404 marks an engine that
        // does not know the request, so trying again is not offered.
        stub.failNext(u"POST"_qs, u"/migrate/claude-code/preview"_qs, 404, "404 page not found\n");
        model.loadPreview();
        QTRY_COMPARE_WITH_TIMEOUT(model.phase(), Phase::failed, 20000);
        QVERIFY(!model.retryable());

        // The sheet in a window: Import, then Done reports a finished import.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        // The port is in the environment before the QML is loaded, so that the sheet finds the
        // stub without being given a client.
        QQmlApplicationEngine qml;
        QQuickWindow *window = openSheetWindow(qml);
        QVERIFY(window);
        QQuickItem *import = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((import = test::visibleItem(window, u"claudeImportImport"_qs))
                                         && import->isEnabled(),
                                 20000);
        // The keyboard goes on from the loading step's Cancel, gone from
        // sight, to the preview's default button.
        QTRY_COMPARE_WITH_TIMEOUT(window->activeFocusItem(), import, 20000);
        // Return on Cancel cancels: the sheet's own Return (Import) is not
        // what a person pressing it on Cancel asks for.
        QQuickItem *cancel = test::visibleItem(window, u"claudeImportPreviewCancel"_qs);
        QVERIFY(cancel);
        // Moves the keyboard away from the default button, so the Return below is pressed on
        // Cancel.
        cancel->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(window->property("closedSheet").toBool(), 20000);
        // Cancelling asks for the sheet to close but does not report a finished import.
        QVERIFY(!window->property("finished").toBool());
        // Cleared so that the wait after Done sees a new request and not this one.
        window->setProperty("closedSheet", false);
        QObject *sheet = window->findChild<QObject *>(u"sheet"_qs);
        QVERIFY(sheet);
        // The window's handler only notes the request, so the test closes the sheet itself and
        // waits until it is hidden before opening it again.
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), 20000);
        QMetaObject::invokeMethod(sheet, "open");
        // The button is looked up again, as the pointer from the first opening must not be relied
        // on after the sheet was closed.
        QTRY_VERIFY_WITH_TIMEOUT((import = test::visibleItem(window, u"claudeImportImport"_qs))
                                         && import->isEnabled(),
                                 20000);
        (void)window->grabWindow();
        QTest::mouseClick(
                window, Qt::LeftButton, {},
                import->mapToScene(QPointF(import->width() / 2, import->height() / 2)).toPoint());
        QQuickItem *done = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((done = test::visibleItem(window, u"claudeImportDone"_qs)), 20000);
        // The keyboard goes on from Import, gone with the preview, to Done.
        QTRY_COMPARE_WITH_TIMEOUT(window->activeFocusItem(), done, 20000);
        (void)window->grabWindow();
        QTest::mouseClick(
                window, Qt::LeftButton, {},
                done->mapToScene(QPointF(done->width() / 2, done->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(window->property("closedSheet").toBool(), 20000);
        // The counterpart of the Cancel check above: the flag is true only when the sheet is left
        // by Done after an import.
        QVERIFY(window->property("finished").toBool());

        // The engine gone: the transport's failure, with Retry.
        stub.stop();
        // The client still points at the port where the stub was listening, so the call fails in
        // the transport and no HTTP answer comes back.
        ClaudeImportViewModel offline(client);
        offline.loadPreview();
        QTRY_COMPARE_WITH_TIMEOUT(offline.phase(), Phase::failed, 10000);
        QVERIFY(offline.retryable());
        QVERIFY(!offline.failureMessage().isEmpty());
    }

    // The result and the failure from the keyboard, in the sheet over the
    // stand-in engine: the keyboard is on the step's default button,
    // ringed; Tab goes round the step's buttons and Shift+Tab back, each
    // read as a named button; what the step says is in the accessibility
    // tree, a failure as an alert; Return presses the default button, and
    // Escape closes where the step has a Close (the result has none: an
    // import made is left by Done).
    void stepsFromTheKeyboard_data()
    {
        // 0 lets the preview succeed; another number is the HTTP status with which the next
        // preview fails.
        QTest::addColumn<int>("previewStatus");
        // In Tab order, beginning with the default button, which must have the keyboard when the
        // step appears.
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("afterReturn");
        QTest::addColumn<bool>("escapeCloses");
        // 0: the preview is answered, and Import pressed.
        QTest::newRow("result") << 0 << QStringList {u"claudeImportDone"_qs}
                                << u"ClaudeMigrate.Result.Title"_qs << u"finished"_qs << false;
        // Return presses Retry. The stub fails only one request, so the second preview succeeds
        // and the sheet shows it.
        QTest::newRow("failed, with Retry")
                << 500 << QStringList {u"claudeImportRetry"_qs, u"claudeImportClose"_qs}
                << u"ClaudeMigrate.Failed.Title"_qs << u"preview"_qs << true;
        QTest::newRow("failed for good")
                << 404 << QStringList {u"claudeImportClose"_qs} << u"ClaudeMigrate.Failed.Title"_qs
                << u"closed"_qs << true;
    }
    void stepsFromTheKeyboard()
    {
        QFETCH(int, previewStatus);
        QFETCH(QStringList, buttons);
        QFETCH(QString, title);
        QFETCH(QString, afterReturn);
        QFETCH(bool, escapeCloses);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));

        // Each key gets a newly opened sheet, because pressing one may close the sheet or move it
        // on to another step.
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            // Set on each round, as the failure from the round before was used up by that sheet's
            // preview.
            if (previewStatus != 0)
                stub.failNext(u"POST"_qs, u"/migrate/claude-code/preview"_qs, previewStatus,
                              previewStatus == 404 ? QByteArray("404 page not found\n")
                                                   : j("{'error':'disk full'}"));
            QQmlApplicationEngine qml;
            QQuickWindow *window = openSheetWindow(qml);
            QVERIFY(window);
            window->requestActivate();
            // Key events and focus rings depend on the window being active, so nothing is pressed
            // before it is.
            QTRY_VERIFY_WITH_TIMEOUT(window->isActive(), 20000);
            if (previewStatus == 0) {
                QQuickItem *import = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT(
                        (import = test::visibleItem(window, u"claudeImportImport"_qs))
                                && window->activeFocusItem() == import,
                        20000);
                QTest::keyClick(window, Qt::Key_Return);
            }
            QList<QQuickItem *> path;
            for (const QString &name : std::as_const(buttons)) {
                QQuickItem *button = nullptr;
                QTRY_VERIFY2_WITH_TIMEOUT((button = test::visibleItem(window, name)),
                                          qPrintable(name), 20000);
                path.append(button);
            }
            QTRY_COMPARE_WITH_TIMEOUT(window->activeFocusItem(), path.first(), 20000);
            // The callback is given the position in the path at each stop and checks that the
            // keyboard is on that very button, that it is read as a named button and that its ring
            // shows.
            vantor::test::walkTabPathBothWays(window, path.size(), [&](qsizetype i) {
                QQuickItem *focused = window->activeFocusItem();
                QCOMPARE(focused, path[i]);
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
                QVERIFY(face);
                QCOMPARE(face->role(), QAccessible::Button);
                QCOMPARE(face->text(QAccessible::Name), focused->property("text").toString());
                QVERIFY2(vantor::test::ownRingShows(focused), qPrintable(buttons[i]));
            });
            // A failed check inside the callback leaves only the callback, so the test has to stop
            // itself here.
            if (QTest::currentTestFailed())
                return;

            const test::ReadTree read(window);
            QVERIFY2(read.names.contains(title), qPrintable(read.names.join(u", "_qs)));
            QObject *sheet = window->findChild<QObject *>(u"sheet"_qs);
            QVERIFY(sheet);
            // The expected text is read from the sheet's own model, so the alert is compared with
            // what the step really shows.
            const QString failure = sheet->property("model")
                                            .value<QObject *>()
                                            ->property("failureMessage")
                                            .toString();
            QCOMPARE(read.alerts, previewStatus == 0 ? QStringList() : QStringList {failure});
            // Rules out a failure whose text is empty, which the comparison above could not tell
            // from a proper message.
            QVERIFY(previewStatus == 0 || !failure.isEmpty());

            QTest::keyClick(window, Qt::Key(key));
            if (key == Qt::Key_Escape) {
                if (escapeCloses) {
                    // Read without waiting: the request to close is made while the key press is
                    // being handled.
                    QVERIFY(window->property("closedSheet").toBool());
                    QVERIFY(!window->property("finished").toBool());
                } else {
                    // After an import, Escape must not close the sheet, and Done has to remain in
                    // view.
                    QVERIFY(!window->property("closedSheet").toBool());
                    QVERIFY(path.first()->isVisible());
                }
            } else if (afterReturn == u"preview") {
                QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(window, u"claudeImportImport"_qs),
                                         20000);
                QVERIFY(!window->property("closedSheet").toBool());
            } else {
                QVERIFY(window->property("closedSheet").toBool());
                // Done and Close both ask the sheet to close; only Done, the "finished" row,
                // reports an import.
                QCOMPARE(window->property("finished").toBool(), afterReturn == u"finished");
            }
        }
    }
};

// Each test needs an application object for its event loop, and the main made here provides it.
QTEST_MAIN(TestClaudeImport)
#include "tst_claude_import.moc"

// The Meetings page over a job store on disk: each state's row, the list's
// order, the header by the recording's phase and the capture gate, the
// cancel confirmation, retries, and Show in File Manager against a file
// manager on the test's private session bus.

#include "app/meetings/MeetingRecordingStatus.h"
#include "app/meetings/MeetingsPageModel.h"
#include "app/shell/AppSetup.h"
#include "core/Capabilities.h"
#include "design/theme/Theme.h"
#include "meeting/MeetingProcessorFakes.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/control/MeetingStatusTexts.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/Clock.h"
#include "support/InlineQml.h"
#include "support/LanguageScope.h"
#include "support/QueuedWork.h"
#include "support/VisibleItem.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using meeting::MeetingController;
using meeting::MeetingJobRecord;
using State = meeting::MeetingJobState;
using Action = MeetingJobAction;
using Tone = MeetingJobRowLook::Tone;

// QtTest keeps the cells of a data table by meta-type, so the enums used as column types are
// declared to the meta-type system. The macro has to stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Tone)

namespace {

// Job folders whose deletion fails while `failRemoval` is set, so a done job
// stays listed.
class StubbornFiles final : public meeting::MeetingJobFileOperations
{
public:
    // Off by default, so removals really happen; jobIn raises it just around markDone.
    bool failRemoval = false;
    void removeTree(const QString &path) override
    {
        // The throw comes before the base call, so a refused removal leaves the folder and its
        // files untouched.
        if (failRemoval)
            throw std::runtime_error("busy");
        MeetingJobFileOperations::removeTree(path);
    }
};

// Plays the file manager on the bus. The class info gives the exported slots the interface name;
// without it Qt would derive one from the class name and a caller of the FileManager1 interface
// would find no such method.
class MockFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry per ShowItems call, holding that call's URIs, so the size counts calls and not
    // files.
    QList<QStringList> shown;

public Q_SLOTS:
    // D-Bus finds the slot by name and argument types, so the capital letter and the pair of
    // string list and string belong to the interface and can't be changed freely.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

} // namespace

class TestMeetingsPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stands still unless a test advances it: two jobs created without an advance between them
    // have equal creation times, which the ordering test uses.
    platform::ManualClock m_clock;
    // Shared with the store through its environment, so a test can make removals fail while the
    // store is in use.
    std::shared_ptr<StubbornFiles> m_files;
    std::unique_ptr<meeting::MeetingTranscriptionJobStore> m_store;
    // Declared before the controller, which is constructed over it, so it is destroyed after it.
    // It isn't renewed between tests.
    meeting::MeetingLifecycleCoordinator m_lifecycle;
    std::unique_ptr<MeetingController> m_controller;
    // What the model asked for, in order, as a verb, a space and the job's id or the local path,
    // for instance "cancel " followed by the id.
    QStringList m_calls;
    // The capture probe reads this each time it is called, so it should be set before a model is
    // built or wired.
    bool m_captureAvailable = true;

    // Builds a model wired to the fixture's controller and store, with the capture answer taken
    // from m_captureAvailable and the actions only logged. The lambdas hold `this` and the model
    // gets raw pointers, so the model has to go before cleanup drops the controller and the store;
    // tests keep it as a local for that reason.
    std::unique_ptr<MeetingsPageModel> makeModel()
    {
        auto model = std::make_unique<MeetingsPageModel>();
        model->setController(m_controller.get());
        model->setJobStore(m_store.get());
        model->setCaptureProbe([this] { return m_captureAvailable; });
        // The order matters, as the actions are given by position: cancel, retry, reveal. The
        // reveal action ignores its callback and logs the path alone.
        model->setActions({
                [this](const QString &id) { m_calls << u"cancel "_qs + id; },
                [this](const QString &id) { m_calls << u"retry "_qs + id; },
                [this](const QUrl &url, const std::function<void()> &) {
                    m_calls << u"reveal "_qs + url.toLocalFile();
                },
        });
        return model;
    }

    // A job's folder is the store's root plus the id, which lets tests place or delete files
    // behind the store's back.
    QString folderOf(const QString &id) const { return m_store->rootDirectory() + u'/' + id; }

    // Takes a new job through sealing to queued, with both files in its folder before markQueued
    // is called. If a file can't be opened it returns an empty id and the job stays in sealing, so
    // a caller's later lookup by id fails.
    QString queuedJob()
    {
        const QString id = m_store->createJob().id;
        m_store->markSealing(id);
        for (const char *name : {"/combined.m4a", "/manifest.json"}) {
            QFile file(folderOf(id) + QLatin1String(name));
            if (!file.open(QIODevice::WriteOnly))
                return {};
            file.write("{}");
        }
        m_store->markQueued(id, QString(64, u'a'), std::nullopt);
        return id;
    }

    // A job of the store brought to `state` through the store's own moves.
    QString jobIn(State state, bool withError = false)
    {
        // These states come before a job has its files, so they start from a bare job and not from
        // queuedJob. A failed sealing passes through sealing first, as markSealingFailed follows
        // markSealing here.
        if (state == State::releasingCapture || state == State::sealing
            || state == State::sealingFailed) {
            const QString id = m_store->createJob().id;
            if (state == State::releasingCapture)
                m_store->markReleasingCapture(id);
            else
                m_store->markSealing(id);
            if (state == State::sealingFailed)
                m_store->markSealingFailed(id, u"sealing failed"_qs);
            return id;
        }
        const QString id = queuedJob();
        if (state == State::queued)
            return id;
        // Cancelling branches off from queued, before any upload. It is the only state for which
        // withError changes anything: the failure is recorded on the job while its state stays
        // cancelling.
        if (state == State::cancelling) {
            m_store->markCancelling(id);
            if (withError)
                m_store->recordCancellationFailure(id, u"cloud delete failed"_qs);
            return id;
        }
        m_store->markUploading(id, std::nullopt);
        if (state == State::uploading)
            return id;
        // The failure is recorded from uploading, so this job never gets a cloud id.
        if (state == State::retryableFailed) {
            m_store->markRetryableFailed(id, u"upload timed out"_qs, false);
            return id;
        }
        // From here each state builds on the one before: transcribing, then generating notes, then
        // either waiting for approval or done.
        m_store->markTranscribing(id, u"cloud-1"_qs);
        if (state == State::transcribing)
            return id;
        m_store->markGeneratingNotes(id);
        if (state == State::generatingNotes)
            return id;
        if (state == State::waitingForApproval) {
            m_store->markWaitingForApproval(id);
            return id;
        }
        // markDone would otherwise take the job's folder and its listing away. The flag is lowered
        // straight after, so a later removeJob in the same test really deletes.
        m_files->failRemoval = true;
        m_store->markDone(id);
        m_files->failRemoval = false;
        return id;
    }

    // Returns a copy, so the row stays usable after the model changes. An id that isn't listed
    // gives a default row, whose empty texts then fail the caller's comparison with a real one.
    static MeetingJobListRow rowOf(const MeetingsPageModel &model, const QString &id)
    {
        for (const MeetingJobListRow &row : model.jobs()) {
            if (row.id == id)
                return row;
        }
        return {};
    }

private Q_SLOTS:
    // Several tests compare literal English sentences, so the English translations are installed
    // before any of them runs, whatever the machine's language.
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_dir.isValid());
    }

    // QtTest calls this before each test function and again for each row of a data table, so every
    // row starts with an empty store.
    void init()
    {
        // The counter survives from call to call and gives each store a folder of its own:
        // meetings-1, then meetings-2. Jobs left on disk by one test therefore don't show up in
        // the next.
        static int run = 0;
        m_files = std::make_shared<StubbornFiles>();
        meeting::MeetingTranscriptionJobStore::Environment environment;
        environment.rootDirectory = m_dir.filePath(u"meetings-%1"_qs.arg(++run));
        environment.clock = &m_clock;
        // A fixed answer of 2 to the power of 40 keeps the results independent of the disk the
        // tests run on. The cast comes before the shift because shifting a plain int by 40 would
        // be undefined.
        environment.availableCapacity = [](const QString &) {
            return std::optional<qint64>(qint64(1) << 40);
        };
        environment.files = m_files;
        m_store = std::make_unique<meeting::MeetingTranscriptionJobStore>(environment);
        m_controller = std::make_unique<MeetingController>(m_lifecycle);
        m_calls.clear();
        m_captureAvailable = true;
    }

    // Drops the controller first, then the store, the reverse of how init made them. Models are
    // locals of the tests and are gone by now.
    void cleanup()
    {
        m_controller.reset();
        m_store.reset();
    }

    // One row per look. The two booleans after the tone are progress and reveal, in that order,
    // and the list at the end holds the buttons from first to last.
    void rowLook_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("withError");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<Tone>("tone");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<QList<Action>>("actions");
        const QString working = u"waveform.badge.magnifyingglass"_qs;
        const QString failed = u"exclamationmark.triangle"_qs;
        const QList<Action> none;
        const QList<Action> cancel {Action::cancel};
        QTest::newRow("releasing") << State::releasingCapture << false << working << Tone::accent
                                   << true << true << none;
        QTest::newRow("sealing") << State::sealing << false << working << Tone::accent << true
                                 << true << none;
        // Five states share one look: the working icon, progress, reveal and a single cancel
        // button. The row's name is the state's wire string, so a failure names the state.
        for (State state : {State::queued, State::uploading, State::transcribing,
                            State::generatingNotes, State::waitingForApproval})
            QTest::newRow(qPrintable(meeting::wireString(state)))
                    << state << false << working << Tone::accent << true << true << cancel;
        QTest::newRow("sealing failed")
                << State::sealingFailed << false << failed << Tone::destructive << false << true
                << QList<Action> {Action::remove};
        QTest::newRow("cancelling") << State::cancelling << false << u"xmark.circle"_qs
                                    << Tone::secondary << true << true << none;
        // The same state and look as the row above; only the recorded clean-up failure adds a
        // button.
        QTest::newRow("cancelling, clean-up failed")
                << State::cancelling << true << u"xmark.circle"_qs << Tone::secondary << true
                << true << QList<Action> {Action::retryCleanup};
        // The one row without a reveal button, although the job's folder is still on disk here
        // because its removal was made to fail.
        QTest::newRow("done") << State::done << false << u"checkmark.circle"_qs << Tone::success
                              << false << false << none;
        QTest::newRow("retryable failed")
                << State::retryableFailed << false << failed << Tone::destructive << false << true
                << QList<Action> {Action::retry, Action::remove};
    }

    // A start makes its job before it asks whether meetings may be
    // recorded: while the question waits the page lists nothing (it would
    // read "Recording meeting" behind the question), and a refusal leaves
    // nothing behind either.
    void jobOfAStartStillAskingIsNotListed()
    {
        // Holds the start at its question until the test opens it, which makes the moment in
        // between observable.
        meeting::test::Gate answered;
        MeetingController::Hooks hooks;
        hooks.jobStore = m_store.get();
        hooks.makeRecordingPipeline = [](const meeting::MeetingRecordingPaths &,
                                         meeting::WritersAcknowledged) {
            return meeting::MeetingRecordingPipeline {};
        };
        // The coroutine waits at the gate and then answers with a refusal, so the start under test
        // never gets to record.
        hooks.preflight = [&answered]() -> QCoro::Task<MeetingController::StartGate> {
            co_await answered;
            co_return MeetingController::StartGate::blocked(
                    MeetingController::recordingDeclinedReason);
        };
        // A controller of the test's own, as the hooks are given on construction. It replaces the
        // fixture's controller in the model below.
        MeetingController controller(m_lifecycle, hooks);
        auto model = makeModel();
        model->setController(&controller);
        bool ended = false;
        // The controller and the flag are parameters and not captures: the lambda is a temporary
        // that ends with this statement, while its coroutine goes on waiting and would be left
        // with dangling captures. The empty catch lets the flag be set even if the refusal arrives
        // as an exception.
        [](MeetingController &c, bool &done) -> QCoro::Task<> {
            try {
                co_await c.start({});
            } catch (...) {
            }
            done = true;
        }(controller, ended);
        // The start has run up to the gate without the event loop. The checks after it show the
        // job is in the store and named as the starting one, yet the page counts none.
        QCOMPARE(answered.waiting(), 1);
        QCOMPARE(m_store->records().size(), 1);
        QCOMPARE(controller.startingJobID(), m_store->records().begin().key());
        QCOMPARE(model->jobCount(), 0);
        answered.open();
        // Waits for the coroutine to finish before looking at what is left; the limit is 20
        // seconds, and a quick end isn't held up.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
        QVERIFY(controller.startingJobID().isEmpty());
        QVERIFY(m_store->records().isEmpty());
        QCOMPARE(model->jobCount(), 0);
    }

    // The job of a recording under way is recorded, not yet saved.
    void recordingJobSaysSo()
    {
        // A job just created, with no further move, counts as capturing. The same record switches
        // to the plain state text once it is marked as sealing.
        const QString id = m_store->createJob().id;
        QVERIFY(m_store->records().value(id).isCapturing());
        auto model = makeModel();
        QCOMPARE(rowOf(*model, id).stateText, qtTrId("meeting.island.line.recording"));
        m_store->markSealing(id);
        model = makeModel();
        QCOMPARE(rowOf(*model, id).stateText,
                 meeting::meetingJobStateText(meeting::MeetingJobState::sealing));
    }

    // Each state as the store leaves it, and the row the page builds of it.
    void rowLook()
    {
        // Checks the look twice: straight from the record through meetingJobRowLook, then as the
        // row the model lists.
        QFETCH(State, state);
        QFETCH(bool, withError);
        QFETCH(QString, icon);
        QFETCH(Tone, tone);
        QFETCH(bool, progress);
        QFETCH(bool, reveal);
        QFETCH(QList<Action>, actions);
        const QString id = jobIn(state, withError);
        // Makes sure jobIn really got the job there. Without this check a wrong setup could read
        // as a wrong look.
        QCOMPARE(m_store->records().value(id).state, state);
        const MeetingJobRowLook look = meetingJobRowLook(m_store->records().value(id));
        // The braces stand in parentheses because the macro would otherwise split its arguments at
        // the commas inside them.
        QCOMPARE(look, (MeetingJobRowLook {icon, tone, progress, reveal, actions}));
        auto model = makeModel();
        const MeetingJobListRow row = rowOf(*model, id);
        QCOMPARE(row.icon, icon);
        QCOMPARE(row.stateText, meeting::meetingJobStateText(state));
        // The row offers its buttons as options with a text value, so the expected actions are
        // turned into names and compared in order, not just by count.
        QStringList buttons;
        for (const design::PickerOption &button : row.actions)
            buttons << button.value;
        QStringList names;
        for (Action action : actions)
            names << meetingJobActionName(action);
        QCOMPARE(buttons, names);
        // A failed stage says why; a clean-up failure only once it happened.
        const bool errorShown = !row.errorText.isEmpty();
        // In the table, withError is true only for the clean-up row, so an ordinary cancelling job
        // has to show no error text.
        QCOMPARE(errorShown,
                 state == State::sealingFailed || state == State::retryableFailed || withError);
    }

    // Oldest first; equal creation times by id; a coverage summary adds its
    // note in any state.
    void listOrderAndCoverage()
    {
        // With the clock starting at t, the jobs are created at t, twice at t + 60000, and at t +
        // 61000 milliseconds. Those two in the middle can be told apart by id alone.
        const QString first = m_store->createJob().id;
        m_clock.advance(60000);
        QStringList sameTime {m_store->createJob().id, m_store->createJob().id};
        // Which of the two ids is the smaller isn't known beforehand, so the expected order is
        // sorted here.
        std::sort(sameTime.begin(), sameTime.end());
        m_clock.advance(1000);
        const QString last = m_store->createJob().id;
        m_store->markSealing(last);
        // The files are written by hand because queuedJob passes no coverage summary, and this job
        // needs one in its markQueued call.
        for (const char *name : {"/combined.m4a", "/manifest.json"}) {
            QFile file(folderOf(last) + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{}");
        }
        meeting::MeetingCaptureQualitySummary summary;
        // A single route change is enough to bring up the coverage note; the first job has no
        // summary and is checked to have none.
        summary.routeTransitionCount = 1;
        m_store->markQueued(last, QString(64, u'b'), summary);
        auto model = makeModel();
        QStringList ids;
        for (const MeetingJobListRow &row : model->jobs())
            ids << row.id;
        QCOMPARE(ids, (QStringList {first, sameTime[0], sameTime[1], last}));
        QCOMPARE(rowOf(*model, last).coverageNote,
                 qtTrId("Settings.Meetings.Jobs.AudioCoverageReview"));
        QVERIFY(rowOf(*model, first).coverageNote.isEmpty());
        // The list follows the store.
        m_store->removeJob(first);
        // Four jobs less one, read from the same model without building a new one.
        QCOMPARE(model->jobCount(), 3);
    }

    // The jobs are a model whose rows change where they are: a job's new
    // state changes its row only, a new job is inserted, a removed one
    // removed; never a reset, so the page keeps its rows.
    void jobRowsChangeInPlace()
    {
        // Both jobs begin in sealing, and the advance between them fixes their rows: first at 0,
        // second at 1.
        const QString first = jobIn(State::sealing);
        m_clock.advance(1000);
        const QString second = jobIn(State::sealing);
        auto model = makeModel();
        MeetingJobListModel *rows = model->jobsModel();
        // Checks the model's signals and indexes at every change and reports a broken rule as a
        // failure of this test, so it has to exist before the changes begin.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto at = [rows](int row, MeetingJobListModel::Role role) {
            return rows->index(row).data(role);
        };
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(at(0, MeetingJobListModel::JobIDRole).toString(), first);
        QCOMPARE(at(1, MeetingJobListModel::StateTextRole).toString(),
                 meeting::meetingJobStateText(m_store->records().value(second).state));

        // Each row's buttons are a model of their own, which the row keeps
        // while its buttons change.
        auto *buttons = at(1, MeetingJobListModel::ActionsRole).value<design::OptionListModel *>();
        QVERIFY(buttons);
        // The row's role and actionsOf have to lead to the same object, and each job has one of
        // its own. Sealing offers no buttons, so the list starts empty.
        QCOMPARE(buttons, rows->actionsOf(second));
        QVERIFY(buttons != rows->actionsOf(first));
        const QAbstractItemModelTester buttonTester(
                buttons, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(buttons->rowCount(), 0);

        // The spies are attached after the rows are in place, so their counts cover only the
        // changes made below.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        m_store->markSealingFailed(second, u"sealing failed"_qs);
        // One move of the store has to give exactly one change signal, for row 1, with nothing
        // inserted or removed.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(at(1, MeetingJobListModel::StateTextRole).toString(),
                 meeting::meetingJobStateText(State::sealingFailed));
        QVERIFY(!at(1, MeetingJobListModel::ErrorTextRole).toString().isEmpty());
        QCOMPARE(inserted.size() + removed.size(), 0);
        // The same pointer as before the change: the button list went from no buttons to one
        // inside the existing model, so a view bound to it isn't rebuilt.
        QCOMPARE(at(1, MeetingJobListModel::ActionsRole).value<design::OptionListModel *>(),
                 buttons);
        QCOMPARE(buttons->rowCount(), 1);
        QCOMPARE(buttons->index(0).data(design::OptionListModel::ValueRole).toString(),
                 u"remove"_qs);
        QCOMPARE(buttons->index(0).data(design::OptionListModel::TitleRole).toString(),
                 qtTrId("Settings.Meetings.Jobs.Remove"));

        // Without this advance the new job would share the second one's creation time and its
        // place would depend on the ids. With it the job comes last, at row 2.
        m_clock.advance(1000);
        const QString third = m_store->createJob().id;
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(at(2, MeetingJobListModel::JobIDRole).toString(), third);
        m_store->removeJob(first);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model->jobCount(), 2);
        QCOMPARE(resets.size(), 0);
        // The button model goes with its row: actionsOf gives null for the removed job and a model
        // for the new one.
        QVERIFY(!rows->actionsOf(first));
        QVERIFY(rows->actionsOf(third));
    }

    // The form depends on the phase alone: idle and done give "ready", the three working phases
    // "status", and an error "failure". Capture only changes the words of the ready form.
    void header_data()
    {
        QTest::addColumn<MeetingController::Phase>("phase");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("subtitle");
        using Phase = MeetingController::Phase;
        const QString ready = u"Record a meeting and Vantor will create notes in Tasks."_qs;
        // The reason and what to do, not only that it cannot start.
        const QString unmet = qtTrId("meeting.start.blocked.capture_unmet") + u' '
                + *CapabilityGate::status(Capability::meetingCapture, false, QString())
                           .unavailableReason
                + u' ' + qtTrId("Once it runs, open this page again.");
        QTest::newRow("idle") << Phase::idle << true << u"ready"_qs << ready;
        QTest::newRow("done") << Phase::done << true << u"ready"_qs << ready;
        QTest::newRow("idle, no capture") << Phase::idle << false << u"ready"_qs << unmet;
        // Outside the error phase the ready subtitle stays the same while capture is available,
        // even when the status form is shown.
        QTest::newRow("recording") << Phase::recording << true << u"status"_qs << ready;
        QTest::newRow("sealing") << Phase::sealing << true << u"status"_qs << ready;
        QTest::newRow("finalizing") << Phase::finalizing << true << u"status"_qs << ready;
        QTest::newRow("error") << Phase::error << true << u"failure"_qs << u"Disk full"_qs;
        // The message of the failure wins over the missing capture, so the subtitle is the same as
        // in the row above.
        QTest::newRow("error, no capture")
                << Phase::error << false << u"failure"_qs << u"Disk full"_qs;
    }

    // The phase is set after the model is built, so this also shows that the model follows the
    // controller.
    void header()
    {
        QFETCH(MeetingController::Phase, phase);
        QFETCH(bool, available);
        QFETCH(QString, form);
        QFETCH(QString, subtitle);
        m_captureAvailable = available;
        auto model = makeModel();
        // The message goes along with each phase, and the table expects to see it only with the
        // error phase.
        m_controller->setPhase(phase, u"Disk full"_qs);
        QCOMPARE(model->headerForm(), form);
        QCOMPARE(model->readySubtitle(), subtitle);
        // Failure is decided first, then capture. An error without capture therefore reads
        // "Meeting recording failed" and not "unavailable".
        QCOMPARE(model->readyTitle(),
                 form == u"failure"  ? u"Meeting recording failed"_qs
                         : available ? u"Ready to record"_qs
                                     : u"Meeting recording unavailable"_qs);
        QCOMPARE(model->captureAvailable(), available);
        // Start only while capture is available, in the failure form too.
        model->start();
        // The expectation is capture alone, whatever the phase: the recording row expects the call
        // to reach the controller as well.
        QCOMPARE(m_controller->recordedCalls().contains(u"startManualMeetingRecording"_qs),
                 available);
    }

    // Without capture the subtitle's sentences (what is missing, why, what
    // to do) are joined the way each language writes them: a space after
    // the stop in English, none after a full-width stop.
    void unavailableSubtitlePerLanguage_data()
    {
        // The whole sentences are written out rather than put together from translations, since
        // the spaces between them are what is being tested.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("english")
                << u"en"_qs
                << u"Meeting recording is not available right now. Needs a PulseAudio or PipeWire "
                   "sound server. Once it runs, open this page again."_qs;
        QTest::newRow("japanese")
                << u"ja"_qs
                << u"現在、会議を録音できません。PulseAudio または PipeWire "
                   "のサウンドサーバーが必要です。起動したら、このページをもう一度開いてください。"_qs;
        QTest::newRow("simplified chinese") << u"zh-Hans"_qs
                                            << u"当前无法录制会议。需要 PulseAudio 或 PipeWire "
                                               "声音服务器。它运行后，请重新打开此页面。"_qs;
    }
    void unavailableSubtitlePerLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, subtitle);
        // Opened before the model is made and kept until the end of the test, so the subtitle is
        // both built and read in that language.
        const test::LanguageScope scope(language);
        m_captureAvailable = false;
        auto model = makeModel();
        QCOMPARE(model->readySubtitle(), subtitle);
    }

    // Cancel and remove ask first and share one dialog; retry and the
    // clean-up retry act at once; nothing acts on a button the state lacks.
    void confirmationAndRetries()
    {
        // One job for each set of buttons, since trigger is judged by what the job's state offers.
        const QString queued = jobIn(State::queued);
        const QString sealingFailed = jobIn(State::sealingFailed);
        const QString failed = jobIn(State::retryableFailed);
        const QString cleanup = jobIn(State::cancelling, true);
        auto model = makeModel();

        // A cancel only names the candidate; dismissing clears it, and no call for this job
        // appears in the log below.
        model->trigger(queued, u"cancel"_qs);
        QCOMPARE(model->cancellationCandidate(), queued);
        model->dismissCancellation();
        QCOMPARE(model->cancellationCandidate(), QString());

        model->trigger(sealingFailed, u"remove"_qs);
        QCOMPARE(model->cancellationCandidate(), sealingFailed);
        // Confirming a removal goes through the same cancel action as a cancellation, so the log
        // gets "cancel" with this job's id.
        model->confirmCancellation();
        QCOMPARE(model->cancellationCandidate(), QString());

        model->trigger(failed, u"retry"_qs);
        // The clean-up retry also arrives as a cancel call, not as a retry.
        model->trigger(cleanup, u"retryCleanup"_qs);
        QCOMPARE(model->cancellationCandidate(), QString());
        // Neither of these two may do anything: a queued job has no retry button and the other id
        // isn't in the store. With no candidate set, the confirmation that follows has nothing to
        // act on.
        model->trigger(queued, u"retry"_qs);
        model->trigger(u"not-a-job"_qs, u"cancel"_qs);
        model->confirmCancellation();
        // The exact list proves both halves: three calls in this order, and none from the
        // dismissed or refused requests.
        QCOMPARE(m_calls,
                 (QStringList {u"cancel "_qs + sealingFailed, u"retry "_qs + failed,
                               u"cancel "_qs + cleanup}));

        // The dialog of a job that goes away closes with it.
        model->trigger(failed, u"remove"_qs);
        // The candidate has to be dropped when its job leaves the store; otherwise a confirmation
        // could act on an id that no longer exists.
        m_store->removeJob(failed);
        QCOMPARE(model->cancellationCandidate(), QString());
    }

    // The audio, else the folder, through the desktop's file manager; a job
    // with neither says that its recording is gone, a done one shows nothing.
    void showInFileManager()
    {
        // A named connection of its own puts the mock on the bus as a separate client, apart from
        // the default session connection.
        QDBusConnection service =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"mock-files"_qs);
        MockFileManager mock;
        // The object is registered before the service name, so a call that arrives as soon as the
        // name is owned already finds it.
        QVERIFY(service.registerObject(u"/org/freedesktop/FileManager1"_qs, &mock,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(u"org.freedesktop.FileManager1"_qs));
        const QString id = jobIn(State::queued);
        const QString done = jobIn(State::done);
        // No actions are set here, unlike in makeModel, so the request goes out to the bus and
        // isn't diverted into the log.
        MeetingsPageModel model;
        model.setJobStore(m_store.get());
        QSignalSpy failures(&model, &MeetingsPageModel::revealFailed);

        model.showInFileManager(id);
        // The call comes in through the event loop, so the test waits for it. The file went into
        // the folder when queuedJob made the job.
        QTRY_COMPARE_WITH_TIMEOUT(mock.shown.size(), 1, 20000);
        QCOMPARE(QUrl(mock.shown[0].value(0)).toLocalFile(), folderOf(id) + u"/combined.m4a"_qs);
        // With the audio gone and the folder still there, the next request has to fall back to the
        // folder itself.
        QVERIFY(QFile::remove(folderOf(id) + u"/combined.m4a"_qs));
        model.showInFileManager(id);
        QTRY_COMPARE_WITH_TIMEOUT(mock.shown.size(), 2, 20000);
        QCOMPARE(QUrl(mock.shown[1].value(0)).toLocalFile(), folderOf(id));
        // Now neither is left. No failure may have been reported up to this point, as both earlier
        // requests had something to show.
        QVERIFY(QDir(folderOf(id)).removeRecursively());
        QCOMPARE(failures.size(), 0);
        model.showInFileManager(id);
        model.showInFileManager(done);
        // Runs what is still queued before counting, so a late call or a second failure would be
        // seen. The one failure belongs to the job without files; the done job adds neither a call
        // nor a failure.
        test::runQueuedWork();
        QCOMPARE(mock.shown.size(), 2);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().first().toString(),
                 u"This recording is no longer on this computer."_qs);
        // The name is given up and the named connection dropped, because Qt keeps such a
        // connection by its name beyond this function's local object.
        service.unregisterService(u"org.freedesktop.FileManager1"_qs);
        QDBusConnection::disconnectFromBus(u"mock-files"_qs);
    }

    // The page in a window: cards, the done row, the Start button and the
    // confirmation dialog's two ways out.
    // The recording status panel: the header by phase, the route and
    // warning rows by what the controller reports, Stop through the
    // controller.
    void recordingStatusRows()
    {
        using meeting::MeetingAudioRouteActivity;
        using meeting::MeetingAudioRouteTransition;
        using meeting::MeetingMicrophoneWarning;
        using Status = MeetingRecordingStatusModel;
        // One transition serves all three activities below, so the differing results come from the
        // kind of activity alone.
        const MeetingAudioRouteTransition change {
                {u"b"_qs, u"Desk Mic"_qs}, {}, {meeting::TrackSource::mic}};
        // No activity gives an empty kind rather than a name for "none"; the warnings below follow
        // the same rule.
        QCOMPARE(Status::routeKindOf(std::nullopt), QString());
        QCOMPARE(Status::routeKindOf(MeetingAudioRouteActivity::switching(change)),
                 u"switching"_qs);
        QCOMPARE(Status::routeKindOf(MeetingAudioRouteActivity::continued(change)),
                 u"continued"_qs);
        const auto degraded =
                MeetingAudioRouteActivity::degraded(change, {meeting::TrackSource::mic});
        QCOMPARE(Status::routeKindOf(degraded), u"degraded"_qs);
        QCOMPARE(Status::routeTextOf(degraded), meeting::meetingRouteActivityText(degraded));
        QCOMPARE(Status::warningKindOf(std::nullopt), QString());
        const MeetingMicrophoneWarning low {u"Desk Mic"_qs,
                                            MeetingMicrophoneWarning::Kind::lowSignal};
        // A warning without a device name: the text has to be built from the missing name too, not
        // only from a given one.
        const MeetingMicrophoneWarning none {std::nullopt,
                                             MeetingMicrophoneWarning::Kind::noSignal};
        QCOMPARE(Status::warningKindOf(low), u"lowSignal"_qs);
        QCOMPARE(Status::warningTextOf(low), meeting::meetingLowSignalWarningText(u"Desk Mic"_qs));
        QCOMPARE(Status::warningKindOf(none), u"noSignal"_qs);
        QCOMPARE(Status::warningTextOf(none), meeting::meetingNoSignalWarningText(std::nullopt));

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(700, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The view is declared after the engine and the window and so is destroyed before them.
        // The controller is passed in as the item's property when it is created.
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nMeetingRecordingStatusView { width: 700 }"_qs,
                window.contentItem(), nullptr,
                {{u"controller"_qs, QVariant::fromValue(m_controller.get())}}));
        QVERIFY(view);
        // An item that is missing or hidden gives an empty string, so the comparison fails with a
        // readable message instead of following a null pointer.
        auto text = [&](const QString &name) {
            QQuickItem *item = test::visibleItem(view.get(), name);
            return item ? item->property("text").toString() : QString();
        };
        m_controller->setPhase(MeetingController::Phase::recording);
        QCOMPARE(text(u"meetingStatusTitle"_qs), qtTrId("meeting.island.line.recording"));
        // The pointer is kept and used again after the phase changes, which shows that the same
        // button becomes disabled.
        QQuickItem *stop = test::visibleItem(view.get(), u"meetingStatusStop"_qs);
        QVERIFY(stop && stop->isEnabled());
        // No route report, no warning: the header and the privacy note only.
        QVERIFY(!test::visibleItem(view.get(), u"meetingRouteRow"_qs));
        QVERIFY(!test::visibleItem(view.get(), u"meetingWarningRow"_qs));
        QVERIFY(test::visibleItem(view.get(), u"meetingPrivacyNote"_qs));
        // Sealing and finalizing share one title, so the change between these two phases can't be
        // seen in the header text.
        m_controller->setPhase(MeetingController::Phase::sealing);
        QCOMPARE(text(u"meetingStatusTitle"_qs), qtTrId("meeting.island.line.finalizing"));
        QVERIFY(!stop->isEnabled());
        m_controller->setPhase(MeetingController::Phase::finalizing);
        QCOMPARE(text(u"meetingStatusTitle"_qs), qtTrId("meeting.island.line.finalizing"));
    }

    // Goes through the page with real mouse clicks: first without jobs, to start a recording, then
    // with two jobs and no capture, to dismiss and confirm a cancellation.
    void pageInWindow()
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto make = [&] {
            return std::unique_ptr<QQuickItem>(test::createInlineItem(
                    engine,
                    u"import QtQuick\nimport Vantor.App\nMeetingsView { anchors.fill: parent; title: \"Meetings\" }"_qs,
                    window.contentItem()));
        };
        // The page brings its own model, reached through its property, so it is wired here the way
        // makeModel does it, but with an empty reveal action. The page shows nothing of the
        // fixture until this has run.
        const auto wire = [&](QQuickItem *page) {
            auto *model = page->property("model").value<MeetingsPageModel *>();
            model->setController(m_controller.get());
            model->setJobStore(m_store.get());
            model->setCaptureProbe([this] { return m_captureAvailable; });
            model->setActions({[this](const QString &id) { m_calls << u"cancel "_qs + id; },
                               [this](const QString &id) { m_calls << u"retry "_qs + id; },
                               {}});
        };
        // A failed check inside the lambda returns from the lambda only. The test function goes on
        // to its next statement, so the first failure reported is the one to read.
        const auto click = [&](const QString &name) {
            QQuickItem *item = test::visibleItem(&window, name);
            QVERIFY2(item && item->isEnabled(), qPrintable(name));
            QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(item));
        };

        {
            // The inner block destroys this page before the second one is made. Both fill the same
            // window, and lookups by name over the window would otherwise find items of either.
            std::unique_ptr<QQuickItem> page = make();
            QVERIFY(page);
            wire(page.get());
            QVERIFY(test::visibleItem(&window, u"meetingsHeaderCard"_qs));
            QVERIFY(test::visibleItem(&window, u"meetingsHintCard"_qs));
            QVERIFY(!test::visibleItem(&window, u"meetingsJobCard"_qs));
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"meetingsStartButton"_qs), 20000);
            click(u"meetingsStartButton"_qs);
            // value(0) gives an empty string if nothing was recorded, so a click that missed fails
            // the comparison and doesn't index past the end.
            QCOMPARE(m_controller->recordedCalls().value(0), u"startManualMeetingRecording"_qs);
        }

        // The done job is created a minute before the queued one, so it has to be row 0 and the
        // queued one row 1.
        const QString done = jobIn(State::done);
        m_clock.advance(60000);
        const QString queued = jobIn(State::queued);
        // Changed before the second page is wired, so its Start button is there but disabled.
        m_captureAvailable = false;
        std::unique_ptr<QQuickItem> page = make();
        QVERIFY(page);
        wire(page.get());
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"meetingsJobCard"_qs), 20000);
        QVERIFY(!test::visibleItem(&window, u"meetingsStartButton"_qs)->isEnabled());
        const QList<QQuickItem *> rows = test::itemsNamed(page.get(), u"meetingJobRow"_qs);
        QCOMPARE(rows.size(), 2);
        // The done job is the older one: no progress, no reveal, no buttons.
        QVERIFY(!test::visibleInTree(rows[0], u"meetingJobProgress"_qs));
        QVERIFY(!test::visibleInTree(rows[0], u"meetingJobRevealButton"_qs));
        QVERIFY(test::visibleInTree(rows[1], u"meetingJobProgress"_qs));
        QVERIFY(test::visibleInTree(rows[1], u"meetingJobRevealButton"_qs));
        QCOMPARE(test::visibleInTree(rows[0], u"meetingJobState"_qs)->property("text").toString(),
                 meeting::meetingJobStateText(State::done));

        // Only the queued row has a cancel button, so the lookup by name can't hit the other row.
        click(u"meetingJobAction_cancel"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"meetingCancelConfirmButton"_qs),
                                 20000);
        click(u"meetingCancelDismissButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"meetingCancelConfirmButton"_qs),
                                 20000);
        // Opening and dismissing the dialog must leave no trace in the log. The second round below
        // confirms, and the exact list then shows a single call.
        QVERIFY(m_calls.isEmpty());
        click(u"meetingJobAction_cancel"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"meetingCancelConfirmButton"_qs),
                                 20000);
        click(u"meetingCancelConfirmButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"meetingCancelConfirmButton"_qs),
                                 20000);
        QCOMPARE(m_calls, QStringList {u"cancel "_qs + queued});
        Q_UNUSED(done);
    }

    // With VANTOR_TEST_SHOTS set: the page with jobs in several states,
    // light and dark, and the failure header, as PNGs there.
    void shots()
    {
        // Nothing is compared with stored images; the pictures are for looking at, so the test is
        // skipped unless a target folder is named.
        const QString dir = qEnvironmentVariable("VANTOR_TEST_SHOTS");
        if (dir.isEmpty())
            QSKIP("VANTOR_TEST_SHOTS not set");
        for (State state : {State::done, State::sealingFailed, State::retryableFailed,
                            State::transcribing, State::cancelling, State::queued}) {
            // Only the cancelling job gets an error, which brings out its clean-up button. The
            // seven minutes between jobs make the list follow the order of this loop.
            jobIn(state, state == State::cancelling);
            m_clock.advance(7 * 60000);
        }
        const QString covered = m_store->createJob().id;
        m_store->markSealing(covered);
        for (const char *name : {"/combined.m4a", "/manifest.json"}) {
            QFile file(folderOf(covered) + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{}");
        }
        // This job carries a summary with one route change, so a row with the coverage note is in
        // the pictures. It is created after the loop and is therefore the last one listed.
        m_store->markQueued(covered, QString(64, u'c'),
                            meeting::MeetingCaptureQualitySummary {1, {}});
        m_store->markUploading(covered, std::nullopt);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(1000, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<QQuickItem> page(test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nMeetingsView { anchors.fill: parent; title: \"Meetings\" }"_qs,
                window.contentItem()));
        QVERIFY(page);
        auto *model = page->property("model").value<MeetingsPageModel *>();
        model->setController(m_controller.get());
        model->setJobStore(m_store.get());
        model->setCaptureProbe([] { return true; });
        // 0 is saved as the light picture and 1 as the dark one. The theme is shared by the whole
        // process, so the open page changes with it.
        for (int dark : {0, 1}) {
            design::Theme::shared().setAppearanceOverride(dark);
            // Gives the page time to take on the new look before the window is grabbed.
            QTest::qWait(300);
            // Saving fails if the folder doesn't exist, as it isn't created here, and the check
            // then ends the test.
            QVERIFY(window.grabWindow().save(
                    dir + (dark ? u"/meetings-dark.png"_qs : u"/meetings-light.png"_qs)));
        }
        // The loop above ended with the dark look, which is why this picture is saved under a dark
        // name without setting it again.
        m_controller->setPhase(MeetingController::Phase::error,
                               u"The microphone stopped delivering audio."_qs);
        QTest::qWait(300);
        QVERIFY(window.grabWindow().save(dir + u"/meetings-failed-dark.png"_qs));
        m_controller->setPhase(MeetingController::Phase::recording);
        for (int dark : {0, 1}) {
            design::Theme::shared().setAppearanceOverride(dark);
            QTest::qWait(300);
            QVERIFY(window.grabWindow().save(dir
                                             + (dark ? u"/meetings-recording-dark.png"_qs
                                                     : u"/meetings-recording-light.png"_qs)));
        }
        // The override outlives this test's window, so it is set back to 0 at the end of the
        // pictures.
        design::Theme::shared().setAppearanceOverride(0);
    }
};

// Supplies main with the application object that windows and the event loop need. The moc file is
// included after it because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestMeetingsPage)
#include "tst_meetings_page.moc"

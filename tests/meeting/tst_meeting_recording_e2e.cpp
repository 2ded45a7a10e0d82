// A meeting recording end to end: a private sound server with test inputs,
// orlo-stub as the engine and (through ORLO_BIN) as the voice process,
// morvane-stub as the cloud, the real job store in a private folder, the
// real island store, the production capture pipeline and the job processor.
// A start makes voice meeting-safe, creates the job, records the test input
// into a growing mic.caf and shows the meeting row; digital silence and a
// new default input change the row's detail; the stop seals and queues the
// job and restores voice, and the same row follows the job to its notes,
// re-keyed to the notes session. The island's real window, on a private X
// server, is pictured while recording (set VANTOR_MEETING_SHOTS to a folder
// to keep the pictures). Then the refusals.

#include "MeetingStandIns.h"
#include "cloud/credentials/CloudCredentials.h"
#include "engine/client/DaemonClient.h"
#include "island/panel/IslandController.h"
#include "island/panel/IslandPanelWindow.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/control/MeetingRecordingPipeline.h"
#include "meeting/jobs/MeetingHandoff.h"
#include "meeting/jobs/MeetingTranscriptionCloud.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AppNotifications.h"
#include "platform/AudioDevices.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/MicrophoneAccess.h"
#include "support/QueuedWork.h"
#include "support/SoundServer.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"
#include "voice/call/ZopController.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>
#include <numbers>

// The design and island QML modules are static plugins. Naming their classes here makes the linker
// keep them and registers them at startup, so the QML engine can resolve the imports when the
// island panel is created.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using namespace vantor::meeting;
using vantor::test::wait;

namespace {

// The application's English texts, read from i18n/vantor_en.ts.
class EnglishTexts final : public QTranslator
{
public:
    // Pairs each translation element with the id of the message element before it, so it relies on
    // the order inside the file. A message without an id leaves the id empty and its text is
    // skipped. False, for a file that does not open or yields no text, stops initTestCase at its
    // first check. Child elements are included because plural messages keep their text in nested
    // elements, which readElementText would otherwise report as an error.
    bool read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader xml(&file);
        QString id;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"message")
                id = xml.attributes().value(u"id"_qs).toString();
            else if (xml.name() == u"translation" && !id.isEmpty())
                m_texts.insert(id, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
        return !m_texts.isEmpty();
    }
    // A QTranslator that has loaded no file of its own counts as empty, and installing an empty
    // translator sends no language change event. Answering from the hash makes this one count as
    // filled.
    bool isEmpty() const override { return m_texts.isEmpty(); }
    // qtTrId passes its id as the source text, so the lookup needs neither context nor plural
    // count. An unknown id gives a null string, on which Qt falls back to the id itself; a missing
    // text then shows up in a comparison as a bare id.
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return m_texts.value(QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> m_texts;
};

// Fills the HUD slot of the voice controller without drawing. It remembers the last show or hide,
// so that isShown agrees with what the controller asked for.
class SilentHud : public voice::ZopVoiceHud
{
public:
    void show(voice::ZopVoiceState, bool, bool, double) override { m_shown = true; }
    void hide() override { m_shown = false; }
    bool isShown() const override { return m_shown; }

private:
    bool m_shown = false;
};

// Returns the argument after the first exact match of the name, or an empty string when the name
// is absent or stands last. With --aec, gate, --barge-in=false, asking for --aec gives gate. The
// joined name=value form is not split, which is why the barge-in check compares the whole
// argument.
QString optionOf(const QStringList &arguments, const QString &name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

// Both test slots share one environment built in initTestCase, and Qt Test runs them in the order
// declared: the full recording first, then the refusals on the same store and controllers. Members
// are destroyed in reverse order, so what others point to (clocks, defaults, stores) is declared
// before its users.
class TestMeetingRecordingE2E : public QObject
{
    Q_OBJECT

    EnglishTexts m_texts;
    QTemporaryDir m_dir;
    vantor::test::SoundServer m_sound;
    vantor::test::StubEngineProcess m_engine;
    vantor::test::StubCloudProcess m_cloud;
    vantor::meeting::test::FixedCloudCredentials m_credentials;
    std::unique_ptr<platform::AudioDeviceService> m_audio;
    platform::ManualClock m_voiceClock;
    // Drives the job store's time and the processor's sleeps. It moves only in runUntil, so a
    // processor waiting on this clock makes no progress while a test waits in real time.
    platform::ManualClock m_jobClock;
    std::unique_ptr<platform::GlobalShortcuts> m_shortcuts;
    std::unique_ptr<voice::ZopUIState> m_ui;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<island::IslandStateStore> m_island;
    std::unique_ptr<platform::MicrophoneAccess> m_microphone;
    SilentHud m_hud;
    std::unique_ptr<voice::ZopProcessManager> m_manager;
    std::unique_ptr<voice::ZopController> m_voice;
    // The arguments of the voice launches that reported a pid, in order. Tests note the size
    // before an action and wait for it to grow, which tells a real relaunch from a process that
    // simply kept running.
    QList<QStringList> m_launches;
    // What the job store is told about free space. It starts at 2^40 bytes (1 TiB), and the
    // refusals lower it to 2^30 (1 GiB) to fall below the disk floor.
    std::optional<qint64> m_freeBytes = qint64(1) << 40;
    std::unique_ptr<MeetingTranscriptionJobStore> m_store;
    std::unique_ptr<MeetingTranscriptionJobProcessor> m_processor;
    std::unique_ptr<MeetingIslandBridge> m_bridge;
    std::unique_ptr<MeetingLifecycleCoordinator> m_lifecycle;
    std::unique_ptr<MeetingController> m_controller;
    QQmlEngine m_qml;
    // Not owned: the island controller holds the window once makePanel has handed it over. The
    // pointer is therefore good until m_islandController is reset, and the QML engine declared
    // above it has to outlive the window.
    island::IslandPanelWindow *m_panel = nullptr;
    std::unique_ptr<island::IslandController> m_islandController;

    // Opens the island under the pointer and keeps a picture of it.
    void picture(const QString &name)
    {
        // The pointer goes to the middle of the top edge, which opens the island because the
        // controller watches the pointer. The grab waits for the full width of 520, so a
        // half-opened panel is not pictured. A check that fails here returns from this helper
        // alone: the calling test goes on, although it is already marked as failed.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCursor::setPos(screen.width() / 2, 15);
        QTRY_VERIFY_WITH_TIMEOUT(m_islandController->isOpen(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->window()->width(), 520, 20000);
        QTest::qWait(600);
        const QImage image = m_panel->window()->grabWindow();
        QVERIFY(!image.isNull());
        const QString folder = qEnvironmentVariable("VANTOR_MEETING_SHOTS", m_dir.path());
        QVERIFY(image.save(QDir(folder).filePath(name + u".png"_qs)));
    }

    // The process must run with no restart and no reconcile pending, as a relaunch passes through
    // states where one of these alone looks finished. It also holds before a relaunch has begun,
    // so callers that expect one check m_launches as well.
    bool voiceSettled() const
    {
        return m_voice->enabled() && m_manager->isRunning() && !m_voice->isRestarting()
                && m_voice->reconcilesInFlight() == 0;
    }
    // Gives back a copy, so the result stays usable when the store changes its sessions during a
    // later wait. No value means that no row has this id, which the last checks of the recording
    // test use to prove that the old key is gone.
    std::optional<island::IslandSession> row(const QString &id) const
    {
        for (const island::IslandSession &session : m_island->state().sessions)
            if (session.id == id)
                return session;
        return std::nullopt;
    }
    // A missing row and a row without a detail both read as empty. The polling comparisons can
    // therefore keep asking while the row is still changing, with no separate check that it
    // exists.
    QString detailOf(const QString &id) const
    {
        const auto session = row(id);
        return session ? session->detailLine.value_or(QString()) : QString();
    }
    // Moves the job clock a second at a time until `done` holds.
    template<typename Done>
    bool runUntil(Done done, int seconds = 120)
    {
        // Each turn waits 20 ms of real time and each fifth turn adds a second to the job clock.
        // The default of 120 gives 600 turns: at least 12 s real and 120 s of job time. The real
        // waits let the stub processes answer between two steps of the clock; advancing in one
        // jump could run deadlines out before any reply arrived.
        for (int i = 0; i < seconds * 5; ++i) {
            if (done())
                return true;
            QTest::qWait(20);
            if (i % 5 == 4)
                m_jobClock.advance(1000);
        }
        return done();
    }
    // Plays a second of a 440 Hz tone into the test input's sink.
    bool playTone() { return vantor::meeting::test::playTestTone(m_sound.server(), u"vsinkA"_qs); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_texts.read(QDir::cleanPath(qEnvironmentVariable("VANTOR_TEST_DATA")
                                             + u"/../../i18n/vantor_en.ts"_qs)));
        // Without the texts qtTrId would hand back bare ids, and the no-signal warning would have
        // no place marker for arg() to fill with the microphone's name.
        QCoreApplication::installTranslator(&m_texts);
        QVERIFY2(m_sound.start(), qPrintable(m_sound.error()));
        // The capability gate looks for the sound server there.
        qputenv("PULSE_SERVER", m_sound.server().toUtf8());
        m_audio = std::make_unique<platform::AudioDeviceService>(m_sound.server());
        // The device service learns about the server through the event loop. Going on before it
        // knows the default input would let the first recording start without a format.
        QTRY_VERIFY_WITH_TIMEOUT(m_audio->defaultInputFormat().has_value(), 10000);

        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        QVERIFY(m_engine.start());
        // The stub engine's capability is switched on before the handoff's client is created
        // below, so that client meets an engine which already reports it.
        m_engine.controlCall("POST", u"/control/capabilities"_qs,
                             R"({"message_idempotency_receipt_v2": true})");
        m_credentials.endpoint = m_cloud.baseUrl().toString();
        // The stub cloud issues the key for the account. The credentials member is read when
        // makeCloud runs, not when the processor is configured, so both fields must be filled
        // before the first job is processed.
        m_credentials.key = m_cloud.addAccount(u"meet@example.test"_qs, u"pw"_qs);

        // A value inherited from the caller's environment must not reach the voice launch, since
        // the test checks which --aec mode the controller picks. The port and the stub's path are
        // likewise set before the voice controller starts its first process.
        qunsetenv("ZOP_AEC");
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        m_shortcuts = std::make_unique<platform::GlobalShortcuts>();
        m_ui = std::make_unique<voice::ZopUIState>();
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        m_island =
                std::make_unique<island::IslandStateStore>(*m_defaults, platform::Clock::system());
        m_microphone = std::make_unique<platform::MicrophoneAccess>(
                *m_defaults,
                platform::MicrophoneAccess::Seams {
                        [] { return std::optional(true); },
                        [](const QString &, const QStringList &) { return true; },
                        [](const QString &) { return QString(); }});
        m_microphone->allowMeetingRecording();
        m_manager = std::make_unique<voice::ZopProcessManager>();
        // The manager is the context object, so the connection ends with it. Notifications without
        // a pid are skipped; for the others the arguments are copied at once, because the next
        // launch replaces what lastArguments returns.
        QObject::connect(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdZopPIDChanged, m_manager.get(),
                         [this](QObject *, const QVariantMap &info) {
                             if (info.contains(u"pid"_qs))
                                 m_launches << m_manager->lastArguments();
                         });
        voice::ZopController::Options o;
        // The options carry plain pointers to members of this class, which must therefore outlive
        // m_voice. The notice, accessibility and foreground hooks are replaced so that the outcome
        // does not depend on the desktop the test runs on.
        o.clock = &m_voiceClock;
        o.lockPath = m_dir.filePath(u"lock/zop-owner.lock"_qs);
        o.shortcuts = m_shortcuts.get();
        o.processManager = m_manager.get();
        o.hud = &m_hud;
        o.microphone = m_microphone.get();
        o.postNotice = [](const platform::NotificationRequest &) {};
        o.withdrawNotice = [](const QString &) {};
        o.accessibilityTrusted = [] { return true; };
        o.foregroundHint = [] { return std::optional<ForegroundHint>(); };
        m_voice = std::make_unique<voice::ZopController>(*m_ui, o);
        m_voice->setIslandStore(m_island.get());
        m_voice->start();
        // Voice has to be up before a meeting starts. Otherwise its first launch could be counted
        // as the meeting-safe relaunch that recordingToNotes waits for.
        QTRY_VERIFY_WITH_TIMEOUT(voiceSettled(), 15000);

        MeetingTranscriptionJobStore::Environment environment;
        environment.rootDirectory = m_dir.filePath(u"meetings"_qs);
        environment.clock = &m_jobClock;
        // Reads the member at each call rather than a value fixed here, which lets refusals lower
        // and restore the free space without building a new store.
        environment.availableCapacity = [this](const QString &) { return m_freeBytes; };
        m_store = std::make_unique<MeetingTranscriptionJobStore>(std::move(environment));
        m_bridge = std::make_unique<MeetingIslandBridge>(*m_island);
        m_qml.addImportPath(u"qrc:/"_qs);
        island::IslandController::Environment islandEnvironment;
        islandEnvironment.monitorPointer = true;
        islandEnvironment.makePanel = [this](island::IslandController &controller) {
            std::unique_ptr<island::IslandPanelWindow> made =
                    island::IslandPanelWindow::create(m_qml, controller);
            // The raw pointer is taken before the move, as the unique_ptr is empty afterwards and
            // the controller offers the surface type, not the window needed for grabbing.
            m_panel = made.get();
            return std::unique_ptr<island::IslandPanelSurface>(std::move(made));
        };
        // Parks the pointer at the left edge, away from the top, before the controller starts
        // watching it. The island then begins closed and picture() is what opens it.
        QCursor::setPos(5, 500);
        m_islandController =
                std::make_unique<island::IslandController>(*m_island, islandEnvironment);
        m_islandController->startObserving();
        m_islandController->refresh();

        MeetingTranscriptionJobProcessor::Configuration configuration;
        configuration.store = m_store.get();
        configuration.handoff =
                std::make_shared<MeetingHandoff>(std::make_shared<DaemonClient>(m_engine.port()),
                                                 std::nullopt, m_dir.filePath(u"Dadeziz"_qs));
        configuration.makeCloud = [this] { return makeMeetingTranscriptionCloud(m_credentials); };
        configuration.keyterms = [] { return QStringList(); };
        // Retry and polling pauses wait on the job clock, so they end when runUntil advances it
        // and not by real time.
        configuration.sleep = MeetingTranscriptionJobProcessor::clockSleep(m_jobClock);
        configuration.onProgress = [this](const QString &id, const MeetingBackgroundUpdate &u) {
            m_bridge->handleJobProgress(id, u);
        };
        configuration.onSessionBound = [this](const QString &id, const QString &session) {
            m_bridge->bindJobSession(id, session);
        };
        m_processor = std::make_unique<MeetingTranscriptionJobProcessor>(std::move(configuration));
        // Connects the store to the processor before a job exists. A job that becomes ready when a
        // recording stops is scheduled through this callback, without the test calling the
        // processor itself.
        m_store->setOnJobReady([this](const QString &id) { m_processor->schedule(id); });

        MeetingController::Hooks hooks;
        hooks.jobStore = m_store.get();
        hooks.makeRecordingPipeline = [this](const MeetingRecordingPaths &paths,
                                             WritersAcknowledged acked) {
            return makeProductionRecordingPipeline(paths, std::move(acked), *m_audio);
        };
        // Preparing and restoring go through the real voice controller, so a meeting really
        // relaunches the voice process, and a call in progress really refuses the start.
        hooks.prepareRecordingAudioEnvironment = [this] {
            return m_voice->prepareAudioForMeetingCapture();
        };
        hooks.restoreRecordingAudioEnvironment = [this] {
            return m_voice->restoreAudioAfterMeetingCapture();
        };
        hooks.onRecordingJobStarted = [this](const QString &id) {
            m_bridge->recordingJobStarted(id);
        };
        hooks.microphoneInputName = [this]() -> std::optional<QString> {
            if (auto device = m_audio->defaultInputDevice())
                return device->name;
            return std::nullopt;
        };
        hooks.islandFeed = [this](const MeetingIslandUpdate &update) { m_bridge->update(update); };
        hooks.microphoneAccess = m_microphone.get();
        m_lifecycle = std::make_unique<MeetingLifecycleCoordinator>();
        m_controller = std::make_unique<MeetingController>(*m_lifecycle, hooks);
    }

    void cleanupTestCase()
    {
        // Users go before what they use: the island and meeting controllers first, then the
        // processor, then voice. Voice is gone before its process is stopped, so no reconcile can
        // bring the process back. The manager is tested for null because this slot also runs when
        // initTestCase failed early.
        m_islandController.reset();
        m_controller.reset();
        m_processor.reset();
        m_voice.reset();
        if (m_manager)
            m_manager->stopBlocking();
        // Cancellations reach what waits for them through the event loop:
        // the side of the notes race that lost (its deadline watch) and what
        // the processor's teardown cancelled end once that has run, not
        // after the last test, when no event loop would run them.
        vantor::test::runQueuedWork();
    }

    void recordingToNotes()
    {
        // Counted before the start, because the relaunch is part of it; a count taken afterwards
        // might already include the launch being waited for.
        const int launchesBefore = int(m_launches.size());
        wait(m_controller->start());
        QCOMPARE(m_controller->phase(), MeetingController::Phase::recording);
        const QString jobID = m_controller->recordingJobID();
        // A job without a sealing deadline is one still recording.
        QCOMPARE(m_store->job(jobID).state, MeetingJobState::sealing);

        // Voice was relaunched meeting-safe.
        QTRY_VERIFY_WITH_TIMEOUT(voiceSettled() && m_launches.size() > launchesBefore, 15000);
        QCOMPARE(optionOf(m_launches.constLast(), u"--aec"_qs), u"gate"_qs);
        QCOMPARE(m_launches.constLast().constLast(), u"--barge-in=false"_qs);

        // The test input is recorded into a growing mic.caf.
        const QString mic = m_store->recordingPaths(jobID).micCAF.toLocalFile();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(mic).size() > 100000, 15000);
        // The first threshold shows that audio has reached the file, not just a header. Passing
        // the size noted here then shows that the file is still being written, not filled once and
        // left.
        const qint64 grown = QFileInfo(mic).size();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(mic).size() > grown, 10000);

        const QString rowID = m_bridge->rowID();
        QVERIFY(rowID.startsWith(u"meeting-"));
        QCOMPARE(row(rowID)->activityLine, qtTrId("meeting.island.line.recording"));
        QCOMPARE(row(rowID)->title, qtTrId("meeting.island.title"));
        picture(u"recording"_qs);

        // The idle input is digital silence: after 3 s the detail warns; a
        // tone brings the notice back.
        QTRY_COMPARE_WITH_TIMEOUT(
                detailOf(rowID),
                qtTrId("meeting.recording.warning.no_signal").arg(u"MicrophoneA"_qs), 15000);
        QVERIFY(m_controller->microphoneWarning());
        picture(u"silence"_qs);
        QVERIFY(playTone());
        QTRY_COMPARE_WITH_TIMEOUT(detailOf(rowID), qtTrId("meeting.island.recording.notice"),
                                  15000);

        // The system route records the default output beside.
        const QString system = m_store->recordingPaths(jobID).systemCAF.toLocalFile();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(system).size() > 100000, 15000);

        // A new default input, then a new default output: each route
        // switches on its own and recording goes on.
        const auto continuedWith = [this](TrackSource source) {
            // True only for a continued recording whose changed sources are exactly the one given.
            // A switch that touched both routes, or no activity yet, does not count, so each wait
            // proves that one route moved alone.
            const std::optional<MeetingAudioRouteActivity> &activity =
                    m_controller->audioRouteActivity();
            return activity && activity->kind == MeetingAudioRouteActivity::Kind::continued
                    && activity->transition.changedSources == QList {source};
        };
        QVERIFY(m_sound.pactl({u"set-default-source"_qs, u"vmicB"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(continuedWith(TrackSource::mic), 15000);
        QVERIFY(m_sound.pactl({u"set-default-sink"_qs, u"vsinkB"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(continuedWith(TrackSource::system), 15000);
        // Noted after the output switch, so the growth that follows comes from the new route going
        // into the same file.
        const qint64 systemSize = QFileInfo(system).size();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(system).size() > systemSize, 10000);

        // The stop seals and queues the job and restores voice.
        const int launchesAtStop = int(m_launches.size());
        wait(m_controller->stop());
        QCOMPARE(m_controller->phase(), MeetingController::Phase::idle);
        QVERIFY(!m_controller->engine());
        // The stop has queued the job, so the processor may already have moved it on. The check
        // therefore rules out the unfinished and failed sealing states instead of naming one
        // expected state, and prints the job's last error if it fails.
        const MeetingJobState state = m_store->job(jobID).state;
        QVERIFY2(state != MeetingJobState::sealingFailed
                         && state != MeetingJobState::releasingCapture
                         && state != MeetingJobState::sealing,
                 qPrintable(m_store->job(jobID).lastError.value_or(QString())));
        QTRY_VERIFY_WITH_TIMEOUT(voiceSettled() && m_launches.size() > launchesAtStop, 15000);
        QCOMPARE(optionOf(m_launches.constLast(), u"--aec"_qs), u"vpio"_qs);

        // The same row follows the job to its notes, keyed by the session.
        QVERIFY(runUntil([&] { return !m_bridge->jobRowIDs().contains(jobID); }));
        // Searched by its text, since the row has been given the session's key and the id noted
        // during the recording no longer finds it.
        const auto done = std::find_if(
                m_island->state().sessions.cbegin(), m_island->state().sessions.cend(),
                [](const island::IslandSession &session) {
                    return session.activityLine == qtTrId("meeting.island.notes_ready");
                });
        // Lists the rows with their lines for the failure message, which then shows where the job
        // got stuck.
        QStringList rows;
        for (const island::IslandSession &session : m_island->state().sessions)
            rows << session.id + u" | "_qs + session.activityLine;
        QVERIFY2(done != m_island->state().sessions.cend(), qPrintable(rows.join(u"; "_qs)));
        QVERIFY(done->id != rowID);
        QVERIFY(!row(rowID));
        QVERIFY(done->isFinished());
    }

    void refusals()
    {
        // An earlier capture still releasing.
        const qsizetype jobs = m_store->records().size();
        // A job fresh from the store is in the state of one still being captured, so creating it
        // by hand is enough to block the next start. The refused start must add no job of its own:
        // the count is one up, for the held job. It is removed afterwards so that it does not
        // block the cases below.
        const QString held = m_store->createJob().id;
        auto blocked = vantor::test::failureOf<MeetingStartError>(m_controller->start());
        QCOMPARE(blocked.reason(), u"capture.release.in_progress"_qs);
        QCOMPARE(m_store->records().size(), jobs + 1);
        m_store->removeJob(held);

        // The disk floor.
        m_freeBytes = qint64(1) << 30;
        blocked = vantor::test::failureOf<MeetingStartError>(m_controller->start());
        QCOMPARE(blocked.reason(), u"disk.insufficient"_qs);
        QCOMPARE(m_store->records().size(), jobs);
        // Each condition is put back before the next case; a low disk left in place could hide the
        // consent refusal behind its own reason.
        m_freeBytes = qint64(1) << 40;

        // Consent refused.
        m_microphone->setConsent(false);
        blocked = vantor::test::failureOf<MeetingStartError>(m_controller->start());
        QCOMPARE(blocked.reason(), u"mic.denied"_qs);
        QCOMPARE(m_store->records().size(), jobs);
        m_microphone->setConsent(true);

        // A voice call in progress: the job goes again, the island shows the
        // refusal on a row of its own.
        m_voice->setCallState(voice::ZopController::CallToggleState::onCall);
        // This refusal has another error type, as it comes from the voice controller's preparation
        // and not from the controller's own checks. The unchanged record count shows that the job
        // made for the attempt was taken back.
        const auto refused =
                vantor::test::failureOf<voice::MeetingCaptureAudioError>(m_controller->start());
        QCOMPARE(refused.kind(), voice::MeetingCaptureAudioError::Kind::voiceCallActive);
        QCOMPARE(m_store->records().size(), jobs);
        const auto failedRow =
                std::find_if(m_island->state().sessions.cbegin(), m_island->state().sessions.cend(),
                             [&refused](const island::IslandSession &session) {
                                 return session.activityLine == refused.message();
                             });
        QVERIFY(failedRow != m_island->state().sessions.cend());
        QCOMPARE(failedRow->spriteState, island::IslandSpriteState::error);
        m_voice->setCallState(voice::ZopController::CallToggleState::idle);
        QCOMPARE(m_controller->phase(), MeetingController::Phase::idle);
    }
};

// The test creates a real Quick window and moves the pointer, so it needs the full GUI application
// object.
QTEST_MAIN(TestMeetingRecordingE2E)
#include "tst_meeting_recording_e2e.moc"

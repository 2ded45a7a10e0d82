// Automatic meeting start against a private sound server: a recorder that
// calls itself the Zoom client arms the meeting service and puts the offer
// on the island; Allow starts a detected recording; the recorder ending
// starts the countdown on the recording row; Keep recording makes it manual.
// A second run lets the countdown run out on the manual clock, and a third
// ends the call while the offer is shown.

#include "MeetingLifecycleFakes.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/SoundServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::meeting;
using vantor::meeting::test::RecordingMeetingRows;
using Phase = MeetingController::Phase;

namespace {

QCoro::Task<> e2eScriptedStart(std::shared_ptr<Phase> phase, MeetingIslandBridge *bridge)
{
    *phase = Phase::recording;
    // What the controller's island feed does once the capture runs.
    bridge->update(MeetingIslandUpdate::recording(0));
    co_return;
}

QCoro::Task<> e2eScriptedStop(std::shared_ptr<Phase> phase, std::shared_ptr<int> stops)
{
    ++*stops;
    *phase = Phase::idle;
    co_return;
}

} // namespace

class TestMeetingAutostartE2E : public QObject
{
    Q_OBJECT

    vantor::test::SoundServer m_server;
    QTemporaryDir m_dir;
    platform::ManualClock m_clock;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<CallActivityMonitor> m_monitor;
    std::unique_ptr<MeetingTranscriptionJobStore> m_store;
    std::unique_ptr<MeetingLifecycleCoordinator> m_lifecycle;
    RecordingMeetingRows m_rows;
    std::unique_ptr<MeetingIslandBridge> m_bridge;
    std::shared_ptr<Phase> m_phase;
    std::shared_ptr<int> m_stops;
    std::unique_ptr<MeetingService> m_service;

    // A recorder on the default input that the sound server lists as the
    // Zoom client.
    void startZoomCall(QProcess &recorder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PULSE_SERVER"_qs, m_server.server());
        environment.insert(u"PULSE_PROP"_qs, u"application.id=us.zoom.xos"_qs);
        recorder.setProcessEnvironment(environment);
        recorder.start(u"parecord"_qs, {u"--raw"_qs, u"/dev/null"_qs});
        QVERIFY(recorder.waitForStarted(5000));
    }
    static void endCall(QProcess &recorder)
    {
        recorder.kill();
        recorder.waitForFinished(5000);
    }
    // The recording row got a new line after `from` (the countdown's).
    bool rowUpdatedAfter(qsizetype from) const
    {
        const QString prefix = u"activity "_qs + m_bridge->rowID() + u' ';
        for (qsizetype i = from; i < m_rows.calls.size(); ++i) {
            if (m_rows.calls[i].startsWith(prefix))
                return true;
        }
        return false;
    }

    // Through the offer to a detected recording whose call then ends.
    void offerAllowAndHangUp()
    {
        QProcess recorder;
        startZoomCall(recorder);
        QTRY_COMPARE_WITH_TIMEOUT(m_rows.approvals.size(), 1, 15000);
        QCOMPARE(m_rows.approvals[0].sessionID, u"meeting-autostart"_qs);
        QCOMPARE(m_rows.approvals[0].flags, QStringList {u"always_allow_disabled"_qs});
        QVERIFY(m_rows.approvals[0].requestID.startsWith(u"meeting-autostart:"));
        QCOMPARE(m_service->pendingDetectedMeeting()->family, MeetingApplicationFamily::zoom);
        m_service->startApprovedMeetingAutoStart();
        QTRY_COMPARE(*m_phase, Phase::recording);
        QVERIFY(!m_lifecycle->reducer.phase().origin.isManual());
        QVERIFY(!m_bridge->rowID().isEmpty());
        const qsizetype before = m_rows.calls.size();
        endCall(recorder);
        QTRY_VERIFY_WITH_TIMEOUT(m_lifecycle->reducer.isEndingGrace(), 15000);
        QVERIFY(m_lifecycle->hasGraceTask());
        QTRY_VERIFY(rowUpdatedAfter(before));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(m_server.error()));
        qputenv("PULSE_SERVER", m_server.server().toUtf8());
    }

    void init()
    {
        static int run = 0;
        ++run;
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"defaults-%1.ini"_qs.arg(run)));
        m_defaults->setValue(u"meetingAutoDetectEnabled"_qs, true);
        m_monitor = std::make_unique<CallActivityMonitor>(makeSoundServerInputActivityBackend());
        MeetingTranscriptionJobStore::Environment storeEnvironment;
        storeEnvironment.rootDirectory = m_dir.filePath(u"meetings-%1"_qs.arg(run));
        m_store = std::make_unique<MeetingTranscriptionJobStore>(storeEnvironment);
        m_lifecycle = std::make_unique<MeetingLifecycleCoordinator>();
        m_rows.calls.clear();
        m_rows.approvals.clear();
        m_bridge = std::make_unique<MeetingIslandBridge>(m_rows);
        m_phase = std::make_shared<Phase>(Phase::idle);
        m_stops = std::make_shared<int>(0);

        MeetingService::Environment environment;
        auto phase = m_phase;
        auto stops = m_stops;
        MeetingIslandBridge *bridge = m_bridge.get();
        environment.startRecording = [phase, bridge](MeetingCancelToken) {
            return e2eScriptedStart(phase, bridge);
        };
        environment.stopRecording = [phase, stops] { return e2eScriptedStop(phase, stops); };
        environment.phase = [phase] { return *phase; };
        environment.lifecycle = m_lifecycle.get();
        environment.observer = std::make_shared<AudioProcessObserver>();
        environment.callMonitor = m_monitor.get();
        environment.jobStore = m_store.get();
        environment.processor = [] { return nullptr; };
        environment.island = [this] { return &m_rows; };
        environment.bridge = [this] { return m_bridge.get(); };
        environment.voiceCallIdle = [] { return true; };
        environment.defaults = m_defaults.get();
        environment.clock = &m_clock;
        m_service = std::make_unique<MeetingService>(environment);
        m_service->applyMeetingAutoDetectSetting();
        QCOMPARE(m_monitor->device(), std::optional(u"vmicA"_qs));
    }

    void cleanup()
    {
        m_service.reset();
        m_monitor.reset();
        QTest::qWait(50);
        m_lifecycle.reset();
        m_bridge.reset();
        m_store.reset();
    }

    void keepRecordingMakesItManual()
    {
        offerAllowAndHangUp();
        if (QTest::currentTestFailed())
            return;
        m_service->keepRecording();
        QCOMPARE(m_lifecycle->reducer.phase(),
                 MeetingLifecyclePhase::recording(MeetingStartOrigin::manual()));
        m_clock.advance(40000);
        QTest::qWait(100);
        QCOMPARE(*m_stops, 0);
    }

    void countdownRunsOut()
    {
        offerAllowAndHangUp();
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; i < 31 && *m_stops == 0; ++i) {
            m_clock.advance(1000);
            QTest::qWait(20);
        }
        QTRY_COMPARE(*m_stops, 1);
        QCOMPARE(*m_phase, Phase::idle);
        QCOMPARE(m_lifecycle->reducer.phaseKind(), MeetingLifecyclePhase::Kind::idle);
    }

    void hangingUpWithdrawsTheOffer()
    {
        QProcess recorder;
        startZoomCall(recorder);
        QTRY_COMPARE_WITH_TIMEOUT(m_rows.approvals.size(), 1, 15000);
        const QString request = m_rows.approvals[0].requestID;
        endCall(recorder);
        QTRY_VERIFY_WITH_TIMEOUT(m_rows.calls.contains(u"resolve "_qs + request), 15000);
        QVERIFY(m_rows.calls.contains(u"done meeting-autostart"_qs));
        m_service->startApprovedMeetingAutoStart();
        QTest::qWait(50);
        QCOMPARE(*m_phase, Phase::idle);
    }
};

QTEST_GUILESS_MAIN(TestMeetingAutostartE2E)
#include "tst_meeting_autostart_e2e.moc"

// The audio process observer and the call activity monitor against a private
// pulseaudio: the observer lists the processes that play with output
// running, a recorder on the default input starts a call and its end ends
// it, and a lost server degrades to empty snapshots without a hang and is
// followed again when it comes back.
#include "meeting/capture/AudioProcessObserver.h"
#include "platform/AudioActivity.h"
#include "support/SoundServer.h"

#include <QProcess>
#include <QtTest>

using namespace vantor;
using namespace vantor::meeting;

class TestAudioActivityE2E : public QObject
{
    Q_OBJECT

    vantor::test::SoundServer m_server;

    void startTool(QProcess &process, const QString &program, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PULSE_SERVER"_qs, m_server.server());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        QVERIFY(process.waitForStarted(5000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(m_server.error()));
        // The application's services find the server libpulse finds.
        qputenv("PULSE_SERVER", m_server.server().toUtf8());
    }

    void observerListsPlayingProcesses()
    {
        AudioProcessObserver observer;
        std::shared_ptr<AudioProcessSnapshotStream> updates = observer.snapshots();
        observer.startObserving();
        QProcess player;
        startTool(player, u"pacat"_qs, {u"--playback"_qs, u"/dev/zero"_qs});
        const qint32 pid = qint32(player.processId());
        QTRY_VERIFY_WITH_TIMEOUT(observer.snapshot().stateForPID(pid).has_value(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(observer.snapshot().stateForPID(pid)->isRunningOutput, 10000);
        const AudioProcessState state = *observer.snapshot().stateForPID(pid);
        QCOMPARE(state.objectID, quint32(pid));
        QVERIFY(!state.isRunningInput);
        QVERIFY(updates->pending() > 0);

        player.kill();
        player.waitForFinished(5000);
        QTRY_VERIFY_WITH_TIMEOUT(!observer.snapshot().stateForPID(pid).has_value(), 10000);
        observer.stopObserving();
        QVERIFY(updates->isFinished());
    }

    void recorderOnTheDefaultInputIsACall()
    {
        CallActivityMonitor monitor;
        QList<CallActivityMonitor::Event> events;
        monitor.onEvent = [&](CallActivityMonitor::Event e) { events << e; };
        monitor.start();
        QCOMPARE(monitor.device(), std::optional(u"vmicA"_qs));
        QProcess recorder;
        startTool(recorder, u"parecord"_qs, {u"--raw"_qs, u"/dev/null"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(events, QList {CallActivityMonitor::Event::callStarted}, 10000);
        recorder.kill();
        recorder.waitForFinished(5000);
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
        QCOMPARE(events.last(), CallActivityMonitor::Event::callEnded);

        // A new default input is followed.
        QVERIFY(m_server.pactl({u"set-default-source"_qs, u"vmicB"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(monitor.device(), std::optional(u"vmicB"_qs), 10000);
        QProcess second;
        startTool(second, u"parecord"_qs, {u"--raw"_qs, u"/dev/null"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 3, 10000);
        second.kill();
        second.waitForFinished(5000);
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 4, 10000);
        monitor.stop();
        QVERIFY(m_server.pactl({u"set-default-source"_qs, u"vmicA"_qs}));
    }

    // The server goes away: empty snapshots without a hang; it comes back
    // on the same socket: the observer follows it again by itself.
    void serverLostAndBack()
    {
        AudioProcessObserver observer;
        observer.startObserving();
        QProcess player;
        startTool(player, u"pacat"_qs, {u"--playback"_qs, u"/dev/zero"_qs});
        const qint32 pid = qint32(player.processId());
        QTRY_VERIFY_WITH_TIMEOUT(observer.snapshot().stateForPID(pid).has_value(), 10000);
        m_server.stop();
        player.waitForFinished(5000);
        QTRY_COMPARE_WITH_TIMEOUT(observer.snapshot(), AudioProcessSnapshot {}, 10000);
        // Nothing to read from: none (a read that hung would never return).
        QVERIFY(!platform::AudioActivityService::shared().readProcesses());

        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QProcess again;
        startTool(again, u"pacat"_qs, {u"--playback"_qs, u"/dev/zero"_qs});
        const qint32 second = qint32(again.processId());
        QTRY_VERIFY_WITH_TIMEOUT(observer.snapshot().stateForPID(second).has_value(), 15000);
        again.kill();
        again.waitForFinished(5000);
        observer.stopObserving();
    }
};

QTEST_GUILESS_MAIN(TestAudioActivityE2E)
#include "tst_audio_activity_e2e.moc"

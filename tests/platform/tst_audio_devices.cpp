// The audio device service against a private sound server: the defaults,
// their change signal, and a server that comes and goes.

#include "platform/AudioDevices.h"
#include "support/SoundServer.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using vantor::platform::AudioDeviceInfo;
using vantor::platform::AudioDeviceService;
using vantor::test::SoundServer;

namespace {

// The service's log lines, from whichever thread wrote them.
QMutex logLock;
QStringList logLines;

void keepAudioLine(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) != "run.morvane.quillmar.audio")
        return;
    const QMutexLocker locker(&logLock);
    logLines.append(message);
}

qsizetype logged(QStringView what)
{
    const QMutexLocker locker(&logLock);
    return std::count_if(logLines.cbegin(), logLines.cend(),
                         [what](const QString &line) { return line.contains(what); });
}

} // namespace

class TestAudioDevices : public QObject
{
    Q_OBJECT

private slots:
    void followsTheDefaults()
    {
        SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        AudioDeviceService devices(server.server());
        QSignalSpy changed(&devices, &AudioDeviceService::defaultDevicesChanged);

        // Becoming known counts as a change.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
        QVERIFY(devices.isConnected());
        QCOMPARE(devices.defaultInputDevice(),
                 std::make_optional(AudioDeviceInfo {u"vmicA"_qs, u"MicrophoneA"_qs}));
        QCOMPARE(devices.defaultOutputDevice(),
                 std::make_optional(AudioDeviceInfo {u"vsinkA"_qs, u"SpeakersA"_qs}));

        QVERIFY(server.pactl({u"set-default-source"_qs, u"vmicB"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 20000);
        QCOMPARE(devices.defaultInputDevice()->uid, u"vmicB"_qs);
        QCOMPARE(devices.defaultOutputDevice()->uid, u"vsinkA"_qs);

        QVERIFY(server.pactl({u"set-default-sink"_qs, u"vsinkB"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 20000);
        QCOMPARE(devices.defaultOutputDevice(),
                 std::make_optional(AudioDeviceInfo {u"vsinkB"_qs, u"SpeakersB"_qs}));

        // The same default again and a volume change send events but change
        // no default. Events arrive in order: once the next real change
        // shows, both were handled.
        QVERIFY(server.pactl({u"set-default-source"_qs, u"vmicB"_qs}));
        QVERIFY(server.pactl({u"set-source-volume"_qs, u"vmicB"_qs, u"50%"_qs}));
        QVERIFY(server.pactl({u"set-default-sink"_qs, u"vsinkA"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(devices.defaultOutputDevice()->uid, u"vsinkA"_qs, 20000);
        QTest::qWait(200);
        QCOMPARE(changed.count(), 4);

        // The server goes: the defaults become unknown.
        QSignalSpy connection(&devices, &AudioDeviceService::connectedChanged);
        server.stop();
        QTRY_COMPARE_WITH_TIMEOUT(connection.count(), 1, 20000);
        QVERIFY(!devices.isConnected());
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 5, 20000);
        QCOMPARE(devices.defaultInputDevice(), std::nullopt);
        QCOMPARE(devices.defaultOutputDevice(), std::nullopt);
    }

    // Inputs are the server's sources without the sinks' monitors, outputs
    // its sinks: persistent name as id, description as name, in the
    // server's order; a device that leaves leaves the list.
    void listsInputsAndOutputs()
    {
        SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        AudioDeviceService devices(server.server());
        QTRY_VERIFY_WITH_TIMEOUT(devices.devices(vantor::platform::AudioScope::output).size() == 2,
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(devices.devices(vantor::platform::AudioScope::input).size() == 2,
                                 20000);
        const QList<AudioDeviceInfo> inputs = devices.devices(vantor::platform::AudioScope::input);
        const QList<AudioDeviceInfo> outputs =
                devices.devices(vantor::platform::AudioScope::output);
        QVERIFY(inputs.contains(AudioDeviceInfo {u"vmicA"_qs, u"MicrophoneA"_qs}));
        QVERIFY(inputs.contains(AudioDeviceInfo {u"vmicB"_qs, u"MicrophoneB"_qs}));
        QVERIFY(outputs.contains(AudioDeviceInfo {u"vsinkA"_qs, u"SpeakersA"_qs}));
        QVERIFY(outputs.contains(AudioDeviceInfo {u"vsinkB"_qs, u"SpeakersB"_qs}));
        for (const AudioDeviceInfo &input : inputs)
            QVERIFY2(!input.uid.endsWith(u".monitor"), qPrintable(input.uid));

        QSignalSpy changed(&devices, &AudioDeviceService::devicesChanged);
        QVERIFY(server.pactl({u"unload-module"_qs, u"module-remap-source"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(devices.devices(vantor::platform::AudioScope::input).isEmpty(),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 20000);
        QCOMPARE(devices.devices(vantor::platform::AudioScope::output).size(), 2);

        server.stop();
        QTRY_VERIFY_WITH_TIMEOUT(devices.devices(vantor::platform::AudioScope::output).isEmpty(),
                                 20000);
    }

    // A service made before the server exists connects once it is there.
    void connectsWhenTheServerAppears()
    {
        SoundServer server;
        AudioDeviceService devices(server.server());
        QTest::qWait(200);
        QVERIFY(!devices.isConnected());
        QCOMPARE(devices.defaultInputDevice(), std::nullopt);
        QVERIFY2(server.start(), qPrintable(server.error()));
        QTRY_VERIFY_WITH_TIMEOUT(devices.defaultInputDevice().has_value(), 15000);
        QCOMPARE(devices.defaultInputDevice()->uid, u"vmicA"_qs);
    }

    // The server's state is logged when it changes: once while it is not
    // there, however often the service tries again, and once each time it
    // comes and goes.
    void logsEachStateOnce()
    {
        QLoggingCategory::setFilterRules(u"run.morvane.quillmar.audio.debug=true"_qs);
        logLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepAudioLine);
        {
            SoundServer server;
            AudioDeviceService devices(server.server());
            // Two attempts after the first, each found the server missing.
            QTRY_VERIFY_WITH_TIMEOUT(logged(u"sound server still unavailable") >= 2, 30000);
            QCOMPARE(logged(u"sound server unavailable"), 1);

            QVERIFY2(server.start(), qPrintable(server.error()));
            QTRY_VERIFY_WITH_TIMEOUT(devices.isConnected(), 15000);
            QCOMPARE(logged(u"sound server connected"), 1);

            server.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!devices.isConnected(), 15000);
            const qsizetype still = logged(u"sound server still unavailable");
            QTRY_VERIFY_WITH_TIMEOUT(logged(u"sound server still unavailable") > still, 30000);
            QCOMPARE(logged(u"sound server unavailable"), 2);
            QCOMPARE(logged(u"sound server connected"), 1);
        }
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
};

QTEST_GUILESS_MAIN(TestAudioDevices)
#include "tst_audio_devices.moc"

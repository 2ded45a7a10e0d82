// Microphone access on the desktop: the application's own consent in the
// defaults, asked once through the window; "restricted" when a private
// pulseaudio with a null sink lists no input but the sink's monitor, and not
// once a remapped input exists; the sound settings that open for a refusal.
#include "platform/AudioDevices.h"
#include "platform/Defaults.h"
#include "platform/MicrophoneAccess.h"
#include "support/SoundServer.h"
#include "support/WaitTask.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantor;
using namespace vantor::platform;

namespace {

class Asker : public MicrophoneConsentAsker
{
public:
    int asked = 0;
    bool answer = true;
    QCoro::Task<bool> askMicrophoneConsent() override
    {
        ++asked;
        co_return answer;
    }
};

} // namespace

class TestMicrophoneAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consentIsAskedOnceAndKept()
    {
        QTemporaryDir dir;
        Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        MicrophoneAccess access(defaults, {[] { return std::optional(true); }, {}, {}});
        QCOMPARE(access.authorization(), MicrophoneAuthorization::notDetermined);
        // Nobody to ask: no, and still not determined.
        QVERIFY(!test::wait(access.requestAccess()));
        QCOMPARE(access.authorization(), MicrophoneAuthorization::notDetermined);
        Asker asker;
        asker.answer = false;
        access.setAsker(&asker);
        QVERIFY(!test::wait(access.requestAccess()));
        QCOMPARE(access.authorization(), MicrophoneAuthorization::denied);
        QVERIFY(!test::wait(access.requestAccess())); // not asked again
        QCOMPARE(asker.asked, 1);
        // Kept across runs.
        Defaults reread(dir.filePath(u"defaults.ini"_qs));
        QCOMPARE(MicrophoneAccess(reread, {[] { return std::optional(true); }, {}, {}})
                         .authorization(),
                 MicrophoneAuthorization::denied);
        access.setConsent(true);
        QCOMPARE(access.authorization(), MicrophoneAuthorization::authorized);
        QVERIFY(test::wait(access.requestAccess()));
    }

    void restrictedWithoutAnInput()
    {
        test::SoundServer server;
        if (!server.start())
            QFAIL(qPrintable(server.error()));
        AudioDeviceService audio(server.server());
        QTRY_VERIFY_WITH_TIMEOUT(audio.isConnected(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!audio.devices(AudioScope::input).isEmpty(), 10000);
        QTemporaryDir dir;
        Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        MicrophoneAccess access(defaults,
                                {[&] { return MicrophoneAccess::hasInputSource(audio); }, {}, {}});
        access.setConsent(true);
        QCOMPARE(access.authorization(), MicrophoneAuthorization::authorized);
        // Only the null sinks' monitors are left.
        QVERIFY(server.pactl({u"unload-module"_qs, u"module-remap-source"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(audio.devices(AudioScope::input).isEmpty(), 10000);
        QCOMPARE(access.authorization(), MicrophoneAuthorization::restricted);
        QVERIFY(!test::wait(access.requestAccess()));
    }

    void soundSettings_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("launched");
        QTest::newRow("GNOME") << QStringList {u"gnome-control-center"_qs, u"pavucontrol"_qs}
                               << u"/bin/gnome-control-center sound"_qs;
        QTest::newRow("pavucontrol") << QStringList {u"pavucontrol"_qs} << u"/bin/pavucontrol"_qs;
        QTest::newRow("neither") << QStringList {} << QString();
    }
    void soundSettings()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, launched);
        QTemporaryDir dir;
        Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        QStringList started;
        MicrophoneAccess access(defaults,
                                {[] { return std::optional(true); },
                                 [&](const QString &program, const QStringList &arguments) {
                                     started << (QStringList {program} + arguments).join(u' ');
                                     return true;
                                 },
                                 [&](const QString &name) {
                                     return installed.contains(name) ? u"/bin/"_qs + name
                                                                     : QString();
                                 }});
        QCOMPARE(access.openPrivacySettings(), !launched.isEmpty());
        QCOMPARE(started, launched.isEmpty() ? QStringList {} : QStringList {launched});
    }
};

QTEST_GUILESS_MAIN(TestMicrophoneAccess)

#include "tst_microphone_access.moc"

// The stored cloud credential with the session's real Secret Service:
// gnome-keyring on a private bus, engine items seeded with secret-tool as the
// engine would leave them; first without any Secret Service, then running,
// then locked. Runs without the unit-test marker and without
// VANTOR_AUTOMATION, so the process's own switches let every item be read.

#include "cloud/credentials/CloudCredentials.h"
#include "core/AutomatedRun.h"
#include "platform/Defaults.h"
#include "platform/SecretStore.h"

#include "support/KeyringDaemon.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using test::KeyringDaemon;
using Switches = StoredCloudCredentials::Switches;

namespace {

bool toolsPresent()
{
    return !QStandardPaths::findExecutable(u"gnome-keyring-daemon"_qs).isEmpty()
            && !QStandardPaths::findExecutable(u"secret-tool"_qs).isEmpty();
}

} // namespace

class TestCloudCredentialsKeyring : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    KeyringDaemon m_keyring;
    QString home() const { return m_dir.path() + u"/.morvane"_qs; }

private Q_SLOTS:
    void initTestCase()
    {
        if (!toolsPresent())
            QSKIP("gnome-keyring-daemon or secret-tool is not installed (packages gnome-keyring, "
                  "libsecret-tools)");
        // Declared so in tests/cloud/CMakeLists.txt.
        QVERIFY(!isUnitTestRun());
        QVERIFY(!isAutomationRun());
        QCOMPARE(Switches::process().unitTestRun, false);
        QCOMPARE(Switches::process().automationRun, false);
    }

    void withoutSecretServiceNothingIsFoundAndTheEngineIsAskedOnce()
    {
        StoredCloudCredentials credentials(home(), platform::BlockingSecretStore::system(),
                                           Switches::process());
        QCOMPARE(credentials.keychainString(u"api_key"_qs), std::nullopt);
        QCOMPARE(credentials
                         .engineKeychainItem(StoredCloudCredentials::engineStateService,
                                             u"current_user_id"_qs)
                         .kind,
                 EngineKeychainRead::Kind::failure);
        QCOMPARE(credentials.storedAPIKey(), std::nullopt);
        QVERIFY(credentials.engineReadsLatched());
        QVERIFY(!credentials.hasCloudCredentials());
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 credentials.setKeychainString(u"api_key"_qs, u"k"_qs));
    }

    void engineKeyIsReadDecodedAndCopied()
    {
        QVERIFY(m_keyring.start());
        QVERIFY(KeyringDaemon::store(u"ai.vantor.daemon.state"_qs, u"current_user_id"_qs,
                                     "go-keyring-base64:dS00Mg=="));
        QVERIFY(KeyringDaemon::store(u"ai.vantor.daemon.api_key"_qs, u"u-42"_qs, "sk-engine"));
        QDir().mkpath(home());
        QFile file(home() + u"/config.yaml"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("endpoint: \"http://127.0.0.1:9\"\n");
        file.close();

        StoredCloudCredentials credentials(home(), platform::BlockingSecretStore::system(),
                                           Switches::process());
        QCOMPARE(credentials.storedAPIKey(), std::optional(u"sk-engine"_qs));
        QCOMPARE(KeyringDaemon::lookup(u"run.morvane.quillmar"_qs, u"api_key"_qs),
                 std::optional(QByteArray("sk-engine")));
        QCOMPARE(KeyringDaemon::lookup(u"run.morvane.quillmar"_qs, u"endpoint"_qs),
                 std::optional(QByteArray("http://127.0.0.1:9")));
        QVERIFY(credentials.hasCloudCredentials());

        // A stored key replaces the earlier one in one step.
        credentials.storeCloudCredentials(u"sk-new"_qs);
        QCOMPARE(KeyringDaemon::lookup(u"run.morvane.quillmar"_qs, u"api_key"_qs),
                 std::optional(QByteArray("sk-new")));

        platform::Defaults defaults(m_dir.path() + u"/defaults.ini"_qs);
        credentials.clearStoredCredentials(defaults);
        QCOMPARE(KeyringDaemon::lookup(u"run.morvane.quillmar"_qs, u"api_key"_qs), std::nullopt);
        QCOMPARE(KeyringDaemon::lookup(u"run.morvane.quillmar"_qs, u"endpoint"_qs), std::nullopt);
        // The engine's items are never deleted, and not copied back either.
        QCOMPARE(KeyringDaemon::lookup(u"ai.vantor.daemon.api_key"_qs, u"u-42"_qs),
                 std::optional(QByteArray("sk-engine")));
        QCOMPARE(credentials.storedAPIKey(), std::nullopt);
    }

    void lockedKeyringIsAskedOnceForTheEngineItems()
    {
        QVERIFY(m_keyring.lock());
        StoredCloudCredentials credentials(home(), platform::BlockingSecretStore::system(),
                                           Switches::process());
        // The unlock prompt cannot be shown here: the read fails.
        QCOMPARE(credentials.engineKeychainAPIKey(), std::nullopt);
        QVERIFY(credentials.engineReadsLatched());
        // The keyring comes back unlocked with the engine's key readable, but
        // this run does not ask it again.
        m_keyring.stop();
        QVERIFY(m_keyring.start());
        QCOMPARE(KeyringDaemon::lookup(u"ai.vantor.daemon.api_key"_qs, u"u-42"_qs),
                 std::optional(QByteArray("sk-engine")));
        QCOMPARE(credentials.engineKeychainAPIKey(), std::nullopt);
        QCOMPARE(credentials.storedAPIKey(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCloudCredentialsKeyring)
#include "tst_cloud_credentials_keyring.moc"

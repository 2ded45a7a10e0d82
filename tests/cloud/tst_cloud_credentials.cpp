// The stored cloud credential over an in-memory secret store: the lookup
// order of the three stores, the copy of the engine's key, the failure latch,
// the switches and the sign-out clean-up.

#include "cloud/credentials/CloudCredentialError.h"
#include "cloud/credentials/CloudCredentials.h"
#include "platform/Defaults.h"
#include "platform/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantor;
using Reason = platform::SecretStoreError::Reason;
using Switches = StoredCloudCredentials::Switches;

namespace {

class MemoryStore final : public platform::BlockingSecretStore
{
public:
    using Key = std::pair<QString, QString>;

    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        // The read is logged before the failure check, so a refused read counts as an attempt too.
        // The latch test relies on this when it compares the number of reads.
        reads.append(service + u'/' + account);
        throwIfFailing({service, account});
        const auto it = items.find({service, account});
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    void write(const QString &service, const QString &account, const QByteArray &secret) override
    {
        throwIfFailing({service, account});
        items[{service, account}] = secret;
    }
    void remove(const QString &service, const QString &account) override
    {
        throwIfFailing({service, account});
        items.erase({service, account});
    }

    // Lets a test look at an item without going through read(): it adds nothing to the log and
    // ignores failing, so assertions do not disturb what they measure.
    std::optional<QByteArray> item(const QString &service, const QString &account) const
    {
        const auto it = items.find({service, account});
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }

    std::map<Key, QByteArray> items;
    // Matched on the exact pair of service and account, so one item can be refused while its
    // neighbours still answer. Clearing the set makes the store answer again.
    std::set<Key> failing;
    QStringList reads;

private:
    void throwIfFailing(const Key &key) const
    {
        if (failing.count(key))
            throw platform::SecretStoreError(Reason::locked, u"locked"_qs);
    }
};

const QString kApp = StoredCloudCredentials::appService;
const QString kState = StoredCloudCredentials::engineStateService;
const QString kEngineKey = StoredCloudCredentials::engineKeyService;

} // namespace

// Each test builds its own store and credentials object, so items, latches and import blocks do
// not carry over from one test or data row to the next. Only the temporary directory is shared.
class TestCloudCredentials : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object. Files placed directly in it, such as the defaults files,
    // outlast a single test, whereas the home directory below it is removed after each one.
    QTemporaryDir m_dir;
    // Only a path: nothing is created here. The directory comes into being through writeFile() or
    // through the code under test, which cleanUpWithoutFileCreatesNone() depends on.
    QString home() const { return m_dir.path() + u"/.morvane"_qs; }
    // The file is flushed and closed when the QFile goes out of scope, so its text is on disk on
    // return. A failing QVERIFY leaves only this helper; the calling test is marked as failed but
    // runs on.
    void writeFile(const QByteArray &text)
    {
        QDir().mkpath(home());
        QFile file(home() + u"/config.yaml"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray fileText() const
    {
        QFile file(home() + u"/config.yaml"_qs);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, so every row starts
    // without a configuration file.
    void cleanup() { QDir(home()).removeRecursively(); }

    void endpointResolution_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QByteArray> stored("https://stored");
        const std::optional<QByteArray> none;
        QTest::newRow("no file: stored")
                << QByteArray("<none>") << stored << std::optional(u"https://stored"_qs);
        QTest::newRow("no file, nothing stored")
                << QByteArray("<none>") << none << std::optional<QString>();
        QTest::newRow("file without endpoint: stored")
                << QByteArray("model: m\n") << stored << std::optional(u"https://stored"_qs);
        QTest::newRow("loopback file wins") << QByteArray("endpoint: http://localhost:8080\n")
                                            << stored << std::optional(u"http://localhost:8080"_qs);
        QTest::newRow("127.0.0.1 wins") << QByteArray("endpoint: \"http://127.0.0.1:1\"\n")
                                        << stored << std::optional(u"http://127.0.0.1:1"_qs);
        QTest::newRow("0.0.0.0 wins") << QByteArray("endpoint: http://0.0.0.0\n") << stored
                                      << std::optional(u"http://0.0.0.0"_qs);
        // The IPv6 host stands in brackets and is followed by a port, so the loopback test has to
        // look at the host alone, not at the whole authority.
        QTest::newRow("::1 wins") << QByteArray("endpoint: http://[::1]:9\n") << stored
                                  << std::optional(u"http://[::1]:9"_qs);
        // The host is compared without regard to case, but the endpoint comes back as it was
        // written, not lowered.
        QTest::newRow("upper-case LOCALHOST wins")
                << QByteArray("endpoint: http://LOCALHOST\n") << stored
                << std::optional(u"http://LOCALHOST"_qs);
        QTest::newRow("remote file loses") << QByteArray("endpoint: https://remote\n") << stored
                                           << std::optional(u"https://stored"_qs);
        // Without a scheme the text does not count as loopback even though it names localhost, so
        // the stored endpoint is used.
        QTest::newRow("no scheme is not loopback") << QByteArray("endpoint: localhost:8080\n")
                                                   << stored << std::optional(u"https://stored"_qs);
        QTest::newRow("remote file without stored") << QByteArray("endpoint: https://remote\n")
                                                    << none << std::optional(u"https://remote"_qs);
        // The byte 0xff cannot occur in UTF-8. An undecodable file is treated like one without an
        // endpoint rather than as an error.
        QTest::newRow("file not utf-8: stored")
                << QByteArray("endpoint: \xff\n") << stored << std::optional(u"https://stored"_qs);
    }

    void endpointResolution()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(std::optional<QString>, expected);
        if (file != "<none>")
            writeFile(file);
        MemoryStore store;
        if (stored)
            store.items[{kApp, u"endpoint"_qs}] = *stored;
        StoredCloudCredentials credentials(home(), store, Switches());
        QCOMPARE(credentials.resolveCloudEndpoint(), expected);
        // The secret store is not asked when a loopback file endpoint wins.
        if (expected && expected->startsWith(u"http://") && file.contains("endpoint"))
            QVERIFY(store.reads.isEmpty());
    }

    // The lookup goes from the app's own item to the engine's item for the current user and then
    // to the engine's legacy item. A masked or empty own key, and a masked or undecodable user
    // key, count as absent and let the search go on. The copied column says whether the key found
    // must end up in the app's own item.
    void keyLookup_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("appKey");
        QTest::addColumn<std::optional<QByteArray>>("currentUser");
        QTest::addColumn<std::optional<QByteArray>>("userKey");
        QTest::addColumn<std::optional<QByteArray>>("legacyKey");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::addColumn<bool>("copied");
        using B = std::optional<QByteArray>;
        const B none;
        // The app's own key ends the search, so the engine's key is neither returned nor written
        // over it.
        QTest::newRow("own key") << B("own") << B("u1") << B("engine") << none
                                 << std::optional(u"own"_qs) << false;
        QTest::newRow("masked own key: engine's used and copied")
                << B("***") << B("u1") << B("engine") << none << std::optional(u"engine"_qs)
                << true;
        QTest::newRow("no own key: engine's")
                << none << B("u1") << B("engine") << none << std::optional(u"engine"_qs) << true;
        // Both the user id and the key carry the encoding prefix. The id has to be decoded before
        // it can serve as the account name, because the key item is filed under plain u1.
        QTest::newRow("encoded engine key")
                << none << B("go-keyring-base64:dTE=") << B("go-keyring-base64:ZW5naW5l") << none
                << std::optional(u"engine"_qs) << true;
        QTest::newRow("masked user key: legacy") << none << B("u1") << B("***") << B("legacy")
                                                 << std::optional(u"legacy"_qs) << true;
        QTest::newRow("no user: legacy")
                << none << none << none << B("legacy") << std::optional(u"legacy"_qs) << true;
        // The text after the prefix is not valid base64. The item is skipped, and the search falls
        // through to the legacy key instead of failing.
        QTest::newRow("undecodable user key: legacy")
                << none << B("u1") << B("go-keyring-base64:!!") << B("legacy")
                << std::optional(u"legacy"_qs) << true;
        QTest::newRow("masked legacy: none")
                << none << none << none << B("***") << std::optional<QString>() << false;
        // The empty own item is present in the store, yet the legacy key is used and then written
        // over it.
        QTest::newRow("empty own item counts as absent")
                << B("") << none << none << B("legacy") << std::optional(u"legacy"_qs) << true;
        QTest::newRow("nothing anywhere")
                << none << none << none << none << std::optional<QString>() << false;
    }

    void keyLookup()
    {
        QFETCH(std::optional<QByteArray>, appKey);
        QFETCH(std::optional<QByteArray>, currentUser);
        QFETCH(std::optional<QByteArray>, userKey);
        QFETCH(std::optional<QByteArray>, legacyKey);
        QFETCH(std::optional<QString>, expected);
        QFETCH(bool, copied);
        // Nothing is stored as endpoint in these rows, so this remote file endpoint is the one in
        // force and the one expected to be pinned next to a copied key.
        writeFile("endpoint: https://file\n");
        MemoryStore store;
        if (appKey)
            store.items[{kApp, u"api_key"_qs}] = *appKey;
        if (currentUser)
            store.items[{kState, u"current_user_id"_qs}] = *currentUser;
        // The user's key is filed under u1 whatever the current user column holds, so it can be
        // found only when the state item yields u1.
        if (userKey)
            store.items[{kEngineKey, u"u1"_qs}] = *userKey;
        if (legacyKey)
            store.items[{kEngineKey, u"legacy"_qs}] = *legacyKey;
        StoredCloudCredentials credentials(home(), store, Switches());
        QCOMPARE(credentials.storedAPIKey(), expected);
        // The rows that set copied also expect a key, so expected holds a value when it is
        // dereferenced here.
        if (copied) {
            QCOMPARE(store.item(kApp, u"api_key"_qs), std::optional(expected->toUtf8()));
            // The endpoint in force is pinned beside it.
            QCOMPARE(store.item(kApp, u"endpoint"_qs), std::optional(QByteArray("https://file")));
        } else {
            // Without a copy the own item must be exactly what the row put in, which includes
            // still being absent.
            QCOMPARE(store.item(kApp, u"api_key"_qs), appKey);
        }
    }

    // Each row refuses a different step of the engine lookup. With the state item refused, the
    // search stops there; with u1 refused, the id has been read first; with legacy refused, u1 has
    // been looked for and not found.
    void refusedEngineReadIsAskedOncePerProcess_data()
    {
        QTest::addColumn<QString>("failingAccount");
        QTest::newRow("state item") << u"current_user_id"_qs;
        QTest::newRow("user's key item") << u"u1"_qs;
        QTest::newRow("legacy item") << u"legacy"_qs;
    }

    // One refused engine read latches engine reads off for the life of the credentials object.
    // Later tests read engine items through new objects in the same process, so the latch must not
    // be shared between objects.
    void refusedEngineReadIsAskedOncePerProcess()
    {
        QFETCH(QString, failingAccount);
        MemoryStore store;
        store.items[{kState, u"current_user_id"_qs}] = "u1";
        store.items[{kEngineKey, u"legacy"_qs}] = "legacy";
        // The user id is filed under the engine's state service, while both key items are under
        // its key service. The refused pair has to name the right one or nothing would fail.
        const QString service = failingAccount == u"current_user_id" ? kState : kEngineKey;
        store.failing.insert({service, failingAccount});
        StoredCloudCredentials credentials(home(), store, Switches());
        // In the first two rows the legacy key is still readable, but a refused read is not
        // treated like an absent item: the call gives nothing instead of falling back.
        QCOMPARE(credentials.engineKeychainAPIKey(), std::nullopt);
        QVERIFY(credentials.engineReadsLatched());
        const qsizetype reads = store.reads.size();
        // Even once the keyring answers again.
        store.failing.clear();
        // The legacy key could be read by now, so an empty answer here can come only from the
        // latch.
        QCOMPARE(credentials.engineKeychainAPIKey(), std::nullopt);
        QCOMPARE(credentials.storedAPIKey(), std::nullopt);
        // storedAPIKey() may still look up the app's own item, so the total number of reads can
        // grow. Comparing the filtered log with its part from before the second call shows that no
        // further matching reads were made.
        QCOMPARE(store.reads.filter(u"ai.vantor"_qs).size(),
                 store.reads.mid(0, reads).filter(u"ai.vantor"_qs).size());
    }

    void switches_data()
    {
        QTest::addColumn<bool>("unitTest");
        QTest::addColumn<bool>("automation");
        QTest::addColumn<bool>("fileOnly");
        QTest::newRow("normal run") << false << false << false;
        QTest::newRow("automation alone") << false << true << false;
        QTest::newRow("unit test (also automation)") << true << true << false;
        QTest::newRow("a run's own configuration file") << false << false << true;
    }

    // Runs reading, writing and deleting against one set of switches, so that a switch which
    // closes a store closes it for all three.
    void switches()
    {
        QFETCH(bool, unitTest);
        QFETCH(bool, automation);
        QFETCH(bool, fileOnly);
        MemoryStore store;
        store.items[{kApp, u"endpoint"_qs}] = "https://stored";
        store.items[{kEngineKey, u"legacy"_qs}] = "legacy";
        // The values are assigned by position, so their order has to match the order of the fields
        // in Switches.
        StoredCloudCredentials credentials(home(), store,
                                           Switches {unitTest, automation, fileOnly});
        // The app's own items are closed to unit tests and to runs with their own file, but
        // automation alone leaves them open.
        const bool appItems = !unitTest && !fileOnly;
        QCOMPARE(credentials.keychainString(u"endpoint"_qs).has_value(), appItems);
        // The engine's key depends on automation, not on the unit test switch. The unit test row
        // sets both, which is why its engine reads are off as well.
        QCOMPARE(credentials.engineKeychainAPIKey().has_value(), !automation && !fileOnly);
        // In the row with automation alone the app's endpoint has already been read by now, so the
        // log is filtered instead of being expected to be empty.
        if (automation)
            QVERIFY(store.reads.filter(u"ai.vantor"_qs).isEmpty());
        if (fileOnly)
            QCOMPARE(store.reads, QStringList());
        credentials.setKeychainString(u"api_key"_qs, u"k"_qs);
        QCOMPARE(store.item(kApp, u"api_key"_qs).has_value(), appItems);
        credentials.deleteKeychainCredentials();
        // Deleting is switched off together with reading and writing. With the app's items closed,
        // the endpoint put in at the start must still be there afterwards.
        QCOMPARE(store.item(kApp, u"endpoint"_qs).has_value(), !appItems);
    }

    // A run's own file stands in for the engine's: the credential is read
    // from it and cleared in it, and the person's stores are left alone.
    void runConfigFileHoldsTheCredential()
    {
        // This file differs from the run's own one in both endpoint and key, so a value taken from
        // the wrong file would show. It is compared byte for byte at the end.
        writeFile("endpoint: https://person.example\napi_key: \"person-key\"\n");
        const QString own = m_dir.path() + u"/run/cloud.yaml"_qs;
        QDir().mkpath(m_dir.path() + u"/run"_qs);
        {
            QFile file(own);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("endpoint: https://127.0.0.1:4443\napi_key: run-key\n");
        }
        MemoryStore store;
        // All three places that storedAPIKey() could draw on are filled, so an empty result proves
        // that the switch kept it out, not that there was nothing to find.
        store.items[{kApp, u"api_key"_qs}] = "stored-key";
        store.items[{kApp, u"endpoint"_qs}] = "https://stored";
        store.items[{kState, u"current_user_id"_qs}] = "u";
        store.items[{kEngineKey, u"u"_qs}] = "engine-key";
        // The fourth argument replaces the configuration path derived from home(), while the third
        // switch closes the secret store.
        StoredCloudCredentials credentials(home(), store, Switches {false, false, true}, own);
        QCOMPARE(credentials.configFilePath(), own);
        QCOMPARE(credentials.resolveCloudEndpoint(), std::optional(u"https://127.0.0.1:4443"_qs));
        QCOMPARE(credentials.storedAPIKey(), std::nullopt);
        QCOMPARE(credentials.configFileAPIKey(), std::optional(u"run-key"_qs));
        // Holds although storedAPIKey() is empty, because the run's file supplies both the
        // endpoint and the key.
        QVERIFY(credentials.hasCloudCredentials());
        platform::Defaults defaults(m_dir.path() + u"/defaults.ini"_qs);
        credentials.clearStoredCredentials(defaults);
        QCOMPARE(credentials.configFileAPIKey(), std::nullopt);
        QVERIFY(!credentials.hasCloudCredentials());
        // Checked after the clean-up, so this covers deletion as well as lookup: the store was not
        // read, and the next line shows that its four items are still there.
        QCOMPARE(store.reads, QStringList());
        QCOMPARE(store.items.size(), size_t(4));
        QCOMPARE(fileText(),
                 QByteArray("endpoint: https://person.example\napi_key: \"person-key\"\n"));
    }

    // A column left as B() means that the item must not exist afterwards. Blanks around a key are
    // stripped, so the first row stores k1, and a key that is masked or blank writes neither item.
    void storeCloudCredentials_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<QByteArray>>("storedKey");
        QTest::addColumn<std::optional<QByteArray>>("storedEndpoint");
        using B = std::optional<QByteArray>;
        QTest::newRow("bare key with the endpoint")
                << u"  k1 \n"_qs << QByteArray("endpoint: http://localhost:1\n") << B("k1")
                << B("http://localhost:1");
        QTest::newRow("masked: nothing")
                << u"***"_qs << QByteArray("endpoint: https://e\n") << B() << B();
        QTest::newRow("blanks: nothing")
                << u" \t\n"_qs << QByteArray("endpoint: https://e\n") << B() << B();
        // Without an endpoint in force the key is still stored, and no empty endpoint item is made
        // beside it.
        QTest::newRow("no endpoint: key alone")
                << u"k2"_qs << QByteArray("model: m\n") << B("k2") << B();
    }

    void storeCloudCredentials()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, file);
        QFETCH(std::optional<QByteArray>, storedKey);
        QFETCH(std::optional<QByteArray>, storedEndpoint);
        writeFile(file);
        MemoryStore store;
        StoredCloudCredentials credentials(home(), store, Switches());
        credentials.storeCloudCredentials(key);
        QCOMPARE(store.item(kApp, u"api_key"_qs), storedKey);
        QCOMPARE(store.item(kApp, u"endpoint"_qs), storedEndpoint);
    }

    // A refused write has to surface as the credential error type. A SecretStoreError that came
    // through untranslated would not match the catch below and would escape the test.
    void failedStoreIsReportedAndKeepsTheOldKey()
    {
        MemoryStore store;
        store.items[{kApp, u"api_key"_qs}] = "old";
        store.failing.insert({kApp, u"api_key"_qs});
        StoredCloudCredentials credentials(home(), store, Switches());
        try {
            credentials.storeCloudCredentials(u"new"_qs);
            QFAIL("a refused write was not reported");
        } catch (const CloudCredentialError &error) {
            QCOMPARE(error.reason(), CloudCredentialError::Reason::secretStore);
        }
        // The old key survives, so storing must not begin by removing the previous item.
        QCOMPARE(store.item(kApp, u"api_key"_qs), std::optional(QByteArray("old")));
    }

    // Two things are needed: an endpoint with a scheme, and a usable key from either the file or
    // the store. A masked file key does not hide a stored one, but a stored key without an
    // endpoint is not enough.
    void hasCloudCredentials_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<QByteArray>>("storedKey");
        QTest::addColumn<bool>("expected");
        using B = std::optional<QByteArray>;
        QTest::newRow("file has both")
                << QByteArray("endpoint: https://e\napi_key: k\n") << B() << true;
        QTest::newRow("file key masked, nothing stored")
                << QByteArray("endpoint: https://e\napi_key: \"***\"\n") << B() << false;
        QTest::newRow("file key masked, stored key")
                << QByteArray("endpoint: https://e\napi_key: \"***\"\n") << B("k") << true;
        // Keys are present in both places, so the false result comes from the endpoint alone.
        QTest::newRow("endpoint without scheme")
                << QByteArray("endpoint: \"//host\"\napi_key: k\n") << B("k") << false;
        QTest::newRow("empty file key")
                << QByteArray("endpoint: https://e\napi_key:\n") << B() << false;
        QTest::newRow("no file") << QByteArray("<none>") << B("k") << false;
    }

    void hasCloudCredentials()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<QByteArray>, storedKey);
        QFETCH(bool, expected);
        if (file != "<none>")
            writeFile(file);
        MemoryStore store;
        if (storedKey)
            store.items[{kApp, u"api_key"_qs}] = *storedKey;
        StoredCloudCredentials credentials(home(), store, Switches());
        QCOMPARE(credentials.hasCloudCredentials(), expected);
    }

    // Signing out clears the app's items, the key in the file and the user's profile, and blocks
    // the engine's key from being imported again. Without that block the next lookup would find
    // the engine's key and sign the person back in.
    void signOutCleanUp()
    {
        writeFile("endpoint: https://e\napi_key: \"k\"\nmodel: m\n");
        MemoryStore store;
        store.items[{kApp, u"api_key"_qs}] = "k";
        store.items[{kApp, u"endpoint"_qs}] = "https://e";
        store.items[{kEngineKey, u"legacy"_qs}] = "engine";
        platform::Defaults defaults(m_dir.path() + u"/defaults.ini"_qs);
        // The five user entries have to go, while colorTheme stands for settings that have nothing
        // to do with the account and must stay.
        for (const char *key : {"userEmail", "userName", "userDisplayName", "userPictureURL",
                                "userPlanTier", "colorTheme"})
            defaults.setValue(QString::fromLatin1(key), u"x"_qs);
        StoredCloudCredentials credentials(home(), store, Switches());
        credentials.clearStoredCredentials(defaults);
        QCOMPARE(store.item(kApp, u"api_key"_qs), std::nullopt);
        QCOMPARE(store.item(kApp, u"endpoint"_qs), std::nullopt);
        // Only the api_key line is taken out; the lines around it keep their text and order.
        QCOMPARE(fileText(), QByteArray("endpoint: https://e\nmodel: m\n"));
        // Qt reports the rights of the owner and of the current user separately, so a file with
        // mode 0600 that belongs to this user shows all four flags. Any group or other flag would
        // break the equality.
        QCOMPARE(QFile::permissions(home() + u"/config.yaml"_qs),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(defaults.keys(), QStringList {u"colorTheme"_qs});
        // The engine's items stay, and its key is not taken back in...
        QCOMPARE(store.item(kEngineKey, u"legacy"_qs), std::optional(QByteArray("engine")));
        QCOMPARE(credentials.storedAPIKey(), std::nullopt);
        // The endpoint is still in the file, so this is false for want of a key.
        QVERIFY(!credentials.hasCloudCredentials());
        // Checked after the lookups above, since a lookup is what would copy the engine's key into
        // the app's item.
        QCOMPARE(store.item(kApp, u"api_key"_qs), std::nullopt);
        // ...until a sign-in completes.
        credentials.noteSignedIn();
        QCOMPARE(credentials.storedAPIKey(), std::optional(u"engine"_qs));
    }

    // Clearing when there is nothing to clear must not bring the home directory into being. The
    // defaults file is therefore placed beside that directory, not in it.
    void cleanUpWithoutFileCreatesNone()
    {
        MemoryStore store;
        platform::Defaults defaults(m_dir.path() + u"/defaults2.ini"_qs);
        StoredCloudCredentials credentials(home(), store, Switches());
        QCOMPARE(credentials.configFileAPIKey(), std::nullopt);
        credentials.clearStoredCredentials(defaults);
        QVERIFY(!QFile::exists(home() + u"/config.yaml"_qs));
        QVERIFY(!QFile::exists(home()));
    }

    // Storing a key lifts the block just as noteSignedIn() does. The fresh key is then found
    // first, although the engine's legacy key is still there.
    void aStoredKeyLiftsTheCleanUpBlock()
    {
        MemoryStore store;
        store.items[{kEngineKey, u"legacy"_qs}] = "engine";
        platform::Defaults defaults(m_dir.path() + u"/defaults3.ini"_qs);
        StoredCloudCredentials credentials(home(), store, Switches());
        credentials.clearStoredCredentials(defaults);
        QVERIFY(credentials.engineImportBlocked());
        credentials.storeCloudCredentials(u"fresh"_qs);
        QVERIFY(!credentials.engineImportBlocked());
        QCOMPARE(credentials.storedAPIKey(), std::optional(u"fresh"_qs));
    }

    // Tells a value that was not supplied from one supplied as empty. The name is never set and
    // the plan is nullopt, so Old and pro stay; the picture is set to a null string, so its old
    // entry is removed. The second call supplies all three and replaces them.
    void profile()
    {
        platform::Defaults defaults(m_dir.path() + u"/profile.ini"_qs);
        defaults.setValue(u"userDisplayName"_qs, u"Old"_qs);
        defaults.setValue(u"userPictureURL"_qs, u"https://old"_qs);
        defaults.setValue(u"userPlanTier"_qs, u"pro"_qs);
        MemoryStore store;
        StoredCloudCredentials credentials(home(), store, Switches());
        AuthLoginUser user;
        user.email = u"a@b.c"_qs;
        user.username = u"ab"_qs;
        user.picture = QString();
        credentials.storeUserProfile(defaults, user, std::nullopt);
        QCOMPARE(defaults.string(u"userEmail"_qs), std::optional(u"a@b.c"_qs));
        QCOMPARE(defaults.string(u"userName"_qs), std::optional(u"ab"_qs));
        QCOMPARE(defaults.string(u"userDisplayName"_qs), std::optional(u"Old"_qs));
        QVERIFY(!defaults.contains(u"userPictureURL"_qs));
        QCOMPARE(defaults.string(u"userPlanTier"_qs), std::optional(u"pro"_qs));
        user.name = u"New"_qs;
        user.picture = u"https://new"_qs;
        credentials.storeUserProfile(defaults, user, u"max"_qs);
        QCOMPARE(defaults.string(u"userDisplayName"_qs), std::optional(u"New"_qs));
        QCOMPARE(defaults.string(u"userPictureURL"_qs), std::optional(u"https://new"_qs));
        QCOMPARE(defaults.string(u"userPlanTier"_qs), std::optional(u"max"_qs));
    }

    // A writer killed at any moment leaves the old file or the new one,
    // never a mix, and never readable by others.
    void killedWriteLeavesOldOrNewFile()
    {
        // The long key makes each write large enough that a kill has a fair chance of landing in
        // the middle of one.
        const QByteArray oldText =
                "endpoint: \"https://old\"\napi_key: \"" + QByteArray(200000, 'o') + "\"\n";
        const QByteArray newText =
                "endpoint: \"https://new\"\napi_key: \"" + QByteArray(200000, 'n') + "\"\n";
        MemoryStore store;
        StoredCloudCredentials credentials(home(), store, Switches());
        // Written before the first fork, so a complete file exists even if the child is killed
        // before it finishes a write.
        credentials.writeConfigFile(QString::fromUtf8(oldText));
        for (int round = 0; round < 12; ++round) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The child never leaves this loop, so it cannot return into the test framework
                // and run the remaining tests a second time. It writes the new text first and then
                // alternates.
                for (int i = 0;; ++i)
                    credentials.writeConfigFile(QString::fromUtf8(i % 2 ? oldText : newText));
            }
            // The delay grows from 2 ms in the first round to 20.7 ms in the twelfth, which moves
            // the kill to different points of the write cycle.
            usleep(useconds_t(2000 + round * 1700));
            // SIGKILL cannot be caught, so no destructor or clean-up code runs in the child.
            kill(child, SIGKILL);
            int status = 0;
            // Waits until the child is gone, so the file can no longer change while it is read,
            // and leaves no zombie behind.
            waitpid(child, &status, 0);
            const QByteArray text = fileText();
            QVERIFY2(text == oldText || text == newText, "a torn configuration file");
            struct stat info
            {
            };
            QCOMPARE(::stat(QFile::encodeName(credentials.configFilePath()).constData(), &info), 0);
            // The mask drops the file type bits and leaves the permissions. The mode is checked in
            // each round, since the file found may come from any of the child's writes.
            QCOMPARE(info.st_mode & 0777, mode_t(0600));
        }
    }

    // The hint is added only for a loopback endpoint with a scheme. In the other rows the message
    // comes back unchanged, and localhost:8080 counts as not loopback, just as in endpoint
    // resolution.
    void endpointHint_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("loopback") << u"http://localhost:8080"_qs
                                  << u"Failed (endpoint: http://localhost:8080; local Cloud "
                                     "Google OAuth may be missing)"_qs;
        QTest::newRow("remote") << u"https://remote"_qs << u"Failed"_qs;
        QTest::newRow("no scheme") << u"localhost:8080"_qs << u"Failed"_qs;
    }

    void endpointHint()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, expected);
        QCOMPARE(StoredCloudCredentials::endpointHintMessage(u"Failed"_qs, endpoint), expected);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCloudCredentials)
#include "tst_cloud_credentials.moc"

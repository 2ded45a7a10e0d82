// The credential holder against a secret store of the test's own.

#include "cloud/auth/AuthManager.h"

#include "support/WaitTask.h"

#include <QCoroTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace vantor;
using platform::SecretStoreError;
using test::wait;

// Lets Reason be used as a test data column. The macro specializes a Qt template, so it has to
// stand at global scope.
Q_DECLARE_METATYPE(vantor::platform::SecretStoreError::Reason)

namespace {

// Keeps items in memory; records every call; can fail or answer late.
class FakeSecretStore final : public platform::SecretStore
{
public:
    // One recorded request. The secret is filled for writes and left empty for reads and removals.
    struct Call
    {
        QString operation;
        QString service;
        QString account;
        QByteArray secret;
    };

    QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override
    {
        // Recorded before the delay and the failure check, so refused and unfinished calls are
        // counted too.
        calls.append({u"read"_qs, service, account, {}});
        if (readDelayMs > 0) {
            // The timer lives in the coroutine frame, so it survives the suspension and resumes
            // the read when it fires. With no delay the read completes without suspending.
            QTimer timer;
            timer.start(readDelayMs);
            co_await timer;
        }
        // The exception is kept in the task and rethrown to whoever awaits it. A missing item is
        // no failure: it gives an empty optional below.
        if (failure)
            throw SecretStoreError(*failure, u"refused"_qs);
        const auto it = items.constFind({service, account});
        co_return it == items.cend() ? std::nullopt : std::optional(*it);
    }
    QCoro::Task<> write(QString service, QString account, QByteArray secret) override
    {
        calls.append({u"write"_qs, service, account, secret});
        // Checked before the insert, so a refused write leaves the earlier item untouched.
        if (failure)
            throw SecretStoreError(*failure, u"refused"_qs);
        items.insert({service, account}, secret);
        // Without this the function would contain no coroutine keyword and would not be a
        // coroutine at all.
        co_return;
    }
    QCoro::Task<> remove(QString service, QString account) override
    {
        calls.append({u"remove"_qs, service, account, {}});
        if (failure)
            throw SecretStoreError(*failure, u"refused"_qs);
        items.remove({service, account});
        co_return;
    }

    QMap<std::pair<QString, QString>, QByteArray> items;
    QList<Call> calls;
    // While set, all three operations throw with this reason; tests can switch it on partway
    // through.
    std::optional<SecretStoreError::Reason> failure;
    int readDelayMs = 0;
};

const QString kKey = u"run.morvane.quillmar.test"_qs;

} // namespace

class TestAuthManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a key the holder works from memory alone. A store is passed anyway, so its empty
    // call list at the end proves that it is not touched.
    void memoryOnlyHolderNeverCallsTheStore()
    {
        FakeSecretStore store;
        AuthManager auth(std::nullopt, &store);
        QVERIFY(!wait(auth.hasCredential()));
        QVERIFY(wait(auth.authHeaders()).isEmpty());
        wait(auth.setBearerToken(u"t"_qs));
        QCOMPARE(wait(auth.bearerToken()), std::optional(u"t"_qs));
        wait(auth.setAPIKey(u"k"_qs));
        // A holder has one credential at a time: setting the API key replaced the bearer token.
        QVERIFY(!wait(auth.bearerToken()));
        QCOMPARE(wait(auth.authHeaders()), (QMap<QString, QString> {{u"X-API-Key"_qs, u"k"_qs}}));
        // An empty token still counts as a credential and gives the header value "Bearer " with
        // nothing after the space, unlike clear(), which leaves no header.
        wait(auth.setCredential(AuthCredential::bearer(QString())));
        QCOMPARE(wait(auth.authHeaders()),
                 (QMap<QString, QString> {{u"Authorization"_qs, u"Bearer "_qs}}));
        wait(auth.clear());
        QVERIFY(!wait(auth.hasCredential()));
        QVERIFY(wait(auth.authHeaders()).isEmpty());
        QVERIFY(store.calls.isEmpty());
    }

    // The text before the colon selects the kind. A value without a known prefix is taken whole as
    // a bearer token, and bytes that are not valid UTF-8 restore nothing.
    void restoresAtCreation_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("headerName");
        QTest::addColumn<QString>("headerValue");
        QTest::newRow("bearer") << QByteArray("bearer:tok") << true << u"Authorization"_qs
                                << u"Bearer tok"_qs;
        QTest::newRow("empty api key")
                << QByteArray("api_key:") << true << u"X-API-Key"_qs << QString();
        QTest::newRow("no prefix")
                << QByteArray("raw") << true << u"Authorization"_qs << u"Bearer raw"_qs;
        QTest::newRow("not utf-8")
                << QByteArray("bearer:\xff\xfe") << false << QString() << QString();
    }
    void restoresAtCreation()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, restored);
        QFETCH(QString, headerName);
        QFETCH(QString, headerValue);
        FakeSecretStore store;
        store.items.insert({kKey, u"bearer"_qs}, stored);
        AuthManager auth(kKey, &store);
        QCOMPARE(wait(auth.hasCredential()), restored);
        const auto headers = wait(auth.authHeaders());
        QCOMPARE(headers.size(), restored ? 1 : 0);
        if (restored)
            QCOMPARE(headers.value(headerName), headerValue);
        // Two queries but a single read: the item is fetched once and then served from memory.
        QCOMPARE(store.calls.size(), 1);
        QCOMPARE(store.calls.first().operation, u"read"_qs);
        QCOMPARE(store.calls.first().account, u"bearer"_qs);
    }

    // Both kinds go to the one account "bearer", so switching from a token to an API key
    // overwrites the item instead of leaving two.
    void storesWithTheCasePrefix()
    {
        FakeSecretStore store;
        AuthManager auth(kKey, &store);
        wait(auth.setBearerToken(u"tok"_qs));
        QCOMPARE(store.items.value({kKey, u"bearer"_qs}), QByteArray("bearer:tok"));
        wait(auth.setAPIKey(u"key"_qs));
        QCOMPARE(store.items.value({kKey, u"bearer"_qs}), QByteArray("api_key:key"));
        wait(auth.setCredential(AuthCredential::bearer(u"b"_qs)));
        QCOMPARE(store.items.value({kKey, u"bearer"_qs}), QByteArray("bearer:b"));
        wait(auth.clear());
        QVERIFY(store.items.isEmpty());
        QCOMPARE(store.calls.last().operation, u"remove"_qs);
        // Every write replaced the item in one call: nothing was deleted first.
        QCOMPARE(std::count_if(store.calls.cbegin(), store.calls.cend(),
                               [](const auto &call) { return call.operation == u"remove"; }),
                 1);
    }

    void storeFailuresKeepTheCredential_data()
    {
        QTest::addColumn<SecretStoreError::Reason>("reason");
        QTest::newRow("locked") << SecretStoreError::Reason::locked;
        QTest::newRow("failed") << SecretStoreError::Reason::failed;
    }
    void storeFailuresKeepTheCredential()
    {
        QFETCH(SecretStoreError::Reason, reason);
        FakeSecretStore store;
        store.items.insert({kKey, u"bearer"_qs}, "bearer:old");
        AuthManager auth(kKey, &store);
        // Awaiting the token here lets the restore finish before the failure is switched on;
        // otherwise the read itself could be refused.
        QCOMPARE(wait(auth.bearerToken()), std::optional(u"old"_qs));
        store.failure = reason;
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(u"storing the credential failed"_qs));
        wait(auth.setAPIKey(u"new"_qs));
        QCOMPARE(wait(auth.authHeaders()), (QMap<QString, QString> {{u"X-API-Key"_qs, u"new"_qs}}));
        // The failed replacement left the earlier item in place.
        QCOMPARE(store.items.value({kKey, u"bearer"_qs}), QByteArray("bearer:old"));
        wait(auth.clear()); // a failed delete is ignored
        QVERIFY(!wait(auth.hasCredential()));
    }

    void unreadableStoreStartsEmpty()
    {
        FakeSecretStore store;
        store.items.insert({kKey, u"bearer"_qs}, "bearer:old");
        // Set before the holder exists, so its first read is refused. The error must not reach the
        // caller, who just sees no credential.
        store.failure = SecretStoreError::Reason::locked;
        AuthManager auth(kKey, &store);
        QVERIFY(!wait(auth.hasCredential()));
    }

    void operationsWaitForTheRestore()
    {
        FakeSecretStore store;
        store.items.insert({kKey, u"bearer"_qs}, "bearer:stored");
        // Keeps the restore pending while setAPIKey is called. If the call did not wait, the late
        // "bearer:stored" could replace the fresh key in memory.
        store.readDelayMs = 100;
        AuthManager auth(kKey, &store);
        // Asked before the stored item has arrived: it still wins over it.
        wait(auth.setAPIKey(u"fresh"_qs));
        QCOMPARE(wait(auth.authHeaders()),
                 (QMap<QString, QString> {{u"X-API-Key"_qs, u"fresh"_qs}}));
        QCOMPARE(store.items.value({kKey, u"bearer"_qs}), QByteArray("api_key:fresh"));
    }

    void holdersOnOneKeyShareTheItem()
    {
        FakeSecretStore store;
        AuthManager first(kKey, &store);
        wait(first.setBearerToken(u"one"_qs));
        // Created after the first write was awaited, so the item is there to restore.
        AuthManager second(kKey, &store);
        QCOMPARE(wait(second.bearerToken()), std::optional(u"one"_qs));
        wait(second.setAPIKey(u"two"_qs));
        // Each holder keeps its own credential; the item holds the last write.
        QCOMPARE(wait(first.bearerToken()), std::optional(u"one"_qs));
        // A holder created now restores the last write, "api_key:two", although the first holder
        // still answers with "one".
        AuthManager third(kKey, &store);
        QCOMPARE(wait(third.authHeaders()),
                 (QMap<QString, QString> {{u"X-API-Key"_qs, u"two"_qs}}));
    }
};

// Provides a QCoreApplication, whose event loop the delayed read's timer needs.
QTEST_GUILESS_MAIN(TestAuthManager)
#include "tst_auth_manager.moc"

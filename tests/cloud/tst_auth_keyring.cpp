// The credential holder with the real secret store: gnome-keyring on a
// private session bus, first absent, then running, then locked.

#include "cloud/auth/AuthManager.h"

#include "support/KeyringDaemon.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QRegularExpression>
#include <QTest>

using namespace vantor;
using test::KeyringDaemon;
using test::wait;
using test::WarningCollector;

namespace {

// The service name under which the item is stored. The tests share it, so an item left by one is
// visible to the next.
const QString kKey = u"run.morvane.quillmar.keyring-test"_qs;

} // namespace

// The slots depend on their order, which Qt Test takes from the declarations: the first needs no
// secret service, the second starts one in m_keyring, and the third locks that same daemon.
class TestAuthKeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSecretServiceTheCredentialStaysInMemory()
    {
        WarningCollector::install();
        AuthManager first(kKey);
        wait(first.setBearerToken(u"t1"_qs));
        wait(first.setAPIKey(u"k1"_qs));
        AuthManager second(kKey);
        // The first holder's key exists only in its own memory, so a new holder finds nothing to
        // restore.
        QVERIFY(!wait(second.hasCredential()));
        wait(second.clear());
        QCOMPARE(wait(first.authHeaders()), (QMap<QString, QString> {{u"X-API-Key"_qs, u"k1"_qs}}));
        WarningCollector::uninstall();
        // Said once for the whole run.
        QCOMPARE(WarningCollector::text().count(u"no Secret Service"_qs), 1);
    }

    void storedItemIsSharedByHoldersOnOneKey()
    {
        QVERIFY(m_keyring.start());
        AuthManager first(kKey);
        wait(first.setBearerToken(u"tok"_qs));
        // The account stays "bearer" for both kinds of credential; the prefix inside the secret
        // tells them apart.
        QCOMPARE(KeyringDaemon::lookup(kKey, u"bearer"_qs),
                 std::optional(QByteArray("bearer:tok")));
        AuthManager second(kKey);
        QCOMPARE(wait(second.bearerToken()), std::optional(u"tok"_qs));

        // Both write; the item holds the last write, each holder its own.
        auto a = first.setAPIKey(u"from-first"_qs);
        // QCoro tasks start when called, so both writes are under way before either is awaited.
        auto b = second.setAPIKey(u"from-second"_qs);
        wait(std::move(a));
        wait(std::move(b));
        QCOMPARE(KeyringDaemon::lookup(kKey, u"bearer"_qs),
                 std::optional(QByteArray("api_key:from-second")));
        QCOMPARE(wait(first.authHeaders()),
                 (QMap<QString, QString> {{u"X-API-Key"_qs, u"from-first"_qs}}));

        wait(second.clear());
        QVERIFY(!KeyringDaemon::lookup(kKey, u"bearer"_qs));
        AuthManager third(kKey);
        QVERIFY(!wait(third.hasCredential()));
    }

    void lockedKeyringLeavesTheHolderInMemory()
    {
        AuthManager writer(kKey);
        wait(writer.setBearerToken(u"before-lock"_qs));
        // Locking comes after the write, so an item exists that the next holder cannot read.
        QVERIFY(m_keyring.lock());
        AuthManager restored(kKey);
        QVERIFY(!wait(restored.hasCredential()));
        // Must be registered before the write that logs it; Qt Test fails the test if the message
        // does not come.
        QTest::ignoreMessage(
                QtCriticalMsg,
                QRegularExpression(u"storing the credential failed.*reason=locked"_qs));
        wait(restored.setBearerToken(u"after-lock"_qs));
        QCOMPARE(wait(restored.bearerToken()), std::optional(u"after-lock"_qs));
    }

private:
    KeyringDaemon m_keyring;
};

QTEST_GUILESS_MAIN(TestAuthKeyring)
#include "tst_auth_keyring.moc"

// The Secret Service store against gnome-keyring on a private session bus:
// first with no Secret Service at all, then with one, then locked.

#include "platform/SecretStore.h"

#include "support/KeyringDaemon.h"
#include "support/WaitTask.h"

#include <QTest>

using namespace vantor;
using platform::SecretStore;
using platform::SecretStoreError;
using test::KeyringDaemon;
using test::wait;

namespace {

// Every item is found by service and account together, so these tests use a service name of their
// own.
const QString kService = u"run.morvane.quillmar.test"_qs;

// Runs the task to its end and gives the reason it failed, or nothing if it succeeded; the task's
// own result is dropped. Any other exception passes through and fails the test.
template<typename T>
std::optional<SecretStoreError::Reason> failureOf(QCoro::Task<T> task)
{
    try {
        wait(std::move(task));
    } catch (const SecretStoreError &error) {
        return error.reason();
    }
    return std::nullopt;
}

} // namespace

// The order of the tests matters, and QtTest runs them as declared: the first needs a bus without
// a service, the second starts the keyring for those after it, and the last one locks it.
class TestSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSecretServiceEveryCallIsUnavailable()
    {
        SecretStore &store = SecretStore::system();
        // Wrapped in an optional to have the type failureOf() returns, as QCOMPARE needs.
        const auto unavailable = std::optional(SecretStoreError::Reason::unavailable);
        QCOMPARE(failureOf(store.read(kService, u"a"_qs)), unavailable);
        QCOMPARE(failureOf(store.write(kService, u"a"_qs, "s")), unavailable);
        QCOMPARE(failureOf(store.remove(kService, u"a"_qs)), unavailable);
    }

    void serviceStartedLaterIsFound()
    {
        QVERIFY(m_keyring.start());
        // The store that just failed must now reach the service. An empty result without an
        // exception means that no such item exists, which is not a failure.
        QVERIFY(!wait(SecretStore::system().read(kService, u"a"_qs)));
    }

    void writeReplacesAndRemoveDeletes()
    {
        SecretStore &store = SecretStore::system();
        wait(store.write(kService, u"a"_qs, "first"));
        wait(store.write(kService, u"a"_qs, "second"));
        QCOMPARE(wait(store.read(kService, u"a"_qs)), std::optional(QByteArray("second")));
        // The item carries exactly the two attributes other programs look for.
        QCOMPARE(KeyringDaemon::lookup(kService, u"a"_qs), std::optional(QByteArray("second")));
        // Another account, and below it another service with the same account: a match on one of
        // the two is not enough.
        QVERIFY(!wait(store.read(kService, u"b"_qs)));
        QVERIFY(!wait(store.read(u"other.service"_qs, u"a"_qs)));
        wait(store.remove(kService, u"a"_qs));
        QVERIFY(!wait(store.read(kService, u"a"_qs)));
        QVERIFY(!KeyringDaemon::lookup(kService, u"a"_qs));
        wait(store.remove(kService, u"a"_qs)); // no item is no failure
    }

    void readsItemsOtherProgramsStored()
    {
        // Put in without the store, so reading it shows that the store does not rely on anything
        // only its own write() adds.
        QVERIFY(KeyringDaemon::store(kService, u"engine"_qs, "from elsewhere"));
        QCOMPARE(wait(SecretStore::system().read(kService, u"engine"_qs)),
                 std::optional(QByteArray("from elsewhere")));
    }

    void callsRunInTheOrderMade()
    {
        SecretStore &store = SecretStore::system();
        // All three calls are made before any is waited for. The read is waited for first and must
        // still see the second write.
        auto first = store.write(kService, u"order"_qs, "one");
        auto second = store.write(kService, u"order"_qs, "two");
        auto read = store.read(kService, u"order"_qs);
        QCOMPARE(wait(std::move(read)), std::optional(QByteArray("two")));
        // Waited for as well, so that a failed write is reported and none is still running when
        // the test ends.
        wait(std::move(first));
        wait(std::move(second));
    }

    void lockedKeyringRefuses()
    {
        SecretStore &store = SecretStore::system();
        // Stored while the keyring is still open, so the refusal below cannot come from a missing
        // item.
        wait(store.write(kService, u"locked"_qs, "kept"));
        QVERIFY(m_keyring.lock());
        // No one can answer the unlock prompt on this bus.
        QCOMPARE(failureOf(store.read(kService, u"locked"_qs)),
                 std::optional(SecretStoreError::Reason::locked));
        // Replacing the item is refused as well, and with the same reason, which differs from that
        // of a missing service.
        QCOMPARE(failureOf(store.write(kService, u"locked"_qs, "new")),
                 std::optional(SecretStoreError::Reason::locked));
    }

private:
    // A member and not a local variable, because the keyring started in one test has to go on
    // running for the later ones.
    KeyringDaemon m_keyring;
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secret_store.moc"

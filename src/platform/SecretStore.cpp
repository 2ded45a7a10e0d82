/*
 * Reads, writes and removes secrets through libsecret's blocking calls, shared by an asynchronous
 * and a blocking store. Each operation runs inside withService, which sets the time limit, asks
 * the bus for the service, connects, and runs the operation's body. Results travel as an Outcome,
 * so nothing is thrown on the way; the stores' checked() turns a failure into SecretStoreError at
 * the end. The asynchronous store queues its calls on a pool with one thread, while the blocking
 * one runs them on the caller's thread.
 */
#include "platform/SecretStore.h"

// GLib's D-Bus headers name struct members "signals", which Qt defines as a
// keyword macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QCoroFuture>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace vantor::platform {

namespace {

using Reason = SecretStoreError::Reason;

// One schema for every item: matched by its attributes alone, so items that
// another program wrote under the same service and account are found too.
const SecretSchema &itemSchema()
{
    static const SecretSchema schema = {"run.morvane.quillmar.Secret",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {
                                                {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return schema;
}

// An unlock prompt that nobody answers must not hold every later call.
constexpr auto kCallLimit = 60s;

// Cancels the call's GCancellable when the limit passes first.
class Deadline
{
public:
    // The watcher thread starts here, in the initialiser list, and sleeps until the call ends or
    // the limit passes.
    Deadline()
        : m_cancellable(g_cancellable_new())
        , m_watch([this] {
            std::unique_lock lock(m_mutex);
            // The predicate is tested before the first wait and after each wake-up, so a call that
            // ended before the thread got here returns at once, and a spurious wake-up cancels
            // nothing. A false result means the limit passed with the call still running.
            if (!m_ended.wait_for(lock, kCallLimit, [this] { return m_done; }))
                g_cancellable_cancel(m_cancellable);
        })
    {
    }
    // The order matters: the flag is set under the lock so the watcher cannot miss it, the
    // notification wakes it, and the join waits until it has finished with the cancellable.
    // Releasing the cancellable before the join could leave the watcher cancelling a freed object.
    ~Deadline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
        g_object_unref(m_cancellable);
    }
    // The watcher holds `this`, so the object must stay where it was built.
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;

    GCancellable *cancellable() const { return m_cancellable; }

private:
    GCancellable *m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    // Declared last, because members are initialised in the order of declaration: the mutex, the
    // condition and the flag must exist before the thread that uses them starts.
    std::thread m_watch;
};

// What an operation ended with. With `failure` empty the call succeeded, and `value` is then
// filled for a secret that was read, and empty for an item that does not exist or for a finished
// write or removal.
struct Outcome
{
    std::optional<QByteArray> value;
    std::optional<Reason> failure;
    QString message;

    static Outcome failed(Reason reason, QString message)
    {
        return {std::nullopt, reason, std::move(message)};
    }
};

// Tells whether the error means that nobody answers on the bus, as opposed to a service that
// answered with a refusal. The domain is compared first, since GLib's error codes are plain
// numbers that have a meaning only within their domain.
bool isServiceMissing(const GError *error)
{
    if (error->domain != G_DBUS_ERROR)
        return false;
    switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
    case G_DBUS_ERROR_DISCONNECTED:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
        return true;
    default:
        return false;
    }
}

// Takes over `error`, which must not be null, and frees it; the caller must not use it afterwards.
// The message is copied into a QString first for that reason.
Outcome fromError(GError *error)
{
    const QString text = QString::fromUtf8(error->message);
    Outcome outcome;
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
        outcome = Outcome::failed(Reason::locked, text);
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        // The cancellable is cancelled by Deadline alone, so a cancelled call is one that ran out
        // of time, and the message says so in place of GLib's.
        outcome = Outcome::failed(Reason::failed,
                                  QStringLiteral("The secret store gave no answer in time"));
    } else if (isServiceMissing(error)) {
        // Forget the connection, so a Secret Service started later is found.
        secret_service_disconnect();
        outcome = Outcome::failed(Reason::unavailable, text);
    } else {
        outcome = Outcome::failed(Reason::failed, text);
    }
    g_error_free(error);
    return outcome;
}

// The bus name libsecret talks to (its test suites set another).
const char *serviceBusName()
{
    const char *name = g_getenv("SECRET_SERVICE_BUS_NAME");
    return name ? name : "org.freedesktop.secrets";
}

// A failure when the session bus has no Secret Service and cannot start one,
// asked of the bus itself before libsecret is. libsecret would build its
// proxy for the missing service on every call, only to give it up, and the
// proxy GLib gives up that way keeps small blocks of its signal
// subscriptions for ever: a desktop without a keyring would leak a little
// on every lookup. Nothing when a service is there, or the bus could not
// say (libsecret then finds out itself).
std::optional<Outcome> missingService(GCancellable *cancellable)
{
    GError *error = nullptr;
    // Gives a reference to the connection GLib shares across the process; the unref further down
    // returns that reference and does not close the bus for others.
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error);
    if (!bus) {
        Outcome outcome = fromError(error);
        // Without a session bus there can be no service, so whatever kind of failure fromError
        // found, a timeout included, the caller is told "unavailable".
        outcome.failure = Reason::unavailable;
        return outcome;
    }
    const char *name = serviceBusName();
    // Calls one method of the bus daemon itself. The call takes over the floating `parameters`,
    // checks the reply against `type`, and on failure returns null and sets the shared `error`,
    // which is why that must still be null before each call.
    const auto ask = [&](const char *method, GVariant *parameters, const char *type) {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", method, parameters,
                                           G_VARIANT_TYPE(type), G_DBUS_CALL_FLAGS_NONE, -1,
                                           cancellable, &error);
    };
    bool present = false;
    if (GVariant *owned = ask("NameHasOwner", g_variant_new("(s)", name), "(b)")) {
        gboolean hasOwner = FALSE;
        g_variant_get(owned, "(b)", &hasOwner);
        g_variant_unref(owned);
        present = hasOwner;
    }
    // A name without an owner may still belong to a service the bus can start on demand, so the
    // second question is asked only when the first was answered with no.
    if (!present && !error) {
        if (GVariant *names = ask("ListActivatableNames", nullptr, "(as)")) {
            GVariantIter *iter = nullptr;
            g_variant_get(names, "(as)", &iter);
            const gchar *activatable = nullptr;
            // "&s" lends the string from inside `names` without copying it, so `names` is released
            // only after the loop.
            while (g_variant_iter_loop(iter, "&s", &activatable))
                present = present || g_strcmp0(activatable, name) == 0;
            g_variant_iter_free(iter);
            g_variant_unref(names);
        }
    }
    g_object_unref(bus);
    // An unanswered question is not a missing service: the error is dropped and the caller goes on
    // to libsecret.
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    if (present)
        return std::nullopt;
    // A service that was there before is looked up afresh once one starts.
    secret_service_disconnect();
    return Outcome::failed(Reason::unavailable,
                           QStringLiteral("No Secret Service (%1) on the session bus")
                                   .arg(QString::fromUtf8(name)));
}

// Runs `body(service, cancellable, &error)` against the session's Secret Service.
template<typename Body>
Outcome withService(Body body)
{
    // One limit for the whole operation: the questions to the bus, the connection and the body
    // share the same 60 seconds. If the first steps take 20, the body has 40 left.
    const Deadline deadline;
    if (std::optional<Outcome> missing = missingService(deadline.cancellable()))
        return *missing;
    GError *error = nullptr;
    // Opening the session here means that a failure to agree on the transfer of secrets shows up
    // now, before the body runs.
    SecretService *service =
            secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.cancellable(), &error);
    if (!service) {
        Outcome outcome = fromError(error);
        // A general failure to connect, a timeout included, counts as an unreachable service; a
        // reason that fromError found more exactly, such as "locked", is kept.
        if (outcome.failure == Reason::failed)
            outcome.failure = Reason::unavailable;
        // Drops libsecret's shared service object, so the next call connects afresh.
        secret_service_disconnect();
        return outcome;
    }
    Outcome outcome = body(service, deadline.cancellable(), &error);
    g_object_unref(service);
    // An error set by the body wins over the Outcome it returned. That lets the bodies below
    // return an Outcome without looking at `error` themselves.
    if (error)
        return fromError(error);
    return outcome;
}

// Builds the attributes that identify an item. The caller owns the table and must unref it. The
// closing nullptr ends the argument list and cannot be left out.
GHashTable *attributesOf(const QByteArray &service, const QByteArray &account)
{
    return secret_attributes_build(&itemSchema(), "service", service.constData(), "account",
                                   account.constData(), nullptr);
}

Outcome readItem(const QByteArray &serviceName, const QByteArray &account)
{
    return withService([&](SecretService *service, GCancellable *cancellable, GError **error) {
        GHashTable *attributes = attributesOf(serviceName, account);
        // Without SECRET_SEARCH_ALL the search gives at most one item, so looking at the head of
        // the list is enough. A null list means either no match, which leaves the Outcome empty,
        // or an error, which withService picks up.
        GList *items = secret_service_search_sync(
                service, &itemSchema(), attributes,
                SecretSearchFlags(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), cancellable,
                error);
        g_hash_table_unref(attributes);
        Outcome outcome;
        if (items) {
            auto *item = static_cast<SecretItem *>(items->data);
            // The search asked for an unlock, so an item still locked here means the unlock did
            // not happen. It has to be told apart from a missing item, or the caller would take
            // the secret as never stored.
            if (secret_item_get_locked(item)) {
                outcome = Outcome::failed(Reason::locked,
                                          QStringLiteral("The secret's collection is locked"));
            } else if (SecretValue *value = secret_item_get_secret(item)) {
                gsize length = 0;
                const gchar *data = secret_value_get(value, &length);
                // Copies by length, so zero bytes inside the secret survive and the copy stays
                // valid after the value is released.
                outcome.value = QByteArray(data, qsizetype(length));
                secret_value_unref(value);
            } else {
                outcome = Outcome::failed(Reason::failed,
                                          QStringLiteral("The secret could not be loaded"));
            }
        }
        g_list_free_full(items, g_object_unref);
        return outcome;
    });
}

Outcome writeItem(const QByteArray &serviceName, const QByteArray &account,
                  const QByteArray &secret)
{
    return withService([&](SecretService *service, GCancellable *cancellable, GError **error) {
        GHashTable *attributes = attributesOf(serviceName, account);
        SecretValue *value = secret_value_new(secret.constData(), secret.size(), "text/plain");
        // The name a keyring manager shows for the item, such as "mail (anna)" for service "mail"
        // and account "anna"; lookups go by the attributes and not by this label.
        const QByteArray label = serviceName + " (" + account + ")";
        // Replaces an item with the same attributes in the same call.
        secret_service_store_sync(service, &itemSchema(), attributes, SECRET_COLLECTION_DEFAULT,
                                  label.constData(), value, cancellable, error);
        secret_value_unref(value);
        g_hash_table_unref(attributes);
        // The store call's own result can be ignored, since a failure also sets `error`, which
        // withService turns into a failed Outcome.
        return Outcome {};
    });
}

Outcome removeItem(const QByteArray &serviceName, const QByteArray &account)
{
    return withService([&](SecretService *service, GCancellable *cancellable, GError **error) {
        GHashTable *attributes = attributesOf(serviceName, account);
        // Returns false both on an error and when nothing matched. Only the first sets `error`, so
        // removing an item that does not exist ends as a success.
        secret_service_clear_sync(service, &itemSchema(), attributes, cancellable, error);
        g_hash_table_unref(attributes);
        return Outcome {};
    });
}

class SecretServiceStore final : public SecretStore
{
public:
    SecretServiceStore()
    {
        // One worker: calls run in the order they were made.
        m_worker.setMaxThreadCount(1);
    }

    QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override
    {
        // The lambda owns its UTF-8 copies, so the worker does not depend on the coroutine's
        // parameters while it runs.
        QFuture<Outcome> future = QtConcurrent::run(
                &m_worker, [s = service.toUtf8(), a = account.toUtf8()] { return readItem(s, a); });
        // Kept in a local, because checked() returns a reference to its argument. The worker never
        // throws for a failed call; the exception is raised here, in the awaiting coroutine.
        const Outcome outcome = co_await future;
        co_return checked(outcome).value;
    }

    QCoro::Task<> write(QString service, QString account, QByteArray secret) override
    {
        QFuture<Outcome> future =
                QtConcurrent::run(&m_worker, [s = service.toUtf8(), a = account.toUtf8(), secret] {
                    return writeItem(s, a, secret);
                });
        checked(co_await future);
    }

    QCoro::Task<> remove(QString service, QString account) override
    {
        QFuture<Outcome> future =
                QtConcurrent::run(&m_worker, [s = service.toUtf8(), a = account.toUtf8()] {
                    return removeItem(s, a);
                });
        checked(co_await future);
    }

private:
    static const Outcome &checked(const Outcome &outcome)
    {
        if (outcome.failure)
            throw SecretStoreError(*outcome.failure, outcome.message);
        return outcome;
    }

    // Its single thread is what gives the calls their order. Raising the thread count would let a
    // read overtake the write made before it.
    QThreadPool m_worker;
};

// Shares the functions above but not the other store's queue, so calls made here have no set order
// relative to the asynchronous ones.
class BlockingSecretServiceStore final : public BlockingSecretStore
{
public:
    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        return checked(readItem(service.toUtf8(), account.toUtf8())).value;
    }
    void write(const QString &service, const QString &account, const QByteArray &secret) override
    {
        checked(writeItem(service.toUtf8(), account.toUtf8(), secret));
    }
    void remove(const QString &service, const QString &account) override
    {
        checked(removeItem(service.toUtf8(), account.toUtf8()));
    }

private:
    // Takes and returns by value, unlike its namesake above, so the result does not depend on the
    // lifetime of the temporary passed in.
    static Outcome checked(Outcome outcome)
    {
        if (outcome.failure)
            throw SecretStoreError(*outcome.failure, outcome.message);
        return outcome;
    }
};

} // namespace

BlockingSecretStore &BlockingSecretStore::system()
{
    // Made on first use, which C++ guarantees to happen once even when several threads arrive
    // together, and never deleted, so a thread still running at exit keeps a valid store.
    static auto *store = new BlockingSecretServiceStore();
    return *store;
}

SecretStore &SecretStore::system()
{
    // Lives until the process ends: calls may still be running at exit.
    static auto *store = new SecretServiceStore();
    return *store;
}

} // namespace vantor::platform

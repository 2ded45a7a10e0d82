/*
 * Keeps one credential in memory, copies it to the secret store when there is a storage key, and
 * builds request headers from it. The constructor starts an asynchronous read of the stored item,
 * and the operations that use or change the credential first wait in ready() until that read has
 * ended. Setting and clearing change memory before they touch the store, and store errors are
 * caught here, so a caller sees the new state even when the store refused it.
 */
#include "cloud/auth/AuthManager.h"

#include "cloud/records/CloudJson.h"
#include "core/Text.h"
#include "platform/Log.h"

#include <QCoroSignal>
#include <QPointer>

#include <atomic>

VANTOR_DEFINE_LOG(lcAuth, "Auth")

namespace vantor {

namespace {

using platform::LogLine;
using platform::SecretStoreError;

const QString kApiKeyPrefix = QStringLiteral("api_key:");
const QString kBearerPrefix = QStringLiteral("bearer:");

QString reasonName(SecretStoreError::Reason reason)
{
    switch (reason) {
    case SecretStoreError::Reason::unavailable:
        return QStringLiteral("unavailable");
    case SecretStoreError::Reason::locked:
        return QStringLiteral("locked");
    case SecretStoreError::Reason::failed:
        break;
    }
    return QStringLiteral("failed");
}

// A run without a Secret Service says so once, not on every change.
bool reportedUnavailable(const SecretStoreError &error)
{
    // The result tells setCredential whether this case has been dealt with; false leaves the error
    // for the caller to log.
    if (error.reason() != SecretStoreError::Reason::unavailable)
        return false;
    static std::atomic<bool> said {false};
    // exchange returns the earlier value, so one caller in the whole process gets false and logs,
    // whichever holder or thread comes first.
    if (!said.exchange(true))
        qCWarning(lcAuth).noquote()
                << LogLine(QStringLiteral("auth"),
                           QStringLiteral("no Secret Service, the credential stays in memory"));
    return true;
}

} // namespace

QMap<QString, QString> AuthCredential::headers() const
{
    if (kind == Kind::apiKey)
        return {{QStringLiteral("X-API-Key"), value}};
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + value}};
}

AuthManager::AuthManager(std::optional<QString> storageKey, platform::SecretStore *store,
                         QObject *parent)
    : QObject(parent)
    , m_storageKey(std::move(storageKey))
{
    // Without a key m_store stays null and m_restoring false: ready() returns at once, and the
    // other methods must test m_storageKey before they use m_store.
    if (!m_storageKey)
        return;
    m_store = store ? store : &platform::SecretStore::system();
    // Must be set before restore() is called. The coroutine runs at once up to its first
    // suspension, and a read that ends without suspending would clear the flag before it was set,
    // leaving ready() waiting for good.
    m_restoring = true;
    restore(QPointer<AuthManager>(this));
}

AuthCredential AuthManager::credentialFromStored(const QString &stored)
{
    if (stored.startsWith(kApiKeyPrefix))
        return AuthCredential::apiKey(stored.mid(kApiKeyPrefix.size()));
    if (stored.startsWith(kBearerPrefix))
        return AuthCredential::bearer(stored.mid(kBearerPrefix.size()));
    return AuthCredential::bearer(stored);
}

QString AuthManager::storedValue(const AuthCredential &credential)
{
    // The prefix is added even to text that looks prefixed: the token "api_key:x" is stored as
    // "bearer:api_key:x" and reads back as the bearer token "api_key:x".
    return (credential.kind == AuthCredential::Kind::apiKey ? kApiKeyPrefix : kBearerPrefix)
            + credential.value;
}

// Static, with a guarded pointer, because the holder may be destroyed while the read is pending.
QCoro::Task<> AuthManager::restore(QPointer<AuthManager> self)
{
    std::optional<QByteArray> stored;
    try {
        stored = co_await self->m_store->read(*self->m_storageKey, storedAccount);
    } catch (const SecretStoreError &error) {
        // Nothing stored can be read: the holder starts without a credential.
        reportedUnavailable(error);
    }
    // Comes before any use of a member after the wait, since the pointer is null once the holder
    // is gone.
    if (!self)
        co_return;
    if (stored) {
        if (const auto text = text::strictUtf8(*stored); text && !self->m_credential)
            self->m_credential = credentialFromStored(*text);
    }
    // Cleared before the signal, because ready() tests the flag again when restored() wakes it and
    // the signal is sent just once.
    self->m_restoring = false;
    Q_EMIT self->restored();
}

QCoro::Task<> AuthManager::ready()
{
    while (m_restoring)
        co_await qCoro(this, &AuthManager::restored);
}

QCoro::Task<> AuthManager::setBearerToken(QString token)
{
    co_await setCredential(AuthCredential::bearer(std::move(token)));
}

QCoro::Task<> AuthManager::setAPIKey(QString key)
{
    co_await setCredential(AuthCredential::apiKey(std::move(key)));
}

QCoro::Task<> AuthManager::setCredential(AuthCredential credential)
{
    co_await ready();
    m_credential = credential;
    if (!m_storageKey)
        co_return;
    // One call replaces the stored item, so a failed write keeps the earlier one.
    const QString key = *m_storageKey;
    try {
        co_await m_store->write(key, storedAccount, storedValue(credential).toUtf8());
    } catch (const SecretStoreError &error) {
        if (!reportedUnavailable(error))
            qCCritical(lcAuth).noquote() << LogLine(QStringLiteral("auth"),
                                                    QStringLiteral("storing the credential failed"))
                                                    .kv(u"service", key)
                                                    .kv(u"reason", reasonName(error.reason()));
    }
}

QCoro::Task<std::optional<QString>> AuthManager::bearerToken()
{
    co_await ready();
    if (m_credential && m_credential->kind == AuthCredential::Kind::bearer)
        co_return m_credential->value;
    co_return std::nullopt;
}

QCoro::Task<bool> AuthManager::hasCredential()
{
    co_await ready();
    co_return m_credential.has_value();
}

QCoro::Task<QMap<QString, QString>> AuthManager::authHeaders()
{
    co_await ready();
    co_return m_credential ? m_credential->headers() : QMap<QString, QString>();
}

QCoro::Task<> AuthManager::clear()
{
    co_await ready();
    m_credential.reset();
    if (!m_storageKey)
        co_return;
    try {
        co_await m_store->remove(*m_storageKey, storedAccount);
    } catch (const SecretStoreError &error) {
        // A failed delete is ignored, as the holder's other store problems.
        reportedUnavailable(error);
    }
}

} // namespace vantor

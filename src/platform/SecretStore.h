#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace vantor::platform {

// The session's secret store could not do what was asked.
class SecretStoreError : public Error
{
public:
    enum class Reason {
        unavailable, // no Secret Service answers on the session bus
        locked,      // the collection stayed locked (the unlock prompt was refused or failed)
        failed,      // any other refusal, or no answer within the time limit
    };

    SecretStoreError(Reason reason, QString message)
        : Error(std::move(message))
        , m_reason(reason)
    {
    }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// Secret items identified by the two attributes "service" and "account", one
// schema for the application's and the engine's items. Nothing is ever kept
// anywhere else: without a working store the caller keeps its secret in
// memory.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The item's secret; nothing when there is no such item. Throws
    // SecretStoreError.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) = 0;
    // Stores `secret`, replacing an item with the same attributes in one step,
    // so a failed write leaves the earlier item in place. Throws SecretStoreError.
    virtual QCoro::Task<> write(QString service, QString account, QByteArray secret) = 0;
    // Removes the item; no item is no failure. Throws SecretStoreError.
    virtual QCoro::Task<> remove(QString service, QString account) = 0;

    // The Secret Service of the session bus (libsecret). Its calls run one at
    // a time, in the order they were made, off the calling thread; an unlock
    // prompt that gets no answer within a minute fails the call.
    static SecretStore &system();
};

// The same items for code that already runs on a worker thread and reads
// synchronously (the stored cloud credential's lookups): each call blocks
// until the Secret Service answers, at most a minute.
class BlockingSecretStore
{
public:
    virtual ~BlockingSecretStore() = default;

    // The item's secret; nothing when there is no such item. Throws
    // SecretStoreError.
    virtual std::optional<QByteArray> read(const QString &service, const QString &account) = 0;
    // One call that replaces an item with the same attributes. Throws
    // SecretStoreError; the earlier item then stays.
    virtual void write(const QString &service, const QString &account,
                       const QByteArray &secret) = 0;
    // No item is no failure. Throws SecretStoreError.
    virtual void remove(const QString &service, const QString &account) = 0;

    // The session bus's Secret Service; any thread, never the GUI thread.
    static BlockingSecretStore &system();
};

} // namespace vantor::platform

#pragma once

#include "platform/SecretStore.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace vantor {

// The one credential the cloud client signs its requests with.
struct AuthCredential
{
    enum class Kind { bearer, apiKey };

    Kind kind = Kind::bearer;
    QString value; // the token or key, used unchanged

    static AuthCredential bearer(QString token) { return {Kind::bearer, std::move(token)}; }
    static AuthCredential apiKey(QString key) { return {Kind::apiKey, std::move(key)}; }

    // Exactly one header: "Authorization" = "Bearer <token>" (one space, also
    // for an empty token), or "X-API-Key" = the key.
    QMap<QString, QString> headers() const;

    friend bool operator==(const AuthCredential &, const AuthCredential &) = default;
};

// Holds the cloud credential and turns it into request headers. With a
// storage key the credential is also kept in the secret store (service = the
// key, account "bearer", the secret "bearer:<token>" or "api_key:<key>"), and
// a holder made later with the same key starts with it; without one it lives
// in memory only and the store is never called.
//
// The operations run one at a time on the holder's thread, each after the
// stored credential has been restored; they never fail: store problems are
// logged and the credential stays in memory.
class AuthManager : public QObject
{
    Q_OBJECT

public:
    // The account of the stored item, for both kinds of credential.
    static inline const QString storedAccount = QStringLiteral("bearer");

    // `store` (the system's by default) is used only with a storage key and
    // must outlive the holder.
    explicit AuthManager(std::optional<QString> storageKey = std::nullopt,
                         platform::SecretStore *store = nullptr, QObject *parent = nullptr);

    const std::optional<QString> &storageKey() const { return m_storageKey; }

    QCoro::Task<> setBearerToken(QString token);
    QCoro::Task<> setAPIKey(QString key);
    QCoro::Task<> setCredential(AuthCredential credential);
    // The token of a bearer credential; nothing for an API key or no credential.
    QCoro::Task<std::optional<QString>> bearerToken();
    // True with a credential of either kind, even with empty text.
    QCoro::Task<bool> hasCredential();
    // The credential's headers; none without a credential.
    QCoro::Task<QMap<QString, QString>> authHeaders();
    // Forgets the credential and, with a storage key, deletes the stored item.
    QCoro::Task<> clear();

    // The credential a stored secret stands for: "api_key:" is tested first,
    // then "bearer:"; any other text is a bearer token as a whole.
    static AuthCredential credentialFromStored(const QString &stored);
    static QString storedValue(const AuthCredential &credential);

Q_SIGNALS:
    // The stored credential has been read (or found missing).
    void restored();

private:
    static QCoro::Task<> restore(QPointer<AuthManager> self);
    QCoro::Task<> ready();

    std::optional<AuthCredential> m_credential;
    const std::optional<QString> m_storageKey;
    platform::SecretStore *m_store = nullptr;
    bool m_restoring = false;
};

} // namespace vantor

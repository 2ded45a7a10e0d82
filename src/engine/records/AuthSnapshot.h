#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vantor {

// The engine's sign-in state. Wire values "signed_out", "pending_verification",
// "logging_in", "bootstrapping_key", "signed_in"; there is no fallback.
enum class AuthState { SignedOut, PendingVerification, LoggingIn, BootstrappingKey, SignedIn };

// Any other text throws a DecodeError at `path`.
AuthState authStateFromWire(const QString &text, const QString &path);
QString authStateToWire(AuthState state);

// The account that is signed in.
struct AuthUser
{
    QString id;
    QString email;
    bool emailVerified = false;
    std::optional<QString> name;
    std::optional<QString> tier;

    static AuthUser fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const AuthUser &) const = default;
};

// The engine's whole sign-in state at one moment (the state route, every
// state-changing sign-in route and the "auth_state_changed" event). The
// three texts read as empty when missing or null; `updatedAt` is opaque and
// only compared.
struct AuthSnapshot
{
    AuthState state = AuthState::SignedOut;
    std::optional<AuthUser> user;
    QString pendingEmail;
    QString lastErrorCode;
    QString updatedAt;

    static AuthSnapshot fromJson(const json::Reader &reader);
    // "state" and the three texts always, "user" when there is one.
    QJsonObject toJson() const;
    bool operator==(const AuthSnapshot &) const = default;
};

// The codes of a sign-in failure body's "error"; compared exactly.
namespace AuthErrorCode {
inline constexpr QStringView invalidEmail = u"invalid_email";
inline constexpr QStringView weakPassword = u"weak_password";
inline constexpr QStringView invalidRequest = u"invalid_request";
inline constexpr QStringView invalidUsername = u"invalid_username";
inline constexpr QStringView invalidCredentials = u"invalid_credentials";
inline constexpr QStringView emailNotVerified = u"email_not_verified";
inline constexpr QStringView invalidAPIKey = u"invalid_api_key";
inline constexpr QStringView wsUnauthorized = u"ws_unauthorized";
inline constexpr QStringView emailTaken = u"email_taken";
inline constexpr QStringView alreadyRegistered = u"already_registered";
inline constexpr QStringView rateLimited = u"rate_limited";
inline constexpr QStringView emailDisabled = u"email_disabled";
inline constexpr QStringView serverError = u"server_error";
inline constexpr QStringView keychainReadFailed = u"keychain_read_failed";
inline constexpr QStringView keychainWriteFailed = u"keychain_write_failed";
inline constexpr QStringView apiKeyBootstrapFailed = u"api_key_bootstrap_failed";
inline constexpr QStringView platformUnsupported = u"platform_unsupported";
} // namespace AuthErrorCode

// The one error of the engine's local sign-in routes. `network`: no engine
// answer (not sent, no response, a body that did not encode or decode);
// `daemon`: an answer with status 400 or more; `platformUnsupported`: a 503
// whose code is "platform_unsupported".
class DaemonAuthError : public vantor::Error
{
public:
    enum class Case { network, daemon, platformUnsupported };

    static DaemonAuthError network(const QString &message);
    static DaemonAuthError daemon(const QString &code, const QString &message, int httpStatus);
    static DaemonAuthError platformUnsupported();

    Case errorCase() const { return m_case; }
    // "network", the engine's code, or "platform_unsupported".
    QString code() const;
    // The text a screen shows when it has none of its own for the code.
    QString errorMessage() const;
    // daemon's status; 0 otherwise.
    int httpStatus() const { return m_status; }

    bool operator==(const DaemonAuthError &other) const
    {
        return m_case == other.m_case && m_code == other.m_code && m_text == other.m_text
                && m_status == other.m_status;
    }

private:
    DaemonAuthError(Case errorCase, QString code, QString text, int status);

    Case m_case;
    QString m_code;
    QString m_text;
    int m_status = 0;
};

// The body the engine sends with a sign-in failure; read only.
struct AuthErrorBody
{
    std::optional<QString> error;
    std::optional<QString> message;

    static AuthErrorBody fromJson(const json::Reader &reader);
};

} // namespace vantor

#include "engine/records/AuthSnapshot.h"

namespace vantor {

AuthState authStateFromWire(const QString &text, const QString &path)
{
    if (text == u"signed_out")
        return AuthState::SignedOut;
    if (text == u"pending_verification")
        return AuthState::PendingVerification;
    if (text == u"logging_in")
        return AuthState::LoggingIn;
    if (text == u"bootstrapping_key")
        return AuthState::BootstrappingKey;
    if (text == u"signed_in")
        return AuthState::SignedIn;
    throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, path,
                            QStringLiteral("unknown sign-in state: ") + text);
}

AuthSnapshot AuthSnapshot::fromJson(const json::Reader &r)
{
    AuthSnapshot snapshot;
    snapshot.state = authStateFromWire(r.string(u"state"), r.pathOf(u"state"));
    if (const auto user = r.optObject(u"user"))
        snapshot.user = AuthUser {user->string(u"id"), user->string(u"email"),
                                  user->boolean(u"emailVerified"), user->optString(u"name"),
                                  user->optString(u"tier")};
    snapshot.pendingEmail = r.optString(u"pendingEmail").value_or(QString());
    snapshot.lastErrorCode = r.optString(u"lastErrorCode").value_or(QString());
    snapshot.updatedAt = r.optString(u"updatedAt").value_or(QString());
    return snapshot;
}

} // namespace vantor

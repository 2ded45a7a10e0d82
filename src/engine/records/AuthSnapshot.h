#pragma once

#include "core/Json.h"

#include <QString>

#include <optional>

namespace vantor {

// The engine's sign-in state.
enum class AuthState { SignedOut, PendingVerification, LoggingIn, BootstrappingKey, SignedIn };

// "signed_out", ...; any other text throws a DecodeError.
AuthState authStateFromWire(const QString &text, const QString &path);

// The account that is signed in.
struct AuthUser
{
    QString id;
    QString email;
    bool emailVerified = false;
    std::optional<QString> name;
    std::optional<QString> tier;

    bool operator==(const AuthUser &) const = default;
};

// The engine's whole sign-in state at one moment. Read from an object whose
// keys are field names (engine/EngineKeys.h).
struct AuthSnapshot
{
    AuthState state = AuthState::SignedOut;
    std::optional<AuthUser> user;
    QString pendingEmail;
    QString lastErrorCode;
    QString updatedAt;

    static AuthSnapshot fromJson(const json::Reader &reader);
    bool operator==(const AuthSnapshot &) const = default;
};

} // namespace vantor

#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vantor {

// Body of the cloud's e-mail login. Both keys are always written.
struct AuthLoginRequest
{
    QString email;
    QString password;

    QJsonObject toJson() const;
};

// Body of a registration with a Google authorization code: "provider" (always
// "google"), "code" and "redirect_uri".
struct AuthGoogleRegisterRequest
{
    QString code;
    QString redirectURI;

    QJsonObject toJson() const;
};

// The user of a login answer. "email" and "username" are required.
struct AuthLoginUser
{
    QString email;
    QString username;
    std::optional<QString> name;
    std::optional<QString> picture;

    static AuthLoginUser fromJson(const json::Reader &reader);
    friend bool operator==(const AuthLoginUser &, const AuthLoginUser &) = default;
};

// The answer of login and of Google registration, read the snake-case way:
// "user_id", "tenant_id", "access_token" required; "refresh_token",
// "expires_in", "api_key", "tier", "is_new_user", "user" optional (each also
// under its field name).
struct AuthLoginResponse
{
    QString userId;
    QString tenantId;
    QString accessToken;
    std::optional<QString> refreshToken;
    std::optional<qint64> expiresIn;
    std::optional<QString> apiKey;
    std::optional<QString> tier;
    std::optional<bool> isNewUser;
    std::optional<AuthLoginUser> user;

    static AuthLoginResponse fromJson(const json::Reader &reader);
    friend bool operator==(const AuthLoginResponse &, const AuthLoginResponse &) = default;
};

// One entry of the model catalogue; keys as named, all required.
struct ModelInfo
{
    QString id;
    QString provider;
    QString tier;
    qint64 priority = 0;

    static ModelInfo fromJson(const json::Reader &reader);
    friend bool operator==(const ModelInfo &, const ModelInfo &) = default;
};

// The catalogue's envelope {"models": [...]}.
struct ModelsResponse
{
    QList<ModelInfo> models;

    static ModelsResponse fromJson(const json::Reader &reader);
};

} // namespace vantor

#include "cloud/records/SignInRecords.h"

#include "cloud/records/CloudJson.h"

namespace vantor {

using cloud::snakeKey;

QJsonObject AuthLoginRequest::toJson() const
{
    return QJsonObject {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

QJsonObject AuthGoogleRegisterRequest::toJson() const
{
    return QJsonObject {{QStringLiteral("provider"), QStringLiteral("google")},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("redirect_uri"), redirectURI}};
}

AuthLoginUser AuthLoginUser::fromJson(const json::Reader &reader)
{
    AuthLoginUser user;
    user.email = reader.string(u"email");
    user.username = reader.string(u"username");
    user.name = reader.optString(u"name");
    user.picture = reader.optString(u"picture");
    return user;
}

AuthLoginResponse AuthLoginResponse::fromJson(const json::Reader &r)
{
    AuthLoginResponse response;
    response.userId = r.string(snakeKey(r, u"user_id", u"userId"));
    response.tenantId = r.string(snakeKey(r, u"tenant_id", u"tenantId"));
    response.accessToken = r.string(snakeKey(r, u"access_token", u"accessToken"));
    response.refreshToken = r.optString(snakeKey(r, u"refresh_token", u"refreshToken"));
    response.expiresIn = r.optInt64(snakeKey(r, u"expires_in", u"expiresIn"));
    response.apiKey = r.optString(snakeKey(r, u"api_key", u"apiKey"));
    response.tier = r.optString(u"tier");
    response.isNewUser = r.optBool(snakeKey(r, u"is_new_user", u"isNewUser"));
    if (const auto user = r.optObject(u"user"))
        response.user = AuthLoginUser::fromJson(*user);
    return response;
}

ModelInfo ModelInfo::fromJson(const json::Reader &reader)
{
    ModelInfo model;
    model.id = reader.string(u"id");
    model.provider = reader.string(u"provider");
    model.tier = reader.string(u"tier");
    model.priority = reader.int64(u"priority");
    return model;
}

ModelsResponse ModelsResponse::fromJson(const json::Reader &reader)
{
    return {reader.objectList<ModelInfo>(u"models", &ModelInfo::fromJson)};
}

} // namespace vantor

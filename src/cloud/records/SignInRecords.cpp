/*
 * Writes the bodies of the two sign-in requests and reads the sign-in answer and the model
 * catalogue. Required keys go through string() and int64(), optional ones through the opt getters,
 * which leave the field without a value when the key is missing. Only the sign-in answer is read
 * under the snake-case rule.
 */
#include "cloud/records/SignInRecords.h"

#include "cloud/records/CloudJson.h"

namespace vantor {

QJsonObject AuthLoginRequest::toJson() const
{
    // The object carries the password as clear text, so whatever prints it prints the password.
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

AuthLoginResponse AuthLoginResponse::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    AuthLoginResponse response;
    response.userId = r.string(u"user_id");
    response.tenantId = r.string(u"tenant_id");
    response.accessToken = r.string(u"access_token");
    response.refreshToken = r.optString(u"refresh_token");
    // Kept as the number received; no expiry time is worked out here.
    response.expiresIn = r.optInt64(u"expires_in");
    response.apiKey = r.optString(u"api_key");
    response.tier = r.optString(u"tier");
    response.isNewUser = r.optBool(u"is_new_user");
    // The user as a whole may be absent, but one that is present must be complete: a "user"
    // holding only "email" fails the whole answer for want of "username".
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
    return {reader.readableObjectList<ModelInfo>(u"models", &ModelInfo::fromJson, u"model")};
}

} // namespace vantor

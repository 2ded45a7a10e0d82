/*
 * Converts the records of the messaging channels (Feishu/Lark, Slack, LINE, Teams, WeChat, WeCom)
 * between the cloud's JSON and structs. A fromJson reads one object through json::Reader, where
 * the plain getters are for required members and the opt ones for members that may be absent;
 * listFromJson applies it to a body that is an array. A toJson writes the same key names back and
 * leaves unset optionals out. Dates, optional texts, status words and labels go through the small
 * helpers at the top, so that all channels treat them alike. Install requests are separate types
 * because they carry secrets the install records do not have.
 */
#include "cloud/records/ChannelRecords.h"

#include "cloud/records/CloudJson.h"

namespace vantor {

namespace {

QDateTime channelDate(const json::Reader &reader, QStringView key)
{
    // The path goes along with the text so that the decoder can tell which member it is working
    // on.
    return cloud::decodeChannelDate(reader.string(key), reader.pathOf(key));
}

// Only a missing text gives nothing. A text that is there goes through the same decoder as a
// required date.
std::optional<QDateTime> optChannelDate(const json::Reader &reader, QStringView key)
{
    const std::optional<QString> text = reader.optString(key);
    if (!text)
        return std::nullopt;
    return cloud::decodeChannelDate(*text, reader.pathOf(key));
}

QString dateText(const QDateTime &date)
{
    return json::formatInternetDate(date);
}

// An unset value leaves the key out altogether instead of writing null. An empty string is a set
// value and is written.
void putOptional(QJsonObject &object, const char *key, const std::optional<QString> &value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

// Works for any T with a static fromJson taking a reader. `what` is the name of the record kind
// handed to the decoder.
template<typename T>
QList<T> listOf(const QByteArray &body, QStringView what)
{
    return cloud::decodeObjectArray<T>(
            body, [](const json::Reader &reader) { return T::fromJson(reader); }, what);
}

// A status text read as one of the known words; any other text (or none) is
// unknown, a value of another type fails.
template<typename Status, typename FromRaw>
Status readStatus(const json::Reader &reader, QStringView key, FromRaw fromRaw, Status unknown)
{
    const std::optional<QString> text = reader.optString(key);
    if (!text)
        return unknown;
    // The original word is not kept: a status of "paused" is read as unknown, and toJson then
    // writes "unknown".
    return fromRaw(*text).value_or(unknown);
}

// A display name of blanks only counts as none. The fallback is returned as it is, untrimmed, and
// may itself be empty.
QString labelOr(const QString &displayName, const QString &fallback)
{
    const QString trimmed = trimmedChannelText(displayName);
    return trimmed.isEmpty() ? fallback : trimmed;
}

// The position is the link between three lists: this table, kConfigFields and the CodingKeys enum,
// whose values serve as indexes. A new key goes to the same place in all three, or values end up
// under the wrong name.
constexpr QStringView kConfigKeys[] = {u"agent_name",      u"slack_channel",     u"feishu_chat_id",
                                       u"trigger_mode",    u"bot_open_id",       u"ms_tenant_id",
                                       u"conversation_id", u"conversation_type", u"service_url"};

// Pointers to members let one loop read and write every field. Index 1, for example, pairs
// "slack_channel" with slackChannel. The loops run to the size of kConfigKeys, so this table must
// not be shorter.
std::optional<QString> ChannelConfig::*const kConfigFields[] = {
        &ChannelConfig::agentName,      &ChannelConfig::slackChannel,
        &ChannelConfig::feishuChatId,   &ChannelConfig::triggerMode,
        &ChannelConfig::botOpenId,      &ChannelConfig::msTenantId,
        &ChannelConfig::conversationId, &ChannelConfig::conversationType,
        &ChannelConfig::serviceUrl};

} // namespace

QString trimmedChannelText(const QString &text)
{
    // Removes white space, line breaks included, at both ends only; blanks inside the text stay.
    return text.trimmed();
}

// ---- Mappings.

QString ChannelConfig::rawValue(CodingKeys key)
{
    // There is no range check, so the key must be one of the enumerators that have an entry in
    // kConfigKeys.
    return kConfigKeys[int(key)].toString();
}

std::optional<ChannelConfig::CodingKeys> ChannelConfig::codingKey(QStringView raw)
{
    // The comparison is exact and case-sensitive; the index found is turned straight into the enum
    // value.
    for (int i = 0; i < int(std::size(kConfigKeys)); ++i)
        if (kConfigKeys[i] == raw)
            return CodingKeys(i);
    return std::nullopt;
}

ChannelConfig ChannelConfig::fromJson(const json::Reader &reader)
{
    ChannelConfig config;
    // Each of the keys may be missing. Keys that aren't in the table are ignored, so they are lost
    // when the config is written again with toJson.
    for (int i = 0; i < int(std::size(kConfigKeys)); ++i)
        config.*kConfigFields[i] = reader.optString(kConfigKeys[i]);
    return config;
}

QJsonObject ChannelConfig::toJson() const
{
    QJsonObject object;
    for (int i = 0; i < int(std::size(kConfigKeys)); ++i)
        if (const auto &value = this->*kConfigFields[i])
            object.insert(kConfigKeys[i].toString(), *value);
    return object;
}

ChannelCredentials ChannelCredentials::fromJson(const json::Reader &reader)
{
    // Braces fill the struct by position here and in the other short readers below, so the order
    // of the reads must follow the order of the members.
    return {reader.string(u"install_id")};
}

QJsonObject ChannelCredentials::toJson() const
{
    return {{QStringLiteral("install_id"), installId}};
}

ChannelMapping ChannelMapping::fromJson(const json::Reader &reader)
{
    ChannelMapping mapping;
    mapping.id = cloud::decodeUuid(reader, u"id");
    mapping.type = reader.string(u"type");
    mapping.name = reader.string(u"name");
    // An absent config stays unset, whereas an empty object gives a config with no fields set.
    // toJson keeps the two apart: no key in the first case, an empty object in the second.
    if (const auto config = reader.optObject(u"config"))
        mapping.config = ChannelConfig::fromJson(*config);
    mapping.enabled = reader.boolean(u"enabled");
    return mapping;
}

QList<ChannelMapping> ChannelMapping::listFromJson(const QByteArray &body)
{
    return listOf<ChannelMapping>(body, u"channel mapping");
}

QJsonObject ChannelMapping::toJson() const
{
    QJsonObject object {{QStringLiteral("id"), json::uuidString(id)},
                        {QStringLiteral("type"), type},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("enabled"), enabled}};
    if (config)
        object.insert(QStringLiteral("config"), config->toJson());
    return object;
}

ChannelMappingRequest ChannelMappingRequest::fromJson(const json::Reader &reader)
{
    // Every member is optional, unlike in ChannelMapping, so a request can name just the members
    // it is about.
    ChannelMappingRequest request;
    request.type = reader.optString(u"type");
    request.name = reader.optString(u"name");
    if (const auto config = reader.optObject(u"config"))
        request.config = ChannelConfig::fromJson(*config);
    if (const auto credentials = reader.optObject(u"credentials"))
        request.credentials = ChannelCredentials::fromJson(*credentials);
    request.enabled = reader.optBool(u"enabled");
    return request;
}

QJsonObject ChannelMappingRequest::toJson() const
{
    QJsonObject object;
    putOptional(object, "type", type);
    putOptional(object, "name", name);
    if (config)
        object.insert(QStringLiteral("config"), config->toJson());
    if (credentials)
        object.insert(QStringLiteral("credentials"), credentials->toJson());
    // Tests for presence, not for true: an explicit false must reach the cloud, or a channel could
    // not be switched off this way.
    if (enabled)
        object.insert(QStringLiteral("enabled"), *enabled);
    return object;
}

Channel Channel::fromJson(const json::Reader &reader)
{
    // The keys of this record are camel case ("isPrivate", "parentID", "unreadCount"), unlike the
    // snake-case names of the others. Keep them in step with toJson.
    return {reader.string(u"id"), reader.string(u"name"), reader.boolean(u"isPrivate"),
            reader.optString(u"parentID"), reader.int64(u"unreadCount")};
}

QJsonObject Channel::toJson() const
{
    QJsonObject object {{QStringLiteral("id"), id},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("isPrivate"), isPrivate},
                        {QStringLiteral("unreadCount"), unreadCount}};
    putOptional(object, "parentID", parentID);
    return object;
}

// ---- Feishu/Lark.

QString FeishuAppInstall::displayLabel() const
{
    // Without a usable display name the app's id is shown, which is a required member of the
    // record.
    return labelOr(displayName, appId);
}

FeishuAppInstall FeishuAppInstall::fromJson(const json::Reader &reader)
{
    FeishuAppInstall install;
    // Every member is required here. An optional added later needs an opt getter, and putOptional
    // in toJson.
    install.id = cloud::decodeUuid(reader, u"id");
    install.tenantId = cloud::decodeUuid(reader, u"tenant_id");
    install.userId = cloud::decodeUuid(reader, u"user_id");
    install.channelType = reader.string(u"channel_type");
    install.appId = reader.string(u"app_id");
    install.agentName = reader.string(u"agent_name");
    install.displayName = reader.string(u"display_name");
    install.enabled = reader.boolean(u"enabled");
    install.createdAt = channelDate(reader, u"created_at");
    install.updatedAt = channelDate(reader, u"updated_at");
    return install;
}

QList<FeishuAppInstall> FeishuAppInstall::listFromJson(const QByteArray &body)
{
    return listOf<FeishuAppInstall>(body, u"Feishu app install");
}

QJsonObject FeishuAppInstall::toJson() const
{
    return {{QStringLiteral("id"), json::uuidString(id)},
            {QStringLiteral("tenant_id"), json::uuidString(tenantId)},
            {QStringLiteral("user_id"), json::uuidString(userId)},
            {QStringLiteral("channel_type"), channelType},
            {QStringLiteral("app_id"), appId},
            {QStringLiteral("agent_name"), agentName},
            {QStringLiteral("display_name"), displayName},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("created_at"), dateText(createdAt)},
            {QStringLiteral("updated_at"), dateText(updatedAt)}};
}

QJsonObject FeishuAppInstallRequest::toJson() const
{
    // The body holds the app secret in clear text, so it belongs in the request only and not in a
    // log. FeishuAppInstall has no member for it, and the secret does not come back with the
    // answer's record.
    QJsonObject object {{QStringLiteral("channel_type"), channelType},
                        {QStringLiteral("app_id"), appId},
                        {QStringLiteral("app_secret"), appSecret},
                        {QStringLiteral("agent_name"), agentName}};
    putOptional(object, "display_name", displayName);
    return object;
}

FeishuAppInstallResponse FeishuAppInstallResponse::fromJson(const json::Reader &reader)
{
    // The install sits in an object of its own, while "channel_id" stands beside it at the top
    // level.
    return {FeishuAppInstall::fromJson(reader.object(u"install")),
            cloud::decodeUuid(reader, u"channel_id")};
}

QJsonObject FeishuAppInstallResponse::toJson() const
{
    return {{QStringLiteral("install"), install.toJson()},
            {QStringLiteral("channel_id"), json::uuidString(channelId)}};
}

bool FeishuInstall::isLarkInternational() const
{
    // The locale can only confirm. Any other locale, or none, leaves the decision to the base URL:
    // "zh_cn" with a URL on the international domain still gives true.
    if (locale && *locale == u"en_us")
        return true;
    if (!baseUrl)
        return false;
    // A case-sensitive search for the domain anywhere in the text, so scheme, subdomain and path
    // don't matter. The URL is not parsed.
    return baseUrl->contains(QStringView(larkInternationalDomain), Qt::CaseSensitive);
}

FeishuInstall FeishuInstall::fromJson(const json::Reader &reader)
{
    FeishuInstall install;
    install.id = cloud::decodeUuid(reader, u"id");
    install.appId = reader.string(u"app_id");
    install.appName = reader.string(u"app_name");
    install.tenantKey = reader.string(u"tenant_key");
    install.enabled = reader.boolean(u"enabled");
    install.createdAt = channelDate(reader, u"created_at");
    install.updatedAt = channelDate(reader, u"updated_at");
    // Both stay optional instead of defaulting to an empty text, as isLarkInternational has to
    // work with either one missing.
    install.baseUrl = reader.optString(u"base_url");
    install.locale = reader.optString(u"locale");
    return install;
}

QList<FeishuInstall> FeishuInstall::listFromJson(const QByteArray &body)
{
    return listOf<FeishuInstall>(body, u"Feishu install");
}

QJsonObject FeishuInstall::toJson() const
{
    QJsonObject object {{QStringLiteral("id"), json::uuidString(id)},
                        {QStringLiteral("app_id"), appId},
                        {QStringLiteral("app_name"), appName},
                        {QStringLiteral("tenant_key"), tenantKey},
                        {QStringLiteral("enabled"), enabled},
                        {QStringLiteral("created_at"), dateText(createdAt)},
                        {QStringLiteral("updated_at"), dateText(updatedAt)}};
    putOptional(object, "base_url", baseUrl);
    putOptional(object, "locale", locale);
    return object;
}

FeishuChat FeishuChat::fromJson(const json::Reader &reader)
{
    return {reader.string(u"chat_id"), reader.string(u"name"), reader.string(u"chat_type")};
}

QJsonObject FeishuChat::toJson() const
{
    return {{QStringLiteral("chat_id"), chatId},
            {QStringLiteral("name"), name},
            {QStringLiteral("chat_type"), chatType}};
}

FeishuChatsResponse FeishuChatsResponse::fromJson(const json::Reader &reader)
{
    // The chats come wrapped in an object under "chats", so the list is read from the reader's
    // array and not with listOf, which takes a bare array body.
    return {reader.array(u"chats").readableObjects<FeishuChat>(
            [](const json::Reader &chat) { return FeishuChat::fromJson(chat); }, u"Feishu chat")};
}

// ---- Slack.

SlackWorkspace SlackWorkspace::fromJson(const json::Reader &reader)
{
    SlackWorkspace workspace;
    // "team_id" is Slack's own text id, while "id" is the cloud's UUID for the record; they are
    // decoded differently.
    workspace.id = cloud::decodeUuid(reader, u"id");
    workspace.teamId = reader.string(u"team_id");
    workspace.teamName = reader.string(u"team_name");
    workspace.enabled = reader.boolean(u"enabled");
    workspace.createdAt = channelDate(reader, u"created_at");
    workspace.updatedAt = channelDate(reader, u"updated_at");
    return workspace;
}

QList<SlackWorkspace> SlackWorkspace::listFromJson(const QByteArray &body)
{
    return listOf<SlackWorkspace>(body, u"Slack workspace");
}

QJsonObject SlackWorkspace::toJson() const
{
    return {{QStringLiteral("id"), json::uuidString(id)},
            {QStringLiteral("team_id"), teamId},
            {QStringLiteral("team_name"), teamName},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("created_at"), dateText(createdAt)},
            {QStringLiteral("updated_at"), dateText(updatedAt)}};
}

SlackChannelInfo SlackChannelInfo::fromJson(const json::Reader &reader)
{
    return {reader.string(u"id"), reader.string(u"name"), reader.boolean(u"is_member")};
}

QJsonObject SlackChannelInfo::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("is_member"), isMember}};
}

SlackChannelsResponse SlackChannelsResponse::fromJson(const json::Reader &reader)
{
    SlackChannelsResponse response;
    // Read like the Feishu chats, from an array inside the answer.
    response.channels = reader.array(u"channels")
                                .readableObjects<SlackChannelInfo>(
                                        [](const json::Reader &channel) {
                                            return SlackChannelInfo::fromJson(channel);
                                        },
                                        u"Slack channel");
    // Required, so that a list that was cut short can't be mistaken for a complete one because the
    // flag was left out.
    response.truncated = reader.boolean(u"truncated");
    return response;
}

// ---- LINE.

QJsonObject LinePairRequest::toJson() const
{
    return {{QStringLiteral("agent_name"), agentName}};
}

LinePairResponse LinePairResponse::fromJson(const json::Reader &reader)
{
    // The expiry is a length of time and not a moment: 300 means five minutes. Whoever shows a
    // countdown has to note when the answer arrived.
    return {reader.string(u"code"), reader.int64(u"expires_in_seconds"),
            reader.optString(u"basic_id"), reader.optString(u"add_friend_url")};
}

QJsonObject LinePairResponse::toJson() const
{
    QJsonObject object {{QStringLiteral("code"), code},
                        {QStringLiteral("expires_in_seconds"), expiresInSeconds}};
    putOptional(object, "basic_id", basicId);
    putOptional(object, "add_friend_url", addFriendUrl);
    return object;
}

LineLinkStatus LineLinkStatus::fromJson(const json::Reader &reader)
{
    // Only "linked" is required. An answer with false and nothing else is complete, and its other
    // members stay unset.
    return {reader.boolean(u"linked"), reader.optString(u"agent_name"),
            optChannelDate(reader, u"linked_at"), reader.optString(u"basic_id"),
            reader.optString(u"add_friend_url")};
}

QJsonObject LineLinkStatus::toJson() const
{
    QJsonObject object {{QStringLiteral("linked"), linked}};
    putOptional(object, "agent_name", agentName);
    // Handled apart because putOptional takes texts only, and the date must first be formatted.
    if (linkedAt)
        object.insert(QStringLiteral("linked_at"), dateText(*linkedAt));
    putOptional(object, "basic_id", basicId);
    putOptional(object, "add_friend_url", addFriendUrl);
    return object;
}

// ---- Microsoft Teams.

QString TeamsInstall::displayLabel() const
{
    return labelOr(displayName, appId);
}

TeamsInstall TeamsInstall::fromJson(const json::Reader &reader)
{
    TeamsInstall install;
    install.id = cloud::decodeUuid(reader, u"id");
    install.appId = reader.string(u"app_id");
    // Required in the record although TeamsInstallRequest may leave it out.
    install.appTenantId = reader.string(u"app_tenant_id");
    install.displayName = reader.string(u"display_name");
    install.enabled = reader.boolean(u"enabled");
    install.createdAt = channelDate(reader, u"created_at");
    install.updatedAt = channelDate(reader, u"updated_at");
    return install;
}

QList<TeamsInstall> TeamsInstall::listFromJson(const QByteArray &body)
{
    return listOf<TeamsInstall>(body, u"Teams install");
}

QJsonObject TeamsInstall::toJson() const
{
    // Both dates are formatted again from the decoded value, so the text may differ from what the
    // cloud sent.
    return {{QStringLiteral("id"), json::uuidString(id)},
            {QStringLiteral("app_id"), appId},
            {QStringLiteral("app_tenant_id"), appTenantId},
            {QStringLiteral("display_name"), displayName},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("created_at"), dateText(createdAt)},
            {QStringLiteral("updated_at"), dateText(updatedAt)}};
}

QJsonObject TeamsInstallRequest::toJson() const
{
    // "app_password" is a secret in clear text and has no counterpart in TeamsInstall; keep this
    // object out of logs.
    QJsonObject object {{QStringLiteral("app_id"), appId},
                        {QStringLiteral("app_password"), appPassword}};
    // Left out when unset, so the cloud sees no tenant at all and not an empty one.
    putOptional(object, "app_tenant_id", appTenantId);
    putOptional(object, "display_name", displayName);
    return object;
}

TeamsBindingCode TeamsBindingCode::fromJson(const json::Reader &reader)
{
    // The code and its lifetime are required, the instructions are extra text that may be missing.
    return {reader.string(u"code"), reader.int64(u"expires_in_seconds"),
            reader.optString(u"instructions")};
}

QJsonObject TeamsBindingCode::toJson() const
{
    QJsonObject object {{QStringLiteral("code"), code},
                        {QStringLiteral("expires_in_seconds"), expiresInSeconds}};
    putOptional(object, "instructions", instructions);
    return object;
}

// ---- WeChat.

QString rawValue(WeChatSubscriberStatus status)
{
    // There is no default label, so a compiler can warn when a new enumerator has no case. Unknown
    // leaves the switch and shares the final return with any value outside the enum.
    switch (status) {
    case WeChatSubscriberStatus::connected:
        return QStringLiteral("connected");
    case WeChatSubscriberStatus::disconnected:
        return QStringLiteral("disconnected");
    case WeChatSubscriberStatus::failed:
        return QStringLiteral("failed");
    case WeChatSubscriberStatus::authFailed:
        return QStringLiteral("auth_failed");
    case WeChatSubscriberStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::optional<WeChatSubscriberStatus> weChatSubscriberStatusFromRaw(QStringView raw)
{
    // Goes through rawValue instead of a second table, so the two directions can't drift apart. A
    // new enumerator must be added to this list, or its word is not recognized and readStatus
    // turns it into unknown.
    for (auto status : {WeChatSubscriberStatus::connected, WeChatSubscriberStatus::disconnected,
                        WeChatSubscriberStatus::failed, WeChatSubscriberStatus::authFailed,
                        WeChatSubscriberStatus::unknown})
        if (rawValue(status) == raw)
            return status;
    return std::nullopt;
}

QString WeChatInstall::displayLabel() const
{
    // The bot id may be empty too, as fromJson fills a missing one with an empty text; the label
    // is then empty.
    return labelOr(displayName, ilinkBotID);
}

WeChatInstall WeChatInstall::fromJson(const json::Reader &reader)
{
    WeChatInstall install;
    // The id and the two dates are the only required members. Missing texts become empty strings,
    // which makes this reader more lenient than those of the other channels.
    install.id = cloud::decodeUuid(reader, u"id");
    install.ilinkBotID = reader.optString(u"ilink_bot_id").value_or(QString());
    install.ilinkUserID = reader.optString(u"ilink_user_id").value_or(QString());
    install.baseURL = reader.optString(u"base_url").value_or(QString());
    install.agentName = reader.optString(u"agent_name").value_or(QString());
    install.displayName = reader.optString(u"display_name").value_or(QString());
    // A missing flag means enabled; an explicit false is kept.
    install.enabled = reader.optBool(u"enabled").value_or(true);
    install.subscriberStatus =
            readStatus(reader, u"subscriber_status", weChatSubscriberStatusFromRaw,
                       WeChatSubscriberStatus::unknown);
    install.createdAt = channelDate(reader, u"created_at");
    install.updatedAt = channelDate(reader, u"updated_at");
    return install;
}

QList<WeChatInstall> WeChatInstall::listFromJson(const QByteArray &body)
{
    return listOf<WeChatInstall>(body, u"WeChat install");
}

QJsonObject WeChatInstall::toJson() const
{
    // Writes every member, so a text that was missing on reading goes out as an empty string and
    // not as an absent key.
    return {{QStringLiteral("id"), json::uuidString(id)},
            {QStringLiteral("ilink_bot_id"), ilinkBotID},
            {QStringLiteral("ilink_user_id"), ilinkUserID},
            {QStringLiteral("base_url"), baseURL},
            {QStringLiteral("agent_name"), agentName},
            {QStringLiteral("display_name"), displayName},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("subscriber_status"), rawValue(subscriberStatus)},
            {QStringLiteral("created_at"), dateText(createdAt)},
            {QStringLiteral("updated_at"), dateText(updatedAt)}};
}

QJsonObject WeChatQRStartRequest::toJson() const
{
    QJsonObject object {{QStringLiteral("agent_name"), agentName}};
    putOptional(object, "display_name", displayName);
    return object;
}

WeChatQRStartResponse WeChatQRStartResponse::fromJson(const json::Reader &reader)
{
    // The session key ties the steps of the sign-in together: it is what WeChatQRWaitRequest sends
    // back. The QR members are kept as the texts received, without decoding an image.
    return {reader.string(u"session_key"), reader.string(u"qrcode"), reader.string(u"qrcode_img")};
}

QJsonObject WeChatQRStartResponse::toJson() const
{
    return {{QStringLiteral("session_key"), sessionKey},
            {QStringLiteral("qrcode"), qrcode},
            {QStringLiteral("qrcode_img"), qrcodeImg}};
}

QJsonObject WeChatQRWaitRequest::toJson() const
{
    return {{QStringLiteral("session_key"), sessionKey}};
}

WeChatQRWaitResponse WeChatQRWaitResponse::fromJson(const json::Reader &reader)
{
    WeChatQRWaitResponse response;
    // Kept as the cloud's own word, not mapped to an enum, so a new word reaches the caller
    // unchanged.
    response.status = reader.string(u"status");
    // The install is optional, so check it and not just the status before using it.
    if (const auto install = reader.optObject(u"install"))
        response.install = WeChatInstall::fromJson(*install);
    return response;
}

QJsonObject WeChatQRWaitResponse::toJson() const
{
    QJsonObject object {{QStringLiteral("status"), status}};
    if (install)
        object.insert(QStringLiteral("install"), install->toJson());
    return object;
}

// ---- WeCom.

QString rawValue(WeComSubscriberStatus status)
{
    // This set has no word for failed authentication: "auth_failed", known for WeChat, is read as
    // unknown here. The enum type of the argument picks the right rawValue overload.
    switch (status) {
    case WeComSubscriberStatus::connected:
        return QStringLiteral("connected");
    case WeComSubscriberStatus::disconnected:
        return QStringLiteral("disconnected");
    case WeComSubscriberStatus::failed:
        return QStringLiteral("failed");
    case WeComSubscriberStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::optional<WeComSubscriberStatus> weComSubscriberStatusFromRaw(QStringView raw)
{
    // As for WeChat, each enumerator must be listed to be recognized. "unknown" is itself a known
    // word, while any other text gives nothing.
    for (auto status : {WeComSubscriberStatus::connected, WeComSubscriberStatus::disconnected,
                        WeComSubscriberStatus::failed, WeComSubscriberStatus::unknown})
        if (rawValue(status) == raw)
            return status;
    return std::nullopt;
}

QString WeComInstall::displayLabel() const
{
    return labelOr(displayName, botId);
}

WeComInstall WeComInstall::fromJson(const json::Reader &reader)
{
    WeComInstall install;
    // Stricter than the WeChat reader: ids, texts, the flag and the dates are all required, and
    // only the status has a fallback.
    install.id = cloud::decodeUuid(reader, u"id");
    install.tenantId = cloud::decodeUuid(reader, u"tenant_id");
    install.userId = cloud::decodeUuid(reader, u"user_id");
    install.botId = reader.string(u"bot_id");
    install.agentName = reader.string(u"agent_name");
    install.displayName = reader.string(u"display_name");
    install.enabled = reader.boolean(u"enabled");
    // A missing status and an unfamiliar one both become unknown, so a new server word does not
    // make the whole install unreadable.
    install.subscriberStatus =
            readStatus(reader, u"subscriber_status", weComSubscriberStatusFromRaw,
                       WeComSubscriberStatus::unknown);
    install.createdAt = channelDate(reader, u"created_at");
    install.updatedAt = channelDate(reader, u"updated_at");
    return install;
}

QList<WeComInstall> WeComInstall::listFromJson(const QByteArray &body)
{
    return listOf<WeComInstall>(body, u"WeCom install");
}

QJsonObject WeComInstall::toJson() const
{
    return {{QStringLiteral("id"), json::uuidString(id)},
            {QStringLiteral("tenant_id"), json::uuidString(tenantId)},
            {QStringLiteral("user_id"), json::uuidString(userId)},
            {QStringLiteral("bot_id"), botId},
            {QStringLiteral("agent_name"), agentName},
            {QStringLiteral("display_name"), displayName},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("subscriber_status"), rawValue(subscriberStatus)},
            {QStringLiteral("created_at"), dateText(createdAt)},
            {QStringLiteral("updated_at"), dateText(updatedAt)}};
}

QJsonObject WeComInstallRequest::toJson() const
{
    // The bot secret leaves the application in this body only; WeComInstall neither reads nor
    // writes it.
    QJsonObject object {{QStringLiteral("bot_id"), botId},
                        {QStringLiteral("bot_secret"), botSecret},
                        {QStringLiteral("agent_name"), agentName}};
    putOptional(object, "display_name", displayName);
    return object;
}

WeComInstallResponse WeComInstallResponse::fromJson(const json::Reader &reader)
{
    WeComInstallResponse response;
    response.install = WeComInstall::fromJson(reader.object(u"install"));
    response.channelId = cloud::decodeUuid(reader, u"channel_id");
    // Separate from the install's own subscriber status, and required: the install may exist
    // although its subscriber did not start.
    response.subscriberStarted = reader.boolean(u"subscriber_started");
    // An optional text that comes along with a complete answer; its presence does not make the
    // reading fail.
    response.warning = reader.optString(u"warning");
    return response;
}

QJsonObject WeComInstallResponse::toJson() const
{
    QJsonObject object {{QStringLiteral("install"), install.toJson()},
                        {QStringLiteral("channel_id"), json::uuidString(channelId)},
                        {QStringLiteral("subscriber_started"), subscriberStarted}};
    putOptional(object, "warning", warning);
    return object;
}

} // namespace vantor

#pragma once

#include "core/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The cloud's records of messaging-channel installations and of the mappings
// that route a channel's messages to an agent. Every record names its wire
// keys itself; nothing is converted. A required member that is missing, null
// or of another type fails the record, and a list with one bad element fails
// whole. UUIDs read in either letter case and are written in upper case;
// dates follow the channel date rule (cloud::decodeChannelDate) and are
// written as UTC with milliseconds. Optional members are left out when absent.
namespace vantor {

// Text trimmed of white space and line breaks at both ends.
QString trimmedChannelText(const QString &text);

// ---- Mappings.

struct ChannelConfig
{
    std::optional<QString> agentName;
    std::optional<QString> slackChannel;
    std::optional<QString> feishuChatId;
    std::optional<QString> triggerMode;
    std::optional<QString> botOpenId;
    std::optional<QString> msTenantId;
    std::optional<QString> conversationId;
    std::optional<QString> conversationType;
    std::optional<QString> serviceUrl;

    // The nine wire keys in field order.
    enum class CodingKeys {
        agentName,
        slackChannel,
        feishuChatId,
        triggerMode,
        botOpenId,
        msTenantId,
        conversationId,
        conversationType,
        serviceUrl
    };
    static QString rawValue(CodingKeys key);
    static std::optional<CodingKeys> codingKey(QStringView raw);

    static ChannelConfig fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ChannelConfig &) const = default;
};

struct ChannelCredentials
{
    QString installId;

    enum class CodingKeys { installId };
    static QString rawValue(CodingKeys) { return QStringLiteral("install_id"); }

    static ChannelCredentials fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ChannelCredentials &) const = default;
};

struct ChannelMapping
{
    QUuid id;
    QString type;
    QString name;
    std::optional<ChannelConfig> config;
    bool enabled = false;

    static ChannelMapping fromJson(const json::Reader &reader);
    static QList<ChannelMapping> listFromJson(const QByteArray &body);
    QJsonObject toJson() const;
    bool operator==(const ChannelMapping &) const = default;
};

// The body that creates or updates a mapping: only what is set travels.
struct ChannelMappingRequest
{
    std::optional<QString> type;
    std::optional<QString> name;
    std::optional<ChannelConfig> config;
    std::optional<ChannelCredentials> credentials;
    std::optional<bool> enabled;

    static ChannelMappingRequest fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ChannelMappingRequest &) const = default;
};

// A chat channel as a conversation list shows it; its keys are the field names.
struct Channel
{
    QString id;
    QString name;
    bool isPrivate = false;
    std::optional<QString> parentID;
    qint64 unreadCount = 0;

    static Channel fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const Channel &) const = default;
};

// ---- Feishu/Lark.

// A self-built bot app registered with its App ID and App Secret.
struct FeishuAppInstall
{
    QUuid id;
    QUuid tenantId;
    QUuid userId;
    QString channelType;
    QString appId;
    QString agentName; // empty: the default agent
    QString displayName;
    bool enabled = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    // "lark" exactly.
    bool isLark() const { return channelType == u"lark"; }
    // The trimmed display name, else the app id as stored.
    QString displayLabel() const;

    static FeishuAppInstall fromJson(const json::Reader &reader);
    static QList<FeishuAppInstall> listFromJson(const QByteArray &body);
    QJsonObject toJson() const;
    bool operator==(const FeishuAppInstall &) const = default;
};

// The create body. It carries the App Secret: never log it.
struct FeishuAppInstallRequest
{
    QString channelType;
    QString appId;
    QString appSecret;
    QString agentName;
    std::optional<QString> displayName;

    QJsonObject toJson() const;
};

struct FeishuAppInstallResponse
{
    FeishuAppInstall install;
    QUuid channelId;

    static FeishuAppInstallResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// An authorised install of the platform's own app into an organisation.
struct FeishuInstall
{
    QUuid id;
    QString appId;
    QString appName;
    QString tenantKey;
    bool enabled = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> baseUrl;
    std::optional<QString> locale;

    // The international Lark service's domain, looked for in `baseUrl`.
    static constexpr char16_t larkInternationalDomain[] = u"larksuite.com";
    // Locale "en_us" exactly; else a base URL holding the international domain.
    bool isLarkInternational() const;

    static FeishuInstall fromJson(const json::Reader &reader);
    static QList<FeishuInstall> listFromJson(const QByteArray &body);
    QJsonObject toJson() const;
    bool operator==(const FeishuInstall &) const = default;
};

struct FeishuChat
{
    QString chatId;
    QString name;
    QString chatType;

    const QString &id() const { return chatId; }
    static FeishuChat fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const FeishuChat &) const = default;
};

struct FeishuChatsResponse
{
    QList<FeishuChat> chats;
    static FeishuChatsResponse fromJson(const json::Reader &reader);
};

// ---- Slack.

struct SlackWorkspace
{
    QUuid id;
    QString teamId;
    QString teamName;
    bool enabled = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    static SlackWorkspace fromJson(const json::Reader &reader);
    static QList<SlackWorkspace> listFromJson(const QByteArray &body);
    QJsonObject toJson() const;
    bool operator==(const SlackWorkspace &) const = default;
};

struct SlackChannelInfo
{
    QString id;
    QString name; // without the leading "#"
    bool isMember = false;

    static SlackChannelInfo fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SlackChannelInfo &) const = default;
};

struct SlackChannelsResponse
{
    QList<SlackChannelInfo> channels;
    bool truncated = false;
    static SlackChannelsResponse fromJson(const json::Reader &reader);
};

// ---- LINE.

struct LinePairRequest
{
    QString agentName;
    QJsonObject toJson() const;
};

struct LinePairResponse
{
    QString code;
    qint64 expiresInSeconds = 0;
    std::optional<QString> basicId;
    std::optional<QString> addFriendUrl;

    static LinePairResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const LinePairResponse &) const = default;
};

struct LineLinkStatus
{
    bool linked = false;
    std::optional<QString> agentName;
    std::optional<QDateTime> linkedAt;
    std::optional<QString> basicId;
    std::optional<QString> addFriendUrl;

    // No agent name, or the empty one.
    bool usesDefaultAgent() const { return !agentName || agentName->isEmpty(); }

    static LineLinkStatus fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const LineLinkStatus &) const = default;
};

// ---- Microsoft Teams.

struct TeamsInstall
{
    QUuid id;
    QString appId;
    QString appTenantId;
    QString displayName;
    bool enabled = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    QString displayLabel() const;

    static TeamsInstall fromJson(const json::Reader &reader);
    static QList<TeamsInstall> listFromJson(const QByteArray &body);
    QJsonObject toJson() const;
    bool operator==(const TeamsInstall &) const = default;
};

// The registration body. It carries the app password: never log it.
struct TeamsInstallRequest
{
    QString appId;
    QString appPassword;
    std::optional<QString> appTenantId;
    std::optional<QString> displayName;

    QJsonObject toJson() const;
};

struct TeamsBindingCode
{
    QString code;
    qint64 expiresInSeconds = 0;
    std::optional<QString> instructions;

    static TeamsBindingCode fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const TeamsBindingCode &) const = default;
};

// ---- WeChat.

enum class WeChatSubscriberStatus { connected, disconnected, failed, authFailed, unknown };
QString rawValue(WeChatSubscriberStatus status);
// Exact match of the raw value; nothing for any other text.
std::optional<WeChatSubscriberStatus> weChatSubscriberStatusFromRaw(QStringView raw);

struct WeChatInstall
{
    QUuid id;
    QString ilinkBotID;
    QString ilinkUserID;
    QString baseURL;
    QString agentName;
    QString displayName;
    bool enabled = true;
    WeChatSubscriberStatus subscriberStatus = WeChatSubscriberStatus::unknown;
    QDateTime createdAt;
    QDateTime updatedAt;

    QString displayLabel() const;

    static WeChatInstall fromJson(const json::Reader &reader);
    static QList<WeChatInstall> listFromJson(const QByteArray &body);
    QJsonObject toJson() const;
    bool operator==(const WeChatInstall &) const = default;
};

struct WeChatQRStartRequest
{
    QString agentName;
    std::optional<QString> displayName;
    QJsonObject toJson() const;
};

struct WeChatQRStartResponse
{
    QString sessionKey;
    QString qrcode;
    QString qrcodeImg;

    static WeChatQRStartResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const WeChatQRStartResponse &) const = default;
};

struct WeChatQRWaitRequest
{
    QString sessionKey;
    QJsonObject toJson() const;
};

struct WeChatQRWaitResponse
{
    QString status;
    std::optional<WeChatInstall> install;

    bool isConfirmed() const { return status == u"confirmed"; }
    bool isExpired() const { return status == u"expired"; }
    // The cloud's own spelling.
    bool isScanned() const { return status == u"scaned"; }

    static WeChatQRWaitResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// ---- WeCom.

enum class WeComSubscriberStatus { connected, disconnected, failed, unknown };
QString rawValue(WeComSubscriberStatus status);
std::optional<WeComSubscriberStatus> weComSubscriberStatusFromRaw(QStringView raw);

struct WeComInstall
{
    QUuid id;
    QUuid tenantId;
    QUuid userId;
    QString botId;
    QString agentName;
    QString displayName;
    bool enabled = false;
    WeComSubscriberStatus subscriberStatus = WeComSubscriberStatus::unknown;
    QDateTime createdAt;
    QDateTime updatedAt;

    QString displayLabel() const;

    static WeComInstall fromJson(const json::Reader &reader);
    static QList<WeComInstall> listFromJson(const QByteArray &body);
    QJsonObject toJson() const;
    bool operator==(const WeComInstall &) const = default;
};

// The registration body. It carries the bot secret: never log it.
struct WeComInstallRequest
{
    QString botId;
    QString botSecret;
    QString agentName;
    std::optional<QString> displayName;
    QJsonObject toJson() const;
};

struct WeComInstallResponse
{
    WeComInstall install;
    QUuid channelId;
    bool subscriberStarted = false;
    std::optional<QString> warning;

    static WeComInstallResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

} // namespace vantor

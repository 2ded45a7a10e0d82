#pragma once

#include "app/connectors/ChannelGroupListModels.h"
#include "chat/model/ChatModelTypes.h"
#include "cloud/records/ChannelRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor::app {

// What the LINE, WeCom, WeChat, Teams and Lark/Feishu sections of the
// connectors page show, worked out from the cloud's records and the
// engine's agents; the sections only draw these.
struct ChannelSectionRules
{
    using Agents = QList<DaemonChatViewModelTypes::AgentItem>;

    // One status badge: its text and the design token its dot, text and
    // tint share ("success", "warning", "destructive", "secondary").
    struct Badge
    {
        QString text;
        QString tone;
        bool operator==(const Badge &) const = default;
    };
    static Badge weComStatusBadge(WeComSubscriberStatus status);
    static Badge weChatStatusBadge(WeChatSubscriberStatus status);
    static Badge daemonBadge(bool isConnected);

    // The agent pill of a WeCom, WeChat or Lark/Feishu bot: "Default" for
    // the empty name, else the first agent's display name, else the name.
    static QString installAgentLabel(const QString &agentName, const Agents &agents);
    // The LINE link's pill: the same lookup, "Default agent" without a name.
    static QString lineAgentLabel(const std::optional<QString> &agentName, const Agents &agents);

    // A Teams conversation: the symbol, the kind label and the short id by
    // its configured type (exact case), the tooltip and the agent pill.
    static QString teamsConversationIcon(const ChannelMapping &mapping);
    static QString teamsConversationKindLabel(const ChannelMapping &mapping);
    static QString teamsConversationRawID(const ChannelMapping &mapping);
    static QString teamsConversationShortID(const ChannelMapping &mapping);
    static QString teamsConversationAgentLabel(const ChannelMapping &mapping, const Agents &agents);

    // A Lark/Feishu chat's reply-mode menu: the mentions option needs the
    // bot's open id, and the wider menu makes room for saying so.
    static QString mentionsOptionLabel(bool hasBotID);
    static int replyModeMenuWidth(bool hasBotID);
    // Whether the chat's first mapping (the one its agent comes from)
    // carries a non-empty bot open id.
    static bool feishuChatHasBotID(const QList<ChannelMapping> &mappings, const QString &chatID);
    // The reply-mode menu's three choices ("all", "mention_only", "silent"),
    // `mode` the current one; the mentions choice only with the bot's id.
    static QList<ChannelOptionRow> replyModeOptions(bool hasBotID, const QString &mode);
    // The agent menu's options (the agent's name as value): an unknown,
    // non-empty chosen name first, then the agents; the chosen name's option
    // is current, none for the empty name.
    static QList<ChannelOptionRow> agentMenuOptions(const QString &agentName, const Agents &agents);
    // The current option's label, empty for none.
    static QString currentLabel(const QList<ChannelOptionRow> &options);

    // "lark" exactly is Lark; every other key reads as Feishu.
    static QString feishuRefreshTooltip(const QString &platform);
    static QString feishuRefreshedToast(const QString &platform);
};

} // namespace vantor::app

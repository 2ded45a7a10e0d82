/*
 * Turns subscriber statuses, channel mappings and agent lists into what a channel settings view
 * shows: badges, labels, icon names and menu rows. The functions keep no state between calls, so a
 * result depends on the arguments and the installed translations. Optional config fields are read
 * through one helper, and agent names become labels through another, which gives each missing
 * value a defined fallback. The menu builders mark the current row in the list they return, and a
 * separate lookup then reads the label back from that list, so the builder has to run first.
 */
#include "app/connectors/channels/ChannelSectionRules.h"

#include "app/connectors/core/AgentLabel.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace vantor::app {

namespace {

ChannelSectionRules::Badge channelBadge(const char *text, const char *tone)
{
    // The English text doubles as the translation ID; qtTrId returns the ID itself when no
    // translation is found, so the badge still has readable text.
    return {qtTrId(text), QString::fromLatin1(tone)};
}

QString agentDisplayName(const QString &name, const ChannelSectionRules::Agents &agents)
{
    const auto found = std::find_if(agents.cbegin(), agents.cend(),
                                    [&name](const auto &agent) { return agent.name == name; });
    // A name that matches no agent is shown as it stands, so a mapping to an agent absent from the
    // list keeps a visible label.
    return found != agents.cend() ? connectorAgentLabel(*found) : name;
}

// Takes a pointer to member so that one null check on the config serves several fields. A mapping
// without a config and a config without the field both give nullopt; callers cannot tell them
// apart.
std::optional<QString> configField(const ChannelMapping &mapping,
                                   std::optional<QString> ChannelConfig::*field)
{
    if (!mapping.config)
        return std::nullopt;
    return (*mapping.config).*field;
}

// The last `count` user-perceived characters, so a combined letter or an
// emoji is never cut in half.
QString lastGraphemes(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    // Starting at the end means a count of 0 yields an empty string. Each pass moves the start
    // back by one whole grapheme.
    qsizetype start = text.size();
    for (int taken = 0; taken < count; ++taken) {
        const qsizetype previous = finder.toPreviousBoundary();
        // The finder reports -1 once it is past the beginning. For "ab" and a count of 6 the start
        // reaches 0, the third step breaks out, and the whole text is returned.
        if (previous < 0)
            break;
        start = previous;
    }
    return text.mid(start);
}

} // namespace

ChannelSectionRules::Badge ChannelSectionRules::weComStatusBadge(WeComSubscriberStatus status)
{
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added status. The unknown status leaves the switch and gets the neutral badge below.
    switch (status) {
    case WeComSubscriberStatus::connected:
        return channelBadge("Connected", "success");
    case WeComSubscriberStatus::disconnected:
        return channelBadge("Disconnected", "warning");
    case WeComSubscriberStatus::failed:
        return channelBadge("Failed", "destructive");
    case WeComSubscriberStatus::unknown:
        break;
    }
    return channelBadge("Unknown", "secondary");
}

ChannelSectionRules::Badge ChannelSectionRules::weChatStatusBadge(WeChatSubscriberStatus status)
{
    switch (status) {
    case WeChatSubscriberStatus::connected:
        return channelBadge("Connected", "success");
    case WeChatSubscriberStatus::disconnected:
        return channelBadge("Disconnected", "warning");
    case WeChatSubscriberStatus::failed:
        return channelBadge("Failed", "destructive");
    // A failed login has its own text because the remedy is to reconnect, but it shares the
    // destructive tone with a plain failure.
    case WeChatSubscriberStatus::authFailed:
        return channelBadge("Reconnect needed", "destructive");
    case WeChatSubscriberStatus::unknown:
        break;
    }
    return channelBadge("Unknown", "secondary");
}

ChannelSectionRules::Badge ChannelSectionRules::daemonBadge(bool isConnected)
{
    return isConnected ? channelBadge("Engine online", "success")
                       : channelBadge("Engine offline", "warning");
}

QString ChannelSectionRules::installAgentLabel(const QString &agentName, const Agents &agents)
{
    return agentName.isEmpty() ? qtTrId("Default") : agentDisplayName(agentName, agents);
}

QString ChannelSectionRules::lineAgentLabel(const std::optional<QString> &agentName,
                                            const Agents &agents)
{
    // An absent name and an empty one mean the same here: the default agent applies.
    if (!agentName || agentName->isEmpty())
        return qtTrId("Default agent");
    return agentDisplayName(*agentName, agents);
}

// The type strings are matched exactly, including case. A missing or unrecognised type gets the
// generic bubble icon. The kind label tests the same three strings, so a new type has to be added
// in both places.
QString ChannelSectionRules::teamsConversationIcon(const ChannelMapping &mapping)
{
    const QString type = configField(mapping, &ChannelConfig::conversationType).value_or(QString());
    if (type == u"personal")
        return QStringLiteral("person");
    if (type == u"groupChat")
        return QStringLiteral("person.2");
    if (type == u"channel")
        return QStringLiteral("number");
    return QStringLiteral("bubble.left.and.bubble.right");
}

QString ChannelSectionRules::teamsConversationKindLabel(const ChannelMapping &mapping)
{
    const QString type = configField(mapping, &ChannelConfig::conversationType).value_or(QString());
    if (type == u"personal")
        return qtTrId("Direct message");
    if (type == u"groupChat")
        return qtTrId("Group chat");
    if (type == u"channel")
        return qtTrId("Channel");
    return qtTrId("Conversation");
}

QString ChannelSectionRules::teamsConversationRawID(const ChannelMapping &mapping)
{
    const std::optional<QString> id = configField(mapping, &ChannelConfig::conversationId);
    // The mapping's name stands in only when the ID is absent; an ID that is present but empty is
    // returned as it is.
    return id ? *id : mapping.name;
}

// Builds a short tag from the middle part of the ID. For example, "19:abc_def-12345x@thread" loses
// everything through the first colon, then everything from the "@", leaving "abc_def-12345x"; its
// last six characters give "#12345X".
QString ChannelSectionRules::teamsConversationShortID(const ChannelMapping &mapping)
{
    const QString raw = teamsConversationRawID(mapping);
    QString value = raw;
    if (const qsizetype colon = value.indexOf(u':'); colon >= 0)
        value = value.mid(colon + 1);
    if (const qsizetype at = value.indexOf(u'@'); at >= 0)
        value = value.left(at);
    qsizetype first = 0;
    qsizetype last = value.size();
    const auto separator = [](QChar c) { return c == u'_' || c == u'-'; };
    // Both loops are bounded by each other's index, so a value made only of separators ends up
    // empty instead of being read out of range. Separators inside the value stay.
    while (first < last && separator(value.at(first)))
        ++first;
    while (last > first && separator(value.at(last - 1)))
        --last;
    value = value.mid(first, last - first);
    // When trimming leaves nothing, as with "19:__@thread", the tag is cut from the full raw ID,
    // so it still carries some of its characters.
    if (value.isEmpty())
        value = raw;
    return u'#' + lastGraphemes(value, 6).toUpper();
}

QString ChannelSectionRules::teamsConversationAgentLabel(const ChannelMapping &mapping,
                                                         const Agents &agents)
{
    // An absent agent name is passed on as an empty one, which the callee labels as the default.
    return installAgentLabel(configField(mapping, &ChannelConfig::agentName).value_or(QString()),
                             agents);
}

QString ChannelSectionRules::mentionsOptionLabel(bool hasBotID)
{
    return hasBotID ? qtTrId("Mentions only") : qtTrId("Mentions only (needs Bot ID)");
}

int ChannelSectionRules::replyModeMenuWidth(bool hasBotID)
{
    return hasBotID ? 140 : 200;
}

bool ChannelSectionRules::feishuChatHasBotID(const QList<ChannelMapping> &mappings,
                                             const QString &chatID)
{
    // The first mapping with this chat ID decides the answer, even when its bot ID is missing or
    // empty; later duplicates are not consulted.
    for (const ChannelMapping &mapping : mappings) {
        if (mapping.config && mapping.config->feishuChatId
            && *mapping.config->feishuChatId == chatID)
            return mapping.config->botOpenId && !mapping.config->botOpenId->isEmpty();
    }
    return false;
}

QList<ChannelOptionRow> ChannelSectionRules::replyModeOptions(bool hasBotID, const QString &mode)
{
    QList<ChannelOptionRow> options {
            {.value = QStringLiteral("all"), .label = qtTrId("All messages")},
            {.value = QStringLiteral("mention_only"),
             .label = mentionsOptionLabel(hasBotID),
             .choosable = hasBotID},
            {.value = QStringLiteral("silent"), .label = qtTrId("Silent")},
    };
    // Being current is independent of being choosable: a stored "mention_only" is still marked
    // when there is no bot ID. A mode that matches no row leaves none marked.
    for (ChannelOptionRow &option : options)
        option.current = option.value == mode;
    return options;
}

QList<ChannelOptionRow> ChannelSectionRules::agentMenuOptions(const QString &agentName,
                                                              const Agents &agents)
{
    QList<ChannelOptionRow> options;
    const bool known = std::any_of(agents.cbegin(), agents.cend(), [&agentName](const auto &agent) {
        return agent.name == agentName;
    });
    // An assigned agent that is not in the list gets a row of its own at the top, labelled with
    // its bare name. Without it the menu could not show the present choice.
    if (!agentName.isEmpty() && !known)
        options.append({.value = agentName, .label = agentName});
    for (const auto &agent : agents)
        options.append({.value = agent.name, .label = connectorAgentLabel(agent)});
    // An empty agent name marks no row, so the label lookup on this list then returns an empty
    // string.
    if (!agentName.isEmpty()) {
        // The first option of that name is the chosen one.
        for (ChannelOptionRow &option : options)
            if (option.value == agentName) {
                option.current = true;
                break;
            }
    }
    return options;
}

QString ChannelSectionRules::currentLabel(const QList<ChannelOptionRow> &options)
{
    for (const ChannelOptionRow &option : options)
        if (option.current)
            return option.label;
    return {};
}

QString ChannelSectionRules::feishuRefreshTooltip(const QString &platform)
{
    // Only the exact string "lark" selects the Lark wording; any other platform value, including
    // an empty one, reads as Feishu.
    return platform == u"lark" ? qtTrId("Refresh Lark bots") : qtTrId("Refresh Feishu bots");
}

QString ChannelSectionRules::feishuRefreshedToast(const QString &platform)
{
    return platform == u"lark" ? qtTrId("Lark bots refreshed") : qtTrId("Feishu bots refreshed");
}

} // namespace vantor::app

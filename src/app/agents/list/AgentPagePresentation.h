#pragma once

#include "app/agents/list/AgentWorkforceSummary.h"
#include "chat/model/ChatModelTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// The texts and measures the agents page's views derive from an agent item
// or a detail snapshot: the kind a row and the pane's badge name, a row's
// counts, the long-text preview, the configuration rows and the thought
// bubble's sizes. Pure functions; `AgentPresentation` hands them to QML.
namespace AgentPagePresentation {

using AgentItem = DaemonChatViewModelTypes::AgentItem;

// The kind label's translation id of a list row: the default agent first,
// then an override, then a built-in agent, else a user-made one.
QString kindLabelID(const AgentItem &agent);
// The pane's badge: the same, but a user-made agent has none (empty).
QString badgeID(const AgentItem &agent);
// The removal a row's menu offers: "Reset to Default", "Delete", or empty
// for the default agent and for built-in agents that were not customised.
QString removalLabelID(const AgentItem &agent);

struct RowCounts
{
    qint64 skills = 0;
    qint64 commands = 0;
    bool hasMemory = false;
    bool operator==(const RowCounts &) const = default;
};
// A named agent counts its own; the default agent counts its capacity once
// loaded, nothing before.
RowCounts rowCounts(const AgentItem &agent, const std::optional<AgentDefaultCapacity> &capacity);

// "No matches" only for a search that is not blank and found nothing.
bool showsNoMatches(const QString &searchText, qsizetype entryCount);

// Counts of user-perceived characters (grapheme clusters).
qsizetype characterCount(const QString &text);
// Empty once white space and line breaks are trimmed from both ends.
bool isBlank(const QString &text);
// The card's preview: "Empty" (localized) for a blank text, the text as it
// is within the limit, else its first `limit` characters trimmed, a line
// feed and three full stops.
QString previewText(const QString &text, qsizetype limit);
// The text is cut, so "View full" shows and the preview is line-limited.
bool isCut(const QString &text, qsizetype limit);

// The configuration rows' values.
QString modelTierText(const QString &tier);
QString replyLanguageText(const std::optional<QString> &language);
QString approvalText(const QString &modeName);
QString commandsText(const QStringList &names);

// The main-mode sections' widest: max(360, (panel - 64) * 0.8).
double mainSectionMaxWidth(double panelWidth);
// The thought bubble: its base text size, its widest, its trailing guide.
double bubbleBaseSize(double avatarSize);
double bubbleMaxWidth(double avatarSize, double panelWidth);
double bubbleTrailingGuide(double avatarSize);
// The bubble's message for a hint ("profile", "starterPrompts", "chat").
QString bubbleMessageID(const QString &hint);

// The workforce tooltip, filled with the official, custom and
// with-memory counts.
QString workforceTooltip(const AgentWorkforceSummary &summary);

} // namespace AgentPagePresentation

// The same for the agents page's views.
class AgentPresentation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString kindLabel(const QVariant &agent) const;
    Q_INVOKABLE QString badgeID(const QVariant &agent) const;
    Q_INVOKABLE QString removalLabel(const QVariant &agent) const;
    // {"skills", "commands", "hasMemory"}.
    Q_INVOKABLE QVariantMap rowCounts(const QVariant &agent, const QVariant &capacity) const;
    Q_INVOKABLE bool showsNoMatches(const QString &searchText, int entryCount) const;
    Q_INVOKABLE bool isBlank(const QString &text) const;
    Q_INVOKABLE QString previewText(const QString &text, int limit) const;
    Q_INVOKABLE bool isCut(const QString &text, int limit) const;
    Q_INVOKABLE QString modelTierText(const QString &tier) const;
    Q_INVOKABLE QString replyLanguageText(const QVariant &language) const;
    Q_INVOKABLE QString approvalText(const QString &modeName) const;
    Q_INVOKABLE QString commandsText(const QStringList &names) const;
    Q_INVOKABLE double mainSectionMaxWidth(double panelWidth) const;
    Q_INVOKABLE double bubbleBaseSize(double avatarSize) const;
    Q_INVOKABLE double bubbleMaxWidth(double avatarSize, double panelWidth) const;
    Q_INVOKABLE double bubbleTrailingGuide(double avatarSize) const;
    Q_INVOKABLE QString bubbleMessage(const QString &hint) const;
    Q_INVOKABLE QString workforceTooltip(const vantor::app::AgentWorkforceSummary &summary) const;
    // Plain text on the clipboard, whatever it held before, then one
    // "Copied to clipboard" toast when a toast manager is given.
    Q_INVOKABLE void copyToClipboard(const QString &text, QObject *toast) const;
};

} // namespace vantor::app

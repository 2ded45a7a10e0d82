#pragma once

#include "app/agents/editor/AgentEditorForm.h"
#include "chat/model/ChatModelTypes.h"
#include "engine/agents/AgentGuides.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace vantor {
struct AgentDetail;
}

namespace vantor::app {

// What the agents page's detail pane shows of one agent: the engine's nested,
// mostly optional agent record flattened into the few values the pane reads,
// with fixed fallbacks for whatever the engine leaves out. Immutable once
// built; the page replaces it whole after each load.
struct AgentDetailSnapshot
{
    using AgentItem = DaemonChatViewModelTypes::AgentItem;
    using ApprovalMode = agenteditor::ApprovalMode;

    // The list item's id; empty for the default agent.
    QString id;
    QString displayName;
    std::optional<QString> avatar;
    bool isDefaultAgent = false;
    QString prompt;
    QString memory;
    // By code point of the composed text: capitals before small letters.
    QStringList attachedSkillNames;
    // "medium", "large" or empty (the global default applies).
    QString modelTier;
    // None: the global default applies; empty: the user's language.
    std::optional<QString> responseLanguage;
    ApprovalMode approvalMode = ApprovalMode::inherit;
    QStringList commandNames;
    std::optional<AgentCategory> category;
    std::optional<LocalizedString> profileDescription;
    QList<GuidePrompt> guidePrompts;
    QList<AgentExample> examples;

    // A named agent from the engine's detail; `item` gives the id.
    static AgentDetailSnapshot fromDetail(const AgentItem &item, const AgentDetail &detail);
    // The default agent, which the engine keeps no record of: its item, the
    // text of its memory file (unchanged) and the built-in profile.
    static AgentDetailSnapshot forDefaultAgent(const AgentItem &item, const QString &memory);
    // Empty, "medium" and "large" stay; any other text (other letter case
    // too) becomes empty.
    static QString normalizedModelTier(const QString &tier);
    // Ascending by Unicode scalar values of the NFC text; equal names stay.
    static QStringList sortedNames(QStringList names);

    // Any configuration to show: the default agent always has (its memory);
    // a text or list counts only when it is not empty, nothing is trimmed;
    // a reply language counts when present, even empty.
    bool hasConfigurationContent() const;

    // For the views: every field by its name; the localized texts resolved
    // for the language of the moment.
    QVariantMap toVariant() const;

    bool operator==(const AgentDetailSnapshot &) const = default;
};

} // namespace vantor::app

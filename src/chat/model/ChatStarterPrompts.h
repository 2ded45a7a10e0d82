#pragma once

#include "chat/model/ObservedProperty.h"
#include "chat/model/SessionScopedStores.h"
#include "engine/agents/AgentGuides.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The prompts that start or continue a conversation, one set per chat
// session model, which owns it: the agents' guide prompts by agent name (read
// from the engine once per agent; a failed read waits 30 s before the next),
// the greeting and starter prompts of an empty conversation resolved for the
// model's locale, and the engine's suggested follow-up prompt of each
// conversation, accepted or dismissed.
//
// Who calls it: the messages pane and the composer through the model's
// starterPrompts(); the engine-event part and the turn runner store
// suggestions; deleting a conversation forgets its suggestion. It reads the
// selected agent, the conversation on screen, the defaults and the client
// from the model, and sends through its turn runner.
class ChatStarterPrompts : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using GuidePromptMap = QHash<QString, QList<GuidePrompt>>;
    using PromptSuggestionStore = SessionScopedValueStore<QString>;

    // `localeName` is the locale prompts resolve for; empty for the system's.
    ChatStarterPrompts(DaemonChatViewModel &model, QString localeName);
    ~ChatStarterPrompts() override;

    VD_OBSERVED(ChatStarterPrompts, GuidePromptMap, agentGuidePromptsByName,
                AgentGuidePromptsByName);
    VD_OBSERVED(ChatStarterPrompts, PromptSuggestionStore, sessionPromptSuggestions,
                SessionPromptSuggestions) {maxPromptSuggestions};

public:
    QCoro::Task<> loadAgentGuidePromptsIfNeeded();
    QList<GuidePrompt> selectedAgentGuidePrompts() const;
    const QSet<QString> &guidePromptsFetchInFlight() const { return m_guidePromptsFetchInFlight; }
    const QHash<QString, QDateTime> &guidePromptsLastFailedAt() const
    {
        return m_guidePromptsLastFailedAt;
    }
    // "%@, Welcome to Vantor" with the stored "userDisplayName", or
    // "Welcome to Vantor" when there is none.
    QString welcomeGreeting() const;
    // A guide prompt's text for the model's locale.
    QString resolvedGuideText(const LocalizedString &text) const;
    // Sends the prompt's text for the locale, trimmed; a blank one sends
    // nothing.
    QCoro::Task<> sendGuidePrompt(GuidePrompt prompt);
    // Sends a starter prompt resolved for the current locale; blank sends nothing.
    QCoro::Task<> sendLocalizedPrompt(LocalizedString prompt);

    // The suggestion of the conversation on screen, taken (the engine hears
    // of it) or dropped.
    QCoro::Task<OptionalString> acceptPromptSuggestion();
    void dismissPromptSuggestion();

Q_SIGNALS:
    void agentGuidePromptsByNameChanged();
    void sessionPromptSuggestionsChanged();

private:
    static constexpr int maxPromptSuggestions = 50;

    DaemonChatViewModel &m_model;
    QString m_localeName;
    QSet<QString> m_guidePromptsFetchInFlight;
    QHash<QString, QDateTime> m_guidePromptsLastFailedAt;
};

} // namespace vantor

#pragma once

#include "chat/model/ChatModelCollaborators.h"
#include "chat/model/ChatModelTypes.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The agents the chat screen works with, one per chat session model, which
// owns it: the load of the list with the engine's capabilities (the list is
// never left empty: a failed load leaves "Default" and sets `error`),
// resolving a name against it, creating and deleting an agent, the lookups
// of an agent's names and avatars (the generated avatars drawn once and
// kept), the sidebar's tag and item of a listed session's agent, and the
// name-keyed maps the island shows. The list, the selection and the
// capability flags stay the model's properties, which the views follow.
//
// Who calls it: the chat screen, the sidebar, the agents pages, task-window
// requests, the quick panel, the samples and tests, through the model's
// chatAgents(); the turn runner and the engine-event part for names and
// avatars. It reads and sets the model's list, selection, flags and `error`
// through the model's public members and reaches the engine through the
// model's client.
class ChatAgents : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using AgentItem = DaemonChatViewModelTypes::AgentItem;
    using OptionalAgent = std::optional<AgentItem>;

    explicit ChatAgents(DaemonChatViewModel &model);
    ~ChatAgents() override;

    void setAgentAvatarPrefetcher(AgentAvatarPrefetcher *prefetcher)
    {
        m_agentAvatarPrefetcher = prefetcher;
    }

    // The agent list is never left empty: a failed load leaves "Default" and
    // sets `error`. Never throws.
    QCoro::Task<> loadAgents();
    // Resolves an agent name against the list, reloading the agents once when
    // it is not there (a failed load leaves only "Default").
    QCoro::Task<OptionalAgent> resolveAgent(QString name);

    struct CreateAgentResult
    {
        bool succeeded = false;
        OptionalString name;
        OptionalString message;
    };
    QCoro::Task<CreateAgentResult> createAgent(QString displayName, QString prompt);
    QCoro::Task<> deleteAgent(QString name);

    // Publishes the engine agents' name-keyed maps to the island (first name
    // wins; the default agent is left out), each only when it differs.
    void publishAgentsToIsland();

    // ---- Names and avatars.
    OptionalString agentDisplayName(const QString &name) const;
    // The explicit name when non-empty; else the agent's (or the selected
    // one's) display name; "Vantor" for the default agent or none.
    QString assistantDisplayName(const OptionalString &explicitName,
                                 const OptionalAgent &agent) const;
    // The avatar of the first listed agent whose id, name or display name is
    // `id` (else `name`), else of `fallback` when it matches both.
    std::optional<QUrl> agentAvatarURL(const OptionalString &id, const OptionalString &name,
                                       const OptionalAgent &fallback) const;
    // An agent's avatar address: its remote image address when it has one.
    std::optional<QUrl> generatedAgentAvatarURL(const AgentItem &agent) const;
    const QHash<QString, QUrl> &generatedAgentAvatarDataURLCache() const
    {
        return m_generatedAgentAvatarDataURLCache;
    }

    // ---- The agents of listed sessions.
    bool sessionBelongsToSelectedAgent(const OptionalString &agentName) const;
    QString sidebarAgentTag(const OptionalString &agentName) const;
    AgentItem sidebarAgentItem(const OptionalString &agentName) const;

private:
    // How many avatar image addresses an agent load hands to the prefetcher.
    static constexpr qsizetype maxPrefetchedAgentAvatars = 80;

    void closeAgentEditor();
    // The continuation of a successful agent load: the four capability flags
    // from the engine's status; a failed read keeps them.
    QCoro::Task<> applyEngineCapabilities();
    // Hands the first avatar image addresses of the list to the prefetcher.
    void prefetchAgentAvatars();

    DaemonChatViewModel &m_model;
    AgentAvatarPrefetcher *m_agentAvatarPrefetcher = nullptr;
    // Grows only; filled from const lookups.
    mutable QHash<QString, QUrl> m_generatedAgentAvatarDataURLCache;
    // The last agent list load failed; its message is in `error`.
    bool m_lastAgentLoadFailed = false;
};

} // namespace vantor

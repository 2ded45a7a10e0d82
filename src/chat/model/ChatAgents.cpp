// The agents the chat screen lists and works with: their load with the
// engine's capabilities, creating and deleting one so that the list, the
// selection, the editor and the error line stay consistent, the lookups of
// an agent's names and avatars (the generated avatars of agents without an
// image of their own drawn once as PNG data URLs), and how the sidebar names
// and finds the agent of a listed session.

#include "chat/model/ChatAgents.h"

#include "chat/model/AgentAvatar.h"
#include "chat/model/AgentDisplayNameError.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/controls/AgentAvatarPalette.h"
#include "design/controls/AgentBotAvatar.h"
#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/EngineCapabilities.h"
#include "platform/Error.h"
#include "platform/Log.h"

#include <QPointer>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

using AgentList = DaemonChatViewModel::AgentList;

// Sessions of the default agent may carry no name, an empty one or exactly "default"; all three
// mean the agent whose id is empty.
bool isDefaultAgentName(const std::optional<QString> &name)
{
    return !name || name->isEmpty() || *name == u"default";
}

// Makes a blank value count as not given, so that agentAvatarURL neither searches for it nor holds
// it against the fallback.
std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// The agent list, the selection and the error line live in the model. What is kept here is whether
// the last load failed, the avatar prefetcher and the cache of drawn avatars.
ChatAgents::ChatAgents(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatAgents::~ChatAgents() = default;

void ChatAgents::closeAgentEditor()
{
    m_model.setEditingAgent(std::nullopt);
}

// The texts are taken by value because the coroutine outlives the caller's statement: references
// could dangle once it suspends. A failed request is reported in the result rather than thrown,
// and a created agent counts as success even when the reload after it fails.
QCoro::Task<ChatAgents::CreateAgentResult> ChatAgents::createAgent(QString displayName,
                                                                   QString prompt)
{
    CreateAgentRequest request;
    request.displayName = displayName;
    request.prompt = prompt;
    // A new agent starts with no MCP server of its own and without the
    // global ones: the engine would otherwise give it every configured
    // server. The agent editor is where servers are then chosen.
    AgentConfig config;
    config.mcpServers = AgentMCPConfig {.inherit = false, .servers = std::nullopt};
    request.config = config;
    // This object may be destroyed while a request is under way. `self` turns null then, so it is
    // tested after a suspension before any member is used.
    QPointer<ChatAgents> self(this);
    // A local client lives in the coroutine's frame, so the running request does not depend on the
    // model still being there.
    const DaemonClient client = m_model.client();
    CreateAgentResult result;
    try {
        const AgentDetail created = co_await client.createAgent(request);
        result.succeeded = true;
        result.name = created.name;
    } catch (const DaemonClientError &error) {
        // The trimmed reason serves the server error alone: "disk full" gives "Couldn't create the
        // agent: disk full", while a blank one falls through to the general description. A
        // validation error is looked up by its code and keeps the engine's text as the fallback.
        const QString reason = error.text().trimmed();
        if (error.errorCase() == DaemonClientError::Case::validation)
            result.message = localizedAgentDisplayNameError(error.code(), error.text());
        else if (error.errorCase() == DaemonClientError::Case::serverError && !reason.isEmpty())
            // The engine is there and said why it did not make the agent:
            // that, in words, not the wire's "Daemon error (500): ".
            //% "Couldn't create the agent: %1"
            result.message = qtTrId("Agent.Create.Failed").arg(reason);
        else
            result.message = error.errorDescription();
    } catch (const std::exception &error) {
        result.message = describeError(error);
    }
    // The result is local to the coroutine, so it can still be returned when this object is gone.
    if (!result.succeeded || !self)
        co_return result;
    co_await loadAgents();
    // A failed reload keeps its message.
    if (self && !m_lastAgentLoadFailed)
        m_model.setError(std::nullopt);
    co_return result;
}

// If the request fails, `reportingFailure` yields false and the editor, the list and the selection
// stay as they were. After a success the order matters: the list is reloaded first, so that the
// replacement selection is taken from the new one.
QCoro::Task<> ChatAgents::deleteAgent(QString name)
{
    QPointer<ChatAgents> self(this);
    const DaemonClient client = m_model.client();
    QCoro::Task<> call = client.deleteAgent(name);
    QCoro::Task<bool> request = m_model.sessionActions()->reportingFailure(std::move(call));
    if (!co_await std::move(request) || !self)
        co_return;
    closeAgentEditor();
    co_await loadAgents();
    if (!self)
        co_return;
    // loadAgents leaves a selection alone when its agent is no longer listed, so the deleted agent
    // can still be selected here. The first entry takes its place, which after a load is the
    // default agent.
    if (m_model.selectedAgent() && m_model.selectedAgent()->name == name)
        m_model.setSelectedAgent(m_model.agents().isEmpty()
                                         ? OptionalAgent()
                                         : OptionalAgent(m_model.agents().first()));
    // Clearing the error after a failed reload would hide that the list is
    // not the engine's: the removed agent's absence is then unconfirmed.
    if (!m_lastAgentLoadFailed && m_model.error())
        m_model.setError(std::nullopt);
}

// ---- Engine reads.

QCoro::Task<> ChatAgents::loadAgents()
{
    // Runs in two stages: the list is read and published first, then the engine's capabilities,
    // and last the selection and the sidebar filter are matched to the new list. Each suspension
    // is followed by a test of `self`.
    QPointer<ChatAgents> self(this);
    m_model.sessionResultMarks()->restoreSessionResultMarks();
    m_model.sidebarSessions()->restoreSidebarPreferences();
    QList<DaemonAgent> engineAgents;
    std::optional<QString> failure;
    std::exception_ptr caught;
    try {
        engineAgents = co_await m_model.client().listAgents();
    } catch (const std::exception &error) {
        // The handler only notes the failure; members may be touched only after the test of `self`
        // below. The exception itself is kept too, so that the model gets it along with the text.
        failure = describeError(error);
        caught = std::current_exception();
    }
    if (!self)
        co_return;
    // The default agent goes in first and is there even when the load fails. resolveAgent and
    // deleteAgent count on it being the first entry.
    AgentList agents {AgentItem::defaultAgent()};
    if (failure) {
        qCInfo(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"), QStringLiteral("agent load failed"))
                           .kv(u"reason", *failure)
                           .text();
        // createAgent and deleteAgent read this flag after their reload to decide whether the
        // error line may be cleared. It has to be set on both outcomes, or they would judge by an
        // older load.
        m_lastAgentLoadFailed = true;
        m_model.setAgents(agents);
        //: The agents could not be read from the engine; the failure follows.
        m_model.setFailure(QString(qtTrId("Daemon: ") + *failure), caught);
        // A failed load also counts as complete. The list is then the default agent alone, while
        // the selection, the filter and the capability flags keep their values.
        m_model.setIsInitialAgentLoadComplete(true);
        co_return;
    }
    m_lastAgentLoadFailed = false;
    for (const DaemonAgent &agent : engineAgents)
        agents.append(DaemonChatViewModelTypes::AgentItem::of(agent));
    // The model gets the list before the steps below, because prefetching, publishing and the
    // lookup by id all read it from there and not from the local variable.
    m_model.setAgents(agents);
    prefetchAgentAvatars();
    if (m_model.error())
        m_model.setError(std::nullopt);
    co_await applyEngineCapabilities();
    if (!self)
        co_return;
    publishAgentsToIsland();
    // The selected agent and the filter follow the new list by id; a
    // selection whose agent is gone stays as it is.
    const auto listedWithID = [&](const QString &id) -> OptionalAgent {
        for (const AgentItem &agent : m_model.agents()) {
            if (agent.id == id)
                return agent;
        }
        return std::nullopt;
    };
    // Storing the listed entry again brings a changed name or avatar into the selection. The
    // default agent has an empty id and needs no such match.
    if (m_model.selectedAgent() && !m_model.selectedAgent()->id.isEmpty()) {
        if (const OptionalAgent listed = listedWithID(m_model.selectedAgent()->id))
            m_model.setSelectedAgent(listed);
    }
    if (m_model.sidebarSessions()->sidebarAgentFilter()
        && !m_model.sidebarSessions()->sidebarAgentFilter()->id.isEmpty()) {
        if (const OptionalAgent listed =
                    listedWithID(m_model.sidebarSessions()->sidebarAgentFilter()->id)) {
            m_model.sidebarSessions()->setSidebarAgentFilter(listed);
        } else {
            // Unlike the selection, a filter whose agent is gone is dropped, and the sessions are
            // read again because they were listed under it. This suspends once more, hence another
            // test of `self`.
            m_model.sidebarSessions()->setSidebarAgentFilter(std::nullopt);
            co_await m_model.sidebarSessions()->reloadSidebarSessions();
            if (!self)
                co_return;
        }
    }
    m_model.setIsInitialAgentLoadComplete(true);
}

// Does nothing without a prefetcher. The limit counts addresses, not agents: those without a
// remote image use up none of it, and the earliest in the list are served first.
void ChatAgents::prefetchAgentAvatars()
{
    if (!m_agentAvatarPrefetcher)
        return;
    QList<QUrl> addresses;
    for (const AgentItem &agent : m_model.agents()) {
        if (addresses.size() >= maxPrefetchedAgentAvatars)
            break;
        if (const std::optional<QUrl> address = agentAvatarRemoteURL(agent.avatar))
            addresses.append(*address);
    }
    if (!addresses.isEmpty())
        m_agentAvatarPrefetcher->prefetch(addresses);
}

// A failed status read is logged and does not fail the load that awaits it. That path uses no
// member, so it needs no test of `self`; a successful read sets all four flags, also back to
// false.
QCoro::Task<> ChatAgents::applyEngineCapabilities()
{
    QPointer<ChatAgents> self(this);
    DaemonStatus status;
    try {
        status = co_await m_model.client().status();
    } catch (const std::exception &error) {
        // The flags keep what the last status said.
        qCInfo(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"), QStringLiteral("status read failed"))
                           .kv(u"reason", describeError(error))
                           .text();
        co_return;
    }
    if (!self)
        co_return;
    m_model.setSupportsGlobalScope(status.hasCapability(EngineCapability::sessionsScopeAll));
    m_model.setSupportsFolderGrouping(status.hasCapability(EngineCapability::sessionProjects));
    m_model.setSupportsAgentDefaultCWD(status.hasCapability(EngineCapability::agentDefaultCWD));
    m_model.setSupportsConversationContextActions(
            ConversationContextActionsCapability::isSupported(status));
}

QCoro::Task<ChatAgents::OptionalAgent> ChatAgents::resolveAgent(QString name)
{
    // The lambda reads the model through `this` on each call, so the second search sees the
    // reloaded list. It must not run after this object is gone, which is why `self` is tested
    // before it.
    const auto find = [&]() -> OptionalAgent {
        for (const AgentItem &agent : m_model.agents()) {
            if (agent.name == name)
                return agent;
        }
        return std::nullopt;
    };
    // An empty name and "default" in any letter case mean the first entry; before the first load,
    // when the list may be empty, a fresh default agent stands in.
    if (name.isEmpty() || name.compare(u"default", Qt::CaseInsensitive) == 0)
        co_return m_model.agents().value(0, AgentItem::defaultAgent());
    if (const OptionalAgent agent = find())
        co_return agent;
    // The list may be stale or the last load may have failed and left only
    // "Default": load once more rather than silently using the default.
    QPointer<ChatAgents> self(this);
    co_await loadAgents();
    if (!self)
        co_return std::nullopt;
    // A name still unknown after the reload gives nothing, so the caller can tell it from the
    // default agent.
    co_return find();
}

void ChatAgents::publishAgentsToIsland()
{
    if (!m_model.islandAgentSink())
        return;
    QHash<QString, QString> displayNames;
    QHash<QString, AgentItem> items;
    for (const AgentItem &agent : m_model.agents()) {
        // The first agent of a name wins; the default agent has no entry.
        if (agent.id.isEmpty() || items.contains(agent.name))
            continue;
        displayNames.insert(agent.name, agent.displayName);
        items.insert(agent.name, agent);
    }
    // The two tables are compared separately and set only when they differ: a new avatar alone
    // replaces the items and leaves the names.
    if (m_model.islandAgentSink()->agentDisplayNames() != displayNames)
        m_model.islandAgentSink()->setAgentDisplayNames(displayNames);
    if (m_model.islandAgentSink()->agentItems() != items)
        m_model.islandAgentSink()->setAgentItems(items);
}

// A remote image wins, then the default agent gets nothing, and other agents get a drawn face. The
// method is const yet fills the cache, so an unchanged agent is drawn once.
std::optional<QUrl> ChatAgents::generatedAgentAvatarURL(const AgentItem &agent) const
{
    if (std::optional<QUrl> remote = agentAvatarRemoteURL(agent.avatar))
        return remote;
    if (agent.id.isEmpty())
        return std::nullopt;
    const QString label = agentAvatarSeedName(agent.name, agent.id, agent.displayName);
    const std::optional<qint64> heart = agentHeartAvatarIndex(agent.avatar);
    // This must choose the index just as agentGeneratedAvatarStyle does. The colours follow from
    // it, and the key holds the index in their place; if the two differed, a cached image could
    // show the wrong colours.
    const qint64 index = heart ? *heart : design::AgentAvatarPalette::indexForSeed(label);
    const AgentGeneratedAvatarStyle style = agentGeneratedAvatarStyle(agent, agent.avatar);
    // Name "coder" with heart index 3 and display name "Ann" is keyed by "coder", "3" and "A",
    // split by a control character so that the parts don't run together. Changing the display name
    // to "Bob" gives a new key and a new drawing.
    const QString key = label + QChar(0x1F) + QString::number(index) + QChar(0x1F) + style.monogram;
    if (const auto cached = m_generatedAgentAvatarDataURLCache.constFind(key);
        cached != m_generatedAgentAvatarDataURLCache.cend())
        return *cached;
    const std::optional<QByteArray> png = design::AgentBotAvatarPainter::pngData(
            42, std::nullopt, style.iconColor, style.containerColor, style.monogram);
    // A failed drawing is not cached, so the next call tries again.
    if (!png || png->isEmpty())
        return std::nullopt;
    const QUrl url(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png->toBase64()));
    if (!url.isValid())
        return std::nullopt;
    m_generatedAgentAvatarDataURLCache.insert(key, url);
    return url;
}

ChatAgents::OptionalString ChatAgents::agentDisplayName(const QString &name) const
{
    for (const AgentItem &agent : m_model.agents()) {
        if (agent.name == name)
            return agent.displayName;
    }
    return std::nullopt;
}

// ---- Assistant identity and approval lookups.

QString ChatAgents::assistantDisplayName(const OptionalString &explicitName,
                                         const OptionalAgent &agent) const
{
    if (explicitName && !explicitName->isEmpty())
        return *explicitName;
    // An agent passed in is used even when it is the default one; the selected agent counts only
    // when none was passed. Having neither, or a default agent, gives the fixed name below.
    const OptionalAgent &chosen = agent ? agent : m_model.selectedAgent();
    if (!chosen || chosen->id.isEmpty())
        return QStringLiteral("Vantor");
    return chosen->displayName;
}

std::optional<QUrl> ChatAgents::agentAvatarURL(const OptionalString &id, const OptionalString &name,
                                               const OptionalAgent &fallback) const
{
    const OptionalString byID = trimmedOrNone(id);
    const OptionalString byName = trimmedOrNone(name);
    const auto matches = [](const AgentItem &agent, const QString &value) {
        return agent.id == value || agent.name == value || agent.displayName == value;
    };
    // The id is looked for in the whole list before the name is tried, and each may equal an
    // agent's id, name or display name. A match that yields no image does not end the search.
    for (const OptionalString &value : {byID, byName}) {
        if (!value)
            continue;
        const auto found =
                std::find_if(m_model.agents().cbegin(), m_model.agents().cend(),
                             [&](const AgentItem &agent) { return matches(agent, *value); });
        if (found == m_model.agents().cend())
            continue;
        if (std::optional<QUrl> url = generatedAgentAvatarURL(*found))
            return url;
    }
    if (!fallback)
        return std::nullopt;
    // The fallback is used only if it contradicts neither given value. With id "a1" and a blank
    // name, a fallback known as "a2" throughout is refused; with both blank it is accepted.
    const bool matchesID = !byID || matches(*fallback, *byID);
    const bool matchesName = !byName || matches(*fallback, *byName);
    if (matchesID && matchesName)
        return generatedAgentAvatarURL(*fallback);
    return std::nullopt;
}

// ---- The agents of listed sessions.

bool ChatAgents::sessionBelongsToSelectedAgent(const OptionalString &agentName) const
{
    // A session of the default agent belongs to the selection only when the default agent is
    // selected. With nothing selected, no session belongs.
    if (isDefaultAgentName(agentName))
        return m_model.selectedAgent() && m_model.selectedAgent()->id.isEmpty();
    return m_model.selectedAgent() && *agentName == m_model.selectedAgent()->name;
}

QString ChatAgents::sidebarAgentTag(const OptionalString &agentName) const
{
    if (!agentName || agentName->isEmpty())
        return qtTrId("Sidebar.DefaultAgentTag");
    for (const AgentItem &agent : m_model.agents()) {
        if (agent.name == *agentName)
            return agent.displayName;
    }
    // An agent no longer listed is shown by the name stored with the session, so its sessions keep
    // a label.
    return *agentName;
}

ChatAgents::AgentItem ChatAgents::sidebarAgentItem(const OptionalString &agentName) const
{
    if (agentName && !agentName->isEmpty()) {
        for (const AgentItem &agent : m_model.agents()) {
            if (agent.name == *agentName)
                return agent;
        }
    }
    // Reached for a session without an agent name and for one whose agent is not listed. The
    // default agent is found by its empty id, and a fresh one is returned if the list has none, so
    // the caller always gets an item.
    for (const AgentItem &agent : m_model.agents()) {
        if (agent.id.isEmpty())
            return agent;
    }
    return AgentItem::defaultAgent();
}

} // namespace vantor

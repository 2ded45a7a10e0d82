// What an empty conversation offers to start with and what the engine
// suggests next: the greeting, the selected agent's guide prompts (read once
// per agent, a failed read tried again after 30 s), the starter prompts sent
// for the locale, and the suggested follow-up prompt, accepted or dismissed.

#include "chat/model/ChatStarterPrompts.h"

#include "chat/model/DaemonChatViewModel.h"
#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"
#include "platform/Defaults.h"
#include "platform/Error.h"
#include "platform/Log.h"

#include <QLocale>
#include <QPointer>

namespace vantor {

// Guide prompts go from the client into a map keyed by agent name, and selectedAgentGuidePrompts
// only reads that map, so a load must have finished before it has anything to return. Suggestions
// are stored under the session scope key; accepting and dismissing both remove the entry and clear
// the agent sink's suggested reply. Prompts to send are resolved for one locale and passed to the
// model's turn runner.
VANTOR_DECLARE_LOG(lcChatModel)

ChatStarterPrompts::ChatStarterPrompts(DaemonChatViewModel &model, QString localeName)
    : m_model(model)
    , m_localeName(std::move(localeName))
{
}

ChatStarterPrompts::~ChatStarterPrompts() = default;

QCoro::Task<> ChatStarterPrompts::loadAgentGuidePromptsIfNeeded()
{
    // For an agent that is neither builtin nor an override nothing is requested, and this method
    // stores no entry under its name.
    if (!m_model.selectedAgent() || m_model.selectedAgent()->id.isEmpty()
        || !(m_model.selectedAgent()->isBuiltin || m_model.selectedAgent()->isOverride))
        co_return;
    // Copied because the selection can change during the await, and the result must be filed under
    // the agent that was asked about.
    const QString name = m_model.selectedAgent()->name;
    // An agent without guide prompts is stored as an empty list, so it counts as loaded here and
    // is not requested again.
    if (m_agentGuidePromptsByName.contains(name) || m_guidePromptsFetchInFlight.contains(name))
        co_return;
    // After a failure at 12:00:00.000, a call at 12:00:29.999 returns here, while one at
    // 12:00:30.000 tries again.
    const auto failedAt = m_guidePromptsLastFailedAt.constFind(name);
    if (failedAt != m_guidePromptsLastFailedAt.cend()
        && failedAt->msecsTo(m_model.clock().now()) < 30 * 1000)
        co_return;

    QPointer<ChatStarterPrompts> self(this);
    // Entered before the await, so a second call for the same name during the wait returns early
    // instead of repeating the request.
    m_guidePromptsFetchInFlight.insert(name);
    std::optional<AgentDetail> detail;
    try {
        detail = co_await m_model.client().agentDetail(name);
    } catch (const std::exception &error) {
        if (self) {
            qCInfo(lcChatModel).noquote()
                    << platform::LogLine(QStringLiteral("chat"),
                                         QStringLiteral("guide prompts failed"))
                               .kv(u"agent", name)
                               .kv(u"reason", describeError(error))
                               .text();
        }
    }
    // This object can be destroyed while the request is suspended; the QPointer is then null and
    // no member may be touched.
    if (!self)
        co_return;
    if (detail) {
        const QList<GuidePrompt> prompts = detail->guidePrompts.value_or(QList<GuidePrompt>());
        updateAgentGuidePromptsByName([&](GuidePromptMap &map) { map.insert(name, prompts); });
        m_guidePromptsLastFailedAt.remove(name);
    } else {
        m_guidePromptsLastFailedAt.insert(name, m_model.clock().now());
    }
    // Reached after success and failure alike; a name left in the set would block every later load
    // for that agent.
    m_guidePromptsFetchInFlight.remove(name);
}

QList<GuidePrompt> ChatStarterPrompts::selectedAgentGuidePrompts() const
{
    if (!m_model.selectedAgent() || m_model.selectedAgent()->id.isEmpty())
        return {};
    return m_agentGuidePromptsByName.value(m_model.selectedAgent()->name);
}

QString ChatStarterPrompts::welcomeGreeting() const
{
    const QString name =
            m_model.defaults().string(QStringLiteral("userDisplayName")).value_or(QString());
    if (name.isEmpty())
        return qtTrId("Welcome to Vantor");
    return qtTrId("%@, Welcome to Vantor").arg(name);
}

QString ChatStarterPrompts::resolvedGuideText(const LocalizedString &text) const
{
    // QLocale() is Qt's default locale, which is the system's unless QLocale::setDefault changed
    // it.
    return text.resolved(m_localeName.isEmpty() ? QLocale() : QLocale(m_localeName));
}

QCoro::Task<> ChatStarterPrompts::sendGuidePrompt(GuidePrompt prompt)
{
    const QString text = resolvedGuideText(prompt.prompt).trimmed();
    if (text.isEmpty())
        co_return;
    co_await m_model.turnRunner()->sendMessage(text);
}

QCoro::Task<> ChatStarterPrompts::sendLocalizedPrompt(LocalizedString prompt)
{
    const QLocale locale = m_localeName.isEmpty() ? QLocale() : QLocale(m_localeName);
    const QString text = prompt.resolved(locale);
    if (text.trimmed().isEmpty())
        co_return;
    // The text goes out as resolved, untrimmed.
    co_await m_model.turnRunner()->sendMessage(text);
}

QCoro::Task<ChatStarterPrompts::OptionalString> ChatStarterPrompts::acceptPromptSuggestion()
{
    const OptionalString key = m_model.currentSessionScopeKey();
    if (!key)
        co_return std::nullopt;
    const OptionalString suggestion = m_sessionPromptSuggestions.value(key);
    // The store goes by scope key but the engine needs a session id, so without an id the
    // suggestion stays stored and nothing is accepted.
    if (!suggestion || !m_model.currentSessionID())
        co_return std::nullopt;
    const QString sessionID = *m_model.currentSessionID();
    // Removed before the request suspends, so a second accept for this conversation during the
    // wait finds nothing and returns nullopt.
    updateSessionPromptSuggestions([&](PromptSuggestionStore &store) { store.removeValue(key); });
    if (m_model.islandAgentSink())
        m_model.islandAgentSink()->clearSuggestedReply(sessionID);
    const OptionalString agent = m_model.selectedAgent() && !m_model.selectedAgent()->id.isEmpty()
            ? OptionalString(m_model.selectedAgent()->name)
            : std::nullopt;
    // The engine only learns that the suggestion was taken: a refusal or an
    // unreachable engine does not undo it here.
    try {
        // A local client stays in the coroutine frame for the whole wait. After the await only
        // locals are used, which is why there is no QPointer check as in
        // loadAgentGuidePromptsIfNeeded; code added there that reads m_model would need one.
        const DaemonClient client = m_model.client();
        QCoro::Task<std::optional<DaemonClient::AcceptSuggestionResponse>> request =
                client.acceptSuggestion(sessionID, agent);
        co_await std::move(request);
    } catch (const std::exception &error) {
        qCInfo(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("suggestion accept not recorded"))
                           .kv(u"session", sessionID)
                           .kv(u"reason", describeError(error))
                           .text();
    }
    co_return suggestion;
}

void ChatStarterPrompts::dismissPromptSuggestion()
{
    const OptionalString key = m_model.currentSessionScopeKey();
    if (!key)
        return;
    // The entry goes even when there is no session id; only clearing the sink's reply needs one.
    // Unlike accepting, this sends the engine nothing.
    updateSessionPromptSuggestions([&](PromptSuggestionStore &store) { store.removeValue(key); });
    if (m_model.currentSessionID() && m_model.islandAgentSink())
        m_model.islandAgentSink()->clearSuggestedReply(*m_model.currentSessionID());
}

} // namespace vantor

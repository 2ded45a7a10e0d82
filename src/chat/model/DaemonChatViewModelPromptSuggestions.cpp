// The engine's suggested follow-up prompt: accepted into the composer or
// dismissed.

#include "chat/model/DaemonChatViewModel.h"

#include "platform/Log.h"

namespace vantor {

// Takes the suggested reply of the current session scope out of the local store, either handing
// its text to the caller or dropping it. Both paths start from the same scope key and remove the
// store entry before they turn to the island sink. Accepting also reports to the engine, and that
// report comes last, once the local state is settled; dismissing makes no request at all.
VANTOR_DECLARE_LOG(lcChatModel)

QCoro::Task<DaemonChatViewModel::OptionalString> DaemonChatViewModel::acceptPromptSuggestion()
{
    const OptionalString key = currentSessionScopeKey();
    if (!key)
        co_return std::nullopt;
    const OptionalString suggestion = m_sessionPromptSuggestions.value(key);
    if (!suggestion || !m_currentSessionID)
        co_return std::nullopt;
    // Copied before the co_await, because another conversation may be current by the time the
    // coroutine resumes and logs.
    const QString sessionID = *m_currentSessionID;
    updateSessionPromptSuggestions([&](PromptSuggestionStore &store) { store.removeValue(key); });
    if (m_islandAgentSink)
        m_islandAgentSink->clearSuggestedReply(sessionID);
    const OptionalString agent = m_selectedAgent && !m_selectedAgent->id.isEmpty()
            ? OptionalString(m_selectedAgent->name)
            : std::nullopt;
    // The engine only learns that the suggestion was taken: a refusal or an
    // unreachable engine does not undo it here.
    try {
        const DaemonClient client = *m_client;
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

// Without a scope key nothing happens. With a key but no session id only the store entry goes,
// since the sink is addressed by session.
void DaemonChatViewModel::dismissPromptSuggestion()
{
    const OptionalString key = currentSessionScopeKey();
    if (!key)
        return;
    updateSessionPromptSuggestions([&](PromptSuggestionStore &store) { store.removeValue(key); });
    if (m_currentSessionID && m_islandAgentSink)
        m_islandAgentSink->clearSuggestedReply(*m_currentSessionID);
}

} // namespace vantor

#include "engine/streams/LocalEchoSuppressor.h"

namespace vantor::DadezizLocalEchoSuppressor {

bool shouldSuppress(const DadezizLocalEchoSuppressionState &s)
{
    if (s.source != u"dadeziz")
        return false;
    if (s.runningSessionIDs.contains(s.eventSessionID))
        return true;
    if (s.currentSessionID == s.eventSessionID && s.isForegroundStreamActive)
        return true;
    if (s.runningPendingSessionIDs.contains(s.eventSessionID))
        return true;
    if (s.currentPendingSessionLocalID == s.eventSessionID && s.isForegroundStreamActive)
        return true;
    if (const auto &alias = s.pendingAliasForEventSession) {
        if (s.runningPendingSessionIDs.contains(*alias))
            return true;
        if (s.currentPendingSessionLocalID == *alias && s.isForegroundStreamActive)
            return true;
    }
    // An event of the default agent about a session the list does not know
    // yet, while a new conversation is being sent, belongs to that conversation.
    if (s.selectedAgentIsDefault && (s.agent.isEmpty() || s.agent == u"default")
        && !s.runningPendingSessionIDs.isEmpty())
        return !s.sessionsContainEventSession;
    return false;
}

} // namespace vantor::DadezizLocalEchoSuppressor

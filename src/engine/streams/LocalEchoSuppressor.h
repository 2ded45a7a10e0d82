#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

// What the chat model knows when a session-bearing event arrives on the global
// stream: the event's source, agent and session, and its own sending state.
struct DadezizLocalEchoSuppressionState
{
    QString source;
    QString agent; // empty or "default": the default agent
    QString eventSessionID;
    bool selectedAgentIsDefault = false;
    std::optional<QString> currentSessionID;
    std::optional<QString> currentPendingSessionLocalID;
    std::optional<QString> pendingAliasForEventSession;
    QSet<QString> runningSessionIDs;
    QSet<QString> runningPendingSessionIDs;
    bool sessionsContainEventSession = false;
    bool isForegroundStreamActive = false;

    bool operator==(const DadezizLocalEchoSuppressionState &) const = default;
};

// Messages sent from this application come back on the global stream with the
// source "dadeziz"; the chat already shows them through its local echo and the
// turn stream, so those events must be skipped.
namespace DadezizLocalEchoSuppressor {
bool shouldSuppress(const DadezizLocalEchoSuppressionState &state);
}

} // namespace vantor

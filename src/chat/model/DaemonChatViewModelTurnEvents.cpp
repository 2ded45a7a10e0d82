// Tool, cloud sub-agent, approval and question events of a running turn.

#include "chat/model/DaemonChatViewModel.h"

namespace vantor {

void DaemonChatViewModel::handleTurnToolEvent(TurnContext &turn, const SSEEvent::Tool &event)
{
    Q_UNUSED(turn);
    Q_UNUSED(event);
}

void DaemonChatViewModel::handleTurnCloudAgentEvent(TurnContext &turn,
                                                    const SSEEvent::CloudAgent &event)
{
    Q_UNUSED(turn);
    Q_UNUSED(event);
}

void DaemonChatViewModel::handleTurnCloudProgressEvent(TurnContext &turn,
                                                       const SSEEvent::CloudProgress &event)
{
    Q_UNUSED(turn);
    Q_UNUSED(event);
}

void DaemonChatViewModel::handleTurnCloudPlanEvent(TurnContext &turn,
                                                   const SSEEvent::CloudPlan &event)
{
    Q_UNUSED(turn);
    Q_UNUSED(event);
}

void DaemonChatViewModel::handleTurnApprovalEvent(TurnContext &turn,
                                                  const SSEEvent::Approval &event)
{
    Q_UNUSED(turn);
    Q_UNUSED(event);
}

void DaemonChatViewModel::handleTurnQuestionEvent(TurnContext &turn,
                                                  const SSEEvent::Question &event)
{
    Q_UNUSED(turn);
    Q_UNUSED(event);
}

} // namespace vantor

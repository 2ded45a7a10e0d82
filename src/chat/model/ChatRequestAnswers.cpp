// What became of the engine's approvals and questions: the resolved rings
// with the decisions and answers they keep, and the marks of stored cards.

#include "chat/model/ChatRequestAnswers.h"

#include "chat/streaming/TranscriptHelpers.h"

#include <algorithm>

namespace vantor {

namespace {

// Keeps the approval and question requests that are already settled, in two parallel sets of
// tables, one per kind. Recording a person's decision and adopting a stored conversation both go
// through the note methods, which bound the remembered ids and drop the choices of ids pushed out.
// Approvals carry one more mark, for those known only from a stored card, so that a request the
// engine sends again can be reopened. The two scans at the end compare a transcript's cards with
// the resolved ids.
bool isApprovalCard(const Message &message)
{
    return message.agentAction && message.agentAction->type == AgentAction::ActionType::approval
            && message.agentAction->approval;
}

// The type alone does not say that the question payload is there, so both are checked;
// hasUnresolvedQuestion reads the payload right after this returns true.
bool isQuestionCard(const Message &message)
{
    return message.agentAction && message.agentAction->type == AgentAction::ActionType::question
            && message.agentAction->question;
}

} // namespace

void ChatRequestAnswers::noteResolvedRequestID(const QString &id)
{
    // The loop runs over the ids that fell out of the bounded set, not over `id`. Their decision
    // and history mark go with them, so neither table outgrows the remembered ids.
    for (const QString &gone : TranscriptHelpers::rememberInBoundedSet(
                 id, m_resolvedRequestIDs, m_resolvedRequestIDOrder, maxResolvedRequestIDCount)) {
        m_approvalDecisions.remove(gone);
        m_historyDecidedRequestIDs.remove(gone);
    }
}

void ChatRequestAnswers::noteResolvedQuestionRequestID(const QString &id)
{
    for (const QString &gone : TranscriptHelpers::rememberInBoundedSet(
                 id, m_resolvedQuestionRequestIDs, m_resolvedQuestionRequestIDOrder,
                 maxResolvedRequestIDCount))
        m_questionAnswers.remove(gone);
}

void ChatRequestAnswers::recordApprovalDecision(const QString &requestID,
                                                const std::optional<QString> &decision)
{
    noteResolvedRequestID(requestID);
    // From here on admitEngineApprovalRequest returns false for this id and leaves its decision in
    // place.
    m_historyDecidedRequestIDs.remove(requestID);
    // The first decision held wins; a missing or empty one still leaves the request resolved, only
    // without a choice to show.
    if (decision && !decision->isEmpty() && !m_approvalDecisions.contains(requestID))
        m_approvalDecisions.insert(requestID, *decision);
}

void ChatRequestAnswers::recordQuestionAnswers(const QString &requestID,
                                               const std::optional<QuestionAnswers> &answers)
{
    noteResolvedQuestionRequestID(requestID);
    // An empty list is a value too and is stored, as for a declined question; only an absent one
    // records no answers.
    if (answers && !m_questionAnswers.contains(requestID))
        m_questionAnswers.insert(requestID, *answers);
}

void ChatRequestAnswers::adoptAnsweredQuestions(const ConvertedSessionHistory &history)
{
    for (auto it = history.answeredApprovals.cbegin(); it != history.answeredApprovals.cend();
         ++it) {
        // This has to be asked before the id is noted below: afterwards every id would look
        // resolved already and none would get the history mark.
        if (!m_resolvedRequestIDs.contains(it.key()))
            m_historyDecidedRequestIDs.insert(it.key());
        noteResolvedRequestID(it.key());
        if (!m_approvalDecisions.contains(it.key()))
            m_approvalDecisions.insert(it.key(), it.value());
    }
    for (auto it = history.answeredQuestions.cbegin(); it != history.answeredQuestions.cend();
         ++it) {
        noteResolvedQuestionRequestID(it.key());
        // Unlike an approval's decision above, the stored answers replace those already held.
        m_questionAnswers.insert(it.key(), it.value());
    }
}

bool ChatRequestAnswers::admitEngineApprovalRequest(const QString &requestID)
{
    // What a stored card showed is history: a request of the engine's is
    // decided only by the person or the engine's own resolution.
    if (!m_historyDecidedRequestIDs.remove(requestID))
        return false;
    // With "r1" adopted from history as "allow", the id leaves the mark, the resolved set with its
    // order, and the decisions, and the result is true. A second call finds no mark and returns
    // false.
    TranscriptHelpers::removeFromBoundedIDSet(requestID, m_resolvedRequestIDs,
                                              m_resolvedRequestIDOrder);
    m_approvalDecisions.remove(requestID);
    return true;
}

bool ChatRequestAnswers::hasUnresolvedApproval(const QList<Message> &messages) const
{
    // Only resolved ids count here, so a request whose answer is still being posted is unresolved.
    // An empty transcript gives false.
    return std::any_of(messages.cbegin(), messages.cend(), [&](const Message &message) {
        return isApprovalCard(message)
                && !m_resolvedRequestIDs.contains(message.agentAction->approval->requestID);
    });
}

bool ChatRequestAnswers::hasUnresolvedQuestion(const QList<Message> &messages) const
{
    return std::any_of(messages.cbegin(), messages.cend(), [&](const Message &message) {
        return isQuestionCard(message)
                && !m_resolvedQuestionRequestIDs.contains(message.agentAction->question->requestID);
    });
}

} // namespace vantor

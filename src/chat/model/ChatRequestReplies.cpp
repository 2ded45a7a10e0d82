// The person's answers to approvals and questions: posted to the engine, and
// the card of an answered request kept in the transcript, answered.

#include "chat/model/ChatRequestReplies.h"

#include "chat/model/AnsweredApprovals.h"
#include "chat/model/DaemonChatViewModel.h"
#include "core/CloudAgent.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"

#include <QPointer>

namespace vantor {

namespace {

using RequestTable = ChatEngineEvents::RequestTable;

} // namespace

ChatRequestReplies::ChatRequestReplies(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatRequestReplies::~ChatRequestReplies() = default;

QCoro::Task<ChatRequestReplies::AnswerOutcome>
ChatRequestReplies::respondToApproval(QString requestID, QString decision)
{
    const OptionalString tool = m_model.approvalToolName(requestID);
    m_model.requestAnswers()->pending(RequestTable::approvals).insert(requestID);
    QPointer<ChatRequestReplies> self(this);
    const DaemonClient client = m_model.client();
    AnswerOutcome outcome;
    try {
        co_await client.resolveApproval(requestID, decision);
    } catch (const std::exception &failure) {
        outcome.error = std::current_exception();
        if (self)
            m_model.setFailure(failure);
    }
    if (!self)
        co_return outcome;
    if (outcome.succeeded()) {
        // The island's row waits on this request too; the engine's own
        // settled event may come late or not at all (a turn that ends right
        // away), and the row would stay waiting on a decided request.
        if (m_model.islandAgentSink())
            m_model.islandAgentSink()->resolveRequest(requestID);
        rememberAnsweredApproval(requestID, decision);
        m_model.engineEvents()->releaseApprovalRequestRow(requestID);
        keepAnsweredApprovalCard(requestID, decision);
        if (ApprovalPresentation::isComputerUseAlwaysAllow(tool, decision))
            Q_EMIT platform::AppNotifications::shared().vdComputerUsePermissionChanged(true);
    }
    m_model.requestAnswers()->pending(RequestTable::approvals).remove(requestID);
    co_return outcome;
}

QCoro::Task<ChatRequestReplies::AnswerOutcome>
ChatRequestReplies::answerQuestion(QString requestID, QString action,
                                   QList<std::pair<QString, QStringList>> answers)
{
    m_model.requestAnswers()->pending(RequestTable::questions).insert(requestID);
    QPointer<ChatRequestReplies> self(this);
    const DaemonClient client = m_model.client();
    AnswerOutcome outcome;
    try {
        co_await client.answerQuestion(requestID, action, answers);
    } catch (const std::exception &failure) {
        outcome.error = std::current_exception();
        if (self)
            m_model.setFailure(failure);
    }
    if (!self)
        co_return outcome;
    if (outcome.succeeded()) {
        if (m_model.islandAgentSink())
            m_model.islandAgentSink()->resolveRequest(requestID);
        m_model.requestAnswers()->active(RequestTable::questions).remove(requestID);
        m_model.engineEvents()->releaseQuestionRequestRow(requestID);
        m_model.requestAnswers()->noteResolvedQuestionRequestID(requestID);
        keepAnsweredQuestionCard(requestID,
                                 action == u"decline" ? QuestionAnswers {} : std::move(answers));
    }
    m_model.requestAnswers()->pending(RequestTable::questions).remove(requestID);
    co_return outcome;
}

// The card of an answered request stays in the transcript in its answered
// state, with what was decided, so the conversation keeps what was asked and
// chosen. Its request is recorded as resolved, which ends its buttons.
void ChatRequestReplies::keepAnsweredApprovalCard(const QString &requestID,
                                                  const OptionalString &decision)
{
    m_model.requestAnswers()->recordApprovalDecision(requestID, decision);
    republishIfShown(u"approval-" + requestID);
}

// ---- Answers.

void ChatRequestReplies::keepAnsweredQuestionCard(const QString &requestID,
                                                  const std::optional<QuestionAnswers> &answers)
{
    m_model.requestAnswers()->recordQuestionAnswers(requestID, answers);
    republishIfShown(u"question-" + requestID);
}

// The session file keeps only the call the person decided on; the app keeps
// what was asked and decided, so that the card comes back with the session.
void ChatRequestReplies::rememberAnsweredApproval(const QString &requestID, const QString &decision)
{
    const auto findCard = [&](const QList<Message> &messages) -> std::optional<ApprovalInfo> {
        for (const Message &message : messages)
            if (message.agentAction && message.agentAction->approval
                && message.agentAction->approval->requestID == requestID)
                return message.agentAction->approval;
        return std::nullopt;
    };
    const OptionalString rowID = m_model.engineEvents()->approvalRequestRowIDs().contains(requestID)
            ? OptionalString(m_model.engineEvents()->approvalRequestRowIDs().value(requestID))
            : std::nullopt;
    OptionalString sessionID = rowID ? m_model.resolveSessionID(rowID) : std::nullopt;
    std::optional<ApprovalInfo> approval;
    if (sessionID) {
        if (const DaemonChatViewModelTypes::InFlightSessionState *state =
                    m_model.savedLiveStates()->find(u"session:" + *sessionID))
            approval = findCard(state->messages);
    }
    if (!approval && (!sessionID || sessionID == m_model.currentSessionID())) {
        approval = findCard(m_model.messages());
        sessionID = m_model.currentSessionID();
    }
    if (!approval || !sessionID || sessionID->isEmpty() || decision.isEmpty())
        return;
    recordAnsweredApproval(m_model.defaults(),
                           {*sessionID, requestID, approval->tool, approval->args, decision, {}});
}

void ChatRequestReplies::admitEngineApprovalRequest(const QString &requestID)
{
    if (!m_model.requestAnswers()->admitEngineApprovalRequest(requestID))
        return;
    republishIfShown(u"approval-" + requestID);
}

void ChatRequestReplies::republishIfShown(const QString &cardID)
{
    // The card's text does not change, only its answered state: the page
    // draws the transcript again to show it.
    if (m_model.containsMessage(cardID))
        m_model.setTranscriptPublishRevision(m_model.transcriptPublishRevision() + 1);
}

bool ChatRequestReplies::isAwaitingUserAnswer() const
{
    for (qsizetype i = m_model.messages().size() - 1; i >= 0; --i) {
        const Message &message = m_model.messages().at(i);
        if (message.author.id == u"local")
            return false;
        const std::optional<AgentAction> &action = message.agentAction;
        if (!action)
            continue;
        if (action->approval) {
            const QString &id = action->approval->requestID;
            if (!m_model.requestAnswers()->resolvedRequestIDs().contains(id)
                && !m_model.requestAnswers()->pendingApprovalRequestIDs().contains(id))
                return true;
        }
        if (action->question) {
            const QString &id = action->question->requestID;
            if (!m_model.requestAnswers()->resolvedQuestionRequestIDs().contains(id)
                && !m_model.requestAnswers()->pendingQuestionRequestIDs().contains(id))
                return true;
        }
    }
    return false;
}

} // namespace vantor

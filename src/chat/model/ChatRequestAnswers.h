#pragma once

#include "chat/model/ChatEngineEvents.h"
#include "chat/model/SessionHistoryConversion.h"
#include "core/Message.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vantor {

// What became of the approvals and questions the engine asks in
// conversations, one table per chat session model, which owns it: the
// requests whose card is live (active), those whose answer is being posted
// (pending), those resolved (the newest 300 of each kind) with what the person
// decided or answered while the request is remembered, and the approvals that
// only a stored conversation showed decided.
//
// Who calls it: the model, whose answers, request cards, saved live states
// and opens hand it what happened; the saved live states part, which keeps
// the states that wait for an answer; the chat screen's cards and actions,
// the task briefing, the engine-event part and the tests read it through
// the model's requestAnswers().
// It knows nothing of the model: where a change must reach the screen, the
// caller publishes it.
class ChatRequestAnswers
{
public:
    using StringSet = QSet<QString>;
    using RequestTable = ChatEngineEventsHost::RequestTable;
    // The answers of each question, empty for a declined one.
    using QuestionAnswers = QList<std::pair<QString, QStringList>>;

    static constexpr qsizetype maxResolvedRequestIDCount = 300;

    // ---- The resolved requests and what was chosen.
    const StringSet &resolvedRequestIDs() const { return m_resolvedRequestIDs; }
    const QStringList &resolvedRequestIDOrder() const { return m_resolvedRequestIDOrder; }
    const StringSet &resolvedQuestionRequestIDs() const { return m_resolvedQuestionRequestIDs; }
    const QStringList &resolvedQuestionRequestIDOrder() const
    {
        return m_resolvedQuestionRequestIDOrder;
    }
    // The decision ("allow", "always_allow", "deny") or answers the person
    // gave to a request whose card stays in the transcript, answered.
    const QHash<QString, QString> &approvalDecisions() const { return m_approvalDecisions; }
    const QHash<QString, QuestionAnswers> &questionAnswers() const { return m_questionAnswers; }
    // What was decided or answered lives as long as its request is
    // remembered as resolved.
    void noteResolvedRequestID(const QString &id);
    void noteResolvedQuestionRequestID(const QString &id);
    // The approval is resolved, with the person's decision unless one is
    // held already; a stored card's mark of it is now the person's.
    void recordApprovalDecision(const QString &requestID, const std::optional<QString> &decision);
    // The question is resolved, with its answers unless some are held.
    void recordQuestionAnswers(const QString &requestID,
                               const std::optional<QuestionAnswers> &answers);
    // The questions and approvals a stored conversation shows as answered
    // cards count as answered, with what was chosen.
    void adoptAnsweredQuestions(const ConvertedSessionHistory &history);
    // A request the engine sends now waits for its answer, even where a
    // stored conversation showed an answer under the same id; true when
    // such an answer was dropped.
    bool admitEngineApprovalRequest(const QString &requestID);
    // The messages hold an approval (a question) card whose request is not
    // resolved.
    bool hasUnresolvedApproval(const QList<Message> &messages) const;
    bool hasUnresolvedQuestion(const QList<Message> &messages) const;

    // ---- Live and pending requests.
    const StringSet &activeQuestionRequestIDs() const { return m_activeQuestionRequestIDs; }
    const StringSet &pendingApprovalRequestIDs() const { return m_pendingApprovalRequestIDs; }
    const StringSet &pendingQuestionRequestIDs() const { return m_pendingQuestionRequestIDs; }
    StringSet &active(RequestTable table)
    {
        return table == RequestTable::approvals ? m_activeRequestIDs : m_activeQuestionRequestIDs;
    }
    const StringSet &active(RequestTable table) const
    {
        return table == RequestTable::approvals ? m_activeRequestIDs : m_activeQuestionRequestIDs;
    }
    // The requests whose answer is being posted.
    StringSet &pending(RequestTable table)
    {
        return table == RequestTable::approvals ? m_pendingApprovalRequestIDs
                                                : m_pendingQuestionRequestIDs;
    }
    const StringSet &pending(RequestTable table) const
    {
        return table == RequestTable::approvals ? m_pendingApprovalRequestIDs
                                                : m_pendingQuestionRequestIDs;
    }

private:
    StringSet m_activeRequestIDs;
    StringSet m_activeQuestionRequestIDs;
    StringSet m_pendingApprovalRequestIDs;
    StringSet m_pendingQuestionRequestIDs;
    QStringList m_resolvedRequestIDOrder;
    StringSet m_resolvedRequestIDs;
    // The resolved requests only a stored conversation's cards showed decided.
    StringSet m_historyDecidedRequestIDs;
    QStringList m_resolvedQuestionRequestIDOrder;
    StringSet m_resolvedQuestionRequestIDs;
    QHash<QString, QString> m_approvalDecisions;
    QHash<QString, QuestionAnswers> m_questionAnswers;
};

} // namespace vantor

/*
 * Connects the cards' actions and checks to whichever model is set at the moment. The four helper
 * objects are made once in the constructor, and their callbacks read m_model when called, so a
 * change of model needs no new helpers, only an announcement. Answers run as coroutines that hold
 * guarded pointers to the model and the host, since either may be destroyed during the wait.
 */
#include "chat/screen/ChatCardHost.h"

#include "chat/model/DaemonChatViewModel.h"

namespace vantor {

namespace {

// Each answer runs as a function of its own values: nothing it needs lives
// in a closure that could be gone when it resumes.
QCoro::Task<bool> respond(QPointer<DaemonChatViewModel> model, QPointer<ChatCardHost> host,
                          QString requestID, QString decision)
{
    if (!model)
        co_return false;
    // The call is made before the wait and the model is not touched after it, so the model may go
    // away in between.
    auto sent =
            model->requestReplies()->respondToApproval(std::move(requestID), std::move(decision));
    const bool taken = static_cast<bool>(co_await std::move(sent));
    // The host is tested again because it may have been destroyed during the wait. The signal goes
    // out for an answer that was not taken too, since the check also depends on answers still on
    // their way.
    if (host)
        Q_EMIT host->approvalResolvedCheck()->changed();
    co_return taken;
}

// Follows the same steps as respond, but announces through the question check, so approval cards
// are not asked to look again.
QCoro::Task<bool> answer(QPointer<DaemonChatViewModel> model, QPointer<ChatCardHost> host,
                         QString requestID, QString action, QuestionAnswerList answers)
{
    if (!model)
        co_return false;
    auto sent = model->requestReplies()->answerQuestion(std::move(requestID), std::move(action),
                                                        std::move(answers));
    const bool taken = static_cast<bool>(co_await std::move(sent));
    if (host)
        Q_EMIT host->questionResolvedCheck()->changed();
    co_return taken;
}

} // namespace

ChatCardHost::ChatCardHost(QObject *parent)
    : QObject(parent)
{
    m_approvalAction = new ApprovalAction(
            [this](QString requestID, QString decision) {
                // The model and host are passed as values here, because a coroutine's frame keeps
                // its parameters but not the captures of the lambda that started it.
                return respond(m_model, QPointer<ChatCardHost>(this), std::move(requestID),
                               std::move(decision));
            },
            this);
    m_questionAction = new QuestionAction(
            [this](QString requestID, QString action, QuestionAnswerList answers) {
                return answer(m_model, QPointer<ChatCardHost>(this), std::move(requestID),
                              std::move(action), std::move(answers));
            },
            this);
    m_approvalCheck = new ApprovalResolvedCheck(
            [this](const QString &requestID) {
                // Without a model no request counts as answered. A pending id counts like a
                // resolved one, so a card stops asking as soon as its answer is under way.
                return m_model
                        && (m_model->requestAnswers()->resolvedRequestIDs().contains(requestID)
                            || m_model->requestAnswers()->pendingApprovalRequestIDs().contains(
                                    requestID));
            },
            this);
    m_questionCheck = new QuestionResolvedCheck(
            [this](const QString &requestID) {
                return m_model
                        && (m_model->requestAnswers()->resolvedQuestionRequestIDs().contains(
                                    requestID)
                            || m_model->requestAnswers()->pendingQuestionRequestIDs().contains(
                                    requestID));
            },
            this);
}

void ChatCardHost::setViewModel(DaemonChatViewModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (m_model)
        connect(m_model, &DaemonChatViewModel::messagesChanged, this, &ChatCardHost::announce);
    Q_EMIT viewModelChanged();
    // Has to follow the assignment of m_model, because the checks answer from it: the same request
    // id may be resolved in one model and unknown in the other.
    announce();
}

// The signals carry no request id, so whoever listens has to query its own request again.
void ChatCardHost::announce()
{
    Q_EMIT m_approvalCheck->changed();
    Q_EMIT m_questionCheck->changed();
}

} // namespace vantor

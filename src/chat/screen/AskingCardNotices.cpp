/*
 * Watches the model's messages and emits asked once for each approval or question that still waits
 * for an answer. Setting a model, switching activity and every message change all lead to check,
 * which does nothing without a model or while inactive. The ids already told are shared by all
 * instances, while the text is put together by static functions that need no instance.
 */
#include "chat/screen/AskingCardNotices.h"

#include "chat/model/ChatRequestAnswers.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/transcript/ApprovalCardModel.h"

namespace vantor {

AskingCardNotices::AskingCardNotices(QObject *parent)
    : QObject(parent)
{
}

void AskingCardNotices::setViewModel(DaemonChatViewModel *model)
{
    if (m_model == model)
        return;
    // Without this, changes in the former model would go on triggering checks of the new one.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (m_model)
        connect(m_model, &DaemonChatViewModel::messagesChanged, this, &AskingCardNotices::check);
    Q_EMIT viewModelChanged();
    // Cards already in the model are told now, without waiting for its next change.
    check();
}

void AskingCardNotices::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    // Nothing is marked as told while inactive, so requests that came meanwhile and are still
    // unanswered are told on switching on.
    check();
}

namespace {

// The requests told so far, by every chat screen's notices. Bounded: past
// this many (never in a day's use) the memory starts over.
QSet<QString> &toldRequests()
{
    static QSet<QString> told;
    return told;
}
constexpr qsizetype kToldKept = 4096;

} // namespace

void AskingCardNotices::check()
{
    if (!m_model || !m_active)
        return;
    const ChatRequestAnswers &answers = *m_model->requestAnswers();
    QSet<QString> &told = toldRequests();
    // Tested before the scan, so one scan may carry the set past the limit and the next check
    // empties it. Requests still unanswered in the messages then count as new.
    if (told.size() > kToldKept)
        told.clear();
    const QStringList words = newlyAsked(m_model->messages(), answers.resolvedRequestIDs(),
                                         answers.resolvedQuestionRequestIDs(), told);
    // All ids are in the told set before the first signal goes out, so a slot that leads back to
    // check does not get the same words again.
    for (const QString &each : words)
        Q_EMIT asked(each);
}

QStringList AskingCardNotices::newlyAsked(const QList<Message> &messages,
                                          const QSet<QString> &answeredApprovals,
                                          const QSet<QString> &answeredQuestions,
                                          QSet<QString> &told)
{
    QStringList words;
    for (const Message &message : messages) {
        if (!message.agentAction)
            continue;
        const AgentAction &action = *message.agentAction;
        if (action.type == AgentAction::ActionType::approval && action.approval) {
            const QString &id = action.approval->requestID;
            // A request without an id could not be remembered, so it is passed over.
            if (id.isEmpty() || answeredApprovals.contains(id) || told.contains(id))
                continue;
            told.insert(id);
            words.append(approvalWords(*action.approval, message.author.name));
        } else if (action.type == AgentAction::ActionType::question && action.question) {
            const QString &id = action.question->requestID;
            if (id.isEmpty() || answeredQuestions.contains(id) || told.contains(id))
                continue;
            // Approvals and questions share this one set, although their answered ids are kept
            // apart.
            told.insert(id);
            words.append(questionWords(*action.question));
        }
    }
    // Comparing with a null QString also matches empty ones, so a card without words makes no
    // announcement, yet its id stays told.
    words.removeAll(QString());
    return words;
}

QString AskingCardNotices::approvalWords(const ApprovalInfo &approval, const QString &agentName)
{
    // The card's own words, from the model the card draws with.
    ApprovalCardModel card;
    card.setInfo(approval);
    card.setAgentName(agentName);
    QStringList parts {card.header(), card.toolName(), card.displayLabel()};
    // An empty part would leave a doubled or stray space in the joined text.
    parts.removeAll(QString());
    return parts.join(u' ');
}

// Joins headers and questions in order, skipping empty ones: "Scope" with "Which pages?", then a
// question "When?" without a header, give "Scope Which pages? When?".
QString AskingCardNotices::questionWords(const QuestionInfo &question)
{
    QStringList parts;
    for (const Question &each : question.questions) {
        if (!each.header.isEmpty())
            parts.append(each.header);
        if (!each.question.isEmpty())
            parts.append(each.question);
    }
    return parts.join(u' ');
}

} // namespace vantor

/*
 * Turns clicks and typed text on a question card into answers and hands them to an action handler.
 * The edit methods look the question up by id, change QuestionChoices and bump the revision, so
 * bindings read the choices again. submit() marks the base card as submitting, copies the answers
 * and starts a coroutine that awaits the handler. The result comes back through
 * finishSubmission(), which ends the submitting state. setInfo() drops the choices and answer
 * state only when the request id changes.
 */
#include "chat/transcript/QuestionCardModel.h"

#include "platform/Error.h"
#include "platform/Log.h"

#include <QJsonObject>

namespace vantor {

VANTOR_DEFINE_LOG(lcQuestionCard, "chat.cards")

// ---- The rules.

QStringList QuestionChoices::answerValues(const Question &question) const
{
    const QSet<QString> chosen = selections.value(question.id);
    QStringList values;
    for (const QuestionOption &option : question.options) {
        // Walking the options rather than the set gives option order and skips chosen labels the
        // question does not offer. With options A, B, B and both labels chosen the result is A, B.
        if (chosen.contains(option.label) && !values.contains(option.label))
            values.append(option.label);
    }
    if (otherActive.contains(question.id)) {
        const QString typed = otherText.value(question.id).trimmed();
        if (!typed.isEmpty())
            values.append(typed);
    }
    return values;
}

bool QuestionChoices::isAnswered(const Question &question) const
{
    // Needed before the general test: with A chosen in a multi-select question and "Other…"
    // holding only spaces, answerValues() returns A, which alone would count as answered.
    if (otherActive.contains(question.id) && otherText.value(question.id).trimmed().isEmpty())
        return false;
    return !answerValues(question).isEmpty();
}

bool QuestionChoices::canSubmit(const QList<Question> &questions) const
{
    for (const Question &question : questions) {
        if (!isAnswered(question))
            return false;
    }
    return true;
}

void QuestionChoices::toggleOption(const Question &question, const QString &label)
{
    QSet<QString> chosen = selections.value(question.id);
    if (question.multiSelect) {
        if (!chosen.remove(label))
            chosen.insert(label);
    } else {
        // Clicking the label already chosen in a single-select question keeps it chosen.
        chosen = {label};
        otherActive.remove(question.id);
    }
    // chosen is a copy, so the change counts only once it is stored back.
    selections.insert(question.id, chosen);
}

void QuestionChoices::toggleOther(const Question &question)
{
    // remove() returns true if "Other…" was on, and it is now off. A single-select choice cleared
    // when it was switched on does not come back.
    if (otherActive.remove(question.id))
        return;
    otherActive.insert(question.id);
    if (!question.multiSelect)
        selections.insert(question.id, {});
}

QuestionAnswerList QuestionChoices::answers(const QList<Question> &questions) const
{
    QuestionAnswerList list;
    list.reserve(questions.size());
    for (const Question &question : questions)
        list.append({question.id, answerValues(question)});
    return list;
}

// ---- The card.

// The submission's task: owns its values, so it runs to its end also when
// the card goes away meanwhile, and only then tells the card (if still there).
struct QuestionCardTask
{
    // The parameters are taken by value because the coroutine frame must keep them after submit()
    // has returned. The QPointer becomes null if the card is destroyed during the wait.
    static QCoro::Task<> run(QPointer<QuestionCardModel> card, QuestionAction::Handler handler,
                             QString requestID, QuestionAnswerList answers)
    {
        // Stays false if the handler throws, when called or while awaited, so a failure ends the
        // submission like a refusal.
        bool taken = false;
        try {
            QCoro::Task<bool> sent =
                    handler(requestID, QString::fromLatin1(QuestionCardModel::answerAction),
                            std::move(answers));
            taken = co_await std::move(sent);
        } catch (const std::exception &error) {
            qCWarning(lcQuestionCard).noquote()
                    << platform::LogLine(u"question"_qs, u"action failed"_qs)
                               .kv(u"requestId", requestID)
                               .kv(u"error", describeError(error))
                               .text();
        }
        if (card)
            card->finishSubmission(taken);
    }
};

QuestionCardModel::QuestionCardModel(QObject *parent)
    : RequestCardModel(parent)
{
}

void QuestionCardModel::setInfo(const QuestionInfo &info)
{
    if (info.requestID != m_info.requestID) {
        // Another request: its own choices, from nothing.
        m_choices = {};
        forgetAnswer();
    }
    m_info = info;
    m_questions.setRows(m_info.questions);
    Q_EMIT infoChanged();
    touchChoices();
    // Has to follow the assignment of m_info, since the check is asked about currentRequestID(),
    // which reads it.
    refreshResolved();
}

QVariantMap QuestionCardModel::infoValue() const
{
    return m_info.toJson().toVariantMap();
}

void QuestionCardModel::setInfoValue(const QVariantMap &value)
{
    // A card made before its request was given: nothing to read yet.
    if (value.isEmpty()) {
        setInfo(QuestionInfo {});
        return;
    }
    try {
        setInfo(QuestionInfo::fromJson(QJsonObject::fromVariantMap(value)));
    } catch (const std::exception &error) {
        qCWarning(lcQuestionCard).noquote()
                << platform::LogLine(u"question"_qs, u"card given an unreadable request"_qs)
                           .kv(u"error", describeError(error))
                           .text();
        // An unreadable request empties the card instead of leaving the previous request on it.
        setInfo(QuestionInfo {});
    }
}

void QuestionCardModel::setQuestionAction(QuestionAction *action)
{
    if (m_action == action)
        return;
    m_action = action;
    Q_EMIT questionActionChanged();
}

void QuestionCardModel::setResolvedCheck(QuestionResolvedCheck *check)
{
    setCheck(check);
}

// The pointer leads into m_info.questions, so it must not be kept across a setInfo(). An unknown
// id gives null.
const Question *QuestionCardModel::question(const QString &questionID) const
{
    for (const Question &q : m_info.questions) {
        if (q.id == questionID)
            return &q;
    }
    return nullptr;
}

bool QuestionCardModel::isSelected(const QString &questionID, const QString &label) const
{
    return m_choices.selections.value(questionID).contains(label);
}

bool QuestionCardModel::isOtherActive(const QString &questionID) const
{
    return m_choices.otherActive.contains(questionID);
}

QString QuestionCardModel::otherText(const QString &questionID) const
{
    return m_choices.otherText.value(questionID);
}

QStringList QuestionCardModel::answerValues(const QString &questionID) const
{
    const Question *q = question(questionID);
    return q ? m_choices.answerValues(*q) : QStringList();
}

bool QuestionCardModel::isAnswered(const QString &questionID) const
{
    const Question *q = question(questionID);
    return q && m_choices.isAnswered(*q);
}

void QuestionCardModel::toggleOption(const QString &questionID, const QString &label)
{
    const Question *q = question(questionID);
    if (!q || isSubmitting())
        return;
    m_choices.toggleOption(*q, label);
    touchChoices();
}

void QuestionCardModel::toggleOther(const QString &questionID)
{
    const Question *q = question(questionID);
    if (!q || !q->allowOther || isSubmitting())
        return;
    m_choices.toggleOther(*q);
    touchChoices();
}

void QuestionCardModel::setOtherText(const QString &questionID, const QString &text)
{
    // Equal text emits nothing, so a field writing its own value back starts no new round of
    // updates. Typing is still accepted during a submission.
    if (!question(questionID) || m_choices.otherText.value(questionID) == text)
        return;
    m_choices.otherText.insert(questionID, text);
    touchChoices();
}

bool QuestionCardModel::submit()
{
    if (isSubmitting() || showsConfirmation() || !canSubmit())
        return false;
    beginAnswer();
    // The answers as they stand now; later edits do not change them.
    QuestionAnswerList answers = m_choices.answers(m_info.questions);
    Q_EMIT submissionStarted();
    // Without a handler the submission still starts and ends, so listeners get both signals. The
    // true returned means the click was accepted, not that the answer was taken.
    if (!m_action || !m_action->handler()) {
        finishSubmission(false);
        return true;
    }
    // The task is not kept: a QCoro coroutine runs on without its handle. If nothing suspends,
    // finishSubmission() has already run when this call returns.
    QuestionCardTask::run(QPointer<QuestionCardModel>(this), m_action->handler(), m_info.requestID,
                          std::move(answers));
    return true;
}

void QuestionCardModel::finishSubmission(bool taken)
{
    // Emitted while the card still counts as submitting, so a directly connected slot that calls
    // submit() gets false.
    Q_EMIT submissionFinished(taken);
    endAnswer(taken);
}

void QuestionCardModel::touchChoices()
{
    ++m_revision;
    Q_EMIT choicesChanged();
}

} // namespace vantor

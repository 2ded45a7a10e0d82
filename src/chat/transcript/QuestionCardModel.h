#pragma once

#include "chat/transcript/CardActions.h"
#include "chat/transcript/QuestionListModel.h"
#include "chat/transcript/RequestCardModel.h"
#include "core/Message.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace vantor {

// The choices made on a question card, kept per question id, and the rules
// that turn them into answers. Choices are never reset by the rules: a
// failed submission leaves them as they were.
struct QuestionChoices
{
    QHash<QString, QSet<QString>> selections;
    QHash<QString, QString> otherText;
    QSet<QString> otherActive;

    // The chosen labels in option order (not click order), then the trimmed
    // "Other…" text when it is switched on and not blank.
    QStringList answerValues(const Question &question) const;
    // "Other…" switched on with a blank text leaves a question unanswered,
    // whatever else is chosen.
    bool isAnswered(const Question &question) const;
    // Every question answered; true for none.
    bool canSubmit(const QList<Question> &questions) const;
    // Multi select toggles the label; single select chooses it alone and
    // switches "Other…" off (its text is kept, no longer sent).
    void toggleOption(const Question &question, const QString &label);
    // Switching "Other…" on in a single-select question clears its choice.
    void toggleOther(const Question &question);
    // One entry per question, in question order.
    QuestionAnswerList answers(const QList<Question> &questions) const;
};

// The question card's model (QuestionCardView.qml): the questions to draw,
// the choices, the one-submission guard and whether the card shows its form
// or "Response sent". After "Confirm choice" the card shows "Response sent"
// while the action runs; then the form comes back, with every choice as it
// was, unless the engine took the answer or the check reports the request
// answered. GUI thread only.
class QuestionCardModel : public vantor::RequestCardModel
{
    Q_OBJECT
    QML_ELEMENT

    // The request in its JSON form ("requestID", "questions", ...).
    Q_PROPERTY(QVariantMap info READ infoValue WRITE setInfoValue NOTIFY infoChanged)
    Q_PROPERTY(vantor::QuestionAction *questionAction READ questionAction WRITE setQuestionAction
                       NOTIFY questionActionChanged)
    Q_PROPERTY(vantor::QuestionResolvedCheck *resolvedCheck READ resolvedCheck WRITE
                       setResolvedCheck NOTIFY resolvedCheckChanged)

    Q_PROPERTY(QString requestID READ requestID NOTIFY infoChanged)
    // The questions, changed row by row as the request is given again.
    Q_PROPERTY(vantor::QuestionListModel *questions READ questions CONSTANT)
    // Bumped on every change of the choices; bindings over the invokables
    // below read it to follow them.
    Q_PROPERTY(int revision READ revision NOTIFY choicesChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY choicesChanged)

public:
    static constexpr auto answerAction = "answer";

    explicit QuestionCardModel(QObject *parent = nullptr);

    void setInfo(const QuestionInfo &info);
    const QuestionInfo &info() const { return m_info; }
    QVariantMap infoValue() const;
    void setInfoValue(const QVariantMap &value);
    QuestionAction *questionAction() const { return m_action; }
    void setQuestionAction(QuestionAction *action);
    QuestionResolvedCheck *resolvedCheck() const
    {
        return static_cast<QuestionResolvedCheck *>(check());
    }
    void setResolvedCheck(QuestionResolvedCheck *check);

    QString requestID() const { return m_info.requestID; }
    QuestionListModel *questions() { return &m_questions; }
    int revision() const { return m_revision; }
    bool canSubmit() const { return m_choices.canSubmit(m_info.questions); }
    const QuestionChoices &choices() const { return m_choices; }

    Q_INVOKABLE bool isSelected(const QString &questionID, const QString &label) const;
    Q_INVOKABLE bool isOtherActive(const QString &questionID) const;
    Q_INVOKABLE QString otherText(const QString &questionID) const;
    Q_INVOKABLE QStringList answerValues(const QString &questionID) const;
    Q_INVOKABLE bool isAnswered(const QString &questionID) const;
    Q_INVOKABLE void toggleOption(const QString &questionID, const QString &label);
    Q_INVOKABLE void toggleOther(const QString &questionID);
    // Stores the typed text as it is; trimming happens when it is sent.
    Q_INVOKABLE void setOtherText(const QString &questionID, const QString &text);
    // "Confirm choice": ignored (false) while a submission runs or a
    // question is unanswered; otherwise hands the answers on (true).
    Q_INVOKABLE bool submit();

Q_SIGNALS:
    void infoChanged();
    void questionActionChanged();
    void choicesChanged();
    void submissionStarted();
    void submissionFinished(bool taken);

protected:
    QString currentRequestID() const override { return m_info.requestID; }

private:
    friend struct QuestionCardTask;
    const Question *question(const QString &questionID) const;
    void touchChoices();
    void finishSubmission(bool taken);

    QuestionInfo m_info;
    QuestionListModel m_questions;
    QPointer<QuestionAction> m_action;
    QuestionChoices m_choices;
    int m_revision = 0;
};

} // namespace vantor

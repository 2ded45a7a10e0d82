#pragma once

#include "chat/model/ChatRequestAnswers.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <exception>
#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The person's replies to the engine's approvals and questions, one per chat
// session model, which owns it: the decision or answer posted to the engine
// (the island's row released at once), the card of an answered request kept
// where it is showing what was chosen, an approval the session file drops
// remembered in the defaults, and whether the conversation on screen waits
// for the person. What became of each request is the request answers part's
// table (ChatRequestAnswers), which this part records into.
//
// Who calls it: the approval and question cards, the island and tests
// through the model's requestReplies(); the engine-event part admits a
// request the engine sends again; the model keeps an answered card when the
// engine reports a decision. It reads the transcript, the saved live states,
// the request rows and the client from the model.
class ChatRequestReplies : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using QuestionAnswers = ChatRequestAnswers::QuestionAnswers;

    // The outcome of a decision or answer posted to the engine: success, or
    // the engine client's typed error.
    struct AnswerOutcome
    {
        std::exception_ptr error;
        bool succeeded() const { return !error; }
        explicit operator bool() const { return succeeded(); }
    };

    explicit ChatRequestReplies(DaemonChatViewModel &model);
    ~ChatRequestReplies() override;

    QCoro::Task<AnswerOutcome> respondToApproval(QString requestID, QString decision);
    QCoro::Task<AnswerOutcome> answerQuestion(QString requestID, QString action,
                                              QList<std::pair<QString, QStringList>> answers);
    // The conversation on screen waits for the user: its turn shows an
    // approval or question card that is not answered, nor being answered.
    bool isAwaitingUserAnswer() const;
    // A request the engine sends now waits for its answer, even where a
    // stored conversation showed an answer under the same id.
    void admitEngineApprovalRequest(const QString &requestID);
    // An answered card stays where it is, showing what was decided.
    void keepAnsweredApprovalCard(const QString &requestID, const OptionalString &decision);
    void keepAnsweredQuestionCard(const QString &requestID,
                                  const std::optional<QuestionAnswers> &answers);

private:
    void republishIfShown(const QString &cardID);
    void rememberAnsweredApproval(const QString &requestID, const QString &decision);

    DaemonChatViewModel &m_model;
};

} // namespace vantor

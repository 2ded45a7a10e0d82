#pragma once

#include "chat/model/ChatRequestReplies.h"
#include "platform/Error.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// Branching the conversation on screen at one of the assistant's answers,
// one per chat session model, which owns it: whether an answer can be
// branched at (a stored answer that ends the transcript or is followed by
// the person, when the engine offers conversation context actions), and the
// branch itself: the engine forks the session, the branch opens, the list
// reloads.
//
// Who calls it: the transcript's actions and tests through the model's
// branching(). It reads the transcript, the current session and the agent on
// screen from the model, opens through its session windows and sets `error`.
class ChatBranching : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using AnswerOutcome = ChatRequestReplies::AnswerOutcome;

    explicit ChatBranching(DaemonChatViewModel &model);
    ~ChatBranching() override;

    bool canBranchConversation(const QString &messageID) const;
    // Success once the engine forked the session and the branch is open;
    // else the engine's error, or BranchUnavailableError when there was
    // nothing to ask the engine.
    QCoro::Task<AnswerOutcome> branchConversation(QString messageID,
                                                  OptionalString targetAgent = std::nullopt);

    // A branch the model did not ask the engine for: the engine lacks
    // conversation context actions, no session is on screen, or the
    // message cannot be branched at.
    class BranchUnavailableError : public Error
    {
    public:
        BranchUnavailableError();
    };

private:
    std::optional<qint64> branchPosition(const QString &messageID) const;

    DaemonChatViewModel &m_model;
};

} // namespace vantor

#pragma once

#include "chat/sidechat/ReplyAnchorListModel.h"
#include "chat/transcript/WebPayloads.h"
#include "core/Message.h"
#include "engine/records/ConversationContext.h"
#include "platform/Clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <optional>

namespace vantor {

class DaemonChatViewModel;
struct SSEEvent;

namespace platform {
class Defaults;
}

// One finished entry of a side chat: a question when it is sent, an answer
// when its turn ends. The wire content is what the engine receives (a
// question with its passages).
struct ConversationSideChatMessage
{
    QUuid id;
    QString role; // "user" or "assistant"
    QString displayContent;
    QString wireContent;
    bool operator==(const ConversationSideChatMessage &) const = default;
};

// A tool call of the running side chat turn that waits for the user.
struct SideChatApprovalRequest
{
    QString requestID;
    QString tool;
    QString args;
    bool operator==(const SideChatApprovalRequest &) const = default;
};

struct ConversationSideChatEnvironment
{
    platform::Defaults *defaults = nullptr;
    platform::Clock *clock = nullptr;
};

// The temporary conversation about passages the user selected in a task's
// transcript. Nothing of it is stored. One per chat screen, on the GUI
// thread. `generation` is the only guard between a running turn and the
// operations that stop, reset or supersede it: the turn re-checks it after
// every wait and leaves the state alone once it moved on.
class ConversationSideChatState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The side chat state belongs to the chat screen.")
    // What the side chat panel reads.
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(bool hasWebMessages READ hasWebMessages NOTIFY webMessagesChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    // The approval the side chat waits for; the texts are empty without one.
    Q_PROPERTY(bool hasPendingApproval READ hasPendingApproval NOTIFY pendingApprovalChanged)
    Q_PROPERTY(QString pendingApprovalRequestID READ pendingApprovalRequestID NOTIFY
                       pendingApprovalChanged)
    Q_PROPERTY(QString pendingApprovalTool READ pendingApprovalTool NOTIFY pendingApprovalChanged)
    Q_PROPERTY(QString pendingApprovalArgs READ pendingApprovalArgs NOTIFY pendingApprovalChanged)
    // The waiting passages as objects of id, messageId, selectedText,
    // startOffset, endOffset and reply.
    // The passages as the anchor chip lists them, kept equal to anchors().
    Q_PROPERTY(vantor::ReplyAnchorListModel *anchorRows READ anchorRows CONSTANT)
    Q_PROPERTY(int anchorCount READ anchorCount NOTIFY anchorsChanged)

public:
    // Limits of a turn.
    static constexpr qsizetype maxHistoryEntries = 40;
    static constexpr qsizetype maxToolEntries = 500;
    static constexpr qsizetype maxToolTextBytes = 4096;
    // Streamed text reaches a reply record at most once per this interval.
    static constexpr qint64 replyFlushIntervalMs = 150;

    explicit ConversationSideChatState(QObject *parent = nullptr,
                                       ConversationSideChatEnvironment environment = {});
    ~ConversationSideChatState() override;

    const std::optional<QString> &sourceSessionID() const { return m_sourceSessionID; }
    void setSourceSessionID(std::optional<QString> id);
    const std::optional<qint64> &messageIndex() const { return m_messageIndex; }
    void setMessageIndex(std::optional<qint64> index);
    const QList<MessageTextAnchor> &anchors() const { return m_anchors; }
    void setAnchors(QList<MessageTextAnchor> anchors);
    const QList<ConversationSideChatMessage> &messages() const { return m_messages; }
    const QString &streamingText() const { return m_streamingText; }
    bool isSending() const { return m_isSending; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QList<Message> &webMessages() const { return m_webMessages; }
    const std::optional<SideChatApprovalRequest> &pendingApproval() const
    {
        return m_pendingApproval;
    }
    const std::optional<QString> &restoredDraft() const { return m_restoredDraft; }
    void setRestoredDraft(std::optional<QString> draft);

    bool hasWebMessages() const { return !m_webMessages.isEmpty(); }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    bool hasPendingApproval() const { return m_pendingApproval.has_value(); }
    QString pendingApprovalRequestID() const
    {
        return m_pendingApproval ? m_pendingApproval->requestID : QString();
    }
    QString pendingApprovalTool() const
    {
        return m_pendingApproval ? m_pendingApproval->tool : QString();
    }
    QString pendingApprovalArgs() const
    {
        return m_pendingApproval ? m_pendingApproval->args : QString();
    }
    ReplyAnchorListModel *anchorRows() { return &m_anchorRows; }
    int anchorCount() const { return int(m_anchors.size()); }

    qint64 messageSeq() const { return m_messageSeq; }
    qint64 generation() const { return m_generation; }
    const std::optional<QString> &currentReplyID() const { return m_currentReplyID; }
    // How many times a reply record was written (created or changed).
    qint64 replyRecordWrites() const { return m_replyRecordWrites; }

    // Opens the side chat on a passage (a new session starts from nothing)
    // and adds the passage once.
    void begin(const MessageTextAnchor &anchor, const QString &sourceSessionID,
               qint64 messageIndex);
    // Ends the side chat and empties it; the restored draft and the record
    // numbering stay.
    Q_INVOKABLE void reset();
    // Stops the running turn, keeping what has been shown; the partial
    // answer joins the history.
    Q_INVOKABLE void stopStreaming();
    Q_INVOKABLE void removeAnchor(const QString &id);
    // The user cleared the passages.
    Q_INVOKABLE void clearAnchors() { setAnchors({}); }
    void dismissPendingApproval(const QString &requestID);
    // The text of a transcript record; empty for a tool block.
    std::optional<QString> webMessageContent(const QString &id) const;

    // Runs one question-and-answer turn; every effect is in the state.
    QCoro::Task<> send(QString text, DaemonChatViewModel *chat);

    // The question as the engine receives it, passages first.
    static QString composeWireText(const QString &question,
                                   const QList<MessageTextAnchor> &anchors);
    static QString passageElement(qsizetype position, const MessageTextAnchor &anchor);
    // At most 40 earlier entries, starting with a question when cut.
    static QList<SideChatHistoryMessage>
    history(const QList<ConversationSideChatMessage> &messages);

Q_SIGNALS:
    void sourceSessionIDChanged();
    void messageIndexChanged();
    void anchorsChanged();
    void messagesChanged();
    void streamingTextChanged();
    void isSendingChanged();
    void errorMessageChanged();
    void webMessagesChanged();
    void pendingApprovalChanged();
    void restoredDraftChanged();

private:
    struct Turn;

    template<typename T>
    void assign(T &field, T value, void (ConversationSideChatState::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*changed)();
    }
    void setMessages(QList<ConversationSideChatMessage> messages);
    void setStreamingText(QString text);
    void setIsSending(bool sending);
    void setErrorMessage(std::optional<QString> message);
    void setWebMessages(QList<Message> messages);
    void setPendingApproval(std::optional<SideChatApprovalRequest> request);

    platform::Clock &clock() const;
    User questionAuthor() const;
    void closeTrailingToolBlock();
    void appendAnswer(const QString &text);
    void flush(Turn &turn);
    void upsertReplyMessage(Turn &turn, const QString &text);
    void applyEvent(Turn &turn, const SSEEvent &event);
    void applyTool(Turn &turn, const SSEEvent &event);
    void endOfStream(Turn &turn);
    void failTurn(Turn &turn, std::exception_ptr error);
    void finishTurn(Turn &turn);

    ConversationSideChatEnvironment m_environment;

    std::optional<QString> m_sourceSessionID;
    std::optional<qint64> m_messageIndex;
    QList<MessageTextAnchor> m_anchors;
    ReplyAnchorListModel m_anchorRows;
    QList<ConversationSideChatMessage> m_messages;
    QString m_streamingText;
    bool m_isSending = false;
    std::optional<QString> m_errorMessage;
    QList<Message> m_webMessages;
    std::optional<SideChatApprovalRequest> m_pendingApproval;
    std::optional<QString> m_restoredDraft;

    qint64 m_messageSeq = 0;
    std::optional<QString> m_currentReplyID;
    std::function<void()> m_cancelStream;
    qint64 m_generation = 0;
    qint64 m_replyRecordWrites = 0;
};

} // namespace vantor

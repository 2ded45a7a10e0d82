// The side chat's state and the operations that open, stop, trim and end it.
// A turn (SideChatTurn.cpp) is the only other writer.

#include "chat/sidechat/ConversationSideChatState.h"

#include "chat/streaming/TranscriptHelpers.h"

#include <utility>

namespace vantor {

ConversationSideChatState::ConversationSideChatState(QObject *parent,
                                                     ConversationSideChatEnvironment environment)
    : QObject(parent)
    , m_environment(environment)
{
}

ConversationSideChatState::~ConversationSideChatState()
{
    // A turn still waiting must find itself superseded, and its stream end.
    ++m_generation;
    // The member is emptied before the callback runs, so a callback that leads back to a cancel
    // finds nothing there and the stream is cancelled once. `reset` and `stopStreaming` do the
    // same.
    if (m_cancelStream)
        std::exchange(m_cancelStream, {})();
}

platform::Clock &ConversationSideChatState::clock() const
{
    return m_environment.clock ? *m_environment.clock : platform::Clock::system();
}

// This setter and those below pass the field, its new value and its change signal to `assign`; the
// other functions here change these fields through the setters, so that the signal is not
// forgotten.
void ConversationSideChatState::setSourceSessionID(std::optional<QString> id)
{
    assign(m_sourceSessionID, std::move(id), &ConversationSideChatState::sourceSessionIDChanged);
}

void ConversationSideChatState::setMessageIndex(std::optional<qint64> index)
{
    assign(m_messageIndex, index, &ConversationSideChatState::messageIndexChanged);
}

void ConversationSideChatState::setAnchors(QList<MessageTextAnchor> anchors)
{
    // The rows come first, while `anchors` still holds the list that the next line moves away. A
    // listener to anchorsChanged then finds the rows and the list in step.
    m_anchorRows.setAnchors(anchors);
    assign(m_anchors, std::move(anchors), &ConversationSideChatState::anchorsChanged);
}

void ConversationSideChatState::setRestoredDraft(std::optional<QString> draft)
{
    assign(m_restoredDraft, std::move(draft), &ConversationSideChatState::restoredDraftChanged);
}

void ConversationSideChatState::setMessages(QList<ConversationSideChatMessage> messages)
{
    assign(m_messages, std::move(messages), &ConversationSideChatState::messagesChanged);
}

void ConversationSideChatState::setStreamingText(QString text)
{
    assign(m_streamingText, std::move(text), &ConversationSideChatState::streamingTextChanged);
}

void ConversationSideChatState::setIsSending(bool sending)
{
    assign(m_isSending, sending, &ConversationSideChatState::isSendingChanged);
}

void ConversationSideChatState::setErrorMessage(std::optional<QString> message)
{
    assign(m_errorMessage, std::move(message), &ConversationSideChatState::errorMessageChanged);
}

void ConversationSideChatState::setWebMessages(QList<Message> messages)
{
    assign(m_webMessages, std::move(messages), &ConversationSideChatState::webMessagesChanged);
}

void ConversationSideChatState::setPendingApproval(std::optional<SideChatApprovalRequest> request)
{
    assign(m_pendingApproval, std::move(request),
           &ConversationSideChatState::pendingApprovalChanged);
}

void ConversationSideChatState::begin(const MessageTextAnchor &anchor,
                                      const QString &sourceSessionID, qint64 messageIndex)
{
    // An empty optional differs from every id, so the first passage also passes through `reset`.
    // The id is set after the reset, which would otherwise clear it again.
    if (m_sourceSessionID != sourceSessionID) {
        reset();
        setSourceSessionID(sourceSessionID);
    }
    setMessageIndex(messageIndex);
    // A passage is held once by id; picking it again only updates the message index above.
    if (std::any_of(m_anchors.cbegin(), m_anchors.cend(),
                    [&](const MessageTextAnchor &held) { return held.id == anchor.id; }))
        return;
    QList<MessageTextAnchor> anchors = m_anchors;
    anchors.append(anchor);
    setAnchors(std::move(anchors));
}

void ConversationSideChatState::reset()
{
    // Raised before the cancel, so that a turn woken by it already finds itself superseded and
    // does not write into the cleared state.
    ++m_generation;
    if (m_cancelStream)
        std::exchange(m_cancelStream, {})();
    setSourceSessionID(std::nullopt);
    setMessageIndex(std::nullopt);
    setAnchors({});
    setMessages({});
    setWebMessages({});
    setStreamingText(QString());
    setIsSending(false);
    setErrorMessage(std::nullopt);
    setPendingApproval(std::nullopt);
    m_currentReplyID.reset();
}

void ConversationSideChatState::closeTrailingToolBlock()
{
    // With no open tool block the list is neither copied nor set again.
    if (!TranscriptHelpers::lastOpenToolBlockIndex(m_webMessages))
        return;
    QList<Message> records = m_webMessages;
    TranscriptHelpers::endTrailingToolBlock(records, clock().now());
    setWebMessages(std::move(records));
}

void ConversationSideChatState::appendAnswer(const QString &text)
{
    QList<ConversationSideChatMessage> messages = m_messages;
    // The text is given twice because an answer has no passages put in front of it: what is shown
    // and what `history` sends later are the same.
    messages.append({QUuid::createUuid(), QStringLiteral("assistant"), text, text});
    setMessages(std::move(messages));
}

// Ends the running turn but, unlike `reset`, keeps the conversation, its anchors and its records.
// When nothing is being sent it does nothing, not even raise the generation.
void ConversationSideChatState::stopStreaming()
{
    if (!m_isSending)
        return;
    ++m_generation;
    if (m_cancelStream)
        std::exchange(m_cancelStream, {})();
    setPendingApproval(std::nullopt);
    closeTrailingToolBlock();
    // The partial answer becomes part of the next question's history.
    const QString partial = m_streamingText.trimmed();
    if (!partial.isEmpty())
        appendAnswer(partial);
    setStreamingText(QString());
    m_currentReplyID.reset();
    // Cleared last: a listener that reacts to this signal finds the approval gone, the partial
    // answer filed and the streaming text empty, so the next question starts from a finished turn.
    setIsSending(false);
}

void ConversationSideChatState::removeAnchor(const QString &id)
{
    QList<MessageTextAnchor> anchors = m_anchors;
    anchors.removeIf([&](const MessageTextAnchor &anchor) { return anchor.id == id; });
    setAnchors(std::move(anchors));
}

// The engine's reply to an answer can arrive after another request has taken the card, so only a
// matching id clears it.
void ConversationSideChatState::dismissPendingApproval(const QString &requestID)
{
    if (m_pendingApproval && m_pendingApproval->requestID == requestID)
        setPendingApproval(std::nullopt);
}

// An empty string means the record exists but is a tool block, whose content is not given out;
// nullopt means that no record has this id.
std::optional<QString> ConversationSideChatState::webMessageContent(const QString &id) const
{
    for (const Message &record : m_webMessages) {
        if (record.id == id)
            return record.toolBlock ? QString() : record.content;
    }
    return std::nullopt;
}

QString ConversationSideChatState::passageElement(qsizetype position,
                                                  const MessageTextAnchor &anchor)
{
    QString escaped = anchor.selectedText;
    // The ampersand has to go first; replaced later, it would also change the ampersands that the
    // other two replacements bring in. With angle brackets escaped, a passage that contains a
    // closing passage tag stays plain text inside its element.
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    // `position` counts from 0 and the written index from 1, so the first passage gets index 1.
    return QStringLiteral("<passage index=\"") + QString::number(position + 1)
            + QStringLiteral("\">") + escaped + QStringLiteral("</passage>");
}

QString ConversationSideChatState::composeWireText(const QString &question,
                                                   const QList<MessageTextAnchor> &anchors)
{
    // Without passages the question goes out unchanged, with no empty block in front.
    if (anchors.isEmpty())
        return question;
    QStringList elements;
    for (qsizetype i = 0; i < anchors.size(); ++i)
        elements.append(passageElement(i, anchors.at(i)));
    return QStringLiteral("<vantor_selected_passages>\n") + elements.join(u'\n')
            + QStringLiteral("\n</vantor_selected_passages>\n\n") + question;
}

QList<SideChatHistoryMessage>
ConversationSideChatState::history(const QList<ConversationSideChatMessage> &messages)
{
    qsizetype start = 0;
    if (messages.size() > maxHistoryEntries) {
        // Cut to the newest 40, then start with a question.
        start = messages.size() - maxHistoryEntries;
        // With 45 messages the cut starts at 5; if that entry is an answer, the start moves to the
        // question at 6 and 39 entries remain. If no question follows the cut, the history is
        // empty. A list of 40 or fewer is not trimmed, whatever role it starts with.
        while (start < messages.size() && messages.at(start).role != u"user")
            ++start;
    }
    QList<SideChatHistoryMessage> entries;
    entries.reserve(messages.size() - start);
    for (qsizetype i = start; i < messages.size(); ++i)
        entries.append({messages.at(i).role, messages.at(i).wireContent});
    return entries;
}

} // namespace vantor

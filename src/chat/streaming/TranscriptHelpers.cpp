/*
 * Holds rules for reading and changing a message list, its tool blocks and some engine strings. A
 * tool block is open while it has no endedAt, and closeToolBlock is where it gets one. The two
 * functions that end blocks differ in what they pass on: each open block in the list, or only the
 * last message's block once none of its tools is running. The bounded-set helpers work on a set
 * and an order list that belong to the caller and must hold the same ids, so both have to be
 * changed together.
 */
#include "chat/streaming/TranscriptHelpers.h"

#include "chat/streaming/EventTextHelpers.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace vantor {

namespace {

// UTF-8 bytes of text[from, to): a surrogate pair is one 4-byte code point; a
// lone surrogate is counted as the 3-byte replacement it becomes.
qsizetype utf8Length(const QString &text, qsizetype from, qsizetype to)
{
    qsizetype bytes = 0;
    // "a€" followed by an emoji outside the basic plane takes 1 + 3 + 4 = 8 bytes.
    for (qsizetype i = from; i < to; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < to
                   && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            bytes += 4;
            // Steps over the low half of the pair, which would otherwise add 3 more bytes.
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

} // namespace

std::optional<qsizetype> TranscriptHelpers::lastOpenToolBlockIndex(const QList<Message> &messages)
{
    if (messages.isEmpty())
        return std::nullopt;
    const Message &last = messages.constLast();
    // Only the last message counts: an open block with any message after it gives none.
    if (!last.toolBlock || last.toolBlock->endedAt)
        return std::nullopt;
    return messages.size() - 1;
}

void TranscriptHelpers::endTrailingToolBlock(QList<Message> &messages, const QDateTime &endedAt)
{
    // The walk covers the whole list and does not stop at the first open block. Messages are
    // replaced in place, so the indexes stay valid while it runs.
    for (qsizetype i = messages.size() - 1; i >= 0; --i)
        if (messages.at(i).toolBlock && !messages.at(i).toolBlock->endedAt)
            closeToolBlock(messages, i, endedAt);
}

void TranscriptHelpers::endFinishedTrailingToolBlock(QList<Message> &messages,
                                                     const QDateTime &endedAt)
{
    const std::optional<qsizetype> index = lastOpenToolBlockIndex(messages);
    if (!index)
        return;
    const QList<ToolEntrySnapshot> &tools = messages.at(*index).toolBlock->tools;
    // none_of also holds for an empty list, so an open block without tools is closed as well.
    if (std::none_of(tools.cbegin(), tools.cend(), [](const ToolEntrySnapshot &tool) {
            return tool.status == ToolRunStatus::running;
        }))
        closeToolBlock(messages, *index, endedAt);
}

void TranscriptHelpers::closeToolBlock(QList<Message> &messages, qsizetype index,
                                       const QDateTime &endedAt)
{
    // The message at the index must have a tool block, since it is dereferenced unchecked. This
    // reference points into the list, so what is needed from it is copied before the element is
    // overwritten.
    const Message &open = messages.at(index);
    ToolBlockSnapshot block = *open.toolBlock;
    block.endedAt = endedAt;
    // The message is built anew from the fields set below; others, such as agentAction, start out
    // at their defaults.
    Message closed;
    closed.id = open.id;
    closed.channelID = open.channelID;
    closed.author = open.author;
    closed.content = open.content;
    closed.timestamp = open.timestamp;
    closed.toolBlock = std::move(block);
    messages[index] = std::move(closed);
}

std::optional<qsizetype>
TranscriptHelpers::runningToolBlockIndex(const QList<Message> &messages, const QString &toolName,
                                         ToolRunStatus eventStatus,
                                         const std::optional<QString> &toolUseID)
{
    // Only an event that ends a call looks for the block in which the call is running.
    if (eventStatus == ToolRunStatus::running)
        return std::nullopt;
    // With a non-empty use id the name no longer counts: if no running entry has that id, the
    // result is none, even when a tool of the same name is running. An empty id is treated like a
    // missing one.
    const bool byUseID = toolUseID && !toolUseID->isEmpty();
    // The search goes from the newest message back, so of two open blocks that match, the later
    // one wins. The result is the index of the message, not of the tool.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const Message &message = messages.at(i);
        if (!message.toolBlock || message.toolBlock->endedAt)
            continue;
        for (const ToolEntrySnapshot &entry : message.toolBlock->tools) {
            if (entry.status != ToolRunStatus::running)
                continue;
            if (byUseID ? entry.toolUseId == toolUseID : entry.name == toolName)
                return i;
        }
    }
    return std::nullopt;
}

qsizetype TranscriptHelpers::utf8ByteCount(const QString &text)
{
    return utf8Length(text, 0, text.size());
}

QString TranscriptHelpers::truncatedToUTF8Bytes(const QString &text, qsizetype budget)
{
    if (budget <= 0)
        return {};
    // No UTF-16 unit takes more than 3 bytes (a pair takes 4 for 2 units).
    if (text.size() <= budget / 3)
        return text;
    // Cutting at grapheme boundaries keeps a character made of several code points whole or drops
    // it whole; a cut between units could split a surrogate pair.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype bytes = 0;
    qsizetype kept = 0;
    // With a budget of 4, "a€b" adds up to 1, 4 and then 5 bytes, so "a€" is kept. If the first
    // character alone exceeds the budget, the result is empty.
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        bytes += utf8Length(text, kept, next);
        if (bytes > budget)
            break;
        // The end of the kept part is also where the next character's bytes are counted from, so
        // no unit is counted twice.
        kept = next;
    }
    return kept == text.size() ? text : text.left(kept);
}

ToolRunStatus TranscriptHelpers::toolRunStatusForEvent(const QString &status, bool isError)
{
    // The error flag outranks the status word: "completed" with an error still gives denied.
    if (isError)
        return ToolRunStatus::denied;
    if (status == u"completed")
        return ToolRunStatus::completed;
    if (status == u"denied")
        return ToolRunStatus::denied;
    // Any other word, the empty one included, counts as running, and runningToolBlockIndex finds
    // no block for such an event.
    return ToolRunStatus::running;
}

QString TranscriptHelpers::conversationErrorMessage(const QString &code, const QString &fallback)
{
    struct Entry
    {
        QStringView code;
        const char *id;
        QStringView english;
    };
    static constexpr Entry entries[] = {
            {u"conversation_replies_too_many", "Conversation.Error.TooManyReplies",
             u"Too many annotations — the limit is 100 per message."},
            {u"conversation_reply_quote_too_long", "Conversation.Error.QuoteTooLong",
             u"A selected passage is too long (max 8,000 characters)."},
            {u"conversation_reply_comment_too_long", "Conversation.Error.CommentTooLong",
             u"A reply is too long (max 2,000 characters)."},
            {u"conversation_replies_malformed", "Conversation.Error.MalformedReplies",
             u"The annotations could not be read. Re-select the text and try again."},
            {u"agent_not_found", "Conversation.Error.AgentNotFound",
             u"That agent no longer exists."},
    };
    for (const Entry &entry : entries) {
        if (code == entry.code)
            return EventTextHelpers::localized(entry.id, entry.english);
    }
    return fallback;
}

std::optional<QString>
TranscriptHelpers::meaningfulSessionTitle(const std::optional<QString> &title)
{
    if (!title)
        return std::nullopt;
    const QString trimmed = title->trimmed();
    // The placeholder title counts as no title in any letter case; a longer title that merely
    // starts with it is kept.
    if (trimmed.isEmpty() || trimmed.compare(u"New Session", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

std::optional<qint64> TranscriptHelpers::numberedSuffix(const QString &text,
                                                        const std::optional<QString> &base)
{
    if (!base || base->isEmpty())
        return std::nullopt;
    const qsizetype prefix = base->size() + 1;
    // The length test comes first, so that reading the character after the base stays within the
    // text. For the base "msg" the prefix is 4: "msg-12" goes on with "12", while "msg-" has
    // nothing left and gives none.
    if (text.size() <= prefix || !text.startsWith(*base) || text.at(base->size()) != u'-')
        return std::nullopt;
    const QStringView rest = QStringView(text).mid(prefix);
    // Digits only: a signed suffix would become a negative message index.
    for (const QChar c : rest) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = rest.toLongLong(&ok);
    // The conversion fails for digits beyond the range of qint64, and the result is then none.
    // Leading zeros are accepted: "msg-007" gives 7.
    return ok ? std::optional(value) : std::nullopt;
}

QString TranscriptHelpers::transcriptRoleName(const Message &message)
{
    const QString id = message.author.id.trimmed().toLower();
    const QString name = message.author.name.trimmed().toLower();
    // System is tested before user, so an author with the id "user" and the name "System" has the
    // system role.
    if (id == u"system" || name == u"system")
        return QStringLiteral("system");
    // "me" and "user" count only as ids; an author merely named "User" falls through to assistant.
    if (id == u"me" || id == u"user" || id == u"you" || name == u"you")
        return QStringLiteral("user");
    return QStringLiteral("assistant");
}

QString TranscriptHelpers::messageMergeSignature(const Message &message)
{
    const std::optional<AgentAction> &action = message.agentAction;
    // An approval or question is identified by its request id alone, so its signature stays the
    // same when the message's content changes. An action without its payload takes the general
    // form below.
    if (action && action->type == AgentAction::ActionType::approval && action->approval)
        return u"approval:" + action->approval->requestID;
    if (action && action->type == AgentAction::ActionType::question && action->question)
        return u"question:" + action->question->requestID;
    const QString head = action ? QString(u"action:" + AgentAction::actionTypeText(action->type))
                                : u"message"_qs;
    // A plain user message "Hello" gives "message|user|Hello". Two messages of equal role and text
    // share a signature, as the message id is not part of it.
    return head + u'|' + transcriptRoleName(message) + u'|' + message.content;
}

QStringList TranscriptHelpers::rememberInBoundedSet(const QString &id, QSet<QString> &set,
                                                    QStringList &order, qsizetype cap)
{
    QStringList evicted;
    if (id.isEmpty())
        return evicted;
    if (set.contains(id)) {
        const qsizetype at = order.indexOf(id);
        // An id seen again moves to the end and so becomes the last in line for eviction.
        if (at >= 0)
            order.move(at, order.size() - 1);
    } else {
        set.insert(id);
        order.append(id);
    }
    // With a cap of 2 and the order a, b, adding c evicts a. Had a been remembered again first,
    // the order would be b, a and b would go. A cap of 0 evicts even the id just added.
    while (order.size() > cap) {
        evicted.append(order.takeFirst());
        // The id leaves the set together with the order list; left behind, it would still count as
        // held.
        set.remove(evicted.last());
    }
    return evicted;
}

bool TranscriptHelpers::removeFromBoundedIDSet(const QString &id, QSet<QString> &set,
                                               QStringList &order)
{
    // The result tells whether the set held the id; the order list is cleared of it in either
    // case.
    const bool held = set.remove(id);
    order.removeOne(id);
    return held;
}

} // namespace vantor

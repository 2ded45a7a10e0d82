/*
 * Turns the events of a streaming agent turn into rows of the caller's message list: interim text,
 * tool calls and cloud progress add or change rows, and the final reply joins the last interim row
 * or is appended. Nothing is remembered between calls; what a row is gets read back from its id
 * prefix, author id and tool block. A changed row is built as a new message and written over its
 * old index, so it keeps its place. The two backward searches stop at a message authored by
 * "local", which keeps them inside the current turn.
 */
#include "chat/streaming/TurnRows.h"

#include "chat/planners/ToolEventPairing.h"
#include "chat/streaming/TranscriptHelpers.h"

#include <QTextBoundaryFinder>
#include <QUuid>

#include <array>

namespace vantor {

namespace {

// Read back later as well as written: appendPreamble and mergeFinalReply recognise an interim row
// by this prefix alone.
const QString kPreamblePrefix = QStringLiteral("preamble-");
const QString kToolBlockPrefix = QStringLiteral("toolblock-");
const QString kCloudDelegate = QStringLiteral("cloud_delegate");
const QString kWorkPlanTool = QStringLiteral("set_work_plan");
const QString kPlaceholderTitle = QStringLiteral("New Session");

QString newID(const QString &prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The message with its id, channel, author, content and time only.
Message rebuilt(const Message &old)
{
    // Optional parts such as the tool block and usage stay unset, so a caller that wants one must
    // set it on the result.
    Message message;
    message.id = old.id;
    message.channelID = old.channelID;
    message.author = old.author;
    message.content = old.content;
    message.timestamp = old.timestamp;
    return message;
}

QString trimmed(const QString &text)
{
    return text.trimmed();
}

bool isPlaceholderTitle(const QString &title)
{
    // Trimmed and compared in any case, so " new session " counts as the placeholder too.
    return trimmed(title).compare(kPlaceholderTitle, Qt::CaseInsensitive) == 0;
}

// "  > text", "  ~ text", "  + text", "  ? text": the text after the mark.
std::optional<QString> progressLineText(QStringView line)
{
    // The size test comes first and keeps the at() calls in range. Four characters are enough: "
    // > " passes with an empty text, while "  >x" fails on its fourth character.
    if (line.size() < 4 || line.at(0) != u' ' || line.at(1) != u' ' || line.at(3) != u' ')
        return std::nullopt;
    const char16_t mark = line.at(2).unicode();
    if (mark != u'>' && mark != u'~' && mark != u'+' && mark != u'?')
        return std::nullopt;
    return line.mid(4).toString();
}

// A new cloud block: one running "cloud_delegate" placeholder entry.
Message newCloudBlock(const TurnRowAuthor &author, const QDateTime &now)
{
    const QString id = newID(kToolBlockPrefix);
    Message message = TurnRows::agentMessage(id, author, QString(), now);
    ToolEntrySnapshot placeholder;
    placeholder.id = newID(QStringLiteral("cloud-"));
    placeholder.name = kCloudDelegate;
    // While an entry runs, endFinishedTrailingToolBlock leaves the block open, so interim text
    // does not end the cloud block.
    placeholder.status = ToolRunStatus::running;
    ToolBlockSnapshot block;
    block.id = id;
    block.tools = {placeholder};
    block.startedAt = now;
    message.toolBlock = std::move(block);
    return message;
}

// The cloud block a cloud event changes (made when missing), reopened; the
// change is applied to its progress.
template<typename Change>
void changeCloudProgress(QList<Message> &messages, const TurnRowAuthor &author,
                         const QDateTime &now, Change &&change)
{
    // `target` is taken only after a possible append, because growing the list can move its
    // messages.
    std::optional<qsizetype> index = TurnRows::openCloudToolBlockIndex(messages);
    if (!index) {
        messages.append(newCloudBlock(author, now));
        index = messages.size() - 1;
    }
    const Message &target = messages.at(*index);
    if (!target.toolBlock)
        return;
    ToolBlockSnapshot block = *target.toolBlock;
    // Interim rows or the end of the turn may have closed the block before this event came. Only
    // the end time is cleared; startedAt stays.
    block.endedAt.reset();
    // Starts from the progress so far, so an event that sets the task counts leaves the plan and
    // the agent rows as they were.
    CloudProgressSnapshot progress = block.cloudProgress.value_or(CloudProgressSnapshot {});
    change(progress);
    block.cloudProgress = std::move(progress);
    Message message = rebuilt(target);
    message.toolBlock = std::move(block);
    messages[*index] = std::move(message);
}

} // namespace

Message TurnRows::agentMessage(const QString &id, const TurnRowAuthor &author,
                               const QString &content, const QDateTime &timestamp)
{
    Message message;
    message.id = id;
    message.channelID = author.displayName;
    // With this prefix the id can never equal "local", which the backward searches take for the
    // user.
    message.author.id = u"agent-" + author.name;
    message.author.name = author.displayName;
    message.author.avatarURL = author.avatarURL;
    message.author.isOnline = true;
    message.content = content;
    message.timestamp = timestamp;
    return message;
}

void TurnRows::appendPreamble(QList<Message> &messages, const QString &text,
                              const TurnRowAuthor &author, const QDateTime &now)
{
    // A trailing tool block has no preamble prefix, closed or not, so text that follows tools
    // starts a new row instead of joining the text before them.
    TranscriptHelpers::endFinishedTrailingToolBlock(messages, now);
    if (!messages.isEmpty() && messages.constLast().id.startsWith(kPreamblePrefix)) {
        Message joined = rebuilt(messages.constLast());
        // "Reading" followed by "Found it" becomes "Reading", a blank line and "Found it", still
        // under the first row's id but with the newer time.
        joined.content = joined.content + u"\n\n" + text;
        joined.timestamp = now;
        messages.last() = std::move(joined);
        return;
    }
    messages.append(agentMessage(newID(kPreamblePrefix), author, text, now));
}

void TurnRows::applyToolEvent(QList<Message> &messages, const QString &name, ToolRunStatus status,
                              std::optional<double> elapsed, bool isError,
                              const std::optional<QString> &args,
                              const std::optional<QString> &preview,
                              const std::optional<QString> &toolUseID, const TurnRowAuthor &author,
                              const QDateTime &now)
{
    if (name == kWorkPlanTool)
        return;
    const auto cut = [](const std::optional<QString> &text) -> std::optional<QString> {
        if (!text)
            return std::nullopt;
        return TranscriptHelpers::truncatedToUTF8Bytes(*text, toolTextLimit);
    };
    const std::optional<QString> cutArgs = cut(args);
    const std::optional<QString> cutPreview = cut(preview);

    // The trailing open block is tried first. Failing that, a finishing event may belong to a call
    // still running in a block further up; a running event finds none there and starts a new
    // block.
    std::optional<qsizetype> target = TranscriptHelpers::lastOpenToolBlockIndex(messages);
    if (!target)
        target = TranscriptHelpers::runningToolBlockIndex(messages, name, status, toolUseID);
    if (target) {
        const Message &old = messages.at(*target);
        ToolBlockSnapshot block = *old.toolBlock;
        ToolEventPairing::apply(block.tools, name, status, elapsed, isError, cutArgs, cutPreview,
                                toolUseID);
        // The surplus goes from the front, where the oldest entries are: 503 entries lose the
        // first 3.
        if (block.tools.size() > toolBlockEntryLimit)
            block.tools.remove(0, block.tools.size() - toolBlockEntryLimit);
        // The last row stays open even when nothing runs, so the next call can join it. A block
        // further up was left open only for its outstanding results, so it closes once no entry
        // runs any more.
        const bool isLast = *target == messages.size() - 1;
        const bool anyRunning =
                std::any_of(block.tools.cbegin(), block.tools.cend(), [](const auto &entry) {
                    return entry.status == ToolRunStatus::running;
                });
        if (!isLast && !anyRunning)
            block.endedAt = now;
        Message message = rebuilt(old);
        message.toolBlock = std::move(block);
        messages[*target] = std::move(message);
        return;
    }
    // The same pairing runs on an empty list, and what it leaves there becomes the new block's
    // entries.
    QList<ToolEntrySnapshot> entries;
    ToolEventPairing::apply(entries, name, status, elapsed, isError, cutArgs, cutPreview,
                            toolUseID);
    const QString id = newID(kToolBlockPrefix);
    Message message = agentMessage(id, author, QString(), now);
    ToolBlockSnapshot block;
    block.id = id;
    block.tools = std::move(entries);
    block.startedAt = now;
    message.toolBlock = std::move(block);
    messages.append(std::move(message));
}

std::optional<qsizetype> TurnRows::openCloudToolBlockIndex(const QList<Message> &messages)
{
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const Message &message = messages.at(i);
        // Without this stop, a cloud event of the new turn could reopen a block from the turn
        // before.
        if (message.author.id == u"local")
            return std::nullopt;
        if (!message.toolBlock)
            continue;
        // The nearest block decides alone. An open one is taken even if it holds ordinary tools,
        // and then gains cloud progress; a closed one is taken only if it already has some.
        // Otherwise the caller makes a new cloud block.
        if (!message.toolBlock->endedAt || message.toolBlock->cloudProgress)
            return i;
        return std::nullopt;
    }
    return std::nullopt;
}

void TurnRows::applyCloudAgentToTranscript(QList<Message> &messages, const TurnRowAuthor &author,
                                           const QDateTime &now, const QString &agentID,
                                           const QString &status, const QString &message)
{
    changeCloudProgress(messages, author, now, [&](CloudProgressSnapshot &progress) {
        upsertCloudAgentRow(progress, agentID, status, message, now);
    });
}

void TurnRows::applyCloudProgressToTranscript(QList<Message> &messages, const TurnRowAuthor &author,
                                              const QDateTime &now, qint64 completed, qint64 total)
{
    changeCloudProgress(messages, author, now, [&](CloudProgressSnapshot &progress) {
        // The counts replace the former ones and are not added up: 2 of 5, then 3 of 5, leaves 3
        // of 5.
        progress.taskCompleted = completed;
        progress.taskTotal = total;
    });
}

void TurnRows::applyCloudPlanToTranscript(QList<Message> &messages, const TurnRowAuthor &author,
                                          const QDateTime &now, const QString &type,
                                          const QString &content, bool needsReview)
{
    changeCloudProgress(messages, author, now, [&](CloudProgressSnapshot &progress) {
        progress.planType = type;
        progress.planContent = content;
        progress.planNeedsReview = needsReview;
    });
}

void TurnRows::upsertCloudAgentRow(CloudProgressSnapshot &progress, const QString &agentID,
                                   const QString &status, const QString &message,
                                   const QDateTime &now)
{
    // Rows are matched by agent id, so an event without one gets no row, but its message can still
    // become the activity line.
    if (!agentID.isEmpty()) {
        const auto row = std::find_if(progress.agents.begin(), progress.agents.end(),
                                      [&](const CloudAgentRow &r) { return r.id == agentID; });
        if (row != progress.agents.end()) {
            row->status = status;
            row->message = message;
            row->lastUpdate = now;
        } else {
            // Both times start at `now`; later events for this id move only lastUpdate.
            progress.agents.append(CloudAgentRow {agentID, status, message, now, now});
        }
    }
    // An empty message leaves the last activity line standing, although it has replaced the row's
    // own message above.
    if (!message.isEmpty())
        progress.activityLine = message;
}

void TurnRows::appendAfterClosingToolBlock(QList<Message> &messages, const Message &message,
                                           const QDateTime &now)
{
    // Must come before the append: the helper looks at the trailing row, which would otherwise be
    // the new message.
    TranscriptHelpers::endFinishedTrailingToolBlock(messages, now);
    messages.append(message);
}

std::pair<std::optional<QString>, QString> TurnRows::splitDelegateProgress(const QString &text)
{
    static const std::array<QString, 4> markers {QStringLiteral("--- Research Plan ---"),
                                                 QStringLiteral("--- Updated Research Plan ---"),
                                                 QStringLiteral("[Research plan approved"),
                                                 QStringLiteral("[Approval requested:")};
    // Checked on the whole text before it is split, so a plan of several lines stays in one piece.
    // The empty second part keeps it out of the transcript text.
    for (const QString &marker : markers) {
        if (text.contains(marker))
            return {trimmed(text), QString()};
    }
    QList<QStringView> lines = QStringView(text).split(u'\n');
    // A text ending in a newline splits into one extra empty part. Dropping it makes "Done\n" give
    // "Done"; empty lines further up are kept.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    std::optional<QString> activity;
    QStringList kept;
    // "  > Searching\nHello\n  + Found 3" gives the activity "Found 3" and the text "Hello". With
    // no progress line the activity stays absent.
    for (QStringView line : std::as_const(lines)) {
        if (std::optional<QString> progress = progressLineText(line))
            activity = std::move(progress);
        else
            kept.append(line.toString());
    }
    return {activity, kept.join(u'\n')};
}

void TurnRows::appendCappedText(const QString &text, QString &buffer, qsizetype &bufferBytes)
{
    // With 7,999,998 bytes used, 2 are left: of "é!" only the 2-byte "é" is appended.
    const qsizetype room = deltaBufferLimit - bufferBytes;
    if (room <= 0 || text.isEmpty())
        return;
    const QString fitting = TranscriptHelpers::truncatedToUTF8Bytes(text, room);
    buffer.append(fitting);
    // Counts what was appended, not what came in, so the total still matches the buffer after a
    // cut.
    bufferBytes += TranscriptHelpers::utf8ByteCount(fitting);
}

void TurnRows::appendCappedText(const QString &text, QString &buffer)
{
    // Counts the whole buffer on each call, so repeated use on a growing buffer costs far more
    // than the overload that carries the count.
    qsizetype bytes = TranscriptHelpers::utf8ByteCount(buffer);
    appendCappedText(text, buffer, bytes);
}

QString TurnRows::firstCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype taken = 0;
    // The finder returns -1 once the text has run out, and its position is then negative too.
    // "abc" with a count of 5 ends that way and is returned whole.
    while (taken < count && finder.toNextBoundary() != -1)
        ++taken;
    const qsizetype end = finder.position() < 0 ? text.size() : finder.position();
    return text.left(end);
}

QString TurnRows::resolvedSessionTitle(const std::optional<QString> &listedTitle,
                                       const std::optional<QString> &pendingTitle,
                                       const QString &sentText)
{
    // Trimming serves the comparison only; a chosen title is returned with its spaces.
    if (pendingTitle && !isPlaceholderTitle(*pendingTitle))
        return *pendingTitle;
    if (listedTitle && !isPlaceholderTitle(*listedTitle))
        return *listedTitle;
    const QString fromText = firstCharacters(trimmed(sentText), 50);
    if (!fromText.isEmpty())
        return fromText;
    // Reached only when the sent text is blank and neither title is a real one, so a given
    // placeholder comes back in its own spelling.
    if (pendingTitle)
        return *pendingTitle;
    if (!listedTitle)
        return kPlaceholderTitle;
    return *listedTitle;
}

bool TurnRows::hasToolBlockSinceLastUserMessage(const QList<Message> &messages)
{
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const Message &message = messages.at(i);
        if (message.author.id == u"local")
            return false;
        // A closed block counts as well, which mergeFinalReply needs because it closes the open
        // ones first.
        if (message.toolBlock)
            return true;
    }
    return false;
}

bool TurnRows::textAlreadyEndsWith(const QString &existing, const QString &addition)
{
    const QString add = trimmed(addition);
    if (add.isEmpty())
        return false;
    const QString have = trimmed(existing);
    if (have == add)
        return true;
    // The blank line is required so that only a whole closing paragraph matches: "Not done" does
    // not count as ending with "done".
    return have.endsWith(u"\n\n" + add);
}

bool TurnRows::mergeFinalReply(QList<Message> &messages, const QString &body,
                               const Message &finalMessage, const QDateTime &now)
{
    TranscriptHelpers::endTrailingToolBlock(messages, now);
    // Only a turn without tool blocks merges. After tools, the reply becomes a row of its own,
    // even when the last row is interim text.
    if (!hasToolBlockSinceLastUserMessage(messages) && !messages.isEmpty()
        && messages.constLast().id.startsWith(kPreamblePrefix)) {
        const Message &preamble = messages.constLast();
        Message merged = rebuilt(preamble);
        // If the interim text already closes with the reply, adding it would show it twice. The
        // merged row keeps the preamble's id; finalMessage gives it only the usage.
        if (!textAlreadyEndsWith(preamble.content, body))
            merged.content = preamble.content + u"\n\n" + body;
        merged.timestamp = now;
        merged.usage = finalMessage.usage;
        messages.last() = std::move(merged);
        return true;
    }
    // A final reply that arrives twice is recognised by its id, and the row already there is left
    // unchanged.
    const bool present = std::any_of(messages.cbegin(), messages.cend(),
                                     [&](const Message &m) { return m.id == finalMessage.id; });
    if (!present)
        messages.append(finalMessage);
    return false;
}

} // namespace vantor

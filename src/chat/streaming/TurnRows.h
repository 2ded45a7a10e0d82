#pragma once

#include "core/Message.h"
#include "core/ToolBlocks.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace vantor {

// Who the rows of a streaming turn are shown as: "agent-" + name as author
// id, the display name as author name and channel.
struct TurnRowAuthor
{
    QString name;
    QString displayName;
    std::optional<QUrl> avatarURL;
};

// The pure rules that turn a streaming turn's events into transcript rows and
// reply text: preamble messages, tool blocks, the cloud block, the split of
// cloud-delegate progress from reply text, the bounded text buffer and the
// helpers of the final reply. They work on value copies of a message list;
// the chat session model derives from this, so they read as its own.
struct TurnRows
{
    // The bound of a turn's streamed reply text, in UTF-8 bytes.
    static constexpr qsizetype deltaBufferLimit = 8'000'000;
    // Tool arguments and previews are cut to this many UTF-8 bytes.
    static constexpr qsizetype toolTextLimit = 4096;
    // A tool block keeps the newest this many entries.
    static constexpr qsizetype toolBlockEntryLimit = 500;

    // ---- Rows.
    // A message authored by the turn's agent, with no optional field set.
    static Message agentMessage(const QString &id, const TurnRowAuthor &author,
                                const QString &content, const QDateTime &timestamp);
    // Interim agent text: joins the trailing preamble message with a blank
    // line, else appends a new one; the trailing open tool block closes first.
    static void appendPreamble(QList<Message> &messages, const QString &text,
                               const TurnRowAuthor &author, const QDateTime &now);
    // Folds one tool event into the open block it belongs to, or into a new
    // block. Calls of the work-plan tool never become entries.
    static void applyToolEvent(QList<Message> &messages, const QString &name, ToolRunStatus status,
                               std::optional<double> elapsed, bool isError,
                               const std::optional<QString> &args,
                               const std::optional<QString> &preview,
                               const std::optional<QString> &toolUseID, const TurnRowAuthor &author,
                               const QDateTime &now);
    // The nearest tool block of the current turn when it is open or carries
    // cloud progress; none past the user's own latest message.
    static std::optional<qsizetype> openCloudToolBlockIndex(const QList<Message> &messages);
    static void applyCloudAgentToTranscript(QList<Message> &messages, const TurnRowAuthor &author,
                                            const QDateTime &now, const QString &agentID,
                                            const QString &status, const QString &message);
    static void applyCloudProgressToTranscript(QList<Message> &messages,
                                               const TurnRowAuthor &author, const QDateTime &now,
                                               qint64 completed, qint64 total);
    static void applyCloudPlanToTranscript(QList<Message> &messages, const TurnRowAuthor &author,
                                           const QDateTime &now, const QString &type,
                                           const QString &content, bool needsReview);
    static void upsertCloudAgentRow(CloudProgressSnapshot &progress, const QString &agentID,
                                    const QString &status, const QString &message,
                                    const QDateTime &now);
    // Closes the trailing open tool block and appends the message.
    static void appendAfterClosingToolBlock(QList<Message> &messages, const Message &message,
                                            const QDateTime &now);

    // ---- Streamed text.
    // (activity line, text for the transcript): a research plan or approval
    // notice becomes the whole activity line; progress lines ("  > ",
    // "  ~ ", "  + ", "  ? ") leave the text, the last one is the activity.
    static std::pair<std::optional<QString>, QString> splitDelegateProgress(const QString &text);
    // Appends as much of `text` as fits in deltaBufferLimit UTF-8 bytes,
    // whole characters only. `bufferBytes` is the buffer's UTF-8 length,
    // kept up to date, so a long stream costs linear time.
    static void appendCappedText(const QString &text, QString &buffer, qsizetype &bufferBytes);
    // The same when the caller keeps no byte count.
    static void appendCappedText(const QString &text, QString &buffer);

    // The first `count` user-perceived characters of `text`.
    static QString firstCharacters(const QString &text, qsizetype count);

    // ---- The final reply.
    // Pending title, listed title, the first 50 characters of the sent text,
    // the pending title even when it is the placeholder, "New Session".
    static QString resolvedSessionTitle(const std::optional<QString> &listedTitle,
                                        const std::optional<QString> &pendingTitle,
                                        const QString &sentText);
    static bool hasToolBlockSinceLastUserMessage(const QList<Message> &messages);
    // The trimmed existing text is the trimmed addition, or ends with a
    // blank line and it.
    static bool textAlreadyEndsWith(const QString &existing, const QString &addition);
    // Merges the reply into the trailing preamble of this turn (true), or
    // appends `finalMessage` (false; not twice). Closes the open tool block.
    static bool mergeFinalReply(QList<Message> &messages, const QString &body,
                                const Message &finalMessage, const QDateTime &now);
};

} // namespace vantor

#pragma once

#include "core/Message.h"
#include "core/ToolBlocks.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// Small pure rules the turn code shares about a transcript: its open tool
// block, byte budgets of tool texts, titles, stored message ids, roles, the
// identity of a message when a saved transcript meets the stored one, and the
// bounded memories of recently handled ids. The chat session model derives
// from this, so they read as its own (DaemonChatViewModel::numberedSuffix).
struct TranscriptHelpers
{
    // The last message's index when it carries a tool block that is still open.
    static std::optional<qsizetype> lastOpenToolBlockIndex(const QList<Message> &messages);
    // The turn is over: closes its open tool blocks at `endedAt`, the
    // trailing one and any further up that still waited for a call's result.
    // Each message is rebuilt from its id, channel, author, content, time and
    // the closed block only.
    static void endTrailingToolBlock(QList<Message> &messages, const QDateTime &endedAt);
    // Something of the running turn follows its trailing block (interim text,
    // a card, a message taken into the turn): the block is closed unless one
    // of its calls still runs. That one stays open, drawn as running, until
    // its result completes it where it is.
    static void endFinishedTrailingToolBlock(QList<Message> &messages, const QDateTime &endedAt);
    // Closes the block of the message at `index` at `endedAt`, rebuilding the
    // message as above.
    static void closeToolBlock(QList<Message> &messages, qsizetype index, const QDateTime &endedAt);
    // The message whose open block holds the running call a finishing tool
    // event ends; absent for a running event. Every block of a turn that has
    // ended is closed, so an open block is the running turn's own, also
    // across a message the person sent into the turn.
    static std::optional<qsizetype> runningToolBlockIndex(const QList<Message> &messages,
                                                          const QString &toolName,
                                                          ToolRunStatus eventStatus,
                                                          const std::optional<QString> &toolUseID);

    // The longest prefix of whole user-perceived characters whose UTF-8 form
    // fits in `budget` bytes; empty for a budget of 0 or less.
    static QString truncatedToUTF8Bytes(const QString &text, qsizetype budget);
    // The length of `text` in UTF-8 bytes (a lone surrogate counts as the
    // 3-byte replacement it becomes).
    static qsizetype utf8ByteCount(const QString &text);
    // An error flag denies; otherwise "completed" and "denied" name their
    // state and every other word means running.
    static ToolRunStatus toolRunStatusForEvent(const QString &status, bool isError);
    // The user text of an engine error about reply annotations; other codes
    // give the fallback unchanged.
    static QString conversationErrorMessage(const QString &code, const QString &fallback);
    // Trimmed; absent when blank or the placeholder "New Session" in any case.
    static std::optional<QString> meaningfulSessionTitle(const std::optional<QString> &title);
    // Stored messages are numbered "<session id>-<n>": the n of such an id.
    // Decimal digits only; a sign, another character or an overflow gives none.
    static std::optional<qint64> numberedSuffix(const QString &text,
                                                const std::optional<QString> &base);
    // "system", "user" or "assistant", from the author's id and name.
    static QString transcriptRoleName(const Message &message);
    // What a saved message and a stored one must share to count as the same.
    static QString messageMergeSignature(const Message &message);

    // Remembers `id` as the newest of a bounded memory (a known id moves to
    // the newest end); the oldest ids go while more than `cap` remain, and
    // are returned, oldest first, for what is kept beside them. An empty id
    // changes nothing.
    static QStringList rememberInBoundedSet(const QString &id, QSet<QString> &set,
                                            QStringList &order, qsizetype cap);
    // True when the set held the id; its first occurrence leaves the order.
    static bool removeFromBoundedIDSet(const QString &id, QSet<QString> &set, QStringList &order);
};

} // namespace vantor

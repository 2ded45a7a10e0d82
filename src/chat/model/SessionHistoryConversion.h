#pragma once

#include "chat/model/AnsweredApprovals.h"
#include "chat/model/InterruptedTurns.h"
#include "core/Message.h"
#include "design/markdown/SourcesParser.h"
#include "engine/history/SessionFile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// Who the converted messages are shown as.
struct SessionHistoryPresentation
{
    // The assistant's display name; also every message's channel.
    QString assistantName;
    std::optional<QUrl> assistantAvatar;
    // The signed-in user's name and picture address, as stored in the defaults.
    std::optional<QString> userDisplayName;
    std::optional<QString> userPictureURL;
};

struct ConvertedSessionHistory
{
    QList<Message> messages;
    // Message id -> the citations cut off its trailing sources section.
    QHash<QString, QList<ParsedCitation>> citations;
    // The questions the person answered in the window, as answered cards:
    // request id -> the values chosen for each question (none when the
    // question was declined or went unanswered).
    QHash<QString, QList<std::pair<QString, QStringList>>> answeredQuestions;
    // The approvals shown as answered cards: request id -> the decision.
    QHash<QString, QString> answeredApprovals;
    // Approvals first tied to a stored call in this window: request id -> the
    // call's id, for the record to keep.
    QHash<QString, QString> approvalBindings;
    // Interrupted turns first tied to a stored mark in this window: record id
    // -> the mark's transcript id.
    QHash<QString, QString> interruptedBindings;
};

// A meeting's notes task: "meeting-" followed by a UUID in its plain
// 36-character form.
bool isMeetingNotesSession(const QString &sessionID);
// What such a task's opening message (the meeting's transcript handed to
// the agent, with the instructions for its notes) is shown as.
QString meetingTranscriptNotice();

// The transcript id of a stored message: "<session>-<tool block id>", else
// "<session>-<position number>" (rawIndexEnd, else rawIndex, else
// `fallbackPosition`). Opening, refreshing, paging and jumping all rely on it.
QString sessionMessageID(const QString &sessionID, const SessionMessage &message,
                         qint64 fallbackPosition);

// Turns a window of stored messages into transcript messages. A question the
// engine asked in a tool block ("ask_user_question" with its result) becomes
// an answered question card after the rest of its block, showing what was
// asked (the call's question) and chosen (its result: "<header>: <value>, ..."). `startIndex` is
// the number of stored messages before the window; `now` stands in for a
// message without any date when the session has no creation date either.
// The engine's "[cancelled before response]" of a stopped turn (an assistant
// message without a tool block that says only that, or ends with it as its
// last paragraph) becomes the "Stopped" line the turn ended with live, after
// the reply as far as it came; the others keep their numbers. A stored call
// an answered approval of `approvals` was about (its call id, or for one not
// yet tied to a call the first free call of its tool with its arguments) is
// followed by the answered approval card, showing what was asked and decided.
// A stopped mark an `interrupted` record stands for (tied to the mark, or not
// tied yet and about the message its turn began with) reads "Interrupted", as
// the turn the engine cut off did live; so does the end of a turn without a
// mark that such a record stands for: an "Interrupted" line ("<message
// id>-interrupted") comes after the turn's last message. Any record about its
// message stands for a turn of which the engine kept only the message; one
// that kept steps of its own (the engine writes its log as it goes) reads
// like a finished turn, so only a record whose turn was running when the
// engine took the message stands for it. A call without a result in a turn
// that is over (the person's next message follows, or it ends stopped or
// cut off) reads as denied: it never ran to its end.
// Pure apart from the current locale (the localized texts).
ConvertedSessionHistory messagesFromSessionHistory(const QList<SessionMessage> &stored,
                                                   const QString &sessionID,
                                                   const SessionHistoryPresentation &presentation,
                                                   const std::optional<QDateTime> &createdAt,
                                                   qint64 startIndex, const QDateTime &now,
                                                   const QList<AnsweredApproval> &approvals = {},
                                                   const QList<InterruptedTurn> &interrupted = {});

} // namespace vantor

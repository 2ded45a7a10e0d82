#include "chat/model/SessionHistoryConversion.h"

#include "chat/streaming/EventTextHelpers.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/ExternalQueuedMessages.h"
#include "engine/history/Deliverables.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

namespace vantor {

namespace {

const QString kCancelledBeforeResponse = QStringLiteral("[cancelled before response]");

// What the engine keeps of a turn the person stopped: its mark alone when
// nothing of the reply came, or the mark as the last paragraph after the
// reply as far as it came (two stored replies read as one). Returns the reply
// before the mark (empty for the mark alone); none for a message without it.
std::optional<QString> replyBeforeStop(const SessionMessage &message)
{
    if (message.role != u"assistant" || message.toolBlock)
        return std::nullopt;
    const QString text = message.content.trimmed();
    if (text == kCancelledBeforeResponse)
        return QString();
    if (!text.endsWith(kCancelledBeforeResponse))
        return std::nullopt;
    const QString before = text.chopped(kCancelledBeforeResponse.size());
    if (!before.endsWith(u"\n\n"))
        return std::nullopt;
    return before.trimmed();
}

// The line a stopped turn ends with, as the turn showed it when it stopped:
// "Stopped", or "Interrupted" for a turn the engine cut off.
Message stoppedLine(const QString &id, const QString &channel, const QDateTime &timestamp,
                    bool interrupted = false)
{
    Message line;
    line.id = id;
    line.channelID = channel;
    line.author = User {QStringLiteral("system"), QStringLiteral("system"), std::nullopt, true};
    line.content = interrupted ? qtTrId("Interrupted") : qtTrId("Stopped");
    line.timestamp = timestamp;
    return line;
}

// The person's message of a stored turn as the transcript shows it.
QString userText(const SessionMessage &message)
{
    return ConversationReplyPrompt::stripReplies(InjectedMessagePrefix::strip(message.content))
            .trimmed();
}

// Whether a stored message begins a turn: the person's, and not one the
// engine took into a turn that was running (it keeps those with their mark).
bool beginsTurn(const SessionMessage &message)
{
    return message.role == u"user" && !message.toolBlock
            && !message.content.startsWith(InjectedMessagePrefix::value());
}

// The id of the "Interrupted" line after a person's message whose turn kept
// nothing else: the engine went before it could keep any of the reply.
QString cutTurnLineID(const QString &messageID)
{
    return messageID + u"-interrupted";
}

// How far the engine's time of a message may read outside the send and the
// cut of the record's turn: one clock, but each side rounds its own way.
constexpr qint64 kClockSlackMs = 2000;

// Whether the engine took the stored message at `taken` while the record's
// turn ran: after its send, before its cut.
bool takenWhileItRan(const InterruptedTurn &record, const std::optional<QDateTime> &taken)
{
    return record.sentAt && record.cutAt && taken
            && *taken >= record.sentAt->addMSecs(-kClockSlackMs)
            && *taken <= record.cutAt->addMSecs(kClockSlackMs);
}

// A place in the window where a turn may have been cut off: a stopped mark,
// or the end of a turn without one ("<message id>-interrupted", after the
// turn's last message).
struct CutCandidate
{
    QString id;
    // The person's message the turn began with, as shown.
    QString text;
    // A turn that kept steps of its own and has no mark: its end looks like
    // a finished turn's, so only a record whose turn ran when the engine took
    // the message stands for it.
    bool timed = false;
    std::optional<QDateTime> taken;
};

struct CutMarks
{
    // The candidates that read "Interrupted".
    QSet<QString> interrupted;
    // Stored index of a turn's last message -> the id of the line after it.
    QHash<qsizetype, QString> linesAfter;
};

// The stopped marks of the window that stand for a turn the engine cut off:
// a record already tied to the mark, else (newest first) a record not tied
// yet whose message is the one the mark's turn began with. The end of a
// turn without a mark is such a mark too, under cutTurnLineID of its
// message: a person's message with nothing after it before the next one (or
// the window's end), which any such record stands for (the engine took the
// message, then went); or a turn that kept steps before it was cut (the
// interim text, a call, the reply as far as it came), which only a record
// whose turn was running when the engine took the message stands for, as
// such a turn reads like a finished one. `bindings` gets the new ties
// (record id -> mark id).
CutMarks interruptedMarks(const QList<SessionMessage> &stored, const QString &sessionID,
                          qint64 startIndex, const QList<InterruptedTurn> &records,
                          QHash<QString, QString> &bindings)
{
    CutMarks out;
    if (records.isEmpty())
        return out;
    QHash<QString, QList<qsizetype>> boundTo; // mark id -> the records tied to it
    for (qsizetype r = 0; r < records.size(); ++r)
        if (!records.at(r).markID.isEmpty())
            boundTo[records.at(r).markID].append(r);
    const auto stands = [](const InterruptedTurn &record, const CutCandidate &mark) {
        return !mark.timed || takenWhileItRan(record, mark.taken);
    };
    QList<CutCandidate> unbound;
    const auto addMark = [&](const CutCandidate &mark) {
        const QList<qsizetype> tied = boundTo.value(mark.id);
        if (std::any_of(tied.cbegin(), tied.cend(),
                        [&](qsizetype r) { return stands(records.at(r), mark); }))
            out.interrupted.insert(mark.id);
        else
            unbound.append(mark);
    };
    // The turn under way in the walk: its message, whether anything followed
    // it, whether it holds a stopped mark.
    qsizetype turnStart = -1;
    bool followed = false;
    bool marked = false;
    QString turnText;
    const auto endTurn = [&](qsizetype last) {
        if (turnStart < 0 || marked)
            return;
        const SessionMessage &message = stored.at(turnStart);
        const CutCandidate mark {
                cutTurnLineID(sessionMessageID(sessionID, message, startIndex + turnStart)),
                turnText, followed, message.timestamp};
        out.linesAfter.insert(last, mark.id);
        addMark(mark);
    };
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const SessionMessage &message = stored.at(i);
        if (beginsTurn(message)) {
            endTurn(i - 1);
            turnStart = i;
            followed = false;
            marked = false;
            turnText = userText(message);
            continue;
        }
        followed = true;
        if (!replyBeforeStop(message))
            continue;
        marked = true;
        addMark({sessionMessageID(sessionID, message, startIndex + i), turnText, false, {}});
    }
    endTurn(stored.size() - 1);
    QSet<qsizetype> used;
    for (auto mark = unbound.crbegin(); mark != unbound.crend(); ++mark) {
        for (qsizetype r = records.size() - 1; r >= 0; --r) {
            const InterruptedTurn &record = records.at(r);
            if (used.contains(r) || !record.markID.isEmpty() || record.text != mark->text
                || !stands(record, *mark))
                continue;
            used.insert(r);
            out.interrupted.insert(mark->id);
            bindings.insert(record.id, mark->id);
            break;
        }
    }
    return out;
}

// Whether each stored message belongs to a turn that is over: one the
// person's next message follows (a message injected into a running turn
// begins none), or one that ends with a stopped mark or with the line of a
// turn the engine cut off. A call of such a turn that has no result will
// never have one.
QList<bool> turnsOver(const QList<SessionMessage> &stored, const CutMarks &cuts)
{
    QList<bool> over(stored.size(), false);
    qsizetype start = 0;
    bool stoppedMark = false;
    const auto close = [&](qsizetype end, bool followed) {
        const bool ended = followed || stoppedMark
                || (end >= 0 && cuts.interrupted.contains(cuts.linesAfter.value(end)));
        for (qsizetype k = start; k <= end; ++k)
            over[k] = ended;
    };
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const SessionMessage &message = stored.at(i);
        if (beginsTurn(message)) {
            close(i - 1, true);
            start = i;
            stoppedMark = false;
            continue;
        }
        if (replyBeforeStop(message))
            stoppedMark = true;
    }
    close(stored.size() - 1, false);
    return over;
}

User userAuthor(const SessionHistoryPresentation &presentation)
{
    User user;
    user.id = QStringLiteral("local");
    const QString name = presentation.userDisplayName.value_or(QString()).trimmed();
    user.name = name.isEmpty() ? QStringLiteral("You") : name;
    if (presentation.userPictureURL && !presentation.userPictureURL->isEmpty()) {
        const QUrl picture(*presentation.userPictureURL, QUrl::StrictMode);
        if (picture.isValid())
            user.avatarURL = picture;
    }
    user.isOnline = true;
    return user;
}

User assistantAuthor(const SessionHistoryPresentation &presentation)
{
    User user;
    user.id = u"agent-" + presentation.assistantName;
    user.name = presentation.assistantName;
    user.avatarURL = presentation.assistantAvatar;
    user.isOnline = true;
    return user;
}

const QString kQuestionTool = QStringLiteral("ask_user_question");

bool isAnsweredQuestion(const ToolEntrySnapshot &entry)
{
    return entry.name == kQuestionTool && entry.status != ToolRunStatus::running && entry.toolUseId
            && !entry.toolUseId->isEmpty();
}

// A card of `action` in the reply block it was asked in: the block's channel,
// author and time.
Message cardBeside(const Message &block, const QString &id, const AgentAction &action)
{
    Message card;
    card.id = id;
    card.channelID = block.channelID;
    card.author = block.author;
    card.timestamp = block.timestamp;
    card.agentAction = action;
    return card;
}

// The card of a question the person answered, with its request id the call's
// id; `answers` gets what was chosen.
Message answeredQuestionCard(const ToolEntrySnapshot &entry, const Message &block,
                             QList<std::pair<QString, QStringList>> &answers)
{
    Question question;
    question.id = QStringLiteral("q1");
    question.question = entry.args.value_or(QString());
    // "<header>: <value>, <value>" (a declined question has no result to read).
    const QString result = entry.isError ? QString() : entry.preview.value_or(QString()).trimmed();
    QString chosen = result;
    const qsizetype colon = result.indexOf(u": ");
    if (colon > 0) {
        question.header = result.left(colon).trimmed();
        chosen = result.mid(colon + 2);
    }
    QStringList values;
    for (const QString &value : chosen.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        if (!value.trimmed().isEmpty())
            values.append(value.trimmed());
    if (!values.isEmpty())
        answers.append({question.id, values});

    QuestionInfo info;
    info.requestID = *entry.toolUseId;
    info.questions = {question};
    AgentAction action;
    action.type = AgentAction::ActionType::question;
    action.question = info;
    return cardBeside(block, u"question-" + info.requestID, action);
}

// Whether a stored call reads as the one an approval asked about: the same
// tool, and the same summary of its arguments where both have one.
bool callMatches(const AnsweredApproval &approval, const ToolEntrySnapshot &entry)
{
    if (approval.tool != entry.name)
        return false;
    const std::optional<QString> key = summaryArgumentKey(approval.tool);
    if (!key || !entry.args)
        return true;
    const QJsonObject args = QJsonDocument::fromJson(approval.args.toUtf8()).object();
    const QJsonValue value = args.value(*key);
    if (!value.isString())
        return true;
    return oneLineSummary(value.toString()) == *entry.args;
}

// Ties the approvals to the stored calls of the window: by call id, else the
// first call of the window no other approval holds.
class ApprovalMatcher
{
public:
    explicit ApprovalMatcher(const QList<AnsweredApproval> &approvals)
        : m_approvals(approvals)
    {
        for (const AnsweredApproval &approval : approvals)
            if (!approval.toolUseID.isEmpty())
                m_heldCalls.insert(approval.toolUseID);
    }

    const AnsweredApproval *match(const ToolEntrySnapshot &entry, bool &newlyBound)
    {
        newlyBound = false;
        const QString callID = entry.toolUseId.value_or(QString());
        for (qsizetype i = 0; i < m_approvals.size(); ++i) {
            const AnsweredApproval &approval = m_approvals.at(i);
            if (m_used.contains(i))
                continue;
            if (!approval.toolUseID.isEmpty()) {
                if (approval.toolUseID != callID)
                    continue;
            } else if (callID.isEmpty() || m_heldCalls.contains(callID)
                       || !callMatches(approval, entry)) {
                continue;
            } else {
                newlyBound = true;
                m_heldCalls.insert(callID);
            }
            m_used.insert(i);
            return &approval;
        }
        return nullptr;
    }

private:
    const QList<AnsweredApproval> &m_approvals;
    QSet<qsizetype> m_used;
    QSet<QString> m_heldCalls;
};

Message answeredApprovalCard(const AnsweredApproval &approval, const Message &block)
{
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    action.label = block.author.name + u" wants to run " + approval.tool;
    action.approval = ApprovalInfo {approval.requestID, approval.tool, approval.args, {}};
    return cardBeside(block, u"approval-" + approval.requestID, action);
}

// Puts the approval cards of the block at `blockIndex` where they came live:
// before the call each one decided, the block split there, so that the calls
// before the card and the approved call with those after it read as two
// groups, as the turn showed them. The first group keeps the block's id and
// text; a later one is "<block id>-<call id>" after the call it begins with.
// A block whose first call was the approved one keeps its id after the card.
// A card whose call is not in the block follows it.
void placeApprovalCards(QList<Message> &messages, qsizetype blockIndex,
                        const QList<std::pair<QString, Message>> &approvalCards)
{
    const Message block = messages.takeAt(blockIndex);
    const QList<ToolEntrySnapshot> &tools = block.toolBlock->tools;
    QList<std::pair<qsizetype, Message>> placed;
    QList<Message> after;
    for (const auto &approval : approvalCards) {
        const QString &callID = approval.first;
        const auto found = std::find_if(tools.cbegin(), tools.cend(), [&](const auto &entry) {
            return entry.toolUseId && *entry.toolUseId == callID;
        });
        if (found == tools.cend())
            after.append(approval.second);
        else
            placed.append({found - tools.cbegin(), approval.second});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Message> pieces;
    bool firstGroup = true;
    const auto group = [&](qsizetype from, qsizetype to) {
        if (from >= to)
            return;
        Message piece = block;
        piece.toolBlock->tools = tools.mid(from, to - from);
        if (!std::exchange(firstGroup, false)) {
            const QString suffix = u'-' + tools.at(from).toolUseId.value_or(QString::number(from));
            piece.id = block.id + suffix;
            piece.toolBlock->id = block.toolBlock->id + suffix;
            piece.content.clear();
        }
        pieces.append(std::move(piece));
    };
    qsizetype start = 0;
    for (const auto &[index, card] : std::as_const(placed)) {
        group(start, index);
        pieces.append(card);
        start = std::max(start, index);
    }
    group(start, tools.size());
    pieces.append(after);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        messages.insert(blockIndex + i, pieces.at(i));
}

} // namespace

bool isMeetingNotesSession(const QString &sessionID)
{
    static const QString prefix = QStringLiteral("meeting-");
    if (!sessionID.startsWith(prefix))
        return false;
    const QStringView rest = QStringView(sessionID).mid(prefix.size());
    return rest.size() == 36 && !QUuid::fromString(rest).isNull();
}

QString meetingTranscriptNotice()
{
    return EventTextHelpers::localized(
            "meeting.session.transcript_submitted",
            u"Meeting transcript submitted. The agent is writing your notes.");
}

QString sessionMessageID(const QString &sessionID, const SessionMessage &message,
                         qint64 fallbackPosition)
{
    if (message.toolBlock)
        return sessionID + u'-' + message.toolBlock->id;
    const qint64 number = message.rawIndexEnd.value_or(message.rawIndex.value_or(fallbackPosition));
    return sessionID + u'-' + QString::number(number);
}

ConvertedSessionHistory messagesFromSessionHistory(const QList<SessionMessage> &stored,
                                                   const QString &sessionID,
                                                   const SessionHistoryPresentation &presentation,
                                                   const std::optional<QDateTime> &createdAt,
                                                   qint64 startIndex, const QDateTime &now,
                                                   const QList<AnsweredApproval> &approvals,
                                                   const QList<InterruptedTurn> &interrupted)
{
    ConvertedSessionHistory out;
    ApprovalMatcher approvalMatcher(approvals);
    const CutMarks cuts =
            interruptedMarks(stored, sessionID, startIndex, interrupted, out.interruptedBindings);
    const QSet<QString> &cutOff = cuts.interrupted;
    const QList<bool> over = turnsOver(stored, cuts);
    out.messages.reserve(stored.size());
    const User user = userAuthor(presentation);
    const User assistant = assistantAuthor(presentation);
    const bool meeting = isMeetingNotesSession(sessionID);
    const auto convert = [&](qsizetype i) {
        const SessionMessage &source = stored.at(i);
        const QDateTime timestamp = source.timestamp.value_or(createdAt.value_or(now));
        const QString id = sessionMessageID(sessionID, source, startIndex + i);
        // A stopped turn keeps its mark: the reply it had, then the line.
        const std::optional<QString> stopped = replyBeforeStop(source);
        if (stopped && stopped->isEmpty()) {
            out.messages.append(
                    stoppedLine(id, presentation.assistantName, timestamp, cutOff.contains(id)));
            return;
        }
        const bool fromUser = source.role == u"user";
        Message &message = out.messages.emplaceBack();
        message.id = id;
        message.channelID = presentation.assistantName;
        message.author = fromUser ? user : assistant;
        if (fromUser && meeting && source.rawIndex == 0) {
            // The opening message handed the meeting's transcript to the
            // agent; it is shown as a short notice, not as the transcript.
            message.content = meetingTranscriptNotice();
        } else if (fromUser) {
            message.content = ConversationReplyPrompt::stripReplies(
                    InjectedMessagePrefix::strip(source.content));
        } else {
            message.content = stopped.value_or(source.content);
        }
        message.timestamp = timestamp;
        message.attachments = source.attachments;
        message.conversationAnnotations = source.conversationAnnotations;
        message.toolBlock = source.toolBlock;
        // Questions the person answered come out of the block as cards.
        QList<Message> cards;
        // Approvals the person answered come before the calls they decided.
        QList<std::pair<QString, Message>> approvalCards;
        if (message.toolBlock) {
            for (const ToolEntrySnapshot &entry : std::as_const(message.toolBlock->tools)) {
                bool newlyBound = false;
                const AnsweredApproval *approval = approvalMatcher.match(entry, newlyBound);
                if (!approval)
                    continue;
                approvalCards.append({entry.toolUseId.value_or(QString()),
                                      answeredApprovalCard(*approval, message)});
                out.answeredApprovals.insert(approval->requestID, approval->decision);
                if (newlyBound)
                    out.approvalBindings.insert(approval->requestID, *entry.toolUseId);
            }
            QList<ToolEntrySnapshot> &tools = message.toolBlock->tools;
            for (const ToolEntrySnapshot &entry : std::as_const(tools)) {
                if (!isAnsweredQuestion(entry))
                    continue;
                QList<std::pair<QString, QStringList>> answers;
                cards.append(answeredQuestionCard(entry, message, answers));
                out.answeredQuestions.insert(*entry.toolUseId, answers);
            }
            tools.removeIf(isAnsweredQuestion);
            // A call of a turn that is over and still without a result never
            // ran to its end (a question or an approval whose card was shown
            // when the engine went): it reads as one that did not run, not
            // as one still waiting.
            if (over.at(i))
                for (ToolEntrySnapshot &entry : tools)
                    if (entry.status == ToolRunStatus::running)
                        entry.status = ToolRunStatus::denied;
        }
        const qsizetype blockIndex = out.messages.size() - 1;
        const auto placeApprovals = [&] {
            if (approvalCards.isEmpty())
                return;
            if (out.messages.size() - 1 == blockIndex && out.messages.last().toolBlock
                && !out.messages.last().toolBlock->tools.isEmpty()) {
                placeApprovalCards(out.messages, blockIndex, approvalCards);
                return;
            }
            for (const auto &approval : std::as_const(approvalCards))
                out.messages.append(approval.second);
        };
        if (!cards.isEmpty()) {
            // A block that held only questions leaves nothing of its own.
            if (message.toolBlock->tools.isEmpty())
                out.messages.removeLast();
            placeApprovals();
            out.messages.append(cards);
            return;
        }

        SourcesParser::Result split = SourcesParser::parse(message.content);
        if (!split.citations.isEmpty())
            out.citations.insert(message.id, std::move(split.citations));
        if (split.body != message.content)
            message.content = std::move(split.body);
        if (stopped)
            out.messages.append(stoppedLine(id + u"-stopped", presentation.assistantName, timestamp,
                                            cutOff.contains(id)));
        placeApprovals();
    };
    for (qsizetype i = 0; i < stored.size(); ++i) {
        convert(i);
        // A turn the engine cut off ends with the line it ended with live.
        const QString line = cuts.linesAfter.value(i);
        if (!line.isEmpty() && cutOff.contains(line))
            out.messages.append(
                    stoppedLine(line, presentation.assistantName,
                                stored.at(i).timestamp.value_or(createdAt.value_or(now)), true));
    }
    return out;
}

} // namespace vantor

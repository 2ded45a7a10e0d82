#include "chat/model/SessionHistoryConversion.h"

#include "chat/streaming/EventTextHelpers.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/ExternalQueuedMessages.h"

#include <QUuid>

namespace vantor {

namespace {

const QString kCancelledBeforeResponse = QStringLiteral("[cancelled before response]");

bool isDroppedCancellation(const SessionMessage &message)
{
    return message.role == u"assistant" && !message.toolBlock
            && message.content.trimmed() == kCancelledBeforeResponse;
}

// "meeting-" followed by a UUID in its plain 36-character form.
bool isMeetingSession(const QString &sessionID)
{
    static const QString prefix = QStringLiteral("meeting-");
    if (!sessionID.startsWith(prefix))
        return false;
    const QStringView rest = QStringView(sessionID).mid(prefix.size());
    return rest.size() == 36 && !QUuid::fromString(rest).isNull();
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

} // namespace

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
                                                   qint64 startIndex, const QDateTime &now)
{
    ConvertedSessionHistory out;
    out.messages.reserve(stored.size());
    const User user = userAuthor(presentation);
    const User assistant = assistantAuthor(presentation);
    const bool meeting = isMeetingSession(sessionID);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const SessionMessage &source = stored.at(i);
        if (isDroppedCancellation(source))
            continue;
        const bool fromUser = source.role == u"user";
        Message &message = out.messages.emplaceBack();
        message.id = sessionMessageID(sessionID, source, startIndex + i);
        message.channelID = presentation.assistantName;
        message.author = fromUser ? user : assistant;
        if (fromUser && meeting && source.rawIndex == 0) {
            // The opening message handed the meeting's transcript to the
            // agent; it is shown as a short notice, not as the transcript.
            message.content = EventTextHelpers::localized(
                    "meeting.session.transcript_submitted",
                    u"Meeting transcript submitted. The agent is writing your notes.");
        } else if (fromUser) {
            message.content = ConversationReplyPrompt::stripReplies(
                    InjectedMessagePrefix::strip(source.content));
        } else {
            message.content = source.content;
        }
        message.timestamp = source.timestamp.value_or(createdAt.value_or(now));
        message.attachments = source.attachments;
        message.conversationAnnotations = source.conversationAnnotations;
        message.toolBlock = source.toolBlock;

        SourcesParser::Result split = SourcesParser::parse(message.content);
        if (!split.citations.isEmpty())
            out.citations.insert(message.id, std::move(split.citations));
        if (split.body != message.content)
            message.content = std::move(split.body);
    }
    return out;
}

} // namespace vantor

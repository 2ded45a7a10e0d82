#include "chat/outline/MessageOutline.h"

#include "chat/transcript/MessageNavigation.h"
#include "platform/AppNotifications.h"

#include <QTextBoundaryFinder>
#include <QVariantMap>

namespace vantor {

namespace {

bool isOutlineUserMessage(const Message &message)
{
    return message.author.id == QLatin1String("local");
}

} // namespace

QList<MessageOutline::Turn> MessageOutline::turns(const QList<Message> &messages)
{
    QList<Turn> result;
    const int count = int(messages.size());
    int i = 0;
    while (i < count) {
        const Message &message = messages[i];
        if (isOutlineUserMessage(message)) {
            int reply = -1;
            int j = i + 1;
            for (; j < count && !isOutlineUserMessage(messages[j]); ++j) {
                if (!messages[j].toolBlock && !messages[j].content.isEmpty())
                    reply = j;
            }
            result.append({message.id, i, reply});
            i = j;
            continue;
        }
        if (!message.toolBlock)
            result.append({message.id, i, -1});
        ++i;
    }
    return result;
}

QString MessageOutline::preview(const QString &content)
{
    QString text = content;
    text.replace(u'\n', u' ');
    text = text.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int graphemes = 0;
    while (finder.toNextBoundary() >= 0) {
        ++graphemes;
        if (graphemes == previewLength) {
            const qsizetype cut = finder.position();
            if (cut < text.size())
                return text.left(cut) + QChar(0x2026);
            break;
        }
    }
    return text;
}

qreal MessageOutline::panelHeight(qsizetype turnCount, bool hasEarlierMessages)
{
    const qreal natural = qreal(turnCount) * rowHeight + (hasEarlierMessages ? earlierRowHeight : 0)
            + headerHeight;
    return std::min(maximumPanelHeight, natural);
}

MessageOutlineModel::MessageOutlineModel(QObject *parent)
    : QObject(parent)
{
}

void MessageOutlineModel::setMessages(const QVariant &messages)
{
    m_messagesVariant = messages;
    setMessageList(messages.value<QList<Message>>());
}

void MessageOutlineModel::setMessageList(const QList<Message> &messages)
{
    m_messages = messages;
    m_turns = MessageOutline::turns(m_messages);
    Q_EMIT messagesChanged();
}

void MessageOutlineModel::setObserving(bool observing)
{
    if (m_observing == observing)
        return;
    m_observing = observing;
    // Notifications while the outline is off screen are not kept.
    QObject::disconnect(m_observation);
    if (m_observing) {
        m_observation = connect(&platform::AppNotifications::shared(),
                                &platform::AppNotifications::vdVisibleMessageChanged, this,
                                &MessageOutlineModel::visibleMessageChanged);
    }
    Q_EMIT observingChanged();
}

void MessageOutlineModel::visibleMessageChanged(const QVariantMap &userInfo)
{
    if (const std::optional<QString> id = MessageNavigation::messageID(userInfo))
        setActive(*id);
}

void MessageOutlineModel::setActive(const QString &id)
{
    if (m_activeMessageID == id)
        return;
    m_activeMessageID = id;
    Q_EMIT activeMessageIDChanged();
}

bool MessageOutlineModel::isActive(int turn) const
{
    if (!m_activeMessageID || turn < 0 || turn >= m_turns.size())
        return false;
    const MessageOutline::Turn &t = m_turns[turn];
    if (m_messages[t.userIndex].id == *m_activeMessageID)
        return true;
    return t.replyIndex >= 0 && m_messages[t.replyIndex].id == *m_activeMessageID;
}

qreal MessageOutlineModel::panelHeight(bool hasEarlierMessages) const
{
    return MessageOutline::panelHeight(m_turns.size(), hasEarlierMessages);
}

void MessageOutlineModel::jumpTo(int turn)
{
    if (turn < 0 || turn >= m_turns.size())
        return;
    const QString id = m_messages[m_turns[turn].userIndex].id;
    setActive(id);
    MessageNavigation::postScrollToMessage(id);
}

QVariantList MessageOutlineModel::turnsForViews() const
{
    QVariantList list;
    list.reserve(m_turns.size());
    for (const MessageOutline::Turn &turn : m_turns) {
        const Message &user = m_messages[turn.userIndex];
        QVariantMap row {
                {QStringLiteral("id"), turn.id},
                {QStringLiteral("userPreview"), MessageOutline::preview(user.content)},
                {QStringLiteral("hasReply"), turn.replyIndex >= 0},
        };
        if (turn.replyIndex >= 0)
            row.insert(QStringLiteral("replyPreview"),
                       MessageOutline::preview(m_messages[turn.replyIndex].content));
        list.append(row);
    }
    return list;
}

} // namespace vantor

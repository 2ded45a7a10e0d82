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

// Where the `count`th user-perceived character of the first `length` code
// units of `text` ends, or -1 when they hold fewer. In a prefix only
// boundaries strictly inside it count: one there is one of the whole text
// too (it depends on the characters before it and the one after it), while
// the prefix's own end may fall inside a character.
qsizetype positionAfterGraphemes(const QString &text, qsizetype length, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), length);
    const bool whole = length == text.size();
    int graphemes = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        if (!whole && at >= length)
            return -1;
        if (++graphemes == count)
            return at;
    }
    return -1;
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
    // Only the start is shown, and finding grapheme boundaries costs a pass
    // over all the text it is given, while a streaming reply grows to many
    // kilobytes: the boundaries are looked for in a prefix first, and in the
    // whole text only when its first characters need more code units than
    // the prefix holds.
    constexpr qsizetype prefixLength = 1024;
    qsizetype cut = -1;
    if (text.size() > prefixLength)
        cut = positionAfterGraphemes(text, prefixLength, previewLength);
    if (cut < 0)
        cut = positionAfterGraphemes(text, text.size(), previewLength);
    if (cut >= 0 && cut < text.size())
        return text.left(cut) + QChar(0x2026);
    return text;
}

qreal MessageOutline::panelHeight(qsizetype turnCount, bool hasEarlierMessages)
{
    const qreal natural = qreal(turnCount) * rowHeight + (hasEarlierMessages ? earlierRowHeight : 0)
            + headerHeight;
    return std::min(maximumPanelHeight, natural);
}

qreal MessageOutline::fittedPanelHeight(qreal estimate, qreal contentHeight)
{
    return std::min(maximumPanelHeight, std::max(estimate, contentHeight));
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
    refreshTurnRows();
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
        refreshTurnRows();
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

void MessageOutlineModel::refreshTurnRows()
{
    if (!m_observing)
        return;
    QList<OutlineTurnRow> rows;
    rows.reserve(m_turns.size());
    for (const MessageOutline::Turn &turn : std::as_const(m_turns)) {
        const bool hasReply = turn.replyIndex >= 0;
        rows.append({turn.id, MessageOutline::preview(m_messages[turn.userIndex].content), hasReply,
                     hasReply ? MessageOutline::preview(m_messages[turn.replyIndex].content)
                              : QString()});
    }
    m_turnRows.setRows(std::move(rows));
}

} // namespace vantor

#pragma once

#include "chat/outline/OutlineTurnModel.h"
#include "core/Message.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace vantor {

// The conversation outline's reading of a message list: its turns, their
// previews and the highlighted turn. The outline view draws what this says.
namespace MessageOutline {

// A user message opens a turn; the reply shown is the last non-tool,
// non-empty agent message before the next user message. Agent messages
// before the first user message make turns of their own (tool ones do not).
struct Turn
{
    QString id;
    int userIndex = -1;
    // Index of the reply shown, or -1.
    int replyIndex = -1;
    bool operator==(const Turn &) const = default;
};

inline constexpr qsizetype minimumMessages = 5;
inline constexpr int maximumDashes = 20;
inline constexpr int previewLength = 80;
inline constexpr qreal panelWidth = 280;
inline constexpr qreal rowHeight = 56;
inline constexpr qreal earlierRowHeight = 40;
inline constexpr qreal headerHeight = 52;
inline constexpr qreal maximumPanelHeight = 420;

QList<Turn> turns(const QList<Message> &messages);
// Line feeds become spaces, the ends are trimmed, and past 80 user-perceived
// characters the text is cut and ends with "…".
QString preview(const QString &content);
qreal panelHeight(qsizetype turnCount, bool hasEarlierMessages);
// The panel's height for the height its header and rows take: never less
// than `estimate` (panelHeight), more where the rows need it so that the last
// one is not cut off, and never more than 420, past which the rows scroll.
qreal fittedPanelHeight(qreal estimate, qreal contentHeight);

} // namespace MessageOutline

// The outline view's model: the turns of `messages`, the active message and
// the jump. While `observing` (the outline on screen with enough messages)
// it follows "vdVisibleMessageChanged" and keeps the panel's rows (`turns`)
// up to date; a row's click posts "vdScrollToMessage".
class MessageOutlineModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(bool observing READ observing WRITE setObserving NOTIFY observingChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY messagesChanged)
    Q_PROPERTY(int turnCount READ turnCount NOTIFY messagesChanged)
    Q_PROPERTY(int dashCount READ dashCount NOTIFY messagesChanged)
    Q_PROPERTY(int overflowCount READ overflowCount NOTIFY messagesChanged)
    // The panel's rows; they follow the messages while observing, so that an
    // outline off screen does not make previews on every flush of a reply.
    Q_PROPERTY(vantor::OutlineTurnModel *turns READ turnRows CONSTANT)
    Q_PROPERTY(QString activeMessageID READ activeMessageID NOTIFY activeMessageIDChanged)
    Q_PROPERTY(bool hasEarlierMessages MEMBER m_hasEarlierMessages NOTIFY messagesChanged)
    Q_PROPERTY(qreal panelHeight READ currentPanelHeight NOTIFY messagesChanged)

public:
    explicit MessageOutlineModel(QObject *parent = nullptr);

    QVariant messages() const { return m_messagesVariant; }
    void setMessages(const QVariant &messages);
    void setMessageList(const QList<Message> &messages);
    bool observing() const { return m_observing; }
    void setObserving(bool observing);

    // Fewer than 5 messages (tool messages counted) show nothing.
    bool shown() const { return m_messages.size() >= MessageOutline::minimumMessages; }
    int turnCount() const { return int(m_turns.size()); }
    int dashCount() const { return std::min(turnCount(), MessageOutline::maximumDashes); }
    int overflowCount() const { return std::max(0, turnCount() - MessageOutline::maximumDashes); }
    QString activeMessageID() const { return m_activeMessageID.value_or(QString()); }
    const QList<MessageOutline::Turn> &turnList() const { return m_turns; }
    OutlineTurnModel *turnRows() { return &m_turnRows; }

    Q_INVOKABLE bool isActive(int turn) const;
    Q_INVOKABLE qreal panelHeight(bool hasEarlierMessages) const;
    qreal currentPanelHeight() const { return panelHeight(m_hasEarlierMessages); }
    Q_INVOKABLE qreal fittedPanelHeight(qreal estimate, qreal contentHeight) const
    {
        return MessageOutline::fittedPanelHeight(estimate, contentHeight);
    }
    // A row's click: the turn's user message becomes active, then the jump.
    Q_INVOKABLE void jumpTo(int turn);

Q_SIGNALS:
    void messagesChanged();
    void observingChanged();
    void activeMessageIDChanged();

private:
    void visibleMessageChanged(const QVariantMap &userInfo);
    void setActive(const QString &id);
    void refreshTurnRows();

    QVariant m_messagesVariant;
    QList<Message> m_messages;
    QList<MessageOutline::Turn> m_turns;
    OutlineTurnModel m_turnRows;
    std::optional<QString> m_activeMessageID;
    bool m_observing = false;
    bool m_hasEarlierMessages = false;
    QMetaObject::Connection m_observation;
};

} // namespace vantor

#pragma once

#include "core/Capabilities.h"
#include "engine/streams/DaemonEvent.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

namespace platform {
class Clock;
}

// One approval request the engine waits on.
struct TodoItem
{
    QString id;
    std::optional<QString> sessionID;
    QString agent;
    QString title;
    ChannelBucket bucket = ChannelBucket::direct;
    QDateTime timestamp;
    QStringList flags;

    // `now` stands in for a request time that is missing or unreadable.
    static TodoItem fromApprovalRequest(const DaemonEvent::ApprovalRequest &request,
                                        const QDateTime &now);

    bool operator==(const TodoItem &) const = default;
};

// The approval requests the engine is waiting on, newest first (the
// sidebar's list derivation reads them), and the sidebar's channel filter.
// Fed with every engine event by its owner; main thread only. Resolved ids
// are remembered (at most 500) so that a request that arrives again after
// its resolution stays away.
class MessagesInboxViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString channelFilter READ channelFilterText WRITE setChannelFilterText NOTIFY
                       channelFilterChanged)
    Q_PROPERTY(QStringList resolvedRequestIDOrder READ resolvedRequestIDOrder NOTIFY
                       resolvedRequestIDsChanged)

public:
    static constexpr int maxResolvedRequestIDCount = 500;

    explicit MessagesInboxViewModel(platform::Clock &clock, QObject *parent = nullptr);

    const QList<TodoItem> &todos() const { return m_todos; }
    ChannelBucket channelFilter() const { return m_channelFilter; }
    void setChannelFilter(ChannelBucket bucket);
    const QSet<QString> &resolvedRequestIDs() const { return m_resolvedRequestIDs; }
    const QStringList &resolvedRequestIDOrder() const { return m_resolvedRequestIDOrder; }

    // Folds one engine event in; only approval requests and their resolutions count.
    void handle(const DaemonEvent &event);
    // The user or the engine answered the request.
    Q_INVOKABLE void resolve(const QString &requestID);
    void rememberResolved(const QString &requestID);

    QString channelFilterText() const { return rawValue(m_channelFilter); }
    // An unknown bucket name leaves the filter as it is.
    void setChannelFilterText(const QString &text);

signals:
    void todosChanged();
    void channelFilterChanged();
    void resolvedRequestIDsChanged();

private:
    void setTodos(QList<TodoItem> todos);

    platform::Clock &m_clock;
    QList<TodoItem> m_todos;
    ChannelBucket m_channelFilter = ChannelBucket::all;
    QSet<QString> m_resolvedRequestIDs;
    QStringList m_resolvedRequestIDOrder;
};

} // namespace vantor

#pragma once

#include "platform/NotificationRequest.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QVariantMap>

namespace vantor::platform {

// System notifications through the desktop's notification server
// (org.freedesktop.Notifications). The server carries no data of ours, so the
// routing information of each notification stays here, keyed by the id the
// server gave it, until the notification is closed; a click hands it back.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    // How many notifications' routing information is kept at most; the
    // oldest goes first.
    static constexpr int maxRemembered = 200;

    // The process-wide instance on the session bus.
    static DesktopNotifications &shared();

    explicit DesktopNotifications(const QDBusConnection &bus, QObject *parent = nullptr);

    // Shows a notification whose click reports `userInfo`.
    void post(const QString &title, const QString &body, const QVariantMap &userInfo);
    void post(const NotificationRequest &request);

    // Withdraws the notification posted under `identifier`, also one whose
    // post the server has not answered yet (CloseNotification).
    void withdraw(const QString &identifier);
    int rememberedCount() const { return int(m_userInfo.size()); }

    // The body as markup that shows exactly the given text.
    static QString escapedBody(const QString &text);

Q_SIGNALS:
    // The server showed a notification (its id).
    void posted(uint id);
    void postFailed(const QString &error);
    // The user clicked one of our notifications.
    void activated(const QVariantMap &userInfo);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void remember(uint id, const QString &identifier, const QVariantMap &userInfo);
    void forget(uint id);

    QDBusConnection m_bus;
    QHash<uint, QVariantMap> m_userInfo;
    QList<uint> m_order;
    // The server's id of the notification shown for each identifier, and back.
    QHash<QString, uint> m_idByIdentifier;
    QHash<uint, QString> m_identifierByID;
    // Posts are numbered; a withdrawal closes every post of its identifier
    // numbered up to the one it saw last.
    quint64 m_postSequence = 0;
    QHash<QString, quint64> m_withdrawnUpTo;
    void close(uint id);
};

} // namespace vantor::platform

#include "platform/DesktopNotifications.h"

#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

VANTOR_DEFINE_LOG(lcDesktopNotifications, "notifications")

namespace vantor::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kCallTimeoutMs = 5000;

} // namespace

DesktopNotifications &DesktopNotifications::shared()
{
    static DesktopNotifications *instance = new DesktopNotifications(QDBusConnection::sessionBus());
    return *instance;
}

DesktopNotifications::DesktopNotifications(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::post(const QString &title, const QString &body,
                                const QVariantMap &userInfo)
{
    QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints {
            {QStringLiteral("desktop-entry"), QStringLiteral("run.morvane.quillmar")}};
    // "default" is the action of a click on the notification itself.
    call << QGuiApplication::applicationDisplayName() << uint(0) << QString() << title << body
         << QStringList {QStringLiteral("default"), title} << hints << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, userInfo] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCWarning(lcDesktopNotifications).noquote()
                    << LogLine(u"notifications"_qs, u"notify failed"_qs)
                               .kv(u"error", reply.error().message());
            Q_EMIT postFailed(reply.error().message());
            return;
        }
        remember(reply.value(), userInfo);
        Q_EMIT posted(reply.value());
    });
}

void DesktopNotifications::remember(uint id, const QVariantMap &userInfo)
{
    if (!m_userInfo.contains(id))
        m_order.append(id);
    m_userInfo.insert(id, userInfo);
    while (m_order.size() > maxRemembered)
        m_userInfo.remove(m_order.takeFirst());
}

void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    if (actionKey != u"default")
        return;
    const auto it = m_userInfo.constFind(id);
    // Another application's notification, or one we no longer know.
    if (it == m_userInfo.constEnd())
        return;
    Q_EMIT activated(it.value());
}

void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    if (m_userInfo.remove(id))
        m_order.removeOne(id);
}

} // namespace vantor::platform

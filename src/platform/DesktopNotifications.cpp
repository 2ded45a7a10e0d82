/*
 * Shows, replaces and withdraws desktop notifications through the session's notification service
 * on D-Bus. Calls are asynchronous: post returns at once, and the server's id for the notification
 * is known only when the reply arrives. From then on remember ties that id to the caller's
 * identifier and userInfo, which later posts, withdraw and the click signal look up. forget undoes
 * this when the notification is closed, withdrawn, superseded or pushed out by newer ones.
 */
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
    // Allocated on first use and never deleted, so no destructor runs against the bus connection
    // while the process exits.
    static DesktopNotifications *instance = new DesktopNotifications(QDBusConnection::sessionBus());
    return *instance;
}

DesktopNotifications::DesktopNotifications(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    // These slots are found by their text at run time, so renaming one or changing its argument
    // types breaks the connection without a compile error.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::post(const QString &title, const QString &body,
                                const QVariantMap &userInfo)
{
    // The empty identifier means this notification can be neither replaced nor withdrawn later.
    post(NotificationRequest {{}, title, body, NotificationRequest::Sound::standard, userInfo});
}

// Servers may read the body as markup, so characters such as "<" and "&" are escaped to appear as
// typed.
QString DesktopNotifications::escapedBody(const QString &text)
{
    return text.toHtmlEscaped();
}

void DesktopNotifications::post(const NotificationRequest &request)
{
    // Notify expects its arguments in a fixed order with exact D-Bus types, hence the uint for the
    // replaced id and the qint32 for the expiry, where -1 leaves the duration to the server.
    QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints {{QStringLiteral("desktop-entry"), QStringLiteral("run.morvane.quillmar")}};
    // Without a hint the server plays its usual sound.
    if (request.sound == NotificationRequest::Sound::none)
        hints.insert(QStringLiteral("suppress-sound"), true);
    // An id of 0 asks the server for a new notification instead of replacing one.
    const uint replaces =
            request.identifier.isEmpty() ? 0 : m_idByIdentifier.value(request.identifier, 0);
    // "default" is the action of a click on the notification itself.
    call << QGuiApplication::applicationDisplayName() << replaces << QString() << request.title
         << escapedBody(request.body) << QStringList {QStringLiteral("default"), request.title}
         << hints << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    // Copies, since the request is only a reference and may be gone when the reply comes.
    const QString identifier = request.identifier;
    const QVariantMap userInfo = request.userInfo;
    const quint64 sequence = ++m_postSequence;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, identifier, userInfo, sequence] {
                watcher->deleteLater();
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isError()) {
                    qCWarning(lcDesktopNotifications).noquote()
                            << LogLine(u"notifications"_qs, u"notify failed"_qs)
                                       .kv(u"error", reply.error().message());
                    Q_EMIT postFailed(reply.error().message());
                    return;
                }
                // Suppose post 5 is withdrawn before its reply and post 6 reuses the identifier:
                // the mark is 5, so the reply to 5 closes its notification, while the reply to 6
                // is remembered.
                if (!identifier.isEmpty() && m_withdrawnUpTo.value(identifier, 0) >= sequence) {
                    // Withdrawn while the server was still answering.
                    close(reply.value());
                    return;
                }
                remember(reply.value(), identifier, userInfo);
                Q_EMIT posted(reply.value());
            });
}

void DesktopNotifications::withdraw(const QString &identifier)
{
    if (identifier.isEmpty())
        return;
    // Marks every post made so far, which catches those without an id yet; later posts get higher
    // numbers and are unaffected.
    m_withdrawnUpTo.insert(identifier, m_postSequence);
    if (const uint id = m_idByIdentifier.value(identifier, 0)) {
        forget(id);
        close(id);
    }
}

void DesktopNotifications::close(uint id)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    // The outcome of closing is ignored; the watcher only has to delete itself.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void DesktopNotifications::remember(uint id, const QString &identifier, const QVariantMap &userInfo)
{
    // A replacement that keeps its id also keeps its place in the order, so no id is listed twice.
    if (!m_userInfo.contains(id))
        m_order.append(id);
    m_userInfo.insert(id, userInfo);
    if (!identifier.isEmpty()) {
        // A server may answer a replacement with a new id; the old one is gone.
        if (const uint previous = m_idByIdentifier.value(identifier, 0); previous && previous != id)
            forget(previous);
        m_idByIdentifier.insert(identifier, id);
        m_identifierByID.insert(id, identifier);
    }
    // Drops the oldest first, which bounds the memory even if the server never reports a closing.
    // A click on a dropped notification is then ignored.
    while (m_order.size() > maxRemembered)
        forget(m_order.constFirst());
}

// Does nothing for an unknown id, so the closing signal that follows a withdrawal is harmless.
void DesktopNotifications::forget(uint id)
{
    m_userInfo.remove(id);
    m_order.removeOne(id);
    if (const auto it = m_identifierByID.constFind(id); it != m_identifierByID.cend()) {
        // The identifier may already belong to a newer id, whose link must survive. The name is
        // read through the iterator, so the erase has to come last.
        if (m_idByIdentifier.value(*it) == id)
            m_idByIdentifier.remove(*it);
        m_identifierByID.erase(it);
    }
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

// The reason for closing makes no difference. A later post with the same identifier starts a new
// notification.
void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    forget(id);
}

} // namespace vantor::platform

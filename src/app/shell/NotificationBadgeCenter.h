#pragma once

#include "engine/history/SessionScope.h"
#include "platform/Clock.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vantor::app {

// Counts the system notifications the user has not seen and shows the count
// on the taskbar entry and the tray icon. The count clears when the user is
// demonstrably looking at the application (active, with its main window shown
// and not minimised or covered). A short grace period after the latest mark
// keeps the activation that a notification itself caused from clearing it.
class NotificationBadgeCenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY badgeChanged)
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY badgeChanged)

public:
    static constexpr qint64 clearGraceIntervalMs = 1250;

    // Whether the user is looking at the application right now.
    using LookingProbe = std::function<bool()>;
    // Shows `count` on the taskbar; false when that failed.
    using BadgeSink = std::function<bool(qint64 count)>;

    static NotificationBadgeCenter &shared();

    NotificationBadgeCenter(platform::Clock &clock, LookingProbe isUserLooking,
                            BadgeSink setBadgeCount, QObject *parent = nullptr);

    // Installs the application and window observers once.
    void startObserving();
    void markUnread();
    void clear();
    void clearIfUserIsLooking(bool respectGrace);

    qint64 unreadCount() const { return m_unreadCount; }
    QString badgeLabel() const { return badgeLabel(m_unreadCount); }
    bool hasDeferredClear() const { return m_deferredClear.isActive(); }

    // No label at zero, the number up to 99, "99+" above.
    static QString badgeLabel(qint64 count);

    // The routing information of a system notification.
    static QVariantMap makeUserInfo(const std::optional<QString> &sessionID,
                                    const std::optional<QString> &agent,
                                    const std::optional<QString> &kind);

    struct Route
    {
        enum class Target { none, app, session };
        Target target = Target::none;
        QString sessionID;
        SessionScope scope = SessionScope::unknown();
    };
    static Route parseUserInfo(const QVariantMap &userInfo);

    // The default probe: the application is active and its main window is
    // shown, not minimised and exposed.
    static bool userIsLookingAtMainWindow();

Q_SIGNALS:
    void badgeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyBadge();
    void scheduleDeferredClear(qint64 delayMs);
    void clearSoonIfLooking();

    platform::Clock &m_clock;
    LookingProbe m_isUserLooking;
    BadgeSink m_setBadgeCount;
    qint64 m_unreadCount = 0;
    std::optional<qint64> m_lastMarkedUnreadAtMs;
    // The count the taskbar shows, when known.
    std::optional<qint64> m_sentCount;
    platform::ScheduledCall m_deferredClear;
    bool m_isObserving = false;
};

} // namespace vantor::app

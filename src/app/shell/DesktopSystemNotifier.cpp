/*
 * Passes the chat's notifications on to the desktop service and its unread marks to the badge,
 * keeping no state of its own beyond the two references.
 */
#include "app/shell/DesktopSystemNotifier.h"

#include "app/shell/NotificationBadgeCenter.h"
#include "platform/DesktopNotifications.h"

namespace vantor::app {

DesktopSystemNotifier::DesktopSystemNotifier(platform::DesktopNotifications &notifications,
                                             NotificationBadgeCenter &badge)
    : m_notifications(notifications)
    , m_badge(badge)
{
}

DesktopSystemNotifier &DesktopSystemNotifier::shared()
{
    // Allocated and not deleted, so no destructor runs at exit and late callers still find a valid
    // object.
    static DesktopSystemNotifier *const instance = new DesktopSystemNotifier(
            platform::DesktopNotifications::shared(), NotificationBadgeCenter::shared());
    return *instance;
}

void DesktopSystemNotifier::post(const platform::NotificationRequest &request)
{
    m_notifications.post(request);
}

void DesktopSystemNotifier::markUnread()
{
    m_badge.markUnread();
}

} // namespace vantor::app

#pragma once

#include "chat/model/ChatModelCollaborators.h"

namespace vantor::platform {
class DesktopNotifications;
}

namespace vantor::app {

class NotificationBadgeCenter;

// The chat's system notifications on this desktop: shown by the notification
// service, counted by the unread badge.
class DesktopSystemNotifier final : public SystemNotifier
{
public:
    DesktopSystemNotifier(platform::DesktopNotifications &notifications,
                          NotificationBadgeCenter &badge);

    // Over the process's notification service and badge; lives until the
    // process ends.
    static DesktopSystemNotifier &shared();

    void post(const platform::NotificationRequest &request) override;
    void markUnread() override;

private:
    platform::DesktopNotifications &m_notifications;
    NotificationBadgeCenter &m_badge;
};

} // namespace vantor::app

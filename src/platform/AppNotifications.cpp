/*
 * Hands out one notification object, made on first use and never deleted.
 */
#include "platform/AppNotifications.h"

namespace vantor::platform {

AppNotifications &AppNotifications::shared()
{
    static AppNotifications *instance = new AppNotifications;
    return *instance;
}

} // namespace vantor::platform

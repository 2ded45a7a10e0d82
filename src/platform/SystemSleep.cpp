#include "platform/SystemSleep.h"

namespace vantor::platform {

SystemSleepMonitor &SystemSleepMonitor::shared()
{
    static SystemSleepMonitor *instance = new SystemSleepMonitor(QDBusConnection::systemBus());
    return *instance;
}

SystemSleepMonitor::SystemSleepMonitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
{
    if (!bus.isConnected())
        return;
    QDBusConnection(bus).connect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            this, SLOT(prepareForSleep(bool)));
}

void SystemSleepMonitor::prepareForSleep(bool sleeping)
{
    if (sleeping)
        Q_EMIT willSleep();
    else
        Q_EMIT didWake();
}

} // namespace vantor::platform

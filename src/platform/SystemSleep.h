#pragma once

#include <QDBusConnection>
#include <QObject>

namespace vantor::platform {

// Tells when the machine comes back from suspend (logind's PrepareForSleep
// with false on the system bus). Timers of the event loop do not count the
// time asleep, so whoever waits for a wall-clock deadline looks again here.
// Without a system bus it simply never reports.
class SystemSleepMonitor : public QObject
{
    Q_OBJECT

public:
    static SystemSleepMonitor &shared();
    explicit SystemSleepMonitor(const QDBusConnection &bus, QObject *parent = nullptr);

    // Tests and callers that learn of a wake-up another way.
    void reportWake() { Q_EMIT didWake(); }

Q_SIGNALS:
    void willSleep();
    void didWake();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);
};

} // namespace vantor::platform

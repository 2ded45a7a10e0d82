#include "platform/RelativeTimeTicker.h"

#include <QMetaMethod>

namespace vantor::platform {

RelativeTimeTicker &RelativeTimeTicker::shared()
{
    static RelativeTimeTicker *ticker = new RelativeTimeTicker;
    return *ticker;
}

RelativeTimeTicker::RelativeTimeTicker()
{
    m_timer.setInterval(intervalMs);
    // The texts tell whole units: a tick a little late says the same.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RelativeTimeTicker::ticked);
}

void RelativeTimeTicker::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&RelativeTimeTicker::ticked))
        QMetaObject::invokeMethod(this, &RelativeTimeTicker::follow, Qt::QueuedConnection);
}

void RelativeTimeTicker::disconnectNotify(const QMetaMethod &signal)
{
    // A listener destroyed disconnects with an invalid method.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&RelativeTimeTicker::ticked))
        QMetaObject::invokeMethod(this, &RelativeTimeTicker::follow, Qt::QueuedConnection);
}

// Runs while anything listens; the check waits for the connection's change
// to be made (the notifications come before it).
void RelativeTimeTicker::follow()
{
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&RelativeTimeTicker::ticked));
    if (listened && !m_timer.isActive())
        m_timer.start();
    else if (!listened && m_timer.isActive())
        m_timer.stop();
}

} // namespace vantor::platform

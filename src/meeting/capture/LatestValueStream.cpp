#include "meeting/capture/LatestValueStream.h"

#include <utility>

namespace vantor::meeting {

void StreamWakeup::notify()
{
    // Queued even on the reader's own thread: a reader must never run inside
    // its producer.
    QMetaObject::invokeMethod(
            this,
            [this] {
                if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
}

} // namespace vantor::meeting

/*
 * Queues calendar change signals under a mutex, at most one per kind, until a reader takes them.
 */
#include "engine/rpc/CalendarProviding.h"

namespace vantor {

void CalendarChangeStream::post(const CalendarChangeEvent &event)
{
    {
        QMutexLocker lock(&m_mutex);
        // The replacement moves to the back: posting data, permission, data leaves permission
        // first, then data.
        m_pending.removeIf(
                [&](const CalendarChangeEvent &unread) { return unread.kind == event.kind; });
        m_pending.append(event);
    }
    // Emitted after the lock is released, because a directly connected slot may call take(), which
    // would deadlock on this non-recursive mutex.
    Q_EMIT available();
}

std::optional<CalendarChangeEvent> CalendarChangeStream::take()
{
    QMutexLocker lock(&m_mutex);
    if (m_pending.isEmpty())
        return std::nullopt;
    return m_pending.takeFirst();
}

qsizetype CalendarChangeStream::pending() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending.size();
}

} // namespace vantor

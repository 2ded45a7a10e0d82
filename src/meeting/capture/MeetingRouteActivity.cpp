/*
 * Buffers route activities for one reader and wakes it through a queued signal. yield() and
 * finish() change the buffer or the end flag and post changed(); next() rereads both after each
 * wake-up. No lock guards them, so the calls belong on the thread the stream lives on.
 */
#include "meeting/capture/MeetingRouteActivity.h"

#include <QCoroSignal>

namespace vantor::meeting {

// A limit of 0 or less becomes 1, so the trimming in yield() never drops the activity just added.
MeetingRouteActivityStream::MeetingRouteActivityStream(qsizetype limit, QObject *parent)
    : QObject(parent)
    , m_limit(std::max<qsizetype>(1, limit))
{
}

std::optional<MeetingAudioRouteActivity> MeetingRouteActivityStream::tryNext()
{
    if (m_buffer.empty())
        return std::nullopt;
    MeetingAudioRouteActivity activity = std::move(m_buffer.front());
    m_buffer.pop_front();
    return activity;
}

QCoro::Task<std::optional<MeetingAudioRouteActivity>> MeetingRouteActivityStream::next()
{
    while (true) {
        if (auto activity = tryNext())
            co_return activity;
        // Checked only once the buffer is empty, so activities added before finish() are still
        // delivered.
        if (m_finished)
            co_return std::nullopt;
        co_await qCoro(this, &MeetingRouteActivityStream::changed);
    }
}

void MeetingRouteActivityStream::yield(MeetingAudioRouteActivity activity)
{
    if (m_finished)
        return;
    m_buffer.push_back(std::move(activity));
    while (qsizetype(m_buffer.size()) > m_limit)
        m_buffer.pop_front();
    notifyLater();
}

void MeetingRouteActivityStream::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    notifyLater();
}

void MeetingRouteActivityStream::notifyLater()
{
    // From the event loop: a reader that reacts (by stopping the engine, say)
    // must not run inside the producer.
    if (m_notifyQueued)
        return;
    m_notifyQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_notifyQueued = false;
                Q_EMIT changed();
            },
            Qt::QueuedConnection);
}

} // namespace vantor::meeting

#pragma once

#include "meeting/capture/AudioProcesses.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

namespace vantor::platform {
class AppNotifications;
}

namespace vantor::voice {

// Tells the meeting capture which processes are the voice processes, so
// that the agent's spoken replies stay out of a meeting's system audio.
// Holds no list of its own: the current one comes from the process manager
// on the GUI thread, updates from its "vdZopPIDChanged" notices.
class ZopAudioExclusionSource final : public meeting::AudioProcessExclusionSource
{
public:
    using SnapshotPIDs = std::function<QList<qint32>()>;

    // `snapshotPIDs` runs on the GUI thread only; notices count only when
    // `notificationObject` sent them.
    ZopAudioExclusionSource(SnapshotPIDs snapshotPIDs, platform::AppNotifications &center,
                            QObject *notificationObject);
    // The voice process manager's shared instance on the application's
    // notices.
    static std::shared_ptr<ZopAudioExclusionSource> makeDefault();

    QCoro::Task<QList<qint32>> currentPIDs() override;
    std::shared_ptr<meeting::PIDListStream> pidUpdates() override;

    // "pids" when it is a list of 32-bit integers, else "pid" when it is
    // one, else an empty list.
    static QList<qint32> pidsFromNotification(const QVariantMap &userInfo);

    // Streams whose subscription is still registered.
    int liveSubscriptions() const { return m_subscriptions->load(); }

private:
    const SnapshotPIDs m_snapshotPIDs;
    platform::AppNotifications &m_center;
    const QPointer<QObject> m_notificationObject;
    const std::shared_ptr<std::atomic_int> m_subscriptions;
};

} // namespace vantor::voice

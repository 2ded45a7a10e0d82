#include "app/updates/UpdaterViewModel.h"

namespace vantor::app {

UpdaterViewModel::UpdaterViewModel(QObject *parent)
    : QObject(parent)
{
}

void UpdaterViewModel::startUpdater()
{
    m_calls.append(QStringLiteral("startUpdater"));
    m_started = true;
}

void UpdaterViewModel::checkForUpdates()
{
    m_calls.append(QStringLiteral("checkForUpdates"));
}

void UpdaterViewModel::installPendingUpdate()
{
    m_calls.append(QStringLiteral("installPendingUpdate"));
    if (!m_install)
        return;
    const std::function<void()> install = std::exchange(m_install, {});
    if (m_pendingUpdateVersion) {
        m_pendingUpdateVersion.reset();
        Q_EMIT pendingUpdateVersionChanged();
    }
    if (m_updateReady) {
        m_updateReady = false;
        Q_EMIT updateReadyChanged();
    }
    install();
}

void UpdaterViewModel::offerUpdate(const QString &version, std::function<void()> install)
{
    m_install = std::move(install);
    if (m_pendingUpdateVersion != version) {
        m_pendingUpdateVersion = version;
        Q_EMIT pendingUpdateVersionChanged();
    }
    if (!m_updateReady) {
        m_updateReady = true;
        Q_EMIT updateReadyChanged();
    }
}

void UpdaterViewModel::setCanCheckForUpdates(bool can)
{
    if (m_canCheckForUpdates == can)
        return;
    m_canCheckForUpdates = can;
    Q_EMIT canCheckForUpdatesChanged();
}

} // namespace vantor::app

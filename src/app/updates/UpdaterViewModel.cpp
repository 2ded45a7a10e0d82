#include "app/updates/UpdaterViewModel.h"

#include "platform/Defaults.h"

namespace vantor::app {

UpdaterViewModel::UpdaterViewModel(QObject *parent)
    : UpdaterViewModel(&platform::Defaults::standard(), parent)
{
}

UpdaterViewModel::UpdaterViewModel(platform::Defaults *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

bool UpdaterViewModel::automaticDownloadsEnabled() const
{
    return !m_defaults || m_defaults->boolValue(QLatin1String(automaticDownloadsKey), true);
}

void UpdaterViewModel::setAutomaticDownloadsEnabled(bool enabled)
{
    if (!m_defaults || enabled == automaticDownloadsEnabled())
        return;
    m_defaults->setValue(QLatin1String(automaticDownloadsKey), enabled);
    Q_EMIT automaticDownloadsEnabledChanged();
}

void UpdaterViewModel::startUpdater()
{
    m_calls.append(QStringLiteral("startUpdater"));
    m_started = true;
}

void UpdaterViewModel::requestUpdateCheck()
{
    m_calls.append(QStringLiteral("requestUpdateCheck"));
}

void UpdaterViewModel::installNow()
{
    m_calls.append(QStringLiteral("installNow"));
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

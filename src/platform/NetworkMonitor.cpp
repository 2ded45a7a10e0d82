/*
 * Turns the reachability reports of Qt's network backend into one connected flag and signals when
 * that flag flips. start() loads the backend, subscribes to its changes and applies the present
 * value; each report goes through apply(), which asks isUsable() for the verdict.
 */
#include "platform/NetworkMonitor.h"

#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcNetworkMonitor, "network-monitor")

namespace vantor::platform {

NetworkMonitor::NetworkMonitor(QObject *parent)
    : QObject(parent)
{
}

void NetworkMonitor::start()
{
    if (m_started)
        return;
    // Set before the backend is loaded, so a failed load is not tried again by a later call.
    m_started = true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcNetworkMonitor).noquote()
                << LogLine(u"network-monitor"_qs, u"no reachability backend"_qs);
        return;
    }
    QNetworkInformation *info = QNetworkInformation::instance();
    // The backend reports on the thread it lives on (the GUI thread); queue
    // anyway so every report is applied in order from the event loop.
    connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkMonitor::apply,
            Qt::QueuedConnection);
    // The signal tells of changes only, so the present state is read once by hand.
    apply(info->reachability());
}

std::optional<bool> NetworkMonitor::isUsable(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
        return true;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return std::nullopt;
}

void NetworkMonitor::apply(QNetworkInformation::Reachability reachability)
{
    const std::optional<bool> usable = isUsable(reachability);
    // No answer keeps the last one: Online, Unknown, Site emits nothing, as the flag starts true.
    if (!usable || *usable == m_isConnected)
        return;
    m_isConnected = *usable;
    Q_EMIT isConnectedChanged();
}

} // namespace vantor::platform

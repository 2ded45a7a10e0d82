#pragma once

#include <QNetworkInformation>
#include <QObject>

#include <optional>

namespace vantor::platform {

// Whether the machine currently has a usable network path, from Qt's network
// information backend (NetworkManager or GLib's monitor). It says nothing
// about the local engine, which is watched separately.
class NetworkMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)

public:
    explicit NetworkMonitor(QObject *parent = nullptr);

    // True until the first report, so nothing shows offline before it.
    bool isConnected() const { return m_isConnected; }
    bool isStarted() const { return m_started; }

    // Starts following the system's reports. Idempotent. Without a backend
    // the monitor stays connected.
    Q_INVOKABLE void start();

    // A local or site network is a usable path; loopback only or nothing is
    // not. Unknown means the backend cannot tell: no answer.
    static std::optional<bool> isUsable(QNetworkInformation::Reachability reachability);

    // Applies one report (what the backend's signal does).
    void apply(QNetworkInformation::Reachability reachability);

Q_SIGNALS:
    void isConnectedChanged();

private:
    bool m_isConnected = true;
    bool m_started = false;
};

} // namespace vantor::platform

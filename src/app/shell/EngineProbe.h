#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QNetworkAccessManager;

namespace vantor::app {

// Polls the engine's health route and publishes whether it answers. The
// window shows this until the engine supervisor takes over.
class EngineProbe : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reachable READ reachable NOTIFY reachableChanged)
    Q_PROPERTY(bool checked READ checked NOTIFY reachableChanged)
    Q_PROPERTY(int port READ port CONSTANT)

public:
    explicit EngineProbe(QObject *parent = nullptr);

    bool reachable() const { return m_reachable; }
    bool checked() const { return m_checked; }
    int port() const { return m_port; }

Q_SIGNALS:
    void reachableChanged();

private:
    void poll();
    QCoro::Task<> check();

    QNetworkAccessManager *m_network;
    QTimer m_timer;
    int m_port;
    bool m_reachable = false;
    bool m_checked = false;
    bool m_inFlight = false;
};

} // namespace vantor::app

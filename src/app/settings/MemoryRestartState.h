#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantor {
class DaemonManager;
}

namespace vantor::app {

// Whether a memory change waits for the engine to restart. Kept by the
// settings view rather than the General pane, so that switching panes
// neither drops "Restart engine to apply" nor lets the next read show the
// new value as applied: only the engine reported running and connected
// clears it, whether or not the pane is shown.
class MemoryRestartState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("engine/supervisor/DaemonManager.h")
    Q_PROPERTY(bool pending READ isPending NOTIFY pendingChanged)
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)

public:
    explicit MemoryRestartState(QObject *parent = nullptr);

    bool isPending() const { return m_pending; }
    // The memory setting the engine took and will run after its restart.
    void markPending(bool memoryEnabled);
    bool pendingMemoryEnabled() const { return m_pendingMemoryEnabled; }

    DaemonManager *daemonManager() const;
    void setDaemonManager(DaemonManager *manager);

Q_SIGNALS:
    void pendingChanged();
    void daemonManagerChanged();
    // The engine came back running and connected while a change was pending.
    void applied();

private:
    void onStateChanged();

    QPointer<DaemonManager> m_manager;
    bool m_pending = false;
    bool m_pendingMemoryEnabled = false;
};

} // namespace vantor::app

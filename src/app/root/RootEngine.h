#pragma once

#include "engine/supervisor/DaemonManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace vantor {
class EventStreamClient;
}

namespace vantor::app {

// What the main window's root view needs of the engine supervisor: its
// state and endpoint health with their changes, its event stream, start,
// stop and the restart after a configuration change.
class RootEngine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual DaemonManager::State state() const = 0;
    virtual DaemonManager::LocalEndpointHealth localEndpoint() const = 0;
    virtual EventStreamClient *eventStream() const = 0;
    virtual QCoro::Task<> start() = 0;
    virtual void stop() = 0;
    virtual QCoro::Task<bool> restartAfterConfigChange(int stopLimitSeconds,
                                                       int readyLimitSeconds) = 0;
    // Why the engine does not run, while it is failed or not installed.
    virtual EngineStartFailure startFailure() const { return {}; }
    // Starts made since the last one that answered, and whether one runs.
    virtual int restartCount() const { return 0; }
    virtual bool isLaunching() const { return false; }
    // The engine's port, as the status screens name it.
    virtual int port() const;

Q_SIGNALS:
    void stateChanged();
    void localEndpointChanged();
    // The failure, the restart count or the launch flag changed.
    void startProgressChanged();
};

// The application's supervisor behind that interface.
class SupervisorRootEngine final : public RootEngine
{
    Q_OBJECT

public:
    explicit SupervisorRootEngine(DaemonManager *supervisor, QObject *parent = nullptr);

    DaemonManager::State state() const override;
    DaemonManager::LocalEndpointHealth localEndpoint() const override;
    EventStreamClient *eventStream() const override;
    QCoro::Task<> start() override;
    void stop() override;
    QCoro::Task<bool> restartAfterConfigChange(int stopLimitSeconds,
                                               int readyLimitSeconds) override;
    EngineStartFailure startFailure() const override;
    int restartCount() const override;
    bool isLaunching() const override;
    int port() const override;

private:
    QPointer<DaemonManager> m_supervisor;
};

// What the root view needs of the task surface: binding the chat model, the
// inbox and computer use to the engine's event stream, ending that binding
// and tearing the transcript page down at sign-out.
class RootTaskSurface
{
public:
    virtual ~RootTaskSurface() = default;
    virtual void bindEventStream(EventStreamClient *stream) = 0;
    virtual void unbindEventStream() = 0;
    virtual void tearDownTranscript() = 0;
};

} // namespace vantor::app

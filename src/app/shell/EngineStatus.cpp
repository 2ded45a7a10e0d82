/*
 * Turns the supervisor's state into the texts and flags the QML window binds to. Supervisor
 * signals lead to refresh(), which builds a complete new Text with describe(), compares it with
 * the current one and emits a single changed signal for all properties. Before a supervisor is
 * set, and after it is destroyed, the window shows the engine as starting.
 */
#include "app/shell/EngineStatus.h"

#include "engine/client/EngineEndpoint.h"

#include <QCoroTask>
#include <QQmlEngine>

namespace vantor::app {

EngineStatus &EngineStatus::shared()
{
    static EngineStatus *status = new EngineStatus(nullptr);
    return *status;
}

EngineStatus *EngineStatus::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership of the shared object and delete it while
    // C++ code still uses it.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

EngineStatus::EngineStatus(QObject *parent)
    : QObject(parent)
{
    // Fills the text at once, so QML finds the starting message on its first read.
    refresh();
}

void EngineStatus::setSupervisor(DaemonManager *supervisor)
{
    // Drops every connection from the old supervisor, so it no longer triggers a refresh; setting
    // the same one again does not double the connections either.
    if (m_supervisor)
        disconnect(m_supervisor, nullptr, this, nullptr);
    m_supervisor = supervisor;
    if (supervisor) {
        connect(supervisor, &DaemonManager::stateChanged, this, &EngineStatus::refresh);
        connect(supervisor, &DaemonManager::startFailureChanged, this, &EngineStatus::refresh);
        connect(supervisor, &DaemonManager::restartCountChanged, this, &EngineStatus::refresh);
        connect(supervisor, &DaemonManager::isBootstrappingChanged, this, &EngineStatus::refresh);
        // The QPointer is already null when destroyed is emitted, so this refresh takes the branch
        // without a supervisor.
        connect(supervisor, &QObject::destroyed, this, &EngineStatus::refresh);
    }
    refresh();
}

void EngineStatus::refresh()
{
    Text next = m_supervisor ? describe(m_supervisor->state(), m_supervisor->startFailure(),
                                        m_supervisor->options().port,
                                        {m_supervisor->restartCount(), DaemonManager::maxRestarts,
                                         m_supervisor->isBootstrapping()})
                             : describe(DaemonManager::State::unknown(), {}, engine::enginePort());
    // Several supervisor signals may describe one event; those that leave the wording as it was
    // cause no update in QML.
    if (next == m_text)
        return;
    m_text = std::move(next);
    Q_EMIT changed();
}

void EngineStatus::retry()
{
    if (!m_supervisor)
        return;
    // Runs on by itself; start() never throws.
    [](QPointer<DaemonManager> supervisor) -> QCoro::Task<> {
        // The pointer is a parameter because parameters are copied into the coroutine's frame. A
        // capture would be gone with the temporary lambda once start() suspends.
        if (supervisor)
            co_await supervisor->start();
    }(m_supervisor);
}

EngineStatus::Text EngineStatus::describe(const DaemonManager::State &state,
                                          const EngineStartFailure &failure, int port,
                                          Restarts restarts)
{
    using Kind = EngineStartFailure::Kind;
    Text text;
    // All states but failed return from inside the switch, so everything after it deals with
    // failures only.
    switch (state.kind) {
    case DaemonManager::StateKind::unknown:
    case DaemonManager::StateKind::starting:
        text.busy = true;
        text.title = qtTrId("Welcome to Vantor");
        text.detail = qtTrId("Starting engine…");
        return text;
    case DaemonManager::StateKind::running:
        text.title = qtTrId("Welcome to Vantor");
        text.detail = qtTrId("App.Placeholder.EngineRunning").arg(port);
        return text;
    case DaemonManager::StateKind::notInstalled:
        text.failed = true;
        text.canRetry = true;
        text.title = qtTrId("Engine not found");
        text.detail = qtTrId("Update Vantor Dadeziz to reinstall the engine");
        if (!failure.searched.isEmpty()) {
            text.notesTitle = qtTrId("App.EngineStatus.SearchedPlaces");
            text.notes = failure.searched;
        }
        return text;
    case DaemonManager::StateKind::failed:
        break;
    }

    text.failed = true;
    text.canRetry = true;
    // The supervisor's own message, for failures without words of their own.
    text.title = state.message;
    // Port conflicts and an exit at start replace the title. A silent engine and the restart limit
    // keep the supervisor's message and add a detail, and the remaining kinds show that message
    // alone.
    switch (failure.kind) {
    case Kind::portHeldByOtherUser:
        text.title = qtTrId("App.EngineStatus.PortOtherUser").arg(failure.port);
        text.detail = qtTrId("App.EngineStatus.PortHeldDetail");
        break;
    case Kind::portHeldByProgram:
        // The port is filled in first: its digits cannot add a place marker that the second arg()
        // would replace.
        text.title = failure.program.isEmpty()
                ? qtTrId("App.EngineStatus.PortOtherProgram").arg(failure.port)
                : qtTrId("App.EngineStatus.PortProgram").arg(failure.port).arg(failure.program);
        text.detail = qtTrId("App.EngineStatus.PortHeldDetail");
        break;
    case Kind::exitedAtStart:
        text.title = qtTrId("App.EngineStatus.ExitedAtStart");
        text.detail = exitText(failure.exitStatus);
        text.details = failure.errorLines;
        break;
    case Kind::notResponding:
        text.detail = qtTrId("App.EngineStatus.NotResponding");
        break;
    case Kind::restartLimit:
        // How the last one ended, then what the user can do.
        text.detail = failure.exited
                ? exitText(failure.exitStatus) + u' ' + qtTrId("App.EngineStatus.RestartLimit")
                : qtTrId("App.EngineStatus.RestartLimit");
        text.details = failure.errorLines;
        break;
    case Kind::none:
    case Kind::notFound:
    case Kind::failedToStart:
    case Kind::configRestart:
        break;
    }

    // A failed start that the restart policy tries again by itself: say so,
    // so the window does not look stuck (nor as if it had given up).
    const bool restarted = failure.kind == Kind::exitedAtStart
            || failure.kind == Kind::notResponding || failure.kind == Kind::failedToStart;
    // A limit of 0, the default, means no restart information and gives no progress line. With a
    // limit of 3, one start made and launching set, the text says restarting with 1 and 3. If it
    // is not launching, the text announces the restart instead, and at 3 of 3 it stays empty.
    if (restarted && restarts.limit > 0) {
        if (restarts.launching) {
            text.retrying = true;
            text.progress =
                    qtTrId("App.EngineStatus.Restarting").arg(restarts.made).arg(restarts.limit);
        } else if (restarts.made < restarts.limit) {
            text.progress =
                    qtTrId("App.EngineStatus.WillRestart").arg(restarts.made).arg(restarts.limit);
        }
    }
    return text;
}

QString EngineStatus::exitText(int exitStatus)
{
    // Zero counts as an ordinary exit status; only negative values are worded as a crash.
    return exitStatus >= 0 ? qtTrId("App.EngineStatus.ExitStatus").arg(exitStatus)
                           : qtTrId("App.EngineStatus.Crashed");
}

} // namespace vantor::app

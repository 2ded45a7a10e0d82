#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QQmlApplicationEngine;

namespace vantor {

class AgentConfigCoordinator;
class DaemonChatViewModel;
class EventStreamClient;
class SessionHistory;

namespace design {
class ToastManager;
}

namespace platform {
class Defaults;
}

namespace app {

// The chat screen over a real chat session model, hosted the way the
// navigation shell hosts it (it obeys the process commands and owns the
// composer's key state). The host of the end-to-end tests, and a developer's
// view reached by --chat-screen-sample, which starts the stand-in engine
// itself. Everything lives in a temporary folder of its own.
class ChatScreenHost : public QObject
{
    Q_OBJECT

public:
    // The model reads session files from `engineHome` and talks to the
    // engine the engine client is pointed at (VANTOR_ENGINE_PORT).
    explicit ChatScreenHost(const QString &engineHome, QObject *parent = nullptr);
    ~ChatScreenHost() override;

    DaemonChatViewModel &model() const { return *m_model; }
    platform::Defaults &defaults() const { return *m_defaults; }
    AgentConfigCoordinator &agentConfigCoordinator() const { return *m_agentConfigCoordinator; }
    design::ToastManager &toast() const { return *m_toast; }

    // Loads the window (qrc:/Vantor/App/samples/ChatScreenSampleWindow.qml)
    // into `engine` and follows the engine's global events (channel messages,
    // runs of other sessions); false when the window failed.
    bool showWindow(QQmlApplicationEngine &engine);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<SessionHistory> m_history;
    // Every agent's default folder, read and written through the engine.
    std::unique_ptr<AgentConfigCoordinator> m_agentConfigCoordinator;
    std::unique_ptr<design::ToastManager> m_toast;
    std::unique_ptr<DaemonChatViewModel> m_model;
    std::unique_ptr<EventStreamClient> m_events;
};

// --chat-screen-sample: starts orlo-stub (ORLO_STUB_BIN, else the one built
// beside the application), hosts the screen over it with the agent "main"
// selected, and with --sample-send TEXT sends TEXT once the agents are in.
// --sample-status-run plays a run of a stored session while another is shown,
// opens it while the run goes on (its run-status line filled) and queues the
// --sample-queue TEXT behind it.
// --sample-work-plan plays a turn with a work plan (ChatScreenPlanSample.h).
// --sample-skill-recommendation opens a stored session for which the engine
// recommends two skills; --sample-skill-failed refuses their install.
// --sample-side-chat asks the side chat about a passage (ChatScreenSideChatSample.h).
// --sample-inspector [overview|artifacts|image|preview] plays a turn with
// resources and opens the task inspector on it (ChatScreenInspectorSample.h).
// --sample-dark starts in the dark appearance. Returns the exit code.
int runChatScreenSample(QQmlApplicationEngine &engine, const QStringList &arguments);

// Selects the agent "main" once the agents are in; then sends `text` unless
// it is empty. Ends when the turn ends.
QCoro::Task<> selectMainAgentAndSend(QPointer<DaemonChatViewModel> model, QString text);

} // namespace app
} // namespace vantor

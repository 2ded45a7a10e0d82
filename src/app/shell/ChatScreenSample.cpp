#include "app/shell/ChatScreenSample.h"

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/history/SessionHistory.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>

namespace vantor::app {

// The model is given plain pointers to the defaults, the coordinator and the history, so these
// must be constructed before it and outlive it. The defaults file lies in the host's own folder,
// away from the user's settings.
ChatScreenHost::ChatScreenHost(const QString &engineHome, QObject *parent)
    : QObject(parent)
    , m_defaults(std::make_unique<platform::Defaults>(
              m_folder.filePath(QStringLiteral("defaults.ini"))))
    , m_history(std::make_unique<SessionHistory>(engineHome))
    , m_agentConfigCoordinator(std::make_unique<AgentConfigCoordinator>(DaemonClient()))
    , m_toast(std::make_unique<design::ToastManager>())
    , m_model(std::make_unique<DaemonChatViewModel>(
              m_agentConfigCoordinator.get(), m_history.get(), nullptr, nullptr,
              DaemonChatViewModel::Environment {
                      m_defaults.get(), nullptr, m_folder.filePath(QStringLiteral("Dadeziz")), {}}))
{
    m_model->setIsMessagesViewVisible(true);
    // Every loaded agent list warms the avatar cache the pickers and rows read.
    m_model->setAgentAvatarPrefetcher(&AgentAvatarImages::sharedPrefetcher());
}

ChatScreenHost::~ChatScreenHost()
{
    // The event client exists only once showWindow() has loaded the window.
    if (m_events)
        m_events->shutdown();
}

bool ChatScreenHost::showWindow(QQmlApplicationEngine &engine)
{
    // Initial properties reach the root object while it is being created, so they must be set
    // before load().
    engine.setInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(m_model.get())},
             {QStringLiteral("toast"), QVariant::fromValue<QObject *>(m_toast.get())}});
    engine.load(QUrl(QStringLiteral("qrc:/Vantor/App/shell/ChatScreenSampleWindow.qml")));
    // load() returns nothing; an empty root list is how a failed load shows.
    if (engine.rootObjects().isEmpty())
        return false;
    // Created once, so a repeated call does not subscribe twice. The model subscribes before the
    // client starts and so misses no early event.
    if (!m_events) {
        m_events = std::make_unique<EventStreamClient>(QStringLiteral("chat-screen-sample"));
        m_model->subscribeToEngineEvents(m_events.get());
        m_events->start();
    }
    return true;
}

namespace {

QString stubProgram()
{
    const QString named = qEnvironmentVariable("ORLO_STUB_BIN");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("../../tools/stub-engine/orlo-stub"));
}

// Starts the stand-in and answers its engine port, or 0.
int startStub(QProcess &process, const QString &dataDir)
{
    process.setProgram(stubProgram());
    // Both ports are passed as 0, so the engine's real port has to be read from its output.
    process.setArguments({QStringLiteral("daemon"), QStringLiteral("start"),
                          QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--control-port"), QStringLiteral("0"),
                          QStringLiteral("--data-dir"), dataDir});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(5000))
        return 0;
    // Matching up to "control_port=" keeps a number cut off between two reads from being taken as
    // whole: "port=41" does not match yet, "port=4173 control_port=" gives 4173.
    static const QRegularExpression ready(QStringLiteral("port=(\\d+) control_port="));
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Each wait gets only what is left of the ten seconds, so output arriving in small pieces
        // cannot stretch the total. A timeout and an ended process both return false here and lead
        // to 0.
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        output += process.readAll();
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

QCoro::Task<> selectMainAndSend(QPointer<DaemonChatViewModel> model, QString text)
{
    QCoro::Task<> load = model->loadAgents();
    co_await std::move(load);
    // The model may be destroyed while the coroutine is suspended, so the pointer is tested again
    // after an await.
    if (!model)
        co_return;
    // A local copy: the list and the agent passed to selectAgent() stay valid even if the model
    // replaces its own list meanwhile.
    const QList<DaemonChatViewModel::AgentItem> agents = model->agents();
    for (const DaemonChatViewModel::AgentItem &agent : agents) {
        if (agent.name == u"main") {
            QCoro::Task<> select = model->selectAgent(agent);
            co_await std::move(select);
            break;
        }
    }
    // Without an agent named "main" the loop selects nothing, and the text is still sent.
    if (!model || text.isEmpty())
        co_return;
    auto send = model->sendMessage(text);
    co_await std::move(send);
}

QCoro::Task<> queueBehindTurn(QPointer<DaemonChatViewModel> model, QString text)
{
    // Does nothing unless a turn is still running; the text is then dropped, not sent.
    if (!model || !model->isSending())
        co_return;
    auto queue = model->enqueueDraftMessage(std::move(text));
    co_await std::move(queue);
}

} // namespace

int runChatScreenSample(QQmlApplicationEngine &engine, const QStringList &arguments)
{
    design::Theme::shared().setAppearanceOverride(
            arguments.contains(QStringLiteral("--sample-dark")) ? 1 : 0);
    // Locals are destroyed in reverse order: the host, then the process, then the folder both of
    // them use.
    QTemporaryDir folder;
    const QString engineHome = folder.filePath(QStringLiteral("engine"));
    // A child process inherits the environment as it is at its start, so this must come before
    // startStub().
    qputenv("ORLO_STUB_ENGINE_HOME", engineHome.toUtf8());
    QProcess stub;
    const int port = startStub(stub, folder.filePath(QStringLiteral("stub")));
    if (port == 0) {
        std::fputs("vantor-dadeziz: the stand-in engine did not start\n", stderr);
        return 1;
    }
    qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));

    ChatScreenHost host(engineHome);
    if (!host.showWindow(engine))
        return 1;
    const qsizetype sendAt = arguments.indexOf(QStringLiteral("--sample-send"));
    // A flag given last, with no value after it, leaves the text empty: "main" is selected but
    // nothing is sent.
    const QString text =
            sendAt >= 0 && sendAt + 1 < arguments.size() ? arguments.at(sendAt + 1) : QString();
    // Runs on its own; the window shows what the model does.
    selectMainAndSend(&host.model(), text);
    const qsizetype queueAt = arguments.indexOf(QStringLiteral("--sample-queue"));
    if (queueAt >= 0 && queueAt + 1 < arguments.size()) {
        QPointer<DaemonChatViewModel> model = &host.model();
        const QString queued = arguments.at(queueAt + 1);
        // With the host as context, the timer is dropped if the host goes first.
        QTimer::singleShot(4500, &host, [model, queued] { queueBehindTurn(model, queued); });
    }
    const int status = QCoreApplication::exec();
    // Asks the engine to end and allows it three seconds; the QProcess destructor kills it if it
    // still runs.
    stub.terminate();
    stub.waitForFinished(3000);
    return status;
}

} // namespace vantor::app

#include "app/samples/ChatScreenSample.h"

#include "app/samples/ChatScreenInspectorSample.h"
#include "app/samples/ChatScreenPlanSample.h"
#include "app/samples/ChatScreenSideChatSample.h"
#include "app/samples/SampleStandInEngine.h"
#include "chat/avatars/AgentAvatarImages.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/history/SessionHistory.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QTimer>

#include <cstdio>

namespace vantor::app {

// Members are initialized in the order the class declares them, which this list relies on: the
// folder exists before paths are made in it, and the defaults, history and coordinator exist
// before the model gets plain pointers to them. Destruction runs in reverse, so the model goes
// before the objects it points to. Moving a member in the header can break both.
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
    m_model->chatAgents()->setAgentAvatarPrefetcher(&AgentAvatarImages::sharedPrefetcher());
}

// The event client exists only after a window has loaded, hence the check. Shutting it down here,
// before any member is destroyed, stops the stream while the model it reports to is still alive.
ChatScreenHost::~ChatScreenHost()
{
    if (m_events)
        m_events->shutdown();
}

bool ChatScreenHost::showWindow(QQmlApplicationEngine &engine)
{
    // The properties have to be set before the load, since they are applied as the root object is
    // created. Both objects stay owned by the host, so the host must outlive the window.
    engine.setInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(m_model.get())},
             {QStringLiteral("toast"), QVariant::fromValue<QObject *>(m_toast.get())}});
    engine.load(QUrl(QStringLiteral("qrc:/Vantor/App/samples/ChatScreenSampleWindow.qml")));
    // The load call returns no result, so an engine without root objects is the sign that the
    // window failed.
    if (engine.rootObjects().isEmpty())
        return false;
    // The stream is created once, and a second call loads a window without opening another. The
    // model subscribes before the client starts, so it cannot miss the first events.
    if (!m_events) {
        m_events = std::make_unique<EventStreamClient>(QStringLiteral("chat-screen-sample"));
        m_model->engineEvents()->subscribeToEngineEvents(m_events.get());
        m_events->start();
    }
    return true;
}

namespace {

// Builds a stored session with a single exchange. The agent is fixed to "main", the same one the
// scenarios select and name when they open a session.
QJsonObject storedSession(const QString &id, const QString &title, const QString &user,
                          const QString &reply)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("agent"), QStringLiteral("main")},
            {QStringLiteral("title"), title},
            {QStringLiteral("turns"),
             QJsonArray {QJsonObject {{QStringLiteral("user"), user},
                                      {QStringLiteral("reply"), reply}}}}};
}

// --sample-status-run: a run of another session fills its run-status line,
// the session is opened while the run goes on, and `queued` waits behind it.
QCoro::Task<> playStatusRun(QPointer<DaemonChatViewModel> model, int controlPort, QString queued)
{
    using namespace std::chrono_literals;
    // Selects the agent only, as the text is empty.
    QCoro::Task<> selecting = selectMainAgentAndSend(model, QString());
    co_await std::move(selecting);
    QNetworkAccessManager network;
    // Two sessions are stored: "launch" is the one on screen at first, and "pricing" is the one
    // that runs behind it.
    QCoro::Task<> first = postSampleControl(
            network, controlPort, QStringLiteral("/control/sessions"),
            storedSession(QStringLiteral("launch"), QStringLiteral("Launch notes"),
                          QStringLiteral("Collect the launch notes"),
                          QStringLiteral("Here are the notes.")));
    co_await std::move(first);
    QCoro::Task<> second = postSampleControl(
            network, controlPort, QStringLiteral("/control/sessions"),
            storedSession(QStringLiteral("pricing"), QStringLiteral("Pricing comparison"),
                          QStringLiteral("Compare the pricing pages of the three vendors"),
                          QStringLiteral("I'll read each pricing page and compare the plans.")));
    co_await std::move(second);
    if (!model)
        co_return;
    // Another session has to be open when the run starts, otherwise the run would belong to the
    // conversation on screen.
    QCoro::Task<> opening = model->sessionWindows()->resumeSessionForAgent(QStringLiteral("launch"),
                                                                           QStringLiteral("main"));
    co_await std::move(opening);
    // With "finish" false the run is left going, so it is still active when its session is opened
    // below.
    QCoro::Task<> run =
            postSampleControl(network, controlPort, QStringLiteral("/control/runs/status"),
                              {{QStringLiteral("session_id"), QStringLiteral("pricing")},
                               {QStringLiteral("agent"), QStringLiteral("main")},
                               {QStringLiteral("step_ms"), 150},
                               {QStringLiteral("finish"), false}});
    co_await std::move(run);
    // Time for eight steps of 150 ms, so the run is well under way before the switch.
    co_await QCoro::sleepFor(1200ms);
    if (!model)
        co_return;
    QCoro::Task<> reopening = model->sessionWindows()->resumeSessionForAgent(
            QStringLiteral("pricing"), QStringLiteral("main"));
    co_await std::move(reopening);
    co_await QCoro::sleepFor(1500ms);
    // Without a text to queue the scenario ends here, with the running session on screen.
    if (!model || queued.isEmpty())
        co_return;
    // Straight into the queue: the composer queues only behind a turn of
    // its own, which would end the run's line, and the model sends a draft
    // queued with no turn running at once.
    const std::optional<QString> key = model->currentSessionScopeKey();
    const auto draft = DaemonChatViewModel::QueuedDraftMessage::create(
            queued, {}, std::nullopt, QDateTime::currentDateTimeUtc());
    // The list for this session is read, extended and written back, so drafts already queued stay
    // ahead of the new one.
    model->updateQueuedDraftMessageStore([&](DaemonChatViewModel::QueuedDraftStore &store) {
        QList<DaemonChatViewModel::QueuedDraftMessage> items = store.items(key);
        items.append(draft);
        store.setItems(items, key);
    });
}

// --sample-skill-recommendation: a stored session is opened and the engine
// recommends two skills for it (one official); with --sample-skill-failed
// the continue is refused, so the card shows its failed phase.
QCoro::Task<> playSkillRecommendation(QPointer<DaemonChatViewModel> model, int controlPort,
                                      bool refuseContinue)
{
    using namespace std::chrono_literals;
    QCoro::Task<> selecting = selectMainAgentAndSend(model, QString());
    co_await std::move(selecting);
    QNetworkAccessManager network;
    // The stored session, the one opened and the one the recommendation is made for must be the
    // same, so all three use this id.
    const QString session = QStringLiteral("quarterly");
    QCoro::Task<> storing = postSampleControl(
            network, controlPort, QStringLiteral("/control/sessions"),
            storedSession(session, QStringLiteral("Quarterly sales review"),
                          QStringLiteral("Review the quarterly sales sheets and draft slides"),
                          QStringLiteral("I'll read the sheets first.")));
    co_await std::move(storing);
    if (!model)
        co_return;
    QCoro::Task<> opening =
            model->sessionWindows()->resumeSessionForAgent(session, QStringLiteral("main"));
    co_await std::move(opening);
    // The refusal is in place before the recommendation is offered, so it is ready when the
    // continue request goes out. Its path names "rec-1" while the offer below passes no id, so it
    // takes effect only if the engine gives the recommendation that id.
    if (refuseContinue) {
        QCoro::Task<> refusing = postSampleControl(
                network, controlPort, QStringLiteral("/control/fail"),
                {{QStringLiteral("method"), QStringLiteral("POST")},
                 {QStringLiteral("path"), QStringLiteral("/skill-recommendations/rec-1/continue")},
                 {QStringLiteral("status"), 500},
                 {QStringLiteral("body"), QStringLiteral("{\"error\":\"install failed\"}")}});
        co_await std::move(refusing);
    }
    // One skill is marked official and the other community, so the card shows both kinds of
    // source.
    const QJsonArray items {
            QJsonObject {{QStringLiteral("catalog_id"), QStringLiteral("cat-sheets")},
                         {QStringLiteral("slug"), QStringLiteral("spreadsheet-reader")},
                         {QStringLiteral("source"), QStringLiteral("official")},
                         {QStringLiteral("display_name"), QStringLiteral("Spreadsheet reader")},
                         {QStringLiteral("capability_summary"),
                          QStringLiteral("Reads and summarizes spreadsheets")}},
            QJsonObject {{QStringLiteral("catalog_id"), QStringLiteral("cat-slides")},
                         {QStringLiteral("slug"), QStringLiteral("slide-builder")},
                         {QStringLiteral("source"), QStringLiteral("community")},
                         {QStringLiteral("display_name"), QStringLiteral("Slide builder")},
                         {QStringLiteral("capability_summary"),
                          QStringLiteral("Turns an outline into a slide deck")}}};
    QCoro::Task<> offering = postSampleControl(
            network, controlPort, QStringLiteral("/control/events/skill-recommendation"),
            {{QStringLiteral("session_id"), session}, {QStringLiteral("items"), items}});
    co_await std::move(offering);
    // Without a refusal to show, the card is left open with its offer.
    if (!refuseContinue)
        co_return;
    // The recommendation reaches the model as an engine event, apart from the answer to the post,
    // so it is given time to arrive.
    co_await QCoro::sleepFor(1500ms);
    if (!model)
        co_return;
    // If no recommendation has arrived by now, the scenario ends without continuing anything.
    if (const std::optional<SkillRecommendation> shown =
                model->skillRecommendations()->currentSkillRecommendation()) {
        QCoro::Task<> continuing =
                model->skillRecommendations()->continueSkillRecommendation(*shown);
        co_await std::move(continuing);
    }
}

} // namespace

// The text is taken by value because it is used only after several suspensions, when a caller's
// string could be gone.
QCoro::Task<> selectMainAgentAndSend(QPointer<DaemonChatViewModel> model, QString text)
{
    QCoro::Task<> load = model->chatAgents()->loadAgents();
    co_await std::move(load);
    if (!model)
        co_return;
    // A local copy of the list keeps the loop's reference valid while selecting the agent suspends
    // the coroutine, even if the model's own list changes meanwhile.
    const QList<DaemonChatViewModel::AgentItem> agents = model->agents();
    for (const DaemonChatViewModel::AgentItem &agent : agents) {
        // If no agent has this name, nothing is selected and the text is still sent with the
        // model's current choice.
        if (agent.name == u"main") {
            QCoro::Task<> select = model->selectAgent(agent);
            co_await std::move(select);
            break;
        }
    }
    // The model is checked again because it may have been destroyed while the agent was being
    // selected.
    if (!model || text.isEmpty())
        co_return;
    auto send = model->turnRunner()->sendMessage(text);
    co_await std::move(send);
}

// Returns 1 when the engine or the window fails to start, before any event loop runs. Otherwise
// the result is the exit code of the loop.
int runChatScreenSample(QQmlApplicationEngine &engine, const QStringList &arguments)
{
    design::Theme::shared().setAppearanceOverride(
            arguments.contains(QStringLiteral("--sample-dark")) ? 1 : 0);
    // Declared before the host, so it is destroyed after it and the engine outlives the screen
    // that talks to it.
    SampleStandIn standIn;
    const QString engineHome = standIn.path(QStringLiteral("engine"));
    // Set before the start, because a child process inherits the environment as it is at that
    // moment.
    qputenv("ORLO_STUB_ENGINE_HOME", engineHome.toUtf8());
    if (!standIn.start())
        return 1;
    const SampleStandInPorts &ports = standIn.ports();
    const int port = ports.engine;
    // The port is known only once the engine has started, and the host's model finds the engine
    // through this variable, so the line has to stay between the two.
    qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));

    // Lives in this function until the event loop ends. The scenarios hold guarded pointers to its
    // model, which turn null once the host is gone.
    ChatScreenHost host(engineHome);
    if (!host.showWindow(engine))
        return 1;
    // The text is the argument after the switch. If the switch is absent or comes last, the text
    // is empty and the agent is only selected. It is used only when no scenario switch is given.
    const qsizetype sendAt = arguments.indexOf(QStringLiteral("--sample-send"));
    const QString text =
            sendAt >= 0 && sendAt + 1 < arguments.size() ? arguments.at(sendAt + 1) : QString();
    const qsizetype queueAt = arguments.indexOf(QStringLiteral("--sample-queue"));
    // The first matching switch wins and the others are ignored: with both --sample-side-chat and
    // --sample-work-plan, only the side chat is played.
    if (arguments.contains(QStringLiteral("--sample-side-chat"))) {
        // Runs on its own; the window shows what the screen does.
        playSideChatSample(&host.model(), ports.control,
                           engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().first(),
                           arguments.contains(QStringLiteral("--sample-side-chat-allow")));
    } else if (const qsizetype inspectorAt =
                       arguments.indexOf(QStringLiteral("--sample-inspector"));
               inspectorAt >= 0) {
        // A following argument that starts with a dash is taken as the next switch. So
        // "--sample-inspector image" opens the image, while "--sample-inspector --sample-dark"
        // falls back to the overview.
        const QString open = inspectorAt + 1 < arguments.size()
                        && !arguments.at(inspectorAt + 1).startsWith(u'-')
                ? arguments.at(inspectorAt + 1)
                : QStringLiteral("overview");
        // Runs on its own; the window shows what the inspector does.
        playInspectorSample(&host.model(), ports.control,
                            engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().first(),
                            open);
    } else if (arguments.contains(QStringLiteral("--sample-work-plan"))) {
        // Runs on its own; the window shows what the model does.
        playWorkPlanSample(&host.model(), ports.control,
                           arguments.contains(QStringLiteral("--sample-quota")));
    } else if (arguments.contains(QStringLiteral("--sample-status-run"))) {
        // Without a text the result is empty, and the scenario then queues nothing.
        const QString queued = queueAt >= 0 && queueAt + 1 < arguments.size()
                ? arguments.at(queueAt + 1)
                : QString();
        // Runs on its own; the window shows what the model does.
        playStatusRun(&host.model(), ports.control, queued);
    } else if (arguments.contains(QStringLiteral("--sample-skill-recommendation"))) {
        // Runs on its own; the window shows what the model does.
        playSkillRecommendation(&host.model(), ports.control,
                                arguments.contains(QStringLiteral("--sample-skill-failed")));
    } else {
        selectMainAgentAndSend(&host.model(), text);
    }
    // The scenario started above has run only as far as its first wait, and this loop carries it
    // on.
    return QCoreApplication::exec();
}

} // namespace vantor::app

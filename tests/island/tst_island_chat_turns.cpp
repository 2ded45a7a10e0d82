// The island over the app's task surface against the stand-in engine, on a
// desktop with a window manager and real input (xdotool): the chat model
// sends real turns and feeds the island's store, the engine's event stream
// settles what the island answered. An approval turn opens the panel in
// focus mode with the approval card; Allow Once answered 500 shows the red
// line, a second click posts again and the turn goes on to done. A question
// turn shows the focused layout; its option posts the answer, and a failed
// answer can be sent again; Skip declines. A turn with a suggested next
// prompt leaves its capsule on the finished row, and the capsule resumes the
// session and sends the prompt. With the engine's voice mode as the voice
// process, the island's start-call button starts a call, and the live row's
// microphone switch and hang-up reach the voice process.

#include "app/TaskSurfaceFixture.h"
#include "app/root/IslandBridges.h"
#include "chat/ChatModelFixture.h"
#include "island/panel/IslandController.h"
#include "island/panel/IslandPanelWindow.h"
#include "island/store/IslandStateStore.h"
#include "platform/GlobalShortcuts.h"
#include "platform/MicrophoneAccess.h"
#include "platform/NotificationRequest.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using namespace vantor::island;
using Sprite = IslandSpriteState;

namespace {

void runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(u"xdotool"_qs, arguments);
    process.waitForFinished(5000);
}

void movePointer(QPoint point)
{
    runTool({u"mousemove"_qs, QString::number(point.x()), QString::number(point.y())});
}

void clickOn(QPoint point)
{
    runTool({u"mousemove"_qs, QString::number(point.x()), QString::number(point.y()), u"click"_qs,
             u"1"_qs});
}

// The centre of a visible item on the screen, or a null point.
QPoint screenCentre(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = test::visibleItem(window, name);
    if (!item)
        return {};
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QJsonObject postedBody(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value(u"body"_qs).toString().toUtf8()).object();
}

// The island opens sessions the way the application does: a resume request
// with the text to send, carried out by the task surface.
class SurfaceNavigation final : public IslandNavigation
{
public:
    explicit SurfaceNavigation(app::TaskSurfaceStore &store)
        : m_store(store)
    {
    }
    void openSession(const QString &sessionID, const SessionScope &scope,
                     const std::optional<QString> &autoSendText) override
    {
        app::TaskWindowRequest request = app::TaskWindowRequest::resumeSession(sessionID, scope);
        request.autoSendText = autoSendText;
        m_store.handle(request);
    }
    void openHome() override { }
    void startNewTask() override { }
    void showMainWindowThen(std::function<void()> step) override { step(); }

private:
    app::TaskSurfaceStore &m_store;
};

class QuietHud final : public voice::ZopVoiceHud
{
public:
    void show(voice::ZopVoiceState, bool, bool, double) override { }
    void hide() override { }
    bool isShown() const override { return false; }
};

// The voice process the voice controller launched (the stand-in's voice
// mode), reached through the line it printed to the voice log.
class VoiceProcess : public test::StubProcess
{
public:
    bool find(int port)
    {
        QFile file(voice::ZopProcessManager::logFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        static const QRegularExpression line(
                QStringLiteral("zop listening port=(\\d+) control_port=(\\d+)"));
        auto matches = line.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const auto match = matches.next();
            if (match.captured(1).toInt() == port) {
                attach(port, match.captured(2).toInt());
                return true;
            }
        }
        return false;
    }
    QJsonObject state()
    {
        return QJsonDocument::fromJson(controlCall("GET", QStringLiteral("/control/zop/state")))
                .object();
    }
    void emitEvent(const QJsonObject &event)
    {
        controlCall("POST", QStringLiteral("/control/zop/emit"),
                    QJsonDocument(QJsonObject {{u"events"_qs, QJsonArray {event}}})
                            .toJson(QJsonDocument::Compact));
    }
    QStringList routes()
    {
        QStringList out;
        for (const QJsonValue &command : state().value(u"commands"_qs).toArray())
            out.append(command.toObject().value(u"route"_qs).toString());
        return out;
    }
};

// The task surface bound to the engine's events, the island's store fed by
// its chat model, and the island's panel on the screen.
struct Desk
{
    apptest::StoreFixture surface;
    std::unique_ptr<EventStreamClient> events;
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(u"island.ini"_qs)};
    IslandStateStore store;
    QQmlEngine engine;
    SurfaceNavigation navigation {surface.store};
    std::unique_ptr<IslandController> controller;
    IslandPanelWindow *panel = nullptr;

    Desk(test::StubEngineProcess &stub, const QString &engineHome, IslandVoiceCall *voice = nullptr)
        : surface(stub.port(), engineHome)
        , events(apptest::connectedClient(stub))
        , store(defaults, platform::Clock::system(), nullptr, stub.port())
    {
        surface.store.bind(*events);
        DaemonChatViewModel &chat = surface.model();
        chat.setIslandAgentSink(&store);
        chat.setIsMessagesViewVisible(true);
        chat.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs));

        engine.addImportPath(u"qrc:/"_qs);
        IslandController::Environment environment;
        environment.monitorPointer = true;
        environment.navigation = &navigation;
        environment.voice = voice;
        environment.makePanel = [this](IslandController &owner) {
            std::unique_ptr<IslandPanelWindow> made = IslandPanelWindow::create(engine, owner);
            panel = made.get();
            return std::unique_ptr<IslandPanelSurface>(std::move(made));
        };
        // Away from the pill, so only a request opens the panel.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        movePointer(QPoint(screen.width() / 2, 600));
        controller = std::make_unique<IslandController>(store, environment);
        controller->startObserving();
        controller->refresh();
    }
    ~Desk()
    {
        controller.reset();
        surface.model().setIslandAgentSink(nullptr);
        events->shutdown();
    }

    DaemonChatViewModel &chat() { return surface.model(); }
    QQuickWindow *window() const { return panel ? panel->window() : nullptr; }

    // Clicks the item once it shows, past the guard against clicks aimed at
    // what the panel showed before the request arrived.
    bool click(const QString &name)
    {
        if (!QTest::qWaitFor([&] { return !screenCentre(window(), name).isNull(); }, 10000))
            return false;
        QTest::qWait(IslandController::clickAwayGuardMs + 100);
        // The panel grows to what it shows: the place is read once it has
        // stopped moving.
        QPoint at = screenCentre(window(), name);
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(150);
            const QPoint now = screenCentre(window(), name);
            if (now == at)
                break;
            at = now;
        }
        if (at.isNull())
            return false;
        clickOn(at);
        return true;
    }
};

} // namespace

class TestIslandChatTurns : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    void approvalTurn()
    {
        Desk desk(*m_stub, m_engineHome.path());
        desk.chat().setCurrentSessionID(u"tidy"_qs);
        m_stub->failNext(u"POST"_qs, u"/approval"_qs, 500, R"({"error":"boom"})");
        auto turn = desk.chat().turnRunner()->sendMessage(u"[approval] List the folder"_qs);

        // Focus mode with the approval card, the panel opened without the
        // pointer.
        QTRY_VERIFY_WITH_TIMEOUT(desk.store.focusedRequestID(), 10000);
        const QString requestID = *desk.store.focusedRequestID();
        QVERIFY(requestID.startsWith(u"ap-"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(desk.controller->panelVisible(), 20000);
        QCOMPARE(desk.store.state().session(u"tidy"_qs)->spriteState, Sprite::waiting);
        QVERIFY(test::visibleItem(desk.window(), u"approvalTitle"_qs));

        // Allow Once answered 500: the red line, the turn still waits.
        QVERIFY(desk.click(u"allowButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(desk.window(), u"approvalError"_qs), 20000);
        QCOMPARE(m_stub->requests(u"/approval"_qs).size(), 1);
        QCOMPARE(desk.store.state().session(u"tidy"_qs)->spriteState, Sprite::waiting);

        // Again: the decision reaches the engine and the turn goes on. The
        // states are recorded as they come: on a loaded machine the turn may
        // have ended by the time the test looks.
        QList<Sprite> seen;
        const QMetaObject::Connection recorder =
                connect(&desk.store, &IslandStateStore::stateChanged, this, [&] {
                    if (const auto session = desk.store.state().session(u"tidy"_qs);
                        session && (seen.isEmpty() || seen.last() != session->spriteState))
                        seen.append(session->spriteState);
                });
        const auto stopRecording = qScopeGuard([recorder] { QObject::disconnect(recorder); });
        QVERIFY(desk.click(u"allowButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/approval"_qs).size(), 2, 20000);
        const QJsonObject body = postedBody(m_stub->lastRequest(u"/approval"_qs));
        QCOMPARE(body,
                 (QJsonObject {{u"request_id"_qs, requestID}, {u"decision"_qs, u"allow"_qs}}));
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains(Sprite::working), 20000);
        QCOMPARE(desk.store.focusedRequestID(), std::nullopt);
        QVERIFY(test::wait(std::move(turn)).succeeded());
        QTRY_COMPARE_WITH_TIMEOUT(desk.store.state().session(u"tidy"_qs)->spriteState, Sprite::done,
                                  20000);
        QVERIFY(seen.indexOf(Sprite::working) < seen.lastIndexOf(Sprite::done));
        QCOMPARE(desk.store.state().session(u"tidy"_qs)->interaction, std::nullopt);
        // The chat's own card went with the engine's settled event.
        QTRY_VERIFY_WITH_TIMEOUT(!desk.chat().engineEvents()->awaitingApprovalRowIDs().contains(u"tidy"_qs), 20000);
    }

    void questionTurns()
    {
        Desk desk(*m_stub, m_engineHome.path());
        desk.chat().setCurrentSessionID(u"paint"_qs);
        m_stub->failNext(u"POST"_qs, u"/question"_qs, 500, R"({"error":"boom"})");
        auto turn = desk.chat().turnRunner()->sendMessage(u"[question] Paint the chart"_qs);

        // The focused layout: the header as kicker, the two options.
        QQuickItem *kicker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((kicker = test::visibleItem(desk.window(), u"questionKicker"_qs)),
                                 10000);
        QCOMPARE(kicker->property("text").toString(), u"Colour"_qs);
        QCOMPARE(
                test::visibleItem(desk.window(), u"questionPrompt"_qs)->property("text").toString(),
                u"Which colour should the chart use?"_qs);
        QVERIFY(test::visibleItem(desk.window(), u"questionOption_0"_qs));
        QVERIFY(test::visibleItem(desk.window(), u"questionOption_1"_qs));
        QVERIFY(!test::visibleItem(desk.window(), u"questionOption_2"_qs));
        const QString requestID = *desk.store.focusedRequestID();

        // Blue answered 500: the red line; again, and the answer is posted.
        QVERIFY(desk.click(u"questionOption_1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(desk.window(), u"focusedQuestionError"_qs),
                                 20000);
        QCOMPARE(m_stub->requests(u"/question"_qs).size(), 1);
        QVERIFY(desk.click(u"questionOption_1"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/question"_qs).size(), 2, 20000);
        const QJsonObject answer = postedBody(m_stub->lastRequest(u"/question"_qs));
        QCOMPARE(answer[u"request_id"_qs].toString(), requestID);
        QCOMPARE(answer[u"answers"_qs].toArray(),
                 (QJsonArray {QJsonObject {{u"id"_qs, u"q1"_qs},
                                           {u"values"_qs, QJsonArray {u"Blue"_qs}}}}));
        QVERIFY(test::wait(std::move(turn)).succeeded());
        QTRY_COMPARE_WITH_TIMEOUT(desk.store.state().session(u"paint"_qs)->spriteState,
                                  Sprite::done, 20000);

        // Another question, skipped: declined, and that turn ends too.
        desk.chat().setCurrentSessionID(u"paint-again"_qs);
        auto skipped = desk.chat().turnRunner()->sendMessage(u"[question] Paint it again"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(desk.store.focusedRequestID(), 10000);
        const QString second = *desk.store.focusedRequestID();
        QVERIFY(second != requestID);
        QVERIFY(desk.click(u"skipButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/question"_qs).size(), 3, 20000);
        const QJsonObject declined = postedBody(m_stub->lastRequest(u"/question"_qs));
        QCOMPARE(declined[u"request_id"_qs].toString(), second);
        QCOMPARE(declined[u"action"_qs].toString(), u"decline"_qs);
        QVERIFY(declined[u"answers"_qs].toArray().isEmpty());
        QVERIFY(test::wait(std::move(skipped)).succeeded());
        QTRY_COMPARE_WITH_TIMEOUT(desk.store.state().session(u"paint-again"_qs)->interaction,
                                  std::nullopt, 20000);
    }

    void suggestedPromptTurn()
    {
        Desk desk(*m_stub, m_engineHome.path());
        desk.chat().setCurrentSessionID(u"notes"_qs);
        QVERIFY(test::wait(desk.chat().turnRunner()->sendMessage(u"[suggest] Sort my notes"_qs))
                        .succeeded());
        const QString suggested = u"Turn these notes into a checklist"_qs;
        QTRY_COMPARE_WITH_TIMEOUT(desk.store.state().session(u"notes"_qs)->spriteState,
                                  Sprite::done, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(desk.store.state().session(u"notes"_qs)->suggestedReply,
                                  std::optional<QString>(suggested), 20000);

        // The capsule on the finished row, in the list the pointer opened on
        // the pill, pinned with its pin.
        movePointer(QPoint(QGuiApplication::primaryScreen()->geometry().width() / 2, 15));
        QTRY_VERIFY_WITH_TIMEOUT(desk.controller->panelVisible(), 20000);
        QVERIFY(desk.click(u"pinButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(desk.controller->presence().pinned, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(desk.window(), u"suggestionButton"_qs), 20000);
        m_stub->clearRequests();
        bool rowWent = false;
        QObject::connect(&desk.store, &IslandStateStore::stateChanged, &desk.store,
                         [&] { rowWent = rowWent || !desk.store.state().session(u"notes"_qs); });
        QVERIFY(desk.click(u"suggestionButton"_qs));

        // The finished row goes; the session resumes and the prompt goes to
        // it as the next turn.
        QTRY_VERIFY_WITH_TIMEOUT(rowWent, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_stub->requests(u"/message"_qs).isEmpty(), 10000);
        const QJsonObject sent = postedBody(m_stub->lastRequest(u"/message"_qs));
        QCOMPARE(sent[u"session_id"_qs].toString(), u"notes"_qs);
        QCOMPARE(sent[u"text"_qs].toString(), suggested);
        const QJsonArray all = m_stub->requests();
        QVERIFY(std::any_of(all.begin(), all.end(), [](const QJsonValue &request) {
            return request.toObject().value(u"path").toString().endsWith(
                    u"/sessions/notes/suggestion/accept"_qs);
        }));
        QCOMPARE(desk.chat().currentSessionID(), std::optional<QString>(u"notes"_qs));
        // The new turn's row carries no old suggestion.
        QTRY_VERIFY_WITH_TIMEOUT(desk.store.state().session(u"notes"_qs), 20000);
        QCOMPARE(desk.store.state().session(u"notes"_qs)->suggestedReply, std::nullopt);
    }

    void voiceCall()
    {
        QTemporaryDir dir;
        qunsetenv("ZOP_AEC");
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        voice::ZopUIState ui;
        platform::Defaults defaults(dir.filePath(u"voice.ini"_qs));
        platform::MicrophoneAccess microphone(
                defaults,
                {[] { return std::optional(true); },
                 [](const QString &, const QStringList &) { return true; },
                 [](const QString &) { return QString(); }});
        microphone.setConsent(true);
        QuietHud hud;
        voice::ZopProcessManager manager;
        voice::ZopController::Options options;
        options.clock = &clock;
        options.lockPath = dir.filePath(u"lock/zop-owner.lock"_qs);
        options.shortcuts = &shortcuts;
        options.processManager = &manager;
        options.hud = &hud;
        options.microphone = &microphone;
        options.postNotice = [](const platform::NotificationRequest &) {};
        options.withdrawNotice = [](const QString &) {};
        voice::ZopController calls(ui, options);
        app::AppIslandVoiceCall voice(ui, calls);
        Desk desk(*m_stub, m_engineHome.path(), &voice);
        calls.setIslandStore(&desk.store);
        calls.start();
        QTRY_VERIFY_WITH_TIMEOUT(calls.enabled() && calls.hasEventLoop(), 10000);
        VoiceProcess zop;
        QTRY_VERIFY_WITH_TIMEOUT(zop.find(calls.controlPort()), 20000);
        // The first connection may come before the process listens: the loop
        // reconnects a second later.
        QTRY_COMPARE_WITH_TIMEOUT(
                [&] {
                    if (clock.pendingCalls() > 0)
                        clock.advance(1000);
                    return zop.state().value(u"streams"_qs).toInt();
                }(),
                1, 10000);

        // The list the pointer opened offers the call; its button starts it.
        movePointer(QPoint(QGuiApplication::primaryScreen()->geometry().width() / 2, 15));
        QTRY_VERIFY_WITH_TIMEOUT(desk.controller->panelVisible(), 20000);
        QVERIFY(desk.click(u"startCallButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(calls.callState(), voice::ZopController::CallToggleState::onCall,
                                  10000);
        QCOMPARE(zop.routes().value(0), u"/call/start"_qs);

        // The live row; while a task runs its microphone switch shows and
        // turns the microphone off.
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(desk.window(), u"liveCallRow"_qs), 20000);
        QVERIFY(test::visibleItem(desk.window(), u"callStatus"_qs));
        zop.emitEvent({{u"type"_qs, u"voice_state"_qs},
                       {u"state"_qs, u"listening"_qs},
                       {u"level"_qs, 0.3},
                       {u"task_pending"_qs, true}});
        QTRY_VERIFY_WITH_TIMEOUT(desk.store.zopTaskPendingSince(), 20000);
        QVERIFY(desk.click(u"micButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(zop.routes().contains(u"/call/mic"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(desk.store.zopMicOff(), 20000);

        // Hang-up ends the call.
        QVERIFY(desk.click(u"hangUpButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(zop.routes().contains(u"/call/end"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(calls.callState(), voice::ZopController::CallToggleState::idle,
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(!desk.store.zopVoice(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(desk.window(), u"liveCallRow"_qs), 20000);
        manager.stopBlocking();
    }
};

QTEST_MAIN(TestIslandChatTurns)
#include "tst_island_chat_turns.moc"

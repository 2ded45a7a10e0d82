// The main window's root view: what fills the window, the health banner and
// its toast suppression, the sheet chain, the start-up, engine-state,
// sign-in and sign-out flows with their sign-in generation, the cloud
// client's endpoint rule, the setup check and the onboarding gate.
#include "FakeCloudCredentials.h"
#include "app/root/RootView.h"
#include "app/shell/AppSetup.h"
#include "app/updates/WhatsNewController.h"
#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ErrorPresenter.h"
#include "design/feedback/ToastManager.h"
#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"
#include "platform/Defaults.h"
#include "platform/NetworkMonitor.h"
#include "support/WaitTask.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using State = DaemonManager::State;
using EndpointHealth = DaemonManager::LocalEndpointHealth;
using Health = design::SystemHealthState;
using Content = RootView::Content;
using Screen = RootView::EngineScreen;

// OnboardingLanguage travels as a column of the firstPromptLanguage table, and QTest keeps table
// cells by meta type, so the type is declared to the meta-type system. The macro has to stand at
// global scope with the qualified name, hence its place ahead of the anonymous namespace.
Q_DECLARE_METATYPE(vantor::app::OnboardingLanguage)

namespace {

// A scripted engine. The getters hand out the public fields, so a test decides what the view
// reads, and the calls that would act on a process only leave a line in `calls`. start() does not
// move the state: after appear() the engine is still `unknown` until the test calls set().
class FakeEngine : public RootEngine
{
public:
    State m_state = State::unknown();
    EndpointHealth m_endpoint = EndpointHealth::unknown;
    // Calls in the order they came, so a test can check sequences such as "stop" then "start" as
    // well as counts.
    QStringList calls;
    bool restartSucceeds = true;

    // These three have no setter that signals. After writing them a test either calls set() or
    // emits startProgressChanged itself, otherwise the view is not told of the change.
    EngineStartFailure m_failure;
    int m_restarts = 0;
    bool m_launching = false;

    DaemonManager::State state() const override { return m_state; }
    EndpointHealth localEndpoint() const override { return m_endpoint; }
    EngineStartFailure startFailure() const override { return m_failure; }
    int restartCount() const override { return m_restarts; }
    bool isLaunching() const override { return m_launching; }
    int port() const override { return 7533; }
    // With no event stream, nothing arrives by itself during a test: the sign-in state comes from
    // the session's state reader or from a direct apply().
    EventStreamClient *eventStream() const override { return nullptr; }
    // A QCoro task runs as soon as it is called, up to its first suspension. There is none here,
    // so "start" is in the log before the caller gets the task back, and tests can look for it
    // straight after appear() or retryStart().
    QCoro::Task<> start() override
    {
        calls.append(QStringLiteral("start"));
        co_return;
    }
    void stop() override { calls.append(QStringLiteral("stop")); }
    // Writes both arguments into the log entry, so stop = 2 and ready = 10 become "restart:2:10",
    // the string sheetChain looks for.
    QCoro::Task<bool> restartAfterConfigChange(int stop, int ready) override
    {
        calls.append(QStringLiteral("restart:%1:%2").arg(stop).arg(ready));
        co_return restartSucceeds;
    }
    // The field is written before the signal goes out, because directly connected slots run inside
    // the emit and read state() there. The other way round they would act on the old state.
    void set(State state)
    {
        m_state = std::move(state);
        Q_EMIT stateChanged();
    }
    // Same order as set(): store first, then signal. Only localEndpointChanged is emitted, which
    // lets a test change the endpoint's health while the engine state stays put.
    void setEndpoint(EndpointHealth endpoint)
    {
        m_endpoint = endpoint;
        Q_EMIT localEndpointChanged();
    }
};

// Logs which surface calls the view makes and in what order. The stream pointer is ignored, so
// "bind" says that a binding was asked for, not to which stream.
class FakeSurface : public RootTaskSurface
{
public:
    QStringList calls;
    void bindEventStream(EventStreamClient *) override { calls.append(QStringLiteral("bind")); }
    void unbindEventStream() override { calls.append(QStringLiteral("unbind")); }
    void tearDownTranscript() override { calls.append(QStringLiteral("tearDownTranscript")); }
};

AuthSnapshot snapshot(AuthState state, std::optional<AuthUser> user = std::nullopt)
{
    AuthSnapshot result;
    result.state = state;
    result.user = std::move(user);
    return result;
}

// Gives DaemonAuthSessionAnswer its default. That struct has a member called `snapshot`, which
// hides the function of the same name inside the struct, so the initializer needs a function with
// another name.
AuthSnapshot signedInSnapshot()
{
    return snapshot(AuthState::SignedIn);
}

// What the session's state read finds: a snapshot, or the engine's 503
// "platform_unsupported" (legacy mode).
struct DaemonAuthSessionAnswer
{
    // An empty optional makes the state reader throw a network error, unless `legacyMode` is set,
    // which is looked at first.
    std::optional<AuthSnapshot> snapshot = signedInSnapshot();
    bool legacyMode = false;
};

// One root view over recording stand-ins. The credential check answers
// `hasCredentials` after `credentialDelayMs` of the manual clock, the
// engine's sign-in state `answer` after `stateDelayMs`.
struct Fixture
{
    // Member order matters. The folder has to exist before `defaults` takes a path inside it,
    // `toasts` is built on `clock`, and `view`, declared last, is destroyed first, while the
    // objects its environment points to are still alive. Each fixture has its own folder, so
    // settings written in one test or data row do not reach the next.
    QTemporaryDir folder;
    platform::Defaults defaults {folder.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    platform::NetworkMonitor network;
    // A reference to the process-wide object, not a copy per fixture. A signal emitted here
    // reaches whatever is connected at that moment; views of earlier tests are gone by then, since
    // each fixture is a local of its test function.
    platform::AppNotifications &notifications = platform::AppNotifications::shared();
    WhatsNewController whatsNew;
    design::ToastManager toasts {clock};
    test::FakeCloudCredentials credentials;
    FakeEngine engine;
    FakeSurface surface;
    bool hasCredentials = true;
    qint64 credentialDelayMs = 0;
    qint64 stateDelayMs = 0;
    DaemonAuthSessionAnswer answer;
    QStringList calls;
    // Optional script for the configuration read. Left empty, the read yields a default
    // GlobalConfig; set, it may return a chosen configuration or throw.
    std::function<QCoro::Task<GlobalConfig>()> readConfig;
    // What the cloud says about onboarding: true for finished, false for not finished, and no
    // value when it gives no answer. `onboardingFails` is tested first and throws instead.
    std::optional<bool> onboarding;
    bool onboardingFails = false;
    bool signOutFails = false;
    // Above zero, this holds the sign-out in flight until the manual clock moves, which is how
    // sessionExpiry sees isSigningOut() and lets further signals arrive in the middle.
    qint64 signOutDelayMs = 0;
    QList<TaskWindowRequest> opened;
    QStringList languages {QStringLiteral("en-US")};
    std::unique_ptr<RootView> view;

    // An https endpoint and an unmasked key are enough for a cloud client, so a test has one by
    // default and resets a credential when it wants none.
    Fixture()
    {
        credentials.endpoint = QStringLiteral("https://cloud.example");
        credentials.apiKey = QStringLiteral("key-1");
    }

    RootView &make()
    {
        RootView::Environment env;
        env.engine = &engine;
        env.taskSurface = &surface;
        env.credentials = &credentials;
        env.defaults = &defaults;
        env.clock = &clock;
        env.networkMonitor = &network;
        env.notifications = &notifications;
        env.whatsNew = &whatsNew;
        env.toastManager = &toasts;
        // Reads stay on the test's own thread. Together with zero delays this lets whole flows
        // finish inside the call or signal that set them off, so most tests compare right away
        // without spinning the event loop.
        env.readOffThread = false;
        // The delay is taken at the call, the answer after the pause, so a test may change
        // `hasCredentials` while the check waits. With a delay of 0 the coroutine does not suspend
        // at all.
        env.checkCredentials = [this]() -> QCoro::Task<bool> {
            const qint64 delay = credentialDelayMs;
            if (delay > 0)
                co_await platform::ClockSleep(clock, delay);
            co_return hasCredentials;
        };
        env.makeAuthSession = [this](EventStreamClient *events) {
            calls.append(QStringLiteral("makeAuthSession"));
            auto session = std::make_unique<DaemonAuthSession>(nullptr, events);
            // Runs when the session reads its state, not when the session is made. The answer is
            // looked at after the pause, and legacy mode comes before a missing snapshot, so the
            // two kinds of error cannot be confused when both are set.
            session->setStateReader([this]() -> QCoro::Task<AuthSnapshot> {
                if (const qint64 delay = stateDelayMs; delay > 0)
                    co_await platform::ClockSleep(clock, delay);
                if (answer.legacyMode)
                    throw DaemonAuthError::platformUnsupported();
                if (!answer.snapshot)
                    throw DaemonAuthError::network(QStringLiteral("engine not reachable"));
                co_return *answer.snapshot;
            });
            return session;
        };
        // The read is logged before the scripted one runs, so reads that throw are counted too;
        // the test of the five attempts relies on that. An exception from the scripted task comes
        // out at the co_await and passes on to the view.
        env.readConfig = [this]() -> QCoro::Task<GlobalConfig> {
            calls.append(QStringLiteral("readConfig"));
            if (readConfig) {
                QCoro::Task<GlobalConfig> read = readConfig();
                co_return co_await std::move(read);
            }
            co_return GlobalConfig();
        };
        // Logged first, then delayed, then either failed or answered. A failing sign-out is
        // therefore still counted, and `signOutDelayMs` holds back the failure just as it does the
        // answer.
        env.signOutFull = [this](std::shared_ptr<DaemonClient>) -> QCoro::Task<AuthSnapshot> {
            calls.append(QStringLiteral("signOutFull"));
            if (const qint64 delay = signOutDelayMs; delay > 0)
                co_await platform::ClockSleep(clock, delay);
            if (signOutFails)
                throw std::runtime_error("engine gone");
            AuthSnapshot out = snapshot(AuthState::SignedOut);
            // A recognisable stamp. signOut() expects lastSeenUpdatedAt() to be empty at the end,
            // which only tells something if the engine's answer carried a stamp that could have
            // stayed behind.
            out.updatedAt = QStringLiteral("signed-out-stamp");
            co_return out;
        };
        env.fetchOnboarding =
                [this](std::shared_ptr<MorvaneClient>) -> QCoro::Task<std::optional<bool>> {
            calls.append(QStringLiteral("fetchOnboarding"));
            if (onboardingFails)
                throw std::runtime_error("cloud gone");
            co_return onboarding;
        };
        // The request is only recorded; no window opens. Tests read the first prompt and the
        // number of windows asked for from `opened`.
        env.openTaskWindow = [this](const TaskWindowRequest &request) { opened.append(request); };
        env.preferredLanguages = [this] { return languages; };
        view = std::make_unique<RootView>(std::move(env));
        return *view;
    }

    // Lets every pending pause of `ms` or less run.
    void advance(qint64 ms) { clock.advance(ms); }
};

} // namespace

// Each `_data` slot feeds the test of the same name, which runs once per row with a new Fixture. A
// test usually sets the fixture's fields, calls make(), drives the view by an engine signal, a
// notification or a direct call, and compares at once. Work that waits on the manual clock goes on
// only when the test advances it.
class TestRootView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix an order of precedence: being offline beats everything, then the engine state,
    // then the endpoint. The endpoint counts only while the engine runs: `down` gives
    // engineUnavailable under running(true) but ok under starting(), where an endpoint that does
    // not answer yet is expected.
    void systemHealthAndToastSuppression_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<State>("state");
        QTest::addColumn<EndpointHealth>("endpoint");
        QTest::addColumn<Health>("health");
        QTest::newRow("offline wins over failed") << false << State::failed(QStringLiteral("x"))
                                                  << EndpointHealth::down << Health::networkOffline;
        QTest::newRow("offline wins over ok")
                << false << State::running(true) << EndpointHealth::ready << Health::networkOffline;
        QTest::newRow("failed") << true << State::failed(QStringLiteral("x"))
                                << EndpointHealth::ready << Health::engineUnavailable;
        QTest::newRow("not installed") << true << State::notInstalled() << EndpointHealth::unknown
                                       << Health::engineUnavailable;
        QTest::newRow("starting") << true << State::starting() << EndpointHealth::down
                                  << Health::ok;
        QTest::newRow("running reconnecting")
                << true << State::running(false) << EndpointHealth::reconnecting
                << Health::engineReconnecting;
        QTest::newRow("running down") << true << State::running(true) << EndpointHealth::down
                                      << Health::engineUnavailable;
        QTest::newRow("running ready")
                << true << State::running(true) << EndpointHealth::ready << Health::ok;
    }
    void systemHealthAndToastSuppression()
    {
        QFETCH(bool, online);
        QFETCH(State, state);
        QFETCH(EndpointHealth, endpoint);
        QFETCH(Health, health);
        Fixture f;
        RootView &view = f.make();
        // Written without its own signal; the set() on the next line is what makes the view look,
        // and by then both values are in place.
        f.engine.m_endpoint = endpoint;
        f.engine.set(state);
        // Feeds the reachability straight into the monitor, so the result does not depend on the
        // network of the machine running the test.
        f.network.apply(online ? QNetworkInformation::Reachability::Online
                               : QNetworkInformation::Reachability::Disconnected);
        QCOMPARE(view.systemHealth(), health);
        QCOMPARE(f.toasts.suppressedClassKeyPrefixes(), design::suppressedClassKeyPrefixes(health));
    }

    // Spells out the prefixes, where the table test above compares with what
    // design::suppressedClassKeyPrefixes() returns and so would not notice a changed list. The
    // endpoint is set while the state is still unknown, and the later running(true) has to pick it
    // up.
    void reconnectingSuppressesExactlyTheConnectionClasses()
    {
        Fixture f;
        f.make();
        f.engine.setEndpoint(EndpointHealth::reconnecting);
        f.engine.set(State::running(true));
        const QSet<QString> expected {QStringLiteral("network.cannot-connect"),
                                      QStringLiteral("network.connection-lost"),
                                      QStringLiteral("network.timeout"), QStringLiteral("daemon."),
                                      QStringLiteral("http.daemon.")};
        QCOMPARE(f.toasts.suppressedClassKeyPrefixes(), expected);
        // Back to ok: nothing is held back.
        f.engine.setEndpoint(EndpointHealth::ready);
        // Only localEndpointChanged was sent for the recovery; the state stayed running(true). The
        // view therefore has to follow that signal on its own account, or toasts would stay held
        // back after the engine returned.
        QVERIFY(f.toasts.suppressedClassKeyPrefixes().isEmpty());
    }

    // running() carries whether the engine is connected: true gives Connected, false gives
    // Connecting. An unknown state shares the Starting screen, so the window has something to show
    // before the first report.
    void engineScreens_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<Screen>("screen");
        QTest::newRow("unknown") << State::unknown() << Screen::Starting;
        QTest::newRow("starting") << State::starting() << Screen::Starting;
        QTest::newRow("not installed") << State::notInstalled() << Screen::NotInstalled;
        QTest::newRow("failed") << State::failed(QStringLiteral("Port taken")) << Screen::Failed;
        QTest::newRow("connected") << State::running(true) << Screen::Connected;
        QTest::newRow("not connected") << State::running(false) << Screen::Connecting;
    }
    void engineScreens()
    {
        QFETCH(State, state);
        QFETCH(Screen, screen);
        Fixture f;
        RootView &view = f.make();
        // Set without the signal on purpose: engineScreen() and failureMessage() have to read the
        // engine when they are asked, not return something kept since the last stateChanged.
        f.engine.m_state = state;
        QCOMPARE(view.engineScreen(), screen);
        // Only a failed state has a message to show, "Port taken" in that row; in the other rows
        // the result is an empty string.
        QCOMPARE(view.failureMessage(),
                 state.kind == DaemonManager::StateKind::failed ? state.message : QString());
    }

    // The failed and not-found screens say why, what the engine wrote, where
    // it was looked for and what the restart policy does, and follow it.
    void statusScreensSayWhy()
    {
        // The comparisons below use English wording, so the English tables are installed first and
        // the machine's own locale has no say.
        app::installTranslations(*QCoreApplication::instance(), {QStringLiteral("en")});
        Fixture f;
        RootView &view = f.make();
        QSignalSpy changes(&view, &RootView::changed);
        EngineStartFailure exited;
        exited.kind = EngineStartFailure::Kind::exitedAtStart;
        exited.exited = true;
        exited.exitStatus = 1;
        exited.errorLines = {QStringLiteral("orlo: no config")};
        f.engine.m_failure = exited;
        f.engine.m_restarts = 1;
        f.engine.set(State::failed(QStringLiteral("Engine not responding")));
        QCOMPARE(view.engineScreen(), Screen::Failed);
        QCOMPARE(view.failureMessage(), QStringLiteral("Engine not responding"));
        QCOMPARE(view.statusTitle(), QStringLiteral("The engine stopped right after it started"));
        QCOMPARE(view.statusDetail(), QStringLiteral("It exited with status 1."));
        QCOMPARE(view.statusDetails(), QStringList {QStringLiteral("orlo: no config")});
        // The 1 is the engine's restartCount(). The limit of 5 comes from the view's side, since
        // the fake engine has no such value.
        QCOMPARE(view.statusProgress(),
                 QStringLiteral("Trying again shortly (1 of 5 tries made)."));
        QVERIFY(!view.statusRetrying());

        // A restart runs: the screen says so without leaving the failure.
        const qsizetype before = changes.count();
        // Only the progress fields move; the state stays failed. The signal sent by hand below is
        // then the one thing that can make the view emit changed().
        f.engine.m_launching = true;
        f.engine.m_restarts = 2;
        Q_EMIT f.engine.startProgressChanged();
        // More than before, not exactly one more: the view is free to emit changed() several times
        // for one engine signal.
        QVERIFY(changes.count() > before);
        QCOMPARE(view.engineScreen(), Screen::Failed);
        QVERIFY(view.statusRetrying());
        QCOMPARE(view.statusProgress(), QStringLiteral("Trying again (2 of 5)…"));
        QCOMPARE(view.statusTitle(), QStringLiteral("The engine stopped right after it started"));

        // Not found: where it looked.
        EngineStartFailure missing;
        missing.kind = EngineStartFailure::Kind::notFound;
        missing.searched = {QStringLiteral("/usr/local/bin/orlo")};
        f.engine.m_failure = missing;
        f.engine.m_launching = false;
        f.engine.set(State::notInstalled());
        QCOMPARE(view.engineScreen(), Screen::NotInstalled);
        QCOMPARE(view.statusTitle(), QStringLiteral("Engine not found"));
        QCOMPARE(view.statusNotesTitle(), QStringLiteral("Looked for the engine in:"));
        QCOMPARE(view.statusNotes(), missing.searched);
        // restartCount() is still 2 here, yet the not-found screen has no progress line: the text
        // depends on the kind of trouble and not on the count alone.
        QVERIFY(view.statusProgress().isEmpty());
        view.retryStart();
        // appear() was not called in this test, so the single start is the one from retryStart().
        QCOMPARE(f.engine.calls.count(QStringLiteral("start")), 1);
    }

    // Until it is known whether the user must sign in, the starting screen
    // stays: while the engine's sign-in state is read (for a user the engine
    // has signed in, the sign-in screens would only flash by before the
    // shell), and while the start-up's credential read runs. The engine's
    // launch does not wait for that read, and an engine that signed the
    // user in meanwhile keeps the gate open when the read finds nothing.
    void startingScreenStaysUntilSignInIsKnown_data()
    {
        // In each row one delay is above zero and the other is 0, so the row shows which of the
        // two reads holds the starting screen back. Each wait is tried with both sign-in states.
        QTest::addColumn<qint64>("credentialDelayMs");
        QTest::addColumn<qint64>("stateDelayMs");
        QTest::addColumn<AuthState>("state");
        QTest::addColumn<Content>("content");
        QTest::newRow("engine's answer slow, signed in")
                << qint64(0) << qint64(200) << AuthState::SignedIn << Content::Shell;
        QTest::newRow("engine's answer slow, signed out")
                << qint64(0) << qint64(200) << AuthState::SignedOut << Content::SignInGate;
        QTest::newRow("credential read slow, signed in")
                << qint64(500) << qint64(0) << AuthState::SignedIn << Content::Shell;
        QTest::newRow("credential read slow, signed out")
                << qint64(500) << qint64(0) << AuthState::SignedOut << Content::SignInGate;
    }
    void startingScreenStaysUntilSignInIsKnown()
    {
        QFETCH(qint64, credentialDelayMs);
        QFETCH(qint64, stateDelayMs);
        QFETCH(AuthState, state);
        QFETCH(Content, content);
        Fixture f;
        // The credential check will find nothing, so only the engine's signed-in answer can open
        // the gate. Onboarding counts as finished, which lets an open gate lead to the shell and
        // not to the questionnaire.
        f.hasCredentials = false;
        f.onboarding = true;
        f.credentialDelayMs = credentialDelayMs;
        f.stateDelayMs = stateDelayMs;
        f.answer.snapshot = snapshot(state);
        RootView &view = f.make();
        view.appear();
        // Checked before the clock has moved: in the rows with a 500 ms credential read the engine
        // has already been started, so the launch did not wait for it.
        QCOMPARE(f.engine.calls, QStringList {QStringLiteral("start")});
        QCOMPARE(view.content(), Content::EngineStatus);
        f.engine.set(State::running(true));
        QVERIFY(view.authSession());
        // Two ways of not knowing yet. With a slow credential read the session has its answer, but
        // running(true) must still show as Starting, although engineScreens() maps it to
        // Connected. With a slow engine answer needsLogin() is already true, yet the content below
        // has to stay on the status screen.
        if (credentialDelayMs > 0) {
            QTRY_VERIFY_WITH_TIMEOUT(view.authSession()->isBootstrapped(), 20000);
            // The engine runs, but the screen still says it is starting.
            QCOMPARE(view.engineScreen(), Screen::Starting);
        } else {
            QVERIFY(view.needsLogin());
        }
        QCOMPARE(view.content(), Content::EngineStatus);
        // One of the delays is 0, so the maximum is the one being waited for: 500 for a slow
        // credential read, 200 for a slow engine answer.
        f.clock.advance(std::max(credentialDelayMs, stateDelayMs));
        // The QTRY macros spin the event loop until the condition holds, for continuations that do
        // not finish inside the clock's advance. The 20 seconds are an upper bound, not a wait.
        QTRY_VERIFY_WITH_TIMEOUT(view.authSession()->isBootstrapped(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(view.content(), content, 20000);
        QCOMPARE(view.needsLogin(), content == Content::SignInGate);
    }

    // The start-up, the engine running, sign-in, onboarding and the chat.
    void contentFollowsTheFlows()
    {
        Fixture f;
        f.hasCredentials = false;
        f.answer.snapshot = snapshot(AuthState::SignedOut);
        RootView &view = f.make();
        view.appear();
        QCOMPARE(f.engine.calls, QStringList {QStringLiteral("start")});
        QCOMPARE(f.surface.calls, QStringList {QStringLiteral("bind")});
        QVERIFY(view.needsLogin());
        // No sign-in session before the engine runs: the status screen.
        QCOMPARE(view.content(), Content::EngineStatus);
        QCOMPARE(view.engineScreen(), Screen::Starting);
        QVERIFY(!view.menuBarActive());

        // The signal makes the view create the sign-in session, and the session reads its state at
        // once. That is why the very next lines can already find the sign-in gate.
        f.engine.set(State::running(true));
        QVERIFY(view.menuBarActive());
        QCOMPARE(f.calls.count(QStringLiteral("makeAuthSession")), 1);
        QCOMPARE(view.content(), Content::SignInGate);

        // Signing in through the engine opens the gate; the account has not
        // been onboarded.
        f.hasCredentials = true;
        // Has to be set before the apply() below: opening the gate runs the onboarding check
        // within that call, and by then the cloud's answer must be in place.
        f.onboarding = false;
        view.authSession()->apply(snapshot(AuthState::SignedIn));
        QVERIFY(!view.needsLogin());
        QCOMPARE(view.content(), Content::Onboarding);
        QVERIFY(view.onboardingGateChecked());
        QVERIFY(view.morvaneClient());
        // The screen's hand-over holds the same client.
        MorvaneClientHandle *handle = view.cloudClientHandle();
        QVERIFY(handle);
        // The handle and the view must give out the same client; otherwise the onboarding screen
        // would go on talking through one the view had replaced.
        QCOMPARE(handle->client(), view.morvaneClient());

        const OnboardingSetupProfile profile {
                QStringLiteral("designer"), {}, {QStringLiteral("research")}, {}};
        view.completeOnboarding(profile);
        QCOMPARE(view.content(), Content::Shell);
        QVERIFY(f.defaults.boolValue(QStringLiteral("onboardingCompleted")));
        // The first task opens after one turn, once.
        QVERIFY(f.opened.isEmpty());
        // Opening the window sits behind a pause of zero length, so it happens when the clock is
        // next advanced and not inside completeOnboarding(). Advancing by 0 is enough to let it
        // run.
        f.advance(0);
        QCOMPARE(f.opened.size(), 1);
        const TaskWindowRequest &request = f.opened.constFirst();
        QCOMPARE(request.intent, TaskWindowRequest::Intent::newSession);
        QVERIFY(request.newSessionInput);
        QVERIFY(request.newSessionInput->payload.autoSend);
        QCOMPARE(request.newSessionInput->payload.agentName, QString());
        // The whole first prompt, in the language the tables resolved to.
        QCOMPARE(request.newSessionInput->payload.prompt,
                 std::optional(profile.firstPrompt(OnboardingLanguage::english)));
        // A piece of the English wording itself. The comparison above uses firstPrompt() on both
        // sides and would also pass if that function returned a wrong text.
        QVERIFY(request.newSessionInput->payload.prompt->contains(u"Design / Creative"));

        // The engine leaves: the status screen with its message; Retry
        // starts it again; the tray flag follows.
        f.engine.set(State::failed(QStringLiteral("It crashed")));
        QCOMPARE(view.content(), Content::EngineStatus);
        QCOMPARE(view.failureMessage(), QStringLiteral("It crashed"));
        QVERIFY(!view.menuBarActive());
        view.retryStart();
        // One start from appear() and one from retryStart(). The failure by itself did not make
        // the view start the engine.
        QCOMPARE(f.engine.calls.count(QStringLiteral("start")), 2);
    }

    void legacyEngineShowsTheBrowserSignIn()
    {
        Fixture f;
        f.hasCredentials = false;
        f.answer.legacyMode = true;
        f.answer.snapshot.reset();
        RootView &view = f.make();
        view.appear();
        f.engine.set(State::running(true));
        QVERIFY(view.needsLogin());
        QCOMPARE(view.content(), Content::BrowserLogin);
        // The browser flow ends and credentials are there: the gate opens.
        f.hasCredentials = true;
        // Credentials are already there, but the gate stays up while the browser flow is loading.
        // It is the change back to idle that makes the view check them and open the gate.
        view.authVM().setState(AuthViewModel::State::loading);
        QVERIFY(view.needsLogin());
        view.authVM().setState(AuthViewModel::State::idle);
        QVERIFY(!view.needsLogin());
        // The surface is bound again as the flow moves on. appear() accounts for one of the three
        // bindings, as contentFollowsTheFlows() shows.
        QCOMPARE(f.surface.calls.count(QStringLiteral("bind")), 3);
    }

    void profileDefaults_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<std::optional<QString>>("tier");
        QTest::newRow("name") << std::optional<QString>(QStringLiteral("Ada"))
                              << std::optional<QString>() << QStringLiteral("Ada")
                              << std::optional<QString>(QStringLiteral("pro"));
        QTest::newRow("empty name, nothing stored")
                << std::optional<QString>(QString()) << std::optional<QString>()
                << QStringLiteral("ada.l") << std::optional<QString>();
        QTest::newRow("no name keeps a stored one")
                << std::optional<QString>() << std::optional<QString>(QStringLiteral("Lady A"))
                << QStringLiteral("Lady A") << std::optional<QString>(QString());
    }
    void profileDefaults()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, expectedName);
        QFETCH(std::optional<QString>, tier);
        Fixture f;
        // The engine first answers signed out, so the profile is stored by the apply() below,
        // which carries the user, and not by the session's first read.
        f.answer.snapshot = snapshot(AuthState::SignedOut);
        if (stored)
            f.defaults.setValue(QStringLiteral("userDisplayName"), *stored);
        f.defaults.setValue(QStringLiteral("userPlanTier"), QStringLiteral("free"));
        RootView &view = f.make();
        f.engine.set(State::running(true));
        AuthUser user;
        user.email = QStringLiteral("ada.l@example.com");
        user.name = name;
        user.tier = tier;
        view.authSession()->apply(snapshot(AuthState::SignedIn, user));
        QCOMPARE(f.defaults.string(QStringLiteral("userEmail")), user.email);
        QCOMPARE(f.defaults.string(QStringLiteral("userDisplayName")), expectedName);
        // Repeats the rule for the tier: "pro" replaces "free", while an absent or an empty tier
        // keeps it.
        QCOMPARE(f.defaults.string(QStringLiteral("userPlanTier")),
                 tier && !tier->isEmpty() ? *tier : QStringLiteral("free"));
    }

    void signInStatesRaiseTheGate()
    {
        Fixture f;
        RootView &view = f.make();
        f.engine.set(State::running(true));
        QVERIFY(!view.needsLogin());
        // Credentials are stored here, and the gate still goes up: an account waiting for
        // verification is not let in on the strength of a stored key.
        view.authSession()->apply(snapshot(AuthState::PendingVerification));
        QVERIFY(view.needsLogin());
        view.authSession()->apply(snapshot(AuthState::SignedIn));
        QVERIFY(!view.needsLogin());
        // Signed out while credentials are still stored: the gate stays open.
        view.authSession()->apply(snapshot(AuthState::SignedOut));
        QVERIFY(!view.needsLogin());
        // Now the stored credentials are gone as well. Going through SignedIn once more makes the
        // next SignedOut a real change, so this step differs from the one above only in the
        // missing credentials.
        f.hasCredentials = false;
        view.authSession()->apply(snapshot(AuthState::SignedIn));
        view.authSession()->apply(snapshot(AuthState::SignedOut));
        QVERIFY(view.needsLogin());
    }

    // Both rows share every expectation below. A sign-out has to complete on this side even if the
    // engine's call throws, or a dead engine would keep the person signed in.
    void signOut_data()
    {
        QTest::addColumn<bool>("engineFails");
        QTest::newRow("engine signs out") << false;
        QTest::newRow("engine call fails") << true;
    }
    void signOut()
    {
        QFETCH(bool, engineFails);
        Fixture f;
        f.signOutFails = engineFails;
        RootView &view = f.make();
        view.appear();
        f.engine.set(State::running(true));
        QVERIFY(view.didCheckSetup());
        QVERIFY(view.morvaneClient());
        // What was typed into the sign-in form before: the password and its
        // refusal go with the sign-out, the address stays for the next one.
        EmailAuthViewModel *form = view.emailAuthVM();
        QVERIFY(form);
        form->setSignInEmail(QStringLiteral("kept@example.com"));
        form->setSignInPassword(QStringLiteral("secret-1"));
        form->setSignInState(EmailAuthViewModel::FormState::error(
                QStringLiteral("invalid_credentials"), QStringLiteral("Wrong")));
        // Drops what start-up and the running engine logged, so the comparison below sees the
        // sign-out's calls alone.
        f.surface.calls.clear();
        // No sign-out delay is set, so the whole flow has run when the emit returns.
        Q_EMIT f.notifications.vdSignOut();
        QVERIFY(form->signInPassword().isEmpty());
        QCOMPARE(form->signInState(), EmailAuthViewModel::FormState::idle());
        QCOMPARE(form->signInEmail(), QStringLiteral("kept@example.com"));
        // The order is part of the check: the event stream is let go before the transcript is torn
        // down, so no event can arrive for a transcript that is gone.
        QCOMPARE(f.surface.calls,
                 (QStringList {QStringLiteral("unbind"), QStringLiteral("tearDownTranscript")}));
        QCOMPARE(f.calls.count(QStringLiteral("signOutFull")), 1);
        QCOMPARE(f.credentials.clears, 1);
        QVERIFY(!view.authSession()->snapshot());
        // Reset after the engine's answer was applied: its stamp is gone too.
        QVERIFY(view.authSession()->lastSeenUpdatedAt().isEmpty());
        QVERIFY(!view.morvaneClient());
        // The setup check counts as not done again, so it can run for whoever signs in next.
        QVERIFY(!view.didCheckSetup());
        QVERIFY(view.needsLogin());
        QCOMPARE(view.content(), Content::SignInGate);
    }

    // A credential the cloud refused ends the session once, however many
    // refusals arrive (the four lists of the connectors page at once), and
    // the sign-in screens say why until the person is back in. A refusal
    // that comes once signed out changes nothing; a sign-out of the
    // person's own says nothing.
    void sessionExpiry()
    {
        Fixture f;
        f.defaults.setValue(QStringLiteral("onboardingCompleted"), true);
        // Keeps the first sign-out waiting while the rest of the loop's signals arrive. Without
        // the delay each round would find the previous sign-out finished, and the overlap would go
        // untested.
        f.signOutDelayMs = 100;
        RootView &view = f.make();
        view.appear();
        f.engine.set(State::running(true));
        QVERIFY(view.morvaneClient());
        QSignalSpy signOuts(&f.notifications, &platform::AppNotifications::vdSignOut);
        // Eight signals, both kinds in turn, yet one engine call and one clearing of the
        // credentials: once a sign-out is in flight, further requests of either kind must not
        // start another.
        for (int i = 0; i < 4; ++i) {
            Q_EMIT f.notifications.vdSessionExpired();
            Q_EMIT f.notifications.vdSignOut();
        }
        QVERIFY(view.isSigningOut());
        f.advance(100);
        QVERIFY(!view.isSigningOut());
        QCOMPARE(f.calls.count(QStringLiteral("signOutFull")), 1);
        QCOMPARE(f.credentials.clears, 1);
        // Posted once by the root view itself, so that every part forgets
        // the account, and four times by the pages.
        QCOMPARE(signOuts.size(), 5);
        QVERIFY(view.needsLogin());
        QCOMPARE(view.content(), Content::SignInGate);
        QCOMPARE(view.signInNotice(),
                 design::ErrorPresenter::localized(QStringLiteral("Errors.Auth.TokenExpired")));
        // The line above proves which key is used; this one fixes the words the person reads.
        QCOMPARE(view.signInNotice(), u"Your session has expired — please sign in again"_qs);

        // The session has already ended, so a late refusal must not begin a second sign-out. The
        // count is still 1 after the clock moves.
        Q_EMIT f.notifications.vdSessionExpired();
        f.advance(100);
        QCOMPARE(f.calls.count(QStringLiteral("signOutFull")), 1);

        f.credentials.apiKey = QStringLiteral("key-2");
        f.credentials.signedIn = true;
        view.authSession()->apply(snapshot(AuthState::SignedIn));
        QVERIFY(!view.needsLogin());
        QCOMPARE(view.signInNotice(), QString());

        // This time no expiry came first, so the engine is called a second time but the notice
        // stays empty. A reason left over from the earlier expiry would show up here.
        Q_EMIT f.notifications.vdSignOut();
        f.advance(100);
        QCOMPARE(f.calls.count(QStringLiteral("signOutFull")), 2);
        QVERIFY(view.needsLogin());
        QCOMPARE(view.signInNotice(), QString());
    }

    // Signing in again through the engine, which keeps the new key, brings
    // the cloud back at once: plans, meetings and connectors need it, and
    // the engine keeps running, so no start of its builds it.
    void signingInAgainBringsTheCloudBack()
    {
        Fixture f;
        // Onboarding is marked as finished, so signing in again leads to the shell and not to the
        // questionnaire.
        f.defaults.setValue(QStringLiteral("onboardingCompleted"), true);
        RootView &view = f.make();
        view.appear();
        f.engine.set(State::running(true));
        QVERIFY(view.morvaneClient());
        Q_EMIT f.notifications.vdSignOut();
        QVERIFY(!view.morvaneClient());
        QVERIFY(view.needsLogin());
        // The new key has to be in place before apply(), because the view builds the cloud client
        // within that call; the check three lines further on does not wait for anything.
        f.credentials.apiKey = QStringLiteral("key-2");
        f.credentials.signedIn = true;
        view.authSession()->apply(snapshot(AuthState::SignedIn));
        QVERIFY(!view.needsLogin());
        QVERIFY(view.morvaneClient());
        QCOMPARE(view.content(), Content::Shell);
    }

    // A flow that was waiting when the user signed out must not open the
    // gate again afterwards, nor bring a cloud client back.
    void signOutSupersedesWaitingFlows_data()
    {
        QTest::addColumn<bool>("fromStartup");
        QTest::newRow("engine running") << false;
        QTest::newRow("start-up") << true;
    }
    void signOutSupersedesWaitingFlows()
    {
        QFETCH(bool, fromStartup);
        Fixture f;
        // Leaves the credential check pending, and `hasCredentials` stays true. When it resumes
        // after the sign-out it reports a user who is signed in, which is just the answer that
        // must no longer count.
        f.credentialDelayMs = 100;
        f.signOutFails = true;
        RootView &view = f.make();
        // Two separate flows wait on the credential check: the start-up begun by appear() and the
        // one begun by the engine running. Each must notice that a sign-out has overtaken it.
        if (fromStartup)
            view.appear();
        else
            f.engine.set(State::running(true));
        // The check is in flight; the user signs out meanwhile.
        Q_EMIT f.notifications.vdSignOut();
        QVERIFY(view.needsLogin());
        // The overtaken check now resumes. Had its answer been used, needsLogin() would turn
        // false.
        f.advance(100);
        QVERIFY(view.needsLogin());
        QVERIFY(!view.morvaneClient());
        QCOMPARE(f.credentials.clears, 1);
    }

    // https is accepted for any host here, plain http only for the machine itself, so a key is not
    // sent unencrypted over a network. Other schemes are refused, as is a missing endpoint. The
    // masked key "***" counts as no key.
    void cloudClientEndpoints_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("built");
        QTest::newRow("https") << QStringLiteral("https://cloud.example") << QStringLiteral("k")
                               << true;
        QTest::newRow("http loopback")
                << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("k") << true;
        QTest::newRow("http localhost")
                << QStringLiteral("http://localhost:8080") << QStringLiteral("k") << true;
        QTest::newRow("plain http elsewhere")
                << QStringLiteral("http://cloud.example") << QStringLiteral("k") << false;
        QTest::newRow("other scheme")
                << QStringLiteral("ftp://cloud.example") << QStringLiteral("k") << false;
        QTest::newRow("no endpoint") << QString() << QStringLiteral("k") << false;
        QTest::newRow("masked key")
                << QStringLiteral("https://cloud.example") << QStringLiteral("***") << false;
        QTest::newRow("no key") << QStringLiteral("https://cloud.example") << QString() << false;
    }
    void cloudClientEndpoints()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, key);
        QFETCH(bool, built);
        Fixture f;
        // With both stored credentials gone, the configuration passed in is the only source, so
        // each row tests its own endpoint and key.
        f.credentials.endpoint.reset();
        f.credentials.apiKey.reset();
        RootView &view = f.make();
        GlobalConfig config;
        config.endpoint = endpoint;
        config.apiKey = key;
        // The task's result and the presence of a client are both checked, because callers may
        // rely on either and the two have to agree.
        QCOMPARE(test::wait(view.configureCloudClient(config)), built);
        QCOMPARE(bool(view.morvaneClient()), built);
        if (built)
            QCOMPARE(view.morvaneClient()->baseURL(), QUrl(endpoint));
    }

    void cloudSettingsPrecedence()
    {
        Fixture f;
        f.credentials.endpoint = QStringLiteral("https://stored.example");
        f.credentials.apiKey.reset();
        f.credentials.configFileKey = QStringLiteral("***");
        RootView &view = f.make();
        GlobalConfig config;
        // The spaces and the line break around the address are deliberate: it has to come out
        // trimmed. A stored endpoint exists too, so the result also shows that the configured one
        // wins.
        config.endpoint = QStringLiteral("  https://config.example \n");
        config.apiKey = QStringLiteral("config-key");
        // The masked file key gives way to the configuration's key.
        RootView::CloudSettings settings = test::wait(view.resolveCloudSettings(config));
        QCOMPARE(settings.endpoint, QStringLiteral("https://config.example"));
        QCOMPARE(settings.apiKey, QStringLiteral("config-key"));
        // The stored key wins; without a configured endpoint the stored one.
        f.credentials.apiKey = QStringLiteral("stored-key");
        settings = test::wait(view.resolveCloudSettings(std::nullopt));
        QCOMPARE(settings.endpoint, QStringLiteral("https://stored.example"));
        QCOMPARE(settings.apiKey, QStringLiteral("stored-key"));
    }

    void legacySetupCheckGivesUpAfterFiveReads()
    {
        Fixture f;
        f.answer.legacyMode = true;
        f.readConfig = []() -> QCoro::Task<GlobalConfig> {
            throw std::runtime_error("not yet");
            // Not reached after the throw, but a co_return in the body makes this lambda a
            // coroutine. The exception is then kept in the task and comes out where it is awaited,
            // as with a real read that fails, and not at the call.
            co_return GlobalConfig();
        };
        RootView &view = f.make();
        f.engine.set(State::running(true));
        // The check is marked as done from its first attempt on, while the repeats are still
        // waiting.
        QVERIFY(view.didCheckSetup());
        QCOMPARE(f.calls.count(QStringLiteral("readConfig")), 1);
        // The first read runs at once and the others each follow a pause of one second: 1 + 4 = 5.
        for (int pause = 0; pause < 4; ++pause)
            f.advance(1000);
        QCOMPARE(f.calls.count(QStringLiteral("readConfig")), 5);
        // Giving up takes the mark back, so a later run may check again. The setup sheet stays
        // closed, because a configuration that could not be read does not prove that setup is
        // needed.
        QVERIFY(!view.didCheckSetup());
        QVERIFY(!view.showSetup());
        // No pause is left on the clock, so a sixth read cannot follow.
        QCOMPARE(f.clock.pendingCalls(), 0);
    }

    void legacySetupCheckOpensTheSheetWithoutAClient()
    {
        Fixture f;
        f.answer.legacyMode = true;
        // No stored key and only "***" in the configuration leave nothing to build a client from.
        // Unlike in the test above the configuration was read, so the check stays done and the
        // sheet opens.
        f.credentials.apiKey.reset();
        f.readConfig = []() -> QCoro::Task<GlobalConfig> {
            GlobalConfig config;
            config.endpoint = QStringLiteral("https://cloud.example");
            config.apiKey = QStringLiteral("***");
            co_return config;
        };
        RootView &view = f.make();
        f.engine.set(State::running(true));
        QVERIFY(view.didCheckSetup());
        QVERIFY(view.showSetup());
        QVERIFY(!view.morvaneClient());
    }

    void sheetChain_data()
    {
        QTest::addColumn<bool>("restarts");
        QTest::newRow("restart succeeds") << true;
        QTest::newRow("restart fails") << false;
    }
    void sheetChain()
    {
        QFETCH(bool, restarts);
        Fixture f;
        f.engine.restartSucceeds = restarts;
        f.defaults.setValue(QStringLiteral("onboardingCompleted"), true);
        RootView &view = f.make();
        f.engine.set(State::running(true));
        view.reconfigure();
        QVERIFY(view.showSetup());
        view.setupCompleted();
        QCOMPARE(f.engine.calls.last(), QStringLiteral("restart:2:10"));
        // The sheet closes only after a successful restart. If it fails, setup stays open, the
        // permissions sheet does not follow, and the setup check counts as not done.
        QCOMPARE(view.showSetup(), !restarts);
        QCOMPARE(view.showPermissions(), restarts);
        QCOMPARE(view.didCheckSetup(), restarts);
        if (!restarts)
            return;
        view.permissionsCompleted();
        QVERIFY(!view.showPermissions());
        QVERIFY(view.showBrowserSetup());
        QVERIFY(!view.isReadyForMainContent());
        // Release notes are looked at whenever the window becomes ready.
        const qsizetype evaluations = f.whatsNew.recordedCalls().size();
        view.browserSetupCompleted();
        QVERIFY(view.isSetupFlowIdle());
        QVERIFY(view.isReadyForMainContent());
        QCOMPARE(f.whatsNew.recordedCalls().size(), evaluations + 1);
        QCOMPARE(f.whatsNew.recordedCalls().last(), QStringLiteral("evaluate"));
    }

    void retryAfterCannotConnect()
    {
        Fixture f;
        RootView &view = f.make();
        // Running but not connected, the state that shows the Connecting screen.
        f.engine.set(State::running(false));
        view.retryConnection();
        QCOMPARE(f.engine.calls, QStringList {QStringLiteral("stop")});
        // Pins the pause between stop and start to 500 ms: nothing happens at 499, and one more
        // millisecond brings the start.
        f.advance(499);
        QCOMPARE(f.engine.calls.size(), 1);
        f.advance(1);
        QCOMPARE(f.engine.calls, (QStringList {QStringLiteral("stop"), QStringLiteral("start")}));
    }

    // The gate at a first start, and again once the questionnaire shows (a
    // session that expired on its Done, signed in again): a check that
    // cannot tell keeps the questionnaire shown, with its answers; only the
    // cloud saying that it was finished takes it away.
    void onboardingGate_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("hasClient");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<bool>("needsOnboarding");
        QTest::addColumn<bool>("storedDone");
        // The last two expectations follow from the answer. An error or no answer leaves the
        // questionnaire as it was, so `needsOnboarding` equals `shown`; true removes it and is
        // stored; false shows it and stores nothing. The row without a client exists only for the
        // first start, since the questionnaire is brought up by an answer from the cloud.
        for (const bool shown : {false, true}) {
            const char *when = shown ? "shown, " : "";
            if (!shown)
                QTest::addRow("no client")
                        << shown << false << false << std::optional<bool>() << false << false;
            QTest::addRow("%serror", when)
                    << shown << true << true << std::optional<bool>() << shown << false;
            QTest::addRow("%sunknown", when)
                    << shown << true << false << std::optional<bool>() << shown << false;
            QTest::addRow("%sdone", when)
                    << shown << true << false << std::optional<bool>(true) << false << true;
            QTest::addRow("%snot done", when)
                    << shown << true << false << std::optional<bool>(false) << true << false;
        }
    }
    void onboardingGate()
    {
        QFETCH(bool, shownBefore);
        QFETCH(bool, hasClient);
        QFETCH(bool, fails);
        QFETCH(std::optional<bool>, answer);
        QFETCH(bool, needsOnboarding);
        QFETCH(bool, storedDone);
        Fixture f;
        // Without an endpoint no client can be built, so the gate has nobody to ask:
        // fetchOnboarding is not called, and the person is let through.
        if (!hasClient)
            f.credentials.endpoint.reset();
        RootView &view = f.make();
        // Brings the questionnaire up the real way, by a check answered with false. The row's own
        // answer and failure are set only afterwards, or this first check would already use them.
        if (shownBefore) {
            f.onboarding = false;
            test::wait(view.checkOnboardingGate());
            QVERIFY(view.needsOnboarding());
        }
        f.onboardingFails = fails;
        f.onboarding = answer;
        test::wait(view.checkOnboardingGate());
        QCOMPARE(view.needsOnboarding(), needsOnboarding);
        // The check counts as done even when it failed or had no client, so the window does not
        // wait for an answer that may not come.
        QVERIFY(view.onboardingGateChecked());
        QCOMPARE(f.defaults.boolValue(QStringLiteral("onboardingCompleted")), storedDone);
        QCOMPARE(f.calls.count(QStringLiteral("fetchOnboarding")),
                 hasClient ? (shownBefore ? 2 : 1) : 0);
    }

    // The first prompt's language is the one the string tables resolve the
    // preferred languages to, read when the questionnaire completes.
    void firstPromptLanguage_data()
    {
        // The first preferred language that has a table decides: French has none here, so fr-FR
        // followed by zh-Hant-TW gives Chinese, and French alone falls back to English.
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<OnboardingLanguage>("language");
        QTest::newRow("ja-JP") << QStringList {QStringLiteral("ja-JP")}
                               << OnboardingLanguage::japanese;
        QTest::newRow("first with a table")
                << QStringList {QStringLiteral("fr-FR"), QStringLiteral("zh-Hant-TW")}
                << OnboardingLanguage::chinese;
        QTest::newRow("no table") << QStringList {QStringLiteral("fr")}
                                  << OnboardingLanguage::english;
    }
    void firstPromptLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(OnboardingLanguage, language);
        Fixture f;
        // The view is built with English and the list is changed afterwards, so a language
        // remembered from construction would give the wrong prompt in the Japanese and Chinese
        // rows.
        f.languages = {QStringLiteral("en")};
        RootView &view = f.make();
        f.languages = languages;
        const OnboardingSetupProfile profile {
                QStringLiteral("engineer"), {}, {QStringLiteral("coding")}, {}};
        view.completeOnboarding(profile);
        f.advance(0);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened.constFirst().newSessionInput->payload.prompt,
                 std::optional(profile.firstPrompt(language)));
    }

    // A toast needs a message that is text and not empty. The severity matters only if it is the
    // text "error"; a severity of another type, such as 3, neither blocks the toast nor turns it
    // into an error.
    void approvalNotices_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<int>("toasts");
        QTest::addColumn<bool>("isError");
        QTest::newRow("no message")
                << QVariantMap {{QStringLiteral("severity"), QStringLiteral("error")}} << 0
                << false;
        QTest::newRow("empty message")
                << QVariantMap {{QStringLiteral("message"), QString()}} << 0 << false;
        QTest::newRow("message not text")
                << QVariantMap {{QStringLiteral("message"), 42}} << 0 << false;
        QTest::newRow("info") << QVariantMap {{QStringLiteral("message"),
                                               QStringLiteral("Approved")}}
                              << 1 << false;
        QTest::newRow("severity not text")
                << QVariantMap {{QStringLiteral("message"), QStringLiteral("Approved")},
                                {QStringLiteral("severity"), 3}}
                << 1 << false;
        QTest::newRow("error")
                << QVariantMap {{QStringLiteral("message"), QStringLiteral("Denied")},
                                {QStringLiteral("severity"), QStringLiteral("error")}}
                << 1 << true;
    }
    void approvalNotices()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(int, toasts);
        QFETCH(bool, isError);
        Fixture f;
        f.make();
        Q_EMIT f.notifications.vdApprovalNotice(userInfo);
        QCOMPARE(f.toasts.rowCount(), toasts);
        // The role is read only if a toast was added, since without one there is no row for
        // index(0) to refer to.
        if (toasts)
            QCOMPARE(f.toasts.data(f.toasts.index(0), design::ToastManager::IsErrorRole).toBool(),
                     isError);
    }
};

// Creates a QCoreApplication without a window system, which these tests can do with because the
// view is driven through its methods and signals. The application object is also what the
// translations are installed on and whose event loop the QTRY macros spin.
QTEST_GUILESS_MAIN(TestRootView)
#include "tst_root_view.moc"

/*
 * Works out which screen fills the main window, how healthy the system is and whether the main
 * content is ready, from the engine, the network, the sign-in and onboarding flags and the setup
 * sheets. The screens are computed on every read; only the last health and readiness are stored,
 * so that a change can be told from a repeat. Engine and network signals, and flags set through
 * assign() or setNeedsLogin(), all end in evaluateDerivedChanges(), which updates toasts, release
 * notes and the connect wait before it emits changed(). appear() starts the engine flow and binds
 * the event stream once; status screen actions start coroutines that run on after the call
 * returns.
 */
#include "app/root/RootView.h"

#include "app/settings/SettingsSaveNotice.h"
#include "app/shell/AppSetup.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/updates/WhatsNewController.h"
#include "cloud/client/MorvaneClient.h"
#include "cloud/credentials/CloudCredentials.h"
#include "core/WindowProbe.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/NetworkMonitor.h"

#include <QCoreApplication>

VANTOR_DEFINE_LOG(lcRootView, "root-view")

namespace vantor::app {

using StateKind = DaemonManager::StateKind;
using Health = design::SystemHealthState;

namespace {

// Fills the empty members with the application's own objects. The engine gets no fallback and the
// constructor uses it at once, so the caller must pass one. A missing toast manager or network
// monitor is left to the constructor, because the view then owns the one it makes.
RootView::Environment completed(RootView::Environment env)
{
    if (!env.credentials)
        env.credentials = &StoredCloudCredentials::shared();
    if (!env.defaults)
        env.defaults = &platform::Defaults::standard();
    if (!env.clock)
        env.clock = &platform::Clock::system();
    if (!env.notifications)
        env.notifications = &platform::AppNotifications::shared();
    if (!env.whatsNew)
        env.whatsNew = &WhatsNewController::shared();
    if (!env.makeAuthSession) {
        env.makeAuthSession = [](EventStreamClient *events) {
            return std::make_unique<DaemonAuthSession>(std::make_shared<DaemonClient>(), events);
        };
    }
    if (!env.readConfig) {
        // The client is a local of the coroutine, so it lives until the read has answered.
        env.readConfig = []() -> QCoro::Task<GlobalConfig> {
            auto client = std::make_shared<DaemonClient>();
            QCoro::Task<GlobalConfig> read = client->getConfig();
            co_return co_await std::move(read);
        };
    }
    if (!env.signOutFull) {
        // The client is taken by value: the coroutine's own copy keeps it alive while the call is
        // under way.
        env.signOutFull = [](std::shared_ptr<DaemonClient> client) -> QCoro::Task<AuthSnapshot> {
            QCoro::Task<AuthSnapshot> call = client->signOutFull();
            co_return co_await std::move(call);
        };
    }
    if (!env.fetchOnboarding) {
        env.fetchOnboarding =
                [](std::shared_ptr<MorvaneClient> client) -> QCoro::Task<std::optional<bool>> {
            QCoro::Task<std::optional<bool>> call = client->fetchOnboarding();
            co_return co_await std::move(call);
        };
    }
    if (!env.openTaskWindow) {
        env.openTaskWindow = [](const TaskWindowRequest &request) {
            TaskWindowCoordinator::shared().open(request);
        };
    }
    if (!env.preferredLanguages) {
        // Has to follow the fallback for defaults above, since the pointer is captured here and
        // not looked up again.
        platform::Defaults *defaults = env.defaults;
        env.preferredLanguages = [defaults] { return preferredLanguages(*defaults); };
    }
    return env;
}

} // namespace

RootView::RootView(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(completed(std::move(environment)))
{
    // Created in the view's order: the sign-in model above, then the toast
    // manager and the network monitor.
    if (m_env.toastManager) {
        m_toasts = m_env.toastManager;
    } else {
        m_ownedToasts = std::make_unique<design::ToastManager>();
        m_toasts = m_ownedToasts.get();
    }
    // Settings that cannot be written are told in the window's notices.
    new SettingsSaveNotice(*m_env.defaults, *m_toasts, this);
    if (!m_env.networkMonitor) {
        m_ownedNetwork = std::make_unique<platform::NetworkMonitor>();
        m_env.networkMonitor = m_ownedNetwork.get();
    }
    // Both derivations read the engine and the network monitor, so they run only after the monitor
    // is in place. Seeding them before the observers connect means the first signal reports a real
    // change and not the initial state.
    m_lastHealth = systemHealth();
    m_lastReady = isReadyForMainContent();

    // The observers, in order. Health and readiness are looked at after
    // every change of anything they read (1, 2).
    RootEngine *engine = m_env.engine;
    // Qt calls slots in the order they were connected. For stateChanged this one therefore runs
    // before handleEngineStateChange, connected last, and that flow finds health, readiness and
    // the connect wait already up to date.
    connect(engine, &RootEngine::stateChanged, this, &RootView::evaluateDerivedChanges);
    connect(engine, &RootEngine::localEndpointChanged, this, &RootView::evaluateDerivedChanges);
    connect(engine, &RootEngine::startProgressChanged, this, &RootView::evaluateDerivedChanges);
    connect(m_env.networkMonitor, &platform::NetworkMonitor::isConnectedChanged, this,
            &RootView::evaluateDerivedChanges);
    // The release notes feed neither health nor readiness nor the content, so announcing the
    // change is enough.
    connect(m_env.whatsNew, &WhatsNewController::isPresentedChanged, this, &RootView::changed);
    // 5: the onboarding gate trigger.
    connect(this, &RootView::needsLoginChanged, this, [this] {
        // Runs only when the sign-in need has just ended. A stored completion spares the question
        // to the cloud.
        if (!m_needsLogin && !onboardingCompletedDefault())
            checkOnboardingGate();
    });
    // 6: the credential re-check after a browser sign-in.
    connect(&m_authVM, &AuthViewModel::stateChanged, this, [this] {
        // The last state starts as idle, so a signal that merely repeats idle starts no re-check;
        // only a return to idle from another state does.
        const AuthViewModel::State state = m_authVM.state();
        if (state == m_lastAuthVMState)
            return;
        m_lastAuthVMState = state;
        if (state == AuthViewModel::State::idle)
            recheckCredentialsAfterSignIn();
    });
    // 7 follows the session once it exists (ensureAuthSession).
    // 8, 9: sign-out and approval notices.
    connect(m_env.notifications, &platform::AppNotifications::vdSignOut, this,
            [this] { handleSignOut(); });
    connect(m_env.notifications, &platform::AppNotifications::vdSessionExpired, this,
            &RootView::handleSessionExpired);
    connect(m_env.notifications, &platform::AppNotifications::vdApprovalNotice, this,
            &RootView::handleApprovalNotice);
    // 14: the supervisor's state.
    connect(engine, &RootEngine::stateChanged, this, &RootView::handleEngineStateChange);
}

// Defined here because the header only forward-declares the toast manager and network monitor, and
// their unique_ptr members need the complete types to destroy them.
RootView::~RootView() = default;

bool RootView::onboardingCompletedDefault() const
{
    // Read anew each time, so a completion just written counts at the next derivation. Writing it
    // triggers no evaluation by itself.
    return m_env.defaults->boolValue(QStringLiteral("onboardingCompleted"), false);
}

// ---- Derivations.

Health RootView::systemHealth() const
{
    // The network comes first and hides whatever the engine reports: offline with a failed engine
    // gives networkOffline, not engineUnavailable.
    if (!m_env.networkMonitor->isConnected())
        return Health::networkOffline;
    const DaemonManager::State state = m_env.engine->state();
    switch (state.kind) {
    case StateKind::failed:
    case StateKind::notInstalled:
        return Health::engineUnavailable;
    // An engine still on its way up is no fault, so no banner shows during a normal start.
    case StateKind::unknown:
    case StateKind::starting:
        return Health::ok;
    case StateKind::running:
        break;
    }
    // Reached only for a running engine; in the other states the endpoint's health is not
    // consulted.
    switch (m_env.engine->localEndpoint()) {
    case DaemonManager::LocalEndpointHealth::reconnecting:
        return Health::engineReconnecting;
    case DaemonManager::LocalEndpointHealth::down:
        return Health::engineUnavailable;
    case DaemonManager::LocalEndpointHealth::unknown:
    case DaemonManager::LocalEndpointHealth::ready:
        break;
    }
    return Health::ok;
}

bool RootView::isSetupFlowIdle() const
{
    return m_didCheckSetup && !m_showSetup && !m_showPermissions && !m_showBrowserSetup;
}

bool RootView::isReadyForMainContent() const
{
    // Stricter than the Shell case of content(): the setup check must have been made and the three
    // setup sheets must be closed. Onboarding passes by the stored completion or by a gate that
    // has answered. With an unreachable cloud the gate ends checked and m_needsOnboarding stays as
    // it was, so a user without an open questionnaire still becomes ready.
    return !m_needsLogin && (onboardingCompletedDefault() || m_onboardingGateChecked)
            && !m_needsOnboarding && isSetupFlowIdle()
            && m_env.engine->state().kind == StateKind::running;
}

bool RootView::showReleaseNotes() const
{
    return m_env.whatsNew->isPresented();
}

RootView::Content RootView::content() const
{
    // Whether the sign-in screens are needed is not known before the
    // credentials are read: an engine that runs sooner does not show the
    // shell to someone who then has to sign in.
    if (m_startupCredentialsPending)
        return Content::EngineStatus;
    if (m_needsLogin) {
        // Until the engine has said whether someone is signed in, the
        // sign-in screens would only flash by before the shell of a user
        // the engine has signed in: the starting screen stays meanwhile.
        if (m_authSession && m_emailAuthVM && m_authSession->isBootstrapped())
            return m_authSession->legacyMode() ? Content::BrowserLogin : Content::SignInGate;
        return Content::EngineStatus;
    }
    // Placed before the engine check, so a questionnaire stays on screen while the engine
    // restarts.
    if (m_needsOnboarding)
        return Content::Onboarding;
    // Running is enough; the shell does not wait for state.connected.
    if (m_env.engine->state().kind == StateKind::running)
        return Content::Shell;
    return Content::EngineStatus;
}

RootView::EngineScreen RootView::engineScreen() const
{
    // An engine that runs before the credentials are read still shows the
    // starting screen, not the empty one of a connected engine.
    if (m_startupCredentialsPending)
        return EngineScreen::Starting;
    const DaemonManager::State state = m_env.engine->state();
    switch (state.kind) {
    case StateKind::unknown:
    case StateKind::starting:
        return EngineScreen::Starting;
    case StateKind::notInstalled:
        return EngineScreen::NotInstalled;
    case StateKind::failed:
        return EngineScreen::Failed;
    case StateKind::running:
        break;
    }
    // From here the engine runs. Without a connection, the expired wait alone decides between the
    // two remaining screens.
    if (state.connected)
        return EngineScreen::Connected;
    return m_connectionTimeoutExpired ? EngineScreen::CannotConnect : EngineScreen::Connecting;
}

QString RootView::failureMessage() const
{
    const DaemonManager::State state = m_env.engine->state();
    return state.kind == StateKind::failed ? state.message : QString();
}

EngineStatus::Text RootView::engineStatusText() const
{
    const RootEngine &engine = *m_env.engine;
    // Gathers the engine's values on every call, so each status property that QML reads describes
    // the engine as it is at that moment.
    return EngineStatus::describe(
            engine.state(), engine.startFailure(), engine.port(),
            {engine.restartCount(), DaemonManager::maxRestarts, engine.isLaunching()});
}

void RootView::evaluateDerivedChanges()
{
    // Health and readiness act on changes only, while changed() goes out on every call, because it
    // also serves properties that are not compared here.
    const Health health = systemHealth();
    if (health != m_lastHealth) {
        m_lastHealth = health;
        // The banner already says it: the matching error toasts stay silent.
        m_toasts->setSuppressedClassKeyPrefixes(design::suppressedClassKeyPrefixes(health));
    }
    const bool ready = isReadyForMainContent();
    if (ready != m_lastReady) {
        // Stored before the release notes are evaluated, so a nested call finds no change and does
        // not evaluate them twice. Losing readiness is recorded too, which lets the next rise
        // evaluate again.
        m_lastReady = ready;
        if (ready)
            m_env.whatsNew->evaluate();
    }
    updateConnectWait();
    if (content() == Content::Shell)
        windowprobe::markOnce("shell-shown");
    Q_EMIT changed();
}

void RootView::assign(bool &field, bool value)
{
    // The field is a reference to one of this view's flags. An equal value causes no evaluation
    // and no signal, while two calls in a row cause two evaluations, with the state between them
    // visible to listeners.
    if (field == value)
        return;
    field = value;
    evaluateDerivedChanges();
}

void RootView::setNeedsLogin(bool value)
{
    if (m_needsLogin == value)
        return;
    m_needsLogin = value;
    // Signed in again: why the screens showed is over.
    if (!value)
        m_signInNotice.clear();
    // The flag and the notice are settled before any signal. needsLoginChanged comes last, so the
    // onboarding gate it may start sees the evaluated state.
    evaluateDerivedChanges();
    Q_EMIT needsLoginChanged();
}

void RootView::setMenuBarActive(bool active)
{
    if (m_menuBarActive == active)
        return;
    m_menuBarActive = active;
    Q_EMIT menuBarActiveChanged();
}

// ---- The connect wait: armed while the "Connecting to server…" screen
// shows, restarted whenever it shows anew.

void RootView::updateConnectWait()
{
    // With a running engine this holds only while sign-in is needed and the session has not
    // bootstrapped; otherwise the content has moved on or the starting screen shows.
    const bool showing =
            content() == Content::EngineStatus && engineScreen() == EngineScreen::Connecting;
    // Repeated evaluations do not push the deadline back: armed at 0 s and evaluated again at 10
    // s, the wait still ends at 15 s.
    if (showing == m_connectWaitArmed)
        return;
    m_connectWaitArmed = showing;
    if (!showing) {
        m_connectWait.cancel();
        return;
    }
    m_connectWait = m_env.clock->callAfter(connectWaitMs, this, [this] {
        // Cleared first, because the assignment below evaluates again and lands in
        // updateConnectWait(). With the flag still set, that call would see the screen gone and
        // cancel the wait whose callback is running.
        m_connectWaitArmed = false;
        const DaemonManager::State state = m_env.engine->state();
        if (state.kind == StateKind::running && !state.connected)
            assign(m_connectionTimeoutExpired, true);
        else
            updateConnectWait();
    });
}

// ---- First display.

void RootView::appear()
{
    // A view that is displayed again must not run the start-up a second time.
    if (m_appeared)
        return;
    m_appeared = true;
    // The appearance: the theme follows "appTheme" by itself; the stored
    // colour theme applies when it names one.
    design::Theme::shared().applyStoredColorTheme(
            m_env.defaults->string(QStringLiteral("colorTheme")).value_or(QString()));
    // Returns at its first real wait, so the event stream may be bound while the start-up is still
    // under way.
    runStartupSequence();
    bindEventStream();
}

void RootView::bindEventStream()
{
    if (m_env.taskSurface)
        m_env.taskSurface->bindEventStream(m_env.engine->eventStream());
}

// ---- Status screen actions.

void RootView::retryStart()
{
    startEngineTask();
}

QCoro::Task<> RootView::startEngineTask()
{
    // The view is not touched after this check, so it may be destroyed while the engine starts.
    QPointer<RootEngine> engine = m_env.engine;
    if (!engine)
        co_return;
    QCoro::Task<> started = engine->start();
    co_await std::move(started);
}

void RootView::reconfigure()
{
    assign(m_connectionTimeoutExpired, false);
    assign(m_showSetup, true);
}

void RootView::retryConnection()
{
    // Going back to the connecting screen arms a fresh 15 s wait through the evaluation in
    // assign().
    assign(m_connectionTimeoutExpired, false);
    retryConnectionTask();
}

QCoro::Task<> RootView::retryConnectionTask()
{
    // The view can go during the 500 ms pause between stop and start, and startEngineTask() reads
    // its members, hence the check after the sleep.
    QPointer<RootView> self(this);
    m_env.engine->stop();
    co_await platform::ClockSleep(*m_env.clock, reconnectPauseMs, this);
    if (!self)
        co_return;
    QCoro::Task<> started = startEngineTask();
    co_await std::move(started);
}

// ---- Sheets.

void RootView::setupSkipped()
{
    // Unlike setupCompleted(), this restarts no engine, repeats no check and opens no permissions
    // sheet.
    assign(m_showSetup, false);
}

void RootView::permissionsCompleted()
{
    assign(m_showPermissions, false);
    assign(m_showBrowserSetup, true);
}

void RootView::browserSetupCompleted()
{
    assign(m_showBrowserSetup, false);
}

void RootView::releaseNotesDismissed()
{
    // showReleaseNotes() reads the controller directly, so the sheet is closed there and no flag
    // is kept here.
    m_env.whatsNew->setPresented(false);
    m_env.whatsNew->acknowledge();
}

void RootView::onboardingCompleted(const QString &role, const QString &roleCustom,
                                   const QStringList &useCases, const QString &useCasesCustom)
{
    // The values are matched by position, so their order has to follow the fields of
    // OnboardingSetupProfile.
    completeOnboarding({role, roleCustom, useCases, useCasesCustom});
}

} // namespace vantor::app

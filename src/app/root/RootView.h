#pragma once

#include "app/onboarding/OnboardingSetupProfile.h"
#include "app/onboarding/OnboardingViewModel.h"
#include "app/root/RootEngine.h"
#include "app/shell/EngineStatus.h"
#include "app/shell/TaskWindowRequest.h"
#include "app/signin/DaemonAuthSession.h"
#include "design/feedback/SystemHealth.h"
#include "engine/records/EngineConfig.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class CloudCredentials;
class DaemonClient;
class MorvaneClient;

} // namespace vantor

namespace vantor::design {
class ToastManager;
}

namespace vantor::platform {
class Defaults;
class NetworkMonitor;
class AppNotifications;
} // namespace vantor::platform

namespace vantor::app {

class WhatsNewController;

// The main window's root view: it starts the engine, decides what fills the
// window (the engine's status screens, sign-in, onboarding or the chat
// screen), reports the system's health, runs the sheet chain (server setup,
// permissions, browser setup, release notes) and keeps the sign-in gate in
// step with the engine's sign-in state and the stored cloud credentials.
// Everything runs on the GUI thread except the credential and settings
// reads, which run on the thread pool.
//
// The start-up, engine-state, sign-in and sign-out flows interleave at their
// awaits. Each sign-out and each change of the engine's sign-in state opens
// a new sign-in generation; a flow that finds the generation moved on while
// it waited drops its result, so an older flow can never undo a newer one
// (a sign-out that ends with the gate open and no credentials).
class RootView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's host makes the one root view.")
    Q_MOC_INCLUDE("app/updates/WhatsNewController.h")
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_PROPERTY(bool connectionTimeoutExpired READ connectionTimeoutExpired NOTIFY changed)
    Q_PROPERTY(Content content READ content NOTIFY changed)
    Q_PROPERTY(EngineScreen engineScreen READ engineScreen NOTIFY changed)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)
    // The failed and not-found screens in the user's words: what happened,
    // why, where the engine was looked for, what it wrote before it ended,
    // and what the restart policy does about it.
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY changed)
    Q_PROPERTY(QString statusNotesTitle READ statusNotesTitle NOTIFY changed)
    Q_PROPERTY(QStringList statusNotes READ statusNotes NOTIFY changed)
    Q_PROPERTY(QStringList statusDetails READ statusDetails NOTIFY changed)
    Q_PROPERTY(QString statusProgress READ statusProgress NOTIFY changed)
    Q_PROPERTY(bool statusRetrying READ statusRetrying NOTIFY changed)
    Q_PROPERTY(int systemHealth READ systemHealthValue NOTIFY changed)
    Q_PROPERTY(bool needsLogin READ needsLogin NOTIFY changed)
    // Why the sign-in screens show, when it was not the person's own doing
    // ("Your session has expired — please sign in again"); empty otherwise.
    Q_PROPERTY(QString signInNotice READ signInNotice NOTIFY changed)
    Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY changed)
    Q_PROPERTY(bool showSetup READ showSetup NOTIFY changed)
    Q_PROPERTY(bool showPermissions READ showPermissions NOTIFY changed)
    Q_PROPERTY(bool showBrowserSetup READ showBrowserSetup NOTIFY changed)
    Q_PROPERTY(bool showReleaseNotes READ showReleaseNotes NOTIFY changed)
    Q_PROPERTY(vantor::app::WhatsNewController *whatsNew READ whatsNew CONSTANT)
    Q_PROPERTY(bool menuBarActive READ menuBarActive NOTIFY menuBarActiveChanged)
    Q_PROPERTY(vantor::design::ToastManager *toastManager READ toastManagerPointer CONSTANT)
    // The e-mail sign-in forms' model, once the engine's session exists.
    Q_PROPERTY(vantor::app::EmailAuthViewModel *emailAuth READ emailAuthVM NOTIFY changed)
    // The engine's sign-in session, once it exists, and the browser sign-in
    // model: what the sign-in gate and the browser sign-in screen follow.
    Q_PROPERTY(vantor::app::DaemonAuthSession *authSession READ authSession NOTIFY changed)
    Q_PROPERTY(vantor::app::AuthViewModel *browserAuth READ browserAuth CONSTANT)
    // The cloud client for the onboarding screen, or null without one.
    Q_PROPERTY(vantor::app::MorvaneClientHandle *cloudClient READ cloudClientHandle NOTIFY changed)

public:
    // What fills the window.
    enum class Content { EngineStatus, SignInGate, BrowserLogin, Onboarding, Shell };
    Q_ENUM(Content)
    // The engine status screen.
    enum class EngineScreen {
        Starting,
        NotInstalled,
        Failed,
        Connected,
        Connecting,
        CannotConnect
    };
    Q_ENUM(EngineScreen)

    static constexpr qint64 connectWaitMs = 15000;
    static constexpr qint64 reconnectPauseMs = 500;
    static constexpr qint64 configRetryPauseMs = 1000;
    static constexpr int configReads = 5;
    static constexpr int restartStopSeconds = 2;
    static constexpr int restartReadySeconds = 10;

    // What the root view works with. Members left empty take the
    // application's own.
    struct Environment
    {
        RootEngine *engine = nullptr;
        RootTaskSurface *taskSurface = nullptr;
        CloudCredentials *credentials = nullptr;
        platform::Defaults *defaults = nullptr;
        platform::Clock *clock = nullptr;
        platform::NetworkMonitor *networkMonitor = nullptr;
        platform::AppNotifications *notifications = nullptr;
        WhatsNewController *whatsNew = nullptr;
        design::ToastManager *toastManager = nullptr;
        // The engine's sign-in session over a new engine client.
        std::function<std::unique_ptr<DaemonAuthSession>(EventStreamClient *)> makeAuthSession;
        // GET /config on a new engine client.
        std::function<QCoro::Task<GlobalConfig>()> readConfig;
        // POST /local/auth/sign-out-full on the e-mail model's client.
        std::function<QCoro::Task<AuthSnapshot>(std::shared_ptr<DaemonClient>)> signOutFull;
        // The account's onboarding flag from the cloud.
        std::function<QCoro::Task<std::optional<bool>>(std::shared_ptr<MorvaneClient>)>
                fetchOnboarding;
        // Hands a request to the task-window router.
        std::function<void(const TaskWindowRequest &)> openTaskWindow;
        // The preferred languages (the onboarding's first prompt).
        std::function<QStringList()> preferredLanguages;
        // Runs a blocking read on the thread pool (tests run it inline).
        bool readOffThread = true;
        // Replaces the credential check (tests decide when it answers).
        std::function<QCoro::Task<bool>()> checkCredentials;
    };

    explicit RootView(Environment environment, QObject *parent = nullptr);
    ~RootView() override;

    // ---- Derived on every read.
    Content content() const;
    EngineScreen engineScreen() const;
    QString failureMessage() const;
    EngineStatus::Text engineStatusText() const;
    QString statusTitle() const { return engineStatusText().title; }
    QString statusDetail() const { return engineStatusText().detail; }
    QString statusNotesTitle() const { return engineStatusText().notesTitle; }
    QStringList statusNotes() const { return engineStatusText().notes; }
    QStringList statusDetails() const { return engineStatusText().details; }
    QString statusProgress() const { return engineStatusText().progress; }
    bool statusRetrying() const { return engineStatusText().retrying; }
    design::SystemHealthState systemHealth() const;
    int systemHealthValue() const { return int(systemHealth()); }
    bool isSetupFlowIdle() const;
    bool isReadyForMainContent() const;

    // ---- State.
    bool needsLogin() const { return m_needsLogin; }
    bool needsOnboarding() const { return m_needsOnboarding; }
    bool showSetup() const { return m_showSetup; }
    bool showPermissions() const { return m_showPermissions; }
    bool showBrowserSetup() const { return m_showBrowserSetup; }
    bool showReleaseNotes() const;
    WhatsNewController *whatsNew() const { return m_env.whatsNew; }
    bool didCheckSetup() const { return m_didCheckSetup; }
    bool onboardingGateChecked() const { return m_onboardingGateChecked; }
    bool connectionTimeoutExpired() const { return m_connectionTimeoutExpired; }
    bool menuBarActive() const { return m_menuBarActive; }
    void setMenuBarActive(bool active);
    const std::shared_ptr<MorvaneClient> &morvaneClient() const { return m_morvaneClient; }
    MorvaneClientHandle *cloudClientHandle() const { return m_cloudClientHandle.get(); }
    DaemonAuthSession *authSession() const { return m_authSession.get(); }
    EmailAuthViewModel *emailAuthVM() const { return m_emailAuthVM.get(); }
    AuthViewModel &authVM() { return m_authVM; }
    AuthViewModel *browserAuth() { return &m_authVM; }
    design::ToastManager &toastManager() const { return *m_toasts; }
    design::ToastManager *toastManagerPointer() const { return m_toasts; }
    quint64 signInGeneration() const { return m_signInGeneration; }

    // ---- The view's first display: appearance, start-up, event binding.
    Q_INVOKABLE void appear();

    // ---- Status screen actions.
    Q_INVOKABLE void retryStart();
    Q_INVOKABLE void reconfigure();
    Q_INVOKABLE void retryConnection();

    // ---- Sheets.
    Q_INVOKABLE void setupCompleted() { handleSetupCompleted(); }
    Q_INVOKABLE void setupSkipped();
    Q_INVOKABLE void permissionsCompleted();
    Q_INVOKABLE void browserSetupCompleted();
    Q_INVOKABLE void releaseNotesDismissed();
    Q_INVOKABLE void onboardingCompleted(const QString &role, const QString &roleCustom,
                                         const QStringList &useCases,
                                         const QString &useCasesCustom);

    // ---- Flows (the observers call them; tests call them directly).
    QCoro::Task<> runStartupSequence();
    void handleEngineStateChange();
    QCoro::Task<> ensureAuthSession();
    void handleAuthStateChange();
    void recheckCredentialsAfterSignIn();
    // One sign-out at a time: a request while one runs joins it.
    QCoro::Task<> handleSignOut();
    // The cloud refused the credential: signs out once, saying so. Nothing
    // while signed out already or signing out.
    void handleSessionExpired();
    QString signInNotice() const { return m_signInNotice; }
    bool isSigningOut() const { return m_signingOut; }
    void handleApprovalNotice(const QVariantMap &userInfo);

    // The endpoint and key from the engine's configuration (when given), the
    // stored endpoint, and the stored or configured key.
    struct CloudSettings
    {
        QString endpoint;
        QString apiKey;
    };
    QCoro::Task<CloudSettings> resolveCloudSettings(std::optional<GlobalConfig> config);
    QCoro::Task<bool> configureCloudClient(std::optional<GlobalConfig> config = std::nullopt);
    QCoro::Task<> checkSetup();
    void handleSetupCompleted();
    QCoro::Task<> checkOnboardingGate();
    void completeOnboarding(const OnboardingSetupProfile &profile);

    // The base address a cloud client may be built for: https, or http to a
    // loopback host; none for anything else.
    static std::optional<QUrl> cloudBaseUrl(const QString &endpoint);

Q_SIGNALS:
    void changed();
    void menuBarActiveChanged();
    // needsLogin changed (the onboarding gate trigger listens).
    void needsLoginChanged();

private:
    QCoro::Task<bool> credentialCheck();
    void assign(bool &field, bool value);
    void setNeedsLogin(bool value);
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);
    void writeProfileDefaults(const AuthSnapshot &snapshot);
    void evaluateDerivedChanges();
    void updateConnectWait();
    QCoro::Task<> startEngineTask();
    QCoro::Task<> retryConnectionTask();
    QCoro::Task<> engineRunningTask();
    QCoro::Task<> signedOutTask(quint64 generation);
    QCoro::Task<> recheckTask(quint64 generation);
    QCoro::Task<> setupCompletedTask();
    QCoro::Task<> completeOnboardingTask(TaskWindowRequest request);
    void bindEventStream();
    bool onboardingCompletedDefault() const;

    Environment m_env;
    std::unique_ptr<design::ToastManager> m_ownedToasts;
    design::ToastManager *m_toasts = nullptr;
    std::unique_ptr<platform::NetworkMonitor> m_ownedNetwork;
    AuthViewModel m_authVM;
    std::unique_ptr<DaemonAuthSession> m_authSession;
    std::unique_ptr<EmailAuthViewModel> m_emailAuthVM;
    std::shared_ptr<MorvaneClient> m_morvaneClient;
    std::unique_ptr<MorvaneClientHandle> m_cloudClientHandle;

    bool m_menuBarActive = false;
    bool m_showSetup = false;
    bool m_showPermissions = false;
    bool m_showBrowserSetup = false;
    bool m_didCheckSetup = false;
    bool m_connectionTimeoutExpired = false;
    bool m_needsLogin = false;
    // The start-up's credential read has not answered yet (the engine's
    // launch runs beside it).
    bool m_startupCredentialsPending = false;
    bool m_needsOnboarding = false;
    bool m_onboardingGateChecked = false;
    bool m_appeared = false;
    quint64 m_signInGeneration = 0;
    bool m_signingOut = false;
    // The sign-out about to run ends an expired session.
    bool m_sessionExpiring = false;
    QString m_signInNotice;

    // Last values of the observed derivations (change observers fire on
    // changes only).
    design::SystemHealthState m_lastHealth = design::SystemHealthState::ok;
    bool m_lastReady = false;
    std::optional<AuthState> m_lastAuthState;
    AuthViewModel::State m_lastAuthVMState = AuthViewModel::State::idle;
    platform::ScheduledCall m_connectWait;
    bool m_connectWaitArmed = false;
};

} // namespace vantor::app

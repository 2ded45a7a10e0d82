// The root view's start-up, engine-state, sign-in and sign-out flows.
#include "app/root/RootView.h"

#include "cloud/client/MorvaneClient.h"
#include "cloud/credentials/CloudCredentials.h"
#include "core/WindowProbe.h"
#include "design/feedback/ErrorPresenter.h"
#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/NetworkMonitor.h"
#include "platform/WorkerPool.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace vantor::app {

using StateKind = DaemonManager::StateKind;

QCoro::Task<bool> RootView::credentialCheck()
{
    if (m_env.checkCredentials) {
        QCoro::Task<bool> check = m_env.checkCredentials();
        co_return co_await std::move(check);
    }
    CloudCredentials *credentials = m_env.credentials;
    if (!m_env.readOffThread)
        co_return credentials->hasCloudCredentials();
    QFuture<bool> check = QtConcurrent::run(
            &platform::workerPool(), [credentials] { return credentials->hasCloudCredentials(); });
    const bool result = co_await check;
    co_return result;
}

QCoro::Task<> RootView::runStartupSequence()
{
    QPointer<RootView> self(this);
    m_env.networkMonitor->start();
    const quint64 generation = m_signInGeneration;
    m_startupCredentialsPending = true;
    QCoro::Task<bool> check = credentialCheck();
    // The engine's launch needs nothing of the credentials: it begins while
    // they are read (a keyring can take its time). The window shows its
    // starting screen until they are.
    QCoro::Task<> started = startEngineTask();
    const bool hasCredentials = co_await std::move(check);
    windowprobe::markOnce("credentials-checked");
    if (!self)
        co_return;
    m_startupCredentialsPending = false;
    // A sign-out or a sign-in change while the check ran decided already.
    const bool decides = generation == m_signInGeneration;
    // The content follows the answer: through the change of needsLogin, or
    // at once when it stays.
    if (decides && m_needsLogin == hasCredentials)
        setNeedsLogin(!hasCredentials);
    else
        evaluateDerivedChanges();
    if (decides && hasCredentials && !onboardingCompletedDefault())
        checkOnboardingGate();
    co_await std::move(started);
}

void RootView::handleEngineStateChange()
{
    const DaemonManager::State state = m_env.engine->state();
    if (state.kind != StateKind::running) {
        setMenuBarActive(false);
        assign(m_connectionTimeoutExpired, false);
        return;
    }
    if (state.connected)
        assign(m_connectionTimeoutExpired, false);
    setMenuBarActive(true);
    bindEventStream();
    engineRunningTask();
}

QCoro::Task<> RootView::engineRunningTask()
{
    QPointer<RootView> self(this);
    QCoro::Task<> ensured = ensureAuthSession();
    co_await std::move(ensured);
    if (!self)
        co_return;
    QCoro::Task<> checked = checkSetup();
    co_await std::move(checked);
}

QCoro::Task<> RootView::ensureAuthSession()
{
    QPointer<RootView> self(this);
    if (!m_authSession) {
        m_authSession = m_env.makeAuthSession(m_env.engine->eventStream());
        EmailAuthViewModel::Environment formEnv;
        formEnv.defaults = m_env.defaults;
        formEnv.clock = m_env.clock;
        m_emailAuthVM = std::make_unique<EmailAuthViewModel>(
                m_authSession->client(), m_authSession.get(), std::move(formEnv));
        m_lastAuthState = m_authSession->observedState();
        connect(m_authSession.get(), &DaemonAuthSession::stateChanged, this,
                &RootView::handleAuthStateChange);
        Q_EMIT changed();
    }
    QPointer<DaemonAuthSession> session = m_authSession.get();
    QCoro::Task<> bootstrapped = session->bootstrap();
    co_await std::move(bootstrapped);
    if (!self || !session)
        co_return;
    const quint64 generation = m_signInGeneration;
    QCoro::Task<bool> check = credentialCheck();
    const bool hasCredentials = co_await std::move(check);
    if (!self || !session || generation != m_signInGeneration)
        co_return;
    Q_EMIT changed();
    const bool signedIn = session->snapshot() && session->snapshot()->state == AuthState::SignedIn;
    if (session->legacyMode()) {
        setNeedsLogin(!hasCredentials);
    } else if (signedIn || hasCredentials) {
        setNeedsLogin(false);
        QCoro::Task<bool> configured = configureCloudClient();
        co_await std::move(configured);
    } else {
        setNeedsLogin(true);
        setMorvaneClient(nullptr);
    }
}

void RootView::handleAuthStateChange()
{
    const std::optional<AuthState> state =
            m_authSession ? std::optional(m_authSession->observedState()) : std::nullopt;
    if (state == m_lastAuthState)
        return;
    m_lastAuthState = state;
    if (!state)
        return;
    // Every change of the engine's sign-in state supersedes the flows that
    // are still waiting on an older one.
    const quint64 generation = ++m_signInGeneration;
    switch (*state) {
    case AuthState::SignedOut:
        signedOutTask(generation);
        return;
    case AuthState::PendingVerification:
    case AuthState::LoggingIn:
    case AuthState::BootstrappingKey:
        setNeedsLogin(true);
        return;
    case AuthState::SignedIn:
        // The engine stored this sign-in's key: it may be taken over again.
        m_env.credentials->noteSignedIn();
        if (m_authSession->snapshot())
            writeProfileDefaults(*m_authSession->snapshot());
        setNeedsLogin(false);
        bindEventStream();
        // A sign-in while the engine runs (after a sign-out, or from the
        // sign-in screen) gets the cloud client its key now allows: no start
        // of the engine follows to build it.
        if (!m_morvaneClient)
            configureCloudClient();
        return;
    }
}

QCoro::Task<> RootView::signedOutTask(quint64 generation)
{
    QPointer<RootView> self(this);
    QCoro::Task<bool> check = credentialCheck();
    const bool hasCredentials = co_await std::move(check);
    if (!self || generation != m_signInGeneration || hasCredentials || !m_authSession)
        co_return;
    const std::optional<AuthSnapshot> &snapshot = m_authSession->snapshot();
    if (!snapshot || snapshot->state == AuthState::SignedOut)
        setNeedsLogin(true);
}

void RootView::writeProfileDefaults(const AuthSnapshot &snapshot)
{
    if (!snapshot.user)
        return;
    const AuthUser &user = *snapshot.user;
    platform::Defaults &defaults = *m_env.defaults;
    defaults.setValue(QStringLiteral("userEmail"), user.email);
    if (user.name && !user.name->isEmpty()) {
        defaults.setValue(QStringLiteral("userDisplayName"), *user.name);
    } else if (!defaults.string(QStringLiteral("userDisplayName"))) {
        QString name = user.email;
        for (const QString &piece : user.email.split(u'@')) {
            if (!piece.isEmpty()) {
                name = piece;
                break;
            }
        }
        defaults.setValue(QStringLiteral("userDisplayName"), name);
    }
    if (user.tier && !user.tier->isEmpty())
        defaults.setValue(QStringLiteral("userPlanTier"), *user.tier);
}

void RootView::recheckCredentialsAfterSignIn()
{
    if (!m_needsLogin)
        return;
    // A newer fact than any check still waiting: one that started before the
    // key was stored must not answer "no credentials" after this one.
    recheckTask(++m_signInGeneration);
}

QCoro::Task<> RootView::recheckTask(quint64 generation)
{
    QPointer<RootView> self(this);
    QCoro::Task<bool> check = credentialCheck();
    const bool hasCredentials = co_await std::move(check);
    if (!self || generation != m_signInGeneration || !hasCredentials)
        co_return;
    setNeedsLogin(false);
    bindEventStream();
}

void RootView::handleSessionExpired()
{
    // Signed out already (an answer to the old credential coming late), or
    // the sign-out is under way: nothing more to do, nor to say.
    if (m_needsLogin || m_signingOut)
        return;
    m_sessionExpiring = true;
    // Posted, not called: everything that forgets the account on a
    // sign-out hears this one too.
    Q_EMIT m_env.notifications->vdSignOut();
}

QCoro::Task<> RootView::handleSignOut()
{
    // The sign-out under way answers every request made while it runs: the
    // engine is asked once.
    if (m_signingOut)
        co_return;
    m_signingOut = true;
    m_signInNotice = m_sessionExpiring
            ? design::ErrorPresenter::localized(QStringLiteral("Errors.Auth.TokenExpired"))
            : QString();
    m_sessionExpiring = false;
    QPointer<RootView> self(this);
    struct Done
    {
        QPointer<RootView> view;
        ~Done()
        {
            if (view)
                view->m_signingOut = false;
        }
    } done {self};
    // A browser sign-in still running belongs to the account signing out.
    m_authVM.cancel();
    // Whatever an earlier flow still waits for no longer applies.
    ++m_signInGeneration;
    if (m_env.taskSurface) {
        m_env.taskSurface->unbindEventStream();
        m_env.taskSurface->tearDownTranscript();
    }
    if (m_emailAuthVM) {
        m_emailAuthVM->forgetSignInAttempt();
        QPointer<DaemonAuthSession> session = m_emailAuthVM->session();
        const quint64 appliedAtSend = session ? session->appliedCount() : 0;
        try {
            QCoro::Task<AuthSnapshot> call = m_env.signOutFull(m_emailAuthVM->client());
            const AuthSnapshot snapshot = co_await std::move(call);
            // Dropped when the engine's events told of a later state.
            if (session)
                session->applyRouteResult(snapshot, appliedAtSend);
        } catch (const std::exception &) {
            // The local sign-out completes without the engine's.
        }
        if (!self)
            co_return;
    }
    // The secret store may block (an unlock prompt): off the GUI thread.
    CloudCredentials *credentials = m_env.credentials;
    if (m_env.readOffThread) {
        QFuture<void> clearing =
                QtConcurrent::run([credentials] { credentials->clearStoredSecrets(); });
        co_await clearing;
        if (!self)
            co_return;
    } else {
        credentials->clearStoredSecrets();
    }
    CloudCredentials::removeProfileDefaults(*m_env.defaults);
    if (m_authSession)
        m_authSession->reset();
    // The reset above is a sign-in change of its own; the sign-out's own
    // outcome below is the newest.
    ++m_signInGeneration;
    setMorvaneClient(nullptr);
    assign(m_didCheckSetup, false);
    setNeedsLogin(true);
}

void RootView::handleApprovalNotice(const QVariantMap &userInfo)
{
    const QVariant message = userInfo.value(QStringLiteral("message"));
    if (message.typeId() != QMetaType::QString || message.toString().isEmpty())
        return;
    const QVariant severity = userInfo.value(QStringLiteral("severity"));
    const QString level =
            severity.typeId() == QMetaType::QString ? severity.toString() : QStringLiteral("info");
    if (level == u"error")
        m_toasts->showError(message.toString());
    else
        m_toasts->show(message.toString());
}

} // namespace vantor::app

/*
 * Keeps the application's copy of the engine's sign-in state and runs the e-mail requests that
 * change it. Snapshots arrive from the read in bootstrap, from drained stream events and from
 * route results; those accepted go through apply, which raises the applied count, stores the
 * snapshot and makes sure a subscription exists. The model notes that count before it sends a
 * request that answers with a snapshot, so a result overtaken by an event is dropped. The requests
 * are coroutines: the object may be gone when one resumes, so they check a QPointer before
 * touching members again.
 */
#include "app/signin/DaemonAuthSession.h"

#include "app/signin/SignInControls.h"
#include "engine/client/DaemonClient.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QLocale>
#include <QTimer>

VANTOR_DEFINE_LOG(lcAuthSession, "auth-session")

namespace vantor::app {

// ---- DaemonAuthSession.

DaemonAuthSession::DaemonAuthSession(std::shared_ptr<DaemonClient> client,
                                     EventStreamClient *events, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_events(events)
{
    // The lambda is itself a coroutine, so the throw for a null client is kept in the task and
    // surfaces at the co_await in bootstrap, like a failed call.
    m_readState = [client = m_client]() -> QCoro::Task<AuthSnapshot> {
        if (!client)
            throw DaemonAuthError::network(QStringLiteral("No engine client"));
        co_return co_await client->getAuthState();
    };
}

DaemonAuthSession::~DaemonAuthSession()
{
    endSubscription();
    delete m_transportCycle;
}

QCoro::Task<> DaemonAuthSession::bootstrap()
{
    QPointer<DaemonAuthSession> self(this);
    // Noted before the read starts: if an event is applied while it runs, the count moves on and
    // the older answer is dropped below.
    const quint64 appliedAtSend = m_appliedCount;
    std::optional<AuthSnapshot> read;
    bool unsupported = false;
    try {
        QCoro::Task<AuthSnapshot> reading = m_readState();
        read = co_await std::move(reading);
    } catch (const DaemonAuthError &error) {
        unsupported = error.errorCase() == DaemonAuthError::Case::platformUnsupported;
    } catch (const std::exception &) {
        // Absorbed: later events fill the session in.
    }
    if (!self)
        co_return;
    m_bootstrapped = true;
    // Set on each outcome, so a later bootstrap that succeeds, or fails in another way, ends
    // legacy mode again.
    setLegacyMode(unsupported);
    if (read) {
        applyRouteResult(*read, appliedAtSend);
    } else if (unsupported) {
        setSnapshot(std::nullopt);
    }
    // Done after a failed read too, since events are then what brings the state in.
    ensureSubscription();
}

void DaemonAuthSession::apply(const AuthSnapshot &snapshot)
{
    // An empty stamp identifies nothing, so such a snapshot is applied each time. A skipped
    // duplicate leaves the count alone and so does not invalidate a route result still on its way.
    if (!snapshot.updatedAt.isEmpty() && snapshot.updatedAt == m_lastSeenUpdatedAt)
        return;
    // Must be read before setSnapshot overwrites the old state. A second signed-in snapshot with a
    // new stamp then starts no further restart.
    const bool wasSignedIn = m_snapshot && m_snapshot->state == AuthState::SignedIn;
    ++m_appliedCount;
    setLastSeenUpdatedAt(snapshot.updatedAt);
    setSnapshot(snapshot);
    ensureSubscription();
    if (snapshot.state == AuthState::SignedIn && !wasSignedIn)
        startTransportCycle();
}

bool DaemonAuthSession::applyRouteResult(const AuthSnapshot &snapshot, quint64 appliedAtSend)
{
    // With a count of 4 at send, an event applied meanwhile makes it 5 and this result is dropped;
    // if it is still 4, apply takes the result.
    if (m_appliedCount != appliedAtSend) {
        // The events already told of this state or a later one.
        ensureSubscription();
        return false;
    }
    apply(snapshot);
    return true;
}

void DaemonAuthSession::reset()
{
    endSubscription();
    delete m_transportCycle;
    // A route result still on its way belongs to the state before.
    ++m_appliedCount;
    setSnapshot(std::nullopt);
    // Forgetting the stamp lets the next snapshot through even if it carries the stamp seen last
    // before the reset.
    setLastSeenUpdatedAt(QString());
}

void DaemonAuthSession::setSnapshot(std::optional<AuthSnapshot> snapshot)
{
    if (m_snapshot == snapshot)
        return;
    const AuthState before = observedState();
    m_snapshot = std::move(snapshot);
    Q_EMIT snapshotChanged();
    // Going from no snapshot to a signed-out one emits snapshotChanged alone, because both are
    // observed as SignedOut.
    if (before != observedState())
        Q_EMIT stateChanged();
}

void DaemonAuthSession::setLegacyMode(bool legacyMode)
{
    if (m_legacyMode == legacyMode)
        return;
    m_legacyMode = legacyMode;
    Q_EMIT legacyModeChanged();
}

void DaemonAuthSession::setLastSeenUpdatedAt(const QString &stamp)
{
    if (m_lastSeenUpdatedAt == stamp)
        return;
    m_lastSeenUpdatedAt = stamp;
    Q_EMIT lastSeenUpdatedAtChanged();
}

void DaemonAuthSession::ensureSubscription()
{
    if (m_subscription || !m_events)
        return;
    // Both handlers capture this number, so a late signal from a replaced subscription can be told
    // from one of the current subscription.
    const qint64 generation = ++m_subscriptionGeneration;
    m_subscription = m_events->subscribe(this);
    connect(m_subscription, &EventStreamSubscription::eventsAvailable, this,
            [this, generation] { drainEvents(generation); });
    connect(m_subscription, &EventStreamSubscription::ended, this,
            [this, generation] { subscriptionEnded(generation); });
    Q_EMIT subscriptionChanged();
}

void DaemonAuthSession::drainEvents(qint64 generation)
{
    // Applying an event emits signals, and their slots may end or replace the subscription. Each
    // round therefore checks that the object still lives and that no newer generation has begun.
    QPointer<EventStreamSubscription> subscription = m_subscription;
    while (subscription && generation == m_subscriptionGeneration) {
        std::optional<DaemonEvent> event = subscription->next();
        if (!event)
            break;
        if (const auto *changed = event->as<DaemonEvent::AuthStateChanged>())
            apply(changed->snapshot);
    }
}

void DaemonAuthSession::subscriptionEnded(qint64 generation)
{
    // An older subscription never clears a newer one's handle.
    if (generation != m_subscriptionGeneration || !m_subscription)
        return;
    // Events queued before the end are still applied. Doing so can itself replace the
    // subscription, hence the same check again afterwards.
    drainEvents(generation);
    if (generation != m_subscriptionGeneration || !m_subscription)
        return;
    // Deleted later because this runs inside a signal of that very object. Nothing subscribes
    // again here; the next applied snapshot or route result does, through ensureSubscription.
    m_subscription->deleteLater();
    m_subscription = nullptr;
    Q_EMIT subscriptionChanged();
}

void DaemonAuthSession::endSubscription()
{
    if (!m_subscription)
        return;
    EventStreamSubscription *subscription = m_subscription;
    // The handle is cleared and the signals are cut before the cancel, so an end reported by it
    // cannot come back into subscriptionEnded.
    m_subscription = nullptr;
    subscription->disconnect(this);
    subscription->cancel();
    subscription->deleteLater();
    Q_EMIT subscriptionChanged();
}

void DaemonAuthSession::startTransportCycle()
{
    if (!m_events)
        return;
    // A newer cycle replaces one that has not run yet.
    delete m_transportCycle;
    auto *cycle = new QObject(this);
    m_transportCycle = cycle;
    // Counts restarts scheduled, including one that is replaced before it runs.
    ++m_transportCycles;
    // The zero timer lets the current apply and its signal handlers finish before the stream is
    // restarted. The cycle object is the timer's context, so deleting it first means the lambda
    // does not run.
    QTimer::singleShot(0, cycle, [this, cycle] {
        if (m_events) {
            qCInfo(lcAuthSession).noquote()
                    << platform::LogLine(QStringLiteral("auth-session"),
                                         QStringLiteral("signed in, event stream restarted"))
                               .text();
            m_events->restart();
        }
        cycle->deleteLater();
    });
}

// ---- EmailAuthViewModel.

EmailAuthViewModel::EmailAuthViewModel(std::shared_ptr<DaemonClient> client,
                                       DaemonAuthSession *session, Environment environment,
                                       QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_session(session)
    , m_env(std::move(environment))
{
    if (!m_env.defaults)
        m_env.defaults = &platform::Defaults::standard();
    if (!m_env.clock)
        m_env.clock = &platform::Clock::system();
    if (!m_env.systemLanguage) {
        // Keeps the part of the locale name before the underscore: "de_DE" gives "de".
        m_env.systemLanguage = [] {
            const QString name = QLocale::system().name();
            return name.section(u'_', 0, 0);
        };
    }
}

EmailAuthViewModel::~EmailAuthViewModel()
{
    m_cooldown.cancel();
}

void EmailAuthViewModel::setSignInEmail(const QString &email)
{
    if (m_signInEmail == email)
        return;
    m_signInEmail = email;
    Q_EMIT signInEmailChanged();
}

void EmailAuthViewModel::setSignInPassword(const QString &password)
{
    if (m_signInPassword == password)
        return;
    m_signInPassword = password;
    Q_EMIT signInPasswordChanged();
}

void EmailAuthViewModel::setSignInState(FormState state)
{
    // Kind, code and message are all compared, so setting an equal state emits nothing.
    if (m_signInState == state)
        return;
    m_signInState = std::move(state);
    Q_EMIT signInStateChanged();
}

void EmailAuthViewModel::setSignUpState(FormState state)
{
    if (m_signUpState == state)
        return;
    m_signUpState = std::move(state);
    Q_EMIT signUpStateChanged();
}

void EmailAuthViewModel::setForgotState(FormState state)
{
    if (m_forgotState == state)
        return;
    m_forgotState = std::move(state);
    Q_EMIT forgotStateChanged();
}

// Only a DaemonAuthError brings its own code; other exceptions are reported as "network" with
// their text. Being static, it can also be called after the model is gone.
EmailAuthViewModel::FormState EmailAuthViewModel::failureState(const std::exception &error)
{
    if (const auto *auth = dynamic_cast<const DaemonAuthError *>(&error))
        return FormState::error(auth->code(), auth->errorMessage());
    if (const auto *typed = dynamic_cast<const vantor::Error *>(&error))
        return FormState::error(QStringLiteral("network"), typed->message());
    return FormState::error(QStringLiteral("network"), QString::fromUtf8(error.what()));
}

// The strings are taken by value because the coroutine outlives the call; references to the
// caller's strings could dangle once it suspends.
QCoro::Task<> EmailAuthViewModel::signIn(QString email, QString password)
{
    if (m_signInState.isSubmitting())
        co_return;
    QPointer<EmailAuthViewModel> self(this);
    setSignInState(FormState::submitting());
    // The 0 used without a session is never compared, since m_session is set only in the
    // constructor and cannot return.
    const quint64 appliedAtSend = m_session ? m_session->appliedCount() : 0;
    try {
        if (!m_client)
            throw DaemonAuthError::network(QStringLiteral("No engine client"));
        QCoro::Task<AuthSnapshot> call = m_client->login(std::move(email), std::move(password));
        const AuthSnapshot snapshot = co_await std::move(call);
        if (!self)
            co_return;
        // The session is updated before the form goes idle, so whoever reacts to the idle state
        // already finds the new snapshot there.
        if (m_session)
            m_session->applyRouteResult(snapshot, appliedAtSend);
        setSignInState(FormState::idle());
    } catch (const std::exception &error) {
        if (self)
            setSignInState(failureState(error));
    }
}

QCoro::Task<> EmailAuthViewModel::signUp(QString email, QString password, QString name)
{
    // Typing resets the form state while the request runs; the flag still
    // holds a second press of Return back.
    if (m_signUpState.isSubmitting() || m_signUpInFlight)
        co_return;
    QPointer<EmailAuthViewModel> self(this);
    setSignUpState(FormState::submitting());
    m_signUpInFlight = true;
    Q_EMIT signUpInFlightChanged();
    const quint64 appliedAtSend = m_session ? m_session->appliedCount() : 0;
    // Success and failure both leave their result here, so the in-flight flag is cleared in one
    // place for either.
    std::optional<FormState> outcome;
    try {
        if (!m_client)
            throw DaemonAuthError::network(QStringLiteral("No engine client"));
        // An empty name is sent as no name rather than as an empty string.
        std::optional<QString> givenName;
        if (!name.isEmpty())
            givenName = std::move(name);
        QCoro::Task<AuthSnapshot> call = m_client->registerAccount(
                std::move(email), std::move(password), std::move(givenName), preferredLanguage());
        const AuthSnapshot snapshot = co_await std::move(call);
        if (!self)
            co_return;
        if (m_session)
            m_session->applyRouteResult(snapshot, appliedAtSend);
        outcome = FormState::idle();
    } catch (const std::exception &error) {
        outcome = failureState(error);
    }
    if (!self)
        co_return;
    // Cleared before the form state is set, so a slot on signUpStateChanged can start another
    // sign-up without being held back by the flag.
    m_signUpInFlight = false;
    Q_EMIT signUpInFlightChanged();
    setSignUpState(std::move(*outcome));
}

QCoro::Task<> EmailAuthViewModel::forgotPassword(QString email)
{
    if (m_forgotState.isSubmitting())
        co_return;
    QPointer<EmailAuthViewModel> self(this);
    setForgotState(FormState::submitting());
    try {
        if (!m_client)
            throw DaemonAuthError::network(QStringLiteral("No engine client"));
        // The address is passed without a move because forgotPasswordSent reports it after the
        // request.
        QCoro::Task<> call = m_client->forgotPassword(email, preferredLanguage());
        co_await std::move(call);
        if (!self)
            co_return;
        setForgotState(FormState::idle());
        Q_EMIT forgotPasswordSent(email);
    } catch (const std::exception &error) {
        if (self)
            setForgotState(failureState(error));
    }
}

void EmailAuthViewModel::submitSignIn(const QString &email, const QString &password)
{
    // The returned task is dropped; a QCoro coroutine runs on without it. The arguments were
    // copied into its parameters.
    signIn(email, password);
}

void EmailAuthViewModel::submitForgotPassword(const QString &email)
{
    forgotPassword(email);
}

void EmailAuthViewModel::submitSignUp(const QString &email, const QString &password,
                                      const QString &name)
{
    signUp(email, password, name);
}

QCoro::Task<> EmailAuthViewModel::resendVerification()
{
    // Both conditions are needed: the countdown starts only after the request returns, so until
    // then the flag alone stops a second one.
    if (m_resendCooldownSeconds != 0 || m_resendInFlight)
        co_return;
    QPointer<EmailAuthViewModel> self(this);
    m_resendInFlight = true;
    m_resendErrorText.clear();
    Q_EMIT resendChanged();
    QString failure;
    try {
        if (!m_client)
            throw DaemonAuthError::network(QStringLiteral("No engine client"));
        // No address: the engine resends to the sign-up it holds.
        QCoro::Task<> call = m_client->resendVerification(std::nullopt, preferredLanguage());
        co_await std::move(call);
    } catch (const std::exception &error) {
        const FormState state = failureState(error);
        // The text is built before the check on self, as it needs no member of the model.
        failure = signInErrorText(state.code, state.message);
        qCInfo(lcAuthSession).noquote() << platform::LogLine(QStringLiteral("auth-session"),
                                                             QStringLiteral("resend failed"))
                                                   .kv(u"code", state.code)
                                                   .text();
    }
    if (!self)
        co_return;
    m_resendInFlight = false;
    m_resendErrorText = failure;
    Q_EMIT resendChanged();
    // The count starts either way: a refused resend is no reason to let the
    // user hammer the engine.
    startResendCooldown(resendCooldown);
    // Emitted last, so a listener finds the flag cleared, the error text set and the countdown
    // already at 60.
    Q_EMIT resendFinished(failure.isEmpty());
}

void EmailAuthViewModel::forgetSignInAttempt()
{
    setSignInPassword(QString());
    resetSignInState();
}

QCoro::Task<> EmailAuthViewModel::leavePendingSignUp()
{
    // Runs before the request, so the typed password and the old error are gone even if the engine
    // cannot be reached.
    forgetSignInAttempt();
    QPointer<EmailAuthViewModel> self(this);
    QPointer<DaemonAuthSession> session = m_session;
    const quint64 appliedAtSend = session ? session->appliedCount() : 0;
    try {
        if (!m_client)
            throw DaemonAuthError::network(QStringLiteral("No engine client"));
        QCoro::Task<AuthSnapshot> call = m_client->signOut();
        const AuthSnapshot snapshot = co_await std::move(call);
        if (self && session)
            session->applyRouteResult(snapshot, appliedAtSend);
    } catch (const std::exception &error) {
        // The verify screen stays until the engine reports another state.
        const FormState state = failureState(error);
        qCInfo(lcAuthSession).noquote()
                << platform::LogLine(QStringLiteral("auth-session"),
                                     QStringLiteral("leaving the sign-up failed"))
                           .kv(u"code", state.code)
                           .text();
    }
}

void EmailAuthViewModel::setResendCooldownSeconds(qint64 seconds, bool always)
{
    // With `always` the signal goes out even for an unchanged value; the ticks pass true, a
    // restart false.
    if (!always && m_resendCooldownSeconds == seconds)
        return;
    m_resendCooldownSeconds = seconds;
    Q_EMIT resendCooldownSecondsChanged();
}

void EmailAuthViewModel::startResendCooldown(qint64 seconds)
{
    // Without the cancel, a tick left from the earlier countdown would run beside the new one and
    // the seconds would drop twice as fast.
    m_cooldown.cancel();
    setResendCooldownSeconds(seconds, false);
    if (m_resendCooldownSeconds > 0)
        m_cooldown = m_env.clock->callAfter(1000, this, [this] { cooldownTick(); });
}

void EmailAuthViewModel::cooldownTick()
{
    if (m_resendCooldownSeconds >= 1)
        setResendCooldownSeconds(m_resendCooldownSeconds - 1, true);
    // Each tick schedules the next: from 2 it goes to 1 and schedules again, from 1 it goes to 0
    // and the chain ends.
    if (m_resendCooldownSeconds > 0)
        m_cooldown = m_env.clock->callAfter(1000, this, [this] { cooldownTick(); });
}

QString EmailAuthViewModel::preferredLanguage() const
{
    QString language = m_env.defaults->string(QStringLiteral("appLanguage")).value_or(QString());
    // A stored but empty setting counts as unset.
    if (language.isEmpty())
        language = m_env.systemLanguage();
    if (language.isEmpty())
        language = QStringLiteral("en");
    return preferredLanguageFor(language);
}

// Matches by prefix and ignores case: "zh_TW" gives "zh-CN", "JA" gives "ja-JP", and "fr" falls
// through to "en".
QString EmailAuthViewModel::preferredLanguageFor(const QString &language)
{
    const QString lower = language.toLower();
    if (lower.startsWith(u"zh"))
        return QStringLiteral("zh-CN");
    if (lower.startsWith(u"ja"))
        return QStringLiteral("ja-JP");
    return QStringLiteral("en");
}

} // namespace vantor::app

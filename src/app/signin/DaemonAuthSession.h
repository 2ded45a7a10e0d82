#pragma once

#include "app/signin/AuthViewModel.h"
#include "engine/records/AuthSnapshot.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
class EventStreamClient;
class EventStreamSubscription;
} // namespace vantor

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The application's mirror of the engine's sign-in state. It learns of
// changes from the snapshots the engine's sign-in routes return (their
// callers hand them in) and from "auth_state_changed" on the global event
// stream; after one read at start-up it never polls.
//
// Route results and events race: the engine may answer a route after it has
// already sent the events of its later states. The session counts the
// snapshots it applies; a route caller notes the count when it sends
// (appliedCount) and hands the result to applyRouteResult, which drops it
// when any snapshot was applied meanwhile. A snapshot whose non-empty stamp
// equals the last one applied is the same state seen twice and is skipped.
//
// Entering "signed_in" restarts the event stream once (the engine's stream
// is scoped to its account).
class DaemonAuthSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root view makes the one sign-in session.")
    Q_PROPERTY(bool legacyMode READ legacyMode NOTIFY legacyModeChanged)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY snapshotChanged)
    // The snapshot's state as QML reads it (a SnapshotState), NoSnapshot
    // without one.
    Q_PROPERTY(int snapshotState READ snapshotStateValue NOTIFY snapshotChanged)
    Q_PROPERTY(QString pendingEmail READ pendingEmail NOTIFY snapshotChanged)

public:
    // AuthState as QML reads it, and the absent snapshot.
    enum SnapshotState {
        NoSnapshot = -1,
        SignedOut = int(AuthState::SignedOut),
        PendingVerification = int(AuthState::PendingVerification),
        LoggingIn = int(AuthState::LoggingIn),
        BootstrappingKey = int(AuthState::BootstrappingKey),
        SignedIn = int(AuthState::SignedIn)
    };
    Q_ENUM(SnapshotState)

    // The state read of bootstrap (tests give their own).
    using StateReader = std::function<QCoro::Task<AuthSnapshot>()>;

    // `events` may be null: then nothing is subscribed nor restarted.
    DaemonAuthSession(std::shared_ptr<DaemonClient> client, EventStreamClient *events,
                      QObject *parent = nullptr);
    ~DaemonAuthSession() override;

    void setStateReader(StateReader reader) { m_readState = std::move(reader); }

    const std::optional<AuthSnapshot> &snapshot() const { return m_snapshot; }
    bool hasSnapshot() const { return m_snapshot.has_value(); }
    int snapshotStateValue() const { return m_snapshot ? int(m_snapshot->state) : NoSnapshot; }
    QString pendingEmail() const { return m_snapshot ? m_snapshot->pendingEmail : QString(); }
    bool legacyMode() const { return m_legacyMode; }
    const QString &lastSeenUpdatedAt() const { return m_lastSeenUpdatedAt; }
    const std::shared_ptr<DaemonClient> &client() const { return m_client; }
    bool isBootstrapped() const { return m_bootstrapped; }
    // The state the window observes: signedOut without a snapshot.
    AuthState observedState() const
    {
        return m_snapshot ? m_snapshot->state : AuthState::SignedOut;
    }

    // Snapshots applied so far (and resets): the generation a route caller
    // notes before it sends.
    quint64 appliedCount() const { return m_appliedCount; }
    qint64 subscriptionGeneration() const { return m_subscriptionGeneration; }
    bool isSubscribed() const { return m_subscription != nullptr; }
    // Event stream restarts started by entering "signed_in".
    int transportCycles() const { return m_transportCycles; }

    // Reads the engine's state once and subscribes; never fails. A 503
    // "platform_unsupported" sets legacy mode and clears the snapshot; any
    // other failure leaves the snapshot as it was.
    QCoro::Task<> bootstrap();
    // An event's snapshot, or a route result whose caller checked the
    // generation itself.
    void apply(const AuthSnapshot &snapshot);
    // A route's snapshot: applied only when nothing was applied since the
    // caller noted `appliedAtSend`. Returns whether it was applied.
    bool applyRouteResult(const AuthSnapshot &snapshot, quint64 appliedAtSend);
    // Sign-out: both tasks end, the snapshot and its stamp are forgotten;
    // legacy mode and the subscription generation stay.
    void reset();

    void setSnapshot(std::optional<AuthSnapshot> snapshot);
    void setLegacyMode(bool legacyMode);

Q_SIGNALS:
    void snapshotChanged();
    void legacyModeChanged();
    void lastSeenUpdatedAtChanged();
    void subscriptionChanged();
    // The observed state may have changed.
    void stateChanged();

private:
    void ensureSubscription();
    void drainEvents(qint64 generation);
    void subscriptionEnded(qint64 generation);
    void endSubscription();
    void startTransportCycle();
    void setLastSeenUpdatedAt(const QString &stamp);

    std::shared_ptr<DaemonClient> m_client;
    QPointer<EventStreamClient> m_events;
    StateReader m_readState;
    std::optional<AuthSnapshot> m_snapshot;
    bool m_legacyMode = false;
    bool m_bootstrapped = false;
    QString m_lastSeenUpdatedAt;
    quint64 m_appliedCount = 0;
    EventStreamSubscription *m_subscription = nullptr;
    qint64 m_subscriptionGeneration = 0;
    // The pending restart of the event stream; deleting it cancels it.
    QPointer<QObject> m_transportCycle;
    int m_transportCycles = 0;
};

// What the e-mail sign-in model works with; empty members take the
// application's own.
struct EmailAuthEnvironment
{
    platform::Defaults *defaults = nullptr;
    platform::Clock *clock = nullptr;
    // The system locale's language code (QLocale::system() by default).
    std::function<QString()> systemLanguage;
};

// The model behind the e-mail screens: one request state per form, the
// sign-in fields' texts (kept across visits), and the resend countdown. It
// sends the engine's local sign-in routes and hands their snapshots to the
// session; it never picks a screen and never localizes (screens map codes).
class EmailAuthViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root view makes the one e-mail sign-in model.")
    Q_PROPERTY(int signInState READ signInStateValue NOTIFY signInStateChanged)
    Q_PROPERTY(QString signInErrorCode READ signInErrorCode NOTIFY signInStateChanged)
    Q_PROPERTY(QString signInErrorMessage READ signInErrorMessage NOTIFY signInStateChanged)
    Q_PROPERTY(int signUpState READ signUpStateValue NOTIFY signUpStateChanged)
    Q_PROPERTY(QString signUpErrorCode READ signUpErrorCode NOTIFY signUpStateChanged)
    Q_PROPERTY(QString signUpErrorMessage READ signUpErrorMessage NOTIFY signUpStateChanged)
    // A sign-up request is on its way (its form state may have been reset
    // by typing meanwhile).
    Q_PROPERTY(bool signUpInFlight READ signUpInFlight NOTIFY signUpInFlightChanged)
    Q_PROPERTY(int forgotState READ forgotStateValue NOTIFY forgotStateChanged)
    Q_PROPERTY(QString forgotErrorCode READ forgotErrorCode NOTIFY forgotStateChanged)
    Q_PROPERTY(QString forgotErrorMessage READ forgotErrorMessage NOTIFY forgotStateChanged)
    Q_PROPERTY(QString signInEmail READ signInEmail WRITE setSignInEmail NOTIFY signInEmailChanged)
    Q_PROPERTY(QString signInPassword READ signInPassword WRITE setSignInPassword NOTIFY
                       signInPasswordChanged)
    Q_PROPERTY(qint64 resendCooldownSeconds READ resendCooldownSeconds NOTIFY
                       resendCooldownSecondsChanged)
    Q_PROPERTY(bool resendInFlight READ resendInFlight NOTIFY resendChanged)
    // The last resend's failure, localized; empty after a success or while
    // one runs.
    Q_PROPERTY(QString resendErrorText READ resendErrorText NOTIFY resendChanged)

public:
    // A form's request state.
    struct FormState
    {
        enum class Kind { error, idle, submitting };

        Kind kind = Kind::idle;
        QString code;    // with error
        QString message; // with error

        static FormState idle() { return {}; }
        static FormState submitting() { return {Kind::submitting, {}, {}}; }
        static FormState error(QString code, QString message)
        {
            return {Kind::error, std::move(code), std::move(message)};
        }
        bool isSubmitting() const { return kind == Kind::submitting; }
        bool operator==(const FormState &) const = default;
    };
    // The kinds as QML reads them.
    enum StateKind { Error = 0, Idle = 1, Submitting = 2 };
    Q_ENUM(StateKind)

    using Environment = EmailAuthEnvironment;

    EmailAuthViewModel(std::shared_ptr<DaemonClient> client, DaemonAuthSession *session,
                       Environment environment = Environment(), QObject *parent = nullptr);
    ~EmailAuthViewModel() override;

    const std::shared_ptr<DaemonClient> &client() const { return m_client; }
    DaemonAuthSession *session() const { return m_session; }

    const FormState &signInState() const { return m_signInState; }
    const FormState &signUpState() const { return m_signUpState; }
    const FormState &forgotState() const { return m_forgotState; }
    int signInStateValue() const { return int(m_signInState.kind); }
    QString signInErrorCode() const { return m_signInState.code; }
    QString signInErrorMessage() const { return m_signInState.message; }
    int signUpStateValue() const { return int(m_signUpState.kind); }
    QString signUpErrorCode() const { return m_signUpState.code; }
    QString signUpErrorMessage() const { return m_signUpState.message; }
    bool signUpInFlight() const { return m_signUpInFlight; }
    bool resendInFlight() const { return m_resendInFlight; }
    QString resendErrorText() const { return m_resendErrorText; }
    int forgotStateValue() const { return int(m_forgotState.kind); }
    QString forgotErrorCode() const { return m_forgotState.code; }
    QString forgotErrorMessage() const { return m_forgotState.message; }
    const QString &signInEmail() const { return m_signInEmail; }
    const QString &signInPassword() const { return m_signInPassword; }
    qint64 resendCooldownSeconds() const { return m_resendCooldownSeconds; }

    void setSignInEmail(const QString &email);
    void setSignInPassword(const QString &password);
    void setSignInState(FormState state);
    void setSignUpState(FormState state);
    void setForgotState(FormState state);

    // The three requests. A request of a form that is already submitting is
    // ignored (Return pressed again while it runs), and so is a sign-up while
    // an earlier one is on its way. Failures become the form's error state;
    // nothing escapes.
    QCoro::Task<> signIn(QString email, QString password);
    QCoro::Task<> signUp(QString email, QString password, QString name);
    QCoro::Task<> forgotPassword(QString email);

    // For QML: the same requests, started and left running.
    Q_INVOKABLE void submitSignIn(const QString &email, const QString &password);
    Q_INVOKABLE void submitForgotPassword(const QString &email);
    Q_INVOKABLE void submitSignUp(const QString &email, const QString &password,
                                  const QString &name);

    // Asks the engine to send the verification mail again, in the preferred
    // language. Ignored while the countdown runs or a resend is on its way.
    // When the request has returned the 60-second countdown starts, and
    // resendFinished tells whether it succeeded (a failure also sets
    // resendErrorText). Never throws.
    QCoro::Task<> resendVerification();
    Q_INVOKABLE void resendVerificationMail() { resendVerification(); }
    static constexpr qint64 resendCooldown = 60;

    // Takes the engine out of a pending sign-up (POST /local/auth/sign-out)
    // and applies the snapshot it answers; a failure changes nothing.
    QCoro::Task<> leavePendingSignUp();

    // Restarts the countdown at `seconds`, one step a second on the clock;
    // only one countdown runs.
    Q_INVOKABLE void startResendCooldown(qint64 seconds);
    Q_INVOKABLE void resetSignInState() { setSignInState(FormState::idle()); }
    // A sign-out, or leaving a pending sign-up, ends what the sign-in form
    // was filled in for: the typed password is not kept past it, nor the
    // refusal it met. The address stays, to sign in again with.
    void forgetSignInAttempt();
    Q_INVOKABLE void resetSignUpState() { setSignUpState(FormState::idle()); }
    Q_INVOKABLE void resetForgotState() { setForgotState(FormState::idle()); }

    // "zh-CN", "ja-JP" or "en", from "appLanguage", else the system's
    // language, else "en".
    Q_INVOKABLE QString preferredLanguage() const;
    static QString preferredLanguageFor(const QString &language);

Q_SIGNALS:
    void signInStateChanged();
    void signUpStateChanged();
    void forgotStateChanged();
    void signInEmailChanged();
    void signInPasswordChanged();
    void resendCooldownSecondsChanged();
    void signUpInFlightChanged();
    void resendChanged();
    void resendFinished(bool succeeded);
    // A forgot-password request succeeded for this address, as it was sent.
    void forgotPasswordSent(const QString &email);

private:
    static FormState failureState(const std::exception &error);
    void setResendCooldownSeconds(qint64 seconds, bool always);
    void cooldownTick();

    std::shared_ptr<DaemonClient> m_client;
    QPointer<DaemonAuthSession> m_session;
    Environment m_env;
    FormState m_signInState;
    FormState m_signUpState;
    FormState m_forgotState;
    QString m_signInEmail;
    QString m_signInPassword;
    qint64 m_resendCooldownSeconds = 0;
    bool m_signUpInFlight = false;
    bool m_resendInFlight = false;
    QString m_resendErrorText;
    platform::ScheduledCall m_cooldown;
};

} // namespace vantor::app

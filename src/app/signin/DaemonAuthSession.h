#pragma once

#include "engine/records/AuthSnapshot.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
class EventStreamClient;
} // namespace vantor

namespace vantor::app {

// What a stand-in session's bootstrap finds.
struct DaemonAuthSessionAnswer
{
    std::optional<AuthSnapshot> snapshot = signedIn();
    bool legacyMode = false;

    static AuthSnapshot signedIn()
    {
        AuthSnapshot snapshot;
        snapshot.state = AuthState::SignedIn;
        return snapshot;
    }
};

// The engine's sign-in state as the window follows it. Until the local
// sign-in routes are read, `bootstrap` applies a fixed answer: "signed in"
// unless a test gives another. Records "bootstrap", "apply" and "reset".
class DaemonAuthSession : public QObject
{
    Q_OBJECT

public:
    using Answer = DaemonAuthSessionAnswer;

    DaemonAuthSession(std::shared_ptr<DaemonClient> client, EventStreamClient *events,
                      Answer answer = Answer(), QObject *parent = nullptr);

    const std::optional<AuthSnapshot> &snapshot() const { return m_snapshot; }
    bool legacyMode() const { return m_legacyMode; }
    bool isBootstrapped() const { return m_bootstrapped; }
    const std::shared_ptr<DaemonClient> &client() const { return m_client; }
    // The state the window observes: signedOut without a snapshot.
    AuthState observedState() const
    {
        return m_snapshot ? m_snapshot->state : AuthState::SignedOut;
    }

    // Reads the sign-in state and applies it; a repeated call reads again.
    QCoro::Task<> bootstrap();
    // Ignores a snapshot whose non-empty update stamp equals the last one.
    void apply(const AuthSnapshot &snapshot);
    // Clears the snapshot and the update stamp.
    void reset();

    void setAnswer(Answer answer) { m_answer = std::move(answer); }
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    // The observed state may have changed.
    void stateChanged();

private:
    void setSnapshot(std::optional<AuthSnapshot> snapshot);

    std::shared_ptr<DaemonClient> m_client;
    EventStreamClient *m_events;
    Answer m_answer;
    std::optional<AuthSnapshot> m_snapshot;
    QString m_lastStamp;
    bool m_legacyMode = false;
    bool m_bootstrapped = false;
    QStringList m_calls;
};

// The e-mail sign-in forms over the session's engine client. The forms are
// not built yet; the window reaches the client and the session through it.
class EmailAuthViewModel : public QObject
{
    Q_OBJECT

public:
    EmailAuthViewModel(std::shared_ptr<DaemonClient> client, DaemonAuthSession *session,
                       QObject *parent = nullptr);

    const std::shared_ptr<DaemonClient> &client() const { return m_client; }
    DaemonAuthSession *session() const { return m_session; }

private:
    std::shared_ptr<DaemonClient> m_client;
    DaemonAuthSession *m_session;
};

// The browser sign-in flow's state: idle, loading or failed with a text. The
// flow itself is not built yet; the state returns to idle when a browser
// sign-in ends.
class AuthViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)

public:
    enum class State { idle, loading, error };

    explicit AuthViewModel(QObject *parent = nullptr);

    State state() const { return m_state; }
    int stateValue() const { return int(m_state); }
    QString errorText() const { return m_errorText; }
    void setState(State state, const QString &errorText = {});

Q_SIGNALS:
    void stateChanged();

private:
    State m_state = State::idle;
    QString m_errorText;
};

} // namespace vantor::app

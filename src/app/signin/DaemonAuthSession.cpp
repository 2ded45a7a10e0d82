#include "app/signin/DaemonAuthSession.h"

namespace vantor::app {

DaemonAuthSession::DaemonAuthSession(std::shared_ptr<DaemonClient> client,
                                     EventStreamClient *events, Answer answer, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_events(events)
    , m_answer(std::move(answer))
{
}

QCoro::Task<> DaemonAuthSession::bootstrap()
{
    m_calls.append(QStringLiteral("bootstrap"));
    m_legacyMode = m_answer.legacyMode;
    m_bootstrapped = true;
    if (m_answer.snapshot)
        apply(*m_answer.snapshot);
    co_return;
}

void DaemonAuthSession::apply(const AuthSnapshot &snapshot)
{
    m_calls.append(QStringLiteral("apply"));
    if (!snapshot.updatedAt.isEmpty() && snapshot.updatedAt == m_lastStamp)
        return;
    m_lastStamp = snapshot.updatedAt;
    setSnapshot(snapshot);
}

void DaemonAuthSession::reset()
{
    m_calls.append(QStringLiteral("reset"));
    m_lastStamp.clear();
    setSnapshot(std::nullopt);
}

void DaemonAuthSession::setSnapshot(std::optional<AuthSnapshot> snapshot)
{
    const AuthState before = observedState();
    m_snapshot = std::move(snapshot);
    if (before != observedState())
        Q_EMIT stateChanged();
}

EmailAuthViewModel::EmailAuthViewModel(std::shared_ptr<DaemonClient> client,
                                       DaemonAuthSession *session, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_session(session)
{
}

AuthViewModel::AuthViewModel(QObject *parent)
    : QObject(parent)
{
}

void AuthViewModel::setState(State state, const QString &errorText)
{
    const QString text = state == State::error ? errorText : QString();
    if (m_state == state && m_errorText == text)
        return;
    m_state = state;
    m_errorText = text;
    Q_EMIT stateChanged();
}

} // namespace vantor::app

#pragma once

#include "cloud/records/SignInRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor {
class StoredCloudCredentials;
class TransferSession;
} // namespace vantor

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

class OAuthLoopbackServer;

// What browser sign-in works with; empty members take the application's own.
struct AuthViewModelEnvironment
{
    StoredCloudCredentials *credentials = nullptr;
    platform::Defaults *defaults = nullptr;
    // The cloud requests' session.
    TransferSession *session = nullptr;
    // Opens the authorization address in the browser (QDesktopServices).
    std::function<void(const QUrl &)> openUrl;
    // Hands the new key to the engine (EngineCredentialHandOff).
    std::function<QCoro::Task<>(QString endpoint, QString key)> pushCredentials;
    // Google's authorization page.
    QUrl authorizationEndpoint;
    double callbackTimeoutSeconds = 120;
    quint16 firstPort = 8000;
    quint16 lastPort = 8100;
};

// Browser sign-in with a Google account: the cloud's client id, Google's
// authorization page in the user's browser, the redirect on a loopback
// server of our own, the state check, the cloud's code exchange (and a new
// API key when its answer carries none), then the key handed to the engine
// and kept with the endpoint in the secret store and the profile in the
// defaults. One attempt at a time; success shows as a return to idle.
//
// Nothing is sent to the engine or stored before the exchange succeeded,
// and an endpoint that would carry the key unencrypted (neither https nor
// http to this computer) is refused before any request.
class AuthViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root view makes the one browser sign-in model.")
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    enum class State { idle, loading, error };
    // The states as QML reads them.
    enum StateKind { Idle = 0, Loading = 1, Error = 2 };
    Q_ENUM(StateKind)

    using Environment = AuthViewModelEnvironment;

    explicit AuthViewModel(Environment environment = Environment(), QObject *parent = nullptr);
    explicit AuthViewModel(QObject *parent)
        : AuthViewModel(Environment(), parent)
    {
    }
    ~AuthViewModel() override;

    State state() const { return m_state; }
    int stateValue() const { return int(m_state); }
    QString errorText() const { return m_errorText; }
    void setState(State state, const QString &errorText = {});

    // Starts an attempt unless one is running.
    Q_INVOKABLE void startGoogleSignIn();
    // Drops the running attempt (sign-out, shutdown): its server closes and
    // its late results are ignored; the state returns to idle.
    void cancel();

    // The attempt's callback server while it runs (tests).
    OAuthLoopbackServer *loopbackServer() const;
    // Attempts started so far: a result of an older one is dropped.
    quint64 attemptGeneration() const { return m_attempt; }

    // The authorization page's address for this attempt.
    static QUrl authorizationUrl(const QUrl &endpoint, const QString &clientID,
                                 const QString &redirectURI, const QString &expectedState);
    static QUrl defaultAuthorizationEndpoint();

    // Changes the display name at the cloud; returns the name now in effect
    // (also written to "userDisplayName"). Throws AuthError, CloudEndpointError,
    // CloudTransportError or json::DecodeError.
    static QCoro::Task<QString> updateProfileName(QString name, Environment environment = {});

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<> runGoogleSignIn(quint64 attempt, QString expectedState);
    QCoro::Task<> exchangeGoogleCode(quint64 attempt, QString code, QString redirectURI,
                                     QString clientID);
    bool isCurrent(quint64 attempt) const { return attempt == m_attempt; }
    void stopServer();

    Environment m_env;
    State m_state = State::idle;
    QString m_errorText;
    quint64 m_attempt = 0;
    QPointer<OAuthLoopbackServer> m_server;
};

} // namespace vantor::app

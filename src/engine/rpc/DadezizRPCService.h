#pragma once

#include "engine/rpc/DadezizRPCMethodDispatcher.h"
#include "engine/rpc/UnixSocketTransport.h"
#include "platform/Error.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace vantor::platform {
class Clock;
}

namespace vantor {

// A failure of the service's own calls to the engine.
class DadezizRPCServiceError : public Error
{
public:
    enum class Kind { handshakeFailed, protocolMismatch, transportClosed };

    static DadezizRPCServiceError handshakeFailed(QString message);
    static DadezizRPCServiceError protocolMismatch(QString expected, QString got);
    // The link went away while the call waited; the reason is always
    // "dadeziz_disconnected".
    static DadezizRPCServiceError transportClosed();

    Kind kind() const { return m_kind; }
    bool operator==(const DadezizRPCServiceError &other) const
    {
        return m_kind == other.m_kind && message() == other.message();
    }

private:
    DadezizRPCServiceError(Kind kind, QString message)
        : Error(std::move(message))
        , m_kind(kind)
    {
    }
    Kind m_kind;
};

// The application's end of the desktop RPC channel. start() connects to the
// engine's socket, proves with a system.capabilities call that both sides
// speak the expected protocol version, announces the application with one
// dadeziz_online event and then serves the engine's requests one at a
// time, each answered before the next frame is read. Lives on the GUI
// thread; never reconnects by itself: the supervisor calls start() after
// every engine (re)start. Each session's reading loop carries a
// generation: a loop that a later start() or stop() superseded ends without
// touching the new session.
class DadezizRPCService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)

public:
    DadezizRPCService(std::unique_ptr<UnixSocketTransport> transport,
                      DadezizRPCMethodDispatcher dispatcher, QString pidfilePath,
                      QString expectedProtocolVersion, double handshakeTimeoutSeconds,
                      platform::Clock &clock, QObject *parent = nullptr);
    ~DadezizRPCService() override;

    // Never throws: a failure is kept in lastError and leaves the service
    // offline with the transport closed.
    QCoro::Task<> start();
    // Ends the session: the loop, the transport and every pending call.
    void stop();

    bool isOnline() const { return m_online; }
    const std::optional<QString> &lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    // The service's own calls still waiting for their answer.
    qsizetype pendingCalls() const { return m_pending.size(); }
    // Whether a reading loop was started and not discarded (it may have
    // ended after a lost link), and whether it still runs.
    bool hasServerLoop() const { return m_hasServerLoop; }
    bool serverLoopRunning() const { return m_loopRunning; }
    const QString &pidfilePath() const { return m_pidfilePath; }
    UnixSocketTransport &transport() const { return *m_transport; }

    // "drpc_" and 16 lower-case hexadecimal digits.
    static QString newRequestID();
    // "system.capabilities timed out after 3.0s" for 3 seconds.
    static QString timeoutText(double seconds);

Q_SIGNALS:
    void isOnlineChanged();
    void lastErrorChanged();
    void pendingChanged();
    void serverLoopChanged();

private:
    struct PendingCall;

    QCoro::Task<> handshake();
    QCoro::Task<> sendFrame(const Frame &frame);
    void startServerLoop();
    static QCoro::Task<> serverLoop(QPointer<DadezizRPCService> self, quint64 generation);
    QCoro::Task<> sendResult(RPCResult result);
    void loopFailed(quint64 generation, const QString &description);
    void failStart(const QString &description);
    void failAllPending();
    void resolve(const RPCResult &result);
    void setOnline(bool online);
    void setLastError(std::optional<QString> text);
    void setServerLoop(bool exists, bool running);

    std::unique_ptr<UnixSocketTransport> m_transport;
    DadezizRPCMethodDispatcher m_dispatcher;
    QString m_pidfilePath;
    QString m_expectedProtocolVersion;
    double m_handshakeTimeoutSeconds;
    platform::Clock &m_clock;

    bool m_online = false;
    std::optional<QString> m_lastError;
    QHash<QString, std::shared_ptr<PendingCall>> m_pending;
    bool m_hasServerLoop = false;
    bool m_loopRunning = false;
    quint64 m_generation = 0;
};

// The textual description of a failure, as lastError shows it.
QString describeRPCFailure(const std::exception &error);

} // namespace vantor

#pragma once

#include "platform/Error.h"
#include "platform/TcpListeners.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace vantor::engine {

// Who listens on the engine's loopback port. Requests carry the user's chat
// text, secrets, the device id, the local-presence token and "/shutdown": a
// listener of another user must never receive any of them.
struct PortOwner
{
    enum class Kind { nobody, currentUser, otherUser };
    Kind kind = Kind::nobody;
    // The listening sockets of the current user (with currentUser).
    QList<quint64> inodes;

    bool operator==(const PortOwner &) const = default;
};

// The owner of a port with these listeners. Any listener of another user
// makes the port another user's, whatever else listens beside it.
PortOwner portOwner(const QList<platform::TcpListener> &listeners);

// The one check of who listens on the engine's port, made before every
// request, stream and shutdown the application sends there. The listening
// sockets are listed again on every check (the kernel's socket diagnostics:
// microseconds); the verdict is kept per set of listening sockets and is
// worked out again, logged and announced only when that set changes, so a new
// engine or another user's program is seen at the next request.
class EnginePortGuard : public QObject
{
    Q_OBJECT

public:
    static EnginePortGuard &shared();

    // Who listens on `port` now, read from the guard's tables (the system's
    // unless a test points them elsewhere) or from `procNet`.
    PortOwner owner(int port);
    PortOwner owner(int port, const QString &procNet);
    // Nothing may go to `port`: throws EnginePortError::otherUser when
    // another user's program listens there.
    void refuseOtherUser(int port);

    // Whether the listeners of `owner` answered /health as the engine does;
    // forgotten once other sockets listen on the port.
    bool isKnownEngine(int port, const PortOwner &owner);
    void noteEngine(int port, const PortOwner &owner);

    // Where every check without a folder of its own reads the listening
    // sockets: the system's tables, or (tests) a folder of tcp and tcp6
    // tables that fakes their owners.
    void setProcNet(QString procNet);
    QString procNet() const;

Q_SIGNALS:
    // A check found another user's program on `port`, where the one before
    // did not.
    void otherUserListening(int port);

private:
    explicit EnginePortGuard(QObject *parent = nullptr);

    struct Verdict
    {
        QList<platform::TcpListener> listeners;
        PortOwner owner;
        bool engine = false;
    };
    using Key = std::pair<QString, int>;

    mutable QMutex m_lock;
    QString m_procNet;
    QHash<Key, Verdict> m_verdicts;
};

// The current user's program that holds the port, when it can be seen.
std::optional<platform::SocketHolder> portHolder(const PortOwner &owner);

// The engine's port is taken by a program that is not the engine.
class EnginePortError : public Error
{
public:
    enum class Case { otherUser, otherProgram };

    // "Port 7533 is in use by another user's program"
    static EnginePortError otherUser(int port);
    // "Port 7533 is in use by python3", or "... by another program" when
    // the name cannot be seen.
    static EnginePortError otherProgram(int port, const QString &program);

    Case kind() const { return m_case; }
    int port() const { return m_port; }
    const QString &program() const { return m_program; }

private:
    EnginePortError(Case kind, int port, QString program, QString message)
        : Error(std::move(message))
        , m_case(kind)
        , m_port(port)
        , m_program(std::move(program))
    {
    }
    Case m_case;
    int m_port;
    QString m_program;
};

} // namespace vantor::engine

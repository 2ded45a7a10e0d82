#pragma once

#include "platform/Error.h"
#include "platform/TcpListeners.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor::engine {

// Who listens on the engine's loopback port. Requests carry the local-presence
// token and, from the supervisor, "/shutdown": a listener of another user
// must never receive them.
struct PortOwner
{
    enum class Kind { nobody, currentUser, otherUser };
    Kind kind = Kind::nobody;
    // The listening sockets of the current user (with currentUser).
    QList<quint64> inodes;
};

// Reads `procNet`/tcp and tcp6. Any listener of another user makes the port
// another user's, whatever else listens beside it.
PortOwner portOwner(int port, const QString &procNet = QStringLiteral("/proc/net"));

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

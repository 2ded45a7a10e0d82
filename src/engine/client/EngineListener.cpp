#include "engine/client/EngineListener.h"

namespace vantor::engine {

PortOwner portOwner(int port, const QString &procNet)
{
    PortOwner owner;
    if (port <= 0 || port > 0xffff)
        return owner;
    const uint self = platform::currentUid();
    for (const platform::TcpListener &listener :
         platform::loopbackListeners(quint16(port), procNet)) {
        if (listener.uid != self) {
            owner.kind = PortOwner::Kind::otherUser;
            owner.inodes.clear();
            return owner;
        }
        owner.kind = PortOwner::Kind::currentUser;
        owner.inodes.append(listener.inode);
    }
    return owner;
}

std::optional<platform::SocketHolder> portHolder(const PortOwner &owner)
{
    for (const quint64 inode : owner.inodes) {
        if (auto holder = platform::socketHolder(inode))
            return holder;
    }
    return std::nullopt;
}

EnginePortError EnginePortError::otherUser(int port)
{
    return EnginePortError(Case::otherUser, port, QString(),
                           QStringLiteral("Port %1 is in use by another user's program").arg(port));
}

EnginePortError EnginePortError::otherProgram(int port, const QString &program)
{
    const QString message = program.isEmpty()
            ? QStringLiteral("Port %1 is in use by another program").arg(port)
            : QStringLiteral("Port %1 is in use by %2").arg(port).arg(program);
    return EnginePortError(Case::otherProgram, port, program, message);
}

} // namespace vantor::engine

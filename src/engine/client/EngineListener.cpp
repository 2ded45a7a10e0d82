/*
 * Decides who owns the engine's port and remembers the verdict for each pair of table folder and
 * port. Every check lists the sockets again, compares them with the remembered list and works out
 * a new verdict only when they differ. noteEngine then marks a verdict as belonging to the engine,
 * and a changed socket list drops that mark. One mutex guards the folder and the verdicts, and it
 * is not held while the signal is emitted.
 */
#include "engine/client/EngineListener.h"

#include "platform/Log.h"

#include <QCoreApplication>

#include <algorithm>

VANTOR_DEFINE_LOG(lcEnginePort, "engine.port")

namespace vantor::engine {

PortOwner portOwner(const QList<platform::TcpListener> &listeners)
{
    // Without listeners the default kind, nobody, is returned.
    PortOwner owner;
    const uint self = platform::currentUid();
    for (const platform::TcpListener &listener : listeners) {
        if (listener.uid != self) {
            owner.kind = PortOwner::Kind::otherUser;
            // Inodes gathered before the foreign listener was met are dropped, so the list is
            // filled only for currentUser.
            owner.inodes.clear();
            return owner;
        }
        owner.kind = PortOwner::Kind::currentUser;
        owner.inodes.append(listener.inode);
    }
    return owner;
}

namespace {

QString kindName(PortOwner::Kind kind)
{
    switch (kind) {
    case PortOwner::Kind::nobody:
        return QStringLiteral("nobody");
    case PortOwner::Kind::currentUser:
        return QStringLiteral("current-user");
    case PortOwner::Kind::otherUser:
        return QStringLiteral("other-user");
    }
    return QString();
}

} // namespace

EnginePortGuard &EnginePortGuard::shared()
{
    // Built once, even under concurrent first calls, and never deleted, so it stays usable while
    // other statics are destroyed.
    static EnginePortGuard *guard = [] {
        auto *made = new EnginePortGuard;
        // Its announcements reach the supervisor on the GUI thread, whichever
        // thread checked first.
        if (QCoreApplication *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *guard;
}

EnginePortGuard::EnginePortGuard(QObject *parent)
    : QObject(parent)
    , m_procNet(platform::kSystemProcNet.toString())
{
}

PortOwner EnginePortGuard::owner(int port)
{
    // procNet() has released the mutex before the overload takes it; QMutex is not recursive.
    return owner(port, procNet());
}

PortOwner EnginePortGuard::owner(int port, const QString &procNet)
{
    if (port <= 0 || port > 0xffff)
        return {};
    QList<platform::TcpListener> listeners = platform::loopbackListeners(quint16(port), procNet);
    // Sorting makes the comparison below independent of the listing order: sockets 7, 5 and then
    // 5, 7 count as unchanged.
    std::sort(listeners.begin(), listeners.end(),
              [](const platform::TcpListener &a, const platform::TcpListener &b) {
                  return a.inode < b.inode;
              });
    PortOwner verdict;
    bool announce = false;
    {
        QMutexLocker lock(&m_lock);
        const Key key {procNet, port};
        const auto known = m_verdicts.constFind(key);
        if (known != m_verdicts.cend() && known->listeners == listeners)
            return known->owner;
        const PortOwner before = known != m_verdicts.cend() ? known->owner : PortOwner {};
        verdict = portOwner(listeners);
        // Replacing the entry resets its engine mark, so new sockets must prove themselves again.
        m_verdicts.insert(key, Verdict {listeners, verdict, false});
        // Only the change to another user is announced. If that user's sockets change again, the
        // verdict is renewed but no second signal goes out.
        announce = verdict.kind == PortOwner::Kind::otherUser
                && before.kind != PortOwner::Kind::otherUser;
        qCInfo(lcEnginePort).noquote()
                << platform::LogLine(u"engine-port"_qs, u"listener changed"_qs)
                           .kv(u"port", port)
                           .kv(u"owner", kindName(verdict.kind))
                           .kv(u"sockets", listeners.size())
                           .text();
    }
    // Emitted after the lock's scope has ended: a directly connected slot may call back into the
    // guard and would otherwise deadlock.
    if (announce)
        Q_EMIT otherUserListening(port);
    return verdict;
}

void EnginePortGuard::refuseOtherUser(int port)
{
    if (owner(port).kind == PortOwner::Kind::otherUser)
        throw EnginePortError::otherUser(port);
}

bool EnginePortGuard::isKnownEngine(int port, const PortOwner &owner)
{
    QMutexLocker lock(&m_lock);
    const auto known = m_verdicts.constFind(Key {m_procNet, port});
    // Comparing the owner, inodes included, ties the answer to the sockets the caller saw.
    return known != m_verdicts.cend() && known->engine && known->owner == owner;
}

void EnginePortGuard::noteEngine(int port, const PortOwner &owner)
{
    QMutexLocker lock(&m_lock);
    const auto known = m_verdicts.find(Key {m_procNet, port});
    // If the sockets changed while the caller was probing, the stored owner differs and the mark
    // is not set.
    if (known != m_verdicts.end() && known->owner == owner)
        known->engine = true;
}

void EnginePortGuard::setProcNet(QString procNet)
{
    QMutexLocker lock(&m_lock);
    m_procNet = std::move(procNet);
}

QString EnginePortGuard::procNet() const
{
    QMutexLocker lock(&m_lock);
    return m_procNet;
}

std::optional<platform::SocketHolder> portHolder(const PortOwner &owner)
{
    // The first socket whose holder can be seen decides. For another user's port the list is
    // empty, and so is the result.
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
    // The port is filled in before the name, so a "%1" inside a program's name stays as it is.
    const QString message = program.isEmpty()
            ? QStringLiteral("Port %1 is in use by another program").arg(port)
            : QStringLiteral("Port %1 is in use by %2").arg(port).arg(program);
    return EnginePortError(Case::otherProgram, port, program, message);
}

} // namespace vantor::engine

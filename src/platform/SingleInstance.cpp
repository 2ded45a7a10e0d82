/*
 * Makes one process per folder the primary and gives later ones a way to hand it a message.
 * start() settles the role by the lock file, and the socket file is removed and created only while
 * the lock is held, so clearing a leftover cannot cut off a live listener. From then on the
 * primary works from signals: onNewConnection() ties each socket to readFrom(), which waits for a
 * whole frame, acknowledges it and emits messageReceived(). sendToPrimary() is the blocking other
 * end, meant for a process that start() made secondary.
 */
#include "platform/SingleInstance.h"

#include "platform/Log.h"
#include "platform/Paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

VANTOR_DEFINE_LOG(lcSingleInstance, "single-instance")

namespace vantor::platform {

namespace {

constexpr int kConnectionTimeoutMs = 5000;
constexpr char kAck = 'k';

} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? runtimeFolder() : std::move(folder))
{
}

// The socket is closed before the members go, and with m_lock goes the lock. In the other order a
// new primary could already have its own socket at the same path when this one is taken down.
// m_server is null unless start() got the lock.
SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::runtimeFolder()
{
    // The variable counts only when it names an existing absolute folder: a relative one would
    // give two processes with different working folders two different locks.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        const QString folder = QDir::cleanPath(runtime) + u'/' + Paths::bundleIdentifier();
        if (Paths::ensurePrivateDir(folder))
            return folder;
    }
    return Paths::tempDir();
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/instance.sock");
}

SingleInstance::Role SingleInstance::start()
{
    if (!Paths::ensurePrivateDir(m_folder)) {
        qCWarning(lcSingleInstance).noquote()
                << LogLine(u"single-instance"_qs, u"folder unusable"_qs).kv(u"path", m_folder);
        return m_role = Role::failed;
    }
    m_lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/instance.lock"));
    // A live instance may run for days: only a lock whose process is gone is stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return m_role = Role::secondary;
    }
    // The lock is ours, so a socket file left behind belongs to a dead instance.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        qCWarning(lcSingleInstance).noquote() << LogLine(u"single-instance"_qs, u"listen failed"_qs)
                                                         .kv(u"error", m_server->errorString());
        return m_role = Role::failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return m_role = Role::primary;
}

void SingleInstance::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied. Bytes can
    // arrive before readyRead is connected, hence the direct readFrom() call at the end of each
    // round. The socket is also the timer's context, so the timeout does not fire on a deleted
    // socket.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A peer that never finishes its message is dropped.
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    // Called again on each arrival, so nothing is consumed until the frame is complete: the length
    // is only peeked at. A 300-byte message has the head 00 00 01 2C and is taken once 304 bytes
    // are there.
    if (socket->bytesAvailable() < 4)
        return;
    char head[4];
    socket->peek(head, 4);
    const qint32 length = qFromBigEndian<qint32>(head);
    if (length < 0 || length > maxMessageBytes) {
        qCWarning(lcSingleInstance).noquote()
                << LogLine(u"single-instance"_qs, u"message refused"_qs).kv(u"bytes", length);
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + length)
        return;
    socket->read(4);
    const QByteArray message = socket->read(length);
    // The answer goes out before the signal, so it means "received", not "handled", and a slow
    // receiver of messageReceived() does not keep the sender waiting.
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT messageReceived(message);
}

bool SingleInstance::sendToPrimary(const QByteArray &message, int timeoutMs)
{
    if (message.size() > maxMessageBytes)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // The running instance may hold the lock but not listen yet.
            QThread::msleep(50);
            continue;
        }
        char head[4];
        qToBigEndian<qint32>(qint32(message.size()), head);
        socket.write(head, 4);
        socket.write(message);
        // Only a failed connection is retried. Once the message may have left, a failure ends the
        // call, so that one call cannot deliver it twice.
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        while (socket.bytesAvailable() < 1) {
            if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
        }
        char ack = 0;
        socket.read(&ack, 1);
        return ack == kAck;
    }
    return false;
}

} // namespace vantor::platform

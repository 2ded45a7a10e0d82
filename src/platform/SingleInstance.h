#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace vantor::platform {

// Keeps one running instance per user. The first process to start takes a
// lock file and listens on a local socket in the user's private runtime
// folder; a later start finds the lock taken, hands its message (the deep link
// or request it was started with) to the running instance and exits.
//
// Messages are framed as a 4-byte big-endian length and the payload, and the
// running instance answers one byte to say it took the message. Only the
// owner can reach the socket: it sits in a 0700 folder and is created with
// user-only access.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role { primary, secondary, failed };

    // Largest message a running instance accepts; longer ones are refused.
    static constexpr qint32 maxMessageBytes = 64 * 1024;

    // `folder` holds the lock and the socket; empty picks runtimeFolder().
    explicit SingleInstance(QString folder = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/run.morvane.quillmar (0700), or the private temporary
    // folder when there is no usable runtime folder.
    static QString runtimeFolder();

    // Takes the lock and listens (primary), or finds another instance running
    // (secondary). `failed` when the folder cannot be used or the socket
    // cannot be opened.
    Role start();
    Role role() const { return m_role; }
    QString socketPath() const;

    // From a secondary: delivers `message` to the running instance, retrying
    // while it is still starting. True when it acknowledged the message. The
    // running instance answers from its event loop, which its own start-up
    // (the window, the web engine) can hold for several seconds on a slow
    // machine; a link given up on is lost, so the wait is generous.
    bool sendToPrimary(const QByteArray &message, int timeoutMs = 15000);

Q_SIGNALS:
    // On the primary: a later start handed over `message`.
    void messageReceived(const QByteArray &message);

private:
    void onNewConnection();
    void readFrom(QLocalSocket *socket);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    Role m_role = Role::failed;
};

} // namespace vantor::platform

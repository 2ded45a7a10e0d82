/*
 * Runs gnome-keyring-daemon as a child process and works with the Secret Service it puts on the
 * session bus. start() returns true only once the service's name is registered, so the calls that
 * need the service can follow it directly. Locking is a D-Bus call, while lookups and stores each
 * run secret-tool as a separate process and reach the daemon through the bus, not through
 * m_daemon.
 */
#include "support/KeyringDaemon.h"

#include "support/ChildProcess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QThread>

namespace vantor::test {

namespace {

const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");

// A bus query that fails counts as not registered, so start() simply asks again.
bool serviceRegistered()
{
    const auto reply = QDBusConnection::sessionBus().interface()->isServiceRegistered(kSecretsName);
    return reply.isValid() && reply.value();
}

} // namespace

KeyringDaemon::~KeyringDaemon()
{
    stop();
}

bool KeyringDaemon::start()
{
    m_daemon.setProgram(QStringLiteral("gnome-keyring-daemon"));
    // In the foreground the daemon stays the process that m_daemon holds, so stop() can end it;
    // --unlock makes it read the password from its standard input.
    m_daemon.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                           QStringLiteral("--components=secrets")});
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000)) {
        qWarning("gnome-keyring-daemon did not start: %s", qPrintable(m_daemon.errorString()));
        return false;
    }
    // The login keyring's password, then end of input.
    m_daemon.write("test-keyring-password");
    m_daemon.waitForBytesWritten(5000);
    m_daemon.closeWriteChannel();
    // A started process has not yet claimed its name, so the bus is asked every 50 ms for up to 10
    // s, at most about 200 times.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (serviceRegistered())
            return true;
        QThread::msleep(50);
    }
    qWarning("gnome-keyring-daemon did not register %s", qPrintable(kSecretsName));
    return false;
}

void KeyringDaemon::stop()
{
    endChild(m_daemon);
}

bool KeyringDaemon::lock()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
            kSecretsName, QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    // Lock takes an array of object paths, so even a single collection goes in a list.
    call << QVariant::fromValue(QList<QDBusObjectPath> {
            QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    // A call that gets no answer within 10 s also ends up here, as an error reply.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qWarning("locking the keyring failed: %s", qPrintable(reply.errorMessage()));
        return false;
    }
    return true;
}

std::optional<QByteArray> KeyringDaemon::lookup(const QString &service, const QString &account)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("service"), service,
                QStringLiteral("account"), account});
    // No value also stands for a tool that could not start or took over 10 s.
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

bool KeyringDaemon::store(const QString &service, const QString &account, const QByteArray &secret)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("store"), QStringLiteral("--label=test item"),
                QStringLiteral("service"), service, QStringLiteral("account"), account});
    if (!tool.waitForStarted(5000))
        return false;
    tool.write(secret);
    tool.waitForBytesWritten(5000);
    // secret-tool reads the secret until its input ends; left open, it would keep waiting and the
    // wait below would time out.
    tool.closeWriteChannel();
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

} // namespace vantor::test

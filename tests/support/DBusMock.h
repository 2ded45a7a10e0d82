#pragma once

// Mock desktop services (python3-dbusmock) on the test's private session bus,
// and what the mock notification server offers a test: the calls it received
// and the signals a user's click would make it send.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QVariantList>

namespace vantor::test {

inline const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

// One dbusmock template on the session bus for the life of the object.
class MockService
{
public:
    MockService(const QString &templateName, const QString &busName)
        : m_busName(busName)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                         QStringLiteral("--session"), QStringLiteral("--template"), templateName});
    }
    ~MockService()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    bool waitUntilReady()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        for (int i = 0; i < 200; ++i) {
            if (bus->isServiceRegistered(m_busName))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(50);
        }
        return false;
    }

private:
    QString m_busName;
    QProcess m_process;
};

// Makes the mock notification server send one of its signals
// ("ActionInvoked", "NotificationClosed").
inline bool emitNotificationSignal(const QString &name, const QString &signature,
                                   const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
            kNotifications, QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    call << kNotifications << name << signature << QVariant::fromValue(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type()
            == QDBusMessage::ReplyMessage;
}

// The arguments of every `method` call the mock notification server
// received, oldest first.
inline QList<QVariantList> notificationServerCalls(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
            kNotifications, QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"));
    call << method;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        qulonglong timestamp = 0;
        QVariantList args;
        arg.beginStructure();
        arg >> timestamp >> args;
        arg.endStructure();
        calls.append(args);
    }
    arg.endArray();
    return calls;
}

// The arguments of every Notify call the mock server received, oldest first.
inline QList<QVariantList> notifyCalls()
{
    return notificationServerCalls(QStringLiteral("Notify"));
}

} // namespace vantor::test

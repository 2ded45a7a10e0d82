#pragma once

// A desktop portal with a file chooser on the test's private session bus, on
// a connection of its own: it answers each OpenFile on the caller's request
// object, as the real portal does once the person has chosen.
#include "platform/PortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <memory>

namespace vantor::test {

class FakePortal : public QDBusVirtualObject
{
public:
    struct Request
    {
        QString parentWindow;
        QString title;
        QVariantMap options;
    };

    QList<Request> requests;
    // The next answer: 0 chosen, 1 cancelled; with these files.
    uint response = 0;
    QStringList uris;

    explicit FakePortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() == u"org.freedesktop.DBus.Properties"
            && message.member() == u"Get") {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(4)))));
            return true;
        }
        if (message.interface() != QLatin1String(platform::PortalFileChooser::interface)
            || message.member() != u"OpenFile" || message.arguments().size() != 3)
            return false;
        Request request;
        request.parentWindow = message.arguments().at(0).toString();
        request.title = message.arguments().at(1).toString();
        request.options = qdbus_cast<QVariantMap>(message.arguments().at(2));
        requests.append(request);
        const QString path = platform::PortalFileChooser::requestPath(
                message.service(),
                request.options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        // The person takes a moment.
        QTimer::singleShot(100, [bus = m_bus, path, code = response, files = uris] {
            QDBusMessage answer = QDBusMessage::createSignal(
                    path, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"));
            answer << code << QVariantMap {{QStringLiteral("uris"), files}};
            QDBusConnection(bus).send(answer);
        });
        return true;
    }

    QString introspect(const QString &) const override { return {}; }

private:
    QDBusConnection m_bus;
};

// The fake portal, serving under the portal's name while it runs.
class FakePortalService
{
public:
    ~FakePortalService() { stop(); }

    // False when the bus is not there or the name is taken.
    bool start()
    {
        m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName());
        if (!m_bus.isConnected())
            return false;
        portal = std::make_unique<FakePortal>(m_bus);
        return m_bus.registerVirtualObject(QString::fromLatin1(platform::PortalFileChooser::path),
                                           portal.get())
                && m_bus.registerService(QString::fromLatin1(platform::PortalFileChooser::service));
    }

    void stop()
    {
        if (!portal)
            return;
        m_bus.unregisterService(QString::fromLatin1(platform::PortalFileChooser::service));
        m_bus.unregisterObject(QString::fromLatin1(platform::PortalFileChooser::path));
        portal.reset();
        QDBusConnection::disconnectFromBus(connectionName());
        m_bus = QDBusConnection(QString());
    }

    std::unique_ptr<FakePortal> portal;

private:
    static QString connectionName() { return QStringLiteral("portal"); }

    QDBusConnection m_bus {QString()};
};

} // namespace vantor::test

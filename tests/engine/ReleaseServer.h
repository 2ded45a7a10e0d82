#pragma once

// A release server on loopback for the helper installer's tests: answers
// GET requests from a route table, optionally dribbling the body out in
// small chunks so that a download can be watched and cancelled midway.

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

class ReleaseServer : public QObject
{
    Q_OBJECT

public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        // 0: the whole body at once; otherwise this many bytes per tick.
        int chunkSize = 0;
        int chunkDelayMs = 0;
        // Send the headers, then nothing more.
        bool stall = false;
    };

    explicit ReleaseServer(QObject *parent = nullptr)
        : QObject(parent)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &ReleaseServer::accept);
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl baseURL() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/releases/").arg(m_server.serverPort()));
    }
    void setRoute(const QString &path, Route route) { m_routes.insert(path, std::move(route)); }
    // Paths of the requests received, in order.
    const QStringList &requests() const { return m_requests; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (buffer->size() > 64 * 1024) {
                    socket->abort();
                    return;
                }
                if (!buffer->contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                const QList<QByteArray> requestLine =
                        buffer->left(buffer->indexOf("\r\n")).split(' ');
                const QString path =
                        requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
                m_requests.append(path);
                answer(socket, m_routes.value(path, Route {404, QByteArrayLiteral("not found")}));
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static QByteArray reasonPhrase(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 404:
            return "Not Found";
        default:
            return "Status";
        }
    }

    void answer(QTcpSocket *socket, const Route &route)
    {
        const QByteArray body = route.status == 204 ? QByteArray() : route.body;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' '
                + reasonPhrase(route.status) + "\r\nContent-Type: application/octet-stream\r\n";
        if (route.status != 204)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (route.stall)
            return;
        if (route.chunkSize <= 0) {
            socket->write(body);
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        auto offset = std::make_shared<qsizetype>(0);
        QPointer<QTcpSocket> guard(socket);
        connect(timer, &QTimer::timeout, socket, [guard, timer, body, offset, route] {
            if (!guard)
                return;
            guard->write(body.mid(*offset, route.chunkSize));
            *offset += route.chunkSize;
            if (*offset >= body.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start(route.chunkDelayMs);
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
};

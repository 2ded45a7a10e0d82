/*
 * Each new connection gets a growing buffer, and once the request's header block is complete its
 * path is counted and looked up in the route table. The headers go out at once; the body then
 * follows from a timer owned by the socket, which closes the connection after the last piece.
 * Everything runs on signals, so the thread that owns the server must keep its event loop running
 * while a test waits. Routes are copied when a request is answered, so a later setRoute affects
 * new requests only.
 */
#pragma once

// A small HTTP server on loopback for the resource download tests: answers
// GET requests from a route table with a status, a declared length (or
// chunked transfer), a body sent in pieces, a redirect, or silence after the
// headers. It counts the requests of every path.

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class ResourceServer : public QObject
{
    Q_OBJECT

public:
    // The defaults give a plain 200 answer with an empty body, so a test sets just the fields it
    // is about.
    struct Route
    {
        int status = 200;
        QByteArray body;
        // The Content-Length sent; none with `chunked`.
        std::optional<qint64> declaredLength;
        bool chunked = false;
        // Bytes per write and the pause between writes (0: all at once).
        int pieceSize = 0;
        // Milliseconds. The first piece also waits this long, because it too is sent from the
        // timer.
        int pieceDelayMs = 0;
        // Send the headers and this many body bytes, then nothing.
        std::optional<qint64> stallAfter;
        // Sent as the Location header when not empty; a redirect also needs a matching `status`.
        QByteArray location;
    };

    explicit ResourceServer(QObject *parent = nullptr)
        : QObject(parent)
    {
        // Port 0 lets the system pick a free port, so servers can run side by side; url() reads
        // the port that was chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &ResourceServer::accept);
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void setRoute(const QString &path, Route route) { m_routes.insert(path, std::move(route)); }
    // An unknown path gives 0 and adds no entry to the map.
    int hits(const QString &path) const { return m_hits.value(path); }
    int totalHits() const
    {
        int total = 0;
        for (int n : m_hits)
            total += n;
        return total;
    }

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // Shared with the lambda below, because a request may arrive in several reads.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // The blank line ends the headers. The property limits each connection to one
                // answer, even if more bytes arrive later.
                if (!buffer->contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                // "GET /a.bin?x=1 HTTP/1.1" splits into three parts and the middle one is the
                // path. The query stays in it, so a route or a hit count must be asked for with
                // the query too.
                const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
                const QString path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
                // Counted before the lookup, so requests that end in a 404 are included.
                m_hits[path] += 1;
                Route missing;
                missing.status = 404;
                missing.body = "not found";
                answer(socket, m_routes.value(path, missing));
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static QByteArray framed(const QByteArray &piece, bool chunked)
    {
        // An empty piece is not framed, because a chunk of size zero would end the body.
        if (!chunked || piece.isEmpty())
            return piece;
        // The size is in hexadecimal: a piece of 26 bytes starts with "1a".
        return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }

    void answer(QTcpSocket *socket, const Route &route)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status)
                + " Status\r\n"
                  "Content-Type: application/octet-stream\r\nConnection: close\r\n";
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        // A declared length may differ from the real body size, which lets a test announce more or
        // fewer bytes than are sent.
        if (route.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else
            head += "Content-Length: "
                    + QByteArray::number(route.declaredLength.value_or(route.body.size())) + "\r\n";
        socket->write(head + "\r\n");
        QByteArray body = route.body;
        // No timer is started here, so the connection stays open until the client gives up.
        if (route.stallAfter) {
            socket->write(framed(body.left(*route.stallAfter), route.chunked));
            return;
        }
        // At least 1, so that an empty body still gives a valid step.
        const int piece =
                route.pieceSize > 0 ? route.pieceSize : int(std::max<qsizetype>(1, body.size()));
        auto offset = std::make_shared<qsizetype>(0);
        QPointer<QTcpSocket> guard(socket);
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [guard, timer, body, offset, piece, route] {
            if (!guard)
                return;
            // A body of 10 bytes with pieces of 4 goes out as 4, 4 and 2; the fourth tick finds
            // nothing left and closes the connection.
            if (*offset < body.size()) {
                guard->write(framed(body.mid(*offset, piece), route.chunked));
                *offset += piece;
                return;
            }
            timer->stop();
            // The zero-size chunk tells the client that a chunked body is complete.
            if (route.chunked)
                guard->write("0\r\n\r\n");
            guard->disconnectFromHost();
        });
        timer->start(route.pieceDelayMs);
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, int> m_hits;
};

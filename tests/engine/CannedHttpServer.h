#pragma once

// A loopback HTTP server for the tests of the engine's own HTTP reader: it
// reads each request whole, answers it with bytes given in advance, written
// in one piece or in parts with pauses between them, and then closes the
// connection or leaves it open. It frames nothing itself, so a test can send
// any answer, cut anywhere.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace vantor::test {

class CannedHttpServer
{
public:
    enum class Then { close, stayOpen };

    CannedHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    bool isListening() const { return m_server.isListening(); }
    int port() const { return m_server.serverPort(); }
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

    // Every request from now on is answered with `parts`, `pauseMs` apart.
    void answer(QList<QByteArray> parts, Then then, int pauseMs = 0)
    {
        m_parts = std::move(parts);
        m_then = then;
        m_pauseMs = pauseMs;
        m_quiet = false;
    }
    void answer(const QByteArray &whole, Then then) { answer(QList<QByteArray> {whole}, then); }
    // Requests are read but never answered.
    void stayQuiet() { m_quiet = true; }

    // The requests received so far, each as it arrived (head and body).
    const QList<QByteArray> &requests() const { return m_requests; }
    int openConnections() const
    {
        int open = 0;
        for (const QPointer<QTcpSocket> &socket : m_sockets)
            open += socket && socket->state() == QAbstractSocket::ConnectedState;
        return open;
    }

    // "HTTP/1.1 200 OK" with the headers and a chunked body of `chunks`; the
    // terminating zero-size chunk is left to the caller.
    static QByteArray chunkedHead(const QByteArray &contentType = "text/event-stream")
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType
                + "\r\nTransfer-Encoding: chunked\r\n\r\n";
    }
    static QByteArray chunk(const QByteArray &data)
    {
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }
    static QByteArray lastChunk() { return "0\r\n\r\n"; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            m_sockets.append(socket);
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                if (!isWholeRequest(*received))
                    return;
                m_requests.append(*received);
                received->clear();
                if (!m_quiet)
                    write(socket, 0);
            });
        }
    }

    static bool isWholeRequest(const QByteArray &bytes)
    {
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        static const QRegularExpression length(QStringLiteral("(?im)^content-length:\\s*(\\d+)"));
        const QRegularExpressionMatch match =
                length.match(QString::fromLatin1(bytes.left(headEnd + 2)));
        const qsizetype body = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        return bytes.size() >= headEnd + 4 + body;
    }

    void write(QTcpSocket *socket, qsizetype part)
    {
        if (part < m_parts.size()) {
            socket->write(m_parts.at(part));
            socket->flush();
            QPointer<QTcpSocket> guard(socket);
            const auto next = [this, guard, part] {
                if (guard)
                    write(guard, part + 1);
            };
            if (m_pauseMs > 0)
                QTimer::singleShot(m_pauseMs, socket, next);
            else
                next();
            return;
        }
        // A graceful close: whatever was written still arrives first.
        if (m_then == Then::close)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QList<QByteArray> m_parts;
    Then m_then = Then::close;
    int m_pauseMs = 0;
    bool m_quiet = false;
    QList<QByteArray> m_requests;
};

} // namespace vantor::test

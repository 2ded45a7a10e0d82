#pragma once

#include "core/Message.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace vantor::cloud {

// What the cloud's push channel delivers. The channel's frame format is not
// defined yet, so every frame, text or binary, arrives as `connected`; the
// other kinds are the ones its frames are meant to carry.
struct WSMessage
{
    enum class Kind { newMessage, typing, agentProgress, connected, disconnected };

    Kind kind = Kind::connected;
    std::optional<Message> message; // newMessage
    QString userID;                 // typing
    QString channelID;              // typing
    QString messageID;              // agentProgress
    QString progress;               // agentProgress

    static WSMessage connected() { return {}; }
};

// receive without a connection.
class WSError : public vantor::Error
{
public:
    enum class Case { notConnected };

    static WSError notConnected();
    Case errorCase() const { return m_case; }
    friend bool operator==(const WSError &a, const WSError &b) { return a.m_case == b.m_case; }
    friend size_t qHash(const WSError &error, size_t seed = 0) noexcept
    {
        return ::qHash(int(error.m_case), seed);
    }

private:
    WSError(Case errorCase, QString description);
    Case m_case;
};

// The socket failed or closed: the socket's own error text.
class WSSocketError : public vantor::Error
{
public:
    using vantor::Error::Error;
};

// One WebSocket connection to a fixed address, handing its frames to the
// caller one at a time. Nothing reconnects by itself. Frames wait in a queue
// of at most kMaxQueuedFrames; later ones are dropped and logged. GUI thread.
class WSClient
{
public:
    static constexpr int kMaxQueuedFrames = 1024;

    explicit WSClient(QUrl url);
    ~WSClient();
    WSClient(const WSClient &) = delete;
    WSClient &operator=(const WSClient &) = delete;

    const QUrl &url() const { return m_url; }
    bool hasConnection() const { return m_connection != nullptr; }
    // Frames received and not yet handed out on the current connection.
    int queuedFrameCount() const;

    // Opens a new connection; an earlier one is closed first (going away).
    // The handshake goes on in the background; its outcome shows in receive.
    void connect();
    // Closes the connection with code 1001 and no reason; harmless without
    // one. A receive waiting meanwhile fails with the closed socket's error.
    void disconnect();
    // The next frame. Throws WSError (notConnected) without a connection,
    // WSSocketError once the socket failed or closed.
    QCoro::Task<WSMessage> receive();

    class Connection;

private:
    QUrl m_url;
    std::shared_ptr<Connection> m_connection;
};

} // namespace vantor::cloud

#pragma once

#include "platform/Error.h"

#include <QByteArray>

#include <QCoroTask>

namespace vantor {

// A failure of the socket link. Equal when kind and message are.
class TransportError : public Error
{
public:
    enum class Kind { connectFailed, connectionFailed, notConnected, unexpectedEOF };

    static TransportError connectFailed(QString message)
    {
        return TransportError(Kind::connectFailed, std::move(message));
    }
    static TransportError connectionFailed(QString message)
    {
        return TransportError(Kind::connectionFailed, std::move(message));
    }
    static TransportError notConnected()
    {
        return TransportError(Kind::notConnected, QStringLiteral("not connected"));
    }
    static TransportError unexpectedEOF()
    {
        return TransportError(Kind::unexpectedEOF, QStringLiteral("unexpected end of stream"));
    }

    Kind kind() const { return m_kind; }
    bool operator==(const TransportError &other) const
    {
        return m_kind == other.m_kind && message() == other.message();
    }

private:
    TransportError(Kind kind, QString message)
        : Error(std::move(message))
        , m_kind(kind)
    {
    }
    Kind m_kind;
};

// What the RPC service needs of the socket: connect, whole-frame sends, frame
// receives from a single reading loop, close. Used from one thread.
class UnixSocketTransport
{
public:
    virtual ~UnixSocketTransport() = default;

    // Only when no connection is held (fresh, or after close()). Throws
    // TransportError::connectFailed.
    virtual QCoro::Task<> connect() = 0;
    // One whole frame as encoded; returns when the bytes left for the peer.
    virtual QCoro::Task<> send(QByteArray bytes) = 0;
    // One frame body; throws TransportError or CodecError.
    virtual QCoro::Task<QByteArray> receiveFrame() = 0;
    // Drops the connection; harmless when there is none. A read waiting on
    // it ends with notConnected.
    virtual void close() = 0;
    virtual bool isConnected() const = 0;
};

} // namespace vantor

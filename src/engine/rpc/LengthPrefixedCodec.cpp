/*
 * Turns a body into a length-prefixed frame and back: encode() writes the header, bodyLength()
 * checks a received one, and decode() calls it between two reads supplied by the caller. Sizes are
 * checked before any body byte is copied or requested, so an excessive announced length never
 * leads to a read of that size.
 */
#include "engine/rpc/LengthPrefixedCodec.h"

#include <QtEndian>

namespace vantor {

CodecError::CodecError(Kind kind, QString message, qint64 size, qint64 got)
    : Error(std::move(message))
    , m_kind(kind)
    , m_size(size)
    , m_got(got)
{
}

CodecError CodecError::frameTooLarge(qint64 declared)
{
    return CodecError(Kind::frameTooLarge,
                      QStringLiteral("frame too large: declared %1 bytes, at most %2")
                              .arg(declared)
                              .arg(LengthPrefixedCodec::maxFrameBytes),
                      declared, 0);
}

CodecError CodecError::bodyTooLarge(qint64 actual)
{
    return CodecError(Kind::bodyTooLarge,
                      QStringLiteral("frame body too large: %1 bytes, at most %2")
                              .arg(actual)
                              .arg(LengthPrefixedCodec::maxFrameBytes),
                      actual, 0);
}

CodecError CodecError::shortRead(qint64 needed, qint64 got)
{
    return CodecError(Kind::shortRead,
                      QStringLiteral("short read: needed %1, got %2").arg(needed).arg(got), needed,
                      got);
}

CodecError CodecError::emptyFrame()
{
    return CodecError(Kind::emptyFrame, QStringLiteral("empty frame"), 0, 0);
}

namespace LengthPrefixedCodec {

QByteArray encode(QByteArrayView body)
{
    if (body.size() > maxFrameBytes)
        throw CodecError::bodyTooLarge(body.size());
    QByteArray frame;
    frame.reserve(body.size() + headerBytes);
    char header[headerBytes];
    // A body of 300 bytes gets the header 00 00 01 2C. The limit checked above lies far below the
    // quint32 range, so the cast loses nothing.
    qToBigEndian(quint32(body.size()), header);
    frame.append(header, headerBytes);
    frame.append(body.data(), body.size());
    return frame;
}

qint64 bodyLength(QByteArrayView header)
{
    Q_ASSERT(header.size() == headerBytes);
    // Widened from unsigned, so FF FF FF FF becomes 4294967295 and is refused as too large, not
    // read as a negative length.
    const qint64 length = qFromBigEndian<quint32>(header.data());
    if (length == 0)
        throw CodecError::emptyFrame();
    if (length > maxFrameBytes)
        throw CodecError::frameTooLarge(length);
    return length;
}

QCoro::Task<QByteArray> decode(ReadExactly read)
{
    QCoro::Task<QByteArray> headerRead = read(headerBytes);
    const QByteArray header = co_await headerRead;
    // Catches a read that returns too little without throwing; bodyLength() merely asserts the
    // size before reading four bytes.
    if (header.size() != headerBytes)
        throw CodecError::shortRead(headerBytes, header.size());
    const qint64 length = bodyLength(header);
    QCoro::Task<QByteArray> bodyRead = read(length);
    QByteArray body = co_await bodyRead;
    if (body.size() != length)
        throw CodecError::shortRead(length, body.size());
    co_return body;
}

} // namespace LengthPrefixedCodec

} // namespace vantor

#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>

#include <QCoroTask>

#include <functional>

namespace vantor {

// A frame that cannot be encoded or decoded. Equal when kind and payload are.
class CodecError : public Error
{
public:
    enum class Kind { frameTooLarge, bodyTooLarge, shortRead, emptyFrame };

    // A received header announcing more than maxFrameBytes; no body byte was read.
    static CodecError frameTooLarge(qint64 declared);
    // An outgoing body longer than maxFrameBytes; nothing was written.
    static CodecError bodyTooLarge(qint64 actual);
    // The reading operation delivered `got` bytes where `needed` were asked for.
    static CodecError shortRead(qint64 needed, qint64 got);
    // A received header of length 0.
    static CodecError emptyFrame();

    Kind kind() const { return m_kind; }
    // frameTooLarge: the declared length; bodyTooLarge: the body's length;
    // shortRead: the bytes asked for.
    qint64 size() const { return m_size; }
    // shortRead: the bytes delivered.
    qint64 got() const { return m_got; }

    bool operator==(const CodecError &other) const
    {
        return m_kind == other.m_kind && m_size == other.m_size && m_got == other.m_got;
    }

private:
    CodecError(Kind kind, QString message, qint64 size, qint64 got);

    Kind m_kind;
    qint64 m_size;
    qint64 m_got;
};

// The byte layer of the desktop RPC channel: each frame is a 4-byte unsigned
// big-endian body length followed by the body, with nothing between frames.
namespace LengthPrefixedCodec {

// Bounds the body; the header is not counted. A body of exactly this size is
// allowed both ways.
inline constexpr qint64 maxFrameBytes = 4 * 1024 * 1024;
inline constexpr qint64 headerBytes = 4;

// Header and body in one buffer allocated once, so a frame always leaves in
// one write. Throws CodecError::bodyTooLarge.
QByteArray encode(QByteArrayView body);

// The body length a header announces; throws emptyFrame or frameTooLarge.
qint64 bodyLength(QByteArrayView header);

// Reads exactly `n` bytes or throws.
using ReadExactly = std::function<QCoro::Task<QByteArray>(qint64 n)>;

// One frame through `read`: the header, then the body. Throws CodecError or
// whatever `read` throws, unchanged. An oversized or empty header leaves the
// stream inside a frame: the caller must abandon it.
QCoro::Task<QByteArray> decode(ReadExactly read);

} // namespace LengthPrefixedCodec

} // namespace vantor

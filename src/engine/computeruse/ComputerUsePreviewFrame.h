#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One live still image of what a computer-use agent works on, with the
// agent's pointer on it. Both records exist only through their validating
// construction, so every frame the application holds has passed every check
// and no consumer checks again. The limits bound what one preview can cost:
// 8192 pixels a side, 33,554,432 pixels, 8,388,608 encoded bytes.

namespace vantor {

// The preview route or a frame's construction refused a reply. No payload;
// compared by case.
class ComputerUsePreviewWireError : public Error
{
public:
    enum class Kind {
        Unavailable,             // the engine has no preview for the lease (404)
        InvalidHTTPResponse,     // not a usable success answer for the request
        InvalidMetadata,         // a frame field, or its header, is missing or wrong
        InvalidCursor,           // a pointer field, or its header, is missing or wrong
        ImageDimensionsMismatch, // the bytes are not one image of the declared size
        StaleLease,              // the lease is no longer the engine's current one (409)
    };

    explicit ComputerUsePreviewWireError(Kind kind);

    Kind kind() const { return m_kind; }
    bool operator==(const ComputerUsePreviewWireError &other) const
    {
        return m_kind == other.m_kind;
    }

private:
    Kind m_kind;
};

class ComputerUsePreviewCursor
{
public:
    // x and y are fractions of the image's width and height, finite within
    // 0 to 1; kind is the engine's label, 1 to 32 user-perceived characters.
    // Throws InvalidCursor otherwise.
    static ComputerUsePreviewCursor make(double x, double y, QString kind);

    double x() const { return m_x; }
    double y() const { return m_y; }
    const QString &kind() const { return m_kind; }

    bool operator==(const ComputerUsePreviewCursor &) const = default;

private:
    ComputerUsePreviewCursor(double x, double y, QString kind);

    double m_x;
    double m_y;
    QString m_kind;
};

class ComputerUsePreviewFrame
{
public:
    static constexpr qint64 kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = 33'554'432;
    static constexpr qsizetype kMaxBytes = 8'388'608;

    // Checks the fields in order (lease, frame id, revision, media type,
    // size, byte count: InvalidMetadata), then opens the bytes as an image
    // container without a format hint and compares its image count and pixel
    // size without decoding pixels (ImageDimensionsMismatch). The declared
    // media type is not compared with the container's format.
    static ComputerUsePreviewFrame make(QString leaseID, QString frameID, quint64 revision,
                                        QString mediaType, qint64 width, qint64 height,
                                        QByteArray data,
                                        std::optional<ComputerUsePreviewCursor> cursor);

    const QString &leaseID() const { return m_leaseID; }
    // Identity of the picture: the same id within a lease is the same image.
    const QString &frameID() const { return m_frameID; }
    quint64 revision() const { return m_revision; }
    const QString &mediaType() const { return m_mediaType; }
    qint64 width() const { return m_width; }
    qint64 height() const { return m_height; }
    const QByteArray &data() const { return m_data; }
    const std::optional<ComputerUsePreviewCursor> &cursor() const { return m_cursor; }

    bool operator==(const ComputerUsePreviewFrame &) const = default;

private:
    ComputerUsePreviewFrame() = default;

    QString m_leaseID;
    QString m_frameID;
    quint64 m_revision = 0;
    QString m_mediaType;
    qint64 m_width = 0;
    qint64 m_height = 0;
    QByteArray m_data;
    std::optional<ComputerUsePreviewCursor> m_cursor;
};

// Every character a hexadecimal digit, none upper case; true for "".
bool isLowercaseHexText(QStringView text);

} // namespace vantor

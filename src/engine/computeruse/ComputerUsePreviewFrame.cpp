/*
 * Turns the loose fields of a preview reply into cursor and frame records, or throws
 * ComputerUsePreviewWireError at the first rule a field breaks. Field checks run before the image
 * bytes are opened, so the size limits already hold when the image reader sees them. A cursor is
 * built through its own make() first and then handed to the frame, which stores it without
 * checking it again.
 */
#include "engine/computeruse/ComputerUsePreviewFrame.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBoundaryFinder>

#include <cmath>

namespace vantor {

namespace {

using Kind = ComputerUsePreviewWireError::Kind;

QString previewMessage(Kind kind)
{
    switch (kind) {
    case Kind::Unavailable:
        return QStringLiteral("computer-use preview unavailable");
    case Kind::InvalidHTTPResponse:
        return QStringLiteral("computer-use preview: invalid HTTP response");
    case Kind::InvalidMetadata:
        return QStringLiteral("computer-use preview: invalid metadata");
    case Kind::InvalidCursor:
        return QStringLiteral("computer-use preview: invalid cursor");
    case Kind::ImageDimensionsMismatch:
        return QStringLiteral("computer-use preview: image does not match its size");
    case Kind::StaleLease:
        return QStringLiteral("computer-use preview: stale lease");
    }
    return {};
}

// Counts user-perceived characters, not UTF-16 units: an "e" followed by a combining accent has
// size 2 but counts as 1. The finder returns -1 once no boundary is left, which gives 0 for empty
// text.
qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool inUnitRange(double value)
{
    // Both ends are accepted; NaN and the infinities are refused.
    return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

// One image of exactly width x height, read from the container's header.
bool imageMatches(const QByteArray &data, qint64 width, qint64 height)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer); // no format hint: the bytes say what they are
    // Orientation metadata stays unapplied, so the declared size must be the stored one: a 400 x
    // 300 JPEG tagged as turned by 90 degrees matches 400 x 300, not 300 x 400.
    reader.setAutoTransform(false);
    if (!reader.canRead() || reader.imageCount() > 1)
        return false;
    // A format that cannot count its images reports 0; it holds one when it
    // can be read at all.
    const QSize size = reader.size();
    return size.isValid() && size.width() == width && size.height() == height;
}

} // namespace

ComputerUsePreviewWireError::ComputerUsePreviewWireError(Kind kind)
    : Error(previewMessage(kind))
    , m_kind(kind)
{
}

bool isLowercaseHexText(QStringView text)
{
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

ComputerUsePreviewCursor::ComputerUsePreviewCursor(double x, double y, QString kind)
    : m_x(x)
    , m_y(y)
    , m_kind(std::move(kind))
{
}

ComputerUsePreviewCursor ComputerUsePreviewCursor::make(double x, double y, QString kind)
{
    const qsizetype characters = graphemeCount(kind);
    if (!inUnitRange(x) || !inUnitRange(y) || characters < 1 || characters > 32)
        throw ComputerUsePreviewWireError(Kind::InvalidCursor);
    return {x, y, std::move(kind)};
}

// The pixel limit is exact despite the integer division: at height 4096 the quotient is 8192, so a
// width of 8192 passes, while at height 4097 it is 8190 and a width of 8191 is refused.
ComputerUsePreviewFrame
ComputerUsePreviewFrame::make(QString leaseID, QString frameID, quint64 revision, QString mediaType,
                              qint64 width, qint64 height, QByteArray data,
                              std::optional<ComputerUsePreviewCursor> cursor)
{
    const auto invalid = [] { return ComputerUsePreviewWireError(Kind::InvalidMetadata); };
    if (leaseID.isEmpty())
        throw invalid();
    // The length needs its own test because isLowercaseHexText accepts text of any length, the
    // empty text included.
    if (frameID.size() != 32 || !isLowercaseHexText(frameID))
        throw invalid();
    if (revision == 0)
        throw invalid();
    if (mediaType != u"image/png" && mediaType != u"image/jpeg")
        throw invalid();
    // Divided, not multiplied, so no product can overflow.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide
        || width > kMaxPixels / height)
        throw invalid();
    if (data.isEmpty() || data.size() > kMaxBytes)
        throw invalid();
    if (!imageMatches(data, width, height))
        throw ComputerUsePreviewWireError(Kind::ImageDimensionsMismatch);

    ComputerUsePreviewFrame frame;
    frame.m_leaseID = std::move(leaseID);
    frame.m_frameID = std::move(frameID);
    frame.m_revision = revision;
    frame.m_mediaType = std::move(mediaType);
    frame.m_width = width;
    frame.m_height = height;
    frame.m_data = std::move(data);
    frame.m_cursor = std::move(cursor);
    return frame;
}

} // namespace vantor

/*
 * Checks the limits that preview frames and cursors enforce when they are made: text fields,
 * revision, pixel size, byte count and the match between the declared size and the encoded image.
 * frameFailure() passes a Fields value to ComputerUsePreviewFrame::make, and failure() turns a
 * thrown error into an optional kind, so one comparison covers acceptance and refusal alike.
 * Fields is valid as it stands; a row of the frames table replaces one member, which ties the
 * result to that member. The order of the checks matters too, and several rows have two possible
 * faults to show which is reported.
 */
#include "engine/computeruse/ComputerUsePreviewFrame.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using Kind = ComputerUsePreviewWireError::Kind;

Q_DECLARE_METATYPE(Kind)

namespace {

const QString kFrameID = u"0123456789abcdef0123456789abcdef"_qs;

// One flat colour, so even the largest size compresses to little data. The result of save() is not
// looked at: a format without a writer leaves the array empty, which jpeg() tests for.
QByteArray encoded(int width, int height, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The case a construction fails with, or nothing.
template<typename Make>
std::optional<Kind> failure(Make &&make)
{
    // Errors of another type are not caught and fail the test, so nullopt means that `make` really
    // returned.
    try {
        make();
        return std::nullopt;
    } catch (const ComputerUsePreviewWireError &e) {
        return e.kind();
    }
}

// The width and height have to match the image in `data`. A test that changes one side of this on
// purpose expects ImageDimensionsMismatch.
struct Fields
{
    QString leaseID = u"lease-1"_qs;
    QString frameID = kFrameID;
    quint64 revision = 1;
    QString mediaType = u"image/png"_qs;
    qint64 width = 4;
    qint64 height = 2;
    QByteArray data = encoded(4, 2);
};

std::optional<Kind> frameFailure(const Fields &f)
{
    return failure([&] {
        ComputerUsePreviewFrame::make(f.leaseID, f.frameID, f.revision, f.mediaType, f.width,
                                      f.height, f.data, std::nullopt);
    });
}

} // namespace

class TestComputerUsePreviewFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frames_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<Kind>>("expected");
        const std::optional<Kind> ok;
        const std::optional<Kind> metadata = Kind::InvalidMetadata;
        const std::optional<Kind> dimensions = Kind::ImageDimensionsMismatch;
        // field: 0 lease, 1 frame id, 2 revision, 3 media type, 4 width, 5 height, 6 data
        QTest::newRow("valid") << 0 << QVariant(u"lease-1"_qs) << ok;
        QTest::newRow("empty lease") << 0 << QVariant(QString()) << metadata;
        QTest::newRow("upper-case frame id") << 1 << QVariant(kFrameID.toUpper()) << metadata;
        QTest::newRow("31 digits") << 1 << QVariant(kFrameID.left(31)) << metadata;
        QTest::newRow("33 digits") << 1 << QVariant(kFrameID + u"0") << metadata;
        QTest::newRow("not hex") << 1 << QVariant(kFrameID.left(31) + u"g") << metadata;
        QTest::newRow("revision 0") << 2 << QVariant(quint64(0)) << metadata;
        QTest::newRow("largest revision")
                << 2 << QVariant(std::numeric_limits<quint64>::max()) << ok;
        // The declared type has to be one of the accepted names, but it is not compared with the
        // format of the bytes.
        QTest::newRow("jpeg declared for png bytes") << 3 << QVariant(u"image/jpeg"_qs) << ok;
        QTest::newRow("media type in capitals") << 3 << QVariant(u"image/PNG"_qs) << metadata;
        QTest::newRow("media type with parameter")
                << 3 << QVariant(u"image/png;q=1"_qs) << metadata;
        QTest::newRow("gif") << 3 << QVariant(u"image/gif"_qs) << metadata;
        QTest::newRow("width 0") << 4 << QVariant(qint64(0)) << metadata;
        QTest::newRow("negative height") << 5 << QVariant(qint64(-2)) << metadata;
        QTest::newRow("width 8193") << 4 << QVariant(qint64(8193)) << metadata;
        // A width of 2 is within the bounds, so the refusal comes from the image, which is 4
        // pixels wide.
        QTest::newRow("size swapped") << 4 << QVariant(qint64(2)) << dimensions;
        QTest::newRow("no bytes") << 6 << QVariant(QByteArray()) << metadata;
        // Bytes that cannot be read as an image share the kind of a wrong size. No bytes at all,
        // in the row above, is a metadata fault instead.
        QTest::newRow("random bytes") << 6 << QVariant(QByteArray(64, '\x5a')) << dimensions;
        // Ten bytes keep the 8-byte PNG signature but cut the header chunk that holds the size.
        QTest::newRow("truncated png") << 6 << QVariant(encoded(4, 2).left(10)) << dimensions;
        // These bytes are no image either. That InvalidMetadata is reported, and not the
        // dimensions, shows that the length is checked before decoding.
        QTest::newRow("one byte over the limit")
                << 6 << QVariant(QByteArray(ComputerUsePreviewFrame::kMaxBytes + 1, 'x'))
                << metadata;
    }
    void frames()
    {
        QFETCH(int, field);
        QFETCH(QVariant, value);
        QFETCH(std::optional<Kind>, expected);
        Fields f;
        switch (field) {
        case 0:
            f.leaseID = value.toString();
            break;
        case 1:
            f.frameID = value.toString();
            break;
        case 2:
            f.revision = value.toULongLong();
            break;
        case 3:
            f.mediaType = value.toString();
            break;
        case 4:
            f.width = value.toLongLong();
            break;
        case 5:
            f.height = value.toLongLong();
            break;
        default:
            f.data = value.toByteArray();
            break;
        }
        QCOMPARE(frameFailure(f), expected);
    }

    // The pixel bound is checked before any byte is looked at; the product is
    // never formed.
    void pixelBounds_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<std::optional<Kind>>("expected");
        // Bytes of another size: a size that passes the bounds fails on the image.
        QTest::newRow("8192 x 4096")
                << qint64(8192) << qint64(4096) << std::optional(Kind::ImageDimensionsMismatch);
        // Each side alone is allowed, but 8192 x 4097 = 33,562,624 pixels exceeds the 33,554,432
        // of the row above.
        QTest::newRow("8192 x 4097")
                << qint64(8192) << qint64(4097) << std::optional(Kind::InvalidMetadata);
        // Only 8193 pixels in all, so this one fails on the limit for a single side.
        QTest::newRow("8193 x 1") << qint64(8193) << qint64(1)
                                  << std::optional(Kind::InvalidMetadata);
        QTest::newRow("huge") << std::numeric_limits<qint64>::max()
                              << std::numeric_limits<qint64>::max()
                              << std::optional(Kind::InvalidMetadata);
    }
    void pixelBounds()
    {
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(std::optional<Kind>, expected);
        Fields f;
        f.width = width;
        f.height = height;
        QCOMPARE(frameFailure(f), expected);
    }

    // A real image at the largest size, and exactly at the byte limit (PNG
    // ignores what follows its end chunk).
    void largestAccepted()
    {
        Fields f;
        f.width = 8192;
        f.height = 4096;
        // Decoded at four bytes per pixel this image takes 128 MiB, although its PNG stays below
        // the byte limit.
        f.data = encoded(8192, 4096);
        QVERIFY(f.data.size() < ComputerUsePreviewFrame::kMaxBytes);
        QCOMPARE(frameFailure(f), std::nullopt);
        Fields padded;
        padded.data = encoded(4, 2);
        // Zero bytes fill the array up to exactly kMaxBytes. With the refused row of one byte more
        // in frames_data(), this fixes the limit as inclusive.
        padded.data.append(QByteArray(ComputerUsePreviewFrame::kMaxBytes - padded.data.size(), 0));
        QCOMPARE(frameFailure(padded), std::nullopt);
    }

    void jpeg()
    {
        Fields f;
        f.mediaType = u"image/jpeg"_qs;
        f.width = 16;
        f.height = 8;
        f.data = encoded(16, 8, "JPEG");
        QVERIFY(!f.data.isEmpty());
        QCOMPARE(frameFailure(f), std::nullopt);
    }

    void cursors_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("valid");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("origin") << 0.0 << 0.0 << u"arrow"_qs << true;
        QTest::newRow("far corner") << 1.0 << 1.0 << u"arrow"_qs << true;
        QTest::newRow("x just over 1") << 1.0000001 << 0.5 << u"arrow"_qs << false;
        QTest::newRow("negative y") << 0.5 << -0.01 << u"arrow"_qs << false;
        QTest::newRow("infinite") << inf << 0.5 << u"arrow"_qs << false;
        // NaN makes every ordered comparison false, so a check that only looks for x < 0 or x > 1
        // would let it through.
        QTest::newRow("not a number") << 0.5 << nan << u"arrow"_qs << false;
        QTest::newRow("empty kind") << 0.5 << 0.5 << QString() << false;
        QTest::newRow("32 characters") << 0.5 << 0.5 << QString(32, u'k') << true;
        QTest::newRow("33 characters") << 0.5 << 0.5 << QString(33, u'k') << false;
        // 32 flags, 64 code points: counted as what a reader sees.
        QString flags;
        // A flag is two regional indicators, and each of them is a surrogate pair. The 32 flags
        // are thus 128 UTF-16 units, and QString::size() would be far over the limit of 32.
        for (int i = 0; i < 32; ++i)
            flags += u"\U0001F1EF\U0001F1F5"_qs;
        QTest::newRow("32 flags") << 0.5 << 0.5 << flags << true;
    }
    void cursors()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, kind);
        QFETCH(bool, valid);
        const auto result = failure([&] { ComputerUsePreviewCursor::make(x, y, kind); });
        // A refused cursor gives InvalidCursor whichever of its values is at fault.
        QCOMPARE(result, valid ? std::nullopt : std::optional(Kind::InvalidCursor));
    }

    void equality()
    {
        const Fields f;
        // Takes the cursor by value because it is moved into the frame; the callers can use
        // `arrow` again.
        const auto make = [&](std::optional<ComputerUsePreviewCursor> cursor) {
            return ComputerUsePreviewFrame::make(f.leaseID, f.frameID, f.revision, f.mediaType,
                                                 f.width, f.height, f.data, std::move(cursor));
        };
        const auto arrow = ComputerUsePreviewCursor::make(0.25, 0.75, u"arrow"_qs);
        const auto hand = ComputerUsePreviewCursor::make(0.25, 0.75, u"hand"_qs);
        QVERIFY(make(arrow) == make(arrow));
        QVERIFY(!(make(arrow) == make(hand)));
        QVERIFY(!(make(arrow) == make(std::nullopt)));
        const auto frame = make(arrow);
        QCOMPARE(frame.leaseID(), f.leaseID);
        QCOMPARE(frame.data(), f.data);
        QCOMPARE(frame.cursor()->kind(), u"arrow"_qs);
        QVERIFY(ComputerUsePreviewWireError(Kind::StaleLease)
                == ComputerUsePreviewWireError(Kind::StaleLease));
    }

    void lowercaseHex()
    {
        // Empty text passes, so this function says nothing about length. The 32 digits of a frame
        // id need a check of their own.
        QVERIFY(isLowercaseHexText(u""));
        QVERIFY(isLowercaseHexText(u"09af"));
        QVERIFY(!isLowercaseHexText(u"09aF"));
        // Unicode classes this character as a digit, so a test by QChar::isDigit() would accept
        // it.
        QVERIFY(!isLowercaseHexText(u"\uff10")); // a full-width digit
    }
};

QTEST_GUILESS_MAIN(TestComputerUsePreviewFrame)
#include "tst_computer_use_preview_frame.moc"

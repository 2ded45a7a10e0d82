// The icon another window sets on itself (_NET_WM_ICON): the size nearest
// the one asked for, its pixels, and damaged values that end the list.

#include "platform/NetWmIcon.h"

#include <QTest>

#include <cstring>

using namespace vantor::platform;

namespace {

// Lays out one image as the property does: width, height, then width times height pixels, each a
// 32-bit value in the machine's byte order. Results can be joined with + into a list of images. A
// positive dropBytes cuts the tail, so the header promises more pixels than follow.
QByteArray icon(quint32 width, quint32 height, QRgb pixel, qsizetype dropBytes = 0)
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value) {
        bytes.append(reinterpret_cast<const char *>(&value), 4);
    };
    put(width);
    put(height);
    for (quint64 i = 0; i < quint64(width) * height; ++i)
        put(pixel);
    return bytes.chopped(dropBytes);
}

} // namespace

class TestNetWmIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("pixel");
        // choice() asks for 64 in every row: 48 is 16 away, 16 is 48 away and 128 is 64 away.
        QTest::newRow("nearest 64")
                << icon(16, 16, 0xff000001) + icon(48, 48, 0xff000002) + icon(128, 128, 0xff000003)
                << QSize(48, 48) << QRgb(0xff000002);
        // 32 and 96 are both 32 away from 64.
        QTest::newRow("a tie goes to the larger")
                << icon(32, 32, 0xff000001) + icon(96, 96, 0xff000002) << QSize(96, 96)
                << QRgb(0xff000002);
        // The second image would match 64 exactly, but its last pixel is missing.
        QTest::newRow("a truncated second image is not read")
                << icon(16, 16, 0xff000001) + icon(64, 64, 0xff000002, 4) << QSize(16, 16)
                << QRgb(0xff000001);
        // The image with the zero side is eight bytes of header and no pixels. The exact match
        // behind it must stay unread.
        QTest::newRow("a zero side ends the list")
                << icon(16, 8, 0xff0000ff) + icon(0, 64, 0) + icon(64, 64, 0xff000002)
                << QSize(16, 8) << QRgb(0xff0000ff);
        // All 2000 pixels are there, so the side alone is the reason to refuse it.
        QTest::newRow("too large a side") << icon(2000, 1, 0xff000001) << QSize() << QRgb(0);
        QTest::newRow("truncated only image") << icon(4, 4, 0xff000001, 1) << QSize() << QRgb(0);
        QTest::newRow("empty") << QByteArray() << QSize() << QRgb(0);
        QTest::newRow("header only") << icon(4, 4, 0).left(8) << QSize() << QRgb(0);
    }
    void choice()
    {
        QFETCH(QByteArray, value);
        QFETCH(QSize, size);
        QFETCH(QRgb, pixel);
        const QImage image = imageFromNetWmIcon(value, 64);
        // A default QSize is invalid and stands for "no image expected".
        if (!size.isValid()) {
            QVERIFY(image.isNull());
            return;
        }
        QCOMPARE(image.size(), size);
        // The bottom right pixel is the last one in the image's data, so this also covers reading
        // to its end.
        QCOMPARE(image.pixel(size.width() - 1, size.height() - 1), pixel);
    }
};

QTEST_GUILESS_MAIN(TestNetWmIcon)
#include "tst_net_wm_icon.moc"

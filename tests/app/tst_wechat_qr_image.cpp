// The WeChat login code's picture: data addresses of images (strict Base64,
// strict percent escapes, bounded sizes), and QR codes of every other text.
#include "app/connectors/registration/QRImageSource.h"
#include "app/connectors/registration/WeChatQRView.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

using namespace vantor::app;

namespace {

// The buffer writes straight into bytes, which is declared first so that it outlives the buffer
// pointing at it.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The sides differ, 40 by 30, so a swapped width and height would show in decodesThePicture.
QString redPNGDataURL()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return u"data:image/png;base64,"_qs + QString::fromLatin1(pngOf(image).toBase64());
}

} // namespace

class TestWeChatQRImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "picture", "qr" or "none"
        const QString png = redPNGDataURL();
        QTest::newRow("png data address") << png << u"picture"_qs;
        QString broken = png;
        // The prefix takes 22 characters, so position 40 falls 18 characters into the Base64
        // payload, not into the header.
        broken.insert(40, u'\n');
        QTest::newRow("line break in the Base64") << broken << u"none"_qs;
        // Four characters make a whole Base64 group, so only the alphabet can be the reason for
        // refusal.
        QTest::newRow("not Base64 at all") << u"data:image/png;base64,@@@@"_qs << u"none"_qs;
        // The Base64 itself is well formed here; the row fails later, when the five decoded bytes
        // are read as an image.
        QTest::newRow("bytes that are no image") << u"data:image/png;base64,"_qs
                        + QString::fromLatin1(QByteArray("hello").toBase64())
                                                 << u"none"_qs;
        QTest::newRow("bad percent escape") << u"data:image/svg+xml,%3Csvg%zz"_qs << u"none"_qs;
        QTest::newRow("cut percent escape") << u"data:text/plain,abc%4"_qs << u"none"_qs;
        QTest::newRow("percent-encoded svg")
                << u"data:image/svg+xml,%3Csvg xmlns=%22http://www.w3.org/2000/svg%22 "
                   u"width=%2210%22 "
                   u"height=%2210%22%3E%3Crect width=%2210%22 height=%2210%22/%3E%3C/svg%3E"_qs
                << u"picture"_qs;
        // Without a comma the text does not count as a data address, so it is drawn as a QR code
        // like other text rather than refused.
        QTest::newRow("data without a comma") << u"data:nocomma"_qs << u"qr"_qs;
        QTest::newRow("a link") << u"weixin://x"_qs << u"qr"_qs;
        QTest::newRow("empty") << QString() << u"none"_qs;
        QTest::newRow("5 MB text")
                << u"data:image/png;base64,"_qs + QString(5 * 1024 * 1024, u'A') << u"none"_qs;
        // A QR code holds at most 2,953 bytes, so text of this length can only give a null image.
        QTest::newRow("5 MB plain text") << QString(5 * 1024 * 1024, u'w') << u"none"_qs;
        // A picture whose pixels would take 100 MB, in a few kilobytes.
        QImage wide(5000, 5000, QImage::Format_Mono);
        // One uniform colour lets PNG shrink the file; at four bytes a pixel, 5000 x 5000 would
        // need 100,000,000 bytes.
        wide.fill(0);
        QTest::newRow("too many pixels")
                << u"data:image/png;base64,"_qs + QString::fromLatin1(pngOf(wide).toBase64())
                << u"none"_qs;
    }
    void pictures()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QImage image = WeChatQRView::imageFor(text);
        QCOMPARE(!image.isNull(), expected != u"none");
        if (expected == u"picture")
            QVERIFY(qrImageSource::isDataURL(text));
        // The width alone would not tell a QR code from a picture, since the red PNG's 40 pixels
        // also divide by ten.
        if (expected == u"qr") {
            QVERIFY(!qrImageSource::isDataURL(text));
            QCOMPARE(image.width() % 10, 0); // 10-pixel modules
        }
    }

    void decodesThePicture()
    {
        const QImage image = WeChatQRView::imageFor(redPNGDataURL());
        QCOMPARE(image.size(), QSize(40, 30));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
    }

    void percentDecoding()
    {
        // Three escapes form one UTF-8 character, so the bytes have to be gathered before they are
        // turned into text.
        QCOMPARE(qrImageSource::strictPercentDecoded(u"a%20b%E2%80%A6"_qs), u"a b\u2026"_qs);
        QCOMPARE(qrImageSource::strictPercentDecoded(u"100%"_qs), std::nullopt);
        QCOMPARE(qrImageSource::strictPercentDecoded(u"%g0"_qs), std::nullopt);
        // The address is split at its literal comma before decoding, so the escaped %2C stays part
        // of the data.
        QCOMPARE(qrImageSource::dataURLBytes(u"data:,a%2Cb"_qs), QByteArray("a,b"));
    }

    void sameTextIsNotDecodedAgain()
    {
        WeChatQRView view;
        view.setText(redPNGDataURL());
        QVERIFY(view.hasImage());
        // A QImage decoded afresh gets a new cache key, so an equal key shows that the view kept
        // its image. The two texts are built separately, so they match by value only.
        const qint64 key = view.image().cacheKey();
        view.setText(redPNGDataURL());
        QCOMPARE(view.image().cacheKey(), key);
        view.setText(u"weixin://x"_qs);
        QVERIFY(view.image().cacheKey() != key);
    }
};

QTEST_MAIN(TestWeChatQRImage)
#include "tst_wechat_qr_image.moc"

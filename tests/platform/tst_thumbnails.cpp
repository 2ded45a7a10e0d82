/*
 * Feeds generated pictures, a PDF and damaged or plain files to ThumbnailGenerator and checks the
 * size, and in places the pixels, of what comes back. Encoded bytes go straight to
 * imageThumbnailData; the functions that take a URL get files written to a shared temporary
 * folder, and their tasks are waited for with QCoro. The tests also separate the calls by what
 * they do without a picture: thumbnailData falls back to an icon, while previewData and
 * thumbnailImage give nothing.
 */
#include "platform/Thumbnails.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotask.h>

using namespace vantor;

namespace {

// Red on the left and white on the right, so the picture looks different after any quarter turn,
// which the size alone would not prove for a square one.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The left half red: tells whether a thumbnail was turned.
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

QByteArray encode(const QImage &image, const char *format,
                  QImageIOHandler::Transformations transform = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The turn is stored as orientation data beside the pixels, which stay as they were. A reader
    // has to apply it to show the picture upright.
    writer.setTransformation(transform);
    // This function returns a value, so QVERIFY with its bare return cannot be used. Ending the
    // program also keeps a test from running on empty input.
    if (!writer.write(image))
        qFatal("cannot encode test image");
    return bytes;
}

// Keeps three outcomes apart: no value when there was no thumbnail, (-1, -1) when the bytes are
// not PNG, and otherwise the picture's size. A thumbnail in another format thus fails the
// comparison instead of passing for a missing one.
std::optional<QSize> pngSize(const std::optional<QByteArray> &png)
{
    if (!png)
        return std::nullopt;
    QImage image;
    if (!image.loadFromData(*png, "PNG"))
        return QSize(-1, -1); // not PNG
    return image.size();
}

} // namespace

class TestThumbnails : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run. Files stay until the test object goes, and a test that uses a
    // name again overwrites the earlier file.
    QTemporaryDir m_dir;

    // The file is closed on return, so its content is complete on disk before the URL is used.
    QUrl writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write test file");
        return QUrl::fromLocalFile(path);
    }

    QUrl writePdf(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QPdfWriter writer(path);
        // Set before the painter starts, because starting it opens the first page.
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        // The page's top left corner, where pdfFirstPage looks for blue.
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::blue);
        // Finishes the document, so the file can be opened once the URL is returned.
        painter.end();
        return QUrl::fromLocalFile(path);
    }

private slots:
    void imageBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("size");
        QTest::addColumn<std::optional<QSize>>("expected");
        QTest::newRow("not an image")
                << QByteArray("hello, world") << 200.0 << std::optional<QSize>();
        QTest::newRow("empty") << QByteArray() << 200.0 << std::optional<QSize>();
        // The longer side is brought down to the limit and the other follows: 200 / 4000 is 1/20,
        // and 3000 / 20 is 150.
        QTest::newRow("4000x3000 at 200")
                << encode(picture(4000, 3000), "PNG") << 200.0 << std::optional(QSize(200, 150));
        QTest::newRow("portrait jpeg")
                << encode(picture(300, 1200), "JPEG") << 200.0 << std::optional(QSize(50, 200));
        // Both sides are already below 200, and the picture is not enlarged.
        QTest::newRow("small kept")
                << encode(picture(50, 40), "PNG") << 200.0 << std::optional(QSize(50, 40));
        // The stored turn makes 400x200 into 200x400, which fits 100 as 50x100. Without it the
        // result would be 100x50.
        QTest::newRow("orientation applied")
                << encode(picture(400, 200), "JPEG", QImageIOHandler::TransformationRotate90)
                << 100.0 << std::optional(QSize(50, 100));
    }
    void imageBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, size);
        QFETCH(std::optional<QSize>, expected);
        QCOMPARE(pngSize(ThumbnailGenerator::imageThumbnailData(bytes, size)), expected);
    }

    void orientationTurnsPixels()
    {
        const QByteArray jpeg =
                encode(picture(400, 200), "JPEG", QImageIOHandler::TransformationRotate90);
        const auto png = ThumbnailGenerator::imageThumbnailData(jpeg, 100);
        QVERIFY(png);
        QImage image;
        QVERIFY(image.loadFromData(*png, "PNG"));
        // Turned a quarter clockwise: the red left half is now the top half.
        QVERIFY(qRed(image.pixel(25, 10)) > 200 && qGreen(image.pixel(25, 10)) < 80);
        // The thumbnail is 50 wide and 100 high, so y = 10 lies in its top half and y = 90 in its
        // bottom half. White has full green and red has none; the wide limits allow for JPEG's
        // losses.
        QVERIFY(qGreen(image.pixel(25, 90)) > 200);
    }

    void fileData_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("expected");
        // Only the type's icon: a preview of the content has none.
        QTest::addColumn<bool>("iconOnly");
        const QByteArray photo = encode(picture(4000, 3000), "PNG");
        QTest::newRow("image") << u"photo.png"_qs << photo << QSize(200, 150) << false;
        QTest::newRow("extension in capitals")
                << u"photo.PNG"_qs << photo << QSize(200, 150) << false;
        QTest::newRow("jpeg") << u"shot.jpeg"_qs << encode(picture(4000, 3000), "JPEG")
                              << QSize(200, 150) << false;
        // With no extension to go by, the content has to show that this is an image.
        QTest::newRow("image without extension")
                << u"photo"_qs << photo << QSize(200, 150) << false;
        // Name and first bytes both say PNG, but decoding fails. The icon that takes its place is
        // square, hence 200x200.
        QTest::newRow("damaged image gives the icon")
                << u"broken.png"_qs << QByteArray("\x89PNG not really") << QSize(200, 200) << true;
        QTest::newRow("text gives the icon")
                << u"notes.txt"_qs << QByteArray("hello") << QSize(200, 200) << true;
        QTest::newRow("unknown gives the icon")
                << u"blob"_qs << QByteArray("\x01\x02\x03", 3) << QSize(200, 200) << true;
    }
    void fileData()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QSize, expected);
        QFETCH(bool, iconOnly);
        const QUrl url = writeFile(name, content);
        // Runs an event loop until the task is done, so the test can use the result like that of
        // an ordinary call.
        const auto png = QCoro::waitFor(ThumbnailGenerator::thumbnailData(url, 200));
        QCOMPARE(pngSize(png), std::optional(expected));
        const auto preview = QCoro::waitFor(ThumbnailGenerator::previewData(url, 200));
        // For a file with only an icon to show, the preview must have no value at all, not an
        // empty picture.
        QCOMPARE(pngSize(preview), iconOnly ? std::optional<QSize>() : std::optional(expected));
    }

    void pdfFirstPage()
    {
        const QUrl url = writePdf(u"report.pdf"_qs);
        const auto png = QCoro::waitFor(ThumbnailGenerator::thumbnailData(url, 200));
        const auto size = pngSize(png);
        QVERIFY(size);
        // A4 upright, drawn for the screen's density (1 on the test platform).
        QCOMPARE(size->height(), 200);
        // A4 measures 210 by 297 mm, so a height of 200 gives a width of 200 * 210 / 297, about
        // 141.4. One pixel either way is left for rounding.
        QVERIFY2(qAbs(size->width() - 141) <= 1, qPrintable(QString::number(size->width())));
        QImage image;
        QVERIFY(image.loadFromData(*png, "PNG"));
        QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::blue)); // the page, not an icon
    }

    void decodedImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<QSize>>("expected");
        // Here the limit is 1200, so the factor is 1200 / 4000 and 3000 becomes 900.
        QTest::newRow("image") << u"big.png"_qs << encode(picture(4000, 3000), "PNG")
                               << std::optional(QSize(1200, 900));
        QTest::newRow("text has no fallback")
                << u"readme.txt"_qs << QByteArray("text") << std::optional<QSize>();
        QTest::newRow("damaged") << u"bad.jpg"_qs << QByteArray("garbage")
                                 << std::optional<QSize>();
        QTest::newRow("missing") << u"absent.png"_qs << QByteArray() << std::optional<QSize>();
    }
    void decodedImage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(std::optional<QSize>, expected);
        QUrl url = QUrl::fromLocalFile(m_dir.filePath(name));
        // Empty content means that no file is written, so the "missing" row asks for a path that
        // does not exist.
        if (!content.isEmpty())
            url = writeFile(name, content);
        const auto image = QCoro::waitFor(ThumbnailGenerator::thumbnailImage(url, 1200));
        QCOMPARE(image ? std::optional(image->size()) : std::nullopt, expected);
    }
};

// Starts a GUI application, unlike a test that needs only the core one, because writing a PDF
// requires it.
QTEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"

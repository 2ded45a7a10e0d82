// What an image resource is added to the composer as: its name and type from
// a declared type, a data URL header, a remote address or a file path.
#include "chat/screen/ImageAttachmentTypes.h"

#include <QTest>

// Lets a SessionResource travel as a test data column, since addColumn, newRow and QFETCH store
// values through Qt's meta-type system. The macro specialises a Qt template, so it stands outside
// namespace vantor and ahead of the first use.
Q_DECLARE_METATYPE(vantor::SessionResource)

using namespace vantor;
namespace Types = ImageAttachmentTypes;

namespace {

// Leaves both optionals unset by default, so a row states just the hints it tests. An unset
// filePath or mimeType means no hint at all, which is different from an empty string.
SessionResource image(SessionResource::Source source, const QString &url,
                      std::optional<QString> filePath = std::nullopt,
                      std::optional<QString> mimeType = std::nullopt)
{
    SessionResource r;
    r.id = u"r"_qs;
    r.kind = SessionResource::Kind::image;
    r.source = source;
    r.url = url;
    r.filePath = std::move(filePath);
    r.mimeType = std::move(mimeType);
    return r;
}

} // namespace

class TestImageAttachmentTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metadata_data()
    {
        using S = SessionResource::Source;
        QTest::addColumn<SessionResource>("resource");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("name");

        // The type from the header is folded to lower case. With no path to take a name from, the
        // name becomes "image" plus the extension of that type.
        QTest::newRow("data URL, upper-case type")
                << image(S::dataURL, u"data:image/WEBP;base64,AAAA"_qs) << u"image/webp"_qs
                << u"image.webp"_qs;
        // A comma straight after the type leaves no semicolon to end it, so the header is not
        // recognised and both values fall back to PNG, although image/svg+xml has an extension in
        // the table.
        QTest::newRow("data URL header without parameters")
                << image(S::dataURL, u"data:image/svg+xml,<svg/>"_qs) << u"image/png"_qs
                << u"image.png"_qs;
        QTest::newRow("remote, upper-case extension")
                << image(S::remoteURL, u"https://e.test/p/photo.JPG"_qs) << u"image/jpeg"_qs
                << u"photo.JPG"_qs;
        QTest::newRow("remote, root path")
                << image(S::remoteURL, u"https://e.test/"_qs) << u"image/png"_qs << u"image.png"_qs;
        QTest::newRow("remote, no path")
                << image(S::remoteURL, u"https://e.test"_qs) << u"image/png"_qs << u"image.png"_qs;
        // The declared type beats the header's image/jpeg and is passed on unchanged. It has no
        // entry in the extension table, so the name falls back to image.png and the two no longer
        // match.
        QTest::newRow("declared image/jpg has no extension") << image(
                S::dataURL, u"data:image/jpeg;base64,AAAA"_qs, std::nullopt, u"image/jpg"_qs)
                                                             << u"image/jpg"_qs << u"image.png"_qs;
        QTest::newRow("attached TIFF")
                << image(S::attachmentImage, u"file:///tmp/a.tif"_qs, u"/tmp/a.tif"_qs)
                << u"image/tiff"_qs << u"a.tif"_qs;
        QTest::newRow("path extension in mixed case")
                << image(S::attachmentImage, QString(), u"/w/shot.Jpeg"_qs) << u"image/jpeg"_qs
                << u"shot.Jpeg"_qs;
        // Type and name are settled separately: the type comes from the header, the name from the
        // path, so a GIF keeps the name x.png.
        QTest::newRow("data header wins over the path")
                << image(S::deliverable, u"data:image/gif;base64,AA"_qs, u"/w/x.png"_qs)
                << u"image/gif"_qs << u"x.png"_qs;
        QTest::newRow("unknown extension, declared type") << image(
                S::remoteURL, u"https://e.test/p/picture"_qs, std::nullopt, u"image/avif"_qs)
                                                          << u"image/avif"_qs << u"picture"_qs;
        QTest::newRow("unparsable remote address") << image(S::remoteURL, u"https://e test/%zz"_qs)
                                                   << u"image/png"_qs << u"image.png"_qs;
        // The same address under a remote source would give image/gif and photo.gif.
        QTest::newRow("remote extension only counts for remote sources")
                << image(S::attachmentImage, u"https://e.test/p/photo.gif"_qs) << u"image/png"_qs
                << u"image.png"_qs;
    }
    void metadata()
    {
        QFETCH(SessionResource, resource);
        QFETCH(QString, mime);
        QFETCH(QString, name);
        const Types::Metadata m = Types::imageInjectionMetadata(resource);
        QCOMPARE(m.mimeType, mime);
        QCOMPARE(m.filename, name);
    }

    void dataURLHeaders()
    {
        QCOMPARE(Types::dataURLImageMIMEType(u"data:image/png;base64,xx"_qs), u"image/png"_qs);
        // The scheme is matched in lower case alone, unlike the type after it, whose case is
        // folded.
        QCOMPARE(Types::dataURLImageMIMEType(u"DATA:image/png;base64,xx"_qs), std::nullopt);
        QCOMPARE(Types::dataURLImageMIMEType(u"data:image/png;base64"_qs), std::nullopt);
        // The semicolon must come before the comma.
        QCOMPARE(Types::dataURLImageMIMEType(u"data:image/png,x;y"_qs), std::nullopt);
        QCOMPARE(Types::dataURLImageMIMEType(u"data:text/plain;base64,xx"_qs), std::nullopt);
    }

    void tables()
    {
        QCOMPARE(Types::imageMIMEType(u"TIF"_qs), u"image/tiff"_qs);
        QCOMPARE(Types::imageMIMEType(u"jpeg"_qs), u"image/jpeg"_qs);
        QCOMPARE(Types::imageMIMEType(u"pdf"_qs), std::nullopt);
        QCOMPARE(Types::imageMIMEType(QString()), std::nullopt);
        // Two extensions lead to image/jpeg but one comes back: jpeg gives image/jpeg, which gives
        // jpg.
        QCOMPARE(Types::imageFileExtension(u"IMAGE/JPEG"_qs), u"jpg"_qs);
        QCOMPARE(Types::imageFileExtension(u"image/jpg"_qs), std::nullopt);
        QCOMPARE(Types::imageFileExtension(u"image/svg+xml"_qs), u"svg"_qs);
    }
};

QTEST_GUILESS_MAIN(TestImageAttachmentTypes)
#include "tst_image_attachment_types.moc"

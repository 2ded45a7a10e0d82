// What a resource's file is and how its bytes are reached: classification,
// icons, plain-file checks, data URLs, the two loaders, thumbnail decoding
// and bounded downloads against a loopback server.
#include "chat/ResourceServer.h"
#include "chat/inspector/ResourceFileKinds.h"
#include "platform/TransferSession.h"
#include "support/WaitTask.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace std::chrono_literals;
using Kind = DeliverablePreviewKind;
using OptionalBytes = std::optional<QByteArray>;

// Gives the enum a metatype so that the "kind" column can hold it in a QVariant. The macro
// specialises a Qt template and so has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(DeliverablePreviewKind)

namespace {

// Path and MIME type are optionals so that a test can tell "absent" from "empty": a missing path
// lets classification and loading turn to the URL. Id, kind and source are the same for each test,
// so differences in results come from the three arguments or from fields a test sets later.
SessionResource resource(std::optional<QString> filePath, const QString &url = {},
                         std::optional<QString> mime = std::nullopt)
{
    SessionResource r;
    r.id = u"r1"_qs;
    r.kind = SessionResource::Kind::file;
    r.source = SessionResource::Source::deliverable;
    r.filePath = std::move(filePath);
    r.url = url;
    r.mimeType = std::move(mime);
    return r;
}

// Tests call this again to build the expected bytes, for example png(5, 5) once for the file and
// once for the comparison. That works only while equal arguments give equal bytes, so nothing
// variable may go into the picture or its metadata.
QByteArray png(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A short write counts as failure, not only a failed open. The QFile closes when the function
// returns, so the loaders that read the path afterwards find the bytes there.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestResourceFileKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty "mime" cell stands for a resource without a MIME type; the test function turns it
    // into nullopt.
    void previewKindAndIcon_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("icon");
        QTest::newRow("upper-case pdf") << "/out/report.PDF"
                                        << "" << Kind::pdf << "doc.richtext";
        // The two answers have different sources. The kind can come from the MIME type, but the
        // icon follows the extension alone, so this row has the plain doc.fill while "data.csv"
        // below has tablecells.
        QTest::newRow("csv mime, no ext") << "/out/data"
                                          << "text/csv" << Kind::text << "doc.fill";
        QTest::newRow("keynote") << "slides.key"
                                 << "" << Kind::unsupported << "rectangle.stack";
        QTest::newRow("csv") << "data.csv"
                             << "" << Kind::text << "tablecells";
        // SVG is markup and previews the way HTML does, not as a picture.
        QTest::newRow("svg") << "page.svg"
                             << "" << Kind::html << "chevron.left.forwardslash.chevron.right";
        QTest::newRow("doc") << "a.doc"
                             << "" << Kind::unsupported << "doc.text";
        // The last suffix alone decides: "gz" gives the zipper icon, and "tar" plays no part.
        QTest::newRow("tar.gz") << "a.tar.gz"
                                << "" << Kind::unsupported << "doc.zipper";
        QTest::newRow("makefile") << "Makefile"
                                  << "" << Kind::unsupported << "doc.fill";
        // MIME types are compared without regard to case.
        QTest::newRow("pdf by mime") << "blob"
                                     << "Application/PDF" << Kind::pdf << "doc.fill";
        QTest::newRow("markdown") << "notes.md"
                                  << "" << Kind::markdown << "doc.plaintext";
        QTest::newRow("xls") << "book.xls"
                             << "" << Kind::spreadsheet << "tablecells";
        QTest::newRow("docx") << "memo.docx"
                              << "" << Kind::document << "doc.text";
        QTest::newRow("pptx") << "deck.pptx"
                              << "" << Kind::presentation << "rectangle.stack";
        QTest::newRow("json") << "a.json"
                              << "" << Kind::text << "doc.plaintext";
        QTest::newRow("scss") << "x.scss"
                              << "" << Kind::text << "doc.fill";
        QTest::newRow("png") << "pic.png"
                             << "" << Kind::unsupported << "doc.fill";
        QTest::newRow("hidden file") << "/home/u/.bashrc"
                                     << "" << Kind::unsupported << "doc.fill";
        // The only dot is in the folder name. Cutting the whole path at its last dot would give
        // the extension "b/readme", so the search has to stay within the last path component.
        QTest::newRow("dot in folder") << "/a.b/readme"
                                       << "" << Kind::unsupported << "doc.fill";
        // When the two disagree, the MIME type sets the kind and the extension still sets the
        // icon.
        QTest::newRow("html mime wins over zip") << "a.zip"
                                                 << "text/html" << Kind::html << "doc.zipper";
    }
    void previewKindAndIcon()
    {
        QFETCH(QString, path);
        QFETCH(QString, mime);
        QFETCH(Kind, kind);
        QFETCH(QString, icon);
        const SessionResource r =
                resource(path, {}, mime.isEmpty() ? std::nullopt : std::optional(mime));
        QCOMPARE(deliverablePreviewKind(r), kind);
        QCOMPARE(fileKindIcon(r), icon);
    }
    void classificationUsesTheURLWithoutPath()
    {
        QCOMPARE(deliverablePreviewKind(resource(std::nullopt, u"https://e.test/r/report.pdf"_qs)),
                 Kind::pdf);
        // A file path wins over the URL.
        QCOMPARE(deliverablePreviewKind(resource(u"a.txt"_qs, u"https://e.test/r.pdf"_qs)),
                 Kind::text);
    }

    // Source, data and configuration files preview as text, whatever the
    // case of their extension; files that only look textual do not.
    void textPreviewByExtension()
    {
        // This list is checked in both directions: the first loop requires a text preview for each
        // entry, and the second requires each entry of textPreviewExtensions() to be here. An
        // extension added to the program must therefore be added here too.
        const QStringList text {
                u"txt"_qs,  u"text"_qs,  u"log"_qs,  u"json"_qs, u"csv"_qs,  u"tsv"_qs,
                u"yaml"_qs, u"yml"_qs,   u"toml"_qs, u"ini"_qs,  u"conf"_qs, u"env"_qs,
                u"xml"_qs,  u"js"_qs,    u"mjs"_qs,  u"ts"_qs,   u"jsx"_qs,  u"tsx"_qs,
                u"py"_qs,   u"swift"_qs, u"go"_qs,   u"rb"_qs,   u"rs"_qs,   u"java"_qs,
                u"kt"_qs,   u"c"_qs,     u"cc"_qs,   u"cpp"_qs,  u"h"_qs,    u"hpp"_qs,
                u"sh"_qs,   u"bash"_qs,  u"zsh"_qs,  u"sql"_qs,  u"css"_qs,  u"scss"_qs};
        for (const QString &ext : text) {
            // Tries each extension twice, for "txt" as "a.txt" and "A.TXT".
            for (const QString &name : QStringList {u"a."_qs + ext, u"A."_qs + ext.toUpper()})
                QVERIFY2(deliverablePreviewKind(resource(name, {})) == Kind::text,
                         qPrintable(name));
        }
        // Nothing else is taken for text by its extension.
        for (const QString &ext : ResourceFiles::textPreviewExtensions())
            QVERIFY2(text.contains(ext), qPrintable(ext));
        // Near misses: "jsonl" begins like "json", "cs" is the start of "css", "a.txt.gz" ends in
        // another suffix, and "txt" is a whole file name with no extension at all.
        for (const QString &name : {u"a.exe"_qs, u"a.bin"_qs, u"a.rtf"_qs, u"a.pages"_qs,
                                    u"a.jsonl"_qs, u"a.txt.gz"_qs, u"a.cs"_qs, u"txt"_qs})
            QVERIFY2(deliverablePreviewKind(resource(name, {})) == Kind::unsupported,
                     qPrintable(name));
    }

    void decodeDataURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("limit"); // -1: none
        // An optional keeps a refused URL (nullopt) apart from one that decodes to no bytes.
        QTest::addColumn<OptionalBytes>("expected");
        // AAEC decodes to the three bytes 0, 1 and 2, so a limit of 3 is just met and 2 in the
        // next row is not. The expected array needs its explicit length because its first byte is
        // zero and would otherwise end the string.
        QTest::newRow("fits") << "data:;base64,AAEC" << qint64(3)
                              << OptionalBytes(QByteArray("\x00\x01\x02", 3));
        QTest::newRow("over the limit") << "data:;base64,AAEC" << qint64(2) << OptionalBytes();
        QTest::newRow("no limit") << "data:image/png;base64,AAEC" << qint64(-1)
                                  << OptionalBytes(QByteArray("\x00\x01\x02", 3));
        // The comma is there but the base64 marker is not; a plain text payload is refused, not
        // returned as it stands.
        QTest::newRow("not base64") << "data:text/plain,hi" << qint64(-1) << OptionalBytes();
        QTest::newRow("no comma") << "data:;base64" << qint64(-1) << OptionalBytes();
        // QByteArray::fromBase64 skips foreign characters by default and would return something
        // for this row and the next. Both expect a strict decoder that refuses the whole payload.
        QTest::newRow("bad alphabet") << "data:;base64,AA*C" << qint64(-1) << OptionalBytes();
        QTest::newRow("white space") << "data:;base64,AA EC" << qint64(-1) << OptionalBytes();
        // Three characters hold enough bits for two bytes, but without the closing "=" the payload
        // is refused and not completed.
        QTest::newRow("missing padding") << "data:;base64,AAE" << qint64(-1) << OptionalBytes();
        // Length and padding are well formed here, so the accented letter is the only ground for
        // refusal.
        QTest::newRow("non latin") << "data:;base64,AAé=" << qint64(-1) << OptionalBytes();
        // Zero is a real limit, not "none", and an empty payload fits it: the result is an empty
        // array, not nullopt.
        QTest::newRow("empty payload")
                << "data:;base64," << qint64(0) << OptionalBytes(QByteArray());
    }
    void decodeDataURL()
    {
        QFETCH(QString, url);
        QFETCH(qint64, limit);
        QFETCH(OptionalBytes, expected);
        // The vantor:: prefix is needed because the test slot has the same name and hides the free
        // function inside the class. Only negative limits become nullopt, which keeps the zero row
        // meaningful.
        QCOMPARE(vantor::decodeDataURL(url, limit < 0 ? std::nullopt : std::optional(limit)),
                 expected);
    }
    void dataURLPayloadRefusedBeforeDecoding()
    {
        // Eight characters could be six bytes, more than a limit of 3 allows
        // (at most 4 characters); the payload is not even valid base64 for
        // more than that, so only the length check can refuse it here.
        QCOMPARE(vantor::decodeDataURL(u"data:;base64,AAAAAAAA"_qs, 3), OptionalBytes());
        // The other side of the boundary: four characters are the most that a limit of 3 allows,
        // and they decode to exactly three zero bytes.
        QCOMPARE(vantor::decodeDataURL(u"data:;base64,AAAA"_qs, 3),
                 OptionalBytes(QByteArray(3, '\0')));
    }

    void plainRegularFiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.png"_qs);
        QVERIFY(writeFile(file, "x"));
        QVERIFY(QFile::link(file, dir.filePath(u"link.png"_qs)));
        QVERIFY(QDir(dir.path()).mkdir(u"real"_qs));
        QVERIFY(writeFile(dir.filePath(u"real/b.png"_qs), "y"));
        QVERIFY(QFile::link(dir.filePath(u"real"_qs), dir.filePath(u"linked"_qs)));

        QVERIFY(isPlainRegularFile(QUrl::fromLocalFile(file)));
        // The counterpart of the "linked/b.png" check below: the same file reached through its
        // real folder is accepted, so the refusal there is due to the link in the path.
        QVERIFY(isPlainRegularFile(QUrl::fromLocalFile(dir.filePath(u"real/b.png"_qs))));
        QVERIFY(!isPlainRegularFile(QUrl::fromLocalFile(dir.filePath(u"link.png"_qs))));
        // The last component is a regular file and only its parent folder is a link. A check that
        // looked at the last component alone would accept it.
        QVERIFY(!isPlainRegularFile(QUrl::fromLocalFile(dir.filePath(u"linked/b.png"_qs))));
        QVERIFY(!isPlainRegularFile(QUrl::fromLocalFile(dir.path())));
        QVERIFY(!isPlainRegularFile(QUrl::fromLocalFile(dir.filePath(u"missing"_qs))));
        // A URL that is not local is refused, even though its path looks like that of a picture.
        QVERIFY(!isPlainRegularFile(QUrl(u"https://e.test/a.png"_qs)));
    }
    void homeReachedThroughALink()
    {
        // The user's home is itself a link: its files still count; a link
        // below it does not.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"realhome"_qs));
        QVERIFY(QFile::link(dir.filePath(u"realhome"_qs), dir.filePath(u"home"_qs)));
        const QByteArray savedHome = qgetenv("HOME");
        // HOME must point at the link before the first isPlainRegularFile call, since the
        // exception for links applies to the home folder and not to links in general.
        qputenv("HOME", dir.filePath(u"home"_qs).toUtf8());
        const QString file = dir.filePath(u"home/report.txt"_qs);
        QVERIFY(writeFile(file, "r"));
        QVERIFY(QFile::link(file, dir.filePath(u"home/alias.txt"_qs)));
        // Both answers are stored and checked only after HOME is restored. A failing QVERIFY
        // returns from the function at once, and checking here would leave HOME on a folder that
        // is about to be deleted.
        const bool plain = isPlainRegularFile(QUrl::fromLocalFile(file));
        const bool alias =
                isPlainRegularFile(QUrl::fromLocalFile(dir.filePath(u"home/alias.txt"_qs)));
        qputenv("HOME", savedHome);
        QVERIFY(plain);
        QVERIFY(!alias);
    }

    void thumbnailBytesOrder()
    {
        QTemporaryDir dir;
        // Each source has bytes of its own: a blue 4x4 picture inline, a red 5x5 one in the file
        // and three bytes in the data URL. The result therefore shows which source was used.
        const QByteArray inlinePng = png(4, 4, Qt::blue);
        const QString file = dir.filePath(u"pic.png"_qs);
        QVERIFY(writeFile(file, png(5, 5)));
        QVERIFY(QFile::link(file, dir.filePath(u"link.png"_qs)));

        SessionResource r = resource(file, u"data:;base64,AAEC"_qs);
        r.thumbnailBase64 = QString::fromLatin1(inlinePng.toBase64());
        QCOMPARE(loadThumbnailBytes(r), OptionalBytes(inlinePng));
        // An inline thumbnail that does not decode is passed over, and the file comes next.
        r.thumbnailBase64 = u"not base64!"_qs;
        QCOMPARE(loadThumbnailBytes(r), OptionalBytes(png(5, 5)));
        // A link gets nothing, and never falls back to the data URL.
        r.filePath = dir.filePath(u"link.png"_qs);
        QCOMPARE(loadThumbnailBytes(r), OptionalBytes());
        // With no path at all the data URL is used; it is a path that was refused which ends the
        // search.
        r.filePath.reset();
        QCOMPARE(loadThumbnailBytes(r), OptionalBytes(QByteArray("\x00\x01\x02", 3)));
        // A web address gives nothing here: this loader returns only what is at hand and leaves
        // downloading to others.
        r.url = u"https://e.test/a.png"_qs;
        QCOMPARE(loadThumbnailBytes(r), OptionalBytes());
    }
    void fullBytesFallThrough()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"pic.png"_qs);
        QVERIFY(writeFile(file, QByteArray(10, 'x')));
        QVERIFY(QFile::link(file, dir.filePath(u"link.png"_qs)));
        // Three sources again, told apart by content: the link leads to ten "x", the data URL
        // holds 0, 1, 2 and the thumbnail three zero bytes.
        SessionResource r = resource(dir.filePath(u"link.png"_qs), u"data:;base64,AAEC"_qs);
        r.thumbnailBase64 = u"AAAA"_qs;
        // Linked file: the data URL, then the inline thumbnail even past the limit.
        QCOMPARE(loadFullBytes(r, 3), OptionalBytes(QByteArray("\x00\x01\x02", 3)));
        QCOMPARE(loadFullBytes(r, 2), OptionalBytes(QByteArray(3, '\0')));
        r.filePath = file;
        QCOMPARE(loadFullBytes(r, 10), OptionalBytes(QByteArray(10, 'x')));
        // Ten bytes exceed a limit of 9, and the search goes on to the data URL. The thumbnail
        // loader differs: there a refused file ends it.
        QCOMPARE(loadFullBytes(r, 9), OptionalBytes(QByteArray("\x00\x01\x02", 3)));
        r.thumbnailBase64.reset();
        r.url.clear();
        // The oversized file is now the only source left, so the result is nothing and not a
        // shortened read.
        QCOMPARE(loadFullBytes(r, 9), OptionalBytes());
    }
    void oversizedFileGivesOnlyTheInlineThumbnail()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"big.png"_qs);
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Reading this file would succeed and give zeros, so an empty result below shows that its
        // size was refused.
        QVERIFY(big.resize(51 * 1024 * 1024)); // sparse
        big.close();
        SessionResource r = resource(file);
        QCOMPARE(loadThumbnailBytes(r), OptionalBytes());
        // The inline thumbnail is tried before the file, so the file's size no longer matters.
        r.thumbnailBase64 = QString::fromLatin1(png(2, 2).toBase64());
        QCOMPARE(loadThumbnailBytes(r), OptionalBytes(png(2, 2)));
    }
    void fileSwappedForALinkIsRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.png"_qs);
        const QString secret = dir.filePath(u"secret"_qs);
        QVERIFY(writeFile(file, "ok"));
        QVERIFY(writeFile(secret, "secret"));
        // Reading the same path first shows that the later refusal comes from the link and not
        // from the path or the limit.
        QCOMPARE(readPlainFile(file, 100), OptionalBytes("ok"));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::link(secret, file));
        // Here readPlainFile is called directly, so it has to notice the link itself and cannot
        // lean on an earlier isPlainRegularFile answer for the same path.
        QCOMPARE(readPlainFile(file, 100), OptionalBytes());
    }

    void downsampledThumbnails()
    {
        const auto wide = downsampledThumbnail(png(960, 480));
        QVERIFY(wide);
        // The longer side is brought down to 240 and the shape is kept: 960x480 divided by 4 gives
        // 240x120.
        QCOMPARE(wide->size(), QSize(240, 120));
        QCOMPARE(wide->devicePixelRatio(), 1.0);
        // Small pictures are not enlarged.
        QCOMPARE(downsampledThumbnail(png(30, 60))->size(), QSize(30, 60));
        QCOMPARE(downsampledThumbnail("not an image"), std::optional<QImage>());
        QCOMPARE(downsampledThumbnail(QByteArray()), std::optional<QImage>());
    }
    void thumbnailAppliesOrientation()
    {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // The JPEG writer stores the rotation as metadata and leaves the pixels at 400x200. It has
        // to be set before write().
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(image));
        const auto thumb = downsampledThumbnail(bytes);
        QVERIFY(thumb);
        // Turned upright the picture is 200x400, and scaling 400 down to 240 gives 120x240. A
        // decoder that ignored the orientation would return 240x120.
        QCOMPARE(thumb->size(), QSize(120, 240));
    }

    // ---- Downloads.
    void downloads()
    {
        ResourceServer server;
        // The 17 extra bytes keep the length from being a multiple of 4096 or 65536, the figures
        // used by the next two routes, so a lost last piece would show up.
        const QByteArray body(200 * 1024 + 17, 'b');
        server.setRoute(u"/ok"_qs, {200, body, {}, false, 4096, 0});
        server.setRoute(u"/chunked"_qs, {200, body, {}, true, 65536, 0});
        server.setRoute(u"/missing"_qs, {404, "nope"});
        // The body is five bytes long, so only the 30 MiB figure given beside it can cause the
        // refusal.
        server.setRoute(u"/huge-declared"_qs, {200, "small", 30 * 1024 * 1024});
        server.setRoute(u"/huge-chunked"_qs,
                        {200, QByteArray(21 * 1024 * 1024, 'h'), {}, true, 1024 * 1024, 0});
        // Exactly 20 MiB is still accepted, while the 21 MiB route above is not: the limit is
        // inclusive.
        server.setRoute(u"/exactly-limit"_qs, {200, QByteArray(20 * 1024 * 1024, 'e')});
        server.setRoute(u"/redirect"_qs,
                        {302, {}, {}, false, 0, 0, {}, server.url(u"/ok"_qs).toLatin1()});
        // A redirect may lead to another web address, as the route before shows, but not to a
        // local file.
        server.setRoute(u"/to-file"_qs, {302, {}, {}, false, 0, 0, {}, "file:///etc/passwd"});

        QCOMPARE(test::wait(downloadBytes(server.url(u"/ok"_qs))), OptionalBytes(body));
        QCOMPARE(test::wait(downloadBytes(server.url(u"/chunked"_qs))), OptionalBytes(body));
        QCOMPARE(test::wait(downloadBytes(server.url(u"/exactly-limit"_qs)))->size(),
                 20 * 1024 * 1024);
        QCOMPARE(test::wait(downloadBytes(server.url(u"/redirect"_qs))), OptionalBytes(body));
        for (const char *refused : {"/missing", "/huge-declared", "/huge-chunked", "/to-file"})
            QVERIFY2(!test::wait(downloadBytes(server.url(QString::fromLatin1(refused)))), refused);
    }
    void downloadsRefusedBeforeAnyRequest()
    {
        ResourceServer server;
        server.setRoute(u"/ok"_qs, {200, "x"});
        QVERIFY(!test::wait(downloadBytes(u"ftp://127.0.0.1/ok"_qs)));
        // The path is that of the live /ok route, and only the 5000 characters of query make the
        // address too long.
        QVERIFY(!test::wait(downloadBytes(server.url(u"/ok?"_qs) + QString(5000, u'a'))));
        QVERIFY(!test::wait(downloadBytes(u"not a url"_qs)));
        // An empty result alone could also mean a failed request; the zero count shows that the
        // long address never reached the server.
        QCOMPARE(server.totalHits(), 0);
    }
    void silentServerEndsAfterTheIdleTime()
    {
        ResourceServer server;
        server.setRoute(u"/stall"_qs, {200, QByteArray(1000, 's'), {}, false, 0, 0, 10});
        // A session of its own with an idle time of 300 ms, so that the test need not sit through
        // the shared session's 15 seconds.
        TransferSession quick({u"test-resources"_qs, 300ms, 60s, 6, false});
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!test::wait(downloadBytes(server.url(u"/stall"_qs), quick)));
        // The bound is generous for slow machines yet below 15 seconds, so falling back to the
        // shared session's idle time would fail here.
        QVERIFY(timer.elapsed() < 10000);
        // The real settings are checked by reading them, without waiting for them to run out.
        QCOMPARE(resourceDownloadSession().config().idleTimeout, 15000ms);
        QVERIFY(!resourceDownloadSession().config().bypassCache);
    }
};

// A QCoreApplication is enough: QImage works without a GUI application, and the downloads need
// only an event loop.
QTEST_GUILESS_MAIN(TestResourceFileKinds)
#include "tst_resource_file_kinds.moc"

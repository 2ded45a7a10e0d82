/*
 * Checks how images and files are collected from chat messages. The extraction tests build
 * messages with the helpers, run the extractor and look at what comes back, often as a reduced
 * view of address, source and kind in which order matters. Within a message, attachments come
 * before finds in the text, and the text is read for the agent authors used here but not for the
 * author local. The remaining tests cover copying, comparison and the text names of sources and
 * kinds.
 */
#include "core/Message.h"
#include "core/SessionResources.h"

#include <QTest>

using namespace vantor;
using Source = SessionResource::Source;
using Kind = SessionResource::Kind;

namespace {

const QDateTime kTime = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);

Message message(const QString &id, const QString &authorID, const QString &content,
                std::optional<QList<Attachment>> attachments = std::nullopt)
{
    Message m;
    m.id = id;
    m.channelID = u"c1"_qs;
    m.author.id = authorID;
    m.author.name = authorID;
    m.content = content;
    m.timestamp = kTime;
    m.attachments = std::move(attachments);
    return m;
}

// The MIME type is the same generic one for all attachments, so when a result is classed as an
// image, that cannot come from the type given here.
Attachment attachment(const QString &id, Attachment::Kind kind, const QString &filename,
                      std::optional<QString> filePath, std::optional<QString> thumbnail)
{
    Attachment a;
    a.id = id;
    a.kind = kind;
    a.filename = filename;
    a.mimeType = u"application/octet-stream"_qs;
    a.filePath = std::move(filePath);
    a.thumbnailData = std::move(thumbnail);
    return a;
}

// What a test cares about of one found resource.
struct Found
{
    QString url;
    Source source;
    // Text finds in the tables are images, so those entries can leave this out.
    Kind kind = Kind::image;
    bool operator==(const Found &) const = default;
};

QList<Found> found(const QList<SessionResource> &resources)
{
    QList<Found> out;
    for (const SessionResource &r : resources)
        out.append({r.url, r.source, r.kind});
    return out;
}

// QCOMPARE finds this by argument-dependent lookup and prints its result on failure. Qt Test frees
// the returned string with delete[], so it has to come from qstrdup or new[].
char *toString(const QList<Found> &list)
{
    QStringList parts;
    for (const Found &f : list)
        parts.append(f.url + u" [" + SessionResource::sourceText(f.source) + u'/'
                     + SessionResource::kindText(f.kind) + u']');
    return qstrdup(parts.join(u", ").toUtf8().constData());
}

} // namespace

// Declaring the element type is enough: Qt derives the metatype of a QList of it.
Q_DECLARE_METATYPE(Found)

class TestSessionResources : public QObject
{
    Q_OBJECT

private slots:
    void textResources_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QList<Found>>("expected");
        const QString agent = u"agent-Ada"_qs;
        const QString data = u"data:image/png;base64,iVBORw0KGgo="_qs;

        QTest::newRow("user text ignored")
                << u"local"_qs << u"![a](https://x.org/cat.png)"_qs << QList<Found>();
        // The same address also fits the pattern for bare addresses, yet it is listed once; the
        // title in quotes is not part of it.
        QTest::newRow("markdown image found once")
                << agent << u"look ![a cat](https://x.org/cat.png \"Cat\") here"_qs
                << QList<Found> {{u"https://x.org/cat.png"_qs, Source::remoteURL}};
        // The Markdown form yields the whole target, while the bare form stops after the
        // extension. The two texts differ, so both are kept.
        QTest::newRow("fragment gives two")
                << agent << u"![a](https://x.org/cat.png#top)"_qs
                << QList<Found> {{u"https://x.org/cat.png#top"_qs, Source::remoteURL},
                                 {u"https://x.org/cat.png"_qs, Source::remoteURL}};
        // The extension also matches in capitals, and unlike a fragment the query is kept.
        QTest::newRow("bare address in capitals with query")
                << agent << u"see https://x.org/A.PNG?size=2&x=y now"_qs
                << QList<Found> {{u"https://x.org/A.PNG?size=2&x=y"_qs, Source::remoteURL}};
        QTest::newRow("closing parenthesis left out")
                << agent << u"(https://x.org/a.jpg)"_qs
                << QList<Found> {{u"https://x.org/a.jpg"_qs, Source::remoteURL}};
        QTest::newRow("lazy run stops at the first extension")
                << agent << u"https://cdn.gifts.example/x.png"_qs
                << QList<Found> {{u"https://cdn.gif"_qs, Source::remoteURL}};
        QTest::newRow("markdown data url") << agent << u"![shot]("_qs + data + u")"_qs
                                           << QList<Found> {{data, Source::dataURL}};
        QTest::newRow("bare data url") << agent << u"inline "_qs + data + u" end"_qs
                                       << QList<Found> {{data, Source::dataURL}};
        QTest::newRow("data url in capitals not found")
                << agent << u"DATA:IMAGE/PNG;BASE64,AAAA"_qs << QList<Found>();
        // Inside Markdown a target needs no scheme, and it still counts as remote.
        QTest::newRow("bare file name") << agent << u"![x](photo.jpg)"_qs
                                        << QList<Found> {{u"photo.jpg"_qs, Source::remoteURL}};
        QTest::newRow("no extension, no image")
                << agent << u"https://x.org/page and http://x.org/a.pdf"_qs << QList<Found>();
        // Markdown images are collected before bare addresses, so the result does not follow the
        // order in the text.
        QTest::newRow("order across passes")
                << agent << u"https://x.org/b.gif then ![a](https://x.org/a.webp)"_qs
                << QList<Found> {{u"https://x.org/a.webp"_qs, Source::remoteURL},
                                 {u"https://x.org/b.gif"_qs, Source::remoteURL}};
        QTest::newRow("empty") << agent << QString() << QList<Found>();
    }
    void textResources()
    {
        QFETCH(QString, author);
        QFETCH(QString, content);
        QFETCH(QList<Found>, expected);
        const auto resources =
                SessionResourceExtractor::extract({message(u"m1"_qs, author, content)});
        QCOMPARE(found(resources), expected);
        // An id is made of msg, the message id, the position among that message's results, and a
        // hash. Section 3 is what follows the third colon; it must be 64 characters long.
        for (qsizetype i = 0; i < resources.size(); ++i) {
            const SessionResource &r = resources.at(i);
            QVERIFY(r.id.startsWith(u"msg:m1:"_qs + QString::number(i) + u':'));
            QCOMPARE(r.id.section(u':', 3).size(), 64);
            QCOMPARE(r.messageID, u"m1"_qs);
            QCOMPARE(r.timestamp, kTime);
            QVERIFY(!r.title && !r.filePath && !r.mimeType && !r.thumbnailBase64);
        }
    }

    void idsHashTheAddress()
    {
        const QString text = u"![a](https://x.org/cat.png)"_qs;
        // The same text in two messages gives the same hash, so the message id is what keeps the
        // two ids apart. The digest is spelled out below, so a change to what is hashed, or how,
        // shows up here.
        const auto resources = SessionResourceExtractor::extract(
                {message(u"m1"_qs, u"agent-A"_qs, text), message(u"m2"_qs, u"agent-A"_qs, text)});
        QCOMPARE(resources.size(), 2);
        const QString digest =
                u"85b6f316d0cd56847458c3269cad318d43b34c253889a786e03701d891b2165d"_qs;
        QCOMPARE(resources.at(0).id, u"msg:m1:0:"_qs + digest);
        QCOMPARE(resources.at(1).id, u"msg:m2:0:"_qs + digest);
    }

    void attachments()
    {
        using AK = Attachment::Kind;
        // a0 and a4 have neither a path nor thumbnail data, an empty thumbnail counting as none,
        // so they give nothing. a1 is a file reference, but its .JPG ending makes it an image. a3
        // has an empty path and falls back to its thumbnail, wrapped in a data URL.
        const QList<Attachment> list {
                attachment(u"a0"_qs, AK::image, u"lost.png"_qs, std::nullopt, std::nullopt),
                attachment(u"a1"_qs, AK::fileRef, u"dir/PHOTO.JPG"_qs, u"/home/u/My Photo.JPG"_qs,
                           u"dGh1bWI="_qs),
                attachment(u"a2"_qs, AK::fileRef, u"notes.txt"_qs, u"/home/u/notes.txt"_qs,
                           std::nullopt),
                attachment(u"a3"_qs, AK::image, u"pasted"_qs, QString(), u"AAAA"_qs),
                attachment(u"a4"_qs, AK::fileRef, u"archive"_qs, std::nullopt, u""_qs),
        };
        // The user's own message: attachments count, its text does not.
        const auto resources = SessionResourceExtractor::extract(
                {message(u"m1"_qs, u"local"_qs, u"https://x.org/a.png"_qs, list)});
        QCOMPARE(
                found(resources),
                (QList<Found> {
                        {u"file:///home/u/My%20Photo.JPG"_qs, Source::attachmentImage, Kind::image},
                        {u"file:///home/u/notes.txt"_qs, Source::attachmentFile, Kind::file},
                        {u"data:image/png;base64,AAAA"_qs, Source::attachmentImage, Kind::image},
                }));
        // The number is the position in the attachment list with skipped entries counted, so the
        // first result has 1.
        QCOMPARE(resources.at(0).id, u"att:m1:1:a1"_qs);
        QCOMPARE(resources.at(1).id, u"att:m1:2:a2"_qs);
        QCOMPARE(resources.at(2).id, u"att:m1:3:a3"_qs);
        QCOMPARE(resources.at(0).thumbnailBase64, std::optional<QString>(u"dGh1bWI="_qs));
        QCOMPARE(resources.at(0).mimeType, std::optional<QString>(u"application/octet-stream"_qs));
        // The empty path is handed on as given; it is not turned into a missing one.
        QCOMPARE(resources.at(2).filePath, std::optional<QString>(QString()));
        QVERIFY(!resources.at(0).title);
    }

    void agentMessageGivesAttachmentsThenText()
    {
        using AK = Attachment::Kind;
        const auto resources = SessionResourceExtractor::extract(
                {message(u"m9"_qs, u"agent-A"_qs, u"https://x.org/z.svg"_qs,
                         QList<Attachment> {attachment(u"f"_qs, AK::fileRef, u"r.pdf"_qs,
                                                       u"/r.pdf"_qs, {})})});
        QCOMPARE(found(resources),
                 (QList<Found> {{u"file:///r.pdf"_qs, Source::attachmentFile, Kind::file},
                                {u"https://x.org/z.svg"_qs, Source::remoteURL, Kind::image}}));
    }

    void nothingFromEmptyMessage()
    {
        // The author is one whose text is read, so the empty result is due to the empty text.
        QVERIFY(SessionResourceExtractor::extract({message(u"m"_qs, u"agent-A"_qs, QString())})
                        .isEmpty());
    }

    void valueSemantics()
    {
        const auto resources = SessionResourceExtractor::extract(
                {message(u"m1"_qs, u"agent-A"_qs, u"![a](https://x.org/cat.png)"_qs)});
        const SessionResource r = resources.value(0);
        // Gives a changed copy. The id is carried over as it was, so it still contains m1 after
        // the move to m2.
        const SessionResource moved = r.withMessageID(u"m2"_qs);
        QCOMPARE(moved.messageID, u"m2"_qs);
        QCOMPARE(moved.id, r.id);
        QCOMPARE(moved.timestamp, r.timestamp);
        QVERIFY(moved != r);
        // Going back to the first message id restores full equality, and equal values must give
        // equal hashes to work as keys in QSet or QHash.
        QCOMPARE(moved.withMessageID(u"m1"_qs), r);
        QCOMPARE(qHash(moved.withMessageID(u"m1"_qs)), qHash(r));
        SessionResource titled = r;
        titled.title = QString();
        QVERIFY(titled != r); // an empty title is not an absent one
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isKind");
        QTest::newRow("image") << u"image"_qs << true;
        QTest::newRow("link") << u"link"_qs << true;
        QTest::newRow("file") << u"file"_qs << true;
        QTest::newRow("remoteURL") << u"remoteURL"_qs << false;
        QTest::newRow("dataURL") << u"dataURL"_qs << false;
        QTest::newRow("attachmentImage") << u"attachmentImage"_qs << false;
        QTest::newRow("attachmentFile") << u"attachmentFile"_qs << false;
        // A source that none of the extraction tests above expects.
        QTest::newRow("deliverable") << u"deliverable"_qs << false;
    }
    void textForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, isKind);
        if (isKind) {
            const auto kind = SessionResource::kindFromText(text);
            QVERIFY(kind);
            QCOMPARE(SessionResource::kindText(*kind), text);
            QVERIFY(!SessionResource::sourceFromText(text));
        } else {
            const auto source = SessionResource::sourceFromText(text);
            QVERIFY(source);
            QCOMPARE(SessionResource::sourceText(*source), text);
        }
        // Checked for sources as well as kinds: a name in capitals is not accepted as a kind.
        QVERIFY(!SessionResource::kindFromText(text.toUpper()));
    }
};

QTEST_GUILESS_MAIN(TestSessionResources)
#include "tst_session_resources.moc"

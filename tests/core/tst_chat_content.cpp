/*
 * Checks how users, attachments, usage figures and content blocks are read from JSON, written back
 * and compared, and how file extensions are sorted into MIME types and kinds. The helpers hold one
 * complete JSON record per decodable type; a test takes such a record, changes a key with
 * `withKey` and hands the result to `fromJson`, so that the outcome can be traced to that key. A
 * `_data` slot fills a table, and Qt Test then runs the slot of the same name once per row, which
 * fetches its columns by name. The class has no fields, so slots pass nothing to each other.
 */
#include "core/ChatContent.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using json::DecodeError;

// Registers the error kind with the meta-type system, through which table columns pass their
// values. The macro specialises a template, so it has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(DecodeError::Kind)

namespace {

// Which decoder a row of the decoding table exercises.
enum class Record { User, Attachment, UsageInfo };

// Drops the decoded value: the table asks only whether `fromJson` throws, so a normal return is
// the sign of success. With no default in the switch, a compiler that warns about unhandled
// enumerators can report a Record added without its decoder.
void decode(Record record, const QJsonObject &object)
{
    switch (record) {
    case Record::User:
        User::fromJson(object);
        return;
    case Record::Attachment:
        Attachment::fromJson(object);
        return;
    case Record::UsageInfo:
        UsageInfo::fromJson(object);
        return;
    }
}

// Takes the object by value, so the caller's record stays as it was and calls can be nested to
// change several keys. Undefined stands for removal, which keeps a missing key apart from a key
// holding null; for required fields the decoders report these as KeyNotFound and ValueNotFound.
QJsonObject withKey(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// The optional avatar is present too, so a row that removes or replaces one key starts from a
// record that decodes. The round-trip test compares `toJson` with this very object, so a key added
// here must be one the encoder writes back.
QJsonObject fullUser()
{
    return json::parseObject(
                   R"({"id":"local","name":"Me","avatarURL":"https://example.org/a.png","isOnline":true})")
            .toQJson();
}

// The size is 2^53 + 1, the first positive integer a double cannot hold: passed through a double
// it would come back as 9007199254740992. The value test below would then fail by one.
QJsonObject fullAttachment()
{
    return json::parseObject(R"({"id":"a1","kind":"image","filename":"shot.png",)"
                             R"("mimeType":"image/png","byteSize":9007199254740993,)"
                             R"("filePath":"/home/u/shot.png","thumbnailData":"iVBORw0="})")
            .toQJson();
}

// The total of 99 disagrees with 10 + 20 = 30, which is what makes a recomputed total visible in
// the value test. 0.25 is exact in binary, so the cost can be compared without rounding.
QJsonObject fullUsage()
{
    return json::parseObject(R"({"inputTokens":10,"outputTokens":20,"totalTokens":99,)"
                             R"("costUsd":0.25,"model":"m1","cacheReadTokens":3,)"
                             R"("cacheWriteTokens":4})")
            .toQJson();
}

// Gives the base record for a row. `decode` must map each enumerator to the same type as this
// switch does, or a row would feed one type's record to another type's decoder.
QJsonObject full(Record record)
{
    switch (record) {
    case Record::User:
        return fullUser();
    case Record::Attachment:
        return fullAttachment();
    case Record::UsageInfo:
        return fullUsage();
    }
    // The three enumerators have returned above; this gives the function a value on the path that
    // is left.
    return {};
}

} // namespace

// Stands after the anonymous namespace has closed, because of the scope the macro needs, and
// before the test class, whose slots use Record as a column type.
Q_DECLARE_METATYPE(Record)

class TestChatContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per decoding rule. `ok` rows decode; the others fail with `kind`
    // at the key they name.
    void decodingRules_data()
    {
        // Each row has to stream its values in the order of these calls, and `QFETCH` must ask for
        // the same name and type.
        QTest::addColumn<Record>("record");
        // For a failing row this is also the expected path of the error, since a key at the top of
        // a record has no parent in front of it.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        QTest::addColumn<bool>("ok");
        QTest::addColumn<DecodeError::Kind>("kind");

        const auto ok = DecodeError::Kind::DataCorrupted; // unused for ok rows
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        using K = DecodeError::Kind;

        // No decoder field is called `extra`, so this row shows two things at once: the otherwise
        // unchanged record decodes, and unknown keys are ignored.
        QTest::newRow("user full") << Record::User << u"extra"_qs << QJsonValue(1) << true << ok;
        // The avatar is optional, so missing and null both decode. That covers absence only: a
        // number or an empty text in its place is still an error. `isOnline` further down is
        // required, and there missing and null give two different kinds.
        QTest::newRow("user no avatar") << Record::User << u"avatarURL"_qs << missing << true << ok;
        QTest::newRow("user null avatar") << Record::User << u"avatarURL"_qs << null << true << ok;
        QTest::newRow("user avatar number")
                << Record::User << u"avatarURL"_qs << QJsonValue(3) << false << K::TypeMismatch;
        // An empty text has the right JSON type, so the kind is DataCorrupted. TypeMismatch is
        // kept for values of another JSON type, such as the number 3 in the row above.
        QTest::newRow("user avatar empty") << Record::User << u"avatarURL"_qs << QJsonValue(u""_qs)
                                           << false << K::DataCorrupted;
        QTest::newRow("user no isOnline")
                << Record::User << u"isOnline"_qs << missing << false << K::KeyNotFound;
        QTest::newRow("user null isOnline")
                << Record::User << u"isOnline"_qs << null << false << K::ValueNotFound;
        QTest::newRow("user isOnline text") << Record::User << u"isOnline"_qs
                                            << QJsonValue(u"true"_qs) << false << K::TypeMismatch;
        QTest::newRow("user no id")
                << Record::User << u"id"_qs << missing << false << K::KeyNotFound;
        QTest::newRow("user no name")
                << Record::User << u"name"_qs << missing << false << K::KeyNotFound;

        QTest::newRow("attachment full")
                << Record::Attachment << u"extra"_qs << QJsonValue(1) << true << ok;
        // Kind texts have to match exactly. `fileRef` decodes, while `file_ref`, the spelling that
        // content blocks use for their own type, and the capitalised `Image` are both refused.
        QTest::newRow("attachment fileRef kind")
                << Record::Attachment << u"kind"_qs << QJsonValue(u"fileRef"_qs) << true << ok;
        QTest::newRow("attachment no thumbnail")
                << Record::Attachment << u"thumbnailData"_qs << missing << true << ok;
        QTest::newRow("attachment null path")
                << Record::Attachment << u"filePath"_qs << null << true << ok;
        QTest::newRow("attachment kind file_ref")
                << Record::Attachment << u"kind"_qs << QJsonValue(u"file_ref"_qs) << false
                << K::DataCorrupted;
        QTest::newRow("attachment kind Image")
                << Record::Attachment << u"kind"_qs << QJsonValue(u"Image"_qs) << false
                << K::DataCorrupted;
        QTest::newRow("attachment no kind")
                << Record::Attachment << u"kind"_qs << missing << false << K::KeyNotFound;
        QTest::newRow("attachment null size")
                << Record::Attachment << u"byteSize"_qs << null << false << K::ValueNotFound;
        // 1.5 is a JSON number, so the type is right, but it is no whole number of bytes. The
        // decoder must refuse it and not cut it down to 1.
        QTest::newRow("attachment fractional size") << Record::Attachment << u"byteSize"_qs
                                                    << QJsonValue(1.5) << false << K::DataCorrupted;
        QTest::newRow("attachment no mimeType")
                << Record::Attachment << u"mimeType"_qs << missing << false << K::KeyNotFound;
        QTest::newRow("attachment thumbnail number") << Record::Attachment << u"thumbnailData"_qs
                                                     << QJsonValue(1) << false << K::TypeMismatch;

        QTest::newRow("usage full")
                << Record::UsageInfo << u"extra"_qs << QJsonValue(1) << true << ok;
        QTest::newRow("usage no model")
                << Record::UsageInfo << u"model"_qs << missing << true << ok;
        QTest::newRow("usage null cache read")
                << Record::UsageInfo << u"cacheReadTokens"_qs << null << true << ok;
        // The total is required even though it could be added up from the other two counts.
        QTest::newRow("usage no totalTokens")
                << Record::UsageInfo << u"totalTokens"_qs << missing << false << K::KeyNotFound;
        QTest::newRow("usage null cost")
                << Record::UsageInfo << u"costUsd"_qs << null << false << K::ValueNotFound;
        // Numbers inside quotes are not converted. This holds for the required cost and, two rows
        // on, for the optional cache count: a field being optional excuses its absence, not a
        // wrong type.
        QTest::newRow("usage cost text") << Record::UsageInfo << u"costUsd"_qs
                                         << QJsonValue(u"0.1"_qs) << false << K::TypeMismatch;
        QTest::newRow("usage cache write text") << Record::UsageInfo << u"cacheWriteTokens"_qs
                                                << QJsonValue(u"4"_qs) << false << K::TypeMismatch;
        QTest::newRow("usage fractional input") << Record::UsageInfo << u"inputTokens"_qs
                                                << QJsonValue(2.5) << false << K::DataCorrupted;
    }

    void decodingRules()
    {
        QFETCH(Record, record);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        QFETCH(DecodeError::Kind, kind);

        const QJsonObject object = withKey(full(record), key, value);
        // There are two ways out, and `ok` says which one the row must take. Only DecodeError is
        // caught, so an exception of another type escapes to Qt Test and does not count as an
        // expected failure.
        try {
            decode(record, object);
            QVERIFY2(ok, "decoded a record that must fail");
        } catch (const DecodeError &e) {
            // An ok row that throws fails here first and shows the decoder's own message; kind and
            // path matter only for rows that expect the error.
            QVERIFY2(!ok, qPrintable(e.message()));
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.path(), key);
        }
    }

    // Complements the table, which sees success or failure but no values: here fields are compared
    // after decoding, and `toJson` has to give back the full record.
    void decodedValuesAndRoundTrip()
    {
        const User user = User::fromJson(fullUser());
        QCOMPARE(user.avatarURL, QUrl(u"https://example.org/a.png"_qs));
        QCOMPARE(user.toJson(), fullUser());
        // A null avatar becomes an absent one and is then left out on writing, not written as
        // null. `QJsonObject::keys` returns sorted keys, so the expected list is alphabetical.
        QVERIFY(User::fromJson(withKey(fullUser(), u"avatarURL"_qs, QJsonValue::Null))
                        .toJson()
                        .keys()
                == (QStringList {u"id"_qs, u"isOnline"_qs, u"name"_qs}));

        const Attachment attachment = Attachment::fromJson(fullAttachment());
        QCOMPARE(attachment.kind, Attachment::Kind::image);
        QCOMPARE(attachment.byteSize, Q_INT64_C(9007199254740993));
        QCOMPARE(attachment.toJson(), fullAttachment());
        QCOMPARE(Attachment::fromJson(attachment.toJson()), attachment);
        // The inner call removes the thumbnail and the outer one sets the path to null, so both
        // forms of absence go through one record. Neither key may reappear on writing.
        const Attachment bare = Attachment::fromJson(
                withKey(withKey(fullAttachment(), u"thumbnailData"_qs, QJsonValue::Undefined),
                        u"filePath"_qs, QJsonValue::Null));
        QCOMPARE(bare.thumbnailData, std::nullopt);
        QCOMPARE(bare.filePath, std::nullopt);
        QVERIFY(!bare.toJson().contains(u"filePath"));
        QVERIFY(!bare.toJson().contains(u"thumbnailData"));

        const UsageInfo usage = UsageInfo::fromJson(fullUsage());
        // The total is taken as sent, never recomputed from the parts.
        QCOMPARE(usage.totalTokens, 99);
        QCOMPARE(usage.toJson(), fullUsage());
        // Holds just the required keys. The cost is written as the integer 0, which has to be
        // accepted for a field that is otherwise fractional.
        const UsageInfo plain = UsageInfo::fromJson(
                json::parseObject(
                        R"({"inputTokens":1,"outputTokens":2,"totalTokens":3,"costUsd":0})")
                        .toQJson());
        QCOMPARE(plain.model, std::nullopt);
        QCOMPARE(plain.cacheReadTokens, std::nullopt);
        QCOMPARE(plain.toJson().keys(),
                 (QStringList {u"costUsd"_qs, u"inputTokens"_qs, u"outputTokens"_qs,
                               u"totalTokens"_qs}));
    }

    void usageEquality()
    {
        const UsageInfo a = UsageInfo::fromJson(fullUsage());
        UsageInfo b = a;
        QVERIFY(a == b);
        // `b` is set back to `a` before the next change, so each inequality comes from one field
        // alone.
        b.cacheWriteTokens.reset();
        QVERIFY(a != b);
        b = a;
        // Costs are compared without tolerance: a difference of one ten-millionth is enough.
        b.costUsd = 0.2500001;
        QVERIFY(a != b);
        UsageInfo nanA = a, nanB = a;
        nanA.costUsd = nanB.costUsd = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!(nanA == nanB));
        // Compares an object with itself. NaN is unequal to itself, so the comparison must not
        // answer true merely because both sides have the same address.
        QVERIFY(!(nanA == nanA));
    }

    // The first check is the control, two separate decodings of one record that must be equal.
    // Each later one changes a single field, so leaving that field out of the comparison would
    // make it fail.
    void attachmentEqualityCoversOptionals()
    {
        const Attachment a = Attachment::fromJson(fullAttachment());
        QVERIFY(a == Attachment::fromJson(fullAttachment()));
        QVERIFY(a
                != Attachment::fromJson(
                        withKey(fullAttachment(), u"thumbnailData"_qs, QJsonValue::Undefined)));
        // An empty path is a present value, not an absent one.
        QVERIFY(a
                != Attachment::fromJson(
                        withKey(fullAttachment(), u"filePath"_qs, QJsonValue(u""_qs))));
        QVERIFY(a
                != Attachment::fromJson(
                        withKey(fullAttachment(), u"kind"_qs, QJsonValue(u"fileRef"_qs))));
    }

    void mimeTypes_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("mime");
        const QString octet = u"application/octet-stream"_qs;
        // Letter case is ignored, but the extension is otherwise taken as it is: `JPG` gives
        // image/jpeg, while `.jpg` with its dot falls back to the octet-stream type.
        QTest::newRow("JPG") << u"JPG"_qs << u"image/jpeg"_qs;
        QTest::newRow("Jpeg") << u"Jpeg"_qs << u"image/jpeg"_qs;
        QTest::newRow("jpeg") << u"jpeg"_qs << u"image/jpeg"_qs;
        QTest::newRow(".jpg") << u".jpg"_qs << octet;
        QTest::newRow("tif") << u"tif"_qs << octet;
        QTest::newRow("htm") << u"htm"_qs << octet;
        QTest::newRow("doc") << u"doc"_qs << octet;
        // `svg` has no MIME type of its own here although it is in the code set tested below; the
        // two lookups are independent of each other.
        QTest::newRow("svg") << u"svg"_qs << octet;
        QTest::newRow("gz") << u"gz"_qs << octet;
        QTest::newRow("empty") << QString() << octet;
        QTest::newRow("md") << u"md"_qs << u"text/plain"_qs;
        QTest::newRow("cfg") << u"cfg"_qs << u"text/plain"_qs;
        QTest::newRow("yml") << u"yml"_qs << u"text/yaml"_qs;
        // The reverse case: `key`, like `zip` below, has a MIME type but belongs to none of the
        // three extension sets.
        QTest::newRow("key") << u"key"_qs << u"application/x-iwork-keynote-sffkey"_qs;
        QTest::newRow("PPTX")
                << u"PPTX"_qs
                << u"application/vnd.openxmlformats-officedocument.presentationml.presentation"_qs;
        QTest::newRow("zip") << u"zip"_qs << u"application/zip"_qs;
    }

    void mimeTypes()
    {
        QFETCH(QString, extension);
        QFETCH(QString, mime);
        QCOMPARE(Attachment::mimeTypeForExtension(extension), mime);
    }

    // The kind an extension (lower-cased by its callers, without the dot)
    // is taken for: an image, a rich document, code, or none of them.
    void fileKindSets_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("kind");
        const QString image = u"image"_qs;
        const QString rich = u"rich"_qs;
        const QString code = u"code"_qs;
        // A null string compares equal to the empty text that joining an empty list gives, so it
        // stands for an extension found in no set.
        const QString none;
        // The extension is put into the row name as well, so that a failure names the one that
        // broke.
        for (const char16_t *e : {u"jpg", u"jpeg", u"png", u"gif", u"webp", u"heic", u"heif",
                                  u"avif", u"tiff", u"bmp"})
            QTest::addRow("image %s", qPrintable(QString::fromUtf16(e)))
                    << QString::fromUtf16(e) << image;
        for (const char16_t *e : {u"pdf", u"docx", u"xlsx", u"pptx"})
            QTest::addRow("document %s", qPrintable(QString::fromUtf16(e)))
                    << QString::fromUtf16(e) << rich;
        for (const char16_t *e : {u"py", u"ts", u"tsx", u"go", u"swift", u"rs", u"c", u"hpp",
                                  u"sh", u"zsh", u"yaml", u"yml", u"toml", u"xml", u"env",
                                  u"sql", u"graphql", u"proto", u"makefile", u"dockerfile", u"r",
                                  u"v", u"zig", u"exs", u"scss", u"css", u"html"})
            QTest::addRow("code %s", qPrintable(QString::fromUtf16(e)))
                    << QString::fromUtf16(e) << code;
        // A vector picture is read as its source text, not shown.
        QTest::newRow("svg is code") << u"svg"_qs << code;
        // Near misses of listed names: `jp` and `pngs` are shorter and longer than real entries,
        // `svgz` extends `svg`, and `doc` is out although `docx` is in. A lookup by prefix would
        // get these wrong.
        for (const char16_t *e : {u"doc", u"odt", u"rtf", u"csv", u"json", u"txt", u"md",
                                  u"zip", u"svgz", u"jp", u"pngs", u"mp4", u"key"})
            QTest::addRow("none %s", qPrintable(QString::fromUtf16(e)))
                    << QString::fromUtf16(e) << none;
        // Unlike `mimeTypeForExtension`, the sets are searched by exact text, so `PNG` is found in
        // none of them.
        QTest::newRow("upper case is not looked up") << u"PNG"_qs << none;
        QTest::newRow("with its dot") << u".png"_qs << none;
        QTest::newRow("empty") << QString() << none;
    }
    void fileKindSets()
    {
        QFETCH(QString, extension);
        QFETCH(QString, kind);
        // All three sets are asked, with no early exit. An extension listed twice would give a
        // text such as `image+code`, which matches no expected kind.
        QStringList kinds;
        if (AttachmentLimits::imageExtensions().contains(extension))
            kinds << u"image"_qs;
        if (AttachmentLimits::richDocumentExtensions().contains(extension))
            kinds << u"rich"_qs;
        if (AttachmentLimits::codeExtensions().contains(extension))
            kinds << u"code"_qs;
        // One kind at most.
        QCOMPARE(kinds.join(u'+'), kind);
    }

    // Every listed extension is a lower-case name without its dot, in one
    // set only; the byte limits are 500 MiB.
    void fileKindSetsAreLowerCaseAndApart()
    {
        // Taking these addresses works because the accessors return references; the loop then
        // reads the sets themselves and not copies.
        const QList<const QSet<QString> *> sets {&AttachmentLimits::imageExtensions(),
                                                 &AttachmentLimits::richDocumentExtensions(),
                                                 &AttachmentLimits::codeExtensions()};
        // Grows across all three sets. A QSet holds no duplicates of its own, so a hit means that
        // an earlier set already listed the extension.
        QSet<QString> seen;
        for (const QSet<QString> *set : sets) {
            QVERIFY(!set->isEmpty());
            for (const QString &extension : *set) {
                QVERIFY2(!extension.isEmpty() && extension == extension.toLower()
                                 && !extension.contains(u'.'),
                         qPrintable(extension));
                QVERIFY2(!seen.contains(extension), qPrintable(extension));
                seen.insert(extension);
            }
        }
        // 500 * 1024 * 1024 = 524288000. The content block test depends on the first constant too:
        // it makes a file one byte longer than that.
        QCOMPARE(AttachmentLimits::maxFileBytes, Q_INT64_C(524288000));
        QCOMPARE(AttachmentLimits::maxTotalBytes, Q_INT64_C(524288000));
    }

    void contentBlockOfAttachment_data()
    {
        // Carried as an int and cast back in the test, so this enum needs no meta-type
        // declaration.
        QTest::addColumn<int>("kind");     // Attachment::Kind
        QTest::addColumn<QString>("path"); // "<file>" exists, "<gone>" is missing, "<huge>" too big
        QTest::addColumn<QString>("thumbnail"); // "-" for absent
        QTest::addColumn<QString>("expected");  // compact JSON, or "" for none

        const int image = int(Attachment::Kind::image);
        const int fileRef = int(Attachment::Kind::fileRef);
        // A readable file wins over the thumbnail. Its bytes 00 01 02 ff are `AAEC/w==` in base64,
        // and the media type is the attachment's own.
        QTest::newRow("image from file")
                << image << u"<file>"_qs << u"THUMB"_qs
                << uR"({"source":{"data":"AAEC/w==","media_type":"image/webp","type":"base64"},"type":"image"})"_qs;
        // When the file cannot be used, the thumbnail text goes in unchanged and the media type
        // becomes image/png, whatever the attachment says. A folder, an empty path and an
        // oversized file all end the same way.
        QTest::newRow("image file gone, thumbnail")
                << image << u"<gone>"_qs << u"THUMB"_qs
                << uR"({"source":{"data":"THUMB","media_type":"image/png","type":"base64"},"type":"image"})"_qs;
        QTest::newRow("image path is a folder, thumbnail")
                << image << u"<dir>"_qs << u"THUMB"_qs
                << uR"({"source":{"data":"THUMB","media_type":"image/png","type":"base64"},"type":"image"})"_qs;
        QTest::newRow("image empty path, thumbnail")
                << image << QString() << u"THUMB"_qs
                << uR"({"source":{"data":"THUMB","media_type":"image/png","type":"base64"},"type":"image"})"_qs;
        QTest::newRow("image grown past the attachment cap, thumbnail")
                << image << u"<huge>"_qs << u"THUMB"_qs
                << uR"({"source":{"data":"THUMB","media_type":"image/png","type":"base64"},"type":"image"})"_qs;
        // An empty thumbnail counts as none, so nothing is left to send and no block results.
        QTest::newRow("image file gone, empty thumbnail")
                << image << u"<gone>"_qs << QString() << QString();
        QTest::newRow("image nothing") << image << u"-"_qs << u"-"_qs << QString();
        // The size is the 42 stored in the record although the file on disk has 4 bytes: a
        // reference is built without measuring the file. It also has no fallback, so an absent or
        // empty path gives no block.
        QTest::newRow("file ref")
                << fileRef << u"<file>"_qs << u"-"_qs
                << uR"({"byte_size":42,"file_path":"<file>","filename":"pic.webp","type":"file_ref"})"_qs;
        QTest::newRow("file ref without path") << fileRef << u"-"_qs << u"-"_qs << QString();
        QTest::newRow("file ref empty path") << fileRef << QString() << u"-"_qs << QString();
    }

    void contentBlockOfAttachment()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, thumbnail);
        QFETCH(QString, expected);

        // The folder and its contents are removed when the slot returns, also after a failed
        // check.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString filePath = dir.filePath(u"pic.webp"_qs);
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        file.write(QByteArray("\x00\x01\x02\xff", 4));
        // Closing writes the buffered bytes out before `contentBlockPayload` reads the file by its
        // path.
        file.close();

        Attachment a {u"a"_qs, Attachment::Kind(kind), u"pic.webp"_qs, u"image/webp"_qs,
                      42,      std::nullopt,           std::nullopt};
        // The placeholders stand for paths that are known only at run time. `-` leaves the path
        // absent, while an empty text reaches the last branch and is set as a present but empty
        // path.
        if (path == u"<file>")
            a.filePath = filePath;
        else if (path == u"<gone>")
            a.filePath = dir.filePath(u"missing.webp"_qs);
        else if (path == u"<dir>")
            a.filePath = dir.path();
        else if (path == u"<huge>") {
            // Sparse, so the test costs no disk.
            QVERIFY(file.resize(AttachmentLimits::maxFileBytes + 1));
            // The same file, now 524288001 bytes long, one more than the limit, so its length
            // alone rules it out.
            a.filePath = filePath;
        } else if (path != u"-")
            a.filePath = path;
        if (thumbnail != u"-")
            a.thumbnailData = thumbnail;

        const auto block = a.contentBlockPayload();
        // An empty expectation demands that there is no block; returning here keeps the lines
        // below from reading through an empty result.
        if (expected.isEmpty()) {
            QVERIFY(!block);
            return;
        }
        QVERIFY(block);
        // The temporary path differs from run to run, so it is filled in here. Object keys are
        // written in sorted order, which is why the whole text can be compared.
        expected.replace(u"<file>"_qs, filePath);
        QCOMPARE(QString::fromUtf8(QJsonDocument(block->toJson()).toJson(QJsonDocument::Compact)),
                 expected);
    }

    void contentBlockKeys()
    {
        QCOMPARE(ContentBlockPayload::text(u"hi"_qs).toJson().keys(),
                 (QStringList {u"text"_qs, u"type"_qs}));
        // An empty text is still written, as an empty string and not as null or a missing key.
        QCOMPARE(ContentBlockPayload::text(QString()).toJson().value(u"text"), QJsonValue(u""_qs));
        const QJsonObject file =
                ContentBlockPayload::fileRef(u"/p"_qs, u"p"_qs, 9007199254740993LL).toJson();
        QCOMPARE(file.keys(),
                 (QStringList {u"byte_size"_qs, u"file_path"_qs, u"filename"_qs, u"type"_qs}));
        // Read back through the integer reader, because a double would lose the last unit of this
        // size.
        QCOMPARE(json::Reader(file).int64(u"byte_size"), Q_INT64_C(9007199254740993));
        const QJsonObject image = ContentBlockPayload::image(u"image/png"_qs, u"xx"_qs).toJson();
        QCOMPARE(image.keys(), (QStringList {u"source"_qs, u"type"_qs}));
        // The picture data sits one level down in `source`, which has a `type` of its own beside
        // the outer one.
        QCOMPARE(image.value(u"source").toObject().keys(),
                 (QStringList {u"data"_qs, u"media_type"_qs, u"type"_qs}));
    }

    void contentBlockEquality()
    {
        QVERIFY(ContentBlockPayload::text(u"a"_qs) == ContentBlockPayload::text(u"a"_qs));
        QVERIFY(ContentBlockPayload::text(u"a"_qs) != ContentBlockPayload::text(u"b"_qs));
        // Same values in different cases are different blocks.
        QVERIFY(ContentBlockPayload::fileRef(u"a"_qs, u"a"_qs, 1)
                != ContentBlockPayload::fileRef(u"a"_qs, u"a"_qs, 2));
        QVERIFY(ContentBlockPayload::image(u"a"_qs, u"b"_qs) != ContentBlockPayload::text(u"a"_qs));
    }
};

// Supplies a main function with a QCoreApplication, so the test runs without a display. The moc
// include has to follow the class, because Q_OBJECT is used in a source file here.
QTEST_GUILESS_MAIN(TestChatContent)
#include "tst_chat_content.moc"

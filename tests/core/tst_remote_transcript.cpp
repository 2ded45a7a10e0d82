/*
 * Checks three things: how row kinds map to text, when two transcript rows count as equal, and how
 * a workspace is read from and written to JSON. Qt Test runs a slot once for each entry of the
 * table filled by its partner ending in _data. The equality cases start from one fully populated
 * row and apply a single change, so an expected result tells how that one field counts in the
 * comparison.
 */
#include "core/Json.h"
#include "core/RemoteTranscript.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace vantor;

namespace {

using Change = std::function<void(RemoteTranscriptItem &)>;

Attachment attachment(const QString &id)
{
    Attachment a;
    a.id = id;
    a.kind = Attachment::Kind::image;
    a.filename = u"shot.png"_qs;
    a.mimeType = u"image/png"_qs;
    a.byteSize = 2048;
    return a;
}

// The elapsed time is a parameter so that a test can pass a value that is not a number. Two calls
// with the default build equal blocks, because the ids and both times are fixed.
ToolBlockSnapshot toolBlock(std::optional<double> elapsed = 1.5)
{
    ToolBlockSnapshot block;
    block.id = u"tb1"_qs;
    ToolEntrySnapshot entry;
    entry.id = u"t1"_qs;
    entry.name = u"bash"_qs;
    entry.status = ToolRunStatus::completed;
    entry.elapsed = elapsed;
    block.tools = {entry};
    block.startedAt = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
    block.endedAt = block.startedAt.addSecs(2);
    return block;
}

// Fixed, since a fresh id per call would make two separately built rows differ before any change
// is applied.
const QUuid rowId = QUuid::fromString(u"{6f1c2a3e-0b4d-4e5f-8a9b-0c1d2e3f4a5b}");

// A tool row with everything set, so each change below alters exactly one field.
RemoteTranscriptItem fullRow()
{
    return RemoteTranscriptItem(rowId, RemoteTranscriptKind::tool, u"ran the tests"_qs,
                                QList<Attachment> {attachment(u"a1"_qs)}, toolBlock(),
                                QDateTime::fromSecsSinceEpoch(1750000100, Qt::UTC));
}

// Rebuilds the row through its constructor with the other five values copied over, so the creation
// time is the sole difference.
RemoteTranscriptItem withCreatedAt(const RemoteTranscriptItem &row, const QDateTime &createdAt)
{
    return RemoteTranscriptItem(row.id(), row.kind(), row.text(), row.attachments(),
                                row.toolBlock(), createdAt);
}

// Kept out of the test class: moc reads "//" inside a raw string as a comment.
const char *const iconWorkspace =
        R"({"id":"w1","name":"Acme","iconURL":"https://cdn.example.com/acme.png","extra":[]})";

} // namespace

// Lets a test table carry the callable in a column. The macro specialises a template of Qt's, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestRemoteTranscript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // -1: none
        QTest::newRow("user") << u"user"_qs << int(RemoteTranscriptKind::user);
        QTest::newRow("assistant") << u"assistant"_qs << int(RemoteTranscriptKind::assistant);
        QTest::newRow("tool") << u"tool"_qs << int(RemoteTranscriptKind::tool);
        QTest::newRow("system") << u"system"_qs << int(RemoteTranscriptKind::system);
        QTest::newRow("error") << u"error"_qs << int(RemoteTranscriptKind::error);
        // Matching is exact: neither a capital letter nor a trailing space is forgiven, and empty
        // text gives no kind.
        QTest::newRow("User") << u"User"_qs << -1;
        QTest::newRow("trailing space") << u"assistant "_qs << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void kindText()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        const auto parsed = remoteTranscriptKindFromString(text);
        // A row with -1 expects an empty result, which works as a marker as long as the enum's own
        // values are not negative.
        QCOMPARE(parsed.has_value(), kind >= 0);
        if (parsed) {
            QCOMPARE(int(*parsed), kind);
            QCOMPARE(rawValue(*parsed), text);
        }
    }

    void itemEquality_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("equal");
        // The control case: two rows built apart are equal, so a false below is due to the change.
        QTest::newRow("unchanged") << Change([](RemoteTranscriptItem &) {}) << true;
        QTest::newRow("text") << Change([](RemoteTranscriptItem &r) { r.setText(u"other"_qs); })
                              << false;
        QTest::newRow("kind") << Change([](RemoteTranscriptItem &r) {
            r.setKind(RemoteTranscriptKind::error);
        }) << false;
        QTest::newRow("identity") << Change([](RemoteTranscriptItem &r) {
            r = RemoteTranscriptItem(QUuid::createUuid(), r.kind(), r.text(), r.attachments(),
                                     r.toolBlock(), r.createdAt());
        }) << false;
        QTest::newRow("creation time") << Change([](RemoteTranscriptItem &r) {
            // One millisecond is enough to tell rows apart, so the comparison must not round to
            // seconds.
            r = withCreatedAt(r, r.createdAt().addMSecs(1));
        }) << false;
        QTest::newRow("same instant, other zone") << Change([](RemoteTranscriptItem &r) {
            // The clock reading moves by 3600 seconds together with the offset, which leaves the
            // instant the same; QDateTime compares instants.
            r = withCreatedAt(r, r.createdAt().toOffsetFromUtc(3600));
        }) << true;
        QTest::newRow("attachments absent")
                << Change([](RemoteTranscriptItem &r) { r.setAttachments(std::nullopt); }) << false;
        QTest::newRow("attachments empty")
                << Change([](RemoteTranscriptItem &r) { r.setAttachments(QList<Attachment> {}); })
                << false;
        QTest::newRow("attachment differs") << Change([](RemoteTranscriptItem &r) {
            QList<Attachment> list = *r.attachments();
            // The size goes from 2048 to 2049 while the id stays a1, so comparing attachment ids
            // alone would not pass.
            list[0].byteSize += 1;
            r.setAttachments(list);
        }) << false;
        QTest::newRow("attachment added") << Change([](RemoteTranscriptItem &r) {
            r.setAttachments(QList<Attachment> {attachment(u"a1"_qs), attachment(u"a2"_qs)});
        }) << false;
        QTest::newRow("tool block absent")
                << Change([](RemoteTranscriptItem &r) { r.setToolBlock(std::nullopt); }) << false;
        QTest::newRow("tool block still running") << Change([](RemoteTranscriptItem &r) {
            ToolBlockSnapshot block = *r.toolBlock();
            block.endedAt.reset();
            r.setToolBlock(block);
        }) << false;
    }

    void itemEquality()
    {
        QFETCH(Change, change);
        QFETCH(bool, equal);
        // Both rows are built from scratch rather than copied, so equality cannot come from shared
        // storage. Comparing in both directions checks symmetry.
        const RemoteTranscriptItem original = fullRow();
        RemoteTranscriptItem changed = fullRow();
        change(changed);
        QCOMPARE(changed == original, equal);
        QCOMPARE(original == changed, equal);
    }

    void itemWithoutOptionalsEqualsItsCopy()
    {
        const RemoteTranscriptItem row(rowId, RemoteTranscriptKind::user, u"hi"_qs, std::nullopt,
                                       std::nullopt,
                                       QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC));
        const RemoteTranscriptItem copy = row;
        QVERIFY(row == copy);
        QVERIFY(!row.attachments().has_value());
        QVERIFY(!row.toolBlock().has_value());
    }

    void itemToolBlockUsesItsOwnEquality()
    {
        // A tool entry whose elapsed time is not a number equals nothing, so a
        // row holding one is not equal even to a copy sharing its storage.
        RemoteTranscriptItem row = fullRow();
        row.setToolBlock(toolBlock(std::nan("")));
        const RemoteTranscriptItem copy = row;
        QVERIFY(!(row == copy));
    }

    void workspaceDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("icon"); // empty: none
        // The document also holds an additional key, extra, which must not make decoding fail.
        QTest::newRow("with icon")
                << QByteArray(iconWorkspace) << true << u"https://cdn.example.com/acme.png"_qs;
        QTest::newRow("no icon") << QByteArray(R"({"id":"w","name":"n"})") << true << QString();
        // A null icon counts as none, just like a missing key. The required id gets no such
        // leniency below.
        QTest::newRow("null icon")
                << QByteArray(R"({"id":"w","name":"n","iconURL":null})") << true << QString();
        QTest::newRow("no name") << QByteArray(R"({"id":"w"})") << false << QString();
        QTest::newRow("null id") << QByteArray(R"({"id":null,"name":"n"})") << false << QString();
        // Once the icon key is present and not null it must hold a usable address: a number and an
        // empty string both fail to decode.
        QTest::newRow("icon a number")
                << QByteArray(R"({"id":"w","name":"n","iconURL":1})") << false << QString();
        QTest::newRow("icon empty")
                << QByteArray(R"({"id":"w","name":"n","iconURL":""})") << false << QString();
    }

    void workspaceDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(QString, icon);
        // Parsing stands outside the exception check, so malformed test text cannot pass for a
        // decode error. A name before :: is looked up among namespaces and types, so the local
        // variable json does not hide the namespace.
        const QJsonObject object = json::parseObject(json).toQJson();
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, Workspace::fromJson(object));
            return;
        }
        const Workspace workspace = Workspace::fromJson(object);
        QCOMPARE(workspace.iconURL.has_value(), !icon.isEmpty());
        if (workspace.iconURL)
            QCOMPARE(*workspace.iconURL, QUrl(icon));
        const Workspace again = Workspace::fromJson(workspace.toJson());
        QCOMPARE(again.id, workspace.id);
        QCOMPARE(again.name, workspace.name);
        QCOMPARE(again.iconURL, workspace.iconURL);
    }

    void workspaceEncoding()
    {
        const Workspace bare {u"w"_qs, u"n"_qs, std::nullopt};
        // QJsonObject returns its keys sorted, so the expected order is fixed. A missing icon must
        // leave the key out rather than write null.
        QCOMPARE(bare.toJson().keys(), (QStringList {u"id"_qs, u"name"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestRemoteTranscript)
#include "tst_remote_transcript.moc"

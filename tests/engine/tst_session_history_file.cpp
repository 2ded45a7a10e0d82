/*
 * Feeds session JSON to the decoder and the history loader and checks what is read, what is
 * refused, and with which message. Input comes from fixture files, from a generated long session,
 * or from short snippets written with single quotes that js() turns into JSON. The decode tests
 * call SessionFile::decode on bytes, and several repeat the check through SessionHistory, which
 * finds the same session as a file under its home folder. The later tests take single content
 * blocks and check the attachments, image files and display text derived from them. Most tests run
 * once per row of a data table, so a new case is usually a new row.
 */
#include "engine/history/SessionFile.h"
#include "engine/history/SessionHistory.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

using namespace vantor;

namespace {

// The macro must expand to a string literal, because QStringLiteral builds its data at compile
// time.
const QString fixtures = QStringLiteral(VANTOR_HISTORY_FIXTURES);

// `tree` is a folder laid out like an engine home, with a "sessions" folder inside. That is why
// refusedFiles can hand the same tree to SessionHistory and reach the very file read here.
QByteArray readFixture(const QString &tree, const QString &name)
{
    QFile file(fixtures + u'/' + tree + QStringLiteral("/sessions/") + name
               + QStringLiteral(".json"));
    // qFatal ends the whole run, so a missing fixture can't pass for a file the decoder refused.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// JSON written with single quotes, so the test needs no escaped quotes.
QByteArray js(const char *text)
{
    // Each single quote is replaced, so a text passed here can't contain an apostrophe. Text that
    // already has double quotes passes unchanged, which lets block() take the output of an earlier
    // js() call.
    return QByteArray(text).replace('\'', '"');
}

// Takes one block through parsing, key conversion and ContentBlock::read, without a session around
// it. Keys are converted before the read, so snippets may use the snake_case names of the files,
// such as 'file_path'.
ContentBlock block(const char *text)
{
    return ContentBlock::read(json::Reader(camelCaseKeys(json::parseObject(js(text)))));
}

// The trailing Z makes this UTC, so the stamps derived from it don't depend on the time zone of
// the machine.
const QDateTime longFileStart = QDateTime::fromString(u"2025-03-01T09:30:15Z"_qs, Qt::ISODate);

// A file of `count` messages, users' and assistants' in turn, message i
// saying "text i" at `longFileStart` plus i seconds; `faults` replaces the
// text of some message ("m2500") or meta ("t1500") entries with its value.
// The meta has `metaCount` entries, `count` when it is negative.
QByteArray longFile(int count, const QHash<QString, QByteArray> &faults = {}, int metaCount = -1)
{
    QByteArray messages;
    QByteArray meta;
    // Runs to the larger of the two counts, so the meta can be longer than the messages. With
    // count 3333 and metaCount 4033, the last 700 rounds add meta only; with metaCount -1 the
    // maximum is simply `count`.
    for (int i = 0; i < std::max(count, metaCount); ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray role = i % 2 ? "assistant" : "user";
        if (i < count)
            messages += faults.value(u"m"_qs + QString::number(i),
                                     "{\"role\":\"" + role + "\",\"content\":\"text " + n + "\"}")
                    + ',';
        // Message 61, for example, gets 2025-03-01T09:31:16Z. The tests compute the same
        // addSecs(i), so a message paired with a neighbour's meta shows up as a difference in
        // seconds.
        const QByteArray stamp = longFileStart.addSecs(i).toString(Qt::ISODate).toLatin1();
        if (i < (metaCount < 0 ? count : metaCount))
            meta += faults.value(u"t"_qs + QString::number(i), "{\"timestamp\":\"" + stamp + "\"}")
                    + ',';
    }
    // Every entry was appended with a comma after it; the last one has to go, as JSON allows no
    // trailing comma.
    messages.chop(1);
    meta.chop(1);
    return "{\"id\":\"long\",\"title\":\"Long\",\"messages\":[" + messages + "],\"message_meta\":["
            + meta + "]}";
}

// `bytes` as the session "long" of the engine home `home`.
bool writeLongSession(const QTemporaryDir &home, const QByteArray &bytes)
{
    if (!QDir(home.path()).mkpath(u"sessions"_qs))
        return false;
    // The name must match the id "long" that the tests pass to loadMessagesBlocking. The file is
    // flushed and closed when `out` goes out of scope, so it is complete on disk once the function
    // returns.
    QFile out(home.filePath(u"sessions/long.json"_qs));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

QByteArray pngBytes(int width, int height)
{
    // A new QImage has uninitialised pixels; the fill gives the picture defined content, so its
    // bytes don't vary with what was in memory.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data is not a test itself: it
// fills the table for the slot of the same name, which then runs once per row and reads the
// columns with QFETCH.
class TestSessionHistoryFile : public QObject
{
    Q_OBJECT

private slots:
    void refusedFiles_data();
    void refusedFiles();
    void tolerantReading();
    void titleThatIsNoTextLeavesTheFileUntitled_data();
    void titleThatIsNoTextLeavesTheFileUntitled();
    void camelCaseKeysMatchToo();
    void longFileKeepsOrderAndMeta();
    void longFileMetaOfAnotherLength_data();
    void longFileMetaOfAnotherLength();
    void longFileFaults_data();
    void longFileFaults();
    void metaEntriesOfEveryShape_data();
    void metaEntriesOfEveryShape();

    void blockAttachments_data();
    void blockAttachments();
    void inlineImageIsWrittenOncePrivately();
    void imageExtensionFromOutsideIsSanitised_data();
    void imageExtensionFromOutsideIsSanitised();
    void undecodableImageKeepsItsEstimate();

    void displayTextAndAttachmentsOfContent_data();
    void displayTextAndAttachmentsOfContent();

    void nudges_data();
    void nudges();
};

// `expected` is a part of the error message, not the whole of it. Paths to a message or block
// carry indexes, as in messages[0].content[0].input, while key names appear in their converted
// spelling: byte_size is reported as byteSize.
void TestSessionHistoryFile::refusedFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date with a blank")
            << u"date-with-blank"_qs << u"Cannot parse date: 2025-03-01 09:30:15"_qs;
    QTest::newRow("date without zone")
            << u"date-without-zone"_qs << u"Cannot parse date: 2025-03-01T09:30:15"_qs;
    QTest::newRow("metadata date") << u"meta-date"_qs << u"Cannot parse date: yesterday"_qs;
    QTest::newRow("null content") << u"content-null"_qs << u"messages[0].content"_qs;
    QTest::newRow("missing content") << u"content-missing"_qs << u"messages[0].content"_qs;
    QTest::newRow("number content") << u"content-number"_qs << u"messages[0].content"_qs;
    QTest::newRow("object content") << u"content-object"_qs << u"messages[0].content"_qs;
    QTest::newRow("string input") << u"input-string"_qs << u"messages[0].content[0].input"_qs;
    QTest::newRow("number is_error") << u"is-error-number"_qs << u"isError"_qs;
    QTest::newRow("string byte_size") << u"byte-size-string"_qs << u"byteSize"_qs;
    QTest::newRow("object message_meta") << u"meta-object"_qs << u"messageMeta"_qs;
    QTest::newRow("missing title") << u"missing-title"_qs << u"title"_qs;
    QTest::newRow("missing role") << u"missing-role"_qs << u"messages[0].role"_qs;
    // The messages come before their meta in the file, and so do their faults.
    QTest::newRow("message and meta") << u"message-and-meta"_qs << u"messages[1].role"_qs;
    QTest::newRow("block without type")
            << u"block-without-type"_qs << u"messages[0].content[0].type"_qs;
    QTest::newRow("image source without type")
            << u"image-source-without-type"_qs << u"source.type"_qs;
    QTest::newRow("nested result without type")
            << u"nested-result-without-type"_qs << u"content[0].content[0].type"_qs;
    QTest::newRow("number result content")
            << u"result-content-number"_qs << u"content[0].content"_qs;
    QTest::newRow("annotation without comment")
            << u"annotation-without-comment"_qs << u"comment"_qs;
    // An empty string is contained in any message, so this row checks only that a DecodeError is
    // thrown, not its wording.
    QTest::newRow("top level array") << u"not-an-object"_qs << QString();
}

// Puts each fixture through the decoder, then through the transcript loader, and requires the same
// message from both. A caller can thus show the loader's error without losing the place of the
// fault.
void TestSessionHistoryFile::refusedFiles()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    QString message;
    try {
        SessionFile::decode(readFixture(u"invalid"_qs, fixture));
        // QFAIL records the failure and leaves the test function; it is reached only when decode
        // has returned normally.
        QFAIL("the file was accepted");
    } catch (const json::DecodeError &error) {
        // Kept outside the try block because the loader's message is compared with it in full
        // below, not just by a fragment.
        message = error.message();
        QVERIFY2(message.contains(expected), qPrintable(message));
    }
    // The transcript load fails the same way: no partial transcript.
    const SessionHistory history(fixtures + u"/invalid"_qs);
    try {
        history.loadMessagesBlocking(fixture, std::nullopt, {});
        QFAIL("the transcript was loaded");
    } catch (const json::DecodeError &error) {
        QCOMPARE(error.message(), message);
    }
    // Deliverables treat the same file differently: the result is an empty list, and an exception
    // here would fail the test.
    QVERIFY(history.loadDeliverables(fixture, std::nullopt).isEmpty());
}

// Collects the irregular input that must still decode: empty text, inputs with members of other
// types, an unknown block type, results without text, and metadata shorter than the messages.
void TestSessionHistoryFile::tolerantReading()
{
    const SessionFile file = SessionFile::decode(readFixture(u"valid"_qs, u"tolerant"_qs));
    QCOMPARE(file.messages.size(), 5);
    // An empty string is text, not absent content.
    QVERIFY(file.messages[0].content.isText());
    QCOMPARE(*file.messages[0].content.text(), QString());

    const QList<ContentBlock> &calls = *file.messages[1].content.blocks();
    // The count comes first, since the lines below index into the list; QCOMPARE returns on a
    // mismatch, so a short list is not read past its end.
    QCOMPARE(calls.size(), 3);
    // Only string members of "input" survive, under converted names.
    QMap<QString, QString> expected {{u"command"_qs, u"ls -la"_qs}, {u"filePath"_qs, u"/tmp/x"_qs}};
    QCOMPARE(calls[0].inputArgs, std::optional(expected));
    // No arguments means an unset optional here, which differs from a map that is present but
    // empty.
    QCOMPARE(calls[1].inputArgs, std::nullopt);
    // A block of an unknown type is kept with its type as written, so the positions of the blocks
    // around it don't shift.
    QCOMPARE(calls[2].type, u"mystery"_qs);

    const QList<ContentBlock> &results = *file.messages[2].content.blocks();
    QCOMPARE(results[0].resultText, std::optional<QString>(u"A"_qs));
    QCOMPARE(results[1].resultText, std::nullopt);
    QCOMPARE(results[2].resultText, std::nullopt);

    QCOMPARE(file.createdAt,
             std::optional(QDateTime::fromString(u"2025-03-01T09:30:15Z"_qs, Qt::ISODate)));
    // Fractions of a second must survive the read: the two stamps lie 250 ms apart, and dropping
    // the milliseconds would make the difference a multiple of 1000.
    QCOMPARE(file.updatedAt->toMSecsSinceEpoch() - file.createdAt->toMSecsSinceEpoch(), 250);
    // Offsets are honoured.
    QCOMPARE(file.messageMeta->at(2).timestamp, file.createdAt->addSecs(0));
    QCOMPARE(file.messageMeta->at(1).systemInjected, std::optional(false));
    // Three entries of metadata for five messages: the others have none.
    QCOMPARE(file.messageMeta->size(), 3);
}

// A title that is there but no text leaves the file untitled, its messages
// read all the same (the list shows such a session untitled, and it opens).
void TestSessionHistoryFile::titleThatIsNoTextLeavesTheFileUntitled_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray(R"("Trip")") << u"Trip"_qs;
    // An explicit null counts as present and gives an untitled file, whereas a file with no title
    // key at all is refused, as the "missing title" row of refusedFiles shows.
    QTest::newRow("null") << QByteArray("null") << QString();
    QTest::newRow("number") << QByteArray("42") << QString();
    QTest::newRow("list") << QByteArray(R"(["a"])") << QString();
    QTest::newRow("object") << QByteArray(R"({"a":1})") << QString();
}

void TestSessionHistoryFile::titleThatIsNoTextLeavesTheFileUntitled()
{
    QFETCH(QByteArray, title);
    QFETCH(QString, expected);
    // The title is spliced in as raw JSON, not as a quoted string, which is why the text row
    // brings its own quotes and the others have none.
    const SessionFile file =
            SessionFile::decode(R"({"id":"s","title":)" + title
                                + R"(,"messages":[{"role":"user","content":"Question"}]})");
    QCOMPARE(file.title, expected);
    QCOMPARE(file.messages.size(), 1);
}

// The other fixtures rely on snake_case keys being converted; here the keys are in camel case
// already and must reach the same members, including those nested in the annotations.
void TestSessionHistoryFile::camelCaseKeysMatchToo()
{
    const SessionFile file = SessionFile::decode(readFixture(u"valid"_qs, u"camel-keys"_qs));
    QVERIFY(file.messageMeta);
    const auto &annotations = file.messageMeta->first().conversationAnnotations;
    QVERIFY(annotations);
    QCOMPARE(annotations->first().selectedText, u"q"_qs);
    QVERIFY(file.createdAt);
}

// Checks each message against values computed from its index, so a slice that is lost, repeated or
// joined out of order is caught at the first message it displaces.
void TestSessionHistoryFile::longFileKeepsOrderAndMeta()
{
    // Long enough to be read in slices, and not a whole number of them.
    constexpr int count = 3333;
    const SessionFile file = SessionFile::decode(longFile(count));
    QCOMPARE(file.messages.size(), count);
    QVERIFY(file.messageMeta);
    QCOMPARE(file.messageMeta->size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(*file.messages[i].content.text(), u"text "_qs + QString::number(i));
        QCOMPARE(file.messages[i].role, i % 2 ? u"assistant"_qs : u"user"_qs);
        QCOMPARE(file.messageMeta->at(i).timestamp, std::optional(longFileStart.addSecs(i)));
    }

    // The open's outline reading hands each message over with its own meta.
    QTemporaryDir home;
    QVERIFY(writeLongSession(home, longFile(count)));
    SessionHistory::WindowArguments window;
    // A limit of 200 selects the end of the transcript, while totalCount still reports all 3333
    // messages.
    window.limit = 200;
    const SessionHistory::LoadResult result =
            SessionHistory(home.path()).loadMessagesBlocking(u"long"_qs, std::nullopt, window);
    QCOMPARE(result.totalCount, count);
    QCOMPARE(result.messages.size(), 200);
    for (int k = 0; k < 200; ++k) {
        // Translates a place in the window to one in the file: k = 0 is message 3133 and k = 199
        // is message 3332. rawIndex must hold this file position, not the position in the window.
        const int i = count - 200 + k;
        QCOMPARE(result.messages[k].content, u"text "_qs + QString::number(i));
        QCOMPARE(result.messages[k].rawIndex, std::optional<qint64>(i));
        QCOMPARE(result.messages[k].timestamp, std::optional(longFileStart.addSecs(i)));
    }
}

void TestSessionHistoryFile::longFileMetaOfAnotherLength_data()
{
    QTest::addColumn<int>("metaCount");
    // Messages 0 to 999 have a timestamp and 1000 to 3332 have none.
    QTest::newRow("shorter, ending inside a slice") << 1000;
    // 4033 entries for 3333 messages: the 700 left over belong to no message, but must still be in
    // the decoded meta.
    QTest::newRow("longer by more than a slice") << 3333 + 700;
}

void TestSessionHistoryFile::longFileMetaOfAnotherLength()
{
    // Each message still meets its own meta, and those past the meta's end
    // none; the meta is kept whole.
    QFETCH(int, metaCount);
    constexpr int count = 3333;
    const QByteArray bytes = longFile(count, {}, metaCount);
    const SessionFile file = SessionFile::decode(bytes);
    QCOMPARE(file.messages.size(), count);
    QVERIFY(file.messageMeta);
    QCOMPARE(file.messageMeta->size(), metaCount);

    QTemporaryDir home;
    QVERIFY(writeLongSession(home, bytes));
    SessionHistory::WindowArguments window;
    window.limit = 0; // every message
    const SessionHistory::LoadResult result =
            SessionHistory(home.path()).loadMessagesBlocking(u"long"_qs, std::nullopt, window);
    QCOMPARE(result.messages.size(), count);
    for (int i = 0; i < count; ++i) {
        // Past the end of the meta the timestamp must be unset; a default or repeated date would
        // not compare equal to nullopt.
        const std::optional<QDateTime> expected =
                i < metaCount ? std::optional(longFileStart.addSecs(i)) : std::nullopt;
        QCOMPARE(result.messages[i].timestamp, expected);
    }
}

void TestSessionHistoryFile::longFileFaults_data()
{
    QTest::addColumn<QStringList>("faulty");
    QTest::addColumn<QString>("expected");
    // As a short file reports them: the first faulty message in file order,
    // and one in the meta only when no message has one.
    QTest::newRow("one message") << QStringList {u"m2500"_qs} << u"messages[2500].role"_qs;
    // The later message is named first in the list on purpose of contrast only: the error must
    // follow the order in the file, so 700 wins over 2900 whichever slice is finished first.
    QTest::newRow("two messages, different slices")
            << QStringList {u"m2900"_qs, u"m700"_qs} << u"messages[700].role"_qs;
    // Entry 1500 of the meta has the lower index, yet message 2600 is reported, because messages
    // take precedence over meta as a whole and not index by index.
    QTest::newRow("meta and a later message")
            << QStringList {u"t1500"_qs, u"m2600"_qs} << u"messages[2600].role"_qs;
    QTest::newRow("meta only") << QStringList {u"t3000"_qs} << u"Cannot parse date: soon"_qs;
}

void TestSessionHistoryFile::longFileFaults()
{
    QFETCH(QStringList, faulty);
    QFETCH(QString, expected);
    QHash<QString, QByteArray> faults;
    // The first letter picks the kind of fault: "m" gives a message whose role is a number, "t" a
    // meta entry whose timestamp is no date. The entry's name is also the key that longFile looks
    // up.
    for (const QString &entry : std::as_const(faulty))
        faults.insert(entry,
                      entry.startsWith(u'm') ? "{\"role\":7,\"content\":\"x\"}"
                                             : "{\"timestamp\":\"soon\"}");
    const QByteArray bytes = longFile(3333, faults);
    try {
        SessionFile::decode(bytes);
        QFAIL("the file was accepted");
    } catch (const json::DecodeError &error) {
        QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
    }
    // The same bytes go through the loader, which has to name the same fault as the plain decode
    // even though it is asked for a window and not for the whole file.
    QTemporaryDir home;
    QVERIFY(writeLongSession(home, bytes));
    try {
        SessionHistory(home.path()).loadMessagesBlocking(u"long"_qs, std::nullopt, {});
        QFAIL("the transcript was loaded");
    } catch (const json::DecodeError &error) {
        QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
    }
}

// The rows vary what could make a direct read and the general one disagree: key spelling, repeated
// keys, escapes, member order and count, and values of an unexpected kind. No expected value is
// listed, since the test compares the two readings with each other.
void TestSessionHistoryFile::metaEntriesOfEveryShape_data()
{
    QTest::addColumn<QByteArray>("entry");
    const auto row = [](const char *name, const char *entry) { QTest::newRow(name) << js(entry); };
    row("lone timestamp", "{'timestamp':'2025-03-01T09:30:15Z'}");
    row("fraction and offset", "{'timestamp':'2025-03-01T09:30:15.250+09:00'}");
    row("leap second", "{'timestamp':'2016-12-31T23:59:60Z'}");
    row("empty", "{}");
    row("unknown members around it", "{'a':'x','timestamp':'2025-03-01T09:30:15Z','zz':'y'}");
    row("other spellings", "{'Timestamp':'2025-03-01T09:30:15Z'}");
    row("upper case", "{'TIMESTAMP':'2025-03-01T09:30:15Z'}");
    row("with an underscore", "{'time_stamp':'2025-03-01T09:30:15Z'}");
    row("twice", "{'timestamp':'2025-03-01T09:30:15Z','timestamp':'2025-03-02T09:30:15Z'}");
    row("and another spelling",
        "{'timestamp':'2025-03-01T09:30:15Z','time_stamp':'2025-03-02T09:30:15Z'}");
    row("escaped key", "{'time\\u0073tamp':'2025-03-01T09:30:15Z'}");
    // Here the compiler resolves the escape, so the JSON holds the letter ï itself and the key is
    // a different one from "timestamp".
    row("key past ASCII", "{'t\u00efmestamp':'2025-03-01T09:30:15Z'}");
    row("not a date", "{'timestamp':'soon'}");
    row("empty date", "{'timestamp':''}");
    row("string flag", "{'timestamp':'2025-03-01T09:30:15Z','system_injected':'true'}");
    row("string annotations", "{'conversation_annotations':'x'}");
    row("camel-case flag as a string", "{'systemInjected':'no'}");
    row("many members",
        "{'a':'1','b':'2','c':'3','d':'4','e':'5','f':'6','g':'7','h':'8',"
        "'timestamp':'2025-03-01T09:30:15Z'}");
}

void TestSessionHistoryFile::metaEntriesOfEveryShape()
{
    // Most meta entries are read straight from the document; padded with a
    // member that is no string, the same entry takes the general reading.
    // Both must give the same meta, or the same error.
    QFETCH(QByteArray, entry);
    QByteArray padded = entry;
    // Inserts the member just before the closing brace. An entry with members needs a comma first,
    // as in {"a":"x","pad":0}, while {} must become {"pad":0} without one.
    padded.insert(padded.size() - 1, entry == "{}" ? "\"pad\":0" : ",\"pad\":0");
    // Folds both possible results into one value, the meta or the error text, so that a refused
    // entry can be compared just like an accepted one.
    const auto outcome = [](const QByteArray &meta) -> std::variant<MessageMeta, QString> {
        const QByteArray file = "{\"id\":\"m\",\"title\":\"M\",\"messages\":[{\"role\":\"user\","
                                "\"content\":\"hi\"}],\"message_meta\":["
                + meta + "]}";
        try {
            return SessionFile::decode(file).messageMeta->at(0);
        } catch (const json::DecodeError &error) {
            return error.message();
        }
    };
    const auto got = outcome(entry);
    const auto want = outcome(padded);
    // The general reading decides which comparison applies. If it failed, the direct one must fail
    // with the same text; a direct reading that succeeded is compared as an empty string and so
    // doesn't match the error message.
    if (const QString *error = std::get_if<QString>(&want))
        QCOMPARE(std::get_if<QString>(&got) ? *std::get_if<QString>(&got) : QString(), *error);
    else
        QVERIFY(std::get_if<MessageMeta>(&got)
                && *std::get_if<MessageMeta>(&got) == std::get<MessageMeta>(want));
}

// `gives` tells whether the block yields an attachment at all. In rows where it is false the
// remaining columns are mere fillers that the test doesn't look at.
void TestSessionHistoryFile::blockAttachments_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("gives");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<qint64>("byteSize");
    QTest::addColumn<std::optional<QString>>("filePath");
    using P = std::optional<QString>;

    // The size is that of the whole text, marker included: "[File: a.txt]" has 13 characters and
    // "hello" 5, which makes 18.
    QTest::newRow("file text") << js("{'type':'text','text':'[File: a.txt]hello'}") << true
                               << u"a.txt"_qs << u"text/plain"_qs << qint64(18) << P();
    // Without the blank after the colon the block still counts as a file, but its name is empty
    // and the type falls back to the generic one. The size is again the full text, 8 characters.
    QTest::newRow("file text, short")
            << js("{'type':'text','text':'[File:x]'}") << true << QString()
            << u"application/octet-stream"_qs << qint64(8) << P();
    QTest::newRow("user attached")
            << js("{'type':'text','text':'[User attached file: notes.txt (text/plain) at path: "
                  "/tmp/notes.txt]'}")
            << true << u"notes.txt"_qs << u"text/plain"_qs << qint64(0) << P(u"/tmp/notes.txt"_qs);
    // The path ends at the first blank, so "/tmp/my a.pdf" gives "/tmp/my". The type follows the
    // extension of the name and not the "x" in the parentheses.
    QTest::newRow("user attached, path with space")
            << js("{'type':'text','text':'[User attached file: a.pdf (x) at path: /tmp/my a.pdf]'}")
            << true << u"a.pdf"_qs << u"application/pdf"_qs << qint64(0) << P(u"/tmp/my"_qs);
    // The "1 bytes" in the notice is not taken over as the size, which stays 0.
    QTest::newRow("user attached, no path")
            << js("{'type':'text','text':'[User attached file: a.txt (1 bytes)]'}") << true
            << u"a.txt"_qs << u"text/plain"_qs << qint64(0) << P();
    QTest::newRow("user attached, no paren")
            << js("{'type':'text','text':'[User attached file: a.txt at path: /tmp/a.txt]'}")
            << false << QString() << QString() << qint64(0) << P();
    QTest::newRow("user attached, inline image")
            << js("{'type':'text','text':'[User attached image: s.png (image/png) the image is "
                  "included inline below]'}")
            << false << QString() << QString() << qint64(0) << P();
    QTest::newRow("plain text") << js("{'type':'text','text':'hello'}") << false << QString()
                                << QString() << qint64(0) << P();
    // A bare reference gets the name "file" and the generic type; neither is derived from the
    // path, although that ends in r.png.
    QTest::newRow("file ref bare")
            << js("{'type':'file_ref','file_path':'/tmp/r.png'}") << true << u"file"_qs
            << u"application/octet-stream"_qs << qint64(0) << P(u"/tmp/r.png"_qs);
    // The size is 2^53 + 1, the first whole number a double can't hold. Read through a double it
    // would come back as 9007199254740992, so the row proves that integers keep their full
    // precision.
    QTest::newRow("file ref full")
            << js("{'type':'file_ref','file_path':'/tmp/r.png','filename':'r.png','byte_size':"
                  "9007199254740993}")
            << true << u"r.png"_qs << u"application/octet-stream"_qs << qint64(9007199254740993LL)
            << P(u"/tmp/r.png"_qs);
    QTest::newRow("image without source")
            << js("{'type':'image'}") << false << QString() << QString() << qint64(0) << P();
    QTest::newRow("image without data") << js("{'type':'image','source':{'type':'base64'}}")
                                        << false << QString() << QString() << qint64(0) << P();
    QTest::newRow("tool use") << js("{'type':'tool_use','id':'x','name':'bash'}") << false
                              << QString() << QString() << qint64(0) << P();
}

void TestSessionHistoryFile::blockAttachments()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, gives);
    QFETCH(QString, filename);
    QFETCH(QString, mimeType);
    QFETCH(qint64, byteSize);
    QFETCH(std::optional<QString>, filePath);
    const ContentBlock b = block(json.constData());
    const std::optional<Attachment> first = b.attachment();
    QCOMPARE(first.has_value(), gives);
    if (!gives)
        return;
    QCOMPARE(first->kind, Attachment::Kind::fileRef);
    QCOMPARE(first->filename, filename);
    QCOMPARE(first->mimeType, mimeType);
    QCOMPARE(first->byteSize, byteSize);
    QCOMPARE(first->filePath, filePath);
    QCOMPARE(first->thumbnailData, std::nullopt);
    // Every read gives a new id.
    QVERIFY(first->id != b.attachment()->id);
    QVERIFY(!QUuid::fromString(first->id).isNull());
}

// Follows one real picture from its base64 text to the attachment, the thumbnail and the file on
// disk, then reads it a second time to see that the file is shared.
void TestSessionHistoryFile::inlineImageIsWrittenOncePrivately()
{
    const QByteArray png = pngBytes(400, 100);
    const QByteArray text = "{'type':'image','source':{'type':'base64','media_type':'image/png',"
                            "'data':'"
            + png.toBase64() + "'}}";
    const ContentBlock b = block(text.constData());
    const auto first = b.attachment();
    QVERIFY(first);
    QCOMPARE(first->kind, Attachment::Kind::image);
    QCOMPARE(first->filename, u"image"_qs);
    QCOMPARE(first->mimeType, u"image/png"_qs);
    // The size is computed from the length of the base64 text, padding included, so it can exceed
    // the real size by up to two bytes: 100 bytes encode to 136 characters, which gives 102.
    QCOMPARE(first->byteSize, qint64(png.toBase64().size()) * 3 / 4);
    QVERIFY(first->filePath);
    QVERIFY(first->thumbnailData);
    QImage thumbnail;
    QVERIFY(thumbnail.loadFromData(QByteArray::fromBase64(first->thumbnailData->toLatin1()),
                                   "PNG"));
    // The source is 400 by 100, so a width of 200 shows that the thumbnail was scaled down and is
    // not the picture itself.
    QCOMPARE(thumbnail.width(), 200);

    const QString folder = temporaryImageFolder();
    QVERIFY(folder.startsWith(QDir::homePath())
            || folder.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    // Qt's permission flags use one hexadecimal digit per class of user. The mask 0x0077 covers
    // group and others, and neither may have any right on the folder; the file is held to the same
    // rule below.
    QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
    const QFileInfo file(*first->filePath);
    QCOMPARE(file.absolutePath(), folder);
    // The name is the SHA-256 of the decoded bytes, so equal pictures map to the same file and a
    // second read has nothing new to create.
    QCOMPARE(file.fileName(),
             QString(QString::fromLatin1(
                             QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex())
                     + u".png"));
    QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
    QFile written(*first->filePath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), png);

    // Reading the same image again reuses the file: the folder does not grow.
    const qsizetype before = QDir(folder).entryList(QDir::Files).size();
    const auto second = b.attachment();
    QCOMPARE(second->filePath, first->filePath);
    QVERIFY(second->id != first->id);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), before);
}

// The suffix is taken from the media type, which is text from the session file and ends up in a
// file name. The rows show that a plus sign is kept, that unsuitable text becomes ".bin", and that
// the reported MIME type stays as it was written.
void TestSessionHistoryFile::imageExtensionFromOutsideIsSanitised_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("svg keeps plus")
            << js("'media_type':'image/svg+xml'") << u".svg+xml"_qs << u"image/svg+xml"_qs;
    QTest::newRow("no media type") << QByteArray("") << u".png"_qs << u"image/png"_qs;
    QTest::newRow("jpeg") << js("'media_type':'image/jpeg'") << u".jpeg"_qs << u"image/jpeg"_qs;
    QTest::newRow("hostile extension falls back")
            << js("'media_type':'image/png; name=x y'") << u".bin"_qs << u"image/png; name=x y"_qs;
    QTest::newRow("dots only") << js("'media_type':'image/..'") << u".bin"_qs << u"image/.."_qs;
}

void TestSessionHistoryFile::imageExtensionFromOutsideIsSanitised()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, suffix);
    QFETCH(QString, mimeType);
    // The comma belongs to the optional member, so the row without a media type still gives valid
    // JSON. 'AAAA' decodes to three zero bytes, which are valid base64 but no picture.
    const QByteArray text = "{'type':'image','source':{'type':'base64',"
            + (source.isEmpty() ? QByteArray() : source + ",") + "'data':'AAAA'}}";
    const auto attachment = block(text.constData()).attachment();
    QVERIFY(attachment);
    QCOMPARE(attachment->mimeType, mimeType);
    QCOMPARE(attachment->byteSize, 3);
    QVERIFY(attachment->filePath);
    QVERIFY2(attachment->filePath->endsWith(suffix), qPrintable(*attachment->filePath));
    // Whatever the media type says, the file must lie directly in the image folder; a slash or
    // dots that got into the name would change this path.
    QCOMPARE(QFileInfo(*attachment->filePath).absolutePath(), temporaryImageFolder());
    // Bytes that are no picture give no thumbnail, but the file is kept.
    QCOMPARE(attachment->thumbnailData, std::nullopt);

    // A known MIME type replaces a hostile extension with its own suffix.
    const auto path = writeTemporaryImage("x", u"a/b c"_qs, u"image/jpeg"_qs);
    QVERIFY(path);
    QVERIFY(QFileInfo(*path).suffix() == u"jpeg" || QFileInfo(*path).suffix() == u"jpg");
    QCOMPARE(QFileInfo(*path).absolutePath(), temporaryImageFolder());
}

// The asterisk is outside the base64 alphabet, so there are no bytes to write and neither a file
// nor a thumbnail. The attachment itself remains, with the size estimated from the text: 4 * 3 / 4
// = 3.
void TestSessionHistoryFile::undecodableImageKeepsItsEstimate()
{
    const auto attachment =
            block("{'type':'image','source':{'type':'base64','data':'A*AA'}}").attachment();
    QVERIFY(attachment);
    QCOMPARE(attachment->byteSize, 3);
    QCOMPARE(attachment->filePath, std::nullopt);
    QCOMPARE(attachment->thumbnailData, std::nullopt);
}

// An unset `display` means that nothing remains to show, which differs from an empty text.
// `attachmentNames` lists the files in the order of the content, so both results of one content
// are checked together.
void TestSessionHistoryFile::displayTextAndAttachmentsOfContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::optional<QString>>("display");
    QTest::addColumn<QStringList>("attachmentNames");
    using T = std::optional<QString>;
    QTest::newRow("blocks concatenate untrimmed")
            << js("[{'type':'text','text':' a'},{'type':'text','text':'b '}]") << T(u" ab "_qs)
            << QStringList();
    // All three text blocks are notices, so no display text is left. Only the file text and the
    // file reference give attachments; the heading and the error notice are dropped without one.
    QTest::newRow("blocks skip notices")
            << js("[{'type':'text','text':'[File: a.txt]x'},{'type':'text','text':'[Attached "
                  "files]'},{'type':'text','text':'[Error: unable to read file q]'},{'type':'file_"
                  "ref','filename':'f'}]")
            << T() << QStringList {u"a.txt"_qs, u"f"_qs};
    // An empty text block is no notice, so the result is an empty string that is present, not an
    // unset one.
    QTest::newRow("empty text block is present")
            << js("[{'type':'text','text':''}]") << T(u""_qs) << QStringList();
    // In plain text, notices are separate paragraphs between blank lines. They are removed, the
    // line breaks around the rest are trimmed, and the user's file is still listed as an
    // attachment.
    QTest::newRow("plain text notices")
            << QByteArray("\"Look here\\n\\n[User attached file: report.pdf (120 bytes) at path: "
                          "/tmp/report.pdf]\\n\\n[Attached files]\\n\\n\"")
            << T(u"Look here"_qs) << QStringList {u"report.pdf"_qs};
    // Both paragraphs are hidden by how they begin, even the second, which is incomplete. Neither
    // gives an attachment, although "[File: ...]" does so as a text block.
    QTest::newRow("plain text only notices")
            << QByteArray("\"[File: a]\\n\\n[User attached x\"") << T() << QStringList();
    // The check for a notice sees the leading blank and keeps the paragraph; the blank is trimmed
    // only afterwards, so the text shown looks like a notice. Blocks, in contrast, keep their
    // outer blanks.
    QTest::newRow("plain text notice with leading space stays")
            << QByteArray("\" [File: a]\"") << T(u"[File: a]"_qs) << QStringList();
}

void TestSessionHistoryFile::displayTextAndAttachmentsOfContent()
{
    QFETCH(QByteArray, content);
    QFETCH(std::optional<QString>, display);
    QFETCH(QStringList, attachmentNames);
    const QByteArray file = "{\"id\":\"s\",\"title\":\"t\",\"messages\":[{\"role\":\"user\","
                            "\"content\":"
            + content + "}]}";
    const SessionFile decoded = SessionFile::decode(file);
    const RawContent &raw = decoded.messages.first().content;
    QCOMPARE(raw.displayText(), display);
    QStringList names;
    // The optional list may be unset or empty; both leave `names` empty, so the rows don't tell
    // the two apart.
    if (const auto attachments = raw.attachments())
        for (const Attachment &a : *attachments)
            names.append(a.filename);
    QCOMPARE(names, attachmentNames);
}

// The phrases must stand at the very start with their exact case. A leading blank or line break,
// or the phrase in mid-sentence, makes the text an ordinary message, and "You've used" needs more
// after it to count.
void TestSessionHistoryFile::nudges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("nudge");
    QTest::newRow("stop") << u"STOP. Do this instead"_qs << true;
    QTest::newRow("stop after space") << u" STOP."_qs << false;
    QTest::newRow("stop inside") << u"Please STOP."_qs << false;
    QTest::newRow("no trailing space") << u"You've used"_qs << false;
    QTest::newRow("used") << u"You've used 30 tool calls"_qs << true;
    QTest::newRow("polling") << u"Do not poll or wait in loops."_qs << true;
    QTest::newRow("after line break") << u"\nStop retrying"_qs << false;
    QTest::newRow("case") << u"stop retrying"_qs << false;
    QTest::newRow("multiple") << u"Multiple approaches have failed so far"_qs << true;
}

void TestSessionHistoryFile::nudges()
{
    QFETCH(QString, text);
    QFETCH(bool, nudge);
    QCOMPARE(isEngineNudge(text), nudge);
}

// Starts the tests with a QCoreApplication, so no display is needed; QImage works without one. The
// moc output is included below because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestSessionHistoryFile)
#include "tst_session_history_file.moc"

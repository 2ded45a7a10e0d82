/*
 * Checks how remote transcript rows become chat messages and how those messages become a JSON
 * payload. Rows go through RemoteWebTranscript::messages; messages go through messagePayloadJSON
 * or payloadJSON, or in two steps through makePayload and toJson. The results are compared as
 * exact text where key order and escaping matter, and as parsed fields elsewhere. Small builders
 * supply a fixed message, tool entries and tool blocks, which the tests then vary. Data-driven
 * tests take their input and expected values from a table filled by a companion slot.
 */
#include "chat/transcript/RemoteWebTranscript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace vantor;

namespace {

// The 789 ms matter: payload dates are expected in whole seconds, so this instant has to come out
// as 10:00:00Z. Fixing it in UTC keeps the expected strings independent of the machine's time
// zone.
const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0, 789), Qt::UTC);
// QUuid keeps the value, not the spelling: this lower-case form with braces is expected back as an
// upper-case message id without braces.
const QUuid rowID = QUuid::fromString(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"));

// Callback that turns a tool's raw name into its display name. "bash" becomes "Friendly bash", so
// a payload that skipped the callback is easy to tell apart.
QString friendly(const QString &name)
{
    return QString(u"Friendly " + name);
}

// The author id "local" is what makes the payload human. The content holds a slash, quotes, a
// newline and a tab, each of which the encoder has to escape. No attachments or tool block are
// set, so the same message also shows how absent features are written.
Message simpleMessage()
{
    Message m;
    m.id = QStringLiteral("m1");
    m.channelID = QStringLiteral("c/1");
    m.author = User {QStringLiteral("local"), QStringLiteral("You"), std::nullopt, false};
    m.content = QStringLiteral("a/b \"q\"\n\tend");
    m.timestamp = t0;
    return m;
}

// The fields are given by position, so a change in the member order of ToolEntrySnapshot has to be
// repeated here. The last value, "t-1", is the tool-use id, which must not turn up in the payload.
ToolEntrySnapshot toolEntry(const QString &id, std::optional<double> elapsed)
{
    return {id,    QStringLiteral("bash"), ToolRunStatus::completed, elapsed,
            false, QStringLiteral("ls"),   QStringLiteral("out"),    QStringLiteral("t-1")};
}

// Builds on simpleMessage but switches the author from "local" to "agent", so the message no
// longer counts as human. The block starts at t0; without endedAt it is expected to be reported as
// running.
Message toolMessage(QList<ToolEntrySnapshot> tools, std::optional<QDateTime> endedAt = std::nullopt)
{
    Message m = simpleMessage();
    m.author = User {QStringLiteral("agent"), QStringLiteral("Main"), std::nullopt, false};
    m.toolBlock =
            ToolBlockSnapshot {QStringLiteral("b1"), std::move(tools), t0, endedAt, std::nullopt};
    return m;
}

// Text that is not a JSON object gives a warning and an empty object instead of a failure at this
// point. The caller's value comparisons then fail, with the offending text already in the log.
QJsonObject parse(const QString &json)
{
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qWarning() << "not a JSON object:" << json;
    return doc.object();
}

// 'count' user-perceived characters, each an emoji with a skin-tone modifier
// (four UTF-16 units), so a cut by code units would split them.
QString emojis(int count)
{
    QString out;
    // Each pass adds two surrogate pairs, so emojis(300) is 1200 UTF-16 units long: far over a
    // limit of 300 if units were counted, but exactly at it when characters are.
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("\U0001F44D\U0001F3FD"));
    return out;
}

} // namespace

// Qt Test finds the slots by name through the meta-object, so a _data slot must keep the exact
// name of its test plus that suffix. The class has no members to hold state, so the tests do not
// depend on each other or on their order.
class TestWebTranscriptPayload : public QObject
{
    Q_OBJECT

private slots:
    void rowsToMessages_data();
    void rowsToMessages();
    void rowFieldsCarriedOver();
    void emptyInputs();
    void compactEncoding();
    void toolBlock();
    void attachments();
    void textCuts_data();
    void textCuts();
    void cloudAgentElapsed_data();
    void cloudAgentElapsed();
    void nonFiniteNumberStaysInItsField_data();
    void nonFiniteNumberStaysInItsField();
};

// The kind decides the author: user rows belong to "local", assistant and tool rows share "agent"
// and take the agent name given to messages(), and system and error rows share "system". Text
// passes through unchanged except for errors, which gain a warning sign and a space in front.
void TestWebTranscriptPayload::rowsToMessages_data()
{
    QTest::addColumn<RemoteTranscriptKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("authorID");
    QTest::addColumn<QString>("authorName");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("isHuman");

    QTest::newRow("user") << RemoteTranscriptKind::user << "hi"
                          << "local"
                          << "You"
                          << "hi" << true;
    QTest::newRow("assistant") << RemoteTranscriptKind::assistant << "hello"
                               << "agent"
                               << "Main"
                               << "hello" << false;
    QTest::newRow("tool") << RemoteTranscriptKind::tool << "ran"
                          << "agent"
                          << "Main"
                          << "ran" << false;
    QTest::newRow("system") << RemoteTranscriptKind::system << "note"
                            << "system"
                            << "System"
                            << "note" << false;
    QTest::newRow("error") << RemoteTranscriptKind::error << "boom"
                           << "system"
                           << "System" << QStringLiteral("\u26A0\uFE0F boom") << false;
    // An empty error text gives the prefix alone, trailing space included, so the message still
    // has something to show.
    QTest::newRow("error without text") << RemoteTranscriptKind::error << ""
                                        << "system"
                                        << "System" << QStringLiteral("\u26A0\uFE0F ") << false;
}

void TestWebTranscriptPayload::rowsToMessages()
{
    QFETCH(RemoteTranscriptKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, authorID);
    QFETCH(QString, authorName);
    QFETCH(QString, content);
    QFETCH(bool, isHuman);

    // Attachments and tool block are left out, so the row's kind and text are what decide the
    // result.
    const RemoteTranscriptItem item(rowID, kind, text, std::nullopt, std::nullopt, t0);
    const auto messages = RemoteWebTranscript::messages({item}, QStringLiteral("Main"), "ch");
    QCOMPARE(messages.size(), 1);
    const Message &m = messages.first();
    QCOMPARE(m.author.id, authorID);
    QCOMPARE(m.author.name, authorName);
    QCOMPARE(m.author.avatarURL, std::nullopt);
    QCOMPARE(m.author.isOnline, false);
    QCOMPARE(m.content, content);

    // Encodes the converted message rather than a hand-made one, so the author id chosen by
    // messages() is shown to lead to the right isHuman value.
    const QJsonObject payload = parse(RemoteWebTranscript::messagePayloadJSON(m, friendly));
    QCOMPARE(payload.value("isHuman").toBool(), isHuman);
    QCOMPARE(payload.value("authorName").toString(), authorName);
}

// The first row fills both optional parts; the second has an empty attachment list and no tool
// block. Together they show that values are copied and that empty and absent are kept apart.
void TestWebTranscriptPayload::rowFieldsCarriedOver()
{
    const Attachment attachment {
            "a1", Attachment::Kind::image, "p.png", "image/png", 12, "/tmp/p.png", std::nullopt};
    const ToolBlockSnapshot block {"b1", {}, t0, std::nullopt, std::nullopt};
    const QList<RemoteTranscriptItem> items {
            {rowID, RemoteTranscriptKind::assistant, "one", QList<Attachment> {attachment}, block,
             t0},
            {QUuid::createUuid(), RemoteTranscriptKind::user, "two", QList<Attachment> {},
             std::nullopt, t0.addSecs(5)},
    };
    // The checks go by index, so they also pin the output order to the order of the rows.
    const auto messages = RemoteWebTranscript::messages(items, "Main", "ch-9");
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).id, QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    QCOMPARE(messages.at(0).channelID, QStringLiteral("ch-9"));
    QCOMPARE(messages.at(0).timestamp, t0);
    QCOMPARE(messages.at(0).attachments, QList<Attachment> {attachment});
    QCOMPARE(messages.at(0).toolBlock, block);
    QCOMPARE(messages.at(1).content, QStringLiteral("two"));
    QCOMPARE(messages.at(1).timestamp, t0.addSecs(5));
    // Empty stays empty and absent stays absent.
    QCOMPARE(messages.at(1).attachments, QList<Attachment> {});
    QCOMPARE(messages.at(1).toolBlock, std::nullopt);
    // A row is built from an id, a kind, text, attachments, a tool block and a time. Nothing in it
    // corresponds to these four message fields, so they are expected to stay unset.
    QVERIFY(!messages.at(1).agentAction && !messages.at(1).usage && !messages.at(1).threadReplies
            && !messages.at(1).conversationAnnotations);
}

// No messages still encode to a JSON array, so a reader can parse the result without a special
// case for empty text.
void TestWebTranscriptPayload::emptyInputs()
{
    QCOMPARE(RemoteWebTranscript::payloadJSON({}, friendly), QStringLiteral("[]"));
    QVERIFY(RemoteWebTranscript::messages({}, "Main", "ch").isEmpty());
}

void TestWebTranscriptPayload::compactEncoding()
{
    // Keys in declaration order, slashes escaped, whole-second UTC dates,
    // empty arrays for the features a remote transcript lacks, no toolBlock key.
    const QString expected = QStringLiteral(
            "{\"id\":\"m1\",\"channelID\":\"c\\/1\",\"authorID\":\"local\",\"authorName\":\"You\","
            "\"content\":\"a\\/b \\\"q\\\"\\n\\tend\",\"timestamp\":\"2025-03-01T10:00:00Z\","
            "\"isHuman\":true,\"canRetry\":false,\"citations\":[],\"approvalResolved\":false,"
            "\"attachments\":[],\"resources\":[]}");
    // The raw text is compared because parsing would hide the differences: QJsonObject sorts its
    // keys, and an escaped slash reads back the same as a plain one.
    QCOMPARE(RemoteWebTranscript::messagePayloadJSON(simpleMessage(), friendly), expected);
    // Elements are joined by a bare comma, and two messages with the same id are both kept. The
    // explicit QString gives QCOMPARE a plain string even where Qt's string builder makes
    // operator+ return an expression object.
    QCOMPARE(RemoteWebTranscript::payloadJSON({simpleMessage(), simpleMessage()}, friendly),
             QString(u'[' + expected + u',' + expected + u']'));

    // A timestamp in another zone is written in UTC.
    Message zoned = simpleMessage();
    // The same instant seen nine hours ahead of UTC, 19:00:00.789+09:00, has to be converted back
    // and not merely relabelled.
    zoned.timestamp = t0.toOffsetFromUtc(9 * 3600);
    QCOMPARE(parse(RemoteWebTranscript::messagePayloadJSON(zoned, friendly)).value("timestamp"),
             QJsonValue("2025-03-01T10:00:00Z"));
    // "isHuman" needs the exact id.
    Message capital = simpleMessage();
    capital.author.id = QStringLiteral("Local");
    QCOMPARE(parse(RemoteWebTranscript::messagePayloadJSON(capital, friendly)).value("isHuman"),
             QJsonValue(false));
}

// Covers a running block with three tools and an ended block with none. Optional fields without a
// value are expected to be left out, not written as null.
void TestWebTranscriptPayload::toolBlock()
{
    // The stripped entry sits between two full ones, so it also shows that a tool without an
    // elapsed time neither stops the sum nor shifts its neighbours.
    ToolEntrySnapshot bare = toolEntry("e2", std::nullopt);
    bare.args.reset();
    bare.preview.reset();
    bare.status = ToolRunStatus::denied;
    bare.isError = true;
    const Message running = toolMessage({toolEntry("e1", 1.5), bare, toolEntry("e3", 2.25)});

    const QString json = RemoteWebTranscript::messagePayloadJSON(running, friendly);
    QVERIFY2(json.contains(
                     QStringLiteral("\"toolBlock\":{\"id\":\"b1\",\"tools\":[{\"id\":\"e1\","
                                    "\"name\":\"bash\",\"friendlyName\":\"Friendly bash\","
                                    "\"status\":\"completed\",\"elapsed\":1.5,\"isError\":false,"
                                    "\"args\":\"ls\",\"preview\":\"out\"}")),
             qPrintable(json));
    const QJsonObject block = parse(json).value("toolBlock").toObject();
    QVERIFY(!block.contains("endedAt"));
    QVERIFY(!block.contains("cloudProgress"));
    QCOMPARE(block.value("isRunning"), QJsonValue(true));
    // 1.5 + 2.25 = 3.75, with e2 adding nothing. These values are exact in binary, so an exact
    // comparison is fine.
    QCOMPARE(block.value("totalElapsed"), QJsonValue(3.75));
    QCOMPARE(block.value("startedAt"), QJsonValue("2025-03-01T10:00:00Z"));
    const QJsonObject second = block.value("tools").toArray().at(1).toObject();
    // No elapsed, args or preview; never the tool-use id.
    QCOMPARE(second.keys(), QStringList({"friendlyName", "id", "isError", "name", "status"}));
    QCOMPARE(second.value("status"), QJsonValue("denied"));
    QCOMPARE(second.value("isError"), QJsonValue(true));

    // The end is 61 seconds after t0, which carries into the minutes and gives 10:01:01Z.
    const Message ended = toolMessage({}, t0.addSecs(61));
    const QJsonObject endedBlock = parse(RemoteWebTranscript::messagePayloadJSON(ended, friendly))
                                           .value("toolBlock")
                                           .toObject();
    QCOMPARE(endedBlock.value("endedAt"), QJsonValue("2025-03-01T10:01:01Z"));
    QCOMPARE(endedBlock.value("isRunning"), QJsonValue(false));
    // The total adds up the tools' own times. With no tools it is 0, even though the block lasted
    // 61 seconds.
    QCOMPARE(endedBlock.value("totalElapsed"), QJsonValue(0));
    QCOMPARE(endedBlock.value("tools"), QJsonValue(QJsonArray {}));
}

void TestWebTranscriptPayload::attachments()
{
    Message m = simpleMessage();
    // The first size is above 4294967295, the largest unsigned 32-bit value, so it would be
    // damaged by a narrower type on the way to the JSON. The second entry has neither path nor
    // thumbnail, which shows that thumbnailData is dropped when absent.
    m.attachments = QList<Attachment> {
            {"a1", Attachment::Kind::image, "p.png", "image/png", 5000000000LL, "/home/u/p.png",
             "iVBOR"},
            {"a2", Attachment::Kind::fileRef, "r.pdf", "application/pdf", 7, std::nullopt,
             std::nullopt},
    };
    const QString json = RemoteWebTranscript::messagePayloadJSON(m, friendly);
    QVERIFY2(json.contains(QStringLiteral(
                     "\"attachments\":[{\"id\":\"a1\",\"kind\":\"image\",\"filename\":\"p.png\","
                     "\"mimeType\":\"image\\/"
                     "png\",\"byteSize\":5000000000,\"thumbnailData\":\"iVBOR\"},"
                     "{\"id\":\"a2\",\"kind\":\"fileRef\",\"filename\":\"r.pdf\","
                     "\"mimeType\":\"application\\/pdf\",\"byteSize\":7}]")),
             qPrintable(json));
    // The local path never reaches the page.
    QVERIFY(!json.contains(QStringLiteral("home")));
}

// Tool args and preview are cut at 300 characters and plan content at 500, with nothing added to
// mark the cut. The rows stand at and just past each limit.
void TestWebTranscriptPayload::textCuts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolText"); // args and preview
    QTest::addColumn<QString>("plan");     // plan content

    const QString a300 = QString(300, u'a');
    QTest::newRow("short") << "ls -la"
                           << "ls -la"
                           << "ls -la";
    QTest::newRow("exactly 300") << a300 << a300 << a300;
    // The 'b' is the character just past the tool limit: it disappears from the tool text but
    // stays in the plan, which has room for 500.
    QTest::newRow("301") << QString(a300 + u'b') << a300 << QString(a300 + u'b');
    QTest::newRow("501") << QString(501, u'p') << QString(300, u'p') << QString(500, u'p');
    // 301 emojis take 1204 UTF-16 units. The tool text loses exactly one whole emoji and the plan
    // none, which holds only if characters are counted.
    QTest::newRow("emoji are one character each") << emojis(301) << emojis(300) << emojis(301);
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestWebTranscriptPayload::textCuts()
{
    QFETCH(QString, text);
    QFETCH(QString, toolText);
    QFETCH(QString, plan);

    ToolEntrySnapshot e = toolEntry("e1", 1);
    // One text goes into all three fields, so each row exercises both limits at once.
    e.args = text;
    e.preview = text;
    Message m = toolMessage({e});
    CloudProgressSnapshot progress;
    progress.planContent = text;
    // Dereferencing the optional is valid because toolMessage sets a block on each message it
    // returns.
    m.toolBlock->cloudProgress = progress;

    // The cut is already visible in the payload struct. The JSON checks further down then show
    // that the encoder passes the shortened text on unchanged.
    const auto payload = RemoteWebTranscript::makePayload(m, friendly);
    QCOMPARE(payload.toolBlock->tools.at(0).args, toolText);
    QCOMPARE(payload.toolBlock->tools.at(0).preview, toolText);
    QCOMPARE(payload.toolBlock->cloudProgress->planContent, plan);

    const QJsonObject block =
            parse(RemoteWebTranscript::toJson(payload)).value("toolBlock").toObject();
    QCOMPARE(block.value("tools").toArray().at(0).toObject().value("args").toString(), toolText);
    QCOMPARE(block.value("cloudProgress").toObject().value("planContent").toString(), plan);
}

// An agent's elapsed time is its last update minus its start, in seconds: 90500 ms gives 90.5. It
// does not go below zero, so an update 30 seconds before the start gives 0.
void TestWebTranscriptPayload::cloudAgentElapsed_data()
{
    QTest::addColumn<QDateTime>("startedAt");
    QTest::addColumn<QDateTime>("lastUpdate");
    QTest::addColumn<double>("elapsed");

    QTest::newRow("running for 90.5 s") << t0 << t0.addMSecs(90500) << 90.5;
    QTest::newRow("same instant") << t0 << t0 << 0.0;
    QTest::newRow("update before start") << t0 << t0.addSecs(-30) << 0.0;
    // A default-constructed QDateTime is invalid; without a usable start there is nothing to
    // measure, and 0 is expected.
    QTest::newRow("no start") << QDateTime() << t0 << 0.0;
}

void TestWebTranscriptPayload::cloudAgentElapsed()
{
    QFETCH(QDateTime, startedAt);
    QFETCH(QDateTime, lastUpdate);
    QFETCH(double, elapsed);

    CloudProgressSnapshot progress;
    // Given by position: agent id, status, message, start and last update.
    progress.agents = {{"r1", "working", "reading", startedAt, lastUpdate}};
    progress.taskCompleted = 2;
    progress.taskTotal = 5;
    progress.planType = QStringLiteral("steps");
    progress.planNeedsReview = false;
    progress.activityLine = QStringLiteral("step 2");
    Message m = toolMessage({});
    m.toolBlock->cloudProgress = progress;

    const QString json = RemoteWebTranscript::messagePayloadJSON(m, friendly);
    const QJsonObject cloud =
            parse(json).value("toolBlock").toObject().value("cloudProgress").toObject();
    const QJsonObject agent = cloud.value("agents").toArray().at(0).toObject();
    QCOMPARE(agent.value("agentID"), QJsonValue("r1"));
    QCOMPARE(agent.value("status"), QJsonValue("working"));
    QCOMPARE(agent.value("message"), QJsonValue("reading"));
    QCOMPARE(agent.value("elapsed").toDouble(), elapsed);
    QCOMPARE(cloud.value("taskCompleted"), QJsonValue(2));
    QCOMPARE(cloud.value("taskTotal"), QJsonValue(5));
    QCOMPARE(cloud.value("planNeedsReview"), QJsonValue(false));
    QCOMPARE(cloud.value("activityLine"), QJsonValue("step 2"));
    // planType was set above, so its absence shows that it is not passed on. planContent is
    // missing for another reason: it was left unset.
    QVERIFY(!cloud.contains("planType"));
    QVERIFY(!cloud.contains("planContent"));
}

// JSON has no number form for infinities or NaN, so each of these needs special treatment by the
// encoder.
void TestWebTranscriptPayload::nonFiniteNumberStaysInItsField_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void TestWebTranscriptPayload::nonFiniteNumberStaysInItsField()
{
    QFETCH(double, value);
    // One bad elapsed value must not blank the transcript: its own optional
    // field is left out, and the block total it feeds becomes null.
    const Message bad = toolMessage({toolEntry("e1", value), toolEntry("e2", 2)});
    // The good message goes first and the second tool has a normal time, so the test can show that
    // both the other message and the other tool survive the bad value.
    const QString json = RemoteWebTranscript::payloadJSON({simpleMessage(), bad}, friendly);
    QJsonParseError error;
    // parse() accepts only an object at the top level, so the array is decoded here and the parse
    // error checked directly.
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8(), &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(array.size(), 2);
    QCOMPARE(array.at(0).toObject().value("content"), QJsonValue("a/b \"q\"\n\tend"));
    const QJsonObject block = array.at(1).toObject().value("toolBlock").toObject();
    const QJsonArray tools = block.value("tools").toArray();
    QCOMPARE(tools.size(), 2);
    QVERIFY(!tools.at(0).toObject().contains("elapsed"));
    QCOMPARE(tools.at(0).toObject().value("args"), QJsonValue("ls"));
    QCOMPARE(tools.at(1).toObject().value("elapsed"), QJsonValue(2));
    // Adding 2 to an infinity or a NaN leaves it non-finite, hence null. isNull() is false for a
    // missing key, so this also requires the key to be present.
    QVERIFY(block.value("totalElapsed").isNull());
    QCOMPARE(block.value("isRunning"), QJsonValue(true));
    // status is followed directly by isError, so no trace of the dropped elapsed field is left
    // between them.
    QVERIFY(json.contains(QStringLiteral("\"status\":\"completed\",\"isError\":false")));
    // The quote before elapsed keeps this search from matching the totalElapsed key, which is null
    // here.
    QVERIFY(!json.contains(QStringLiteral("\"elapsed\":null")));
}

// The generated main creates a QCoreApplication, so no display is needed. The moc include below is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestWebTranscriptPayload)
#include "tst_web_transcript_payload.moc"

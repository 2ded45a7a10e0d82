/*
 * Checks how chat messages and the records inside them, such as approvals, questions and tool
 * blocks, are read from JSON, written back and compared. Most tests start from one full message
 * and use `setAt` to change a single value at a dotted path; in the failing rows that same path is
 * what the decoder must report. Some decoders are strict and throw with a kind and a path, others
 * replace bad input with defaults, and the tables fix which rule holds for which key. Dates appear
 * in two forms, seconds since 2001 and the engine's text, and the round-trip test converts between
 * them.
 */
#include "core/Message.h"
#include "core/ToolBlocks.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace vantor;
using json::DateForm;
using json::DecodeError;

// Each of these test sources has its own main function and so is a program of its own, which is
// why the registration is made again here.
Q_DECLARE_METATYPE(DecodeError::Kind)

namespace {

QJsonObject parse(const char *text)
{
    return json::parseObject(QByteArray(text)).toQJson();
}

// Sets (or with an undefined value removes) the value at a path such as
// "toolBlock.tools[0].status" inside a copy of `root`.
QJsonValue setAt(const QJsonValue &node, QStringList steps, const QJsonValue &value)
{
    // Matches a step with an index, such as `tools[0]`, and captures the name and the number; a
    // plain step like `status` does not match. Being static, the pattern is built once and reused
    // by the recursive calls.
    static const QRegularExpression indexed(QStringLiteral(R"(^(\w+)\[(\d+)\]$)"));
    // `steps` is this call's own copy, so taking its first entry does not disturb the caller. At
    // least one step must be present, which splitting ensures, since even an empty path gives one
    // empty step.
    const QString step = steps.takeFirst();
    const auto m = indexed.match(step);
    // A node that is no object turns into an empty one, so missing levels are created on the way:
    // setting `a.b` in an empty object gives an `a` that holds `b`.
    QJsonObject object = node.toObject();
    if (m.hasMatch()) {
        QJsonArray array = object.value(m.captured(1)).toArray();
        const int i = m.captured(2).toInt();
        // The element has to exist already, as nothing here grows the array. For `tools[0].status`
        // the element is read, rebuilt by the recursive call and put back: Qt's JSON values are
        // copies, so every level must be stored again in its parent for the change to reach the
        // root.
        array[i] = steps.isEmpty() ? value : setAt(array.at(i), steps, value);
        object.insert(m.captured(1), array);
        return object;
    }
    if (steps.isEmpty()) {
        if (value.isUndefined())
            object.remove(step);
        else
            object.insert(step, value);
    } else {
        object.insert(step, setAt(object.value(step), steps, value));
    }
    return object;
}

// Wrapping the root in a QJsonValue and passing a list selects the recursive overload above. The
// path is cut at each dot, so a key that itself contains a dot cannot be reached.
QJsonObject setAt(const QJsonObject &root, const QString &path, const QJsonValue &value)
{
    return setAt(QJsonValue(root), path.split(u'.'), value).toObject();
}

// Keys come out sorted and without blanks between them, so equal objects give equal texts and the
// question table can hold its expected output as literals.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Expected times come from the engine date parser, so the tests using this helper depend on that
// parser as well. `referenceDates` compares plain millisecond counts and does not.
QDateTime utc(const char *text)
{
    return json::parseEngineDate(QString::fromLatin1(text));
}

// A message with every optional field present; dates in the cloud's form
// (seconds since 2001-01-01: 757382400 is 2025-01-01T00:00:00Z).
QJsonObject fullMessage()
{
    // The fractions .5 and .25 are exact in binary, so dates and times survive the round trip
    // without rounding. At the message's own level the optional fields are all set; in the nested
    // records some are left out, such as the author's avatar and the tool entry's `args`.
    return parse(R"({
        "id": "m1", "channelID": "c1", "content": "hello", "timestamp": 757382400.5,
        "author": {"id": "agent-Ada", "name": "Ada", "isOnline": false},
        "threadReplies": [{"id": "r1", "channelID": "c1", "content": "re", "timestamp": 757382401,
                           "author": {"id": "local", "name": "Me", "isOnline": true}}],
        "agentAction": {"type": "approval", "label": "Run ls", "toolIcons": ["terminal"],
                        "approval": {"requestID": "q1", "tool": "bash", "args": "ls -la",
                                     "flags": ["always_allow_disabled"]}},
        "attachments": [{"id": "a1", "kind": "fileRef", "filename": "f.txt",
                         "mimeType": "text/plain", "byteSize": 3, "filePath": "/tmp/f.txt"}],
        "conversationAnnotations": [{"selectedText": "quoted", "comment": "why?"}],
        "usage": {"inputTokens": 1, "outputTokens": 2, "totalTokens": 3, "costUsd": 0.5},
        "toolBlock": {"id": "b1", "startedAt": 757382400, "endedAt": 757382402.25,
                      "tools": [{"id": "t1", "name": "bash", "status": "completed",
                                 "elapsed": 1.5, "isError": false, "toolUseId": "tu1"}],
                      "cloudProgress": {"agents": [{"id": "g1", "status": "thinking",
                                                    "message": "", "startedAt": 757382400,
                                                    "lastUpdate": 757382401}],
                                        "taskCompleted": 1, "taskTotal": 2}}
    })");
}

// Paths used with this object start inside the block, `tools[0].status` in place of
// `toolBlock.tools[0].status`, and the expected error paths are shorter by the same part.
QJsonObject fullBlock()
{
    return fullMessage().value(u"toolBlock").toObject();
}

} // namespace

class TestChatRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referenceDates_data()
    {
        QTest::addColumn<QJsonValue>("wire");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("msecsSinceEpoch");
        // 2001-01-01 lies 978307200 seconds after 1970. The next row therefore gives 978307200 +
        // 757382400.5 = 1735689600.5 seconds, or 1735689600500 ms, and the negative one 978307200
        // - 86400 = 978220800 seconds.
        QTest::newRow("zero is 2001-01-01") << QJsonValue(0) << true << Q_INT64_C(978307200000);
        QTest::newRow("fraction") << QJsonValue(757382400.5) << true << Q_INT64_C(1735689600500);
        QTest::newRow("before 2001") << QJsonValue(-86400) << true << Q_INT64_C(978220800000);
        // This row and the two below must be refused. Text and bool are not numbers; 1e300 is one,
        // but lies far beyond what a 64-bit count of milliseconds can hold.
        QTest::newRow("text") << QJsonValue(u"2025-01-01T00:00:00Z"_qs) << false << qint64(0);
        QTest::newRow("huge") << QJsonValue(1e300) << false << qint64(0);
        QTest::newRow("bool") << QJsonValue(true) << false << qint64(0);
    }

    void referenceDates()
    {
        QFETCH(QJsonValue, wire);
        QFETCH(bool, ok);
        QFETCH(qint64, msecsSinceEpoch);
        try {
            // The value is wrapped in an object with one key, because the reader looks values up
            // by key and names that key in its errors.
            const QDateTime t = json::Reader(QJsonObject {{u"timestamp"_qs, wire}})
                                        .date(u"timestamp", DateForm::ReferenceSeconds);
            QVERIFY(ok);
            QCOMPARE(t.toMSecsSinceEpoch(), msecsSinceEpoch);
            // Writing the date back must give the same number as came in, with its fraction or its
            // minus sign.
            QCOMPARE(json::fromDate(t, DateForm::ReferenceSeconds), wire);
        } catch (const DecodeError &e) {
            QVERIFY2(!ok, qPrintable(e.message()));
            QCOMPARE(e.path(), u"timestamp"_qs);
        }
    }

    // One row per rule of the message decoder: a change to a full message and
    // whether it still decodes, else the error's kind and path.
    void messageDecoding_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        QTest::addColumn<bool>("ok");
        QTest::addColumn<DecodeError::Kind>("kind");
        // In each failing row this equals the changed path, parents and list index included, so an
        // error must say where it arose as seen from the root of the message.
        QTest::addColumn<QString>("errorPath");
        using K = DecodeError::Kind;
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        // The kind given here only fills the column. `messageDecoding` looks at it after an error,
        // and for an ok row the check on `ok` has failed by then.
        const auto ok = [](const char *name, const QString &path, const QJsonValue &value) {
            QTest::newRow(name) << path << value << true << K::KeyNotFound << QString();
        };
        const auto bad = [](const char *name, const QString &path, const QJsonValue &value, K kind,
                            const QString &errorPath) {
            QTest::newRow(name) << path << value << false << kind << errorPath;
        };

        ok("extra key", u"extra"_qs, QJsonValue(1));
        ok("no usage", u"usage"_qs, missing);
        ok("null usage", u"usage"_qs, null);
        ok("no toolBlock", u"toolBlock"_qs, missing);
        ok("no threadReplies", u"threadReplies"_qs, missing);
        ok("null agentAction", u"agentAction"_qs, null);
        // An empty list is a valid value of an optional list and need not be left out.
        ok("empty attachments", u"attachments"_qs, QJsonArray());
        ok("block still running", u"toolBlock.endedAt"_qs, missing);
        bad("no id", u"id"_qs, missing, K::KeyNotFound, u"id"_qs);
        bad("null channelID", u"channelID"_qs, null, K::ValueNotFound, u"channelID"_qs);
        bad("content number", u"content"_qs, QJsonValue(1), K::TypeMismatch, u"content"_qs);
        bad("timestamp as text", u"timestamp"_qs, QJsonValue(u"2025-01-01T00:00:00Z"_qs),
            K::TypeMismatch, u"timestamp"_qs);
        // Decoded on its own, a user would report just `isOnline`; as part of a message the path
        // has to carry the parent too.
        bad("author without isOnline", u"author.isOnline"_qs, missing, K::KeyNotFound,
            u"author.isOnline"_qs);
        // An optional part may be missing or null, but once it is there it has to be right: a
        // wrong type, or a required key missing inside it, fails the whole message.
        bad("usage wrong type", u"usage"_qs, QJsonValue(u"x"_qs), K::TypeMismatch, u"usage"_qs);
        bad("usage without totalTokens", u"usage.totalTokens"_qs, missing, K::KeyNotFound,
            u"usage.totalTokens"_qs);
        // Unknown texts for an enumeration are errors and get no default, and the letter case
        // counts: `approval` decodes, `Approval` does not. The rows for the attachment kind and
        // the tool status follow the same rule.
        bad("unknown action type", u"agentAction.type"_qs, QJsonValue(u"Approval"_qs),
            K::DataCorrupted, u"agentAction.type"_qs);
        bad("action without toolIcons", u"agentAction.toolIcons"_qs, missing, K::KeyNotFound,
            u"agentAction.toolIcons"_qs);
        bad("attachment kind unknown", u"attachments[0].kind"_qs, QJsonValue(u"file"_qs),
            K::DataCorrupted, u"attachments[0].kind"_qs);
        bad("annotation without comment", u"conversationAnnotations[0].comment"_qs, missing,
            K::KeyNotFound, u"conversationAnnotations[0].comment"_qs);
        // A broken reply is not skipped to save the rest; the message as a whole does not decode.
        bad("bad reply fails the message", u"threadReplies[0].author"_qs, missing, K::KeyNotFound,
            u"threadReplies[0].author"_qs);
        bad("tool status failed", u"toolBlock.tools[0].status"_qs, QJsonValue(u"failed"_qs),
            K::DataCorrupted, u"toolBlock.tools[0].status"_qs);
        bad("cloud row without lastUpdate", u"toolBlock.cloudProgress.agents[0].lastUpdate"_qs,
            missing, K::KeyNotFound, u"toolBlock.cloudProgress.agents[0].lastUpdate"_qs);
    }

    void messageDecoding()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        QFETCH(DecodeError::Kind, kind);
        QFETCH(QString, errorPath);
        try {
            // The decoded message is dropped, since only a normal return or an error matters here.
            // `messageValuesAndRoundTrip` looks at the values.
            Message::fromJson(setAt(fullMessage(), path, value));
            QVERIFY2(ok, "decoded a message that must fail");
        } catch (const DecodeError &e) {
            // An unexpected error stops here and shows its message, before kind and path are
            // compared with values that mean nothing for an ok row.
            QVERIFY2(!ok, qPrintable(e.message()));
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.path(), errorPath);
        }
    }

    void messageValuesAndRoundTrip()
    {
        const Message m = Message::fromJson(fullMessage());
        // 757382400.5 is half a second into 2025. No date form was passed to `fromJson`, so this
        // also fixes seconds since 2001 as its default.
        QCOMPARE(m.timestamp, utc("2025-01-01T00:00:00.500Z"));
        QCOMPARE(m.author.id, u"agent-Ada"_qs);
        QCOMPARE(m.threadReplies->size(), 1);
        QCOMPARE(m.threadReplies->first().author.id, u"local"_qs);
        QCOMPARE(m.agentAction->type, AgentAction::ActionType::approval);
        QVERIFY(m.agentAction->approval->isAlwaysAllowDisabled());
        QCOMPARE(m.toolBlock->endedAt, utc("2025-01-01T00:00:02.250Z"));
        QCOMPARE(m.toolBlock->cloudProgress->agents.first().status, u"thinking"_qs);

        // Everything written is read back unchanged, dates in the cloud's form.
        const QJsonObject written = m.toJson();
        QCOMPARE(written.value(u"timestamp"), QJsonValue(757382400.5));
        // Compares the written objects and not the messages, because equality of messages leaves
        // out fields such as author and timestamp and would not notice their loss.
        QCOMPARE(Message::fromJson(written).toJson(), written);
        // This and the next two checks go back to the source text. The line above cannot notice a
        // field lost on the first reading, since both of its sides would then lack it.
        QCOMPARE(written.value(u"author").toObject(), fullMessage().value(u"author").toObject());
        QCOMPARE(written.value(u"agentAction").toObject().value(u"approval").toObject(),
                 fullMessage().value(u"agentAction").toObject().value(u"approval").toObject());
        QCOMPARE(written.value(u"toolBlock").toObject(), fullBlock());

        // The engine's date form, for records read from its files.
        const QJsonObject engineForm = m.toJson(DateForm::InternetDate);
        QCOMPARE(engineForm.value(u"timestamp"), QJsonValue(u"2025-01-01T00:00:00.500Z"_qs));
        // Shows that the chosen form is handed down to the nested records, and that milliseconds
        // are written even when they are zero.
        QCOMPARE(engineForm.value(u"toolBlock").toObject().value(u"startedAt"),
                 QJsonValue(u"2025-01-01T00:00:00.000Z"_qs));
        // Reading the engine's form and writing the default one must give the same object as
        // writing the default form directly, so the detour loses nothing.
        QCOMPARE(Message::fromJson(engineForm, DateForm::InternetDate).toJson(), written);
    }

    void minimalMessageWritesFiveKeys()
    {
        // Whatever is not set below keeps its default: the content is empty and the optional parts
        // are absent.
        Message m;
        m.id = u"m"_qs;
        m.channelID = u"c"_qs;
        m.author = User {u"local"_qs, u"Me"_qs, std::nullopt, true};
        m.timestamp = utc("2001-01-01T00:00:00Z");
        const QJsonObject o = m.toJson();
        // `content` was not set and its key is written all the same, as an empty text; the absent
        // optional parts leave no key at all.
        QCOMPARE(o.keys(),
                 (QStringList {u"author"_qs, u"channelID"_qs, u"content"_qs, u"id"_qs,
                               u"timestamp"_qs}));
        // The time is the reference point itself, so it is written as 0. The value must not be
        // taken for an absent one.
        QCOMPARE(o.value(u"timestamp"), QJsonValue(0));
        const Message back = Message::fromJson(o);
        // Absent lists have to come back as absent, not as empty lists.
        QVERIFY(!back.threadReplies && !back.agentAction && !back.attachments
                && !back.conversationAnnotations && !back.usage && !back.toolBlock);
    }

    void messageEquality_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("equal");
        const QJsonValue missing(QJsonValue::Undefined);
        // The rows marked true name what equality leaves out: author, timestamp, channel,
        // attachments, replies and action. Two messages that differ only there compare equal, so
        // the operator cannot be used to detect such a change. A field added to the comparison
        // needs its row moved to the false group.
        QTest::newRow("author") << u"author.name"_qs << QJsonValue(u"Bob"_qs) << true;
        QTest::newRow("timestamp") << u"timestamp"_qs << QJsonValue(1) << true;
        QTest::newRow("channel") << u"channelID"_qs << QJsonValue(u"other"_qs) << true;
        QTest::newRow("attachments") << u"attachments"_qs << missing << true;
        QTest::newRow("replies") << u"threadReplies"_qs << missing << true;
        QTest::newRow("action") << u"agentAction"_qs << missing << true;
        QTest::newRow("id") << u"id"_qs << QJsonValue(u"m2"_qs) << false;
        QTest::newRow("content") << u"content"_qs << QJsonValue(u"bye"_qs) << false;
        // 9 is a valid date, nine seconds after the start of 2001, so the message still decodes
        // and differs in the end time alone.
        QTest::newRow("block end time") << u"toolBlock.endedAt"_qs << QJsonValue(9) << false;
        QTest::newRow("block absent") << u"toolBlock"_qs << missing << false;
        QTest::newRow("entry status")
                << u"toolBlock.tools[0].status"_qs << QJsonValue(u"denied"_qs) << false;
        QTest::newRow("annotations absent") << u"conversationAnnotations"_qs << missing << false;
        // Absent and empty annotations are each compared with the full message, which has one; the
        // two are not compared with each other.
        QTest::newRow("annotations empty")
                << u"conversationAnnotations"_qs << QJsonValue(QJsonArray()) << false;
        QTest::newRow("annotation comment")
                << u"conversationAnnotations[0].comment"_qs << QJsonValue(u"ok"_qs) << false;
        QTest::newRow("usage absent") << u"usage"_qs << missing << false;
        QTest::newRow("usage cost") << u"usage.costUsd"_qs << QJsonValue(0.6) << false;
    }

    void messageEquality()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(bool, equal);
        const Message a = Message::fromJson(fullMessage());
        const Message b = Message::fromJson(setAt(fullMessage(), path, value));
        // Both orders are tried, as the result must not depend on which message stands on the
        // left.
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
    }

    void approvalFlagsAreLenient_data()
    {
        QTest::addColumn<QJsonValue>("flags"); // Undefined leaves the key out
        QTest::addColumn<QStringList>("decoded");
        QTest::addColumn<bool>("alwaysAllowDisabled");
        const QStringList none;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << none << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << none << false;
        // A lone text is not taken for a list with one entry. In the next row a single element of
        // the wrong type discards the whole list, the valid flag in front of it included.
        QTest::newRow("single text") << QJsonValue(u"always_allow_disabled"_qs) << none << false;
        QTest::newRow("list with a number")
                << QJsonValue(QJsonArray {u"always_allow_disabled"_qs, 1}) << none << false;
        QTest::newRow("flag set") << QJsonValue(QJsonArray {u"x"_qs, u"always_allow_disabled"_qs})
                                  << QStringList {u"x"_qs, u"always_allow_disabled"_qs} << true;
        // Flags are stored as they were sent, but the test for the known one is an exact
        // comparison. Another letter case or a trailing blank is kept in the list and not
        // recognised.
        QTest::newRow("other case") << QJsonValue(QJsonArray {u"Always_Allow_Disabled"_qs})
                                    << QStringList {u"Always_Allow_Disabled"_qs} << false;
        QTest::newRow("trailing blank") << QJsonValue(QJsonArray {u"always_allow_disabled "_qs})
                                        << QStringList {u"always_allow_disabled "_qs} << false;
    }

    void approvalFlagsAreLenient()
    {
        QFETCH(QJsonValue, flags);
        QFETCH(QStringList, decoded);
        QFETCH(bool, alwaysAllowDisabled);
        // The base text has no `flags` key, so an undefined value leaves it missing and any other
        // value adds it.
        const QJsonObject o =
                setAt(parse(R"({"requestID":"r","tool":"bash","args":""})"), u"flags"_qs, flags);
        const ApprovalInfo a = ApprovalInfo::fromJson(o);
        QCOMPARE(a.flags, decoded);
        QCOMPARE(a.isAlwaysAllowDisabled(), alwaysAllowDisabled);
        // The flags are always written, also when empty.
        QCOMPARE(a.toJson().value(u"flags").toArray().size(), decoded.size());
        QVERIFY(a.toJson().contains(u"flags"));
    }

    void approvalNeedsItsTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("requestID") << u"requestID"_qs;
        QTest::newRow("tool") << u"tool"_qs;
        QTest::newRow("args") << u"args"_qs;
    }

    void approvalNeedsItsTexts()
    {
        QFETCH(QString, key);
        // `args` is present but empty, and that is enough, as the table above shows by decoding
        // such a record. What makes the decoder throw here is the missing key.
        QJsonObject o = parse(R"({"requestID":"r","tool":"bash","args":"","flags":[]})");
        o.remove(key);
        // Only the type of the error is checked, not its kind or path.
        QVERIFY_THROWS_EXCEPTION(DecodeError, ApprovalInfo::fromJson(o));
    }

    // Lenient question records: a JSON text, and what it decodes to written
    // back out, or "FAIL".
    void questionsAreLenient_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Questions and options are written with their default values even where the input left
        // them out: false, an empty text or an empty list. `preview` and `autoResolutionMs` are
        // the exceptions and appear only when they have a value.
        QTest::newRow("option with only label")
                << uR"({"requestID":"r","questions":[{"id":"q","options":[{"label":"A"}]}]})"_qs
                << uR"({"questions":[{"allowOther":false,"header":"","id":"q","multiSelect":false,"options":[{"description":"","label":"A","recommended":false}],"question":""}],"requestID":"r"})"_qs;
        // A list is kept whole or not at all: the second option has no label, so the valid option
        // `A` goes as well. The question around it stays.
        QTest::newRow("option without label empties the options")
                << uR"({"requestID":"r","questions":[{"id":"q","options":[{"label":"A"},{"description":"d"}]}]})"_qs
                << uR"({"questions":[{"allowOther":false,"header":"","id":"q","multiSelect":false,"options":[],"question":""}],"requestID":"r"})"_qs;
        // A value of the wrong type counts as missing. The 1 is not turned into a text, and
        // neither `yes` nor 1 is read as true.
        QTest::newRow("wrong types give defaults")
                << uR"({"requestID":"r","questions":[{"id":"q","header":1,"question":null,"multiSelect":"yes","allowOther":1,"options":{}}]})"_qs
                << uR"({"questions":[{"allowOther":false,"header":"","id":"q","multiSelect":false,"options":[],"question":""}],"requestID":"r"})"_qs;
        QTest::newRow("option fields kept")
                << uR"({"requestID":"r","questions":[{"id":"q","header":"H","question":"Q?","multiSelect":true,"allowOther":true,"options":[{"label":"A","description":"d","preview":"p","recommended":true}]}],"autoResolutionMs":30000})"_qs
                << uR"({"autoResolutionMs":30000,"questions":[{"allowOther":true,"header":"H","id":"q","multiSelect":true,"options":[{"description":"d","label":"A","preview":"p","recommended":true}],"question":"Q?"}],"requestID":"r"})"_qs;
        QTest::newRow("option preview of wrong type is absent")
                << uR"({"requestID":"r","questions":[{"id":"q","options":[{"label":"A","preview":2,"recommended":"yes"}]}]})"_qs
                << uR"({"questions":[{"allowOther":false,"header":"","id":"q","multiSelect":false,"options":[{"description":"","label":"A","recommended":false}],"question":""}],"requestID":"r"})"_qs;
        // The same rule one level up: the second question has no id, so the valid `q` is lost too.
        // No error is raised, and the request remains with an empty list.
        QTest::newRow("question without id empties the list")
                << uR"({"requestID":"r","questions":[{"id":"q"},{"header":"h"}]})"_qs
                << uR"({"questions":[],"requestID":"r"})"_qs;
        QTest::newRow("questions not a list") << uR"({"requestID":"r","questions":"q"})"_qs
                                              << uR"({"questions":[],"requestID":"r"})"_qs;
        QTest::newRow("autoResolutionMs as text")
                << uR"({"requestID":"r","autoResolutionMs":"30000"})"_qs
                << uR"({"questions":[],"requestID":"r"})"_qs;
        // A fraction makes the value absent, just as the quoted number above does; it is not cut
        // down to 1.
        QTest::newRow("autoResolutionMs fractional")
                << uR"({"requestID":"r","autoResolutionMs":1.5})"_qs
                << uR"({"questions":[],"requestID":"r"})"_qs;
        // `requestID` is the one key at this level that is strict: without it, or with a number in
        // its place, decoding throws. Missing `questions`, as in the rows above, are accepted.
        QTest::newRow("no requestID") << uR"({"questions":[]})"_qs << u"FAIL"_qs;
        QTest::newRow("requestID number") << uR"({"requestID":7})"_qs << u"FAIL"_qs;
    }

    void questionsAreLenient()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        try {
            const QuestionInfo info =
                    QuestionInfo::fromJson(json::parseObject(input.toUtf8()).toQJson());
            // Also covers a FAIL row that decodes by mistake, since no JSON text equals that word.
            // In the same way the handler below fails for a row that expected JSON but got an
            // error.
            QCOMPARE(compact(info.toJson()), expected);
            // Defaults filled in by the first reading must be stable: reading the written form
            // gives an equal record.
            QCOMPARE(QuestionInfo::fromJson(info.toJson()), info);
        } catch (const DecodeError &e) {
            QCOMPARE(u"FAIL"_qs, expected);
        }
    }

    void actionTypesRoundTrip()
    {
        using T = AgentAction::ActionType;
        // This list and the next are matched by position, so a new action type needs an entry at
        // the same place in both.
        const QStringList texts {u"confirmCancel"_qs, u"progress"_qs, u"taskChecklist"_qs,
                                 u"toolExecution"_qs, u"approval"_qs, u"question"_qs};
        const QList<T> types {T::confirmCancel, T::progress, T::taskChecklist,
                              T::toolExecution, T::approval, T::question};
        for (qsizetype i = 0; i < types.size(); ++i) {
            // Built without approval or question details even for those two types; the type and
            // the details are not tied together, neither in writing nor in reading.
            AgentAction action {types[i], u"label"_qs, {}, std::nullopt, std::nullopt};
            const QJsonObject o = action.toJson();
            QCOMPARE(o.value(u"type").toString(), texts[i]);
            // An empty `toolIcons` list is still written, and has to be, because the decoder
            // requires the key. The absent details leave none.
            QCOMPARE(o.keys(), (QStringList {u"label"_qs, u"toolIcons"_qs, u"type"_qs}));
            QCOMPARE(AgentAction::fromJson(o).type, types[i]);
        }
        // The lookup itself reports an unknown text as an empty optional; when a whole message is
        // decoded, the same case becomes a DataCorrupted error.
        QCOMPARE(AgentAction::actionTypeFromText(u"confirm_cancel"), std::nullopt);
        QCOMPARE(AgentAction::actionTypeFromText(u""), std::nullopt);
    }

    // --- tool blocks ---

    void toolBlockDecoding_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("errorPath");
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("no endedAt") << u"endedAt"_qs << missing << true << QString();
        QTest::newRow("null cloudProgress") << u"cloudProgress"_qs << null << true << QString();
        // Missing or null, the agents of the cloud progress are accepted. The block's own `tools`
        // is stricter: without that key the block does not decode.
        QTest::newRow("no cloud agents")
                << u"cloudProgress.agents"_qs << missing << true << QString();
        QTest::newRow("null cloud agents")
                << u"cloudProgress.agents"_qs << null << true << QString();
        QTest::newRow("cloud agents not a list")
                << u"cloudProgress.agents"_qs << QJsonValue(u"g1"_qs) << false
                << u"cloudProgress.agents"_qs;
        QTest::newRow("taskTotal as text") << u"cloudProgress.taskTotal"_qs << QJsonValue(u"2"_qs)
                                           << false << u"cloudProgress.taskTotal"_qs;
        QTest::newRow("planNeedsReview as text")
                << u"cloudProgress.planNeedsReview"_qs << QJsonValue(u"true"_qs) << false
                << u"cloudProgress.planNeedsReview"_qs;
        QTest::newRow("status Completed") << u"tools[0].status"_qs << QJsonValue(u"Completed"_qs)
                                          << false << u"tools[0].status"_qs;
        QTest::newRow("elapsed as text")
                << u"tools[0].elapsed"_qs << QJsonValue(u"3"_qs) << false << u"tools[0].elapsed"_qs;
        // `elapsed` is optional, so null passes while a text does not. `isError` in the next row
        // is required, and its absence is not read as false.
        QTest::newRow("null elapsed") << u"tools[0].elapsed"_qs << null << true << QString();
        QTest::newRow("no isError")
                << u"tools[0].isError"_qs << missing << false << u"tools[0].isError"_qs;
        QTest::newRow("no tools") << u"tools"_qs << missing << false << u"tools"_qs;
        QTest::newRow("no startedAt") << u"startedAt"_qs << missing << false << u"startedAt"_qs;
        // The full block has an empty text here, which is accepted, while null is not.
        QTest::newRow("cloud row message null") << u"cloudProgress.agents[0].message"_qs << null
                                                << false << u"cloudProgress.agents[0].message"_qs;
    }

    void toolBlockDecoding()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        QFETCH(QString, errorPath);
        try {
            const ToolBlockSnapshot block =
                    ToolBlockSnapshot::fromJson(setAt(fullBlock(), path, value));
            QVERIFY(ok);
            // A block that decodes must also survive being written and read again with the changed
            // value in it. Both calls use the default date form, so they agree on how dates look.
            QCOMPARE(ToolBlockSnapshot::fromJson(block.toJson()), block);
        } catch (const DecodeError &e) {
            QVERIFY2(!ok, qPrintable(e.message()));
            QCOMPARE(e.path(), errorPath);
        }
    }

    void inProgressFollowsEndedAt()
    {
        ToolBlockSnapshot block = ToolBlockSnapshot::fromJson(
                setAt(fullBlock(), u"endedAt"_qs, QJsonValue::Undefined));
        QVERIFY(block.isInProgress());
        QVERIFY(!block.toJson().contains(u"endedAt"));
        // Setting the end time is enough to change the answer, so there is no second flag to keep
        // in step with it.
        block.endedAt = utc("2025-01-01T00:00:05Z");
        QVERIFY(!block.isInProgress());
    }

    void totalElapsed_data()
    {
        QTest::addColumn<QList<double>>("elapsed"); // negative: entry without one
        QTest::addColumn<double>("total");
        // 1.5 + 2.0 = 3.5, with the entry in the middle skipped. Where no entry has a time the
        // total is 0.0, not an absent value, so it looks the same as for a block without entries.
        QTest::newRow("some missing") << QList<double> {1.5, -1, 2.0} << 3.5;
        QTest::newRow("no entries") << QList<double> {} << 0.0;
        QTest::newRow("none has one") << QList<double> {-1, -1} << 0.0;
    }

    void totalElapsed()
    {
        QFETCH(QList<double>, elapsed);
        QFETCH(double, total);
        ToolBlockSnapshot block;
        block.id = u"b"_qs;
        block.startedAt = utc("2025-01-01T00:00:00Z");
        for (double e : elapsed) {
            ToolEntrySnapshot entry;
            entry.id = u"t"_qs;
            entry.status = ToolRunStatus::completed;
            // The negative marker never reaches the entry; it leaves `elapsed` unset. A zero would
            // be stored as a real time.
            if (e >= 0)
                entry.elapsed = e;
            block.tools.append(entry);
        }
        QCOMPARE(block.totalElapsed(), total);
    }

    void minimalRecordsWriteOnlyTheirKeys()
    {
        // The entry is still running and has `isError` set: the decoder accepts the two together
        // and does not check one against the other.
        const ToolEntrySnapshot entry = ToolEntrySnapshot::fromJson(
                parse(R"({"id":"t","name":"bash","status":"running","isError":true})"));
        QVERIFY(!entry.elapsed && !entry.args && !entry.preview && !entry.toolUseId);
        QCOMPARE(entry.toJson().keys(),
                 (QStringList {u"id"_qs, u"isError"_qs, u"name"_qs, u"status"_qs}));

        // An empty object is a valid cloud progress, as no key in it is required.
        const CloudProgressSnapshot progress = CloudProgressSnapshot::fromJson(QJsonObject());
        QVERIFY(progress.agents.isEmpty());
        QVERIFY(!progress.taskCompleted && !progress.taskTotal && !progress.planType
                && !progress.planContent && !progress.planNeedsReview && !progress.activityLine);
        // The agent list is written even when empty; the other six fields leave no key while they
        // are absent.
        QCOMPARE(compact(progress.toJson()), u"{\"agents\":[]}"_qs);
    }

    void toolRecordEquality()
    {
        const ToolBlockSnapshot a = ToolBlockSnapshot::fromJson(fullBlock());
        // The copy is changed at one place, compared and then set back, so each check stands for a
        // single field: an entry's status, the activity line, an agent's last update.
        ToolBlockSnapshot b = a;
        QVERIFY(a == b);
        b.tools[0] = ToolEntrySnapshot::fromJson(
                setAt(fullBlock().value(u"tools").toArray().at(0).toObject(), u"status"_qs,
                      QJsonValue(u"denied"_qs)));
        QVERIFY(a != b);
        b = a;
        b.cloudProgress->activityLine = u"Working"_qs;
        QVERIFY(a != b);
        b = a;
        // One millisecond is enough for a difference, so dates are not rounded to seconds before
        // they are compared.
        b.cloudProgress->agents[0].lastUpdate = b.cloudProgress->agents[0].lastUpdate.addMSecs(1);
        QVERIFY(a != b);
        b = a;
        // A NaN elapsed equals nothing, the very same block included.
        b.tools[0].elapsed = std::numeric_limits<double>::quiet_NaN();
        // Copies of a Qt list share their storage, and the list's own comparison answers true for
        // shared storage without looking at the elements. With NaN inside, that answer would break
        // the rule above, so the entries have to be compared one by one.
        const ToolBlockSnapshot shared = b;
        QVERIFY(!(b == shared));
        QVERIFY(!(b == b));
    }

    void toolStatusTexts()
    {
        // Goes from status to text and back, so the two functions have to agree on the three
        // spellings.
        for (ToolRunStatus s :
             {ToolRunStatus::running, ToolRunStatus::completed, ToolRunStatus::denied})
            QCOMPARE(toolRunStatusFromText(toolRunStatusText(s)), s);
        // Unknown texts give an empty optional, and so does a known word in another letter case.
        QCOMPARE(toolRunStatusFromText(u"failed"), std::nullopt);
        QCOMPARE(toolRunStatusFromText(u"Running"), std::nullopt);
    }
};

// The moc include below must stay after the class, whose definition the generated code needs.
QTEST_GUILESS_MAIN(TestChatRecords)
#include "tst_chat_records.moc"

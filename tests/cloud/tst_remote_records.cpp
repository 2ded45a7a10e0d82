// The relay's records, its free-form JSON value and its SSE reader: strict
// reading (a wrong type anywhere fails the whole answer, naming the path),
// writing with the wire keys, equality, hashing and the derived values.

#include "cloud/records/CloudJson.h"
#include "cloud/records/RemoteJSONValue.h"
#include "cloud/records/RemoteRecords.h"
#include "cloud/records/RemoteSSEParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using json::DecodeError;

namespace {

// Wraps the literal for json::parseObject, which throws a DecodeError for broken text as well as
// for a top level that is not an object. Callers that expect a good body call it bare, so a slip
// in the literal surfaces as an unexpected exception in that test.
json::Reader object(const char *text)
{
    return json::parseObject(QByteArray(text));
}

// Builds expected objects with Qt's own reader rather than the json:: functions under test, so a
// mistake there cannot cancel itself out in a comparison. QJsonDocument::fromJson does not throw:
// a malformed literal turns into an empty object, so check the literal first when a comparison
// unexpectedly shows {}.
QJsonObject parsed(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// The path of the error `read` throws; fails the test when it throws none.
template<typename Read>
QString failurePath(Read &&read)
{
    // The result of `read` is dropped; what counts is whether it throws. Exceptions of another
    // type are not caught here and leave the test as unexpected ones, so a wrong exception class
    // cannot pass for a strict read.
    try {
        read();
    } catch (const DecodeError &error) {
        return error.path();
    }
    // A visible marker instead of an empty string, because an empty path is a genuine result: it
    // is what a failure at the top level reports. With an empty marker, the row "top level not an
    // object" would also pass when nothing was thrown.
    return u"<no error>"_qs;
}

// Unlike object(), this takes any JSON value at the top level, scalars included, as in value("1").
// Malformed text throws DecodeError, which jsonValueDecodesEachKind checks with "{bad".
RemoteJSONValue value(const char *text)
{
    return RemoteJSONValue::parse(QByteArray(text));
}

} // namespace

// QtTest runs the private slots in the order of their declaration, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without the ending. The class has no
// fields, so each test builds what it needs and can be run alone by name.
class TestRemoteRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- RemoteJSONValue

    void jsonValueDecodesEachKind()
    {
        // One array holds every kind, with the number 1 next to the text "1", so that a reader
        // which turned one into the other would be caught by the checks on elements 0 and 1.
        const RemoteJSONValue v = value(R"([1,"1",true,null,{"a":2.5,"snake_key":false}])");
        // arrayElements() gives a pointer, so it has to be verified before the dereferences below.
        // QVERIFY returns from the test function when it fails, which keeps the later lines from
        // running on a null pointer.
        const auto *elements = v.arrayElements();
        QVERIFY(elements);
        QCOMPARE(elements->size(), size_t(5));
        QCOMPARE((*elements)[0].numberValue(), std::optional(1.0));
        QCOMPARE((*elements)[1].stringValue(), std::optional(u"1"_qs));
        QCOMPARE((*elements)[2].boolValue(), std::optional(true));
        QVERIFY((*elements)[3].isNull());
        const auto members = (*elements)[4].objectValue();
        QVERIFY(members);
        QCOMPARE(members->value(u"a"_qs).numberValue(), std::optional(2.5));
        // Member names are not converted.
        QVERIFY(members->contains(u"snake_key"_qs));
        // Booleans never become numbers nor the other way round.
        QCOMPARE(value("[0]").arrayElements()->front().kind(), RemoteJSONValue::Kind::number);
        QCOMPARE(value("[true]").arrayElements()->front().numberValue(), std::nullopt);
        // Broken text must throw; a quiet JSON null would look the same as a real null sent by the
        // relay.
        QVERIFY_THROWS_EXCEPTION(DecodeError, value("{bad"));
    }

    // The rows fix the text form of a value. Whole numbers inside the int64 range print as
    // integers, other numbers as floating-point text, a top-level string prints bare, and arrays
    // and objects print as compact JSON with sorted member names.
    void jsonValueDescription_data()
    {
        QTest::addColumn<RemoteJSONValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integral") << RemoteJSONValue::number(3.0) << u"3"_qs;
        QTest::newRow("negative integral") << RemoteJSONValue::number(-7.0) << u"-7"_qs;
        // Negative zero is a whole number and takes the integer route, where the sign is lost: "0"
        // is expected and not "-0".
        QTest::newRow("negative zero") << RemoteJSONValue::number(-0.0) << u"0"_qs;
        QTest::newRow("fraction") << RemoteJSONValue::number(2.5) << u"2.5"_qs;
        // 1e20 has no fraction, yet it lies far above the int64 maximum of about 9.22e18, so it
        // must keep its exponent form. Converting it to a 64-bit integer first would be undefined
        // behaviour in C++.
        QTest::newRow("integral past int64") << RemoteJSONValue::number(1e20) << u"1e+20"_qs;
        // 2^63 is exactly representable as a double but is one more than the largest int64,
        // 9223372036854775807. The upper bound of the range check therefore has to be exclusive; a
        // comparison with the maximum converted to double would let this value through, since that
        // conversion rounds up to 2^63.
        QTest::newRow("2^63 is out of range")
                << RemoteJSONValue::number(9223372036854775808.0) << u"9.223372036854776e+18"_qs;
        // The lower bound is inclusive: -2^63 is the smallest int64 itself, so all of its digits
        // are printed.
        QTest::newRow("-2^63 is in range")
                << RemoteJSONValue::number(-9223372036854775808.0) << u"-9223372036854775808"_qs;
        // At the top level the text comes out as it is, its inner quotes unescaped. Inside a
        // container the same kind of value is quoted, as "x" is in the object row further down.
        QTest::newRow("string without quotes")
                << RemoteJSONValue::string(u"a \"b\""_qs) << u"a \"b\""_qs;
        QTest::newRow("false") << RemoteJSONValue::boolean(false) << u"false"_qs;
        QTest::newRow("null") << RemoteJSONValue::null() << u"null"_qs;
        // The input names b before a and the expected text has a first, so the output does not
        // depend on the order in which members arrived. That makes descriptions usable in
        // comparisons.
        QTest::newRow("sorted compact object")
                << value(R"({"b":"x","a":true})") << uR"({"a":true,"b":"x"})"_qs;
        QTest::newRow("nested array") << value(R"([1, [2.5, {"z":null, "y":[]}]])")
                                      << uR"([1,[2.5,{"y":[],"z":null}]])"_qs;
        // JSON has no form for NaN, so the array as a whole gives no text. QCOMPARE treats a null
        // and an empty QString as equal, so this row accepts either.
        QTest::newRow("NaN cannot be encoded")
                << RemoteJSONValue::array({RemoteJSONValue::number(std::nan(""))}) << QString();
    }

    void jsonValueDescription()
    {
        // The fetched variable is named after its column and hides the helper value() inside this
        // function, so the helper cannot be called here.
        QFETCH(RemoteJSONValue, value);
        QFETCH(QString, text);
        QCOMPARE(value.description(), text);
    }

    void jsonValueEquality()
    {
        // Members are compared by name and not by position, and 1 and 1.0 are the same number. The
        // next check is the counterpart for arrays, where position does count.
        QVERIFY(value(R"({"a":1,"b":[true,null]})") == value(R"({"b":[true,null],"a":1.0})"));
        QVERIFY(!(value("[1,2]") == value("[2,1]")));
        const RemoteJSONValue nan = RemoteJSONValue::number(std::nan(""));
        // A NaN differs from itself, as in IEEE arithmetic. A value that contains one can
        // therefore not be found again by comparison, not even with its own copy.
        QVERIFY(!(nan == nan));
        QVERIFY(!(value("1") == value(R"("1")")));
        // The kind is part of equality: 0 and false differ although C++ would convert one into the
        // other. The line above does the same for the number 1 and the text "1".
        QVERIFY(!(value("0") == value("false")));
        // The second object has everything the first has and one member more. Comparing just the
        // members of the left side would wrongly call the two equal.
        QVERIFY(!(value(R"({"a":1})") == value(R"({"a":1,"b":1})")));
        // Canonically equivalent texts, in values and in member names.
        QVERIFY(value("\"caf\xc3\xa9\"") == value("\"cafe\xcc\x81\""));
        // The bytes C3 A9 are the single character U+00E9, while 65 CC 81 are the letter e
        // followed by the combining accent U+0301. A hex escape in C++ swallows all hex digits
        // after it, so each one here is followed by a backslash; a letter from a to f in that
        // place would change the byte.
        QVERIFY(value("{\"caf\xc3\xa9\":1}") == value("{\"cafe\xcc\x81\":1}"));
        // Encoding gives the same value back.
        const RemoteJSONValue v = value(R"({"a":[1,"x",false,null,{"b":-2.5}]})");
        // The value goes out through toJson() to Qt's type, back through fromQJson() and into
        // fromJson(). The sample covers number, text, false, null and a nested object, and its
        // fraction -2.5 is exact in binary, so no rounding can blur the result.
        QCOMPARE(RemoteJSONValue::fromJson(json::fromQJson(v.toJson())), v);
    }

    // ---- The SSE reader's adapter: one byte at a time, as the stream reads.

    void sseParserOneByteAtATime()
    {
        // Six messages, each with its own trap. CR LF must count as one line end, even with the
        // two bytes arriving apart, and two data lines join into "a\nb". The id 7 must not leak
        // into y. Fields with no value still make a message. One space after the colon is dropped,
        // so two leave " a". The final CR stands alone as the blank line after z.
        const QByteArray body =
                "data: a\r\ndata: b\r\n\r\nid: 7\ndata: x\n\ndata: y\n\nid:\nevent:\n"
                "data\n\ndata:  a\n\ndata: z\n\r";
        RemoteSSEParser parser;
        QList<RemoteSSEMessage> got;
        for (const char c : body)
            if (auto message = parser.consumeByte(c))
                got.append(*message);
        // The end of the body can complete a message that no further byte will, so finish() has to
        // come after the last byte. Loop and finish() together must yield z exactly once, which
        // the full-list comparison below checks.
        if (auto last = parser.finish())
            got.append(*last);
        // An absent id is nullopt and an empty "id:" line is an empty text, and the two are kept
        // apart. The event name works alike: without an event line it is "message", while an empty
        // "event:" gives an empty name.
        const QList<RemoteSSEMessage> expected {
                {std::nullopt, u"message"_qs, u"a\nb"_qs}, {u"7"_qs, u"message"_qs, u"x"_qs},
                {std::nullopt, u"message"_qs, u"y"_qs},    {u""_qs, QString(), QString()},
                {std::nullopt, u"message"_qs, u" a"_qs},   {std::nullopt, u"message"_qs, u"z"_qs}};
        QCOMPARE(got, expected);

        // Lines are passed here without their line feed. The lone "\r" counts as a blank line
        // because a trailing CR is not part of the content, so it completes the pending "data: q".
        // With consumeText, "data: x\n" yields a message while the same text without the newline
        // yields none.
        RemoteSSEParser lines;
        QCOMPARE(lines.consumeLine(u"data: q"), std::nullopt);
        const RemoteSSEMessage q {{}, u"message"_qs, u"q"_qs};
        QCOMPARE(lines.consumeLine(u"\r"), std::optional(q));
        QCOMPARE(lines.consumeText(u"data: x\n").size(), 1);
        QCOMPARE(lines.consumeText(u"data: x").size(), 0);
        // A split two-byte character arrives whole.
        RemoteSSEParser split;
        // C3 is the first half of a two-byte UTF-8 character. Decoding each chunk on its own would
        // yield replacement characters; the byte must be held until A9 arrives in the next call.
        QVERIFY(split.consume("data: \xc3").isEmpty());
        const QList<RemoteSSEMessage> whole {{{}, u"message"_qs, u"\u00e9"_qs}};
        QCOMPARE(split.consume("\xa9\n\n"), whole);
    }

    // ---- Records

    // Every written key is the snake_case form of its field name, but for the
    // one exception "override".
    void wireKeysAreTheFieldNamesInSnakeCase_data()
    {
        // The column `written` holds what toJson() gave and `fields` the C++ names in declaration
        // order. The records are initialised by position, so inserting or moving a field shifts
        // the values in these rows and may still compile where the types agree.
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<QStringList>("fields");
        // Every optional gets a value, since a host's unset optionals would leave their keys out
        // and the row is meant to see all fifteen. Note that remoteEnabled is false here and its
        // key is still expected.
        RemoteHost host {u"h"_qs, u"d"_qs, u"n"_qs,  u"p"_qs, true,
                         u"c"_qs, u"l"_qs, u"v"_qs,  u"b"_qs, QStringList {u"x"_qs},
                         true,    false,   u"pa"_qs, u"r"_qs, u"ls"_qs};
        QTest::newRow("host") << host.toJson()
                              << QStringList {u"id"_qs,
                                              u"deviceId"_qs,
                                              u"displayName"_qs,
                                              u"platform"_qs,
                                              u"online"_qs,
                                              u"connectedAt"_qs,
                                              u"lastActive"_qs,
                                              u"daemonVersion"_qs,
                                              u"brand"_qs,
                                              u"capabilities"_qs,
                                              u"remoteControlSupported"_qs,
                                              u"remoteEnabled"_qs,
                                              u"pairedAt"_qs,
                                              u"revokedAt"_qs,
                                              u"lastSeenAt"_qs};
        // Just the name is given, yet nine keys are expected: an agent writes all its fields, set
        // or not. agentDefaultsAndOverride counts the same nine.
        QTest::newRow("agent") << RemoteDaemonAgent {u"n"_qs}.toJson()
                               << QStringList {
                                          u"name"_qs,      u"displayName"_qs,  u"avatar"_qs,
                                          u"builtin"_qs,   u"override"_qs,     u"hasMemory"_qs,
                                          u"hasConfig"_qs, u"commandCount"_qs, u"skillCount"_qs};
        RemoteDaemonSession session {u"s"_qs, u"t"_qs, u"c"_qs, u"u"_qs, 1,    u"so"_qs,
                                     true,    false,   u"k"_qs, true,    false};
        QTest::newRow("session") << session.toJson()
                                 << QStringList {u"id"_qs,         u"title"_qs,
                                                 u"createdAt"_qs,  u"updatedAt"_qs,
                                                 u"msgCount"_qs,   u"source"_qs,
                                                 u"inProgress"_qs, u"awaitingApproval"_qs,
                                                 u"kind"_qs,       u"pinned"_qs,
                                                 u"favorite"_qs};
        // The type of the empty meta list is spelled out so that the field holds an empty list
        // instead of nothing, and message_meta is written. `messages` is left empty as well and
        // its key is still expected.
        RemoteDaemonSessionDetail detail {
                u"s"_qs, u"t"_qs, u"/w"_qs, u"c"_qs, u"u"_qs, {}, QList<RemoteDaemonMessageMeta> {},
                1,       2,       3,        true,    u"n"_qs, 4};
        QTest::newRow("session detail") << detail.toJson()
                                        << QStringList {u"id"_qs,
                                                        u"title"_qs,
                                                        u"cwd"_qs,
                                                        u"createdAt"_qs,
                                                        u"updatedAt"_qs,
                                                        u"messages"_qs,
                                                        u"messageMeta"_qs,
                                                        u"pageVersion"_qs,
                                                        u"startIndex"_qs,
                                                        u"totalMessages"_qs,
                                                        u"hasMore"_qs,
                                                        u"nextCursor"_qs,
                                                        u"omittedContentCount"_qs};
        QTest::newRow("message") << RemoteDaemonMessage {u"r"_qs, {}, u"n"_qs, u"t"_qs}.toJson()
                                 << QStringList {u"role"_qs, u"content"_qs, u"name"_qs,
                                                 u"toolCallId"_qs};
        QTest::newRow("message meta")
                << RemoteDaemonMessageMeta {u"s"_qs, u"m"_qs, u"t"_qs, true}.toJson()
                << QStringList {u"source"_qs, u"messageId"_qs, u"timestamp"_qs,
                                u"systemInjected"_qs};
        QTest::newRow("claim request")
                << RemotePairingClaimRequest {u"1"_qs, u"d"_qs, u"n"_qs, u"p"_qs, u"v"_qs}.toJson()
                << QStringList {u"code"_qs, u"controllerDeviceId"_qs, u"controllerDisplayName"_qs,
                                u"controllerPlatform"_qs, u"controllerAppVersion"_qs};
        RemotePairingController controller {u"i"_qs, u"d"_qs,  u"n"_qs,  u"p"_qs,
                                            u"v"_qs, u"pa"_qs, u"ls"_qs, u"r"_qs};
        QTest::newRow("controller")
                << controller.toJson()
                << QStringList {u"id"_qs,         u"controllerDeviceId"_qs, u"displayName"_qs,
                                u"platform"_qs,   u"appVersion"_qs,         u"pairedAt"_qs,
                                u"lastSeenAt"_qs, u"revokedAt"_qs};
        QTest::newRow("claim response") << RemotePairingClaimResponse {host, controller}.toJson()
                                        << QStringList {u"host"_qs, u"controller"_qs};
        RemoteRunFileAttachment file {u"n"_qs, u"m"_qs, 1,       u"u"_qs,
                                      u"a"_qs, u"d"_qs, u"e"_qs, u"x"_qs};
        QTest::newRow("file") << file.toJson()
                              << QStringList {u"name"_qs,          u"mimetype"_qs,
                                              u"size"_qs,          u"url"_qs,
                                              u"authHeader"_qs,    u"documentB64"_qs,
                                              u"extractedText"_qs, u"extractionNote"_qs};
        RemoteRunCreateRequest run {u"t"_qs, u"s"_qs, u"a"_qs,
                                    true,    u"c"_qs, QList {ContentBlockPayload::text(u"x"_qs)},
                                    {file}};
        QTest::newRow("run request")
                << run.toJson()
                << QStringList {u"text"_qs,       u"sessionId"_qs,       u"agent"_qs,
                                u"newSession"_qs, u"clientMessageId"_qs, u"content"_qs,
                                u"files"_qs};
        QTest::newRow("run response")
                << RemoteRunCreateResponse {u"r"_qs}.toJson() << QStringList {u"runId"_qs};
        // The terminal payload is set to a JSON null, which is not the same as leaving it unset:
        // its key must be written. Reading does not keep that difference, since optionalsAndNulls
        // expects a null payload to come back as nullopt.
        RemoteRunStatus status {u"r"_qs,  u"h"_qs,  u"t"_qs, u"u"_qs,
                                u"s"_qs,  u"se"_qs, u"l"_qs, RemoteJSONValue::null(),
                                u"st"_qs, u"e"_qs};
        QTest::newRow("run status")
                << status.toJson()
                << QStringList {u"runId"_qs,       u"hostId"_qs,          u"tenantId"_qs,
                                u"userId"_qs,      u"status"_qs,          u"sessionId"_qs,
                                u"lastEventId"_qs, u"terminalPayload"_qs, u"startedAt"_qs,
                                u"endedAt"_qs};
        RemoteApprovalState approval {u"r"_qs, u"h"_qs, u"t"_qs, u"u"_qs, u"q"_qs,
                                      u"s"_qs, u"d"_qs, u"b"_qs, u"c"_qs, u"re"_qs};
        QTest::newRow("approval") << approval.toJson()
                                  << QStringList {u"runId"_qs,     u"hostId"_qs,
                                                  u"tenantId"_qs,  u"userId"_qs,
                                                  u"requestId"_qs, u"status"_qs,
                                                  u"decision"_qs,  u"resolvedBy"_qs,
                                                  u"createdAt"_qs, u"resolvedAt"_qs};
        QTest::newRow("approval request")
                << RemoteApprovalRequest {RemoteApprovalDecision::deny}.toJson()
                << QStringList {u"decision"_qs};
        RemoteRunEvent event {u"i"_qs, u"h"_qs, u"r"_qs, 1u,
                              u"t"_qs, u"s"_qs, u"q"_qs, RemoteJSONValue::number(1)};
        QTest::newRow("event") << event.toJson()
                               << QStringList {u"id"_qs,        u"hostId"_qs, u"runId"_qs,
                                               u"eventId"_qs,   u"type"_qs,   u"sessionId"_qs,
                                               u"requestId"_qs, u"payload"_qs};
        // An empty header map that is present still writes "headers". With a bare {} in its place
        // the key is left out, which decisionsAndRequests checks.
        QTest::newRow("rpc")
                << RemoteRPCRequest {u"GET"_qs, u"/a"_qs, QMap<QString, QString> {}}.toJson()
                << QStringList {u"method"_qs, u"path"_qs, u"headers"_qs};
        QTest::newRow("upload")
                << RemoteEphemeralUploadResponse {u"u"_qs, u"f"_qs, 1, u"c"_qs}.toJson()
                << QStringList {u"url"_qs, u"filename"_qs, u"size"_qs, u"contentType"_qs};
    }

    void wireKeysAreTheFieldNamesInSnakeCase()
    {
        QFETCH(QJsonObject, written);
        QFETCH(QStringList, fields);
        QStringList expected;
        // For example "deviceId" becomes "device_id". Both sides depend on the library's naming
        // rules, as the expected keys go through json::toSnakeCase too, so this test ties keys to
        // field names. Literal spellings are checked in decisionsAndRequests.
        for (const QString &field : fields)
            expected.append(field == u"override" ? field : json::toSnakeCase(field));
        // QJsonObject::keys() returns its names sorted, so the expected ones must be sorted too.
        // Comparing the full lists catches a surplus key as well as a missing one.
        expected.sort();
        QCOMPARE(written.keys(), expected);
    }

    void readsAreStrict_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("path");
        // The four required members of a host without the braces, so that rows can add to them.
        // Starting from a complete host makes sure that the one fault a row adds is the one
        // reported.
        const QByteArray okHost = R"("id":"h","online":true,"remote_control_supported":true,)"
                                  R"("remote_enabled":false)";
        // The first host is complete and the second lacks `online`, so the path must carry the
        // index 1. A missing required key is reported under the path it would have had.
        QTest::newRow("host without online") << QByteArray(
                R"({"hosts":[{)" + okHost
                + R"(},{"id":"x","remote_control_supported":true,"remote_enabled":true}]})")
                                             << u"hosts[1].online"_qs;
        QTest::newRow("Boolean written as 0") << QByteArray(
                R"({"hosts":[{"id":"h","online":0,"remote_control_supported":true,"remote_enabled":true}]})")
                                              << u"hosts[0].online"_qs;
        // An optional field may be absent, but once present it has to have the right type
        // throughout. The path goes down to the offending element: index 1 holds a number among
        // texts.
        QTest::newRow("optional of the wrong type")
                << QByteArray(R"({"hosts":[{)" + okHost + R"(,"capabilities":["a",1]}]})")
                << u"hosts[0].capabilities[1]"_qs;
        QTest::newRow("agent count as text")
                << QByteArray(R"({"agents":[{"name":"n","command_count":"3"}]})")
                << u"agents[0].command_count"_qs;
        QTest::newRow("agent count with fraction")
                << QByteArray(R"({"agents":[{"name":"n","skill_count":1.5}]})")
                << u"agents[0].skill_count"_qs;
        QTest::newRow("session without msg_count")
                << QByteArray(R"({"sessions":[{"id":"s","title":"t"}]})")
                << u"sessions[0].msg_count"_qs;
        // A null does not satisfy a required field. In an agent's `builtin` the same null is
        // accepted and gives the default, as agentDefaultsAndOverride shows.
        QTest::newRow("null for a required title")
                << QByteArray(R"({"sessions":[{"id":"s","title":null,"msg_count":1}]})")
                << u"sessions[0].title"_qs;
        // The key itself is required here, whereas its value may be null: optionalsAndNulls reads
        // a message with "content":null. This body has none of the three list keys, so the test
        // reads it as a session detail.
        QTest::newRow("message without content")
                << QByteArray(R"({"id":"s","messages":[{"role":"user"}]})")
                << u"messages[0].content"_qs;
        QTest::newRow("top level not an object") << QByteArray("[]") << QString();
    }

    // The records of the host, agent and session lists are read one by one
    // here: the lists themselves leave a failing record out.
    void readsAreStrict()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, path);
        // The record type appears in no parameter and cannot be deduced, which is why the calls
        // below spell out `each.template operator()<RemoteHost>`. The records read are thrown
        // away; the loop stops at the first one that throws.
        const auto each = []<typename T>(const json::Reader &r, QStringView key) {
            const json::Array list = cloud::snakeCase(r).array(key);
            for (qsizetype i = 0; i < list.size(); ++i)
                T::fromJson(list.object(i));
        };
        const QString got = failurePath([&] {
            // Parsing happens inside the function handed to failurePath, because the row with "[]"
            // already fails on this line, before any key is looked at.
            const json::Reader r = json::parseObject(body);
            if (r.has(u"hosts"))
                each.template operator()<RemoteHost>(r, u"hosts");
            else if (r.has(u"agents"))
                each.template operator()<RemoteDaemonAgent>(r, u"agents");
            else if (r.has(u"sessions"))
                each.template operator()<RemoteDaemonSession>(r, u"sessions");
            else
                RemoteDaemonSessionDetail::fromJson(r);
        });
        QCOMPARE(got, path);
    }

    void hostKeysAndTimeline()
    {
        // The same field is accepted as deviceId here, as DEVICE_ID below, and an unknown member
        // is ignored. This host states no capabilities, so it also serves as the case without
        // timeline support.
        const RemoteHost host = RemoteHost::fromJson(
                object(R"({"id":"h","deviceId":"d","online":true,"remote_control_supported":true,)"
                       R"("remote_enabled":true,"unknown":1})"));
        QCOMPARE(host.deviceId, std::optional(u"d"_qs));
        QCOMPARE(RemoteHost::fromJson(
                         object(R"({"id":"h","DEVICE_ID":"D","online":true,)"
                                R"("remote_control_supported":true,"remote_enabled":true})"))
                         .deviceId,
                 std::optional(u"D"_qs));
        // "deviceID" is no spelling of the key.
        QCOMPARE(RemoteHost::fromJson(
                         object(R"({"id":"h","deviceID":"D","online":true,)"
                                R"("remote_control_supported":true,"remote_enabled":true})"))
                         .deviceId,
                 std::nullopt);
        QVERIFY(!host.supportsRemoteSessionTimeline());

        RemoteHost h = host;
        // The capability has to match exactly, case included, and may stand anywhere in the list.
        // No list and an empty list both mean that the host does not support the timeline.
        const std::pair<std::optional<QStringList>, bool> cases[] = {
                {std::nullopt, false},
                {QStringList {}, false},
                {QStringList {u"REMOTE_SESSION_TIMELINE_V1"_qs}, false},
                {QStringList {u"x"_qs, u"remote_session_timeline_v1"_qs}, true},
                {QStringList {u"remote_session_timeline_v1"_qs}, true}};
        for (const auto &[capabilities, supports] : cases) {
            h.capabilities = capabilities;
            QCOMPARE(h.supportsRemoteSessionTimeline(), supports);
        }
        // Order matters for equality.
        RemoteHost a = host, b = host;
        a.capabilities = QStringList {u"x"_qs, u"y"_qs};
        b.capabilities = QStringList {u"y"_qs, u"x"_qs};
        QVERIFY(!(a == b));
    }

    void agentDefaultsAndOverride()
    {
        const RemoteDaemonAgent agent = RemoteDaemonAgent::fromJson(object(R"({"name":"n"})"));
        QCOMPARE(agent, (RemoteDaemonAgent {u"n"_qs}));
        QVERIFY(!agent.builtin && !agent.isOverride && !agent.hasMemory && !agent.hasConfig);
        QCOMPARE(agent.commandCount, 0);
        QCOMPARE(agent.toJson().size(), 9);
        QVERIFY(RemoteDaemonAgent::fromJson(object(R"({"name":"n","override":true})")).isOverride);
        // The C++ field is called isOverride but its wire key is "override". A key "is_override"
        // is just an unknown member: it is skipped without an error and the flag keeps its
        // default.
        QVERIFY(!RemoteDaemonAgent::fromJson(object(R"({"name":"n","is_override":true})"))
                         .isOverride);
        QVERIFY(RemoteDaemonAgent::fromJson(
                        object(R"({"name":"n","builtin":null,"has_memory":true})"))
                        .hasMemory);
    }

    void optionalsAndNulls()
    {
        // Absent, false and true are three states.
        const auto session = [](const char *extra) {
            // The extra text goes in before the closing brace and so must bring its own leading
            // comma. An empty string gives the smallest session that reads.
            return RemoteDaemonSession::fromJson(json::parseObject(QByteArray(
                    QByteArray(R"({"id":"s","title":"t","msg_count":2)") + extra + "}")));
        };
        QCOMPARE(session("").inProgress, std::nullopt);
        QCOMPARE(session(R"(,"in_progress":false)").inProgress, std::optional(false));
        // Absent and false must stay unequal, otherwise a change from "not stated" to "not in
        // progress" would go unnoticed by code that compares two sessions.
        QVERIFY(!(session("") == session(R"(,"in_progress":false)")));
        QVERIFY(!(session(R"(,"in_progress":true)") == session(R"(,"in_progress":false)")));

        // For content a null is a value of its own and is kept as JSON null. The terminal payload
        // further down is optional, and there null and absence both read as nullopt.
        const RemoteDaemonMessage message = RemoteDaemonMessage::fromJson(
                object(R"({"role":"r","content":null,"toolCallId":"t"})"));
        QVERIFY(message.content.isNull());
        QCOMPARE(message.toolCallId, std::optional(u"t"_qs));

        const auto status = [](const char *extra) {
            return RemoteRunStatusResponse::fromJson(
                           json::parseObject(QByteArray(
                                   QByteArray(R"({"run":{"run_id":"r","host_id":"h","status":"s")")
                                   + extra + "}}")))
                    .run;
        };
        QCOMPARE(status("").terminalPayload, std::nullopt);
        QCOMPARE(status(R"(,"terminal_payload":null)").terminalPayload, std::nullopt);
        QCOMPARE(status(R"(,"terminal_payload":{"a":[1]})").terminalPayload,
                 std::optional(value(R"({"a":[1]})")));
    }

    void eventIdIsReadExactly_data()
    {
        // The id is held as raw JSON text, since a C++ number in its place would already have been
        // rounded or refused by the compiler before the reader saw it.
        QTest::addColumn<QByteArray>("eventId");
        QTest::addColumn<bool>("reads");
        QTest::newRow("whole") << QByteArray("12") << true;
        QTest::newRow("negative") << QByteArray("-1") << false;
        QTest::newRow("fraction") << QByteArray("1.5") << false;
        QTest::newRow("text") << QByteArray(R"("12")") << false;
        // This is 2^64 - 1. A double has 53 bits of precision and would round it to 2^64, so the
        // digits have to be read as an integer. Reading is stricter here than in
        // RemoteEventStreamClient::firstUnsignedValue, which takes 12.9 as 12 and accepts digits
        // in a text.
        QTest::newRow("largest") << QByteArray("18446744073709551615") << true;
    }

    void eventIdIsReadExactly()
    {
        QFETCH(QByteArray, eventId);
        QFETCH(bool, reads);
        const QByteArray body = R"({"host_id":"h","type":"t","event_id":)" + eventId + "}";
        bool ok = true;
        try {
            RemoteRunEvent::fromJson(json::parseObject(body));
        } catch (const DecodeError &error) {
            ok = false;
            QCOMPARE(error.path(), u"event_id"_qs);
        }
        QCOMPARE(ok, reads);
    }

    void stableKey_data()
    {
        QTest::addColumn<RemoteRunEvent>("event");
        QTest::addColumn<QString>("key");
        // An event's own id is the whole key; host, run, type and request are ignored once it is
        // set.
        QTest::newRow("id") << RemoteRunEvent {u"e1"_qs, u"h"_qs, u"r"_qs, 1u,
                                               u"t"_qs,  {},      u"q"_qs, {}}
                            << u"e1"_qs;
        // An id that is present but empty still wins, so the key is empty and does not fall back
        // to host and type. Code that uses the key to tell events apart has to expect an empty
        // one.
        QTest::newRow("empty id") << RemoteRunEvent {u""_qs, u"h"_qs, {}, {}, u"t"_qs, {}, {}, {}}
                                  << QString();
        // The event id 9 and the session id are set on purpose and must not show up: without an id
        // the key is built from host, run, type and request, joined by colons.
        QTest::newRow("host and type")
                << RemoteRunEvent {{}, u"h"_qs, {}, 9u, u"delta"_qs, u"s"_qs, {}, {}}
                << u"h:delta"_qs;
        QTest::newRow("all four") << RemoteRunEvent {{},      u"h"_qs, u"r"_qs, {},
                                                     u"t"_qs, {},      u"q"_qs, {}}
                                  << u"h:r:t:q"_qs;
        // A run id that is set but empty adds an empty segment, "h::t", while an unset one is left
        // out, as in "h:delta" above.
        QTest::newRow("empty run id stays a segment")
                << RemoteRunEvent {{}, u"h"_qs, u""_qs, {}, u"t"_qs, {}, {}, {}} << u"h::t"_qs;
    }

    void stableKey()
    {
        QFETCH(RemoteRunEvent, event);
        QFETCH(QString, key);
        QCOMPARE(event.stableKey(), key);
    }

    void decisionsAndRequests()
    {
        // parseValue is used because a decision is a bare JSON string, which parseObject would
        // refuse.
        const auto decision = [](const char *text) {
            return readRemoteApprovalDecision(json::parseValue(QByteArray(text)));
        };
        QCOMPARE(decision(R"("allow")"), RemoteApprovalDecision::allow);
        QCOMPARE(decision(R"("deny")"), RemoteApprovalDecision::deny);
        QVERIFY_THROWS_EXCEPTION(DecodeError, decision(R"("Allow")"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, decision("true"));
        // The state keeps any decision text.
        QCOMPARE(RemoteApprovalState::fromJson(
                         object(R"({"run_id":"r","host_id":"h",)"
                                R"("request_id":"q","status":"s","decision":"Allow"})"))
                         .decision,
                 std::optional(u"Allow"_qs));

        QCOMPARE(RemotePairingClaimRequest {u"123456"_qs}.toJson(), parsed(R"({"code":"123456"})"));
        // With just a text given, new_session and files are still written, while the unset
        // session, agent, message id and content leave no key behind, not even a null.
        QCOMPARE(RemoteRunCreateRequest {u"hi"_qs}.toJson(),
                 parsed(R"({"text":"hi","new_session":false,"files":[]})"));
        RemoteRunCreateRequest withBlocks {u"hi"_qs};
        withBlocks.content = QList {ContentBlockPayload::fileRef(u"/f"_qs, u"f"_qs, 3)};
        QCOMPARE(withBlocks.toJson().value(u"content").toArray().first().toObject(),
                 parsed(R"({"type":"file_ref","file_path":"/f","filename":"f","byte_size":3})"));
        QCOMPARE(RemoteApprovalRequest {RemoteApprovalDecision::deny}.toJson(),
                 parsed(R"({"decision":"deny"})"));
        // The extra parentheses are needed: the preprocessor does not group by braces, so the
        // commas inside the initialiser would otherwise split it into several macro arguments.
        QCOMPARE((RemoteRPCRequest {u"GET"_qs, u"/agents"_qs, {}}).toJson(),
                 parsed(R"({"method":"GET","path":"/agents"})"));
        // Header names are written as they are.
        QCOMPARE((RemoteRPCRequest {u"GET"_qs, u"/a"_qs,
                                    QMap<QString, QString> {{u"X-Trace_Id"_qs, u"1"_qs}}})
                         .toJson()
                         .value(u"headers")
                         .toObject()
                         .keys(),
                 QStringList {u"X-Trace_Id"_qs});
    }

    // Records read back what they write, and equal records hash alike, also
    // when their texts differ only in canonical form.
    void roundTripsAndHashes()
    {
        RemoteHost host {u"caf\u00e9"_qs,
                         u"d"_qs,
                         {},
                         {},
                         true,
                         {},
                         {},
                         {},
                         {},
                         QStringList {u"remote_session_timeline_v1"_qs},
                         true,
                         false,
                         {},
                         {},
                         {}};
        QCOMPARE(RemoteHost::fromJson(json::Reader(host.toJson())), host);
        RemoteHost decomposed = host;
        // The letter e plus a combining accent, two code units where the host above has one.
        // QString's own == compares code units and would call them different, so the records must
        // compare by canonical form.
        decomposed.id = u"cafe\u0301"_qs;
        QCOMPARE(decomposed, host);
        // Equal values must have equal hashes or a QHash lookup would miss them. Hashing the raw
        // text would break this while the equality check above still passed.
        QCOMPARE(qHash(decomposed), qHash(host));
        decomposed.deviceId.reset();
        QVERIFY(!(decomposed == host));

        const RemoteRunFileAttachment file {u"n"_qs, u"m"_qs, 5, u"u"_qs, {}, {}, {}, {}};
        QCOMPARE(RemoteRunFileAttachment::fromJson(json::Reader(file.toJson())), file);
        QCOMPARE(qHash(file), qHash(RemoteRunFileAttachment(file)));
        // The event id is 2^63 - 1, the largest integer a QJsonValue can hold as an integer. It
        // lies beyond the 53 bits of a double, so any detour through floating point on the way out
        // or back would change it.
        const RemoteRunEvent event {{},      u"h"_qs, u"r"_qs, 9223372036854775807u,
                                    u"t"_qs, {},      {},      value(R"({"k":[1,2]})")};
        QCOMPARE(RemoteRunEvent::fromJson(json::Reader(event.toJson())), event);
        const RemoteDaemonSessionDetail detail = RemoteDaemonSessionDetail::fromJson(object(
                R"({"id":"s","messages":[{"role":"a","content":[1]},{"role":"b","content":"x"}],)"
                R"("message_meta":[{"system_injected":true}],"has_more":true})"));
        QCOMPARE(RemoteDaemonSessionDetail::fromJson(json::Reader(detail.toJson())), detail);
        RemoteDaemonSessionDetail swapped = detail;
        std::swap(swapped.messages[0], swapped.messages[1]);
        QVERIFY(!(swapped == detail));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include has to stay
// below the class, because Q_OBJECT is used in a .cpp file and the generated code needs the full
// class definition.
QTEST_GUILESS_MAIN(TestRemoteRecords)
#include "tst_remote_records.moc"

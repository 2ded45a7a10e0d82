/*
 * Checks how protocol JSON is read and written: single values first, then records, then whole
 * frames, then the fixed words of the protocol. JSONValue::parse keeps the variant of what it
 * read, and Frame::decode picks the payload type from the envelope's "type" and throws
 * json::DecodeError when the text does not fit. Tests that go both ways encode a value, decode it
 * and compare the two, so they lean on equality that tells variants apart. Data functions supply
 * the rows for the test of the same name, and no test depends on another having run.
 */
#include "engine/agents/AgentRecords.h"
#include "engine/records/JSONValue.h"
#include "engine/rpc/RPCProtocol.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using Kind = JSONValue::Kind;

// QTest carries column values through Qt's meta-type system, so the enum has to be known there for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(vantor::JSONValue::Kind)

namespace {

// The payload is pasted in as raw text, not built from objects, so a test can pass JSON that no
// encoder would write. The caller must supply a complete JSON value; only the envelope's closing
// brace is added here.
QByteArray requestFrame(const QByteArray &payload)
{
    return QByteArray(R"({"type":"dadeziz_rpc_request","payload":)") + payload + '}';
}

} // namespace

class TestRpcProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonValueVariants_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("integer") << QByteArray("7") << Kind::Int;
        QTest::newRow("fraction") << QByteArray("7.25") << Kind::Double;
        // The largest qint64 is still an Int. One more, in the next row, no longer fits and
        // becomes a Double instead of wrapping around or failing.
        QTest::newRow("int64 max") << QByteArray("9223372036854775807") << Kind::Int;
        QTest::newRow("past int64") << QByteArray("9223372036854775808") << Kind::Double;
        // The negative end reaches one further than the positive one: -9223372036854775808 is an
        // Int, and -9223372036854775809 below is a Double.
        QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << Kind::Int;
        QTest::newRow("past uint64") << QByteArray("18446744073709551616") << Kind::Double;
        QTest::newRow("below int64 min") << QByteArray("-9223372036854775809") << Kind::Double;
        // The key is n"9, written with an escaped quote. Code that took that quote for the end of
        // the text would lose track of what is text and what is a number. The 21 digits appear
        // both as text and as a number, and the round trip must keep them apart.
        QTest::newRow("big integers in an object") << QByteArray(
                "{\"n\\\"9\":\"123456789012345678901\",\"n\":[123456789012345678901]}")
                                                   << Kind::Object;
        QTest::newRow("true") << QByteArray("true") << Kind::Bool;
        // The quotes decide: this is text and must not turn into a Bool.
        QTest::newRow("text true") << QByteArray(R"("true")") << Kind::String;
        QTest::newRow("null") << QByteArray("null") << Kind::Null;
        QTest::newRow("array") << QByteArray(R"([1,"a",null])") << Kind::Array;
        QTest::newRow("object") << QByteArray(R"({"a":{"b":[]}})") << Kind::Object;
    }

    void jsonValueVariants()
    {
        QFETCH(QByteArray, text);
        QFETCH(Kind, kind);
        const JSONValue value = JSONValue::parse(text);
        QCOMPARE(value.kind(), kind);
        // Written and read again, a value keeps its variant and content.
        QCOMPARE(JSONValue::parse(value.toJsonBytes()), value);
        // The second path goes through Qt's JSON types. Equality includes the variant, so the
        // int64 rows pass only if the integer comes back as an Int and not as a Double.
        QCOMPARE(JSONValue::fromQJson(value.toQJson()), value);
    }

    void jsonValueDetails()
    {
        // Only the number grows a fraction; texts that look like one stay,
        // and a text that is wrong for another reason stays wrong.
        const QByteArray big =
                JSONValue::parse(R"({"s":"123456789012345678901","n":123456789012345678901})")
                        .toJsonBytes();
        QVERIFY2(big.contains(R"("s":"123456789012345678901")"), big.constData());
        // The big number must be written in another form than its bare digits. Read again, those
        // digits would still be a Double, but the written text would look like an integer.
        QVERIFY2(!big.contains(R"("n":123456789012345678901)"), big.constData());
        // 01 is not a JSON number. The oversized integer beside it is legal, and handling it must
        // not hide the fault in the first element.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 JSONValue::parse("[01, 123456789012345678901]"));
        // Checks the exact value, since the kind alone would not show rounding: a double cannot
        // hold 9223372036854775807 and would give 9223372036854775808.
        QCOMPARE(JSONValue::parse("9223372036854775807").toInt(),
                 std::numeric_limits<qint64>::max());
        const JSONValue mixed = JSONValue::parse(R"([1,"a",null])");
        QCOMPARE(mixed, JSONValue(JSONValue::Array {qint64(1), u"a"_qs, JSONValue()}));

        // The variant is part of equality, so an Int 1 and a Double 1.0 differ although their
        // numbers are the same.
        QVERIFY(JSONValue(qint64(1)) != JSONValue(1.0));
        // NaN follows the floating-point rule and equals nothing, itself included. A value holding
        // one can therefore never pass a round-trip comparison.
        QVERIFY(JSONValue(std::nan("")) != JSONValue(std::nan("")));
        // The order of members in an object does not count, while the order of elements in an
        // array does, as the [1,2] and [2,1] check shows.
        QCOMPARE(JSONValue::parse(R"({"a":1,"b":[true]})"),
                 JSONValue::parse(R"({"b":[true],"a":1})"));
        QVERIFY(JSONValue::parse("[1,2]") != JSONValue::parse("[2,1]"));

        // A double keeps its form when written, so it reads back as one.
        QCOMPARE(JSONValue(1.0).toJsonBytes(), QByteArray("1.0"));
        QCOMPARE(JSONValue::parse("1.0").kind(), Kind::Double);
        // The writer escapes the slash as well as the quote, so a"b/c becomes "a\"b\/c". Code that
        // compares written bytes has to expect both.
        QCOMPARE(JSONValue(u"a\"b/c"_qs).toJsonBytes(), QByteArray("\"a\\\"b\\/c\""));

        // JSON has no form for NaN or infinity, so writing throws instead of putting null in their
        // place. The next check shows that toQJson refuses too, even when the number sits inside
        // an array.
        QVERIFY_THROWS_EXCEPTION(JSONEncodeError, JSONValue(std::nan("")).toJsonBytes());
        QVERIFY_THROWS_EXCEPTION(
                JSONEncodeError,
                JSONValue(JSONValue::Array {std::numeric_limits<double>::infinity()}).toQJson());
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, JSONValue::parse("{"));
    }

    // Takes a record to a JSONValue and back. Members are looked up by their wire names, so
    // maxIterations is found under max_iterations.
    void recordConversions()
    {
        AgentModelConfig model;
        model.maxIterations = 25;
        AgentConfig config;
        config.agent = model;
        const JSONValue value = config.jsonValue();
        // Compared with a qint64 on purpose: had the count been stored as a Double, this would
        // fail although the number is 25 either way.
        QCOMPARE(value.value(u"agent"_qs).value(u"max_iterations"_qs), JSONValue(qint64(25)));

        const AgentModelConfig back = value.value(u"agent"_qs).toRecord<AgentModelConfig>();
        QCOMPARE(back.maxIterations, qint64(25));
        // The object parses as JSON but lacks the members an RPCError needs, so the failure comes
        // from the conversion and not from the parser.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 JSONValue::parse(R"({"error":1})").toRecord<RPCError>());

        // A number that JSON cannot hold fails while the record is encoded, and with the records'
        // own error type. Callers of fromEncodable must not expect a JSONEncodeError here.
        AgentModelConfig hot;
        hot.temperature = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(AgentRecordEncodeError, JSONValue::fromEncodable(hot));
    }

    void requestDefaults()
    {
        // Only the id and the method are given, so what the checks below find in the other members
        // are the decoder's defaults.
        const Frame frame =
                Frame::decode(requestFrame(R"({"request_id":"r1","method":"system.ping"})"));
        QCOMPARE(frame.type(), Frame::Type::rpcRequest);
        const RPCRequest &request = std::get<RPCRequest>(frame.payload);
        // Missing params become an empty object, not null, so a method handler can look up members
        // without testing for null first.
        QCOMPARE(request.params, JSONValue(JSONValue::Object()));
        QCOMPARE(request.timeoutMs, 30000);
        QVERIFY(request.sessionID.isEmpty() && request.agent.isEmpty() && request.source.isEmpty()
                && request.ts.isEmpty());
        const JSONValue written = JSONValue::parse(frame.encode());
        QCOMPARE(written.value(u"type"_qs), JSONValue(u"dadeziz_rpc_request"_qs));
        // The defaults are written out as well: two members came in, and eight go out.
        QCOMPARE(written.value(u"payload"_qs).toObject().size(), 8);
        QCOMPARE(Frame::decode(frame.encode()), frame);
    }

    void requestMembers_data()
    {
        // The extra column is one JSON member, pasted into an otherwise valid request. Rows with
        // reads set to false must be refused, and their timeout and params columns are only
        // fillers.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("timeout");
        QTest::addColumn<QByteArray>("params");
        // A null counts as a missing member and gives the default of 30000, whereas the zero in
        // the next row is kept as a real value.
        QTest::newRow("null timeout")
                << QByteArray(R"("timeout_ms":null)") << true << qint64(30000) << QByteArray("{}");
        QTest::newRow("zero timeout")
                << QByteArray(R"("timeout_ms":0)") << true << qint64(0) << QByteArray("{}");
        // Decoding checks the type and not the range, so -5 passes through unchanged. Code that
        // uses the timeout has to cope with zero and negative values.
        QTest::newRow("negative timeout")
                << QByteArray(R"("timeout_ms":-5)") << true << qint64(-5) << QByteArray("{}");
        // A fraction is refused, not cut to 1, and the quoted number in the next row is not
        // converted either.
        QTest::newRow("fractional timeout")
                << QByteArray(R"("timeout_ms":1.5)") << false << qint64(0) << QByteArray();
        QTest::newRow("text timeout")
                << QByteArray(R"("timeout_ms":"30000")") << false << qint64(0) << QByteArray();
        QTest::newRow("null params")
                << QByteArray(R"("params":null)") << true << qint64(30000) << QByteArray("{}");
        // Params may be any JSON value, not just an object, as the number row below shows too.
        // Only null is replaced by the empty object.
        QTest::newRow("array params")
                << QByteArray(R"("params":[1])") << true << qint64(30000) << QByteArray("[1]");
        QTest::newRow("number params")
                << QByteArray(R"("params":3)") << true << qint64(30000) << QByteArray("3");
        // Unknown members are skipped, so a peer that sends more than this side knows can still be
        // read.
        QTest::newRow("unknown member")
                << QByteArray(R"("later":{"x":1})") << true << qint64(30000) << QByteArray("{}");
        QTest::newRow("session of the wrong type")
                << QByteArray(R"("session_id":5)") << false << qint64(0) << QByteArray();
    }

    void requestMembers()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, reads);
        QFETCH(qint64, timeout);
        QFETCH(QByteArray, params);
        // The first part ends in a comma, so extra must not be empty. The brace added here closes
        // the payload, and requestFrame adds the one that closes the envelope.
        const QByteArray body =
                requestFrame(R"({"request_id":"r1","method":"calendar.get_event",)" + extra + '}');
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, Frame::decode(body));
            return;
        }
        const RPCRequest request = std::get<RPCRequest>(Frame::decode(body).payload);
        QCOMPARE(request.timeoutMs, timeout);
        QCOMPARE(request.params, JSONValue::parse(params));
    }

    void resultsAndEvents()
    {
        // A null result is read as no result at all, and an absent result is left out when
        // written. Reading this frame and writing it again therefore drops the "result" key.
        const QByteArray nullResult =
                R"({"type":"dadeziz_rpc_result","payload":{"request_id":"r","ok":true,"result":null}})";
        const RPCResult absent = std::get<RPCResult>(Frame::decode(nullResult).payload);
        QVERIFY(!absent.result);
        QVERIFY(!JSONValue::parse(Frame {absent}.encode())
                         .value(u"payload"_qs)
                         .contains(u"result"_qs));
        // Here the optional is filled, with a null value, and the key is written. Since reading
        // turns null into absent, this result would not equal itself after a round trip.
        const RPCResult nullVariant {u"r"_qs, true, JSONValue(), std::nullopt};
        QVERIFY(JSONValue::parse(Frame {nullVariant}.encode())
                        .value(u"payload"_qs)
                        .contains(u"result"_qs));

        // An error with its details object survives the round trip, while the missing result stays
        // missing.
        const RPCResult failure {u"r"_qs, false, std::nullopt,
                                 RPCError {ProtocolConstants::ErrorCode::notFound.toString(),
                                           u"No such event"_qs, false,
                                           JSONValue(JSONValue::Object {{u"id"_qs, u"e1"_qs}})}};
        QCOMPARE(Frame::decode(Frame {failure}.encode()), Frame {failure});
        // Not enforced: ok without result or error reads.
        QVERIFY(std::get<RPCResult>(
                        Frame::decode(
                                R"({"type":"dadeziz_rpc_result","payload":{"request_id":"r","ok":true}})")
                                .payload)
                        .ok);

        const DadezizEvent event = std::get<DadezizEvent>(
                Frame::decode(
                        R"({"type":"dadeziz_event","payload":{"event":"dadeziz_online","data":null,"ts":"t"}})")
                        .payload);
        // Event data follows the same rule as results: null on the wire is read as absent.
        QVERIFY(!event.data);
        QCOMPARE(event.event, ProtocolConstants::DadezizEvent::online.toString());
    }

    void badFrames_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An empty detail means that only the exception's type is checked. Rows may give plain
        // literals, which QTest stores as QString.
        QTest::addColumn<QString>("detail");
        QTest::newRow("cancel") << QByteArray(R"({"type":"dadeziz_rpc_cancel","payload":{}})")
                                << "Unknown frame type: dadeziz_rpc_cancel";
        // An empty type is reported as unknown, with nothing after the colon. A missing type,
        // further down, is a decode error too, but its text is left open.
        QTest::newRow("empty type")
                << QByteArray(R"({"type":"","payload":{}})") << "Unknown frame type: ";
        // Frame types are matched with regard to case, so one capital letter makes the type
        // unknown.
        QTest::newRow("capital") << QByteArray(R"({"type":"Dadeziz_rpc_request","payload":{}})")
                                 << "Unknown frame type: Dadeziz_rpc_request";
        QTest::newRow("no type") << QByteArray(R"({"payload":{}})") << "";
        QTest::newRow("event without ts")
                << QByteArray(R"({"type":"dadeziz_event","payload":{"event":"dadeziz_online"}})")
                << "";
        // The envelope's type alone decides how the payload is read. A payload that looks like a
        // request is not accepted as one, and as an event it lacks its name.
        QTest::newRow("event holding a request") << QByteArray(
                R"({"type":"dadeziz_event","payload":{"request_id":"r","method":"m","ts":"t"}})")
                                                 << "";
        QTest::newRow("error without retriable") << QByteArray(
                R"({"type":"dadeziz_rpc_result","payload":{"request_id":"r","ok":false,"error":{"code":"timeout","message":"m"}}})")
                                                 << "";
        QTest::newRow("not an object") << QByteArray("[1]") << "";
    }

    void badFrames()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        try {
            Frame::decode(body);
            // Reached only when decode returns without throwing. An exception of another type is
            // not caught below and fails the test as well.
            QFAIL("decoded");
        } catch (const json::DecodeError &error) {
            // For an unknown type the error must also name the member at fault, so the path is
            // checked together with the text.
            if (!detail.isEmpty()) {
                QCOMPARE(error.detail(), detail);
                QCOMPARE(error.path(), u"type"_qs);
            }
        }
    }

    void frameWithExtraEnvelopeMembers()
    {
        // The payload comes before the type here, so the decoder must find the type wherever it
        // stands. The unknown envelope member is passed over.
        const Frame frame = Frame::decode(
                R"({"later":1,"payload":{"event":"calendar_data_changed","ts":"t"},"type":"dadeziz_event"})");
        QCOMPARE(frame.type(), Frame::Type::event);
    }

    // What a word of the protocol is taken for: a method the application
    // serves, a scope of an event, a scope an update accepts. (The order of
    // the methods and the version are read in the capabilities answer.)
    void protocolWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("method");
        QTest::addColumn<bool>("scope");
        QTest::addColumn<bool>("updateScope");
        QTest::newRow("ping") << u"system.ping"_qs << true << false << false;
        QTest::newRow("capabilities") << u"system.capabilities"_qs << true << false << false;
        QTest::newRow("list sources") << u"calendar.list_sources"_qs << true << false << false;
        QTest::newRow("update") << u"calendar.update_event"_qs << true << false << false;
        QTest::newRow("request permission")
                << u"calendar.request_permission"_qs << true << false << false;
        QTest::newRow("method in capitals") << u"System.Ping"_qs << false << false << false;
        // Only whole words count: the start of calendar.list_sources is not itself a method.
        QTest::newRow("method cut short") << u"calendar.list"_qs << false << false << false;
        QTest::newRow("frame type") << u"dadeziz_rpc_request"_qs << false << false << false;
        QTest::newRow("this") << u"this"_qs << false << true << true;
        QTest::newRow("this and future") << u"this_and_future"_qs << false << true << true;
        // A whole series is deleted and made again, never updated.
        QTest::newRow("all") << u"all"_qs << false << true << false;
        QTest::newRow("all in capitals") << u"ALL"_qs << false << false << false;
        // None of the three lists may hold an empty entry, or a missing word would pass for a
        // valid one.
        QTest::newRow("empty") << QString() << false << false << false;
    }
    void protocolWords()
    {
        QFETCH(QString, word);
        QFETCH(bool, method);
        QFETCH(bool, scope);
        QFETCH(bool, updateScope);
        QCOMPARE(ProtocolConstants::Method::all().contains(word), method);
        QCOMPARE(ProtocolConstants::EventScope::allScopes().contains(word), scope);
        QCOMPARE(ProtocolConstants::EventScope::updateScopes().contains(word), updateScope);
    }

    void methodsAreListedOnce()
    {
        const QStringList &methods = ProtocolConstants::Method::all();
        // A set drops repeats, so the sizes agree only if no name occurs twice: three entries with
        // one of them doubled would give a set of two.
        QCOMPARE(QSet<QString>(methods.cbegin(), methods.cend()).size(), methods.size());
    }
};

// Runs under QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestRpcProtocol)
#include "tst_rpc_protocol.moc"

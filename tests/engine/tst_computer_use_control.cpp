/*
 * Checks how the control and heartbeat messages are read from JSON and written back, and how their
 * error values compare. The reply tables start from one good reply text; edited() changes or
 * removes a member of it, and readFails() turns the parse into a bool that the test compares with
 * the table. Written requests are compared as exact bytes, so member order and spacing count. No
 * engine process and no event loop take part: the slots work on text and values built in place, so
 * they can run in any order.
 */
#include "RiskFixtures.h"

#include "engine/computeruse/ComputerUseControl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vantor;
using namespace risktest;

// QTest keeps a column's values by metatype and checks the type again on fetch. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ComputerUseControlAction)

namespace {

// Written with single quotes, which js() turns into JSON's double quotes. The lease state is a
// known one, so cases that need an unknown state replace it.
const char *const kControlReply =
        "{'accepted':true,'quiesced':false,'lease_id':'l1','revision':4,'lease_state':'paused'}";
// The members stand in the order in which the response's toJson() writes them, because
// roundTrips() compares the whole text. Reordering them here breaks that test although the content
// is the same.
const char *const kHeartbeatReply =
        "{'schema_version':1,'coordinator_instance_id':'c1','revision':9,'lease_id':'l1',"
        "'lease_state':'active','heartbeat_at':'2025-06-15T12:00:00Z',"
        "'expires_at':'2025-06-15T12:00:30Z'}";

// `json` with the member `key` removed or replaced by `value`.
QByteArray edited(const char *json, const char *key, const char *value)
{
    // QJsonObject sorts its keys, so the returned text may list the members in another order than
    // `json`. It suits reading tests, not comparisons with text that toJson() wrote.
    QJsonObject object = QJsonDocument::fromJson(js(json)).object();
    // The new value comes wrapped as the member "v", since a JSON document's top level is an
    // object or an array here. "{'v':null}" therefore leaves a member holding null, while a null
    // pointer takes the member out.
    if (value)
        object[QLatin1StringView(key)] = QJsonDocument::fromJson(js(value)).object()[u"v"];
    else
        object.remove(QLatin1StringView(key));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Parsing the text and decoding the members both lie inside the try, so a failure of either
// counts. An exception of another type passes through and fails the test instead of being taken
// for a refusal.
template<typename T>
bool readFails(const QByteArray &bytes)
{
    try {
        T::fromJson(json::parseObject(bytes));
        return false;
    } catch (const json::DecodeError &) {
        return true;
    }
}

} // namespace

class TestComputerUseControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows with `known` false still need a value in the action column. Their Pause is a filler
    // that actions() never compares.
    void actions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<ComputerUseControlAction>("action");
        using A = ComputerUseControlAction;
        QTest::newRow("pause") << u"pause"_qs << true << A::Pause;
        QTest::newRow("resume") << u"resume"_qs << true << A::Resume;
        QTest::newRow("take_over") << u"take_over"_qs << true << A::TakeOver;
        QTest::newRow("stop") << u"stop"_qs << true << A::Stop;
        QTest::newRow("no underscore") << u"takeover"_qs << false << A::Pause;
        QTest::newRow("capitals") << u"TAKE_OVER"_qs << false << A::Pause;
        QTest::newRow("padded") << u"stop "_qs << false << A::Pause;
        QTest::newRow("empty") << QString() << false << A::Pause;
    }
    void actions()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QFETCH(ComputerUseControlAction, action);
        // The text goes in unescaped, so a table row must not hold quotes or backslashes. The
        // members follow the order of toJson(), which lets the same bytes serve as input and as
        // the expected output at the end.
        const QByteArray request = "{\"lease_id\":\"l\",\"action\":\"" + text.toUtf8()
                + "\",\"idempotency_key\":\"k\"}";
        if (!known) {
            try {
                ComputerUseControlRequest::fromJson(json::parseObject(request));
                QFAIL("read an unknown action");
            } catch (const json::DecodeError &e) {
                // The member is present and is text, but its value is outside the known set. The
                // error has to say so and name the member, for "takeover" as well as for the empty
                // text.
                QCOMPARE(e.kind(), json::DecodeError::Kind::DataCorrupted);
                QCOMPARE(e.path(), u"action"_qs);
            }
            return;
        }
        QCOMPARE(controlActionFromWire(text), action);
        QCOMPARE(wireText(action), text);
        const auto read = ComputerUseControlRequest::fromJson(json::parseObject(request));
        QCOMPARE(read.action, action);
        QCOMPARE(read.toJson(), request);
    }

    void writing()
    {
        QCOMPARE(ComputerUseControlRequest({u"L"_qs, ComputerUseControlAction::TakeOver, u"K"_qs})
                         .toJson(),
                 js("{'lease_id':'L','action':'take_over','idempotency_key':'K'}"));
        // The schema version is left untouched, so the 1 in the expected text comes from the
        // struct's own default.
        ComputerUseHeartbeatRequest heartbeat;
        heartbeat.leaseId = u"L"_qs;
        QCOMPARE(heartbeat.toJson(), js("{'schema_version':1,'lease_id':'L'}"));
    }

    // Every member is required, non-null and of its type; nothing else is judged.
    void readingReplies_data()
    {
        QTest::addColumn<bool>("heartbeat");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reads");
        QTest::newRow("control") << false << js(kControlReply) << true;
        QTest::newRow("control, extra member")
                << false << edited(kControlReply, "extra", "{'v':[1]}") << true;
        QTest::newRow("control, unknown lease state")
                << false << edited(kControlReply, "lease_state", "{'v':'gone'}") << true;
        // Two edits are nested here. The inner result is a temporary that lives until the end of
        // the full expression, so its constData() stays valid for the outer call. Reading accepts
        // both values; DaemonClient::validateControlResponse refuses them later.
        QTest::newRow("control, revision 0, empty lease")
                << false
                << edited(edited(kControlReply, "revision", "{'v':0}").constData(), "lease_id",
                          "{'v':''}")
                << true;
        // Two rows per member: once absent and once present as null. A reader that took null for a
        // default value would pass the first row and fail the second.
        for (const char *key : {"accepted", "quiesced", "lease_id", "revision", "lease_state"}) {
            QTest::addRow("control without %s", key)
                    << false << edited(kControlReply, key, nullptr) << false;
            QTest::addRow("control, null %s", key)
                    << false << edited(kControlReply, key, "{'v':null}") << false;
        }
        QTest::newRow("control, accepted as text")
                << false << edited(kControlReply, "accepted", "{'v':'true'}") << false;
        QTest::newRow("control, negative revision")
                << false << edited(kControlReply, "revision", "{'v':-1}") << false;
        QTest::newRow("heartbeat") << true << js(kHeartbeatReply) << true;
        // Version 7 and an expiry equal to the heartbeat time are faults of meaning, not of form,
        // so they read. DaemonClient::validateHeartbeatResponse is the place that judges versions
        // and time order.
        QTest::newRow("heartbeat, schema 7, equal times")
                << true
                << edited(edited(kHeartbeatReply, "schema_version", "{'v':7}").constData(),
                          "expires_at", "{'v':'2025-06-15T12:00:00Z'}")
                << true;
        for (const char *key : {"schema_version", "coordinator_instance_id", "revision", "lease_id",
                                "lease_state", "heartbeat_at", "expires_at"})
            QTest::addRow("heartbeat without %s", key)
                    << true << edited(kHeartbeatReply, key, nullptr) << false;
        QTest::newRow("heartbeat, date as number")
                << true << edited(kHeartbeatReply, "heartbeat_at", "{'v':5}") << false;
    }
    void readingReplies()
    {
        QFETCH(bool, heartbeat);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        const bool failed = heartbeat ? readFails<ComputerUseHeartbeatResponse>(bytes)
                                      : readFails<ComputerUseControlResponse>(bytes);
        QCOMPARE(!failed, reads);
    }

    void roundTrips()
    {
        // "Paused" differs from the known "paused" only by its capital. It becomes an unknown
        // state that keeps its raw text, so writing and reading it again gives an equal value.
        const auto control = ComputerUseControlResponse::fromJson(
                json::parseObject(edited(kControlReply, "lease_state", "{'v':'Paused'}")));
        QVERIFY(control.leaseState.isUnknown());
        QCOMPARE(control.leaseState.rawValue(), u"Paused"_qs);
        QCOMPARE(ComputerUseControlResponse::fromJson(json::parseObject(control.toJson())),
                 control);
        const auto heartbeat =
                ComputerUseHeartbeatResponse::fromJson(json::parseObject(js(kHeartbeatReply)));
        // Compared with the text itself and not with an edited() copy, whose sorted keys would not
        // match.
        QCOMPARE(heartbeat.toJson(), js(kHeartbeatReply));
        QCOMPARE(heartbeat.revision, 9u);
        QCOMPARE(heartbeat.coordinatorInstanceId, u"c1"_qs);
    }

    void errorEquality()
    {
        using W = ComputerUseControlWireError;
        QVERIFY(W::invalidRevision() == W::invalidRevision());
        QVERIFY(W::mismatchedLease(u"a"_qs, u"b"_qs) == W::mismatchedLease(u"a"_qs, u"b"_qs));
        QVERIFY(!(W::mismatchedLease(u"a"_qs, u"b"_qs) == W::mismatchedLease(u"a"_qs, u"c"_qs)));
        // Both errors carry the same text, so only the kind can tell them apart.
        QVERIFY(!(W::missingAuthority(u"lease_id"_qs) == W::invalidTimestamp(u"lease_id"_qs)));
        QVERIFY(!(W::unsupportedSchemaVersion(2) == W::unsupportedSchemaVersion(3)));
        const W mismatch = W::mismatchedLease(u"requested"_qs, u"replied"_qs);
        QCOMPARE(mismatch.expected(), u"requested"_qs);
        QCOMPARE(mismatch.actual(), u"replied"_qs);
    }

    void serviceErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("message");
        const QString fallback = u"computer-use control failed"_qs;
        QTest::newRow("code and error")
                << 409 << js("{'code':'lease_busy','error':'Lease is busy'}")
                << std::optional(u"lease_busy"_qs) << u"Lease is busy"_qs;
        QTest::newRow("no body") << 500 << QByteArray() << std::optional<QString>() << fallback;
        QTest::newRow("not JSON") << 502 << QByteArray("<html>") << std::optional<QString>()
                                  << fallback;
        // A number as code and a null as error count as absent, each on its own: the code stays
        // empty and the message falls back, without a decode error.
        QTest::newRow("members of other types")
                << 400 << js("{'code':7,'error':null}") << std::optional<QString>() << fallback;
        QTest::newRow("array") << 400 << js("[{'code':'x'}]") << std::optional<QString>()
                               << fallback;
    }
    void serviceErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, message);
        const auto error = ComputerUseControlServiceError::fromReply(status, body);
        QCOMPARE(error.statusCode(), status);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.message(), message);
        QVERIFY(error == ComputerUseControlServiceError(status, code, message));
    }

    void noResponse()
    {
        const auto error = ComputerUseControlServiceError::noResponse();
        // Status 0 marks that no HTTP status was received, which keeps this error apart from any
        // real reply.
        QCOMPARE(error.statusCode(), 0);
        QVERIFY(!error.code());
        QCOMPARE(error.message(), u"computer-use control returned no HTTP response"_qs);
    }
};

QTEST_APPLESS_MAIN(TestComputerUseControl)
#include "tst_computer_use_control.moc"

/*
 * Checks how an event name and its JSON text become a typed DaemonEvent, along with the rules
 * around it: the partial flag, droppable kinds, local echo suppression and performance trace
 * lines. The JSON tests go through one helper that gives EventStreamClient a fixed clock, so
 * expiry results do not depend on when they run. Text that breaks a record's rules gives an empty
 * optional, except for computer_use.activity, which gives an invalid kind instead. Small builders
 * produce an accepted record, and table rows then spoil one detail of it. The tests share no
 * mutable state, so each can run alone.
 */
#include "engine/client/PerformanceTrace.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/LocalEchoSuppressor.h"

#include <QJsonDocument>
#include <QTest>

using namespace vantor;
using E = DaemonEvent;

// QTest carries column values through Qt's meta-type system, so the types used with addColumn and
// QFETCH are declared to it. The macro has to stand at global scope, which is why the names are
// written in full.
Q_DECLARE_METATYPE(vantor::DaemonEvent)
Q_DECLARE_METATYPE(vantor::DadezizLocalEchoSuppressionState)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// JSON written with single quotes, to keep the tables readable.
QString js(const char *text)
{
    // Every single quote is replaced, so the text cannot hold a literal apostrophe. A backslash
    // before the quote survives and yields an escaped double quote, as the trace tests need.
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

// The "now" of every decode. Expiry times in the tables are chosen relative to it, so changing it
// moves the accepted window and breaks those rows.
const QDateTime kNow = QDateTime::fromString(u"2025-06-15T12:00:00Z"_qs, Qt::ISODate);

std::optional<DaemonEvent> decode(const QString &name, const QString &data)
{
    return EventStreamClient::decodeEvent(name, data, kNow);
}

// A well-formed intent id: "cri_" and 16 bytes in unpadded base64url.
QString intentId()
{
    // 16 bytes are 128 bits, which take 22 base64 characters: 21 full ones and a last one with 2
    // data bits and 4 zero bits. With the prefix the id is 26 characters long, and here it ends in
    // "g".
    return u"cri_"_qs
            + QString::fromLatin1(QByteArray(16, '\x5a')
                                          .toBase64(QByteArray::Base64UrlEncoding
                                                    | QByteArray::OmitTrailingEquals));
}

// The argument is raw JSON, already in double quotes. An empty string leaves the risk member out,
// while the text "null" puts in a JSON null, so both forms can be tested.
QString activity(const QString &risk = {})
{
    // The member "extra" is unknown on purpose: the plain record has to pass with it. Several rows
    // find and replace exact pieces of this text, so a change in its wording can turn their
    // replace() into a no-op.
    QString json =
            js("{'schema_version':1,'coordinator_instance_id':'c1','revision':4,"
               "'lease_id':'l1','session_id':'s1','lease_state':'active','action_phase':'running',"
               "'extra':{'x':1},'ts':'2025-06-15T12:00:00Z'");
    if (!risk.isEmpty())
        json += u",\"consequential_risk\":"_qs + risk;
    return json + u"}"_qs;
}

QString risk(const QString &expires, const QString &intent = intentId(), int schema = 1,
             bool required = true)
{
    // The first arg() fills %1. The second fills %2 to %4 in a single pass, so a percent sign
    // inside one value is not taken for a placeholder of the next.
    return js("{'schema_version':%1,'required':%2,'kind':'send','intent_id':'%3','expires_at':'%4'"
              "}")
            .arg(schema)
            .arg(required ? u"true"_qs : u"false"_qs, intent, expires);
}

} // namespace

// QTest runs each private slot as a test. A slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per row, so the two names must stay in step.
class TestDaemonEvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names that are not exactly one of the engine's give nothing.
    void unknownNamesGiveNothing_data()
    {
        QTest::addColumn<QString>("name");
        // Near misses of real names: hyphen for underscore, other capitals, a trailing blank, an
        // underscore where the name has a dot, and a missing version suffix. Matching must
        // therefore be exact, without trimming or case folding.
        for (const char *name :
             {"ping", "agent-reply", "Agent_Reply", "agent_reply ", "question_request",
              "work_plan_updated", "skill.recommendation", ""})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void unknownNamesGiveNothing()
    {
        QFETCH(QString, name);
        // The data has the members of an agent_reply as well as a request id and a question list,
        // so the name is what makes these rows fail.
        QVERIFY(!decode(name,
                        js("{'agent':'a','source':'s','session_id':'x','text':'t',"
                           "'request_id':'r','questions':[]}")));
    }

    // Data that breaks a record's rules drops the event.
    void malformedDataIsDropped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("data");
        QTest::newRow("not JSON") << u"agent_reply"_qs << u"{"_qs;
        QTest::newRow("not an object") << u"agent_reply"_qs << u"[1]"_qs;
        // Only "model" is absent here; the next row has it and fails for its number instead.
        QTest::newRow("required missing")
                << u"usage"_qs
                << js("{'input_tokens':1,'output_tokens':2,'cost_usd':0.1,'llm_calls':1}");
        // 1.5 must not be rounded or cut to 1: a count with a fraction drops the whole event.
        QTest::newRow("fractional int") << u"usage"_qs
                                        << js("{'input_tokens':1.5,'output_tokens':2,'cost_usd':0."
                                              "1,'llm_calls':1,'model':'m'}");
        QTest::newRow("negative revision")
                << u"work_plan.updated"_qs
                << js("{'session_id':'s','plan_id':'p','revision':-1,'lifecycle':'open'}");
        // An optional member may be left out, but when it is present with the wrong type it is an
        // error, not a reason to use the default.
        QTest::newRow("wrong type of optional bool")
                << u"message_received"_qs
                << js("{'agent':'a','source':'s','sender':'u','queued':'yes'}");
        // The plan's type is read from the member "type", as the accepted cloud plan row shows.
        // "plan_type" is not an alias for it.
        QTest::newRow("plan type under its field name")
                << u"cloud_plan"_qs << js("{'plan_type':'x','content':'c','needs_review':true}");
        QTest::newRow("required null") << u"question.request"_qs << js("{'request_id':null}");
        // One bad question drops the whole request; the entry is not skipped and the string "true"
        // is not converted.
        QTest::newRow("question entry with string flag")
                << u"question.request"_qs
                << js("{'request_id':'r','questions':[{'id':'q','multi_select':'true'}]}");
        QTest::newRow("resolution without action")
                << u"question.resolved"_qs << js("{'request_id':'r'}");
        QTest::newRow("unknown sign-in state")
                << u"auth_state_changed"_qs << js("{'state':'gone'}");
        // An offer needs at least one item. The same record with one item is accepted in
        // skillOfferIsKept.
        QTest::newRow("skill offer without items")
                << u"skill.recommendation.v1"_qs
                << js("{'schema_version':1,'recommendation_id':'r','session_id':'s','turn_id':'t',"
                      "'catalog_revision':'c','state':'offered','items':[],'reason_code':'x',"
                      "'continuation_token':'k','expires_at':'e'}");
        // Differs from the offer in skillOfferIsKept only in its schema version, so the version
        // alone causes the drop.
        QTest::newRow("skill offer of schema 2")
                << u"skill.recommendation.v1"_qs
                << js("{'schema_version':2,'recommendation_id':'r','session_id':'s','turn_id':'t',"
                      "'catalog_revision':'c','state':'offered','reason_code':'x',"
                      "'continuation_token':'k','expires_at':'e','items':[{'catalog_id':'a',"
                      "'slug':'b','source':'c','display_name':'d','capability_summary':'e'}]}");
        QTest::newRow("key in the wrong case is ignored")
                << u"suggestion_ready"_qs << js("{'sessionID':'s','agent':'a','text':'t'}");
    }
    void malformedDataIsDropped()
    {
        QFETCH(QString, name);
        QFETCH(QString, data);
        QVERIFY(!decode(name, data));
    }

    void messageReceivedTextFallback_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("text");
        QTest::newRow("neither") << QString() << QString();
        // A text that is present but empty still counts as text. Had the preview been used, the
        // result would be "p".
        QTest::newRow("empty text wins") << js(",'text':'','text_preview':'p'") << QString();
        // A null is treated like a missing member, so the preview steps in.
        QTest::newRow("null text falls back") << js(",'text':null,'text_preview':'p'") << u"p"_qs;
        QTest::newRow("text") << js(",'text':'t','text_preview':'p'") << u"t"_qs;
    }
    void messageReceivedTextFallback()
    {
        QFETCH(QString, extra);
        QFETCH(QString, text);
        const auto event = decode(u"message_received"_qs,
                                  js("{'agent':'a','source':'s','sender':'u'") + extra + u"}");
        QVERIFY(event);
        const auto *m = event->as<E::MessageReceived>();
        QVERIFY(m);
        QCOMPARE(m->text, text);
        QCOMPARE(m->queued, false);
        QVERIFY(!m->sessionID);
    }

    // The expected events are built by position, in the order of the fields. A new field in the
    // middle of a record shifts the values after it, and these rows must be changed along with it.
    void recordsBecomeTheirCases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("data");
        QTest::addColumn<DaemonEvent>("expected");

        // 9007199254740993 is 2^53 + 1, which a double cannot hold. Reading the count through a
        // double would give 9007199254740992 and fail the comparison.
        QTest::newRow("usage defaults")
                << u"usage"_qs
                << js("{'input_tokens':9007199254740993,'output_tokens':2,'cost_usd':0.5,'llm_"
                      "calls':3,'model':'m'}")
                << DaemonEvent {E::Usage {9007199254740993, 2, 0, 0, 0.5, 3, u"m"_qs, {}}};
        QTest::newRow("agent error prefers friendly")
                << u"agent_error"_qs << js("{'agent':'a','error':'raw','friendly_error':'nice'}")
                << DaemonEvent {E::AgentError {u"a"_qs, u"nice"_qs, {}, {}, {}}};
        // An empty friendly text falls back to the raw error. This is the opposite of
        // message_received, where an empty text wins over the preview.
        QTest::newRow("agent error empty friendly")
                << u"agent_error"_qs << js("{'agent':'a','error':'raw','friendly_error':''}")
                << DaemonEvent {E::AgentError {u"a"_qs, u"raw"_qs, {}, {}, {}}};
        // Left-out members get defaults: the file name is used a second time for the field after
        // it, the media type becomes application/octet-stream and the size-like number after it is
        // 0.
        QTest::newRow("deliverable defaults")
                << u"deliverable"_qs
                << js("{'session_id':'s','id':'i','path':'/p','filename':'f.txt'}")
                << DaemonEvent {E::Deliverable {u"s"_qs,
                                                {},
                                                {},
                                                u"i"_qs,
                                                u"/p"_qs,
                                                u"f.txt"_qs,
                                                u"f.txt"_qs,
                                                u"application/octet-stream"_qs,
                                                0,
                                                {}}};
        // Shared by the next two rows, which differ only in where their counts come from. The step
        // states keep the spelling they were sent with.
        DaemonWorkPlan plan {
                u"p"_qs,
                {},
                3,
                u"open"_qs,
                {},
                {},
                {{u"a"_qs, u"completed"_qs}, {u"b"_qs, u"Completed"_qs}, {u"c"_qs, u"pending"_qs}},
                {}};
        // Without sent counts they come from the steps. Only the exact spelling "completed"
        // counts, so "a" is done, "b" with its capital is not, and the result is 1 of 3.
        QTest::newRow("work plan counts from steps")
                << u"work_plan.updated"_qs
                << js("{'session_id':'s','plan_id':'p','revision':3,'lifecycle':'open','steps':["
                      "{'content':'a','status':'completed'},{'content':'b','status':'Completed'},"
                      "{'content':'c','status':'pending'}]}")
                << DaemonEvent {E::WorkPlanUpdated {u"s"_qs, plan, 1, 3, {}}};
        // Sent counts win even when they disagree with the steps: 5 of 9 is kept, although the
        // three steps would give 1 of 3.
        QTest::newRow("work plan counts as sent")
                << u"work_plan.updated"_qs
                << js("{'session_id':'s','plan_id':'p','revision':3,'lifecycle':'open','completed':"
                      "5,'total':9,'steps':["
                      "{'content':'a','status':'completed'},{'content':'b','status':'Completed'},"
                      "{'content':'c','status':'pending'}]}")
                << DaemonEvent {E::WorkPlanUpdated {u"s"_qs, plan, 5, 9, {}}};
        // Two questions with the same id are both kept, in order. Missing flags become false, and
        // a null preview is the same as none.
        QTest::newRow("question request")
                << u"question.request"_qs
                << js("{'request_id':'r','thread_id':'t','questions':[{'id':'q1'},"
                      "{'id':'q1','header':'h','allow_other':true,'options':[{'label':'l','preview'"
                      ":null}]}],"
                      "'auto_resolution_ms':1500}")
                << DaemonEvent {E::QuestionRequest {
                           u"r"_qs,
                           {},
                           {},
                           {},
                           {},
                           u"t"_qs,
                           {Question {u"q1"_qs, {}, {}, false, false, {}},
                            Question {u"q1"_qs,
                                      u"h"_qs,
                                      {},
                                      false,
                                      true,
                                      {QuestionOption {u"l"_qs, {}, {}, false}}}},
                           1500,
                           {}}};
        // This event also accepts "requestId" in camel case, and a null question list becomes an
        // empty one instead of dropping the request.
        QTest::newRow("question request without questions")
                << u"question.request"_qs << js("{'requestId':'r','questions':null}")
                << DaemonEvent {E::QuestionRequest {u"r"_qs, {}, {}, {}, {}, {}, {}, {}, {}}};
        QTest::newRow("question resolved defaults")
                << u"question.resolved"_qs << js("{'request_id':'r','action':'answered'}")
                << DaemonEvent {E::QuestionResolved {u"r"_qs, u"answered"_qs, QString(), {}}};
        // The unknown member "extra" neither drops the event nor appears in the result.
        QTest::newRow("cloud plan under type")
                << u"cloud_plan"_qs
                << js("{'type':'x','content':'c','needs_review':true,'extra':{'a':1}}")
                << DaemonEvent {E::CloudPlan {u"x"_qs, u"c"_qs, true, {}}};
        QTest::newRow("tool status")
                << u"tool_status"_qs
                << js("{'tool':'bash','status':'done','elapsed':1.25,'tool_use_id':'u','session_id'"
                      ":'s'}")
                << DaemonEvent {E::ToolStatus {
                           u"bash"_qs, u"done"_qs, 1.25, false, {}, {}, u"u"_qs, u"s"_qs}};
        // "args" is a JSON string that happens to hold "{}"; it stays text and is not parsed into
        // an object.
        QTest::newRow("approval request flags")
                << u"approval_request"_qs
                << js("{'request_id':'r','tool':'t','args':'{}','flags':['always_allow_disabled']}")
                << DaemonEvent {E::ApprovalRequest {u"r"_qs,
                                                    {},
                                                    {},
                                                    u"t"_qs,
                                                    {},
                                                    {},
                                                    {},
                                                    u"{}"_qs,
                                                    {u"always_allow_disabled"_qs},
                                                    {}}};
        QTest::newRow("auth snapshot")
                << u"auth_state_changed"_qs
                << js("{'state':'signed_in','user':{'id':'u','email':'e','email_verified':true}}")
                << DaemonEvent {E::AuthStateChanged {
                           AuthSnapshot {AuthState::SignedIn,
                                         AuthUser {u"u"_qs, u"e"_qs, true, {}, {}},
                                         {},
                                         {},
                                         {}}}};
        QTest::newRow("share progress agent default")
                << u"share_progress"_qs << js("{'task_id':'t','session_id':'s','phase':'done'}")
                << DaemonEvent {E::ShareProgress {u"t"_qs, u"s"_qs, {}, u"done"_qs, {}, {}, {}}};
    }
    void recordsBecomeTheirCases()
    {
        QFETCH(QString, name);
        QFETCH(QString, data);
        QFETCH(DaemonEvent, expected);
        const auto event = decode(name, data);
        // QVERIFY leaves the test on failure, so the dereferences below are not reached with an
        // empty optional.
        QVERIFY(event);
        // Compared before the whole event because QCOMPARE can report the two values, whereas the
        // equality check below only reports false.
        QCOMPARE(event->kind(), expected.kind());
        QVERIFY(*event == expected);
    }

    void skillOfferIsKept()
    {
        const auto event = decode(
                u"skill.recommendation.v1"_qs,
                js("{'schema_version':1,'recommendation_id':'r','session_id':'s','turn_id':'t',"
                   "'catalog_revision':'c','state':'offered','reason_code':'x',"
                   "'continuation_token':'k','expires_at':'e','items':[{'catalog_id':'a',"
                   "'slug':'b','source':'c','display_name':'d','capability_summary':'e'}]}"));
        QVERIFY(event);
        QCOMPARE(event->kind(), E::Kind::SkillRecommendation);
        QCOMPARE(event->sessionID(), u"s"_qs);
        QCOMPARE(event->as<E::SkillRecommendation>()->recommendation.items.first().displayName,
                 u"d"_qs);
    }

    // A computer-use report is never dropped: what fails a check arrives as
    // ComputerUseActivityInvalid.
    void computerUseActivity_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("valid");
        const QString soon = u"2025-06-15T12:04:00Z"_qs;
        QTest::newRow("plain activity") << activity() << true;
        // A null risk is the same as no risk member, not a broken one.
        QTest::newRow("null risk") << activity(u"null"_qs) << true;
        QTest::newRow("valid risk") << activity(risk(soon)) << true;
        QTest::newRow("risk in camel case")
                << activity(js("{'schemaVersion':1,'required':true,'kind':'delete','intentId':'%1',"
                               "'expiresAt':'%2'}")
                                    .arg(intentId(), soon))
                << true;
        QTest::newRow("empty object") << u"{}"_qs << false;
        QTest::newRow("trailing data") << activity() + u" x"_qs << false;
        QTest::newRow("trailing white space is fine") << activity() + u" \r\n\t"_qs << true;
        // A QJsonObject holds one value per key, so a repeated member can no longer be seen once
        // the text is in one. The report must be rejected even though both values are valid
        // numbers.
        QTest::newRow("duplicate member")
                << activity().replace(u"\"revision\":4"_qs, u"\"revision\":4,\"revision\":5"_qs)
                << false;
        // The second consequential_risk sits inside "extra", so neither object repeats a key by
        // itself. The name may still occur only once in the whole text.
        QTest::newRow("two risk members")
                << activity(risk(soon))
                           .replace(u"\"extra\":{\"x\":1}"_qs,
                                    u"\"extra\":{\"consequential_risk\":null}"_qs)
                << false;
        // The expiry equals kNow, and that is already too late: it must lie strictly after now.
        QTest::newRow("expired") << activity(risk(u"2025-06-15T12:00:00Z"_qs)) << false;
        QTest::newRow("too far") << activity(risk(u"2025-06-15T12:05:01Z"_qs)) << false;
        // The window includes its end. Exactly 300 seconds after kNow passes, while 301 seconds,
        // in the row above, does not.
        QTest::newRow("at the window's end") << activity(risk(u"2025-06-15T12:05:00Z"_qs)) << true;
        // This time lies inside the window, so it fails for its form: fractions of a second are
        // not accepted.
        QTest::newRow("fractional expiry") << activity(risk(u"2025-06-15T12:04:00.5Z"_qs)) << false;
        QTest::newRow("bad intent prefix")
                << activity(risk(soon, u"crx_"_qs + intentId().mid(4))) << false;
        // The last character changes from "g" to "b", whose four spare bits are not zero. A
        // lenient decoder could still return 16 bytes, so the id must also be in its one canonical
        // spelling.
        QTest::newRow("non-canonical intent")
                << activity(risk(soon, intentId().left(25) + u"b"_qs)) << false;
        QTest::newRow("schema 2 risk") << activity(risk(soon, intentId(), 2)) << false;
        QTest::newRow("not required") << activity(risk(soon, intentId(), 1, false)) << false;
        // Unknown members are tolerated at the top level but not inside the risk object.
        QTest::newRow("extra risk member")
                << activity(risk(soon).replace(u"\"kind\""_qs, u"\"x\":1,\"kind\""_qs)) << false;
        // A parser that recurses without a depth limit could exhaust the stack on 100000 open
        // brackets. The result must be the ordinary invalid event.
        QTest::newRow("deeply nested") << QString(100000, u'[') << false;
        // The object that passes under the unknown name "extra" fails under "pointer", because
        // that member is known and its content is checked.
        QTest::newRow("unreadable pointer")
                << activity().replace(u"\"extra\""_qs, u"\"pointer\""_qs) << false;
        QTest::newRow("unknown lease state and phase are kept")
                << activity().replace(u"active"_qs, u"napping"_qs) << true;
    }
    void computerUseActivity()
    {
        QFETCH(QString, data);
        QFETCH(bool, valid);
        const auto event = decode(u"computer_use.activity"_qs, data);
        QVERIFY(event);
        QCOMPARE(event->kind(),
                 valid ? E::Kind::ComputerUseActivity : E::Kind::ComputerUseActivityInvalid);
        // An invalid report gives no session id, even where its text contains "s1", so nothing
        // from a rejected report is passed on by this route.
        if (valid)
            QCOMPARE(event->sessionID(), u"s1"_qs);
        else
            QVERIFY(!event->sessionID());
    }

    void isPartial_data()
    {
        QTest::addColumn<std::optional<bool>>("partial");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<bool>("expected");
        // The row values are wrapped in std::optional explicitly because QTest requires the type
        // of a value to match its column exactly. An explicit false beats the code; the code
        // matters only when the flag is absent.
        QTest::newRow("flag false wins") << std::optional<bool>(false)
                                         << std::optional<QString>(u"iteration_limit"_qs) << false;
        QTest::newRow("absent, iteration limit")
                << std::optional<bool>() << std::optional<QString>(u"iteration_limit"_qs) << true;
        QTest::newRow("absent, other code")
                << std::optional<bool>() << std::optional<QString>(u"x"_qs) << false;
        QTest::newRow("both absent") << std::optional<bool>() << std::optional<QString>() << false;
    }
    void isPartial()
    {
        QFETCH(std::optional<bool>, partial);
        QFETCH(std::optional<QString>, code);
        QFETCH(bool, expected);
        QCOMPARE(DaemonEvent::isPartial(partial, code), expected);
    }

    void droppableKindsAreExactlyNine()
    {
        int droppable = 0;
        // The loop relies on the kinds being numbered from 0 without gaps and on
        // ComputerUseActivityInvalid being the last. A kind added after it would not be counted.
        for (int k = 0; k <= int(E::Kind::ComputerUseActivityInvalid); ++k)
            droppable += DaemonEvent::isDroppable(E::Kind(k)) ? 1 : 0;
        QCOMPARE(droppable, 9);
        // The total alone would miss one kind being swapped for another, so a few kinds are also
        // checked by name.
        QVERIFY(DaemonEvent::isDroppable(E::Kind::WorkPlanUpdated));
        QVERIFY(!DaemonEvent::isDroppable(E::Kind::ScheduleRun));
        QVERIFY(!DaemonEvent::isDroppable(E::Kind::ComputerUseActivityInvalid));
    }

    void sessionIdOfCases()
    {
        QCOMPARE(decode(u"agent_reply"_qs,
                        js("{'agent':'a','source':'s','session_id':'x','text':'t'}"))
                         ->sessionID(),
                 u"x"_qs);
        // The data of this event has no session id, so the result must be empty rather than some
        // default.
        QVERIFY(!decode(u"approval_resolved"_qs,
                        js("{'request_id':'r','decision':'d','resolved_by':'b'}"))
                         ->sessionID());
    }

    void echoSuppression_data()
    {
        using S = DadezizLocalEchoSuppressionState;
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("suppress");
        // Starting point for the rows: right source, default agent, event session "e". A row
        // stores a copy of the state, so s can be changed afterwards; rows that do not reset s to
        // base build on the one before.
        S base;
        base.source = u"dadeziz"_qs;
        base.agent = u"default"_qs;
        base.eventSessionID = u"e"_qs;

        // Session "e" is running, which is enough to suppress in a later row, so the capital in
        // the source is what prevents it: the source is compared exactly.
        S s = base;
        s.source = u"Dadeziz"_qs;
        s.runningSessionIDs = {u"e"_qs};
        QTest::newRow("other source never") << s << false;
        // Being the current session is not enough; the echo is suppressed only while the
        // foreground stream is active too.
        s = base;
        s.currentSessionID = u"e"_qs;
        QTest::newRow("current without stream") << s << false;
        s.isForegroundStreamActive = true;
        QTest::newRow("current with stream") << s << true;
        // A running session suppresses its echo even when another one is current and no foreground
        // stream is active.
        s = base;
        s.currentSessionID = u"other"_qs;
        s.runningSessionIDs = {u"e"_qs};
        QTest::newRow("running in background") << s << true;
        // The event's session may still be known locally under a pending id. The alias "p" links
        // the two, so a running "p" counts as a running "e".
        s = base;
        s.pendingAliasForEventSession = u"p"_qs;
        s.runningPendingSessionIDs = {u"p"_qs};
        QTest::newRow("alias is running pending") << s << true;
        s = base;
        s.pendingAliasForEventSession = u"p"_qs;
        s.currentPendingSessionLocalID = u"p"_qs;
        s.isForegroundStreamActive = true;
        QTest::newRow("alias is current pending") << s << true;
        // Nothing links "q" to "e" here. The echo is suppressed because the event and the
        // selection are both for the default agent, the session is not yet known, and some pending
        // session is running. The rows after this one take those conditions away.
        s = base;
        s.selectedAgentIsDefault = true;
        s.runningPendingSessionIDs = {u"q"_qs};
        QTest::newRow("default agent, new conversation") << s << true;
        s.sessionsContainEventSession = true;
        QTest::newRow("default agent, known session") << s << false;
        s.sessionsContainEventSession = false;
        s.agent = u"writer"_qs;
        QTest::newRow("named agent") << s << false;
        // The agent stays empty from here on, also in the last row, which selects the default
        // agent again but has no pending session running.
        s.agent = QString();
        s.selectedAgentIsDefault = false;
        QTest::newRow("non-default selected") << s << false;
        s.selectedAgentIsDefault = true;
        s.runningPendingSessionIDs.clear();
        QTest::newRow("no running pending") << s << false;
    }
    void echoSuppression()
    {
        QFETCH(DadezizLocalEchoSuppressionState, state);
        QFETCH(bool, suppress);
        QCOMPARE(DadezizLocalEchoSuppressor::shouldSuppress(state), suppress);
    }

    void perfTraceLine_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("expected");
        // A line break in the detail becomes one blank, with CR LF counted as a single break:
        // "a\r\nb\nc\rd" gives "a b c d". The slash in the session key is written as "\/", which
        // JSON allows.
        QTest::newRow("line breaks in detail")
                << u"a\r\nb\nc\rd"_qs << u"send"_qs
                << js("{'detail':'a b c "
                      "d','elapsed_ms':-12,'phase':'send','session_key':'s\\/"
                      "1','timestamp':'2025-06-15T12:00:00Z','trace_id':'t\\'1'}")
                        + u"\n"_qs;
        // Outside the detail a line break is kept as the escape \n, so the value survives while
        // the output still takes up one physical line.
        QTest::newRow("line breaks elsewhere are escaped")
                << u"x"_qs << u"p\nq"_qs
                << js("{'detail':'x','elapsed_ms':-12,'phase':'p\\nq','session_key':'s\\/"
                      "1','timestamp':'2025-06-15T12:00:00Z','trace_id':'t\\'1'}")
                        + u"\n"_qs;
    }
    void perfTraceLine()
    {
        QFETCH(QString, detail);
        QFETCH(QString, phase);
        QFETCH(QString, expected);
        // The 789 milliseconds are there to be lost: the expected timestamp ends in whole seconds.
        // The negative elapsed time must come through unchanged.
        const DadezizPerfTraceEvent event {u"t\"1"_qs, u"s/1"_qs, phase,
                                           -12,        detail,    kNow.addMSecs(789)};
        const QString line = DadezizPerfTraceFormatter::line(event);
        QCOMPARE(line, expected);
        // One event is one line. A second raw line break would split the record for a reader that
        // goes line by line.
        QCOMPARE(line.count(u'\n'), 1);
        QVERIFY(QJsonDocument::fromJson(line.toUtf8()).isObject());
    }

    void perfTraceLineThatCannotBeWritten()
    {
        // U+D800 is half of a surrogate pair and has no valid UTF-8 form. The formatter then
        // writes a fixed error record, itself JSON with its closing line break, instead of a
        // damaged or empty line.
        const DadezizPerfTraceEvent event {QString(QChar(0xD800)), u"s"_qs, u"p"_qs, 1, {}, kNow};
        QCOMPARE(DadezizPerfTraceFormatter::line(event),
                 u"{\"error\":\"dadeziz_perf_trace_encode_failed\"}\n"_qs);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestDaemonEvent)
#include "tst_daemon_event.moc"

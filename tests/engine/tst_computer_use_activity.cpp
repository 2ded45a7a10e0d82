/*
 * Checks how computer use activity is read from JSON, written back and compared, from the open
 * enumerations through a single activity to the event and snapshot that carry one. Most input
 * texts grow from one minimal activity, either by replacing a piece of it or by adding members
 * with plus(). readActivity() turns such a text into a record and readFails() reduces the attempt
 * to a yes or no for the table of reading rules. The writing and equality tests start from
 * fullActivity(), which fills in the optional members. The tests share only constants, so their
 * order does not matter.
 */
#include "RiskFixtures.h"

#include "engine/computeruse/ComputerUseActivity.h"
#include "engine/records/EngineKeys.h"

#include <QTest>

#include <limits>

using namespace vantor;
using namespace risktest;

namespace {

// The members stand in the order in which toJson() writes them, because minimalActivityReads()
// compares the bytes. Rows in readingRules_data() replace pieces such as "active" and "idle", so
// each of these must occur just once.
const QByteArray kMinimal =
        js("{'lease_id':'l1','session_id':'s1','lease_state':'active','action_phase':'idle',"
           "'ts':'2025-06-15T12:00:00Z'}");

// `base` with `members` added before its closing brace.
QByteArray plus(const QByteArray &base, const char *members)
{
    // Drops the last byte and puts a comma in its place, so the base must end exactly in "}" and
    // already hold a member: {"a":1} with 'b':2 becomes {"a":1,"b":2}. An empty object would give
    // a stray comma.
    return base.left(base.size() - 1) + "," + js(members) + "}";
}

ComputerUseActivity readActivity(const QByteArray &bytes)
{
    return ComputerUseActivity::fromJson(json::parseObject(bytes));
}

bool readFails(const QByteArray &bytes)
{
    // True says only that some Error was thrown, whether by the parser or by the record.
    // Exceptions of another kind pass through and fail the test.
    try {
        readActivity(bytes);
        return false;
    } catch (const Error &) {
        return true;
    }
}

ComputerUseActivity fullActivity()
{
    // Starting from the minimal text sets the required members, so the lines below only have to
    // fill the optional ones.
    ComputerUseActivity a = readActivity(kMinimal);
    a.actionId = u"a1"_qs;
    a.toolUseId = u"t1"_qs;
    a.sourceKind = ComputerUseSourceKind::Case::Slack;
    a.sourceLabel = u"#ops"_qs;
    a.targetBundleId = u"com.example.mail"_qs;
    a.targetAppName = u"Mail"_qs;
    // The capital makes this an unknown kind on purpose, so that the tests using this record also
    // cover a text that has to survive unchanged.
    a.actionKind = ComputerUseActionKind::fromRawValue(u"Click"_qs);
    a.actionResult = ComputerUseActionResult::Case::UserInterference;
    a.executionPath = ComputerUseExecutionPath::Case::SyntheticCoordinate;
    a.executionLane = ComputerUseExecutionLane::Case::BackgroundKeyboard;
    // A set false differs from an absent value and has to be written.
    a.foregroundFallback = false;
    // The display id is 2^32 - 1 and the generation 2^64 - 1, the largest their fields can hold.
    // The coordinates are exact in binary, so they are written in short form and compare equal
    // after reading.
    a.pointer = ComputerUseActivityPointer {
            4294967295u, u"topo"_qs, 18446744073709551615ull,
            -12.25,      0.5,        ComputerUsePointerCoordinateSpace::Case::QuartzGlobalPoints};
    a.failureCode = u"blocked"_qs;
    a.consequentialRisk =
            ConsequentialRiskMarkerV1 {1, true, ConsequentialRiskKindV1::Delete, kIntent, kExpiry};
    return a;
}

} // namespace

class TestComputerUseActivity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Unknown texts are kept exactly and written back; equality is by text.
    void openEnumerations()
    {
        // Matching is by exact spelling: the capital C is enough to make the kind unknown, and "
        // active" below is not trimmed to a known state.
        const auto click = ComputerUseActionKind::fromRawValue(u"Click"_qs);
        QVERIFY(click.isUnknown());
        QCOMPARE(click.rawValue(), u"Click"_qs);
        QVERIFY(!(click == ComputerUseActionKind::Case::Click));
        const auto blank = ComputerUseLeaseState::fromRawValue(u" active"_qs);
        QCOMPARE(blank.value(), ComputerUseLeaseState::Case::Unknown);
        QCOMPARE(blank.rawValue(), u" active"_qs);
        // Empty text is accepted as an unknown value and is not replaced by a default.
        QCOMPARE(ComputerUseActionPhase::fromRawValue(QString()).rawValue(), QString());
        QVERIFY(ComputerUseActionPhase::fromRawValue(QString()).isUnknown());
        QCOMPARE(ComputerUseActionKind::fromRawValue(u"zoom_or_crop"_qs).value(),
                 ComputerUseActionKind::Case::ZoomOrCrop);
        // A known text has to match in full; "zoom" is only the start of zoom_or_crop and stays
        // unknown.
        QCOMPARE(ComputerUseActionKind::fromRawValue(u"zoom"_qs).value(),
                 ComputerUseActionKind::Case::Unknown);
        QCOMPARE(ComputerUseActionKind::fromRawValue(u"wait_for_condition"_qs).value(),
                 ComputerUseActionKind::Case::WaitForCondition);
        QCOMPARE(ComputerUseSourceKind::fromRawValue(u"dadeziz"_qs).value(),
                 ComputerUseSourceKind::Case::Dadeziz);
        QCOMPARE(ComputerUseExecutionLane(ComputerUseExecutionLane::Case::BackgroundKeyboard)
                         .rawValue(),
                 u"background_keyboard"_qs);

        // A value built through unknown() keeps its unknown mark even when its text is a known
        // one. Since equality and isTerminal() go by the text, it still equals the known case and
        // still ends the lease, whereas "Terminal" does not.
        const auto unknownTerminal = ComputerUseLeaseState::unknown(u"terminal"_qs);
        const ComputerUseLeaseState terminal = ComputerUseLeaseState::Case::Terminal;
        QVERIFY(unknownTerminal.isUnknown());
        QVERIFY(unknownTerminal == terminal);
        QVERIFY(isTerminal(unknownTerminal));
        QVERIFY(isTerminal(terminal));
        QVERIFY(!isTerminal(ComputerUseLeaseState::Case::Stopping));
        QVERIFY(!isTerminal(ComputerUseLeaseState::fromRawValue(u"Terminal"_qs)));
    }

    void minimalActivityReads()
    {
        const auto a = readActivity(kMinimal);
        QCOMPARE(a.leaseId, u"l1"_qs);
        QCOMPARE(a.leaseState.value(), ComputerUseLeaseState::Case::Active);
        QVERIFY(!a.actionId && !a.sourceKind && !a.actionKind && !a.actionResult && !a.pointer
                && !a.foregroundFallback && !a.consequentialRisk && !a.failureCode);
        // Comparing bytes also proves that absent optional members are left out and not written as
        // null.
        QCOMPARE(a.toJson(), kMinimal);
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fails");
        // The %d and %g are plain markers replaced as text, not printf formats. That lets a row
        // use numbers which no C++ integer type here could hold.
        const QByteArray pointer = js("'pointer':{'display_id':%d,'topology_id':'t',"
                                      "'topology_generation':%g,'x':1.5,'y':-2,"
                                      "'coordinate_space':'quartz_global_points'}");
        // The built text is a temporary that lives until the whole expression ends, so the pointer
        // handed to plus() stays valid while plus() copies from it.
        const auto withPointer = [&](const char *display, const char *generation) {
            return plus(kMinimal,
                        QByteArray(pointer)
                                .replace("%d", display)
                                .replace("%g", generation)
                                .constData());
        };
        // The comma before the member is removed with it, so the text stays valid JSON and the
        // failure is due to the missing ts alone.
        QTest::newRow("without ts")
                << QByteArray(kMinimal).replace(",\"ts\":\"2025-06-15T12:00:00Z\"", "") << true;
        // The timestamp is kept as text and not parsed, so any string will do.
        QTest::newRow("ts that is no date")
                << QByteArray(kMinimal).replace("2025-06-15T12:00:00Z", "soon") << false;
        // An unfamiliar text is fine because the enumeration is open, but the next rows show that
        // the value must still be a string: null and 3 are refused.
        QTest::newRow("unknown lease state")
                << QByteArray(kMinimal).replace("\"active\"", "\"asleep\"") << false;
        QTest::newRow("null lease state")
                << QByteArray(kMinimal).replace("\"active\"", "null") << true;
        QTest::newRow("lease state as a number")
                << QByteArray(kMinimal).replace("\"active\"", "3") << true;
        QTest::newRow("action phase as a number")
                << QByteArray(kMinimal).replace("\"idle\"", "3") << true;
        // For an optional member null means the same as absent, but a value of the wrong type is
        // an error and is not skipped.
        QTest::newRow("null fallback") << plus(kMinimal, "'foreground_fallback':null") << false;
        QTest::newRow("fallback as text") << plus(kMinimal, "'foreground_fallback':'no'") << true;
        QTest::newRow("null optionals")
                << plus(kMinimal,
                        "'action_id':null,'action_kind':null,'pointer':null,"
                        "'consequential_risk':null")
                << false;
        QTest::newRow("unknown members ignored") << plus(kMinimal, "'extra':{'a':[1]}") << false;
        // 18446744073709551615 is 2^64 - 1 and reads; one more is refused and neither wraps to 0
        // nor is rounded.
        QTest::newRow("largest generation") << withPointer("7", "18446744073709551615") << false;
        QTest::newRow("generation beyond 64 bits")
                << withPointer("7", "18446744073709551616") << true;
        QTest::newRow("negative display id") << withPointer("-1", "1") << true;
        // 4294967296 is one past the unsigned 32-bit range. Cut to 32 bits it would turn into
        // display 0, so it has to be refused, as -1 is.
        QTest::newRow("display id 2^32") << withPointer("4294967296", "1") << true;
        QTest::newRow("largest display id") << withPointer("4294967295", "1") << false;
        QTest::newRow("pointer missing a member")
                << plus(kMinimal, "'pointer':{'display_id':1}") << true;
        // The marker is stricter than the activity around it: an extra member is ignored in the
        // activity but makes the marker fail, and the whole activity with it.
        QTest::newRow("marker with a sixth member")
                << plus(kMinimal,
                        QByteArray("'consequential_risk':"
                                   + QByteArray(markerJson()).replace("{", "{'x':1,"))
                                .constData())
                << true;
        // 12:06:40 is 400 seconds after the activity's own timestamp. Reading puts no limit on how
        // far ahead the expiry lies.
        QTest::newRow("marker 400 s ahead reads")
                << plus(kMinimal,
                        QByteArray("'consequential_risk':" + markerJson(u"2025-06-15T12:06:40Z"_qs))
                                .constData())
                << false;
        QTest::newRow("marker with schema 2") << plus(
                kMinimal, QByteArray("'consequential_risk':" + markerJson(kExpiry, 2)).constData())
                                              << true;
    }
    void readingRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fails);
        QCOMPARE(readFails(bytes), fails);
    }

    // Unsigned 64-bit members read exactly over their whole range.
    void unsignedMembersAreExact()
    {
        // The values are 2^64 - 1 and 2^63 + 1. Both exceed a signed 64-bit integer, and a double
        // can hold neither exactly: the second would become 9223372036854775808. A detour through
        // either type would therefore show.
        for (const quint64 revision : {18446744073709551615ull, 9223372036854775809ull}) {
            const QByteArray event = js("{'schema_version':1,'coordinator_instance_id':'c',"
                                        "'revision':%r,'lease_id':'l','session_id':'s',"
                                        "'lease_state':'active','action_phase':'idle','ts':'t'}")
                                             .replace("%r", QByteArray::number(revision));
            const auto read = ComputerUseActivityEvent::fromJson(json::parseObject(event));
            QCOMPARE(read.revision, revision);
            // The text above lists its members in writing order, so the comparison covers the
            // digits and the order at once.
            QCOMPARE(read.toJson(), event);
            const auto snapshot = ComputerUseActivitySnapshot::fromJson(json::parseObject(
                    js("{'schema_version':1,'coordinator_instance_id':'c','revision':%r}")
                            .replace("%r", QByteArray::number(revision))));
            QCOMPARE(snapshot.revision, revision);
        }
    }

    // Written with every key in table order, absent optionals left out, and
    // read back equal, also through the engine's key rule.
    void roundTrips()
    {
        const ComputerUseActivity activity = fullActivity();
        const QByteArray written = activity.toJson();
        QVERIFY(written.startsWith(js("{'lease_id':'l1','session_id':'s1','action_id':'a1',"
                                      "'tool_use_id':'t1','source_kind':'slack'")));
        QVERIFY(written.contains(js("'action_kind':'Click'")));
        QVERIFY(written.contains(js("'pointer':{'display_id':4294967295,'topology_id':'topo',"
                                    "'topology_generation':18446744073709551615,'x':-12.25,"
                                    "'y':0.5,'coordinate_space':'quartz_global_points'}")));
        QVERIFY(written.endsWith(js("'failure_code':'blocked','consequential_risk':"
                                    "{'schema_version':1,'required':true,'kind':'delete',"
                                    "'intent_id':'cri_WlpaWlpaWlpaWlpaWlpaWg',"
                                    "'expires_at':'2025-06-15T12:04:00Z'},"
                                    "'ts':'2025-06-15T12:00:00Z'}")));
        QCOMPARE(readActivity(written), activity);
        // Keys changed by the engine's rule must lead to the same record, so the activity can be
        // decoded from either form of the parsed object.
        QCOMPARE(ComputerUseActivity::fromJson(
                         engine::withFieldNameKeys(json::parseObject(written))),
                 activity);

        auto withoutFailure = activity;
        withoutFailure.failureCode.reset();
        QVERIFY(!withoutFailure.toJson().contains("failure_code"));

        // Schema 2, an empty instance and revision 0 are all written and read as they are. The
        // record passes no judgement on them, and they are not left out as if they were absent.
        const ComputerUseActivityEvent event {2, QString(), 0, activity};
        const QByteArray flat = event.toJson();
        QVERIFY(flat.startsWith(js("{'schema_version':2,'coordinator_instance_id':'',"
                                   "'revision':0,'lease_id':'l1',")));
        QCOMPARE(ComputerUseActivityEvent::fromJson(json::parseObject(flat)), event);

        const ComputerUseActivitySnapshot snapshot {1, u"c"_qs, 5, activity};
        QCOMPARE(ComputerUseActivitySnapshot::fromJson(json::parseObject(snapshot.toJson())),
                 snapshot);
        // A snapshot without an activity has no 'active' key at all.
        QCOMPARE(ComputerUseActivitySnapshot({1, u"c"_qs, 5, std::nullopt}).toJson(),
                 js("{'schema_version':1,'coordinator_instance_id':'c','revision':5}"));
    }

    void eventAndSnapshotShapes()
    {
        // The activity's members stand beside the envelope, not nested.
        const QByteArray nested =
                js("{'schema_version':1,'coordinator_instance_id':'c','revision':1,'activity':")
                + kMinimal + "}";
        // The lease and session are looked up beside the revision, so with the activity one level
        // down the required members are missing.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 ComputerUseActivityEvent::fromJson(json::parseObject(nested)));
        const auto nullActive = ComputerUseActivitySnapshot::fromJson(json::parseObject(
                js("{'schema_version':1,'coordinator_instance_id':'c','revision':0,"
                   "'active':null}")));
        const auto noActive = ComputerUseActivitySnapshot::fromJson(json::parseObject(
                js("{'schema_version':1,'coordinator_instance_id':'c','revision':0}")));
        QCOMPARE(nullActive, noActive);
    }

    void equality()
    {
        const auto a = fullActivity();
        auto b = a;
        b.timestamp = u"2025-06-15T12:00:01Z"_qs;
        QVERIFY(!(a == b));
        b = a;
        // The lower-case text differs from the "Click" in the other record. Setting "Click"
        // through unknown() makes them equal again, although that one came from fromRawValue().
        b.actionKind = ComputerUseActionKind::unknown(u"click"_qs);
        QVERIFY(!(a == b));
        b.actionKind = ComputerUseActionKind::unknown(u"Click"_qs);
        QVERIFY(a == b);
        // NaN is unequal to itself, so even the copy made next differs from its source. The zeros
        // below go the other way: 0.0 and -0.0 differ in their bits but compare equal. Comparing
        // bytes would get both wrong.
        b.pointer->x = std::numeric_limits<double>::quiet_NaN();
        auto c = b;
        QVERIFY(!(b == c));
        b.pointer->x = 0.0;
        c.pointer->x = -0.0;
        QVERIFY(b == c);
    }
};

// The records need no window system, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestComputerUseActivity)
#include "tst_computer_use_activity.moc"

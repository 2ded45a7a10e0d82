/*
 * Feeds JSON texts to the engine's record types and checks which are accepted, what values come
 * out, and how some records are written back. Two helpers carry nearly all of it: one decodes and
 * lets a failure escape, the other turns a decoding failure into false, so a test can state either
 * a value or a refusal. Table tests get their rows from the slot with the same name plus _data,
 * which Qt Test runs first. The tests share nothing but one constant session text, so they can run
 * alone or in any order.
 */
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/DaemonWorkPlan.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/EngineControlRecords.h"

#include <QJsonDocument>
#include <QTest>

using namespace vantor;

namespace {

// Leaves json::DecodeError to the caller. Tests use it directly when the body has to be readable,
// so that an unexpected refusal ends the test with an uncaught exception instead of passing
// unnoticed.
template<typename T>
T decode(const QByteArray &json)
{
    return engine::decodeBody<T>(json);
}

// Turns only json::DecodeError into false. Another kind of exception escapes and fails the test,
// so it can't be mistaken for a properly refused body. In the catch clause json means the
// namespace although the parameter has the same name, because a name before :: is looked up among
// namespaces and types only.
template<typename T>
bool decodes(const QByteArray &json)
{
    try {
        decode<T>(json);
        return true;
    } catch (const json::DecodeError &) {
        return false;
    }
}

// Holds exactly one closing brace, at its end, and none of the optional keys.
// sessionFlagsAndCopies depends on both: it adds a key by replacing the brace, and it takes the
// unchanged text as the case where pinned is absent.
const QByteArray kSession =
        R"({"id":"s1","title":"T","created_at":"2025-01-02T03:04:05Z","msg_count":3})";

} // namespace

class TestEngineRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows separate three outcomes for a lone session: a required key that is missing or null
    // refuses it, an optional key that is null counts as absent, and an optional key of the wrong
    // type refuses it all the same.
    void sessionDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("minimal") << kSession << true;
        QTest::newRow("fractional date") << QByteArray(
                R"({"id":"s","title":"T","created_at":"2025-01-02T03:04:05.678Z","msg_count":0})")
                                         << true;
        // Only the T between date and time differs from an accepted date here (the zone is left
        // out too), and the whole session is refused, not just its date.
        QTest::newRow("blank for T") << QByteArray(
                R"({"id":"s","title":"T","created_at":"2025-01-02 03:04:05","msg_count":0})")
                                     << false;
        QTest::newRow("no title") << QByteArray(
                R"({"id":"s","created_at":"2025-01-02T03:04:05Z","msg_count":0})")
                                  << false;
        QTest::newRow("null msg_count") << QByteArray(
                R"({"id":"s","title":"T","created_at":"2025-01-02T03:04:05Z","msg_count":null})")
                                        << false;
        QTest::newRow("camel msgCount") << QByteArray(
                R"({"id":"s","title":"T","createdAt":"2025-01-02T03:04:05Z","msgCount":4})")
                                        << true;
        // MsgCount is neither msg_count nor msgCount, so the required count is missing and
        // decoding fails. For an optional key the same misspelling would go by silently, as the
        // "other capitals" row of keyRuleAtEveryDepth shows.
        QTest::newRow("capital initial") << QByteArray(
                R"({"id":"s","title":"T","created_at":"2025-01-02T03:04:05Z","MsgCount":4})")
                                         << false;
        QTest::newRow("optional wrong type") << QByteArray(
                R"({"id":"s","title":"T","created_at":"2025-01-02T03:04:05Z","msg_count":1,"cwd":5})")
                                             << false;
        QTest::newRow("optional null") << QByteArray(
                R"({"id":"s","title":"T","created_at":"2025-01-02T03:04:05Z","msg_count":1,"cwd":null})")
                                       << true;
    }
    void sessionDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QCOMPARE(decodes<DaemonSession>(json), ok);
    }

    void sessionFlagsAndCopies()
    {
        QByteArray withFalse = kSession;
        // QByteArray::replace changes every match, which is right only while kSession has a single
        // brace. The text then ends in "msg_count":3,"pinned":false}.
        withFalse.replace("}", R"(,"pinned":false})");
        const DaemonSession pinnedFalse = decode<DaemonSession>(withFalse);
        const DaemonSession absent = decode<DaemonSession>(kSession);
        // A flag sent as false has to stay distinct from one not sent: the first is an optional
        // holding false, the second an empty optional.
        QCOMPARE(pinnedFalse.pinned, std::optional<bool>(false));
        QCOMPARE(absent.pinned, std::optional<bool>());
        // The with… methods return changed copies. That absent itself stays untouched is checked
        // further down, where its written form has no pinned key even after these calls.
        QCOMPARE(absent.withPinned(true).pinned, std::optional<bool>(true));
        QCOMPARE(absent.withPinned(true).title, absent.title);
        const DaemonSession renamed = absent.withTitleAndMessageCount(u"New"_qs, 9);
        QCOMPARE(renamed.title, u"New"_qs);
        QCOMPARE(renamed.msgCount, 9);
        QCOMPARE(renamed.withProjectId(std::nullopt).projectId, std::optional<QString>());
        // The Z of the text is read as UTC. Were it taken as local time, this would fail on
        // machines whose zone is not UTC.
        QCOMPARE(absent.createdAt, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC));
        // Written back under the same keys, absent optionals left out.
        const QJsonObject written = absent.toJson();
        QCOMPARE(written.value(u"msg_count").toInteger(), 3);
        QVERIFY(!written.contains(u"pinned"));
        QVERIFY(decodes<DaemonSession>(QJsonDocument(written).toJson()));
    }

    // Covers what page() fills in when the engine leaves keys out: total becomes the number of
    // sessions received, has_more becomes false and projects becomes empty.
    void sessionPageDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("projects");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("hasMore");
        const QByteArray three = "[" + kSession + "," + kSession + "," + kSession + "]";
        QTest::newRow("sessions only")
                << QByteArray(R"({"sessions":)" + three + "}") << 0 << qint64(3) << false;
        // A total that is sent wins over the number of rows: 120 stays 120 although three sessions
        // came.
        QTest::newRow("total and has_more")
                << QByteArray(R"({"sessions":)" + three + R"(,"total":120,"has_more":true})") << 0
                << qint64(120) << true;
        // One project and no session give a total of 0, so projects don't count towards it.
        QTest::newRow("projects") << QByteArray(
                R"({"sessions":[],"projects":[{"cwd":"/a","updated_at":"2025-01-02T03:04:05Z","session_count":2}]})")
                                  << 1 << qint64(0) << false;
    }
    void sessionPageDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, projects);
        QFETCH(qint64, total);
        QFETCH(bool, hasMore);
        const SessionPage page = decode<SessionsResponse>(json).page();
        QCOMPARE(page.projects.size(), projects);
        QCOMPARE(page.total, total);
        QCOMPARE(page.hasMore, hasMore);
    }

    // One stored session the list cannot read hides nothing else: it is
    // left out (and logged), a session without a creation date is dated by
    // its last change; a reply without its list still fails.
    void oneBadSessionHidesNothingElse()
    {
        // Joins id and creation date into one string per session, so that a single list comparison
        // checks which sessions were kept, their order and the date each was given.
        const auto ids = [](const QByteArray &body) {
            QStringList out;
            for (const DaemonSession &session : decode<SessionsResponse>(body).sessions)
                out << session.id + u'@' + session.createdAt.toString(Qt::ISODate);
            return out;
        };
        // Five entries: s1 is complete; x has no title and no date; 42 is no object; d has no
        // created_at but an updated_at to stand in for it; w has an unreadable created_at and
        // nothing to replace it. Only s1 and d can be listed.
        const QByteArray body = R"({"sessions":[)" + kSession
                + R"(,{"id":"x"},42,)"
                  R"({"id":"d","title":"No date","msg_count":1,)"
                  R"("updated_at":"2025-02-03T04:05:06Z"},)"
                  R"({"id":"w","title":"Bad date","created_at":"soon","msg_count":1}]})";
        QCOMPARE(ids(body),
                 (QStringList {u"s1@2025-01-02T03:04:05Z"_qs, u"d@2025-02-03T04:05:06Z"_qs}));
        // The page still counts all five the engine sent: the next one
        // starts after them.
        const SessionPage page = decode<SessionsResponse>(body).page();
        QCOMPARE(page.sessions.size(), 2);
        QCOMPARE(page.receivedCount(), 5);
        // The body names no total, so it falls back on the entries received, 5, and not on the 2
        // that could be read.
        QCOMPARE(page.total, 5);
        QVERIFY(!decodes<SessionsResponse>(R"({"total":1})"));
    }

    // A session whose title is no text, or whose message count is no number,
    // is listed untitled (the empty title) with the count its text gives or
    // none, beside the others; a row without a title, or with nothing to
    // date it by, is still left out.
    void unreadableTitleOrCountIsListedUntitled_data()
    {
        // A list reads its rows more leniently than a lone session is read: the null msg_count
        // that sessionDecoding expects to be refused gives a listed session with count 0 here.
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("count");
        const auto row = [](const char *name, const char *fields, bool listed, const char *title,
                            qint64 count) {
            QTest::newRow(name) << QByteArray(fields) << listed << QString::fromUtf8(title)
                                << count;
        };
        row("null title", R"("title":null,"msg_count":3)", true, "", 3);
        row("number title", R"("title":42,"msg_count":3)", true, "", 3);
        row("list title", R"("title":["a","b"],"msg_count":3)", true, "", 3);
        row("object title", R"("title":{"text":"a"},"msg_count":3)", true, "", 3);
        // An absent title is not the same as a null one. The row above with "title":null is listed
        // untitled, while this one is dropped.
        row("no title", R"("msg_count":3)", false, "", 0);
        row("count as digits", R"("title":"T","msg_count":"7")", true, "T", 7);
        row("count as words", R"("title":"T","msg_count":"many")", true, "T", 0);
        // The text does hold a number, but a negative count is not passed on: "-2" gives 0, as
        // "many" does.
        row("negative count as text", R"("title":"T","msg_count":"-2")", true, "T", 0);
        row("null count", R"("title":"T","msg_count":null)", true, "T", 0);
        row("camel-case count as text", R"("title":"T","msgCount":"4")", true, "T", 4);
        row("both", R"("title":null,"msg_count":"5")", true, "", 5);
        // The null created_at replaces the valid date that the test puts in front of these fields.
        // With no updated_at to fall back on, the row is dropped.
        row("no date either", R"("title":null,"msg_count":3,"created_at":null)", false, "", 0);
        // All three repairs at once: the title 7 becomes empty, the text "2" becomes 2, and the
        // unreadable "soon" gives way to updated_at.
        row("a title and no date, dated by its last change",
            R"("title":7,"msg_count":"2","created_at":"soon","updated_at":"2025-02-03T04:05:06Z")",
            true, "", 2);
        // A bad title can be repaired but a bad id cannot: the null replaces "odd" and the row is
        // left out.
        row("no id", R"("id":null,"title":null,"msg_count":3)", false, "", 0);
    }
    void unreadableTitleOrCountIsListedUntitled()
    {
        QFETCH(QByteArray, fields);
        QFETCH(bool, listed);
        QFETCH(QString, title);
        QFETCH(qint64, count);
        // The text before the fields ends in a comma, so a row must supply at least one key or the
        // body is not valid JSON.
        QByteArray odd = R"({"id":"odd","created_at":"2025-01-01T00:00:00Z",)" + fields + '}';
        // The fields given stand after those above: a later key of the same
        // name is the one read.
        const QByteArray body = R"({"sessions":[)" + kSession + ',' + odd + "]}";
        const SessionsResponse response = decode<SessionsResponse>(body);
        // The good session comes first in the body and has to survive whatever happens to the odd
        // one after it.
        QCOMPARE(response.sessions.first().id, u"s1"_qs);
        QCOMPARE(response.sessions.size(), listed ? 2 : 1);
        if (!listed)
            return;
        const DaemonSession &session = response.sessions.at(1);
        QCOMPARE(session.id, u"odd"_qs);
        QCOMPARE(session.title, title);
        QCOMPARE(session.msgCount, count);
    }

    // The id is built from session_id and msg_index, here "s" and 4 to "s-4". The snippet has no
    // part in it, so two hits in the same message share one id.
    void searchResultIdentity()
    {
        const auto response = decode<SearchResponse>(
                R"({"results":[{"session_id":"s","session_title":"t","snippet":"a","msg_index":4},)"
                R"({"session_id":"s","session_title":"t","snippet":"b","msg_index":4}]})");
        QCOMPARE(response.results.at(0).id(), u"s-4"_qs);
        QCOMPARE(response.results.at(0).id(), response.results.at(1).id());
    }

    void sessionDetailWorkPlan()
    {
        const auto detail = decode<DaemonSessionDetail>(
                R"({"id":"s","messages":[],"work_plan":{"plan_id":"p","revision":2,"lifecycle":"active","steps":[{"content":"c","status":"completed"}]}})");
        QVERIFY(detail.workPlan);
        QCOMPARE(detail.workPlan->revision, quint64(2));
        QCOMPARE(detail.workPlan->steps.size(), 1);
        QVERIFY(!decodes<DaemonSessionDetail>(R"({"id":"s","work_plan":{"plan_id":"p"}})"));
    }

    // The engine's key rule holds for every key of every object of an answer,
    // also inside records that do not ask for it themselves.
    void keyRuleAtEveryDepth_data()
    {
        // Three spellings of a key are equal: api_key, apiKey and API_KEY. Each row also sends a
        // memory object, even if empty, because the test verifies memory before it reads the path
        // through it.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("qztPath");
        QTest::addColumn<QString>("apiKey");
        QTest::newRow("snake") << QByteArray(
                R"({"global":{"api_key":"k","memory":{"qzt_path":"/q"}}})")
                               << u"/q"_qs << u"k"_qs;
        QTest::newRow("camel") << QByteArray(
                R"({"global":{"apiKey":"k","memory":{"qztPath":"/q"}}})")
                               << u"/q"_qs << u"k"_qs;
        QTest::newRow("upper snake")
                << QByteArray(R"({"global":{"API_KEY":"k","memory":{"QZT_PATH":"/q"}}})")
                << u"/q"_qs << u"k"_qs;
        // apiKEY and QztPath match none of the accepted spellings. Both keys are optional, so they
        // are read as absent and the body still decodes.
        QTest::newRow("other capitals")
                << QByteArray(R"({"global":{"apiKEY":"k","memory":{"QztPath":"/q"}}})") << QString()
                << QString();
        // When both spellings are present, the snake-case one is taken.
        QTest::newRow("snake wins")
                << QByteArray(R"({"global":{"apiKey":"camel","api_key":"snake","memory":{}}})")
                << QString() << u"snake"_qs;
    }
    void keyRuleAtEveryDepth()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, qztPath);
        QFETCH(QString, apiKey);
        const auto config = decode<ConfigResponse>(json);
        // value_or turns an absent key into an empty string, which is how the empty columns of the
        // table say "not found".
        QCOMPARE(config.global.apiKey.value_or(QString()), apiKey);
        QVERIFY(config.global.memory);
        QCOMPARE(config.global.memory->qztPath.value_or(QString()), qztPath);
        // Nested deeper, inside lists: the work plan's steps of a session detail.
        const auto detail = decode<DaemonSessionDetail>(
                R"({"id":"s","messages":[],"workPlan":{"planId":"p","revision":2,"lifecycle":"active","steps":[{"content":"c","status":"completed"}],"UPDATED_AT":"x"}})");
        QVERIFY(detail.workPlan);
        QCOMPARE(detail.workPlan->planId, u"p"_qs);
        QCOMPARE(detail.workPlan->updatedAt, std::optional<QString>(u"x"_qs));
    }

    void workPlanCountsDatesAndWireForm()
    {
        auto plan = decode<DaemonWorkPlan>(
                R"({"plan_id":"p","revision":1,"lifecycle":"active","steps":[{"content":"a","status":"completed"},{"content":"b","status":"COMPLETED"},{"content":"c","status":"pending"}],"updated_at":"2025-01-02T03:04:05.250Z"})");
        // The status is compared with its exact case: of completed, COMPLETED and pending only the
        // first counts, hence 1.
        QCOMPARE(plan.completedStepCount(), 1);
        QVERIFY(plan.updatedDate());
        // The .250 of the text must survive as 250 milliseconds; a parser that drops fractions
        // would give 0.
        QCOMPARE(plan.updatedDate()->toMSecsSinceEpoch() % 1000, 250);
        plan.updatedAt = u"2025-01-02T03:04:05Z"_qs;
        QVERIFY(plan.updatedDate());
        // updatedAt is kept as plain text and parsed on request, so a date without a time is
        // stored without complaint and merely yields no date.
        plan.updatedAt = u"2025-01-02"_qs;
        QVERIFY(!plan.updatedDate());
        QCOMPARE(DaemonWorkPlan().completedStepCount(), 0);
        QCOMPARE(DaemonWorkPlan::setWorkPlanToolName, u"set_work_plan"_qs);

        // No optional key is written as null; the written form reads back equal.
        plan.updatedAt.reset();
        const QJsonObject json = plan.toJson();
        QVERIFY(!json.contains(u"run_id"_qs));
        QVERIFY(!json.contains(u"updated_at"_qs));
        QCOMPARE(decode<DaemonWorkPlan>(QJsonDocument(json).toJson()), plan);

        // revision is required and unsigned. Leaving it out or sending -1 refuses the plan, while
        // 0, the lowest value, is accepted.
        QVERIFY(!decodes<DaemonWorkPlan>(R"({"plan_id":"p","lifecycle":"a","steps":[]})"));
        QVERIFY(!decodes<DaemonWorkPlan>(
                R"({"plan_id":"p","revision":-1,"lifecycle":"a","steps":[]})"));
        QVERIFY(decodes<DaemonWorkPlan>(
                R"({"plan_id":"p","revision":0,"lifecycle":"a","steps":[]})"));
        // Changes one step's status in a copy, from pending to completed, to show that equality
        // looks into the steps and not just at the plan's own fields.
        DaemonWorkPlan other = plan;
        other.steps[2].status = u"completed"_qs;
        QVERIFY(!(other == plan));
    }

    void statusDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("two keys") << QByteArray(R"({"is_connected":true,"uptime":1.5})") << true;
        QTest::newRow("no uptime") << QByteArray(R"({"is_connected":true})") << false;
        QTest::newRow("no is_connected") << QByteArray(R"({"uptime":1})") << false;
        // memory may be left out, as the first row shows, but once sent it must be complete: a
        // missing provider refuses the whole status.
        QTest::newRow("memory without provider")
                << QByteArray(R"({"is_connected":true,"uptime":1,"memory":{"reason":"x"}})")
                << false;
        // Unlike the session list, this list does not skip an entry it cannot read: the number 1
        // among the capabilities fails the status.
        QTest::newRow("capabilities wrong type")
                << QByteArray(R"({"is_connected":true,"uptime":1,"capabilities":[1]})") << false;
    }
    void statusDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QCOMPARE(decodes<DaemonStatus>(json), ok);
    }

    void capabilitiesAndMemory()
    {
        const auto bare = decode<DaemonStatus>(R"({"is_connected":true,"uptime":1})");
        // Without a capabilities key the answer is simply no, so callers need not check for the
        // key first.
        QVERIFY(!bare.hasCapability(u"project_entity_v1"_qs));
        const auto status = decode<DaemonStatus>(
                R"({"is_connected":true,"uptime":1,"capabilities":["project_entity_v1"],)"
                R"("memory":{"provider":"p","reason":"qzt_binary_too_old","detail":{"repair_needed":{}}}})");
        QVERIFY(status.hasCapability(u"project_entity_v1"_qs));
        // project_entity is a prefix of the capability sent. It must not match, so names are
        // compared whole.
        QVERIFY(!status.hasCapability(u"project_entity"_qs));
        // Takes both the exact reason and a repair_needed entry in the detail; an empty object is
        // enough for the latter. The two cases below take away one condition each.
        QVERIFY(status.memory->isQztBinaryTooOld());

        MemoryStatus noRepair {u"p"_qs, u"qzt_binary_too_old"_qs,
                               MemoryStatusDetail {1, std::nullopt}};
        QVERIFY(!noRepair.isQztBinaryTooOld());
        MemoryStatus capitals = *status.memory;
        capitals.reason = u"QZT_BINARY_TOO_OLD"_qs;
        QVERIFY(!capitals.isQztBinaryTooOld());
    }

    void agentDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("builtin");
        QTest::addColumn<bool>("isOverride");
        QTest::newRow("name only") << QByteArray(R"({"name":"a"})") << true << false << false;
        // The key that is read is override. The similar is_override is ignored, neither setting
        // the flag nor failing the decoding.
        QTest::newRow("is_override is not override")
                << QByteArray(R"({"name":"a","builtin":true,"is_override":true})") << true << true
                << false;
        QTest::newRow("override") << QByteArray(R"({"name":"a","builtin":true,"override":true})")
                                  << true << true << true;
        // For builtin, null means the default, false, while a value of another type, as in the
        // next row, refuses the agent.
        QTest::newRow("builtin null")
                << QByteArray(R"({"name":"a","builtin":null})") << true << false << false;
        QTest::newRow("builtin text")
                << QByteArray(R"({"name":"a","builtin":"yes"})") << false << false << false;
        QTest::newRow("no name") << QByteArray(R"({"builtin":true})") << false << false << false;
    }
    void agentDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(bool, builtin);
        QFETCH(bool, isOverride);
        QCOMPARE(decodes<DaemonAgent>(json), ok);
        // A refused row has no agent to look at, so its two flag columns are just fillers.
        if (!ok)
            return;
        const auto agent = decode<DaemonAgent>(json);
        QCOMPARE(agent.builtin, builtin);
        QCOMPARE(agent.isOverride, isOverride);
        QCOMPARE(agent.commandCount, 0);
        QCOMPARE(agent.isBuiltinWithoutOverride(), builtin && !isOverride);
        // The flag goes out under override, the same key it is read from, and not under the
        // member's name isOverride.
        QCOMPARE(agent.toJson().value(u"override").toBool(), isOverride);
    }

    void browserRecords()
    {
        QVERIFY(!decodes<ChromeStatus>(R"({"running":true,"visible":false})"));
        // Differs from the body decoded just below only in lacking profiles: an empty list is a
        // valid answer, a missing one is not.
        QVERIFY(!decodes<ChromeProfileState>(R"({"mode":"auto","refresh_required":false})"));
        const auto empty = decode<ChromeProfileState>(
                R"({"mode":"auto","refresh_required":false,"profiles":[]})");
        QVERIFY(empty.profiles.isEmpty());

        const ChromeProfileOption a {u"a"_qs, u"A"_qs, true, false, false, false};
        const ChromeProfileOption b {u"b"_qs, u"B"_qs, true, false, false, false};
        ChromeProfileState first = empty;
        first.profiles = {a, b};
        ChromeProfileState second = empty;
        second.profiles = {b, a};
        // The same two profiles in another order make the states unequal, so a mere reordering
        // counts as a change.
        QVERIFY(first != second);

        // With no second value the request must carry mode alone, not a further key set to null.
        const ChromeProfileUpdateRequest automatic {u"auto"_qs, std::nullopt};
        QCOMPARE(automatic.toJson().keys(), QStringList {u"mode"_qs});
    }

    void foregroundHintAndRetraction()
    {
        const ForegroundHint bundleOnly {std::nullopt, std::nullopt, u"org.example"_qs};
        // Absent hints are left out of the object entirely, which comparing the complete key list
        // proves.
        QCOMPARE(bundleOnly.toJson().keys(), QStringList {u"bundle_id"_qs});
        QVERIFY(ForegroundHint {}.isEmpty());
        QCOMPARE(injectRetractOutcomeFromStatus(u"retracted"_qs), InjectRetractOutcome::retracted);
        // The status text is matched with its exact case. A text that isn't recognised becomes
        // unknown instead of raising an error.
        QCOMPARE(injectRetractOutcomeFromStatus(u"Retracted"_qs), InjectRetractOutcome::unknown);
        QCOMPARE(injectRetractOutcomeFromStatus(u"already_committed"_qs),
                 InjectRetractOutcome::alreadyCommitted);
    }

    void questionBodyAndStreamError()
    {
        const QuestionResponseBody decline {u"r"_qs, u"decline"_qs, std::nullopt};
        // A decline carries no answers, and the key itself must be missing rather than null.
        QVERIFY(!decline.toJson().contains(u"answers"));
        const auto failure = decode<StreamError>(
                R"({"code":"quota_exceeded","current_plan":"pro","reset_at":"2025-01-02T03:04:05Z"})");
        QCOMPARE(failure.currentPlan, std::optional<QString>(u"pro"_qs));
        // reset_at is handed on as the text that came, not as a parsed date.
        QCOMPARE(failure.resetAt, std::optional<QString>(u"2025-01-02T03:04:05Z"_qs));
        QVERIFY(!failure.error);
    }

    // An explicit partial flag decides; only when it is absent is the answer derived from
    // failure_code, and then only for the exact text iteration_limit.
    void messageReplyPartial_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("partial");
        QTest::newRow("explicit false wins")
                << QByteArray(R"(,"partial":false,"failure_code":"iteration_limit")") << false;
        QTest::newRow("iteration limit")
                << QByteArray(R"(,"failure_code":"iteration_limit")") << true;
        QTest::newRow("other case") << QByteArray(R"(,"failure_code":"Iteration_Limit")") << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void messageReplyPartial()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, partial);
        // extra brings its own leading comma, so that the empty row still leaves a valid body.
        const auto reply = decode<MessageReply>(R"({"reply":"r","session_id":"s")" + extra + "}");
        QCOMPARE(reply.isPartial(), partial);
    }

    void messageReplyUsageAndDeliverables()
    {
        const auto reply = decode<MessageReply>(
                R"({"reply":"r","session_id":"s","usage":{"input_tokens":9007199254740993,"output_tokens":2,)"
                R"("total_tokens":3,"cost_usd":0.5},"deliverables":[]})");
        // This is 2^53 + 1, the first whole number a double cannot hold: read through a double it
        // would become 9007199254740992. Token counts must therefore stay integers all the way.
        QCOMPARE(reply.usage->inputTokens, Q_INT64_C(9007199254740993));
        // An empty list and a missing one are different results: the first gives an optional
        // holding an empty list, the second an empty optional.
        QVERIFY(reply.deliverables && reply.deliverables->isEmpty());
        QVERIFY(!decode<MessageReply>(R"({"reply":"r","session_id":"s"})").deliverables);
        // usage is optional, but an incomplete one is not dropped: it refuses the whole reply.
        QVERIFY(!decodes<MessageReply>(
                R"({"reply":"r","session_id":"s","usage":{"input_tokens":1}})"));
        QVERIFY(!decodes<MessageReply>(R"({"session_id":"s"})"));
    }

    void suggestionRecords()
    {
        // The time is required next to the text. The line after reads it from the camel-case
        // spelling.
        QVERIFY(!decodes<DaemonClient::SuggestionResponse>(R"({"text":"t"})"));
        QCOMPARE(decode<DaemonClient::SuggestionResponse>(R"({"text":"t","suggestedAtUnix":5})")
                         .suggestedAtUnix,
                 5);
        // A body of plain null gives an empty optional here instead of a decoding error, so "no
        // suggestion" can be told apart from a malformed answer.
        QVERIFY(!engine::decodeOptionalBody<DaemonClient::SuggestionResponse>("null"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngineRecords)
#include "tst_engine_records.moc"

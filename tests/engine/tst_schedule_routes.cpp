/*
 * Tests the schedule records on their own and then the schedule calls of DaemonClient against a
 * stub engine process. The stub is started once and the client is built on its port; init resets
 * the stub before each test, while the client is kept. A route test calls the client, then asks
 * the stub for the request it received and compares method, target and body. Where a test needs
 * existing schedules or a particular answer, it sets them up through controlCall and failNext
 * first.
 */
#include "engine/client/DaemonClient.h"
#include "engine/records/EngineJson.h"
#include "engine/records/ScheduleRecords.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "RouteTestText.h"
#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::bodyOf;
using vantor::test::compact;
using vantor::test::failureOf;
using vantor::test::headerOf;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

class TestScheduleRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created in initTestCase, since the port is asked for after the stub has started. Being
    // declared after the stub, it is destroyed before it.
    std::unique_ptr<DaemonClient> m_client;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // QTest calls this before each test function and data row. lifecycle depends on it, as it
    // expects an empty schedule list at its start.
    void init() { m_stub.reset(); }

    void records_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("decodes");
        // Left without its closing brace, so that each row can add the members it varies and then
        // close the object.
        const QByteArray base = j("{'id':'s1','agent':'a','cron':'0 9 * * 1','prompt':'p',"
                                  "'enabled':true,'created_at':'2026-01-02T03:04:05Z'");
        QTest::newRow("without optional members") << base + j(",'sync_status':'synced'}") << true;
        QTest::newRow("optional members null") << base
                        + j(",'sync_status':'synced','stateful':null,'broadcast':null,"
                            "'created_from_source':null}")
                                               << true;
        QTest::newRow("fractional seconds")
                << QByteArray(base).replace("05Z", "05.250Z") + j(",'sync_status':'x'}") << true;
        QTest::newRow("no sync_status") << base + "}" << false;
        // In a schedule record broadcast is a boolean, although CreateScheduleRequest sends it as
        // a text such as "all". The two must not be mixed up.
        QTest::newRow("broadcast a text")
                << base + j(",'sync_status':'synced','broadcast':'all'}") << false;
        QTest::newRow("date without zone")
                << QByteArray(base).replace("05Z", "05") + j(",'sync_status':'x'}") << false;
    }

    void records()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, decodes);
        try {
            const Schedule s = Schedule::fromJson(engine::parseEngineObject(document));
            QVERIFY(decodes);
            // None of the rows that decode gives these members a value, and a null has to read the
            // same as a missing member.
            QVERIFY(!s.stateful && !s.broadcast && !s.createdFromSource);
            // Writing the record out and reading it back must lose nothing, fractional seconds
            // included.
            QCOMPARE(Schedule::fromJson(engine::parseEngineObject(compact(s.toJson()))), s);
        } catch (const json::DecodeError &) {
            QVERIFY(!decodes);
        }
    }

    void requestBodies()
    {
        UpdateScheduleRequest update;
        QCOMPARE(compact(update.toJson()), QByteArray("{}"));
        // An unset member is left out of the body, but false is a value and must be sent;
        // otherwise a schedule could not be switched off.
        update.enabled = false;
        QCOMPARE(compact(update.toJson()), j("{'enabled':false}"));
        CreateScheduleRequest create;
        // Unlike the members of an update, cron and prompt are written even when they are empty.
        QCOMPARE(compact(create.toJson()), j("{'cron':'','prompt':''}"));
        create.broadcast = u"all"_qs;
        create.stateful = true;
        // Compared as objects, so member order does not matter. The outer parentheses keep the
        // commas of the braced list from splitting the macro's arguments.
        QCOMPARE(create.toJson(),
                 (QJsonObject {{u"cron"_qs, u""_qs},
                               {u"prompt"_qs, u""_qs},
                               {u"broadcast"_qs, u"all"_qs},
                               {u"stateful"_qs, true}}));
    }

    void lifecycle()
    {
        QVERIFY(wait(m_client->listSchedules()).isEmpty());
        CreateScheduleRequest create;
        create.cron = u"0 9 * * 1"_qs;
        create.prompt = u"Weekly report"_qs;
        create.broadcast = u"all"_qs;
        const Schedule made = wait(m_client->createSchedule(create));
        QJsonObject request = m_stub.lastRequest(u"/schedules"_qs);
        QCOMPARE(request[u"method"_qs].toString(), u"POST"_qs);
        QCOMPARE(headerOf(request, u"Content-Type"_qs), u"application/json"_qs);
        QCOMPARE(bodyOf(request),
                 (QJsonObject {{u"cron"_qs, u"0 9 * * 1"_qs},
                               {u"prompt"_qs, u"Weekly report"_qs},
                               {u"broadcast"_qs, u"all"_qs}}));
        // The request named no agent, so "default" comes from the answer. Likewise broadcast went
        // out as "all" and comes back as true.
        QCOMPARE(made.agent, u"default"_qs);
        QCOMPARE(made.broadcast, true);
        QVERIFY(made.enabled);

        UpdateScheduleRequest off;
        off.enabled = false;
        const Schedule updated = wait(m_client->updateSchedule(made.id, off));
        request = m_stub.lastRequest();
        QCOMPARE(request[u"method"_qs].toString(), u"PATCH"_qs);
        QCOMPARE(request[u"body"_qs].toString().toUtf8(), j("{'enabled':false}"));
        QVERIFY(!updated.enabled);
        // The list must hold this one schedule, equal in all compared members to what the PATCH
        // returned.
        QCOMPARE(wait(m_client->listSchedules()), QList<Schedule> {updated});

        wait(m_client->deleteSchedule(made.id));
        request = m_stub.lastRequest();
        QCOMPARE(request[u"method"_qs].toString(), u"DELETE"_qs);
        QCOMPARE(request[u"query"_qs].toString(), u"confirm=true"_qs);
        QVERIFY(wait(m_client->listSchedules()).isEmpty());
        // The schedule is already gone, so a second delete must surface the 404 and not pass as
        // success.
        QCOMPARE(failureOf<DaemonClientError>(m_client->deleteSchedule(made.id)).status(), 404);
    }

    void idsAreOneSegment()
    {
        const QJsonObject seeded {{u"id"_qs, u"a/b c"_qs},
                                  {u"agent"_qs, u"x"_qs},
                                  {u"cron"_qs, u"* * * * *"_qs},
                                  {u"prompt"_qs, u"p"_qs},
                                  {u"enabled"_qs, true},
                                  {u"sync_status"_qs, u"local"_qs},
                                  {u"created_at"_qs, u"2026-01-02T03:04:05.123Z"_qs}};
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           compact({{u"schedules"_qs, QJsonArray {seeded}}}));
        UpdateScheduleRequest prompt;
        prompt.prompt = u"q"_qs;
        QCOMPARE(wait(m_client->updateSchedule(u"a/b c"_qs, prompt)).prompt, u"q"_qs);
        // Unescaped, the slash in "a/b c" would split the id into two path segments. It becomes
        // %2F and the space becomes %20.
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(), u"/schedules/a%2Fb%20c"_qs);
        const int before = m_stub.requests().size();
        QVERIFY_THROWS_EXCEPTION(DaemonClientError, wait(m_client->deleteSchedule(u".."_qs)));
        QVERIFY_THROWS_EXCEPTION(DaemonClientError, wait(m_client->scheduleLastRun(u"."_qs, 5)));
        // Percent-encoding leaves dots as they are, so "." and ".." would still act as path steps.
        // The unchanged count shows that both calls failed before a request was sent.
        QCOMPARE(m_stub.requests().size(), before);
        wait(m_client->deleteSchedule(u"a/b c"_qs));
    }

    void lastRun()
    {
        const QJsonObject seeded {{u"id"_qs, u"s9"_qs},
                                  {u"agent"_qs, u"x"_qs},
                                  {u"cron"_qs, u"* * * * *"_qs},
                                  {u"prompt"_qs, u"p"_qs},
                                  {u"enabled"_qs, true},
                                  {u"sync_status"_qs, u"local"_qs},
                                  {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs}};
        QJsonArray turns;
        // Eight turns numbered 0 to 7, even ones from the user and odd ones from the assistant.
        // With a limit of 5 the answer must still end with number 7, an assistant turn.
        for (int i = 0; i < 8; ++i)
            turns.append(QJsonObject {{u"role"_qs, i % 2 ? u"assistant"_qs : u"user"_qs},
                                      {u"text"_qs, QString::number(i)}});
        const QJsonObject run {{u"last_run_at"_qs, QJsonValue::Null},
                               {u"session_id"_qs, u"sess-1"_qs},
                               {u"agent_name"_qs, u"x"_qs},
                               {u"turns"_qs, turns}};
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           compact({{u"schedules"_qs, QJsonArray {seeded}},
                                    {u"last_runs"_qs, QJsonObject {{u"s9"_qs, run}}}}));
        const ScheduleLastRun last = wait(m_client->scheduleLastRun(u"s9"_qs, 5));
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/schedules/s9/last-run?max_turns=5"_qs);
        QVERIFY(!last.lastRunAt);
        QCOMPARE(last.sessionId, u"sess-1"_qs);
        QCOMPARE(last.turns.size(), 5);
        QCOMPARE(last.turns.last(), (ScheduleLastRunTurn {u"assistant"_qs, u"7"_qs}));

        // The run's members are required, "last_run_at" aside.
        m_stub.failNext(u"GET"_qs, u"/schedules/s9/last-run"_qs, 200,
                        j("{'last_run_at':'2026-01-02T03:04:05Z','agent_name':'x','turns':[]}"));
        // The answer above has status 200 but no session_id, so the failure comes from decoding
        // and must reach the caller.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, wait(m_client->scheduleLastRun(u"s9"_qs, 1)));
        // A schedule without its required members is left out of the list.
        m_stub.failNext(u"GET"_qs, u"/schedules"_qs, 200,
                        j("{'schedules':[{'id':'s','agent':'a','cron':'c','prompt':'p',"
                          "'enabled':true,'created_at':'2026-01-02T03:04:05Z'}]}"));
        // The one entry lacks sync_status. Here the bad entry is dropped without an error, whereas
        // scheduleLastRun throws.
        QVERIFY(wait(m_client->listSchedules()).isEmpty());
        // An update without values is sent as {}.
        wait(m_client->updateSchedule(u"s9"_qs, {}));
        QCOMPARE(m_stub.lastRequest()[u"body"_qs].toString(), u"{}"_qs);
        m_stub.failNext(u"PATCH"_qs, u"/schedules/s9"_qs, 500, j("{'error':'boom'}"));
        const DaemonClientError refused =
                failureOf<DaemonClientError>(m_client->updateSchedule(u"s9"_qs, {}));
        // The error keeps the HTTP status, and its text is the "error" member of the JSON body.
        QCOMPARE(refused.status(), 500);
        QCOMPARE(refused.text(), u"boom"_qs);
    }
};

QTEST_GUILESS_MAIN(TestScheduleRoutes)
#include "tst_schedule_routes.moc"

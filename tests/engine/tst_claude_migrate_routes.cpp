// Importing another assistant's configuration: the preview and apply
// records (required members, absent against empty, the count that is a
// number or a yes/no, identities), the error answers' mapping with the
// plain 404 of an engine without the routes, the descriptions, and the two
// routes against the stand-in engine (bodies, headers, errors).

#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "engine/records/ClaudeMigrateRecords.h"
#include "engine/records/EngineJson.h"
#include "support/StubEngineProcess.h"

#include <QJsonDocument>
#include <QTest>

#include "RouteTestText.h"
#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::bodyOf;
using vantor::test::compact;
using vantor::test::headerOf;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;
using Case = ClaudeMigrateError::Case;

namespace {

// The text stops before its closing brace, so a user adds either "}" or further members and then
// "}". Several rows also cut or rename pieces of it by plain text replacement, so a changed key or
// date here must be changed in those rows too.
const QByteArray previewBase = j(
        "{'plan_id':'p1','expires_at':'2030-01-02T03:04:05.250Z',"
        "'source_paths_symbolic':{'claude_home':'~/.claude','claude_user_config':'~/.claude.json',"
        "'target':'~/.orlo'},'target_path_symbolic':'~/.orlo',"
        "'summary':{'skills':{'to_import':1,'to_skip_conflict':0},"
        "'agents':{'to_import':0,'to_skip_conflict':0},"
        "'commands':{'to_import':0,'to_skip_conflict':0},"
        "'global_rules':{'to_import':1,'to_skip_conflict':0,'present':true},"
        "'mcp_servers':{'to_import':0,'to_skip_conflict':0}},'items':{}");

// Parsing and decoding are one step for the tests, so the document has to be complete JSON by the
// time it gets here.
ClaudeMigratePreview preview(const QByteArray &document)
{
    return ClaudeMigratePreview::fromJson(engine::parseEngineObject(document));
}

ClaudeMigrateApplyResult result(const QByteArray &document)
{
    return ClaudeMigrateApplyResult::fromJson(engine::parseEngineObject(document));
}

} // namespace

// One engine process and one client serve the whole class. The record, count, error and
// description tests work on values alone; only routes() sends requests, and it needs
// initTestCase() to have succeeded.
class TestClaudeMigrateRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created only once the stub runs, because its port is not known earlier. Being declared after
    // m_stub, it is destroyed first, so the client is gone before the engine it talks to.
    std::unique_ptr<DaemonClient> m_client;

private Q_SLOTS:
    void initTestCase()
    {
        // A failed QVERIFY returns at once, so no client is built for an engine that did not
        // start, and Qt Test then skips the test functions.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // Qt Test calls this before each test function and, for the data-driven ones, before each row,
    // so no row meets what an earlier test arranged in the stub.
    void init() { m_stub.reset(); }

    void previewRecords_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("decodes");
        // The items object is empty here and the document still decodes, so the lists inside it
        // are optional while the counts in the summary are given in full.
        QTest::newRow("least") << previewBase + "}" << true;
        // The replacement works in place, which is why each row first makes its own QByteArray
        // from the constant.
        QTest::newRow("without fractional seconds")
                << QByteArray(previewBase).replace("05.250Z", "05Z") + "}" << true;
        // Renaming the key leaves valid JSON with an unknown member in place of the required one,
        // so the refusal has to come from the record and not from the parser.
        QTest::newRow("expiry missing")
                << QByteArray(previewBase).replace("expires_at", "expires") + "}" << false;
        // The quotes are part of the replaced text; without them the row would hold the string
        // "null" and test the same thing as a date that cannot be read.
        QTest::newRow("expiry null")
                << QByteArray(previewBase).replace("\"2030-01-02T03:04:05.250Z\"", "null") + "}"
                << false;
        QTest::newRow("expiry not a date")
                << QByteArray(previewBase).replace("2030-01-02T03:04:05.250Z", "soon") + "}"
                << false;
        QTest::newRow("summary without global rules")
                << QByteArray(previewBase).replace("global_rules", "rules") + "}" << false;
        QTest::newRow("no plan id")
                << QByteArray(previewBase).replace("plan_id", "plan") + "}" << false;
        // The added members bring the closing brace with them, unlike the other rows, which add it
        // separately.
        QTest::newRow("everything") << previewBase
                        + j(",'plan_hash':'h','conflicts':[{'category':'skills','name':'review',"
                            "'reason':'exists'}],'warnings':[{'kind':'k','keys':['A']}],"
                            "'mcp_missing_env_keys':[{'server':'gh','keys':['T']}],"
                            "'mcp_unsupported_fields':[{'server':'x','fields':['f']}],"
                            "'source_errors':{'claude_home':'unreadable'}}")
                                    << true;
    }
    void previewRecords()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, decodes);
        // Both outcomes are checked by where control ends up. A document that decodes against
        // expectation stops at QVERIFY(decodes), and a refusal of a good one fails in the handler.
        // A DecodeError from the second read, of the written text, also lands there and fails the
        // row.
        try {
            const ClaudeMigratePreview p = preview(document);
            QVERIFY(decodes);
            // What it writes reads back the same.
            QCOMPARE(preview(compact(p.toJson())), p);
        } catch (const json::DecodeError &) {
            QVERIFY(!decodes);
        }
    }

    // Absent and empty differ; a map's keys stay as sent; identities.
    void previewMembers()
    {
        // Null reads as no list at all, while [] reads as a list that is present and empty.
        // Equality has to keep the two apart, or a round trip could turn one into the other
        // unnoticed.
        const ClaudeMigratePreview nullConflicts = preview(previewBase + j(",'conflicts':null}"));
        const ClaudeMigratePreview emptyConflicts = preview(previewBase + j(",'conflicts':[]}"));
        QCOMPARE(nullConflicts.conflicts, std::nullopt);
        QCOMPARE(emptyConflicts.conflicts, QList<MigrateConflict>());
        QVERIFY(!(nullConflicts == emptyConflicts));
        const ClaudeMigratePreview errors =
                preview(previewBase + j(",'source_errors':{'claude_home':'x'}}"));
        // The underscore matters: this key is data, not a member name, so any renaming applied to
        // member names must leave it alone.
        QCOMPARE(errors.sourceErrors->keys(), QStringList {u"claude_home"_qs});
        // The fraction .250 has to arrive as 250 milliseconds, and the trailing Z as UTC.
        QCOMPARE(preview(previewBase + "}").expiresAt,
                 QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5, 250), Qt::UTC));
        // No skills list in the items.
        QCOMPARE(preview(previewBase + "}").items.skills, std::nullopt);

        // The two conflicts differ only in their reason. The identity is built from category and
        // name, giving "skills/review" for both, so equal identities do not imply equal records.
        const MigrateConflict a {u"skills"_qs, u"review"_qs, u"exists"_qs};
        const MigrateConflict b {u"skills"_qs, u"review"_qs, u"renamed"_qs};
        QCOMPARE(a.id(), u"skills/review"_qs);
        QCOMPARE(a.id(), b.id());
        QVERIFY(!(a == b));
    }

    void applyRecords_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("decodes");
        // Puts one category's counts into an otherwise valid answer, so a refusal can only come
        // from the skills part. The argument is a whole JSON object in the same single-quoted
        // style as the rest.
        const auto counts = [](const char *skills) -> QByteArray {
            return j("{'result':'applied','imported':{'skills':") + j(skills)
                    + j(",'agents':{'completed':0,'planned':0},"
                        "'commands':{'completed':0,'planned':0},"
                        "'global_rules':{'completed':true,'planned':true},"
                        "'mcp_servers':{'completed':0,'planned':0}}}");
        };
        QTest::newRow("result alone") << j("{'result':'applied'}") << true;
        // The two members of one pair are typed independently: completed is a yes/no here while
        // planned is a number.
        QTest::newRow("yes and a number") << counts("{'completed':true,'planned':1}") << true;
        QTest::newRow("two numbers") << counts("{'completed':2,'planned':3}") << true;
        // The digits are quoted, and text is not converted to a number, so '2' is refused where 2
        // is read.
        QTest::newRow("a count as text") << counts("{'completed':'2','planned':3}") << false;
        QTest::newRow("no result") << j("{'imported':null}") << false;
        QTest::newRow("a failure")
                << j("{'result':'partial_applied','applied_at':'2030-01-02T03:04:05Z',"
                     "'failure':{'category':'skills','item':'x','reason':'io','detail':'d'},"
                     "'manifest_id':'m'}")
                << true;
        // The failure itself may be left out, as the first row shows, but once it is there its
        // detail is required.
        QTest::newRow("a failure without detail")
                << j("{'result':'x','failure':{'category':'skills','item':'x','reason':'io'}}")
                << false;
    }
    void applyRecords()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, decodes);
        try {
            const ClaudeMigrateApplyResult r = result(document);
            QVERIFY(decodes);
            // Writing and reading again must give an equal record, so a member lost or changed in
            // toJson() shows up here.
            QCOMPARE(result(compact(r.toJson())), r);
        } catch (const json::DecodeError &) {
            QVERIFY(!decodes);
        }
    }

    void countValues()
    {
        const auto r = result(j("{'result':'applied','imported':{"
                                "'skills':{'completed':true,'planned':1},"
                                "'agents':{'completed':2,'planned':3},"
                                "'commands':{'completed':0,'planned':0},"
                                "'global_rules':{'completed':false,'planned':true},"
                                "'mcp_servers':{'completed':0,'planned':0}}}"));
        const auto &skills = r.imported->skills;
        QCOMPARE(skills.completed.boolValue(), true);
        // A yes/no does not pass for a number: true has a bool value and no int value, rather than
        // reading as 1.
        QCOMPARE(skills.completed.intValue(), std::nullopt);
        QCOMPARE(skills.planned.intValue(), 1);
        QCOMPARE(r.imported->agents.completed.intValue(), 2);
        // Each count is written in the form it was read in, so true does not become 1, nor 1 true.
        QCOMPARE(compact(r.imported->skills.toJson()), j("{'completed':true,'planned':1}"));
    }

    void errorAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The enum travels as an int, so it needs no metatype of its own; errorAnswers() casts the
        // actual case the same way before comparing.
        QTest::addColumn<int>("errorCase");
        QTest::addColumn<QString>("detail");
        // Rows without a detail expect an empty one. For "expired" that means the code from the
        // body is not repeated as detail, while "stale without message" does expect its code
        // there.
        const auto row = [](const char *name, int status, QByteArray body, Case c,
                            QString detail = {}) {
            QTest::newRow(name) << status << body << int(c) << detail;
        };
        row("not found", 404, j("{'error':'CLAUDE_NOT_FOUND'}"), Case::claudeNotFound);
        // Only the raw text body leads to engineOutdated. Any other text with the same status
        // stays a server error that carries the text, as the next row shows.
        row("plain 404", 404, "404 page not found\n", Case::engineOutdated);
        row("other text", 404, "nope", Case::server, u"nope"_qs);
        // The same words inside a JSON record do not count as the plain 404, since an engine that
        // answers with a record does know the route.
        row("record naming the plain 404", 404, j("{'error':'x','message':'404 page not found'}"),
            Case::server, u"404 page not found"_qs);
        // The length is given explicitly, and the bytes form no valid UTF-8, so there is no text
        // to show and the fixed wording is used.
        row("not UTF-8", 404, QByteArray("\xff\xfe\xfd", 3), Case::server, u"Unknown error"_qs);
        // The message is preferred as the detail; the next row shows the error code standing in
        // when no message is sent.
        row("stale", 409, j("{'error':'plan_stale','message':'x'}"), Case::planStale, u"x"_qs);
        row("stale without message", 409, j("{'error':'plan_stale'}"), Case::planStale,
            u"plan_stale"_qs);
        // Without an error code the body is not treated as an error record, so the detail is the
        // whole JSON text and not just the message in it.
        row("message, no error", 409, j("{'message':'x'}"), Case::server, j("{'message':'x'}"));
        row("apply failed in capitals", 500, j("{'error':'APPLY_FAILED'}"), Case::applyFailed,
            u"APPLY_FAILED"_qs);
        row("expired", 410, j("{'error':'plan_expired'}"), Case::planExpired);
        // Code and status have to match together: plan_expired means planExpired with 410, but
        // with 404 it falls back to a server error that names the code.
        row("expired code with 404", 404, j("{'error':'plan_expired'}"), Case::server,
            u"plan_expired"_qs);
        row("plan lost", 404, j("{'error':'plan_not_found'}"), Case::planNotFound);
        row("busy", 409, j("{'error':'migration_in_progress'}"), Case::migrationInProgress);
        row("empty 502", 502, QByteArray(), Case::server, u"Unknown error"_qs);
    }
    void errorAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorCase);
        QFETCH(QString, detail);
        const ClaudeMigrateError error = DaemonClient::migrateErrorForAnswer(status, body);
        QCOMPARE(int(error.errorCase()), errorCase);
        QCOMPARE(error.detail(), detail);
        // The status is compared for the server case alone, because the typed cases are told apart
        // without it.
        if (error.errorCase() == Case::server)
            QCOMPARE(error.code(), status);
    }

    void descriptions()
    {
        QCOMPARE(ClaudeMigrateError::server(502, u"bad gateway"_qs).description(),
                 u"Daemon error (502): bad gateway"_qs);
        // The detail of a stale plan is kept in the error but does not show in its description, so
        // two different details read the same. An apply failure does show its detail.
        QCOMPARE(ClaudeMigrateError::planStale(u"x"_qs).description(),
                 ClaudeMigrateError::planStale(u"y"_qs).description());
        QCOMPARE(ClaudeMigrateError::planStale(u"x"_qs).description(),
                 u"Your Claude Code files changed since we previewed."_qs);
        QCOMPARE(ClaudeMigrateError::applyFailed(u"disk full"_qs).description(),
                 u"Import failed: disk full"_qs);
        // A message that looks like a placeholder stays as it is.
        QCOMPARE(ClaudeMigrateError::server(500, u"%1 %2"_qs).description(),
                 u"Daemon error (500): %1 %2"_qs);
    }

    // The two routes: bodies, the one header, and error answers.
    void routes()
    {
        const ClaudeMigratePreview p = wait(m_client->previewClaudeMigration());
        QCOMPARE(p.planId, u"plan-1"_qs);
        const QJsonObject previewRequest = m_stub.lastRequest(u"/migrate/claude-code/preview"_qs);
        QCOMPARE(previewRequest[u"method"].toString(), u"POST"_qs);
        // There is nothing to send, yet the body is an empty JSON object and not empty text, which
        // agrees with the JSON content type checked next.
        QCOMPARE(previewRequest[u"body"].toString(), u"{}"_qs);
        QCOMPARE(headerOf(previewRequest, u"Content-Type"_qs), u"application/json"_qs);
        QCOMPARE(headerOf(previewRequest, QString::fromLatin1(DaemonLocalPresence::headerName)),
                 QString());

        const ClaudeMigrateApplyResult r = wait(m_client->applyClaudeMigration(u"p1"_qs));
        QCOMPARE(r.result, u"applied"_qs);
        const QJsonObject applyRequest = m_stub.lastRequest(u"/migrate/claude-code/apply"_qs);
        // The body is compared as a whole, so an added member would fail the test as surely as a
        // wrong plan id.
        QCOMPARE(applyRequest[u"body"].toString().toUtf8(), j("{'plan_id':'p1'}"));

        // The engine's errors arrive typed.
        m_stub.failNext(u"POST"_qs, u"/migrate/claude-code/apply"_qs, 409,
                        j("{'error':'plan_stale'}"));
        // QFAIL returns from the function and throws nothing, so the handler below cannot swallow
        // it when the call wrongly succeeds.
        try {
            wait(m_client->applyClaudeMigration(u"p1"_qs));
            QFAIL("no error");
        } catch (const ClaudeMigrateError &error) {
            QCOMPARE(error.errorCase(), Case::planStale);
        }
        m_stub.failNext(u"POST"_qs, u"/migrate/claude-code/preview"_qs, 404,
                        "404 page not found\n");
        try {
            wait(m_client->previewClaudeMigration());
            QFAIL("no error");
        } catch (const ClaudeMigrateError &error) {
            // The plain 404 has to reach the error mapping with its body unchanged, or it would
            // come out as an ordinary server error.
            QCOMPARE(error.errorCase(), Case::engineOutdated);
        }
        // A success that is not a plan is a decoding failure.
        m_stub.failNext(u"POST"_qs, u"/migrate/claude-code/preview"_qs, 200, j("{'x':1}"));
        // The status is 200, so the error mapping plays no part; the body lacks plan_id and the
        // record's own decoding refuses it.
        try {
            wait(m_client->previewClaudeMigration());
            QFAIL("no error");
        } catch (const json::DecodeError &) {
        }
    }
};

QTEST_MAIN(TestClaudeMigrateRoutes)
#include "tst_claude_migrate_routes.moc"

/*
 * Drives one DaemonClient against one stub engine process and checks both ends of each call: what
 * the client decoded, and the request the stub recorded. The stub is started and given its skills
 * once, then reset before each test, so a test sees the seeded skills and only its own requests.
 * failNext scripts the answer to the next request for a method and path, with whatever status the
 * test wants, 200 included. The marketplace and badge tests send nothing and work on the records
 * alone.
 */
#include "engine/agents/AgentEditorClient.h"
#include "engine/agents/AgentRecords.h"
#include "engine/agents/AgentRoutes.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/MarketplaceRecords.h"
#include "engine/records/SkillRecords.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "RouteTestText.h"
#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::compact;
using vantor::test::headerOf;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

// Lets a test data column hold the enum, so securityBadge_data can store it and QFETCH can read it
// back. The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(vantor::SecurityBadge)

namespace {

// Gives the record tests the reader a fromJson takes, straight from text and without a request.
json::Reader reader(const QByteArray &text)
{
    return engine::parseEngineObject(text);
}

// One skill as the stub is seeded with it. The tests rely on the derived texts: "notes" gets the
// prompt "Do notes", which updateSkill expects back as the existing prompt.
QJsonObject skill(const QString &name, bool conflict = false)
{
    QJsonObject out {{u"name"_qs, name},
                     {u"description"_qs, QString(u"About "_qs + name)},
                     {u"prompt"_qs, QString(u"Do "_qs + name)},
                     {u"source"_qs, u"user"_qs},
                     {u"install_source"_qs, u"local"_qs},
                     {u"required_secrets"_qs,
                      QJsonArray {QJsonObject {{u"key"_qs, u"API_KEY"_qs},
                                               {u"label"_qs, u"API key"_qs},
                                               {u"required"_qs, true}}}}};
    // The key is added only when wanted, so an ordinary skill has no "conflict" key at all rather
    // than a false one.
    if (conflict)
        out.insert(u"conflict", true);
    return out;
}

} // namespace

class TestSkillRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created in initTestCase, since the port is known only once the stub runs. Being declared
    // after the stub, it is destroyed before it.
    std::unique_ptr<DaemonClient> m_client;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here ends initTestCase, and Qt Test then skips the test functions, so none of
        // them meets a null client.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
        // The names are chosen for the routes: "web search" has a space and "a/b" a slash, both of
        // which must be escaped in a path. "notes" carries the conflict flag, which makes a plain
        // update of it clash.
        m_stub.controlCall("POST", u"/control/skills"_qs,
                           compact({{u"skills"_qs,
                                     QJsonArray {skill(u"web search"_qs), skill(u"notes"_qs, true),
                                                 skill(u"a/b"_qs)}}}));
    }

    // Qt Test calls this before each test function and each data row. The seeded skills outlast
    // the reset, as listAndRead still counts three, while what earlier tests changed or recorded
    // must not leak into the next.
    void init() { m_stub.reset(); }

    // ---- The POST helpers.

    void postHelpers()
    {
        // Even a POST without a body is sent with the JSON content type.
        wait(m_client->post(EnginePath(u"/chrome/show")));
        QJsonObject request = m_stub.lastRequest(u"/chrome/show"_qs);
        QCOMPARE(headerOf(request, u"Content-Type"_qs), u"application/json"_qs);
        QCOMPARE(request[u"body"_qs].toString(), QString());
        // Without a map no body; an empty map is "{}".
        wait(m_client->postFields(EnginePath(u"/chrome/show")));
        QCOMPARE(m_stub.lastRequest(u"/chrome/show"_qs)[u"body"_qs].toString(), QString());
        wait(m_client->postFields(EnginePath(u"/chrome/show"), QMap<QString, QString>()));
        QCOMPARE(m_stub.lastRequest(u"/chrome/show"_qs)[u"body"_qs].toString(), u"{}"_qs);
        // A 200 with any body is success; a 400 is the checked error.
        m_stub.failNext(u"POST"_qs, u"/cancel"_qs, 200, "not json");
        wait(m_client->postFields(EnginePath(u"/cancel"), QMap<QString, QString>()));
        m_stub.failNext(u"POST"_qs, u"/cancel"_qs, 400, j("{'error':'bad'}"));
        try {
            wait(m_client->postFields(EnginePath(u"/cancel"), QMap<QString, QString>()));
            // QFAIL records the failure and returns, so a call that wrongly succeeds cannot slip
            // past the catch block unnoticed.
            QFAIL("a 400 must fail");
        } catch (const DaemonClientError &e) {
            QCOMPARE(e.status(), 400);
            // The error's text is the value of the "error" key, not the raw body.
            QCOMPARE(e.text(), u"bad"_qs);
        }
        // DELETE carries its body.
        wait(m_client->clearSkillDisabledForDefaultAgent(u"notes"_qs));
        request = m_stub.lastRequest(u"/skills/disabled"_qs);
        QCOMPARE(request[u"method"_qs].toString(), u"DELETE"_qs);
        QCOMPARE(request[u"body"_qs].toString().toUtf8(), j("{'skill':'notes'}"));
    }

    // ---- Agents.

    void agentRawJSON_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QByteArray>("expected"); // empty: AgentConfigShapeError
        QTest::newRow("unknown keys kept") << j("{'name':'x','config':{'cwd':'/a','zz':{'k':1}}}")
                                           << j("{'cwd':'/a','zz':{'k':1}}");
        // A missing config and a null one both read as an empty object, so a caller gets an object
        // to edit in either case. Any other type is refused, as in the rows below.
        QTest::newRow("no config") << j("{'name':'x'}") << QByteArray("{}");
        QTest::newRow("null config") << j("{'name':'x','config':null}") << QByteArray("{}");
        QTest::newRow("config a list") << j("{'name':'x','config':[1]}") << QByteArray();
        QTest::newRow("config a text") << j("{'name':'x','config':'x'}") << QByteArray();
        QTest::newRow("document a list") << QByteArray("[1]") << QByteArray();
    }

    void agentRawJSON()
    {
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, expected);
        // Scripted with status 200, so the client takes its success path and only the shape of the
        // document decides the outcome.
        m_stub.failNext(u"GET"_qs, u"/agents/main"_qs, 200, document);
        try {
            const JSONValue config = wait(m_client->agentRawJSON(u"main"_qs));
            // Reached only when the call returned. For a row with no expected value that is
            // already the failure, and it is caught before the empty text would be parsed.
            QVERIFY2(!expected.isEmpty(), "a config that is not an object must fail");
            QCOMPARE(config, JSONValue::parse(expected));
        } catch (const AgentConfigShapeError &) {
            // The shape error is right only for rows that expect it. An exception of another type
            // is not caught here and fails the test.
            QVERIFY(expected.isEmpty());
        }
    }

    void agentLifecycle()
    {
        // One agent is followed from creation to deletion. The steps build on each other: each
        // reads back what the ones before it stored.
        CreateAgentRequest create;
        create.displayName = u"Tax Helper"_qs;
        create.prompt = u"Help with taxes"_qs;
        const AgentDetail made = wait(m_client->createAgent(create));
        // The name is derived from the display name, "Tax Helper" giving "tax-helper". The later
        // routes are built from this returned name.
        QCOMPARE(made.name, u"tax-helper"_qs);

        wait(m_client->putAgentCommand(made.name, u"file"_qs, u"File the return"_qs));
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/agents/tax-helper/commands/file"_qs);
        QCOMPARE(m_stub.lastRequest()[u"body"_qs].toString().toUtf8(),
                 j("{'content':'File the return'}"));
        AgentSkill addition;
        addition.name = u"web search"_qs;
        addition.description = u"Search"_qs;
        wait(m_client->putAgentSkill(made.name, addition));
        // The space in the skill's name reaches the engine as %20. The target holds the path
        // alone; the query is recorded under its own key.
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/agents/tax-helper/skills/web%20search"_qs);
        AgentConfig config;
        config.cwd = u"/srv/tax"_qs;
        wait(m_client->putAgentConfig(made.name, config));
        // Read back in a separate request, so this shows what the engine stored, not what the
        // client sent.
        AgentDetail detail = wait(m_client->agentDetail(made.name));
        QCOMPARE(detail.config->cwd, u"/srv/tax"_qs);
        QCOMPARE(detail.commands->value(u"file"_qs), u"File the return"_qs);
        QCOMPARE(detail.skills->size(), 1);
        // Usage is looked up by the skill's name, so the skill just written to this agent is
        // enough to list it.
        QCOMPARE(wait(m_client->skillUsage(u"web search"_qs)).agents,
                 QStringList {u"tax-helper"_qs});

        UpdateAgentRequest update;
        update.prompt = u"Careful with taxes"_qs;
        // The update takes the config as a JSONValue, not as an AgentConfig, and agentRawJSON
        // reads it back the same way. The extra keys and both numbers, 1.0 and 3, must survive the
        // trip.
        update.config = JSONValue::parse(j("{'cwd':'/srv/tax','ratio':1.0,'n':3}"));
        detail = wait(m_client->updateAgent(made.name, update));
        QCOMPARE(detail.prompt, u"Careful with taxes"_qs);
        QCOMPARE(wait(m_client->agentRawJSON(made.name)),
                 JSONValue::parse(j("{'cwd':'/srv/tax','ratio':1.0,'n':3}")));

        wait(m_client->deleteAgentCommand(made.name, u"file"_qs));
        wait(m_client->deleteAgentSkill(made.name, u"web search"_qs));
        wait(m_client->deleteAgentConfig(made.name));
        // With its config deleted, the agent still answers, with an empty object as in the "no
        // config" row above.
        QCOMPARE(wait(m_client->agentRawJSON(made.name)), JSONValue(JSONValue::Object()));

        // Deletion goes through the editor's client, which works on the same DaemonClient, so the
        // stub's last request shows that it adds the confirmation.
        DaemonAgentEditorClient editor(*m_client);
        wait(editor.deleteAgent(made.name));
        QCOMPARE(m_stub.lastRequest()[u"query"_qs].toString(), u"confirm=true"_qs);
        try {
            wait(m_client->agentDetail(made.name));
            QFAIL("the agent was deleted");
        } catch (const DaemonClientError &e) {
            // The engine's error code is compared, which tells a missing agent apart from other
            // failures.
            QCOMPARE(e.code(), u"agent_not_found"_qs);
        }
    }

    void agentWritesWithoutResult()
    {
        // 204 with an empty body: success without a result, a decoding error with one.
        m_stub.failNext(u"PUT"_qs, u"/agents/main/config"_qs, 204, {});
        // putAgentConfig has nothing to decode, so the empty body is fine.
        wait(m_client->putAgentConfig(u"main"_qs, AgentConfig()));
        m_stub.failNext(u"POST"_qs, u"/agents"_qs, 204, {});
        CreateAgentRequest create;
        create.displayName = u"X"_qs;
        // createAgent has to return an AgentDetail, and an empty body cannot give one, although
        // the status says success.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, wait(m_client->createAgent(create)));
        // Dot segments never leave the client.
        QVERIFY_THROWS_EXCEPTION(DaemonClientError, wait(m_client->deleteAgent(u".."_qs)));
        QVERIFY_THROWS_EXCEPTION(DaemonClientError,
                                 wait(m_client->putAgentCommand(u"main"_qs, u"."_qs, u"x"_qs)));
        // Only the two scripted calls were recorded, so both dot names were refused before
        // anything was sent. The exact count depends on init() having cleared the requests of
        // earlier tests.
        QCOMPARE(m_stub.requests().size(), 2);
    }

    // ---- Installed skills.

    void listAndRead()
    {
        const QList<SkillSummary> skills = wait(m_client->listSkills());
        QCOMPARE(skills.size(), 3);
        // Found by name, so the test does not depend on the order of the list. The reference
        // points into the list, which therefore has to stay alive while it is used.
        const SkillSummary &search = *std::find_if(skills.cbegin(), skills.cend(),
                                                   [](auto &s) { return s.name == u"web search"; });
        QCOMPARE(search.installSource, u"local"_qs);
        QCOMPARE(search.requiredSecrets->first(),
                 (SecretSpec {u"API_KEY"_qs, u"API key"_qs, true}));
        // The seed has no such key, so the field must be unset.
        QVERIFY(!search.marketplaceSlug);
        const SkillDetail detail = wait(m_client->skillDetail(u"a/b"_qs));
        QCOMPARE(detail.prompt, u"Do a/b"_qs);
        // The slash is sent as %2F, which keeps "a/b" one path segment. Sent bare, it would name a
        // "b" below the skill "a".
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(), u"/skills/a%2Fb"_qs);

        // One skill without a description is left out; the others list.
        m_stub.failNext(u"GET"_qs, u"/skills"_qs, 200,
                        j("{'skills':[{'name':'x','description':'d','source':'s'},"
                          "{'name':'y','source':'s'}]}"));
        const QList<SkillSummary> listed = wait(m_client->listSkills());
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().name, u"x"_qs);
    }

    void defaultAgentSwitch()
    {
        wait(m_client->setSkillDisabledForDefaultAgent(u"notes"_qs));
        QCOMPARE(m_stub.lastRequest(u"/skills/disabled"_qs)[u"body"_qs].toString().toUtf8(),
                 j("{'skill':'notes'}"));
        // Fetches the list anew on each call, so it reports the engine's state after the last
        // change. A skill without the flag counts as enabled.
        auto disabled = [this] {
            for (const SkillSummary &s : wait(m_client->listSkills()))
                if (s.name == u"notes")
                    return s.defaultAgentDisabled.value_or(false);
            return false;
        };
        QVERIFY(disabled());
        wait(m_client->clearSkillDisabledForDefaultAgent(u"notes"_qs));
        QVERIFY(!disabled());
    }

    void updateSkill()
    {
        wait(m_client->updateSkill(u"web search"_qs, u"Find"_qs, u"Search the web"_qs));
        QJsonObject request = m_stub.lastRequest();
        QCOMPARE(request[u"target"_qs].toString(), u"/skills/web%20search"_qs);
        // Without force the query is empty, which leaves the engine free to report a clash.
        QCOMPARE(request[u"query"_qs].toString(), QString());
        // Compared as parsed objects, because the order of the keys in the body does not matter.
        QCOMPARE(QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object(),
                 (QJsonObject {{u"description"_qs, u"Find"_qs},
                               {u"prompt"_qs, u"Search the web"_qs}}));

        // The seeded conflict flag makes the stub refuse this update. The client turns the refusal
        // into an error that carries both versions, the stored text and the proposed one, so a
        // caller can show them side by side.
        try {
            wait(m_client->updateSkill(u"notes"_qs, u"New"_qs, u"New prompt"_qs));
            QFAIL("a clash must fail");
        } catch (const SkillAlreadyExistsError &e) {
            QCOMPARE(e.existingName, u"notes"_qs);
            QCOMPARE(e.existingPrompt, u"Do notes"_qs);
            QCOMPARE(e.newDescription, u"New"_qs);
            QCOMPARE(e.newPrompt, u"New prompt"_qs);
        }
        // The same update with force set adds the query and goes through, and the detail read next
        // shows the new prompt in place of "Do notes".
        wait(m_client->updateSkill(u"notes"_qs, u"New"_qs, u"New prompt"_qs, true));
        QCOMPARE(m_stub.lastRequest()[u"query"_qs].toString(), u"force=true"_qs);
        QCOMPARE(wait(m_client->skillDetail(u"notes"_qs)).prompt, u"New prompt"_qs);

        // A 409 body without "new_prompt" is a decoding error.
        m_stub.failNext(u"PUT"_qs, u"/skills/notes"_qs, 409,
                        j("{'existing_name':'n','existing_description':'d',"
                          "'existing_prompt':'p','new_description':'d'}"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 wait(m_client->updateSkill(u"notes"_qs, u"d"_qs, u"p"_qs)));
    }

    void secretsAndDelete()
    {
        wait(m_client->putSkillSecrets(u"web search"_qs,
                                       {{u"API_KEY"_qs, u"k-1"_qs}, {u"OTHER"_qs, u"k-2"_qs}}));
        // Only the names of the stored secrets come back; the values "k-1" and "k-2" are not part
        // of this list.
        QCOMPARE(*wait(m_client->skillDetail(u"web search"_qs)).configuredSecrets,
                 (QStringList {u"API_KEY"_qs, u"OTHER"_qs}));
        // An empty map is still sent, as "{}", and it clears nothing: API_KEY is there in the
        // check after the next deletion. Writing secrets therefore adds to the stored ones and
        // does not replace them.
        wait(m_client->putSkillSecrets(u"web search"_qs, {}));
        QCOMPARE(m_stub.lastRequest()[u"body"_qs].toString(), u"{}"_qs);
        wait(m_client->deleteSkillSecret(u"web search"_qs, u"OTHER"_qs));
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/skills/web%20search/secrets/OTHER"_qs);
        QCOMPARE(*wait(m_client->skillDetail(u"web search"_qs)).configuredSecrets,
                 QStringList {u"API_KEY"_qs});
        try {
            // Fails in the engine with a 404, not in the client, so the request was recorded and
            // its escaping can be checked below: the space as %20, the slash as %2F.
            wait(m_client->deleteSkillSecret(u"web search"_qs, u"a key/x"_qs));
            QFAIL("an unknown secret must fail");
        } catch (const DaemonClientError &e) {
            QCOMPARE(e.status(), 404);
        }
        QCOMPARE(m_stub.lastRequest()[u"target"_qs].toString(),
                 u"/skills/web%20search/secrets/a%20key%2Fx"_qs);
        wait(m_client->deleteSkillSecrets(u"web search"_qs));
        // After all secrets are deleted the list is present but empty, not absent.
        QVERIFY(wait(m_client->skillDetail(u"web search"_qs)).configuredSecrets->isEmpty());

        wait(m_client->deleteSkill(u"a/b"_qs));
        QCOMPARE(m_stub.lastRequest()[u"query"_qs].toString(), u"confirm=true"_qs);
        // Three skills were seeded and one was just deleted.
        QCOMPARE(wait(m_client->listSkills()).size(), 2);
    }

    // ---- Marketplace records.

    void marketplaceListing()
    {
        // Left without its closing brace on purpose, so each case below can add its own keys and
        // then close the object.
        const QByteArray bare = j("{'slug':'s','name':'N','description':'D','author':'A'");
        const MarketplaceEntry entry = MarketplaceEntry::fromJson(
                reader(bare + j(",'installed':false,'downloads':null}")));
        // "downloads" was null and the other keys were missing; both read as an unset field.
        QVERIFY(!entry.license && !entry.downloadUrl && !entry.homepage && !entry.downloads
                && !entry.stars && !entry.version && !entry.security);
        // Closed at once, the object lacks "installed", which makes it the required key that the
        // entry above had and this one has not.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, MarketplaceEntry::fromJson(reader(bare + "}")));
        const MarketplaceEntryDetail detail = MarketplaceEntryDetail::fromJson(
                reader(bare
                       + j(",'installed':true,'download_url':'https://x.invalid/p.zip',"
                           "'security':{'scanned_at':'yesterday'},'preview':'# P'}")));
        QCOMPARE(detail.downloadUrl, u"https://x.invalid/p.zip"_qs);
        // The scan time is kept as the text it came as, so a word that is no date does not fail
        // the record.
        QCOMPARE(detail.security->scannedAt, u"yesterday"_qs);
        // Writing the record out and reading it again must give an equal one, so no field may be
        // lost in toJson.
        QCOMPARE(MarketplaceEntryDetail::fromJson(reader(compact(detail.toJson()))), detail);

        // A bad listing is left out of its page; pages differing in one flag differ.
        const QByteArray page = j("{'total':2,'page':1,'size':20,'skills':[");
        // The same entry without "installed" threw when decoded alone. Inside a page it is dropped
        // and the page still decodes, even though its total says 2.
        QVERIFY(MarketplaceListResponse::fromJson(reader(page + bare + "}]}")).skills.isEmpty());
        const MarketplaceListResponse one =
                MarketplaceListResponse::fromJson(reader(page + bare + j(",'installed':false}]}")));
        MarketplaceListResponse other = one;
        other.skills[0].installed = true;
        QVERIFY(!(one == other));

        // An empty list of agents is a valid answer, meaning that no agent uses the skill; a
        // missing list is an error.
        QCOMPARE(UsageResponse::fromJson(reader(j("{'skill':'s','agents':[]}"))).agents,
                 QStringList());
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 UsageResponse::fromJson(reader(j("{'skill':'s'}"))));

        QCOMPARE(marketplaceSortFromRaw(u"stars"), std::optional(MarketplaceSort::stars));
        // The match is exact, so another case of a known word is as unknown as a foreign word.
        QVERIFY(!marketplaceSortFromRaw(u"Stars"));
        QVERIFY(!marketplaceSortFromRaw(u"popular"));
        // The orders a page can be asked for, as the "sort" query words the
        // engine reads, in the picker's order; each reads back.
        QStringList sorts;
        // Checks each sort both ways, from value to word and back, and collects the words so that
        // their order can be compared afterwards.
        for (const MarketplaceSort sort : allMarketplaceSorts()) {
            sorts.append(rawValue(sort));
            QCOMPARE(marketplaceSortFromRaw(rawValue(sort)), std::optional(sort));
        }
        QCOMPARE(sorts, (QStringList {u"downloads"_qs, u"stars"_qs, u"name"_qs}));
    }

    void securityBadge_data()
    {
        QTest::addColumn<QString>("virustotal"); // "-" for absent
        QTest::addColumn<QString>("yarnbeck");
        QTest::addColumn<SecurityBadge>("badge");
        // Taken together, the rows show an order of checks: a verdict of "suspicious" decides
        // first, then a missing verdict, and only with both present does it matter whether both
        // are benign.
        QTest::newRow("both absent") << u"-"_qs << u"-"_qs << SecurityBadge::warningMissing;
        QTest::newRow("suspicious outranks missing")
                << u"SUSPICIOUS"_qs << u"-"_qs << SecurityBadge::warningSuspicious;
        // "clean" is not the word for a good verdict, but the missing second one is reported
        // before that counts.
        QTest::newRow("other word, one missing")
                << u"clean"_qs << u"-"_qs << SecurityBadge::warningMissing;
        // The words are matched without regard to case.
        QTest::newRow("benign both") << u"BENIGN"_qs << u"benign"_qs << SecurityBadge::ok;
        QTest::newRow("benign and empty")
                << u"benign"_qs << QString() << SecurityBadge::warningSuspicious;
        // With both verdicts present, a word other than "benign" is enough for the suspicious
        // badge, so an unfamiliar verdict never passes as ok.
        QTest::newRow("other word and benign")
                << u"unknown"_qs << u"benign"_qs << SecurityBadge::warningSuspicious;
    }

    void securityBadge()
    {
        QFETCH(QString, virustotal);
        QFETCH(QString, yarnbeck);
        QFETCH(SecurityBadge, badge);
        // Turns the "-" of the table into an unset verdict, which a plain QString column could not
        // tell from an empty one.
        const auto verdict = [](const QString &v) {
            return v == u"-" ? std::nullopt : std::optional<QString>(v);
        };
        const SecurityScan scan {verdict(virustotal), verdict(yarnbeck), std::nullopt};
        QCOMPARE(scan.badge(), badge);
    }
};

// Runs the tests under a QCoreApplication, which gives the client's network calls an event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestSkillRoutes)
#include "tst_skill_routes.moc"

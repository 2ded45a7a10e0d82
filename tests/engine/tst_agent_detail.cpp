/*
 * Checks the agent data types and the coordinator that caches each agent's default folder. Text
 * resolution, decoding and the configuration shape check run on literal values, while the route
 * tests send a real client to a stub engine process. The tests of overlapping and queued
 * coordinator work use a store in memory instead, whose delayed answers let operations on one
 * agent overlap and whose call list shows the order they ran in. The stub engine is started once
 * and reset before each test or data row, and asynchronous calls are driven to their end by wait.
 */
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/agents/AgentGuides.h"
#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// The rows carry plain variant maps because these can be written inline and stored in a test
// column; each value is taken over as text, empty ones included.
LocalizedString localized(const QVariantMap &entries)
{
    LocalizedString out;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        out.values.insert(it.key(), it.value().toString());
    return out;
}

// Text that does not parse, or whose top level is not an object, gives an empty object here and no
// error, so a typo in a literal shows up as missing members.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

JSONValue value(const QByteArray &text)
{
    return JSONValue::parse(text);
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The same path from bytes to record as a decoding caller takes: a required member that is missing
// or has the wrong type leaves as json::DecodeError.
AgentDetail readDetail(const QByteArray &text)
{
    return AgentDetail::fromJson(json::Reader(json::parseObject(text)));
}

// Lets the event loop run once, as an engine answer would.
QCoro::Task<> answerLater()
{
    // The timer lives in the coroutine frame and so survives the suspension. Without a real
    // suspension here each store call would finish before the next one was made, and the tests of
    // shared and queued work would have nothing in flight.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
}

// A configuration store in memory that records each call and can fail.
class FakeConfigWriter : public AgentConfigWriting
{
public:
    // What the store holds, by agent name. Tests fill it directly and read it back to see what an
    // update left behind.
    QMap<QString, JSONValue> configs;
    // Reads of these names fail until the name is taken out again, which lets one test go from
    // failure to success.
    QSet<QString> failingReads;
    bool failUpdates = false;
    // Reads and updates in the order they reached the store, failed ones included, since an entry
    // is added before the delay and before any throw.
    QStringList calls;
    // The JSON body of each update, kept even when the update then fails.
    QList<QJsonObject> sentBodies;

    // The name is taken by value because the coroutine still needs it after its suspension, when a
    // caller's reference might be gone. Failure and content are looked up after the delay, so they
    // reflect the store at answer time. An unknown name answers {} and does not fail.
    QCoro::Task<JSONValue> readAgentConfig(QString name) override
    {
        calls.append(QString(u"read "_qs + name));
        co_await answerLater();
        if (failingReads.contains(name))
            throw DaemonClientError::serverError(500, u"read failed"_qs);
        co_return configs.value(name, JSONValue(JSONValue::Object()));
    }

    // Fails before the store changes, so a failed update leaves the old configuration in place.
    // The returned detail carries just the name.
    QCoro::Task<AgentDetail> updateAgent(QString name, UpdateAgentRequest request) override
    {
        calls.append(QString(u"update "_qs + name));
        sentBodies.append(request.toJson());
        co_await answerLater();
        if (failUpdates)
            throw DaemonClientError::serverError(500, u"update failed"_qs);
        // The configuration is replaced as a whole, not merged. A coordinator that sent its
        // patched member alone would therefore lose the others, and the tests would see it.
        configs.insert(name, request.config ? *request.config : JSONValue(JSONValue::Object()));
        AgentDetail detail;
        detail.name = name;
        co_return detail;
    }

    // Counts failed reads as well, which is what the retry tests rely on.
    int reads() const { return int(calls.filter(u"read "_qs).size()); }
};

// Handed to the coordinator as the current time, so that the retry delay can be tested by adding
// seconds to it instead of waiting.
const QDateTime failureTime = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

} // namespace

namespace vantor {
// Readable failure messages for state comparisons.
char *toString(const PersistedAgentCWDState &state)
{
    // QTest finds this overload by argument-dependent lookup, which is why it stands in the
    // namespace of the state type and not in the anonymous one. QTest releases the returned text
    // with delete[], so each case hands out a fresh qstrdup copy.
    switch (state.kind()) {
    case PersistedAgentCWDState::Kind::notFetched:
        return qstrdup("notFetched");
    case PersistedAgentCWDState::Kind::loaded:
        return qstrdup(
                qPrintable(QString(u"loaded("_qs + state.path().value_or(u"none"_qs) + u')')));
    case PersistedAgentCWDState::Kind::fetchFailed:
        return qstrdup(qPrintable(
                QString(u"fetchFailed("_qs + state.failedAt().toString(Qt::ISODate) + u')')));
    }
    return nullptr;
}
} // namespace vantor

// The stub process and the client are shared by all tests of the class; what must not leak from
// one test to the next is cleared by init.
class TestAgentDetail : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created after the stub has started, because the port is asked for then. Being declared after
    // the stub, it is also destroyed before it.
    std::unique_ptr<DaemonClient> m_client;

    // Stores an agent through the stub's control route, so the client under test plays no part in
    // the setup.
    void seedAgent(const QJsonObject &agent)
    {
        m_stub.controlCall("POST", u"/control/agents"_qs, compact(agent));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // Runs before every test function and every data row, so agents seeded by one of them are gone
    // for the next.
    void init() { m_stub.reset(); }

    // ---- Text resolution.

    void resolved_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QVariantMap>("entries");
        QTest::addColumn<QString>("expected");

        // The whole identifier is tried first: en-US has its own text, so the text for en is not
        // reached.
        QTest::newRow("exact identifier before its language")
                << "en-US"
                << "en"
                << "Latn" << QVariantMap {{"en-US", "US"}, {"en", "EN"}} << "US";
        // Cutting zh-Hans-CN at its hyphens leads through zh-Hans, which has no entry here, to zh.
        QTest::newRow("prefix cut at -")
                << "zh-Hans-CN"
                << "zh"
                << "Hans" << QVariantMap {{"zh", "ZH"}, {"en", "EN"}} << "ZH";
        // For sr-RS the script comes from the separate script field: language and script join to
        // sr-Latn, which is tried before the bare sr.
        QTest::newRow("language-script before the shorter prefixes")
                << "sr-RS"
                << "sr"
                << "Latn" << QVariantMap {{"sr-Latn", "LATN"}, {"sr", "SR"}} << "LATN";
        // An entry with empty text counts as no entry, so the search goes on from zh-Hans to zh
        // instead of returning nothing.
        QTest::newRow("empty candidate text is passed over")
                << "zh-Hans-CN"
                << "zh"
                << "Hans" << QVariantMap {{"zh-Hans", ""}, {"zh", "ZH"}} << "ZH";
        // The part from the @ on is dropped before matching, which leaves de-DE. The script is
        // empty, so it offers no candidate that could match.
        QTest::newRow("identifier cut before @") << "de-DE@collation=phonebk"
                                                 << "de"
                                                 << "" << QVariantMap {{"de-DE", "DE"}} << "DE";
        // Neither zh-Hans-CN nor its prefixes have a text, so en is used although ja is present
        // too.
        QTest::newRow("fallback en") << "zh-Hans-CN"
                                     << "zh"
                                     << "Hans" << QVariantMap {{"en", "EN"}, {"ja", "JA"}} << "EN";
        // Without en the keys are taken in sorted order, so ja comes before ko however the map was
        // written.
        QTest::newRow("first non-empty in sorted key order")
                << "zh-Hans-CN"
                << "zh"
                << "Hans" << QVariantMap {{"ko", "KO"}, {"ja", "JA"}} << "JA";
        // An empty en does not end the search; the remaining keys are tried in sorted order, and
        // de comes before fr.
        QTest::newRow("empty en skipped, then de")
                << "it-IT"
                << "it"
                << "Latn" << QVariantMap {{"en", ""}, {"fr", "FR"}, {"de", "DE"}} << "DE";
        QTest::newRow("empty en and de skipped, then fr")
                << "it-IT"
                << "it"
                << "Latn" << QVariantMap {{"en", ""}, {"fr", "FR"}, {"de", ""}} << "FR";
        QTest::newRow("other case does not match")
                << "zh-CN"
                << "zh"
                << "Hans" << QVariantMap {{"ZH-CN", "UPPER"}, {"en", "EN"}} << "EN";
        QTest::newRow("underscore does not match")
                << "zh-CN"
                << "zh"
                << "Hans" << QVariantMap {{"zh_CN", "UNDERSCORE"}, {"en", "EN"}} << "EN";
        // With nothing to choose from the result is an empty text, not a key or a placeholder.
        QTest::newRow("empty map") << "en-US"
                                   << "en"
                                   << "Latn" << QVariantMap() << "";
        QTest::newRow("only empty texts") << "en-US"
                                          << "en"
                                          << "Latn" << QVariantMap {{"en", ""}, {"de", ""}} << "";
    }

    void resolved()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, language);
        QFETCH(QString, script);
        QFETCH(QVariantMap, entries);
        QFETCH(QString, expected);
        QCOMPARE(localized(entries).resolved(LocaleIdentity {identifier, language, script}),
                 expected);
    }

    void resolvedForQtLocales()
    {
        // Qt names the territory; the script it infers reaches "zh-Hans" keys.
        const LocaleIdentity chinese = LocaleIdentity::fromLocale(QLocale(u"zh_CN"_qs));
        // The underscore of the Qt locale name becomes a hyphen. Keys are compared exactly, so
        // zh_CN as it stands would match no zh-CN entry.
        QCOMPARE(chinese.bcp47, u"zh-CN"_qs);
        QCOMPARE(chinese.languageCode, u"zh"_qs);
        QCOMPARE(chinese.scriptCode, u"Hans"_qs);
        const LocalizedString hans = localized({{"zh-Hans", "HANS"}, {"en", "EN"}});
        // From zh_CN Qt infers the script Hans, which leads to the zh-Hans text. For zh_TW the
        // script is Hant, no zh entry matches, and the search ends at en.
        QCOMPARE(hans.resolved(QLocale(u"zh_CN"_qs)), u"HANS"_qs);
        QCOMPARE(hans.resolved(QLocale(u"zh_TW"_qs)), u"EN"_qs);

        const LocalizedString empty;
        // The caller's fallback is used when no entry yields a text; hasText answers whether that
        // is so.
        QCOMPARE(empty.resolved(QLocale(u"de_DE"_qs), u"fallback"_qs), u"fallback"_qs);
        QVERIFY(!empty.hasText(QLocale(u"de_DE"_qs)));
        // A resolved text wins even over an empty fallback.
        QCOMPARE(hans.resolved(QLocale(u"de_DE"_qs), QString()), u"EN"_qs);
        QVERIFY(hans.hasText(QLocale(u"de_DE"_qs)));

        // Insertion order does not matter for equality or hashing.
        LocalizedString a, b;
        a.values.insert(u"en"_qs, u"x"_qs);
        a.values.insert(u"de"_qs, u"y"_qs);
        b.values.insert(u"de"_qs, u"y"_qs);
        b.values.insert(u"en"_qs, u"x"_qs);
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
    }

    // ---- Agent records.

    void detailDecoding_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("guidePrompts"); // -1: absent

        // The last column tells an absent list from an empty one: missing and null both read as
        // absent, while [] is present with zero entries.
        QTest::newRow("guide prompts")
                << QByteArray(R"({"name":"coder","prompt":"p","guide_prompts":[
                    {"title":{"en":"One"},"prompt":{"en":"First"}},
                    {"title":{"en":"Two","de":"Zwei"},"prompt":{"en":"Second"}}]})")
                << true << 2;
        // Both spellings of the key are read, guide_prompts as the engine writes it and
        // guidePrompts.
        QTest::newRow("guide prompts under the field name")
                << QByteArray(R"({"name":"coder","prompt":"p","guidePrompts":[
                    {"title":{"en":"One"},"prompt":{"en":"First"}}]})")
                << true << 1;
        QTest::newRow("no guide prompts")
                << QByteArray(R"({"name":"coder","prompt":"p"})") << true << -1;
        QTest::newRow("null guide prompts")
                << QByteArray(R"({"name":"coder","prompt":"p","guide_prompts":null})") << true
                << -1;
        QTest::newRow("empty guide prompts")
                << QByteArray(R"({"name":"coder","prompt":"p","guide_prompts":[]})") << true << 0;
        // The prompt has to be there but may be empty; the next row leaves it out and fails to
        // read.
        QTest::newRow("empty prompt")
                << QByteArray(R"({"name":"coder","prompt":""})") << true << -1;
        QTest::newRow("no prompt") << QByteArray(R"({"name":"coder"})") << false << -1;
        QTest::newRow("null name") << QByteArray(R"({"name":null,"prompt":"p"})") << false << -1;
        QTest::newRow("title as plain text")
                << QByteArray(R"({"name":"coder","prompt":"p","guide_prompts":[
                    {"title":"One","prompt":{"en":"First"}}]})")
                << false << -1;
        QTest::newRow("prompt text not a string")
                << QByteArray(R"({"name":"coder","prompt":"p","guide_prompts":[
                    {"title":{"en":"One"},"prompt":{"en":7}}]})")
                << false << -1;
        // The watch entry has no path. That one entry, deep inside the configuration, makes the
        // whole detail unreadable.
        QTest::newRow("wrong type deep in the config")
                << QByteArray(R"({"name":"coder","prompt":"p","config":{"watch":[{"glob":"*"}]}})")
                << false << -1;
        // Unknown members are skipped at the top and inside the configuration, so a newer engine
        // can add fields without breaking the reader.
        QTest::newRow("unknown keys ignored")
                << QByteArray(R"({"name":"coder","prompt":"p","future":1,"config":{"later":{}}})")
                << true << -1;
    }

    void detailDecoding()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, reads);
        QFETCH(int, guidePrompts);
        // Nothing is left to compare when reading must fail, so the row ends here and its count is
        // not used.
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, readDetail(document));
            return;
        }
        const AgentDetail detail = readDetail(document);
        QCOMPARE(detail.name, u"coder"_qs);
        QCOMPARE(detail.guidePrompts.has_value(), guidePrompts >= 0);
        if (detail.guidePrompts)
            QCOMPARE(detail.guidePrompts->size(), guidePrompts);
    }

    void detailMembersAndWriting()
    {
        // One document that mixes a null, left-out members, a key in upper case and nested lists,
        // read once and then written back, so that both directions are checked on the same data.
        const AgentDetail detail = readDetail(R"({"name":"coder","prompt":"Be brief",
            "display_name":null,"builtin":true,
            "commands":{"DEPLOY_NOW":"ship it"},
            "config":{"cwd":"~/work","agent":{"max_iterations":25,"effort_tier":"xhigh"}},
            "guide_prompts":[{"title":{"en":"Two","de":"Zwei"},"prompt":{"en":"Second"}}],
            "examples":[{"turns":[{"role":"Assistant","text":{"en":"hi"},
                         "tool_runs":[{"tool":"grep","summary":{"en":"searched"}}]}]}]})");
        // A flag that is given is read; overridden is missing from the document and falls back to
        // false.
        QVERIFY(detail.builtin);
        QVERIFY(!detail.overridden);
        QVERIFY(!detail.displayName);
        QCOMPARE(*detail.config->cwd, u"~/work"_qs);
        // The explicit qint64 gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(*detail.config->agent->maxIterations, qint64(25));
        // There is no de-AT text, so the identifier is cut to de and finds Zwei.
        QCOMPARE(detail.guidePrompts->first().title.resolved(LocaleIdentity {"de-AT", "de", ""}),
                 u"Zwei"_qs);
        const ExampleTurn &turn = detail.examples->first().turns.first();
        QVERIFY(!turn.knownRole()); // "Assistant" is not "assistant"
        QCOMPARE(turn.toolRuns->size(), 1);

        // Writing leaves out an optional member that is absent instead of writing null, but writes
        // a flag even when it is false.
        const QJsonObject written = detail.toJson();
        QVERIFY(!written.contains(u"display_name"));
        QCOMPARE(written.value(u"overridden"), QJsonValue(false));
        // Command names are data, not field names, so DEPLOY_NOW must keep its spelling in both
        // directions.
        QCOMPARE(written[u"commands"][u"DEPLOY_NOW"], QJsonValue(u"ship it"_qs));
        QCOMPARE(written[u"config"][u"agent"][u"max_iterations"], QJsonValue(25));
        QCOMPARE(written[u"guide_prompts"][0][u"title"][u"de"], QJsonValue(u"Zwei"_qs));
        const QJsonObject writtenTurn = written[u"examples"][0][u"turns"][0].toObject();
        // The unknown role is written back as it was read, so a round trip does not lose a value
        // this code cannot interpret.
        QCOMPARE(writtenTurn.value(u"role"), QJsonValue(u"Assistant"_qs));
        QVERIFY(writtenTurn.contains(u"tool_runs"));

        // A title-less example writes no title; one without turns does not read.
        QVERIFY(!AgentExample::fromJson(json::Reader(parse(R"({"turns":[]})")))
                         .toJson()
                         .contains(u"title"));
        // The list of turns is required, even though it may be empty, while the title may be
        // missing.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 AgentExample::fromJson(json::Reader(parse(R"({"title":{}})"))));

        // A configuration set to null is written as null, one that was not set is left out. The
        // engine can thus tell clearing a member from not touching it.
        UpdateAgentRequest onlyConfig;
        onlyConfig.config = JSONValue();
        QCOMPARE(onlyConfig.toJson(), parse(R"({"config":null})"));
        QCOMPARE(UpdateAgentRequest().toJson(), QJsonObject());
    }

    // A known token comes back unchanged and everything else becomes empty. Matching is exact: Low
    // and a leading space are both refused, not corrected.
    void modelSettingTokens_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("effort xhigh") << "effort"
                                      << "xhigh"
                                      << "xhigh";
        QTest::newRow("effort empty") << "effort"
                                      << ""
                                      << "";
        QTest::newRow("effort of another setting") << "effort"
                                                   << "concise"
                                                   << "";
        QTest::newRow("effort other case") << "effort"
                                           << "Low"
                                           << "";
        QTest::newRow("effort with a space") << "effort"
                                             << " low"
                                             << "";
        QTest::newRow("service fast") << "service"
                                      << "fast"
                                      << "fast";
        QTest::newRow("service of another setting") << "service"
                                                    << "balanced"
                                                    << "";
        QTest::newRow("detail detailed") << "detail"
                                         << "detailed"
                                         << "detailed";
    }

    void modelSettingTokens()
    {
        QFETCH(QString, setting);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        // The setting column picks the function; any name other than effort or service goes to the
        // response detail.
        const QString normalized = setting == u"effort"
                ? AgentModelConfig::normalizedEffortTier(token)
                : setting == u"service" ? AgentModelConfig::normalizedServiceTier(token)
                                        : AgentModelConfig::normalizedResponseDetail(token);
        QCOMPARE(normalized, expected);
    }

    void configObjectOfADocument_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QByteArray>("expected");
        // The configuration is handed on as raw JSON, so the member later, which the typed record
        // would not keep, survives a read and write back.
        QTest::newRow("object kept whole")
                << QByteArray(R"({"name":"a","config":{"cwd":"/x","later":{"k":1}}})")
                << QByteArray(R"({"cwd":"/x","later":{"k":1}})");
        // A missing or null configuration counts as an empty object, so a first member can be set
        // on it.
        QTest::newRow("missing") << QByteArray(R"({"name":"a"})") << QByteArray("{}");
        QTest::newRow("null") << QByteArray(R"({"config":null})") << QByteArray("{}");
        // A config that is not an object must never be written back as {}.
        QTest::newRow("text") << QByteArray(R"({"config":"x"})") << QByteArray();
        QTest::newRow("list") << QByteArray(R"({"config":[1]})") << QByteArray();
        QTest::newRow("document is a list") << QByteArray("[1]") << QByteArray();
    }

    void configObjectOfADocument()
    {
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, expected);
        // An empty expected text marks the rows that must throw. It cannot clash with a real
        // result, as an empty object is written {}.
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(AgentConfigShapeError,
                                     checkedAgentConfigObject(value(document)));
            return;
        }
        QCOMPARE(checkedAgentConfigObject(value(document)), value(expected));
    }

    void watchEntriesGetNewIds()
    {
        // The id of a watch entry belongs to the object in memory: it is not written to the JSON,
        // and reading the same JSON again makes a new one. An id therefore cannot be used to find
        // an entry after a reload.
        const AgentConfig config = AgentConfig::fromJson(
                json::Reader(parse(R"({"watch":[{"path":"/a","glob":"*.md"},{"path":"/b"}]})")));
        const QJsonObject written = config.toJson();
        QCOMPARE(written, parse(R"({"watch":[{"path":"/a","glob":"*.md"},{"path":"/b"}]})"));
        const AgentConfig again = AgentConfig::fromJson(json::Reader(written));
        QCOMPARE(again.watch->at(0).path, u"/a"_qs);
        QVERIFY(again.watch->at(0).id() != config.watch->at(0).id());
        QVERIFY(config.watch->at(0).id() != config.watch->at(1).id());
    }

    // ---- The agent route against the stand-in.

    void agentDetailFromEngine()
    {
        // The seeded document goes through the stub process, HTTP and the decoder, so this checks
        // the client's whole route and not just the record.
        seedAgent(parse(R"({"name":"coder","display_name":"Coder","prompt":"Write code",
            "config":{"cwd":"/srv/code"},
            "guide_prompts":[{"title":{"en":"Fix a bug"},"prompt":{"en":"Find the bug."}}]})"));
        const AgentDetail coder = wait(m_client->agentDetail(u"coder"_qs));
        QCOMPARE(coder.name, u"coder"_qs);
        QCOMPARE(*coder.displayName, u"Coder"_qs);
        QCOMPARE(*coder.config->cwd, u"/srv/code"_qs);
        QCOMPARE(coder.guidePrompts->size(), 1);
        QCOMPARE(coder.guidePrompts->first().prompt.resolved(QLocale(u"en_US"_qs)),
                 u"Find the bug."_qs);

        // An agent stored without prompts of its own still has starter prompts.
        const AgentDetail main = wait(m_client->agentDetail(u"main"_qs));
        // Nothing here seeds main; it is part of the stub's state after a reset. The check asks
        // just for a non-empty first title, so the wording of the starter prompts may change.
        QVERIFY(main.guidePrompts && !main.guidePrompts->isEmpty());
        QVERIFY(!main.guidePrompts->first().title.resolved(QLocale(u"en_US"_qs)).isEmpty());
    }

    void agentDetailNameIsOneSegment()
    {
        // The name holds the characters that would change the address if sent as they are: the
        // slash would start a new path segment and the question mark a query.
        const QString name = u"ops/team lead?"_qs;
        seedAgent(QJsonObject {{u"name"_qs, name}, {u"prompt"_qs, u"Lead"_qs}});
        const AgentDetail detail = wait(m_client->agentDetail(name));
        QCOMPARE(detail.name, name);
        const QJsonArray requests = m_stub.requests();
        QVERIFY(!requests.isEmpty());
        // Checking the target as sent matters, since the right agent coming back would not show
        // how the name was encoded: slash to %2F, space to %20, question mark to %3F.
        QCOMPARE(requests.last()[u"target"].toString(), u"/agents/ops%2Fteam%20lead%3F"_qs);
    }

    void agentDetailUnknownAgent()
    {
        // The body of the answer decides the error. With the engine's error object the client
        // reports validation and its code; the bare 404 further down becomes serverError with the
        // status.
        try {
            wait(m_client->agentDetail(u"nobody"_qs));
            QFAIL("an unknown agent must fail");
        } catch (const DaemonClientError &e) {
            QCOMPARE(e.errorCase(), DaemonClientError::Case::validation);
            QCOMPARE(e.code(), u"agent_not_found"_qs);
        }
        // A 404 without the engine's error object.
        m_stub.failNext(u"GET"_qs, u"/agents/coder"_qs, 404, {});
        try {
            wait(m_client->agentDetail(u"coder"_qs));
            QFAIL("a 404 must fail");
        } catch (const DaemonClientError &e) {
            QCOMPARE(e.errorCase(), DaemonClientError::Case::serverError);
            QCOMPARE(e.status(), 404);
        }
    }

    // ---- Default-folder coordinator.

    void persistedCWD_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("expected"); // null: absent

        QTest::newRow("absolute") << QByteArray(R"({"cwd":"/srv/a","x":1})") << "/srv/a";
        // The expected path is built from the home folder of the account running the test, so the
        // row does not depend on a fixed path.
        QTest::newRow("tilde") << QByteArray(R"({"cwd":"~/proj"})")
                               << QString(QDir::homePath() + u"/proj"_qs);
        QTest::newRow("bare tilde") << QByteArray(R"({"cwd":"~"})") << QDir::homePath();
        // An empty folder and one of the wrong type are treated like a missing one, not as an
        // error.
        QTest::newRow("empty") << QByteArray(R"({"cwd":""})") << QString();
        QTest::newRow("number") << QByteArray(R"({"cwd":42})") << QString();
        QTest::newRow("missing") << QByteArray(R"({"other":"/x"})") << QString();
        QTest::newRow("not an object") << QByteArray(R"(["/x"])") << QString();
    }

    void persistedCWD()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, expected);
        const std::optional<QString> path = AgentConfigCoordinator::persistedCWD(value(config));
        // A null expected text means that no folder is found. The check uses isNull, because an
        // empty text would instead claim an empty path.
        QCOMPARE(path.has_value(), !expected.isNull());
        if (path)
            QCOMPARE(*path, expected);
    }

    void ensureLoadedReadsOnce()
    {
        auto writer = std::make_shared<FakeConfigWriter>();
        writer->configs.insert(u"coder"_qs, value(R"({"cwd":"/srv/code"})"));
        writer->configs.insert(u"plain"_qs, value(R"({"tools":{}})"));
        AgentConfigCoordinator coordinator(writer);
        QSignalSpy changed(&coordinator, &AgentConfigCoordinator::cacheBySlugChanged);
        // Asking for the state starts no read by itself; the count further down stays at one for
        // the two callers that follow.
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::notFetched());

        // Two callers while the read is in flight share it.
        auto both = [&]() -> QCoro::Task<> {
            // QCoro tasks start running when they are created, so the second call is made while
            // the first still waits for the store. Awaiting each call where it is made would leave
            // no read to share.
            QCoro::Task<> first = coordinator.ensureLoaded(u"coder"_qs, failureTime);
            QCoro::Task<> second = coordinator.ensurePersistedCWDState(u"coder"_qs, failureTime);
            co_await first;
            co_await second;
        };
        // The captures of a coroutine lambda live in the lambda object, not in the coroutine
        // frame. It therefore has a name and stays alive until wait returns.
        wait(both());
        QCOMPARE(writer->reads(), 1);
        QCOMPARE(coordinator.cacheBySlug().value(u"coder"_qs),
                 PersistedAgentCWDState::loaded(u"/srv/code"_qs));
        // Two callers but one change of state, so observers are told once.
        QCOMPARE(changed.size(), 1);

        // A loaded agent is never read again, with or without a folder.
        wait(coordinator.ensureLoaded(u"plain"_qs, failureTime));
        // Loaded without a folder is a result of its own, distinct from not fetched; otherwise an
        // agent with no folder would be read again on each request.
        QCOMPARE(coordinator.state(u"plain"_qs), PersistedAgentCWDState::loaded(std::nullopt));
        wait(coordinator.ensureLoaded(u"plain"_qs, failureTime.addSecs(3600)));
        wait(coordinator.ensureLoaded(u"coder"_qs, failureTime.addSecs(3600)));
        // One read for each of the two agents. The calls an hour later add none, since time
        // matters after a failed read and not after a successful one.
        QCOMPARE(writer->reads(), 2);
    }

    // The rows sit on both sides of the limit: 59 seconds after the failure the cached failure
    // still stands, at exactly 60 a new read is made.
    void failedReadRetriesAfterAMinute_data()
    {
        QTest::addColumn<int>("laterSeconds");
        QTest::addColumn<bool>("readsAgain");
        QTest::newRow("same time") << 0 << false;
        QTest::newRow("59 s later") << 59 << false;
        QTest::newRow("60 s later") << 60 << true;
        QTest::newRow("an hour later") << 3600 << true;
    }

    void failedReadRetriesAfterAMinute()
    {
        QFETCH(int, laterSeconds);
        QFETCH(bool, readsAgain);
        auto writer = std::make_shared<FakeConfigWriter>();
        writer->failingReads.insert(u"coder"_qs);
        AgentConfigCoordinator coordinator(writer);

        // A failed read does not throw to the caller; it is cached together with the time that was
        // passed in.
        wait(coordinator.ensureLoaded(u"coder"_qs, failureTime));
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::fetchFailed(failureTime));
        QCOMPARE(writer->reads(), 1);

        // The store would now answer, so a state that is still failed can come from the delay
        // alone.
        writer->failingReads.clear();
        writer->configs.insert(u"coder"_qs, value(R"({"cwd":"/srv/code"})"));
        wait(coordinator.ensureLoaded(u"coder"_qs, failureTime.addSecs(laterSeconds)));
        QCOMPARE(writer->reads(), readsAgain ? 2 : 1);
        // Within the delay the state keeps the time of the first failure. A later call that moved
        // it forward would put off the retry again and again.
        QCOMPARE(coordinator.state(u"coder"_qs),
                 readsAgain ? PersistedAgentCWDState::loaded(u"/srv/code"_qs)
                            : PersistedAgentCWDState::fetchFailed(failureTime));
    }

    void setPersistedCWDKeepsTheRestOfTheConfig()
    {
        auto writer = std::make_shared<FakeConfigWriter>();
        writer->configs.insert(u"coder"_qs, value(R"({"cwd":"/old","tools":{"allow":["x"]}})"));
        AgentConfigCoordinator coordinator(writer);

        wait(coordinator.setPersistedCWD(u"coder"_qs, u"~/new"_qs));
        // Cached as given; stored beside the other members.
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::loaded(u"~/new"_qs));
        // The write reads the stored configuration, changes cwd in it and sends the whole object
        // back, so tools must still be there.
        QCOMPARE(writer->sentBodies.last(),
                 parse(R"({"config":{"cwd":"~/new","tools":{"allow":["x"]}}})"));

        // No folder removes the member cwd instead of storing null or an empty text.
        wait(coordinator.setPersistedCWD(u"coder"_qs, std::nullopt));
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::loaded(std::nullopt));
        QCOMPARE(writer->sentBodies.last(), parse(R"({"config":{"tools":{"allow":["x"]}}})"));
    }

    void aConfigThatIsNotAnObjectIsNeverOverwritten()
    {
        auto writer = std::make_shared<FakeConfigWriter>();
        // A list where an object is expected. Treating it as {} and writing that back would
        // destroy what is stored, so both setting and removing the folder have to refuse.
        writer->configs.insert(u"coder"_qs, value(R"(["kept","as","is"])"));
        AgentConfigCoordinator coordinator(writer);
        const auto refused = [&](QCoro::Task<> write) {
            // The task is a parameter and not a capture, so it moves into the coroutine frame and
            // lives until the operation has ended. Another kind of exception is not caught and
            // would leave through wait.
            auto run = [](QCoro::Task<> task) -> QCoro::Task<bool> {
                try {
                    co_await std::move(task);
                } catch (const AgentConfigShapeError &) {
                    co_return true;
                }
                co_return false;
            };
            return wait(run(std::move(write)));
        };
        QVERIFY(refused(coordinator.setPersistedCWD(u"coder"_qs, u"/srv/x"_qs)));
        QVERIFY(refused(coordinator.setPersistedCWD(u"coder"_qs, std::nullopt)));
        // Each of the two attempts reads once and stops there; no update reaches the store.
        QCOMPARE(writer->calls, QStringList({u"read coder"_qs, u"read coder"_qs}));
        // A refused write leaves the cache as it was, so a later load still asks the store.
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::notFetched());
        QCOMPARE(writer->configs.value(u"coder"_qs), value(R"(["kept","as","is"])"));
    }

    void operationsOfOneAgentRunInOrder()
    {
        auto writer = std::make_shared<FakeConfigWriter>();
        AgentConfigCoordinator coordinator(writer);

        // A read queued behind a write finds the folder and asks nothing.
        auto writeThenRead = [&]() -> QCoro::Task<> {
            // Both are started before either is awaited. The write reads {}, stores /srv/w and
            // caches it; the queued read then finds a loaded state and makes no call of its own.
            QCoro::Task<> write = coordinator.setPersistedCWD(u"coder"_qs, u"/srv/w"_qs);
            QCoro::Task<> read = coordinator.ensureLoaded(u"coder"_qs, failureTime);
            co_await write;
            co_await read;
        };
        wait(writeThenRead());
        QCOMPARE(writer->calls, QStringList({u"read coder"_qs, u"update coder"_qs}));
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::loaded(u"/srv/w"_qs));

        // A failed update leaves the cache alone and does not block the next one.
        writer->calls.clear();
        writer->failUpdates = true;
        bool failed = false;
        auto failThenRead = [&]() -> QCoro::Task<> {
            // Two writes that both fail, the second queued before the first has ended. The second
            // must still run, and each error must reach the task it belongs to.
            QCoro::Task<AgentDetail> update =
                    coordinator.updateAgent(u"coder"_qs, UpdateAgentRequest(),
                                            {AgentConfigPatchOperation::remove({u"cwd"_qs})});
            QCoro::Task<> write = coordinator.setPersistedCWD(u"coder"_qs, u"/srv/x"_qs);
            try {
                co_await update;
            } catch (const DaemonClientError &) {
                failed = true;
            }
            try {
                co_await write;
            } catch (const DaemonClientError &) {
            }
        };
        wait(failThenRead());
        QVERIFY(failed);
        // The strict read, update, read, update order shows that the second write began after the
        // first had ended. Overlapping writes would show both reads first, and the later update
        // could then undo the earlier one.
        QCOMPARE(writer->calls,
                 QStringList({u"read coder"_qs, u"update coder"_qs, u"read coder"_qs,
                              u"update coder"_qs}));
        // Neither the removal nor /srv/x was stored, so the cache still shows the folder of the
        // last write that succeeded.
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::loaded(u"/srv/w"_qs));

        // An update that removes "cwd" caches no folder; one that does not
        // name "cwd" leaves the cache alone.
        writer->failUpdates = false;
        // The patch makes the branch agent and keeps cwd, so the stored object ends with both
        // members.
        wait(coordinator.updateAgent(
                u"coder"_qs, UpdateAgentRequest(),
                {AgentConfigPatchOperation::set({u"agent"_qs, u"model"_qs}, JSONValue(u"m"_qs))}));
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::loaded(u"/srv/w"_qs));
        QCOMPARE(writer->configs.value(u"coder"_qs),
                 value(R"({"cwd":"/srv/w","agent":{"model":"m"}})"));
        wait(coordinator.updateAgent(u"coder"_qs, UpdateAgentRequest(),
                                     {AgentConfigPatchOperation::remove({u"cwd"_qs})}));
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::loaded(std::nullopt));
    }

    void writesAfterReadsAndAfterFailures()
    {
        auto writer = std::make_shared<FakeConfigWriter>();
        writer->configs.insert(u"coder"_qs, value(R"({"cwd":"/srv/read"})"));
        AgentConfigCoordinator coordinator(writer);

        // A write queued while a read is in flight runs after it and wins.
        auto readThenWrite = [&]() -> QCoro::Task<> {
            // The read is started first, so the write has to wait for it. Run the other way round,
            // the older /srv/read could replace the new folder in the cache.
            QCoro::Task<> read = coordinator.ensureLoaded(u"coder"_qs, failureTime);
            QCoro::Task<> write = coordinator.setPersistedCWD(u"coder"_qs, u"/srv/written"_qs);
            co_await read;
            co_await write;
        };
        wait(readThenWrite());
        // The second read belongs to the write, which fetches the configuration itself and does
        // not build on what the load before it returned.
        QCOMPARE(writer->calls,
                 QStringList({u"read coder"_qs, u"read coder"_qs, u"update coder"_qs}));
        QCOMPARE(coordinator.state(u"coder"_qs),
                 PersistedAgentCWDState::loaded(u"/srv/written"_qs));

        // A failed read does not hold up the write queued behind it.
        writer->calls.clear();
        writer->failingReads.insert(u"other"_qs);
        auto failedReadThenWrite = [&]() -> QCoro::Task<bool> {
            QCoro::Task<> read = coordinator.ensureLoaded(u"other"_qs, failureTime);
            QCoro::Task<> write = coordinator.setPersistedCWD(u"other"_qs, u"/srv/o"_qs);
            // Awaiting the load is safe without a try block, because it records its failure as a
            // state.
            co_await read;
            try {
                co_await write;
            } catch (const DaemonClientError &) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(wait(failedReadThenWrite()));
        // The write did get its turn, as the second read shows. That read fails too, so the error
        // goes to the writer and no update is sent.
        QCOMPARE(writer->calls, QStringList({u"read other"_qs, u"read other"_qs}));
        QCOMPARE(coordinator.state(u"other"_qs), PersistedAgentCWDState::fetchFailed(failureTime));

        // The update sends the stored configuration with the patch, never the
        // configuration the caller put into the request.
        UpdateAgentRequest request;
        // The stored configuration at this point is {"cwd":"/srv/written"}. The prompt of the
        // request is sent on, its configuration is dropped, and the patch turns the stored one
        // into {"cwd":"~/w"}.
        request.prompt = u"Code"_qs;
        request.config = value(R"({"everything":"replaced"})");
        wait(coordinator.updateAgent(
                u"coder"_qs, request,
                {AgentConfigPatchOperation::set({u"cwd"_qs}, JSONValue(u"~/w"_qs))}));
        QCOMPARE(writer->sentBodies.last(), parse(R"({"prompt":"Code","config":{"cwd":"~/w"}})"));
        // After a patch the cache holds the folder with its tilde expanded, while the body sent
        // keeps ~/w. This differs from setPersistedCWD, which caches the path as it was given.
        QCOMPARE(coordinator.state(u"coder"_qs),
                 PersistedAgentCWDState::loaded(QString(QDir::homePath() + u"/w"_qs)));
    }

    void anUpdateOfAConfigThatIsNotAnObjectSendsNothing()
    {
        auto writer = std::make_shared<FakeConfigWriter>();
        // The raw literal includes the quotes, so the stored configuration is a JSON string.
        writer->configs.insert(u"coder"_qs, value(R"("a text")"));
        AgentConfigCoordinator coordinator(writer);
        auto run = [&]() -> QCoro::Task<bool> {
            QCoro::Task<AgentDetail> update = coordinator.updateAgent(
                    u"coder"_qs, UpdateAgentRequest(),
                    {AgentConfigPatchOperation::set({u"cwd"_qs}, JSONValue(u"/x"_qs))});
            try {
                co_await update;
            } catch (const AgentConfigShapeError &) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(wait(run()));
        // The shape is checked between the read and the update, so the call list ends after the
        // read.
        QCOMPARE(writer->calls, QStringList({u"read coder"_qs}));
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::notFetched());
        // Read for its folder, it has none.
        wait(coordinator.ensureLoaded(u"coder"_qs, failureTime));
        // Loading is more lenient than writing: a configuration of the wrong kind is read as
        // having no folder, because a read cannot damage it.
        QCOMPARE(coordinator.state(u"coder"_qs), PersistedAgentCWDState::loaded(std::nullopt));
    }

    void queuedWorkEndsWhenTheCoordinatorIsGone()
    {
        auto writer = std::make_shared<FakeConfigWriter>();
        auto coordinator = std::make_unique<AgentConfigCoordinator>(writer);
        bool cancelled = false;
        auto run = [&]() -> QCoro::Task<> {
            QCoro::Task<> read = coordinator->ensureLoaded(u"coder"_qs, failureTime);
            QCoro::Task<AgentDetail> update =
                    coordinator->updateAgent(u"coder"_qs, UpdateAgentRequest(), {});
            QCoro::Task<> folder = coordinator->setPersistedCWD(u"coder"_qs, u"/srv/x"_qs);
            // At this point the read is suspended in the store and the other two operations are
            // queued behind it. Destroying the coordinator must let all three tasks end, or wait
            // would not return.
            coordinator.reset();
            co_await read;
            co_await folder;
            try {
                // The load and the folder write return nothing and end quietly. The update would
                // have to return a detail it does not have, so it ends with
                // AgentConfigCancelledError.
                co_await update;
            } catch (const AgentConfigCancelledError &) {
                cancelled = true;
            }
        };
        wait(run());
        QVERIFY(cancelled);
        // The read already under way is the sole call; the queued operations must not reach the
        // store after the coordinator is gone.
        QCOMPARE(writer->calls, QStringList({u"read coder"_qs}));
    }

    void coordinatorAgainstEngine()
    {
        seedAgent(parse(
                R"({"name":"writer","prompt":"Write","config":{"cwd":"/srv/docs","tools":{"deny":["shell"]}}})"));
        // The coordinator now works through the real client, so this test joins the route, the
        // patch and the cache that the tests above check apart.
        AgentConfigCoordinator coordinator(*m_client);

        // One request is made to fail with a server error, so the first load fails and the one
        // after the delay gets the seeded agent.
        m_stub.failNext(u"GET"_qs, u"/agents/writer"_qs, 500, R"({"error":"busy"})");
        wait(coordinator.ensureLoaded(u"writer"_qs, failureTime));
        QCOMPARE(coordinator.state(u"writer"_qs), PersistedAgentCWDState::fetchFailed(failureTime));

        wait(coordinator.ensureLoaded(u"writer"_qs, failureTime.addSecs(60)));
        QCOMPARE(coordinator.state(u"writer"_qs), PersistedAgentCWDState::loaded(u"/srv/docs"_qs));

        wait(coordinator.setPersistedCWD(u"writer"_qs, u"/srv/new"_qs));
        // Fetched anew from the engine, not taken from the cache, to show that the folder was
        // stored and that the list of denied tools survived the write.
        const AgentDetail stored = wait(m_client->agentDetail(u"writer"_qs));
        QCOMPARE(*stored.config->cwd, u"/srv/new"_qs);
        QCOMPARE(*stored.config->tools->deny, QStringList {u"shell"_qs});
        QJsonObject put;
        // The loads and the check above sent GET requests to the same route, so the PUT is picked
        // out by its method; if there were several, the last would be kept.
        for (const QJsonValue request : m_stub.requests(u"/agents/writer"_qs)) {
            if (request[u"method"].toString() == u"PUT")
                put = request.toObject();
        }
        // The folder write names config alone, so the prompt and the other fields of the agent are
        // not part of the request.
        QCOMPARE(parse(put[u"body"].toString().toUtf8()).keys(), QStringList {u"config"_qs});

        // A stored configuration that is not an object: no folder, and the
        // folder write refuses it without sending anything.
        seedAgent(parse(R"({"name":"odd","prompt":"P","config":["kept"]})"));
        wait(coordinator.ensureLoaded(u"odd"_qs, failureTime));
        QCOMPARE(coordinator.state(u"odd"_qs), PersistedAgentCWDState::loaded(std::nullopt));
        // Forgets the GET of the load above, so that the loop at the end looks at the refused
        // write alone.
        m_stub.clearRequests();
        bool refused = false;
        auto write = [&]() -> QCoro::Task<> {
            try {
                QCoro::Task<> writing = coordinator.setPersistedCWD(u"odd"_qs, u"/srv/odd"_qs);
                co_await writing;
            } catch (const AgentConfigShapeError &) {
                refused = true;
            }
        };
        wait(write());
        QVERIFY(refused);
        // The write may read the configuration to find out its shape, so a GET is allowed, but no
        // other method.
        for (const QJsonValue request : m_stub.requests(u"/agents/odd"_qs))
            QCOMPARE(request[u"method"].toString(), u"GET"_qs);

        // An unknown agent is a failed read, not an error for the caller.
        wait(coordinator.ensureLoaded(u"nobody"_qs, failureTime));
        QCOMPARE(coordinator.state(u"nobody"_qs), PersistedAgentCWDState::fetchFailed(failureTime));
    }
};

// The timers, the stub process and the network need an event loop, but no display, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestAgentDetail)
#include "tst_agent_detail.moc"

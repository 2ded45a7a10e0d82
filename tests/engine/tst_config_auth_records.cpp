/*
 * Checks how the engine's configuration and sign-in records travel to JSON and back, and which
 * input they refuse. Writing is tested by building a record in memory and comparing its JSON with
 * a literal text. Reading goes through a helper that turns a decode error into an empty optional,
 * so a test can state acceptance as a plain condition. Several tests then join both directions and
 * require the record that comes back to equal the one written.
 */
#include "engine/records/AuthSnapshot.h"
#include "engine/records/EngineConfig.h"

#include <QJsonDocument>
#include <QTest>

using namespace vantor;

// Lets a GlobalConfig be stored as a column of test data and taken out again with QFETCH. It has
// to stand outside any namespace and ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(vantor::GlobalConfig)

namespace {

// Malformed text, or text that is not an object, gives an empty object here without any error. A
// typing slip in an expected text would therefore be compared as {}.
QJsonObject object(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Parsing and decoding share one try block, so broken JSON and a member of the wrong type both
// come back as nullopt. An exception of another type is not caught and fails the test that called.
template<typename T>
std::optional<T> read(const QByteArray &text)
{
    try {
        return T::fromJson(json::parseObject(text));
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

} // namespace

// Qt Test pairs slots by name: patchBodies_data() fills the table and patchBodies() runs once for
// each of its rows. Renaming one of a pair without the other breaks that link.
class TestConfigAuthRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The patches the application sends carry exactly what they change.
    void patchBodies_data()
    {
        QTest::addColumn<GlobalConfig>("config");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("nothing") << GlobalConfig() << QByteArray("{}");

        GlobalConfig disable;
        MCPServerEntry off;
        off.disabled = true;
        disable.mcpServers = MCPServerMap {{u"playwright"_qs, off}};
        QTest::newRow("disable a server")
                << disable << QByteArray(R"({"mcp_servers":{"playwright":{"disabled":true}}})");

        // A member has three states: absent, null and a value. Null is written out, both for a
        // whole member and for one entry of the server map. The key "Old_One" also shows that map
        // keys keep their capitals and underscore.
        GlobalConfig remove;
        remove.mcpServers = MCPServerMap {{u"Old_One"_qs, MergeField<MCPServerEntry>::null()}};
        remove.endpoint = MergeField<QString>::null();
        QTest::newRow("removals are null")
                << remove << QByteArray(R"({"endpoint":null,"mcp_servers":{"Old_One":null}})");

        GlobalConfig memoryOn;
        memoryOn.memory = MemoryProviderConfig {u"cloud"_qs, u"/opt/qzt"_qs};
        memoryOn.sync = SyncConfig {true};
        QTest::newRow("memory on")
                << memoryOn
                << QByteArray(
                           R"({"memory":{"provider":"cloud","qzt_path":"/opt/qzt"},"sync":{"enabled":true}})");

        GlobalConfig tools;
        // Only the first limit is set; each {} leaves its member absent, so none of the other
        // limits may show up in the patch.
        tools.tools = ToolsConfig {120, {}, {}, {}, {}, {}};
        QTest::newRow("one tool limit") << tools << QByteArray(R"({"tools":{"bash_timeout":120}})");

        GlobalConfig suggestions;
        AgentModelConfig agent;
        // False is a value and must be written. Treating it like an unset member would drop the
        // change from the patch.
        agent.promptSuggestion = PromptSuggestionConfig {false, {}, {}};
        agent.temperature = 0.5;
        suggestions.agent = agent;
        QTest::newRow("model settings")
                << suggestions
                << QByteArray(
                           R"({"agent":{"prompt_suggestion":{"enabled":false},"temperature":0.5}})");

        GlobalConfig settings;
        settings.modelTier = u"large"_qs;
        // An empty list differs from an unset one: the first member is written as
        // "allowed_commands":[], while the second, given as {}, is left out.
        settings.permissions =
                PermissionsConfig {QStringList {}, {}, QStringList {u"/w"_qs}, {}, {}, {}};
        settings.daemon = DaemonSettings {true, {}};
        QTest::newRow("global agent settings")
                << settings
                << QByteArray(
                           R"({"daemon":{"auto_approve":true},"model_tier":"large","permissions":{"allowed_commands":[],"allowed_dirs":["/w"]}})");

        GlobalConfig voice;
        ZopConfig zop;
        zop.enabled = true;
        zop.triggerKey = u"right_option"_qs;
        zop.fastEffort = false;
        voice.zop = zop;
        QTest::newRow("voice section")
                << voice
                << QByteArray(
                           R"({"zop":{"enabled":true,"fast_effort":false,"trigger_key":"right_option"}})");
        // A section that is present but has nothing set is still written, as {}, and reads back as
        // present.
        GlobalConfig emptyVoice;
        emptyVoice.zop = ZopConfig {};
        QTest::newRow("empty voice section") << emptyVoice << QByteArray(R"({"zop":{}})");
    }

    void patchBodies()
    {
        QFETCH(GlobalConfig, config);
        QFETCH(QByteArray, expected);
        // Compared as values: integers and doubles still count apart.
        QCOMPARE(JSONValue::parse(config.toJsonBytes()), JSONValue::parse(expected));
        // What is written reads back (a null reads as absent).
        const GlobalConfig back = GlobalConfig::fromJson(json::parseObject(config.toJsonBytes()));
        // The config that held a null cannot equal the one read back, so those rows skip the
        // comparison. The test looks for the letters "null" anywhere in the expected text, so a
        // string value containing them would skip it too.
        if (!expected.contains("null"))
            QCOMPARE(back, config);
    }

    void notFiniteTemperatureFailsBeforeSending()
    {
        GlobalConfig config;
        AgentModelConfig agent;
        // JSON has no way to write NaN. Setting the value is accepted, and the error comes only
        // when the bytes are made.
        agent.temperature = qQNaN();
        config.agent = agent;
        QVERIFY_THROWS_EXCEPTION(AgentRecordEncodeError, config.toJsonBytes());
    }

    void readingConfiguration()
    {
        // One document covers three rules: a null member reads as absent, an unknown member is
        // ignored, and the names of servers and environment variables keep their case.
        const auto config = read<GlobalConfig>(
                R"({"auto_update_check":null,"mcp_servers":{"My_Server":{"command":"x","env":{"API_KEY":"k"},"keep_alive":true}},"unknown":1})");
        QVERIFY(config);
        QVERIFY(!config->autoUpdateCheck);
        const MCPServerEntry entry = *config->mcpServers->value(u"My_Server"_qs);
        QCOMPARE(entry.env->value(u"API_KEY"_qs), u"k"_qs);
        QCOMPARE(entry.keepAlive, true);
        // Null is tolerated but a wrong type is not: a string for a boolean, or for the memory
        // section, refuses the whole configuration.
        QVERIFY(!read<GlobalConfig>(R"({"auto_update_check":"yes"})"));
        QVERIFY(!read<GlobalConfig>(R"({"memory":"cloud"})"));
        // A server that cannot be read is left out; the others and the rest
        // of the configuration still read.
        const auto damaged = read<GlobalConfig>(
                R"({"model_tier":"pro","mcp_servers":{"a":{"args":"x"},"b":{"command":"y"}}})");
        QVERIFY(damaged);
        QCOMPARE(damaged->modelTier, u"pro"_qs);
        // Server "a" has a string for "args" and is dropped, so only "b" remains.
        QCOMPARE(damaged->mcpServers->keys(), QStringList {u"b"_qs});

        // "global" is required and "effective" is optional, so a response with just the second
        // does not read.
        QVERIFY(!read<ConfigResponse>(R"({"effective":{}})"));
        const auto response = read<ConfigResponse>(R"({"global":{}})");
        QCOMPARE(response->global, GlobalConfig());
        QVERIFY(!response->effective);

        QVERIFY(!read<ReloadResponse>(R"({"restart_required":true})"));
        const auto reload = read<ReloadResponse>(R"({"status":"ok"})");
        QCOMPARE(*reload, (ReloadResponse {u"ok"_qs, {}, {}, {}}));
        QVERIFY(!read<ConfigUpdateResponse>("{}"));

        const auto status = read<ConfigStatusResponse>(
                R"({"mcp_servers":{"Git_Hub":"connected"},"mcp_server_info":{"Git_Hub":{"requires_auth":true,"auth_hint":"h"}},"zop":{"qwen_voice":"v","realtime_catalog":{"provider_modes":["auto"],"providers":{"openai":{"default_model":"m","voices":["a"]}}}}})");
        QVERIFY(status);
        QCOMPARE(status->mcpServers->value(u"Git_Hub"_qs), u"connected"_qs);
        QCOMPARE(status->mcpServerInfo->value(u"Git_Hub"_qs).requiresAuth, true);
        QCOMPARE(status->zop->qwenVoice, u"v"_qs);
        QCOMPARE(status->zop->realtimeCatalog->providers->value(u"openai"_qs).defaultModel,
                 u"m"_qs);
        // Both sides are optionals, so a round trip that fails to read shows up as a difference
        // too.
        QCOMPARE(read<ConfigStatusResponse>(QJsonDocument(status->toJson()).toJson()), status);

        // Unset content leaves its member out, whereas a title is written even when its string is
        // null, as "".
        QCOMPARE(InstructionsRequest().toJson(), QJsonObject());
        QCOMPARE(InstructionsRequest {u"x"_qs}.toJson(), object(R"({"content":"x"})"));
        QCOMPARE(SessionTitleBody {QString()}.toJson(), object(R"({"title":""})"));
    }

    void snapshots_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("signed out alone") << QByteArray(R"({"state":"signed_out"})") << true;
        // A null user counts as no user, so this row reads and must be written back without the
        // member.
        QTest::newRow("pending, user null") << QByteArray(
                R"({"state":"pending_verification","pending_email":"a@b.c","user":null})")
                                            << true;
        QTest::newRow("unknown state") << QByteArray(R"({"state":"signing_in"})") << false;
        QTest::newRow("no state") << QByteArray(R"({"pending_email":"x"})") << false;
        QTest::newRow("user without email_verified")
                << QByteArray(R"({"state":"signed_in","user":{"id":"u","email":"e"}})") << false;
        QTest::newRow("user of the wrong type") << QByteArray(
                R"({"state":"signed_in","user":{"id":"u","email":"e","email_verified":"yes"}})")
                                                << false;
        QTest::newRow("user with name null") << QByteArray(
                R"({"state":"signed_in","user":{"id":"u","email":"e","email_verified":true,"name":null},"updated_at":"t1"})")
                                             << true;
    }

    void snapshots()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reads);
        const auto snapshot = read<AuthSnapshot>(text);
        QCOMPARE(bool(snapshot), reads);
        if (!snapshot)
            return;
        // Written back: the three texts always, "user" only with a user, no
        // null name or tier.
        const QJsonObject written = snapshot->toJson();
        QVERIFY(written.contains(u"pending_email") && written.contains(u"last_error_code")
                && written.contains(u"updated_at"));
        QCOMPARE(written.contains(u"user"), bool(snapshot->user));
        // QJsonObject returns its keys sorted, hence the alphabetical list. Comparing the full
        // list also proves that a null name was not written.
        if (snapshot->user)
            QCOMPARE(written[u"user"].toObject().keys(),
                     (QStringList {u"email"_qs, u"email_verified"_qs, u"id"_qs}));
        QCOMPARE(AuthSnapshot::fromJson(json::Reader(written)), *snapshot);
    }

    void authErrors()
    {
        const DaemonAuthError network = DaemonAuthError::network(u"x"_qs);
        QCOMPARE(network.code(), u"network"_qs);
        QCOMPARE(network.errorMessage(), u"x"_qs);
        const DaemonAuthError unsupported = DaemonAuthError::platformUnsupported();
        QCOMPARE(unsupported.code(), u"platform_unsupported"_qs);
        QCOMPARE(unsupported.errorMessage(), u"Email login is not available on this system."_qs);
        // The status number takes part in equality: the same code and message with 404 and 500 are
        // different errors.
        QVERIFY(DaemonAuthError::daemon(u"c"_qs, u"m"_qs, 404)
                != DaemonAuthError::daemon(u"c"_qs, u"m"_qs, 500));
        QVERIFY(DaemonAuthError::daemon(u"c"_qs, u"m"_qs, 404)
                == DaemonAuthError::daemon(u"c"_qs, u"m"_qs, 404));
    }
};

// Runs without a GUI application, so no display is needed. The generated moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestConfigAuthRecords)
#include "tst_config_auth_records.moc"

// Every list the application reads from the engine and the cloud, fed one
// record it cannot read between two that it can: the two come out in their
// order, the damaged one is left out and logged, and the list still reads.

#include "cloud/records/ChannelRecords.h"
#include "cloud/records/CloudJson.h"
#include "cloud/records/RemoteRecords.h"
#include "cloud/records/SignInRecords.h"
#include "core/Billing.h"
#include "core/CloudAgent.h"
#include "core/Json.h"
#include "core/Message.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/EngineControlRecords.h"
#include "engine/records/IntegrationRecords.h"
#include "engine/records/MarketplaceRecords.h"
#include "engine/records/ProjectRecords.h"
#include "engine/records/RemotePairingRecords.h"
#include "engine/records/ScheduleRecords.h"
#include "engine/records/ShareRecords.h"
#include "engine/records/SkillRecords.h"
#include "engine/records/UploadRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace vantor;

// Named: the engine's tests are built together, one file after another.
namespace recordlists {

using Ids = QStringList;
// The answer around the list's records, and the ids of the records read from it.
using Wrap = std::function<QJsonValue(const QJsonArray &records)>;
using Decode = std::function<Ids(const QByteArray &body)>;

// One row of the table. The test builds records a, b and c from `good`, spoils b through `badKey`
// and `badValue`, puts them in the answer with `wrap`, and has `decode` give back the ids that
// were read. Rows are filled by position, so a field added or moved here must be added or moved in
// the whole table.
struct ListCase
{
    // The data row's label in the test output. It has its own field because `what` may repeat:
    // both MCP lists log their records as "MCP server".
    const char *name;
    // As the log line names a left-out record.
    const char *what;
    // A complete record except for `idKey`, which the test adds with the value a, b or c. It has
    // to be readable once that member is in, because the undamaged list is decoded first.
    QJsonObject good;
    // The member that tells the records apart.
    QString idKey;
    // The damage: the member's new value (undefined: the member is removed).
    QString badKey;
    // Undefined and null are different damage here. Undefined takes the member out, while null is
    // written into the record as a JSON null, as the Slack channels row does.
    QJsonValue badValue;
    // Returns a value rather than an object because some answers are a bare array and others an
    // object around the list; `bytes` serializes either one.
    Wrap wrap;
    // Has to keep the order in which the records were read, since the test compares the ids as an
    // ordered list. It may throw json::DecodeError, which the test turns into a failure.
    Decode decode;
};

// A readable date for the good records. The trailing Z matters: the WeChat and WeCom rows use a
// date and time without a zone as their damage.
const QString kDate = QStringLiteral("2026-01-02T03:04:05Z");
// Shared by the records of a row, so a row that uses it for `id` tells its records apart by
// another member, such as `team_id` or `app_id`.
const QString kUuid = QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
// Marks a member to be taken out. A default-constructed QJsonValue would not do, because that is
// null and would be inserted as a value.
const QJsonValue kRemoved = QJsonValue(QJsonValue::Undefined);

// Puts the list under its key, next to any other members the answer needs. `around` is a copy, so
// the caller's object stays as it was. With {"total_count": 3} around it, the uploads row sends
// {"total_count":3,"uploads":[...]}.
QJsonValue under(const char *key, const QJsonArray &records, QJsonObject around = {})
{
    // Inserted last, so the records win if `around` already has a member of the same name.
    around.insert(QLatin1String(key), records);
    return around;
}

// A list the engine answers as an object of records by name.
QJsonValue byName(const char *key, const QJsonArray &records, const QString &idKey)
{
    // QJsonObject keeps its keys sorted, so the ids a, b and c are written in that order. Two
    // records with the same id would end up as one entry.
    QJsonObject map;
    for (const QJsonValue &record : records) {
        QJsonObject entry = record.toObject();
        // The id becomes the entry's key, so it must still be a string here: toString() gives an
        // empty text for any other type. Rows that use this helper therefore damage a member other
        // than their `idKey`. A record a of the MCP servers row is found under mcp_servers, then
        // a.
        map.insert(entry.take(idKey).toString(), entry);
    }
    return QJsonObject {{QLatin1String(key), map}};
}

// Turns a wrapped answer into the bytes a decoder takes. QJsonDocument holds an array or an object
// at the top, hence the two branches; any other value would come out as an empty object, because
// toObject() gives one for it.
QByteArray bytes(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Picks one text out of each record, in list order, so that comparing the result checks both which
// records were read and their sequence. `id` is any callable that takes a record and returns its
// id.
template<typename T, typename Id>
Ids idsOf(const QList<T> &records, Id id)
{
    Ids out;
    for (const T &record : records)
        out.append(id(record));
    return out;
}

// The counterpart of `idsOf` for answers read into an optional map, where the key is the id.
template<typename Map>
Ids keysOf(const Map &map)
{
    // An absent map gives no ids, so the comparison in the test fails with a readable difference
    // instead of an empty optional being dereferenced.
    return map ? (*map).keys() : Ids {};
}

// For the response types whose fromJson takes a reader instead of the raw bytes.
json::Reader object(const QByteArray &body)
{
    return json::parseObject(body);
}

// The table behind the data-driven test. To cover another list, add a row whose `good` record
// reads once its id is in, and whose damage alone makes it unreadable.
const QList<ListCase> &cases()
{
    using engine::decodeBody;
    // Built on the first call and kept, so the index handed out by the data function means the
    // same row when the test looks it up. By that first call the constants above, which the rows
    // copy, have been initialized.
    static const QList<ListCase> list {
            // ---- The engine.
            {"sessions",
             "session",
             {{"title", "t"}, {"created_at", kDate}, {"msg_count", 1}},
             "id",
             "created_at",
             "yesterday",
             [](auto &r) { return under("sessions", r); },
             [](auto &b) {
                 return idsOf(decodeBody<SessionsResponse>(b).sessions,
                              [](auto &s) { return s.id; });
             }},
            {"session folders",
             "session folder",
             {{"updated_at", kDate}, {"session_count", 2}},
             "cwd",
             "updated_at",
             "yesterday",
             [](auto &r) {
                 // The folders come in the same response type as the sessions, so an empty session
                 // list goes with them. They are read back through page() rather than from the
                 // response itself.
                 return under("projects", r, {{"sessions", QJsonArray()}});
             },
             [](auto &b) {
                 return idsOf(decodeBody<SessionsResponse>(b).page().projects,
                              [](auto &p) { return p.cwd; });
             }},
            {"search hits",
             "search hit",
             {{"session_title", "t"}, {"snippet", "s"}, {"msg_index", 0}},
             "session_id",
             "msg_index",
             "first",
             [](auto &r) { return under("results", r); },
             [](auto &b) {
                 // The damage in this row is a type mismatch: `msg_index` is the number 0 in a
                 // good hit and the text "first" in the bad one.
                 return idsOf(decodeBody<SearchResponse>(b).results,
                              [](auto &h) { return h.sessionId; });
             }},
            {"projects",
             "project",
             {{"name", "n"},
              {"description", ""},
              {"color", "blue"},
              {"created_at", kDate},
              {"updated_at", kDate},
              {"session_count", 0}},
             "id",
             "updated_at",
             "yesterday",
             [](auto &r) { return under("projects", r); },
             [](auto &b) {
                 return idsOf(decodeBody<ProjectListResponse>(b).projects,
                              [](auto &p) { return p.id; });
             }},
            {"schedules",
             "schedule",
             {{"agent", "a"},
              {"cron", "0 9 * * *"},
              {"prompt", "p"},
              {"enabled", true},
              {"sync_status", "synced"},
              {"created_at", kDate}},
             "id",
             "created_at",
             "yesterday",
             [](auto &r) { return under("schedules", r); },
             [](auto &b) {
                 return idsOf(decodeBody<SchedulesListResponse>(b).schedules,
                              [](auto &s) { return s.id; });
             }},
            {"agents",
             "agent",
             {{"description", "d"}},
             "name",
             "name",
             3,
             [](auto &r) { return under("agents", r); },
             [](auto &b) {
                 // The damage falls on the id itself: the name "b" is replaced by the number 3.
                 // The record has to be dropped, not kept under an empty or converted name,
                 // because either would show up as a third id.
                 return idsOf(decodeBody<AgentsResponse>(b).agents, [](auto &a) { return a.name; });
             }},
            {"skills",
             "skill",
             {{"description", "d"}, {"source", "local"}},
             "name",
             "description",
             kRemoved,
             [](auto &r) { return under("skills", r); },
             [](auto &b) {
                 // A skill without a description counts as unreadable, while an empty one is a
                 // different matter: the projects row has an empty description in its good
                 // records.
                 return idsOf(decodeBody<SkillsListResponse>(b).skills,
                              [](auto &s) { return s.name; });
             }},
            {"marketplace skills",
             "marketplace skill",
             {{"name", "n"}, {"description", "d"}, {"author", "a"}, {"installed", false}},
             "slug",
             "installed",
             kRemoved,
             [](auto &r) {
                 // The paging members stay the same whether two or three records are sent, so the
                 // first decode has a total of 3 with two skills and must still give both.
                 return under("skills", r, {{"total", 3}, {"page", 1}, {"size", 20}});
             },
             [](auto &b) {
                 return idsOf(decodeBody<MarketplaceListResponse>(b).skills,
                              [](auto &s) { return s.slug; });
             }},
            {"official skills",
             "official skill",
             {{"description", "d"}, {"installed", true}},
             "name",
             "installed",
             "yes",
             [](auto &r) { return under("skills", r); },
             [](auto &b) {
                 // The text "yes" must not be taken for true; the record is dropped instead.
                 return idsOf(decodeBody<DownloadableSkillsResponse>(b).skills,
                              [](auto &s) { return s.name; });
             }},
            {"MCP servers",
             "MCP server",
             {{"command", "npx"}},
             "name",
             "args",
             "x",
             [](auto &r) { return byName("mcp_servers", r, u"name"_qs); },
             [](auto &b) { return keysOf(decodeBody<GlobalConfig>(b).mcpServers); }},
            {"MCP server descriptions",
             "MCP server",
             {{"display_name", "Files"}},
             "name",
             "builtin",
             "yes",
             [](auto &r) { return byName("mcp_server_info", r, u"name"_qs); },
             [](auto &b) { return keysOf(decodeBody<ConfigStatusResponse>(b).mcpServerInfo); }},
            {"connections",
             "connection",
             {{"provider", "figma"}, {"status", "active"}},
             "id",
             "status",
             kRemoved,
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 // This answer is a bare array, so `wrap` only converts it and the decoder gets
                 // the whole body.
                 return idsOf(decodeIntegrationConnections(b), [](auto &c) { return c.id; });
             }},
            {"published files",
             "published file",
             {{"url", "https://x.invalid/f"},
              {"filename", "f.txt"},
              {"content_type", "text/plain"},
              {"size", 2},
              {"created_at", kDate}},
             "id",
             "created_at",
             "yesterday",
             [](auto &r) {
                 return under("uploads", r, {{"total_count", 3}});
             },
             [](auto &b) {
                 return idsOf(decodeBody<PublishedUploadsList>(b).uploads,
                              [](auto &u) { return u.id; });
             }},
            {"shares",
             "share",
             {{"url", "https://x.invalid/s"}, {"filename", "s.html"}, {"created_at", kDate}},
             "upload_id",
             "url",
             kRemoved,
             [](auto &r) { return under("shares", r); },
             [](auto &b) {
                 return idsOf(decodeBody<SessionSharesList>(b).shares,
                              [](auto &s) { return s.uploadId; });
             }},
            {"paired phones",
             "paired phone",
             {{"controller_device_id", "d"}, {"paired_at", kDate}, {"last_seen_at", kDate}},
             "id",
             "paired_at",
             "2024-05-01",
             [](auto &r) { return under("controllers", r); },
             [](auto &b) {
                 // The pairing date is a day without a time, which is not enough for this record,
                 // although it is a well-formed date.
                 return idsOf(decodeBody<RemotePairingsResponse>(b).controllers,
                              [](auto &c) { return c.id; });
             }},
            {"browser profiles",
             "browser profile",
             {{"display_name", "Me"},
              {"exists", true},
              {"is_last_used", false},
              {"is_configured", false},
              {"is_effective", false}},
             "name",
             "exists",
             "yes",
             [](auto &r) {
                 // The profiles are one member of a larger state. The members around them are
                 // intact, so a failure in this row can only come from the list.
                 return under("profiles", r, {{"mode", "auto"}, {"refresh_required", false}});
             },
             [](auto &b) {
                 return idsOf(decodeBody<ChromeProfileState>(b).profiles,
                              [](auto &p) { return p.name; });
             }},

            // ---- The cloud.
            {"channel mappings",
             "channel mapping",
             {{"id", kUuid}, {"type", "slack"}, {"enabled", true}},
             "name",
             "id",
             "42",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 // The name tells these records apart because `id` is what gets damaged: "42" is
                 // text, as expected, but not a UUID.
                 return idsOf(ChannelMapping::listFromJson(b), [](auto &m) { return m.name; });
             }},
            {"Slack workspaces",
             "Slack workspace",
             {{"id", kUuid},
              {"team_name", "Acme"},
              {"enabled", true},
              {"created_at", kDate},
              {"updated_at", kDate}},
             "team_id",
             "created_at",
             "yesterday",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 return idsOf(SlackWorkspace::listFromJson(b), [](auto &w) { return w.teamId; });
             }},
            {"Feishu installs",
             "Feishu install",
             {{"id", kUuid},
              {"app_name", "A"},
              {"tenant_key", "t"},
              {"enabled", true},
              {"created_at", kDate},
              {"updated_at", kDate}},
             "app_id",
             "updated_at",
             "yesterday",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 return idsOf(FeishuInstall::listFromJson(b), [](auto &i) { return i.appId; });
             }},
            {"Feishu app installs",
             "Feishu app install",
             {{"id", kUuid},
              {"tenant_id", kUuid},
              {"user_id", kUuid},
              {"channel_type", "feishu"},
              {"agent_name", ""},
              {"display_name", ""},
              {"enabled", true},
              {"created_at", kDate},
              {"updated_at", kDate}},
             "app_id",
             "tenant_id",
             "t1",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 // Here `id` stays a valid UUID and `tenant_id` is the damaged one, so the row
                 // shows that a second UUID member is checked as well.
                 return idsOf(FeishuAppInstall::listFromJson(b), [](auto &i) { return i.appId; });
             }},
            {"Teams installs",
             "Teams install",
             {{"id", kUuid},
              {"app_tenant_id", "t"},
              {"display_name", "T"},
              {"enabled", true},
              {"created_at", kDate},
              {"updated_at", kDate}},
             "app_id",
             "enabled",
             kRemoved,
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 return idsOf(TeamsInstall::listFromJson(b), [](auto &i) { return i.appId; });
             }},
            {"WeChat installs",
             "WeChat install",
             {{"id", kUuid}, {"created_at", kDate}, {"updated_at", kDate}},
             "display_name",
             "created_at",
             "2025-03-04T05:06:07",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 // "2025-03-04T05:06:07" differs in form from the good date only by its missing
                 // zone, and that is enough to drop the record.
                 return idsOf(WeChatInstall::listFromJson(b),
                              [](auto &i) { return i.displayName; });
             }},
            {"WeCom installs",
             "WeCom install",
             {{"id", kUuid},
              {"tenant_id", kUuid},
              {"user_id", kUuid},
              {"agent_name", ""},
              {"display_name", ""},
              {"enabled", true},
              {"created_at", kDate},
              {"updated_at", kDate}},
             "bot_id",
             "created_at",
             "2025-03-04T05:06:07",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 return idsOf(WeComInstall::listFromJson(b), [](auto &i) { return i.botId; });
             }},
            {"Feishu chats",
             "Feishu chat",
             {{"name", "n"}, {"chat_type", "group"}},
             "chat_id",
             "name",
             kRemoved,
             [](auto &r) { return under("chats", r); },
             [](auto &b) {
                 return idsOf(FeishuChatsResponse::fromJson(object(b)).chats,
                              [](auto &c) { return c.chatId; });
             }},
            {"Slack channels",
             "Slack channel",
             {{"name", "general"}, {"is_member", true}},
             "id",
             "is_member",
             QJsonValue::Null,
             [](auto &r) {
                 // A null `is_member` must not be read as false. It is sent as a present member
                 // with the value null, unlike in the rows that remove theirs.
                 return under("channels", r, {{"truncated", false}});
             },
             [](auto &b) {
                 return idsOf(SlackChannelsResponse::fromJson(object(b)).channels,
                              [](auto &c) { return c.id; });
             }},
            {"models",
             "model",
             {{"provider", "p"}, {"tier", "pro"}, {"priority", 1}},
             "id",
             "priority",
             "2",
             [](auto &r) { return under("models", r); },
             [](auto &b) {
                 // A number written as text is not converted: "2" in place of 1 makes the model
                 // unreadable.
                 return idsOf(ModelsResponse::fromJson(object(b)).models,
                              [](auto &m) { return m.id; });
             }},
            {"cloud agents",
             "cloud agent",
             {{"name", "n"}, {"role", "r"}, {"isEnabled", true}, {"connectedApps", QJsonArray()}},
             "id",
             "isEnabled",
             "yes",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 // The array is decoded by the general helper, which is given the function that
                 // reads one record and the name for the log line. That name has to agree with the
                 // row's `what`, or the warning the test waits for never matches.
                 return idsOf(cloud::decodeObjectArray<Agent>(
                                      b, [](const json::Reader &r) { return Agent::fromJson(r); },
                                      u"cloud agent"),
                              [](auto &a) { return a.id; });
             }},
            {"messages",
             "message",
             {{"channelID", "c"},
              {"author", QJsonObject {{"id", "u"}, {"name", "U"}, {"isOnline", true}}},
              {"content", "hi"},
              {"timestamp", 700000000}},
             "id",
             "timestamp",
             "yesterday",
             [](auto &r) { return QJsonValue(r); },
             [](auto &b) {
                 // Same helper as for the cloud agents, with Message::read as the record reader.
                 // The timestamp is a number in this answer, not a date text, so the word
                 // "yesterday" has the wrong type.
                 return idsOf(cloud::decodeObjectArray<Message>(
                                      b, [](const json::Reader &r) { return Message::read(r); },
                                      u"message"),
                              [](auto &m) { return m.id; });
             }},
            {"remote hosts",
             "remote host",
             {{"online", true}, {"remote_control_supported", true}, {"remote_enabled", true}},
             "id",
             "online",
             0,
             [](auto &r) { return under("hosts", r); },
             [](auto &b) {
                 // Zero is not accepted as false: the host with `online` set to 0 is left out.
                 return idsOf(RemoteHostsResponse::fromJson(object(b)).hosts,
                              [](auto &h) { return h.id; });
             }},
            {"remote agents",
             "remote agent",
             {{"command_count", 3}},
             "name",
             "command_count",
             "3",
             [](auto &r) { return under("agents", r); },
             [](auto &b) {
                 return idsOf(RemoteAgentsResponse::fromJson(object(b)).agents,
                              [](auto &a) { return a.name; });
             }},
            {"remote sessions",
             "remote session",
             {{"title", "t"}, {"msg_count", 1}},
             "id",
             "msg_count",
             kRemoved,
             [](auto &r) { return under("sessions", r); },
             [](auto &b) {
                 return idsOf(RemoteSessionsResponse::fromJson(object(b)).sessions,
                              [](auto &s) { return s.id; });
             }},
            {"plans",
             "plan",
             {{"tier", "pro"}, {"monthly_price_cents", 900}},
             "display_name",
             "tier",
             "gold",
             [](auto &r) { return under("plans", r); },
             [](auto &b) {
                 // The damaged tier has the right type but a value the reader does not accept:
                 // "pro" is read and "gold" is not. A plan with such a tier is skipped without
                 // losing the other plans.
                 return idsOf(PlanCatalog::fromJson(object(b)).plans,
                              [](auto &p) { return p.displayName; });
             }},
    };
    return list;
}

} // namespace recordlists

using namespace recordlists;

// The first test runs once per row of the table. The second covers the opposite case, where the
// list itself has the wrong shape and there is nothing to skip.
class TestRecordLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows travel as an index because a test column needs a type known to Qt's meta-object system;
    // int is one, and `ListCase`, with its std::function members, is not registered as one.
    void oneBadRecordAmongGoodOnes_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }

    // Decodes twice: first a and c alone, to prove that the row's record and wrapping are right,
    // then a, b and c with b damaged. Both must give the same two ids, so a failure in the first
    // comparison points at the row and one in the second at how the damage is handled.
    void oneBadRecordAmongGoodOnes()
    {
        QFETCH(int, index);
        const ListCase &c = cases().at(index);
        // Each call works on its own copy of the good record, so adding the id or the damage
        // leaves the shared table as it was for later rows.
        const auto record = [&](const QString &id) {
            QJsonObject o = c.good;
            o.insert(c.idKey, id);
            return o;
        };
        // The damaged record starts out as a complete b, so it differs from its neighbours only in
        // its id and in the one member changed below.
        QJsonObject bad = record(u"b"_qs);
        // For a marketplace skill this drops `installed` altogether; for a Slack channel the other
        // branch keeps `is_member` and sets it to null.
        if (c.badValue.isUndefined())
            bad.remove(c.badKey);
        else
            bad.insert(c.badKey, c.badValue);
        // Each good record reads on its own, so the damage alone is what counts.
        const QByteArray goodOnly = bytes(c.wrap(QJsonArray {record(u"a"_qs), record(u"c"_qs)}));
        QCOMPARE(c.decode(goodOnly), (Ids {u"a"_qs, u"c"_qs}));

        // The damaged record stands in the middle, so c shows that reading goes on after it and a
        // shows that what was read before it is kept.
        const QByteArray body = bytes(c.wrap(QJsonArray {record(u"a"_qs), bad, record(u"c"_qs)}));
        // Has to come before the decode, which is when the warning is written. QTest also fails
        // the test if the announced message never appears, so this checks the logging as well as
        // silencing it. The name is escaped so that it matches literally; for the first row the
        // pattern is "skipping an unreadable session".
        QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(u"skipping an unreadable "_qs
                                   + QRegularExpression::escape(QString::fromUtf8(c.what))));
        // Declared outside the try block so that the ids can be compared after it.
        Ids read;
        try {
            read = c.decode(body);
        } catch (const json::DecodeError &error) {
            // Reports the decoder's own message, so a list lost as a whole looks different from
            // one that came back with the wrong records.
            QFAIL(qPrintable(u"the list failed: "_qs + error.message()));
        }
        QCOMPARE(read, (Ids {u"a"_qs, u"c"_qs}));
    }

    // A list that is not a list still fails as a whole: the caller says so.
    void aListThatIsNoListFails()
    {
        // The member is there but holds an object where an array belongs. That must throw, since
        // an empty result would look like an engine without schedules.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 engine::decodeBody<SchedulesListResponse>(R"({"schedules":{}})"));
        // The decoders of bare arrays are given an object at the top, once empty and once with a
        // member, one from the engine and one from the cloud. Neither may pass for an empty list.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, decodeIntegrationConnections(R"({})"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, WeComInstall::listFromJson(R"({"a":1})"));
    }
};

// These tests need no window system, so main is built around QCoreApplication. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestRecordLists)
#include "tst_record_lists.moc"

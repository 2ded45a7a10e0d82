// The cloud's messaging-channel records: required, optional and defaulted
// members, the status words, the computed labels and flags, the date rule,
// and what their request bodies carry.

#include "cloud/records/ChannelRecords.h"
#include "cloud/records/CloudJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace vantor;

namespace {

// Lower case on purpose: it shows that ids are accepted in this form and written back in upper
// case. The second id is in upper case already.
const QString kId = u"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"_qs;
const QString kOtherId = u"0B9C1A5E-2F4D-4E6A-8B7C-9D0E1F2A3B4C"_qs;
const QString kDate = u"2025-03-04T05:06:07.890Z"_qs;

// A JSON document holds an array or an object at its top, and each has its own constructor. Any
// other kind of value would come out as an empty object, so pass one of these two.
QByteArray text(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The decoding failure's detail, or nothing when it decodes.
std::optional<QString> failureOf(const std::function<void()> &decode)
{
    try {
        decode();
    } catch (const json::DecodeError &error) {
        // Prefers the detail, such as "Cannot parse date: yesterday", and falls back to the
        // message, so a failure never comes back as an empty optional.
        return error.detail().isEmpty() ? error.message() : error.detail();
    }
    return std::nullopt;
}

// Takes the object by value, so the record passed in stays as it was and a row can derive several
// variants from it. The merge is one level deep: a nested object given as a change replaces the
// old one whole.
QJsonObject withMembers(QJsonObject object, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isUndefined())
            object.remove(it.key());
        else
            object.insert(it.key(), it.value());
    }
    return object;
}

// The smallest mapping that reads. It has no config, which mappingsReadAndWriteTheirOwnKeys relies
// on for its first entry.
QJsonObject mapping()
{
    return {{u"id"_qs, kId},
            {u"type"_qs, u"slack"_qs},
            {u"name"_qs, u"#general"_qs},
            {u"enabled"_qs, true}};
}

// A complete and valid workspace. The failing rows change one member of it, so the failure can be
// put down to that member.
QJsonObject slackWorkspace()
{
    return {{u"id"_qs, kId},       {u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"Acme"_qs},
            {u"enabled"_qs, true}, {u"created_at"_qs, kDate}, {u"updated_at"_qs, kDate}};
}

// The two dates differ in form, one with a fraction and one without, so reading this one record
// tests both. The empty agent_name is valid.
QJsonObject feishuApp()
{
    return {{u"id"_qs, kId},
            {u"tenant_id"_qs, kOtherId},
            {u"user_id"_qs, kOtherId},
            {u"channel_type"_qs, u"lark"_qs},
            {u"app_id"_qs, u"cli_1"_qs},
            {u"agent_name"_qs, u""_qs},
            {u"display_name"_qs, u"Helper"_qs},
            {u"enabled"_qs, true},
            {u"created_at"_qs, kDate},
            {u"updated_at"_qs, u"2025-03-04T05:06:07Z"_qs}};
}

// Has neither locale nor base_url, the two members that decide isLarkInternational();
// feishuProviders adds them case by case.
QJsonObject feishuInstall()
{
    return {{u"id"_qs, kId},
            {u"app_id"_qs, u"cli_2"_qs},
            {u"app_name"_qs, u"Org"_qs},
            {u"tenant_key"_qs, u"tk"_qs},
            {u"enabled"_qs, true},
            {u"created_at"_qs, kDate},
            {u"updated_at"_qs, kDate}};
}

// The display name is present but empty: that is valid, and it makes the label fall back to app-1.
QJsonObject teamsInstall()
{
    return {{u"id"_qs, kId},
            {u"app_id"_qs, u"app-1"_qs},
            {u"app_tenant_id"_qs, u"t"_qs},
            {u"display_name"_qs, u""_qs},
            {u"enabled"_qs, true},
            {u"created_at"_qs, kDate},
            {u"updated_at"_qs, kDate}};
}

// Has a known status word, so tests about the status have to override it.
QJsonObject weComInstall()
{
    return {{u"id"_qs, kId},
            {u"tenant_id"_qs, kOtherId},
            {u"user_id"_qs, kOtherId},
            {u"bot_id"_qs, u"bot-1"_qs},
            {u"agent_name"_qs, u"writer"_qs},
            {u"display_name"_qs, u"Bot"_qs},
            {u"enabled"_qs, false},
            {u"subscriber_status"_qs, u"failed"_qs},
            {u"created_at"_qs, kDate},
            {u"updated_at"_qs, kDate}};
}

// Only the names of the members, for checks on what a request body contains.
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

// Pure decoding and encoding, with no stub and no state between the tests. JSON goes in through
// the records' readers, and the results are compared as values, as key lists or as the detail of a
// DecodeError.
class TestChannelRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Which objects fail a whole record, each with the detail it fails with
    // ("" for any detail). The records of a list are read one by one here:
    // the list itself leaves a failing one out and keeps the others.
    void failingRecords_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Selects the decoder: the word must be a key of the table in failingRecords, and a new
        // kind needs an entry there.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("detail");
        const QJsonValue gone;
        // Shortens a row to name, JSON, kind and detail. The JSON is stored as text, so each
        // decoder also goes through the real parser.
        const auto row = [](const char *name, const QJsonValue &body, const char *kind,
                            const QString &detail = {}) {
            QTest::newRow(name) << text(body) << QString::fromLatin1(kind) << detail;
        };
        // The first mapping is valid and the second is not, which shows that reading goes on past
        // a good entry and still fails.
        row("mapping id not a uuid",
            QJsonArray {mapping(), withMembers(mapping(), {{u"id"_qs, u"42"_qs}})}, "mappings");
        row("mapping without enabled", QJsonArray {withMembers(mapping(), {{u"enabled"_qs, gone}})},
            "mappings");
        // A config may be null, but a value of another type is an error and is not treated as
        // absent.
        row("mapping config of another type",
            QJsonArray {withMembers(mapping(), {{u"config"_qs, 3}})}, "mappings");
        row("slack without team_name",
            QJsonArray {slackWorkspace(), withMembers(slackWorkspace(), {{u"team_name"_qs, gone}})},
            "slack");
        // A date is text; a number is not taken as a count of seconds.
        row("slack date as a number",
            QJsonArray {withMembers(slackWorkspace(), {{u"created_at"_qs, 1700000000}})}, "slack");
        // The detail repeats the refused text, which is how a maintainer finds the bad value in a
        // large answer.
        row("slack date without zone",
            QJsonArray {
                    withMembers(slackWorkspace(), {{u"updated_at"_qs, u"2025-03-04T05:06:07"_qs}})},
            "slack", u"Cannot parse date: 2025-03-04T05:06:07"_qs);
        // A blank between date and time is refused, although some other date readers accept it.
        row("feishu date with a blank for T",
            QJsonArray {
                    withMembers(feishuInstall(), {{u"created_at"_qs, u"2025-03-04 05:06:07Z"_qs}})},
            "feishu", u"Cannot parse date: 2025-03-04 05:06:07Z"_qs);
        // The list of channels is present and valid, though empty, so the failure comes from the
        // missing truncated flag.
        row("channels without truncated", QJsonObject {{u"channels"_qs, QJsonArray()}},
            "slackChannels");
        // A flag that is null does not count as false. The failure is found by reading the channel
        // by itself, which the slackChannels decoder does.
        row("channel is_member null",
            QJsonObject {{u"channels"_qs,
                          QJsonArray {QJsonObject {{u"id"_qs, u"C1"_qs},
                                                   {u"name"_qs, u"general"_qs},
                                                   {u"is_member"_qs, QJsonValue::Null}}}},
                         {u"truncated"_qs, false}},
            "slackChannels");
        // An answer without its list is an error, while feishuProviders shows that an empty list
        // is fine.
        row("chats without chats", QJsonObject {}, "feishuChats");
        row("app install response lacking tenant_id",
            QJsonObject {{u"install"_qs, withMembers(feishuApp(), {{u"tenant_id"_qs, gone}})},
                         {u"channel_id"_qs, kId}},
            "feishuAppResponse");
        row("line pair without expires_in_seconds", QJsonObject {{u"code"_qs, u"C"_qs}},
            "linePair");
        // The lifetime is a whole number; 1.5 is refused and not rounded.
        row("line pair fractional lifetime",
            QJsonObject {{u"code"_qs, u"C"_qs}, {u"expires_in_seconds"_qs, 1.5}}, "linePair");
        // The date may be null, but once it has a text it must be readable, and then it fails the
        // whole status.
        row("line link bad date",
            QJsonObject {{u"linked"_qs, true}, {u"linked_at"_qs, u"yesterday"_qs}}, "lineLink",
            u"Cannot parse date: yesterday"_qs);
        row("teams without app_tenant_id",
            QJsonArray {withMembers(teamsInstall(), {{u"app_tenant_id"_qs, gone}})}, "teams");
        // Empty text is a valid display name, and null is not.
        row("teams display_name null",
            QJsonArray {withMembers(teamsInstall(), {{u"display_name"_qs, QJsonValue::Null}})},
            "teams");
        // The record is read from the top of the answer. Inside an install wrapper its members are
        // one level too deep to be found.
        row("teams wrapped answer", QJsonObject {{u"install"_qs, teamsInstall()}}, "teamsOne");
        // The text "60" is not converted to a number.
        row("binding code lifetime as text",
            QJsonObject {{u"code"_qs, u"c"_qs}, {u"expires_in_seconds"_qs, u"60"_qs}}, "binding");
        // An unknown word for the status is tolerated, as subscriberStatuses shows, but a value
        // that is no text fails the record.
        row("wechat status a number",
            QJsonArray {QJsonObject {{u"id"_qs, kId},
                                     {u"created_at"_qs, kDate},
                                     {u"updated_at"_qs, kDate},
                                     {u"subscriber_status"_qs, 2}}},
            "wechat");
        // Most members of this record have defaults, the dates do not: a WeChat install needs its
        // id and both dates.
        row("wechat without created_at",
            QJsonArray {QJsonObject {{u"id"_qs, kId}, {u"updated_at"_qs, kDate}}}, "wechat");
        // The status is the one member a wait's answer cannot do without, since its flags are
        // computed from it.
        row("wechat wait without status", QJsonObject {}, "wechatWait");
        // Session key and code are present, so the missing image alone makes this fail.
        row("wechat start without qrcode_img",
            QJsonObject {{u"session_key"_qs, u"k"_qs}, {u"qrcode"_qs, u"q"_qs}}, "wechatStart");
        for (const char *key : {"display_name", "bot_id", "agent_name", "enabled"})
            row(qPrintable(u"wecom without "_qs + QLatin1String(key)),
                QJsonArray {withMembers(weComInstall(), {{QLatin1String(key), gone}})}, "wecom");
        // The install and the flag are both valid; the channel id beside them is required as well.
        row("wecom response without channel_id",
            QJsonObject {{u"install"_qs, weComInstall()}, {u"subscriber_started"_qs, true}},
            "wecomResponse");
        // The WeCom record follows the same date rule as the others, with the same detail text.
        row("wecom date without zone",
            QJsonArray {
                    withMembers(weComInstall(), {{u"created_at"_qs, u"2025-03-04T05:06:07"_qs}})},
            "wecom", u"Cannot parse date: 2025-03-04T05:06:07"_qs);
    }
    // Picks the decoder by the row's kind, runs it under failureOf and expects a failure,
    // comparing the detail where the row gives one.
    void failingRecords()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, detail);
        // Each element of a list, strictly.
        const auto each = [&]<typename T>(const json::Array &list) {
            for (qsizetype i = 0; i < list.size(); ++i)
                T::fromJson(list.object(i));
        };
        // Reads the answer first, for members such as truncated, and then each channel strictly,
        // because a bad channel need not fail the answer that contains it.
        const auto slackChannels = [&] {
            const json::Reader object = cloud::readObject(body);
            SlackChannelsResponse::fromJson(object);
            each.template operator()<SlackChannelInfo>(object.array(u"channels"));
        };
        // The functions capture by reference and read nothing until called, so building the table
        // runs no decoder. They must not outlive this test function.
        const QHash<QString, std::function<void()>> decoders {
                {u"mappings"_qs,
                 [&] { each.template operator()<ChannelMapping>(json::parseArray(body)); }},
                {u"slack"_qs,
                 [&] { each.template operator()<SlackWorkspace>(json::parseArray(body)); }},
                {u"feishu"_qs,
                 [&] { each.template operator()<FeishuInstall>(json::parseArray(body)); }},
                {u"slackChannels"_qs, slackChannels},
                {u"feishuChats"_qs,
                 [&] { FeishuChatsResponse::fromJson(cloud::readObject(body)); }},
                {u"feishuAppResponse"_qs,
                 [&] { FeishuAppInstallResponse::fromJson(cloud::readObject(body)); }},
                {u"linePair"_qs, [&] { LinePairResponse::fromJson(cloud::readObject(body)); }},
                {u"lineLink"_qs, [&] { LineLinkStatus::fromJson(cloud::readObject(body)); }},
                {u"teams"_qs,
                 [&] { each.template operator()<TeamsInstall>(json::parseArray(body)); }},
                {u"teamsOne"_qs, [&] { TeamsInstall::fromJson(cloud::readObject(body)); }},
                {u"binding"_qs, [&] { TeamsBindingCode::fromJson(cloud::readObject(body)); }},
                {u"wechat"_qs,
                 [&] { each.template operator()<WeChatInstall>(json::parseArray(body)); }},
                {u"wechatWait"_qs,
                 [&] { WeChatQRWaitResponse::fromJson(cloud::readObject(body)); }},
                {u"wechatStart"_qs,
                 [&] { WeChatQRStartResponse::fromJson(cloud::readObject(body)); }},
                {u"wecom"_qs,
                 [&] { each.template operator()<WeComInstall>(json::parseArray(body)); }},
                {u"wecomResponse"_qs,
                 [&] { WeComInstallResponse::fromJson(cloud::readObject(body)); }},
        };
        // Guards against a misspelled kind: value() would return an empty function, and calling
        // that throws an exception which says nothing about the row.
        QVERIFY(decoders.contains(kind));
        const std::optional<QString> failure = failureOf(decoders.value(kind));
        // Shows the JSON in the message, so a record that decodes unexpectedly can be recognised
        // from the log.
        QVERIFY2(failure, body.constData());
        // Rows without a detail accept any decoding failure; the wording is fixed only for dates.
        if (!detail.isEmpty())
            QCOMPARE(*failure, detail);
    }

    void mappingsReadAndWriteTheirOwnKeys()
    {
        // Four mappings that differ in their config alone: absent, null, empty, and one with both
        // spellings of the agent's key.
        const QList<ChannelMapping> mappings = ChannelMapping::listFromJson(text(
                QJsonArray {mapping(), withMembers(mapping(), {{u"config"_qs, QJsonValue::Null}}),
                            withMembers(mapping(), {{u"config"_qs, QJsonObject()}}),
                            withMembers(mapping(),
                                        {{u"config"_qs,
                                          QJsonObject {{u"agentName"_qs, u"camel"_qs},
                                                       {u"agent_name"_qs, u"writer"_qs},
                                                       {u"slack_channel"_qs, u"C1"_qs}}}})}));
        QCOMPARE(mappings.size(), 4);
        QCOMPARE(mappings[0].config, std::nullopt);
        QCOMPARE(mappings[1].config, std::nullopt);
        // An empty object is a config with nothing set, which is not the same as no config. Code
        // that tests for presence sees a difference.
        QCOMPARE(mappings[2].config, ChannelConfig());
        // With agentName and agent_name both present, the value under the underscore key is taken,
        // so the result is "writer" and not "camel".
        QCOMPARE(mappings[3].config->agentName, u"writer"_qs);
        QCOMPARE(mappings[3].config->slackChannel, u"C1"_qs);
        // The id goes back out in upper case, whatever case it came in.
        QCOMPARE(mappings[0].toJson().value(u"id").toString(), kId.toUpper());
        // With the camel-case key alone the config is present but has nothing set: the key is
        // ignored, not refused.
        const QJsonObject camel =
                withMembers(mapping(), {{u"config"_qs, QJsonObject {{u"agentName"_qs, u"x"_qs}}}});
        QCOMPARE(ChannelMapping::fromJson(json::Reader(camel)).config, ChannelConfig());

        ChannelConfig config;
        config.agentName = u"writer"_qs;
        config.slackChannel = u"C1"_qs;
        // Two members were set and two keys are written. Members without a value are left out
        // instead of being sent as null.
        QCOMPARE(keysOf(config.toJson()), (QStringList {u"agent_name"_qs, u"slack_channel"_qs}));
        ChannelMappingRequest enabledOnly;
        // The value is false on purpose: a set flag must be sent even when it is false, so it is
        // not confused with one that was never set.
        enabledOnly.enabled = false;
        QCOMPARE(enabledOnly.toJson(), (QJsonObject {{u"enabled"_qs, false}}));
        ChannelMappingRequest withCredentials;
        withCredentials.credentials = ChannelCredentials {u"inst-1"_qs};
        // Credentials are written as an object of their own, with install_id inside it.
        QCOMPARE(withCredentials.toJson(),
                 (QJsonObject {
                         {u"credentials"_qs, QJsonObject {{u"install_id"_qs, u"inst-1"_qs}}}}));
        QCOMPARE(ChannelConfig::rawValue(ChannelConfig::CodingKeys::conversationType),
                 u"conversation_type"_qs);
        // Looks a member up from its key in JSON. The spelling of the C++ member is not a key, so
        // serviceUrl finds nothing.
        QCOMPARE(ChannelConfig::codingKey(u"service_url"), ChannelConfig::CodingKeys::serviceUrl);
        QCOMPARE(ChannelConfig::codingKey(u"serviceUrl"), std::nullopt);
    }

    // The labels: the display name trimmed, else the platform id as stored.
    void displayLabels_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("label");
        QTest::newRow("name") << u"Helper"_qs << u"Helper"_qs;
        QTest::newRow("blanks around") << u"  Helper \n"_qs << u"Helper"_qs;
        // The expected label keeps the blank after ID. Only the display name is trimmed, so an
        // implementation that trims the final result would fail here.
        QTest::newRow("empty") << QString() << u"ID "_qs;
        // Tabs and line ends count as blanks, so this name is empty after trimming and the id is
        // shown.
        QTest::newRow("blanks only") << u" \t\n "_qs << u"ID "_qs;
    }
    // The same name and id go into four records, because each has a label of its own and the rule
    // must be the same in all four.
    void displayLabels()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, label);
        // The id keeps its own blank: it is shown exactly as stored.
        FeishuAppInstall feishu;
        feishu.appId = u"ID "_qs;
        feishu.displayName = displayName;
        TeamsInstall teams;
        teams.appId = u"ID "_qs;
        teams.displayName = displayName;
        WeChatInstall weChat;
        // Here the fallback is the bot's id, the counterpart of the app id in the records above.
        weChat.ilinkBotID = u"ID "_qs;
        weChat.displayName = displayName;
        WeComInstall weCom;
        weCom.botId = u"ID "_qs;
        weCom.displayName = displayName;
        QCOMPARE(feishu.displayLabel(), label);
        QCOMPARE(teams.displayLabel(), label);
        QCOMPARE(weChat.displayLabel(), label);
        QCOMPARE(weCom.displayLabel(), label);
    }

    // Two different questions: isLark() looks at an app's channel type, isLarkInternational() at
    // an install's locale and address.
    void feishuProviders()
    {
        // The word must match exactly, so a capital or a leading blank makes it false.
        for (const auto &[channelType, lark] :
             QList<std::pair<QString, bool>> {{u"lark"_qs, true},
                                              {u"feishu"_qs, false},
                                              {u"Lark"_qs, false},
                                              {u" lark"_qs, false},
                                              {u""_qs, false}}) {
            FeishuAppInstall install;
            install.channelType = channelType;
            QCOMPARE(install.isLark(), lark);
        }
        struct Case
        {
            QJsonValue locale;
            QJsonValue baseUrl;
            bool international;
        };
        const QJsonValue gone;
        // Either sign is enough. The first case is true by its locale although the address is
        // feishu.cn; the third is true by its address although EN_US is not recognised. Both
        // comparisons respect case, as the second and last cases show.
        for (const Case &c : QList<Case> {
                     {u"en_us"_qs, u"https://open.feishu.cn"_qs, true},
                     {u"EN_US"_qs, u"https://open.feishu.cn"_qs, false},
                     {u"EN_US"_qs, u"https://open.larksuite.com"_qs, true},
                     {u"zh_cn"_qs, gone, false},
                     {gone, gone, false},
                     {QJsonValue::Null, QJsonValue::Null, false},
                     {gone, u"https://open.LARKSUITE.com"_qs, false},
             }) {
            const FeishuInstall install = FeishuInstall::fromJson(json::Reader(withMembers(
                    feishuInstall(), {{u"locale"_qs, c.locale}, {u"base_url"_qs, c.baseUrl}})));
            QCOMPARE(install.isLarkInternational(), c.international);
        }
        // Dates with and without fractional seconds both read.
        const FeishuAppInstall app = FeishuAppInstall::fromJson(json::Reader(feishuApp()));
        // The remainder after whole seconds is the fraction: .890 in the text must survive as 890
        // milliseconds.
        QCOMPARE(app.createdAt.toMSecsSinceEpoch() % 1000, 890);
        // Compared with a time in UTC, so the Z has to be honoured; read as local time, the value
        // would be off by the machine's offset.
        QCOMPARE(app.updatedAt, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
        QCOMPARE(app.displayLabel(), u"Helper"_qs);
        // An empty list of chats is a valid answer and gives an empty list.
        QCOMPARE(FeishuChatsResponse::fromJson(
                         cloud::readObject(text(QJsonObject {{u"chats"_qs, QJsonArray()}})))
                         .chats,
                 QList<FeishuChat>());

        // The empty agent name is written while the last member, left without a value, is not.
        // That gives four keys for five members.
        FeishuAppInstallRequest request {u"feishu"_qs, u"cli"_qs, u"s3cret"_qs, u""_qs, {}};
        QCOMPARE(keysOf(request.toJson()),
                 (QStringList {u"agent_name"_qs, u"app_id"_qs, u"app_secret"_qs,
                               u"channel_type"_qs}));
    }

    void slackRecords()
    {
        // The second workspace is disabled and still belongs to the list; reading does not filter
        // by that flag.
        const QList<SlackWorkspace> workspaces = SlackWorkspace::listFromJson(text(QJsonArray {
                slackWorkspace(),
                withMembers(slackWorkspace(), {{u"id"_qs, kOtherId}, {u"enabled"_qs, false}})}));
        QCOMPARE(workspaces.size(), 2);
        QCOMPARE(workspaces[1].enabled, false);
        // The flag is required in the answer, but whichever value it has, the channels read the
        // same.
        for (bool truncated : {true, false}) {
            const SlackChannelsResponse answer = SlackChannelsResponse::fromJson(cloud::readObject(
                    text(QJsonObject {{u"channels"_qs,
                                       QJsonArray {QJsonObject {{u"id"_qs, u"C1"_qs},
                                                                {u"name"_qs, u"general"_qs},
                                                                {u"is_member"_qs, false}}}},
                                      {u"truncated"_qs, truncated}})));
            // Compares the whole list, which also shows that is_member false is read as false.
            QCOMPARE(answer.channels, (QList<SlackChannelInfo> {{u"C1"_qs, u"general"_qs, false}}));
        }
    }

    void lineRecords()
    {
        // Builds the status straight from an object, so each check below can show its JSON on one
        // line.
        const auto link = [](const QJsonObject &object) {
            return LineLinkStatus::fromJson(json::Reader(object));
        };
        const LineLinkStatus bare = link({{u"linked"_qs, false}});
        // The linked flag alone is enough; the other members take their defaults.
        QCOMPARE(bare, LineLinkStatus());
        QVERIFY(bare.usesDefaultAgent());
        // An empty agent name counts as none, like the null one below.
        QVERIFY(link({{u"linked"_qs, true}, {u"agent_name"_qs, u""_qs}}).usesDefaultAgent());
        QVERIFY(link({{u"linked"_qs, true}, {u"agent_name"_qs, QJsonValue::Null}})
                        .usesDefaultAgent());
        // A single blank is a name here. The text is not trimmed, in contrast to the display
        // labels.
        QVERIFY(!link({{u"linked"_qs, true}, {u"agent_name"_qs, u" "_qs}}).usesDefaultAgent());
        QCOMPARE(link({{u"linked"_qs, true}, {u"linked_at"_qs, QJsonValue::Null}}).linkedAt,
                 std::nullopt);
        // An empty basic_id is accepted, and the address for adding a friend may be missing.
        const LinePairResponse pair = LinePairResponse::fromJson(json::Reader(QJsonObject {
                {u"code"_qs, u"C"_qs}, {u"expires_in_seconds"_qs, 300}, {u"basic_id"_qs, u""_qs}}));
        QCOMPARE(pair.expiresInSeconds, 300);
        QCOMPARE(pair.addFriendUrl, std::nullopt);
        QCOMPARE(LinePairRequest {u"writer"_qs}.toJson(),
                 (QJsonObject {{u"agent_name"_qs, u"writer"_qs}}));
    }

    void teamsRecords()
    {
        const TeamsInstall install = TeamsInstall::fromJson(json::Reader(teamsInstall()));
        // The fixture's display name is empty, so its app id is shown.
        QCOMPARE(install.displayLabel(), u"app-1"_qs);
        // The seven members that came in are written out again, the empty display name included.
        QCOMPARE(keysOf(install.toJson()).size(), 7);
        // The password is sent under app_password, and the two members without a value add no key.
        QCOMPARE(keysOf((TeamsInstallRequest {u"a"_qs, u"pw"_qs, {}, {}}.toJson())),
                 (QStringList {u"app_id"_qs, u"app_password"_qs}));
        for (const QJsonValue &instructions : {QJsonValue(), QJsonValue(QJsonValue::Null)}) {
            const TeamsBindingCode code = TeamsBindingCode::fromJson(json::Reader(withMembers(
                    QJsonObject {{u"code"_qs, u"bind 1"_qs}, {u"expires_in_seconds"_qs, -5}},
                    {{u"instructions"_qs, instructions}})));
            // The lifetime is taken as it comes, with no check on its range. Code that shows a
            // countdown has to cope with a negative number.
            QCOMPARE(code.expiresInSeconds, -5);
            QCOMPARE(code.instructions, std::nullopt);
        }
    }

    // Unknown words read as unknown for both; "auth_failed" is WeChat's only.
    void subscriberStatuses_data()
    {
        QTest::addColumn<QJsonValue>("status");
        // The expected results are the status words themselves, so one table serves two different
        // enum types.
        QTest::addColumn<QString>("weChat");
        QTest::addColumn<QString>("weCom");
        QTest::newRow("connected")
                << QJsonValue(u"connected"_qs) << u"connected"_qs << u"connected"_qs;
        QTest::newRow("failed") << QJsonValue(u"failed"_qs) << u"failed"_qs << u"failed"_qs;
        // The one word on which the two platforms differ: WeChat has a state for it, WeCom reads
        // it as unknown.
        QTest::newRow("auth_failed")
                << QJsonValue(u"auth_failed"_qs) << u"auth_failed"_qs << u"unknown"_qs;
        // Words are matched with their case, so capitals make even a known word unknown.
        QTest::newRow("capitals") << QJsonValue(u"AUTH_FAILED"_qs) << u"unknown"_qs
                                  << u"unknown"_qs;
        // A status that is added on the server later does not break reading; it shows as unknown.
        QTest::newRow("other") << QJsonValue(u"sleeping"_qs) << u"unknown"_qs << u"unknown"_qs;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << u"unknown"_qs << u"unknown"_qs;
        QTest::newRow("missing") << QJsonValue() << u"unknown"_qs << u"unknown"_qs;
    }
    // Puts the same status into an install of each platform and compares the words that rawValue
    // gives back.
    void subscriberStatuses()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QString, weChat);
        QFETCH(QString, weCom);
        // The id and the two dates are the least a WeChat install needs, so nothing but the status
        // varies.
        const QJsonObject weChatObject {
                {u"id"_qs, kId}, {u"created_at"_qs, kDate}, {u"updated_at"_qs, kDate}};
        QCOMPARE(rawValue(WeChatInstall::fromJson(
                                  json::Reader(withMembers(weChatObject,
                                                           {{u"subscriber_status"_qs, status}})))
                                  .subscriberStatus),
                 weChat);
        QCOMPARE(rawValue(WeComInstall::fromJson(
                                  json::Reader(withMembers(weComInstall(),
                                                           {{u"subscriber_status"_qs, status}})))
                                  .subscriberStatus),
                 weCom);
    }

    void weChatDefaultsAndLogin()
    {
        // The other texts read as empty instead of failing, where a WeCom install requires several
        // of the same members.
        const WeChatInstall bare = WeChatInstall::fromJson(json::Reader(QJsonObject {
                {u"id"_qs, kId}, {u"created_at"_qs, kDate}, {u"updated_at"_qs, kDate}}));
        QVERIFY(bare.ilinkBotID.isEmpty() && bare.ilinkUserID.isEmpty() && bare.baseURL.isEmpty()
                && bare.agentName.isEmpty() && bare.displayName.isEmpty());
        // The default is on: an install whose answer does not mention the flag counts as enabled.
        QVERIFY(bare.enabled);
        QCOMPARE(bare.subscriberStatus, WeChatSubscriberStatus::unknown);
        // With neither a display name nor a bot id the label is empty, so code that shows it must
        // expect an empty text.
        QCOMPARE(bare.displayLabel(), QString());
        // Three members came in and ten go out: the defaults are written as well.
        QCOMPARE(keysOf(bare.toJson()).size(), 10);
        // Varies the flag alone, to tell null, which takes the default, from a real false.
        const auto enabled = [](const QJsonValue &value) {
            return WeChatInstall::fromJson(json::Reader(QJsonObject {{u"id"_qs, kId},
                                                                     {u"created_at"_qs, kDate},
                                                                     {u"updated_at"_qs, kDate},
                                                                     {u"enabled"_qs, value}}))
                    .enabled;
        };
        QVERIFY(enabled(QJsonValue::Null));
        QVERIFY(!enabled(false));

        // The member left without a value adds no key to the body.
        QCOMPARE((WeChatQRStartRequest {u"writer"_qs, {}}.toJson()),
                 (QJsonObject {{u"agent_name"_qs, u"writer"_qs}}));
        const auto wait = [](const QJsonObject &object) {
            return WeChatQRWaitResponse::fromJson(json::Reader(object));
        };
        // The word is spelled "scaned", with one n, and that is the spelling isScanned() looks
        // for. Correcting it here or in the record would stop a scan from being noticed; the check
        // with "scanned" below guards this.
        const WeChatQRWaitResponse scanned = wait({{u"status"_qs, u"scaned"_qs}});
        QVERIFY(scanned.isScanned() && !scanned.isConfirmed() && !scanned.isExpired());
        QCOMPARE(scanned.install, std::nullopt);
        QVERIFY(!wait({{u"status"_qs, u"scanned"_qs}}).isScanned());
        // Confirmation depends on the status word alone, so an answer can be confirmed and have no
        // install. Callers must test the optional before they use it.
        const WeChatQRWaitResponse confirmed =
                wait({{u"status"_qs, u"confirmed"_qs}, {u"install"_qs, QJsonValue::Null}});
        QVERIFY(confirmed.isConfirmed());
        QCOMPARE(confirmed.install, std::nullopt);
        QVERIFY(wait({{u"status"_qs, u"expired"_qs}}).isExpired());
    }

    void weComRecords()
    {
        const WeComInstall install = WeComInstall::fromJson(json::Reader(
                withMembers(weComInstall(), {{u"subscriber_status"_qs, QJsonValue()}})));
        QCOMPARE(install.subscriberStatus, WeComSubscriberStatus::unknown);
        // The secret is sent under bot_secret, and the absent fourth member is left out.
        QCOMPARE(keysOf((WeComInstallRequest {u"b"_qs, u"s"_qs, u"a"_qs, {}}.toJson())),
                 (QStringList {u"agent_name"_qs, u"bot_id"_qs, u"bot_secret"_qs}));
        // A subscriber that did not start is no decoding error: the install still reads, and the
        // flag tells the caller.
        const WeComInstallResponse answer = WeComInstallResponse::fromJson(
                json::Reader(QJsonObject {{u"install"_qs, weComInstall()},
                                          {u"channel_id"_qs, kOtherId},
                                          {u"subscriber_started"_qs, false}}));
        QVERIFY(!answer.subscriberStarted);
        // The warning is optional, and its absence reads as no value and not as an empty text.
        QCOMPARE(answer.warning, std::nullopt);
    }
};

// Needs no display and no stub process. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestChannelRecords)
#include "tst_channel_records.moc"

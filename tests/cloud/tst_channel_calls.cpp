// The messaging-channel calls of MorvaneClient end to end against
// morvane-stub over HTTPS: methods, paths with upper-case ids, queries
// through the query builder, bodies with the records' own keys, the
// authorization starts' redirects and deletes that read no body.

#include "cloud/client/MorvaneClient.h"

#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vantor;
using test::failureOf;
using test::StubCloudProcess;
using test::wait;

namespace {

// Besides registering the account, this address tells the stub's control calls whose channel data
// to change, so addItem and setState must use the same one.
const QString kEmail = u"channels@example.test"_qs;

// Reduces an object to its key names, for bodies where the presence or absence of members matters
// and not their values.
QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

// The stub keeps installs, mappings and links for the account, so these tests are short stories:
// create or plant something, list it, delete it, and see it gone. Checks on list sizes rely on the
// list being empty at the start, so a new test should remove what it adds.
class TestChannelCalls : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole class; started once in initTestCase and reset before each test.
    StubCloudProcess m_stub;
    // The account's key, set once in initTestCase and given to each client as its bearer token.
    QString m_key;

    // With `path` on the base address: the channel routes resolve at the
    // root, the Slack start appends to it.
    MorvaneClient client(const QString &path = {})
    {
        // A new AuthManager for each client, with the token in place before the client is built,
        // so its first request is already authorized.
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setBearerToken(m_key));
        QUrl base = m_stub.baseUrl();
        // Replaces whatever path the stub's address has. The default empty argument therefore
        // gives the bare host, and a prefix such as /prefix shows how a route is joined to its
        // base.
        base.setPath(path);
        return MorvaneClient(base, auth);
    }
    // Plants an entry in one of the account's lists through the stub's control route, without
    // using the client under test. It returns the entry as the stub stored it, which is how a test
    // learns the generated id.
    QJsonObject addItem(const char *list, const QJsonObject &item, bool raw = false)
    {
        const QByteArray answer = m_stub.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                           {u"list"_qs, QString::fromLatin1(list)},
                                           {u"item"_qs, item},
                                           {u"raw"_qs, raw}})
                        .toJson());
        return QJsonDocument::fromJson(answer).object();
    }
    // Sets one named piece of the account's state to a whole value. For per-install data the value
    // is an object keyed by install id or session key, as the channel, chat and QR tests do.
    void setState(const char *key, const QJsonValue &value)
    {
        m_stub.controlCall("POST", u"/control/channels/set"_qs,
                           QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                                      {u"key"_qs, QString::fromLatin1(key)},
                                                      {u"value"_qs, value}})
                                   .toJson());
    }
    // The last request recorded under the path, or an empty object when there was none, so that a
    // missing request fails the comparison instead of reading past an empty array.
    QJsonObject last(const QString &path)
    {
        const QJsonArray all = m_stub.requests(path);
        return all.isEmpty() ? QJsonObject() : all.last().toObject();
    }
    // Parses the recorded body text. No body, or anything but an object, gives an empty object.
    static QJsonObject bodyOf(const QJsonObject &request)
    {
        return QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object();
    }

private Q_SLOTS:
    // The stub must be running before its certificate file and the account can be asked for. The
    // variable is set for the process before the first client connects.
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_stub.caFile().toUtf8());
        m_key = m_stub.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    // Runs before each test and each data row, so the requests a test inspects are its own.
    void init() { m_stub.reset(); }

    // The consent address is the redirect's Location, returned without
    // being requested; the query goes through the query builder.
    void authorizationStartsReturnTheRedirect()
    {
        MorvaneClient cloud = client();
        const QUrl slack = wait(cloud.startSlackOAuth());
        QCOMPARE(slack.scheme(), u"https"_qs);
        // The result is the redirect's target, not the address that was requested. The recorded
        // requests below confirm that the client did not go on to open it.
        QCOMPARE(slack.path(), u"/oauth/consent/slack"_qs);
        // Appended to the base address, without a query of its own.
        QCOMPARE(last(u"/api/v1/channels/slack/oauth/start"_qs).value(u"target").toString(),
                 u"/api/v1/channels/slack/oauth/start"_qs);
        QVERIFY(m_stub.requests(u"/oauth/consent/slack"_qs).isEmpty());

        // The blank and the plus sign test the encoding: "T 1+2" must travel as T%201%2B2. A bare
        // plus in a query is commonly read as a blank, so it has to be escaped.
        const QUrl team = wait(cloud.startSlackOAuth(u"T 1+2"_qs));
        QCOMPARE(last(u"/api/v1/channels/slack/oauth/start"_qs).value(u"target").toString(),
                 u"/api/v1/channels/slack/oauth/start?team=T%201%2B2"_qs);
        // Under a base path the Slack start is appended to it.
        const auto prefixed =
                failureOf<MorvaneClientError>(client(u"/prefix"_qs).startSlackOAuth());
        QCOMPARE(prefixed.status(), 404);
        QCOMPARE(m_stub.requests(u"/prefix/api/v1/channels/slack/oauth/start"_qs).size(), 1);
        // The stub passes the team on in the consent address. Fully decoded, it is the original
        // text again, so neither direction lost or doubled an escape.
        QVERIFY(team.query(QUrl::FullyDecoded).contains(u"team=T 1+2"_qs));

        // Resolved at the root; "platform" only when given.
        wait(client(u"/prefix"_qs).startFeishuOAuth(u"lark"_qs));
        QCOMPARE(last(u"/api/v1/channels/feishu/oauth/start"_qs).value(u"target").toString(),
                 u"/api/v1/channels/feishu/oauth/start?platform=lark"_qs);
        // Without a platform the target must end at the path, with not even a bare question mark.
        wait(cloud.startFeishuOAuth());
        QCOMPARE(last(u"/api/v1/channels/feishu/oauth/start"_qs).value(u"target").toString(),
                 u"/api/v1/channels/feishu/oauth/start"_qs);

        // A start answered 200 is no redirect.
        m_stub.script(u"GET"_qs, u"/api/v1/channels/feishu/oauth/start"_qs, 200, "{}");
        // A 200 is a success for other calls, but here it has no address to return, so it becomes
        // oauthFailed and the status is named in the text.
        const auto notRedirected = failureOf<MorvaneClientError>(cloud.startFeishuOAuth());
        QCOMPARE(notRedirected.errorCase(), MorvaneClientError::Case::oauthFailed);
        QCOMPARE(notRedirected.errorDescription(),
                 u"OAuth failed: Expected redirect, got HTTP 200"_qs);
    }

    void slackInstallsAndChannels()
    {
        MorvaneClient cloud = client();
        // The install is planted, since a real one would come out of the consent page, which these
        // tests do not visit.
        const QJsonObject added = addItem(
                "slack_installs", {{u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"Acme"_qs}});
        const QUuid id = QUuid::fromString(added.value(u"id").toString());
        // The channels are stored under the install's id exactly as the stub spelled it, so its
        // own lookup finds them.
        setState("slack_channels",
                 QJsonObject {{added.value(u"id").toString(),
                               QJsonArray {QJsonObject {{u"id"_qs, u"C1"_qs},
                                                        {u"name"_qs, u"general"_qs},
                                                        {u"is_member"_qs, true}}}}});
        const QList<SlackWorkspace> workspaces = wait(cloud.listSlackInstalls());
        QCOMPARE(workspaces.size(), 1);
        QCOMPARE(workspaces[0].id, id);
        QCOMPARE(workspaces[0].teamName, u"Acme"_qs);

        // QUuid writes lower case with braces by default. The client puts ids into paths in upper
        // case without braces, so the expected path is built the same way.
        const QString upper = id.toString(QUuid::WithoutBraces).toUpper();
        const QString channelsPath =
                u"/api/v1/channels/slack/installs/"_qs + upper + u"/channels"_qs;
        QCOMPARE(wait(cloud.listSlackChannels(id, false)).size(), 1);
        // Comparing the target with the bare path shows that refresh=false is left out and not
        // sent as a false value.
        QCOMPARE(last(channelsPath).value(u"target").toString(), channelsPath);
        // value(0) gives a default record when the list is empty, so an empty answer fails the
        // name comparison instead of asserting.
        QCOMPARE(wait(cloud.listSlackChannels(id, true)).value(0).name, u"general"_qs);
        QCOMPARE(last(channelsPath).value(u"target").toString(),
                 channelsPath + u"?refresh=true"_qs);
        // Checks the whole header including its scheme word, where the billing test checks the
        // ending alone.
        QCOMPARE(test::requestHeaders(last(channelsPath)).value(u"authorization").toString(),
                 u"Bearer "_qs + m_key);

        wait(cloud.deleteSlackInstall(id));
        QCOMPARE(last(u"/api/v1/channels/slack/installs/"_qs + upper).value(u"method").toString(),
                 u"DELETE"_qs);
        // Listing again proves that the delete took effect in the stub, beyond being answered
        // without an error.
        QVERIFY(wait(cloud.listSlackInstalls()).isEmpty());
    }

    // Follows one mapping through create, partial update, list and delete, using the id from the
    // create answer throughout.
    void mappingsRoundTrip()
    {
        MorvaneClient cloud = client();
        ChannelMappingRequest request;
        request.type = u"slack"_qs;
        request.name = u"#general"_qs;
        ChannelConfig config;
        config.agentName = u"writer"_qs;
        config.slackChannel = u"C1"_qs;
        request.config = config;
        // The credentials name an install and are written only into the request; the comparison on
        // the answer below looks at the config.
        request.credentials = ChannelCredentials {u"inst"_qs};
        const ChannelMapping created = wait(cloud.createChannelMapping(request));
        const QJsonObject sent = last(u"/api/v1/channels"_qs);
        QCOMPARE(sent.value(u"method").toString(), u"POST"_qs);
        QCOMPARE(test::requestHeaders(sent).value(u"content-type").toString(),
                 u"application/json"_qs);
        // The body must be exactly the record's own JSON, so the client adds and removes nothing.
        // Which keys that JSON has is tested with the records.
        QCOMPARE(bodyOf(sent), request.toJson());
        QCOMPARE(created.config, config);

        // A fresh request with one member set, to show that an update changes just that member.
        // Sending the create request again would hide a member that is wrongly included.
        ChannelMappingRequest disable;
        disable.enabled = false;
        const ChannelMapping updated = wait(cloud.updateChannelMapping(created.id, disable));
        QVERIFY(!updated.enabled);
        const QString path = u"/api/v1/channels/"_qs + json::uuidString(created.id);
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas inside would otherwise split the macro's arguments.
        QCOMPARE(bodyOf(last(path)), (QJsonObject {{u"enabled"_qs, false}}));
        // Compares whole records, so the list must agree with the update's answer in each compared
        // member, not just in the id.
        QCOMPARE(wait(cloud.listChannelMappings()), QList<ChannelMapping> {updated});

        // A delete answered 204 with no body passes; a second one is 404.
        wait(cloud.deleteChannelMapping(created.id));
        // Deleting is not silently repeatable. The second call reports the stub's 404, and the
        // description joins the status with the answer's message.
        const auto gone = failureOf<MorvaneClientError>(cloud.deleteChannelMapping(created.id));
        QCOMPARE(gone.errorCase(), MorvaneClientError::Case::httpError);
        QCOMPARE(gone.status(), 404);
        QCOMPARE(gone.errorDescription(), u"HTTP 404: Not found"_qs);
    }

    // Covers the two kinds of Feishu install, which have separate lists and deletes: the one
    // planted through the control route, and the app install created by the client with its own id
    // and secret.
    void feishuCalls()
    {
        MorvaneClient cloud = client();
        // The locale en_us is what makes isLarkInternational() true below.
        const QJsonObject install = addItem("feishu_installs",
                                            {{u"app_id"_qs, u"cli"_qs},
                                             {u"app_name"_qs, u"Org"_qs},
                                             {u"tenant_key"_qs, u"tk"_qs},
                                             {u"locale"_qs, u"en_us"_qs}});
        const QUuid id = QUuid::fromString(install.value(u"id").toString());
        setState("feishu_chats",
                 QJsonObject {{install.value(u"id").toString(),
                               QJsonArray {QJsonObject {{u"chat_id"_qs, u"oc_1"_qs},
                                                        {u"name"_qs, u"Team"_qs},
                                                        {u"chat_type"_qs, u"group"_qs}}}}});
        const QList<FeishuInstall> installs = wait(cloud.listFeishuInstalls());
        QCOMPARE(installs.size(), 1);
        QVERIFY(installs[0].isLarkInternational());
        QCOMPARE(wait(cloud.listFeishuChats(id)).value(0).chatId, u"oc_1"_qs);

        // The agent name is empty and the last optional member is absent, and the two must be
        // treated differently: the empty text is sent as agent_name, the absent one leaves no key.
        // Hence four keys below.
        const FeishuAppInstallResponse created = wait(cloud.createFeishuAppInstall(
                {u"lark"_qs, u"cli_app"_qs, u"the secret"_qs, u""_qs, std::nullopt}));
        QVERIFY(created.install.isLark());
        QCOMPARE(sortedKeys(bodyOf(last(u"/api/v1/channels/feishu/app-installs"_qs))),
                 (QStringList {u"agent_name"_qs, u"app_id"_qs, u"app_secret"_qs,
                               u"channel_type"_qs}));
        // Sends the same app a second time. The stub answers 409, and the list length of one shows
        // that the refused attempt left nothing behind.
        const auto conflict = failureOf<MorvaneClientError>(cloud.createFeishuAppInstall(
                {u"lark"_qs, u"cli_app"_qs, u"the secret"_qs, u""_qs, std::nullopt}));
        QCOMPARE(conflict.status(), 409);
        QCOMPARE(wait(cloud.listFeishuAppInstalls()).size(), 1);
        // Both installs are removed, each through its own call, before the two lists are checked
        // for being empty.
        wait(cloud.deleteFeishuAppInstall(created.install.id));
        wait(cloud.deleteFeishuInstall(id));
        QVERIFY(wait(cloud.listFeishuAppInstalls()).isEmpty());
        QVERIFY(wait(cloud.listFeishuInstalls()).isEmpty());
    }

    // A Teams binding code: no body and no content type; "agent" trimmed and
    // only when not empty, "+" encoded.
    void teamsBindingCodeQuery_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("target");
        const QString path = u"/api/v1/channels/teams/binding-code"_qs;
        // Two blanks trim to nothing, so the query disappears, just as it does for the null string
        // in the next row.
        QTest::newRow("blanks") << u"  "_qs << path;
        QTest::newRow("empty") << QString() << path;
        // Trimming takes line ends as well as blanks: " bot \n" is sent as agent=bot.
        QTest::newRow("trimmed") << u" bot \n"_qs << path + u"?agent=bot"_qs;
        // Blanks inside the name are kept and encoded; only the ends are trimmed. "a+b c" becomes
        // a%2Bb%20c.
        QTest::newRow("plus") << u"a+b c"_qs << path + u"?agent=a%2Bb%20c"_qs;
    }
    // The agent travels in the query of a POST, so the recorded target is what shows it; the body
    // must stay empty.
    void teamsBindingCodeQuery()
    {
        QFETCH(QString, agent);
        QFETCH(QString, target);
        MorvaneClient cloud = client();
        const TeamsBindingCode code = wait(cloud.createTeamsBindingCode(agent));
        // The stub's codes last 600 seconds, which confirms that the answer was decoded and not
        // just received.
        QCOMPARE(code.expiresInSeconds, 600);
        const QJsonObject sent = last(u"/api/v1/channels/teams/binding-code"_qs);
        QCOMPARE(sent.value(u"method").toString(), u"POST"_qs);
        QCOMPARE(sent.value(u"target").toString(), target);
        QCOMPARE(sent.value(u"body").toString(), QString());
        QVERIFY(!test::requestHeaders(sent).contains(u"content-type"));
    }

    // Runs three platforms one after the other. Each part deletes the install it created.
    void teamsWeComAndWeChat()
    {
        MorvaneClient cloud = client();
        // The third member is absent and the fourth is the display name, so three keys are sent,
        // and the label is that name and not the app id.
        const TeamsInstall teams =
                wait(cloud.createTeamsInstall({u"app"_qs, u"pw"_qs, std::nullopt, u"Bot"_qs}));
        QCOMPARE(teams.displayLabel(), u"Bot"_qs);
        QCOMPARE(sortedKeys(bodyOf(last(u"/api/v1/channels/teams/installs"_qs))),
                 (QStringList {u"app_id"_qs, u"app_password"_qs, u"display_name"_qs}));
        QCOMPARE(wait(cloud.listTeamsInstalls()).value(0).id, teams.id);
        wait(cloud.deleteTeamsInstall(teams.id));

        const WeComInstallResponse weCom =
                wait(cloud.createWeComInstall({u"bot"_qs, u"sec"_qs, u"writer"_qs, std::nullopt}));
        // The answer tells two things apart: whether the subscriber was started, and the status of
        // the install itself.
        QVERIFY(weCom.subscriberStarted);
        QCOMPARE(weCom.install.subscriberStatus, WeComSubscriberStatus::connected);
        QCOMPARE(wait(cloud.listWeComInstalls()).size(), 1);
        wait(cloud.deleteWeComInstall(weCom.install.id));

        // The second argument is absent and must leave no member, so the body holds the agent name
        // alone.
        const WeChatQRStartResponse start = wait(cloud.startWeChatQR(u"writer"_qs, std::nullopt));
        QCOMPARE(bodyOf(last(u"/api/v1/channels/wechat/qr-start"_qs)),
                 (QJsonObject {{u"agent_name"_qs, u"writer"_qs}}));
        // Nobody has scanned yet, and that is an ordinary answer with the status word "wait", not
        // an exception. A caller is expected to ask again.
        QCOMPARE(wait(cloud.waitWeChatQR(start.sessionKey)).status, u"wait"_qs);
        // Plays the part of the phone: the stub's state for this session key is switched to
        // confirmed, so the next wait returns an install.
        setState("wechat_qr",
                 QJsonObject {{start.sessionKey,
                               QJsonObject {{u"status"_qs, u"confirmed"_qs},
                                            {u"agent_name"_qs, u"writer"_qs}}}});
        const WeChatQRWaitResponse confirmed = wait(cloud.waitWeChatQR(start.sessionKey));
        QVERIFY(confirmed.isConfirmed());
        QCOMPARE(confirmed.install->agentName, u"writer"_qs);
        // The install handed out with the confirmation must be the one the list shows, so its id
        // can be used for the delete.
        QCOMPARE(wait(cloud.listWeChatInstalls()).value(0).id, confirmed.install->id);
        wait(cloud.deleteWeChatInstall(confirmed.install->id));
        // A status of the wait's answer is not an error; a refusal is.
        const auto expired = failureOf<MorvaneClientError>(cloud.waitWeChatQR(u"old"_qs));
        QCOMPARE(expired.status(), 410);
    }

    void lineCalls()
    {
        MorvaneClient cloud = client();
        // The leading blank is intended. The LINE pairing sends the agent name as given, whereas
        // the Teams binding code trims it.
        const LinePairResponse pair = wait(cloud.pairLine(u" writer"_qs));
        QCOMPARE(bodyOf(last(u"/api/v1/channels/line/pair"_qs)),
                 (QJsonObject {{u"agent_name"_qs, u" writer"_qs}}));
        QVERIFY(pair.expiresInSeconds > 0);
        // An account that is not linked reads as a default-built status: not linked, no agent and
        // no date.
        QCOMPARE(wait(cloud.getLineLinkStatus()), LineLinkStatus());
        // The link is set in the stub's state, since the client has no call that completes a
        // pairing; it can only ask for the code.
        setState("line_link",
                 QJsonObject {{u"linked"_qs, true},
                              {u"agent_name"_qs, u"writer"_qs},
                              {u"linked_at"_qs, u"2025-01-02T03:04:05Z"_qs}});
        QVERIFY(wait(cloud.getLineLinkStatus()).linked);
        wait(cloud.unlinkLine());
        // Asks the stub again, so the check is on the stored link and not on the answer to the
        // unlinking.
        QVERIFY(!wait(cloud.getLineLinkStatus()).linked);
    }

    // One install whose date lacks its zone fails the whole list.
    // An install whose date cannot be read is left out; the others list.
    void badDateLeavesTheInstallOut()
    {
        MorvaneClient cloud = client();
        // This entry names no date of its own and must still be listed, so it stands for the good
        // neighbour of the next one.
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"ok"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs}});
        // The date ends after the seconds with neither Z nor an offset, so the moment it means is
        // undecided and the reader refuses it.
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"bad"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs},
                 {u"created_at"_qs, u"2025-03-04T05:06:07"_qs}});
        const QList<WeComInstall> installs = wait(cloud.listWeComInstalls());
        // Two entries are stored and one is returned. The call succeeds, so one unreadable install
        // does not hide the rest from the user.
        QCOMPARE(installs.size(), 1);
        QCOMPARE(installs.first().botId, u"ok"_qs);
        // Empties the list through the control route. The bad entry never reaches the client, so
        // its id is not available here for an ordinary delete.
        setState("wecom_installs", QJsonArray());
    }
};

// A QCoreApplication is enough, so no display is needed. The moc file follows because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestChannelCalls)
#include "tst_channel_calls.moc"

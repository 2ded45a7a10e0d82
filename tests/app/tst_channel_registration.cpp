// The connectors model's bot and app registrations, the mapping of the
// cloud's error bodies, the WeChat QR, LINE pairing and Teams binding flows
// and the presenters of their sheets, against morvane-stub on a manual
// clock.

#include "app/connectors/IntegrationsViewModel.h"
#include "engine/client/DaemonClient.h"

#include "cloud/client/MorvaneClient.h"
#include "core/Json.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"

#include "support/QueuedWork.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubCloudProcess;
using test::StubEngineProcess;
using test::wait;

namespace {

const QString kEmail = u"channel-registration@example.test"_qs;
// The routes on which the three registration forms post. Tests use them both to script the stub's
// next answer and to read back what the model sent.
const QString kWeComRoute = u"/api/v1/channels/wecom/installs"_qs;
const QString kFeishuRoute = u"/api/v1/channels/feishu/app-installs"_qs;
const QString kTeamsRoute = u"/api/v1/channels/teams/installs"_qs;

// Takes the place of the browser opener and drops each address, so running these tests opens no
// browser window.
class NullOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

using Texts = QMap<QString, QString>;

} // namespace

// The engine and cloud stubs run for the whole class, while the model and its manual clock are
// renewed for each test. Polls move only when a test advances the clock, so the number of requests
// can be compared exactly.
class TestChannelRegistration : public QObject
{
    Q_OBJECT

private:
    StubEngineProcess m_engine;
    StubCloudProcess m_cloud;
    QString m_key;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<IntegrationsViewModel> m_model;

    IntegrationsViewModel &model() { return *m_model; }
    // The token is waited for before the client is built, so the first request already carries the
    // key of the test account.
    std::shared_ptr<MorvaneClient> client()
    {
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setBearerToken(m_key));
        return std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth);
    }
    // Sets one named part of the account's state in the stub as a whole. To change a single entry
    // of a list, a test has to read the list, edit it and write it all back, as the Teams binding
    // test does.
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    // Returns the stub's record of the new mapping, including its id. The type and the enabled
    // flag are open, so a test can add mappings that must not count as Teams conversations.
    QJsonObject addMapping(const QString &type, bool enabled)
    {
        const QByteArray answer = m_cloud.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                           {u"list"_qs, u"mappings"_qs},
                                           {u"item"_qs,
                                            QJsonObject {{u"type"_qs, type},
                                                         {u"name"_qs, u"Chat"_qs},
                                                         {u"enabled"_qs, enabled}}}})
                        .toJson());
        return QJsonDocument::fromJson(answer).object();
    }
    // Returns the decoded body of each POST to the path. A body that is not a JSON object becomes
    // an empty one but keeps its place, so the size still equals the number of posts.
    QList<QJsonObject> posts(const QString &path)
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &request : m_cloud.requests(path))
            if (request.toObject().value(u"method").toString() == u"POST")
                bodies.append(QJsonDocument::fromJson(
                                      request.toObject().value(u"body").toString().toUtf8())
                                      .object());
        return bodies;
    }
    // Counts the reads of a path and leaves out other methods. On the mappings route the count
    // takes in refreshes as well as poll checks, so callers have to allow for both.
    int gets(const QString &path)
    {
        int n = 0;
        for (const QJsonValue &request : m_cloud.requests(path))
            if (request.toObject().value(u"method").toString() == u"GET")
                ++n;
        return n;
    }
    // Waits for a registered sleep before advancing. If the clock moved while a poll was still
    // busy with its request, the poll would begin its sleep afterwards and miss the advance, and
    // the test would then wait for a check that doesn't come.
    void tick(qint64 ms)
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        m_clock->advance(ms);
    }
    // Every message of the three forms and the banner that is set.
    Texts texts()
    {
        const IntegrationsViewModel &m = model();
        const std::pair<const char *, std::optional<QString>> all[] = {
                {"weComBotIdError", m.weComBotIdError()},
                {"weComBotSecretError", m.weComBotSecretError()},
                {"weComAgentNameError", m.weComAgentNameError()},
                {"weComFormError", m.weComFormError()},
                {"feishuAppIdError", m.feishuAppIdError()},
                {"feishuAppSecretError", m.feishuAppSecretError()},
                {"feishuAppFormError", m.feishuAppFormError()},
                {"teamsAppIdError", m.teamsAppIdError()},
                {"teamsAppPasswordError", m.teamsAppPasswordError()},
                {"teamsFormError", m.teamsFormError()},
                {"error", m.error()}};
        Texts set;
        // Only messages that have a value go into the map. A message set to an empty string is
        // kept, which differs from one not set, and one of the Feishu rows depends on that
        // difference.
        for (const auto &[name, value] : all)
            if (value)
                set.insert(QString::fromLatin1(name), *value);
        return set;
    }
    // Fills all three forms with values that pass validation, whichever form is to be sent. The
    // answer of the stub alone then decides the outcome, and the secrets of the two unsent forms
    // can be checked for being left alone.
    void fillForms()
    {
        model().setWeComBotId(u"bot-1"_qs);
        model().setWeComBotSecret(u"s3cret"_qs);
        model().setWeComAgentName(u"writer"_qs);
        model().setFeishuAppRegistrationChannel(u"feishu"_qs);
        model().setFeishuAppId(u"cli_1"_qs);
        model().setFeishuAppSecret(u"s3cret"_qs);
        model().setTeamsAppId(u"app-1"_qs);
        model().setTeamsAppPassword(u"pa55"_qs);
    }
    // Hands back the model's own task, so the registration has started when this returns. Any name
    // other than "wecom" or "feishu" goes to the Teams form.
    QCoro::Task<> registerForm(const QString &form)
    {
        if (form == u"wecom")
            return model().registerWeComBot();
        if (form == u"feishu")
            return model().registerFeishuApp();
        return model().registerTeamsBot();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_engine.start());
        // The port and the certificate file are passed through the environment, so both have to be
        // set before init() builds the first engine and cloud clients.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    void init()
    {
        m_cloud.reset();
        // Empties the lists after the reset, so that sizes checked later count just what the test
        // itself registered. The link and the WeChat answers are cleared for the same reason.
        for (const char *list : {"mappings", "wecom_installs", "wechat_installs", "teams_installs",
                                 "feishu_app_installs"})
            setState(list, QJsonArray());
        setState("line_link", QJsonValue::Null);
        setState("wechat_wait_script", QJsonArray());
        m_clock = std::make_unique<platform::ManualClock>();
        // The sleeper is built on the new clock, so the clock has to exist before the model and
        // outlive it. The model of the previous test is already gone by now, because cleanup()
        // destroyed it.
        m_model = std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(), std::make_shared<NullOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
        m_model->setMorvaneClient(client());
    }

    void cleanup() { m_model.reset(); }

    // ---- The pure mapping.

    void errorTexts()
    {
        // "required" has special words for the agent, which is chosen and not typed. Any other
        // field gives "Required". A missing code and one without a text of its own, here
        // "format_invalid", both end in "Invalid value".
        QCOMPARE(IntegrationsViewModel::fieldErrorMessage(u"agent_name"_qs, u"required"_qs),
                 u"Choose an agent"_qs);
        QCOMPARE(IntegrationsViewModel::fieldErrorMessage(u"bot_id"_qs, u"required"_qs),
                 u"Required"_qs);
        QCOMPARE(IntegrationsViewModel::fieldErrorMessage(u"bot_id"_qs,
                                                          u"whitespace_not_allowed"_qs),
                 u"No whitespace allowed"_qs);
        QCOMPARE(IntegrationsViewModel::fieldErrorMessage(u"bot_id"_qs, std::nullopt),
                 u"Invalid value"_qs);
        QCOMPARE(IntegrationsViewModel::fieldErrorMessage(u"app_id"_qs, u"format_invalid"_qs),
                 u"Invalid value"_qs);

        // Codes are matched with their exact case. "access_denied" has its own sentence, while
        // "Access_Denied" is treated as unknown and quoted in the general text.
        const std::pair<const char *, const char *> slack[] = {
                {"access_denied", "Slack authorization was cancelled"},
                {"invalid_scope", "Slack rejected the requested permissions — contact support"},
                {"invalid_team", "The selected Slack workspace is not available"},
                {"server_error", "Slack is experiencing issues — please try again later"},
                {"exchange_failed", "Slack authorization failed — please try again"},
                {"save_failed", "Failed to save workspace connection — please try again"},
                {"Access_Denied", "Slack authorization failed: Access_Denied"}};
        for (const auto &[code, text] : slack)
            QCOMPARE(slackOAuthErrorMessage(QString::fromUtf8(code), std::nullopt),
                     QString::fromUtf8(text));
        QCOMPARE(slackOAuthErrorMessage(u"workspace_already_connected"_qs, u"Acme"_qs),
                 u"\"Acme\" is already connected to a different account"_qs);
        // An empty name still counts as given and is printed between the quotes. Only a missing
        // name, as in the next check, chooses the sentence that speaks of "This workspace".
        QCOMPARE(slackOAuthErrorMessage(u"workspace_already_connected"_qs, QString()),
                 u"\"\" is already connected to a different account"_qs);
        QCOMPARE(slackOAuthErrorMessage(u"workspace_already_connected"_qs, std::nullopt),
                 u"This workspace is already connected to a different account"_qs);
        // The two statuses lie on either side of a border: 501 still gets the general text, while
        // 502 is blamed on the connection service.
        QCOMPARE(IntegrationsViewModel::integrationConnectErrorMessage(501),
                 u"Connection failed — please try again later"_qs);
        QCOMPARE(IntegrationsViewModel::integrationConnectErrorMessage(502),
                 u"Connection service error — please try again later"_qs);
    }

    void decodingBodies()
    {
        // A well-formed body with two extras. The null entry "x" is dropped from the field errors
        // and the unknown key "extra" is ignored, so neither spoils the parts that can be read.
        const APIErrorBody full = IntegrationsViewModel::decodeAPIErrorBody(
                uR"({"error":"e","code":"c","message":"m","errors":{"bot_id":{"code":"required"},"x":null},"extra":1})"_qs);
        QCOMPARE(full.error, u"e"_qs);
        QCOMPARE(full.code, u"c"_qs);
        QCOMPARE(full.message, u"m"_qs);
        QVERIFY(full.errors);
        QCOMPARE(full.errors->keys(), QStringList {u"bot_id"_qs});
        QCOMPARE(full.errors->value(u"bot_id"_qs).code, u"required"_qs);
        // Any wrong shape spoils the whole body.
        for (const QString &bad :
             {QString(), u"plain text"_qs, u"[1]"_qs, uR"({"message":1,"error":"e"})"_qs,
              uR"({"errors":[],"error":"e"})"_qs, uR"({"errors":{"a":{"code":2}},"error":"e"})"_qs})
            QCOMPARE(IntegrationsViewModel::decodeAPIErrorBody(bad), APIErrorBody {});
        // The conflict tests.
        const auto weCom = [](const QString &text) {
            return IntegrationsViewModel::isWeComBotIdConflict(
                    IntegrationsViewModel::decodeAPIErrorBody(text), text);
        };
        QVERIFY(weCom(uR"({"errors":{"bot_id":{"code":"conflict"}}})"_qs));
        QVERIFY(weCom(uR"({"error":"bot_id_conflict"})"_qs));
        QVERIFY(weCom(uR"({"code":"other","error":"bot_id_conflict"})"_qs));
        QVERIFY(weCom(u"<html>bot_id_conflict</html>"_qs));
        // The message is compared without regard to case and has to speak of both the field and
        // its being taken. "bot_id is invalid" names the field alone and is no conflict.
        QVERIFY(weCom(uR"({"message":"BOT_ID is Already taken"})"_qs));
        QVERIFY(!weCom(uR"({"message":"bot_id is invalid"})"_qs));
        // Here the default is the reverse of WeCom's. A body without a field error map counts as a
        // conflict. Once there is a map, even an empty one, it has to name a conflict on app_id.
        const auto feishu = [](const QString &text) {
            return IntegrationsViewModel::isFeishuAppIdConflict(
                    IntegrationsViewModel::decodeAPIErrorBody(text));
        };
        QVERIFY(feishu(u"not json"_qs));
        QVERIFY(feishu(uR"({"message":"x"})"_qs));
        QVERIFY(feishu(uR"({"errors":{"app_id":{"code":"conflict"}}})"_qs));
        QVERIFY(!feishu(uR"({"errors":{}})"_qs));
        QVERIFY(!feishu(uR"({"errors":{"app_secret":{"code":"conflict"}}})"_qs));
    }

    // ---- Routing of failed registrations, through the stand-in.

    void failureRouting_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // The expected map holds every message that may be set, on all three forms and the banner.
        // A row therefore also fails when a text turns up in a place it doesn't name.
        QTest::addColumn<Texts>("expected");
        const QString fields =
                uR"({"errors":{"bot_id":{"code":"required"},"agent_name":{"code":"required"}}})"_qs;
        QTest::newRow("wecom 422 fields")
                << u"wecom"_qs << 422 << fields
                << Texts {{u"weComBotIdError"_qs, u"Required"_qs},
                          {u"weComAgentNameError"_qs, u"Choose an agent"_qs}};
        // The body decodes but has neither field errors nor a server text, so the form falls back
        // to its general sentence. In the next row the server's message takes that place.
        QTest::newRow("wecom 422 empty")
                << u"wecom"_qs << 422 << u"{}"_qs
                << Texts {{u"weComFormError"_qs, u"Check the highlighted fields"_qs}};
        QTest::newRow("wecom 422 server text")
                << u"wecom"_qs << 422 << uR"({"message":"Bot disabled upstream"})"_qs
                << Texts {{u"weComFormError"_qs, u"Bot disabled upstream"_qs}};
        // This body is not JSON, so the raw text is searched for field names. It mentions bot_id
        // and whitespace, which gives the whitespace text under Bot ID.
        QTest::newRow("wecom 422 whitespace scan")
                << u"wecom"_qs << 422 << u"bot_id must not contain whitespace"_qs
                << Texts {{u"weComBotIdError"_qs, u"No whitespace allowed"_qs}};
        QTest::newRow("wecom 400 scan")
                << u"wecom"_qs << 400 << u"missing agent_name"_qs
                << Texts {{u"weComAgentNameError"_qs, u"Choose an agent"_qs}};
        // The search finds no field name in "bad". A 400 then ends on the banner, whereas the
        // empty 422 above stayed on the form.
        QTest::newRow("wecom 400 nothing")
                << u"wecom"_qs << 400 << u"bad"_qs << Texts {{u"error"_qs, u"Invalid request"_qs}};
        QTest::newRow("wecom 409 code")
                << u"wecom"_qs << 409 << uR"({"code":"bot_id_conflict"})"_qs
                << Texts {{u"weComBotIdError"_qs,
                           u"This bot is already registered (possibly by another user)"_qs}};
        // Neither a conflict code nor a bot_id error is present, so this 409 is not laid on the
        // Bot ID field. The server's message goes to the form as a whole.
        QTest::newRow("wecom 409 message")
                << u"wecom"_qs << 409 << uR"({"message":"Taken elsewhere"})"_qs
                << Texts {{u"weComFormError"_qs, u"Taken elsewhere"_qs}};
        QTest::newRow("wecom 429")
                << u"wecom"_qs << 429 << QString()
                << Texts {{u"error"_qs, u"Too many requests, retry in a moment"_qs}};
        QTest::newRow("wecom 503")
                << u"wecom"_qs << 503 << QString()
                << Texts {{u"error"_qs, u"WeCom registration failed — please try again"_qs}};
        // A status without a rule of its own stays on the form with the general sentence, whereas
        // 429 and 503 go to the banner.
        QTest::newRow("wecom 418")
                << u"wecom"_qs << 418 << QString()
                << Texts {{u"weComFormError"_qs, u"WeCom registration failed"_qs}};
        QTest::newRow("feishu 409 no errors")
                << u"feishu"_qs << 409 << uR"({"message":"dup"})"_qs
                << Texts {{u"feishuAppIdError"_qs,
                           u"This app is already registered (possibly by another user)"_qs}};
        // The body has a field error map, but it names the secret and not app_id. By the Feishu
        // conflict rule this is no duplicate, so the form gets a general refusal.
        QTest::newRow("feishu 409 other errors")
                << u"feishu"_qs << 409 << uR"({"errors":{"app_secret":{"code":"x"}}})"_qs
                << Texts {{u"feishuAppFormError"_qs, u"This app could not be registered"_qs}};
        // The server's text is present though empty, and it is taken as it stands. The form error
        // is therefore set to an empty string, and the default "Invalid request" of the next 422
        // row is not used.
        QTest::newRow("feishu 400 server text first")
                << u"feishu"_qs << 400 << uR"({"error":""})"_qs
                << Texts {{u"feishuAppFormError"_qs, QString()}};
        QTest::newRow("feishu 422 default")
                << u"feishu"_qs << 422 << u"{}"_qs
                << Texts {{u"feishuAppFormError"_qs, u"Invalid request"_qs}};
        // The search of the raw text ignores case, so the upper-case APP_SECRET still finds the
        // secret's field.
        QTest::newRow("feishu 422 secret scan")
                << u"feishu"_qs << 422 << u"APP_SECRET missing"_qs
                << Texts {{u"feishuAppSecretError"_qs, u"Required"_qs}};
        QTest::newRow("feishu 500")
                << u"feishu"_qs << 500 << QString()
                << Texts {{u"error"_qs, u"Registration failed — please try again"_qs}};
        QTest::newRow("teams 400 fields")
                << u"teams"_qs << 400 << uR"({"errors":{"app_password":{"code":"required"}}})"_qs
                << Texts {{u"teamsAppPasswordError"_qs, u"Required"_qs}};
        // Teams does not search the raw text. "app_id wrong" names a field, yet the message goes
        // to the banner, where a WeCom 400 naming agent_name was put under that field.
        QTest::newRow("teams 400 no scan") << u"teams"_qs << 400 << u"app_id wrong"_qs
                                           << Texts {{u"error"_qs, u"Invalid request"_qs}};
        // For Teams the status alone decides: any 409 is laid on the app id, whatever the body
        // says.
        QTest::newRow("teams 409") << u"teams"_qs << 409 << u"whatever"_qs
                                   << Texts {{u"teamsAppIdError"_qs,
                                              u"This bot is already registered (possibly by "
                                              u"another user)"_qs}};
        QTest::newRow("teams 422 ignores message")
                << u"teams"_qs << 422 << uR"({"message":"server words"})"_qs
                << Texts {{u"teamsFormError"_qs,
                           u"Couldn't register the bot — please try again"_qs}};
    }

    void failureRouting()
    {
        QFETCH(QString, form);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(Texts, expected);
        const QString route = form == u"wecom" ? kWeComRoute
                : form == u"feishu"            ? kFeishuRoute
                                               : kTeamsRoute;
        // The answer is scripted before the form is sent, because the request goes out as soon as
        // the registration is called.
        m_cloud.script(u"POST"_qs, route, status, body.toUtf8());
        fillForms();
        wait(registerForm(form));
        QCOMPARE(texts(), expected);
        // A failed registration has to drop its busy flag on each of these paths. A flag left up
        // would make the form look as if it were still sending.
        QVERIFY(!model().isRegisteringWeCom() && !model().isRegisteringFeishuApp()
                && !model().isRegisteringTeams());
        // WeCom and Teams drop the secret once sent; Feishu/Lark keeps it for
        // a retry.
        QCOMPARE(model().weComBotSecret().isEmpty(), form == u"wecom");
        // All three forms were filled, so these checks also cover the forms not sent. In a Feishu
        // row both secrets have to be still there, and in a Teams row the WeCom secret stays.
        QCOMPARE(model().teamsAppPassword().isEmpty(), form == u"teams");
    }

    void signOutAndHugeBodies()
    {
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        for (const QString &form : {u"wecom"_qs, u"feishu"_qs, u"teams"_qs}) {
            const QString route = form == u"wecom" ? kWeComRoute
                    : form == u"feishu"            ? kFeishuRoute
                                                   : kTeamsRoute;
            // The body carries a readable message on purpose. It must not be shown, because a 401
            // ends in the sign-out notification and no text is set on a form or the banner.
            m_cloud.script(u"POST"_qs, route, 401, R"({"message":"expired"})");
            fillForms();
            wait(registerForm(form));
            QCOMPARE(texts(), Texts {});
        }
        // One notification for each of the three forms.
        QCOMPARE(signOut.size(), 3);

        // A long server text is cut for the form, also from a 5 MB body.
        // The text is of varied letters: the stand-in compresses its
        // answers, and Qt stops inflating a body that grows more than a
        // few megabytes from almost nothing (the letter "x" repeated).
        QRandomGenerator letters(81);
        for (const int kilobytes : {2 * 1024, 5 * 1024}) {
            // The buffer starts uninitialized, and the loop below writes each byte before it is
            // read. For the first round this is 2 * 1024 * 1024 = 2097152 letters.
            QByteArray text(kilobytes * 1024, Qt::Uninitialized);
            for (char &c : text)
                c = char('a' + letters.bounded(26));
            // The text consists of the letters a to z, so it can be put between the quotes without
            // any JSON escaping.
            m_cloud.script(u"POST"_qs, kWeComRoute, 418, "{\"message\":\"" + text + "\"}");
            fillForms();
            wait(model().registerWeComBot());
            // The form keeps the first 200 letters and adds an ellipsis, 201 characters in all,
            // whether the body was 2 MB or 5 MB.
            QCOMPARE(model().weComFormError(), QString::fromLatin1(text.left(200)) + QChar(0x2026));
        }
    }

    // ---- Registrations that succeed.

    void validation()
    {
        // Nothing is sent for an invalid form, with or without a cloud.
        m_model->setMorvaneClient(nullptr);
        // Whitespace inside the id is refused, while the secret of three blanks counts as empty
        // after trimming. Neither the banner nor an agent error is set, so validation runs before
        // the cloud client is looked for.
        model().setWeComBotId(u"a b"_qs);
        model().setWeComBotSecret(u"   "_qs);
        wait(model().registerWeComBot());
        QCOMPARE(texts(),
                 (Texts {{u"weComBotIdError"_qs, u"No whitespace allowed"_qs},
                         {u"weComBotSecretError"_qs, u"Required"_qs}}));
        model().setTeamsAppId(u" \n "_qs);
        // Unlike an id, a password may contain a space in the middle, so "p w" passes while the
        // blank app id beside it is refused.
        model().setTeamsAppPassword(u"p w"_qs);
        wait(model().registerTeamsBot());
        QCOMPARE(model().teamsAppIdError(), u"Required"_qs);
        QCOMPARE(model().teamsAppPasswordError(), std::nullopt);
        // A valid form without a cloud: the banner; the secret stays typed.
        model().setWeComBotId(u" bot "_qs);
        model().setWeComBotSecret(u"s"_qs);
        wait(model().registerWeComBot());
        QCOMPARE(model().error(), u"Morvane Cloud not configured — check Settings"_qs);
        // Nothing was sent, so the secret stays and the user need not type it again once the cloud
        // is set up. The id " bot " passed because its outer blanks don't count.
        QCOMPARE(model().weComBotSecret(), u"s"_qs);
        model().setFeishuAppId(u"cli"_qs);
        model().setFeishuAppSecret(u"s"_qs);
        wait(model().registerFeishuApp()); // no channel: nothing at all
        QCOMPARE(model().feishuAppFormError(), std::nullopt);
        model().setFeishuAppRegistrationChannel(u"lark"_qs);
        wait(model().registerFeishuApp());
        QCOMPARE(model().feishuAppFormError(), u"Morvane Cloud not configured — check Settings"_qs);
        // The WeCom form was tried twice, once invalid and once without a cloud, and neither try
        // reached the stub.
        QVERIFY(posts(kWeComRoute).isEmpty());
    }

    void weComSuccess()
    {
        model().presentWeComRegistration();
        model().setWeComBotId(u"  bot-7 \n"_qs);
        model().setWeComBotSecret(u" se cret "_qs);
        model().setWeComAgentName(u"writer"_qs);
        // A display name of blanks counts as not given. The request then leaves out the key
        // altogether and does not send an empty string.
        model().setWeComDisplayName(u"   "_qs);
        QVERIFY(model().canRegisterWeCom());
        wait(model().registerWeComBot());
        QCOMPARE(model().saveMessage(), u"WeCom bot registered"_qs);
        QVERIFY(!model().isShowingWeComRegistration());
        QVERIFY(model().weComBotId().isEmpty() && model().weComBotSecret().isEmpty());
        // The install is already listed when the registration's task ends, so the refresh of the
        // list is part of the task.
        QCOMPARE(model().weComInstalls().size(), 1);
        const QJsonObject sent = posts(kWeComRoute).value(0);
        QCOMPARE(sent.value(u"bot_id").toString(), u"bot-7"_qs);
        // Blanks around the secret are cut and the one inside is kept: " se cret " is sent as "se
        // cret". The id loses its trailing line break in the same way.
        QCOMPARE(sent.value(u"bot_secret").toString(), u"se cret"_qs);
        QVERIFY(!sent.contains(u"display_name"));

        // The same bot again: the stand-in's 409 lands under Bot ID.
        model().setWeComBotId(u"bot-7"_qs);
        model().setWeComBotSecret(u"x"_qs);
        // The success before this wiped the form, so all fields have to be set again for the
        // second try.
        model().setWeComAgentName(u"writer"_qs);
        wait(model().registerWeComBot());
        QCOMPARE(texts(),
                 (Texts {{u"weComBotIdError"_qs,
                          u"This bot is already registered (possibly by another user)"_qs}}));
        // Presenting again clears the texts and keeps the typed id.
        model().presentWeComRegistration();
        QCOMPARE(texts(), Texts {});
        QCOMPARE(model().weComBotId(), u"bot-7"_qs);

        // A subscriber that did not start: the banner, with the warning.
        m_cloud.script(
                u"POST"_qs, kWeComRoute, 201,
                R"({"install":{"id":"6f1c1a9e-1111-4c4c-9a9a-000000000001","bot_id":"b2","agent_name":"","display_name":"","tenant_id":"6f1c1a9e-1111-4c4c-9a9a-000000000003","user_id":"6f1c1a9e-1111-4c4c-9a9a-000000000004","subscriber_status":"error","enabled":true,"created_at":"2026-01-01T00:00:00Z","updated_at":"2026-01-01T00:00:00Z"},"channel_id":"6f1c1a9e-1111-4c4c-9a9a-000000000002","subscriber_started":false,"warning":"gateway down"})");
        model().setWeComBotId(u"b2"_qs);
        model().setWeComBotSecret(u"x"_qs);
        // The notice of the first registration would still stand here. It is cleared so that the
        // check at the end shows that a bot whose subscriber did not start gives no success
        // notice.
        model().setSaveMessage(std::nullopt);
        wait(model().registerWeComBot());
        // The answer is a 201, so the bot exists in the cloud, but subscriber_started is false.
        // The server's warning, "gateway down", is put in brackets at the end of the banner.
        QCOMPARE(model().error(),
                 u"WeCom bot saved, but the subscriber didn't start — the gateway will retry "
                 u"(gateway down)"_qs);
        QCOMPARE(model().saveMessage(), std::nullopt);
    }

    void feishuAndTeamsSuccess()
    {
        model().presentFeishuAppRegistration(u"lark"_qs);
        model().setFeishuAppId(u" cli_9 "_qs);
        model().setFeishuAppSecret(u"sec"_qs);
        wait(model().registerFeishuApp());
        // The notice takes the channel's name: the same form says "Lark" here and "Feishu" when it
        // was opened for that channel.
        QCOMPARE(model().saveMessage(), u"Lark bot registered"_qs);
        QCOMPARE(model().feishuAppRegistrationStep(), 2);
        QVERIFY(model().feishuAppSecret().isEmpty());
        // The form keeps the id just as it was typed, blanks included. The install viewed further
        // down has it trimmed, as "cli_9".
        QCOMPARE(model().feishuAppId(), u" cli_9 "_qs);
        QCOMPARE(posts(kFeishuRoute).value(0).value(u"channel_type").toString(), u"lark"_qs);
        model().resetFeishuAppForm(); // a channel is still set: nothing moves
        QCOMPARE(model().feishuAppRegistrationStep(), 2);
        // Closing clears the channel, and only then does the reset take effect. In the other order
        // the form would stay on step 2 with the old id.
        model().closeFeishuAppRegistration();
        model().resetFeishuAppForm();
        QCOMPARE(model().feishuAppRegistrationStep(), 1);
        QVERIFY(model().feishuAppId().isEmpty());
        // Viewing an existing install.
        FeishuAppInstall install = model().feishuAppInstalls().value(0);
        // The channel and the id are taken from the install. The secret stays empty, as there is
        // none to show for an existing app.
        model().presentFeishuAppInstall(install);
        QCOMPARE(model().feishuAppRegistrationChannel(), u"lark"_qs);
        QCOMPARE(model().feishuAppId(), u"cli_9"_qs);
        QVERIFY(model().feishuAppSecret().isEmpty());
        QCOMPARE(model().feishuAppViewingInstall(), install);
        // Presenting without a channel also drops the install being viewed. If it were left, the
        // form would still show an app the user has turned away from.
        model().presentFeishuAppRegistration(std::nullopt);
        QCOMPARE(model().feishuAppRegistrationChannel(), std::nullopt);
        QCOMPARE(model().feishuAppViewingInstall(), std::nullopt);

        model().presentTeamsRegistration();
        model().setTeamsAppId(u"app-5"_qs);
        model().setTeamsAppPassword(u"pw"_qs);
        model().setTeamsDisplayName(u" Bot "_qs);
        wait(model().registerTeamsBot());
        QCOMPARE(model().saveMessage(), u"Teams bot registered"_qs);
        QVERIFY(!model().isShowingTeamsRegistration());
        QCOMPARE(model().teamsInstalls().size(), 1);
        const QJsonObject sent = posts(kTeamsRoute).value(0);
        // The name " Bot " is trimmed before sending. The tenant id was not filled in, so its key
        // is missing from the request and not sent empty.
        QCOMPARE(sent.value(u"display_name").toString(), u"Bot"_qs);
        QVERIFY(!sent.contains(u"app_tenant_id"));
    }

    // A registration answered after its sheet was cancelled: the sheet
    // stays closed, no secret survives, a refusal says nothing (no error on
    // the form or the banner), and a registration the cloud made is listed
    // in its section with its notice (Cancel could not stop it).
    void answerAfterCancel_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("status");
        // Three forms with two outcomes each make six rows. Status 0 leaves the answer to the stub
        // itself, which then really creates the install, and 422 is a scripted refusal.
        for (const QString &form : {u"wecom"_qs, u"feishu"_qs, u"teams"_qs}) {
            QTest::addRow("%s made", qPrintable(form)) << form << 0;
            QTest::addRow("%s refused", qPrintable(form)) << form << 422;
        }
    }
    void answerAfterCancel()
    {
        QFETCH(QString, form);
        QFETCH(int, status);
        const QString route = form == u"wecom" ? kWeComRoute
                : form == u"feishu"            ? kFeishuRoute
                                               : kTeamsRoute;
        // The answer is held back by the last argument, so that the cancel below happens while the
        // request is still open. With an immediate answer the order of the two would be left to
        // chance.
        m_cloud.script(u"POST"_qs, route, status, status ? QByteArray("{}") : QByteArray(), 300);
        QCoro::Task<> pending;
        if (form == u"wecom") {
            model().presentWeComRegistration();
            model().setWeComBotId(u"late"_qs);
            model().setWeComBotSecret(u"pw"_qs);
            // The request starts with this call and not with the wait further down. Dismissing the
            // sheet right after it therefore falls between sending and answer, which is the case
            // under test.
            pending = model().registerWeComBot();
            model().dismissWeComRegistration();
        } else if (form == u"feishu") {
            model().presentFeishuAppRegistration(u"feishu"_qs);
            model().setFeishuAppId(u"late"_qs);
            model().setFeishuAppSecret(u"pw"_qs);
            pending = model().registerFeishuApp();
            model().closeFeishuAppRegistration();
        } else {
            model().presentTeamsRegistration();
            model().setTeamsAppId(u"late"_qs);
            model().setTeamsAppPassword(u"pw"_qs);
            pending = model().registerTeamsBot();
            // The Teams password is gone as soon as the request has been started. It does not wait
            // for the answer or for the sheet to close.
            QVERIFY(model().teamsAppPassword().isEmpty());
            model().dismissTeamsRegistration();
        }
        wait(std::move(pending));
        QVERIFY(!model().isShowingWeComRegistration() && !model().isShowingTeamsRegistration());
        QCOMPARE(model().feishuAppRegistrationChannel(), std::nullopt);
        QVERIFY(model().weComBotSecret().isEmpty() && model().feishuAppSecret().isEmpty()
                && model().teamsAppPassword().isEmpty());
        QVERIFY(model().weComBotId().isEmpty() && model().teamsAppId().isEmpty());
        QCOMPARE(texts(), Texts {});
        const QString made = form == u"wecom" ? u"WeCom bot registered"_qs
                : form == u"feishu"           ? u"Feishu bot registered"_qs
                                              : u"Teams bot registered"_qs;
        // A refusal leaves no notice at all. With status 0 the notice of the form appears although
        // its sheet is closed, because the bot now exists.
        QCOMPARE(model().saveMessage(), status ? std::nullopt : std::optional<QString>(made));
        QVERIFY(!model().isRegisteringWeCom() && !model().isRegisteringFeishuApp()
                && !model().isRegisteringTeams());
        const qsizetype listed = form == u"wecom" ? model().weComInstalls().size()
                : form == u"feishu"               ? model().feishuAppInstalls().size()
                                                  : model().teamsInstalls().size();
        // One install for a registration the cloud made and none for a refused one. The late
        // success still refreshes its list, so the user can find the bot and remove it.
        QCOMPARE(listed, status ? 0 : 1);
    }

    // ---- WeChat.

    void weChatConnects()
    {
        // An account known only to the model and not to the cloud. If the refresh added to the
        // list and did not replace it, this one would remain and the size below would be 2.
        WeChatInstall old;
        old.id = QUuid::createUuid();
        model().setWeChatInstalls({old});
        setState("wechat_wait_script", QJsonArray {u"wait"_qs, u"scaned"_qs, u"confirmed"_qs});
        model().setIsShowingWeChatConnect(true);
        model().setWeChatAgentName(u"writer"_qs);
        wait(model().connectWeChat());
        QVERIFY(model().weChatQR());
        QTRY_VERIFY_WITH_TIMEOUT(model().weChatConnectPollTask().has_value(), 20000);
        // The first check runs without a sleep and takes the answer "wait". The first tick brings
        // "scaned" and the second "confirmed", so two ticks go with the three requests counted at
        // the end.
        tick(1000);
        QTRY_VERIFY_WITH_TIMEOUT(model().weChatScanned(), 20000);
        tick(1000);
        QTRY_VERIFY_WITH_TIMEOUT(model().weChatConnected(), 20000);
        // The scanned state ends when the connection is made, so the sheet does not show both at
        // once.
        QVERIFY(!model().weChatScanned());
        QCOMPARE(model().weChatConnectedAgentName(), u"writer"_qs);
        // The refresh brings the cloud's list: the new account.
        QTRY_COMPARE_WITH_TIMEOUT(model().weChatInstalls().size(), 1, 20000);
        QVERIFY(model().weChatInstalls().first().id != old.id);
        QCOMPARE(posts(u"/api/v1/channels/wechat/qr-wait"_qs).size(), 3);
    }

    void weChatFailuresInARow()
    {
        // The script is four failures, one good answer and five failures. The good answer sets the
        // count back to zero, so the error comes with the tenth request and not with the fifth
        // failure overall.
        const QJsonObject down {{u"status"_qs, 503}};
        QJsonArray script;
        for (int i = 0; i < 4; ++i)
            script.append(down);
        script.append(u"wait"_qs);
        for (int i = 0; i < 5; ++i)
            script.append(down);
        setState("wechat_wait_script", script);
        model().setIsShowingWeChatConnect(true);
        wait(model().connectWeChat());
        for (int i = 0; i < 9; ++i) {
            // Each tick waits for the poll to be asleep again, so the answer before it has been
            // worked through. After answers one to nine there must be no error. The ninth tick
            // releases the tenth request, whose failure is the fifth in a row.
            tick(1000);
            QCOMPARE(model().weChatConnectError(), std::nullopt);
        }
        QTRY_COMPARE_WITH_TIMEOUT(model().weChatConnectError(),
                                  u"Couldn't reach WeChat — please try again"_qs, 20000);
        // The QR code is withdrawn together with the error, since no poll is left that would
        // notice a scan.
        QCOMPARE(model().weChatQR(), std::nullopt);
        QCOMPARE(posts(u"/api/v1/channels/wechat/qr-wait"_qs).size(), 10);
    }

    void weChatSignOutEndsLoop()
    {
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        setState("wechat_wait_script", QJsonArray {QJsonObject {{u"status"_qs, 401}}});
        model().setIsShowingWeChatConnect(true);
        wait(model().connectWeChat());
        QTRY_COMPARE_WITH_TIMEOUT(signOut.size(), 1, 20000);
        // Lets queued work run before the clock is looked at. Without this, zero pending sleeps
        // might just mean that the loop had not yet got round to its next one.
        test::runQueuedWork();
        QCOMPARE(m_clock->pendingCalls(), 0);
        QCOMPARE(posts(u"/api/v1/channels/wechat/qr-wait"_qs).size(), 1);
    }

    // ---- LINE.

    void lineLinks()
    {
        wait(model().presentLineConnect());
        QVERIFY(model().linePairing());
        // The deadline is an absolute time on the monotonic clock, in milliseconds. The manual
        // clock has not moved since the code came, so the same sum can be made here: a validity of
        // 6 seconds would give now + 6000.
        QCOMPARE(model().linePairDeadline(),
                 m_clock->monotonicMs() + model().linePairing()->expiresInSeconds * 1000);
        tick(3000);
        // The first check finds no link, and the sheet stays open. The link is made in the stub
        // only after that, so the second tick is what closes it.
        QTRY_COMPARE_WITH_TIMEOUT(gets(u"/api/v1/channels/line/link"_qs), 1, 20000);
        QVERIFY(model().isShowingLineConnect());
        m_cloud.controlCall("POST", u"/control/channels/line-link"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kEmail}}).toJson());
        tick(3000);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isShowingLineConnect(), 20000);
        QCOMPARE(model().saveMessage(), u"LINE connected"_qs);
        // The code is dropped with the sheet, while the link itself is kept so that the page can
        // show it.
        QCOMPARE(model().linePairing(), std::nullopt);
        QVERIFY(model().lineLink() && model().lineLink()->linked);
    }

    void lineClosedDuringPairing()
    {
        // Status 0 leaves the code to the stub, and the last argument holds it back. The sheet can
        // then be closed while the pairing request is still open.
        m_cloud.script(u"POST"_qs, u"/api/v1/channels/line/pair"_qs, 0, {}, 300);
        model().setIsShowingLineConnect(true);
        QCoro::Task<> pending = model().startLinePairing();
        model().dismissLineConnect();
        wait(std::move(pending));
        // The code arrives after the sheet was closed and has to be thrown away. Keeping it would
        // also start a poll with no sheet to report to, which the count of pending sleeps rules
        // out.
        QCOMPARE(model().linePairing(), std::nullopt);
        QVERIFY(!model().isPairingLine());
        test::runQueuedWork();
        QCOMPARE(m_clock->pendingCalls(), 0);
        // Reopened: one new code, one poll.
        wait(model().presentLineConnect());
        QVERIFY(model().linePairing());
        // Exactly one sleep: the dropped pairing left no poll behind that would now run beside the
        // new one.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 1, 20000);
    }

    void lineCloudDownForWholeCode()
    {
        // The code is valid for 6 seconds and the checks are 3 seconds apart. The first tick gives
        // one check. The second reaches the deadline at 6000 ms and gives the regular check and
        // the final one, so the count goes from 1 to 3.
        m_cloud.script(u"POST"_qs, u"/api/v1/channels/line/pair"_qs, 200,
                       R"({"code":"LN-1","expires_in_seconds":6})");
        m_cloud.script(u"GET"_qs, u"/api/v1/channels/line/link"_qs, 503, "{}", 0, {}, 10);
        wait(model().presentLineConnect());
        tick(3000);
        QTRY_COMPARE_WITH_TIMEOUT(gets(u"/api/v1/channels/line/link"_qs), 1, 20000);
        tick(3000);
        // The deadline has passed: one last check, then nothing more.
        QTRY_COMPARE_WITH_TIMEOUT(gets(u"/api/v1/channels/line/link"_qs), 3, 20000);
        test::runQueuedWork();
        QCOMPARE(m_clock->pendingCalls(), 0);
        // The failed checks are passed over in silence, even when they were all there was. The
        // sheet stays open, so the user can ask for a new code.
        QCOMPARE(model().lineConnectError(), std::nullopt);
        QCOMPARE(model().error(), std::nullopt);
        QVERIFY(model().isShowingLineConnect());
    }

    void lineUnavailableAndZeroValidity()
    {
        // With a validity of 0 the deadline is the moment of the mint itself. A link made in the
        // meantime is still looked for once, but the poll does not go to sleep.
        m_cloud.script(u"POST"_qs, u"/api/v1/channels/line/pair"_qs, 200,
                       R"({"code":"LN-0","expires_in_seconds":0})");
        wait(model().presentLineConnect());
        // No sleep: exactly one check.
        QTRY_COMPARE_WITH_TIMEOUT(gets(u"/api/v1/channels/line/link"_qs), 1, 20000);
        QCOMPARE(m_clock->pendingCalls(), 0);
        // A 404 on pairing is read as LINE not being offered by this cloud. The sheet closes and
        // the state says so, with no error text, because trying again would not help.
        m_cloud.script(u"POST"_qs, u"/api/v1/channels/line/pair"_qs, 404, "{}");
        wait(model().startLinePairing());
        QVERIFY(model().lineUnavailable());
        QVERIFY(!model().isShowingLineConnect());
        QCOMPARE(model().lineConnectError(), std::nullopt);
    }

    // A code's validity as the cloud gives it, however large, is held to a
    // day: the deadline reckoned from it in milliseconds must not overflow
    // into the past, which would end the wait for the link at once.
    void hugeCodeValidityKeepsPolling_data()
    {
        QTest::addColumn<bool>("line");
        QTest::addColumn<QByteArray>("seconds");
        // Four values for each of the two channels. 9223372036854776 * 1000 is just above the
        // largest 64-bit signed integer, while one second less still fits. 10^15 does not overflow
        // but is far beyond a day, and 86401 lies one above the 86400 seconds of a day.
        for (const bool line : {true, false}) {
            const char *channel = line ? "LINE" : "Teams";
            QTest::addRow("%s: largest integer", channel)
                    << line << QByteArray("9223372036854775807");
            QTest::addRow("%s: first to overflow", channel)
                    << line << QByteArray("9223372036854776");
            QTest::addRow("%s: 10^15", channel) << line << QByteArray("1000000000000000");
            QTest::addRow("%s: a day and a second", channel) << line << QByteArray("86401");
        }
    }
    void hugeCodeValidityKeepsPolling()
    {
        QFETCH(bool, line);
        // The number is kept as bytes and put into the JSON text as written, so the model's parser
        // gets exactly these digits.
        QFETCH(QByteArray, seconds);
        const QString check = line ? u"/api/v1/channels/line/link"_qs : u"/api/v1/channels"_qs;
        if (line) {
            m_cloud.script(u"POST"_qs, u"/api/v1/channels/line/pair"_qs, 200,
                           R"({"code":"LN-9","expires_in_seconds":)" + seconds + "}");
            wait(model().presentLineConnect());
            QCOMPARE(model().linePairing()->code, u"LN-9"_qs);
        } else {
            m_cloud.script(u"POST"_qs, u"/api/v1/channels/teams/binding-code"_qs, 200,
                           R"({"code":"TB-9","expires_in_seconds":)" + seconds + "}");
            wait(model().presentTeamsConnect());
            QCOMPARE(model().teamsBindingCode()->code, u"TB-9"_qs);
        }
        // Waiting for the first check, not checking once and giving up.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 1, 20000);
        // The reads made so far are taken as the base, so that the loop counts the poll's checks
        // alone.
        const int before = gets(check);
        // Each round has to bring one check and then a new sleep. A deadline that had wrapped into
        // the past would end the poll before it got this far.
        for (int round = 1; round <= 3; ++round) {
            tick(3000);
            QTRY_COMPARE_WITH_TIMEOUT(gets(check), before + round, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 1, 20000);
        }
        QVERIFY(line ? model().isShowingLineConnect() : model().isShowingTeamsConnect());
    }

    // ---- Teams.

    void teamsBinding()
    {
        const QJsonObject kept = addMapping(u"teams"_qs, true);
        const QJsonObject disabledLater = addMapping(u"teams"_qs, true);
        // An enabled mapping of another channel, which must not count as a Teams conversation: of
        // the three mappings two are expected.
        addMapping(u"slack"_qs, true);
        // The model has to know the present mappings before the code is minted. Otherwise the two
        // old conversations would look new at the first check and end the binding at once.
        wait(model().refreshChannelMappings());
        QCOMPARE(model().enabledTeamsMappings().size(), 2);
        wait(model().presentTeamsConnect());
        const std::optional<TeamsBindingCode> first = model().teamsBindingCode();
        QVERIFY(first);
        // A second code in a row: the first poll stops, one runs.
        wait(model().generateTeamsBindingCode());
        QVERIFY(model().teamsBindingCode() != first);
        tick(3000);
        // One read comes from the refresh above and one from the poll. If the first code's poll
        // were still running beside the second, the same tick would give three.
        QTRY_COMPARE_WITH_TIMEOUT(gets(u"/api/v1/channels"_qs), 2,
                                  20000); // the refresh and one check
        QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 1, 20000);
        QVERIFY(model().isShowingTeamsConnect());
        // One conversation disabled while a new one appears: still bound.
        QJsonArray mappings;
        for (const QJsonValue &m :
             QJsonDocument::fromJson(
                     m_cloud.controlCall("GET", u"/control/channels?email="_qs + kEmail))
                     .object()
                     .value(u"mappings")
                     .toArray()) {
            QJsonObject mapping = m.toObject();
            // The list is read from the stub, this one entry is switched off, and the whole list
            // is written back, since the stub takes the value as a whole.
            if (mapping.value(u"id") == disabledLater.value(u"id"))
                mapping.insert(u"enabled"_qs, false);
            mappings.append(mapping);
        }
        setState("mappings", mappings);
        // Two enabled conversations before, one switched off and one added, make two again.
        // Comparing counts would see no change, so the new conversation has to be recognized by
        // its id.
        addMapping(u"teams"_qs, true);
        tick(3000);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isShowingTeamsConnect(), 20000);
        QCOMPARE(model().saveMessage(), u"Teams conversation connected"_qs);
        QCOMPARE(model().teamsBindingCode(), std::nullopt);
        Q_UNUSED(kept);
    }

    void stopChannelPollingCancelsAll()
    {
        // Starts the two list polls, the LINE and Teams waits and the QR poll, so that the single
        // stop below has all five to deal with.
        model().startChannelPolling();
        wait(model().presentLineConnect());
        wait(model().presentTeamsConnect());
        model().setIsShowingWeChatConnect(true);
        wait(model().connectWeChat());
        QVERIFY(model().weComPollingTask() && model().weChatPollingTask()
                && model().weChatConnectPollTask());
        // Copied before the stop, because the model drops its own handles. The copies show that
        // the polls were cancelled and not merely forgotten.
        const IntegrationTaskHandle wecom = *model().weComPollingTask();
        const IntegrationTaskHandle qr = *model().weChatConnectPollTask();
        model().stopChannelPolling();
        QVERIFY(wecom.isCancelled() && qr.isCancelled());
        QVERIFY(!model().weComPollingTask() && !model().weChatPollingTask()
                && !model().weChatConnectPollTask() && !model().lineLinkPollTask()
                && !model().teamsBindPollTask());
        // The sheets keep their codes.
        QVERIFY(model().linePairing() && model().teamsBindingCode());
    }
};

QTEST_MAIN(TestChannelRegistration)
#include "tst_channel_registration.moc"

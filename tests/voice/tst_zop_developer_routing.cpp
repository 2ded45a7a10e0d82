// The developer voice route: the load against the engine's realtime
// catalogue, the save of only what changed through the voice configuration
// apply, and the outcome flags; against the stand-in engine.
#include "app/shell/AppSetup.h"
#include "engine/client/ConfigClients.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"
#include "voice/call/ZopConfigApply.h"
#include "voice/call/ZopDeveloperRoutingModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace vantor;
using namespace vantor::voice;
using test::wait;

namespace {

// Text that does not hold a JSON object gives an empty object. Bodies are compared through this,
// so key order and spacing do not matter to a check.
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

class TestZopDeveloperRouting : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_engine;

    void storeVoice(const QByteArray &zop)
    {
        // The stored route, written as the settings would: through a patch.
        GlobalConfig reset;
        // The null drops the stored zop object first, because a patch merges. Storing provider
        // qwen over provider openai with voice cedar would otherwise leave cedar in place, and a
        // test would start from a mix of two routes.
        reset.zop = MergeField<ZopConfig>::null();
        wait(DaemonClient(m_engine.port()).patchConfig(reset));
        const QByteArray body = "{\"zop\": " + zop + "}";
        // The manager is the parent of the reply, so a reply left behind by a failed check below
        // is freed with it when the function returns.
        QNetworkAccessManager network;
        QNetworkRequest request(m_engine.baseUrl().resolved(QUrl(u"/config"_qs)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = network.sendCustomRequest(request, "PATCH", body);
        // The wait runs the event loop, which the request needs to make progress. A failed check
        // here returns from this helper and marks the test as failed, but the calling test goes on
        // with its next line.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        delete reply;
    }
    void catalog(const QByteArray &body)
    {
        m_engine.controlCall("POST", u"/control/config/zop-status"_qs, body);
    }
    void routingToken(bool on)
    {
        m_engine.controlCall("POST", u"/control/capabilities"_qs,
                             on ? R"({"zop_realtime_provider_v1": true})"
                                : R"({"zop_realtime_provider_v1": false})");
    }
    // Gives the log as "METHOD path" strings in the order they arrived, so one comparison proves
    // which requests were sent, their order, and that there were no others.
    QStringList calls()
    {
        QStringList out;
        for (const QJsonValue &value : m_engine.requests()) {
            const QJsonObject request = value.toObject();
            out.append(request.value(u"method").toString() + u' '
                       + request.value(u"path").toString());
        }
        return out;
    }
    // A model over the stand-in that applies through the application's own
    // apply with the coordinator and restart given.
    std::unique_ptr<ZopDeveloperRoutingModel> makeModel(ZopConfigApplyCoordinator &coordinator,
                                                        ZopConfigApplier::Restart restart = {})
    {
        // The apply function holds the coordinator by reference and the restart by copy. The
        // coordinator must therefore outlive the model, which is why the tests declare it first.
        return std::make_unique<ZopDeveloperRoutingModel>(
                DaemonClient(m_engine.port()), [&coordinator, restart](ZopConfig config) {
                    return ZopConfigApplier::apply(std::move(config), coordinator, restart);
                });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare error messages word for word, so the language is fixed before a model
        // can produce one.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_engine.start());
    }

    void init()
    {
        m_engine.reset();
        catalog(R"({"reset": true})");
        // Takes back the restart_required answer that failedRestart() sets, since an answer left
        // over would send later saves down the restart path.
        m_engine.controlCall("POST", u"/control/config/reload-answer"_qs, "{}");
        routingToken(true);
        storeVoice("{}");
        // Comes last, because storeVoice() above sends patches of its own that a test would
        // otherwise find in the log.
        m_engine.clearRequests();
    }

    // Stored values the catalogue does not list give way to its defaults,
    // then to ours; saving at once sends nothing; one changed voice sends
    // the provider and that voice.
    void loadAgainstCatalogue()
    {
        // The catalogue names qwen as a mode but has no entry for it under providers. That
        // separates a provider that can be chosen from one whose models and voices are known.
        catalog(R"({"catalog": {"provider_modes": ["auto", "openai", "qwen"],
                    "providers": {"openai": {"models": ["gpt-realtime-2.1"],
                                             "voices": ["marin", "cedar"]}}}})");
        storeVoice(R"({"provider": "qwen", "model": "gpt-x", "voice": "cedar",
                       "qwen_voice": "Cherry"})");
        ZopConfigApplyCoordinator coordinator(
                std::make_shared<DaemonZopConfigApplier>(DaemonClient(m_engine.port())));
        auto model = makeModel(coordinator);
        wait(model->load());
        QVERIFY(model->hasCatalog());
        QVERIFY(!model->errorMessage());
        QCOMPARE(model->provider(), u"qwen"_qs);
        // The stored gpt-x is not among the listed models, so the listed one takes its place,
        // while cedar is listed and stays.
        QCOMPARE(model->openAIModel(), u"gpt-realtime-2.1"_qs);
        QCOMPARE(model->openAIVoice(), u"cedar"_qs);
        // With no qwen entry to check against, the built-in model and voice are used, and the
        // stored Cherry gives way to Tina.
        QCOMPARE(model->qwenModel(), u"qwen3.5-omni-flash-realtime"_qs);
        QCOMPARE(model->qwenVoice(), u"Tina"_qs);
        // The baseline for later saves is the value after this replacement, not the stored Cherry.
        // Were it Cherry, the save below would see a difference the user never made.
        QCOMPARE(model->loadedQwenVoice(), u"Tina"_qs);
        QVERIFY(model->qwenCatalog().isNull());
        QCOMPARE(model->providerModes(), (QStringList {u"auto"_qs, u"openai"_qs, u"qwen"_qs}));

        m_engine.clearRequests();
        wait(model->save());
        QVERIFY(model->noChanges());
        QVERIFY(!model->saved());
        QVERIFY(calls().isEmpty());

        // A change made and taken back is no change either.
        model->setOpenAIVoice(u"marin"_qs);
        model->setOpenAIVoice(u"cedar"_qs);
        wait(model->save());
        QVERIFY(model->noChanges());

        model->setQwenVoice(u"Serena"_qs);
        wait(model->save());
        QVERIFY(model->saved());
        QVERIFY(!model->noChanges());
        QCOMPARE(calls(), (QStringList {u"PATCH /config"_qs, u"POST /config/reload"_qs}));
        // The provider goes along although it has not changed since the load. The model that
        // replaced gpt-x is not written back, as it equals its own baseline.
        QCOMPARE(parse(m_engine.requests(u"/config"_qs)[0].toObject()[u"body"].toString()),
                 parse(uR"({"zop":{"provider":"qwen","qwen_voice":"Serena"}})"_qs));
        // A save that succeeds moves the baseline to the new value, so the same save again finds
        // nothing to send.
        QCOMPARE(model->loadedQwenVoice(), u"Serena"_qs);
        wait(model->save());
        QVERIFY(model->noChanges());
    }

    // Force Qwen through the application's shared apply: the patch, the
    // reload and one notice.
    void forceQwenEndToEnd()
    {
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        ZopDeveloperRoutingModel model;
        wait(model.load());
        // The stored route is empty here, so auto and marin are the defaults that a load falls
        // back to.
        QCOMPARE(model.provider(), u"auto"_qs);
        QCOMPARE(model.openAIVoice(), u"marin"_qs);
        // Created after the first load, so the count below covers the save and nothing before it.
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        m_engine.clearRequests();
        model.setProvider(u"qwen"_qs);
        wait(model.save());
        QVERIFY(model.saved());
        QCOMPARE(calls(), (QStringList {u"PATCH /config"_qs, u"POST /config/reload"_qs}));
        QCOMPARE(parse(m_engine.requests(u"/config"_qs)[0].toObject()[u"body"].toString()),
                 parse(uR"({"zop":{"provider":"qwen"}})"_qs));
        QCOMPARE(changed.size(), 1);
        // The engine now reports the new route.
        wait(model.load());
        // The value comes back through a fresh load, which shows that the patch reached the
        // engine's stored configuration and not just the model's own fields.
        QCOMPARE(model.provider(), u"qwen"_qs);
    }

    // Load failures: the error shown, no catalogue, the route unchanged.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Tells how far the load gets. The first two rows stop before /config/status is requested,
        // the other three after it.
        QTest::addColumn<bool>("asksConfigStatus");
        // An empty message means that some error must be set but its text is not compared.
        QTest::newRow("status fails") << u"status"_qs << QString() << false;
        QTest::newRow("no token")
                << u"token"_qs
                << u"The installed voice engine does not support provider routing."_qs << false;
        QTest::newRow("config status fails") << u"configStatus"_qs << QString() << true;
        QTest::newRow("no catalogue")
                << u"catalog"_qs << u"The realtime provider catalog is unavailable."_qs << true;
        QTest::newRow("no voice status")
                << u"voice"_qs << u"The realtime provider catalog is unavailable."_qs << true;
    }

    void loadFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, asksConfigStatus);
        ZopConfigApplyCoordinator coordinator(
                std::make_shared<DaemonZopConfigApplier>(DaemonClient(m_engine.port())));
        auto model = makeModel(coordinator);
        // A good load comes first, so that the failing one has an earlier route to leave
        // untouched.
        storeVoice(R"({"provider": "openai", "voice": "cedar"})");
        wait(model->load());
        QCOMPARE(model->openAIVoice(), u"cedar"_qs);
        m_engine.clearRequests();
        // The failure is set up after the good load, which has to succeed.
        if (kind == u"status")
            m_engine.failNext(u"GET"_qs, u"/status"_qs, 500, R"({"error": "down"})");
        else if (kind == u"token")
            routingToken(false);
        else if (kind == u"configStatus")
            m_engine.failNext(u"GET"_qs, u"/config/status"_qs, 500, R"({"error": "down"})");
        else if (kind == u"catalog")
            catalog(R"({"catalog": null})");
        else
            catalog(R"({"omit": true})");
        // The engine now stores qwen while the model still holds openai. Finding openai at the end
        // proves that the failed load took nothing over.
        storeVoice(R"({"provider": "qwen"})");
        m_engine.clearRequests();
        wait(model->load());
        QVERIFY(!model->hasCatalog());
        QVERIFY(!model->isLoading());
        QVERIFY(model->errorMessage());
        if (!message.isEmpty())
            QCOMPARE(*model->errorMessage(), message);
        QCOMPARE(m_engine.requests(u"/config/status"_qs).isEmpty(), !asksConfigStatus);
        QCOMPARE(model->provider(), u"openai"_qs);
        QCOMPARE(model->loadedProvider(), u"openai"_qs);
        // Without a catalogue nothing is saved.
        model->setProvider(u"auto"_qs);
        m_engine.clearRequests();
        wait(model->save());
        QVERIFY(calls().isEmpty());
        // The provider was changed from openai to auto, so there was something to save. The flag
        // means that nothing differed, not that nothing was sent, and stays false here.
        QVERIFY(!model->noChanges());
    }

    // A restart that fails after the engine asked for one: the error shown,
    // the loaded route kept, so the next save sends the same patch.
    void failedRestart()
    {
        m_engine.controlCall("POST", u"/control/config/reload-answer"_qs,
                             R"({"restart_required": true})");
        ZopConfigApplyCoordinator coordinator(
                std::make_shared<DaemonZopConfigApplier>(DaemonClient(m_engine.port())));
        // The lambda captures nothing, so the coroutine does not depend on the lambda object
        // staying alive.
        auto model = makeModel(coordinator, []() -> QCoro::Task<bool> { co_return false; });
        wait(model->load());
        model->setOpenAIModel(u"gpt-realtime-2.1-mini"_qs);
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        m_engine.clearRequests();
        wait(model->save());
        QVERIFY(!model->saved());
        QCOMPARE(model->errorMessage().value_or(QString()),
                 u"Vantor voice settings were saved, but the engine could not restart."_qs);
        // The notice is sent even though the restart failed, because the new configuration has
        // already been stored by then.
        QCOMPARE(changed.size(), 1);
        // The baseline stays at the old model while the edited field keeps the new one. That
        // remaining difference is what makes the second save send the patch again.
        QCOMPARE(model->loadedOpenAIModel(), u"gpt-realtime-2.1"_qs);
        QCOMPARE(model->openAIModel(), u"gpt-realtime-2.1-mini"_qs);
        // Read before the log is cleared. The raw text is kept, so the second patch has to match
        // it byte for byte.
        const QString first = m_engine.requests(u"/config"_qs)[0].toObject()[u"body"].toString();
        m_engine.clearRequests();
        wait(model->save());
        QCOMPARE(m_engine.requests(u"/config"_qs)[0].toObject()[u"body"].toString(), first);
    }

    // One load or save at a time.
    void oneAtATime()
    {
        ZopConfigApplyCoordinator coordinator(
                std::make_shared<DaemonZopConfigApplier>(DaemonClient(m_engine.port())));
        auto model = makeModel(coordinator);
        // The delay keeps the first load waiting for its answer, so the second start meets a load
        // still under way.
        m_engine.delayNext(u"GET"_qs, u"/status"_qs, 300);
        model->startLoad();
        // Checked without running the event loop: the flag must be set by the time startLoad()
        // returns, or a second call right after it could slip through.
        QVERIFY(model->isLoading());
        model->startLoad();
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLoading(), 20000);
        QCOMPARE(m_engine.requests(u"/status"_qs).size(), 1);
    }
};

// An application without a GUI is enough, as the tests need just the event loop for network
// replies and tasks.
QTEST_GUILESS_MAIN(TestZopDeveloperRouting)
#include "tst_zop_developer_routing.moc"

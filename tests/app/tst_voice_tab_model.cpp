// The Voice pane's state: defaults after a failed load, the on/off switch
// against the stand-in engine (its patch and reload, a refusal that flips it
// back), and a load that answers after the user changed a field.

#include "app/settings/VoiceTabModel.h"
#include "engine/client/ConfigClients.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "support/StubEngineProcess.h"
#include "voice/call/ZopConfigApply.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;

namespace {

class LoadGate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

class TestVoiceTabModel : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    std::unique_ptr<voice::ZopConfigApplyCoordinator> m_coordinator;

    VoiceTabModel::Apply stubApply()
    {
        voice::ZopConfigApplyCoordinator *coordinator = m_coordinator.get();
        return [coordinator](ZopConfig change) {
            return voice::ZopConfigApplier::apply(std::move(change), *coordinator, {});
        };
    }

    static QCoro::Task<GlobalConfig> unreachable()
    {
        throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"refused"_qs);
        co_return GlobalConfig {};
    }

    static QCoro::Task<QList<DaemonAgent>> noAgents()
    {
        throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"refused"_qs);
        co_return QList<DaemonAgent> {};
    }

    // The PATCH bodies sent to "/config", in order; each must be followed by
    // its reload.
    QList<QJsonObject> configPatches()
    {
        QList<QJsonObject> patches;
        QString last;
        for (const QJsonValue &value : m_stub.requests()) {
            const QJsonObject request = value.toObject();
            const QString call =
                    request[u"method"_qs].toString() + u' ' + request[u"path"_qs].toString();
            if (call == u"PATCH /config"_qs)
                patches.append(
                        QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object());
            if (call == u"POST /config/reload"_qs && last != u"PATCH /config"_qs)
                return {}; // a reload without its patch
            if (call.contains(u"/config"_qs))
                last = call;
        }
        return last == u"PATCH /config"_qs ? QList<QJsonObject> {} : patches;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        m_coordinator = std::make_unique<voice::ZopConfigApplyCoordinator>(
                std::make_shared<DaemonZopConfigApplier>(DaemonClient(m_stub.port())));
    }

    void init() { m_stub.reset(); }

    void failedLoadShowsTheDefaults()
    {
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        QVERIFY(model.isLoadingVoiceEnabled());
        QCoro::waitFor(model.loadVoiceSettings());
        QVERIFY(!model.isLoadingVoiceEnabled());
        QVERIFY(model.voiceEnabled());
        QCOMPARE(model.voice(), u"marin"_qs);
        QCOMPARE(model.language(), QString());
        QCOMPARE(model.agent(), QString());
        QVERIFY(model.fastEffort());
        QVERIFY(model.bargeIn());
        QCOMPARE(model.micDevice(), QString());
        QCOMPARE(model.speakerDevice(), QString());
        QCOMPARE(model.audioProcessing(), u"auto"_qs);
        QVERIFY(model.agentNames().isEmpty());
    }

    void turningVoiceOffPatchesThenReloads()
    {
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        model.setVoiceEnabled(false);
        QVERIFY(model.isSavingVoiceEnabled());
        QVERIFY(!model.voiceEnabled());
        QTRY_VERIFY(!model.isSavingVoiceEnabled());
        QVERIFY(!model.voiceEnabled());
        QStringList calls;
        QJsonObject patch;
        for (const QJsonValue &value : m_stub.requests()) {
            const QJsonObject request = value.toObject();
            const QString path = request[u"path"_qs].toString();
            if (!path.startsWith(u"/config"_qs))
                continue;
            calls.append(request[u"method"_qs].toString() + u' ' + path);
            if (request[u"method"_qs].toString() == u"PATCH"_qs)
                patch = QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object();
        }
        QCOMPARE(calls, (QStringList {u"PATCH /config"_qs, u"POST /config/reload"_qs}));
        QCOMPARE(patch, (QJsonObject {{u"zop"_qs, QJsonObject {{u"enabled"_qs, false}}}}));
    }

    void refusedApplyFlipsTheSwitchBack()
    {
        m_stub.failNext("PATCH", u"/config"_qs, 500, "{\"error\":\"config locked\"}");
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        QSignalSpy failed(&model, &VoiceTabModel::failed);
        model.setVoiceEnabled(false);
        QTRY_VERIFY(!model.isSavingVoiceEnabled());
        QVERIFY(model.voiceEnabled());
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed[0][0].toString().contains(u"config locked"_qs),
                 qPrintable(failed[0][0].toString()));
    }

    // A load answering after the user picked a voice keeps the user's voice
    // and takes the rest from the engine.
    void lateLoadKeepsTheUsersChange()
    {
        auto gate = std::make_shared<LoadGate>();
        VoiceTabModel::LoadConfig loadConfig = [gate]() -> QCoro::Task<GlobalConfig> {
            co_await qCoro(gate.get(), &LoadGate::opened);
            GlobalConfig config;
            ZopConfig zop;
            zop.voice = u"marin"_qs;
            zop.language = u"fr"_qs;
            zop.enabled = true;
            config.zop = zop;
            co_return config;
        };
        QList<ZopConfig> applied;
        VoiceTabModel model(loadConfig, &noAgents, [&applied](ZopConfig change) -> QCoro::Task<> {
            applied.append(change);
            co_return;
        });
        QCoro::Task<> loading = model.loadVoiceSettings();
        model.setVoice(u"cedar"_qs);
        Q_EMIT gate->opened();
        QCoro::waitFor(std::move(loading));
        QCOMPARE(model.voice(), u"cedar"_qs);
        QCOMPARE(model.language(), u"fr"_qs);
        QCOMPARE(applied.size(), 1);
        ZopConfig voiceOnly;
        voiceOnly.voice = u"cedar"_qs;
        QCOMPARE(applied[0], voiceOnly);
    }

    // The voice picker's options and what it shows, from the stored voice.
    void voiceOptions_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("extraLabel"); // empty: no extra option
        QTest::addColumn<QString>("selected");
        QTest::newRow("absent") << std::optional<QString>() << QString() << u"marin"_qs;
        QTest::newRow("built-in in capitals")
                << std::optional<QString>(u"Cedar"_qs) << QString() << u"cedar"_qs;
        QTest::newRow("own voice")
                << std::optional<QString>(u"my voice"_qs) << u"My Voice"_qs << u"my voice"_qs;
        QTest::newRow("empty") << std::optional<QString>(QString()) << QString() << QString();
    }
    void voiceOptions()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, extraLabel);
        QFETCH(QString, selected);
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        if (stored) {
            ZopConfig change;
            change.voice = *stored;
            // Seed the state without an apply: a late load brings it in.
            VoiceTabModel::LoadConfig loader = [change]() -> QCoro::Task<GlobalConfig> {
                GlobalConfig config;
                config.zop = change;
                co_return config;
            };
            VoiceTabModel seeded(loader, &noAgents, stubApply());
            QCoro::waitFor(seeded.loadVoiceSettings());
            const QVariantList options = seeded.voiceOptions();
            QCOMPARE(options.size(), extraLabel.isEmpty() ? 4 : 5);
            if (!extraLabel.isEmpty())
                QCOMPARE(options.last().toMap().value(u"title"_qs).toString(), extraLabel);
            QCOMPARE(seeded.selectedVoice(), selected);
            return;
        }
        QCOMPARE(model.voiceOptions().size(), 4);
        QCOMPARE(model.selectedVoice(), selected);
    }

    void choosingABuiltInVoiceDropsTheExtraOption()
    {
        VoiceTabModel::LoadConfig loader = []() -> QCoro::Task<GlobalConfig> {
            GlobalConfig config;
            ZopConfig zop;
            zop.voice = u"my voice"_qs;
            config.zop = zop;
            co_return config;
        };
        VoiceTabModel model(loader, &noAgents, stubApply());
        QCoro::waitFor(model.loadVoiceSettings());
        model.setVoice(u"cedar"_qs);
        QCOMPARE(model.voiceOptions().size(), 4);
        QTRY_COMPARE(
                configPatches(),
                (QList<QJsonObject> {{{u"zop"_qs, QJsonObject {{u"voice"_qs, u"cedar"_qs}}}}}));
    }

    void agentOptionsComeFromTheEngine()
    {
        m_stub.controlCall("POST", u"/control/agents"_qs, "{\"name\":\"a1\"}");
        m_stub.controlCall("POST", u"/control/agents"_qs,
                           "{\"name\":\"a2\",\"display_name\":\"Two\"}");
        DaemonClient client(m_stub.port());
        VoiceTabModel model(
                &unreachable, [client]() { return client.listAgents(); }, stubApply());
        QCoro::waitFor(model.loadVoiceSettings());
        QStringList shown;
        for (const QVariant &option : model.agentOptions()) {
            const QVariantMap map = option.toMap();
            shown.append(map.value(u"title"_qs).toString() + u'='
                         + map.value(u"value"_qs).toString());
        }
        // The stand-in also holds its "main" agent, which sorts after these.
        QCOMPARE(shown.first(3), (QStringList {u"Default="_qs, u"a1=a1"_qs, u"Two=a2"_qs}));
    }

    void fastEffortFollowsTheCapability_data()
    {
        QTest::addColumn<bool>("observed");
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("footer");
        QTest::newRow("no status yet")
                << false << false << false << u"Voice.FastEffort.CheckingFooter"_qs;
        QTest::newRow("no token") << true << false << false
                                  << u"Voice.FastEffort.UnavailableFooter"_qs;
        QTest::newRow("token") << true << true << true << u"Voice.FastEffort.Footer"_qs;
    }
    void fastEffortFollowsTheCapability()
    {
        QFETCH(bool, observed);
        QFETCH(bool, token);
        QFETCH(bool, available);
        QFETCH(QString, footer);
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        DaemonCapabilityState state;
        state.hasObservedSuccessfulStatus = observed;
        if (token)
            state.tokens.insert(u"zop_fast_profile_v1"_qs);
        model.setCapabilityState(state);
        QCOMPARE(model.fastEffortAvailable(), available);
        QCOMPARE(model.fastEffortFooterKey(), footer);
        QVERIFY(model.fastEffort()); // on while nothing is stored
    }

    void eachControlPatchesItsFieldAlone()
    {
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        model.setAgent(u"a2"_qs);
        model.setFastEffort(false);
        model.setBargeIn(false);
        const QList<QJsonObject> expected {{{u"zop"_qs, QJsonObject {{u"agent"_qs, u"a2"_qs}}}},
                                           {{u"zop"_qs, QJsonObject {{u"fast_effort"_qs, false}}}},
                                           {{u"zop"_qs, QJsonObject {{u"barge_in"_qs, false}}}}};
        QTRY_COMPARE(configPatches(), expected);
    }
};

QTEST_GUILESS_MAIN(TestVoiceTabModel)
#include "tst_voice_tab_model.moc"

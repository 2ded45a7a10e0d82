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
};

QTEST_GUILESS_MAIN(TestVoiceTabModel)
#include "tst_voice_tab_model.moc"

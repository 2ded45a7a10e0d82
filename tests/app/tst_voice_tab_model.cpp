// The Voice pane's state: defaults after a failed load, the on/off switch
// against the stand-in engine (its patch and reload, a refusal that flips it
// back), a load that answers after the user changed a field, Auto-detect's
// clear, the device pickers over a private sound server, the instructions
// and the processing tips.

#include "app/settings/VoiceTabModel.h"
#include "app/shell/AppSetup.h"
#include "design/feedback/ToastManager.h"
#include "engine/client/ConfigClients.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "support/SoundServer.h"
#include "support/StubEngineProcess.h"
#include "voice/call/ZopConfigApply.h"

#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using vantor::platform::AudioDeviceInfo;
using vantor::test::StubEngineProcess;

namespace {

// Lets a test decide when a load answers: a loader coroutine awaits opened() and stays suspended
// until the test emits it. It is a QObject because only a signal can be awaited this way, and
// Q_OBJECT in a .cpp file is why the generated .moc is included at the end.
class LoadGate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

} // namespace

// Lets std::optional<QString> be a test data column, which needs a registered metatype. It must
// stand at global scope and ahead of the addColumn and QFETCH calls that use the type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestVoiceTabModel : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // One coordinator serves every model built with stubApply(). It outlives them all, which
    // matters where a test destroys its model while a change is still being applied.
    std::unique_ptr<voice::ZopConfigApplyCoordinator> m_coordinator;

    // Builds the apply function that sends a model's change through the real applier to the stub.
    // The lambda captures the coordinator's raw pointer, so it refers to neither the model nor the
    // test object; call it only after initTestCase has created the coordinator.
    VoiceTabModel::Apply stubApply()
    {
        voice::ZopConfigApplyCoordinator *coordinator = m_coordinator.get();
        return [coordinator](ZopConfig change) {
            return voice::ZopConfigApplier::apply(std::move(change), *coordinator, {});
        };
    }

    // A config loader that fails as a refused connection does. Since the body is a coroutine, the
    // exception is kept in the task and surfaces where the task is awaited, not at the call.
    static QCoro::Task<GlobalConfig> unreachable()
    {
        throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"refused"_qs);
        // Never reached, but a function is a coroutine only if its body has a co_ keyword; without
        // this line the throw would leave the call itself.
        co_return GlobalConfig {};
    }

    // The agent list's counterpart of unreachable(): despite the name it does not answer with an
    // empty list, it fails.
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
        // The last call whose path contains "/config", used to check that a reload comes straight
        // after a patch. After PATCH, reload, PATCH it holds the second patch, so the result is
        // empty; once the second reload arrives, both bodies are returned.
        QString last;
        for (const QJsonValue &value : m_stub.requests()) {
            const QJsonObject request = value.toObject();
            const QString call =
                    request[u"method"_qs].toString() + u' ' + request[u"path"_qs].toString();
            // The stub records a body as text, so it is parsed back to an object, letting tests
            // compare whole patches without depending on key order or spacing.
            if (call == u"PATCH /config"_qs)
                patches.append(
                        QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object());
            if (call == u"POST /config/reload"_qs && last != u"PATCH /config"_qs)
                return {}; // a reload without its patch
            // Calls to other paths, such as the agent list, do not count, so one that lands
            // between a patch and its reload does not break the pair.
            if (call.contains(u"/config"_qs))
                last = call;
        }
        // A patch still waiting for its reload gives an empty list. Tests poll this method with
        // QTRY_COMPARE, so they keep waiting until the last reload has been recorded and do not
        // pass on the patch alone.
        return last == u"PATCH /config"_qs ? QList<QJsonObject> {} : patches;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare English titles and tips, so the language is fixed here and does not
        // depend on the machine's locale.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        // The stub must be running by now, since the client is built with the port it listens on.
        m_coordinator = std::make_unique<voice::ZopConfigApplyCoordinator>(
                std::make_shared<DaemonZopConfigApplier>(DaemonClient(m_stub.port())));
    }

    // Runs before each test function and each data row. The tests compare the complete list of
    // config patches, so requests left from an earlier test would make them fail.
    void init() { m_stub.reset(); }

    void failedLoadShowsTheDefaults()
    {
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        // The loading flag is already up after construction, before any load is asked for, so the
        // pane does not present the defaults as loaded values.
        QVERIFY(model.isLoadingVoiceEnabled());
        QCoro::waitFor(model.loadVoiceSettings());
        // Both loaders threw, yet the load ends normally: the flag drops and each field below
        // falls back to its default.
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
        // The new value and the saving flag are both visible as soon as the setter returns. The
        // wait below depends on that: if the flag rose later, the wait would end at once, before
        // anything was sent.
        QVERIFY(model.isSavingVoiceEnabled());
        QVERIFY(!model.voiceEnabled());
        // The 20 seconds are only an upper bound; the macro runs the event loop and goes on as
        // soon as the condition holds.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isSavingVoiceEnabled(), 20000);
        QVERIFY(!model.voiceEnabled());
        QStringList calls;
        QJsonObject patch;
        for (const QJsonValue &value : m_stub.requests()) {
            const QJsonObject request = value.toObject();
            const QString path = request[u"path"_qs].toString();
            // Only config traffic is of interest here. The raw calls are collected instead of
            // using configPatches(), so that the complete sequence can be compared.
            if (!path.startsWith(u"/config"_qs))
                continue;
            calls.append(request[u"method"_qs].toString() + u' ' + path);
            if (request[u"method"_qs].toString() == u"PATCH"_qs)
                patch = QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object();
        }
        // An exact comparison: an extra read, a second patch or a reload sent first would all fail
        // it.
        QCOMPARE(calls, (QStringList {u"PATCH /config"_qs, u"POST /config/reload"_qs}));
        // The body must hold "enabled" and nothing else, so that switching voice off cannot
        // overwrite other settings in the engine.
        QCOMPARE(patch, (QJsonObject {{u"zop"_qs, QJsonObject {{u"enabled"_qs, false}}}}));
    }

    void refusedApplyFlipsTheSwitchBack()
    {
        // The refusal has to be armed before the setter runs, as it applies to the next matching
        // request.
        m_stub.failNext("PATCH", u"/config"_qs, 500, "{\"error\":\"config locked\"}");
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        QSignalSpy failed(&model, &VoiceTabModel::failed);
        model.setVoiceEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isSavingVoiceEnabled(), 20000);
        // Nothing was loaded, so the value restored is the default, on. The model showed off while
        // the change was being saved.
        QVERIFY(model.voiceEnabled());
        // No load runs in this test, so the failing loaders add nothing here: the single signal
        // comes from the refused patch and carries the engine's own error text.
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed[0][0].toString().contains(u"config locked"_qs),
                 qPrintable(failed[0][0].toString()));
    }

    // Refused after the pane went: told in the window's notices instead.
    void refusedAfterThePaneWentIsTold()
    {
        m_stub.failNext("PATCH", u"/config"_qs, 500, "{\"error\":\"config locked\"}");
        // Declared before the model and alive to the end of the test, because the error is
        // reported here after the model has been destroyed.
        design::ToastManager toasts;
        auto model = std::make_unique<VoiceTabModel>(&unreachable, &noAgents, stubApply());
        model->setToast(&toasts);
        model->setVoice(u"alloy"_qs);
        // The model is destroyed with no wait after setVoice(), so the refusal is handled when
        // there is no pane left to receive failed().
        model.reset();
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 20000);
        QVERIFY(toasts.items().constFirst().style == design::ToastStyle::error);
    }

    // A load answering after the user picked a voice keeps the user's voice
    // and takes the rest from the engine.
    void lateLoadKeepsTheUsersChange()
    {
        // Shared ownership keeps the gate alive for the loader as well as for the test, whichever
        // lets go of it last.
        auto gate = std::make_shared<LoadGate>();
        VoiceTabModel::LoadConfig loadConfig = [gate]() -> QCoro::Task<GlobalConfig> {
            // The load stops here until the test opens the gate. A signal emitted before this
            // await would be missed, so the load has to be started first.
            co_await qCoro(gate.get(), &LoadGate::opened);
            GlobalConfig config;
            ZopConfig zop;
            zop.voice = u"marin"_qs;
            zop.language = u"fr"_qs;
            zop.enabled = true;
            config.zop = zop;
            co_return config;
        };
        // Records what the model sends, in place of the stub. It is declared before the model
        // because the apply function holds a reference to it.
        QList<ZopConfig> applied;
        VoiceTabModel model(loadConfig, &noAgents, [&applied](ZopConfig change) -> QCoro::Task<> {
            applied.append(change);
            co_return;
        });
        // A QCoro task starts running when it is called, so the load is already under way here;
        // the task is kept so that it can be awaited after the gate opens. The order of these four
        // steps is the test: start, change, answer, finish.
        QCoro::Task<> loading = model.loadVoiceSettings();
        model.setVoice(u"cedar"_qs);
        Q_EMIT gate->opened();
        QCoro::waitFor(std::move(loading));
        // Fields are merged one by one: the engine's "marin" loses to the user's "cedar", while
        // "fr", which the user did not touch, is taken over.
        QCOMPARE(model.voice(), u"cedar"_qs);
        QCOMPARE(model.language(), u"fr"_qs);
        // Only the user's change was sent. The late load must not trigger an apply of its own, nor
        // add the loaded language to the user's change.
        QCOMPARE(applied.size(), 1);
        ZopConfig voiceOnly;
        voiceOnly.voice = u"cedar"_qs;
        QCOMPARE(applied[0], voiceOnly);
    }

    // The voice picker's options and what it shows, from the stored voice.
    void voiceOptions_data()
    {
        // An optional, because an absent voice and an empty one give different results: absent
        // selects "marin", empty selects nothing.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("extraLabel"); // empty: no extra option
        QTest::addColumn<QString>("selected");
        QTest::newRow("absent") << std::optional<QString>() << QString() << u"marin"_qs;
        // Letter case is ignored for a built-in voice: "Cedar" selects the option "cedar" and adds
        // no entry of its own.
        QTest::newRow("built-in in capitals")
                << std::optional<QString>(u"Cedar"_qs) << QString() << u"cedar"_qs;
        // A voice that is not built in gets its own option. Its title is capitalised to "My
        // Voice", while the selected value stays "my voice" as stored.
        QTest::newRow("own voice")
                << std::optional<QString>(u"my voice"_qs) << u"My Voice"_qs << u"my voice"_qs;
        QTest::newRow("empty") << std::optional<QString>(QString()) << QString() << QString();
    }
    void voiceOptions()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, extraLabel);
        QFETCH(QString, selected);
        // Used only by the row with no stored voice; the other rows build a second model whose
        // load supplies the value.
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
            const QList<design::PickerOption> options = seeded.voiceOptions();
            // Four options without an extra one, five with it; the extra one is last in the list.
            QCOMPARE(options.size(), extraLabel.isEmpty() ? 4 : 5);
            if (!extraLabel.isEmpty()) {
                QCOMPARE(options.last().title, extraLabel);
                QCOMPARE(seeded.selectedVoiceTitle(), extraLabel);
            }
            // The list and the row model are two views of the same options and must agree.
            QCOMPARE(seeded.voiceOptionRows()->rows(), options);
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
        // Fetched before the load on purpose: the model keeps updating this same object, so a view
        // that holds it stays valid while the options change.
        design::OptionListModel *rows = model.voiceOptionRows();
        // Watches the row model for the whole test and reports a test failure if its signals and
        // its contents do not match.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(model.loadVoiceSettings());
        QCOMPARE(rows->rowCount(), 5);
        // The spies are created after the load so that they count only what setVoice() does, not
        // the extra row the load added.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        model.setVoice(u"cedar"_qs);
        QCOMPARE(model.voiceOptions().size(), 4);
        // Only the extra option's item goes; the others stay as they were.
        QCOMPARE(rows->rowCount(), 4);
        QCOMPARE(removed.size(), 1);
        // No remaining row changes when another voice is chosen. The microphone picker differs:
        // there the selection's mark is row data, and moving it counts as one change.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.selectedVoiceTitle(), u"Cedar"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(
                configPatches(),
                (QList<QJsonObject> {{{u"zop"_qs, QJsonObject {{u"voice"_qs, u"cedar"_qs}}}}}),
                20000);
    }

    void agentOptionsComeFromTheEngine()
    {
        // One agent without a display name and one with it, to cover both ways a title is made.
        m_stub.controlCall("POST", u"/control/agents"_qs, "{\"name\":\"a1\"}");
        m_stub.controlCall("POST", u"/control/agents"_qs,
                           "{\"name\":\"a2\",\"display_name\":\"Two\"}");
        DaemonClient client(m_stub.port());
        // The config load fails while the agent list answers, which shows that the two are
        // independent: a failed config does not empty the agent picker.
        VoiceTabModel model(
                &unreachable, [client]() { return client.listAgents(); }, stubApply());
        QCoro::waitFor(model.loadVoiceSettings());
        // Each option is written as title=value. "Default=" has an empty value, "a1=a1" falls back
        // to the name for its title, and "Two=a2" shows the display name but stores the name.
        QStringList shown;
        for (const design::PickerOption &option : model.agentOptions())
            shown.append(option.title + u'=' + option.value);
        // The stand-in also holds its "main" agent, which sorts after these.
        QCOMPARE(shown.first(3), (QStringList {u"Default="_qs, u"a1=a1"_qs, u"Two=a2"_qs}));
        QCOMPARE(model.agentOptionRows()->rows(), model.agentOptions());
        QCOMPARE(model.agentTitle(), u"Default"_qs);
    }

    // The agent picker's items follow the engine's agents in place: a
    // renamed agent changes only its item, a new one is inserted.
    void agentOptionsChangeInPlace()
    {
        // The loader and the test share this list, so editing it between two loads plays an engine
        // whose agents have changed.
        auto agents = std::make_shared<QList<DaemonAgent>>(
                QList<DaemonAgent> {DaemonAgent {u"a1"_qs}, DaemonAgent {u"a2"_qs, u"Two"_qs}});
        VoiceTabModel model(
                &unreachable,
                // A copy: co_return of a non-const lvalue would move from the list.
                [agents]() -> QCoro::Task<QList<DaemonAgent>> {
                    co_return QList<DaemonAgent>(*agents);
                },
                stubApply());
        design::OptionListModel *rows = model.agentOptionRows();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(model.loadVoiceSettings());
        // Default plus the two agents, so agent a2 is at row 2.
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->index(2).data(design::OptionListModel::TitleRole).toString(), u"Two"_qs);
        QCOMPARE(rows->index(2).data(design::OptionListModel::ValueRole).toString(), u"a2"_qs);
        // Views that bind to roles by name depend on this spelling.
        QCOMPARE(rows->roleNames().value(design::OptionListModel::ValueRole), "value");

        // From here on only the second load is counted; the first one filled the rows.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        (*agents)[1].displayName = u"Second"_qs;
        agents->append(DaemonAgent {u"a3"_qs});
        QCoro::waitFor(model.loadVoiceSettings());
        // The second load changes one row and inserts one. Default and a1 are the same as before
        // and must stay silent, giving the rows Default, a1, Second and a3.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(rows->index(2).data(design::OptionListModel::TitleRole).toString(), u"Second"_qs);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(rows->rowCount(), 4);
        QCOMPARE(resets.size(), 0);
    }

    void fastEffortFollowsTheCapability_data()
    {
        // Tells "not known yet" from "known to be missing": without a successful status the footer
        // says that it is checking, not that the feature is unavailable.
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
        // The availability and the footer come only from the capability state set below; no config
        // is loaded.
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
        // The three setters run back to back without waiting. Each must still produce a patch of
        // its own, in call order, holding just its field; changes merged into one patch would fail
        // the comparison.
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        model.setAgent(u"a2"_qs);
        model.setFastEffort(false);
        model.setBargeIn(false);
        const QList<QJsonObject> expected {{{u"zop"_qs, QJsonObject {{u"agent"_qs, u"a2"_qs}}}},
                                           {{u"zop"_qs, QJsonObject {{u"fast_effort"_qs, false}}}},
                                           {{u"zop"_qs, QJsonObject {{u"barge_in"_qs, false}}}}};
        QTRY_COMPARE_WITH_TIMEOUT(configPatches(), expected, 20000);
    }

    // Auto-detect sends an explicit clear, and a load that answers later
    // with the engine's old language does not bring it back.
    void autoDetectClearsTheLanguage()
    {
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        // A language is set first so that the empty text below has something to clear.
        model.setLanguage(u"ja"_qs);
        model.setLanguage(QString());
        // Empty text is turned into "no value" in the model, but the patch has to carry an
        // explicit null, since a patch that left the field out would not tell the engine to remove
        // "ja".
        QCOMPARE(model.zop().language, std::nullopt);
        const QList<QJsonObject> expected {
                {{u"zop"_qs, QJsonObject {{u"language"_qs, u"ja"_qs}}}},
                {{u"zop"_qs, QJsonObject {{u"language"_qs, QJsonValue::Null}}}}};
        QTRY_COMPARE_WITH_TIMEOUT(configPatches(), expected, 20000);

        VoiceTabModel late(
                []() -> QCoro::Task<GlobalConfig> {
                    GlobalConfig config;
                    ZopConfig zop;
                    zop.language = u"fr"_qs;
                    config.zop = zop;
                    co_return config;
                },
                &noAgents, [](ZopConfig) -> QCoro::Task<> { co_return; });
        // Gives the second model a language of its own, so that the empty text below is a real
        // change and not a repeat of the initial state.
        late.setLanguage(u"en"_qs);
        QCoro::Task<> loading = late.loadVoiceSettings();
        late.setLanguage(QString());
        QCoro::waitFor(std::move(loading));
        // The engine's "fr" must not show. A cleared language holds no value, so a merge cannot
        // recognise the user's change merely by looking for fields that have one.
        QCOMPARE(late.language(), QString());
    }

    void devicePickerOptions_data()
    {
        // Each device as "uid|name".
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("values");
        const QStringList mic {u"m1|Mic"_qs};
        // The first option in every row, with the empty text as its value; that is also what a
        // selection of nothing compares equal to.
        const QString autoTitle = u"Automatic (system default)"_qs;
        const QString gone = u"Selected device (disconnected)"_qs;
        QTest::newRow("nothing stored") << mic << QString() << QStringList {autoTitle, u"Mic"_qs}
                                        << QStringList {QString(), u"m1"_qs};
        QTest::newRow("listed") << mic << u"m1"_qs << QStringList {autoTitle, u"Mic"_qs}
                                << QStringList {QString(), u"m1"_qs};
        QTest::newRow("gone") << mic << u"gone"_qs << QStringList {autoTitle, u"Mic"_qs, gone}
                              << QStringList {QString(), u"m1"_qs, u"gone"_qs};
        // The uid is compared exactly.
        QTest::newRow("case differs") << mic << u"M1"_qs << QStringList {autoTitle, u"Mic"_qs, gone}
                                      << QStringList {QString(), u"m1"_qs, u"M1"_qs};
        // With no devices to compare against, the stored uid is still offered as disconnected, so
        // an unreadable list does not lose the user's choice.
        QTest::newRow("unreadable list")
                << QStringList() << u"gone"_qs << QStringList {autoTitle, gone}
                << QStringList {QString(), u"gone"_qs};
        // Two devices may share a name. They are told apart by uid, so only "b" is marked although
        // both read "USB".
        QTest::newRow("same names") << QStringList {u"a|USB"_qs, u"b|USB"_qs} << u"b"_qs
                                    << QStringList {autoTitle, u"USB"_qs, u"USB"_qs}
                                    << QStringList {QString(), u"a"_qs, u"b"_qs};
    }

    void devicePickerOptions()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, selection);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, values);
        // Each text is split at the first bar: "m1|Mic" gives the uid "m1" and the name "Mic".
        QList<AudioDeviceInfo> listed;
        for (const QString &device : devices)
            listed.append({device.section(u'|', 0, 0), device.section(u'|', 1)});
        QStringList gotTitles, gotValues;
        // Counts the marks across all options, so that a picker with no mark at all is caught as
        // well.
        int marked = 0;
        for (const design::PickerOption &option :
             VoiceTabModel::devicePickerOptions(listed, selection)) {
            gotTitles.append(option.title);
            gotValues.append(option.value);
            // The selection's option, and only it, is marked.
            QCOMPARE(option.isSelected, option.value == selection);
            marked += option.isSelected ? 1 : 0;
        }
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotValues, values);
        // Exactly one mark in every case: an empty selection marks Automatic, a listed uid marks
        // its device, and an unlisted one marks the disconnected entry added for it.
        QCOMPARE(marked, 1);
    }

    // The device lists come from a private sound server; a stored device
    // that is not plugged in stays stored and shows as disconnected;
    // Automatic stores the empty text. The server gone leaves empty lists.
    void devicesFromTheSoundServer()
    {
        test::SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Must outlive the model below, which reads devices through a reference to this service.
        platform::AudioDeviceService service(server.server());
        // The service learns of the devices asynchronously. Both lists must be complete before the
        // model reads them, since the row counts below depend on two devices each.
        QTRY_VERIFY_WITH_TIMEOUT(service.devices(platform::AudioScope::input).size() == 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(service.devices(platform::AudioScope::output).size() == 2, 10000);
        VoiceTabModel model(
                []() -> QCoro::Task<GlobalConfig> {
                    GlobalConfig config;
                    ZopConfig zop;
                    zop.micDevice = u"gone"_qs;
                    config.zop = zop;
                    co_return config;
                },
                &noAgents, stubApply());
        // Replaces the model's sources for the device lists and for the accessibility state; the
        // second one answers false, which is what accessibilityTrusted() must then report.
        model.setSystemSources(
                [&service](platform::AudioScope scope) { return service.devices(scope); },
                [] { return false; });
        // The model reads its sources when told to refresh, so this has to follow
        // setSystemSources().
        model.refreshSystemState();
        QCoro::waitFor(model.loadVoiceSettings());
        QVERIFY(!model.accessibilityTrusted());
        const QList<AudioDeviceInfo> inputs = service.devices(platform::AudioScope::input);
        design::OptionListModel *mic = model.micOptionRows();
        const QAbstractItemModelTester micTester(
                mic, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester speakerTester(
                model.speakerOptionRows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Automatic, the two inputs and the disconnected entry for the stored "gone", in that
        // order.
        QCOMPARE(mic->rowCount(), 4);
        QCOMPARE(mic->index(1).data(design::OptionListModel::ValueRole).toString(), inputs[0].uid);
        QCOMPARE(mic->index(1).data(design::OptionListModel::TitleRole).toString(), inputs[0].name);
        QCOMPARE(mic->index(3).data(design::OptionListModel::TitleRole).toString(),
                 u"Selected device (disconnected)"_qs);
        QVERIFY(mic->index(3).data(design::OptionListModel::IsSelectedRole).toBool());
        QCOMPARE(model.micTitle(), u"Selected device (disconnected)"_qs);
        QCOMPARE(model.micDevice(), u"gone"_qs);
        // No speaker is stored, so there is no disconnected entry: Automatic and the two outputs.
        QCOMPARE(model.speakerOptionRows()->rowCount(), 3);
        QCOMPARE(model.speakerTitle(), u"Automatic (system default)"_qs);

        // Automatic chosen: the disconnected entry goes, the mark moves to
        // the first row in place.
        QSignalSpy resets(mic, &QAbstractItemModel::modelReset);
        QSignalSpy removed(mic, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(mic, &QAbstractItemModel::dataChanged);
        model.setMicDevice(QString());
        QCOMPARE(mic->rowCount(), 3);
        QCOMPARE(resets.count(), 0);
        // The marked row was the disconnected one, and it is removed together with its mark. So
        // only the first row, which gains the mark, reports a change.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 0);
        QCOMPARE(model.micTitle(), u"Automatic (system default)"_qs);
        model.setSpeakerDevice(service.devices(platform::AudioScope::output)[1].uid);
        // Automatic is sent as an empty text, unlike a cleared language, which is sent as null.
        const QList<QJsonObject> expected {
                {{u"zop"_qs, QJsonObject {{u"mic_device"_qs, QString()}}}},
                {{u"zop"_qs,
                  QJsonObject {{u"speaker_device"_qs,
                                service.devices(platform::AudioScope::output)[1].uid}}}}};
        QTRY_COMPARE_WITH_TIMEOUT(configPatches(), expected, 20000);

        server.stop();
        // The service notices the lost server asynchronously. The model is refreshed only after
        // that, or it would read the old lists again.
        QTRY_VERIFY_WITH_TIMEOUT(service.devices(platform::AudioScope::input).isEmpty(), 10000);
        model.refreshSystemState();
        QVERIFY(model.inputDevices().isEmpty());
        QVERIFY(model.outputDevices().isEmpty());
        // Only Automatic is left, because the stored microphone is now empty; a stored uid would
        // still have its disconnected entry.
        QCOMPARE(model.micOptions().size(), 1);
        QCOMPARE(mic->rowCount(), 1);
        // The same spy as above, so both the change to Automatic and the loss of the server
        // removed rows in place and never reset the model.
        QCOMPARE(resets.count(), 0);
    }

    // The draft against the stored text: exact comparison, Save sends the
    // draft alone; the toggle sends the source alone and keeps the draft.
    void instructions()
    {
        VoiceTabModel model(
                []() -> QCoro::Task<GlobalConfig> {
                    GlobalConfig config;
                    ZopConfig zop;
                    zop.customPersona = u"Hi"_qs;
                    config.zop = zop;
                    co_return config;
                },
                &noAgents, stubApply());
        QCoro::waitFor(model.loadVoiceSettings());
        // The loaded config names no persona source, and that counts as global even though a
        // custom text is stored.
        QVERIFY(model.usesGlobalPersona());
        QCOMPARE(model.customPersonaDraft(), u"Hi"_qs);
        // The draft starts as a copy of the stored text, so there is nothing to save.
        QVERIFY(!model.canSavePersona());
        QCOMPARE(model.personaTipText(),
                 u"Vantor draws on your global instructions and memory to know who you are. "
                 u"Turn this off to write voice-only instructions instead."_qs);
        model.setUsesGlobalPersona(false);
        QVERIFY(!model.usesGlobalPersona());
        QCOMPARE(model.personaTipText(),
                 u"In voice calls Vantor uses only these instructions. Changes take effect on "
                 u"the next call."_qs);
        // Only a trailing space is added: the texts are compared untrimmed, so this counts as a
        // change and is sent with the space.
        model.setCustomPersonaDraft(u"Hi "_qs);
        QVERIFY(model.canSavePersona());
        model.savePersona();
        // The saved draft becomes the stored text at once, without waiting for the engine's
        // answer. That is why the second savePersona() has nothing to send.
        QVERIFY(!model.canSavePersona());
        model.savePersona(); // nothing to store: nothing sent
        // Emptying the draft is a change too, from "Hi " to an empty text, and must be possible to
        // save.
        model.setCustomPersonaDraft(QString());
        QVERIFY(model.canSavePersona());
        model.setUsesGlobalPersona(true);
        QCOMPARE(model.customPersonaDraft(), QString()); // the draft stays unsaved
        model.savePersona();
        // Four patches for five actions that could send one: the repeated save is missing. The
        // emptied text goes out as an empty string, not as null.
        const QList<QJsonObject> expected {
                {{u"zop"_qs, QJsonObject {{u"persona_source"_qs, u"custom"_qs}}}},
                {{u"zop"_qs, QJsonObject {{u"custom_persona"_qs, u"Hi "_qs}}}},
                {{u"zop"_qs, QJsonObject {{u"persona_source"_qs, u"global"_qs}}}},
                {{u"zop"_qs, QJsonObject {{u"custom_persona"_qs, QString()}}}}};
        QTRY_COMPARE_WITH_TIMEOUT(configPatches(), expected, 20000);
    }

    void audioProcessingTip_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("tip");
        const QString automatic =
                u"Vantor chooses the best microphone processing for the selected devices."_qs;
        // Absent and empty both read as "auto".
        QTest::newRow("absent") << std::optional<QString>() << u"auto"_qs << automatic;
        QTest::newRow("empty") << std::optional<QString>(QString()) << u"auto"_qs << automatic;
        QTest::newRow("system")
                << std::optional<QString>(u"mac_voice"_qs) << u"mac_voice"_qs
                << u"Helps when Vantor plays through speakers and the microphone may hear it."_qs;
        QTest::newRow("clean") << std::optional<QString>(u"clean_device"_qs) << u"clean_device"_qs
                               << u"For microphones or apps that already clean up voice."_qs;
        // A value this version does not know is kept as the selection, so it is not silently
        // replaced, while the tip falls back to the automatic one.
        QTest::newRow("unknown") << std::optional<QString>(u"studio"_qs) << u"studio"_qs
                                 << automatic;
    }

    void audioProcessingTip()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, selected);
        QFETCH(QString, tip);
        // The apply function does nothing, so this test needs no traffic to the stub.
        VoiceTabModel model(&unreachable, &noAgents, [](ZopConfig) -> QCoro::Task<> { co_return; });
        if (stored) {
            ZopConfig change;
            change.audioProcessing = stored;
            // Puts the stored value into the model directly, without a load.
            model.applyPartialChange(change);
        }
        QCOMPARE(model.selectedAudioProcessing(), selected);
        QCOMPARE(model.audioProcessingTipText(), tip);
    }

    // The pane goes while its change is on its way: the change still
    // reaches the engine, and its end touches no freed pane.
    void paneLeftMidApply()
    {
        // Set up before the change is made, so that the patch is certain to be held; "patch" is
        // the name by which it is released later.
        m_stub.hold(u"patch"_qs, u"PATCH"_qs, u"/config"_qs);
        auto model = std::make_unique<VoiceTabModel>(&unreachable, &noAgents, stubApply());
        model->setAudioProcessing(u"mac_voice"_qs);
        // The patch has reached the engine, which holds its answer.
        QTRY_VERIFY_WITH_TIMEOUT(!m_stub.requests(u"/config"_qs).isEmpty(), 20000);
        // Destroys the model between the patch and its answer, so the rest of the apply runs
        // without it.
        model.reset();
        m_stub.release(u"patch"_qs);
        // configPatches() stays empty until the reload has followed the patch, so a match proves
        // that the second step was also sent, after the model had gone.
        const QList<QJsonObject> expected {
                {{u"zop"_qs, QJsonObject {{u"audio_processing"_qs, u"mac_voice"_qs}}}}};
        QTRY_COMPARE_WITH_TIMEOUT(configPatches(), expected, 20000);
    }

    void openPermissionsPostsTheRequest()
    {
        VoiceTabModel model(&unreachable, &noAgents, stubApply());
        // The request goes out through the shared notifications object and not through a signal of
        // the model, so the spy listens there, and it must exist before the call.
        QSignalSpy asked(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdOpenPermissionsSettings);
        model.openPermissionsSettings();
        QCOMPARE(asked.count(), 1);
    }
};

// Runs the tests with a QCoreApplication and no GUI: the row models are checked without a view,
// and the event loop needed by the network calls and timed waits is still there.
QTEST_GUILESS_MAIN(TestVoiceTabModel)
#include "tst_voice_tab_model.moc"

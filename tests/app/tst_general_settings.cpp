// The General pane's state against the stand-in engine and a local release
// server: appearance, colour style and language settings, the voice
// trigger's one-field apply, the episodic memory flow with its first-run
// answer, helper installation, rollbacks and the restart that applies it,
// the next-prompt suggestion, keep-awake and the texts the rows show.

#include "../engine/ReleaseServer.h"

#include "app/settings/GeneralSystemSettings.h"
#include "app/settings/GeneralTabModel.h"
#include "app/settings/MemoryRestartState.h"
#include "app/settings/TriggerConfig.h"
#include "app/shell/AppSetup.h"
#include "app/signin/AuthError.h"
#include "app/updates/UpdaterViewModel.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/AppTheme.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "engine/client/ConfigClients.h"
#include "engine/client/DaemonClient.h"
#include "engine/helper/QztInstallerViewModel.h"
#include "engine/supervisor/MemoryEngineRepair.h"
#include "island/store/IslandStateStore.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "platform/DesktopSettingsPanel.h"
#include "platform/KeepAwake.h"
#include "platform/ProcessScan.h"
#include "support/DBusMock.h"
#include "support/FreePort.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"
#include "voice/call/ZopConfigApply.h"

#include <QAbstractItemModelTester>
#include <QCoroTimer>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

const QString kPin = QStringLiteral("v2.0.0");

// Names a fixed processor, so that both the supported and the unsupported path can be tested on
// whatever machine runs the tests. The audio server counts as reachable throughout.
class FixedProbe : public CapabilityProbe
{
public:
    explicit FixedProbe(QString arch)
        : m_arch(std::move(arch))
    {
    }
    bool audioServerReachable() const override { return true; }
    QString processorArchitecture() const override { return m_arch; }

private:
    QString m_arch;
};

QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object();
}

// The PATCH bodies the stand-in received, in order.
QList<QJsonObject> patches(StubEngineProcess &stub)
{
    QList<QJsonObject> out;
    // The record for this path also holds the GET reads that start-up makes. Without the filter on
    // the method the counts in the tests would include them.
    for (const QJsonValue &value : stub.requests(u"/config"_qs)) {
        const QJsonObject request = value.toObject();
        if (request[u"method"_qs].toString() == u"PATCH")
            out.append(bodyOf(request));
    }
    return out;
}

// A helper archive on a release server, an install root, and the
// supervisor's memory-engine repair whose installer uses them.
struct Helper
{
    // Must stay the first member: the initialiser of root below calls it, and members are
    // initialised in the order of their declaration. It also goes last, after the server.
    QTemporaryDir dir;
    ReleaseServer server;
    QString root = dir.filePath(QStringLiteral("Helpers"));
    // The SHA-256 of the archive in hex. The pin given to the installer and the receipt both carry
    // it, so archive, pin and receipt agree unless a test serves other bytes.
    QString digest;
    QByteArray archive;

    // Builds a real archive with one folder, qzt, holding an executable script of the same name,
    // and serves it with status 200. A test that wants a missing, altered or differently delivered
    // archive calls serve() again afterwards.
    Helper()
    {
        QDir(dir.path()).mkpath(QStringLiteral("src/qzt"));
        const QString exe = dir.filePath(QStringLiteral("src/qzt/qzt"));
        platform::writeFileAtomically(exe, QByteArrayLiteral("#!/bin/sh\n"));
        // The bit is set before tar runs, because tar stores the file's mode in the archive and
        // unpacking takes it from there.
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
        const QString path = dir.filePath(QStringLiteral("a.tar.gz"));
        QProcess tar;
        // Packing from inside src makes the names in the archive start with "qzt/" and not with
        // the path of the temporary folder.
        tar.setWorkingDirectory(dir.filePath(QStringLiteral("src")));
        tar.start(QStringLiteral("tar"), {QStringLiteral("-czf"), path, QStringLiteral("qzt")});
        // The archive may be read only once tar has ended; bytes and digest taken earlier would
        // belong to half a file.
        tar.waitForFinished(30000);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        archive = file.readAll();
        digest = QString::fromLatin1(
                QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
        // The full archive is the default answer, so a test about something else needs no call of
        // its own.
        serve({200, archive});
    }

    void serve(ReleaseServer::Route route)
    {
        // The path is derived from the same pin and base address that attach() gives the
        // installer, so the route lies where the installer will ask. The server's own address is
        // needed for that, which is why the path is not a constant.
        server.setRoute(QZTPin::downloadURL(kPin, server.baseURL()).path(), std::move(route));
    }

    // Writes the receipt alone, with no executable beside it. With the version equal to kPin and
    // the matching digest this is enough for the memory switch to go on without the sheet and
    // without a download.
    void installReceipt(const QString &version)
    {
        // The receipt lies directly in the install root, which no installer has made at this
        // point.
        QDir().mkpath(root);
        platform::writeFileAtomically(
                root + QStringLiteral("/qzt.installed.json"),
                InstallReceipt {version, digest, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)}
                        .toJson());
    }

    // Makes the repair a child of the manager, which deletes it; the returned pointer is for
    // looking at it only. The tests hand the settings the manager, not this pointer. The hooks
    // keep a pointer to the Helper, so the Helper has to be declared before the manager and
    // outlive it.
    MemoryEngineRepair *attach(DaemonManager &manager, const DaemonClient &client)
    {
        MemoryEngineRepair::Hooks hooks;
        // Builds a new installer at each call and reads the digest and the root at that moment,
        // through the captured pointer.
        hooks.makeInstaller = [this]() {
            return std::make_shared<QztInstaller>(QZTPin {kPin, digest}, root, server.baseURL(),
                                                  std::make_shared<DefaultDMGDownloader>(),
                                                  [] { return QDateTime::currentDateTimeUtc(); });
        };
        // The client is captured by value and lives in the hook. A coroutine lambda reads its
        // captures from the lambda object even after a suspension, so the hook must stay alive
        // until the read has ended.
        hooks.readConfig = [client]() -> QCoro::Task<MemoryConfigSections> {
            QCoro::Task<GlobalConfig> reading = client.getConfig();
            const GlobalConfig config = co_await reading;
            co_return MemoryConfigSections {config.memory, config.sync};
        };
        hooks.patchConfig = [client](MemoryConfigSections sections) -> QCoro::Task<> {
            // Starts from an empty config and sets only the two memory sections, so the repair's
            // patch has nothing to say about the agent or voice settings.
            GlobalConfig patch;
            patch.memory = sections.memory;
            patch.sync = sections.sync;
            QCoro::Task<> patching = client.patchConfig(patch);
            co_await patching;
        };
        hooks.stopEngine = [] {};
        hooks.startEngine = []() -> QCoro::Task<> { co_return; };
        return new MemoryEngineRepair(&manager, std::move(hooks), &manager);
    }
};

// For tests that use the manager only as a place for the repair and the settings to meet and do
// not start an engine through it. restartAppliesTheChange() sets the flag to false, since there
// the manager has to launch a process.
DaemonManager::Options harnessOptions()
{
    DaemonManager::Options options;
    options.underTestHarness = true;
    return options;
}

} // namespace

// Holds what the tests share. The settings objects take plain pointers to the defaults, the toasts
// and the probes; they are locals of a test, so they are gone before init() replaces the first two
// for the next one.
class TestGeneralSettings : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // One folder for the whole run; init() picks a new file name in it for each test.
    QTemporaryDir m_dir;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<design::ToastManager> m_toast;
    // Passed to the settings by address, so the probes are members and not temporaries.
    FixedProbe m_supported {u"x86_64"_qs};
    FixedProbe m_unsupported {u"mips"_qs};

    DaemonClient client() const { return DaemonClient(m_stub.port()); }

    // Goes through the engine's own PATCH, so a section the text leaves out keeps its earlier
    // value. A test that needs a section to be absent has to clear it first, as memoryReadsAsOn()
    // does.
    void storeConfig(const QByteArray &json)
    {
        GlobalConfig config = GlobalConfig::fromJson(json::parseObject(json));
        wait(client().patchConfig(config));
        // Cleared after the patch has been answered; otherwise this setup request would be counted
        // among those the test expects from the settings.
        m_stub.clearRequests();
    }

    std::unique_ptr<GeneralSystemSettings> makeSettings(const CapabilityProbe *probe = nullptr,
                                                        int port = 0)
    {
        GeneralSystemSettings::Hooks hooks;
        hooks.client = std::make_shared<DaemonClient>(port ? port : m_stub.port());
        hooks.probe = probe ? probe : &m_supported;
        hooks.defaults = m_defaults.get();
        // Only records what would have been asked of the system; keepAwakeOnlyOnChange() compares
        // the list, order included.
        hooks.keepAwake = [this](bool on) { m_keepAwakeCalls.append(on); };
        hooks.sourceUrl = u"https://example.invalid/orlo"_qs;
        hooks.stopSettleMs = 50;
        hooks.restartSettleMs = 100;
        auto settings = std::make_unique<GeneralSystemSettings>(hooks);
        settings->setToast(m_toast.get());
        return settings;
    }

    // Waits for the whole start-up, with its first reads of the config. A switch pressed earlier
    // would run beside those reads, and the requests counted afterwards would be a mix of both.
    static void runStartUp(GeneralSystemSettings &settings) { wait(settings.runStartUp()); }

    QList<bool> m_keepAwakeCalls;

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
    }

    void init()
    {
        m_stub.reset();
        // A random file name gives a file without values, so that nothing stored by an earlier
        // test is read back.
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(QString::number(QRandomGenerator::global()->generate())));
        m_toast = std::make_unique<design::ToastManager>();
        m_keepAwakeCalls.clear();
        // Each switch is written as off and not left out, so the tests start from a config that
        // says so, not from the engine's defaults.
        storeConfig(R"({"memory":{"provider":"disabled"},"sync":{"enabled":false},
                        "agent":{"prompt_suggestion":{"enabled":false}}})");
    }

    // ---- Texts and pure rules

    void compactCountText_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-5) << u"-5"_qs;
        // Shortening depends on the signed value, not on its size: -2000 is below 1000 and is
        // therefore written out in full.
        QTest::newRow("negative thousands") << qint64(-2000) << u"-2000"_qs;
        QTest::newRow("zero") << qint64(0) << u"0"_qs;
        QTest::newRow("999") << qint64(999) << u"999"_qs;
        QTest::newRow("1000") << qint64(1000) << u"1K"_qs;
        QTest::newRow("1499") << qint64(1499) << u"1K"_qs;
        // Thousands are rounded to a whole number, with a tie going to the even neighbour: 1.499
        // gives 1, 1.5 gives 2 and 2.5 in the next row gives 2 again.
        QTest::newRow("1500") << qint64(1500) << u"2K"_qs;
        QTest::newRow("tie to even") << qint64(2500) << u"2K"_qs;
        // The unit is chosen before rounding: 999999 is still below a million, so it is divided by
        // 1000 and 999.999 becomes 1000K, not 1.0M.
        QTest::newRow("999999") << qint64(999999) << u"1000K"_qs;
        QTest::newRow("1000000") << qint64(1000000) << u"1.0M"_qs;
        // Millions keep one decimal. 1.25 is a tie and goes to the even digit, which gives 1.2 and
        // not 1.3.
        QTest::newRow("1250000") << qint64(1250000) << u"1.2M"_qs;
    }

    void compactCountText()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(GeneralTabModel::compactCountText(count), text);
    }

    void fromTriggerKey_data()
    {
        // A QVariant column lets a row say "no key at all" with an invalid value, which a QString
        // column could not tell from an empty text.
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("mode");
        QTest::newRow("absent") << QVariant() << u"doubleTapLeft"_qs;
        QTest::newRow("left") << QVariant(u"left_option"_qs) << u"doubleTapLeft"_qs;
        // The comparison is exact: a key that differs only in case is unknown, and an unknown key
        // falls back to the same mode as an absent one. "off" has its own row below and is not
        // part of the fallback.
        QTest::newRow("case differs") << QVariant(u"Right_Option"_qs) << u"doubleTapLeft"_qs;
        QTest::newRow("unknown") << QVariant(u"x"_qs) << u"doubleTapLeft"_qs;
        QTest::newRow("right") << QVariant(u"right_option"_qs) << u"doubleTapRight"_qs;
        QTest::newRow("custom") << QVariant(u"custom"_qs) << u"custom"_qs;
        QTest::newRow("off") << QVariant(u"off"_qs) << u"off"_qs;
    }

    void fromTriggerKey()
    {
        QFETCH(QVariant, key);
        QFETCH(QString, mode);
        // An invalid value becomes an empty optional here; calling toString() on it without the
        // check would give an empty string, which is another case.
        const std::optional<QString> triggerKey =
                key.isValid() ? std::optional<QString>(key.toString()) : std::nullopt;
        QCOMPARE(voice::rawValue(TriggerConfig::fromTriggerKey(triggerKey)), mode);
    }

    // The chooser lists every mode in declared order; its text is the
    // chosen mode's label.
    void triggerModeChoices()
    {
        // The cast gives the null pointer its type. The mode list does not need a shortcuts
        // service.
        TriggerConfig config(static_cast<platform::GlobalShortcuts *>(nullptr));
        design::OptionListModel *modes = config.modeRows();
        // Watches the model for as long as the test runs and reports a broken promise of the model
        // interface as a test failure.
        const QAbstractItemModelTester tester(
                modes, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<voice::HotkeyTriggerMode> all = voice::allHotkeyTriggerModes();
        QCOMPARE(modes->rowCount(), int(all.size()));
        for (int row = 0; row < modes->rowCount(); ++row) {
            // The row's value is the mode's raw text, so the pane can hand it back to
            // setTriggerMode() as it stands; the title is looked up from that same text.
            QCOMPARE(modes->index(row).data(design::OptionListModel::ValueRole).toString(),
                     voice::rawValue(all.at(row)));
            QCOMPARE(TriggerConfig::modeTitle(voice::rawValue(all.at(row))),
                     modes->index(row).data(design::OptionListModel::TitleRole).toString());
        }
        // A raw value that belongs to no mode has no title, and does not borrow the default
        // mode's.
        QCOMPARE(TriggerConfig::modeTitle(u"tripleTap"_qs), QString());
    }

    // The rule the rows pin down: memory is on only if sync is enabled and a provider is named
    // that is not "disabled". So the unknown provider "x" with sync counts as on, while a missing
    // provider with sync counts as off.
    void memoryReadsAsOn_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("on");
        QTest::newRow("cloud, sync")
                << QByteArray(R"({"memory":{"provider":"cloud"},"sync":{"enabled":true}})") << true;
        QTest::newRow("cloud, no sync")
                << QByteArray(R"({"memory":{"provider":"cloud"}})") << false;
        QTest::newRow("cloud, sync off")
                << QByteArray(R"({"memory":{"provider":"cloud"},"sync":{"enabled":false}})")
                << false;
        QTest::newRow("no provider, sync") << QByteArray(R"({"sync":{"enabled":true}})") << false;
        QTest::newRow("other provider, sync")
                << QByteArray(R"({"memory":{"provider":"x"},"sync":{"enabled":true}})") << true;
        QTest::newRow("disabled, sync")
                << QByteArray(R"({"memory":{"provider":"disabled"},"sync":{"enabled":true}})")
                << false;
    }

    void memoryReadsAsOn()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, on);
        // init() has stored both sections already, and the row's config is merged over them.
        // Without this null patch "no provider, sync" would keep the provider "disabled" from
        // init(), and "cloud, no sync" would keep sync set to false, so neither row would test an
        // absent section.
        GlobalConfig clear;
        clear.memory = MergeField<MemoryProviderConfig>::null();
        clear.sync = MergeField<SyncConfig>::null();
        wait(client().patchConfig(clear));
        storeConfig(config);
        auto settings = makeSettings();
        // Only the memory read is run, not the whole start-up, so the answer comes from the config
        // alone.
        wait(settings->syncMemoryConfig());
        QCOMPARE(settings->episodicMemoryEnabled(), on);
        // A read sets the shown switch and the last configured value together; they part only
        // while a change is on its way.
        QCOMPARE(settings->lastConfiguredMemoryEnabled(), on);
    }

    void installProgressLabel_data()
    {
        // The stage travels as an int and is turned back into the enum in the test, so the enum
        // needs no meta-type.
        QTest::addColumn<int>("stage");
        QTest::addColumn<QVariant>("fraction");
        QTest::addColumn<QString>("text");
        const int downloading = int(InstallStage::downloading);
        // The percentage is cut off, not rounded: 0.427 gives 42, and 0.999 gives 99, so 100%
        // appears only when the download is complete.
        QTest::newRow("42") << downloading << QVariant(0.427)
                            << u"Downloading Episodic Memory… 42%"_qs;
        QTest::newRow("99") << downloading << QVariant(0.999)
                            << u"Downloading Episodic Memory… 99%"_qs;
        QTest::newRow("100") << downloading << QVariant(1.0)
                             << u"Downloading Episodic Memory… 100%"_qs;
        // At 0 the number is left out, so the text is the same as when the fraction is not known
        // at all.
        QTest::newRow("zero") << downloading << QVariant(0.0) << u"Downloading Episodic Memory…"_qs;
        QTest::newRow("none") << downloading << QVariant() << u"Downloading Episodic Memory…"_qs;
        QTest::newRow("mounting") << int(InstallStage::mounting) << QVariant()
                                  << u"Preparing installation…"_qs;
        QTest::newRow("verifying")
                << int(InstallStage::verifying) << QVariant() << u"Verifying download…"_qs;
        QTest::newRow("completed") << int(InstallStage::completed) << QVariant() << u"Installed"_qs;
    }

    void installProgressLabel()
    {
        QFETCH(int, stage);
        QFETCH(QVariant, fraction);
        QFETCH(QString, text);
        InstallProgress progress;
        progress.stage = InstallStage(stage);
        // Left unset for an invalid value, so that "not known" reaches the label as such and not
        // as 0.
        if (fraction.isValid())
            progress.downloadFraction = fraction.toDouble();
        QCOMPARE(GeneralSystemSettings::installProgressLabel(progress), text);
    }

    void memoryRepairNotice_data()
    {
        QTest::addColumn<QVariant>("compatibility");
        QTest::addColumn<QVariant>("subCode");
        QTest::addColumn<QString>("suffix");
        // An empty sub-code counts as none: the suffix is " (c1)" and not " (c1 / )".
        QTest::newRow("compatibility only")
                << QVariant(u"c1"_qs) << QVariant(u""_qs) << u" (c1)"_qs;
        QTest::newRow("both") << QVariant(u"c1"_qs) << QVariant(u"E2"_qs) << u" (c1 / E2)"_qs;
        QTest::newRow("sub-code only") << QVariant() << QVariant(u"E2"_qs) << u" (E2)"_qs;
        QTest::newRow("neither") << QVariant() << QVariant() << QString();
    }

    void memoryRepairNotice()
    {
        QFETCH(QVariant, compatibility);
        QFETCH(QVariant, subCode);
        QFETCH(QString, suffix);
        MemoryRepairNeeded repair;
        if (compatibility.isValid())
            repair.compatibility = compatibility.toString();
        if (subCode.isValid())
            repair.subCode = subCode.toString();
        // Set to show that the bundle's version does not find its way into the notice.
        repair.bundleVersion = u"9.9"_qs;
        QCOMPARE(GeneralSystemSettings::memoryRepairNotice(repair),
                 u"Your local memory engine is out of date and can't read the current data. "
                 u"Reinstall to fix."_qs
                         + suffix);
    }

    void versionAndStatusTexts()
    {
        QCOMPARE(GeneralSystemSettings::appVersionLabel(u"1.4.2"_qs, u"318"_qs), u"1.4.2 (318)"_qs);
        // Each missing part is replaced by a dash of its own and the brackets stay, so the label
        // keeps its shape.
        QCOMPARE(GeneralSystemSettings::appVersionLabel(std::nullopt, std::nullopt), u"— (—)"_qs);
        using State = DaemonManager::State;
        // The flag in the running state is the connection: a process that runs but has not been
        // connected to yet still says that it is connecting.
        QCOMPARE(GeneralSystemSettings::engineStatusText(State::running(true)), u"Connected"_qs);
        QCOMPARE(GeneralSystemSettings::engineStatusText(State::running(false)),
                 u"Connecting to server…"_qs);
        QCOMPARE(GeneralSystemSettings::engineStatusText(State::unknown()), u"Starting engine…"_qs);
        QCOMPARE(GeneralSystemSettings::engineStatusText(State::starting()),
                 u"Starting engine…"_qs);
        // A failed state is shown in the supervisor's own words.
        QCOMPARE(GeneralSystemSettings::engineStatusText(State::failed(u"boom"_qs)), u"boom"_qs);
        QCOMPARE(GeneralSystemSettings::engineStatusText(State::notInstalled()),
                 u"Not installed"_qs);
    }

    // ---- Appearance, colour style, language

    void appearanceSettings()
    {
        GeneralTabModel::Hooks hooks;
        hooks.defaults = m_defaults.get();
        QStringList handedOver;
        // Notes the value handed over together with what the defaults hold at that very moment, as
        // "given=stored".
        hooks.setColorTheme = [&](const QString &raw) {
            // Stored before the design system hears of it.
            handedOver << raw + u'=' + m_defaults->string(u"colorTheme"_qs).value_or(QString());
        };
        hooks.loadConfig = []() -> QCoro::Task<GlobalConfig> { co_return GlobalConfig {}; };
        GeneralTabModel tab(hooks);
        // The theme and the tab know nothing of each other here; they meet only in the shared
        // defaults. So isDark() below changes because the tab's stored value is noticed.
        design::Theme theme(nullptr, m_defaults.get());

        QCOMPARE(tab.appTheme(), u"system"_qs);
        // Raw values are compared exactly: "Dark" is not "dark", so both the tab and the theme
        // treat it as the system setting.
        m_defaults->setValue(u"appTheme"_qs, u"Dark"_qs);
        QCOMPARE(tab.appTheme(), u"system"_qs);
        QVERIFY(!theme.isDark());
        tab.setAppTheme(u"dark"_qs);
        QVERIFY(theme.isDark());
        tab.setAppTheme(u"system"_qs);
        QVERIFY(!theme.isDark());
        QCOMPARE(m_defaults->string(u"appTheme"_qs), u"system"_qs);

        m_defaults->setValue(u"colorTheme"_qs, u"Mocha"_qs);
        QCOMPARE(tab.colorTheme(), u"vantor"_qs);
        tab.chooseColorTheme(u"mocha"_qs);
        // Had the hook been called before storing, the entry would read "mocha=Mocha", with the
        // value written to the defaults above.
        QCOMPARE(handedOver, QStringList {u"mocha=mocha"_qs});
        QCOMPARE(tab.colorTheme(), u"mocha"_qs);

        // Each new language asks for a restart; OK changes nothing stored.
        QVERIFY(!tab.showRestartAlert());
        // Created after the first check, so it counts only the changes that the language choices
        // cause.
        QSignalSpy alert(&tab, &GeneralTabModel::showRestartAlertChanged);
        tab.setAppLanguage(u"ja"_qs);
        QVERIFY(tab.showRestartAlert());
        tab.dismissRestartAlert();
        QCOMPARE(m_defaults->string(u"appLanguage"_qs), u"ja"_qs);
        tab.setAppLanguage(QString());
        QVERIFY(tab.showRestartAlert());
        QCOMPARE(alert.count(), 3); // shown, hidden, shown
        QCOMPARE(m_defaults->string(u"appLanguage"_qs), QString());
        tab.setAppLanguage(u"fr"_qs); // not offered
        QCOMPARE(m_defaults->string(u"appLanguage"_qs), QString());
    }

    // The colour and language pickers list every choice with its value;
    // each picker's text is the stored choice's title.
    void pickerChoices()
    {
        GeneralTabModel::Hooks hooks;
        hooks.defaults = m_defaults.get();
        // A hook that does nothing is enough: the picker's text comes from the stored value, not
        // from the design system.
        hooks.setColorTheme = [](const QString &) {};
        hooks.loadConfig = []() -> QCoro::Task<GlobalConfig> { co_return GlobalConfig {}; };
        GeneralTabModel tab(hooks);
        design::OptionListModel *colours = tab.colorThemeOptionRows();
        design::OptionListModel *languages = tab.languageOptionRows();
        const QAbstractItemModelTester colourTester(
                colours, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester languageTester(
                languages, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // The expected rows are taken from the design system's own list, so a new colour theme
        // needs no change here, while the languages below are written out.
        const QList<design::ColorTheme> themes = design::allColorThemes();
        QCOMPARE(colours->rowCount(), int(themes.size()));
        for (int row = 0; row < colours->rowCount(); ++row) {
            const QModelIndex at = colours->index(row);
            QCOMPARE(at.data(design::OptionListModel::ValueRole).toString(),
                     design::rawValue(themes.at(row)));
            QCOMPARE(at.data(design::OptionListModel::TitleRole).toString(),
                     design::displayName(themes.at(row)));
        }
        QCOMPARE(tab.colorThemeTitle(), design::displayName(design::ColorTheme::vantor));
        tab.chooseColorTheme(u"mocha"_qs);
        QCOMPARE(tab.colorThemeTitle(), design::displayName(design::ColorTheme::mocha));

        QStringList values;
        for (int row = 0; row < languages->rowCount(); ++row)
            values << languages->index(row).data(design::OptionListModel::ValueRole).toString();
        QCOMPARE(values, (QStringList {QString(), u"en"_qs, u"ja"_qs, u"zh-Hans"_qs}));
        // The delegates read the title by this role name, so renaming the role would leave them
        // without text.
        QCOMPARE(languages->roleNames().value(design::OptionListModel::TitleRole), "title");
        // With no stored language the picker shows its first entry, the one whose value is empty.
        m_defaults->remove(u"appLanguage"_qs);
        QCOMPARE(tab.appLanguageTitle(),
                 languages->index(0).data(design::OptionListModel::TitleRole));
        QSignalSpy titled(&tab, &GeneralTabModel::appLanguageChanged);
        tab.setAppLanguage(u"ja"_qs);
        QVERIFY(!titled.isEmpty());
        // A language is titled in its own words, whatever language the application runs in.
        QCOMPARE(tab.appLanguageTitle(), u"日本語"_qs);
        tab.setAppLanguage(u"de"_qs); // not offered: the title stays
        QCOMPARE(tab.appLanguageTitle(), u"日本語"_qs);
    }

    // The island's screen picker: the automatic entry, then the screens. A
    // screen that comes, goes or is renamed changes only its own item, and
    // the picker's text follows the store's choice.
    void islandScreenPicker()
    {
        QTemporaryDir dir;
        // The island store gets its own defaults file, so its choice of screen cannot mix with the
        // values the tab reads from the test's defaults.
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        island::IslandStateStore island(defaults);
        GeneralTabModel::Hooks hooks;
        hooks.defaults = m_defaults.get();
        hooks.setColorTheme = [](const QString &) {};
        hooks.loadConfig = []() -> QCoro::Task<GlobalConfig> { co_return GlobalConfig {}; };
        hooks.island = &island;
        GeneralTabModel tab(hooks);
        IslandDisplayListModel *rows = tab.islandDisplayRows();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Renders the rows as "id=title", so that order, ids and names are compared in one go.
        const auto listed = [rows] {
            QStringList out;
            for (int row = 0; row < rows->rowCount(); ++row) {
                const QModelIndex at = rows->index(row);
                out << at.data(IslandDisplayListModel::DisplayIDRole).toString() + u'='
                                + at.data(IslandDisplayListModel::TitleRole).toString();
            }
            return out;
        };
        // The title of the automatic entry is read from the model and not written out, so the test
        // does not depend on its wording.
        const QString automatic = rows->index(0).data(IslandDisplayListModel::TitleRole).toString();
        QCOMPARE(rows->rowCount(), 1);
        // The count is that of the real screens; the automatic entry, which is there even without
        // a screen, is left out.
        QCOMPARE(tab.islandDisplayCount(), 0);
        QCOMPARE(tab.islandDisplayTitle(), automatic);

        QSignalSpy counted(&tab, &GeneralTabModel::islandDisplaysChanged);
        tab.setIslandDisplays({{3, u"Left"_qs}, {5, u"Right"_qs}});
        QCOMPARE(listed(), (QStringList {u"0="_qs + automatic, u"3=Left"_qs, u"5=Right"_qs}));
        QCOMPARE(tab.islandDisplayCount(), 2);
        QCOMPARE(counted.count(), 1);
        // The same list again must be silent: the signal count stays at 1.
        tab.setIslandDisplays({{3, u"Left"_qs}, {5, u"Right"_qs}});
        QCOMPARE(counted.count(), 1);

        QSignalSpy titled(&tab, &GeneralTabModel::islandDisplayTitleChanged);
        island.setIslandDisplayID(5);
        QVERIFY(!titled.isEmpty());
        QCOMPARE(tab.islandDisplayTitle(), u"Right"_qs);
        island.setIslandDisplayID(9); // not listed: no entry's title
        QCOMPARE(tab.islandDisplayTitle(), QString());
        // Back to a listed screen, so that the title check at the end sees the renaming of the
        // chosen entry.
        island.setIslandDisplayID(5);

        // These spies show that a new list is worked in as differences. A reset would throw away
        // the view's state for entries that have not changed.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        tab.setIslandDisplays({{5, u"Right (DP-2)"_qs}});
        QCOMPARE(listed(), (QStringList {u"0="_qs + automatic, u"5=Right (DP-2)"_qs}));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), 1);
        // The second argument is the first removed row. Row 0 is the automatic entry, so "Left"
        // was row 1; once it is gone "Right" moves from row 2 to row 1, and the change of its name
        // is reported there.
        QCOMPARE(removed[0][1].toInt(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
        QCOMPARE(tab.islandDisplayTitle(), u"Right (DP-2)"_qs);
    }

    // ---- The account's display name

    void accountPictureAddress_data()
    {
        // Only an https address with a host is accepted, with the spaces around it removed;
        // whatever else the account carries becomes an empty address, so the pane has nothing to
        // load.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("secure") << u" https://cdn.example.com/a.png "_qs
                                << u"https://cdn.example.com/a.png"_qs;
        QTest::newRow("plain web") << u"http://cdn.example.com/a.png"_qs << QString();
        QTest::newRow("file") << u"file:///etc/passwd"_qs << QString();
        QTest::newRow("no host") << u"https:///a.png"_qs << QString();
        QTest::newRow("not an address") << u"ht tps://x y"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void accountPictureAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QCOMPARE(GeneralTabModel::accountPictureURL(text).toString(), url);
    }

    void displayNameEditor()
    {
        QStringList sent;
        std::optional<QString> cloudName;
        std::optional<QString> failWith;
        GeneralTabModel::Hooks hooks;
        hooks.defaults = m_defaults.get();
        hooks.loadConfig = []() -> QCoro::Task<GlobalConfig> { co_return GlobalConfig {}; };
        hooks.setColorTheme = [](const QString &) {};
        platform::Defaults *defaults = m_defaults.get();
        hooks.updateName = [&, defaults](QString name) -> QCoro::Task<QString> {
            sent << name;
            // The pause makes the save last for a while, so that the test can look at the editor
            // while the name is still on its way.
            QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(20));
            co_await std::move(pause);
            if (failWith)
                throw AuthError(AuthError::Case::profileUpdateFailed, *failWith);
            // Without a cloud name the sent name takes effect. The name is written to the defaults
            // before the task returns, which is where displayName() finds it afterwards.
            const QString inEffect = cloudName.value_or(name);
            defaults->setValue(u"userDisplayName"_qs, inEffect);
            co_return inEffect;
        };
        m_defaults->setValue(u"userDisplayName"_qs, u"Ann"_qs);
        m_defaults->setValue(u"userEmail"_qs, u"ann@example.com"_qs);
        GeneralTabModel tab(hooks);
        QCOMPARE(tab.displayName(), u"Ann"_qs);
        QCOMPARE(tab.userEmail(), u"ann@example.com"_qs);

        // Only white space: Save disabled, Return does nothing.
        tab.beginNameEdit();
        QCOMPARE(tab.nameDraft(), u"Ann"_qs);
        tab.setNameDraft(u" \n \t"_qs);
        QVERIFY(!tab.canSaveName());
        // The task itself is run, not the button, so this shows that the empty name is refused
        // inside the save and not just by the disabled state.
        wait(tab.saveDisplayNameTask());
        QVERIFY(tab.isEditingName());
        QVERIFY(sent.isEmpty());

        // The same name with spaces around it closes without a call.
        tab.setNameDraft(u" Ann "_qs);
        wait(tab.saveDisplayNameTask());
        QVERIFY(!tab.isEditingName());
        QCOMPARE(tab.nameDraft(), QString());
        QVERIFY(sent.isEmpty());

        // A failure keeps the editor and the draft, with the cloud's text;
        // opening the editor again clears it.
        failWith = u"Name taken"_qs;
        tab.beginNameEdit();
        tab.setNameDraft(u"  Bob "_qs);
        // A QCoro task begins to run when it is called and gets as far as the hook's pause, so the
        // saving flag is already set on the next line, without a turn of the event loop.
        QCoro::Task<> saving = tab.saveDisplayNameTask();
        QVERIFY(tab.isSavingName());
        QVERIFY(!tab.canSaveName());
        // Escape while the name is sent leaves the editor up: what the
        // cloud answers is shown there.
        tab.cancelNameEdit();
        QVERIFY(tab.isEditingName());
        QCOMPARE(tab.nameDraft(), u"  Bob "_qs);
        wait(std::move(saving));
        // The name is sent without the spaces around it, while the draft keeps them, so after a
        // failure the person finds the text as it was typed.
        QCOMPARE(sent, QStringList {u"Bob"_qs});
        QVERIFY(!tab.isSavingName());
        QVERIFY(tab.isEditingName());
        QCOMPARE(tab.nameDraft(), u"  Bob "_qs);
        QCOMPARE(tab.nameErrorMessage(), u"Name taken"_qs);
        QCOMPARE(tab.displayName(), u"Ann"_qs);
        // With the answer in, cancelling works again; the refusal above holds only while the save
        // is running.
        tab.cancelNameEdit();
        tab.beginNameEdit();
        QCOMPARE(tab.nameErrorMessage(), QString());

        // The cloud's name is the one shown afterwards.
        failWith.reset();
        // The cloud answers "Bobby" to "Bob": the display name has to come from the answer, not
        // from the draft.
        cloudName = u"Bobby"_qs;
        tab.setNameDraft(u"Bob"_qs);
        QSignalSpy account(&tab, &GeneralTabModel::accountChanged);
        wait(tab.saveDisplayNameTask());
        QVERIFY(!tab.isEditingName());
        QCOMPARE(tab.displayName(), u"Bobby"_qs);
        QVERIFY(account.count() >= 1);
    }

    void paneClosedMidNameSave()
    {
        GeneralTabModel::Hooks hooks;
        hooks.defaults = m_defaults.get();
        hooks.loadConfig = []() -> QCoro::Task<GlobalConfig> { co_return GlobalConfig {}; };
        hooks.setColorTheme = [](const QString &) {};
        bool answered = false;
        hooks.updateName = [&answered](QString name) -> QCoro::Task<QString> {
            QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(50));
            co_await std::move(pause);
            answered = true;
            co_return name;
        };
        auto tab = std::make_unique<GeneralTabModel>(hooks);
        tab->beginNameEdit();
        tab->setNameDraft(u"Cy"_qs);
        tab->saveDisplayName();
        tab.reset();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
        // Leaves time for what follows the answer to run with the tab gone. There is nothing to
        // compare; a write into the deleted tab would show as a crash.
        QTest::qWait(20);
    }

    // ---- The voice trigger

    void triggerChoiceSendsOneField()
    {
        // Captured by reference in the apply hook, so it is declared before the tab and outlives
        // it.
        voice::ZopConfigApplyCoordinator coordinator(
                std::make_shared<DaemonZopConfigApplier>(client()));
        GeneralTabModel::Hooks hooks;
        hooks.defaults = m_defaults.get();
        const DaemonClient engine = client();
        hooks.loadConfig = [engine]() { return engine.getConfig(); };
        hooks.apply = [&coordinator](ZopConfig change, QObject *) {
            return voice::ZopConfigApplier::apply(std::move(change), coordinator, {});
        };
        hooks.setColorTheme = [](const QString &) {};
        GeneralTabModel tab(hooks);
        tab.setToast(m_toast.get());
        wait(tab.loadConfiguration());
        QCOMPARE(tab.triggerMode(), u"doubleTapLeft"_qs);
        // The configuration was read first, so that the tab has a mode to change; that read is
        // dropped here and does not count as part of the change.
        m_stub.clearRequests();

        QSignalSpy finished(&tab, &GeneralTabModel::applyFinished);
        tab.setTriggerMode(u"doubleTapRight"_qs);
        // The new mode is shown at once, before the engine has answered.
        QCOMPARE(tab.triggerMode(), u"doubleTapRight"_qs);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished[0][0].toBool(), true);
        QStringList calls;
        for (const QJsonValue &value : m_stub.requests()) {
            // Only the config calls matter. Their order does too: the reload makes the engine take
            // up a change, so it has to come after the patch.
            const QJsonObject request = value.toObject();
            if (request[u"path"_qs].toString().startsWith(u"/config"_qs))
                calls << request[u"method"_qs].toString() + u' ' + request[u"path"_qs].toString();
        }
        QCOMPARE(calls, (QStringList {u"PATCH /config"_qs, u"POST /config/reload"_qs}));
        // The patch names the one changed field. A whole voice section would also write back the
        // other values as they were when the tab read them.
        QCOMPARE(
                patches(m_stub).value(0),
                (QJsonObject {{u"zop"_qs, QJsonObject {{u"trigger_key"_qs, u"right_option"_qs}}}}));
        QCOMPARE(m_toast->rowCount(), 0);

        // Refused: one toast, the new mode stays.
        m_stub.failNext(u"PATCH"_qs, u"/config"_qs, 500, "{\"error\":\"config locked\"}");
        tab.setTriggerMode(u"off"_qs);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished[1][0].toBool(), false);
        // Unlike the memory switch, the trigger does not go back when the engine refuses; the
        // toast is the only sign of it.
        QCOMPARE(tab.triggerMode(), u"off"_qs);
        QCOMPARE(m_toast->rowCount(), 1);
    }

    // ---- Episodic memory

    void memoryOnWithPinnedHelper()
    {
        // Helper, manager, restart state and settings are declared in this order, so they go in
        // the reverse one: the settings first, while what they point to still exists.
        Helper helper;
        helper.installReceipt(kPin);
        DaemonManager manager(harnessOptions());
        MemoryEngineRepair *repair = helper.attach(manager, client());
        MemoryRestartState restart;
        restart.setDaemonManager(&manager);
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        settings->setRestartState(&restart);
        runStartUp(*settings);
        QVERIFY(!settings->episodicMemoryEnabled());

        settings->toggleEpisodicMemory(true);
        // The press only starts the work; the restart becomes pending once the engine has taken
        // the patch, and the saving flag may fall a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(restart.isPending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSavingMemory(), 20000);
        QVERIFY(!settings->showFirstRunSheet());
        QVERIFY(settings->memoryRestartPending());
        QVERIFY(repair->memoryInstallerViewModel());
        const QString path = repair->memoryInstallerViewModel()->executablePath();
        QVERIFY(path.startsWith(helper.root));
        // Provider, path and sync go out in one patch, so the engine is not left with memory on
        // and sync still off between two requests.
        QCOMPARE(patches(m_stub),
                 (QList<QJsonObject> {QJsonObject {
                         {u"memory"_qs,
                          QJsonObject {{u"provider"_qs, u"cloud"_qs}, {u"qzt_path"_qs, path}}},
                         {u"sync"_qs, QJsonObject {{u"enabled"_qs, true}}}}}));
        QVERIFY(helper.server.requests().isEmpty()); // nothing downloaded

        // While the restart is pending a read changes nothing, and a
        // running engine that is not connected keeps the row.
        storeConfig(R"({"memory":{"provider":"disabled"},"sync":{"enabled":false}})");
        wait(settings->syncMemoryConfig());
        QVERIFY(settings->episodicMemoryEnabled());
        QVERIFY(m_stub.requests(u"/config"_qs).isEmpty());

        // Switching off: provider disabled, sync off, no path.
        settings->toggleEpisodicMemory(false);
        QTRY_COMPARE_WITH_TIMEOUT(patches(m_stub).size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSavingMemory(), 20000);
        // The whole patch is compared, so a path sent along when switching off would fail here.
        QCOMPARE(patches(m_stub)[0],
                 (QJsonObject {{u"memory"_qs, QJsonObject {{u"provider"_qs, u"disabled"_qs}}},
                               {u"sync"_qs, QJsonObject {{u"enabled"_qs, false}}}}));
    }

    // No helper yet: the first-run sheet asks; a refusal (by button or by
    // closing the sheet, answered once) writes nothing; a confirmation
    // downloads with progress and then sends the path.
    void memoryOnWithoutHelperAsksFirst()
    {
        Helper helper;
        helper.serve({200, helper.archive, 4096, 20});
        DaemonManager manager(harnessOptions());
        MemoryEngineRepair *repair = helper.attach(manager, client());
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        runStartUp(*settings);

        settings->toggleEpisodicMemory(true);
        QTRY_VERIFY_WITH_TIMEOUT(settings->showFirstRunSheet(), 20000);
        // The first call answers the question with no; the second finds the sheet already
        // answered.
        settings->firstRunSheetDismissed();
        settings->firstRunSheetDismissed();
        QVERIFY(!settings->showFirstRunSheet());
        // The switch is put back by the waiting task and not by the dismissal itself, hence the
        // polling.
        QTRY_VERIFY_WITH_TIMEOUT(!settings->episodicMemoryEnabled(), 20000);
        QVERIFY(patches(m_stub).isEmpty());
        QVERIFY(helper.server.requests().isEmpty());

        // Collects each new text once. The signal also fires for changes that leave the progress
        // text alone, and those would fill the list with repeats.
        QStringList labels;
        connect(settings.get(), &GeneralSystemSettings::changed, this, [&] {
            const QString text = settings->installProgressText();
            if (!text.isEmpty() && (labels.isEmpty() || labels.last() != text))
                labels << text;
        });
        settings->toggleEpisodicMemory(true);
        QTRY_VERIFY_WITH_TIMEOUT(settings->showFirstRunSheet(), 20000);
        settings->answerFirstRun(true);
        QTRY_VERIFY_WITH_TIMEOUT(settings->memoryRestartPending(), 20000);
        QVERIFY(settings->episodicMemoryEnabled());
        QVERIFY(repair->memoryInstallerViewModel()->isInstalled());
        const QString path = repair->memoryInstallerViewModel()->executablePath();
        QCOMPARE(patches(m_stub).value(0)[u"memory"_qs][u"qzt_path"_qs].toString(), path);
        // Which percentages appear depends on how the bytes arrive, so one is enough. The space
        // after the ellipsis tells a label with a number from the plain one shown at 0.
        bool sawPercent = false;
        for (const QString &label : labels)
            sawPercent = sawPercent
                    || (label.startsWith(u"Downloading Episodic Memory… "_qs)
                        && label.endsWith(u'%'));
        QVERIFY2(sawPercent, qPrintable(labels.join(u" | "_qs)));
    }

    void helperDownloadFailsThenRetryWorks()
    {
        Helper helper;
        helper.serve({404, "missing"});
        DaemonManager manager(harnessOptions());
        MemoryEngineRepair *repair = helper.attach(manager, client());
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        runStartUp(*settings);
        settings->toggleEpisodicMemory(true);
        QTRY_VERIFY_WITH_TIMEOUT(settings->showFirstRunSheet(), 20000);
        settings->answerFirstRun(true);
        // The failed row stays while the switch goes back, so the person can still press Retry;
        // both are waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(settings->installRow(), u"failed"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->episodicMemoryEnabled(), 20000);
        QVERIFY(settings->installFailureMessage().startsWith(u"Installation failed: "_qs));
        QVERIFY(patches(m_stub).isEmpty());

        // A tampered archive fails at its check.
        QByteArray tampered = helper.archive;
        // Changes one byte in the middle and keeps the length, so the download itself succeeds and
        // only the digest can tell. An exclusive or with a value other than zero cannot leave the
        // byte as it was.
        tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x5a);
        helper.serve({200, tampered});
        // The retry does not ask the first-run question again; its task covers the download and
        // the check.
        wait(settings->retryMemoryInstall());
        QCOMPARE(settings->installRow(), u"failed"_qs);
        QVERIFY(!settings->episodicMemoryEnabled());

        helper.serve({200, helper.archive});
        wait(settings->retryMemoryInstall());
        QCOMPARE(settings->installRow(), QString());
        QVERIFY(repair->memoryInstallerViewModel()->isInstalled());
        QTRY_VERIFY_WITH_TIMEOUT(settings->memoryRestartPending(), 20000);
        // One patch for three attempts: the two that failed sent nothing to the engine.
        QCOMPARE(patches(m_stub).size(), 1);
    }

    void cancelledDownloadRevertsTheSwitch()
    {
        Helper helper;
        helper.serve({200, helper.archive, 512, 200});
        DaemonManager manager(harnessOptions());
        helper.attach(manager, client());
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        runStartUp(*settings);
        settings->toggleEpisodicMemory(true);
        QTRY_VERIFY_WITH_TIMEOUT(settings->showFirstRunSheet(), 20000);
        settings->answerFirstRun(true);
        // Waits until the download is under way, so that the cancel meets a running install and
        // not one about to begin.
        QTRY_COMPARE_WITH_TIMEOUT(settings->installRow(), u"progress"_qs, 10000);
        QVERIFY(settings->memorySwitchDisabled());
        settings->cancelInstall();
        // A cancelled install leaves no row at all, whereas a failed one leaves "failed".
        QTRY_COMPARE_WITH_TIMEOUT(settings->installRow(), QString(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->episodicMemoryEnabled(), 20000);
        QVERIFY(patches(m_stub).isEmpty());
    }

    // A PATCH answered with another status than "updated" is a failure:
    // one toast, the switch back.
    void patchAnsweredOkRollsBack()
    {
        Helper helper;
        helper.installReceipt(kPin);
        DaemonManager manager(harnessOptions());
        helper.attach(manager, client());
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        runStartUp(*settings);
        // The request succeeds by its HTTP status; only the word in the body is wrong. So the
        // client has to read the body before it takes a change as stored.
        m_stub.failNext(u"PATCH"_qs, u"/config"_qs, 200, "{\"status\":\"ok\"}");
        settings->toggleEpisodicMemory(true);
        // Both conditions are polled together, because the toast and the end of saving need not
        // come in a fixed order.
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSavingMemory() && m_toast->rowCount() == 1, 20000);
        QVERIFY(!settings->episodicMemoryEnabled());
        QVERIFY(!settings->memoryRestartPending());

        m_stub.failNext(u"PATCH"_qs, u"/config"_qs, 200, "{\"status\":\"ok\"}");
        settings->togglePromptSuggestion(true);
        // The toast list is kept from the first half of the test, so the second failure makes it
        // two.
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSavingPromptSuggestion() && m_toast->rowCount() == 2,
                                 20000);
        QVERIFY(!settings->promptSuggestionEnabled());
        QVERIFY(!settings->promptSuggestionRequiresRestart());
    }

    void suggestionPatchAndNote()
    {
        auto settings = makeSettings();
        runStartUp(*settings);
        settings->togglePromptSuggestion(true);
        QTRY_VERIFY_WITH_TIMEOUT(settings->promptSuggestionRequiresRestart(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSavingPromptSuggestion(), 20000);
        QCOMPARE(patches(m_stub),
                 (QList<QJsonObject> {
                         QJsonObject {{u"agent"_qs,
                                       QJsonObject {{u"prompt_suggestion"_qs,
                                                     QJsonObject {{u"enabled"_qs, true}}}}}}}));
        settings->togglePromptSuggestion(false);
        QTRY_COMPARE_WITH_TIMEOUT(patches(m_stub).size(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSavingPromptSuggestion(), 20000);
        // Back at the value it started from, the setting still asks for a restart: the note
        // follows that something was changed, not whether the values differ.
        QVERIFY(settings->promptSuggestionRequiresRestart());
    }

    // Engine down: every switch at its last configured value, nothing shown.
    void engineDownIsSilent()
    {
        // Nothing listens on this port, so the requests of start-up fail. They must end quietly,
        // since the engine may simply not be up yet when the pane opens.
        auto settings = makeSettings(nullptr, vantor::test::closedPort());
        runStartUp(*settings);
        QVERIFY(!settings->episodicMemoryEnabled());
        QVERIFY(!settings->promptSuggestionEnabled());
        QVERIFY(!settings->memoryRepairNeeded());
        QCOMPARE(m_toast->rowCount(), 0);
    }

    void unsupportedProcessorTurnsMemoryOffOnce()
    {
        // Memory is on in the config although this processor cannot run it, as when the config
        // came from elsewhere. Start-up has to put that right.
        storeConfig(R"({"memory":{"provider":"cloud"},"sync":{"enabled":true}})");
        auto settings = makeSettings(&m_unsupported);
        QVERIFY(!settings->episodicMemoryAvailable());
        QCOMPARE(settings->episodicMemoryUnavailableDetail(),
                 u"Episodic Memory needs a 64-bit x86 or ARM processor."_qs);
        runStartUp(*settings);
        QCOMPARE(patches(m_stub),
                 (QList<QJsonObject> {QJsonObject {
                         {u"memory"_qs, QJsonObject {{u"provider"_qs, u"disabled"_qs}}},
                         {u"sync"_qs, QJsonObject {{u"enabled"_qs, false}}}}}));
        QVERIFY(!settings->episodicMemoryEnabled());
        QVERIFY(settings->memoryRestartPending());
        QCOMPARE(m_toast->rowCount(), 1);
        QCOMPARE(m_toast->data(m_toast->index(0), design::ToastManager::MessageRole).toString(),
                 u"Episodic Memory turned off — not supported on this processor"_qs);

        // The next block finds memory off and sends nothing.
        m_stub.clearRequests();
        // Made without clearing the config, so it reads what the first one stored. Both the
        // missing patch and the single toast depend on start-up looking at the config first.
        auto again = makeSettings(&m_unsupported);
        runStartUp(*again);
        QVERIFY(patches(m_stub).isEmpty());
    }

    // The dashboard's request is consumed whatever follows; with memory off
    // it turns memory on without the sheet.
    void dashboardRequest()
    {
        Helper helper;
        // With the helper already in place there is nothing to ask, so the request can be carried
        // out without the sheet.
        helper.installReceipt(kPin);
        DaemonManager manager(harnessOptions());
        helper.attach(manager, client());
        const QString key = QLatin1String(GeneralSystemSettings::pendingDashboardEnableKey);

        // First case: memory is already on, so the request is used up and no patch goes out.
        storeConfig(R"({"memory":{"provider":"cloud"},"sync":{"enabled":true}})");
        m_defaults->setValue(key, true);
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        runStartUp(*settings);
        // The default given here is true, so an absent key would fail: the request has to be
        // stored as false.
        QCOMPARE(m_defaults->boolValue(key, true), false);
        QVERIFY(patches(m_stub).isEmpty());

        storeConfig(R"({"memory":{"provider":"disabled"},"sync":{"enabled":false}})");
        m_defaults->setValue(key, true);
        auto second = makeSettings();
        second->setDaemonManager(&manager);
        runStartUp(*second);
        QCOMPARE(m_defaults->boolValue(key, true), false);
        QVERIFY(!second->showFirstRunSheet());
        QVERIFY(second->episodicMemoryEnabled());
        // Checked without polling: start-up's task covers the patch that the request causes.
        QCOMPARE(patches(m_stub).size(), 1);
        QCOMPARE(patches(m_stub)[0][u"memory"_qs][u"provider"_qs].toString(), u"cloud"_qs);

        // Unsupported processor: consumed too, nothing else.
        m_stub.clearRequests();
        storeConfig(R"({"memory":{"provider":"disabled"},"sync":{"enabled":false}})");
        m_defaults->setValue(key, true);
        auto third = makeSettings(&m_unsupported);
        runStartUp(*third);
        QCOMPARE(m_defaults->boolValue(key, true), false);
        QVERIFY(patches(m_stub).isEmpty());
    }

    // The pane goes while its PATCH is out: the change still waits for the
    // restart in the view's state, and nothing is written into the pane.
    void paneClosedMidPatch()
    {
        Helper helper;
        helper.installReceipt(kPin);
        DaemonManager manager(harnessOptions());
        helper.attach(manager, client());
        // Declared outside the settings and before them, since it has to be there when the pane is
        // gone; the change is noted in it.
        MemoryRestartState restart;
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        settings->setRestartState(&restart);
        runStartUp(*settings);
        // The answer to the patch is kept back until the release below, which leaves the settings
        // in the middle of saving for as long as the test needs.
        m_stub.hold(u"patch"_qs, u"PATCH"_qs, u"/config"_qs);
        settings->toggleEpisodicMemory(true);
        settings->togglePromptSuggestion(true);
        QVERIFY(settings->isSavingPromptSuggestion());
        QTRY_VERIFY_WITH_TIMEOUT(settings->isSavingMemory(), 20000);
        QTest::qWait(200);
        settings.reset();
        m_stub.release(u"patch"_qs);
        // The change was sent, so it has to be remembered even though the object that sent it no
        // longer exists.
        QTRY_VERIFY_WITH_TIMEOUT(restart.isPending(), 10000);

        // The pane built again still says "Restart engine to apply" and
        // shows the choice, not a read of it as if applied.
        m_stub.clearRequests();
        auto again = makeSettings();
        again->setDaemonManager(&manager);
        again->setRestartState(&restart);
        runStartUp(*again);
        QVERIFY(again->memoryRestartPending());
        QVERIFY(again->episodicMemoryEnabled());
        int memoryReads = 0;
        // The comparison adds 1 for a GET and 0 for another method. A read of the memory sections
        // would bring the count to two.
        for (const QJsonValue &value : m_stub.requests(u"/config"_qs))
            memoryReads += value.toObject()[u"method"_qs].toString() == u"GET";
        QCOMPARE(memoryReads, 1); // the suggestion's read only
    }

    // Against a supervised stand-in: the restart row's restart clears the
    // pending state once the new engine runs connected; a second press while
    // it restarts does nothing. "Restart Engine" pressed twice leaves one
    // engine running.
    void restartAppliesTheChange()
    {
        const int port = vantor::test::closedPort();
        const int controlPort = vantor::test::closedPort();
        // Set before the manager is started, since the engine it launches takes its settings from
        // the environment.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(controlPort));
        DaemonManager::Options options;
        options.port = port;
        options.underTestHarness = false;
        options.environment = []() -> QCoro::Task<QMap<QString, QString>> {
            co_return DaemonManager::applicationEnvironment();
        };
        options.rpcEnabled = [] { return false; };
        DaemonManager manager(options);
        // The task is kept and awaited only at the end, after stop(); the test follows the start
        // by the state instead.
        auto running = manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 20000);
        // Remembered so that the end of the old process can be checked after the restart.
        const qint64 first = manager.process()->processId();
        // Created after the first launch, so it counts only the launches that the restarts cause.
        QSignalSpy launches(&manager, &DaemonManager::launchAttempted);

        MemoryRestartState restart;
        restart.setDaemonManager(&manager);
        auto settings = makeSettings(nullptr, port);
        settings->setDaemonManager(&manager);
        settings->setRestartState(&restart);
        runStartUp(*settings);
        settings->toggleEpisodicMemory(true); // no installer: "cloud" without a path
        QTRY_VERIFY_WITH_TIMEOUT(restart.isPending(), 10000);
        QCOMPARE(settings->engineStatusText(), u"Connected"_qs);

        auto restarting = settings->restartMemoryEngine();
        // Already true here, because the task runs up to its first wait when it is called. The
        // same holds for the second press, which finds the flag set and ends.
        QVERIFY(settings->isRestartingMemoryEngine());
        QVERIFY(settings->memorySwitchDisabled());
        wait(settings->restartMemoryEngine()); // a second press: nothing
        wait(std::move(restarting));
        QVERIFY(!settings->isRestartingMemoryEngine());
        QTRY_VERIFY_WITH_TIMEOUT(!restart.isPending(), 20000);
        // The pending state may clear only for an engine that runs and is connected, so the state
        // is checked right after it.
        QCOMPARE(manager.state(), DaemonManager::State::running(true));
        QVERIFY(!platform::processIsAlive(first));
        QCOMPARE(launches.count(), 1);

        launches.clear();
        const qint64 second = manager.process()->processId();
        settings->startRestartEngine();
        settings->startRestartEngine();
        // Running again on a new process, launched once for both presses.
        QTRY_VERIFY_WITH_TIMEOUT(launches.count() >= 1
                                         && manager.state() == DaemonManager::State::running(true)
                                         && !platform::processIsAlive(second),
                                 30000);
        // A second launch left in the queue would get its turn here, before the count is taken.
        test::runQueuedWork();
        QCOMPARE(manager.state(), DaemonManager::State::running(true));
        QVERIFY(manager.processIsRunning());
        QCOMPARE(launches.count(), 1);
        // Stopped before the wait, so that the task from start() has an engine that is gone and
        // can come to its end.
        manager.stop();
        wait(std::move(running));
    }

    // The engine's status says the helper is too old: the reinstall row,
    // only while the switch is on; a failed status read clears it. A failed
    // repair is toasted once and cleared.
    void repairStateAndError()
    {
        storeConfig(R"({"memory":{"provider":"cloud"},"sync":{"enabled":true}})");
        m_stub.failNext(u"GET"_qs, u"/status"_qs, 200,
                        R"({"is_connected":true,"uptime":1,"memory":{"provider":"cloud",
                            "reason":"qzt_binary_too_old","detail":{"repair_needed":
                            {"compatibility":"c1","sub_code":"E2","bundle_version":"3"}}}})");
        DaemonManager manager(harnessOptions());
        MemoryEngineRepair::Hooks hooks;
        // Without an installer the repair cannot begin, which leads to the message that the
        // installer is unavailable.
        hooks.makeInstaller = []() -> std::shared_ptr<QztInstaller> { throw Error(u"no pin"_qs); };
        hooks.readConfig = []() -> QCoro::Task<MemoryConfigSections> { co_return {}; };
        hooks.patchConfig = [](MemoryConfigSections) -> QCoro::Task<> { co_return; };
        hooks.stopEngine = [] {};
        hooks.startEngine = []() -> QCoro::Task<> { co_return; };
        auto *repair = new MemoryEngineRepair(&manager, std::move(hooks), &manager);
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        runStartUp(*settings);
        QVERIFY(settings->episodicMemoryEnabled());
        QVERIFY(settings->showReinstallRow());
        // Both codes from the status arrive in the text in the form that memoryRepairNotice()
        // tests on its own.
        QVERIFY(settings->memoryRepairNoticeText().endsWith(u" (c1 / E2)"_qs));
        settings->toggleEpisodicMemory(false);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSavingMemory() && !settings->episodicMemoryEnabled(),
                                 20000);
        // With memory off an outdated helper is of no concern, so the row goes with the switch.
        QVERIFY(!settings->showReinstallRow());
        m_stub.failNext(u"GET"_qs, u"/status"_qs, 500, "{}");
        wait(settings->refreshMemoryRepairState());
        QVERIFY(!settings->memoryRepairNeeded());

        // Neither the switch nor the failed status read has shown a toast, so the one below can
        // only come from the repair.
        QCOMPARE(m_toast->rowCount(), 0);
        settings->repairMemoryEngine();
        QTRY_VERIFY_WITH_TIMEOUT(!repair->isRepairingMemoryEngine(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_toast->rowCount(), 1, 20000);
        QCOMPARE(m_toast->data(m_toast->index(0), design::ToastManager::MessageRole).toString(),
                 u"Memory engine installer is unavailable."_qs);
        // The error is taken out of the repair once it has been shown; left there, it could be
        // shown a second time.
        QVERIFY(!repair->lastMemoryRepairError());
    }

    // The pane goes while the helper downloads: the install ends on its own
    // and nothing is written into the gone pane.
    void paneClosedMidInstall()
    {
        Helper helper;
        helper.serve({200, helper.archive, 8192, 30});
        DaemonManager manager(harnessOptions());
        // The repair and its installer belong to the manager, so they stay when the settings go
        // and the download can be followed to its end.
        MemoryEngineRepair *repair = helper.attach(manager, client());
        auto settings = makeSettings();
        settings->setDaemonManager(&manager);
        runStartUp(*settings);
        settings->toggleEpisodicMemory(true);
        QTRY_VERIFY_WITH_TIMEOUT(settings->showFirstRunSheet(), 20000);
        settings->answerFirstRun(true);
        // The pane has to go while bytes are still arriving, so the progress row is waited for
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(settings->installRow(), u"progress"_qs, 10000);
        settings.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!repair->memoryInstallerViewModel()->isInstalling(), 20000);
        QTest::qWait(100);
    }

    void accessibilityRequest()
    {
        QStringList launched;
        // The launcher is a function that only notes the command line and reports success, so no
        // program is started.
        const platform::DesktopSettingsPanel panel(
                u"/usr/bin/settings-panel"_qs,
                [&](const QString &program, const QStringList &args) {
                    launched << program + u' ' + args.join(u' ');
                    return true;
                });
        // On X11 the request opens nothing; on Wayland it opens the privacy page of the system's
        // settings. The names are those of Qt's platform plugins.
        TriggerConfig::requestAccessibilityPermission(u"xcb"_qs, panel);
        QVERIFY(launched.isEmpty());
        TriggerConfig::requestAccessibilityPermission(u"wayland"_qs, panel);
        QCOMPARE(launched, QStringList {u"/usr/bin/settings-panel privacy"_qs});
    }

    void keepAwakeOnlyOnChange()
    {
        // The value is stored before the settings exist, as from an earlier run. Start-up shows it
        // but does not pass it on.
        m_defaults->setValue(QLatin1String(GeneralSystemSettings::preventComputerSleepKey), true);
        auto settings = makeSettings();
        runStartUp(*settings);
        QVERIFY(settings->preventComputerSleep());
        QVERIFY(m_keepAwakeCalls.isEmpty());
        // Setting the value it already has is no change, so the hook is not called; the list below
        // holds only the two real changes.
        settings->setPreventComputerSleep(true);
        QVERIFY(m_keepAwakeCalls.isEmpty());
        settings->setPreventComputerSleep(false);
        settings->setPreventComputerSleep(true);
        QCOMPARE(m_keepAwakeCalls, (QList<bool> {false, true}));
    }

    // The real manager against a mock logind: off then on holds one
    // inhibitor, off again releases it.
    void keepAwakeHoldsLogindsDescriptor()
    {
        // The mock takes logind's name on the session bus, which is why the manager is given that
        // bus and not the system's.
        test::MockService logind(u"logind"_qs, u"org.freedesktop.login1"_qs);
        QVERIFY(logind.waitUntilReady());
        platform::KeepAwakeManager keepAwake(QDBusConnection::sessionBus());
        GeneralSystemSettings::Hooks hooks;
        hooks.client = std::make_shared<DaemonClient>(m_stub.port());
        hooks.defaults = m_defaults.get();
        hooks.probe = &m_supported;
        hooks.keepAwake = [&keepAwake](bool on) { keepAwake.setEnabled(on); };
        GeneralSystemSettings settings(hooks);
        settings.setPreventComputerSleep(true);
        // The inhibitor arrives with a D-Bus answer, so it is polled for. Letting go of it needs
        // no answer and is checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(keepAwake.isHeld(), 20000);
        settings.setPreventComputerSleep(false);
        QVERIFY(!keepAwake.isHeld());
    }

    // No logind on the bus: the change is stored, the failure only logged.
    void keepAwakeWithoutLogind()
    {
        platform::KeepAwakeManager keepAwake(QDBusConnection::sessionBus());
        GeneralSystemSettings::Hooks hooks;
        hooks.client = std::make_shared<DaemonClient>(m_stub.port());
        hooks.defaults = m_defaults.get();
        hooks.probe = &m_supported;
        hooks.keepAwake = [&keepAwake](bool on) { keepAwake.setEnabled(on); };
        GeneralSystemSettings settings(hooks);
        settings.setPreventComputerSleep(true);
        // Lets the failed call come back before the check; looked at straight away, the inhibitor
        // would be missing in the good case too.
        test::runQueuedWork();
        QVERIFY(!keepAwake.isHeld());
        // The switch shows what the person chose, not whether the system went along with it.
        QVERIFY(settings.preventComputerSleep());
    }

    void updaterRows()
    {
        UpdaterViewModel updater(m_defaults.get());
        auto settings = makeSettings();
        settings->setUpdater(&updater);
        QVERIFY(updater.automaticDownloadsEnabled());
        updater.setAutomaticDownloadsEnabled(false);
        QCOMPARE(m_defaults->boolValue(u"updates.automaticDownloads"_qs, true), false);
        settings->checkForUpdates(); // cannot check yet
        QVERIFY(!updater.recordedCalls().contains(u"requestUpdateCheck"_qs));
        updater.setCanCheckForUpdates(true);
        settings->checkForUpdates();
        // One call for two presses: the first came before checking was possible and was dropped,
        // not kept for later.
        QCOMPARE(updater.recordedCalls().count(u"requestUpdateCheck"_qs), 1);
        int installs = 0;
        // The offer carries the action that installs it. Pressing the row runs it once and takes
        // the offer away, so there is no second install to press.
        updater.offerUpdate(u"1.5.0"_qs, [&installs] { ++installs; });
        settings->installUpdate();
        QCOMPARE(installs, 1);
        QVERIFY(!updater.updateReady());

        settings->openImportSheet();
        QVERIFY(settings->showClaudeImportSheet());
        // Closing the sheet without an import keeps the offer for another time; only a finished
        // import stores that it is dismissed.
        settings->importFinished(false);
        QVERIFY(!settings->showClaudeImportSheet());
        QVERIFY(!m_defaults->boolValue(u"claudeMigrate.dismissed"_qs));
        settings->openImportSheet();
        settings->importFinished(true);
        QVERIFY(m_defaults->boolValue(u"claudeMigrate.dismissed"_qs));
    }
};

// The pane's objects are tested without any window, so a core application is enough and the tests
// run without a display.
QTEST_GUILESS_MAIN(TestGeneralSettings)
#include "tst_general_settings.moc"

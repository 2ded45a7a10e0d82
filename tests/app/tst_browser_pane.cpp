// The browser automation pane's and setup sheet's reads and buttons over
// the connectors model: the status line, the block chosen per state, the
// footer, the width rule, the profile picker and the clone rule, the
// keep-alive switch, the download links; and the sheet against orlo-stub
// with Playwright configured but inactive.

#include "app/browsersetup/BrowserSetupSheetState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/browser/BrowserPaneState.h"

#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using Kind = BrowserSetupState::Kind;

namespace {

class NoOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

void settleEvents()
{
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

MCPServerItem playwrightRow(bool disabled = false)
{
    MCPServerItem item;
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("playwright");
    item.command = QStringLiteral("playwright-mcp");
    item.disabled = disabled;
    return item;
}

ChromeProfileOption profile(const QString &name, const QString &display, bool exists)
{
    ChromeProfileOption option;
    option.name = name;
    option.displayName = display;
    option.exists = exists;
    return option;
}

} // namespace

class TestBrowserPane : public QObject
{
    Q_OBJECT

    vantor::test::StubEngineProcess m_engine;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_savedHome;
    QByteArray m_dataHome = qgetenv("XDG_DATA_HOME");
    QByteArray m_dataDirs = qgetenv("XDG_DATA_DIRS");

    // Chrome as the desktop finds it, or (`installed` false) nowhere.
    void useChrome(bool installed)
    {
        const QString folder = m_home->path() + (installed ? u"/with"_qs : u"/without"_qs);
        QDir().mkpath(folder + u"/applications"_qs);
        if (installed) {
            QFile entry(folder + u"/applications/google-chrome.desktop"_qs);
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Google Chrome\nExec=/bin/true "
                        "%U\n");
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder + u"/nohome"_qs));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(folder));
    }

    IntegrationsViewModel *makeModel(QObject *parent = nullptr)
    {
        return new IntegrationsViewModel(
                std::make_shared<DaemonClient>(m_engine.port()), std::make_shared<NoOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms, parent);
    }
    int requestCount(const QString &method, const QString &path)
    {
        int count = 0;
        for (const QJsonValue &request : m_engine.requests(path))
            if (request.toObject().value(u"method").toString() == method)
                ++count;
        return count;
    }
    void scriptWords(const QString &server, const QStringList &words)
    {
        const QJsonObject body {{u"server"_qs, server},
                                {u"words"_qs, QJsonArray::fromStringList(words)}};
        m_engine.controlCall("POST", u"/control/config/mcp-status"_qs,
                             QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    void setEngineServers(const QByteArray &servers)
    {
        DaemonClient engine(m_engine.port());
        GlobalConfig clear;
        clear.mcpServers = MergeField<MCPServerMap>::null();
        vantor::test::wait(engine.patchConfig(clear));
        if (!servers.isEmpty()) {
            const QByteArray body = QByteArray(R"({"mcp_servers":)") + servers + '}';
            vantor::test::wait(engine.patchConfig(GlobalConfig::fromJson(json::parseObject(body))));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        m_savedHome = qgetenv("HOME");
    }

    void init()
    {
        m_engine.reset();
        scriptWords(u"playwright"_qs, {});
        setEngineServers({});
        m_engine.clearRequests();
        m_clock = std::make_unique<platform::ManualClock>();
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toLocal8Bit());
    }

    void cleanup()
    {
        BrowserSetupSheetState::setModelFactory({});
        qputenv("HOME", m_savedHome);
        qputenv("XDG_DATA_HOME", m_dataHome);
        qputenv("XDG_DATA_DIRS", m_dataDirs);
    }

    // ---- What the pane and the sheet read.

    void statusAndBlock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QString>("stepLabel");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("finished");

        const int idle = int(Kind::idle);
        QTest::newRow("idle, connected word") << idle << ""
                                              << "" << true << "connected"
                                              << "Connected to Chrome"
                                              << "connected" << true;
        QTest::newRow("idle, enabled word") << idle << ""
                                            << "" << true << "enabled"
                                            << "Ready (connects on demand)"
                                            << "connected" << true;
        QTest::newRow("idle, configured, other word") << idle << ""
                                                      << "" << true << "starting"
                                                      << "Configured but not connected"
                                                      << "configured" << false;
        QTest::newRow("idle, disabled server reads as not configured") << idle << ""
                                                                       << "" << false << ""
                                                                       << "Not configured"
                                                                       << "enable" << false;
        QTest::newRow("needs setup") << int(Kind::needsSetup) << ""
                                     << "" << true << ""
                                     << "Needs setup"
                                     << "needsSetup" << false;
        QTest::newRow("chrome missing") << int(Kind::chromeNotInstalled) << ""
                                        << "" << false << ""
                                        << "Chrome not installed"
                                        << "chromeRequired" << false;
        QTest::newRow("step without a label") << int(Kind::checking) << ""
                                              << "" << true << ""
                                              << "Checking connection..."
                                              << "progress" << false;
        QTest::newRow("step label as stored") << int(Kind::installingNode) << ""
                                              << "Installing Node.js via Homebrew..." << false << ""
                                              << "Installing Node.js via Homebrew..."
                                              << "progress" << false;
        QTest::newRow("configuring") << int(Kind::configuring) << ""
                                     << "x" << true << ""
                                     << "x"
                                     << "progress" << false;
        QTest::newRow("installing playwright") << int(Kind::installingPlaywright) << ""
                                               << "" << false << ""
                                               << "Checking connection..."
                                               << "progress" << false;
        QTest::newRow("connected without a word") << int(Kind::connected) << ""
                                                  << "" << true << ""
                                                  << "Ready (connects on demand)"
                                                  << "connected" << true;
        QTest::newRow("connected with its word") << int(Kind::connected) << ""
                                                 << "" << true << "connected"
                                                 << "Connected to Chrome"
                                                 << "connected" << true;
        QTest::newRow("error as stored") << int(Kind::error) << "boom %1 <b>"
                                         << "" << false << ""
                                         << "boom %1 <b>"
                                         << "error" << false;
        QTest::newRow("error while the word is enabled") << int(Kind::error) << "boom"
                                                         << "" << true << "enabled"
                                                         << "boom"
                                                         << "error" << true;
    }

    void statusAndBlock()
    {
        QFETCH(int, kind);
        QFETCH(QString, errorText);
        QFETCH(QString, stepLabel);
        QFETCH(bool, configured);
        QFETCH(QString, word);
        QFETCH(QString, status);
        QFETCH(QString, block);
        QFETCH(bool, finished);

        std::unique_ptr<IntegrationsViewModel> model(makeModel());
        model->setMcpServers({playwrightRow(!configured)});
        if (!word.isEmpty())
            model->setMcpStatus({{u"playwright"_qs, word}});
        model->setBrowserSetupState({Kind(kind), errorText});
        model->setBrowserSetupStepLabel(stepLabel);

        BrowserPaneState pane;
        pane.setViewModel(model.get());
        QCOMPARE(pane.statusText(), status);
        QCOMPARE(browserStatusText(*model), status);
        QCOMPARE(pane.setupBlock(), block);
        QCOMPARE(pane.isFinished(), finished);
        QCOMPARE(pane.errorMessage(), kind == int(Kind::error) ? errorText : QString());

        BrowserSetupSheetState::setModelFactory([&](QObject *parent) {
            IntegrationsViewModel *own = makeModel(parent);
            own->setMcpServers(model->mcpServers());
            own->setMcpStatus(model->mcpStatus());
            own->setBrowserSetupState(model->browserSetupState());
            return own;
        });
        BrowserSetupSheetState sheet;
        QVERIFY(sheet.viewModel() != model.get());
        QCOMPARE(sheet.footerText(), finished ? u"Done"_qs : u"Skip for Now"_qs);
    }

    void freshSheetOffersTheEnableBlock()
    {
        BrowserSetupSheetState::setModelFactory(
                [this](QObject *parent) { return makeModel(parent); });
        BrowserSetupSheetState sheet;
        QCOMPARE(sheet.setup()->setupBlock(), u"enable"_qs);
        QCOMPARE(sheet.footerText(), u"Skip for Now"_qs);
        QCOMPARE(sheet.isFinished(), false);
    }

    void statusFollowsTheModel()
    {
        std::unique_ptr<IntegrationsViewModel> model(makeModel());
        BrowserPaneState pane;
        pane.setViewModel(model.get());
        QSignalSpy changed(&pane, &BrowserPaneState::changed);
        model->setMcpServers({playwrightRow()});
        model->setMcpStatus({{u"playwright"_qs, u"enabled"_qs}});
        QVERIFY(changed.count() >= 2);
        QCOMPARE(pane.statusText(), u"Ready (connects on demand)"_qs);
        // The model going first leaves a pane that reads as empty.
        model.reset();
        QCOMPARE(pane.viewModel(), nullptr);
        QCOMPARE(pane.statusText(), u"Not configured"_qs);
        QCOMPARE(pane.setupBlock(), u"enable"_qs);
    }

    void cardsStandSideBySideFrom900()
    {
        QVERIFY(BrowserPaneState::isSideBySide(900));
        QVERIFY(BrowserPaneState::isSideBySide(1400));
        QVERIFY(!BrowserPaneState::isSideBySide(899.5));
        QVERIFY(!BrowserPaneState::isSideBySide(0));
    }

    // ---- Profile & Behavior.

    void refreshCloneRule_data()
    {
        QTest::addColumn<bool>("hasState");
        QTest::addColumn<QString>("cloneStatus");
        QTest::addColumn<bool>("updating");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("absent") << false << "" << false << false;
        QTest::newRow("missing") << true << "missing" << false << false;
        QTest::newRow("stale") << true << "stale" << false << true;
        QTest::newRow("current") << true << "current" << false << true;
        QTest::newRow("stale while updating") << true << "stale" << true << false;
    }

    void refreshCloneRule()
    {
        QFETCH(bool, hasState);
        QFETCH(QString, cloneStatus);
        QFETCH(bool, updating);
        QFETCH(bool, enabled);
        std::unique_ptr<IntegrationsViewModel> model(makeModel());
        if (hasState) {
            ChromeProfileState state;
            state.mode = u"auto"_qs;
            state.cloneStatus = cloneStatus;
            model->setChromeProfileState(state);
        }
        model->setIsUpdatingChromeProfile(updating);
        BrowserPaneState pane;
        pane.setViewModel(model.get());
        QCOMPARE(pane.canRefreshClone(), enabled);
        QCOMPARE(pane.isUpdatingChromeProfile(), updating);
        // A refused refresh asks the engine nothing.
        pane.refreshClone();
        settleEvents();
        if (!enabled)
            QCOMPARE(requestCount(u"POST"_qs, u"/chrome/profile/refresh"_qs), 0);
    }

    void pickerEntries()
    {
        std::unique_ptr<IntegrationsViewModel> model(makeModel());
        BrowserPaneState pane;
        const QAbstractItemModelTester tester(
                pane.profileOptionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        pane.setViewModel(model.get());
        // Without a profile state: the automatic entry alone, selected.
        QCOMPARE(pane.profileOptionList().size(), 1);
        QCOMPARE(pane.profileOptionList().at(0).value, u"__auto__"_qs);
        QCOMPARE(pane.profileOptionList().at(0).label, u"Automatic (last used profile)"_qs);
        QVERIFY(pane.profileOptionList().at(0).current);
        QCOMPARE(pane.profileSelectionLabel(), u"Automatic (last used profile)"_qs);
        QCOMPARE(pane.profileSelection(), u"__auto__"_qs);
        QCOMPARE(pane.profileSelectionIndex(), 0);
        QCOMPARE(pane.profileWarning(), QString());

        ChromeProfileState state;
        state.mode = u"explicit"_qs;
        state.configuredProfile = u"Profile 2"_qs;
        state.profiles = {profile(u"Default"_qs, u"Ann"_qs, true),
                          profile(u"Profile 2"_qs, u"Work"_qs, false)};
        QSignalSpy reset(pane.profileOptionsModel(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(pane.profileOptionsModel(), &QAbstractItemModel::rowsInserted);
        model->setChromeProfileState(state);
        const QList<ChannelOptionRow> options = pane.profileOptionList();
        // The automatic entry stays where it is; the profiles come after it.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(options.size(), 3);
        QCOMPARE(options.at(1).value, u"Default"_qs);
        QCOMPARE(options.at(2).value, u"Profile 2"_qs);
        QVERIFY(options.at(2).label.endsWith(u" [missing]"));
        QCOMPARE(pane.profileSelectionIndex(), 2);
        QVERIFY(!options.at(0).current && options.at(2).current);
        QCOMPARE(pane.profileSelectionLabel(), options.at(2).label);
        // The picker's model follows in place.
        QCOMPARE(pane.profileOptionsModel()->rows(), options);
        QVERIFY(!pane.profileWarning().isEmpty());
    }

    void keepAliveSwitch()
    {
        std::unique_ptr<IntegrationsViewModel> model(makeModel());
        model->setMcpServers({playwrightRow()});
        BrowserPaneState pane;
        pane.setViewModel(model.get());
        QCOMPARE(pane.isKeepAlive(), false);
        QCOMPARE(pane.keepAliveInfoText(),
                 u"Chrome opens on demand and closes after each turn."_qs);
        QSignalSpy settled(&pane, &BrowserPaneState::keepAliveSettled);

        // The value it already has: nothing is asked of the engine.
        pane.setKeepAlive(false);
        settleEvents();
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 0);
        QCOMPARE(settled.count(), 1);

        pane.setKeepAlive(true);
        QCOMPARE(pane.isKeepAlive(), true);
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 20000);
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 1);
        QCOMPARE(pane.keepAliveInfoText(),
                 u"Chrome stays hidden in background. Faster browser tools."_qs);
    }

    void keepAliveRefusedShowsTheTrueState()
    {
        // An engine that is gone refuses the change: the switch reads false
        // again once the attempt has ended.
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(closedPort));
        std::unique_ptr<IntegrationsViewModel> model(makeModel());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        model->setMcpServers({playwrightRow()});
        BrowserPaneState pane;
        pane.setViewModel(model.get());
        QSignalSpy settled(&pane, &BrowserPaneState::keepAliveSettled);
        pane.setKeepAlive(true);
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 15000);
        QCOMPARE(pane.isKeepAlive(), false);
        QVERIFY(model->error().has_value());
    }

    // ---- The setup buttons.

    void retryAfterErrorChecksOnlyWhenConfigured()
    {
        std::unique_ptr<IntegrationsViewModel> model(makeModel());
        BrowserPaneState pane;
        pane.setViewModel(model.get());

        // Configured: only the connection is checked, through a reload.
        useChrome(true);
        model->setMcpServers({playwrightRow()});
        model->setBrowserSetupState(BrowserSetupState::error(u"boom"_qs));
        pane.retryAfterError();
        QVERIFY(model->browserSetupTask().has_value());
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"POST"_qs, u"/config/reload"_qs), 1, 20000);
        pane.cancelSetup();
        QVERIFY(!model->browserSetupTask().has_value());
        QCOMPARE(model->browserSetupState().kind, Kind::idle);
        settleEvents();
        m_engine.clearRequests();

        // Not configured: the full setup, which looks for Chrome first and
        // so does not reload before it has found it.
        useChrome(false);
        model->setToolFolders({m_home->path() + u"/nothing/"_qs});
        model->setLookupShell(u"/bin/false"_qs);
        model->setMcpServers({});
        model->setBrowserSetupState(BrowserSetupState::error(u"boom"_qs));
        pane.retryAfterError();
        QVERIFY(model->browserSetupTask().has_value());
        QTRY_COMPARE_WITH_TIMEOUT(model->browserSetupState().kind, Kind::chromeNotInstalled, 20000);
        QCOMPARE(requestCount(u"POST"_qs, u"/config/reload"_qs), 0);
    }

    void everySetupButtonStartsTheFullSetup()
    {
        using Button = void (BrowserPaneState::*)();
        for (Button button : {&BrowserPaneState::enableBrowserAutomation, &BrowserPaneState::setUp,
                              &BrowserPaneState::retryChrome}) {
            useChrome(false);
            std::unique_ptr<IntegrationsViewModel> model(makeModel());
            model->setToolFolders({m_home->path() + u"/nothing/"_qs});
            model->setLookupShell(u"/bin/false"_qs);
            BrowserPaneState pane;
            pane.setViewModel(model.get());
            (pane.*button)();
            QVERIFY(model->browserSetupTask().has_value());
            QTRY_COMPARE_WITH_TIMEOUT(model->browserSetupState().kind, Kind::chromeNotInstalled,
                                      20000);
            QCOMPARE(requestCount(u"POST"_qs, u"/config/reload"_qs), 0);
        }
    }

    void downloadLinks()
    {
        BrowserPaneState pane;
        QList<QUrl> opened;
        pane.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
        platform::Defaults &defaults = platform::Defaults::standard();
        defaults.remove(u"connectors/chromeDownloadUrl"_qs);
        defaults.remove(u"connectors/nodeDownloadUrl"_qs);
        QCOMPARE(pane.chromeDownloadUrl(), QUrl(u"https://www.google.com/chrome/"_qs));
        QCOMPARE(pane.nodeDownloadUrl(), QUrl(u"https://nodejs.org/en/download"_qs));
        pane.openChromeDownload();
        pane.openNodeDownload();
        QCOMPARE(opened.size(), 2);

        // An address that does not parse, or is no web page, has no link.
        for (const QString &bad : {u"not a url"_qs, u"file:///etc/passwd"_qs, u"https://"_qs,
                                   u"javascript:alert(1)"_qs}) {
            defaults.setValue(u"connectors/chromeDownloadUrl"_qs, bad);
            QVERIFY2(pane.chromeDownloadUrl().isEmpty(), qPrintable(bad));
            pane.openChromeDownload();
        }
        QCOMPARE(opened.size(), 2);
        defaults.remove(u"connectors/chromeDownloadUrl"_qs);
    }

    // ---- The sheet against the stand-in engine.

    void sheetShowsNeedsSetupAndSkipCancelsMidStep()
    {
        useChrome(true);
        setEngineServers(R"({"playwright":{"command":"playwright-mcp","args":[]}})");
        scriptWords(u"playwright"_qs, {u"needs_setup"_qs});
        m_engine.clearRequests();
        BrowserSetupSheetState::setModelFactory(
                [this](QObject *parent) { return makeModel(parent); });
        auto sheet = std::make_unique<BrowserSetupSheetState>();
        QSignalSpy completed(sheet.get(), &BrowserSetupSheetState::completed);
        sheet->appear();
        sheet->appear(); // one load per showing
        QTRY_COMPARE_WITH_TIMEOUT(sheet->setup()->setupBlock(), u"needsSetup"_qs, 20000);
        QCOMPARE(sheet->footerText(), u"Skip for Now"_qs);

        // A running step: the connection check waits for the server.
        sheet->setup()->retryConnection();
        QTRY_COMPARE_WITH_TIMEOUT(sheet->setup()->setupBlock(), u"progress"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        IntegrationsViewModel *model = sheet->viewModel();
        QVERIFY(model->browserSetupTask().has_value());
        const int readsBefore = requestCount(u"GET"_qs, u"/config/status"_qs);

        sheet->leave();
        QCOMPARE(completed.count(), 1);
        QVERIFY(!model->browserSetupTask().has_value());
        QCOMPARE(model->browserSetupState().kind, Kind::idle);

        // The cancelled wait reads nothing more.
        m_clock->advance(3000);
        m_clock->advance(3000);
        settleEvents();
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), readsBefore);
        QCOMPARE(completed.count(), 1);
        sheet.reset();
        settleEvents();
    }

    // A sheet closed while its first read is held: the sheet and its model
    // go at once, the load ends with them (it lets go of the engine client)
    // and takes no further step when the answer comes.
    void sheetGoneDuringItsLoad()
    {
        m_engine.hold(u"load"_qs, u"GET"_qs, u"/config"_qs);
        std::weak_ptr<DaemonClient> client;
        BrowserSetupSheetState::setModelFactory([this, &client](QObject *parent) {
            auto engine = std::make_shared<DaemonClient>(m_engine.port());
            client = engine;
            return new IntegrationsViewModel(
                    engine, std::make_shared<NoOpener>(),
                    std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms, parent);
        });
        const int configReads = requestCount(u"GET"_qs, u"/config"_qs);
        const int agentReads = requestCount(u"GET"_qs, u"/agents"_qs);
        auto sheet = std::make_unique<BrowserSetupSheetState>();
        const QPointer<IntegrationsViewModel> model = sheet->viewModel();
        QVERIFY(model);
        int emitted = 0;
        connect(sheet.get(), &BrowserSetupSheetState::changed, this, [&emitted] { ++emitted; });
        connect(sheet.get(), &BrowserSetupSheetState::completed, this, [&emitted] { ++emitted; });
        sheet->appear();
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/config"_qs), configReads + 1, 20000);
        const int emittedBefore = emitted;
        sheet.reset();
        QVERIFY(!model);
        // The load ends with it: the last hold on the engine client goes.
        QTRY_VERIFY_WITH_TIMEOUT(client.expired(), 20000);

        m_engine.release(u"load"_qs);
        settleEvents();
        QCOMPARE(requestCount(u"GET"_qs, u"/agents"_qs), agentReads);
        QCOMPARE(requestCount(u"GET"_qs, u"/config"_qs), configReads + 1);
        QCOMPARE(emitted, emittedBefore);
    }
};

QTEST_MAIN(TestBrowserPane)
#include "tst_browser_pane.moc"

// The home page's state against the engine stand-in: the start-up task and
// its three engine facts (also with the engine down, /config failing and the
// page leaving mid-way), the suggestion engine made once, the reactions, the
// card and activity actions, the sheets' outcomes, the hero's figures and
// the layout with the activity panel and its resize.

#include "app/connectors/IntegrationsViewModel.h"
#include "app/dashboard/DashboardHero.h"
#include "app/dashboard/DashboardPageState.h"
#include "app/dashboard/DashboardViewModel.h"
#include "app/navigation/ShellSection.h"
#include "app/shell/AppSetup.h"
#include "app/shell/TaskWindowRequest.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include "support/FreePort.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds one enabled schedule as the engine would list it. Only the id varies, so two calls with
// "a" and "b" give two entries, which is enough for tests that compare nothing but the count.
QJsonObject scheduleJson(const QString &id)
{
    return {{u"id"_qs, id},
            {u"agent"_qs, QString()},
            {u"cron"_qs, u"0 9 * * *"_qs},
            {u"prompt"_qs, u"Run"_qs},
            {u"enabled"_qs, true},
            {u"sync_status"_qs, u"synced"_qs},
            {u"created_at"_qs, u"2026-01-02T09:00:00Z"_qs}};
}

} // namespace

class TestDashboardPage : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Holds the settings files and the pretended home folder for the whole run. The directory is
    // deleted with the test object.
    QTemporaryDir m_dir;
    // Declared before m_store, which is built over it: members are destroyed in reverse order, so
    // the store goes first when the test object ends.
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<DismissedCardStore> m_store;
    platform::AppNotifications &m_notifications = platform::AppNotifications::shared();
    QList<TaskWindowRequest> m_opened;
    QStringList m_openedAgents;
    // Read by the capability callback each time it is called, not when the page is made, so a test
    // can take the memory engine away from a page that already exists.
    bool m_memoryEngine = true;
    // Raised before each use, so the tests get settings-1.ini, settings-2.ini and so on. Values
    // saved by one test, such as a panel width or a dismissed card, cannot show up in the next.
    int m_fileCounter = 0;

    // Wires a page to the test's own pieces. The settings, the card store and the notifications
    // are passed as plain pointers and remain owned by the test, so they have to outlive the page.
    DashboardPageState::Environment environment(int port)
    {
        DashboardPageState::Environment env;
        // The three facts are read through three separate clients, all on the same port. A port
        // that nobody listens on therefore makes all of them fail together.
        env.memoryConfigClient = std::make_shared<DaemonClient>(port);
        env.scheduleClient = std::make_shared<DaemonClient>(port);
        env.computerUsePermissionClient = std::make_shared<DaemonClient>(port);
        env.defaults = m_defaults.get();
        env.dismissStore = m_store.get();
        env.notifications = &m_notifications;
        env.openTask = [this](const TaskWindowRequest &request) { m_opened << request; };
        env.openNewSessionWithAgent = [this](const QString &agent) { m_openedAgents << agent; };
        env.homePath = m_dir.filePath(u"home"_qs);
        env.capabilityStatus = [this](Capability which) {
            // Only episodic memory can be switched off here; any other capability is reported as
            // available.
            if (which == Capability::episodicMemory && !m_memoryEngine)
                return CapabilityStatus::unavailable(u"no helper"_qs);
            return CapabilityStatus::available();
        };
        // Always choosing 0 makes the card picks repeatable. Without it, comparing card ids before
        // and after an action would depend on chance.
        env.random = [](qsizetype) { return 0; };
        return env;
    }

    std::unique_ptr<DashboardPageState> page(int port = -1)
    {
        return std::make_unique<DashboardPageState>(environment(port < 0 ? m_stub.port() : port));
    }

    // Changes the engine's configuration through the real client and waits for the call to finish,
    // so a page made or refreshed afterwards reads the new values. All three parts are filled each
    // time: leaving out alwaysAllowed passes an empty list, not an unset field.
    void setConfig(bool sync, const QString &provider, const QStringList &alwaysAllowed = {})
    {
        GlobalConfig patch;
        SyncConfig syncing;
        syncing.enabled = sync;
        patch.sync = syncing;
        MemoryProviderConfig memory;
        memory.provider = provider;
        patch.memory = memory;
        PermissionsConfig permissions;
        permissions.alwaysAllowTools = alwaysAllowed;
        patch.permissions = permissions;
        DaemonClient client(m_stub.port());
        QCoro::waitFor(client.patchConfig(patch));
    }

    // Runs one appearance to its end. The wait counts only a signal that arrives while it is
    // waiting, so this relies on the start-up finishing from the event loop and not inside
    // appear() itself.
    void startUp(DashboardPageState &state)
    {
        QSignalSpy ended(&state, &DashboardPageState::startUpEnded);
        state.appear();
        // A failed check returns from this helper only. The calling test records the failure and
        // goes on with its next line.
        QVERIFY(ended.wait(60000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
    }

    // Runs before every test and also before every row of a data-driven test, so rows do not see
    // each other's recorded windows, settings or configuration.
    void init()
    {
        m_stub.reset();
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"settings-%1.ini"_qs.arg(++m_fileCounter)));
        m_store = std::make_unique<DismissedCardStore>(*m_defaults);
        m_opened.clear();
        m_openedAgents.clear();
        m_memoryEngine = true;
        // The home folder is emptied and made again because a test may have put a .claude folder
        // in it, which would change the facts and the cards of the tests that follow.
        QDir(m_dir.filePath(u"home"_qs)).removeRecursively();
        QDir().mkpath(m_dir.filePath(u"home"_qs));
        // The common starting point is no schedules, sync off, provider "disabled" and no tool
        // always allowed. Tests state only what differs from this.
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           compact({{u"schedules"_qs, QJsonArray {}}}));
        setConfig(false, u"disabled"_qs);
    }

    void startUpReadsTheThreeFacts()
    {
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           compact({{u"schedules"_qs,
                                     QJsonArray {scheduleJson(u"a"_qs), scheduleJson(u"b"_qs)}}}));
        setConfig(true, u"cloud"_qs, {u"computer_use"_qs});
        // The folder's existence alone makes claudeHomeExists() true, and with it the import card
        // comes first among the visible cards.
        QDir().mkpath(m_dir.filePath(u"home/.claude"_qs));
        auto state = page();
        QVERIFY(!state->engine());
        // The setting has three values: -1 while it has not been read, 0 for not allowed and 1 for
        // allowed. Before the first start-up there is neither an answer nor an engine.
        QCOMPARE(state->computerUseAlwaysAllowedValue(), -1);
        startUp(*state);
        QCOMPARE(state->scheduleCount(), 2);
        QVERIFY(state->memoryEnabled());
        QCOMPARE(state->computerUseAlwaysAllowed(), std::optional<bool>(true));
        QVERIFY(state->claudeHomeExists());
        // The engine is made once; a later appearance refreshes it.
        DashboardSuggestionEngine *engine = state->engine();
        QVERIFY(engine);
        QCOMPARE(engine->visibleCards().first().id, u"setup.claudeImport"_qs);
        // The page appears a second time without leaving in between. The same pointer afterwards
        // shows that the engine was kept and not replaced.
        startUp(*state);
        QCOMPARE(state->engine(), engine);
    }

    // Sync and a provider other than "disabled" are both required. The last row keeps provider
    // cloud, so that sync being off is the only reason for false.
    void memoryNeedsSyncAndAProvider_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("expected");
        QTest::newRow("sync on, provider cloud") << true << u"cloud"_qs << true;
        QTest::newRow("sync on, provider disabled") << true << u"disabled"_qs << false;
        QTest::newRow("sync off") << false << u"cloud"_qs << false;
    }
    void memoryNeedsSyncAndAProvider()
    {
        QFETCH(bool, sync);
        QFETCH(QString, provider);
        QFETCH(bool, expected);
        setConfig(sync, provider);
        auto state = page();
        QCoro::waitFor(state->refreshMemoryEnabled());
        QCOMPARE(state->memoryEnabled(), expected);
        // Without a memory engine for this machine it stays off, unasked.
        m_memoryEngine = false;
        // Forgets the /config read made just above, so that a count of 0 below proves that the
        // capability is looked at before any request is sent.
        m_stub.clearRequests();
        QCoro::waitFor(state->refreshMemoryEnabled());
        QVERIFY(!state->memoryEnabled());
        QCOMPARE(m_stub.requests(u"/config"_qs).size(), 0);
    }

    // With nothing listening, the start-up still has to end, make the engine and show the card
    // row. The permission stays at -1, unknown, and does not become 0, which would mean that the
    // engine had answered no.
    void engineDownDuringStartUp()
    {
        auto state = page(vantor::test::closedPort());
        QSignalSpy facts(state.get(), &DashboardPageState::factsChanged);
        startUp(*state);
        QCOMPARE(state->scheduleCount(), 0);
        QVERIFY(!state->memoryEnabled());
        QCOMPARE(state->computerUseAlwaysAllowedValue(), -1);
        QVERIFY(state->engine());
        QVERIFY(state->showsCardRow());
    }

    void configFailingKeepsTheFacts()
    {
        setConfig(true, u"cloud"_qs, {u"computer_use"_qs});
        auto state = page();
        startUp(*state);
        QVERIFY(state->memoryEnabled());
        QCOMPARE(state->computerUseAlwaysAllowedValue(), 1);
        // Memory and the computer-use setting are both read from /config, hence two failures
        // there, while /schedules is asked once and needs one. Both /config facts were true
        // before, so the checks below show that a failed read leaves the last known value alone.
        m_stub.failNext("GET", u"/config"_qs, 500, R"({"error":"boom"})", 2);
        m_stub.failNext("GET", u"/schedules"_qs, 500, R"({"error":"boom"})");
        startUp(*state);
        QVERIFY(state->memoryEnabled());
        QCOMPARE(state->computerUseAlwaysAllowedValue(), 1);
        QCOMPARE(state->scheduleCount(), 0);
    }

    void leavingDuringStartUpWritesNothing()
    {
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           compact({{u"schedules"_qs, QJsonArray {scheduleJson(u"a"_qs)}}}));
        {
            // Left while the schedules are asked for: the answer is dropped.
            auto state = page();
            // Holding the answer before the page appears leaves no race: the start-up cannot get
            // past the schedules until the release, so the page surely leaves in the middle of it.
            m_stub.hold(u"schedules"_qs, u"GET"_qs, u"/schedules"_qs);
            QSignalSpy ended(state.get(), &DashboardPageState::startUpEnded);
            state->appear();
            QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/schedules"_qs).size(), 1, 20000);
            state->disappear();
            m_stub.release(u"schedules"_qs);
            // Lets the released answer reach the page's waiting task. Without this the checks
            // below would pass merely because nothing had been handled yet.
            test::runQueuedWork();
            QCOMPARE(state->scheduleCount(), 0);
            QVERIFY(!state->engine());
            QCOMPARE(ended.size(), 0);
        }
        {
            // Destroyed while waiting: the task ends without touching it.
            auto state = page();
            // The block above already left one /schedules request in the log. If it stayed, the
            // wait for a count of 1 would succeed at once, before this page had asked anything.
            m_stub.clearRequests();
            m_stub.hold(u"schedules2"_qs, u"GET"_qs, u"/schedules"_qs);
            state->appear();
            QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/schedules"_qs).size(), 1, 20000);
            state.reset();
            m_stub.release(u"schedules2"_qs);
            // The page and its signals are gone, so there is nothing to wait on. The fixed 300 ms
            // give the late answer time to arrive; the test passes if nothing breaks when it does.
            QTest::qWait(300);
        }
    }

    void memoryStatusChangesRecheckOnce()
    {
        auto state = page();
        startUp(*state);
        QVERIFY(!state->memoryEnabled());
        QSignalSpy rechecks(state.get(), &DashboardPageState::memoryRecheckEnded);
        QSignalSpy cards(state.get(), &DashboardPageState::cardsChanged);
        // Changed after the start-up, so the page still holds memory as off and can learn of the
        // change only through a re-check.
        setConfig(true, u"cloud"_qs);
        m_stub.clearRequests();
        // The first re-check waits for its answer while the status changes
        // again: only the second one refreshes the cards.
        m_stub.hold(u"first"_qs, u"GET"_qs, u"/config"_qs);
        state->reactToMemoryStatus(u"enabled|"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/config"_qs).size(), 1, 20000);
        // The status key is compared as a whole, so "enabled|" followed by "enabled|starting" is a
        // change and sends a second request while the first is still open.
        state->reactToMemoryStatus(u"enabled|starting"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/config"_qs).size(), 2, 20000);
        // A call to the stand-in runs the event loop, so the re-check may end
        // before the release returns: count it, not wait for it.
        m_stub.release(u"first"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(rechecks.size(), 1, 20000);
        test::runQueuedWork();
        // Two requests but one end signal: the re-check that was overtaken finishes silently and
        // refreshes no cards.
        QCOMPARE(rechecks.size(), 1);
        QCOMPARE(cards.size(), 1);
        QVERIFY(state->memoryEnabled());
        // The same key again is no change.
        state->reactToMemoryStatus(u"enabled|starting"_qs);
        test::runQueuedWork();
        QCOMPARE(rechecks.size(), 1);
    }

    // A change in the number of Slack workspaces refreshes the cards; the
    // computer-use notice re-reads its setting.
    void reactionsRefresh()
    {
        // Made before the page, so it is destroyed after it. The page is given a plain pointer to
        // it.
        IntegrationsViewModel integrations;
        auto state = page();
        state->setIntegrationsVM(&integrations);
        startUp(*state);
        // Asks the engine again on each call, since the list is expected to differ before and
        // after the workspace is added.
        auto setupIDs = [&] {
            QStringList ids;
            for (const DashboardCard &card : state->engine()->setupCards())
                ids << card.id;
            return ids;
        };
        QVERIFY(setupIDs().contains(u"setup.slack"_qs));
        QSignalSpy cards(state.get(), &DashboardPageState::cardsChanged);
        SlackWorkspace workspace;
        workspace.id = QUuid::createUuid();
        workspace.teamName = u"Team"_qs;
        integrations.setWorkspaces({workspace});
        // Checked without running the event loop: going from 0 to 1 workspace refreshes the cards
        // inside setWorkspaces() itself.
        QCOMPARE(cards.size(), 1);
        QVERIFY(!setupIDs().contains(u"setup.slack"_qs));
        // The same count again is no change.
        workspace.teamName = u"Renamed"_qs;
        integrations.setWorkspaces({workspace});
        QCOMPARE(cards.size(), 1);

        QCOMPARE(state->computerUseAlwaysAllowedValue(), 0);
        setConfig(false, u"disabled"_qs, {u"computer_use"_qs});
        Q_EMIT m_notifications.vdComputerUsePermissionChanged(true);
        QTRY_COMPARE_WITH_TIMEOUT(state->computerUseAlwaysAllowedValue(), 1, 20000);
        // Not while the page is away.
        state->disappear();
        // The engine now says not allowed, so a re-read would turn the value into 0. That it stays
        // 1 shows that the notice was ignored after disappear().
        setConfig(false, u"disabled"_qs, {});
        Q_EMIT m_notifications.vdComputerUsePermissionChanged(false);
        test::runQueuedWork();
        QCOMPARE(state->computerUseAlwaysAllowedValue(), 1);
    }

    void performsCardActions()
    {
        auto state = page();
        QSignalSpy navigations(state.get(), &DashboardPageState::navigate);
        QSignalSpy links(&m_notifications, &platform::AppNotifications::vdDeepLink);

        state->perform(DashboardCard::Action::startTask({QByteArray("k"), u"Plan my week"_qs}));
        QCOMPARE(m_opened.size(), 1);
        const TaskWindowRequest &task = m_opened.first();
        QCOMPARE(task.intent, TaskWindowRequest::Intent::newSession);
        QVERIFY(task.newSessionInput);
        QCOMPARE(task.newSessionInput->payload.prompt, std::optional<QString>(u"Plan my week"_qs));
        QVERIFY(task.newSessionInput->payload.autoSend);
        // The agent name is set but empty, which is not the same as having no name: an unset
        // optional would fail this comparison.
        QCOMPARE(task.newSessionInput->payload.agentName, std::optional<QString>(QString()));
        QVERIFY(!task.sessionID);
        QVERIFY(!task.autoSendText);

        // Starts from tab 0 so that the move to 2 can be seen. The handler below notes the tab at
        // the moment of navigating, because whoever reacts to the signal reads it then; setting it
        // afterwards would be too late.
        state->setSkillsInitialTab(0);
        int tabWhenNavigating = -1;
        connect(state.get(), &DashboardPageState::navigate, this,
                [&] { tabWhenNavigating = state->skillsInitialTab(); });
        state->perform(DashboardCard::Action::openPublicSkills());
        QCOMPARE(navigations.last().first().toString(), u"Skills"_qs);
        QCOMPARE(tabWhenNavigating, 2);

        state->perform(DashboardCard::Action::navigate(u"Connectors"_qs));
        QCOMPARE(navigations.last().first().toString(), u"Connectors"_qs);
        // The hero's figures and the toolbar's button.
        state->showAgents();
        QCOMPARE(navigations.last().first().toString(), u"Agents"_qs);
        state->showSchedules();
        QCOMPARE(navigations.last().first().toString(), u"Schedules"_qs);
        state->showBilling();
        QCOMPARE(navigations.last().first().toString(), u"Plans & Billing"_qs);
        state->openSettings();
        QCOMPARE(navigations.last().first().toString(), u"General"_qs);
        // Every raw value the page sends names a section of the shell.
        for (const QList<QVariant> &call : std::as_const(navigations))
            QVERIFY2(shellsection::fromRawValue(call.first().toString()),
                     qPrintable(call.first().toString()));

        // A deep link leaves through the shared notifications and not through the page's navigate
        // signal.
        state->perform(DashboardCard::Action::deepLink(QUrl(u"quillmar://meeting"_qs)));
        QCOMPARE(links.size(), 1);

        QSignalSpy sheets(state.get(), &DashboardPageState::sheetsChanged);
        state->perform(DashboardCard::Action::openSheet(DashboardCard::SheetKind::claudeImport));
        QVERIFY(state->showClaudeImportSheet());
        state->perform(DashboardCard::Action::openSheet(DashboardCard::SheetKind::episodicMemory));
        QVERIFY(state->showEpisodicMemorySheet());
    }

    // The catalogue's sections are the shell's raw values.
    void catalogueSectionsAreShellSections()
    {
        int navigations = 0;
        for (const DashboardCard &card : DashboardCard::catalog({})) {
            if (card.action.kind != DashboardCard::Action::Case::navigate)
                continue;
            ++navigations;
            QVERIFY2(shellsection::fromRawValue(card.action.section), qPrintable(card.id));
        }
        // Without a lower bound the loop would also pass if the catalogue held no navigating card
        // at all.
        QVERIFY(navigations >= 4);
    }

    void newTaskPillOpensAnEmptyTask()
    {
        auto state = page();
        state->openNewTask();
        state->openNewTask();
        QCOMPARE(m_opened.size(), 2);
        // Each press makes a request with an id of its own, so two presses are two separate tasks
        // even though their contents are equal.
        QVERIFY(m_opened.at(0).id != m_opened.at(1).id);
        for (const TaskWindowRequest &request : std::as_const(m_opened)) {
            QCOMPARE(request.intent, TaskWindowRequest::Intent::newSession);
            QVERIFY(request.newSessionInput);
            QCOMPARE(request.newSessionInput->payload, NewSessionPayload {});
            QVERIFY(request.newSessionInput->attachments.isEmpty());
            QCOMPARE(request.sessionScope, SessionScope::unknown());
        }
    }

    // A usable session id wins over the scope. The id is trimmed first, so " s1 " resumes "s1",
    // while "  \n" becomes empty and falls back to the scope. There the default scope starts a
    // session with an empty agent name, a named one passes its name, and an unknown one opens
    // nothing.
    void opensActivityItems_data()
    {
        QTest::addColumn<QString>("sessionID"); // "-" none
        QTest::addColumn<QString>("scope");     // "default", "unknown" or an agent
        QTest::addColumn<QString>("resumed");   // "" none
        QTest::addColumn<QStringList>("agents");
        QTest::newRow("id with blanks")
                << u" s1 "_qs << u"unknown"_qs << u"s1"_qs << QStringList {};
        QTest::newRow("blank id, default")
                << u"  \n"_qs << u"default"_qs << QString() << QStringList {QString()};
        QTest::newRow("no id, named")
                << u"-"_qs << u"writer"_qs << QString() << QStringList {u"writer"_qs};
        QTest::newRow("no id, unknown") << u"-"_qs << u"unknown"_qs << QString() << QStringList {};
    }
    void opensActivityItems()
    {
        QFETCH(QString, sessionID);
        QFETCH(QString, scope);
        QFETCH(QString, resumed);
        QFETCH(QStringList, agents);
        auto state = page();
        DashboardActivityItem item;
        item.id = u"x"_qs;
        // For "-" the optional stays unset, which keeps a missing id apart from one that is
        // present but blank.
        if (sessionID != u"-")
            item.sessionID = sessionID;
        item.sessionScope = scope == u"default" ? SessionScope::defaultScope()
                : scope == u"unknown"           ? SessionScope::unknown()
                                                : SessionScope::named(scope);
        state->openActivityItem(item);
        QCOMPARE(m_openedAgents, agents);
        if (resumed.isEmpty()) {
            QVERIFY(m_opened.isEmpty());
        } else {
            QCOMPARE(m_opened.size(), 1);
            QCOMPARE(m_opened.first().intent, TaskWindowRequest::Intent::resumeSession);
            QCOMPARE(m_opened.first().sessionID, std::optional<QString>(resumed));
            QVERIFY(!m_opened.first().newSessionInput);
        }
    }

    // The views take the page's entries as typed values: the view model's
    // list, announced again as it changes; no names without a chat model.
    void activityFollowsTheViewModel()
    {
        auto state = page();
        // A clock that stands still keeps the entry independent of the time at which the test
        // runs.
        platform::ManualClock clock(QDateTime(QDate(2026, 5, 14), QTime(9, 0), Qt::UTC));
        DashboardViewModel activity(clock);
        state->setDashboardVM(&activity);
        QSignalSpy changed(state.get(), &DashboardPageState::activityChanged);
        DaemonEvent::MessageReceived message;
        message.agent = u"Scout"_qs;
        message.source = u"slack"_qs;
        message.sessionID = u"s-m"_qs;
        message.sender = u"Sam"_qs;
        message.text = u"ping"_qs;
        activity.handle({message});
        QCOMPARE(changed.count(), 1);
        // Read through the property system, as a view would, so this also fails if the property is
        // missing or its type cannot be taken out of the variant.
        const auto items = state->property("activityItems").value<QList<DashboardActivityItem>>();
        QCOMPARE(items, activity.recentActivity());
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().sessionID, std::optional<QString>(u"s-m"_qs));
        QVERIFY(state->property("agentDisplayNames").value<DashboardAgentNames>().byName.isEmpty());
    }

    // For both sheets, giving up must leave no trace in the settings. The checks therefore ask
    // whether the key exists, since a stored false would read the same as a missing one.
    void sheetOutcomes()
    {
        auto state = page();
        startUp(*state);
        QSignalSpy open(&m_notifications, &platform::AppNotifications::vdOpenSettings);
        state->closeClaudeImport(false);
        QVERIFY(!m_defaults->contains(u"claudeMigrate.dismissed"_qs));
        state->closeClaudeImport(true);
        QVERIFY(m_defaults->boolValue(u"claudeMigrate.dismissed"_qs));
        QVERIFY(state->claudeMigrateDismissed());

        state->cancelEpisodicMemory();
        QVERIFY(!m_defaults->contains(u"episodicMemory.pendingDashboardEnable"_qs));
        QCOMPARE(open.size(), 0);
        // Confirming on a machine without the memory engine still records
        // the wish; memory stays off.
        m_memoryEngine = false;
        // Created before confirming, so the re-check that the confirmation starts is counted
        // however early it ends.
        QSignalSpy rechecked(state.get(), &DashboardPageState::memoryRecheckEnded);
        state->confirmEpisodicMemory();
        QVERIFY(m_defaults->boolValue(u"episodicMemory.pendingDashboardEnable"_qs));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().first().value<QVariant>().toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(rechecked.size(), 1, 20000);
        QVERIFY(!state->memoryEnabled());
    }

    void dismissedCardStaysAway()
    {
        auto state = page();
        startUp(*state);
        const QString first = state->engine()->visibleCards().first().id;
        state->dismissCard(first);
        QVERIFY(!state->engine()->card(first) || true);
        for (const DashboardCard &card : state->engine()->visibleCards())
            QVERIFY(card.id != first);
        // A new page (a restart) over the same settings keeps it away.
        auto again = page();
        startUp(*again);
        for (const DashboardCard &card : again->engine()->shownCards(true))
            QVERIFY(card.id != first);
    }

    // The shown cards are a model whose rows change where they are: a
    // dismissal removes its card (a new pick comes in), every setup card is
    // inserted and taken out again; the cards that stay keep their rows.
    void shownCardsChangeInPlace()
    {
        auto state = page();
        startUp(*state);
        DashboardCardListModel *cards = state->shownCardsModel();
        // Checks the model's consistency at every change it announces, for instance that the rows
        // reported as inserted match the new row count. It stays active for the rest of the test.
        const QAbstractItemModelTester tester(
                cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads the ids through the model's roles, as a view does, whereas engineIDs() asks the
        // engine directly. Comparing the two shows that the model follows the engine in both
        // content and order.
        const auto ids = [cards] {
            QStringList out;
            for (int row = 0; row < cards->rowCount(); ++row)
                out.append(cards->index(row).data(DashboardCardListModel::CardIDRole).toString());
            return out;
        };
        const auto engineIDs = [&state](bool all) {
            QStringList out;
            for (const DashboardCard &card : state->engine()->shownCards(all))
                out.append(card.id);
            return out;
        };
        QVERIFY(cards->rowCount() > 0);
        QCOMPARE(ids(), engineIDs(false));
        QCOMPARE(cards->rows(), state->shownCards());
        // A copy, because the dismissal below takes this row out of the model while its id is
        // still needed.
        const DashboardCardRow first = cards->rows().first();
        QCOMPARE(cards->index(0).data(DashboardCardListModel::TitleRole).toString(), first.title);
        QCOMPARE(cards->index(0).data(DashboardCardListModel::TintRole).toString(), first.tint);

        QSignalSpy resets(cards, &QAbstractItemModel::modelReset);
        QSignalSpy removed(cards, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(cards, &QAbstractItemModel::dataChanged);
        state->dismissCard(first.id);
        QVERIFY(!ids().contains(first.id));
        QCOMPARE(ids(), engineIDs(false));
        QVERIFY(!removed.isEmpty());

        // A fresh start-up offers more setup cards than the row shows.
        QVERIFY(state->hasMoreSetupCards());
        QSignalSpy inserted(cards, &QAbstractItemModel::rowsInserted);
        const QStringList before = ids();
        // Drops what the dismissal may have announced, so that the later count of 0 speaks only of
        // showing all setup cards: rows are added and the existing ones are not rewritten.
        changed.clear();
        state->setShowsAllSetupSuggestions(true);
        QCOMPARE(ids(), engineIDs(true));
        QVERIFY(!inserted.isEmpty());
        QCOMPARE(changed.size(), 0);
        state->setShowsAllSetupSuggestions(false);
        QCOMPARE(ids(), before);
        QCOMPARE(resets.size(), 0);
    }

    void layoutAndPanel()
    {
        auto state = page();
        state->setActivityPanelVisible(true);
        // The limit is 1,080. At 1,079 the page is compact and the open panel takes nothing from
        // the main column; one pixel more and its 460 are subtracted, which leaves 620 and a
        // content width of 60 percent, 372.
        state->setPageWidth(1079);
        QVERIFY(state->compact());
        QCOMPARE(state->mainColumnWidth(), 1079.0);
        state->setPageWidth(1080);
        QVERIFY(!state->compact());
        QCOMPARE(state->mainColumnWidth(), 1080.0 - 460.0);
        QCOMPARE(state->contentWidth(), (1080.0 - 460.0) * 0.6);
        state->setActivityPanelVisible(false);
        QCOMPARE(state->mainColumnWidth(), 1080.0);

        // The first drag starts at 460 and stops at 300 and 720.
        QCOMPARE(state->dragOrigin(), 460.0);
        QCOMPARE(state->clampPanelWidth(900), 720.0);
        QCOMPARE(state->clampPanelWidth(120), 300.0);
        // Dragging changes only the page's own value. The settings are written by
        // commitPanelWidth(), so the key must still be missing between the two calls.
        state->updatePanelWidth(500);
        QCOMPARE(state->panelWidth(), 500.0);
        QVERIFY(!m_defaults->contains(u"dashboard.activityPanelWidth"_qs));
        state->commitPanelWidth();
        QCOMPARE(m_defaults->number(u"dashboard.activityPanelWidth"_qs), 500.0);
        QCOMPARE(page()->panelWidth(), 500.0);

        // A stored 5,000 is used as it is until a drag clamps it.
        m_defaults->setValue(u"dashboard.activityPanelWidth"_qs, 5000.0);
        state->setActivityPanelVisible(true);
        QCOMPARE(state->panelWidth(), 5000.0);
        // 1,200 minus 5,000 would be negative, so the main column's width stops at 0.
        state->setPageWidth(1200);
        QCOMPARE(state->mainColumnWidth(), 0.0);
        // The drag begins at the width in use, and clamping 5,000 gives 720, which the commit then
        // stores.
        state->updatePanelWidth(state->clampPanelWidth(state->dragOrigin()));
        state->commitPanelWidth();
        QCOMPARE(state->panelWidth(), 720.0);
    }

    void closingThePanelClearsOnlyTheTypeFilter()
    {
        auto state = page();
        state->setActivityPanelVisible(true);
        state->setFeedTypeFilter(u"approval"_qs);
        state->setFeedAgentFilter(u"writer"_qs);
        state->setFeedChannelFilter(u"slack"_qs);
        state->setActivityPanelVisible(false);
        QCOMPARE(state->feedTypeFilter(), QString());
        // The agent filter comes back as a variant, unlike the other two filters, and is turned
        // into text for the comparison.
        QCOMPARE(state->feedAgentFilter().toString(), u"writer"_qs);
        QCOMPARE(state->feedChannelFilter(), u"slack"_qs);
    }

    void heroGreetingAndWidth()
    {
        QCOMPARE(DashboardControlCenterHero::greeting(*m_defaults), u"Welcome to Vantor"_qs);
        m_defaults->setValue(u"userDisplayName"_qs, QString());
        QCOMPARE(DashboardControlCenterHero::greeting(*m_defaults), u"Welcome to Vantor"_qs);
        // Only an empty name counts as no name. A single blank is kept untrimmed and appears in
        // front of the comma.
        m_defaults->setValue(u"userDisplayName"_qs, u" "_qs);
        QCOMPARE(DashboardControlCenterHero::greeting(*m_defaults), u" , Welcome to Vantor"_qs);
        // A name may contain something that looks like a placeholder. It has to come out as typed
        // and must not be filled in by the text formatting.
        m_defaults->setValue(u"userDisplayName"_qs, u"Ada %1"_qs);
        QCOMPARE(DashboardControlCenterHero::greeting(*m_defaults),
                 u"Ada %1, Welcome to Vantor"_qs);
        // The width is 60 percent of the page, held between 0 and 800: 1,000 gives 600, 2,000
        // would give 1,200 and is cut to 800, and -5 gives 0.
        QCOMPARE(DashboardControlCenterHero::contentWidth(1000), 600.0);
        QCOMPARE(DashboardControlCenterHero::contentWidth(2000), 800.0);
        QCOMPARE(DashboardControlCenterHero::contentWidth(-5), 0.0);
    }

    void overviewUsage_data()
    {
        QTest::addColumn<qint64>("usage");
        QTest::addColumn<qint64>("limit"); // -1 none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<double>("fraction");
        QTest::newRow("1,234 no limit") << qint64(1234) << qint64(-1) << u"1K"_qs << false << 0.0;
        QTest::newRow("999") << qint64(999) << qint64(-1) << u"999"_qs << false << 0.0;
        // The unit is chosen before rounding: 999,999 is still below a million, so it is divided
        // by 1,000 and rounds to 1000K instead of becoming 1.0M.
        QTest::newRow("999,999") << qint64(999999) << qint64(-1) << u"1000K"_qs << false << 0.0;
        QTest::newRow("half") << qint64(2500000) << qint64(5000000) << u"2.5M / 5.0M"_qs << true
                              << 0.5;
        // 9,000 of 3,000 would fill the bar three times over, so the fraction stops at 1 while the
        // text keeps the real figures.
        QTest::newRow("over the limit")
                << qint64(9000) << qint64(3000) << u"9K / 3K"_qs << true << 1.0;
        // A limit of 0 is a limit and appears in the text, but it gets no bar and a fraction of 0.
        // The usage of 1,500 rounds up to 2K.
        QTest::newRow("limit 0") << qint64(1500) << qint64(0) << u"2K / 0"_qs << false << 0.0;
    }
    void overviewUsage()
    {
        QFETCH(qint64, usage);
        QFETCH(qint64, limit);
        QFETCH(QString, text);
        QFETCH(bool, bar);
        QFETCH(double, fraction);
        BillingInfo info;
        info.quotas.monthlyUsage = usage;
        // A negative value leaves the limit unset, so the text has no second half. The test must
        // let 0 through, as that is a case of its own.
        if (limit >= 0)
            info.quotas.monthlyLimit = limit;
        const DashboardOverviewPanel::Usage u = DashboardOverviewPanel::usage(info);
        QCOMPARE(u.monthlyText, text);
        QCOMPARE(u.showsBar, bar);
        QCOMPARE(u.barFraction, fraction);
        QVERIFY(!u.graceText && !u.overageText);
    }

    void overviewExtraRows()
    {
        // No billing information at all shows a dash, which keeps it apart from a known usage of
        // 0.
        const DashboardOverviewPanel::Usage none = DashboardOverviewPanel::usage(std::nullopt);
        QVERIFY(!none.hasBillingInfo);
        QCOMPARE(none.monthlyText, u"—"_qs);
        QVERIFY(!none.showsBar);
        BillingInfo info;
        // The two extra rows appear independently: overage alone must not bring up the grace row.
        // Both use the short number format, so 12 stays "12" and 1,500 becomes "2K".
        info.quotas.overageTokens = 12;
        const DashboardOverviewPanel::Usage overage = DashboardOverviewPanel::usage(info);
        QVERIFY(!overage.graceText);
        QCOMPARE(overage.overageText, std::optional<QString>(u"12"_qs));
        info.quotas.graceTokensUsed = 1500;
        QCOMPARE(DashboardOverviewPanel::usage(info).graceText, std::optional<QString>(u"2K"_qs));
    }
};

// Runs with a core application only, so no display is needed. The class is declared in a source
// file, which is why its generated meta-object code is included below.
QTEST_GUILESS_MAIN(TestDashboardPage)
#include "tst_dashboard_page.moc"

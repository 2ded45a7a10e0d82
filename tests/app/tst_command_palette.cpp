// The command palette: its items, keys, hover and task search, the shell's
// commands and handlers, and the session search against orlo-stub.

#include "app/navigation/CommandPaletteModel.h"
#include "app/navigation/NavigationShell.h"
#include "app/navigation/PaletteSessionSearch.h"
#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "support/FreePort.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace vantor;
using namespace vantor::app;
using namespace vantor::test;
using ItemKind = PaletteItem::Kind;

namespace {

// The third field is "About " plus the id, so the query "about" matches each command built here
// even though no title holds the word; the "full before results" row of items_data leans on that.
PaletteCommand command(const QString &id, const QString &title, bool suggested,
                       QStringList terms = {})
{
    return PaletteCommand {id, title, u"About "_qs + id, u"house"_qs, std::move(terms), suggested};
}

// Name and id get the same value, so a query equal to the id that finds nothing shows that neither
// field is searched, just the display name.
PaletteAgent agent(const QString &id, const QString &displayName)
{
    PaletteAgent a;
    a.id = id;
    a.name = id;
    a.displayName = displayName;
    return a;
}

// The scope is unknown because the tests that use this helper look at ids and rows, not at where a
// session belongs.
SessionReference session(const QString &id)
{
    return {id, u"Title "_qs + id, SessionScope::unknown()};
}

// The suggested commands come first and make up the blank palette; Artifacts and Settings appear
// once the query matches them. "Create" occurs nowhere but in the first command's terms, so a hit
// on "create" proves that terms are searched.
QList<PaletteCommand> fiveSuggestedOfSeven()
{
    return {command(u"new-task"_qs, u"New Task"_qs, true, {u"Create"_qs}),
            command(u"home"_qs, u"Home"_qs, true),
            command(u"tasks"_qs, u"Tasks"_qs, true),
            command(u"meetings"_qs, u"Meetings"_qs, true),
            command(u"schedules"_qs, u"Schedules"_qs, true),
            command(u"artifacts"_qs, u"Artifacts"_qs, false),
            command(u"settings"_qs, u"Settings"_qs, false)};
}

// Keeps the order and any duplicates, so comparing the result checks the position of the entries
// as well as their presence.
QStringList ids(const QList<PaletteItem> &items)
{
    QStringList list;
    for (const PaletteItem &item : items)
        list.append(item.id());
    return list;
}

// Builds the JSON of one stored session for the stub. Passing an undefined agentName leaves the
// "agent" key out altogether, which is a different case from a null or empty value: the search
// then reports the scope as unknown.
QJsonObject sessionRecord(const QString &id, const QJsonValue &agentName, const QStringList &texts,
                          const QString &updated)
{
    QJsonArray messages;
    for (const QString &text : texts)
        messages.append(QJsonObject {{u"text"_qs, text}});
    QJsonObject record {{u"id"_qs, id},
                        {u"title"_qs, QString(u"Title "_qs + id)},
                        {u"cwd"_qs, u"/work"_qs},
                        {u"created_at"_qs, u"2025-01-01T00:00:00Z"_qs},
                        {u"updated_at"_qs, updated},
                        {u"msg_count"_qs, int(texts.size())},
                        {u"messages"_qs, messages}};
    // QJsonObject::insert with an undefined value would remove the key anyway; the test makes the
    // omission explicit.
    if (!agentName.isUndefined())
        record.insert(u"agent"_qs, agentName);
    return record;
}

} // namespace

// The stub process and its sessions are shared by the whole run, while the shell is rebuilt by
// init() and destroyed by cleanup() around each test. The shell's callbacks write into the
// m_opened and m_openedAgents records, which the tests then read. Tests of the model alone build
// their own CommandPaletteModel with local callbacks; the others go through m_shell.
class TestCommandPalette : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    std::shared_ptr<const DaemonClient> m_client;
    QTemporaryDir m_dir;
    std::unique_ptr<platform::Defaults> m_defaults;
    PendingTaskRequestBox m_box;
    // Read by the shell through a callback, so a test can switch project support on or off while
    // the shell is alive.
    bool m_projects = false;
    QList<TaskWindowRequest> m_opened;
    QStringList m_openedAgents;
    // Declared last so that it is destroyed first: the shell is given raw pointers to m_box and
    // m_defaults, and its callbacks capture this fixture.
    std::unique_ptr<NavigationShell> m_shell;

    // Makes a model outside the shell whose search still goes through the shell to the stub. The
    // callback looks up m_shell when a search starts, so the shell must exist by then. No select
    // or dismiss handlers are set, so tests that count choices build their own inputs instead.
    std::unique_ptr<CommandPaletteModel> palette(QList<PaletteAgent> agents = {},
                                                 QList<SessionReference> sessions = {})
    {
        CommandPaletteModel::Inputs inputs;
        inputs.commands = fiveSuggestedOfSeven();
        inputs.agents = std::move(agents);
        inputs.sessions = std::move(sessions);
        inputs.onSearch = [this](QString q) { return m_shell->searchPaletteSessions(q); };
        return std::make_unique<CommandPaletteModel>(std::move(inputs));
    }

private Q_SLOTS:
    // Seeds the sessions once for the whole run. The search tests depend on these records
    // outliving the m_stub.reset() that init() makes before each test.
    void initTestCase()
    {
        // Set before the stub process and the client exist, so whichever of them reads the
        // variable finds it in place.
        qputenv(DaemonLocalPresence::environmentVariable, "test-token");
        QVERIFY(m_stub.start());
        // The port is known only after the stub has started, so the client cannot be built
        // earlier.
        m_client = std::make_shared<const DaemonClient>(m_stub.port());
        const auto seed = [&](const QJsonObject &record) {
            m_stub.controlCall("POST", u"/control/sessions"_qs,
                               QJsonDocument(record).toJson(QJsonDocument::Compact));
        };
        // Two of this session's messages contain "hello", yet the search must list it once. The
        // first also carries the characters that have a meaning in a URL, which
        // textArrivesIntactAndAllScopesAsksForThem looks for.
        seed(sessionRecord(u"s1"_qs, u"coder"_qs, {u"hello a+b&c#d% world"_qs, u"hello again"_qs},
                           u"2025-03-03T00:00:00Z"_qs));
        // The agent name "Default" must come back as the default scope rather than as an agent
        // named so.
        seed(sessionRecord(u"s2"_qs, u"Default"_qs, {u"hello there"_qs},
                           u"2025-03-02T00:00:00Z"_qs));
        // No agent key at all, which must come back as the unknown scope. The three update times
        // fall from s1 to s3, the order in which the search test expects the results.
        seed(sessionRecord(u"s3"_qs, QJsonValue::Undefined, {u"say hello"_qs},
                           u"2025-03-01T00:00:00Z"_qs));
    }

    // Gives each test a new shell and empty records. The previous shell is already gone through
    // cleanup(), so replacing m_defaults here leaves no shell holding a pointer to the old object.
    void init()
    {
        m_stub.reset();
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        // The box lives as long as the fixture, so requests left by an earlier test are drained
        // before the new shell sees it.
        m_box.takeAll();
        m_projects = false;
        m_opened.clear();
        m_openedAgents.clear();
        NavigationShell::Environment env;
        env.pendingBox = &m_box;
        env.openTaskWindow = [this](const TaskWindowRequest &r) { m_opened.append(r); };
        env.openNewSessionWithAgent = [this](const QString &n) { m_openedAgents.append(n); };
        env.projectsSupported = [this] { return m_projects; };
        env.meetingCaptureAvailable = [] { return false; };
        env.defaults = m_defaults.get();
        // Does nothing, so that no test opens a browser on the machine it runs on.
        env.openUrl = [](const QUrl &) {};
        env.preferredLanguages = [] { return QStringList(); };
        env.paletteClient = m_client;
        m_shell = std::make_unique<NavigationShell>(std::move(env));
    }
    void cleanup() { m_shell.reset(); }

    // ---- Items.

    void items_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("agentCount");
        QTest::addColumn<bool>("searched");
        QTest::addColumn<QStringList>("expected");
        const QStringList five {u"command-new-task"_qs, u"command-home"_qs, u"command-tasks"_qs,
                                u"command-meetings"_qs, u"command-schedules"_qs};
        // Whitespace and a line break count as blank, so there is no search entry: five suggested
        // commands, two agents and three recent sessions make ten.
        QTest::newRow("blank") << u" \n "_qs << 2 << false
                               << five
                        + QStringList {u"agent-a0"_qs, u"agent-a1"_qs, u"session-r0"_qs,
                                       u"session-r1"_qs, u"session-r2"_qs};
        // Five commands leave five places, so agents a5 to a7 and the recent sessions are left
        // out.
        QTest::newRow("eight agents") << u""_qs << 8 << false
                                      << five
                        + QStringList {u"agent-a0"_qs, u"agent-a1"_qs, u"agent-a2"_qs,
                                       u"agent-a3"_qs, u"agent-a4"_qs};
        // Matching ignores case, and a typed query puts the search entry first. The recent
        // sessions are no longer listed.
        QTest::newRow("typed") << u"SET"_qs << 2 << false
                               << QStringList {u"task-search"_qs, u"command-settings"_qs};
        QTest::newRow("search term") << u"create"_qs << 2 << false
                                     << QStringList {u"task-search"_qs, u"command-new-task"_qs};
        QTest::newRow("agent by display name")
                << u"agent 1"_qs << 2 << false << QStringList {u"task-search"_qs, u"agent-a1"_qs};
        QTest::newRow("agent not by id")
                << u"a1"_qs << 2 << false << QStringList {u"task-search"_qs};
        // With results present the search entry is gone. The session is listed although its title,
        // "Title x", does not contain the query: results are not filtered a second time.
        QTest::newRow("after search")
                << u"agent"_qs << 2 << true
                << QStringList {u"agent-a0"_qs, u"agent-a1"_qs, u"session-x"_qs};
        // Seven commands and three agents fill the ten places, so the remaining matching agents
        // and the search result x do not appear.
        QTest::newRow("full before results")
                << u"about"_qs << 8 << true
                << QStringList {u"command-new-task"_qs,  u"command-home"_qs,
                                u"command-tasks"_qs,     u"command-meetings"_qs,
                                u"command-schedules"_qs, u"command-artifacts"_qs,
                                u"command-settings"_qs,  u"agent-a0"_qs,
                                u"agent-a1"_qs,          u"agent-a2"_qs};
    }
    // Calls makePaletteItems directly, with no model or shell, so the rules for the list are
    // tested apart from selection and searching.
    void items()
    {
        QFETCH(QString, query);
        QFETCH(int, agentCount);
        QFETCH(bool, searched);
        QFETCH(QStringList, expected);
        QList<PaletteAgent> agents;
        for (int i = 0; i < agentCount; ++i)
            agents.append(agent(u"a%1"_qs.arg(i), u"Agent %1 about"_qs.arg(i)));
        // An absent value means that no search has finished, which keeps the search entry; a
        // present list, even an empty one, means that one has.
        const std::optional<QList<SessionReference>> results =
                searched ? std::optional(QList {session(u"x"_qs)}) : std::nullopt;
        const QList<PaletteItem> list =
                makePaletteItems(query, results, fiveSuggestedOfSeven(), agents,
                                 {session(u"r0"_qs), session(u"r1"_qs), session(u"r2"_qs)});
        QCOMPARE(ids(list), expected);
    }

    // A command and an agent may share the raw id "x". Their item ids must still differ, since
    // rows are told apart by item id.
    void itemIdsDifferAcrossKinds()
    {
        const PaletteItem c = PaletteItem::fromCommand(command(u"x"_qs, u"X"_qs, true));
        const PaletteItem a = PaletteItem::fromAgent(agent(u"x"_qs, u"X"_qs));
        QVERIFY(c.id() != a.id());
        QCOMPARE(PaletteItem::taskSearch(u"q"_qs).badge(), u"Search"_qs);
    }

    // ---- The shell's commands and handlers.

    void commandListFollowsProjectSupport()
    {
        QList<PaletteCommand> list = m_shell->paletteCommands();
        QCOMPARE(list.size(), 9);
        // Position 5 holds artifacts now; with project support, projects takes that place and the
        // list grows from nine to ten.
        QCOMPARE(list.at(5).id, u"artifacts"_qs);
        QCOMPARE(std::count_if(list.cbegin(), list.cend(),
                               [](const PaletteCommand &c) { return c.isSuggested; }),
                 5);
        m_projects = true;
        list = m_shell->paletteCommands();
        QCOMPARE(list.size(), 10);
        QCOMPARE(list.at(5).id, u"projects"_qs);
        // Listed earlier, chosen after support went: nothing.
        m_projects = false;
        m_shell->handlePaletteCommand(list.at(5));
        // The section is still the dashboard where the new shell began, so the handler asks about
        // support again when the command is chosen rather than trusting the earlier list.
        QCOMPARE(m_shell->selectedSection(), ShellSection::dashboard);
    }

    // The ids are matched exactly: "Home" with a capital is unknown and must leave the section
    // where it was, while "home" goes to the dashboard.
    void commandsDispatchOnTheirId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<ShellSection>("section");
        QTest::newRow("home") << u"home"_qs << ShellSection::dashboard;
        QTest::newRow("tasks") << u"tasks"_qs << ShellSection::messages;
        QTest::newRow("meetings") << u"meetings"_qs << ShellSection::meetings;
        QTest::newRow("schedules") << u"schedules"_qs << ShellSection::schedules;
        QTest::newRow("artifacts") << u"artifacts"_qs << ShellSection::publishedFiles;
        QTest::newRow("memoryAtlas") << u"memoryAtlas"_qs << ShellSection::memoryAtlas;
        QTest::newRow("customize") << u"customize"_qs << ShellSection::agents;
        QTest::newRow("settings") << u"settings"_qs << ShellSection::settingsGeneral;
        QTest::newRow("unknown") << u"Home"_qs << ShellSection::meetings;
    }
    void commandsDispatchOnTheirId()
    {
        QFETCH(QString, id);
        QFETCH(ShellSection, section);
        // Starts away from the dashboard, the section of a new shell; otherwise the "home" row
        // would pass without any jump, and an unknown id that fell back to the dashboard would be
        // hard to notice.
        m_shell->jumpToSection(ShellSection::meetings);
        m_shell->handlePaletteCommand(command(id, id, false));
        QCOMPARE(m_shell->selectedSection(), section);
        // Going to a section must not open a task window as well.
        QCOMPARE(m_opened.size(), 0);
    }

    // A new task and a session both go through openTaskWindow with different intents, while an
    // agent goes through openNewSessionWithAgent, so the two records are checked separately.
    void newTaskAgentAndSessionOpenTaskWindows()
    {
        m_shell->handlePaletteCommand(command(u"new-task"_qs, u"New Task"_qs, true));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.at(0).intent, TaskWindowRequest::Intent::newSession);
        QVERIFY(m_opened.at(0).newSessionInput);
        QCOMPARE(m_opened.at(0).newSessionInput->payload, NewSessionPayload {});
        // The id is empty while the name is not. The recorded value must be empty, which shows
        // that the handler passes the id on and not the name.
        PaletteAgent unnamed = agent(QString(), u"Default"_qs);
        unnamed.name = u"ignored"_qs;
        m_shell->handlePaletteAgent(unnamed);
        m_shell->handlePaletteAgent(agent(u"coder"_qs, u"Coder"_qs));
        QCOMPARE(m_openedAgents, (QStringList {QString(), u"coder"_qs}));
        m_shell->handlePaletteSession({u"s9"_qs, u"Nine"_qs, SessionScope::named(u"coder"_qs)});
        // The reference points into m_opened, so nothing may be appended to that list while it is
        // in use.
        const TaskWindowRequest &resume = m_opened.last();
        QCOMPARE(resume.intent, TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(resume.sessionID, u"s9"_qs);
        QCOMPARE(resume.sessionTitle, u"Nine"_qs);
        QCOMPARE(resume.sessionScope, SessionScope::named(u"coder"_qs));
        // A resumed session carries no input for a new one; the two kinds of request must not mix.
        QVERIFY(!resume.newSessionInput);
    }

    // ---- Keys, hover, choosing.

    void keysMoveChooseAndClose()
    {
        int dismissed = 0;
        QList<PaletteCommand> chosen;
        CommandPaletteModel::Inputs inputs;
        inputs.commands = fiveSuggestedOfSeven();
        inputs.onSelectCommand = [&](const PaletteCommand &c) { chosen.append(c); };
        inputs.dismiss = [&] { ++dismissed; };
        CommandPaletteModel model(std::move(inputs));
        QSignalSpy scrolls(&model, &CommandPaletteModel::scrollToIndex);
        // Already at the top, Up moves nothing but is consumed and switches to keyboard
        // navigation.
        QVERIFY(model.handleKey(Qt::Key_Up));
        QCOMPARE(model.selectedIndex(), 0);
        QVERIFY(model.isKeyboardNavigating());
        // Five rows mean indices 0 to 4: the first four presses move the selection and the last
        // two stop at the end.
        for (int i = 0; i < 6; ++i)
            QVERIFY(model.handleKey(Qt::Key_Down));
        QCOMPARE(model.selectedIndex(), 4); // stops at the end
        // A scroll is asked for once per real move, so neither the first Up nor the two blocked
        // Downs add to the four.
        QCOMPARE(scrolls.size(), 4);
        // Hover does not move the selection until the mouse moves.
        model.rowHoverChanged(1, true);
        QCOMPARE(model.selectedIndex(), 4);
        // Mouse movement ends keyboard navigation; from then on a hover may select. Without this
        // rule, a list scrolling under a resting pointer would steal the selection.
        model.handleMouseMoved();
        model.rowHoverChanged(1, true);
        QCOMPARE(model.selectedIndex(), 1);
        // Leaving a row keeps it selected, so Enter still has a target.
        model.rowHoverChanged(1, false);
        QCOMPARE(model.selectedIndex(), 1);
        // False means not consumed, so the letter can go on to the text field.
        QVERIFY(!model.handleKey(Qt::Key_A));
        QVERIFY(model.handleKey(Qt::Key_Enter));
        QCOMPARE(dismissed, 1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).id, u"home"_qs);
        QVERIFY(model.handleKey(Qt::Key_Escape));
        QCOMPARE(dismissed, 2);
        // Return outside the list does nothing but is still consumed.
        model.setSelectedIndex(40);
        QVERIFY(model.handleKey(Qt::Key_Return));
        QCOMPARE(chosen.size(), 1);
    }

    // The rows follow the query in place: a longer query that keeps the
    // items changes only the search entry's row, the search's results come
    // in as rows, never a reset; the rows stay once the palette is gone, so
    // the panel fades out as it was.
    void rowsChangeInPlace()
    {
        // Declared before the model and owned by the test, because the rows must outlive the
        // palette that fills them.
        PaletteItemListModel rows;
        // Checks the model's consistency at each change signal and reports a broken rule as a
        // failure of this test.
        const QAbstractItemModelTester tester(
                &rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto rowIDs = [&rows] {
            QStringList list;
            for (int row = 0; row < rows.rowCount(); ++row)
                list.append(rows.index(row).data(PaletteItemListModel::ItemIDRole).toString());
            return list;
        };
        CommandPaletteModel::Inputs inputs;
        inputs.commands = fiveSuggestedOfSeven();
        inputs.agents = {agent(u"coder"_qs, u"Coder"_qs)};
        // Captures nothing, so the coroutine holds no reference to a closure that might go away.
        inputs.onSearch = [](QString) -> QCoro::Task<QList<SessionReference>> {
            co_return QList<SessionReference> {
                    {u"s1"_qs, u"Schedule review"_qs, SessionScope::defaultScope()}};
        };
        inputs.rows = &rows;
        auto model = std::make_unique<CommandPaletteModel>(std::move(inputs));
        QCOMPARE(model->rows(), &rows);
        QCOMPARE(rowIDs(), ids(model->items()));
        QCOMPARE(rows.index(0).data(PaletteItemListModel::KindRole).toString(), u"command"_qs);
        QCOMPARE(rows.index(0).data(PaletteItemListModel::TitleRole).toString(), u"New Task"_qs);
        QCOMPARE(rows.roleNames().value(PaletteItemListModel::IconRole), "iconName");

        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        model->setQuery(u"Sche"_qs);
        QCOMPARE(rowIDs(), (QStringList {u"task-search"_qs, u"command-schedules"_qs}));
        // Going from the blank list to this one is done by removing and inserting rows; no
        // surviving row changes its data.
        QCOMPARE(changed.size(), 0);
        model->setQuery(u"Sched"_qs);
        QCOMPARE(rowIDs(), (QStringList {u"task-search"_qs, u"command-schedules"_qs}));
        // From "Sche" to "Sched" the same two items remain, and just the search entry in row 0
        // shows the new text.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);

        // Drops the insertion of the search entry by the first query, so the count below covers
        // the search's results alone.
        inserted.clear();
        model->select(0);
        QTRY_VERIFY_WITH_TIMEOUT(model->searchResults().has_value(), 20000);
        QCOMPARE(rowIDs(), ids(model->items()));
        QVERIFY(rowIDs().contains(u"session-s1"_qs));
        // The search entry leaves, "command-schedules" stays in place and the session comes in, so
        // one insertion is expected.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(rows.index(rows.rowCount() - 1).data(PaletteItemListModel::KindRole).toString(),
                 u"session"_qs);

        const QStringList shown = rowIDs();
        model.reset();
        QCOMPARE(rowIDs(), shown);
        QCOMPARE(resets.size(), 0);
    }

    // The key events go to a plain window that knows nothing of the palette, so a change of
    // selection must come from the application filter.
    void keysReachThePaletteThroughTheApplicationFilter()
    {
        QWindow window;
        m_shell->setShowCommandPalette(true);
        CommandPaletteModel *model = m_shell->palette();
        QVERIFY(model);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(QCoreApplication::sendEvent(&window, &down));
        QCOMPARE(model->selectedIndex(), 1);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_qs);
        // The letter must not move the selection; it belongs to whatever has the focus.
        QCoreApplication::sendEvent(&window, &letter);
        QCOMPARE(model->selectedIndex(), 1);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(QCoreApplication::sendEvent(&window, &escape));
        QVERIFY(!m_shell->showCommandPalette());
        // The model is gone from the shell as soon as Escape is handled, so a pointer taken
        // earlier, such as model here, must not be used from this point.
        QVERIFY(!m_shell->palette());
        // Shown again, it starts afresh.
        m_shell->setShowCommandPalette(true);
        QCOMPARE(m_shell->palette()->selectedIndex(), 0);
        m_shell->setShowCommandPalette(false);
    }

    void agentOrSessionFocusesTheComposerLater()
    {
        QList<PaletteAgent> agents {agent(u"coder"_qs, u"Coder"_qs)};
        CommandPaletteModel::Inputs inputs;
        // With no commands, row 0 is the agent and row 1 the session.
        inputs.agents = agents;
        inputs.sessions = {session(u"s1"_qs)};
        int chosen = 0;
        inputs.onSelectAgent = [&](const PaletteAgent &) { ++chosen; };
        inputs.onSelectSession = [&](const SessionReference &) { ++chosen; };
        CommandPaletteModel model(std::move(inputs));
        QSignalSpy focus(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdFocusComposer);
        QElapsedTimer timer;
        // Started before the first choice, so the elapsed time covers at least the whole delay.
        timer.start();
        model.select(0);
        model.select(1);
        QCOMPARE(chosen, 2);
        // Both choices have run, but the focus request waits for the event loop, which has not yet
        // turned.
        QCOMPARE(focus.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(focus.size(), 2, 20000);
        // Qt's timers may fire slightly early, hence the allowance of 5 ms.
        QVERIFY(timer.elapsed() >= CommandPaletteModel::composerFocusDelayMs - 5);
    }

    // A press on a session's row reads ahead of its release; other rows
    // and indices out of range do nothing, and nothing is selected.
    void pressReachesSessionRowsOnly()
    {
        CommandPaletteModel::Inputs inputs;
        inputs.agents = {agent(u"coder"_qs, u"Coder"_qs)};
        inputs.sessions = {session(u"s1"_qs)};
        QStringList pressed;
        int chosen = 0;
        inputs.onPressSession = [&](const SessionReference &s) { pressed << s.id; };
        inputs.onSelectAgent = [&](const PaletteAgent &) { ++chosen; };
        inputs.onSelectSession = [&](const SessionReference &) { ++chosen; };
        CommandPaletteModel model(std::move(inputs));
        const int rows = int(model.items().size());
        // Runs from -1 to one past the last row: with two rows, that is -1, 0, 1 and 2, of which
        // row 1 alone is a session.
        for (int i = -1; i <= rows; ++i)
            model.press(i);
        QCOMPARE(pressed, QStringList {u"s1"_qs});
        QCOMPARE(chosen, 0);
    }

    // ---- Task search.

    void searchAgainstTheStandIn()
    {
        auto model = palette();
        model->setQuery(u"  hello "_qs);
        QCOMPARE(model->items().first().kind, ItemKind::taskSearch);
        model->select(0);
        QTRY_VERIFY_WITH_TIMEOUT(model->searchResults().has_value(), 20000);
        QVERIFY(!model->isSearching());
        // One entry per session, first hit wins; the scope from the agent.
        const QList<SessionReference> &results = *model->searchResults();
        QCOMPARE(results.size(), 3);
        QCOMPARE(results.at(0),
                 (SessionReference {u"s1"_qs, u"Title s1"_qs, SessionScope::named(u"coder"_qs)}));
        QCOMPARE(results.at(1).scope, SessionScope::defaultScope());
        QCOMPARE(results.at(2).scope, SessionScope::unknown());
        const QList<PaletteItem> list = model->items();
        QVERIFY(!ids(list).contains(u"task-search"_qs));
        QCOMPARE(list.at(model->selectedIndex()).id(), u"session-s1"_qs);
        // The spaces around the typed text are not sent, and an ordinary search carries no scope
        // parameter.
        QCOMPARE(m_stub.lastRequest(u"/sessions/search"_qs).value(u"target").toString(),
                 u"/sessions/search?q=hello"_qs);
        // A trailing space brings the search entry back.
        model->setQuery(u"  hello  "_qs);
        // Both texts trim to "hello", yet the results go away: they belong to the exact text
        // typed, not to the trimmed one.
        QCOMPARE(model->items().first().kind, ItemKind::taskSearch);
    }

    // Return on the search entry opens something: a first hit whose title
    // holds what was typed, or, with no conversation found, the page the
    // letters name ("sched" for Schedules). A first hit found only in its
    // text, a search started with the mouse, or nothing found and nothing
    // named, waits (the list, or "No results", shows what the search found).
    void returnOpensTheFirstHitByItsTitle_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<bool>("finds");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("selected");
        // Both titles returned by the fake search contain "weekly plan" in some case, so one
        // opened session shows that just the first hit is taken.
        QTest::newRow("title, by Return")
                << u"weekly plan"_qs << true << true << QStringList {u"s1"_qs} << QStringList {}
                << u"session-s1"_qs;
        QTest::newRow("text only, by Return") << u"invoices"_qs << true << true << QStringList {}
                                              << QStringList {} << u"session-s1"_qs;
        QTest::newRow("title, by a click") << u"weekly plan"_qs << false << true << QStringList {}
                                           << QStringList {} << u"session-s1"_qs;
        QTest::newRow("no conversation, a page named, by Return")
                << u"sched"_qs << true << false << QStringList {} << QStringList {u"schedules"_qs}
                << u"command-schedules"_qs;
        QTest::newRow("no conversation, a page named, by a click")
                << u"sched"_qs << false << false << QStringList {} << QStringList {}
                << u"command-schedules"_qs;
        // An empty expected selection stands for an empty list: the search entry has gone and
        // nothing took its place.
        QTest::newRow("nothing found, nothing named, by Return")
                << u"zzqx"_qs << true << false << QStringList {} << QStringList {} << QString();
    }
    void returnOpensTheFirstHitByItsTitle()
    {
        QFETCH(QString, query);
        QFETCH(bool, byReturn);
        QFETCH(bool, finds);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, commands);
        QFETCH(QString, selected);
        CommandPaletteModel::Inputs inputs;
        QStringList chosen;
        QStringList ran;
        int dismissed = 0;
        inputs.commands = fiveSuggestedOfSeven();
        inputs.onSelectSession = [&](const SessionReference &s) { chosen.append(s.id); };
        inputs.onSelectCommand = [&](const PaletteCommand &c) { ran.append(c.id); };
        inputs.dismiss = [&] { ++dismissed; };
        // The captured flag lives in the closure, not in the coroutine's frame. The body never
        // suspends, so it is read while the closure is still there.
        inputs.onSearch = [finds](QString) -> QCoro::Task<QList<SessionReference>> {
            if (!finds)
                co_return QList<SessionReference> {};
            co_return QList<SessionReference> {
                    {u"s1"_qs, u"The Weekly Plan"_qs, SessionScope::defaultScope()},
                    {u"s2"_qs, u"Weekly plan, older"_qs, SessionScope::defaultScope()}};
        };
        CommandPaletteModel model(std::move(inputs));
        model.setQuery(query);
        QCOMPARE(model.items().first().kind, ItemKind::taskSearch);
        // The two ways in start the same search; they differ in whether something may be opened
        // when the answer arrives.
        if (byReturn)
            QVERIFY(model.handleKey(Qt::Key_Return));
        else
            model.select(0);
        QTRY_VERIFY_WITH_TIMEOUT(model.searchResults().has_value(), 20000);
        QCOMPARE(chosen, opened);
        QCOMPARE(ran, commands);
        // The palette closes once for each thing opened and stays open when it waits for a choice.
        QCOMPARE(dismissed, int(opened.size() + commands.size()));
        if (selected.isEmpty())
            QVERIFY(model.items().isEmpty());
        else
            QCOMPARE(model.items().at(model.selectedIndex()).id(), selected);
    }

    void searchWithoutMatchesSelectsTheFirstEntry()
    {
        auto model = palette();
        model->setQuery(u"nothing matches this"_qs);
        wait(model->runTaskSearch());
        // An empty list and not an absent value: the search did finish, and found nothing.
        QCOMPARE(model->searchResults(), QList<SessionReference>());
        // Index 0 is kept even though there is no row for it, as the index always rests at a valid
        // starting point for the next list.
        QCOMPARE(model->selectedIndex(), 0);
    }

    void textArrivesIntactAndAllScopesAsksForThem()
    {
        const PaletteSessionSearch search {m_client};
        const QList<SessionReference> found = wait(search.search(u"a+b&c#d%"_qs, true));
        QCOMPARE(found.size(), 1);
        // Of the seeded sessions, s1 alone holds this text, so finding it shows that the
        // characters survived the journey.
        QCOMPARE(found.first().id, u"s1"_qs);
        // Each special character is percent-encoded: + as %2B, & as %26, # as %23 and % as %25. A
        // bare & would end the parameter and a bare # the query. The true argument adds scope=all.
        QCOMPARE(m_stub.lastRequest(u"/sessions/search"_qs).value(u"target").toString(),
                 u"/sessions/search?q=a%2Bb%26c%23d%25&scope=all"_qs);
    }

    // An error status, a body that is not JSON and a refused connection give the same outcome, an
    // empty list, so a caller needs no error path. failNext covers one request, which is why it is
    // called again before the second search.
    void failuresGiveAnEmptyList()
    {
        m_stub.failNext(u"GET"_qs, u"/sessions/search"_qs, 500, R"({"error":"boom"})");
        const PaletteSessionSearch search {m_client};
        QCOMPARE(wait(search.search(u"hello"_qs, false)), QList<SessionReference>());
        m_stub.failNext(u"GET"_qs, u"/sessions/search"_qs, 200, "not json");
        QCOMPARE(wait(search.search(u"hello"_qs, false)), QList<SessionReference>());
        const PaletteSessionSearch stopped {
                std::make_shared<const DaemonClient>(vantor::test::closedPort())};
        QCOMPARE(wait(stopped.search(u"hello"_qs, false)), QList<SessionReference>());
    }

    void searchAnsweredAfterTheTextChangedIsDropped()
    {
        auto model = palette();
        // Holds the answer back long enough for the text to change while the search is still
        // running.
        m_stub.delayNext(u"GET"_qs, u"/sessions/search"_qs, 300);
        model->setQuery(u"hello"_qs);
        model->select(0);
        QVERIFY(model->isSearching());
        // One search at a time.
        model->select(0);
        model->setQuery(u"hello world"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isSearching(), 20000);
        // The late answer belongs to "hello", so under "hello world" the results stay absent, not
        // empty, and the search entry can be offered again.
        QVERIFY(!model->searchResults());
        // Neither the second choice nor the change of text started another request.
        QCOMPARE(m_stub.requests(u"/sessions/search"_qs).size(), 1);
    }

    void closingMidSearchLeavesNothingBehind()
    {
        m_stub.delayNext(u"GET"_qs, u"/sessions/search"_qs, 300);
        m_shell->setShowCommandPalette(true);
        // Becomes null when the model is deleted, so its end can be awaited without touching freed
        // memory.
        QPointer<CommandPaletteModel> model = m_shell->palette();
        model->setQuery(u"hello"_qs);
        model->select(0);
        QVERIFY(model->isSearching());
        m_shell->setShowCommandPalette(false);
        QTRY_VERIFY_WITH_TIMEOUT(model.isNull(), 20000);
        // Longer than the 300 ms delay, so the answer comes in while the shell is alive but its
        // palette is gone.
        QTest::qWait(500); // the answer arrives to nobody
        m_shell.reset();   // and the shell may go too
    }
};

// Provides the application object that the window, the timers and the key filter need. The class
// is declared in a .cpp file, so moc's output for it has to be included below.
QTEST_MAIN(TestCommandPalette)
#include "tst_command_palette.moc"

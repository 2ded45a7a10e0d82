// The organize-and-filter menu's items and actions without QML, over the real
// chat model, inbox and projects store against orlo-stub: when filters count
// as active, which items show and which are checked, what each choice stores,
// persists and reloads, Clear filters, and two quick Clear filters whose
// older reload answers last; the menus' and the agent filter's list models.
#include "app/sidebar/DaemonSidebarView.h"
#include "app/sidebar/SessionListControls.h"

#include "chat/ChatModelFixture.h"
#include "engine/history/MessagesInboxViewModel.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vantor;
using namespace vantor::chattest;
using namespace Qt::StringLiterals;

namespace {

// Runs this thread's event loop until done() holds or ms have passed, so queued work and replies
// from the stub can be handled while a test waits. A condition that already holds returns without
// processing any event.
template<typename Done>
bool spin(Done &&done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met in the last pass before the timeout still
    // counts. done() therefore runs at least twice and must have no side effects.
    return done();
}

// Keeps the menu's order, so comparing the result checks both which items are there and where they
// stand.
QStringList values(const QList<SidebarMenuItem> &items)
{
    QStringList out;
    for (const SidebarMenuItem &item : items)
        out << item.value;
    return out;
}

// Gives a list rather than one value, so a menu with no check, or with two, shows up as a
// difference: the source "direct" yields an empty list.
QStringList checked(const QList<SidebarMenuItem> &items)
{
    QStringList out;
    for (const SidebarMenuItem &item : items) {
        if (item.checked)
            out << item.value;
    }
    return out;
}

// The path serves as both id and cwd, so choosing the project stores the path as the filter's ID.
// The title is the last path segment: "/w/app" becomes "app".
SessionProjectOption option(const QString &path, bool pinned = false)
{
    SessionProjectOption o;
    o.id = path;
    o.cwd = path;
    o.title = path.section(u'/', -1);
    o.isPinned = pinned;
    return o;
}

// Matches no organisation or status value used here, so finding it still in the defaults means
// nothing was written over it.
const QString sentinel = u"untouched"_s;

// Rebuilds the items from the model's roles, so a model can be compared with the list it mirrors
// in a single ==. The initialiser order must follow the fields of SidebarMenuItem: value, title,
// checked, pinned.
QList<SidebarMenuItem> rowsOf(const SidebarMenuListModel &model)
{
    using R = SidebarMenuListModel::Role;
    QList<SidebarMenuItem> rows;
    for (int at = 0; at < model.rowCount(); ++at) {
        const QModelIndex i = model.index(at);
        rows.append({i.data(R::ValueRole).toString(), i.data(R::TitleRole).toString(),
                     i.data(R::CheckedRole).toBool(), i.data(R::IsPinnedRole).toBool()});
    }
    return rows;
}

// One key per row: "*" for the all-agents row, "=" plus the ID for an agent. The prefix keeps the
// default agent, whose ID is empty and whose key is therefore "=", apart from the all-agents row.
QStringList agentKeysOf(const SidebarAgentListModel &model)
{
    using R = SidebarAgentListModel::Role;
    QStringList keys;
    for (int at = 0; at < model.rowCount(); ++at) {
        const QModelIndex i = model.index(at);
        keys.append(i.data(R::IsAllRowRole).toBool() ? u"*"_s
                                                     : u"="_s + i.data(R::AgentIDRole).toString());
    }
    return keys;
}

} // namespace

class TestSidebarFilterMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    // Valid only between init() and cleanup(); outside them the pointer is null.
    test::StubEngineProcess &stub() { return *m_stub; }

    // Counts the GET requests for /sessions that the stub has recorded. Each test has a new stub,
    // so the count starts at 0. It shows that a request reached the stub, not that its answer has
    // been applied to the model.
    int sessionLoads()
    {
        int n = 0;
        for (const QJsonValue &r : stub().requests(u"/sessions"_s))
            n += r.toObject().value(u"method"_s).toString() == u"GET";
        return n;
    }

    // The order of the members matters. The inbox is built with the fixture's clock, and the view
    // gets pointers to the model, inbox and projects store, so those come first. Destruction runs
    // the other way: the controls go before the view they point to, and the view before everything
    // it uses.
    struct Harness
    {
        Fixture f;
        ProjectsFixture projects;
        MessagesInboxViewModel inbox {f.clock};
        std::unique_ptr<DaemonSidebarView> view;
        SessionListControls controls;

        // Folder support from the start: a later change reloads the list.
        explicit Harness(bool folders = false)
        {
            f.model.setSupportsFolderGrouping(folders);
            f.model.setProjectsStore(&projects.store);
            // The environment carries plain pointers to members of this harness. The view owns
            // none of them.
            DaemonSidebarView::Environment env;
            env.model = &f.model;
            env.inbox = &inbox;
            env.projects = &projects.store;
            env.clock = &f.clock;
            view = std::make_unique<DaemonSidebarView>(std::move(env));
            controls.setSidebar(view.get());
        }
        DaemonChatViewModel &m() { return f.model; }
        // Asks the model for the full key, so the tests check the entry the model itself uses
        // without repeating how it is formed.
        QString key(const QString &name)
        {
            return m().sidebarSessions()->sidebarPreferenceKey(name);
        }
        // Stored values a persist would overwrite.
        void markStored()
        {
            f.defaults.setValue(key(u"organization"_s), sentinel);
            f.defaults.setValue(key(u"status"_s), sentinel);
        }
        // Means something only after markStored(), since an unset key also differs from the
        // sentinel. Looking at the organisation alone is enough even for a status or filter
        // change, because a persist rewrites it along with the rest; clearFilters() relies on
        // that.
        bool persisted() { return f.defaults.string(key(u"organization"_s)) != sentinel; }
    };

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no requests, sessions
    // or failure rules carry over from one to the next.
    void init()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // The port is read only after start() has succeeded, and the variable is set before the
        // test body builds its Harness.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    // Also runs after a failed test, so the variable never points the next one at a stub that has
    // gone.
    void cleanup()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    void activeFilters_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("agent");
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QStringList>("checkedSources");
        QTest::newRow("none") << u"all"_s << false << false << u"all"_s << false
                              << QStringList {u"all"_s};
        QTest::newRow("slack only")
                << u"slack"_s << false << false << u"all"_s << true << QStringList {u"slack"_s};
        // The inbox accepts "direct" but the menu has no item for it, so the filter counts as
        // active while no source is checked.
        QTest::newRow("direct, set elsewhere")
                << u"direct"_s << false << false << u"all"_s << true << QStringList();
        QTest::newRow("an agent") << u"all"_s << true << false << u"all"_s << true
                                  << QStringList {u"all"_s};
        // The harness here is built without folder support, and the project filter must count all
        // the same.
        QTest::newRow("a project without folder grouping")
                << u"all"_s << false << true << u"all"_s << true << QStringList {u"all"_s};
        QTest::newRow("completed")
                << u"all"_s << false << false << u"completed"_s << true << QStringList {u"all"_s};
    }
    void activeFilters()
    {
        QFETCH(QString, source);
        QFETCH(bool, agent);
        QFETCH(bool, project);
        QFETCH(QString, status);
        QFETCH(bool, active);
        QFETCH(QStringList, checkedSources);
        Harness h;
        // Set up before the filters, so that it sees every change they cause.
        QSignalSpy changes(&h.controls, &SessionListControls::changed);
        h.inbox.setChannelFilterText(source);
        if (agent)
            h.m().sidebarSessions()->setSidebarAgentFilter(chattest::agent(u"scout"_s, u"Scout"_s));
        if (project)
            h.m().sidebarSessions()->setSidebarProjectFilterID(u"/w/app"_s);
        // The dereference needs a known raw value, so a new row must use a status the parser
        // accepts.
        h.m().sidebarSessions()->setSidebarStatusFilter(*sidebarSessionStatusFilterFromRawValue(status));
        QCOMPARE(h.controls.hasActiveFilters(), active);
        // In the "none" row both setters are given the value already in force, which must not
        // signal a change. In the other rows at least one signal is due; how many is left open.
        QCOMPARE(!changes.isEmpty(), active);
        QCOMPARE(values(h.controls.sourceItems()),
                 QStringList({u"all"_s, u"favorite"_s, u"slack"_s, u"wecom"_s, u"scheduled"_s,
                              u"other"_s}));
        QCOMPARE(checked(h.controls.sourceItems()), checkedSources);
        // The positions are sure here because the full order was compared above, and a failed
        // QCOMPARE returns from the test.
        QCOMPARE(h.controls.sourceItems().at(2).title, u"Slack"_s);
        QCOMPARE(h.controls.sourceItems().at(3).title, u"WeCom"_s);
    }

    // Which organisations show, which is checked, and what a choice stores.
    void organisation()
    {
        Harness h;
        h.m().sidebarSessions()->setSessionListOrganization(SessionListOrganization::byFolder);
        QCOMPARE(values(h.controls.organizeItems()), QStringList({u"byDate"_s, u"singleList"_s}));
        // Stored by folder without folder grouping: by date is in force.
        QCOMPARE(checked(h.controls.organizeItems()), QStringList {u"byDate"_s});
        QVERIFY(!h.controls.showsProjectMenu());

        h.markStored();
        // By date is already shown as checked, but the stored value is still by folder. The choice
        // is measured against the stored value, so this one is a change and is written.
        h.controls.chooseOrganization(u"byDate"_s);
        QCOMPARE(h.m().sidebarSessions()->sessionListOrganization(), SessionListOrganization::byDate);
        QCOMPARE(h.f.defaults.string(h.key(u"organization"_s)), std::optional(u"byDate"_s));
        // The stored one again: nothing is persisted.
        h.markStored();
        h.controls.chooseOrganization(u"byDate"_s);
        QVERIFY(!h.persisted());
        // A value that names no organisation is dropped before anything is stored, so the sentinel
        // stays.
        h.controls.chooseOrganization(u"nonsense"_s);
        QVERIFY(!h.persisted());

        h.m().setSupportsFolderGrouping(true); // the sidebar reloads for it
        QVERIFY(spin([&] { return sessionLoads() == 1; }));
        // The second of two switches: with neither the menu has two items, with folder grouping
        // and projects both supported it has four.
        h.projects.setSupported(true);
        QVERIFY(spin([&] { return h.controls.organizeItems().size() == 4; }));
        // By project's stored form is "byProjectEntity", by folder's "byProject".
        QCOMPARE(values(h.controls.organizeItems()),
                 QStringList({u"byProjectEntity"_s, u"byProject"_s, u"byDate"_s, u"singleList"_s}));
        h.controls.chooseOrganization(u"byProjectEntity"_s);
        QCOMPARE(checked(h.controls.organizeItems()), QStringList {u"byProjectEntity"_s});
        QVERIFY(h.controls.showsProjectMenu());
        QTRY_COMPARE_WITH_TIMEOUT(sessionLoads(), 1, 20000);
    }

    void statusAndSource()
    {
        Harness h;
        QCOMPARE(values(h.controls.statusItems()),
                 QStringList({u"all"_s, u"needsAttention"_s, u"inProgress"_s, u"completed"_s}));
        QCOMPARE(checked(h.controls.statusItems()), QStringList {u"all"_s});
        h.markStored();
        // Already in force, so nothing is written.
        h.controls.chooseStatus(u"all"_s);
        QVERIFY(!h.persisted());
        h.controls.chooseStatus(u"completed"_s);
        QCOMPARE(h.m().sidebarSessions()->sidebarStatusFilter(), SidebarSessionStatusFilter::completed);
        QCOMPARE(h.f.defaults.string(h.key(u"status"_s)), std::optional(u"completed"_s));
        QCOMPARE(checked(h.controls.statusItems()), QStringList {u"completed"_s});

        h.markStored();
        // The source lives in the inbox, not among the sidebar's stored preferences: the channel
        // filter changes while the sentinel stays in place.
        h.controls.chooseSource(u"slack"_s);
        QCOMPARE(h.inbox.channelFilter(), ChannelBucket::slack);
        QVERIFY(!h.persisted());
        h.controls.chooseSource(u"direct"_s); // not offered
        QCOMPARE(h.inbox.channelFilter(), ChannelBucket::slack);
        // Choosing the sort order must leave the source filter as it was.
        h.controls.chooseSortRecent();
        QCOMPARE(h.inbox.channelFilter(), ChannelBucket::slack);
        // Lets queued work run before the count, so a reload waiting in the queue is not missed.
        // Neither the status nor the source choices above may ask the engine for sessions.
        test::runQueuedWork();
        QCOMPARE(sessionLoads(), 0);
    }

    void projects()
    {
        Harness h(true);
        // The options are handed straight to the model, so the test needs no load to fill the menu
        // and the counts below start from 0.
        h.m().sidebarSessions()->setSessionProjectOptions({option(u"/w/pinned"_s, true), option(u"/w/app"_s)});
        // With no project filter set, the "all projects" entry is the checked one.
        QVERIFY(h.controls.allProjectsChecked());
        const QList<SidebarMenuItem> items = h.controls.projectItems();
        QCOMPARE(values(items), QStringList({u"/w/pinned"_s, u"/w/app"_s}));
        QVERIFY(items[0].isPinned && !items[1].isPinned);
        QCOMPARE(items[1].title, u"app"_s);

        // The filter and its check change within the call, while the reload follows through the
        // event loop and has to be waited for.
        h.controls.chooseProject(u"/w/app"_s);
        QCOMPARE(h.m().sidebarSessions()->sidebarProjectFilterID(), std::optional(u"/w/app"_s));
        QCOMPARE(checked(h.controls.projectItems()), QStringList {u"/w/app"_s});
        QVERIFY(!h.controls.allProjectsChecked());
        QVERIFY(spin([&] { return sessionLoads() == 1; }));
        QCOMPARE(h.f.defaults.string(h.key(u"projectFilter"_s)), std::optional(u"/w/app"_s));
        // The project already filtered: nothing.
        h.controls.chooseProject(u"/w/app"_s);
        test::runQueuedWork();
        QCOMPARE(sessionLoads(), 1);
        // Clears the filter to no value rather than to an empty ID, and that change loads the list
        // a second time.
        h.controls.chooseAllProjects();
        QVERIFY(!h.m().sidebarSessions()->sidebarProjectFilterID());
        QVERIFY(spin([&] { return sessionLoads() == 2; }));
    }

    // The menus' models read what the lists say, in their order, after every
    // change; a check that moves changes rows in place.
    void menuModels()
    {
        Harness h(true);
        SessionListControls &c = h.controls;
        const QList<SidebarMenuListModel *> models {c.organizeRows(), c.projectRows(),
                                                    c.statusRows(), c.sourceRows()};
        // The testers watch each model's signals and structure through all the changes below and
        // report a broken sequence as a test failure. They are attached before the first change.
        std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
        for (SidebarMenuListModel *model : models)
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                    model, QAbstractItemModelTester::FailureReportingMode::QtTest));
        // Compares all four menus after each step, not only the one just changed, so a change that
        // leaves another menu's model behind is caught as well.
        const auto same = [&] {
            return rowsOf(*c.organizeRows()) == c.organizeItems()
                    && rowsOf(*c.projectRows()) == c.projectItems()
                    && rowsOf(*c.statusRows()) == c.statusItems()
                    && rowsOf(*c.sourceRows()) == c.sourceItems();
        };
        QVERIFY(same());
        QCOMPARE(c.statusRows()->rowCount(), 4);
        QCOMPARE(c.sourceRows()->rowCount(), 6);

        // Both spies are attached before the choice, to tell an update in place from rows taken
        // out and put back.
        QSignalSpy statusRemoved(c.statusRows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy statusChanged(c.statusRows(), &QAbstractItemModel::dataChanged);
        c.chooseStatus(u"completed"_s);
        QVERIFY(same());
        QCOMPARE(statusRemoved.size(), 0);
        // Of the four rows only two differ, and each sends its own signal; "needsAttention" and
        // "inProgress" stay silent.
        QCOMPARE(statusChanged.size(), 2); // all off, completed on
        c.chooseSource(u"slack"_s);
        QVERIFY(same());

        h.m().sidebarSessions()->setSessionProjectOptions({option(u"/w/pinned"_s, true), option(u"/w/app"_s)});
        QVERIFY(same());
        QCOMPARE(c.projectRows()->rowCount(), 2);
        c.chooseProject(u"/w/app"_s);
        QVERIFY(same());
        h.projects.setSupported(true);
        QVERIFY(spin([&] { return c.organizeRows()->rowCount() == 4; }));
        QVERIFY(same());
        // A new order, then a project gone.
        h.m().sidebarSessions()->setSessionProjectOptions({option(u"/w/app"_s), option(u"/w/pinned"_s, true)});
        QVERIFY(same());
        // Created after the reordering, so it counts only the removal that follows: two rows
        // become one, with a single signal.
        QSignalSpy projectCount(c.projectRows(), &SidebarMenuListModel::countChanged);
        h.m().sidebarSessions()->setSessionProjectOptions({option(u"/w/app"_s)});
        QVERIFY(same());
        QCOMPARE(projectCount.size(), 1);
        // Read by name through the meta-object, the way a QML binding would reach it.
        QCOMPARE(c.projectRows()->property("count").toInt(), 1);
    }

    // The agent filter's rows: all agents first, then the model's agents in
    // its order; a reload of the same agents changes nothing.
    void agentFilterModel()
    {
        Harness h;
        // The view owns this model, so the reference holds as long as the harness does.
        SidebarAgentListModel &rows = *h.view->agentRows();
        QAbstractItemModelTester tester(&rows,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The all-agents row is there even before any agents have been set.
        QCOMPARE(agentKeysOf(rows), QStringList {u"*"_s});
        QList<DaemonChatViewModel::AgentItem> agents {
                DaemonChatViewModel::AgentItem::defaultAgent(), agent(u"scout"_s, u"Scout"_s),
                agent(u"writer"_s, u"Writer"_s)};
        h.m().setAgents(agents);
        QCOMPARE(agentKeysOf(rows), QStringList({u"*"_s, u"="_s, u"=scout"_s, u"=writer"_s}));
        // The names leave out the all-agents row: four rows, three names. A position in this list
        // is therefore one less than the agent's row.
        QCOMPARE(rows.displayNames(),
                 QStringList({agents[0].displayName, u"Scout"_s, u"Writer"_s}));
        // Row 0 is all agents and row 1 the default agent, so row 2 is agents[1], the scout.
        QCOMPARE(rows.index(2).data(SidebarAgentListModel::AgentRole).toMap().value(u"id"_s),
                 QVariant(u"scout"_s));

        QSignalSpy changed(&rows, &SidebarAgentListModel::agentsChanged);
        h.m().setAgents(agents);
        QCOMPARE(changed.size(), 0);
        // The swap gives default, writer, scout, and dropping the last leaves default, writer. The
        // update must still be announced with one signal.
        std::swap(agents[1], agents[2]);
        agents.removeLast();
        h.m().setAgents(agents);
        QCOMPARE(agentKeysOf(rows), QStringList({u"*"_s, u"="_s, u"=writer"_s}));
        QCOMPARE(changed.size(), 1);
    }

    // Every filter at once: the source at once, then the model's filters,
    // one persist and one reload; the organisation stays.
    void clearFilters()
    {
        Harness h(true);
        // Not the by-date order, so the check at the end can tell an organisation that was kept
        // from one that was reset.
        h.m().sidebarSessions()->setSessionListOrganization(SessionListOrganization::singleList);
        h.inbox.setChannelFilter(ChannelBucket::slack);
        h.m().sidebarSessions()->setSidebarAgentFilter(chattest::agent(u"scout"_s, u"Scout"_s));
        h.m().sidebarSessions()->setSidebarProjectFilterID(u"/w/app"_s);
        h.m().sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::completed);
        QVERIFY(h.controls.hasActiveFilters());
        // Marked only after the filters are set, so that whatever replaces the sentinels was
        // written by clearFilters().
        h.markStored();
        QSignalSpy agentChanges(h.m().sidebarSessions(),
                                &ChatSidebarSessions::sidebarAgentFilterChanged);
        QSignalSpy sourceChanges(&h.inbox, &MessagesInboxViewModel::channelFilterChanged);
        h.controls.clearFilters();
        // Checked without running the event loop: the source must be reset, with one signal, by
        // the time the call returns.
        QCOMPARE(sourceChanges.size(), 1);
        QCOMPARE(h.inbox.channelFilter(), ChannelBucket::all);
        QCOMPARE(agentChanges.size(), 1);
        QVERIFY(!h.m().sidebarSessions()->sidebarAgentFilter());
        QVERIFY(!h.m().sidebarSessions()->sidebarProjectFilterID());
        QCOMPARE(h.m().sidebarSessions()->sidebarStatusFilter(), SidebarSessionStatusFilter::all);
        // The organisation did not change, yet its entry is written again with the rest.
        QVERIFY(h.persisted());
        QCOMPARE(h.f.defaults.string(h.key(u"status"_s)), std::optional(u"all"_s));
        // No project filter means no stored entry at all, not an empty string.
        QVERIFY(!h.f.defaults.string(h.key(u"projectFilter"_s)));
        QCOMPARE(h.m().sidebarSessions()->sessionListOrganization(), SessionListOrganization::singleList);
        QVERIFY(!h.controls.hasActiveFilters());
        // Four filters were cleared but only one load may follow. The count is read again after
        // the queued work has run, to catch a second one.
        QVERIFY(spin([&] { return sessionLoads() == 1; }));
        test::runQueuedWork();
        QCOMPARE(sessionLoads(), 1);
    }

    // Two quick Clear filters: two reloads; the first answers last with an
    // older page, and the model keeps the newer one.
    void twoQuickClearFiltersKeepTheNewerPage()
    {
        // Seeds the stub's real session list, which is what an ordinary load returns.
        stub().controlCall("POST", u"/control/sessions"_s,
                           QJsonDocument(QJsonObject {{u"id"_s, u"s-new"_s},
                                                      {u"title"_s, u"New"_s},
                                                      {u"msg_count"_s, 1},
                                                      {u"created_at"_s, u"2026-12-01T10:00:00Z"_s}})
                                   .toJson());
        // A complete answer to a session load, with one session that the stub's own list does not
        // hold, so the id tells which answer the model kept.
        const QJsonObject oldPage {
                {u"sessions"_s,
                 QJsonArray {QJsonObject {{u"id"_s, u"s-old"_s},
                                          {u"title"_s, u"Old"_s},
                                          {u"msg_count"_s, 1},
                                          {u"created_at"_s, u"2026-11-01T10:00:00Z"_s}}}},
                {u"projects"_s, QJsonArray {}},
                {u"total"_s, 1},
                {u"has_more"_s, false}};
        // Set up for one GET of /sessions only: the first is answered with the old page after 700
        // ms, though with status 200, and the second gets the stub's real list at once. This has
        // to be in place before the first load.
        stub().controlCall(
                "POST", u"/control/fail"_s,
                QJsonDocument(QJsonObject {{u"method"_s, u"GET"_s},
                                           {u"path"_s, u"/sessions"_s},
                                           {u"status"_s, 200},
                                           {u"body"_s,
                                            QString::fromUtf8(QJsonDocument(oldPage).toJson())},
                                           {u"delay_ms"_s, 700},
                                           {u"count"_s, 1}})
                        .toJson());
        Harness h;
        h.m().sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::completed);
        h.controls.clearFilters();
        // The first request must have reached the stub before the second clear. That puts the
        // delayed answer on the first load and keeps the two reloads apart.
        QVERIFY(spin([&] { return sessionLoads() == 1; }));
        // No filter is active any more, yet clearing again still reloads. It has to happen within
        // the 700 ms, so that the two loads overlap.
        h.controls.clearFilters();
        QVERIFY(spin([&] { return sessionLoads() == 2; }));
        // Returns the whole list, so a model that merged the two pages would fail just like one
        // that took the older page.
        const auto ids = [&] {
            QStringList out;
            for (const DaemonSession &s : h.m().sidebarSessions()->sidebarSessionPager().sessions)
                out << s.id;
            return out;
        };
        QVERIFY(spin([&] { return ids() == QStringList {u"s-new"_s}; }));
        // A fixed wait, because the condition already holds and spin() would return at once. 1000
        // ms is longer than the 700 ms delay, so the late answer has its chance to replace the
        // list.
        QTest::qWait(1000); // the older page has arrived and was dropped
        QCOMPARE(ids(), QStringList {u"s-new"_s});
    }
};

// Runs the tests with a QCoreApplication, which supplies the event loop without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSidebarFilterMenu)
#include "tst_sidebar_filter_menu.moc"

// The agents page model: the list rules as tables, keyboard steps, the
// selection's consistency with the agent list and the open editor, the
// unsaved-changes guard with its alert, the editor's actions, "Create in
// chat", the removal confirmation; the three loading tasks against an
// engine in memory (staleness, cancellation, the default agent's memory
// file, the default capacity); the detail snapshot builders; and the detail
// pane's own state; the texts and measures of the page's views; the
// create-agent sheet's steps, name rule and single creation.

#include "app/agents/editor/AgentEditorFiles.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentDetailPaneState.h"
#include "app/agents/list/AgentDetailSnapshot.h"
#include "app/agents/list/AgentPagePresentation.h"
#include "app/agents/list/AgentSplitView.h"
#include "app/agents/list/CreateAgentSheetModel.h"
#include "app/shell/NewSessionPayload.h"
#include "core/SuggestionPrompts.h"
#include "design/feedback/ToastManager.h"
#include "engine/agents/AgentEditorClient.h"
#include "engine/agents/AgentRecords.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/SkillRecords.h"
#include "platform/AppNotifications.h"
#include "platform/AsyncGate.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/QueuedWork.h"
#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::wait;
using AgentItem = AgentSplitView::AgentItem;
using Agents = QList<AgentItem>;
using EditingAgent = AgentSplitView::EditingAgent;
using Filter = AgentSplitView::AgentListFilter;
using ApprovalMode = AgentDetailSnapshot::ApprovalMode;
using Hint = AgentDetailPaneState::DetailHint;
using Mode = AgentDetailPaneState::Mode;

namespace {

// Suspends the caller for a 1 ms timer, so that a fake answer arrives through the event loop and
// not inside the call that asked for it. Tests can then look at the loading state between the
// request and its answer.
QCoro::Task<> oneTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

// Builds the record through AgentDetail::fromJson, so a test can leave a field out of the JSON and
// see what its absence turns into.
AgentDetail detailOf(const QByteArray &json)
{
    return AgentDetail::fromJson(json::Reader(json::parseObject(json)));
}

// The id doubles as the name, which lets a test use one string for the selection, for the editor
// and for the lookup in FakeClient::details. The display name is separate because sorting and
// searching go by it.
AgentItem agent(const QString &id, const QString &displayName, bool builtin = false,
                bool override = false)
{
    AgentItem item;
    item.id = id;
    item.name = id;
    item.displayName = displayName;
    item.isBuiltin = builtin;
    item.isOverride = override;
    return item;
}

// Leaves id and name unset. Throughout these tests QString() names the default agent, whereas
// std::nullopt means that nothing is selected, so the two must not be swapped.
AgentItem defaultItem()
{
    AgentItem item;
    item.displayName = u"Default"_qs;
    return item;
}

QStringList namesOf(const Agents &agents)
{
    QStringList names;
    for (const AgentItem &item : agents)
        names.append(item.displayName);
    return names;
}

// An engine in memory: details by name, the installed skills, failures by
// call, and calls held back until a test lets them go.
class FakeClient : public AgentEditorClient
{
public:
    QMap<QString, AgentDetail> details;
    // Without a value listSkills() throws a 500. That differs from an empty list, which is a good
    // answer with nothing installed.
    std::optional<QList<SkillSummary>> skills = QList<SkillSummary>();
    QMap<QString, std::shared_ptr<platform::AsyncGate>> holds; // by "call agent"
    // The logged calls in the order they began. An entry is written before the call can be held,
    // so a test may wait for it here while the answer is still outstanding.
    QStringList calls;

    // Puts a new gate under the key, replacing an earlier one. Call it before the request it is
    // meant to stop.
    void hold(const QString &key) { holds.insert(key, std::make_shared<platform::AsyncGate>()); }
    // Needs an earlier hold() of the same key, because the gate found in the map is used directly.
    void release(const QString &key) { holds.value(key)->open(); }

    // The map is read after the wait, so the answer reflects what it holds when the call is let
    // go, not when it was made. A name that is not there gives a 404, which is how a test makes a
    // detail load fail.
    QCoro::Task<AgentDetail> agentDetail(QString name) override
    {
        co_await step(u"detail "_qs + name);
        if (!details.contains(name))
            throw DaemonClientError::serverError(404, u"Agent not found"_qs);
        co_return details.value(name);
    }
    QCoro::Task<QList<SkillSummary>> listSkills() override
    {
        co_await step(u"skills"_qs);
        if (!skills)
            throw DaemonClientError::serverError(500, u"down"_qs);
        co_return QList<SkillSummary>(*skills);
    }
    QCoro::Task<ConfigStatusResponse> getConfigStatus() override
    {
        co_await step(u"configStatus"_qs);
        co_return ConfigStatusResponse();
    }
    QCoro::Task<DaemonStatus> status() override
    {
        co_await step(u"status"_qs);
        co_return DaemonStatus();
    }
    // This call and the others that answer without step() neither appear in the log nor can be
    // held back.
    QCoro::Task<ReloadResponse> reloadConfig() override { co_return ReloadResponse(); }
    QCoro::Task<> deleteAgent(QString) override { co_return; }
    // Refused by the engine: the calls named here.
    QSet<QString> refused;
    // One key, such as "disable csv", serves the log, the gate and the refusal. The refusal is
    // looked up after the gate, so a held save fails at the moment it is released.
    QCoro::Task<> setSkillDisabledForDefaultAgent(QString name) override
    {
        const QString key = u"disable "_qs + name;
        co_await step(key);
        if (refused.contains(key))
            throw DaemonClientError::serverError(500, u"cannot store the agent"_qs);
    }
    QCoro::Task<> clearSkillDisabledForDefaultAgent(QString) override { co_return; }
    QCoro::Task<> addDefaultDisabledMCPServer(QString) override { co_return; }
    QCoro::Task<> removeDefaultDisabledMCPServer(QString) override { co_return; }

private:
    // Logs the call, gives the event loop a turn and then looks for a gate, so a hold() placed
    // just after the request still catches it. The local shared_ptr keeps the gate alive while the
    // call waits, even if hold() replaces the map's entry meanwhile.
    QCoro::Task<> step(QString key)
    {
        calls.append(key);
        co_await oneTurn();
        if (const std::shared_ptr<platform::AsyncGate> gate = holds.value(key))
            co_await *gate;
    }
};

// Makes the missing folders first, since the engine's home does not exist in a fresh temporary
// folder. QVERIFY returns from this helper and not from the calling test. The file is closed when
// the helper ends, so a page built afterwards reads the full content.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Without a value the engine has said nothing about the default agent, and the skill counts as
// enabled; defaultCapacity() shows the three cases side by side.
SkillSummary skill(const QString &name, std::optional<bool> disabled)
{
    SkillSummary summary;
    summary.name = name;
    summary.defaultAgentDisabled = disabled;
    return summary;
}

} // namespace

class TestAgentSplitView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Shared by the page and the editor, so that one log shows the requests of both.
    std::shared_ptr<FakeClient> m_client;
    // The page gets this as a plain pointer, so the editor has to outlive it. Being declared
    // before m_page it is destroyed after it, and cleanup() keeps the same order.
    std::unique_ptr<AgentEditorViewModel> m_editor;
    std::unique_ptr<AgentSplitView> m_page;

    // Lies inside the temporary folder, so memory files are written and moved there and not in a
    // real home.
    QString engineHome() const { return m_home.path() + u"/.morvane"_qs; }

    // A page with the agents, its editor's view model on the same engine.
    AgentSplitView &page(const Agents &agents, bool appear = true)
    {
        // Replaces the page of an earlier call. The editor and the agents are handed over before
        // appear(), which picks the first selection and starts the loads; with appear set to false
        // a test sees the page before either has happened.
        m_page = std::make_unique<AgentSplitView>(m_client, engineHome());
        m_page->setAgentEditorVM(m_editor.get());
        m_page->setAgents(agents);
        if (appear)
            m_page->appear();
        return *m_page;
    }
    // The editor open on `name` with a change not saved yet.
    void openEditorWithChanges(const QString &name)
    {
        m_page->editAgent(name);
        // The edit has to come after the load, so that it is a change against a loaded agent.
        // init() gives the agents the prompt "p", hence "changed" differs from it.
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->snapshot().has_value() && !m_editor->isLoading(), 20000);
        m_editor->setPrompt(u"changed"_qs);
        QVERIFY(m_editor->hasUnsavedChanges());
    }
    // Waits for the detail load and then lets the event loop run for a further 20 ms. The loading
    // mark does not cover the default agent's capacity, so tests that need the counts wait for
    // them separately.
    void settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->detailIsLoading(), 20000);
        QTest::qWait(20);
    }

    // The engine's order differs from the row order on purpose: the rows read Default, Alpha,
    // alpha2, beta, while the indices 0 to 3 here are Default, beta, alpha and a2. Tests that
    // write agents[1] therefore change the last row.
    const Agents m_three {defaultItem(), agent(u"beta"_qs, u"beta"_qs),
                          agent(u"alpha"_qs, u"Alpha"_qs, true), agent(u"a2"_qs, u"alpha2"_qs)};

private Q_SLOTS:
    // Runs before each test function and each table row, so no client, editor or skill list
    // carries over. The page is left to the test, which decides about its agents and whether it
    // appears.
    void init()
    {
        m_client = std::make_shared<FakeClient>();
        for (const char *name : {"beta", "alpha", "a2", "coder"})
            m_client->details.insert(
                    QString::fromLatin1(name),
                    detailOf("{\"name\":\"" + QByteArray(name) + "\",\"prompt\":\"p\"}"));
        AgentEditorViewModel::Folders folders {engineHome(), m_home.path()};
        m_editor = std::make_unique<AgentEditorViewModel>(m_client, nullptr, folders);
    }
    void cleanup()
    {
        // The teardown order matters. The page stops its work and goes first, as it points to the
        // editor. The gates are then opened and the loop runs, so that suspended calls can finish
        // while the editor still exists, and the editor goes after that.
        if (m_page)
            m_page->disappear();
        m_page.reset();
        // Lets the held and running tasks end.
        for (const auto &gate : std::as_const(m_client->holds))
            gate->open();
        QTest::qWait(20);
        m_editor.reset();
        // m_home lasts for the whole run, so a memory file written by one test would otherwise be
        // read by the next.
        QDir(engineHome()).removeRecursively();
    }

    // ---- List rules.

    void listEntries_data()
    {
        QTest::addColumn<Agents>("agents");
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");

        // By name alone Default would come after beta; its first place shows that it is pinned and
        // not sorted.
        QTest::newRow("sorted by display name, case-insensitive, default first")
                << m_three << Filter::all << QString()
                << QStringList {u"Default"_qs, u"Alpha"_qs, u"alpha2"_qs, u"beta"_qs};
        // defaultItem() does not set isBuiltin, so it passes this filter for being the default
        // agent and not through the flag.
        QTest::newRow("official: the default agent and the built-in ones")
                << m_three << Filter::official << QString()
                << QStringList {u"Default"_qs, u"Alpha"_qs};
        QTest::newRow("spaces and line breaks are no search")
                << m_three << Filter::all << u"  \n\t "_qs
                << QStringList {u"Default"_qs, u"Alpha"_qs, u"alpha2"_qs, u"beta"_qs};
        QTest::newRow("a search leaves the default agent out, trimmed, any case")
                << m_three << Filter::all << u" ALPHA "_qs
                << QStringList {u"Alpha"_qs, u"alpha2"_qs};
        QTest::newRow("search and filter together")
                << m_three << Filter::official << u"alpha"_qs << QStringList {u"Alpha"_qs};
        // The id "searchme" contains the search text and the display name "Writer" does not, so a
        // match on the id would show up as a row here.
        QTest::newRow("only the display name is searched")
                << Agents {defaultItem(), agent(u"searchme"_qs, u"Writer"_qs)} << Filter::all
                << u"search"_qs << QStringList {};
        // The sort has to be stable: the three names are equal when case is ignored, so x, y, z
        // must stay as the engine sent them.
        QTest::newRow("equal display names keep the engine's order")
                << Agents {agent(u"x"_qs, u"Same"_qs), agent(u"y"_qs, u"same"_qs),
                           agent(u"z"_qs, u"Same"_qs)}
                << Filter::all << QString() << QStringList {u"Same"_qs, u"same"_qs, u"Same"_qs};
        QTest::newRow("no default agent")
                << Agents {agent(u"b"_qs, u"b"_qs), agent(u"a"_qs, u"a"_qs)} << Filter::all
                << QString() << QStringList {u"a"_qs, u"b"_qs};
        QTest::newRow("empty") << Agents {} << Filter::official << QString() << QStringList {};
    }
    void listEntries()
    {
        QFETCH(Agents, agents);
        QFETCH(Filter, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        AgentSplitView &p = page(agents, false);
        // The filter is set by its name, as taken from filterNames() at the enum's number, and
        // read back as the enum. This fails if the names and the enum fall out of step.
        p.setFilterName(AgentSplitView::filterNames().at(int(filter)));
        QCOMPARE(p.filter(), filter);
        p.setSearchText(search);
        QCOMPARE(namesOf(p.listEntries()), expected);
        // The arrow keys step through navigableIDs(), so it must have as many entries as the list
        // shows.
        QCOMPARE(p.navigableIDs().size(), expected.size());
        // The order of equal names is the engine's.
        if (QTest::currentDataTag() == QByteArray("equal display names keep the engine's order"))
            QCOMPARE(p.navigableIDs(), (QStringList {u"x"_qs, u"y"_qs, u"z"_qs}));
    }

    // The list's model: the page's entries with what a row shows, and a
    // change moves, inserts, removes or updates rows where they are, never
    // resetting the list (the view keeps its delegates and scroll position).
    void listRowsChangeInPlace()
    {
        m_client->skills = QList<SkillSummary> {skill(u"web"_qs, std::nullopt)};
        Agents agents = m_three;
        // Index 3 is alpha2, a user's agent with the override flag, shown in row 2; index 1 is
        // beta, shown in row 3. The expected values below use the row numbers.
        agents[3].isOverride = true;
        agents[1].skillCount = 4;
        agents[1].hasMemory = true;
        AgentSplitView &p = page(agents, false);
        AgentListModel *rows = p.listRowsModel();
        // Watches the model's signals during the whole test and reports a broken rule, such as a
        // row count that does not fit the announced insertion, as a test failure.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto ids = [rows] {
            QStringList list;
            for (int row = 0; row < rows->rowCount(); ++row)
                list.append(rows->index(row).data(AgentListModel::AgentIDRole).toString());
            return list;
        };
        const auto at = [rows](int row, AgentListModel::Role role) {
            return rows->index(row).data(role);
        };
        QCOMPARE(ids(), p.navigableIDs());
        QCOMPARE(at(0, AgentListModel::KindLabelRole).toString(), qtTrId("General Agent"));
        QCOMPARE(at(0, AgentListModel::RemovalLabelRole).toString(), QString());
        QCOMPARE(at(1, AgentListModel::DisplayNameRole).toString(), u"Alpha"_qs);
        QCOMPARE(at(1, AgentListModel::KindLabelRole).toString(), qtTrId("Builtin"));
        QCOMPARE(at(1, AgentListModel::RemovalLabelRole).toString(), QString());
        QCOMPARE(at(2, AgentListModel::KindLabelRole).toString(), qtTrId("Customized"));
        QCOMPARE(at(2, AgentListModel::RemovalLabelRole).toString(), qtTrId("Reset to Default"));
        QCOMPARE(at(3, AgentListModel::KindLabelRole).toString(), qtTrId("Custom"));
        QCOMPARE(at(3, AgentListModel::RemovalLabelRole).toString(), qtTrId("Delete"));
        QCOMPARE(at(3, AgentListModel::SkillsRole).toInt(), 4);
        QVERIFY(at(3, AgentListModel::HasMemoryRole).toBool());
        QCOMPARE(at(3, AgentListModel::AvatarAgentRole).value<AvatarAgent>().agent()->name,
                 u"beta"_qs);

        // The spies start after the first fill, so what they count comes from the changes below.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);

        // One agent changes: only its row, in place.
        agents[1].commandCount = 7;
        p.setAgents(agents);
        // One field of one agent changed, so one dataChanged is expected, for beta in row 3. A
        // model that refreshed the whole list would still show the right data but fail here.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 3);
        QCOMPARE(at(3, AgentListModel::CommandsRole).toInt(), 7);

        // A rename that sorts it elsewhere moves the row.
        agents[1].displayName = u"aardvark"_qs;
        // The name "aardvark" sorts before Alpha, so beta goes from row 3 to row 1, right below
        // the pinned default agent. It must be announced as a move; a removal with an insertion
        // would cost the view its delegate.
        p.setAgents(agents);
        QCOMPARE(ids(), p.navigableIDs());
        QCOMPARE(moved.size(), 1);

        // The search takes rows out and gives them back.
        p.setSearchText(u"alpha"_qs);
        // The default agent and aardvark both leave, the first because a search leaves it out, the
        // second because its name does not contain "alpha".
        QCOMPARE(ids(), (QStringList {u"alpha"_qs, u"a2"_qs}));
        QVERIFY(!removed.isEmpty());
        p.setSearchText(QString());
        QCOMPARE(ids(), p.navigableIDs());
        QVERIFY(!inserted.isEmpty());

        // The default agent's row counts its capacity once it loads.
        changed.clear();
        p.appear();
        // The page was not on screen so far and had loaded nothing. Appearing starts the capacity
        // load, and the single skill, not disabled, turns the default agent's count into 1.
        QTRY_COMPARE_WITH_TIMEOUT(at(0, AgentListModel::SkillsRole).toInt(), 1, 20000);
        QVERIFY(!changed.isEmpty());
        // Holds for all the steps above together, since the spy was set up before the first of
        // them.
        QCOMPARE(resets.size(), 0);
    }

    // ---- Keyboard steps.

    void moveSelection_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::optional<QString>>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<std::optional<QString>>("expected");

        // Rows: Default, Alpha, alpha2, beta.
        QTest::newRow("down from nothing: the default agent counts as found")
                << QString() << std::optional<QString>() << QList<int> {Qt::Key_Down}
                << std::optional(u"alpha"_qs);
        // QString() selects the default agent in row 0; two steps lead over Alpha in row 1 to
        // alpha2 in row 2, whose id is a2.
        QTest::newRow("down and down")
                << QString() << std::optional(QString()) << QList<int> {Qt::Key_Down, Qt::Key_Down}
                << std::optional(u"a2"_qs);
        QTest::newRow("up on the first row stays")
                << QString() << std::optional(QString()) << QList<int> {Qt::Key_Up}
                << std::optional(QString());
        QTest::newRow("down on the last row stays")
                << QString() << std::optional(u"beta"_qs) << QList<int> {Qt::Key_Down}
                << std::optional(u"beta"_qs);
        // The search leaves Alpha and alpha2, and the selected beta is no longer among them. With
        // no row to step from, Down enters the list at its top, and Up in the next table row
        // enters it at its bottom.
        QTest::newRow("filtered out: down takes the first row")
                << u"alpha"_qs << std::optional(u"beta"_qs) << QList<int> {Qt::Key_Down}
                << std::optional(u"alpha"_qs);
        QTest::newRow("filtered out: up takes the last row")
                << u"alpha"_qs << std::optional(u"beta"_qs) << QList<int> {Qt::Key_Up}
                << std::optional(u"a2"_qs);
    }
    void moveSelection()
    {
        QFETCH(QString, search);
        QFETCH(std::optional<QString>, start);
        QFETCH(QList<int>, keys);
        QFETCH(std::optional<QString>, expected);
        // Not shown, so nothing is selected until the test says so; appearing would already select
        // the default agent.
        AgentSplitView &p = page(m_three, false);
        // Selected before the search is set, which is how a selection comes to be hidden by it.
        if (start)
            p.requestSelection(*start);
        p.setSearchText(search);
        for (int key : keys)
            QVERIFY(p.handleKey(key));
        QCOMPARE(p.selectedID(), expected);
        // No editor is open here, so a step must not bring up the question about unsaved changes.
        QVERIFY(!p.showSwitchAlert());
    }

    // The arrow keys count as handled even with nothing to move to; other
    // keys are left to others.
    void arrowKeysAlwaysHandled()
    {
        // With no agents there is nothing to select even after appearing.
        AgentSplitView &p = page({});
        QCOMPARE(p.selectedID(), std::nullopt);
        QVERIFY(p.handleKey(Qt::Key_Up));
        QVERIFY(p.handleKey(Qt::Key_Down));
        QVERIFY(!p.handleKey(Qt::Key_Left));
        QVERIFY(!p.handleKey(Qt::Key_Return));
        QCOMPARE(p.selectedID(), std::nullopt);
        QVERIFY(!p.canEditSelection());
        QCOMPARE(p.detailFace(), AgentSplitView::DetailFace::empty);
    }

    // ---- Selection and the agent list.

    void ensureValidSelection()
    {
        AgentSplitView &p = page(m_three);
        // Appearing with a default agent in the list selects it.
        QCOMPARE(p.selectedID(), std::optional(QString()));
        p.requestSelection(u"beta"_qs);
        // The selected agent is removed by the engine: back to the default.
        p.setAgents({defaultItem(), agent(u"alpha"_qs, u"Alpha"_qs)});
        QCOMPARE(p.selectedID(), std::optional(QString()));
        // No default agent: the engine's first, not the first row.
        p.setAgents({agent(u"zed"_qs, u"Zed"_qs), agent(u"amy"_qs, u"Amy"_qs)});
        // The rows are sorted, so Amy is on top, yet the fallback is zed, the first in the
        // engine's order.
        QCOMPARE(p.selectedID(), std::optional(u"zed"_qs));
        QCOMPARE(p.navigableIDs().first(), u"amy"_qs);
        // A selection that the filter hides stays.
        p.setSearchText(u"amy"_qs);
        p.setAgents({agent(u"zed"_qs, u"Zed"_qs), agent(u"amy"_qs, u"Amy"_qs),
                     agent(u"new"_qs, u"New"_qs)});
        // The check asks whether the agent still exists, not whether its row is visible, so a
        // search cannot change the selection by itself.
        QCOMPARE(p.selectedID(), std::optional(u"zed"_qs));
        p.setAgents({});
        QCOMPARE(p.selectedID(), std::nullopt);
        QCOMPARE(p.detailFace(), AgentSplitView::DetailFace::empty);
    }

    // The shell opens the editor for an agent; the selection follows it as
    // soon as the agent is listed, and the editor stays open.
    void editorFromOutside()
    {
        AgentSplitView &p = page(m_three);
        // The writer is not in the list yet. The editor opens regardless, and the selection stays
        // where it is until a row for the agent exists.
        p.setEditingAgent(EditingAgent::named(u"writer"_qs));
        QCOMPARE(p.selectedID(), std::optional(QString()));
        QCOMPARE(p.detailFace(), AgentSplitView::DetailFace::editor);
        Agents more = m_three;
        more.append(agent(u"writer"_qs, u"Writer"_qs));
        p.setAgents(more);
        QCOMPARE(p.selectedID(), std::optional(u"writer"_qs));
        QCOMPARE(p.editingAgent(), std::optional(EditingAgent::named(u"writer"_qs)));
        p.setEditingAgent(EditingAgent::defaultAgent());
        // For an agent that is already listed the selection follows at once.
        QCOMPARE(p.selectedID(), std::optional(QString()));
        QVERIFY(p.isEditing());

        // Built with an open editor: it stays open on its agent.
        m_page.reset();
        // Built by hand because the editing agent has to be set before appear(). Appearing must
        // then take the selection from the open editor and not fall back to the default agent,
        // which is in the list as well. No editor view model is given to this page.
        m_page = std::make_unique<AgentSplitView>(m_client, engineHome());
        m_page->setAgents(more);
        m_page->setEditingAgent(EditingAgent::named(u"beta"_qs));
        m_page->appear();
        QCOMPARE(m_page->selectedID(), std::optional(u"beta"_qs));
        QVERIFY(m_page->isEditing());
    }

    void rowEditAndToolbarEdit()
    {
        AgentSplitView &p = page(m_three);
        QVERIFY(p.canEditSelection());
        p.editAgent(u"beta"_qs);
        QCOMPARE(p.selectedID(), std::optional(u"beta"_qs));
        QCOMPARE(p.editingAgent(), std::optional(EditingAgent::named(u"beta"_qs)));
        // Edit is not offered while the editor is open, even though a row is selected.
        QVERIFY(!p.canEditSelection());
        p.editorBack();
        QVERIFY(!p.isEditing());
        // Back without changes has nothing to read again. editorActions() shows the other case,
        // where Back drops a change and the counter goes to 1.
        QCOMPARE(p.reloadCounter(), 0);
        p.requestSelection(QString());
        // Takes the agent from the selection, where editAgent() gets it as an argument; both must
        // reach the same editing state for the default agent.
        p.editSelectedAgent();
        QCOMPARE(p.editingAgent(), std::optional(EditingAgent::defaultAgent()));
        QCOMPARE(p.selectedID(), std::optional(QString()));
    }

    // ---- The guard.

    void guardWithoutChanges()
    {
        AgentSplitView &p = page(m_three);
        p.editAgent(u"beta"_qs);
        // Waits for the load, so that the test covers a loaded editor without changes and not one
        // that is still empty.
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->snapshot().has_value() && !m_editor->isLoading(), 20000);
        p.requestSelection(u"alpha"_qs);
        QCOMPARE(p.selectedID(), std::optional(u"alpha"_qs));
        // Moving to another row closes the editor and does not take it along to the new agent.
        QVERIFY(!p.isEditing());
        QVERIFY(!p.showSwitchAlert());
    }

    void guardWithChanges()
    {
        AgentSplitView &p = page(m_three);
        openEditorWithChanges(u"beta"_qs);
        // Counts the alert's changes of state; the total is checked after the first round.
        QSignalSpy alert(&p, &AgentSplitView::switchAlertChanged);
        // The selected row itself: nothing.
        p.requestSelection(u"beta"_qs);
        QVERIFY(!p.showSwitchAlert());
        // A row and an arrow key ask first.
        p.requestSelection(u"alpha"_qs);
        QVERIFY(p.showSwitchAlert());
        QCOMPARE(p.switchDestinationID(), std::optional(u"alpha"_qs));
        // While the question is open the move is just noted: the destination is known, but the
        // selection and the editor stay as they were.
        QCOMPARE(p.selectedID(), std::optional(u"beta"_qs));
        p.cancelSwitch();
        QVERIFY(!p.showSwitchAlert());
        QCOMPARE(p.switchDestinationID(), std::nullopt);
        QVERIFY(p.isEditing());
        QCOMPARE(m_editor->prompt(), u"changed"_qs);
        // Beta is in row 3, so Up aims at a2 in row 2. The key counts as handled although the move
        // is still waiting for an answer.
        QVERIFY(p.handleKey(Qt::Key_Up));
        QVERIFY(p.showSwitchAlert());
        QCOMPARE(p.switchDestinationID(), std::optional(u"a2"_qs));
        p.discardAndSwitch();
        QVERIFY(!p.showSwitchAlert());
        QVERIFY(!p.isEditing());
        QCOMPARE(p.selectedID(), std::optional(u"a2"_qs));
        // The alert came and went twice: asked, cancelled, asked again, discarded. The click on
        // the selected row added nothing.
        QCOMPARE(alert.count(), 4);

        // A row's Edit on another agent asks too, and opens that agent's
        // editor after Discard.
        openEditorWithChanges(u"beta"_qs);
        // The pending move has to remember that an editor was asked for. A plain row click ends
        // with no editor open after Discard; this one must end in alpha's editor.
        p.editAgent(u"alpha"_qs);
        QVERIFY(p.showSwitchAlert());
        QCOMPARE(p.editingAgent(), std::optional(EditingAgent::named(u"beta"_qs)));
        p.discardAndSwitch();
        QCOMPARE(p.selectedID(), std::optional(u"alpha"_qs));
        QCOMPARE(p.editingAgent(), std::optional(EditingAgent::named(u"alpha"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(m_editor->agentName(), u"alpha"_qs, 20000);
    }

    // A save under way cannot be called back: a move asked for meanwhile
    // (a row, Edit on another agent, Global Defaults) waits for its end,
    // with no "Unsaved Changes" question. Saved, the move is made; refused,
    // the changes are still there and the move is asked about.
    void movesWaitForARunningSave()
    {
        AgentSplitView &p = page(m_three);
        // Gives the default agent's editor one skill to switch, which is the change these saves
        // carry.
        m_client->skills = QList<SkillSummary> {skill(u"csv"_qs, std::nullopt)};
        QSignalSpy global(&p, &AgentSplitView::globalSettings);
        // The lambdas refer to the page and run later, inside the loop, when the save is under
        // way. The text in what names the case in a failure message and also selects the expected
        // outcome further down.
        struct Case
        {
            const char *what;
            std::function<void()> move;
            bool refused;
        };
        const QList<Case> cases {
                {"a row, saved", [&] { p.requestSelection(u"beta"_qs); }, false},
                {"a row, refused", [&] { p.requestSelection(u"beta"_qs); }, true},
                {"Edit of another, saved", [&] { p.editAgent(u"alpha"_qs); }, false},
                {"Global Defaults, saved", [&] { p.openGlobalSettings(); }, false},
                {"Global Defaults, refused", [&] { p.openGlobalSettings(); }, true},
        };
        for (const Case &c : cases) {
            m_client->refused.clear();
            // Decides beforehand how the held save will end once it is released.
            if (c.refused)
                m_client->refused.insert(u"disable csv"_qs);
            global.clear();
            p.editAgent(QString());
            QTRY_VERIFY_WITH_TIMEOUT(m_editor->snapshot().has_value() && !m_editor->isLoading(),
                                     20000);
            // Flips the switch from whatever state was loaded, so there is a change to save in
            // each round.
            m_editor->setSkillEnabled(u"csv"_qs, !m_editor->isSkillEnabled(u"csv"_qs));
            QVERIFY2(m_editor->hasUnsavedChanges(), c.what);
            // Gates must be in place before startSave(), or the save could finish before the move
            // is asked for. Holding again in each round replaces the gate opened in the round
            // before.
            m_client->hold(u"disable csv"_qs);
            m_client->hold(u"clear csv"_qs);
            m_editor->startSave();
            QVERIFY2(m_editor->isSaving(), c.what);
            c.move();
            QVERIFY2(!p.showSwitchAlert(), c.what);
            QVERIFY2(p.isEditing() && global.isEmpty(), c.what);
            // The move must have no effect yet: no signal, no new selection, and the editor still
            // open.
            QCOMPARE(p.selectedID(), std::optional(QString()));
            for (const auto &gate : std::as_const(m_client->holds))
                gate->open();
            QTRY_VERIFY_WITH_TIMEOUT(!m_editor->isSaving(), 20000);
            if (c.refused) {
                // The refused save left the change unsaved, so the waiting move now falls under
                // the normal guard and asks.
                QVERIFY2(p.showSwitchAlert(), c.what);
                QVERIFY2(p.isEditing() && m_editor->hasUnsavedChanges(), c.what);
                // Cancelling and going back clears the alert and the editor, so the next round
                // starts from a known state.
                p.cancelSwitch();
                p.editorBack();
                continue;
            }
            QVERIFY2(!p.showSwitchAlert(), c.what);
            if (QByteArrayView(c.what).startsWith("Global")) {
                QCOMPARE(global.count(), 1);
                QVERIFY(!p.isEditing());
            } else if (QByteArrayView(c.what).startsWith("Edit")) {
                QCOMPARE(p.editingAgent(), std::optional(EditingAgent::named(u"alpha"_qs)));
            } else {
                QCOMPARE(p.selectedID(), std::optional(u"beta"_qs));
                QVERIFY(!p.isEditing());
            }
            // Returns to the default agent with no editor open, whichever of the three moves was
            // made.
            p.editorBack();
            p.requestSelection(QString());
        }
    }

    // Global Defaults and Create manually drop no edit unasked: with changes
    // each asks first, Cancel keeps them and Discard goes on; without any
    // they go on at once.
    void globalDefaultsAndCreateAskFirst()
    {
        AgentSplitView &p = page(m_three);
        QSignalSpy created(&p, &AgentSplitView::create);
        openEditorWithChanges(u"beta"_qs);
        p.openCreate();
        QVERIFY(p.showSwitchAlert());
        // The question comes first: the signal must not go out while the user can still cancel.
        QCOMPARE(created.count(), 0);
        p.cancelSwitch();
        QVERIFY(p.isEditing());
        p.openCreate();
        p.discardAndSwitch();
        QCOMPARE(created.count(), 1);
        QVERIFY(!p.isEditing());
        // Discard closed the editor, so there is nothing to lose and the signal goes out without a
        // question.
        p.openCreate();
        QCOMPARE(created.count(), 2);

        QSignalSpy global(&p, &AgentSplitView::globalSettings);
        openEditorWithChanges(u"beta"_qs);
        p.openGlobalSettings();
        QVERIFY(p.showSwitchAlert());
        QCOMPARE(global.count(), 0);
        p.cancelSwitch();
        QVERIFY(p.isEditing());
        QCOMPARE(m_editor->prompt(), u"changed"_qs);
        p.openGlobalSettings();
        p.discardAndSwitch();
        QCOMPARE(global.count(), 1);
        QVERIFY(!p.isEditing());
        p.openGlobalSettings();
        QCOMPARE(global.count(), 2);
    }

    // A new agent list while the editor holds changes: the editor, its
    // changes and the selection stay.
    void listReplacedWhileEditing()
    {
        AgentSplitView &p = page(m_three);
        openEditorWithChanges(u"beta"_qs);
        // Beta stays but at another place, alpha is gone and a new agent comes first. A selection
        // kept by index instead of id would end up on the wrong agent.
        Agents reordered {agent(u"new"_qs, u"New"_qs), m_three[3], m_three[1], m_three[0]};
        p.setAgents(reordered);
        QCOMPARE(p.selectedID(), std::optional(u"beta"_qs));
        QVERIFY(p.isEditing());
        QCOMPARE(m_editor->prompt(), u"changed"_qs);
        QVERIFY(!p.showSwitchAlert());
    }

    // ---- The editor's actions.

    void editorActions()
    {
        AgentSplitView &p = page(m_three);
        QSignalSpy saved(&p, &AgentSplitView::saved);
        QSignalSpy deleted(&p, &AgentSplitView::deleteAgent);
        openEditorWithChanges(u"beta"_qs);
        // Back is the user's own way out and asks nothing, even with a change. As the change is
        // dropped, the page raises reloadCounter.
        p.editorBack();
        QVERIFY(!p.isEditing());
        QCOMPARE(p.reloadCounter(), 1);

        p.editAgent(u"beta"_qs);
        // A save closes the editor, is passed on to the shell, and raises the counters that make
        // the page read the detail and the default agent's counts again.
        p.editorSaved();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(p.detailReloadCounter(), 1);
        QCOMPARE(p.defaultCapacityReloadCounter(), 1);
        QVERIFY(!p.isEditing());

        p.editAgent(u"beta"_qs);
        p.editorDeleted();
        QVERIFY(!p.isEditing());
        QCOMPARE(deleted.count(), 1);
        // The signal carries the agent as a map, as the views use it, so the name is read by its
        // key.
        QCOMPARE(deleted[0][0].toMap().value(u"name"_qs).toString(), u"beta"_qs);
        // The default agent cannot be deleted.
        p.editAgent(QString());
        // The editor may be open on the default agent, but a deletion reported for it must not
        // reach the shell.
        p.editorDeleted();
        QCOMPARE(deleted.count(), 1);
    }

    // A save that reaches the engine after its editor was left (Back,
    // another agent) is reported by no one: the page reads the list, the
    // detail and the counts again, quietly. The editor still on the agent
    // reports its save itself (editorSaved).
    void saveLandingAfterTheEditorWasLeft()
    {
        AgentSplitView &p = page(m_three);
        settle();
        QSignalSpy saved(&p, &AgentSplitView::saved);
        p.editAgent(u"beta"_qs);
        // Emitted by hand in place of a save that reached the engine. The editor is still on beta
        // and will report through editorSaved(), so reacting here as well would reload twice.
        Q_EMIT m_editor->agentWritten(u"beta"_qs, false);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(p.detailReloadCounter(), 0);

        struct Case
        {
            const char *what;
            std::function<void()> leave;
            QString written;
            bool defaultAgent;
        };
        // The cases run one after the other on the same page and build on each other: the first
        // leaves the editor closed, the second opens it on alpha while beta's save lands, and the
        // third closes it again.
        const QList<Case> cases {
                {"back", [&] { p.editorBack(); }, u"beta"_qs, false},
                {"another agent", [&] { p.editAgent(u"alpha"_qs); }, u"beta"_qs, false},
                {"the default agent, left", [&] { p.editorBack(); }, QString(), true},
        };
        int reloads = 0;
        for (const Case &c : cases) {
            c.leave();
            Q_EMIT m_editor->agentWritten(c.written, c.defaultAgent);
            ++reloads;
            // The counters add up over the loop, so a case that reloads twice or not at all is
            // noticed in its own round.
            QVERIFY2(saved.count() == reloads, c.what);
            QCOMPARE(p.detailReloadCounter(), reloads);
            QCOMPARE(p.defaultCapacityReloadCounter(), reloads);
        }
        QVERIFY(!p.isEditing());
        // The default agent's editor on screen reports its own save.
        p.editAgent(QString());
        // The default agent has no name to compare, so its save is recognised by the flag. With
        // its own editor open the count must stay where it was.
        Q_EMIT m_editor->agentWritten(QString(), true);
        QCOMPARE(saved.count(), reloads);
    }

    void createInChat()
    {
        AgentSplitView &p = page(m_three);
        // The object is shared by the whole process, so the spy is made right before the call and
        // sees one post.
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdNewSession);
        p.createInChat();
        QCOMPARE(posted.count(), 1);
        const auto payload = posted[0][0].value<NewSessionPayload>();
        QVERIFY(payload.prompt->startsWith(u"Hi Vantor! Let's build a new agent together."_qs));
        QVERIFY(!payload.autoSend);
        // Filling in just the prompt and comparing the whole record shows that createInChat()
        // leaves the other fields at their defaults, including ones a check by name would miss.
        NewSessionPayload expected;
        expected.prompt = payload.prompt;
        QCOMPARE(payload, expected);
    }

    void removalConfirmation()
    {
        AgentSplitView &p = page({defaultItem(), agent(u"mine"_qs, u"Mine"_qs),
                                  agent(u"stock"_qs, u"Stock"_qs, true),
                                  agent(u"tuned"_qs, u"Tuned"_qs, true, true)});
        QSignalSpy deleted(&p, &AgentSplitView::deleteAgent);
        // The return value tells whether a question was raised. The default agent and an unchanged
        // built-in one have nothing to remove.
        QVERIFY(!p.requestRemoval(QString()));
        QVERIFY(!p.requestRemoval(u"stock"_qs));
        // Built-in and overridden: the removal takes away the user's version and brings back the
        // built-in one, hence "Reset" and not "Delete".
        QVERIFY(p.requestRemoval(u"tuned"_qs));
        QCOMPARE(p.pendingRemovalValue().toMap().value(u"confirmLabel"_qs).toString(), u"Reset"_qs);
        QCOMPARE(
                p.pendingRemovalValue().toMap().value(u"message"_qs).toString(),
                u"This will remove your customizations and restore the builtin agent definition."_qs);
        p.cancelRemoval();
        // Cancelling the reset must leave nothing behind that a later confirmation could act on.
        QCOMPARE(deleted.count(), 0);
        QVERIFY(p.requestRemoval(u"mine"_qs));
        QCOMPARE(p.pendingRemovalValue().toMap().value(u"confirmLabel"_qs).toString(),
                 u"Delete"_qs);
        QCOMPARE(p.pendingRemovalValue().toMap().value(u"message"_qs).toString(),
                 u"This agent and its configuration will be permanently removed."_qs);
        p.confirmRemoval();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted[0][0].toMap().value(u"id"_qs).toString(), u"mine"_qs);
        // The request is cleared by the confirmation, so confirming it a second time has nothing
        // left to delete.
        QCOMPARE(p.pendingRemoval(), std::nullopt);
    }

    // The editor follows the engine's capabilities when the page comes and
    // whenever they change, not before.
    void capabilities()
    {
        AgentSplitView &p = page(m_three, false);
        p.setCapabilityState({true, {u"per_agent_mcp_scope"_qs}});
        // The page keeps the state but does not pass it to the editor until it appears.
        QVERIFY(!m_editor->supportsPerAgentMCPScope());
        p.appear();
        QVERIFY(m_editor->supportsPerAgentMCPScope());
        p.setCapabilityState({true, {u"agent_default_cwd_v1"_qs}});
        // A new state replaces the old one: the feature missing from the second set is switched
        // off again, not kept from the first.
        QVERIFY(!m_editor->supportsPerAgentMCPScope());
        QVERIFY(m_editor->supportsAgentDefaultCWD());
    }

    // ---- Loading tasks.

    void detailLoads()
    {
        // Two names differ in case alone and the order is mixed, so the check below can tell the
        // expected sort from one that ignores case.
        m_client->details.insert(u"beta"_qs, detailOf(R"({"name":"beta","display_name":"Beta B",
            "prompt":"p","skills":[{"name":"b"},{"name":"B"},{"name":"a"}]})"));
        AgentSplitView &p = page(m_three);
        settle();
        // The default agent has no record to fetch. Its snapshot is built by the page, and a
        // request with no name after "detail " would be a mistake.
        QVERIFY(!m_client->calls.contains(u"detail "_qs));
        QVERIFY(p.detailSnapshot()->isDefaultAgent);
        QCOMPARE(p.detailSnapshot()->memory, QString());
        p.requestSelection(u"beta"_qs);
        QVERIFY(p.detailIsLoading());
        // The old snapshot goes as soon as the selection moves, so the pane cannot show one
        // agent's data under another's name.
        QCOMPARE(p.detailSnapshot(), std::nullopt);
        settle();
        QCOMPARE(p.detailSnapshot()->displayName, u"Beta B"_qs);
        // Sorted by code point, capitals come before small letters: B, a, b.
        QCOMPARE(p.detailSnapshot()->attachedSkillNames, (QStringList {u"B"_qs, u"a"_qs, u"b"_qs}));
        QCOMPARE(p.detailError(), std::nullopt);

        // A failed load: the error, no snapshot; selecting back loads again.
        m_client->details.remove(u"alpha"_qs);
        p.requestSelection(u"alpha"_qs);
        settle();
        QCOMPARE(p.detailSnapshot(), std::nullopt);
        QVERIFY(p.detailError().has_value());
        QVERIFY(!p.detailError()->isEmpty());
        m_client->details.insert(u"alpha"_qs, detailOf(R"({"name":"alpha","prompt":"p"})"));
        p.requestSelection(u"beta"_qs);
        p.requestSelection(u"alpha"_qs);
        // Checked before the load ends: the error of the previous attempt must vanish when the new
        // one starts, not when it succeeds.
        QCOMPARE(p.detailError(), std::nullopt);
        settle();
        QCOMPARE(p.detailSnapshot()->id, u"alpha"_qs);

        // A save reloads the same agent's detail: cleared, loading, loaded.
        const int before = m_client->calls.count(u"detail alpha"_qs);
        p.editAgent(u"alpha"_qs);
        p.editorSaved();
        QVERIFY(p.detailIsLoading());
        QCOMPARE(p.detailSnapshot(), std::nullopt);
        settle();
        QCOMPARE(p.detailSnapshot()->id, u"alpha"_qs);
        // One request comes from opening the editor and one from the page's reload after the save.
        // A third would mean that the page loaded twice.
        QCOMPARE(m_client->calls.count(u"detail alpha"_qs), before + 2); // + the editor's
    }

    // A slow answer for the agent left behind never lands under the next
    // one, and the loading mark belongs to the newest load.
    void detailStaleness()
    {
        AgentSplitView &p = page(m_three);
        settle();
        m_client->hold(u"detail beta"_qs);
        p.requestSelection(u"beta"_qs);
        // Waits until the request is in the log, so that a load is really in flight before the
        // selection moves on; otherwise the test could pass without a late answer.
        QTRY_VERIFY_WITH_TIMEOUT(m_client->calls.contains(u"detail beta"_qs), 20000);
        m_client->hold(u"detail alpha"_qs);
        p.requestSelection(u"alpha"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_client->calls.contains(u"detail alpha"_qs), 20000);
        // Releases the older request while the newer one is still held. Its answer must neither
        // fill the snapshot nor end the loading state, which now belong to alpha's load.
        m_client->release(u"detail beta"_qs);
        test::runQueuedWork();
        QVERIFY(p.detailIsLoading());
        QCOMPARE(p.detailSnapshot(), std::nullopt);
        m_client->release(u"detail alpha"_qs);
        settle();
        QCOMPARE(p.detailSnapshot()->id, u"alpha"_qs);

        // Ten quick steps end on the last row, not loading.
        for (int i = 0; i < 10; ++i)
            p.handleKey(i % 3 == 0 ? Qt::Key_Up : Qt::Key_Down);
        const std::optional<QString> last = p.selectedID();
        settle();
        QCOMPARE(p.detailSnapshot()->id, *last);
        QVERIFY(!p.detailIsLoading());
    }

    void defaultMemoryFile_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<bool>("hasMemory");
        QTest::newRow("missing") << std::optional<QByteArray>() << false;
        QTest::newRow("empty") << std::optional(QByteArray()) << false;
        // A file with nothing but white space counts as no memory, though its text is still handed
        // to the pane as it is.
        QTest::newRow("blank lines only") << std::optional(QByteArray("\n  \n\t\n")) << false;
        // Bytes that are not valid UTF-8 are treated as no memory and give no text, in place of
        // text full of replacement characters.
        QTest::newRow("not UTF-8") << std::optional(QByteArray("\xff\xfe bad")) << false;
        QTest::newRow("text with blank lines around")
                << std::optional(QByteArray("\n- likes tea\n\n")) << true;
    }
    void defaultMemoryFile()
    {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(bool, hasMemory);
        // Written before the page is built, because appearing reads it. Without a value no file is
        // made, which is the "missing" case.
        if (file)
            writeFile(agenteditor::defaultMemoryFilePath(engineHome()), *file);
        AgentSplitView &p = page(m_three);
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(p.defaultCapacity().has_value(), 20000);
        QCOMPARE(p.defaultCapacity()->hasMemory, hasMemory);
        // Readable text is expected unchanged, blank lines included, even where hasMemory is
        // false. The invalid row takes the other branch: its decoded form is not blank after
        // trimming and hasMemory is false, so the expected text is empty.
        const QString expected = hasMemory || (file && QString::fromUtf8(*file).trimmed().isEmpty())
                ? QString::fromUtf8(file.value_or(QByteArray()))
                : QString();
        QCOMPARE(p.detailSnapshot()->memory, expected);
        QVERIFY(!m_client->calls.contains(u"detail "_qs));
    }

    // The old memory file is moved into place before it is read.
    void legacyMemoryMigrates()
    {
        // Only the old path is written, so the text can reach the snapshot only if the page looks
        // there.
        writeFile(agenteditor::legacyDefaultMemoryFilePath(engineHome()), "old notes");
        AgentSplitView &p = page(m_three);
        settle();
        QCOMPARE(p.detailSnapshot()->memory, u"old notes"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(p.defaultCapacity().has_value(), 20000);
        // The count and the detail are loaded by separate tasks, and both have to find the memory
        // after the move.
        QVERIFY(p.defaultCapacity()->hasMemory);
        QVERIFY(QFile::exists(agenteditor::defaultMemoryFilePath(engineHome())));
    }

    void defaultCapacity()
    {
        // The three states a skill can be in for the default agent: nothing said, disabled, and
        // expressly not disabled. The first and the third count, which makes two.
        m_client->skills = QList<SkillSummary> {skill(u"web"_qs, std::nullopt),
                                                skill(u"pdf"_qs, true), skill(u"mail"_qs, false)};
        AgentSplitView &p = page(m_three);
        QTRY_COMPARE_WITH_TIMEOUT(p.defaultCapacity(),
                                  std::optional(AgentDefaultCapacity {2, 0, false}), 20000);
        // The other agents of m_three have no skills, so the total is the default agent's share
        // alone.
        QCOMPARE(p.workforceSummary().totalSkills, 2);
        // The views read the same counts by name.
        const QVariant read = p.property("workforceSummary");
        QCOMPARE(read.value<AgentWorkforceSummary>(), p.workforceSummary());
        const QMetaObject &fields = AgentWorkforceSummary::staticMetaObject;
        // Looks the field up by name through the gadget's meta-object, as a QML binding does.
        // Renaming the property would break the views without a compile error, and this line
        // notices it.
        const QMetaProperty skills = fields.property(fields.indexOfProperty("totalSkills"));
        QCOMPARE(skills.readOnGadget(read.constData()).toLongLong(), 2);

        // The engine cannot list skills: none counted.
        m_client->skills.reset();
        p.editAgent(u"beta"_qs);
        // Used here to make the page load the capacity again.
        p.editorSaved();
        QTRY_COMPARE_WITH_TIMEOUT(p.defaultCapacity(),
                                  std::optional(AgentDefaultCapacity {0, 0, false}), 20000);

        // No default agent: no capacity, and a loaded one would be ignored.
        p.setAgents({agent(u"beta"_qs, u"beta"_qs)});
        // With the default agent gone from the list the counts are dropped, and the summary equals
        // one made without any capacity.
        QTRY_COMPARE_WITH_TIMEOUT(p.defaultCapacity(), std::nullopt, 20000);
        QCOMPARE(p.workforceSummary(),
                 AgentWorkforceSummary::from({agent(u"beta"_qs, u"beta"_qs)}, std::nullopt));
    }

    // A superseded capacity load writes nothing.
    void capacityCancelled()
    {
        m_client->skills = QList<SkillSummary> {skill(u"web"_qs, std::nullopt)};
        // Held before the page is built, since appearing sends the request at once.
        m_client->hold(u"skills"_qs);
        AgentSplitView &p = page(m_three);
        QTRY_VERIFY_WITH_TIMEOUT(m_client->calls.contains(u"skills"_qs), 20000);
        // The page leaves the screen while the answer is outstanding. When the gate opens, the
        // load resumes but must not store its result.
        p.disappear();
        m_client->release(u"skills"_qs);
        test::runQueuedWork();
        QCOMPARE(p.defaultCapacity(), std::nullopt);
    }

    // Loads start only once the page is on screen.
    void nothingBeforeAppearing()
    {
        AgentSplitView &p = page(m_three, false);
        test::runQueuedWork();
        QVERIFY(m_client->calls.isEmpty());
        // No selection either: the first one is made when the page appears.
        QCOMPARE(p.selectedID(), std::nullopt);
        p.appear();
        QTRY_VERIFY_WITH_TIMEOUT(m_client->calls.contains(u"skills"_qs), 20000);
    }

    // ---- Snapshots.

    void fromDetail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("modelTier");
        QTest::addColumn<std::optional<QString>>("language");
        QTest::addColumn<ApprovalMode>("approval");
        QTest::addColumn<QString>("memory");

        // A typed empty optional, so that the value streamed into a row matches the column's type
        // exactly.
        const std::optional<QString> none;
        QTest::newRow("no config") << QByteArray(R"({"name":"n","prompt":"p"})") << u"n"_qs
                                   << QString() << none << ApprovalMode::inherit << QString();
        // The approval setting lies beside the "agent" object and not in it, so it has to be read
        // even when that object is missing.
        QTest::newRow("config without agent: approval still read")
                << QByteArray(R"({"name":"n","prompt":"p","config":{"auto_approve":false}})")
                << u"n"_qs << QString() << none << ApprovalMode::alwaysAsk << QString();
        QTest::newRow("auto approve true, large, a language")
                << QByteArray(R"({"name":"n","display_name":"N","prompt":"p","memory":"m",
                      "config":{"auto_approve":true,"agent":{"model_tier":"large","language":"ja"}}})")
                << u"N"_qs << u"large"_qs << std::optional(u"ja"_qs) << ApprovalMode::alwaysApprove
                << u"m"_qs;
        QTest::newRow("Medium is no tier; an empty language is kept")
                << QByteArray(R"({"name":"n","prompt":"p",
                      "config":{"agent":{"model_tier":"Medium","language":""}}})")
                << u"n"_qs << QString() << std::optional(QString()) << ApprovalMode::inherit
                << QString();
        QTest::newRow("medium stays") << QByteArray(
                R"({"name":"n","prompt":"p","config":{"agent":{"model_tier":"medium"}}})")
                                      << u"n"_qs << u"medium"_qs << none << ApprovalMode::inherit
                                      << QString();
        // A display name that is present is taken as it is; the fallback to the name "n" applies
        // where the field is absent, as in the first row.
        QTest::newRow("an empty display name is kept")
                << QByteArray(R"({"name":"n","display_name":"","prompt":"p"})") << QString()
                << QString() << none << ApprovalMode::inherit << QString();
    }
    void fromDetail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, displayName);
        QFETCH(QString, modelTier);
        QFETCH(std::optional<QString>, language);
        QFETCH(ApprovalMode, approval);
        QFETCH(QString, memory);
        // The list's item differs from the detail in id, display name and avatar, so the checks
        // can tell from which of the two a field was taken.
        AgentItem item = agent(u"item-id"_qs, u"Item"_qs);
        item.avatar = u"item-avatar"_qs;
        const AgentDetailSnapshot snapshot = AgentDetailSnapshot::fromDetail(item, detailOf(json));
        QCOMPARE(snapshot.id, u"item-id"_qs);
        QCOMPARE(snapshot.displayName, displayName);
        QCOMPARE(snapshot.modelTier, modelTier);
        QCOMPARE(snapshot.responseLanguage, language);
        QCOMPARE(snapshot.approvalMode, approval);
        QCOMPARE(snapshot.memory, memory);
        // The avatar comes from the detail, which has none; the item's avatar must not fill the
        // gap.
        QCOMPARE(snapshot.avatar, std::nullopt);
        QVERIFY(!snapshot.isDefaultAgent);
        // Lists missing from the JSON become empty ones, so the pane needs no case of its own for
        // them.
        QVERIFY(snapshot.attachedSkillNames.isEmpty());
        QVERIFY(snapshot.commandNames.isEmpty());
        QVERIFY(snapshot.guidePrompts.isEmpty());
        QVERIFY(snapshot.examples.isEmpty());
    }

    void fromDetailLists()
    {
        // The skill "a" is there twice and both entries are kept: the list is sorted but not
        // reduced.
        const AgentDetail detail = detailOf(R"({"name":"n","prompt":"p","avatar":"preset:fox",
            "skills":[{"name":"b"},{"name":"a"},{"name":"B"},{"name":"a"},{"name":"\uff5a"},
                      {"name":"\ud83d\ude00"}],
            "commands":{"zip":"z","Alpha":"a","beta":"b"},
            "category":{"code":"dev","label":{"en":"Dev"}},
            "description":{"en":"Writes"},
            "guide_prompts":[{"title":{"en":"T2"},"prompt":{"en":"P2"}},
                             {"title":{"en":"T1"},"prompt":{"en":"P1"}}],
            "examples":[{"title":{"en":"E"},"turns":[]}]})");
        const AgentDetailSnapshot snapshot =
                AgentDetailSnapshot::fromDetail(agent(u"n"_qs, u"n"_qs), detail);
        // Code points: U+FF5A before U+1F600, which UTF-16 units would swap.
        QCOMPARE(snapshot.attachedSkillNames,
                 (QStringList {u"B"_qs, u"a"_qs, u"a"_qs, u"b"_qs, u"\uff5a"_qs,
                               QString::fromUcs4(U"\U0001F600")}));
        // The commands arrive as an object, so the names are its keys, sorted by the same rule as
        // the skills.
        QCOMPARE(snapshot.commandNames, (QStringList {u"Alpha"_qs, u"beta"_qs, u"zip"_qs}));
        QCOMPARE(snapshot.avatar, std::optional(u"preset:fox"_qs));
        QCOMPARE(snapshot.category->code, u"dev"_qs);
        QCOMPARE(snapshot.profileDescription->resolved(QLocale(u"en"_qs)), u"Writes"_qs);
        QCOMPARE(snapshot.guidePrompts.size(), 2);
        // Guide prompts keep the order of the JSON, unlike skills and commands: T2 stays before
        // T1.
        QCOMPARE(snapshot.guidePrompts[0].title.values.value(u"en"_qs), u"T2"_qs);
        QCOMPARE(snapshot.examples.size(), 1);
        // Built twice from the same input the snapshots are equal, so nothing such as a new id or
        // a time gets into them.
        QCOMPARE(snapshot, AgentDetailSnapshot::fromDetail(agent(u"n"_qs, u"n"_qs), detail));
        // Composed and decomposed spellings sort alike.
        QCOMPARE(AgentDetailSnapshot::sortedNames({u"e\u0301b"_qs, u"\u00e9a"_qs, u"f"_qs}),
                 (QStringList {u"f"_qs, u"\u00e9a"_qs, u"e\u0301b"_qs}));
    }

    void forDefaultAgent()
    {
        AgentItem item = defaultItem();
        item.avatar = u"preset:owl"_qs;
        // The memory text is passed in, as there is no engine record for this agent. It is kept
        // untrimmed, line feeds at both ends included.
        const AgentDetailSnapshot snapshot =
                AgentDetailSnapshot::forDefaultAgent(item, u"\n notes \n"_qs);
        QCOMPARE(snapshot.id, QString());
        QCOMPARE(snapshot.displayName, u"Default"_qs);
        // The item's avatar is left out here too, as in fromDetail().
        QCOMPARE(snapshot.avatar, std::nullopt);
        QVERIFY(snapshot.isDefaultAgent);
        QCOMPARE(snapshot.prompt, QString());
        QCOMPARE(snapshot.memory, u"\n notes \n"_qs);
        QCOMPARE(snapshot.approvalMode, ApprovalMode::inherit);
        QCOMPARE(snapshot.responseLanguage, std::nullopt);
        // The category, the description, the four guide prompts and the two examples are supplied
        // by the builder itself, since the item carries none of them.
        QCOMPARE(snapshot.category->code, u"general"_qs);
        QCOMPARE(snapshot.guidePrompts.size(), 4);
        QCOMPARE(snapshot.examples.size(), 2);
        QVERIFY(snapshot.profileDescription.has_value());
    }

    void normalizedModelTier_data()
    {
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("expected");
        // Just the two exact spellings pass. Another case, padding or an unknown tier becomes
        // empty, which configurationTexts() shows as the inherited default.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("medium") << u"medium"_qs << u"medium"_qs;
        QTest::newRow("large") << u"large"_qs << u"large"_qs;
        QTest::newRow("Medium") << u"Medium"_qs << QString();
        QTest::newRow("LARGE") << u"LARGE"_qs << QString();
        QTest::newRow("small") << u"small"_qs << QString();
        QTest::newRow("padded") << u" large"_qs << QString();
    }
    void normalizedModelTier()
    {
        QFETCH(QString, tier);
        QFETCH(QString, expected);
        QCOMPARE(AgentDetailSnapshot::normalizedModelTier(tier), expected);
    }

    // ---- The detail pane's state.

    void paneState()
    {
        AgentDetailPaneState pane;
        pane.toggleExamples();
        QCOMPARE(pane.mode(), Mode::examples);
        pane.toggleExamples();
        QCOMPARE(pane.mode(), Mode::main);
        pane.toggleExamples();
        // The examples are still open here: the toggle goes straight to the configuration and does
        // not need the main face in between.
        pane.toggleConfiguration();
        QCOMPARE(pane.mode(), Mode::configuration);
        // Another snapshot (or none) brings the main face back.
        pane.setSnapshotID(u"a"_qs);
        QCOMPARE(pane.mode(), Mode::main);
        pane.toggleConfiguration();
        // Setting the same id again, as a reload of the shown agent would, must not close the face
        // the user has open.
        pane.setSnapshotID(u"a"_qs);
        QCOMPARE(pane.mode(), Mode::configuration);
        pane.setSnapshotID(std::nullopt);
        QCOMPARE(pane.mode(), Mode::main);

        pane.updateHoveredHint(Hint::profile, true);
        pane.updateHoveredHint(Hint::chat, true);
        // When the pointer passes from one spot to the next, the leave of the old one may arrive
        // after the enter of the new one. It must not clear a hint that is no longer its own.
        pane.updateHoveredHint(Hint::profile, false);
        QCOMPARE(pane.hoveredHint(), std::optional(Hint::chat));
        pane.updateHoveredHint(Hint::chat, false);
        QCOMPARE(pane.hoveredHint(), std::nullopt);

        QSignalSpy payloads(&pane, &AgentDetailPaneState::fullTextPayloadChanged);
        pane.showFullText(u"Memory"_qs, u"text"_qs);
        const QUuid first = pane.fullTextPayload()->id;
        // The same title and text shown twice get a new id, so the second request counts as a new
        // one and is announced again.
        pane.showFullText(u"Memory"_qs, u"text"_qs);
        QCOMPARE(payloads.count(), 2);
        QVERIFY(pane.fullTextPayload()->id != first);
        QCOMPARE(pane.fullTextPayload()->text, u"text"_qs);
        pane.dismissFullText();
        QCOMPARE(pane.fullTextPayload(), std::nullopt);

        pane.setPanelWidth(412);
        QCOMPARE(pane.panelWidth(), 412.0);
        pane.copyToClipboard(u"copied"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"copied"_qs);

        QCOMPARE(AgentDetailPaneState::thoughtBubbleTrailingGuide(82), 28.0);
        const AgentCreateSheetGrid &grid = AgentCreateSheetGrid::shared();
        // Compares addresses: shared() hands out one object and not a copy per call.
        QCOMPARE(&grid, &AgentCreateSheetGrid::shared());
        QCOMPARE(grid.columnWidth(408), 200.0);
        QCOMPARE(grid.columnWidth(20), 10.0);
    }

    // What a row and the pane's badge call an agent, and which removal a
    // row offers: the default agent first whatever its flags.
    void kindsAndRemoval_data()
    {
        QTest::addColumn<AgentItem>("item");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("removal");
        AgentItem flaggedDefault = defaultItem();
        // Flags that would make a named agent "Customized" and resettable. The default agent must
        // win over both of them.
        flaggedDefault.isBuiltin = flaggedDefault.isOverride = true;
        QTest::newRow("default") << defaultItem() << u"General Agent"_qs << u"General Agent"_qs
                                 << QString();
        QTest::newRow("default with flags")
                << flaggedDefault << u"General Agent"_qs << u"General Agent"_qs << QString();
        QTest::newRow("builtin") << agent(u"b"_qs, u"B"_qs, true) << u"Builtin"_qs << u"Builtin"_qs
                                 << QString();
        QTest::newRow("customised") << agent(u"c"_qs, u"C"_qs, true, true) << u"Customized"_qs
                                    << u"Customized"_qs << u"Reset to Default"_qs;
        // The override flag is enough by itself; the agent need not be marked as built-in to offer
        // a reset.
        QTest::newRow("override only") << agent(u"o"_qs, u"O"_qs, false, true) << u"Customized"_qs
                                       << u"Customized"_qs << u"Reset to Default"_qs;
        // An agent made by the user has a kind in the list but no badge in the pane.
        QTest::newRow("user-made")
                << agent(u"u"_qs, u"U"_qs) << u"Custom"_qs << QString() << u"Delete"_qs;
    }
    void kindsAndRemoval()
    {
        QFETCH(AgentItem, item);
        QFETCH(QString, kind);
        QFETCH(QString, badge);
        QFETCH(QString, removal);
        QCOMPARE(AgentPagePresentation::kindLabelID(item), kind);
        QCOMPARE(AgentPagePresentation::badgeID(item), badge);
        QCOMPARE(AgentPagePresentation::removalLabelID(item), removal);
        // The page's own rule agrees with the menu.
        QCOMPARE(AgentSplitView::canRemove(AgentSplitView::agentToVariant(item)),
                 !removal.isEmpty());
    }

    void rowCountsAndNoMatches()
    {
        using AgentPagePresentation::RowCounts;
        AgentItem named = agent(u"w"_qs, u"W"_qs);
        named.skillCount = 3;
        named.commandCount = 2;
        named.hasMemory = true;
        // A named agent uses its own counts; the capacity with its nines belongs to the default
        // agent and must be ignored.
        QCOMPARE(AgentPagePresentation::rowCounts(named, AgentDefaultCapacity {9, 9, false}),
                 (RowCounts {3, 2, true}));
        // Until the capacity is loaded the default agent shows zeros.
        QCOMPARE(AgentPagePresentation::rowCounts(defaultItem(), std::nullopt), RowCounts {});
        QCOMPARE(AgentPagePresentation::rowCounts(defaultItem(), AgentDefaultCapacity {4, 1, true}),
                 (RowCounts {4, 1, true}));
        // Takes a search that is more than white space and a list without rows. With a blank
        // search an empty list simply has no agents.
        QVERIFY(AgentPagePresentation::showsNoMatches(u" zz "_qs, 0));
        QVERIFY(!AgentPagePresentation::showsNoMatches(u" \n\t"_qs, 0));
        QVERIFY(!AgentPagePresentation::showsNoMatches(QString(), 0));
        QVERIFY(!AgentPagePresentation::showsNoMatches(u"w"_qs, 1));
        AgentWorkforceSummary summary;
        summary.officialAgents = 2;
        summary.customAgents = 5;
        summary.agentsWithMemory = 1;
        const QString tooltip = AgentPagePresentation::workforceTooltip(summary);
        // A placeholder left in the text would mean that one of the counts was not filled in.
        QVERIFY(!tooltip.contains(u"%1"_qs));
    }

    // The long-text preview: whole within the limit, else cut at the limit
    // (in user-perceived characters), trimmed, then a line feed and "...".
    void previewText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<bool>("cut");
        // 1199 + 1 = 1200 characters, exactly at the limit. The last one differs, so a cut that is
        // one too early shows.
        const QString exact = QString(1199, u'a') + u'b';
        // 1190 letters and 20 spaces. The cut at 1200 leaves ten spaces at the end, which are
        // trimmed before the dots are added.
        const QString spaced = QString(1190, u'a') + QString(20, u' ');
        QTest::newRow("blank") << u"  \n \n "_qs << qtTrId("Agent.Preview.Empty") << false;
        QTest::newRow("empty") << QString() << qtTrId("Agent.Preview.Empty") << false;
        QTest::newRow("exactly 1200") << exact << exact << false;
        QTest::newRow("1201") << exact + u'c' << exact + u"\n..."_qs << true;
        QTest::newRow("trailing blank lines kept") << u"a\n\n\n"_qs << u"a\n\n\n"_qs << false;
        QTest::newRow("cut loses the white space at the cut")
                << spaced + u"z"_qs << QString(1190, u'a') + u"\n..."_qs << true;
        // 1200 flags of two code points each are 1200 characters.
        QString flags;
        // One flag takes four UTF-16 units, so a count by units would pass the limit after 300
        // flags.
        for (int i = 0; i < 1200; ++i)
            flags += u"\U0001F1EF\U0001F1F5"_qs;
        QTest::newRow("graphemes within") << flags << flags << false;
        QTest::newRow("graphemes beyond") << flags + u"x"_qs << flags + u"\n..."_qs << true;
        QString manyLines;
        for (int i = 0; i < 40; ++i)
            manyLines += u"line\n"_qs;
        // 40 lines of 5 characters are 200 characters: the limit is on characters and not on
        // lines.
        QTest::newRow("short with many lines") << manyLines << manyLines << false;
    }
    void previewText()
    {
        QFETCH(QString, text);
        QFETCH(QString, preview);
        QFETCH(bool, cut);
        QCOMPARE(AgentPagePresentation::previewText(text, 1200), preview);
        QCOMPARE(AgentPagePresentation::isCut(text, 1200), cut);
    }

    void configurationTexts()
    {
        using namespace AgentPagePresentation;
        QCOMPARE(modelTierText(u"medium"_qs), u"Medium"_qs);
        QCOMPARE(modelTierText(u"large"_qs), u"Large"_qs);
        // The display text accepts the capitalised spelling that normalizedModelTier() turns down,
        // and a tier it does not know is shown as it stands.
        QCOMPARE(modelTierText(u"Large"_qs), u"Large"_qs);
        QCOMPARE(modelTierText(u"Medium"_qs), u"Medium"_qs);
        QCOMPARE(modelTierText(u"xl"_qs), u"xl"_qs);
        QCOMPARE(modelTierText(QString()), qtTrId("Inherit global default"));
        // No value means that the global default applies. A language that is set but blank reads
        // differently, as following the user.
        QCOMPARE(replyLanguageText(std::nullopt), qtTrId("Inherit global default"));
        QCOMPARE(replyLanguageText(QString(u""_qs)), qtTrId("Follow user's language"));
        QCOMPARE(replyLanguageText(u"ja"_qs), u"ja"_qs);
        QCOMPARE(approvalText(u"inherit"_qs), qtTrId("Inherit"));
        QCOMPARE(approvalText(u"alwaysApprove"_qs), qtTrId("Always approve"));
        QCOMPARE(approvalText(u"alwaysAsk"_qs), qtTrId("Always ask"));
        QCOMPARE(commandsText({u"deploy"_qs, u"review"_qs}), u"/deploy, /review"_qs);
        QCOMPARE(commandsText({}), qtTrId("None"));
        QCOMPARE(mainSectionMaxWidth(480), 360.0);
        QCOMPARE(mainSectionMaxWidth(700), 508.8);

        AgentDetailSnapshot snapshot;
        QVERIFY(!snapshot.hasConfigurationContent());
        // A value that is set counts as content even when its text is blank; the test is whether
        // the optional holds something.
        snapshot.responseLanguage = QString();
        QVERIFY(snapshot.hasConfigurationContent());
        snapshot = {};
        snapshot.prompt = u" "_qs; // nothing is trimmed
        QVERIFY(snapshot.hasConfigurationContent());
        snapshot = {};
        // The flag alone is enough: the default agent has a configuration to show with the other
        // fields unset.
        snapshot.isDefaultAgent = true;
        QVERIFY(snapshot.hasConfigurationContent());
        snapshot = {};
        snapshot.approvalMode = ApprovalMode::alwaysAsk;
        QVERIFY(snapshot.hasConfigurationContent());
        // The views see the snapshot as a map, so the answer has to be among its entries.
        QVERIFY(snapshot.toVariant().value(u"hasConfigurationContent"_qs).toBool());
    }

    void thoughtBubble_data()
    {
        QTest::addColumn<double>("avatar");
        QTest::addColumn<double>("panel");
        QTest::addColumn<double>("maxWidth");
        QTest::newRow("300") << 110.0 << 300.0 << 140.0;
        QTest::newRow("480") << 110.0 << 480.0 << 195.84;
        QTest::newRow("1000") << 110.0 << 1000.0 << 320.0;
    }
    void thoughtBubble()
    {
        QFETCH(double, avatar);
        QFETCH(double, panel);
        QFETCH(double, maxWidth);
        // The expected values are fractions such as 195.84 that a double cannot hold exactly, so
        // they are compared with a relative tolerance.
        QVERIFY(qFuzzyCompare(AgentPagePresentation::bubbleMaxWidth(avatar, panel), maxWidth));
        QVERIFY(qFuzzyCompare(AgentPagePresentation::bubbleTrailingGuide(110), 35.84));
        QCOMPARE(AgentPagePresentation::bubbleBaseSize(110), 14.0);
        QCOMPARE(AgentPagePresentation::bubbleBaseSize(400), 18.0);
        QCOMPARE(AgentPagePresentation::bubbleMessageID(u"starterPrompts"_qs),
                 u"Agent.Bubble.StarterPrompts"_qs);
        // No hint is hovered, so there is no message to show.
        QCOMPARE(AgentPagePresentation::bubbleMessageID(QString()), QString());
    }

    // Copy replaces whatever the clipboard held and shows one toast.
    void copyToClipboard()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"old"_qs);
        AgentPresentation presentation;
        // The toast manager may be null; the text is copied all the same.
        presentation.copyToClipboard(u"new text"_qs, nullptr);
        QCOMPARE(clipboard->text(), u"new text"_qs);
        design::ToastManager toasts;
        presentation.copyToClipboard(u"again"_qs, &toasts);
        QCOMPARE(clipboard->text(), u"again"_qs);
        QCOMPARE(toasts.count(), 1);
        AgentDetailPaneState pane;
        QCOMPARE(pane.panelWidth(), 480.0);
        // The views name a hint by a string. This goes through the same rule as the enum in
        // paneState(): leaving "profile" does not clear "starterPrompts".
        pane.updateHoveredHintNamed(u"starterPrompts"_qs, true);
        QCOMPARE(pane.hoveredHintName(), u"starterPrompts"_qs);
        pane.updateHoveredHintNamed(u"profile"_qs, false);
        QCOMPARE(pane.hoveredHintName(), u"starterPrompts"_qs);
        pane.updateHoveredHintNamed(u"starterPrompts"_qs, false);
        QCOMPARE(pane.hoveredHintName(), QString());
    }

    // The sheet's two steps, the 256-scalar rule, the prompt sent, and one
    // creation at a time; the sheet asks to close before it reports.
    void createSheet()
    {
        CreateAgentSheetModel sheet;
        QList<QPair<QString, QString>> calls;
        QStringList events;
        // Captured by reference and read after the gate opens, so the test can decide on the
        // result while the creation is already in flight.
        std::optional<CreateAgentSheetModel::CreateResult> answer;
        auto gate = std::make_shared<platform::AsyncGate>();
        sheet.setCreateFunction(
                [&](QString name,
                    QString prompt) -> QCoro::Task<CreateAgentSheetModel::CreateResult> {
                    calls.append({name, prompt});
                    // The call keeps the gate it began with. The test later puts a new gate into
                    // the same variable, and a call still waiting must not lose its own.
                    const std::shared_ptr<platform::AsyncGate> held = gate;
                    co_await *held;
                    co_return answer.value_or(CreateAgentSheetModel::CreateResult {});
                });
        // Both signals write into one list, which records the order in which they arrive and not
        // just that they did.
        connect(&sheet, &CreateAgentSheetModel::dismissRequested, this,
                [&] { events.append(u"dismiss"_qs); });
        connect(&sheet, &CreateAgentSheetModel::created, this,
                [&](const QString &name) { events.append(u"created "_qs + name); });

        // The sheet offers the catalogue's templates, in its order, each
        // with its name, summary and glyph for the card.
        design::TemplateListModel *offered = sheet.templateRows();
        const QAbstractItemModelTester tester(
                offered, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList offeredIDs;
        for (int row = 0; row < offered->rowCount(); ++row) {
            const QModelIndex card = offered->index(row);
            offeredIDs.append(card.data(design::TemplateListModel::TemplateIDRole).toString());
            for (int role : {int(design::TemplateListModel::TitleRole),
                             int(design::TemplateListModel::SummaryRole),
                             int(design::TemplateListModel::IconNameRole)})
                QVERIFY2(!card.data(role).toString().isEmpty(),
                         qPrintable(offeredIDs.last() + u' '
                                    + QString::fromUtf8(offered->roleNames().value(role))));
        }
        QStringList catalogueIDs;
        for (const SuggestionPrompts::AgentTemplate &item : SuggestionPrompts::agentTemplates())
            catalogueIDs.append(item.id);
        // Two empty lists would compare equal below, so the catalogue is checked for content
        // first.
        QVERIFY(!catalogueIDs.isEmpty());
        QCOMPARE(offeredIDs, catalogueIDs);
        const SuggestionPrompts::AgentTemplate &writer =
                SuggestionPrompts::agentTemplates().first();
        QCOMPARE(writer.displayName.resolved(), u"Copy Writer"_qs);
        // Picking a template goes on to the name step and fills in its name as a proposal.
        sheet.pickTemplate(writer.id);
        QVERIFY(sheet.advancedToName());
        QCOMPARE(sheet.displayName(), u"Copy Writer"_qs);
        QCOMPARE(sheet.pickedTemplateName(), u"Copy Writer"_qs);
        sheet.goBack();
        QVERIFY(!sheet.advancedToName());
        // Going back clears the proposal, so starting from scratch afterwards does not inherit the
        // template's name.
        QCOMPARE(sheet.displayName(), QString());
        sheet.startFromScratch();
        QCOMPARE(sheet.pickedTemplateName(), QString());
        QCOMPARE(sheet.displayName(), QString());

        // Blank: nothing to create, no message.
        sheet.setDisplayName(u"  \n "_qs);
        QVERIFY(!sheet.canCreate());
        QCOMPARE(sheet.errorLine(), QString());
        // Called although canCreate() is false: create() must check for itself and not rely on a
        // disabled button.
        sheet.create();
        QVERIFY(calls.isEmpty());
        // 256 scalars (astral ones count once) pass; 257 do not.
        QString name256;
        // Each of the 128 rounds adds two scalars but three UTF-16 units: 256 scalars in 384
        // units. A check by QString::size() would refuse this name.
        for (int i = 0; i < 128; ++i)
            name256 += u"a\U0001F600"_qs;
        sheet.setDisplayName(name256);
        QVERIFY(sheet.canCreate());
        // The count is taken before trimming, so a trailing space makes 257 and the name is too
        // long.
        sheet.setDisplayName(name256 + u' ');
        QVERIFY(!sheet.canCreate());
        QCOMPARE(sheet.errorLine(), qtTrId("Agent.DisplayName.Error.TooLong"));
        sheet.create();
        QVERIFY(calls.isEmpty());
        // Control characters pasted into the name are dropped before the
        // count, an escape sequence whole; what is left is what would be
        // sent. A pasted tab or line break is a space, which counts.
        sheet.setDisplayName(name256 + u"\u0007\u001b[1;31m\u009f"_qs);
        QCOMPARE(sheet.displayName(), name256);
        QVERIFY(sheet.canCreate());
        // The pasted tab and line break end up as one space, which brings the name to 257 scalars.
        sheet.setDisplayName(name256 + u"\t\u0085"_qs);
        QCOMPARE(sheet.displayName(), name256 + u' ');
        QVERIFY(!sheet.canCreate());
        sheet.setDisplayName(name256);

        // Trimmed name, the default prompt; a second press while in flight
        // is ignored.
        sheet.setDisplayName(u"  My  Agent "_qs);
        // The creation starts within the call and runs up to the gate, so it is logged and
        // isCreating() is true straight away.
        sheet.create();
        QVERIFY(sheet.isCreating());
        sheet.create();
        QCOMPARE(calls.size(), 1);
        // Trimming takes the spaces at both ends and leaves the two inside the name. With no
        // template picked the prompt is the general one.
        QCOMPARE(calls.first(),
                 (QPair<QString, QString>(u"My  Agent"_qs, u"You are a helpful assistant."_qs)));
        // A refusal: the message, the name kept; an edit clears it.
        answer = CreateAgentSheetModel::CreateResult {false, std::nullopt,
                                                      u"That name is taken."_qs};
        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.isCreating(), 20000);
        QCOMPARE(sheet.errorLine(), u"That name is taken."_qs);
        // The field keeps what the user typed, untrimmed, so that it can be corrected and sent
        // again.
        QCOMPARE(sheet.displayName(), u"  My  Agent "_qs);
        // A refusal must neither close the sheet nor report an agent.
        QVERIFY(events.isEmpty());
        sheet.setDisplayName(u"  My  Agent 2"_qs);
        QCOMPARE(sheet.errorLine(), QString());

        // A template's prompt; success closes first, then reports.
        sheet.goBack();
        sheet.pickTemplate(writer.id);
        // The first gate is already open, so a new one is needed to hold this creation until its
        // prompt has been checked.
        gate = std::make_shared<platform::AsyncGate>();
        answer = CreateAgentSheetModel::CreateResult {true, u"copy-writer"_qs, std::nullopt};
        sheet.create();
        QCOMPARE(calls.last().second, writer.systemPrompt.resolved());
        gate->open();
        // The id reported is the one from the engine's result, "copy-writer", not the display name
        // typed in the sheet.
        QTRY_COMPARE_WITH_TIMEOUT(events, (QStringList {u"dismiss"_qs, u"created copy-writer"_qs}),
                                  20000);
    }
};

// Creates the application object before the tests run; the clipboard and the timers behind the
// fake's answers depend on it.
QTEST_MAIN(TestAgentSplitView)
#include "tst_agent_split_view.moc"

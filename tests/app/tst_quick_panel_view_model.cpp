// The quick bar's view model over a scripted engine and a manual clock:
// prepare and Escape, the running applications and their key, agents and
// recent sessions with the stale-result guard, the choices, asking about an
// application, window captures with their retry and error table, and the
// two forms of a submitted request.

#include "app/quickpanel/QuickPanelViewModel.h"
#include "chat/avatars/AvatarAgent.h"
#include "engine/records/DaemonClientError.h"
#include "platform/ClockSleep.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <deque>

using namespace vantor;
using namespace vantor::app;

namespace {

// Sets the id and a title made from it, so session("d0") is titled "Title d0"; the other fields
// keep their defaults.
DaemonSession session(const QString &id)
{
    DaemonSession s;
    s.id = id;
    s.title = u"Title "_qs + id;
    return s;
}

// Numbers the ids from 0, so sessions("d", 7) runs from d0 to d6 and a test can see from the ids
// alone which entries were kept and in what order.
QList<DaemonSession> sessions(const QString &prefix, int count)
{
    QList<DaemonSession> list;
    for (int i = 0; i < count; ++i)
        list.append(session(prefix + QString::number(i)));
    return list;
}

// One scripted capture answer: an image, or the error to throw.
using CaptureAnswer = std::variant<QByteArray, std::exception_ptr>;

// Answers from values a test fills in and notes each request. Delays run on the manual clock, so a
// delayed answer arrives only when the test advances time. The methods are coroutines, so a throw
// inside one reaches whoever awaits the task, not the plain call.
class FakeEngine final : public QuickPanelEngine
{
public:
    explicit FakeEngine(platform::Clock &clock)
        : m_clock(clock)
    {
    }

    // Unset means the engine cannot be reached and listAgents throws; an empty list is a valid
    // answer from an engine without agents.
    std::optional<QList<DaemonAgent>> agents;
    // Per agent ("" for the default): the sessions and how long the answer
    // takes; an agent without an entry fails.
    QHash<QString, std::pair<QList<DaemonSession>, qint64>> sessionsByAgent;
    // Used up from the front, one entry per capture request, so a retry takes the second entry.
    std::deque<CaptureAnswer> captures;
    // Holds the agent exactly as asked for; an unset entry is a request for the default agent.
    QList<std::optional<QString>> sessionRequests;
    QList<std::pair<qint32, QString>> captureRequests;
    QStringList permissions;

    QCoro::Task<QList<DaemonAgent>> listAgents() override
    {
        // Fails or answers at once, without waiting on the clock, so only the session listing that
        // follows needs time to pass.
        if (!agents)
            throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"refused"_qs);
        co_return *agents;
    }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString> agent) override
    {
        // Noted before the lookup, so requests that fail are counted as well.
        sessionRequests.append(agent);
        // An unset agent is looked up under the empty string, the key the tests use to script the
        // default agent.
        const auto found = sessionsByAgent.constFind(agent.value_or(QString()));
        if (found == sessionsByAgent.constEnd())
            throw DaemonClientError::serverError(500, u"boom"_qs);
        // Copied before the wait: a test may insert into the hash while this coroutine sleeps,
        // which would invalidate the iterator. It also fixes the answer at the moment of asking.
        const auto answer = *found;
        co_await platform::ClockSleep(m_clock, answer.second);
        co_return answer.first;
    }
    // Grows together with captureRequests, so equal indexes belong to the same call.
    QList<std::optional<QString>> captureTitles;
    QCoro::Task<QByteArray> captureWindow(qint32 pid, QString appName,
                                          std::optional<QString> windowTitle) override
    {
        // Noted when the call starts, not when it is answered, which lets a test check the exact
        // moment a retry goes out.
        captureRequests.append({pid, appName});
        captureTitles.append(windowTitle);
        // Each capture takes 10 ms, failures included; this is the 10 that the tests advance by
        // after calling captureWindow.
        co_await platform::ClockSleep(m_clock, 10);
        // Calling front() on an empty deque is undefined, so a request beyond the script gets an
        // ordinary server error instead.
        if (captures.empty())
            throw DaemonClientError::serverError(500, u"unscripted"_qs);
        // Copied out first, because pop_front destroys the element.
        CaptureAnswer answer = captures.front();
        captures.pop_front();
        // get_if yields null when the entry holds an image, so only scripted errors are rethrown,
        // each with the type it was made with.
        if (auto *failure = std::get_if<std::exception_ptr>(&answer))
            std::rethrow_exception(*failure);
        co_return std::get<QByteArray>(answer);
    }
    QCoro::Task<> requestPermission(QString permission) override
    {
        permissions.append(permission);
        // The request is noted and then always fails. The "recording denied" row still expects no
        // message, so the model has to swallow this error.
        throw DaemonClientError::serverError(500, u"ignored"_qs);
        // Never reached, but it makes this function a coroutine. Without it the throw would leave
        // the call itself instead of being kept in the returned task.
        co_return;
    }

private:
    // Only a reference: the clock has to outlive the engine and any answer still sleeping on it.
    platform::Clock &m_clock;
};

// make_exception_ptr stores the static type of its argument. Taking E by deduction keeps the
// concrete error type, which the model needs to choose its reaction; a base class parameter would
// slice it.
template<typename E>
CaptureAnswer failing(E error)
{
    return std::make_exception_ptr(std::move(error));
}

// Shared by the attachment and capture tests, which check counts and file names but never compare
// these bytes.
const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");

} // namespace

// Lets a list of answers be a column in the test data, since addColumn and QFETCH carry values by
// their metatype. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<CaptureAnswer>)

class TestQuickPanelViewModel : public QObject
{
    Q_OBJECT

    platform::ManualClock m_clock;
    // Replaced by each make() and shared with the model, so a test can change the script and read
    // the notes while the model is using it.
    std::shared_ptr<FakeEngine> m_engine;
    // make() does not clear this list, so a test that refreshes the applications assigns the whole
    // list first.
    QList<platform::DesktopApplication> m_apps;
    QList<qint32> m_activated;
    QList<TaskWindowRequest> m_opened;
    QList<int> m_settings;
    int m_dismissed = 0;
    int m_barKey = 0;
    int m_focus = 0;

    // Builds a model with a new engine and zeroed records. The callbacks capture this test object,
    // so the model must not outlive it; each test keeps it in a local pointer. The clock is not
    // set back, which is why tests only ever advance it by relative amounts.
    std::unique_ptr<QuickPanelViewModel> make()
    {
        m_engine = std::make_shared<FakeEngine>(m_clock);
        m_activated.clear();
        m_opened.clear();
        m_settings.clear();
        m_dismissed = m_barKey = m_focus = 0;
        QuickPanelViewModel::Environment env;
        env.engine = m_engine;
        env.clock = &m_clock;
        // Reads m_apps at each call, so a test changes the list and then calls refreshRunningApps
        // to make the model see it.
        env.runningApplications = [this] { return m_apps; };
        env.activateApplication = [this](qint32 pid) { m_activated.append(pid); };
        env.openTaskWindow = [this](const TaskWindowRequest &r) { m_opened.append(r); };
        env.openSettings = [this](int pane) { m_settings.append(pane); };
        auto model = std::make_unique<QuickPanelViewModel>(env);
        model->onDismiss = [this] { ++m_dismissed; };
        model->onRequestBarKey = [this] { ++m_barKey; };
        model->composerFocusRequested = [this] { ++m_focus; };
        return model;
    }

private Q_SLOTS:
    void prepareAndEscape()
    {
        auto model = make();
        // An error, a target session and an attachment are left over on purpose, so that prepare
        // has something of each kind to clear.
        model->setErrorMessage(u"old"_qs);
        model->selectSession(session(u"s1"_qs));
        model->attachmentState()->addImage(png, u"a.png"_qs, u"image/png"_qs);
        model->prepare(u"prefilled"_qs);
        QCOMPARE(model->text(), u"prefilled"_qs);
        QVERIFY(!model->errorMessage());
        QVERIFY(!model->targetSession());
        QVERIFY(model->attachmentState()->isEmpty());
        // Without a prefill the text is emptied; "prefilled" must not survive from the showing
        // before.
        model->prepare(std::nullopt);
        QCOMPARE(model->text(), QString());

        // Two spaces are text: the first Escape clears, the second closes.
        model->setText(u"  "_qs);
        QVERIFY(model->handleEscape());
        QCOMPARE(model->text(), QString());
        QCOMPARE(m_dismissed, 0);
        // An attachment alone is cleared too.
        model->attachmentState()->addImage(png, u"a.png"_qs, u"image/png"_qs);
        QVERIFY(model->handleEscape());
        QVERIFY(model->attachmentState()->isEmpty());
        QCOMPARE(m_dismissed, 0);
        // Text and attachments are both gone by now, so this Escape is the one that closes the
        // panel.
        QVERIFY(model->handleEscape());
        QCOMPARE(m_dismissed, 1);
        // Without a dismiss callback nothing happens.
        model->onDismiss = nullptr;
        // The key still counts as handled, although nobody is told to close the panel.
        QVERIFY(model->handleEscape());
    }

    void runningApplications()
    {
        auto model = make();
        QSignalSpy published(model.get(), &QuickPanelViewModel::runningAppsChanged);
        m_apps = {{30, u"terminal"_qs, u"org.gnome.Terminal"_qs, {}, 1},
                  {10, std::nullopt, u"nameless"_qs, {}, 2},
                  {20, u"Files"_qs, QString(), {}, 3},
                  {40, u"Zed"_qs, u"dev.zed"_qs, {}, 4}};
        model->refreshRunningApps();
        QCOMPARE(published.count(), 1);
        // "terminal" is in lower case to make the order telling: a sort by character code would
        // put capitals first and give Files, Zed, terminal.
        QStringList names;
        for (const PickableApp &app : model->runningApps())
            names.append(app.name);
        // Sorted by name without regard to case; the nameless one left out.
        QCOMPARE(names, (QStringList {u"Files"_qs, u"terminal"_qs, u"Zed"_qs}));
        // Files has no bundle ID and is still offered; only a missing name keeps an application
        // out.
        QCOMPARE(model->runningApps().first().bundleID, QString());
        // Each entry is pid, name, window and title joined by colons, in sorted order. No title is
        // set here, so "20:Files:3:" ends in a colon. The icon has no part in the key.
        QCOMPARE(model->runningAppsKey(),
                 (QStringList {u"20:Files:3:"_qs, u"30:terminal:1:"_qs, u"40:Zed:4:"_qs}));

        // A new icon alone publishes nothing; a new process does.
        m_apps[0].icon = QImage(4, 4, QImage::Format_ARGB32);
        // The key is the same as before, so the count stays at 1.
        model->refreshRunningApps();
        QCOMPARE(published.count(), 1);
        m_apps.append({50, u"Calculator"_qs, u"org.gnome.Calculator"_qs, {}, 5});
        model->refreshRunningApps();
        QCOMPARE(published.count(), 2);
        // The new entry was appended last but is published first, so the list is sorted again on
        // refresh.
        QCOMPARE(model->runningApps().first().name, u"Calculator"_qs);
    }

    // The picker offers the person's windows: each by its title and its
    // application, one process's several windows each, a window that names
    // no process too, and never this application's own windows.
    void runningWindows()
    {
        auto model = make();
        // The test runs as the application itself, so a window with this pid stands for one of its
        // own and has to be left out.
        const qint32 own = qint32(QCoreApplication::applicationPid());
        platform::DesktopApplication ours {own, u"run.morvane.quillmar"_qs, QString(), {},
                                           9,   u"Home — Vantor Dadeziz"_qs};
        platform::DesktopApplication second {30, u"Text Editor"_qs, u"gedit"_qs, {},
                                             2,  u"notes.txt"_qs};
        platform::DesktopApplication first {30, u"Text Editor"_qs, u"gedit"_qs, {},
                                            1,  u"draft.txt"_qs};
        // Pid 0 stands for a window that names no process; it must stay in the list.
        platform::DesktopApplication unnamed {0, u"Xmessage"_qs, u"xmessage"_qs, {},
                                              3, u"xmessage"_qs};
        // Given out of order on purpose: the rows must put draft.txt before notes.txt and Text
        // Editor before Xmessage.
        m_apps = {ours, second, unnamed, first};
        RunningAppListModel *list = model->runningAppRows();
        // Listens to the model's signals for the rest of the test and reports a failure when they
        // do not fit the rows, for instance an insertion announced with the wrong range.
        const QAbstractItemModelTester tester(
                list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads the rows through their roles, as a view would, and joins them as pid|name|bundle
        // ID|title|window.
        const auto rows = [list] {
            QStringList out;
            for (int row = 0; row < list->rowCount(); ++row) {
                const QModelIndex at = list->index(row);
                out.append(at.data(RunningAppListModel::PidRole).toString() + u'|'
                           + at.data(RunningAppListModel::NameRole).toString() + u'|'
                           + at.data(RunningAppListModel::BundleIDRole).toString() + u'|'
                           + at.data(RunningAppListModel::TitleRole).toString() + u'|'
                           + at.data(RunningAppListModel::WindowRole).toString());
            }
            return out;
        };
        QSignalSpy published(model.get(), &QuickPanelViewModel::runningAppsChanged);
        model->refreshRunningApps();
        QCOMPARE(published.count(), 1);
        QCOMPARE(rows(),
                 (QStringList {u"30|Text Editor|gedit|draft.txt|1"_qs,
                               u"30|Text Editor|gedit|notes.txt|2"_qs,
                               u"0|Xmessage|xmessage|xmessage|3"_qs}));
        // No icon: no image address, so the row shows the generic symbol.
        QCOMPARE(list->index(0).data(RunningAppListModel::IconRole).toString(), QString());

        // A window's new title is a new list, its row changed where it is;
        // a window that closes takes only its row, a new one adds its own.
        QSignalSpy resets(list, &QAbstractItemModel::modelReset);
        // The spies start after the first refresh, so the initial filling of the list is not
        // counted. Their counts add up from here to the end of the test.
        QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(list, &QAbstractItemModel::dataChanged);
        // Index 1 in m_apps is notes.txt, since the application's own window takes index 0. It is
        // also row 1 of the list, because draft.txt sorts before it.
        m_apps[1].title = u"notes.txt (saved)"_qs;
        model->refreshRunningApps();
        QCOMPARE(published.count(), 2);
        QCOMPARE(rows().at(1), u"30|Text Editor|gedit|notes.txt (saved)|2"_qs);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(removed.count() + inserted.count() + resets.count(), 0);
        // Kept so that the closed window can come back below; entry 3, removed next, is draft.txt,
        // the first row.
        QList<platform::DesktopApplication> shown = m_apps;
        m_apps.removeAt(3);
        model->refreshRunningApps();
        QCOMPARE(rows(),
                 (QStringList {u"30|Text Editor|gedit|notes.txt (saved)|2"_qs,
                               u"0|Xmessage|xmessage|xmessage|3"_qs}));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count() + resets.count(), 0);
        m_apps = shown;
        model->refreshRunningApps();
        QCOMPARE(rows().first(), u"30|Text Editor|gedit|draft.txt|1"_qs);
        // The window that returns goes in as one row at the top, while the two rows already there
        // stay.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(resets.count(), 0);

        // A chosen window is captured by its title; a window that names no
        // process goes without a pid.
        m_engine->captures.push_back(png);
        model->captureWindow(30, u"Text Editor"_qs, u"draft.txt"_qs);
        m_clock.advance(10);
        // Keeps the event loop turning until the capture has ended; the 20 seconds are an upper
        // limit, not a fixed wait.
        QTRY_VERIFY_WITH_TIMEOUT(!model->isCapturingWindow(), 20000);
        QCOMPARE(m_engine->captureTitles, (QList<std::optional<QString>> {u"draft.txt"_qs}));
        m_engine->captures.push_back(png);
        model->captureWindow(0, u"Xmessage"_qs);
        m_clock.advance(10);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isCapturingWindow(), 20000);
        // The call above passed no title, and the engine must see it as unset, not as an empty
        // title.
        QCOMPARE(m_engine->captureTitles.last(), std::optional<QString>());
        QCOMPARE(m_engine->captureRequests.last(), (std::pair<qint32, QString>(0, u"Xmessage"_qs)));
    }

    void agentsAndRecentSessions()
    {
        auto model = make();
        // The engine down: empty lists, no message.
        m_engine->agents.reset();
        // The task runs at once up to its first wait, and advancing the clock then brings the
        // answers. No sessions are scripted either, so whichever list is asked for fails.
        QCoro::Task<> loading = model->loadAgents();
        m_clock.advance(10);
        QVERIFY(model->agents().isEmpty());
        QVERIFY(model->recent().isEmpty());
        QVERIFY(!model->errorMessage());

        m_engine->agents =
                QList<DaemonAgent> {DaemonAgent {u"coder"_qs}, DaemonAgent {u"writer"_qs}};
        // Seven sessions against a limit of five, ready after 5 ms, so d5 and d6 must be dropped.
        m_engine->sessionsByAgent.insert(QString(), {sessions(u"d"_qs, 7), 5});
        QCoro::Task<> again = model->loadAgents();
        m_clock.advance(10);
        QCOMPARE(model->agents().size(), 2);
        // The five newest of the default agent, in the engine's order.
        QCOMPARE(model->recent().size(), 5);
        QCOMPARE(model->recent().first().id, u"d0"_qs);
        QCOMPARE(model->recent().last().id, u"d4"_qs);
        // Nothing has been selected, so the sessions are asked for without an agent, not for
        // "coder", the first in the list.
        QCOMPARE(m_engine->sessionRequests.last(), std::optional<QString>());
    }

    // The picker's agents follow the engine's list in place: a new display
    // name changes only its row, an agent gone removes only its row.
    void agentRowsChangeInPlace()
    {
        auto model = make();
        QuickBarAgentListModel *rows = model->agentRowModel();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto titles = [rows] {
            QStringList list;
            for (int row = 0; row < rows->rowCount(); ++row) {
                const QModelIndex at = rows->index(row);
                list.append(at.data(QuickBarAgentListModel::NameRole).toString() + u'='
                            + at.data(QuickBarAgentListModel::TitleRole).toString());
            }
            return list;
        };
        m_engine->agents =
                QList<DaemonAgent> {DaemonAgent {u"coder"_qs}, DaemonAgent {u"writer"_qs}};
        QCoro::Task<> loading = model->loadAgents();
        m_clock.advance(10);
        // An agent without a display name shows its plain name as the title.
        QCOMPARE(titles(), (QStringList {u"coder=coder"_qs, u"writer=writer"_qs}));
        // The row also carries an avatar agent whose id is the agent's name.
        QCOMPARE(rows->index(0).data(QuickBarAgentListModel::AgentRole).value<AvatarAgent>().id(),
                 u"coder"_qs);

        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        // Same name, new display name, and coder is missing from the new list. Rows are matched by
        // name, so the expected result is one row removed and one changed, although writer moves
        // from row 1 to row 0.
        DaemonAgent writer {u"writer"_qs};
        writer.displayName = u"Writer"_qs;
        m_engine->agents = QList<DaemonAgent> {writer};
        QCoro::Task<> again = model->loadAgents();
        m_clock.advance(10);
        QCOMPARE(titles(), QStringList {u"writer=Writer"_qs});
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(changed.count(), 1);
    }

    // The dropdown's rows follow the recent sessions in place: a renamed
    // session changes only its row, a new one is inserted and the one it
    // pushes out removed, another agent's sessions replace the rows, never a
    // reset.
    void recentRowsChangeInPlace()
    {
        auto model = make();
        RecentSessionListModel *rows = model->recentRows();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto ids = [rows] {
            QStringList list;
            for (int row = 0; row < rows->rowCount(); ++row)
                list.append(
                        rows->index(row).data(RecentSessionListModel::SessionIDRole).toString());
            return list;
        };
        m_engine->agents = QList<DaemonAgent> {DaemonAgent {u"coder"_qs}};
        QList<DaemonSession> list = sessions(u"d"_qs, 5);
        list[2].title = u"Plan"_qs;
        m_engine->sessionsByAgent.insert(QString(), {list, 5});
        QCoro::Task<> loading = model->loadAgents();
        m_clock.advance(10);
        QCOMPARE(ids(), (QStringList {u"d0"_qs, u"d1"_qs, u"d2"_qs, u"d3"_qs, u"d4"_qs}));
        QCOMPARE(rows->index(2).data(RecentSessionListModel::TitleRole).toString(), u"Plan"_qs);
        // Views address the role by this name, so changing it would break them without any error
        // in C++.
        QCOMPARE(rows->roleNames().value(RecentSessionListModel::TitleRole), "title");

        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        list[2].title = u"Plan, revised"_qs;
        // The engine holds its own copy of the list, so an edited list has to be inserted again;
        // insert replaces the entry under the same key.
        m_engine->sessionsByAgent.insert(QString(), {list, 5});
        QCoro::Task<> renamed = model->loadAgents();
        m_clock.advance(10);
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index, here the row of d2.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(rows->index(2).data(RecentSessionListModel::TitleRole).toString(),
                 u"Plan, revised"_qs);
        QCOMPARE(inserted.size(), 0);

        // Six sessions are now on offer and five are shown, so d4 falls out at the end: one
        // insertion and one removal.
        list.prepend(session(u"new"_qs));
        m_engine->sessionsByAgent.insert(QString(), {list, 5});
        QCoro::Task<> added = model->loadAgents();
        m_clock.advance(10);
        QCOMPARE(ids(), (QStringList {u"new"_qs, u"d0"_qs, u"d1"_qs, u"d2"_qs, u"d3"_qs}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(removed.size(), 1);

        m_engine->sessionsByAgent.insert(u"coder"_qs, {sessions(u"c"_qs, 2), 5});
        // Selecting an agent loads its sessions by itself, so no call to loadAgents is needed
        // here.
        model->selectAgent(u"coder"_qs);
        m_clock.advance(10);
        QCOMPARE(ids(), (QStringList {u"c0"_qs, u"c1"_qs}));
        QCOMPARE(resets.size(), 0);
    }

    void switchingAgentsDropsTheOlderResult()
    {
        auto model = make();
        // Both listings start at the same moment: fast is due after 20 ms, slow after 200.
        // Advancing by 50 delivers only fast, and the further 300 reaches 350, past the slow one.
        m_engine->sessionsByAgent.insert(u"slow"_qs, {sessions(u"slow"_qs, 3), 200});
        m_engine->sessionsByAgent.insert(u"fast"_qs, {sessions(u"fast"_qs, 9), 20});
        // Gives the switch a target to drop, since a session of one agent must not stay chosen
        // under another.
        model->selectSession(session(u"x"_qs));
        model->selectAgent(u"slow"_qs);
        QVERIFY(!model->targetSession());
        model->selectAgent(u"fast"_qs);
        m_clock.advance(50);
        QCOMPARE(model->recent().size(), 5);
        QCOMPARE(model->recent().first().id, u"fast0"_qs);
        // The slow answer arrives later and changes nothing.
        m_clock.advance(300);
        QCOMPARE(model->recent().first().id, u"fast0"_qs);

        // A load that loadAgents awaits is guarded by the selection too.
        m_engine->agents = QList<DaemonAgent> {};
        // The agent list is empty but present, so listing agents succeeds and the load goes on to
        // the sessions. Two more selections are made while that load is still waiting.
        QCoro::Task<> loading = model->loadAgents();
        model->selectAgent(u"slow"_qs);
        model->selectAgent(u"fast"_qs);
        // Longer than the slowest answer, so each of the pending listings has come in before the
        // checks.
        m_clock.advance(400);
        // The selection stays even though the engine's list no longer contains this agent.
        QCOMPARE(model->selectedAgent(), std::optional<QString>(u"fast"_qs));
        QCOMPARE(model->recent().first().id, u"fast0"_qs);

        // Choosing the agent already chosen clears the target, keeps the
        // list and loads nothing.
        model->selectSession(session(u"fast1"_qs));
        const qsizetype asked = m_engine->sessionRequests.size();
        model->selectAgent(u"fast"_qs);
        QVERIFY(!model->targetSession());
        QCOMPARE(model->recent().size(), 5);
        QCOMPARE(m_engine->sessionRequests.size(), asked);

        // A failing list leaves it empty, silently.
        model->selectAgent(u"unknown"_qs);
        // No entry exists for this agent, so the engine throws. The rows of "fast" must go too, or
        // they would appear under the wrong agent.
        m_clock.advance(50);
        QVERIFY(model->recent().isEmpty());
        QVERIFY(!model->errorMessage());
    }

    void choicesAndAskingAboutAnApp()
    {
        auto model = make();
        model->selectSession(session(u"s7"_qs));
        QCOMPARE(model->targetSession()->id, u"s7"_qs);
        QCOMPARE(m_focus, 1);
        model->setText(u"draft"_qs);
        model->attachmentState()->addImage(png, u"a.png"_qs, u"image/png"_qs);
        model->startNewSession();
        QVERIFY(!model->targetSession());
        QCOMPARE(model->text(), QString());
        QVERIFY(model->attachmentState()->isEmpty());
        QCOMPARE(m_focus, 2);

        model->setText(u"replaced"_qs);
        model->askAboutApp(42, u"Gedit"_qs, QString());
        QCOMPARE(model->foreground(), std::optional(ForegroundHint {42, u"Gedit"_qs, QString()}));
        // The expected text is a text key followed by the application's name, and it takes the
        // place of "replaced" instead of being added to it.
        QCOMPARE(model->text(), u"quickbar.ax.prompt Gedit"_qs);
        QCOMPARE(m_focus, 3);
    }

    void windowCapture_data()
    {
        // One row scripts the engine's answers in order; the other columns give what must be seen
        // once the capture has ended.
        QTest::addColumn<QList<CaptureAnswer>>("answers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("activated");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("unavailable");
        QTest::addColumn<bool>("settings");
        // One value serves three rows. Copies share the same stored exception, so it can be thrown
        // more than once.
        const auto notFound = failing(DaemonClientError::windowNotFound(u"window_not_found"_qs));
        QTest::newRow("image") << QList<CaptureAnswer> {png} << 1 << false << true << QString()
                               << false << false;
        // Only "window not found" leads to a second try, and the application is brought to the
        // front before it.
        QTest::newRow("not found once, then the image")
                << QList<CaptureAnswer> {notFound, png} << 2 << true << true << QString() << false
                << false;
        // The second "not found" is final: two requests and then a message, never a third try.
        QTest::newRow("not found twice")
                << QList<CaptureAnswer> {notFound, notFound} << 2 << true << false
                << u"quickbar.error.windowUnavailable"_qs << false << false;
        // The error of the second try decides the message, so this row reads screenshotFailed and
        // not windowUnavailable.
        QTest::newRow("not found, then another failure")
                << QList<CaptureAnswer> {notFound,
                                         failing(DaemonClientError::captureFailed(u"x"_qs))}
                << 2 << true << false << u"quickbar.error.screenshotFailed"_qs << false << false;
        // An engine without the endpoint sets a flag instead of showing a message.
        QTest::newRow("no endpoint") << QList<CaptureAnswer> {failing(
                DaemonClientError::screenshotEndpointUnavailable())}
                                     << 1 << false << false << QString() << true << false;
        // No message here either: the model asks for the permission and opens the settings.
        QTest::newRow("recording denied")
                << QList<CaptureAnswer> {failing(DaemonClientError::screenRecordingDenied())} << 1
                << false << false << QString() << false << true;
        QTest::newRow("capture failed (502)")
                << QList<CaptureAnswer> {failing(
                           DaemonClientError::captureFailed(u"capture_failed"_qs))}
                << 1 << false << false << u"quickbar.error.screenshotFailed"_qs << false << false;
        // A timeout has its own message, while the refused connection in the next row gets the
        // general one.
        QTest::newRow("timed out") << QList<CaptureAnswer> {failing(
                DaemonTransportError(QNetworkReply::OperationCanceledError, u"slow"_qs, true))}
                                   << 1 << false << false << u"quickbar.error.engineStarting"_qs
                                   << false << false;
        QTest::newRow("refused connection")
                << QList<CaptureAnswer> {failing(
                           DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"down"_qs))}
                << 1 << false << false << u"quickbar.error.screenshotFailed"_qs << false << false;
        // An exception that is not one of the engine's own error types must also be caught and end
        // the capture with the general message.
        QTest::newRow("anything else")
                << QList<CaptureAnswer> {failing(std::runtime_error("odd"))} << 1 << false << false
                << u"quickbar.error.screenshotFailed"_qs << false << false;
    }
    void windowCapture()
    {
        QFETCH(QList<CaptureAnswer>, answers);
        QFETCH(int, requests);
        QFETCH(bool, activated);
        QFETCH(bool, attached);
        QFETCH(QString, message);
        QFETCH(bool, unavailable);
        QFETCH(bool, settings);
        auto model = make();
        m_engine->captures.assign(answers.begin(), answers.end());
        // Starting a capture has to remove an earlier error at once, which is checked before any
        // answer arrives.
        model->setErrorMessage(u"earlier"_qs);
        model->captureWindow(77, u"Gedit"_qs);
        QVERIFY(model->isCapturingWindow());
        QVERIFY(!model->errorMessage());
        // A second capture while one runs does nothing.
        model->captureWindow(78, u"Other"_qs);
        // The first answer is due now. After a "not found" the application is activated in the
        // same step, and the wait before the retry begins.
        m_clock.advance(10);
        if (activated) {
            QCOMPARE(m_activated, QList<qint32> {77});
            // The second try waits for the activated window.
            m_clock.advance(QuickPanelViewModel::captureRetryDelayMs - 1);
            // One millisecond before the delay ends no second request may have gone out; the next
            // advance completes it.
            QCOMPARE(m_engine->captureRequests.size(), 1);
            m_clock.advance(1);
        }
        // Gives the second request its 10 ms. In the rows without a retry nothing is pending and
        // this changes nothing.
        m_clock.advance(10);
        QCOMPARE(m_engine->captureRequests.size(), requests);
        // In the rows with a single request this also shows that the call for 78 never reached the
        // engine.
        QCOMPARE(m_engine->captureRequests.first(), (std::pair<qint32, QString>(77, u"Gedit"_qs)));
        QVERIFY(!model->isCapturingWindow());
        // The bar asks for the key back exactly once per capture, whether it succeeded, failed or
        // was retried.
        QCOMPARE(m_barKey, 1);
        QCOMPARE(model->attachmentState()->count(), attached ? 1 : 0);
        // The file is named after the application, so Gedit gives Gedit.png.
        if (attached)
            QCOMPARE(model->attachmentState()->pending().first().filename, u"Gedit.png"_qs);
        // value_or lets the rows write an empty string where no message is expected.
        QCOMPARE(model->errorMessage().value_or(QString()), message);
        QCOMPARE(model->captureWindowUnavailable(), unavailable);
        QCOMPARE(m_settings, settings ? QList<int> {2} : QList<int> {});
        QCOMPARE(m_engine->permissions,
                 settings ? QStringList {u"screen_recording"_qs} : QStringList {});
        if (unavailable) {
            // Never tried again in this run.
            model->captureWindow(77, u"Gedit"_qs);
            QVERIFY(!model->isCapturingWindow());
            QCOMPARE(m_engine->captureRequests.size(), 1);
        }
    }

    void submitsANewTask()
    {
        auto model = make();
        // Whitespace alone is not sent.
        model->setText(u"  \n"_qs);
        // There is neither text nor an attachment, so the panel must stay open and no window may
        // be requested.
        model->submit();
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_dismissed, 0);

        model->setForeground(ForegroundHint {4242, u"Gedit"_qs, u"org.gnome.gedit"_qs});
        model->setText(u"  explain this \n"_qs);
        model->submit();
        QCOMPARE(m_dismissed, 1);
        QCOMPARE(m_opened.size(), 1);
        // This reference and the payload below point into m_opened and hold only until the next
        // submit appends to it, so the later checks read the list afresh.
        const TaskWindowRequest &request = m_opened.first();
        QCOMPARE(request.intent, TaskWindowRequest::Intent::newSession);
        QCOMPARE(request.sessionScope, SessionScope::unknown());
        // These fields serve a resumed session; a new one carries everything in newSessionInput.
        QVERIFY(!request.sessionID && !request.sessionTitle && !request.autoSendText);
        QVERIFY(request.autoSendAttachments.isEmpty() && !request.autoSendContentBlocks);
        QVERIFY(request.newSessionInput);
        const NewSessionPayload &payload = request.newSessionInput->payload;
        // The prompt is trimmed on its way out, while the text in the bar keeps its spaces and
        // line break.
        QCOMPARE(payload.prompt, std::optional<QString>(u"explain this"_qs));
        QVERIFY(payload.autoSend);
        // With no agent chosen the name is present but empty, which is not the same as unset.
        QCOMPARE(payload.agentName, std::optional<QString>(QString()));
        QVERIFY(!payload.placeholder && !payload.cwd && !payload.projectID);
        QCOMPARE(payload.foregroundPID, std::optional<qint32>(4242));
        QCOMPARE(payload.foregroundApp, std::optional<QString>(u"Gedit"_qs));
        QCOMPARE(payload.foregroundBundleID, std::optional<QString>(u"org.gnome.gedit"_qs));
        // One block for the text, as nothing is attached.
        QCOMPARE(request.newSessionInput->contentBlocks->size(), 1);
        // Text and attachments stay until the next showing.
        QCOMPARE(model->text(), u"  explain this \n"_qs);

        // Attachments without text: an empty prompt, only their blocks.
        model->prepare(std::nullopt);
        // Removes the hint from the first request, so the foreground fields must now come out
        // unset.
        model->setForeground(std::nullopt);
        model->attachmentState()->addImage(png, u"a.png"_qs, u"image/png"_qs);
        model->submit();
        QCOMPARE(m_opened.size(), 2);
        const NewSessionInput &input = *m_opened.last().newSessionInput;
        // The prompt is set to an empty string, not left out.
        QCOMPARE(input.payload.prompt, std::optional<QString>(QString()));
        QVERIFY(!input.payload.foregroundPID && !input.payload.foregroundApp);
        QCOMPARE(input.attachments.size(), 1);
        // The single block belongs to the image; empty text must not add one of its own.
        QCOMPARE(input.contentBlocks->size(), 1);
        // Two submits from the same model must give requests that can be told apart by id.
        QVERIFY(m_opened.first().id != m_opened.last().id);
    }

    void submitsAResumedSession()
    {
        auto model = make();
        // The spaces are part of the key, so the listing succeeds only if the model asks with the
        // name untrimmed.
        m_engine->sessionsByAgent.insert(u" coder "_qs, {sessions(u"c"_qs, 1), 1});
        model->setForeground(ForegroundHint {1, u"X"_qs, u"x"_qs});
        model->selectAgent(u" coder "_qs);
        // Must come after selectAgent, which clears the chosen session.
        model->selectSession(session(u"c0"_qs));
        model->setText(u" go on "_qs);
        model->submit();
        QCOMPARE(m_opened.size(), 1);
        // A copy, because the variable is assigned again below and the list grows in between.
        TaskWindowRequest request = m_opened.first();
        QCOMPARE(request.intent, TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(request.sessionID, std::optional<QString>(u"c0"_qs));
        // The chosen session does have a title, "Title c0", but the request leaves it out.
        QVERIFY(!request.sessionTitle);
        // The agent's name as chosen, not trimmed.
        QCOMPARE(request.sessionScope, SessionScope::named(u" coder "_qs));
        QCOMPARE(request.autoSendText, std::optional<QString>(u"go on"_qs));
        // The foreground hint set above travels only with a new session, so it has no place in
        // this request.
        QVERIFY(!request.newSessionInput);
        QCOMPARE(request.autoSendContentBlocks->size(), 1);

        // The default agent: the default scope; no text, no blocks.
        model->selectAgent(std::nullopt);
        model->selectSession(session(u"d1"_qs));
        // An attachment is enough to submit without any text.
        model->setText(QString());
        model->attachmentState()->addImage(png, u"a.png"_qs, u"image/png"_qs);
        model->submit();
        request = m_opened.last();
        // An unset agent gives the default scope, not a named scope with an empty name.
        QCOMPARE(request.sessionScope, SessionScope::defaultScope());
        QCOMPARE(request.autoSendText, std::optional<QString>(QString()));
        QCOMPARE(request.autoSendAttachments.size(), 1);
        // The coder's listing, still waiting on the clock, answers while the
        // model is there: otherwise it would wait beyond the test, its frame
        // freed by no one.
        m_clock.advance(1);
    }
};

// Supplies main with an application object and runs the private slots as tests. The moc include
// after it is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestQuickPanelViewModel)
#include "tst_quick_panel_view_model.moc"

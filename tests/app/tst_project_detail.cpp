// The project detail page's state and the move-to-project sheet, without
// their drawing, over the real chat session model against orlo-stub: the
// sheet's list, search and moves with their toasts; the page's task entry,
// folder, rename, delete, move, pin and open; the loads on showing and on a
// project change; the text cut by user-perceived characters; and the faults
// (a page closed during a delete or a move, the engine down, a failed
// further page, overlapping pins, a project switched during a load).
#include "app/TaskSurfaceFixture.h"
#include "app/projects/MoveToProjectSheet.h"
#include "app/projects/ProjectDetailPane.h"
#include "app/shell/AppSetup.h"
#include "chat/ChatModelFixture.h"
#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "platform/AsyncGate.h"
#include "platform/RelativeTimeTicker.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

using namespace vantor;
using namespace vantor::app;
using namespace vantor::chattest;

namespace {

// Runs the event loop until the condition holds or the time is up. Answers from the stub process
// and resumed coroutines arrive through this loop, so a plain sleep would never see them. The
// condition is evaluated once more at the end, so the result tells success from a timeout and
// callers wrap it in QVERIFY.
template<typename Done>
bool spin(Done &&done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The colour is fixed to a name, so that the tests can expect a valid tint in the sheet's rows and
// in the page header.
ProjectEntity project(const QString &id, const QString &name, const QString &description = {},
                      qint64 sessionCount = 0)
{
    ProjectEntity p;
    p.id = id;
    p.name = name;
    p.description = description;
    p.color = u"blue"_qs;
    p.sessionCount = sessionCount;
    return p;
}

// An empty project ID leaves the session's field unset, which is how the tests describe a session
// in no project.
DaemonSession listed(const QString &id, const QString &projectID = {})
{
    DaemonSession s = session(id, u"Title "_qs + id);
    if (!projectID.isEmpty())
        s.projectId = projectID;
    return s;
}

// Total and hasMore are given apart from the IDs, so a page can claim more sessions than it
// carries, such as two rows out of 150.
SessionPage pageOf(const QStringList &ids, qint64 total, bool hasMore)
{
    SessionPage p;
    for (const QString &id : ids)
        p.sessions.append(listed(id, u"P1"_qs));
    p.total = total;
    p.hasMore = hasMore;
    return p;
}

QStringList rowIDs(const ProjectDetailPane &pane)
{
    QStringList ids;
    for (const DaemonSession &s : pane.listModel()->sessions())
        ids.append(s.id);
    return ids;
}

// A session lister whose answers the test gives one by one.
class GatedListing : public ProjectSessionListing
{
public:
    // One request waiting for its answer. It is shared between the queue and the suspended
    // coroutine, so it outlives its removal from the queue.
    struct Call
    {
        ProjectSessionPageRequest request;
        std::shared_ptr<platform::AsyncGate> gate = std::make_shared<platform::AsyncGate>();
        // Still empty when the gate opens means that the request failed.
        std::optional<SessionPage> page;
    };
    // Oldest request first. It is mutable because the interface's listing method is const, yet has
    // to record the call.
    mutable std::deque<std::shared_ptr<Call>> open;
    mutable int asked = 0;

    // The call is recorded before the first suspension, so a test can inspect the request right
    // after the action that caused it. The coroutine then sleeps at its gate until answer() opens
    // it, and either throws or returns the page.
    QCoro::Task<SessionPage> listSessionsPage(ProjectSessionPageRequest request) const override
    {
        ++asked;
        auto call = std::make_shared<Call>();
        call->request = request;
        open.push_back(call);
        co_await *call->gate;
        if (!call->page)
            throw Error(u"The engine is not running"_qs);
        co_return *call->page;
    }
    // The index picks which waiting request to answer, so a test can let a later request finish
    // before an earlier one. Passing nullopt makes the request fail.
    void answer(std::optional<SessionPage> page, std::size_t index = 0)
    {
        QVERIFY(index < open.size());
        const std::shared_ptr<Call> call = open[index];
        // Taken out of the queue before the gate opens, because the resumed loader may ask again
        // and push a new call.
        open.erase(open.begin() + qsizetype(index));
        // The page has to be in place before the gate opens: the coroutine reads it as soon as it
        // resumes.
        call->page = std::move(page);
        call->gate->open();
    }
};

// A catalogue that counts its loads.
class CountingCatalog final : public ProjectCatalogListing
{
public:
    // Read at the time of each load, so a test changes the next catalogue by assigning here.
    QList<ProjectEntity> projects;
    mutable int loads = 0;
    QCoro::Task<QList<ProjectEntity>> listProjects() const override
    {
        ++loads;
        co_return projects;
    }
};

// Builds a session as the stub stores it. Times count back from noon UTC on 2 March 2026, the same
// moment the harness gives its pages as the present, so 5 minutes ago is 11:55 and the relative
// texts do not depend on the day of the run.
QJsonObject storedSession(const QString &id, const QString &projectID, int minutesAgo,
                          bool pinned = false)
{
    const QString when = QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC)
                                 .addSecs(-60 * minutesAgo)
                                 .toString(Qt::ISODate);
    QJsonObject s {{u"id"_qs, id},           {u"title"_qs, QString(u"Title "_qs + id)},
                   {u"msg_count"_qs, 1},     {u"created_at"_qs, when},
                   {u"updated_at"_qs, when}, {u"project_id"_qs, projectID}};
    if (pinned)
        s.insert(u"pinned"_qs, true);
    return s;
}

} // namespace

// The tests list sessions in one of two ways. With the gated lister they decide when and in which
// order pages arrive, which the loading faults need. With the engine's own listing the sessions
// are seeded in the stub, which suits renames, pins and the long run. Renames, pins, moves and
// deletes go through the chat model to the stub in both cases.
class TestProjectDetail : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;

    // What a page or a sheet borrows, in one place. The members are declared in order of need: the
    // catalogue before the store that is given it, and the fixture before the appearance store
    // that uses its defaults. Pages and sheets hold pointers into the harness, so a test declares
    // it first and it is destroyed last.
    struct Harness
    {
        Fixture f;
        std::shared_ptr<CountingCatalog> catalog = std::make_shared<CountingCatalog>();
        ProjectsStore store {DaemonClient(1), catalog};
        ProjectAppearanceStore appearance {f.defaults};
        design::ToastManager toasts;
        // Requests to open a task window are collected here instead of opening one, so tests can
        // read exactly what the page handed over.
        QList<TaskWindowRequest> opened;
        std::shared_ptr<GatedListing> gated = std::make_shared<GatedListing>();

        Harness()
        {
            // The store learns from this status that the engine offers projects.
            DaemonStatus status;
            status.capabilities = QStringList {ProjectsStore::capability.toString()};
            store.applyDaemonStatus(status);
        }
        ~Harness()
        {
            // Requests still waiting end as failures, so no load stays suspended.
            while (!gated->open.empty())
                gated->answer(std::nullopt);
            // Gives the loads that were just released a turn of the event loop while the harness
            // members still exist.
            QCoreApplication::processEvents();
        }
        // Waits for the refresh, so the projects are in the store on return. It also counts as one
        // catalogue load, which is why tests compare loads with an earlier value.
        void setProjects(const QList<ProjectEntity> &projects)
        {
            catalog->projects = projects;
            test::wait(store.refresh());
        }
        // A page over the gated lister, or the engine's when `engine`.
        std::unique_ptr<ProjectDetailPane> pane(bool engine = false,
                                                std::function<QDateTime()> now = {})
        {
            ProjectDetailPane::Environment env;
            // With the engine wanted, the listing stays unset and the page lists through its own
            // default, which reaches the stub.
            if (!engine)
                env.listing = gated;
            env.store = &store;
            env.appearance = &appearance;
            env.openTask = [this](const TaskWindowRequest &r) { opened.append(r); };
            // A fixed present by default. A test that needs time to pass hands in its own
            // function.
            env.now = now ? std::move(now)
                          : [] { return QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC); };
            auto made = std::make_unique<ProjectDetailPane>(std::move(env));
            made->setDaemonViewModel(&f.model);
            made->setToast(&toasts);
            return made;
        }
        struct SheetLog
        {
            QStringList moved;
            int dismissed = 0;
        };
        // The callbacks hold the log by reference, so a test declares the log before the sheet.
        std::unique_ptr<MoveToProjectSheet> sheet(const DaemonSession &s, SheetLog &log)
        {
            MoveToProjectSheet::Environment env;
            env.store = &store;
            env.appearance = &appearance;
            env.toast = &toasts;
            env.onMoved = [&log](const QString &id) { log.moved.append(id); };
            env.dismiss = [&log] { ++log.dismissed; };
            return std::make_unique<MoveToProjectSheet>(s, &f.model, std::move(env));
        }
        QStringList toastTexts() const
        {
            QStringList out;
            for (const design::ToastItem &item : toasts.items())
                out << item.message;
            return out;
        }
    };

    // Puts the session into the stub through its control path, without the chat model or the page
    // taking part.
    void seed(const QJsonObject &s)
    {
        m_stub->controlCall("POST", u"/control/sessions"_qs, QJsonDocument(s).toJson());
    }
    // Counts by method as well as path, because a rename, a pin, a move and a delete of one
    // session share the same path.
    int requestCount(const QString &path, const QString &method)
    {
        int n = 0;
        for (const QJsonValue &r : m_stub->requests(path))
            n += r.toObject()[u"method"_qs].toString() == method;
        return n;
    }
private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // The stub picks its port when it starts, so the variable is set after start() and before
        // a test builds its harness.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
    }
    void cleanupTestCase() { qunsetenv("VANTOR_ENGINE_PORT"); }
    // One stub process serves the whole run, and this runs before each test method and each data
    // row, so one row does not inherit another's state.
    void init() { m_stub->reset(); }

    // ---- The cut of a long text.

    void textPreview_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("isLong");
        QTest::addColumn<QString>("shown");
        // One visible character in two UTF-16 units. The thumb with its skin tone below takes
        // four, so cutting by string length would split them or cut too early: 400 accented
        // letters are 800 units and still count as whole.
        const QString e = u"e\u0301"_qs;
        const QString thumb = u"\U0001F44D\U0001F3FB"_qs;
        QTest::newRow("400 whole") << QString(400, u'a') << 400 << false << QString(400, u'a');
        // The ellipsis comes on top of the limit: 401 letters become 400 letters and the mark.
        QTest::newRow("401 cut") << QString(401, u'a') << 400 << true
                                 << QString(400, u'a') + QChar(0x2026);
        QTest::newRow("accent counts one") << e.repeated(400) << 400 << false << e.repeated(400);
        QTest::newRow("accent cut whole")
                << e.repeated(401) << 400 << true << e.repeated(400) + QChar(0x2026);
        QTest::newRow("emoji with tone")
                << thumb.repeated(401) << 400 << true << thumb.repeated(400) + QChar(0x2026);
        // Longer characters than the first window holds: it widens.
        const QString heavy = u"a"_qs + QString(12, QChar(0x0301));
        // Each character here is a letter with 12 combining marks, 13 units in all. The 401
        // characters make 5213 units, of which the cut keeps 5200.
        QTest::newRow("heavy marks")
                << heavy.repeated(401) << 400 << true << heavy.repeated(400) + QChar(0x2026);
        QTest::newRow("empty") << QString() << 400 << false << QString();
        // With a limit of zero any text counts as long and the ellipsis alone is left.
        QTest::newRow("limit 0") << u"ab"_qs << 0 << true << QString(QChar(0x2026));
    }
    void textPreview()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(bool, isLong);
        QFETCH(QString, shown);
        const TextPreview preview = ProjectDetailPane::textPreview(text, limit);
        QCOMPARE(preview.isLong, isLong);
        QCOMPARE(preview.text, shown);
    }

    // ---- The move sheet.

    void sheetRows_data()
    {
        QTest::addColumn<QString>("sessionProject");
        QTest::addColumn<bool>("withProjects");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("noMatches");
        // The first entry is the row for no project; the projects follow in catalogue order.
        const QStringList all {u""_qs, u"P1"_qs, u"P2"_qs, u"P3"_qs};
        QTest::newRow("no project") << QString() << true << QString() << all << u""_qs << false;
        QTest::newRow("in P2") << u"P2"_qs << true << QString() << all << u"P2"_qs << false;
        QTest::newRow("spaces keep all")
                << QString() << true << u"   "_qs << all << u""_qs << false;
        // The query finds P2 by its description, "Design work", in another letter case. The row
        // for no project is filtered out as well, so no row is marked as current.
        QTest::newRow("description")
                << QString() << true << u"des"_qs << QStringList {u"P2"_qs} << QString() << false;
        QTest::newRow("letter case")
                << u"P3"_qs << true << u"CAF"_qs << QStringList {u"P3"_qs} << u"P3"_qs << false;
        // Letter case is ignored but accents are not: "cafe" does not find "Café".
        QTest::newRow("accents kept")
                << QString() << true << u"cafe"_qs << QStringList {} << QString() << true;
        // A query of spaces does not filter, so the row for no project stays, yet without projects
        // the sheet still reports no matches.
        QTest::newRow("no projects, spaces")
                << QString() << false << u"   "_qs << QStringList {u""_qs} << u""_qs << true;
    }
    void sheetRows()
    {
        QFETCH(QString, sessionProject);
        QFETCH(bool, withProjects);
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        QFETCH(QString, current);
        QFETCH(bool, noMatches);
        Harness h;
        if (withProjects)
            h.setProjects({project(u"P1"_qs, u"Garden"_qs),
                           project(u"P2"_qs, u"Site"_qs, u"Design work"_qs),
                           project(u"P3"_qs, u"Café"_qs)});
        Harness::SheetLog log;
        auto sheet = h.sheet(listed(u"s1"_qs, sessionProject), log);
        sheet->setQuery(query);
        QStringList ids;
        // A marker that is no project's ID, so "no row is marked" cannot be mistaken for the row
        // for no project.
        QString marked = u"(none)"_qs;
        for (const MoveToProjectRow &row : sheet->rows()->rows()) {
            ids << row.projectID;
            if (row.isCurrent)
                marked = row.projectID;
        }
        QCOMPARE(ids, rows);
        // isNull is used and not isEmpty, because an empty value stands for the row for no
        // project, while a null one expects no marked row.
        QCOMPARE(marked, current.isNull() ? u"(none)"_qs : current);
        QCOMPARE(sheet->showsNoMatches(), noMatches);
    }

    // The sheet's rows follow the query and the catalogue in place: the
    // search removes rows and gives them back, a renamed project changes only
    // its row, never a reset.
    void sheetRowsChangeInPlace()
    {
        Harness h;
        h.setProjects({project(u"P1"_qs, u"Garden"_qs), project(u"P2"_qs, u"Site"_qs)});
        Harness::SheetLog log;
        auto sheet = h.sheet(listed(u"s1"_qs, u"P2"_qs), log);
        MoveToProjectRowModel *rows = sheet->rows();
        // Checks the model's signals against its contents on each change below and reports a
        // mismatch as a test failure.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto at = [rows](int row, MoveToProjectRowModel::Role role) {
            return rows->index(row).data(role);
        };
        // The row for no project and two projects, so a project's row number is its place in the
        // catalogue plus one.
        QCOMPARE(rows->rowCount(), 3);
        QVERIFY(at(0, MoveToProjectRowModel::IsNoProjectRole).toBool());
        QCOMPARE(at(0, MoveToProjectRowModel::TitleRole).toString(),
                 qtTrId("Projects.Picker.NoProject"));
        QCOMPARE(at(1, MoveToProjectRowModel::TitleRole).toString(), u"Garden"_qs);
        QVERIFY(at(1, MoveToProjectRowModel::TintRole).value<QColor>().isValid());
        QVERIFY(at(2, MoveToProjectRowModel::IsCurrentRole).toBool());
        QCOMPARE(rows->roleNames().value(MoveToProjectRowModel::IsNoProjectRole), "isNoProject");

        // The spies are attached after the first fill, so they count changes from the query and
        // the catalogue alone.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        sheet->setQuery(u"site"_qs);
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(at(0, MoveToProjectRowModel::ProjectIDRole).toString(), u"P2"_qs);
        // The row for no project and the Garden row go with one signal each, although they are
        // neighbours. They come back the same way.
        QCOMPARE(removed.size(), 2);
        sheet->setQuery(QString());
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(changed.size(), 0);

        h.setProjects({project(u"P1"_qs, u"Orchard"_qs), project(u"P2"_qs, u"Site"_qs)});
        // The second project is unchanged in the new catalogue, so one signal for the renamed row
        // is expected, at row 1.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(at(1, MoveToProjectRowModel::TitleRole).toString(), u"Orchard"_qs);
        QCOMPARE(resets.size(), 0);
    }

    void sheetMoves()
    {
        Harness h;
        h.setProjects({project(u"P1"_qs, u"Garden"_qs), project(u"P2"_qs, u"Design"_qs)});
        seed(storedSession(u"m1"_qs, u"P1"_qs, 5));

        // The current project, or no project for a session in none: only closes.
        for (const QString &projectID : {u"P1"_qs, QString()}) {
            Harness::SheetLog log;
            auto sheet = h.sheet(listed(u"m1"_qs, projectID), log);
            sheet->move(projectID);
            QCOMPARE(log.dismissed, 1);
            QVERIFY(log.moved.isEmpty());
            QVERIFY(!sheet->isMoving());
        }
        // Choosing the place where the session already is must not reach the engine, although the
        // stub knows the session.
        QCOMPARE(requestCount(u"/sessions/m1"_qs, u"PATCH"_qs), 0);
        QVERIFY(h.toastTexts().isEmpty());

        // Another project: the move, onMoved, the toast with the name, dismiss.
        struct Case
        {
            QString target;
            QString toast;
        };
        // P9 is not in the catalogue, so its toast falls back to the ID in place of a name.
        const QList<Case> cases {{u"P2"_qs, u"Moved to Design"_qs},
                                 {u"P9"_qs, u"Moved to P9"_qs},
                                 {QString(), u"Removed from project"_qs}};
        for (const Case &c : cases) {
            Harness::SheetLog log;
            // Each sheet is built from a session in P1, and the sheet judges by that session and
            // not by what the stub holds after the moves before. So each of these targets counts
            // as a change.
            auto sheet = h.sheet(listed(u"m1"_qs, u"P1"_qs), log);
            sheet->move(c.target);
            // The flag is set before move() returns, which closes the gap in which a second press
            // could start another move.
            QVERIFY(sheet->isMoving());
            // The whole sheet takes no input while moving.
            sheet->setQuery(u"x"_qs);
            // P1 is the session's own project, so this call would close the sheet at once if it
            // were not ignored. The single dismissal counted below shows that it was.
            sheet->move(u"P1"_qs);
            sheet->close();
            QCOMPARE(sheet->query(), QString());
            QVERIFY(spin([&] { return log.dismissed > 0; }));
            QCOMPARE(log.moved, QStringList {c.target});
            QCOMPARE(log.dismissed, 1);
            QVERIFY(!sheet->isMoving());
            QCOMPARE(h.toastTexts().last(), c.toast);
        }
        // The last request belongs to the removal. It still carries the project_id key, and
        // carries nothing else.
        QCOMPARE(QJsonDocument::fromJson(
                         m_stub->lastRequest(u"/sessions/m1"_qs)[u"body"_qs].toString().toUtf8())
                         .object(),
                 (QJsonObject {{u"project_id"_qs, u""_qs}}));
    }

    void sheetMoveRefused()
    {
        Harness h;
        h.setProjects({project(u"P2"_qs, u"Design"_qs)});
        seed(storedSession(u"r1"_qs, QString(), 5));
        // The refusal is used up by one request, so the second move below succeeds without further
        // scripting.
        m_stub->failNext(u"PATCH"_qs, u"/sessions/r1"_qs, 500, R"({"error":"disk full"})");
        Harness::SheetLog log;
        auto sheet = h.sheet(listed(u"r1"_qs), log);
        sheet->setQuery(u"Des"_qs);
        sheet->move(u"P2"_qs);
        QVERIFY(spin([&] { return !sheet->isMoving(); }));
        // A refused move leaves the sheet open with the typed query, and onMoved is not called, so
        // the page keeps its row.
        QVERIFY(log.moved.isEmpty());
        QCOMPARE(log.dismissed, 0);
        QCOMPARE(sheet->query(), u"Des"_qs);
        QCOMPARE(h.toasts.items().size(), 1);
        QCOMPARE(h.toasts.items().first().style, design::ToastStyle::error);
        // The sheet itself says why, in words, and can be closed.
        QCOMPARE(sheet->errorText(), u"Couldn't move this conversation. Disk full."_qs);
        // A second choice starts a new move, which clears the reason.
        sheet->move(u"P2"_qs);
        // Checked before any event is processed: the old reason goes when the new move starts, not
        // when it succeeds.
        QVERIFY(sheet->errorText().isEmpty());
        QVERIFY(spin([&] { return log.dismissed == 1; }));
        QCOMPARE(log.moved, QStringList {u"P2"_qs});
    }

    void sheetRefreshesTheCatalogueWhenShown()
    {
        Harness h;
        Harness::SheetLog log;
        auto sheet = h.sheet(listed(u"s1"_qs), log);
        // Taken after the sheet is built, so the single load counted below is the one that shown()
        // asks for.
        const int before = h.catalog->loads;
        h.catalog->projects = {project(u"P7"_qs, u"Late"_qs)};
        sheet->shown();
        // The row for no project and the project that arrived with the refresh.
        QVERIFY(spin([&] { return sheet->rows()->rowCount() == 2; }));
        QCOMPARE(h.catalog->loads, before + 1);
    }

    // ---- The task entry.

    void submitTask()
    {
        Harness h;
        auto pane = h.pane();
        pane->setProject(project(u"P1"_qs, u"Site"_qs));
        pane->setTaskText(u" "_qs);
        // Blank text cannot be submitted, and the key handler returns false, which tells the
        // caller that the page did not take the key.
        QVERIFY(!pane->canSubmitTask());
        QVERIFY(!pane->handleTaskKeyPress(Qt::NoModifier));
        pane->setTaskText(u"  do it\n"_qs);
        // Shift+Return breaks the line.
        QVERIFY(!pane->handleTaskKeyPress(Qt::ShiftModifier));
        QCOMPARE(pane->taskText(), u"  do it\n"_qs);
        QVERIFY(h.opened.isEmpty());
        // No folder chosen: no cwd.
        QVERIFY(pane->handleTaskKeyPress(Qt::NoModifier));
        QCOMPARE(h.opened.size(), 1);
        QCOMPARE(h.opened[0].newSessionInput->payload.cwd, std::nullopt);

        // The panel cancelled keeps the earlier folder; a remote one is not taken.
        pane->chooseFolder(QUrl::fromLocalFile(u"/home/a/Work/Site"_qs));
        // A URL that is not a local file is ignored and the folder chosen before it stays.
        pane->chooseFolder(QUrl(u"https://example.com/x"_qs));
        QCOMPARE(pane->pickedFolderText(), u"/home/a/Work/Site"_qs);
        QCOMPARE(pane->pickedFolderName(), u"Site"_qs);

        // The keypad's Enter (and Ctrl) still submit; only Shift is looked at.
        for (const int modifiers : {int(Qt::KeypadModifier), int(Qt::ControlModifier)}) {
            // Set again in each round because submitting clears the text. The chosen folder is
            // kept across submissions, as the last check shows.
            pane->setTaskText(u"  do it\n"_qs);
            QVERIFY(pane->handleTaskKeyPress(modifiers));
            QCOMPARE(pane->taskText(), QString());
        }
        QCOMPARE(h.opened.size(), 3);
        // The first request was sent before a folder was chosen and was checked above, so the
        // comparison starts at the second.
        for (const TaskWindowRequest &r : std::as_const(h.opened).mid(1)) {
            QCOMPARE(r.intent, TaskWindowRequest::Intent::newSession);
            QCOMPARE(r.sessionScope, SessionScope::unknown());
            QVERIFY(!r.sessionID && !r.sessionTitle && !r.autoSendText && !r.autoSendContentBlocks);
            QVERIFY(r.newSessionInput->attachments.isEmpty());
            QVERIFY(!r.newSessionInput->contentBlocks);
            NewSessionPayload expected;
            expected.prompt = u"do it"_qs;
            expected.autoSend = true;
            // Present but empty, which is not the same as no agent name. The has_value check below
            // pins that difference.
            expected.agentName = QString();
            expected.cwd = u"/home/a/Work/Site"_qs;
            expected.projectID = u"P1"_qs;
            QCOMPARE(r.newSessionInput->payload, expected);
            QVERIFY(r.newSessionInput->payload.agentName.has_value());
        }
        // Two submissions with the same text and folder are still two requests, each with its own
        // ID.
        QVERIFY(h.opened[1].id != h.opened[2].id);
        QCOMPARE(pane->pickedFolderText(), u"/home/a/Work/Site"_qs);
    }

    // The request the page hands over, carried out by the task surface: the
    // new session's first message names the project and the chosen folder.
    void taskReachesTheEngine()
    {
        Harness h;
        QTemporaryDir folder;
        QTemporaryDir engineHome;
        auto pane = h.pane();
        pane->setProject(project(u"PT"_qs, u"Site"_qs));
        pane->chooseFolder(QUrl::fromLocalFile(folder.path()));
        pane->setTaskText(u"  do it\n"_qs);
        QVERIFY(pane->handleTaskKeyPress(Qt::NoModifier));
        QCOMPARE(h.opened.size(), 1);
        // A task surface of its own over the same stub, with a temporary engine home. It carries
        // out the request that the page only handed over.
        apptest::StoreFixture surface(m_stub->port(), engineHome.path());
        // The agents are loaded first and the log is cleared after, so the requests read below
        // come from handling the task.
        test::wait(surface.model().chatAgents()->loadAgents());
        m_stub->clearRequests();
        test::wait(surface.store.handle(h.opened.first()));
        QVERIFY(spin([&] { return !m_stub->requests(u"/message"_qs).isEmpty(); }));
        const QJsonObject body = QJsonDocument::fromJson(m_stub->requests(u"/message"_qs)
                                                                 .first()
                                                                 .toObject()[u"body"_qs]
                                                                 .toString()
                                                                 .toUtf8())
                                         .object();
        QCOMPARE(body[u"text"_qs].toString(), u"do it"_qs);
        QCOMPARE(body[u"project_id"_qs].toString(), u"PT"_qs);
        // The folder is compared in its cleaned form, the form in which it reaches the engine.
        QCOMPARE(body[u"cwd"_qs].toString(), QDir::cleanPath(folder.path()));
    }

    // ---- Header, count and text blocks.

    void headerAndCount()
    {
        Harness h;
        auto pane = h.pane();
        ProjectEntity p = project(u"P1"_qs, u"Site"_qs, {}, 12);
        // Instructions made of spaces count as present and are shown unchanged. An empty text, set
        // further down, does not count.
        p.instructions = u"   "_qs;
        QVERIFY(pane->projectForView().id.isEmpty());
        pane->setProject(p);
        QCOMPARE(pane->projectForView().id, u"P1"_qs);
        QCOMPARE(pane->projectForView().name, u"Site"_qs);
        QVERIFY(pane->projectForView().color.isValid());
        QVERIFY(!pane->projectForView().glyph.isEmpty());
        QVERIFY(pane->projectForView().hasInstructions);
        QCOMPARE(pane->projectForView().instructions, u"   "_qs);
        QVERIFY(!pane->projectForView().hasMemory);
        p.instructions = QString();
        p.memory = u"notes"_qs;
        // The same project ID with other contents: the header follows the new values although the
        // page does not change projects.
        pane->setProject(p);
        QVERIFY(!pane->projectForView().hasInstructions);
        QVERIFY(pane->projectForView().hasMemory);
        QCOMPARE(pane->projectForView().memory, u"notes"_qs);

        pane->appear();
        // In these tests state 1 is a load in progress, 2 a failed load without rows, and 0 the
        // settled list. Until a page arrives the count is the project's own, here 12.
        QCOMPARE(pane->chatsState(), 1);
        QCOMPARE(pane->chatsCount(), 12);
        // The page's total of 10 replaces the project's 12, although the page carries a single
        // row.
        h.gated->answer(pageOf({u"a"_qs}, 10, false));
        QVERIFY(spin([&] { return pane->chatsCount() == 10; }));
        QCOMPARE(pane->chatsState(), 0);
        // A redraw of the rows asks the engine nothing.
        const int asked = h.gated->asked;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pane->sessionRows()->rowCount(), 1);
        QCOMPARE(h.gated->asked, asked);
    }

    // A row's "12 seconds ago" moves on while it shows, at the ticks of the
    // one clock every relative time follows, which runs while anything
    // listens; a tick that changes no text changes no row.
    void relativeTimesMoveOn()
    {
        Harness h;
        // Shared with the page's time function, so the test moves the page's present by changing
        // this one value.
        auto clockNow = std::make_shared<QDateTime>(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);
        auto pane = h.pane(false, [clockNow] { return *clockNow; });
        pane->setProject(project(u"P1"_qs, u"Site"_qs));
        pane->appear();
        SessionPage page = pageOf({u"a"_qs}, 1, false);
        // Replaces the session's time with one 12 seconds before the page's present, whatever the
        // helper set.
        page.sessions[0].updatedAt = clockNow->addSecs(-12);
        h.gated->answer(page);
        ProjectSessionRowModel *rows = pane->sessionRows();
        const auto timeText = [&] {
            return rows->index(0).data(ProjectSessionRowModel::TimeTextRole).toString();
        };
        QVERIFY(spin([&] { return rows->rowCount() == 1; }));
        QCOMPARE(timeText(), u"12 seconds ago"_qs);
        auto &ticker = platform::RelativeTimeTicker::shared();
        QTRY_VERIFY_WITH_TIMEOUT(ticker.isRunning(), 10000);

        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        // The tick is raised by hand, so the test does not wait for the real interval. The page's
        // present has not moved, so the text is the same and no row may report a change.
        Q_EMIT ticker.ticked();
        QCOMPARE(changed.size(), 0);
        *clockNow = clockNow->addSecs(60);
        // The session is now 72 seconds old, which reads as one minute and changes its row once.
        Q_EMIT ticker.ticked();
        QCOMPARE(timeText(), u"1 minute ago"_qs);
        QCOMPARE(changed.size(), 1);
    }

    // ---- Loading and its faults.

    void engineDownThenRetry()
    {
        Harness h;
        auto pane = h.pane();
        pane->setProject(project(u"P1"_qs, u"Site"_qs));
        pane->appear();
        h.gated->answer(std::nullopt);
        QVERIFY(spin([&] { return pane->chatsState() == 2; }));
        // The message of the error thrown by the lister reaches the page unchanged.
        QCOMPARE(pane->listModel()->loadErrorText(), u"The engine is not running"_qs);
        pane->refresh();
        QCOMPARE(pane->chatsState(), 1);
        h.gated->answer(pageOf({u"a"_qs, u"b"_qs}, 150, true));
        QVERIFY(spin([&] { return pane->chatsState() == 0; }));

        // A failed further page while rows show: the rows stay, no error shown.
        pane->showMore();
        // The next page starts after the two sessions already received.
        QCOMPARE(h.gated->open.front()->request.offset, qint64(2));
        h.gated->answer(std::nullopt);
        // The state stays 0 while a further page loads, so the end of the request is read from the
        // list model.
        QVERIFY(spin([&] { return !pane->listModel()->isLoading(); }));
        QCOMPARE(pane->chatsState(), 0);
        QCOMPARE(rowIDs(*pane), (QStringList {u"a"_qs, u"b"_qs}));
    }

    // Sessions the engine sent that could not be read are not listed, and
    // the next page starts after them: a page of unreadable sessions only is
    // passed over, not asked for again and again.
    void unreadableSessionsCountInTheOffset()
    {
        Harness h;
        auto pane = h.pane();
        pane->setProject(project(u"P1"_qs, u"Site"_qs));
        pane->appear();
        SessionPage first = pageOf({u"a"_qs, u"b"_qs}, 7, true);
        // Three sessions were sent but two could be read, so the next offset is 3 and not the
        // number of rows.
        first.received = 3;
        h.gated->answer(first);
        QVERIFY(spin([&] { return pane->chatsState() == 0; }));
        pane->showMore();
        QCOMPARE(h.gated->open.front()->request.offset, qint64(3));
        SessionPage none = pageOf({}, 7, true);
        // Nothing readable, but two more received: the offset moves from 3 to 5. The last page
        // brings two more and reaches the total of 7, with four rows listed.
        none.received = 2;
        h.gated->answer(none);
        QVERIFY(spin([&] { return !pane->listModel()->isLoading(); }));
        pane->showMore();
        QCOMPARE(h.gated->open.front()->request.offset, qint64(5));
        h.gated->answer(pageOf({u"f"_qs, u"g"_qs}, 7, false));
        QVERIFY(spin([&] { return rowIDs(*pane).size() == 4; }));
        QCOMPARE(rowIDs(*pane), (QStringList {u"a"_qs, u"b"_qs, u"f"_qs, u"g"_qs}));
    }

    void projectSwitchedDuringALoad()
    {
        Harness h;
        auto pane = h.pane();
        pane->setProject(project(u"P1"_qs, u"One"_qs));
        pane->appear();
        pane->setProject(project(u"P2"_qs, u"Two"_qs));
        // The page is on screen, so the new project is loaded at once, while the first project's
        // request is still waiting.
        QCOMPARE(int(h.gated->open.size()), 2);
        QCOMPARE(h.gated->open[1]->request.projectID, u"P2"_qs);
        // The newer request is answered first. This removes it from the queue, so the old one is
        // still at index 0, and its late answer must not replace the rows of the second project.
        h.gated->answer(pageOf({u"new"_qs}, 1, false), 1);
        h.gated->answer(pageOf({u"old"_qs}, 1, false), 0);
        QVERIFY(spin([&] { return !pane->listModel()->isLoading(); }));
        // Gives the outdated answer time to be handled, otherwise the check below could pass
        // before it had any effect.
        test::runQueuedWork();
        QCOMPARE(rowIDs(*pane), QStringList {u"new"_qs});
        // Not on screen: a new project waits for the page to show.
        pane->disappear();
        pane->setProject(project(u"P3"_qs, u"Three"_qs));
        QVERIFY(h.gated->open.empty());
        pane->appear();
        QCOMPARE(int(h.gated->open.size()), 1);
    }

    // ---- Row actions.

    void openSession()
    {
        Harness h;
        auto pane = h.pane();
        pane->setProject(project(u"P1"_qs, u"Site"_qs));
        pane->appear();
        SessionPage page = pageOf({u"a"_qs, u"b"_qs}, 2, false);
        // The spaces and the capital letter do not matter: this agent name is taken as the default
        // scope. The second session names no agent, so its scope stays unknown.
        page.sessions[0].agent = u" Default "_qs;
        h.gated->answer(page);
        QVERIFY(spin([&] { return pane->chatsState() == 0; }));
        pane->openSession(u"a"_qs);
        pane->openSession(u"b"_qs);
        QCOMPARE(h.opened.size(), 2);
        QCOMPARE(h.opened[0].intent, TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(h.opened[0].sessionID, u"a"_qs);
        QCOMPARE(h.opened[0].sessionTitle, u"Title a"_qs);
        QCOMPARE(h.opened[0].sessionScope, SessionScope::defaultScope());
        QCOMPARE(h.opened[1].sessionScope, SessionScope::unknown());
        // Resuming a session carries no input for a new one and sends nothing by itself.
        QVERIFY(!h.opened[0].newSessionInput && !h.opened[0].autoSendText);
    }

    // The asks column says whether the engine gets a request. Blank or unchanged titles close the
    // dialog without one.
    void renameSession_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("asks");
        QTest::newRow("trimmed") << u"  New title  "_qs << u"New title"_qs << true;
        QTest::newRow("empty") << QString() << u"Title r2"_qs << false;
        QTest::newRow("spaces") << u"   "_qs << u"Title r2"_qs << false;
        QTest::newRow("unchanged") << u"Title r2"_qs << u"Title r2"_qs << false;
    }
    void renameSession()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, asks);
        Harness h;
        seed(storedSession(u"r2"_qs, u"PR"_qs, 1));
        auto pane = h.pane(true);
        pane->setProject(project(u"PR"_qs, u"Site"_qs));
        pane->appear();
        QVERIFY(spin([&] { return pane->chatsState() == 0; }));
        pane->beginRename(u"r2"_qs);
        QCOMPARE(pane->renameText(), u"Title r2"_qs);
        QVERIFY(pane->hasRenameTarget());
        pane->setRenameText(typed);
        pane->confirmRename();
        QVERIFY(!pane->hasRenameTarget());
        // Read before any event is processed: the new title shows at once and does not wait for
        // the engine.
        QCOMPARE(pane->listModel()->sessions().first().title, shown);
        if (asks)
            QVERIFY(spin([&] { return requestCount(u"/sessions/r2"_qs, u"PATCH"_qs) == 1; }));
        // Lets a stray request go out before the count. For the rows that expect none this is the
        // only wait.
        test::runQueuedWork();
        QCOMPARE(requestCount(u"/sessions/r2"_qs, u"PATCH"_qs), asks ? 1 : 0);
    }

    void renameRefusedPutsTheOldTitleBack()
    {
        Harness h;
        seed(storedSession(u"r3"_qs, u"PX"_qs, 1));
        auto pane = h.pane(true);
        pane->setProject(project(u"PX"_qs, u"Site"_qs));
        pane->appear();
        QVERIFY(spin([&] { return pane->chatsState() == 0; }));
        m_stub->failNext(u"PATCH"_qs, u"/sessions/r3"_qs, 500, R"({"error":"no"})");
        pane->beginRename(u"r3"_qs);
        pane->setRenameText(u"Refused"_qs);
        pane->confirmRename();
        // The refused title is shown first, because the rename does not wait for the answer. The
        // old one returns when the refusal arrives, and the chat model keeps the error.
        QCOMPARE(pane->listModel()->sessions().first().title, u"Refused"_qs);
        QVERIFY(spin(
                [&] { return pane->listModel()->sessions().first().title == u"Title r3"_qs; }));
        QVERIFY(h.f.model.error().has_value());
    }

    void pinChanges()
    {
        Harness h;
        seed(storedSession(u"p1"_qs, u"PP"_qs, 1));
        // Seeded with rising ages, so the list shows p1, p2 and p3 at rows 0, 1 and 2, which the
        // checks below take for granted.
        seed(storedSession(u"p2"_qs, u"PP"_qs, 2));
        seed(storedSession(u"p3"_qs, u"PP"_qs, 3));
        auto pane = h.pane(true);
        pane->setProject(project(u"PP"_qs, u"Site"_qs));
        pane->appear();
        QVERIFY(spin([&] { return rowIDs(*pane).size() == 3; }));
        ProjectSessionRowModel *rows = pane->sessionRows();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto pinnedOf = [&](int i) {
            return rows->index(i).data(ProjectSessionRowModel::PinnedRole).toBool();
        };
        QCOMPARE(rows->index(0).data(ProjectSessionRowModel::SessionIDRole).toString(),
                 rowIDs(*pane).first());
        QCOMPARE(rows->roleNames().value(ProjectSessionRowModel::TimeTextRole), "timeText");
        // Two at once: each changes only its own row, in place, once the
        // engine stored it; the list is never reset.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        // Holds back the first answer by 300 ms, so the second pin is stored first and the two
        // changes can be seen one at a time.
        m_stub->delayNext(u"PATCH"_qs, u"/sessions/p1"_qs, 300);
        pane->togglePin(u"p1"_qs);
        pane->togglePin(u"p2"_qs);
        // Unlike a rename, a pin is not shown ahead of the answer.
        QVERIFY(!pinnedOf(0) && !pinnedOf(1));
        QVERIFY(spin([&] { return pinnedOf(1); }));
        QVERIFY(!pinnedOf(0));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QVERIFY(spin([&] { return pinnedOf(0); }));
        QVERIFY(!pinnedOf(2));
        // A pinned row keeps its place: neither pin inserts, removes or resets anything.
        QCOMPARE(inserted.size() + removed.size() + resets.size(), 0);
        QCOMPARE(QJsonDocument::fromJson(
                         m_stub->lastRequest(u"/sessions/p1"_qs)[u"body"_qs].toString().toUtf8())
                         .object()[u"pinned"_qs],
                 QJsonValue(true));
        // Refused: the row stays as it was.
        m_stub->failNext(u"PATCH"_qs, u"/sessions/p3"_qs, 500, R"({"error":"no"})");
        pane->togglePin(u"p3"_qs);
        // The error marks the end of the refused request. The two pins before it succeeded, so it
        // can only come from this one.
        QVERIFY(spin([&] { return h.f.model.error().has_value(); }));
        test::runQueuedWork();
        QVERIFY(!pinnedOf(2));
    }

    void sessionMovedAndDeleted()
    {
        Harness h;
        auto pane = h.pane();
        pane->setProject(project(u"P1"_qs, u"Site"_qs));
        pane->appear();
        h.gated->answer(pageOf({u"a"_qs, u"b"_qs, u"c"_qs}, 3, false));
        QVERIFY(spin([&] { return rowIDs(*pane).size() == 3; }));
        const int loads = h.catalog->loads;
        // A move into the project that the page already shows changes neither the rows nor the
        // catalogue.
        pane->sessionMoved(listed(u"a"_qs), u"P1"_qs);
        QCOMPARE(rowIDs(*pane).size(), 3);
        QCOMPARE(h.catalog->loads, loads);
        pane->sessionMoved(listed(u"a"_qs), u"P2"_qs);
        pane->sessionMoved(listed(u"b"_qs), QString());
        QCOMPARE(rowIDs(*pane), QStringList {u"c"_qs});
        // Two rows left a list of three, so the total is lowered to 1 without asking for the page
        // again.
        QCOMPARE(pane->listModel()->totalCount(), std::optional<qint64>(1));
        QVERIFY(spin([&] { return h.catalog->loads > loads; }));

        // Delete: the confirmation closes at once; the row goes once the
        // engine confirmed, and not when it refuses.
        seed(storedSession(u"c"_qs, u"PD"_qs, 1));
        // Fails the first delete alone, so the second attempt on the same session goes through.
        m_stub->failNext(u"DELETE"_qs, u"/sessions/c"_qs, 500, R"({"error":"no"})");
        pane->beginDelete(u"c"_qs);
        QVERIFY(pane->hasDeleteTarget());
        pane->confirmDelete();
        QVERIFY(!pane->hasDeleteTarget());
        QVERIFY(spin([&] { return h.f.model.error().has_value(); }));
        // The refused delete leaves the row, and the same session can be chosen again.
        QCOMPARE(rowIDs(*pane), QStringList {u"c"_qs});
        const int beforeDelete = h.catalog->loads;
        pane->beginDelete(u"c"_qs);
        pane->confirmDelete();
        // Right after the confirmation the row is still there; it goes when the engine's answer is
        // handled.
        QCOMPARE(rowIDs(*pane), QStringList {u"c"_qs});
        QVERIFY(spin([&] { return rowIDs(*pane).isEmpty(); }));
        QVERIFY(spin([&] { return h.catalog->loads > beforeDelete; }));
    }

    // A session filed under the shown project, or taken out of it, from the sidebar's sheet:
    // the catalogue is fetched again, so the project's count follows, and the page fetches
    // its chats again because the engine now counts another number than its list holds.
    void moveElsewhereReachesTheShownProject_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("filed here")
                << QString() << u"P1"_qs << QStringList {} << QStringList {u"m1"_qs};
        QTest::newRow("taken away")
                << u"P1"_qs << u"P2"_qs << QStringList {u"m1"_qs} << QStringList {};
    }
    void moveElsewhereReachesTheShownProject()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        Harness h;
        // The project's count starts equal to the number of rows in the first page, so the page
        // has no reason to load twice before the move.
        h.setProjects({project(u"P1"_qs, u"Garden"_qs, {}, before.size()),
                       project(u"P2"_qs, u"Design"_qs)});
        seed(storedSession(u"m1"_qs, from, 5));
        auto pane = h.pane();
        // Set by ID alone, so the page takes the project from the store and follows its later
        // catalogues.
        pane->setProjectID(u"P1"_qs);
        pane->appear();
        h.gated->answer(pageOf(before, before.size(), false));
        QVERIFY(spin([&] { return !pane->listModel()->isLoading(); }));
        QCOMPARE(rowIDs(*pane), before);
        // One listing so far, the baseline for the second one that the move has to cause.
        QCOMPARE(h.gated->asked, 1);

        // The engine's next catalogue after the move.
        h.catalog->projects = {project(u"P1"_qs, u"Garden"_qs, {}, after.size()),
                               project(u"P2"_qs, u"Design"_qs, {}, to == u"P2"_qs ? 1 : 0)};
        Harness::SheetLog log;
        auto sheet = h.sheet(listed(u"m1"_qs, from), log);
        sheet->move(to);
        // The new count reaches the store first. The page then sees that it differs from its list,
        // 1 against 0 rows when a session is filed here, and asks for the list again.
        QVERIFY(spin([&] { return h.store.project(u"P1"_qs)->sessionCount == after.size(); }));
        QVERIFY(spin([&] { return !h.gated->open.empty(); }));
        h.gated->answer(pageOf(after, after.size(), false));
        QVERIFY(spin([&] { return rowIDs(*pane) == after; }));
        QCOMPARE(pane->chatsCount(), after.size());
        // Two in all: once the count and the list agree, the page stops asking.
        QCOMPARE(h.gated->asked, 2);
    }

    void pageClosedDuringADeleteAndAMove()
    {
        Harness h;
        h.setProjects({project(u"PC"_qs, u"Site"_qs), project(u"P2"_qs, u"Other"_qs)});
        seed(storedSession(u"d1"_qs, u"PC"_qs, 1));
        seed(storedSession(u"d2"_qs, u"PC"_qs, 2));
        auto pane = h.pane(true);
        pane->setProject(project(u"PC"_qs, u"Site"_qs));
        pane->appear();
        QVERIFY(spin([&] { return rowIDs(*pane).size() == 2; }));
        // Both answers are held back, so the delete and the move are still under way when the page
        // is destroyed.
        m_stub->delayNext(u"DELETE"_qs, u"/sessions/d1"_qs, 300);
        m_stub->delayNext(u"PATCH"_qs, u"/sessions/d2"_qs, 300);
        pane->beginDelete(u"d1"_qs);
        pane->confirmDelete();
        pane->beginMove(u"d2"_qs);
        // The page owns the sheet, so this guarded pointer shows that the sheet went with it.
        QPointer<MoveToProjectSheet> sheet = pane->moveSheet();
        QVERIFY(sheet);
        sheet->move(u"P2"_qs);
        // From here on neither task has a page to report to, but the store, the toasts and the
        // chat model in the harness are still alive.
        pane.reset();
        QVERIFY(spin([&] {
            return requestCount(u"/sessions/d2"_qs, u"PATCH"_qs) == 1
                    && requestCount(u"/sessions/d1"_qs, u"DELETE"_qs) == 1;
        }));
        // Both answers land with the page gone; the move's toast still shows.
        QVERIFY(spin([&] { return h.toastTexts().contains(u"Moved to Other"_qs); }));
        QVERIFY(!sheet);
        // Leaves time for the delete's answer as well, since the toast proves only that the move
        // has ended.
        QTest::qWait(100);
    }

    // ---- End to end: 150 sessions in one project.

    void endToEnd()
    {
        Harness h;
        h.setProjects({project(u"E1"_qs, u"Big"_qs, {}, 150), project(u"E2"_qs, u"Other"_qs)});
        // The IDs run from e000, the newest, to e149, each a minute older than the one before, so
        // list order and number order are the same.
        for (int i = 0; i < 150; ++i)
            seed(storedSession(u"e%1"_qs.arg(i, 3, 10, QChar(u'0')), u"E1"_qs, i));
        auto pane = h.pane(true);
        pane->setProject(*h.store.project(u"E1"_qs));
        pane->appear();
        // The first page brings 100 rows, while the count already shows all 150.
        QVERIFY(spin([&] { return rowIDs(*pane).size() == 100; }));
        QCOMPARE(pane->chatsCount(), 150);
        QVERIFY(pane->listModel()->hasMore());
        const QJsonObject first = m_stub->lastRequest(u"/sessions"_qs);
        QVERIFY(first[u"query"_qs].toString().contains(u"project_id=E1"_qs));
        pane->showMore();
        QVERIFY(spin([&] { return rowIDs(*pane).size() == 150; }));
        QVERIFY(!pane->listModel()->hasMore());
        // Row 0 is e000, which was seeded zero minutes before the page's present.
        QCOMPARE(
                pane->sessionRows()->index(0).data(ProjectSessionRowModel::TimeTextRole).toString(),
                u"now"_qs);

        // Out of the project: the row goes and the stand-in's session has none.
        pane->beginMove(u"e000"_qs);
        QVERIFY(pane->moveSheet());
        pane->moveSheet()->move(QString());
        // The page drops its sheet once the move has succeeded, so a null pointer here marks the
        // end of the move.
        QVERIFY(spin([&] { return !pane->moveSheet(); }));
        QCOMPARE(rowIDs(*pane).size(), 149);
        QVERIFY(!rowIDs(*pane).contains(u"e000"_qs));
        QCOMPARE(QJsonDocument::fromJson(
                         m_stub->lastRequest(u"/sessions/e000"_qs)[u"body"_qs].toString().toUtf8())
                         .object(),
                 (QJsonObject {{u"project_id"_qs, u""_qs}}));
        QCOMPARE(h.toastTexts().last(), u"Removed from project"_qs);

        // A pin shows once stored.
        pane->togglePin(u"e001"_qs);
        // With e000 gone, e001 has become row 0.
        QVERIFY(spin([&] {
            return pane->sessionRows()->index(0).data(ProjectSessionRowModel::PinnedRole).toBool();
        }));

        // A deleted session's row goes after the stand-in confirmed.
        pane->beginDelete(u"e002"_qs);
        pane->confirmDelete();
        QVERIFY(spin([&] { return !rowIDs(*pane).contains(u"e002"_qs); }));
        QCOMPARE(requestCount(u"/sessions/e002"_qs, u"DELETE"_qs), 1);

        // The reload after it shows the stand-in's truth.
        pane->refresh();
        QVERIFY(spin([&] { return !pane->listModel()->isLoading(); }));
        // 150 sessions less the one moved out and the one deleted. The number comes from the stub
        // and confirms the changes that the page made to its own list.
        QCOMPARE(pane->listModel()->totalCount(), std::optional<qint64>(148));
        QVERIFY(!rowIDs(*pane).contains(u"e000"_qs));
    }
};

QTEST_MAIN(TestProjectDetail)
#include "tst_project_detail.moc"

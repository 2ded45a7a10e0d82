/*
 * Drives the session list model, the project editor, the colour panel and the page state through
 * their public calls and checks their signals, rows and messages. Apart from the paging tests,
 * which use a hand-released lister, requests go through a real client to a stub engine process
 * that can hold, refuse or record them. One stub and one client serve the whole run, so the stub
 * is reset before each test and each store gets its own settings file. Asynchronous work is either
 * awaited directly or left open while the test acts in the middle of it and then polls for the
 * outcome.
 */
#include "app/projects/ProjectColorPanel.h"
#include "app/projects/ProjectEditor.h"
#include "app/projects/ProjectSessionListModel.h"
#include "app/projects/ProjectsPageState.h"
#include "app/shell/AppSetup.h"
#include "design/feedback/ToastManager.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColorDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <deque>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// The stub logs a request body as text inside its own JSON record, hence the second parse. Text
// that is no JSON object gives an empty object, so a comparison with expected fields fails instead
// of crashing.
QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object();
}

// The title falls back to the id, and the creation time is fixed so that two sessions with the
// same id and title are built alike.
DaemonSession session(const QString &id, const QString &title = {})
{
    DaemonSession s;
    s.id = id;
    s.title = title.isEmpty() ? id : title;
    s.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    return s;
}

// The total and the hasMore flag are given separately from the ids, so a page can carry 100 rows
// and still announce 150.
SessionPage page(const QStringList &ids, qint64 total, bool hasMore)
{
    SessionPage p;
    for (const QString &id : ids)
        p.sessions.append(session(id));
    p.total = total;
    p.hasMore = hasMore;
    return p;
}

// Counts up from `from`, which is included: numbered(98, 4) gives s98, s99, s100 and s101.
QStringList numbered(int from, int count)
{
    QStringList ids;
    for (int i = from; i < from + count; ++i)
        ids.append(u"s"_qs + QString::number(i));
    return ids;
}

// Keeps the model's order, so comparing against a list checks the sequence as well as the
// membership.
QStringList sessionIDs(const ProjectSessionListModel &model)
{
    QStringList ids;
    for (const DaemonSession &s : model.sessions())
        ids.append(s.id);
    return ids;
}

// A session lister whose answers the test releases one by one.
class FakeSessionListing : public ProjectSessionListing
{
public:
    // Shared between the queue and the suspended coroutine, so it can leave the queue while the
    // coroutine still has to read its page. An empty page at the moment the gate opens means
    // failure.
    struct Call
    {
        ProjectSessionPageRequest request;
        std::shared_ptr<platform::AsyncGate> gate = std::make_shared<platform::AsyncGate>();
        std::optional<SessionPage> page;
    };
    // Mutable because the listing method is const. This queue shrinks as calls are answered, while
    // `asked` keeps growing and so gives the number of requests made so far.
    mutable std::deque<std::shared_ptr<Call>> calls;
    mutable QList<ProjectSessionPageRequest> asked;

    QCoro::Task<SessionPage> listSessionsPage(ProjectSessionPageRequest request) const override
    {
        // Runs before the first suspension, so a test can check the request right after load()
        // returns, with no event loop turn in between.
        asked.append(request);
        auto call = std::make_shared<Call>();
        call->request = request;
        calls.push_back(call);
        // Stays suspended here until answer() opens this call's gate. The page must be set by
        // then, as it is read straight afterwards.
        co_await *call->gate;
        if (!call->page)
            throw Error(u"listing failed"_qs);
        co_return *call->page;
    }
    // Answers the call at `index` among those still open (none: a failure).
    void answer(std::optional<SessionPage> p, std::size_t index = 0)
    {
        // A failed QVERIFY returns from this helper only. The test is marked as failed, but its
        // function carries on after the call.
        QVERIFY(index < calls.size());
        const std::shared_ptr<Call> call = calls[index];
        // The local pointer keeps the call alive past the erase. Taking it out of the queue shifts
        // the later calls down, so a test that answers two calls in order uses index 0 both times.
        calls.erase(calls.begin() + qsizetype(index));
        // Has to come before the gate opens, or the coroutine would find no page and throw.
        call->page = std::move(p);
        call->gate->open();
    }
};

// A colour panel that records what editors ask of it.
class FakeColorPanel : public ProjectColorPanel
{
public:
    QColor openedWith;
    int opens = 0;
    int closes = 0;
    void open(const QColor &initial, PickHandler onPick) override
    {
        ++opens;
        openedWith = initial;
        // Overwrites the previous handler without telling its owner, so picks go to whoever opened
        // last.
        m_onPick = std::move(onPick);
    }
    void close() override
    {
        ++closes;
        // Being open is defined by having a handler, so dropping it is what closes this panel.
        m_onPick = {};
    }
    bool isOpen() const override { return bool(m_onPick); }
    // Goes through the inherited deliver(), the way a test plays the person choosing a colour.
    void pick(const QColor &color) { deliver(color); }
};

} // namespace

class TestProjectsPage : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created in initTestCase(), because the port is known only once the stub runs. Declared after
    // the stub, so it is destroyed before it.
    std::unique_ptr<DaemonClient> m_client;
    QTemporaryDir m_dir;
    // Numbers the settings files in m_dir. A fresh file for each store keeps icons and colours
    // saved by one test out of the next.
    int m_files = 0;

    // The environments it hands out carry raw pointers into it, so it has to outlive each editor
    // and page built from them; tests declare it first for that reason. It is handed around by
    // unique_ptr, which keeps the address of the panel and of `this` stable. Members are destroyed
    // in reverse order, so the two stores go before the defaults.
    struct World
    {
        std::unique_ptr<platform::Defaults> defaults;
        std::unique_ptr<ProjectAppearanceStore> appearance;
        std::unique_ptr<ProjectsStore> store;
        FakeColorPanel panel;
        QStringList forgotten;
        ProjectEditor::Environment editorEnv() { return {store.get(), appearance.get(), &panel}; }
        // The callback captures `this` and only notes the ids, which lets pageDeletes() check
        // which projects were reported as gone.
        ProjectsPageState::Environment pageEnv()
        {
            return {store.get(), appearance.get(),
                    [this](const QString &id) { forgotten.append(id); }};
        }
    };

    // A store over the stand-in with these projects loaded (name, description).
    std::unique_ptr<World> world(const QList<QPair<QString, QString>> &projects = {})
    {
        QJsonArray list;
        int n = 0;
        for (const auto &[name, description] : projects) {
            // Numbers the projects from 1. Update times fall as n rises: the first project gets 9
            // - 1, so 2026-01-08, and the second 2026-01-07. List order and newest-first order
            // therefore agree. The one-digit day works for up to eight projects. The session count
            // is n too, and the id equals the name.
            ++n;
            list.append(QJsonObject {
                    {u"id"_qs, name},
                    {u"name"_qs, name},
                    {u"description"_qs, description},
                    {u"color"_qs, u"blue"_qs},
                    {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs},
                    {u"updated_at"_qs, QString(u"2026-01-0%1T00:00:00Z"_qs).arg(9 - n)},
                    {u"session_count"_qs, n}});
        }
        // The stub must know the projects before refresh() below asks for them.
        m_stub.controlCall(
                "POST", u"/control/projects"_qs,
                QJsonDocument(QJsonObject {{u"projects"_qs, list}}).toJson(QJsonDocument::Compact));
        auto w = std::make_unique<World>();
        w->defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(QString::number(++m_files) + u".ini"_qs));
        w->appearance = std::make_unique<ProjectAppearanceStore>(*w->defaults);
        w->store = std::make_unique<ProjectsStore>(*m_client);
        // The store is given a status that names the project capability before it is refreshed.
        // pageContentStates() shows the other case: a store without any status leaves the page at
        // content state 0.
        DaemonStatus status;
        status.capabilities = QStringList {u"project_entity_v1"_qs};
        status.version = u"1.0"_qs;
        status.uptime = 1;
        w->store->applyDaemonStatus(status);
        wait(w->store->refresh());
        // Drops the requests made while loading, so that tests can count from zero, as
        // editorEdits() does when it expects no request at all.
        m_stub.clearRequests();
        return w;
    }

    // The id must be one the store holds, since the result is dereferenced directly. Returns a
    // copy, which later changes in the store don't touch; editorEdits() fetches the project again
    // after a save for that reason.
    ProjectEntity projectNamed(World &w, const QString &id) { return *w.store->project(id); }

private Q_SLOTS:
    void initTestCase()
    {
        // When this fails, Qt Test skips the test functions, so none of them runs without an
        // engine.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
        // Pins the language, so checks on message text don't depend on the machine's locale.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
    }
    // Qt Test calls this before each test function and before each data row, so the shared stub
    // starts every one of them from a reset.
    void init() { m_stub.reset(); }

    // ---------------------------------------------------------------- list

    void listPages()
    {
        auto listing = std::make_shared<FakeSessionListing>();
        ProjectSessionListModel model(listing);
        // Before any load there is nothing to continue.
        wait(model.loadMore());
        QVERIFY(listing->asked.isEmpty());

        // Not awaited: the load can't finish before answer() opens its gate, so waiting here would
        // block the test.
        model.load(u"P"_qs);
        QVERIFY(model.isLoading());
        QCOMPARE(listing->asked.size(), 1);
        // The first page asks for 100 rows from offset 0.
        QCOMPARE(listing->asked[0].limit, 100);
        QCOMPARE(listing->asked[0].offset, 0);
        QCOMPARE(listing->asked[0].projectID, u"P"_qs);
        // No second page while one loads.
        model.loadMore();
        QCOMPARE(listing->asked.size(), 1);
        // Sessions s0 to s99 of an announced 150, so one more page is due.
        listing->answer(page(numbered(0, 100), 150, true));
        // Returns as soon as the condition holds. The 20 seconds are only the upper limit for a
        // slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        QCOMPARE(model.sessions().size(), 100);
        QCOMPARE(model.totalCount(), std::optional<qint64>(150));
        QVERIFY(model.hasMore());

        // The next page starts after what is listed; repeated ids are skipped.
        model.loadMore();
        QCOMPARE(listing->asked.last().offset, 100);
        // Overlaps the first page on purpose: s98 to s149 repeats s98 and s99. The model holds 100
        // rows, gets 52 and skips 2, which makes 150.
        listing->answer(page(numbered(98, 52), 150, false));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        QCOMPARE(model.sessions().size(), 150);
        // Looks right at the seam between the pages: s98 to s101 must each stand there once and in
        // order.
        QCOMPARE(sessionIDs(model).mid(98, 4), numbered(98, 4));
        QVERIFY(!model.hasMore());
        // Can be awaited, unlike the calls above: with nothing more to fetch it ends without
        // asking the lister, so the count stays at 2.
        wait(model.loadMore());
        QCOMPARE(listing->asked.size(), 2);

        // The same project again keeps the rows until the new first page.
        model.load(u"P"_qs);
        QCOMPARE(model.sessions().size(), 150);
        // One row in place of 150, which shows that a new first page replaces the rows instead of
        // joining them.
        listing->answer(page({u"n1"_qs}, 1, false));
        QTRY_COMPARE_WITH_TIMEOUT(sessionIDs(model), QStringList {u"n1"_qs}, 20000);

        // Another project empties at once.
        model.load(u"Q"_qs);
        QVERIFY(model.sessions().isEmpty());
        // The total becomes unknown, not zero, until the new project's first page arrives.
        QVERIFY(!model.totalCount());
        QVERIFY(!model.hasMore());
        // A failed first page leaves it empty with the error.
        listing->answer(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        // The text is that of the Error thrown by FakeSessionListing when it is answered without a
        // page.
        QCOMPARE(model.loadError(), std::optional<QString>(u"listing failed"_qs));
        QVERIFY(model.sessions().isEmpty());
    }

    void listGeneration()
    {
        auto listing = std::make_shared<FakeSessionListing>();
        ProjectSessionListModel model(listing);
        model.load(u"A"_qs);
        model.load(u"B"_qs);
        // Attached after both loads, so the spies count only what the answers cause.
        QSignalSpy loading(&model, &ProjectSessionListModel::isLoadingChanged);
        QSignalSpy sessions(&model, &ProjectSessionListModel::sessionsChanged);
        // The older answer changes nothing, not even isLoading.
        listing->answer(page({u"a1"_qs}, 1, false), 0);
        // Lets the stale answer travel all the way to the model first. Without this the checks
        // below could pass merely because nothing had run yet.
        test::runQueuedWork();
        QVERIFY(model.isLoading());
        QCOMPARE(loading.size(), 0);
        QCOMPARE(sessions.size(), 0);
        // Index 0 is now project B's call, since answering project A's removed it from the queue.
        listing->answer(page({u"b1"_qs}, 1, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        QCOMPARE(sessionIDs(model), QStringList {u"b1"_qs});

        // A next page started before a new first page is dropped too, and
        // its failure leaves no error.
        model.load(u"B"_qs);
        listing->answer(page(numbered(0, 100), 200, true));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        model.loadMore();
        model.load(u"B"_qs);
        // Two calls are open here: the next page at index 0 and the new first page behind it.
        // Failing the older one must leave the newer one loading.
        listing->answer(std::nullopt, 0);
        test::runQueuedWork();
        QVERIFY(!model.loadError());
        QVERIFY(model.isLoading());
        listing->answer(page({u"x"_qs}, 1, false), 0);
        QTRY_COMPARE_WITH_TIMEOUT(sessionIDs(model), QStringList {u"x"_qs}, 20000);

        // A model gone before its answer: the answer is dropped quietly.
        auto gone = std::make_unique<ProjectSessionListModel>(listing);
        gone->load(u"A"_qs);
        // The lister is shared and still holds the open call, so the coroutine resumes below with
        // its model already destroyed.
        gone.reset();
        listing->answer(page({u"late"_qs}, 1, false));
        // Gives the late answer time to run. There is nothing left to compare, so the test passes
        // by getting through this without a crash.
        QTest::qWait(30);
    }

    void listCorrections()
    {
        auto listing = std::make_shared<FakeSessionListing>();
        ProjectSessionListModel model(listing);
        // Without a known total neither count changes.
        model.removeSession(u"zzz"_qs);
        model.load(u"P"_qs);
        // Two rows are listed out of a total of 3, so one session is known to exist without being
        // loaded.
        listing->answer(page({u"a"_qs, u"b"_qs}, 3, true));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        // The id isn't listed, so there is no telling whether it belonged to this project, and the
        // total stays at 3.
        model.removeSession(u"zzz"_qs);
        QCOMPARE(model.totalCount(), std::optional<qint64>(3));
        // A listed row takes the total down with it: 3 becomes 2 with one row left, so there is
        // still more to load.
        model.removeSession(u"a"_qs);
        QCOMPARE(sessionIDs(model), QStringList {u"b"_qs});
        QCOMPARE(model.totalCount(), std::optional<qint64>(2));
        QVERIFY(model.hasMore());
        // The list is now empty while the total is 1. hasMore has to stay true here, as the
        // remaining session was never loaded.
        model.removeSession(u"b"_qs);
        QCOMPARE(model.totalCount(), std::optional<qint64>(1));
        QVERIFY(model.hasMore());

        model.load(u"P"_qs);
        listing->answer(page({u"only"_qs}, 1, false));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        model.replaceSession(session(u"only"_qs, u"Renamed"_qs));
        // Replacing works only on listed sessions. An unknown id is ignored, not added.
        model.replaceSession(session(u"other"_qs, u"Nope"_qs));
        QCOMPARE(model.sessions().size(), 1);
        QCOMPARE(model.sessions()[0].title, u"Renamed"_qs);
        QCOMPARE(model.totalCount(), std::optional<qint64>(1));
        // The last row goes and the total reaches 0, so this time nothing more is announced.
        model.removeSession(u"only"_qs);
        QCOMPARE(model.totalCount(), std::optional<qint64>(0));
        QVERIFY(!model.hasMore());
    }

    void listThroughTheEngineClient()
    {
        // The model shares ownership of its lister, which the client in m_client, held by a
        // unique_ptr, can't offer. A second client on the same port is made for it.
        auto client = std::make_shared<DaemonClient>(m_stub.port());
        ProjectSessionListModel model(client);
        // Awaited directly, because the stub answers by itself, with no gate to open.
        wait(model.load(u"P"_qs));
        // The stand-in records the query items sorted by name.
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs)[u"query"_qs].toString(),
                 u"limit=100&offset=0&project_id=P&scope=all"_qs);
        QVERIFY(!model.loadError());
    }

    // -------------------------------------------------------------- editor

    void editorCreates()
    {
        auto w = world();
        ProjectEditor editor(w->editorEnv());
        QSignalSpy dirty(&editor, &ProjectEditor::dirtyChange);
        editor.open(ProjectEditorMode::create());
        QCOMPARE(editor.modeID(), u"create"_qs);
        // Checks only that the opening colour is one of the theme's, without tying the test to a
        // particular one.
        QVERIFY(ProjectThemeColor::fromRawValue(editor.colorName()));
        QCOMPARE(editor.iconName(), u"folder"_qs);
        QVERIFY(editor.customColorHex().isEmpty());
        QVERIFY(!editor.canSave());
        // Dirty and savable are separate questions. Whitespace differs from the opened form, so
        // the editor is dirty, but a name needs visible characters before it can be saved.
        editor.setName(u" \n "_qs);
        QVERIFY(!editor.canSave());
        QCOMPARE(dirty.size(), 1);
        QCOMPARE(dirty.last().first().toBool(), true);
        // Back to the opening value makes the form clean again: dirty compares with the opened
        // form and isn't a flag that stays set after the first edit.
        editor.setName(QString());
        QCOMPARE(dirty.last().first().toBool(), false);

        editor.setName(u" Alpha "_qs);
        editor.setDescription(u"   "_qs);
        editor.selectSwatch(u"green"_qs);
        editor.selectIcon(u"rocket"_qs);
        QVERIFY(editor.canSave());
        // Collects the signals in one list, because their order is part of the contract. Clean
        // comes first, so a listener that handles the save or the dismissal no longer sees unsaved
        // changes.
        QStringList order;
        connect(&editor, &ProjectEditor::dirtyChange, this,
                [&](bool d) { order.append(d ? u"dirty"_qs : u"clean"_qs); });
        connect(&editor, &ProjectEditor::savedProject, this,
                [&](const ProjectEntity &p) { order.append(u"saved:"_qs + p.name); });
        connect(&editor, &ProjectEditor::dismissRequested, this,
                [&] { order.append(u"dismiss"_qs); });
        wait(editor.saveNow());
        QCOMPARE(order, (QStringList {u"clean"_qs, u"saved:Alpha"_qs, u"dismiss"_qs}));
        // The name is trimmed, and the blank description is left out. The icon isn't sent either:
        // it is kept on this side, in the appearance store, as the check below shows.
        QCOMPARE(bodyOf(m_stub.lastRequest(u"/projects"_qs)),
                 (QJsonObject {{u"name"_qs, u"Alpha"_qs}, {u"color"_qs, u"green"_qs}}));
        // The appearance is filed under the id the engine gave the new project, so the id has to
        // be read back from the store.
        const ProjectEntity made = w->store->projects().first();
        QCOMPARE(w->appearance->icon(made.id), ProjectIcon::rocket);
        QVERIFY(!editor.isSaving());
    }

    void editorEdits()
    {
        auto w = world({{u"P"_qs, u"Old"_qs}});
        ProjectEntity p = projectNamed(*w, u"P"_qs);
        const QString path = u"/projects/P"_qs;

        // Unchanged: no request, clean then cancel.
        {
            // Each step has its own block so that its editor is destroyed before the next one
            // opens. The steps build on one another through the store and the appearance kept in
            // `w`.
            ProjectEditor editor(w->editorEnv());
            // An inline editor reports `cancelled` when there is nothing to save, and no dismissal
            // is requested.
            editor.setPresentation(ProjectEditor::Presentation::inlined);
            editor.open(ProjectEditorMode::edit(p));
            QCOMPARE(editor.modeID(), u"edit-P"_qs);
            QStringList order;
            connect(&editor, &ProjectEditor::dirtyChange, this,
                    [&](bool d) { order.append(d ? u"dirty"_qs : u"clean"_qs); });
            connect(&editor, &ProjectEditor::cancelled, this, [&] { order.append(u"cancel"_qs); });
            connect(&editor, &ProjectEditor::dismissRequested, this,
                    [&] { order.append(u"dismiss"_qs); });
            wait(editor.saveNow());
            // The clean signal is sent even though the form was never dirty, so a listener gets
            // the same leading signal as after a real save.
            QCOMPARE(order, (QStringList {u"clean"_qs, u"cancel"_qs}));
            QCOMPARE(m_stub.requests(path).size(), 0);
        }
        // Icon only: no request, stored, saved with the opened project.
        {
            ProjectEditor editor(w->editorEnv());
            editor.open(ProjectEditorMode::edit(p));
            editor.selectIcon(u"star"_qs);
            // Starts empty, so a signal that never came is told apart from one that carried the
            // wrong project.
            std::optional<ProjectEntity> saved;
            connect(&editor, &ProjectEditor::savedProject, this,
                    [&](const ProjectEntity &e) { saved = e; });
            wait(editor.saveNow());
            // With no request there is no engine answer, so the signal carries the project exactly
            // as the editor was opened with it.
            QCOMPARE(saved, std::optional(p));
            QCOMPARE(w->appearance->icon(u"P"_qs), ProjectIcon::star);
            QCOMPARE(m_stub.requests(path).size(), 0);
        }
        // A picked colour: "#1A2B3C" and the nearest name; the patch carries
        // only what changed.
        {
            ProjectEditor editor(w->editorEnv());
            editor.open(ProjectEditorMode::edit(p));
            // The star was stored by the previous block: opening a project reads its icon from the
            // appearance store.
            QCOMPARE(editor.iconName(), u"star"_qs);
            editor.openColorPanel();
            QCOMPARE(w->panel.openedWith, ProjectThemeColor::colorOfName(u"blue"_qs));
            // 26, 43 and 60 are 1A, 2B and 3C in hexadecimal. The pick reaches the editor through
            // the handler it gave the panel.
            w->panel.pick(QColor(26, 43, 60));
            QCOMPARE(editor.customColorHex(), u"#1A2B3C"_qs);
            QCOMPARE(editor.colorName(), u"gray"_qs);
            QCOMPARE(editor.currentColor(), QColor(26, 43, 60));
            // A colour without an RGB form keeps the previous one.
            editor.applyPickedColor(QColor());
            QCOMPARE(editor.customColorHex(), u"#1A2B3C"_qs);
            editor.setName(u"  Old name spaced  "_qs);
            // The project had no instructions, so setting them to empty is no change and the body
            // below doesn't mention them.
            editor.setInstructions(QString());
            wait(editor.saveNow());
            QCOMPARE(
                    bodyOf(m_stub.lastRequest(path)),
                    (QJsonObject {{u"name"_qs, u"Old name spaced"_qs}, {u"color"_qs, u"gray"_qs}}));
            // The exact colour is kept only here. The engine was sent the nearest theme name,
            // gray.
            QCOMPARE(w->appearance->customColorHex(u"P"_qs), std::optional<QString>(u"#1A2B3C"_qs));
        }
        // The panel closes with its editor.
        QCOMPARE(w->panel.closes, 1);
        // The count of one above also shows that the two earlier editors, which never opened the
        // panel, left it alone when they went.
        QVERIFY(!w->panel.isOpen());

        p = projectNamed(*w, u"P"_qs);
        // A name changed only by spaces sends no name; cleared instructions
        // are sent as an empty text; a swatch after a custom colour clears it.
        {
            // Set on the local copy only, not in the store. The editor takes the project it is
            // handed as its baseline, so clearing this text counts as a change.
            p.instructions = u"Be brief"_qs;
            ProjectEditor editor(w->editorEnv());
            editor.open(ProjectEditorMode::edit(p));
            QCOMPARE(editor.customColorHex(), u"#1A2B3C"_qs);
            editor.setName(u" "_qs + p.name + u" "_qs);
            editor.setInstructions(QString());
            // Gray is already the stored theme name, so the patch has no colour. Only the custom
            // colour changes, and that is removed locally when the form is saved.
            editor.selectSwatch(u"gray"_qs);
            QVERIFY(editor.customColorHex().isEmpty());
            // Forgets the previous block's request, so lastRequest() below can't return it by
            // mistake.
            m_stub.clearRequests();
            wait(editor.saveNow());
            QCOMPARE(bodyOf(m_stub.lastRequest(path)),
                     (QJsonObject {{u"instructions"_qs, u""_qs}}));
            QVERIFY(!w->appearance->customColorHex(u"P"_qs));
        }
    }

    void makePatch_data()
    {
        // Each row changes one field from `from` to `to` and names the value expected in the
        // patch. The columns are read back by these names in makePatch().
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("sent"); // "-": not sent
        QTest::newRow("name trimmed") << u"name"_qs << u"A"_qs << u" B "_qs << u"B"_qs;
        // A blank name isn't sent, so a project can't lose its name through an edit.
        QTest::newRow("name blank") << u"name"_qs << u"A"_qs << u"  "_qs << u"-"_qs;
        QTest::newRow("name spaces only") << u"name"_qs << u"A"_qs << u" A\n"_qs << u"-"_qs;
        // Unlike the name, a description is sent exactly as typed, spaces included.
        QTest::newRow("description kept") << u"description"_qs << u"d"_qs << u" d "_qs << u" d "_qs;
        QTest::newRow("description cleared") << u"description"_qs << u"d"_qs << u""_qs << u""_qs;
        QTest::newRow("color") << u"color"_qs << u"red"_qs << u"blue"_qs << u"blue"_qs;
        // An empty colour means that none is chosen and is left out, whereas an empty description
        // or memory is sent, because that is how the text gets cleared.
        QTest::newRow("color empty") << u"color"_qs << u"red"_qs << u""_qs << u"-"_qs;
        QTest::newRow("memory") << u"memory"_qs << u"m"_qs << u""_qs << u""_qs;
        QTest::newRow("same") << u"instructions"_qs << u"i"_qs << u"i"_qs << u"-"_qs;
    }
    void makePatch()
    {
        QFETCH(QString, field);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, sent);
        ProjectEditorForm original;
        // Both forms start with the same valid name and colour, so only the field under test can
        // differ between them.
        original.name = u"A"_qs;
        original.colorName = u"red"_qs;
        ProjectEditorForm form = original;
        // Writes one field chosen by its wire name. A name that matches none of the branches goes
        // to the memory field.
        auto set = [&](ProjectEditorForm &f, const QString &v) {
            if (field == u"name")
                f.name = v;
            else if (field == u"description")
                f.description = v;
            else if (field == u"color")
                f.colorName = v;
            else if (field == u"instructions")
                f.instructions = v;
            else
                f.memory = v;
        };
        set(original, from);
        set(form, to);
        const QJsonObject body = ProjectEditor::makePatch(original, form).toJson();
        const QString key = field == u"color" ? u"color"_qs : field;
        // The whole patch has to be empty, which is stricter than the field being absent.
        if (sent == u"-")
            QVERIFY(body.isEmpty());
        else
            QCOMPARE(body, (QJsonObject {{key, sent}}));
    }

    void editorFailuresAndLateSaves()
    {
        auto w = world({{u"P"_qs, u""_qs}});
        const ProjectEntity p = projectNamed(*w, u"P"_qs);
        // 500 on create: the store's text under the form; a retry sends the same.
        {
            ProjectEditor editor(w->editorEnv());
            editor.open(ProjectEditorMode::create());
            editor.setName(u"Beta"_qs);
            editor.selectSwatch(u"red"_qs);
            // Refuses one request only, so the second save below gets through without further
            // set-up.
            m_stub.failNext(u"POST"_qs, u"/projects"_qs, 500, R"({"error":"disk full"})");
            QSignalSpy saved(&editor, &ProjectEditor::saved);
            // A refused save still completes normally. The failure is reported through
            // saveError(), and no exception reaches the caller.
            wait(editor.saveNow());
            QVERIFY(editor.saveError() && editor.saveError()->contains(u"disk full"_qs));
            QCOMPARE(saved.size(), 0);
            QVERIFY(editor.canSave());
            QCOMPARE(editor.name(), u"Beta"_qs);
            // (The stand-in records a refused request without its body.)
            wait(editor.saveNow());
            QCOMPARE(saved.size(), 1);
            // A successful retry clears the earlier error as well as saving.
            QVERIFY(!editor.saveError());
            QCOMPARE(bodyOf(m_stub.lastRequest(u"/projects"_qs)),
                     (QJsonObject {{u"name"_qs, u"Beta"_qs}, {u"color"_qs, u"red"_qs}}));
        }
        // 500 on update: the icon stays stored; a retry resends the same body.
        {
            ProjectEditor editor(w->editorEnv());
            editor.open(ProjectEditorMode::edit(p));
            editor.setDescription(u"New"_qs);
            editor.selectIcon(u"leaf"_qs);
            m_stub.failNext(u"PUT"_qs, u"/projects/P"_qs, 500, R"({"error":"locked"})");
            wait(editor.saveNow());
            QVERIFY(editor.saveError() && editor.saveError()->contains(u"locked"_qs));
            // The icon doesn't wait for the engine's approval: it is stored even though the update
            // carrying the description was refused.
            QCOMPARE(w->appearance->icon(u"P"_qs), ProjectIcon::leaf);
            wait(editor.saveNow());
            // One refused request and one retry, which shows that the second save asks again and
            // doesn't take the form for already saved.
            QCOMPARE(m_stub.requests(u"/projects/P"_qs).size(), 2);
            QCOMPARE(bodyOf(m_stub.lastRequest(u"/projects/P"_qs)),
                     (QJsonObject {{u"description"_qs, u"New"_qs}}));
        }
        // An editor destroyed mid-save: its late answer is dropped quietly,
        // the appearance of the new project is still kept.
        {
            // The engine's answer is kept back until release(), which leaves a gap in which the
            // editor can be destroyed.
            m_stub.hold(u"create"_qs, u"POST"_qs, u"/projects"_qs);
            auto editor = std::make_unique<ProjectEditor>(w->editorEnv());
            editor->open(ProjectEditorMode::create());
            editor->setName(u"Gamma"_qs);
            editor->selectIcon(u"globe"_qs);
            QSignalSpy saved(editor.get(), &ProjectEditor::saved);
            editor->save();
            QVERIFY(editor->isSaving());
            QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/projects"_qs).size() > 0, true, 20000);
            editor.reset();
            m_stub.release(u"create"_qs);
            // Three projects: P from the start, Beta from the first block and Gamma from this one.
            // The store takes in the answer although the editor that asked for it has gone.
            QTRY_VERIFY_WITH_TIMEOUT(w->store->projects().size() == 3, 20000);
            QTest::qWait(30);
            // The engine chose the id, so the project is looked up by name before its icon can be
            // checked.
            const auto gamma =
                    std::find_if(w->store->projects().begin(), w->store->projects().end(),
                                 [](const ProjectEntity &e) { return e.name == u"Gamma"; });
            QVERIFY(gamma != w->store->projects().end());
            QCOMPARE(w->appearance->icon(gamma->id), ProjectIcon::globe);
        }
        // Cancel or the close button while the engine makes the project:
        // the form waits for the answer, which ends it as saved, once.
        {
            m_stub.hold(u"made"_qs, u"POST"_qs, u"/projects"_qs);
            ProjectEditor editor(w->editorEnv());
            editor.setPresentation(ProjectEditor::Presentation::sheet);
            editor.open(ProjectEditorMode::create());
            editor.setName(u"Delta"_qs);
            QSignalSpy saved(&editor, &ProjectEditor::saved);
            QSignalSpy cancelled(&editor, &ProjectEditor::cancelled);
            QSignalSpy dismissed(&editor, &ProjectEditor::dismissRequested);
            // Earlier blocks have already logged requests on this path, so the wait below needs
            // this count to recognise the new one.
            const qsizetype before = m_stub.requests(u"/projects"_qs).size();
            editor.save();
            QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/projects"_qs).size() > before, true,
                                      20000);
            // Once the request is under way the engine may already have made the project, so
            // closing neither cancels nor dismisses the form.
            editor.close();
            QVERIFY(editor.isSaving());
            QCOMPARE(cancelled.size(), 0);
            QCOMPARE(dismissed.size(), 0);
            m_stub.release(u"made"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 20000);
            QCOMPARE(cancelled.size(), 0);
            // The earlier close leaves no second dismissal behind: one save ends in exactly one.
            QCOMPARE(dismissed.size(), 1);
            QVERIFY(!editor.isSaving());
        }
    }

    // The grids' rows are fixed choices: a new selection changes the two
    // rows concerned in place, typing in the form changes none, never a
    // reset.
    void editorChoicesChangeInPlace()
    {
        auto w = world();
        ProjectEditor editor(w->editorEnv());
        editor.open(ProjectEditorMode::create());
        ProjectChoiceListModel *icons = editor.iconRows();
        ProjectChoiceListModel *swatches = editor.swatchRows();
        // Checks the model's own consistency at each change it signals during the test. Declared
        // after the editor that owns the rows, so the tester is destroyed first.
        const QAbstractItemModelTester iconTester(
                icons, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester swatchTester(
                swatches, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(icons->rows(), editor.icons());
        QVERIFY(!icons->index(0).data(ProjectChoiceListModel::GlyphRole).toString().isEmpty());
        QVERIFY(swatches->index(0)
                        .data(ProjectChoiceListModel::ColorRole)
                        .value<QColor>()
                        .isValid());
        QCOMPARE(icons->roleNames().value(ProjectChoiceListModel::SelectedRole), "selected");

        QSignalSpy resets(icons, &QAbstractItemModel::modelReset);
        QSignalSpy iconChanges(icons, &QAbstractItemModel::dataChanged);
        QSignalSpy swatchChanges(swatches, &QAbstractItemModel::dataChanged);
        editor.setName(u"Garden"_qs);
        // The two counts are added because neither grid may react to typing.
        QCOMPARE(iconChanges.size() + swatchChanges.size(), 0);

        // Row 3 is chosen because row 0 holds the icon a new form opens with, and selecting that
        // again would be no change.
        const QString other = icons->index(3).data(ProjectChoiceListModel::NameRole).toString();
        editor.selectIcon(other);
        // One signal for the row that loses the selection and one for the row that gains it.
        QCOMPARE(iconChanges.size(), 2);
        QVERIFY(icons->index(3).data(ProjectChoiceListModel::SelectedRole).toBool());
        QVERIFY(!icons->index(0).data(ProjectChoiceListModel::SelectedRole).toBool());
        // A new form opens with one theme colour chosen.
        int chosen = -1;
        // Finds the selected swatch by looking, since the opening colour isn't fixed. -1 would
        // mean that none is selected.
        for (int row = 0; row < swatches->rowCount(); ++row)
            if (swatches->index(row).data(ProjectChoiceListModel::SelectedRole).toBool())
                chosen = row;
        QVERIFY(chosen >= 0);
        // Takes the following row and wraps at the end: with seven swatches, row 6 leads to (6 +
        // 1) % 7 = 0. That is a different row from the chosen one in any case.
        const int next = (chosen + 1) % swatches->rowCount();
        editor.selectSwatch(
                swatches->index(next).data(ProjectChoiceListModel::NameRole).toString());
        QVERIFY(swatches->index(next).data(ProjectChoiceListModel::SelectedRole).toBool());
        QVERIFY(!swatches->index(chosen).data(ProjectChoiceListModel::SelectedRole).toBool());
        QCOMPARE(swatchChanges.size(), 2);
        QCOMPARE(resets.size(), 0);
    }

    void editorPanelAndGrid()
    {
        auto w = world();
        ProjectEditor a(w->editorEnv());
        ProjectEditor b(w->editorEnv());
        a.open(ProjectEditorMode::create());
        b.open(ProjectEditorMode::create());
        a.openColorPanel();
        // Both editors share the one panel in `w`, so this second opening takes it over from the
        // first editor.
        b.openColorPanel();
        // The last opener's callback wins.
        w->panel.pick(QColor(255, 0, 0));
        QCOMPARE(b.customColorHex(), u"#FF0000"_qs);
        QVERIFY(a.customColorHex().isEmpty());
        QCOMPARE(b.colorName(), u"red"_qs);
        // The custom colour is shown; no swatch is selected then.
        const QList<ProjectChoice> swatches = b.swatchRows()->rows();
        // The palette has seven theme colours. A picked colour is drawn separately, so none of
        // them may look selected, although colorName() is red.
        QCOMPARE(swatches.size(), 7);
        for (const ProjectChoice &s : swatches)
            QVERIFY(!s.selected);
        QVERIFY(b.customColorSelected());
        QCOMPARE(b.iconRows()->rowCount(), 30);
        QVERIFY(b.iconRows()->rows().first().selected);
        b.selectIcon(u"notARealIcon"_qs);
        // The icon name isn't known, and the form stays on folder, the icon it opened with.
        QCOMPARE(b.iconName(), u"folder"_qs);
        // Any editor's close closes the panel.
        a.closeColorPanel();
        QVERIFY(!w->panel.isOpen());
        // Sheets have the close button, inline editors the delete button
        // only with a delete action.
        QVERIFY(b.showsCloseButton());
        // The action alone isn't enough: as a sheet the editor still hides its delete button, and
        // only the inline presentation shows it.
        b.setHasDeleteAction(true);
        QVERIFY(!b.showsDeleteButton());
        b.setPresentation(ProjectEditor::Presentation::inlined);
        QVERIFY(b.showsDeleteButton());
        QVERIFY(!b.showsCloseButton());
        // An unknown theme name opens gray and selects nothing.
        ProjectEntity odd;
        odd.id = u"odd"_qs;
        odd.name = u"Odd"_qs;
        odd.color = u"teal"_qs;
        ProjectEditor c(w->editorEnv());
        c.open(ProjectEditorMode::edit(odd));
        QCOMPARE(c.currentColor(), ProjectThemeColor::colorOfName(u"gray"_qs));
        // Gray is only what gets displayed. The form keeps the name teal, so an untouched form
        // yields an empty patch and saving wouldn't overwrite a colour this program doesn't know.
        QCOMPARE(c.colorName(), u"teal"_qs);
        QCOMPARE(ProjectEditor::makePatch(c.original(), c.form()).isEmpty(), true);
    }

    void sharedColorPanel()
    {
        // One panel for the whole program, so its state carries over between the steps below and
        // has to end without a handler.
        ProjectColorPanel &panel = ProjectColorPanel::shared();
        QList<QColor> first;
        QList<QColor> second;
        panel.open(QColor(255, 0, 0), [&](const QColor &c) { first.append(c); });
        // The panel doesn't hand out its dialog here, so it is searched for among the top-level
        // widgets. That can work only after open(), when the dialog exists.
        QColorDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QColorDialog *>(widget))
                dialog = found;
        QVERIFY(dialog);
        QVERIFY(panel.isOpen());
        QVERIFY(!dialog->isModal());
        QVERIFY(dialog->testOption(QColorDialog::NoButtons));
        QVERIFY(!dialog->testOption(QColorDialog::ShowAlphaChannel));
        // The starting colour is no pick.
        QVERIFY(first.isEmpty());
        // The dialog does start on the requested colour, although the handler heard nothing about
        // it.
        QCOMPARE(dialog->currentColor(), QColor(255, 0, 0));
        // Changing the colour in code makes the dialog emit the same change signal as a choice by
        // hand.
        dialog->setCurrentColor(QColor(0, 0, 255));
        QCOMPARE(first, QList<QColor> {QColor(0, 0, 255)});
        // The last opener's callback wins.
        panel.open(QColor(0, 255, 0), [&](const QColor &c) { second.append(c); });
        // Still the dialog found above: opening again reuses it, so the pointer stays valid for
        // the rest of the test.
        dialog->setCurrentColor(QColor(1, 2, 3));
        QCOMPARE(first.size(), 1);
        QCOMPARE(second, QList<QColor> {QColor(1, 2, 3)});
        panel.close();
        QVERIFY(!panel.isOpen());
        QVERIFY(!panel.hasHandler());
        // The dialog outlives close() and can still change colour, but without a handler the
        // change goes nowhere.
        dialog->setCurrentColor(QColor(9, 9, 9));
        QCOMPARE(second.size(), 1);

        // An editor on the real panel: a pick reaches it; its end hides the panel.
        auto w = world();
        // With a null panel in its environment the editor falls back on the shared one, as the
        // visible dialog below proves.
        auto editor = std::make_unique<ProjectEditor>(
                ProjectEditor::Environment {w->store.get(), w->appearance.get(), nullptr});
        editor->open(ProjectEditorMode::create());
        // Fixes the colour first. Otherwise the theme colour of a new form isn't known and the
        // dialog's start couldn't be compared.
        editor->selectSwatch(u"blue"_qs);
        editor->openColorPanel();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->currentColor(), ProjectThemeColor::colorOfName(u"blue"_qs));
        dialog->setCurrentColor(QColor(26, 43, 60));
        QCOMPARE(editor->customColorHex(), u"#1A2B3C"_qs);
        QCOMPARE(editor->colorName(), u"gray"_qs);
        // Destroying the editor must drop the handler too, as it would otherwise point at an
        // editor that no longer exists.
        editor.reset();
        QVERIFY(!dialog->isVisible());
        QVERIFY(!panel.hasHandler());
    }

    // ---------------------------------------------------------------- page

    void pageSelection()
    {
        // Listed as A, B, C: world() gives them falling update times. Only A has a description,
        // which the search and row checks below rely on.
        auto w = world({{u"A"_qs, u"Design work"_qs}, {u"B"_qs, u""_qs}, {u"C"_qs, u""_qs}});
        ProjectsPageState page(w->pageEnv());
        QCOMPARE(page.contentState(), 1);
        QVERIFY(page.isCatalogReady());
        // Down selects the first, Up the last; no wrap-around.
        page.moveSelection(1);
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"A"_qs));
        page.requestSelection(QString());
        // A second page over the same store. Its selection is its own, so it starts without one
        // and Up can be tried from there.
        ProjectsPageState other(w->pageEnv());
        QAbstractItemModelTester tester(other.rowsModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(other.rowsModel(), &QAbstractItemModel::modelReset);
        other.moveSelection(-1);
        QCOMPARE(other.selectedProjectID(), std::optional<QString>(u"C"_qs));
        other.moveSelection(1);
        QCOMPARE(other.selectedProjectID(), std::optional<QString>(u"C"_qs));
        other.moveSelection(-1);
        other.moveSelection(-1);
        // One step more than needed: C to B, B to A, then a last one that has to stay on A.
        other.moveSelection(-1);
        QCOMPARE(other.selectedProjectID(), std::optional<QString>(u"A"_qs));

        // Search: blank lists all; a description matches.
        other.setSearchText(u" \n"_qs);
        QCOMPARE(other.visibleProjectIDs(), (QStringList {u"A"_qs, u"B"_qs, u"C"_qs}));
        // Matches "Design work" without regard to case, as the search for "b" below does with the
        // name B.
        other.setSearchText(u"des"_qs);
        QCOMPARE(other.visibleProjectIDs(), QStringList {u"A"_qs});
        other.setSearchText(u"b"_qs);
        QCOMPARE(other.visibleProjectIDs(), QStringList {u"B"_qs});
        // A hidden selection stays; Down goes to the first visible.
        QCOMPARE(other.selectedProjectID(), std::optional<QString>(u"A"_qs));
        QVERIFY(other.hasSelectedProject());
        QCOMPARE(other.selectedProjectForView().id, u"A"_qs);
        QCOMPARE(other.selectedProjectForView().description, u"Design work"_qs);
        QVERIFY(other.selectedProjectForView().color.isValid());
        other.setSearchText(u"zzz"_qs);
        QVERIFY(other.rowList().isEmpty());
        QCOMPARE(other.rowsModel()->rowCount(), 0);
        // With no visible rows there is nowhere to go, so the hidden selection is kept and not
        // cleared.
        other.moveSelection(1);
        QCOMPARE(other.selectedProjectID(), std::optional<QString>(u"A"_qs));
        other.setSearchText(u"c"_qs);
        // A is hidden by this search, so Up starts afresh from the last visible row, which is C.
        other.moveSelection(-1);
        QCOMPARE(other.selectedProjectID(), std::optional<QString>(u"C"_qs));

        // Rows: a description alone, else the count and the update time.
        other.setSearchText(QString());
        const QList<ProjectListRow> rows = other.rowList();
        QCOMPARE(rows[0].description, u"Design work"_qs);
        QVERIFY(!rows[1].chatCount.isEmpty());
        QVERIFY(!rows[1].updated.isEmpty());
        QCOMPARE(rows[2].isSelected, true);
        // The list shows the same rows, reached without a reset (its view
        // keeps its delegates); a new selection changes two rows in place.
        QCOMPARE(other.rowsModel()->rows(), rows);
        // Covers the searches above as well, including the one that emptied the list and the one
        // that filled it again.
        QCOMPARE(reset.size(), 0);
        QSignalSpy changed(other.rowsModel(), &QAbstractItemModel::dataChanged);
        other.moveSelection(-1);
        // Moving up from C to B signals row 2 losing the selection and row 1 gaining it.
        QCOMPARE(changed.size(), 2);
        const QAbstractItemModel *model = other.rowsModel();
        // Finds a role's number by its name, so the checks use the names that delegates bind to.
        const auto role = [model](const char *name) { return model->roleNames().key(name); };
        QCOMPARE(model->data(model->index(1, 0), role("isSelected")).toBool(), true);
        QCOMPARE(model->data(model->index(2, 0), role("isSelected")).toBool(), false);
        QCOMPARE(model->data(model->index(1, 0), role("projectId")).toString(), u"B"_qs);
    }

    void pageGuard()
    {
        auto w = world({{u"A"_qs, u""_qs}, {u"B"_qs, u""_qs}, {u"C"_qs, u""_qs}});
        ProjectsPageState page(w->pageEnv());
        page.ensureSelection();
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"A"_qs));
        QVERIFY(page.showsEditButton());
        // An empty id means the selected project, here A.
        page.beginEditing(QString());
        QCOMPARE(page.editingProjectID(), std::optional<QString>(u"A"_qs));
        QVERIFY(page.showsInlineEditor());
        QVERIFY(!page.showsEditButton());
        // The selected row again: nothing, the editor stays.
        page.requestSelection(u"A"_qs);
        QVERIFY(page.showsInlineEditor());
        // Clean editor: another row closes it without an alert.
        page.requestSelection(u"B"_qs);
        QVERIFY(!page.editingProjectID());
        QVERIFY(!page.showUnsavedAlert());

        page.requestSelection(u"A"_qs);
        page.beginEditing(QString());
        // No real editor takes part. The test reports on its behalf, and each report carries the
        // project id so that the page can tell which editor it comes from.
        page.inlineEditorDirtyChanged(u"A"_qs, true);
        QVERIFY(page.editorIsDirty());
        page.requestSelection(u"B"_qs);
        QVERIFY(page.showUnsavedAlert());
        // The requested row is only remembered. The selection doesn't move until the question is
        // answered.
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"A"_qs));
        // Forgets the requested row and leaves both the editor and its dirty state as they were.
        page.keepEditing();
        QVERIFY(!page.showUnsavedAlert());
        QCOMPARE(page.editingProjectID(), std::optional<QString>(u"A"_qs));
        QVERIFY(page.editorIsDirty());
        // An arrow key meets the same guard; Discard moves on.
        page.moveSelection(1);
        QVERIFY(page.showUnsavedAlert());
        page.discardChanges();
        // The arrow key asked for the row below A, so discarding carries on to B and closes the
        // editor.
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"B"_qs));
        QVERIFY(!page.editingProjectID());

        // Context-menu Edit of another project while dirty: after Discard it
        // is selected, not edited.
        page.beginEditing(QString());
        page.inlineEditorDirtyChanged(u"B"_qs, true);
        page.beginEditing(u"C"_qs);
        QVERIFY(page.showUnsavedAlert());
        page.discardChanges();
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"C"_qs));
        QVERIFY(!page.editingProjectID());
        // Without unsaved changes it opens at once.
        page.beginEditing(u"A"_qs);
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"A"_qs));
        QCOMPARE(page.editingProjectID(), std::optional<QString>(u"A"_qs));

        // A save that lands after Cancel and after another editor opened
        // leaves that editor alone.
        page.inlineEditorCancelled(u"A"_qs);
        page.requestSelection(u"B"_qs);
        page.beginEditing(QString());
        page.inlineEditorDirtyChanged(u"B"_qs, true);
        // The page compares the id with the project being edited. This late report names A while B
        // is open, so B must stay dirty.
        page.inlineEditorDirtyChanged(u"A"_qs, false);
        page.inlineEditorSaved(u"A"_qs);
        QCOMPARE(page.editingProjectID(), std::optional<QString>(u"B"_qs));
        QVERIFY(page.editorIsDirty());
        page.inlineEditorSaved(u"B"_qs);
        QVERIFY(!page.editingProjectID());
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"B"_qs));

        // The sheet: saving selects the new project; a late save after
        // Cancel does nothing.
        page.setAddingNew(true);
        page.sheetSaved(u"C"_qs);
        QVERIFY(!page.isAddingNew());
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"C"_qs));
        page.setAddingNew(true);
        // Ends the adding state, which is what makes the save that follows count as late.
        page.sheetCancelled();
        page.sheetSaved(u"A"_qs);
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"C"_qs));
    }

    // The inline editor's save cannot be called back: another project asked
    // for while it runs waits, with no question. Saved, it is selected;
    // refused, the changes are still there and it is asked about.
    void pageWaitsForTheInlineSave()
    {
        auto w = world({{u"A"_qs, u""_qs}, {u"B"_qs, u""_qs}});
        ProjectsPageState page(w->pageEnv());
        page.ensureSelection();
        // Both outcomes run the same steps. The first round ends on B with no editor open, so the
        // second can select A again without a question.
        for (const bool refused : {false, true}) {
            page.requestSelection(u"A"_qs);
            page.beginEditing(QString());
            page.inlineEditorDirtyChanged(u"A"_qs, true);
            // This report makes the difference: with unsaved changes alone, pageGuard() gets its
            // question at once.
            page.inlineEditorSavingChanged(u"A"_qs, true);
            page.requestSelection(u"B"_qs);
            QVERIFY(!page.showUnsavedAlert());
            QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"A"_qs));
            QCOMPARE(page.editingProjectID(), std::optional<QString>(u"A"_qs));
            if (!refused) {
                // The same order a real editor uses: clean first, then saved.
                page.inlineEditorDirtyChanged(u"A"_qs, false);
                page.inlineEditorSaved(u"A"_qs);
                QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"B"_qs));
                QVERIFY(!page.editingProjectID());
                continue;
            }
            // Saving has ended with no saved report and the form still dirty. That is how the page
            // recognises a refusal, and only now does it ask about the row that was waiting.
            page.inlineEditorSavingChanged(u"A"_qs, false);
            QVERIFY(page.showUnsavedAlert());
            QCOMPARE(page.editingProjectID(), std::optional<QString>(u"A"_qs));
            page.discardChanges();
            QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"B"_qs));
        }
    }

    // A rename the engine refuses after its editor went (the person left the
    // page while it saved) is told where the person is, in words, and kept:
    // the next editor of the project opens on it, with the refusal; the
    // engine keeps the old name.
    void refusalAfterTheEditorWent()
    {
        auto w = world({{u"P"_qs, u""_qs}});
        design::ToastManager toasts;
        // Refused a moment later, once the editor has gone.
        const QJsonObject refusal {
                {u"method"_qs, u"PUT"_qs}, {u"path"_qs, u"/projects/P"_qs},
                {u"status"_qs, 500},       {u"count"_qs, 1},
                {u"delay_ms"_qs, 300},     {u"body"_qs, u"{\"error\":\"disk full\"}"_qs}};
        // Sent as a raw control call because a delay is needed. The engine logs the request, then
        // waits 300 ms before refusing, which leaves time to destroy the editor in between. The
        // count of 1 lets the retry at the end succeed.
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           QJsonDocument(refusal).toJson(QJsonDocument::Compact));
        auto editor = std::make_unique<ProjectEditor>(w->editorEnv());
        // The toasts are declared before the editor and outlive it, so the refusal has somewhere
        // to appear after the editor has gone.
        editor->setToast(&toasts);
        editor->setPresentation(ProjectEditor::Presentation::inlined);
        editor->openProject(u"P"_qs);
        editor->setName(u"Renamed"_qs);
        editor->save();
        // The request must have reached the engine first, or destroying the editor wouldn't test a
        // save under way.
        QTRY_VERIFY_WITH_TIMEOUT(!m_stub.requests(u"/projects/P"_qs).isEmpty(), 20000);
        editor.reset();
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 20000);
        const QString told = toasts.items().first().message;
        // The message has to name the attempted title and the engine's reason, but without the
        // client's technical prefix.
        QVERIFY2(told.contains(u"Renamed"_qs) && told.contains(u"disk full"_qs)
                         && !told.contains(u"Daemon error"_qs),
                 qPrintable(told));
        // Asked of the class, not of an object: the kept edit belongs to no editor and waits for
        // the next one that opens this project.
        QCOMPARE(ProjectEditor::keptEditProjectIDs(), QStringList {u"P"_qs});
        QCOMPARE(w->store->project(u"P"_qs)->name, u"P"_qs);

        ProjectEditor again(w->editorEnv());
        // Attached before opening, because the dirty signal comes while the kept edit is being put
        // back into the form.
        QSignalSpy dirty(&again, &ProjectEditor::dirtyChange);
        again.openProject(u"P"_qs);
        QCOMPARE(again.name(), u"Renamed"_qs);
        QVERIFY(again.saveError() && again.saveError()->contains(u"disk full"_qs));
        QCOMPARE(dirty.size(), 1);
        QCOMPARE(dirty[0][0].toBool(), true);
        // The new editor has taken the edit over. It is no longer kept, so it can't turn up a
        // second time in another editor.
        QVERIFY(ProjectEditor::keptEditProjectIDs().isEmpty());
        // A retry sends the rename again.
        wait(again.saveNow());
        QCOMPARE(w->store->project(u"P"_qs)->name, u"Renamed"_qs);
    }

    void pageFollowsTheStore()
    {
        auto w = world({{u"A"_qs, u""_qs}, {u"B"_qs, u""_qs}});
        ProjectsPageState page(w->pageEnv());
        page.requestSelection(u"B"_qs);
        page.beginEditing(QString());
        // With these unsaved changes an ordinary change of row would raise the question. A deleted
        // project has nothing left to save, so none is asked.
        page.inlineEditorDirtyChanged(u"B"_qs, true);
        // B vanishes: its editor closes without an alert, the first is selected.
        QVERIFY(wait(w->store->deleteProject(u"B"_qs)));
        QVERIFY(!page.editingProjectID());
        QVERIFY(!page.showUnsavedAlert());
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"A"_qs));
    }

    void pageFailurePhases()
    {
        // Builds its store by hand instead of through world(), which would load the catalogue
        // before the page could watch the first load fail.
        m_stub.controlCall("POST", u"/control/projects"_qs, R"({"projects":[]})");
        auto w = std::make_unique<World>();
        w->defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(QString::number(++m_files) + u".ini"_qs));
        w->appearance = std::make_unique<ProjectAppearanceStore>(*w->defaults);
        w->store = std::make_unique<ProjectsStore>(*m_client);
        ProjectsPageState page(w->pageEnv());
        QSignalSpy content(&page, &ProjectsPageState::contentStateChanged);
        DaemonStatus status;
        status.capabilities = QStringList {u"project_entity_v1"_qs};
        status.version = u"1.0"_qs;
        status.uptime = 1;
        // Has to be in place before the status is applied, since applying it is what starts the
        // load.
        m_stub.failNext(u"GET"_qs, u"/projects"_qs, 500, R"({"error":"down"})");
        w->store->applyDaemonStatus(status);
        // State 2, loading, is reached inside the call itself, before any answer. The failed load
        // then leads to state 4.
        QCOMPARE(page.contentState(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(page.contentState(), 4, 20000);
        // The engine's own words, without the wire's status prefix.
        QCOMPARE(page.failureMessage(), u"down"_qs);
        QVERIFY(!page.isCatalogReady());
        QVERIFY(content.size() > 0);
        // Projects arriving while the phase is failed: the list, no failure view.
        ProjectEntity fresh;
        fresh.id = u"N"_qs;
        fresh.name = u"N"_qs;
        fresh.color = u"red"_qs;
        fresh.createdAt = fresh.updatedAt = QDateTime::currentDateTimeUtc();
        // Enters the project straight into the store with no successful load, so the phase stays
        // failed while there is something to list.
        w->store->upsert(fresh);
        QCOMPARE(int(w->store->catalogPhase().kind()), int(ProjectsCatalogPhase::Kind::failed));
        QCOMPARE(page.contentState(), 1);
        QVERIFY(page.isCatalogReady());
        // Nobody chose the row: the page selects the first project to arrive by itself.
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"N"_qs));
    }

    void pageContentStates()
    {
        auto w = world();
        ProjectsPageState page(w->pageEnv());
        // State 3 is a catalogue that loaded and turned out empty. It counts as ready, unlike the
        // blank state 0 below.
        QCOMPARE(page.contentState(), 3);
        QVERIFY(page.isCatalogReady());
        // Never gets a daemon status, so it doesn't know of any support for projects.
        ProjectsStore unsupported(*m_client);
        ProjectsPageState blank({&unsupported, w->appearance.get(), {}});
        QCOMPARE(blank.contentState(), 0);
        QVERIFY(!blank.isCatalogReady());
        QVERIFY(!blank.showsEditButton());
    }

    void pageDeletes()
    {
        auto w = world({{u"A"_qs, u""_qs}, {u"B"_qs, u""_qs}, {u"C"_qs, u""_qs}});
        design::ToastManager toasts;
        ProjectsPageState page(w->pageEnv());
        page.setToast(&toasts);
        // Gives A an icon and a colour of its own, so the checks further down can see them being
        // removed with the project.
        w->appearance->setIcon(ProjectIcon::rocket, u"A"_qs);
        w->appearance->setCustomColor(u"#123456"_qs, u"A"_qs);
        page.ensureSelection();
        page.beginEditing(QString());
        // Only names the target and its message. Nothing is sent before confirmDelete().
        page.requestDelete(u"A"_qs);
        QVERIFY(page.hasDeleteTarget());
        QVERIFY(page.deleteMessage().contains(u"A"_qs));

        // A second delete while one runs is ignored.
        m_stub.hold(u"del"_qs, u"DELETE"_qs, u"/projects/A"_qs);
        QSignalSpy ended(&page, &ProjectsPageState::deleteEnded);
        page.confirmDelete();
        QVERIFY(page.isDeleting());
        // Can be awaited while A's request is held, because a refused second delete returns at
        // once without contacting the engine.
        wait(page.performDelete(projectNamed(*w, u"B"_qs)));
        // Waits for A's request to arrive before looking at B's, so a count of zero there means
        // more than that nothing has been sent yet.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/projects/A"_qs).size(), 1, 20000);
        QCOMPARE(m_stub.requests(u"/projects/B"_qs).size(), 0);
        m_stub.release(u"del"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QCOMPARE(m_stub.lastRequest(u"/projects/A"_qs)[u"query"_qs].toString(), u"confirm=true"_qs);
        QCOMPARE(w->forgotten, QStringList {u"A"_qs});
        // Folder is the icon of a project with nothing stored, so this shows that A's entry has
        // gone.
        QCOMPARE(w->appearance->icon(u"A"_qs), ProjectIcon::folder);
        QVERIFY(!w->appearance->customColorHex(u"A"_qs));
        QVERIFY(!page.editingProjectID());
        // A was selected and being edited, so its removal closes the editor and moves the
        // selection to the first project left.
        QCOMPARE(page.selectedProjectID(), std::optional<QString>(u"B"_qs));
        QVERIFY(!page.hasDeleteTarget());
        QVERIFY(!page.isDeleting());
        QCOMPARE(toasts.rowCount(), 1);
        QCOMPARE(toasts.data(toasts.index(0), design::ToastManager::MessageRole).toString(),
                 qtTrId("Projects.Delete.Toast"));
        QVERIFY(!toasts.data(toasts.index(0), design::ToastManager::IsErrorRole).toBool());

        // A failure keeps the project and shows the error.
        m_stub.failNext(u"DELETE"_qs, u"/projects/C"_qs, 500, R"({"error":"busy"})");
        page.requestDelete(u"C"_qs);
        page.confirmDelete();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        // The signal carries whether the delete succeeded. It is sent for failures too, so a
        // listener hears about both ends.
        QCOMPARE(ended.last().first().toBool(), false);
        QVERIFY(w->store->project(u"C"_qs));
        QCOMPARE(toasts.rowCount(), 2);
        // The new message is added below the first one, so the error is at row 1.
        QVERIFY(toasts.data(toasts.index(1), design::ToastManager::IsErrorRole).toBool());
        // Still only A: a project that couldn't be deleted must not be reported as gone.
        QCOMPARE(w->forgotten.size(), 1);
    }
};

// Supplies main() with the application object that the colour dialog needs as a widget. The
// include after it is required because the Q_OBJECT class is declared in a source file, not in a
// header.
QTEST_MAIN(TestProjectsPage)
#include "tst_projects_page.moc"

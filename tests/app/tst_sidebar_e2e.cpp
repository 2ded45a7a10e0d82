// The sidebar against orlo-stub: its derivation over the real chat model,
// inbox and event stream (a delayed turn is an in-progress row drawn with the
// spinner, then a recent row with the unread dot; a new session's pending
// approval puts its engine id in the awaiting set, its local id joins once
// the model binds the two), and the sidebar's view in a window: the stored
// marks, opening by click, pin, favourite, rename and delete with their
// notices and alert, a running row, the Ctrl numbers and Ctrl+2, the folder
// and project groups' pages with "Show more" and "Retry", and a long list
// that builds only the delegates in view.
#include "app/TaskSurfaceFixture.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/sidebar/SessionRowSupport.h"
#include "app/sidebar/SidebarListDeriver.h"
#include "chat/ChatModelFixture.h"
#include "design/feedback/ToastManager.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/projects/ProjectsStore.h"
#include "support/WaitTask.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

// Checks the sidebar at two levels against a stub engine process: some tests read the rows that a
// SidebarListDeriver derives from the chat model and inbox, others put the QML view in a window
// and click, type and scroll there. Seeded sessions reach the model by a reload or the start-up
// load, become derived rows, and are drawn as list entries looked up by string keys. initTestCase
// starts the shared stub and publishes its port and home in environment variables; the paging
// tests start their own stub and point the port back when they end.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::apptest;
using namespace Qt::StringLiterals;

namespace {

// Matches on displayTarget, the id a row opens, and not on the row's own id, since the two differ
// while a new session still carries its local id. The row is returned as a copy, so it stays
// usable after the deriver has replaced its lists. Callers that dereference the result directly
// have waited for that row beforehand.
std::optional<SessionRow> findRow(const QList<SessionRow> &rows, const QString &target)
{
    for (const SessionRow &row : rows) {
        if (row.displayTarget == target)
            return row;
    }
    return std::nullopt;
}

// Describes one session for the stub, dated minutesAgo before now. With minutesAgo 3 and now at
// 12:00, created_at is 11:57. The default for now is evaluated anew at each call, so tests that
// need several sessions on one time base pass it themselves.
QJsonObject stored(const QString &id, int minutesAgo, const QJsonObject &extra = {},
                   const QDateTime &now = QDateTime::currentDateTimeUtc())
{
    QJsonObject s {
            {u"id"_s, id},
            {u"title"_s, QString(u"Task "_s + id)},
            {u"msg_count"_s, 2},
            {u"turns"_s,
             QJsonArray {QJsonObject {{u"user"_s, QString(u"About "_s + id)},
                                      {u"reply"_s, u"On it."_s}}}},
            {u"created_at"_s, QJsonValue(now.addSecs(-60 * minutesAgo).toString(Qt::ISODate))}};
    // Inserted after the defaults, so an entry in extra replaces a default with the same key.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

// Waits (real time) until `done`, moving the manual clock on by a second
// whenever something waits on it.
template<typename Done>
bool spin(Done &&done, platform::ManualClock *clock = nullptr, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time, so one that already holds returns without handling
    // any event. It is called several times per round and therefore has to be repeatable, without
    // side effects that add up.
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Tested again after the events, so the clock is not moved once the condition holds. A
        // call due in 3 seconds is reached after three rounds, with events handled between the
        // steps instead of in one jump.
        if (clock && !done() && clock->pendingCalls() > 0)
            clock->advance(1000);
    }
    // One last test, so a condition met in the final round still counts although the time has run
    // out.
    return done();
}

} // namespace

class TestSidebarE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    // Owned by the test object through its QObject parent. It is null until initTestCase has run,
    // and rowView and showSidebar both depend on it.
    QQmlEngine *m_qml = nullptr;

    // The row view the list would draw for a derived row.
    std::unique_ptr<QQuickItem> rowView(const SessionRow &row, bool inProgress)
    {
        // The row is created alone, without list or window, so its properties can be read as soon
        // as this returns. Style 1 is the form for a running row and 2 the one for the rest, the
        // same number the window test later reads back from a running row.
        QQmlComponent component(m_qml, QUrl(u"qrc:/Vantor/App/sidebar/SessionListRow.qml"_s));
        std::unique_ptr<QQuickItem> item(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                        {{u"row"_s, SidebarRowSupport::rowToVariant(row)},
                         {u"style"_s, inProgress ? 1 : 2}})));
        // Creation fails for a QML error or for a root that is not an item. The reason is logged
        // here, and the caller's QVERIFY on the null pointer fails the test.
        if (!item)
            qWarning().noquote() << component.errorString();
        return item;
    }

    // The sidebar's QML view over a sidebar view object, in a window of its own.
    struct SidebarWindow
    {
        // Declared before root, so that root is destroyed first, while the window whose content
        // item holds it still exists.
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root;

        QQuickItem *listView() const
        {
            return root->findChild<QQuickItem *>(u"sessionGroupList"_s);
        }
        // The delegates are items of the list's content, not its children.
        static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
        {
            // Walks the visual tree through childItems(), which findChild would not do, as that
            // follows QObject parents.
            for (QQuickItem *child : item->childItems()) {
                // An item without an index property gives an invalid variant, and its toInt() is
                // 0, so a plain button or label passes the test below. A delegate whose index is
                // -1 is left out, and so is a hidden item.
                if (child->objectName() == name) {
                    // A removed delegate waiting for its deletion has no index.
                    if (child->isVisible() && child->property("index").toInt() >= 0)
                        out << child;
                    // A match is not searched any further, so items of the same name nested inside
                    // it are not reported.
                    continue;
                }
                collect(child, name, out);
            }
        }
        // Collected afresh at each call. The pointers are good until the list next scrolls or
        // handles events, since either can destroy delegates.
        QList<QQuickItem *> entries() const
        {
            QList<QQuickItem *> out;
            collect(root.get(), u"sidebarEntry"_s, out);
            return out;
        }
        // Looking an entry up may scroll the list, in spite of the const. A pointer from an
        // earlier lookup can go stale by it, so use each result before asking for the next key.
        QQuickItem *entry(const QString &key) const
        {
            // Scrolled into view first: only the entries in view are built.
            auto *list = qvariant_cast<SessionGroupList *>(root->property("list"));
            // An unknown key gives -1 and leaves the scroll position alone.
            const int at = list ? list->indexOfKey(key) : -1;
            if (at >= 0)
                QMetaObject::invokeMethod(listView(), "positionViewAtIndex", Q_ARG(int, at),
                                          Q_ARG(int, 4 /* ListView.Contain */));
            for (QQuickItem *item : entries()) {
                if (item->property("entryKey").toString() == key)
                    return item;
            }
            // Also reached when the list knows the key but its delegate is not built yet, which is
            // why callers repeat the lookup inside spin.
            return nullptr;
        }
        QQuickItem *row(const QString &key) const
        {
            QQuickItem *e = entry(key);
            if (!e)
                return nullptr;
            // A header or footer entry holds no session row and so gives null, as a missing entry
            // does.
            QList<QQuickItem *> found;
            collect(e, u"sessionRow"_s, found);
            return found.isEmpty() ? nullptr : found.first();
        }
        // The search starts at the children of the entry, so the entry's own name is never
        // matched.
        QQuickItem *child(const QString &key, const QString &name) const
        {
            QList<QQuickItem *> found;
            if (QQuickItem *e = entry(key))
                collect(e, name, found);
            return found.isEmpty() ? nullptr : found.first();
        }
        void click(QQuickItem *item)
        {
            // A third of the way across and halfway down: on an item 300 wide and 30 high this is
            // the point (100, 15), then mapped to window coordinates. The item has to be inside
            // the window for the click to hit it, which a lookup through entry() sees to by
            // scrolling.
            const QPointF centre = item->mapToScene(QPointF(item->width() / 3, item->height() / 2));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        }
    };

    // Gives null when the QML cannot be created or the window is not exposed in time. The QML
    // keeps a pointer to view, so view has to outlive the returned window; callers get this by
    // declaring it first.
    std::unique_ptr<SidebarWindow> showSidebar(DaemonSidebarView &view)
    {
        auto w = std::make_unique<SidebarWindow>();
        w->window.resize(300, 640);
        QQmlComponent component(m_qml, QUrl(u"qrc:/Vantor/App/sidebar/DaemonSidebarView.qml"_s));
        w->root.reset(qobject_cast<QQuickItem *>(
                component.createWithInitialProperties({{u"view"_s, QVariant::fromValue(&view)}})));
        if (!w->root) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        // This sets the visual parent only. Ownership stays with the unique_ptr.
        w->root->setParentItem(w->window.contentItem());
        // Nothing lays the root out, so it is sized by hand to the window. How many delegates the
        // list builds depends on this height.
        w->root->setSize(QSizeF(300, 640));
        w->window.show();
        if (!QTest::qWaitForWindowExposed(&w->window))
            return nullptr;
        w->window.requestActivate();
        // Without a window manager activation may never be confirmed; the list
        // under test does not need focus, so a window that stays inactive is fine.
        (void)QTest::qWaitForWindowActive(&w->window);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before start(), so that the stub finds its home when it comes up.
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // The port is known once the stub runs, so this has to come after start() and before any
        // client that looks the port up in the environment.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        m_qml = new QQmlEngine(this);
        m_qml->addImportPath(u"qrc:/"_s);
    }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    // The session has to sit in one list at a time: in recent before the turn, in inProgress while
    // it runs, and in recent again afterwards, now marked unread.
    void delayedTurnRunsThenLeavesAnUnreadResult()
    {
        StoreFixture f(m_stub->port(), m_engineHome.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(f.store.bind(*client));
        DaemonChatViewModel &m = f.model();
        SidebarListDeriver deriver(m, f.store.inboxVM(), nullptr);

        m_stub->controlCall(
                "POST", u"/control/sessions"_s,
                QJsonDocument(QJsonObject {{u"id"_s, u"s-report"_s},
                                           {u"title"_s, u"Quarterly report"_s},
                                           {u"agent"_s, u"writer"_s},
                                           {u"msg_count"_s, 1},
                                           {u"created_at"_s, u"2026-12-01T10:00:00Z"_s}})
                        .toJson());
        // A session made through the control call is known to the stub alone; the reload brings it
        // into the model, from where the deriver picks it up.
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        QTRY_VERIFY_WITH_TIMEOUT(findRow(deriver.derivation().rows.recent, u"s-report"_s), 20000);

        m.setSelectedAgent(chattest::agent(u"writer"_s, u"Writer"_s));
        m.setCurrentSessionID(u"s-report"_s);
        m.setIsMessagesViewVisible(false); // the result is not seen as it lands
        // Scripted before the message is sent. The 700 ms delay holds the turn open long enough to
        // see the running row, and the done event then ends it for the same session id.
        m_stub->scriptTurns({QJsonObject {{u"delay_ms"_s, 700}},
                             QJsonObject {{u"event"_s, u"done"_s},
                                          {u"data"_s,
                                           QJsonObject {{u"reply"_s, u"Done."_s},
                                                        {u"session_id"_s, u"s-report"_s}}}}});
        // The task is kept and awaited further down, so the checks in between run while the turn
        // is still under way.
        auto turn = m.turnRunner()->sendMessage(u"Finish the report"_s);

        QTRY_VERIFY_WITH_TIMEOUT(findRow(deriver.derivation().rows.inProgress, u"s-report"_s),
                                 20000);
        QVERIFY(!findRow(deriver.derivation().rows.recent, u"s-report"_s));
        // Copied out, because the row leaves this list when the turn ends.
        const SessionRow running = *findRow(deriver.derivation().rows.inProgress, u"s-report"_s);
        QVERIFY(running.isInProgress);
        auto view = rowView(running, true);
        QVERIFY(view);
        QCOMPARE(view->property("statusKind").toString(), u"spinner"_s);

        test::wait(std::move(turn));
        QTRY_VERIFY_WITH_TIMEOUT(findRow(deriver.derivation().rows.recent, u"s-report"_s), 20000);
        QVERIFY(!findRow(deriver.derivation().rows.inProgress, u"s-report"_s));
        const SessionRow done = *findRow(deriver.derivation().rows.recent, u"s-report"_s);
        QVERIFY(done.hasUnreadResult);
        view = rowView(done, false);
        QVERIFY(view);
        // The mark changes place as well as kind: the spinner was the status, the dot is at the
        // trailing end, and the status is empty again.
        QCOMPARE(view->property("trailingKind").toString(), u"unread"_s);
        QCOMPARE(view->property("statusKind").toString(), QString());
    }

    // The stand-in's sessions fill the list; a click opens one; pin,
    // favourite, rename and delete reach the stand-in with their notices; a
    // running turn shows its row with the spinner; held Ctrl shows the
    // numbers and Ctrl+2 opens the second row.
    void sidebarAgainstTheStandIn()
    {
        StoreFixture f(m_stub->port(), m_engineHome.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(f.store.bind(*client));
        DaemonChatViewModel &m = f.model();
        const auto seed = [&](const QJsonObject &session) {
            m_stub->controlCall("POST", u"/control/sessions"_s, QJsonDocument(session).toJson());
        };
        // The date buckets are cut at this present, midday today: a run just
        // after midnight must not put minutes-old sessions in yesterday.
        const QDateTime now = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
        // Ages of 1, 2 and 3 minutes put these sessions at 11:59, 11:58 and 11:57 today, newest
        // first. e-old is 60 * 24 * 3 = 4320 minutes old, three days back, and so falls into the
        // previous seven days.
        seed(stored(u"e-pinned"_s, 1, {{u"pinned"_s, true}, {u"favorite"_s, true}}, now));
        seed(stored(u"e-news"_s, 2,
                    {{u"source"_s, u"schedule"_s},
                     {u"kind"_s, u"schedule"_s},
                     {u"project_id"_s, u"p1"_s}},
                    now));
        seed(stored(u"e-trip"_s, 3, {}, now));
        seed(stored(u"e-old"_s, 60 * 24 * 3, {}, now));
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::byDate);
        // The view's clock gets the same present the sessions were dated from, and gets it before
        // the view exists, so today means the same day on both sides.
        f.clock.setWallTime(now);
        int navigations = 0;
        design::ToastManager toasts;
        DaemonSidebarView::Environment env;
        env.model = &m;
        env.inbox = f.store.inboxVM();
        env.clock = &f.clock;
        // The callback and the pointers in env refer to locals declared before the view, which
        // therefore outlive it.
        env.onNavigateToChat = [&] { ++navigations; };
        DaemonSidebarView view(std::move(env));
        view.setToastManager(&toasts);
        auto w = showSidebar(view);
        QVERIFY(w);
        SessionGroupList &list = *view.list();

        // The stand-in's list, with the stored marks.
        QVERIFY(spin([&] { return w->row(u"row:pinned:e-pinned"_s) != nullptr; }, &f.clock));
        // A key names the kind of entry, then its group, then the session: row:date:today:e-news
        // is that session's row in today's group. A pinned session is keyed under pinned instead
        // of its date.
        QVERIFY(w->entry(u"section:pinned"_s));
        QVERIFY(w->row(u"row:date:today:e-news"_s));
        QVERIFY(w->entry(u"group:date:previous7Days"_s));
        // The header above is there while the row is not, so a closed group contributes its header
        // alone.
        QVERIFY(!w->row(u"row:date:previous7Days:e-old"_s)); // closed
        const SessionRow news = *findRow(view.deriver().derivation().rows.recent, u"e-news"_s);
        QCOMPARE(news.bucket, ChannelBucket::scheduled);
        QCOMPARE(news.kind, std::optional(u"schedule"_s));
        QCOMPARE(news.projectID, std::optional(u"p1"_s));
        // The derived recent rows still contain the pinned session; it is moved into its own
        // section later, when the list is built.
        const SessionRow pinned = *findRow(view.deriver().derivation().rows.recent, u"e-pinned"_s);
        QVERIFY(pinned.isPinned && pinned.isFavorite);

        // A click opens the session (once the start-up task is done).
        QVERIFY(spin(
                [&] {
                    return m.sidebarSessions()->didInitialSidebarLoad() && !m.isSwitchingAgent();
                },
                &f.clock));
        // Lets work left over from the start run out, so the cache is read in a settled state
        // before the press.
        QTest::qWait(200);
        // The press reads the conversation while the button is held; the
        // release opens it.
        const auto cachedTrip = [&] {
            // The keys carry a prefix before the session id, joined by two colons. Comparing the
            // end of the key leaves that prefix open.
            const QStringList keys = m.sessionWindows()->cachedSessionWindows().keys();
            return std::any_of(keys.begin(), keys.end(),
                               [](const QString &key) { return key.endsWith(u"::e-trip"); });
        };
        QVERIFY(!cachedTrip());
        const QQuickItem *trip = w->row(u"row:date:today:e-trip"_s);
        QVERIFY(trip);
        // Worked out once for both press and release, so they hit the same point even if the row
        // is rebuilt in between.
        const QPoint onTrip =
                trip->mapToScene(QPointF(trip->width() / 3, trip->height() / 2)).toPoint();
        QTest::mousePress(&w->window, Qt::LeftButton, {}, onTrip);
        // No clock is passed, so the read has to start from the press itself, without a timer on
        // the manual clock having to fire.
        QVERIFY(spin(cachedTrip));
        QCOMPARE(navigations, 0);
        QVERIFY(!m.sessionWindows()->isOpeningASession());
        QTest::mouseRelease(&w->window, Qt::LeftButton, {}, onTrip);
        QVERIFY(spin([&] { return m.currentSessionID() == std::optional(u"e-trip"_s); }));
        // The count went from 0 during the press to 1 after the release, so one click navigates
        // once.
        QCOMPARE(navigations, 1);
        // Its transcript.
        QVERIFY(spin([&] {
            for (const Message &message : m.messages()) {
                // The stub was given this text as the user's turn when the session was seeded, so
                // finding it shows that the right conversation was loaded.
                if (message.content.contains(u"About e-trip"))
                    return true;
            }
            return false;
        }));

        // Pin, favourite, rename and delete reach the stand-in.
        list.togglePin(u"row:date:today:e-trip"_s);
        // Earlier toasts stay in the manager during the test, so the count goes up by one with
        // each action and last() is the newest.
        QVERIFY(spin([&] { return toasts.count() == 1; }));
        QCOMPARE(toasts.items().last().message, u"Sessions.PinnedToast"_s);
        // Pinning changes the row's key from row:date:today:e-trip to row:pinned:e-trip, and the
        // later steps have to use the new one.
        QVERIFY(spin([&] { return w->row(u"row:pinned:e-trip"_s) != nullptr; }));
        QVERIFY(m_stub->lastRequest(u"/sessions/e-trip"_s)
                        .value(u"body"_s)
                        .toString()
                        .contains(u"\"pinned\":true"));
        list.toggleFavorite(u"row:pinned:e-trip"_s);
        QVERIFY(spin([&] { return toasts.count() == 2; }));
        QCOMPARE(toasts.items().last().message, u"Sessions.FavoritedToast"_s);
        QVERIFY(spin([&] { return w->row(u"row:date:today:e-news"_s) != nullptr; }));
        list.beginRename(u"row:date:today:e-news"_s);
        QVERIFY(spin([&] {
            // Looked up again in each round, since the list may replace the delegate while it
            // refreshes. Typing has to wait for the focus, or the keys would not reach the editor.
            QQuickItem *r = w->row(u"row:date:today:e-news"_s);
            return r && r->property("editingFocused").toBool();
        }));
        // Selects the old title, so that the typed text replaces it instead of being added to it.
        QTest::keyClick(&w->window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : u"Morning digest"_s)
            QTest::keyClick(&w->window, c.toLatin1());
        QTest::keyClick(&w->window, Qt::Key_Return);
        QVERIFY(spin([&] {
            const auto r = findRow(view.deriver().derivation().rows.recent, u"e-news"_s);
            return r && r->title == u"Morning digest";
        }));
        // Compared as a whole, so the request has to carry the title and nothing else.
        QVERIFY(spin([&] {
            return m_stub->lastRequest(u"/sessions/e-news"_s).value(u"body"_s).toString()
                    == u"{\"title\":\"Morning digest\"}";
        }));
        // This opens the question and deletes nothing yet; the request goes out when the alert is
        // confirmed.
        list.deleteRow(u"row:date:today:e-news"_s);
        auto *alert = w->root->findChild<QObject *>(u"deleteTaskAlert"_s);
        QVERIFY(alert);
        QVERIFY(spin([&] { return alert->property("visible").toBool(); }));
        QCOMPARE(alert->property("title").toString(), u"Delete Task"_s);
        // It names the task it asks about, over a dimmed window.
        auto *name = w->root->findChild<QObject *>(u"deleteTaskName"_s);
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), u"Morning digest"_s);
        QVERIFY(spin([&] {
            // The dimmer is an item of the window's overlay.
            QQuickItem *dimmer = nullptr;
            // The overlay is not below the content item, so the search climbs to the topmost item
            // first and goes through the whole visual tree from there, level by level.
            QQuickItem *top = w->window.contentItem();
            while (top->parentItem())
                top = top->parentItem();
            QList<QQuickItem *> pending {top};
            while (!pending.isEmpty() && !dimmer) {
                QQuickItem *item = pending.takeFirst();
                if (item->objectName() == u"alertDimmer")
                    dimmer = item;
                pending.append(item->childItems());
            }
            // Being visible is not enough, as a dimmer can be there and still transparent. An
            // alpha above 0.2 asks for real dimming without fixing the shade.
            return dimmer && dimmer->isVisible()
                    && dimmer->property("color").value<QColor>().alphaF() > 0.2;
        }));
        auto *confirm = w->root->findChild<QObject *>(u"deleteTaskConfirm"_s);
        QVERIFY(confirm);
        QMetaObject::invokeMethod(confirm, "clicked");
        QVERIFY(spin(
                [&] { return !findRow(view.deriver().derivation().rows.recent, u"e-news"_s); }));
        // The rename went to the same path earlier, so the method of the last request tells the
        // two apart.
        QCOMPARE(m_stub->lastRequest(u"/sessions/e-news"_s).value(u"method"_s).toString(),
                 u"DELETE"_s);
        QVERIFY(!alert->property("visible").toBool());

        // A turn in progress: its row among the running ones, with the spinner.
        m.setSelectedAgent(chattest::agent(u"writer"_s, u"Writer"_s));
        // e-trip is pinned by now, so its running row is expected under the pinned key and not in
        // a date group.
        m.setCurrentSessionID(u"e-trip"_s);
        m_stub->scriptTurns({QJsonObject {{u"delay_ms"_s, 900}},
                             QJsonObject {{u"event"_s, u"done"_s},
                                          {u"data"_s,
                                           QJsonObject {{u"reply"_s, u"Done."_s},
                                                        {u"session_id"_s, u"e-trip"_s}}}}});
        auto turn = m.turnRunner()->sendMessage(u"Plan the trip"_s);
        QVERIFY(spin([&] {
            QQuickItem *r = w->row(u"row:pinned:e-trip"_s);
            return r && r->property("statusKind").toString() == u"spinner"
                    && r->property("style").toInt() == 1;
        }));
        // Awaited here, so that the turn has ended before the numbers are read; its end can change
        // the rows.
        test::wait(std::move(turn));

        // Held Ctrl shows the numbers; Ctrl+2 opens the second row.
        QVERIFY(spin(
                [&] { return list.isQuickSwitchActive() && list.quickSwitchSlots().size() >= 2; }));
        // A press without a release, so Ctrl counts as held until the release further down. The
        // numbers are waited for in real time, with no manual clock.
        QTest::keyPress(&w->window, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(spin([&] { return list.quickSwitchRevealed(); }, nullptr, 20000));
        QQuickItem *second = nullptr;
        // The slots map a row's id to its number. The id with number 2 is found first, then the
        // drawn row whose data has that id.
        for (auto it = list.quickSwitchSlots().cbegin(); it != list.quickSwitchSlots().cend();
             ++it) {
            if (it.value().toInt() == 2) {
                for (QQuickItem *e : w->entries()) {
                    QQuickItem *r = w->row(e->property("entryKey").toString());
                    if (r && r->property("row").toMap().value(u"id"_s).toString() == it.key())
                        second = r;
                }
            }
        }
        QVERIFY(second);
        QVERIFY(second->property("hasSlot").toBool());
        // Read before the shortcut is sent, because opening the session may rebuild the rows and
        // leave second pointing at a deleted item.
        const QString secondID =
                second->property("row").toMap().value(u"displayTarget"_s).toString();
        QTest::keyClick(&w->window, Qt::Key_2, Qt::ControlModifier);
        // Letting go of Ctrl ends the reveal, which the last check waits for.
        QTest::keyRelease(&w->window, Qt::Key_Control);
        QVERIFY(spin([&] { return m.currentSessionID() == std::optional(secondID); }));
        QVERIFY(spin([&] { return !list.quickSwitchRevealed(); }));
    }

    // By folder and by project: the open group's first page comes with its
    // filter, "Show more" adds 20, a failed page shows its message and
    // "Retry".
    void groupPagesAgainstTheStandIn_data()
    {
        // The query column is the filter as it stands in the request target, percent-encoded: the
        // folder /w/a becomes %2Fw%2Fa, while p-a needs no encoding.
        QTest::addColumn<int>("organization");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("query");
        QTest::newRow("by folder")
                << int(SessionListOrganization::byFolder) << u"/w/a"_s << u"project_cwd=%2Fw%2Fa"_s;
        QTest::newRow("by project")
                << int(SessionListOrganization::byProject) << u"p-a"_s << u"project_id=p-a"_s;
    }
    void groupPagesAgainstTheStandIn()
    {
        QFETCH(int, organization);
        QFETCH(QString, key);
        QFETCH(QString, query);
        const bool folders = organization == int(SessionListOrganization::byFolder);
        // The test counts pages, so it uses a stub and a home of its own; sessions left by other
        // tests would shift the numbers.
        QTemporaryDir home;
        test::StubEngineProcess stub;
        qputenv("ORLO_STUB_ENGINE_HOME", home.path().toUtf8());
        QVERIFY(stub.start());
        // Put back as soon as the new stub has started, so that a failure further on cannot leave
        // the variable on the temporary home.
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        // Every client of this test talks to this stand-in.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        // Later tests use the shared stub again, so the port is restored even when a check below
        // returns early.
        const auto restorePort = qScopeGuard(
                [&] { qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port())); });
        // Announced before the view starts, because the test later waits for the model to support
        // folder grouping.
        stub.controlCall("POST", u"/control/status"_s,
                         QJsonDocument(QJsonObject {{u"capabilities"_s,
                                                     QJsonArray {u"session_projects_v1"_s,
                                                                 u"project_entity_v1"_s}}})
                                 .toJson());
        stub.controlCall(
                "POST", u"/control/projects"_s,
                QJsonDocument(
                        QJsonObject {
                                {u"projects"_s,
                                 QJsonArray {
                                         QJsonObject {{u"id"_s, u"p-a"_s},
                                                      {u"name"_s, u"Alpha"_s},
                                                      {u"description"_s, u""_s},
                                                      {u"color"_s, u"blue"_s},
                                                      {u"created_at"_s, u"2025-12-01T00:00:00Z"_s},
                                                      {u"session_count"_s, 45},
                                                      {u"updated_at"_s, u"2026-01-01T00:00:00Z"_s}},
                                         QJsonObject {
                                                 {u"id"_s, u"p-b"_s},
                                                 {u"name"_s, u"Beta"_s},
                                                 {u"description"_s, u""_s},
                                                 {u"color"_s, u"blue"_s},
                                                 {u"created_at"_s, u"2025-12-01T00:00:00Z"_s},
                                                 {u"session_count"_s, 25},
                                                 {u"updated_at"_s, u"2026-01-02T00:00:00Z"_s}}}}})
                        .toJson());
        // The first page holds only the newer group's sessions.
        for (int n = 0; n < 25; ++n)
            stub.controlCall(
                    "POST", u"/control/sessions"_s,
                    QJsonDocument(stored(QStringLiteral("b%1").arg(n), n,
                                         {{u"cwd"_s, u"/w/b"_s}, {u"project_id"_s, u"p-b"_s}}))
                            .toJson());
        // These are 30 to 74 minutes old, while the 25 sessions of the other group are 0 to 24
        // minutes old. The newest 20 overall thus all belong to the other group, and this group
        // starts with none loaded.
        for (int n = 0; n < 45; ++n)
            stub.controlCall(
                    "POST", u"/control/sessions"_s,
                    QJsonDocument(stored(QStringLiteral("a%1").arg(n), 30 + n,
                                         {{u"cwd"_s, u"/w/a"_s}, {u"project_id"_s, u"p-a"_s}}))
                            .toJson());
        StoreFixture f(stub.port(), m_engineHome.path());
        DaemonChatViewModel &m = f.model();
        // Declared before env and view, which hold a pointer to it.
        ProjectsStore projects(DaemonClient(stub.port()));
        m.setProjectsStore(&projects);
        DaemonSidebarView::Environment env;
        env.model = &m;
        env.inbox = f.store.inboxVM();
        env.projects = &projects;
        env.clock = &f.clock;
        DaemonSidebarView view(std::move(env));
        auto w = showSidebar(view);
        QVERIFY(w);
        const QString prefix = folders ? u"folder:"_s : u"project:"_s;
        // For the folder row this gives group:folder:/w/a, and the footer and error keys follow as
        // footer:folder:/w/a and error:folder:/w/a.
        const QString groupKey = (folders ? u"group:folder:"_s : u"group:project:"_s) + key;
        // The start-up load (which restores the stored organisation) first.
        QVERIFY(spin(
                [&] {
                    return m.sidebarSessions()->didInitialSidebarLoad()
                            && m.supportsFolderGrouping();
                },
                &f.clock));
        // The status is handed to the store directly, so the test does not depend on when the
        // store would hear of the capability from elsewhere.
        DaemonStatus status;
        status.capabilities = QStringList {ProjectsStore::capability.toString()};
        projects.applyDaemonStatus(status);
        QVERIFY(spin([&] { return projects.isSupported() && !projects.projects().isEmpty(); },
                     &f.clock));
        QVERIFY(test::wait(m.sidebarSessions()->reloadSidebarSessions()));
        // Forgets the start-up requests, so the filter looked for below has to come from a request
        // made after this point.
        stub.clearRequests();
        // The group is marked open before the organisation changes, so it is already open when the
        // grouped list first appears and no tap is involved.
        if (folders)
            m.sidebarSessions()->setExpandedProjectID(key);
        else
            m.sidebarSessions()->setExpandedProjectEntityID(key);
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization(organization));
        QVERIFY(spin([&] { return w->entry(groupKey) != nullptr; }, &f.clock));
        // The open group's first page arrives without a tap.
        QVERIFY(spin(
                [&] {
                    for (const QJsonValue &r : stub.requests(u"/sessions"_s)) {
                        if (r.toObject().value(u"target"_s).toString().contains(query))
                            return true;
                    }
                    return false;
                },
                &f.clock));
        // Counts this group's sessions by the first letter of their ids. The pager also holds the
        // b sessions from the unfiltered page, so its total would not show the group's progress.
        const auto loadedOfGroup = [&] {
            int n = 0;
            for (const DaemonSession &s : m.sidebarSessions()->sidebarSessionPager().sessions)
                n += s.id.startsWith(u'a');
            return n;
        };
        // The group's 45 sessions come as pages of 20, 20 and 5, so the count is expected at 20,
        // 40 and finally 45.
        QVERIFY(spin([&] { return loadedOfGroup() == 20; }));
        QVERIFY(spin([&] { return w->entry(u"footer:"_s + prefix + key) != nullptr; }));
        // The page lands in the model before the group's loading mark clears and the
        // list rebuilds once for both, so the footer is read once it has settled.
        const auto footerLabel = [&] {
            QObject *button = w->child(u"footer:"_s + prefix + key, u"loadMoreButton"_s);
            return button ? button->property("label").toString() : QString();
        };
        QVERIFY(spin([&] { return footerLabel() != u"Sessions.LoadingMore"_s; }));
        QCOMPARE(footerLabel(), u"Sessions.ShowMore"_s);
        // "Show more": 20 more.
        w->click(w->entry(u"footer:"_s + prefix + key));
        QVERIFY(spin([&] { return loadedOfGroup() == 40; }));
        // A failed page: its message and "Retry".
        stub.failNext(u"GET"_s, u"/sessions"_s, 500, R"({"error":"disk on fire"})");
        // Tapped through the list object this time, not the mouse, and the one prepared failure
        // meets the request this sends.
        view.list()->tapEntry(u"footer:"_s + prefix + key);
        QVERIFY(spin([&] { return w->entry(u"error:"_s + prefix + key) != nullptr; }));
        QVERIFY(w->child(u"error:"_s + prefix + key, u"loadErrorText"_s)
                        ->property("text")
                        .toString()
                        .contains(u"disk on fire"));
        // The error is an entry of its own beside the footer; the footer stays and changes its
        // label.
        QCOMPARE(w->child(u"footer:"_s + prefix + key, u"loadMoreButton"_s)
                         ->property("label")
                         .toString(),
                 u"Retry"_s);
        // failNext covered a single request, so this one succeeds. It brings the remaining 5, 40 +
        // 5 = 45, which shows that the failed page neither lost nor repeated any session.
        w->click(w->entry(u"footer:"_s + prefix + key));
        QVERIFY(spin([&] { return loadedOfGroup() == 45; }));
        QVERIFY(spin([&] { return w->entry(u"error:"_s + prefix + key) == nullptr; }));
    }

    // The list-wide "Load earlier": shown while the engine has more and no
    // agent filter is set, "Loading" while the page is under way, gone once
    // everything is loaded.
    void listWidePagesAgainstTheStandIn()
    {
        QTemporaryDir home;
        test::StubEngineProcess stub;
        qputenv("ORLO_STUB_ENGINE_HOME", home.path().toUtf8());
        QVERIFY(stub.start());
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        const auto restorePort = qScopeGuard(
                [&] { qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port())); });
        // 30 sessions one minute apart: the first page takes 20 and leaves exactly one more page
        // of 10.
        for (int n = 0; n < 30; ++n)
            stub.controlCall("POST", u"/control/sessions"_s,
                             QJsonDocument(stored(QStringLiteral("s%1").arg(n), n)).toJson());
        StoreFixture f(stub.port(), m_engineHome.path());
        DaemonChatViewModel &m = f.model();
        DaemonSidebarView::Environment env;
        env.model = &m;
        env.inbox = f.store.inboxVM();
        env.clock = &f.clock;
        DaemonSidebarView view(std::move(env));
        auto w = showSidebar(view);
        QVERIFY(w);
        QVERIFY(spin([&] { return m.sidebarSessions()->didInitialSidebarLoad(); }, &f.clock));
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::singleList);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.size(), 20);
        const QString key = u"footer:loadEarlier"_s;
        const auto label = [&] {
            // The button is dereferenced without a check, so label() may be called only once the
            // entry is known to be there.
            return w->child(key, u"loadMoreButton"_s)->property("label").toString();
        };
        QVERIFY(spin([&] { return w->entry(key) != nullptr; }));
        QCOMPARE(label(), u"Sessions.LoadEarlier"_s);

        // An agent filter turns it off whatever the cursor says.
        m.sidebarSessions()->setSidebarAgentFilter(chattest::agent(u"writer"_s, u"Writer"_s));
        // Asked of the list and not of the delegates, since a missing delegate could also mean an
        // entry that is out of view.
        QVERIFY(spin([&] { return view.list()->indexOfKey(key) < 0; }));
        m.sidebarSessions()->setSidebarAgentFilter(std::nullopt);
        QVERIFY(spin([&] { return w->entry(key) != nullptr; }));

        // The stub keeps the next page back until the release below. Without this the loading
        // state could pass before the checks see it.
        stub.hold(u"page"_s, u"GET"_s, u"/sessions"_s);
        w->click(w->entry(key));
        QVERIFY(spin([&] { return m.sidebarSessions()->isLoadingMoreSessions(); }));
        QVERIFY(spin([&] { return w->entry(key) && label() == u"Sessions.LoadingMore"_s; }));
        // A second tap while loading asks for nothing more.
        view.list()->tapEntry(key);
        // Released after the second tap, so that tap surely fell into the loading state.
        stub.release(u"page"_s);
        QVERIFY(spin(
                [&] { return m.sidebarSessions()->sidebarSessionPager().sessions.size() == 30; }));
        QVERIFY(spin([&] { return !m.sidebarSessions()->isLoadingMoreSessions(); }));
        QVERIFY(spin([&] { return view.list()->indexOfKey(key) < 0; }));
        // contains() adds 0 or 1 for each request. A single request with offset=20 shows that the
        // second tap sent nothing, which the session count alone would not prove.
        int pages = 0;
        for (const QJsonValue &r : stub.requests(u"/sessions"_s))
            pages += r.toObject().value(u"target"_s).toString().contains(u"offset=20");
        QCOMPARE(pages, 1);
    }

    // 5,000 recent rows in one list: only the delegates in view exist, and
    // scrolling does not derive the list again.
    void longListBuildsOnlyWhatShows()
    {
        // The store is not bound to a client here; the rows are put straight into the model.
        StoreFixture f(m_stub->port(), m_engineHome.path());
        DaemonChatViewModel &m = f.model();
        m.sidebarSessions()->setSessionListOrganization(SessionListOrganization::singleList);
        SidebarSessionPager pager;
        for (int n = 0; n < 5000; ++n) {
            DaemonSession s;
            s.id = QStringLiteral("s%1").arg(n);
            s.title = QStringLiteral("Task %1").arg(n);
            // Each session is one second older than the one before, so s0 is the newest and s4999
            // the oldest, and the order of the list is known in advance.
            s.createdAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addSecs(-n);
            pager.sessions << s;
        }
        m.sidebarSessions()->setSidebarSessionPager(pager);
        // Marks the agents as loaded too, before the view is created, so that its start-up finds
        // both parts already done.
        m.setIsInitialAgentLoadComplete(true);
        // The list is given, not loaded from the stand-in.
        m.sidebarSessions()->setDidInitialSidebarLoad(true);
        DaemonSidebarView::Environment env;
        env.model = &m;
        env.clock = &f.clock;
        DaemonSidebarView view(std::move(env));
        auto w = showSidebar(view);
        QVERIFY(w);
        // The 5,000 rows and one further entry.
        QVERIFY(spin([&] { return view.list()->rowCount() == 5001; }));
        QVERIFY(spin([&] { return w->entries().size() > 5; }));
        // The bounds are loose on purpose of layout changes: the window is 640 high, so a few
        // dozen delegates at most are in view, against thousands if the list built them all.
        QVERIFY2(w->entries().size() < 60, qPrintable(QString::number(w->entries().size())));
        // Once the start-up task has settled, only scrolling happens.
        QVERIFY(spin(
                [&] {
                    return m.sidebarSessions()->didInitialSidebarLoad() || view.model().error();
                },
                &f.clock));
        QTest::qWait(300);
        // Taken after the pause, so passes belonging to the start are already counted and a later
        // difference can come from scrolling alone.
        const qint64 passes = view.deriver().passCount();
        QQuickItem *listView = w->listView();
        for (int step = 1; step <= 10; ++step) {
            // Ten jumps from 10,000 to 100,000 pixels, far more than the window's height, so each
            // one needs other delegates than the last.
            listView->setProperty("contentY", step * 10000.0);
            QCoreApplication::processEvents();
        }
        QVERIFY(w->entries().size() < 60);
        QCOMPARE(view.deriver().passCount(), passes);
        QMetaObject::invokeMethod(listView, "positionViewAtEnd");
        // Organised by date or as one list, the oldest row comes last.
        QVERIFY(spin([&] {
            const QList<QQuickItem *> shown = w->entries();
            for (QQuickItem *e : shown) {
                // Compares the end of the key, because the part before the id depends on how the
                // list is grouped.
                if (e->property("entryKey").toString().endsWith(u":s4999"))
                    return true;
            }
            return false;
        }));
    }

    void pendingApprovalIsAwaitedInEveryForm()
    {
        StoreFixture f(m_stub->port(), m_engineHome.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(f.store.bind(*client));
        DaemonChatViewModel &m = f.model();
        SidebarListDeriver deriver(m, f.store.inboxVM(), nullptr);

        m.setSelectedAgent(chattest::agent(u"writer"_s, u"Writer"_s));
        // Gives the conversation a local id before the engine knows it. The message below makes
        // the engine create the session under an id of its own.
        m.createPendingSession();
        QVERIFY(m.currentPendingSessionLocalID());
        const QString localID = *m.currentPendingSessionLocalID();
        auto turn = m.turnRunner()->sendMessage(u"[approval] list the folder"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.inboxVM()->todos().isEmpty(), 20000);
        const TodoItem todo = f.store.inboxVM()->todos().first();
        QVERIFY(todo.sessionID);
        // The approval's entry in the inbox carries the engine's id, which is where the test
        // learns it.
        const QString realID = *todo.sessionID;
        // The engine's id, from the inbox and the model's awaiting rows.
        QTRY_VERIFY_WITH_TIMEOUT(deriver.derivation().rows.awaitingApprovalIDs.contains(realID),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m.engineEvents()->awaitingApprovalRowIDs().contains(realID),
                                 20000);
        // The model keeps the new session's local id bound to the engine's id
        // while the turn waits, so the set holds both forms and the row of the
        // conversation keeps its local id, selected, opening the engine's id.
        QCOMPARE(m.sessionIdentityRegistry()->pendingID(realID), std::optional(localID));
        QTRY_VERIFY_WITH_TIMEOUT(deriver.derivation().rows.awaitingApprovalIDs.contains(localID),
                                 20000);
        // Held by reference after the last wait. Nothing up to the reply handles events, so these
        // checks all read the same derivation.
        const SidebarDerivation &d = deriver.derivation();
        QVERIFY(d.rows.awaitingApprovalIDs.contains(realID));
        // Picks rows that match by either id and writes them as id>target. If the conversation
        // were listed twice, once per id, the result would have two elements and the comparison
        // would fail.
        const auto targets = [&](const QList<SessionRow> &rows) {
            QStringList out;
            for (const SessionRow &r : rows) {
                if (r.id == localID || r.displayTarget == realID)
                    out.append(r.id + u'>' + r.displayTarget);
            }
            return out;
        };
        QCOMPARE(targets(d.rows.inProgress), QStringList {localID + u'>' + realID});
        QVERIFY(targets(d.rows.recent).isEmpty());
        QCOMPARE(d.selectedSessionID, std::optional(localID));

        // Answered before the turn is awaited, because the turn cannot end while it waits for the
        // approval.
        test::wait(m.requestReplies()->respondToApproval(todo.id, u"allow"_s));
        test::wait(std::move(turn));
        QTRY_VERIFY_WITH_TIMEOUT(!deriver.derivation().rows.awaitingApprovalIDs.contains(realID),
                                 20000);
        // Both ids have to leave the set together, or the row would go on asking under the one
        // left behind.
        QVERIFY(!deriver.derivation().rows.awaitingApprovalIDs.contains(localID));
        // The turn's end releases the binding: the session is listed by its own id.
        QVERIFY(!m.sessionIdentityRegistry()->pendingID(realID));
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(deriver.derivation().rows.recent.cbegin(),
                                             deriver.derivation().rows.recent.cend(),
                                             [&](const SessionRow &r) { return r.id == realID; }),
                                 20000);
    }
};

QTEST_MAIN(TestSidebarE2E)
#include "tst_sidebar_e2e.moc"

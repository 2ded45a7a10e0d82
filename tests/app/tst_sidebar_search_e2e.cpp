// The sidebar's search and organize-and-filter menu in a window against
// orlo-stub, on the real clock: typing "report" quickly sends one search
// about 300 ms after the last key, the hits show with the match emphasised, a
// click opens the session whose transcript search steps through its matches,
// a status chosen in the menu searches again and Clear filters reloads the
// first page once; a failing search shows "No results found" and no error;
// the clear button brings the session list back; the error placeholder shows
// its message as it is; a 100,000-character unbalanced snippet draws at once.
// With VANTOR_GALLERY_SHOTS naming a folder, `pictures` writes the results
// with a selected row and the menu open on its Status submenu, light and
// dark (run it under Xvfb: tests/isolate --xvfb).
#include "app/TaskSurfaceFixture.h"
#include "app/shell/AppSetup.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/sidebar/SessionListControls.h"
#include "app/sidebar/SidebarSearch.h"
#include "chat/ChatModelFixture.h"
#include "design/theme/Theme.h"
#include "support/KeyboardChecks.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::apptest;
using namespace Qt::StringLiterals;

namespace {

template<typename Done>
bool spin(Done &&done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

QJsonObject stored(const QString &id, const QString &title, const QJsonArray &turns)
{
    return {{u"id"_s, id},
            {u"title"_s, title},
            {u"msg_count"_s, turns.size() * 2},
            {u"turns"_s, turns},
            {u"created_at"_s, QDateTime::currentDateTimeUtc().addSecs(-600).toString(Qt::ISODate)}};
}

QJsonObject turn(const QString &user, const QString &reply)
{
    return {{u"user"_s, user}, {u"reply"_s, reply}};
}

// The names of a menu's items, in its order; headers and dividers are
// unnamed but for the divider over Clear filters.
QStringList menuItemNames(QObject *menu)
{
    QStringList names;
    const int count = menu->property("count").toInt();
    for (int at = 0; at < count; ++at) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, at));
        names.append(item ? item->objectName() : u"?"_s);
    }
    return names;
}

// What the top menu lists, by what its controls say now: the organisations
// under their header, the filters' submenus under theirs, the sort order,
// Clear filters while a filter is set.
QStringList expectedMenu(QQuickItem *button)
{
    auto *controls = button->property("controls").value<SessionListControls *>();
    QStringList names {QString()};
    for (const SidebarMenuItem &item : controls->organizeItems())
        names.append(u"organize_"_s + item.value);
    names.append(QString());
    if (controls->showsProjectMenu())
        names.append(u"projectSubmenuItem"_s);
    names << u"statusSubmenuItem"_s << u"sourceSubmenuItem"_s << QString() << u"sortRecent"_s;
    if (controls->hasActiveFilters())
        names << u"clearFiltersDivider"_s << u"clearFilters"_s;
    return names;
}

void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name && child->isVisible())
            out << child;
        collect(child, name, out);
    }
}

} // namespace

class TestSidebarSearchE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    QQmlEngine *m_qml = nullptr;

    struct SidebarWindow
    {
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root;

        QList<QQuickItem *> all(const QString &name) const
        {
            QList<QQuickItem *> out;
            QQuickItem *top = window.contentItem();
            while (top->parentItem())
                top = top->parentItem();
            collect(top, name, out);
            return out;
        }
        QQuickItem *find(const QString &name) const
        {
            const QList<QQuickItem *> found = all(name);
            return found.isEmpty() ? nullptr : found.first();
        }
        // Where the item stays: a menu lays its rows out, and a submenu
        // moves into place, after they exist.
        void click(QQuickItem *item)
        {
            QVERIFY(item);
            QVERIFY(test::waitSettled(item));
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        }
        QQuickItem *resultRow(const QString &title) const
        {
            for (QQuickItem *row : all(u"searchResultRow"_s)) {
                if (row->property("title").toString() == title)
                    return row;
            }
            return nullptr;
        }
    };

    std::unique_ptr<SidebarWindow> showSidebar(DaemonSidebarView &view)
    {
        auto w = std::make_unique<SidebarWindow>();
        // Room beside the sidebar for the menu's submenus.
        w->window.resize(760, 640);
        QQmlComponent component(m_qml, QUrl(u"qrc:/Vantor/App/sidebar/DaemonSidebarView.qml"_s));
        w->root.reset(qobject_cast<QQuickItem *>(
                component.createWithInitialProperties({{u"view"_s, QVariant::fromValue(&view)}})));
        if (!w->root) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        w->root->setParentItem(w->window.contentItem());
        w->root->setSize(QSizeF(300, 640));
        w->window.show();
        if (!QTest::qWaitForWindowExposed(&w->window))
            return nullptr;
        w->window.requestActivate();
        (void)QTest::qWaitForWindowActive(&w->window);
        return w;
    }

    QStringList searches()
    {
        QStringList out;
        for (const QJsonValue &r : m_stub->requests(u"/sessions/search"_s))
            out << QUrlQuery(r.toObject().value(u"query"_s).toString())
                            .queryItemValue(u"q"_s, QUrl::FullyDecoded);
        return out;
    }
    int sessionLoads()
    {
        int n = 0;
        for (const QJsonValue &r : m_stub->requests(u"/sessions"_s))
            n += r.toObject().value(u"method"_s).toString() == u"GET";
        return n;
    }

    struct Scene
    {
        StoreFixture f;
        std::unique_ptr<EventStreamClient> client;
        int navigations = 0;
        std::unique_ptr<DaemonSidebarView> view;

        Scene(test::StubEngineProcess &stub, const QString &home)
            : f(stub.port(), home)
            , client(connectedClient(stub))
        {
            f.store.bind(*client);
            DaemonSidebarView::Environment env;
            env.model = &f.model();
            env.inbox = f.store.inboxVM();
            // The real clock: the search's pause is timed as the user sees it.
            env.onNavigateToChat = [this] { ++navigations; };
            view = std::make_unique<DaemonSidebarView>(std::move(env));
        }
        DaemonChatViewModel &m() { return f.model(); }
    };

    // Clicks into the field and types the text, `gapMs` between keys; the
    // longest time from one key's start to the next one's.
    static qint64 type(SidebarWindow &w, const QString &text, int gapMs = 40)
    {
        QQuickItem *input = w.find(u"sidebarSearchInput"_s);
        if (!input || (w.click(input), !spin([&] { return input->hasActiveFocus(); }, 20000))) {
            QTest::qFail("the search field takes the keyboard", __FILE__, __LINE__);
            return -1;
        }
        QElapsedTimer sinceKey;
        qint64 longest = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0) {
                QTest::qWait(gapMs);
                longest = qMax(longest, sinceKey.elapsed());
            }
            sinceKey.start();
            QTest::keyClick(&w.window, text.at(i).toLatin1());
        }
        return longest;
    }

    void seedSessions()
    {
        m_stub->controlCall(
                "POST", u"/control/sessions"_s,
                QJsonDocument(stored(u"s-report"_s, u"Quarterly report"_s,
                                     {turn(u"Write the report for Q3"_s, u"The report is ready."_s),
                                      turn(u"Shorten the report"_s, u"Done."_s)}))
                        .toJson());
        m_stub->controlCall(
                "POST", u"/control/sessions"_s,
                QJsonDocument(stored(u"s-notes"_s, u"Meeting notes"_s,
                                     {turn(u"Notes & <b>tags</b> about the Report draft"_s,
                                           u"Noted."_s)}))
                        .toJson());
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        m_qml = new QQmlEngine(this);
        m_qml->addImportPath(u"qrc:/"_s);
        seedSessions();
    }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }
    void init() { m_stub->reset(); }
    void cleanup()
    {
        design::Theme::shared().setAppearanceOverride(-1);
        QVERIFY(spin([] { return SidebarSearchTask::liveRunCount() == 0; }));
    }

    void searchOpenFilterAndClear()
    {
        Scene s(*m_stub, m_engineHome.path());
        DaemonChatViewModel &m = s.m();
        auto w = showSidebar(*s.view);
        QVERIFY(w);
        QVERIFY(spin([&] {
            return m.sidebarSessions()->didInitialSidebarLoad() && !m.isSwitchingAgent();
        }));

        // Six keys 40 ms apart: one search, about 300 ms after the last.
        const qint64 longestGap = type(*w, u"report"_s);
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        QVERIFY(spin([&] { return !searches().isEmpty(); }, 20000));
        // Not before the pause after the last key (a loaded machine only
        // makes it later).
        const qint64 delay = sinceLastKey.elapsed();
        QVERIFY2(delay >= 230, qPrintable(QString::number(delay)));
        QTest::qWait(500);
        // A machine too busy to deliver the keys 40 ms apart paused between
        // them as long as a person who stops typing: then what was typed
        // before that pause was searched too, and the last search is still
        // the whole text.
        QVERIFY(longestGap >= 0);
        if (longestGap < 300)
            QCOMPARE(searches(), QStringList {u"report"_s});
        else
            QCOMPARE(searches().constLast(), u"report"_s);

        // The hits, the match emphasised, engine text escaped.
        QVERIFY(w->find(u"searchResultsHeader"_s));
        QVERIFY(spin([&] { return w->all(u"searchResultRow"_s).size() == 2; }));
        QQuickItem *notes = w->resultRow(u"Meeting notes"_s);
        QVERIFY(notes);
        QList<QQuickItem *> snippets;
        collect(notes, u"searchResultSnippet"_s, snippets);
        QCOMPARE(snippets.size(), 1);
        const QString accent = design::Theme::shared().vdAccent().name();
        QCOMPARE(snippets.first()->property("text").toString(),
                 u"Notes &amp; &lt;b&gt;tags&lt;/b&gt; about the <b><font color=\""_s + accent
                         + u"\">Report</font></b> draft"_s);
        QList<QQuickItem *> metas;
        collect(notes, u"searchResultMeta"_s, metas);
        QVERIFY(metas.first()->property("text").toString().endsWith(u"Sidebar.DefaultAgentTag"));

        // A click opens the session with the search text; the transcript's
        // search steps through its matches; the text and the list stay.
        QQuickItem *report = w->resultRow(u"Quarterly report"_s);
        QVERIFY(report);

        QVERIFY(!report->property("isSelected").toBool());
        w->click(report);
        QCOMPARE(s.navigations, 1);
        QVERIFY(spin([&] { return m.currentSessionID() == std::optional(u"s-report"_s); }));
        QVERIFY(spin([&] {
            return m.sessionSearch()->activeSearchQuery() == std::optional(u"report"_s);
        }));
        QCOMPARE(m.sessionSearch()->searchMatchIDs().size(), 3);
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 0);
        m.sessionSearch()->stepSearchMatch(1);
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 1);
        m.sessionSearch()->stepSearchMatch(1);
        m.sessionSearch()->stepSearchMatch(1);
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 0);
        QCOMPARE(m.sessionSearch()->searchQuery(), u"report"_s);
        QVERIFY(spin([&] {
            QQuickItem *row = w->resultRow(u"Quarterly report"_s);
            return row && row->property("isSelected").toBool();
        }));

        // A status chosen in the menu: the text is searched again.
        QQuickItem *button = w->find(u"organizeButton"_s);
        QVERIFY(button);
        QVERIFY(!w->find(u"clearFilters"_s));
        w->click(button);
        QVERIFY(spin([&] { return w->find(u"statusSubmenuItem"_s) != nullptr; }));
        QVERIFY(!w->find(u"clearFilters"_s));
        QVERIFY(!w->find(u"clearFiltersDivider"_s));
        QObject *menu = button->property("menu").value<QObject *>();
        QVERIFY(menu);
        QCOMPARE(menuItemNames(menu), expectedMenu(button));
        w->click(w->find(u"statusSubmenuItem"_s));
        QVERIFY(spin([&] { return w->find(u"status_completed"_s) != nullptr; }));
        QCOMPARE(menuItemNames(button->property("statusMenu").value<QObject *>()),
                 QStringList({u"status_all"_s, u"status_needsAttention"_s, u"status_inProgress"_s,
                              u"status_completed"_s}));
        w->click(w->find(u"status_completed"_s));
        QVERIFY(spin([&] {
            return m.sidebarSessions()->sidebarStatusFilter()
                    == SidebarSessionStatusFilter::completed;
        }));
        QVERIFY(spin([&] { return searches().size() == 2 && !m.sessionSearch()->isSearching(); },
                     20000));

        // Clear filters, shown now, reloads the first page once.
        QVERIFY(spin([&] { return !w->find(u"statusSubmenuItem"_s); }));
        w->click(button);
        QVERIFY(spin([&] { return w->find(u"clearFilters"_s) != nullptr; }));
        QVERIFY(w->find(u"clearFiltersDivider"_s));
        QCOMPARE(menuItemNames(menu), expectedMenu(button));
        const int before = sessionLoads();
        w->click(w->find(u"clearFilters"_s));
        QVERIFY(spin([&] { return sessionLoads() == before + 1; }));
        test::runQueuedWork();
        QCOMPARE(sessionLoads(), before + 1);
        QCOMPARE(m.sidebarSessions()->sidebarStatusFilter(), SidebarSessionStatusFilter::all);
    }

    // A failing search: "No results found", no error; the clear button
    // brings the session list back.
    void failingSearchAndClearButton()
    {
        m_stub->failNext(u"GET"_s, u"/sessions/search"_s, 500, R"({"error":"boom"})");
        Scene s(*m_stub, m_engineHome.path());
        DaemonChatViewModel &m = s.m();
        auto w = showSidebar(*s.view);
        QVERIFY(w);
        QVERIFY(spin([&] { return m.sidebarSessions()->didInitialSidebarLoad(); }));
        QVERIFY(!w->find(u"sidebarSearchClear"_s));
        type(*w, u"boom"_s);
        QVERIFY(w->find(u"sidebarSearchClear"_s));
        // One search, or more should the machine pause between the keys.
        QVERIFY(spin([&] {
            return !searches().isEmpty() && searches().constLast() == u"boom"
                    && !m.sessionSearch()->isSearching();
        }));
        QVERIFY(spin([&] { return w->find(u"searchResultsEmpty"_s) != nullptr; }));
        QVERIFY(w->all(u"searchResultRow"_s).isEmpty());
        QVERIFY(!w->find(u"sidebarErrorPlaceholder"_s));
        QVERIFY(!m.error());

        w->click(w->find(u"sidebarSearchClear"_s));
        QCOMPARE(m.sessionSearch()->searchQuery(), QString());
        QVERIFY(spin([&] { return !w->find(u"sidebarSearchClear"_s); }));
        QVERIFY(w->find(u"sessionGroupList"_s));
        QVERIFY(!w->find(u"sidebarSearchResults"_s));
    }

    // The button's fill and tint follow the filters and the hover; the
    // field's focus is the sidebar's.
    void organizeButtonAndFocus()
    {
        Scene s(*m_stub, m_engineHome.path());
        DaemonChatViewModel &m = s.m();
        auto w = showSidebar(*s.view);
        QVERIFY(w);
        const design::Theme &theme = design::Theme::shared();
        QQuickItem *fill = w->find(u"organizeButtonFill"_s);
        QQuickItem *icon = w->find(u"organizeButtonIcon"_s);
        QVERIFY(fill && icon);
        const auto colour = [](QQuickItem *item) {
            return item->property("color").value<QColor>();
        };
        QTest::mouseMove(&w->window, QPoint(150, 500));
        QVERIFY(spin([&] { return colour(fill) == theme.vdSurfaceSecondary(); }, 20000));
        QCOMPARE(colour(icon), theme.vdTextSecondary());
        QCOMPARE(icon->property("name").toString(), u"listFilter"_s);
        QVERIFY(icon->property("valid").toBool());
        QTest::mouseMove(&w->window, fill->mapToScene(QPointF(20, 15)).toPoint());
        QVERIFY(spin([&] { return colour(fill) == theme.vdHoverFill(); }, 20000));
        s.f.store.inboxVM()->setChannelFilter(ChannelBucket::slack);
        QVERIFY(spin([&] { return colour(fill) == theme.vdSelectedFill(); }, 20000));
        QCOMPARE(colour(icon), theme.vdAccent());
        s.f.store.inboxVM()->setChannelFilter(ChannelBucket::all);
        QVERIFY(spin([&] { return colour(fill) == theme.vdHoverFill(); }, 20000));

        QQuickItem *input = w->find(u"sidebarSearchInput"_s);
        QVERIFY(!s.view->isSearchFocused());
        w->click(input);
        QVERIFY(spin([&] { return s.view->isSearchFocused(); }, 20000));
        s.view->setSearchFocused(false);
        QVERIFY(spin([&] { return !input->hasActiveFocus(); }, 20000));
        // Return does nothing.
        s.view->setSearchFocused(true);
        QVERIFY(spin([&] { return input->hasActiveFocus(); }, 20000));
        // The field with the keyboard shows it by its ring, as every control
        // does, not by its caret alone.
        QVERIFY(spin([&] { return test::ringShowsWithin(input->parentItem()->parentItem()); },
                     20000));
        QTest::keyClick(&w->window, Qt::Key_Return);
        QCOMPARE(m.sessionSearch()->searchQuery(), QString());
        QVERIFY(s.view->isSearchFocused());
    }

    // The message as it is, never looked up or parsed.
    void errorPlaceholder()
    {
        QQmlComponent component(m_qml,
                                QUrl(u"qrc:/Vantor/App/sidebar/SidebarErrorPlaceholder.qml"_s));
        std::unique_ptr<QObject> placeholder(component.createWithInitialProperties(
                {{u"message"_s, u"<b>Engine</b> stopped: Sidebar.Organize"_s}}));
        QVERIFY2(placeholder, qPrintable(component.errorString()));
        auto *text = placeholder->findChild<QQuickItem *>(u"sidebarErrorText"_s);
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), u"<b>Engine</b> stopped: Sidebar.Organize"_s);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // 100,000 characters with unbalanced markers: drawn whole and at once.
    void hugeSnippetDrawsQuickly()
    {
        QString snippet = u"<<<"_s + QString(49'000, u'x') + u" >>>"_s;
        snippet += QString(100'000 - snippet.size(), u'y');
        const QString markup = snippetMarkup(highlightedSnippet(snippet), QColor(Qt::red));
        QQuickWindow window;
        window.resize(300, 120);
        QQmlComponent component(m_qml, QUrl(u"qrc:/Vantor/App/sidebar/SearchResultRow.qml"_s));
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QQuickItem> row(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                        {{u"title"_s, u"Huge"_s}, {u"snippetMarkup"_s, markup}})));
        QVERIFY2(row, qPrintable(component.errorString()));
        row->setParentItem(window.contentItem());
        row->setWidth(300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.grabWindow().isNull());
        // Bounded for a loaded machine: a layout that grows with the square
        // of the snippet takes far longer.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        auto *text = row->findChild<QQuickItem *>(u"searchResultSnippet"_s);
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), markup);
        QVERIFY(text->property("lineCount").toInt() <= 2);
        QVERIFY(row->height() < 100);
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void pictures()
    {
        QFETCH(bool, dark);
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (shots.isEmpty())
            QSKIP("VANTOR_GALLERY_SHOTS names no folder");
        design::Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_s});
        const QString mode = dark ? u"dark"_s : u"light"_s;
        Scene s(*m_stub, m_engineHome.path());
        DaemonChatViewModel &m = s.m();
        auto w = showSidebar(*s.view);
        QVERIFY(w);
        // The window behind the sidebar, as the main window draws it.
        w->window.setColor(design::Theme::shared().vdSurface());
        QVERIFY(spin([&] {
            return m.sidebarSessions()->didInitialSidebarLoad() && !m.isSwitchingAgent();
        }));
        type(*w, u"report"_s);
        QVERIFY(spin([&] { return w->all(u"searchResultRow"_s).size() == 2; }));
        w->click(w->resultRow(u"Quarterly report"_s));
        QVERIFY(spin([&] {
            QQuickItem *row = w->resultRow(u"Quarterly report"_s);
            return row && row->property("isSelected").toBool();
        }));
        QTest::mouseMove(&w->window, QPoint(450, 600));
        QTest::qWait(300);
        QVERIFY(w->window.grabWindow()
                        .copy(0, 0, 300, 640)
                        .save(QDir(shots).filePath(u"sidebar-search-"_s + mode + u".png"_s)));

        m.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::completed);
        w->click(w->find(u"organizeButton"_s));
        QVERIFY(spin([&] { return w->find(u"statusSubmenuItem"_s) != nullptr; }));
        w->click(w->find(u"statusSubmenuItem"_s));
        QVERIFY(spin([&] { return w->find(u"status_completed"_s) != nullptr; }));
        QTest::qWait(400);
        QVERIFY(w->window.grabWindow().save(
                QDir(shots).filePath(u"sidebar-filter-menu-"_s + mode + u".png"_s)));
        QTest::keyClick(&w->window, Qt::Key_Escape);
        QTest::keyClick(&w->window, Qt::Key_Escape);
        m.sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::all);
        m.sessionSearch()->setSearchQuery(QString());
    }
};

QTEST_MAIN(TestSidebarSearchE2E)
#include "tst_sidebar_search_e2e.moc"

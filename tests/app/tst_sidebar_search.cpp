// The sidebar search without QML: the snippet's runs and their escaped
// markup, the result rows (identity, meta line, selection), and the search
// task against orlo-stub on the manual clock (the 300 ms pause, the
// signature, clearing, re-searching on a filter change, choosing a hit), with
// its faults: an older answer arriving after a newer one, a failing search,
// a huge unbalanced snippet, and the list destroyed while its run sleeps or
// while its request is in flight (under the sanitizer build a frame or
// resume left behind shows as a leak or a use after free; here the count of
// live runs must fall back to zero).
#include "app/sidebar/DaemonSidebarView.h"
#include "app/sidebar/SidebarSearch.h"
#include "chat/model/SessionHistoryConversion.h"

#include "chat/ChatModelFixture.h"
#include "support/StubEngineProcess.h"
#include "support/TimeBudget.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace vantor;
using namespace vantor::chattest;
using namespace Qt::StringLiterals;

namespace {

// Runs as text: emphasised runs in brackets, runs joined by "|".
QString describe(const QList<SnippetRun> &runs)
{
    QStringList parts;
    for (const SnippetRun &run : runs)
        parts << (run.emphasised ? u'[' + run.text + u']' : run.text);
    return parts.join(u'|');
}

template<typename Done>
bool spin(Done &&done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

SearchResult hit(const QString &session, qint64 index, const QString &snippet = {},
                 const std::optional<QString> &cwd = {}, const std::optional<QString> &agent = {})
{
    SearchResult r;
    r.sessionId = session;
    r.sessionTitle = u"Title "_s + session;
    r.msgIndex = index;
    r.snippet = snippet;
    r.cwd = cwd;
    r.agent = agent;
    return r;
}

} // namespace

class TestSidebarSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    test::StubEngineProcess &stub() { return *m_stub; }

    void seed(const QString &id, const QString &text, const QString &agent = {})
    {
        QJsonObject s {{u"id"_s, id},
                       {u"title"_s, QString(u"Task "_s + id)},
                       {u"msg_count"_s, 2},
                       {u"turns"_s,
                        QJsonArray {QJsonObject {{u"user"_s, text}, {u"reply"_s, u"On it."_s}}}},
                       {u"created_at"_s, u"2026-12-01T10:00:00Z"_s}};
        if (!agent.isEmpty())
            s.insert(u"agent"_s, agent);
        stub().controlCall("POST", u"/control/sessions"_s, QJsonDocument(s).toJson());
    }
    QStringList searches()
    {
        QStringList out;
        for (const QJsonValue &r : stub().requests(u"/sessions/search"_s))
            out << QUrlQuery(r.toObject().value(u"query"_s).toString())
                            .queryItemValue(u"q"_s, QUrl::FullyDecoded);
        return out;
    }
    // Lets queued work and the stand-in's answers in without moving the clock.
    static void settle(int ms = 150) { QTest::qWait(ms); }

    struct Harness
    {
        Fixture f;
        int navigations = 0;
        std::unique_ptr<DaemonSidebarView> view;
        std::unique_ptr<SidebarSearchResults> list;
        std::unique_ptr<QAbstractItemModelTester> tester;

        Harness()
        {
            DaemonSidebarView::Environment env;
            env.model = &f.model;
            env.clock = &f.clock;
            env.onNavigateToChat = [this] { ++navigations; };
            view = std::make_unique<DaemonSidebarView>(std::move(env));
            f.model.setIsInitialAgentLoadComplete(true);
        }
        DaemonChatViewModel &m() { return f.model; }
        // The list comes on screen with the first text, as the view shows it.
        void type(const QString &text)
        {
            m().sessionSearch()->setSearchQuery(text);
            if (!list && !text.isEmpty()) {
                list = std::make_unique<SidebarSearchResults>();
                tester = std::make_unique<QAbstractItemModelTester>(
                        list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
                list->setSidebar(view.get());
            }
        }
    };

private Q_SLOTS:
    void init()
    {
        m_engineHome = std::make_unique<QTemporaryDir>();
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome->path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void cleanup()
    {
        QVERIFY(spin([] { return SidebarSearchTask::liveRunCount() == 0; }));
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    // ---- Snippets.

    void highlighting_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("runs");
        QTest::newRow("two marked words") << u"x >>>a<<< y >>>b<<<"_s << u"x |[a]| y |[b]"_s;
        QTest::newRow("opening marker only") << u">>>a"_s << u">>>a"_s;
        QTest::newRow("closing before opening") << u"<<<a>>>b"_s << u"<<<a>>>b"_s;
        QTest::newRow("unbalanced tail") << u"p>>>a<<<q>>>b"_s << u"p|[a]|q>>>b"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no markers") << u"plain text"_s << u"plain text"_s;
        QTest::newRow("adjacent marks") << u">>>A<<<>>>B<<<"_s << u"[A]|[B]"_s;
        QTest::newRow("empty mark") << u"a>>><<<b"_s << u"a|b"_s;
        QTest::newRow("nested opening") << u">>>a>>>b<<<c"_s << u"[a>>>b]|c"_s;
        QTest::newRow("markers are literal") << u"> >>x<<< <<"_s << u"> >>x<<< <<"_s;
    }
    void highlighting()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, runs);
        QCOMPARE(describe(highlightedSnippet(snippet)), runs);
    }

    // What the person reads: the conversation's words, not its markdown.
    void snippetWithoutMarkdown_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("runs");
        QTest::newRow("heading and bold match")
                << u"## Pricing\nOur **>>>starter plans<<<** start at $9"_s
                << u"Pricing Our |[starter plans]| start at $9"_s;
        QTest::newRow("link and image")
                << u"See [the >>>guide<<<](https://a.example/g) and ![chart](c.png)"_s
                << u"See the |[guide]| and chart"_s;
        QTest::newRow("bullets, quote and code")
                << u"- one\n> two `>>>x<<<`\n* three"_s << u"one two |[x]| three"_s;
        QTest::newRow("snake_case stays")
                << u"run >>>make_plan<<< now"_s << u"run |[make_plan]| now"_s;
        QTest::newRow("only marks") << u"**  **"_s << QString();
    }
    void snippetWithoutMarkdown()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, runs);
        QCOMPARE(describe(highlightedSnippet(withoutMarkdown(snippet))), runs);
    }

    // Engine text never becomes markup: only the emphasis tags are ours.
    void markupEscapesTheEngineText()
    {
        const QList<SnippetRun> runs =
                highlightedSnippet(u"<img src=x>&amp; \"q\" >>><b>it's</b><<<"_s);
        const QString markup = snippetMarkup(runs, QColor(u"#112233"_s));
        QCOMPARE(markup,
                 u"&lt;img src=x&gt;&amp;amp; &quot;q&quot; "
                 u"<b><font color=\"#112233\">&lt;b&gt;it&apos;s&lt;/b&gt;</font></b>"_s);
        QVERIFY(!markup.contains(u"<img"));
    }

    // 100,000 characters with unbalanced markers: one run, whole, at once.
    void hugeUnbalancedSnippet()
    {
        QString snippet = u"<<<"_s + QString(50'000, u'x') + u">>>"_s;
        for (int i = 0; i < 16'000; ++i)
            snippet += u">>>"_s;
        snippet += QString(100'000 - snippet.size(), u'y');
        QCOMPARE(snippet.size(), 100'000);
        QElapsedTimer timer;
        timer.start();
        const QList<SnippetRun> runs = highlightedSnippet(snippet);
        const QString markup = snippetMarkup(runs, QColor(Qt::red));
        // Bounded for a loaded machine: work that grows with the square of
        // 100,000 characters takes far longer.
        QVERIFY2(timer.elapsed() < 5000 * test::timeBudgetFactor,
                 qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().text, snippet);
        QVERIFY(!runs.first().emphasised);
        QVERIFY(!markup.contains(u'<'));
    }

    // ---- Rows.

    void rows_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("meta");
        QTest::newRow("folder and agent") << true << u"scout"_s << u"app \u00B7 Scout"_s;
        QTest::newRow("agent only without folders") << false << u"scout"_s << u"Scout"_s;
        QTest::newRow("no agent") << false << QString() << u"Sidebar.DefaultAgentTag"_s;
        QTest::newRow("unknown agent by name") << false << u"ghost"_s << u"ghost"_s;
    }
    void rows()
    {
        QFETCH(bool, folders);
        QFETCH(QString, agent);
        QFETCH(QString, meta);
        Fixture f;
        DaemonChatViewModel &m = f.model;
        m.setAgents({DaemonChatViewModel::AgentItem::defaultAgent(),
                     chattest::agent(u"scout"_s, u"Scout"_s)});
        m.setSupportsFolderGrouping(folders);
        m.setCurrentSessionID(u"abc"_s);
        m.sessionSearch()->setSearchResults(
                {hit(u"abc"_s, 12, u"a >>>b<<<"_s, u"/w/app"_s,
                     agent.isEmpty() ? std::nullopt : std::optional(agent)),
                 hit(u"def"_s, 3)});
        const QList<SearchResultRow> rows = searchResultRows(m);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].identity(), u"abc-12"_s);
        QCOMPARE(rows[0].metaLine(), meta);
        QCOMPARE(rows[0].projectLabel.has_value(), folders);
        QVERIFY(rows[0].isSelected);
        QVERIFY(!rows[1].isSelected);
        QCOMPARE(describe(rows[0].highlighted), u"a |[b]"_s);
        QVERIFY(rows[1].highlighted.isEmpty());
    }

    // A hit in the message that handed a meeting's transcript to the agent
    // reads as the conversation shows that message, not as the instructions
    // it carried; the task's other messages, and the opening message of a
    // task that only looks like a meeting's, keep their passages.
    void meetingNotesHitReadsAsTheConversation()
    {
        Fixture f;
        DaemonChatViewModel &m = f.model;
        const QString meeting = u"meeting-3f2b8c1e-8d4a-4b6e-9f1a-2c3d4e5f6a7b"_s;
        m.sessionSearch()->setSearchResults(
                {hit(meeting, 0, u"You are given a meeting >>>transcript<<<. Produce notes"_s),
                 hit(meeting, 2, u"The >>>notes<<< are saved."_s),
                 hit(u"meeting-notes"_s, 0, u"a >>>b<<<"_s)});
        const QList<SearchResultRow> rows = searchResultRows(m);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(describe(rows[0].highlighted), meetingTranscriptNotice());
        QVERIFY(!meetingTranscriptNotice().contains(u"Produce"_s));
        QCOMPARE(describe(rows[1].highlighted), u"The |[notes]| are saved."_s);
        QCOMPARE(describe(rows[2].highlighted), u"a |[b]"_s);
    }

    // 500 hits with 300-character snippets and four marks each: labels and
    // runs in a few milliseconds (the bench measures it closely).
    void fiveHundredRowsRebuildQuickly()
    {
        Fixture f;
        DaemonChatViewModel &m = f.model;
        m.setSupportsFolderGrouping(true);
        QString snippet;
        for (int i = 0; i < 4; ++i)
            snippet += QString(60, u'a') + u">>>match<<<"_s;
        snippet = snippet.left(300);
        QList<SearchResult> hits;
        for (int i = 0; i < 500; ++i)
            hits << hit(u"s"_s + QString::number(i), i, snippet,
                        u"/w/p"_s + QString::number(i % 7));
        m.sessionSearch()->setSearchResults(hits);
        (void)searchResultRows(m); // warms the folder cache
        QElapsedTimer timer;
        timer.start();
        const QList<SearchResultRow> rows = searchResultRows(m);
        QCOMPARE(rows.size(), 500);
        // A few milliseconds on an idle machine; bounded here for a loaded
        // one (bench_sidebar_search holds the figure).
        QVERIFY2(timer.elapsed() < 2000 * test::timeBudgetFactor,
                 qPrintable(QString::number(timer.elapsed())));
    }

    // ---- The search task.

    // Keys at 0, 100 and 200 ms: one search, 300 ms after the last.
    void quickTypingSearchesOnce()
    {
        seed(u"s1"_s, u"the quarterly report"_s);
        Harness h;
        h.type(u"r"_s);
        h.f.clock.advance(100);
        h.type(u"re"_s);
        h.f.clock.advance(100);
        h.type(u"rep"_s);
        h.f.clock.advance(299);
        settle();
        QCOMPARE(searches(), QStringList());
        h.f.clock.advance(1);
        QVERIFY(spin([&] { return h.list->count() == 1; }));
        QCOMPARE(searches(), QStringList {u"rep"_s});
        QCOMPARE(h.list->task()->runCount(), 3);
        QCOMPARE(describe(h.list->rows().first().highlighted), u"the quarterly |[rep]|ort"_s);
    }

    void spacesAndSingleLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("spaces only") << u"   "_s << QStringList();
        QTest::newRow("one letter") << u"a"_s << QStringList {u"a"_s};
        QTest::newRow("trimmed") << u"  a\t"_s << QStringList {u"a"_s};
    }
    void spacesAndSingleLetters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sent);
        Harness h;
        h.type(text);
        QCOMPARE(h.view->listState(), DaemonSidebarView::ListState::searchResults);
        h.f.clock.advance(299);
        settle();
        QCOMPARE(searches(), QStringList());
        h.f.clock.advance(1);
        // A search that goes out is waited for until answered; a fixed pause
        // can end before a busy machine's stand-in has even received it.
        if (sent.isEmpty())
            settle(300);
        else
            QVERIFY(spin(
                    [&] { return searches() == sent && !h.m().sessionSearch()->isSearching(); }));
        QCOMPARE(searches(), sent);
        QCOMPARE(h.list->count(), 0);
    }

    // Emptied during the pause: nothing is sent and the search state goes.
    void clearingDuringThePauseSendsNothing()
    {
        Harness h;
        h.m().sessionSearch()->setSearchResults({hit(u"old"_s, 1)});
        h.m().sessionSearch()->setSearchMatchIDs({u"m1"_s});
        h.m().sessionSearch()->setSearchMatchIndex(2);
        h.m().sessionSearch()->setActiveSearchQuery(u"old"_s);
        h.type(u"abc"_s);
        h.f.clock.advance(150);
        h.type(QString());
        QVERIFY(h.m().sessionSearch()->searchResults().isEmpty());
        QVERIFY(h.m().sessionSearch()->searchMatchIDs().isEmpty());
        QCOMPARE(h.m().sessionSearch()->searchMatchIndex(), 0);
        QVERIFY(!h.m().sessionSearch()->activeSearchQuery());
        QCOMPARE(h.view->listState(), DaemonSidebarView::ListState::list);
        h.list.reset(); // the list goes with the text
        h.f.clock.advance(1000);
        settle();
        QCOMPARE(searches(), QStringList());
    }

    // A status, agent or project filter change with text in the field
    // searches again, 300 ms later, under the new filter; the organisation
    // is no filter and searches nothing.
    void filterChangeSearchesAgain_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sentQuery");
        // The stand-in logs the query items sorted by name.
        QTest::newRow("status") << u"status"_s << u"q=report&scope=all"_s;
        QTest::newRow("agent") << u"agent"_s << u"agent=scout&q=report"_s;
        QTest::newRow("project") << u"project"_s << u"project_cwd=/w/app&q=report&scope=all"_s;
    }
    void filterChangeSearchesAgain()
    {
        QFETCH(QString, filter);
        QFETCH(QString, sentQuery);
        seed(u"s1"_s, u"report one"_s);
        Harness h;
        h.m().setSupportsFolderGrouping(true);
        h.type(u"report"_s);
        h.f.clock.advance(300);
        QVERIFY(spin([&] { return h.list->count() == 1; }));
        h.m().sidebarSessions()->setSessionListOrganization(SessionListOrganization::singleList);
        h.f.clock.advance(1000);
        settle();
        QCOMPARE(searches().size(), 1);
        if (filter == u"status")
            h.m().sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::inProgress);
        else if (filter == u"agent")
            h.m().sidebarSessions()->setSidebarAgentFilter(chattest::agent(u"scout"_s));
        else
            h.m().sidebarSessions()->setSidebarProjectFilterID(u"/w/app"_s);
        h.f.clock.advance(299);
        settle();
        QCOMPARE(searches().size(), 1);
        h.f.clock.advance(1);
        QVERIFY(spin([&] { return searches().size() == 2; }));
        const QJsonObject second = stub().lastRequest(u"/sessions/search"_s);
        QCOMPARE(QUrl::fromPercentEncoding(second.value(u"query"_s).toString().toUtf8()),
                 sentQuery);
        // s1 is neither running nor scout's nor in /w/app.
        QVERIFY(spin([&] { return h.list->count() == 0; }));
    }

    // A click opens the hit's session with the search text, which the
    // transcript's search then finds; the text and the list stay.
    void choosingAHitOpensItsSession()
    {
        Harness h;
        // The model reads the session files where the stand-in writes them.
        QVERIFY(QFile::link(m_engineHome->path(), h.f.dir.filePath(u"engine"_s)));
        seed(u"s-report"_s, u"Draft the report please"_s, u"writer"_s);
        h.m().setAgents({DaemonChatViewModel::AgentItem::defaultAgent(),
                         chattest::agent(u"writer"_s, u"Writer"_s)});
        h.type(u"report"_s);
        h.f.clock.advance(300);
        QVERIFY(spin([&] { return h.list->count() == 1; }));
        QCOMPARE(h.list->rows().first().metaLine(), u"Writer"_s);
        QVERIFY(!h.list->rows().first().isSelected);
        h.list->choose(0);
        QCOMPARE(h.navigations, 1);
        QVERIFY(spin([&] { return h.m().currentSessionID() == std::optional(u"s-report"_s); }));
        QVERIFY(spin([&] {
            return h.m().sessionSearch()->activeSearchQuery() == std::optional(u"report"_s);
        }));
        QVERIFY(!h.m().sessionSearch()->searchMatchIDs().isEmpty());
        QCOMPARE(h.m().sessionSearch()->searchQuery(), u"report"_s);
        QCOMPARE(h.view->listState(), DaemonSidebarView::ListState::searchResults);
        QVERIFY(spin([&] { return h.list->count() == 1 && h.list->rows().first().isSelected; }));
        h.list->choose(5); // out of range: nothing
        QCOMPARE(h.navigations, 1);
    }

    // ---- Faults.

    // The older search answers after the newer one: only the newer stays.
    void olderAnswerAfterNewerIsDropped()
    {
        seed(u"s-alpha"_s, u"alpha notes"_s);
        seed(u"s-beta"_s, u"beta notes"_s);
        stub().delayNext(u"GET"_s, u"/sessions/search"_s, 800, {{u"q"_s, u"alpha"_s}});
        Harness h;
        h.type(u"alpha"_s);
        h.f.clock.advance(300);
        QVERIFY(spin([&] { return searches().size() == 1; }));
        h.type(u"beta"_s);
        h.f.clock.advance(300);
        QVERIFY(spin([&] { return h.list->count() == 1; }));
        QCOMPARE(h.list->rows().first().result.sessionId, u"s-beta"_s);
        // The alpha run ends only once its late answer has come and been
        // dropped: waited for, where a fixed pause could end before it.
        QVERIFY(spin([] { return SidebarSearchTask::liveRunCount() == 0; }));
        QCOMPARE(h.list->count(), 1);
        QCOMPARE(h.list->rows().first().result.sessionId, u"s-beta"_s);
        QVERIFY(!h.m().sessionSearch()->isSearching());
    }

    void failingSearchShowsNoResultsAndNoError()
    {
        stub().failNext(u"GET"_s, u"/sessions/search"_s, 500, R"({"error":"boom"})");
        Harness h;
        h.m().sessionSearch()->setSearchResults({hit(u"old"_s, 1)});
        h.type(u"boom"_s);
        h.f.clock.advance(300);
        QVERIFY(spin(
                [&] { return searches().size() == 1 && !h.m().sessionSearch()->isSearching(); }));
        QVERIFY(spin([&] { return h.m().sessionSearch()->searchResults().isEmpty(); }));
        QCOMPARE(h.list->count(), 0);
        QVERIFY(!h.m().error());
    }

    // Destroyed while its run sleeps: the run ends at once, nothing is sent.
    void listDestroyedDuringThePause()
    {
        Harness h;
        h.type(u"abc"_s);
        h.f.clock.advance(100);
        h.type(u"abcd"_s); // a cancelled run waits for its queued resume
        QCOMPARE(SidebarSearchTask::liveRunCount(), 2);
        h.list.reset();
        QCOMPARE(SidebarSearchTask::liveRunCount(), 0);
        h.f.clock.advance(1000);
        settle();
        QCOMPARE(searches(), QStringList());
    }

    // Destroyed while its request is in flight: the model's search finishes
    // on its own and the run's frame goes with it.
    void listDestroyedDuringTheRequest()
    {
        seed(u"s1"_s, u"gamma"_s);
        stub().hold(u"search"_s, u"GET"_s, u"/sessions/search"_s);
        Harness h;
        h.type(u"gamma"_s);
        h.f.clock.advance(300);
        QVERIFY(spin([&] { return searches().size() == 1; }));
        QCOMPARE(SidebarSearchTask::liveRunCount(), 1);
        h.list.reset();
        stub().release(u"search"_s);
        QVERIFY(spin([&] { return !h.m().sessionSearch()->isSearching(); }));
        QVERIFY(spin([] { return SidebarSearchTask::liveRunCount() == 0; }));
        QCOMPARE(h.m().sessionSearch()->searchResults().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSidebarSearch)
#include "tst_sidebar_search.moc"

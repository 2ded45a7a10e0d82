// The run-status line, its tool pills and subtitle, the plan card, the queue
// notices and a queued row as views: which rows a status builds, the tool
// list that scrolls and follows its last row, and the row's hover rules.

#include "chat/ChatModelFixture.h"
#include "chat/model/ChatModelTypes.h"
#include "chat/screen/QueueNoticeRows.h"
#include "chat/screen/QueueNoticeTexts.h"
#include "chat/status/StreamingStatusRows.h"

#include "support/InlineQml.h"
#include "support/VisibleItem.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// In a static build nothing else refers to the plugin classes, so the linker could drop them and
// the QML imports would fail. These macros keep them linked in.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using Types = DaemonChatViewModelTypes;
using ToolState = Types::ToolRunStatus;

namespace {

// Without args the entry holds nullopt, which is not the same as an empty argument string.
Types::ToolStatusEntry tool(const QString &name, ToolState status,
                            std::optional<QString> args = std::nullopt)
{
    Types::ToolStatusEntry entry = Types::ToolStatusEntry::create(name, status);
    entry.args = std::move(args);
    return entry;
}

// Tools, a cloud sub-agent, task progress, a plan and a retry line.
Types::StreamingStatus busyStatus()
{
    Types::StreamingStatus status;
    Types::ToolStatusEntry read = tool(u"file_read"_qs, ToolState::completed);
    // The pill shows one decimal: 2.34 is expected as "(2.3s)".
    read.elapsed = 2.34;
    // The outer spaces are cut and the line break becomes a space. The break and the two spaces
    // after it give the three spaces in "# Notes   Friday".
    read.preview = u"  # Notes\n  Friday  "_qs;
    Types::ToolStatusEntry fetch = tool(u"web_fetch"_qs, ToolState::denied);
    // A denied tool gets a time too, so the test can tell that its pill hides the time and doesn't
    // merely lack one.
    fetch.elapsed = 1.2;
    // The spaces around the command are there to be trimmed; the pill is expected to read "ls
    // -la".
    status.toolStatuses = {tool(u"bash"_qs, ToolState::running, u" ls -la "_qs), read, fetch};
    status.cloudAgents = {Types::CloudAgentEntry::create(
            u"researcher"_qs, u"thinking"_qs, u"Reading"_qs, QDateTime::currentDateTimeUtc())};
    status.taskProgress = Types::TaskProgress {1, 3};
    status.pendingPlan = Types::CloudPlan {u"research_plan"_qs, u"1. Read\n2. Write"_qs, true};
    status.activityLine = u"Retrying request (attempt 2/5): rate limited"_qs;
    status.runState = Types::RunState::retrying(2);
    return status;
}

} // namespace

// The tests share one QML engine and one window, and each builds its own item inside that window.
// State goes in through properties and feeds, and the results are read back from child items found
// by name, so renaming an item in the QML breaks the lookups here.
class TestRunStatusViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // As a member it is destroyed before the QObject base deletes its children, so the window goes
    // before the engine.
    std::unique_ptr<QQuickWindow> m_window;

    // Puts the shared imports in front of the snippet and places the item in the window. The
    // callers take the result into a unique_ptr, which deletes it at the end of the test.
    QQuickItem *create(const QString &qml)
    {
        return test::createInlineItem(*m_engine, test::designAndChatImports() + qml,
                                      m_window->contentItem(), m_window->contentItem());
    }

    // Tests index into this list by row and compare whole lists, so the order of the result
    // matters as well as its content.
    static QList<QQuickItem *> findAll(QQuickItem *from, const QString &name)
    {
        return test::itemsNamed(from, name);
    }
    static QQuickItem *find(QQuickItem *from, const QString &name)
    {
        return test::itemNamed(from, name);
    }
    // Shown: visible itself and inside everything around it.
    static bool shown(QQuickItem *item) { return item && item->isVisible(); }
    // A missing item reads as an empty string. A check for empty text therefore needs an item
    // already known to exist, as with the subtitle below.
    static QString text(QQuickItem *item)
    {
        return item ? item->property("text").toString() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 700);
        // Quick lays out and polishes items as a shown window prepares its frames, so the position
        // checks need the window to be visible.
        m_window->show();
    }

    void lineShowsTheRowsOfItsStatus()
    {
        // Declared before the view, so it is destroyed after it and the view's feed pointer stays
        // valid.
        StreamingStatusFeed feed;
        std::unique_ptr<QQuickItem> view(create(u"StreamingStatusView { width: 700 }"_qs));
        QVERIFY(view);
        // Without a feed, and without a status, nothing is shown.
        QVERIFY(!shown(find(view.get(), u"toolList"_qs)));
        view->setProperty("feed", QVariant::fromValue(&feed));
        QVERIFY(!shown(find(view.get(), u"toolList"_qs)));
        QVERIFY(!shown(find(view.get(), u"RunStateSubtitle"_qs)));

        // The view takes the status over directly, so visibility and text are checked at once;
        // only the positions further down need a wait.
        feed.setStatus(busyStatus());
        QVERIFY(shown(find(view.get(), u"toolList"_qs)));
        const QList<QQuickItem *> pills = findAll(view.get(), u"ToolPillRow"_qs);
        QCOMPARE(pills.size(), 3);
        // The label is made from the tool name: "bash" reads "Running command".
        QCOMPARE(text(find(pills.at(0), u"toolLabel"_qs)), u"Running command"_qs);
        QCOMPARE(text(find(pills.at(0), u"toolStatusWord"_qs)), u"running…"_qs);
        QCOMPARE(text(find(pills.at(0), u"toolDetail"_qs)), u"ls -la"_qs);
        // A completed tool shows its time and no status word, a running one the word, and a denied
        // one the mark and the word without a time.
        QVERIFY(!shown(find(pills.at(1), u"toolStatusWord"_qs)));
        QCOMPARE(text(find(pills.at(1), u"toolElapsed"_qs)), u"(2.3s)"_qs);
        QCOMPARE(text(find(pills.at(1), u"toolDetail"_qs)), u"# Notes   Friday"_qs);
        QVERIFY(shown(find(pills.at(2), u"toolDeniedMark"_qs)));
        QVERIFY(!shown(find(pills.at(2), u"toolElapsed"_qs)));
        QCOMPARE(text(find(pills.at(2), u"toolStatusWord"_qs)), u"denied"_qs);

        QCOMPARE(findAll(view.get(), u"cloudAgentRow"_qs).size(), 1);
        QVERIFY(find(view.get(), u"CloudAgentElapsed"_qs));
        QVERIFY(shown(find(view.get(), u"taskProgress"_qs)));
        QVERIFY(shown(find(view.get(), u"blueprint"_qs)));
        // No browser use, and no model for the pill anyway.
        QVERIFY(!shown(find(view.get(), u"BrowserVisibilityPill"_qs)));
        QVERIFY(shown(find(view.get(), u"activitySection"_qs)));
        QVERIFY(shown(find(view.get(), u"activityDivider"_qs)));
        QVERIFY(shown(find(view.get(), u"retryRow"_qs)));
        // The activity text appears either as a retry row or as a plain line, never as both in the
        // two statuses checked here.
        QVERIFY(!shown(find(view.get(), u"activityLine"_qs)));
        // The retry line says it: no subtitle.
        QVERIFY(!shown(find(view.get(), u"RunStateSubtitle"_qs)));

        // Rows are in their order from top to bottom, once laid out.
        QTest::qWait(100);
        const QStringList order {u"toolList"_qs, u"cloudAgentRow"_qs, u"taskProgress"_qs,
                                 u"blueprint"_qs, u"activitySection"_qs};
        // Starts below zero, so a first row at the very top, y = 0, still counts as lower than the
        // start.
        double last = -1;
        for (const QString &name : order) {
            QQuickItem *item = find(view.get(), name);
            // An item's own y counts from its parent. Mapped into the view, rows with different
            // parents can be compared.
            const double y = item->mapToItem(view.get(), QPointF(0, 0)).y();
            QVERIFY2(y > last, qPrintable(name));
            last = y;
        }

        // A plain line without tools or agents, and the idle subtitle.
        Types::StreamingStatus plain;
        plain.activityLine = u"Reading the sources"_qs;
        plain.runState = Types::RunState::softIdle(QDateTime::currentDateTimeUtc(), 12);
        // Set so that the pill slot, still inactive further down, is held back by the absent view
        // model and not by an unused browser.
        plain.browserToolUsedThisTurn = true;
        feed.setStatus(plain);
        // The feed still holds the same view, so these checks also show that nothing of the busy
        // status is left behind.
        QVERIFY(!shown(find(view.get(), u"toolList"_qs)));
        QVERIFY(findAll(view.get(), u"cloudAgentRow"_qs).isEmpty());
        QVERIFY(!shown(find(view.get(), u"taskProgress"_qs)));
        QVERIFY(!shown(find(view.get(), u"blueprint"_qs)));
        // The divider parts the activity line from rows above it, and here there are none.
        QVERIFY(!shown(find(view.get(), u"activityDivider"_qs)));
        QCOMPARE(text(find(view.get(), u"activityLine"_qs)), u"Reading the sources"_qs);
        QVERIFY(shown(find(view.get(), u"activityLine"_qs)));
        // This pointer is used again after the state and the feed change, so the subtitle has to
        // stay the same item and only change its text.
        QQuickItem *subtitle = find(view.get(), u"RunStateSubtitle"_qs);
        QVERIFY(shown(subtitle));
        // The idle time starts at 12 and grows with the clock, so a second may pass before the
        // text is read: 12 and 13 are both accepted.
        QVERIFY(text(subtitle).startsWith(u"Still thinking… (12s idle)"_qs)
                || text(subtitle).startsWith(u"Still thinking… (13s idle)"_qs));
        // A change of the run state alone reaches the line; without a feed
        // the line is the active one and says nothing.
        plain.runState = Types::RunState::hardIdle();
        feed.setStatus(plain);
        QCOMPARE(text(subtitle), u"Agent stalled — tap Stop if needed"_qs);
        // The null pointer keeps the feed's type, so the variant matches the property.
        view->setProperty("feed", QVariant::fromValue<StreamingStatusFeed *>(nullptr));
        QVERIFY(!view->property("feed").value<QObject *>());
        QCOMPARE(text(subtitle), QString());
        view->setProperty("feed", QVariant::fromValue(&feed));
        // The feed kept its last status while detached, so attaching it again brings the text back
        // without another setStatus().
        QCOMPARE(text(subtitle), u"Agent stalled — tap Stop if needed"_qs);
        // The browser pill needs the model; placed, it draws nothing until
        // the browser runs.
        QQuickItem *pillSlot = find(view.get(), u"browserPillSlot"_qs);
        QVERIFY(pillSlot);
        QVERIFY(!pillSlot->property("active").toBool());
        chattest::Fixture chat;
        view->setProperty("viewModel", QVariant::fromValue(&chat.model));
        QVERIFY(pillSlot->property("active").toBool());
        // Being active and being shown are separate: the model loads the slot, while its
        // visibility waits for a running browser.
        QVERIFY(!shown(pillSlot));
    }

    void toolListScrollsFromFiveAndFollowsItsLastRow()
    {
        StreamingStatusFeed feed;
        std::unique_ptr<QQuickItem> view(create(u"StreamingStatusView { width: 700 }"_qs));
        QVERIFY(view);
        view->setProperty("feed", QVariant::fromValue(&feed));
        Types::StreamingStatus status;
        // Four tools must leave the list without scrolling; the ten added next make fourteen.
        for (int i = 0; i < 4; ++i)
            status.toolStatuses.append(tool(u"grep"_qs, ToolState::completed));
        feed.setStatus(status);
        QQuickItem *list = find(view.get(), u"toolList"_qs);
        QVERIFY(!list->property("scrolls").toBool());

        for (int i = 0; i < 10; ++i)
            status.toolStatuses.append(tool(u"grep"_qs, ToolState::completed));
        feed.setStatus(status);
        QVERIFY(list->property("scrolls").toBool());
        // Once it scrolls, the list keeps this fixed height and the rest is reached through
        // contentY.
        QCOMPARE(list->height(), 220.0);
        // The new last row comes into view at the bottom.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("contentY").toDouble() > 0, 20000);
        // The largest contentY there is: a content height of 600 in a list of 220 would give 380.
        // It is read after the list has begun to move, when the new rows count towards the content
        // height.
        const double bottom = list->property("contentHeight").toDouble() - list->height();
        QTRY_COMPARE_WITH_TIMEOUT(list->property("contentY").toDouble(), bottom, 20000);

        // A status change without a change of count does not scroll, and
        // the changed tool keeps its pill.
        list->setProperty("contentY", 0.0);
        // Pointers are kept here, so the comparison below fails if a pill was built anew, even
        // with the same text.
        const QList<QQuickItem *> pillsBefore = findAll(view.get(), u"ToolPillRow"_qs);
        status.toolStatuses.last().status = ToolState::running;
        feed.setStatus(status);
        QCOMPARE(findAll(view.get(), u"ToolPillRow"_qs), pillsBefore);
        QCOMPARE(text(find(pillsBefore.last(), u"toolStatusWord"_qs)), u"running…"_qs);
        // A scroll would take some time to show, so the position is read after a pause; without it
        // the check could pass too early.
        QTest::qWait(300);
        QCOMPARE(list->property("contentY").toDouble(), 0.0);
    }

    void queuedRowShowsItsEditButtonOnlyWhileHovered()
    {
        std::unique_ptr<QQuickItem> row(
                create(u"QueuedDraftRow { width: 500; displayText: \"Hello\";"
                       u" editHelp: \"Edit\"; retractHelp: \"Remove\" }"_qs));
        QVERIFY(row);
        // The row's type exists only in QML, so its signals have no C++ member pointers and are
        // connected by their text signature.
        QSignalSpy edits(row.get(), SIGNAL(edit()));
        QSignalSpy retracts(row.get(), SIGNAL(retract()));
        QQuickItem *editButton = find(row.get(), u"queuedDraftEdit"_qs);
        QQuickItem *removeButton = find(row.get(), u"queuedDraftRemove"_qs);
        QCOMPARE(text(find(row.get(), u"queuedDraftText"_qs)), u"Hello"_qs);
        // The button is hidden by opacity and switched off, not made invisible. An invisible item
        // would lose its place in a layout, and the text would shift on hover.
        QCOMPARE(editButton->opacity(), 0.0);
        QVERIFY(!editButton->isEnabled());
        // The hidden button keeps its place.
        QVERIFY(editButton->width() > 0);
        QVERIFY(removeButton->isEnabled());
        // Raises the button's signal through the meta-object, so the test needs no mouse position
        // and no laid-out row.
        QMetaObject::invokeMethod(removeButton, "clicked");
        QCOMPARE(retracts.size(), 1);

        // Hovering is set as a property, with no pointer event, so the result doesn't depend on
        // where the real cursor is.
        row->setProperty("isHovering", true);
        QCOMPARE(editButton->opacity(), 1.0);
        QVERIFY(editButton->isEnabled());
        QMetaObject::invokeMethod(editButton, "clicked");
        QCOMPARE(edits.size(), 1);
    }

    void queueNoticesShowOnlyWhatWaits()
    {
        // Outlives the view that lists it.
        QueuedDraftListModel drafts;
        std::unique_ptr<QQuickItem> notices(create(u"QueueNotices { width: 640 }"_qs));
        QVERIFY(notices);
        // Nothing queued, no model: no notice.
        QVERIFY(!notices->isVisible());
        // The height matters as well as the visibility: an empty notice must take no room around
        // it.
        QCOMPARE(notices->height(), 0.0);
        drafts.setRows({{u"d1"_qs, u"Later"_qs, u"Later"_qs}});
        notices->setProperty("queuedDrafts", QVariant::fromValue(&drafts));
        QVERIFY(notices->isVisible());
        QVERIFY(shown(find(notices.get(), u"queuedDraftsNotice"_qs)));
        // No list was set for external messages, so that notice stays hidden while its neighbour
        // shows.
        QVERIFY(!shown(find(notices.get(), u"externalQueueNotice"_qs)));
        QCOMPARE(text(find(notices.get(), u"queuedDraftsTitle"_qs)),
                 QueueNoticeTexts::current().draftTitle);
        // Kept to compare by pointer after the rewording. The id "d1" stays the same there, so the
        // model has to update the row in place, not remove and insert it.
        const QList<QQuickItem *> rows = findAll(notices.get(), u"QueuedDraftRow"_qs);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(text(find(rows.first(), u"queuedDraftText"_qs)), u"Later"_qs);
        // A reworded draft keeps its row.
        drafts.setRows({{u"d1"_qs, u"Later on"_qs, u"Later on"_qs}});
        QCOMPARE(findAll(notices.get(), u"QueuedDraftRow"_qs), rows);
        QCOMPARE(text(find(rows.first(), u"queuedDraftText"_qs)), u"Later on"_qs);
        // The model stays attached but is empty, which must hide the notices just as having no
        // model does.
        drafts.setRows({});
        QVERIFY(!notices->isVisible());
    }

    void planCardShowsItsTextOnly()
    {
        std::unique_ptr<QQuickItem> card(create(
                u"Blueprint { width: 400; plan: ({ type: \"approved\", content: \"\" }) }"_qs));
        QVERIFY(card);
        // The content is empty here, so its block stays hidden although a plan is set.
        QVERIFY(!shown(find(card.get(), u"planContent"_qs)));
        card->setProperty(
                "plan",
                QVariantMap {{u"type"_qs, u"Research_plan"_qs}, {u"content"_qs, u"1. Read"_qs}});
        QVERIFY(shown(find(card.get(), u"planContent"_qs)));
    }

    // The header by type, compared exactly; the executing line and the
    // check-mark header only for "approved".
    void planCardHeaderFollowsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        // "block" is true where the content isn't empty, whatever the type; "executing" depends on
        // the type alone.
        QTest::addColumn<bool>("block");
        QTest::addColumn<bool>("executing");
        const QString doc = u"doc.text.magnifyingglass"_qs;
        const QString check = u"checkmark.circle.fill"_qs;
        QTest::newRow("plan") << u"research_plan"_qs << u"1. Read"_qs << u"Research Plan"_qs << doc
                              << true << false;
        QTest::newRow("updated") << u"research_plan_updated"_qs << u"2. Write"_qs
                                 << u"Updated Research Plan"_qs << doc << true << false;
        // This row and the next differ only in the content: the executing line stays in both, the
        // text block comes only with text.
        QTest::newRow("approved, empty")
                << u"approved"_qs << QString() << u"Plan Approved"_qs << check << false << true;
        QTest::newRow("approved, text")
                << u"approved"_qs << u"1. Read"_qs << u"Plan Approved"_qs << check << true << true;
        // The capital letter makes this an unknown type, so it gets the plain "Plan" title, the
        // document icon and no executing line.
        QTest::newRow("case differs")
                << u"Approved"_qs << QString() << u"Plan"_qs << doc << false << false;
        // The beginning of a known type isn't enough for a match, and an empty type, in the row
        // below, gets the same general header.
        QTest::newRow("prefix") << u"research"_qs << u"x"_qs << u"Plan"_qs << doc << true << false;
        QTest::newRow("none") << QString() << u"x"_qs << u"Plan"_qs << doc << true << false;
    }

    void planCardHeaderFollowsType()
    {
        QFETCH(QString, type);
        QFETCH(QString, content);
        std::unique_ptr<QQuickItem> card(create(u"Blueprint { width: 400 }"_qs));
        QVERIFY(card);
        card->setProperty("plan", QVariantMap {{u"type"_qs, type}, {u"content"_qs, content}});
        // QTEST compares the value with the column of that name in the current data row, so the
        // names here must match those given to addColumn.
        QTEST(text(find(card.get(), u"planTitle"_qs)), "title");
        QTEST(find(card.get(), u"planHeaderIcon"_qs)->property("name").toString(), "icon");
        QTEST(shown(find(card.get(), u"planContent"_qs)), "block");
        QTEST(shown(find(card.get(), u"planExecuting"_qs)), "executing");
    }

    void planCardCutsLongTextAfterTwentyLines()
    {
        QStringList lines;
        for (int i = 1; i <= 30; ++i)
            lines << u"step %1"_qs.arg(i);
        std::unique_ptr<QQuickItem> card(create(u"Blueprint { width: 400 }"_qs));
        card->setProperty("plan",
                          QVariantMap {{u"type"_qs, u"research_plan"_qs},
                                       {u"content"_qs, lines.join(u'\n')}});
        QQuickItem *block = find(card.get(), u"planContent"_qs);
        QVERIFY(shown(block));
        // The text is taken as the first child of the block, so an item put before it in the QML
        // would break this. value(0) gives null for an empty list, which the next check catches.
        QQuickItem *body = block->childItems().value(0);
        QVERIFY(body);
        // Thirty lines go in and twenty are laid out. The truncated flag then tells a real cut
        // from a text that simply ends there.
        QCOMPARE(body->property("lineCount").toInt(), 20);
        QVERIFY(body->property("truncated").toBool());
    }
};

// Windows and Quick items need a GUI application, so the variant without one won't do here.
QTEST_MAIN(TestRunStatusViews)
#include "tst_run_status_line_views.moc"

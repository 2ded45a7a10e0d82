// The native message table's rows: partial reloads for same ids (any shown
// field, at its index), full reloads for changed ids, answered approvals,
// the 96-point bottom rule, the scroll trigger, the editing and jump
// notifications, width changes and the visible-message report.
#include "chat/messagelist/MessageTableModel.h"
#include "chat/transcript/MessageNavigation.h"
#include "platform/AppNotifications.h"
#include "support/QueuedWork.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;

namespace {

// Drives a MessageTableModel through a fake data source and checks, with signal spies, which rows
// it resets, reloads, measures or asks the view to scroll to. A test publishes a list; the source
// stores it and then emits messagesChanged, and the model compares it with the rows it had. Row
// changes are checked as soon as publish returns, while scroll requests, width changes and the
// visible-message report arrive later, so those checks wait or run the queued work first. Editing,
// jump and visible-message traffic goes through the one shared AppNotifications object, not
// through the source.
class TableFakeSource final : public MessageTableDataSource
{
public:
    // Writing to this field directly tells the model nothing; it learns of a new list when
    // publish() emits the signal.
    QList<Message> list;
    // Holds approval request ids, not message ids: the approval test inserts "req" for the message
    // "a1".
    QSet<QString> resolved;
    QHash<QString, QList<ParsedCitation>> citationsByID;

    QList<Message> messages() const override { return list; }
    // Null for every id, so the model gets no parsed Markdown from this source and has to measure
    // its rows without it.
    const ParsedMarkdown *renderedContent(const QString &) const override { return nullptr; }
    QList<ParsedCitation> citations(const QString &id) const override
    {
        // An id with no entry gives an empty list.
        return citationsByID.value(id);
    }
    bool isApprovalResolved(const QString &id) const override { return resolved.contains(id); }

    // Takes the list by value, so a test can pass source.list itself to publish the same messages
    // again.
    void publish(QList<Message> next)
    {
        // The list must be in place before the signal, because a directly connected receiver reads
        // messages() while the signal is being emitted.
        list = std::move(next);
        Q_EMIT messagesChanged();
    }
};

// Sets only the id, the author's id and the text. Everything else keeps its default, so a test
// that changes one field afterwards knows it is the only difference.
Message tableMessage(const QString &id, const QString &author = u"agent-a"_qs,
                     const QString &content = u"text"_qs)
{
    Message m;
    m.id = id;
    m.author.id = author;
    m.content = content;
    return m;
}

// Ids are m0, m1 and so on; even rows are by "local" and odd ones by "agent-a". With two messages
// the last row is therefore the agent's, which the growing reply in bottomRule() builds on.
QList<Message> tableConversation(int count)
{
    QList<Message> list;
    for (int i = 0; i < count; ++i)
        list << tableMessage(u"m%1"_qs.arg(i), i % 2 == 0 ? u"local"_qs : u"agent-a"_qs);
    return list;
}

// Rows that dataChanged touched, one entry a signal.
QList<int> changedRows(const QSignalSpy &spy)
{
    QList<int> rows;
    // Argument 0 is the top-left index and the bottom-right one is not read: one signal spanning
    // rows 0 to 2 would give {0}, not {0, 1, 2}.
    for (const QList<QVariant> &args : spy)
        rows << args.at(0).toModelIndex().row();
    return rows;
}

} // namespace

// Each test builds its own source and model, so no rows or caches carry over. Where both are
// locals, the source is declared first and so outlives the model. The model tester beside them
// turns a breach of the item model's signal protocol, such as a row count changing unannounced,
// into a test failure.
class TestMessageTableModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstUpdateReloadsAllAndScrollsToBottom()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        model.setScrollGeometry(0, 500, 0);
        QSignalSpy bottom(&model, &MessageTableModel::scrollToBottomRequested);
        // Made after the source is attached, so the single reset counted below is the one from
        // publish().
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        source.publish(tableConversation(3));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(reset.size(), 1);
        // The reset is there once publish returns, but the scroll request comes later, hence the
        // wait. The long limit only costs time when the test fails.
        QTRY_COMPARE_WITH_TIMEOUT(bottom.size(), 1, 20000);
    }

    void emptyListScrollsNowhere()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setScrollGeometry(0, 500, 0);
        // Made before the source is attached, unlike in the test above, so a scroll request caused
        // by attaching an empty source would be counted too.
        QSignalSpy bottom(&model, &MessageTableModel::scrollToBottomRequested);
        model.setDataSource(&source);
        model.setScrollTrigger(1);
        test::runQueuedWork();
        QCOMPARE(bottom.size(), 0);
        // Row 0 does not exist in an empty table; asking for its height must still answer, with
        // 44.
        QCOMPARE(model.heightOfRow(0), 44.0);
    }

    void sameIDsReloadOnlyChangedRows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("content") << u"content"_qs;
        QTest::newRow("author name") << u"author"_qs;
        QTest::newRow("timestamp") << u"timestamp"_qs;
        QTest::newRow("attachments") << u"attachments"_qs;
        QTest::newRow("agent action") << u"action"_qs;
    }
    void sameIDsReloadOnlyChangedRows()
    {
        QFETCH(QString, field);
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish(tableConversation(4));
        // Measuring the row fills its cached height. Without this the last check would pass for a
        // row that was never cached.
        model.heightOfRow(2);
        QVERIFY(model.hasCachedHeight(u"m2"_qs));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        QList<Message> next = source.list;
        Message &m = next[2];
        // The last branch takes any other name, so a new data row without a branch of its own
        // would test the agent action again.
        if (field == u"content")
            m.content += u" more"_qs;
        else if (field == u"author")
            m.author.name = u"Renamed"_qs;
        else if (field == u"timestamp")
            m.timestamp = QDateTime::currentDateTimeUtc();
        else if (field == u"attachments")
            m.attachments = QList<Attachment> {Attachment {}};
        else {
            AgentAction action;
            action.label = u"Working"_qs;
            m.agentAction = action;
        }
        source.publish(next);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changedRows(changed), QList<int> {2});
        // The first publish was a full reload and is not part of this count.
        QCOMPARE(model.reloadedRowCount(), 1);
        QVERIFY(!model.hasCachedHeight(u"m2"_qs));
    }

    void unshownChangesReloadNothing()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish(tableConversation(2));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QList<Message> next = source.list;
        // The usage is not among the fields a row shows, so the message differs but its row must
        // stay untouched.
        next[1].usage = UsageInfo {};
        source.publish(next);
        QCOMPARE(changed.size(), 0);
    }

    void duplicateIDsReloadTheirOwnIndex()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish({tableMessage(u"d"_qs), tableMessage(u"x"_qs), tableMessage(u"d"_qs)});
        // Looking up a repeated id gives its last row, here 2 and not 0.
        QCOMPARE(model.rowOfMessage(u"d"_qs), 2);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QList<Message> next = source.list;
        next[0].content = u"changed"_qs;
        source.publish(next);
        // The change is at index 0. A reload that found its row through the id would report row 2
        // and leave the changed one stale.
        QCOMPARE(changedRows(changed), QList<int> {0});
    }

    void changedIDsResetCachesAndEdits()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish(tableConversation(2));
        // Caches a height for m0 so that the check after the reset has something to lose.
        model.heightOfRow(0);
        platform::AppNotifications::shared().vdMessageEditingChanged(
                MessageNavigation::editingInfo(u"m0"_qs, true, u"draft"_qs));
        QCOMPARE(model.editingText(u"m0"_qs), std::optional<QString>(u"draft"_qs));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QList<Message> next = source.list;
        // m0 itself does not change. A different list of ids is enough to drop every row's cached
        // height and draft.
        next.append(tableMessage(u"m9"_qs));
        source.publish(next);
        QCOMPARE(reset.size(), 1);
        // One full reload for the first publish and one for the added message.
        QCOMPARE(model.fullReloadCount(), 2);
        QVERIFY(!model.hasCachedHeight(u"m0"_qs));
        QCOMPARE(model.editingText(u"m0"_qs), std::nullopt);
    }

    void answeredApprovalReloadsItsRow()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        Message m = tableMessage(u"a1"_qs);
        AgentAction action;
        action.type = AgentAction::ActionType::approval;
        ApprovalInfo info;
        info.requestID = u"req"_qs;
        action.approval = info;
        m.agentAction = action;
        source.publish({tableMessage(u"u"_qs, u"local"_qs), m});
        // The height while the request is open; once answered, the row is 16 lower.
        const double open = model.heightOfRow(1);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // Answered with no other change of the message: the row reloads once,
        // whether the source says so or publishes the same list again.
        source.resolved.insert(u"req"_qs);
        Q_EMIT source.approvalsChanged();
        QCOMPARE(changedRows(changed), QList<int> {1});
        QCOMPARE(model.heightOfRow(1), open - 16);
        source.publish(source.list);
        QCOMPARE(changed.size(), 1);

        // The way back: a request that is open again reloads the row too, found by comparing on
        // publish, with no approvalsChanged. The spy still holds the first signal, hence two
        // entries.
        source.resolved.clear();
        source.publish(source.list);
        QCOMPARE(changedRows(changed), (QList<int> {1, 1}));
    }

    void bottomRule_data()
    {
        QTest::addColumn<double>("contentY");
        QTest::addColumn<bool>("near");
        // The view is 500 high and the content 2000. At 1404 the view ends at 1904, which leaves
        // 96 below it and still counts as near; at 1403 it leaves 97 and does not.
        QTest::newRow("1404 is near") << 1404.0 << true;
        QTest::newRow("1403 is not") << 1403.0 << false;
        QTest::newRow("at the end") << 1500.0 << true;
    }
    void bottomRule()
    {
        QFETCH(double, contentY);
        QFETCH(bool, near);
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish(tableConversation(2));
        model.setScrollGeometry(contentY, 500, 2000);
        QCOMPARE(model.isNearBottom(), near);
        // That request has to be out before the spy is made, or it would be counted as the growing
        // reply's.
        QTest::qWait(10); // the first update's scroll

        // A growing reply follows the bottom only from near it.
        QSignalSpy bottom(&model, &MessageTableModel::scrollToBottomRequested);
        QList<Message> next = source.list;
        next[1].content += u" and more"_qs;
        source.publish(next);
        // Running the queued work makes the zero case meaningful: a request still waiting would
        // otherwise be missed.
        test::runQueuedWork();
        QCOMPARE(bottom.size(), near ? 1 : 0);
    }

    void scrollTrigger()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish(tableConversation(2));
        // Leaves 4900 below the view, far from the bottom, so the scrolls that follow come from
        // the trigger and not from the bottom rule.
        model.setScrollGeometry(0, 100, 5000);
        QTest::qWait(10); // the first update's scroll
        QSignalSpy bottom(&model, &MessageTableModel::scrollToBottomRequested);
        model.setScrollTrigger(0);
        test::runQueuedWork();
        QCOMPARE(bottom.size(), 0);
        model.setScrollTrigger(3);
        QTRY_COMPARE_WITH_TIMEOUT(bottom.size(), 1, 20000);
        model.setScrollTrigger(4);
        QTRY_COMPARE_WITH_TIMEOUT(bottom.size(), 2, 20000);
        // The same value again is no change and asks for no scroll.
        model.setScrollTrigger(4);
        test::runQueuedWork();
        QCOMPARE(bottom.size(), 2);
    }

    void editingNotifications_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<bool>("keepsDraft");
        QTest::addColumn<bool>("remeasures");
        QTest::newRow("editing with content")
                << MessageNavigation::editingInfo(u"m1"_qs, true, u"a\nb\nc"_qs) << true << true;
        // Without content there is no draft to keep, yet the row is measured again and stays at
        // 86.
        QTest::newRow("editing without content")
                << QVariantMap {{u"messageID"_qs, u"m1"_qs}, {u"editing"_qs, true}} << false
                << true;
        QTest::newRow("ended") << MessageNavigation::editingInfo(u"m1"_qs, false) << false << true;
        QTest::newRow("id not text")
                << QVariantMap {{u"messageID"_qs, 7}, {u"editing"_qs, true}} << false << false;
        // The key is spelled "messageId" here, while the model reads "messageID", so the
        // notification is ignored.
        QTest::newRow("page key") << QVariantMap {{u"messageId"_qs, u"m1"_qs}} << false << false;
        QTest::newRow("no info") << QVariantMap {} << false << false;
    }
    void editingNotifications()
    {
        QFETCH(QVariantMap, info);
        QFETCH(bool, keepsDraft);
        QFETCH(bool, remeasures);
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish({tableMessage(u"m0"_qs), tableMessage(u"m1"_qs, u"local"_qs, u"hi"_qs)});
        // The height with the text "hi". The three-line draft raises it to 140, and every other
        // case must come back to 86.
        QCOMPARE(model.heightOfRow(1), 86.0);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        platform::AppNotifications::shared().vdMessageEditingChanged(info);
        QCOMPARE(model.editingText(u"m1"_qs).has_value(), keepsDraft);
        QCOMPARE(changedRows(changed), remeasures ? QList<int> {1} : QList<int> {});
        QCOMPARE(model.heightOfRow(1), keepsDraft ? 140.0 : 86.0);
    }

    void jumpToMessage()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish(tableConversation(5));
        model.setScrollGeometry(0, 100, 1000);
        QSignalSpy jump(&model, &MessageTableModel::scrollToRowRequested);
        auto &notifications = platform::AppNotifications::shared();
        notifications.vdScrollToMessage(MessageNavigation::scrollToMessageInfo(u"unknown"_qs));
        notifications.vdScrollToMessage({{u"messageID"_qs, 3}});
        notifications.vdScrollToMessage({});
        // An unknown id, an id that is a number and an empty map are all ignored without a
        // request.
        QCOMPARE(jump.size(), 0);
        notifications.vdScrollToMessage(MessageNavigation::scrollToMessageInfo(u"m3"_qs));
        // No wait is needed: the model asks for the jump while the notification is being
        // delivered.
        QCOMPARE(jump.size(), 1);
        QCOMPARE(jump.first().first().toInt(), 3);
    }

    void widthChanges()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        source.publish(tableConversation(3));
        model.setViewWidth(600);
        QTest::qWait(10); // the first width's height notes
        // Fills the cache at width 600, so the checks below can tell kept heights from dropped
        // ones.
        model.heightOfRow(0);
        model.heightOfRow(1);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // A change of 0.4 keeps the heights and signals nothing.
        model.setViewWidth(600.4);
        QVERIFY(model.hasCachedHeight(u"m0"_qs));
        test::runQueuedWork();
        QCOMPARE(changed.size(), 0);
        model.setViewWidth(601);
        // The cached heights go at once, while the row signals follow later, one for each row,
        // including row 2, which this test did not measure.
        QVERIFY(!model.hasCachedHeight(u"m0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(changedRows(changed), (QList<int> {0, 1, 2}), 20000);
    }

    void visibleMessageReport()
    {
        TableFakeSource source;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(&source);
        // The messages by "local" are in rows 1 and 3; the report names one of these and passes
        // over the agent's.
        source.publish({tableMessage(u"a0"_qs), tableMessage(u"u1"_qs, u"local"_qs),
                        tableMessage(u"a2"_qs), tableMessage(u"u3"_qs, u"local"_qs)});
        model.setScrollGeometry(0, 100, 1000);
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdVisibleMessageChanged);

        // Three movements within 100 ms: one report, 100 ms after the last.
        model.noteScrolled(0, 1);
        model.noteScrolled(2, 3);
        model.noteScrolled(0, 2);
        QTest::qWait(50);
        QCOMPARE(posted.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 1, 20000);
        // The last range decides: rows 0 to 2 hold u1, whereas the range before it, rows 2 to 3,
        // holds only u3.
        QCOMPARE(posted.first().first().toMap().value(u"messageID"_qs).toString(), u"u1"_qs);

        // The same user message again, and a range without one: nothing.
        model.noteScrolled(1, 2);
        // Sends a waiting report now, which spares the test the 100 ms.
        model.flushVisibleReport();
        model.noteScrolled(2, 2);
        model.flushVisibleReport();
        QCOMPARE(posted.size(), 1);
        // Row 3 brings u3 into view, a different message from the last one reported, so this one
        // is posted.
        model.noteScrolled(2, 3);
        model.flushVisibleReport();
        QCOMPARE(posted.size(), 2);
    }

    void destroyedBeforeReportAndScroll()
    {
        TableFakeSource source;
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdVisibleMessageChanged);
        {
            MessageTableModel model;
            const QAbstractItemModelTester tester(
                    &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            model.setDataSource(&source);
            source.publish(tableConversation(3));
            model.setScrollGeometry(0, 100, 1000);
            // This and the next two lines each leave delayed work behind: a report, a scroll
            // request and the height signals. The model is destroyed before they are due, and none
            // may run on it afterwards.
            model.noteScrolled(0, 2);
            model.setScrollTrigger(9);
            model.setViewWidth(700);
        }
        // Longer than the report's 100 ms, so a timer that outlived the model would have fired by
        // now.
        QTest::qWait(150);
        QCOMPARE(posted.size(), 0);
        // The source outliving the table publishes into nothing.
        source.publish(tableConversation(4));
    }

    void sourceGoneAnswersNothing()
    {
        // On the heap, so that it can be deleted while the model is still in use.
        auto *source = new TableFakeSource;
        MessageTableModel model;
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(source);
        source->publish(tableConversation(2));
        delete source;
        QCOMPARE(model.dataSource(), nullptr);
        // The rows stay when the source goes, so the count the view knows remains true and a row
        // can still be measured. Only the next update() empties the table.
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.heightOfRow(0) >= 44);
        model.update();
        QCOMPARE(model.rowCount(), 0);
    }
};

// Runs on a QCoreApplication, so what these tests make the model do must not need a
// QGuiApplication or a display.
QTEST_GUILESS_MAIN(TestMessageTableModel)
#include "tst_message_table_model.moc"

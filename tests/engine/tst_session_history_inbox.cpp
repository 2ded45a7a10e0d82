/*
 * Feeds hand-built daemon events into an inbox view model and checks the list of open approval
 * requests, the remembered resolved ids, the channel filter and the change signals. Every test
 * makes its own inbox, so the clock is the one thing they share. A request enters through handle()
 * and leaves through a resolved event. An id remembered as resolved then keeps later requests with
 * that id out of the list.
 */
#include "engine/history/MessagesInboxViewModel.h"
#include "platform/Clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantor;

namespace {

DaemonEvent request(const QString &id, std::optional<QString> title = u"Run ls"_qs,
                    std::optional<QString> ts = std::nullopt)
{
    DaemonEvent::ApprovalRequest r;
    r.requestID = id;
    r.sessionID = u"s-" + id;
    r.agent = u"research"_qs;
    r.tool = u"bash"_qs;
    r.title = std::move(title);
    r.source = u"slack"_qs;
    r.args = u"ls"_qs;
    r.flags = {u"always_allow_disabled"_qs};
    r.ts = std::move(ts);
    return DaemonEvent {r};
}

DaemonEvent resolved(const QString &id)
{
    return DaemonEvent {DaemonEvent::ApprovalResolved {id, u"allow"_qs, u"user"_qs}};
}

// Keeps the list's order, so one comparison checks both which requests are open and where they
// stand.
QStringList ids(const MessagesInboxViewModel &inbox)
{
    QStringList out;
    for (const TodoItem &item : inbox.todos())
        out.append(item.id);
    return out;
}

} // namespace

class TestSessionHistoryInbox : public QObject
{
    Q_OBJECT

private slots:
    void newestFirstAndReplacedInPlace();
    void todoFields_data();
    void todoFields();
    void resolvedRequestsStayAway();
    void resolveEdgeCases();
    void forgetsTheOldestAfter500();
    void otherEventsAreIgnored();
    void channelFilter();

private:
    // The data rows store now() before the test function runs. They match the inbox's later stamp
    // because no test here moves the clock.
    platform::ManualClock m_clock;
};

void TestSessionHistoryInbox::newestFirstAndReplacedInPlace()
{
    MessagesInboxViewModel inbox(m_clock);
    QSignalSpy changes(&inbox, &MessagesInboxViewModel::todosChanged);
    inbox.handle(request(u"r1"_qs));
    inbox.handle(request(u"r2"_qs));
    QCOMPARE(ids(inbox), (QStringList {u"r2"_qs, u"r1"_qs}));
    // A known id is updated where it stands instead of moving to the front. The three signals are
    // two arrivals and this change of title.
    inbox.handle(request(u"r1"_qs, u"Second title"_qs));
    QCOMPARE(ids(inbox), (QStringList {u"r2"_qs, u"r1"_qs}));
    QCOMPARE(inbox.todos()[1].title, u"Second title"_qs);
    QCOMPARE(changes.count(), 3);
    // The same values again change nothing and tell nobody.
    inbox.handle(request(u"r1"_qs, u"Second title"_qs));
    QCOMPARE(changes.count(), 3);
    QCOMPARE(ids(inbox), (QStringList {u"r2"_qs, u"r1"_qs}));
}

void TestSessionHistoryInbox::todoFields_data()
{
    QTest::addColumn<std::optional<QString>>("title");
    QTest::addColumn<std::optional<QString>>("ts");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<QDateTime>("expectedTime");
    using O = std::optional<QString>;
    const QDateTime stamped(QDate(2025, 3, 1), QTime(9, 30, 15), Qt::UTC);
    QTest::newRow("title") << O(u"Run ls"_qs) << O() << u"Run ls"_qs << m_clock.now();
    // With no title, the tool's name "bash" takes its place.
    QTest::newRow("tool as title") << O() << O() << u"bash"_qs << m_clock.now();
    // Milliseconds must survive the parsing: 09:30:15.250 is the stamped time plus 250.
    QTest::newRow("fraction") << O(u"t"_qs) << O(u"2025-03-01T09:30:15.250Z"_qs) << u"t"_qs
                              << stamped.addMSecs(250);
    QTest::newRow("whole seconds")
            << O(u"t"_qs) << O(u"2025-03-01T09:30:15Z"_qs) << u"t"_qs << stamped;
    // A time that can't be parsed counts as absent, so the item gets the clock's time and not an
    // invalid one.
    QTest::newRow("unreadable time")
            << O(u"t"_qs) << O(u"yesterday"_qs) << u"t"_qs << m_clock.now();
}

void TestSessionHistoryInbox::todoFields()
{
    QFETCH(std::optional<QString>, title);
    QFETCH(std::optional<QString>, ts);
    QFETCH(QString, expectedTitle);
    QFETCH(QDateTime, expectedTime);
    MessagesInboxViewModel inbox(m_clock);
    inbox.handle(request(u"r1"_qs, title, ts));
    const TodoItem &item = inbox.todos().first();
    QCOMPARE(item.title, expectedTitle);
    QCOMPARE(item.timestamp, expectedTime);
    QCOMPARE(item.sessionID, std::optional<QString>(u"s-r1"_qs));
    QCOMPARE(item.agent, u"research"_qs);
    QCOMPARE(item.bucket, ChannelBucket::slack);
    QCOMPARE(item.flags, QStringList {u"always_allow_disabled"_qs});

    // With just an id and a tool set, the agent is empty, the session stays unset rather than
    // empty, and the bucket falls to direct.
    DaemonEvent::ApprovalRequest bare;
    bare.requestID = u"r2"_qs;
    bare.tool = u"grep"_qs;
    const TodoItem plain = TodoItem::fromApprovalRequest(bare, m_clock.now());
    QCOMPARE(plain.agent, QString());
    QCOMPARE(plain.bucket, ChannelBucket::direct);
    QCOMPARE(plain.sessionID, std::nullopt);
}

void TestSessionHistoryInbox::resolvedRequestsStayAway()
{
    MessagesInboxViewModel inbox(m_clock);
    inbox.handle(request(u"r1"_qs));
    inbox.handle(request(u"r2"_qs));
    inbox.handle(resolved(u"r1"_qs));
    QCOMPARE(ids(inbox), QStringList {u"r2"_qs});
    QVERIFY(inbox.resolvedRequestIDs().contains(u"r1"_qs));
    // The same request delivered again after its resolution must not reopen it.
    inbox.handle(request(u"r1"_qs));
    QCOMPARE(ids(inbox), QStringList {u"r2"_qs});
}

void TestSessionHistoryInbox::resolveEdgeCases()
{
    MessagesInboxViewModel inbox(m_clock);
    inbox.handle(request(u"r1"_qs));
    QSignalSpy resolvedChanges(&inbox, &MessagesInboxViewModel::resolvedRequestIDsChanged);
    // An empty id is ignored: nothing is remembered and no signal goes out.
    inbox.resolve({});
    QCOMPARE(ids(inbox), QStringList {u"r1"_qs});
    QVERIFY(inbox.resolvedRequestIDs().isEmpty());
    QCOMPARE(resolvedChanges.count(), 0);
    // An id without an open request is remembered all the same, which covers a resolution that
    // arrives before its request.
    inbox.resolve(u"nothing-here"_qs);
    QCOMPARE(inbox.resolvedRequestIDOrder(), QStringList {u"nothing-here"_qs});
    QCOMPARE(ids(inbox), QStringList {u"r1"_qs});
    // Remembering twice keeps one entry.
    inbox.rememberResolved(u"nothing-here"_qs);
    QCOMPARE(inbox.resolvedRequestIDOrder().size(), 1);
    QCOMPARE(resolvedChanges.count(), 1);
}

void TestSessionHistoryInbox::forgetsTheOldestAfter500()
{
    MessagesInboxViewModel inbox(m_clock);
    // Runs 501 times, from id-0 to id-500, one more than is kept, so exactly id-0 drops out.
    for (int i = 0; i <= 500; ++i)
        inbox.resolve(u"id-" + QString::number(i));
    QCOMPARE(inbox.resolvedRequestIDOrder().size(), 500);
    QCOMPARE(inbox.resolvedRequestIDs().size(), 500);
    QCOMPARE(inbox.resolvedRequestIDOrder().first(), u"id-1"_qs);
    QVERIFY(!inbox.resolvedRequestIDs().contains(u"id-0"_qs));
    // id-0 is forgotten and can show again, while id-1 is still remembered and stays out.
    inbox.handle(request(u"id-0"_qs));
    inbox.handle(request(u"id-1"_qs));
    QCOMPARE(ids(inbox), QStringList {u"id-0"_qs});
}

void TestSessionHistoryInbox::otherEventsAreIgnored()
{
    MessagesInboxViewModel inbox(m_clock);
    inbox.handle(request(u"r1"_qs));
    QSignalSpy changes(&inbox, &MessagesInboxViewModel::todosChanged);
    // Both question events reuse the id of the open approval, so matching by id alone would alter
    // or remove it.
    DaemonEvent::QuestionRequest question;
    question.requestID = u"r1"_qs;
    inbox.handle(DaemonEvent {question});
    DaemonEvent::QuestionResolved answered;
    answered.requestID = u"r1"_qs;
    inbox.handle(DaemonEvent {answered});
    QCOMPARE(ids(inbox), QStringList {u"r1"_qs});
    QCOMPARE(changes.count(), 0);
    QVERIFY(inbox.resolvedRequestIDs().isEmpty());
}

void TestSessionHistoryInbox::channelFilter()
{
    MessagesInboxViewModel inbox(m_clock);
    QSignalSpy changes(&inbox, &MessagesInboxViewModel::channelFilterChanged);
    QCOMPARE(inbox.channelFilter(), ChannelBucket::all);
    inbox.setChannelFilter(ChannelBucket::all);
    QCOMPARE(changes.count(), 0);
    // setProperty() returns true just for a declared property that took the value, so this also
    // checks that the filter can be written as text.
    QVERIFY(inbox.setProperty("channelFilter", u"slack"_qs));
    QCOMPARE(inbox.channelFilter(), ChannelBucket::slack);
    // Unknown text leaves the filter at slack without a signal, so the count stays at the one from
    // the property write.
    inbox.setChannelFilterText(u"nonsense"_qs);
    QCOMPARE(inbox.channelFilter(), ChannelBucket::slack);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(inbox.property("channelFilter").toString(), u"slack"_qs);
}

QTEST_GUILESS_MAIN(TestSessionHistoryInbox)
#include "tst_session_history_inbox.moc"

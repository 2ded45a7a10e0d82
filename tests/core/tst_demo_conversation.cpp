/*
 * Holds the built-in demo conversation to its exact content and checks how MockMessageProvider
 * dates it. A ManualClock and an explicit time zone fix the day, and the messages are expected at
 * set offsets from 09:00 of that day. Tests read either through the asynchronous fetchMessages,
 * one channel at a time, or through data(), flattened by id with thread replies. Sending is
 * covered too: it returns a finished message but leaves the conversation as it was.
 */
#include "core/DemoConversation.h"
#include "platform/Clock.h"

#include <QSet>
#include <QTest>

using namespace vantor;

namespace {

// Blocks until the coroutine finishes, so that tests can stay plain functions. QCoro::waitFor runs
// an event loop for this, which needs the application object made by QTEST_GUILESS_MAIN.
QList<Message> fetch(MessageProvider &provider, const QString &channel)
{
    return QCoro::waitFor(provider.fetchMessages(channel));
}

// The trailing Z in the text makes the result UTC, so expected times do not depend on the zone of
// the machine.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Every message of the conversation, thread replies included, by id.
QMap<QString, Message> byId(const MockMessageProvider &provider)
{
    // Ids must be unique over all channels and replies: a repeated id would replace the earlier
    // entry and the map would come out smaller than the 16 that messages() expects. One level of
    // replies is followed.
    QMap<QString, Message> all;
    for (const QList<Message> &channel : provider.data()) {
        for (const Message &m : channel) {
            all.insert(m.id, m);
            for (const Message &reply : m.threadReplies.value_or(QList<Message> {}))
                all.insert(reply.id, reply);
        }
    }
    return all;
}

} // namespace

class TestDemoConversation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void channelLists_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("1") << u"1"_qs
                           << QStringList {u"g1"_qs, u"g2"_qs, u"g3"_qs, u"g4"_qs, u"g5"_qs};
        QTest::newRow("2") << u"2"_qs << QStringList {u"e1"_qs, u"e2"_qs, u"e3"_qs, u"e4"_qs,
                                                      u"e5"_qs, u"e6"_qs, u"e7"_qs};
        QTest::newRow("3") << u"3"_qs << QStringList {u"p1"_qs, u"p2"_qs};
        QTest::newRow("4") << u"4"_qs << QStringList {u"f1"_qs};
        QTest::newRow("unknown") << u"5"_qs << QStringList {};
        QTest::newRow("empty id") << QString() << QStringList {};
        // g5 has a thread, but its replies are reached through the message itself and not by
        // fetching its id as a channel.
        QTest::newRow("reply is no channel") << u"g5"_qs << QStringList {};
    }

    void channelLists()
    {
        QFETCH(QString, channel);
        QFETCH(QStringList, ids);
        MockMessageProvider provider;
        QStringList got;
        for (const Message &m : fetch(provider, channel)) {
            got << m.id;
            QCOMPARE(m.channelID, channel);
        }
        // Comparing lists rather than sets also fixes the order in which a channel hands out its
        // messages.
        QCOMPARE(got, ids);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("author");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("actionType"); // empty: no action
        QTest::addColumn<QString>("actionLabel");
        QTest::addColumn<QStringList>("toolIcons");
        // Adds one row named after the message id. The offset is in seconds after 09:00, and
        // leaving out the last three arguments states that the message has no agent action.
        const auto row = [](const char *id, const char *author, qint64 offset,
                            const QString &content, const QString &type = {},
                            const QString &label = {}, const QStringList &icons = {}) {
            QTest::newRow(id) << QString::fromLatin1(id) << QString::fromLatin1(author) << offset
                              << content << type << label << icons;
        };
        row("g1", "u1", 0, u"Good morning team! Quick sync at 10?"_qs);
        row("g2", "u2", 120, u"Works for me. I'll prep the sprint update."_qs);
        row("g3", "u3", 300, u"I'll be 5 min late — wrapping up a PR review."_qs);
        row("g4", "u1", 600, u"No worries. Also — has anyone seen the latest design mockups?"_qs);
        row("g5", "u2", 660, u"Yeah, they look great. The new sidebar feels much cleaner."_qs);
        // This one is a thread reply and appears in no channel list; it gets here because byId
        // also walks the replies.
        row("g5r1", "u3", 720, u"Agreed — the spacing is way better now."_qs);
        row("e1", "u2", 60, u"@Launch Ops AI can you check if the deploy pipeline passed?"_qs);
        row("e2", "a1", 65, u"Checking deploy pipeline status for main branch…"_qs, u"progress"_qs,
            u"Querying CI/CD…"_qs, {u"github"_qs, u"linear"_qs});
        row("e3", "a1", 75,
            u"Pipeline passed. 3 stages completed: build, test, deploy-staging. Production "
            u"deploy requires approval."_qs,
            u"confirmCancel"_qs, u"Deploy to production?"_qs, {u"github"_qs});
        row("e4", "u1", 120, u"Hold off on prod deploy — let's do a smoke test first."_qs);
        row("e5", "a2", 180,
            u"I've created a task checklist for the smoke test based on the last release:"_qs,
            u"taskChecklist"_qs, u"3 of 5 items completed"_qs, {u"notion"_qs});
        row("e6", "u2", 240,
            u"Nice — that saves us time. I'll handle the API regression tests."_qs);
        row("e7", "a1", 300, u"Running automated browser tests on staging…"_qs, u"toolExecution"_qs,
            u"Executing: playwright test suite"_qs, {u"browser"_qs, u"terminal"_qs});
        row("p1", "u3", 900, u"Uploaded the new icon set to Figma. Let me know what you think."_qs);
        row("p2", "u1", 960, u"Love the direction. The agent badge color really pops."_qs);
        row("f1", "a2", 1800,
            u"3 new invoices detected in Gmail from Acme Corp, totaling $12,400. Shall I log "
            u"them to the tracker?"_qs,
            u"confirmCancel"_qs, u"Log invoices to Google Sheets?"_qs, {u"gmail"_qs, u"sheets"_qs});
    }

    void messages()
    {
        QFETCH(QString, id);
        QFETCH(QString, author);
        QFETCH(qint64, offset);
        QFETCH(QString, content);
        QFETCH(QString, actionType);
        QFETCH(QString, actionLabel);
        QFETCH(QStringList, toolIcons);

        // Noon in UTC puts the demo on 1 June with 09:00 UTC as its base, so g2 with offset 120 is
        // expected at 09:02:00.
        platform::ManualClock clock(utc("2026-06-01T12:00:00Z"));
        const MockMessageProvider provider(clock, QTimeZone::utc());
        const QMap<QString, Message> all = byId(provider);
        // The channels hold 5 + 7 + 2 + 1 = 15 messages, and the one reply makes 16. A message
        // added to the demo needs a new count here and a row above.
        QCOMPARE(all.size(), 16);
        QVERIFY(all.contains(id));
        const Message m = all.value(id);

        QCOMPARE(m.author.id, author);
        QCOMPARE(m.content, content);
        QCOMPARE(m.timestamp, utc("2026-06-01T09:00:00Z").addSecs(offset));
        // An empty type in the row means no action at all, so both directions are checked: an
        // action that is missing and one that should not be there.
        QCOMPARE(m.agentAction.has_value(), !actionType.isEmpty());
        if (m.agentAction) {
            QCOMPARE(AgentAction::actionTypeText(m.agentAction->type), actionType);
            QCOMPARE(m.agentAction->label, actionLabel);
            QCOMPARE(m.agentAction->toolIcons, toolIcons);
            QVERIFY(!m.agentAction->approval);
            QVERIFY(!m.agentAction->question);
        }
        // g5 is the only message with a thread. The others must have no value, not an empty list.
        QCOMPARE(m.threadReplies.has_value(), id == u"g5");
        QVERIFY(!m.attachments);
        QVERIFY(!m.conversationAnnotations);
        QVERIFY(!m.usage);
        QVERIFY(!m.toolBlock);
    }

    void threadReply()
    {
        MockMessageProvider provider;
        const QList<Message> channel = fetch(provider, u"1"_qs);
        // The reference points into the local list, which therefore has to live to the end of the
        // test.
        const Message &g5 = channel.last();
        QCOMPARE(g5.id, u"g5"_qs);
        QVERIFY(g5.threadReplies);
        QCOMPARE(g5.threadReplies->size(), 1);
        QCOMPARE(g5.threadReplies->first().id, u"g5r1"_qs);
        QCOMPARE(g5.threadReplies->first().channelID, u"1"_qs);
    }

    void participants_data()
    {
        QTest::addColumn<QString>("id");
        // For people just the shape of the name is checked, two words, while the agents' names are
        // compared exactly.
        QTest::addColumn<QString>("name"); // empty: a person, any name
        QTest::addColumn<bool>("online");
        QTest::newRow("u1") << u"u1"_qs << QString() << true;
        QTest::newRow("u2") << u"u2"_qs << QString() << true;
        QTest::newRow("u3") << u"u3"_qs << QString() << false;
        QTest::newRow("a1") << u"a1"_qs << u"Launch Ops AI"_qs << true;
        QTest::newRow("a2") << u"a2"_qs << u"Inbox Assistant"_qs << true;
    }

    void participants()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(bool, online);
        MockMessageProvider provider;
        int seen = 0;
        for (const Message &m : byId(provider)) {
            if (m.author.id != id)
                continue;
            ++seen;
            QCOMPARE(m.author.isOnline, online);
            QVERIFY(!m.author.avatarURL);
            if (name.isEmpty()) // a given name and a family name
                QCOMPARE(m.author.name.split(u' ', Qt::SkipEmptyParts).size(), 2);
            else
                QCOMPARE(m.author.name, name);
        }
        // Without this the test would pass for an id that no message uses, as the loop would then
        // compare nothing.
        QVERIFY(seen > 0);
    }

    void baseTimeFollowsUsersDay()
    {
        // Late evening in UTC is already the next morning in Tokyo.
        platform::ManualClock clock(utc("2026-06-01T23:30:00Z"));
        // Tokyo is nine hours ahead, so 23:30 UTC is 08:30 on 2 June there. Nine o'clock on that
        // day is 00:00 UTC, half an hour after the clock's time: the base may lie in the future.
        const QTimeZone tokyo("Asia/Tokyo");
        if (!tokyo.isValid())
            QSKIP("no time zone data");
        MockMessageProvider provider(clock, tokyo);
        QCOMPARE(fetch(provider, u"1"_qs).first().timestamp, utc("2026-06-02T00:00:00Z"));
    }

    void providersOnDifferentDays()
    {
        platform::ManualClock clock(utc("2026-06-01T12:00:00Z"));
        const MockMessageProvider first(clock, QTimeZone::utc());
        // The clock moves before either provider is read, so the first one must keep the day it
        // was created on. The new time is one second before nine, which shows that the base is
        // 09:00 of the current day and not the latest nine o'clock already past.
        clock.setWallTime(utc("2026-06-03T08:59:59Z"));
        const MockMessageProvider later(clock, QTimeZone::utc());

        const QMap<QString, Message> a = byId(first);
        const QMap<QString, Message> b = byId(later);
        // QMap returns its keys sorted, so equal lists mean the same set of ids.
        QCOMPARE(a.keys(), b.keys());
        for (const QString &id : a.keys()) {
            QCOMPARE(b.value(id).content, a.value(id).content);
            // From 1 June 09:00 to 3 June 09:00 is exactly two days for each message; the time of
            // day at which a provider is made has no influence.
            QCOMPARE(a.value(id).timestamp.secsTo(b.value(id).timestamp), 2 * 86400);
        }
    }

    void wallClock_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("expected");
        // Berlin is two hours ahead of UTC in summer and one in winter, so the same nine o'clock
        // is 07:00 or 08:00 UTC.
        QTest::newRow("summer") << QDate(2026, 7, 1) << QTime(9, 0) << utc("2026-07-01T07:00:00Z");
        QTest::newRow("winter") << QDate(2026, 1, 15) << QTime(9, 0) << utc("2026-01-15T08:00:00Z");
        // 02:00 jumps to 03:00: the first moment after the gap.
        QTest::newRow("skipped") << QDate(2026, 3, 29) << QTime(2, 30)
                                 << utc("2026-03-29T01:00:00Z");
        // 03:00 falls back to 02:00: the earlier of the two.
        QTest::newRow("repeated") << QDate(2026, 10, 25) << QTime(2, 30)
                                  << utc("2026-10-25T00:30:00Z");
    }

    void wallClock()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, expected);
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid())
            QSKIP("no time zone data");
        // The two rows around the clock changes matter because such a local time names no moment
        // or two. For 02:30 on 25 October the candidates are 00:30 and 01:30 UTC, and the first is
        // expected.
        QCOMPARE(wallClockTime(date, time, berlin), expected);
    }

    void sendIsAnsweredButNotKept()
    {
        platform::ManualClock clock(utc("2026-06-01T12:00:00Z"));
        MockMessageProvider provider(clock, QTimeZone::utc());
        // Sending and fetching go through the base class, as for a caller that knows only the
        // interface.
        MessageProvider &source = provider;
        const QList<Message> before = fetch(source, u"2"_qs);

        const Message one = QCoro::waitFor(source.sendMessage(u"ship it"_qs, u"2"_qs));
        // Advances by milliseconds. The second message must carry the clock's new time, 1.5
        // seconds later, fraction included.
        clock.advance(1500);
        const Message two = QCoro::waitFor(source.sendMessage(u"ship it"_qs, u"2"_qs));

        // Text and channel are the same in both calls, so the ids have to come from something
        // other than the content.
        QVERIFY(one.id != two.id);
        // QUuid::fromString gives a null id for text it can't parse, so this proves that the id is
        // a well-formed UUID.
        QVERIFY(!QUuid::fromString(one.id).isNull());
        QCOMPARE(one.channelID, u"2"_qs);
        QCOMPARE(one.content, u"ship it"_qs);
        // The sender is a participant of its own: u0 wrote none of the demo messages.
        QCOMPARE(one.author.id, u"u0"_qs);
        QCOMPARE(one.author.name, u"You"_qs);
        QVERIFY(one.author.isOnline);
        QVERIFY(!one.author.avatarURL);
        QCOMPARE(one.timestamp, utc("2026-06-01T12:00:00Z"));
        QCOMPARE(two.timestamp, utc("2026-06-01T12:00:01.500Z"));
        QVERIFY(!one.threadReplies && !one.agentAction && !one.attachments
                && !one.conversationAnnotations && !one.usage && !one.toolBlock);

        const QList<Message> after = fetch(source, u"2"_qs);
        QCOMPARE(after.size(), before.size());
        // The equal size alone would miss a sent message that had replaced an old one, hence the
        // look at the ids.
        for (const Message &m : after)
            QVERIFY(m.id != one.id && m.id != two.id);
    }

    void sendToUnknownChannel()
    {
        MockMessageProvider provider;
        // Neither an empty text nor a channel that doesn't exist is an error: the message comes
        // back with both as given, and the channel stays empty.
        const Message m = QCoro::waitFor(provider.sendMessage(QString(), u"9"_qs));
        QCOMPARE(m.channelID, u"9"_qs);
        QVERIFY(m.content.isEmpty());
        QVERIFY(fetch(provider, u"9"_qs).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDemoConversation)
#include "tst_demo_conversation.moc"

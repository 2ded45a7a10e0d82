/*
 * Checks how a store keeps messages that wait for a session and how they leave it again. Messages
 * go in through enqueue, which refuses blank input and drops the oldest one past the bound;
 * reconcile then takes out those whose text shows up in the loaded messages of the session, and
 * removeAll empties a session at once. Every slot builds its own store, so no state passes between
 * tests. QTest runs a slot ending in _data first and then calls its partner once per row, where
 * QFETCH reads the columns by name.
 */
#include "core/ExternalQueuedMessages.h"
#include "core/Message.h"

#include <QTest>

using namespace vantor;

namespace {

const QString kPrefix = u"[New message from user]\n"_qs;

// Two results with the same id and text still differ when second differs: 9 gives the time
// 1750000009. That lets a test tell a replacement from the message it took over.
ExternalQueuedMessage queued(const QString &id, const QString &text, qint64 second = 0)
{
    return {id, u"slack"_qs, u"Ann"_qs, text,
            QDateTime::fromSecsSinceEpoch(1750000000 + second, Qt::UTC)};
}

// Message id, channel and time are the same in all results, so the outcome of a reconcile row
// rests on the author and the content.
Message loaded(const QString &authorID, const QString &content)
{
    Message m;
    m.id = u"m"_qs;
    m.channelID = u"s1"_qs;
    m.author.id = authorID;
    m.author.name = authorID;
    m.content = content;
    m.timestamp = QDateTime::fromSecsSinceEpoch(1750000100, Qt::UTC);
    return m;
}

QStringList ids(const QList<ExternalQueuedMessage> &messages)
{
    QStringList out;
    for (const auto &m : messages)
        out.append(m.id);
    return out;
}

} // namespace

class TestExternalQueuedMessages : public QObject
{
    Q_OBJECT

private slots:
    void bound_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<qint64>("kept");
        // A bound below one is raised to one, so a session can hold at least one message: 0 and -5
        // both give 1, while 20 stays as it is.
        QTest::newRow("zero") << qint64(0) << qint64(1);
        QTest::newRow("negative") << qint64(-5) << qint64(1);
        QTest::newRow("twenty") << qint64(20) << qint64(20);
    }
    void bound()
    {
        QFETCH(qint64, bound);
        QFETCH(qint64, kept);
        ExternalQueuedMessageStore store(bound);
        QCOMPARE(store.maxItemsPerSession(), kept);
        // Runs kept + 1 times, one message more than fits. With kept = 1 the ids are 0 and 1, so 0
        // is dropped and 1 is both first and last; with kept = 20, ids 1 to 20 stay.
        for (int i = 0; i <= kept; ++i)
            store.enqueue(queued(QString::number(i), u"hi"_qs), u"s1"_qs);
        store.enqueue(queued(u"other"_qs, u"hi"_qs), u"s2"_qs);
        const auto queue = store.messages(u"s1"_qs);
        QCOMPARE(qint64(queue.size()), kept);
        QCOMPARE(queue.first().id, QString::number(1)); // the oldest went
        QCOMPARE(queue.last().id, QString::number(kept));
        QCOMPARE(store.messages(u"s2"_qs).size(), 1);
    }

    void sameIdReplacesInPlace()
    {
        ExternalQueuedMessageStore store(20);
        store.enqueue(queued(u"a"_qs, u"one"_qs), u"s1"_qs);
        store.enqueue(queued(u"b"_qs, u"two"_qs), u"s1"_qs);
        // Queued after b, yet a keeps its first place while the new text and time take over. An
        // append would give b, a here.
        store.enqueue(queued(u"a"_qs, u"one, edited"_qs, 9), u"s1"_qs);
        const auto queue = store.messages(u"s1"_qs);
        QCOMPARE(ids(queue), (QStringList {u"a"_qs, u"b"_qs}));
        QCOMPARE(queue.first(), queued(u"a"_qs, u"one, edited"_qs, 9));
    }

    void ignoredInput_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("session");
        QTest::addColumn<bool>("accepted");
        const std::optional<QString> s1 = u"s1"_qs;
        QTest::newRow("white space only") << u"a"_qs << u" \n\t\u3000"_qs << s1 << false;
        QTest::newRow("empty id") << QString() << u"hi"_qs << s1 << false;
        QTest::newRow("empty session")
                << u"a"_qs << u"hi"_qs << std::optional<QString>(QString()) << false;
        QTest::newRow("absent session") << u"a"_qs << u"hi"_qs << std::optional<QString>() << false;
        // Trimming first takes the prefix's line feed, so the bracketed words remain.
        QTest::newRow("prefix only") << u"a"_qs << kPrefix << s1 << true;
        QTest::newRow("prefix then blanks") << u"a"_qs << kPrefix + u"  "_qs << s1 << true;
        QTest::newRow("blank line then prefix") << u"a"_qs << u"\n"_qs + kPrefix << s1 << true;
        QTest::newRow("plain") << u"a"_qs << u"hi"_qs << s1 << true;
    }
    void ignoredInput()
    {
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, session);
        QFETCH(bool, accepted);
        ExternalQueuedMessageStore store(20);
        store.enqueue(queued(id, text), session);
        QCOMPARE(store.messages(session).size(), accepted ? 1 : 0);
        // A refused message must not leave an empty entry for its session behind, so the map is
        // checked as well as the queue.
        QCOMPARE(store.itemsBySessionID().size(), accepted ? 1 : 0);
    }

    void normalizedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trimmed") << u"  hi \n"_qs << u"hi"_qs;
        // Trimming happens before and after the prefix is removed. The first trim brings the
        // prefix to the start, the second takes the blanks that stood behind it, and hi is left.
        QTest::newRow("prefix removed") << u" "_qs + kPrefix + u"  hi "_qs << u"hi"_qs;
        // The blank between the bracket and the line feed breaks the match with the prefix, and
        // trimming reaches just the ends of the text.
        QTest::newRow("prefix with trailing blank keeps words")
                << u"[New message from user] \nhi"_qs << u"[New message from user] \nhi"_qs;
        QTest::newRow("prefix trimmed away") << kPrefix << u"[New message from user]"_qs;
    }
    void normalizedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ExternalQueuedMessageStore::normalizedText(text), expected);
    }

    void strip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Nothing is trimmed here: the blank before hi stays, and in a later row a blank in front
        // of the prefix keeps it from matching.
        QTest::newRow("leading") << kPrefix + u" hi"_qs << u" hi"_qs;
        QTest::newRow("only once") << kPrefix + kPrefix << kPrefix;
        QTest::newRow("white space first")
                << u" "_qs + kPrefix + u"hi"_qs << u" "_qs + kPrefix + u"hi"_qs;
        QTest::newRow("none") << u"hi"_qs << u"hi"_qs;
    }
    void strip()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(InjectedMessagePrefix::strip(text), expected);
        // The marker the engine writes in front of a message it took in.
        QCOMPARE(InjectedMessagePrefix::value(), u"[New message from user]\n"_qs);
    }

    void reconcile_data()
    {
        QTest::addColumn<QList<Message>>("messages");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("user message with spaces")
                << QList<Message> {loaded(u"local"_qs, u"\n  first message \n"_qs)}
                << QStringList {u"b"_qs, u"c"_qs};
        QTest::newRow("agent message does not count")
                << QList<Message> {loaded(u"agent-Ada"_qs, u"first message"_qs)}
                << QStringList {u"a"_qs, u"b"_qs, u"c"_qs};
        // One content can hold several queued messages, each behind its own prefix. Its blocks,
        // second and third one, are matched without the white space around them, so b and c both
        // go.
        QTest::newRow("two prefixed blocks") << QList<Message> {loaded(
                u"local"_qs, kPrefix + u"second\n\n"_qs + kPrefix + u" third one "_qs)}
                                             << QStringList {u"a"_qs};
        QTest::newRow("one prefixed message")
                << QList<Message> {loaded(u"local"_qs, kPrefix + u"third one"_qs)}
                << QStringList {u"a"_qs, u"b"_qs};
        QTest::newRow("case matters") << QList<Message> {loaded(u"local"_qs, u"FIRST MESSAGE"_qs)}
                                      << QStringList {u"a"_qs, u"b"_qs, u"c"_qs};
        QTest::newRow("part of a block is not enough")
                << QList<Message> {loaded(u"local"_qs, u"first message and more"_qs)}
                << QStringList {u"a"_qs, u"b"_qs, u"c"_qs};
    }
    void reconcile()
    {
        QFETCH(QList<Message>, messages);
        QFETCH(QStringList, remaining);
        ExternalQueuedMessageStore store(20);
        store.enqueue(queued(u"a"_qs, u"first message"_qs), u"s1"_qs);
        store.enqueue(queued(u"b"_qs, u"second"_qs), u"s1"_qs);
        store.enqueue(queued(u"c"_qs, u"third one"_qs), u"s1"_qs);
        store.enqueue(queued(u"x"_qs, u"first message"_qs), u"s2"_qs);
        store.reconcile(u"s1"_qs, messages);
        QCOMPARE(ids(store.messages(u"s1"_qs)), remaining);
        QCOMPARE(store.messages(u"s2"_qs).size(), 1);
    }

    void canonicalEquivalence()
    {
        ExternalQueuedMessageStore store(20);
        store.enqueue(queued(u"a"_qs, u"caf\u00e9"_qs), u"s1"_qs);
        store.enqueue(queued(u"b"_qs, u"\u212b ngstr\u00f6m"_qs), u"s1"_qs); // angstrom sign
        // Here é and ö come as a letter plus a combining mark, and the angstrom sign as A plus
        // U+030A. The code units differ from the queued ones, so the texts match only by canonical
        // equivalence.
        store.reconcile(u"s1"_qs,
                        {loaded(u"local"_qs, u"cafe\u0301"_qs),
                         loaded(u"local"_qs, u"A\u030a ngstro\u0308m"_qs)});
        QVERIFY(store.messages(u"s1"_qs).isEmpty());
    }

    void reconcileEmptiesAndRemovesSession()
    {
        ExternalQueuedMessageStore store(20);
        store.enqueue(queued(u"a"_qs, u"only"_qs), u"s1"_qs);
        store.reconcile(u"s1"_qs, {loaded(u"local"_qs, u"only"_qs)});
        // The last message to go takes the session's entry with it; otherwise the store would not
        // compare equal to a fresh one with the same bound.
        QVERIFY(!store.itemsBySessionID().contains(u"s1"_qs));
        QVERIFY(store.messages(u"s1"_qs).isEmpty());
        QCOMPARE(store, ExternalQueuedMessageStore(20));
    }

    void removeAll()
    {
        ExternalQueuedMessageStore store(20);
        store.enqueue(queued(u"a"_qs, u"hi"_qs), u"s1"_qs);
        // Neither an absent nor an empty session id means all sessions: both calls change nothing,
        // and s1 keeps its message.
        store.removeAll(std::nullopt);
        store.removeAll(QString());
        QCOMPARE(store.messages(u"s1"_qs).size(), 1);
        store.removeAll(u"s1"_qs);
        QVERIFY(store.itemsBySessionID().isEmpty());
        QVERIFY(store.messages(std::nullopt).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExternalQueuedMessages)
#include "tst_external_queued_messages.moc"

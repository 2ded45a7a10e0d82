// The conversation outline's model: turns, previews, the panel's height, the
// active turn and the jump notifications.
#include "chat/outline/MessageOutline.h"
#include "chat/transcript/MessageNavigation.h"
#include "platform/AppNotifications.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
namespace Outline = vantor::MessageOutline;

namespace {

// "u:Q" a user message, "a:R" an agent message, "t" a tool message.
QList<Message> outlineMessages(const QStringList &specs)
{
    QList<Message> list;
    int n = 0;
    for (const QString &spec : specs) {
        Message m;
        m.id = u"m%1"_qs.arg(++n);
        m.author.id = spec.startsWith(u"u:") ? u"local"_qs : u"agent-a"_qs;
        if (spec == u"t")
            m.toolBlock = ToolBlockSnapshot {};
        else
            m.content = spec.mid(2);
        list.append(m);
    }
    return list;
}

} // namespace

class TestMessageOutline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void turns_data()
    {
        QTest::addColumn<QStringList>("messages");
        // Per turn: the user message's id, then the reply's id or "-".
        QTest::addColumn<QStringList>("turns");
        QTest::newRow("reply is the last non-empty agent text")
                << QStringList {u"u:Q"_qs, u"t"_qs,    u"a:A"_qs, u"a:"_qs,
                                u"a:B"_qs, u"u:Q2"_qs, u"u:Q3"_qs}
                << QStringList {u"m1 m5"_qs, u"m6 -"_qs, u"m7 -"_qs};
        QTest::newRow("agent messages before the first user message")
                << QStringList {u"a:H"_qs, u"t"_qs, u"a:"_qs, u"u:Q"_qs, u"a:R"_qs}
                << QStringList {u"m1 -"_qs, u"m3 -"_qs, u"m4 m5"_qs};
        QTest::newRow("tool messages only") << QStringList {u"t"_qs, u"t"_qs} << QStringList {};
        QTest::newRow("empty") << QStringList {} << QStringList {};
        QTest::newRow("tool reply is never shown")
                << QStringList {u"u:Q"_qs, u"a:A"_qs, u"t"_qs} << QStringList {u"m1 m2"_qs};
    }
    void turns()
    {
        QFETCH(QStringList, messages);
        QFETCH(QStringList, turns);
        const QList<Message> list = outlineMessages(messages);
        QStringList got;
        for (const Outline::Turn &t : Outline::turns(list)) {
            QCOMPARE(t.id, list[t.userIndex].id);
            got.append(t.id + u' ' + (t.replyIndex < 0 ? u"-"_qs : list[t.replyIndex].id));
        }
        QCOMPARE(got, turns);
    }

    void preview_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shown");
        const QString eighty(80, u'x');
        QTest::newRow("81 characters") << eighty + u'y' << eighty + QChar(0x2026);
        QTest::newRow("exactly 80") << eighty << eighty;
        QTest::newRow("line feed") << u"a\nb"_qs << u"a b"_qs;
        QTest::newRow("trimmed ends") << u"  \n hi there \n\t"_qs << u"hi there"_qs;
        // One user-perceived character of two code units each: cut by grapheme.
        QString flags;
        for (int i = 0; i < 81; ++i)
            flags += u"e\u0301"_qs;
        QString cut;
        for (int i = 0; i < 80; ++i)
            cut += u"e\u0301"_qs;
        QTest::newRow("combining marks") << flags << cut + QChar(0x2026);
        QTest::newRow("empty") << QString() << QString();
        // A long reply: only its start is looked at, and the cut is the same.
        QTest::newRow("100,000 characters")
                << QString(100000, u'x') + u'y' << eighty + QChar(0x2026);
        // One character of 2,001 code units, longer than the part read first.
        const QString marks(2000, QChar(0x0301));
        QTest::newRow("first character past the prefix") << u'e' + marks
                        + QString(100, u'x') << u'e' + marks + QString(79, u'x') + QChar(0x2026);
        // 79 characters of 12 code units, then one of 101 across the prefix's
        // end (code unit 1,024): the end of the prefix is no character's end.
        QString before;
        for (int i = 0; i < 79; ++i)
            before += u'e' + QString(11, QChar(0x0301));
        const QString across = u'e' + QString(100, QChar(0x0301));
        QTest::newRow("80th character across the prefix")
                << before + across + u"tail"_qs << before + across + QChar(0x2026);
    }
    void preview()
    {
        QFETCH(QString, content);
        QFETCH(QString, shown);
        QCOMPARE(Outline::preview(content), shown);
    }

    void panelHeight_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<qreal>("height");
        QTest::newRow("3 turns") << 3 << false << 220.0;
        QTest::newRow("3 turns, earlier history") << 3 << true << 260.0;
        QTest::newRow("7 turns capped") << 7 << false << 420.0;
        QTest::newRow("no turns") << 0 << false << 52.0;
    }
    void panelHeight()
    {
        QFETCH(int, turns);
        QFETCH(bool, earlier);
        QFETCH(qreal, height);
        QCOMPARE(Outline::panelHeight(turns, earlier), height);
    }

    // The rows' own height where the estimate would cut the last one off,
    // up to the cap.
    void fittedPanelHeight_data()
    {
        QTest::addColumn<qreal>("estimate");
        QTest::addColumn<qreal>("content");
        QTest::addColumn<qreal>("height");
        QTest::newRow("rows fit the estimate") << 220.0 << 180.0 << 220.0;
        QTest::newRow("rows taller than the estimate") << 220.0 << 262.5 << 262.5;
        QTest::newRow("rows past the cap scroll") << 420.0 << 1500.0 << 420.0;
    }
    void fittedPanelHeight()
    {
        QFETCH(qreal, estimate);
        QFETCH(qreal, content);
        QFETCH(qreal, height);
        QCOMPARE(Outline::fittedPanelHeight(estimate, content), height);
    }

    void visibilityAndDashes()
    {
        MessageOutlineModel model;
        model.setMessageList(outlineMessages({u"u:1"_qs, u"a:1"_qs, u"u:2"_qs, u"a:2"_qs}));
        QVERIFY(!model.shown());
        model.setMessageList(outlineMessages({u"t"_qs, u"t"_qs, u"t"_qs, u"t"_qs, u"t"_qs}));
        QVERIFY(model.shown());
        QCOMPARE(model.turnCount(), 0);

        QStringList many;
        for (int i = 0; i < 21; ++i)
            many << u"u:q"_qs;
        model.setMessageList(outlineMessages(many));
        QCOMPARE(model.turnCount(), 21);
        QCOMPARE(model.dashCount(), 20);
        QCOMPARE(model.overflowCount(), 1);
    }

    // The panel's rows: made while observing, keyed by the turn's user
    // message, so a streaming reply changes only its own row and a new turn
    // is inserted, never a reset.
    void turnRowsChangeInPlace()
    {
        MessageOutlineModel model;
        OutlineTurnModel &rows = *model.turnRows();
        const QAbstractItemModelTester tester(
                &rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto at = [&rows](int row, OutlineTurnModel::Role role) {
            return rows.index(row).data(role);
        };
        QStringList messages {u"u:first"_qs, u"a:reply"_qs, u"u:second"_qs};
        model.setMessageList(outlineMessages(messages));
        // Off screen the outline makes no rows.
        QCOMPARE(rows.rowCount(), 0);
        model.setObserving(true);
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(at(0, OutlineTurnModel::MessageIDRole).toString(), u"m1"_qs);
        QCOMPARE(at(0, OutlineTurnModel::UserPreviewRole).toString(), u"first"_qs);
        QVERIFY(at(0, OutlineTurnModel::HasReplyRole).toBool());
        QCOMPARE(at(0, OutlineTurnModel::ReplyPreviewRole).toString(), u"reply"_qs);
        QVERIFY(!at(1, OutlineTurnModel::HasReplyRole).toBool());
        QCOMPARE(at(1, OutlineTurnModel::ReplyPreviewRole).toString(), QString());

        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        // The reply to the second turn streams in: that row only, in place.
        messages << u"a:part"_qs;
        model.setMessageList(outlineMessages(messages));
        messages.last() = u"a:part grown"_qs;
        model.setMessageList(outlineMessages(messages));
        QCOMPARE(changed.size(), 2);
        for (const QList<QVariant> &change : std::as_const(changed))
            QCOMPARE(change.at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(at(1, OutlineTurnModel::ReplyPreviewRole).toString(), u"part grown"_qs);
        QVERIFY(inserted.isEmpty());
        // A message that leaves nothing shown unchanged changes no row.
        model.setMessageList(outlineMessages(messages));
        QCOMPARE(changed.size(), 2);

        // A new turn is an inserted row; off screen the rows wait, and catch
        // up when the outline is back.
        messages << u"u:third"_qs;
        model.setMessageList(outlineMessages(messages));
        QCOMPARE(inserted.size(), 1);
        model.setObserving(false);
        model.setMessageList(outlineMessages({u"u:first"_qs}));
        QCOMPARE(rows.rowCount(), 3);
        model.setObserving(true);
        QCOMPARE(rows.rowCount(), 1);
        QVERIFY(!removed.isEmpty());
        QCOMPARE(resets.size(), 0);
    }

    void activeTurnFollowsTheTranscript()
    {
        MessageOutlineModel model;
        model.setMessageList(
                outlineMessages({u"u:Q1"_qs, u"a:R1"_qs, u"u:Q2"_qs, u"a:R2"_qs, u"u:Q3"_qs}));
        QVERIFY(!model.isActive(0) && !model.isActive(2)); // no active id
        auto &notes = platform::AppNotifications::shared();

        // Not on screen: notifications are lost.
        MessageNavigation::postVisibleMessageChanged(u"m1"_qs);
        QVERIFY(!model.isActive(0));

        model.setObserving(true);
        MessageNavigation::postVisibleMessageChanged(u"m4"_qs); // turn 2's reply
        QVERIFY(model.isActive(1));
        QVERIFY(!model.isActive(0));
        // Wrong key or type: ignored, the active id stays.
        Q_EMIT notes.vdVisibleMessageChanged({{u"messageId"_qs, u"m1"_qs}});
        Q_EMIT notes.vdVisibleMessageChanged({{u"messageID"_qs, 3}});
        Q_EMIT notes.vdVisibleMessageChanged({});
        QVERIFY(model.isActive(1));
        MessageNavigation::postVisibleMessageChanged(u"nowhere"_qs);
        for (int i = 0; i < model.turnCount(); ++i)
            QVERIFY(!model.isActive(i));

        model.setObserving(false);
        MessageNavigation::postVisibleMessageChanged(u"m1"_qs);
        QVERIFY(!model.isActive(0));
    }

    void jumpPostsTheUserMessage()
    {
        MessageOutlineModel model;
        model.setMessageList(outlineMessages(
                {u"u:Q1"_qs, u"a:R1"_qs, u"u:Q2"_qs, u"a:R2"_qs, u"u:Q3"_qs, u"a:R3"_qs}));
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdScrollToMessage);
        model.jumpTo(2);
        QVERIFY(model.isActive(2));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().first().toMap(), (QVariantMap {{u"messageID"_qs, u"m5"_qs}}));
        model.jumpTo(9); // no such row
        QCOMPARE(posted.size(), 1);
    }

    void readsTheMessagesVariant()
    {
        MessageOutlineModel model;
        QSignalSpy changed(&model, &MessageOutlineModel::messagesChanged);
        model.setProperty("messages",
                          QVariant::fromValue(outlineMessages(
                                  {u"u:a"_qs, u"a:b"_qs, u"u:c"_qs, u"t"_qs, u"a:d"_qs})));
        QCOMPARE(changed.size(), 1);
        QVERIFY(model.shown());
        model.setObserving(true);
        const OutlineTurnRow second = model.turnRows()->rows().at(1);
        QCOMPARE(second.userPreview, u"c"_qs);
        QCOMPARE(second.replyPreview, u"d"_qs);
        model.setProperty("messages", QVariant(u"junk"_qs));
        QCOMPARE(model.turnCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMessageOutline)
#include "tst_message_outline.moc"

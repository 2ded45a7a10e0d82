/*
 * Feeds pairs of message lists, the one shown before and the one to show now, to the planner and
 * checks which updates it answers with and in what order. Each plan is turned into a short text,
 * so a table row can state the expected result in one string. The remaining tests cover the rules
 * such a comparison rests on: when two updates are equal, when a message has only changed its id,
 * who counts as the person, and which signature identifies a message's content. The tests use
 * values alone, with no view and no shared state.
 */
#include "chat/planners/MessageListUpdatePlanner.h"

#include <QTest>

using namespace vantor;
using namespace vantor::MessageListUpdatePlanner;

namespace {

// One fixed moment for all messages, so that two made with the same arguments are equal and a
// changed time is always deliberate.
const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);

// The defaults make an agent's reply with the text "text". Messages made from an id alone
// therefore differ in nothing else, which matters where equal texts decide whether an id was
// replaced.
Message msg(const QString &id, const QString &content = QStringLiteral("text"),
            const QString &authorID = QStringLiteral("agent-main"),
            const QString &authorName = QStringLiteral("main"))
{
    Message m;
    m.id = id;
    m.channelID = QStringLiteral("c1");
    m.author = User {authorID, authorName, std::nullopt, false};
    m.content = content;
    m.timestamp = t0;
    return m;
}

// The author's id makes this the person's message, not the name "You"; authorWords checks that
// difference.
Message userMsg(const QString &id, const QString &content = QStringLiteral("question"),
                const QString &authorID = QStringLiteral("local"))
{
    return msg(id, content, authorID, QStringLiteral("You"));
}

// By default the block has no end time and an empty list of tools, which is not the same as a
// message without a block.
ToolBlockSnapshot block(std::optional<QDateTime> endedAt = std::nullopt,
                        QList<ToolEntrySnapshot> tools = {})
{
    return {QStringLiteral("b1"), std::move(tools), t0, endedAt, std::nullopt};
}

ToolEntrySnapshot entry(ToolRunStatus status)
{
    return {QStringLiteral("bash#0"),
            QStringLiteral("bash"),
            status,
            1.0,
            false,
            QStringLiteral("ls"),
            std::nullopt,
            QStringLiteral("t1")};
}

// The total follows the output count, so two usages made here differ in both fields, as real ones
// would.
UsageInfo usage(qint64 outputTokens)
{
    return {10,           outputTokens, 10 + outputTokens, 0.01, QStringLiteral("m"),
            std::nullopt, std::nullopt};
}

// Takes the message by value, so the shared m1, m2 and the rest stay unchanged, and returns the
// edited copy, so that a row can be written as one expression.
template<typename F>
Message with(Message m, F change)
{
    change(m);
    return m;
}

// Shows an absent value as "-", so it can be told from an empty string, which shows as nothing.
QString opt(const std::optional<QString> &s)
{
    return s ? *s : QStringLiteral("-");
}

// "reload(target,anchor)", "update(id:content)", "append(id:content)",
// "prepend(id,id)".
QString describe(const QList<WebUpdate> &updates)
{
    QStringList parts;
    for (const WebUpdate &u : updates) {
        // Tries the kinds one after another. There is no final else, so a further kind of update
        // would be missing from the text without notice; add it here too.
        if (const auto *r = std::get_if<WebUpdate::FullReload>(&u.value))
            parts.append(QStringLiteral("reload(%1,%2)")
                                 .arg(opt(r->scrollTargetID), opt(r->anchorUserMessageID)));
        else if (const auto *up = std::get_if<WebUpdate::Update>(&u.value))
            parts.append(QStringLiteral("update(%1:%2)").arg(up->message.id, up->message.content));
        else if (const auto *a = std::get_if<WebUpdate::Append>(&u.value))
            parts.append(QStringLiteral("append(%1:%2)").arg(a->message.id, a->message.content));
        else if (const auto *p = std::get_if<WebUpdate::Prepend>(&u.value)) {
            QStringList ids;
            for (const Message &m : p->messages)
                ids.append(m.id);
            parts.append(QStringLiteral("prepend(%1)").arg(ids.join(u',')));
        }
    }
    return parts.join(u' ');
}

} // namespace

// Qt Test pairs each function with the one of the same name ending in _data and runs it once for
// every row. Both have to be declared as slots, or the rows are not found.
class TestMessageListUpdates : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void updatesCarryTheCurrentMessage();
    void webUpdateEquality();
    void replacedIDs_data();
    void replacedIDs();
    void authorWords_data();
    void authorWords();
    void signature();
};

void TestMessageListUpdates::plan_data()
{
    // In the expected text the first part of a reload is the scroll target, "target" in each row,
    // and the second is the person's message to anchor on. When there is an anchor, the scroll
    // target is left out.
    QTest::addColumn<QList<Message>>("previous");
    QTest::addColumn<QList<Message>>("current");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("expected");

    const Message m1 = msg("m1"), m2 = msg("m2"), m3 = msg("m3"), m4 = msg("m4"), m5 = msg("m5"),
                  m6 = msg("m6");
    using L = QList<Message>;

    QTest::newRow("both empty") << L {} << L {} << false << "";
    // Even a forced plan has nothing to do when both lists are empty.
    QTest::newRow("both empty, forced") << L {} << L {} << true << "";
    // Unforced, this would be a plain append of m2; force replaces it with a reload.
    QTest::newRow("forced") << L {m1} << L {m1, m2} << true << "reload(target,-)";
    QTest::newRow("forced with nothing to show falls through to reload")
            << L {m1} << L {} << true << "reload(target,-)";
    QTest::newRow("emptied") << L {m1, m2} << L {} << false << "reload(target,-)";
    // A single first message is appended, but two at once are loaded together by a reload.
    QTest::newRow("first message") << L {} << L {m1} << false << "append(m1:text)";
    QTest::newRow("first two messages") << L {} << L {m1, m2} << false << "reload(target,-)";

    // Although nothing changed, the last message is sent again; the plan is not empty for equal
    // lists.
    QTest::newRow("equal lists re-send the last")
            << L {m1, m2, m3} << L {m1, m2, m3} << false << "update(m3:text)";
    // Time, attachments, action and channel of an earlier message are not compared, so a change in
    // them reaches the view only with a reload.
    QTest::newRow("untracked fields of earlier messages are ignored")
            << L {m1, m2}
            << L {with(m1,
                       [](Message &m) {
                           m.timestamp = t0.addSecs(60);
                           m.attachments = QList<Attachment> {{}};
                           m.agentAction = AgentAction {};
                           m.channelID = "other";
                       }),
                  m2}
            << false << "update(m2:text)";
    // Changed earlier messages come first, in list order, and the last message follows as it does
    // for equal lists.
    QTest::newRow("content of an earlier message")
            << L {m1, m2} << L {with(m1, [](Message &m) { m.content = "new"; }), m2} << false
            << "update(m1:new) update(m2:text)";
    QTest::newRow("tool block of an earlier message")
            << L {m1, m2} << L {with(m1, [](Message &m) { m.toolBlock = block(); }), m2} << false
            << "update(m1:text) update(m2:text)";
    // With lists of equal length the block's start time counts as a change. When a message is
    // appended it does not, as a row further down shows.
    QTest::newRow("tool block start time counts when the length is equal")
            << L {with(m1, [](Message &m) { m.toolBlock = block(); }), m2}
            << L {with(m1,
                       [](Message &m) {
                           m.toolBlock = block();
                           m.toolBlock->startedAt = t0.addSecs(1);
                       }),
                  m2}
            << false << "update(m1:text) update(m2:text)";
    QTest::newRow("usage of an earlier message")
            << L {with(m1, [](Message &m) { m.usage = usage(5); }), m2}
            << L {with(m1, [](Message &m) { m.usage = usage(6); }), m2} << false
            << "update(m1:text) update(m2:text)";
    // The first four messages changed their text too, but a differing id at any place rules out
    // single updates, so none of them is sent.
    QTest::newRow("an id differs at index 4: one reload, no updates")
            << L {msg("a"), msg("b"), msg("c"), msg("d"), msg("e")}
            << L {msg("a", "x"), msg("b", "x"), msg("c", "x"), msg("d", "x"), msg("E", "y")}
            << false << "reload(target,-)";

    // The echo's id is gone, and a message with the same author role and text has come under
    // another id. That is a replacement and not a plain append, so the list is reloaded.
    QTest::newRow("local echo re-keyed, reply appended")
            << L {m1, userMsg("echo", "hi", "user")}
            << L {m1, userMsg("srv-1", "hi", "user"), msg("a1")} << false << "reload(target,-)";

    // The whole previous list must be the end of the new one, in the same order; then just the
    // messages before it are sent. The next row swaps the last two and gets a reload.
    QTest::newRow("older history prepended")
            << L {m5, m6} << L {m3, m4, m5, m6} << false << "prepend(m3,m4)";
    QTest::newRow("older history but the tail reordered")
            << L {m5, m6} << L {m3, m4, m6, m5} << false << "reload(target,-)";

    // Distinct texts: a message that left the list while its text lives on under
    // another id would count as re-keyed.
    const Message u1 = userMsg("u1", "q1"), a1 = msg("a1", "r1"), u2 = userMsg("u2", "q2"),
                  a2 = msg("a2", "r2");
    // The list got shorter and now ends on the person's message, so the reload anchors there. The
    // author id " Me " still counts as the person: blanks and case are ignored.
    QTest::newRow("edit and resend cuts back to the user message")
            << L {u1, a1, u2, a2} << L {u1, a1, userMsg("u2b", "changed", " Me ")} << false
            << "reload(-,u2b)";
    // The same cut, but ending on an agent's message: there is nothing to anchor on, so the scroll
    // target is used.
    QTest::newRow("cut back to an assistant message")
            << L {u1, a1, u2, a2} << L {u1, a1, msg("u2b", "changed")} << false
            << "reload(target,-)";
    // Same length and same ids, yet not a single update: a changed text in the person's last
    // message means a reload anchored on it. Left unchanged, it is sent again like any other last
    // message.
    QTest::newRow("last user message edited in place")
            << L {u1, a1, u2} << L {u1, a1, userMsg("u2", "changed")} << false << "reload(-,u2)";
    QTest::newRow("last user message unchanged")
            << L {u1, a1, u2} << L {u1, a1, u2} << false << "update(u2:q2)";

    QTest::newRow("append") << L {m1, m2} << L {m1, m2, m3} << false << "append(m3:text)";
    // The message that was last may have been finished in the same step. It is updated first and
    // the new one appended after it, so the change is not lost.
    QTest::newRow("append after the previous last gained an end time")
            << L {m1, with(m2, [](Message &m) { m.toolBlock = block(); })}
            << L {m1, with(m2, [](Message &m) { m.toolBlock = block(t0.addSecs(5)); }), m3} << false
            << "update(m2:text) append(m3:text)";
    // Neither the block's start time nor its id is compared here, so the earlier message is not
    // sent again.
    QTest::newRow("append after only the start time changed")
            << L {m1, with(m2, [](Message &m) { m.toolBlock = block(); })}
            << L {m1,
                  with(m2,
                       [](Message &m) {
                           m.toolBlock = block();
                           m.toolBlock->startedAt = t0.addSecs(3);
                           m.toolBlock->id = "b2";
                       }),
                  m3}
            << false << "append(m3:text)";
    // The count of tools is the same in both; the changed status alone is enough to send the
    // message again.
    QTest::newRow("append after the previous last's tools changed")
            << L {with(m2,
                       [](Message &m) {
                           m.toolBlock = block({}, {entry(ToolRunStatus::running)});
                       })}
            << L {with(m2,
                       [](Message &m) {
                           m.toolBlock = block({}, {entry(ToolRunStatus::completed)});
                       }),
                  m3}
            << false << "update(m2:text) append(m3:text)";
    // m2 first has no block and then one with no tools in it; this counts as a change.
    QTest::newRow("append: an absent tool list differs from an empty one")
            << L {m2} << L {with(m2, [](Message &m) { m.toolBlock = block(); }), m3} << false
            << "update(m2:text) append(m3:text)";
    QTest::newRow("append after the previous last's content grew")
            << L {m1, m2} << L {m1, with(m2, [](Message &m) { m.content = "text more"; }), m3}
            << false << "update(m2:text more) append(m3:text)";
    QTest::newRow("append after the previous last gained usage")
            << L {m1, m2} << L {m1, with(m2, [](Message &m) { m.usage = usage(1); }), m3} << false
            << "update(m2:text) append(m3:text)";
    // m4 has taken the place of m2, so the new list does not continue the old one and m3 cannot
    // simply be appended.
    QTest::newRow("append but the previous last was replaced")
            << L {m1, m2} << L {m1, m4, m3} << false << "reload(target,-)";

    // An append covers one new message; two at once with nothing to prepend lead to a reload.
    QTest::newRow("two more without a matching tail")
            << L {m1} << L {m1, m2, m3} << false << "reload(target,-)";
    QTest::newRow("shorter, ending on an assistant message")
            << L {m1, m2, m3} << L {m1, m2} << false << "reload(target,-)";
}

void TestMessageListUpdates::plan()
{
    QFETCH(QList<Message>, previous);
    QFETCH(QList<Message>, current);
    QFETCH(bool, force);
    QFETCH(QString, expected);
    // The scroll target is the same for each row, so "target" in the result shows that it was
    // passed on.
    QCOMPARE(describe(MessageListUpdatePlanner::plan(previous, current, QStringLiteral("target"),
                                                     force)),
             expected);
}

void TestMessageListUpdates::updatesCarryTheCurrentMessage()
{
    // The exact values, not only their description: the scroll target may be
    // absent, and an empty one counts as absent.
    const Message m1 = msg("m1");
    Message m1b = msg("m1", "new");
    QCOMPARE(MessageListUpdatePlanner::plan({m1}, {m1b}, std::nullopt, false),
             QList<WebUpdate> {WebUpdate::update(m1b)});
    // An empty target gives the same plan as none at all: a reload with neither target nor anchor.
    QCOMPARE(MessageListUpdatePlanner::plan({m1}, {}, QString(), false),
             QList<WebUpdate> {WebUpdate::fullReload()});
    QCOMPARE(MessageListUpdatePlanner::plan({m1}, {}, std::nullopt, false),
             QList<WebUpdate> {WebUpdate::fullReload()});
    const Message m0 = msg("m0");
    // The prepend carries the new messages only, without m1, which is already shown.
    QCOMPARE(MessageListUpdatePlanner::plan({m1}, {m0, m1}, std::nullopt, false),
             QList<WebUpdate> {WebUpdate::prepend({m0})});
}

void TestMessageListUpdates::webUpdateEquality()
{
    const Message a = msg("a"), b = msg("b");
    QVERIFY(WebUpdate::update(a) == WebUpdate::update(a));
    QVERIFY(WebUpdate::update(a) != WebUpdate::update(b));
    // The kind counts as well as the message: the same message as an update and as an append are
    // two different things.
    QVERIFY(WebUpdate::update(a) != WebUpdate::append(a));
    // Messages are compared here without their channel, so equal updates need not hold identical
    // messages.
    QVERIFY(WebUpdate::update(a)
            == WebUpdate::update(with(a, [](Message &m) { m.channelID = "x"; })));
    // The same value as scroll target and as anchor must not be mixed up.
    QVERIFY(WebUpdate::fullReload("x", std::nullopt) != WebUpdate::fullReload(std::nullopt, "x"));
    QVERIFY(WebUpdate::prepend({a, b}) == WebUpdate::prepend({a, b}));
    QVERIFY(WebUpdate::prepend({a, b}) != WebUpdate::prepend({b, a}));
    QVERIFY(WebUpdate::prepend({a}) != WebUpdate::prepend({a, b}));
}

void TestMessageListUpdates::replacedIDs_data()
{
    // An id counts as replaced when it is gone from the new list while a message with the same
    // signature stands there under a new id. The rows change one part of the signature at a time.
    QTest::addColumn<QList<Message>>("previous");
    QTest::addColumn<QList<Message>>("current");
    QTest::addColumn<bool>("replaced");

    using L = QList<Message>;
    const Message note = msg("n1", "note", "system", "System");
    QTest::newRow("empty previous") << L {} << L {msg("a")} << false;
    QTest::newRow("empty current") << L {msg("a")} << L {} << false;
    QTest::newRow("same ids") << L {msg("a")} << L {msg("a")} << false;
    QTest::newRow("same text, new id") << L {msg("a", "hi")} << L {msg("b", "hi")} << true;
    // An id that is gone is not enough; without a message of the same text it was simply removed.
    QTest::newRow("gone without a twin") << L {msg("a", "hi")} << L {msg("b", "bye")} << false;
    // The texts are equal, but one is the person's and the other an agent's, so they do not match.
    QTest::newRow("user echo against an agent reply of the same text")
            << L {userMsg("a", "hi")} << L {msg("b", "hi")} << false;
    // The id "bot" says nothing, so the name decides; trimmed and without regard to case it reads
    // "system".
    QTest::newRow("system by name in any case, with blanks")
            << L {note} << L {msg("n2", "note", "bot", " sYsTeM\n")} << true;
    QTest::newRow("system does not match an assistant")
            << L {note} << L {msg("n2", "note", "bot", "assistant")} << false;
    QTest::newRow("content is not trimmed") << L {msg("a", "hi")} << L {msg("b", "hi ")} << false;
    // The same text and role, but the action makes it another kind of message.
    QTest::newRow("an action does not match a plain message")
            << L {with(msg("a", "hi"), [](Message &m) { m.agentAction = AgentAction {}; })}
            << L {msg("b", "hi")} << false;
}

void TestMessageListUpdates::replacedIDs()
{
    QFETCH(QList<Message>, previous);
    QFETCH(QList<Message>, current);
    QFETCH(bool, replaced);
    QCOMPARE(hasReplacedMessageIDs(previous, current), replaced);
}

void TestMessageListUpdates::authorWords_data()
{
    // "user" looks at the author's id alone. "role" first looks for "system" in the id or the
    // name, then for one of the person's ids, and otherwise gives "assistant".
    QTest::addColumn<QString>("authorID");
    QTest::addColumn<QString>("authorName");
    QTest::addColumn<bool>("user");
    QTest::addColumn<QString>("role");

    QTest::newRow("local") << "local"
                           << "You" << true << "user";
    // The id is trimmed and compared without regard to case.
    QTest::newRow("padded upper-case ME") << "  ME\n"
                                          << "x" << true << "user";
    QTest::newRow("user") << "user"
                          << "x" << true << "user";
    QTest::newRow("you") << "You"
                         << "x" << true << "user";
    QTest::newRow("agent") << "agent-main"
                           << "main" << false << "assistant";
    QTest::newRow("system id") << " System "
                               << "x" << false << "system";
    // The two answers may disagree: the id makes this the person's message, while the name makes
    // its role "system".
    QTest::newRow("system name outranks a user id") << "local"
                                                    << "SYSTEM" << true << "system";
    // "you" counts in the id but not in the name, so an agent with that name is still an
    // assistant.
    QTest::newRow("name is not a user word") << "agent"
                                             << "you" << false << "assistant";
}

void TestMessageListUpdates::authorWords()
{
    QFETCH(QString, authorID);
    QFETCH(QString, authorName);
    QFETCH(bool, user);
    QFETCH(QString, role);
    const Message m = msg("a", "t", authorID, authorName);
    QCOMPARE(isUserAuthored(m), user);
    QCOMPARE(signatureRole(m), role);
}

void TestMessageListUpdates::signature()
{
    // Kind, role and content joined by bars. The blanks around "Hi" are kept, so texts that differ
    // only in blanks do not match.
    QCOMPARE(MessageListUpdatePlanner::signature(userMsg("u", " Hi ")),
             QStringLiteral("message|user| Hi "));
    Message action = msg("a", "running ls");
    action.agentAction = AgentAction {};
    action.agentAction->type = AgentAction::ActionType::toolExecution;
    // The type of the action is part of the kind, so two actions with the same text but different
    // types have different signatures.
    QCOMPARE(MessageListUpdatePlanner::signature(action),
             QStringLiteral("action:toolExecution|assistant|running ls"));

    const auto grouped = messagesBySignature({msg("a", "x"), msg("b", "x"), msg("c", "y")});
    // Two of the three messages share the text "x" and so one key; "y" has its own.
    QCOMPARE(grouped.size(), 2);
    QCOMPARE(grouped.value("message|assistant|x").size(), 2);
    // Within a group the messages keep the order of the list.
    QCOMPARE(grouped.value("message|assistant|x").at(1).id, QStringLiteral("b"));
}

// Needs no GUI application, since the planner works on plain values.
QTEST_GUILESS_MAIN(TestMessageListUpdates)
#include "tst_message_list_updates.moc"

/*
 * Pins down the bookkeeping behind per-session chat state with plain strings and random UUIDs, so
 * no event loop, window or engine is involved. Queues and values are keyed by an optional session
 * key, and the tests look straight into the stores' maps and order list as well as through their
 * accessors, because an accessor can't tell an absent key from an empty entry. The ownership and
 * sidebar checks call free functions that take their whole state as arguments and return a result.
 * Data-driven slots get their rows from the `_data` slot of the same name, which QtTest runs
 * first.
 */
#include "chat/model/SessionScopedStores.h"
#include "chat/planners/StreamOwnershipPlanner.h"
#include "chat/sidebar/SidebarScopePlanner.h"

#include <QTest>
#include <QUuid>

using namespace vantor;

namespace {

using Queue = SessionScopedQueueStore<QString>;
using Values = SessionScopedValueStore<QString>;
using Tokens = QHash<QString, QUuid>;

// Gives an engaged optional even for "", so key("") and std::nullopt stay two distinct inputs: a
// key that is empty and no key at all.
std::optional<QString> key(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestSessionScopedStores : public QObject
{
    Q_OBJECT

private slots:
    void queueSetAndRead();
    void queueMove_data();
    void queueMove();
    void queueRemoveFirstMatching();

    void valueStoreEvictsLeastRecentlyStored();
    void valueStoreReadingDoesNotProtect();
    void valueStoreWithoutCapacity_data();
    void valueStoreWithoutCapacity();
    void valueStoreRemove();

    void cancellationTracker();

    void ownership();
    void ownedSessionKeys();
    void releaseOwnership_data();
    void releaseOwnership();

    void scopeHelpers();
    void sessionVisible_data();
    void sessionVisible();
};

void TestSessionScopedStores::queueSetAndRead()
{
    Queue q;
    q.setItems({"d1", "d2"}, key("session:1"));
    QCOMPARE(q.items(key("session:1")), QStringList({"d1", "d2"}));

    // Empty and absent keys are never stored.
    q.setItems({"x"}, key(""));
    q.setItems({"x"}, std::nullopt);
    // Three sets were made, but the ones with an empty and an absent key left nothing behind, so
    // "session:1" is the sole entry.
    QCOMPARE(q.itemsByKey.size(), 1);
    QVERIFY(q.items(key("")).isEmpty());
    QVERIFY(q.items(std::nullopt).isEmpty());

    // An empty list removes the key rather than storing it.
    q.setItems({}, key("session:1"));
    QVERIFY(q.itemsByKey.isEmpty());
    QVERIFY(q.items(key("session:1")).isEmpty());

    q.setItems({"a"}, key("k"));
    q.removeItems(key("k"));
    QVERIFY(q.itemsByKey.isEmpty());
}

void TestSessionScopedStores::queueMove_data()
{
    // Each row starts from the same two queues, ["p1", "p2"] under "pending-local:1" and ["q1"]
    // under "session:1"; the last two columns say what those keys hold after the move.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("pendingAfter");
    QTest::addColumn<QStringList>("sessionAfter");

    // Moved items go behind the ones already waiting: ["q1"] followed by ["p1", "p2"] gives ["q1",
    // "p1", "p2"], and the source ends up empty.
    QTest::newRow("onto existing queue")
            << "pending-local:1"
            << "session:1" << QStringList {} << QStringList {"q1", "p1", "p2"};
    // Moving a queue onto itself has to change nothing. Appending and then dropping the source key
    // would lose both items here.
    QTest::newRow("same key") << "pending-local:1"
                              << "pending-local:1" << QStringList {"p1", "p2"}
                              << QStringList {"q1"};
    QTest::newRow("empty source") << ""
                                  << "session:1" << QStringList {"p1", "p2"} << QStringList {"q1"};
    QTest::newRow("empty target") << "pending-local:1"
                                  << "" << QStringList {"p1", "p2"} << QStringList {"q1"};
    // This row moves the other queue, so "session:1" ends empty while the pending one is
    // untouched. Where "q1" went is checked by the extra comparison in queueMove().
    QTest::newRow("onto new key") << "session:1"
                                  << "session:2" << QStringList {"p1", "p2"} << QStringList {};
}

void TestSessionScopedStores::queueMove()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, pendingAfter);
    QFETCH(QStringList, sessionAfter);

    Queue q;
    q.setItems({"p1", "p2"}, key("pending-local:1"));
    q.setItems({"q1"}, key("session:1"));
    q.moveItems(from, to);
    QCOMPARE(q.items(key("pending-local:1")), pendingAfter);
    QCOMPARE(q.items(key("session:1")), sessionAfter);
    // items() returns an empty list for a missing key too, so the map itself is asked whether the
    // emptied source key is really gone.
    QCOMPARE(q.itemsByKey.contains("pending-local:1"), !pendingAfter.isEmpty());
    if (from == u"session:1" && to == u"session:2")
        QCOMPARE(q.items(key("session:2")), QStringList({"q1"}));
    // Whatever the row did, no key may be left holding an empty list. std::as_const keeps the
    // range-for from detaching the Qt container.
    for (const auto &list : std::as_const(q.itemsByKey))
        QVERIFY(!list.isEmpty());
}

void TestSessionScopedStores::queueRemoveFirstMatching()
{
    // Each predicate below matches under one key at most, so the results don't depend on the order
    // in which the keys are searched.
    Queue q;
    q.setItems({"a", "b", "a"}, key("k1"));
    q.setItems({"c"}, key("k2"));

    // "a" is queued twice under "k1"; one call takes out the front one and returns it, leaving
    // ["b", "a"].
    QCOMPARE(q.removeFirstMatching([](const QString &s) { return s == u"a"; }),
             std::optional<QString>("a"));
    QCOMPARE(q.items(key("k1")), QStringList({"b", "a"}));

    // Emptying a key's list removes the key.
    QCOMPARE(q.removeFirstMatching([](const QString &s) { return s == u"c"; }),
             std::optional<QString>("c"));
    QVERIFY(!q.itemsByKey.contains("k2"));

    // No match gives an empty optional and leaves the queues as they were.
    QCOMPARE(q.removeFirstMatching([](const QString &s) { return s == u"zz"; }),
             std::optional<QString>());
    QCOMPARE(q.items(key("k1")), QStringList({"b", "a"}));
}

void TestSessionScopedStores::valueStoreEvictsLeastRecentlyStored()
{
    Values v(3);
    for (const char *k : {"a", "b", "c", "d"})
        v.setValue(QString("v") + QString::fromUtf8(k), key(k));
    // The order list runs from newest to oldest. With room for three, storing "d" drops "a" from
    // its tail, and the map must shrink along with the list.
    QCOMPARE(v.lruOrder, QStringList({"d", "c", "b"}));
    QCOMPARE(v.valuesByKey.size(), 3);
    QVERIFY(!v.value(key("a")));
    QCOMPARE(v.value(key("b")), std::optional<QString>("vb"));

    // Storing under a known key replaces the value and moves the key to the front, so "b" goes
    // from last to first and nothing is evicted.
    v.setValue(QString("vb2"), key("b"));
    QCOMPARE(v.lruOrder, QStringList({"b", "d", "c"}));
    QCOMPARE(v.valuesByKey.size(), 3);
    QCOMPARE(v.value(key("b")), std::optional<QString>("vb2"));

    // Storing no value removes the key from map and order.
    v.setValue(std::nullopt, key("d"));
    QCOMPARE(v.lruOrder, QStringList({"b", "c"}));
    QVERIFY(!v.valuesByKey.contains("d"));

    // Empty keys are ignored.
    v.setValue(QString("x"), key(""));
    QCOMPARE(v.lruOrder, QStringList({"b", "c"}));
}

void TestSessionScopedStores::valueStoreReadingDoesNotProtect()
{
    Values v(3);
    for (const char *k : {"a", "b", "c"})
        v.setValue(QString::fromUtf8(k), key(k));
    // Reading "a" doesn't move it forward. The order is still c, b, a when "d" arrives, so "a" is
    // evicted although it was used last.
    QVERIFY(v.value(key("a")));
    v.setValue(QString("d"), key("d"));
    QVERIFY(!v.value(key("a")));
    QCOMPARE(v.lruOrder, QStringList({"d", "c", "b"}));
}

void TestSessionScopedStores::valueStoreWithoutCapacity_data()
{
    QTest::addColumn<int>("capacity");
    QTest::newRow("negative") << -5;
    QTest::newRow("zero") << 0;
}

void TestSessionScopedStores::valueStoreWithoutCapacity()
{
    QFETCH(int, capacity);
    Values v(capacity);
    // A negative capacity is clamped to zero, which is why the store built with -5 also compares
    // equal to Values(0) below.
    QCOMPARE(v.maxEntries, 0);
    v.setValue(QString("x"), key("a"));
    QVERIFY(v.valuesByKey.isEmpty());
    QVERIFY(v.lruOrder.isEmpty());
    QVERIFY(!v.value(key("a")));
    QVERIFY(v == Values(0));
}

void TestSessionScopedStores::valueStoreRemove()
{
    Values v(2);
    v.setValue(QString("x"), key("a"));
    QCOMPARE(v.removeValue(key("a")), std::optional<QString>("x"));
    QVERIFY(v.lruOrder.isEmpty());
    QCOMPARE(v.removeValue(key("a")), std::optional<QString>());
    QCOMPARE(v.removeValue(key("")), std::optional<QString>());
    // A removal leaves no trace, so the store equals a fresh one of the same size. Capacity is
    // part of equality: two empty stores with room for 2 and 3 differ.
    QVERIFY(v == Values(2));
    QVERIFY(!(v == Values(3)));
}

void TestSessionScopedStores::cancellationTracker()
{
    StreamCancellationTracker<QUuid> t;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    t.markCancelling(a);
    t.markCancelling(std::nullopt);
    QVERIFY(t.isCancelling(a));
    QVERIFY(!t.isCancelling(b));
    QVERIFY(!t.isCancelling(std::nullopt));
    // Marking no token adds nothing, so `a` is the single member of the set.
    QCOMPARE(t.cancellingTokens.size(), 1);
    t.clearCancelling(std::nullopt);
    t.clearCancelling(a);
    QVERIFY(!t.isCancelling(a));
    QVERIFY(t == StreamCancellationTracker<QUuid>());
}

void TestSessionScopedStores::ownership()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const Tokens tokens {{"k", a}};
    using namespace StreamOwnershipPlanner;

    // Ownership needs a token, an entry for the key, and equality of the two. The following lines
    // break one condition at a time: wrong token, no token, unknown key.
    QVERIFY(isOwner<QUuid>("k", a, tokens));
    QVERIFY(!isOwner<QUuid>("k", b, tokens));
    QVERIFY(!isOwner<QUuid>("k", std::nullopt, tokens));
    QVERIFY(!isOwner<QUuid>("other", a, tokens));

    // On top of ownership, the key must be the current session's; having no current session counts
    // as a mismatch.
    QVERIFY(isOwnerOfCurrentSession<QUuid>("k", a, QString("k"), tokens));
    QVERIFY(!isOwnerOfCurrentSession<QUuid>("k", a, QString("x"), tokens));
    QVERIFY(!isOwnerOfCurrentSession<QUuid>("k", a, std::nullopt, tokens));

    QVERIFY(tokensMatch<QUuid>(a, a));
    QVERIFY(!tokensMatch<QUuid>(a, b));
    QVERIFY(!tokensMatch<QUuid>(a, std::nullopt));
    // The flag gates the comparison: with false, even equal tokens don't match.
    QVERIFY(tokensMatchIf<QUuid>(true, a, a));
    QVERIFY(!tokensMatchIf<QUuid>(false, a, a));
}

void TestSessionScopedStores::ownedSessionKeys()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const Tokens tokens {{"a", a}, {"b", a}, {"c", b}};
    // The result keeps the order of the candidates and drops repeats. "a" is listed twice but
    // returned once, "c" belongs to another token and "d" has no entry, which leaves ["a", "b"].
    QCOMPARE(StreamOwnershipPlanner::ownedSessionKeys<QUuid>({"a", "b", "a", "c", "d"}, a, tokens),
             QStringList({"a", "b"}));
}

void TestSessionScopedStores::releaseOwnership_data()
{
    // `useOwnToken` matters when `tokenPresent` is true; otherwise the test passes no token at
    // all, as in the "no token" row.
    QTest::addColumn<QString>("sessionKey");
    QTest::addColumn<bool>("useOwnToken");
    QTest::addColumn<bool>("tokenPresent");
    QTest::addColumn<bool>("shouldRelease");
    QTest::addColumn<bool>("released");

    QTest::newRow("owner releases") << "k" << true << true << true << true;
    QTest::newRow("another token") << "k" << false << true << true << false;
    QTest::newRow("no token") << "k" << true << false << true << false;
    QTest::newRow("not asked") << "k" << true << true << false << false;
    // The table does hold an entry for "" with the very same token, so it is the empty key itself
    // that blocks the release.
    QTest::newRow("empty key") << "" << true << true << true << false;
}

void TestSessionScopedStores::releaseOwnership()
{
    QFETCH(QString, sessionKey);
    QFETCH(bool, useOwnToken);
    QFETCH(bool, tokenPresent);
    QFETCH(bool, shouldRelease);
    QFETCH(bool, released);

    const QUuid own = QUuid::createUuid();
    // "other" carries the same token as "k", which shows that a release removes the named key and
    // not the other entries of that owner.
    const Tokens tokens {{"k", own}, {"", own}, {"other", own}};
    std::optional<QUuid> token;
    if (tokenPresent)
        token = useOwnToken ? own : QUuid::createUuid();
    const Tokens after = StreamOwnershipPlanner::releaseOwnership<QUuid>(sessionKey, token,
                                                                         shouldRelease, tokens);
    // The table is passed in and a new one returned, so the expectation is built from the
    // untouched `tokens`, less "k" in the one row that releases.
    Tokens expected = tokens;
    if (released)
        expected.remove("k");
    QCOMPARE(after, expected);
}

void TestSessionScopedStores::scopeHelpers()
{
    using namespace SidebarScopePlanner;
    QVERIFY(isDefaultScope(""));
    QVERIFY(isDefaultScope("default"));
    // The comparison is case-sensitive: "Default" is an ordinary named scope.
    QVERIFY(!isDefaultScope("Default"));
    QVERIFY(!isDefaultScope("writer"));

    // The default agent's scope is the empty string, whatever name comes with it. That is a
    // present value, unlike the empty optional for a nameless agent that isn't the default.
    QCOMPARE(scopeForAgent(true, QString("writer")), std::optional<QString>(""));
    QCOMPARE(scopeForAgent(false, QString("writer")), std::optional<QString>("writer"));
    QCOMPARE(scopeForAgent(false, std::nullopt), std::optional<QString>());

    QVERIFY(scopeMatchesAgent("default", true, std::nullopt));
    // An empty agent name doesn't stand for the default agent: the strings are equal, yet the
    // scope doesn't match because the flag is false.
    QVERIFY(!scopeMatchesAgent("", false, QString("")));
    QVERIFY(scopeMatchesAgent("writer", false, QString("writer")));
    QVERIFY(!scopeMatchesAgent("writer", true, std::nullopt));

    // With the first argument true, the second or third makes the default scope visible and the
    // fourth alone doesn't; with it false, the fourth suffices.
    QVERIFY(defaultScopeVisible(true, true, false, false));
    QVERIFY(defaultScopeVisible(true, false, true, false));
    QVERIFY(!defaultScopeVisible(true, false, false, true));
    QVERIFY(defaultScopeVisible(false, false, false, true));
}

void TestSessionScopedStores::sessionVisible_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<bool>("useFilter");
    QTest::addColumn<bool>("filterCleared");
    QTest::addColumn<bool>("filterIsDefault");
    QTest::addColumn<QString>("filterName"); // "(none)": absent
    QTest::addColumn<bool>("selectedIsDefault");
    QTest::addColumn<QString>("selectedName");
    QTest::addColumn<bool>("visible");

    QTest::newRow("default scope, filter on default")
            << "default" << true << false << true << "(none)" << false << "x" << true;
    // The selected agent is the default one, yet the session stays hidden: while a filter is in
    // use, the selection has no say.
    QTest::newRow("default scope, filter on x")
            << "default" << true << false << false << "x" << true << "(none)" << false;
    QTest::newRow("default scope, no filter")
            << "default" << true << true << false << "(none)" << false << "x" << true;
    QTest::newRow("named scope, filter matches")
            << "writer" << true << false << false << "writer" << false << "(none)" << true;
    // A filter that is neither cleared nor named matches no named scope, even though the selected
    // name is "writer".
    QTest::newRow("named scope, filter absent name")
            << "writer" << true << false << false << "(none)" << false << "writer" << false;
    QTest::newRow("named scope, cleared filter")
            << "writer" << true << true << false << "(none)" << false << "(none)" << true;
    QTest::newRow("without filter, selected default")
            << "" << false << true << false << "(none)" << true << "(none)" << true;
    // Both filter flags are true but `useFilter` is false, so they are ignored and the selection
    // on "x" hides the default scope.
    QTest::newRow("without filter, selected other")
            << "" << false << true << true << "(none)" << false << "x" << false;
    QTest::newRow("without filter, named matches")
            << "writer" << false << true << false << "(none)" << false << "writer" << true;
    // The filter name would match but isn't consulted, and the selected "Writer" differs from
    // "writer" by case.
    QTest::newRow("without filter, named differs")
            << "writer" << false << true << false << "writer" << false << "Writer" << false;
}

void TestSessionScopedStores::sessionVisible()
{
    QFETCH(QString, scope);
    QFETCH(bool, useFilter);
    QFETCH(bool, filterCleared);
    QFETCH(bool, filterIsDefault);
    QFETCH(QString, filterName);
    QFETCH(bool, selectedIsDefault);
    QFETCH(QString, selectedName);
    QFETCH(bool, visible);

    // The columns are plain QStrings, which can't express absence, so a marker text is turned into
    // an empty optional. An empty string would still pass as a present name.
    const auto opt = [](const QString &s) {
        return s == u"(none)" ? std::nullopt : std::optional<QString>(s);
    };
    QCOMPARE(SidebarScopePlanner::isSessionVisible(scope, useFilter, filterCleared, filterIsDefault,
                                                   opt(filterName), selectedIsDefault,
                                                   opt(selectedName)),
             visible);
}

QTEST_GUILESS_MAIN(TestSessionScopedStores)
#include "tst_session_scoped_stores.moc"

/*
 * Pins down the value behaviour of the chat model's plain types: what a fresh value holds, which
 * fields equality and qHash react to, and what the create() factories fill in. The field tests
 * share one path: a _data function supplies small mutations as std::function values, and the test
 * copies a sample, checks that the copy is equal, applies one mutation and expects a difference.
 * The samples come from the helpers in the anonymous namespace. Mutations index lists and
 * dereference optionals without checking, so a sample must keep those members filled.
 */
#include "chat/model/ChatModelTypes.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace vantor;
using T = DaemonChatViewModelTypes;

namespace {

// A fixed UTC instant, so rows can state exact offsets such as one second or one millisecond. It
// has namespace scope, which lets the lambdas below use it without a capture.
const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);

// Fills the lists and optionals that the mutation rows reach into. isActive and
// browserToolUsedThisTurn stay at their defaults, true and false, and their rows flip them. Two
// calls do not give equal results, because the tool row and the cloud agent are newly created each
// time; compare against a copy of one result.
T::StreamingStatus fullStatus()
{
    T::StreamingStatus s;
    auto row = T::ToolStatusEntry::create(QStringLiteral("bash"));
    // Set so that the row which resets elapsed has something to remove.
    row.elapsed = 3.0;
    s.toolStatuses = {row};
    s.activityLine = QStringLiteral("Reading files");
    s.cloudAgents = {T::CloudAgentEntry::create("r1", "working", "reading", t0)};
    s.taskProgress = T::TaskProgress {1, 4};
    s.pendingPlan = T::CloudPlan {"research", "1. look", true};
    s.usage = T::UsageSnapshot {10, 20, 5, 0.25, "m"};
    s.runState = T::RunState::retrying(2);
    s.ownerSessionID = QStringLiteral("s1");
    return s;
}

// Positional values: id, name, display name, avatar, memory true, built in false, override true, 3
// commands, 2 skills. The change rows depend on these; a row that writes a value already present
// here would change nothing and fail.
T::AgentItem agent()
{
    return {"writer", "writer", "Writer", "avatar:1", true, false, true, 3, 2};
}

// The folder is present and the project absent, so one row can remove the folder and another can
// turn the absent project into an empty one.
T::PendingSession pending()
{
    return {"p1", "New task", t0, "/home/u/Dadeziz", std::nullopt};
}

} // namespace

using StatusChange = std::function<void(T::StreamingStatus &)>;
using AgentChange = std::function<void(T::AgentItem &)>;
using PendingChange = std::function<void(T::PendingSession &)>;
// Qt Test carries table values as metatypes, and QFETCH has to name the same type as addColumn.
// The macro specialises a Qt template, so it stands at global scope, after the anonymous namespace
// has closed.
Q_DECLARE_METATYPE(StatusChange)
Q_DECLARE_METATYPE(AgentChange)
Q_DECLARE_METATYPE(PendingChange)
Q_DECLARE_METATYPE(T::RunState)

class TestChatModelTypes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test itself: it fills the table for its namesake, which then runs once per row.
    void newStreamingStatus();
    void streamingStatusFieldsCount_data();
    void streamingStatusFieldsCount();
    void runState_data();
    void runState();
    void separatelyMadeValuesDiffer();
    void defaultAgent();
    void agentItemEqualityAndHash_data();
    void agentItemEqualityAndHash();
    void pendingSessionEqualityAndHash_data();
    void pendingSessionEqualityAndHash();
    void queuedDraft();
    void cachedWindowCountsLocalAppends();
    void dashboardSnapshotScope();
};

void TestChatModelTypes::newStreamingStatus()
{
    const T::StreamingStatus s;
    QVERIFY(s.toolStatuses.isEmpty());
    // A null and an empty QString compare equal, so this accepts either.
    QCOMPARE(s.activityLine, QString());
    QVERIFY(s.isActive);
    QVERIFY(s.cloudAgents.isEmpty());
    QVERIFY(!s.taskProgress && !s.pendingPlan && !s.usage && !s.ownerSessionID);
    QVERIFY(!s.browserToolUsedThisTurn);
    // A fresh status is active in both places that record it, the flag and the run state.
    QVERIFY(s.runState == T::RunState::active());
}

void TestChatModelTypes::streamingStatusFieldsCount_data()
{
    QTest::addColumn<StatusChange>("change");
    // The first two rows alter a field inside a list element, so equality has to look into the
    // rows and not stop at their number or ids.
    QTest::newRow("a row's elapsed")
            << StatusChange([](auto &s) { s.toolStatuses[0].elapsed.reset(); });
    QTest::newRow("a row's status")
            << StatusChange([](auto &s) { s.toolStatuses[0].status = T::ToolRunStatus::denied; });
    QTest::newRow("activity line") << StatusChange([](auto &s) { s.activityLine.clear(); });
    QTest::newRow("active") << StatusChange([](auto &s) { s.isActive = false; });
    QTest::newRow("cloud agent update")
            << StatusChange([](auto &s) { s.cloudAgents[0].lastUpdate = t0.addSecs(1); });
    QTest::newRow("progress") << StatusChange([](auto &s) { s.taskProgress->completed = 2; });
    QTest::newRow("plan review") << StatusChange(
            [](auto &s) { s.pendingPlan->needsReview = false; });
    QTest::newRow("browser used") << StatusChange(
            [](auto &s) { s.browserToolUsedThisTurn = true; });
    QTest::newRow("cost") << StatusChange([](auto &s) { s.usage->costUSD = 0.5; });
    // Same kind of run state with another number, 2 against 3: comparing the kind alone would miss
    // it.
    QTest::newRow("run state") << StatusChange(
            [](auto &s) { s.runState = T::RunState::retrying(3); });
    QTest::newRow("owner") << StatusChange(
            [](auto &s) { s.ownerSessionID = QStringLiteral("s2"); });
    QTest::newRow("owner removed") << StatusChange([](auto &s) { s.ownerSessionID.reset(); });
}

void TestChatModelTypes::streamingStatusFieldsCount()
{
    QFETCH(StatusChange, change);
    const T::StreamingStatus original = fullStatus();
    T::StreamingStatus changed = original;
    // Without this check an equality that is never true would pass the final line for every row.
    QVERIFY(changed == original);
    change(changed);
    QVERIFY(!(changed == original));
}

void TestChatModelTypes::runState_data()
{
    QTest::addColumn<T::RunState>("a");
    QTest::addColumn<T::RunState>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("active") << T::RunState::active() << T::RunState::active() << true;
    // Soft idle carries a start time and a number, and the rows vary one at a time: (t0, 5) equals
    // (t0, 5) but neither (t0, 6) nor (t0 + 1 s, 5).
    QTest::newRow("soft idle, same")
            << T::RunState::softIdle(t0, 5) << T::RunState::softIdle(t0, 5) << true;
    QTest::newRow("soft idle, other base")
            << T::RunState::softIdle(t0, 5) << T::RunState::softIdle(t0, 6) << false;
    QTest::newRow("soft idle, other start")
            << T::RunState::softIdle(t0, 5) << T::RunState::softIdle(t0.addSecs(1), 5) << false;
    QTest::newRow("retrying 2 and 3")
            << T::RunState::retrying(2) << T::RunState::retrying(3) << false;
    QTest::newRow("hard idle and compacting")
            << T::RunState::hardIdle() << T::RunState::compacting() << false;
    QTest::newRow("active and hard idle")
            << T::RunState::active() << T::RunState::hardIdle() << false;
}

void TestChatModelTypes::runState()
{
    QFETCH(T::RunState, a);
    QFETCH(T::RunState, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
}

// Values from create() have an identity of their own, so the same arguments twice give two unequal
// values. Code that wants to find a value again has to keep it or a copy of it.
void TestChatModelTypes::separatelyMadeValuesDiffer()
{
    const auto row = T::ToolStatusEntry::create("bash");
    // Self-equality shows that the next line fails to match because of the second creation, not
    // because rows never match.
    QVERIFY(row == row);
    QVERIFY(!(row == T::ToolStatusEntry::create("bash")));
    QVERIFY(!row.id.isNull());

    const auto cloud = T::CloudAgentEntry::create("r1", "s", "m", t0);
    QVERIFY(!(cloud == T::CloudAgentEntry::create("r1", "s", "m", t0)));
    QCOMPARE(cloud.lastUpdate, cloud.startedAt);

    const MessageTextAnchor anchor {"a1", "m1", "text", 0, 4, std::nullopt};
    // Both injections hold the very same anchor, so the difference can come only from the
    // injection.
    const auto injection = T::ReplyAnchorInjection::create({anchor});
    QVERIFY(!(injection == T::ReplyAnchorInjection::create({anchor})));

    const auto notice = ShareCompletedNotice::create("s1", "https://e.example/s");
    QVERIFY(!(notice == ShareCompletedNotice::create("s1", "https://e.example/s")));
}

void TestChatModelTypes::defaultAgent()
{
    const auto item = T::AgentItem::defaultAgent();
    QCOMPARE(item.id, QString());
    QCOMPARE(item.name, QString());
    QCOMPARE(item.displayName, QStringLiteral("Default"));
    // The default agent has no avatar at all, which is a different state from holding an empty
    // string.
    QCOMPARE(item.avatar, std::nullopt);
    QVERIFY(!item.hasMemory && !item.isBuiltin && !item.isOverride);
    QCOMPARE(item.commandCount, 0);
    QCOMPARE(item.skillCount, 0);
    QVERIFY(item.isDefault());
    QVERIFY(!agent().isDefault());
}

void TestChatModelTypes::agentItemEqualityAndHash_data()
{
    QTest::addColumn<AgentChange>("change");
    QTest::newRow("id") << AgentChange([](auto &a) { a.id = "other"; });
    QTest::newRow("name") << AgentChange([](auto &a) { a.name = "other"; });
    QTest::newRow("display name") << AgentChange([](auto &a) { a.displayName = "Other"; });
    // This row and the next compare an absent and an empty avatar with the sample's "avatar:1",
    // not with each other.
    QTest::newRow("no avatar") << AgentChange([](auto &a) { a.avatar.reset(); });
    QTest::newRow("empty avatar") << AgentChange([](auto &a) { a.avatar = QString(); });
    QTest::newRow("memory") << AgentChange([](auto &a) { a.hasMemory = false; });
    QTest::newRow("built in") << AgentChange([](auto &a) { a.isBuiltin = true; });
    QTest::newRow("override") << AgentChange([](auto &a) { a.isOverride = false; });
    QTest::newRow("commands") << AgentChange([](auto &a) { a.commandCount = 4; });
    QTest::newRow("skills") << AgentChange([](auto &a) { a.skillCount = 3; });
}

void TestChatModelTypes::agentItemEqualityAndHash()
{
    QFETCH(AgentChange, change);
    const T::AgentItem original = agent();
    T::AgentItem changed = original;
    QCOMPARE(qHash(changed), qHash(original));
    change(changed);
    QVERIFY(!(changed == original));
    // Stronger than a hash has to promise, since unequal values may collide. It holds for these
    // fixed rows and shows that the changed field feeds the hash.
    QVERIFY(qHash(changed) != qHash(original));
    // Usable as a set element.
    const QSet<T::AgentItem> set {original, changed, original};
    // Three elements go in and two remain: the repeated original is recognised by hash and
    // equality together.
    QCOMPARE(set.size(), 2);
}

void TestChatModelTypes::pendingSessionEqualityAndHash_data()
{
    QTest::addColumn<PendingChange>("change");
    QTest::newRow("title") << PendingChange([](auto &p) { p.title = "Renamed"; });
    // One millisecond is enough to make two sessions differ.
    QTest::newRow("created") << PendingChange([](auto &p) { p.createdAt = t0.addMSecs(1); });
    QTest::newRow("no folder") << PendingChange([](auto &p) { p.cwd.reset(); });
    // The sample has no project, so this row sets absent directly against empty; equality and hash
    // must both tell them apart.
    QTest::newRow("empty project") << PendingChange([](auto &p) { p.projectID = QString(); });
}

void TestChatModelTypes::pendingSessionEqualityAndHash()
{
    QFETCH(PendingChange, change);
    const T::PendingSession original = pending();
    T::PendingSession changed = original;
    // The seed is given explicitly here and left out below, so equal values are checked with a
    // seed and changed ones without.
    QCOMPARE(qHash(changed, 7), qHash(original, 7));
    change(changed);
    QVERIFY(!(changed == original));
    QVERIFY(qHash(changed) != qHash(original));
}

void TestChatModelTypes::queuedDraft()
{
    const auto draft =
            T::QueuedDraftMessage::create(QStringLiteral("  send this\n"), {}, std::nullopt, t0);
    // The id is "local-" followed by a UUID without braces, in upper case: lower-case hex digits
    // do not match.
    static const QRegularExpression idForm(
            QStringLiteral("^local-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QVERIFY2(idForm.match(draft.id).hasMatch(), qPrintable(draft.id));
    // create() trims both ends, so "  send this\n" is stored as "send this".
    QCOMPARE(draft.text, QStringLiteral("send this"));
    QCOMPARE(draft.enqueuedAt, t0);

    const auto again =
            T::QueuedDraftMessage::create(QStringLiteral("send this"), {}, std::nullopt, t0);
    // After trimming, text and time equal those of the first draft, yet the new draft gets its own
    // id.
    QVERIFY(draft.id != again.id);
    QVERIFY(!(draft == again));
    T::QueuedDraftMessage copy = draft;
    QVERIFY(copy == draft);
    copy.contentBlocks = QList<ContentBlockPayload> {};
    QVERIFY(!(copy == draft)); // an empty list is not an absent one
}

void TestChatModelTypes::cachedWindowCountsLocalAppends()
{
    // The window holds one message of a conversation counted at 40. Two local appends give 3 held
    // messages, a total of 42 and an optimistic count of 2; the total moves by what was appended
    // and is not recomputed from the list.
    T::CachedSessionWindow window;
    window.messages = {SessionMessage {"user", "hi", t0, 0, 0, {}, {}, {}}};
    window.totalCount = 40;
    window.fingerprint = SessionFileFingerprint {t0, 1234};
    window.appendOptimistic({SessionMessage {"user", "more", t0, {}, {}, {}, {}, {}},
                             SessionMessage {"assistant", "ok", t0, {}, {}, {}, {}, {}}});
    QCOMPARE(window.messages.size(), 3);
    QCOMPARE(window.messages.last().content, QStringLiteral("ok"));
    QCOMPARE(window.totalCount, 42);
    QCOMPARE(window.optimisticCount, 2);
    // An empty append is allowed and leaves the total alone.
    window.appendOptimistic({});
    QCOMPARE(window.totalCount, 42);
    // The fingerprint still describes the file as it was read; local appends do not touch it.
    // Wrapping the expected value gives both sides of QCOMPARE the same optional type.
    QCOMPARE(window.fingerprint, std::optional(SessionFileFingerprint {t0, 1234}));
}

void TestChatModelTypes::dashboardSnapshotScope()
{
    const T::DashboardActiveTaskSnapshot base {"s1", "Task", t0, SessionScope::defaultScope(),
                                               {},   {}};
    T::DashboardActiveTaskSnapshot unknown = base;
    unknown.scope = SessionScope::unknown();
    T::DashboardActiveTaskSnapshot named = base;
    // A scope that happens to be named "default" is not the default scope, so base, unknown and
    // named are three separate cases.
    named.scope = SessionScope::named(QStringLiteral("default"));
    QVERIFY(base == base);
    QVERIFY(!(base == unknown));
    QVERIFY(!(base == named));
    T::DashboardActiveTaskSnapshot withSource = base;
    withSource.source = QStringLiteral("slack");
    QVERIFY(!(base == withSource));
}

// Needs no GUI application, since the tests handle plain values.
QTEST_GUILESS_MAIN(TestChatModelTypes)
#include "tst_chat_model_types.moc"

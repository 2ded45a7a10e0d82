/*
 * Checks the chat draft planners against tables of inputs and expected results: what becomes of a
 * pending session after a cancel, how queued drafts and typed text merge into one payload, and
 * when a queue may drain. A slot ending in _data fills a Qt Test table and the slot without that
 * ending runs once per row, fetching cells by column name, so names and types must agree between
 * the two. Optional strings travel through the tables as plain text and opt() converts them just
 * before the planner call. The drain tests alone carry state from call to call, in a coordinator
 * local to each test.
 */
#include "chat/planners/PendingCancelCleanupPlanner.h"
#include "chat/planners/QueueForceSendPlanner.h"
#include "chat/planners/QueuedDraftDrain.h"

#include <QTest>

using namespace vantor;
using Plan = PendingCancelCleanupPlan;
using Restore = PendingCancelInterruptRestoreSession;

// addColumn() accepts only types known to the meta-object system, so the two custom column types
// are declared here. The macro specialises a Qt template and therefore has to stand at global
// scope, outside both namespaces below.
Q_DECLARE_METATYPE(PendingCancelCleanupPlan)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Table cells spell an absent optional string as "(none)".
std::optional<QString> opt(const QString &text)
{
    // An empty cell is not absent: it becomes an optional that holds an empty string. This lets
    // one table test "" and no value as separate inputs.
    if (text == u"(none)")
        return std::nullopt;
    return text;
}

// Turns an optional into text that QCOMPARE can print on failure. A present value is quoted, so an
// empty string shows as '' and cannot be confused with (none).
QString describe(const std::optional<QString> &value)
{
    return value ? u'\'' + *value + u'\'' : QStringLiteral("(none)");
}

// A queued draft as the force-send planners see it.
struct Draft
{
    QString text;
    QList<QString> attachments;
    // Absent and empty are separate states here, and the payload tests feed in both. Neither adds
    // anything to the combined blocks.
    std::optional<QList<QString>> blocks;
    // Needed for comparing whole lists of drafts, as forceSendPayload() does with queuedItems.
    bool operator==(const Draft &) const = default;
};

// The force-send planners read a draft only through accessors passed to them, which is why a small
// local struct can serve as the item type.
const auto textOf = [](const Draft &d) { return d.text; };
const auto attachmentsOf = [](const Draft &d) { return d.attachments; };
const auto blocksOf = [](const Draft &d) { return d.blocks; };

} // namespace

namespace vantor {
// QCOMPARE finds this overload by argument-dependent lookup, so it sits in the namespace of the
// plan type and not in the anonymous one above.
char *toString(const PendingCancelCleanupPlan &plan)
{
    // The kind prints as its enum number and the flag as 0 or 1, with the real ID between them. A
    // plan with an empty ID shows two spaces in a row.
    const QString text = QString::number(int(plan.kind)) + u' ' + plan.realID + u' '
            + QString::number(plan.discardCurrent);
    // Qt Test releases the returned text with delete[], which matches qstrdup(). The bytes from
    // toUtf8() die at the end of this statement, so returning a pointer to them would dangle.
    return qstrdup(text.toUtf8().constData());
}
} // namespace vantor

// Qt Test runs the private slots in the order they are declared, and a test that is not declared
// here does not run. The class has no fields, so no test can depend on what another one left
// behind.
class TestDraftPlanners : public QObject
{
    Q_OBJECT

private slots:
    void cleanupPlan_data();
    void cleanupPlan();
    void cancelSessionID_data();
    void cancelSessionID();
    void restoreSession_data();
    void restoreSession();
    void replacementNewSession_data();
    void replacementNewSession();
    void shouldRestoreTranscript_data();
    void shouldRestoreTranscript();
    void discardablePendingIDs();
    void queueKeysToClear_data();
    void queueKeysToClear();

    void forceSendPayload_data();
    void forceSendPayload();
    void forceSendPayloadGathersAttachmentsAndBlocks();
    void forceSendPayloadEmpty();
    void forceSendPlanComparesLastItemEvenWhenBlank();

    void drainAfterTurnEnd();
    void drainKeepsMarkWhileStreaming();
    void drainRules_data();
    void drainRules();
    void transferReady();
    void join_data();
    void join();
};

// The rows fix an order of decisions. Without a local ID the plan is skip. A non-empty resolved ID
// then wins, record or not. Next, if the pending session is current but the session on screen has
// another non-empty ID, the record decides between promoting and detaching. In the cases left, a
// record means discard and no record means ignore.
void TestDraftPlanners::cleanupPlan_data()
{
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<bool>("isCurrentPending");
    QTest::addColumn<QString>("current");
    QTest::addColumn<Plan>("expected");

    QTest::newRow("no local id") << "(none)"
                                 << "r1" << true << true << "abc" << Plan::skip();
    // An empty local ID counts as missing. The resolved ID, the record and the current session are
    // all present in this row and still have no say.
    QTest::newRow("empty local id") << ""
                                    << "r1" << true << true << "abc" << Plan::skip();
    QTest::newRow("resolved without record")
            << "p1"
            << "r1" << false << false << "(none)" << Plan::promoteToReal("r1");
    // With "" taken as unresolved, the row falls through to the record check. The pending session
    // is not current, so the discard flag is false.
    QTest::newRow("empty resolved is not resolved")
            << "p1"
            << "" << true << false << "(none)" << Plan::discardPendingDraft(false);
    // "abc" differs from "p1", so the pending session is taken to have become "abc" although
    // nothing was resolved explicitly.
    QTest::newRow("current is another session")
            << "p1"
            << "(none)" << true << true << "abc" << Plan::promoteToReal("abc");
    // Same inputs as the row above minus the record: the marker is dropped and nothing is
    // promoted.
    QTest::newRow("current is another session, no record")
            << "p1"
            << "(none)" << false << true << "abc" << Plan::detachStalePendingMarker();
    QTest::newRow("current is this pending")
            << "p1"
            << "(none)" << true << true << "p1" << Plan::discardPendingDraft(true);
    QTest::newRow("current is this pending, no record")
            << "p1"
            << "(none)" << false << true << "p1" << Plan::ignoreStaleOrphan();
    // A missing current ID, or an empty one as in the next row, does not count as another session.
    // The draft is therefore discarded as the current one.
    QTest::newRow("current pending without session id")
            << "p1"
            << "(none)" << true << true << "(none)" << Plan::discardPendingDraft(true);
    QTest::newRow("current pending with empty session id")
            << "p1"
            << "(none)" << true << true << "" << Plan::discardPendingDraft(true);
    // The current ID "abc" differs from "p1" here too, but it is only considered when
    // isCurrentPending is true.
    QTest::newRow("not current") << "p1"
                                 << "(none)" << true << false << "abc"
                                 << Plan::discardPendingDraft(false);
    QTest::newRow("not current, no record")
            << "p1"
            << "(none)" << false << false << "abc" << Plan::ignoreStaleOrphan();
}

void TestDraftPlanners::cleanupPlan()
{
    QFETCH(QString, pending);
    QFETCH(QString, resolved);
    QFETCH(bool, hasRecord);
    QFETCH(bool, isCurrentPending);
    QFETCH(QString, current);
    QFETCH(Plan, expected);
    // The two flags are adjacent bools, so swapping them would still compile; the order is record
    // first, then current.
    QCOMPARE(PendingCancelCleanupPlanner::plan(opt(pending), opt(resolved), hasRecord,
                                               isCurrentPending, opt(current)),
             expected);
}

// Preference runs current, then resolved, then pending, with empty strings skipped at each step.
// The arguments are passed in a different order, with pending before resolved.
void TestDraftPlanners::cancelSessionID_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("expected");

    QTest::newRow("current first") << "s1"
                                   << "p1"
                                   << "r1"
                                   << "s1";
    QTest::newRow("empty current, resolved before pending") << ""
                                                            << "p1"
                                                            << "r1"
                                                            << "r1";
    // The resolved ID is present but empty, so it is passed over and "p1" is used.
    QTest::newRow("pending last") << "(none)"
                                  << "p1"
                                  << ""
                                  << "p1";
    // When nothing usable is left the result must be absent, not an empty string.
    QTest::newRow("nothing") << ""
                             << ""
                             << "(none)"
                             << "(none)";
}

void TestDraftPlanners::cancelSessionID()
{
    QFETCH(QString, current);
    QFETCH(QString, pending);
    QFETCH(QString, resolved);
    QFETCH(QString, expected);
    // Both sides pass through describe(), so a result of '' fails against (none) instead of
    // passing as equally empty.
    QCOMPARE(describe(PendingCancelCleanupPlanner::cancelSessionID(opt(current), opt(pending),
                                                                   opt(resolved))),
             describe(opt(expected)));
}

// CS replaces TS only when CP equals TP and CS is usable. TP is dropped only when TS equals CS
// while CP is a different ID. The remaining rows return TS and TP as they came, except that empty
// strings turn into absent values.
void TestDraftPlanners::restoreSession_data()
{
    QTest::addColumn<QStringList>("input");    // TS, TP, CS, CP
    QTest::addColumn<QStringList>("expected"); // session, pending

    QTest::newRow("pending became real")
            << QStringList {"(none)", "p1", "s9", "p1"} << QStringList {"s9", "p1"};
    // Both sides name "s9", but the pending IDs "p1" and "p2" differ, so the session is kept and
    // the pending ID goes.
    QTest::newRow("same session, other pending")
            << QStringList {"s9", "p1", "s9", "p2"} << QStringList {"s9", "(none)"};
    QTest::newRow("elsewhere") << QStringList {"s1", "p1", "s9", "p2"} << QStringList {"s1", "p1"};
    QTest::newRow("no target pending")
            << QStringList {"s1", "(none)", "s9", "p2"} << QStringList {"s1", "(none)"};
    // CP matches TP as in the first row, but there is no CS to take over, so "s1" stays.
    QTest::newRow("no current session")
            << QStringList {"s1", "p1", "(none)", "p1"} << QStringList {"s1", "p1"};
    // CS equals TP, which means it is still the local ID and no real session, so it must not
    // replace "s1".
    QTest::newRow("current session is the pending id")
            << QStringList {"s1", "p1", "p1", "p2"} << QStringList {"s1", "p1"};
    QTest::newRow("empty strings come back absent")
            << QStringList {"", "", "", ""} << QStringList {"(none)", "(none)"};
    // TS and CS are equal only in being empty. That is no match between sessions, and "p1"
    // survives.
    QTest::newRow("empty current session")
            << QStringList {"", "p1", "", "p1"} << QStringList {"(none)", "p1"};
}

void TestDraftPlanners::restoreSession()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    // Each row must supply four input cells and two expected ones, since the lists are indexed
    // without a size check.
    const Restore r = PendingCancelCleanupPlanner::restoreSession(opt(input[0]), opt(input[1]),
                                                                  opt(input[2]), opt(input[3]));
    QCOMPARE(describe(r.sessionID), describe(opt(expected[0])));
    QCOMPARE(describe(r.pendingLocalID), describe(opt(expected[1])));
    // The two comparisons above give readable failures. This one also covers the two-argument
    // constructor, session first, and the equality operator of the result type.
    QVERIFY(r == Restore(opt(expected[0]), opt(expected[1])));
}

// The answer has three states. It is absent when there is no target at all. It is true only when
// TP is what was restored, TS is empty or equal to TP, and nothing was submitted. The other rows
// expect false.
void TestDraftPlanners::replacementNewSession_data()
{
    QTest::addColumn<QStringList>("input"); // TS, TP, RS, RP
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<std::optional<bool>>("expected");

    // A streamed cell must have exactly the column's type. A bare std::nullopt or a plain bool
    // would not match, hence this constant and the std::optional(...) wrappers.
    const std::optional<bool> none;
    QTest::newRow("no target") << QStringList {"(none)", "", "x", "p1"} << false << none;
    QTest::newRow("only target session")
            << QStringList {"s1", "(none)", "(none)", "(none)"} << false << std::optional(false);
    QTest::newRow("target session differs from pending")
            << QStringList {"s1", "p1", "p1", "(none)"} << false << std::optional(false);
    // RS equals TP, which would give true on its own; the submitted flag overrides it.
    QTest::newRow("already submitted")
            << QStringList {"(none)", "p1", "p1", "(none)"} << true << std::optional(false);
    // RP equals TP, yet RS names another session, and RS takes precedence.
    QTest::newRow("restored to another session")
            << QStringList {"(none)", "p1", "s9", "p1"} << false << std::optional(false);
    QTest::newRow("empty restored session differs from pending")
            << QStringList {"(none)", "p1", "", "(none)"} << false << std::optional(false);
    // TS equals TP here, so it does not rule the result out as "s1" does two rows further up the
    // table.
    QTest::newRow("restored session is the pending")
            << QStringList {"p1", "p1", "p1", "(none)"} << false << std::optional(true);
    // An empty TS counts as absent, and with no RS the matching RP is enough.
    QTest::newRow("restored pending equal")
            << QStringList {"", "p1", "(none)", "p1"} << false << std::optional(true);
    QTest::newRow("restored pending differs")
            << QStringList {"(none)", "p1", "(none)", "p2"} << false << std::optional(false);
    QTest::newRow("nothing restored")
            << QStringList {"(none)", "p1", "(none)", "(none)"} << false << std::optional(false);
}

void TestDraftPlanners::replacementNewSession()
{
    QFETCH(QStringList, input);
    QFETCH(bool, submitted);
    QFETCH(std::optional<bool>, expected);
    const auto result = PendingCancelCleanupPlanner::replacementNewSession(
            opt(input[0]), opt(input[1]), opt(input[2]), opt(input[3]), submitted);
    // A failed QCOMPARE returns from the test, so the dereference below is reached only when both
    // optionals agree on holding a value.
    QCOMPARE(result.has_value(), expected.has_value());
    // This asks whether a value is present, not whether it is true: std::optional(false) enters
    // the branch too.
    if (expected)
        QCOMPARE(*result, *expected);
}

// TP must be non-empty. After that, either RP equals TP, or RP is absent and RS is a non-empty
// session.
void TestDraftPlanners::shouldRestoreTranscript_data()
{
    QTest::addColumn<QStringList>("input"); // TP, RS, RP
    QTest::addColumn<bool>("expected");

    QTest::newRow("no target pending") << QStringList {"(none)", "s1", "(none)"} << false;
    QTest::newRow("empty target pending") << QStringList {"", "s1", "(none)"} << false;
    QTest::newRow("pending restored") << QStringList {"p1", "s1", "p1"} << true;
    QTest::newRow("session restored without pending") << QStringList {"p1", "s1", "(none)"} << true;
    // A restored session is not enough when RP names a different pending ID. The row above passes
    // only because RP is absent.
    QTest::newRow("session restored with other pending") << QStringList {"p1", "s1", "p2"} << false;
    QTest::newRow("empty session restored") << QStringList {"p1", "", "(none)"} << false;
    QTest::newRow("nothing restored") << QStringList {"p1", "(none)", "(none)"} << false;
    QTest::newRow("other pending, no session") << QStringList {"p1", "(none)", "p2"} << false;
}

void TestDraftPlanners::shouldRestoreTranscript()
{
    QFETCH(QStringList, input);
    QFETCH(bool, expected);
    QCOMPARE(PendingCancelCleanupPlanner::shouldRestoreTranscript(opt(input[0]), opt(input[1]),
                                                                  opt(input[2])),
             expected);
}

void TestDraftPlanners::discardablePendingIDs()
{
    // The list mixes every reason for leaving an entry out: an empty ID, a false flag, the ID to
    // keep, an ID from the first argument, and "n1" given twice.
    const QList<PendingCancelPendingCandidate> candidates {
            {"old", true},     {"", true},   {"keep", true}, {"n1", true},
            {"locked", false}, {"n1", true}, {"n2", true},
    };
    // "old" is excluded by the first argument and "keep" by the second. What remains keeps its
    // input order, with "n1" listed once.
    QCOMPARE(PendingCancelCleanupPlanner::discardablePendingIDs({"old"}, QString("keep"),
                                                                candidates),
             QStringList({"n1", "n2"}));
    // With no exclusions "old" and "keep" come back, while the empty, flagged and repeated entries
    // are still left out.
    QCOMPARE(PendingCancelCleanupPlanner::discardablePendingIDs({}, std::nullopt, candidates),
             QStringList({"old", "keep", "n1", "n2"}));
}

// The target key comes before the current one, and a key appears once even if both name it. Absent
// and empty keys are dropped.
void TestDraftPlanners::queueKeysToClear_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("both") << "a"
                          << "b" << QStringList {"a", "b"};
    QTest::newRow("equal keys once") << "a"
                                     << "a" << QStringList {"a"};
    QTest::newRow("both absent") << "(none)"
                                 << "(none)" << QStringList {};
    QTest::newRow("empty target") << ""
                                  << "b" << QStringList {"b"};
}

void TestDraftPlanners::queueKeysToClear()
{
    QFETCH(QString, target);
    QFETCH(QString, current);
    QFETCH(QStringList, expected);
    QCOMPARE(PendingCancelCleanupPlanner::queueKeysToClear(opt(target), opt(current)), expected);
}

// Drafts are trimmed, blank ones skipped, and the rest joined by an empty line. The typed text is
// trimmed and appended unless it equals the last non-blank draft; in that case trimmedTypedText
// comes back empty.
void TestDraftPlanners::forceSendPayload_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("trimmedTyped");

    QTest::newRow("typed repeats last draft") << QStringList {"a", "  ", "b"} << " b "
                                              << "a\n\nb"
                                              << "";
    QTest::newRow("typed adds a part") << QStringList {"a", "  ", "b"} << "c"
                                       << "a\n\nb\n\nc"
                                       << "c";
    // The blank " \n" is ignored for the comparison, so the typed "b" meets the queued "b" and is
    // sent once. QueueForceSendPlanner treats the same situation differently, as a later test
    // shows.
    QTest::newRow("last non-empty draft compared") << QStringList {"b", " \n"} << "b"
                                                   << "b"
                                                   << "";
    // Only the last draft, "c", is compared. The earlier "b" does not stop the typed one from
    // being sent again.
    QTest::newRow("typed matches an earlier draft only") << QStringList {"b", "c"} << "\tb\n"
                                                         << "b\n\nc\n\nb"
                                                         << "b";
    QTest::newRow("only typed") << QStringList {} << "\n hi \n"
                                << "hi"
                                << "hi";
    QTest::newRow("drafts trimmed") << QStringList {" x ", "y\n"} << ""
                                    << "x\n\ny"
                                    << "";
}

void TestDraftPlanners::forceSendPayload()
{
    QFETCH(QStringList, queued);
    QFETCH(QString, typed);
    QFETCH(QString, prompt);
    QFETCH(QString, trimmedTyped);

    QList<Draft> drafts;
    for (const QString &t : queued)
        drafts.append({t, {}, std::nullopt});
    const auto plan = QueueForceSendPayloadPlanner::plan(drafts, typed, QList<QString> {},
                                                         std::optional<QList<QString>> {}, textOf,
                                                         attachmentsOf, blocksOf);
    QCOMPARE(plan.promptText, prompt);
    QCOMPARE(plan.trimmedTypedText, trimmedTyped);
    // The plan returns the drafts as queued, blank and untrimmed ones included, not just those
    // that reached the prompt.
    QVERIFY(plan.queuedItems == drafts);
    QVERIFY(!plan.contentBlocks.has_value());
    // These rows attach nothing, so the prompt text alone decides whether there is a payload.
    QCOMPARE(plan.hasPayload(), !prompt.isEmpty());
}

void TestDraftPlanners::forceSendPayloadGathersAttachmentsAndBlocks()
{
    // The third draft has no text and so adds nothing to the prompt, but its attachments must
    // still be collected.
    const QList<Draft> drafts {
            {"a", {"att1"}, QList<QString> {"blk1"}},
            {"b", {}, std::nullopt},
            {"", {"att2", "att3"}, QList<QString> {}},
    };
    const auto plan = QueueForceSendPayloadPlanner::plan(drafts, QString(), QList<QString> {"c1"},
                                                         std::optional(QList<QString> {"cb"}),
                                                         textOf, attachmentsOf, blocksOf);
    QCOMPARE(plan.attachments, QList<QString>({"att1", "att2", "att3", "c1"}));
    // Blocks follow queue order with the composer's own last. The absent list and the empty one
    // contribute nothing between "blk1" and "cb".
    QCOMPARE(plan.contentBlocks, std::optional(QList<QString>({"blk1", "cb"})));
    QCOMPARE(plan.promptText, QStringLiteral("a\n\nb"));

    // Empty block lists everywhere stay absent, not empty.
    const auto empty = QueueForceSendPayloadPlanner::plan(
            QList<Draft> {{"", {}, QList<QString> {}}}, QString(), QList<QString> {},
            std::optional(QList<QString> {}), textOf, attachmentsOf, blocksOf);
    QVERIFY(!empty.contentBlocks.has_value());
}

void TestDraftPlanners::forceSendPayloadEmpty()
{
    const auto attachmentOnly = QueueForceSendPayloadPlanner::plan(
            QList<Draft> {}, QString(), QList<QString> {"img"}, std::optional<QList<QString>> {},
            textOf, attachmentsOf, blocksOf);
    QVERIFY(attachmentOnly.promptText.isEmpty());
    QVERIFY(attachmentOnly.hasPayload());

    // Blocks alone make a payload, just as attachments do above, even though the typed text trims
    // to nothing.
    const auto blockOnly = QueueForceSendPayloadPlanner::plan(
            QList<Draft> {}, QStringLiteral("  "), QList<QString> {},
            std::optional(QList<QString> {"b"}), textOf, attachmentsOf, blocksOf);
    QVERIFY(blockOnly.hasPayload());

    const auto nothing = QueueForceSendPayloadPlanner::plan(
            QList<Draft> {{"  ", {}, std::nullopt}}, QStringLiteral(" "), QList<QString> {},
            std::optional<QList<QString>> {}, textOf, attachmentsOf, blocksOf);
    QVERIFY(!nothing.hasPayload());
    QVERIFY(!nothing.contentBlocks.has_value());
    // Having no payload does not empty queuedItems: the blank draft is still reported.
    QCOMPARE(nothing.queuedItems.size(), 1);
}

void TestDraftPlanners::forceSendPlanComparesLastItemEvenWhenBlank()
{
    using Drafts = QList<Draft>;
    // " b" and "b " both trim to "b", so the typed text is taken as a repeat. The queue still
    // holds items, so there is work.
    const auto p1 =
            QueueForceSendPlanner::plan(Drafts {{"a", {}, {}}, {" b", {}, {}}}, "b ", textOf);
    QCOMPARE(p1.trimmedTypedText, QString());
    QVERIFY(p1.hasWork());

    // The last item is blank, so "a" is sent again as typed text.
    const auto p2 = QueueForceSendPlanner::plan(Drafts {{"a", {}, {}}, {" ", {}, {}}}, "a", textOf);
    QCOMPARE(p2.trimmedTypedText, QStringLiteral("a"));

    const auto p3 = QueueForceSendPlanner::plan(Drafts {}, "  ", textOf);
    QVERIFY(!p3.hasWork());
    // A single blank draft counts as work for this planner, while QueueForceSendPayloadPlanner
    // reports no payload for a blank draft.
    const auto p4 = QueueForceSendPlanner::plan(Drafts {{"", {}, {}}}, "", textOf);
    QVERIFY(p4.hasWork());
}

// noteTurnEnded() either answers with a drain at once or marks the key for later, and
// drainIfReady() uses that mark up. The last two flags of both calls say whether drafts are queued
// and whether a stream is running.
void TestDraftPlanners::drainAfterTurnEnd()
{
    QueuedDraftDrainCoordinator c;
    // A background conversation with drafts gets marked.
    QCOMPARE(c.noteTurnEnded(QString("bg"), QString("cur"), true, false),
             QueuedDraftDrainAction::none());
    QVERIFY(c.isReady(QString("bg")));
    // Becoming current drains once and clears the mark.
    QCOMPARE(c.drainIfReady(QString("bg"), true, false), QueuedDraftDrainAction::drainNow("bg"));
    QVERIFY(!c.isReady(QString("bg")));
    // The arguments are those of the call that drained, so only the used-up mark can explain the
    // different answer.
    QCOMPARE(c.drainIfReady(QString("bg"), true, false), QueuedDraftDrainAction::none());

    // The current conversation drains at once.
    QCOMPARE(c.noteTurnEnded(QString("cur"), QString("cur"), true, false),
             QueuedDraftDrainAction::drainNow("cur"));
    QVERIFY(c.readySessionKeys.isEmpty());
}

void TestDraftPlanners::drainKeepsMarkWhileStreaming()
{
    QueuedDraftDrainCoordinator c;
    // With no conversation on screen the ended one counts as background and is marked.
    c.noteTurnEnded(QString("bg"), std::nullopt, true, false);
    QCOMPARE(c.drainIfReady(QString("bg"), true, true), QueuedDraftDrainAction::none());
    QVERIFY(c.isReady(QString("bg")));
    // A turn ending while another stream still runs leaves the mark as it is.
    QCOMPARE(c.noteTurnEnded(QString("bg"), QString("bg"), true, true),
             QueuedDraftDrainAction::none());
    QVERIFY(c.isReady(QString("bg")));
    // An empty queue clears it.
    QCOMPARE(c.drainIfReady(QString("bg"), false, false), QueuedDraftDrainAction::none());
    QVERIFY(!c.isReady(QString("bg")));
}

// The rules apply in this order: an unusable key changes nothing, an empty queue clears the mark,
// a running stream keeps it, and only then does being current decide between draining and staying
// marked.
void TestDraftPlanners::drainRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("hasDrafts");
    QTest::addColumn<bool>("hasStream");
    QTest::addColumn<bool>("drain");
    QTest::addColumn<bool>("markedAfter");

    // Starting from a store in which "k" is marked.
    QTest::newRow("absent key") << "(none)"
                                << "(none)" << true << false << false << true;
    // Key and current are equal here, as in the row above, but two empty values must not pass for
    // the current conversation.
    QTest::newRow("empty key") << ""
                               << "" << true << false << false << true;
    QTest::newRow("no drafts clears") << "k"
                                      << "k" << false << false << false << false;
    QTest::newRow("stream keeps") << "k"
                                  << "k" << true << true << false << true;
    QTest::newRow("current drains") << "k"
                                    << "k" << true << false << true << false;
    QTest::newRow("background stays marked") << "k"
                                             << "other" << true << false << false << true;
    QTest::newRow("no current stays marked") << "k"
                                             << "(none)" << true << false << false << true;
}

void TestDraftPlanners::drainRules()
{
    QFETCH(QString, key);
    QFETCH(QString, current);
    QFETCH(bool, hasDrafts);
    QFETCH(bool, hasStream);
    QFETCH(bool, drain);
    QFETCH(bool, markedAfter);

    QueuedDraftDrainCoordinator c;
    // The mark is set directly in the set, so each row tests one noteTurnEnded() call from a known
    // state.
    c.readySessionKeys.insert("k");
    const auto action = c.noteTurnEnded(opt(key), opt(current), hasDrafts, hasStream);
    QCOMPARE(action,
             drain ? QueuedDraftDrainAction::drainNow(key) : QueuedDraftDrainAction::none());
    QCOMPARE(c.isReady(QString("k")), markedAfter);
    // The rows with an absent or empty key must not leave a mark under the empty string.
    QVERIFY(!c.readySessionKeys.contains(QString()));
}

void TestDraftPlanners::transferReady()
{
    QueuedDraftDrainCoordinator c;
    // Moving a key that was never marked must not create a mark under the new name.
    c.transferReady(QString("unmarked"), QString("real"));
    QVERIFY(c.readySessionKeys.isEmpty());

    c.readySessionKeys.insert("pending-local:1");
    // Three moves that must change nothing: to an empty key, onto the same key, and from an absent
    // key. The second matters because removing the old key after inserting the new one would lose
    // the mark.
    c.transferReady(QString("pending-local:1"), QString());
    c.transferReady(QString("pending-local:1"), QString("pending-local:1"));
    c.transferReady(std::nullopt, QString("session:9"));
    QCOMPARE(c.readySessionKeys, QSet<QString>({"pending-local:1"}));

    c.transferReady(QString("pending-local:1"), QString("session:9"));
    QCOMPARE(c.readySessionKeys, QSet<QString>({"session:9"}));

    c.clearReady(QString("session:9"));
    // An empty key is accepted and ignored, and the two lookups below answer false for empty and
    // absent keys.
    c.clearReady(QString());
    QVERIFY(c.readySessionKeys.isEmpty());
    QVERIFY(!c.isReady(QString()));
    QVERIFY(!c.isReady(std::nullopt));
}

// Texts are joined by a single newline with the composer text last. Unlike the force-send payload,
// nothing is trimmed and empty texts are not skipped.
void TestDraftPlanners::join_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two texts and composer") << QStringList {"a", "b"} << "c"
                                            << "a\nb\nc";
    // The queued text already ends its line, so no second newline is added: "a\n" and "c" give
    // "a\nc".
    QTest::newRow("text ending in newline") << QStringList {"a\n"} << "c"
                                            << "a\nc";
    QTest::newRow("empty composer") << QStringList {"a"} << ""
                                    << "a";
    QTest::newRow("no texts") << QStringList {} << "c"
                              << "c";
    // The two empty texts join to a lone newline. That already ends a line, so "c" follows without
    // another one.
    QTest::newRow("empty texts") << QStringList {"", ""} << "c"
                                 << "\nc";
}

void TestDraftPlanners::join()
{
    QFETCH(QStringList, queued);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QCOMPARE(QueuedDraftJoinPlanner::join(queued, current), expected);
}

// Runs under a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDraftPlanners)
#include "tst_draft_planners.moc"

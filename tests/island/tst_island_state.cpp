// The island's rows: the sprite variant of an id, the reducer's change
// operations, the four counts, the display order and the cap on finished rows.

#include "island/store/IslandState.h"

#include <QTest>
#include <QTimeZone>

using namespace vantor;
using namespace vantor::island;
using Sprite = IslandSpriteState;

namespace {

// 09:00 UTC plus `minutes`.
QDateTime at(int minutes)
{
    // The date and zone are fixed, so no expected value depends on the clock or the local time
    // zone. Going through addSecs lets minutes run past the hour: at(66) is 10:06, where QTime(9,
    // 66) would be an invalid time.
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()).addSecs(minutes * 60);
}

// Command and tool text are the same in each request made here; only requestID differs, so it is
// what tells two requests apart in these tests.
IslandInteraction approval(const QString &requestID)
{
    return IslandInteraction::approval({u"bash"_qs, u"ls -la"_qs, requestID, {}});
}

// Shorthand for activity that carries no owner, kind, detail, prompt or counts. It also sets the
// title to the id plus " title", on a known row too, so a test that checks its own title must not
// call this afterwards.
void work(IslandState &state, const QString &id, int minute,
          const std::optional<QString> &line = std::nullopt)
{
    // The arguments go by position: id, title, agent, authoritative, kind, activity line, detail,
    // prompt, tasks completed, tasks in total, time. Several neighbours share a type, so swapping
    // two of them still compiles.
    state.applyActivity(id, id + u" title", std::nullopt, false, std::nullopt, line, std::nullopt,
                        std::nullopt, std::nullopt, std::nullopt, at(minute));
}

// Keeps the order of the list, so one comparison checks which rows exist and where they stand.
QStringList ids(const QList<IslandSession> &rows)
{
    QStringList result;
    for (const IslandSession &row : rows)
        result.append(row.id);
    return result;
}

// Returns the row that session() points to, not a copy. Tests that change the state and then read
// on either call this again or hold the row by value, as pendingInteraction() and finishing() do.
const IslandSession &row(const IslandState &state, const QString &id)
{
    // An unknown id ends the whole test program through qFatal. QVERIFY is no option here, because
    // it leaves the function with a bare return and this one must return a reference.
    const IslandSession *found = state.session(id);
    if (!found)
        qFatal("no row %s", qPrintable(id));
    return *found;
}

} // namespace

// Each test builds its own IslandState, drives it through the reducer's calls with explicit times
// and reads the rows back. Nothing is shared between tests, so they can run alone or in any order.
class TestIslandState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The variant is the hash modulo 4, so only the two lowest bits matter. Each byte is XORed in
    // and the result multiplied by the FNV prime, which is 3 modulo 4, so the rows can be worked
    // out by hand.
    void spriteVariantForID_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("variant");
        // The 64-bit offset basis 0xcbf29ce484222325 is 1 modulo 4.
        QTest::newRow("empty") << QString() << 1;
        // The byte 0x61 ends in bits 01: 1 XOR 1 is 0, and 0 times 3 stays 0.
        QTest::newRow("a") << u"a"_qs << 0;
        // Going on from 0 after "a": 0x62 gives 0 XOR 2 = 2, times 3 is 6, or 2 modulo 4; 0x63
        // gives 2 XOR 3 = 1, times 3 is 3.
        QTest::newRow("abc") << u"abc"_qs << 3;
        // FNV-1a of "foobar" is 0x85944171f73967e8; hashed as UTF-8 bytes.
        QTest::newRow("foobar") << u"foobar"_qs << 0;
        // The UTF-8 bytes are C3 A9: 1 XOR 3 = 2, times 3 is 2 modulo 4; then 2 XOR 1 = 3, times 3
        // is 1 modulo 4. The single Latin-1 byte E9 would give 0, so this row tells the encodings
        // apart.
        QTest::newRow("non-ASCII, as UTF-8") << u"é"_qs << 1;
    }
    void spriteVariantForID()
    {
        QFETCH(QString, id);
        QFETCH(int, variant);
        QCOMPARE(IslandSession::spriteVariantForID(id), variant);
    }

    // The loop proves that every listed state survives the way to text and back.
    void spriteStateRawValues()
    {
        for (Sprite state :
             {Sprite::working, Sprite::waiting, Sprite::done, Sprite::partial, Sprite::error})
            QCOMPARE(spriteStateFromRaw(rawValue(state)), state);
        // The round trip would pass with any set of distinct names, so one name is also pinned as
        // literal text.
        QCOMPARE(rawValue(Sprite::partial), u"partial"_qs);
        // Text that is no raw value gives no state at all rather than a fallback; a capital letter
        // is enough to miss.
        QVERIFY(!spriteStateFromRaw(u"Working"_qs));
        QVERIFY(!spriteStateFromRaw(QString()));
    }

    // A new row from activity and the owner it takes.
    void applyActivityCreatesARow_data()
    {
        // QFETCH must name exactly the type given here, std::optional included, or the test aborts
        // on the mismatch.
        QTest::addColumn<std::optional<QString>>("agent");
        QTest::addColumn<bool>("authoritative");
        QTest::addColumn<SessionScope>("scope");
        // The agent is dropped when the activity is not authoritative: the owner stays unknown
        // instead of becoming "alpha".
        QTest::newRow("not authoritative")
                << std::optional<QString>(u"alpha"_qs) << false << SessionScope::unknown();
        // Spaces are trimmed and case is ignored before the comparison with the default name, so
        // this does not become an owner named "DeFault".
        QTest::newRow("authoritative, Default in capitals with spaces")
                << std::optional<QString>(u"  DeFault "_qs) << true << SessionScope::defaultScope();
        QTest::newRow("authoritative, named")
                << std::optional<QString>(u" beta "_qs) << true << SessionScope::named(u"beta"_qs);
        // The flag alone makes no owner. A missing agent means unknown here, not the default
        // scope.
        QTest::newRow("authoritative, no agent")
                << std::optional<QString>() << true << SessionScope::unknown();
    }
    void applyActivityCreatesARow()
    {
        QFETCH(std::optional<QString>, agent);
        QFETCH(bool, authoritative);
        QFETCH(SessionScope, scope);
        IslandState state;
        // The kind has spaces around it to show trimming, the activity line is absent and the
        // detail is empty; the checks below show what a new row makes of each.
        state.applyActivity(u"s1"_qs, u"Title"_qs, agent, authoritative, u" schedule "_qs,
                            std::nullopt, u""_qs, u"prompt"_qs, 1, 3, at(0));
        QCOMPARE(state.sessions.size(), 1);
        const IslandSession &s = state.sessions[0];
        QCOMPARE(s.ownerScope, scope);
        QCOMPARE(s.kind, u"schedule"_qs);
        QCOMPARE(s.spriteState, Sprite::working);
        QCOMPARE(s.activityLine, QString(u""_qs));
        QVERIFY(!s.activityLine.isNull() || s.activityLine.isEmpty());
        // An empty detail is stored as no detail, while a missing activity line becomes an empty
        // string. Code that reads rows has to test the two fields differently.
        QCOMPARE(s.detailLine, std::nullopt);
        QCOMPARE(s.lastUserPrompt, u"prompt"_qs);
        QCOMPARE(s.taskCompleted, 1);
        QCOMPARE(s.taskTotal, 3);
        QCOMPARE(s.startedAt, at(0));
        QCOMPARE(s.spriteVariant, IslandSession::spriteVariantForID(u"s1"_qs));
    }

    // Two activities for one id, the second leaving out or blanking most values, show for each
    // field whether the old value is kept or replaced.
    void applyActivityUpdatesAKnownRow()
    {
        IslandState state;
        state.applyActivity(u"s1"_qs, u"Old"_qs, u"alpha"_qs, true, u"interactive"_qs, u"line 1"_qs,
                            u"detail 1"_qs, u"prompt 1"_qs, 1, 4, at(0));
        // An authoritative agent does not replace a known owner; blank kind,
        // empty line, detail and prompt keep what is there; counts replace.
        state.applyActivity(u"s1"_qs, QString(), u"beta"_qs, true, u"   "_qs, u""_qs, std::nullopt,
                            u""_qs, 2, std::nullopt, at(5));
        const IslandSession &s = row(state, u"s1"_qs);
        // The title is the exception among the texts: an empty one replaces "Old", while an empty
        // line, detail or prompt does not.
        QCOMPARE(s.title, QString());
        QCOMPARE(s.ownerScope, SessionScope::named(u"alpha"_qs));
        QCOMPARE(s.kind, u"interactive"_qs);
        QCOMPARE(s.activityLine, u"line 1"_qs);
        QCOMPARE(s.detailLine, u"detail 1"_qs);
        QCOMPARE(s.lastUserPrompt, u"prompt 1"_qs);
        // The two counts are handled separately. The call gave 2 completed and no total, so 1 of 4
        // becomes 2 of 4.
        QCOMPARE(s.taskCompleted, 2);
        QCOMPARE(s.taskTotal, 4);
        // The start time belongs to the first activity; the one at minute 5 does not move it.
        QCOMPARE(s.startedAt, at(0));

        // An unknown owner takes the authoritative agent, never another's.
        work(state, u"s2"_qs, 1);
        // The owner is still unknown, and an agent without authority does not settle it. The next
        // call, with authority, does.
        state.applyActivity(u"s2"_qs, u"t"_qs, u"gamma"_qs, false, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, at(2));
        QCOMPARE(row(state, u"s2"_qs).ownerScope, SessionScope::unknown());
        state.applyActivity(u"s2"_qs, u"t"_qs, u"beta"_qs, true, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, at(2));
        QCOMPARE(row(state, u"s2"_qs).ownerScope, SessionScope::named(u"beta"_qs));
    }

    // A finished row without a request comes back to working; a waiting
    // row keeps waiting.
    void activityRevivesAFinishedRow()
    {
        IslandState state;
        work(state, u"s1"_qs, 0);
        QVERIFY(state.markDone(u"s1"_qs, u"result"_qs, std::nullopt, std::nullopt, at(3)));
        state.setSuggestedReply(u"s1"_qs, u"Thanks!"_qs);
        QCOMPARE(row(state, u"s1"_qs).suggestedReply, u"Thanks!"_qs);
        // New activity undoes the finish: the finish time and the suggested reply are both
        // cleared, since they belong to the finished turn. The start stays at minute 0.
        work(state, u"s1"_qs, 4, u"again"_qs);
        const IslandSession &s = row(state, u"s1"_qs);
        QCOMPARE(s.spriteState, Sprite::working);
        QCOMPARE(s.doneAt, std::nullopt);
        QCOMPARE(s.suggestedReply, std::nullopt);
        QCOMPARE(s.startedAt, at(0));

        state.setPendingInteraction(u"s1"_qs, u"x"_qs, approval(u"r1"_qs), std::nullopt, false,
                                    std::nullopt, at(5));
        // On a waiting row activity still updates the line, but the sprite state stays with the
        // request. Only resolving it, or joining rows, may end the wait.
        work(state, u"s1"_qs, 6, u"still asking"_qs);
        QCOMPARE(row(state, u"s1"_qs).spriteState, Sprite::waiting);
        QCOMPARE(row(state, u"s1"_qs).activityLine, u"still asking"_qs);
    }

    void pendingInteraction()
    {
        IslandState state;
        // A new row waits with the request.
        state.setPendingInteraction(u"s1"_qs, u"Asks"_qs, approval(u"r1"_qs), u"alpha"_qs, true,
                                    u" schedule"_qs, at(1));
        // Held by value because it is assigned again after the request has been resolved further
        // down.
        IslandSession s = row(state, u"s1"_qs);
        QCOMPARE(s.spriteState, Sprite::waiting);
        QCOMPARE(s.interactionAt, at(1));
        QCOMPARE(s.startedAt, at(1));
        // The request itself does not fill the activity line, so a row created by one has an empty
        // line.
        QCOMPARE(s.activityLine, QString());
        QCOMPARE(s.ownerScope, SessionScope::named(u"alpha"_qs));
        QCOMPARE(s.kind, u"schedule"_qs);

        // The same request again keeps its first arrival and the title.
        state.setPendingInteraction(u"s1"_qs, u"Other title"_qs, approval(u"r1"_qs), std::nullopt,
                                    false, std::nullopt, at(2));
        // The call at minute 2 brought r1 again, so the arrival stays at minute 1. Were it moved,
        // a repeated request would look newer than it is.
        QCOMPARE(row(state, u"s1"_qs).interactionAt, at(1));
        QCOMPARE(row(state, u"s1"_qs).title, u"Asks"_qs);
        // Another request takes the new time.
        state.setPendingInteraction(u"s1"_qs, u"t"_qs, approval(u"r2"_qs), std::nullopt, false,
                                    std::nullopt, at(3));
        QCOMPARE(row(state, u"s1"_qs).interactionAt, at(3));
        QCOMPARE(row(state, u"s1"_qs).interaction->requestID(), u"r2"_qs);

        // A request on a done row makes it wait and clears the finish time.
        work(state, u"s2"_qs, 0);
        QVERIFY(state.markDone(u"s2"_qs, std::nullopt, std::nullopt, std::nullopt, at(4)));
        // The first field is the request id; sessionWithRequest() below finds a question by it
        // just as it finds an approval.
        QuestionInfo question {u"q1"_qs, {}, std::nullopt};
        state.setPendingInteraction(u"s2"_qs, u"t"_qs, IslandInteraction::question(question),
                                    std::nullopt, false, std::nullopt, at(5));
        QCOMPARE(row(state, u"s2"_qs).spriteState, Sprite::waiting);
        QCOMPARE(row(state, u"s2"_qs).doneAt, std::nullopt);
        QCOMPARE(state.sessionWithRequest(u"q1"_qs)->id, u"s2"_qs);

        // Resolving: an unknown id changes nothing; a known one works on.
        const IslandState before = state;
        // The whole state is compared, so an unknown request id may not touch a row, its order or
        // its times.
        state.resolveInteraction(u"nope"_qs);
        QCOMPARE(state, before);
        // The row goes back to working, not to done, and loses both the request and its arrival
        // time; the two are set and cleared together.
        state.resolveInteraction(u"r2"_qs);
        s = row(state, u"s1"_qs);
        QCOMPARE(s.spriteState, Sprite::working);
        QCOMPARE(s.interaction, std::nullopt);
        QCOMPARE(s.interactionAt, std::nullopt);

        // One request shown on two rows (under a provisional id and the
        // engine's, before they were joined): settled, neither waits.
        state.setPendingInteraction(u"s3"_qs, u"t"_qs, approval(u"r3"_qs), std::nullopt, false,
                                    std::nullopt, at(6));
        state.setPendingInteraction(u"s4"_qs, u"t"_qs, approval(u"r3"_qs), std::nullopt, false,
                                    std::nullopt, at(6));
        // Resolving has to visit every row that carries the id. Stopping at the first match would
        // leave s4 waiting for a request that has already been answered.
        state.resolveInteraction(u"r3"_qs);
        QVERIFY(!state.sessionWithRequest(u"r3"_qs));
        QCOMPARE(row(state, u"s3"_qs).spriteState, Sprite::working);
        QCOMPARE(row(state, u"s4"_qs).spriteState, Sprite::working);
    }

    // Follows one row through all three finishes. Their return value tells whether the call
    // changed anything, and the rules differ: done and failed need a line on a row that is already
    // finished, partial does not.
    void finishing()
    {
        IslandState state;
        work(state, u"s1"_qs, 0, u"working"_qs);
        // work() cannot set a detail, so a second activity adds one; the done step below must have
        // something to clear.
        state.applyActivity(u"s1"_qs, u"t"_qs, std::nullopt, false, std::nullopt, std::nullopt,
                            u"detail"_qs, std::nullopt, std::nullopt, std::nullopt, at(0));
        QVERIFY(!state.markDone(u"unknown"_qs, u"x"_qs, std::nullopt, std::nullopt, at(1)));

        // A waiting request is never overwritten by a finish.
        state.setPendingInteraction(u"s1"_qs, u"t"_qs, approval(u"r1"_qs), std::nullopt, false,
                                    std::nullopt, at(1));
        // A full copy to compare with, so the refused finishes are shown to leave every field
        // alone, not just to return false.
        const IslandState waiting = state;
        QVERIFY(!state.markDone(u"s1"_qs, u"x"_qs, std::nullopt, std::nullopt, at(2)));
        QVERIFY(!state.markFailed(u"s1"_qs, u"x"_qs, std::nullopt, std::nullopt, at(2)));
        QVERIFY(!state.markPartial(u"s1"_qs, u"x"_qs, u"d"_qs, std::nullopt, std::nullopt, at(2)));
        QCOMPARE(state, waiting);
        // The request has to be settled first, or the finishes below would be refused as well.
        state.resolveInteraction(u"r1"_qs);

        // Done: the line, no detail, the finish time; an empty agent makes
        // the owner the default one.
        QVERIFY(state.markDone(u"s1"_qs, u"result"_qs, u""_qs, u" interactive "_qs, at(3)));
        IslandSession s = row(state, u"s1"_qs);
        QCOMPARE(s.spriteState, Sprite::done);
        QCOMPARE(s.activityLine, u"result"_qs);
        QCOMPARE(s.detailLine, std::nullopt);
        QCOMPARE(s.ownerScope, SessionScope::defaultScope());
        QCOMPARE(s.kind, u"interactive"_qs);
        QCOMPARE(s.doneAt, at(3));
        // Again without news: nothing; with a line: the new line and time.
        QVERIFY(!state.markDone(u"s1"_qs, std::nullopt, u"beta"_qs, std::nullopt, at(4)));
        QCOMPARE(row(state, u"s1"_qs).doneAt, at(3));
        QVERIFY(state.markDone(u"s1"_qs, u"newer"_qs, std::nullopt, std::nullopt, at(5)));
        QCOMPARE(row(state, u"s1"_qs).activityLine, u"newer"_qs);
        QCOMPARE(row(state, u"s1"_qs).doneAt, at(5));
        // An absent agent keeps the owner.
        QCOMPARE(row(state, u"s1"_qs).ownerScope, SessionScope::defaultScope());

        // Partial works on a finished row too and takes its detail.
        QVERIFY(state.markPartial(u"s1"_qs, std::nullopt, u"half"_qs, u"alpha"_qs, std::nullopt,
                                  at(6)));
        s = row(state, u"s1"_qs);
        QCOMPARE(s.spriteState, Sprite::partial);
        // Partial without a line empties the old one, here "newer", instead of keeping it. The
        // detail follows the same rule in the next call, where none is given and "half" goes.
        QCOMPARE(s.activityLine, QString());
        QCOMPARE(s.detailLine, u"half"_qs);
        QCOMPARE(s.ownerScope, SessionScope::named(u"alpha"_qs));
        QVERIFY(state.markPartial(u"s1"_qs, u"p"_qs, std::nullopt, std::nullopt, std::nullopt,
                                  at(7)));
        QCOMPARE(row(state, u"s1"_qs).detailLine, std::nullopt);

        // Failed: the line; without one on a finished row nothing.
        QVERIFY(!state.markFailed(u"s1"_qs, std::nullopt, std::nullopt, std::nullopt, at(8)));
        // A line makes the failure count as news, so a finished row can still change from partial
        // to error.
        QVERIFY(state.markFailed(u"s1"_qs, u"boom"_qs, std::nullopt, std::nullopt, at(8)));
        QCOMPARE(row(state, u"s1"_qs).spriteState, Sprite::error);
        QCOMPARE(row(state, u"s1"_qs).activityLine, u"boom"_qs);
    }

    // Three rows, one each working, waiting and done, show that only the working one is failed; it
    // gets the message as its line and the given time as its finish.
    void failWorkingSessions()
    {
        IslandState state;
        work(state, u"working"_qs, 0, u"busy"_qs);
        state.setPendingInteraction(u"waiting"_qs, u"t"_qs, approval(u"r1"_qs), std::nullopt, false,
                                    std::nullopt, at(1));
        work(state, u"done"_qs, 2);
        QVERIFY(state.markDone(u"done"_qs, u"ok"_qs, std::nullopt, std::nullopt, at(3)));
        state.failWorkingSessions(u"Engine stopped"_qs, at(4));
        QCOMPARE(row(state, u"working"_qs).spriteState, Sprite::error);
        QCOMPARE(row(state, u"working"_qs).activityLine, u"Engine stopped"_qs);
        QCOMPARE(row(state, u"working"_qs).doneAt, at(4));
        QCOMPARE(row(state, u"waiting"_qs).spriteState, Sprite::waiting);
        QVERIFY(row(state, u"waiting"_qs).interaction);
        QCOMPARE(row(state, u"done"_qs).spriteState, Sprite::done);
        QCOMPARE(row(state, u"done"_qs).activityLine, u"ok"_qs);
    }

    void suggestionsAndRemoval()
    {
        IslandState state;
        work(state, u"s1"_qs, 0);
        state.setPendingInteraction(u"s2"_qs, u"t"_qs, approval(u"r1"_qs), std::nullopt, false,
                                    std::nullopt, at(1));
        // None of the next four calls may change anything: an empty reply, a reply for a waiting
        // row, and setting or clearing one on an unknown id.
        const IslandState before = state;
        state.setSuggestedReply(u"s1"_qs, QString());
        state.setSuggestedReply(u"s2"_qs, u"yes"_qs);
        state.setSuggestedReply(u"nobody"_qs, u"yes"_qs);
        state.clearSuggestedReply(u"nobody"_qs);
        QCOMPARE(state, before);
        // The reply is kept exactly as given, unlike kinds and agent names, which are trimmed.
        state.setSuggestedReply(u"s1"_qs, u" untrimmed "_qs);
        QCOMPARE(row(state, u"s1"_qs).suggestedReply, u" untrimmed "_qs);
        state.clearSuggestedReply(u"s1"_qs);
        QCOMPARE(row(state, u"s1"_qs).suggestedReply, std::nullopt);

        // Only a finished row is removed.
        state.removeFinishedSession(u"s1"_qs);
        state.removeFinishedSession(u"s2"_qs);
        QCOMPARE(state.sessions.size(), 2);
        QVERIFY(state.markFailed(u"s1"_qs, u"x"_qs, std::nullopt, std::nullopt, at(2)));
        state.removeFinishedSession(u"s1"_qs);
        QCOMPARE(ids(state.sessions), QStringList {u"s2"_qs});
    }

    // Seven rows with a different mix of states: two working, one waiting, one done, one partial
    // and two failed. The done row appears in none of the four counts, which add up to six.
    void counts()
    {
        IslandState state;
        for (const QString &id : {u"w1"_qs, u"w2"_qs, u"d"_qs, u"p"_qs, u"e1"_qs, u"e2"_qs})
            work(state, id, 0);
        state.setPendingInteraction(u"q"_qs, u"t"_qs, approval(u"r"_qs), std::nullopt, false,
                                    std::nullopt, at(0));
        state.markDone(u"d"_qs, std::nullopt, std::nullopt, std::nullopt, at(1));
        state.markPartial(u"p"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt, at(1));
        state.markFailed(u"e1"_qs, u"x"_qs, std::nullopt, std::nullopt, at(1));
        state.markFailed(u"e2"_qs, u"x"_qs, std::nullopt, std::nullopt, at(1));
        QCOMPARE(state.workingCount(), 2);
        QCOMPARE(state.waitingCount(), 1);
        QCOMPARE(state.partialCount(), 1);
        QCOMPARE(state.errorCount(), 2);
    }

    // The done row has the latest start, minute 65, and still comes last, so the state weighs more
    // than the start time.
    void orderedSessions()
    {
        IslandState state;
        QVERIFY(state.orderedSessions().isEmpty());
        state.setPendingInteraction(u"waiting"_qs, u"t"_qs, approval(u"r"_qs), std::nullopt, false,
                                    std::nullopt, at(0));
        work(state, u"error"_qs, 30);
        state.markFailed(u"error"_qs, u"x"_qs, std::nullopt, std::nullopt, at(31));
        work(state, u"working"_qs, 60);
        work(state, u"done"_qs, 65);
        state.markDone(u"done"_qs, std::nullopt, std::nullopt, std::nullopt, at(66));
        QCOMPARE(ids(state.orderedSessions()),
                 (QStringList {u"error"_qs, u"waiting"_qs, u"working"_qs, u"done"_qs}));
        // Equal priority and start: the row further down first.
        work(state, u"a"_qs, 60);
        QCOMPARE(ids(state.orderedSessions()).mid(2, 2), (QStringList {u"a"_qs, u"working"_qs}));
    }

    // Ten rows finished at ten different times: the eight newest stay, in
    // their old relative order, and no working or waiting row goes.
    void pruningKeepsTheEightNewest()
    {
        // The cap covers finished rows only, so the list ends with ten rows: eight finished ones,
        // one working and one waiting.
        IslandState state;
        work(state, u"keep-working"_qs, 0);
        // Finished out of creation order: row i finishes at minute finish[i].
        const int finish[] = {14, 11, 19, 10, 17, 12, 18, 13, 16, 15};
        // The rows are created in the order f0 to f9 but finish in another, so pruning by place in
        // the list would drop the wrong ones.
        for (int i = 0; i < 10; ++i)
            work(state, u"f%1"_qs.arg(i), 1);
        state.setPendingInteraction(u"keep-waiting"_qs, u"t"_qs, approval(u"r"_qs), std::nullopt,
                                    false, std::nullopt, at(2));
        // The first eight finishes fit. The ninth, f8 at minute 16, is one too many and f3 (10)
        // goes; the tenth, f9 at minute 15, pushes out f1 (11). The row just finished is never the
        // oldest here.
        for (int i = 0; i < 10; ++i)
            QVERIFY(state.markDone(u"f%1"_qs.arg(i), u"x"_qs, std::nullopt, std::nullopt,
                                   at(finish[i])));
        // The two oldest finishes (minutes 10 and 11: f3 and f1) are gone.
        QCOMPARE(ids(state.sessions),
                 (QStringList {u"keep-working"_qs, u"f0"_qs, u"f2"_qs, u"f4"_qs, u"f5"_qs, u"f6"_qs,
                               u"f7"_qs, u"f8"_qs, u"f9"_qs, u"keep-waiting"_qs}));
    }

    // Nine rows with equal finish keys lose the one highest in the list.
    void pruningTiesDropTheHighestRow()
    {
        IslandState state;
        for (int i = 0; i < 9; ++i)
            work(state, u"f%1"_qs.arg(i), 0);
        // One call finishes all nine rows at minute 5, and they also share their start, so only
        // the place in the list can decide. f0 stands highest and goes, leaving f1 first.
        state.failWorkingSessions(u"gone"_qs, at(5));
        QCOMPARE(state.sessions.size(), 8);
        QCOMPARE(state.sessions.first().id, u"f1"_qs);
        // Failed rows fall under the same cap as done ones.
        QCOMPARE(state.errorCount(), 8);
    }

    void renameToANewID()
    {
        IslandState state;
        work(state, u"pending-1"_qs, 0, u"line"_qs);
        work(state, u"other"_qs, 1);
        const IslandState before = state;
        // Four renames that must do nothing: an unknown source, a row onto itself, an empty source
        // and an empty target. The title passed along may not be applied either.
        state.renameSession(u"missing"_qs, u"x"_qs, u"t"_qs);
        state.renameSession(u"pending-1"_qs, u"pending-1"_qs, u"t"_qs);
        state.renameSession(QString(), u"x"_qs, u"t"_qs);
        state.renameSession(u"pending-1"_qs, QString(), u"t"_qs);
        QCOMPARE(state, before);

        // With no row under the new id, the row moves to the end of the list, behind "other". An
        // empty title means keep the old one.
        state.renameSession(u"pending-1"_qs, u"abc"_qs, u""_qs);
        QCOMPARE(ids(state.sessions), (QStringList {u"other"_qs, u"abc"_qs}));
        QCOMPARE(row(state, u"abc"_qs).title, u"pending-1 title"_qs);
        // The variant is worked out again from the new id: "abc" gives 3, and after the next
        // rename "a" gives 0, as in the hash table at the top.
        QCOMPARE(row(state, u"abc"_qs).spriteVariant, 3);
        QCOMPARE(row(state, u"abc"_qs).activityLine, u"line"_qs);
        state.renameSession(u"abc"_qs, u"a"_qs, u"Real title"_qs);
        QCOMPARE(row(state, u"a"_qs).title, u"Real title"_qs);
        QCOMPARE(row(state, u"a"_qs).spriteVariant, 0);
    }

    // When the new id already has a row, the two become one. Each block below starts from a fresh
    // state and covers one pairing of sprite states and requests.
    void renameMergesIntoTheTarget()
    {
        // From a done row into a working target without a request: done,
        // with the moved row's finish time; the target keeps its place and
        // fills its empty values from the moved row.
        {
            IslandState state;
            // The target has an empty title, no owner, no line and no completed count, but it does
            // have a total of 5: one value to keep among gaps to fill.
            state.applyActivity(u"real"_qs, QString(), std::nullopt, false, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5, at(10));
            work(state, u"between"_qs, 11);
            state.applyActivity(u"tmp"_qs, u"Tmp"_qs, u"alpha"_qs, true, u"schedule"_qs,
                                u"tmp line"_qs, u"tmp detail"_qs, u"hi"_qs, 1, 9, at(5));
            // Finishing replaces "tmp line" with "all done", which is the line the merge then
            // hands over.
            QVERIFY(state.markDone(u"tmp"_qs, u"all done"_qs, std::nullopt, std::nullopt, at(12)));
            state.renameSession(u"tmp"_qs, u"real"_qs, std::nullopt);
            QCOMPARE(ids(state.sessions), (QStringList {u"real"_qs, u"between"_qs}));
            const IslandSession &s = row(state, u"real"_qs);
            QCOMPARE(s.spriteState, Sprite::done);
            QCOMPARE(s.doneAt, at(12));
            QCOMPARE(s.title, u"Tmp"_qs);
            QCOMPARE(s.activityLine, u"all done"_qs);
            QCOMPARE(s.lastUserPrompt, u"hi"_qs);
            QCOMPARE(s.kind, u"schedule"_qs);
            // Each count is filled on its own: completed comes from the moved row and the total
            // stays the target's, so 1 of 9 and a bare 5 become 1 of 5.
            QCOMPARE(s.taskCompleted, 1);
            QCOMPARE(s.taskTotal, 5);
            QCOMPARE(s.ownerScope, SessionScope::named(u"alpha"_qs));
            // The merged row starts at minute 5, the earlier of 5 and 10, so joining does not make
            // the session look younger.
            QCOMPARE(s.startedAt, at(5));
            // The variant stays that of the target's id, so its sprite does not change when the
            // rows are joined.
            QCOMPARE(s.spriteVariant, IslandSession::spriteVariantForID(u"real"_qs));
        }
        // Into a target with its own request: it keeps the request and its
        // time and waits.
        {
            IslandState state;
            state.setPendingInteraction(u"real"_qs, u"Real"_qs, approval(u"mine"_qs), std::nullopt,
                                        false, std::nullopt, at(1));
            state.setPendingInteraction(u"tmp"_qs, u"Tmp"_qs, approval(u"theirs"_qs), std::nullopt,
                                        false, std::nullopt, at(2));
            // A row holds a single request, so with one on each side the target's wins, and
            // "theirs" is not on the merged row.
            state.renameSession(u"tmp"_qs, u"real"_qs, std::nullopt);
            const IslandSession &s = row(state, u"real"_qs);
            QCOMPARE(s.spriteState, Sprite::waiting);
            QCOMPARE(s.interaction->requestID(), u"mine"_qs);
            QCOMPARE(s.interactionAt, at(1));
            QCOMPARE(s.title, u"Real"_qs);
        }
        // A working moved row into a done target: it stays done.
        {
            IslandState state;
            work(state, u"real"_qs, 0);
            QVERIFY(state.markDone(u"real"_qs, u"x"_qs, std::nullopt, std::nullopt, at(1)));
            work(state, u"tmp"_qs, 2);
            // A merge is not activity: unlike applyActivity(), it does not bring the done row back
            // to working. A title given here replaces even one that is already set.
            state.renameSession(u"tmp"_qs, u"real"_qs, u"Explicit"_qs);
            QCOMPARE(row(state, u"real"_qs).spriteState, Sprite::done);
            QCOMPARE(row(state, u"real"_qs).doneAt, at(1));
            QCOMPARE(row(state, u"real"_qs).title, u"Explicit"_qs);
        }
        // A moved request goes with the row into a target without one.
        {
            IslandState state;
            work(state, u"real"_qs, 0);
            state.setPendingInteraction(u"tmp"_qs, u"Tmp"_qs, approval(u"r"_qs), std::nullopt,
                                        false, std::nullopt, at(2));
            // The request arrives with its own time, minute 2, and turns the working target into a
            // waiting one.
            state.renameSession(u"tmp"_qs, u"real"_qs, std::nullopt);
            QCOMPARE(state.sessions.size(), 1);
            QCOMPARE(row(state, u"real"_qs).spriteState, Sprite::waiting);
            QCOMPARE(row(state, u"real"_qs).interactionAt, at(2));
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIslandState)
#include "tst_island_state.moc"

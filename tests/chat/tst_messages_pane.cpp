// The messages pane over a chat session model, driven through a page that
// records every call in order: its change reactions, the appear resync, the
// scroll anchor, the pending jump, what its layers show and the reload after
// a failure; jumps to a message, also across earlier history of a long
// session stored by orlo-stub.

#include "chat/ChatModelFixture.h"
#include "chat/RecordingTranscriptPage.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonMessagesPane.h"
#include "chat/screen/JumpToMessage.h"
#include "chat/transcript/MessageNavigation.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "engine/streams/StreamEvent.h"
#include "platform/AppNotifications.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace vantor;
using Model = DaemonChatViewModel;
using OptionalString = std::optional<QString>;
using chattest::Fixture;
using chattest::RecordingTranscriptPage;

namespace {

// Marker that requestScroll takes in place of a message id. scrollTriggerAndJumps pins its rule: a
// request with it moves neither the scroll trigger nor the anchor, so a reload made in the same
// update carries no target.
const QString kBottom = u"_scroll-to-bottom"_qs;

// The author id is overwritten after the shared builder has run, which makes the message the
// user's own. The case that cuts an edit back to a user message depends on this.
Message userMessage(const QString &id, const QString &content = u"question"_qs)
{
    Message m = chattest::message(id, content);
    m.author.id = u"local"_qs;
    return m;
}

// Even indexes are questions of the user, odd ones answers: conversation(3) is m0 user, m1 answer,
// m2 user. Ids and texts follow from prefix and index alone, so conversation(4) extends
// conversation(3) by m3, while another prefix gives a list with no id in common, which the pane
// must treat as a replacement.
QList<Message> conversation(int count, const QString &prefix = u"m"_qs)
{
    QList<Message> list;
    for (int i = 0; i < count; ++i)
        list.append(i % 2 == 0 ? userMessage(prefix + QString::number(i),
                                             u"question "_qs + QString::number(i))
                               : chattest::message(prefix + QString::number(i),
                                                   u"answer "_qs + QString::number(i)));
    return list;
}

// The label as it stands in a recorded script call, quotes included. It goes through the same
// translation lookup as the interface texts, so the expectations hold whichever language is
// loaded.
QString thinking()
{
    return u"\""_qs + qtTrId("Thinking") + u"\""_qs;
}

// Expected log entry for the streaming flag: script calls are recorded as "js " followed by the
// call's text, so spacing and argument order count.
QString streaming(bool on)
{
    return u"js setStreamingState("_qs + (on ? u"true"_qs : u"false"_qs) + u")"_qs;
}

// The label is part of the call when the indicator goes off too, so processing(false) still ends
// in the quoted text.
QString processing(bool on)
{
    return u"js setProcessingIndicator("_qs + (on ? u"true"_qs : u"false"_qs) + u", "_qs
            + thinking() + u")"_qs;
}

// A status with nothing but its owner. Processing is decided by comparing this owner with the
// current session; without an argument the status has no owner at all.
Model::StreamingStatus status(const OptionalString &owner = std::nullopt)
{
    Model::StreamingStatus s;
    s.ownerSessionID = owner;
    return s;
}

// A pane over the fixture's model and a page model, recording its page calls.
struct PaneFixture
{
    // Declared first because model refers into it and web is built from its clock. Members are
    // destroyed in reverse order, so the pane goes before the page, web model and chat model it
    // was given.
    Fixture f;
    Model &model = f.model;
    MessageWebViewModel web {f.clock};
    std::shared_ptr<RecordingTranscriptPage> page = std::make_shared<RecordingTranscriptPage>();
    DaemonMessagesPane pane;

    // The chat model is attached last, when the page and the web model are already in place for
    // whatever the pane does on attach.
    PaneFixture()
    {
        pane.setPage(page);
        pane.setWebViewModel(&web);
        pane.setViewModel(&model);
    }

    // Lets the reactions of the changes made so far run, then hands over
    // the calls they made.
    QStringList settle()
    {
        // The pane defers its reactions to the event loop, so changes made before this call are
        // handled as one update. Taking the log also empties it, which lets the next settle report
        // new calls alone.
        QCoreApplication::processEvents();
        return page->take();
    }
};

} // namespace

// QtTest runs each private slot as a test function. The class holds no state of its own: every
// test builds its model, page and pane anew, so what one leaves in them cannot reach the next.
class TestMessagesPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Change reactions.

    void reactionsToModelChanges()
    {
        // One row of the table: a starting state, a change made within one event loop pass, and
        // the exact result expected of it.
        struct Case
        {
            const char *name;
            // Runs before the pane appears, and the calls it causes are thrown away; state the
            // change relies on belongs here.
            std::function<void(Model &)> before;
            std::function<void(Model &)> change;
            // The exact calls in order. A load is written as scroll target, message a cut-back
            // list is anchored at, and load generation, with "-" for none: "load x1 - 0" scrolls
            // to x1 in generation 0, "load - m2 0" is a cut back to m2.
            QStringList calls;
            // Compared in every case, so nullopt is a claim too: the anchor was consumed or never
            // set.
            OptionalString anchorAfter;
        };
        // The lists differ by one step each: four adds m3 at the end of three, and edited has the
        // ids of three with new text in m1. That lets the cases tell an append, a cut back and an
        // in-place update apart.
        const QList<Message> three = conversation(3);
        QList<Message> four = conversation(4);
        QList<Message> edited = three;
        edited[1].content = u"better answer"_qs;
        // Replaces the list and raises the revision in the same update. The bump is relative, so
        // the revision differs from the one recorded by the pane whatever value it had.
        const auto publish = [](Model &m, QList<Message> messages) {
            m.setMessages(std::move(messages));
            m.setTranscriptPublishRevision(m.transcriptPublishRevision() + 1);
        };
        const QList<Case> cases {
                {"wholesale replacement with a revision bump: one reload with the anchor",
                 [&](Model &m) { m.setMessages(three); },
                 [&](Model &m) {
                     // The request names a message of the new list, not of the one on screen; it
                     // can be met only because the reload takes the anchor along.
                     m.requestScroll(u"x1"_qs);
                     publish(m, conversation(5, u"x"_qs));
                 },
                 {u"load x1 - 0"_qs},
                 std::nullopt},
                {"wholesale replacement after a bottom request: a reload without target",
                 [&](Model &m) { m.setMessages(three); },
                 [&](Model &m) {
                     // The marker leaves no anchor behind, so the first field of the load is "-"
                     // although a scroll was asked for.
                     m.requestScroll(kBottom);
                     publish(m, conversation(5, u"x"_qs));
                 },
                 {u"load - - 0"_qs},
                 std::nullopt},
                {"a reply streams in: an append, the anchor stays for the scroll trigger",
                 [&](Model &m) { m.setMessages(three); },
                 [&](Model &m) {
                     // An append has no field for a target, so the anchor must survive it. Nothing
                     // in this fixture follows the scroll trigger, hence it is still set when the
                     // case ends.
                     m.requestScroll(u"m0"_qs);
                     m.setMessages(four);
                 },
                 {u"append m3"_qs},
                 u"m0"_qs},
                {"a pending render forces a full reload, which takes the anchor",
                 [&](Model &m) {
                     m.setMessages(three);
                     // The list change is the one that was a plain append in the case before. With
                     // a render still awaited the pane sends the whole list instead, and the load
                     // consumes the anchor.
                     m.setIsAwaitingContentRender(true);
                 },
                 [&](Model &m) {
                     m.requestScroll(u"m0"_qs);
                     m.setMessages(four);
                 },
                 {u"load m0 - 0"_qs},
                 std::nullopt},
                {"a changed message is updated in place",
                 [&](Model &m) { m.setMessages(three); },
                 [&](Model &m) { m.setMessages(edited); },
                 {u"update m1"_qs, u"update m2"_qs}, // the last one always
                 std::nullopt},
                {"an edit cut back to a user message reloads anchored there, keeping the anchor",
                 [&](Model &m) { m.setMessages(four); },
                 [&](Model &m) {
                     // Going from four messages to three drops m3 and leaves m2, a user message,
                     // at the end. The load is anchored there through its second field, so the
                     // request for m1 is not used up and stays.
                     m.requestScroll(u"m1"_qs);
                     m.setMessages(three);
                 },
                 {u"load - m2 0"_qs},
                 u"m1"_qs},
                {"a revision change with an empty list sends nothing",
                 [&](Model &) {},
                 [&](Model &m) { m.setTranscriptPublishRevision(7); },
                 {},
                 std::nullopt},
                {"sending, then a status of the conversation on screen",
                 [&](Model &m) { m.setCurrentSessionID(u"S"_qs); },
                 [&](Model &m) {
                     // The two changes are independent: sending drives the streaming flag, while
                     // the status drives the processing indicator because its owner S is the
                     // current session.
                     m.setIsSending(true);
                     m.setStreamingStatus(status(u"S"_qs));
                 },
                 {streaming(true), processing(true)},
                 std::nullopt},
                {"a status of another session is no processing",
                 [&](Model &m) { m.setCurrentSessionID(u"S"_qs); },
                 [&](Model &m) { m.setStreamingStatus(status(u"other"_qs)); },
                 {},
                 std::nullopt},
                {"switching to the status's session shows processing",
                 [&](Model &m) {
                     // The status is already there but belongs to another session, so nothing is
                     // processing yet. The switch alone makes owner and session equal, which shows
                     // that a session change is a trigger as well.
                     m.setCurrentSessionID(u"S"_qs);
                     m.setStreamingStatus(status(u"other"_qs));
                 },
                 [&](Model &m) { m.setCurrentSessionID(u"other"_qs); },
                 {processing(true)},
                 std::nullopt},
                {"all four in one update run in their order",
                 [&](Model &m) {
                     m.setMessages(three);
                     m.setCurrentSessionID(u"S"_qs);
                     m.setStreamingStatus(status(u"S"_qs));
                 },
                 [&](Model &m) {
                     // The setters run in the reverse of the expected order: status, sending,
                     // revision, list here, but load, streaming, processing in the log. The order
                     // therefore comes from the pane and not from the caller. The revision bump
                     // turns what would be an append of m3 into a load.
                     m.setStreamingStatus(std::nullopt);
                     m.setIsSending(true);
                     m.setTranscriptPublishRevision(m.transcriptPublishRevision() + 1);
                     m.setMessages(four);
                 },
                 {u"load - - 0"_qs, streaming(true), processing(false)},
                 std::nullopt},
                {"emptied and filled again within the update: the screen emptied the page "
                 "on the way, so the list loads whole",
                 [&](Model &m) { m.setMessages(three); },
                 [&](Model &m) {
                     // First and last list are equal, so a comparison of the two ends would find
                     // nothing to do. The pane has to notice the empty list in between.
                     m.setMessages({});
                     m.setMessages(three);
                 },
                 {u"load - - 0"_qs},
                 std::nullopt},
                {"emptied for good: the page is emptied",
                 [&](Model &m) { m.setMessages(three); },
                 [&](Model &m) { m.setMessages({}); },
                 {u"load - - 0"_qs},
                 std::nullopt},
                {"a change undone within the update runs nothing",
                 [&](Model &m) { m.setMessages(three); },
                 [&](Model &m) {
                     // The counterpart to the case above: passing through a longer list and back
                     // leaves no trace, and neither does a flag set and reset, because values are
                     // compared at the end of the update.
                     m.setIsSending(true);
                     m.setIsSending(false);
                     m.setMessages(four);
                     m.setMessages(three);
                 },
                 {},
                 std::nullopt},
        };
        for (const Case &c : cases) {
            PaneFixture p;
            c.before(p.model);
            // Appearing syncs the page and records the current revision; the settle that follows
            // discards those calls. What is logged afterwards stems from the change alone.
            p.pane.handleAppear();
            p.settle();
            c.change(p.model);
            QVERIFY2(p.page->log.isEmpty(), c.name); // nothing before the update ends
            QCOMPARE_EQ(p.settle(), c.calls);
            QVERIFY2(!p.page->log.contains(u"js scrollToMessage"_qs), c.name);
            QVERIFY2(p.model.scrollAnchorID() == c.anchorAfter, c.name);
            // The recorded revision must catch up even where no call was sent, as in the case with
            // an empty list and revision 7. Otherwise the next small change would be taken for a
            // replacement and reload the page.
            QCOMPARE(p.pane.transcriptReloadState().lastReloadedRevision,
                     p.model.transcriptPublishRevision());
        }
    }

    // Looks at the fields the pane writes into the web model beside the page calls, and at how
    // often the chrome flag is signalled.
    void reactionsKeepThePageModelCurrent()
    {
        PaneFixture p;
        p.pane.handleAppear();
        p.page->take();
        QSignalSpy chrome(&p.pane, &DaemonMessagesPane::hasMessagesForChromeChanged);
        SessionResource resource;
        resource.id = u"r1"_qs;
        resource.messageID = u"m1"_qs;
        // Raises the load generation from 0 to 1, which must show both in the load call and in the
        // web model's render generation.
        p.model.bumpSessionLoadGeneration();
        // Stored under session S before S is current, so the resources can reach the web model
        // only once the session switch below has been taken in.
        p.model.deliverables()->setLiveDeliverables({{u"S"_qs, {resource}}});
        p.model.setCurrentSessionID(u"S"_qs);
        p.model.setMessages(conversation(2));
        QCOMPARE(p.settle(), (QStringList {u"load - - 1"_qs}));
        QCOMPARE(p.web.messages, conversation(2));
        QCOMPARE(p.web.contentRenderGeneration, std::optional<qint64>(1));
        QCOMPARE(p.web.resourcesByMessage, p.model.deliverables()->resourcesByMessage());
        QVERIFY(p.pane.hasMessagesForChrome());
        // The flag goes from false to true once, with the first messages; the third message below
        // must not signal it again.
        QCOMPARE(chrome.count(), 1);
        p.model.setMessages(conversation(3));
        p.settle();
        QCOMPARE(chrome.count(), 1); // written only when it differs

        // Without a coordinator the page calls are skipped, the fields and
        // the anchor still move on.
        p.page->attached = false;
        p.model.setIsSending(true);
        // With a render awaited the list change becomes a full reload, the kind of update that
        // takes the anchor. So the anchor has to be gone at the end even though the detached page
        // received no load.
        p.model.setIsAwaitingContentRender(true);
        p.model.requestScroll(u"m1"_qs);
        p.model.setMessages(conversation(4));
        QCOMPARE(p.settle(), QStringList());
        QVERIFY(p.web.isStreaming);
        QCOMPARE(p.web.messages.size(), 4);
        QVERIFY(!p.model.scrollAnchorID());
    }

    // Set up by hand because PaneFixture attaches to an untouched model; here the values must be
    // in the model before setViewModel is called.
    void noReactionToTheValuesFoundAtAttach()
    {
        Fixture f;
        f.model.setMessages(conversation(2));
        f.model.setIsSending(true);
        f.model.setStreamingStatus(status());
        f.model.setTranscriptPublishRevision(3);
        MessageWebViewModel web(f.clock);
        auto page = std::make_shared<RecordingTranscriptPage>();
        DaemonMessagesPane pane;
        pane.setPage(page);
        pane.setWebViewModel(&web);
        pane.setViewModel(&f.model);
        QCoreApplication::processEvents();
        // Runs pending reactions directly, without the event loop. Together with the processEvents
        // before it, this shows that neither way finds anything left over from attaching.
        pane.flushPendingChanges();
        QCOMPARE(page->log, QStringList());
        // The revision seen at attach is not yet the page's: a list change
        // before the pane appears reloads for it.
        f.model.setMessages(conversation(3));
        // Revision 3 was set before attaching and has not been recorded as the page's, so going
        // from two to three messages gives a load rather than "append m2".
        pane.flushPendingChanges();
        QCOMPARE(page->take(), (QStringList {u"load - - 0"_qs}));
    }

    // ---- The reply as it streams in.

    // Deltas of the turn on screen reach the page at most once a frame, with
    // the turn's speaker; a change of the list goes to the page before the
    // text that follows it, and the buffer's end takes the text away. A
    // turn of a conversation not on screen sends nothing.
    void streamedTextReachesThePageOncePerFrame()
    {
        PaneFixture p;
        Model &m = p.model;
        m.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs));
        m.setCurrentSessionID(u"d"_qs);
        m.setMessages(conversation(2));
        p.settle();
        // A turn of session d, the one on screen. Its loop key and stream key are the same, and
        // that key is also its single candidate key.
        TurnContext turn;
        turn.agentAtSend = chattest::agent(u"writer"_qs, u"Writer"_qs);
        turn.agentName = u"writer"_qs;
        turn.loopKey = turn.streamKey = u"session:d"_qs;
        turn.token = QUuid::createUuid();
        turn.candidateKeys = {turn.loopKey};
        // The registry gets the turn's token under the turn's own key, so the deltas dispatched
        // below belong to the stream it knows as running.
        m.streamRegistry()->setStreamingToken(turn.loopKey, turn.token);
        // Waits for the dispatch to end, so deltas sent one after another are taken in that order
        // and none is still on its way when the next line runs.
        const auto delta = [&](const QString &text) {
            test::wait(m.turnRunner()->dispatchTurnEvent(turn, SSEEvent {SSEEvent::Delta {text}}));
        };

        // Taken once there: the log empties when taken.
        const auto next = [&] {
            // Returns an empty list on timeout, so a missing call shows up as a failed comparison
            // instead of a test that hangs.
            return QTest::qWaitFor([&] { return !p.page->log.isEmpty(); }) ? p.page->take()
                                                                           : QStringList();
        };
        // Three deltas at once: the first may go at once, the rest wait for
        // the frame's end and go together.
        delta(u"Hello"_qs);
        // The entries record the length of the whole text so far and the speaker, not the single
        // delta: 5 + 5 + 2 characters make "Hello, world", logged as "streamed 12 Writer".
        delta(u", wor"_qs);
        delta(u"ld"_qs);
        QVERIFY(QTest::qWaitFor([&] { return p.page->log.contains(u"streamed 12 Writer"_qs); }));
        const QStringList first = p.page->take();
        QCOMPARE(first.constLast(), u"streamed 12 Writer"_qs);
        // At most one early entry for the first delta plus the joint one. A third would mean that
        // each delta had been sent by itself.
        QVERIFY(first.size() <= 2);
        // Lets the frame limit run out, so the next delta is not merged with or held back by the
        // one before.
        QTest::qWait(2 * DaemonMessagesPane::streamedTextIntervalMs);
        delta(u"!"_qs);
        QCOMPARE(next(), QStringList {u"streamed 13 Writer"_qs});

        // A message appended in the same turn as a delta goes to the page first.
        QList<Message> withCard = conversation(2);
        // The text on screen is 13 characters long by now; " More" adds 5, which gives the 18
        // expected after the appended message.
        withCard.append(chattest::message(u"b1"_qs, u"tools"_qs));
        m.setMessages(withCard);
        delta(u" More"_qs);
        QCOMPARE(next(), (QStringList {u"append b1"_qs, u"streamed 18 Writer"_qs}));

        // The reply arrives: its message, and no text of its own any more.
        withCard.append(chattest::message(u"r1"_qs, u"Hello, world! More"_qs));
        m.setMessages(withCard);
        // Emptying the buffer is what ends the streamed text. It shares an update with the reply's
        // message, and the expected order puts the message on the page before the text goes away,
        // so the reply does not vanish in between.
        m.streamRegistry()->setDeltaBuffer(QString());
        QCOMPARE(p.settle(), (QStringList {u"append r1"_qs, u"streamed end"_qs}));

        // Another conversation's turn: its text stays with its saved state.
        m.setCurrentSessionID(u"other"_qs);
        p.settle();
        delta(u"elsewhere"_qs);
        // Proving that nothing is sent needs a wait longer than the frame limit; a check made at
        // once would pass even with a call still scheduled.
        QTest::qWait(3 * DaemonMessagesPane::streamedTextIntervalMs);
        QCOMPARE(p.settle(), QStringList());
        m.turnRunner()->finalizeStream(turn.token, turn.candidateKeys);
    }

    // ---- Appear.

    void appearResyncsAReadyPage()
    {
        PaneFixture p;
        p.model.setMessages(conversation(2));
        p.model.setTranscriptPublishRevision(4);
        p.model.setIsSending(true);
        p.model.bumpSessionLoadGeneration();
        // Runs and discards the reactions to the setters, so the calls compared next come from
        // handleAppear itself.
        p.settle();
        p.pane.handleAppear();
        // Appearing sends both indicators whatever their value, processing(false) included,
        // whereas the reactions send one only when it changed. The page may have missed changes
        // while the pane was away.
        QCOMPARE(p.page->take(),
                 (QStringList {u"theme"_qs, u"load - - 1"_qs, u"repaint"_qs, streaming(true),
                               processing(false)}));
        QCOMPARE(p.pane.transcriptReloadState().lastReloadedRevision, 4);
        QVERIFY(p.pane.hasMessagesForChrome());
        QCOMPARE(p.settle(), QStringList()); // nothing pending from before

        // Coming back for an open of another session: the page keeps what
        // it holds instead of drawing or repainting the conversation about
        // to go.
        PaneFixture o;
        o.model.setMessages(conversation(2));
        o.model.setCurrentSessionID(u"S"_qs);
        o.settle();
        o.page->take();
        // Starts an open of T while S is on screen and does not wait for it. From then on the load
        // and the repaint must be left out, while theme and indicators are still sent.
        o.model.sessionWindows()->prefetchSessionHistory(u"T"_qs, SessionScope::defaultScope());
        o.pane.handleAppear();
        QCOMPARE(o.page->take(), (QStringList {u"theme"_qs, streaming(false), processing(false)}));
        QCOMPARE(o.web.messages.size(), 2);

        // A page that is not ready gets nothing; the revision is recorded.
        PaneFixture q;
        // Unlike a detached page, this one is attached but not ready. No settle runs before
        // handleAppear here, so the two messages found in the web model below were copied by
        // handleAppear.
        q.page->ready = false;
        q.model.setMessages(conversation(2));
        q.model.setTranscriptPublishRevision(2);
        q.pane.handleAppear();
        QCOMPARE(q.page->take(), QStringList());
        QCOMPARE(q.pane.transcriptReloadState().lastReloadedRevision, 2);
        QCOMPARE(q.web.messages.size(), 2);
    }

    // ---- Earlier history and the pending jump.

    void prependCompletesThePendingJump()
    {
        PaneFixture p;
        const QList<Message> all = conversation(10);
        // Starts with m6 to m9, the newest part, as a session with more history before it would.
        p.model.setMessages(all.mid(6));
        p.pane.handleAppear();
        p.page->take();
        p.model.sessionWindows()->setPendingJumpMessageID(u"m1"_qs);
        // Now m3 to m9: m3..m5 are new at the front, and the jump's m1 is not among them, hence
        // "-" as the prepend's target and a jump that stays pending.
        p.model.setMessages(all.mid(3));
        QCOMPARE(p.settle(), (QStringList {u"prepend m3..m5 -"_qs}));
        QCOMPARE(p.model.sessionWindows()->pendingJumpMessageID(), OptionalString(u"m1"_qs));
        // Brings in m0..m2, which holds m1. The target travels inside the prepend, with no
        // separate scroll call, and the jump is cleared.
        p.model.setMessages(all);
        QCOMPARE(p.settle(), (QStringList {u"prepend m0..m2 m1"_qs}));
        QVERIFY(!p.model.sessionWindows()->pendingJumpMessageID());
    }

    // The same jump, but with patching ruled out: the target must then go into the load that
    // replaces the prepend.
    void reloadBeforeTheFirstRenderLandsOnThePendingJump()
    {
        // The earlier page holding the jump's message arrives while the
        // page has not confirmed its first render: a full reload, which
        // scrolls there.
        PaneFixture p;
        const QList<Message> all = conversation(10);
        p.model.setMessages(all.mid(6));
        p.pane.handleAppear();
        p.page->take();
        p.model.setIsAwaitingContentRender(true);
        p.model.sessionWindows()->setPendingJumpMessageID(u"m4"_qs);
        // m2 to m9 contains the wanted m4, so the load names it and the jump is done.
        p.model.setMessages(all.mid(2));
        const QString generation = QString::number(p.model.sessionLoadGeneration());
        QCOMPARE(p.settle(), (QStringList {u"load m4 - "_qs + generation}));
        QVERIFY(!p.model.sessionWindows()->pendingJumpMessageID());

        // A jump whose message is still missing stays pending.
        p.model.sessionWindows()->setPendingJumpMessageID(u"m0"_qs);
        // The render is still unconfirmed, so this is a load again; m1 to m9 lacks m0, which
        // leaves both the target empty and the jump pending.
        p.model.setMessages(all.mid(1));
        QCOMPARE(p.settle(), (QStringList {u"load - - "_qs + generation}));
        QCOMPARE(p.model.sessionWindows()->pendingJumpMessageID(), OptionalString(u"m0"_qs));
    }

    // ---- What the layers show.

    void layerStates()
    {
        // No settle is needed in this test: the layer questions are answered from the model's
        // current state when asked, not from a deferred reaction.
        PaneFixture p;
        Model &m = p.model;
        QVERIFY(p.pane.isEmptyConversation());
        QVERIFY(!p.pane.isLoadingShown());
        m.setDidWebContentLoadFail(true);
        QVERIFY(!p.pane.isFailureShown()); // not over an empty conversation
        // Sending is enough to end the empty state while the list has no message yet, and with it
        // the failure set above comes into view.
        m.setIsSending(true);
        QVERIFY(!p.pane.isEmptyConversation());
        QVERIFY(p.pane.isFailureShown());
        m.setIsSending(false);
        m.setDidWebContentLoadFail(false);
        m.setIsLoading(true);
        QVERIFY(!p.pane.isEmptyConversation());
        QVERIFY(p.pane.isLoadingShown());
        m.setIsLoading(false);
        m.setMessages(conversation(1));
        // With a message in the list and isLoading off, the awaited render alone keeps the loading
        // layer up.
        m.setIsAwaitingContentRender(true);
        QVERIFY(p.pane.isLoadingShown());
        // The second failure flag works by itself, the first was reset above, and it counts while
        // a render is still awaited.
        m.setDidDocumentLoadFail(true);
        QVERIFY(p.pane.isFailureShown());
    }

    void workPlanCardAndRunStatusLine()
    {
        PaneFixture p;
        Model &m = p.model;
        QSignalSpy shown(&p.pane, &DaemonMessagesPane::presentationChanged);
        m.setCurrentSessionID(u"S"_qs);
        DaemonWorkPlan plan;
        plan.planId = u"P"_qs;
        plan.lifecycle = u"active"_qs;
        // Of these three lifecycles only "active" shows the card; the plan stays stored for the
        // session in the other two.
        for (const auto &[lifecycle, card] : QList<std::pair<QString, bool>> {
                     {u"active"_qs, true}, {u"complete"_qs, false}, {u"stopped"_qs, false}}) {
            plan.lifecycle = lifecycle;
            m.workPlans()->setWorkPlansBySession({{u"S"_qs, plan}});
            QCOMPARE(p.pane.shouldShowWorkPlanCard(), card);
        }
        plan.lifecycle = u"active"_qs;
        m.workPlans()->setWorkPlansBySession({{u"S"_qs, plan}});
        // Closing a plan by hand is kept apart from its lifecycle: the plan is still active, but
        // its id in this set hides the card until it is taken out again.
        m.workPlans()->setWorkPlanLocallyClosedPlanIDs({u"P"_qs});
        QVERIFY(!p.pane.shouldShowWorkPlanCard());
        m.workPlans()->setWorkPlanLocallyClosedPlanIDs({});
        QVERIFY(p.pane.shouldShowWorkPlanCard());
        // Tests only that the pane announced something; how many signals these steps give is not
        // fixed here.
        QVERIFY(shown.count() > 0);

        Model::StreamingStatus s = status(u"S"_qs);
        s.activityLine = u"Reading"_qs;
        m.setStreamingStatus(s);
        QVERIFY(p.pane.showsRunStatusLine());
        Message running = chattest::message(u"t1"_qs);
        // A tool block without an end time counts as running. Once endedAt is set the line
        // returns, although the message with its block is still in the list.
        running.toolBlock = ToolBlockSnapshot {};
        m.setMessages({running});
        QVERIFY(!p.pane.showsRunStatusLine()); // the tool block shows the work
        running.toolBlock->endedAt = QDateTime::currentDateTimeUtc();
        m.setMessages({running});
        QVERIFY(p.pane.showsRunStatusLine());
        // A status owned by another session hides the line and ends processing here, as it does in
        // the reactions.
        m.setStreamingStatus(status(u"other"_qs));
        QVERIFY(!p.pane.showsRunStatusLine());
        QVERIFY(!p.pane.isProcessing());

        // A session from a messaging channel: neither.
        m.setStreamingStatus(s);
        // The owned status is put back first, so both the card and the line would show again; the
        // row's source is then the one thing that hides them.
        DaemonSession row = chattest::session(u"S"_qs);
        row.source = u"slack"_qs;
        m.replaceSidebarSessions({row});
        QVERIFY(!p.pane.shouldShowWorkPlanCard());
        QVERIFY(!p.pane.showsRunStatusLine());
    }

    // Each entry changes a single field of a default status, so it proves that this field alone
    // makes the status visible. The untouched default must not be.
    void statusContent()
    {
        using RunState = Model::RunState;
        const auto with = [](auto change) {
            Model::StreamingStatus s;
            change(s);
            return s;
        };
        const QList<std::pair<const char *, Model::StreamingStatus>> shown {
                {"tool", with([](auto &s) { s.toolStatuses.append(Model::ToolStatusEntry {}); })},
                {"activity", with([](auto &s) { s.activityLine = u"x"_qs; })},
                {"cloud agent",
                 with([](auto &s) { s.cloudAgents.append(Model::CloudAgentEntry {}); })},
                {"progress", with([](auto &s) { s.taskProgress = Model::TaskProgress {}; })},
                {"plan", with([](auto &s) { s.pendingPlan = Model::CloudPlan {}; })},
                {"browser", with([](auto &s) { s.browserToolUsedThisTurn = true; })},
                {"soft idle",
                 with([](auto &s) { s.runState = RunState::softIdle(QDateTime(), 0); })},
                {"retrying", with([](auto &s) { s.runState = RunState::retrying(2); })},
                {"compacting", with([](auto &s) { s.runState = RunState::compacting(); })},
        };
        for (const auto &[name, s] : shown)
            QVERIFY2(DaemonMessagesPane::statusHasVisibleContent(s), name);
        QVERIFY(!DaemonMessagesPane::statusHasVisibleContent(Model::StreamingStatus {}));
    }

    void starterPromptsAndGreeting()
    {
        PaneFixture p;
        Model &m = p.model;
        QCOMPARE(p.pane.greeting(), qtTrId("Welcome to Vantor"));
        QCOMPARE(p.pane.starterPromptTitles(), QStringList());
        design::OptionListModel &cards = *p.pane.starterPrompts();
        // Watches the card model through the rest of the test and reports inconsistent rows or
        // signals as test failures.
        const QAbstractItemModelTester tester(
                &cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(cards.rowCount(), 0);
        m.setSelectedAgent(chattest::agent(u"writer"_qs));
        QList<GuidePrompt> prompts;
        // Six prompts against four cards, so the limit is put to use. Each has blanks and a line
        // break as its text: not empty, but nothing to send.
        for (int i = 0; i < 6; ++i) {
            GuidePrompt prompt;
            prompt.title.values.insert(u"en"_qs, u"Title "_qs + QString::number(i));
            prompt.prompt.values.insert(u"en"_qs, u"  \n "_qs);
            prompts.append(prompt);
        }
        m.starterPrompts()->setAgentGuidePromptsByName({{u"writer"_qs, prompts}});
        QCOMPARE(p.pane.starterPromptTitles(),
                 (QStringList {u"Title 0"_qs, u"Title 1"_qs, u"Title 2"_qs, u"Title 3"_qs}));
        // The cards follow: four of them, and a new text changes its card in place.
        QCOMPARE(cards.rowCount(), 4);
        QCOMPARE(cards.rows().at(3).title, u"Title 3"_qs);
        // Created after the first fill, so the spies count the rename alone. A data change without
        // removed rows shows that the card was updated and the list not rebuilt.
        QSignalSpy cardChanges(&cards, &QAbstractItemModel::dataChanged);
        QSignalSpy cardRemovals(&cards, &QAbstractItemModel::rowsRemoved);
        prompts[1].title.values.insert(u"en"_qs, u"Renamed"_qs);
        m.starterPrompts()->setAgentGuidePromptsByName({{u"writer"_qs, prompts}});
        QCOMPARE(cards.rows().at(1).title, u"Renamed"_qs);
        QVERIFY(!cardChanges.isEmpty());
        QCOMPARE(cardRemovals.size(), 0);
        // A blank prompt sends nothing; a card beyond the four does nothing.
        p.pane.sendStarterPrompt(0);
        // Index 5 is valid among the six prompts but lies beyond the four shown, so the bound has
        // to be taken from the cards.
        p.pane.sendStarterPrompt(5);
        QVERIFY(!m.isSending());
        QVERIFY(m.messages().isEmpty());
    }

    void reloadAfterFailure()
    {
        PaneFixture p;
        Model &m = p.model;
        m.setMessages(conversation(2));
        m.setDidWebContentLoadFail(true);
        // m0 is in the list, so the reload could have landed on it; the checks below want the jump
        // dropped instead.
        m.sessionWindows()->setPendingJumpMessageID(u"m0"_qs);
        p.pane.handleAppear();
        p.page->take();
        const qint64 before = m.sessionLoadGeneration();
        // Returns the new generation. Model and web model must both carry that number, or the
        // render confirmed for one would not match the other.
        const qint64 generation = p.pane.reloadAfterFailure();
        QCOMPARE(generation, before + 1);
        QCOMPARE(m.sessionLoadGeneration(), generation);
        QCOMPARE(p.web.contentRenderGeneration, std::optional(generation));
        QVERIFY(!m.didWebContentLoadFail());
        QVERIFY(m.isAwaitingContentRender());
        QVERIFY(!m.sessionWindows()->pendingJumpMessageID());
        // One "retry" stands in place of a load, and the model goes back to awaiting a render.
        QCOMPARE(p.page->take(), (QStringList {u"retry"_qs}));
        p.page->attached = false;
        p.pane.reloadAfterFailure();
        QCOMPARE(p.page->take(), QStringList());
        p.page->attached = true;
        p.pane.scrollToBottom();
        QCOMPARE(p.page->take(), (QStringList {u"bottom"_qs}));
    }

    // ---- Jump to a message.

    void scrollTriggerAndJumps()
    {
        PaneFixture p;
        Model &m = p.model;
        // Shares its page with the pane, so both write into one log and their order relative to
        // each other can be checked.
        JumpToMessage jump(&m);
        jump.setPage(p.page);
        jump.setFollowsScrollTrigger(true);
        m.setMessages(conversation(4));
        p.pane.handleAppear();
        p.page->take();

        // Two requests before the screen reacts: one scroll, to the later.
        m.requestScroll(u"m1"_qs);
        // Replaces the anchor before anything has reacted, so m1 is never scrolled to.
        m.requestScroll(u"m3"_qs);
        QCOMPARE(p.settle(), (QStringList {u"js scrollToMessage(\"m3\")"_qs}));
        QVERIFY(!m.scrollAnchorID());
        // The bottom marker is no request at all.
        const quint64 trigger = m.scrollTrigger();
        m.requestScroll(kBottom);
        QCOMPARE(m.scrollTrigger(), trigger);
        QVERIFY(!m.scrollAnchorID());
        // A request made with a wholesale replacement goes into its reload;
        // the screen then finds no anchor.
        m.setMessages(conversation(6, u"x"_qs));
        m.setTranscriptPublishRevision(m.transcriptPublishRevision() + 1);
        m.requestScroll(u"x5"_qs);
        QCOMPARE(p.settle(), (QStringList {u"load x5 - 0"_qs}));
        // One made while a reply streams is scrolled to by the screen.
        QList<Message> more = m.messages();
        more.append(chattest::message(u"x6"_qs));
        // x2 is loaded already and the list merely grows by x6. The append leaves the anchor
        // alone, and the scroll comes after it.
        m.requestScroll(u"x2"_qs);
        m.setMessages(more);
        QCOMPARE(p.settle(), (QStringList {u"append x6"_qs, u"js scrollToMessage(\"x2\")"_qs}));

        // A loaded message scrolls at once and leaves the pending jump alone.
        m.sessionWindows()->setPendingJumpMessageID(u"older"_qs);
        // The log is taken without a settle: for a loaded message the scroll is sent within the
        // call. An empty id sends nothing.
        jump.jumpToMessage(u"x4"_qs);
        QCOMPARE(p.page->take(), (QStringList {u"js scrollToMessage(\"x4\")"_qs}));
        QCOMPARE(m.sessionWindows()->pendingJumpMessageID(), OptionalString(u"older"_qs));
        jump.jumpToMessage(QString());
        QCOMPARE(p.page->take(), QStringList());

        // Without a session nothing loads: the pending jump ends.
        QSignalSpy finished(&jump, &JumpToMessage::pendingJumpLoadFinished);
        // The id is not in the list and the model has no session to load from. The attempt still
        // has to report its end, and the pending jump must not outlive it.
        jump.jumpToMessage(u"S-3"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(!m.sessionWindows()->pendingJumpMessageID());
        QCOMPARE(p.page->take(), QStringList());

        // The notification: only a text "messageID", only where commands are
        // accepted.
        JumpToMessage other(&m);
        // Gets the page but is not told to accept commands. Were it to react as well, the log
        // below would hold the scroll twice.
        other.setPage(p.page);
        jump.setAcceptsProcessCommands(true);
        auto &notifications = platform::AppNotifications::shared();
        Q_EMIT notifications.vdScrollToMessage(MessageNavigation::scrollToMessageInfo(u"x1"_qs));
        // A number instead of text; the next two have a differently spelled key and no key at all.
        // The single x1 in the log shows that all three are ignored.
        Q_EMIT notifications.vdScrollToMessage({{u"messageID"_qs, 3}});
        Q_EMIT notifications.vdScrollToMessage({{u"messageId"_qs, u"x2"_qs}});
        Q_EMIT notifications.vdScrollToMessage({});
        QCOMPARE(p.page->take(), (QStringList {u"js scrollToMessage(\"x1\")"_qs}));
        jump.setAcceptsProcessCommands(false);
        Q_EMIT notifications.vdScrollToMessage(MessageNavigation::scrollToMessageInfo(u"x1"_qs));
        QCOMPARE(p.page->take(), QStringList());
    }

    void jumpsIntoALongStoredSession()
    {
        QTemporaryDir engineHome;
        test::StubEngineProcess stub;
        // The model reads the session through this process, which must run before anything is
        // stored or opened.
        QVERIFY(stub.startAsEngine(engineHome.path()));

        // 250 turns: 500 stored messages, two and a half history windows.
        QJsonArray turns;
        for (int i = 0; i < 250; ++i)
            turns.append(QJsonObject {{u"user"_qs, QString(u"question "_qs + QString::number(i))},
                                      {u"reply"_qs, QString(u"Answer "_qs + QString::number(i))}});
        const QJsonObject session {{u"id"_qs, u"long"_qs},
                                   {u"title"_qs, u"Long chat"_qs},
                                   {u"agent"_qs, u"writer"_qs},
                                   {u"turns"_qs, turns}};
        stub.controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());

        QTemporaryDir dir;
        // Settings go to a file in a temporary directory, so the test neither reads nor changes
        // those of the user running it.
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        // Moves only when advanced, so whatever waits on the model's clock stands still until
        // waitFinished pushes it on.
        platform::ManualClock clock;
        SessionHistory history(engineHome.path());
        Model m(nullptr, &history, nullptr, nullptr,
                Model::Environment {&defaults, &clock, u"/home/u/Dadeziz"_qs, {}});
        m.setAgents({Model::AgentItem::defaultAgent(), chattest::agent(u"writer"_qs)});
        MessageWebViewModel web(clock);
        auto page = std::make_shared<RecordingTranscriptPage>();
        DaemonMessagesPane pane;
        pane.setPage(page);
        pane.setWebViewModel(&web);
        pane.setViewModel(&m);
        JumpToMessage jump(&m);
        jump.setPage(page);
        jump.setFollowsScrollTrigger(true);
        pane.handleAppear();

        // The pending-jump load waits for a running load on the model's clock.
        const auto waitFinished = [&](QSignalSpy &spy, int count) {
            // Bounded by time, not by passes: the running load's answer may
            // take long on a loaded machine.
            const QDeadlineTimer deadline(30000);
            while (spy.count() < count && !deadline.hasExpired()) {
                // Both steps are needed: the advance releases waits on the manual clock, while the
                // short real wait lets the event loop deliver the stub's answers.
                clock.advance(50);
                QTest::qWait(5);
            }
            // Demands the exact count, so one finished load too many fails as well.
            return spy.count() == count;
        };
        // Must return nothing, since QCOMPARE leaves the enclosing function with a bare return.
        // Each call puts the model back to the newest 200 of 500 messages, long-300 to long-499,
        // and discards the calls made on the way.
        const auto open = [&] {
            test::wait(m.sessionWindows()->resumeSession(u"long"_qs,
                                                         SessionScope::named(u"writer"_qs)));
            // The page confirms the render: later changes are patched.
            m.transcriptDidRender(m.sessionLoadGeneration());
            QCoreApplication::processEvents();
            QCOMPARE(m.messages().size(), 200);
            QCOMPARE(m.messages().constFirst().id, u"long-300"_qs);
            page->take();
        };
        open();
        QCOMPARE(web.messages.size(), 200);

        // The outline loads earlier windows while a jump waits for its
        // message: the window without it leaves the jump pending, the one
        // with it completes it.
        m.sessionWindows()->setPendingJumpMessageID(u"long-37"_qs);
        // The next 200 before long-300 are long-100..long-299, without long-37. The last load
        // finds just the 100 that remain and holds it.
        test::wait(m.sessionWindows()->loadEarlierSessionMessages());
        QCoreApplication::processEvents();
        QCOMPARE(page->take(), (QStringList {u"prepend long-100..long-299 -"_qs}));
        QCOMPARE(m.sessionWindows()->pendingJumpMessageID(), OptionalString(u"long-37"_qs));
        test::wait(m.sessionWindows()->loadEarlierSessionMessages());
        QCoreApplication::processEvents();
        QCOMPARE(page->take(), (QStringList {u"prepend long-0..long-99 long-37"_qs}));
        QVERIFY(!m.sessionWindows()->pendingJumpMessageID());

        // A jump to a message older than the loaded window loads it, then
        // the page scrolls to it in the prepend.
        open();
        QSignalSpy finished(&jump, &JumpToMessage::pendingJumpLoadFinished);
        jump.jumpToMessage(u"long-42"_qs);
        // The jump is pending as soon as the call returns, before any history has arrived.
        QCOMPARE(m.sessionWindows()->pendingJumpMessageID(), OptionalString(u"long-42"_qs));
        QVERIFY(waitFinished(finished, 1));
        // The signal carries the message id first and whether the load found it second.
        QCOMPARE(finished.constFirst().at(1).toBool(), true);
        QCoreApplication::processEvents();
        // One prepend reaching back exactly to the wanted message, 258 messages in all, rather
        // than steps of 200.
        QCOMPARE(page->take(), (QStringList {u"prepend long-42..long-299 long-42"_qs}));
        QVERIFY(!m.sessionWindows()->pendingJumpMessageID());

        // A jump to A, then to B before A's load ends: A's failure leaves B
        // pending.
        open();
        jump.jumpToMessage(u"long-nothing"_qs);
        // Takes over the pending jump while the load for the first id, which no stored message
        // has, is still to end.
        jump.jumpToMessage(u"long-120"_qs);
        // The spy still counts the jump to long-42, so these two bring it to three, and the failed
        // one is at index 1.
        QVERIFY(waitFinished(finished, 3));
        QCoreApplication::processEvents();
        QCOMPARE(finished.at(1).at(0).toString(), u"long-nothing"_qs);
        QCOMPARE(finished.at(1).at(1).toBool(), false);
        // Looks for the entry instead of comparing the whole log, so other calls around it do not
        // matter here.
        QVERIFY(page->log.contains(u"prepend long-120..long-299 long-120"_qs));
        QVERIFY(!m.sessionWindows()->pendingJumpMessageID());
        // The environment belongs to the process and outlives the stub, so the port is removed for
        // whatever runs after this test.
        qunsetenv("VANTOR_ENGINE_PORT");
    }
};

// Supplies main with an application object, whose event loop the deferred reactions need. The moc
// output is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestMessagesPane)
#include "tst_messages_pane.moc"

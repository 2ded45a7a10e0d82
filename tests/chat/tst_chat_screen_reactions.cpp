// The chat screen's reactions and page bindings, over a page that records its
// calls: the stop button's deferred hide, the passages and deliverables sent
// to the page, errors, agents, an emptied conversation, earlier history, the
// composer key flags and the application's notifications.
#include "chat/ChatModelFixture.h"
#include "chat/RecordingTranscriptPage.h"
#include "chat/SessionFileWriter.h"
#include "chat/composer/ComposerShortcuts.h"
#include "chat/screen/DaemonChatView.h"
#include "design/feedback/ToastManager.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>

using namespace vantor;
using chattest::Fixture;
using chattest::RecordingTranscriptPage;
using AgentItem = DaemonChatViewModel::AgentItem;

namespace {

// Passages built here differ by id and by a text derived from it, and they hang on S-0, the first
// message of the Screen's conversation. The tests tell passages apart by id alone.
MessageTextAnchor anchor(const QString &id)
{
    MessageTextAnchor a;
    a.id = id;
    a.messageId = u"S-0"_qs;
    a.selectedText = u"passage "_qs + id;
    return a;
}

// Reduces passages to their ids in list order, so one QCOMPARE checks membership, order and
// duplicates together and prints readable strings when it fails.
QStringList ids(const QList<MessageTextAnchor> &anchors)
{
    QStringList list;
    for (const MessageTextAnchor &a : anchors)
        list.append(a.id);
    return list;
}

// The messageID decides which transcript message the deliverable is grouped under. The title
// repeats the id, so two resources with the same id and message are equal in every field set here.
SessionResource resource(const QString &id, const QString &messageID)
{
    SessionResource r;
    r.id = id;
    r.messageID = messageID;
    r.title = id;
    r.source = SessionResource::Source::deliverable;
    return r;
}

// A queued draft whose text is derived from its id; the key flag tests care about how many there
// are, not what they say.
DaemonChatViewModel::QueuedDraftMessage draft(const QString &id)
{
    DaemonChatViewModel::QueuedDraftMessage d;
    d.id = id;
    d.text = u"queued "_qs + id;
    return d;
}

// A screen over a conversation of two messages, with a page that records.
struct Screen
{
    // Member order matters. The view is built from pointers to the fixture's model and defaults,
    // so the fixture comes first; destruction runs backwards, so the view goes before the clock
    // and the model it was given.
    Fixture f;
    platform::ManualClock clock;
    DaemonChatView view {&f.model, &f.defaults};
    std::shared_ptr<RecordingTranscriptPage> page = std::make_shared<RecordingTranscriptPage>();
    // The probe installed in the constructor reads this flag each time it is asked, so a test can
    // end a composition simply by assigning false between two clock steps.
    bool composing = false;

    // The model gets its agent, session and messages before the page is attached. The flags pick
    // the role: true, true is the main screen that owns the key flags and obeys commands, false,
    // false is a second screen beside it.
    explicit Screen(bool owns = true, bool accepts = true)
    {
        f.model.setSupportsConversationContextActions(true);
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs));
        f.model.setCurrentSessionID(u"S"_qs);
        f.model.setMessages({chattest::message(u"S-0"_qs, u"Hi"_qs),
                             chattest::message(u"S-1"_qs, u"Hello"_qs)});
        // With the manual clock the deferred hide moves only when a test advances it, so waits of
        // seconds cost no real time.
        view.setClock(&clock);
        view.setPage(page);
        // The lambda holds the address of this Screen, so a Screen has to stay where it was built;
        // a copied or moved one would still ask the old object.
        view.setComposingProbe([this] { return composing; });
        view.setOwnsComposerKeyState(owns);
        view.setAcceptsProcessCommands(accepts);
        // Reading the log also empties it. Dropping what the setup logged lets a test compare its
        // first take() with exact entries.
        page->take();
    }

    DaemonChatViewModel &model() { return f.model; }
    MessageWebViewModel &web() { return *view.activeWebViewModel(); }
    // Appends by reading the stored list, adding to it and writing it back under the same key. The
    // key comes from the current session, so a draft queued under S is not seen once the model
    // moves to T.
    void queue(const QString &id)
    {
        const std::optional<QString> key = model().currentSessionScopeKey();
        model().updateQueuedDraftMessageStore([&](auto &store) {
            QList<DaemonChatViewModel::QueuedDraftMessage> items = store.items(key);
            items.append(draft(id));
            store.setItems(items, key);
        });
    }
    // Drops the whole queue of the current session in one store update, however many drafts it
    // holds.
    void unqueueAll()
    {
        const std::optional<QString> key = model().currentSessionScopeKey();
        model().updateQueuedDraftMessageStore([&](auto &store) { store.removeItems(key); });
    }
};

// Brackets a test that looks at the process-wide composer flags. Both start up, so a screen that
// clears them leaves a visible trace, and both are down again when the test's scope ends.
struct KeyFlags
{
    KeyFlags() { reset(true); }
    ~KeyFlags() { reset(false); }
    static void reset(bool value)
    {
        ComposerKeyState::shared().setCanAcceptGhost(value);
        ComposerKeyState::shared().setCanPopQueue(value);
    }
    static bool ghost() { return ComposerKeyState::shared().canAcceptGhost(); }
    static bool pop() { return ComposerKeyState::shared().canPopQueue(); }
};

} // namespace

// Each slot builds its own Screen, so models and pages are not shared between tests. What does
// outlive a test is the process-wide ComposerKeyState and AppNotifications, which is why the flags
// are reset and why several live screens hear the same notification.
class TestChatScreenReactions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, also after a failed check has
    // returned early, so flags raised by one test do not leak into the next.
    void cleanup() { KeyFlags::reset(false); }

    // ---- The stop button.

    void stopButtonHide_data()
    {
        QTest::addColumn<bool>("composing");
        // When the composition ends, in ms after the turn ended; -1 never.
        QTest::addColumn<int>("composingFor");
        // A new send this many ms after the turn ended; -1 none.
        QTest::addColumn<int>("resendAt");
        // ms after the turn ended: still visible just before, hidden from.
        QTest::addColumn<int>("hiddenAt");

        QTest::newRow("no composition: at once") << false << 0 << -1 << 0;
        // The wait advances in steps of 50 ms. At 50 and 100 the composition is still on; at 150
        // the test has already ended it before the clock moves, so the first step past 120 hides
        // the button.
        QTest::newRow("composition ends after 120 ms") << true << 120 << -1 << 150;
        // The composition is given up on after 2000 ms, so an input method that stays in
        // composition cannot hold the button for good.
        QTest::newRow("composition never ends: 2 s") << true << -1 << -1 << 2000;
        // The loop runs to 3000 ms, past the 2000 ms limit, so a hide left over from the first
        // turn would have taken the button away by the end.
        QTest::newRow("a new send keeps the button") << true << -1 << 300 << -1;
    }

    void stopButtonHide()
    {
        QFETCH(bool, composing);
        QFETCH(int, composingFor);
        QFETCH(int, resendAt);
        QFETCH(int, hiddenAt);
        Screen s;
        s.model().setIsSending(true);
        QVERIFY(s.view.composerStopButtonVisible());
        s.composing = composing;
        s.model().setIsSending(false);
        // Read after the turn ended, so it already counts the hide now waiting. The new send
        // further down must raise it by exactly one, which marks that pending hide as outdated.
        const qint64 generation = s.view.composerStopButtonHideGeneration();
        // Checked without moving the clock: with no composition the hide has to happen inside
        // setIsSending(false) itself, not in a later call.
        if (hiddenAt == 0) {
            QVERIFY(!s.view.composerStopButtonVisible());
            return;
        }
        // Within a step the composition or the new send changes first, then the clock moves, then
        // the button is checked. Turning this order round would shift every expected time by one
        // step.
        for (int elapsed = 50; elapsed <= 3000; elapsed += 50) {
            // What happened before this step of the wait.
            if (composingFor >= 0 && elapsed >= composingFor)
                s.composing = false;
            // Compared for equality so that the send happens once. A resendAt value therefore has
            // to be a multiple of 50 between 50 and 3000, or it would not happen at all.
            if (resendAt >= 0 && elapsed == resendAt)
                s.model().setIsSending(true);
            s.clock.advance(50);
            if (hiddenAt >= 0 && elapsed < hiddenAt)
                QVERIFY2(s.view.composerStopButtonVisible(), qPrintable(QString::number(elapsed)));
            if (hiddenAt >= 0 && elapsed >= hiddenAt)
                QVERIFY2(!s.view.composerStopButtonVisible(), qPrintable(QString::number(elapsed)));
        }
        // In the resend row hiddenAt is -1, which switches off both checks in the loop, so the
        // outcome is judged here after the full three seconds.
        if (resendAt >= 0) {
            QVERIFY(s.view.composerStopButtonVisible());
            QCOMPARE(s.view.composerStopButtonHideGeneration(), generation + 1);
        }
        // The repeated check must have ended, whether the button was hidden or a new send called
        // the hide off. A call still pending here would mean the wait goes on rescheduling itself.
        QCOMPARE(s.clock.pendingCalls(), 0);
    }

    void stopButtonWaitsForTheFocusedEditor()
    {
        // Without a probe: the composer's own editor, and only while focused.
        Screen s;
        // An empty probe makes the screen fall back to the editor's own property, the path this
        // test is about.
        s.view.setComposingProbe({});
        // A plain item stands in for the text area, whose property it sets.
        QQuickItem editor;
        editor.setProperty("inputMethodComposing", true);
        s.view.setComposerEditor(&editor);
        s.model().setIsSending(true);
        s.model().setIsSending(false);
        // The editor says it is composing but the composer has no focus, so its state is ignored
        // and the button goes at once.
        QVERIFY(!s.view.composerStopButtonVisible());

        s.view.setComposerFocused(true);
        s.model().setIsSending(true);
        s.model().setIsSending(false);
        // 500 ms stays below the 2000 ms limit, so the button is still there because of the
        // composition and not because too little time has passed for any hide.
        s.clock.advance(500);
        QVERIFY(s.view.composerStopButtonVisible());
        editor.setProperty("inputMethodComposing", false);
        // One step of 50 ms is enough for the waiting hide to notice that the composition has
        // ended.
        s.clock.advance(50);
        QVERIFY(!s.view.composerStopButtonVisible());
    }

    // ---- Passages, selection state and the session reset.

    void replyAnchorInjection_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("injected");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("into none") << QStringList() << QStringList {u"a"_qs, u"b"_qs}
                                   << QStringList {u"a"_qs, u"b"_qs};
        // With a present and c, a, b injected, a is skipped and c and b are appended in their
        // injected order, giving a, c, b. The passages already there keep their places.
        QTest::newRow("only new ones, in order")
                << QStringList {u"a"_qs} << QStringList {u"c"_qs, u"a"_qs, u"b"_qs}
                << QStringList {u"a"_qs, u"c"_qs, u"b"_qs};
        QTest::newRow("only repeats")
                << QStringList {u"a"_qs, u"b"_qs} << QStringList {u"b"_qs, u"a"_qs}
                << QStringList {u"a"_qs, u"b"_qs};
        // Duplicates are checked against the list as it grows, so the second x meets the first one
        // although nothing was present at the start.
        QTest::newRow("a repeat inside the injection")
                << QStringList() << QStringList {u"x"_qs, u"x"_qs} << QStringList {u"x"_qs};
    }

    void replyAnchorInjection()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, injected);
        QFETCH(QStringList, expected);
        Screen s;
        QList<MessageTextAnchor> anchors;
        for (const QString &id : present)
            anchors.append(anchor(id));
        s.view.setReplyAnchors(anchors);
        // The passages set as a starting point have logged their own entry; clearing it, and
        // creating the spy afterwards, leaves only the effect of the injection to be counted.
        s.page->take();
        QSignalSpy changed(&s.view, &DaemonChatView::replyAnchorsChanged);

        QList<MessageTextAnchor> injection;
        for (const QString &id : injected)
            injection.append(anchor(id));
        // Setting the injection on the drafts is all the test does; the screen reacts within this
        // call, merges the passages and takes the injection away again.
        s.model().composerDrafts()->setReplyAnchorInjection(
                DaemonChatViewModel::ReplyAnchorInjection::create(injection));
        // Consumed once, whatever it held.
        QVERIFY(!s.model().composerDrafts()->replyAnchorInjection());
        QCOMPARE(ids(s.view.replyAnchors()), expected);
        // Merging only adds, so a different size is the same as a changed list. For a plus c, a, b
        // the size goes from 1 to 3 and one signal is due; for repeats it stays 2 and none is.
        const bool grew = expected.size() != present.size();
        QCOMPARE(changed.count(), grew ? 1 : 0);
        // The page gets the passages only when they changed.
        QCOMPARE(ids(s.web().replyAnchors), expected);
        QCOMPARE(s.page->take(), grew ? QStringList {u"selection"_qs} : QStringList());
    }

    void sessionChangeEmptiesThePagesPassages()
    {
        Screen s;
        s.view.setReplyAnchors({anchor(u"a"_qs)});
        QCOMPARE(ids(s.web().replyAnchors), QStringList {u"a"_qs});
        // Opens the inspector so that the session change has something to close.
        s.view.toggleInspector();
        s.page->take();
        // Counts from after the toggle, so the two changes expected below both belong to the
        // session change: panel animation goes off and then comes back on.
        QSignalSpy animated(&s.view, &DaemonChatView::panelsAnimatedChanged);
        s.model().setCurrentSessionID(u"T"_qs);
        QVERIFY(s.view.replyAnchors().isEmpty());
        QVERIFY(s.web().replyAnchors.isEmpty());
        // Only the presence of the entry is asked for here, since a change of session may log
        // other things as well. The second change below is held to the exact log.
        QVERIFY(s.page->take().contains(u"selection"_qs));
        QVERIFY(!s.view.showResourcesInspector());
        // The inspector left without sliding.
        QCOMPARE(animated.count(), 2);

        // Already empty: the page still drops whatever it showed.
        s.model().setCurrentSessionID(u"U"_qs);
        QCOMPARE(s.page->take(), QStringList {u"selection"_qs});
    }

    void contextActionsFlagReachesThePage()
    {
        Screen s;
        // The Screen starts with the flag on, so turning it off is a real change and the page is
        // told once.
        s.model().setSupportsConversationContextActions(false);
        QVERIFY(!s.web().selectionActionsEnabled);
        QCOMPARE(s.page->take(), QStringList {u"selection"_qs});
        s.model().setSupportsConversationContextActions(true);
        QVERIFY(s.web().selectionActionsEnabled);
    }

    // ---- Deliverables.

    void deliverableRefresh_data()
    {
        using Map = QHash<QString, QList<SessionResource>>;
        // The map type has to be the same in addColumn and QFETCH, since Qt Test checks the
        // fetched type against the column.
        QTest::addColumn<Map>("before");
        QTest::addColumn<Map>("after");
        QTest::addColumn<QStringList>("sent");

        const SessionResource a = resource(u"r1"_qs, u"S-0"_qs);
        const SessionResource b = resource(u"r2"_qs, u"S-0"_qs);
        const SessionResource c = resource(u"r3"_qs, u"S-1"_qs);
        QTest::newRow("nothing changed")
                << Map {{u"S-0"_qs, {a}}} << Map {{u"S-0"_qs, {a}}} << QStringList();
        // Both messages have deliverables, but only the list of S-0 differs between the two maps,
        // so S-1 gets no update.
        QTest::newRow("one message gains one")
                << Map {{u"S-0"_qs, {a}}, {u"S-1"_qs, {c}}}
                << Map {{u"S-0"_qs, {a, b}}, {u"S-1"_qs, {c}}} << QStringList {u"update S-0"_qs};
        // The key is missing from the new map altogether, so the comparison has to look at the old
        // keys too, or S-1 would go on showing r3.
        QTest::newRow("a message loses all")
                << Map {{u"S-1"_qs, {c}}} << Map() << QStringList {u"update S-1"_qs};
        QTest::newRow("a new message key")
                << Map() << Map {{u"S-1"_qs, {c}}} << QStringList {u"update S-1"_qs};
        // Lists are compared with their order; comparing sizes or sets would miss this change.
        QTest::newRow("same length, other order")
                << Map {{u"S-0"_qs, {a, b}}} << Map {{u"S-0"_qs, {b, a}}}
                << QStringList {u"update S-0"_qs};
        // The Screen's messages are S-0 and S-1, so there is nothing on the page to update. The
        // map itself still has to match the model's, unknown key included.
        QTest::newRow("a message not in the transcript")
                << Map() << Map {{u"gone"_qs, {resource(u"r9"_qs, u"gone"_qs)}}} << QStringList();
    }

    void deliverableRefresh()
    {
        using Map = QHash<QString, QList<SessionResource>>;
        // The alias is needed here: QFETCH is a macro, and the comma in the written-out QHash type
        // would split it into two arguments.
        QFETCH(Map, before);
        QFETCH(Map, after);
        QFETCH(QStringList, sent);
        Screen s;
        s.view.handleAppear();
        // Written straight into the page's model to fake what was shown before, without going
        // through a refresh.
        s.web().resourcesByMessage = before;
        s.page->take();
        // The model's map is the deliverables of the session on screen.
        QList<SessionResource> all;
        // Flattens the map, since the model takes one list per session and groups it by messageID
        // itself. Order within a message survives, which the reordering row relies on.
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            all.append(*it);
        s.model().deliverables()->setLiveDeliverables({{u"S"_qs, all}});
        // The tick goes up after the new list is in place, so what reacts to the tick reads the
        // new deliverables.
        s.model().deliverables()->setDeliverableTick(s.model().deliverables()->deliverableTick() + 1);
        QCOMPARE(s.web().resourcesByMessage, s.model().deliverables()->resourcesByMessage());
        QStringList log = s.page->take();
        // Sorting keeps the comparison independent of the order in which messages are updated.
        log.sort();
        QCOMPARE(log, sent);

        // Without a page the map is still kept.
        s.page->attached = false;
        s.model().deliverables()->setLiveDeliverables({});
        s.model().deliverables()->setDeliverableTick(s.model().deliverables()->deliverableTick() + 1);
        // The empty live list must empty the stored map too, while the detached page logs nothing.
        QVERIFY(s.web().resourcesByMessage.isEmpty());
        QVERIFY(s.page->take().isEmpty());
    }

    // ---- Errors.

    void errorToast_data()
    {
        QTest::addColumn<bool>("agentsLoaded");
        QTest::addColumn<bool>("withToast");
        QTest::addColumn<int>("toasts");
        QTest::addColumn<bool>("cleared");

        QTest::newRow("shown and cleared") << true << true << 1 << true;
        QTest::newRow("no toast manager: cleared") << true << false << 0 << true;
        QTest::newRow("before the agents: kept") << false << true << 0 << false;
    }

    void errorToast()
    {
        QFETCH(bool, agentsLoaded);
        QFETCH(bool, withToast);
        QFETCH(int, toasts);
        QFETCH(bool, cleared);
        Screen s;
        platform::ManualClock toastClock;
        // The manager works on a clock that is not advanced, so a toast cannot expire between
        // being shown and being counted.
        design::ToastManager toast(toastClock);
        if (withToast)
            s.view.setToast(&toast);
        s.model().setIsInitialAgentLoadComplete(agentsLoaded);
        // With the agents loaded the error is consumed inside this call, with or without a manager
        // to show it. Before that it stays in the model for later.
        s.model().setError(u"The engine refused"_qs);
        QCOMPARE(toast.count(), toasts);
        QCOMPARE(!s.model().error().has_value(), cleared);
    }

    // A failure reaches the toast in the words its class picks, whatever
    // its message says; a later plain text is shown as it is.
    void failureToastFollowsTheErrorsClass()
    {
        Screen s;
        platform::ManualClock toastClock;
        design::ToastManager toast(toastClock);
        s.view.setToast(&toast);
        s.model().setIsInitialAgentLoadComplete(true);
        // The network layer's words, in whatever language it speaks.
        s.model().setFailure(DaemonTransportError(QNetworkReply::ConnectionRefusedError,
                                                  u"Verbindung abgelehnt"_qs));
        QCOMPARE(toast.count(), 1);
        // The text follows from the refused connection. The German message given to the error must
        // not show through.
        QCOMPARE(toast.data(toast.index(0), design::ToastManager::MessageRole).toString(),
                 u"Engine isn't running — starting it now…"_qs);
        QVERIFY(!s.model().errorPresentation());
        s.model().setFailure(DaemonClientError::serverError(404, u"Session is gone"_qs));
        // Looks at the last row, because the first toast may still be in the list.
        QCOMPARE(toast.data(toast.index(toast.count() - 1), design::ToastManager::MessageRole)
                         .toString(),
                 u"Session is gone"_qs);
    }

    void errorBeforeTheAgentsIsShownOnceTheyLoad()
    {
        Screen s;
        platform::ManualClock toastClock;
        design::ToastManager toast(toastClock);
        s.view.setToast(&toast);
        s.model().setError(u"The engine refused"_qs);
        QCOMPARE(toast.count(), 0);
        QVERIFY(s.model().error());
        s.model().setIsInitialAgentLoadComplete(true);
        QCOMPARE(toast.count(), 1);
        QVERIFY(!s.model().error());
        // Once only.
        s.model().setIsInitialAgentLoadComplete(false);
        // The flag has to go down first to make a second rising edge. The error was cleared when
        // it was shown, so this edge finds nothing to show.
        s.model().setIsInitialAgentLoadComplete(true);
        QCOMPARE(toast.count(), 1);
    }

    // ---- Agents.

    void selectedAgentReachesThePage_data()
    {
        QTest::addColumn<std::optional<AgentItem>>("agent");
        QTest::addColumn<QString>("script");

        AgentItem defaultAgent = AgentItem::defaultAgent();
        defaultAgent.displayName = u"Vantor"_qs;
        AgentItem builtin = chattest::agent(u"research"_qs, u"Research"_qs);
        builtin.isBuiltin = true;
        // Neither built in nor custom by its own flag: isOverride alone is enough to be sent as
        // builtin.
        AgentItem override = chattest::agent(u"coder"_qs, u"Coder"_qs);
        override.isOverride = true;
        AgentItem custom = chattest::agent(u"writer"_qs, u"Writer's \"desk\""_qs);
        AgentItem unnamed = chattest::agent(u"x"_qs);
        unnamed.displayName.clear();

        QTest::newRow("none") << std::optional<AgentItem>()
                              << u"setAgentType(\"default\", \"Agent\")"_qs;
        QTest::newRow("default agent")
                << std::optional(defaultAgent) << u"setAgentType(\"default\", \"Vantor\")"_qs;
        QTest::newRow("built in") << std::optional(builtin)
                                  << u"setAgentType(\"builtin\", \"Research\")"_qs;
        QTest::newRow("override only")
                << std::optional(override) << u"setAgentType(\"builtin\", \"Coder\")"_qs;
        // The name goes into a script as a quoted string, so its double quotes must arrive escaped
        // while the apostrophe stays as it is.
        QTest::newRow("custom, quoted")
                << std::optional(custom)
                << u"setAgentType(\"custom\", \"Writer's \\\"desk\\\"\")"_qs;
        // An empty name is sent as empty and is not replaced by the id or by the Agent fallback,
        // which belongs to having no selection.
        QTest::newRow("empty display name")
                << std::optional(unnamed) << u"setAgentType(\"custom\", \"\")"_qs;
    }

    void selectedAgentReachesThePage()
    {
        QFETCH(std::optional<AgentItem>, agent);
        QFETCH(QString, script);
        Screen s;
        // The custom row keeps the id writer that the Screen starts with and changes only the
        // name, so a comparison of ids alone would miss it.
        s.model().setSelectedAgent(agent);
        const QStringList log = s.page->take();
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the QCOMPARE macro.
        QCOMPARE(log, (QStringList {u"selection"_qs, u"js "_qs + script}));

        // No page: the branch agents are kept, nothing is sent.
        s.page->attached = false;
        // Calls the handler directly, as the model already holds this agent and setting it again
        // would not be a change.
        s.view.handleSelectedAgentChange(agent);
        QVERIFY(s.page->take().isEmpty());
    }

    void branchAgents()
    {
        AgentItem defaultAgent = AgentItem::defaultAgent();
        defaultAgent.displayName = u"Vantor"_qs;
        AgentItem preset = chattest::agent(u"writer"_qs, u"Writer"_qs);
        preset.avatar = u"preset-3"_qs;
        AgentItem web = chattest::agent(u"research"_qs, u"Research"_qs);
        web.avatar = u"https://cdn.example.com/a.png"_qs;

        // With no selected id the default agent is the current one; its own id is empty.
        const QList<MessageBranchAgent> none =
                DaemonChatView::branchAgents({defaultAgent, preset, web}, std::nullopt);
        QCOMPARE(none.size(), 3);
        QCOMPARE(none.at(0).id, QString());
        QVERIFY(none.at(0).isCurrent);
        QCOMPARE(none.at(1).id, u"writer"_qs);
        QVERIFY(!none.at(1).isCurrent);
        // preset-3 names a preset and not a web address, so no avatar URL is passed on, unlike the
        // https avatar below.
        QVERIFY(!none.at(1).avatarURL);
        QCOMPARE(none.at(2).avatarURL, std::optional(u"https://cdn.example.com/a.png"_qs));

        const QList<MessageBranchAgent> writer =
                DaemonChatView::branchAgents({defaultAgent, preset}, u"writer"_qs);
        QVERIFY(!writer.at(0).isCurrent);
        QVERIFY(writer.at(1).isCurrent);

        // The agent list reaches the page model and the page.
        Screen s;
        s.model().setAgents({defaultAgent, preset});
        QCOMPARE(s.web().branchAgents.size(), 2);
        QCOMPARE(s.page->take(), QStringList {u"selection"_qs});
    }

    // ---- Messages and earlier history.

    void emptiedConversationClearsThePage()
    {
        Screen s;
        s.view.handleAppear();
        QVERIFY(s.view.hasMessagesForChrome());
        s.page->take();
        // Planted directly in the page's model so that there is something for the emptied
        // conversation to drop.
        s.web().resourcesByMessage = {{u"S-0"_qs, {resource(u"r"_qs, u"S-0"_qs)}}};
        s.model().setMessages({});
        QVERIFY(!s.view.hasMessagesForChrome());
        QVERIFY(s.web().messages.isEmpty());
        QVERIFY(s.web().resourcesByMessage.isEmpty());
        // The cleared page carries the model's load generation, the same number that appears in
        // the logged load.
        QCOMPARE(s.web().contentRenderGeneration, s.model().sessionLoadGeneration());
        const QString generation = QString::number(s.model().sessionLoadGeneration());
        // The order counts: the empty document is loaded first, then streaming and the processing
        // indicator are switched off on it.
        QCOMPARE(s.page->take(),
                 (QStringList {u"load - - "_qs + generation, u"js setStreamingState(false)"_qs,
                               u"js setProcessingIndicator(false, \"Thinking\")"_qs}));

        // The first message: the chrome shows, the page is not cleared.
        s.model().setMessages({chattest::message(u"S-0"_qs)});
        QVERIFY(s.view.hasMessagesForChrome());
        QVERIFY(s.page->take().isEmpty());
    }

    void loadingEarlier()
    {
        Screen s;
        s.model().sessionWindows()->setIsLoadingEarlierMessages(true);
        s.model().sessionWindows()->setIsLoadingEarlierMessages(false);
        QCOMPARE(s.page->take(),
                 (QStringList {u"js setLoadingEarlier(true)"_qs,
                               u"js setLoadingEarlier(false)"_qs}));
        s.page->attached = false;
        s.model().sessionWindows()->setIsLoadingEarlierMessages(true);
        QVERIFY(s.page->take().isEmpty());
    }

    // ---- Appearing.

    void appearBindsBothPages()
    {
        Screen s;
        // Sending and a passage are set before the screen appears, so the checks below show that
        // appearing carries over state that already exists.
        s.model().setIsSending(true);
        s.view.setReplyAnchors({anchor(u"a"_qs)});
        s.page->take();
        s.view.handleAppear();
        MessageWebViewModel &side = *s.view.sideChatWebViewModel();
        QVERIFY(side.isLiteTranscript);
        QVERIFY(side.themeJSON.startsWith(u'{') && side.themeJSON.size() > 2);
        MessageWebViewModel &main = s.web();
        QCOMPARE(main.messages, s.model().messages());
        QVERIFY(main.isStreaming);
        QCOMPARE(main.contentRenderGeneration, s.model().sessionLoadGeneration());
        QCOMPARE(ids(main.replyAnchors), QStringList {u"a"_qs});
        QVERIFY(main.selectionActionsEnabled);
        QVERIFY(main.themeJSON.size() > 2);
        // Both callbacks are called further down, so they must be set by the time the screen has
        // appeared.
        QVERIFY(main.onContentRendered && main.onDocumentLoadFailureChanged);
        QVERIFY(!main.onShowMore);
        QVERIFY(s.model().composerDrafts()->didHydrateDrafts());
        QVERIFY(s.view.composerStopButtonVisible());
        // Binding a whole conversation costs the page a single selection entry; no load or
        // streaming script is logged for it.
        QCOMPARE(s.page->take(), QStringList {u"selection"_qs});

        // The model hears the page's reports.
        main.onDocumentLoadFailureChanged(true);
        QVERIFY(s.model().didDocumentLoadFail());
        main.onDocumentLoadFailureChanged(false);
        QVERIFY(!s.model().didDocumentLoadFail());
        // Reports the current load generation, so the model takes it as the render it was waiting
        // for.
        main.onContentRendered(s.model().sessionLoadGeneration());
        QVERIFY(!s.model().isAwaitingContentRender());
    }

    void appearRereadsOnlyAConversationThatStays()
    {
        // Coming back to the conversation on screen re-reads it. The reads are
        // counted where the file's bytes arrive: the refresh's own flag may
        // already be down again when a fast worker ends the read first.
        Screen s;
        chattest::writeSessionFile(s.f.history.engineHome(), u"writer"_qs, u"S"_qs, 2);
        // Atomic because the observer runs on the worker thread that reads the file while the test
        // thread polls the count.
        std::atomic<int> reads = 0;
        s.f.history.setReadObserver([&](const QString &) { ++reads; });
        s.view.handleAppear();
        QTRY_COMPARE_WITH_TIMEOUT(reads.load(), 1, 20000);
        // The count rises before the refresh has finished, so its end is awaited separately.
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().sessionWindows()->isRefreshingCurrentSession(), 20000);

        // Coming back for an open of another session: the conversation
        // about to go is not read again.
        Screen t;
        chattest::writeSessionFile(t.f.history.engineHome(), u"writer"_qs, u"S"_qs, 2);
        std::atomic<int> otherReads = 0;
        t.f.history.setReadObserver([&](const QString &path) {
            // The prefetch may read other files, so only reads of S count here.
            if (path.endsWith(u"/S.json"))
                ++otherReads;
        });
        // The prefetch comes before the screen appears, so an open is already under way when the
        // screen decides whether to read again.
        t.model().sessionWindows()->prefetchSessionHistory(u"T"_qs, SessionScope::defaultScope());
        t.view.handleAppear();
        QVERIFY(!t.model().sessionWindows()->isRefreshingCurrentSession());
        QCOMPARE(t.web().messages, t.model().messages());
        // Work already queued must run first; otherwise a zero could only mean that a read had not
        // started yet.
        test::runQueuedWork();
        QCOMPARE(otherReads.load(), 0);

        // Coming back for an open of the conversation on screen: the open's
        // read is the only one, and the open shows the file's messages.
        Screen u;
        // Three messages in the file against two in the model, so a size of 3 at the end proves
        // that the file's content is on screen.
        chattest::writeSessionFile(u.f.history.engineHome(), u"writer"_qs, u"S"_qs, 3);
        std::atomic<int> sameReads = 0;
        u.f.history.setReadObserver([&](const QString &) { ++sameReads; });
        u.model().sessionWindows()->prefetchSessionHistory(u"S"_qs,
                                                           SessionScope::named(u"writer"_qs));
        u.view.handleAppear();
        QVERIFY(!u.model().sessionWindows()->isRefreshingCurrentSession());
        // The resume has to pick up the read the prefetch started; a read of its own would bring
        // the count to 2.
        test::wait(u.model().sessionWindows()->resumeSession(u"S"_qs,
                                                             SessionScope::named(u"writer"_qs)));
        test::runQueuedWork();
        QCOMPARE(sameReads.load(), 1);
        QCOMPARE(u.model().messages().size(), 3);
        QVERIFY(!u.model().sessionWindows()->isOpeningASession());
    }

    // ---- The composer key flags.

    void popQueueFlagFollowsFocusAndQueue()
    {
        KeyFlags flags;
        // The guard raised both flags; this test watches one rise, so it starts from down and
        // keeps the guard for its reset at the end.
        KeyFlags::reset(false);
        Screen s;
        s.view.handleAppear();
        QVERIFY(!KeyFlags::pop());
        s.view.setComposerFocused(true);
        // Focus alone is not enough: the flag needs a focused composer and a queued draft.
        QVERIFY(!KeyFlags::pop());
        s.queue(u"d1"_qs);
        QVERIFY(KeyFlags::pop());
        s.queue(u"d2"_qs);
        s.unqueueAll();
        QVERIFY(!KeyFlags::pop());
        s.queue(u"d3"_qs);
        QVERIFY(KeyFlags::pop());
        // Losing the focus takes both flags down.
        ComposerKeyState::shared().setCanAcceptGhost(true);
        s.view.setComposerFocused(false);
        QVERIFY(!KeyFlags::pop());
        QVERIFY(!KeyFlags::ghost());
        // Another conversation has no queue.
        s.view.setComposerFocused(true);
        // d3 is still queued under S, so regaining the focus alone brings the flag back.
        QVERIFY(KeyFlags::pop());
        s.model().setCurrentSessionID(u"T"_qs);
        QVERIFY(!KeyFlags::pop());
    }

    void ownerClearsTheFlagsItLeaves()
    {
        KeyFlags flags;
        Screen s;
        s.view.handleDisappear();
        QVERIFY(!KeyFlags::pop() && !KeyFlags::ghost());

        KeyFlags::reset(true);
        // Giving up ownership clears the flags at once, since afterwards this screen no longer
        // writes them.
        s.view.setOwnsComposerKeyState(false);
        QVERIFY(!KeyFlags::pop() && !KeyFlags::ghost());
        s.view.setComposerFocused(true);
        s.queue(u"d1"_qs);
        // Focus and queue changed while the screen was not the owner. Taking ownership must work
        // the flag out from the present state instead of waiting for the next change.
        s.view.setOwnsComposerKeyState(true);
        QVERIFY(KeyFlags::pop());
    }

    void secondScreenLeavesTheFlagsAlone()
    {
        // Both flags start up, so a single clearing write from the second screen would show at the
        // end.
        KeyFlags flags;
        Screen s(/*owns*/ false, /*accepts*/ false);
        s.view.handleAppear();
        s.view.setComposerFocused(true);
        s.queue(u"d1"_qs);
        s.unqueueAll();
        s.view.handleDisappear();
        QVERIFY(KeyFlags::pop() && KeyFlags::ghost());
    }

    // ---- Notifications.

    void focusComposerOnlyOnTheCommandedScreen()
    {
        Screen commanded(true, true);
        Screen other(false, false);
        // Both screens are alive and hear the same shared notification; only the accepting one may
        // act on it.
        Q_EMIT platform::AppNotifications::shared().vdFocusComposer();
        QVERIFY(commanded.view.composerFocused());
        QVERIFY(!other.view.composerFocused());
    }

    void popQueueOnlyOnTheCommandedScreen()
    {
        Screen other(false, false);
        other.queue(u"d1"_qs);
        Q_EMIT platform::AppNotifications::shared().vdComposerPopQueue();
        // Lets deferred work run before checking that the draft is still queued and nothing was
        // put into the composer.
        test::runQueuedWork();
        QCOMPARE(other.model()
                         .queuedDraftMessageStore()
                         .items(other.model().currentSessionScopeKey())
                         .size(),
                 1);
        QVERIFY(!other.model().composerDrafts()->composerInjection());
    }

    void resourceToast_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("shown");

        QTest::newRow("image") << QVariantMap {{u"action"_qs, u"imageCopied"_qs}}
                               << qtTrId("Resources.Toast.ImageCopied");
        QTest::newRow("url") << QVariantMap {{u"action"_qs, u"urlCopied"_qs}}
                             << qtTrId("Resources.Toast.URLCopied");
        // An empty expected text stands for no toast, used for an unknown action and for a missing
        // one alike.
        QTest::newRow("other") << QVariantMap {{u"action"_qs, u"saved"_qs}} << QString();
        QTest::newRow("missing") << QVariantMap() << QString();
    }

    void resourceToast()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, shown);
        Screen s;
        // Hears the same notification without a toast manager and must simply ignore it.
        Screen noToast;
        platform::ManualClock toastClock;
        design::ToastManager toast(toastClock);
        s.view.setToast(&toast);
        Q_EMIT platform::AppNotifications::shared().vdResourceToast(info);
        QCOMPARE(toast.count(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty())
            QCOMPARE(toast.data(toast.index(0), design::ToastManager::MessageRole).toString(),
                     shown);
    }
};

// The tests use Qt Quick items and wait on queued work, so they need the application object this
// macro creates. The moc include below is required because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(TestChatScreenReactions)
#include "tst_chat_screen_reactions.moc"

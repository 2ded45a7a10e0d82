// The chat screen's state: trailing-panel geometry, the inspector and side
// chat state machine, the derived chrome values and the column's rows.
#include "chat/ChatModelFixture.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/sidechat/ConversationSideChatState.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using chattest::Fixture;

namespace {

// Key of the stored inspector width. The tests use it to read and write the defaults directly,
// without going through the view, so it has to be the same key the view uses.
constexpr auto kWidthKey = "resourcesInspectorWidth";

// The id is also appended to the text, so two passages with different ids differ in both. The end
// offset is a fixed 12 whatever the text's length; no test here compares offsets.
MessageTextAnchor anchor(const QString &id, const QString &messageID = u"S-1"_qs)
{
    MessageTextAnchor a;
    a.id = id;
    a.messageId = messageID;
    a.selectedText = u"the passage "_qs + id;
    a.endOffset = 12;
    return a;
}

// A screen over a session with one persisted reply, so that a side chat
// can be opened about it.
struct Screen
{
    // The view is given pointers to this fixture's model and defaults. Members are built in
    // declaration order and destroyed in reverse, so the fixture must stay above the view to
    // outlive it.
    Fixture f;
    DaemonChatView view {&f.model, &f.defaults};

    Screen()
    {
        f.model.setSupportsConversationContextActions(true);
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs));
        f.model.setCurrentSessionID(u"S"_qs);
        // The id matters: with S-0 in session S a side chat can be opened, while a list holding
        // just "local-1" is refused (see sideChatNeedsAPersistedMessage).
        f.model.setMessages({chattest::message(u"S-0"_qs, u"Hello"_qs)});
        // Several expectations rest on this width: at 1200 the inspector may grow to 600 and the
        // side chat takes 408.
        view.setScreenWidth(1200);
    }

    ConversationSideChatState &side() { return *view.sideChatState(); }

    // Puts a side chat turn on the wire; nothing answers before the test
    // looks, so it stays "sending" until something stops it.
    void startSideChatTurn()
    {
        // The second operand accepts a side chat that is already on screen when opening one is
        // refused. A failing QVERIFY in a helper returns from the helper, not from the test that
        // called it.
        QVERIFY(view.openSideChatFromInspector() || view.showSideChat());
        // Runs on its own; the test only looks at the state it leaves.
        side().send(u"why?"_qs, &f.model);
        QVERIFY(side().isSending());
    }
};

} // namespace

// Each private slot is run by QTest as a test, and a slot ending in _data supplies the rows for
// the test of the same name. Each test builds its own Fixture or Screen, so no state passes from
// one to the next.
class TestDaemonChatView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fit two rules. The inspector's maximum is the screen width less 380, held between
    // 280 and 600, and the stored width is then held between 280 and that maximum. The side chat
    // takes 34% of the screen, held between 360 and 460.
    void geometry_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("maxInspector");
        QTest::addColumn<double>("inspector");
        QTest::addColumn<double>("sideChat");

        // 600 - 380 leaves 220, which is under the floor, so the maximum is lifted to 280 and the
        // stored 500 is cut to it. The column gets less than 380 here.
        QTest::newRow("narrow: the floor wins") << 600.0 << 500.0 << 280.0 << 280.0 << 360.0;
        // Floor and maximum are both 280 at this width, so a stored 100 ends at the same place as
        // a stored 500.
        QTest::newRow("narrow, small stored") << 600.0 << 100.0 << 280.0 << 280.0 << 360.0;
        // 1000 - 380 is 620, cut to 600; the stored 340 lies inside the range and passes
        // unchanged. 34% of 1000 is 340, lifted to 360 for the side chat.
        QTest::newRow("default stored width") << 1000.0 << 340.0 << 600.0 << 340.0 << 360.0;
        // 34% of 1200 is 408, which lies between the side chat's limits, so this width shows the
        // proportional part of the rule.
        QTest::newRow("stored above the cap") << 1200.0 << 700.0 << 600.0 << 600.0 << 408.0;
        QTest::newRow("stored below the floor") << 1200.0 << 200.0 << 600.0 << 280.0 << 408.0;
        // 800 - 380 is 420, below the general cap of 600, so here the column's share is what
        // limits the inspector.
        QTest::newRow("column keeps 380") << 800.0 << 500.0 << 420.0 << 420.0 << 360.0;
        // 34% of 1400 is 476, cut to 460.
        QTest::newRow("side chat at its cap") << 1400.0 << 340.0 << 600.0 << 340.0 << 460.0;
        QTest::newRow("very wide") << 3000.0 << 900.0 << 600.0 << 600.0 << 460.0;
    }

    // Checks each row twice, first on the plain geometry functions and then on a view, so that the
    // view cannot drift from the functions.
    void geometry()
    {
        QFETCH(double, width);
        QFETCH(double, stored);
        QFETCH(double, maxInspector);
        QFETCH(double, inspector);
        QFETCH(double, sideChat);
        // QCOMPARE compares doubles with a relative tolerance, so a product such as 1200 times
        // 0.34 need not be exact to the last bit.
        QCOMPARE(TrailingPanelGeometry::maxInspectorWidth(width), maxInspector);
        QCOMPARE(TrailingPanelGeometry::inspectorWidth(stored, width), inspector);
        QCOMPARE(TrailingPanelGeometry::sideChatWidth(width), sideChat);

        // The same through the screen, with the width in the defaults.
        Fixture f;
        // Stored before the view is made, so the value is in place whenever the view first reads
        // it.
        f.defaults.setValue(QString::fromLatin1(kWidthKey), stored);
        DaemonChatView view(&f.model, &f.defaults);
        view.setScreenWidth(width);
        QCOMPARE(view.maxInspectorWidth(), maxInspector);
        QCOMPARE(view.inspectorWidth(), inspector);
        QCOMPARE(view.sideChatWidth(), sideChat);
        // Showing it never rewrites what the user stored.
        QCOMPARE(f.defaults.number(QString::fromLatin1(kWidthKey)), stored);
    }

    // The inset is the width of the panel in front, or zero when none is shown.
    void trailingInsetFollowsTheFrontPanel()
    {
        // The arguments are the screen width, the stored inspector width, whether the inspector is
        // shown and whether the side chat is shown.
        QCOMPARE(TrailingPanelGeometry::trailingInset(1200, 700, false, false), 0.0);
        // The stored 700 is clamped before it counts, so the inset is 600 and matches the panel as
        // drawn.
        QCOMPARE(TrailingPanelGeometry::trailingInset(1200, 700, true, false), 600.0);
        QCOMPARE(TrailingPanelGeometry::trailingInset(1200, 700, false, true), 408.0);
        // With both flags set the side chat is the front panel, and its 408 is used rather than
        // 600 or the sum of the two.
        QCOMPARE(TrailingPanelGeometry::trailingInset(1200, 700, true, true), 408.0);

        Screen s;
        // Nothing has been stored in this fixture, so 340 is the default width.
        QCOMPARE(s.view.inspectorWidthStorage(), 340.0);
        QCOMPARE(s.view.trailingInset(), 0.0);
        s.view.toggleInspector();
        QCOMPARE(s.view.trailingInset(), 340.0);
    }

    // A drag keeps a live width over the stored one. Reading the panel width prefers the live
    // value and clamps it; the commit writes the clamped value and drops the live one.
    void resizeDragCommitsClampedWidth()
    {
        Screen s;
        QSignalSpy geometry(&s.view, &DaemonChatView::geometryChanged);
        // 520 is under the maximum of 600 at this screen width, so it is used as it is.
        s.view.setLiveInspectorWidth(520);
        QCOMPARE(s.view.inspectorWidth(), 520.0);
        // Still the old width in the store while dragging.
        QCOMPARE(s.view.inspectorWidthStorage(), 340.0);
        // A pointer can go past the limit; the panel stops at 600 while the drag goes on.
        s.view.setLiveInspectorWidth(900);
        QCOMPARE(s.view.inspectorWidth(), 600.0);
        s.view.commitInspectorWidth();
        // The live width has to be empty after the commit, since it takes precedence over the
        // store while it is set.
        QVERIFY(!s.view.liveInspectorWidth());
        // What reaches the defaults is the clamped 600, not the 900 that was dragged to.
        QCOMPARE(s.f.defaults.number(QString::fromLatin1(kWidthKey)), 600.0);

        // The lower end works the same way: 50 is lifted to the floor of 280 before it is stored.
        s.view.setLiveInspectorWidth(50);
        s.view.commitInspectorWidth();
        QCOMPARE(s.view.inspectorWidthStorage(), 280.0);
        // Three live widths and two commits have gone by. The lower bound asks for the changes to
        // be announced without fixing how many signals each step sends.
        QVERIFY(geometry.count() >= 4);

        // No drag, nothing to commit.
        s.view.commitInspectorWidth();
        QCOMPARE(s.view.inspectorWidthStorage(), 280.0);
    }

    void inspectorToggleAndClose()
    {
        Screen s;
        QSignalSpy shown(&s.view, &DaemonChatView::showResourcesInspectorChanged);
        s.view.toggleInspector();
        QVERIFY(s.view.showResourcesInspector());
        QVERIFY(!s.view.showSideChat());
        s.view.closeInspector();
        QVERIFY(!s.view.showResourcesInspector());
        // One signal for opening and one for closing.
        QCOMPARE(shown.count(), 2);
        // Closing what is closed does nothing.
        s.view.closeInspector();
        QCOMPARE(shown.count(), 2);
    }

    // Two ways to leave the preview, both of which must bring the side chat back.
    void previewKeepsSideChatAndBringsItBack_data()
    {
        QTest::addColumn<bool>("byCloseButton");
        QTest::newRow("close button") << true;
        QTest::newRow("toolbar toggle") << false;
    }

    // A preview puts the inspector in front of a running side chat and marks the side chat as
    // suspended. Closing the inspector by either control clears the mark and shows the side chat
    // again with its turn still running.
    void previewKeepsSideChatAndBringsItBack()
    {
        QFETCH(bool, byCloseButton);
        Screen s;
        s.startSideChatTurn();
        QVERIFY(s.view.showSideChat());
        // Stopping a turn raises the generation, as toolbarToggleStopsSideChat checks, so an
        // unchanged number shows that the preview merely hid the side chat.
        const qint64 generation = s.side().generation();

        s.view.previewResource(u"res-1"_qs);
        QCOMPARE(s.view.pendingPreviewResourceID(), std::optional(u"res-1"_qs));
        QVERIFY(!s.view.showSideChat());
        QVERIFY(s.view.showResourcesInspector());
        QVERIFY(s.view.sideChatSuspendedForPreview());
        // Hidden, not stopped.
        QVERIFY(s.side().isSending());
        QCOMPARE(s.side().generation(), generation);

        // The same toolbar toggle has two outcomes: here the inspector is in front, so it closes
        // it; with the side chat in front it stops the side chat and opens the inspector.
        if (byCloseButton)
            s.view.closeInspector();
        else
            s.view.toggleInspector();
        QVERIFY(!s.view.showResourcesInspector());
        QVERIFY(s.view.showSideChat());
        QVERIFY(!s.view.sideChatSuspendedForPreview());
        QVERIFY(s.side().isSending());
        // The one message is the question that was sent; it survives being hidden and shown.
        QCOMPARE(s.side().messages().size(), 1);
        // The turn is still sending at this point, so it is ended before the screen goes out of
        // scope.
        s.side().stopStreaming();
    }

    void previewWithNothingOpenShowsInspector()
    {
        Screen s;
        s.view.previewResource(u"res-2"_qs);
        QVERIFY(s.view.showResourcesInspector());
        // There was no side chat to hide, so nothing is marked to come back when the inspector
        // closes.
        QVERIFY(!s.view.sideChatSuspendedForPreview());
        // A second preview with the inspector open only changes the target.
        s.view.previewResource(u"res-3"_qs);
        QVERIFY(s.view.showResourcesInspector());
        QCOMPARE(s.view.pendingPreviewResourceID(), std::optional(u"res-3"_qs));
    }

    // Unlike a preview, the toggle gives the side chat up: the turn is stopped, the way back is
    // dropped and the inspector takes its place for good.
    void toolbarToggleStopsSideChat()
    {
        Screen s;
        s.startSideChatTurn();
        // The helper opens the side chat through the inspector's entry point, which sets the way
        // back even though the inspector was not on screen.
        QVERIFY(s.view.sideChatReturnsToInspector());
        const qint64 generation = s.side().generation();

        s.view.toggleInspector();
        QVERIFY(!s.side().isSending());
        // Asks for a higher generation and not for exactly one more, so stopping may advance it by
        // more than a step.
        QVERIFY(s.side().generation() > generation);
        QVERIFY(!s.view.sideChatReturnsToInspector());
        QVERIFY(!s.view.showSideChat());
        QVERIFY(s.view.showResourcesInspector());

        // It does not come back when the inspector closes.
        s.view.toggleInspector();
        QVERIFY(!s.view.showResourcesInspector());
        QVERIFY(!s.view.showSideChat());
    }

    // Follows the way from the inspector to the side chat and back, and checks when an existing
    // side chat is continued and when it is reset.
    void openFromInspectorAndBack()
    {
        Screen s;
        s.view.toggleInspector();
        // Leaves behind a side chat that belongs to another session, with a passage in it, so that
        // opening has something to reset.
        s.side().setSourceSessionID(u"OTHER"_qs);
        s.side().setAnchors({anchor(u"old"_qs)});

        QVERIFY(s.view.openSideChatFromInspector());
        QVERIFY(!s.view.showResourcesInspector());
        QVERIFY(s.view.showSideChat());
        QVERIFY(s.view.sideChatReturnsToInspector());
        // Another session's side chat starts over.
        QCOMPARE(s.side().sourceSessionID(), std::optional(u"S"_qs));
        // With S-0 as the sole message the recorded index is 1, not 0.
        QCOMPARE(s.side().messageIndex(), std::optional<qint64>(1));
        QVERIFY(s.side().anchors().isEmpty());

        // Going back swaps the panels and uses up the way back, so the flag has to be false
        // afterwards.
        s.view.sideChatBack();
        QVERIFY(!s.view.showSideChat());
        QVERIFY(s.view.showResourcesInspector());
        QVERIFY(!s.view.sideChatReturnsToInspector());

        // The same session's side chat is continued.
        s.side().setAnchors({anchor(u"kept"_qs)});
        QVERIFY(s.view.openSideChatFromInspector());
        // The source session is still S, so the passage set while the side chat was closed is
        // kept.
        QCOMPARE(s.side().anchors().size(), 1);
        // Closing differs from going back: both panels end up hidden, although this side chat was
        // opened from the inspector.
        s.view.sideChatClose();
        QVERIFY(!s.view.showSideChat());
        QVERIFY(!s.view.showResourcesInspector());
        // Back is offered only on the way from the inspector.
        s.view.sideChatBack();
        QVERIFY(!s.view.showResourcesInspector());
    }

    void sideChatNeedsAPersistedMessage()
    {
        Screen s;
        // An id such as "local-1" does not count as persisted, so both entry points return false
        // and leave the side chat hidden.
        s.f.model.setMessages({chattest::message(u"local-1"_qs)});
        QVERIFY(!s.view.openSideChatFromInspector());
        QVERIFY(!s.view.openSideChatFromSelection(anchor(u"a"_qs)));
        QVERIFY(!s.view.showSideChat());

        s.f.model.setMessages({chattest::message(u"S-4"_qs)});
        // Now the message would do but there is no current session, which is reason enough to
        // refuse.
        s.f.model.setCurrentSessionID(std::nullopt);
        QVERIFY(!s.view.openSideChatFromInspector());
    }

    // When a selection replaces the inspector with the side chat, the inspector must go at once
    // while the side chat slides in.
    void selectionHidesInspectorWithoutSliding()
    {
        Screen s;
        s.view.toggleInspector();
        QList<bool> animatedWhenInspectorChanged;
        QList<bool> animatedWhenSideChatChanged;
        // The animation flag is sampled inside the signal because it is switched off just for that
        // moment; once the call returns it is true again and would show nothing.
        connect(&s.view, &DaemonChatView::showResourcesInspectorChanged, this,
                [&] { animatedWhenInspectorChanged.append(s.view.panelsAnimated()); });
        connect(&s.view, &DaemonChatView::showSideChatChanged, this,
                [&] { animatedWhenSideChatChanged.append(s.view.panelsAnimated()); });

        QVERIFY(s.view.openSideChatFromSelection(anchor(u"a1"_qs)));
        // Comparing whole lists also checks that each panel announced its change exactly once.
        QCOMPARE(animatedWhenInspectorChanged, QList<bool> {false});
        QCOMPARE(animatedWhenSideChatChanged, QList<bool> {true});
        QVERIFY(s.view.panelsAnimated());
        // The inspector was open when the passage was chosen, so the side chat can lead back to
        // it.
        QVERIFY(s.view.sideChatReturnsToInspector());
        QCOMPARE(s.side().anchors().size(), 1);
        QCOMPARE(s.side().sourceSessionID(), std::optional(u"S"_qs));

        // A second passage joins; opened without the inspector, no way back.
        s.view.sideChatClose();
        // This overload takes the passage as a map, the form QML can pass. Closing the side chat
        // kept a1, so a2 makes two.
        QVERIFY(s.view.openSideChatFromSelection(QVariantMap {{u"id"_qs, u"a2"_qs},
                                                              {u"messageId"_qs, u"S-0"_qs},
                                                              {u"selectedText"_qs, u"x"_qs}}));
        QVERIFY(!s.view.sideChatReturnsToInspector());
        QCOMPARE(s.side().anchors().size(), 2);
        // A passage without its message is refused.
        QVERIFY(!s.view.openSideChatFromSelection(QVariantMap {{u"id"_qs, u"a3"_qs}}));
    }

    // A new current session must leave nothing of the old one on screen or in the side chat state.
    void sessionChangeClearsPanelsAtOnce()
    {
        Screen s;
        s.startSideChatTurn();
        // Reply passages, a running turn and a suspended side chat are all set up first, so that
        // the checks after the switch start from state that has to be cleared.
        s.view.setReplyAnchors({anchor(u"r"_qs)});
        s.view.previewResource(u"res"_qs);
        QVERIFY(s.view.showResourcesInspector());
        QVERIFY(s.view.sideChatSuspendedForPreview());

        QList<bool> animated;
        connect(&s.view, &DaemonChatView::showResourcesInspectorChanged, this,
                [&] { animated.append(s.view.panelsAnimated()); });
        s.f.model.setCurrentSessionID(u"T"_qs);
        // One entry, and false: the inspector's change is announced once, with the animation off,
        // so the panel does not slide away over the new session.
        QCOMPARE(animated, QList<bool> {false});
        QVERIFY(!s.view.showResourcesInspector());
        QVERIFY(!s.view.showSideChat());
        // With the mark gone, closing an inspector in session T cannot bring back the side chat of
        // S.
        QVERIFY(!s.view.sideChatSuspendedForPreview());
        QVERIFY(!s.view.sideChatReturnsToInspector());
        QVERIFY(s.view.replyAnchors().isEmpty());
        QVERIFY(s.view.cachedResources().isEmpty());
        QVERIFY(!s.side().isSending());
        QVERIFY(!s.side().sourceSessionID());
        QVERIFY(s.side().messages().isEmpty());
    }

    // The pane shows when there is no session, no message and no send under way. Loading hides it
    // as well, except during an agent switch.
    void newSessionPane_data()
    {
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("switchingAgent");
        QTest::addColumn<bool>("hasMessages");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("shows");
        QTest::newRow("fresh task") << false << false << false << false << false << true;
        QTest::newRow("session id") << true << false << false << false << false << false;
        QTest::newRow("loading") << false << true << false << false << false << false;
        // Loading alone hides the pane, as the row above shows; the agent switch is what makes
        // this load acceptable.
        QTest::newRow("agent switch") << false << true << true << false << false << true;
        // The exception covers loading and nothing else: a session id still hides the pane during
        // a switch.
        QTest::newRow("agent switch, session id")
                << true << true << true << false << false << false;
        QTest::newRow("a message") << false << false << false << true << false << false;
        QTest::newRow("first send on its way") << false << false << false << false << true << false;
    }

    void newSessionPane()
    {
        QFETCH(bool, hasSession);
        QFETCH(bool, loading);
        QFETCH(bool, switchingAgent);
        QFETCH(bool, hasMessages);
        QFETCH(bool, sending);
        QFETCH(bool, shows);
        Fixture f;
        DaemonChatView view(&f.model, &f.defaults);
        // A view over an empty model starts with the pane, so the spies made next count changes
        // from a known state.
        QVERIFY(view.showsNewSessionPane());
        QSignalSpy chrome(&view, &DaemonChatView::chromeChanged);
        QSignalSpy pane(&view, &DaemonChatView::showsNewSessionPaneChanged);
        if (hasSession)
            f.model.setCurrentSessionID(u"S"_qs);
        // The switch flag has to be set before loading. The other way round, the pane would go at
        // the first step and come back at the second, and the count of zero expected for the agent
        // switch row would not hold.
        f.model.setIsSwitchingAgent(switchingAgent);
        f.model.setIsLoading(loading);
        if (hasMessages)
            f.model.setMessages({chattest::message(u"m"_qs)});
        f.model.setIsSending(sending);
        QCOMPARE(view.showsNewSessionPane(), shows);
        // (An agent switch's loading is chrome too, yet leaves the pane.)
        QCOMPARE(chrome.isEmpty(), shows && !loading);
        // The pane is announced once, when it goes; not on every change of
        // the chrome (the pane that replaces it writes the chrome as it is
        // made, and the column must not load panes over again).
        QCOMPARE(pane.count(), shows ? 0 : 1);
        // The composer row exists exactly when the messages pane does.
        QCOMPARE(view.hasMessagesForChrome(), hasMessages);
        // Flipping this value must not be mistaken for a change of the pane, so the count of pane
        // signals stays where it was.
        view.setHasMessagesForChrome(!hasMessages);
        QCOMPARE(pane.count(), shows ? 0 : 1);
    }

    // Sharing needs a session, messages, no send or streaming status, and no share of this session
    // still in progress. A new task needs messages and a selected agent.
    void shareAndNewTaskButtons()
    {
        Screen s;
        DaemonChatViewModel &m = s.f.model;
        QVERIFY(s.view.hasMessagesForChrome());
        QVERIFY(s.view.showsShareButton());
        QVERIFY(s.view.showsNewTaskButton());

        m.setIsSending(true);
        QVERIFY(!s.view.showsShareButton());
        m.setIsSending(false);
        // A default-constructed status is enough to hide the button: it is the presence of a
        // status that counts, not its contents.
        m.setStreamingStatus(DaemonChatViewModel::StreamingStatus {});
        QVERIFY(!s.view.showsShareButton());
        m.setStreamingStatus(std::nullopt);
        QVERIFY(s.view.showsShareButton());

        // The four phases in which a share is still in progress hide the button; the three in
        // which it has ended show it again.
        const QList<std::pair<SharePhase, bool>> phases {
                {SharePhase::accepted, false},  {SharePhase::rendering, false},
                {SharePhase::uploading, false}, {SharePhase::listing, false},
                {SharePhase::completed, true},  {SharePhase::failed, true},
                {SharePhase::cancelled, true},
        };
        for (const auto &[phase, shows] : phases) {
            ShareTaskState state;
            state.phase = phase;
            m.shareTasks()->storeShareTaskState(u"S"_qs, state);
            QCOMPARE(s.view.showsShareButton(), shows);
        }
        // Another session's share does not count.
        ShareTaskState other;
        // The loop ended with session S cancelled, so the button is visible here and an upload in
        // session T is the one thing that could hide it.
        other.phase = SharePhase::uploading;
        m.shareTasks()->storeShareTaskState(u"T"_qs, other);
        QVERIFY(s.view.showsShareButton());

        m.setMessages({});
        QVERIFY(!s.view.hasMessagesForChrome());
        QVERIFY(!s.view.showsShareButton());
        QVERIFY(!s.view.showsNewTaskButton());
        m.setMessages({chattest::message(u"S-0"_qs)});
        // Without an agent the new-task button goes while sharing stays, which tells the two
        // conditions apart.
        m.setSelectedAgent(std::nullopt);
        QVERIFY(!s.view.showsNewTaskButton());
        QVERIFY(s.view.showsShareButton());
        m.setCurrentSessionID(std::nullopt);
        QVERIFY(!s.view.showsShareButton());
    }

    void shareSheetAgentName()
    {
        Screen s;
        // The share uses the agent's id, "writer"; the inspector's context uses the display name,
        // "Writer".
        QCOMPARE(s.view.shareAgentName(), std::optional(u"writer"_qs));
        // The default agent shares without a name.
        s.f.model.setSelectedAgent(DaemonChatViewModel::AgentItem::defaultAgent());
        QCOMPARE(s.view.shareAgentName(), std::nullopt);
        // The text form gives an empty string where the optional one has no value.
        QCOMPARE(s.view.shareAgentNameText(), QString());
        s.f.model.setSelectedAgent(std::nullopt);
        QCOMPARE(s.view.shareAgentName(), std::nullopt);
    }

    void inspectorContextUsesCachedResources()
    {
        Screen s;
        SessionResource deliverable;
        deliverable.id = u"d"_qs;
        deliverable.source = SessionResource::Source::deliverable;
        // Set while the inspector is hidden, so the first context below can show that the
        // deliverable is not picked up yet.
        s.f.model.deliverables()->setLiveDeliverables({{u"S"_qs, {deliverable}}});
        // Nothing cached while the inspector is hidden.
        QCOMPARE(s.view.inspectorContext({}, {}).artifactCount, 0);
        // Opening the inspector fills the cache; the same deliverable is then counted as one
        // artifact.
        s.view.toggleInspector();
        // The link in the second argument becomes the single source, independently of the cached
        // resources.
        const TaskInspectorContext context =
                s.view.inspectorContext({}, {{u"A"_qs, QUrl(u"https://a.example"_qs)}});
        QCOMPARE(context.artifactCount, 1);
        QCOMPARE(context.sourceCount, 1);
        QCOMPARE(context.sessionID, std::optional(u"S"_qs));
        QCOMPARE(context.agentName, u"Writer"_qs);
        s.f.model.setIsSending(true);
        QCOMPARE(s.view.inspectorContext({}, {}).state,
                 TaskPresentationState(TaskPresentationState::running));
    }

    // A reloaded conversation keeps its message count; what it brings
    // between turns reaches a shown inspector's counts and tabs alike.
    void inspectorFollowsMessagesBetweenTurns()
    {
        Screen s;
        // The message keeps its id and the list keeps its length of one throughout, so a refresh
        // that looked at the count alone would miss the new text.
        s.f.model.setMessages({chattest::message(u"m1"_qs, u"Working on it."_qs)});
        s.view.toggleInspector();
        QCOMPARE(s.view.cachedResources().size(), 0);
        // The Markdown image in the new text is what yields the one resource.
        s.f.model.setMessages(
                {chattest::message(u"m1"_qs, u"The chart: ![chart](https://a.example/c.png)"_qs)});
        QCOMPARE(s.view.cachedResources().size(), 1);
        // While a reply streams, its deltas alone leave the caches be.
        s.f.model.setIsSending(true);
        s.f.model.setMessages({chattest::message(u"m1"_qs, u"No picture now."_qs)});
        // The picture is already gone from the text, yet the cache still holds it because a reply
        // is being sent.
        QCOMPARE(s.view.cachedResources().size(), 1);
        // The end of the send refreshes the cache, which catches up with the text and drops to
        // zero.
        s.f.model.setIsSending(false);
        QCOMPARE(s.view.cachedResources().size(), 0);
    }

    // Choosing the agent that is already selected must leave the conversation and the focus alone;
    // choosing another selects it and then focuses the composer.
    void switchToSelectedAgentDoesNothing()
    {
        Fixture f;
        f.model.setAgents(
                {DaemonChatViewModel::AgentItem::defaultAgent(), chattest::agent(u"writer"_qs)});
        f.model.setSelectedAgent(DaemonChatViewModel::AgentItem::defaultAgent());
        f.model.setMessages({chattest::message(u"m"_qs)});
        DaemonChatView view(&f.model, &f.defaults);
        // The generation counts selections in the model, so comparing against it shows whether a
        // switch got that far.
        const qint64 generation = f.model.selectAgentGeneration();

        // The default agent again would start a new session in the model.
        test::wait(view.switchAgent(DaemonChatViewModel::AgentItem::defaultAgent()));
        QCOMPARE(f.model.selectAgentGeneration(), generation);
        QCOMPARE(f.model.messages().size(), 1);
        // Focus is part of a completed switch, so doing nothing must not move it either.
        QVERIFY(!view.composerFocused());

        // Another agent is selected, then the composer takes the focus.
        test::wait(view.switchAgent(chattest::agent(u"writer"_qs)));
        QCOMPARE(f.model.selectAgentGeneration(), generation + 1);
        QCOMPARE(f.model.selectedAgent()->id, u"writer"_qs);
        QVERIFY(view.composerFocused());

        // From QML, by id; an unknown id is ignored.
        view.setComposerFocused(false);
        // The agent may be given as a plain id string or, as below, as a map with an "id" entry.
        view.switchAgent(QVariant(u"nobody"_qs));
        QCOMPARE(f.model.selectAgentGeneration(), generation + 1);
        // The default agent has an empty id, so this is a valid choice and not an unknown one.
        view.switchAgent(QVariant(QVariantMap {{u"id"_qs, QString()}}));
        // The result of this overload is not awaited here, so the test polls for up to 20 seconds.
        // Focus was reset to false above, so its return marks the end of the switch.
        QTRY_VERIFY_WITH_TIMEOUT(view.composerFocused(), 20000);
        QVERIFY(f.model.selectedAgent()->id.isEmpty());
    }

    // Picking another agent in a new task keeps the new-session pane (and
    // with it the composer and what it holds) up through the switch.
    void agentSwitchKeepsNewSessionPane()
    {
        Fixture f;
        f.model.setAgents({DaemonChatViewModel::AgentItem::defaultAgent(),
                           chattest::agent(u"writer"_qs), chattest::agent(u"coder"_qs)});
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs));
        DaemonChatView view(&f.model, &f.defaults);
        QVERIFY(view.showsNewSessionPane());
        QSignalSpy pane(&view, &DaemonChatView::showsNewSessionPaneChanged);
        QList<bool> seen;
        // Samples the pane at each change of the loading flag, where a brief disappearance would
        // show.
        connect(&f.model, &DaemonChatViewModel::isLoadingChanged, this,
                [&] { seen.append(view.showsNewSessionPane()); });

        // The model starts on "writer", so each agent in this order differs from the one before it
        // and none of the three switches is skipped as a repeat. The default agent is among them.
        for (const auto &agent :
             {chattest::agent(u"coder"_qs), DaemonChatViewModel::AgentItem::defaultAgent(),
              chattest::agent(u"writer"_qs)}) {
            // The task is kept in a variable rather than waited for at once, so that the state in
            // the middle of the switch can be checked.
            QCoro::Task<> switching = view.switchAgent(agent);
            // Loading is already on when the call returns: the coroutine has run up to its first
            // suspension.
            QVERIFY(f.model.isLoading());
            QVERIFY(view.showsNewSessionPane());
            // A QCoro task can be moved but not copied, so it is handed over here and not used
            // afterwards.
            test::wait(std::move(switching));
            QCOMPARE(f.model.selectedAgent()->id, agent.id);
            QVERIFY(!f.model.isLoading());
            QVERIFY(!f.model.isSwitchingAgent());
        }
        // Three switches, each turning loading on and off, give six samples, and the pane was up
        // in all of them.
        QCOMPARE(seen, QList<bool>(6, true));
        QCOMPARE(pane.count(), 0);
    }

    void clearSearch()
    {
        Screen s;
        DaemonChatViewModel &m = s.f.model;
        m.sessionSearch()->setSearchMatchIDs({u"a"_qs, u"b"_qs, u"c"_qs});
        m.sessionSearch()->setActiveSearchQuery(u"plan"_qs);
        QVERIFY(s.view.showsSearchBar());
        // The position shown to the user counts from 1, while the index in the search state starts
        // at 0.
        QCOMPARE(s.view.searchCurrent(), 1);
        QCOMPARE(s.view.searchTotal(), 3);
        QCOMPARE(s.view.searchQuery(), u"plan"_qs);
        s.view.searchNext();
        QCOMPARE(s.view.searchCurrent(), 2);
        // From match 2 the first step back reaches 1 and the second wraps round to 3, the last.
        s.view.searchPrevious();
        s.view.searchPrevious();
        QCOMPARE(s.view.searchCurrent(), 3);

        QSignalSpy column(&s.view, &DaemonChatView::columnChanged);
        s.view.clearSearch();
        QVERIFY(m.sessionSearch()->searchMatchIDs().isEmpty());
        // The index is reset along with the matches, so that a later search starts at its first
        // match and not at an old position.
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 0);
        QVERIFY(!m.sessionSearch()->activeSearchQuery());
        QVERIFY(!s.view.showsSearchBar());
        QCOMPARE(s.view.searchQuery(), QString());
        QVERIFY(!column.isEmpty());

        // Clearing a cleared search announces nothing.
        QSignalSpy matches(m.sessionSearch(), &ChatSessionSearch::searchMatchIDsChanged);
        QSignalSpy index(m.sessionSearch(), &ChatSessionSearch::searchMatchIndexChanged);
        s.view.clearSearch();
        QVERIFY(matches.isEmpty());
        QVERIFY(index.isEmpty());
    }

    void columnBannersAndQueues()
    {
        Fixture f;
        DaemonChatViewModel &m = f.model;
        DaemonChatView view(&m, &f.defaults);
        QVERIFY(!view.showsQuotaBanner());
        QVERIFY(!view.showsCreditsBanner());
        // Default-constructed errors are enough: a banner depends on an error being there, not on
        // what it says.
        m.setQuotaError(QuotaError {});
        m.setCreditsError(CreditsError {});
        QVERIFY(view.showsQuotaBanner());
        QVERIFY(view.showsCreditsBanner());

        // A new task of a selected agent has drafts under its pending key
        // but nothing from outside before its session exists.
        m.setSelectedAgent(chattest::agent(u"writer"_qs));
        m.setCurrentPendingSessionLocalID(u"local-7"_qs);
        // The pending local id gives the new task a scope key before it has a session, and drafts
        // are stored under that key.
        const std::optional<QString> scope = m.currentSessionScopeKey();
        QVERIFY(scope);
        DaemonChatViewModel::QueuedDraftMessage draft;
        draft.id = u"local-1"_qs;
        draft.text = u"later"_qs;
        m.updateQueuedDraftMessageStore([&](auto &store) { store.setItems({draft}, scope); });
        // The draft shows at once because it was stored under the scope that is current now.
        QVERIFY(view.showsQueuedDrafts());
        ExternalQueuedMessage outside;
        outside.id = u"x"_qs;
        outside.text = u"from the phone"_qs;
        m.updateExternalQueuedMessageStore(
                [&](ExternalQueuedMessageStore &store) { store.enqueue(outside, u"S"_qs); });
        QVERIFY(!view.showsExternalQueueNotice());
        // The outside message was queued under S earlier; making S the current session is all it
        // takes for the notice to appear.
        m.setCurrentSessionID(u"S"_qs);
        QVERIFY(view.showsExternalQueueNotice());
    }

    // The card belongs to the current session's recommendation, and its phase decides the text and
    // whether the card is there at all.
    void skillRecommendationCard()
    {
        using Phase = DaemonChatViewModel::SkillRecommendationPhase;
        Screen s;
        DaemonChatViewModel &m = s.f.model;
        QVERIFY(!s.view.skillRecommendation());
        QVERIFY(s.view.skillRecommendationValue().isNull());

        SkillRecommendation r;
        r.recommendationID = u"rec-1"_qs;
        r.sessionID = u"S"_qs;
        r.items = {SkillRecommendationItem {u"c"_qs, u"slides"_qs, u"store"_qs, u"Slides"_qs,
                                            u"Builds decks"_qs}};
        // Recommendations are kept by session id, so the entry has to be filed under S to reach
        // this screen.
        m.skillRecommendations()->setSkillRecommendationsBySession({{u"S"_qs, r}});
        QVERIFY(s.view.skillRecommendation());
        // No phase has been stored for it yet, and that reads as "offered".
        QCOMPARE(s.view.skillRecommendationPhaseText(), u"offered"_qs);
        // The same recommendation as a map with a list of items, the form QML reads.
        const QVariantMap value = s.view.skillRecommendationValue().toMap();
        QCOMPARE(value.value(u"recommendationID"_qs).toString(), u"rec-1"_qs);
        QCOMPARE(value.value(u"items"_qs).toList().size(), 1);

        // Awaiting completion is the odd one out: it has no text, and the card goes away although
        // the recommendation is still stored.
        const QList<std::pair<Phase, QString>> phases {{Phase::continuing, u"continuing"_qs},
                                                       {Phase::dismissing, u"dismissing"_qs},
                                                       {Phase::failed, u"failed"_qs},
                                                       {Phase::dismissFailed, u"dismissFailed"_qs},
                                                       {Phase::awaitingCompletion, QString()}};
        for (const auto &[phase, text] : phases) {
            // Phases are kept by recommendation id, not by session id.
            m.skillRecommendations()->setSkillRecommendationPhases({{u"rec-1"_qs, phase}});
            QCOMPARE(s.view.skillRecommendationPhaseText(), text);
            QCOMPARE(s.view.skillRecommendation().has_value(), !text.isEmpty());
        }
        QVERIFY(!s.view.skillActionsDisabled());
        // Sending is enough to disable the actions, whatever phase the loop left behind.
        m.setIsSending(true);
        QVERIFY(s.view.skillActionsDisabled());
    }

    void stopButtonFollowsSending()
    {
        Screen s;
        QVERIFY(!s.view.composerStopButtonVisible());
        s.f.model.setIsSending(true);
        QVERIFY(s.view.composerStopButtonVisible());
        // Read while the button is visible, so that hiding it can be seen to advance the counter
        // by exactly one.
        const qint64 generation = s.view.composerStopButtonHideGeneration();
        s.f.model.setIsSending(false);
        QVERIFY(!s.view.composerStopButtonVisible());
        QCOMPARE(s.view.composerStopButtonHideGeneration(), generation + 1);
    }

    void externalWebViewModelWins()
    {
        Screen s;
        QCOMPARE(s.view.activeWebViewModel(), s.view.ownWebViewModel());
        // Borrowed as a second page model that differs from the view's own; its role in the side
        // chat plays no part here.
        MessageWebViewModel *shared = s.view.sideChatWebViewModel();
        s.view.setExternalWebViewModel(shared);
        QCOMPARE(s.view.activeWebViewModel(), shared);
        // Null means that no external page is set, so the view falls back to its own.
        s.view.setExternalWebViewModel(nullptr);
        QCOMPARE(s.view.activeWebViewModel(), s.view.ownWebViewModel());
    }

    void pageReportsReachTheModel()
    {
        Screen s;
        // This has to come first: the callbacks checked below are expected to be in place once the
        // screen has appeared.
        s.view.handleAppear();
        DaemonChatViewModel &m = s.f.model;
        MessageWebViewModel *page = s.view.activeWebViewModel();
        QVERIFY(page->onContentRendered);
        QVERIFY(page->onDocumentLoadFailureChanged);

        page->onDocumentLoadFailureChanged(true);
        QVERIFY(m.didDocumentLoadFail());
        page->onDocumentLoadFailureChanged(false);
        QVERIFY(!m.didDocumentLoadFail());
        // A report that loading did not fail is not yet a render, so the model goes on waiting.
        QVERIFY(m.isAwaitingContentRender());
        // A render of another load does not count; this load's does.
        page->onContentRendered(m.sessionLoadGeneration() + 1);
        QVERIFY(m.isAwaitingContentRender());
        // The generation ties a render to its load: one more than the current value was ignored
        // above, and the current value ends the wait.
        page->onContentRendered(m.sessionLoadGeneration());
        QVERIFY(!m.isAwaitingContentRender());

        // An external page gets the same two reports.
        MessageWebViewModel external;
        s.view.setExternalWebViewModel(&external);
        QVERIFY(external.onContentRendered);
        external.onDocumentLoadFailureChanged(true);
        QVERIFY(m.didDocumentLoadFail());
        // The external page is a local declared after the screen, so it is destroyed first.
        // Detaching it keeps the view from holding a pointer to a page that is gone.
        s.view.setExternalWebViewModel(nullptr);
    }

    void replyAnchorsForQml()
    {
        Screen s;
        // QML reads the passages as rows, kept equal to the list.
        ReplyAnchorListModel *rows = s.view.replyAnchorRows();
        // The tester watches the rows for the rest of the test and reports any breach of the item
        // model rules, such as wrong insert or remove signals, as a test failure.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MessageTextAnchor hello = anchor(u"a"_qs);
        hello.selectedText = u"Hello"_qs;
        hello.reply = u"why"_qs;
        s.view.setReplyAnchors({hello});
        // The rows have to follow the list on every edit; this is checked again after the
        // deletion.
        QCOMPARE(rows->anchors(), s.view.replyAnchors());
        QCOMPARE(rows->index(0).data(ReplyAnchorListModel::SelectedTextRole).toString(),
                 u"Hello"_qs);
        QCOMPARE(rows->index(0).data(ReplyAnchorListModel::ReplyRole).toString(), u"why"_qs);
        QVERIFY(rows->index(0).data(ReplyAnchorListModel::HasReplyRole).toBool());

        // The chip's edits: the first match gets the reply, every match goes.
        s.view.setReplyAnchors({anchor(u"a"_qs), anchor(u"b"_qs), anchor(u"a"_qs)});
        // Two passages share the id "a", at positions 0 and 2, and the reply goes to the first
        // alone.
        s.view.updateReplyAnchor(u"a"_qs, u"because"_qs);
        QCOMPARE(s.view.replyAnchors().at(0).reply, std::optional(u"because"_qs));
        QCOMPARE(s.view.replyAnchors().at(2).reply, std::nullopt);
        QSignalSpy changed(&s.view, &DaemonChatView::replyAnchorsChanged);
        // An id that matches nothing must not announce a change, which would make QML refresh for
        // no reason.
        s.view.updateReplyAnchor(u"zzz"_qs, u"x"_qs);
        QVERIFY(changed.isEmpty());
        // Deleting works on every match, so both passages with id "a" go and three become one.
        s.view.deleteReplyAnchor(u"a"_qs);
        QCOMPARE(s.view.replyAnchors().size(), 1);
        QCOMPARE(s.view.replyAnchors().first().id, u"b"_qs);
        QCOMPARE(rows->anchors(), s.view.replyAnchors());
        s.view.clearReplyAnchors();
        QVERIFY(s.view.replyAnchors().isEmpty());
        QCOMPARE(rows->count(), 0);
    }
};

// QTEST_MAIN supplies main(), with an application object for the event loop. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDaemonChatView)
#include "tst_daemon_chat_view.moc"

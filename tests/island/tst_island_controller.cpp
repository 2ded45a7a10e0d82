// The island panel's controller over a recording panel, screens of its own
// and a manual clock: placement at the top centre (floating, and under an
// injected notch), the presence driven by the pointer, the store and the
// four timers, the hit shape and pass-through, click-away dismissal, the
// pin, navigation, screen changes and the display setting; and its faults
// (quick hovers, a screen removed while open, the island disabled with
// timers running) and idleness (no timers, no frame writes).

#include "island/panel/IslandController.h"
#include "island/rows/IslandRowModel.h"

#include "island/store/IslandMeetingControl.h"
#include "island/store/IslandStateStore.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace vantor;
using namespace vantor::island;
using Phase = IslandPresence::Phase;

namespace {

class RecordingPanel final : public IslandPanelSurface
{
public:
    QRect frame() const override { return m_frame; }
    void setFrame(const QRect &frame) override { m_frame = frame; }
    bool isVisible() const override { return m_visible; }
    void orderFront() override { m_visible = true; }
    void orderOut() override { m_visible = false; }
    bool passesInputThrough() const override { return m_passThrough; }
    void setPassesInputThrough(bool passThrough) override { m_passThrough = passThrough; }

    QRect m_frame;
    bool m_visible = false;
    bool m_passThrough = false;
};

class Screens final : public IslandScreenSource
{
public:
    QList<IslandScreen> list;
    QList<IslandScreen> screens() const override { return list; }
    void set(QList<IslandScreen> screens)
    {
        list = std::move(screens);
        Q_EMIT screensChanged();
    }
};

class Navigation final : public IslandNavigation
{
public:
    QStringList calls;
    void openSession(const QString &sessionID, const SessionScope &scope,
                     const std::optional<QString> &autoSendText) override
    {
        calls.append(u"open "_qs + sessionID + u' ' + scope.agentName()
                     + (autoSendText ? u" send:"_qs + *autoSendText : QString()));
    }
    void openHome() override { calls.append(u"home"_qs); }
    void startNewTask() override { calls.append(u"new"_qs); }
    void showMainWindowThen(std::function<void()> step) override
    {
        calls.append(u"main window"_qs);
        step();
    }
    // The session the active main window shows, if any.
    QString shown;
    std::function<void()> changed;
    bool showsSession(const QString &sessionID) const override { return sessionID == shown; }
    void observeShownSession(std::function<void()> observer) override
    {
        changed = std::move(observer);
    }
    void show(const QString &sessionID)
    {
        shown = sessionID;
        if (changed)
            changed();
    }
};

class Voice final : public IslandVoiceCall
{
public:
    bool active = false;
    std::optional<QString> label;
    QList<bool> micOffCalls;
    std::function<void()> changed;
    bool isCallActive() const override { return active; }
    std::optional<QString> triggerLabel() const override { return label; }
    void setMicOff(bool off) override { micOffCalls.append(off); }
    void observeChanges(std::function<void()> callback) override { changed = std::move(callback); }
};

class Meeting final : public IslandMeetingControl
{
public:
    bool sessionActive = false;
    bool captureAvailable = true;
    bool releasing = false;
    QString liveRow;
    QStringList calls;
    std::function<void()> changed;
    std::optional<QString> autoStartPromptRequestID() const override { return std::nullopt; }
    void clearAutoStartPrompt() override { calls.append(u"clear"_qs); }
    bool isSessionActive() const override { return sessionActive; }
    bool isCaptureAvailable() const override { return captureAvailable; }
    bool hasCaptureReleaseInProgress() const override { return releasing; }
    bool isActiveMeetingIslandRow(const QString &rowID) const override
    {
        return !liveRow.isEmpty() && rowID == liveRow;
    }
    void startRecording() override { calls.append(u"start"_qs); }
    void stopRecording() override { calls.append(u"stop"_qs); }
    void keepRecording() override { calls.append(u"keep"_qs); }
    void observeChanges(std::function<void()> callback) override { changed = std::move(callback); }
};

// The voice texts with their placeholders, as the translations give them.
class VoiceTexts final : public QTranslator
{
public:
    QString translate(const char *, const char *id, const char *, int) const override
    {
        const QByteArray key(id);
        if (key == "zop.micoff.pill.off")
            return u"Mic off · %1 to restore"_qs;
        if (key == "zop.micoff.pill.off.click")
            return u"Mic off"_qs;
        if (key == "zop.micoff.pill.hint")
            return u"%1 to turn the mic off"_qs;
        return {};
    }
    bool isEmpty() const override { return false; }
};

IslandScreen screen(quint32 id, QRect frame, bool builtIn = false)
{
    IslandScreen s;
    s.displayID = id;
    s.frame = frame;
    s.builtIn = builtIn;
    return s;
}

IslandApprovalRequest approval(const QString &sessionID, const QString &requestID)
{
    IslandApprovalRequest request;
    request.sessionID = sessionID;
    request.title = u"Asks"_qs;
    request.tool = u"bash"_qs;
    request.requestID = requestID;
    request.authoritative = true;
    return request;
}

struct Fixture
{
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(u"defaults.ini"_qs)};
    platform::ManualClock clock;
    IslandStateStore store {defaults, clock, nullptr, 7599};
    Screens screens;
    Voice voice;
    Meeting meeting;
    Navigation navigation;
    QPoint pointer {5, 900};
    RecordingPanel *panel = nullptr;
    std::unique_ptr<IslandController> controller;

    Fixture()
    {
        screens.list = {screen(11, QRect(0, 0, 1920, 1080))};
        IslandController::Environment environment;
        environment.clock = &clock;
        environment.screens = &screens;
        environment.pointer = [this] { return pointer; };
        environment.voice = &voice;
        environment.meeting = &meeting;
        environment.navigation = &navigation;
        environment.makePanel = [this](IslandController &) {
            auto made = std::make_unique<RecordingPanel>();
            panel = made.get();
            return made;
        };
        controller = std::make_unique<IslandController>(store, environment);
        controller->refresh();
    }
    Phase phase() const { return controller->presence().phase; }
    void moveTo(QPoint point)
    {
        pointer = point;
        controller->updatePointer();
    }
    QPoint pill() const { return QPoint(960, 20); }
    QPoint away() const { return QPoint(5, 900); }
    // Lets the store's changes reach the controller.
    void observe() { QCoreApplication::processEvents(); }
};

} // namespace

class TestIslandController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A collapsed floating pill at the top centre, letting the pointer
    // through away from it; expanded, the window grows to the panel.
    void placement()
    {
        Fixture f;
        QVERIFY(f.panel);
        QVERIFY(f.panel->isVisible());
        QCOMPARE(f.panel->frame(), QRect(780, 0, 360, 64));
        QCOMPARE(f.controller->hitRects(), QList<QRect> {QRect(800, 0, 320, 40)});
        QVERIFY(f.panel->passesInputThrough());
        QVERIFY(!f.controller->hasNotch());
        // Before any measurement the panel is 220 high.
        f.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
        f.controller->refresh();
        QCOMPARE(f.phase(), Phase::expanded);
        QCOMPARE(f.panel->frame(), QRect(700, 0, 520, 238));
        QCOMPARE(f.controller->hitRects(), QList<QRect> {QRect(720, 0, 480, 220)});
        // A frame that does not change is not set again.
        const int writes = f.controller->frameWrites();
        f.controller->refresh();
        f.controller->refresh();
        QCOMPARE(f.controller->frameWrites(), writes);
    }

    // A request whose card the active main window already shows does not
    // open the island over it; it opens once the window shows something
    // else, and a request of another session opens it at once.
    void aRequestOnScreenLeavesTheIslandClosed()
    {
        Fixture f;
        f.controller->startObserving();
        f.navigation.show(u"s1"_qs);
        f.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
        f.observe();
        QCOMPARE(f.phase(), Phase::collapsed);
        QVERIFY(f.store.hasPendingInteraction());
        f.navigation.show(QString());
        f.observe();
        QCOMPARE(f.phase(), Phase::expanded);

        Fixture g;
        g.controller->startObserving();
        g.navigation.show(u"s1"_qs);
        g.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
        g.store.presentApproval(approval(u"s2"_qs, u"r2"_qs));
        g.observe();
        QCOMPARE(g.phase(), Phase::expanded);
    }

    void expandedHeight_data()
    {
        QTest::addColumn<double>("measured");
        QTest::addColumn<double>("kept");
        QTest::newRow("zero ignored") << 0.0 << 220.0;
        QTest::newRow("negative ignored") << -4.0 << 220.0;
        QTest::newRow("small kept") << 35.5 << 35.5;
        QTest::newRow("tall cut") << 800.0 << 440.0;
    }
    void expandedHeight()
    {
        QFETCH(double, measured);
        QFETCH(double, kept);
        Fixture f;
        f.controller->setExpandedHeight(measured);
        QCOMPARE(f.controller->expandedHeight(), kept);
    }

    // A notched screen (an injected description): the pill hugs the notch
    // and the panel opens below the band.
    void notch()
    {
        Fixture f;
        IslandScreen notched = screen(11, QRect(0, 0, 1512, 982));
        notched.topInset = 32;
        notched.auxiliaryTopLeftWidth = 656;
        notched.auxiliaryTopRightWidth = 656;
        f.screens.set({notched});
        f.controller->refresh();
        QCOMPARE(f.controller->currentNotchLayout(), (IslandNotchLayout {200, 32}));
        QCOMPARE(f.panel->frame(), QRect(596, 0, 320, 56));
        QCOMPARE(f.controller->hitRects(), QList<QRect> {QRect(616, 0, 280, 32)});
        f.store.setZopBloomText(u"Listening"_qs);
        QCOMPARE(f.controller->hitRects(), QList<QRect> {QRect(616, 0, 280, 72)});
        // No areas beside the camera: no notch.
        notched.auxiliaryTopRightWidth.reset();
        QCOMPARE(notchLayout(notched), std::nullopt);
    }

    // Hovering opens the pill; the content shows 0.04 s later; the panel
    // closes 0.55 s after the pointer leaves.
    void hoverOpensAndLeavingCloses()
    {
        Fixture f;
        QSignalSpy render(f.controller.get(), &IslandController::renderChanged);
        f.moveTo(f.pill());
        QCOMPARE(f.phase(), Phase::expanding);
        QVERIFY(!f.panel->passesInputThrough());
        QVERIFY(f.controller->panelMounted());
        QVERIFY(!f.controller->panelVisible());
        f.clock.advance(IslandController::revealMs);
        QVERIFY(f.controller->panelVisible());
        // The hover poll finds the pointer still there.
        f.clock.advance(IslandController::hoverPollMs);
        QCOMPARE(f.phase(), Phase::expanded);
        f.clock.advance(2000);
        QCOMPARE(f.phase(), Phase::expanded);

        f.moveTo(f.away());
        QCOMPARE(f.phase(), Phase::collapsing);
        QVERIFY(!f.controller->panelVisible());
        QVERIFY(f.panel->passesInputThrough());
        f.clock.advance(IslandPresence::shrinkMs - 1);
        QCOMPARE(f.phase(), Phase::collapsing);
        f.clock.advance(1);
        QCOMPARE(f.phase(), Phase::collapsed);
        QVERIFY(!f.controller->panelMounted());
        QCOMPARE(f.panel->frame(), QRect(780, 0, 360, 64));
        QCOMPARE(f.controller->liveTimers(), 0);
        QCOMPARE(f.clock.pendingCalls(), 0);
    }

    // A pass over the pill shorter than the grace period opens it and
    // closes it again once the grace time is up.
    void briefPass()
    {
        Fixture f;
        f.moveTo(f.pill());
        f.pointer = f.away();
        f.clock.advance(IslandPresence::graceMs);
        QCOMPARE(f.phase(), Phase::collapsing);
        f.clock.advance(IslandPresence::shrinkMs);
        QCOMPARE(f.phase(), Phase::collapsed);
    }

    // A request opens the island at once with the pointer away; a click
    // elsewhere within 0.4 s does nothing, a later one hides every pending
    // request and closes the island; a click on the island never does.
    void requestsAndClickAway()
    {
        Fixture f;
        f.controller->startObserving();
        f.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
        f.observe();
        QCOMPARE(f.phase(), Phase::expanded);
        f.clock.advance(300);
        f.controller->handleMouseDown();
        QVERIFY(f.store.hasPendingInteraction());
        f.clock.advance(200);
        f.pointer = QPoint(960, 100); // on the panel
        f.controller->handleMouseDown();
        QVERIFY(f.store.hasPendingInteraction());
        f.pointer = QPoint(1200 + 2, 100); // within 2 of its edge
        f.controller->handleMouseDown();
        QVERIFY(f.store.hasPendingInteraction());
        f.pointer = f.away();
        f.controller->handleMouseDown();
        QVERIFY(!f.store.hasPendingInteraction());
        QCOMPARE(f.phase(), Phase::collapsing);
        f.clock.advance(IslandPresence::shrinkMs);
        f.observe();
        QCOMPARE(f.phase(), Phase::collapsed);
        // The dismissed request stays in its row and does not reopen it.
        QVERIFY(f.store.state().session(u"s1"_qs)->interaction);
        f.controller->refresh();
        QCOMPARE(f.phase(), Phase::collapsed);
    }

    // Dismissing under the resting pointer closes the island, which stays
    // shut until the pointer has left the pill and come back.
    void dismissUnderThePointer()
    {
        Fixture f;
        f.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
        f.controller->refresh();
        f.moveTo(QPoint(960, 20));
        f.controller->dismissPending();
        f.clock.advance(IslandPresence::shrinkMs);
        QCOMPARE(f.phase(), Phase::collapsed);
        f.clock.advance(1000);
        f.moveTo(f.pill());
        QCOMPARE(f.phase(), Phase::collapsed);
        f.moveTo(f.away());
        f.moveTo(f.pill());
        QCOMPARE(f.phase(), Phase::expanding);
    }

    // Pinning keeps the island open; unpinning with the pointer away
    // starts the shrink; navigation leaves a pinned island alone.
    void pin()
    {
        Fixture f;
        f.moveTo(f.pill());
        f.controller->togglePin();
        QVERIFY(f.store.panelPinned());
        QCOMPARE(f.phase(), Phase::expanded);
        f.moveTo(f.away());
        f.clock.advance(5000);
        QCOMPARE(f.phase(), Phase::expanded);
        f.controller->collapseForNavigation();
        QCOMPARE(f.phase(), Phase::expanded);
        f.controller->togglePin();
        QCOMPARE(f.phase(), Phase::collapsing);
        f.clock.advance(IslandPresence::shrinkMs);
        QCOMPARE(f.phase(), Phase::collapsed);
    }

    // Navigation closes an idle open island at once; not one that waits on
    // a request or holds a call.
    void navigation()
    {
        Fixture f;
        f.moveTo(f.pill());
        f.controller->collapseForNavigation();
        QCOMPARE(f.phase(), Phase::collapsed);
        QVERIFY(!f.controller->panelMounted());
        QCOMPARE(f.controller->liveTimers(), 0);
        // The pointer resting on the pill opens nothing until it has left.
        f.moveTo(f.pill());
        QCOMPARE(f.phase(), Phase::collapsed);
        f.moveTo(f.away());

        f.voice.active = true;
        f.controller->refresh();
        QCOMPARE(f.phase(), Phase::expanded);
        f.controller->collapseForNavigation();
        QCOMPARE(f.phase(), Phase::expanded);
        f.voice.active = false;
        f.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
        f.controller->refresh();
        f.controller->collapseForNavigation();
        QCOMPARE(f.phase(), Phase::expanded);
    }

    // Disabling hides the panel; nothing fires afterwards.
    void disabledWhileTimersRun()
    {
        Fixture f;
        f.controller->startObserving();
        f.moveTo(f.pill());
        QVERIFY(f.controller->liveTimers() > 0);
        f.store.setIslandEnabled(false);
        f.observe();
        QVERIFY(!f.panel->isVisible());
        QCOMPARE(f.phase(), Phase::collapsed);
        QCOMPARE(f.controller->liveTimers(), 0);
        const int writes = f.controller->frameWrites();
        f.clock.advance(5000);
        QCOMPARE(f.phase(), Phase::collapsed);
        QCOMPARE(f.controller->frameWrites(), writes);
        QVERIFY(!f.controller->panelMounted());
        f.store.setIslandEnabled(true);
        f.observe();
        QVERIFY(f.panel->isVisible());
    }

    // Fifty quick hovers in and out leave no stuck phase and no timer.
    void quickHovers()
    {
        Fixture f;
        for (int i = 0; i < 50; ++i) {
            f.moveTo(f.pill());
            f.clock.advance(i % 7);
            f.moveTo(f.away());
            f.clock.advance(i % 5);
        }
        f.clock.advance(IslandPresence::graceMs + IslandPresence::shrinkMs);
        QCOMPARE(f.phase(), Phase::collapsed);
        QCOMPARE(f.controller->liveTimers(), 0);
        QCOMPARE(f.clock.pendingCalls(), 0);
        QVERIFY(!f.controller->panelMounted());
    }

    // The island goes to the built-in screen unless another is chosen, and
    // follows the setting; a screen removed while the island is open with
    // a request brings it back on another screen, open at once.
    void screens()
    {
        Fixture f;
        f.screens.set({screen(11, QRect(0, 0, 1920, 1080)),
                       screen(22, QRect(1920, 0, 1280, 1024), true)});
        QCOMPARE(f.controller->currentScreenID(), std::optional<quint32>(22));
        QCOMPARE(f.panel->frame(), QRect(1920 + 460, 0, 360, 64));
        f.controller->startObserving();
        f.store.setIslandDisplayID(11);
        f.observe();
        QCOMPARE(f.controller->currentScreenID(), std::optional<quint32>(11));
        QCOMPARE(f.panel->frame(), QRect(780, 0, 360, 64));

        f.store.setIslandDisplayID(0);
        f.observe();
        f.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
        f.observe();
        QCOMPARE(f.phase(), Phase::expanded);
        QCOMPARE(f.controller->lockedScreenID(), std::optional<quint32>(22));
        // The island stays on its screen while open, whatever the setting.
        f.store.setIslandDisplayID(11);
        f.observe();
        QCOMPARE(f.controller->currentScreenID(), std::optional<quint32>(22));
        f.store.setIslandDisplayID(0);
        f.observe();

        f.screens.set({screen(11, QRect(0, 0, 1920, 1080))});
        QCOMPARE(f.controller->currentScreenID(), std::optional<quint32>(11));
        QCOMPARE(f.phase(), Phase::expanded);
        QCOMPARE(f.panel->frame(), QRect(700, 0, 520, 238));
        QCOMPARE(f.controller->lockedScreenID(), std::optional<quint32>(11));
    }

    // What the view draws: the rows in display order, or only the focused
    // request's row in focus mode; the pill's line and count.
    void viewContent()
    {
        Fixture f;
        QCOMPARE(f.controller->pillStatusText(), u"island.pill.done"_qs);
        QVERIFY(f.controller->spriteIdle());
        IslandRowModel &model = f.controller->rowModel();
        QCOMPARE(model.rowCount(), 0);
        IslandActivityUpdate working;
        working.sessionID = u"s1"_qs;
        working.title = u"**Notes**"_qs;
        working.line = u"Reading `notes.md`"_qs;
        f.store.updateActivity(working);
        QCOMPARE(f.controller->pillStatusText(), u"Reading notes.md"_qs);
        QCOMPARE(f.controller->spriteState(), u"working"_qs);
        QCOMPARE(f.controller->activeSessionCount(), 1);
        f.store.presentApproval(approval(u"s2"_qs, u"r2"_qs));
        QCOMPARE(f.controller->pillStatusText(), u"island.row.needsApproval"_qs);
        QCOMPARE(f.controller->activeSessionCount(), 2);
        // Focus mode: only the request's row, with its card's fields.
        QVERIFY(f.controller->focusMode());
        const auto roleAt = [&model](int at, IslandRowModel::Role role) {
            return model.index(at).data(role);
        };
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(roleAt(0, IslandRowModel::IdRole).toString(), u"s2"_qs);
        QCOMPARE(roleAt(0, IslandRowModel::RequestIDRole).toString(), u"r2"_qs);
        QCOMPARE(roleAt(0, IslandRowModel::ToolNameRole).toString(), u"bash"_qs);
        QCOMPARE(roleAt(0, IslandRowModel::InFlightRole).toBool(), false);
        // The full list on request, waiting first.
        f.controller->showAllWhilePending();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(roleAt(0, IslandRowModel::IdRole).toString(), u"s2"_qs);
        QCOMPARE(roleAt(1, IslandRowModel::IdRole).toString(), u"s1"_qs);
        QCOMPARE(roleAt(1, IslandRowModel::RequestIDRole).toString(), QString());
        QCOMPARE(roleAt(1, IslandRowModel::InteractionKindRole).toString(), QString());
        // A decision in flight shows on the card.
        f.clock.advance(IslandController::clickAwayGuardMs);
        f.controller->decide(u"r2"_qs, u"allow"_qs, u"bash"_qs);
        QVERIFY(roleAt(0, IslandRowModel::InFlightRole).toBool());
    }

    // Tapping a finished row removes it and opens its session; a working
    // row stays; navigation closes the idle island first.
    void actions()
    {
        Fixture f;
        IslandActivityUpdate update;
        update.sessionID = u"s1"_qs;
        update.title = u"Done"_qs;
        update.agent = u"writer"_qs;
        update.ownerIsAuthoritative = true;
        f.store.updateActivity(update);
        update.sessionID = u"s2"_qs;
        f.store.updateActivity(update);
        f.store.markSessionDone(u"s1"_qs, std::nullopt, std::nullopt, std::nullopt);
        f.moveTo(f.pill());
        f.controller->openSession(u"s1"_qs);
        QCOMPARE(f.phase(), Phase::collapsed);
        QVERIFY(!f.store.state().session(u"s1"_qs));
        f.controller->openSession(u"s2"_qs);
        QVERIFY(f.store.state().session(u"s2"_qs));
        f.store.setSuggestedReply(u"s2"_qs, u"Yes"_qs, std::nullopt);
        f.controller->acceptSuggestion(u"s2"_qs, u"Yes"_qs, QString());
        QCOMPARE(f.store.state().session(u"s2"_qs)->suggestedReply, std::nullopt);
        // A reply for a row that is gone takes its scope from the agent.
        f.controller->acceptSuggestion(u"gone"_qs, u"Go"_qs, u"writer"_qs);
        f.controller->openHome();
        f.controller->startNewTask();
        QSignalSpy settings(&platform::AppNotifications::shared(),
                            &platform::AppNotifications::vdOpenSettings);
        f.controller->openSettings();
        QCOMPARE(settings.size(), 1);
        QCOMPARE(f.navigation.calls,
                 (QStringList {u"open s1 writer"_qs, u"open s2 writer"_qs,
                               u"open s2 writer send:Yes"_qs, u"open gone writer send:Go"_qs,
                               u"home"_qs, u"new"_qs, u"main window"_qs}));
        const bool muted = f.store.soundMuted();
        f.controller->toggleMute();
        QCOMPARE(f.store.soundMuted(), !muted);
    }

    // The pill of a finished row says it ended, with a finished row's check;
    // of a row the person stopped, that it was stopped, with the mark of a
    // row that stopped short (a stop is no success), until the row finishes
    // again (also after a stop held while the row showed a request).
    void finishedPill_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("sprite");
        QTest::newRow("finished") << QStringList {u"done"_qs} << u"island.row.finished"_qs
                                  << u"done"_qs;
        QTest::newRow("stopped") << QStringList {u"stop"_qs} << u"Stopped"_qs << u"partial"_qs;
        QTest::newRow("stopped, then finished")
                << QStringList {u"stop"_qs, u"work"_qs, u"done"_qs} << u"island.row.finished"_qs
                << u"done"_qs;
        QTest::newRow("stopped while asking")
                << QStringList {u"ask"_qs, u"stop"_qs, u"answer"_qs} << u"Stopped"_qs
                << u"partial"_qs;
    }
    void finishedPill()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, pill);
        QFETCH(QString, sprite);
        Fixture f;
        IslandActivityUpdate update;
        update.sessionID = u"s1"_qs;
        update.line = u"Wrote the summary"_qs;
        f.store.updateActivity(update);
        for (const QString &step : steps) {
            if (step == u"done")
                f.store.markSessionDone(u"s1"_qs, u"All written"_qs, std::nullopt, std::nullopt);
            else if (step == u"stop")
                f.store.markSessionStopped(u"s1"_qs, u"Stopped"_qs);
            else if (step == u"work")
                f.store.updateActivity(update);
            else if (step == u"ask")
                f.store.presentApproval(approval(u"s1"_qs, u"r1"_qs));
            else if (step == u"answer")
                f.store.resolveRequest(u"r1"_qs);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.controller->pillStatusText(), pill, 20000);
        QCOMPARE(f.controller->spriteState(), sprite);
        // The row in the expanded list is drawn alike.
        IslandRowModel &model = f.controller->rowModel();
        QTRY_COMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), IslandRowModel::SpriteStateRole), QVariant(sprite));
    }

    // In a call the pill tells how to switch the microphone; without the
    // shortcut's label it says less, and a finished row only says it ended.
    void voicePill_data()
    {
        QTest::addColumn<bool>("inCall");
        QTest::addColumn<bool>("micOff");
        QTest::addColumn<bool>("taskPending");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("pill");
        const QString label = u"Double-tap right Alt"_qs;
        QTest::newRow("off, label") << true << true << false << label
                                    << u"Mic off · Double-tap right Alt to restore"_qs;
        QTest::newRow("off, no label") << true << true << true << QString() << u"Mic off"_qs;
        QTest::newRow("task, label")
                << true << false << true << label << u"Double-tap right Alt to turn the mic off"_qs;
        QTest::newRow("task, no label")
                << true << false << true << QString() << u"island.row.finished"_qs;
        QTest::newRow("on, idle") << true << false << false << label << u"island.row.finished"_qs;
        QTest::newRow("no call") << false << true << true << label << u"island.row.finished"_qs;
    }
    void voicePill()
    {
        QFETCH(bool, inCall);
        QFETCH(bool, micOff);
        QFETCH(bool, taskPending);
        QFETCH(QString, label);
        QFETCH(QString, pill);
        VoiceTexts texts;
        QCoreApplication::installTranslator(&texts);
        Fixture f;
        IslandActivityUpdate update;
        update.sessionID = u"s1"_qs;
        update.line = u"Wrote the summary"_qs;
        f.store.updateActivity(update);
        f.store.markSessionDone(u"s1"_qs, std::nullopt, std::nullopt, std::nullopt);
        if (!label.isEmpty())
            f.voice.label = label;
        if (inCall)
            f.store.setZopVoice(ZopVoiceState::listening, 0.4);
        f.store.setZopStatus(taskPending, micOff);
        QCOMPARE(f.controller->pillStatusText(), pill);
        QCoreApplication::removeTranslator(&texts);
    }

    // The call's phase reaches the presence when the voice side reports a
    // change; the bloom line switches the microphone over.
    void voiceCall()
    {
        Fixture f;
        f.controller->startObserving();
        QVERIFY(f.voice.changed);
        QSignalSpy content(f.controller.get(), &IslandController::contentChanged);
        f.voice.active = true;
        f.voice.changed();
        QCOMPARE(content.size(), 1);
        f.observe();
        QCOMPARE(f.phase(), Phase::expanded);
        QVERIFY(!f.controller->hasLiveActivity());
        f.store.setZopVoice(ZopVoiceState::speaking, 0.9);
        QVERIFY(f.controller->hasLiveActivity());
        f.controller->toggleMicOff();
        f.store.setZopStatus(false, true);
        f.controller->toggleMicOff();
        QCOMPARE(f.voice.micOffCalls, (QList<bool> {true, false}));
        f.voice.active = false;
        f.voice.changed();
        f.observe();
        QVERIFY(!f.controller->hasLiveActivity());
    }

    // The header offers to record only when nothing is recording, this
    // computer can record and no finished capture is still being released.
    void startMeetingOffer_data()
    {
        QTest::addColumn<bool>("sessionActive");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("releasing");
        QTest::addColumn<bool>("shown");
        QTest::newRow("idle") << false << true << false << true;
        QTest::newRow("recording") << true << true << false << false;
        QTest::newRow("no audio server") << false << false << false << false;
        QTest::newRow("releasing") << false << true << true << false;
    }
    void startMeetingOffer()
    {
        QFETCH(bool, sessionActive);
        QFETCH(bool, available);
        QFETCH(bool, releasing);
        QFETCH(bool, shown);
        Fixture f;
        QSignalSpy content(f.controller.get(), &IslandController::contentChanged);
        f.meeting.sessionActive = sessionActive;
        f.meeting.captureAvailable = available;
        f.meeting.releasing = releasing;
        f.meeting.changed();
        QCOMPARE(content.size(), 1);
        QCOMPARE(f.controller->showsStartMeeting(), shown);
    }

    // The meeting controls go to meeting control; the meetings page opens in
    // the main window; the live meeting's row is live activity.
    void meetingActions()
    {
        Fixture f;
        f.controller->startMeeting();
        f.controller->stopMeeting();
        f.controller->keepMeetingRecording();
        QCOMPARE(f.meeting.calls, (QStringList {u"start"_qs, u"stop"_qs, u"keep"_qs}));
        QSignalSpy links(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdDeepLink);
        f.controller->openMeetings();
        QCOMPARE(f.navigation.calls, QStringList {u"main window"_qs});
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().first().toUrl(), QUrl(u"quillmar://meetings"_qs));

        IslandActivityUpdate update;
        update.sessionID = u"meeting-1"_qs;
        f.store.updateActivity(update);
        QVERIFY(!f.controller->hasLiveActivity());
        f.meeting.liveRow = u"meeting-1"_qs;
        QVERIFY(f.controller->hasLiveActivity());

        // Without meeting control nothing is offered and nothing happens.
        IslandController bare(f.store);
        QVERIFY(!bare.showsStartMeeting());
        bare.startMeeting();
        bare.stopMeeting();
    }

    // Screens get a stable number from their output; eDP, LVDS and DSI
    // outputs are built in.
    void displayIdentity()
    {
        const quint32 a =
                IslandScreenSource::stableDisplayID(u"HDMI-1"_qs, u"Acme"_qs, u"X1"_qs, u"123"_qs);
        QCOMPARE(IslandScreenSource::stableDisplayID(u"HDMI-1"_qs, u"Acme"_qs, u"X1"_qs, u"123"_qs),
                 a);
        QVERIFY(a != 0);
        QVERIFY(IslandScreenSource::stableDisplayID(u"HDMI-2"_qs, u"Acme"_qs, u"X1"_qs, u"123"_qs)
                != a);
        for (const QString &name : {u"eDP-1"_qs, u"LVDS1"_qs, u"DSI-1"_qs})
            QVERIFY(IslandScreenSource::isBuiltInOutput(name));
        for (const QString &name : {u"HDMI-1"_qs, u"DP-1"_qs, u"screen"_qs, QString()})
            QVERIFY(!IslandScreenSource::isBuiltInOutput(name));
    }

    // An idle island wakes nobody: finished rows, collapsed, no timers and
    // no frame writes over two seconds.
    void idleIslandSleeps()
    {
        Fixture f;
        f.controller->startObserving();
        IslandActivityUpdate update;
        update.sessionID = u"s1"_qs;
        update.title = u"Done"_qs;
        f.store.updateActivity(update);
        f.store.markSessionDone(u"s1"_qs, std::nullopt, std::nullopt, std::nullopt);
        f.observe();
        const int writes = f.controller->frameWrites();
        QCOMPARE(f.controller->liveTimers(), 0);
        QCOMPARE(f.clock.pendingCalls(), 0);
        f.clock.advance(2000);
        QCOMPARE(f.controller->frameWrites(), writes);
        QCOMPARE(f.phase(), Phase::collapsed);
    }

    // A click within 0.4 s of a request's arrival was aimed at what the
    // panel showed before: Allow, an option and Skip ignore it; later ones
    // are decisions, and a second one while the first is sent does nothing.
    void decisionsIgnoreClicksRightAfterArrival()
    {
        Fixture f;
        f.store.presentApproval(approval(u"s1"_qs, u"ap-1"_qs));
        f.clock.advance(IslandController::clickAwayGuardMs - 1);
        f.controller->decide(u"ap-1"_qs, u"allow"_qs, u"bash"_qs);
        QVERIFY(f.store.decisionsInFlight().isEmpty());

        QuestionInfo info {u"qu-1"_qs, {}, std::nullopt};
        Question question;
        question.id = u"q1"_qs;
        question.question = u"Pick"_qs;
        question.options = {{u"Fast (Recommended)"_qs, QString(), std::nullopt, true},
                            {u"Slow"_qs, QString(), std::nullopt, false}};
        info.questions = {question};
        IslandInteractionRequest ask;
        ask.sessionID = u"s2"_qs;
        ask.title = u"Asks"_qs;
        ask.interaction = info;
        ask.authoritative = true;
        f.store.presentInteraction(ask);
        f.controller->answerQuestion(u"qu-1"_qs, u"q1"_qs, u"Fast (Recommended)"_qs);
        f.controller->skipQuestion(u"qu-1"_qs);
        QVERIFY(f.store.decisionsInFlight().isEmpty());

        f.clock.advance(IslandController::clickAwayGuardMs);
        f.controller->decide(u"ap-1"_qs, u"allow"_qs, u"bash"_qs);
        f.controller->answerQuestion(u"qu-1"_qs, u"q1"_qs, u"Fast (Recommended)"_qs);
        QCOMPARE(f.store.decisionsInFlight(), (QSet<QString> {u"ap-1"_qs, u"qu-1"_qs}));
        // In flight: a second click, or the other button, sends nothing more.
        f.controller->decide(u"ap-1"_qs, u"deny"_qs, u"bash"_qs);
        f.controller->skipQuestion(u"qu-1"_qs);
        QCOMPARE(f.store.decisionsInFlight().size(), 2);
    }

    // The rows model: keyed by session id, a flush that changes one of
    // twenty working rows updates only that row; the focus mode lists only
    // the waiting row with its card; a removed row leaves the list.
    void rowModelTouchesOnlyChangedRows()
    {
        Fixture f;
        for (int i = 0; i < 20; ++i) {
            IslandActivityUpdate update;
            update.sessionID = u"s%1"_qs.arg(i);
            update.title = u"Task %1"_qs.arg(i);
            update.line = u"Reading"_qs;
            f.store.updateActivity(update);
        }
        IslandRowModel &model = f.controller->rowModel();
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 20);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        IslandActivityUpdate change;
        change.sessionID = u"s7"_qs;
        change.title = u"Task 7"_qs;
        change.line = u"Writing"_qs;
        f.store.updateActivity(change);
        f.clock.advance(IslandStateStore::flushDelayMs);
        QCOMPARE(model.row(u"s7"_qs)->status, u"Writing"_qs);
        // Only that row, and only the role that changed.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(),
                 model.match(model.index(0), IslandRowModel::IdRole, u"s7"_qs).value(0).row());
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int> {IslandRowModel::StatusRole});
        QCOMPARE(model.match(model.index(0), IslandRowModel::IdRole, u"s7"_qs)
                         .value(0)
                         .data(IslandRowModel::StatusRole)
                         .toString(),
                 u"Writing"_qs);

        f.store.presentApproval(approval(u"s3"_qs, u"ap-3"_qs));
        QCOMPARE(model.rowCount(), 1);
        const IslandRowPresentation row = *model.row(u"s3"_qs);
        QCOMPARE(row.interactionKind, u"approval"_qs);
        QCOMPARE(row.focusMode, true);
        QCOMPARE(row.showAll, QString());
        QCOMPARE(row.denyLabel, u"Deny"_qs);
        // A live meeting row ends focus mode: every row is back.
        f.meeting.liveRow = u"s0"_qs;
        f.meeting.changed();
        QCOMPARE(model.rowCount(), 20);
        QVERIFY(!model.row(u"s3"_qs)->focusMode);
        QVERIFY(!model.row(u"s0"_qs)->showsAgentPill);
        // Focus mode and back took rows out and put them back, never a reset.
        QVERIFY(!removed.isEmpty());
        QVERIFY(!inserted.isEmpty());
        QCOMPARE(resets.size(), 0);
    }

    // A question's row: its answers are a list model of their own that
    // stays the row's while it is listed and changes in place; a decision in
    // flight changes only the row's in-flight role; the answers go with the
    // row.
    void questionRowAndItsAnswers()
    {
        Fixture f;
        IslandRowModel &model = f.controller->rowModel();
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto ask = [&f](const QString &requestID, const QStringList &labels) {
            QuestionInfo info {requestID, {}, std::nullopt};
            Question question;
            question.id = u"q1"_qs;
            question.question = u"Pick"_qs;
            for (const QString &label : labels)
                question.options.append(
                        {label, u" why "_qs, std::nullopt, label == labels.first()});
            info.questions = {question};
            IslandInteractionRequest request;
            request.sessionID = u"s1"_qs;
            request.title = u"Asks"_qs;
            request.interaction = info;
            request.authoritative = true;
            f.store.presentInteraction(request);
        };
        ask(u"qu-1"_qs, {u"Fast (Recommended)"_qs, u"Slow"_qs});
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(IslandRowModel::InteractionKindRole).toString(), u"question"_qs);
        QCOMPARE(row.data(IslandRowModel::QuestionIDRole).toString(), u"q1"_qs);
        QVERIFY(row.data(IslandRowModel::QuestionInlineRole).toBool());
        QPointer<QAbstractItemModel> answers = qobject_cast<QAbstractItemModel *>(
                row.data(IslandRowModel::OptionsRole).value<QObject *>());
        QVERIFY(answers);
        const QAbstractItemModelTester answersTester(
                answers, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QHash<int, QByteArray> names = answers->roleNames();
        const auto answer = [&](int at, const QByteArray &name) {
            return answers->index(at, 0).data(names.key(name));
        };
        QCOMPARE(answers->rowCount(), 2);
        QCOMPARE(answer(0, "label").toString(), u"Fast (Recommended)"_qs);
        QCOMPARE(answer(0, "shownLabel").toString(), u"Fast"_qs);
        QCOMPARE(answer(0, "description").toString(), u"why"_qs);
        QVERIFY(answer(0, "recommended").toBool());
        QVERIFY(!answer(1, "recommended").toBool());

        // The next question of the row: the same model, its rows changed
        // where they are.
        QSignalSpy answersChanged(answers.data(), &QAbstractItemModel::dataChanged);
        QSignalSpy answersRemoved(answers.data(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy answersReset(answers.data(), &QAbstractItemModel::modelReset);
        ask(u"qu-2"_qs, {u"Fast (Recommended)"_qs, u"Later"_qs, u"Never"_qs});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0).data(IslandRowModel::OptionsRole).value<QObject *>(),
                 answers.data());
        QCOMPARE(answers->rowCount(), 3);
        QCOMPARE(answer(1, "label").toString(), u"Later"_qs);
        QCOMPARE(answersChanged.size(), 1);
        QCOMPARE(answersChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QVERIFY(answersRemoved.isEmpty());
        QVERIFY(answersReset.isEmpty());

        // A decision in flight: that role of that row, nothing else.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        f.clock.advance(IslandController::clickAwayGuardMs);
        f.controller->answerQuestion(u"qu-2"_qs, u"q1"_qs, u"Later"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 10000);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 QList<int> {IslandRowModel::InFlightRole});
        QVERIFY(model.index(0).data(IslandRowModel::InFlightRole).toBool());

        // The row goes, and its answers once it has.
        f.store.setState(IslandState {});
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 0, 10000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!answers);
    }

    // A header tap: the live meeting row opens the meetings page only; a
    // session opens; a waiting auto-start prompt does nothing.
    void rowHeaderTap()
    {
        Fixture f;
        IslandActivityUpdate update;
        update.sessionID = u"meeting-1"_qs;
        update.title = u"Standup"_qs;
        f.store.updateActivity(update);
        update.sessionID = u"s1"_qs;
        f.store.updateActivity(update);
        f.meeting.liveRow = u"meeting-1"_qs;
        f.controller->openRowHeader(u"meeting-1"_qs);
        QCOMPARE(f.navigation.calls, QStringList {u"main window"_qs});
        f.navigation.calls.clear();
        f.controller->openRowHeader(u"s1"_qs);
        QCOMPARE(f.navigation.calls.size(), 1);
        QVERIFY(f.navigation.calls.first().startsWith(u"open s1"_qs));
        f.navigation.calls.clear();
        IslandApprovalRequest prompt = approval(u"meeting-autostart"_qs, u"meeting-autostart:1"_qs);
        f.store.presentApproval(prompt);
        f.controller->openRowHeader(u"meeting-autostart"_qs);
        QVERIFY(f.navigation.calls.isEmpty());
        // A row gone between press and release: nothing.
        f.controller->openRowHeader(u"gone"_qs);
        QVERIFY(f.navigation.calls.isEmpty());
    }

    // With the engine stopped a decision fails: the in-flight mark goes,
    // the card's error text is filed, and the next click sends again.
    void decisionWithTheEngineStopped()
    {
        Fixture f;
        f.store.presentApproval(approval(u"s1"_qs, u"ap-1"_qs));
        f.clock.advance(IslandController::clickAwayGuardMs);
        f.controller->decide(u"ap-1"_qs, u"allow"_qs, u"bash"_qs);
        QVERIFY(f.controller->rowModel().row(u"s1"_qs)->inFlight);
        QTRY_VERIFY_WITH_TIMEOUT(f.store.decisionsInFlight().isEmpty(), 10000);
        const IslandRowPresentation row = *f.controller->rowModel().row(u"s1"_qs);
        QCOMPARE(row.error, u"island.approval.error"_qs);
        QVERIFY(!row.inFlight);
        f.controller->decide(u"ap-1"_qs, u"allow"_qs, u"bash"_qs);
        QVERIFY(f.store.decisionsInFlight().contains(u"ap-1"_qs));
        QVERIFY(f.controller->rowModel().row(u"s1"_qs)->error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIslandController)
#include "tst_island_controller.moc"

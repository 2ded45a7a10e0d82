/*
 * Drives the island's panel from the state store, the voice call, the meeting, the navigation, the
 * screens and the pointer. Changes reach observe(), which merges them into one queued refresh();
 * that feeds the facts to m_presence, and perform() turns the returned effects into frames, render
 * flags and timers. Timers and pointer events come back through updatePointer() into the presence,
 * so perform() can be entered again while it runs. hitRects() is the common base of the input
 * shape and the pointer test. The view's actions go to the store or the navigation, and the
 * remaining getters derive its texts and sprites.
 */
#include "island/panel/IslandController.h"

#include "island/panel/IslandWindowGeometry.h"
#include "island/rows/IslandRowModel.h"
#include "island/rows/IslandSessionRowText.h"
#include "island/store/IslandMeetingControl.h"
#include "island/store/IslandStateStore.h"
#include "island/text/IslandPlainText.h"
#include "platform/AppNotifications.h"
#include "platform/OverlayWindows.h"
#include "platform/WindowObject.h"

#include <QCoreApplication>
#include <QEvent>

#include <QCursor>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>

namespace vantor::island {

using Effect = IslandPresence::Effect;
using Phase = IslandPresence::Phase;

IslandController::IslandController(IslandStateStore &store, QObject *parent)
    : IslandController(store, Environment {}, parent)
{
}

IslandController::IslandController(IslandStateStore &store, Environment environment,
                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(environment.clock ? *environment.clock : platform::Clock::system())
    , m_screens(environment.screens)
    , m_env(std::move(environment))
    , m_rowModel(std::make_unique<IslandRowModel>())
{
    if (!m_screens)
        m_screens = IslandScreenSource::application(this);
    connect(m_screens, &IslandScreenSource::screensChanged, this,
            &IslandController::screenParamsChanged);
    // These connections only refresh what the view and the rows show, and they work from
    // construction on. The panel itself follows store changes once startObserving() has connected
    // observe().
    for (auto signal :
         {&IslandStateStore::stateChanged, &IslandStateStore::pendingChanged,
          &IslandStateStore::decisionsChanged, &IslandStateStore::focusModeExpandedChanged,
          &IslandStateStore::focusedRequestIDChanged, &IslandStateStore::zopVoiceChanged,
          &IslandStateStore::zopMicOffChanged, &IslandStateStore::zopTaskPendingSinceChanged})
        connect(&m_store, signal, this, &IslandController::contentChanged);
    // Every change of what the rows show rebuilds them, the rows it touches only.
    connect(this, &IslandController::contentChanged, this, &IslandController::rebuildRows);
    connect(&m_store, &IslandStateStore::agentDisplayNamesChanged, this,
            &IslandController::rebuildRows);
    connect(&m_store, &IslandStateStore::agentItemsChanged, this, &IslandController::rebuildRows);
    // Builds the rows for the state the store already has, since no signal announces it.
    rebuildRows();
    // The call's phase moves the presence; the meeting's phase only what
    // the header and rows offer.
    const QPointer<IslandController> self(this);
    // The callbacks hold a QPointer, so one that arrives after the controller's destruction does
    // nothing.
    if (m_env.voice)
        m_env.voice->observeChanges([self] {
            if (!self)
                return;
            Q_EMIT self->contentChanged();
            if (self->m_observing)
                self->observe();
        });
    if (m_env.meeting)
        m_env.meeting->observeChanges([self] {
            if (self)
                Q_EMIT self->contentChanged();
        });
    // The session shown in the main window decides pendingNeedsTheIsland(), so a change calls for
    // a refresh, while the rows stay as they are.
    if (m_env.navigation)
        m_env.navigation->observeShownSession([self] {
            if (self && self->m_observing)
                self->observe();
        });
}

IslandController::~IslandController()
{
    removeMouseMonitors();
    cancelTimers();
}

void IslandController::installMouseMonitors()
{
    // refresh() calls this on every pass, so monitors that are already installed are left alone.
    // With monitorPointer off neither is installed, and the pointer is read only by refreshes,
    // timers and explicit updates.
    if (!m_env.monitorPointer || m_globalMonitor || m_localMonitor)
        return;
    // The desktop's pointer, whichever window it is over.
    auto *global = new platform::GlobalPointerMonitor;
    connect(global, &platform::GlobalPointerMonitor::moved, this, &IslandController::updatePointer);
    connect(global, &platform::GlobalPointerMonitor::buttonPressed, this,
            &IslandController::handleMouseDown);
    m_globalMonitor.reset(global);
    // The application's own windows.
    QCoreApplication::instance()->installEventFilter(this);
    m_localMonitor = true;
    // A pointer already resting on the island sends no movement, so its position is read once
    // right away.
    updatePointer();
}

void IslandController::removeMouseMonitors()
{
    m_globalMonitor.reset();
    // The application object can be gone already when the controller is destroyed during shutdown.
    if (m_localMonitor && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_localMonitor = false;
}

bool IslandController::eventFilter(QObject *watched, QEvent *event)
{
    // Only window-level events: each input arrives once.
    if (platform::isApplicationWindow(watched)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            handleMouseDown();
            break;
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
            updatePointer();
            break;
        default:
            break;
        }
    }
    // The controller only watches: the base class returns false, so the event goes on to its
    // receiver.
    return QObject::eventFilter(watched, event);
}

// ---- Observation and refresh

void IslandController::startObserving()
{
    // A second call would connect each signal twice. Nothing is refreshed here; the call only lets
    // later changes reach observe().
    if (m_observing)
        return;
    m_observing = true;
    // Changes coalesce into one refresh from the event loop.
    for (auto signal : {&IslandStateStore::stateChanged, &IslandStateStore::islandEnabledChanged,
                        &IslandStateStore::islandDisplayIDChanged,
                        &IslandStateStore::zopVoiceChanged, &IslandStateStore::zopBloomTextChanged})
        connect(&m_store, signal, this, &IslandController::observe);
}

bool IslandController::pendingNeedsTheIsland() const
{
    if (!m_store.hasPendingInteraction())
        return false;
    if (!m_env.navigation)
        return true;
    // A request whose card the person already has in front of them, in the
    // active main window, does not open the island over that window; the
    // pill still offers it, and it opens as soon as the window is left.
    const QStringList sessions = m_store.pendingSessionIDs();
    // One session out of the person's sight is enough: with requests in A and B and only A shown,
    // the island is needed. When all of them are shown, the result is false.
    return std::any_of(sessions.cbegin(), sessions.cend(),
                       [this](const QString &id) { return !m_env.navigation->showsSession(id); });
}

void IslandController::observe()
{
    // Several changes within one pass of the event loop, such as a new state and a new voice
    // phase, end in a single refresh.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the refresh, so a change that refresh() itself causes queues
                // another pass and is not lost.
                m_refreshQueued = false;
                refresh();
            },
            Qt::QueuedConnection);
}

void IslandController::refresh()
{
    // Refreshes in a row leave one entry, so the list does not grow with each of them; a new
    // "reconcile" is added only after some other entry.
    if (m_calls.isEmpty() || m_calls.last() != u"reconcile")
        m_calls.append(QStringLiteral("reconcile"));
    if (!m_store.islandEnabled()) {
        hidePanel();
        return;
    }
    // The panel is made the first time the island is found enabled and kept when the island is
    // switched off, so switching it on again reuses it. Without a panel the presence is not driven
    // either.
    if (!m_panel && m_env.makePanel)
        m_panel = m_env.makePanel(*this);
    if (!m_panel)
        return;
    // The frame is set before the panel is shown, so it appears in its place. updatePointer()
    // ignores a hidden panel and therefore has to come after orderFront().
    applyFrame();
    if (!m_panel->isVisible())
        m_panel->orderFront();
    installMouseMonitors();
    updatePointer();
    if (m_lastDisplayPreference && *m_lastDisplayPreference != m_store.islandDisplayID())
        relocateIfScreenChanged();
    m_lastDisplayPreference = m_store.islandDisplayID();
    // The three facts are handed over on every refresh, changed or not; perform() returns at once
    // when the presence answers with no effects.
    perform(m_presence.setHasPending(pendingNeedsTheIsland()));
    perform(m_presence.setVoiceCallActive(voiceCallActive()));
    perform(m_presence.setPinned(m_store.panelPinned()));
}

void IslandController::hidePanel()
{
    // Monitors and timers go first, so no late callback acts on a hidden panel. The presence is
    // then replaced and not driven through its effects, because a shrink would start new timers.
    removeMouseMonitors();
    cancelTimers();
    m_lockedScreenID.reset();
    if (m_panel)
        m_panel->orderOut();
    if (m_presence.phase != Phase::collapsed)
        resetPresence();
    setRender(false, false);
}

void IslandController::resetPresence()
{
    // Only the pin is carried over. A pending request and an active call are unknown to the new
    // presence until the next refresh() reports them, or until moveToNewScreen() does so for a
    // request.
    IslandPresence fresh;
    fresh.pinned = m_store.panelPinned();
    m_presence = fresh;
    Q_EMIT presenceChanged();
}

void IslandController::cancelTimers()
{
    // The hover poll ends here as well; the next showExpanded effect starts it again.
    for (platform::ScheduledCall *timer : {&m_grace, &m_shrink, &m_reveal, &m_hoverPoll}) {
        timer->cancel();
        *timer = {};
    }
}

int IslandController::liveTimers() const
{
    return int(m_grace.isActive()) + int(m_shrink.isActive()) + int(m_reveal.isActive())
            + int(m_hoverPoll.isActive());
}

// Mounted and visible are separate so that content can exist before it is seen. Opening goes from
// (true, false) to (true, true) after the reveal delay, shrinking returns to (true, false), and
// collapsing ends at (false, false).
void IslandController::setRender(bool mounted, bool visible)
{
    // Content that is not mounted cannot be visible: (false, true) is stored as (false, false).
    visible = visible && mounted;
    if (mounted == m_panelMounted && visible == m_panelVisible)
        return;
    m_panelMounted = mounted;
    m_panelVisible = visible;
    Q_EMIT renderChanged();
}

bool IslandController::voiceCallActive() const
{
    return m_env.voice && m_env.voice->isCallActive();
}

QPoint IslandController::pointer() const
{
    return m_env.pointer ? m_env.pointer() : QCursor::pos();
}

// ---- Screens and frames

std::optional<IslandScreen> IslandController::targetScreen() const
{
    const QList<IslandScreen> screens = m_screens->screens();
    if (screens.isEmpty())
        return std::nullopt;
    // While the island is open it stays on the screen it opened on, even if the preferred display
    // changes. If that screen is gone, the normal choice below applies.
    if (m_lockedScreenID) {
        for (const IslandScreen &screen : screens) {
            if (screen.displayID == *m_lockedScreenID)
                return screen;
        }
    }
    QList<quint32> available;
    std::optional<quint32> builtIn;
    for (const IslandScreen &screen : screens) {
        // A screen with id 0 is not offered to the resolver, neither in the list nor as the
        // built-in or main one.
        if (screen.displayID == 0)
            continue;
        available.append(screen.displayID);
        if (!builtIn && screen.builtIn)
            builtIn = screen.displayID;
    }
    const std::optional<quint32> main = screens.first().displayID != 0
            ? std::optional<quint32>(screens.first().displayID)
            : std::nullopt;
    const std::optional<quint32> chosen =
            IslandDisplayResolver::resolve(m_store.islandDisplayID(), available, builtIn, main);
    if (!chosen)
        return std::nullopt;
    for (const IslandScreen &screen : screens) {
        if (screen.displayID == *chosen)
            return screen;
    }
    // Used when the resolver names an id that is not in the list. The list cannot be empty here,
    // as that case returned at the top.
    return screens.first();
}

void IslandController::applyFrame()
{
    if (!m_panel)
        return;
    const std::optional<IslandScreen> screen = targetScreen();
    if (!screen)
        return;
    m_currentScreenID = screen->displayID;
    // A screen with a notch layout gets the notch form of the island, any other the floating pill.
    // The view hears of it only when the layout differs from the last one.
    const std::optional<IslandNotchLayout> layout = notchLayout(*screen);
    if (layout != m_notchLayout) {
        m_notchLayout = layout;
        Q_EMIT notchLayoutChanged();
    }
    namespace G = IslandWindowGeometry;
    const G::Mode mode = layout ? G::Mode {G::Notch {layout->notchWidth, layout->height}}
                                : G::Mode {G::Floating {}};
    const G::Presentation presentation = m_presence.phase == Phase::collapsed
            ? G::Presentation {G::Collapsed {}}
            : G::Presentation {G::Expanded {m_lastExpandedHeight}};
    // The arithmetic runs with the origin at the bottom left, about the
    // bottom of the whole desktop.
    double spaceBottom = 0;
    // Finds the lowest edge of all screens in top-left coordinates: a screen 1080 high at y 0
    // beside one 1440 high at y 200 gives 1640. The screen's frame is flipped about this edge, and
    // the computed frame is flipped back the same way.
    for (const IslandScreen &each : m_screens->screens())
        spaceBottom = std::max(spaceBottom, double(each.frame.y() + each.frame.height()));
    const QRectF screenFrame = G::flipped(QRectF(screen->frame), spaceBottom);
    QRectF frame = G::flipped(G::frame(mode, presentation, {}, screenFrame), spaceBottom);
    // The collapsed island's voice line hangs below it.
    if (m_presence.phase == Phase::collapsed && m_store.zopBloomText())
        frame.setHeight(frame.height() + 40);
    // The pill's strip stays the island's, expanded or not: windows keep
    // out of it as they keep out of a desktop's top bar. Under a notch the
    // band is the screen's own.
    const QRect band = layout ? QRect()
                              : QRect(screen->frame.x() + (screen->frame.width() - 320) / 2,
                                      screen->frame.y(), 320, 30);
    // On a screen 1920 wide that starts at x 0, the band begins at x 800 and is 320 by 30. With a
    // notch it is an empty rectangle, which is passed on like any other change.
    if (band != m_reservedBand) {
        m_reservedBand = band;
        m_panel->reserveTopBand(band);
    }
    // The panel's frame is in whole units, so the rounded value is compared; a fractional one
    // would look changed on every pass. m_frameWrites counts only frames that were really set.
    const QRect rounded = frame.toRect();
    if (m_panel->frame() == rounded)
        return;
    ++m_frameWrites;
    m_panel->setFrame(rounded);
    syncInputShape();
}

void IslandController::syncInputShape()
{
    if (!m_panel)
        return;
    // The panel wants the shape relative to its own corner, while hitRects() is in desktop
    // coordinates. The margin of two equals the one in isPointerInside(), so the area that takes
    // input matches the area that counts as inside. For a floating pill whose frame starts at x
    // 800 and is 320 wide, the rectangle becomes 324 by 44 at (-2, -2).
    QList<QRect> local;
    const QPoint origin = m_panel->frame().topLeft();
    for (const QRect &rect : hitRects())
        local.append(rect.translated(-origin).adjusted(-2, -2, 2, 2));
    // This runs on every pointer movement, so an unchanged shape is not sent again.
    if (local == m_inputShape)
        return;
    m_inputShape = local;
    m_panel->setInputShape(local);
}

void IslandController::screenParamsChanged()
{
    m_calls.append(QStringLiteral("screenParamsChanged"));
    // A hidden panel needs no move, because refresh() sets its frame before showing it.
    if (m_panel && m_panel->isVisible())
        relocateIfScreenChanged();
}

void IslandController::relocateIfScreenChanged()
{
    // A locked screen that went away no longer holds the island.
    if (m_lockedScreenID) {
        bool connected = false;
        for (const IslandScreen &screen : m_screens->screens())
            connected = connected || screen.displayID == *m_lockedScreenID;
        if (!connected)
            m_lockedScreenID.reset();
    }
    const std::optional<IslandScreen> screen = targetScreen();
    if (!screen)
        return;
    // The island stays on its screen, but that screen's size or position may have changed, so only
    // the frame is computed again. The presence and its timers go on undisturbed.
    if (m_currentScreenID && screen->displayID == *m_currentScreenID) {
        applyFrame();
        return;
    }
    moveToNewScreen();
}

void IslandController::moveToNewScreen()
{
    // Read before resetPresence(), which makes every island look collapsed. The reset in turn
    // precedes applyFrame(), so the collapsed frame is what lands on the new screen.
    const bool wasOpen = m_presence.phase != Phase::collapsed;
    cancelTimers();
    m_lockedScreenID.reset();
    if (wasOpen)
        resetPresence();
    setRender(false, false);
    applyFrame();
    // The new presence knows of no request, so it is told at once and opens again without waiting
    // for a refresh. Failing that, a pinned island that was open is reopened; any other stays
    // collapsed for now.
    if (pendingNeedsTheIsland())
        perform(m_presence.setHasPending(true));
    else if (wasOpen && m_store.panelPinned())
        perform(m_presence.expandFromPill());
    updatePointer();
}

// ---- Presence driver

void IslandController::perform(const IslandPresence::Effects &effects)
{
    if (effects.isEmpty())
        return;
    Q_EMIT presenceChanged();
    QPointer<IslandController> self(this);
    // The effects are carried out in the order given. They emit signals whose receivers could
    // delete the controller, hence the check before each one.
    for (Effect effect : effects) {
        if (!self)
            return;
        switch (effect) {
        case Effect::showExpanded:
            m_reveal.cancel();
            // Holds the island to the screen it is opening on; targetScreen() honours this until
            // the island collapses or that screen disappears.
            m_lockedScreenID = m_currentScreenID;
            setRender(true, false);
            applyFrame();
            // The content is mounted unseen in the enlarged frame and shown after the delay. The
            // frame is applied once more just before, with the height known by then. The phase is
            // checked because the island may have collapsed meanwhile.
            m_reveal = m_clock.callAfter(revealMs, this, [this] {
                if (m_presence.phase == Phase::collapsed)
                    return;
                applyFrame();
                setRender(true, true);
            });
            // The poll may still be running when a shrinking island opens again, and one poll is
            // enough.
            if (!m_hoverPoll.isActive())
                startHoverPoll();
            break;
        case Effect::showCollapsed:
            m_reveal.cancel();
            // The lock has to go before applyFrame(), so that the collapsed island returns to the
            // screen the preference asks for.
            m_lockedScreenID.reset();
            setRender(false, false);
            applyFrame();
            updatePointer();
            m_hoverPoll.cancel();
            break;
        case Effect::startGrace:
            m_grace.cancel();
            m_grace = m_clock.callAfter(IslandPresence::graceMs, this, [this] {
                // The pointer is read anew before the presence decides, so one that came back
                // without a movement event still keeps the island open. The shrink timer below
                // does the same.
                updatePointer();
                perform(m_presence.graceElapsed());
            });
            break;
        case Effect::cancelGrace:
            m_grace.cancel();
            break;
        case Effect::startShrink:
            m_reveal.cancel();
            setRender(true, false);
            // Only the pass-through follows the pointer here. updatePointer() would also report to
            // the presence in the middle of carrying out its effects.
            if (m_panel && m_panel->isVisible())
                setPassThroughFor(isPointerInside(pointer()));
            m_shrink.cancel();
            m_shrink = m_clock.callAfter(IslandPresence::shrinkMs, this, [this] {
                updatePointer();
                perform(m_presence.shrinkElapsed());
            });
            break;
        case Effect::cancelShrink:
            m_shrink.cancel();
            break;
        }
    }
    // The hit area depends on the phase, which can change while the frame stays the same;
    // applyFrame() skips the shape in that case.
    if (self)
        syncInputShape();
}

void IslandController::startHoverPoll()
{
    // A one-shot call that renews itself while the island is open, which finds a pointer that left
    // without any event. updatePointer() may have started a new poll through showExpanded, so it
    // is renewed only if none is active.
    m_hoverPoll = m_clock.callAfter(hoverPollMs, this, [this] {
        updatePointer();
        if (m_presence.phase != Phase::collapsed && !m_hoverPoll.isActive())
            startHoverPoll();
    });
}

void IslandController::setPassThroughFor(bool inside)
{
    // The two values must be opposites, so equal ones mean that the panel is in the wrong mode.
    // With the pointer inside and input still passing through, pass-through is switched off;
    // outside it is switched on.
    if (m_panel->passesInputThrough() == inside)
        m_panel->setPassesInputThrough(!inside);
}

QList<QRect> IslandController::hitRects() const
{
    if (!m_panel)
        return {};
    const QRect f = m_panel->frame();
    const int midX = f.x() + f.width() / 2;
    // The open frame is wider than what reacts: 20 are left out on each side and 18 at the bottom.
    // A frame of 400 by 300 at (100, 0) gives 360 by 282 at (120, 0), and a very small frame gives
    // an empty area, not a negative one.
    if (m_presence.isOpen())
        return {QRect(f.x() + 20, f.y(), std::max(0, f.width() - 40),
                      std::max(0, f.height() - 18))};
    if (!m_notchLayout)
        return {QRect(midX - 160, f.y(), 320, 40)};
    // The area reaches 40 past the notch on each side and takes in the voice line below. A notch
    // of 180 by 32 gives 260 by 32, or 260 by 72 with the line.
    const int width = int(m_notchLayout->notchWidth + 80);
    const int height = int(m_notchLayout->height) + (m_store.zopBloomText() ? 40 : 0);
    return {QRect(midX - width / 2, f.y(), width, height)};
}

bool IslandController::isPointerInside(const QPoint &point) const
{
    for (const QRect &rect : hitRects()) {
        // Two points of tolerance on every side.
        if (QRectF(rect).adjusted(-2, -2, 2, 2).contains(QPointF(point)))
            return true;
    }
    return false;
}

void IslandController::updatePointer()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    syncInputShape();
    const bool inside = isPointerInside(pointer());
    setPassThroughFor(inside);
    // The pointer means different things by phase. Over an open island it holds the island open,
    // and over the collapsed pill it opens it. Away from the pill it lifts the suppression set by
    // collapseForNavigation(), so after a navigation the pointer has to leave once before hovering
    // opens the island again.
    if (m_presence.phase != Phase::collapsed)
        perform(m_presence.setPointerEngaged(inside));
    else if (inside)
        perform(m_presence.expandFromPill());
    else
        m_presence.clearPillSuppression();
}

void IslandController::handleMouseDown()
{
    if (!m_panel || !m_panel->isVisible() || !m_store.hasPendingInteraction())
        return;
    // A click so soon after a request arrived was probably meant for something else and dismisses
    // nothing. An arrival time ahead of the clock gives a negative span and is treated the same
    // way here.
    if (m_store.lastPendingArrivalAt().msecsTo(m_clock.now()) <= clickAwayGuardMs)
        return;
    if (isPointerInside(pointer()))
        return;
    m_store.dismissAllPending();
    perform(m_presence.dismissPending());
    updatePointer();
}

void IslandController::togglePin()
{
    m_store.setPanelPinned(!m_store.panelPinned());
    // The pointer is brought up to date first, so the presence takes the new pin with the current
    // pointer position in mind.
    updatePointer();
    perform(m_presence.setPinned(m_store.panelPinned()));
}

void IslandController::collapseForNavigation()
{
    // A pin, a call or an unanswered request outranks the wish to get out of the way, and the
    // island stays as it is.
    if (m_store.panelPinned() || voiceCallActive() || m_store.hasPendingInteraction())
        return;
    cancelTimers();
    m_lockedScreenID.reset();
    if (m_presence.phase == Phase::collapsed)
        return;
    // The presence is replaced and the content unmounted at once, so the island closes without the
    // grace and shrink delays.
    resetPresence();
    setRender(false, false);
    applyFrame();
    // The pointer that just chose a destination rests on the island; the
    // pill under it must not open the island again behind the new window.
    m_presence.suppressPillExpand = m_panel && isPointerInside(pointer());
    updatePointer();
}

void IslandController::expandFromPill()
{
    perform(m_presence.expandFromPill());
}

void IslandController::dismissPending()
{
    m_store.dismissAllPending();
    perform(m_presence.dismissPending());
    updatePointer();
}

void IslandController::setExpandedHeight(double height)
{
    // Written as a negation so that a NaN from the layout is turned away along with zero and
    // negative heights.
    if (!(height > 0))
        return;
    // Capped before the comparison, so heights that keep changing above the limit cause no new
    // frames. A height that arrives while the island is collapsed is kept for the next opening.
    const double kept = std::min(height, IslandWindowGeometry::Constants {}.maxExpandedHeight);
    if (kept == m_lastExpandedHeight)
        return;
    m_lastExpandedHeight = kept;
    if (m_presence.phase != Phase::collapsed)
        applyFrame();
}

// ---- Actions

void IslandController::openSession(const QString &sessionID)
{
    const IslandSession *row = m_store.state().session(sessionID);
    // The scope is copied out before the dismissal, which may change the state that `row` points
    // into.
    const SessionScope scope = row ? row->ownerScope : SessionScope::unknown();
    // The dismissal comes before collapseForNavigation(), which refuses to collapse while any
    // request is pending.
    m_store.dismissSession(sessionID);
    collapseForNavigation();
    if (m_env.navigation)
        m_env.navigation->openSession(sessionID, scope, std::nullopt);
}

void IslandController::acceptSuggestion(const QString &sessionID, const QString &reply,
                                        const QString &agentName)
{
    const IslandSession *row = m_store.state().session(sessionID);
    // If the row has gone, the scope is derived from the agent's name. A null name counts as no
    // name, while an empty one is passed on as given.
    const SessionScope scope = row
            ? row->ownerScope
            : SessionScope::fromAgent(agentName.isNull() ? std::nullopt
                                                         : std::optional<QString>(agentName));
    m_store.dismissSession(sessionID);
    collapseForNavigation();
    m_store.clearSuggestedReply(sessionID);
    if (m_env.navigation)
        m_env.navigation->openSession(sessionID, scope, reply);
}

void IslandController::openHome()
{
    collapseForNavigation();
    if (m_env.navigation)
        m_env.navigation->openHome();
}

void IslandController::startNewTask()
{
    collapseForNavigation();
    if (m_env.navigation)
        m_env.navigation->startNewTask();
}

void IslandController::openSettings()
{
    collapseForNavigation();
    const auto post = [] { Q_EMIT platform::AppNotifications::shared().vdOpenSettings({}); };
    // With a navigation the notification is handed over to follow the showing of the main window;
    // without one it is sent at once. openMeetings() works the same way.
    if (m_env.navigation)
        m_env.navigation->showMainWindowThen(post);
    else
        post();
}

void IslandController::toggleMute()
{
    m_store.setSoundMuted(!m_store.soundMuted());
}

void IslandController::showAllWhilePending()
{
    if (m_store.hasPendingInteraction())
        m_store.setFocusModeExpanded(true);
}

bool IslandController::isWithinArrivalGuard() const
{
    // An arrival ahead of the clock does not count as recent, so a clock that was set back cannot
    // block the buttons. This differs from handleMouseDown(), which ignores the click in that
    // case.
    const qint64 since = m_store.lastPendingArrivalAt().msecsTo(m_clock.now());
    return since >= 0 && since < clickAwayGuardMs;
}

void IslandController::decide(const QString &requestID, const QString &decision,
                              const QString &toolName)
{
    // A request that just arrived swapped the panel under the pointer: the
    // click was aimed at what was there before.
    if (isWithinArrivalGuard())
        return;
    //: Under an approval whose decision could not be sent.
    m_store.decideApproval(requestID, decision, toolName, qtTrId("island.approval.error"));
}

void IslandController::skipQuestion(const QString &requestID)
{
    // Has the same guard as decide(). A skip travels as an answer of the kind "decline" with an
    // empty list.
    if (isWithinArrivalGuard())
        return;
    //: Under a question whose skip could not be sent.
    m_store.answerQuestion(requestID, QStringLiteral("decline"), {},
                           qtTrId("island.question.skipError"));
}

void IslandController::answerQuestion(const QString &requestID, const QString &questionID,
                                      const QString &label)
{
    if (isWithinArrivalGuard())
        return;
    // The list pairs a question with its chosen labels. One click makes one pair holding one
    // label.
    const QList<std::pair<QString, QStringList>> answers {{questionID, QStringList {label}}};
    //: Under a question whose answer could not be sent.
    m_store.answerQuestion(requestID, QStringLiteral("answer"), answers,
                           qtTrId("island.question.error"));
}

void IslandController::openRowHeader(const QString &sessionID)
{
    const IslandSession *row = m_store.state().session(sessionID);
    // The row can disappear between being drawn and being clicked; then nothing happens.
    if (!row)
        return;
    switch (IslandSessionRow::headerAction(*row, m_env.meeting)) {
    case IslandSessionRow::HeaderAction::openMeetings:
        openMeetings();
        return;
    case IslandSessionRow::HeaderAction::openSession:
        openSession(sessionID);
        return;
    case IslandSessionRow::HeaderAction::openMeetingJobs:
        openMeetingJobs();
        return;
    case IslandSessionRow::HeaderAction::none:
        return;
    }
}

void IslandController::startCall()
{
    if (m_env.voice)
        m_env.voice->requestStartCall();
}

void IslandController::endCall()
{
    if (m_env.voice)
        m_env.voice->requestEndCall();
}

QString IslandController::elapsedText(qint64 startedAtMs) const
{
    return islandElapsedText(QDateTime::fromMSecsSinceEpoch(startedAtMs, Qt::UTC), m_clock.now());
}

QString IslandController::summaryText() const
{
    return IslandListPresentation::summaryText(m_store.state());
}

void IslandController::setRowsContentHeight(double height)
{
    // Zero is a valid height here, for a list without rows, unlike in setExpandedHeight(). The
    // negated test also turns away NaN.
    if (!(height >= 0) || height == m_rowsContentHeight)
        return;
    m_rowsContentHeight = height;
    Q_EMIT rowsContentHeightChanged();
}

bool IslandController::voiceEnabled() const
{
    return m_env.voice && m_env.voice->isEnabled();
}

int IslandController::voiceRegion() const
{
    if (!m_env.voice)
        return int(IslandListPresentation::VoiceRegionContent::empty);
    return int(IslandListPresentation::voiceRegionContent(
            m_env.voice->isEnabled(), m_env.voice->phase(), m_store.zopVoice().has_value()));
}

QString IslandController::voiceStatusText() const
{
    IslandListPresentation::VoiceStatus status;
    // Without a voice control the call counts as idle and has no shortcut label; the other parts
    // come from the store.
    status.phase = m_env.voice ? m_env.voice->phase() : IslandCallPhase::idle;
    status.micOff = m_store.zopMicOff();
    status.taskPending = m_store.zopTaskPendingSince().has_value();
    status.speaking = m_store.zopVoice() == ZopVoiceState::speaking;
    status.triggerLabel = m_env.voice ? m_env.voice->triggerLabel() : std::nullopt;
    return IslandListPresentation::voiceStatusText(status);
}

int IslandController::micSlot() const
{
    // Without a voice control, barge-in counts as on.
    return int(IslandListPresentation::micSlot(m_store.zopMicOff(),
                                               m_store.zopTaskPendingSince().has_value(),
                                               m_store.zopVoice() == ZopVoiceState::speaking,
                                               m_env.voice ? m_env.voice->bargeIn() : true));
}

QString IslandController::startCallTitle() const
{
    if (!m_env.voice)
        return {};
    return IslandListPresentation::startCallTitle(m_env.voice->callTitle(),
                                                  m_env.voice->triggerLabel());
}

void IslandController::rebuildRows()
{
    const bool focus = focusMode();
    IslandRowModel::Context context;
    context.store = &m_store;
    context.meeting = m_env.meeting;
    // One moment is taken for the whole update, so all rows are measured against the same time.
    context.now = m_clock.now();
    context.focusMode = focus;
    // The number of waiting requests matters only in focus mode; the full list gets 0.
    context.queueCount = focus ? m_store.pendingCount() : 0;
    m_rowModel->update(IslandListPresentation::listedSessions(
                               m_store.state(), focus, m_store.focusedSession(), voiceCallActive()),
                       context);
}

void IslandController::openMeetings()
{
    collapseForNavigation();
    const auto post = [] {
        Q_EMIT platform::AppNotifications::shared().vdDeepLink(
                QUrl(QStringLiteral("quillmar://meetings")));
    };
    if (m_env.navigation)
        m_env.navigation->showMainWindowThen(post);
    else
        post();
}

void IslandController::startMeeting()
{
    if (m_env.meeting)
        m_env.meeting->startRecording();
}

void IslandController::stopMeeting()
{
    if (m_env.meeting)
        m_env.meeting->stopRecording();
}

void IslandController::keepMeetingRecording()
{
    if (m_env.meeting)
        m_env.meeting->keepRecording();
}

void IslandController::toggleMicOff()
{
    // Asks for the opposite of what the store holds now. The store is not changed here, so the
    // view follows when the store reports the new state.
    if (m_env.voice)
        m_env.voice->setMicOff(!m_store.zopMicOff());
}

bool IslandController::showsStartMeeting() const
{
    return m_env.meeting && !m_env.meeting->isSessionActive() && m_env.meeting->isCaptureAvailable()
            && !m_env.meeting->hasCaptureReleaseInProgress();
}

bool IslandController::hasLiveActivity() const
{
    // A voice state without an active call does not count. Otherwise a row belonging to the active
    // meeting makes the activity live.
    if (m_store.zopVoice() && voiceCallActive())
        return true;
    if (!m_env.meeting)
        return false;
    const QList<IslandSession> &rows = m_store.state().sessions;
    return std::any_of(rows.begin(), rows.end(), [this](const IslandSession &row) {
        return m_env.meeting->isActiveMeetingIslandRow(row.id);
    });
}

// ---- What the view shows

namespace {

// Picks the line for a session by its sprite state: the session's own activity text where there is
// one, else a general phrase. A waiting row names what it waits for, and without an interaction it
// is taken to need an approval. A partial row prefers its detail line to its activity.
QString statusLine(const IslandSession &row)
{
    const auto orElse = [](const QString &line, const char *id) {
        return line.isEmpty() ? qtTrId(id) : line;
    };
    switch (row.spriteState) {
    case IslandSpriteState::working:
        return orElse(row.activityLine, "island.row.working");
    case IslandSpriteState::waiting:
        return row.interaction && row.interaction->asQuestion()
                ? qtTrId("island.row.needsResponse")
                : qtTrId("island.row.needsApproval");
    case IslandSpriteState::done:
        return orElse(row.activityLine, "island.row.finished");
    case IslandSpriteState::partial:
        if (row.detailLine && !row.detailLine->isEmpty())
            return *row.detailLine;
        return orElse(row.activityLine, "island.row.partial");
    case IslandSpriteState::error:
        return orElse(row.activityLine, "island.row.failed");
    }
    return {};
}

} // namespace

bool IslandController::focusMode() const
{
    return IslandListPresentation::isFocusMode(m_store.hasPendingInteraction(),
                                               m_store.focusModeExpanded(), hasLiveActivity());
}

QString IslandController::pillStatusText() const
{
    // In a call the pill tells how to switch the microphone.
    if (m_store.zopVoice()) {
        const std::optional<QString> label =
                m_env.voice ? m_env.voice->triggerLabel() : std::optional<QString>();
        // An empty label is treated like a missing one, so no text shows a gap where the shortcut
        // belongs.
        const bool hasLabel = label && !label->isEmpty();
        if (m_store.zopMicOff())
            //: The floating pill in a call whose microphone is off; %1 is the shortcut.
            return hasLabel ? qtTrId("zop.micoff.pill.off").arg(*label)
                            //: The floating pill in a call whose microphone is off.
                            : qtTrId("zop.micoff.pill.off.click");
        // With the microphone on, the hint needs both a running task and a shortcut. Otherwise the
        // pill falls through to the session text below, even during a call.
        if (m_store.zopTaskPendingSince() && hasLabel)
            //: The floating pill while a call's task runs; %1 is the shortcut.
            return qtTrId("zop.micoff.pill.hint").arg(*label);
    }
    // The first session in this order speaks for all of them; spriteState() and spriteVariant()
    // take the same one, so text and sprite agree.
    const QList<IslandSession> ordered = m_store.state().orderedSessions();
    if (ordered.isEmpty())
        return qtTrId("island.pill.done");
    // A finished row's activity is for the row; the pill only says it ended,
    // or that the person stopped it.
    if (ordered.first().spriteState == IslandSpriteState::done) {
        const IslandSession &row = ordered.first();
        if (row.stopped)
            return islandPlainText(
                    row.activityLine.isEmpty() ? qtTrId("Stopped") : row.activityLine, 140);
        return qtTrId("island.row.finished");
    }
    return islandPlainText(statusLine(ordered.first()), 140);
}

int IslandController::activeSessionCount() const
{
    int count = 0;
    for (const IslandSession &row : m_store.state().sessions)
        count += row.spriteState != IslandSpriteState::done;
    return count;
}

QString IslandController::spriteState() const
{
    const QList<IslandSession> ordered = m_store.state().orderedSessions();
    // With no sessions the sprite is drawn as done. spriteIdle() tells this from a session that
    // has finished, where the list still holds a row.
    return ordered.isEmpty() ? rawValue(IslandSpriteState::done)
                             : ordered.first().drawnSpriteState();
}

int IslandController::spriteVariant() const
{
    const QList<IslandSession> ordered = m_store.state().orderedSessions();
    return ordered.isEmpty() ? 0 : ordered.first().spriteVariant;
}

bool IslandController::spriteIdle() const
{
    return m_store.state().sessions.isEmpty();
}

} // namespace vantor::island

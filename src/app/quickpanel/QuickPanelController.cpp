/*
 * Runs the quick bar from show to hide: it creates the window, sizes it to its content, picks its
 * screen and slides it there. While the bar is shown, desktop events move it to the pointer's
 * screen and update the foreground application. Region and window shots arrive through callbacks,
 * become attachments and reposition the bar. Placement rests on shared state, namely the bar's
 * screen name, the placement mode and the last region, and positionBar() turns that into an
 * origin. Content must be measured and the window resized before positioning, since the origin
 * depends on the size.
 */
#include "app/quickpanel/QuickPanelController.h"

#include "app/quickpanel/QuickBarDropdownController.h"
#include "app/quickpanel/QuickBarPanelWindow.h"
#include "app/quickpanel/ScreenshotOverlay.h"
#include "app/quickpanel/WindowShotController.h"
#include "core/QuickBarRules.h"
#include "platform/ApplicationTeardown.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace vantor::app {

VANTOR_DEFINE_LOG(lcQuickPanelController, "quickpanel")

QuickPanelController &QuickPanelController::shared()
{
    static QPointer<QuickPanelController> controller;
    return platform::applicationInstance(controller, [] { return new QuickPanelController; });
}

namespace {
// The shell reaches the bar through its entry.
[[maybe_unused]] const bool quickPanelEntryInstalled = [] {
    // Only a function is handed over during static initialisation; the controller is created when
    // that function is called.
    QuickPanelEntry::setProvider(
            []() -> QuickPanelEntry & { return QuickPanelController::shared(); });
    return true;
}();
} // namespace

QuickPanelController::QuickPanelController(QObject *parent)
    : QuickPanelController(Environment {}, parent)
{
}

QuickPanelController::QuickPanelController(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // The clock is settled first because the view model's environment falls back to it. All the
    // defaults must be in place before the view model is built from m_env.
    if (!m_env.clock)
        m_env.clock = &platform::Clock::system();
    if (!m_env.viewModel.clock)
        m_env.viewModel.clock = m_env.clock;
    m_desktop = m_env.desktop ? m_env.desktop : QuickBarDesktop::system(this);
    if (!m_env.shortcuts)
        m_env.shortcuts = &platform::GlobalShortcuts::shared();
    if (!m_env.defaults)
        m_env.defaults = &platform::Defaults::standard();
    if (!m_env.makePanel)
        m_env.makePanel = [](QuickPanelViewModel &viewModel) {
            return QuickBarPanelWindow::create(viewModel);
        };
    m_viewModel = std::make_unique<QuickPanelViewModel>(m_env.viewModel);

    // The desktop reports only while the bar is shown (startFollowing); a
    // late event after stopFollowing is dropped here.
    connect(m_desktop, &QuickBarDesktop::pointerMoved, this,
            [this](QPointF location, bool buttonsDown) {
                if (m_following)
                    followMouse(location, buttonsDown);
            });
    connect(m_desktop, &QuickBarDesktop::screensChanged, this, [this] {
        if (m_following)
            handleScreenChange();
    });
    connect(m_desktop, &QuickBarDesktop::applicationActivated, this,
            [this](std::optional<qint32> pid) {
                if (m_following)
                    handleAppActivated(pid);
            });
    connect(m_desktop, &QuickBarDesktop::applicationsChanged, this, [this] {
        if (m_following && m_panel && m_panel->isVisible())
            m_viewModel->refreshRunningApps();
    });
}

QuickPanelController::~QuickPanelController()
{
    m_followDebounce.cancel();
    m_slide.cancel();
    m_settleAfterLoad.cancel();
    if (m_following)
        m_desktop->stopWatching();
}

// Compares with the last announced state, so several calls in a row emit one signal for each real
// change.
void QuickPanelController::announceShown()
{
    const bool shown = isShown();
    if (shown == m_wasShown)
        return;
    m_wasShown = shown;
    Q_EMIT isShownChanged();
}

// ---- Show, toggle, hide.

void QuickPanelController::show(const std::optional<QString> &prefill,
                                const std::optional<ForegroundHint> &foreground)
{
    // During a region capture the bar is transparent and the overlay is in use, so a request to
    // show is dropped rather than presenting the bar over the selection.
    if (m_isCapturingRegion)
        return;
    // Recorded only on the change from hidden to shown. A second show() while the bar is open
    // keeps the window that hide() should give the keyboard back to.
    if (!isShown())
        m_returnWindow = m_desktop->activeForeignWindow();
    m_viewModel->setForeground(
            foreground ? foreground
                       : m_desktop->frontmostApplication().value_or(ForegroundHint {}));
    // The order matters from here: the content is prepared before it is measured, presentBar()
    // makes the panel that resizeToFit() needs, and the window shot pill reads the foreground set
    // above.
    m_viewModel->prepare(prefill);
    m_viewModel->setBarVisible(true);
    m_viewModel->refreshRunningApps();
    presentBar();
    resizeToFit();
    showWindowShotPill();
    startFollowing();
    // The dismiss shortcut is enabled only from show() to hide(), so Escape is left to other
    // applications the rest of the time.
    m_env.shortcuts->enable(dismissShortcut);
    announceShown();
    loadAfterShow();
}

QCoro::Task<> QuickPanelController::loadAfterShow()
{
    QPointer<QuickPanelController> self(this);
    QuickPanelViewModel *viewModel = m_viewModel.get();
    co_await viewModel->loadAgents();
    // The controller may be destroyed while the agents load, so nothing of it may be touched
    // before this check.
    if (!self)
        co_return;
    // A call on the clock, not a sleep here: a sleep whose controller went
    // first would never resume, and this coroutine would never be freed.
    self->m_settleAfterLoad = self->m_env.clock->callAfter(settleAfterLoadMs, self, [self] {
        if (self)
            self->resizeToFit();
    });
}

void QuickPanelController::toggle()
{
    // A capture in progress counts as shown, so toggling during one ends it and hides the bar.
    if (m_isCapturingRegion || (m_panel && m_panel->isVisible()))
        hide();
    else
        show(std::nullopt, std::nullopt);
}

void QuickPanelController::hide()
{
    m_env.shortcuts->disable(dismissShortcut);
    m_viewModel->setBarVisible(false);
    stopFollowing();
    // A tick still pending would go on moving the window after it is hidden.
    m_slide.cancel();
    WindowShotController::shared().hide();
    QuickBarDropdownController::shared().close();
    ScreenshotOverlay::shared().dismiss();
    m_isCapturingRegion = false;
    if (m_panel) {
        // Must be read before orderOut(), since a hidden window no longer has the keyboard.
        const bool hadKeyboard = m_panel->isVisible() && m_panel->isKey();
        m_panel->orderOut();
        // The keyboard goes back where it came from, unless the person has
        // moved on to another window meanwhile.
        if (hadKeyboard && m_returnWindow)
            m_desktop->activateWindow(*m_returnWindow);
    }
    // Forgotten on every hide, so an old window cannot be activated after a later show.
    m_returnWindow.reset();
    announceShown();
}

// ---- Presenting.

void QuickPanelController::presentBar()
{
    // Every presentation starts from the bottom centre. A caller that wants the bar near a
    // rectangle has to call moveBarNear() afterwards.
    m_placement = Placement::bottomCenter;
    if (!m_panel) {
        createPanel();
        if (!m_panel)
            return;
    } else {
        // Undoes what beginRegionCapture() did to a window that already exists; a new window needs
        // neither call.
        m_panel->setAlpha(1);
        m_panel->setIgnoresMouseEvents(false);
    }
    installEscMonitor();
    // With no screen under the pointer the bar keeps the screen it had before.
    if (const std::optional<QuickBarScreen> screen = screenUnderMouse())
        m_barScreen = screen->name;
    // Placed before it is ordered front, so it does not appear at its previous position first.
    positionBar(false);
    m_panel->makeKeyAndOrderFront();
    m_panel->orderFrontRegardless();
}

// On failure m_panel stays null, and the next presentBar() tries again. The other methods check
// for a null panel and return.
void QuickPanelController::createPanel()
{
    std::unique_ptr<QuickBarPanelSurface> panel = m_env.makePanel(*m_viewModel);
    if (!panel) {
        qCWarning(lcQuickPanelController).noquote()
                << platform::LogLine(u"quickpanel"_qs, u"the bar's window could not be made"_qs);
        return;
    }
    // The view model's callbacks hold a guarded pointer, so a call that comes after the controller
    // is gone does nothing.
    QPointer<QuickPanelController> self(this);
    m_viewModel->onDismiss = [self] {
        if (self)
            self->hide();
    };
    m_viewModel->onBeginRegionCapture = [self] {
        if (self)
            self->beginRegionCapture();
    };
    m_viewModel->onRequestBarKey = [self] {
        if (self)
            self->raiseBar();
    };
    m_viewModel->onContentResize = [self] {
        if (self)
            self->scheduleResize();
    };
    panel->setContentSize({barWidth, minimumHeight});
    m_panel = std::move(panel);
}

void QuickPanelController::installEscMonitor()
{
    // The handler stays on the panel across hides, so it is installed once, not at every
    // presentation.
    if (m_escMonitor || !m_panel)
        return;
    m_escMonitor = true;
    QPointer<QuickPanelController> self(this);
    m_panel->setEscapeHandler([self] { return self && self->handleEscKey(); });
}

bool QuickPanelController::handleEscKey()
{
    // False lets the window pass the key on; true consumes it. Escape is acted on only while the
    // bar has the keyboard.
    if (!m_panel || !m_panel->isKey())
        return false;
    m_viewModel->handleEscape();
    return true;
}

void QuickPanelController::raiseBar()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    m_panel->orderFrontRegardless();
    m_panel->makeKey();
}

void QuickPanelController::scheduleResize()
{
    m_env.clock->callAfter(resizeDelayMs, this, [this] { resizeToFit(); });
}

void QuickPanelController::resizeToFit()
{
    if (!m_panel)
        return;
    const std::optional<double> fitting = m_panel->fittingHeight();
    // Without a measured height the current size and position stay as they are.
    if (!fitting)
        return;
    const double h = *fitting;
    // The bar's own screen: after a region or window shot it may sit on
    // another screen than the pointer's, and must fit there.
    std::optional<QuickBarScreen> screen = barScreen();
    if (!screen)
        screen = screenUnderMouse();
    double height = 0;
    // The screen's limit is applied last and so wins over the minimum. On a visible frame 1040
    // high the bar may be at most 1008 high, so content of 1500 is cut to 1008.
    if (screen)
        height = std::min(std::max(minimumHeight, h), screen->visibleFrame.height() - 32);
    else
        height = h <= minimumHeight ? minimumHeight : std::min(heightWithoutScreen, h);
    m_panel->setContentSize({barWidth, height});
    // The origin depends on the new size, so it is computed again. The placement mode is kept, and
    // a slide in progress is cancelled in favour of the direct move.
    positionBar(false);
}

// ---- Placement.

std::optional<QuickBarScreen> QuickPanelController::barScreen() const
{
    return m_barScreen ? m_desktop->screenNamed(*m_barScreen) : std::nullopt;
}

// False when the bar has no known screen, so callers treat that case as a different screen.
bool QuickPanelController::sameFrameAsBarScreen(const QRectF &frame) const
{
    const std::optional<QuickBarScreen> current = barScreen();
    return current && current->frame == frame;
}

std::optional<QuickBarScreen> QuickPanelController::screenUnderMouse() const
{
    return m_desktop->screenAt(m_desktop->mouseLocation());
}

std::optional<QuickBarScreen>
QuickPanelController::firstScreenIntersecting(const QRectF &rect) const
{
    // The first match in the desktop's order wins when the rectangle spans several screens.
    // Normalising turns negative widths and heights, as from a selection dragged backwards, into
    // positive ones.
    for (const QuickBarScreen &screen : m_desktop->screens())
        if (screen.frame.intersects(rect.normalized()))
            return screen;
    return std::nullopt;
}

void QuickPanelController::positionBar(bool animated)
{
    if (!m_panel)
        return;
    const QSizeF size = m_panel->frame().size();
    std::optional<QuickBarScreen> screen;
    QPointF origin;
    // At the bottom centre the bar's own screen comes first; near a rectangle the rectangle's
    // screen does. The pointer's screen is the last resort in both, and without any screen the bar
    // stays where it is.
    if (m_placement == Placement::bottomCenter) {
        screen = barScreen();
        if (!screen)
            screen = screenUnderMouse();
        if (!screen)
            return;
        origin = bottomCenterOrigin(size, screen->visibleFrame);
    } else {
        screen = firstScreenIntersecting(m_nearRect);
        if (!screen)
            screen = barScreen();
        if (!screen)
            screen = screenUnderMouse();
        if (!screen)
            return;
        origin = nearRectOrigin(size, m_nearRect, screen->visibleFrame);
    }
    slideBar(origin, animated);
}

QPointF QuickPanelController::bottomCenterOrigin(QSizeF size, const QRectF &vf) const
{
    const double w = size.width();
    const double h = size.height();
    const QPointF base = QuickBarGeometry::barOrigin(size, vf, bottomOffset);
    double x = base.x();
    double y = base.y();
    // In bottom-left space QRectF's bottom() is the maximum y.
    if (y + h > vf.bottom() - edgeMargin)
        y = vf.bottom() - edgeMargin - h;
    x = std::min(x, vf.right() - w - edgeMargin);
    // The left margin is applied after the right one, so it wins when the bar does not fit. With a
    // margin of 10, a bar 600 wide on a frame from 0 to 500 is first held to -110 and then set to
    // 10.
    x = std::max(x, vf.left() + edgeMargin);
    y = std::max(y, vf.top() + edgeMargin);
    return {x, y};
}

QPointF QuickPanelController::nearRectOrigin(QSizeF size, const QRectF &r, const QRectF &vf) const
{
    const double w = size.width();
    const double h = size.height();
    const QRectF rect = r.normalized();
    double x = rect.center().x() - w * 0.5;
    // In bottom-left space top() is the rectangle's lower edge, so this puts the bar below it.
    // With a gap of 12, a bar 100 high and a rectangle starting at y 500 give 388. Close to the
    // screen's lower edge the clamps below push the bar up, and it may then cover part of the
    // rectangle.
    double y = rect.top() - h - nearRectGap;
    x = std::min(x, vf.right() - w - edgeMargin);
    y = std::min(y, vf.bottom() - h - edgeMargin);
    x = std::max(x, vf.left() + edgeMargin);
    y = std::max(y, vf.top() + edgeMargin);
    return {x, y};
}

void QuickPanelController::slideBar(QPointF target, bool animated)
{
    // Any earlier slide ends first, or its ticks would pull the bar back towards the old target.
    m_slide.cancel();
    if (!m_panel)
        return;
    // In bottom-left space topLeft() is the corner with the smallest x and y, which is the same
    // point that setFrameOrigin() takes.
    const QPointF start = m_panel->frame().topLeft();
    if (animated && m_panel->isVisible() && start != target) {
        const qint64 started = m_env.clock->monotonicMs();
        m_slide = m_env.clock->callAfter(slideTickMs, this, [this, start, target, started] {
            slideTick(start, target, started);
        });
        return;
    }
    m_panel->setFrameOrigin(target);
}

void QuickPanelController::slideTick(QPointF start, QPointF target, qint64 startedMs)
{
    if (!m_panel)
        return;
    // Progress comes from elapsed time, not from a count of ticks, so late ticks do not lengthen
    // the slide. Capping at 1 makes the last step land exactly on the target.
    const double t =
            std::min(double(m_env.clock->monotonicMs() - startedMs) / (slideSeconds * 1000), 1.0);
    // A cubic ease-out: fast at first, then slowing. Halfway through the time, 1 - 0.5³ = 0.875 of
    // the distance is covered.
    const double e = 1 - std::pow(1 - t, 3);
    m_panel->setFrameOrigin(start + (target - start) * e);
    if (t >= 1)
        return;
    m_slide = m_env.clock->callAfter(slideTickMs, this, [this, start, target, startedMs] {
        slideTick(start, target, startedMs);
    });
}

// ---- Following the pointer and the desktop.

void QuickPanelController::startFollowing()
{
    if (m_following)
        return;
    m_following = true;
    m_desktop->startWatching();
}

void QuickPanelController::stopFollowing()
{
    // Cancelled before the early return, so no pending move outlives this call.
    m_followDebounce.cancel();
    if (!m_following)
        return;
    m_following = false;
    m_desktop->stopWatching();
}

void QuickPanelController::followMouse(QPointF location, bool buttonsDown)
{
    // Runs for every pointer move on the desktop: the common cases return
    // before anything is allocated.
    if (!m_panel || !m_panel->isVisible())
        return;
    if (m_desktop->screenCount() < 2)
        return;
    // A pressed button may mean a drag across screens, so the bar waits and a move already pending
    // is dropped.
    if (buttonsDown) {
        m_followDebounce.cancel();
        return;
    }
    if (m_panel->frame().contains(location))
        return;
    const std::optional<QuickBarScreen> screen = m_desktop->screenAt(location);
    if (!screen) {
        m_followDebounce.cancel();
        return;
    }
    // The bar's own screen has, by name, the same frame; another screen is
    // looked up (two screens may show the same area).
    const bool sameScreen = m_barScreen && *m_barScreen == screen->name;
    if (sameScreen || sameFrameAsBarScreen(screen->frame)) {
        m_followDebounce.cancel();
        return;
    }
    // Each further move on the other screen restarts the delay, so the bar follows only after the
    // pointer has rested there for followDelayMs.
    m_followDebounce.cancel();
    const QRectF frame = screen->frame;
    m_followDebounce =
            m_env.clock->callAfter(followDelayMs, this, [this, frame] { applyFollow(frame); });
}

void QuickPanelController::applyFollow(QRectF frame)
{
    // Everything is checked again when the delay ends, since the bar may have been hidden, a
    // button pressed or the pointer moved in between.
    if (!m_panel || !m_panel->isVisible() || m_desktop->mouseButtonsDown())
        return;
    const QPointF mouse = m_desktop->mouseLocation();
    if (m_panel->frame().contains(mouse))
        return;
    const std::optional<QuickBarScreen> screen = m_desktop->screenAt(mouse);
    // The move goes ahead only if the pointer is still on the screen it was scheduled for.
    if (!screen || screen->frame != frame)
        return;
    if (sameFrameAsBarScreen(frame))
        return;
    m_barScreen = screen->name;
    m_placement = Placement::bottomCenter;
    // An open dropdown is placed against the bar's old frame, so it closes before the bar moves
    // away.
    QuickBarDropdownController::shared().close();
    positionBar(true);
}

void QuickPanelController::handleAppActivated(std::optional<qint32> pid)
{
    if (!m_panel || !m_panel->isVisible() || !pid)
        return;
    // Activating the bar itself must not replace the foreground application the person came from.
    if (*pid == m_desktop->ownPid())
        return;
    const std::optional<ForegroundHint> &foreground = m_viewModel->foreground();
    // The same application activated again needs no new hint and no new pill.
    if (foreground && foreground->pid == *pid)
        return;
    const std::optional<ForegroundHint> app = m_desktop->runningApplication(*pid);
    if (!app)
        return;
    m_viewModel->setForeground(app);
    showWindowShotPill();
}

void QuickPanelController::handleScreenChange()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    const std::optional<QuickBarScreen> screen = screenUnderMouse();
    // The old name may belong to a screen that is gone. When it is cleared, positionBar() looks
    // under the pointer again and leaves the bar in place if it finds nothing.
    m_barScreen = screen ? std::optional(screen->name) : std::nullopt;
    // A remembered rectangle refers to the old screen layout, so the bar returns to the bottom
    // centre.
    m_placement = Placement::bottomCenter;
    QuickBarDropdownController::shared().close();
    positionBar(false);
}

// ---- Region and window shots.

void QuickPanelController::showWindowShotPill()
{
    QPointer<QuickPanelController> self(this);
    WindowShotController::shared().show(
            m_viewModel->foreground(),
            [self](const QByteArray &data, const std::optional<QRectF> &window) {
                if (self)
                    self->handleWindowShot(data, window);
            });
}

void QuickPanelController::beginRegionCapture()
{
    if (!m_panel || m_isCapturingRegion)
        return;
    // Set before the overlay starts: from here show() is ignored, toggle() hides and the dismiss
    // shortcut ends the capture.
    m_isCapturingRegion = true;
    WindowShotController::shared().hide();
    // The window stays visible to the window system with no opacity, and the next call keeps it
    // from taking clicks meant for the overlay. presentBar() reverses both.
    m_panel->setAlpha(0);
    m_panel->setIgnoresMouseEvents(true);
    QPointer<QuickPanelController> self(this);
    ScreenshotOverlay::shared().start(
            [self](std::optional<QByteArray> data, std::optional<QRectF> region) {
                if (self)
                    self->handleRegionResult(std::move(data), std::move(region));
            });
}

void QuickPanelController::handleRegionResult(std::optional<QByteArray> data,
                                              std::optional<QRectF> region)
{
    m_isCapturingRegion = false;
    if (data) {
        // The image is attached before the bar is measured, so resizeToFit() counts the row it
        // adds.
        m_viewModel->attachmentState()->addImage(*data, QStringLiteral("screenshot.png"),
                                                 QStringLiteral("image/png"));
        presentBar();
        resizeToFit();
        // Comes last because presentBar() resets the placement, and the position near the region
        // depends on the final size.
        if (region)
            moveBarNear(*region);
    } else {
        presentBar();
        resizeToFit();
    }
    showWindowShotPill();
    announceShown();
}

void QuickPanelController::moveBarNear(const QRectF &rect)
{
    if (!m_panel)
        return;
    m_placement = Placement::nearRect;
    m_nearRect = rect;
    if (const std::optional<QuickBarScreen> screen = firstScreenIntersecting(rect))
        m_barScreen = screen->name;
    positionBar(true);
}

void QuickPanelController::handleWindowShot(const QByteArray &data,
                                            const std::optional<QRectF> &window)
{
    // The image is attached even when no window frame came with it; only the move depends on the
    // frame.
    m_viewModel->attachmentState()->addImage(data, QStringLiteral("window.png"),
                                             QStringLiteral("image/png"));
    if (!window || !m_panel)
        return;
    const QList<QuickBarScreen> screens = m_desktop->screens();
    const double primaryHeight = screens.isEmpty() ? 0 : screens.first().frame.height();
    // The window's frame is flipped with the height of the first screen before it is compared with
    // the screens' frames, whereas a region is compared as it arrives. With no screens the height
    // is 0, nothing matches and the bar keeps its screen.
    const QRectF flipped = QuickBarGeometry::topLeftRect(*window, primaryHeight);
    if (const std::optional<QuickBarScreen> screen = firstScreenIntersecting(flipped))
        m_barScreen = screen->name;
    // Unlike a region shot, a window shot sends the bar to the bottom centre of that window's
    // screen, not next to the window.
    m_placement = Placement::bottomCenter;
    positionBar(true);
}

// ---- Shortcuts.

void QuickPanelController::registerShortcuts()
{
    if (m_shortcutsRegistered)
        return;
    m_shortcutsRegistered = true;
    platform::GlobalShortcuts &shortcuts = *m_env.shortcuts;
    shortcuts.registerName(
            toggleShortcut,
            platform::KeyCombination {Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
                                      Qt::Key_K});
    shortcuts.registerName(dismissShortcut,
                           platform::KeyCombination {Qt::NoModifier, Qt::Key_Escape});
    // Runs after both names are registered and before the toggle is enabled, so the toggle starts
    // out with its final combination.
    restoreDefaultShortcutOnce();
    QPointer<QuickPanelController> self(this);
    // The toggle acts on release, so the keys it leaves down never reach
    // the bar; Escape acts on the press.
    shortcuts.onKeyUp(toggleShortcut, [self] {
        if (self)
            self->toggle();
    });
    shortcuts.enable(toggleShortcut);
    shortcuts.onKeyDown(dismissShortcut, [self] {
        if (!self)
            return;
        // The grab takes Escape from every window, an open dropdown's too:
        // that Escape closes only the dropdown and gives the keyboard back
        // to the bar, which keeps its text and stays.
        QuickBarDropdownController &dropdowns = QuickBarDropdownController::shared();
        // The innermost thing open takes the Escape: first a capture, then a dropdown, then the
        // bar itself.
        if (self->m_isCapturingRegion) {
            ScreenshotOverlay::shared().finish(std::nullopt, std::nullopt);
        } else if (dropdowns.openID()) {
            dropdowns.close();
            if (self->m_panel && self->m_panel->isVisible())
                self->m_panel->makeKeyAndOrderFront();
        } else if (self->m_panel && self->m_panel->isVisible()) {
            self->m_viewModel->handleEscape();
        }
    });
    // Starts disabled; show() enables it when there is a bar to dismiss.
    shortcuts.disable(dismissShortcut);
}

void QuickPanelController::restoreDefaultShortcutOnce()
{
    platform::Defaults &defaults = *m_env.defaults;
    if (defaults.boolValue(restoreDefaultKey))
        return;
    // The mark is stored before the combination is looked at, so this step happens once per
    // defaults store whatever it finds. A shortcut cleared later therefore stays cleared.
    defaults.setValue(restoreDefaultKey, true);
    defaults.sync();
    if (m_env.shortcuts->combination(toggleShortcut))
        return;
    // Forgetting the recording brings the default back.
    m_env.shortcuts->setCombination(toggleShortcut, std::nullopt);
}

} // namespace vantor::app

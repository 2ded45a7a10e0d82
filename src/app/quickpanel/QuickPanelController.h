#pragma once

#include "app/quickpanel/QuickPanelViewModel.h"
#include "app/shell/QuickPanelEntry.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {
class Defaults;
class GlobalShortcuts;
} // namespace vantor::platform

namespace vantor::app {

// Frames, points and sizes below are in bottom-left space (origin at the
// bottom-left corner of the primary screen, y upwards); only the window
// layer turns them into the window system's top-left space.

// The bar's window: frameless, above the others, on every desktop; it takes
// the keyboard when shown.
class QuickBarPanelSurface
{
public:
    virtual ~QuickBarPanelSurface() = default;
    virtual QRectF frame() const = 0;
    virtual void setFrameOrigin(QPointF origin) = 0;
    virtual void setContentSize(QSizeF size) = 0;
    // The height the content asks for at the bar's width, laid out now;
    // none when the window has no content.
    virtual std::optional<double> fittingHeight() = 0;
    virtual bool isVisible() const = 0;
    // The bar has the keyboard.
    virtual bool isKey() const = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    // Activates the application, shows the window and gives it the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    virtual void orderFrontRegardless() = 0;
    virtual void makeKey() = 0;
    virtual void orderOut() = 0;
    // Local key presses of Escape while the bar has the keyboard; the handler
    // answers whether it took the key. An input method composing text in
    // the field keeps the key for itself.
    virtual void setEscapeHandler(std::function<bool()> handler) = 0;
    // The window system's id of the bar's window, which the window-shot
    // pill never takes for the application's; none when it has none.
    virtual std::optional<std::uint32_t> windowId() const { return std::nullopt; }
};

// One screen as the bar sees it.
struct QuickBarScreen
{
    QString name;
    QRectF frame;
    QRectF visibleFrame;
    bool operator==(const QuickBarScreen &) const = default;
};

// The desktop around the bar: screens, the pointer, applications and the
// windows that had the keyboard. While watching it reports pointer motion
// anywhere, screen changes and applications activated, started or ended.
class QuickBarDesktop : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The first is the primary screen.
    virtual QList<QuickBarScreen> screens() const = 0;
    virtual int screenCount() const = 0;
    // The first screen containing the point (maximum edges out), else the
    // primary, else none.
    virtual std::optional<QuickBarScreen> screenAt(QPointF point) const = 0;
    virtual std::optional<QuickBarScreen> screenNamed(const QString &name) const = 0;
    virtual QPointF mouseLocation() const = 0;
    virtual bool mouseButtonsDown() const = 0;
    // The application in front (not this one); none when there is none.
    virtual std::optional<ForegroundHint> frontmostApplication() const = 0;
    // A running application by process; none when it is gone.
    virtual std::optional<ForegroundHint> runningApplication(qint32 pid) const = 0;
    virtual qint32 ownPid() const = 0;
    // The window of another application that has the keyboard now.
    virtual std::optional<std::uint32_t> activeForeignWindow() const = 0;
    virtual void activateWindow(std::uint32_t window) = 0;
    // Pointer motion and application changes are reported only in between.
    virtual void startWatching() = 0;
    virtual void stopWatching() = 0;

    // The application's screens and the X11 desktop.
    static QuickBarDesktop *system(QObject *parent = nullptr);

Q_SIGNALS:
    void pointerMoved(QPointF location, bool buttonsDown);
    void screensChanged();
    void applicationActivated(std::optional<qint32> pid);
    void applicationsChanged();
};

// The quick bar's window side: it owns the bar's panel, shows, toggles and
// hides it, places it on the screen under the pointer and keeps it there as
// the pointer moves between screens, hands region and window shots to the
// view model and registers the two global shortcuts. GUI thread only.
class QuickPanelController : public QObject, public QuickPanelEntry
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)

public:
    static constexpr double barWidth = 680;
    static constexpr double minimumHeight = 52;
    static constexpr double heightWithoutScreen = 768;
    static constexpr double bottomOffset = 120;
    static constexpr double edgeMargin = 8;
    static constexpr double nearRectGap = 16;
    static constexpr qint64 followDelayMs = 50;
    static constexpr qint64 resizeDelayMs = 20;
    static constexpr qint64 settleAfterLoadMs = 40;
    static constexpr qint64 slideTickMs = 8;
    static constexpr double slideSeconds = 0.18;

    static inline const QString toggleShortcut = QStringLiteral("toggleQuickPanel");
    static inline const QString dismissShortcut = QStringLiteral("dismissQuickPanel");
    static inline const QString restoreDefaultKey =
            QStringLiteral("quickPanelShortcut.restoreDefault.v1");

    struct Environment
    {
        platform::Clock *clock = nullptr;
        // None: the system's.
        QuickBarDesktop *desktop = nullptr;
        // None: the process's registry and settings.
        platform::GlobalShortcuts *shortcuts = nullptr;
        platform::Defaults *defaults = nullptr;
        // Makes the panel for the view model; none: the QML window.
        std::function<std::unique_ptr<QuickBarPanelSurface>(QuickPanelViewModel &)> makePanel;
        QuickPanelViewModel::Environment viewModel;
    };

    static QuickPanelController &shared();

    explicit QuickPanelController(QObject *parent = nullptr);
    QuickPanelController(Environment environment, QObject *parent = nullptr);
    ~QuickPanelController() override;

    QuickPanelViewModel &viewModel() { return *m_viewModel; }
    QuickBarPanelSurface *panel() const { return m_panel.get(); }
    bool isShown() const { return m_panel && m_panel->isVisible(); }
    bool isCapturingRegion() const { return m_isCapturingRegion; }
    std::optional<QString> barScreenName() const { return m_barScreen; }
    bool isFollowing() const { return m_following; }
    bool isSliding() const { return m_slide.isActive(); }
    bool hasPendingFollow() const { return m_followDebounce.isActive(); }

    void show(const std::optional<QString> &prefill,
              const std::optional<ForegroundHint> &foreground) override;
    Q_INVOKABLE void hide() override;
    Q_INVOKABLE void toggle() override;
    // Defines both shortcuts and their handlers; once at launch.
    void registerShortcuts() override;

    // Re-fits the panel's height to its content and places it again.
    void resizeToFit();
    // One pointer move anywhere (the desktop's motion events).
    void followMouse(QPointF location, bool buttonsDown);
    void handleAppActivated(std::optional<qint32> pid);
    void handleScreenChange();

Q_SIGNALS:
    void isShownChanged();

private:
    enum class Placement { bottomCenter, nearRect };

    void presentBar();
    void createPanel();
    void installEscMonitor();
    bool handleEscKey();
    std::optional<QuickBarScreen> barScreen() const;
    std::optional<QuickBarScreen> screenUnderMouse() const;
    bool sameFrameAsBarScreen(const QRectF &frame) const;
    std::optional<QuickBarScreen> firstScreenIntersecting(const QRectF &rect) const;
    void positionBar(bool animated);
    QPointF bottomCenterOrigin(QSizeF size, const QRectF &vf) const;
    QPointF nearRectOrigin(QSizeF size, const QRectF &r, const QRectF &vf) const;
    void slideBar(QPointF target, bool animated);
    void slideTick(QPointF start, QPointF target, qint64 startedMs);
    void startFollowing();
    void stopFollowing();
    void applyFollow(QRectF frame);
    void beginRegionCapture();
    void handleRegionResult(std::optional<QByteArray> data, std::optional<QRectF> region);
    void moveBarNear(const QRectF &rect);
    void handleWindowShot(const QByteArray &data, const std::optional<QRectF> &window);
    void showWindowShotPill();
    void raiseBar();
    void scheduleResize();
    void restoreDefaultShortcutOnce();
    QCoro::Task<> loadAfterShow();
    void announceShown();

    Environment m_env;
    QuickBarDesktop *m_desktop = nullptr;
    std::unique_ptr<QuickPanelViewModel> m_viewModel;
    std::unique_ptr<QuickBarPanelSurface> m_panel;
    bool m_isCapturingRegion = false;
    std::optional<QString> m_barScreen;
    bool m_escMonitor = false;
    bool m_following = false;
    platform::ScheduledCall m_followDebounce;
    platform::ScheduledCall m_slide;
    platform::ScheduledCall m_settleAfterLoad;
    Placement m_placement = Placement::bottomCenter;
    QRectF m_nearRect;
    // The window that had the keyboard before the bar took it.
    std::optional<std::uint32_t> m_returnWindow;
    bool m_wasShown = false;
    bool m_shortcutsRegistered = false;
};

} // namespace vantor::app

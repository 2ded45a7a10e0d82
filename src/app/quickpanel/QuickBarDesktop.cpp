/*
 * Answers the quick bar's questions about screens, the pointer and other applications' windows,
 * and turns Qt's and the platform's notifications into QuickBarDesktop's signals. Qt counts y
 * downwards from the top of the primary screen, while the positions and frames handed out here
 * count upwards from its bottom, so they are converted through primaryHeight(). Screen and window
 * signals are connected on construction; the pointer monitor exists only between startWatching()
 * and stopWatching().
 */
#include "app/quickpanel/QuickPanelController.h"

#include "platform/DesktopWindows.h"
#include "platform/ForegroundApplication.h"
#include "platform/OverlayWindows.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vantor::app {

namespace {

// The application's screens in bottom-left space, and the X11 desktop.
class SystemDesktop final : public QuickBarDesktop
{
public:
    explicit SystemDesktop(QObject *parent)
        : QuickBarDesktop(parent)
    {
        // Only a GUI application has screens (qGuiApp would merely cast a
        // plain QCoreApplication).
        auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        // Leaving here also skips the window watcher's connections below, so without a GUI
        // application neither screen nor window changes are passed on.
        if (!application)
            return;
        // A new screen needs its own geometry connections, made before listeners hear of it. A
        // removed one needs no undoing: Qt drops the connections of a destroyed object.
        connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            watchScreen(screen);
            Q_EMIT screensChanged();
        });
        connect(application, &QGuiApplication::screenRemoved, this,
                &QuickBarDesktop::screensChanged);
        connect(application, &QGuiApplication::primaryScreenChanged, this,
                &QuickBarDesktop::screensChanged);
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen);
        connect(&m_windows, &platform::DesktopWindowWatcher::activeApplicationChanged, this,
                &QuickBarDesktop::applicationActivated);
        connect(&m_windows, &platform::DesktopWindowWatcher::clientListChanged, this,
                &QuickBarDesktop::applicationsChanged);
    }

    // The primary screen comes first whatever order Qt lists them in, so a caller that falls back
    // to the first entry, as the dropdown's boundsFor() does, gets the primary one.
    QList<QuickBarScreen> screens() const override
    {
        QList<QuickBarScreen> list;
        QScreen *primary = QGuiApplication::primaryScreen();
        if (!primary)
            return list;
        list.append(describe(primary));
        for (QScreen *screen : QGuiApplication::screens())
            if (screen != primary)
                list.append(describe(screen));
        return list;
    }

    int screenCount() const override { return int(QGuiApplication::screens().size()); }

    // A point on no screen falls to the primary one, so the result is empty only when there is no
    // primary screen.
    std::optional<QuickBarScreen> screenAt(QPointF point) const override
    {
        QScreen *primary = QGuiApplication::primaryScreen();
        if (!primary)
            return std::nullopt;
        if (contains(describe(primary).frame, point))
            return describe(primary);
        for (QScreen *screen : QGuiApplication::screens())
            if (screen != primary && contains(describe(screen).frame, point))
                return describe(screen);
        return describe(primary);
    }

    std::optional<QuickBarScreen> screenNamed(const QString &name) const override
    {
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == name)
                return describe(screen);
        return std::nullopt;
    }

    // On a primary screen 1080 high, Qt's (100, 200) becomes (100, 880).
    QPointF mouseLocation() const override
    {
        const QPoint global = QCursor::pos();
        return {double(global.x()), primaryHeight() - global.y()};
    }

    bool mouseButtonsDown() const override
    {
        // The platform is asked first, since QGuiApplication::mouseButtons() knows only the events
        // this application has received.
        if (const std::optional<platform::PointerState> pointer = platform::queryPointer())
            return pointer->buttonsDown;
        return QGuiApplication::mouseButtons() != Qt::NoButton;
    }

    std::optional<ForegroundHint> frontmostApplication() const override
    {
        const std::optional<platform::ForegroundApplication> active =
                platform::ForegroundApplication::active();
        if (!active)
            return std::nullopt;
        // The desktop's own entry for the process is preferred; an application without a pid, or
        // not in that list, is described by what the active window gave.
        if (active->pid)
            if (std::optional<ForegroundHint> app = runningApplication(*active->pid))
                return app;
        return ForegroundHint {active->pid, active->name, active->bundleId};
    }

    std::optional<ForegroundHint> runningApplication(qint32 pid) const override
    {
        // An empty bundle id becomes nullopt, so callers have one way to see that there is none.
        for (const platform::DesktopApplication &app : platform::desktopApplications())
            if (app.pid == pid)
                return ForegroundHint {app.pid, app.name,
                                       app.bundleID.isEmpty() ? std::nullopt
                                                              : std::optional(app.bundleID)};
        return std::nullopt;
    }

    qint32 ownPid() const override { return qint32(QCoreApplication::applicationPid()); }

    std::optional<std::uint32_t> activeForeignWindow() const override
    {
        // ForegroundApplication has none when the window is this process's.
        if (!platform::ForegroundApplication::active())
            return std::nullopt;
        return platform::activeDesktopWindow();
    }

    void activateWindow(std::uint32_t window) override { platform::activateDesktopWindow(window); }

    void startWatching() override
    {
        // A second monitor would report each move twice and leave the first one beyond
        // stopWatching()'s reach.
        if (m_pointer)
            return;
        m_pointer = new platform::GlobalPointerMonitor(this);
        connect(m_pointer, &platform::GlobalPointerMonitor::moved, this, [this] {
            // One round trip gives the position and the buttons.
            const std::optional<platform::PointerState> pointer = platform::queryPointer();
            if (!pointer)
                return;
            Q_EMIT pointerMoved(QPointF(pointer->x, primaryHeight() - pointer->y),
                                pointer->buttonsDown);
        });
        m_windows.start();
    }

    void stopWatching() override
    {
        delete m_pointer;
        // The null is what lets a later startWatching() make a new monitor.
        m_pointer = nullptr;
        m_windows.stop();
    }

private:
    static double primaryHeight()
    {
        QScreen *primary = QGuiApplication::primaryScreen();
        return primary ? primary->geometry().height() : 0;
    }

    // The rectangle's lower edge in Qt's space becomes its origin. With a primary height of 1080,
    // an available area at y 0 and 1040 high (a 40-pixel panel below it) gets y = 1080 - 1040 =
    // 40.
    static QRectF flipped(const QRect &rect)
    {
        return {double(rect.x()), primaryHeight() - (rect.y() + rect.height()),
                double(rect.width()), double(rect.height())};
    }

    static QuickBarScreen describe(QScreen *screen)
    {
        return {screen->name(), flipped(screen->geometry()), flipped(screen->availableGeometry())};
    }

    // QRectF::contains() would count both edges. Here the far edge is left out, so with two
    // screens 1920 wide side by side, x = 1920 belongs to the right one only.
    static bool contains(const QRectF &frame, QPointF point)
    {
        return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
                && point.y() < frame.bottom();
    }

    void watchScreen(QScreen *screen)
    {
        connect(screen, &QScreen::geometryChanged, this, &QuickBarDesktop::screensChanged);
        // The available area can change while the geometry stays the same, as when a desktop panel
        // is resized.
        connect(screen, &QScreen::availableGeometryChanged, this, &QuickBarDesktop::screensChanged);
    }

    platform::GlobalPointerMonitor *m_pointer = nullptr;
    platform::DesktopWindowWatcher m_windows;
};

} // namespace

QuickBarDesktop *QuickBarDesktop::system(QObject *parent)
{
    return new SystemDesktop(parent);
}

} // namespace vantor::app

/*
 * Finds the window of a target process, keeps a small clickable pill placed against it, and turns
 * a click into a picture of that window for the caller. show() leads to locate(), which looks at
 * once and then retries on a timer; a hit goes through showPill(), which makes or reuses the pill
 * and starts a chain of follow ticks. A click enters capture() and then the coroutine
 * runCapture(), which waits for the engine without blocking the GUI thread. The counter m_show
 * ties these delayed steps together: a retry or a capture that carries an older number has no
 * further effect on the target shown now.
 */
#include "app/quickpanel/WindowShotController.h"

#include "app/quickpanel/QuickPanelController.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "platform/ApplicationTeardown.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"
#include "platform/Thumbnails.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>

namespace vantor::app {

VANTOR_DEFINE_LOG(lcWindowShot, "quickpanel-windowshot")

namespace {

double pillPrimaryHeight()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

QQmlEngine &pillEngine()
{
    // The QPointer turns null once the engine is deleted, so a later call builds a new engine
    // instead of returning a dangling reference.
    static QPointer<QQmlEngine> engine;
    if (!engine) {
        engine = new QQmlEngine;
        engine->addImportPath(QStringLiteral("qrc:/"));
        platform::deleteEngineWithApplication(engine);
    }
    return *engine;
}

// The pill's QML window.
class PillWindow final : public QObject, public WindowShotPillSurface
{
    Q_OBJECT

public:
    static std::unique_ptr<WindowShotPillSurface> create(std::function<void()> onTap)
    {
        QQmlComponent component(
                &pillEngine(),
                QUrl(QStringLiteral("qrc:/Vantor/App/quickpanel/WindowShotPill.qml")));
        auto *window = qobject_cast<QQuickWindow *>(component.create());
        if (!window) {
            qCWarning(lcWindowShot) << "the pill could not be made:" << component.errorString();
            return nullptr;
        }
        return std::unique_ptr<WindowShotPillSurface>(new PillWindow(window, std::move(onTap)));
    }
    ~PillWindow() override
    {
        // The QML window can outlive this object until the event loop deletes it, so its signals
        // are cut first and a late tap cannot arrive here.
        QObject::disconnect(m_window, nullptr, this, nullptr);
        m_window->hide();
        // Later, unless the application goes: no event loop would delete it.
        if (platform::isApplicationTearingDown())
            delete m_window;
        else
            m_window->deleteLater();
    }

    void setContent(const QString &appName, const QImage &icon) override
    {
        QString source;
        if (!icon.isNull()) {
            source = ThumbnailGenerator::pngDataAddress(
                    icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        m_window->setProperty("appName", appName);
        m_window->setProperty("iconSource", source);
        // The pill's size follows its caption.
        const QSizeF fitting(m_window->property("fittingWidth").toDouble(),
                             m_window->property("fittingHeight").toDouble());
        m_window->resize(int(std::lround(std::max(60.0, fitting.width()))),
                         int(std::lround(std::max(30.0, fitting.height()))));
    }
    QSizeF size() const override { return m_window->size(); }
    // Flips the bottom-left origin into Qt's top-left one, using the pill's current height, so the
    // size must be final by now. On a screen 1080 high, a pill 30 high with origin y 700 gets its
    // top at 1080 - 700 - 30 = 350.
    void setFrameOrigin(QPointF origin) override
    {
        m_window->setPosition(
                int(std::lround(origin.x())),
                int(std::lround(pillPrimaryHeight() - origin.y() - m_window->height())));
    }
    void orderFrontRegardless() override
    {
        if (!m_window->isVisible()) {
            m_window->show();
            platform::keepAboveOnEveryDesktop(*m_window);
        }
        m_window->raise();
    }
    void orderOut() override { m_window->hide(); }
    std::optional<std::uint32_t> windowId() const override
    {
        return std::uint32_t(m_window->winId());
    }

public Q_SLOTS:
    void tapped()
    {
        if (m_onTap)
            m_onTap();
    }

private:
    PillWindow(QQuickWindow *window, std::function<void()> onTap)
        : m_window(window)
        , m_onTap(std::move(onTap))
    {
        m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
        m_window->setColor(Qt::transparent);
        m_window->create();
        platform::keepAboveOnEveryDesktop(*m_window);
        // The string form of connect is needed because tapped() is declared in QML and has no C++
        // member pointer.
        QObject::connect(m_window, SIGNAL(tapped()), this, SLOT(tapped()));
    }

    QQuickWindow *m_window = nullptr;
    std::function<void()> m_onTap;
};

} // namespace

WindowShotController &WindowShotController::shared()
{
    static QPointer<WindowShotController> controller;
    return platform::applicationInstance(controller,
                                         [] { return new WindowShotController(Environment {}); });
}

WindowShotController::WindowShotController(Environment environment, QObject *parent)
    : QObject(parent)
{
    setEnvironment(std::move(environment));
}

WindowShotController::~WindowShotController()
{
    m_follow.cancel();
    m_retry.cancel();
}

// Hides first, so that no pill or timer made with the old environment lives on under the new one.
// Each entry left unset then gets its default, which is why the other methods call these functions
// without testing them.
void WindowShotController::setEnvironment(Environment environment)
{
    hide();
    m_env = std::move(environment);
    if (!m_env.clock)
        m_env.clock = &platform::Clock::system();
    if (!m_env.engine)
        m_env.engine = QuickPanelEngine::overClient(std::make_shared<DaemonClient>());
    if (!m_env.windows)
        m_env.windows = [] { return platform::stackedClientWindows(); };
    if (!m_env.primaryScreen)
        m_env.primaryScreen = [] {
            QScreen *primary = QGuiApplication::primaryScreen();
            return primary ? primary->geometry() : QRect();
        };
    if (!m_env.barWindow)
        m_env.barWindow = []() -> std::optional<std::uint32_t> {
            QuickBarPanelSurface *panel = QuickPanelController::shared().panel();
            return panel ? panel->windowId() : std::nullopt;
        };
    if (!m_env.iconOf)
        m_env.iconOf = [](const QString &name) {
            return QuickPanelController::shared().viewModel().iconOfApp(name);
        };
    if (!m_env.makePill)
        m_env.makePill = &PillWindow::create;
    if (!m_env.openSettings)
        m_env.openSettings = [](int pane) {
            Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant(pane));
        };
}

void WindowShotController::show(const std::optional<ForegroundHint> &foreground,
                                OnCapture onCapture)
{
    if (!foreground || !foreground->pid || !foreground->appName) {
        hide();
        return;
    }
    // A pill already on screen and its follow timer are kept when the target changes; locate()
    // then gives the same pill its new content and place.
    m_targetPID = foreground->pid;
    m_targetApp = *foreground->appName;
    m_onCapture = std::move(onCapture);
    const quint64 show = ++m_show;
    // A retry of an earlier target stops here rather than at its next
    // attempt.
    m_retry.cancel();
    locate(*m_targetPID, m_targetApp, 0, show);
}

void WindowShotController::hide()
{
    // Taking a new number cuts off a running capture, whose picture is then dropped. m_isCapturing
    // is left as it is: the coroutine clears it when it ends, so a quick hide and show cannot
    // start a second capture beside the first.
    ++m_show;
    m_follow.cancel();
    m_retry.cancel();
    if (std::unique_ptr<WindowShotPillSurface> panel = std::move(m_panel))
        panel->orderOut();
    m_targetPID.reset();
    m_onCapture = nullptr;
    m_missCount = 0;
}

QSet<std::uint32_t> WindowShotController::ownWindowNumbers() const
{
    QSet<std::uint32_t> own;
    if (m_panel)
        if (const std::optional<std::uint32_t> id = m_panel->windowId(); id && *id > 0)
            own.insert(*id);
    if (const std::optional<std::uint32_t> id = m_env.barWindow(); id && *id > 0)
        own.insert(*id);
    return own;
}

// Reads the window list afresh on each call and shifts it so that the primary screen's corner is
// the origin. With that corner at (1920, 0), a window at (2000, 50) becomes (80, 50).
std::optional<QRectF> WindowShotController::windowRect(qint32 pid) const
{
    const QSet<std::uint32_t> own = ownWindowNumbers();
    const QPoint corner = m_env.primaryScreen().topLeft();
    QList<WindowInfo> infos;
    for (const platform::StackedWindow &window : m_env.windows()) {
        if (own.contains(window.window))
            continue;
        infos.append({window.pid, window.layer, QRectF(window.frame.translated(-corner))});
    }
    return WindowPicker::pick(pid, infos, minimumSide);
}

// Attempts count from 0 to 5, so a window that never appears is looked for six times, the last
// about 600 ms after the first; then hide() also removes a pill left from an earlier target.
void WindowShotController::locate(qint32 pid, QString name, int attempt, quint64 show)
{
    if (show != m_show || !m_targetPID || *m_targetPID != pid)
        return;
    if (const std::optional<QRectF> window = windowRect(pid)) {
        m_missCount = 0;
        showPill(name, *window);
        // A running timer is left alone, so repeated shows neither restart the interval nor add a
        // second chain.
        if (!m_follow.isActive())
            scheduleFollow();
        return;
    }
    if (attempt >= locateAttempts - 1) {
        hide();
        return;
    }
    m_retry = m_env.clock->callAfter(locateDelayMs, this, [this, pid, name, attempt, show] {
        locate(pid, name, attempt + 1, show);
    });
}

void WindowShotController::showPill(const QString &name, const QRectF &window)
{
    if (!m_panel) {
        QPointer<WindowShotController> self(this);
        m_panel = m_env.makePill([self] {
            if (self)
                self->capture();
        });
        if (!m_panel)
            return;
    }
    // Content comes before position, since the content decides the pill's size and the position is
    // computed from that size.
    m_panel->setContent(name, m_env.iconOf(name));
    positionPill(window);
    m_panel->orderFrontRegardless();
}

void WindowShotController::positionPill(const QRectF &window)
{
    if (!m_panel)
        return;
    const double primaryHeight = m_env.primaryScreen().height();
    m_panel->setFrameOrigin(
            QuickBarGeometry::pillOrigin(window, primaryHeight, m_panel->size(), 4, 6));
}

void WindowShotController::scheduleFollow()
{
    m_follow.cancel();
    m_follow = m_env.clock->callAfter(followIntervalMs, this, [this] {
        followTick();
        // A tick may have called hide(), which clears both; the chain then ends here instead of
        // arming itself again.
        if (m_targetPID && m_panel)
            scheduleFollow();
    });
}

void WindowShotController::followTick()
{
    if (!m_targetPID || !m_panel)
        return;
    const std::optional<QRectF> window = windowRect(*m_targetPID);
    if (!window) {
        // Only misses in a row count: two misses and a hit start again from 0, while the third in
        // a row hides the pill. Until then it stays where it was last placed.
        if (++m_missCount >= missesBeforeHiding)
            hide();
        return;
    }
    m_missCount = 0;
    positionPill(*window);
}

void WindowShotController::capture()
{
    if (m_isCapturing || !m_targetPID)
        return;
    m_isCapturing = true;
    runCapture(*m_targetPID, m_targetApp, m_show);
}

// The process, name and show number are taken by value because the coroutine runs on after its
// caller has returned. The local engine pointer keeps the engine alive across the wait, and after
// each wait members are reached only once `self` has been checked.
QCoro::Task<> WindowShotController::runCapture(qint32 pid, QString app, quint64 show)
{
    QPointer<WindowShotController> self(this);
    const std::shared_ptr<QuickPanelEngine> engine = m_env.engine;
    std::optional<QByteArray> image;
    // Carries the refusal out of the handler, since C++ does not allow co_await inside a catch
    // block.
    bool denied = false;
    try {
        image = co_await engine->captureWindow(pid, app, std::nullopt);
    } catch (const DaemonClientError &error) {
        denied = error.errorCase() == DaemonClientError::Case::screenRecordingDenied;
    } catch (...) {
        // Unreachable engine, no window, a failed capture: the pill stays
        // and can be clicked again.
    }
    if (!self)
        co_return;
    if (denied) {
        try {
            co_await engine->requestPermission(QStringLiteral("screen_recording"));
        } catch (...) {
            // The settings pane explains what to do either way.
        }
        if (!self)
            co_return;
        self->m_env.openSettings(permissionsPane);
    }
    self->m_isCapturing = false;
    // Handed only to the showing it began under: a later one belongs to
    // another bar session, maybe another application.
    if (image && show == self->m_show && self->m_onCapture) {
        // Called through a copy, because the receiver may call hide() or show(), which would
        // replace m_onCapture while it runs. The rectangle is looked up now, so it can be none
        // although the picture arrived.
        const OnCapture onCapture = self->m_onCapture;
        onCapture(*image, self->windowRect(pid));
    }
}

} // namespace vantor::app

#include "WindowShotController.moc"

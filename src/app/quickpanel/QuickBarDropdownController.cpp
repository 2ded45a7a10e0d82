/*
 * Shows at most one dropdown window beside the quick bar, sized by the height its content reports.
 * toggle() leads to open(), which closes the former dropdown, makes a surface, hooks up its
 * callbacks and asks for a height; each reported height goes through place(), and the first also
 * shows the window and gives it the keyboard. Escape, loss of the keyboard and a dismiss request
 * all end in close(). The panel number ties callbacks and the fallback timer to the panel they
 * were made for. Frames use bottom-left space, which DropdownWindow converts to Qt's top-left
 * space.
 */
#include "app/quickpanel/QuickBarDropdownController.h"

#include "platform/ApplicationTeardown.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace vantor::app {

VANTOR_DEFINE_LOG(lcQuickBarDropdown, "quickpanel-dropdown")

namespace {

double dropdownPrimaryHeight()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

// The dropdown's QML window; its content is made in the engine of the
// component the picker handed over, so it sees the picker's context.
class DropdownWindow final : public QObject, public QuickBarDropdownSurface
{
    Q_OBJECT

public:
    static std::unique_ptr<QuickBarDropdownSurface> create(QQmlComponent *content,
                                                           std::function<void()> dismiss)
    {
        // The content's engine is needed to make the window. With no content, or content tied to
        // no engine, the caller gets null and open() gives up.
        QQmlEngine *engine = content ? qmlEngine(content) : nullptr;
        if (!engine) {
            qCWarning(lcQuickBarDropdown) << "a dropdown without content or engine";
            return nullptr;
        }
        QQmlComponent component(
                engine,
                QUrl(QStringLiteral("qrc:/Vantor/App/quickpanel/QuickBarDropdownWindow.qml")));
        QObject *made = component.createWithInitialProperties(
                {{QStringLiteral("content"), QVariant::fromValue<QObject *>(content)}});
        // The root object must be a QQuickWindow. A null result and a root of another type both
        // end here, and deleting null does nothing.
        auto *window = qobject_cast<QQuickWindow *>(made);
        if (!window) {
            qCWarning(lcQuickBarDropdown)
                    << "the dropdown's window could not be made:" << component.errorString();
            delete made;
            return nullptr;
        }
        return std::unique_ptr<QuickBarDropdownSurface>(
                new DropdownWindow(window, std::move(dismiss)));
    }

    ~DropdownWindow() override
    {
        // Its content may still run a handler as it goes.
        m_window->removeEventFilter(this);
        // The window may outlive this object until the event loop deletes it, so none of its
        // signals may reach here any more.
        QObject::disconnect(m_window, nullptr, this, nullptr);
        m_window->hide();
        // Later, unless the application goes: no event loop would delete it.
        if (platform::isApplicationTearingDown())
            delete m_window;
        else
            m_window->deleteLater();
    }

    // On a primary screen 1080 high, a window at y 100 and 300 high has its origin at 1080 - 400 =
    // 680.
    QRectF frame() const override
    {
        const QRect g = m_window->geometry();
        return {double(g.x()), dropdownPrimaryHeight() - (g.y() + g.height()), double(g.width()),
                double(g.height())};
    }
    void setContentSize(QSizeF size) override
    {
        // Resizing keeps the top-left corner in the window system's space,
        // so the bottom-left origin is set again after it.
        const QRectF before = frame();
        m_window->resize(int(std::lround(size.width())), int(std::lround(size.height())));
        setFrameOrigin(before.topLeft());
    }
    // The inverse of frame(): origin 680 and height 300 give 1080 - 680 - 300 = 100. It reads the
    // window's present height, so a new size has to be set before the origin.
    void setFrameOrigin(QPointF origin) override
    {
        m_window->setPosition(
                int(std::lround(origin.x())),
                int(std::lround(dropdownPrimaryHeight() - origin.y() - m_window->height())));
    }
    void orderFrontRegardless() override
    {
        // The request to stay above on every desktop is repeated whenever a hidden window is
        // shown; one already visible is only raised.
        if (!m_window->isVisible()) {
            m_window->show();
            platform::keepAboveOnEveryDesktop(*m_window);
        }
        m_window->raise();
    }
    void makeKey() override { m_window->requestActivate(); }
    void orderOut() override { m_window->hide(); }
    // Reads the height on demand instead of waiting for heightReported, so the dropdown can be
    // placed within open(). A property that is missing or not a number reads as 0, which
    // placement() lifts to the minimum height.
    void layoutNow() override
    {
        if (onHeight)
            onHeight(m_window->property("naturalHeight").toDouble());
    }

protected:
    // Takes Escape before the window handles it, and returning true keeps it from the content.
    // Other keys and events pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        if (onEscape)
            onEscape();
        return true;
    }

private:
    DropdownWindow(QQuickWindow *window, std::function<void()> dismiss)
        : m_window(window)
        , m_dismiss(std::move(dismiss))
    {
        m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_window->setColor(Qt::transparent);
        m_window->create();
        platform::keepAboveOnEveryDesktop(*m_window);
        m_window->installEventFilter(this);
        // A window that has not yet been active cannot lose the keyboard, so an inactive report
        // counts only after an active one. Without this, a change on the way to being shown could
        // close the dropdown.
        QObject::connect(m_window, &QWindow::activeChanged, this, [this] {
            if (m_window->isActive()) {
                m_wasActive = true;
            } else if (m_wasActive && onResignKey) {
                m_wasActive = false;
                onResignKey();
            }
        });
        // The signals are declared in QML, so no C++ member pointer exists for them and they are
        // connected by signature. That needs real slots, hence Q_OBJECT in this source file and
        // the .moc included at its end.
        QObject::connect(m_window, SIGNAL(heightReported(double)), this,
                         SLOT(reportHeight(double)));
        QObject::connect(m_window, SIGNAL(dismissRequested()), this, SLOT(requestDismiss()));
    }

public Q_SLOTS:
    // The QML window's signals, connected by name.
    void reportHeight(double height)
    {
        if (onHeight)
            onHeight(height);
    }
    void requestDismiss()
    {
        if (m_dismiss)
            m_dismiss();
    }

private:
    QQuickWindow *m_window = nullptr;
    std::function<void()> m_dismiss;
    bool m_wasActive = false;
};

} // namespace

// The empty Environment makes setEnvironment() fill in the system clock, the real bar, the
// system's screens and DropdownWindow.
QuickBarDropdownController &QuickBarDropdownController::shared()
{
    static QPointer<QuickBarDropdownController> controller;
    return platform::applicationInstance(
            controller, [] { return new QuickBarDropdownController(Environment {}); });
}

QuickBarDropdownController *QuickBarDropdownController::create(QQmlEngine *, QJSEngine *)
{
    QuickBarDropdownController *controller = &shared();
    // Without this the QML engine could take ownership of the shared object and delete it while
    // C++ still uses it.
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

QuickBarDropdownController::QuickBarDropdownController(Environment environment, QObject *parent)
    : QObject(parent)
{
    setEnvironment(std::move(environment));
}

QuickBarDropdownController::~QuickBarDropdownController()
{
    m_fallback.cancel();
}

void QuickBarDropdownController::setEnvironment(Environment environment)
{
    // Closes with the old environment, whose clock stamps the closing. On construction nothing is
    // open yet, so the clock, still unset, is not touched.
    close();
    m_env = std::move(environment);
    if (!m_env.clock)
        m_env.clock = &platform::Clock::system();
    if (!m_env.bar)
        m_env.bar = [] { return QuickPanelController::shared().panel(); };
    if (!m_env.screens) {
        QuickBarDesktop *desktop = QuickBarDesktop::system(this);
        m_env.screens = [desktop] { return desktop->screens(); };
    }
    if (!m_env.makePanel)
        m_env.makePanel = &DropdownWindow::create;
}

QuickBarPanelSurface *QuickBarDropdownController::bar() const
{
    return m_env.bar();
}

// Gives the keyboard back to the bar, but only to a visible one: a bar hidden meanwhile is not
// brought back.
void QuickBarDropdownController::raiseBar()
{
    QuickBarPanelSurface *panel = bar();
    if (panel && panel->isVisible())
        panel->makeKeyAndOrderFront();
}

void QuickBarDropdownController::setOpenID(std::optional<QString> id)
{
    // Listeners hear real changes only; closing when nothing is open emits nothing.
    if (m_openID == id)
        return;
    m_openID = std::move(id);
    Q_EMIT openIDChanged();
}

// The same id closes and returns the keyboard to the bar; another id goes to open(), which closes
// the present dropdown itself.
void QuickBarDropdownController::toggle(const QString &id, Side side, QQmlComponent *content)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_openID && *m_openID == id) {
        close();
        raiseBar();
        return;
    }
    open(id, side, content);
}

void QuickBarDropdownController::open(const QString &id, Side side, QQmlComponent *content)
{
    // A click on the trigger of the open dropdown first takes the keyboard
    // from it (which closes it): the click's own action that follows is
    // not an opening.
    const qint64 now = m_env.clock->monotonicMs();
    // The test must come before close(), which overwrites m_lastCloseID: reopening the id that is
    // open now would otherwise refuse itself. After a close at 5000 ms, the same id is ignored
    // until 5000 + reopenGuardMs, while other ids open at once.
    if (m_lastCloseID && *m_lastCloseID == id && m_lastCloseAt
        && now - *m_lastCloseAt < reopenGuardMs)
        return;
    close();
    if (!bar())
        return;
    m_currentSide = side;
    m_panelShown = false;

    // Every callback belongs to this panel: once it is closed (or another
    // has replaced it) they do nothing.
    QPointer<QuickBarDropdownController> self(this);
    const quint64 number = ++m_panelNumber;
    // Gives the controller only while it lives and this panel is the open one. m_panel is still
    // null while the surface is being made, so a dismiss request in that time does nothing.
    const auto current = [self, number]() -> QuickBarDropdownController * {
        return self && self->m_panel && self->m_panelNumber == number ? self.data() : nullptr;
    };
    std::unique_ptr<QuickBarDropdownSurface> panel = m_env.makePanel(content, [current] {
        if (QuickBarDropdownController *owner = current())
            owner->dismiss();
    });
    if (!panel)
        return;
    panel->onHeight = [current](double height) {
        if (QuickBarDropdownController *owner = current()) {
            Q_ASSERT(QThread::currentThread() == owner->thread());
            owner->place(height);
        }
    };
    // Unlike Escape, this does not raise the bar: the keyboard has gone elsewhere, and raising the
    // bar would take it back.
    panel->onResignKey = [current] {
        if (QuickBarDropdownController *owner = current()) {
            Q_ASSERT(QThread::currentThread() == owner->thread());
            owner->close();
        }
    };
    panel->onEscape = [current] {
        if (QuickBarDropdownController *owner = current()) {
            owner->close();
            owner->raiseBar();
        }
    };
    // Must be stored before layoutNow(), since current() refuses callbacks while m_panel is null
    // and the height would be lost.
    m_panel = std::move(panel);
    setOpenID(id);
    // Usually the content knows its height at once, which places and shows
    // the dropdown now.
    m_panel->layoutNow();
    // Showing the panel may already have led to its closing or replacement; a timer started now
    // would then belong to the wrong panel.
    if (!m_panel || m_panelNumber != number)
        return;
    // Content that has reported no height by then is shown at fallbackHeight; later reports still
    // resize it through place().
    m_fallback = m_env.clock->callAfter(fallbackDelayMs, this, [this, number] {
        if (m_panel && m_panelNumber == number && !m_panelShown)
            place(fallbackHeight);
    });
}

// The first screen the bar touches wins, not the one it covers most. Without a match the first
// screen serves, and without screens the bar's own frame.
QRectF QuickBarDropdownController::boundsFor(const QRectF &barFrame) const
{
    const QList<QuickBarScreen> screens = m_env.screens();
    for (const QuickBarScreen &screen : screens)
        if (screen.frame.intersects(barFrame))
            return screen.visibleFrame;
    if (!screens.isEmpty())
        return screens.first().visibleFrame;
    return barFrame;
}

QRectF QuickBarDropdownController::placement(const QRectF &barFrame, const QRectF &bounds,
                                             Side side, double height)
{
    // Bottom-left space: QRectF's top() is the minimum y, bottom() the
    // maximum.
    const double h = std::min(maximumHeight, std::max(minimumHeight, height));
    double x =
            side == Trailing ? barFrame.right() - width - sideInset : barFrame.left() + sideInset;
    // The inner max matters when the bounds are narrower than the dropdown and its margins: the
    // upper limit then falls to the lower one, and the left margin wins. Were width 300 and the
    // margin 8, bounds from 0 to 1920 would keep x between 8 and 1612.
    x = std::min(std::max(x, bounds.left() + screenMargin),
                 std::max(bounds.right() - width - screenMargin, bounds.left() + screenMargin));
    double y = barFrame.bottom() + gapAboveBar;
    // When there is too little room above the bar, the dropdown slides down and may cover it.
    if (y + h > bounds.bottom() - screenMargin)
        y = bounds.bottom() - screenMargin - h;
    // Applied last, so in bounds too short for the dropdown the lower margin is kept and the upper
    // end sticks out.
    y = std::max(y, bounds.top() + screenMargin);
    return {x, y, width, h};
}

void QuickBarDropdownController::place(double height)
{
    if (!m_panel)
        return;
    QuickBarPanelSurface *barPanel = bar();
    if (!barPanel)
        return;
    const QRectF barFrame = barPanel->frame();
    const QRectF target = placement(barFrame, boundsFor(barFrame), m_currentSide, height);
    // Unchanged frames set nothing: the content reports its height at
    // every layout.
    const QRectF current = m_panel->frame();
    // Size before origin: resizing moves the edges in Qt's space, so the frame is read again
    // before the origins are compared.
    if (current.size() != target.size())
        m_panel->setContentSize(target.size());
    if (m_panel->frame().topLeft() != target.topLeft())
        m_panel->setFrameOrigin(target.topLeft());
    if (!m_panelShown) {
        // Set before the window is shown, so a height reported while showing only adjusts the
        // frame and does not show it again.
        m_panelShown = true;
        m_panel->orderFrontRegardless();
        m_panel->makeKey();
    }
}

// Can be called at any time: with nothing open it only cancels the timer and resets state. The id
// and time are noted first, because open() uses them to tell a click that closed the dropdown from
// one meant to open it.
void QuickBarDropdownController::close()
{
    if (m_openID) {
        m_lastCloseID = m_openID;
        m_lastCloseAt = m_env.clock->monotonicMs();
    }
    m_fallback.cancel();
    // Emptying m_panel before orderOut() is what makes current() refuse the callbacks that hiding
    // sets off.
    if (std::unique_ptr<QuickBarDropdownSurface> panel = std::move(m_panel)) {
        // Its callbacks see it is no longer the open one, so going away
        // never closes again; it is deleted once back in the event loop,
        // since this may run inside one of its own handlers (or as the call
        // is dropped, when the controller or the application goes first).
        panel->orderOut();
        // Once this block ends, the queued call holds the last reference, so the surface is
        // deleted whether the call runs or is dropped.
        std::shared_ptr<QuickBarDropdownSurface> retired(std::move(panel));
        QMetaObject::invokeMethod(
                this, [retired]() mutable { retired.reset(); }, Qt::QueuedConnection);
    }
    m_panelShown = false;
    setOpenID(std::nullopt);
}

// The content's own way to close, which also hands the keyboard back to the bar as Escape does.
void QuickBarDropdownController::dismiss()
{
    close();
    raiseBar();
}

} // namespace vantor::app

#include "QuickBarDropdownController.moc"

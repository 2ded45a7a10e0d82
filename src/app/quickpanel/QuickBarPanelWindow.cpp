/*
 * Puts the quick bar on the desktop as a QML window and answers the panel surface calls that the
 * controller makes. create() loads the QML, hands it the view model and wraps the resulting
 * window, which the wrapper then owns. Positions pass through primaryHeight() in both directions,
 * because callers count y upwards from the bottom and the window system counts it downwards.
 * Height, opacity and visibility all feed updateShape(), which picks the visible outline for a
 * desktop with or without a compositor. Key presses reach the installed Escape handler through an
 * event filter on the window.
 */
#include "app/quickpanel/QuickBarPanelWindow.h"

#include "platform/ApplicationTeardown.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>

namespace vantor::app {

VANTOR_DEFINE_LOG(lcQuickBarWindow, "quickpanel-window")

namespace {

QQmlEngine &ownEngine()
{
    // The QPointer turns null when the engine is destroyed, so a later call builds a new engine
    // instead of returning a dangling one.
    static QPointer<QQmlEngine> engine;
    if (!engine) {
        engine = new QQmlEngine;
        engine->addImportPath(QStringLiteral("qrc:/"));
        platform::deleteEngineWithApplication(engine);
    }
    return *engine;
}

// The card's rounded outline as horizontal strips, for a desktop without a
// compositor, where transparent corners would show black.
QList<QRect> roundedRect(const QRect &rect, int radius)
{
    // Half the shorter side is the largest radius that fits: a rectangle 30 high asked for 20 gets
    // 15. Without this the middle strip would have a negative height.
    radius = std::min({radius, rect.height() / 2, rect.width() / 2});
    if (radius <= 0)
        return {rect};
    QList<QRect> strips {
            QRect(rect.x(), rect.y() + radius, rect.width(), rect.height() - 2 * radius)};
    for (int row = 0; row < radius; ++row) {
        const double dy = radius - row - 0.5;
        // The inset is measured at the middle of the pixel row. With radius 20, row 0 has dy 19.5
        // and an inset of 16, while row 19 has dy 0.5 and an inset of 0.
        const int inset = int(std::lround(radius - std::sqrt(double(radius) * radius - dy * dy)));
        strips.append(QRect(rect.x() + inset, rect.y() + row, rect.width() - 2 * inset, 1));
        // QRect's bottom() is the last row inside the rectangle, so the same row offset mirrors
        // the top strip without a further correction.
        strips.append(QRect(rect.x() + inset, rect.bottom() - row, rect.width() - 2 * inset, 1));
    }
    return strips;
}

// Children are polished before their parent, so a row or column adds up sizes that are already
// final. The other order would measure the parent from stale children.
void polishTree(QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        polishTree(child);
    item->ensurePolished();
}

} // namespace

std::unique_ptr<QuickBarPanelSurface> QuickBarPanelWindow::create(QuickPanelViewModel &viewModel,
                                                                  QQmlEngine *engine)
{
    QQmlComponent component(engine ? engine : &ownEngine(),
                            QUrl(QStringLiteral("qrc:/Vantor/App/quickpanel/QuickBarWindow.qml")));
    if (!component.isReady()) {
        qCWarning(lcQuickBarWindow)
                << "the quick bar's window could not be made:" << component.errorString();
        return nullptr;
    }
    // The view model is passed as an initial property so that bindings in the QML can read it from
    // their first evaluation.
    QObject *made = component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(&viewModel)}});
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcQuickBarWindow)
                << "the quick bar's window could not be made:" << component.errorString();
        // The cast also fails when an object was made whose root is not a window; that object has
        // no other owner here. Deleting null is harmless.
        delete made;
        return nullptr;
    }
    return std::unique_ptr<QuickBarPanelSurface>(new QuickBarPanelWindow(window));
}

QuickBarPanelWindow::QuickBarPanelWindow(QQuickWindow *window)
    : m_window(window)
{
    m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                       | Qt::NoDropShadowWindowHint);
    m_window->setColor(Qt::transparent);
    // Creates the native window now, while it is still hidden.
    m_window->create();
    platform::keepAboveOnEveryDesktop(*m_window);
    m_view = m_window->findChild<QQuickItem *>(QStringLiteral("quickPanelView"));
    m_window->installEventFilter(this);
    // The strips of the rounded outline are computed from the window's size, so a new height needs
    // a new outline.
    QObject::connect(m_window, &QWindow::heightChanged, this, [this] { updateShape(); });
}

QuickBarPanelWindow::~QuickBarPanelWindow()
{
    delete m_window;
}

double QuickBarPanelWindow::primaryHeight()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

QRectF QuickBarPanelWindow::frame() const
{
    const QRect g = m_window->geometry();
    // With a primary screen 1080 high, a window at y 900 and 100 high has its lower edge at 1080 -
    // 1000 = 80.
    return {double(g.x()), primaryHeight() - (g.y() + g.height()), double(g.width()),
            double(g.height())};
}

// The inverse of frame(): origin y 80 with height 100 on a 1080 high primary screen gives window y
// 900. It uses the current height, so a size change has to come before the move.
void QuickBarPanelWindow::setFrameOrigin(QPointF origin)
{
    const int height = m_window->height();
    m_window->setPosition(int(std::lround(origin.x())),
                          int(std::lround(primaryHeight() - origin.y() - height)));
}

// Resizing keeps the window's top-left corner, so the lower edge moves. The caller has to set the
// origin again to keep the bar on its baseline.
void QuickBarPanelWindow::setContentSize(QSizeF size)
{
    m_window->resize(int(std::lround(size.width())), int(std::lround(size.height())));
}

std::optional<double> QuickBarPanelWindow::fittingHeight()
{
    if (!m_view)
        return std::nullopt;
    // Rows and columns lay out when the window next polishes; the bar is
    // measured before that, so they lay out now, innermost first.
    polishTree(m_view);
    return m_view->implicitHeight();
}

bool QuickBarPanelWindow::isVisible() const
{
    return m_window->isVisible();
}

bool QuickBarPanelWindow::isKey() const
{
    return m_window->isActive();
}

void QuickBarPanelWindow::setAlpha(double alpha)
{
    // Only full transparency counts here; an alpha of 0.5 keeps the normal outline. The flag must
    // be set before updateShape() reads it.
    m_transparent = alpha <= 0;
    m_window->setOpacity(alpha);
    updateShape();
}

void QuickBarPanelWindow::setIgnoresMouseEvents(bool ignores)
{
    // Not Qt::WindowTransparentForInput: taken off again, it leaves the
    // pointer only the rectangle the window had then, and the bar grows by
    // the chip row of the shot it was hidden for, so its input row (the
    // field and the send button) would pass clicks to the window below.
    if (ignores)
        platform::setInputShape(*m_window, {});
    else
        platform::resetInputShape(*m_window);
}

void QuickBarPanelWindow::makeKeyAndOrderFront()
{
    const bool wasVisible = m_window->isVisible();
    m_window->show();
    if (!wasVisible)
        platform::keepAboveOnEveryDesktop(*m_window);
    m_window->raise();
    m_window->requestActivate();
    // updateShape() does nothing while the window is hidden, so changes made in that time take
    // effect here, after show().
    updateShape();
}

void QuickBarPanelWindow::orderFrontRegardless()
{
    m_window->raise();
}

void QuickBarPanelWindow::makeKey()
{
    m_window->requestActivate();
}

void QuickBarPanelWindow::orderOut()
{
    m_window->hide();
}

void QuickBarPanelWindow::setEscapeHandler(std::function<bool()> handler)
{
    m_escape = std::move(handler);
}

std::optional<std::uint32_t> QuickBarPanelWindow::windowId() const
{
    return std::uint32_t(m_window->winId());
}

bool QuickBarPanelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress || !m_escape)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape)
        return false;
    // An input method composing in the field keeps its Escape.
    if (QObject *focus = m_window->focusObject())
        if (!focus->property("preeditText").toString().isEmpty())
            return false;
    // The handler's answer decides whether the key press is consumed: true stops it here, false
    // lets it go on to the window.
    return m_escape();
}

void QuickBarPanelWindow::updateShape()
{
    if (!m_window->isVisible())
        return;
    if (m_transparent && !platform::compositingActive()) {
        // Opacity needs a compositor: without one the bar is cut away.
        platform::setVisibleShape(*m_window, {});
        return;
    }
    if (!platform::compositingActive())
        platform::setVisibleShape(*m_window,
                                  roundedRect(QRect(QPoint(0, 0), m_window->size()), 20));
    else
        platform::resetVisibleShape(*m_window);
}

} // namespace vantor::app

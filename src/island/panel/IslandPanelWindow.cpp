#include "island/panel/IslandPanelWindow.h"

#include "island/store/IslandStateStore.h"
#include "platform/OverlayWindows.h"

#include "platform/Log.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace vantor::island {

VANTOR_DEFINE_LOG(lcIslandPanel, "island-panel")

QQuickWindow *createQuickWindow(QQmlEngine &engine, const QUrl &url, const QVariantMap &initial,
                                QString &error)
{
    QQmlComponent component(&engine, url);
    if (!component.isReady()) {
        error = component.errorString();
        return nullptr;
    }
    QObject *made = component.createWithInitialProperties(initial);
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        error = component.errorString();
        delete made;
    }
    return window;
}

std::unique_ptr<IslandPanelWindow> IslandPanelWindow::create(QQmlEngine &engine,
                                                             IslandController &controller)
{
    QString error;
    QQuickWindow *window = createQuickWindow(
            engine, QUrl(QStringLiteral("qrc:/Vantor/Island/views/IslandRootView.qml")),
            {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(&controller)},
             {QStringLiteral("store"), QVariant::fromValue<QObject *>(&controller.store())}},
            error);
    if (!window) {
        qCWarning(lcIslandPanel) << "the island's view could not be made:" << error;
        return nullptr;
    }
    return std::unique_ptr<IslandPanelWindow>(new IslandPanelWindow(window));
}

IslandPanelWindow::IslandPanelWindow(QQuickWindow *window)
    : m_window(window)
{
    m_window->setColor(Qt::transparent);
    platform::makeFloatingPanel(*m_window);
    // Only the island places its window: a window manager that moved it
    // (placing a new window, or a late answer about an earlier position)
    // is answered with the frame again, a few times per frame at most.
    for (auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        QObject::connect(
                m_window, signal, m_window, [this] { holdFrame(); }, Qt::QueuedConnection);
    // The island's drawn shape, followed through its animations when the
    // window has to be cut to it.
    m_view = m_window->findChild<QQuickItem *>(QStringLiteral("islandView"));
    if (m_view) {
        m_composited = platform::compositingActive();
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            QObject::connect(m_view, signal, m_window, [this] { updateVisibleShape(false); });
    }
}

void IslandPanelWindow::holdFrame()
{
    if (!m_frame || !m_window->isVisible() || m_window->geometry() == *m_frame)
        return;
    if (m_frameCorrections >= maxFrameCorrections)
        return;
    ++m_frameCorrections;
    m_window->setGeometry(*m_frame);
}

IslandPanelWindow::~IslandPanelWindow()
{
    delete m_window;
}

QRect IslandPanelWindow::frame() const
{
    return m_frame.value_or(m_window->geometry());
}

void IslandPanelWindow::setFrame(const QRect &frame)
{
    m_frame = frame;
    m_frameCorrections = 0;
    m_window->setGeometry(frame);
}

bool IslandPanelWindow::isVisible() const
{
    return m_window->isVisible();
}

void IslandPanelWindow::orderFront()
{
    m_window->show();
    platform::keepAboveOnEveryDesktop(*m_window);
    m_frameCorrections = 0;
    holdFrame();
}

void IslandPanelWindow::orderOut()
{
    m_window->hide();
}

bool IslandPanelWindow::passesInputThrough() const
{
    return m_passThrough;
}

void IslandPanelWindow::setPassesInputThrough(bool passThrough)
{
    // The input shape already lets the pointer through away from the island;
    // making the whole window transparent for input would also keep the
    // pointer's arrival over the pill from reaching it.
    m_passThrough = passThrough;
}

namespace {

// `rect` with its bottom corners rounded by `radius`, as horizontal strips.
QList<QRect> roundedBottom(const QRect &rect, int radius)
{
    radius = std::min({radius, rect.height(), rect.width() / 2});
    if (radius <= 0)
        return {rect};
    QList<QRect> strips {QRect(rect.x(), rect.y(), rect.width(), rect.height() - radius)};
    for (int row = 0; row < radius; ++row) {
        const double dy = row + 0.5;
        const int inset = int(std::lround(radius - std::sqrt(double(radius) * radius - dy * dy)));
        strips.append(QRect(rect.x() + inset, rect.bottom() - radius + 1 + row,
                            rect.width() - 2 * inset, 1));
    }
    return strips;
}

} // namespace

void IslandPanelWindow::reserveTopBand(const QRect &band)
{
    platform::reserveScreenTop(*m_window, band);
}

void IslandPanelWindow::setInputShape(const QList<QRect> &rects)
{
    platform::setInputShape(*m_window, rects);
    // A compositor may have come or gone since.
    updateVisibleShape(true);
}

void IslandPanelWindow::updateVisibleShape(bool recheckCompositing)
{
    if (recheckCompositing)
        m_composited = platform::compositingActive();
    // Without a compositor the transparent margins would show black: the
    // window then shows only the island as drawn now (no shadows, no ears).
    if (!m_composited && m_view) {
        const QRect drawn = m_view->mapRectToScene(m_view->boundingRect()).toAlignedRect();
        platform::setVisibleShape(*m_window, roundedBottom(drawn, drawn.height() > 40 ? 16 : 10));
        m_clipped = true;
    } else if (m_clipped) {
        platform::resetVisibleShape(*m_window);
        m_clipped = false;
    }
}

} // namespace vantor::island

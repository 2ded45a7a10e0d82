#include "island/panel/IslandPanelWindow.h"

#include "island/store/IslandStateStore.h"
#include "platform/OverlayWindows.h"

#include "platform/Log.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace vantor::island {

VANTOR_DEFINE_LOG(lcIslandPanel, "island-panel")

std::unique_ptr<IslandPanelWindow> IslandPanelWindow::create(QQmlEngine &engine,
                                                             IslandController &controller)
{
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/Vantor/Island/views/IslandRootView.qml")));
    if (!component.isReady()) {
        qCWarning(lcIslandPanel) << "the island's view could not be made:"
                                 << component.errorString();
        return nullptr;
    }
    QObject *made = component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(&controller)},
             {QStringLiteral("store"), QVariant::fromValue<QObject *>(&controller.store())}});
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcIslandPanel) << "the island's view could not be made:"
                                 << component.errorString();
        delete made;
        return nullptr;
    }
    return std::unique_ptr<IslandPanelWindow>(new IslandPanelWindow(window));
}

IslandPanelWindow::IslandPanelWindow(QQuickWindow *window)
    : m_window(window)
{
    m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                       | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    m_window->setColor(Qt::transparent);
    m_window->create();
    platform::keepAboveOnEveryDesktop(*m_window);
    // Only the island places its window: a window manager that moved it
    // (placing a new window, or a late answer about an earlier position)
    // is answered with the frame again, a few times per frame at most.
    for (auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        QObject::connect(
                m_window, signal, m_window, [this] { holdFrame(); }, Qt::QueuedConnection);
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

void IslandPanelWindow::setInputShape(const QList<QRect> &rects)
{
    platform::setInputShape(*m_window, rects);
}

} // namespace vantor::island

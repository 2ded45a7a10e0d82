/*
 * Puts a QML window behind the surface that the popup controller drives. The factory method loads
 * the window and hands it to the private constructor, which makes it a transparent floating panel
 * and looks up the view inside it. Measuring and the resize handler work on the view's implicit
 * size, while position and visibility belong to the window. Without the view the window can still
 * be moved, resized and shown, but it reports no size of its own.
 */
#include "voice/hud/ZopVoicePopupPanel.h"

#include "island/panel/IslandPanelWindow.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace vantor::voice {

VANTOR_DEFINE_LOG(lcVoicePopup, "voice-popup")

std::unique_ptr<ZopVoicePopupPanel> ZopVoicePopupPanel::create(QQmlEngine &engine,
                                                               ZopVoicePopupState &state,
                                                               QObject *ui, QObject *controller)
{
    QString error;
    QQuickWindow *window = island::createQuickWindow(
            engine, QUrl(QStringLiteral("qrc:/Vantor/Voice/hud/ZopVoicePopupWindow.qml")),
            {{QStringLiteral("popupState"), QVariant::fromValue<QObject *>(&state)},
             {QStringLiteral("uiState"), QVariant::fromValue<QObject *>(ui)},
             {QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)}},
            error);
    if (!window) {
        qCWarning(lcVoicePopup) << "the voice panel could not be made:" << error;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ZopVoicePopupPanel>(new ZopVoicePopupPanel(window));
}

ZopVoicePopupPanel::ZopVoicePopupPanel(QQuickWindow *window)
    : m_window(window)
{
    m_window->setColor(Qt::transparent);
    platform::makeFloatingPanel(*m_window);
    // Found by object name, which the QML must keep. If it is null, fittingSize returns an invalid
    // size of -1 by -1, and the controller's layout leaves the panel's size alone.
    m_view = m_window->findChild<QQuickItem *>(QStringLiteral("voicePopupView"));
}

ZopVoicePopupPanel::~ZopVoicePopupPanel()
{
    // The window is owned here; the view is one of its children and goes with it.
    delete m_window;
}

namespace {

// Rows and columns take their implicit sizes when the window next polishes;
// the panel is measured before that, so they lay out now, innermost first.
void polishTree(QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        polishTree(child);
    item->ensurePolished();
}

} // namespace

QSizeF ZopVoicePopupPanel::fittingSize() const
{
    if (!m_view)
        return {};
    // Polishing may itself change the implicit size and so queue another fit through the resize
    // handler.
    polishTree(m_view);
    return {m_view->implicitWidth(), m_view->implicitHeight()};
}

void ZopVoicePopupPanel::setContentResizeHandler(std::function<void()> handler)
{
    if (!m_view)
        return;
    // Makes a second call replace the handler instead of adding one. The null receiver removes
    // every signal connection made to this signal, not just the ones made below.
    QObject::disconnect(m_view, &QQuickItem::implicitWidthChanged, nullptr, nullptr);
    QObject::disconnect(m_view, &QQuickItem::implicitHeightChanged, nullptr, nullptr);
    if (!handler)
        return;
    // Queued: the size settles within one change of the state, and the
    // panel is fitted once after it.
    const auto fit = [handler] { handler(); };
    // The window is the context object, so a queued fit still waiting when the window is destroyed
    // is dropped.
    QObject::connect(m_view, &QQuickItem::implicitWidthChanged, m_window, fit,
                     Qt::QueuedConnection);
    QObject::connect(m_view, &QQuickItem::implicitHeightChanged, m_window, fit,
                     Qt::QueuedConnection);
}

QRect ZopVoicePopupPanel::frame() const
{
    return m_window->geometry();
}

void ZopVoicePopupPanel::setContentSize(const QSize &size)
{
    m_window->resize(size);
    // This sets the actual size, while the resize handler listens to the implicit one.
    if (m_view)
        m_view->setSize(size);
}

void ZopVoicePopupPanel::setOrigin(const QPoint &origin)
{
    m_window->setPosition(origin);
}

bool ZopVoicePopupPanel::isVisible() const
{
    return m_window->isVisible();
}

void ZopVoicePopupPanel::orderFront()
{
    m_window->show();
    // Applied after show, when the native window exists, and again each time the panel returns
    // from orderOut.
    platform::keepAboveOnEveryDesktop(*m_window);
}

void ZopVoicePopupPanel::orderOut()
{
    m_window->hide();
}

} // namespace vantor::voice

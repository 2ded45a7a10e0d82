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
    return std::unique_ptr<ZopVoicePopupPanel>(new ZopVoicePopupPanel(window));
}

ZopVoicePopupPanel::ZopVoicePopupPanel(QQuickWindow *window)
    : m_window(window)
{
    m_window->setColor(Qt::transparent);
    platform::makeFloatingPanel(*m_window);
    m_view = m_window->findChild<QQuickItem *>(QStringLiteral("voicePopupView"));
}

ZopVoicePopupPanel::~ZopVoicePopupPanel()
{
    delete m_window;
}

QSizeF ZopVoicePopupPanel::fittingSize() const
{
    if (!m_view)
        return {};
    return {m_view->implicitWidth(), m_view->implicitHeight()};
}

QRect ZopVoicePopupPanel::frame() const
{
    return m_window->geometry();
}

void ZopVoicePopupPanel::setContentSize(const QSize &size)
{
    m_window->resize(size);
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
    platform::keepAboveOnEveryDesktop(*m_window);
}

void ZopVoicePopupPanel::orderOut()
{
    m_window->hide();
}

} // namespace vantor::voice

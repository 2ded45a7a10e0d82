#include "app/shell/AppVoiceActions.h"

#include "app/shell/NewSessionPayload.h"
#include "app/shell/WindowCoordination.h"
#include "platform/AppNotifications.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

namespace vantor::app {

AppVoiceActions::AppVoiceActions(BackgroundModeManager &background, MainWindowCoordinator &windows)
    : m_background(background)
    , m_windows(windows)
{
}

void AppVoiceActions::showMainWindow()
{
    m_background.bringToForeground([this] { m_windows.showMainWindow(); });
}

void AppVoiceActions::hideKeyWindow()
{
    if (QWindow *window = QGuiApplication::focusWindow())
        window->hide();
}

void AppVoiceActions::newConversation()
{
    Q_EMIT platform::AppNotifications::shared().vdNewSession(
            QVariant::fromValue(NewSessionPayload {}));
}

void AppVoiceActions::openSettings()
{
    m_background.bringToForeground([this] {
        m_windows.showMainWindow(
                [] { Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant()); });
    });
}

QCoro::Task<bool> AppVoiceActions::askMicrophoneConsent()
{
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question,
                                                //% "Use the microphone for voice calls?"
                                                qtTrId("zop.mic.consent.title"),
                                                //% "Vantor Dadeziz records your voice only during a call and sends it to the voice engine on this computer."
                                                qtTrId("zop.mic.consent.body"),
                                                QMessageBox::Yes | QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::Yes);
    box->open();
    const int answer = co_await qCoro(box.data(), &QMessageBox::finished);
    co_return answer == QMessageBox::Yes;
}

} // namespace vantor::app

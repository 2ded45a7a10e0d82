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
    auto *box = new QMessageBox(QMessageBox::Question, qtTrId("zop.mic.consent.title"),
                                qtTrId("zop.mic.consent.body"), QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Over the main window, which comes to the front first.
    box->winId();
    if (QWindow *main = MainWindowCoordinator::findMainWindow())
        box->windowHandle()->setTransientParent(main);
    QPointer<QMessageBox> shown(box);
    m_windows.showMainWindow([shown] {
        if (!shown)
            return;
        shown->show();
        shown->raise();
        shown->activateWindow();
    });
    // Closing the question counts as a refusal.
    const int answer = co_await qCoro(box, &QDialog::finished);
    co_return answer == QMessageBox::Yes;
}

} // namespace vantor::app

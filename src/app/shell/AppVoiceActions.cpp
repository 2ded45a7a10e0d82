/*
 * Carries out the voice process's requests on the application's windows. Showing the main window
 * and opening settings both go through the background manager first, while a new conversation is
 * only announced as a notification signal.
 */
#include "app/shell/AppVoiceActions.h"

#include "app/shell/NewSessionPayload.h"
#include "app/shell/WindowCoordination.h"
#include "platform/AppNotifications.h"

#include <QGuiApplication>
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
    // Null when no window of this application has the focus; nothing is hidden then.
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
    // The settings signal waits for the window coordinator's callback instead of being raised at
    // once.
    m_background.bringToForeground([this] {
        m_windows.showMainWindow(
                [] { Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant()); });
    });
}

} // namespace vantor::app

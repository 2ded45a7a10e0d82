#pragma once

#include "platform/MicrophoneAccess.h"
#include "voice/call/ZopVoiceHud.h"

namespace vantor::app {

class BackgroundModeManager;
class MainWindowCoordinator;

// What the voice process may ask of the application, and the in-window
// question for microphone consent.
class AppVoiceActions final : public voice::ZopAppActions, public platform::MicrophoneConsentAsker
{
public:
    AppVoiceActions(BackgroundModeManager &background, MainWindowCoordinator &windows);

    void showMainWindow() override;
    void hideKeyWindow() override;
    void newConversation() override;
    void openSettings() override;
    QCoro::Task<bool> askMicrophoneConsent() override;

private:
    BackgroundModeManager &m_background;
    MainWindowCoordinator &m_windows;
};

} // namespace vantor::app

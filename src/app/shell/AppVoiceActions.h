#pragma once

#include "voice/call/ZopVoiceHud.h"

namespace vantor::app {

class BackgroundModeManager;
class MainWindowCoordinator;

// What the voice process may ask of the application. (The microphone
// question is MicrophoneConsent's.)
class AppVoiceActions final : public voice::ZopAppActions
{
public:
    AppVoiceActions(BackgroundModeManager &background, MainWindowCoordinator &windows);

    void showMainWindow() override;
    void hideKeyWindow() override;
    void newConversation() override;
    void openSettings() override;

private:
    BackgroundModeManager &m_background;
    MainWindowCoordinator &m_windows;
};

} // namespace vantor::app

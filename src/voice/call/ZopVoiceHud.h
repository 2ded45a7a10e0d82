#pragma once

#include "voice/call/ZopUIState.h"

#include <optional>

namespace vantor::voice {

// The small heads-up panel that shows the voice activity while the island is
// switched off.
class ZopVoiceHud
{
public:
    virtual ~ZopVoiceHud() = default;
    virtual void show(ZopVoiceState state, bool micOff, bool taskPending, double level) = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
};

// The heads-up panel in use: it keeps what it was asked to show; the panel's
// window itself is not drawn yet.
class ZopVoicePopupController final : public ZopVoiceHud
{
public:
    static ZopVoicePopupController &shared();

    void show(ZopVoiceState state, bool micOff, bool taskPending, double level) override
    {
        m_state = state;
        m_micOff = micOff;
        m_taskPending = taskPending;
        m_level = level;
    }
    void hide() override { m_state.reset(); }
    bool isShown() const override { return m_state.has_value(); }
    std::optional<ZopVoiceState> state() const { return m_state; }

private:
    std::optional<ZopVoiceState> m_state;
    bool m_micOff = false;
    bool m_taskPending = false;
    double m_level = 0;
};

// What the voice process may ask of the application, which implements it:
// raise or hide its window, open a new conversation or the settings.
class ZopAppActions
{
public:
    virtual ~ZopAppActions() = default;
    // Brings the application to the front with its main window.
    virtual void showMainWindow() = 0;
    // Hides the active window, when there is one.
    virtual void hideKeyWindow() = 0;
    // Posts vdNewSession with an empty payload.
    virtual void newConversation() = 0;
    // Like showMainWindow, then posts vdOpenSettings once the window is up.
    virtual void openSettings() = 0;
};

} // namespace vantor::voice

#pragma once

#include "voice/call/ZopUIState.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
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

// What the heads-up panel shows. A write notifies only a value that differs
// (a level that is not a number always counts as a change).
class ZopVoicePopupState : public QObject
{
    Q_OBJECT
    // 0 listening, 1 thinking, 2 speaking.
    Q_PROPERTY(int voice READ voiceValue NOTIFY voiceChanged)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool micOff READ micOff NOTIFY micOffChanged)
    Q_PROPERTY(bool taskPending READ taskPending NOTIFY taskPendingChanged)

public:
    using QObject::QObject;

    ZopVoiceState voice() const { return m_voice; }
    int voiceValue() const { return int(m_voice); }
    void setVoice(ZopVoiceState voice);
    double level() const { return m_level; }
    void setLevel(double level);
    bool micOff() const { return m_micOff; }
    void setMicOff(bool micOff);
    bool taskPending() const { return m_taskPending; }
    void setTaskPending(bool taskPending);

    // The panel's one-line hint for these values and the trigger's label
    // (empty: none); empty when there is nothing to say.
    static QString hintText(bool micOff, bool taskPending, const QString &triggerLabel);
    Q_INVOKABLE QString hint(const QString &triggerLabel) const
    {
        return hintText(m_micOff, m_taskPending, triggerLabel);
    }

Q_SIGNALS:
    void voiceChanged();
    void levelChanged();
    void micOffChanged();
    void taskPendingChanged();

private:
    ZopVoiceState m_voice = ZopVoiceState::listening;
    double m_level = 0;
    bool m_micOff = false;
    bool m_taskPending = false;
};

// The heads-up panel's window as the controller drives it: made once, then
// only ordered in and out. Frames are in screen pixels, origin top left.
class ZopVoicePanelSurface
{
public:
    virtual ~ZopVoicePanelSurface() = default;
    // The content's own size; 1 or less while it is not laid out yet.
    virtual QSizeF fittingSize() const = 0;
    virtual QRect frame() const = 0;
    virtual void setContentSize(const QSize &size) = 0;
    virtual void setOrigin(const QPoint &origin) = 0;
    virtual bool isVisible() const = 0;
    // Shown without taking focus or activating the application.
    virtual void orderFront() = 0;
    // Hidden, not destroyed.
    virtual void orderOut() = 0;
    // Called when the content's own size changes (a hint appears or grows):
    // the panel is fitted again at once, not at the next show.
    virtual void setContentResizeHandler(std::function<void()> handler) { (void)handler; }
};

// The heads-up panel in use: the call shown in the top-right corner of the
// primary screen while the island is switched off. The panel is made on the
// first show, by the factory the application sets (none: nothing is drawn,
// the state is still kept), and lives as long as the process.
class ZopVoicePopupController final : public ZopVoiceHud
{
public:
    using PanelFactory = std::function<std::unique_ptr<ZopVoicePanelSurface>(ZopVoicePopupState &)>;
    // The available area of the primary screen, else of the first screen;
    // nothing without a screen.
    using ScreenArea = std::function<std::optional<QRect>()>;

    static constexpr int margin = 16;
    static constexpr QSize initialSize {200, 60};

    static ZopVoicePopupController &shared();
    explicit ZopVoicePopupController(PanelFactory factory = {}, ScreenArea screenArea = {});
    ~ZopVoicePopupController() override;

    // Takes effect at the first show that finds no panel.
    void setPanelFactory(PanelFactory factory) { m_factory = std::move(factory); }

    void show(ZopVoiceState state, bool micOff, bool taskPending, double level) override;
    void hide() override;
    bool isShown() const override;

    ZopVoicePopupState &state() { return m_state; }
    ZopVoicePanelSurface *panel() const { return m_panel.get(); }
    // Sizes the panel to its content and places it 16 points from the top
    // right of the screen area.
    void layout();

private:
    PanelFactory m_factory;
    ScreenArea m_screenArea;
    std::unique_ptr<ZopVoicePanelSurface> m_panel;
    ZopVoicePopupState m_state;
    bool m_shown = false;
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

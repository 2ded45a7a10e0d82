#pragma once

#include "voice/call/ZopVoiceHud.h"

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace vantor::voice {

// The heads-up panel's window on this desktop: a frameless tool window that
// never takes focus and stays above the others on every desktop, showing
// ZopVoicePopupView (Vantor.Voice) over the popup's state. `ui` is the
// voice interface state (ZopUIState), `controller` what its buttons call
// (ZopController: requestEndCall, setMicOff).
class ZopVoicePopupPanel final : public ZopVoicePanelSurface
{
public:
    // Null when the view cannot be made (logged).
    static std::unique_ptr<ZopVoicePopupPanel> create(QQmlEngine &engine, ZopVoicePopupState &state,
                                                      QObject *ui, QObject *controller);
    ~ZopVoicePopupPanel() override;

    QSizeF fittingSize() const override;
    void setContentResizeHandler(std::function<void()> handler) override;
    QRect frame() const override;
    void setContentSize(const QSize &size) override;
    void setOrigin(const QPoint &origin) override;
    bool isVisible() const override;
    void orderFront() override;
    void orderOut() override;
    QQuickWindow *window() const { return m_window; }

private:
    explicit ZopVoicePopupPanel(QQuickWindow *window);

    QQuickWindow *m_window = nullptr;
    QQuickItem *m_view = nullptr;
};

} // namespace vantor::voice

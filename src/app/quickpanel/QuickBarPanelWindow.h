#pragma once

#include "app/quickpanel/QuickPanelController.h"

#include <QObject>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace vantor::app {

// The bar's window on the desktop: a frameless tool window that stays above
// the others on every desktop, transparent around the card, and takes the
// keyboard when shown. Frames are turned from bottom-left space into the
// window system's with the primary screen's height.
class QuickBarPanelWindow final : public QObject, public QuickBarPanelSurface
{
    Q_OBJECT

public:
    // Null when the window cannot be made (logged). Uses `engine`, or one
    // of its own.
    static std::unique_ptr<QuickBarPanelSurface> create(QuickPanelViewModel &viewModel,
                                                        QQmlEngine *engine = nullptr);
    ~QuickBarPanelWindow() override;

    QRectF frame() const override;
    void setFrameOrigin(QPointF origin) override;
    void setContentSize(QSizeF size) override;
    std::optional<double> fittingHeight() override;
    bool isVisible() const override;
    bool isKey() const override;
    void setAlpha(double alpha) override;
    void setIgnoresMouseEvents(bool ignores) override;
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    void makeKey() override;
    void orderOut() override;
    void setEscapeHandler(std::function<bool()> handler) override;
    std::optional<std::uint32_t> windowId() const override;

    QQuickWindow *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit QuickBarPanelWindow(QQuickWindow *window);
    static double primaryHeight();
    void updateShape();

    QQuickWindow *m_window = nullptr;
    QQuickItem *m_view = nullptr;
    std::function<bool()> m_escape;
    bool m_transparent = false;
};

} // namespace vantor::app

#pragma once

#include "island/panel/IslandController.h"

#include <memory>
#include <optional>

#include <QString>
#include <QUrl>
#include <QVariantMap>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace vantor::island {

// The window the QML document at `url` makes with `initial` properties;
// null, with the component's errors in `error`, when it makes none.
QQuickWindow *createQuickWindow(QQmlEngine &engine, const QUrl &url, const QVariantMap &initial,
                                QString &error);

// The island's window: a frameless tool window that never takes focus,
// stays above the others on every desktop and is transparent outside the
// drawn island. Its content is the island's root view (Vantor.Island),
// given the controller and the store.
class IslandPanelWindow final : public IslandPanelSurface
{
public:
    // Null when the root view cannot be made (logged).
    static std::unique_ptr<IslandPanelWindow> create(QQmlEngine &engine,
                                                     IslandController &controller);
    ~IslandPanelWindow() override;

    QRect frame() const override;
    void setFrame(const QRect &frame) override;
    bool isVisible() const override;
    void orderFront() override;
    void orderOut() override;
    bool passesInputThrough() const override;
    void setPassesInputThrough(bool passThrough) override;
    void setInputShape(const QList<QRect> &rects) override;
    void reserveTopBand(const QRect &band) override;
    QQuickWindow *window() const { return m_window; }

private:
    explicit IslandPanelWindow(QQuickWindow *window);
    void holdFrame();
    void updateVisibleShape(bool recheckCompositing);

    static constexpr int maxFrameCorrections = 3;
    QQuickWindow *m_window = nullptr;
    bool m_passThrough = false;
    // The frame the island last asked for.
    std::optional<QRect> m_frame;
    int m_frameCorrections = 0;
    QQuickItem *m_view = nullptr;
    bool m_composited = false;
    // Cut to the island because no compositor shows its transparency.
    bool m_clipped = false;
};

} // namespace vantor::island

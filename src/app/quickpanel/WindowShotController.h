#pragma once

#include "app/quickpanel/QuickPanelViewModel.h"
#include "core/QuickBarRules.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/Clock.h"
#include "platform/StackedWindows.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vantor::app {

// The pill's window: frameless, above the others, never taking the
// keyboard. Origins are in bottom-left space.
class WindowShotPillSurface
{
public:
    virtual ~WindowShotPillSurface() = default;
    virtual void setContent(const QString &appName, const QImage &icon) = 0;
    virtual QSizeF size() const = 0;
    virtual void setFrameOrigin(QPointF origin) = 0;
    virtual void orderFrontRegardless() = 0;
    virtual void orderOut() = 0;
    // The window system's id; none before the window exists.
    virtual std::optional<std::uint32_t> windowId() const = 0;
};

// The pill over the foreground application's largest window: it follows
// the window, goes when the window does, and on a click has the engine
// photograph the window for the bar. GUI thread only.
class WindowShotController : public QObject
{
    Q_OBJECT

public:
    using OnCapture = std::function<void(QByteArray, std::optional<QRectF>)>;

    static constexpr int locateAttempts = 6;
    static constexpr qint64 locateDelayMs = 120;
    static constexpr qint64 followIntervalMs = 600;
    static constexpr int missesBeforeHiding = 3;
    static constexpr double minimumSide = 40;
    static constexpr int permissionsPane = 2;

    struct Environment
    {
        platform::Clock *clock = nullptr;
        // None: a client of the engine's port.
        std::shared_ptr<QuickPanelEngine> engine;
        // The client windows front to back; none: the desktop's.
        std::function<QList<platform::StackedWindow>()> windows;
        // The primary screen's frame in the window system's space; none:
        // the application's.
        std::function<QRect()> primaryScreen;
        // The quick bar's window; none: the shared quick panel controller's.
        std::function<std::optional<std::uint32_t>()> barWindow;
        // The icon of a running application by name; none: the bar's list.
        std::function<QImage(const QString &)> iconOf;
        // Makes the pill's window; none: the QML pill, whose click calls
        // `onTap`.
        std::function<std::unique_ptr<WindowShotPillSurface>(std::function<void()> onTap)> makePill;
        // None: vdOpenSettings with the pane.
        std::function<void(int pane)> openSettings;
    };

    static WindowShotController &shared();
    explicit WindowShotController(Environment environment, QObject *parent = nullptr);
    ~WindowShotController() override;
    // Tests only, while hidden.
    void setEnvironment(Environment environment);

    // Starts locating the window of the hint's application (pid and name
    // both needed, else hides).
    void show(const std::optional<ForegroundHint> &foreground, OnCapture onCapture);
    void hide();
    // The pill's action: one capture at a time.
    void capture();

    const std::optional<qint32> &targetPID() const { return m_targetPID; }
    const QString &targetApp() const { return m_targetApp; }
    bool isPillVisible() const { return bool(m_panel); }
    bool isCapturing() const { return m_isCapturing; }
    bool isFollowing() const { return m_follow.isActive(); }
    int missCount() const { return m_missCount; }
    WindowShotPillSurface *pill() const { return m_panel.get(); }

    // The window of `pid` in top-left space from the primary screen's
    // corner, ours left out.
    std::optional<QRectF> windowRect(qint32 pid) const;

private:
    void locate(qint32 pid, QString name, int attempt, quint64 show);
    void showPill(const QString &name, const QRectF &window);
    void positionPill(const QRectF &window);
    void scheduleFollow();
    void followTick();
    QSet<std::uint32_t> ownWindowNumbers() const;
    QCoro::Task<> runCapture(qint32 pid, QString app, quint64 show);

    Environment m_env;
    std::unique_ptr<WindowShotPillSurface> m_panel;
    platform::ScheduledCall m_follow;
    platform::ScheduledCall m_retry;
    std::optional<qint32> m_targetPID;
    QString m_targetApp;
    OnCapture m_onCapture;
    bool m_isCapturing = false;
    int m_missCount = 0;
    // Each show and hide takes a new number; a capture hands its picture
    // only to the show it began under.
    quint64 m_show = 0;
};

} // namespace vantor::app

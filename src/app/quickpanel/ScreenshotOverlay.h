#pragma once

#include "platform/Clock.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace vantor::app {

// The drag on one screen's overlay. Points are in the view's own space:
// origin at the screen's lower-left corner, y upwards.
class SelectionView
{
public:
    static constexpr double minimumSide = 4;

    // The finished selection, or none when it was too small.
    std::function<void(std::optional<QRectF>)> onFinish;
    std::function<void()> onCancel;

    std::optional<QPointF> start;
    std::optional<QPointF> current;
    std::optional<QPointF> lastMouse;

    void mouseMoved(QPointF point) { lastMouse = point; }
    void mouseExited() { lastMouse.reset(); }
    void mouseDown(QPointF point) { start = current = point; }
    void mouseDragged(QPointF point) { current = lastMouse = point; }
    void mouseUp();
    // Escape cancels; answers whether the key was taken.
    bool keyPressed(int key);
    void cancelOperation();

    // The rectangle of the drag in progress.
    std::optional<QRectF> selection() const;
    static QRectF rectBetween(QPointF a, QPointF b);
    // "300 × 200": the sides truncated.
    static QString sizeLabel(const QRectF &selection);
};

// Draws one screen's overlay into `painter` (window pixels, top-left
// origin, a view `size` large) within `dirty`: the screen's picture, dimmed
// by black at 0.32 outside the selection (four rectangles around it), the
// selection framed in white with its size above it, or the hint beside the
// pointer while no drag runs.
void paintOverlay(QPainter &painter, const QImage &picture, QSize size, const SelectionView &view,
                  const QString &hint, const QRegion &dirty);
// What changes on screen between two states of a view `size` large.
QRegion overlayChange(QSize size, const SelectionView &before, const SelectionView &after,
                      const QString &hint);

// One screen as the overlay sees it: its frame in the window system's space
// (top-left origin) and what it showed when the overlay started.
struct OverlayScreen
{
    QString name;
    QRect geometry;
    // Device pixels, with the screen's device pixel ratio.
    QImage picture;
};

// One overlay window; shows the screen's picture and tracks the drag.
class OverlaySurface
{
public:
    virtual ~OverlaySurface() = default;
    virtual void show() = 0;
    virtual void orderOut() = 0;
};

// The region screenshot overlay: one window per screen over a picture of
// it; a drag selects a rectangle, whose pixels come back as PNG with the
// rectangle (bottom-left space). One for the application; GUI thread only.
class ScreenshotOverlay : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(std::optional<QByteArray>, std::optional<QRectF>)>;

    // The bar and the pill are off screen and the windows beneath have
    // repainted before the screens are photographed.
    static constexpr qint64 grabDelayMs = 80;

    struct Environment
    {
        platform::Clock *clock = nullptr;
        // Whether screens can be photographed (X11); none: an X connection.
        std::function<bool()> available;
        // Photographs every screen; none: the application's screens.
        std::function<QList<OverlayScreen>()> grabScreens;
        // The primary screen's height; none: the application's.
        std::function<double()> primaryHeight;
        // Makes the window of one screen; `onSelect` gets the selection in
        // bottom-left space. None: a frameless full-screen window.
        std::function<std::unique_ptr<OverlaySurface>(const OverlayScreen &,
                                                      std::function<void(QRectF)> onSelect,
                                                      std::function<void()> onCancel)>
                makeWindow;
    };

    static ScreenshotOverlay &shared();
    explicit ScreenshotOverlay(Environment environment, QObject *parent = nullptr);
    ~ScreenshotOverlay() override;
    // Tests only, while idle.
    void setEnvironment(Environment environment);

    // Covers every screen and keeps the callback; refused while running.
    void start(Callback callback);
    // Tears down without calling the callback.
    void dismiss();
    // Tears down and calls the callback, if one is held, with these.
    void finish(std::optional<QByteArray> data, std::optional<QRectF> region);
    bool isRunning() const { return m_state != State::idle; }
    bool isCapturing() const { return m_state == State::capturing; }
    int windowCount() const { return int(m_windows.size()); }

    // The PNG of `region` (top-left space) cut from the pictures: the
    // region as the capture tool's argument truncates it, on the screen it
    // overlaps most; none below a point or off every screen.
    static std::optional<QByteArray> captureRegion(const QRectF &region,
                                                   const QList<OverlayScreen> &screens);
    // A selection in the view of the screen at `geometry` (window system's
    // space) in bottom-left space, for a primary screen `primaryHeight` high.
    static QRectF selectionOnDesktop(const QRect &geometry, double primaryHeight,
                                     const QRectF &selection);

private:
    enum class State { idle, preparing, selecting, capturing };

    void present(quint64 generation);
    void handleSelection(QRectF selection);
    QCoro::Task<> capture(QRectF selection, quint64 generation);
    void tearDown();

    Environment m_env;
    State m_state = State::idle;
    Callback m_onResult;
    QList<OverlayScreen> m_screens;
    std::vector<std::unique_ptr<OverlaySurface>> m_windows;
    // Each start, finish and dismiss takes a new number; a late capture of
    // an older one is dropped.
    quint64 m_generation = 0;
    platform::ScheduledCall m_present;
};

} // namespace vantor::app

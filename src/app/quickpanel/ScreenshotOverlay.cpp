/*
 * Lets the user drag a rectangle over frozen pictures of the screens and returns that part as PNG
 * bytes. A start waits a short delay, grabs every screen, then shows one window per picture; a
 * finished drag hides the windows and cuts the region on a worker thread. SelectionView holds the
 * drag with y upwards, while windows and screens have y downwards, so rectangles are flipped at
 * each crossing. Everything asynchronous carries the generation number it began with, and tearDown
 * raises that number, which makes late timers, mouse callbacks and cuts count for nothing.
 */
#include "app/quickpanel/ScreenshotOverlay.h"

#include "core/QuickBarRules.h"
#include "platform/ApplicationTeardown.h"
#include "platform/Thumbnails.h"
#include "platform/WorkerPool.h"
#include "platform/X11Display.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRasterWindow>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include <algorithm>
#include <cmath>

namespace vantor::app {

// ---- The drag.

QRectF SelectionView::rectBetween(QPointF a, QPointF b)
{
    // The corners may come in either order: (30, 10) and (10, 40) give x 10, y 10, width 20,
    // height 30.
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
            std::abs(a.y() - b.y())};
}

std::optional<QRectF> SelectionView::selection() const
{
    if (!start || !current)
        return std::nullopt;
    return rectBetween(*start, *current);
}

// Ends the drag. A release without a complete selection reports nothing; one with either side
// under minimumSide reports an empty optional, which the overlay window treats as a cancel.
void SelectionView::mouseUp()
{
    const std::optional<QRectF> s = selection();
    // Cleared before the callback runs, so the view no longer holds a drag when onFinish takes the
    // windows down; s keeps the rectangle.
    start.reset();
    current.reset();
    if (!s)
        return;
    const bool bigEnough = s->width() >= minimumSide && s->height() >= minimumSide;
    if (onFinish)
        onFinish(bigEnough ? s : std::nullopt);
}

// Returns whether the key was used up. Escape counts as used even when no onCancel is set.
bool SelectionView::keyPressed(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    if (onCancel)
        onCancel();
    return true;
}

void SelectionView::cancelOperation()
{
    if (onCancel)
        onCancel();
}

QString SelectionView::sizeLabel(const QRectF &selection)
{
    // Truncated, not rounded: 120.9 by 48.2 reads 120 × 48.
    return QString::number(qint64(std::trunc(selection.width()))) + u" \u00d7 "_qs
            + QString::number(qint64(std::trunc(selection.height())));
}

// ---- Drawing. The view's space has y upwards; the window's downwards.

namespace {

// Flips a rectangle between the two spaces. In a window 1080 high, a rectangle at y 100 with
// height 200 lands at 1080 - 100 - 200 = 780, which is its top edge there.
QRectF overlayToWindow(const QRectF &rect, QSize size)
{
    return {rect.x(), size.height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

QFont overlayLabelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

QFont overlayHintFont()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

// The size label's bubble (window space): 6 above the selection's top edge,
// aligned with its left edge.
QRectF overlayLabelBubble(const QRectF &selection, QSize size)
{
    const QFontMetricsF metrics(overlayLabelFont());
    const QString text = SelectionView::sizeLabel(selection);
    // With y upwards, QRectF's bottom() (y plus height) is the upper edge on screen. The added 12
    // and 6 are the text's padding of 6 and 3 on each side, which paintOverlay takes off again;
    // the two must change together.
    const QRectF bubble(selection.left(), selection.bottom() + 6,
                        metrics.horizontalAdvance(text) + 12, metrics.height() + 6);
    return overlayToWindow(bubble, size);
}

// The hint's bubble (window space): below and right of the pointer.
QRectF overlayHintBubble(QPointF mouse, const QString &hint, QSize size)
{
    const QFontMetricsF metrics(overlayHintFont());
    // The y given is the bubble's lower edge, 26 under the pointer. The added 16 and 8 match the
    // insets of 8 and 4 in paintOverlay.
    const QRectF bubble(mouse.x() + 16, mouse.y() - 26, metrics.horizontalAdvance(hint) + 16,
                        metrics.height() + 8);
    return overlayToWindow(bubble, size);
}

// Rounds outward to whole pixels before adding the margin, so partly covered edge pixels are
// included in a repaint.
QRect overlayOutward(const QRectF &rect, int margin)
{
    return rect.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

} // namespace

// Paints one screen's overlay inside the dirty region only: the picture, the dim around the
// selection, then either the frame with its size label or the hint. Whatever is drawn here beyond
// the dim must also be covered by overlayDecorations, or moving it leaves traces behind.
void paintOverlay(QPainter &painter, const QImage &picture, QSize size, const SelectionView &view,
                  const QString &hint, const QRegion &dirty)
{
    const QRegion clip = dirty.intersected(QRect(QPoint(0, 0), size));
    const QRect area = clip.boundingRect();
    if (area.isEmpty())
        return;
    painter.save();
    painter.setClipRegion(clip);
    if (!picture.isNull()) {
        // The source rectangle counts the picture's own pixels: at ratio 2, the area (100, 50,
        // 200, 100) is read from (200, 100, 400, 200).
        const double ratio = picture.devicePixelRatio();
        const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                            area.height() * ratio);
        painter.drawImage(QRectF(area), picture, source);
    } else {
        // Without a picture the screen is plain black, and the selection still works on top of it.
        painter.fillRect(area, Qt::black);
    }
    const QColor dim(0, 0, 0, int(std::lround(0.32 * 255)));
    const std::optional<QRectF> selection = view.selection();
    if (!selection) {
        painter.fillRect(area, dim);
    } else {
        // Four rectangles around the selection, so the picture inside it
        // is never painted over.
        const QRectF s = overlayToWindow(*selection, size);
        const QRectF whole(QPoint(0, 0), size);
        // The upper and lower bands take the full width and the side bands only the selection's
        // height. They never overlap, so no corner is dimmed twice.
        const QRectF bands[] = {
                QRectF(whole.left(), whole.top(), whole.width(), s.top() - whole.top()),
                QRectF(whole.left(), s.bottom(), whole.width(), whole.bottom() - s.bottom()),
                QRectF(whole.left(), s.top(), s.left() - whole.left(), s.height()),
                QRectF(s.right(), s.top(), whole.right() - s.right(), s.height())};
        // A selection touching a screen edge leaves a band with no width or height, which is
        // skipped.
        for (const QRectF &band : bands)
            if (band.width() > 0 && band.height() > 0)
                painter.fillRect(band.intersected(QRectF(area)), dim);
        // Turned on only after the bands are filled: with smoothing, bands meeting at a fractional
        // coordinate would blend twice in the pixels they share.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(s);
        const QRectF bubble = overlayLabelBubble(*selection, size);
        if (bubble.intersects(QRectF(area))) {
            QPainterPath path;
            path.addRoundedRect(bubble, 5, 5);
            painter.fillPath(path, QColor(0, 0, 0, int(std::lround(0.75 * 255))));
            painter.setFont(overlayLabelFont());
            painter.setPen(Qt::white);
            painter.drawText(bubble.adjusted(6, 3, -6, -3), Qt::AlignLeft | Qt::AlignVCenter,
                             SelectionView::sizeLabel(*selection));
        }
    }
    // The hint and the size label exclude each other: the hint needs a known pointer position and
    // no selection.
    if (!selection && view.lastMouse) {
        const QRectF bubble = overlayHintBubble(*view.lastMouse, hint, size);
        if (bubble.intersects(QRectF(area))) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(bubble, 7, 7);
            painter.fillPath(path, QColor(0, 0, 0, int(std::lround(0.8 * 255))));
            painter.setFont(overlayHintFont());
            painter.setPen(Qt::white);
            painter.drawText(bubble.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignVCenter, hint);
        }
    }
    painter.restore();
}

namespace {

// What a state puts over the dim picture, besides the dim itself.
QRegion overlayDecorations(QSize size, const SelectionView &view, const QString &hint)
{
    QRegion region;
    if (const std::optional<QRectF> selection = view.selection()) {
        // Margin 0, since the strips below bring their own. The frame's pen is 1.5 wide and
        // centred on the edge, so it reaches 0.75 to either side.
        const QRect s = overlayOutward(overlayToWindow(*selection, size), 0);
        // The frame's four edges, with the width of its line.
        region += QRect(s.left() - 2, s.top() - 2, s.width() + 4, 4);
        // QRect's bottom() is the last row inside. For top 100 and height 50 it is 149, so this
        // strip covers rows 148 to 151, two on each side of the edge at 150. The right edge works
        // the same way.
        region += QRect(s.left() - 2, s.bottom() - 1, s.width() + 4, 4);
        region += QRect(s.left() - 2, s.top() - 2, 4, s.height() + 4);
        region += QRect(s.right() - 1, s.top() - 2, 4, s.height() + 4);
        region += overlayOutward(overlayLabelBubble(*selection, size), 2);
    } else if (view.lastMouse) {
        region += overlayOutward(overlayHintBubble(*view.lastMouse, hint, size), 2);
    }
    return region;
}

} // namespace

// The region to repaint when the view goes from one state to another. Event handlers copy the
// view, change it, and pass both, so a pointer move repaints a few strips and not a whole screen.
QRegion overlayChange(QSize size, const SelectionView &before, const SelectionView &after,
                      const QString &hint)
{
    const QRect whole(QPoint(0, 0), size);
    const std::optional<QRectF> a = before.selection();
    const std::optional<QRectF> b = after.selection();
    QRegion changed;
    // One of the two states has no selection, so the entire rectangle switches between dimmed and
    // clear.
    if (a.has_value() != b.has_value()) {
        // The undimmed hole appears or goes.
        changed += overlayOutward(overlayToWindow(a ? *a : *b, size), 1);
    } else if (a && b) {
        // Only the bands between the two holes change their dim.
        changed += QRegion(overlayOutward(overlayToWindow(*a, size), 1))
                           .xored(overlayOutward(overlayToWindow(*b, size), 1));
    }
    // The old state's frame and bubble must be painted over and the new state's drawn, so both are
    // added even where they overlap.
    changed += overlayDecorations(size, before, hint);
    changed += overlayDecorations(size, after, hint);
    // Bubbles near a screen edge can reach past the window; that part is cut off.
    return changed.intersected(whole);
}

namespace {

// One screen's overlay window: frameless, full-screen, past the window
// manager, with the keyboard grabbed and a cross cursor. It shows the
// picture taken at the start, so no compositor is needed.
class OverlayWindow final : public QRasterWindow, public OverlaySurface
{
public:
    // Ties a SelectionView to one screen. The callbacks are copied into the view, so they stay
    // valid for as long as the window does.
    OverlayWindow(const OverlayScreen &screen, std::function<void(QRectF)> onSelect,
                  std::function<void()> onCancel)
        : m_geometry(screen.geometry)
        , m_picture(screen.picture)
        //: The hint beside the pointer on the region screenshot overlay.
        , m_hint(qtTrId("quickbar.dragToScreenshot"))
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                 | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint);
        // The screen is looked up again by name, because OverlayScreen carries no QScreen pointer.
        // If no name matches, the window keeps its default screen but still gets the geometry.
        for (QScreen *candidate : QGuiApplication::screens())
            if (candidate->name() == screen.name)
                setScreen(candidate);
        setGeometry(m_geometry);
        setCursor(Qt::CrossCursor);
        const QRect frame = m_geometry;
        // Read once here; it stays 0 when there is no primary screen.
        const std::shared_ptr<double> primary = std::make_shared<double>(0);
        if (QScreen *p = QGuiApplication::primaryScreen())
            *primary = p->geometry().height();
        // The view's selection in bottom-left space: the screen's frame
        // there, plus the selection inside it.
        m_view.onFinish = [onSelect, onCancel, frame, primary](std::optional<QRectF> r) {
            // A drag that was too small arrives empty and ends the whole overlay, as Escape does.
            if (!r) {
                onCancel();
                return;
            }
            onSelect(ScreenshotOverlay::selectionOnDesktop(frame, *primary, *r));
        };
        m_view.onCancel = onCancel;
    }

    void show() override
    {
        // The hint stands beside the pointer from the start, before it moves.
        const QPoint pointer = QCursor::pos();
        // Only the window under the pointer gets a position, so the other screens start without a
        // hint. toView needs the window's size, which the constructor has already set.
        if (m_geometry.contains(pointer))
            m_view.mouseMoved(toView(QPointF(pointer - m_geometry.topLeft())));
        QRasterWindow::show();
        raise();
        requestActivate();
        // The window manager is bypassed and cannot be relied on to give this window the focus;
        // the grab brings Escape here.
        setKeyboardGrabEnabled(true);
    }
    void orderOut() override
    {
        // The grab is given back before hiding, so other windows can receive keys again.
        setKeyboardGrabEnabled(false);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        paintOverlay(painter, m_picture, size(), m_view, m_hint, event->region());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const SelectionView before = m_view;
        // A held button counts as a drag only if the press began in this view; otherwise just the
        // pointer position changes.
        if (event->buttons() & Qt::LeftButton && m_view.start)
            m_view.mouseDragged(toView(event->position()));
        else
            m_view.mouseMoved(toView(event->position()));
        update(overlayChange(size(), before, m_view, m_hint));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const SelectionView before = m_view;
        m_view.mouseDown(toView(event->position()));
        update(overlayChange(size(), before, m_view, m_hint));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const SelectionView before = m_view;
        // mouseUp can reach the caller's result callback. If that runs an event loop, the deletion
        // queued by tearDown happens inside it and this window is gone on return.
        const QPointer<OverlayWindow> self(this);
        // May tear the overlay down.
        m_view.mouseUp();
        if (self)
            update(overlayChange(size(), before, m_view, m_hint));
    }
    bool event(QEvent *event) override
    {
        // When the pointer leaves for another screen, the view is told and whatever it showed for
        // the pointer is repainted. The event still goes on to the base class.
        if (event->type() == QEvent::Leave) {
            const SelectionView before = m_view;
            m_view.mouseExited();
            update(overlayChange(size(), before, m_view, m_hint));
        }
        return QRasterWindow::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_view.keyPressed(event->key()))
            QRasterWindow::keyPressEvent(event);
    }

private:
    QPointF toView(QPointF local) const
    {
        // During a drag the pointer can leave the window; clamping holds the selection at the
        // screen's edge. With height 1080, a local y of -5 becomes 0 and then 1080 in view space.
        const double x = std::clamp(local.x(), 0.0, double(width()));
        const double y = std::clamp(local.y(), 0.0, double(height()));
        return {x, height() - y};
    }

    QRect m_geometry;
    QImage m_picture;
    QString m_hint;
    SelectionView m_view;
};

QList<OverlayScreen> grabOverlayScreens()
{
    QList<OverlayScreen> screens;
    for (QScreen *screen : QGuiApplication::screens()) {
        OverlayScreen shot;
        shot.name = screen->name();
        shot.geometry = screen->geometry();
        shot.picture = screen->grabWindow(0).toImage();
        // Geometry is in logical pixels and the picture in device pixels. This ratio is what both
        // paintOverlay and captureRegion use to go from one to the other.
        shot.picture.setDevicePixelRatio(screen->devicePixelRatio());
        screens.append(shot);
    }
    return screens;
}

// Takes the whole-number rectangle from the second argument ScreencaptureArgs builds:
// 10,20,300,200 becomes a rectangle at (10, 20), 300 by 200. A missing argument, a count other
// than four or a part that is no int gives nothing.
std::optional<QRect> overlayTruncatedRegion(const QRectF &region)
{
    const QStringList arguments = ScreencaptureArgs::region(QString(), region);
    const QStringList parts = arguments.value(1).split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

// Cuts a desktop region, y downwards, out of the pictures and encodes it. It works on its
// arguments alone, with no overlay state, because capture runs it on a worker thread. A region
// across several screens yields only the part on the screen it overlaps most.
std::optional<QByteArray> ScreenshotOverlay::captureRegion(const QRectF &region,
                                                           const QList<OverlayScreen> &screens)
{
    if (std::abs(region.width()) < 1 || std::abs(region.height()) < 1)
        return std::nullopt;
    const std::optional<QRect> cut = overlayTruncatedRegion(region);
    if (!cut || cut->isEmpty())
        return std::nullopt;
    const OverlayScreen *best = nullptr;
    qint64 bestArea = 0;
    for (const OverlayScreen &screen : screens) {
        const QRect overlap = screen.geometry.intersected(*cut);
        // Multiplied in 64 bits so that large screens cannot overflow. The strict comparison below
        // keeps the first screen on a tie and never picks one without overlap.
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (!best || best->picture.isNull())
        return std::nullopt;
    // Moved to the screen's own origin, then scaled: on a screen at x 1920 with ratio 2, a cut of
    // (2000, 100, 300, 200) becomes (80, 100, 300, 200) and then pixels (160, 200, 600, 400).
    const QRect part = best->geometry.intersected(*cut).translated(-best->geometry.topLeft());
    const double ratio = best->picture.devicePixelRatio();
    const QRect pixels(int(std::lround(part.x() * ratio)), int(std::lround(part.y() * ratio)),
                       int(std::lround(part.width() * ratio)),
                       int(std::lround(part.height() * ratio)));
    const QImage image = best->picture.copy(pixels);
    const std::optional<QByteArray> png = ThumbnailGenerator::pngData(image);
    if (!png || png->isEmpty())
        return std::nullopt;
    return png;
}

// Turns a selection inside one screen into desktop space with y upwards from the primary screen's
// lower edge. With a primary height of 1080 and a screen at (1920, 200) sized 1280 by 720, the
// screen's lower edge is at 1080 - 920 = 160, so a selection at (100, 50) lands at (2020, 210).
QRectF ScreenshotOverlay::selectionOnDesktop(const QRect &geometry, double primaryHeight,
                                             const QRectF &selection)
{
    // The screen's frame in bottom-left space, then the selection in it.
    const double frameMinY = primaryHeight - (geometry.y() + geometry.height());
    return {geometry.x() + selection.x(), frameMinY + selection.y(), selection.width(),
            selection.height()};
}

// ---- The coordinator.

ScreenshotOverlay &ScreenshotOverlay::shared()
{
    // The QPointer becomes null when the overlay is deleted, so no stale address is kept here.
    static QPointer<ScreenshotOverlay> overlay;
    return platform::applicationInstance(overlay,
                                         [] { return new ScreenshotOverlay(Environment {}); });
}

ScreenshotOverlay::ScreenshotOverlay(Environment environment, QObject *parent)
    : QObject(parent)
{
    setEnvironment(std::move(environment));
    // A screen that goes away takes its part of the selection with it (only
    // a GUI application has screens).
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::screenRemoved, this, [this] {
            // The caller still gets its callback, with no data and no region.
            if (isRunning())
                finish(std::nullopt, std::nullopt);
        });
}

ScreenshotOverlay::~ScreenshotOverlay()
{
    m_present.cancel();
}

// Ends a running selection before the functions behind it are replaced, without calling its
// callback. Entries left empty get the real desktop's versions, so later code calls them
// unchecked.
void ScreenshotOverlay::setEnvironment(Environment environment)
{
    dismiss();
    m_env = std::move(environment);
    if (!m_env.clock)
        m_env.clock = &platform::Clock::system();
    if (!m_env.available)
        m_env.available = [] { return platform::x11::applicationConnection() != nullptr; };
    if (!m_env.grabScreens)
        m_env.grabScreens = &grabOverlayScreens;
    if (!m_env.primaryHeight)
        m_env.primaryHeight = [] {
            QScreen *primary = QGuiApplication::primaryScreen();
            return primary ? double(primary->geometry().height()) : 0.0;
        };
    if (!m_env.makeWindow)
        m_env.makeWindow = [](const OverlayScreen &screen, std::function<void(QRectF)> onSelect,
                              std::function<void()> onCancel) {
            return std::unique_ptr<OverlaySurface>(
                    new OverlayWindow(screen, std::move(onSelect), std::move(onCancel)));
        };
}

// Begins a selection. While one is running the call does nothing, and the new callback is dropped
// without being called.
void ScreenshotOverlay::start(Callback callback)
{
    if (isRunning())
        return;
    m_onResult = std::move(callback);
    const quint64 generation = ++m_generation;
    // Here the callback runs before start returns, so a caller must be ready for that.
    if (!m_env.available()) {
        finish(std::nullopt, std::nullopt);
        return;
    }
    m_state = State::preparing;
    m_present =
            m_env.clock->callAfter(grabDelayMs, this, [this, generation] { present(generation); });
}

void ScreenshotOverlay::present(quint64 generation)
{
    if (generation != m_generation || m_state != State::preparing)
        return;
    // Grabbed before any overlay window is made, so the overlay never appears in its own pictures.
    m_screens = m_env.grabScreens();
    if (m_screens.isEmpty()) {
        finish(std::nullopt, std::nullopt);
        return;
    }
    m_state = State::selecting;
    QPointer<ScreenshotOverlay> self(this);
    for (const OverlayScreen &screen : std::as_const(m_screens)) {
        // The state check lets only the first selection through, since handleSelection moves on to
        // capturing. onCancel has no such check, so a cancel also counts while the region is being
        // cut.
        auto onSelect = [self, generation](QRectF selection) {
            if (self && self->m_generation == generation && self->m_state == State::selecting)
                self->handleSelection(selection);
        };
        auto onCancel = [self, generation] {
            if (self && self->m_generation == generation)
                self->finish(std::nullopt, std::nullopt);
        };
        if (std::unique_ptr<OverlaySurface> window = m_env.makeWindow(screen, onSelect, onCancel))
            m_windows.push_back(std::move(window));
    }
    for (const std::unique_ptr<OverlaySurface> &window : m_windows)
        window->show();
}

// Called from inside a window's mouse handler, so the windows are only hidden here; tearDown deals
// with deleting them.
void ScreenshotOverlay::handleSelection(QRectF selection)
{
    for (const std::unique_ptr<OverlaySurface> &window : m_windows)
        window->orderOut();
    m_state = State::capturing;
    capture(selection, m_generation);
}

QCoro::Task<> ScreenshotOverlay::capture(QRectF selection, quint64 generation)
{
    QPointer<ScreenshotOverlay> self(this);
    // Back to y downwards, the space of the screens' geometries that captureRegion compares
    // against.
    const QRectF region = QuickBarGeometry::topLeftRect(selection, m_env.primaryHeight());
    // The worker gets its own list, so tearDown can clear m_screens while the cut is still going
    // on.
    const QList<OverlayScreen> screens = m_screens;
    // Cut and encoded off the GUI thread: a large region takes a while. The
    // future is named before it is awaited: GCC 12 destroys a temporary of
    // an awaited expression, and the picture list the work holds, twice.
    QFuture<std::optional<QByteArray>> cutting =
            QtConcurrent::run(&platform::workerPool(), [region, screens] {
                return ScreenshotOverlay::captureRegion(region, screens);
            });
    std::optional<QByteArray> png = co_await cutting;
    // Dismissed, cancelled or started again meanwhile: the result belongs
    // to no one.
    if (!self || self->m_generation != generation)
        co_return;
    // The caller receives the selection with y upwards, not the flipped region. If the cut failed,
    // the data is empty but the region is still given.
    self->finish(std::move(png), selection);
}

// Returns to idle from any state without calling back. Raising the generation cuts off callbacks
// still held by the windows and by a cut in progress.
void ScreenshotOverlay::tearDown()
{
    m_present.cancel();
    ++m_generation;
    m_state = State::idle;
    // The windows move into a shared holder because unique pointers cannot be copied along with
    // the queued function.
    auto windows =
            std::make_shared<std::vector<std::unique_ptr<OverlaySurface>>>(std::move(m_windows));
    m_windows.clear();
    for (const std::unique_ptr<OverlaySurface> &window : *windows)
        window->orderOut();
    // Deleted once back in the event loop: the teardown may run inside one
    // of their own mouse handlers. A call that never runs (the overlay or
    // the application goes first) deletes them as it is dropped.
    QMetaObject::invokeMethod(
            this, [windows]() mutable { windows.reset(); }, Qt::QueuedConnection);
    m_screens.clear();
}

// Ends a run and reports its result, at most once. Teardown comes before the callback, so the
// callback finds the overlay idle.
void ScreenshotOverlay::finish(std::optional<QByteArray> data, std::optional<QRectF> region)
{
    // Taken first: the callback may start the overlay again.
    Callback callback = std::move(m_onResult);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
    m_onResult = nullptr;
    tearDown();
    if (callback)
        callback(std::move(data), std::move(region));
}

// Ends a run silently: the callback is dropped first, so the caller hears nothing, unlike a cancel
// through finish.
void ScreenshotOverlay::dismiss()
{
    m_onResult = nullptr;
    if (m_state == State::idle && m_windows.empty())
        return;
    tearDown();
}

} // namespace vantor::app

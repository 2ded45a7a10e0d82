#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWindow;

namespace vantor::platform {

// Keeps a window above the others and on every desktop (_NET_WM_STATE_ABOVE
// and _NET_WM_STATE_STICKY on X11). Call before the window is first shown;
// calling again once it is shown asks the window manager directly. Does
// nothing off X11.
void keepAboveOnEveryDesktop(QWindow &window);

// Keeps `window` above every other window of the application, whichever of
// them is raised or shown after it: made transient for the application's
// whole window group (WM_TRANSIENT_FOR naming the root window, which window
// managers take for "the group" since ICCCM's days), it is stacked over each
// member and in the highest layer any of them is in. The toolkit names its
// own window there each time it maps a dialog, so this is asked again at
// every showing. Does nothing off X11.
void keepAboveApplicationWindows(QWindow &window);

// Asks the window manager to offer `window` only moving and closing: no
// minimising, maximising or resizing (the Motif hints' functions), a title
// bar and a border with no resize handles. Qt adds the resize function to
// any window that keeps a title; a window of fixed size asks for none. Call
// once the window is made (create()), before it is first shown. Does
// nothing off X11.
void askForMoveAndCloseOnly(QWindow &window);

// Gives `window` a new size and leaves its place to the window manager.
// A resize through the toolkit sends the place it holds along with the size,
// and while the window manager frames a window just shown that place can be
// wrong for a moment (the screen's corner): sent back, it would move the
// window there. Hidden, or off X11, a plain resize.
void resizeInPlace(QWindow &window, const QSize &size);

// Asks the window manager to keep other windows out of `band`, a strip at
// the top of a screen (desktop coordinates) that `window` shows in: a
// maximised window then starts below it (_NET_WM_STRUT_PARTIAL on X11). An
// empty band reserves nothing. Held while the window is shown.
void reserveScreenTop(QWindow &window, const QRect &band);

// Makes `window` a floating panel before it is first shown: a frameless tool
// window without a shadow that never takes the focus, kept above the others
// on every desktop.
void makeFloatingPanel(QWindow &window);

// Limits where `window` takes the pointer to `rects` (window coordinates);
// everywhere else the pointer and clicks reach the windows below. No rects:
// the window takes no input at all. Does nothing off X11.
void setInputShape(QWindow &window, const QList<QRect> &rects);
// The whole window takes the pointer again, whatever size it grows to.
void resetInputShape(QWindow &window);

// Whether a compositing manager runs (it owns _NET_WM_CM_S0): without one a
// window's transparent pixels show as black.
bool compositingActive();
// Cuts what `window` shows to `rects` (window coordinates; none: nothing),
// and shows the whole window again. Do nothing off X11.
void setVisibleShape(QWindow &window, const QList<QRect> &rects);
void resetVisibleShape(QWindow &window);
// `rect` with its four corners rounded by `radius`, as the horizontal strips
// a window's shape is made of.
QList<QRect> roundedRectShape(const QRect &rect, int radius);
// Without a compositor a window's transparent corners show as black: the
// window is then cut to its rounded rectangle (`radius` at every corner of
// its whole area); with one it shows whole. Call once it is shown and
// after each resize. Does nothing off X11.
void cutToRoundedCorners(QWindow &window, int radius);

// The pointer anywhere on the desktop: raw motion and button presses of
// every device, read through XInput2 on the root window, whichever window
// they go to. Off X11, or without XInput2, it reports nothing.
class GlobalPointerMonitor : public QObject
{
    Q_OBJECT

public:
    explicit GlobalPointerMonitor(QObject *parent = nullptr);
    ~GlobalPointerMonitor() override;
    bool isListening() const { return m_filter != nullptr; }

Q_SIGNALS:
    void moved();
    void buttonPressed();

private:
    class Filter;
    Filter *m_filter = nullptr;
};

} // namespace vantor::platform

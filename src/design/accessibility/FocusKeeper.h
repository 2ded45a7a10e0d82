#pragma once

class QQuickWindow;

namespace vantor::design {

// Keeps the keyboard of `window` on a control that shows. When the item that
// had it goes or hides (a row deleted, Stop turned into Send, a page left),
// the keyboard would stay with the window itself: nothing would be focused
// for a screen reader, no ring would show, and the next Tab would start over
// at the window's first control. It goes back instead to the item that had
// it, when that shows again, else to the control after it or before it in
// the Tab order, else to the window's first control (once there is one: a
// window shown on its loading screen gets it as its first page comes). Tab
// and Shift+Tab pass by an item that takes the keyboard without showing
// (empty, faded out, or clipped away by what holds it). After a key press (not the pointer's) the
// control the keyboard lands on, put there by the keeper or by what the key
// did, draws its focus ring, as when Tab takes it there: a person working
// from the keys sees where they went. Nothing is done while a popup shows
// (it gives the keyboard back itself) or the window is not active. Calling
// again for the same window does nothing; the keeper goes with the window.
void keepFocusShowing(QQuickWindow *window);

// Whether the last press in `window` was a key's rather than the pointer's,
// as its keeper saw it; false for a window without a keeper.
bool lastPressWasKey(const QQuickWindow *window);

// Whether a popup (a sheet, a menu, an alert) shows over `window`: the
// overlay, one of the root's children, holds its item.
bool popupShows(const QQuickWindow *window);

} // namespace vantor::design

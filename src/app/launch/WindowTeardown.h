#pragma once

class QQmlApplicationEngine;

namespace vantor::app {

// Lets the engine's windows go before the engine deletes them: each is
// hidden, which returns once its render thread has stopped drawing it, and
// what that thread posted to the window's QML handlers (a frame reported
// drawn, for one) is delivered while the window still exists. A signal of
// a window that reaches QML from another thread travels in a carrier object
// that frees itself only when the window is there to receive it: one that
// arrives after the window is gone stays in memory for good.
void releaseWindows(QQmlApplicationEngine &engine);

} // namespace vantor::app

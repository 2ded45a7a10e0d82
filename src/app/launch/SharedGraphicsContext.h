#pragma once

#include <memory>

class QOpenGLContext;

namespace vantor::app {

// The graphics context that the windows and the web engine share, made on
// a thread of its own while the start goes on.
//
// The web engine makes this context while the application object is
// constructed, unless one is already in place: loading the graphics driver
// and choosing its configuration then hold the start for 50-80 ms under
// software rendering, before the engine's launch can begin. Reserved before
// the application object, the context is made after it, on its own thread
// beside the window's load, and is complete once `wait` returns. Nothing
// may draw or open a web view before that: the window's first frame and the
// web engine read it.
class SharedGraphicsContext
{
public:
    // Before the application object: puts an empty context in place as the
    // shared one, so that neither the web engine nor Qt makes one then.
    SharedGraphicsContext();
    // Waits for the thread, if it still runs.
    ~SharedGraphicsContext();

    SharedGraphicsContext(const SharedGraphicsContext &) = delete;
    SharedGraphicsContext &operator=(const SharedGraphicsContext &) = delete;

    // After the application object: makes the context on its own thread.
    void start();
    // Returns once the context is made (at once when `start` was not
    // called: it is then made here). True when it could be made.
    bool wait();

    QOpenGLContext *context() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace vantor::app

#include "app/launch/SharedGraphicsContext.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>

#include <thread>

// Qt's own hook for the context that every context shares with; the web
// engine reads it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace vantor::app {

struct SharedGraphicsContext::Private
{
    // Made on the GUI thread, which keeps it; only its creation runs on
    // the helper thread.
    QOpenGLContext *context = nullptr;
    std::thread maker;
    bool started = false;
    bool created = false;

    // On the GUI thread, once the application object exists: the context
    // was made before there was a screen to take.
    bool prepare()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return false;
        context->setScreen(screen);
        context->setFormat(QSurfaceFormat::defaultFormat());
        // The windowing system's OpenGL support is set up on its first use,
        // for one thread at a time only: set up here, before the helper
        // thread's create() and the first window's own check (on this
        // thread) can both find it missing and each set up one, the one
        // overwritten never freed.
        QOpenGLContext::supportsThreadedOpenGL();
        return true;
    }

    void make(QThread *keeper)
    {
        created = context->create();
        // Its share group is made with it, on this thread, and deleted later
        // once its last context goes: left on a thread that has ended, that
        // deletion would never run.
        if (QOpenGLContextGroup *group = context->shareGroup())
            group->moveToThread(keeper);
    }

    void join()
    {
        if (maker.joinable())
            maker.join();
    }
};

namespace {

// The one reserved context's state, for the application object's last
// routine.
SharedGraphicsContext::Private *reserved = nullptr;

// Run as the application object goes, as the web engine's own context
// would be deleted: after every window, before the windowing system's
// connection. A start that ends early (a second instance handing over)
// may come here while the context is still being made.
void release()
{
    if (!reserved)
        return;
    reserved->join();
    qt_gl_set_global_share_context(nullptr);
    delete reserved->context;
    reserved->context = nullptr;
}

} // namespace

SharedGraphicsContext::SharedGraphicsContext()
    : d(std::make_unique<Private>())
{
    d->context = new QOpenGLContext;
    qt_gl_set_global_share_context(d->context);
    reserved = d.get();
    qAddPostRoutine(release);
}

SharedGraphicsContext::~SharedGraphicsContext()
{
    d->join();
    if (reserved == d.get()) {
        qRemovePostRoutine(release);
        release();
        reserved = nullptr;
    }
}

void SharedGraphicsContext::start()
{
    if (d->started)
        return;
    d->started = true;
    if (d->prepare())
        d->maker = std::thread([p = d.get(), keeper = QThread::currentThread()] { p->make(keeper); });
}

bool SharedGraphicsContext::wait()
{
    if (!d->started) {
        d->started = true;
        if (d->prepare())
            d->make(QThread::currentThread());
    }
    d->join();
    return d->created;
}

QOpenGLContext *SharedGraphicsContext::context() const
{
    return d->context;
}

} // namespace vantor::app

/*
 * Hides the root windows first and only then delivers the calls queued for this thread's objects,
 * without waiting for the event loop.
 */
#include "app/launch/WindowTeardown.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace vantor::app {

void releaseWindows(QQmlApplicationEngine &engine)
{
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root))
            window->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace vantor::app

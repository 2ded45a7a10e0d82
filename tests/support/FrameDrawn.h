#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QTest>

namespace vantor::test {

// Asks `window` for a frame and waits until it is drawn. The window tells a
// drawn frame from its render thread: a spy connected there directly would
// be written from that thread while this one reads it, and could be called
// after it is gone. The count is kept here, through queued calls to an object
// of this thread, which drops what comes after it.
inline bool waitForFrameDrawn(QQuickWindow *window, int timeoutMs)
{
    QObject receiver;
    int drawn = 0;
    QObject::connect(
            window, &QQuickWindow::frameSwapped, &receiver, [&drawn] { ++drawn; },
            Qt::QueuedConnection);
    window->update();
    return QTest::qWaitFor([&drawn] { return drawn > 0; }, timeoutMs);
}

} // namespace vantor::test

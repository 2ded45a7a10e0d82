#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

namespace vantor::test {

// Whether `item` stands where it stays, waiting for it: shown, its centre
// inside its window, and in the same place of the scene across a frame the
// window draws. A frame polishes the layouts and steps the transitions
// first, so a place that one leaves as it was is the laid-out, still one; a
// click there lands on the item however slowly the machine draws. False once
// it went away, or when it does not settle before `timeoutMs` (a fault).
inline bool waitSettled(QQuickItem *item, int timeoutMs = 20000)
{
    const QPointer<QQuickItem> watched(item);
    const QDeadlineTimer deadline(timeoutMs);
    const auto place = [&watched] {
        return watched->mapRectToScene(QRectF(0, 0, watched->width(), watched->height()));
    };
    const auto nextFrame = [&watched, &deadline] {
        QQuickWindow *window = watched ? watched->window() : nullptr;
        if (!window)
            return false;
        QSignalSpy drawn(window, &QQuickWindow::afterAnimating);
        window->update();
        return drawn.wait(int(qMax<qint64>(1, deadline.remainingTime())));
    };
    while (!deadline.hasExpired()) {
        if (!nextFrame() || !watched)
            return false;
        const QRectF before = place();
        if (!nextFrame() || !watched || !watched->window())
            return false;
        const QRectF after = place();
        if (after == before && watched->isVisible() && !after.isEmpty()
            && QRectF(QPointF(), watched->window()->size()).contains(after.center()))
            return true;
    }
    return false;
}

} // namespace vantor::test

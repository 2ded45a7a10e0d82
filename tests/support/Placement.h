#pragma once

#include "support/VisibleItem.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QtQuickTest/quicktest.h>

namespace vantor::test {

// Waits until `item` and every item above it are polished, which is when a
// Column, a Row or a layout places its children: before that, new children
// of a Column all sit at its top, and a click meant for the first lands on
// the last. False if one is not polished in time.
inline bool waitForPlacement(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!QQuickTest::qWaitForPolish(at))
            return false;
    }
    return true;
}

// Whether `item` stands where it stays, waiting for it: placed (above), shown,
// its centre inside its window, and in the same place of the scene across a
// frame the window draws. A frame steps the transitions, so a place that one
// leaves as it was is not moving (a menu sliding in, a panel unfolding); a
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
        if (!watched || !waitForPlacement(watched) || !nextFrame() || !watched)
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

// A click in the middle of `item` once it is placed and stays there, the
// pointer moved there first, as a person's click comes.
inline void clickCentre(QWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    QVERIFY(waitSettled(item));
    const QPoint centre = centreOf(item);
    QTest::mouseMove(window, centre);
    QTest::mouseClick(window, Qt::LeftButton, {}, centre);
}

} // namespace vantor::test

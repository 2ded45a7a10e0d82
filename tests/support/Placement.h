#pragma once

#include "support/VisibleItem.h"

#include <QQuickItem>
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

// A click in the middle of `item` once it is placed, the pointer moved there
// first, as a person's click comes.
inline void clickCentre(QWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    QVERIFY(waitForPlacement(item));
    const QPoint centre = centreOf(item);
    QTest::mouseMove(window, centre);
    QTest::mouseClick(window, Qt::LeftButton, {}, centre);
}

} // namespace vantor::test

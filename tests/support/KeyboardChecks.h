#pragma once

#include <QByteArray>
#include <QQuickItem>
#include <QTest>
#include <QWindow>

#include <functional>

namespace vantor::test {

// A Tab path walked both ways: `check(0)` on the stop that has the keyboard,
// then Tab past each of the `count` stops round to the first again, then
// Shift+Tab back through each to the first, `check(i)` asked at every stop.
// It ends at the first check that fails (the caller returns on
// QTest::currentTestFailed()).
inline void walkTabPathBothWays(QWindow *window, qsizetype count,
                                const std::function<void(qsizetype)> &check)
{
    check(0);
    for (qsizetype i = 1; i <= count && !QTest::currentTestFailed(); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        check(i % count);
    }
    for (qsizetype i = count - 1; i >= 0 && !QTest::currentTestFailed(); --i) {
        QTest::keyClick(window, Qt::Key_Backtab);
        check(i);
    }
}

// Whether the focus ring of the control `item` shows: the first ring among
// its own children.
inline bool ownRingShows(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (QByteArray(child->metaObject()->className()).startsWith("VdFocusRing"))
            return child->isVisible();
    }
    return false;
}

// Whether a focus ring shows anywhere inside `item`: its own, or that of a
// part drawn inside it (a switch rings its capsule).
inline bool ringShowsWithin(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (QByteArray(child->metaObject()->className()).startsWith("VdFocusRing")) {
            if (child->isVisible())
                return true;
        } else if (ringShowsWithin(child)) {
            return true;
        }
    }
    return false;
}

} // namespace vantor::test

#pragma once

#include <QTest>
#include <QTimer>

namespace vantor::test {

// Returns once everything already queued on the event loop (zero timers,
// posted events and queued calls) has run: a marker queued behind them is
// waited for. A check that "nothing more happened" then holds however
// loaded the machine is, without a fixed sleep.
inline void runQueuedWork()
{
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    QTRY_VERIFY_WITH_TIMEOUT(reached, 30000);
}

} // namespace vantor::test

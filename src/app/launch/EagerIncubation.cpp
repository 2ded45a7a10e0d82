#include "app/launch/EagerIncubation.h"

#include <QTimer>

namespace vantor::app {

EagerIncubationController::EagerIncubationController(QObject *parent)
    : QObject(parent)
{
}

void EagerIncubationController::finishParts()
{
    m_finishing = true;
    if (incubatingObjectCount() > 0)
        finishNow();
}

void EagerIncubationController::finishNow()
{
    // The limit only guards against a part that never ends.
    constexpr int limitMs = 5000;
    incubateFor(limitMs);
    if (incubatingObjectCount() == 0)
        m_finishing = false;
}

void EagerIncubationController::incubatingObjectCountChanged(int count)
{
    if (count > 0)
        schedule();
}

void EagerIncubationController::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // Queued behind what is waiting already, so that each slice follows a
    // turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (m_finishing)
            finishNow();
        else
            incubateFor(sliceMs);
        if (incubatingObjectCount() > 0)
            schedule();
    });
}

} // namespace vantor::app

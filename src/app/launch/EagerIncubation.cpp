#include "app/launch/EagerIncubation.h"

#include <QTimer>

namespace vantor::app {

EagerIncubationController::EagerIncubationController(QObject *parent)
    : QObject(parent)
{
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
        incubateFor(sliceMs);
        if (incubatingObjectCount() > 0)
            schedule();
    });
}

} // namespace vantor::app

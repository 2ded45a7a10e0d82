#include "island/panel/IslandController.h"

#include "island/store/IslandStateStore.h"

namespace vantor::island {

IslandController::IslandController(IslandStateStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

void IslandController::startObserving()
{
    if (m_observing)
        return;
    m_observing = true;
    connect(&m_store, &IslandStateStore::islandEnabledChanged, this, &IslandController::reconcile,
            Qt::QueuedConnection);
}

void IslandController::reconcile()
{
    m_calls.append(QStringLiteral("reconcile"));
}

void IslandController::screenParamsChanged()
{
    m_calls.append(QStringLiteral("screenParamsChanged"));
}

} // namespace vantor::island

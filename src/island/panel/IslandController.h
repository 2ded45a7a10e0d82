#pragma once

#include <QObject>
#include <QStringList>

namespace vantor::island {

class IslandStateStore;

// The island panel's controller, made by the application over its store.
// Until the panel exists it follows the store's enabled setting and records
// what launch and the observers ask of it; it shows nothing.
class IslandController : public QObject
{
    Q_OBJECT

public:
    explicit IslandController(IslandStateStore &store, QObject *parent = nullptr);

    // Arms the observation of the island's state: every change reconciles
    // the island. A second call does nothing.
    void startObserving();
    // Brings the panel in line with the enabled setting (recorded).
    void reconcile();
    // The screen layout changed (recorded).
    void screenParamsChanged();

    // "reconcile" and "screenParamsChanged", in call order.
    const QStringList &recordedCalls() const { return m_calls; }

private:
    IslandStateStore &m_store;
    bool m_observing = false;
    QStringList m_calls;
};

} // namespace vantor::island

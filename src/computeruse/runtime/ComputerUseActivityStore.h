#pragma once

#include "engine/computeruse/ComputerUseActivityState.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace vantor {

// The current computer-use activity as the views see it. For now it holds the
// mirror and the binding bookkeeping the control runtime resets; applying
// snapshots and events and the presentation come with the activity loops.
class ComputerUseActivityStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool transportDegraded READ transportDegraded NOTIFY transportDegradedChanged)

public:
    explicit ComputerUseActivityStore(std::function<QDateTime()> now = {},
                                      QObject *parent = nullptr);

    const ComputerUseActivityState &state() const { return m_state; }
    bool transportDegraded() const { return m_transportDegraded; }
    const std::optional<ComputerUseActivity> &retainedLastKnown() const
    {
        return m_retainedLastKnown;
    }
    quint64 daemonEpoch() const { return m_daemonEpoch; }
    QDateTime now() const { return m_now(); }

    // A new engine binding: the epoch moves on, the last known activity is
    // kept for display, the mirror starts empty and the store presents
    // degraded until the new binding's snapshot arrives.
    void resetForNewDaemon();
    // The binding ended: an empty, undegraded store; the epoch stays.
    void reset();

Q_SIGNALS:
    void stateChanged();
    void transportDegradedChanged();

private:
    void setTransportDegraded(bool degraded);

    ComputerUseActivityState m_state;
    bool m_transportDegraded = false;
    std::optional<ComputerUseActivity> m_retainedLastKnown;
    std::function<QDateTime()> m_now;
    quint64 m_daemonEpoch = 0;
};

} // namespace vantor

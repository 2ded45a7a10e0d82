#pragma once

#include "engine/computeruse/ComputerUseActivityState.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace vantor {

// What the surfaces show of the engine's activity.
struct ComputerUseActivityPresentation
{
    enum class Case { active, degraded, idle };
    Case kind = Case::idle;
    // active: the activity; degraded: the last known one, if any.
    std::optional<ComputerUseActivity> activity;

    static ComputerUseActivityPresentation active(ComputerUseActivity a)
    {
        return {Case::active, std::move(a)};
    }
    static ComputerUseActivityPresentation degraded(std::optional<ComputerUseActivity> lastKnown)
    {
        return {Case::degraded, std::move(lastKnown)};
    }
    static ComputerUseActivityPresentation idle() { return {}; }
    bool operator==(const ComputerUseActivityPresentation &) const = default;
};

// The result of applying one event or snapshot.
struct ComputerUseActivityStoreUpdate
{
    enum class Case { applied, ignoredDuplicateOrOlder, degraded };
    Case kind = Case::ignoredDuplicateOrOlder;
    // applied: the activity now presented, or none when it was cleared.
    std::optional<ComputerUseActivity> presented;

    bool isClear() const { return kind == Case::applied && !presented; }
    static ComputerUseActivityStoreUpdate present(ComputerUseActivity a)
    {
        return {Case::applied, std::move(a)};
    }
    static ComputerUseActivityStoreUpdate clear() { return {Case::applied, std::nullopt}; }
    static ComputerUseActivityStoreUpdate ignored() { return {}; }
    static ComputerUseActivityStoreUpdate degraded() { return {Case::degraded, std::nullopt}; }
    bool operator==(const ComputerUseActivityStoreUpdate &) const = default;
};

// What the application knows of the engine's current computer-use activity.
// Revision order is the mirror's business; the store adds a transport-degraded
// flag, a last known activity that survives lost connections and rebinds (so
// the surfaces can show it as degraded), and an engine epoch that work started
// before a rebind compares to drop its late results. An activity whose risk
// marker no longer validates counts as not received. Main thread only.
class ComputerUseActivityStore : public QObject
{
    Q_OBJECT
    // "idle", "active" or "degraded".
    Q_PROPERTY(QString presentationKind READ presentationKind NOTIFY presentationChanged)
    Q_PROPERTY(bool transportDegraded READ transportDegraded NOTIFY transportDegradedChanged)
    Q_PROPERTY(quint64 daemonEpoch READ daemonEpoch NOTIFY daemonEpochChanged)

public:
    using Presentation = ComputerUseActivityPresentation;
    using Update = ComputerUseActivityStoreUpdate;

    explicit ComputerUseActivityStore(std::function<QDateTime()> now = {},
                                      QObject *parent = nullptr);
    // Starting from another epoch (a store that has seen many engines).
    ComputerUseActivityStore(std::function<QDateTime()> now, quint64 daemonEpoch,
                             QObject *parent = nullptr);

    const ComputerUseActivityState &state() const { return m_state; }
    bool transportDegraded() const { return m_transportDegraded; }
    const std::optional<ComputerUseActivity> &retainedLastKnown() const
    {
        return m_retainedLastKnown;
    }
    quint64 daemonEpoch() const { return m_daemonEpoch; }
    QDateTime now() const { return m_now(); }

    // Computed from the stored fields on every read.
    Presentation presentation() const;
    QString presentationKind() const;

    Update applyEvent(const ComputerUseActivityEvent &event);
    Update applySnapshot(const ComputerUseActivitySnapshot &snapshot);
    // The feed cannot be trusted: the active activity is kept as last known.
    void markTransportDegraded();
    // A new engine binding: the epoch moves on (wrapping), the last known
    // activity is kept, the mirror starts empty and the store presents
    // degraded until the new binding's snapshot arrives.
    void resetForNewDaemon();
    // The engine says the lease is over or unknown: an empty mirror, nothing
    // retained, not degraded, so the store presents idle. The epoch stays.
    void reset();

Q_SIGNALS:
    void stateChanged();
    void transportDegradedChanged();
    void retainedLastKnownChanged();
    void daemonEpochChanged();
    // After any change that may change the presentation.
    void presentationChanged();

private:
    // The risk-marker gate: false (and degraded) when the marker fails.
    bool passesRiskGate(const std::optional<ComputerUseActivity> &activity);
    Update mapResult(ComputerUseActivityApplyResult result);
    void setTransportDegraded(bool degraded);
    void setRetainedLastKnown(const std::optional<ComputerUseActivity> &activity);
    void notifyPresentation();

    ComputerUseActivityState m_state;
    bool m_transportDegraded = false;
    std::optional<ComputerUseActivity> m_retainedLastKnown;
    std::function<QDateTime()> m_now;
    quint64 m_daemonEpoch = 0;
    Presentation m_lastPresentation;
};

} // namespace vantor

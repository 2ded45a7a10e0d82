#pragma once

#include "computeruse/runtime/ComputerUseActivityStore.h"
#include "engine/computeruse/ComputerUsePreviewFrame.h"
#include "engine/computeruse/ComputerUseTopologyState.h"
#include "engine/records/DaemonStatus.h"
#include "engine/streams/DaemonEvent.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringView>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

class ComputerUseRuntimeClient;

// The application's one computer-use control session with the engine,
// re-bound to every engine connection. It owns the activity store and the
// display topology state, probes which computer-use features the engine
// offers, and keeps the topology in step with the engine.
//
// Every asynchronous step captures the binding generation it started for and
// after every wait continues only while that generation is current; rebind()
// and tearDown() move the generation on, which retires all earlier work.
// Any failure of the engine's computer-use state goes through one path,
// dropConnectionSnapshot(): the lease-bound work stops and the activity
// presents degraded until the next snapshot.
//
// The lease-bound work itself (heartbeat, preview, risk confirmation and
// control commands) stops and clears what it owns here; following activity
// events beyond the capability re-probe comes with it.
//
// Each entry point is recorded (the newest `maxRecordedCalls`), so owners and
// tests can see what was asked of it and for which generation.
class ComputerUseControlRuntime : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool allowsLegacyRawToolStatus READ allowsLegacyRawToolStatus NOTIFY
                       allowsLegacyRawToolStatusChanged)
    Q_PROPERTY(bool hasSeenAuthoritativeActivityEvent READ hasSeenAuthoritativeActivityEvent NOTIFY
                       hasSeenAuthoritativeActivityEventChanged)
    Q_PROPERTY(bool topologyInvalidated READ topologyInvalidated NOTIFY topologyStateChanged)
    Q_PROPERTY(bool isControlInFlight READ isControlInFlight NOTIFY controlStateChanged)
    Q_PROPERTY(bool isStopInFlight READ isStopInFlight NOTIFY controlStateChanged)
    Q_PROPERTY(QString controlErrorMessage READ controlErrorMessageText NOTIFY controlStateChanged)
    Q_PROPERTY(vantor::ComputerUseActivityStore *activityStore READ activityStorePointer CONSTANT)

public:
    // The capabilities the engine lists in its status.
    static constexpr QStringView controlCapability = u"computer_use_control_v1";
    static constexpr QStringView topologyCapability = u"computer_use_topology_v1";
    static constexpr QStringView riskConfirmationCapability = u"computer_use_risk_confirmation_v1";
    static constexpr QStringView previewCapability = u"computer_use_preview_v1";

    static constexpr int capabilityProbeMaxAttempts = 5;
    static constexpr double capabilityProbeMinInterval = 2.0;
    static constexpr int heartbeatIntervalSeconds = 5;

    enum class Call {
        rebind,
        refreshCapabilities,
        handleEngineEvent,
        tearDown,
        screenParametersDidChange,
        refreshTopology,
        reprobeCapabilities,
        dropConnectionSnapshot,
    };
    struct RecordedCall
    {
        Call call;
        // The generation passed in (refreshCapabilities, refreshTopology,
        // dropConnectionSnapshot), the new one (rebind, tearDown) or the
        // current one (the others).
        quint64 generation;
        bool operator==(const RecordedCall &) const = default;
    };
    static constexpr qsizetype maxRecordedCalls = 256;

    struct Hooks
    {
        // Brings an application forward after a take-over; default: raise a
        // running window of that application, else start it.
        std::function<void(const QString &applicationID)> activateTargetBundle;
        // Shows the agent's pointer for an activity; default: the shared
        // highlighter's authoritative highlight.
        std::function<void(const ComputerUseActivity &, const ComputerUseTopologyState &)>
                highlightAuthoritative;
        // Removes every pointer highlight; default: the shared highlighter's reset.
        std::function<void()> resetHighlights;
        std::function<QDateTime()> now;
    };

    ComputerUseControlRuntime(std::shared_ptr<ComputerUseRuntimeClient> client,
                              QObject *parent = nullptr);
    ComputerUseControlRuntime(std::shared_ptr<ComputerUseRuntimeClient> client, Hooks hooks,
                              QObject *parent = nullptr);
    ~ComputerUseControlRuntime() override;

    ComputerUseActivityStore &activityStore() const { return *m_activityStore; }
    ComputerUseActivityStore *activityStorePointer() const { return m_activityStore; }
    const ComputerUseTopologyState &topologyState() const { return m_topologyState; }
    bool topologyInvalidated() const { return m_topologyState.isInvalidated(); }
    const Hooks &hooks() const { return m_hooks; }

    quint64 bindingGeneration() const { return m_bindingGeneration; }
    bool allowsLegacyRawToolStatus() const { return m_allowsLegacyRawToolStatus; }
    bool hasSeenAuthoritativeActivityEvent() const { return m_hasSeenAuthoritativeActivityEvent; }
    bool hasCurrentConnectionSnapshot() const { return m_hasCurrentConnectionSnapshot; }
    bool hasControlCapability() const { return m_hasControlCapability; }
    bool hasTopologyCapability() const { return m_hasTopologyCapability; }
    bool hasRiskConfirmationCapability() const { return m_hasRiskConfirmationCapability; }
    bool hasPreviewCapability() const { return m_hasPreviewCapability; }
    int capabilityProbeAttempts() const { return m_capabilityProbeAttempts; }
    const std::optional<QDateTime> &lastCapabilityProbeAt() const
    {
        return m_lastCapabilityProbeAt;
    }
    const std::optional<QString> &controlErrorMessage() const { return m_controlErrorMessage; }
    QString controlErrorMessageText() const { return m_controlErrorMessage.value_or(QString()); }
    bool isControlInFlight() const { return m_isControlInFlight; }
    bool isStopInFlight() const { return m_isStopInFlight; }
    const std::optional<ComputerUsePreviewFrame> &previewFrame() const { return m_previewFrame; }
    const std::optional<QString> &previewDismissedLeaseID() const
    {
        return m_previewDismissedLeaseID;
    }

    // Starts a new binding: every earlier step is retired, the binding state
    // is cleared and the highlights removed. Returns the new generation.
    quint64 rebind();
    // Probes the engine's computer-use capabilities for the binding of
    // `generation` and sets everything that follows from the answer: the
    // legacy switch, the activity snapshot and the topology. Never throws.
    QCoro::Task<> refreshCapabilities(quint64 generation);
    // Probes again for an engine that lacked the control capability: at most
    // five times, at least two seconds apart, until one finds it.
    QCoro::Task<> reprobeCapabilities(quint64 generation);
    // One event of the engine's global event stream, in order. Never throws.
    QCoro::Task<> handleEngineEvent(DaemonEvent event);
    // Refreshes the topology state from the engine.
    QCoro::Task<> refreshTopology(quint64 generation);
    // Ends the binding: the generation moves on, capabilities and the legacy
    // allowance are cleared, the topology invalidated, the activity store
    // marked degraded and the highlights removed.
    void tearDown();
    // The screen configuration changed: the topology can no longer be trusted
    // until it is fetched again (the owner does that).
    void screenParametersDidChange();
    // The single failure path: keeps the binding and its capabilities, gives
    // up everything that depends on the current activity snapshot.
    void dropConnectionSnapshot(quint64 generation);

    const QList<RecordedCall> &recordedCalls() const { return m_calls; }
    int count(Call call) const;

Q_SIGNALS:
    void allowsLegacyRawToolStatusChanged();
    void hasSeenAuthoritativeActivityEventChanged();
    void capabilitiesChanged();
    void topologyStateChanged();
    void controlStateChanged();
    void previewChanged();
    // After each recorded entry point.
    void called(vantor::ComputerUseControlRuntime::Call call, quint64 generation);

private:
    bool isCurrent(quint64 generation) const { return generation == m_bindingGeneration; }
    void record(Call call, quint64 generation);
    void setAllowsLegacyRawToolStatus(bool allows);
    void setHasSeenAuthoritativeActivityEvent(bool seen);
    void setCapabilitiesFrom(const DaemonStatus &status);
    void setCapabilities(bool control, bool topology, bool risk, bool preview);
    void setTopologyState(ComputerUseTopologyState state);
    void invalidateTopology();

    // The lease-bound work; each only stops and clears what it owns.
    void cancelControl(bool suppressCancellationMessage);
    void stopHeartbeat();
    void clearRiskConfirmation();
    void cancelPreview();
    void syncRiskConfirmation();
    void syncHeartbeat(quint64 generation);
    void syncPreview(quint64 generation, const std::optional<ComputerUseActivity> &activity);
    // The engine says the lease ended or is unknown: nothing to follow.
    void clearEndedLease();

    std::shared_ptr<ComputerUseRuntimeClient> m_client;
    ComputerUseActivityStore *m_activityStore;
    Hooks m_hooks;
    ComputerUseTopologyState m_topologyState;
    quint64 m_bindingGeneration = 0;
    bool m_allowsLegacyRawToolStatus = false;
    bool m_hasSeenAuthoritativeActivityEvent = false;
    bool m_hasCurrentConnectionSnapshot = false;
    bool m_hasControlCapability = false;
    bool m_hasTopologyCapability = false;
    bool m_hasRiskConfirmationCapability = false;
    bool m_hasPreviewCapability = false;
    int m_capabilityProbeAttempts = 0;
    std::optional<QDateTime> m_lastCapabilityProbeAt;
    std::optional<QString> m_controlErrorMessage;
    bool m_isControlInFlight = false;
    bool m_isStopInFlight = false;
    std::optional<QString> m_controlOperationID;
    std::optional<QString> m_activeHeartbeatLeaseID;
    std::optional<ComputerUsePreviewFrame> m_previewFrame;
    std::optional<QString> m_previewDismissedLeaseID;
    QList<RecordedCall> m_calls;
};

} // namespace vantor

#pragma once

#include "computeruse/runtime/ComputerUseActivityStore.h"
#include "computeruse/runtime/ComputerUseRuntimeTask.h"
#include "engine/computeruse/ComputerUseControl.h"
#include "engine/computeruse/ComputerUsePreviewFrame.h"
#include "engine/computeruse/ComputerUseTopologyState.h"
#include "engine/records/DaemonStatus.h"
#include "engine/streams/DaemonEvent.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringView>

#include <qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {

class ComputerUseRuntimeClient;
class ComputerUseRiskConfirmationViewModel;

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
// Once bound it follows the engine's activity events: a lease that is active
// or paused gets a heartbeat at once and then every five seconds, a lease in
// a background lane gets live preview frames, a consequential-risk marker gets
// one confirmation view model, and the user's pause, resume, take over and
// stop go out one at a time (only a stop may interrupt another command).
// Its `now` and every sleep come from the hooks' clock.
//
// Each entry point is recorded (the newest `maxRecordedCalls`), so owners and
// tests can see what was asked of it and for which generation.
class ComputerUseControlRuntime : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("engine/computeruse/ComputerUseRiskConfirmationViewModel.h")
    Q_PROPERTY(bool allowsLegacyRawToolStatus READ allowsLegacyRawToolStatus NOTIFY
                       allowsLegacyRawToolStatusChanged)
    Q_PROPERTY(bool hasSeenAuthoritativeActivityEvent READ hasSeenAuthoritativeActivityEvent NOTIFY
                       hasSeenAuthoritativeActivityEventChanged)
    Q_PROPERTY(bool topologyInvalidated READ topologyInvalidated NOTIFY topologyStateChanged)
    Q_PROPERTY(bool isControlInFlight READ isControlInFlight NOTIFY controlStateChanged)
    Q_PROPERTY(bool isStopInFlight READ isStopInFlight NOTIFY controlStateChanged)
    Q_PROPERTY(QString controlErrorMessage READ controlErrorMessageText NOTIFY controlStateChanged)
    Q_PROPERTY(vantor::ComputerUseActivityStore *activityStore READ activityStorePointer CONSTANT)
    Q_PROPERTY(vantor::ComputerUseRiskConfirmationViewModel *riskConfirmationViewModel READ
                       riskConfirmationViewModel NOTIFY riskConfirmationChanged)
    // The lease of the held preview frame; empty without one.
    Q_PROPERTY(QString previewFrameLeaseID READ previewFrameLeaseID NOTIFY previewChanged)
    // The lease whose preview the user hid; empty for none. The preview's hide
    // button writes it.
    Q_PROPERTY(QString previewDismissedLeaseID READ previewDismissedLeaseIDText WRITE
                       setPreviewDismissedLeaseIDText NOTIFY previewChanged)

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
        // Paces the heartbeat, the preview retries and the risk expiry;
        // default: the system clock. `now` defaults to its wall time.
        platform::Clock *clock = nullptr;
    };

    // Preview retry delays in milliseconds: at most eight requests per loop.
    static constexpr std::array<int, 7> previewRetryDelaysMs {100, 150, 250, 400, 650, 1000, 1500};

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
    QString previewDismissedLeaseIDText() const
    {
        return m_previewDismissedLeaseID.value_or(QString());
    }
    QString previewFrameLeaseID() const
    {
        return m_previewFrame ? m_previewFrame->leaseID() : QString();
    }
    // The preview panel's hide button: the lease of the held frame.
    void setPreviewDismissedLeaseID(std::optional<QString> leaseID);
    void setPreviewDismissedLeaseIDText(const QString &leaseID);
    // The frame the preview panel shows: the held frame unless the user hid
    // it, while its lease is the active activity's and that activity works
    // in a background lane or with foreground fallback.
    std::optional<ComputerUsePreviewFrame> visiblePreviewFrame() const;
    // Undoes the user's hiding; fetches a frame when none is held.
    Q_INVOKABLE void restorePreview();

    ComputerUseRiskConfirmationViewModel *riskConfirmationViewModel() const
    {
        return m_riskConfirmationViewModel.get();
    }
    // The status item's allow and deny: decide the confirmation held and
    // clear it once the engine accepted the decision. Never throw.
    QCoro::Task<> allowRisk();
    QCoro::Task<> denyRisk();

    // One control command; true only when the engine's answer confirms it.
    // Never throws: failures become `controlErrorMessage`.
    QCoro::Task<bool> control(ComputerUseControlAction action);
    // The preview card's buttons: "pause", "resume", "take_over", "stop";
    // the result is the runtime's to show.
    Q_INVOKABLE void control(const QString &action);

    // Work in progress, for tests: running heartbeat and preview loops.
    int runningHeartbeatLoops() const { return m_runningHeartbeatLoops; }
    int runningPreviewLoops() const { return m_runningPreviewLoops; }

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
    void riskConfirmationChanged();
    // A confirmation reached its expiry unanswered; the runtime withdraws it
    // right after.
    void riskConfirmationExpired();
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

    struct HeartbeatKey
    {
        quint64 daemonEpoch = 0;
        QString coordinatorInstanceID;
        QString leaseID;
        bool operator==(const HeartbeatKey &) const = default;
    };
    struct RiskConfirmationKey
    {
        QString intentID;
        ConsequentialRiskKindV1 kind = ConsequentialRiskKindV1::Send;
        QString expiresAt;
        QString targetBundleID;
        QString targetAppName;
        bool operator==(const RiskConfirmationKey &) const = default;
    };
    struct ControlCapture;

    QDateTime now() const { return m_hooks.now(); }
    platform::Clock &clock() const { return *m_hooks.clock; }

    // Activity snapshots and events.
    QCoro::Task<> fetchActivitySnapshot(quint64 generation);
    void endLeaseWork();

    // Heartbeat.
    QCoro::Task<> syncHeartbeat(quint64 generation);
    static QCoro::Task<> runHeartbeatLoop(QPointer<ComputerUseControlRuntime> self,
                                          ComputerUseTask task, HeartbeatKey key,
                                          quint64 generation);
    void stopHeartbeat();

    // Preview.
    void syncPreview(quint64 generation, const std::optional<ComputerUseActivity> &activity);
    static QCoro::Task<> runPreviewLoop(QPointer<ComputerUseControlRuntime> self,
                                        ComputerUseTask task, QString leaseID, quint64 generation);
    void cancelPreviewTask();
    // Cancels the loop and forgets the frame and its dismissal.
    void stopPreview();
    void setPreviewFrame(std::optional<ComputerUsePreviewFrame> frame);

    // Risk confirmation.
    void syncRiskConfirmation();
    void clearRiskConfirmation();
    void scheduleRiskExpiry(const RiskConfirmationKey &key,
                            const ConsequentialRiskMarkerV1 &marker);
    static QCoro::Task<> runRiskExpiry(QPointer<ComputerUseControlRuntime> self,
                                       ComputerUseTask task, qint64 delayMs, quint64 generation,
                                       RiskConfirmationKey key);
    QCoro::Task<> decideRisk(bool allow);

    // Control commands.
    void cancelControl(bool suppressCancellationMessage);
    void finishControl(const QString &operationID);
    void setControlErrorMessage(std::optional<QString> message);
    QCoro::Task<bool> resolveControl(ControlCapture capture, ComputerUseControlResponse response);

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
    ComputerUseTask m_controlTask;
    QSet<QString> m_suppressedCancellationErrors;
    std::optional<HeartbeatKey> m_activeHeartbeatKey;
    ComputerUseTask m_heartbeatTask;
    ComputerUseTask m_previewTask;
    std::optional<ComputerUsePreviewFrame> m_previewFrame;
    std::optional<QString> m_previewDismissedLeaseID;
    std::shared_ptr<ComputerUseRiskConfirmationViewModel> m_riskConfirmationViewModel;
    std::optional<RiskConfirmationKey> m_riskConfirmationKey;
    ComputerUseTask m_riskExpiryTask;
    int m_runningHeartbeatLoops = 0;
    int m_runningPreviewLoops = 0;
    QList<RecordedCall> m_calls;
};

} // namespace vantor

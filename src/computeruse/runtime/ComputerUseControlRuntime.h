#pragma once

#include "computeruse/runtime/ComputerUseActivityStore.h"
#include "engine/streams/DaemonEvent.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringView>

#include <qcorotask.h>

#include <functional>
#include <memory>

namespace vantor {

class ComputerUseRuntimeClient;

// The application's one computer-use control session with the engine,
// re-bound to every engine connection. Every asynchronous step captures the
// binding generation it started for and stops when it is no longer current.
//
// So far it does the binding, the capability probe and the switch between
// authoritative activity and the legacy raw tool-status highlights; the
// activity snapshot, heartbeat, preview, topology and control commands come
// with the rest of the computer-use controls. Each entry point is recorded
// (the newest `maxRecordedCalls`), so owners and tests can see what was asked
// of it and for which generation.
class ComputerUseControlRuntime : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool allowsLegacyRawToolStatus READ allowsLegacyRawToolStatus NOTIFY
                       allowsLegacyRawToolStatusChanged)
    Q_PROPERTY(bool hasSeenAuthoritativeActivityEvent READ hasSeenAuthoritativeActivityEvent NOTIFY
                       hasSeenAuthoritativeActivityEventChanged)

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
        screenParametersDidChange
    };
    struct RecordedCall
    {
        Call call;
        // The generation passed in (refreshCapabilities), the new one (rebind,
        // tearDown) or the current one (the others).
        quint64 generation;
        bool operator==(const RecordedCall &) const = default;
    };
    static constexpr qsizetype maxRecordedCalls = 256;

    struct Hooks
    {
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

    quint64 bindingGeneration() const { return m_bindingGeneration; }
    bool allowsLegacyRawToolStatus() const { return m_allowsLegacyRawToolStatus; }
    bool hasSeenAuthoritativeActivityEvent() const { return m_hasSeenAuthoritativeActivityEvent; }
    bool hasControlCapability() const { return m_hasControlCapability; }
    bool hasTopologyCapability() const { return m_hasTopologyCapability; }
    bool hasRiskConfirmationCapability() const { return m_hasRiskConfirmationCapability; }
    bool hasPreviewCapability() const { return m_hasPreviewCapability; }

    // Starts a new binding: every earlier step is retired, the binding state
    // is cleared and the highlights removed. Returns the new generation.
    quint64 rebind();
    // Probes the engine's computer-use capabilities for the binding of
    // `generation`; a stale generation, or one that goes stale while the
    // engine answers, changes nothing. Never throws.
    QCoro::Task<> refreshCapabilities(quint64 generation);
    // One event of the engine's global event stream, in order. Never throws.
    QCoro::Task<> handleEngineEvent(DaemonEvent event);
    // Ends the binding: the generation moves on, capabilities and the legacy
    // allowance are cleared, the activity store and highlights reset.
    void tearDown();
    // The screen configuration changed.
    void screenParametersDidChange();

    const QList<RecordedCall> &recordedCalls() const { return m_calls; }
    int count(Call call) const;

Q_SIGNALS:
    void allowsLegacyRawToolStatusChanged();
    void hasSeenAuthoritativeActivityEventChanged();
    void capabilitiesChanged();
    // After each recorded entry point.
    void called(vantor::ComputerUseControlRuntime::Call call, quint64 generation);

private:
    void record(Call call, quint64 generation);
    void setAllowsLegacyRawToolStatus(bool allows);
    void setHasSeenAuthoritativeActivityEvent(bool seen);
    void setCapabilities(bool control, bool topology, bool risk, bool preview);
    void clearBindingState();

    std::shared_ptr<ComputerUseRuntimeClient> m_client;
    ComputerUseActivityStore *m_activityStore;
    Hooks m_hooks;
    quint64 m_bindingGeneration = 0;
    bool m_allowsLegacyRawToolStatus = false;
    bool m_hasSeenAuthoritativeActivityEvent = false;
    bool m_hasCurrentConnectionSnapshot = false;
    bool m_hasControlCapability = false;
    bool m_hasTopologyCapability = false;
    bool m_hasRiskConfirmationCapability = false;
    bool m_hasPreviewCapability = false;
    QList<RecordedCall> m_calls;
};

} // namespace vantor

#include "computeruse/runtime/ComputerUseControlRuntime.h"

#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "engine/client/ComputerUseRuntimeClient.h"
#include "engine/computeruse/ComputerUseControl.h"
#include "engine/records/DaemonStatus.h"
#include "platform/ApplicationActivation.h"
#include "platform/Log.h"

#include <QPointer>

VANTOR_DEFINE_LOG(lcComputerUseRuntime, "computeruse.runtime")

namespace vantor {

namespace {

ComputerUseControlRuntime::Hooks withDefaults(ComputerUseControlRuntime::Hooks hooks)
{
    if (!hooks.activateTargetBundle)
        hooks.activateTargetBundle = [](const QString &id) { platform::activateApplication(id); };
    if (!hooks.highlightAuthoritative)
        hooks.highlightAuthoritative = [](const ComputerUseActivity &activity,
                                          const ComputerUseTopologyState &topology) {
            ComputerUsePointerHighlighter::shared().highlightAuthoritative(activity, topology);
        };
    if (!hooks.resetHighlights)
        hooks.resetHighlights = [] { ComputerUsePointerHighlighter::shared().reset(); };
    if (!hooks.now)
        hooks.now = [] { return QDateTime::currentDateTimeUtc(); };
    return hooks;
}

void logFailure(const char *what, const std::exception &error)
{
    qCInfo(lcComputerUseRuntime).noquote()
            << platform::LogLine(QStringLiteral("computeruse"), QString::fromLatin1(what))
                       .kv(u"error", describeError(error))
                       .text();
}

// The activity route's word that the snapshot's lease ended or is unknown.
bool isEndedLease(const std::exception &error)
{
    const auto *wire = dynamic_cast<const ComputerUseControlWireError *>(&error);
    return wire && wire->kind() == ComputerUseControlWireError::Kind::InvalidSnapshotState;
}

} // namespace

ComputerUseControlRuntime::ComputerUseControlRuntime(
        std::shared_ptr<ComputerUseRuntimeClient> client, QObject *parent)
    : ComputerUseControlRuntime(std::move(client), Hooks {}, parent)
{
}

ComputerUseControlRuntime::ComputerUseControlRuntime(
        std::shared_ptr<ComputerUseRuntimeClient> client, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_hooks(withDefaults(std::move(hooks)))
{
    // The store's clock is the current date, not the runtime's `now`: the
    // runtime's clock paces re-probes only.
    m_activityStore = new ComputerUseActivityStore({}, this);
}

ComputerUseControlRuntime::~ComputerUseControlRuntime() = default;

int ComputerUseControlRuntime::count(Call call) const
{
    return int(std::count_if(m_calls.cbegin(), m_calls.cend(),
                             [call](const RecordedCall &c) { return c.call == call; }));
}

// ---- Binding

quint64 ComputerUseControlRuntime::rebind()
{
    ++m_bindingGeneration;
    cancelControl(false);
    stopHeartbeat();
    setHasSeenAuthoritativeActivityEvent(false);
    setAllowsLegacyRawToolStatus(false);
    m_hasCurrentConnectionSnapshot = false;
    setCapabilities(false, false, false, false);
    m_capabilityProbeAttempts = 0;
    m_lastCapabilityProbeAt.reset();
    if (m_controlErrorMessage) {
        m_controlErrorMessage.reset();
        Q_EMIT controlStateChanged();
    }
    clearRiskConfirmation();
    cancelPreview();
    m_activityStore->resetForNewDaemon();
    setTopologyState(ComputerUseTopologyState());
    m_hooks.resetHighlights();
    record(Call::rebind, m_bindingGeneration);
    return m_bindingGeneration;
}

QCoro::Task<> ComputerUseControlRuntime::refreshCapabilities(quint64 generation)
{
    record(Call::refreshCapabilities, generation);
    if (!isCurrent(generation) || !m_client)
        co_return;
    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;

    std::optional<DaemonStatus> status;
    try {
        QCoro::Task<DaemonStatus> probe = client->status();
        status = co_await std::move(probe);
    } catch (const std::exception &error) {
        logFailure("capability probe failed", error);
    }
    if (!self || !isCurrent(generation))
        co_return;
    if (!status) {
        setAllowsLegacyRawToolStatus(false);
        dropConnectionSnapshot(generation);
        co_return;
    }
    setCapabilitiesFrom(*status);

    if (!m_hasControlCapability) {
        // The engine sends no authoritative activity: raw tool-status events
        // drive the pointer highlights.
        setAllowsLegacyRawToolStatus(true);
        if (m_hasTopologyCapability) {
            QCoro::Task<> topology = refreshTopology(generation);
            co_await std::move(topology);
        }
        co_return;
    }

    std::optional<ComputerUseActivitySnapshot> snapshot;
    bool endedLease = false;
    try {
        QCoro::Task<ComputerUseActivitySnapshot> fetch =
                client->computerUseActivity(QDateTime::currentDateTimeUtc());
        snapshot = co_await std::move(fetch);
    } catch (const std::exception &error) {
        logFailure("activity snapshot failed", error);
        endedLease = isEndedLease(error);
    }
    if (!self || !isCurrent(generation))
        co_return;
    if (!snapshot) {
        if (endedLease) {
            // Not a fault of the connection: there is simply nothing to follow.
            clearEndedLease();
            QCoro::Task<> topology = refreshTopology(generation);
            co_await std::move(topology);
        } else {
            setAllowsLegacyRawToolStatus(false);
            dropConnectionSnapshot(generation);
        }
        co_return;
    }
    if (m_activityStore->applySnapshot(*snapshot).kind
        == ComputerUseActivityStoreUpdate::Case::degraded) {
        dropConnectionSnapshot(generation);
        co_return;
    }
    m_hasCurrentConnectionSnapshot = true;
    syncRiskConfirmation();
    if (!m_hasCurrentConnectionSnapshot)
        co_return;
    syncHeartbeat(generation);
    const ComputerUseActivityPresentation presentation = m_activityStore->presentation();
    syncPreview(generation,
                presentation.kind == ComputerUseActivityPresentation::Case::active
                        ? presentation.activity
                        : std::nullopt);
    QCoro::Task<> topology = refreshTopology(generation);
    co_await std::move(topology);
}

QCoro::Task<> ComputerUseControlRuntime::reprobeCapabilities(quint64 generation)
{
    record(Call::reprobeCapabilities, generation);
    if (m_capabilityProbeAttempts >= capabilityProbeMaxAttempts || !m_client)
        co_return;
    const QDateTime now = m_hooks.now();
    if (m_lastCapabilityProbeAt
        && m_lastCapabilityProbeAt->msecsTo(now) < qint64(capabilityProbeMinInterval * 1000))
        co_return;
    m_lastCapabilityProbeAt = now;
    ++m_capabilityProbeAttempts;

    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    std::optional<DaemonStatus> status;
    try {
        QCoro::Task<DaemonStatus> probe = client->status();
        status = co_await std::move(probe);
    } catch (const std::exception &error) {
        logFailure("capability re-probe failed", error);
    }
    if (!status || !self || !isCurrent(generation))
        co_return;
    setCapabilitiesFrom(*status);
    if (m_hasControlCapability) {
        m_capabilityProbeAttempts = 0;
        m_lastCapabilityProbeAt.reset();
    }
}

QCoro::Task<> ComputerUseControlRuntime::handleEngineEvent(DaemonEvent event)
{
    record(Call::handleEngineEvent, m_bindingGeneration);
    const DaemonEvent::Kind kind = event.kind();
    if (kind == DaemonEvent::Kind::ComputerUseActivityInvalid) {
        setHasSeenAuthoritativeActivityEvent(true);
        setAllowsLegacyRawToolStatus(false);
        clearRiskConfirmation();
        dropConnectionSnapshot(m_bindingGeneration);
        co_return;
    }
    if (kind != DaemonEvent::Kind::ComputerUseActivity)
        co_return;
    // Authoritative activity ends the legacy highlights for this binding.
    setHasSeenAuthoritativeActivityEvent(true);
    setAllowsLegacyRawToolStatus(false);
    const quint64 generation = m_bindingGeneration;
    if (!m_hasControlCapability) {
        QPointer<ComputerUseControlRuntime> self(this);
        QCoro::Task<> probe = reprobeCapabilities(generation);
        co_await std::move(probe);
        if (!self || !isCurrent(generation))
            co_return;
        if (!m_hasControlCapability) {
            dropConnectionSnapshot(generation);
            co_return;
        }
    }
}

QCoro::Task<> ComputerUseControlRuntime::refreshTopology(quint64 generation)
{
    record(Call::refreshTopology, generation);
    if (!m_hasTopologyCapability) {
        invalidateTopology();
        m_hooks.resetHighlights();
        co_return;
    }
    if (!m_client)
        co_return;
    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    std::optional<ComputerUseDisplayTopology> topology;
    try {
        QCoro::Task<ComputerUseDisplayTopology> fetch = client->computerUseTopology();
        topology = co_await std::move(fetch);
    } catch (const std::exception &error) {
        logFailure("display topology failed", error);
    }
    if (!self || !isCurrent(generation))
        co_return;
    if (!topology) {
        invalidateTopology();
        m_hooks.resetHighlights();
        co_return;
    }
    ComputerUseTopologyState next = m_topologyState;
    next.update(*topology);
    setTopologyState(std::move(next));
}

void ComputerUseControlRuntime::screenParametersDidChange()
{
    record(Call::screenParametersDidChange, m_bindingGeneration);
    invalidateTopology();
    m_hooks.resetHighlights();
}

void ComputerUseControlRuntime::dropConnectionSnapshot(quint64 generation)
{
    if (!isCurrent(generation))
        return;
    record(Call::dropConnectionSnapshot, generation);
    cancelControl(false);
    stopHeartbeat();
    m_hasCurrentConnectionSnapshot = false;
    clearRiskConfirmation();
    cancelPreview();
    m_activityStore->markTransportDegraded();
    m_hooks.resetHighlights();
}

void ComputerUseControlRuntime::tearDown()
{
    ++m_bindingGeneration;
    cancelControl(false);
    m_hasCurrentConnectionSnapshot = false;
    setCapabilities(false, false, false, false);
    setAllowsLegacyRawToolStatus(false);
    clearRiskConfirmation();
    cancelPreview();
    stopHeartbeat();
    invalidateTopology();
    m_activityStore->markTransportDegraded();
    m_hooks.resetHighlights();
    record(Call::tearDown, m_bindingGeneration);
}

// ---- Lease-bound work

void ComputerUseControlRuntime::cancelControl(bool suppressCancellationMessage)
{
    Q_UNUSED(suppressCancellationMessage);
    if (!m_isControlInFlight && !m_isStopInFlight && !m_controlOperationID)
        return;
    m_controlOperationID.reset();
    m_isControlInFlight = false;
    m_isStopInFlight = false;
    Q_EMIT controlStateChanged();
}

void ComputerUseControlRuntime::stopHeartbeat()
{
    m_activeHeartbeatLeaseID.reset();
}

void ComputerUseControlRuntime::clearRiskConfirmation() { }

void ComputerUseControlRuntime::cancelPreview()
{
    if (!m_previewFrame && !m_previewDismissedLeaseID)
        return;
    m_previewFrame.reset();
    m_previewDismissedLeaseID.reset();
    Q_EMIT previewChanged();
}

void ComputerUseControlRuntime::syncRiskConfirmation()
{
    clearRiskConfirmation();
}

void ComputerUseControlRuntime::syncHeartbeat(quint64 generation)
{
    Q_UNUSED(generation);
    stopHeartbeat();
}

void ComputerUseControlRuntime::syncPreview(quint64 generation,
                                            const std::optional<ComputerUseActivity> &activity)
{
    Q_UNUSED(generation);
    Q_UNUSED(activity);
    cancelPreview();
}

void ComputerUseControlRuntime::clearEndedLease()
{
    m_hasCurrentConnectionSnapshot = false;
    m_activityStore->reset();
    clearRiskConfirmation();
    stopHeartbeat();
    cancelPreview();
    m_hooks.resetHighlights();
}

// ---- Observed state

void ComputerUseControlRuntime::record(Call call, quint64 generation)
{
    m_calls.append({call, generation});
    if (m_calls.size() > maxRecordedCalls)
        m_calls.removeFirst();
    Q_EMIT called(call, generation);
}

void ComputerUseControlRuntime::setAllowsLegacyRawToolStatus(bool allows)
{
    if (m_allowsLegacyRawToolStatus == allows)
        return;
    m_allowsLegacyRawToolStatus = allows;
    Q_EMIT allowsLegacyRawToolStatusChanged();
}

void ComputerUseControlRuntime::setHasSeenAuthoritativeActivityEvent(bool seen)
{
    if (m_hasSeenAuthoritativeActivityEvent == seen)
        return;
    m_hasSeenAuthoritativeActivityEvent = seen;
    Q_EMIT hasSeenAuthoritativeActivityEventChanged();
}

void ComputerUseControlRuntime::setCapabilitiesFrom(const DaemonStatus &status)
{
    setCapabilities(status.hasCapability(controlCapability),
                    status.hasCapability(topologyCapability),
                    status.hasCapability(riskConfirmationCapability),
                    status.hasCapability(previewCapability));
}

void ComputerUseControlRuntime::setCapabilities(bool control, bool topology, bool risk,
                                                bool preview)
{
    if (m_hasControlCapability == control && m_hasTopologyCapability == topology
        && m_hasRiskConfirmationCapability == risk && m_hasPreviewCapability == preview)
        return;
    m_hasControlCapability = control;
    m_hasTopologyCapability = topology;
    m_hasRiskConfirmationCapability = risk;
    m_hasPreviewCapability = preview;
    Q_EMIT capabilitiesChanged();
}

void ComputerUseControlRuntime::setTopologyState(ComputerUseTopologyState state)
{
    if (m_topologyState == state)
        return;
    m_topologyState = std::move(state);
    Q_EMIT topologyStateChanged();
}

void ComputerUseControlRuntime::invalidateTopology()
{
    ComputerUseTopologyState next = m_topologyState;
    next.invalidate();
    setTopologyState(std::move(next));
}

} // namespace vantor

#include "computeruse/runtime/ComputerUseControlRuntime.h"

#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "engine/client/ComputerUseRuntimeClient.h"
#include "engine/records/DaemonStatus.h"
#include "platform/Log.h"

#include <QPointer>

VANTOR_DEFINE_LOG(lcComputerUseRuntime, "computeruse.runtime")

namespace vantor {

namespace {

ComputerUseControlRuntime::Hooks withDefaults(ComputerUseControlRuntime::Hooks hooks)
{
    if (!hooks.resetHighlights)
        hooks.resetHighlights = [] { ComputerUsePointerHighlighter::shared().reset(); };
    if (!hooks.now)
        hooks.now = [] { return QDateTime::currentDateTimeUtc(); };
    return hooks;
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
    m_activityStore = new ComputerUseActivityStore(m_hooks.now, this);
}

ComputerUseControlRuntime::~ComputerUseControlRuntime() = default;

int ComputerUseControlRuntime::count(Call call) const
{
    return int(std::count_if(m_calls.cbegin(), m_calls.cend(),
                             [call](const RecordedCall &c) { return c.call == call; }));
}

quint64 ComputerUseControlRuntime::rebind()
{
    ++m_bindingGeneration;
    clearBindingState();
    m_activityStore->resetForNewDaemon();
    m_hooks.resetHighlights();
    record(Call::rebind, m_bindingGeneration);
    return m_bindingGeneration;
}

QCoro::Task<> ComputerUseControlRuntime::refreshCapabilities(quint64 generation)
{
    record(Call::refreshCapabilities, generation);
    if (generation != m_bindingGeneration || !m_client)
        co_return;
    QPointer<ComputerUseControlRuntime> self(this);
    std::shared_ptr<ComputerUseRuntimeClient> client = m_client;
    std::optional<DaemonStatus> status;
    try {
        QCoro::Task<DaemonStatus> probe = client->status();
        status = co_await std::move(probe);
    } catch (const std::exception &error) {
        qCInfo(lcComputerUseRuntime).noquote()
                << platform::LogLine(QStringLiteral("computeruse"),
                                     QStringLiteral("capability probe failed"))
                           .kv(u"error", QString::fromUtf8(error.what()))
                           .text();
    }
    if (!self || generation != m_bindingGeneration)
        co_return;
    if (!status) {
        setAllowsLegacyRawToolStatus(false);
        m_hasCurrentConnectionSnapshot = false;
        co_return;
    }
    setCapabilities(status->hasCapability(controlCapability),
                    status->hasCapability(topologyCapability),
                    status->hasCapability(riskConfirmationCapability),
                    status->hasCapability(previewCapability));
    // Without the control capability the engine sends no authoritative
    // activity: raw tool-status events drive the pointer highlights.
    setAllowsLegacyRawToolStatus(!m_hasControlCapability);
}

QCoro::Task<> ComputerUseControlRuntime::handleEngineEvent(DaemonEvent event)
{
    record(Call::handleEngineEvent, m_bindingGeneration);
    const DaemonEvent::Kind kind = event.kind();
    if (kind == DaemonEvent::Kind::ComputerUseActivity
        || kind == DaemonEvent::Kind::ComputerUseActivityInvalid) {
        // Authoritative activity ends the legacy highlights for this binding.
        setHasSeenAuthoritativeActivityEvent(true);
        setAllowsLegacyRawToolStatus(false);
    }
    co_return;
}

void ComputerUseControlRuntime::tearDown()
{
    ++m_bindingGeneration;
    clearBindingState();
    m_activityStore->reset();
    m_hooks.resetHighlights();
    record(Call::tearDown, m_bindingGeneration);
}

void ComputerUseControlRuntime::screenParametersDidChange()
{
    record(Call::screenParametersDidChange, m_bindingGeneration);
}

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

void ComputerUseControlRuntime::clearBindingState()
{
    setHasSeenAuthoritativeActivityEvent(false);
    setAllowsLegacyRawToolStatus(false);
    m_hasCurrentConnectionSnapshot = false;
    setCapabilities(false, false, false, false);
}

} // namespace vantor

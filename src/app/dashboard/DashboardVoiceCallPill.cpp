#include "app/dashboard/DashboardVoiceCallPill.h"

#include "core/Text.h"
#include "island/store/IslandStateStore.h"
#include "voice/call/ZopController.h"

#include <algorithm>

namespace vantor::app {

using island::ZopVoiceState;
using voice::ZopCallState;

QString DashboardVoiceCallPill::statusText(const Inputs &in)
{
    switch (in.phase) {
    case ZopCallState::idle:
        return in.callTitle.isEmpty() ? voice::voiceCallCTATitle(std::nullopt) : in.callTitle;
    case ZopCallState::starting:
        return qtTrId("Dashboard.VoicePill.Connecting");
    case ZopCallState::onCall:
        if (in.micOff)
            return qtTrId("Dashboard.VoicePill.MicOff");
        if (in.voice == ZopVoiceState::listening)
            return qtTrId("Dashboard.VoicePill.Listening");
        if (in.voice == ZopVoiceState::speaking)
            return qtTrId("Dashboard.VoicePill.Speaking");
        return qtTrId("Dashboard.VoicePill.Thinking");
    case ZopCallState::stopping:
        return qtTrId("Dashboard.VoicePill.Ending");
    }
    return {};
}

std::optional<QString> DashboardVoiceCallPill::startHint(const Inputs &in)
{
    if (in.phase != ZopCallState::idle || !in.triggerLabel)
        return std::nullopt;
    return text::argJoined(qtTrId("Dashboard.VoicePill.Hint.Start"), *in.triggerLabel);
}

std::optional<QString> DashboardVoiceCallPill::inCallHint(const Inputs &in)
{
    if (in.phase != ZopCallState::onCall)
        return std::nullopt;
    const std::optional<QString> &label = in.triggerLabel;
    if (in.micOff)
        return label ? qtTrId("Dashboard.VoicePill.MicOffHint").arg(*label)
                     : qtTrId("Dashboard.VoicePill.MicOffHintClick");
    if (label)
        return in.voice == ZopVoiceState::speaking
                ? qtTrId("Dashboard.VoicePill.InterruptHint").arg(*label)
                : qtTrId("Dashboard.VoicePill.MicHint").arg(*label);
    if (in.taskPending)
        return qtTrId("Dashboard.VoicePill.MicHintClick");
    return qtTrId("Dashboard.VoicePill.EscEnd");
}

std::optional<QString> DashboardVoiceCallPill::hint(const Inputs &in)
{
    if (in.phase == ZopCallState::idle)
        return startHint(in);
    return inCallHint(in);
}

bool DashboardVoiceCallPill::showsLeadingGlyph(const Inputs &in)
{
    return in.phase == ZopCallState::idle || in.voice.has_value();
}

DashboardVoiceCallPill::MicControl DashboardVoiceCallPill::micControl(const Inputs &in)
{
    if (in.phase != ZopCallState::onCall)
        return MicControl::none;
    if (in.taskPending || in.micOff)
        return MicControl::toggle;
    if (in.voice == ZopVoiceState::speaking && !in.bargeIn)
        return MicControl::paused;
    return MicControl::none;
}

double DashboardVoiceCallPill::glowOpacity(const Inputs &in)
{
    if (in.phase != ZopCallState::onCall || in.micOff || in.reduceMotion)
        return 0;
    // A level that is not a number draws the faintest glow.
    if (!(in.level > 0))
        return 0.05;
    return 0.05 + 0.09 * std::min(in.level, 1.0);
}

bool DashboardVoiceCallPill::tapActive(ZopCallState phase)
{
    return phase == ZopCallState::idle || phase == ZopCallState::starting;
}

namespace {

QPointer<island::IslandStateStore> &sharedPillIsland()
{
    static QPointer<island::IslandStateStore> store;
    return store;
}

// Every model made before the store was known follows it once it is.
class PillIslandAnnouncer : public QObject
{
    Q_OBJECT
public:
    static PillIslandAnnouncer &shared()
    {
        static auto *announcer = new PillIslandAnnouncer;
        return *announcer;
    }
Q_SIGNALS:
    void storeChanged();
};

} // namespace

void DashboardVoiceCallPillModel::setSharedIslandStore(island::IslandStateStore *store)
{
    sharedPillIsland() = store;
    Q_EMIT PillIslandAnnouncer::shared().storeChanged();
}

DashboardVoiceCallPillModel::DashboardVoiceCallPillModel(QObject *parent)
    : DashboardVoiceCallPillModel(voice::ZopUIState::shared(), nullptr, {}, parent)
{
}

DashboardVoiceCallPillModel::DashboardVoiceCallPillModel(voice::ZopUIState &ui,
                                                         island::IslandStateStore *island,
                                                         Requests requests, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_island(island)
    , m_ownIsland(island != nullptr)
    , m_requests(std::move(requests))
{
    using voice::ZopUIState;
    for (auto signal :
         {&ZopUIState::enabledChanged, &ZopUIState::phaseChanged, &ZopUIState::taskPendingChanged,
          &ZopUIState::micOffChanged, &ZopUIState::bargeInChanged, &ZopUIState::boundAgentChanged,
          &ZopUIState::triggerLabelChanged})
        connect(&m_ui, signal, this, &DashboardVoiceCallPillModel::changed);
    if (!m_ownIsland)
        connect(&PillIslandAnnouncer::shared(), &PillIslandAnnouncer::storeChanged, this, [this] {
            follow(sharedPillIsland());
            Q_EMIT changed();
        });
    follow(this->island());
}

island::IslandStateStore *DashboardVoiceCallPillModel::island() const
{
    return m_ownIsland ? m_island.data() : sharedPillIsland().data();
}

void DashboardVoiceCallPillModel::follow(island::IslandStateStore *store)
{
    disconnect(m_islandConnection);
    if (store)
        m_islandConnection = connect(store, &island::IslandStateStore::zopVoiceChanged, this,
                                     &DashboardVoiceCallPillModel::changed);
}

void DashboardVoiceCallPillModel::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT changed();
}

DashboardVoiceCallPill::Inputs DashboardVoiceCallPillModel::inputs() const
{
    DashboardVoiceCallPill::Inputs in;
    in.phase = m_ui.phase();
    in.micOff = m_ui.micOff();
    in.taskPending = m_ui.taskPending();
    in.bargeIn = m_ui.bargeIn();
    if (const island::IslandStateStore *store = island()) {
        in.voice = store->zopVoice();
        in.level = store->zopVoiceLevel();
    }
    in.triggerLabel = m_ui.triggerLabel();
    in.callTitle = m_ui.callTitle();
    in.reduceMotion = m_reduceMotion;
    return in;
}

int DashboardVoiceCallPillModel::voice() const
{
    const island::IslandStateStore *store = island();
    return store ? store->zopVoiceValue() : -1;
}

double DashboardVoiceCallPillModel::level() const
{
    const island::IslandStateStore *store = island();
    return store ? store->zopVoiceLevel() : 0.0;
}

AvatarAgent DashboardVoiceCallPillModel::agent() const
{
    // Without a bound agent the avatar is the default agent's placeholder.
    voice::ZopAgentItem agent =
            m_ui.boundAgent().value_or(DaemonChatViewModelTypes::AgentItem::defaultAgent());
    if (agent.displayName.isEmpty())
        agent.displayName = QStringLiteral("Default");
    return AvatarAgent::of(agent);
}

void DashboardVoiceCallPillModel::handleTap()
{
    switch (m_ui.phase()) {
    case ZopCallState::starting:
        endCall();
        return;
    case ZopCallState::idle:
        if (m_requests.startCall)
            m_requests.startCall();
        else
            voice::ZopController::shared().requestStartCall();
        return;
    case ZopCallState::onCall:
    case ZopCallState::stopping:
        return;
    }
}

void DashboardVoiceCallPillModel::toggleMic()
{
    const bool off = !m_ui.micOff();
    if (m_requests.setMicOff)
        m_requests.setMicOff(off);
    else
        voice::ZopController::shared().setMicOff(off);
}

void DashboardVoiceCallPillModel::endCall()
{
    if (m_requests.endCall)
        m_requests.endCall();
    else
        voice::ZopController::shared().requestEndCall();
}

} // namespace vantor::app

#include "DashboardVoiceCallPill.moc"

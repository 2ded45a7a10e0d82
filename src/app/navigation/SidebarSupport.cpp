/*
 * Gathers the voice call, the island's voice activity and the meeting state behind one QML
 * singleton. The getters keep no copies: they read the shared objects on each call, and two broad
 * signals, voiceChanged and meetingChanged, tell QML when to read again. The two actions look at
 * the phase at the moment of the click and pass a request to the matching controller. Until
 * setIslandStore supplies a store, the activity reads as -1 and its level as 0.
 */
#include "app/navigation/SidebarSupport.h"

#include "app/navigation/ShellSection.h"
#include "core/Capabilities.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"

namespace vantor::app {

using island::IslandStateStore;
using island::ZopVoiceState;
using meeting::MeetingController;
using voice::ZopCallState;
using voice::ZopUIState;

QString callStatusText(ZopCallState phase, bool micOff, std::optional<ZopVoiceState> voice)
{
    switch (phase) {
    case ZopCallState::starting:
        return qtTrId("Dashboard.VoicePill.Connecting");
    case ZopCallState::onCall:
        // Tested before the voice activity, so a muted call shows the mic text even while the
        // voice state is speaking. An absent voice equals neither value below and ends at
        // Thinking.
        if (micOff)
            return qtTrId("Dashboard.VoicePill.MicOff");
        if (voice == ZopVoiceState::listening)
            return qtTrId("Dashboard.VoicePill.Listening");
        if (voice == ZopVoiceState::speaking)
            return qtTrId("Dashboard.VoicePill.Speaking");
        return qtTrId("Dashboard.VoicePill.Thinking");
    case ZopCallState::stopping:
        return qtTrId("Dashboard.VoicePill.Ending");
    case ZopCallState::idle:
        break;
    }
    return qtTrId("zop.micoff.row.oncall");
}

SidebarSupport &SidebarSupport::shared()
{
    // Created on first use and never deleted, so its destructor does not run among the other
    // static objects at exit.
    static auto *support = new SidebarSupport;
    return *support;
}

SidebarSupport *SidebarSupport::create(QQmlEngine *, QJSEngine *)
{
    SidebarSupport *support = &shared();
    // Without this the QML engine could take ownership of the object and delete it, leaving
    // shared() with a dangling reference.
    QJSEngine::setObjectOwnership(support, QJSEngine::CppOwnership);
    return support;
}

SidebarSupport::SidebarSupport()
{
    auto &ui = ZopUIState::shared();
    // One loop can connect all four because the signals share a single pointer type.
    for (auto signal : {&ZopUIState::phaseChanged, &ZopUIState::enabledChanged,
                        &ZopUIState::micOffChanged, &ZopUIState::boundAgentChanged})
        connect(&ui, signal, this, &SidebarSupport::voiceChanged);
    auto &meetings = MeetingController::shared();
    connect(&meetings, &MeetingController::phaseChanged, this, &SidebarSupport::meetingChanged);
    connect(&meetings, &MeetingController::pendingStartChanged, this,
            &SidebarSupport::meetingChanged);
}

void SidebarSupport::setIslandStore(IslandStateStore *island)
{
    // The old store's connection goes first, or its changes would still notify here. On the first
    // call the handle is empty and disconnecting does nothing.
    disconnect(m_islandVoice);
    m_island = island;
    if (island)
        m_islandVoice = connect(island, &IslandStateStore::zopVoiceChanged, this,
                                &SidebarSupport::voiceChanged);
    Q_EMIT voiceChanged();
}

int SidebarSupport::callPhase() const
{
    return int(ZopUIState::shared().phase());
}

bool SidebarSupport::voiceEnabled() const
{
    return ZopUIState::shared().enabled();
}

bool SidebarSupport::micOff() const
{
    return ZopUIState::shared().micOff();
}

QString SidebarSupport::callTitle() const
{
    return ZopUIState::shared().callTitle();
}

QString SidebarSupport::callStatus() const
{
    const auto &ui = ZopUIState::shared();
    // Without a store the voice is absent, so a running call with the mic on reads as Thinking.
    return callStatusText(ui.phase(), ui.micOff(), m_island ? m_island->zopVoice() : std::nullopt);
}

int SidebarSupport::zopVoice() const
{
    return m_island ? m_island->zopVoiceValue() : -1;
}

double SidebarSupport::zopVoiceLevel() const
{
    return m_island ? m_island->zopVoiceLevel() : 0.0;
}

int SidebarSupport::meetingPhase() const
{
    return int(MeetingController::shared().phase());
}

bool SidebarSupport::meetingCaptureAvailable() const
{
    // A probe takes precedence over the gate. meetingAction asks through this method too, so the
    // probe also decides whether a click can start a recording.
    if (m_captureProbe)
        return m_captureProbe();
    return CapabilityGate::isAvailableHere(Capability::meetingCapture);
}

void SidebarSupport::setMeetingCaptureProbe(std::function<bool()> probe)
{
    m_captureProbe = std::move(probe);
    Q_EMIT meetingChanged();
}

void SidebarSupport::voiceAction()
{
    switch (ZopUIState::shared().phase()) {
    case ZopCallState::starting:
    case ZopCallState::onCall:
        voice::ZopController::shared().requestEndCall();
        break;
    case ZopCallState::idle:
        voice::ZopController::shared().requestStartCall();
        break;
    case ZopCallState::stopping:
        break;
    }
}

void SidebarSupport::meetingAction()
{
    auto &meetings = MeetingController::shared();
    switch (meetings.phase()) {
    case MeetingController::Phase::recording:
        // Cancels a start still in flight, else asks for the explicit stop.
        meetings.requestMeetingStop();
        break;
    case MeetingController::Phase::sealing:
    case MeetingController::Phase::finalizing:
        break;
    // Covers error, idle and done, so a failed or finished meeting does not block the next one.
    default:
        if (meetingCaptureAvailable())
            meetings.startManualMeetingRecording();
        break;
    }
}

QString SidebarSupport::sectionTitle(int section) const
{
    const auto &all = shellsection::allCases();
    // The number is an index into allCases(), so that list has to follow the enumeration's order.
    // With twenty sections, 19 is the last valid number; -1 and 20 give an empty string.
    return section >= 0 && section < all.size() ? shellsection::title(all.at(section)) : QString();
}

QString SidebarSupport::sectionIcon(int section) const
{
    const auto &all = shellsection::allCases();
    return section >= 0 && section < all.size() ? shellsection::icon(all.at(section)) : QString();
}

} // namespace vantor::app

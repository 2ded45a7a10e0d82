/*
 * Connects the island to chat, computer use, voice calls and meetings. The first three classes
 * push: they listen for changes, work out what the island should show, compare it with what it
 * shows or what they last told it, and write only a difference to the IslandStateStore. The voice
 * and meeting classes are asked instead: they answer from the objects they were given or from
 * shared services, pass commands on, and report changes through a callback.
 * installMeetingControllerHooks() works the other way round and gives the meeting controller its
 * access to audio, voice and the island.
 */
#include "app/root/IslandBridges.h"

#include "chat/model/ChatSidebarSessions.h"
#include "chat/model/DaemonChatViewModel.h"
#include "computeruse/runtime/ComputerUseActivityStore.h"
#include "computeruse/runtime/ComputerUseDecisionWaiting.h"
#include "computeruse/statusitem/ComputerUseStatusItemPresentation.h"
#include "core/Capabilities.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/control/MeetingRecordingPipeline.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AudioDevices.h"
#include "voice/call/ZopAudioExclusionSource.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"

namespace vantor::app {

// Both sides are watched because either can come first: a row may appear after its title is known,
// or a title may arrive for a row already shown. The direct call at the end covers what is there
// at construction.
AppIslandTaskTitles::AppIslandTaskTitles(island::IslandStateStore &store, DaemonChatViewModel &chat)
    : m_store(store)
    , m_chat(&chat)
{
    connect(&store, &island::IslandStateStore::stateChanged, this,
            &AppIslandTaskTitles::scheduleReconcile);
    connect(chat.sidebarSessions(), &ChatSidebarSessions::sidebarSessionPagerChanged, this,
            &AppIslandTaskTitles::scheduleReconcile);
    reconcile();
}

void AppIslandTaskTitles::scheduleReconcile()
{
    // Once the change that told of it is over, for every change at once.
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the work, so a change caused by reconcile() itself can queue
                // another pass. That pass writes nothing where the titles already agree, which
                // keeps the two from chasing each other.
                m_queued = false;
                reconcile();
            },
            Qt::QueuedConnection);
}

// Matches chat sessions to island rows by id. A title of "  Trip plan " is stored as "Trip plan",
// while a blank one is left out, so its row keeps the title it has.
void AppIslandTaskTitles::reconcile()
{
    if (!m_chat)
        return;
    QHash<QString, QString> titles;
    for (const DaemonSession &session : m_chat->sidebarSessions()->sidebarSessionPager().sessions)
        if (const QString title = session.title.trimmed(); !title.isEmpty())
            titles.insert(session.id, title);
    // A copy of the list, because retitling changes the store while the loop is still running.
    const QList<island::IslandSession> rows = m_store.state().sessions;
    for (const island::IslandSession &row : rows) {
        const auto title = titles.constFind(row.id);
        if (title != titles.cend() && *title != row.title)
            m_store.retitleSession(row.id, *title);
    }
}

AppIslandDecisionWaiting::AppIslandDecisionWaiting(
        island::IslandStateStore &store, ComputerUseDecisionWaiting &decision,
        std::function<QString(const QString &sessionID)> title)
    : m_store(store)
    , m_decision(&decision)
    , m_title(std::move(title))
{
    connect(&decision, &ComputerUseDecisionWaiting::changed, this,
            &AppIslandDecisionWaiting::follow);
    QPointer<AppIslandDecisionWaiting> self(this);
    // The store holds this function, so it reaches the object through a QPointer. It acts only on
    // "show" for the card presented now; an answer to an earlier card, or any other decision, does
    // nothing here.
    store.setWindowDecisions([self](const QString &requestID, const QString &decision) {
        if (self && self->m_decision && decision == u"show" && requestID == self->m_presented)
            self->m_decision->bringBack();
    });
    follow();
}

// Takes back the callback and then the card, so the store must still be alive when this object is
// destroyed.
AppIslandDecisionWaiting::~AppIslandDecisionWaiting()
{
    m_store.setWindowDecisions({});
    if (!m_presented.isEmpty())
        m_store.resolveRequest(m_presented);
}

// Keeps at most one card in step with the waiting decision; an empty m_presented means that there
// is none. If intent a1 gives way to b2, the card of a1 is resolved and one for b2 presented. If
// the decision is seen or gone, the wanted id is empty and the old card is only resolved.
void AppIslandDecisionWaiting::follow()
{
    const bool unseen = m_decision && m_decision->unseen();
    const QString wanted = unseen
            ? QLatin1String(island::IslandStateStore::windowDecisionPrefix) + m_decision->intentID()
            : QString();
    if (wanted == m_presented)
        return;
    if (!m_presented.isEmpty())
        m_store.resolveRequest(m_presented);
    // Recorded before the card is presented, so a nested call for the same decision would find
    // nothing to do.
    m_presented = wanted;
    if (wanted.isEmpty())
        return;
    // A decision without a session still needs a row to belong to, so it gets a fixed id. The
    // title function is asked with that id as well.
    const QString session = m_decision->sessionID().isEmpty()
            ? QStringLiteral("computer-use-decision")
            : m_decision->sessionID();
    IslandApprovalRequest request;
    request.sessionID = session;
    request.title = m_title ? m_title(session) : QString();
    request.tool = QLatin1String(island::IslandStateStore::windowDecisionTool);
    const QString app = m_decision->appName();
    if (app.isEmpty()) {
        request.detail = qtTrId("Confirm consequential action");
    } else {
        //: The island's card of a confirmation out of sight; %1 is the app.
        //% "Confirm consequential action in %1"
        request.detail = qtTrId("computerUse.decision.islandTitle").arg(app);
    }
    // The prefixed id, not the bare intent: the callback set in the constructor compares with it,
    // and resolveRequest() later takes the card away by it.
    request.requestID = wanted;
    request.flags = {QStringLiteral("always_allow_disabled")};
    m_store.presentApproval(request);
}

AppIslandComputerUseRun::AppIslandComputerUseRun(island::IslandStateStore &store,
                                                 ComputerUseActivityStore &activity)
    : m_store(store)
    , m_activity(&activity)
{
    connect(&activity, &ComputerUseActivityStore::presentationChanged, this,
            &AppIslandComputerUseRun::follow);
    follow();
}

// m_paused holds the session last told that it is paused, or nothing. When s1 pauses, its row gets
// the status title; if s2 is then the paused one, s1 goes back to the working line before s2 gets
// its own. A repeated signal for the same session returns early.
void AppIslandComputerUseRun::follow()
{
    const ComputerUseActivityPresentation presentation =
            m_activity ? m_activity->presentation() : ComputerUseActivityPresentation::idle();
    const std::optional<ComputerUseStatusItemPresentation> shown =
            ComputerUseStatusItemPresentation::make(presentation);
    // Only a run the engine vouches for now: an interrupted connection's
    // last known state may be stale.
    const bool paused = presentation.kind == ComputerUseActivityPresentation::Case::active && shown
            && shown->activity.leaseState == ComputerUseLeaseState::Case::Paused;
    const QString session = paused ? shown->activity.sessionId : QString();
    if (session == m_paused)
        return;
    if (!m_paused.isEmpty()) {
        const QString resumed = std::exchange(m_paused, QString());
        //: A working row without an activity line.
        tellRow(resumed, qtTrId("island.row.working"));
    }
    if (session.isEmpty())
        return;
    m_paused = session;
    tellRow(session, shown->title());
}

void AppIslandComputerUseRun::tellRow(const QString &sessionID, const QString &line)
{
    // A row that finished meanwhile keeps what its end said.
    const island::IslandSession *row = m_store.state().session(sessionID);
    // Rows that are absent, finished or holding an interaction are left as they are, so a pause
    // line does not cover them.
    if (!row || row->isFinished() || row->interaction)
        return;
    IslandActivityUpdate update;
    update.sessionID = sessionID;
    // The row's own title goes back in with the update, so that only the line changes.
    update.title = row->title;
    update.line = line;
    m_store.updateActivity(update);
}

// Questions are answered from the UI state and commands go to the controller. Both are held by
// reference and must outlive this object.
AppIslandVoiceCall::AppIslandVoiceCall(voice::ZopUIState &ui, voice::ZopController &controller)
    : m_ui(ui)
    , m_controller(controller)
{
}

bool AppIslandVoiceCall::isCallActive() const
{
    return m_ui.inCall();
}

std::optional<QString> AppIslandVoiceCall::triggerLabel() const
{
    return m_ui.triggerLabel();
}

void AppIslandVoiceCall::setMicOff(bool off)
{
    m_controller.setMicOff(off);
}

bool AppIslandVoiceCall::isEnabled() const
{
    return m_ui.enabled();
}

// Idle and a value outside the listed cases both end at the last return. Leaving out a default
// lets the compiler warn when a new call state is not handled here.
island::IslandCallPhase AppIslandVoiceCall::phase() const
{
    switch (m_ui.phase()) {
    case voice::ZopCallState::idle:
        break;
    case voice::ZopCallState::starting:
        return island::IslandCallPhase::starting;
    case voice::ZopCallState::onCall:
        return island::IslandCallPhase::onCall;
    case voice::ZopCallState::stopping:
        return island::IslandCallPhase::stopping;
    }
    return island::IslandCallPhase::idle;
}

bool AppIslandVoiceCall::bargeIn() const
{
    return m_ui.bargeIn();
}

QString AppIslandVoiceCall::callTitle() const
{
    return m_ui.callTitle();
}

void AppIslandVoiceCall::requestStartCall()
{
    m_controller.requestStartCall();
}

void AppIslandVoiceCall::requestEndCall()
{
    m_controller.requestEndCall();
}

// Each call adds a further set of connections and leaves earlier ones in place, so a second
// observer does not replace the first. With `this` as context, they end when this object is
// destroyed.
void AppIslandVoiceCall::observeChanges(std::function<void()> changed)
{
    connect(&m_ui, &voice::ZopUIState::phaseChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::triggerLabelChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::enabledChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::bargeInChanged, this, changed);
    connect(&m_ui, &voice::ZopUIState::boundAgentChanged, this, changed);
}

AppIslandMeetingControl::AppIslandMeetingControl(meeting::MeetingController &controller,
                                                 meeting::MeetingTranscriptionJobStore &jobs)
    : m_controller(controller)
    , m_jobs(jobs)
{
}

std::optional<QString> AppIslandMeetingControl::autoStartPromptRequestID() const
{
    // The offer the meeting service shows, once it runs the recordings.
    if (!m_controller.hasServiceOperations())
        return std::nullopt;
    return meeting::MeetingService::shared().pendingAutoStartRequestID();
}

void AppIslandMeetingControl::clearAutoStartPrompt()
{
    m_controller.offerDetectedMeeting(std::nullopt);
}

// Sealing and finalizing count as active too, so this stays true for a while after the recording
// phase has ended.
bool AppIslandMeetingControl::isSessionActive() const
{
    using Phase = meeting::MeetingController::Phase;
    const Phase phase = m_controller.phase();
    return phase == Phase::recording || phase == Phase::sealing || phase == Phase::finalizing;
}

bool AppIslandMeetingControl::isCaptureAvailable() const
{
    return CapabilityGate::isAvailableHere(Capability::meetingCapture);
}

bool AppIslandMeetingControl::hasCaptureReleaseInProgress() const
{
    return m_jobs.hasCaptureReleaseInProgress();
}

void AppIslandMeetingControl::startRecording()
{
    m_controller.startManualMeetingRecording();
}

void AppIslandMeetingControl::stopRecording()
{
    m_controller.requestMeetingStop();
}

void AppIslandMeetingControl::keepRecording()
{
    m_controller.keepMeetingRecording();
}

bool AppIslandMeetingControl::isActiveMeetingIslandRow(const QString &rowID) const
{
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    // The test for an empty id matters: with no current row, an empty `rowID` would otherwise
    // equal the bridge's empty one and count as a match.
    return bridge && isSessionActive() && !bridge->rowID().isEmpty() && bridge->rowID() == rowID;
}

// Narrower than isActiveMeetingIslandRow(): while the meeting is sealing or finalizing, its row is
// still active but no longer recording.
bool AppIslandMeetingControl::isRecordingMeetingIslandRow(const QString &rowID) const
{
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    return bridge && !bridge->rowID().isEmpty() && bridge->rowID() == rowID
            && m_controller.phase() == meeting::MeetingController::Phase::recording;
}

bool AppIslandMeetingControl::isMeetingIslandRow(const QString &rowID) const
{
    // The qualified name calls the base class's rule; a plain call would come back to this
    // override without end. After it come the rows of jobs and then the bridge's current row,
    // whatever the phase.
    if (island::IslandMeetingControl::isMeetingIslandRow(rowID))
        return true;
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    if (!bridge)
        return false;
    for (const QString &jobRow : bridge->jobRowIDs())
        if (jobRow == rowID)
            return true;
    return !bridge->rowID().isEmpty() && bridge->rowID() == rowID;
}

bool AppIslandMeetingControl::isResumableSessionRow(const QString &rowID) const
{
    const meeting::MeetingIslandBridge *bridge = meeting::MeetingIslandBridge::application();
    return bridge && bridge->resumableSessionRows().contains(rowID);
}

bool AppIslandMeetingControl::isEndingGrace() const
{
    return meeting::MeetingLifecycleCoordinator::shared().reducer.isEndingGrace();
}

void AppIslandMeetingControl::observeChanges(std::function<void()> changed)
{
    connect(&m_controller, &meeting::MeetingController::phaseChanged, this, changed);
    // The job store is watched as well as the phase, because hasCaptureReleaseInProgress() is
    // answered from it.
    connect(&m_jobs, &meeting::MeetingTranscriptionJobStore::recordsChanged, this, changed);
}

// Fills one set of hooks and installs it at the end. The bridge and the voice controller are
// captured by reference and the job store is passed as a plain pointer, so all three must live as
// long as the controller may use the hooks. The process observer is shared and kept alive by the
// pipeline hook itself.
void installMeetingControllerHooks(meeting::MeetingController &controller,
                                   meeting::MeetingIslandBridge &bridge,
                                   meeting::MeetingService &service, voice::ZopController &voice)
{
    meeting::MeetingController::Hooks hooks;
    hooks.jobStore = &service.jobStore();
    // Every recording's system route translates its excluded processes with
    // the service's observer, the one its coordinator follows.
    std::shared_ptr<meeting::AudioProcessObserving> processObserver = service.processObserver();
    // Runs for each recording, so each gets a pipeline of its own while all share the one
    // observer. The exclusion source is passed as a factory and made only when the pipeline asks
    // for it.
    hooks.makeRecordingPipeline = [processObserver](const meeting::MeetingRecordingPaths &paths,
                                                    meeting::WritersAcknowledged onWritersAcked) {
        return meeting::makeProductionRecordingPipeline(
                paths, std::move(onWritersAcked), platform::AudioDeviceService::shared(),
                [] { return voice::ZopAudioExclusionSource::makeDefault(); }, processObserver);
    };
    hooks.prepareRecordingAudioEnvironment = [&voice] {
        return voice.prepareAudioForMeetingCapture();
    };
    hooks.restoreRecordingAudioEnvironment = [&voice] {
        return voice.restoreAudioAfterMeetingCapture();
    };
    hooks.onRecordingJobStarted = [&bridge](const QString &jobID) {
        bridge.recordingJobStarted(jobID);
    };
    // Looked up at each call, not once at installation, so the name is that of the default input
    // at that moment.
    hooks.microphoneInputName = [] { return meeting::MicrophoneSource::defaultInputDeviceName(); };
    hooks.islandFeed = [&bridge](const meeting::MeetingIslandUpdate &update) {
        bridge.update(update);
    };
    controller.installHooks(std::move(hooks));
}

} // namespace vantor::app

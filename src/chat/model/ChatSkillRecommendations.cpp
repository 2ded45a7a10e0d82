// Skill recommendations the engine offers in a conversation: one per session,
// its phase (keyed by recommendation id), its expiry, the Continue and Dismiss
// actions, the reader of a continuation stream, and the reset when the
// account changes.

#include "chat/model/ChatSkillRecommendations.h"

#include "chat/model/ChatModelCollaborators.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/streaming/AgentFailureTexts.h"
#include "chat/streaming/EventTextHelpers.h"
#include "core/RunStatus.h"
#include "engine/client/DaemonClient.h"
#include "engine/streams/StreamEvent.h"
#include "engine/streams/TurnStream.h"
#include "platform/Log.h"
#include "platform/SystemSleep.h"

#include <QPointer>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

using Phase = DaemonChatViewModelTypes::SkillRecommendationPhase;

bool isBusy(Phase phase)
{
    return phase == Phase::continuing || phase == Phase::awaitingCompletion;
}

} // namespace

ChatSkillRecommendations::ChatSkillRecommendations(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatSkillRecommendations::~ChatSkillRecommendations()
{
    for (platform::ScheduledCall &task : m_skillRecommendationExpiryTasks)
        task.cancel();
}

// ---- Stale errors.

bool ChatSkillRecommendations::isStaleSkillRecommendationError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const DaemonClientError &failure) {
        switch (failure.errorCase()) {
        case DaemonClientError::Case::validation: {
            static const QStringList codes {
                    u"skill_recommendation_not_found"_qs,
                    u"skill_recommendation_owner_mismatch"_qs,
                    u"skill_recommendation_expired"_qs,
                    u"skill_recommendation_invalid_token"_qs,
                    u"skill_recommendation_dismissed"_qs,
                    u"skill_recommendation_superseded"_qs,
                    u"skill_recommendation_invalidated"_qs,
                    u"skill_recommendation_not_actionable"_qs,
                    u"skill_recommendation_invalid_id"_qs,
            };
            return codes.contains(failure.code());
        }
        case DaemonClientError::Case::serverError: {
            if (failure.status() == 404 || failure.status() == 410)
                return true;
            if (failure.status() != 409)
                return false;
            static const QStringList messages {
                    u"recommendation not found"_qs,
                    u"recommendation expired"_qs,
                    u"recommendation is expired"_qs,
                    u"recommendation is dismissed"_qs,
                    u"recommendation is superseded"_qs,
                    u"recommendation was invalidated"_qs,
                    u"recommendation was invalidated during installation"_qs,
                    u"the recommendation for this turn is no longer active"_qs,
            };
            return messages.contains(failure.text().toLower());
        }
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

// ---- Phases.

bool ChatSkillRecommendations::storedSkillRecommendationMatches(const SkillRecommendation &r) const
{
    const auto stored = m_skillRecommendationsBySession.constFind(r.sessionID);
    return stored != m_skillRecommendationsBySession.cend()
            && stored->recommendationID == r.recommendationID;
}

ChatSkillRecommendations::SkillRecommendationPhase
ChatSkillRecommendations::skillRecommendationPhase(const QString &recommendationID) const
{
    return m_skillRecommendationPhases.value(recommendationID, Phase::offered);
}

void ChatSkillRecommendations::setSkillRecommendationPhase(const QString &recommendationID,
                                                           SkillRecommendationPhase phase)
{
    if (m_skillRecommendationPhases.value(recommendationID) == phase
        && m_skillRecommendationPhases.contains(recommendationID))
        return;
    updateSkillRecommendationPhases(
            [&](SkillPhaseMap &phases) { phases.insert(recommendationID, phase); });
}

void ChatSkillRecommendations::handleSkillRecommendationEvent(const SkillRecommendation &r)
{
    if (r.isExpired(m_model.clock().now())) {
        if (storedSkillRecommendationMatches(r))
            discardSkillRecommendation(r);
        return;
    }
    if (const auto stored = m_skillRecommendationsBySession.constFind(r.sessionID);
        stored != m_skillRecommendationsBySession.cend()
        && stored->recommendationID != r.recommendationID) {
        const SkillRecommendation replaced = *stored;
        discardSkillRecommendation(replaced);
    }
    updateSkillRecommendationsBySession(
            [&](SkillRecommendationMap &map) { map.insert(r.sessionID, r); });
    // A re-sent recommendation keeps its phase.
    if (!m_skillRecommendationPhases.contains(r.recommendationID))
        setSkillRecommendationPhase(r.recommendationID, Phase::offered);
    scheduleSkillRecommendationExpiry(r);
    if (m_model.currentSessionID() == r.sessionID)
        m_model.requestScroll(QString::fromLatin1(DaemonChatViewModel::scrollToBottomAnchor));
}

bool ChatSkillRecommendations::beginSkillRecommendationContinue(const SkillRecommendation &r)
{
    if (r.isExpired(m_model.clock().now())) {
        discardSkillRecommendation(r);
        return false;
    }
    if (!storedSkillRecommendationMatches(r) || m_model.isSending())
        return false;
    const Phase phase = skillRecommendationPhase(r.recommendationID);
    if (isBusy(phase) || phase == Phase::dismissing)
        return false;
    m_skillRecommendationTerminalEventsDuringContinue.remove(r.recommendationID);
    setSkillRecommendationPhase(r.recommendationID, Phase::continuing);
    m_model.engineEvents()->markSessionBackgroundProcessing(r.sessionID);
    return true;
}

void ChatSkillRecommendations::markSkillRecommendationAwaitingCompletion(
        const SkillRecommendation &r)
{
    if (storedSkillRecommendationMatches(r))
        setSkillRecommendationPhase(r.recommendationID, Phase::awaitingCompletion);
}

void ChatSkillRecommendations::handleSkillRecommendationAccepted(const SkillRecommendation &r)
{
    if (!storedSkillRecommendationMatches(r))
        return;
    if (m_skillRecommendationTerminalEventsDuringContinue.remove(r.recommendationID))
        finishSkillRecommendation(r, true);
    else
        markSkillRecommendationAwaitingCompletion(r);
}

void ChatSkillRecommendations::finishSkillRecommendation(const SkillRecommendation &r, bool refresh)
{
    removeSkillRecommendation(r);
    if (m_model.currentSessionID() == r.sessionID) {
        m_model.engineEvents()->setBackgroundProcessing(false);
        m_model.setStreamingStatus(std::nullopt);
        if (refresh)
            m_model.scheduleCurrentSessionRefresh();
    }
    m_model.engineEvents()->clearBackgroundState(r.sessionID);
}

void ChatSkillRecommendations::failSkillRecommendation(const SkillRecommendation &r)
{
    if (!storedSkillRecommendationMatches(r))
        return;
    if (r.isExpired(m_model.clock().now())) {
        discardSkillRecommendation(r);
        return;
    }
    setSkillRecommendationPhase(r.recommendationID, Phase::failed);
    m_model.engineEvents()->clearSessionProcessing(r.sessionID);
}

void ChatSkillRecommendations::updateSkillRecommendationPhase(const std::exception_ptr &error,
                                                              const SkillRecommendation &r,
                                                              SkillRecommendationPhase phase)
{
    if (!storedSkillRecommendationMatches(r))
        return;
    if (isStaleSkillRecommendationError(error))
        discardSkillRecommendation(r);
    else if (phase == Phase::failed)
        failSkillRecommendation(r);
    else
        setSkillRecommendationPhase(r.recommendationID, phase);
}

void ChatSkillRecommendations::discardSkillRecommendation(const SkillRecommendation &r)
{
    const Phase phase = skillRecommendationPhase(r.recommendationID);
    removeSkillRecommendation(r);
    if (isBusy(phase))
        m_model.engineEvents()->clearSessionProcessing(r.sessionID);
}

void ChatSkillRecommendations::removeSkillRecommendation(const SkillRecommendation &r)
{
    if (auto task = m_skillRecommendationExpiryTasks.find(r.recommendationID);
        task != m_skillRecommendationExpiryTasks.end()) {
        task->cancel();
        m_skillRecommendationExpiryTasks.erase(task);
    }
    if (storedSkillRecommendationMatches(r))
        updateSkillRecommendationsBySession(
                [&](SkillRecommendationMap &map) { map.remove(r.sessionID); });
    if (m_skillRecommendationPhases.contains(r.recommendationID))
        updateSkillRecommendationPhases(
                [&](SkillPhaseMap &phases) { phases.remove(r.recommendationID); });
    m_skillRecommendationTerminalEventsDuringContinue.remove(r.recommendationID);
}

// ---- Expiry.

void ChatSkillRecommendations::scheduleSkillRecommendationExpiry(const SkillRecommendation &r)
{
    if (auto task = m_skillRecommendationExpiryTasks.find(r.recommendationID);
        task != m_skillRecommendationExpiryTasks.end()) {
        task->cancel();
        m_skillRecommendationExpiryTasks.erase(task);
    }
    const std::optional<QDateTime> expiry = r.expiryDate();
    if (!expiry)
        return;
    const qint64 delayMs = m_model.clock().now().msecsTo(*expiry);
    if (delayMs <= 0) {
        discardSkillRecommendation(r);
        return;
    }
    connectWakeSignal();
    QPointer<ChatSkillRecommendations> self(this);
    m_skillRecommendationExpiryTasks.insert(
            r.recommendationID, m_model.clock().callAfter(delayMs, this, [self, r] {
                if (!self)
                    return;
                self->m_skillRecommendationExpiryTasks.remove(r.recommendationID);
                const auto stored = self->m_skillRecommendationsBySession.constFind(r.sessionID);
                if (stored == self->m_skillRecommendationsBySession.cend()
                    || stored->recommendationID != r.recommendationID)
                    return;
                self->expireSkillRecommendationIfDue(r, self->m_model.clock().now());
            }));
}

void ChatSkillRecommendations::expireSkillRecommendationIfDue(const SkillRecommendation &r,
                                                              const QDateTime &now)
{
    // One being continued outlives its expiry; it ends through the continuation.
    if (r.isExpired(now) && storedSkillRecommendationMatches(r)
        && !isBusy(skillRecommendationPhase(r.recommendationID)))
        discardSkillRecommendation(r);
}

void ChatSkillRecommendations::recheckSkillRecommendationExpiries()
{
    const QDateTime now = m_model.clock().now();
    const QList<SkillRecommendation> held = m_skillRecommendationsBySession.values();
    for (const SkillRecommendation &r : held)
        expireSkillRecommendationIfDue(r, now);
}

void ChatSkillRecommendations::connectWakeSignal()
{
    if (m_wakeSignalConnected)
        return;
    m_wakeSignalConnected = true;
    connect(&platform::SystemSleepMonitor::shared(), &platform::SystemSleepMonitor::didWake, this,
            &ChatSkillRecommendations::recheckSkillRecommendationExpiries);
}

// ---- Hooks of the dispatch.

void ChatSkillRecommendations::noteSkillRecommendationAgentReply(const QString &sessionID,
                                                                 const QString &source,
                                                                 const QString &text)
{
    if (source != u"dadeziz")
        return;
    const auto stored = m_skillRecommendationsBySession.constFind(sessionID);
    if (stored == m_skillRecommendationsBySession.cend())
        return;
    const SkillRecommendation r = *stored;
    switch (skillRecommendationPhase(r.recommendationID)) {
    case Phase::continuing:
        if (!text.trimmed().isEmpty())
            m_skillRecommendationTerminalEventsDuringContinue.insert(r.recommendationID);
        break;
    case Phase::awaitingCompletion:
        finishSkillRecommendation(r, false);
        break;
    default:
        break;
    }
}

void ChatSkillRecommendations::noteSkillRecommendationAgentError(const OptionalString &sessionID)
{
    if (!sessionID)
        return;
    const auto stored = m_skillRecommendationsBySession.constFind(*sessionID);
    if (stored == m_skillRecommendationsBySession.cend())
        return;
    const SkillRecommendation r = *stored;
    if (isBusy(skillRecommendationPhase(r.recommendationID)))
        failSkillRecommendation(r);
}

void ChatSkillRecommendations::handleAuthStateChanged(const AuthSnapshot &snapshot)
{
    const bool signedIn = snapshot.state == AuthState::SignedIn;
    const OptionalString userID =
            signedIn && snapshot.user ? OptionalString(snapshot.user->id) : std::nullopt;
    bool reset = false;
    if (signedIn && userID)
        reset = m_skillRecommendationAccountID && *m_skillRecommendationAccountID != *userID;
    else if (signedIn)
        reset = m_skillRecommendationAccountID.has_value();
    else
        reset = true;
    if (reset)
        resetSkillRecommendations();
    m_skillRecommendationAccountID = userID;
}

void ChatSkillRecommendations::resetSkillRecommendations()
{
    QSet<QString> busySessions;
    for (const SkillRecommendation &r : std::as_const(m_skillRecommendationsBySession)) {
        if (isBusy(skillRecommendationPhase(r.recommendationID)))
            busySessions.insert(r.sessionID);
    }
    setSkillRecommendationsBySession({});
    setSkillRecommendationPhases({});
    m_skillRecommendationTerminalEventsDuringContinue.clear();
    for (platform::ScheduledCall &task : m_skillRecommendationExpiryTasks)
        task.cancel();
    m_skillRecommendationExpiryTasks.clear();
    QStringList sessions(busySessions.cbegin(), busySessions.cend());
    sessions.sort();
    for (const QString &sessionID : sessions) {
        m_model.engineEvents()->clearBackgroundState(sessionID);
        if (m_model.currentSessionID() == sessionID) {
            m_model.engineEvents()->setBackgroundProcessing(false);
            m_model.setStreamingStatus(std::nullopt);
        }
    }
}

// ---- The card's actions.

QCoro::Task<> ChatSkillRecommendations::continueSkillRecommendation(SkillRecommendation r)
{
    if (!beginSkillRecommendationContinue(r))
        co_return;
    QPointer<ChatSkillRecommendations> self(this);
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        const DaemonClient client = m_model.client();
        QCoro::Task<DaemonClient::SkillRecommendationContinueResult> request =
                client.continueSkillRecommendation(r);
        DaemonClient::SkillRecommendationContinueResult result = co_await std::move(request);
        if (!self)
            co_return;
        switch (result.kind) {
        case DaemonClient::SkillRecommendationContinueResult::Kind::stream: {
            markSkillRecommendationAwaitingCompletion(r);
            QCoro::Task<> reading = consumeSkillRecommendationStream(*result.handle, r);
            co_await std::move(reading);
            break;
        }
        case DaemonClient::SkillRecommendationContinueResult::Kind::accepted:
            handleSkillRecommendationAccepted(r);
            break;
        case DaemonClient::SkillRecommendationContinueResult::Kind::completed:
            finishSkillRecommendation(r, true);
            break;
        }
    } catch (const StreamCancelledError &) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (cancelled)
        failSkillRecommendation(r);
    else if (failure)
        updateSkillRecommendationPhase(failure, r, Phase::failed);
}

QCoro::Task<> ChatSkillRecommendations::dismissSkillRecommendation(SkillRecommendation r)
{
    const Phase phase = skillRecommendationPhase(r.recommendationID);
    if ((storedSkillRecommendationMatches(r) && phase == Phase::awaitingCompletion)
        || r.isExpired(m_model.clock().now())) {
        discardSkillRecommendation(r);
        co_return;
    }
    if (!storedSkillRecommendationMatches(r)
        || (phase != Phase::offered && phase != Phase::failed && phase != Phase::dismissFailed))
        co_return;
    setSkillRecommendationPhase(r.recommendationID, Phase::dismissing);
    QPointer<ChatSkillRecommendations> self(this);
    std::exception_ptr failure;
    try {
        const DaemonClient client = m_model.client();
        QCoro::Task<> request = client.dismissSkillRecommendation(r.recommendationID);
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        updateSkillRecommendationPhase(failure, r, Phase::dismissFailed);
    else
        removeSkillRecommendation(r);
}

// ---- The continuation stream.

QCoro::Task<>
ChatSkillRecommendations::consumeSkillRecommendationStream(DaemonClient::StreamHandle handle,
                                                           SkillRecommendation r)
{
    // Every way out cancels the request.
    struct CancelOnExit
    {
        std::function<void()> cancel;
        ~CancelOnExit()
        {
            if (cancel)
                cancel();
        }
    } guard {handle.cancel};

    QPointer<ChatSkillRecommendations> self(this);
    const QString sessionID = r.sessionID;
    OptionalString agentName = m_model.currentSessionAgent();
    if (!agentName && m_model.selectedAgent() && !m_model.selectedAgent()->id.isEmpty())
        agentName = m_model.selectedAgent()->name;
    const std::shared_ptr<SSEEventStream> stream = handle.stream;
    if (!stream)
        throw PrematureStreamTerminationError();

    while (true) {
        QCoro::Task<std::optional<SSEEvent>> reading = stream->next();
        std::optional<SSEEvent> next = co_await std::move(reading);
        if (!self)
            throw PrematureStreamTerminationError();
        if (!next)
            throw PrematureStreamTerminationError();
        const SSEEvent &event = *next;
        if (const auto *tool = event.as<SSEEvent::Tool>()) {
            m_model.engineEvents()->handleDaemonEvent(DaemonEvent {DaemonEvent::ToolStatus {
                    tool->name, tool->status, tool->elapsed, tool->isError, tool->args,
                    tool->preview, tool->toolUseId, sessionID}});
        } else if (const auto *text = event.as<SSEEvent::AssistantText>()) {
            m_model.engineEvents()->handleDaemonEvent(
                    DaemonEvent {DaemonEvent::AssistantText {text->text, agentName, sessionID}});
        } else if (const auto *approval = event.as<SSEEvent::Approval>()) {
            DaemonEvent::ApprovalRequest request;
            request.requestID = approval->requestID;
            request.sessionID = sessionID;
            request.agent = agentName;
            request.tool = approval->tool;
            request.source = QStringLiteral("dadeziz");
            request.args = approval->args;
            request.flags = approval->flags;
            m_model.engineEvents()->handleDaemonEvent(DaemonEvent {request});
        } else if (const auto *question = event.as<SSEEvent::Question>()) {
            DaemonEvent::QuestionRequest request;
            request.requestID = question->requestID;
            request.sessionID = question->sessionID ? question->sessionID : sessionID;
            request.agent = question->agent ? question->agent : agentName;
            request.source = question->source ? question->source : QStringLiteral("dadeziz");
            request.channel = question->channel;
            request.threadID = question->threadID;
            request.questions = question->questions;
            request.autoResolutionMs = question->autoResolutionMs;
            m_model.engineEvents()->handleDaemonEvent(DaemonEvent {request});
        } else if (const auto *error = event.as<SSEEvent::ErrorText>()) {
            throw DaemonClientError::serverError(0, error->message);
        } else if (const auto *failure = event.as<SSEEvent::Failure>()) {
            throw failure->error;
        } else if (const auto *cloud = event.as<SSEEvent::CloudAgent>()) {
            if (!m_model.isForegroundStreamLive(sessionID))
                m_model.engineEvents()->applyCloudAgentEvent(
                        sessionID, std::nullopt, cloud->agentID, cloud->status,
                        runStatusDisplayText(cloud->agentID, cloud->status, cloud->message));
        } else if (const auto *progress = event.as<SSEEvent::CloudProgress>()) {
            if (!m_model.isForegroundStreamLive(sessionID))
                m_model.engineEvents()->applyTaskProgress(sessionID, std::nullopt,
                                                          progress->completed, progress->total);
        } else if (const auto *plan = event.as<SSEEvent::CloudPlan>()) {
            if (!m_model.isForegroundStreamLive(sessionID))
                m_model.engineEvents()->applyCloudPlanEvent(sessionID, std::nullopt, plan->type,
                                                            plan->content, plan->needsReview);
        } else if (const auto *done = event.as<SSEEvent::Done>()) {
            const MessageReply &reply = done->reply;
            if (reply.sessionId.isEmpty() || reply.sessionId != sessionID)
                throw PrematureStreamTerminationError();
            const SessionScope scope = SessionScope::parse(reply.agent);
            if (scope.isNamed())
                m_model.setCurrentSessionAgent(scope.agentName());
            else if (scope.kind() == SessionScope::Case::default_)
                m_model.setCurrentSessionAgent(std::nullopt);
            const QString preview = ChatNotifications::islandReplyPreview(reply.reply);
            if (m_model.islandAgentSink()) {
                if (reply.isPartial())
                    m_model.islandAgentSink()->markSessionPartial(
                            sessionID, preview,
                            localizedAgentPartialText(
                                    reply.failureCode,
                                    EventTextHelpers::localized("island.row.partial",
                                                                u"Partial result")),
                            reply.agent, std::nullopt);
                else
                    m_model.islandAgentSink()->markSessionDone(sessionID, preview, reply.agent,
                                                               std::nullopt);
            }
            m_model.engineEvents()->noteStreamDoneSession(sessionID);
            finishSkillRecommendation(r, true);
            co_return;
        }
        // Deltas, injections and the session start add nothing here: the
        // transcript follows from the engine's session file.
    }
}

// ---- The card.

std::optional<SkillRecommendation> ChatSkillRecommendations::currentSkillRecommendation() const
{
    if (!m_model.currentSessionID())
        return std::nullopt;
    const auto found = m_skillRecommendationsBySession.constFind(*m_model.currentSessionID());
    if (found == m_skillRecommendationsBySession.cend()
        || skillRecommendationPhase(found->recommendationID)
                == SkillRecommendationPhase::awaitingCompletion)
        return std::nullopt;
    return *found;
}

} // namespace vantor

// Carrying out task-window requests: which of the chat model's operations
// run, in which order and with which values, for each intent. The model's
// state is read afresh after every await: other work runs in between.

#include "app/tasks/TaskSurfaceStore.h"

#include "platform/AppNotifications.h"
#include "platform/AsyncGate.h"
#include "platform/Log.h"

VANTOR_DECLARE_LOG(lcTaskSurface)

namespace vantor::app {

using Intent = TaskWindowRequest::Intent;
using OptionalString = std::optional<QString>;

namespace {

QCoro::Task<> send(QPointer<DaemonChatViewModel> model, QString text, QList<Attachment> attachments,
                   std::optional<QList<ContentBlockPayload>> contentBlocks)
{
    // One check is enough: once the wait below has begun, nothing here touches the model again.
    if (!model)
        co_return;
    // The model decides whether the send starts a new session; it shows its
    // own failures.
    QCoro::Task<SendOutcome> sending = model->turnRunner()->sendMessage(
            std::move(text), std::move(attachments), std::move(contentBlocks), std::nullopt);
    // Waiting for the send keeps the request's place in the queue, so the next request cannot
    // switch the conversation before this send has ended.
    co_await std::move(sending);
}

} // namespace

// ---- The queue

QCoro::Task<> TaskSurfaceStore::handle(TaskWindowRequest request)
{
    return runSerialized(std::move(request));
}

QCoro::Task<> TaskSurfaceStore::prepareTasksSurface()
{
    // Preparing goes through the same queue as an ordinary request, so its agent selection cannot
    // land between the steps of another one.
    return runSerialized(TaskWindowRequest::make(Intent::openTasks));
}

void TaskSurfaceStore::handleLater(const TaskWindowRequest &request)
{
    // Dropping the returned task does not stop the work: a QCoro task starts when it is called and
    // its coroutine runs on without the task object. The request therefore has its place in the
    // queue before this returns.
    handle(request);
}

void TaskSurfaceStore::prepareTasksSurfaceLater()
{
    prepareTasksSurface();
}

void TaskSurfaceStore::refreshAgentsFromEngine()
{
    // Without the flag a list that already counts as loaded would be kept. Whichever queued
    // request reaches loadAgentsIfNeeded() first does the reload and clears the flag.
    m_agentsStale = true;
    prepareTasksSurface();
}

void TaskSurfaceStore::cancelRequestHandling()
{
    // Requests note the epoch as they arrive, so those waiting or running now hold an older
    // number, while later ones start with the new one. A running request is not interrupted; it
    // notices at its next check.
    ++m_requestEpoch;
}

QCoro::Task<> TaskSurfaceStore::runSerialized(TaskWindowRequest request)
{
    // The coroutine can outlive the store, so after each wait this pointer is tested before a
    // member is used.
    QPointer<TaskSurfaceStore> self(this);
    const quint64 epoch = m_requestEpoch;
    auto own = std::make_shared<platform::AsyncGate>();
    // Each request leaves its own gate at the tail and waits on the one it found there: with A
    // running, B waits for A's gate and C for B's. The exchange happens before the first wait, so
    // the order is that of the calls.
    const std::shared_ptr<platform::AsyncGate> predecessor = std::exchange(m_requestTail, own);
    // One at a time, in arrival order: two requests interleaving at their
    // awaits could send into each other's conversation.
    if (predecessor)
        co_await *predecessor;
    // A cancelled request skips its work but still goes on to open its gate, or those queued
    // behind it would wait forever.
    if (self && !isRequestCancelled(epoch)) {
        try {
            QCoro::Task<> work = handleNow(std::move(request), epoch);
            co_await std::move(work);
        } catch (const std::exception &error) {
            // The error ends here as a log line, so a failed request still lets the next one run.
            qCWarning(lcTaskSurface).noquote()
                    << platform::LogLine(QStringLiteral("tasks"),
                                         QStringLiteral("task-window request failed"))
                               .kv(u"error", QString::fromUtf8(error.what()))
                               .text();
        }
    }
    // The gate is held by this coroutine and not by the store, so it opens even when the store is
    // gone.
    own->open();
    // If another request has queued meanwhile, the tail is that request's gate. Clearing it then
    // would let the next arrival run beside it.
    if (self && m_requestTail == own)
        m_requestTail.reset();
}

QCoro::Task<> TaskSurfaceStore::handleNow(TaskWindowRequest request, quint64 epoch)
{
    switch (request.intent) {
    case Intent::openHome:
        co_return;
    case Intent::openTasks: {
        QCoro::Task<> preparing = prepareNow();
        co_await std::move(preparing);
        co_return;
    }
    case Intent::newSession: {
        QCoro::Task<> opening =
                openNewSession(request.newSessionInput.value_or(NewSessionInput {}), epoch);
        co_await std::move(opening);
        co_return;
    }
    case Intent::resumeSession:
        // A resume request without a session id ends quietly, leaving the conversation on screen
        // alone.
        if (request.sessionID && !request.sessionID->isEmpty()) {
            QCoro::Task<> resuming = resumeSession(std::move(request), epoch);
            co_await std::move(resuming);
        }
        co_return;
    }
}

// ---- Agents

bool TaskSurfaceStore::agentsLoaded() const
{
    // The default agent is the entry with an empty id, and its presence is what marks the list as
    // loaded.
    for (const AgentItem &agent : m_daemonViewModel->agents()) {
        if (agent.id.isEmpty())
            return true;
    }
    return false;
}

TaskSurfaceStore::AgentItem TaskSurfaceStore::defaultAgent() const
{
    for (const AgentItem &agent : m_daemonViewModel->agents()) {
        if (agent.id.isEmpty())
            return agent;
    }
    // Callers get a usable default even while the list has none.
    return AgentItem::defaultAgent();
}

TaskSurfaceStore::OptionalAgent TaskSurfaceStore::resolveAgent(const QString &name) const
{
    for (const AgentItem &agent : m_daemonViewModel->agents()) {
        // The default entry is skipped, so a request cannot reach it by its display name here; no
        // match leaves the choice of a fallback to the caller.
        if (!agent.id.isEmpty() && agent.name == name)
            return agent;
    }
    return std::nullopt;
}

QCoro::Task<> TaskSurfaceStore::loadAgentsIfNeeded()
{
    if (agentsLoaded() && !m_agentsStale)
        co_return;
    // Cleared before the wait, so a refresh that arrives during this load sets it again and the
    // next request loads once more.
    m_agentsStale = false;
    QCoro::Task<> loading = m_daemonViewModel->chatAgents()->loadAgents();
    co_await std::move(loading);
}

QCoro::Task<> TaskSurfaceStore::prepareNow()
{
    QPointer<TaskSurfaceStore> self(this);
    QCoro::Task<> loading = loadAgentsIfNeeded();
    co_await std::move(loading);
    // Tested after the load, because the user may have picked an agent in the meantime.
    if (!self || m_daemonViewModel->selectedAgent())
        co_return;
    // Never the fallback entry, never over a selection.
    for (const AgentItem &agent : m_daemonViewModel->agents()) {
        if (agent.id.isEmpty()) {
            QCoro::Task<> selecting = m_daemonViewModel->selectAgent(agent);
            co_await std::move(selecting);
            // The loop must end here: the agent list may have changed during the wait.
            co_return;
        }
    }
}

QCoro::Task<> TaskSurfaceStore::selectDefaultAgent()
{
    QPointer<TaskSurfaceStore> self(this);
    QCoro::Task<> loading = loadAgentsIfNeeded();
    co_await std::move(loading);
    if (!self)
        co_return;
    // Selecting clears the conversation, so a default agent that is already selected is left as it
    // is. Any other selection is replaced, unlike in prepareNow().
    if (const OptionalAgent &selected = m_daemonViewModel->selectedAgent();
        selected && selected->id.isEmpty())
        co_return;
    QCoro::Task<> selecting = m_daemonViewModel->selectAgent(defaultAgent());
    co_await std::move(selecting);
}

// ---- A new session

QCoro::Task<> TaskSurfaceStore::openNewSession(NewSessionInput input, quint64 epoch)
{
    QPointer<TaskSurfaceStore> self(this);
    DaemonChatViewModel *model = m_daemonViewModel;
    // This refers into the coroutine's own parameter, so it stays valid across the waits; the
    // later moves take only the attachments and content blocks, not the payload.
    const NewSessionPayload &payload = input.payload;

    // Noted before loading, since only a list that was there earlier is worth a second try below.
    const bool wasLoaded = agentsLoaded();
    QCoro::Task<> loading = loadAgentsIfNeeded();
    co_await std::move(loading);
    if (!self)
        co_return;

    // No agent name keeps the current selection and only starts a new conversation. A name that
    // finds no agent switches to the default one instead.
    if (!payload.agentName) {
        model->startNewSession();
    } else {
        const QString &name = *payload.agentName;
        OptionalAgent resolved = resolveAgent(name);
        // A list left over from a failed load still counts as loaded but
        // holds only Default: ask once more before falling back to it.
        if (!resolved && wasLoaded && !name.isEmpty()) {
            QCoro::Task<> reloading = model->chatAgents()->loadAgents();
            co_await std::move(reloading);
            if (!self)
                co_return;
            resolved = resolveAgent(name);
        }
        if (resolved) {
            if (model->selectedAgent() != resolved) {
                // Selecting clears the conversation itself.
                QCoro::Task<> selecting = model->selectAgent(resolved);
                co_await std::move(selecting);
                if (!self)
                    co_return;
            } else {
                model->startNewSession();
            }
        } else {
            const OptionalAgent &selected = model->selectedAgent();
            if (!selected || !selected->id.isEmpty()) {
                QCoro::Task<> selecting = model->selectAgent(defaultAgent());
                co_await std::move(selecting);
                if (!self)
                    co_return;
            }
            model->startNewSession();
        }
    }

    // Folder and project follow the steps that clear the conversation. A missing or empty value
    // sets nothing here.
    if (payload.cwd && !payload.cwd->isEmpty())
        model->setWorkFolderSelection({*payload.cwd, DaemonChatViewModel::WorkFolderOrigin::adHoc});
    if (payload.projectID && !payload.projectID->isEmpty())
        model->setComposeProjectID(*payload.projectID);
    // Written every time: a hint left by an earlier request must not travel
    // with this one. A bundle identifier alone is no hint.
    if (payload.foregroundPID || payload.foregroundApp)
        model->taskRequests()->setPendingForegroundHint(ForegroundHint {
                payload.foregroundPID, payload.foregroundApp, payload.foregroundBundleID});
    else
        model->taskRequests()->setPendingForegroundHint(std::nullopt);

    // By now the agent, folder and hint are already in place; cancelling holds back only the send,
    // or the composer text and the notice that follows it.
    if (isRequestCancelled(epoch))
        co_return;
    if (payload.autoSend && payload.prompt) {
        // Exactly as given: an empty prompt is sent too (with its attachments).
        QCoro::Task<> sending = send(model, *payload.prompt, std::move(input.attachments),
                                     std::move(input.contentBlocks));
        co_await std::move(sending);
        co_return;
    }
    OptionalString placeholder = payload.placeholder;
    // An empty placeholder counts as none, while the prompt is handed on unchanged.
    if (placeholder && placeholder->isEmpty())
        placeholder.reset();
    model->composerDrafts()->setPendingComposerSeed(
            DaemonChatViewModel::ComposerSeed {payload.prompt, std::move(placeholder), true});
    // After the seed: keys typed while the task opened follow its text.
    Q_EMIT platform::AppNotifications::shared().vdNewTaskShown();
}

// ---- Resuming a session

QCoro::Task<> TaskSurfaceStore::resumeSession(TaskWindowRequest request, quint64 epoch)
{
    QPointer<TaskSurfaceStore> self(this);
    DaemonChatViewModel *model = m_daemonViewModel;
    const QString sessionID = *request.sessionID;
    // The list is read on every call, so the same question can be put again after a wait.
    const auto isPending = [model, &sessionID] {
        for (const DaemonChatViewModel::PendingSession &pending : model->pendingSessions()) {
            if (pending.id == sessionID)
                return true;
        }
        return false;
    };

    // A task started here that the engine has not created yet: it opens
    // under the default agent, and nothing is sent into it.
    if (isPending()) {
        QCoro::Task<> selecting = selectDefaultAgent();
        co_await std::move(selecting);
        if (!self)
            co_return;
        // Asked again because the engine may have created the session while the agent was being
        // selected; it is then resumed like any other below.
        if (isPending()) {
            model->openPendingSession(sessionID);
            co_return;
        }
    }

    if (request.sessionScope.kind() == SessionScope::Case::named) {
        const QString agentName = request.sessionScope.agentName();
        const auto &agents = model->agents();
        const bool listed = std::any_of(agents.cbegin(), agents.cend(),
                                        [&](const AgentItem &a) { return a.name == agentName; });
        // The list may be older than the agent, so it is loaded once more. The resume goes ahead
        // whether or not the name turns up.
        if (!listed) {
            QCoro::Task<> loading = model->chatAgents()->loadAgents();
            co_await std::move(loading);
            if (!self)
                co_return;
        }
    }

    QCoro::Task<bool> opening = model->taskRequests()->resumeSessionAnswering(sessionID, request.sessionScope,
                                                              std::nullopt, request.sessionTitle);
    const bool opened = co_await std::move(opening);
    // Stopping here keeps the text from being sent into whatever conversation is open when the
    // resume did not succeed.
    if (!self || !opened)
        co_return;

    // Unlike a new session's prompt, this text is trimmed: "  hi " is sent as "hi", and spaces
    // alone, without attachments or blocks, send nothing.
    const QString text = request.autoSendText.value_or(QString()).trimmed();
    const bool noBlocks =
            !request.autoSendContentBlocks || request.autoSendContentBlocks->isEmpty();
    if (text.isEmpty() && request.autoSendAttachments.isEmpty() && noBlocks)
        co_return;

    // Read after the resume, which may have changed the selection. It stays empty for the default
    // agent, whose id is empty.
    OptionalString agent;
    if (const OptionalAgent &selected = model->selectedAgent();
        selected && !selected->id.isEmpty() && !selected->name.isEmpty())
        agent = selected->name;

    // The message sent stands in for the suggested prompt: it is taken
    // down here and on the engine.
    const QString key = DaemonChatViewModel::sessionScopeKey(sessionID, std::nullopt, std::nullopt);
    model->starterPrompts()->updateSessionPromptSuggestions(
            [&key](DaemonChatViewModel::PromptSuggestionStore &store) { store.removeValue(key); });
    model->sessionActions()->acceptSuggestion(sessionID, agent);

    // A cancelled request leaves the session open and only holds its message back.
    if (isRequestCancelled(epoch))
        co_return;
    QCoro::Task<> sending = send(model, text, std::move(request.autoSendAttachments),
                                 std::move(request.autoSendContentBlocks));
    co_await std::move(sending);
}

} // namespace vantor::app

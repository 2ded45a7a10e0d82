// The chat screen's two transcript page models: filled with data and
// callbacks whenever the screen appears, and kept in step afterwards with the
// selected agent, the agent list, the messages and earlier history loading.

#include "chat/model/AgentAvatar.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "design/theme/ChatWebViewTheme.h"

namespace vantor {

namespace {

// The weak pointer is taken by value, so it lives in the coroutine's own frame and a model that is
// already gone ends the task before anything is read. After the wait the model is not touched
// again.
QCoro::Task<> refreshSession(QPointer<DaemonChatViewModel> model)
{
    if (!model)
        co_return;
    QCoro::Task<> refresh = model->sessionWindows()->refreshCurrentSession();
    co_await std::move(refresh);
}

// Agent names can hold quotes or backslashes, so text goes through this before it is joined into a
// script; pasted in raw, it could end the string early and break the call.
QString literal(const QString &text)
{
    return MessageWebViewCoordinator::jsStringLiteral(text);
}

} // namespace

// Runs on each appearance, so a page model that outlived an earlier screen gets fresh data and
// callbacks. The appeared flag is set before the model check, so a screen without a model still
// counts as shown.
void DaemonChatView::handleAppear()
{
    m_appeared = true;
    if (!m_viewModel)
        return;
    DaemonChatViewModel &model = *m_viewModel;
    // An open under way reads the file itself: the conversation on screen is
    // not read again beside it, whether the open replaces it or shows it anew.
    if (!model.isSending() && model.currentSessionID()
        && !model.sessionWindows()->isOpeningASession())
        // Never throws; runs on its own.
        refreshSession(m_viewModel);
    model.composerDrafts()->hydrateDraftsIfNeeded();
    bindTranscriptModels();
    updateStopButton(model.isSending());
    syncComposerKeyState();
}

void DaemonChatView::handleDisappear()
{
    m_appeared = false;
    if (m_ownsComposerKeyState)
        clearComposerKeyFlags();
}

// Without a view model the main page keeps the messages and flags it had, while its theme, reply
// anchors, agent list and callbacks are still set.
void DaemonChatView::bindTranscriptModels()
{
    // 1. The side chat's page: a lite transcript.
    MessageWebViewModel &side = *sideChatWebViewModel();
    side.isLiteTranscript = true;
    side.themeJSON = design::ChatWebViewTheme::makeThemeJSON();
    installSideChatPageActions(side);

    // 2. The main page's data.
    MessageWebViewModel &main = *activeWebViewModel();
    if (m_viewModel) {
        const DaemonChatViewModel &model = *m_viewModel;
        main.resourcesByMessage = model.deliverables()->resourcesByMessage();
        main.messages = model.messages();
        setHasMessagesForChrome(!model.messages().isEmpty());
        main.isStreaming = model.isSending();
        main.contentRenderGeneration = model.sessionLoadGeneration();
        main.selectionActionsEnabled = model.supportsConversationContextActions();
    }
    main.themeJSON = design::ChatWebViewTheme::makeThemeJSON();
    main.replyAnchors = m_replyAnchors;
    syncBranchAgents();

    // 3. The main page's callbacks, each replacing the one before.
    installMainPageActions(main);
    // The callbacks capture the model as it is now, not the member, so a screen given another
    // model must bind again. The weak pointer turns a late page report into a no-op once the model
    // is gone.
    QPointer<DaemonChatViewModel> guarded = m_viewModel;
    main.onContentRendered = [guarded](std::optional<qint64> generation) {
        if (guarded)
            guarded->transcriptDidRender(generation);
    };
    main.onDocumentLoadFailureChanged = [guarded](bool failed) {
        if (!guarded)
            return;
        if (failed)
            guarded->markDocumentLoadFailed();
        else
            guarded->clearDocumentLoadFailure();
    };
}

// An entry's id is the agent's name, because that is what the active agent is compared by; an
// agent with an empty id gets an empty one. No active name also becomes an empty string, so it
// marks that agent as current. With agents "" and "coder", no active name selects the first and
// "coder" the second.
QList<MessageBranchAgent>
DaemonChatView::branchAgents(const QList<AgentItem> &agents,
                             const std::optional<QString> &activeAgentName)
{
    const QString active = activeAgentName.value_or(QString());
    QList<MessageBranchAgent> list;
    list.reserve(agents.size());
    for (const AgentItem &agent : agents) {
        MessageBranchAgent entry;
        entry.id = agent.id.isEmpty() ? QString() : agent.name;
        entry.displayName = agent.displayName;
        if (const std::optional<QUrl> url = agentAvatarRemoteURL(agent.avatar))
            entry.avatarURL = url->toString(QUrl::FullyEncoded);
        entry.isCurrent = entry.id == active;
        list.append(std::move(entry));
    }
    return list;
}

// The list is stored even when no page is attached, and an attached page is then told to sync.
// Storing must come first, or the page would sync against the old list.
void DaemonChatView::syncBranchAgents()
{
    MessageWebViewModel &main = *activeWebViewModel();
    main.branchAgents = m_viewModel
            ? branchAgents(m_viewModel->agents(), m_viewModel->activeAgentName())
            : QList<MessageBranchAgent>();
    if (TranscriptPage *page = attachedPage())
        page->syncSelectionState();
}

// The empty id is tested first, so such an agent is "default" even if its builtin flag is set. An
// override of a builtin agent counts as builtin too.
QString DaemonChatView::agentKindLabel(const std::optional<AgentItem> &agent)
{
    if (!agent || agent->id.isEmpty())
        return QStringLiteral("default");
    if (agent->isBuiltin || agent->isOverride)
        return QStringLiteral("builtin");
    return QStringLiteral("custom");
}

// Also called from the main page's ready callback, which makes up for a change that arrived while
// no page was attached and was dropped here.
void DaemonChatView::handleSelectedAgentChange(const std::optional<AgentItem> &agent)
{
    syncBranchAgents();
    TranscriptPage *page = attachedPage();
    if (!page)
        return;
    const QString name = agent ? agent->displayName : QStringLiteral("Agent");
    page->callJS(QStringLiteral("setAgentType(") + literal(agentKindLabel(agent))
                 + QStringLiteral(", ") + literal(name) + u')');
}

// A list with messages only updates the chrome flag here; only an empty one touches the page.
void DaemonChatView::handleMessagesChange(const QList<Message> &messages)
{
    setHasMessagesForChrome(!messages.isEmpty());
    if (messages.isEmpty())
        resetTranscriptPage();
}

void DaemonChatView::handleLoadingEarlierChange(bool isLoading)
{
    if (TranscriptPage *page = attachedPage())
        page->callJS(QStringLiteral("setLoadingEarlier(")
                     + (isLoading ? QStringLiteral("true") : QStringLiteral("false")) + u')');
}

// The page model is emptied before the attachment check, so a page attached later does not start
// from the old messages. The generation is taken over before the load, which passes it on to the
// page.
void DaemonChatView::resetTranscriptPage()
{
    MessageWebViewModel &main = *activeWebViewModel();
    main.resourcesByMessage.clear();
    main.messages.clear();
    if (m_viewModel)
        main.contentRenderGeneration = m_viewModel->sessionLoadGeneration();
    TranscriptPage *page = attachedPage();
    if (!page)
        return;
    page->loadAllMessages(std::nullopt, std::nullopt, main.contentRenderGeneration);
    page->callJS(TranscriptScripts::streamingState(false));
    page->callJS(TranscriptScripts::processingIndicator(false));
}

} // namespace vantor

// The chat screen's reactions to its chat session model, to its own state and
// to the application's notifications, installed in a fixed order: what one
// reaction changes may start another, and two reactions to the same change
// run in the order they were installed.

#include "chat/composer/ComposerShortcuts.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/screen/QueueNoticeTexts.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "design/feedback/ToastManager.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QSet>

namespace vantor {

namespace {

VANTOR_DEFINE_LOG(lcChatScreenReactions, "chat.screen")

QCoro::Task<> popQueuedDraftsTask(QPointer<DaemonChatView> view,
                                  QPointer<DaemonChatViewModel> model)
{
    if (!model)
        co_return;
    QList<DaemonChatViewModel::QueuedDraftMessage> drafts;
    try {
        auto taking = model->queuedDrafts()->takeBackQueuedDrafts();
        drafts = co_await std::move(taking);
    } catch (const std::exception &error) {
        qCWarning(lcChatScreenReactions) << "taking back the queued drafts failed:" << error.what();
    }
    if (model)
        model->queuedDrafts()->restoreQueuedDraftsToComposer(drafts);
    if (view)
        view->syncComposerKeyState();
}

} // namespace

platform::Clock &DaemonChatView::clock() const
{
    return m_clock ? *m_clock : platform::Clock::system();
}

void DaemonChatView::installReactions()
{
    DaemonChatViewModel *model = m_viewModel;
    using Model = DaemonChatViewModel;
    auto follow = [&](auto signal, auto slot) {
        m_viewModelConnections.append(connect(model, signal, this, slot));
    };

    // 1. Showing the inspector fills its caches (setShowResourcesInspector).
    // 2. A new message count refreshes a shown inspector, and so does any
    // change between turns: a reloaded conversation keeps its count but may
    // bring the reply's sources and links. While a reply streams, only a new
    // message counts (the end of the turn refreshes it all).
    follow(&Model::messagesChanged, [this] {
        const qsizetype count = m_viewModel->messages().size();
        if (m_showResourcesInspector
            && (count != m_cachedMessageCount || !m_viewModel->isSending()))
            refreshInspectorCache();
        m_cachedMessageCount = count;
    });
    // 3. The end of a turn refreshes a shown inspector; the stop button
    // follows.
    follow(&Model::isSendingChanged, [this] {
        const bool sending = m_viewModel->isSending();
        if (!sending && m_showResourcesInspector)
            refreshInspectorCache();
        updateStopButton(sending);
    });
    // 4. Another conversation: panels, passages and caches start over.
    follow(&Model::currentSessionIDChanged, [this] { resetForSessionChange(); });
    // 5. The passages the next message replies to are mirrored into the page
    // (connected once, in installNotificationReactions).
    // 6. Passages handed over by the model are taken once.
    m_viewModelConnections.append(connect(model->composerDrafts(),
                                          &ChatComposerDrafts::replyAnchorInjectionChanged, this,
                                          [this] { consumeReplyAnchorInjection(); }));
    // 7. The page offers the selection's actions only where the engine can.
    follow(&Model::supportsConversationContextActionsChanged, [this] {
        MessageWebViewModel *page = activeWebViewModel();
        page->selectionActionsEnabled = m_viewModel->supportsConversationContextActions();
        if (TranscriptPage *attached = attachedPage())
            attached->syncSelectionState();
    });
    // 8. Deliverables: only the messages whose resources changed are re-sent.
    m_viewModelConnections.append(connect(model->deliverables(),
                                          &ChatDeliverables::deliverableTickChanged, this,
                                          [this] { refreshDeliverables(); }));
    // 9. Errors become a toast once the first agent list is in.
    follow(&Model::errorChanged, [this] { showPendingError(); });
    follow(&Model::isInitialAgentLoadCompleteChanged, [this] { showPendingError(); });
    // 10. Appearing: handleAppear.
    // 11. The scroll anchor: the jump's own reaction to scrollTrigger.
    // 12 and 13. The selected agent and the agent list reach the page.
    follow(&Model::selectedAgentChanged,
           [this] { handleSelectedAgentChange(m_viewModel->selectedAgent()); });
    follow(&Model::agentsChanged, [this] { handleAgentsChange(); });
    // 14. The messages: the chrome, and an emptied page.
    follow(&Model::messagesChanged, [this] { handleMessagesChange(m_viewModel->messages()); });
    // 15 and 16. Notifications (installNotificationReactions).
    // 17. Earlier history loading.
    m_viewModelConnections.append(
            connect(model->sessionWindows(), &ChatSessionWindows::isLoadingEarlierMessagesChanged,
                    this, [this] {
                        handleLoadingEarlierChange(
                                m_viewModel->sessionWindows()->isLoadingEarlierMessages());
                    }));
    // 18. The number of queued drafts of the conversation on screen.
    const auto queueMoved = [this] {
        const qsizetype count = queuedDraftCount();
        if (count == m_seenQueuedDraftCount)
            return;
        m_seenQueuedDraftCount = count;
        syncComposerKeyState();
    };
    for (auto signal : {&Model::queuedDraftMessageStoreChanged, &Model::currentSessionIDChanged,
                        &Model::currentPendingSessionLocalIDChanged, &Model::selectedAgentChanged})
        follow(signal, queueMoved);
    // 19 to 23: the screen's own state and notifications
    // (installNotificationReactions).
}

void DaemonChatView::installNotificationReactions()
{
    // 5. The reply anchors, mirrored into the page.
    connect(this, &DaemonChatView::replyAnchorsChanged, this, &DaemonChatView::mirrorReplyAnchors);

    platform::AppNotifications &notes = platform::AppNotifications::shared();
    // 15. Only the screen that takes the process's commands focuses its
    // composer.
    connect(&notes, &platform::AppNotifications::vdFocusComposer, this, [this] {
        if (m_acceptsProcessCommands)
            setComposerFocused(true);
    });
    // 16. "vdScrollToMessage": the jump (JumpToMessage) obeys it on the same
    // condition.
    // 19. The composer's focus: the pop-queue flag follows it; a composer
    // that loses the focus takes both flags down, whichever screen owns them.
    connect(this, &DaemonChatView::composerFocusedChanged, this, [this] {
        if (!m_composerFocused)
            clearComposerKeyFlags();
        syncComposerKeyState();
    });
    // 20. A screen that starts owning the flags keeps them; one that stops
    // owning them takes them down.
    connect(this, &DaemonChatView::ownsComposerKeyStateChanged, this, [this] {
        if (m_ownsComposerKeyState)
            syncComposerKeyState();
        else
            clearComposerKeyFlags();
    });
    // 21. Disappearing: handleDisappear.
    // 22. ↑ in the composer takes the queued drafts back into it.
    connect(&notes, &platform::AppNotifications::vdComposerPopQueue, this, [this] {
        if (m_acceptsProcessCommands)
            popQueuedDrafts();
    });
    // 23. Copies made in the transcript are confirmed.
    connect(&notes, &platform::AppNotifications::vdResourceToast, this,
            &DaemonChatView::showResourceToast);
}

// ---- Page access.

void DaemonChatView::setPage(std::shared_ptr<TranscriptPage> page)
{
    m_testPage = std::move(page);
}

TranscriptPage *DaemonChatView::attachedPage() const
{
    TranscriptPage *page = m_testPage.get();
    if (!page) {
        MessageWebViewModel *model = activeWebViewModel();
        if (!m_coordinatorPage || m_coordinatorPageModel != model) {
            m_coordinatorPage = std::make_unique<CoordinatorTranscriptPage>(model);
            m_coordinatorPageModel = model;
        }
        page = m_coordinatorPage.get();
    }
    return page->isAttached() ? page : nullptr;
}

// ---- Reactions.

void DaemonChatView::mirrorReplyAnchors()
{
    activeWebViewModel()->replyAnchors = m_replyAnchors;
    if (TranscriptPage *page = attachedPage())
        page->syncSelectionState();
}

void DaemonChatView::consumeReplyAnchorInjection()
{
    const ChatComposerDrafts::OptionalReplyAnchorInjection injection =
            m_viewModel->composerDrafts()->replyAnchorInjection();
    if (!injection)
        return;
    m_viewModel->composerDrafts()->setReplyAnchorInjection(std::nullopt);
    QSet<QString> known;
    for (const MessageTextAnchor &anchor : std::as_const(m_replyAnchors))
        known.insert(anchor.id);
    QList<MessageTextAnchor> anchors = m_replyAnchors;
    for (const MessageTextAnchor &anchor : injection->anchors) {
        if (known.contains(anchor.id))
            continue;
        known.insert(anchor.id);
        anchors.append(anchor);
    }
    if (anchors.size() != m_replyAnchors.size())
        setReplyAnchors(std::move(anchors));
}

void DaemonChatView::refreshDeliverables()
{
    MessageWebViewModel *page = activeWebViewModel();
    const QHash<QString, QList<SessionResource>> old = std::exchange(
            page->resourcesByMessage, m_viewModel->deliverables()->resourcesByMessage());
    const QHash<QString, QList<SessionResource>> &current = page->resourcesByMessage;
    QStringList ids = old.keys();
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (!old.contains(it.key()))
            ids.append(it.key());
    }
    for (const QString &id : std::as_const(ids)) {
        const auto before = old.constFind(id);
        const auto after = current.constFind(id);
        if (before != old.cend() && after != current.cend() && *before == *after)
            continue;
        const auto message = std::find_if(page->messages.cbegin(), page->messages.cend(),
                                          [&](const Message &m) { return m.id == id; });
        if (message == page->messages.cend())
            continue;
        if (TranscriptPage *attached = attachedPage())
            attached->updateMessage(id, page->messagePayloadJSON(*message));
    }
    // The counts, the cards and the sources of a shown inspector come from
    // one refresh, so they never disagree.
    if (m_showResourcesInspector)
        refreshInspectorCache();
}

void DaemonChatView::showPendingError()
{
    // An error that came before the first agent list waits for it rather
    // than being lost.
    if (!m_viewModel || !m_viewModel->error() || !m_viewModel->isInitialAgentLoadComplete())
        return;
    const QString text = *m_viewModel->error();
    if (m_toast) {
        // A failure the model kept with its class is shown by its class.
        if (const std::optional<design::PresentedError> presented =
                    m_viewModel->errorPresentation())
            m_toast->showError(*presented);
        else
            m_toast->showError(text);
    }
    m_viewModel->setError(std::nullopt);
}

qsizetype DaemonChatView::queuedDraftCount() const
{
    if (!m_viewModel)
        return 0;
    return m_viewModel->queuedDraftMessageStore()
            .items(m_viewModel->currentSessionScopeKey())
            .size();
}

void DaemonChatView::syncComposerKeyState()
{
    vantor::syncComposerKeyState(ComposerKeyState::shared(), m_ownsComposerKeyState,
                                 m_composerFocused, queuedDraftCount());
}

void DaemonChatView::clearComposerKeyFlags()
{
    ComposerKeyState &state = ComposerKeyState::shared();
    state.setCanAcceptGhost(false);
    state.setCanPopQueue(false);
}

void DaemonChatView::popQueuedDrafts()
{
    // Runs on its own; it holds only guarded pointers.
    popQueuedDraftsTask(this, m_viewModel);
}

void DaemonChatView::showResourceToast(const QVariantMap &userInfo)
{
    if (!m_toast)
        return;
    const QString action = userInfo.value(QStringLiteral("action")).toString();
    if (action == u"imageCopied")
        m_toast->show(qtTrId("Resources.Toast.ImageCopied"));
    else if (action == u"urlCopied")
        m_toast->show(qtTrId("Resources.Toast.URLCopied"));
}

// ---- The stop button.

void DaemonChatView::setComposerEditor(QQuickItem *editor)
{
    if (m_composerEditor == editor)
        return;
    m_composerEditor = editor;
    Q_EMIT composerEditorChanged();
}

bool DaemonChatView::isComposingText() const
{
    if (m_composingProbe)
        return m_composingProbe();
    return m_composerFocused && m_composerEditor
            && m_composerEditor->property("inputMethodComposing").toBool();
}

void DaemonChatView::updateStopButton(bool isSending)
{
    const qint64 generation = ++m_composerStopButtonHideGeneration;
    if (isSending) {
        setComposerStopButtonVisible(true);
        return;
    }
    if (isComposingText()) {
        // The composition usually ends with a key that would otherwise hit
        // a button moving under it; the hide waits for it, 2 s at most.
        stepDeferredStopButtonHide(generation, 0);
        return;
    }
    setComposerStopButtonVisible(false);
}

void DaemonChatView::stepDeferredStopButtonHide(qint64 generation, int steps)
{
    QPointer<DaemonChatView> self(this);
    clock().callAfter(stopButtonHideStepMs, this, [self, generation, steps] {
        if (!self || self->m_composerStopButtonHideGeneration != generation)
            return;
        if (self->m_viewModel && self->m_viewModel->isSending())
            return;
        const int slept = steps + 1;
        if (self->isComposingText() && slept < stopButtonHideMaxSteps) {
            self->stepDeferredStopButtonHide(generation, slept);
            return;
        }
        self->setComposerStopButtonVisible(false);
    });
}

} // namespace vantor

/*
 * Keeps the transcript page in step with the chat session model and derives what the pane's layers
 * show. Model signals post at most one flush at a time; the flush compares the model with the
 * values last seen and either loads the whole list or sends the planner's patches. Streamed text
 * takes a path of its own, limited by a timer, and is drawn after any list change that is waiting.
 * The payload model is brought up to date before the page is called, because patches are built
 * from it. Appearing on screen draws afresh and resets the values later flushes compare with.
 */
#include "chat/screen/DaemonMessagesPane.h"

#include "chat/planners/MessageListUpdatePlanner.h"
#include "chat/screen/PaneTasks.h"
#include "chat/transcript/ChatWebViewResyncPlanner.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "core/WindowProbe.h"

#include <algorithm>

namespace vantor {

namespace {

// An anchor value that names no message. It is left with the model and not handed to the page as a
// scroll target.
constexpr auto kScrollToBottomAnchor = QLatin1StringView("_scroll-to-bottom");

} // namespace

DaemonMessagesPane::DaemonMessagesPane(QObject *parent)
    : QObject(parent)
{
    // The cards are rebuilt on each presentation change. Titles and texts come from two separate
    // calls, so value() is used for the text: a missing one becomes an empty string instead of an
    // index out of range.
    connect(this, &DaemonMessagesPane::presentationChanged, this, [this] {
        const QStringList titles = starterPromptTitles();
        const QStringList texts = starterPromptTexts();
        QList<design::PickerOption> cards;
        for (qsizetype i = 0; i < titles.size(); ++i)
            cards.append({titles.at(i), texts.value(i)});
        m_starterPrompts.setRows(cards);
    });
    // Single shot: it is started only when a delta arrives too early to be drawn, so nothing ticks
    // while no text streams.
    m_streamedTextTimer.setSingleShot(true);
    m_streamedTextTimer.setInterval(streamedTextIntervalMs);
    connect(&m_streamedTextTimer, &QTimer::timeout, this, [this] {
        // A change of the list waiting in this turn goes first: the page
        // then never shows the streamed text beside the message that took it.
        if (m_flushScheduled)
            flushPendingChanges();
        else
            flushStreamedText();
    });
}

DaemonMessagesPane::~DaemonMessagesPane() = default;

// ---- Inputs.

void DaemonMessagesPane::setViewModel(Model *model)
{
    if (m_model == model)
        return;
    // The old connections go before the pointer changes, since their handlers read m_model and
    // would otherwise answer the old model's signals with the new model's data. The signals come
    // last, when every getter already answers for the new model.
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    attachModel();
    Q_EMIT viewModelChanged();
    Q_EMIT messagesChanged();
    Q_EMIT presentationChanged();
}

void DaemonMessagesPane::attachModel()
{
    // A flush posted for the previous model may still be in the event queue. With the flag off it
    // does nothing when it runs.
    m_flushScheduled = false;
    m_emptiedSinceFlush = false;
    if (!m_model)
        return;
    // The reactions start from the values found now.
    m_seenMessages = m_model->messages();
    // Nothing is drawn here. Recording the present values only keeps the next flush from taking
    // them for changes; the drawing on arrival is done by handleAppear.
    m_seenRevision = m_model->transcriptPublishRevision();
    if (const bool sending = m_model->isSending(); sending != m_seenSending) {
        m_seenSending = sending;
        Q_EMIT isSendingChanged();
    }
    m_seenProcessing = isProcessing();

    // Connects one model signal. With `reacts` it also schedules a flush to the page; with
    // `messages` it first updates the payload model and notes an emptied list.
    const auto watch = [this](auto signal, bool reacts, bool messages = false) {
        m_modelConnections.append(connect(m_model, signal, this, [this, reacts, messages] {
            // The flush sees only the list as it stands at the end of the turn, so a moment of
            // emptiness has to be recorded here or it would be lost.
            if (messages && m_model->messages().isEmpty())
                m_emptiedSinceFlush = true;
            if (messages) {
                // In step before anyone hears of it: the native table reports
                // its render at once, with this load's generation.
                syncModel(m_model->messages());
                Q_EMIT messagesChanged();
            }
            Q_EMIT presentationChanged();
            if (reacts)
                scheduleFlush();
        }));
    };
    // A part's property the pane only draws.
    const auto watchPart = [this](auto *part, auto signal) {
        m_modelConnections.append(
                connect(part, signal, this, [this] { Q_EMIT presentationChanged(); }));
    };
    watch(&Model::messagesChanged, true, true);
    // A conversation read while its row is pressed: the page draws its
    // newest messages ahead, so that the open after the release only has
    // to show them.
    m_modelConnections.append(
            connect(m_model->sessionWindows(), &ChatSessionWindows::windowReadAhead, this,
                    [this](const QString &sessionID, const QList<Message> &messages) {
                        // A page that is not ready is skipped; the read-ahead is only a head
                        // start, and the open draws the messages itself.
                        if (TranscriptPage *page = attachedPage(); page && page->isReady())
                            page->prepareMessages(sessionID, messages);
                    }));
    watch(&Model::transcriptPublishRevisionChanged, true);
    watch(&Model::isSendingChanged, true);
    watch(&Model::streamingStatusChanged, true);
    watch(&Model::currentSessionIDChanged, true);
    // Deltas come far more often than frames: the page hears of them once a
    // frame, and the pane's layers do not change with them.
    m_modelConnections.append(connect(m_model, &Model::streamedTextChanged, this, [this] {
        // A send is already due. It reads the delta buffer when it fires, so this delta is
        // included without being remembered.
        if (m_streamedTextTimer.isActive())
            return;
        // The first delta after a pause goes at once; a list change waiting
        // in this turn goes first, with the text after it.
        const qint64 since = m_streamedTextClock.isValid() ? m_streamedTextClock.elapsed()
                                                           : streamedTextIntervalMs;
        // Suppose the interval is 16 ms. A delta 10 ms after the last send waits 6 ms; one after
        // 40 ms goes at once. If a flush is waiting after those 40 ms, 16 - 40 is clamped to 0,
        // and the timer fires on a coming pass of the event loop, running the flush first if it is
        // still waiting.
        if (!m_flushScheduled && since >= streamedTextIntervalMs)
            flushStreamedText();
        else
            m_streamedTextTimer.start(int(
                    std::clamp<qint64>(streamedTextIntervalMs - since, 0, streamedTextIntervalMs)));
    }));
    // These change only the layers the pane draws around the transcript, so no flush is scheduled
    // for them.
    for (auto signal : {&Model::isLoadingChanged, &Model::isAwaitingContentRenderChanged,
                        &Model::didWebContentLoadFailChanged, &Model::didDocumentLoadFailChanged,
                        &Model::isAtBottomChanged, &Model::selectedAgentChanged,
                        &Model::runningSessionIDsChanged})
        watch(signal, false);
    for (auto signal : {&ChatSessionWindows::hasEarlierMessagesChanged,
                        &ChatSessionWindows::isLoadingEarlierMessagesChanged})
        watchPart(m_model->sessionWindows(), signal);
    for (auto signal : {&ChatWorkPlans::workPlansBySessionChanged,
                        &ChatWorkPlans::workPlanLocallyClosedPlanIDsChanged})
        watchPart(m_model->workPlans(), signal);
    watchPart(m_model->sidebarSessions(), &ChatSidebarSessions::sidebarSessionPagerChanged);
    watchPart(m_model->starterPrompts(), &ChatStarterPrompts::agentGuidePromptsByNameChanged);
}

MessageWebViewModel *DaemonMessagesPane::webViewModel() const
{
    return m_webViewModel;
}

void DaemonMessagesPane::setWebViewModel(MessageWebViewModel *model)
{
    if (m_webViewModel == model)
        return;
    m_webViewModel = model;
    // A page given through setPage stays in use; a new payload model then changes only where the
    // payloads are built.
    if (!m_pageFromTests)
        m_page = model ? std::make_shared<CoordinatorTranscriptPage>(model) : nullptr;
    Q_EMIT webViewModelChanged();
}

void DaemonMessagesPane::setPage(std::shared_ptr<TranscriptPage> page)
{
    m_page = std::move(page);
    m_pageFromTests = true;
}

void DaemonMessagesPane::setHasMessagesForChrome(bool value)
{
    if (m_hasMessagesForChrome == value)
        return;
    m_hasMessagesForChrome = value;
    Q_EMIT hasMessagesForChromeChanged();
}

void DaemonMessagesPane::writeHasMessagesForChrome(bool value)
{
    setHasMessagesForChrome(value);
}

// Null while there is no page or it is not attached. The reactions then skip the page call but
// still record the change as seen, so it is not replayed by a later flush.
TranscriptPage *DaemonMessagesPane::attachedPage() const
{
    return m_page && m_page->isAttached() ? m_page.get() : nullptr;
}

// ---- Change reactions.

void DaemonMessagesPane::scheduleFlush()
{
    // Many signals in one turn share one flush: a new list, revision and sending state arriving
    // together are compared once, in their final form.
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // A posted call of normal priority: it runs before the screen's
    // low-priority scroll-trigger reaction posted in the same turn.
    QMetaObject::invokeMethod(
            this,
            [this] {
                // The streamed text timer may have run the flush already, or a model switch or
                // handleAppear may have cancelled it.
                if (m_flushScheduled)
                    flushPendingChanges();
            },
            Qt::QueuedConnection);
}

void DaemonMessagesPane::flushPendingChanges()
{
    m_flushScheduled = false;
    windowprobe::mark("open-step", "pane-flush");
    if (!m_model)
        return;
    // Emptied and filled again within the turn, as a switch to a live
    // conversation does: the chat screen empties the page as soon as the
    // list is empty, so the list is drawn as onto an empty page.
    const QList<Message> current = m_model->messages();
    // The exchange comes first, so the flag is cleared even when the list ended up empty. That
    // case is then handled as an ordinary change to an empty list.
    const bool refilled = std::exchange(m_emptiedSinceFlush, false) && !current.isEmpty();
    // A list that went from [A, B] to empty and back to [A, B] compares equal, yet the page has
    // been emptied in between. `refilled` forces the drawing, and the empty previous list makes
    // the planner treat both messages as new.
    if (current != m_seenMessages || refilled) {
        const QList<Message> previous = std::exchange(m_seenMessages, current);
        handleMessagesChange(refilled ? QList<Message>() : previous, current);
    }
    // If the list changed too, handleMessagesChange has already loaded this revision and recorded
    // it, so this step finds nothing left to reload.
    if (const qint64 revision = m_model->transcriptPublishRevision(); revision != m_seenRevision) {
        m_seenRevision = revision;
        handleRevisionChange();
    }
    if (const bool sending = m_model->isSending(); sending != m_seenSending) {
        m_seenSending = sending;
        handleSendingChange(sending);
    }
    // Compared by value because it has no signal of its own: it follows from the streaming status
    // and from whether the turn waits for an answer.
    if (const bool processing = isProcessing(); processing != m_seenProcessing) {
        m_seenProcessing = processing;
        handleProcessingChange(processing);
    }
    // Comes last, so that the text is shown on a page that already has the new list.
    flushStreamedText();
}

void DaemonMessagesPane::flushStreamedText()
{
    // The timer and the clock are reset even when there is no page, so the interval is counted
    // from this attempt.
    m_streamedTextTimer.stop();
    m_streamedTextClock.start();
    TranscriptPage *page = attachedPage();
    if (!page || !m_model)
        return;
    // The row is passed as a function, so it is worked out only when the page asks for it.
    page->showStreamedText(m_model->streamRegistry()->deltaBuffer(),
                           [this] { return m_model->turnRunner()->streamedTextRow(); });
}

void DaemonMessagesPane::syncModel(const QList<Message> &messages)
{
    // The patches get their JSON from this payload model, so callers run this before they touch
    // the page.
    if (!m_webViewModel || !m_model)
        return;
    m_webViewModel->resourcesByMessage = m_model->deliverables()->resourcesByMessage();
    m_webViewModel->messages = messages;
    // The same generation is passed along with a full load, which keeps the payload model and the
    // page on one number.
    m_webViewModel->contentRenderGeneration = m_model->sessionLoadGeneration();
}

// Brings the page up to date in one go when the pane appears, in place of any reactions still
// waiting. The payload model has to be filled before the resync, which may load from it.
void DaemonMessagesPane::handleAppear()
{
    if (!m_model)
        return;
    syncModel(m_model->messages());
    writeHasMessagesForChrome(!m_model->messages().isEmpty());
    resyncPage();
    // Recorded after the resync, so that the next flush does not load the same revision a second
    // time.
    m_reloadState.lastReloadedRevision = m_model->transcriptPublishRevision();
    // The page now shows the model as it is: later reactions start here.
    m_seenMessages = m_model->messages();
    m_seenRevision = m_model->transcriptPublishRevision();
    if (const bool sending = m_model->isSending(); sending != m_seenSending) {
        m_seenSending = sending;
        Q_EMIT isSendingChanged();
    }
    m_seenProcessing = isProcessing();
    // Whatever the waiting flush would have drawn is covered by the resync, so the posted call is
    // made to do nothing.
    m_flushScheduled = false;
    m_emptiedSinceFlush = false;
    flushStreamedText();
}

void DaemonMessagesPane::handleMessagesChange(const QList<Message> &previous,
                                              const QList<Message> &current)
{
    syncModel(current);
    writeHasMessagesForChrome(!current.isEmpty());
    // A new revision means a full load, which already contains this change. Patching as well would
    // apply the change twice.
    if (reloadIfRevisionChanged())
        return;
    applyIncrementalUpdate(previous, current);
}

void DaemonMessagesPane::handleRevisionChange()
{
    reloadIfRevisionChanged();
}

void DaemonMessagesPane::handleSendingChange(bool sending)
{
    // Set before the script call, so that the payload model and the page agree; the payload model
    // is updated even when no page is attached.
    if (m_webViewModel)
        m_webViewModel->isStreaming = sending;
    if (TranscriptPage *page = attachedPage())
        page->callJS(TranscriptScripts::streamingState(sending));
    Q_EMIT isSendingChanged();
}

void DaemonMessagesPane::handleProcessingChange(bool processing)
{
    if (TranscriptPage *page = attachedPage())
        page->callJS(TranscriptScripts::processingIndicator(processing));
}

// Returns whether the revision was new, not whether something was loaded. Going from revision 7 to
// 8 with an empty list loads nothing, records 8 and returns true, and the caller then leaves out
// its patches.
bool DaemonMessagesPane::reloadIfRevisionChanged()
{
    if (!m_model)
        return false;
    syncModel(m_model->messages());
    const qint64 revision = m_model->transcriptPublishRevision();
    const qint64 generation = m_model->sessionLoadGeneration();
    const bool changed = revision != m_reloadState.lastReloadedRevision;
    if (changed && !m_model->messages().isEmpty()) {
        const std::optional<QString> target = consumeScrollAnchor();
        if (TranscriptPage *page = attachedPage())
            page->loadAllMessages(target, std::nullopt, generation);
    }
    m_reloadState.lastReloadedRevision = revision;
    return changed;
}

// The planner turns the difference between the two lists into steps, which are applied in the
// order given because each one assumes the page left by the one before.
void DaemonMessagesPane::applyIncrementalUpdate(const QList<Message> &previous,
                                                const QList<Message> &current)
{
    if (!m_model)
        return;
    using namespace MessageListUpdatePlanner;
    // The anchor goes into a full reload only; a patched page keeps it for
    // the screen's scroll-trigger reaction, which scrolls the page itself.
    std::optional<QString> anchor = m_model->scrollAnchorID();
    // Clears only the local copy; the model keeps the value.
    if (anchor == kScrollToBottomAnchor)
        anchor.reset();
    const QList<WebUpdate> updates =
            plan(previous, current, anchor, m_model->isAwaitingContentRender());
    // The planner decides whether a reload uses the anchor, so the model's anchor is consumed only
    // after the plan is known and only if a reload carries a target.
    const bool reloadTakesAnchor =
            anchor && std::any_of(updates.cbegin(), updates.cend(), [](const WebUpdate &update) {
                const auto *reload = std::get_if<WebUpdate::FullReload>(&update.value);
                return reload && reload->scrollTargetID;
            });
    if (reloadTakesAnchor)
        consumeScrollAnchor();

    const qint64 generation = m_model->sessionLoadGeneration();
    for (const WebUpdate &update : updates) {
        if (const auto *reload = std::get_if<WebUpdate::FullReload>(&update.value)) {
            // A reload in place of a prepend (the first render not confirmed
            // yet) lands on a pending jump's message as the prepend would.
            std::optional<QString> target = reload->scrollTargetID;
            const std::optional<QString> pending =
                    m_model->sessionWindows()->pendingJumpMessageID();
            // A target chosen by the planner wins over the pending jump. The jump is also left
            // pending when its message is not in the list, so that a later batch can still satisfy
            // it.
            if (!target && !reload->anchorUserMessageID && pending
                && std::any_of(current.cbegin(), current.cend(),
                               [&](const Message &message) { return message.id == *pending; })) {
                target = pending;
                m_model->sessionWindows()->setPendingJumpMessageID(std::nullopt);
            }
            if (TranscriptPage *page = attachedPage())
                page->loadAllMessages(target, reload->anchorUserMessageID, generation);
        } else if (const auto *changed = std::get_if<WebUpdate::Update>(&update.value)) {
            // Without the payload model there is no JSON to send, so both objects are needed for a
            // patch.
            if (TranscriptPage *page = attachedPage(); page && m_webViewModel)
                page->updateMessage(changed->message.id,
                                    m_webViewModel->messagePayloadJSON(changed->message));
        } else if (const auto *appended = std::get_if<WebUpdate::Append>(&update.value)) {
            if (TranscriptPage *page = attachedPage(); page && m_webViewModel)
                page->appendMessage(m_webViewModel->messagePayloadJSON(appended->message));
        } else if (const auto *prepended = std::get_if<WebUpdate::Prepend>(&update.value)) {
            std::optional<QString> jumpTarget;
            const std::optional<QString> pending =
                    m_model->sessionWindows()->pendingJumpMessageID();
            // Only the new batch is searched. With a jump to m3 pending, a batch of m1 to m4
            // scrolls to m3 and clears the jump; a batch of m6 to m9 leaves it pending for the
            // next one.
            if (pending
                && std::any_of(prepended->messages.cbegin(), prepended->messages.cend(),
                               [&](const Message &message) { return message.id == *pending; })) {
                jumpTarget = pending;
                m_model->sessionWindows()->setPendingJumpMessageID(std::nullopt);
            }
            if (TranscriptPage *page = attachedPage())
                page->prependMessages(prepended->messages, jumpTarget);
        }
    }
}

// Hands out the anchor through the model's takeScrollAnchor, so call it only when a load is going
// to use the result. The scroll-to-bottom value is not taken and gives no target.
std::optional<QString> DaemonMessagesPane::consumeScrollAnchor()
{
    if (!m_model)
        return std::nullopt;
    const std::optional<QString> &anchor = m_model->scrollAnchorID();
    if (!anchor || *anchor == kScrollToBottomAnchor)
        return std::nullopt;
    return m_model->takeScrollAnchor();
}

void DaemonMessagesPane::resyncPage()
{
    if (!m_model)
        return;
    // A missing page counts as not ready for the planner. It is checked again below because the
    // loop uses the pointer without a guard.
    TranscriptPage *page = attachedPage();
    const QList<ChatWebViewResyncCommand> commands = ChatWebViewResyncPlanner::commands(
            page && page->isReady(), m_model->isSending(), isProcessing());
    if (commands.isEmpty() || !page)
        return;
    syncModel(m_model->messages());
    // The page holds the conversation an open under way is about to replace,
    // or to draw anew when it opens the same one again (from Home, say):
    // drawing it now, or repainting it, only delays the open's own drawing,
    // which comes a moment later and is the one the reader waits for.
    const bool replacing = m_model->sessionWindows()->isOpeningASession();
    using Kind = ChatWebViewResyncCommand::Kind;
    // Only the two drawing commands give way to an open under way; the theme, the streaming state
    // and the processing indicator are still sent.
    for (const ChatWebViewResyncCommand &command : commands) {
        switch (command.kind) {
        case Kind::reinjectTheme:
            page->injectTheme();
            break;
        case Kind::reloadAllMessages:
            if (!replacing)
                page->loadAllMessages(std::nullopt, std::nullopt, m_model->sessionLoadGeneration());
            break;
        case Kind::repaintViewport:
            if (!replacing)
                page->repaintViewport();
            break;
        case Kind::setStreamingState:
            page->callJS(TranscriptScripts::streamingState(command.value));
            break;
        case Kind::setProcessingIndicator:
            page->callJS(TranscriptScripts::processingIndicator(command.value));
            break;
        }
    }
}

qint64 DaemonMessagesPane::reloadAfterFailure()
{
    if (!m_model)
        return 0;
    const qint64 generation = m_model->reloadTranscript();
    // The new generation is stored before the document is retried, so that a render following the
    // retry is not reported under the failed load's number.
    if (m_webViewModel)
        m_webViewModel->contentRenderGeneration = generation;
    if (TranscriptPage *page = attachedPage())
        page->retryDocument();
    return generation;
}

// ---- Actions of the layers.

void DaemonMessagesPane::loadEarlierMessages()
{
    if (m_model)
        PaneTasks::start(m_model->sessionWindows()->loadEarlierSessionMessages(),
                         "load earlier messages");
}

void DaemonMessagesPane::sendStarterPrompt(int index)
{
    if (!m_model)
        return;
    const QList<GuidePrompt> prompts = m_model->starterPrompts()->selectedAgentGuidePrompts();
    // The prompts are read again at the click and may be fewer than when the cards were drawn, so
    // an index past the end is ignored. The cap is the one the cards use: with a cap of 4 and 6
    // prompts, 0 to 3 are accepted.
    if (index < 0 || index >= std::min<qsizetype>(prompts.size(), maxStarterCards))
        return;
    PaneTasks::start(m_model->starterPrompts()->sendGuidePrompt(prompts.at(index)),
                     "send a starter prompt");
}

void DaemonMessagesPane::scrollToBottom()
{
    if (TranscriptPage *page = attachedPage())
        page->forceScrollToBottom();
}

// ---- Derived state.

bool DaemonMessagesPane::isEmptyConversation() const
{
    // A list that is empty because a load or a first send is still running does not count as an
    // empty conversation.
    return m_model && m_model->messages().isEmpty() && !m_model->isSending()
            && !m_model->isLoading();
}

bool DaemonMessagesPane::isLoadingShown() const
{
    // Stays true after the messages have arrived until the page's render is no longer awaited.
    return m_model && (m_model->isLoading() || m_model->isAwaitingContentRender());
}

bool DaemonMessagesPane::isFailureShown() const
{
    // A failed page does not matter while there is nothing to show. With an empty list the failure
    // appears only while a load or a send is running.
    return m_model && (m_model->didWebContentLoadFail() || m_model->didDocumentLoadFail())
            && !isEmptyConversation();
}

bool DaemonMessagesPane::isProcessing() const
{
    // While the turn waits for the user's answer it is not thinking.
    return m_model && m_model->visibleStreamingStatus().has_value()
            && !m_model->requestReplies()->isAwaitingUserAnswer();
}

bool DaemonMessagesPane::shouldShowWorkPlanCard() const
{
    if (!m_model)
        return false;
    const std::optional<DaemonWorkPlan> plan = m_model->currentWorkPlan();
    // A plan the user closed stays hidden through its id, while a new plan with another id is
    // shown again.
    return plan && plan->lifecycle != u"complete" && plan->lifecycle != u"stopped"
            && !m_model->workPlans()->workPlanLocallyClosedPlanIDs().contains(plan->planId)
            && !m_model->isCurrentSessionFromMessagingChannel();
}

// Any run state other than Active counts as content by itself, so the status line appears even
// with no tool, activity or progress to report.
bool DaemonMessagesPane::statusHasVisibleContent(const StreamingStatus &status)
{
    return !status.toolStatuses.isEmpty() || !status.activityLine.isEmpty()
            || !status.cloudAgents.isEmpty() || status.taskProgress.has_value()
            || status.pendingPlan.has_value() || status.browserToolUsedThisTurn
            || !std::holds_alternative<DaemonChatViewModelTypes::RunState::Active>(
                    status.runState.value);
}

bool DaemonMessagesPane::showsRunStatusLine() const
{
    if (!m_model)
        return false;
    const Model::OptionalStreamingStatus status = m_model->visibleStreamingStatus();
    if (!status || m_model->isCurrentSessionFromMessagingChannel())
        return false;
    const QList<Message> &messages = m_model->messages();
    // The emptiness test must come first, as constLast() may not be called on an empty list. A
    // last message whose tool block is still in progress suppresses the line.
    if (!messages.isEmpty() && messages.constLast().toolBlock
        && messages.constLast().toolBlock->isInProgress())
        return false;
    return statusHasVisibleContent(*status);
}

bool DaemonMessagesPane::isAtBottom() const
{
    // Without a model the pane counts as being at the bottom, since there is nothing to scroll.
    return !m_model || m_model->isAtBottom();
}

bool DaemonMessagesPane::hasCurrentSession() const
{
    return m_model && m_model->currentSessionID().has_value();
}

bool DaemonMessagesPane::isCurrentSessionRunning() const
{
    return m_model && m_model->isCurrentSessionRunning();
}

bool DaemonMessagesPane::hasEarlierMessages() const
{
    return m_model && m_model->sessionWindows()->hasEarlierMessages();
}

bool DaemonMessagesPane::isLoadingEarlierMessages() const
{
    return m_model && m_model->sessionWindows()->isLoadingEarlierMessages();
}

// Walks the same prompts with the same cap as starterPromptTexts and sendStarterPrompt, so that
// index i means the same prompt in all three. A change of order or filtering must be made in each
// of them.
QStringList DaemonMessagesPane::starterPromptTitles() const
{
    QStringList titles;
    if (!m_model)
        return titles;
    const QList<GuidePrompt> prompts = m_model->starterPrompts()->selectedAgentGuidePrompts();
    for (qsizetype i = 0; i < std::min<qsizetype>(prompts.size(), maxStarterCards); ++i)
        titles.append(m_model->starterPrompts()->resolvedGuideText(prompts.at(i).title));
    return titles;
}

QStringList DaemonMessagesPane::starterPromptTexts() const
{
    QStringList texts;
    if (!m_model)
        return texts;
    const QList<GuidePrompt> prompts = m_model->starterPrompts()->selectedAgentGuidePrompts();
    for (qsizetype i = 0; i < std::min<qsizetype>(prompts.size(), maxStarterCards); ++i)
        texts.append(m_model->starterPrompts()->resolvedGuideText(prompts.at(i).prompt));
    return texts;
}

QString DaemonMessagesPane::greeting() const
{
    return m_model ? m_model->starterPrompts()->welcomeGreeting() : qtTrId("Welcome to Vantor");
}

namespace {
// One value shared by all panes of the process. Changing it emits no signal, so a reader that has
// already asked keeps the old answer until it asks again.
bool nativeTranscriptEnabled = false;
} // namespace

void DaemonMessagesPane::setNativeTranscript(bool enabled)
{
    nativeTranscriptEnabled = enabled;
}

bool DaemonMessagesPane::usesNativeTranscript()
{
    return nativeTranscriptEnabled;
}

QVariant DaemonMessagesPane::messagesVariant() const
{
    // An invalid variant stands for no model, which a reader can tell apart from a model with an
    // empty list.
    return m_model ? QVariant::fromValue(m_model->messages()) : QVariant();
}

} // namespace vantor

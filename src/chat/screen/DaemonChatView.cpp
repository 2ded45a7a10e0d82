/*
 * Keeps the state behind a chat screen and tells its views when to read it again. Signals of the
 * chat model are gathered into chromeChanged and columnChanged, and changes to the panels beside
 * the transcript into geometryChanged; the derived values are computed from the model when asked.
 * Replacing the model cuts the old connections, rebuilds the jump helper and seeds the cached
 * flags anew. The inspector and the side chat take turns at the trailing edge, and two flags
 * remember how to get from one back to the other.
 */
#include "chat/screen/DaemonChatView.h"

#include "chat/sidechat/ConversationSideChatState.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/ChatWebViewTheme.h"
#include "design/theme/Theme.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QUuid>

#include <algorithm>

namespace vantor {

namespace {
VANTOR_DEFINE_LOG(lcChatScreen, "chat.screen")
}

// ---- Geometry.

double TrailingPanelGeometry::maxInspectorWidth(double screenWidth)
{
    // The minimum is applied before the cap. On a screen where the reserve leaves less than the
    // minimum, or even a negative rest, the inspector still gets its minimum width.
    return std::min(std::max(screenWidth - columnReserve, minInspectorWidth), maxInspectorWidthCap);
}

double TrailingPanelGeometry::inspectorWidth(double storedWidth, double screenWidth)
{
    // Clamps for display only. A width stored on a wide screen shows narrower on a small one and
    // comes back in full when the screen grows, because the stored number is not changed here.
    return std::min(std::max(storedWidth, minInspectorWidth), maxInspectorWidth(screenWidth));
}

double TrailingPanelGeometry::sideChatWidth(double screenWidth)
{
    return std::min(std::max(sideChatShare * screenWidth, minSideChatWidth), maxSideChatWidth);
}

double TrailingPanelGeometry::trailingInset(double screenWidth, double storedWidth,
                                            bool showsInspector, bool showsSideChat)
{
    // The side chat is asked first, so with both flags set the inset is its width alone; the two
    // widths are not added up.
    if (showsSideChat)
        return sideChatWidth(screenWidth);
    if (showsInspector)
        return inspectorWidth(storedWidth, screenWidth);
    return 0;
}

// ---- Construction and inputs.

DaemonChatView::DaemonChatView(QObject *parent)
    : DaemonChatView(nullptr, nullptr, parent)
{
}

DaemonChatView::DaemonChatView(DaemonChatViewModel *viewModel, platform::Defaults *defaults,
                               QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_sideChatState(std::make_unique<ConversationSideChatState>(
              nullptr, ConversationSideChatEnvironment {defaults, nullptr}))
{
    // Connected before setViewModel, which emits chromeChanged: that first signal gives the cached
    // pane flag its starting value. Qt calls slots in the order they were connected, so the flag
    // is also up to date before handlers that connect to chromeChanged later.
    connect(this, &DaemonChatView::chromeChanged, this, &DaemonChatView::updateShowsNewSessionPane);
    setViewModel(viewModel);
    installNotificationReactions();
    // A change of appearance re-themes the page of the screen's transcript.
    connect(&design::Theme::shared(), &design::Theme::darkChanged, this, [this] {
        // Only pages that exist: asking for one would make it.
        MessageWebViewModel *main =
                m_externalWebViewModel ? m_externalWebViewModel.data() : m_ownWebViewModel.get();
        for (MessageWebViewModel *page : {main, m_sideChatWebViewModel.get()}) {
            if (page && page->rebuildTheme)
                page->rebuildTheme();
        }
    });
}

DaemonChatView::~DaemonChatView() = default;

platform::Defaults &DaemonChatView::defaults() const
{
    return m_defaults ? *m_defaults : platform::Defaults::standard();
}

void DaemonChatView::setViewModel(DaemonChatViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Cuts the collected connections one by one, which leaves others of this screen, such as the
    // one to the theme, in place. A replaced model that lives on would otherwise keep refreshing
    // this screen.
    for (const QMetaObject::Connection &connection : std::as_const(m_viewModelConnections))
        disconnect(connection);
    m_viewModelConnections.clear();
    m_viewModel = viewModel;
    rebuildJump();
    if (m_viewModel) {
        connectViewModel();
        installReactions();
        // Connections report only later changes, so what the new model already holds is taken over
        // here. Without this the chrome would keep the former model's answer until the next
        // signal.
        setHasMessagesForChrome(!m_viewModel->messages().isEmpty());
        m_seenQueuedDraftCount = queuedDraftCount();
        updateStopButton(m_viewModel->isSending());
        if (m_appeared)
            bindTranscriptModels();
    }
    // Emitted for a null model as well, so that views let go of what they showed of the old one.
    Q_EMIT viewModelChanged();
    Q_EMIT chromeChanged();
    Q_EMIT columnChanged();
    followQuotaReset();
}

void DaemonChatView::connectViewModel()
{
    DaemonChatViewModel *model = m_viewModel;
    // Each handle goes into the list that setViewModel clears. A connection made here without
    // being appended would survive a change of model and, after a switch back, run twice.
    auto follow = [&](auto signal, auto slot) {
        m_viewModelConnections.append(connect(model, signal, this, slot));
    };
    auto chrome = [this] { Q_EMIT chromeChanged(); };
    auto column = [this] { Q_EMIT columnChanged(); };
    auto both = [this] {
        Q_EMIT chromeChanged();
        Q_EMIT columnChanged();
    };

    follow(&DaemonChatViewModel::isLoadingChanged, chrome);
    follow(&DaemonChatViewModel::isSwitchingAgentChanged, chrome);
    follow(&DaemonChatViewModel::selectedAgentChanged, chrome);
    follow(&DaemonChatViewModel::currentSessionTitleChanged, chrome);
    follow(&DaemonChatViewModel::streamingStatusChanged, chrome);
    m_viewModelConnections.append(
            connect(model->shareTasks(), &ChatShareTasks::shareTaskStatesChanged, this, chrome));
    // Sending touches both areas: the share button and the new-session pane depend on it in the
    // chrome, the skill card's actions in the column.
    follow(&DaemonChatViewModel::isSendingChanged, both);
    follow(&DaemonChatViewModel::messagesChanged, chrome);
    follow(&DaemonChatViewModel::currentSessionIDChanged, both);
    // The search, the skill recommendations and the share tasks are objects of their own with
    // their own signals, so they are connected directly, with the handles kept in the same list.
    auto followPart = [&](auto *part, auto signal, auto slot) {
        m_viewModelConnections.append(connect(part, signal, this, slot));
    };
    ChatSessionSearch *search = model->sessionSearch();
    followPart(search, &ChatSessionSearch::searchMatchIDsChanged, column);
    followPart(search, &ChatSessionSearch::searchMatchIndexChanged, column);
    followPart(search, &ChatSessionSearch::activeSearchQueryChanged, column);
    ChatSkillRecommendations *skills = model->skillRecommendations();
    followPart(skills, &ChatSkillRecommendations::skillRecommendationsBySessionChanged, column);
    followPart(skills, &ChatSkillRecommendations::skillRecommendationPhasesChanged, column);
    follow(&DaemonChatViewModel::quotaErrorChanged, [this] {
        Q_EMIT columnChanged();
        followQuotaReset();
    });
    follow(&DaemonChatViewModel::creditsErrorChanged, column);
    follow(&DaemonChatViewModel::externalQueuedMessageStoreChanged, column);
    follow(&DaemonChatViewModel::queuedDraftMessageStoreChanged, column);
    follow(&DaemonChatViewModel::currentPendingSessionLocalIDChanged, both);
    m_cachedMessageCount = model->messages().size();
}

void DaemonChatView::rebuildJump()
{
    m_jump.reset();
    if (!m_viewModel)
        return;
    m_jump = std::make_unique<JumpToMessage>(m_viewModel);
    // Asking for the active page makes the screen's own one if no external page is set, so a
    // screen with a model has a page from here on.
    m_jump->setWebViewModel(activeWebViewModel());
    m_jump->setFollowsScrollTrigger(true);
    // Carries over a value that was set before the helper existed; the setter can pass it on only
    // to a helper that is there.
    m_jump->setAcceptsProcessCommands(m_acceptsProcessCommands);
}

void DaemonChatView::jumpToMessage(const QString &messageID)
{
    if (m_jump)
        m_jump->jumpToMessage(messageID);
}

void DaemonChatView::jumpToReplyAnchor(const QString &anchorID)
{
    MessageWebViewModel *page = activeWebViewModel();
    // The call is dropped, not queued, when the page is not ready. The id is turned into a
    // JavaScript literal first, because it becomes part of the script's source.
    if (page && page->coordinator && page->coordinator->isReady())
        page->coordinator->evaluateJavaScript(QStringLiteral("scrollToReplyAnchor(")
                                              + MessageWebViewCoordinator::jsStringLiteral(anchorID)
                                              + QStringLiteral(")"));
}

void DaemonChatView::setAcceptsProcessCommands(bool accepts)
{
    if (m_acceptsProcessCommands == accepts)
        return;
    m_acceptsProcessCommands = accepts;
    if (m_jump)
        m_jump->setAcceptsProcessCommands(accepts);
    Q_EMIT acceptsProcessCommandsChanged();
}

void DaemonChatView::setOwnsComposerKeyState(bool owns)
{
    if (m_ownsComposerKeyState == owns)
        return;
    m_ownsComposerKeyState = owns;
    Q_EMIT ownsComposerKeyStateChanged();
}

void DaemonChatView::setExternalWebViewModel(MessageWebViewModel *model)
{
    if (m_externalWebViewModel == model)
        return;
    m_externalWebViewModel = model;
    if (m_appeared)
        bindTranscriptModels();
    // The helper keeps the page it was given, so it has to be pointed at the new one. After a null
    // model it gets the screen's own page again.
    if (m_jump)
        m_jump->setWebViewModel(activeWebViewModel());
    Q_EMIT externalWebViewModelChanged();
}

void DaemonChatView::setToast(design::ToastManager *toast)
{
    if (m_toast == toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

void DaemonChatView::notifyApprovalResolved(const QString &requestID) const
{
    if (m_onApprovalResolved)
        m_onApprovalResolved(requestID);
}

// ---- View-local state.

MessageWebViewModel *DaemonChatView::activeWebViewModel() const
{
    // An external page goes before the screen's own, which is made on the first request. Code that
    // only wants to know whether a page exists must look at the members instead, as the theme
    // reaction does.
    return m_externalWebViewModel ? m_externalWebViewModel.data() : ownWebViewModel();
}

MessageWebViewModel *DaemonChatView::ownWebViewModel() const
{
    if (!m_ownWebViewModel)
        m_ownWebViewModel = std::make_unique<MessageWebViewModel>();
    return m_ownWebViewModel.get();
}

MessageWebViewModel *DaemonChatView::sideChatWebViewModel() const
{
    if (!m_sideChatWebViewModel)
        m_sideChatWebViewModel = std::make_unique<MessageWebViewModel>();
    return m_sideChatWebViewModel.get();
}

namespace {

// Stores a value and emits the given signal only if the value differs, which also ends the echo
// when a two-way binding writes it back. The field is set before the signal, so handlers read the
// new value.
template<typename T, typename Signal>
void assignState(DaemonChatView *view, T &field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(view->*changed)();
}

} // namespace

void DaemonChatView::setShowShareSheet(bool show)
{
    if (show == m_showShareSheet)
        return;
    // The old share model stays alive until the event loop runs again, so handlers of the signal
    // below that still hold it do not meet a destroyed object.
    if (m_shareViewModel)
        m_shareViewModel->deleteLater();
    m_shareViewModel = nullptr;
    // The share model is made before showShareSheetChanged goes out, so a sheet opened by that
    // signal finds it. Without a current session it stays null, although the flag is set.
    if (show && m_viewModel && m_viewModel->currentSessionID()) {
        // The session's agent, the chat model's share tasks and a client of
        // the same engine as the chat model's.
        m_shareViewModel =
                new SessionShareViewModel(*m_viewModel->currentSessionID(), shareAgentName(),
                                          m_viewModel->shareTasks(), m_viewModel->client(), this);
    }
    assignState(this, m_showShareSheet, show, &DaemonChatView::showShareSheetChanged);
}

void DaemonChatView::setIsImagePreviewOpen(bool open)
{
    assignState(this, m_isImagePreviewOpen, open, &DaemonChatView::isImagePreviewOpenChanged);
}

void DaemonChatView::setHasMessagesForChrome(bool has)
{
    if (m_hasMessagesForChrome == has)
        return;
    // Not done through assignState because two signals are due: the new-task and share buttons are
    // computed from this flag and are read again on chromeChanged.
    m_hasMessagesForChrome = has;
    Q_EMIT hasMessagesForChromeChanged();
    Q_EMIT chromeChanged();
}

void DaemonChatView::setComposerStopButtonVisible(bool visible)
{
    assignState(this, m_composerStopButtonVisible, visible,
                &DaemonChatView::composerStopButtonVisibleChanged);
}

void DaemonChatView::setComposerFocused(bool focused)
{
    assignState(this, m_composerFocused, focused, &DaemonChatView::composerFocusedChanged);
}

void DaemonChatView::setShowResourcesInspector(bool show)
{
    if (m_showResourcesInspector == show)
        return;
    m_showResourcesInspector = show;
    // Every way of showing the inspector shows it with fresh content.
    if (show)
        refreshInspectorCache();
    // Emitted after the refresh, so an inspector that is built in answer to this signal finds its
    // lists filled. The trailing inset depends on the flag too, hence the second signal.
    Q_EMIT showResourcesInspectorChanged();
    Q_EMIT geometryChanged();
}

void DaemonChatView::setShowSideChat(bool show)
{
    if (m_showSideChat == show)
        return;
    m_showSideChat = show;
    Q_EMIT showSideChatChanged();
    Q_EMIT geometryChanged();
}

void DaemonChatView::setSideChatReturnsToInspector(bool returns)
{
    assignState(this, m_sideChatReturnsToInspector, returns,
                &DaemonChatView::sideChatReturnsToInspectorChanged);
}

void DaemonChatView::setSideChatSuspendedForPreview(bool suspended)
{
    assignState(this, m_sideChatSuspendedForPreview, suspended,
                &DaemonChatView::sideChatSuspendedForPreviewChanged);
}

void DaemonChatView::setPendingPreviewResourceID(std::optional<QString> id)
{
    assignState(this, m_pendingPreviewResourceID, std::move(id),
                &DaemonChatView::pendingPreviewResourceIDChanged);
}

void DaemonChatView::setPendingPreviewResourceIDText(const QString &id)
{
    setPendingPreviewResourceID(id.isEmpty() ? std::nullopt : std::optional(id));
}

void DaemonChatView::setPendingImageInjection(std::optional<ComposerImageInjection> injection)
{
    // Two injections are the same when both are missing or their ids match; the image data is not
    // compared. Pasting the same picture twice therefore needs two ids to count as two injections.
    const bool same = m_pendingImageInjection.has_value() == injection.has_value()
            && (!injection || m_pendingImageInjection->id == injection->id);
    if (same)
        return;
    m_pendingImageInjection = std::move(injection);
    Q_EMIT pendingImageInjectionChanged();
}

QVariant DaemonChatView::pendingImageInjectionValue() const
{
    if (!m_pendingImageInjection)
        return {};
    // Uses the keys that setPendingImageInjectionValue reads. A map taken from here and written
    // back keeps its id, so it compares as the same injection and emits nothing.
    return QVariantMap {
            {QStringLiteral("id"), m_pendingImageInjection->id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("data"), m_pendingImageInjection->data},
            {QStringLiteral("filename"), m_pendingImageInjection->filename},
            {QStringLiteral("mimeType"), m_pendingImageInjection->mimeType},
    };
}

void DaemonChatView::setPendingImageInjectionValue(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    // An undefined value, null and a map without entries all clear the pending image.
    if (!value.isValid() || value.isNull() || map.isEmpty()) {
        setPendingImageInjection(std::nullopt);
        return;
    }
    ComposerImageInjection injection;
    injection.id = QUuid::fromString(map.value(QStringLiteral("id")).toString());
    // A missing or malformed id parses to the null id. Two images without an id would then compare
    // equal in the setter and the second would be lost, so each gets a fresh one.
    if (injection.id.isNull())
        injection.id = QUuid::createUuid();
    injection.data = map.value(QStringLiteral("data")).toByteArray();
    injection.filename = map.value(QStringLiteral("filename")).toString();
    injection.mimeType = map.value(QStringLiteral("mimeType")).toString();
    setPendingImageInjection(std::move(injection));
}

void DaemonChatView::setReplyAnchors(QList<MessageTextAnchor> anchors)
{
    // The rows are filled first, because the next line moves the list away. They are set even when
    // the list is unchanged; only the signal depends on a difference.
    m_replyAnchorRows.setAnchors(anchors);
    assignState(this, m_replyAnchors, std::move(anchors), &DaemonChatView::replyAnchorsChanged);
}

namespace {

std::optional<MessageTextAnchor> anchorFromMap(const QVariantMap &map)
{
    MessageTextAnchor anchor;
    anchor.id = map.value(QStringLiteral("id")).toString();
    anchor.messageId = map.value(QStringLiteral("messageId")).toString();
    anchor.selectedText = map.value(QStringLiteral("selectedText")).toString();
    // The two ids are required, and without them there is no anchor. The other entries may be
    // missing: the text is then empty and the offsets are 0.
    if (anchor.id.isEmpty() || anchor.messageId.isEmpty())
        return std::nullopt;
    anchor.startOffset = map.value(QStringLiteral("startOffset")).toLongLong();
    anchor.endOffset = map.value(QStringLiteral("endOffset")).toLongLong();
    // Assigned only when the key is present, so a map without a reply leaves the anchor's initial
    // value instead of an empty text.
    if (map.contains(QStringLiteral("reply")))
        anchor.reply = map.value(QStringLiteral("reply")).toString();
    return anchor;
}

} // namespace

void DaemonChatView::updateReplyAnchor(const QString &id, const QString &reply)
{
    // Works on a copy, because setReplyAnchors compares the new list with the stored one. An edit
    // made in place would compare equal and replyAnchorsChanged would not be emitted.
    QList<MessageTextAnchor> anchors = m_replyAnchors;
    const auto found = std::find_if(anchors.begin(), anchors.end(),
                                    [&](const MessageTextAnchor &a) { return a.id == id; });
    if (found == anchors.end())
        return;
    found->reply = reply;
    setReplyAnchors(std::move(anchors));
}

void DaemonChatView::deleteReplyAnchor(const QString &id)
{
    QList<MessageTextAnchor> anchors = m_replyAnchors;
    // Removes every anchor with this id. When none matches, the list compares equal and no change
    // is announced.
    anchors.removeIf([&](const MessageTextAnchor &a) { return a.id == id; });
    setReplyAnchors(std::move(anchors));
}

void DaemonChatView::refreshInspectorCache()
{
    // The three lists are a snapshot and do not follow the model; they age until they are taken
    // again, for instance when the inspector is shown. Without a model they are emptied, so
    // nothing of a former conversation stays.
    if (!m_viewModel) {
        m_cachedResources.clear();
        m_cachedInspectorDecisions.clear();
        m_cachedInspectorSources.clear();
    } else {
        const DaemonChatViewModel &model = *m_viewModel;
        m_cachedResources = model.deliverables()->allSessionResources();
        m_cachedInspectorDecisions = TaskInspectorDecision::openDecisions(model.messages(), model);
        m_cachedInspectorSources = TaskInspectorSource::uniqueSources(
                TaskInspectorSource::conversationCitations(model));
    }
    Q_EMIT inspectorCacheChanged();
}

// ---- Geometry.

void DaemonChatView::setScreenWidth(double width)
{
    // The comparison is relative, so against 0 even a tiny difference would count as a change.
    // Shifted by 1, widths of 0 and 0.00000000000001 are equal, while 800 and 801 still differ.
    if (qFuzzyCompare(m_screenWidth + 1, width + 1))
        return;
    m_screenWidth = width;
    Q_EMIT geometryChanged();
}

double DaemonChatView::inspectorWidthStorage() const
{
    return defaults().number(QString::fromLatin1(inspectorWidthKey),
                             TrailingPanelGeometry::defaultInspectorWidth);
}

void DaemonChatView::setInspectorWidthStorage(double width)
{
    // A key that was never written reads as the default width. The second test lets that default
    // be saved the first time, although the number seems unchanged.
    if (inspectorWidthStorage() == width
        && defaults().contains(QString::fromLatin1(inspectorWidthKey)))
        return;
    defaults().setValue(QString::fromLatin1(inspectorWidthKey), width);
    Q_EMIT geometryChanged();
}

void DaemonChatView::setLiveInspectorWidth(std::optional<double> width)
{
    if (m_liveInspectorWidth == width)
        return;
    m_liveInspectorWidth = width;
    Q_EMIT geometryChanged();
}

QVariant DaemonChatView::liveInspectorWidthValue() const
{
    return m_liveInspectorWidth ? QVariant(*m_liveInspectorWidth) : QVariant();
}

void DaemonChatView::setLiveInspectorWidthValue(const QVariant &width)
{
    bool ok = false;
    const double value = width.toDouble(&ok);
    // Whatever does not convert to a number clears the live width: undefined, null or a text like
    // "wide". The text "420" gives 420.
    setLiveInspectorWidth(width.isValid() && !width.isNull() && ok ? std::optional(value)
                                                                   : std::nullopt);
}

void DaemonChatView::commitInspectorWidth()
{
    if (!m_liveInspectorWidth)
        return;
    // Clamped to the current screen before it is stored, so a live width beyond the bounds is not
    // saved as it is.
    const double committed =
            TrailingPanelGeometry::inspectorWidth(*m_liveInspectorWidth, m_screenWidth);
    // Cleared before the store is written, because a live width goes before the stored one:
    // handlers of the setter's geometryChanged would otherwise still read the live value.
    m_liveInspectorWidth.reset();
    setInspectorWidthStorage(committed);
    // The setter is silent when the committed width was stored already; this signal reports the
    // end of the live width in that case too.
    Q_EMIT geometryChanged();
}

double DaemonChatView::maxInspectorWidth() const
{
    return TrailingPanelGeometry::maxInspectorWidth(m_screenWidth);
}

double DaemonChatView::inspectorWidth() const
{
    return TrailingPanelGeometry::inspectorWidth(
            m_liveInspectorWidth.value_or(inspectorWidthStorage()), m_screenWidth);
}

double DaemonChatView::sideChatWidth() const
{
    return TrailingPanelGeometry::sideChatWidth(m_screenWidth);
}

double DaemonChatView::trailingInset() const
{
    // Takes the same fallback from live to stored width as inspectorWidth, so the inset follows
    // the inspector's edge while its width is being changed.
    return TrailingPanelGeometry::trailingInset(
            m_screenWidth, m_liveInspectorWidth.value_or(inspectorWidthStorage()),
            m_showResourcesInspector, m_showSideChat);
}

// ---- Derived values.

bool DaemonChatView::showsNewSessionPane() const
{
    if (!m_viewModel)
        return false;
    const DaemonChatViewModel &model = *m_viewModel;
    // Only a session being opened takes the pane away while it loads. An
    // agent switch loads nothing into the transcript: taking the pane down
    // for it would remake the composer and drop what only the composer
    // holds (pending attachments, focus), with the screen flickering.
    const bool openingSession = model.isLoading() && !model.isSwitchingAgent();
    // With no session, no messages and nothing being sent, an agent switch that reports loading
    // gives true and not true, so openingSession is false and the pane stays. Loading without a
    // switch gives true, and the pane goes.
    return !model.currentSessionID() && !openingSession && model.messages().isEmpty()
            && !model.isSending();
}

void DaemonChatView::updateShowsNewSessionPane()
{
    // chromeChanged comes for many reasons. Comparing with the cached flag lets
    // showsNewSessionPaneChanged go out only when the answer flips.
    assignState(this, m_showsNewSessionPane, showsNewSessionPane(),
                &DaemonChatView::showsNewSessionPaneChanged);
}

bool DaemonChatView::showsNewTaskButton() const
{
    return m_viewModel && m_viewModel->selectedAgent().has_value() && m_hasMessagesForChrome;
}

bool DaemonChatView::showsShareButton() const
{
    if (!m_viewModel)
        return false;
    const DaemonChatViewModel &model = *m_viewModel;
    const std::optional<QString> &sessionID = model.currentSessionID();
    // The transcript has to be at rest: nothing sending and no streaming status. A running share
    // hides the button only for its own session; shares of other sessions do not count.
    return sessionID && m_hasMessagesForChrome && !model.isSending()
            && !model.streamingStatus().has_value()
            && !model.shareTasks()->isShareInProgress(*sessionID);
}

TaskInspectorContext
DaemonChatView::inspectorContext(const QList<TaskInspectorDecision> &decisions,
                                 const QList<TaskInspectorSource> &sources) const
{
    if (!m_viewModel)
        return {};
    return TaskInspectorContext::make(*m_viewModel, decisions, sources, m_cachedResources);
}

std::optional<QString> DaemonChatView::shareAgentName() const
{
    if (!m_viewModel)
        return std::nullopt;
    const std::optional<AgentItem> &agent = m_viewModel->selectedAgent();
    // An agent with an empty id counts as no named agent, so the share model gets no name for it.
    if (!agent || agent->id.isEmpty())
        return std::nullopt;
    return agent->name;
}

QString DaemonChatView::currentSessionIDText() const
{
    return m_viewModel ? m_viewModel->currentSessionID().value_or(QString()) : QString();
}

namespace {

// Gives switchAgent a finished task to return when there is nothing to switch, so its callers can
// await the result in either case.
QCoro::Task<> nothingToDo()
{
    co_return;
}

// A function rather than a capturing lambda: the task outlives the call.
QCoro::Task<> selectAgentThenFocus(QPointer<DaemonChatView> view,
                                   QPointer<DaemonChatViewModel> model,
                                   DaemonChatViewModel::AgentItem agent)
{
    if (!model)
        co_return;
    // The agent was taken by value and lives in the coroutine's frame, so it does not depend on
    // the caller's object.
    QCoro::Task<> select = model->selectAgent(std::move(agent));
    co_await std::move(select);
    // The screen may be destroyed during the wait; the guarded pointer is then null and the focus
    // step is skipped.
    if (view)
        view->setComposerFocused(true);
}

} // namespace

QCoro::Task<> DaemonChatView::switchAgent(AgentItem agent)
{
    if (!m_viewModel)
        return nothingToDo();
    const std::optional<AgentItem> &selected = m_viewModel->selectedAgent();
    // Choosing the selected agent again does nothing, so it does not move the focus to the
    // composer either.
    if (selected && selected->id == agent.id)
        return nothingToDo();
    return selectAgentThenFocus(this, m_viewModel, std::move(agent));
}

void DaemonChatView::switchAgent(const QVariant &agent)
{
    if (!m_viewModel)
        return;
    // Accepts the bare id or an object with an "id" entry. Only the id is used: the full record
    // comes from the model's list, whatever else the object holds.
    const QString id = agent.typeId() == QMetaType::QString
            ? agent.toString()
            : agent.toMap().value(QStringLiteral("id")).toString();
    for (const AgentItem &item : m_viewModel->agents()) {
        if (item.id == id) {
            // Runs on by itself; the task holds only guarded pointers.
            switchAgent(item);
            return;
        }
    }
    qCWarning(lcChatScreen) << "chat screen: no agent with id" << id;
}

// ---- Trailing panels.

void DaemonChatView::withoutAnimation(const std::function<void()> &change)
{
    // Remembering the former value makes nested calls work: an inner call finds animation off and
    // leaves it off, and the outermost one turns it on again. The signal goes out before the
    // change, so that views know in time.
    const bool previous = m_panelsAnimated;
    if (previous) {
        m_panelsAnimated = false;
        Q_EMIT panelsAnimatedChanged();
    }
    change();
    if (previous) {
        m_panelsAnimated = true;
        Q_EMIT panelsAnimatedChanged();
    }
}

void DaemonChatView::toggleInspector()
{
    if (m_showResourcesInspector) {
        // Read before the next line clears it. The flag says that previewResource put a side chat
        // aside, and closing the inspector brings that side chat back.
        const bool bringBackSideChat = m_sideChatSuspendedForPreview;
        setSideChatSuspendedForPreview(false);
        setShowResourcesInspector(false);
        if (bringBackSideChat)
            setShowSideChat(true);
        return;
    }
    if (m_showSideChat) {
        // Opening the inspector this way ends the side chat's streaming and forgets its way back,
        // unlike a preview, which only sets the side chat aside.
        m_sideChatState->stopStreaming();
        setSideChatReturnsToInspector(false);
    }
    setShowSideChat(false);
    setShowResourcesInspector(true);
}

void DaemonChatView::closeInspector()
{
    // Goes through toggleInspector instead of the plain setter, so that a side chat set aside for
    // a preview returns.
    if (m_showResourcesInspector)
        toggleInspector();
}

bool DaemonChatView::openSideChatFromInspector()
{
    if (!m_viewModel || !m_viewModel->currentSessionID())
        return false;
    const std::optional<qint64> index = m_viewModel->latestPersistedMessageIndex();
    // A side chat needs a persisted message to start from. Without one the method returns false
    // before it has changed any panel or state.
    if (!index)
        return false;
    const QString sessionID = *m_viewModel->currentSessionID();
    ConversationSideChatState &state = *m_sideChatState;
    // Opening the side chat again for the same session goes on with its state; a different session
    // starts from an empty one.
    if (state.sourceSessionID() != sessionID) {
        state.reset();
        state.setSourceSessionID(sessionID);
    }
    // Set in both cases, because the conversation may have grown since the side chat was last
    // open.
    state.setMessageIndex(*index);
    setSideChatReturnsToInspector(true);
    setSideChatSuspendedForPreview(false);
    setShowResourcesInspector(false);
    setShowSideChat(true);
    return true;
}

bool DaemonChatView::openSideChatFromSelection(const MessageTextAnchor &anchor)
{
    if (!m_viewModel || !m_viewModel->currentSessionID())
        return false;
    const std::optional<qint64> index = m_viewModel->latestPersistedMessageIndex();
    if (!index)
        return false;
    // Must come before the inspector is hidden. Read afterwards, the flag would be false each time
    // and sideChatBack would do nothing.
    setSideChatReturnsToInspector(m_showResourcesInspector);
    withoutAnimation([this] { setShowResourcesInspector(false); });
    // The state gets its passage, session and index before the panel is shown, so the side chat
    // does not appear with its former content.
    m_sideChatState->begin(anchor, *m_viewModel->currentSessionID(), *index);
    setShowSideChat(true);
    return true;
}

bool DaemonChatView::openSideChatFromSelection(const QVariantMap &anchor)
{
    const std::optional<MessageTextAnchor> parsed = anchorFromMap(anchor);
    return parsed && openSideChatFromSelection(*parsed);
}

void DaemonChatView::closeSideChat(const std::function<void()> &change)
{
    // Both ways out share this: the stream stops and the return flag is cleared before the panels
    // change. sideChatBack therefore tests that flag before it calls here.
    m_sideChatState->stopStreaming();
    setSideChatReturnsToInspector(false);
    change();
}

void DaemonChatView::sideChatBack()
{
    // A side chat that was not opened from the inspector has nothing to go back to and stays open.
    if (!m_sideChatReturnsToInspector)
        return;
    closeSideChat([this] {
        setShowSideChat(false);
        setShowResourcesInspector(true);
    });
}

void DaemonChatView::sideChatClose()
{
    closeSideChat([this] { setShowSideChat(false); });
}

void DaemonChatView::previewResource(const QString &resourceID)
{
    // Taken anew even if the inspector is open already, since the resource may be younger than the
    // snapshot. The id is set before the panel is shown, so the inspector finds it when it opens.
    if (m_viewModel)
        m_cachedResources = m_viewModel->deliverables()->allSessionResources();
    Q_EMIT inspectorCacheChanged();
    setPendingPreviewResourceID(resourceID);
    if (m_showSideChat) {
        // Sets the side chat aside without stopping its stream. toggleInspector reads this flag
        // when the inspector closes and shows the side chat again.
        setSideChatSuspendedForPreview(true);
        setShowSideChat(false);
        setShowResourcesInspector(true);
    } else if (!m_showResourcesInspector) {
        setShowResourcesInspector(true);
    }
}

void DaemonChatView::hideInspectorForImagePaste()
{
    setShowResourcesInspector(false);
}

void DaemonChatView::resetForSessionChange()
{
    // Cleared by hand, because refreshInspectorCache would fill the lists from the model again.
    m_cachedResources.clear();
    m_cachedInspectorDecisions.clear();
    m_cachedInspectorSources.clear();
    Q_EMIT inspectorCacheChanged();
    // One call around all the steps keeps animation off until both panels are gone, so their
    // closing does not play over the new conversation.
    withoutAnimation([this] {
        setShowResourcesInspector(false);
        setReplyAnchors({});
        // The page drops the old conversation's passages even when the list
        // was empty already.
        mirrorReplyAnchors();
        m_sideChatState->reset();
        setShowSideChat(false);
        setSideChatReturnsToInspector(false);
        setSideChatSuspendedForPreview(false);
    });
}

// ---- The column.

bool DaemonChatView::showsSearchBar() const
{
    return m_viewModel && !m_viewModel->sessionSearch()->searchMatchIDs().isEmpty();
}

QString DaemonChatView::searchQuery() const
{
    return m_viewModel ? m_viewModel->sessionSearch()->activeSearchQuery().value_or(QString())
                       : QString();
}

int DaemonChatView::searchCurrent() const
{
    // The index counts from 0 and the display from 1: index 2 among five matches shows as 3 of 5.
    // With no matches, index 0 still gives 1, but showsSearchBar is false then.
    return m_viewModel ? int(m_viewModel->sessionSearch()->searchMatchIndex()) + 1 : 0;
}

int DaemonChatView::searchTotal() const
{
    return m_viewModel ? int(m_viewModel->sessionSearch()->searchMatchIDs().size()) : 0;
}

void DaemonChatView::searchPrevious()
{
    if (m_viewModel)
        m_viewModel->sessionSearch()->stepSearchMatch(-1);
}

void DaemonChatView::searchNext()
{
    if (m_viewModel)
        m_viewModel->sessionSearch()->stepSearchMatch(1);
}

void DaemonChatView::clearSearch()
{
    if (!m_viewModel)
        return;
    DaemonChatViewModel &model = *m_viewModel;
    // The empty list is what hides the search bar. The index goes back to 0 so that no position in
    // the old list remains, and the tests below skip writes that would change nothing.
    model.sessionSearch()->setSearchMatchIDs({});
    if (model.sessionSearch()->searchMatchIndex() != 0)
        model.sessionSearch()->setSearchMatchIndex(0);
    if (model.sessionSearch()->activeSearchQuery())
        model.sessionSearch()->setActiveSearchQuery(std::nullopt);
}

std::optional<SkillRecommendation> DaemonChatView::skillRecommendation() const
{
    return m_viewModel ? m_viewModel->skillRecommendations()->currentSkillRecommendation()
                       : std::nullopt;
}

QVariant DaemonChatView::skillRecommendationValue() const
{
    const std::optional<SkillRecommendation> recommendation = skillRecommendation();
    // An invalid value reaches QML as undefined, which the card can test for. Otherwise the
    // recommendation is copied into plain maps and a list that QML can read.
    if (!recommendation)
        return {};
    QVariantList items;
    for (const SkillRecommendationItem &item : recommendation->items) {
        items.append(QVariantMap {
                {QStringLiteral("catalogID"), item.catalogID},
                {QStringLiteral("slug"), item.slug},
                {QStringLiteral("source"), item.source},
                {QStringLiteral("displayName"), item.displayName},
                {QStringLiteral("capabilitySummary"), item.capabilitySummary},
        });
    }
    return QVariantMap {
            {QStringLiteral("recommendationID"), recommendation->recommendationID},
            {QStringLiteral("sessionID"), recommendation->sessionID},
            {QStringLiteral("reasonCode"), recommendation->reasonCode},
            {QStringLiteral("items"), items},
    };
}

QString DaemonChatView::skillRecommendationPhaseText() const
{
    using Phase = DaemonChatViewModel::SkillRecommendationPhase;
    const std::optional<SkillRecommendation> recommendation = skillRecommendation();
    if (!recommendation)
        return {};
    // A recommendation without a recorded phase counts as offered. The model needs no test here,
    // because skillRecommendation returns a value only when there is one.
    const Phase phase = m_viewModel->skillRecommendations()->skillRecommendationPhases().value(
            recommendation->recommendationID, Phase::offered);
    // There is no default label, so compilers that check enum switches can warn when a phase is
    // added without a text. The return after the switch covers values outside the enum.
    switch (phase) {
    case Phase::offered:
        return QStringLiteral("offered");
    case Phase::continuing:
        return QStringLiteral("continuing");
    case Phase::awaitingCompletion:
        return QStringLiteral("awaitingCompletion");
    case Phase::dismissing:
        return QStringLiteral("dismissing");
    case Phase::failed:
        return QStringLiteral("failed");
    case Phase::dismissFailed:
        return QStringLiteral("dismissFailed");
    }
    return QStringLiteral("offered");
}

bool DaemonChatView::skillActionsDisabled() const
{
    return m_viewModel && m_viewModel->isSending();
}

void DaemonChatView::continueSkillRecommendation()
{
    // The recommendation is looked up at the moment of the call; if it is gone by then, nothing
    // happens.
    if (const std::optional<SkillRecommendation> recommendation = skillRecommendation())
        // Runs on its own; the card follows the phase the model records.
        m_viewModel->skillRecommendations()->continueSkillRecommendation(*recommendation);
}

void DaemonChatView::dismissSkillRecommendation()
{
    if (const std::optional<SkillRecommendation> recommendation = skillRecommendation())
        // Runs on its own, as above.
        m_viewModel->skillRecommendations()->dismissSkillRecommendation(*recommendation);
}

bool DaemonChatView::showsQuotaBanner() const
{
    return m_viewModel && m_viewModel->quotaError().has_value();
}

bool DaemonChatView::showsCreditsBanner() const
{
    return m_viewModel && m_viewModel->creditsError().has_value();
}

bool DaemonChatView::showsExternalQueueNotice() const
{
    // Messages are looked up by session id, while the drafts below go by the session's scope key.
    // The column is refreshed when the session id or the pending local id changes, so both notices
    // are asked again.
    return m_viewModel
            && !m_viewModel->externalQueuedMessageStore()
                        .messages(m_viewModel->currentSessionID())
                        .isEmpty();
}

bool DaemonChatView::showsQueuedDrafts() const
{
    return m_viewModel
            && !m_viewModel->queuedDraftMessageStore()
                        .items(m_viewModel->currentSessionScopeKey())
                        .isEmpty();
}

} // namespace vantor

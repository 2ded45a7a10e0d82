#pragma once

#include "chat/avatars/AvatarAgent.h"
#include "chat/inspector/ResourceImageCaches.h"
#include "chat/inspector/TaskBriefing.h"
#include "chat/model/ComposerInjections.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/JumpToMessage.h"
#include "chat/screen/TranscriptPage.h"
#include "chat/sharing/SessionShareViewModel.h"
#include "chat/sidechat/ConversationSideChatState.h"
#include "chat/transcript/MessageActions.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/WebPayloads.h"
#include "core/AccountLimits.h"
#include "core/SessionResources.h"
#include "design/feedback/ToastManager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// Widths of the inspector and side chat for a screen of a given width. The
// inspector leaves at least 380 points to the column, within 280 to 600.
struct TrailingPanelGeometry
{
    static constexpr double minInspectorWidth = 280;
    static constexpr double maxInspectorWidthCap = 600;
    static constexpr double columnReserve = 380;
    static constexpr double sideChatShare = 0.34;
    static constexpr double minSideChatWidth = 360;
    static constexpr double maxSideChatWidth = 460;
    static constexpr double defaultInspectorWidth = 340;

    static double maxInspectorWidth(double screenWidth);
    // The stored (or dragged) width clamped to what the screen allows.
    static double inspectorWidth(double storedWidth, double screenWidth);
    static double sideChatWidth(double screenWidth);
    static double trailingInset(double screenWidth, double storedWidth, bool showsInspector,
                                bool showsSideChat);
};

// The chat screen of the selected task: the view-local state that ties its
// column, inspector and side chat together, the values they derive from the
// chat session model, the trailing panels' geometry and their state machine.
// It keeps no conversation state: that is the model's. GUI thread only.
class DaemonChatView : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs, set by the creator.
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(bool acceptsProcessCommands READ acceptsProcessCommands WRITE
                       setAcceptsProcessCommands NOTIFY acceptsProcessCommandsChanged)
    Q_PROPERTY(bool ownsComposerKeyState READ ownsComposerKeyState WRITE setOwnsComposerKeyState
                       NOTIFY ownsComposerKeyStateChanged)
    Q_PROPERTY(vantor::MessageWebViewModel *externalWebViewModel READ externalWebViewModel WRITE
                       setExternalWebViewModel NOTIFY externalWebViewModelChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)

    // View-local state.
    Q_PROPERTY(vantor::MessageWebViewModel *webViewModel READ activeWebViewModel NOTIFY
                       externalWebViewModelChanged)
    Q_PROPERTY(vantor::MessageWebViewModel *sideChatWebViewModel READ sideChatWebViewModel CONSTANT)
    Q_PROPERTY(vantor::ConversationSideChatState *sideChatState READ sideChatState CONSTANT)
    Q_PROPERTY(bool showShareSheet READ showShareSheet WRITE setShowShareSheet NOTIFY
                       showShareSheetChanged)
    // The open share sheet's model, made anew for every opening; none while
    // the sheet is closed or there is no session.
    Q_PROPERTY(vantor::SessionShareViewModel *shareViewModel READ shareViewModel NOTIFY
                       showShareSheetChanged)
    Q_PROPERTY(bool isImagePreviewOpen READ isImagePreviewOpen WRITE setIsImagePreviewOpen NOTIFY
                       isImagePreviewOpenChanged)
    Q_PROPERTY(bool hasMessagesForChrome READ hasMessagesForChrome WRITE setHasMessagesForChrome
                       NOTIFY hasMessagesForChromeChanged)
    Q_PROPERTY(bool composerStopButtonVisible READ composerStopButtonVisible WRITE
                       setComposerStopButtonVisible NOTIFY composerStopButtonVisibleChanged)
    Q_PROPERTY(bool composerFocused READ composerFocused WRITE setComposerFocused NOTIFY
                       composerFocusedChanged)
    Q_PROPERTY(bool showResourcesInspector READ showResourcesInspector NOTIFY
                       showResourcesInspectorChanged)
    Q_PROPERTY(bool showSideChat READ showSideChat NOTIFY showSideChatChanged)
    Q_PROPERTY(bool sideChatReturnsToInspector READ sideChatReturnsToInspector NOTIFY
                       sideChatReturnsToInspectorChanged)
    Q_PROPERTY(bool sideChatSuspendedForPreview READ sideChatSuspendedForPreview NOTIFY
                       sideChatSuspendedForPreviewChanged)
    // The next panel change slides; false while a change must jump.
    Q_PROPERTY(bool panelsAnimated READ panelsAnimated NOTIFY panelsAnimatedChanged)
    Q_PROPERTY(QString pendingPreviewResourceID READ pendingPreviewResourceIDText WRITE
                       setPendingPreviewResourceIDText NOTIFY pendingPreviewResourceIDChanged)
    Q_PROPERTY(QVariant pendingImageInjection READ pendingImageInjectionValue WRITE
                       setPendingImageInjectionValue NOTIFY pendingImageInjectionChanged)
    // The passages the next message replies to, kept equal to replyAnchors().
    Q_PROPERTY(vantor::ReplyAnchorListModel *replyAnchors READ replyAnchorRows CONSTANT)
    Q_PROPERTY(double inspectorWidthStorage READ inspectorWidthStorage WRITE
                       setInspectorWidthStorage NOTIFY geometryChanged)
    Q_PROPERTY(QVariant liveInspectorWidth READ liveInspectorWidthValue WRITE
                       setLiveInspectorWidthValue NOTIFY geometryChanged)

    // Geometry: the screen's width in, the panels' widths out.
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY geometryChanged)
    Q_PROPERTY(double maxInspectorWidth READ maxInspectorWidth NOTIFY geometryChanged)
    Q_PROPERTY(double inspectorWidth READ inspectorWidth NOTIFY geometryChanged)
    Q_PROPERTY(double sideChatWidth READ sideChatWidth NOTIFY geometryChanged)
    Q_PROPERTY(double trailingInset READ trailingInset NOTIFY geometryChanged)

    // What the toolbar and the column read of the model.
    // Announced on its own, and only when it changes: the column loads a
    // pane on it, and that pane, as it is made, writes values that announce
    // the chrome again.
    Q_PROPERTY(bool showsNewSessionPane READ showsNewSessionPane NOTIFY showsNewSessionPaneChanged)
    Q_PROPERTY(bool showsNewTaskButton READ showsNewTaskButton NOTIFY chromeChanged)
    Q_PROPERTY(bool showsShareButton READ showsShareButton NOTIFY chromeChanged)
    // Retry and Edit of the user's stored messages, for the views inside.
    Q_PROPERTY(vantor::RetryMessageAction *retryMessageAction READ retryMessageAction CONSTANT)
    Q_PROPERTY(vantor::EditMessageAction *editMessageAction READ editMessageAction CONSTANT)
    Q_PROPERTY(QString currentSessionID READ currentSessionIDText NOTIFY chromeChanged)
    Q_PROPERTY(QString shareAgentName READ shareAgentNameText NOTIFY chromeChanged)

    // The column's rows.
    Q_PROPERTY(bool showsSearchBar READ showsSearchBar NOTIFY columnChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY columnChanged)
    Q_PROPERTY(int searchCurrent READ searchCurrent NOTIFY columnChanged)
    Q_PROPERTY(int searchTotal READ searchTotal NOTIFY columnChanged)
    Q_PROPERTY(QVariant skillRecommendation READ skillRecommendationValue NOTIFY columnChanged)
    Q_PROPERTY(
            QString skillRecommendationPhase READ skillRecommendationPhaseText NOTIFY columnChanged)
    Q_PROPERTY(bool skillActionsDisabled READ skillActionsDisabled NOTIFY columnChanged)
    Q_PROPERTY(bool showsQuotaBanner READ showsQuotaBanner NOTIFY columnChanged)
    Q_PROPERTY(bool showsCreditsBanner READ showsCreditsBanner NOTIFY columnChanged)
    Q_PROPERTY(bool showsExternalQueueNotice READ showsExternalQueueNotice NOTIFY columnChanged)
    Q_PROPERTY(bool showsQueuedDrafts READ showsQueuedDrafts NOTIFY columnChanged)

    // The composer's text item, whose input method composition holds back
    // the hiding of the stop button; set by the column.
    Q_PROPERTY(QQuickItem *composerEditor READ composerEditor WRITE setComposerEditor NOTIFY
                       composerEditorChanged)

public:
    using AgentItem = DaemonChatViewModel::AgentItem;
    // "resourcesInspectorWidth": the inspector's width the user last chose.
    static constexpr auto inspectorWidthKey = "resourcesInspectorWidth";

    explicit DaemonChatView(QObject *parent = nullptr);
    // `defaults` keeps the inspector width; null takes the process-wide store.
    DaemonChatView(DaemonChatViewModel *viewModel, platform::Defaults *defaults,
                   QObject *parent = nullptr);
    ~DaemonChatView() override;

    // ---- Inputs.
    DaemonChatViewModel *viewModel() const { return m_viewModel; }
    // Both resend over editMessageAndResend (a retry keeps the text), and
    // only for a message the engine stored in the current session.
    RetryMessageAction *retryMessageAction();
    EditMessageAction *editMessageAction();
    bool canResendMessage(const Message &message) const;
    void setViewModel(DaemonChatViewModel *viewModel);
    bool acceptsProcessCommands() const { return m_acceptsProcessCommands; }
    void setAcceptsProcessCommands(bool accepts);
    bool ownsComposerKeyState() const { return m_ownsComposerKeyState; }
    void setOwnsComposerKeyState(bool owns);
    MessageWebViewModel *externalWebViewModel() const { return m_externalWebViewModel; }
    void setExternalWebViewModel(MessageWebViewModel *model);
    design::ToastManager *toast() const { return m_toast; }
    void setToast(design::ToastManager *toast);
    // Told once the engine accepted an answer given in the transcript.
    // The application's picture caches of resources, made once and kept by
    // it (tests give their own); none until given.
    void setResourceCaches(ResourceThumbnailCache *thumbnails, DeliverableThumbnailCache *files)
    {
        m_resourceThumbnails = thumbnails;
        m_deliverableThumbnails = files;
    }
    ResourceThumbnailCache *resourceThumbnails() const { return m_resourceThumbnails; }
    DeliverableThumbnailCache *deliverableThumbnails() const { return m_deliverableThumbnails; }
    void setOnApprovalResolved(std::function<void(const QString &)> callback)
    {
        m_onApprovalResolved = std::move(callback);
    }
    void notifyApprovalResolved(const QString &requestID) const;

    // ---- View-local state.
    // The two page models are made when first asked for: a page model
    // brings up the web engine.
    MessageWebViewModel *ownWebViewModel() const;
    // The external model when given, else the screen's own.
    MessageWebViewModel *activeWebViewModel() const;
    MessageWebViewModel *sideChatWebViewModel() const;
    ConversationSideChatState *sideChatState() const { return m_sideChatState.get(); }

    bool showShareSheet() const { return m_showShareSheet; }
    SessionShareViewModel *shareViewModel() const { return m_shareViewModel; }
    void setShowShareSheet(bool show);
    bool isImagePreviewOpen() const { return m_isImagePreviewOpen; }
    void setIsImagePreviewOpen(bool open);
    bool hasMessagesForChrome() const { return m_hasMessagesForChrome; }
    void setHasMessagesForChrome(bool has);
    bool composerStopButtonVisible() const { return m_composerStopButtonVisible; }
    void setComposerStopButtonVisible(bool visible);
    qint64 composerStopButtonHideGeneration() const { return m_composerStopButtonHideGeneration; }
    bool composerFocused() const { return m_composerFocused; }
    void setComposerFocused(bool focused);
    bool showResourcesInspector() const { return m_showResourcesInspector; }
    bool showSideChat() const { return m_showSideChat; }
    bool sideChatReturnsToInspector() const { return m_sideChatReturnsToInspector; }
    bool sideChatSuspendedForPreview() const { return m_sideChatSuspendedForPreview; }
    bool panelsAnimated() const { return m_panelsAnimated; }

    const std::optional<QString> &pendingPreviewResourceID() const
    {
        return m_pendingPreviewResourceID;
    }
    void setPendingPreviewResourceID(std::optional<QString> id);
    QString pendingPreviewResourceIDText() const { return m_pendingPreviewResourceID.value_or(""); }
    void setPendingPreviewResourceIDText(const QString &id);

    const std::optional<ComposerImageInjection> &pendingImageInjection() const
    {
        return m_pendingImageInjection;
    }
    void setPendingImageInjection(std::optional<ComposerImageInjection> injection);
    // A map of id, data, filename and mimeType; null for none.
    QVariant pendingImageInjectionValue() const;
    void setPendingImageInjectionValue(const QVariant &value);

    const QList<MessageTextAnchor> &replyAnchors() const { return m_replyAnchors; }
    void setReplyAnchors(QList<MessageTextAnchor> anchors);
    ReplyAnchorListModel *replyAnchorRows() { return &m_replyAnchorRows; }

    // The composer chip's edits of the reply anchors.
    Q_INVOKABLE void updateReplyAnchor(const QString &id, const QString &reply);
    Q_INVOKABLE void deleteReplyAnchor(const QString &id);
    Q_INVOKABLE void clearReplyAnchors() { setReplyAnchors({}); }

    const QList<SessionResource> &cachedResources() const { return m_cachedResources; }
    const QList<TaskInspectorDecision> &cachedInspectorDecisions() const
    {
        return m_cachedInspectorDecisions;
    }
    const QList<TaskInspectorSource> &cachedInspectorSources() const
    {
        return m_cachedInspectorSources;
    }
    // Refills the three inspector caches from the model.
    void refreshInspectorCache();

    // ---- Geometry.
    double screenWidth() const { return m_screenWidth; }
    void setScreenWidth(double width);
    double inspectorWidthStorage() const;
    void setInspectorWidthStorage(double width);
    const std::optional<double> &liveInspectorWidth() const { return m_liveInspectorWidth; }
    void setLiveInspectorWidth(std::optional<double> width);
    QVariant liveInspectorWidthValue() const;
    void setLiveInspectorWidthValue(const QVariant &width);
    // Ends a drag of the resize handle: the dragged width, clamped, is stored.
    Q_INVOKABLE void commitInspectorWidth();
    double maxInspectorWidth() const;
    double inspectorWidth() const;
    double sideChatWidth() const;
    double trailingInset() const;

    // ---- Derived values.
    bool showsNewSessionPane() const;
    bool showsNewTaskButton() const;
    bool showsShareButton() const;
    TaskInspectorContext inspectorContext(const QList<TaskInspectorDecision> &decisions,
                                          const QList<TaskInspectorSource> &sources) const;
    // The share sheet's agent: none for the default agent (empty id).
    std::optional<QString> shareAgentName() const;
    QString currentSessionIDText() const;
    QString shareAgentNameText() const { return shareAgentName().value_or(QString()); }

    // Selects another agent and then focuses the composer; the agent on
    // screen is left alone.
    QCoro::Task<> switchAgent(AgentItem agent);
    // From QML: an agent id, or a map with an "id".
    Q_INVOKABLE void switchAgent(const QVariant &agent);

    // ---- Trailing panels.
    // The toolbar's inspector button.
    Q_INVOKABLE void toggleInspector();
    // The inspector's own close button.
    Q_INVOKABLE void closeInspector();
    // The inspector's side chat action; false when the conversation has no
    // persisted message to talk about.
    Q_INVOKABLE bool openSideChatFromInspector();
    // A passage selected in the transcript; false as above.
    bool openSideChatFromSelection(const MessageTextAnchor &anchor);
    Q_INVOKABLE bool openSideChatFromSelection(const QVariantMap &anchor);
    // The side chat's back and close actions.
    Q_INVOKABLE void sideChatBack();
    Q_INVOKABLE void sideChatClose();
    // Stops the side chat's stream, drops the way back to the inspector, then
    // applies `change` with the panels sliding.
    void closeSideChat(const std::function<void()> &change);
    // A resource previewed from the transcript.
    Q_INVOKABLE void previewResource(const QString &resourceID);
    // The inspector pastes an image resource into the composer: the
    // inspector goes away first.
    Q_INVOKABLE void hideInspectorForImagePaste();
    // The conversation on screen changed: both panels go, without sliding,
    // and the side chat and the inspector's caches start empty.
    void resetForSessionChange();

    // ---- Jumps in the transcript.
    // The search's scroll anchor, the outline's "vdScrollToMessage" and the
    // inspector's jump; none without a chat session model.
    JumpToMessage *jump() const { return m_jump.get(); }
    Q_INVOKABLE void jumpToMessage(const QString &messageID);
    // The composer chip's jump to the passage a reply anchor quotes.
    Q_INVOKABLE void jumpToReplyAnchor(const QString &anchorID);

    // ---- The column.
    bool showsSearchBar() const;
    QString searchQuery() const;
    int searchCurrent() const;
    int searchTotal() const;
    Q_INVOKABLE void searchPrevious();
    Q_INVOKABLE void searchNext();
    // The search bar's dismiss: no matches, index 0, no active query.
    Q_INVOKABLE void clearSearch();
    std::optional<SkillRecommendation> skillRecommendation() const;
    QVariant skillRecommendationValue() const;
    QString skillRecommendationPhaseText() const;
    bool skillActionsDisabled() const;
    // The card's actions on the recommendation shown; not awaited.
    Q_INVOKABLE void continueSkillRecommendation();
    Q_INVOKABLE void dismissSkillRecommendation();
    bool showsQuotaBanner() const;
    bool showsCreditsBanner() const;
    bool showsExternalQueueNotice() const;
    bool showsQueuedDrafts() const;

    // ---- Reactions and transcript page bindings (DaemonChatViewReactions.cpp,
    // DaemonChatViewBindings.cpp).
    // The screen came into view: refresh of the session on screen, drafts,
    // both page models bound, the stop button and the composer key flags.
    Q_INVOKABLE void handleAppear();
    // The screen left the view: the key flags it owns are cleared.
    Q_INVOKABLE void handleDisappear();
    // Fills both page models with data and callbacks.
    void bindTranscriptModels();
    // The agents the page offers as branch targets, sent to the page.
    void syncBranchAgents();
    void handleSelectedAgentChange(const std::optional<AgentItem> &agent);
    void handleAgentsChange() { syncBranchAgents(); }
    void handleMessagesChange(const QList<Message> &messages);
    void handleLoadingEarlierChange(bool isLoading);
    // The conversation's messages became empty: the page is emptied too.
    void resetTranscriptPage();
    // Recomputes ComposerKeyState.canPopQueue (owning screen only).
    Q_INVOKABLE void syncComposerKeyState();
    // Shows the stop button while sending; after a turn it hides at once,
    // or once an open input method composition ends (2 s at most).
    void updateStopButton(bool isSending);
    // "default", "builtin" or "custom", as the page's setAgentType takes it.
    static QString agentKindLabel(const std::optional<AgentItem> &agent);
    static QList<MessageBranchAgent> branchAgents(const QList<AgentItem> &agents,
                                                  const std::optional<QString> &activeAgentName);

    QQuickItem *composerEditor() const { return m_composerEditor; }
    void setComposerEditor(QQuickItem *editor);
    // Whether the user is composing text with an input method in the
    // composer; by default the focused composer's editor says so.
    bool isComposingText() const;
    void setComposingProbe(std::function<bool()> probe) { m_composingProbe = std::move(probe); }
    // The clock of the stop button's deferred hide; null for the system's.
    void setClock(platform::Clock *clock) { m_clock = clock; }
    // Tests hand in a page that records its calls.
    void setPage(std::shared_ptr<TranscriptPage> page);

    static constexpr qint64 stopButtonHideStepMs = 50;
    static constexpr int stopButtonHideMaxSteps = 40;

    // ---- Transcript page actions (DaemonChatViewPageActions.cpp).
    // The callbacks and providers through which a transcript page's actions
    // reach this screen and its model. bindTranscriptModels installs them on
    // every appearance, each replacing the one installed before.
    void installMainPageActions(MessageWebViewModel &model);
    void installSideChatPageActions(MessageWebViewModel &model);

    // ---- Chat screen actions (DaemonChatViewPageActions.cpp): where the
    // actions' page calls go, and the folder chooser before the first
    // message.
    // The page a page model's script calls go to: its coordinator, or for
    // the main page the tests' page (setPage).
    std::shared_ptr<TranscriptPage> actionPage(MessageWebViewModel *model) const;
    // The composer's folder button: asks the screen's folder chooser
    // (workFolderChooserRequested) while the task has no conversation yet.
    Q_INVOKABLE void pickWorkFolder();
    // The folder chooser's OK: the folder the first message will run in.
    Q_INVOKABLE void chooseWorkFolder(const QUrl &folder);
    // ---- Toolbar and banners (DaemonChatViewChrome.cpp).
    Q_PROPERTY(QString toolbarTitle READ toolbarTitle NOTIFY chromeChanged)
    // The selected agent's avatar; unset without one.
    Q_PROPERTY(vantor::AvatarAgent toolbarAgent READ toolbarAgentValue NOTIFY chromeChanged)
    Q_PROPERTY(bool showsConfigureAgentButton READ showsConfigureAgentButton NOTIFY chromeChanged)
    Q_PROPERTY(QString quotaMessage READ quotaMessage NOTIFY columnChanged)
    // "Resets in 3 hours" in the current language; empty without a reset date.
    // Told again as time passes while it shows.
    Q_PROPERTY(QString quotaResetText READ quotaResetText NOTIFY quotaResetTextChanged)

public:
    // The session's title when there is a session with a title (even an
    // empty one), else the agent's display name, else "Agent".
    static QString toolbarTitleFor(const std::optional<QString> &sessionID,
                                   const std::optional<QString> &sessionTitle,
                                   const std::optional<AgentItem> &agent);
    static QString quotaResetTextFor(const QuotaError &error, const QDateTime &now,
                                     const QLocale &locale);
    QString toolbarTitle() const;
    AvatarAgent toolbarAgentValue() const;
    bool showsConfigureAgentButton() const;
    QString quotaMessage() const;
    QString quotaResetText() const;
    // The gear: asks the host to bring the main window forward and open the
    // editor of the agent selected now (configureAgentRequested).
    Q_INVOKABLE void configureAgent();
    Q_INVOKABLE void startNewTask();
    Q_INVOKABLE void openShareSheet();
    // "View Plans" and "Buy Credits": the Plans & Billing page of the
    // settings (vdOpenSettings with 3).
    Q_INVOKABLE void openPlansPage();
    Q_INVOKABLE void dismissQuotaError();
    Q_INVOKABLE void dismissCreditsError();
    static constexpr int plansSettingsPage = 3;

Q_SIGNALS:
    // The gear was pressed for this agent.
    void configureAgentRequested(const QString &agentName);

Q_SIGNALS:
    void workFolderChooserRequested();
    void viewModelChanged();
    void acceptsProcessCommandsChanged();
    void ownsComposerKeyStateChanged();
    void externalWebViewModelChanged();
    void toastChanged();
    void showShareSheetChanged();
    void isImagePreviewOpenChanged();
    void hasMessagesForChromeChanged();
    void composerStopButtonVisibleChanged();
    void composerFocusedChanged();
    void showResourcesInspectorChanged();
    void showSideChatChanged();
    void sideChatReturnsToInspectorChanged();
    void sideChatSuspendedForPreviewChanged();
    void panelsAnimatedChanged();
    void pendingPreviewResourceIDChanged();
    void pendingImageInjectionChanged();
    void replyAnchorsChanged();
    void inspectorCacheChanged();
    void geometryChanged();
    void chromeChanged();
    void showsNewSessionPaneChanged();
    void columnChanged();
    void quotaResetTextChanged();
    void composerEditorChanged();

private:
    void connectViewModel();
    // The quota banner's reset date follows the relative-time ticker while
    // there is one to tell.
    void followQuotaReset();
    // The reactions to the model and to the screen's own state, in order.
    void installReactions();
    void installNotificationReactions();
    // The page of the active transcript model when it has a coordinator
    // (or the tests' page); null otherwise.
    TranscriptPage *attachedPage() const;
    void refreshDeliverables();
    void consumeReplyAnchorInjection();
    void showPendingError();
    void mirrorReplyAnchors();
    qsizetype queuedDraftCount() const;
    void clearComposerKeyFlags();
    void popQueuedDrafts();
    void showResourceToast(const QVariantMap &userInfo);
    void stepDeferredStopButtonHide(qint64 generation, int steps);
    platform::Clock &clock() const;
    void setShowResourcesInspector(bool show);
    void setShowSideChat(bool show);
    void setSideChatReturnsToInspector(bool returns);
    void setSideChatSuspendedForPreview(bool suspended);
    // Runs `change` with the panels jumping instead of sliding.
    void withoutAnimation(const std::function<void()> &change);
    platform::Defaults &defaults() const;

    void rebuildJump();
    // Follows the chrome: announces showsNewSessionPane when it changed.
    void updateShowsNewSessionPane();

    QPointer<DaemonChatViewModel> m_viewModel;
    RetryMessageAction *m_retryMessageAction = nullptr;
    EditMessageAction *m_editMessageAction = nullptr;
    std::unique_ptr<JumpToMessage> m_jump;
    QList<QMetaObject::Connection> m_viewModelConnections;
    QMetaObject::Connection m_quotaResetTick;
    // The message count the inspector's caches were last checked against.
    qsizetype m_cachedMessageCount = 0;
    platform::Defaults *m_defaults = nullptr;
    bool m_acceptsProcessCommands = false;
    bool m_ownsComposerKeyState = false;
    QPointer<MessageWebViewModel> m_externalWebViewModel;
    QPointer<design::ToastManager> m_toast;
    std::function<void(const QString &)> m_onApprovalResolved;
    QPointer<ResourceThumbnailCache> m_resourceThumbnails;
    QPointer<DeliverableThumbnailCache> m_deliverableThumbnails;

    mutable std::unique_ptr<MessageWebViewModel> m_ownWebViewModel;
    mutable std::unique_ptr<MessageWebViewModel> m_sideChatWebViewModel;
    std::unique_ptr<ConversationSideChatState> m_sideChatState;
    bool m_showShareSheet = false;
    QPointer<SessionShareViewModel> m_shareViewModel;
    bool m_isImagePreviewOpen = false;
    bool m_hasMessagesForChrome = false;
    bool m_showsNewSessionPane = false;
    bool m_composerStopButtonVisible = false;
    qint64 m_composerStopButtonHideGeneration = 0;
    bool m_composerFocused = false;
    bool m_showResourcesInspector = false;
    bool m_showSideChat = false;
    bool m_sideChatReturnsToInspector = false;
    bool m_sideChatSuspendedForPreview = false;
    bool m_panelsAnimated = true;
    std::optional<QString> m_pendingPreviewResourceID;
    std::optional<ComposerImageInjection> m_pendingImageInjection;
    QList<MessageTextAnchor> m_replyAnchors;
    ReplyAnchorListModel m_replyAnchorRows;
    QList<SessionResource> m_cachedResources;
    QList<TaskInspectorDecision> m_cachedInspectorDecisions;
    QList<TaskInspectorSource> m_cachedInspectorSources;
    double m_screenWidth = 0;
    std::optional<double> m_liveInspectorWidth;

    // Reactions and page bindings.
    platform::Clock *m_clock = nullptr;
    QPointer<QQuickItem> m_composerEditor;
    std::function<bool()> m_composingProbe;
    std::shared_ptr<TranscriptPage> m_testPage;
    mutable std::unique_ptr<CoordinatorTranscriptPage> m_coordinatorPage;
    mutable QPointer<MessageWebViewModel> m_coordinatorPageModel;
    qsizetype m_seenQueuedDraftCount = 0;
    bool m_appeared = false;
};

} // namespace vantor

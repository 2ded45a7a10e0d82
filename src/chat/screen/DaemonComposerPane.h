#pragma once

#include "chat/composer/ComposerAgentListModel.h"
#include "chat/composer/ComposerModel.h"
#include "chat/composer/ComposerProjectListModel.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/sidechat/ReplyAnchorListModel.h"
#include "chat/transcript/WebPayloads.h"
#include "core/ChatContent.h"
#include "design/feedback/ToastManager.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace vantor {

// The chat screen's composer: it keeps the text being typed as a draft of
// its conversation, picks the placeholder, sends or queues a message, forces
// a queued send, stops the running turn, offers the model's ghost suggestion
// and carries the reply passages the next message answers. It holds three
// values of its own (the text, the draft key that text belongs to and a
// one-off placeholder); everything else lives in the chat session model or
// with the chat screen. ComposerPane.qml lays it out around ComposerView.
// GUI thread only.
class DaemonComposerPane : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // ---- Inputs.
    // The chat session model (a DaemonChatViewModel).
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    // Keyboard focus of the composer text; the pane sets it too.
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool hasMessagesForChrome READ hasMessagesForChrome WRITE setHasMessagesForChrome
                       NOTIFY hasMessagesForChromeChanged)
    // This pane writes the process-wide ghost-acceptance flag.
    Q_PROPERTY(bool ownsComposerKeyState READ ownsComposerKeyState WRITE setOwnsComposerKeyState
                       NOTIFY ownsComposerKeyStateChanged)
    // The passages the next message replies to, as their owner lists them
    // (the chat screen's list); the pane follows its rows. Null for none.
    Q_PROPERTY(vantor::ReplyAnchorListModel *replyAnchors READ replyAnchorSource WRITE
                       setReplyAnchorSource NOTIFY replyAnchorSourceChanged)
    // The composer's text item, whose input method composition a draft key
    // switch commits first.
    Q_PROPERTY(QQuickItem *editor READ editor WRITE setEditor NOTIFY editorChanged)

    // ---- The pane's own values.
    Q_PROPERTY(QString draftText READ draftText WRITE setDraftText NOTIFY draftTextChanged)
    // The draft key `draftText` belongs to; undefined for none.
    Q_PROPERTY(QVariant activeDraftKey READ activeDraftKeyValue NOTIFY activeDraftKeyChanged)
    // A one-off placeholder from a composer seed; undefined for none.
    Q_PROPERTY(QVariant placeholderOverride READ placeholderOverrideValue NOTIFY
                       placeholderOverrideChanged)

    // ---- What the composer view is given.
    Q_PROPERTY(QStringList placeholderPool READ placeholderPool NOTIFY placeholderPoolChanged)
    // Empty for none.
    Q_PROPERTY(QString ghostSuggestion READ ghostSuggestion NOTIFY ghostSuggestionChanged)
    Q_PROPERTY(bool isDisabled READ isDisabled NOTIFY modelStateChanged)
    Q_PROPERTY(QString unreadableReason READ unreadableReason NOTIFY modelStateChanged)
    Q_PROPERTY(bool isStopDisabled READ isStopDisabled NOTIFY modelStateChanged)
    Q_PROPERTY(bool allowsEmptySubmit READ allowsEmptySubmit NOTIFY replyAnchorsChanged)
    // The model's one-shot injections (records of ComposerInjections.h or
    // undefined); writing sets them through the model.
    Q_PROPERTY(QVariant textInjection READ textInjection WRITE setTextInjection NOTIFY
                       textInjectionChanged)
    Q_PROPERTY(QVariant attachmentInjection READ attachmentInjection WRITE setAttachmentInjection
                       NOTIFY attachmentInjectionChanged)
    // "N annotations", localized.
    Q_PROPERTY(QString replyCountLabel READ replyCountLabel NOTIFY replyAnchorsChanged)

    // ---- What the accessory controls are given.
    // The agent picker's rows, and the selected agent as a map (the pickers'
    // form, AgentAvatarImages::agentToVariant).
    Q_PROPERTY(vantor::ComposerAgentListModel *agents READ agentRows CONSTANT)
    Q_PROPERTY(QVariant selectedAgent READ selectedAgent NOTIFY agentsChanged)
    // The working folder: its path (undefined for none) and origin
    // (ComposerPickerSupport.FolderOrigin).
    Q_PROPERTY(QVariant workFolderPath READ workFolderPath NOTIFY workFolderChanged)
    Q_PROPERTY(int workFolderOrigin READ workFolderOrigin NOTIFY workFolderChanged)
    Q_PROPERTY(bool supportsAgentDefaultCWD READ supportsAgentDefaultCWD NOTIFY workFolderChanged)
    Q_PROPERTY(QVariant composeProjectID READ composeProjectID NOTIFY composeProjectIDChanged)
    // The project picker's rows (the engine's projects), and whether the
    // engine keeps projects at all.
    Q_PROPERTY(vantor::ComposerProjectListModel *projects READ projectRows CONSTANT)
    Q_PROPERTY(bool projectsSupported READ projectsSupported NOTIFY projectsChanged)
    // -- Folder and project controls.
    // The working folder is fixed once the task is a conversation.
    Q_PROPERTY(bool workFolderLocked READ workFolderLocked NOTIFY workFolderChanged)
    Q_PROPERTY(bool canSetDefaultWorkFolder READ canSetDefaultWorkFolder NOTIFY workFolderChanged)
    // A new task offers the project picker; a conversation shows its
    // project's tag (a map of id, name, description and color), or nothing.
    Q_PROPERTY(bool showsProjectPicker READ showsProjectPicker NOTIFY projectsChanged)
    Q_PROPERTY(QVariant projectTag READ projectTag NOTIFY projectsChanged)
    // Where the folder controls' toasts go; none skips them.
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    using OptionalString = std::optional<QString>;

    explicit DaemonComposerPane(QObject *parent = nullptr);
    ~DaemonComposerPane() override;

    DaemonChatViewModel *viewModel() const { return m_model; }
    // Takes the model's stored draft for its current key as the pane's
    // starting text, as the pane is built.
    void setViewModel(DaemonChatViewModel *model);

    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool hasMessagesForChrome() const { return m_hasMessagesForChrome; }
    void setHasMessagesForChrome(bool value);
    bool ownsComposerKeyState() const { return m_ownsComposerKeyState; }
    void setOwnsComposerKeyState(bool value);
    const QList<MessageTextAnchor> &replyAnchors() const { return m_replyAnchors; }
    void setReplyAnchors(const QList<MessageTextAnchor> &anchors);
    ReplyAnchorListModel *replyAnchorSource() const { return m_replyAnchorSource; }
    void setReplyAnchorSource(ReplyAnchorListModel *source);
    QQuickItem *editor() const { return m_editor; }
    void setEditor(QQuickItem *editor);

    QString draftText() const { return m_draftText; }
    void setDraftText(const QString &text);
    const OptionalString &activeDraftKey() const { return m_activeDraftKey; }
    QVariant activeDraftKeyValue() const;
    const OptionalString &placeholderOverride() const { return m_placeholderOverride; }
    QVariant placeholderOverrideValue() const;

    QStringList placeholderPool() const;
    QString ghostSuggestion() const;
    bool isDisabled() const;
    // Why the conversation on screen takes no message: its file cannot be
    // read. Empty otherwise.
    QString unreadableReason() const;
    bool isStopDisabled() const;
    bool allowsEmptySubmit() const { return !m_replyAnchors.isEmpty(); }
    QVariant textInjection() const;
    void setTextInjection(const QVariant &value);
    QVariant attachmentInjection() const;
    void setAttachmentInjection(const QVariant &value);
    QString replyCountLabel() const;

    ComposerAgentListModel *agentRows() { return &m_agentRows; }
    QVariant selectedAgent() const;
    QVariant workFolderPath() const;
    int workFolderOrigin() const;
    bool supportsAgentDefaultCWD() const;
    QVariant composeProjectID() const;
    ComposerProjectListModel *projectRows() { return &m_projectRows; }
    bool projectsSupported() const;

    // The chat screen's pending image as the composer takes it: a
    // ComposerImageInjection as it is, or a map of id, data, filename and
    // mimeType (an image without an id gets one fixed by its content, so
    // that reading it again does not add it twice); undefined for none.
    Q_INVOKABLE QVariant imageInjectionFrom(const QVariant &value) const;

    // The pane came on screen: the draft key switch, then a pending seed.
    Q_INVOKABLE void appear();
    // Keeps the text with the conversation it was typed for when the
    // model's draft key moved.
    Q_INVOKABLE void draftKeySwitch();
    // Takes the model's pending composer seed, once.
    Q_INVOKABLE void applyComposerSeed();

    // The composer view's actions. Each asynchronous one starts a task of its
    // own that the pane neither keeps nor cancels; the returned task is for
    // callers that want to wait for it.
    QCoro::Task<> send(QString text, QList<Attachment> attachments = {},
                       std::optional<QList<ContentBlockPayload>> contentBlocks = std::nullopt);
    QCoro::Task<> forceSend(QString text, QList<Attachment> attachments = {},
                            std::optional<QList<ContentBlockPayload>> contentBlocks = std::nullopt);
    QCoro::Task<> acceptGhost();
    Q_INVOKABLE void sendFromComposer(const vantor::ComposerMessage &message);
    Q_INVOKABLE void forceSendFromComposer(const vantor::ComposerMessage &message);
    // Stop and Escape.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void acceptGhostFromComposer();
    Q_INVOKABLE void dismissGhost();
    Q_INVOKABLE void acceptReadyChanged(bool ready);
    Q_INVOKABLE void selectProject(const QVariant &projectID);

    // ---- Folder and project controls.
    bool workFolderLocked() const;
    bool canSetDefaultWorkFolder() const;
    bool showsProjectPicker() const;
    QVariant projectTag() const;
    design::ToastManager *toast() const { return m_toast; }
    void setToast(design::ToastManager *toast);
    // The ad hoc folder's revert: the agent's default when it is known,
    // else the standard folder.
    Q_INVOKABLE void revertWorkFolder();
    // Makes the ad hoc folder the agent's default on the engine; the folder
    // becomes the agent's default here once that succeeded and nothing
    // changed meanwhile.
    QCoro::Task<> setWorkFolderAsDefault();
    Q_INVOKABLE void setWorkFolderAsDefaultFromControl();
    // A folder dropped on the composer of a new task becomes its folder.
    Q_INVOKABLE void folderDropped(const QUrl &folder);
    // The project list opens: the projects are fetched again.
    Q_INVOKABLE void openProjectPicker();

    // How the pane learns whether an input method composes in its text, and
    // commits that composition. By default both go through `editor`; tests
    // may replace them.
    void setInputMethodHooks(std::function<bool()> composing, std::function<void()> commit);

Q_SIGNALS:
    void viewModelChanged();
    void focusedChanged();
    void hasMessagesForChromeChanged();
    void ownsComposerKeyStateChanged();
    void replyAnchorsChanged();
    void replyAnchorSourceChanged();
    void editorChanged();
    void draftTextChanged();
    void activeDraftKeyChanged();
    void placeholderOverrideChanged();
    void placeholderPoolChanged();
    void ghostSuggestionChanged();
    void modelStateChanged();
    void textInjectionChanged();
    void attachmentInjectionChanged();
    void agentsChanged();
    void workFolderChanged();
    void composeProjectIDChanged();
    void projectsChanged();
    void toastChanged();

    // The chat screen's actions: a send, queue or force send went through.
    void clearReplyAnchorsRequested();

private:
    enum class SendKind { sendOrQueue, forceSend };
    static QCoro::Task<> runSend(QPointer<DaemonComposerPane> pane,
                                 QPointer<DaemonChatViewModel> model, SendKind kind, QString text,
                                 QList<Attachment> attachments,
                                 std::optional<QList<ContentBlockPayload>> contentBlocks,
                                 QList<MessageTextAnchor> anchors);
    // A message the engine refused before its turn began (SendOutcome::notTaken)
    // goes back where it was typed: the composer of `draftKey`'s conversation.
    static void giveBackNotTaken(DaemonChatViewModel &model, const OptionalString &draftKey,
                                 const SendOutcome::Unsent &unsent);
    static QCoro::Task<> runAcceptGhost(QPointer<DaemonComposerPane> pane,
                                        QPointer<DaemonChatViewModel> model);
    void connectModel();
    // Tells, in the window's notices, the drafts the draft store let go.
    void tellDraftsLetGo(const QStringList &keys);
    // The folder and project controls follow the conversation and the agent.
    void connectFolderControls();
    void onDraftKeyMaybeChanged();
    // The pane's item is in no window any more.
    bool hasLeftTheScreen() const;
    bool isInputMethodComposing() const;
    void commitInputMethodComposition();
    void setActiveDraftKey(const OptionalString &key);
    void setPlaceholderOverride(const OptionalString &text);

    QPointer<DaemonChatViewModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    QPointer<QQuickItem> m_editor;
    bool m_focused = false;
    bool m_hasMessagesForChrome = false;
    bool m_ownsComposerKeyState = false;
    QList<MessageTextAnchor> m_replyAnchors;
    QPointer<ReplyAnchorListModel> m_replyAnchorSource;
    QString m_draftText;
    OptionalString m_activeDraftKey;
    OptionalString m_placeholderOverride;
    // The model's draft key as last seen, so that only a real change reacts.
    OptionalString m_observedDraftKey;
    QPointer<design::ToastManager> m_toast;
    ComposerAgentListModel m_agentRows;
    ComposerProjectListModel m_projectRows;
    std::function<bool()> m_composingProbe;
    std::function<void()> m_commitComposition;
};

} // namespace vantor

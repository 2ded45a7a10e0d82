#include "chat/screen/DaemonComposerPane.h"

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/composer/ComposerModel.h"
#include "chat/composer/ComposerShortcuts.h"
#include "chat/model/ChatComposerDrafts.h"
#include "chat/model/ChatQueuedDrafts.h"
#include "chat/model/ChatSessionWindows.h"
#include "chat/planners/QueuedDraftDrain.h"
#include "chat/screen/ComposerFolderRules.h"
#include "chat/streaming/EventTextHelpers.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "chat/transcript/TranscriptPayloadHelpers.h"
#include "core/DraftStorage.h"
#include "core/SuggestionPrompts.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QJSValue>
#include <QLocale>
#include <QQuickItem>

VANTOR_DEFINE_LOG(lcComposerPane, "composer.pane")

namespace vantor {

namespace {

using OptionalString = DaemonComposerPane::OptionalString;

QVariant optionalValue(const OptionalString &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

DaemonComposerPane::DaemonComposerPane(QObject *parent)
    : QObject(parent)
{
}

DaemonComposerPane::~DaemonComposerPane() = default;

// ---- The model.

void DaemonComposerPane::setViewModel(DaemonChatViewModel *model)
{
    if (model == m_model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    // The pane's starting values: the draft of the conversation current now.
    // They are the initial values, so no change reaction runs for them.
    m_activeDraftKey = model ? model->currentDraftKey() : std::nullopt;
    m_observedDraftKey = m_activeDraftKey;
    m_draftText = model ? model->composerDrafts()->draftText(m_activeDraftKey).value_or(QString())
                        : QString();
    m_placeholderOverride.reset();
    if (model)
        connectModel();
    Q_EMIT viewModelChanged();
    Q_EMIT activeDraftKeyChanged();
    Q_EMIT draftTextChanged();
    Q_EMIT placeholderOverrideChanged();
    Q_EMIT placeholderPoolChanged();
    Q_EMIT ghostSuggestionChanged();
    Q_EMIT modelStateChanged();
    Q_EMIT textInjectionChanged();
    Q_EMIT attachmentInjectionChanged();
    m_agentRows.setAgents(model ? model->agents() : QList<DaemonChatViewModel::AgentItem>());
    Q_EMIT agentsChanged();
    Q_EMIT workFolderChanged();
    Q_EMIT composeProjectIDChanged();
    m_projectRows.setProjects(model ? model->projectsStore().projects() : QList<ProjectEntity>());
    Q_EMIT projectsChanged();
}

void DaemonComposerPane::connectModel()
{
    using Model = DaemonChatViewModel;
    Model *model = m_model;
    const auto on = [&](auto signal, auto slot) {
        m_modelConnections.append(connect(model, signal, this, slot));
    };
    // The draft key follows the agent and the session. Several of them move
    // in one step of the model (an agent switch clears the session too), so
    // the switch runs once they all have, as one change.
    const auto keyMoved = [this] {
        QMetaObject::invokeMethod(this, &DaemonComposerPane::onDraftKeyMaybeChanged,
                                  Qt::QueuedConnection);
    };
    on(&Model::selectedAgentChanged, keyMoved);
    on(&Model::currentSessionIDChanged, keyMoved);
    ChatComposerDrafts *drafts = model->composerDrafts();
    m_modelConnections.append(connect(drafts, &ChatComposerDrafts::pendingComposerSeedChanged, this,
                                      [this] { applyComposerSeed(); }));

    const auto ghost = [this] { Q_EMIT ghostSuggestionChanged(); };
    on(&Model::selectedAgentChanged, ghost);
    on(&Model::currentSessionIDChanged, ghost);
    on(&Model::currentPendingSessionLocalIDChanged, ghost);
    m_modelConnections.append(connect(model->starterPrompts(),
                                      &ChatStarterPrompts::sessionPromptSuggestionsChanged, this,
                                      ghost));
    on(&Model::isLoadingChanged, [this] { Q_EMIT modelStateChanged(); });
    // A conversation whose file cannot be read takes no new message, and
    // says why where the person would write.
    const auto readability = [this] {
        Q_EMIT modelStateChanged();
        Q_EMIT placeholderPoolChanged();
    };
    on(&Model::currentSessionIDChanged, readability);
    m_modelConnections.append(connect(model->sessionWindows(),
                                      &ChatSessionWindows::unreadableSessionsChanged, this,
                                      readability));
    on(&Model::isCancellingChanged, [this] { Q_EMIT modelStateChanged(); });
    m_modelConnections.append(connect(drafts, &ChatComposerDrafts::composerInjectionChanged, this,
                                      [this] { Q_EMIT textInjectionChanged(); }));
    m_modelConnections.append(connect(drafts, &ChatComposerDrafts::attachmentInjectionChanged, this,
                                      [this] { Q_EMIT attachmentInjectionChanged(); }));
    m_modelConnections.append(connect(drafts, &ChatComposerDrafts::draftsLetGo, this,
                                      &DaemonComposerPane::tellDraftsLetGo));
    on(&Model::agentsChanged, [this] {
        m_agentRows.setAgents(m_model->agents());
        Q_EMIT agentsChanged();
    });
    on(&Model::selectedAgentChanged, [this] { Q_EMIT agentsChanged(); });
    on(&Model::workFolderSelectionChanged, [this] { Q_EMIT workFolderChanged(); });
    on(&Model::supportsAgentDefaultCWDChanged, [this] { Q_EMIT workFolderChanged(); });
    on(&Model::composeProjectIDChanged, [this] { Q_EMIT composeProjectIDChanged(); });
    ProjectsStore *store = &model->projectsStore();
    const auto projectsMoved = [this, store] {
        m_projectRows.setProjects(store->projects());
        Q_EMIT projectsChanged();
    };
    m_modelConnections.append(connect(store, &ProjectsStore::projectsChanged, this, projectsMoved));
    m_modelConnections.append(
            connect(store, &ProjectsStore::isSupportedChanged, this, projectsMoved));
    connectFolderControls();
}

void DaemonComposerPane::onDraftKeyMaybeChanged()
{
    if (!m_model || hasLeftTheScreen())
        return;
    const OptionalString key = m_model->currentDraftKey();
    if (key == m_observedDraftKey)
        return;
    m_observedDraftKey = key;
    draftKeySwitch();
    setPlaceholderOverride(std::nullopt);
}

// ---- Inputs.

void DaemonComposerPane::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
}

void DaemonComposerPane::setHasMessagesForChrome(bool value)
{
    if (value == m_hasMessagesForChrome)
        return;
    m_hasMessagesForChrome = value;
    Q_EMIT hasMessagesForChromeChanged();
    Q_EMIT placeholderPoolChanged();
}

void DaemonComposerPane::setOwnsComposerKeyState(bool value)
{
    if (value == m_ownsComposerKeyState)
        return;
    m_ownsComposerKeyState = value;
    Q_EMIT ownsComposerKeyStateChanged();
}

void DaemonComposerPane::setReplyAnchors(const QList<MessageTextAnchor> &anchors)
{
    if (anchors == m_replyAnchors)
        return;
    m_replyAnchors = anchors;
    Q_EMIT replyAnchorsChanged();
    Q_EMIT placeholderPoolChanged();
}

void DaemonComposerPane::setReplyAnchorSource(ReplyAnchorListModel *source)
{
    if (source == m_replyAnchorSource)
        return;
    if (m_replyAnchorSource)
        disconnect(m_replyAnchorSource, nullptr, this, nullptr);
    m_replyAnchorSource = source;
    if (source) {
        connect(source, &ReplyAnchorListModel::anchorsChanged, this,
                [this, source] { setReplyAnchors(source->anchors()); });
        connect(source, &QObject::destroyed, this, [this] { setReplyAnchors({}); });
    }
    setReplyAnchors(source ? source->anchors() : QList<MessageTextAnchor>());
    Q_EMIT replyAnchorSourceChanged();
}

void DaemonComposerPane::setEditor(QQuickItem *editor)
{
    if (editor == m_editor)
        return;
    m_editor = editor;
    Q_EMIT editorChanged();
}

void DaemonComposerPane::tellDraftsLetGo(const QStringList &keys)
{
    if (!m_toast || !m_model)
        return;
    const QString most = QLocale().toString(
            m_model->draftStorage() ? m_model->draftStorage()->config().maxEntries : 0);
    static constexpr QStringView sessionPrefix = u"session:";
    for (const QString &key : keys) {
        const OptionalString title = key.startsWith(sessionPrefix)
                ? m_model->sessionTitle(key.mid(sessionPrefix.size()))
                : std::nullopt;
        if (title && !title->trimmed().isEmpty()) {
            //: A conversation's unsent draft was dropped to keep the number
            //: of drafts within its bound. %1: that bound, %2: the
            //: conversation's title.
            //% "Drafts are kept for at most %1 conversations: the draft of “%2”, the one written
            // to longest ago, was let go."
            m_toast->show(qtTrId("Composer.Drafts.LetGo.Named").arg(most, title->trimmed()));
        } else {
            //: The same without a title to name. %1: the bound.
            //% "Drafts are kept for at most %1 conversations: the one written to longest ago was
            // let go."
            m_toast->show(qtTrId("Composer.Drafts.LetGo").arg(most));
        }
    }
}

// ---- The pane's own values.

void DaemonComposerPane::setDraftText(const QString &text)
{
    if (text == m_draftText)
        return;
    m_draftText = text;
    Q_EMIT draftTextChanged();
    // Every change is kept under the key the text belongs to, so a switch of
    // conversation never loses typed text.
    if (m_model)
        m_model->composerDrafts()->setDraftText(text, m_activeDraftKey);
    if (m_placeholderOverride && !text.isEmpty())
        setPlaceholderOverride(std::nullopt);
}

QVariant DaemonComposerPane::activeDraftKeyValue() const
{
    return optionalValue(m_activeDraftKey);
}

void DaemonComposerPane::setActiveDraftKey(const OptionalString &key)
{
    if (key == m_activeDraftKey)
        return;
    m_activeDraftKey = key;
    Q_EMIT activeDraftKeyChanged();
}

QVariant DaemonComposerPane::placeholderOverrideValue() const
{
    return optionalValue(m_placeholderOverride);
}

void DaemonComposerPane::setPlaceholderOverride(const OptionalString &text)
{
    if (text == m_placeholderOverride)
        return;
    m_placeholderOverride = text;
    Q_EMIT placeholderOverrideChanged();
    Q_EMIT placeholderPoolChanged();
}

// ---- What the composer view is given.

QStringList DaemonComposerPane::placeholderPool() const
{
    if (!unreadableReason().isEmpty())
        return {EventTextHelpers::localized(
                "session.unreadable.placeholder",
                u"This conversation takes no new messages: start a new task to go on.")};
    if (!m_replyAnchors.isEmpty())
        return {EventTextHelpers::localized("Conversation.Reply.ComposerPlaceholder",
                                            u"Add more context, or just send…")};
    if (m_placeholderOverride)
        return {*m_placeholderOverride};
    if (m_hasMessagesForChrome)
        return {EventTextHelpers::localized("Add direction…", u"Add direction…")};
    return SuggestionPrompts::resolvedPlaceholders();
}

QString DaemonComposerPane::ghostSuggestion() const
{
    if (!m_model)
        return QString();
    const OptionalString key = m_model->currentSessionScopeKey();
    if (!key)
        return QString();
    return m_model->starterPrompts()->sessionPromptSuggestions().value(key).value_or(QString());
}

bool DaemonComposerPane::isDisabled() const
{
    return m_model && (m_model->isLoading() || !unreadableReason().isEmpty());
}

QString DaemonComposerPane::unreadableReason() const
{
    if (!m_model || !m_model->currentSessionID())
        return {};
    return m_model->sessionWindows()->readFailureOf(*m_model->currentSessionID());
}

bool DaemonComposerPane::isStopDisabled() const
{
    return m_model && m_model->isCancelling();
}

QVariant DaemonComposerPane::textInjection() const
{
    if (!m_model || !m_model->composerDrafts()->composerInjection())
        return QVariant();
    return QVariant::fromValue(*m_model->composerDrafts()->composerInjection());
}

void DaemonComposerPane::setTextInjection(const QVariant &value)
{
    if (!m_model)
        return;
    m_model->composerDrafts()->setComposerInjection(
            value.canConvert<ComposerTextInjection>()
                    ? std::optional(value.value<ComposerTextInjection>())
                    : std::nullopt);
}

QVariant DaemonComposerPane::attachmentInjection() const
{
    if (!m_model || !m_model->composerDrafts()->attachmentInjection())
        return QVariant();
    return QVariant::fromValue(*m_model->composerDrafts()->attachmentInjection());
}

void DaemonComposerPane::setAttachmentInjection(const QVariant &value)
{
    if (!m_model)
        return;
    m_model->composerDrafts()->setAttachmentInjection(
            value.canConvert<ComposerAttachmentInjection>()
                    ? std::optional(value.value<ComposerAttachmentInjection>())
                    : std::nullopt);
}

QVariant DaemonComposerPane::imageInjectionFrom(const QVariant &value) const
{
    if (value.canConvert<ComposerImageInjection>())
        return QVariant::fromValue(value.value<ComposerImageInjection>());
    const QVariantMap map = value.canConvert<QJSValue>()
            ? value.value<QJSValue>().toVariant().toMap()
            : value.toMap();
    const QByteArray data = map.value(QStringLiteral("data")).toByteArray();
    if (data.isEmpty())
        return QVariant();
    ComposerImageInjection injection;
    injection.data = data;
    injection.filename = map.value(QStringLiteral("filename")).toString();
    injection.mimeType = map.value(QStringLiteral("mimeType")).toString();
    injection.id = QUuid::fromString(map.value(QStringLiteral("id")).toString());
    if (injection.id.isNull())
        injection.id = QUuid::createUuidV5(QUuid(), injection.filename.toUtf8() + '\0' + data);
    return QVariant::fromValue(injection);
}

QString DaemonComposerPane::replyCountLabel() const
{
    return vantor::replyCountLabel(m_replyAnchors.size());
}

// ---- What the accessory controls are given.

QVariant DaemonComposerPane::selectedAgent() const
{
    if (!m_model || !m_model->selectedAgent())
        return QVariant();
    return AgentAvatarImages::agentToVariant(*m_model->selectedAgent());
}

QVariant DaemonComposerPane::workFolderPath() const
{
    return m_model ? optionalValue(ComposerFolderRules::shownSelection(*m_model).path) : QVariant();
}

int DaemonComposerPane::workFolderOrigin() const
{
    return m_model ? int(ComposerFolderRules::shownSelection(*m_model).origin) : 0;
}

bool DaemonComposerPane::supportsAgentDefaultCWD() const
{
    return m_model && m_model->supportsAgentDefaultCWD();
}

QVariant DaemonComposerPane::composeProjectID() const
{
    return m_model ? optionalValue(m_model->composeProjectID()) : QVariant();
}

bool DaemonComposerPane::projectsSupported() const
{
    return m_model && m_model->projectsStore().isSupported();
}

void DaemonComposerPane::selectProject(const QVariant &projectID)
{
    if (!m_model)
        return;
    const bool none = !projectID.isValid() || projectID.isNull();
    m_model->applyComposeProjectID(none ? std::nullopt : OptionalString(projectID.toString()));
}

// ---- Reactions.

void DaemonComposerPane::appear()
{
    draftKeySwitch();
    applyComposerSeed();
}

bool DaemonComposerPane::hasLeftTheScreen() const
{
    // A composer on its way out (the new-task pane once the task's first
    // message is sent) is taken out of its window at once and destroyed
    // later. Until then it would still answer a move of the draft key: with
    // its emptied text it would use up the new task's carry into its
    // session, and the text typed meanwhile in the composer that took over
    // would stay behind under the new task.
    const auto *item = qobject_cast<const QQuickItem *>(parent());
    return item && !item->window();
}

void DaemonComposerPane::draftKeySwitch()
{
    if (!m_model)
        return;
    const OptionalString newKey = m_model->currentDraftKey();
    const OptionalString oldKey = m_activeDraftKey;
    m_observedDraftKey = newKey;
    if (newKey == oldKey)
        return;

    // An open input method composition is finished first: its text belongs
    // to the conversation it was typed in, and it reaches `draftText` (and
    // with it the old key's draft) before the key moves.
    if (isInputMethodComposing())
        commitInputMethodComposition();

    m_model->composerDrafts()->setDraftText(m_draftText, oldKey);
    setActiveDraftKey(newKey);

    const bool carried = ComposerDraftKey::carriesDraft(oldKey, newKey)
            || m_model->composerDrafts()->consumeAuthorizedComposerDraftCarry(oldKey, newKey);
    if (!m_draftText.isEmpty() && carried) {
        m_model->composerDrafts()->setDraftText(m_draftText, newKey);
        // Without an old key the text was kept under the transient key.
        m_model->composerDrafts()->setDraftText(QString(), oldKey);
        return;
    }
    // A composition that could not be committed keeps its text in the
    // editor; it is kept for the new conversation too, but never over a
    // draft that conversation already has.
    if (!m_draftText.isEmpty() && isInputMethodComposing()
        && m_model->composerDrafts()->draftText(newKey).value_or(QString()).isEmpty()) {
        m_model->composerDrafts()->setDraftText(m_draftText, newKey);
        return;
    }
    setDraftText(m_model->composerDrafts()->draftText(newKey).value_or(QString()));
}

void DaemonComposerPane::applyComposerSeed()
{
    if (!m_model)
        return;
    const std::optional<DaemonChatViewModel::ComposerSeed> seed =
            m_model->composerDrafts()->pendingComposerSeed();
    if (!seed)
        return;
    m_model->composerDrafts()->setPendingComposerSeed(std::nullopt);
    // The placeholder goes first: text that the fill puts into the composer
    // ends it as any typed text does.
    if (seed->placeholder)
        setPlaceholderOverride(seed->placeholder);
    if (seed->fill)
        m_model->composerDrafts()->setComposerInjection(ComposerTextInjection::create(*seed->fill));
    if (seed->focus)
        setFocused(true);
}

// ---- Input method.

void DaemonComposerPane::setInputMethodHooks(std::function<bool()> composing,
                                             std::function<void()> commit)
{
    m_composingProbe = std::move(composing);
    m_commitComposition = std::move(commit);
}

bool DaemonComposerPane::isInputMethodComposing() const
{
    if (m_composingProbe)
        return m_composingProbe();
    return m_focused && m_editor && m_editor->property("inputMethodComposing").toBool();
}

void DaemonComposerPane::commitInputMethodComposition()
{
    if (m_commitComposition) {
        m_commitComposition();
        return;
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::inputMethod()->commit();
    // Without an input method service the composition stays open: its text
    // is committed as shown, as the service would.
    QQuickItem *editor = m_editor;
    if (!editor || !editor->property("inputMethodComposing").toBool())
        return;
    QInputMethodEvent event;
    event.setCommitString(editor->property("preeditText").toString());
    QCoreApplication::sendEvent(editor, &event);
}

// ---- Send, queue, force send, stop and the ghost suggestion.

QCoro::Task<> DaemonComposerPane::send(QString text, QList<Attachment> attachments,
                                       std::optional<QList<ContentBlockPayload>> contentBlocks)
{
    if (!m_model)
        return runSend(this, nullptr, SendKind::sendOrQueue, {}, {}, {}, {});
    m_model->setScrollTrigger(m_model->scrollTrigger() + 1);
    const QString message = ConversationReplyPrompt::composeFromAnchors(text, m_replyAnchors);
    return runSend(this, m_model, SendKind::sendOrQueue, message, std::move(attachments),
                   std::move(contentBlocks), m_replyAnchors);
}

QCoro::Task<> DaemonComposerPane::forceSend(QString text, QList<Attachment> attachments,
                                            std::optional<QList<ContentBlockPayload>> contentBlocks)
{
    if (!m_model)
        return runSend(this, nullptr, SendKind::forceSend, {}, {}, {}, {});
    m_model->setScrollTrigger(m_model->scrollTrigger() + 1);
    const QString message = ConversationReplyPrompt::composeFromAnchors(text, m_replyAnchors);
    return runSend(this, m_model, SendKind::forceSend, message, std::move(attachments),
                   std::move(contentBlocks), m_replyAnchors);
}

QCoro::Task<> DaemonComposerPane::runSend(QPointer<DaemonComposerPane> pane,
                                          QPointer<DaemonChatViewModel> model, SendKind kind,
                                          QString text, QList<Attachment> attachments,
                                          std::optional<QList<ContentBlockPayload>> contentBlocks,
                                          QList<MessageTextAnchor> anchors)
{
    if (!model)
        co_return;
    const OptionalString draftKey = model->currentDraftKey();
    SendOutcome outcome;
    try {
        if (kind == SendKind::forceSend) {
            QCoro::Task<SendOutcome> sending =
                    model->turnRunner()->forceSendQueuedDrafts(text, attachments, contentBlocks);
            outcome = co_await std::move(sending);
        } else if (model->isSending() || model->turnRunner()->isPreparingSend()) {
            // A message sent while the one before is still getting ready to
            // go is queued behind it, not refused (and lost with the
            // composer emptied for it).
            QCoro::Task<SendOutcome> queueing = model->turnRunner()->enqueueDraftMessage(
                    text, attachments, contentBlocks, anchors);
            outcome = co_await std::move(queueing);
        } else {
            QCoro::Task<SendOutcome> sending =
                    model->turnRunner()->sendMessage(text, attachments, contentBlocks);
            outcome = co_await std::move(sending);
        }
    } catch (...) {
        outcome = SendOutcome::failure(std::current_exception());
    }
    // Decided by the operation's own result: the model's `error` may already
    // have been shown and cleared by the time the send ends.
    if (outcome.succeeded() && pane)
        Q_EMIT pane->clearReplyAnchorsRequested();
    if (!outcome.succeeded() && outcome.notTaken && model)
        giveBackNotTaken(*model, draftKey, *outcome.notTaken);
}

void DaemonComposerPane::giveBackNotTaken(DaemonChatViewModel &model,
                                          const OptionalString &draftKey,
                                          const SendOutcome::Unsent &unsent)
{
    // The composer emptied itself as it sent: the words go back into it,
    // before what was typed since, as queued messages taken back do, with
    // their attachments (the passages they replied to stayed with the
    // composer).
    if (model.currentDraftKey() == draftKey) {
        model.queuedDrafts()->restoreQueuedDraftsToComposer(
                {DaemonChatViewModel::QueuedDraftMessage::create(
                        unsent.text, unsent.attachments, unsent.contentBlocks, model.clock().now(),
                        model.currentSessionID())});
        return;
    }
    // Another conversation is on screen by now: its own draft takes them.
    if (!draftKey)
        return;
    const QString words = ConversationReplyPrompt::stripReplies(unsent.text);
    const QString existing = model.composerDrafts()->draftText(*draftKey).value_or(QString());
    model.composerDrafts()->setDraftText(QueuedDraftJoinPlanner::join({words}, existing),
                                         *draftKey);
}

void DaemonComposerPane::sendFromComposer(const ComposerMessage &message)
{
    send(message.text, message.attachments, message.contentBlocks);
}

void DaemonComposerPane::forceSendFromComposer(const ComposerMessage &message)
{
    forceSend(message.text, message.attachments, message.contentBlocks);
}

void DaemonComposerPane::stop()
{
    // The engine's cancel goes out from a task of its own; the stop does not
    // wait for it.
    if (m_model)
        m_model->turnRunner()->stopCurrentTurn(false, true, false);
}

QCoro::Task<> DaemonComposerPane::acceptGhost()
{
    return runAcceptGhost(this, m_model);
}

void DaemonComposerPane::acceptGhostFromComposer()
{
    acceptGhost();
}

QCoro::Task<> DaemonComposerPane::runAcceptGhost(QPointer<DaemonComposerPane> pane,
                                                 QPointer<DaemonChatViewModel> model)
{
    if (!model)
        co_return;
    QCoro::Task<OptionalString> accepting = model->starterPrompts()->acceptPromptSuggestion();
    const OptionalString text = co_await std::move(accepting);
    if (!text || !model)
        co_return;
    model->composerDrafts()->setComposerInjection(ComposerTextInjection::create(*text));
    if (pane)
        pane->setFocused(true);
}

void DaemonComposerPane::dismissGhost()
{
    if (m_model)
        m_model->starterPrompts()->dismissPromptSuggestion();
}

void DaemonComposerPane::acceptReadyChanged(bool ready)
{
    if (m_ownsComposerKeyState)
        ComposerKeyState::shared().setCanAcceptGhost(ready);
}

} // namespace vantor

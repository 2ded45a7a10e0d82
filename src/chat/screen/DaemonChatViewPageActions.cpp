#include "chat/screen/DaemonChatView.h"

#include "platform/Error.h"

#include "chat/transcript/ConversationReplyPrompt.h"
#include "chat/transcript/MessageActions.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "design/theme/ChatWebViewTheme.h"
#include "platform/Log.h"

#include <QPointer>

#include <algorithm>

namespace vantor {

namespace {

VANTOR_DEFINE_LOG(lcChatActions, "chat.screen.actions")

using Model = DaemonChatViewModel;
using OptionalString = std::optional<QString>;

// Every task below runs to its end on its own: nothing keeps or cancels it.
// Each holds the screen, the model and the page weakly and looks at them
// again after every wait, so that a screen rebuilt meanwhile is left alone
// and the model (which outlives screens) carries the outcome to the new one.

const Message *findMessage(const QList<Message> &messages, const QString &id)
{
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [&](const Message &message) { return message.id == id; });
    return found == messages.cend() ? nullptr : &*found;
}

// The message whose card asks the question `requestID`; null for none.
const Message *questionMessage(const QList<Message> &messages, const QString &requestID)
{
    const auto found = std::find_if(messages.cbegin(), messages.cend(), [&](const Message &m) {
        return m.agentAction && m.agentAction->question
                && m.agentAction->question->requestID == requestID;
    });
    return found == messages.cend() ? nullptr : &*found;
}

bool carriesApproval(const QList<Message> &messages, const QString &requestID)
{
    return std::any_of(messages.cbegin(), messages.cend(), [&](const Message &m) {
        return m.agentAction && m.agentAction->approval
                && m.agentAction->approval->requestID == requestID;
    });
}

bool approvalSettled(const Model &model, const QString &requestID)
{
    return model.requestAnswers()->resolvedRequestIDs().contains(requestID)
            || model.requestAnswers()->pendingApprovalRequestIDs().contains(requestID);
}

bool questionSettled(const Model &model, const QString &requestID)
{
    return model.requestAnswers()->resolvedQuestionRequestIDs().contains(requestID)
            || model.requestAnswers()->pendingQuestionRequestIDs().contains(requestID);
}

bool isApprovalDecision(const QString &decision)
{
    return decision == u"allow" || decision == u"always_allow" || decision == u"deny";
}

bool isQuestionAction(const QString &action)
{
    return action == u"answer" || action == u"decline";
}

// An answer gives every question of its card at least one value that is not
// blank: one that skips a question would be sent as answered.
bool answersEveryQuestion(const QuestionInfo &info,
                          const QList<PageActions::QuestionAnswer> &answers)
{
    return std::all_of(info.questions.cbegin(), info.questions.cend(), [&](const Question &q) {
        return std::any_of(answers.cbegin(), answers.cend(), [&](const auto &answer) {
            return answer.id == q.id
                    && std::any_of(answer.values.cbegin(), answer.values.cend(),
                                   [](const QString &value) { return !value.trimmed().isEmpty(); });
        });
    });
}

void logDropped(const char *what, const QString &requestID, const QString &value)
{
    qCWarning(lcChatActions).noquote() << QString(
            platform::LogLine(QStringLiteral("chat-actions"), QStringLiteral("page answer dropped"))
                    .kv(u"kind", QString::fromLatin1(what))
                    .kv(u"request", requestID)
                    .kv(u"value", value));
}

// The page's theme follows the application's appearance; a page that is up
// takes it at once.
void rebuildPageTheme(const QPointer<DaemonChatView> &view,
                      const QPointer<MessageWebViewModel> &page)
{
    if (!page)
        return;
    page->themeJSON = design::ChatWebViewTheme::makeThemeJSON();
    const std::shared_ptr<TranscriptPage> transcript =
            view ? view->actionPage(page) : std::shared_ptr<TranscriptPage>();
    if (transcript && transcript->isAttached())
        transcript->injectTheme();
}

// ---- Tasks.

QCoro::Task<> runLoadEarlier(QPointer<Model> model)
{
    if (!model)
        co_return;
    QCoro::Task<> loading = model->sessionWindows()->loadEarlierSessionMessages();
    co_await std::move(loading);
}

QCoro::Task<> runEditAndResend(QPointer<Model> model, Message message, QString text)
{
    if (!model)
        co_return;
    QCoro::Task<> editing =
            model->turnRunner()->editMessageAndResend(std::move(message), std::move(text));
    co_await std::move(editing);
}

QCoro::Task<> runBranch(QPointer<DaemonChatView> view, QPointer<Model> model,
                        QPointer<design::ToastManager> toast, QString messageID,
                        OptionalString targetAgent)
{
    if (!model)
        co_return;
    QCoro::Task<Model::AnswerOutcome> branching =
            model->branching()->branchConversation(std::move(messageID), std::move(targetAgent));
    const Model::AnswerOutcome outcome = co_await std::move(branching);
    // Judged by the call's own result: the error toast may have cleared the
    // model's `error` already.
    if (!outcome.succeeded())
        co_return;
    // The toast manager belongs to the window, not to the screen: it shows
    // the outcome even when the screen was rebuilt meanwhile.
    design::ToastManager *shown = view && view->toast() ? view->toast() : toast.data();
    if (shown)
        shown->show(qtTrId("Conversation.Branch.Toast"));
}

QCoro::Task<> runReplyAnchorSend(QPointer<DaemonChatView> view, QPointer<Model> model, QString text,
                                 QList<MessageTextAnchor> anchors, OptionalString draftKey)
{
    if (!model)
        co_return;
    const QString message = ConversationReplyPrompt::composeFromAnchors(text, anchors);
    SendOutcome outcome;
    try {
        if (model->isSending()) {
            QCoro::Task<SendOutcome> queueing =
                    model->turnRunner()->enqueueDraftMessage(message, {}, std::nullopt, anchors);
            outcome = co_await std::move(queueing);
        } else {
            QCoro::Task<SendOutcome> sending = model->turnRunner()->sendMessage(message);
            outcome = co_await std::move(sending);
        }
    } catch (...) {
        outcome = SendOutcome::failure(std::current_exception());
    }
    if (!outcome.succeeded()) {
        // The passages and the draft stay for another try.
        qCInfo(lcChatActions).noquote() << QString(
                platform::LogLine(QStringLiteral("chat-actions"), QStringLiteral("reply not sent"))
                        .kv(u"error", describeError(outcome.error)));
        co_return;
    }
    // Only the passages that went out leave the composer: one added while
    // the turn ran stays for the next message.
    if (view) {
        QList<MessageTextAnchor> remaining = view->replyAnchors();
        remaining.removeIf([&](const MessageTextAnchor &anchor) {
            return std::any_of(anchors.cbegin(), anchors.cend(),
                               [&](const MessageTextAnchor &sent) { return sent.id == anchor.id; });
        });
        view->setReplyAnchors(std::move(remaining));
    }
    if (!model || !draftKey)
        co_return;
    // The composer is emptied only while it still shows the conversation
    // the reply went to and holds nothing typed since.
    const OptionalString current = model->composerDrafts()->draftText(*draftKey);
    const bool untouched = !current || current->trimmed().isEmpty() || current->trimmed() == text;
    if (model->currentDraftKey() == draftKey && untouched)
        model->composerDrafts()->setComposerInjection(ComposerTextInjection::create(QString()));
    if (untouched)
        model->composerDrafts()->forgetComposerDraft(*draftKey);
}

QCoro::Task<> runApproval(QPointer<DaemonChatView> view, QPointer<Model> model, QString requestID,
                          QString decision)
{
    if (!model)
        co_return;
    QCoro::Task<Model::AnswerOutcome> answering =
            model->requestReplies()->respondToApproval(requestID, decision);
    const Model::AnswerOutcome outcome = co_await std::move(answering);
    // A refused decision leaves the page as it is.
    if (outcome.succeeded() && view)
        view->notifyApprovalResolved(requestID);
}

QCoro::Task<> runQuestion(QPointer<DaemonChatView> view, QPointer<Model> model,
                          QPointer<MessageWebViewModel> page,
                          std::shared_ptr<TranscriptPage> installedPage, QString requestID,
                          QString action, QList<std::pair<QString, QStringList>> answers)
{
    if (!model)
        co_return;
    QCoro::Task<Model::AnswerOutcome> answering =
            model->requestReplies()->answerQuestion(requestID, action, std::move(answers));
    const Model::AnswerOutcome outcome = co_await std::move(answering);
    if (outcome.succeeded()) {
        if (view)
            view->notifyApprovalResolved(requestID);
        co_return;
    }
    if (!model)
        co_return;
    // The page shows the card as answered: it gets the message again, with
    // the question open, so that it can be answered once more. A screen
    // rebuilt meanwhile loads its page from the model and shows it open.
    MessageWebViewModel *target = view ? view->activeWebViewModel() : page.data();
    const Message *message = questionMessage(model->messages(), requestID);
    if (!target || !message)
        co_return;
    const std::shared_ptr<TranscriptPage> transcript =
            view ? view->actionPage(target) : std::move(installedPage);
    if (transcript && transcript->isAttached())
        transcript->updateMessage(message->id, target->messagePayloadJSON(*message));
}

} // namespace

std::shared_ptr<TranscriptPage> DaemonChatView::actionPage(MessageWebViewModel *model) const
{
    if (!model)
        return nullptr;
    if (m_testPage && model == activeWebViewModel())
        return m_testPage;
    return std::make_shared<CoordinatorTranscriptPage>(model);
}

// The actions of the main transcript page: the resource preview, the theme,
// the page-ready resync, earlier history, edit, retry, branching, reply
// anchors, the side chat from a selection, approvals and questions, the
// scroll and image-preview mirrors and the page's providers.
void DaemonChatView::installMainPageActions(MessageWebViewModel &model)
{
    const QPointer<DaemonChatView> view(this);
    const QPointer<MessageWebViewModel> page(&model);
    // The chat session model as it is now: a screen given another model
    // installs its actions again.
    const QPointer<Model> chat = m_viewModel;

    model.onReady = [view, chat, page] {
        if (!view || !page)
            return;
        view->setIsImagePreviewOpen(false);
        if (!chat)
            return;
        view->handleSelectedAgentChange(chat->selectedAgent());
        const std::shared_ptr<TranscriptPage> transcript = view->actionPage(page);
        if (!transcript || !transcript->isAttached())
            return;
        transcript->callJS(TranscriptScripts::streamingState(chat->isSending()));
        // A turn waiting for the user's answer is not thinking.
        transcript->callJS(TranscriptScripts::processingIndicator(
                chat->streamingStatus().has_value()
                && !chat->requestReplies()->isAwaitingUserAnswer()));
    };
    model.rebuildTheme = [view, page] { rebuildPageTheme(view, page); };
    model.onPreviewResource = [view](const QString &resourceID) {
        if (view)
            view->previewResource(resourceID);
    };
    model.onLoadEarlier = [chat] { runLoadEarlier(chat); };
    model.onEdit = [chat](const QString &messageID, const QString &text) {
        // The page's editor sends its text trimmed and never blank; a blank
        // one from anywhere else would wipe the message, and is dropped.
        const QString edited = text.trimmed();
        if (!chat || edited.isEmpty())
            return;
        if (const Message *message = findMessage(chat->messages(), messageID))
            runEditAndResend(chat, *message, edited);
    };
    // Under a reply, the person's message before it is sent again: the
    // engine makes a message's answer anew from the message.
    model.onRetry = [chat](const QString &messageID) {
        if (!chat)
            return;
        if (const Message *message = MessageActions::retriedMessage(chat->messages(), messageID))
            runEditAndResend(chat, *message, message->content);
    };
    model.onBranch = [view, chat](const QString &messageID) {
        runBranch(view, chat, view ? view->toast() : nullptr, messageID, std::nullopt);
    };
    model.onBranchToAgent = [view, chat](const QString &messageID, const QString &agent) {
        runBranch(view, chat, view ? view->toast() : nullptr, messageID, agent);
    };
    model.onReplyAnchor = [view](const MessageTextAnchor &anchor) {
        if (!view)
            return;
        const QList<MessageTextAnchor> &anchors = view->replyAnchors();
        if (std::any_of(anchors.cbegin(), anchors.cend(),
                        [&](const MessageTextAnchor &a) { return a.id == anchor.id; }))
            return;
        QList<MessageTextAnchor> next = anchors;
        next.append(anchor);
        view->setReplyAnchors(std::move(next));
        view->setComposerFocused(true);
    };
    model.onReplyAnchorSend = [view, chat](const MessageTextAnchor &anchor) {
        if (!view || !chat)
            return;
        const QList<MessageTextAnchor> &current = view->replyAnchors();
        if (std::any_of(current.cbegin(), current.cend(),
                        [&](const MessageTextAnchor &a) { return a.id == anchor.id; }))
            return;
        QList<MessageTextAnchor> anchors = current;
        anchors.append(anchor);
        view->setReplyAnchors(anchors);
        const OptionalString draftKey = chat->currentDraftKey();
        const QString text =
                chat->composerDrafts()->draftText(draftKey).value_or(QString()).trimmed();
        chat->setScrollTrigger(chat->scrollTrigger() + 1);
        runReplyAnchorSend(view, chat, text, std::move(anchors), draftKey);
    };
    model.onSideChatAnchor = [view](const MessageTextAnchor &anchor) {
        if (view)
            view->openSideChatFromSelection(anchor);
    };
    model.onApproval = [view, chat](const QString &requestID, const QString &decision) {
        if (!chat)
            return;
        // Only a card of the conversation on screen that is still open, and
        // only with one of its three decisions: the page shows agent text.
        if (!isApprovalDecision(decision) || !carriesApproval(chat->messages(), requestID)
            || approvalSettled(*chat, requestID)) {
            logDropped("approval", requestID, decision);
            return;
        }
        runApproval(view, chat, requestID, decision);
    };
    // The page a question answer that failed is redrawn on when the screen
    // is gone by then (a page model the host keeps outlives the screen).
    const std::shared_ptr<TranscriptPage> installedPage = actionPage(&model);
    model.onQuestion = [view, chat, page,
                        installedPage](const QString &requestID, const QString &action,
                                       const QList<PageActions::QuestionAnswer> &answers) {
        if (!chat)
            return;
        const Message *asked = questionMessage(chat->messages(), requestID);
        if (!isQuestionAction(action) || !asked || questionSettled(*chat, requestID)
            || (action == u"answer"
                && !answersEveryQuestion(*asked->agentAction->question, answers))) {
            logDropped("question", requestID, action);
            return;
        }
        QList<std::pair<QString, QStringList>> values;
        values.reserve(answers.size());
        for (const PageActions::QuestionAnswer &answer : answers)
            values.append({answer.id, answer.values});
        runQuestion(view, chat, page, installedPage, requestID, action, std::move(values));
    };
    model.onKeyboardReturned = [view] {
        if (view)
            view->setComposerFocused(true);
    };
    model.onScrollStateChanged = [chat](bool atBottom) {
        if (chat && chat->isAtBottom() != atBottom)
            chat->setIsAtBottom(atBottom);
    };
    model.onImagePreviewVisibilityChanged = [view](bool open) {
        if (view)
            view->setIsImagePreviewOpen(open);
    };

    model.canRetryProvider = [chat, webModel = QPointer<MessageWebViewModel>(&model)](
                                     const QString &messageID) {
        if (!chat)
            return false;
        const OptionalString session = webModel && webModel->sessionBeingPrepared
                ? webModel->sessionBeingPrepared
                : chat->currentSessionID();
        if (!session || session->isEmpty() || !Model::isPersistedMessageID(messageID, session))
            return false;
        const QList<Message> &messages = webModel && webModel->messagesBeingPrepared
                ? *webModel->messagesBeingPrepared
                : chat->messages();
        const Message *retried = MessageActions::retriedMessage(messages, messageID);
        return retried && Model::isPersistedMessageID(retried->id, session);
    };
    model.canBranchProvider = [chat](const QString &messageID) {
        return chat && chat->supportsConversationContextActions() && !chat->isSending()
                && chat->branching()->canBranchConversation(messageID);
    };
    model.citationsProvider = [chat](const QString &messageID) {
        return chat ? chat->messageCitations().value(messageID) : QList<ParsedCitation>();
    };
    // A request whose answer is on its way already counts as answered.
    model.approvalResolvedProvider = [chat](const QString &requestID) {
        return chat && approvalSettled(*chat, requestID);
    };
    model.questionResolvedProvider = [chat](const QString &requestID) {
        return chat && questionSettled(*chat, requestID);
    };
    model.approvalDecisionProvider = [chat](const QString &requestID) -> std::optional<QString> {
        if (!chat || !chat->requestAnswers()->approvalDecisions().contains(requestID))
            return std::nullopt;
        return chat->requestAnswers()->approvalDecisions().value(requestID);
    };
    model.questionAnswersProvider = [chat](const QString &requestID)
            -> std::optional<QList<std::pair<QString, QStringList>>> {
        if (!chat || !chat->requestAnswers()->questionAnswers().contains(requestID))
            return std::nullopt;
        return chat->requestAnswers()->questionAnswers().value(requestID);
    };
}

// The actions of the side chat's page: its theme and the quote of a side
// chat message into the composer.
void DaemonChatView::installSideChatPageActions(MessageWebViewModel &model)
{
    const QPointer<DaemonChatView> view(this);
    const QPointer<MessageWebViewModel> page(&model);
    const QPointer<Model> chat = m_viewModel;
    model.rebuildTheme = [view, page] { rebuildPageTheme(view, page); };
    model.onQuoteToComposer = [view, chat](const QString &messageID) {
        if (!view || !chat)
            return;
        if (const OptionalString content = view->sideChatState()->webMessageContent(messageID))
            chat->appendToComposer(*content);
    };
}

// ---- The folder chooser before the first message.

void DaemonChatView::pickWorkFolder()
{
    if (!m_viewModel || m_viewModel->isInConversation())
        return;
    Q_EMIT workFolderChooserRequested();
}

void DaemonChatView::chooseWorkFolder(const QUrl &folder)
{
    // The conversation may have started while the chooser was open: its
    // folder is then fixed.
    if (!m_viewModel || m_viewModel->isInConversation() || !folder.isLocalFile())
        return;
    const QString path = folder.toLocalFile();
    if (path.isEmpty())
        return;
    m_viewModel->setWorkFolderSelection({path, Model::WorkFolderOrigin::adHoc});
}

} // namespace vantor

/*
 * Connects one side chat state to a web transcript and a composer field. Record changes in the
 * state become patches to the transcript page once `appear` has run; before that, only the
 * remembered list of shown records moves on. In the other direction, the trimmed draft and the
 * approval decisions go to coroutines that nobody awaits, so their failures end in the log. All
 * three models are held by guarded pointers and tested before use, since the view sets them one by
 * one.
 */
#include "chat/sidechat/ConversationSideChatPanelModel.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/planners/MessageListUpdatePlanner.h"
#include "chat/sidechat/ConversationSideChatState.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "platform/Log.h"

#include <type_traits>

namespace vantor {

namespace {

VANTOR_DEFINE_LOG(lcSideChatPanel, "sidechat")

// Runs a panel task to its end without anyone awaiting it; a failure
// becomes a log line.
QCoro::Task<> runPanelTask(QCoro::Task<> task, const char *what)
{
    // An exception thrown inside the task is rethrown at this await. Callers drop the task
    // returned from here, so without the catch the failure would pass unseen.
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(lcSideChatPanel).noquote()
                << QStringLiteral("sidechat: %1 failed error=%2")
                           .arg(QLatin1String(what), QString::fromUtf8(error.what()));
    }
}

// The arguments are taken by value so that the coroutine frame owns them during the wait;
// references to the caller's locals would dangle by then. `state` is tested after the wait,
// because the side chat may have gone while the engine was answering.
QCoro::Task<> answerSideChatApproval(QPointer<ConversationSideChatState> state,
                                     QPointer<DaemonChatViewModel> chat,
                                     SideChatApprovalRequest request, QString decision)
{
    if (!chat)
        co_return;
    const DaemonChatViewModel::AnswerOutcome outcome =
            co_await chat->requestReplies()->respondToApproval(request.requestID, decision);
    // A refused answer leaves the card to be answered again; the chat model
    // shows why through its own error text.
    if (outcome.succeeded() && state)
        state->dismissPendingApproval(request.requestID);
}

QCoro::Task<> sendSideChatQuestion(QPointer<ConversationSideChatState> state,
                                   QPointer<DaemonChatViewModel> chat, QString text)
{
    if (!state || !chat)
        co_return;
    DaemonChatViewModel *model = chat.data();
    co_await state->send(text, model);
}

} // namespace

ConversationSideChatPanelModel::ConversationSideChatPanelModel(QObject *parent)
    : QObject(parent)
{
}

ConversationSideChatPanelModel::~ConversationSideChatPanelModel()
{
    // QObject would cut these connections only in its own destructor, after the members of this
    // class are gone; a signal arriving in between would run a slot on destroyed members.
    for (const QMetaObject::Connection &connection : std::as_const(m_stateConnections))
        disconnect(connection);
}

void ConversationSideChatPanelModel::setState(ConversationSideChatState *state)
{
    if (m_state == state)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_stateConnections))
        disconnect(connection);
    m_stateConnections.clear();
    m_state = state;
    if (state) {
        m_stateConnections << connect(state, &ConversationSideChatState::webMessagesChanged, this,
                                      &ConversationSideChatPanelModel::applyWebMessageChange)
                           << connect(state, &ConversationSideChatState::isSendingChanged, this,
                                      &ConversationSideChatPanelModel::applySendingChange)
                           << connect(state, &ConversationSideChatState::restoredDraftChanged, this,
                                      &ConversationSideChatPanelModel::takeRestoredDraft)
                           << connect(state, &ConversationSideChatState::anchorsChanged, this,
                                      &ConversationSideChatPanelModel::stateAnchorsChanged);
    }
    // The next change is planned against this list, so it must hold the new state's records and
    // not those of the previous state. Nothing is sent to the page here.
    m_shownMessages = state ? state->webMessages() : QList<Message>();
    Q_EMIT stateChanged();
    // The selection count title depends on the state's anchors and has this as its notify signal,
    // so a new state has to announce it too.
    Q_EMIT stateAnchorsChanged();
    announceCanSend();
}

void ConversationSideChatPanelModel::setChatModel(DaemonChatViewModel *model)
{
    if (m_chatModel == model)
        return;
    m_chatModel = model;
    Q_EMIT chatModelChanged();
}

void ConversationSideChatPanelModel::setWebViewModel(MessageWebViewModel *model)
{
    if (m_webViewModel == model)
        return;
    m_webViewModel = model;
    Q_EMIT webViewModelChanged();
}

void ConversationSideChatPanelModel::setDraft(const QString &draft)
{
    if (m_draft == draft)
        return;
    m_draft = draft;
    Q_EMIT draftChanged();
    announceCanSend();
}

bool ConversationSideChatPanelModel::canSend() const
{
    return !m_draft.trimmed().isEmpty();
}

// `m_canSend` holds the value last announced, so the signal fires only when the answer flips:
// going from an empty draft to "a" emits it, going on to "ab" or from empty to a few spaces does
// not.
void ConversationSideChatPanelModel::announceCanSend()
{
    const bool now = canSend();
    if (now == m_canSend)
        return;
    m_canSend = now;
    Q_EMIT canSendChanged();
}

QString ConversationSideChatPanelModel::selectionCountTitle() const
{
    // The count also selects the plural form of the translated text; without a state it is 0.
    return qtTrId("Conversation.SideChat.SelectionCount",
                  m_state ? int(m_state->anchors().size()) : 0);
}

void ConversationSideChatPanelModel::appear()
{
    // Set even if a model is still missing, so that record changes arriving after the models are
    // there get passed on.
    m_appeared = true;
    if (!m_state || !m_webViewModel)
        return;
    m_shownMessages = m_state->webMessages();
    m_webViewModel->messages = m_shownMessages;
    m_webViewModel->isStreaming = m_state->isSending();
    // A page that is not ready gets no load call from here; the transcript model already holds the
    // records and the streaming flag by then.
    if (m_webViewModel->isReady() && m_webViewModel->coordinator)
        m_webViewModel->coordinator->loadMessages();
}

void ConversationSideChatPanelModel::applyWebMessageChange()
{
    if (!m_state)
        return;
    // Done before the checks below, so that the remembered list keeps up with the state even while
    // no page can take patches. `previous` and the new list are the two ends of the step that the
    // planner turns into patches.
    const QList<Message> previous = std::exchange(m_shownMessages, m_state->webMessages());
    if (!m_appeared || !m_webViewModel)
        return;
    m_webViewModel->messages = m_shownMessages;
    MessageWebViewCoordinator *coordinator = m_webViewModel->coordinator;
    if (!coordinator || !m_webViewModel->isReady())
        return;
    const QList<MessageListUpdatePlanner::WebUpdate> updates =
            MessageListUpdatePlanner::plan(previous, m_shownMessages, std::nullopt, false);
    for (const MessageListUpdatePlanner::WebUpdate &update : updates) {
        // A patch may reload the page, which runs no script of ours back
        // into this loop; the coordinator stays until its view goes.
        if (!m_webViewModel || !m_webViewModel->coordinator)
            return;
        // The alternatives are told apart at compile time. The last branch takes whatever is not a
        // reload, an update or an append, so a new kind of patch would also land there and needs a
        // branch of its own unless it is a prepend.
        std::visit(
                [this, coordinator](const auto &patch) {
                    using Patch = std::decay_t<decltype(patch)>;
                    if constexpr (std::is_same_v<Patch,
                                                 MessageListUpdatePlanner::WebUpdate::FullReload>)
                        coordinator->loadMessages();
                    else if constexpr (std::is_same_v<Patch,
                                                      MessageListUpdatePlanner::WebUpdate::Update>)
                        coordinator->updateMessage(
                                patch.message.id,
                                m_webViewModel->messagePayloadJSON(patch.message));
                    else if constexpr (std::is_same_v<Patch,
                                                      MessageListUpdatePlanner::WebUpdate::Append>)
                        coordinator->appendMessages(
                                m_webViewModel->messagePayloadJSON(patch.message));
                    else
                        coordinator->prependMessages(patch.messages);
                },
                update.value);
    }
}

void ConversationSideChatPanelModel::applySendingChange()
{
    if (!m_state || !m_webViewModel)
        return;
    const bool sending = m_state->isSending();
    // The flag is stored on the model as well as sent to the page, so it is kept even when there
    // is no coordinator to run the script.
    m_webViewModel->isStreaming = sending;
    if (m_webViewModel->coordinator)
        m_webViewModel->coordinator->evaluateJavaScript(sending ? u"setStreamingState(true)"_qs
                                                                : u"setStreamingState(false)"_qs);
}

void ConversationSideChatPanelModel::takeRestoredDraft()
{
    if (!m_state || !m_state->restoredDraft())
        return;
    // Copied before the state's value is cleared in the next step. If clearing signals the change
    // again, the nested call finds no draft and returns at the check above.
    const QString restored = *m_state->restoredDraft();
    m_state->setRestoredDraft(std::nullopt);
    // Whatever the user has typed since wins over the handed-back question.
    if (m_draft.isEmpty())
        setDraft(restored);
}

void ConversationSideChatPanelModel::sendDraft()
{
    if (!m_state)
        return;
    const QString text = m_draft.trimmed();
    if (text.isEmpty() || m_state->isSending())
        return;
    // The field must be empty before the send starts: the coroutine runs at once up to its first
    // wait, and `takeRestoredDraft` accepts a question handed back in that stretch only into an
    // empty field.
    setDraft(QString());
    auto task = sendSideChatQuestion(m_state, m_chatModel, text);
    runPanelTask(std::move(task), "question");
}

void ConversationSideChatPanelModel::answerApproval(const QString &requestID, const QString &tool,
                                                    const QString &args, const QString &decision)
{
    // Any other word is dropped here without a log line, and the card stays.
    if (decision != u"allow" && decision != u"deny")
        return;
    const SideChatApprovalRequest request {requestID, tool, args};
    auto task = answerSideChatApproval(m_state, m_chatModel, request, decision);
    runPanelTask(std::move(task), "approval answer");
}

} // namespace vantor

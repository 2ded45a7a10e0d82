/*
 * Creates the screen's retry and edit actions on first use and hands back the same ones
 * afterwards. Both resend through one coroutine, retry with the message's own content and edit
 * with the new text, and both ask canResendMessage whether a message qualifies.
 */
#include "chat/screen/DaemonChatView.h"

namespace vantor {

namespace {

// Message and text are taken by value because the callbacks only have references, which may be
// gone while the resend is still waiting.
QCoro::Task<> resendEditedMessage(QPointer<DaemonChatViewModel> model, Message message,
                                  QString text)
{
    if (!model)
        co_return;
    QCoro::Task<> editing =
            model->turnRunner()->editMessageAndResend(std::move(message), std::move(text));
    co_await std::move(editing);
}

} // namespace

bool DaemonChatView::canResendMessage(const Message &message) const
{
    if (!m_viewModel || !m_viewModel->currentSessionID())
        return false;
    return MessageActions::isStoredMessageID(*m_viewModel->currentSessionID(), message.id);
}

// The callbacks read the screen's model when they run, so the action need not be rebuilt for
// another model.
RetryMessageAction *DaemonChatView::retryMessageAction()
{
    if (!m_retryMessageAction) {
        const QPointer<DaemonChatView> self(this);
        m_retryMessageAction = new RetryMessageAction(
                [self](const Message &message) {
                    if (self)
                        resendEditedMessage(self->m_viewModel, message, message.content);
                },
                [self](const Message &message) { return self && self->canResendMessage(message); },
                this);
    }
    return m_retryMessageAction;
}

EditMessageAction *DaemonChatView::editMessageAction()
{
    if (!m_editMessageAction) {
        const QPointer<DaemonChatView> self(this);
        m_editMessageAction = new EditMessageAction(
                [self](const Message &message, const QString &text) {
                    if (self)
                        resendEditedMessage(self->m_viewModel, message, text);
                },
                [self](const Message &message) { return self && self->canResendMessage(message); },
                this);
    }
    return m_editMessageAction;
}

} // namespace vantor

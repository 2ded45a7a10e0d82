/*
 * Builds the script texts for the transcript page and forwards the chat screen's page calls to the
 * coordinator held by the web view model. A forwarded call looks the coordinator up afresh and
 * does nothing when the model or the coordinator is gone. Readiness is not tested here, so a call
 * on an attached page that is not ready still reaches the coordinator. The script builders only
 * return text; callJS is what hands a script over.
 */
#include "chat/screen/TranscriptPage.h"

#include "chat/transcript/MessageWebViewModel.h"

namespace vantor {

namespace {

QString flag(bool value)
{
    // The words go into the script bare, as JavaScript booleans. In quotes, "false" would be a
    // non-empty string and count as true.
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString TranscriptScripts::streamingState(bool streaming)
{
    // With streaming true the text is setStreamingState(true).
    return QStringLiteral("setStreamingState(") + flag(streaming) + u')';
}

QString TranscriptScripts::processingIndicator(bool shows)
{
    // The label is sent even when the indicator is being hidden. It goes through jsStringLiteral
    // because a translation may hold quotes or other characters that would break the script.
    return QStringLiteral("setProcessingIndicator(") + flag(shows) + QStringLiteral(", ")
            + MessageWebViewCoordinator::jsStringLiteral(qtTrId("Thinking")) + u')';
}

QString TranscriptScripts::scrollToMessage(const QString &messageID)
{
    return QStringLiteral("scrollToMessage(")
            + MessageWebViewCoordinator::jsStringLiteral(messageID) + u')';
}

// Defined here, outside the header, so that common ABIs have one place to emit the class's vtable.
TranscriptPage::~TranscriptPage() = default;

CoordinatorTranscriptPage::CoordinatorTranscriptPage(MessageWebViewModel *model)
    : m_model(model)
{
}

bool CoordinatorTranscriptPage::isAttached() const
{
    // Two things can end separately: the QPointer turns null with the model, and the model can
    // outlive its coordinator.
    return m_model && m_model->coordinator;
}

bool CoordinatorTranscriptPage::isReady() const
{
    return m_model && m_model->isReady();
}

void CoordinatorTranscriptPage::loadAllMessages(const std::optional<QString> &scrollTargetID,
                                                const std::optional<QString> &anchorUserMessageID,
                                                std::optional<qint64> renderGeneration)
{
    if (isAttached())
        m_model->coordinator->loadMessages(scrollTargetID, anchorUserMessageID, renderGeneration);
}

void CoordinatorTranscriptPage::prepareMessages(const QString &sessionID,
                                                const QList<Message> &messages)
{
    if (isAttached())
        m_model->coordinator->prepareMessages(sessionID, messages);
}

void CoordinatorTranscriptPage::appendMessage(const QString &payloadJSON)
{
    if (isAttached())
        m_model->coordinator->appendMessages(payloadJSON);
}

void CoordinatorTranscriptPage::updateMessage(const QString &messageID, const QString &payloadJSON)
{
    if (isAttached())
        m_model->coordinator->updateMessage(messageID, payloadJSON);
}

void CoordinatorTranscriptPage::prependMessages(const QList<Message> &messages,
                                                const std::optional<QString> &targetID)
{
    if (isAttached())
        m_model->coordinator->prependMessages(messages, targetID);
}

void CoordinatorTranscriptPage::callJS(const QString &script)
{
    if (isAttached())
        m_model->coordinator->evaluateJavaScript(script);
}

void CoordinatorTranscriptPage::showStreamedText(const QString &text,
                                                 const std::function<Message()> &row)
{
    // The row function is passed on without being called, so no message is built unless the
    // coordinator asks for one.
    if (isAttached())
        m_model->coordinator->showStreamedText(text, row);
}

void CoordinatorTranscriptPage::syncSelectionState()
{
    if (isAttached())
        m_model->coordinator->syncSelectionState();
}

void CoordinatorTranscriptPage::injectTheme()
{
    if (isAttached())
        m_model->coordinator->applyTheme();
}

void CoordinatorTranscriptPage::repaintViewport()
{
    if (isAttached())
        m_model->coordinator->repaintViewport();
}

void CoordinatorTranscriptPage::retryDocument()
{
    // Tests only isAttached, so a document that never became ready can still be reloaded.
    if (isAttached())
        m_model->coordinator->reloadDocument();
}

void CoordinatorTranscriptPage::forceScrollToBottom()
{
    if (isAttached())
        m_model->coordinator->forceScrollToBottom();
}

} // namespace vantor

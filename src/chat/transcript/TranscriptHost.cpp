/*
 * Keeps a web page in step with a conversation's message list. New messages are stored in the
 * model first; if a coordinator exists, the difference to the previous list is then sent to the
 * page as a series of steps. Page reports travel the other way, through callbacks on the model
 * that become this object's signals. The generation shown last decides between patching and a full
 * reload, and tearDown() forgets it.
 */
#include "chat/transcript/TranscriptHost.h"

#include "chat/planners/MessageListUpdatePlanner.h"
#include "chat/transcript/ChatWebViewResyncPlanner.h"
#include "design/theme/ChatWebViewTheme.h"
#include "platform/AppNotifications.h"

namespace vantor {

TranscriptHost::TranscriptHost(platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_model(new MessageWebViewModel(clock, this))
{
    m_model->themeJSON = design::ChatWebViewTheme::makeThemeJSON();
    // The callbacks capture `this` without a guard; that holds because the model is this object's
    // child and is destroyed with it.
    m_model->rebuildTheme = [this] { rebuildTheme(); };
    m_model->onContentRendered = [this](std::optional<qint64> generation) {
        // The signal carries a plain number, so a missing generation travels as -1.
        Q_EMIT rendered(generation.value_or(-1));
    };
    m_model->onDocumentLoadFailureChanged = [this](bool failed) {
        Q_EMIT documentLoadFailureChanged(failed);
    };
    m_model->onReady = [this] { Q_EMIT ready(); };
    // Nothing of the last account's conversation stays on screen.
    connect(&platform::AppNotifications::shared(), &platform::AppNotifications::vdSignOut, this,
            &TranscriptHost::tearDown);
}

void TranscriptHost::rebuildTheme()
{
    m_model->themeJSON = design::ChatWebViewTheme::makeThemeJSON();
}

void TranscriptHost::showMessages(const QList<Message> &messages, qint64 sessionLoadGeneration,
                                  const std::optional<QString> &scrollTarget, bool forceFullReload)
{
    // Copied before the model is overwritten: the planner needs the old list to work out the
    // difference.
    const QList<Message> previous = m_model->messages;
    // An empty optional differs from any number, so the first call and the first one after
    // tearDown() count as another conversation and reload in full.
    const bool otherConversation = m_shownGeneration != sessionLoadGeneration;
    m_shownGeneration = sessionLoadGeneration;
    m_model->messages = messages;
    m_model->contentRenderGeneration = sessionLoadGeneration;
    MessageWebViewModel::Coordinator *coordinator = m_model->coordinator;
    if (!coordinator)
        return; // the ready handshake loads the model in full
    using namespace MessageListUpdatePlanner;
    const QList<WebUpdate> steps =
            plan(previous, messages, scrollTarget, forceFullReload || otherConversation);
    // Steps run in the planner's order, since each one builds on the page the previous step left.
    for (const WebUpdate &step : steps) {
        std::visit(
                [&](const auto &value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, WebUpdate::FullReload>) {
                        coordinator->loadMessages(value.scrollTargetID, value.anchorUserMessageID,
                                                  sessionLoadGeneration);
                    } else if constexpr (std::is_same_v<T, WebUpdate::Update>) {
                        coordinator->updateMessage(value.message.id,
                                                   m_model->messagePayloadJSON(value.message));
                    } else if constexpr (std::is_same_v<T, WebUpdate::Append>) {
                        coordinator->appendMessages(m_model->messagePayloadJSON(value.message));
                    } else {
                        // A prepend carries no scroll target of its own, so the caller's is passed
                        // on.
                        coordinator->prependMessages(value.messages, scrollTarget);
                    }
                },
                step.value);
    }
}

void TranscriptHost::resync(bool isStreaming, bool showsProcessingIndicator)
{
    MessageWebViewModel::Coordinator *coordinator = m_model->coordinator;
    if (!coordinator)
        return;
    using Kind = ChatWebViewResyncCommand::Kind;
    for (const ChatWebViewResyncCommand &command : ChatWebViewResyncPlanner::commands(
                 m_model->isReady(), isStreaming, showsProcessingIndicator)) {
        switch (command.kind) {
        case Kind::reinjectTheme:
            coordinator->applyTheme();
            break;
        case Kind::reloadAllMessages:
            // Reloads under the generation already shown, so the next showMessages() of the same
            // conversation can still patch.
            coordinator->loadMessages(std::nullopt, std::nullopt, m_shownGeneration);
            break;
        case Kind::repaintViewport:
            coordinator->repaintViewport();
            break;
        case Kind::setStreamingState:
            coordinator->setStreamingState(command.value);
            break;
        case Kind::setProcessingIndicator:
            coordinator->setProcessingIndicator(command.value);
            break;
        }
    }
}

void TranscriptHost::retry()
{
    if (m_model->coordinator)
        m_model->coordinator->reloadDocument();
}

void TranscriptHost::tearDown()
{
    m_model->tearDownWebView();
    // Without this, signing in again to a conversation with the same generation would be patched
    // onto an emptied page.
    m_shownGeneration.reset();
}

} // namespace vantor

#pragma once

#include "core/Message.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include <optional>

namespace vantor {

class MessageWebViewModel;

// The exact script texts of the page's indicator and scroll functions; the
// label of the processing indicator is the localized "Thinking".
namespace TranscriptScripts {
QString streamingState(bool streaming);
QString processingIndicator(bool shows);
QString scrollToMessage(const QString &messageID);
} // namespace TranscriptScripts

// The page calls the chat screen makes, in one place so that tests can record
// them in order. `isAttached` is false once the page's coordinator is gone:
// callers then skip every call. Calls made while the page is not ready are
// dropped by the page itself.
class TranscriptPage
{
public:
    virtual ~TranscriptPage();

    virtual bool isAttached() const = 0;
    virtual bool isReady() const = 0;
    // Loads the web view model's messages.
    virtual void loadAllMessages(const std::optional<QString> &scrollTargetID,
                                 const std::optional<QString> &anchorUserMessageID,
                                 std::optional<qint64> renderGeneration) = 0;
    virtual void appendMessage(const QString &payloadJSON) = 0;
    // The newest messages of a conversation an open is about to load, drawn
    // ahead by the page (see MessageWebViewCoordinator::prepareMessages).
    virtual void prepareMessages(const QString &sessionID, const QList<Message> &messages)
    {
        Q_UNUSED(sessionID)
        Q_UNUSED(messages)
    }
    virtual void updateMessage(const QString &messageID, const QString &payloadJSON) = 0;
    virtual void prependMessages(const QList<Message> &messages,
                                 const std::optional<QString> &targetID) = 0;
    virtual void callJS(const QString &script) = 0;
    // The reply streamed so far, below the last message (empty: none);
    // `row` makes the row's message when the page needs it whole.
    virtual void showStreamedText(const QString &text, const std::function<Message()> &row) = 0;
    // Sends the selection flag, the reply anchors and the branch agents of
    // the web view model.
    virtual void syncSelectionState() = 0;
    virtual void injectTheme() = 0;
    virtual void repaintViewport() = 0;
    virtual void retryDocument() = 0;
    virtual void forceScrollToBottom() = 0;
};

// The application's page: the coordinator the web view model holds weakly,
// looked up on every call.
class CoordinatorTranscriptPage final : public TranscriptPage
{
public:
    explicit CoordinatorTranscriptPage(MessageWebViewModel *model);

    bool isAttached() const override;
    bool isReady() const override;
    void loadAllMessages(const std::optional<QString> &scrollTargetID,
                         const std::optional<QString> &anchorUserMessageID,
                         std::optional<qint64> renderGeneration) override;
    void appendMessage(const QString &payloadJSON) override;
    void prepareMessages(const QString &sessionID, const QList<Message> &messages) override;
    void updateMessage(const QString &messageID, const QString &payloadJSON) override;
    void prependMessages(const QList<Message> &messages,
                         const std::optional<QString> &targetID) override;
    void callJS(const QString &script) override;
    void showStreamedText(const QString &text, const std::function<Message()> &row) override;
    void syncSelectionState() override;
    void injectTheme() override;
    void repaintViewport() override;
    void retryDocument() override;
    void forceScrollToBottom() override;

private:
    QPointer<MessageWebViewModel> m_model;
};

} // namespace vantor

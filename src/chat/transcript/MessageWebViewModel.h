#pragma once

#include "chat/transcript/PageActions.h"
#include "chat/transcript/WebPayloads.h"
#include "core/Message.h"
#include "core/SessionResources.h"
#include "design/markdown/SourcesParser.h"
#include "platform/Clock.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <span>

class QNetworkAccessManager;
class QWindow;

namespace vantor {

class MessageWebViewCoordinator;
class TranscriptWebView;
class VantorImageSchemeHandler;

// What the page's actions need of the desktop. The standard set uses the
// clipboard, the default browser, file dialogs and message boxes; tests
// replace single members.
struct TranscriptDesktop
{
    std::function<void(const QUrl &)> openExternal;
    std::function<void(const QString &)> copyText;
    // Returns false when the bytes are not an image.
    std::function<bool(const QByteArray &)> copyImage;
    // Asks where to save; `done` gets the chosen path, or none when cancelled.
    // `htmlOnly` restricts the dialog to HTML files. `window` may be null.
    std::function<void(QWindow *window, const QString &suggestedName, bool htmlOnly,
                       std::function<void(std::optional<QString>)> done)>
            chooseSaveLocation;
    // A warning alert with the system's single button.
    std::function<void(QWindow *window, const QString &message, const QString &informative)>
            showWarning;

    static TranscriptDesktop standard();
};

// The state of one transcript page and the callbacks its actions reach.
// The owner sets the fields directly, fills the callbacks and providers, and
// drives the page through the coordinator. GUI thread only.
//
// The page is the compiled-in "WebView/message-list.html", shown by the QML
// item MessageWebView in a WebEngineView of a private, off-the-record profile
// of its own (a profile takes one handler per URL scheme) that serves this
// model's images. The item attaches its view to the model, which makes the
// coordinator for it. QML sees the model but cannot make one: its callbacks
// and providers are filled from C++.
class MessageWebViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A MessageWebViewModel is made and filled by its owner in C++.")
    Q_PROPERTY(bool documentLoadFailed READ documentLoadFailed NOTIFY documentLoadFailedChanged)

public:
    using Coordinator = MessageWebViewCoordinator;

    static const QUrl &bundledPageUrl();

    explicit MessageWebViewModel(platform::Clock &clock = platform::Clock::system(),
                                 QObject *parent = nullptr);
    ~MessageWebViewModel() override;

    // What the page renders.
    QList<Message> messages;
    QHash<QString, QList<SessionResource>> resourcesByMessage;
    bool isStreaming = false;
    // CSS custom properties "--vd-..." as a JSON object.
    QString themeJSON = QStringLiteral("{}");
    std::optional<qint64> contentRenderGeneration;
    QList<MessageTextAnchor> replyAnchors;
    QList<MessageBranchAgent> branchAgents;
    bool selectionActionsEnabled = false;
    bool isLiteTranscript = false;

    // Page actions; a callback that is not set makes its action do nothing.
    std::function<void(const QString &resourceID)> onPreviewResource;
    std::function<void(const QString &messageID, const QString &content)> onEdit;
    std::function<void(const QString &messageID)> onRetry;
    std::function<void(const QString &messageID)> onBranch;
    std::function<void(const QString &messageID, const QString &targetAgent)> onBranchToAgent;
    std::function<void(const MessageTextAnchor &)> onReplyAnchor;
    std::function<void(const MessageTextAnchor &)> onReplyAnchorSend;
    std::function<void(const MessageTextAnchor &)> onSideChatAnchor;
    std::function<void(const QString &messageID)> onShowMore;
    std::function<void()> onLoadEarlier;
    std::function<void(const QString &requestID, const QString &decision)> onApproval;
    std::function<void(const QString &requestID, const QString &questionAction,
                       const QList<PageActions::QuestionAnswer> &answers)>
            onQuestion;
    std::function<void(std::optional<qint64> generation)> onContentRendered;
    std::function<void(bool failed)> onDocumentLoadFailureChanged;
    std::function<void()> rebuildTheme;
    std::function<void(bool isAtBottom)> onScrollStateChanged;
    std::function<void(bool isOpen)> onImagePreviewVisibilityChanged;
    std::function<void(const QString &messageID)> onQuoteToComposer;
    // A card answered or a message editor closed from the page's keyboard
    // lost its controls, and the keyboard with them: the screen gives it to
    // its composer.
    std::function<void()> onKeyboardReturned;
    std::function<void()> onReady;

    // Payload providers; a missing one counts as false or as an empty list.
    // While the coordinator builds the payload of a conversation drawn
    // ahead (prepareMessages), `sessionBeingPrepared` names it and
    // `messagesBeingPrepared` holds its messages: a provider that asks about
    // the conversation on screen asks about that one then.
    std::optional<QString> sessionBeingPrepared;
    const QList<Message> *messagesBeingPrepared = nullptr;
    std::function<bool(const QString &messageID)> canRetryProvider;
    std::function<bool(const QString &messageID)> canBranchProvider;
    std::function<QList<ParsedCitation>(const QString &messageID)> citationsProvider;
    std::function<bool(const QString &requestID)> approvalResolvedProvider;
    std::function<bool(const QString &requestID)> questionResolvedProvider;
    std::function<std::optional<QString>(const QString &requestID)> approvalDecisionProvider;
    std::function<std::optional<QList<std::pair<QString, QStringList>>>(const QString &requestID)>
            questionAnswersProvider;

    TranscriptDesktop desktop = TranscriptDesktop::standard();
    // The document loaded into the view; tests point it elsewhere.
    QUrl pageUrl = bundledPageUrl();

    VantorImageSchemeHandler *imageSchemeHandler() const { return m_imageSchemeHandler; }
    QNetworkAccessManager *network();
    platform::Clock &clock() const { return m_clock; }

    QPointer<MessageWebViewCoordinator> coordinator;
    // The attached view (the C++ side of a MessageWebView item).
    QPointer<TranscriptWebView> webView;
    bool documentLoadFailed() const { return m_documentLoadFailed; }

    bool isReady() const;
    // One message's payload as a JSON object.
    QString messagePayloadJSON(const Message &message) const;
    // The payloads of the messages, in order, as one JSON array.
    QString payloadsJSON(const QList<Message> &messages) const;
    QString payloadsJSON(std::span<const Message> messages) const;
    // The request ids of the approval and question cards the transcript shows
    // open (not resolved); the page may answer only those.
    bool showsOpenApproval(const QString &requestID) const;
    bool showsOpenQuestion(const QString &requestID) const;

    // A MessageWebView item's view: it becomes this model's view, with a new
    // coordinator, the document-start scripts, the "bridge" and the image
    // scheme, and loads the page. A view attached before is let go.
    void attachView(TranscriptWebView *view);
    // The view goes (its item is going): the coordinator goes with it.
    // Nothing when `view` is not this model's view.
    void detachView(TranscriptWebView *view);
    // Signing out: the view and its coordinator go, the messages are
    // emptied; the item then makes a fresh view.
    void tearDownWebView();
    void retryDocumentLoad();

    // The theme JSON quoted as a script string literal.
    QString themeJSONLiteral() const;
    // The document-start script that puts the theme's custom properties on
    // the root element before any page script runs; errors are swallowed.
    QString documentStartThemeScript() const;

    // Raises (true) or clears (false) documentLoadFailed; the callback hears
    // changes only.
    void setDocumentLoadFailed(bool failed);

Q_SIGNALS:
    void documentLoadFailedChanged();

private:
    // Stops the view and takes the bridge off its channel.
    void releaseView(TranscriptWebView *view);

    platform::Clock &m_clock;
    VantorImageSchemeHandler *m_imageSchemeHandler = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    bool m_documentLoadFailed = false;
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool transcriptSanitizedBuild = true;
#else
inline constexpr bool transcriptSanitizedBuild = false;
#endif

// The one object that talks to the page: every script call, the per-message
// update throttle, full reloads, the page's actions, readiness and recovery.
// Holds the view and the model weakly.
class MessageWebViewCoordinator : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 updateThrottleMs = 50;
    // The sanitizer build checks every memory access of this process, and its
    // test runs render in software: a sound page takes longer than 3 s there
    // to say it is ready, and every reload starts over.
    static constexpr qint64 readyWatchdogMs = transcriptSanitizedBuild ? 15000 : 3000;
    // A load's newest messages go to the page first, enough for the page to
    // fill the view with (it draws ten, more while the view is not full);
    // the older ones follow in a second call.
    static constexpr qsizetype firstPayloadCount = 40;
    // ... and no more text than this (past the newest message): a long
    // reply fills the view on its own, and the first call's size is what
    // the page reads, compiles and parses before it draws.
    static constexpr qsizetype firstPayloadText = 24000;
    // Where the first payload of `messages` begins.
    static qsizetype firstPayloadStart(const QList<Message> &messages);

    MessageWebViewCoordinator(MessageWebViewModel *model, TranscriptWebView *view);
    ~MessageWebViewCoordinator() override;

    bool isReady() const { return m_isReady; }
    int readyRecoveryAttempts() const { return m_readyRecoveryAttempts; }
    quint64 messageReloadGeneration() const { return m_messageReloadGeneration; }
    int pendingUpdateCount() const { return int(m_pendingUpdateWorkByID.size()); }

    // Page calls; each is dropped while the page is not ready.
    void loadMessages(const std::optional<QString> &scrollTargetID = std::nullopt,
                      const std::optional<QString> &anchorMessageID = std::nullopt,
                      std::optional<qint64> renderGeneration = std::nullopt);
    void appendMessages(const QString &payloadJSON);
    // The newest messages of a conversation that a load may bring next (an
    // open whose row is still pressed): the page draws them ahead, off
    // screen, and the load that brings the same payload shows that drawing.
    void prepareMessages(const QString &sessionID, const QList<Message> &messages);
    void prependMessages(const QList<Message> &olderMessages,
                         const std::optional<QString> &anchorMessageID = std::nullopt);
    void updateMessage(const QString &messageID, const QString &payloadJSON);
    void deleteMessagesAfter(const QString &messageID);
    // The reply text of the running turn streamed so far (the chat model's
    // delta buffer), drawn below the last message until a message takes its
    // place. The page gets the whole row (`row()`, with the text) when it
    // shows none or shows text that `text` does not continue, and otherwise
    // only what was added since; an empty text takes the row away. A load,
    // an appended message or a cut of the list removes the page's row: the
    // next call sends it again, whole.
    void showStreamedText(const QString &text, const std::function<Message()> &row);
    bool showsStreamedText() const { return m_streamed.shown; }
    void syncSelectionState();
    void setLoadingEarlier(bool loading);
    void scrollToBottom();
    void forceScrollToBottom();
    void repaintViewport();
    void applyTheme();
    void injectLocalizedStrings();
    void sendDefaultAgentAvatar();
    void setStreamingState(bool streaming);
    void setProcessingIndicator(bool shows);
    void scrollToMessage(const QString &messageID);
    void evaluateJavaScript(const QString &script);
    static QString jsStringLiteral(const QString &text);

    // Readiness and recovery.
    void reloadDocument();
    void scheduleReadyWatchdog();
    void recoverDocumentLoad(const QString &reason);
    // Loads the bundled page again, in the place of the view's document.
    void reloadPage();
    void cancelPendingUpdates();

    // A message the page posted to "bridge" (already on the GUI thread).
    void receivePagePost(const QJsonValue &body);
    void handlePageAction(const QString &action, const QJsonObject &body);

    // The texts of the page's string table, in the current language.
    static QJsonObject localizedStrings();

Q_SIGNALS:
    // Every script sent to the page and every message the page posted, in
    // order; for diagnostics and the tests' page harness.
    void scriptSent(const QString &script);
    void pagePosted(const QJsonValue &body);

private:
    void onLoadingChanged(const QUrl &url, int status, const QString &errorString);
    void onRenderProcessTerminated();
    void readyHandshake();
    void raiseFailure();
    void send(const QString &script);
    // The deferred message updates, sent now in one script with `then`.
    void sendPendingUpdates(const QString &then);
    QCoro::Task<std::optional<QByteArray>> loadImageData(QString source);
    QCoro::Task<> copyImage(QString source);
    QCoro::Task<> saveImage(QString source, QString filename);
    void downloadArtifact(const QString &html, const QString &filename);
    void applyNativeBackground();

    QPointer<TranscriptWebView> m_webView;
    QPointer<MessageWebViewModel> m_viewModel;
    bool m_isReady = false;
    std::map<QString, qint64> m_lastUpdateTimeByID;
    std::map<QString, platform::ScheduledCall> m_pendingUpdateWorkByID;
    // The deferred update's script of each message, sent when its work runs.
    std::map<QString, QString> m_pendingUpdateScriptByID;
    std::map<QString, quint64> m_messageUpdateSerialByID;
    platform::ScheduledCall m_readyWatchdog;
    // What the page's streamed row holds: its length, and its last
    // characters to tell a continued text from another one of that length
    // or more (a copy of the whole text would make the model's buffer copy
    // itself on its next append).
    struct StreamedRow
    {
        bool shown = false;
        qsizetype length = 0;
        QString tail;
    };
    StreamedRow m_streamed;
    // The older part of the last load, sent once the page has drawn the
    // newest part (its "rendered"), or before any other call that could
    // need one of its messages; empty when sent.
    QList<Message> m_olderMessages;
    void sendOlderMessages();
    int m_readyRecoveryAttempts = 0;
    quint64 m_messageReloadGeneration = 0;
};

} // namespace vantor

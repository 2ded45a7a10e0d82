#pragma once

#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/TranscriptPage.h"
#include "design/models/OptionListModel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vantor {

class MessageWebViewModel;

// The last transcript revision the pane dealt with: a new one means the
// transcript was replaced wholesale and the page reloads in full, once.
struct TranscriptPublishReloadState
{
    qint64 lastReloadedRevision = 0;
};

// The transcript area of the chat screen: keeps the transcript page in step
// with the chat session model (one full reload or incremental patches on each
// change of the message list, a resync when it appears, the streaming and
// processing indicators, the reply text as it streams in) and derives what
// its layers show. GUI thread only.
//
// The four change reactions (message list, revision, sending, processing)
// run together once per event-loop turn, in that order and only for values
// that differ from those of the last run, the way a view update sees every
// change made since the previous one; none runs for the values found when the
// model is attached. `flushPendingChanges` runs them at once.
class DaemonMessagesPane : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("chat/transcript/MessageWebViewModel.h")

    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(vantor::MessageWebViewModel *webViewModel READ webViewModel WRITE setWebViewModel
                       NOTIFY webViewModelChanged)
    Q_PROPERTY(bool hasMessagesForChrome READ hasMessagesForChrome WRITE setHasMessagesForChrome
                       NOTIFY hasMessagesForChromeChanged)

    // What the layers show; all announced by presentationChanged.
    Q_PROPERTY(bool isEmptyConversation READ isEmptyConversation NOTIFY presentationChanged)
    Q_PROPERTY(bool isLoadingShown READ isLoadingShown NOTIFY presentationChanged)
    Q_PROPERTY(bool isFailureShown READ isFailureShown NOTIFY presentationChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY presentationChanged)
    Q_PROPERTY(bool showsWorkPlanCard READ shouldShowWorkPlanCard NOTIFY presentationChanged)
    Q_PROPERTY(bool showsRunStatusLine READ showsRunStatusLine NOTIFY presentationChanged)
    Q_PROPERTY(bool isAtBottom READ isAtBottom NOTIFY presentationChanged)
    Q_PROPERTY(bool hasCurrentSession READ hasCurrentSession NOTIFY presentationChanged)
    Q_PROPERTY(bool isCurrentSessionRunning READ isCurrentSessionRunning NOTIFY presentationChanged)
    Q_PROPERTY(bool hasEarlierMessages READ hasEarlierMessages NOTIFY presentationChanged)
    Q_PROPERTY(
            bool isLoadingEarlierMessages READ isLoadingEarlierMessages NOTIFY presentationChanged)
    // The starter cards: each guide prompt's title and, as the value (the
    // card's tooltip), its text, resolved alike.
    Q_PROPERTY(vantor::design::OptionListModel *starterPrompts READ starterPrompts CONSTANT)
    Q_PROPERTY(QString greeting READ greeting NOTIFY presentationChanged)
    // The model's messages (a QList<Message>) for the conversation outline.
    Q_PROPERTY(QVariant messages READ messagesVariant NOTIFY messagesChanged)
    // The developer switch --native-transcript: the native message table
    // stands in place of the transcript page.
    Q_PROPERTY(bool usesNativeTranscript READ usesNativeTranscript CONSTANT)
    // A reply streams: the native rows hold back their edit and retry.
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)

public:
    using Model = DaemonChatViewModel;
    using StreamingStatus = DaemonChatViewModelTypes::StreamingStatus;

    static constexpr int maxStarterCards = 4;

    // Set once at start-up, before any pane is made.
    static void setNativeTranscript(bool enabled);
    static bool usesNativeTranscript();
    bool isSending() const { return m_seenSending; }

    explicit DaemonMessagesPane(QObject *parent = nullptr);
    ~DaemonMessagesPane() override;

    Model *viewModel() const { return m_model; }
    void setViewModel(Model *model);
    MessageWebViewModel *webViewModel() const;
    // Also points the page at this model's coordinator.
    void setWebViewModel(MessageWebViewModel *model);
    // Tests hand in a page that records its calls.
    void setPage(std::shared_ptr<TranscriptPage> page);

    bool hasMessagesForChrome() const { return m_hasMessagesForChrome; }
    void setHasMessagesForChrome(bool value);
    const TranscriptPublishReloadState &transcriptReloadState() const { return m_reloadState; }

    // ---- Operations.
    Q_INVOKABLE void handleAppear();
    void handleMessagesChange(const QList<Message> &previous, const QList<Message> &current);
    void handleRevisionChange();
    void handleSendingChange(bool sending);
    void handleProcessingChange(bool processing);
    // Runs the change reactions due now (see the class comment), then
    // brings the page's streamed reply up to date.
    void flushPendingChanges();
    // The reply text streamed so far, to the page (at most once a frame
    // while deltas come; at once after a change of the message list).
    void flushStreamedText();
    // How often the page hears of streamed text while a reply streams in.
    static constexpr int streamedTextIntervalMs = 16;

    bool reloadIfRevisionChanged();
    void applyIncrementalUpdate(const QList<Message> &previous, const QList<Message> &current);
    // The model's scroll anchor, cleared; none (and left in place) when it is
    // absent or the bottom marker.
    std::optional<QString> consumeScrollAnchor();
    void resyncPage();
    // The failure view's Reload: a new render generation and a page reload.
    // Returns the generation.
    Q_INVOKABLE qint64 reloadAfterFailure();

    // The outline's "load earlier", a starter card's tap and the
    // scroll-to-bottom button; the tasks are not awaited.
    Q_INVOKABLE void loadEarlierMessages();
    Q_INVOKABLE void sendStarterPrompt(int index);
    Q_INVOKABLE void scrollToBottom();

    // ---- Derived state.
    bool isEmptyConversation() const;
    bool isLoadingShown() const;
    bool isFailureShown() const;
    // The page's "Thinking" indicator and the scroll button's ring: a status
    // of the conversation on screen.
    bool isProcessing() const;
    bool shouldShowWorkPlanCard() const;
    static bool statusHasVisibleContent(const StreamingStatus &status);
    bool showsRunStatusLine() const;
    bool isAtBottom() const;
    bool hasCurrentSession() const;
    bool isCurrentSessionRunning() const;
    bool hasEarlierMessages() const;
    bool isLoadingEarlierMessages() const;
    design::OptionListModel *starterPrompts() { return &m_starterPrompts; }
    QStringList starterPromptTitles() const;
    QStringList starterPromptTexts() const;
    QString greeting() const;
    QVariant messagesVariant() const;

Q_SIGNALS:
    void viewModelChanged();
    void isSendingChanged();
    void webViewModelChanged();
    void hasMessagesForChromeChanged();
    void presentationChanged();
    void messagesChanged();

private:
    void attachModel();
    void scheduleFlush();
    void syncModel(const QList<Message> &messages);
    void writeHasMessagesForChrome(bool value);
    // The page when its coordinator is there; null otherwise.
    TranscriptPage *attachedPage() const;

    QPointer<Model> m_model;
    design::OptionListModel m_starterPrompts;
    QPointer<MessageWebViewModel> m_webViewModel;
    std::shared_ptr<TranscriptPage> m_page;
    bool m_pageFromTests = false;
    bool m_hasMessagesForChrome = false;
    TranscriptPublishReloadState m_reloadState;
    QList<QMetaObject::Connection> m_modelConnections;

    // The values the last reaction run saw.
    QList<Message> m_seenMessages;
    qint64 m_seenRevision = 0;
    bool m_seenSending = false;
    bool m_seenProcessing = false;
    bool m_flushScheduled = false;
    QTimer m_streamedTextTimer;
    // Since the page last heard of the streamed text.
    QElapsedTimer m_streamedTextClock;
    // The list was empty at some change since the last flush.
    bool m_emptiedSinceFlush = false;
};

} // namespace vantor

#pragma once

#include "chat/composer/AttachmentState.h"
#include "chat/model/ComposerInjections.h"
#include "core/ChatContent.h"
#include "design/feedback/ToastManager.h"
#include "platform/Clock.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWindow>

#include <functional>
#include <optional>

class QMimeData;

namespace vantor {

// One attachment of a message leaving a composer, as QML reads it.
struct ComposerMessageAttachment
{
    Q_GADGET
    QML_VALUE_TYPE(composerMessageAttachment)
    Q_PROPERTY(QString id MEMBER id)
    // "image" or "fileRef".
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString filename MEMBER filename)
    Q_PROPERTY(QString mimeType MEMBER mimeType)
    Q_PROPERTY(qint64 byteSize MEMBER byteSize)
    // Empty without a file.
    Q_PROPERTY(QString filePath MEMBER filePath)

public:
    QString id;
    QString kind;
    QString filename;
    QString mimeType;
    qint64 byteSize = 0;
    QString filePath;

    static ComposerMessageAttachment of(const Attachment &attachment);
    bool operator==(const ComposerMessageAttachment &) const = default;
};

// One message leaving a composer: its text, the attachment records and the
// content blocks (none when there are no attachments). QML reads the
// attachments as typed values and the blocks in their JSON forms.
struct ComposerMessage
{
    Q_GADGET
    QML_VALUE_TYPE(composerMessage)
    Q_PROPERTY(QString text READ messageText)
    Q_PROPERTY(QList<vantor::ComposerMessageAttachment> attachments READ attachmentList)
    // A list of blocks in their wire form, or null.
    Q_PROPERTY(QVariant contentBlocks READ contentBlockList)

public:
    QString text;
    QList<Attachment> attachments;
    std::optional<QList<ContentBlockPayload>> contentBlocks;

    QString messageText() const { return text; }
    QList<ComposerMessageAttachment> attachmentList() const;
    QVariant contentBlockList() const;
    bool operator==(const ComposerMessage &) const = default;
};

// The model behind the composer card (ComposerView.qml): the text, the
// pending attachments, the placeholder rotation, focus and ghost-suggestion
// readiness, the one-shot injections, and the decisions of the Return, Tab
// and Escape keys, submit and the interrupt send. Knows nothing of sessions
// or the engine: a message leaves only through sendRequested or
// interruptSendRequested. GUI thread only.
class ComposerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(vantor::AttachmentState *attachmentState READ attachmentState CONSTANT)
    // The composer's text; an owner that keeps drafts binds and follows it.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The focus value: the editor has the keyboard focus. Setting it true
    // asks the view to focus the editor.
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    // An input method holds uncommitted text in the editor.
    Q_PROPERTY(bool isIMEComposing READ isIMEComposing WRITE setIMEComposing NOTIFY
                       isIMEComposingChanged)
    // The uncommitted text an input method shows in the editor; part of the
    // content (a composition is something to send), never of `text`.
    Q_PROPERTY(QString preeditText READ preeditText WRITE setPreeditText NOTIFY preeditTextChanged)
    // A drag of files or images hovers over the card.
    Q_PROPERTY(bool isDragTargeted READ isDragTargeted WRITE setDragTargeted NOTIFY
                       isDragTargetedChanged)

    Q_PROPERTY(QStringList placeholderPool READ placeholderPool WRITE setPlaceholderPool NOTIFY
                       placeholderPoolChanged)
    Q_PROPERTY(int placeholderIndex READ placeholderIndex WRITE setPlaceholderIndex NOTIFY
                       placeholderTextChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY placeholderTextChanged)
    // A suggested next prompt; empty for none.
    Q_PROPERTY(QString ghostSuggestion READ ghostSuggestion WRITE setGhostSuggestion NOTIFY
                       ghostSuggestionChanged)

    // 0: the editor grows with its text; 1 or more: that many lines (at most 6).
    Q_PROPERTY(int fixedLines READ fixedLines WRITE setFixedLines NOTIFY fixedLinesChanged)
    // The hidden copy of the text that gives the editor its height.
    Q_PROPERTY(QString sizingText READ sizingText NOTIFY sizingTextChanged)
    // What the length cap left out of the last change (a paste cut short, a
    // key refused in a full message); empty once the text changes within it.
    Q_PROPERTY(QString lengthNotice READ lengthNotice NOTIFY lengthNoticeChanged)

    Q_PROPERTY(bool isDisabled READ isDisabled WRITE setDisabled NOTIFY flagsChanged)
    Q_PROPERTY(bool allowsEmptySubmit READ allowsEmptySubmit WRITE setAllowsEmptySubmit NOTIFY
                       flagsChanged)
    Q_PROPERTY(
            bool showsStopButton READ showsStopButton WRITE setShowsStopButton NOTIFY flagsChanged)
    Q_PROPERTY(bool isStopDisabled READ isStopDisabled WRITE setStopDisabled NOTIFY flagsChanged)
    // Whether the owner answers these requests (its callback is set).
    Q_PROPERTY(bool handlesInterruptSend READ handlesInterruptSend WRITE setHandlesInterruptSend
                       NOTIFY flagsChanged)
    Q_PROPERTY(bool handlesStop READ handlesStop WRITE setHandlesStop NOTIFY flagsChanged)
    Q_PROPERTY(bool handlesEscape READ handlesEscape WRITE setHandlesEscape NOTIFY flagsChanged)
    // The window the composer is shown in: keys pressed there before the
    // initial focus bring it at once.
    Q_PROPERTY(QWindow *hostWindow READ hostWindow WRITE setHostWindow NOTIFY hostWindowChanged)
    // Whether the view is on screen (shown in a shown window). Coming on
    // screen, the composer appears; leaving it, it gives up the focus and
    // disappears. An owner can make a hidden composer appear (so that a
    // seed's text reaches it); it takes its initial focus only once it is
    // on screen.
    Q_PROPERTY(bool visibleOnScreen READ isVisibleOnScreen WRITE setVisibleOnScreen NOTIFY
                       visibleOnScreenChanged)
    // Whether, appearing on screen, it takes the keyboard by itself a moment
    // later (the initial focus). False for a composer the person did not ask
    // for, which leaves the keyboard where it is: the new task that stands
    // where the conversation shown was deleted. A request (`focused`) still
    // moves it.
    Q_PROPERTY(bool takesInitialFocus READ takesInitialFocus WRITE setTakesInitialFocus NOTIFY
                       takesInitialFocusChanged)

    Q_PROPERTY(bool isContentEmpty READ isContentEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool isAcceptReady READ isAcceptReady NOTIFY stateChanged)
    Q_PROPERTY(bool isGhostVisible READ isGhostVisible NOTIFY stateChanged)
    Q_PROPERTY(bool isSendBlocked READ isSendBlocked NOTIFY stateChanged)
    // The trailing control is the stop button rather than the send button.
    Q_PROPERTY(bool showsStop READ showsStop NOTIFY stateChanged)
    // A message with pictures is being encoded off the GUI thread; the editor
    // holds still until it has left.
    Q_PROPERTY(bool isPreparingSend READ isPreparingSend NOTIFY stateChanged)

    // One-shot injections, each a record of ComposerInjections.h or an
    // invalid value for none.
    Q_PROPERTY(QVariant textInjection READ textInjectionValue WRITE setTextInjectionValue NOTIFY
                       textInjectionChanged)
    Q_PROPERTY(QVariant attachmentInjection READ attachmentInjectionValue WRITE
                       setAttachmentInjectionValue NOTIFY attachmentInjectionChanged)
    Q_PROPERTY(QVariant imageInjection READ imageInjectionValue WRITE setImageInjectionValue NOTIFY
                       imageInjectionChanged)

    // Where attachment refusals are shown; without one they are dropped.
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    static constexpr int maxTextLength = 30000;
    // A change that took the text over `limit` characters, cut: the change
    // (what replaced the part the two texts do not share) keeps as many of
    // its characters as fit, the rest of the text stays.
    struct CappedChange
    {
        QString text;
        qint64 added = 0;
        qint64 kept = 0;
        // Where the kept part of the change ends (UTF-16 index).
        int cursor = 0;
    };
    static CappedChange capChange(const QString &previous, const QString &text, int limit);
    // What the person is told of a cut change.
    static QString lengthNoticeText(qint64 added, qint64 kept, int limit);
    // What the person is told of a message of `length` characters, longer
    // than `limit` (words kept from before, which are never cut); with
    // `refused`, of a change to it whose addition was not kept.
    static QString overLimitNoticeText(qint64 length, bool refused, int limit);
    static constexpr int sizingPrefixLength = 2000;
    static constexpr int maxVisibleLines = 6;
    static constexpr qint64 initialFocusDelayMs = 150;

    explicit ComposerModel(QObject *parent = nullptr);
    ComposerModel(platform::Clock &clock, QObject *parent = nullptr);
    ~ComposerModel() override;

    AttachmentState *attachmentState() const { return m_attachments; }

    QString text() const { return m_text; }
    // The editor's text: a change that takes it over the most a message
    // holds is cut (the part of the change that does not fit), and told.
    void setText(const QString &text);
    // The owner's text (a conversation's draft put back, a message given
    // back, a seed): never cut. Longer than a message may be, it stays whole
    // and is told, and it does not leave until shortened.
    Q_INVOKABLE void putText(const QString &text);
    // Characters past the most a message holds; 0 within it.
    qint64 overLimitBy() const { return m_overBy; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool isIMEComposing() const { return m_imeComposing; }
    void setIMEComposing(bool composing);
    QString preeditText() const { return m_preeditText; }
    void setPreeditText(const QString &text);
    bool isDragTargeted() const { return m_dragTargeted; }
    void setDragTargeted(bool targeted);

    QStringList placeholderPool() const { return m_placeholderPool; }
    void setPlaceholderPool(const QStringList &pool);
    int placeholderIndex() const { return m_placeholderIndex; }
    void setPlaceholderIndex(int index);
    QString placeholderText() const;
    QString ghostSuggestion() const { return m_ghostSuggestion; }
    void setGhostSuggestion(const QString &suggestion);

    int fixedLines() const { return m_fixedLines; }
    void setFixedLines(int lines);
    QString sizingText() const;
    QString lengthNotice() const { return m_lengthNotice; }

    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool value);
    bool allowsEmptySubmit() const { return m_allowsEmptySubmit; }
    void setAllowsEmptySubmit(bool value);
    bool showsStopButton() const { return m_showsStopButton; }
    void setShowsStopButton(bool value);
    bool isStopDisabled() const { return m_stopDisabled; }
    void setStopDisabled(bool value);
    bool handlesInterruptSend() const { return m_handlesInterruptSend; }
    void setHandlesInterruptSend(bool value);
    bool handlesStop() const { return m_handlesStop; }
    void setHandlesStop(bool value);
    bool handlesEscape() const { return m_handlesEscape; }
    void setHandlesEscape(bool value);
    QWindow *hostWindow() const { return m_hostWindow; }
    void setHostWindow(QWindow *window);
    bool isVisibleOnScreen() const { return m_visibleOnScreen; }
    void setVisibleOnScreen(bool visible);
    bool takesInitialFocus() const { return m_takesInitialFocus; }
    void setTakesInitialFocus(bool takes);

    bool isContentEmpty() const;
    bool isAcceptReady() const;
    bool isGhostVisible() const { return !m_ghostSuggestion.isEmpty(); }
    bool isSendBlocked() const;
    bool showsStop() const;
    bool isPreparingSend() const { return m_preparingSend; }

    const std::optional<ComposerTextInjection> &textInjection() const { return m_textInjection; }
    void setTextInjection(std::optional<ComposerTextInjection> injection);
    const std::optional<ComposerAttachmentInjection> &attachmentInjection() const
    {
        return m_attachmentInjection;
    }
    void setAttachmentInjection(std::optional<ComposerAttachmentInjection> injection);
    const std::optional<ComposerImageInjection> &imageInjection() const { return m_imageInjection; }
    void setImageInjection(std::optional<ComposerImageInjection> injection);
    QVariant textInjectionValue() const;
    void setTextInjectionValue(const QVariant &value);
    QVariant attachmentInjectionValue() const;
    void setAttachmentInjectionValue(const QVariant &value);
    QVariant imageInjectionValue() const;
    void setImageInjectionValue(const QVariant &value);

    design::ToastManager *toast() const { return m_toast; }
    void setToast(design::ToastManager *toast);

    bool isShown() const { return m_shown; }

    // The composer came on screen / left it: focus and readiness reports,
    // the initial focus, the notifications it follows.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

    Q_INVOKABLE void advancePlaceholder();
    // The ordinary send (Return, the send button).
    Q_INVOKABLE void submit();
    // The send of Ctrl+Return: the owner's callback runs before the composer
    // is cleared.
    Q_INVOKABLE void interruptSend();
    // The stop button.
    Q_INVOKABLE void requestStop();

    // The editor's keys (key-down only); true when the key was taken.
    Q_INVOKABLE bool handleReturn(int modifiers);
    Q_INVOKABLE bool handleTab(int modifiers);
    Q_INVOKABLE bool handleEscape(int modifiers);

    // A folder goes to folderDropped, anything else to addFile.
    Q_INVOKABLE void routeIncomingURL(const QUrl &url);
    Q_INVOKABLE void routeIncomingURLs(const QList<QUrl> &urls);
    // The paste route: file URLs, else PNG, else TIFF turned into PNG. True
    // when something was taken.
    Q_INVOKABLE bool pasteFromClipboard();
    bool pasteFrom(const QMimeData *mime);
    // Drops: local file URLs (on the card and on the text), or image data
    // (on the card). True when something was taken.
    Q_INVOKABLE bool acceptDroppedFileURLs(const QList<QUrl> &urls);
    Q_INVOKABLE bool acceptDroppedImage(const QByteArray &bytes);
    // The attach panel's choice: every URL to addFile, in order.
    Q_INVOKABLE void attachFiles(const QList<QUrl> &urls);

    // How the composer asks whether the focused editor holds marked text,
    // and commits it. Tests replace them.
    void setMarkedTextProbe(std::function<bool()> probe) { m_markedTextProbe = std::move(probe); }
    void setMarkedTextCommitter(std::function<void()> commit)
    {
        m_commitMarkedText = std::move(commit);
    }

Q_SIGNALS:
    void textChanged();
    void focusedChanged();
    void isIMEComposingChanged();
    void preeditTextChanged();
    void isDragTargetedChanged();
    void placeholderPoolChanged();
    void placeholderTextChanged();
    void ghostSuggestionChanged();
    void fixedLinesChanged();
    void sizingTextChanged();
    void lengthNoticeChanged();
    // The cap left something out, told each time (the same notice again for
    // every key refused in a full message), or a message longer than a
    // message may be was put in or kept from leaving. `cursorPosition` is
    // where the kept part of the change ends, for the editor's cursor; -1
    // leaves the cursor where it is.
    void lengthCapped(const QString &notice, int cursorPosition);
    void flagsChanged();
    void hostWindowChanged();
    void visibleOnScreenChanged();
    void takesInitialFocusChanged();
    void stateChanged();
    void textInjectionChanged();
    void attachmentInjectionChanged();
    void imageInjectionChanged();
    void toastChanged();

    // The owner's callbacks.
    void sendRequested(const vantor::ComposerMessage &message);
    void interruptSendRequested(const vantor::ComposerMessage &message);
    void stopRequested();
    void folderDropped(const QUrl &url);
    void acceptGhostRequested();
    void dismissGhostRequested();
    void acceptReadyReported(bool ready);
    void escapeRequested();

private:
    void sendNow(bool mayDefer);
    // Encodes the pending pictures on a worker thread, then lets the message
    // leave as sendNow or interruptSend would have.
    QCoro::Task<> sendWhenPrepared(QString messageText, bool interrupt);
    void completeSend(const QString &messageText, AttachmentState::SendPayload payload,
                      const std::optional<QStringList> &sentIds);
    void completeInterruptSend(ComposerMessage message, bool hadAttachments,
                               const std::optional<QStringList> &sentIds);
    // Removes what was sent: every entry, or (after a background encode) only
    // the entries that were sent, so a picture pasted meanwhile stays.
    void removeSent(const std::optional<QStringList> &sentIds);
    void setPreparingSend(bool preparing);
    void applyDeferredTextInjection();
    QString defaultPrompt() const;
    bool hasMarkedText() const;
    void refreshState();
    // Applies the length cap to `m_text`, which replaced `previous`.
    void applyCap(const QString &previous);
    void setLengthNotice(const QString &notice);
    // Tells a text longer than a message may be: when its notice is new, or
    // `again` (a send it kept from leaving).
    void tellOverLimit(bool again);
    void showAttachmentError();
    void applyImageInjection();
    // Stores an injection record; true when one with a new id arrived while
    // the composer is shown.
    template<typename T>
    bool storeInjection(std::optional<T> &slot, std::optional<T> next,
                        void (ComposerModel::*changed)());

    // Tells the key monitor of a focus change; see the definition.
    void reportFocus(bool focused);

    platform::Clock &m_clock;
    AttachmentState *m_attachments;
    QString m_text;
    QString m_lengthNotice;
    qint64 m_overBy = 0;
    bool m_applyingCap = false;
    bool m_focused = false;
    bool m_imeComposing = false;
    QString m_preeditText;
    bool m_dragTargeted = false;
    QStringList m_placeholderPool;
    int m_placeholderIndex = 0;
    bool m_placeholderIndexChosen = false;
    QString m_ghostSuggestion;
    int m_fixedLines = 0;
    bool m_disabled = false;
    bool m_allowsEmptySubmit = false;
    bool m_showsStopButton = false;
    bool m_stopDisabled = false;
    bool m_handlesInterruptSend = false;
    bool m_handlesStop = false;
    bool m_handlesEscape = false;
    std::optional<ComposerTextInjection> m_textInjection;
    std::optional<ComposerAttachmentInjection> m_attachmentInjection;
    std::optional<ComposerImageInjection> m_imageInjection;
    QPointer<design::ToastManager> m_toast;

    bool m_shown = false;
    bool m_hasAppeared = false;
    bool m_lastContentEmpty = true;
    bool m_lastAcceptReady = false;
    bool m_lastSendBlocked = true;
    bool m_lastShowsStop = false;
    bool m_preparingSend = false;
    // A text injection that arrived while a message was being prepared; it is
    // applied once the composer has been cleared for that message.
    bool m_textInjectionDeferred = false;
    platform::ScheduledCall m_initialFocus;
    QPointer<QWindow> m_hostWindow;
    bool m_visibleOnScreen = true;
    bool m_takesInitialFocus = true;
    // The shown composers that have the focus (reportFocus).
    static QSet<const ComposerModel *> &focusedComposers();
    // The focus 0.15 s from now, unless cancelled first.
    void scheduleInitialFocus();
    QList<QMetaObject::Connection> m_notificationConnections;
    std::function<bool()> m_markedTextProbe;
    std::function<void()> m_commitMarkedText;
};

} // namespace vantor

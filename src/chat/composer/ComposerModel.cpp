#include "chat/composer/ComposerModel.h"

#include "chat/composer/ComposerShortcuts.h"
#include "core/Text.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"
#include "platform/Thumbnails.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSet>
#include <QTextBoundaryFinder>

#include <utility>

VANTOR_DEFINE_LOG(lcComposer, "chat.composer")

namespace vantor {

namespace {

constexpr Qt::KeyboardModifiers ignoredModifiers = Qt::KeypadModifier | Qt::GroupSwitchModifier;

// Every character's first scalar is white space (line breaks included).
bool isBlank(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = graphemes.toNextBoundary();
        const char32_t first = QChar::isHighSurrogate(text[start].unicode()) && start + 1 < end
                ? QChar::surrogateToUcs4(text[start], text[start + 1])
                : text[start].unicode();
        if (!QChar::isSpace(first))
            return false;
        start = end < 0 ? text.size() : end;
    }
    return true;
}

struct NamedImage
{
    QByteArray bytes;
    QString filename;
    QString mimeType;
};

// Dropped image data, named after what it really is: the formats the engine
// takes inline keep their bytes; anything else decodable becomes PNG.
std::optional<NamedImage> namedDroppedImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    if (format == "png")
        return NamedImage {bytes, QStringLiteral("image.png"), QStringLiteral("image/png")};
    if (format == "jpeg" || format == "jpg")
        return NamedImage {bytes, QStringLiteral("image.jpg"), QStringLiteral("image/jpeg")};
    if (format == "gif")
        return NamedImage {bytes, QStringLiteral("image.gif"), QStringLiteral("image/gif")};
    if (format == "webp")
        return NamedImage {bytes, QStringLiteral("image.webp"), QStringLiteral("image/webp")};
    if (format.isEmpty())
        return std::nullopt;
    if (auto png = ThumbnailGenerator::pngData(QImage::fromData(bytes)))
        return NamedImage {*png, QStringLiteral("image.png"), QStringLiteral("image/png")};
    return std::nullopt;
}

template<typename T>
QVariant variantOf(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

template<typename T>
std::optional<T> optionalOf(const QVariant &value)
{
    return value.canConvert<T>() ? std::optional(value.value<T>()) : std::nullopt;
}

} // namespace

ComposerMessageAttachment ComposerMessageAttachment::of(const Attachment &attachment)
{
    return {.id = attachment.id,
            .kind = Attachment::kindText(attachment.kind),
            .filename = attachment.filename,
            .mimeType = attachment.mimeType,
            .byteSize = attachment.byteSize,
            .filePath = attachment.filePath.value_or(QString())};
}

QList<ComposerMessageAttachment> ComposerMessage::attachmentList() const
{
    QList<ComposerMessageAttachment> list;
    list.reserve(attachments.size());
    for (const Attachment &a : attachments)
        list.append(ComposerMessageAttachment::of(a));
    return list;
}

QVariant ComposerMessage::contentBlockList() const
{
    if (!contentBlocks)
        return QVariant::fromValue(nullptr);
    QVariantList list;
    for (const ContentBlockPayload &block : *contentBlocks)
        list.append(block.toJson().toVariantMap());
    return list;
}

ComposerModel::ComposerModel(QObject *parent)
    : ComposerModel(platform::Clock::system(), parent)
{
}

ComposerModel::ComposerModel(platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_attachments(new AttachmentState(this))
    , m_markedTextProbe(&ComposerTextFocus::hasMarkedText)
    , m_commitMarkedText(&ComposerTextFocus::commitMarkedText)
{
    connect(m_attachments, &AttachmentState::pendingChanged, this, &ComposerModel::refreshState);
    connect(m_attachments, &AttachmentState::lastErrorChanged, this,
            &ComposerModel::showAttachmentError);
    refreshState();
}

ComposerModel::~ComposerModel()
{
    m_initialFocus.cancel();
    for (const QMetaObject::Connection &c : std::as_const(m_notificationConnections))
        disconnect(c);
    // A composer destroyed while shown stops the key monitor all the same.
    if (m_shown)
        reportFocus(false);
}

void ComposerModel::reportFocus(bool focused)
{
    // The key monitor keeps one flag for all composers, so what it is told is
    // whether any shown composer has the focus. Otherwise the order of two
    // composers' reports would decide: when a conversation is switched the old
    // screen's composer can leave after the new one has taken the focus, and
    // its "not focused" would switch the composer shortcuts off for the
    // focused one.
    QSet<const ComposerModel *> &composers = focusedComposers();
    if (focused)
        composers.insert(this);
    else
        composers.remove(this);
    Q_EMIT platform::AppNotifications::shared().vdComposerFocusChanged(!composers.isEmpty());
}

QSet<const ComposerModel *> &ComposerModel::focusedComposers()
{
    static QSet<const ComposerModel *> composers;
    return composers;
}

// ---- Text, focus and the simple flags.

void ComposerModel::setHostWindow(QWindow *window)
{
    if (m_hostWindow == window)
        return;
    m_hostWindow = window;
    Q_EMIT hostWindowChanged();
}

void ComposerModel::setVisibleOnScreen(bool visible)
{
    if (m_visibleOnScreen == visible)
        return;
    m_visibleOnScreen = visible;
    Q_EMIT visibleOnScreenChanged();
    if (!visible) {
        // Hidden, it gives up the keyboard focus too: keys typed on the
        // screen in front of it must not reach it.
        setFocused(false);
        disappear();
    } else if (!m_shown) {
        appear();
    } else if (!m_focused && !m_initialFocus.isActive()) {
        // Made to appear while hidden: the focus comes once it is seen.
        scheduleInitialFocus();
    }
}

void ComposerModel::setTakesInitialFocus(bool takes)
{
    if (takes == m_takesInitialFocus)
        return;
    m_takesInitialFocus = takes;
    Q_EMIT takesInitialFocusChanged();
}

void ComposerModel::scheduleInitialFocus()
{
    m_initialFocus = m_clock.callAfter(initialFocusDelayMs, this, [this] { setFocused(true); });
}

void ComposerModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const QString previous = std::exchange(m_text, text);
    m_overBy = m_text.size() <= maxTextLength
            ? 0
            : std::max<qint64>(0, text::graphemeCount(m_text) - maxTextLength);
    Q_EMIT textChanged();
    if (m_fixedLines < 1)
        Q_EMIT sizingTextChanged();
    refreshState();
    applyCap(previous);
}

void ComposerModel::putText(const QString &text)
{
    // The person's own words, kept before: never cut, whatever their length.
    m_applyingCap = true;
    setText(text);
    m_applyingCap = false;
    if (m_overBy <= 0)
        setLengthNotice(QString());
    else if (m_hasAppeared && !hasMarkedText())
        tellOverLimit(false);
}

void ComposerModel::tellOverLimit(bool again)
{
    if (m_overBy <= 0)
        return;
    const QString notice = overLimitNoticeText(m_overBy + maxTextLength, false, maxTextLength);
    if (notice == m_lengthNotice && !again)
        return;
    setLengthNotice(notice);
    Q_EMIT lengthCapped(notice, -1);
}

ComposerModel::CappedChange ComposerModel::capChange(const QString &previous, const QString &text,
                                                     int limit)
{
    // The change is what lies between the text both share at the start and
    // at the end; it is cut, not the end of the message, so that a key
    // pressed or a paste made in the middle of a full message cannot push
    // the person's own last words out.
    const qsizetype shortest = std::min(previous.size(), text.size());
    qsizetype head = 0;
    while (head < shortest && previous[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shortest - head
           && previous[previous.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    // Never between the two halves of a pair of code units.
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate())
        --tail;
    const QString before = text.left(head);
    const QString after = text.right(tail);
    const QString added = text.mid(head, text.size() - head - tail);
    const qint64 room = limit - text::graphemeCount(before) - text::graphemeCount(after);
    CappedChange capped;
    capped.added = text::graphemeCount(added);
    if (room < 0) {
        // Already over without the change (words kept longer than a message,
        // a draft put back): none of the change fits, and what was there
        // stays whole.
        capped.text = before + after;
        capped.kept = 0;
        capped.cursor = int(before.size());
    } else {
        const QString kept = text::leftGraphemes(added, room);
        capped.text = before + kept + after;
        capped.kept = std::min(capped.added, room);
        capped.cursor = int(before.size() + kept.size());
    }
    return capped;
}

QString ComposerModel::lengthNoticeText(qint64 added, qint64 kept, int limit)
{
    const QLocale locale;
    const QString most = locale.toString(limit);
    if (kept <= 0) {
        //: The key typed (or the text pasted) into a message that already
        //: holds as many characters as a message may. %1: that most.
        //% "This message is full (a message holds at most %1 characters): what you added was not
        // kept."
        return qtTrId("Composer.Limit.Full").arg(most);
    }
    //: Only part of a paste fitted in the message. %1: the most a message
    //: holds, %2: the characters kept, %3: those added, %4: those left out.
    //% "A message holds at most %1 characters: the first %2 of the %3 you added were kept, and the
    // last %4 were left out."
    return qtTrId("Composer.Limit.PartKept")
            .arg(most, locale.toString(kept), locale.toString(added),
                 locale.toString(added - kept));
}

QString ComposerModel::overLimitNoticeText(qint64 length, bool refused, int limit)
{
    const QLocale locale;
    const QString most = locale.toString(limit);
    const QString has = locale.toString(length);
    const QString over = locale.toString(length - limit);
    if (refused) {
        //: A key typed (or text pasted) into a message that is already
        //: longer than a message may be (words kept from before, shown
        //: whole). %1: the most a message holds, %2: the characters it has,
        //: %3: how many must go before it can be sent.
        //% "A message holds at most %1 characters: this one has %2, so what you added was not
        // kept. Shorten it by %3 to send it."
        return qtTrId("Composer.Limit.OverRefused").arg(most, has, over);
    }
    //: The message holds more than a message may (words kept from before,
    //: shown whole, none of them cut). %1: the most a message holds, %2: the
    //: characters it has, %3: how many must go before it can be sent.
    //% "A message holds at most %1 characters: this one has %2. Shorten it by %3 to send it."
    return qtTrId("Composer.Limit.Over").arg(most, has, over);
}

void ComposerModel::applyCap(const QString &previous)
{
    // The cut's own change.
    if (m_applyingCap)
        return;
    // The initial value is left alone; an open composition is cut once
    // committed, at the next change.
    if (!m_hasAppeared || hasMarkedText())
        return;
    if (m_overBy <= 0) {
        // A change within the cap: what was told of an earlier one is over.
        setLengthNotice(QString());
        return;
    }
    const CappedChange capped = capChange(previous, m_text, maxTextLength);
    qCInfo(lcComposer).noquote() << platform::LogLine(QStringLiteral("composer"),
                                                      QStringLiteral("text over the cap"))
                                            .kv(u"added", capped.added)
                                            .kv(u"kept", capped.kept)
                                            .text();
    m_applyingCap = true;
    setText(capped.text);
    m_applyingCap = false;
    if (m_overBy > 0) {
        // Still over once the change is out: the words kept from before. A
        // key that only took some away updates the count and is not told
        // again; one whose addition was refused is.
        const QString notice =
                overLimitNoticeText(m_overBy + maxTextLength, capped.added > 0, maxTextLength);
        setLengthNotice(notice);
        if (capped.added > 0)
            Q_EMIT lengthCapped(notice, capped.cursor);
        return;
    }
    const QString notice = lengthNoticeText(capped.added, capped.kept, maxTextLength);
    setLengthNotice(notice);
    Q_EMIT lengthCapped(notice, capped.cursor);
}

void ComposerModel::setLengthNotice(const QString &notice)
{
    if (notice == m_lengthNotice)
        return;
    m_lengthNotice = notice;
    Q_EMIT lengthNoticeChanged();
}

void ComposerModel::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    if (m_shown)
        reportFocus(m_focused);
    refreshState();
}

void ComposerModel::setIMEComposing(bool composing)
{
    if (composing == m_imeComposing)
        return;
    m_imeComposing = composing;
    Q_EMIT isIMEComposingChanged();
    refreshState();
}

void ComposerModel::setPreeditText(const QString &text)
{
    if (text == m_preeditText)
        return;
    m_preeditText = text;
    Q_EMIT preeditTextChanged();
    refreshState();
}

void ComposerModel::setDragTargeted(bool targeted)
{
    if (targeted == m_dragTargeted)
        return;
    m_dragTargeted = targeted;
    Q_EMIT isDragTargetedChanged();
}

void ComposerModel::setFixedLines(int lines)
{
    lines = std::max(0, lines);
    if (lines == m_fixedLines)
        return;
    m_fixedLines = lines;
    Q_EMIT fixedLinesChanged();
    Q_EMIT sizingTextChanged();
}

QString ComposerModel::sizingText() const
{
    if (m_fixedLines >= 1)
        return QString(std::min(m_fixedLines, maxVisibleLines) - 1, u'\n') + u' ';
    if (m_text.isEmpty())
        return QStringLiteral(" ");
    qsizetype cut = std::min<qsizetype>(m_text.size(), sizingPrefixLength);
    // Never between the halves of a surrogate pair.
    if (cut < m_text.size() && cut > 0 && m_text[cut - 1].isHighSurrogate())
        --cut;
    return m_text.left(cut) + u' ';
}

#define VD_COMPOSER_FLAG_SETTER(Setter, member) \
    void ComposerModel::Setter(bool value)      \
    {                                           \
        if (value == member)                    \
            return;                             \
        member = value;                         \
        Q_EMIT flagsChanged();                  \
        refreshState();                         \
    }
VD_COMPOSER_FLAG_SETTER(setDisabled, m_disabled)
VD_COMPOSER_FLAG_SETTER(setAllowsEmptySubmit, m_allowsEmptySubmit)
VD_COMPOSER_FLAG_SETTER(setShowsStopButton, m_showsStopButton)
VD_COMPOSER_FLAG_SETTER(setStopDisabled, m_stopDisabled)
VD_COMPOSER_FLAG_SETTER(setHandlesInterruptSend, m_handlesInterruptSend)
VD_COMPOSER_FLAG_SETTER(setHandlesStop, m_handlesStop)
VD_COMPOSER_FLAG_SETTER(setHandlesEscape, m_handlesEscape)
#undef VD_COMPOSER_FLAG_SETTER

void ComposerModel::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

// ---- Placeholder and ghost suggestion.

void ComposerModel::setPlaceholderPool(const QStringList &pool)
{
    if (pool == m_placeholderPool)
        return;
    m_placeholderPool = pool;
    // The first placeholder is a random entry of the first pool given.
    if (!m_placeholderIndexChosen && !pool.isEmpty()) {
        m_placeholderIndex = int(QRandomGenerator::system()->bounded(quint32(pool.size())));
        m_placeholderIndexChosen = true;
    }
    Q_EMIT placeholderPoolChanged();
    Q_EMIT placeholderTextChanged();
}

void ComposerModel::setPlaceholderIndex(int index)
{
    m_placeholderIndexChosen = true;
    if (index == m_placeholderIndex)
        return;
    m_placeholderIndex = index;
    Q_EMIT placeholderTextChanged();
}

QString ComposerModel::placeholderText() const
{
    if (!m_ghostSuggestion.isEmpty())
        return m_ghostSuggestion;
    if (m_placeholderPool.isEmpty())
        return qtTrId("What can I help you with today?");
    const qsizetype count = m_placeholderPool.size();
    return m_placeholderPool[((m_placeholderIndex % count) + count) % count];
}

void ComposerModel::advancePlaceholder()
{
    if (m_placeholderPool.isEmpty())
        return;
    setPlaceholderIndex(int((qsizetype(m_placeholderIndex) + 1) % m_placeholderPool.size()));
}

void ComposerModel::setGhostSuggestion(const QString &suggestion)
{
    if (suggestion == m_ghostSuggestion)
        return;
    m_ghostSuggestion = suggestion;
    Q_EMIT ghostSuggestionChanged();
    Q_EMIT placeholderTextChanged();
    refreshState();
}

// ---- Derived state.

bool ComposerModel::isContentEmpty() const
{
    return m_attachments->isEmpty() && isBlank(m_text) && isBlank(m_preeditText);
}

bool ComposerModel::isAcceptReady() const
{
    return isGhostVisible() && m_focused && isContentEmpty() && !m_imeComposing;
}

bool ComposerModel::isSendBlocked() const
{
    return (isContentEmpty() && !m_allowsEmptySubmit) || m_disabled || m_preparingSend
            || m_overBy > 0;
}

bool ComposerModel::showsStop() const
{
    // A message being prepared is not nothing to send: the control stays
    // the (held) send button, so a second click cannot stop the agent.
    const bool nothingToSend = (isContentEmpty() && !m_allowsEmptySubmit) || m_disabled;
    return nothingToSend && !m_preparingSend && m_showsStopButton && m_handlesStop;
}

void ComposerModel::refreshState()
{
    const bool contentEmpty = isContentEmpty();
    const bool acceptReady = isAcceptReady();
    const bool sendBlocked = isSendBlocked();
    const bool stop = showsStop();
    const bool changed = contentEmpty != m_lastContentEmpty || acceptReady != m_lastAcceptReady
            || sendBlocked != m_lastSendBlocked || stop != m_lastShowsStop;
    const bool readinessChanged = acceptReady != m_lastAcceptReady;
    m_lastContentEmpty = contentEmpty;
    m_lastAcceptReady = acceptReady;
    m_lastSendBlocked = sendBlocked;
    m_lastShowsStop = stop;
    if (changed)
        Q_EMIT stateChanged();
    if (readinessChanged && m_shown)
        Q_EMIT acceptReadyReported(acceptReady);
}

bool ComposerModel::hasMarkedText() const
{
    return m_markedTextProbe && m_markedTextProbe();
}

// ---- Appearance.

void ComposerModel::appear()
{
    if (m_shown)
        return;
    m_shown = true;
    m_hasAppeared = true;
    // A value given before the composer showed is told now, once.
    if (!hasMarkedText())
        tellOverLimit(false);
    platform::AppNotifications &notes = platform::AppNotifications::shared();
    reportFocus(m_focused);
    Q_EMIT acceptReadyReported(isAcceptReady());

    if (m_visibleOnScreen && m_takesInitialFocus)
        scheduleInitialFocus();

    // Only the focused composer reacts when several exist.
    m_notificationConnections = {
            // Keys typed into a window that just appeared, before the initial
            // focus lands, would otherwise be lost.
            connect(&notes, &platform::AppNotifications::vdComposerKeyBeforeFocus, this,
                    [this](QWindow *window) {
                        if (!m_initialFocus.isActive() || m_focused || window != m_hostWindow
                            || !focusedComposers().isEmpty())
                            return;
                        m_initialFocus.cancel();
                        setFocused(true);
                    }),
            connect(&notes, &platform::AppNotifications::vdComposerCommandReturn, this,
                    [this] {
                        if (m_focused)
                            interruptSend();
                    }),
            connect(&notes, &platform::AppNotifications::vdComposerAcceptGhost, this,
                    [this] {
                        if (m_focused)
                            Q_EMIT acceptGhostRequested();
                    }),
            connect(&notes, &platform::AppNotifications::vdComposerPasteFiles, this,
                    [this] {
                        if (m_focused)
                            pasteFromClipboard();
                    }),
    };

    // An image handed over before the composer appeared (across the swap
    // from the new-session pane) would otherwise be lost: it is used now.
    if (m_imageInjection)
        applyImageInjection();
}

void ComposerModel::disappear()
{
    if (!m_shown)
        return;
    m_initialFocus.cancel();
    for (const QMetaObject::Connection &c : std::as_const(m_notificationConnections))
        disconnect(c);
    m_notificationConnections.clear();
    m_shown = false;
    reportFocus(false);
    Q_EMIT acceptReadyReported(false);
}

// ---- Injections.

template<typename T>
bool ComposerModel::storeInjection(std::optional<T> &slot, std::optional<T> next,
                                   void (ComposerModel::*changed)())
{
    const bool newId = next && (!slot || slot->id != next->id);
    if (next == slot)
        return false;
    slot = std::move(next);
    Q_EMIT(this->*changed)();
    return newId && m_shown;
}

void ComposerModel::setTextInjection(std::optional<ComposerTextInjection> injection)
{
    if (storeInjection(m_textInjection, std::move(injection),
                       &ComposerModel::textInjectionChanged)) {
        // The clearing of the message being prepared would wipe it out.
        if (m_preparingSend)
            m_textInjectionDeferred = true;
        else
            putText(m_textInjection->text);
    }
}

void ComposerModel::setAttachmentInjection(std::optional<ComposerAttachmentInjection> injection)
{
    // The append runs on by itself; the records are read back off the GUI thread.
    if (storeInjection(m_attachmentInjection, std::move(injection),
                       &ComposerModel::attachmentInjectionChanged))
        m_attachments->appendAttachments(m_attachmentInjection->attachments);
}

void ComposerModel::setImageInjection(std::optional<ComposerImageInjection> injection)
{
    if (storeInjection(m_imageInjection, std::move(injection),
                       &ComposerModel::imageInjectionChanged))
        applyImageInjection();
}

void ComposerModel::applyImageInjection()
{
    const ComposerImageInjection injection = *m_imageInjection;
    m_attachments->addImage(injection.data, injection.filename, injection.mimeType);
    // Used once: cleared even when refused, and the editor takes the focus.
    m_imageInjection.reset();
    Q_EMIT imageInjectionChanged();
    setFocused(true);
}

QVariant ComposerModel::textInjectionValue() const
{
    return variantOf(m_textInjection);
}

void ComposerModel::setTextInjectionValue(const QVariant &value)
{
    setTextInjection(optionalOf<ComposerTextInjection>(value));
}

QVariant ComposerModel::attachmentInjectionValue() const
{
    return variantOf(m_attachmentInjection);
}

void ComposerModel::setAttachmentInjectionValue(const QVariant &value)
{
    setAttachmentInjection(optionalOf<ComposerAttachmentInjection>(value));
}

QVariant ComposerModel::imageInjectionValue() const
{
    return variantOf(m_imageInjection);
}

void ComposerModel::setImageInjectionValue(const QVariant &value)
{
    setImageInjection(optionalOf<ComposerImageInjection>(value));
}

void ComposerModel::showAttachmentError()
{
    const std::optional<QString> error = m_attachments->lastError();
    if (!error)
        return;
    if (m_toast)
        m_toast->showError(*error);
    // Cleared, so the same refusal made again is shown again.
    m_attachments->setLastError(std::nullopt);
}

// ---- Sending.

QString ComposerModel::defaultPrompt() const
{
    return m_attachments->imageCount() > 0 ? qtTrId("Describe this image")
                                           : qtTrId("Analyze this file");
}

void ComposerModel::submit()
{
    sendNow(true);
}

void ComposerModel::sendNow(bool mayDefer)
{
    if (m_disabled || m_preparingSend)
        return;
    if (isContentEmpty() && !m_allowsEmptySubmit)
        return;
    // Longer than a message may be: it stays, and the person is told again
    // why it does not leave.
    if (m_overBy > 0) {
        tellOverLimit(true);
        return;
    }
    if (mayDefer && hasMarkedText()) {
        // The composition is committed as typed; what the composer holds on
        // the next turn of the event loop is sent.
        if (m_commitMarkedText)
            m_commitMarkedText();
        QMetaObject::invokeMethod(
                this, [this] { sendNow(false); }, Qt::QueuedConnection);
        return;
    }
    const QString trimmed = m_text.trimmed();
    const QString messageText =
            trimmed.isEmpty() && !m_attachments->isEmpty() ? defaultPrompt() : trimmed;
    if (m_attachments->holdsImages()) {
        sendWhenPrepared(messageText, false);
        return;
    }
    completeSend(messageText, m_attachments->makeSendPayload(messageText), std::nullopt);
}

void ComposerModel::completeSend(const QString &messageText, AttachmentState::SendPayload payload,
                                 const std::optional<QStringList> &sentIds)
{
    ComposerMessage message {messageText, payload.attachments, std::nullopt};
    if (!payload.attachments.isEmpty())
        message.contentBlocks = std::move(payload.contentBlocks);
    // The composer is empty before the owner hears of the message.
    setText(QString());
    advancePlaceholder();
    removeSent(sentIds);
    applyDeferredTextInjection();
    Q_EMIT sendRequested(message);
}

void ComposerModel::interruptSend()
{
    if (m_disabled || !m_handlesInterruptSend || m_preparingSend)
        return;
    // Unlike submit, the interrupt send never commits a composition.
    if (hasMarkedText())
        return;
    if (m_overBy > 0) {
        tellOverLimit(true);
        return;
    }
    const QString trimmed = m_text.trimmed();
    const bool hadAttachments = !m_attachments->isEmpty();
    ComposerMessage message {
            trimmed.isEmpty() && hadAttachments ? defaultPrompt() : trimmed, {}, std::nullopt};
    if (m_attachments->holdsImages()) {
        sendWhenPrepared(message.text, true);
        return;
    }
    if (hadAttachments) {
        AttachmentState::SendPayload payload = m_attachments->makeSendPayload(message.text);
        message.attachments = std::move(payload.attachments);
        message.contentBlocks = std::move(payload.contentBlocks);
    }
    completeInterruptSend(std::move(message), hadAttachments, std::nullopt);
}

void ComposerModel::completeInterruptSend(ComposerMessage message, bool hadAttachments,
                                          const std::optional<QStringList> &sentIds)
{
    // The owner hears of the message before the composer is cleared.
    QPointer<ComposerModel> self(this);
    Q_EMIT interruptSendRequested(message);
    if (!self)
        return;
    if (hadAttachments)
        removeSent(sentIds);
    setText(QString());
    advancePlaceholder();
    applyDeferredTextInjection();
}

QCoro::Task<> ComposerModel::sendWhenPrepared(QString messageText, bool interrupt)
{
    QPointer<ComposerModel> self(this);
    QStringList sentIds;
    for (const AttachmentState::PendingAttachment &entry : m_attachments->pending())
        sentIds.append(entry.id);
    setPreparingSend(true);
    AttachmentState::SendPayload payload =
            co_await m_attachments->makeSendPayloadInBackground(messageText);
    if (!self)
        co_return;
    setPreparingSend(false);
    if (interrupt) {
        ComposerMessage message {messageText, std::move(payload.attachments),
                                 std::move(payload.contentBlocks)};
        completeInterruptSend(std::move(message), true, sentIds);
    } else {
        completeSend(messageText, std::move(payload), sentIds);
    }
}

void ComposerModel::removeSent(const std::optional<QStringList> &sentIds)
{
    if (!sentIds) {
        m_attachments->removeAll();
        return;
    }
    for (const QString &id : *sentIds)
        m_attachments->remove(id);
}

void ComposerModel::setPreparingSend(bool preparing)
{
    if (m_preparingSend == preparing)
        return;
    m_preparingSend = preparing;
    Q_EMIT stateChanged();
    refreshState();
}

void ComposerModel::applyDeferredTextInjection()
{
    if (!m_textInjectionDeferred)
        return;
    m_textInjectionDeferred = false;
    if (m_textInjection)
        putText(m_textInjection->text);
}

void ComposerModel::requestStop()
{
    if (showsStop() && !m_stopDisabled)
        Q_EMIT stopRequested();
}

// ---- Keys.

bool ComposerModel::handleReturn(int modifiers)
{
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~ignoredModifiers;
    if (mods.testFlag(Qt::ShiftModifier))
        return false;
    if (mods.testFlag(Qt::ControlModifier)) {
        if (!m_handlesInterruptSend)
            return false;
        interruptSend();
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    if (hasMarkedText())
        return false;
    // An empty composer showing a ghost suggestion is not sent by Return,
    // unless a composition is still being tracked.
    if (isContentEmpty() && isGhostVisible() && !m_imeComposing)
        return true;
    submit();
    return true;
}

bool ComposerModel::handleTab(int modifiers)
{
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~ignoredModifiers;
    if (mods != Qt::NoModifier || !isContentEmpty() || m_imeComposing || !isGhostVisible())
        return false;
    Q_EMIT acceptGhostRequested();
    return true;
}

bool ComposerModel::handleEscape(int modifiers)
{
    if (isGhostVisible()) {
        Q_EMIT dismissGhostRequested();
        return true;
    }
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~ignoredModifiers;
    if (mods == Qt::NoModifier && m_handlesEscape) {
        Q_EMIT escapeRequested();
        return true;
    }
    return false;
}

// ---- Paste, drop and the attach panel.

void ComposerModel::routeIncomingURL(const QUrl &url)
{
    const QString path = url.toLocalFile();
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        Q_EMIT folderDropped(url);
        return;
    }
    m_attachments->addFile(url);
}

void ComposerModel::routeIncomingURLs(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        routeIncomingURL(url);
}

bool ComposerModel::pasteFromClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && pasteFrom(clipboard->mimeData());
}

bool ComposerModel::pasteFrom(const QMimeData *mime)
{
    if (!mime)
        return false;
    const QList<QUrl> urls = ComposerPasteShortcut::fileURLs(mime);
    if (!urls.isEmpty()) {
        routeIncomingURLs(urls);
        return true;
    }
    const QString clipboardName = QStringLiteral("clipboard.png");
    const QString png = QStringLiteral("image/png");
    if (mime->hasFormat(png)) {
        m_attachments->addImage(mime->data(png), clipboardName, png);
        return true;
    }
    if (mime->hasFormat(QStringLiteral("image/tiff"))) {
        const QImage image = QImage::fromData(mime->data(QStringLiteral("image/tiff")), "TIFF");
        if (const auto converted = ThumbnailGenerator::pngData(image)) {
            m_attachments->addImage(*converted, clipboardName, png);
            return true;
        }
        qCInfo(lcComposer).noquote()
                << platform::LogLine(u"composer"_qs, u"clipboard TIFF not readable"_qs);
    }
    return false;
}

bool ComposerModel::acceptDroppedFileURLs(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    if (files.isEmpty())
        return false;
    routeIncomingURLs(files);
    return true;
}

bool ComposerModel::acceptDroppedImage(const QByteArray &bytes)
{
    const std::optional<NamedImage> image = namedDroppedImage(bytes);
    if (!image) {
        qCInfo(lcComposer).noquote()
                << platform::LogLine(u"composer"_qs, u"dropped data is no image"_qs)
                           .kv(u"bytes", qint64(bytes.size()));
        return false;
    }
    m_attachments->addImage(image->bytes, image->filename, image->mimeType);
    return true;
}

void ComposerModel::attachFiles(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        m_attachments->addFile(url);
}

} // namespace vantor

/*
 * Drives the web page that draws a transcript: the model's changes become script calls, and the
 * page's posts become model callbacks. Scripts pass through send, which drops them until the
 * page's "ready" post has run readyHandshake; that sends theme, texts and messages afresh, so
 * nothing is queued for an unready page. A load may go out in two parts, updates of one message
 * are throttled, and a streamed reply is sent as additions. A watchdog and a limited number of
 * reloads deal with a page that does not become ready.
 */
#include "chat/transcript/MessageNavigation.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/TranscriptPayloadHelpers.h"
#include "chat/transcript/TranscriptWebView.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "core/WindowProbe.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "platform/AppNotifications.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>

VANTOR_DEFINE_LOG(lcCoordinator, "chat.transcript")

namespace vantor {

namespace {

// Gives the script argument for an optional id: a literal, or the bare word null. An empty text
// still becomes a literal, so it stays distinct from none.
QString literalOrNull(const std::optional<QString> &text)
{
    return text ? jsStringLiteral(*text) : QStringLiteral("null");
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The view may be null, and then nothing is connected to it. Every connection has this as its
// context, so Qt ends it when the coordinator is destroyed.
MessageWebViewCoordinator::MessageWebViewCoordinator(MessageWebViewModel *model,
                                                     TranscriptWebView *view)
    : m_webView(view)
    , m_viewModel(model)
{
    if (view) {
        connect(view, &TranscriptWebView::loadingChanged, this,
                &MessageWebViewCoordinator::onLoadingChanged);
        connect(view, &TranscriptWebView::renderProcessTerminated, this,
                &MessageWebViewCoordinator::onRenderProcessTerminated);
        connect(view, &TranscriptWebView::keyboardLeft, this,
                [this] { send(QStringLiteral("releaseKeyboard()")); });
    }
    // Both observers rebuild the theme a turn later, so that every view has
    // seen the change first.
    const auto themeChanged = [this] {
        // Queued with this as context: Qt drops the call if the coordinator is gone by then.
        // rebuildTheme runs before applyTheme, which sends whatever theme the model holds at that
        // moment.
        QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_viewModel && m_viewModel->rebuildTheme)
                        m_viewModel->rebuildTheme();
                    applyTheme();
                },
                Qt::QueuedConnection);
    };
    connect(&platform::AppNotifications::shared(), &platform::AppNotifications::vdThemeDidChange,
            this, themeChanged);
    connect(&design::Theme::shared(), &design::Theme::darkChanged, this, themeChanged);
}

// Stops the throttled sends and the ready timer, which would otherwise still wait on the clock.
// Their callbacks also hold a QPointer as a second guard.
MessageWebViewCoordinator::~MessageWebViewCoordinator()
{
    cancelPendingUpdates();
    m_readyWatchdog.cancel();
}

// The vantor:: is needed: inside the class the bare name finds this member, which would then call
// itself without end.
QString MessageWebViewCoordinator::jsStringLiteral(const QString &text)
{
    return vantor::jsStringLiteral(text);
}

// A script that comes before the page is ready, or without a view, is dropped and not kept for
// later. One that may refer to a message in the held-back part of a load first sends that part:
// scrollToMessage for an old message would otherwise look for a row the page has not got.
void MessageWebViewCoordinator::send(const QString &script)
{
    if (!m_isReady || !m_webView || !m_webView->hasView())
        return;
    // The calls that hold no message and need none leave the older part of
    // a load waiting for the page's drawing of its newest part.
    static constexpr QLatin1StringView stateCalls[] = {
            QLatin1StringView("set"),
            QLatin1StringView("window.__i18n"),
            QLatin1StringView("window.VantorLightbox"),
            QLatin1StringView("repaintViewport"),
            QLatin1StringView("scrollToBottom"),
            QLatin1StringView("prepareMessages"),
            QLatin1StringView("releaseKeyboard"),
    };
    // Matching is by prefix, so "set" covers setTheme, setReplyAnchors and the rest of that
    // family. forceScrollToBottom does not begin with "scrollToBottom", matches no entry, and so
    // brings the older part first.
    if (!m_olderMessages.isEmpty()
        && std::none_of(std::begin(stateCalls), std::end(stateCalls),
                        [&](QLatin1StringView prefix) { return script.startsWith(prefix); }))
        sendOlderMessages();
    Q_EMIT scriptSent(script);
    m_webView->runJavaScript(script);
}

// The rules of send apply here too: a caller's script is lost if the page is not ready.
void MessageWebViewCoordinator::evaluateJavaScript(const QString &script)
{
    send(script);
}

// The throttle is forgotten along with the waiting scripts: with no last time kept, the next
// update of a message is sent at once. What is dropped here is not sent later; a load replaces it
// with full payloads.
void MessageWebViewCoordinator::cancelPendingUpdates()
{
    for (auto &[id, work] : m_pendingUpdateWorkByID)
        work.cancel();
    m_pendingUpdateWorkByID.clear();
    m_pendingUpdateScriptByID.clear();
    m_messageUpdateSerialByID.clear();
    m_lastUpdateTimeByID.clear();
}

// Index of the first message in a load's first payload, counted back from the newest until the
// count or the text limit is met. The newest message is exempt from the text limit, so one huge
// reply still makes a payload. With assumed limits of 20 messages and 1000 characters, lengths of
// 300, 600 and 700 from old to new give 2: 700 is taken, and 600 more would make 1300. An empty
// list gives 0.
qsizetype MessageWebViewCoordinator::firstPayloadStart(const QList<Message> &messages)
{
    qsizetype start = messages.size();
    qsizetype text = 0;
    while (start > 0 && messages.size() - start < firstPayloadCount) {
        const qsizetype length = messages.at(start - 1).content.size();
        if (start < messages.size() && text + length > firstPayloadText)
            break;
        text += length;
        --start;
    }
    return start;
}

// Sends the held-back part of a load, once: after the page reports a drawing, or sooner if send
// meets a script that may need those rows.
void MessageWebViewCoordinator::sendOlderMessages()
{
    if (m_olderMessages.isEmpty() || !m_viewModel)
        return;
    // The member is emptied before send is called. send tests it and would otherwise come back
    // here without end.
    const QList<Message> older = std::exchange(m_olderMessages, {});
    send(QStringLiteral("addOlderMessages(%1)")
                 .arg(jsStringLiteral(m_viewModel->payloadsJSON(older))));
}

// Replaces the page's messages with the model's. Before the page is ready it only clears what
// belonged to the former load, and readyHandshake calls it again. A generation given by the caller
// wins over the one the model holds.
void MessageWebViewCoordinator::loadMessages(const std::optional<QString> &scrollTargetID,
                                             const std::optional<QString> &anchorMessageID,
                                             std::optional<qint64> renderGeneration)
{
    if (!m_viewModel)
        return;
    // A trailing update remembers this number from when it was made and gives up if it has
    // changed, so an update meant for the former list does not land in the new one.
    ++m_messageReloadGeneration;
    cancelPendingUpdates();
    m_streamed = {};
    m_olderMessages.clear();
    if (!m_isReady)
        return;
    // Cleared before the payloads are built, not after: building a payload can register image
    // files and put their URLs into it, and clearing later would leave those URLs without entries.
    m_viewModel->imageSchemeHandler()->removeAllEntries();
    const QList<Message> &messages = m_viewModel->messages;
    const std::span<const Message> all(messages.constData(), size_t(messages.size()));
    // A load that goes to a given message sends everything at once: that
    // message may be anywhere in it. Otherwise the page gets the newest part
    // first, and the older part once the page has drawn it.
    const bool targeted = scrollTargetID || anchorMessageID;
    // Both an index and a count: with 50 messages and a first payload starting at 30, rows 30 to
    // 49 go now and the 30 before them are held back. A targeted load has 0 here and holds nothing
    // back.
    const size_t older = targeted ? 0 : size_t(firstPayloadStart(messages));
    windowprobe::mark("page-payload-start", QByteArray::number(messages.size()));
    const QString payloads = m_viewModel->payloadsJSON(all.subspan(older));
    windowprobe::mark("page-payload-sent", QByteArray::number(payloads.size()));
    const std::optional<qint64> generation =
            renderGeneration ? renderGeneration : m_viewModel->contentRenderGeneration;
    // The four values go in through one arg() call, which fills all places in a single pass.
    // Chained calls would also fill a "%2" that stands in a message's own text.
    send(QStringLiteral("loadMessages(%1, %2, %3, %4)")
                 .arg(jsStringLiteral(payloads), literalOrNull(scrollTargetID),
                      literalOrNull(anchorMessageID),
                      generation ? QString::number(*generation) : QStringLiteral("null")));
    // The selection state goes first: it holds no message.
    syncSelectionState();
    // Set only now because send looks at this list: loadMessages is not one of its state calls, so
    // an earlier assignment would deliver the older part ahead of the newest.
    if (older > 0)
        m_olderMessages = messages.first(qsizetype(older));
}

// Gives the page a session's first payload ahead of its load. The current load is left as it is:
// prepareMessages counts as a state call in send, so older messages still held back stay where
// they are.
void MessageWebViewCoordinator::prepareMessages(const QString &sessionID,
                                                const QList<Message> &messages)
{
    if (!m_isReady || !m_viewModel || messages.isEmpty())
        return;
    // The same part of the list, and the same builder, as the load's first
    // payload: the page takes its drawing only for an identical payload.
    const qsizetype first = firstPayloadStart(messages);
    const std::span<const Message> newest(messages.constData() + first,
                                          size_t(messages.size() - first));
    // The model points at the caller's list only while payloadsJSON runs. Both fields are reset
    // right after it, since the pointer could outlive the list and later payloads would still
    // count as the prepared session's.
    m_viewModel->sessionBeingPrepared = sessionID;
    m_viewModel->messagesBeingPrepared = &messages;
    const QString payloads = m_viewModel->payloadsJSON(newest);
    m_viewModel->sessionBeingPrepared.reset();
    m_viewModel->messagesBeingPrepared = nullptr;
    windowprobe::mark("page-prepare-sent", QByteArray::number(payloads.size()));
    send(QStringLiteral("prepareMessages(%1)").arg(jsStringLiteral(payloads)));
}

// The streamed reply is forgotten on this side: the next text given to showStreamedText starts
// again with beginStreamedReply, and an empty one sends no endStreamedReply.
void MessageWebViewCoordinator::appendMessages(const QString &payloadJSON)
{
    m_streamed = {};
    send(QStringLiteral("appendMessages(%1)").arg(jsStringLiteral(payloadJSON)));
}

// Readiness is tested here as well as in send, so no payloads are built for a script that would be
// dropped. If part of the load is still held back, send delivers it first, and the page receives
// those nearer messages before these.
void MessageWebViewCoordinator::prependMessages(const QList<Message> &olderMessages,
                                                const std::optional<QString> &anchorMessageID)
{
    if (!m_isReady || olderMessages.isEmpty() || !m_viewModel)
        return;
    send(QStringLiteral("prependMessages(%1, %2)")
                 .arg(jsStringLiteral(m_viewModel->payloadsJSON(olderMessages)),
                      literalOrNull(anchorMessageID)));
}

// Sends at once if the message's last send is at least updateThrottleMs ago, otherwise leaves one
// trailing send. With T for that interval: an update at 0 goes out, one at 0.3T waits until 1.3T,
// one at 0.6T replaces it and waits until 1.6T, and one at T is sent directly and cancels the
// waiting one. A steady stream of updates therefore cannot put off the page's text for ever.
void MessageWebViewCoordinator::updateMessage(const QString &messageID, const QString &payloadJSON)
{
    if (!m_isReady || !m_viewModel)
        return;
    const QString script = QStringLiteral("updateMessage(%1, %2)")
                                   .arg(jsStringLiteral(messageID), jsStringLiteral(payloadJSON));
    platform::Clock &clock = m_viewModel->clock();
    const qint64 now = clock.monotonicMs();
    const quint64 generation = m_messageReloadGeneration;
    const quint64 serial = ++m_messageUpdateSerialByID[messageID];
    // Any waiting update is dropped first, whichever way the new one goes. If it ran after a
    // direct send, it would put older content over newer.
    if (auto pending = m_pendingUpdateWorkByID.find(messageID);
        pending != m_pendingUpdateWorkByID.end()) {
        pending->second.cancel();
        m_pendingUpdateWorkByID.erase(pending);
        m_pendingUpdateScriptByID.erase(messageID);
    }
    const auto last = m_lastUpdateTimeByID.find(messageID);
    if (last == m_lastUpdateTimeByID.end() || now - last->second >= updateThrottleMs) {
        m_lastUpdateTimeByID[messageID] = now;
        send(script);
        return;
    }
    // One trailing send: the latest content reaches the page at most
    // updateThrottleMs after it was made.
    QPointer<MessageWebViewCoordinator> self(this);
    m_pendingUpdateScriptByID[messageID] = script;
    m_pendingUpdateWorkByID[messageID] =
            clock.callAfter(updateThrottleMs, this, [self, generation, messageID, serial, script] {
                // Checks behind the cancellation: the generation refuses an update made before a
                // reload of the list, and the serial refuses one that a newer update of the same
                // message has replaced.
                if (!self || self->m_messageReloadGeneration != generation)
                    return;
                const auto current = self->m_messageUpdateSerialByID.find(messageID);
                if (current == self->m_messageUpdateSerialByID.end() || current->second != serial)
                    return;
                // The interval counts from this send, not from the moment the update was made.
                if (self->m_viewModel)
                    self->m_lastUpdateTimeByID[messageID] =
                            self->m_viewModel->clock().monotonicMs();
                self->m_pendingUpdateWorkByID.erase(messageID);
                self->m_pendingUpdateScriptByID.erase(messageID);
                self->send(script);
            });
}

// Sends every waiting update now, followed by the given script, without waiting for the throttle.
// With one update waiting for message A, the page gets updateMessage for A and then
// endStreamedReply() in a single evaluation. The scripts run in the order of their message ids,
// not of their arrival; each message has at most one.
void MessageWebViewCoordinator::sendPendingUpdates(const QString &then)
{
    const std::map<QString, QString> scripts = std::exchange(m_pendingUpdateScriptByID, {});
    for (auto &[id, work] : m_pendingUpdateWorkByID)
        work.cancel();
    m_pendingUpdateWorkByID.clear();
    const qint64 now = m_viewModel ? m_viewModel->clock().monotonicMs() : 0;
    // One script: the page draws no frame between its parts.
    QString script;
    for (const auto &[id, update] : scripts) {
        // This counts as the message's last send, so another update soon after it is throttled as
        // usual.
        m_lastUpdateTimeByID[id] = now;
        script += update + u";\n";
    }
    send(script + then);
}

// As in appendMessages, the streamed reply is forgotten, so text that comes later is drawn from
// its beginning.
void MessageWebViewCoordinator::deleteMessagesAfter(const QString &messageID)
{
    m_streamed = {};
    send(QStringLiteral("deleteMessagesAfter(%1)").arg(jsStringLiteral(messageID)));
}

// Draws a growing reply by sending only what was added. The caller passes the whole text each
// time: after "Hello", the text "Hello world" continues it and sends " world", while a shorter or
// altered text starts over in full. An empty text ends the reply. row is called only when a
// drawing starts over, to supply the message around the text.
void MessageWebViewCoordinator::showStreamedText(const QString &text,
                                                 const std::function<Message()> &row)
{
    if (!m_isReady || !m_viewModel || !m_webView || !m_webView->hasView()) {
        // Forgotten while the page cannot take scripts, so the first text after that goes out
        // whole and not as an addition to a row the page has not got.
        m_streamed = {};
        return;
    }
    constexpr qsizetype tailLength = 32;
    const auto remember = [&] {
        m_streamed.shown = true;
        m_streamed.length = text.size();
        m_streamed.tail = text.right(tailLength);
        // For a text of 32 characters or fewer, right() shares the caller's buffer. Detaching
        // gives the tail its own, so this reference does not force the caller's string to copy
        // itself when it next grows.
        m_streamed.tail.detach();
    };
    if (text.isEmpty()) {
        // The reply usually goes into a message that is there already (the
        // turn's first words): that update goes first, so that the page
        // never shows the text twice, or not at all, in between.
        if (m_streamed.shown)
            sendPendingUpdates(QStringLiteral("endStreamedReply()"));
        m_streamed = {};
        return;
    }
    // Only the last 32 characters shown before are compared, at the place where they should stand
    // in the new text, so the cost of a step does not grow with the reply. The length is tested
    // first because first() needs a count within the text.
    const bool continues = m_streamed.shown && text.size() >= m_streamed.length
            && QStringView(text).first(m_streamed.length).endsWith(m_streamed.tail);
    if (!continues) {
        // The row's own content gives way to the streamed text, so the page starts from exactly
        // the length remembered below.
        Message message = row();
        message.content = text;
        send(QStringLiteral("beginStreamedReply(%1)")
                     .arg(jsStringLiteral(m_viewModel->messagePayloadJSON(message))));
        remember();
        return;
    }
    // The same text again: the addition would be empty, so no script is sent.
    if (text.size() == m_streamed.length)
        return;
    send(QStringLiteral("appendStreamedText(%1)")
                 .arg(jsStringLiteral(text.sliced(m_streamed.length))));
    remember();
}

// Each of these scripts begins with "set", so this may run while older messages are held back
// without sending them early.
void MessageWebViewCoordinator::syncSelectionState()
{
    if (!m_viewModel)
        return;
    send(QStringLiteral("setSelectionActionsEnabled(%1)")
                 .arg(flag(m_viewModel->selectionActionsEnabled)));
    send(QStringLiteral("setReplyAnchors(%1)").arg(replyAnchorsJSON(m_viewModel->replyAnchors)));
    send(QStringLiteral("setBranchAgents(%1)").arg(branchAgentsJSON(m_viewModel->branchAgents)));
}

void MessageWebViewCoordinator::setLoadingEarlier(bool loading)
{
    send(QStringLiteral("setLoadingEarlier(%1)").arg(flag(loading)));
}

void MessageWebViewCoordinator::scrollToBottom()
{
    send(QStringLiteral("scrollToBottom()"));
}

void MessageWebViewCoordinator::forceScrollToBottom()
{
    send(QStringLiteral("forceScrollToBottom()"));
}

// The view repaints even while the page is not ready; the page's own part goes through send and is
// dropped then.
void MessageWebViewCoordinator::repaintViewport()
{
    if (m_webView)
        m_webView->repaint();
    send(QStringLiteral("repaintViewport()"));
}

// The model's flag follows the state even if the script is dropped.
void MessageWebViewCoordinator::setStreamingState(bool streaming)
{
    if (m_viewModel)
        m_viewModel->isStreaming = streaming;
    send(QStringLiteral("setStreamingState(%1)").arg(flag(streaming)));
}

void MessageWebViewCoordinator::setProcessingIndicator(bool shows)
{
    send(QStringLiteral("setProcessingIndicator(%1, %2)")
                 .arg(flag(shows), jsStringLiteral(qtTrId("Thinking"))));
}

void MessageWebViewCoordinator::scrollToMessage(const QString &messageID)
{
    send(QStringLiteral("scrollToMessage(%1)").arg(jsStringLiteral(messageID)));
}

void MessageWebViewCoordinator::applyNativeBackground()
{
    if (!m_webView)
        return;
    // Before the page paints, and beyond its edges, the surface colour shows.
    m_webView->setBackgroundColor(design::Theme::shared().vdSurface());
}

// Sends the theme the model holds, so after a change rebuildTheme has to run first. The running
// page, the native background around it and the script for later documents are all brought to the
// same theme.
void MessageWebViewCoordinator::applyTheme()
{
    if (!m_viewModel)
        return;
    send(QStringLiteral("setTheme(%1)").arg(m_viewModel->themeJSONLiteral()));
    applyNativeBackground();
    // A later reload starts from the current theme too.
    if (m_webView) {
        const QString themeScript = QStringLiteral("vd-theme");
        // An empty result means that no script of this name is installed. This method replaces one
        // and never adds the first.
        if (!m_webView->userScriptSources(themeScript).isEmpty())
            m_webView->replaceDocumentStartScript(themeScript,
                                                  m_viewModel->documentStartThemeScript());
    }
}

// The texts the page's scripts look up by these names. Placeholders such as %1 and %d are sent
// unfilled and left to the page. qtTrId runs on each call, so a new call picks up the translation
// loaded by then.
QJsonObject MessageWebViewCoordinator::localizedStrings()
{
    // Keys without a default text are their own English text in the tables.
    return {
            {QStringLiteral("copyURL"), qtTrId("Resources.Action.CopyURL")},
            {QStringLiteral("copy"), qtTrId("Copy")},
            // Who wrote a message of one's own, for a screen reader.
            {QStringLiteral("you"), qtTrId("You")},
            // What a message's buttons (Copy, Retry) act on: who wrote it,
            // when, and its first words.
            //% "%1, %2: %3"
            {QStringLiteral("messageActions"), qtTrId("Transcript.A11y.MessageActions")},
            {QStringLiteral("copied"), qtTrId("Copied")},
            {QStringLiteral("edit"), qtTrId("Edit")},
            {QStringLiteral("editMessage"), qtTrId("Edit")},
            {QStringLiteral("retry"), qtTrId("Retry")},
            {QStringLiteral("cancel"), qtTrId("Cancel")},
            {QStringLiteral("send"), qtTrId("Send")},
            {QStringLiteral("openOriginal"), qtTrId("Resources.Action.OpenOriginal")},
            {QStringLiteral("jumpToMessage"), qtTrId("Resources.Action.JumpToMessage")},
            {QStringLiteral("hint"), qtTrId("Lightbox.Hint")},
            {QStringLiteral("imageFailedToLoad"), qtTrId("Lightbox.ImageFailedToLoad")},
            {QStringLiteral("previousImage"), qtTrId("Lightbox.A11y.Previous")},
            {QStringLiteral("nextImage"), qtTrId("Lightbox.A11y.Next")},
            {QStringLiteral("close"), qtTrId("Close")},
            {QStringLiteral("reply"), qtTrId("Conversation.Reply")},
            {QStringLiteral("sideChat"), qtTrId("Conversation.SideChat.Toolbar")},
            {QStringLiteral("addReply"), qtTrId("Conversation.Reply.Placeholder")},
            {QStringLiteral("replyHintStage"), qtTrId("Conversation.Reply.HintStage")},
            {QStringLiteral("replyHintSendNow"), qtTrId("Conversation.Reply.HintSendNow")},
            {QStringLiteral("replyHintCancel"), qtTrId("Conversation.Reply.HintCancel")},
            {QStringLiteral("quoteToComposer"), qtTrId("Conversation.SideChat.QuoteToComposer")},
            {QStringLiteral("branch"), qtTrId("Conversation.Branch")},
            {QStringLiteral("branchOther"), qtTrId("Conversation.Branch.Other")},
            {QStringLiteral("counter"), QStringLiteral("%1$d / %2$d")},
            // The heading of a finished tool group: its number of calls.
            // The heading over a reply's sources, and the save buttons of
            // an HTML code block and of the picture viewer.
            {QStringLiteral("sources"), qtTrId("Sources")},
            {QStringLiteral("download"), qtTrId("Download")},
            {QStringLiteral("save"), qtTrId("Save…")},
            {QStringLiteral("oneStep"), qtTrId("1 step")},
            {QStringLiteral("steps"), qtTrId("%d steps")},
            // A group whose call had not returned when its turn ended.
            {QStringLiteral("stepStopped"), qtTrId("Stopped")},
            // The headings over a tool call's arguments and its result.
            {QStringLiteral("toolInput"), qtTrId("chat.tool.input")},
            {QStringLiteral("toolOutput"), qtTrId("chat.tool.output")},
            // What a screen reader calls the page, and the language it reads
            // the page's own texts in: the window's.
            {QStringLiteral("pageTitle"), qtTrId("Conversation")},
            {QStringLiteral("pageLanguage"), QLocale().bcp47Name()},
    };
}

// Hands the same table to the picture viewer and to the page. The && skips a viewer the page does
// not have, and Object.assign keeps entries of window.__i18n that the table does not name.
void MessageWebViewCoordinator::injectLocalizedStrings()
{
    const QString table =
            QString::fromUtf8(QJsonDocument(localizedStrings()).toJson(QJsonDocument::Compact));
    send(QStringLiteral("window.VantorLightbox && window.VantorLightbox.setLocale(%1)").arg(table));
    // arg() does not look again at what it has put in, so a "%1" inside the table's own texts
    // survives. A second arg() on the result would fill it. The title and the language are read
    // from the merged table, so the assignment has to come first.
    send(QStringLiteral("window.__i18n = Object.assign(window.__i18n || {}, %1); "
                        "document.title = window.__i18n.pageTitle; "
                        "document.documentElement.lang = window.__i18n.pageLanguage")
                 .arg(table));
}

// Without an avatar the call still goes out, with an empty text.
void MessageWebViewCoordinator::sendDefaultAgentAvatar()
{
    send(QStringLiteral("setDefaultAgentAvatarURL(%1)")
                 .arg(jsStringLiteral(defaultAgentAvatarDataURL().value_or(QString()))));
}

// --- readiness and recovery ---------------------------------------------------

void MessageWebViewCoordinator::scheduleReadyWatchdog()
{
    // Cancelled first, so at most one watchdog runs and each call starts its time anew. A page
    // that is ready needs none, which also covers a "ready" post that arrives before the load is
    // reported as succeeded.
    m_readyWatchdog.cancel();
    if (m_isReady || !m_viewModel)
        return;
    QPointer<MessageWebViewCoordinator> self(this);
    m_readyWatchdog = m_viewModel->clock().callAfter(readyWatchdogMs, this, [self] {
        if (self && !self->m_isReady)
            self->recoverDocumentLoad(QStringLiteral("ready callback timed out"));
    });
}

// The flag stays up until readyHandshake or reloadDocument lowers it.
void MessageWebViewCoordinator::raiseFailure()
{
    if (m_viewModel)
        m_viewModel->setDocumentLoadFailed(true);
}

// Reloads the page after a failed load, a silent page or the end of its process, at most twice in
// a row. The count goes from 0 to 1 to 2; a third call finds 2, gives up and raises the failure.
// Only readyHandshake and reloadDocument set it back to 0, so a page that keeps failing before it
// is ready does not reload for ever. Without a view the failure is raised and no attempt is
// counted.
void MessageWebViewCoordinator::recoverDocumentLoad(const QString &reason)
{
    m_readyWatchdog.cancel();
    cancelPendingUpdates();
    if (m_readyRecoveryAttempts > 1) {
        qCWarning(lcCoordinator).noquote()
                << QStringLiteral("[MessageWebView] recovery exhausted after %1").arg(reason);
        m_isReady = false;
        raiseFailure();
        return;
    }
    if (m_webView && m_webView->hasView()) {
        ++m_readyRecoveryAttempts;
        // From here until the new document posts "ready", send drops every script.
        m_isReady = false;
        qCInfo(lcCoordinator).noquote()
                << QStringLiteral("[MessageWebView] reloading local document after %1 (attempt %2)")
                           .arg(reason)
                           .arg(m_readyRecoveryAttempts);
        m_webView->stop();
        reloadPage();
        scheduleReadyWatchdog();
        return;
    }
    raiseFailure();
}

// Needs a view: both callers have tested hasView() before they come here.
void MessageWebViewCoordinator::reloadPage()
{
    // The bundled page is loaded again rather than the view's document
    // reloaded: a view that lost its first load under a busy machine shows
    // an empty document, and reloading that would bring back nothing.
    if (m_viewModel)
        m_webView->load(m_viewModel->pageUrl);
    else
        m_webView->reload();
}

// A fresh start, not a recovery: the attempts are set to zero and the failure flag is lowered, so
// this load again has two automatic reloads behind it.
void MessageWebViewCoordinator::reloadDocument()
{
    m_readyWatchdog.cancel();
    m_readyRecoveryAttempts = 0;
    m_isReady = false;
    cancelPendingUpdates();
    if (m_viewModel)
        m_viewModel->setDocumentLoadFailed(false);
    if (m_webView && m_webView->hasView() && m_viewModel
        && !(m_viewModel->pageUrl.scheme() == u"qrc"
             && !QFile::exists(u':' + m_viewModel->pageUrl.path()))) {
        m_webView->stop();
        reloadPage();
        scheduleReadyWatchdog();
        return;
    }
    raiseFailure();
}

// A load that succeeded is not yet a page that can take scripts: only its "ready" post says so,
// and success merely restarts the watchdog. Query and fragment are left out of the comparison, so
// page.html#end still counts as page.html.
void MessageWebViewCoordinator::onLoadingChanged(const QUrl &url, int status,
                                                 const QString &errorString)
{
    // Only the page's own document counts: a navigation the page policy
    // refused may report a failure of its own.
    if (!m_viewModel
        || url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery)
                != m_viewModel->pageUrl.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery))
        return;
    using platform::web::LoadStatus;
    switch (LoadStatus(status)) {
    case LoadStatus::succeeded:
        scheduleReadyWatchdog();
        break;
    case LoadStatus::failed:
        qCWarning(lcCoordinator).noquote()
                << QStringLiteral("[MessageWebView] navigation failed: %1").arg(errorString);
        recoverDocumentLoad(QStringLiteral("navigation failed"));
        break;
    // A stop may be the one asked for just before a reload. Taking it for a failure would use up
    // another attempt.
    case LoadStatus::started:
    case LoadStatus::stopped:
        break;
    }
}

// Readiness ends here and not in the queued call, so scripts sent in the turn between are dropped
// instead of going to a process that has ended.
void MessageWebViewCoordinator::onRenderProcessTerminated()
{
    m_isReady = false;
    // The web engine is still tearing the old process down while it reports
    // the end; the reload starts a turn later.
    QMetaObject::invokeMethod(
            this, [this] { recoverDocumentLoad(QStringLiteral("WebContent process terminated")); },
            Qt::QueuedConnection);
}

// Runs for every "ready" post, so after each reload too, and brings a new document to the model's
// state. m_isReady is set before the first script because send drops everything without it. Theme,
// texts, avatar and mode go ahead of loadMessages, so the first rows are drawn with them. onReady
// comes last, when the messages have been sent.
void MessageWebViewCoordinator::readyHandshake()
{
    m_readyWatchdog.cancel();
    // A ready page ends the row of attempts: a later failure may use two reloads again.
    m_readyRecoveryAttempts = 0;
    m_isReady = true;
    if (m_viewModel)
        m_viewModel->setDocumentLoadFailed(false);
    applyTheme();
    injectLocalizedStrings();
    sendDefaultAgentAvatar();
    if (m_viewModel && m_viewModel->isLiteTranscript)
        send(QStringLiteral("setTranscriptMode('lite')"));
    if (windowprobe::enabled())
        send(QStringLiteral("setFrameReports(true)"));
    windowprobe::mark("page-ready");
    loadMessages();
    if (m_viewModel && m_viewModel->onReady)
        m_viewModel->onReady();
}

// --- page actions ---------------------------------------------------------------

void MessageWebViewCoordinator::receivePagePost(const QJsonValue &body)
{
    // Emitted for every post, including those ignored below.
    Q_EMIT pagePosted(body);
    std::optional<PageActions::PageMessage> message = PageActions::readPageMessage(body);
    if (!message || !PageActions::isKnownAction(message->action))
        return;
    // Each action runs in its own turn of the event loop, in arrival order,
    // after the web channel's call has returned.
    QPointer<MessageWebViewCoordinator> self(this);
    // The action and its body are copied into the queued call, because message no longer exists
    // when it runs.
    QMetaObject::invokeMethod(
            this,
            [self, action = message->action, object = message->body] {
                if (self)
                    self->handlePageAction(action, object);
            },
            Qt::QueuedConnection);
}

// Passes one action of the page on to the model's callbacks, the desktop functions or the view. A
// missing field either ends the action or takes the default written beside it. "ready" is handled
// before the model is tested, since readyHandshake copes without one.
void MessageWebViewCoordinator::handlePageAction(const QString &action, const QJsonObject &body)
{
    using namespace PageActions;
    if (action == u"ready") {
        readyHandshake();
        return;
    }
    MessageWebViewModel *model = m_viewModel;
    if (!model)
        return;
    // Callbacks are optional, and an unset one is skipped.
    const auto call = [](const auto &callback, auto &&...args) {
        if (callback)
            callback(std::forward<decltype(args)>(args)...);
    };

    if (action == u"painted") {
        // The streamed reply's drawings are told apart: the window benchmark
        // times each delta to its text on screen.
        windowprobe::mark(boolean(body, u"streamed").value_or(false) ? "page-streamed"
                                                                     : "page-painted",
                          QByteArray::number(integer(body, u"length").value_or(-1)));
    } else if (action == u"scrolled") {
        // Only digits and commas reach the mark: it is one word.
        static const QRegularExpression position(
                QStringLiteral("^[0-9]{1,9},[0-9]{1,9},[0-9]{1,9}$"));
        // A position such as "0,1200,800" passes the pattern. A missing one becomes an empty text,
        // fails it and leaves no mark.
        const QString where = text(body, u"position").value_or(QString());
        if (position.match(where).hasMatch())
            windowprobe::mark("page-scrolled", where.toLatin1());
    } else if (action == u"phases") {
        // Where a drawing's time went in the page, for the window benchmark:
        // names and milliseconds only reach the mark.
        static const QRegularExpression phases(QStringLiteral("^[a-z=0-9.,-]{1,400}$"));
        const QString what = text(body, u"phases").value_or(QString());
        if (phases.match(what).hasMatch())
            windowprobe::mark("page-phases", what.toLatin1());
    } else if (action == u"drawn") {
        // A post without a count is marked as -1, which keeps it apart from a real 0.
        windowprobe::mark("page-drawn", QByteArray::number(integer(body, u"count").value_or(-1)));
    } else if (action == u"rendered") {
        windowprobe::mark("page-rendered",
                          QByteArray::number(integer(body, u"count").value_or(-1)));
        // The newest part is drawn, so the held-back part may follow. It goes before the callback,
        // so a script sent from there finds the older rows already delivered. Later reports find
        // the list empty and send nothing.
        sendOlderMessages();
        call(model->onContentRendered, integer(body, u"generation"));
    } else if (action == u"copy") {
        if (const auto content = text(body, u"content"))
            call(model->desktop.copyText, *content);
    } else if (action == u"previewResource") {
        if (const auto id = text(body, u"resourceId"))
            call(model->onPreviewResource, *id);
    } else if (action == u"edit") {
        // A missing content is passed on as an empty text. Handing back the keyboard does not
        // depend on the id.
        if (const auto id = text(body, u"messageId"))
            call(model->onEdit, *id, text(body, u"content").value_or(QString()));
        if (boolean(body, u"returnKeyboard").value_or(false))
            call(model->onKeyboardReturned);
    } else if (action == u"retry" || action == u"branch" || action == u"quoteToComposer"
               || action == u"showMore") {
        // These four need only a message id; without one the post is ignored.
        const auto id = text(body, u"messageId");
        if (!id)
            return;
        if (action == u"retry")
            call(model->onRetry, *id);
        else if (action == u"branch")
            call(model->onBranch, *id);
        else if (action == u"quoteToComposer")
            call(model->onQuoteToComposer, *id);
        else
            call(model->onShowMore, *id);
    } else if (action == u"branchToAgent") {
        const auto id = text(body, u"messageId");
        const auto target = text(body, u"targetAgent");
        if (id && target)
            call(model->onBranchToAgent, *id, *target);
    } else if (action == u"replyAnchor" || action == u"sideChatAnchor") {
        const std::optional<MessageTextAnchor> anchor = anchorFromPageMessage(body);
        if (!anchor)
            return;
        // sendNow matters for a reply anchor alone; a side chat anchor is passed on without
        // looking at it.
        if (action == u"sideChatAnchor")
            call(model->onSideChatAnchor, *anchor);
        else if (boolean(body, u"sendNow").value_or(false))
            call(model->onReplyAnchorSend, *anchor);
        else
            call(model->onReplyAnchor, *anchor);
    } else if (action == u"approval") {
        // Only a card the transcript shows open may be answered, and only
        // with one of its decisions.
        const auto id = text(body, u"requestId");
        const auto decision = text(body, u"decision");
        if (id && decision && isApprovalDecision(*decision) && model->showsOpenApproval(*id))
            call(model->onApproval, *id, *decision);
        // Outside the test above on purpose of the keyboard alone: it goes back even when the
        // decision was not accepted, for example for a card that is no longer open.
        if (boolean(body, u"returnKeyboard").value_or(false))
            call(model->onKeyboardReturned);
    } else if (action == u"question") {
        const auto id = text(body, u"requestId");
        // A post that does not name its qaction counts as an answer.
        if (id && model->showsOpenQuestion(*id))
            call(model->onQuestion, *id, text(body, u"qaction").value_or(QStringLiteral("answer")),
                 questionAnswers(body));
        if (boolean(body, u"returnKeyboard").value_or(false))
            call(model->onKeyboardReturned);
    } else if (action == u"returnKeyboard") {
        call(model->onKeyboardReturned);
    } else if (action == u"keyboardWanted") {
        if (m_webView)
            m_webView->takeKeyboard();
    } else if (action == u"disclosure") {
        const auto label = text(body, u"label");
        const auto open = boolean(body, u"open");
        if (m_webView && label && open)
            m_webView->tellDisclosure(*label, int(integer(body, u"index").value_or(0)), *open);
    } else if (action == u"openLink") {
        const auto url = text(body, u"url");
        if (url && isWebLink(*url))
            call(model->desktop.openExternal, QUrl(*url));
    } else if (action == u"appearanceChanged") {
        call(model->rebuildTheme);
        applyTheme();
    } else if (action == u"visibleMessage") {
        // Goes out as an application-wide notification and not as a model callback, so observers
        // need no link to this transcript.
        if (const auto id = text(body, u"messageId"))
            MessageNavigation::postVisibleMessageChanged(*id);
    } else if (action == u"loadEarlier") {
        call(model->onLoadEarlier);
    } else if (action == u"scrollState") {
        if (const auto atBottom = boolean(body, u"isAtBottom"))
            call(model->onScrollStateChanged, *atBottom);
    } else if (action == u"imagePreviewVisibility") {
        if (const auto open = boolean(body, u"isOpen"))
            call(model->onImagePreviewVisibilityChanged, *open);
    } else if (action == u"downloadArtifact") {
        if (const auto html = text(body, u"html"))
            downloadArtifact(*html,
                             text(body, u"filename").value_or(QStringLiteral("artifact.html")));
    } else if (action == u"copyImage") {
        // The task is not awaited. A QCoro task starts at once and runs on by itself after its
        // handle is dropped.
        if (const auto src = text(body, u"src"))
            copyImage(*src);
    } else if (action == u"copyImageURL") {
        if (const auto url = text(body, u"url")) {
            call(model->desktop.copyText, *url);
            Q_EMIT platform::AppNotifications::shared().vdResourceToast(
                    {{QStringLiteral("action"), QStringLiteral("urlCopied")}});
        }
    } else if (action == u"saveImage") {
        if (const auto src = text(body, u"src"))
            saveImage(*src, text(body, u"filename").value_or(QStringLiteral("image.png")));
    }
}

// Gets a picture's bytes by the kind of its source: a data URL is decoded directly, a vantor-image
// URL goes to the scheme handler, and a web link is fetched. Other sources give none, and so do
// the last two kinds without a model. The source is taken by value because a coroutine keeps its
// parameters in its own frame; a reference to the caller's text could dangle after the first
// suspension.
QCoro::Task<std::optional<QByteArray>> MessageWebViewCoordinator::loadImageData(QString source)
{
    if (source.startsWith(QLatin1StringView("data:")))
        co_return PageActions::dataUrlBytes(source);
    if (source.startsWith(QLatin1StringView("vantor-image:"))) {
        if (!m_viewModel)
            co_return std::nullopt;
        // Nothing of the coordinator is read after this await, and the callers test their own
        // QPointer when the bytes arrive.
        co_return co_await m_viewModel->imageSchemeHandler()->imageData(source);
    }
    if (!PageActions::isWebLink(source) || !m_viewModel)
        co_return std::nullopt;
    co_return co_await PageActions::fetchRemoteImageData(m_viewModel->network(), QUrl(source));
}

// The coordinator may be destroyed while the bytes load. After the await, members are reached
// through self, which is null in that case.
QCoro::Task<> MessageWebViewCoordinator::copyImage(QString source)
{
    QPointer<MessageWebViewCoordinator> self(this);
    const std::optional<QByteArray> bytes = co_await loadImageData(source);
    if (!self || !bytes || !self->m_viewModel || !self->m_viewModel->desktop.copyImage)
        co_return;
    // The toast depends on the result, so a picture that could not be copied is not announced as
    // copied.
    if (self->m_viewModel->desktop.copyImage(*bytes))
        Q_EMIT platform::AppNotifications::shared().vdResourceToast(
                {{QStringLiteral("action"), QStringLiteral("imageCopied")}});
}

namespace {

// Writes the bytes; on failure the warning the artifact save shows.
void writeChosenFile(QPointer<QWindow> window, const TranscriptDesktop &desktop,
                     const QString &path, const QByteArray &bytes)
{
    // A value here is the text of an error; none means that the file was written.
    const std::optional<QString> failure = platform::tryWriteFileAtomically(path, bytes);
    if (failure && desktop.showWarning)
        desktop.showWarning(window, qtTrId("Couldn't save artifact"), *failure);
}

} // namespace

// The bytes are loaded before the user is asked for a place, so no dialog opens for a picture that
// cannot be had. The window is taken ahead of the await, while the view is known, and its QPointer
// turns null if the window goes away.
QCoro::Task<> MessageWebViewCoordinator::saveImage(QString source, QString filename)
{
    QPointer<MessageWebViewCoordinator> self(this);
    QPointer<QWindow> window = m_webView ? m_webView->window() : nullptr;
    const std::optional<QByteArray> bytes = co_await loadImageData(source);
    if (!self || !bytes || !self->m_viewModel || !self->m_viewModel->desktop.chooseSaveLocation)
        co_return;
    // Copied, and captured by value together with the bytes, since the choice may come after the
    // model has gone. Without a path nothing is written.
    const TranscriptDesktop desktop = self->m_viewModel->desktop;
    desktop.chooseSaveLocation(window, filename, false,
                               [window, desktop, data = *bytes](std::optional<QString> path) {
                                   if (path)
                                       writeChosenFile(window, desktop, *path, data);
                               });
}

// Saves like saveImage, but the content is already at hand, so no coroutine is needed. The name
// passes through artifactFileName, and the UTF-8 bytes are made when the dialog is requested. The
// callback holds nothing of the coordinator and can run after its end.
void MessageWebViewCoordinator::downloadArtifact(const QString &html, const QString &filename)
{
    if (!m_viewModel || !m_viewModel->desktop.chooseSaveLocation)
        return;
    QPointer<QWindow> window = m_webView ? m_webView->window() : nullptr;
    const TranscriptDesktop desktop = m_viewModel->desktop;
    desktop.chooseSaveLocation(
            window, PageActions::artifactFileName(filename), true,
            [window, desktop, data = html.toUtf8()](std::optional<QString> path) {
                if (path)
                    writeChosenFile(window, desktop, *path, data);
            });
}

} // namespace vantor

/*
 * Connects a web view showing the bundled transcript page to the application's messages and theme.
 * Attaching a view installs the theme and bridge scripts, the image scheme and a web channel
 * object, creates a coordinator, and then loads the page; posts from the page travel through the
 * bridge to that coordinator. Messages go the other way as JSON, made by a payload builder filled
 * from the model's providers. The current view and its coordinator form a pair: they are set
 * together on attach and cleared together on detach and teardown. Desktop actions such as
 * clipboard, save dialog and warnings sit in replaceable functions.
 */
#include "chat/transcript/MessageWebViewModel.h"

#include "chat/transcript/MessagePayloadBuilder.h"
#include "chat/transcript/TranscriptPayloadHelpers.h"
#include "chat/transcript/TranscriptWebView.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "platform/Log.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QWebChannel>
#include <QWindow>

VANTOR_DEFINE_LOG(lcWebView, "chat.transcript")

namespace vantor {

namespace {

const QString kThemeScriptName = QStringLiteral("vd-theme");
const QString kBridgeScriptName = QStringLiteral("vd-bridge");

// The page's address without its fragment, for comparing with the bundle's.
QUrl documentAddress(const QUrl &url)
{
    // The query is dropped too, so message-list.html?a=1#m compares equal to message-list.html.
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
}

} // namespace

QString MessageWebViewModel::documentStartThemeScript() const
{
    // The theme arrives as a string literal that JSON.parse turns into an object, and each key
    // becomes one declaration: {"--bg":"#fff"} yields :root{--bg:#fff;}. The style goes on the
    // root element when there is no head yet, as can happen at document start. A parse error is
    // swallowed, leaving the page without this initial style.
    return QStringLiteral("(function(){try{var t=JSON.parse(%1);var c=':root{';"
                          "for(var k in t){c+=k+':'+t[k]+';';}c+='}';"
                          "var s=document.createElement('style');s.id='vd-theme-initial';"
                          "s.textContent=c;(document.head||document.documentElement)"
                          ".appendChild(s);}catch(e){}})();")
            .arg(themeJSONLiteral());
}

// The one object the page reaches through the web channel: it exposes only
// postMessage, and only the bundled page, in the view it was made for, is
// heard.
class TranscriptBridge : public QObject
{
    Q_OBJECT

public:
    // The view is the QObject parent, so the bridge lives as long as the view and can outlast its
    // coordinator, which the model deletes on release. That is why both are held as QPointer.
    TranscriptBridge(TranscriptWebView *view, QUrl pageUrl, MessageWebViewCoordinator *coordinator)
        : QObject(view)
        , m_view(view)
        , m_pageUrl(documentAddress(pageUrl))
        , m_coordinator(coordinator)
    {
    }

    Q_INVOKABLE void postMessage(const QJsonValue &body)
    {
        // The address is read anew for each post, so once the view has navigated to another
        // document its posts are dropped without an error.
        if (!m_view || !m_coordinator || documentAddress(m_view->url()) != m_pageUrl)
            return;
        m_coordinator->receivePagePost(body);
    }

private:
    QPointer<TranscriptWebView> m_view;
    QUrl m_pageUrl;
    QPointer<MessageWebViewCoordinator> m_coordinator;
};

namespace {

// A dialog over the transcript's window: modal to it, kept above it.
void keepOver(QWidget *dialog, QWindow *window)
{
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    if (!window)
        return;
    // Asking for winId() forces the native window into being. Before that windowHandle() may be
    // null, and the transient parent would not be set.
    dialog->winId();
    if (QWindow *handle = dialog->windowHandle())
        handle->setTransientParent(window);
}

} // namespace

TranscriptDesktop TranscriptDesktop::standard()
{
    TranscriptDesktop desktop;
    desktop.openExternal = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    desktop.copyText = [](const QString &text) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    };
    desktop.copyImage = [](const QByteArray &bytes) {
        QImage image;
        // Decoding comes before the clipboard is touched, so bytes that are not a readable image
        // return false and leave the user's clipboard as it was.
        if (!image.loadFromData(bytes))
            return false;
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(image);
        return true;
    };
    // Returns at once and reports later through done: a path when a file is chosen, nullopt when
    // the dialog ends without one.
    desktop.chooseSaveLocation = [](QWindow *window, const QString &suggestedName, bool htmlOnly,
                                    std::function<void(std::optional<QString>)> done) {
        auto *dialog = new QFileDialog();
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(suggestedName);
        if (htmlOnly) {
            dialog->setNameFilter(qtTrId("HTML files (*.html *.htm)"));
            // A typed name without an extension gets one: "report" is saved as "report.html".
            dialog->setDefaultSuffix(QStringLiteral("html"));
        }
        keepOver(dialog, window);
        // The dialog has no parent to free it, so closing must delete it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Both handlers below share one callback. Whichever signal comes first empties it through
        // std::exchange before calling it, so done runs at most once; the finished signal that
        // follows a selection finds it empty.
        auto shared =
                std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [shared](const QString &path) {
            if (*shared)
                std::exchange(*shared, nullptr)(path);
        });
        QObject::connect(dialog, &QDialog::finished, dialog, [shared](int) {
            if (*shared)
                std::exchange(*shared, nullptr)(std::nullopt);
        });
        dialog->open();
    };
    desktop.showWarning = [](QWindow *window, const QString &message, const QString &informative) {
        auto *box = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok);
        box->setInformativeText(informative);
        box->setAttribute(Qt::WA_DeleteOnClose);
        keepOver(box, window);
        box->open();
    };
    return desktop;
}

const QUrl &MessageWebViewModel::bundledPageUrl()
{
    static const QUrl url(QStringLiteral("qrc:/Vantor/Chat/WebView/message-list.html"));
    return url;
}

MessageWebViewModel::MessageWebViewModel(platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_imageSchemeHandler(new VantorImageSchemeHandler(this))
{
}

MessageWebViewModel::~MessageWebViewModel()
{
    // The item may outlive the model: it keeps its view, which hears no more.
    releaseView(webView);
    // Deleted here by hand after the view is released, so the coordinator does not outlast the
    // model it was given.
    delete coordinator.data();
}

QNetworkAccessManager *MessageWebViewModel::network()
{
    // Created on first use and then reused. The policy follows redirects from http to https but
    // refuses those from https to http.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return m_network;
}

bool MessageWebViewModel::isReady() const
{
    // False as well while no view is attached, since there is no coordinator then.
    return coordinator && coordinator->isReady();
}

namespace {

MessagePayloadBuilder payloadBuilder(const MessageWebViewModel &model)
{
    // Filled anew for each call, so a provider replaced on the model takes effect with the next
    // payload.
    MessagePayloadBuilder builder;
    builder.resourcesByMessage = model.resourcesByMessage;
    builder.canRetryProvider = model.canRetryProvider;
    builder.canBranchProvider = model.canBranchProvider;
    builder.citationsProvider = model.citationsProvider;
    builder.approvalResolvedProvider = model.approvalResolvedProvider;
    builder.questionResolvedProvider = model.questionResolvedProvider;
    builder.approvalDecisionProvider = model.approvalDecisionProvider;
    builder.questionAnswersProvider = model.questionAnswersProvider;
    builder.imageSchemeHandler = model.imageSchemeHandler();
    return builder;
}

} // namespace

QString MessageWebViewModel::messagePayloadJSON(const Message &message) const
{
    return webPayloadJSON(payloadBuilder(*this).messagePayload(message));
}

QString MessageWebViewModel::payloadsJSON(const QList<Message> &list) const
{
    return payloadsJSON(std::span<const Message>(list.constData(), size_t(list.size())));
}

QString MessageWebViewModel::payloadsJSON(std::span<const Message> list) const
{
    // One builder serves the whole list, so the providers are copied once and not per message.
    const MessagePayloadBuilder builder = payloadBuilder(*this);
    QList<WebMessagePayload> payloads;
    payloads.reserve(qsizetype(list.size()));
    for (const Message &message : list)
        payloads.append(builder.messagePayload(message));
    return webPayloadsJSON(payloads);
}

namespace {

// Whether a message shows the card of `requestID` for this action type and
// its provider does not report the request resolved.
bool showsOpenCard(const QList<Message> &messages, const QString &requestID,
                   AgentAction::ActionType type,
                   const std::function<bool(const QString &)> &resolved,
                   const std::function<std::optional<QString>(const AgentAction &)> &cardRequest)
{
    // An empty ID never counts as open. Without a resolved provider, a request is taken as
    // unresolved and the messages decide.
    if (requestID.isEmpty() || (resolved && resolved(requestID)))
        return false;
    // The card's ID is optional, and nullopt never equals requestID, so an action of the right
    // type that lacks its details does not match.
    return std::any_of(messages.cbegin(), messages.cend(), [&](const Message &message) {
        return message.agentAction && message.agentAction->type == type
                && cardRequest(*message.agentAction) == requestID;
    });
}

} // namespace

bool MessageWebViewModel::showsOpenApproval(const QString &requestID) const
{
    return showsOpenCard(messages, requestID, AgentAction::ActionType::approval,
                         approvalResolvedProvider,
                         [](const AgentAction &action) -> std::optional<QString> {
                             if (!action.approval)
                                 return std::nullopt;
                             return action.approval->requestID;
                         });
}

bool MessageWebViewModel::showsOpenQuestion(const QString &requestID) const
{
    return showsOpenCard(messages, requestID, AgentAction::ActionType::question,
                         questionResolvedProvider,
                         [](const AgentAction &action) -> std::optional<QString> {
                             if (!action.question)
                                 return std::nullopt;
                             return action.question->requestID;
                         });
}

QString MessageWebViewModel::themeJSONLiteral() const
{
    return jsStringLiteral(themeJSON);
}

void MessageWebViewModel::setDocumentLoadFailed(bool failed)
{
    // Observers hear only real changes. The flag is stored first, so the callback and the signal's
    // receivers already see the new value.
    if (m_documentLoadFailed == failed)
        return;
    m_documentLoadFailed = failed;
    if (onDocumentLoadFailureChanged)
        onDocumentLoadFailureChanged(failed);
    Q_EMIT documentLoadFailedChanged();
}

void MessageWebViewModel::attachView(TranscriptWebView *view)
{
    // Attaching the current view again does nothing, so the loaded page and its coordinator stay
    // as they are.
    if (!view || !view->hasView() || webView == view)
        return;
    // Another view takes over: the old one is silenced before its coordinator goes. Messages and
    // the streaming flag are kept, unlike in tearDownWebView.
    if (webView) {
        releaseView(webView);
        delete coordinator.data();
        coordinator.clear();
    }

    // The theme before any page script, then the bridge.
    view->replaceDocumentStartScript(kThemeScriptName, documentStartThemeScript());
    const QString bridge = TranscriptWebView::bridgeScript(QStringLiteral("bridge"));
    if (bridge.isEmpty())
        qCWarning(lcWebView) << "[MessageWebView] web channel script missing";
    view->replaceDocumentStartScript(kBridgeScriptName, bridge);
    if (!view->installSchemeHandler(QByteArray(VantorImageSchemeHandler::scheme.data(),
                                               VantorImageSchemeHandler::scheme.size()),
                                    m_imageSchemeHandler->engineHandler()))
        qCWarning(lcWebView) << "[MessageWebView] the view has no profile for the image scheme";

    // The coordinator follows the view's events from the first load on.
    auto *coordinatorObject = new MessageWebViewCoordinator(this, view);
    if (QWebChannel *channel = view->webChannel()) {
        // The name must match the one given to bridgeScript above, as the page's side looks the
        // object up by it.
        channel->registerObject(QStringLiteral("bridge"),
                                new TranscriptBridge(view, pageUrl, coordinatorObject));
    } else {
        qCWarning(lcWebView) << "[MessageWebView] the view has no web channel";
    }

    // Both members are set before the theme is applied and the load begins, so isReady() and
    // retryDocumentLoad() already reach the new coordinator.
    webView = view;
    coordinator = coordinatorObject;
    coordinatorObject->applyTheme();

    // QFile reads resources under a colon prefix, so qrc:/Vantor/x.html is looked up as
    // :/Vantor/x.html. If it is absent, the failure is reported at once, with no load or watchdog
    // started; the view stays attached, so a retry still has a coordinator.
    if (pageUrl.scheme() == u"qrc" && !QFile::exists(u':' + pageUrl.path())) {
        setDocumentLoadFailed(true);
        return;
    }
    view->load(pageUrl);
    coordinatorObject->scheduleReadyWatchdog();
}

void MessageWebViewModel::releaseView(TranscriptWebView *view)
{
    if (!view)
        return;
    view->stop();
    if (QWebChannel *channel = view->webChannel()) {
        // registeredObjects() returns a copy, so deregistering inside the loop does not disturb
        // the iteration. Every object on the channel is dropped, not just the bridge, but none is
        // deleted.
        const auto registered = channel->registeredObjects();
        for (auto it = registered.cbegin(); it != registered.cend(); ++it)
            channel->deregisterObject(it.value());
    }
}

void MessageWebViewModel::detachView(TranscriptWebView *view)
{
    // A late call for a view that has already been replaced is ignored, so it cannot disconnect
    // its successor.
    if (!view || webView != view)
        return;
    releaseView(view);
    delete coordinator.data();
    coordinator.clear();
    webView.clear();
}

void MessageWebViewModel::tearDownWebView()
{
    // A local guarded pointer is needed because webView is cleared below, while the final signal
    // still has to reach this view. It turns null if a failure callback destroys the view in
    // between.
    QPointer<TranscriptWebView> view = webView;
    releaseView(view);
    delete coordinator.data();
    coordinator.clear();
    webView.clear();
    // Unlike detachView, this also drops the transcript state, so the next view starts with no
    // messages, no streaming and no load failure.
    messages.clear();
    isStreaming = false;
    setDocumentLoadFailed(false);
    // Last: the item makes a fresh view, which may attach at once.
    if (view)
        Q_EMIT view->tornDown();
}

void MessageWebViewModel::retryDocumentLoad()
{
    // With no view attached there is nothing to reload, and the call does nothing.
    if (coordinator)
        coordinator->reloadDocument();
}

} // namespace vantor

#include "MessageWebViewModel.moc"

#include "chat/transcript/MessageWebViewModel.h"

#include "chat/transcript/MessagePayloadBuilder.h"
#include "chat/transcript/TranscriptPayloadHelpers.h"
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
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

VANTOR_DEFINE_LOG(lcWebView, "chat.transcript")

namespace vantor {

namespace {

const QString kThemeScriptName = QStringLiteral("vd-theme");
const QString kBridgeScriptName = QStringLiteral("vd-bridge");

// The page's address without its fragment, for comparing with the bundle's.
QUrl documentAddress(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
}

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString MessageWebViewModel::documentStartThemeScript() const
{
    return QStringLiteral("(function(){try{var t=JSON.parse(%1);var c=':root{';"
                          "for(var k in t){c+=k+':'+t[k]+';';}c+='}';"
                          "var s=document.createElement('style');s.id='vd-theme-initial';"
                          "s.textContent=c;(document.head||document.documentElement)"
                          ".appendChild(s);}catch(e){}})();")
            .arg(themeJSONLiteral());
}

namespace {

QWebEngineScript documentStartScript(const QString &name, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

void replaceScript(QWebEngineScriptCollection &scripts, const QWebEngineScript &script)
{
    for (const QWebEngineScript &old : scripts.find(script.name()))
        scripts.remove(old);
    scripts.insert(script);
}

} // namespace

// The one object the page reaches through the web channel: it exposes only
// postMessage, and only the bundled page, in the view it was made for, is
// heard.
class TranscriptBridge : public QObject
{
    Q_OBJECT

public:
    TranscriptBridge(QWebEnginePage *page, QUrl pageUrl, MessageWebViewCoordinator *coordinator)
        : QObject(page)
        , m_page(page)
        , m_pageUrl(documentAddress(pageUrl))
        , m_coordinator(coordinator)
    {
    }

    Q_INVOKABLE void postMessage(const QJsonValue &body)
    {
        if (!m_page || !m_coordinator || documentAddress(m_page->url()) != m_pageUrl)
            return;
        m_coordinator->receivePagePost(body);
    }

private:
    QPointer<QWebEnginePage> m_page;
    QUrl m_pageUrl;
    QPointer<MessageWebViewCoordinator> m_coordinator;
};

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
        if (!image.loadFromData(bytes))
            return false;
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(image);
        return true;
    };
    desktop.chooseSaveLocation = [](QWidget *window, const QString &suggestedName, bool htmlOnly,
                                    std::function<void(std::optional<QString>)> done) {
        auto *dialog = new QFileDialog(window);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(suggestedName);
        if (htmlOnly) {
            dialog->setNameFilter(qtTrId("HTML files (*.html *.htm)"));
            dialog->setDefaultSuffix(QStringLiteral("html"));
        }
        dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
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
    desktop.showWarning = [](QWidget *window, const QString &message, const QString &informative) {
        auto *box =
                new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok, window);
        box->setInformativeText(informative);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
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
    , m_profile(new QWebEngineProfile(this))
    , m_imageSchemeHandler(new VantorImageSchemeHandler(this))
{
    // Off the record: nothing of the page is kept on disk.
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->installUrlSchemeHandler(QByteArray(VantorImageSchemeHandler::scheme.data(),
                                                  VantorImageSchemeHandler::scheme.size()),
                                       m_imageSchemeHandler);
}

MessageWebViewModel::~MessageWebViewModel()
{
    // The view's page uses the profile; it goes first.
    delete webView.data();
    delete coordinator.data();
}

QNetworkAccessManager *MessageWebViewModel::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return m_network;
}

bool MessageWebViewModel::isReady() const
{
    return coordinator && coordinator->isReady();
}

namespace {

MessagePayloadBuilder payloadBuilder(const MessageWebViewModel &model)
{
    MessagePayloadBuilder builder;
    builder.resourcesByMessage = model.resourcesByMessage;
    builder.canRetryProvider = model.canRetryProvider;
    builder.canBranchProvider = model.canBranchProvider;
    builder.citationsProvider = model.citationsProvider;
    builder.approvalResolvedProvider = model.approvalResolvedProvider;
    builder.questionResolvedProvider = model.questionResolvedProvider;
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
    const MessagePayloadBuilder builder = payloadBuilder(*this);
    QList<WebMessagePayload> payloads;
    payloads.reserve(list.size());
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
    if (requestID.isEmpty() || (resolved && resolved(requestID)))
        return false;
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
    if (m_documentLoadFailed == failed)
        return;
    m_documentLoadFailed = failed;
    if (onDocumentLoadFailureChanged)
        onDocumentLoadFailureChanged(failed);
}

QWebEngineView *MessageWebViewModel::makeWebView(QWidget *parent)
{
    if (webView)
        return webView;

    auto *view = new QWebEngineView(parent);
    auto *page = new TranscriptWebPage(m_profile, pageUrl, desktop.openExternal, view);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);

    // The theme before any page script, then the bridge.
    replaceScript(page->scripts(),
                  documentStartScript(kThemeScriptName, documentStartThemeScript()));
    const QString channelScript = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    const QString shim = readResource(QStringLiteral(":/Vantor/Chat/WebView/bridge.js"));
    if (channelScript.isEmpty() || shim.isEmpty())
        qCWarning(lcWebView) << "[MessageWebView] web channel script missing";
    replaceScript(page->scripts(),
                  documentStartScript(kBridgeScriptName, channelScript + u'\n' + shim));

    // The coordinator follows the page's events: the page goes in first.
    view->setPage(page);
    auto *coordinatorObject = new MessageWebViewCoordinator(this, view);
    if (!m_channel)
        m_channel = new QWebChannel(this);
    const auto registered = m_channel->registeredObjects();
    for (auto it = registered.cbegin(); it != registered.cend(); ++it)
        m_channel->deregisterObject(it.value());
    m_channel->registerObject(QStringLiteral("bridge"),
                              new TranscriptBridge(page, pageUrl, coordinatorObject));
    page->setWebChannel(m_channel, QWebEngineScript::MainWorld);

    webView = view;
    coordinator = coordinatorObject;
    coordinatorObject->applyTheme();

    if (pageUrl.scheme() == u"qrc" && !QFile::exists(u':' + pageUrl.path())) {
        setDocumentLoadFailed(true);
        return view;
    }
    page->load(pageUrl);
    coordinatorObject->scheduleReadyWatchdog();
    return view;
}

void MessageWebViewModel::tearDownWebView()
{
    if (webView) {
        webView->stop();
        if (m_channel) {
            const auto registered = m_channel->registeredObjects();
            for (auto it = registered.cbegin(); it != registered.cend(); ++it)
                m_channel->deregisterObject(it.value());
        }
        webView->hide();
        webView->setParent(nullptr);
        webView->deleteLater();
    }
    delete coordinator.data();
    coordinator.clear();
    webView.clear();
    messages.clear();
    isStreaming = false;
    setDocumentLoadFailed(false);
}

void MessageWebViewModel::retryDocumentLoad()
{
    if (coordinator)
        coordinator->reloadDocument();
}

// --- TranscriptWebPage -------------------------------------------------------

TranscriptWebPage::TranscriptWebPage(QWebEngineProfile *profile, QUrl pageUrl,
                                     std::function<void(const QUrl &)> openExternal,
                                     QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_pageUrl(std::move(pageUrl))
    , m_openExternal(std::move(openExternal))
{
}

TranscriptWebPage::Decision TranscriptWebPage::decide(const QUrl &pageUrl, const QUrl &url,
                                                      NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        if (url.isEmpty())
            return {false, std::nullopt};
        if (url.scheme() == u"http" || url.scheme() == u"https")
            return {false, url};
        return {false, std::nullopt};
    }
    // Loads, reloads, history moves: only the bundled page, only in the
    // main frame. Form submissions and everything else stay put.
    const bool allowed = isMainFrame && type != NavigationTypeFormSubmitted
            && documentAddress(url) == documentAddress(pageUrl);
    return {allowed, std::nullopt};
}

bool TranscriptWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type,
                                                bool isMainFrame)
{
    const Decision decision = decide(m_pageUrl, url, type, isMainFrame);
    if (decision.openOutside && m_openExternal)
        m_openExternal(*decision.openOutside);
    return decision.allow;
}

void TranscriptWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                                 const QString &message, int lineNumber,
                                                 const QString &sourceID)
{
    if (level == ErrorMessageLevel)
        qCWarning(lcWebView).noquote()
                << "[MessageWebView] page error:" << message << sourceID << lineNumber;
}

} // namespace vantor

#include "MessageWebViewModel.moc"

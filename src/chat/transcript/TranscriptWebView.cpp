/*
 * Connects a web view item, held as a plain QQuickItem, to a MessageWebViewModel. The view, the
 * model and attach() may arrive in whichever order: the last one hands this object to the model,
 * and release() undoes that before a view or model is exchanged, on detach() and on destruction.
 * Commands reach the view by property and method names and do nothing while there is no view. The
 * view's events come in through the handle methods and leave as signals, log lines or a navigation
 * decision.
 */
#include "chat/transcript/TranscriptWebView.h"

#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/TranscriptPayloadHelpers.h"
#include "design/accessibility/AccessibleChanges.h"
#include "platform/Log.h"
#include "platform/WebEngine.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWebChannel>

VANTOR_DEFINE_LOG(lcTranscriptView, "chat.transcript")

namespace vantor {

namespace {

// The page's address without its fragment and query, for comparing with the
// bundle's.
QUrl documentAddress(const QUrl &url)
{
    // A history move within the page, to "#top" for example, thus still counts as the same
    // document.
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
}

// The view's JavaScriptConsoleMessageLevel for errors.
constexpr int kConsoleErrorLevel = 2;

} // namespace

TranscriptWebView::TranscriptWebView(QObject *parent)
    : QObject(parent)
{
}

TranscriptWebView::~TranscriptWebView()
{
    release();
}

QQuickItem *TranscriptWebView::view() const
{
    return m_view;
}

void TranscriptWebView::takeKeyboard()
{
    // An item that already has the focus is left alone, and a hidden one does not take it from
    // what the user sees.
    if (m_view && m_view->isVisible() && !m_view->hasActiveFocus())
        m_view->forceActiveFocus(Qt::OtherFocusReason);
}

void TranscriptWebView::tellDisclosure(const QString &label, int index, bool open)
{
    if (m_view)
        design::tellDisclosureWithin(m_view, label, index, open);
}

void TranscriptWebView::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    // Has to run while m_view is still the old item, so that the model lets go of it before the
    // new one is attached.
    release();
    // Otherwise the old item would go on reporting its focus changes here.
    disconnect(m_focusWatch);
    m_view = view;
    if (m_view) {
        m_focusWatch = connect(m_view, &QQuickItem::activeFocusChanged, this, [this](bool focus) {
            QQuickWindow *shown = window();
            // Focus is also lost when the user switches to another window. The signal is meant for
            // a move to another item of the same window, so it needs the window to be active
            // still.
            if (!focus && shown && shown->isActive())
                Q_EMIT keyboardLeft();
        });
    }
    Q_EMIT viewChanged();
    attachIfReady();
}

MessageWebViewModel *TranscriptWebView::webViewModel() const
{
    return m_model;
}

void TranscriptWebView::setWebViewModel(MessageWebViewModel *model)
{
    if (m_model == model)
        return;
    // Runs before the assignment: release() detaches from whatever m_model points to, which must
    // be the old model.
    release();
    m_model = model;
    Q_EMIT webViewModelChanged();
    attachIfReady();
}

void TranscriptWebView::attach()
{
    // Stays set, so a view or model exchanged later attaches at once, until detach() clears it.
    m_complete = true;
    attachIfReady();
}

void TranscriptWebView::attachIfReady()
{
    if (m_complete && m_view && m_model)
        m_model->attachView(this);
}

void TranscriptWebView::detach()
{
    // Nothing attaches again while the item goes.
    m_complete = false;
    release();
}

void TranscriptWebView::release()
{
    // Uses the profile remembered at installation, not the view's present one. If either object is
    // already gone, there is nothing left to remove.
    if (m_profile && m_schemeHandler)
        platform::WebEngine::shared().removeSchemeHandler(m_profile, m_schemeHandler);
    m_schemeHandler.clear();
    m_profile.clear();
    // Also reached when nothing was attached, or a second time by the destructor after detach(),
    // so detachView() has to accept both.
    if (m_model)
        m_model->detachView(this);
}

QString TranscriptWebView::bridgeScript(const QString &handlerName)
{
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString channelScript = read(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    const QString shim = read(QStringLiteral(":/Vantor/Chat/WebView/bridge.js"));
    // Half a bridge is of no use: with either resource missing the result is empty, which a caller
    // can test for.
    if (channelScript.isEmpty() || shim.isEmpty())
        return {};
    // The name is a block-scoped constant: the page never sees it.
    return channelScript + QStringLiteral("\n{ const vdBridgeHandlerName = ")
            + jsStringLiteral(handlerName) + QStringLiteral(";\n") + shim + QStringLiteral("\n}\n");
}

TranscriptWebView::Decision TranscriptWebView::decide(const QUrl &pageUrl, const QUrl &url,
                                                      platform::web::NavigationType type,
                                                      bool isMainFrame)
{
    using platform::web::NavigationType;
    // Tested first, so a click does not move the view, not even to the bundled page: http and
    // https addresses are handed back for opening outside, others are dropped.
    if (type == NavigationType::linkClicked) {
        if (url.isEmpty())
            return {false, std::nullopt};
        if (url.scheme() == u"http" || url.scheme() == u"https")
            return {false, url};
        return {false, std::nullopt};
    }
    // Loads, reloads, history moves: only the bundled page, only in the
    // main frame. Form submissions and everything else stay put.
    const bool allowed = isMainFrame && type != NavigationType::formSubmitted
            && documentAddress(url) == documentAddress(pageUrl);
    return {allowed, std::nullopt};
}

QUrl TranscriptWebView::url() const
{
    return m_view ? m_view->property("url").toUrl() : QUrl();
}

void TranscriptWebView::load(const QUrl &url)
{
    // Properties are set by name, which the compiler cannot check: a misspelt one would become a
    // new dynamic property and have no effect.
    if (m_view)
        m_view->setProperty("url", url);
}

void TranscriptWebView::stop()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "stop");
}

void TranscriptWebView::reload()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "reload");
}

void TranscriptWebView::runJavaScript(const QString &script)
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "runJavaScript", Q_ARG(QString, script));
}

void TranscriptWebView::setBackgroundColor(const QColor &color)
{
    if (m_view)
        m_view->setProperty("backgroundColor", color);
}

void TranscriptWebView::repaint()
{
    if (m_view) {
        // Both calls merely schedule work: polish() a layout pass and update() a new paint, done
        // with the next frame.
        m_view->polish();
        m_view->update();
    }
}

QObject *TranscriptWebView::userScriptCollection() const
{
    return m_view ? m_view->property("userScripts").value<QObject *>() : nullptr;
}

QStringList TranscriptWebView::userScriptSources(const QString &name) const
{
    return platform::WebEngine::shared().userScriptSources(userScriptCollection(), name);
}

void TranscriptWebView::replaceDocumentStartScript(const QString &name, const QString &source)
{
    QObject *scripts = userScriptCollection();
    // Without a view there is no collection; the call is dropped without a log line.
    if (!scripts)
        return;
    // A failure is logged and not returned, so callers go on without the script.
    if (!platform::WebEngine::shared().replaceDocumentStartScript(scripts, name, source))
        qCWarning(lcTranscriptView) << "[MessageWebView] cannot add the script" << name;
}

QWebChannel *TranscriptWebView::webChannel() const
{
    return m_view ? qobject_cast<QWebChannel *>(m_view->property("webChannel").value<QObject *>())
                  : nullptr;
}

bool TranscriptWebView::installSchemeHandler(const QByteArray &scheme, QObject *handler)
{
    QObject *profile = m_view ? m_view->property("profile").value<QObject *>() : nullptr;
    if (!platform::WebEngine::shared().installSchemeHandler(profile, scheme, handler))
        return false;
    // Remembered after success only, so release() does not remove a handler that was not
    // installed.
    m_profile = profile;
    m_schemeHandler = handler;
    return true;
}

qint64 TranscriptWebView::renderProcessPid() const
{
    // 0 stands for "no process known", both without a view and when the property cannot be read.
    return m_view ? m_view->property("renderProcessPid").toLongLong() : 0;
}

QQuickWindow *TranscriptWebView::window() const
{
    return m_view ? m_view->window() : nullptr;
}

// --- the view's events -----------------------------------------------------------

void TranscriptWebView::handleLoadingChanged(const QUrl &url, int status,
                                             const QString &errorString)
{
    Q_EMIT loadingChanged(url, status, errorString);
}

void TranscriptWebView::handleNavigationRequested(QObject *request)
{
    if (!request)
        return;
    // Without a model there is no page to stay on.
    const QUrl pageUrl = m_model ? m_model->pageUrl : QUrl();
    // The request's type arrives as a number and is cast, so the values of NavigationType have to
    // match those the view sends.
    const Decision decision =
            decide(pageUrl, request->property("url").toUrl(),
                   platform::web::NavigationType(request->property("navigationType").toInt()),
                   request->property("isMainFrame").toBool());
    if (decision.allow) {
        QMetaObject::invokeMethod(request, "accept");
        return;
    }
    // Rejected before the address is opened outside, so the page stays put whatever the desktop
    // does with it.
    QMetaObject::invokeMethod(request, "reject");
    if (decision.openOutside && m_model && m_model->desktop.openExternal)
        m_model->desktop.openExternal(*decision.openOutside);
}

void TranscriptWebView::handleConsoleMessage(int level, const QString &message, int lineNumber,
                                             const QString &sourceID)
{
    // Warnings and plain messages of the page are dropped to keep the log short.
    if (level == kConsoleErrorLevel)
        qCWarning(lcTranscriptView).noquote()
                << "[MessageWebView] page error:" << message << sourceID << lineNumber;
}

void TranscriptWebView::handleRenderProcessTerminated(int status, int exitCode)
{
    qCInfo(lcTranscriptView).noquote()
            << QStringLiteral("[MessageWebView] web content process ended (status %1, code %2)")
                       .arg(status)
                       .arg(exitCode);
    // Sent for a normal end as well as a crash; the status and code are in the log alone.
    Q_EMIT renderProcessTerminated();
}

} // namespace vantor

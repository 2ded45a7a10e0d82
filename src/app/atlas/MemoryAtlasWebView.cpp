/*
 * Ties one web view to the coordinator's rules. attach() installs the start scripts, the message
 * bridge and the background before it loads the page, and detach() undoes the channel registration
 * and stops the view. Events forwarded from the view and messages from the page are passed to the
 * coordinator while m_attached is set, and a failure comes back through its webFailure signal.
 * Theme changes travel the other way, as a script call into the running page.
 */
#include "app/atlas/MemoryAtlasWebView.h"

#include "chat/transcript/TranscriptWebView.h"
#include "design/theme/ChatWebViewTheme.h"
#include "design/theme/Theme.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"
#include "platform/LogRedaction.h"

#include <QFile>
#include <QWebChannel>

VANTOR_DEFINE_LOG(lcAtlasWebView, "app.atlas")

namespace vantor {

// The one object the atlas page reaches: "atlasState" with its postMessage.
// What it hears goes to the view's rules, which check where it came from.
class MemoryAtlasStateHandler : public QObject
{
    Q_OBJECT

public:
    // The owner is the QObject parent too, so a handler that detach() has not deleted goes with
    // the view object.
    explicit MemoryAtlasStateHandler(MemoryAtlasWebView *owner)
        : QObject(owner)
        , m_owner(owner)
    {
    }

    Q_INVOKABLE void postMessage(const QJsonValue &body)
    {
        if (m_owner)
            m_owner->receiveState(body);
    }

private:
    QPointer<MemoryAtlasWebView> m_owner;
};

namespace {

// Paired by position with the list from documentStartScripts(): graph, strings, theme, state. A
// change of order there has to be made here as well.
const QStringList kScriptNames = {
        QStringLiteral("vd-atlas-graph"), QStringLiteral("vd-atlas-strings"),
        QStringLiteral("vd-atlas-theme"), QStringLiteral("vd-atlas-state")};

} // namespace

MemoryAtlasWebView::MemoryAtlasWebView(QObject *parent)
    : QObject(parent)
    , m_driver(new TranscriptWebView(this))
{
    connect(&m_coordinator, &MemoryAtlasWebCoordinator::webFailure, this,
            &MemoryAtlasWebView::webFailure);
    // Both changes push the theme a turn later, after every view has seen
    // the change; a view gone by then hears nothing.
    const auto themeChanged = [this] {
        QMetaObject::invokeMethod(this, &MemoryAtlasWebView::applyTheme, Qt::QueuedConnection);
    };
    connect(&platform::AppNotifications::shared(), &platform::AppNotifications::vdThemeDidChange,
            this, themeChanged);
    connect(&design::Theme::shared(), &design::Theme::darkChanged, this, themeChanged);
}

MemoryAtlasWebView::~MemoryAtlasWebView()
{
    // Takes the handler off the channel while m_driver, a child of this object, still exists.
    detach();
}

void MemoryAtlasWebView::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    // Has to come before the driver gets the new view, so that the handler is deregistered and the
    // stop is sent while the driver still has the old one. The new view shows nothing until
    // attach() is called.
    detach();
    m_view = view;
    m_driver->setView(view);
    Q_EMIT viewChanged();
}

void MemoryAtlasWebView::setDataScript(const QString &script)
{
    if (m_dataScript == script)
        return;
    m_dataScript = script;
    Q_EMIT dataScriptChanged();
}

QColor MemoryAtlasWebView::resolvedBackgroundColor()
{
    return design::Theme::shared().vdSurface();
}

QString MemoryAtlasWebView::themeCall()
{
    // The && makes the call do nothing in a page that has not defined __applyTheme yet; such a
    // page starts from the theme script.
    return QStringLiteral("window.__applyTheme && window.__applyTheme(")
            + design::ChatWebViewTheme::makeThemeJSON() + u')';
}

void MemoryAtlasWebView::attach()
{
    if (m_attached || !m_view)
        return;
    m_attached = true;

    // Fixed now for the life of this view: a reload after a crash starts
    // the page exactly as the first load did.
    const QStringList scripts = MemoryAtlasWebCoordinator::documentStartScripts(
            m_dataScript, design::ChatWebViewTheme::makeThemeJSON());
    // Stops at the shorter of the two lists, so a script without a name is not installed.
    for (qsizetype i = 0; i < scripts.size() && i < kScriptNames.size(); ++i)
        m_driver->replaceDocumentStartScript(kScriptNames.at(i), scripts.at(i));
    const QString bridge =
            TranscriptWebView::bridgeScript(MemoryAtlasWebCoordinator::messageHandlerName());
    if (bridge.isEmpty())
        qCWarning(lcAtlasWebView) << "[MemoryAtlas] web channel script missing";
    // Installed before load(), like the other scripts, because a document-start script takes
    // effect when a document is created.
    m_driver->replaceDocumentStartScript(QStringLiteral("vd-atlas-bridge"), bridge);
    if (QWebChannel *channel = m_driver->webChannel()) {
        auto *handler = new MemoryAtlasStateHandler(this);
        channel->registerObject(MemoryAtlasWebCoordinator::messageHandlerName(), handler);
        m_stateHandler = handler;
    } else {
        qCWarning(lcAtlasWebView) << "[MemoryAtlas] the view has no web channel";
    }
    m_driver->setBackgroundColor(resolvedBackgroundColor());

    const QUrl page = MemoryAtlasWebCoordinator::pageUrl();
    // A QUrl path needs a leading colon to become a resource file name:
    // ":/Vantor/App/MemoryAtlas/atlas.html".
    if (!QFile::exists(u':' + page.path())) {
        qCWarning(lcAtlasWebView) << "[MemoryAtlas] the page is missing from the resources";
        // Queued so that the failure is heard after attach() has returned to its caller.
        QMetaObject::invokeMethod(this, &MemoryAtlasWebView::webFailure, Qt::QueuedConnection);
        return;
    }
    m_driver->load(page);
}

void MemoryAtlasWebView::detach()
{
    if (!m_attached)
        return;
    // Cleared first, so that events set off by stop() below are ignored by the handlers. It also
    // makes a second detach() harmless.
    m_attached = false;
    if (m_stateHandler) {
        // Deregistered before it is deleted, so the channel is not left with a dead object.
        if (QWebChannel *channel = m_driver->webChannel())
            channel->deregisterObject(m_stateHandler);
        delete m_stateHandler.data();
    }
    m_driver->stop();
}

void MemoryAtlasWebView::applyTheme()
{
    if (!m_attached || !m_driver->hasView())
        return;
    m_driver->setBackgroundColor(resolvedBackgroundColor());
    m_driver->runJavaScript(themeCall());
}

void MemoryAtlasWebView::handleLoadingChanged(int status, int errorCode)
{
    if (!m_attached)
        return;
    // webFailure has already gone out from inside loadFinished(); only the log line is left to do
    // here.
    if (m_coordinator.loadFinished(status, errorCode) == MemoryAtlasWebCoordinator::Action::Fail)
        qCWarning(lcAtlasWebView) << "[MemoryAtlas] the page failed to load, error" << errorCode;
}

void MemoryAtlasWebView::handleNavigationRequested(QObject *request)
{
    // The request is reached through its properties and invokable methods, so no WebEngine type is
    // needed here. A request that arrives while detached is rejected as well.
    if (!request)
        return;
    const QUrl url = request->property("url").toUrl();
    if (m_attached
        && MemoryAtlasWebCoordinator::allowNavigation(url,
                                                      request->property("isMainFrame").toBool())) {
        QMetaObject::invokeMethod(request, "accept");
        return;
    }
    qCInfo(lcAtlasWebView) << "[MemoryAtlas] navigation refused:"
                           << platform::redactURLs(url.toString());
    QMetaObject::invokeMethod(request, "reject");
}

void MemoryAtlasWebView::handleRenderProcessTerminated(int status, int exitCode)
{
    if (!m_attached)
        return;
    qCInfo(lcAtlasWebView).noquote()
            << QStringLiteral("[MemoryAtlas] web content process ended (status %1, code %2)")
                       .arg(status)
                       .arg(exitCode);
    const auto action = m_coordinator.renderProcessTerminated();
    Q_EMIT terminationReloadsChanged();
    // The start scripts installed by attach() are still in place, so loading the address is
    // enough. For Fail the coordinator has already emitted webFailure.
    if (action == MemoryAtlasWebCoordinator::Action::Reload)
        m_driver->load(MemoryAtlasWebCoordinator::pageUrl());
}

void MemoryAtlasWebView::receiveState(const QJsonValue &body)
{
    if (!m_attached)
        return;
    // The web channel serves the main frame only; the page's own address
    // is what the view shows now.
    m_coordinator.messageReceived(MemoryAtlasWebCoordinator::messageHandlerName(), body.toVariant(),
                                  m_driver->url(), true);
}

} // namespace vantor

#include "MemoryAtlasWebView.moc"

/*
 * Links a preview model to a web view: the model's load and stop calls become property writes and
 * calls on the view, and the view's loading reports return to the model as finished or failed.
 * Attaching installs the scheme handler on the view's profile before the model gets the surface,
 * so a page the model loads at once can already be served. Detaching takes the surface from the
 * model first and the handler off the profile last.
 */
#include "chat/inspector/DeliverableWebView.h"

#include "chat/inspector/DeliverablePreviewSchemeHandler.h"

namespace vantor {

namespace {
// WebEngineView's LoadSucceededStatus and LoadFailedStatus.
constexpr int loadSucceeded = 2;
constexpr int loadFailed = 3;
} // namespace

DeliverableWebView::DeliverableWebView(QObject *parent)
    : QObject(parent)
    , m_handler(std::make_unique<DeliverablePreviewSchemeHandler>())
{
}

DeliverableWebView::~DeliverableWebView()
{
    detach();
}

void DeliverableWebView::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    // Must run before m_view changes, because detach() finds the profile through the old view. The
    // new view stays unattached until attach() is called.
    detach();
    m_view = view;
    Q_EMIT viewChanged();
}

void DeliverableWebView::setModel(DeliverablePreviewModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        m_model->detachSurface(this);
    m_model = model;
    Q_EMIT modelChanged();
    // Before attach() the model is only remembered, and attach() hands it the surface.
    if (m_attached && m_model)
        m_model->attachSurface(this);
}

void DeliverableWebView::attach()
{
    if (!m_view || m_attached)
        return;
    if (QObject *profile = m_view->property("profile").value<QObject *>())
        m_handler->install(profile);
    m_attached = true;
    if (m_model)
        m_model->attachSurface(this);
}

void DeliverableWebView::detach()
{
    if (!m_attached)
        return;
    // Cleared first, so a detach() reached again from the model's detachSurface() returns at once.
    m_attached = false;
    if (m_model)
        m_model->detachSurface(this);
    // The view is a guarded pointer and may already be gone, in which case there is no profile
    // left to reach.
    if (m_view) {
        if (QObject *profile = m_view->property("profile").value<QObject *>())
            m_handler->uninstall(profile);
    }
}

void DeliverableWebView::setURL(const QUrl &url)
{
    if (m_view)
        m_view->setProperty("url", url);
}

void DeliverableWebView::loadFile(const QUrl &fileURL)
{
    setURL(fileURL);
}

void DeliverableWebView::loadHtml(const QString &html)
{
    // One page at a time: the one shown before is no longer served.
    if (!m_page.isEmpty())
        m_handler->withdraw(m_page);
    m_page = html.isEmpty() ? QUrl() : m_handler->publish(html);
    setURL(m_page.isEmpty() ? QUrl(u"about:blank"_qs) : m_page);
}

void DeliverableWebView::stop()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "stop");
}

void DeliverableWebView::handleLoadingChanged(const QUrl &url, int status, int errorCode)
{
    // The blank page stands for empty HTML in loadHtml(), so its reports say nothing about a
    // preview.
    if (!m_model || url == QUrl(u"about:blank"_qs))
        return;
    if (status == loadSucceeded)
        m_model->navigationFinished();
    else if (status == loadFailed || status == 1)
        m_model->navigationFailed(status, errorCode);
}

} // namespace vantor

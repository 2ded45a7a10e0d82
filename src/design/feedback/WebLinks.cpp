/*
 * Opens web addresses through the shared browser and remembers the one that failed. Failures
 * arrive by the browser's openFailed signal, and failedAddress then drives the notice until
 * dismiss() clears it.
 */
#include "design/feedback/WebLinks.h"

#include "platform/WebBrowser.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>

namespace vantor::design {

WebLinks &WebLinks::shared()
{
    // Never deleted, so the reference stays valid until the process ends.
    static auto *links = new WebLinks(platform::WebBrowser::shared());
    return *links;
}

WebLinks *WebLinks::create(QQmlEngine *, QJSEngine *)
{
    WebLinks *instance = &shared();
    // Without this the QML engine would own the object and delete it, leaving shared() with a
    // dangling reference.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

WebLinks::WebLinks(platform::WebBrowser &browser, QObject *parent)
    : QObject(parent)
    , m_browser(browser)
{
    connect(&m_browser, &platform::WebBrowser::openFailed, this,
            [this](const QUrl &url) { showFailure(url); });
}

bool WebLinks::open(const QString &address)
{
    // Strict parsing makes a malformed address an invalid URL instead of correcting it.
    return m_browser.open(QUrl(address, QUrl::StrictMode));
}

void WebLinks::showFailure(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    // Only a web page's address is worth copying into a browser.
    if (url.scheme() != u"https" && url.scheme() != u"http")
        return;
    if (m_failedAddress == address)
        return;
    m_failedAddress = address;
    Q_EMIT failedAddressChanged();
}

void WebLinks::copyFailedAddress() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_failedAddress);
}

void WebLinks::dismiss()
{
    if (m_failedAddress.isEmpty())
        return;
    m_failedAddress.clear();
    Q_EMIT failedAddressChanged();
}

} // namespace vantor::design

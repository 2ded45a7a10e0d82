/*
 * Answers the web engine's requests for preview pages and for the script libraries those pages
 * use. publish() keeps a page in memory under a random id and returns its address, and
 * requestStarted() later looks the id up, while library requests are read from the application's
 * built-in resources. One engine handler serves both schemes, and install() and uninstall()
 * connect it to a profile and take it off again. m_pages holds the content and m_order the age of
 * each page, so the two must list the same ids.
 */
#include "chat/inspector/DeliverablePreviewSchemeHandler.h"

#include "chat/inspector/DeliverablePreviewPages.h"

#include <QBuffer>
#include <QFile>
#include <QUuid>

namespace vantor {

namespace {

// A Qt resource path, so the libraries are read from the binary and not from disk.
const QString kLibraryRoot = u":/Vantor/Chat/PreviewLibraries"_qs;

// The library files, by the path the page formats give them.
const QHash<QString, QString> &libraryFiles()
{
    // Both the list of what may be served and the source of each reply's content type. A library
    // added to a page needs its exact path here as well as the resource itself.
    static const QHash<QString, QString> files {
            {u"/npm/markdown-it@14/dist/markdown-it.min.js"_qs, u"text/javascript"_qs},
            {u"/npm/mammoth@1.6.0/mammoth.browser.min.js"_qs, u"text/javascript"_qs},
            {u"/npm/xlsx@0.18.5/dist/xlsx.full.min.js"_qs, u"text/javascript"_qs},
            {u"/npm/vantor-pptx-viewer@1.0.0/index.mjs"_qs, u"text/javascript"_qs},
            {u"/npm/vantor-pptx-viewer@1.0.0/pptx-preview.umd.js"_qs, u"text/javascript"_qs},
    };
    return files;
}

void registerScheme(const char *name)
{
    // Secure, so the pages count as a secure context; CORS-enabled, so the
    // sandboxed frame (a unique origin) may import the renderer's module.
    platform::WebEngine::addScheme(name, platform::web::secureScheme | platform::web::corsEnabled);
}

using platform::web::RequestError;

} // namespace

void DeliverablePreviewSchemeHandler::registerUrlSchemes()
{
    registerScheme(pageScheme);
    registerScheme(libraryScheme);
}

DeliverablePreviewSchemeHandler::DeliverablePreviewSchemeHandler(QObject *parent)
    : QObject(parent)
{
}

DeliverablePreviewSchemeHandler::~DeliverablePreviewSchemeHandler() = default;

QObject *DeliverablePreviewSchemeHandler::engineHandler()
{
    // Made on first use and then shared, so uninstall() can recognise it by its pointer.
    if (!m_engineHandler)
        m_engineHandler = platform::WebEngine::shared().makeSchemeHandler(
                [this](const platform::WebSchemeJob &job) { requestStarted(job); }, this);
    return m_engineHandler;
}

bool DeliverablePreviewSchemeHandler::install(QObject *profile)
{
    platform::WebEngine &engine = platform::WebEngine::shared();
    QObject *handler = engineHandler();
    // The second scheme is tried only if the first was installed.
    return engine.installSchemeHandler(profile, pageScheme, handler)
            && engine.installSchemeHandler(profile, libraryScheme, handler);
}

void DeliverablePreviewSchemeHandler::uninstall(QObject *profile)
{
    platform::WebEngine &engine = platform::WebEngine::shared();
    // Matching either scheme covers an install that stopped after the first. A profile whose
    // handlers are someone else's is left alone.
    if (m_engineHandler
        && (engine.schemeHandler(profile, pageScheme) == m_engineHandler
            || engine.schemeHandler(profile, libraryScheme) == m_engineHandler))
        engine.removeSchemeHandler(profile, m_engineHandler);
}

QUrl DeliverablePreviewSchemeHandler::publish(const QString &html)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Stored as UTF-8, the charset the built pages declare.
    m_pages.insert(id, html.toUtf8());
    m_order.append(id);
    // The oldest pages go first once there are more than maxPages. The address of a dropped page
    // is then answered as not found.
    while (m_order.size() > maxPages)
        m_pages.remove(m_order.takeFirst());
    QUrl url;
    url.setScheme(QString::fromLatin1(pageScheme));
    url.setHost(u"page"_qs);
    url.setPath(u'/' + id);
    return url;
}

void DeliverablePreviewSchemeHandler::withdraw(const QUrl &url)
{
    // Drops the leading slash that publish() put before the id. An address that is unknown or
    // already dropped changes nothing.
    const QString id = url.path().mid(1);
    if (m_pages.remove(id))
        m_order.removeAll(id);
}

QString DeliverablePreviewSchemeHandler::libraryResource(const QUrl &url)
{
    if (url.scheme() != QLatin1String(libraryScheme) || !url.query().isEmpty())
        return {};
    // Rebuilt from scheme and host so that it can be compared with the origin constants.
    const QString origin = url.scheme() + u"://" + url.host();
    const bool known = origin == PreviewOrigins::scriptOriginConstant
            || origin == PreviewOrigins::moduleOriginConstant
            || origin == PreviewOrigins::styleOriginConstant
            || origin == PreviewOrigins::fontOriginConstant;
    // The decoded path must equal a key exactly before it is joined to the root, so a path with
    // ".." finds nothing. The host is not part of the key: the same file is served under each of
    // the four origins.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!known || !libraryFiles().contains(path))
        return {};
    return kLibraryRoot + path;
}

void DeliverablePreviewSchemeHandler::requestStarted(const platform::WebSchemeJob &job)
{
    if (job.method() != "GET") {
        job.fail(RequestError::requestDenied);
        return;
    }
    const QUrl url = job.url();
    QByteArray body;
    QByteArray type;
    if (url.scheme() == QLatin1String(pageScheme)) {
        const auto found = m_pages.constFind(url.path().mid(1));
        // Both the fixed host and a known id are required.
        if (url.host() != u"page" || found == m_pages.cend()) {
            job.fail(RequestError::urlNotFound);
            return;
        }
        body = *found;
        type = "text/html";
    } else {
        const QString resource = libraryResource(url);
        QFile file(resource);
        // An empty name means the address was refused, and it is tested before any attempt to
        // open.
        if (resource.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            job.fail(RequestError::urlNotFound);
            return;
        }
        body = file.readAll();
        type = libraryFiles().value(url.path(QUrl::FullyDecoded)).toLatin1();
    }
    // Parented to the job's object, so the buffer lives as long as the request. It holds its own
    // reference to the bytes, so withdrawing the page during the reply does not affect it.
    auto *device = new QBuffer(job.object());
    // The data must be set before opening, because QBuffer ignores setData() while it is open.
    device->setData(body);
    device->open(QIODevice::ReadOnly);
    job.reply(type, device);
}

} // namespace vantor

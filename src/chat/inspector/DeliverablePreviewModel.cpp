/*
 * Turns the selected deliverable into content for a web view and tracks whether that content is
 * loading or has failed. load() picks a kind, reads the file, builds a page and wraps it in the
 * sandbox frame, while a PDF goes to the view as a file. Either way the result passes through
 * request() into m_pending, and deliver() hands it over once a view is attached. The view reports
 * back through the navigation methods, which change the state from the event loop. m_loadedKey
 * marks the deliverable taken on, and clearing it is what allows the same one to be loaded again.
 */
#include "chat/inspector/DeliverablePreviewModel.h"

#include "chat/inspector/ResourceCardPresentation.h"
#include "chat/inspector/ResourceFileKinds.h"

#include <QFileInfo>

namespace vantor {

DeliverablePreviewModel::DeliverablePreviewModel(QObject *parent)
    : QObject(parent)
{
}

DeliverablePreviewModel::~DeliverablePreviewModel() = default;

QString DeliverablePreviewModel::loadErrorText() const
{
    if (!m_loadError)
        return {};
    return *m_loadError == DeliverablePreviewError::missing ? u"missing"_qs : u"unreadable"_qs;
}

void DeliverablePreviewModel::setIsLoading(bool loading)
{
    // Signals go out on real changes alone, so load() and teardown() can set the state without
    // checking it first.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void DeliverablePreviewModel::setLoadError(std::optional<DeliverablePreviewError> error)
{
    if (m_loadError == error)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
}

void DeliverablePreviewModel::load(const SessionResource &resource)
{
    using Files = DeliverablePreviewKind;
    if (!resource.filePath) {
        setLoadError(DeliverablePreviewError::missing);
        return;
    }
    // Asking again for the deliverable already loaded does nothing. The failure paths below clear
    // the key, so a file that was missing or unreadable can be tried again with the same id.
    if (m_loadedKey == resource.id)
        return;
    m_loadedKey = resource.id;
    m_loaded = resource;
    setLoadError(std::nullopt);
    const QUrl fileURL = QUrl::fromLocalFile(*resource.filePath);
    if (!QFileInfo::exists(*resource.filePath)) {
        setLoadError(DeliverablePreviewError::missing);
        m_loadedKey.reset();
        return;
    }
    const PreviewOrigins origins = m_origins ? *m_origins : PreviewOrigins::standard();
    namespace Pages = DeliverablePreviewPages;
    // The page goes by the name the pane shows over it.
    const QString title = ResourceCardPresentation::displayName(resource).value_or(QString());
    const auto unreadable = [this] {
        setLoadError(DeliverablePreviewError::unreadable);
        m_loadedKey.reset();
    };
    const Files kind = deliverablePreviewKind(resource);
    switch (kind) {
    case Files::pdf:
        // Set before request(), which may hand the content to an attached view at once.
        setIsLoading(true);
        request({fileURL, {}});
        return;
    case Files::html:
    case Files::markdown:
    case Files::text: {
        const std::optional<QString> text = DeliverablePreviewFiles::readPreviewText(fileURL);
        if (!text)
            return unreadable();
        QString page;
        if (kind == Files::html)
            page = *text;
        else if (kind == Files::markdown)
            page = Pages::markdownPreviewPage(*text, origins);
        else
            page = Pages::textPreviewPage(*text);
        // A file's own page keeps its own look.
        if (m_dark && kind != Files::html)
            page = Pages::inDarkAppearance(page);
        setIsLoading(true);
        request({std::nullopt, framed(page, title, origins)});
        return;
    }
    case Files::presentation:
    case Files::document:
    case Files::spreadsheet: {
        const std::optional<QByteArray> bytes = DeliverablePreviewFiles::readPreviewData(
                fileURL, DeliverablePreviewFiles::maxOfficeBytes);
        if (!bytes)
            return unreadable();
        // Base64 is plain ASCII, so Latin-1 converts it without loss.
        const QString base64 = QString::fromLatin1(bytes->toBase64());
        QString page = kind == Files::presentation
                ? Pages::presentationPreviewPage(base64, origins)
                : Pages::officePreviewPage(base64, kind, origins);
        if (m_dark)
            page = Pages::inDarkAppearance(page);
        setIsLoading(true);
        request({std::nullopt, framed(page, title, origins)});
        return;
    }
    case Files::unsupported:
        m_loadedKey.reset();
        return;
    }
}

QString DeliverablePreviewModel::framed(const QString &page, const QString &title,
                                        const PreviewOrigins &origins) const
{
    // Styles do not cross into an iframe, so the outer page needs the dark rule as well as the
    // page inside it.
    const QString sandbox = DeliverablePreviewPages::sandboxedPreviewPage(page, title, origins);
    return m_dark ? DeliverablePreviewPages::inDarkAppearance(sandbox) : sandbox;
}

void DeliverablePreviewModel::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    // The page on show is made again for the new appearance.
    if (m_loadedKey && m_loaded) {
        // A copy, because load() assigns m_loaded while still reading its argument. The key is
        // cleared first, or load() would take this for a repeat and return.
        const SessionResource resource = *m_loaded;
        m_loadedKey.reset();
        load(resource);
    }
}

void DeliverablePreviewModel::request(Request request)
{
    // A newer request replaces one still waiting, so a view attached late gets only the latest
    // content.
    m_pending = std::move(request);
    deliver();
}

void DeliverablePreviewModel::deliver()
{
    if (!m_surface || !m_pending)
        return;
    // Taken out of m_pending before the view is called, so one request is handed over once even if
    // the call leads back here.
    const Request request = std::move(*m_pending);
    m_pending.reset();
    if (request.file)
        m_surface->loadFile(*request.file);
    else
        m_surface->loadHtml(request.html);
}

void DeliverablePreviewModel::teardown()
{
    // The view stays attached: it is stopped and emptied, and the next load() uses it again.
    // Clearing m_loaded leaves setDark() nothing to rebuild.
    if (m_surface) {
        m_surface->stop();
        m_surface->loadHtml(QString());
    }
    m_pending.reset();
    m_loadedKey.reset();
    m_loaded.reset();
    setIsLoading(false);
    setLoadError(std::nullopt);
}

void DeliverablePreviewModel::attachSurface(DeliverablePreviewSurface *surface)
{
    // The pointer is not owned, so a view must be detached before it is destroyed.
    m_surface = surface;
    deliver();
}

void DeliverablePreviewModel::detachSurface(DeliverablePreviewSurface *surface)
{
    // Only the current view is dropped. If a new view was attached before the old one detaches,
    // the new one stays.
    if (m_surface == surface)
        m_surface = nullptr;
}

void DeliverablePreviewModel::navigationFinished()
{
    // Queued, so a report made from inside loadFile() or loadHtml() takes effect after load() has
    // returned.
    QMetaObject::invokeMethod(
            this, [this] { setIsLoading(false); }, Qt::QueuedConnection);
}

void DeliverablePreviewModel::navigationFailed(int loadStatus, int errorCode)
{
    // When one load replaces another, the first may report -3 while the second is still running.
    // Dropping that report keeps isLoading true and shows no error for the new content.
    if (DeliverablePreviewFiles::isCancellation(loadStatus, errorCode))
        return;
    QMetaObject::invokeMethod(
            this,
            [this] {
                setIsLoading(false);
                setLoadError(DeliverablePreviewError::unreadable);
            },
            Qt::QueuedConnection);
}

} // namespace vantor

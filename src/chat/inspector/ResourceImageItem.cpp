/*
 * Keeps one resource's picture and paints it, clipped to a rounded rectangle. A change of
 * inspector, resource or mode ends in restart(), which takes a cached picture or starts one of
 * three coroutines. Results come back through setResult(), which stores picture and state
 * together, signals, and asks for a repaint. Two counters decide whether a late result may still
 * write: m_generation for thumbnail and full loads, m_resourceGeneration for file loads. Nothing
 * is loaded before componentComplete() has run or while the item is hidden.
 */
#include "chat/inspector/ResourceImageItem.h"

#include "chat/inspector/ResourceImageCaches.h"
#include "chat/inspector/ResourcesInspectorModel.h"

#include <QPainter>
#include <QPainterPath>

namespace vantor {

namespace {

// Runs a load to its end without anyone awaiting it; a failure is dropped,
// as a picture that could not be had.
QCoro::Task<> runImageLoad(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

} // namespace

ResourceImageItem::ResourceImageItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

ResourceImageItem::~ResourceImageItem()
{
    cancel();
}

void ResourceImageItem::setInspector(ResourcesInspectorModel *inspector)
{
    if (m_inspector == inspector)
        return;
    m_inspector = inspector;
    Q_EMIT inspectorChanged();
    restart();
}

void ResourceImageItem::setResourceID(const QString &id)
{
    if (m_resourceID == id)
        return;
    m_resourceID = id;
    // Another resource: nothing of the previous one may stay or arrive.
    ++m_resourceGeneration;
    // In file mode restart() returns early while a picture is held, so without this the new
    // resource would keep the old file's thumbnail and never load its own.
    m_image = QImage();
    Q_EMIT resourceIDChanged();
    restart();
}

void ResourceImageItem::setMode(const QString &mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
    restart();
}

void ResourceImageItem::setRadius(double radius)
{
    // qFuzzyCompare is relative and useless when one side is 0, the default radius; adding 1 to
    // both sides moves the comparison away from zero.
    if (qFuzzyCompare(m_radius + 1, radius + 1))
        return;
    m_radius = radius;
    Q_EMIT modeChanged();
    // The radius only shapes the clip in paint(), so a repaint is enough and no load is restarted.
    update();
}

void ResourceImageItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Properties set while the item is being created reach restart() too; until this flag is set
    // it returns at once, so no load starts for a half-configured item.
    m_complete = true;
    restart();
}

void ResourceImageItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged)
        return;
    // Coming back on screen runs the load again; leaving stops the wait.
    if (value.boolValue)
        restart();
    else
        cancel();
}

void ResourceImageItem::cancel()
{
    // Nothing is aborted: a waiting load still resumes, finds that its number, say 4, is no longer
    // the current 5, and returns without writing. File loads do not look at this counter.
    ++m_generation;
}

void ResourceImageItem::setResult(QImage image, const QString &state)
{
    m_image = std::move(image);
    m_state = state;
    // Also when only the picture changed: views read hasImage.
    Q_EMIT loadStateChanged();
    update();
}

void ResourceImageItem::restart()
{
    // What the setters changed while the item was hidden or incomplete is picked up by the
    // restart() that showing or completing it brings.
    if (!m_complete || !isVisible())
        return;
    // Done before the branches below, so that an earlier load cannot overwrite a picture taken
    // straight from the cache.
    cancel();
    const quint64 generation = m_generation;
    const std::optional<SessionResource> resource =
            m_inspector ? m_inspector->resource(m_resourceID) : std::nullopt;
    ResourceThumbnailCache *images = m_inspector ? m_inspector->imageCache() : nullptr;
    if (m_mode == u"file") {
        // A file's thumbnail stays once it is had.
        if (!m_image.isNull())
            return;
        // File mode reports neither loading nor failure: the state changes only when a thumbnail
        // arrives.
        if (!resource || !resource->filePath || !m_inspector || !m_inspector->fileCache())
            return;
        ++m_loadsStarted;
        runImageLoad(loadFile(m_resourceGeneration, *resource->filePath, m_inspector->fileCache()));
        return;
    }
    if (!resource || !images) {
        setResult({}, u"failed"_qs);
        return;
    }
    if (m_mode == u"full") {
        if (std::optional<QImage> full = images->cachedFullImage(*resource)) {
            setResult(std::move(*full), u"full"_qs);
            return;
        }
        std::optional<QImage> thumb = images->cachedThumbnail(*resource);
        // Kept for loadFull(), which reports a failed load as thumbnailOnly when a thumbnail is on
        // show and as failed when there is none.
        const bool hasThumb = thumb.has_value();
        setResult(thumb.value_or(QImage()), hasThumb ? u"upgrading"_qs : u"loading"_qs);
        ++m_loadsStarted;
        runImageLoad(loadFull(generation, *resource, hasThumb, images));
        return;
    }
    if (std::optional<QImage> thumb = images->cachedThumbnail(*resource)) {
        setResult(std::move(*thumb), u"shown"_qs);
        return;
    }
    if (m_state != u"failed")
        setResult({}, u"loading"_qs);
    ++m_loadsStarted;
    runImageLoad(loadThumbnail(generation, *resource, images));
}

// The arguments are taken by value because they must live in the coroutine across the wait, after
// restart() and its locals are gone.
QCoro::Task<> ResourceImageItem::loadThumbnail(quint64 generation, SessionResource resource,
                                               ResourceThumbnailCache *cache)
{
    // The item may be destroyed during the wait. The pointer then turns null, and it has to be
    // tested before any member is read.
    QPointer<ResourceImageItem> self(this);
    const std::optional<QImage> image = co_await cache->thumbnail(resource);
    if (!self || self->m_generation != generation)
        co_return;
    self->setResult(image.value_or(QImage()), image ? u"shown"_qs : u"failed"_qs);
}

QCoro::Task<> ResourceImageItem::loadFull(quint64 generation, SessionResource resource,
                                          bool hasThumb, ResourceThumbnailCache *cache)
{
    QPointer<ResourceImageItem> self(this);
    const std::optional<QImage> image = co_await cache->fullImage(resource);
    if (!self || self->m_generation != generation)
        co_return;
    if (image)
        self->setResult(*image, u"full"_qs);
    else if (hasThumb)
        self->setResult(self->m_image, u"thumbnailOnly"_qs);
    else
        self->setResult({}, u"failed"_qs);
}

QCoro::Task<> ResourceImageItem::loadFile(quint64 resourceGeneration, QString path,
                                          DeliverableThumbnailCache *cache)
{
    QPointer<ResourceImageItem> self(this);
    const std::optional<QImage> image = co_await cache->thumbnail(path);
    // Hiding does not drop a file's thumbnail: only another resource does.
    if (!self || !image || self->m_resourceGeneration != resourceGeneration)
        co_return;
    self->setResult(*image, u"shown"_qs);
}

void ResourceImageItem::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF area = size();
    QSizeF drawn = QSizeF(m_image.size());
    // A 200x100 picture in a 100x100 item is drawn at 100x50 with y at 25 in full mode; in the
    // other modes it stays 200x100 with x at -50.
    drawn.scale(area, m_mode == u"full" ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    const QRectF target((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), area), m_radius, m_radius);
    // The clip also cuts off what an expanded picture draws beyond the item's edges, not just the
    // corners.
    painter->setClipPath(clip);
    painter->drawImage(target, m_image);
}

} // namespace vantor

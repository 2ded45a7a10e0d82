#pragma once

#include "chat/inspector/ResourcesInspectorModel.h"
#include "core/SessionResources.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace vantor {

// The picture of one resource of an inspector panel, loaded through the
// application's caches while the item is on screen:
// - "thumbnail" (a card's image): the cached thumbnail at once, else a
//   load; the picture fills the item;
// - "file" (a card's file): the file's rendered thumbnail, kept once had;
// - "full" (the gallery): the cached full image at once, else the cached
//   thumbnail while the full image loads; the picture is fitted.
// Only the latest load may write: a new resource, hiding the item or its
// end leaves earlier loads without effect (the caches keep their results).
class ResourceImageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::ResourcesInspectorModel *inspector READ inspector WRITE setInspector NOTIFY
                       inspectorChanged)
    Q_PROPERTY(QString resourceID READ resourceID WRITE setResourceID NOTIFY resourceIDChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    // The corner radius the picture is clipped to.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY modeChanged)
    // "loading", "upgrading", "full", "thumbnailOnly" or "failed" (gallery);
    // "loading", "shown" or "failed" (cards); "idle" before anything ran.
    Q_PROPERTY(QString loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY loadStateChanged)

public:
    explicit ResourceImageItem(QQuickItem *parent = nullptr);
    ~ResourceImageItem() override;

    ResourcesInspectorModel *inspector() const { return m_inspector; }
    void setInspector(ResourcesInspectorModel *inspector);
    QString resourceID() const { return m_resourceID; }
    void setResourceID(const QString &id);
    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QString loadState() const { return m_state; }
    bool hasImage() const { return !m_image.isNull(); }
    const QImage &image() const { return m_image; }
    // Loads started by this item, for tests.
    int loadsStarted() const { return m_loadsStarted; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inspectorChanged();
    void resourceIDChanged();
    void modeChanged();
    void loadStateChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void restart();
    void cancel();
    void setResult(QImage image, const QString &state);
    // The caches are the application's and outlive every item.
    QCoro::Task<> loadThumbnail(quint64 generation, SessionResource resource,
                                ResourceThumbnailCache *cache);
    QCoro::Task<> loadFull(quint64 generation, SessionResource resource, bool hasThumb,
                           ResourceThumbnailCache *cache);
    QCoro::Task<> loadFile(quint64 resourceGeneration, QString path,
                           DeliverableThumbnailCache *cache);

    QPointer<ResourcesInspectorModel> m_inspector;
    QString m_resourceID;
    QString m_mode = u"thumbnail"_qs;
    QString m_state = u"idle"_qs;
    double m_radius = 0;
    QImage m_image;
    // Bumped by every new run and every cancellation: a load writes only
    // while the generation it started in is current.
    quint64 m_generation = 0;
    quint64 m_resourceGeneration = 0;
    int m_loadsStarted = 0;
    bool m_complete = false;
};

} // namespace vantor

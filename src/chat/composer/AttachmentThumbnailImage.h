#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QUrl>

#include <optional>

namespace vantor {

// The picture of a sent attachment: its embedded thumbnail (base64 text),
// decoded off the GUI thread and decoded again whenever the text changes,
// or, with `previewFile` set, the file's own preview (at most
// `maxPixelSize` on its longer side) once the thumbnail generator has made
// it, the thumbnail until then. Drawn scaled to fit, centred; its implicit
// size is the picture's, at most `maxSize` points.
class AttachmentThumbnailImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString thumbnailData READ thumbnailData WRITE setThumbnailData NOTIFY
                       thumbnailDataChanged)
    Q_PROPERTY(QUrl previewFile READ previewFile WRITE setPreviewFile NOTIFY previewFileChanged)
    Q_PROPERTY(double maxSize READ maxSize WRITE setMaxSize NOTIFY maxSizeChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // Clipped to a rounded rectangle of this radius when positive.
    Q_PROPERTY(double cornerRadius MEMBER m_cornerRadius NOTIFY cornerRadiusChanged)

public:
    enum Status { Decoding, Ready, Failed };
    Q_ENUM(Status)
    static constexpr double previewPixelSize = 1200;

    explicit AttachmentThumbnailImage(QQuickItem *parent = nullptr);

    // Standard base64 only (any other character fails) of image bytes.
    static QImage decodeThumbnail(const QString &base64);

    QString thumbnailData() const { return m_thumbnailData; }
    void setThumbnailData(const QString &data);
    QUrl previewFile() const { return m_previewFile; }
    void setPreviewFile(const QUrl &file);
    double maxSize() const { return m_maxSize; }
    void setMaxSize(double size);
    Status status() const { return m_status; }
    QImage image() const { return m_preview.isNull() ? m_thumbnail : m_preview; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void thumbnailDataChanged();
    void previewFileChanged();
    void maxSizeChanged();
    void statusChanged();
    void cornerRadiusChanged();
    void imageChanged();

private:
    void decode();
    void loadPreview();
    void setStatus(Status status);
    void updateImplicitSize();

    QString m_thumbnailData;
    bool m_hasThumbnailData = false;
    QUrl m_previewFile;
    double m_maxSize = 200;
    double m_cornerRadius = 0;
    Status m_status = Decoding;
    QImage m_thumbnail;
    QImage m_preview;
    quint64 m_decodeGeneration = 0;
    quint64 m_previewGeneration = 0;
};

} // namespace vantor

#pragma once

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QUrl>

class QNetworkReply;

namespace vantor::design {

// An image scaled to fill its item (overflow cropped) and clipped with soft
// edges to a circle or, with a non-negative `cornerRadius`, a rounded square.
// Loads local, resource, base64 data and http(s) addresses; a failed load is only visible
// as status Error, so the host can show its fallback.
class RoundedImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdRoundedImage)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(
            double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    // A download that takes longer than this fails.
    static constexpr int timeoutMs = 20000;

    explicit RoundedImage(QQuickItem *parent = nullptr);
    ~RoundedImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    Status status() const { return m_status; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void cornerRadiusChanged();
    void statusChanged();

protected:
    void componentComplete() override;

private:
    void load();
    void finish(const QImage &image);
    void setStatus(Status status);

    QUrl m_source;
    double m_cornerRadius = -1;
    Status m_status = Null;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};

} // namespace vantor::design

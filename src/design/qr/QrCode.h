#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QString>

namespace vantor::design {

// QR codes for links a phone scans: error correction level M, each module
// drawn as a 10 × 10 pixel square, black on white, with the standard quiet
// zone of four modules.
namespace qrcode {
inline constexpr int moduleScale = 10;
inline constexpr int quietZoneModules = 4;
// A null image when the text cannot be encoded (empty, or too long).
QImage render(const QString &text);
} // namespace qrcode

// The QR code of `text`, stretched to the item without smoothing, so the
// modules stay sharp at any size.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdQrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isValid() const { return !m_image.isNull(); }
    const QImage &image() const { return m_image; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    QImage m_image;
};

} // namespace vantor::design

#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The WeChat login code's picture: a data address's image, or a QR code of
// any other text, drawn without smoothing to fill the item. The picture is
// made once per text; the same text redraws it without decoding again.
class WeChatQRView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY textChanged)

public:
    explicit WeChatQRView(QQuickItem *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    bool hasImage() const { return !m_image.isNull(); }
    const QImage &image() const { return m_image; }

    // The picture of a text as the sheet shows it (null for none).
    static QImage imageFor(const QString &text);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    QImage m_image;
};

} // namespace vantor::app

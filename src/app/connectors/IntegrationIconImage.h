#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSvgRenderer;

namespace vantor::app {

// A logo of the application's images by name, fitted into the item's
// square with its proportions kept and clipped to rounded corners. A name
// without an image draws nothing.
class IntegrationIconImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY nameChanged)

public:
    explicit IntegrationIconImage(QQuickItem *parent = nullptr);
    ~IntegrationIconImage() override;

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    bool hasImage() const;

    // The corners of an icon `size` points wide: a sixth of it, at least 3.
    Q_INVOKABLE static qreal cornerRadius(qreal size);
    // The images' folder in the resources.
    static QString imagePath(const QString &name);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void nameChanged();

private:
    QString m_name;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace vantor::app

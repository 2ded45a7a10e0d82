/*
 * Shows a named SVG logo inside a Qt Quick item. Setting the name settles everything: the old
 * renderer goes, and a new one is kept only when the resource exists and parses. hasImage() and
 * paint() look at nothing but that renderer, so an unusable name simply paints nothing.
 */
#include "app/connectors/IntegrationIconImage.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>

namespace vantor::app {

IntegrationIconImage::IntegrationIconImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Defined here because the header only forward-declares QSvgRenderer, and unique_ptr needs the
// complete type to delete it.
IntegrationIconImage::~IntegrationIconImage() = default;

QString IntegrationIconImage::imagePath(const QString &name)
{
    return QStringLiteral(":/Vantor/App/logos/") + name + QStringLiteral(".svg");
}

void IntegrationIconImage::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_renderer.reset();
    // Only plain names of the table: nothing else reaches the resources.
    const bool plain = !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        // isLetterOrNumber() accepts letters of other scripts too, so the ASCII bound is needed as
        // well; "/", "." and "-" already fail the first test.
        return c.isLetterOrNumber() && c.unicode() < 128;
    });
    if (plain && QFile::exists(imagePath(name))) {
        auto renderer = std::make_unique<QSvgRenderer>(imagePath(name));
        if (renderer->isValid())
            m_renderer = std::move(renderer);
    }
    Q_EMIT nameChanged();
    update();
}

bool IntegrationIconImage::hasImage() const
{
    return m_renderer != nullptr;
}

qreal IntegrationIconImage::cornerRadius(qreal size)
{
    return std::max(size / 6, qreal(3));
}

void IntegrationIconImage::paint(QPainter *painter)
{
    if (!m_renderer)
        return;
    const qreal side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    QSizeF drawn = m_renderer->viewBoxF().size();
    // A view box without area has no proportions to keep.
    if (drawn.isEmpty())
        drawn = QSizeF(side, side);
    // A 48 by 24 logo in a square of 32 becomes 32 by 16, centred 8 below the top.
    drawn.scale(square.size(), Qt::KeepAspectRatio);
    const QRectF target(square.center().x() - drawn.width() / 2,
                        square.center().y() - drawn.height() / 2, drawn.width(), drawn.height());
    QPainterPath clip;
    const qreal radius = cornerRadius(side);
    clip.addRoundedRect(square, radius, radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(clip);
    m_renderer->render(painter, target);
}

} // namespace vantor::app

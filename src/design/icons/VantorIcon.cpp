/*
 * Looks up line icons by name, restyles their SVG text and draws them. VantorIcon::paint()
 * resolves the colour and stroke width and calls IconRegistry::paint(), which gets its SVG from
 * styledSvg() and renders it. The name table and the cache of unstyled files are shared by all
 * icons and filled on first use; styling is redone for each paint. The item's setters only store a
 * value, request a repaint and emit their signal.
 */
#include "design/icons/VantorIcon.h"

#include "core/Text.h"
#include "design/theme/Theme.h"

#include <QFile>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QStringTokenizer>
#include <QSvgRenderer>

#include <algorithm>

namespace vantor::design {

namespace {

const QString kIconFolder = QStringLiteral(":/Vantor/Design/icons/");

// The list keeps the order of the file, which the hash used for lookup cannot.
struct NameTable
{
    QStringList names;
    QHash<QString, QString> files;
};

// Read once: the table is compiled in and never changes.
const NameTable &nameTable()
{
    static const NameTable table = [] {
        NameTable t;
        QFile file(kIconFolder + QStringLiteral("IconNames.txt"));
        // A failed open leaves the table empty for the rest of the run, so every name is then
        // unknown.
        if (!file.open(QIODevice::ReadOnly))
            return t;
        // Split by hand: the first paint of an icon reads the table on the
        // render thread while the GUI thread waits for the frame.
        const QString contents = QString::fromUtf8(file.readAll());
        for (QStringView raw : QStringTokenizer(contents, u'\n')) {
            const QStringView line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // A line holds an icon name and a file's base name, separated by whitespace; any other
            // number of fields is skipped.
            const QList<QStringView> parts = text::whitespaceFields(line);
            if (parts.size() != 2)
                continue;
            const QString name = parts[0].toString();
            // The first line for a name wins, which also keeps the list free of duplicates.
            if (t.files.contains(name))
                continue;
            t.names.append(name);
            t.files.insert(name, kIconFolder + parts[1] + QStringLiteral(".svg"));
        }
        return t;
    }();
    return table;
}

QByteArray rawSvg(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> cache;
    // Held during the file read as well, so two threads asking for the same path read it once. The
    // returned QByteArray is a shared copy and stays valid after the lock is released. A file that
    // cannot be opened is cached as empty and not tried again.
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    QFile file(path);
    QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    cache.insert(path, data);
    return data;
}

} // namespace

double VantorIconMetrics::opticalStrokeWidth(double size)
{
    const double s = std::max(size, 0.0);
    // Size 16 gives 16 / 24 * 1.8 = 1.2. Size 12 gives 0.9, raised to 1.0, and size 40 gives 3.0,
    // lowered to 2.4.
    return std::clamp(s / 24.0 * strokeWidth, minimumStrokeWidth, maximumStrokeWidth);
}

QString IconRegistry::resourcePath(const QString &name)
{
    const QString path = nameTable().files.value(name);
    // A name listed in the table whose file is absent counts as unknown, so contains() can be
    // false for an entry of names().
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    return path;
}

QStringList IconRegistry::names()
{
    return nameTable().names;
}

QByteArray IconRegistry::styledSvg(const QString &name, double size, double strokeWidth,
                                   const QColor &color, bool filled)
{
    const QString path = resourcePath(name);
    if (path.isEmpty() || size <= 0)
        return {};
    QString svg = QString::fromUtf8(rawSvg(path));
    // The file's strokes are in units of its 24-unit view box; the caller's
    // width is in points of the drawn icon.
    const double gridWidth = strokeWidth * 24.0 / size;
    // A width of 1.2 on a 16-point icon becomes 1.2 * 24 / 16 = 1.8 grid units, which drawing at
    // 16 points scales back to 1.2. Every stroke-width attribute gets this same value.
    static const QRegularExpression strokeWidthAttribute(QStringLiteral("stroke-width=\"[^\"]*\""));
    svg.replace(strokeWidthAttribute,
                QStringLiteral("stroke-width=\"%1\"").arg(gridWidth, 0, 'g', 6));
    // The set's files leave their shapes unfilled on the root element.
    if (filled)
        svg.replace(QStringLiteral("fill=\"none\""), QStringLiteral("fill=\"currentColor\""));
    // Has to follow the fill step, which writes "currentColor" itself. HexRgb drops the alpha, so
    // a caller of styledSvg() must apply translucency on its own, as paint() does.
    svg.replace(QStringLiteral("\"currentColor\""), u'"' + color.name(QColor::HexRgb) + u'"');
    return svg.toUtf8();
}

void IconRegistry::paint(QPainter &painter, const QString &name, const QPointF &origin, double size,
                         double strokeWidth, const QColor &color, bool filled)
{
    const QByteArray svg = styledSvg(name, size, strokeWidth, color, filled);
    if (svg.isEmpty())
        return;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    const QRectF target(origin, QSizeF(size, size));
    if (color.alphaF() >= 1.0) {
        renderer.render(&painter, target);
        return;
    }
    // A translucent colour applies to the icon as a whole, so crossing
    // strokes do not darken where they overlap.
    const double scale =
            std::max(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
            * std::max(1.0, painter.transform().m11());
    // The layer is sized in device pixels to stay sharp: a 16-point icon at a pixel ratio of 2 on
    // an unscaled painter gets 32 by 32.
    const int side = std::max(1, qCeil(size * scale));
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is drawn from.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&layerPainter, QRectF(0, 0, side, side));
    }
    painter.save();
    // Multiplied with the painter's own opacity, so a half-transparent colour on a painter at 0.5
    // is drawn at 0.25.
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, layer);
    painter.restore();
}

VantorIcon::VantorIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
    // Only icons without a colour of their own depend on the palette. Passing `this` as context
    // ends the connection with the item.
    connect(&Theme::shared(), &Theme::paletteChanged, this, [this] {
        if (!m_color.isValid())
            update();
    });
}

void VantorIcon::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
    // Also the notifier of `valid`, which is derived from the name.
    Q_EMIT nameChanged();
}

void VantorIcon::setSize(double size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(std::max(size, 0.0), std::max(size, 0.0));
    update();
    Q_EMIT sizeChanged();
    // An unset stroke width is computed from the size, so it has changed too.
    if (!m_strokeWidth)
        Q_EMIT strokeWidthChanged();
}

double VantorIcon::strokeWidth() const
{
    return m_strokeWidth.value_or(VantorIconMetrics::opticalStrokeWidth(m_size));
}

void VantorIcon::setStrokeWidth(double width)
{
    // Setting the width the icon already shows by default still stores it, and from then on it no
    // longer follows the size until it is reset.
    if (m_strokeWidth && qFuzzyCompare(*m_strokeWidth, width))
        return;
    m_strokeWidth = width;
    update();
    Q_EMIT strokeWidthChanged();
}

void VantorIcon::resetStrokeWidth()
{
    if (!m_strokeWidth)
        return;
    m_strokeWidth.reset();
    update();
    Q_EMIT strokeWidthChanged();
}

void VantorIcon::setColor(const QColor &color)
{
    // Setting an invalid colour returns the icon to the theme's text colour.
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void VantorIcon::setFilled(bool filled)
{
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
    Q_EMIT filledChanged();
}

void VantorIcon::paint(QPainter *painter)
{
    if (m_size <= 0)
        return;
    // Read at each paint, so a palette change needs no more than a repaint.
    const QColor color = m_color.isValid() ? m_color : Theme::shared().vdTextPrimary();
    // Centred in the item when the host makes it larger than the icon.
    const QPointF origin((width() - m_size) / 2, (height() - m_size) / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    IconRegistry::paint(*painter, m_name, origin, m_size, strokeWidth(), color, m_filled);
}

} // namespace vantor::design

#pragma once

// The contrast of every text as a window draws it: each text item that
// shows, in the colour it is drawn with (its own colour's alpha times the
// opacity of every item that holds it), laid over what is drawn under it
// (the window's colour, then each rectangle drawn before it at the text's
// place, with its own colour's alpha and opacities, inside its holders'
// clipping; a shape's fill, a gradient along a card's outline, as it runs
// under the text), measured as the WCAG ratio of relative luminances. A text reads
// when the ratio is at least 4.5:1, or 3:1 when it is large (24 pixels, or
// 18.66 bold). A text of a control that is dimmed (not enabled, or not
// `actionable`) is not held to it, nor one nothing of which shows (hidden,
// faded out, cut away by its holder or outside the window).

#include "support/FrameDrawn.h"
#include "support/VisibleItem.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QJSValue>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vantor::test {

struct DrawnColor
{
    double red = 0, green = 0, blue = 0, alpha = 1;

    static DrawnColor of(const QColor &color, double opacity = 1)
    {
        const QColor c = color.toRgb();
        return {c.redF(), c.greenF(), c.blueF(), c.alphaF() * opacity};
    }
    // Laid over the opaque `under`, as the renderer blends.
    DrawnColor over(const DrawnColor &under) const
    {
        return {red * alpha + under.red * (1 - alpha), green * alpha + under.green * (1 - alpha),
                blue * alpha + under.blue * (1 - alpha), 1};
    }
    QString name() const
    {
        return QColor::fromRgbF(float(red), float(green), float(blue)).name().toUpper();
    }
};

inline double relativeLuminance(const DrawnColor &c)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

inline double drawnContrastRatio(const DrawnColor &a, const DrawnColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One text as it is drawn.
struct DrawnText
{
    QQuickItem *item = nullptr;
    QString text;
    DrawnColor color;      // as drawn, laid over its background
    DrawnColor background; // the least readable of what lies under it
    double ratio = 0;
    double least = 4.5;
};

namespace drawn {

// Whether `a` is drawn under `b`, a sibling (a function of its own: a lambda
// is outside the walk's exception).
VANTOR_WALKS_FOREIGN_ITEMS inline bool drawnUnder(const QQuickItem *a, const QQuickItem *b)
{
    return a->z() < b->z();
}

// The items of the window in the order they are drawn: its children by
// their z (in their order where equal), those below zero under the holder's
// own drawing, the others over it.
VANTOR_WALKS_FOREIGN_ITEMS inline void paintOrder(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible())
        return;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), drawnUnder);
    bool drawnItself = false;
    for (QQuickItem *child : std::as_const(children)) {
        if (!drawnItself && child->z() >= 0) {
            out.append(item);
            drawnItself = true;
        }
        paintOrder(child, out);
    }
    if (!drawnItself)
        out.append(item);
}

inline double opacityOf(const QQuickItem *item)
{
    double opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

// Whether anything of the item is drawn at the scene point: inside it, and
// inside every holder that clips.
inline bool drawsAt(const QQuickItem *item, const QPointF &scene, bool itself)
{
    for (const QQuickItem *at = itself ? item : item->parentItem(); at; at = at->parentItem()) {
        if (at != item && !at->clip())
            continue;
        const QPointF local = at->mapFromScene(scene);
        if (local.x() < 0 || local.y() < 0 || local.x() > at->width() || local.y() > at->height())
            return false;
    }
    return true;
}

VANTOR_WALKS_FOREIGN_ITEMS inline bool isText(const QQuickItem *item)
{
    return itemInherits(item, "QQuickText") || itemInherits(item, "QQuickTextInput")
            || itemInherits(item, "QQuickTextEdit");
}

// What a person reads of it: the text, or a field's words.
VANTOR_WALKS_FOREIGN_ITEMS inline QString wordsOf(const QQuickItem *item)
{
    if (itemInherits(item, "QQuickTextInput"))
        return item->property("displayText").toString();
    return item->property("text").toString();
}

// Where its words are, in the scene: the middle of the text, as far as it
// reaches along the item's width.
inline QPointF placeOf(const QQuickItem *item)
{
    const double width = item->width();
    const double height = item->height();
    double contentWidth = item->property("contentWidth").toDouble();
    double contentHeight = item->property("contentHeight").toDouble();
    if (contentWidth <= 0 || contentWidth > width)
        contentWidth = width;
    if (contentHeight <= 0 || contentHeight > height)
        contentHeight = height;
    const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    double x = contentWidth / 2;
    if (horizontal == Qt::AlignRight)
        x = width - contentWidth / 2;
    else if (horizontal == Qt::AlignHCenter)
        x = width / 2;
    double y = contentHeight / 2;
    if (vertical == Qt::AlignBottom)
        y = height - contentHeight / 2;
    else if (vertical == Qt::AlignVCenter)
        y = height / 2;
    return item->mapToScene(QPointF(x, y));
}

// Where its words are drawn, in the scene: as wide and high as they reach,
// round their middle (placeOf).
inline QRectF wordsBoxOf(const QQuickItem *item)
{
    double contentWidth = item->property("contentWidth").toDouble();
    double contentHeight = item->property("contentHeight").toDouble();
    if (contentWidth <= 0 || contentWidth > item->width())
        contentWidth = item->width();
    if (contentHeight <= 0 || contentHeight > item->height())
        contentHeight = item->height();
    const QPointF middle = placeOf(item);
    return {middle.x() - contentWidth / 2, middle.y() - contentHeight / 2, contentWidth,
            contentHeight};
}

// A control dimmed (not enabled) or shown doing nothing, with what it holds.
inline bool isDimmed(const QQuickItem *item)
{
    if (!item->isEnabled())
        return true;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        const QVariant actionable = at->property("actionable");
        if (actionable.isValid() && !actionable.toBool())
            return true;
    }
    return false;
}

inline double leastFor(const QQuickItem *item)
{
    const QFont font = item->property("font").value<QFont>();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    if (pixels >= 24 || (pixels >= 18.66 && font.weight() >= QFont::Bold))
        return 3;
    return 4.5;
}

// The stops of a gradient given as an object (a rectangle's, a shape path's).
inline QList<QColor> stopsOf(QObject *gradient)
{
    QList<QColor> stops;
    if (!gradient)
        return stops;
    const QQmlListReference list(gradient, "stops");
    for (qsizetype i = 0; i < list.count(); ++i) {
        if (QObject *stop = list.at(i))
            stops.append(stop->property("color").value<QColor>());
    }
    return stops;
}

// Whether an item draws a fill under what follows it: a rectangle, or a
// shape (a card's wash of a gradient drawn along its outline).
VANTOR_WALKS_FOREIGN_ITEMS inline bool isFill(const QQuickItem *item)
{
    return itemInherits(item, "QQuickRectangle") || itemInherits(item, "QQuickShape");
}

// The colours of a gradient's stops, by position.
inline QList<std::pair<double, QColor>> positionedStopsOf(QObject *gradient)
{
    QList<std::pair<double, QColor>> stops;
    if (!gradient)
        return stops;
    const QQmlListReference list(gradient, "stops");
    for (qsizetype i = 0; i < list.count(); ++i) {
        if (QObject *stop = list.at(i))
            stops.append({stop->property("position").toDouble(),
                          stop->property("color").value<QColor>()});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return stops;
}

// The gradient's colour at `t` (0 to 1 along it), as the renderer mixes it.
inline QColor colourAlong(const QList<std::pair<double, QColor>> &stops, double t)
{
    if (t <= stops.first().first)
        return stops.first().second;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const auto &[p0, c0] = stops.at(i - 1);
        const auto &[p1, c1] = stops.at(i);
        if (t > p1)
            continue;
        const double f = p1 > p0 ? (t - p0) / (p1 - p0) : 1;
        const QColor a = c0.toRgb();
        const QColor b = c1.toRgb();
        const auto mix = [f](double x, double y) { return x + (y - x) * f; };
        return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                                float(mix(a.blueF(), b.blueF())),
                                float(mix(a.alphaF(), b.alphaF())));
    }
    return stops.last().second;
}

// The colours a shape is drawn in under `box` (in the scene): each path's
// fill colour, or where its linear gradient runs under the box, its colours
// at the two ends of that stretch and at every stop between; every stop of
// another kind of gradient. (Where the outline runs is not looked at: the
// whole of the shape's box counts.)
VANTOR_WALKS_FOREIGN_ITEMS inline QList<QColor> shapeFillsOf(const QQuickItem *shape,
                                                             const QRectF &box)
{
    QList<QColor> fills;
    const QQmlListReference paths(const_cast<QQuickItem *>(shape), "data");
    const QRectF local = shape->mapRectFromScene(box);
    for (qsizetype i = 0; i < paths.count(); ++i) {
        QObject *path = paths.at(i);
        if (!path || !itemInherits(path, "QQuickShapePath"))
            continue;
        QObject *gradient = path->property("fillGradient").value<QObject *>();
        const QList<std::pair<double, QColor>> stops = positionedStopsOf(gradient);
        if (stops.isEmpty()) {
            fills.append(path->property("fillColor").value<QColor>());
            continue;
        }
        if (!itemInherits(gradient, "QQuickShapeLinearGradient")) {
            for (const auto &stop : stops)
                fills.append(stop.second);
            continue;
        }
        const QPointF from(gradient->property("x1").toDouble(),
                           gradient->property("y1").toDouble());
        const QPointF to(gradient->property("x2").toDouble(), gradient->property("y2").toDouble());
        const QPointF along = to - from;
        const double length = QPointF::dotProduct(along, along);
        double low = 1;
        double high = 0;
        for (const QPointF &corner :
             {local.topLeft(), local.topRight(), local.bottomLeft(), local.bottomRight()}) {
            const double t = length > 0 ? QPointF::dotProduct(corner - from, along) / length : 0;
            low = std::min(low, std::clamp(t, 0.0, 1.0));
            high = std::max(high, std::clamp(t, 0.0, 1.0));
        }
        fills.append(colourAlong(stops, low));
        for (const auto &stop : stops) {
            if (stop.first > low && stop.first < high)
                fills.append(stop.second);
        }
        fills.append(colourAlong(stops, high));
    }
    return fills.isEmpty() ? QList<QColor> {QColor(Qt::transparent)} : fills;
}

// The colours a rectangle may be drawn in at a point: its colour, or each
// stop of its gradient.
inline QList<QColor> fillsOf(const QQuickItem *rectangle)
{
    // A gradient is given to a rectangle as a script value holding it.
    const QVariant given = rectangle->property("gradient");
    QObject *gradient = given.metaType() == QMetaType::fromType<QJSValue>()
            ? given.value<QJSValue>().toQObject()
            : given.value<QObject *>();
    if (const QList<QColor> stops = stopsOf(gradient); !stops.isEmpty())
        return stops;
    return {rectangle->property("color").value<QColor>()};
}

} // namespace drawn

// Every text of the window that shows below `within` (the whole window when
// null), as drawn.
VANTOR_WALKS_FOREIGN_ITEMS inline QList<DrawnText> drawnTexts(QQuickWindow *window,
                                                              QQuickItem *within = nullptr)
{
    QList<QQuickItem *> order;
    drawn::paintOrder(window->contentItem(), order);
    const QRectF shown(0, 0, window->width(), window->height());
    QList<DrawnText> texts;
    for (qsizetype at = 0; at < order.size(); ++at) {
        QQuickItem *item = order.at(at);
        if (!drawn::isText(item) || drawn::isDimmed(item))
            continue;
        if (within && item != within && !within->isAncestorOf(item))
            continue;
        const QString words = drawn::wordsOf(item).trimmed();
        const double opacity = drawn::opacityOf(item);
        if (words.isEmpty() || opacity < 0.01 || item->width() <= 0 || item->height() <= 0)
            continue;
        const QPointF place = drawn::placeOf(item);
        if (!shown.contains(place) || !drawn::drawsAt(item, place, false))
            continue;
        const DrawnColor own = DrawnColor::of(item->property("color").value<QColor>(), opacity);
        if (own.alpha < 0.01)
            continue;
        // What is under it there, each way a gradient under it may go.
        QList<DrawnColor> under {DrawnColor::of(window->color()).over({1, 1, 1, 1})};
        for (qsizetype below = 0; below < at; ++below) {
            const QQuickItem *fill = order.at(below);
            if (!drawn::isFill(fill) || !drawn::drawsAt(fill, place, true))
                continue;
            const double fillOpacity = drawn::opacityOf(fill);
            if (fillOpacity < 0.01)
                continue;
            const QList<QColor> colours = itemInherits(fill, "QQuickShape")
                    ? drawn::shapeFillsOf(fill, drawn::wordsBoxOf(item))
                    : drawn::fillsOf(fill);
            QList<DrawnColor> next;
            for (const QColor &colour : colours) {
                const DrawnColor top = DrawnColor::of(colour, fillOpacity);
                for (const DrawnColor &base : std::as_const(under))
                    next.append(top.alpha < 0.001 ? base : top.over(base));
            }
            under = next.mid(0, 8);
        }
        DrawnText text {item, words, {}, {}, 1e9, drawn::leastFor(item)};
        for (const DrawnColor &base : std::as_const(under)) {
            const DrawnColor drawnColor = own.over(base);
            const double ratio = drawnContrastRatio(drawnColor, base);
            if (ratio < text.ratio) {
                text.ratio = ratio;
                text.color = drawnColor;
                text.background = base;
            }
        }
        texts.append(text);
    }
    return texts;
}

// Colours drawn as they end, not on their way: the engine's motion reduced,
// so that a change (of appearance, of a button's state) is drawn at once.
// Put back as it was when the returned guard goes.
inline auto motionReducedIn(QQmlEngine &engine)
{
    QObject *motion = nullptr;
    const int type = qmlTypeId("Vantor.Design", 1, 0, "VdMotion");
    if (type >= 0)
        motion = engine.singletonInstance<QObject *>(type);
    const QVariant was = motion ? motion->property("reduceMotionOverride") : QVariant();
    if (motion)
        motion->setProperty("reduceMotionOverride", 1);
    return qScopeGuard([motion, was] {
        if (motion)
            motion->setProperty("reduceMotionOverride", was);
    });
}

// Whether a loader below `item` is still making what it shows.
VANTOR_WALKS_FOREIGN_ITEMS inline bool anyLoading(QQuickItem *item)
{
    if (itemInherits(item, "QQuickLoader") && item->property("status").toInt() == 2)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (anyLoading(child))
            return true;
    }
    return false;
}

// Whether a behaviour below `item` still eases a value towards the one it
// was given (a hint fading in under the pointer): what it draws is only
// passing. Two frames can draw the same step of such a fade, when the
// animation's clock did not move between them.
VANTOR_WALKS_FOREIGN_ITEMS inline bool anyEasing(QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (!itemInherits(child, "QQuickBehavior") || !child->property("enabled").toBool())
            continue;
        const QVariant target = child->property("targetValue");
        const QQmlProperty eased = child->property("targetProperty").value<QQmlProperty>();
        if (!target.isValid() || !eased.isValid())
            continue;
        const QVariant now = eased.read();
        bool numbers = false;
        const double wanted = target.toDouble(&numbers);
        if (numbers && now.canConvert<double>()) {
            if (std::abs(now.toDouble() - wanted) > 1e-3 * std::max(1.0, std::abs(wanted)))
                return true;
        } else if (target.canConvert<QColor>() && now.canConvert<QColor>()) {
            // A colour is drawn in 8 bits a channel.
            if (target.value<QColor>().rgba() != now.value<QColor>().rgba())
                return true;
        }
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && anyEasing(child))
            return true;
    }
    return false;
}

// Waits until the window draws its texts as they stay: its loaders done,
// no behaviour still on its way, and the same words in the same colours
// over two frames (a list still filling differs from one frame to the
// next). False when that does not come within `timeoutMs` of frames.
inline bool waitUntilDrawnSteady(QQuickWindow *window, int timeoutMs = 20000)
{
    QStringList before;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!waitForFrameDrawn(window, timeoutMs))
            return false;
        if (anyLoading(window->contentItem()) || anyEasing(window->contentItem())) {
            before.clear();
            continue;
        }
        QStringList now;
        for (const DrawnText &text : drawnTexts(window))
            now.append(text.text + text.color.name() + text.background.name());
        if (!now.isEmpty() && now == before)
            return true;
        before = now;
    }
    return false;
}

// Where a text is in the tree, to find it by: the names of its holders.
inline QString pathOf(const QQuickItem *item)
{
    QStringList names;
    for (const QQuickItem *at = item; at && names.size() < 4; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            names.prepend(at->objectName());
    }
    return names.isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                           : names.join(QLatin1Char('/'));
}

// The texts of the window below `within` that do not read as drawn, one line
// each: the words, where they are, the ratio and the colours.
inline QStringList drawnContrastFaults(QQuickWindow *window, QQuickItem *within = nullptr)
{
    QStringList faults;
    for (const DrawnText &text : drawnTexts(window, within)) {
        if (text.ratio + 1e-9 >= text.least)
            continue;
        faults.append(QStringLiteral("\"%1\" (%2): %3:1, %4 on %5 (at least %6:1)")
                              .arg(text.text.left(40), pathOf(text.item))
                              .arg(text.ratio, 0, 'f', 2)
                              .arg(text.color.name(), text.background.name())
                              .arg(text.least));
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace vantor::test

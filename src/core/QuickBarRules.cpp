#include "core/QuickBarRules.h"

#include <cmath>

namespace vantor {

namespace {

QRectF standardized(const QRectF &rect)
{
    return rect.normalized();
}

double rectWidth(const QRectF &rect)
{
    return std::abs(rect.width());
}

double rectHeight(const QRectF &rect)
{
    return std::abs(rect.height());
}

// Minimum edges belong to the rectangle, maximum edges do not.
bool containsPoint(const QRectF &rect, QPointF point)
{
    const QRectF r = standardized(rect);
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top()
            && point.y() < r.bottom();
}

} // namespace

namespace QuickAppPicker {

QString searchKey(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        kept.append(c);
    }
    return kept.toCaseFolded();
}

QList<Entry> filter(const QList<Entry> &entries, const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return entries;
    const QString needle = searchKey(trimmed);
    QList<Entry> kept;
    for (const Entry &entry : entries)
        if (searchKey(entry.name).contains(needle))
            kept.append(entry);
    return kept;
}

} // namespace QuickAppPicker

namespace QuickBarGeometry {

QRectF screenFrame(const QList<QRectF> &frames, QPointF point)
{
    for (const QRectF &frame : frames)
        if (containsPoint(frame, point))
            return frame;
    return frames.isEmpty() ? QRectF(0, 0, 0, 0) : frames.first();
}

QPointF barOrigin(QSizeF barSize, const QRectF &visibleFrame, double bottomOffset)
{
    const QRectF vf = standardized(visibleFrame);
    return {vf.left() + (rectWidth(vf) - barSize.width()) * 0.5, vf.top() + bottomOffset};
}

QRectF topLeftRect(const QRectF &rect, double primaryHeight)
{
    const QRectF r = standardized(rect);
    // In bottom-left terms top() is the minimum y and bottom() the maximum.
    return {r.left(), primaryHeight - r.bottom(), rectWidth(r), rectHeight(r)};
}

QPointF pillOrigin(const QRectF &window, double primaryHeight, QSizeF pillSize, double dy,
                   double dx)
{
    Q_UNUSED(pillSize)
    const QRectF w = standardized(window);
    return {w.left() + dx, primaryHeight - w.top() + dy};
}

} // namespace QuickBarGeometry

namespace ScreencaptureArgs {

QStringList region(const QString &outputPath, const QRectF &region)
{
    const auto whole = [](double value) { return QString::number(qint64(std::trunc(value))); };
    const QString rect = whole(region.x()) + u',' + whole(region.y()) + u','
            + whole(rectWidth(region)) + u',' + whole(rectHeight(region));
    return {QStringLiteral("-R"), rect, QStringLiteral("-x"), outputPath};
}

} // namespace ScreencaptureArgs

bool WindowInfo::operator==(const WindowInfo &other) const
{
    return ownerPID == other.ownerPID && layer == other.layer
            && standardized(bounds) == standardized(other.bounds);
}

namespace WindowPicker {

std::optional<QRectF> pick(qint32 pid, const QList<WindowInfo> &windows, double minimumSide)
{
    QList<const WindowInfo *> candidates;
    bool anyLayerZero = false;
    for (const WindowInfo &window : windows) {
        // A comparison with NaN is false, so such a window is left out.
        if (window.ownerPID != pid || !(rectWidth(window.bounds) >= minimumSide)
            || !(rectHeight(window.bounds) >= minimumSide))
            continue;
        candidates.append(&window);
        anyLayerZero = anyLayerZero || window.layer == 0;
    }
    const WindowInfo *chosen = nullptr;
    double chosenArea = 0;
    for (const WindowInfo *window : candidates) {
        if (anyLayerZero && window->layer != 0)
            continue;
        const double area = rectWidth(window->bounds) * rectHeight(window->bounds);
        if (!chosen || area > chosenArea) {
            chosen = window;
            chosenArea = area;
        }
    }
    if (!chosen)
        return std::nullopt;
    return chosen->bounds;
}

} // namespace WindowPicker

} // namespace vantor

#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The quick bar's pure rules: which applications a typed query keeps, where
// the bar and the window-shot pill go, the capture tool's region arguments and
// which window of an application to photograph. No state, no windows; any
// thread.
//
// Two global spaces meet here. Bottom-left space: origin at the bottom-left
// corner of the primary screen, y upwards (window and screen frames).
// Top-left space: origin at the primary screen's top-left corner, y downwards
// (window bounds, capture regions). Each function says which it takes.
//
// Rectangles are QRectF read as the desktop's rectangles: width and height
// are absolute, and the edges are those of the normalized rectangle.

namespace QuickAppPicker {

struct Entry
{
    QString name;
    QString bundleID;
    bool operator==(const Entry &) const = default;
};

// The entries whose name contains the query, trimmed, ignoring case and
// diacritics ("cafe" finds "Café"); an empty query keeps all. The bundle id
// is not searched. Order is kept.
QList<Entry> filter(const QList<Entry> &entries, const QString &query);

// The form the filter compares: canonical decomposition without combining
// marks, case-folded.
QString searchKey(const QString &text);

} // namespace QuickAppPicker

namespace QuickBarGeometry {

// The first frame containing the point (minimum edges in, maximum edges out),
// else the first frame, else the zero rectangle.
QRectF screenFrame(const QList<QRectF> &frames, QPointF point);

// Lower-left origin of a bar centred in `visibleFrame`, `bottomOffset` above
// its bottom.
QPointF barOrigin(QSizeF barSize, const QRectF &visibleFrame, double bottomOffset);

// The rectangle in the other space, for a primary screen `primaryHeight`
// high; its own inverse.
QRectF topLeftRect(const QRectF &rect, double primaryHeight);

// Lower-left origin (bottom-left space) of the pill floating dy above the
// top edge of `window` (top-left space) and dx right of its left edge.
QPointF pillOrigin(const QRectF &window, double primaryHeight, QSizeF pillSize, double dy,
                   double dx);

} // namespace QuickBarGeometry

namespace ScreencaptureArgs {

// "-R", "x,y,w,h" (each truncated toward zero), "-x", the path.
QStringList region(const QString &outputPath, const QRectF &region);

} // namespace ScreencaptureArgs

struct WindowInfo
{
    qint32 ownerPID = 0;
    qint64 layer = 0;
    // Top-left space.
    QRectF bounds;
    bool operator==(const WindowInfo &other) const;
};

namespace WindowPicker {

// The bounds of the largest window of `pid` at least `minimumSide` in both
// directions, preferring layer 0; the first wins a tie. None without one.
std::optional<QRectF> pick(qint32 pid, const QList<WindowInfo> &windows, double minimumSide);

} // namespace WindowPicker

} // namespace vantor

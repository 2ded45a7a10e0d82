/*
 * Checks the geometry, timing and painting of the agent's cursor and its status badge. The motion
 * tests compare the curve's control point, duration and trail samples with worked numbers. The
 * outline is computed on a canvas whose y axis points up, while the rendered images count rows
 * from the top, so the image test also covers the flip between the two. Painting is checked by
 * sampling single pixels well inside or outside the shapes, which keeps antialiased edges out of
 * the comparison.
 */
#include "computeruse/runtime/ComputerUseCursorArtwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using Sample = ComputerUseCursorMotion::TrailSample;

namespace {

// The tolerance applies to each axis on its own, not to the distance. A NaN coordinate compares as
// not near.
bool near(QPointF a, QPointF b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// The end points of the path's elements, in order (curve control points
// left out).
QList<QPointF> endPoints(const QPainterPath &path)
{
    // Qt stores a cubic curve as one CurveToElement, the first control point, and two
    // CurveToDataElements, the second control point and the end. A data element followed by
    // another is therefore a control point and is skipped. For a move, a curve and a line,
    // elements 0, 3 and 4 remain.
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement)
            continue;
        if (e.type == QPainterPath::CurveToDataElement
            && (i + 1 < path.elementCount()
                && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement))
            continue;
        points.append(QPointF(e.x, e.y));
    }
    return points;
}

} // namespace

class TestComputerUseCursorArtwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void motion()
    {
        // With no distance there is no direction to bow towards: the control point stays on the
        // spot and the shortest unreduced duration applies.
        const ComputerUseCursorMotion still({5, 5}, {5, 5}, false);
        QCOMPARE(still.control, QPointF(5, 5));
        QCOMPARE(still.duration, 0.16);

        // Both values are at their upper limits: 0.16 + 1000 / 2250 would be about 0.60 seconds,
        // but 0.42 is expected.
        const ComputerUseCursorMotion far({0, 0}, {1000, 0}, false);
        QCOMPARE(far.control, QPointF(500, 56));
        QCOMPARE(far.duration, 0.42);

        // A short move still bows by 12. The move of 300 below bows by 30, a tenth of its length,
        // which would give only 5 here.
        const ComputerUseCursorMotion fifty({0, 0}, {50, 0}, false);
        QCOMPARE(fifty.control, QPointF(25, 12));
        QVERIFY(std::abs(fifty.duration - (0.16 + 50.0 / 2250)) < 1e-12);

        // Quarter turn counter-clockwise of the travel: upward moves bow left.
        const ComputerUseCursorMotion up({0, 0}, {0, 300}, false);
        QCOMPARE(up.control, QPointF(-30, 150));

        // Reduced motion puts the control point at the exact midpoint, so the path is straight,
        // and it leaves no trail at any progress.
        const ComputerUseCursorMotion reduced({0, 0}, {1000, 400}, true);
        QCOMPARE(reduced.control, QPointF(500, 200));
        QCOMPARE(reduced.duration, 0.1);
        for (double p : {0.0, 0.1, 0.5, 1.0, 2.0})
            QVERIFY(reduced.trailSamples(p).isEmpty());
        // Progress beyond either end is held to the end point.
        QCOMPARE(far.pointAt(1), QPointF(1000, 0));
        QCOMPARE(far.pointAt(-1), QPointF(0, 0));
    }

    void trailSamples()
    {
        const ComputerUseCursorMotion m({0, 0}, {1000, 0}, false);
        // The nearest sample trails by 0.08, so at 0.05 it would lie before the start and is left
        // out.
        for (double p : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 0.05})
            QVERIFY(m.trailSamples(p).isEmpty());
        const QList<Sample> one = m.trailSamples(0.1);
        QCOMPARE(one.size(), 1);
        QVERIFY(std::abs(one[0].progress - 0.02) < 1e-12);
        QCOMPARE(one[0].opacity, 0.34);
        // The samples trail by 0.08, 0.16 and 0.24. At 0.2 that gives 0.12, 0.04 and -0.04, and
        // the last is dropped. The list runs from the furthest behind to the nearest, so the
        // opacity rises along it.
        const QList<Sample> two = m.trailSamples(0.2);
        QCOMPARE(two.size(), 2);
        QCOMPARE(two[0].opacity, 0.22);
        QCOMPARE(two[1].opacity, 0.34);
        // Progress above 1 counts as 1, so both values give the same three samples.
        for (double p : {1.0, 1.5}) {
            const QList<Sample> all = m.trailSamples(p);
            QCOMPARE(all.size(), 3);
            QVERIFY(std::abs(all[0].progress - 0.76) < 1e-12);
            QVERIFY(std::abs(all[1].progress - 0.84) < 1e-12);
            QVERIFY(std::abs(all[2].progress - 0.92) < 1e-12);
            QCOMPARE(all[0].opacity, 0.12);
            QVERIFY(near(all[2].point, m.pointAt(0.92)));
        }
    }

    void outline()
    {
        const QPainterPath path = computerUseCursorPath(QRectF(0, 0, 100, 100));
        // Inner rectangle (8, 6, 84, 88).
        const QList<QPointF> points = endPoints(path);
        QVERIFY(points.size() >= 8);
        // Points are fractions of the inner rectangle: 8 + 0.14 * 84 = 19.76 and 6 + 0.91 * 88 =
        // 86.08. The last point checked below equals this one, so the outline ends where it began.
        QVERIFY(near(points[0], {19.76, 86.08}, 1e-9));
        QVERIFY(near(points[2], {43.28, 20.96}, 1e-9));
        QVERIFY(near(points[5], {81.08, 49.12}, 1e-9));
        QVERIFY(near(points[7], {19.76, 86.08}, 1e-9));
        QCOMPARE(path.fillRule(), Qt::WindingFill);
        // The first curve's control points.
        QVERIFY(near(QPointF(path.elementAt(1).x, path.elementAt(1).y),
                     {8 + 0.08 * 84, 6 + 0.94 * 88}));

        // A narrow rectangle takes the one-point minimum inset.
        const QPainterPath narrow = computerUseCursorPath(QRectF(0, 0, 10, 100));
        // Eight percent of a width of 10 is 0.8, which is raised to 1 and leaves an inner width of
        // 8. The height keeps its inset of 6.
        QVERIFY(near(QPointF(narrow.elementAt(0).x, narrow.elementAt(0).y),
                     {1 + 0.14 * 8, 6 + 0.91 * 88}));
    }

    void drawingNeedsAPainter()
    {
        QVERIFY(!drawComputerUseCursor(nullptr, {0, 0, 18, 18}, Qt::black, Qt::white, Qt::gray,
                                       false, 2, 18));
        // Constructed without a device, so it is not active. Drawing has to report false for it
        // just as for a null painter.
        QPainter idle;
        QVERIFY(!drawComputerUseCursor(&idle, {0, 0, 18, 18}, Qt::black, Qt::white, Qt::gray, false,
                                       2, 18));
        QVERIFY(!drawComputerUseStatusBadge(nullptr, false, {}, {0, 0, 96, 22}));
        QVERIFY(!drawComputerUseStatusBadge(&idle, false, {}, {0, 0, 96, 22}));
        QCOMPARE(computerUseStatusBadgeAccessibleText(), u"Computer"_qs);
    }

    // The image: the tip at the top left, as on a y-up canvas, the deep tone
    // towards the bottom right.
    void cursorImage()
    {
        const QImage image = computerUseCursorImage(false, 100, 100, 0);
        QCOMPARE(image.size(), QSize(100, 100));
        const auto alphaAt = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
        // Just inside the tip (19.76, 86.08 in y-up is 13.92 from the top).
        QVERIFY(alphaAt(22, 17) > 0);
        // Mirror image of the tip, at the bottom left, is empty.
        QCOMPARE(alphaAt(22, 83), 0);
        const QColor light = image.pixelColor(25, 25);
        const QColor deep = image.pixelColor(70, 60);
        QVERIFY2(light.greenF() > deep.greenF(),
                 qPrintable(light.name(QColor::HexArgb) + deep.name(QColor::HexArgb)));

        // The size is given in logical units: 40 a side at a ratio of 2 makes 80 pixels.
        const QImage shadowed = computerUseCursorImage(true, 40, 40, 3, 2);
        QCOMPARE(shadowed.size(), QSize(80, 80));
        QCOMPARE(shadowed.devicePixelRatio(), 2.0);
    }

    void badge()
    {
        const auto render = [](bool dimmed) {
            QImage image(96, 22, QImage::Format_ARGB32_Premultiplied);
            // Starts transparent, so the gap between the pills can be checked for zero alpha at x
            // 46.
            image.fill(Qt::transparent);
            QImage app(18, 18, QImage::Format_ARGB32_Premultiplied);
            app.fill(Qt::red);
            QPainter painter(&image);
            const bool drew = drawComputerUseStatusBadge(&painter, dimmed, app, {0, 0, 96, 22});
            // Finishes painting before the image is copied into the result.
            painter.end();
            return std::pair(drew, image);
        };
        const auto [drew, full] = render(false);
        QVERIFY(drew);
        // The left pill in the accent gradient, the application icon on the
        // right pill (at x 52..70, y 2..20 from the top).
        const QColor pill = full.pixelColor(4, 11);
        QVERIFY(pill.blueF() > 0.8 && pill.alpha() == 255);
        const QColor icon = full.pixelColor(60, 11);
        QVERIFY(icon.red() > 200 && icon.green() < 60);
        QCOMPARE(qAlpha(full.pixel(46, 11)), 0);
        const auto [dimmedDrew, dimmed] = render(true);
        QVERIFY(dimmedDrew);
        // The dimmed pill has 0.55 of full opacity; the tolerance leaves room for rounding to 8
        // bits.
        QVERIFY(std::abs(dimmed.pixelColor(4, 11).alphaF() - 0.55) < 0.02);
    }
};

QTEST_MAIN(TestComputerUseCursorArtwork)
#include "tst_computer_use_cursor_artwork.moc"

// The quick bar's pure rules as tables: the application filter, the bar's
// and the pill's geometry, the capture tool's region arguments and the
// choice of an application's window.

#include "core/QuickBarRules.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vantor;
using Entry = QuickAppPicker::Entry;

// The data tables store and fetch their columns through Qt's meta-type system, which has to know
// these types. The macro belongs at global scope, ahead of the first use.
Q_DECLARE_METATYPE(QList<Entry>)
Q_DECLARE_METATYPE(QList<WindowInfo>)
Q_DECLARE_METATYPE(std::optional<QRectF>)

class TestQuickBarRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("kept");
        const QList<Entry> apps {{u"Safari"_qs, u"com.apple.safari"_qs},
                                 {u"Café"_qs, u"org.cafe"_qs},
                                 {u"Terminal"_qs, u"org.gnome.Terminal"_qs},
                                 {u"Files"_qs, u"org.gnome.Nautilus"_qs}};
        // The query is trimmed before matching, so one of whitespace alone counts as empty and
        // filters nothing out.
        QTest::newRow("blank query keeps all in order")
                << apps << u"  \n\t "_qs
                << QStringList {u"Safari"_qs, u"Café"_qs, u"Terminal"_qs, u"Files"_qs};
        QTest::newRow("empty list") << QList<Entry> {} << u"a"_qs << QStringList {};
        QTest::newRow("diacritics ignored") << apps << u"cafe"_qs << QStringList {u"Café"_qs};
        // Accents are dropped on both sides, not just in the name: here the query carries the
        // accent and the name does not.
        QTest::newRow("accented query finds plain")
                << QList<Entry> {{u"Cafe"_qs, {}}} << u"Café"_qs << QStringList {u"Cafe"_qs};
        QTest::newRow("case ignored") << apps << u"SAFARI"_qs << QStringList {u"Safari"_qs};
        QTest::newRow("trimmed, inside the name")
                << apps << u" ermin \n"_qs << QStringList {u"Terminal"_qs};
        // "nautilus" occurs only in the id of Files, so a search that included ids would return
        // that entry.
        QTest::newRow("bundle id not searched") << apps << u"nautilus"_qs << QStringList {};
        QTest::newRow("several kept in order")
                << apps << u"a"_qs << QStringList {u"Safari"_qs, u"Café"_qs, u"Terminal"_qs};
    }
    void filter()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, query);
        QFETCH(QStringList, kept);
        QStringList names;
        for (const Entry &entry : QuickAppPicker::filter(entries, query))
            names.append(entry.name);
        QCOMPARE(names, kept);
    }

    void screenFrame_data()
    {
        QTest::addColumn<QList<QRectF>>("frames");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QRectF>("frame");
        const QRectF primary(0, 0, 1440, 900);
        const QRectF right(1440, 0, 1920, 1080);
        QTest::newRow("inside the second")
                << QList<QRectF> {primary, right} << QPointF(1500, 10) << right;
        // Frames are half-open: x = 1440 is where the first screen ends and the second begins, and
        // it belongs to the second although the first is listed earlier.
        QTest::newRow("minimum edge belongs")
                << QList<QRectF> {primary, right} << QPointF(1440, 0) << right;
        // With no neighbour to claim x = 1440, the point still resolves to the one screen there
        // is.
        QTest::newRow("right edge of the only screen")
                << QList<QRectF> {primary} << QPointF(1440, 100) << primary;
        QTest::newRow("top edge of the only screen")
                << QList<QRectF> {primary} << QPointF(10, 900) << primary;
        // The fallback is the first frame in the list, not the nearest or the one at the origin;
        // the right screen is listed first to tell these apart.
        QTest::newRow("outside every screen")
                << QList<QRectF> {right, primary} << QPointF(-50, -50) << right;
        QTest::newRow("no screens") << QList<QRectF> {} << QPointF(1, 1) << QRectF(0, 0, 0, 0);
    }
    void screenFrame()
    {
        QFETCH(QList<QRectF>, frames);
        QFETCH(QPointF, point);
        QFETCH(QRectF, frame);
        QCOMPARE(QuickBarGeometry::screenFrame(frames, point), frame);
    }

    void geometry()
    {
        // The bar is centred across the area, (1440 - 600) / 2 = 420, and sits the given distance
        // above its minimum y, 25 + 120 = 145.
        QCOMPARE(QuickBarGeometry::barOrigin({600, 48}, {0, 25, 1440, 850}, 120),
                 QPointF(420, 145));
        // The bar's height does not enter.
        QCOMPARE(QuickBarGeometry::barOrigin({600, 480}, {0, 25, 1440, 850}, 120),
                 QPointF(420, 145));
        // Flipping the y axis turns the far edge into the origin: 900 - (0 + 50) = 850. The next
        // check feeds 850 back in and gets 0, so the same call converts both ways.
        QCOMPARE(QuickBarGeometry::topLeftRect({0, 0, 100, 50}, 900), QRectF(0, 850, 100, 50));
        QCOMPARE(QuickBarGeometry::topLeftRect({0, 850, 100, 50}, 900), QRectF(0, 0, 100, 50));
        // A rectangle given with negative extents is standardized first.
        QCOMPARE(QuickBarGeometry::topLeftRect({100, 50, -100, -50}, 900), QRectF(0, 850, 100, 50));
        // The window's y of 200 flips to 900 - 200 = 700, and the gap of 4 gives 704; the inset of
        // 6 gives x = 100 + 6 = 106. The pill's own size does not show in the result.
        QCOMPARE(QuickBarGeometry::pillOrigin({100, 200, 800, 600}, 900, {200, 30}, 4, 6),
                 QPointF(106, 704));
    }

    void region_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("text");
        // Each number is cut on its own. Cutting the edges and subtracting would give a width of
        // 311 - 10 = 301 instead of 300.
        QTest::newRow("truncated") << QRectF(10.9, 20.2, 300.7, 200.99) << u"10,20,300,200"_qs;
        QTest::newRow("left of the primary") << QRectF(-1440, 0, 800, 600) << u"-1440,0,800,600"_qs;
        // Rounding down would give -4 and -1 here. The -0.5 must also come out as "0", without a
        // minus sign.
        QTest::newRow("toward zero") << QRectF(-3.7, -0.5, 1, 1) << u"-3,0,1,1"_qs;
    }
    void region()
    {
        QFETCH(QRectF, rect);
        QFETCH(QString, text);
        QCOMPARE(ScreencaptureArgs::region(u"shot.png"_qs, rect),
                 (QStringList {u"-R"_qs, text, u"-x"_qs, u"shot.png"_qs}));
    }

    void pick_data()
    {
        QTest::addColumn<QList<WindowInfo>>("windows");
        QTest::addColumn<std::optional<QRectF>>("chosen");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // A later window has to be strictly larger to replace the one already chosen, so list
        // order settles ties.
        QTest::newRow("equal area: the first")
                << QList<WindowInfo> {{7, 0, {0, 0, 100, 100}}, {7, 0, {50, 50, 100, 100}}}
                << std::optional(QRectF(0, 0, 100, 100));
        // Layer 0 is preferred before area is compared: 10,000 wins over 1,000,000.
        QTest::newRow("smaller layer 0 beats larger layer 3")
                << QList<WindowInfo> {{7, 3, {0, 0, 1000, 1000}}, {7, 0, {0, 0, 100, 100}}}
                << std::optional(QRectF(0, 0, 100, 100));
        // The minimum applies to each side, not to the area: 39 by 500 is far larger than the 40
        // by 40 accepted in the next row, which also shows that exactly 40 is enough.
        QTest::newRow("39 wide never chosen")
                << QList<WindowInfo> {{7, 0, {0, 0, 39, 500}}} << std::optional<QRectF>();
        QTest::newRow("39 wide skipped, the next taken")
                << QList<WindowInfo> {{7, 0, {0, 0, 39, 500}}, {7, 0, {0, 0, 40, 40}}}
                << std::optional(QRectF(0, 0, 40, 40));
        // Without a layer 0 window, area alone decides among the rest. The areas are 10,000,
        // 20,000 and 15,000, so layer 8 wins over both windows on layer 3.
        QTest::newRow("only other layers: the largest")
                << QList<WindowInfo> {{7, 3, {0, 0, 100, 100}},
                                      {7, 8, {0, 0, 200, 100}},
                                      {7, 3, {0, 0, 150, 100}}}
                << std::optional(QRectF(0, 0, 200, 100));
        QTest::newRow("other processes ignored")
                << QList<WindowInfo> {{8, 0, {0, 0, 900, 900}}, {7, 0, {0, 0, 50, 50}}}
                << std::optional(QRectF(0, 0, 50, 50));
        QTest::newRow("no window of the process")
                << QList<WindowInfo> {{8, 0, {0, 0, 900, 900}}} << std::optional<QRectF>();
        // Comparisons with NaN are false, so a test written as "smaller than the minimum" would
        // let this window through.
        QTest::newRow("not a number left out")
                << QList<WindowInfo> {{7, 0, {0, 0, nan, 100}}} << std::optional<QRectF>();
        // The sides count as 60 by 60 and pass the minimum, yet the rectangle is returned as
        // given, not normalized.
        QTest::newRow("negative extents count by size")
                << QList<WindowInfo> {{7, 0, {100, 100, -60, -60}}}
                << std::optional(QRectF(100, 100, -60, -60));
    }
    void pick()
    {
        QFETCH(QList<WindowInfo>, windows);
        QFETCH(std::optional<QRectF>, chosen);
        // Process 7 and a minimum side of 40 are fixed for all rows; the first number of each
        // window in the table is its process.
        QCOMPARE(WindowPicker::pick(7, windows, 40), chosen);
    }
};

QTEST_GUILESS_MAIN(TestQuickBarRules)
#include "tst_quick_bar_rules.moc"

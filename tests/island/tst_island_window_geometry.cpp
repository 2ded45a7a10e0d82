// The island window's size and frame for each look and mode, the flip into
// the window system's space, the top-right placement and the choice of the
// island's display.

#include "island/panel/IslandWindowGeometry.h"

#include <QTest>

using namespace vantor::island;
namespace G = IslandWindowGeometry;
using IslandDisplayResolver::resolve;

using OptionalID = std::optional<quint32>;
// addColumn and QFETCH pass values through Qt's meta-type system, and addColumn doesn't compile
// for a type that isn't declared to it.
Q_DECLARE_METATYPE(G::Mode)
Q_DECLARE_METATYPE(G::Presentation)
Q_DECLARE_METATYPE(OptionalID)
Q_DECLARE_METATYPE(QList<quint32>)

class TestIslandWindowGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizes_data()
    {
        QTest::addColumn<G::Mode>("mode");
        QTest::addColumn<G::Presentation>("presentation");
        QTest::addColumn<QSizeF>("size");
        // Both are stored as G::Mode, so every row has the column's exact type. Streaming a bare
        // G::Floating into the table would not match it.
        const G::Mode floating = G::Floating {};
        const G::Mode notch = G::Notch {200, 32};
        QTest::newRow("floating pill")
                << floating << G::Presentation {G::Collapsed {}} << QSizeF(360, 64);
        // The pill is larger than the 200 × 32 notch it surrounds, by 120 in width and 24 in
        // height.
        QTest::newRow("notch pill")
                << notch << G::Presentation {G::Collapsed {}} << QSizeF(320, 56);
        // An expanded island is 520 wide whatever its content, and 18 is the height added to the
        // content. Negative content, in the next row, counts as zero.
        QTest::newRow("floating, no content")
                << floating << G::Presentation {G::Expanded {0}} << QSizeF(520, 18);
        QTest::newRow("floating, negative content")
                << floating << G::Presentation {G::Expanded {-5}} << QSizeF(520, 18);
        // With a notch, its height of 32 and a gap of 6 come on top of the 18, which makes 56.
        QTest::newRow("notch, no content")
                << notch << G::Presentation {G::Expanded {0}} << QSizeF(520, 32 + 6 + 18);
        QTest::newRow("floating 220")
                << floating << G::Presentation {G::Expanded {220}} << QSizeF(520, 238);
        // Content is capped at 440: 440 + 18 = 458. The notch's extra 38 comes after the cap, so
        // the tall notch window reaches 496.
        QTest::newRow("floating, tall")
                << floating << G::Presentation {G::Expanded {1000}} << QSizeF(520, 458);
        QTest::newRow("notch, tall")
                << notch << G::Presentation {G::Expanded {1000}} << QSizeF(520, 458 + 38);
    }
    void sizes()
    {
        QFETCH(G::Mode, mode);
        QFETCH(G::Presentation, presentation);
        QFETCH(QSizeF, size);
        QCOMPARE(G::size(mode, presentation), size);
    }

    void frames()
    {
        // Screen coordinates here grow upwards, so the top edge is the largest y. The pill is
        // centred at (1920 − 360) / 2 = 780 and hangs from the top at 1080 − 64 = 1016.
        QCOMPARE(G::frame(G::Floating {}, G::Collapsed {}, {}, QRectF(0, 0, 1920, 1080)),
                 QRectF(780, 1016, 360, 64));
        QCOMPARE(G::frame(G::Notch {200, 32}, G::Collapsed {}, {}, QRectF(0, 0, 1512, 982)),
                 QRectF(596, 926, 320, 56));
        // A second screen to the right, lower than the first: the frame
        // touches its own top edge.
        QCOMPARE(G::frame(G::Floating {}, G::Collapsed {}, {}, QRectF(1920, 0, 1280, 1024)),
                 QRectF(1920 + 460, 960, 360, 64));
        // The result is the box's bottom-left corner. With a margin of 16, x is 1440 − 300 − 16 =
        // 1124 and y is 25 + 875 − 100 − 16 = 784. The area's own offset of 25 has to be included.
        QCOMPARE(G::topRightOrigin(QRectF(0, 25, 1440, 875), 300, 100, 16), QPointF(1124, 784));
    }

    // On a 1920 × 1080 desktop the pill's bottom-left frame is the top
    // strip of the window system's space, and flipping twice gives it back.
    void flip()
    {
        // Flipping subtracts both the y and the height from the desktop's height: 1080 − 1016 − 64
        // = 0. Leaving out the height would give the wrong edge of the frame.
        const QRectF frame(780, 1016, 360, 64);
        QCOMPARE(G::flipped(frame, 1080), QRectF(780, 0, 360, 64));
        QCOMPARE(G::flipped(G::flipped(frame, 1080), 1080), frame);
    }

    void displays_data()
    {
        // The rows walk down the order of choice: preferred, built-in, main, then the first in the
        // list. A preferred value of 0 asks for the automatic choice.
        QTest::addColumn<quint32>("preferred");
        QTest::addColumn<QList<quint32>>("available");
        QTest::addColumn<OptionalID>("builtIn");
        QTest::addColumn<OptionalID>("main");
        QTest::addColumn<OptionalID>("chosen");
        QTest::newRow("preferred connected")
                << 7u << QList<quint32> {3, 7} << OptionalID(3) << OptionalID(3) << OptionalID(7);
        // The built-in display wins although it is neither the main one nor first in the list.
        QTest::newRow("automatic, built-in")
                << 0u << QList<quint32> {5, 3} << OptionalID(3) << OptionalID(5) << OptionalID(3);
        // 9 is not connected, so the preference is dropped and, with no built-in display, the main
        // one is taken.
        QTest::newRow("preferred gone, no built-in")
                << 9u << QList<quint32> {5, 3} << OptionalID() << OptionalID(5) << OptionalID(5);
        // A built-in display counts only while it is in the list. Here 3 is missing, as it would
        // be when that screen is off, and the choice moves on to 5.
        QTest::newRow("built-in gone")
                << 0u << QList<quint32> {5} << OptionalID(3) << OptionalID(5) << OptionalID(5);
        // Unlike the two choices before it, the main display is returned without looking in the
        // list: 8 is chosen though only 5 is available. Callers can't assume that the result is
        // one of the available displays.
        QTest::newRow("main not checked")
                << 0u << QList<quint32> {5} << OptionalID() << OptionalID(8) << OptionalID(8);
        QTest::newRow("first connected")
                << 0u << QList<quint32> {4, 5} << OptionalID() << OptionalID() << OptionalID(4);
        // With nothing to choose from, the result is an empty optional, not 0.
        QTest::newRow("nothing") << 0u << QList<quint32> {} << OptionalID() << OptionalID()
                                 << OptionalID();
    }
    void displays()
    {
        QFETCH(quint32, preferred);
        QFETCH(QList<quint32>, available);
        QFETCH(OptionalID, builtIn);
        QFETCH(OptionalID, main);
        QFETCH(OptionalID, chosen);
        QCOMPARE(resolve(preferred, available, builtIn, main), chosen);
    }
};

// The geometry and the display choice are plain calculations on values, so this test runs without
// a GUI application or a screen.
QTEST_GUILESS_MAIN(TestIslandWindowGeometry)
#include "tst_island_window_geometry.moc"

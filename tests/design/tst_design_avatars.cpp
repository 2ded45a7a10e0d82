// Agent avatar colours and initials, the bot avatar's drawing and PNG
// export, and the fit of the heart mark.

#include "design/controls/AgentAvatarPalette.h"
#include "design/controls/AgentBotAvatar.h"
#include "design/controls/HeartMark.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <cmath>

using namespace vantor::design;

namespace {

// Expected colours pass through the same QColor conversion as the real ones, so both are rounded
// alike and can be compared exactly.
QColor srgb(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

} // namespace

// Holds no fields and calls only static or free functions, so no test prepares anything for
// another.
class TestDesignAvatars : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stableIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        // An empty name adds no bytes, so the index comes from the hash's start value alone: the
        // 64-bit FNV-1a offset basis, 14695981039346656037, leaves 5 modulo 12. White space is
        // trimmed first and therefore gives 5 as well.
        QTest::newRow("empty is the offset basis") << QString() << 5;
        QTest::newRow("only white space and newlines") << u"  \n\t "_qs << 5;
        QTest::newRow("abc") << u"abc"_qs << 3;
        QTest::newRow("case does not matter") << u"Abc"_qs << 3;
        QTest::newRow("surrounding white space does not matter") << u"  abc\n"_qs << 3;
        QTest::newRow("a") << u"a"_qs << 4;
        // The letter is hashed as its two UTF-8 bytes, C3 A9, not as one UTF-16 unit. Its capital
        // is lower-cased first and so lands on the same index.
        QTest::newRow("non-ASCII hashes UTF-8 bytes") << u"\u00e9"_qs << 1;
        QTest::newRow("upper-case non-ASCII lower-cases first") << u"\u00c9"_qs << 1;
    }
    void stableIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        // The three entry points must agree, or one agent would get different colours depending on
        // which is called.
        QCOMPARE(AgentAvatarPalette::stableIndex(name), expected);
        QCOMPARE(AgentAvatarPalette::indexForSeed(name), expected);
        QCOMPARE(AgentAvatarPalette::pairForSeed(name), AgentAvatarPalette::all().at(expected));
    }

    void pairAtIndexWraps_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << qint64(0) << 0;
        QTest::newRow("11") << qint64(11) << 11;
        QTest::newRow("12") << qint64(12) << 0;
        QTest::newRow("25") << qint64(25) << 1;
        // C++ gives -1 % 12 as -1, so a negative remainder needs 12 added: -1 and -13 both become
        // 11. A remainder of 0 must stay 0, as for -12, because adding 12 would run past the last
        // entry.
        QTest::newRow("-1") << qint64(-1) << 11;
        QTest::newRow("-13") << qint64(-13) << 11;
        QTest::newRow("-12") << qint64(-12) << 0;
    }
    void pairAtIndexWraps()
    {
        QFETCH(qint64, index);
        QFETCH(int, expected);
        QCOMPARE(AgentAvatarPalette::pairAtIndex(index), AgentAvatarPalette::all().at(expected));
    }

    // Stored positions index this list: its order and values are fixed.
    void paletteIsFixed()
    {
        const auto &all = AgentAvatarPalette::all();
        QCOMPARE(all.size(), AgentAvatarPalette::count);
        QCOMPARE(all.first().top, srgb(0.42, 0.46, 0.92));
        QCOMPARE(all.first().bottom, srgb(0.24, 0.24, 0.70));
        QCOMPARE(all.at(6).top, srgb(0.88, 0.62, 0.16));
        QCOMPARE(all.last().bottom, srgb(0.24, 0.34, 0.54));
        for (const auto &pair : all) {
            // rgb() leaves alpha out, so this says the tint has the top colour's red, green and
            // blue; only its opacity differs.
            QCOMPARE(pair.containerTint.rgb(), pair.top.rgb());
            // QColor keeps alpha as a 16-bit integer, so 0.08 comes back slightly off and needs a
            // tolerance.
            QVERIFY(qAbs(pair.containerTint.alphaF() - 0.08f) < 1e-4f);
            QCOMPARE(pair.top.alphaF(), 1.0f);
        }
    }

    void avatarInitial_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("upper-cased") << u"ada"_qs << u"A"_qs;
        // Unlike the palette hash, the initial does not trim, so a leading space is itself the
        // result.
        QTest::newRow("not trimmed") << u" ada"_qs << u" "_qs;
        // Upper-casing can lengthen text: one sharp s becomes "SS", so callers must not assume a
        // single character.
        QTest::newRow("sharp s lengthens") << u"\u00dfara"_qs << u"SS"_qs;
        // The letter and its combining accent are two code units but one visible character. Taking
        // just the first unit would lose the accent here and split the surrogate pair in the next
        // row.
        QTest::newRow("one perceived character") << u"e\u0301clair"_qs << u"E\u0301"_qs;
        QTest::newRow("surrogate pair") << u"\U0001F600 smile"_qs << u"\U0001F600"_qs;
    }
    void avatarInitial()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Qualified because this test slot has the same name and would hide the function.
        QCOMPARE(vantor::design::avatarInitial(name), expected);
    }

    void monogramBadgeRules_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("monogram");
        QTest::addColumn<bool>("shown");
        QTest::newRow("below the minimum size") << 23.9 << u"n"_qs << false;
        QTest::newRow("at the minimum size") << 24.0 << u"n"_qs << true;
        // NaN fails every ordering comparison, so a test written as size >= 24 hides the badge,
        // while rejecting only size < 24 would let it through.
        QTest::newRow("NaN size") << std::nan("") << u"n"_qs << false;
        QTest::newRow("white space only") << 42.0 << u"  \n"_qs << false;
        QTest::newRow("empty") << 42.0 << QString() << false;
        // Space around a letter does not hide the badge; only text that is blank throughout does.
        QTest::newRow("leading space with a letter") << 42.0 << u" k"_qs << true;
    }
    void monogramBadgeRules()
    {
        QFETCH(double, size);
        QFETCH(QString, monogram);
        QFETCH(bool, shown);
        QCOMPARE(AgentBotAvatarPainter::showsMonogram(size, monogram), shown);
    }

    void botAvatarMetrics()
    {
        AgentBotAvatarLook look;
        look.size = 42;
        // 21.84 is 0.52 of 42. Without the container the glyph takes a larger share: 12.48 is 0.78
        // of 16.
        QCOMPARE(AgentBotAvatarPainter::glyphSize(look), 21.84);
        look.showsContainer = false;
        look.size = 16;
        QCOMPARE(AgentBotAvatarPainter::glyphSize(look), 12.48);
        QCOMPARE(AgentBotAvatarPainter::ringLineWidth(42), 0.63);
        // 0.63 is 0.015 of 42. The same rate would give 1.2 at 80, so the expected 1.0 shows an
        // upper limit on the line width.
        QCOMPARE(AgentBotAvatarPainter::ringLineWidth(80), 1.0);
        QVERIFY(!AgentBotAvatarPainter::badgeCastsShadow(31.9));
        // The limit of 32 is inclusive, while 31.9 still gets no shadow.
        QVERIFY(AgentBotAvatarPainter::badgeCastsShadow(32));
    }

    // At 42 points the PNG is 126 x 126 pixels, transparent outside the
    // circle and drawn inside it.
    void pngDataAtThreePixelsPerPoint()
    {
        const auto png = AgentBotAvatarPainter::pngData(
                42, std::nullopt, HeartMarkShape::brandGlow(), srgb(1.0, 0.19, 0.36, 0.3), u"r"_qs);
        QVERIFY(png.has_value());
        QVERIFY(png->startsWith("\x89PNG"));
        QImage image;
        QVERIFY(image.loadFromData(*png, "PNG"));
        QCOMPARE(image.size(), QSize(126, 126));
        // The circle has its centre at (63, 63) and a radius of 63. Pixel (8, 8) is about 78 away,
        // so it lies outside although it is well in from the corner.
        for (const QPoint corner : {QPoint(0, 0), QPoint(125, 0), QPoint(0, 125), QPoint(125, 125),
                                    QPoint(8, 8), QPoint(117, 8)})
            QCOMPARE(image.pixelColor(corner).alpha(), 0);
        // The container fills the circle; the badge sits at the lower right.
        QVERIFY(image.pixelColor(20, 63).alpha() > 0);
        // Inside the badge's circle, below its letter.
        const QColor badge = image.pixelColor(91, 104);
        // This point is also within the container's circle, about 50 from the centre, so opacity
        // alone would not prove the badge; its light fill does.
        QVERIFY2(badge.lightness() > 200, qPrintable(badge.name(QColor::HexArgb)));
    }

    void roundedSquareKeepsItsCorners()
    {
        AgentBotAvatarLook look {42, 10.0, Qt::red, Qt::blue, QString(), true};
        const QImage square = AgentBotAvatarPainter::render(look, 1);
        // No corner radius means a full circle, so the two images differ only in shape.
        look.cornerRadius.reset();
        const QImage circle = AgentBotAvatarPainter::render(look, 1);
        // (3, 3) lies inside the rounded square's corner but outside the circle.
        QVERIFY(square.pixelColor(3, 3).alpha() > 200);
        // At 21 the circle's radius falls short of this pixel, whose centre is about 24.7 away. In
        // the square, the pixel is about 9.2 from the corner's centre, within the radius of 10.
        QCOMPARE(circle.pixelColor(3, 3).alpha(), 0);
    }

    void withoutContainerOnlyTheGlyphIsDrawn()
    {
        // Blue is the container's colour and red the glyph's, so any blue found would come from
        // the container. The "M" would normally earn a badge at this size, and that must vanish
        // too, since its light fill contains blue.
        AgentBotAvatarLook look {42, std::nullopt, Qt::red, Qt::blue, u"M"_qs, false};
        const QImage image = AgentBotAvatarPainter::render(look, 2);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y).blue(), 0);
    }

    void pngDataFailsQuietly()
    {
        // A size of zero or NaN yields an empty optional, so callers have to check before using
        // the bytes.
        QVERIFY(!AgentBotAvatarPainter::pngData(0, std::nullopt, Qt::red, Qt::blue, {}));
        QVERIFY(!AgentBotAvatarPainter::pngData(std::nan(""), std::nullopt, Qt::red, Qt::blue, {}));
    }

    void heartMarkFit_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("scale");
        // The mark measures 72.6854 by 94.5231 and fills 82% of the tighter side. For 100 x 100
        // the ratios are 1.376 across and 1.058 down, so height decides; for 50 x 200 they are
        // 0.688 and 2.116, so width does.
        QTest::newRow("100 x 100: height limits") << QRectF(0, 0, 100, 100) << 100 / 94.5231 * 0.82;
        // The shifted origin shows that the mark is centred in the rectangle, here at (110, 70),
        // and not about the origin.
        QTest::newRow("200 x 100: height limits")
                << QRectF(10, 20, 200, 100) << 100 / 94.5231 * 0.82;
        QTest::newRow("50 x 200: width limits") << QRectF(0, 0, 50, 200) << 50 / 72.6854 * 0.82;
        QTest::newRow("zero width") << QRectF(5, 5, 0, 80) << 0.0;
    }
    void heartMarkFit()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, scale);
        // An absolute tolerance also works for the zero-width row, where a relative one would
        // shrink to nothing.
        QVERIFY(qAbs(HeartMarkShape::fitScale(rect) - scale) < 1e-9);
        // Measures the box around the curve's control points, which may be larger than the visible
        // outline; the width and height expected below are in the same terms.
        const QRectF bounds = HeartMarkShape::path(rect).controlPointRect();
        QVERIFY(qAbs(bounds.center().x() - rect.center().x()) < 1e-6);
        QVERIFY(qAbs(bounds.center().y() - rect.center().y()) < 1e-6);
        QVERIFY(qAbs(bounds.width() - 72.6854 * scale) < 1e-3);
        QVERIFY(qAbs(bounds.height() - 94.5231 * scale) < 1e-3);
    }

    void brandColours()
    {
        QCOMPARE(HeartMarkShape::brandGlow(), srgb(1.0, 0.18, 0.36));
        // The tint is a colour of its own, not the glow made translucent: its green is 0.19 where
        // the glow has 0.18.
        QCOMPARE(HeartMarkShape::brandContainerTint(), srgb(1.0, 0.19, 0.36, 0.08));
        const auto stops = HeartMarkShape::brandGradientStops();
        QCOMPARE(stops.size(), 3);
        // Each stop pairs a position with a colour, and the middle one sits exactly halfway.
        QCOMPARE(stops.at(1).first, 0.5);
    }
};

QTEST_MAIN(TestDesignAvatars)
#include "tst_design_avatars.moc"

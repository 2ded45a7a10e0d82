// The line icons: the stroke rule, the name table against every name the
// QML sources use, and the stroke and colour rewriting before drawing.

#include "design/feedback/SystemHealth.h"
#include "design/icons/VantorIcon.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

using namespace vantor::design;

namespace {

// The string literals of one line.
QStringList literals(const QString &line)
{
    // Matches double-quoted text that holds no backslash, so a single-quoted string such as 'x' is
    // passed over. Being static, the expression is built once and not for each line.
    static const QRegularExpression literal(QStringLiteral("\"([^\"\\\\]*)\""));
    QStringList found;
    for (auto it = literal.globalMatch(line); it.hasNext();) {
        // Group 1 is the text without its quotes. Empty literals are dropped, so flag ? "heart" :
        // "" gives just heart.
        const QString text = it.next().captured(1);
        if (!text.isEmpty())
            found.append(text);
    }
    return found;
}

// Every icon name a QML file names: the `name` of a VantorIcon and any
// property whose name says it holds an icon (iconName, icon, symbol,
// systemImage, vantorIcon), also in one-line object declarations.
QStringList iconNamesIn(const QString &source)
{
    // The property name must follow the line start, white space, an opening brace or a semicolon,
    // which keeps out longer names that merely end in icon. The value runs to the next semicolon
    // or closing brace: EmptyStateView { icon: "tray" } hands "tray" to literals().
    static const QRegularExpression iconProperty(QStringLiteral(
            "(?:^|[\\s{;])(?:iconName|icon|symbol|systemImage|vantorIcon)\\s*:\\s*([^;}]*)"));
    // This also matches a declaration such as property string name: "plain", so it is tried just
    // on text taken to lie inside a VantorIcon block.
    static const QRegularExpression nameProperty(
            QStringLiteral("(?:^|[\\s{;])name\\s*:\\s*([^;}]*)"));
    static const QRegularExpression iconBlock(QStringLiteral("\\bVantorIcon\\s*\\{"));
    QStringList names;
    int depth = 0;
    // The brace depth of the lines directly inside an open VantorIcon block, or -1 while no such
    // block is open.
    int iconDepth = -1;
    for (const QString &line : source.split(u'\n')) {
        for (auto it = iconProperty.globalMatch(line); it.hasNext();)
            names += literals(it.next().captured(1));
        const auto block = iconBlock.match(line);
        if (block.hasMatch()) {
            // A one-line declaration: the name follows on the same line.
            const QString rest = line.mid(block.capturedEnd());
            for (auto it = nameProperty.globalMatch(rest); it.hasNext();)
                names += literals(it.next().captured(1));
            // depth does not count this line's brace yet, hence the + 1: an icon opened at depth 1
            // has its properties at depth 2. A closing brace on the same line means the block is
            // not left open for the lines that follow.
            if (iconDepth < 0 && !rest.contains(u'}'))
                iconDepth = depth + 1;
        } else if (iconDepth >= 0 && depth == iconDepth) {
            for (auto it = nameProperty.globalMatch(line); it.hasNext();)
                names += literals(it.next().captured(1));
        }
        // Counted after the matching, so a line is judged by the depth it starts at. A line like
        // TapHandler { } adds one and takes one away, which leaves an open icon block open.
        depth += int(line.count(u'{')) - int(line.count(u'}'));
        // The icon's own closing brace takes the depth from 2 back to 1, below iconDepth, and ends
        // the block.
        if (iconDepth >= 0 && depth < iconDepth)
            iconDepth = -1;
    }
    return names;
}

} // namespace

// QTest runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without the ending then runs once for each row.
class TestDesignIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fit size * 1.8 / 24 held between 1.0 and 2.4: 16 gives 1.2 and 28 gives 2.1, while
    // 12 would give 0.9 and is raised to 1.0, and 100 would give 7.5 and is cut to 2.4.
    void opticalStrokeWidth_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("expected");
        QTest::newRow("negative") << -8.0 << 1.0;
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("12 at the lower bound") << 12.0 << 1.0;
        QTest::newRow("16") << 16.0 << 1.2;
        QTest::newRow("20") << 20.0 << 1.5;
        QTest::newRow("24 is the grid") << 24.0 << 1.8;
        QTest::newRow("28") << 28.0 << 2.1;
        QTest::newRow("32 at the upper bound") << 32.0 << 2.4;
        QTest::newRow("100 stays bounded") << 100.0 << 2.4;
    }
    void opticalStrokeWidth()
    {
        QFETCH(double, size);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative difference, so a computed 1.2 need not equal the
        // literal bit for bit.
        QCOMPARE(VantorIconMetrics::opticalStrokeWidth(size), expected);
        QCOMPARE(VantorIconMetrics::opticalStrokeWidth(VantorIconMetrics::prominent),
                 VantorIconMetrics::strokeWidth);
    }

    // The view keeps the optical width until one is set, and an explicit
    // width is used unclamped.
    void iconStrokeWidthProperty()
    {
        VantorIcon icon;
        icon.setSize(100);
        QCOMPARE(icon.strokeWidth(), 2.4);
        icon.setStrokeWidth(3);
        // The new size must leave the explicit width alone yet be remembered: after the reset the
        // width follows it, 14 * 1.8 / 24 = 1.05.
        icon.setSize(14);
        QCOMPARE(icon.strokeWidth(), 3.0);
        icon.resetStrokeWidth();
        QCOMPARE(icon.strokeWidth(), 1.05);
    }

    void everyTableEntryIsADrawableIcon()
    {
        const QStringList names = IconRegistry::names();
        // With an empty table the loop below would pass without checking anything.
        QVERIFY(names.size() > 20);
        QVERIFY(names.contains(u"bot"_qs));
        for (const QString &name : names) {
            const QString path = IconRegistry::resourcePath(name);
            QVERIFY2(!path.isEmpty(), qPrintable(name));
            QSvgRenderer renderer(IconRegistry::styledSvg(name, 24, 1.8, Qt::black));
            QVERIFY2(renderer.isValid(), qPrintable(name));
        }
        QVERIFY(!IconRegistry::contains(u"no.such.icon"_qs));
        QVERIFY(IconRegistry::styledSvg(u"no.such.icon"_qs, 24, 1.8, Qt::black).isEmpty());
    }

    // A view naming an icon the table lacks would draw nothing: every name in
    // the QML sources and every symbol the C++ views hand out must resolve.
    void everyNameTheViewsUseResolves()
    {
        QSet<QString> used;
        // The directory is compiled in, so the source tree has to be present where the test runs.
        QDirIterator it(QStringLiteral(VANTOR_SOURCE_DIR "/src"), {u"*.qml"_qs}, QDir::Files,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (const QString &name : iconNamesIn(QString::fromUtf8(file.readAll())))
                used.insert(name);
            ++files;
        }
        // A wrong directory yields no files and so no names, which would otherwise look like
        // success.
        QVERIFY(files > 10);
        QVERIFY2(used.contains(u"doc.on.doc"_qs), "the scan finds the toast's copy icon");
        for (const auto state :
             {SystemHealthState::ok, SystemHealthState::networkOffline,
              SystemHealthState::engineReconnecting, SystemHealthState::engineUnavailable}) {
            const QString symbol = bannerSymbol(state);
            if (!symbol.isEmpty())
                used.insert(symbol);
        }
        QStringList missing;
        for (const QString &name : std::as_const(used)) {
            if (!IconRegistry::contains(name))
                missing.append(name);
        }
        // The missing names are all gathered before the check, so one run reports the full list. A
        // QSet has no stable order, and sorting keeps the message the same from run to run.
        missing.sort();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(u"not in icons/IconNames.txt: "_qs + missing.join(u", ")));
    }

    // Three strings must stay out of the result: 'x' for its single quotes, "not an icon" because
    // text is no icon property, and "plain" because its name is not inside a VantorIcon.
    void scannerFindsIconNames()
    {
        const QString qml =
                QStringList(
                        {
                                u"Item {"_qs,
                                u"    VantorIcon {"_qs,
                                u"        name: flag ? 'x' + \"chevron.up\" : \"chevron.down\""_qs,
                                u"        TapHandler { }"_qs,
                                u"    }"_qs,
                                u"    Text { text: \"not an icon\" }"_qs,
                                u"    Item { property string name: \"plain\" }"_qs,
                                u"    EmptyStateView { icon: \"tray\" }"_qs,
                                u"    VdButton { iconName: \"xmark\" }"_qs,
                                u"    VantorIcon { name: \"heart\"; size: 28 }"_qs,
                                u"}"_qs,
                        })
                        .join(u'\n');
        QStringList names = iconNamesIn(qml);
        names.sort();
        QCOMPARE(names,
                 QStringList({u"chevron.down"_qs, u"chevron.up"_qs, u"heart"_qs, u"tray"_qs,
                              u"xmark"_qs}));
    }

    // Lines are given in points of the drawn icon: at 14 points a 3-point
    // line is 3 * 24 / 14 units of the 24-unit grid, and the colour replaces
    // currentColor.
    void styledSvgRewritesStrokeAndColour()
    {
        const QString svg = QString::fromUtf8(
                IconRegistry::styledSvg(u"briefcase"_qs, 14, 3, QColor(255, 0, 0)));
        // 3 * 24 / 14 is 5.142857..., written with six significant digits. The comparison is on
        // text, so another number format breaks it even if the drawing stays the same.
        QVERIFY(svg.contains(u"stroke-width=\"5.14286\""_qs));
        QVERIFY(!svg.contains(u"stroke-width=\"2\""_qs));
        QVERIFY(svg.contains(u"#ff0000"_qs));
        QVERIFY(!svg.contains(u"currentColor"_qs));
    }

    // A filled mark (the pinned and favourite marks) inks the inside of its
    // outline; the line icon leaves it clear.
    void filledIconsInkTheirInside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("inside");
        // The points are pixels of the 48-pixel image, two to a grid unit: (24, 26) is (12, 13) on
        // the 24-unit grid.
        QTest::newRow("star") << u"star.fill"_qs << QPointF(24, 26);
        QTest::newRow("pin") << u"pin.fill"_qs << QPointF(24, 24);
    }
    void filledIconsInkTheirInside()
    {
        QFETCH(QString, name);
        QFETCH(QPointF, inside);
        const auto alphaInside = [&](bool filled) {
            QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            IconRegistry::paint(painter, name, QPointF(0, 0), 48, 1.5, QColor(255, 0, 0), filled);
            // The painter has to let go of the image before its pixels are read.
            painter.end();
            return image.pixelColor(inside.toPoint()).alpha();
        };
        // Both calls pass the same name, so the ink must come from the filled argument and not
        // from the .fill ending.
        QCOMPARE(alphaInside(false), 0);
        QCOMPARE(alphaInside(true), 255);
        const QString svg =
                QString::fromUtf8(IconRegistry::styledSvg(name, 24, 1.8, QColor(255, 0, 0), true));
        QVERIFY(!svg.contains(u"fill=\"none\""_qs));
    }

    void drawnWidthFollowsTheStrokeWidth()
    {
        bool onlyRed = true;
        // Sums the coverage of all pixels, so an antialiased edge pixel counts for the part of it
        // that is inked. The captured flag gathers the colour check over both calls.
        const auto inkOf = [&onlyRed](double strokeWidth) {
            QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            IconRegistry::paint(painter, u"xmark"_qs, QPointF(0, 0), 48, strokeWidth,
                                QColor(255, 0, 0));
            painter.end();
            double ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // pixelColor() undoes the premultiplication, so a half-covered edge pixel
                    // still reads as pure red with a lower alpha.
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() > 0 && c.green() != 0)
                        onlyRed = false;
                    ink += c.alphaF();
                }
            return ink;
        };
        const double thin = inkOf(1.0);
        // Two crossing lines of length 34 cover about 2 * 34 * w - w * w pixels: 67 at width 1 and
        // 195 at width 3, a ratio near 2.9. The bound of 2.5 leaves room for line ends and
        // antialiasing.
        const double thick = inkOf(3.0);
        QVERIFY(onlyRed);
        // Without this a blank thin drawing would let the ratio check pass for almost any thick
        // one.
        QVERIFY(thin > 0);
        // Two lines about 48 * 0.5 * sqrt(2) long each: the ink grows with the width.
        QVERIFY2(thick > thin * 2.5, qPrintable(u"%1 vs %2"_qs.arg(thick).arg(thin)));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it for
// the meta-object to be built.
QTEST_MAIN(TestDesignIcons)
#include "tst_design_icons.moc"

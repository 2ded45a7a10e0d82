// Text on its background reads in both appearances of the application's own
// colours: the design tokens' text and background pairs meet a contrast of
// 4.5:1 (3:1 for marks, large text and disabled controls), computed as the
// WCAG relative-luminance ratio over the resolved sRGB colours, with faded
// colours laid over what lies under them. The borrowed colour styles keep
// their own palettes, as they are given.

#include "design/theme/ColorTheme.h"

#include <QTest>

using namespace vantor::design;

namespace {

// `top` (with its opacity) laid over the opaque `under`.
SrgbColor over(const SrgbColor &top, const SrgbColor &under)
{
    const double a = top.alpha;
    return {top.red * a + under.red * (1 - a), top.green * a + under.green * (1 - a),
            top.blue * a + under.blue * (1 - a), 1};
}

double contrast(const SrgbColor &a, const SrgbColor &b)
{
    return contrastRatio(a, b);
}

} // namespace

class TestThemeContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { setActiveThemePalettes(ColorTheme::vantor); }

    void pairsReadInBothAppearances_data()
    {
        QTest::addColumn<ColorTheme>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << ColorTheme::vantor << false;
        QTest::newRow("dark") << ColorTheme::vantor << true;
    }

    void pairsReadInBothAppearances()
    {
        QFETCH(ColorTheme, theme);
        QFETCH(bool, dark);
        setActiveThemePalettes(theme);
        const auto c = [dark](ColorToken token) { return resolve(token, dark); };
        const SrgbColor surface = c(ColorToken::vdSurface);
        using T = ColorToken;
        const struct
        {
            const char *what;
            SrgbColor text;
            SrgbColor background;
            double least;
        } pairs[] = {
                {"primary text on the surface", c(T::vdTextPrimary), surface, 4.5},
                {"primary text on the secondary surface", c(T::vdTextPrimary),
                 c(T::vdSurfaceSecondary), 4.5},
                {"primary text on the composer", c(T::vdTextPrimary), c(T::vdComposerSurface), 4.5},
                {"primary text in the user's bubble", c(T::vdTextPrimary), c(T::vdUserBubble), 4.5},
                {"primary text on the sidebar selection", c(T::vdTextPrimary),
                 c(T::vdSidebarSelection), 4.5},
                {"secondary text on the surface", c(T::vdTextSecondary), surface, 4.5},
                {"secondary text on the secondary surface", c(T::vdTextSecondary),
                 c(T::vdSurfaceSecondary), 4.5},
                {"secondary text in the user's bubble", c(T::vdTextSecondary), c(T::vdUserBubble),
                 4.5},
                {"a primary button's label", c(T::vdPrimaryActionForeground),
                 c(T::vdPrimaryActionBackground), 4.5},
                {"an error on the surface", c(T::vdDestructive), surface, 4.5},
                {"a warning pill's label", c(T::vdWarningForeground),
                 over(c(T::vdWarning).withOpacity(0.18), surface), 4.5},
                {"a success mark", c(T::vdSuccess), surface, 3},
                {"a warning mark", c(T::vdWarning), surface, 3},
                {"an information mark", c(T::vdInfo), surface, 3},
                {"an accent mark", c(T::vdAccent), surface, 3},
                // Links and text buttons ("Configure secrets…", a registry link).
                {"accent text on the surface", c(T::vdAccent), surface, 4.5},
                {"accent text on the secondary surface", c(T::vdAccent), c(T::vdSurfaceSecondary),
                 4.5},
                // VdButton disabled: filled ones a neutral plate under the
                // secondary text, the others the faded secondary text.
                {"a disabled filled button's label", c(T::vdTextSecondary),
                 over(c(T::vdTextPrimary).withOpacity(0.08), surface), 3},
                {"a disabled plain button's label",
                 over(c(T::vdTextSecondary).withOpacity(0.75), surface), surface, 3},
        };
        QStringList failing;
        for (const auto &pair : pairs) {
            const double ratio = contrast(over(pair.text, pair.background), pair.background);
            if (ratio < pair.least)
                failing << u"%1: %2:1 (at least %3:1)"_qs.arg(QLatin1String(pair.what))
                                   .arg(ratio, 0, 'f', 2)
                                   .arg(pair.least);
        }
        QVERIFY2(failing.isEmpty(), qPrintable(failing.join(u"; "_qs)));
    }

    // A brand's mark on a surface: lifted (or darkened) just enough to read at
    // 3:1, and left alone where it already reads.
    void brandMarksRead()
    {
        const SrgbColor darkSurface = resolve(ColorToken::vdSurface, true);
        const SrgbColor lightSurface = resolve(ColorToken::vdSurface, false);
        const SrgbColor aubergine {0.29, 0.082, 0.294, 1};
        const SrgbColor lifted = readableOn(aubergine, darkSurface, 3);
        QVERIFY(contrastRatio(lifted, darkSurface) >= 3);
        QVERIFY(contrastRatio(lifted, darkSurface) < 3.05);
        QVERIFY(lifted.red > aubergine.red && lifted.blue > aubergine.blue);
        const SrgbColor pale {0.95, 0.9, 0.4, 1};
        QVERIFY(contrastRatio(readableOn(pale, lightSurface, 3), lightSurface) >= 3);
        const SrgbColor onLight = readableOn(aubergine, lightSurface, 3);
        QCOMPARE(onLight.red, aubergine.red);
        QCOMPARE(onLight.blue, aubergine.blue);
    }

    // The ratio itself: black on white is 21:1, a colour on itself 1:1.
    void ratioBounds()
    {
        QCOMPARE(qRound(contrast({0, 0, 0, 1}, {1, 1, 1, 1}) * 100), 2100);
        QCOMPARE(contrast({0.5, 0.2, 0.1, 1}, {0.5, 0.2, 0.1, 1}), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestThemeContrast)
#include "tst_theme_contrast.moc"

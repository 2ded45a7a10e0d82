/*
 * Checks the colours handed to the chat web view, as an ordered list of CSS variables and as a
 * JSON object with the same names and values. Both are built from the palette installed in
 * ActivePaletteStore, for a light or dark appearance given by the caller or, without an argument,
 * taken from Theme. The store and Theme are shared by the whole process, so init() installs the
 * same palette before each test, and the test that forces an appearance sets the override back
 * itself. The last test covers the conversion from colour components to hex text.
 */
#include "design/theme/ChatWebViewTheme.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace vantor::design;

class TestChatWebViewTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Needed because valuesFollowAppearanceAndTheme leaves the last theme of its loop installed.
    void init() { ActivePaletteStore::shared().install(ColorTheme::vantor); }

    void nineteenPropertiesInOrder()
    {
        // Names and order are both compared, so adding, renaming or moving a variable means
        // changing this list too.
        const QStringList expected = {u"--vd-surface"_qs,
                                      u"--vd-surface-secondary"_qs,
                                      u"--vd-text-primary"_qs,
                                      u"--vd-text-secondary"_qs,
                                      u"--vd-accent"_qs,
                                      u"--vd-accent-hover"_qs,
                                      u"--vd-primary-action-background"_qs,
                                      u"--vd-primary-action-foreground"_qs,
                                      u"--vd-user-bubble"_qs,
                                      u"--vd-border-color"_qs,
                                      u"--vd-destructive"_qs,
                                      u"--vd-success"_qs,
                                      u"--vd-warning"_qs,
                                      u"--vd-info"_qs,
                                      u"--vd-agent-badge"_qs,
                                      u"--vd-brand-accent"_qs,
                                      u"--vd-approval-deny-foreground"_qs,
                                      u"--vd-approval-deny-base"_qs,
                                      u"--vd-approval-always"_qs};
        for (bool dark : {false, true}) {
            const auto entries = ChatWebViewTheme::cssVariables(dark);
            QStringList names;
            for (const auto &[name, value] : entries) {
                names.append(name);
                // Six lower-case digits and no alpha: a translucent palette colour must still come
                // out as a plain opaque value.
                QVERIFY2(QRegularExpression(u"^#[0-9a-f]{6}$"_qs).match(value).hasMatch(),
                         qPrintable(value));
            }
            QCOMPARE(names, expected);
            const QJsonObject json =
                    QJsonDocument::fromJson(ChatWebViewTheme::makeThemeJSON(dark).toUtf8())
                            .object();
            // QJsonObject does not keep the order of the text, so the JSON is checked by its size
            // and by looking up each name.
            QCOMPARE(json.size(), 19);
            for (const auto &[name, value] : entries)
                QCOMPARE(json.value(name).toString(), value);
        }
    }

    void valuesFollowAppearanceAndTheme()
    {
        // Parses the JSON afresh on each call, so it sees whichever palette is installed at that
        // moment. A missing name reads as an empty string.
        const auto value = [](bool dark, const QString &name) {
            const QJsonObject json =
                    QJsonDocument::fromJson(ChatWebViewTheme::makeThemeJSON(dark).toUtf8())
                            .object();
            return json.value(name).toString();
        };
        QCOMPARE(value(false, u"--vd-surface"_qs),
                 hexString(resolve(ColorToken::vdSurface, false)));
        QCOMPARE(value(true, u"--vd-surface"_qs), hexString(resolve(ColorToken::vdSurface, true)));
        QVERIFY(value(false, u"--vd-surface"_qs) != value(true, u"--vd-surface"_qs));

        // Has to be read before nord is installed, because afterwards the same call returns nord's
        // accent.
        const QString vantorAccent = value(true, u"--vd-accent"_qs);
        ActivePaletteStore::shared().install(ColorTheme::nord);
        QVERIFY(value(true, u"--vd-accent"_qs) != vantorAccent);
        // The "always allow" green is fixed in every theme and appearance.
        for (ColorTheme theme : allColorThemes()) {
            ActivePaletteStore::shared().install(theme);
            QCOMPARE(value(false, u"--vd-approval-always"_qs), u"#286b44"_qs);
            QCOMPARE(value(true, u"--vd-approval-always"_qs), u"#286b44"_qs);
        }
    }

    void applicationAppearanceDecides()
    {
        // A forced dark application appearance gives the dark palette,
        // whatever the desktop says.
        Theme::shared().setAppearanceOverride(1);
        // The overload without an argument follows the override: 1 matches the dark JSON and 0 the
        // light one.
        QCOMPARE(ChatWebViewTheme::makeThemeJSON(), ChatWebViewTheme::makeThemeJSON(true));
        Theme::shared().setAppearanceOverride(0);
        QCOMPARE(ChatWebViewTheme::makeThemeJSON(), ChatWebViewTheme::makeThemeJSON(false));
        // Theme outlives this test, so a forced appearance must not be carried into the ones that
        // follow.
        Theme::shared().setAppearanceOverride(-1);
    }

    void componentsTruncateAndClamp_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<double>("component");
        QTest::addColumn<QString>("hex");
        QTest::newRow("one") << 1.0 << u"#ffffff"_qs;
        // 0.5 * 255 is 127.5 and becomes 127, or 7f; rounding would give 80. Likewise 0.999 * 255
        // is 254.7 and becomes fe, so only a full 1.0 or more reaches ff.
        QTest::newRow("half truncates") << 0.5 << u"#7f7f7f"_qs;
        QTest::newRow("0.999 truncates") << 0.999 << u"#fefefe"_qs;
        QTest::newRow("beyond sRGB clamps") << 1.3 << u"#ffffff"_qs;
        QTest::newRow("negative clamps") << -0.2 << u"#000000"_qs;
        // NaN needs its own rule, since it fails every ordering comparison and converting it to an
        // integer is undefined in C++.
        QTest::newRow("NaN is zero") << nan << u"#000000"_qs;
    }
    void componentsTruncateAndClamp()
    {
        QFETCH(double, component);
        QFETCH(QString, hex);
        // The alpha of 0.4 must leave no trace in the result.
        QCOMPARE(hexString(SrgbColor {component, component, component, 0.4}), hex);
    }
};

QTEST_MAIN(TestChatWebViewTheme)
#include "tst_chat_web_view_theme.moc"

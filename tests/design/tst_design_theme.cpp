// Colour themes, palettes, tokens, the theme setter's notifications, the hex
// form handed to web pages, the appearance override and the type tokens.

#include "design/theme/ColorTheme.h"
#include "design/theme/DesignTokens.h"
#include "design/theme/FontFace.h"
#include "design/theme/Theme.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>

using namespace vantor::design;
using vantor::platform::AppNotifications;

namespace {

// Records the application-wide theme notifications in the order they arrive.
struct NotificationLog
{
    QStringList names;
    // Kept for the destructor: the lambdas capture this and have no receiver object that would end
    // the connections by itself.
    QMetaObject::Connection a, b;
    NotificationLog()
    {
        // A functor connected without a context object runs directly inside the emit, so the order
        // of names is the order in which the signals were sent.
        a = QObject::connect(&AppNotifications::shared(), &AppNotifications::vdThemeDidChange,
                             [this] { names << u"vdThemeDidChange"_qs; });
        b = QObject::connect(&AppNotifications::shared(), &AppNotifications::vdColorThemeDidChange,
                             [this] { names << u"vdColorThemeDidChange"_qs; });
    }
    // The notification object is shared by the whole process and outlives the log. Without the
    // disconnect, a later theme change would call a lambda that points to a destroyed log.
    ~NotificationLog()
    {
        QObject::disconnect(a);
        QObject::disconnect(b);
    }
};

// Compares with an absolute tolerance of 1e-9, far finer than one 8-bit step of 1/255. Leaving out
// the alpha argument still checks it, as the default demands an opaque colour.
bool near(const SrgbColor &c, double r, double g, double b, double a = 1)
{
    return qAbs(c.red - r) < 1e-9 && qAbs(c.green - g) < 1e-9 && qAbs(c.blue - b) < 1e-9
            && qAbs(c.alpha - a) < 1e-9;
}

} // namespace

class TestDesignTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init() before each test function and each data row. The palette store is shared
    // by the process, so this undoes the theme left by the previous test; several tests count on
    // starting from vantor.
    void init() { ActivePaletteStore::shared().install(ColorTheme::vantor); }

    void rawValuesAreExact_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("theme"); // -1: no theme
        QTest::addColumn<QString>("display");
        QTest::newRow("vantor") << u"vantor"_qs << int(ColorTheme::vantor) << u"Vantor"_qs;
        QTest::newRow("mocha") << u"mocha"_qs << int(ColorTheme::mocha) << u"Catppuccin"_qs;
        QTest::newRow("tokyoNight")
                << u"tokyoNight"_qs << int(ColorTheme::tokyoNight) << u"Tokyo Night"_qs;
        QTest::newRow("nord") << u"nord"_qs << int(ColorTheme::nord) << u"Nord"_qs;
        QTest::newRow("rosePine") << u"rosePine"_qs << int(ColorTheme::rosePine) << u"Rosé Pine"_qs;
        // The last three rows pin down that parsing is exact: no case folding, no trimming, and no
        // default theme for an empty string.
        QTest::newRow("other case") << u"Nord"_qs << -1 << QString();
        QTest::newRow("empty") << QString() << -1 << QString();
        QTest::newRow("blank around") << u" nord"_qs << -1 << QString();
    }
    void rawValuesAreExact()
    {
        QFETCH(QString, raw);
        QFETCH(int, theme);
        QFETCH(QString, display);
        const auto parsed = colorThemeFromRawValue(raw);
        // The row ends here, because the checks below dereference the result, which is empty for a
        // rejected string.
        if (theme < 0) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(int(*parsed), theme);
        // The raw value must survive the round trip unchanged, since it is also the form in which
        // a theme is stored and picked.
        QCOMPARE(rawValue(*parsed), raw);
        QCOMPARE(displayName(*parsed), display);
    }

    // The themes in picker order, and the theme's list of them for the
    // pickers: each row the raw value the theme takes and its name.
    void themesListInPickerOrder()
    {
        QCOMPARE(allColorThemes(),
                 (QList<ColorTheme> {ColorTheme::vantor, ColorTheme::mocha, ColorTheme::tokyoNight,
                                     ColorTheme::nord, ColorTheme::rosePine}));
        Theme theme(nullptr, nullptr);
        // The model is fetched through the property system, the way QML reaches it. The conversion
        // gives null if the property is missing or has another type, hence the check that follows.
        auto *model = theme.property("colorThemes").value<ColorThemeListModel *>();
        QVERIFY(model);
        // The tester checks the model's general contract (indexes, parents, counts) as soon as it
        // is built, and reports a breach as a failure of this test.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QHash<int, QByteArray> roles = model->roleNames();
        // Delegates bind to these role names, so renaming one breaks the pickers without any
        // compile error.
        QCOMPARE(roles.value(ColorThemeListModel::RawValueRole), QByteArray("rawValue"));
        QCOMPARE(roles.value(ColorThemeListModel::DisplayNameRole), QByteArray("displayName"));
        QCOMPARE(model->rowCount(), allColorThemes().size());
        for (int row = 0; row < model->rowCount(); ++row) {
            const ColorTheme listed = allColorThemes().at(row);
            const QString raw =
                    model->index(row).data(ColorThemeListModel::RawValueRole).toString();
            QCOMPARE(raw, rawValue(listed));
            QCOMPARE(model->index(row).data(ColorThemeListModel::DisplayNameRole).toString(),
                     displayName(listed));
            // What a row hands the theme selects that theme.
            theme.setColorThemeRaw(raw);
            QCOMPARE(theme.colorTheme(), listed);
        }
        // The row count is itself one past the last row. Asking there must give an invalid value
        // and not the data of some other theme.
        QVERIFY(!model->index(model->rowCount()).data(ColorThemeListModel::RawValueRole).isValid());
    }

    void tokensResolveFromTheActivePalettes_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<double>("alpha");
        QTest::newRow("vantor light surface")
                << int(ColorTheme::vantor) << u"vdSurface"_qs << false << u"#ffffff"_qs << 1.0;
        // The hex form cuts each channel down and does not round it. Nord's dark text shows this:
        // its red is 0.847, and 0.847 * 255 = 215.985 becomes 215, or d7, where rounding would
        // give d8.
        QTest::newRow("vantor light info truncates")
                << int(ColorTheme::vantor) << u"vdInfo"_qs << false << u"#397ad4"_qs << 1.0;
        QTest::newRow("vantor light user bubble")
                << int(ColorTheme::vantor) << u"vdUserBubble"_qs << false << u"#efefef"_qs << 1.0;
        QTest::newRow("vantor dark accent")
                << int(ColorTheme::vantor) << u"vdAccent"_qs << true << u"#ef5f6f"_qs << 1.0;
        QTest::newRow("deny base is destructive")
                << int(ColorTheme::mocha) << u"vdApprovalDenyBase"_qs << true << u"#ee809d"_qs
                << 1.0;
        QTest::newRow("nord dark text")
                << int(ColorTheme::nord) << u"vdTextPrimary"_qs << true << u"#d7dee9"_qs << 1.0;
        // Here too the red is cut: 0.18 * 255 = 45.9 gives 45, or 2d. Green 0.204 and blue 0.251
        // come to 52.02 and 64.005, hence 34 and 40.
        QTest::newRow("nord light text")
                << int(ColorTheme::nord) << u"vdTextPrimary"_qs << false << u"#2d3440"_qs << 1.0;
        QTest::newRow("composer surface dark") << int(ColorTheme::vantor) << u"vdComposerSurface"_qs
                                               << true << u"#232323"_qs << 1.0;
        QTest::newRow("composer surface light")
                << int(ColorTheme::vantor) << u"vdComposerSurface"_qs << false << u"#ffffff"_qs
                << 1.0;
        // The two border rows use a different base colour as well as a different alpha, so dark
        // and light cannot share one value with the opacity adjusted.
        QTest::newRow("composer border dark") << int(ColorTheme::vantor) << u"vdComposerBorder"_qs
                                              << true << u"#f5f5f5"_qs << 0.11;
        QTest::newRow("composer border light") << int(ColorTheme::vantor) << u"vdComposerBorder"_qs
                                               << false << u"#1a1a1a"_qs << 0.08;
        QTest::newRow("hover dark") << int(ColorTheme::nord) << u"vdHoverBackground"_qs << true
                                    << u"#ffffff"_qs << 0.05;
        QTest::newRow("active light") << int(ColorTheme::nord) << u"vdActiveBackground"_qs << false
                                      << u"#000000"_qs << 0.08;
        QTest::newRow("composer shadow dark")
                << int(ColorTheme::nord) << u"vdComposerShadow"_qs << true << u"#000000"_qs << 0.34;
        // The vantor sidebar is fully transparent. The hex form has no alpha, so the colour still
        // reads as black and the alpha column alone tells it from a solid one.
        QTest::newRow("sidebar vantor transparent")
                << int(ColorTheme::vantor) << u"vdSidebarBg"_qs << false << u"#000000"_qs << 0.0;
        QTest::newRow("sidebar mocha light")
                << int(ColorTheme::mocha) << u"vdSidebarBg"_qs << false << u"#e6e9ee"_qs << 1.0;
        QTest::newRow("sidebar mocha dark")
                << int(ColorTheme::mocha) << u"vdSidebarBg"_qs << true << u"#171724"_qs << 1.0;
        QTest::newRow("approval always fixed")
                << int(ColorTheme::rosePine) << u"vdApprovalAlwaysBackground"_qs << true
                << u"#286b44"_qs << 1.0;
    }
    void tokensResolveFromTheActivePalettes()
    {
        QFETCH(int, theme);
        QFETCH(QString, token);
        QFETCH(bool, dark);
        QFETCH(QString, hex);
        QFETCH(double, alpha);
        // Installing straight into the store is enough: resolve() reads the active palettes from
        // there, and no Theme object is needed.
        ActivePaletteStore::shared().install(ColorTheme(theme));
        const auto parsed = colorTokenFromName(token);
        // A token name that is not known gives an empty result, which must not be dereferenced
        // below.
        QVERIFY(parsed);
        const SrgbColor color = resolve(*parsed, dark);
        QCOMPARE(hexString(color), hex);
        // Checked on its own because the hex string says nothing about opacity.
        QVERIFY(qAbs(color.alpha - alpha) < 1e-9);
    }

    void hexOfQColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("hex");
        // An invalid QColor still gives a full hex string, black, so a page never receives an
        // empty value.
        QTest::newRow("invalid") << QColor() << u"#000000"_qs;
        // The colour is held as hue, saturation and value, so it has to be converted to RGB before
        // its channels are read.
        QTest::newRow("hsv converts") << QColor::fromHsv(0, 255, 255) << u"#ff0000"_qs;
        // 16, 32 and 48 must come back as exactly 10, 20 and 30: a whole 8-bit value may not lose
        // a step on its way through fractions.
        QTest::newRow("alpha dropped") << QColor(16, 32, 48, 7) << u"#102030"_qs;
    }
    void hexOfQColor()
    {
        QFETCH(QColor, color);
        QFETCH(QString, hex);
        QCOMPARE(hexString(color), hex);
    }

    void everyPaletteIsOpaqueAndDistinctPerAppearance()
    {
        for (ColorTheme theme : allColorThemes()) {
            // Light is compared with dark inside one theme; this says nothing about two themes
            // sharing a palette.
            QVERIFY(!(lightPalette(theme) == darkPalette(theme)));
            QCOMPARE(lightPalette(theme).surface.alpha, 1.0);
            QCOMPARE(darkPalette(theme).brandAccent.alpha, 1.0);
        }
        // Two spot checks of exact components, one from a dark and one from a light palette.
        QVERIFY(near(darkPalette(ColorTheme::tokyoNight).sidebarSelection, 0.161, 0.208, 0.341));
        QVERIFY(near(lightPalette(ColorTheme::rosePine).warning, 0.918, 0.616, 0.204));
    }

    void settingTheSameThemePostsNothing()
    {
        Theme theme(nullptr, nullptr);
        NotificationLog log;
        QSignalSpy changed(&theme, &Theme::colorThemeChanged);
        // init() has left vantor active, so this sets the theme that is already there. Neither the
        // shared notifications nor the object's own signal may fire.
        theme.setColorTheme(ColorTheme::vantor);
        QVERIFY(log.names.isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    void switchingPostsBothNotificationsInOrder()
    {
        Theme theme(nullptr, nullptr);
        NotificationLog log;
        SrgbColor seenInNotification;
        // The lambda resolves a colour while the notification is being delivered, which shows what
        // an observer would see at that moment. It writes to a local variable, so it is
        // disconnected before the function can change the theme again.
        auto c = connect(&AppNotifications::shared(), &AppNotifications::vdThemeDidChange, this,
                         [&] { seenInNotification = resolve(ColorToken::vdTextPrimary, true); });
        theme.setColorTheme(ColorTheme::nord);
        disconnect(c);
        // The order is part of the contract: the palette notification comes first, then the one
        // about the chosen theme.
        QCOMPARE(log.names, (QStringList {u"vdThemeDidChange"_qs, u"vdColorThemeDidChange"_qs}));
        // Observers already see the new palettes when told.
        QVERIFY(near(seenInNotification, 0.847, 0.871, 0.914));
        QVERIFY(near(resolve(ColorToken::vdTextPrimary, false), 0.18, 0.204, 0.251));
        QCOMPARE(theme.colorThemeRaw(), u"nord"_qs);
        // QColor compares 16-bit channels, so the expected colour is built from the same
        // fractions. One built from #2d3440 would differ, as 45 / 255 is 0.176 and not 0.18.
        QCOMPARE(theme.vdTextPrimary(), QColor::fromRgbF(0.18f, 0.204f, 0.251f));

        log.names.clear();
        // "Mocha" is not a raw value because of its capital. The setter ignores it: nothing is
        // posted and nord stays.
        theme.setColorThemeRaw(u"Mocha"_qs);
        QVERIFY(log.names.isEmpty());
        QCOMPARE(theme.colorTheme(), ColorTheme::nord);
    }

    // This function swaps the palettes below the level of the Theme object, so
    // vdColorThemeDidChange, which the Theme setter also sends, does not appear.
    void setActivePalettesPostsOnlyThemeDidChange()
    {
        NotificationLog log;
        setActiveThemePalettes(ColorTheme::rosePine);
        QCOMPARE(log.names, QStringList {u"vdThemeDidChange"_qs});
        QCOMPARE(ActivePaletteStore::shared().theme(), ColorTheme::rosePine);
    }

    void startupAppliesStoredTheme_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QString>("active");
        const QString t = u"vdThemeDidChange"_qs;
        const QString c = u"vdColorThemeDidChange"_qs;
        // A valid stored theme posts vdThemeDidChange once even if nothing changes, as the vantor
        // row shows. A real change adds the pair that the setter sends, which gives three entries
        // for nord.
        QTest::newRow("nord") << u"nord"_qs << QStringList {t, t, c} << u"nord"_qs;
        QTest::newRow("vantor") << u"vantor"_qs << QStringList {t} << u"vantor"_qs;
        // A string that is no raw value is dropped without any notification, and the theme that
        // was active stays.
        QTest::newRow("other case") << u"Nord"_qs << QStringList() << u"vantor"_qs;
        QTest::newRow("empty") << QString() << QStringList() << u"vantor"_qs;
    }
    void startupAppliesStoredTheme()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, posted);
        QFETCH(QString, active);
        Theme theme(nullptr, nullptr);
        NotificationLog log;
        theme.applyStoredColorTheme(stored);
        QCOMPARE(log.names, posted);
        QCOMPARE(theme.colorThemeRaw(), active);
        // The Theme object and the shared store each hold the current theme, so both are compared
        // to show that they agree.
        QCOMPARE(rawValue(ActivePaletteStore::shared().theme()), active);
    }

    void appThemeSettingForcesTheAppearance()
    {
        // The settings file lives in a temporary directory, so the user's own settings stay
        // untouched. It is declared first and so removed last, after the objects that use the file
        // are gone.
        QTemporaryDir dir;
        vantor::platform::Defaults defaults(dir.filePath(u"settings.ini"_qs));
        Theme theme(nullptr, &defaults);
        QSignalSpy darkChanged(&theme, &Theme::darkChanged);
        // With nothing stored the theme follows the system, and the test takes the system
        // appearance to be light.
        QVERIFY(!theme.isDark());
        // Writing the setting is all it takes: the theme watches the Defaults object and needs no
        // reload.
        defaults.setValue(u"appTheme"_qs, u"dark"_qs);
        QVERIFY(theme.isDark());
        QCOMPARE(theme.vdSurface(), QColor::fromRgbF(0.102f, 0.102f, 0.102f));
        defaults.setValue(u"appTheme"_qs, u"system"_qs);
        QVERIFY(!theme.isDark());
        defaults.setValue(u"appTheme"_qs, u"Dark"_qs); // not a value: follows the system
        QVERIFY(!theme.isDark());
        // Two changes are counted, light to dark and back. Writing "Dark" comes while the theme is
        // already light, so it adds none.
        QCOMPARE(darkChanged.count(), 2);
    }

    // A reader must never see one theme's palette mixed with another's
    // while the theme is being switched on another thread.
    void readersSeeWholePalettesDuringSwitches()
    {
        std::atomic<bool> stop = false;
        std::atomic<int> torn = 0;
        // The reader thread just counts, and the check is made on the main thread after the join,
        // as the QTest macros return from the function they are used in.
        std::thread reader([&] {
            while (!stop) {
                // The palette is copied once and then compared, so a switch during the loop below
                // cannot change what is being judged. A copy equal to none of the dark palettes
                // would be a mixture.
                const ColorPalette p = ActivePaletteStore::shared().palette(true);
                bool whole = false;
                for (ColorTheme theme : allColorThemes())
                    whole = whole || p == darkPalette(theme);
                if (!whole)
                    ++torn;
            }
        });
        // The 5 is the number of themes, which themesListInPickerOrder() pins down; it has to
        // follow that list, or at() runs past the end or a theme is left out.
        for (int i = 0; i < 20000; ++i)
            ActivePaletteStore::shared().install(allColorThemes().at(i % 5));
        // The flag must be set before the join, or the reader never ends. No check that can return
        // early may stand between starting the thread and joining it, because destroying a
        // joinable std::thread terminates the program.
        stop = true;
        reader.join();
        QCOMPARE(torn.load(), 0);
    }

    void motionRespectsReduceMotion()
    {
        using namespace VdMotion;
        // Reduced motion turns an animation into none at all, not into a shorter one. Without it
        // the animation passes through unchanged, and an absent one stays absent.
        QCOMPARE(respectingReduceMotion(hover(), true), std::nullopt);
        QCOMPARE(respectingReduceMotion(hover(), false), std::optional(hover()));
        QCOMPARE(respectingReduceMotion(std::nullopt, false), std::nullopt);
        QCOMPARE(hover(), (Animation {Curve::easeOut, 0.14}));
        QCOMPARE(panel(), (Animation {Curve::easeInOut, 0.22}));
    }

    // The shipped faces ship as two families ("Poppins", "Poppins Medium"):
    // they register as the regular and medium weights of one family, which
    // becomes the application's font. A missing face logs and is skipped.
    void poppinsRegistersOnceAsOneFamily()
    {
        // The expected warning has to be announced before the call that logs it. QTest also fails
        // the test if the message never arrives, so this checks the logging too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"fonts: face missing.*nowhere"_qs));
        QCOMPARE(PoppinsFont::registerFaces({u"/nowhere/Poppins-Medium.woff"_qs}), 0);

        // The return value is the number of faces registered by this call: two the first time,
        // none after that. The check holds as long as no earlier test in the process has
        // registered them.
        QCOMPARE(PoppinsFont::registerIfNeeded(), 2);
        QCOMPARE(PoppinsFont::registerIfNeeded(), 0);
        QVERIFY(QFontDatabase::families().contains(u"Poppins"_qs));
        // The medium file names its own family "Poppins Medium". If that name showed up here, the
        // face would have been registered without being renamed.
        QVERIFY(!QFontDatabase::families().contains(u"Poppins Medium"_qs));
        const QStringList styles = QFontDatabase::styles(u"Poppins"_qs);
        QVERIFY2(styles.contains(u"Regular"_qs) && styles.contains(u"Medium"_qs),
                 qPrintable(styles.join(u", ")));
        QCOMPARE(QGuiApplication::font().family(), u"Poppins"_qs);

        // A medium request draws with the medium face, not the regular one.
        QFont regular(u"Poppins"_qs);
        regular.setPixelSize(20);
        QFont medium = regular;
        medium.setWeight(QFont::Medium);
        // QRawFont stands for the face chosen for drawing, so its family and style names tell what
        // was matched and not just what was requested.
        const QRawFont regularFace = QRawFont::fromFont(regular);
        const QRawFont mediumFace = QRawFont::fromFont(medium);
        QCOMPARE(regularFace.familyName(), u"Poppins"_qs);
        QCOMPARE(mediumFace.familyName(), u"Poppins"_qs);
        QCOMPARE(regularFace.styleName(), u"Regular"_qs);
        QCOMPARE(mediumFace.styleName(), u"Medium"_qs);
        const QString text = u"Welcome to Vantor"_qs;
        // The medium face sets the same text wider at the same pixel size. Equal widths would mean
        // that one face served both weights.
        QVERIFY(QFontMetricsF(medium).horizontalAdvance(text)
                > QFontMetricsF(regular).horizontalAdvance(text));
    }

    void typeScale_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("weight");
        QTest::newRow("timestamp") << VdFont::vdTimestamp() << 12 << int(QFont::Normal);
        QTest::newRow("caption") << VdFont::vdCaption() << 13 << int(QFont::Normal);
        QTest::newRow("body") << VdFont::vdBody() << 15 << int(QFont::Normal);
        QTest::newRow("label") << VdFont::vdLabel() << 12 << int(QFont::Medium);
        QTest::newRow("agent name") << VdFont::vdAgentName() << 14 << int(QFont::Medium);
        QTest::newRow("headline") << VdFont::vdHeadline() << 17 << int(QFont::Medium);
        QTest::newRow("poppins medium is the application's font")
                << VdFont::poppinsMedium(20) << 20 << int(QFont::Medium);
    }
    void typeScale()
    {
        QFETCH(QFont, font);
        QFETCH(int, pixels);
        QFETCH(int, weight);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(int(font.weight()), weight);
        // In a full run the faces have been registered by poppinsRegistersOnceAsOneFamily(), so a
        // default QFont already carries the application's family.
        QCOMPARE(font.family(), QFont().family());
        // QFontInfo reports the family that was really matched, while family() above merely
        // repeats the request.
        QCOMPARE(QFontInfo(font).family(), u"Poppins"_qs);
    }

    // The faces' files: WOFF unpacks to an OpenType face whose names can be
    // replaced; damaged data gives nothing and never reads past its end.
    void faceFilesUnpackAndRename()
    {
        QFile file(PoppinsFont::faceFiles().at(1));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray woff = file.readAll();
        const auto sfnt = fontface::sfntData(woff);
        QVERIFY(sfnt);
        // The length is given because the signature contains zero bytes, at the first of which a
        // plain literal would end.
        QCOMPARE(sfnt->left(4), QByteArray("\x00\x01\x00\x00", 4));
        // This is why renaming is needed: the file calls itself the Regular style of a family
        // named "Poppins Medium", so unchanged it would register as a family of its own.
        QCOMPARE(fontface::faceNames(*sfnt),
                 std::optional(fontface::FaceNames {u"Poppins Medium"_qs, u"Regular"_qs}));
        // An OpenType face comes back as it is.
        QCOMPARE(fontface::sfntData(*sfnt), sfnt);
        const auto renamed = fontface::withNames(*sfnt, {u"Poppins"_qs, u"Medium"_qs});
        QVERIFY(renamed);
        QCOMPARE(fontface::faceNames(*renamed),
                 std::optional(fontface::FaceNames {u"Poppins"_qs, u"Medium"_qs}));
        // The tables stay word-aligned and the face loads as a font.
        QCOMPARE(renamed->size() % 4, 0);
        // Loading the renamed bytes shows that the font engine accepts the rebuilt file and reads
        // the new names, not just our own parser.
        const QRawFont raw(*renamed, 16);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), u"Poppins"_qs);
        QCOMPARE(raw.styleName(), u"Medium"_qs);
        // Too large once unpacked.
        QVERIFY(!fontface::sfntData(woff, 1024));
    }

    // The rows cut or alter a real WOFF file at known places. Its header takes 44 bytes, and then
    // follows one 20-byte entry per table: tag, offset, compressed length, original length and
    // checksum, four bytes each.
    void damagedFaceFiles_data()
    {
        QFile file(PoppinsFont::faceFiles().at(0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray woff = file.readAll();
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a font") << QByteArray("<html>not a font</html>");
        // All of the header is there, including the table count, but none of the entries it
        // promises.
        QTest::newRow("woff header only") << woff.left(44);
        QTest::newRow("woff cut in its tables") << woff.left(woff.size() / 2);
        QByteArray badOffset = woff;
        // Overwrites the offset in the first entry, at byte 48. The value is 16 short of 2^31, so
        // adding a table length of 16 or more would overflow a signed 32-bit sum. data() detaches
        // the copy, and woff stays intact.
        qToBigEndian<quint32>(0x7FFFFFF0, badOffset.data() + 44 + 4);
        QTest::newRow("table past the end") << badOffset;
        // The first table stored compressed gets its zlib data spoilt.
        QByteArray badZlib = woff;
        // The table count is a 16-bit big-endian number at byte 12 of the header.
        const int tables = qFromBigEndian<quint16>(woff.constData() + 12);
        for (int t = 0; t < tables; ++t) {
            const char *entry = woff.constData() + 44 + t * 20;
            const quint32 offset = qFromBigEndian<quint32>(entry + 4);
            // A table is compressed when its stored length is below its original length. With
            // equal lengths it is stored as it is, and spoiling it would not touch any zlib data.
            if (qFromBigEndian<quint32>(entry + 8) < qFromBigEndian<quint32>(entry + 12)) {
                // The zlib header is among the 16 overwritten bytes. Its low four bits must be 8
                // for deflate, and 0xA5 has 5 there, so unpacking fails at once.
                for (int i = 0; i < 16; ++i)
                    badZlib[offset + i] = char(0xA5);
                break;
            }
        }
        // If no compressed table had been found, the copy would still be a valid font and the row
        // would test nothing.
        QVERIFY(badZlib != woff);
        QTest::newRow("damaged compressed table") << badZlib;
        // The signature and a count of nine tables, then the end of the data. The length is given
        // because of the zero bytes.
        QByteArray sfntCut("\x00\x01\x00\x00\x00\x09", 6);
        QTest::newRow("sfnt without its records") << sfntCut;
    }
    void damagedFaceFiles()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!fontface::sfntData(data));
        // withNames() and faceNames() get the damaged bytes directly, without sfntData() in front,
        // so each has to refuse them by itself.
        QVERIFY(!fontface::withNames(data, {u"Poppins"_qs, u"Medium"_qs}));
        QVERIFY(!fontface::faceNames(data));
    }
};

QTEST_MAIN(TestDesignTheme)
#include "tst_design_theme.moc"

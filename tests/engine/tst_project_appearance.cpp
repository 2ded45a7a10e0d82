/*
 * Checks how a project gets its colour and icon: hex text is parsed and matched to one of seven
 * theme colours, thirty icons are mapped to glyph names, and the choices made per project are kept
 * as JSON text in a settings file. Tables of inputs cover the pure conversions. The store tests
 * drive ProjectAppearanceStore and count its signals, which tells a write to the settings from a
 * change in memory. Each store test or row takes a new settings file, so none sees another's
 * entries, and opening that file through a second Defaults shows what was really persisted.
 */
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectIcon.h"
#include "engine/projects/ProjectThemeColor.h"
#include "platform/Defaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

// The theme colours, the icons and the appearance kept on this computer.
class TestProjectAppearance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_file = 0;

    // Returns a path not handed out before: the counter is raised first, giving "1.ini", then
    // "2.ini" and so on. A test that reopens its file must keep the result, as a second call names
    // another file.
    QString freshSettings() { return m_dir.filePath(QString::number(++m_file) + u".ini"_qs); }

private Q_SLOTS:
    // Names and palette values are compared by position, so the order of allCases is fixed as
    // well: index 4, for example, must be "blue" with 0x3D82F0.
    void themeCases()
    {
        const QList<ProjectThemeColor> &cases = ProjectThemeColor::allCases();
        QStringList names;
        for (const ProjectThemeColor &c : cases)
            names.append(c.rawValue());
        QCOMPARE(names,
                 (QStringList {u"red"_qs, u"orange"_qs, u"yellow"_qs, u"green"_qs, u"blue"_qs,
                               u"purple"_qs, u"gray"_qs}));
        const QList<std::uint32_t> palette = {0xE5484D, 0xF2801A, 0xEAB308, 0x2EA36B,
                                              0x3D82F0, 0x8B5CF0, 0x8F8F98};
        // The comparison of names above has already proved that there are seven cases, so
        // palette[i] stays in range.
        for (qsizetype i = 0; i < cases.size(); ++i) {
            QCOMPARE(cases[i].palette(), palette[i]);
            // Each palette value is nearest to its own case.
            QCOMPARE(ProjectThemeColor::nearest(palette[i]), cases[i]);
            QCOMPARE(ProjectThemeColor::fromRawValue(names[i]), std::optional(cases[i]));
        }
        // Only the exact lower-case names.
        for (const QString &other : {u"Gray"_qs, u"grey"_qs, u"RED"_qs, u""_qs, u" red"_qs})
            QVERIFY2(!ProjectThemeColor::fromRawValue(other), qPrintable(other));
    }

    // Accepted text is exactly six ASCII hex digits in either case, with at most one leading "#"
    // and any white space around the whole. The result packs red, green and blue from high to low,
    // so "#1a2B3c" gives 0x1A2B3C.
    void parseHex_data()
    {
        QTest::addColumn<QString>("text");
        // Signed and wider than the 32-bit result, which leaves room for the marker -1.
        QTest::addColumn<qint64>("value"); // -1: none
        QTest::newRow("spaced") << u" #e5484d\n"_qs << qint64(0xE5484D);
        QTest::newRow("bare upper") << u"E5484D"_qs << qint64(0xE5484D);
        QTest::newRow("hash") << u"#E5484D"_qs << qint64(0xE5484D);
        QTest::newRow("mixed") << u"#1a2B3c"_qs << qint64(0x1A2B3C);
        QTest::newRow("three") << u"#ABC"_qs << qint64(-1);
        QTest::newRow("two hashes") << u"##E5484D"_qs << qint64(-1);
        QTest::newRow("eight") << u"#E5484D00"_qs << qint64(-1);
        QTest::newRow("not hex") << u"#12345G"_qs << qint64(-1);
        // Six characters long, so a length check alone lets it through, and a general number
        // parser may take the sign as part of a number.
        QTest::newRow("sign") << u"+12345"_qs << qint64(-1);
        QTest::newRow("minus") << u"-12345"_qs << qint64(-1);
        QTest::newRow("inner space") << u"12 345"_qs << qint64(-1);
        QTest::newRow("empty") << u""_qs << qint64(-1);
        QTest::newRow("hash only") << u"#"_qs << qint64(-1);
        // Six characters that Unicode classes as digits but that are not ASCII.
        QTest::newRow("full-width digits") << u"１２３４５６"_qs << qint64(-1);
    }
    void parseHex()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const auto parsed = ProjectThemeColor::parseHex(text);
        if (value < 0) {
            QVERIFY(!parsed);
            // Text that does not parse gives gray by rule, without any distance being measured.
            QCOMPARE(ProjectThemeColor::nearest(text), ProjectThemeColor(ProjectThemeColor::gray));
        } else {
            QCOMPARE(parsed, std::optional<std::uint32_t>(std::uint32_t(value)));
        }
    }

    // Matching is not by RGB distance. There #0000FF would be nearer to blue (61² + 130² + 15² =
    // 20846) than to purple (139² + 92² + 15² = 28010), yet purple is expected.
    void nearest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("red") << u" #e5484d\n"_qs << u"red"_qs;
        QTest::newRow("blue primary") << u"#0000FF"_qs << u"purple"_qs;
        QTest::newRow("web orange") << u"#FFA500"_qs << u"yellow"_qs;
        QTest::newRow("dark slate") << u"#1A2B3C"_qs << u"gray"_qs;
        QTest::newRow("garbage") << u"nope"_qs << u"gray"_qs;
    }
    void nearest()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ProjectThemeColor::nearest(text).rawValue(), expected);
    }

    void labConstants()
    {
        // White under D65 with these constants, and black.
        const auto white = ProjectThemeColor::labComponents(0xFFFFFF);
        QVERIFY(qAbs(white.l - 100.0) < 0.01);
        QVERIFY(qAbs(white.a) < 0.05);
        QVERIFY(qAbs(white.b) < 0.05);
        const auto black = ProjectThemeColor::labComponents(0x000000);
        QVERIFY(qAbs(black.l) < 1e-9);
        // A dark value uses the linear part of both curves.
        const auto dark = ProjectThemeColor::labComponents(0x010101);
        // One step of 255 is about 0.0039, below the point where the sRGB curve leaves its linear
        // part, so dividing by 12.92 is enough: c is about 0.0003035.
        const double c = (1.0 / 255.0) / 12.92;
        // The three weights add up to 1, so y equals c for a gray. That is still in the linear
        // part of the Lab curve and gives a lightness of about 0.274.
        const double y = 0.2126 * c + 0.7152 * c + 0.0722 * c;
        QVERIFY(qAbs(dark.l - (116.0 * (7.787 * y + 16.0 / 116.0) - 16.0)) < 1e-9);
    }

    // Colours given in another model are converted to RGB first, alpha is dropped, and an invalid
    // colour has no text at all instead of reading as black.
    void hexString_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("red") << rgb(255, 0, 0) << u"#FF0000"_qs;
        // A half becomes 0x80, which is 128, and not 127.
        QTest::newRow("half") << QColor::fromRgbF(0.5f, 0.0f, 1.0f) << u"#8000FF"_qs;
        QTest::newRow("alpha ignored") << QColor(26, 43, 60, 10) << u"#1A2B3C"_qs;
        QTest::newRow("hsv") << QColor::fromHsv(0, 255, 255) << u"#FF0000"_qs;
        QTest::newRow("cmyk") << QColor::fromCmyk(0, 255, 255, 0) << u"#FF0000"_qs;
        QTest::newRow("invalid") << QColor() << QString();
    }
    void hexString()
    {
        QFETCH(QColor, color);
        QFETCH(QString, expected);
        const auto text = ProjectThemeColor::hexString(color);
        if (expected.isEmpty())
            QVERIFY(!text);
        else
            QCOMPARE(text, std::optional(expected));
    }

    // The glyph list follows the order of ProjectIcons::all(). Glyph names cannot be derived from
    // the enumerators: folder is drawn with "folderKanban".
    void icons()
    {
        const QList<ProjectIcon> &all = ProjectIcons::all();
        // Also keeps glyphs[i] in range, as that list has thirty entries too.
        QCOMPARE(all.size(), 30);
        QCOMPARE(all.first(), ProjectIcon::folder);
        QCOMPARE(all.last(), ProjectIcon::target);
        const QStringList glyphs = {
                u"folderKanban"_qs, u"briefcase"_qs, u"house"_qs,         u"heart"_qs,
                u"star"_qs,         u"bookOpen"_qs,  u"graduationCap"_qs, u"code"_qs,
                u"palette"_qs,      u"camera"_qs,    u"music"_qs,         u"plane"_qs,
                u"coffee"_qs,       u"utensils"_qs,  u"dumbbell"_qs,      u"leaf"_qs,
                u"wallet"_qs,       u"gift"_qs,      u"lightbulb"_qs,     u"rocket"_qs,
                u"gamepad2"_qs,     u"globe"_qs,     u"chartLine"_qs,     u"users"_qs,
                u"flaskConical"_qs, u"penTool"_qs,   u"shoppingCart"_qs,  u"trees"_qs,
                u"notebookPen"_qs,  u"target"_qs};
        for (qsizetype i = 0; i < all.size(); ++i) {
            QCOMPARE(ProjectIcons::glyph(all[i]), glyphs[i]);
            QCOMPARE(ProjectIcons::fromRawValue(ProjectIcons::rawValue(all[i])),
                     std::optional(all[i]));
        }
        QCOMPARE(ProjectIcons::rawValue(ProjectIcon::graduationCap), u"graduationCap"_qs);
        // Raw values are matched in exact case and in full length, so neither a capital nor a
        // longer word that starts the same is accepted.
        QVERIFY(!ProjectIcons::fromRawValue(u"Rocket"_qs));
        QVERIFY(!ProjectIcons::fromRawValue(u"rocketship"_qs));
    }

    // A colour is looked up in three steps: a custom colour that parses, then a theme colour by
    // exact name, then gray. An icon has one step before it falls back to the folder.
    void resolving()
    {
        platform::Defaults defaults(freshSettings());
        ProjectAppearanceStore store(defaults);
        const QColor gray = rgb(143, 143, 152);
        QCOMPARE(store.icon(u"P"_qs), ProjectIcon::folder);
        // "Red" fails for its capital alone; an unknown name, an empty one and an absent one end
        // at the same gray, 0x8F8F98.
        for (const std::optional<QString> &name :
             {std::optional<QString>(u"Red"_qs), std::optional<QString>(u"teal"_qs),
              std::optional<QString>(u""_qs), std::optional<QString>()})
            QCOMPARE(store.color(u"P"_qs, name), gray);
        QCOMPARE(store.color(u"P"_qs, u"blue"_qs), rgb(61, 130, 240));

        // The custom colour wins over the theme colour until it is cleared.
        store.setCustomColor(u"#112233"_qs, u"P"_qs);
        QCOMPARE(store.color(u"P"_qs, u"blue"_qs), rgb(0x11, 0x22, 0x33));
        store.setCustomColor(std::nullopt, u"P"_qs);
        QCOMPARE(store.color(u"P"_qs, u"blue"_qs), rgb(61, 130, 240));

        // Entries that do not read fall back.
        store.setIconNamesByProjectID({{u"P"_qs, u"Rocket"_qs}, {u"Q"_qs, u"rocketship"_qs}});
        // Whole-map assignment takes the text as it is, so a bad entry gets as far as the lookup.
        // There it is passed over and green, 0x2EA36B, applies instead of gray.
        store.setCustomColorHexByProjectID({{u"P"_qs, u"#zzzzzz"_qs}});
        QCOMPARE(store.icon(u"P"_qs), ProjectIcon::folder);
        QCOMPARE(store.icon(u"Q"_qs), ProjectIcon::folder);
        QCOMPARE(store.color(u"P"_qs, u"green"_qs), rgb(46, 163, 107));
    }

    // Follows two signals: mapWritten, which carries the key of the map that was saved, and
    // customColorsChanged. Calls that leave the content as it was must raise neither.
    void writesOnlyRealChanges()
    {
        platform::Defaults defaults(freshSettings());
        ProjectAppearanceStore store(defaults);
        QSignalSpy writes(&store, &ProjectAppearanceStore::mapWritten);
        QSignalSpy colors(&store, &ProjectAppearanceStore::customColorsChanged);
        const QString colorKey = ProjectAppearanceStore::customColorKey.toString();
        const QString iconKey = ProjectAppearanceStore::iconKey.toString();

        // The text is trimmed, put in upper case and given its "#" before it is stored and
        // compared. That is why "1a2b3c" a few lines down counts as the same colour and is not
        // written.
        store.setCustomColor(u"  #1a2b3c\n"_qs, u"P"_qs);
        QCOMPARE(store.customColorHexByProjectID().value(u"P"_qs), u"#1A2B3C"_qs);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.last().first().toString(), colorKey);
        store.setCustomColor(u"1a2b3c"_qs, u"P"_qs);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(colors.size(), 1);

        // A text that is no colour clears once, then nothing is left to clear.
        for (const QString &bad :
             {u"#abc"_qs, u"#1a2b3c4d"_qs, u"##1a2b3c"_qs, u"#12345g"_qs, u""_qs}) {
            // Gives each round something to clear. The count is taken after this write, so the
            // first bad text adds one and the repeated one adds none.
            store.setCustomColor(u"#445566"_qs, u"P"_qs);
            const qsizetype before = writes.size();
            store.setCustomColor(bad, u"P"_qs);
            QCOMPARE(writes.size(), before + 1);
            QVERIFY(!store.customColorHexByProjectID().contains(u"P"_qs));
            store.setCustomColor(bad, u"P"_qs);
            QCOMPARE(writes.size(), before + 1);
        }

        writes.clear();
        store.setIcon(ProjectIcon::rocket, u"P"_qs);
        store.setIcon(ProjectIcon::rocket, u"P"_qs);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.last().first().toString(), iconKey);
        store.setIcon(ProjectIcon::leaf, u"P"_qs);
        QCOMPARE(writes.size(), 2);

        // An icon and no custom colour: only the icon map is written.
        writes.clear();
        // The loop above ended with the custom colour of P cleared, so the icon is all that is
        // left to remove.
        store.removeAppearance(u"P"_qs);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.last().first().toString(), iconKey);
        store.removeAppearance(u"P"_qs);
        QCOMPARE(writes.size(), 1);

        // Whole-map assignment announces only a difference and writes nothing.
        QSignalSpy icons(&store, &ProjectAppearanceStore::iconNamesChanged);
        store.setIconNamesByProjectID(store.iconNamesByProjectID());
        QCOMPARE(icons.size(), 0);
        store.setIconNamesByProjectID({{u"X"_qs, u"star"_qs}});
        QCOMPARE(icons.size(), 1);
        // Still the one write from removeAppearance: neither assignment reached the settings.
        QCOMPARE(writes.size(), 1);
    }

    void survivesANewStore()
    {
        const QString file = freshSettings();
        {
            platform::Defaults defaults(file);
            ProjectAppearanceStore store(defaults);
            store.setIcon(ProjectIcon::graduationCap, u"A"_qs);
            store.setCustomColor(u"#e5484d"_qs, u"A"_qs);
            store.setIcon(ProjectIcon::code, u"B"_qs);
            // Compact JSON object text under each key.
            QCOMPARE(defaults.string(ProjectAppearanceStore::customColorKey.toString()),
                     std::optional<QString>(u"{\"A\":\"#E5484D\"}"_qs));
        }
        platform::Defaults defaults(file);
        ProjectAppearanceStore store(defaults);
        QCOMPARE(store.icon(u"A"_qs), ProjectIcon::graduationCap);
        QCOMPARE(store.icon(u"B"_qs), ProjectIcon::code);
        QCOMPARE(store.color(u"A"_qs, u"blue"_qs), rgb(0xE5, 0x48, 0x4D));
    }

    // Damage is judged at two levels. Inside a JSON object, a value that is not a string costs
    // just its own entry; anything that is not the text of a JSON object gives an empty map.
    void loadingFaults_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("kept"); // "id=value"
        QTest::newRow("one number")
                << QVariant(u"{\"A\":\"#112233\",\"B\":5}"_qs) << QStringList {u"A=#112233"_qs};
        QTest::newRow("null and array")
                << QVariant(u"{\"A\":null,\"B\":[1],\"C\":\"#ABCDEF\",\"D\":{}}"_qs)
                << QStringList {u"C=#ABCDEF"_qs};
        QTest::newRow("array") << QVariant(u"[\"#112233\"]"_qs) << QStringList {};
        QTest::newRow("broken") << QVariant(u"{\"A\":"_qs) << QStringList {};
        // The length is given because the bytes contain a zero, at which a plain C string would
        // end after two bytes.
        QTest::newRow("binary") << QVariant(QByteArray("\xff\xfe\x00garbage", 10))
                                << QStringList {};
        QTest::newRow("number") << QVariant(12) << QStringList {};
        QTest::newRow("list") << QVariant(QStringList {u"a"_qs, u"b"_qs}) << QStringList {};
    }
    void loadingFaults()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, kept);
        const QString file = freshSettings();
        {
            platform::Defaults defaults(file);
            // Written past the store, under its own keys, as the store itself would not produce
            // such values.
            defaults.setValue(ProjectAppearanceStore::customColorKey.toString(), stored);
            defaults.setValue(ProjectAppearanceStore::iconKey.toString(), stored);
            // Pushes the values to the file before a second Defaults opens it.
            QVERIFY(defaults.sync());
        }
        platform::Defaults defaults(file);
        ProjectAppearanceStore store(defaults);
        QStringList colors;
        for (auto it = store.customColorHexByProjectID().begin();
             it != store.customColorHexByProjectID().end(); ++it)
            colors.append(it.key() + u'=' + it.value());
        // Sorted so that the comparison does not depend on the order of the map.
        colors.sort();
        QCOMPARE(colors, kept);
        // Icons under the same garbage: unknown names fall back to the folder.
        QCOMPARE(store.icon(u"A"_qs), ProjectIcon::folder);
        // The next write keeps what was kept.
        store.setCustomColor(u"#010203"_qs, u"Z"_qs);
        platform::Defaults reread(file);
        ProjectAppearanceStore again(reread);
        // The entries that survived plus the new one for Z: in the "one number" row that is 1 + 1
        // = 2.
        QCOMPARE(again.customColorHexByProjectID().size(), kept.size() + 1);
    }
};

QTEST_GUILESS_MAIN(TestProjectAppearance)
#include "tst_project_appearance.moc"

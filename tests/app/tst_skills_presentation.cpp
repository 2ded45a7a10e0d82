// What the Skills page shows of its records: secrets status, context menus
// and pane buttons by category, the search rule, and the marketplace pane's
// texts (verdicts, grouped counts, the registry link, facts, author line).

#include "app/shell/AppSetup.h"
#include "app/skills/SkillsPresentation.h"

#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace vantor::app::SkillsPresentation;
using Action = MenuEntry::Action;

// QTest columns carry their values through Qt's meta-type system, so both enums used as columns
// below are declared to it. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(vantor::app::InstalledSkillCategory)
Q_DECLARE_METATYPE(vantor::app::SkillSecretsStatus)

namespace {

// Builds a declared secret whose label follows from its key: "A" gets the label "A label". The
// status cases vary only the key and the required flag.
SecretSpec spec(const QString &key, bool required = true)
{
    return SecretSpec {key, key + u" label"_qs, required};
}

// Reduces a menu to its actions, order and separators included, so that one comparison covers the
// whole menu. The destructive flag is lost here and is checked separately.
QList<Action> actionsOf(const QList<MenuEntry> &entries)
{
    QList<Action> out;
    for (const MenuEntry &entry : entries)
        out.append(entry.action);
    return out;
}

// The barest listing the tests start from: slug, name and author, with the optional facts left
// unset. Each test then adds just the fields whose effect it checks.
MarketplaceEntryDetail listing()
{
    MarketplaceEntryDetail detail;
    detail.slug = u"pdf-tools"_qs;
    detail.name = u"pdf-tools"_qs;
    detail.author = u"docsmith"_qs;
    return detail;
}

} // namespace

// Qt Test runs a slot once for each row of the slot of the same name ending in _data. These tests
// call the presentation functions directly, so no engine or window is needed.
class TestSkillsPresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. Without a translator qtTrId returns the bare id, which has
    // no %1 for author or version, so the author line comparisons would no longer see what was
    // filled in.
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
    }

    void secretsStatus_data()
    {
        // Both lists are optional columns, which lets a row tell an absent list from an empty one.
        QTest::addColumn<std::optional<QList<SecretSpec>>>("declared");
        QTest::addColumn<std::optional<QStringList>>("configured");
        QTest::addColumn<SkillSecretsStatus>("status");
        using Specs = std::optional<QList<SecretSpec>>;
        using Keys = std::optional<QStringList>;
        QTest::newRow("no list") << Specs() << Keys() << SkillSecretsStatus::ready;
        QTest::newRow("empty list") << Specs(QList<SecretSpec>()) << Keys(QStringList {u"A"_qs})
                                    << SkillSecretsStatus::ready;
        // The configured keys come in the opposite order to the declared ones, so the result may
        // not depend on order.
        QTest::newRow("all configured, one not required")
                << Specs(QList {spec(u"A"_qs), spec(u"B"_qs, false)})
                << Keys(QStringList {u"B"_qs, u"A"_qs}) << SkillSecretsStatus::configured;
        QTest::newRow("one missing") << Specs(QList {spec(u"A"_qs), spec(u"B"_qs)})
                                     << Keys(QStringList {u"A"_qs}) << SkillSecretsStatus::required;
        // The required flag does not excuse an unset secret: a single secret declared with
        // required = false still gives the status "required".
        QTest::newRow("missing one not required")
                << Specs(QList {spec(u"A"_qs, false)}) << Keys(QStringList {})
                << SkillSecretsStatus::required;
        // An absent configured list counts as nothing configured, not as unknown.
        QTest::newRow("absent configured list")
                << Specs(QList {spec(u"A"_qs)}) << Keys() << SkillSecretsStatus::required;
        QTest::newRow("keys compare exactly")
                << Specs(QList {spec(u"Token"_qs)}) << Keys(QStringList {u"token"_qs})
                << SkillSecretsStatus::required;
    }

    void secretsStatus()
    {
        QFETCH(std::optional<QList<SecretSpec>>, declared);
        QFETCH(std::optional<QStringList>, configured);
        QFETCH(SkillSecretsStatus, status);
        SkillSummary skill;
        skill.name = u"s"_qs;
        skill.requiredSecrets = declared;
        skill.configuredSecrets = configured;
        // The qualification is needed: inside this class the plain name finds the test slot, not
        // the function under test.
        QCOMPARE(SkillsPresentation::secretsStatus(skill), status);
    }

    void contextMenuAndPaneButtons_data()
    {
        QTest::addColumn<InstalledSkillCategory>("category");
        QTest::addColumn<SkillSecretsStatus>("status");
        QTest::addColumn<QList<Action>>("menu");
        // edit, view details, secrets, uninstall
        QTest::addColumn<QList<bool>>("buttons");
        const auto B = InstalledSkillCategory::bundled;
        const auto L = InstalledSkillCategory::localUserCreated;
        const auto M = InstalledSkillCategory::marketplaceManaged;
        const auto ready = SkillSecretsStatus::ready;
        const auto required = SkillSecretsStatus::required;
        const auto configured = SkillSecretsStatus::configured;
        // With neither edit, secrets nor uninstall on offer the menu is wholly empty; no lone
        // separator is left behind.
        QTest::newRow("bundled, ready: no entries")
                << B << ready << QList<Action> {} << QList {false, false, false, false};
        QTest::newRow("bundled, required: secrets only")
                << B << required << QList {Action::configureSecrets}
                << QList {false, false, true, false};
        // The separator divides uninstall from the entries before it, so it appears only when
        // there are both.
        QTest::newRow("local, ready: edit, separator, uninstall")
                << L << ready << QList {Action::edit, Action::separator, Action::uninstall}
                << QList {true, false, false, true};
        QTest::newRow("local, configured") << L << configured
                                           << QList {Action::edit, Action::configureSecrets,
                                                     Action::separator, Action::uninstall}
                                           << QList {true, false, true, true};
        // Uninstall has nothing above it here, hence no separator. Viewing details is offered as a
        // pane button and has no menu entry.
        QTest::newRow("marketplace, ready: uninstall alone")
                << M << ready << QList {Action::uninstall} << QList {false, true, false, true};
        // The secrets entry appears for "required" and "configured" alike; only "ready" leaves it
        // out.
        QTest::newRow("marketplace, required")
                << M << required
                << QList {Action::configureSecrets, Action::separator, Action::uninstall}
                << QList {false, true, true, true};
    }

    void contextMenuAndPaneButtons()
    {
        QFETCH(InstalledSkillCategory, category);
        QFETCH(SkillSecretsStatus, status);
        QFETCH(QList<Action>, menu);
        QFETCH(QList<bool>, buttons);
        const QList<MenuEntry> entries = installedMenu(category, status);
        QCOMPARE(actionsOf(entries), menu);
        // The equality works both ways: uninstall must be marked destructive, and edit, secrets
        // and separator entries must not be.
        for (const MenuEntry &entry : entries)
            QCOMPARE(entry.destructive, entry.action == Action::uninstall);
        const PaneButtons shown = installedPaneButtons(category, status);
        // The extra parentheses keep the macro from splitting the braced list at its commas. The
        // order must match that of the buttons column.
        QCOMPARE((QList {shown.edit, shown.viewDetails, shown.configureSecrets, shown.uninstall}),
                 buttons);
    }

    void search_data()
    {
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<bool>("found");
        // The skill "pdf-tools", "Merge, split and fill forms".
        QTest::newRow("capitals") << u"PDF"_qs << true;
        // The query is looked for as one piece, and "pdf tools" with a space does not occur in
        // "pdf-tools".
        QTest::newRow("words are not split") << u"pdf tools"_qs << false;
        QTest::newRow("in the description") << u"SPLIT AND"_qs << true;
        // Trimming leaves an empty query, which matches, so blank input does not hide the skill.
        QTest::newRow("blank") << u" \n\t"_qs << true;
        QTest::newRow("trimmed") << u"  tools \n"_qs << true;
        // Case is ignored but accents are not: "ó" does not match the "o" in "tools".
        QTest::newRow("diacritics count") << u"tóols"_qs << false;
    }

    void search()
    {
        QFETCH(QString, searchText);
        QFETCH(bool, found);
        // The query is trimmed first and then matched against the name and the description; a hit
        // in either is enough.
        QCOMPARE(matches(trimmedQuery(searchText), u"pdf-tools"_qs,
                         u"Merge, split and fill forms"_qs),
                 found);
    }

    void securityLine_data()
    {
        QTest::addColumn<std::optional<SecurityScan>>("scan");
        QTest::addColumn<QString>("line");
        QTest::newRow("no scan") << std::optional<SecurityScan>()
                                 << u"VirusTotal: — · Yarnbeck: —"_qs;
        // A scan without verdicts reads the same as no scan at all, and its third field does not
        // show in the line.
        QTest::newRow("no verdicts")
                << std::optional(SecurityScan {std::nullopt, std::nullopt, u"2026-01-01"_qs})
                << u"VirusTotal: — · Yarnbeck: —"_qs;
        // Each word gets a capital and the rest goes to lower case, so "NO FINDINGS" becomes "No
        // Findings".
        QTest::newRow("capitalised word by word")
                << std::optional(SecurityScan {u"clean"_qs, u"NO FINDINGS"_qs, std::nullopt})
                << u"VirusTotal: Clean · Yarnbeck: No Findings"_qs;
        QTest::newRow("one verdict")
                << std::optional(SecurityScan {std::nullopt, u"mALICIOUS"_qs, std::nullopt})
                << u"VirusTotal: — · Yarnbeck: Malicious"_qs;
    }

    void securityLine()
    {
        QFETCH(std::optional<SecurityScan>, scan);
        QFETCH(QString, line);
        QCOMPARE(SkillsPresentation::securityLine(scan), line);
    }

    void groupedCounts()
    {
        // The locale is passed in rather than taken from the system, so the expected separators
        // hold on any machine.
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(groupedCount(0, us), u"0"_qs);
        QCOMPARE(groupedCount(1234567, us), u"1,234,567"_qs);
        QCOMPARE(groupedCount(1234567, QLocale(QLocale::German, QLocale::Germany)),
                 u"1.234.567"_qs);
        // A locale that omits grouping by default still groups.
        QLocale plain = us;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        QCOMPARE(groupedCount(4821, plain), u"4,821"_qs);
    }

    void registryLink_data()
    {
        QTest::addColumn<std::optional<QString>>("homepage");
        QTest::addColumn<QString>("link");
        QTest::newRow("absent") << std::optional<QString>() << QString();
        // A homepage that is set but empty is treated like an absent one.
        QTest::newRow("empty") << std::optional(QString()) << QString();
        QTest::newRow("https") << std::optional(u"https://pondrix.example/s/pdf"_qs)
                               << u"https://pondrix.example/s/pdf"_qs;
        QTest::newRow("http") << std::optional(u"http://example.com"_qs)
                              << u"http://example.com"_qs;
        QTest::newRow("relative") << std::optional(u"/skills/pdf"_qs) << QString();
        // This has an accepted scheme but an empty host, since the third slash already begins the
        // path.
        QTest::newRow("no host") << std::optional(u"https:///x"_qs) << QString();
        // This row and the next two have schemes other than http and https, which give no link
        // however well formed the text is.
        QTest::newRow("file") << std::optional(u"file:///etc/passwd"_qs) << QString();
        QTest::newRow("script") << std::optional(u"javascript:alert(1)"_qs) << QString();
        QTest::newRow("custom scheme") << std::optional(u"quillmar://oauth/done"_qs) << QString();
        // The space makes the host invalid, so the text is dropped rather than repaired.
        QTest::newRow("not a URL") << std::optional(u"https://exa mple.com"_qs) << QString();
    }

    void registryLink()
    {
        QFETCH(std::optional<QString>, homepage);
        QFETCH(QString, link);
        const std::optional<QUrl> url = SkillsPresentation::registryLink(homepage);
        // No link is mapped to an empty string so that both outcomes fit the one text column.
        QCOMPARE(url ? url->toString() : QString(), link);
    }

    void factsAndAuthorLine()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        MarketplaceEntryDetail bare = listing();
        QList<FactRow> rows = factRows(bare, us);
        // Unset facts get no row at all, but the security row stays even without a scan.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].labelKey, QByteArray("Skills.Detail.Section.Security"));

        MarketplaceEntryDetail full = listing();
        full.version = u"2.3.1"_qs;
        full.license = u"MIT"_qs;
        // Zero is a known count and gets a row reading "0"; only an unset count is left out.
        full.downloads = 0;
        full.stars = 1234567;
        rows = factRows(full, us);
        QStringList values;
        for (const FactRow &row : rows)
            values.append(row.value);
        // Comparing the values as a list also fixes the row order: version, license, downloads,
        // stars, security.
        QCOMPARE(values,
                 (QStringList {u"2.3.1"_qs, u"MIT"_qs, u"0"_qs, u"1,234,567"_qs,
                               u"VirusTotal: — · Yarnbeck: —"_qs}));

        // The installed form names the version; without one, or uninstalled,
        // only the author.
        QCOMPARE(authorLine(full), qtTrId("Skills.Detail.AuthorFormat").arg(u"docsmith"_qs));
        full.installed = true;
        // The installed format takes the author first and the version second.
        QCOMPARE(authorLine(full),
                 qtTrId("Skills.Detail.InstalledByFormat").arg(u"docsmith"_qs, u"2.3.1"_qs));
        full.version.reset();
        QCOMPARE(authorLine(full), qtTrId("Skills.Detail.AuthorFormat").arg(u"docsmith"_qs));

        // An uninstalled listing never shows its preview.
        MarketplaceEntryDetail previewed = listing();
        previewed.preview = u"# pdf"_qs;
        // The same listing is asked twice with only the installed flag changed, so the flag alone
        // decides whether the preview gets through.
        QCOMPARE(storeDetailForView(previewed, us).preview, QString());
        previewed.installed = true;
        QCOMPARE(storeDetailForView(previewed, us).preview, u"# pdf"_qs);
    }
};

// Creates a QCoreApplication without a GUI, which initTestCase needs for its translators. The moc
// file is included because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestSkillsPresentation)
#include "tst_skills_presentation.moc"

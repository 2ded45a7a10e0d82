/*
 * Turns skill records, list flags and page numbers into the labels, colours, menus, buttons and
 * states a view shows, and holds no state between calls. An installed skill is first reduced to a
 * category and a secrets status; the menu and the detail pane's buttons are both chosen from that
 * pair, and installedSkillForView gathers the results into one value. storeDetailForView does the
 * same for a marketplace entry from its fact rows, author line and checked link. Some functions
 * return translation keys and others finished text, so a caller has to know which it holds before
 * showing it.
 */
#include "app/skills/SkillsPresentation.h"

#include <QSet>

namespace vantor::app::SkillsPresentation {

// Ready means that the skill declares no secrets, not that they are filled in; the menu and the
// pane buttons rely on this to leave out the secrets action.
SkillSecretsStatus secretsStatus(const SkillSummary &skill)
{
    if (!skill.requiredSecrets || skill.requiredSecrets->isEmpty())
        return SkillSecretsStatus::ready;
    // An absent list counts as nothing configured. If a skill declares A and B and only A is
    // configured, the loop stops at B with required; configured keys the skill doesn't declare
    // have no effect.
    const QStringList configured = skill.configuredSecrets.value_or(QStringList());
    const QSet<QString> keys(configured.cbegin(), configured.cend());
    for (const SecretSpec &spec : *skill.requiredSecrets) {
        if (!keys.contains(spec.key))
            return SkillSecretsStatus::required;
    }
    return SkillSecretsStatus::configured;
}

// Returns a fixed, untranslated word. The local case leaves the switch and shares the final
// return, which also covers a value outside the enumerators; categoryTint and the category form of
// sourceKey are built the same way.
QString categoryName(InstalledSkillCategory category)
{
    switch (category) {
    case InstalledSkillCategory::bundled:
        return u"bundled"_qs;
    case InstalledSkillCategory::marketplaceManaged:
        return u"marketplace"_qs;
    case InstalledSkillCategory::localUserCreated:
        break;
    }
    return u"local"_qs;
}

QString statusName(SkillSecretsStatus status)
{
    switch (status) {
    case SkillSecretsStatus::configured:
        return u"configured"_qs;
    case SkillSecretsStatus::required:
        return u"required"_qs;
    case SkillSecretsStatus::ready:
        break;
    }
    return u"ready"_qs;
}

QColor categoryTint(InstalledSkillCategory category)
{
    switch (category) {
    case InstalledSkillCategory::bundled:
        return QColor::fromRgbF(0.78f, 0.68f, 0.85f);
    case InstalledSkillCategory::marketplaceManaged:
        return QColor::fromRgbF(1.0f, 0.78f, 0.40f);
    case InstalledSkillCategory::localUserCreated:
        break;
    }
    return QColor::fromRgbF(0.55f, 0.85f, 0.72f);
}

QByteArray sourceKey(InstalledSkillCategory category)
{
    switch (category) {
    case InstalledSkillCategory::bundled:
        return "Skills.Source.Bundled";
    case InstalledSkillCategory::marketplaceManaged:
        return "Skills.Source.Marketplace";
    case InstalledSkillCategory::localUserCreated:
        break;
    }
    return "Skills.Source.Local";
}

// The official install source is tested first, so it wins over whatever category the skill falls
// in. Only the source label changes: the tint, menu and buttons still follow the category.
QByteArray sourceKey(const SkillSummary &skill)
{
    if (skill.installSource == u"official"_qs)
        return "Skills.Tab.Official";
    return sourceKey(SkillsViewModel::installedCategory(skill));
}

// An absent flag counts as not disabled, so the skill shows as enabled.
bool isEnabledForDefaultAgent(const SkillSummary &skill)
{
    return !skill.defaultAgentDisabled.value_or(false);
}

QString trimmedQuery(const QString &searchText)
{
    return searchText.trimmed();
}

// The query is used as given, so pass it through trimmedQuery first: a lone space is not empty and
// would match only texts that contain a space.
bool matches(const QString &query, const QString &name, const QString &description)
{
    if (query.isEmpty())
        return true;
    return name.contains(query, Qt::CaseInsensitive)
            || description.contains(query, Qt::CaseInsensitive);
}

// A bundled skill gets no uninstall entry, and without declared secrets its menu is empty, so
// callers must cope with an empty list.
QList<MenuEntry> installedMenu(InstalledSkillCategory category, SkillSecretsStatus status)
{
    using Action = MenuEntry::Action;
    const MenuEntry secrets {Action::configureSecrets, "Skills.Secrets.ConfigureMenu", u"key"_qs,
                             false};
    const MenuEntry separator {};
    const MenuEntry uninstall {Action::uninstall, "Skills.Detail.Uninstall", u"trash"_qs, true};
    const bool declaresSecrets = status != SkillSecretsStatus::ready;
    QList<MenuEntry> entries;
    switch (category) {
    case InstalledSkillCategory::bundled:
        if (declaresSecrets)
            entries.append(secrets);
        break;
    case InstalledSkillCategory::localUserCreated:
        entries.append({Action::edit, "Skills.Installed.Edit", u"pencil"_qs, false});
        if (declaresSecrets)
            entries.append(secrets);
        entries.append(separator);
        entries.append(uninstall);
        break;
    case InstalledSkillCategory::marketplaceManaged:
        // The separator comes only with the secrets entry, so that it never opens the menu: the
        // result is secrets, separator, uninstall, or uninstall alone. A local skill always has
        // Edit above its separator and needs no such check.
        if (declaresSecrets) {
            entries.append(secrets);
            entries.append(separator);
        }
        entries.append(uninstall);
        break;
    }
    return entries;
}

QVariantList menuForView(const QList<MenuEntry> &entries)
{
    QVariantList out;
    for (const MenuEntry &entry : entries) {
        QString action;
        // The view receives the action as a word instead of the enum value, so these words must
        // stay equal to the ones it compares with.
        switch (entry.action) {
        case MenuEntry::Action::edit:
            action = u"edit"_qs;
            break;
        case MenuEntry::Action::configureSecrets:
            action = u"secrets"_qs;
            break;
        case MenuEntry::Action::uninstall:
            action = u"uninstall"_qs;
            break;
        case MenuEntry::Action::separator:
            action = u"separator"_qs;
            break;
        }
        out.append(QVariantMap {
                {u"action"_qs, action},
                {u"title"_qs,
                 entry.titleKey.isEmpty() ? QString() : qtTrId(entry.titleKey.constData())},
                {u"iconName"_qs, entry.iconName},
                {u"destructive"_qs, entry.destructive}});
    }
    return out;
}

// Keeps the same rules as installedMenu for edit, secrets and uninstall; change both together, or
// the pane and the menu will offer different actions for one skill.
PaneButtons installedPaneButtons(InstalledSkillCategory category, SkillSecretsStatus status)
{
    PaneButtons buttons;
    buttons.edit = category == InstalledSkillCategory::localUserCreated;
    buttons.viewDetails = category == InstalledSkillCategory::marketplaceManaged;
    buttons.configureSecrets = status != SkillSecretsStatus::ready;
    buttons.uninstall = category != InstalledSkillCategory::bundled;
    return buttons;
}

// A missing verdict gives a dash, while a present but empty one matches no known word and comes
// back as empty text.
QString verdictText(const std::optional<QString> &verdict)
{
    if (!verdict)
        return u"—"_qs;
    // The scanners' usual words, in the person's language; any other comes
    // as the scanner wrote it, capitalised.
    const QString known = verdict->simplified().toLower();
    if (known == u"clean")
        return qtTrId("Clean");
    if (known == u"no findings")
        return qtTrId("No Findings");
    if (known == u"pending")
        return qtTrId("Pending");
    if (known == u"suspicious")
        return qtTrId("Suspicious");
    if (known == u"malicious")
        return qtTrId("Malicious");
    // Starts again from the original verdict, so its inner spacing survives. A space, hyphen,
    // underscore or slash makes the next character a word start: "LOW-risk/adware" becomes
    // "Low-Risk/Adware". A leading digit uses up the word start, so "3rd party" becomes "3rd
    // Party".
    QString out = verdict->toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isSpace() || c == u'-' || c == u'_' || c == u'/') {
            wordStart = true;
        } else if (wordStart) {
            out[i] = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

// Without a scan both verdicts are passed as absent, so the line still names both scanners, each
// followed by a dash.
QString securityLine(const std::optional<SecurityScan> &scan)
{
    const std::optional<QString> none;
    return u"VirusTotal: "_qs + verdictText(scan ? scan->virustotal : none) + u" · Yarnbeck: "_qs
            + verdictText(scan ? scan->yarnbeck : none);
}

QString groupedCount(qint64 count, const QLocale &locale)
{
    QLocale grouped = locale;
    // Clears the flag on a copy, leaving the caller's locale as it was. The C locale omits group
    // separators by default; with the flag cleared, 1234567 is grouped as 1,234,567 there too.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(count);
}

std::optional<QUrl> registryLink(const std::optional<QString> &homepage)
{
    if (!homepage)
        return std::nullopt;
    // Strict mode makes a malformed address invalid instead of repairing it. An address without a
    // scheme then fails as relative, and one without a host is refused before the scheme is looked
    // at.
    const QUrl url(homepage->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return url;
}

QString authorLine(const MarketplaceListing &listing)
{
    // An installed listing without a version falls back to the plain author text. The two-argument
    // arg fills both places in one pass, so a "%2" inside the author's name is not replaced by the
    // version.
    if (listing.installed && listing.version)
        return qtTrId("Skills.Detail.InstalledByFormat").arg(listing.author, *listing.version);
    return qtTrId("Skills.Detail.AuthorFormat").arg(listing.author);
}

QList<FactRow> factRows(const MarketplaceListing &listing, const QLocale &locale)
{
    QList<FactRow> rows;
    if (listing.version)
        rows.append({"Skills.Detail.Section.Version", *listing.version});
    if (listing.license)
        rows.append({"Skills.Detail.Section.License", *listing.license});
    // Tests presence, not value: a count of 0 still gets a row, and only an absent one is left
    // out. The security row is added in every case, so the list is never empty.
    if (listing.downloads)
        rows.append({"Skills.Detail.Section.Downloads", groupedCount(*listing.downloads, locale)});
    if (listing.stars)
        rows.append({"Skills.Detail.Section.Stars", groupedCount(*listing.stars, locale)});
    rows.append({"Skills.Detail.Section.Security", securityLine(listing.security)});
    return rows;
}

InstalledSkillDetail installedSkillForView(const SkillSummary &skill)
{
    const InstalledSkillCategory category = SkillsViewModel::installedCategory(skill);
    const SkillSecretsStatus status = secretsStatus(skill);
    const PaneButtons buttons = installedPaneButtons(category, status);
    return {
            .name = skill.name,
            .description = skill.description,
            .category = categoryName(category),
            .tint = categoryTint(category),
            .sourceKey = QString::fromLatin1(sourceKey(skill)),
            .enabled = isEnabledForDefaultAgent(skill),
            .secretsStatus = statusName(status),
            .showsEdit = buttons.edit,
            .showsViewDetails = buttons.viewDetails,
            .showsConfigureSecrets = buttons.configureSecrets,
            .showsUninstall = buttons.uninstall,
    };
}

// Labels are translated first and then uppercased by the given locale's rules, which matters for
// letters such as the Turkish i. A homepage that registryLink refuses becomes an empty link
// string.
StoreSkillDetail storeDetailForView(const MarketplaceEntryDetail &detail, const QLocale &locale)
{
    QList<SkillFact> facts;
    for (const FactRow &row : factRows(detail, locale))
        facts.append(
                {.label = locale.toUpper(qtTrId(row.labelKey.constData())), .value = row.value});
    const std::optional<QUrl> link = registryLink(detail.homepage);
    return {
            .slug = detail.slug,
            .name = detail.name,
            .description = detail.description,
            .authorLine = authorLine(detail),
            .installed = detail.installed,
            .link = link ? link->toString() : QString(),
            // An uninstalled listing never shows its preview.
            .preview = detail.installed ? detail.preview : QString(),
            .facts = std::move(facts),
    };
}

OfficialSkillDetail officialSkillForView(const DownloadableSkill &skill)
{
    return {.name = skill.name, .description = skill.description, .installed = skill.installed};
}

// Entries already held win over both flags, so a reload or a failed refresh leaves the rows on
// screen. Loading is tested before failure, so a retry with an empty list shows loading even while
// the old failure flag is set.
ListState storeListState(bool isLoading, bool loadFailed, bool hasEntries)
{
    if (isLoading && !hasEntries)
        return ListState::loading;
    if (loadFailed && !hasEntries)
        return ListState::failed;
    return hasEntries ? ListState::rows : ListState::noMatches;
}

// Tells an empty catalogue from a search without hits: five skills of which none passes the filter
// give noMatches, no skills at all give empty. Loading and failure depend on the unfiltered list,
// so a narrow search can't bring them up.
ListState officialListState(bool isLoading, bool loadFailed, bool hasSkills, bool hasFiltered)
{
    if (isLoading && !hasSkills)
        return ListState::loading;
    if (loadFailed && !hasSkills)
        return ListState::failed;
    if (hasFiltered)
        return ListState::rows;
    return hasSkills ? ListState::noMatches : ListState::empty;
}

// Pages count from 1. On page 1 of 3 only next is enabled, on page 3 only previous; with a page
// count of 0 or 1 the pager is hidden, though its text is still filled in.
Pager pager(qint64 page, qint64 pageCount, const QLocale &locale)
{
    Pager out;
    out.shown = pageCount >= 2;
    out.previousEnabled = page >= 2;
    out.nextEnabled = page < pageCount;
    out.text = qtTrId("Skills.Store.PageFormat")
                       .arg(locale.toString(page), locale.toString(pageCount));
    return out;
}

} // namespace vantor::app::SkillsPresentation

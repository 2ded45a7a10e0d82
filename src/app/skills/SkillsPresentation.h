#pragma once

#include "app/skills/SkillDetailStates.h"
#include "app/skills/SkillsViewModel.h"
#include "engine/records/MarketplaceRecords.h"
#include "engine/records/SkillRecords.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace vantor::app {

// The secrets state of an installed skill.
enum class SkillSecretsStatus {
    // It declares no secrets.
    ready,
    // Every declared secret has a value.
    configured,
    // At least one declared secret has none.
    required
};

// What the Skills page shows of its records: the classifications of an
// installed skill, the search rule of its lists, the context menu and the
// buttons by category, and the marketplace pane's texts. Pure functions.
namespace SkillsPresentation {

// Every declared secret counts, whatever its `required` flag; keys compare
// exactly; an absent configured list counts as empty.
SkillSecretsStatus secretsStatus(const SkillSummary &skill);

// "bundled", "local" or "marketplace": the category as the views name it.
QString categoryName(InstalledSkillCategory category);
QString statusName(SkillSecretsStatus status);
// The badge tint of a category, at full opacity.
QColor categoryTint(InstalledSkillCategory category);
// The text key of the category's source line.
QByteArray sourceKey(InstalledSkillCategory category);
// The source line of one skill: an official skill the user downloaded is
// listed among their own (it can be edited and removed) but still reads as
// official; every other skill reads as its category.
QByteArray sourceKey(const SkillSummary &skill);
// Whether the default agent may use the skill: it is not on the engine's
// list of skills switched off for it.
bool isEnabledForDefaultAgent(const SkillSummary &skill);

// The search text without white space and line breaks at its ends.
QString trimmedQuery(const QString &searchText);
// Whether a name or description holds the query as one piece, compared
// without regard to case; an empty query matches everything.
bool matches(const QString &query, const QString &name, const QString &description);

// One entry of an installed row's context menu; a separator has no title.
struct MenuEntry
{
    enum class Action { edit, configureSecrets, separator, uninstall };
    Action action = Action::separator;
    QByteArray titleKey;
    QString iconName;
    bool destructive = false;

    bool operator==(const MenuEntry &) const = default;
};
// Bundled: only the secrets entry, once the skill declares secrets. Local:
// edit, the secrets entry, a separator, uninstall. Marketplace: the secrets
// entry and a separator, then uninstall.
QList<MenuEntry> installedMenu(InstalledSkillCategory category, SkillSecretsStatus status);
QVariantList menuForView(const QList<MenuEntry> &entries);

// The installed pane's action row: which of its four buttons show.
struct PaneButtons
{
    bool edit = false;
    bool viewDetails = false;
    bool configureSecrets = false;
    bool uninstall = false;

    bool operator==(const PaneButtons &) const = default;
};
PaneButtons installedPaneButtons(InstalledSkillCategory category, SkillSecretsStatus status);

// Each word with its first letter in upper case and the rest in lower case,
// the scanners' usual words ("clean", "no findings", "pending", "suspicious",
// "malicious") in the person's language; "—" for an absent verdict.
QString verdictText(const std::optional<QString> &verdict);
// "VirusTotal: <verdict> · Yarnbeck: <verdict>".
QString securityLine(const std::optional<SecurityScan> &scan);
// A whole number with the locale's grouping separators.
QString groupedCount(qint64 count, const QLocale &locale);
// The registry link of a listing: its homepage when that is an absolute
// http or https address with a host; nothing otherwise, since the address
// comes from a public registry and goes to the system opener.
std::optional<QUrl> registryLink(const std::optional<QString> &homepage);
// "Installed by <author> · <version>" for an installed listing with a
// version, else "By <author>".
QString authorLine(const MarketplaceListing &listing);

// One row of the marketplace pane's facts box.
struct FactRow
{
    QByteArray labelKey;
    QString value;

    bool operator==(const FactRow &) const = default;
};
// Version, licence, downloads and stars when present (zero included), then
// the security row, always.
QList<FactRow> factRows(const MarketplaceListing &listing, const QLocale &locale);

// What a marketplace or official list column shows, the first that applies.
enum class ListState {
    // Loading with nothing held: a spinner.
    loading,
    // The last load failed and nothing is held: the failure panel with Retry.
    failed,
    // The rows.
    rows,
    // Nothing to show for the search (or an empty marketplace).
    noMatches,
    // The official list holds no skill at all.
    empty
};
// The marketplace list does no filtering of its own: the engine searches.
ListState storeListState(bool isLoading, bool loadFailed, bool hasEntries);
ListState officialListState(bool isLoading, bool loadFailed, bool hasSkills, bool hasFiltered);

// The marketplace's pager bar: shown from two pages on.
struct Pager
{
    bool shown = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    // "page / count", the numbers in the locale's digits and grouping.
    QString text;

    bool operator==(const Pager &) const = default;
};
Pager pager(qint64 page, qint64 pageCount, const QLocale &locale);

// What the views read of the records.
InstalledSkillDetail installedSkillForView(const SkillSummary &skill);
StoreSkillDetail storeDetailForView(const MarketplaceEntryDetail &detail, const QLocale &locale);
OfficialSkillDetail officialSkillForView(const DownloadableSkill &skill);

} // namespace SkillsPresentation

} // namespace vantor::app

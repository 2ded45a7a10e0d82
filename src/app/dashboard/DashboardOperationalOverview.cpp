/*
 * Builds the three overview lanes and keeps their rows current as items, names, limit, toggles,
 * clock and time change. Setters store their input and emit inputsChanged, which is chained to
 * lanesChanged, whose handler recomputes the rows with laneList and passes them to the lane model.
 * Toggles and clock changes enter at lanesChanged, and the time ticker refreshes the rows
 * directly. State must therefore be stored before its signal is emitted, since laneList reads the
 * members during the emission.
 */
#include "app/dashboard/DashboardOperationalOverview.h"

#include "core/RelativeDate.h"
#include "platform/Clock.h"
#include "platform/RelativeTimeTicker.h"

#include <limits>

namespace vantor::app {

// The IDs are fixed, untranslated strings because the expanded set and the nested entry models are
// keyed by them. The fields are filled by position, and several neighbours are strings, so
// swapping title and icon would still compile.
QList<DashboardOperationalOverview::Lane>
DashboardOperationalOverview::lanes(const DashboardActivitySections &sections)
{
    return {{QStringLiteral("attention"), qtTrId("Dashboard.Operations.Attention"),
             QStringLiteral("exclamationmark.circle.fill"), DashboardTint::warning,
             qtTrId("Dashboard.Operations.Attention.Empty"), sections.attention},
            {QStringLiteral("active"), qtTrId("Dashboard.Operations.Active"),
             QStringLiteral("arrow.triangle.2.circlepath"), DashboardTint::info,
             qtTrId("Dashboard.Operations.Active.Empty"), sections.active},
            {QStringLiteral("results"), qtTrId("Dashboard.Operations.Results"),
             QStringLiteral("checkmark.circle.fill"), DashboardTint::success,
             qtTrId("Dashboard.Operations.Results.Empty"), sections.results}};
}

bool DashboardOperationalOverview::isOpenable(const Item &item)
{
    // Only the presence of a session ID is tested, not its content.
    return item.sessionScope.kind() != SessionScope::Case::unknown || item.sessionID.has_value();
}

// Gives, for instance, "Ada · 3 minutes ago", or just "3 minutes ago" when the scope has no label.
// The caller supplies the time, so a whole pass over the lanes can share one moment.
QString DashboardOperationalOverview::metaLine(const Item &item,
                                               const DashboardEventFeed::DisplayNames &names,
                                               const QDateTime &now, const QLocale &locale)
{
    const QString when = RelativeDate::format(item.timestamp, now, locale);
    if (const std::optional<QString> label = agentLabel(item.sessionScope, names))
        return *label + QLatin1Char(' ') + qtTrId("·") + QLatin1Char(' ') + when;
    return when;
}

DashboardOverviewModel::DashboardOverviewModel(QObject *parent)
    : QObject(parent)
{
    // Connected before outside code can connect, so with direct connections the rows are already
    // rebuilt when later listeners hear either signal.
    connect(this, &DashboardOverviewModel::inputsChanged, this,
            &DashboardOverviewModel::lanesChanged);
    connect(this, &DashboardOverviewModel::lanesChanged, this,
            [this] { m_lanes.setRows(laneList()); });
    // The entries' "3 minutes ago" moves on while they show.
    connect(&platform::RelativeTimeTicker::shared(), &platform::RelativeTimeTicker::ticked, this,
            [this] { m_lanes.setRows(laneList()); });
    // Fills the model at once, so the three lanes exist, empty, before items are set.
    m_lanes.setRows(laneList());
}

// Unlike the other setters this one does not compare first: each call regroups the items and
// signals. Grouping happens here, so a toggle or a tick reuses the stored sections.
void DashboardOverviewModel::setItems(const QList<DashboardActivityItem> &items)
{
    m_items = items;
    // The page's list is made into lanes without a cap.
    m_sections = DashboardActivitySections::make(m_items, std::numeric_limits<qsizetype>::max());
    Q_EMIT inputsChanged();
}

void DashboardOverviewModel::setAgentDisplayNames(const DashboardAgentNames &names)
{
    if (m_names == names)
        return;
    m_names = names;
    Q_EMIT inputsChanged();
}

void DashboardOverviewModel::setCollapsedItemLimit(int limit)
{
    // Raised to 1 before the comparison, so setting 0 when the limit is already 1 signals nothing.
    limit = std::max(limit, 1);
    if (m_limit == limit)
        return;
    m_limit = limit;
    Q_EMIT inputsChanged();
}

QStringList DashboardOverviewModel::expandedLaneIDs() const
{
    QStringList ids(m_expanded.cbegin(), m_expanded.cend());
    // QSet has no defined order; sorting gives QML a stable list.
    ids.sort();
    return ids;
}

void DashboardOverviewModel::toggleLane(const QString &laneID)
{
    // remove reports whether the ID was there, so one call both collapses an expanded lane and
    // detects a collapsed one. The ID is not checked against the known lanes.
    if (!m_expanded.remove(laneID))
        m_expanded.insert(laneID);
    Q_EMIT lanesChanged();
}

// The clock is kept as a plain pointer and read on later ticks, so it must outlive this model or
// be replaced first. Null goes back to the system clock.
void DashboardOverviewModel::setClock(platform::Clock *clock)
{
    m_clock = clock;
    Q_EMIT lanesChanged();
}

bool DashboardOverviewModel::hasContent() const
{
    // Asks the sections, because the lane model holds three rows even when there are no items.
    return !m_sections.isEmpty();
}

QList<DashboardLaneRow> DashboardOverviewModel::laneList() const
{
    const DashboardEventFeed::DisplayNames &names = m_names.byName;
    // Read once, so entries in one rebuild are dated against the same moment.
    const QDateTime now = (m_clock ? *m_clock : platform::Clock::system()).now();
    QList<DashboardLaneRow> out;
    for (const DashboardOperationalOverview::Lane &lane :
         DashboardOperationalOverview::lanes(m_sections)) {
        const bool expanded = m_expanded.contains(lane.id);
        // With a limit of 4, a lane of 6 shows 4 entries while collapsed and 6 once expanded; a
        // lane of 3 shows 3 either way.
        const qsizetype shown =
                expanded ? lane.items.size() : std::min<qsizetype>(lane.items.size(), m_limit);
        QList<DashboardLaneEntry> entries;
        for (qsizetype i = 0; i < shown; ++i) {
            const DashboardActivityItem &item = lane.items.at(i);
            entries.append({
                    .item = item,
                    .text = DashboardEventFeed::replacingAgentIDs(item.text, names),
                    .meta = DashboardOperationalOverview::metaLine(item, names, now),
                    .agentLabel = DashboardOperationalOverview::agentLabel(item.sessionScope, names)
                                          .value_or(QString()),
                    .openable = DashboardOperationalOverview::isOpenable(item),
                    .showsSeparator = i + 1 < shown,
            });
        }
        out.append({
                .id = lane.id,
                .title = lane.title,
                .icon = lane.icon,
                .iconColor = themeTokenName(lane.color),
                .emptyText = lane.emptyText,
                .count = int(lane.items.size()),
                .expanded = expanded,
                .showsToggle = lane.items.size() > m_limit,
                .toggleText = expanded ? qtTrId("Collapse") : qtTrId("More"),
                .toggleIcon =
                        expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                .entries = entries,
        });
    }
    return out;
}

} // namespace vantor::app

/*
 * Chooses the rows that get a number and turns a number back into a selection. The planner gathers
 * rows section by section, and each append stops once the plan is full. The activator keeps the
 * planned rows and derives the badge map, the used numbers and the key lookup from them through
 * slotMap, so a badge and its key agree.
 */
#include "app/sidebar/SidebarQuickSwitch.h"

#include <algorithm>

namespace vantor {

namespace SidebarQuickSwitchPlanner {

namespace {

bool full(const QList<SessionRow> &plan)
{
    return plan.size() >= maxSlots;
}

// Works for all three group types; idOf supplies the id, since a time group has a bucket where the
// others have an id field.
template<typename Group, typename IdOf>
void appendOpenGroup(QList<SessionRow> &plan, const QList<Group> &groups,
                     const std::optional<QString> &stored, const QSet<QString> &awaiting,
                     IdOf &&idOf)
{
    if (full(plan))
        return;
    QStringList ids;
    ids.reserve(groups.size());
    for (const Group &group : groups)
        ids << idOf(group);
    const std::optional<QString> open = openGroupID(stored, ids);
    if (!open)
        return;
    for (const Group &group : groups) {
        // Drafts never get a number; pinned rows inside the group do.
        if (idOf(group) == *open)
            appendSectionRows(plan, group.inProgress, group.recent, awaiting, {});
    }
}

// For the single list, where pinned rows belong to the pinned section. They are skipped even when
// that section is collapsed, and then get no number at all.
void appendUnpinned(QList<SessionRow> &plan, const QList<SessionRow> &rows)
{
    for (const SessionRow &row : rows) {
        if (full(plan))
            return;
        if (!row.isPinned)
            plan.append(row);
    }
}

} // namespace

std::optional<QString> openGroupID(const std::optional<QString> &stored, const QStringList &ids)
{
    // Tested before the lookup: an empty id would otherwise count as unlisted and open the first
    // group instead of none.
    if (stored && stored->isEmpty())
        return std::nullopt;
    // With ids a and b, a stored b opens b, while a stored c that is no longer listed opens a.
    if (stored && ids.contains(*stored))
        return stored;
    if (ids.isEmpty())
        return std::nullopt;
    return ids.first();
}

// An empty keep accepts every row. With p, q and r in progress and only q awaiting approval, the
// order is q, p, r, then the recent rows.
void appendSectionRows(QList<SessionRow> &plan, const QList<SessionRow> &inProgress,
                       const QList<SessionRow> &recent, const QSet<QString> &awaitingApprovalIDs,
                       const std::function<bool(const SessionRow &)> &keep)
{
    const auto take = [&](const QList<SessionRow> &rows, auto &&accept) {
        for (const SessionRow &row : rows) {
            if (full(plan))
                return;
            if ((!keep || keep(row)) && accept(row))
                plan.append(row);
        }
    };
    // Two passes over the same list put the awaiting rows first and leave the given order intact
    // within each half.
    take(inProgress, [&](const SessionRow &row) { return awaitingApprovalIDs.contains(row.id); });
    take(inProgress, [&](const SessionRow &row) { return !awaitingApprovalIDs.contains(row.id); });
    take(recent, [](const SessionRow &) { return true; });
}

QList<SessionRow> plan(const Input &input)
{
    QList<SessionRow> result;
    result.reserve(maxSlots);
    const auto isPinned = [](const SessionRow &row) { return row.isPinned; };
    const bool hasPinned = std::any_of(input.inProgress.cbegin(), input.inProgress.cend(), isPinned)
            || std::any_of(input.recent.cbegin(), input.recent.cend(), isPinned);
    // Runs first, so pinned rows take the lowest numbers. If they fill all nine slots, the
    // sections below add nothing.
    if (hasPinned && input.pinnedExpanded)
        appendSectionRows(result, input.inProgress, input.recent, input.awaitingApprovalIDs,
                          isPinned);
    switch (input.organization) {
    case SessionListOrganization::byFolder:
        appendOpenGroup(result, input.projectGroups, input.expandedProjectID,
                        input.awaitingApprovalIDs,
                        [](const SessionProjectGroup &g) { return g.id; });
        break;
    case SessionListOrganization::byProject:
        appendOpenGroup(result, input.entityGroups, input.expandedEntityID,
                        input.awaitingApprovalIDs,
                        [](const ProjectEntityGroup &g) { return g.id; });
        break;
    case SessionListOrganization::byDate:
        appendOpenGroup(result, input.timeGroups, input.expandedTimeBucket,
                        input.awaitingApprovalIDs,
                        [](const SessionTimeGroup &g) { return rawValue(g.bucket); });
        break;
    // Here in-progress rows keep their given order; awaiting approval moves a row ahead only in
    // the pinned section and in groups.
    case SessionListOrganization::singleList:
        if (input.inProgressExpanded)
            appendUnpinned(result, input.inProgress);
        if (input.recentExpanded)
            appendUnpinned(result, input.recent);
        break;
    }
    return result;
}

SlotMap slotMap(const QList<SessionRow> &rows)
{
    SlotMap slotNumbers;
    const qsizetype count = std::min<qsizetype>(rows.size(), maxSlots);
    // A pinned row can be planned twice, in the pinned section and in its open group. Rows A, B, A
    // give A the number 3 and B the number 2, and no row holds 1.
    for (qsizetype i = 0; i < count; ++i)
        slotNumbers.insert(rows[i].id, int(i) + 1);
    return slotNumbers;
}

QVariantMap toVariant(const SlotMap &slotNumbers)
{
    QVariantMap map;
    for (auto it = slotNumbers.cbegin(); it != slotNumbers.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

} // namespace SidebarQuickSwitchPlanner

SidebarQuickSwitchActivator::SidebarQuickSwitchActivator(QObject *parent)
    : QObject(parent)
{
}

void SidebarQuickSwitchActivator::setRows(QList<SessionRow> rows)
{
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    Q_EMIT rowsChanged();
}

void SidebarQuickSwitchActivator::setSelect(std::function<void(const SessionRow &)> select)
{
    // An empty function becomes one that does nothing, so activate can call m_select without a
    // test; calling an empty std::function throws.
    m_select = select ? std::move(select) : [](const SessionRow &) {};
}

void SidebarQuickSwitchActivator::setEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    Q_EMIT isEnabledChanged();
}

// Looks the slot up in the rows held at the time of the call. A number that no row holds selects
// nothing and emits nothing.
void SidebarQuickSwitchActivator::activate(int slot)
{
    if (!m_isEnabled)
        return;
    const SidebarQuickSwitchPlanner::SlotMap slotNumbers =
            SidebarQuickSwitchPlanner::slotMap(m_rows);
    for (const SessionRow &row : std::as_const(m_rows)) {
        if (slotNumbers.value(row.id) == slot) {
            // Copied: the selection may replace the rows.
            const SessionRow chosen = row;
            m_select(chosen);
            Q_EMIT activated(chosen.id);
            // Must leave the loop here: the calls above may have replaced m_rows, which it
            // iterates.
            return;
        }
    }
}

QVariantMap SidebarQuickSwitchActivator::slotsVariant() const
{
    return SidebarQuickSwitchPlanner::toVariant(SidebarQuickSwitchPlanner::slotMap(m_rows));
}

QList<int> SidebarQuickSwitchActivator::usedSlots() const
{
    QList<int> used = SidebarQuickSwitchPlanner::slotMap(m_rows).values();
    // QHash yields its values in no fixed order, so they are sorted here.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

} // namespace vantor

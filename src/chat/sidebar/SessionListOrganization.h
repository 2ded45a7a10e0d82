#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vantor {

// How the sidebar lays out its session list. The stored forms of the first
// two differ from their names ("byProject" and "byProjectEntity"), because
// the folder grouping was once called the project grouping.
enum class SessionListOrganization { byFolder, byProject, byDate, singleList };

// Which sessions the sidebar keeps.
enum class SidebarSessionStatusFilter { all, needsAttention, inProgress, completed };

// In declaration order.
const QList<SessionListOrganization> &allSessionListOrganizations();
QString rawValue(SessionListOrganization organization);
// Exact, case-sensitive; any other text gives none.
std::optional<SessionListOrganization> sessionListOrganizationFromRawValue(QStringView raw);

const QList<SidebarSessionStatusFilter> &allSidebarSessionStatusFilters();
QString rawValue(SidebarSessionStatusFilter filter);
std::optional<SidebarSessionStatusFilter> sidebarSessionStatusFilterFromRawValue(QStringView raw);

inline size_t qHash(SessionListOrganization organization, size_t seed = 0) noexcept
{
    return qHash(rawValue(organization), seed);
}

inline size_t qHash(SidebarSessionStatusFilter filter, size_t seed = 0) noexcept
{
    return qHash(rawValue(filter), seed);
}

} // namespace vantor

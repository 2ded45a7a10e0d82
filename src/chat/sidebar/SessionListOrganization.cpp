/*
 * Gives two sidebar choices a fixed order and a text form that can be read back. Reading back
 * walks the list of all values and compares each one's rawValue(), so a new enumerator must be
 * added to both its list and its switch, or its text is not recognised.
 */
#include "chat/sidebar/SessionListOrganization.h"

namespace vantor {

const QList<SessionListOrganization> &allSessionListOrganizations()
{
    static const QList<SessionListOrganization> all {
            SessionListOrganization::byFolder,
            SessionListOrganization::byProject,
            SessionListOrganization::byDate,
            SessionListOrganization::singleList,
    };
    return all;
}

QString rawValue(SessionListOrganization organization)
{
    switch (organization) {
    // The texts do not follow the enumerator names: "byProject" stands for byFolder, while
    // byProject is written as "byProjectEntity". Aligning them would make a text written earlier
    // read back as another grouping.
    case SessionListOrganization::byFolder:
        return QStringLiteral("byProject");
    case SessionListOrganization::byProject:
        return QStringLiteral("byProjectEntity");
    case SessionListOrganization::byDate:
        return QStringLiteral("byDate");
    case SessionListOrganization::singleList:
        return QStringLiteral("singleList");
    }
    Q_UNREACHABLE();
    return {};
}

// The match is exact, case included; an empty or unknown text gives nullopt and leaves the
// fallback to the caller.
std::optional<SessionListOrganization> sessionListOrganizationFromRawValue(QStringView raw)
{
    for (const auto organization : allSessionListOrganizations()) {
        if (raw == rawValue(organization))
            return organization;
    }
    return std::nullopt;
}

const QList<SidebarSessionStatusFilter> &allSidebarSessionStatusFilters()
{
    static const QList<SidebarSessionStatusFilter> all {
            SidebarSessionStatusFilter::all,
            SidebarSessionStatusFilter::needsAttention,
            SidebarSessionStatusFilter::inProgress,
            SidebarSessionStatusFilter::completed,
    };
    return all;
}

QString rawValue(SidebarSessionStatusFilter filter)
{
    switch (filter) {
    case SidebarSessionStatusFilter::all:
        return QStringLiteral("all");
    case SidebarSessionStatusFilter::needsAttention:
        return QStringLiteral("needsAttention");
    case SidebarSessionStatusFilter::inProgress:
        return QStringLiteral("inProgress");
    case SidebarSessionStatusFilter::completed:
        return QStringLiteral("completed");
    }
    // Reached only by a number cast to the enum that names no filter, which is undefined
    // behaviour.
    Q_UNREACHABLE();
    return {};
}

std::optional<SidebarSessionStatusFilter> sidebarSessionStatusFilterFromRawValue(QStringView raw)
{
    for (const auto filter : allSidebarSessionStatusFilters()) {
        if (raw == rawValue(filter))
            return filter;
    }
    return std::nullopt;
}

} // namespace vantor

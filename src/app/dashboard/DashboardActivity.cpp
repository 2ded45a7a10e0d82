/*
 * Gives event types and tints their string forms and sorts a flat list of activity entries into
 * the lanes of the overview. The raw strings carry the rest of the event-type code: parsing
 * compares against them and hashing hashes them, so one switch decides all three. The list
 * functions leave their input as it is and return new values.
 */
#include "app/dashboard/DashboardActivity.h"

#include <QHash>

#include <algorithm>

namespace vantor::app {

namespace dashboardeventtype {

const QList<DashboardEventType> &allCases()
{
    // Kept by hand beside the enum: a type left out here would still have a raw value, but
    // fromRawValue would not find it.
    static const QList<DashboardEventType> cases {
            DashboardEventType::awaitingApproval, DashboardEventType::completed,
            DashboardEventType::partial,          DashboardEventType::failed,
            DashboardEventType::inbound,          DashboardEventType::inProgress};
    return cases;
}

QString rawValue(DashboardEventType type)
{
    switch (type) {
    case DashboardEventType::awaitingApproval:
        return QStringLiteral("awaitingApproval");
    case DashboardEventType::completed:
        return QStringLiteral("completed");
    case DashboardEventType::partial:
        return QStringLiteral("partial");
    case DashboardEventType::failed:
        return QStringLiteral("failed");
    case DashboardEventType::inbound:
        return QStringLiteral("inbound");
    case DashboardEventType::inProgress:
        return QStringLiteral("inProgress");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

std::optional<DashboardEventType> fromRawValue(QStringView raw)
{
    for (DashboardEventType type : allCases())
        if (raw == rawValue(type))
            return type;
    return std::nullopt;
}

} // namespace dashboardeventtype

size_t qHash(DashboardEventType type, size_t seed)
{
    return ::qHash(dashboardeventtype::rawValue(type), seed);
}

QString themeTokenName(DashboardTint tint)
{
    switch (tint) {
    case DashboardTint::accent:
        return QStringLiteral("vdAccent");
    case DashboardTint::success:
        return QStringLiteral("vdSuccess");
    case DashboardTint::warning:
        return QStringLiteral("vdWarning");
    case DashboardTint::destructive:
        return QStringLiteral("vdDestructive");
    case DashboardTint::info:
        return QStringLiteral("vdInfo");
    }
    return {};
}

DashboardActivitySections DashboardActivitySections::make(const QList<DashboardActivityItem> &items,
                                                          qsizetype limit)
{
    DashboardActivitySections sections;
    if (limit < 1)
        return sections;
    // Pointers are sorted so that only entries which land in a lane are copied. They point into
    // `items`, which outlives the call.
    QList<const DashboardActivityItem *> sorted;
    sorted.reserve(items.size());
    for (const DashboardActivityItem &item : items)
        sorted.append(&item);
    std::sort(sorted.begin(), sorted.end(),
              [](const DashboardActivityItem *a, const DashboardActivityItem *b) {
                  if (a->timestamp != b->timestamp)
                      return a->timestamp > b->timestamp;
                  // std::sort is not stable, so equal timestamps need this second key to come out
                  // in the same order each time.
                  return a->id < b->id;
              });
    for (const DashboardActivityItem *item : std::as_const(sorted)) {
        QList<DashboardActivityItem> *lane = nullptr;
        switch (item->type) {
        case DashboardEventType::awaitingApproval:
        case DashboardEventType::failed:
            lane = &sections.attention;
            break;
        case DashboardEventType::inProgress:
            lane = &sections.active;
            break;
        case DashboardEventType::completed:
        case DashboardEventType::partial:
            lane = &sections.results;
            break;
        case DashboardEventType::inbound:
            break;
        }
        // A full lane skips the entry but does not end the loop, since older entries may still fit
        // elsewhere. With limit 2, failures at 10:00, 9:00 and 8:00 leave the first two in
        // attention, and a completion at 7:00 still reaches results.
        if (lane && lane->size() < limit)
            lane->append(*item);
    }
    return sections;
}

QList<DashboardActivityItem>
DashboardActivitySections::removingApproval(const QString &requestID,
                                            const QList<DashboardActivityItem> &items)
{
    if (requestID.isEmpty())
        return items;
    QList<DashboardActivityItem> out;
    out.reserve(items.size());
    // An entry without an approval id holds an empty optional, which is unequal to any string, so
    // it is kept.
    for (const DashboardActivityItem &item : items)
        if (item.approvalRequestID != requestID)
            out.append(item);
    return out;
}

} // namespace vantor::app

#include "app/dashboard/DashboardActivity.h"

#include <QHash>

#include <algorithm>

namespace vantor::app {

namespace dashboardeventtype {

const QList<DashboardEventType> &allCases()
{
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

namespace {

std::optional<DashboardTint> tintFromTokenName(const QString &name)
{
    for (DashboardTint tint :
         {DashboardTint::accent, DashboardTint::success, DashboardTint::warning,
          DashboardTint::destructive, DashboardTint::info})
        if (themeTokenName(tint) == name)
            return tint;
    return std::nullopt;
}

QVariant optionalVariant(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

std::optional<QString> optionalFromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}

QString scopeWord(const SessionScope &scope)
{
    switch (scope.kind()) {
    case SessionScope::Case::named:
        return QStringLiteral("named");
    case SessionScope::Case::default_:
        return QStringLiteral("default");
    case SessionScope::Case::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace

QVariantMap DashboardActivityItem::toVariant() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("color"), themeTokenName(color)},
            {QStringLiteral("text"), text},
            {QStringLiteral("timestamp"), timestamp},
            {QStringLiteral("scope"), scopeWord(sessionScope)},
            {QStringLiteral("agent"), sessionScope.agentName()},
            {QStringLiteral("sessionID"), optionalVariant(sessionID)},
            {QStringLiteral("type"), dashboardeventtype::rawValue(type)},
            {QStringLiteral("bucket"), rawValue(bucket)},
            {QStringLiteral("approvalRequestID"), optionalVariant(approvalRequestID)}};
}

std::optional<DashboardActivityItem> DashboardActivityItem::fromVariant(const QVariantMap &map)
{
    DashboardActivityItem item;
    item.id = map.value(QStringLiteral("id")).toString();
    const std::optional<DashboardTint> tint =
            tintFromTokenName(map.value(QStringLiteral("color")).toString());
    const std::optional<DashboardEventType> type =
            dashboardeventtype::fromRawValue(map.value(QStringLiteral("type")).toString());
    const std::optional<ChannelBucket> bucket =
            channelBucketFromString(map.value(QStringLiteral("bucket")).toString());
    const QString scope = map.value(QStringLiteral("scope")).toString();
    if (item.id.isEmpty() || !tint || !type || !bucket)
        return std::nullopt;
    if (scope == u"named")
        item.sessionScope = SessionScope::named(map.value(QStringLiteral("agent")).toString());
    else if (scope == u"default")
        item.sessionScope = SessionScope::defaultScope();
    else if (scope == u"unknown")
        item.sessionScope = SessionScope::unknown();
    else
        return std::nullopt;
    item.icon = map.value(QStringLiteral("icon")).toString();
    item.color = *tint;
    item.text = map.value(QStringLiteral("text")).toString();
    item.timestamp = map.value(QStringLiteral("timestamp")).toDateTime();
    item.sessionID = optionalFromVariant(map.value(QStringLiteral("sessionID")));
    item.type = *type;
    item.bucket = *bucket;
    item.approvalRequestID = optionalFromVariant(map.value(QStringLiteral("approvalRequestID")));
    return item;
}

QVariantList toVariantList(const QList<DashboardActivityItem> &items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const DashboardActivityItem &item : items)
        out.append(item.toVariant());
    return out;
}

QList<DashboardActivityItem> activityItemsFromVariant(const QVariantList &list)
{
    QList<DashboardActivityItem> out;
    out.reserve(list.size());
    for (const QVariant &value : list)
        if (std::optional<DashboardActivityItem> item =
                    DashboardActivityItem::fromVariant(value.toMap()))
            out.append(std::move(*item));
    return out;
}

DashboardActivitySections DashboardActivitySections::make(const QList<DashboardActivityItem> &items,
                                                          qsizetype limit)
{
    DashboardActivitySections sections;
    if (limit < 1)
        return sections;
    QList<const DashboardActivityItem *> sorted;
    sorted.reserve(items.size());
    for (const DashboardActivityItem &item : items)
        sorted.append(&item);
    std::sort(sorted.begin(), sorted.end(),
              [](const DashboardActivityItem *a, const DashboardActivityItem *b) {
                  if (a->timestamp != b->timestamp)
                      return a->timestamp > b->timestamp;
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
    for (const DashboardActivityItem &item : items)
        if (item.approvalRequestID != requestID)
            out.append(item);
    return out;
}

} // namespace vantor::app

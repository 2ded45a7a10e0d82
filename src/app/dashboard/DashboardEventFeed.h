#pragma once

#include "app/dashboard/DashboardActivity.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// The three filters of the activity feed; absent means every value.
struct DashboardFeedFilters
{
    std::optional<DashboardEventType> type;
    // An agent name; the empty name is the default agent's.
    std::optional<QString> agent;
    ChannelBucket channel = ChannelBucket::all;
};

// The rules of the home dashboard's activity feed: the filters, the day
// sections, the labels and the agent ids in entry texts. Pure; main thread.
struct DashboardEventFeed
{
    using Item = DashboardActivityItem;
    using DisplayNames = QHash<QString, QString>;

    // A section of the feed: no heading for today.
    struct DayGroup
    {
        std::optional<QString> day;
        QList<Item> items;
        bool operator==(const DayGroup &) const = default;
    };

    // The channel menu: all, Slack, WeCom, scheduled, other.
    static const QList<ChannelBucket> &channelOptions();

    // `other` takes in the direct bucket too.
    static bool matchesChannel(ChannelBucket filter, ChannelBucket bucket);
    static bool matches(const Item &item, const DashboardFeedFilters &filters);
    static QList<Item> filteredItems(const QList<Item> &items, const DashboardFeedFilters &filters);
    // Today's entries, yesterday's, then every other day's (later days
    // too), by the calendar days of the system time zone; each keeps the
    // items' order. Empty sections are left out.
    static QList<DayGroup> groups(const QList<Item> &filtered, const QDateTime &now);

    // Every engine agent id ("agent-" and six lower-case hexadecimal
    // digits, not followed by a seventh) that is a key of `names` replaced
    // by its display name, inserted as it is.
    static QString replacingAgentIDs(const QString &text, const DisplayNames &names);
    static const QRegularExpression &agentIDPattern();

    static QString typeLabel(DashboardEventType type);
    static QString agentMenuLabel(const QString &name, const DisplayNames &names);
    // A row's agent line; none for an unknown scope.
    static std::optional<QString> agentLabel(const SessionScope &scope, const DisplayNames &names);
    // The time of day in the locale's short format (3:07 PM, 15:07).
    static QString timeText(const QDateTime &timestamp, const QLocale &locale = QLocale());
};

// The agents' display names by agent name, as the page hands them to the
// feed and the overview. QML only passes it on.
struct DashboardAgentNames
{
    Q_GADGET
    QML_VALUE_TYPE(dashboardAgentNames)

public:
    DashboardEventFeed::DisplayNames byName;

    bool operator==(const DashboardAgentNames &) const = default;
};

} // namespace vantor::app

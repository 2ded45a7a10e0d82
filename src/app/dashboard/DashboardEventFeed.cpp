/*
 * Turns raw activity items into what the feed displays: it filters them, sorts them into day
 * sections and words their labels, times and agent names. Items are meant to go through the filter
 * first and then into the day sections, which expect an already filtered list. The functions work
 * on their arguments alone; the constant tables and patterns are built on first use and then
 * shared.
 */
#include "app/dashboard/DashboardEventFeed.h"

namespace vantor::app {

const QList<ChannelBucket> &DashboardEventFeed::channelOptions()
{
    static const QList<ChannelBucket> options {ChannelBucket::all, ChannelBucket::slack,
                                               ChannelBucket::wecom, ChannelBucket::scheduled,
                                               ChannelBucket::other};
    return options;
}

// The direct bucket is not in the channel menu, so its entries show up under `all` and `other`. A
// filter of any other value wants an exact match.
bool DashboardEventFeed::matchesChannel(ChannelBucket filter, ChannelBucket bucket)
{
    if (filter == ChannelBucket::all)
        return true;
    if (filter == ChannelBucket::other)
        return bucket == ChannelBucket::direct || bucket == ChannelBucket::other;
    return bucket == filter;
}

// The filters are combined with "and", and an absent one lets the item through. An item of unknown
// scope therefore shows while no agent is chosen and disappears as soon as one is, even the
// default agent.
bool DashboardEventFeed::matches(const Item &item, const DashboardFeedFilters &filters)
{
    if (filters.type && *filters.type != item.type)
        return false;
    if (filters.agent) {
        switch (item.sessionScope.kind()) {
        case SessionScope::Case::unknown:
            return false;
        case SessionScope::Case::default_:
            // The default agent is chosen by the empty name, so a default-scope item passes only
            // when the filter is set but empty.
            if (!filters.agent->isEmpty())
                return false;
            break;
        case SessionScope::Case::named:
            if (*filters.agent != item.sessionScope.agentName())
                return false;
            break;
        }
    }
    return matchesChannel(filters.channel, item.bucket);
}

QList<DashboardEventFeed::Item>
DashboardEventFeed::filteredItems(const QList<Item> &items, const DashboardFeedFilters &filters)
{
    QList<Item> out;
    for (const Item &item : items)
        if (matches(item, filters))
            out.append(item);
    return out;
}

QList<DashboardEventFeed::DayGroup> DashboardEventFeed::groups(const QList<Item> &filtered,
                                                               const QDateTime &now)
{
    // Calendar days of the system time zone, not 24-hour steps: a day of 23
    // or 25 hours around a clock change is still one day. The day starts are
    // worked out once; each item is then a comparison of instants.
    const QDate today = now.toLocalTime().date();
    // startOfDay gives the first valid moment of the date, which need not be 00:00 where the clock
    // change skips midnight.
    const qint64 todayStart = today.startOfDay().toMSecsSinceEpoch();
    const qint64 yesterdayStart = today.addDays(-1).startOfDay().toMSecsSinceEpoch();
    const qint64 tomorrowStart = today.addDays(1).startOfDay().toMSecsSinceEpoch();
    // `todays.day` stays absent, which is how the caller tells that the section has no heading.
    DayGroup todays, yesterdays, earlier;
    yesterdays.day = qtTrId("Dashboard.Feed.Yesterday");
    earlier.day = qtTrId("Dashboard.Feed.Earlier");
    for (const Item &item : filtered) {
        const qint64 at = item.timestamp.toMSecsSinceEpoch();
        // The ranges include their start and exclude their end, so an entry at midnight sharp
        // belongs to the new day. With now at 00:30, an entry from 23:50 is already yesterday's,
        // though only 40 minutes old.
        if (at >= todayStart && at < tomorrowStart)
            todays.items.append(item);
        else if (at >= yesterdayStart && at < todayStart)
            yesterdays.items.append(item);
        else
            earlier.items.append(item);
    }
    QList<DayGroup> out;
    for (DayGroup *group : {&todays, &yesterdays, &earlier})
        if (!group->items.isEmpty())
            out.append(std::move(*group));
    return out;
}

const QRegularExpression &DashboardEventFeed::agentIDPattern()
{
    // Compiled once, case-sensitive: only lower-case digits are an id.
    static const QRegularExpression pattern(QStringLiteral("agent-[0-9a-f]{6}(?![0-9a-f])"));
    return pattern;
}

// Ids without an entry in `names` stay in the text as they are. The matches are collected from the
// original text before anything is replaced, so a display name that itself looks like an id is not
// replaced again.
QString DashboardEventFeed::replacingAgentIDs(const QString &text, const DisplayNames &names)
{
    if (names.isEmpty() || !text.contains(u"agent-"))
        return text;
    struct Match
    {
        qsizetype start;
        qsizetype length;
    };
    QList<Match> matches;
    QRegularExpressionMatchIterator it = agentIDPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        matches.append({match.capturedStart(), match.capturedLength()});
    }
    QString out = text;
    // Last to first, so a replacement of any length leaves the earlier
    // ranges where they were.
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        const Match &match = matches.at(i);
        // With ids at 0 and 20, each 12 characters long, the one at 20 goes first; position 0
        // still holds its id afterwards, so reading it from `out` is correct.
        const auto name = names.constFind(out.mid(match.start, match.length));
        if (name != names.constEnd())
            out.replace(match.start, match.length, *name);
    }
    return out;
}

QString DashboardEventFeed::typeLabel(DashboardEventType type)
{
    switch (type) {
    case DashboardEventType::awaitingApproval:
        return qtTrId("Dashboard.EventType.awaitingApproval");
    case DashboardEventType::completed:
        return qtTrId("Dashboard.EventType.completed");
    case DashboardEventType::partial:
        return qtTrId("Dashboard.EventType.partial");
    case DashboardEventType::failed:
        return qtTrId("Dashboard.EventType.failed");
    case DashboardEventType::inbound:
        return qtTrId("Dashboard.EventType.inbound");
    case DashboardEventType::inProgress:
        return qtTrId("Dashboard.EventType.inProgress");
    }
    // Reached only by a value outside the enumerators above, which gets an empty label.
    return {};
}

// Unlike agentLabel, this always gives a text: whatever does not parse as a named agent gets the
// default agent's label.
QString DashboardEventFeed::agentMenuLabel(const QString &name, const DisplayNames &names)
{
    const SessionScope scope = SessionScope::parse(name);
    if (scope.kind() != SessionScope::Case::named)
        return qtTrId("Dashboard.AgentPicker.DefaultLabel");
    // An agent without a display name is shown by its own name.
    return names.value(scope.agentName(), scope.agentName());
}

std::optional<QString> DashboardEventFeed::agentLabel(const SessionScope &scope,
                                                      const DisplayNames &names)
{
    switch (scope.kind()) {
    case SessionScope::Case::default_:
        return qtTrId("Dashboard.AgentPicker.DefaultLabel");
    case SessionScope::Case::unknown:
        return std::nullopt;
    case SessionScope::Case::named:
        break;
    }
    return names.value(scope.agentName(), scope.agentName());
}

QString DashboardEventFeed::timeText(const QDateTime &timestamp, const QLocale &locale)
{
    // Hours and minutes only: some locales' short format carries seconds.
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Takes the separator along with the seconds: "h:mm:ss AP" becomes "h:mm AP". The trim
    // afterwards drops a space left at either end.
    format.remove(seconds);
    return locale.toString(timestamp.toLocalTime().time(), format.trimmed());
}

} // namespace vantor::app

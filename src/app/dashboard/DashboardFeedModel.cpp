/*
 * Holds the inputs of the activity feed (items, filters, agents, display names, clock) and derives
 * the rows and menu entries from them. Each setter stores its value and emits inputsChanged, and
 * the handler connected in the constructor then rebuilds the rows and the agent menu. The
 * filtering, grouping and wording are left to DashboardEventFeed. An input added here has to emit
 * the same signal, or the lists keep their old contents.
 */
#include "app/dashboard/DashboardFeedModel.h"

#include "app/sidebar/DaemonSidebarView.h"
#include "platform/Clock.h"

namespace vantor::app {

DashboardFeedModel::DashboardFeedModel(QObject *parent)
    : QObject(parent)
{
    const auto refresh = [this] {
        m_rows.setRows(rowList());
        m_agentOptions.setRows(agentOptions());
    };
    // Connected before any outside listener can be, and Qt runs slots in the order of connection,
    // so directly connected listeners find the lists already rebuilt.
    connect(this, &DashboardFeedModel::inputsChanged, this, refresh);
    refresh();
    // The type and channel menus do not depend on the inputs, so they are filled once and left out
    // of the refresh.
    m_typeOptions.setRows(typeOptions());
    m_channelOptions.setRows(channelOptions());
}

// Emits even for an equal list, unlike the filter setters, which return early when nothing
// changes.
void DashboardFeedModel::setItems(const QList<DashboardActivityItem> &items)
{
    m_items = items;
    Q_EMIT inputsChanged();
}

QString DashboardFeedModel::typeFilter() const
{
    return m_filters.type ? dashboardeventtype::rawValue(*m_filters.type) : QString();
}

void DashboardFeedModel::setTypeFilter(const QString &raw)
{
    const std::optional<DashboardEventType> type = dashboardeventtype::fromRawValue(raw);
    if (type == m_filters.type)
        return;
    m_filters.type = type;
    Q_EMIT inputsChanged();
}

QVariant DashboardFeedModel::agentFilter() const
{
    return m_filters.agent ? QVariant(*m_filters.agent) : QVariant();
}

// Null and undefined from QML both mean no filter. An empty string is a value of its own and
// selects the default agent.
void DashboardFeedModel::setAgentFilter(const QVariant &agent)
{
    const std::optional<QString> value = agent.isNull() || !agent.isValid()
            ? std::nullopt
            : std::optional<QString>(agent.toString());
    if (value == m_filters.agent)
        return;
    m_filters.agent = value;
    Q_EMIT inputsChanged();
}

void DashboardFeedModel::setChannelFilter(const QString &raw)
{
    // A text that names no bucket falls back to `all`, so the channel filter always holds a value.
    const ChannelBucket bucket = channelBucketFromString(raw).value_or(ChannelBucket::all);
    if (bucket == m_filters.channel)
        return;
    m_filters.channel = bucket;
    Q_EMIT inputsChanged();
}

void DashboardFeedModel::setAgents(const QStringList &agents)
{
    if (agents == m_agents)
        return;
    m_agents = agents;
    Q_EMIT inputsChanged();
}

void DashboardFeedModel::setAgentDisplayNames(const DashboardAgentNames &names)
{
    if (names == m_names)
        return;
    m_names = names;
    Q_EMIT inputsChanged();
}

// The sections depend on the current day, so a new clock needs a rebuild as well. Null stands for
// the system clock.
void DashboardFeedModel::setClock(platform::Clock *clock)
{
    m_clock = clock;
    Q_EMIT inputsChanged();
}

// Flattens the day sections into one list, where the rows carry their heading and the first of a
// section is marked. Two entries today and one yesterday give `startsDay` true, false, true, with
// an empty `day` on the first two.
QList<DashboardFeedRow> DashboardFeedModel::rowList() const
{
    const DashboardEventFeed::DisplayNames &names = m_names.byName;
    // Read once, so all rows are sorted against the same moment.
    const QDateTime now = (m_clock ? *m_clock : platform::Clock::system()).now();
    QList<DashboardFeedRow> out;
    const QList<DashboardEventFeed::DayGroup> groups =
            DashboardEventFeed::groups(DashboardEventFeed::filteredItems(m_items, m_filters), now);
    for (const DashboardEventFeed::DayGroup &group : groups) {
        bool first = true;
        for (const DashboardActivityItem &item : group.items) {
            const std::optional<QString> agent =
                    DashboardEventFeed::agentLabel(item.sessionScope, names);
            out.append({.item = item,
                        .text = DashboardEventFeed::replacingAgentIDs(item.text, names),
                        .agentDisplay = agent.value_or(QString()),
                        .time = DashboardEventFeed::timeText(item.timestamp),
                        .day = group.day.value_or(QString()),
                        .startsDay = first});
            first = false;
        }
    }
    return out;
}

// Uses the same test as the rows but stops at the first match. Grouping drops no items, so this is
// true exactly when rowList would be empty.
bool DashboardFeedModel::showsEmptyState() const
{
    for (const DashboardActivityItem &item : m_items)
        if (DashboardEventFeed::matches(item, m_filters))
            return false;
    return true;
}

QString DashboardFeedModel::typeMenuTitle() const
{
    return m_filters.type ? DashboardEventFeed::typeLabel(*m_filters.type)
                          : qtTrId("Dashboard.Feed.FilterType");
}

QString DashboardFeedModel::agentMenuTitle() const
{
    // Tests whether a filter is set, not whether its name is empty: the default agent's empty name
    // shows that agent's label instead of the menu's general title.
    return m_filters.agent ? DashboardEventFeed::agentMenuLabel(*m_filters.agent, m_names.byName)
                           : qtTrId("Dashboard.Feed.FilterAgent");
}

QString DashboardFeedModel::channelMenuTitle() const
{
    return m_filters.channel == ChannelBucket::all ? qtTrId("Dashboard.Feed.FilterChannel")
                                                   : localizedTitle(m_filters.channel);
}

QList<DashboardMenuOption> DashboardFeedModel::typeOptions()
{
    // The empty value of "All" is also what typeFilter returns when no type is chosen.
    QList<DashboardMenuOption> out {{qtTrId("Common.All"), QString()}};
    for (DashboardEventType type : dashboardeventtype::allCases())
        out.append({DashboardEventFeed::typeLabel(type), dashboardeventtype::rawValue(type)});
    return out;
}

QList<DashboardMenuOption> DashboardFeedModel::agentOptions() const
{
    const DashboardEventFeed::DisplayNames &names = m_names.byName;
    // "All" carries an invalid variant, not an empty string, because the empty string already
    // stands for the default agent.
    QList<DashboardMenuOption> out {{qtTrId("Common.All"), QVariant()}};
    // By position: the same name may be listed twice.
    for (const QString &agent : m_agents)
        out.append({DashboardEventFeed::agentMenuLabel(agent, names), agent});
    return out;
}

QList<DashboardMenuOption> DashboardFeedModel::channelOptions()
{
    QList<DashboardMenuOption> out;
    // The raw values are what setChannelFilter reads back.
    for (ChannelBucket bucket : DashboardEventFeed::channelOptions())
        out.append({localizedTitle(bucket), rawValue(bucket)});
    return out;
}

} // namespace vantor::app

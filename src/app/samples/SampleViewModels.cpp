/*
 * Holds the state behind the sample sidebar and agent gallery, filled with built-in data. Each
 * view model keeps its records in a plain list and copies them into a row model, which QML
 * delegates read by role. The setters replace the list first, then the rows, and signal last, so a
 * listener finds both in step. SampleText adds the small texts that views ask for directly.
 */
#include "app/samples/SampleViewModels.h"

#include "core/DateSkeleton.h"
#include "design/controls/AgentAvatarPalette.h"

namespace vantor::app {

namespace {

Channel sampleChannel(const char *id, const char *name, qint64 unread)
{
    Channel channel;
    channel.id = QString::fromLatin1(id);
    channel.name = QString::fromLatin1(name);
    channel.unreadCount = unread;
    return channel;
}

// Leaves avatarURL unset, so the built-in agents' cards carry an empty picture address and have
// the monogram to show.
Agent sampleAgent(const char *id, const char *name, const char *role, QStringList apps)
{
    Agent agent;
    agent.id = QString::fromLatin1(id);
    agent.name = QString::fromLatin1(name);
    agent.role = QString::fromLatin1(role);
    agent.isEnabled = true;
    agent.connectedApps = std::move(apps);
    return agent;
}

} // namespace

// An index without a row and an unknown role both give an invalid QVariant. The name also answers
// Qt::DisplayRole, for generic Qt views.
QVariant SampleChannelListModel::data(const QModelIndex &index, int role) const
{
    const Channel *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ChannelIDRole:
        return row->id;
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case IsPrivateRole:
        return row->isPrivate;
    case UnreadCountRole:
        return row->unreadCount;
    default:
        return {};
    }
}

// A new role has to be added to the enum, to data() and here; without an entry here QML cannot
// reach it by name. This replaces Qt's default names, so "display" is not available.
QHash<int, QByteArray> SampleChannelListModel::roleNames() const
{
    return {
            {ChannelIDRole, "channelID"},
            {NameRole, "name"},
            {IsPrivateRole, "isPrivate"},
            {UnreadCountRole, "unreadCount"},
    };
}

// Plain lookup: picture address and monogram were worked out when refreshAgentRows() built the
// card.
QVariant SampleAgentListModel::data(const QModelIndex &index, int role) const
{
    const SampleAgentCard *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case AgentIDRole:
        return row->agentID;
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case RoleRole:
        return row->role;
    case AvatarURLRole:
        return row->avatarURL;
    case IsEnabledRole:
        return row->isEnabled;
    case ConnectedAppsRole:
        return row->connectedApps;
    case MonogramRole:
        return row->monogram;
    default:
        return {};
    }
}

QHash<int, QByteArray> SampleAgentListModel::roleNames() const
{
    return {
            {AgentIDRole, "agentID"},     {NameRole, "name"},
            {RoleRole, "role"},           {AvatarURLRole, "avatarURL"},
            {IsEnabledRole, "isEnabled"}, {ConnectedAppsRole, "connectedApps"},
            {MonogramRole, "monogram"},
    };
}

SidebarViewModel::SidebarViewModel(QObject *parent)
    : QObject(parent)
    , m_channels {sampleChannel("1", "general", 0), sampleChannel("2", "engineering", 3),
                  sampleChannel("3", "product-design", 0), sampleChannel("4", "finance", 1)}
{
    m_channelRows.setRows(m_channels);
}

// The selection is left alone, even when the new list no longer has the selected id.
void SidebarViewModel::setChannels(QList<Channel> channels)
{
    m_channels = std::move(channels);
    m_channelRows.setRows(m_channels);
    Q_EMIT channelsChanged();
}

void SidebarViewModel::setSelectedChannelID(std::optional<QString> id)
{
    // Stopping on an equal value also keeps a view that writes back what it was notified of from
    // going round in a loop.
    if (id == m_selectedChannelID)
        return;
    m_selectedChannelID = std::move(id);
    Q_EMIT selectedChannelIDChanged();
}

// The id is not checked against m_channels.
void SidebarViewModel::select(const QString &channelID)
{
    setSelectedChannelID(channelID);
}

// A wrapped nullptr reaches QML as null; an empty QVariant would arrive as undefined.
QVariant SidebarViewModel::selectedChannelIDForViews() const
{
    return m_selectedChannelID ? QVariant(*m_selectedChannelID) : QVariant::fromValue(nullptr);
}

// Counterpart of selectedChannelIDForViews(): both undefined and null clear the selection, and "2"
// selects channel 2.
void SidebarViewModel::setSelectedChannelIDFromView(const QVariant &id)
{
    if (!id.isValid() || id.isNull())
        setSelectedChannelID(std::nullopt);
    else
        setSelectedChannelID(id.toString());
}

AgentListViewModel::AgentListViewModel(QObject *parent)
    : QObject(parent)
    , m_agents {sampleAgent("1", "Launch Ops AI", "Monitors launches, creates checklists",
                            {QStringLiteral("Notion"), QStringLiteral("Linear")}),
                sampleAgent("2", "Inbox Assistant", "Triages priority messages",
                            {QStringLiteral("Gmail"), QStringLiteral("Notion")}),
                sampleAgent("3", "Finance Ops AI", "Monitors invoices and finance escalations",
                            {QStringLiteral("Google Sheets"), QStringLiteral("Gmail")})}
{
    // The rows are not filled by the initializer list, so they are built here from m_agents.
    refreshAgentRows();
}

void AgentListViewModel::setAgents(QList<Agent> agents)
{
    m_agents = std::move(agents);
    refreshAgentRows();
    Q_EMIT agentsChanged();
}

// Rebuilds every card from m_agents, so it has to run after each change to that list or the
// gallery shows old data.
void AgentListViewModel::refreshAgentRows()
{
    QList<SampleAgentCard> rows;
    rows.reserve(m_agents.size());
    // The const view keeps the loop from detaching a list that shares its data with a copy.
    for (const Agent &agent : std::as_const(m_agents)) {
        // Designated initializers must follow the order of the fields in SampleAgentCard.
        rows.append({.agentID = agent.id,
                     .name = agent.name,
                     .role = agent.role,
                     .avatarURL = agent.avatarURL ? agent.avatarURL->toString() : QString(),
                     .isEnabled = agent.isEnabled,
                     .connectedApps = agent.connectedApps,
                     .monogram = SampleText::monogram(agent.name)});
    }
    m_agentRows.setRows(std::move(rows));
}

QString SampleText::timeOfDay(const QDateTime &when, const QString &localeName)
{
    // QLocale() is the application's default locale; a name such as "de" picks that one instead.
    return timeOfDayText(when, localeName.isEmpty() ? QLocale() : QLocale(localeName));
}

QString SampleText::progress(qint64 completed, qint64 total)
{
    // The English text is itself the translation id, so rewording it here cuts it off from its
    // translations.
    return qtTrId("%lld of %lld completed").arg(completed).arg(total);
}

// The agent cards use this too: "Launch Ops AI" gives "L".
QString SampleText::monogram(const QString &name)
{
    return design::firstUserCharacter(name);
}

} // namespace vantor::app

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

SidebarViewModel::SidebarViewModel(QObject *parent)
    : QObject(parent)
    , m_channels {sampleChannel("1", "general", 0), sampleChannel("2", "engineering", 3),
                  sampleChannel("3", "product-design", 0), sampleChannel("4", "finance", 1)}
{
}

void SidebarViewModel::setChannels(QList<Channel> channels)
{
    m_channels = std::move(channels);
    Q_EMIT channelsChanged();
}

void SidebarViewModel::setSelectedChannelID(std::optional<QString> id)
{
    if (id == m_selectedChannelID)
        return;
    m_selectedChannelID = std::move(id);
    Q_EMIT selectedChannelIDChanged();
}

void SidebarViewModel::select(const QString &channelID)
{
    setSelectedChannelID(channelID);
}

QVariantList SidebarViewModel::channelsForViews() const
{
    QVariantList list;
    list.reserve(m_channels.size());
    for (const Channel &channel : m_channels) {
        list.append(QVariantMap {{QStringLiteral("id"), channel.id},
                                 {QStringLiteral("name"), channel.name},
                                 {QStringLiteral("isPrivate"), channel.isPrivate},
                                 {QStringLiteral("unreadCount"), channel.unreadCount}});
    }
    return list;
}

QVariant SidebarViewModel::selectedChannelIDForViews() const
{
    return m_selectedChannelID ? QVariant(*m_selectedChannelID) : QVariant::fromValue(nullptr);
}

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
}

void AgentListViewModel::setAgents(QList<Agent> agents)
{
    m_agents = std::move(agents);
    Q_EMIT agentsChanged();
}

QVariantList AgentListViewModel::agentsForViews() const
{
    QVariantList list;
    list.reserve(m_agents.size());
    for (const Agent &agent : m_agents) {
        QVariantMap map {{QStringLiteral("id"), agent.id},
                         {QStringLiteral("name"), agent.name},
                         {QStringLiteral("role"), agent.role},
                         {QStringLiteral("isEnabled"), agent.isEnabled},
                         {QStringLiteral("connectedApps"), agent.connectedApps},
                         {QStringLiteral("monogram"), SampleText::monogram(agent.name)}};
        if (agent.avatarURL)
            map.insert(QStringLiteral("avatarURL"), *agent.avatarURL);
        list.append(map);
    }
    return list;
}

QString SampleText::timeOfDay(const QDateTime &when, const QString &localeName)
{
    return timeOfDayText(when, localeName.isEmpty() ? QLocale() : QLocale(localeName));
}

QString SampleText::progress(qint64 completed, qint64 total)
{
    return qtTrId("%lld of %lld completed").arg(completed).arg(total);
}

QString SampleText::monogram(const QString &name)
{
    return design::firstUserCharacter(name);
}

} // namespace vantor::app

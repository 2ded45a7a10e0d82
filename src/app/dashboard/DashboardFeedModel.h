#pragma once

#include "app/dashboard/DashboardEventFeed.h"
#include "app/dashboard/DashboardListModels.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantor::platform {
class Clock;
}

namespace vantor::app {

// What the activity feed draws, for QML: the page's items through the
// three filters the page owns, in day sections, with the menus' titles and
// entries. The filters are the page's: the view binds them in and writes
// a menu choice back to the page.
class DashboardFeedModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<vantor::app::DashboardActivityItem> items READ items WRITE setItems NOTIFY
                       inputsChanged)
    // A raw event type; empty: every type.
    Q_PROPERTY(QString typeFilter READ typeFilter WRITE setTypeFilter NOTIFY inputsChanged)
    // An agent name (the empty name is the default agent's); null: every agent.
    Q_PROPERTY(QVariant agentFilter READ agentFilter WRITE setAgentFilter NOTIFY inputsChanged)
    // A raw channel bucket; "all" (or anything unknown): every channel.
    Q_PROPERTY(QString channelFilter READ channelFilter WRITE setChannelFilter NOTIFY inputsChanged)
    Q_PROPERTY(QStringList agents READ agents WRITE setAgents NOTIFY inputsChanged)
    Q_PROPERTY(vantor::app::DashboardAgentNames agentDisplayNames READ agentDisplayNames WRITE
                       setAgentDisplayNames NOTIFY inputsChanged)
    // The entries through the filters in their day sections, changed in
    // place as the items, the filters and the names change.
    Q_PROPERTY(vantor::app::DashboardFeedRowListModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY inputsChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY inputsChanged)
    Q_PROPERTY(QString typeMenuTitle READ typeMenuTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString agentMenuTitle READ agentMenuTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString channelMenuTitle READ channelMenuTitle NOTIFY inputsChanged)
    // Menu entries: label and value (the filter value the entry sets). The
    // type and channel menus are fixed; the agent menu follows the agents.
    Q_PROPERTY(
            vantor::app::DashboardMenuOptionListModel *typeOptions READ typeOptionsModel CONSTANT)
    Q_PROPERTY(
            vantor::app::DashboardMenuOptionListModel *agentOptions READ agentOptionsModel CONSTANT)
    Q_PROPERTY(vantor::app::DashboardMenuOptionListModel *channelOptions READ channelOptionsModel
                       CONSTANT)

public:
    explicit DashboardFeedModel(QObject *parent = nullptr);

    const QList<DashboardActivityItem> &items() const { return m_items; }
    void setItems(const QList<DashboardActivityItem> &items);
    QString typeFilter() const;
    void setTypeFilter(const QString &raw);
    QVariant agentFilter() const;
    void setAgentFilter(const QVariant &agent);
    QString channelFilter() const { return rawValue(m_filters.channel); }
    void setChannelFilter(const QString &raw);
    QStringList agents() const { return m_agents; }
    void setAgents(const QStringList &agents);
    const DashboardAgentNames &agentDisplayNames() const { return m_names; }
    void setAgentDisplayNames(const DashboardAgentNames &names);

    const DashboardFeedFilters &filters() const { return m_filters; }
    // The entries the rows show, in their order.
    QList<DashboardFeedRow> rowList() const;
    DashboardFeedRowListModel *rowsModel() { return &m_rows; }
    bool hasItems() const { return !m_items.isEmpty(); }
    bool showsEmptyState() const;
    QString typeMenuTitle() const;
    QString agentMenuTitle() const;
    QString channelMenuTitle() const;
    static QList<DashboardMenuOption> typeOptions();
    DashboardMenuOptionListModel *typeOptionsModel() { return &m_typeOptions; }
    QList<DashboardMenuOption> agentOptions() const;
    DashboardMenuOptionListModel *agentOptionsModel() { return &m_agentOptions; }
    static QList<DashboardMenuOption> channelOptions();
    DashboardMenuOptionListModel *channelOptionsModel() { return &m_channelOptions; }

    // Days are judged against this clock (the system's by default).
    void setClock(platform::Clock *clock);

Q_SIGNALS:
    void inputsChanged();

private:
    QList<DashboardActivityItem> m_items;
    DashboardFeedFilters m_filters;
    QStringList m_agents;
    DashboardAgentNames m_names;
    platform::Clock *m_clock = nullptr;
    DashboardFeedRowListModel m_rows;
    DashboardMenuOptionListModel m_agentOptions;
    DashboardMenuOptionListModel m_typeOptions;
    DashboardMenuOptionListModel m_channelOptions;
};

} // namespace vantor::app

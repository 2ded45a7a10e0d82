#pragma once

#include "app/dashboard/DashboardEventFeed.h"
#include "app/dashboard/DashboardListModels.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantor::platform {
class Clock;
}

namespace vantor::app {

// The rules of the operational overview: three lanes (attention, active,
// results), each showing its first rows until it is expanded.
struct DashboardOperationalOverview
{
    using Item = DashboardActivityItem;

    struct Lane
    {
        QString id;
        QString title;
        QString icon;
        DashboardTint color = DashboardTint::accent;
        QString emptyText;
        QList<Item> items;
    };

    // Always attention, active, results, with their texts in the language
    // installed now.
    static QList<Lane> lanes(const DashboardActivitySections &sections);
    // Opens a task unless it has neither an agent scope nor a session.
    static bool isOpenable(const Item &item);
    static std::optional<QString> agentLabel(const SessionScope &scope,
                                             const DashboardEventFeed::DisplayNames &names)
    {
        return DashboardEventFeed::agentLabel(scope, names);
    }
    // The agent label, a middle dot and the time relative to `now`; the
    // time alone without a label.
    static QString metaLine(const Item &item, const DashboardEventFeed::DisplayNames &names,
                            const QDateTime &now, const QLocale &locale = QLocale());
};

// What the overview card draws, for QML: the lanes of `items` (the page's
// running tasks and recent activity, made into lanes without a cap) with
// their visible rows, counts and toggles. Owns the set of expanded lanes.
class DashboardOverviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<vantor::app::DashboardActivityItem> items READ items WRITE setItems NOTIFY
                       inputsChanged)
    Q_PROPERTY(vantor::app::DashboardAgentNames agentDisplayNames READ agentDisplayNames WRITE
                       setAgentDisplayNames NOTIFY inputsChanged)
    Q_PROPERTY(int collapsedItemLimit READ collapsedItemLimit WRITE setCollapsedItemLimit NOTIFY
                       inputsChanged)
    Q_PROPERTY(QStringList expandedLaneIDs READ expandedLaneIDs NOTIFY lanesChanged)
    // Attention, active, results, changed in place as the items, the names,
    // the limit and the toggles change.
    Q_PROPERTY(vantor::app::DashboardLaneListModel *lanes READ lanesModel CONSTANT)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY lanesChanged)

public:
    explicit DashboardOverviewModel(QObject *parent = nullptr);

    const QList<DashboardActivityItem> &items() const { return m_items; }
    void setItems(const QList<DashboardActivityItem> &items);
    const DashboardAgentNames &agentDisplayNames() const { return m_names; }
    void setAgentDisplayNames(const DashboardAgentNames &names);
    int collapsedItemLimit() const { return m_limit; }
    void setCollapsedItemLimit(int limit);
    QStringList expandedLaneIDs() const;
    // The lanes the model shows.
    QList<DashboardLaneRow> laneList() const;
    DashboardLaneListModel *lanesModel() { return &m_lanes; }
    bool hasContent() const;

    Q_INVOKABLE void toggleLane(const QString &laneID);
    // Relative times are told against this clock (the system's by default).
    void setClock(platform::Clock *clock);

Q_SIGNALS:
    void inputsChanged();
    void lanesChanged();

private:
    QList<DashboardActivityItem> m_items;
    DashboardActivitySections m_sections;
    DashboardAgentNames m_names;
    int m_limit = 4;
    QSet<QString> m_expanded;
    platform::Clock *m_clock = nullptr;
    DashboardLaneListModel m_lanes;
};

} // namespace vantor::app

#include "app/dashboard/DashboardListModels.h"

namespace vantor::app {

namespace {

constexpr auto kValid = QAbstractItemModel::CheckIndexOption::IndexIsValid
        | QAbstractItemModel::CheckIndexOption::ParentIsInvalid;

} // namespace

// ---- Cards.

int DashboardCardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardCardListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, kValid))
        return {};
    const DashboardCardRow &row = m_rows.at(index.row());
    switch (role) {
    case CardIDRole:
        return row.id;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case HasSubtitleRole:
        return row.hasSubtitle;
    case IconKindRole:
        return row.iconKind;
    case IconNameRole:
        return row.iconName;
    case IconUrlRole:
        return row.iconUrl;
    case TintRole:
        return row.tint;
    case BadgeRole:
        return row.badge;
    case BadgeTextRole:
        return row.badgeText;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardCardListModel::roleNames() const
{
    return {
            {CardIDRole, "cardID"},     {TitleRole, "title"},
            {SubtitleRole, "subtitle"}, {HasSubtitleRole, "hasSubtitle"},
            {IconKindRole, "iconKind"}, {IconNameRole, "iconName"},
            {IconUrlRole, "iconUrl"},   {TintRole, "tint"},
            {BadgeRole, "badge"},       {BadgeTextRole, "badgeText"},
    };
}

void DashboardCardListModel::setRows(QList<DashboardCardRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const DashboardCardRow &row) { return row.id; });
}

// ---- The feed's rows.

int DashboardFeedRowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardFeedRowListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, kValid))
        return {};
    const DashboardFeedRow &row = m_rows.at(index.row());
    switch (role) {
    case ItemIDRole:
        return row.key();
    case ItemRole:
        return row.item;
    case Qt::DisplayRole:
    case TextRole:
        return row.text;
    case AgentDisplayRole:
        return row.agentDisplay;
    case TimeRole:
        return row.time;
    case DayRole:
        return row.day;
    case StartsDayRole:
        return row.startsDay;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardFeedRowListModel::roleNames() const
{
    return {
            {ItemIDRole, "itemID"},       {ItemRole, "item"},
            {TextRole, "text"},           {AgentDisplayRole, "agentDisplay"},
            {TimeRole, "time"},           {DayRole, "day"},
            {StartsDayRole, "startsDay"},
    };
}

void DashboardFeedRowListModel::setRows(QList<DashboardFeedRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const DashboardFeedRow &row) { return row.key(); });
}

// ---- Menu entries.

int DashboardMenuOptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardMenuOptionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, kValid))
        return {};
    const DashboardMenuOption &row = m_rows.at(index.row()).option;
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardMenuOptionListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}

QList<DashboardMenuOption> DashboardMenuOptionListModel::rows() const
{
    QList<DashboardMenuOption> out;
    for (const Entry &entry : m_rows)
        out.append(entry.option);
    return out;
}

void DashboardMenuOptionListModel::setRows(const QList<DashboardMenuOption> &rows)
{
    // Keyed by position: an entry's label or value changes in place, the
    // tail grows or shrinks.
    QList<Entry> next;
    for (qsizetype at = 0; at < rows.size(); ++at)
        next.append({QString::number(at), rows.at(at)});
    replaceRows(m_rows, std::move(next), [](const Entry &entry) { return entry.key; });
}

// ---- A lane's entries.

int DashboardLaneEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardLaneEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, kValid))
        return {};
    const DashboardLaneEntry &row = m_rows.at(index.row());
    switch (role) {
    case ItemIDRole:
        return row.key();
    case ItemRole:
        return row.item;
    case Qt::DisplayRole:
    case TextRole:
        return row.text;
    case MetaRole:
        return row.meta;
    case AgentLabelRole:
        return row.agentLabel;
    case OpenableRole:
        return row.openable;
    case ShowsSeparatorRole:
        return row.showsSeparator;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardLaneEntryListModel::roleNames() const
{
    return {
            {ItemIDRole, "itemID"},
            {ItemRole, "item"},
            {TextRole, "text"},
            {MetaRole, "meta"},
            {AgentLabelRole, "agentLabel"},
            {OpenableRole, "openable"},
            {ShowsSeparatorRole, "showsSeparator"},
    };
}

void DashboardLaneEntryListModel::setRows(QList<DashboardLaneEntry> rows)
{
    replaceRows(m_rows, std::move(rows), [](const DashboardLaneEntry &row) { return row.key(); });
}

// ---- Lanes.

int DashboardLaneListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardLaneListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, kValid))
        return {};
    const DashboardLaneRow &row = m_rows.at(index.row());
    switch (role) {
    case LaneIDRole:
        return row.id;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case IconRole:
        return row.icon;
    case IconColorRole:
        return row.iconColor;
    case EmptyTextRole:
        return row.emptyText;
    case CountRole:
        return row.count;
    case ExpandedRole:
        return row.expanded;
    case ShowsToggleRole:
        return row.showsToggle;
    case ToggleTextRole:
        return row.toggleText;
    case ToggleIconRole:
        return row.toggleIcon;
    case EntriesRole:
        return QVariant::fromValue(m_entries.value(row.id));
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardLaneListModel::roleNames() const
{
    return {
            {LaneIDRole, "laneID"},
            {TitleRole, "title"},
            {IconRole, "icon"},
            {IconColorRole, "iconColor"},
            {EmptyTextRole, "emptyText"},
            {CountRole, "count"},
            {ExpandedRole, "expanded"},
            {ShowsToggleRole, "showsToggle"},
            {ToggleTextRole, "toggleText"},
            {ToggleIconRole, "toggleIcon"},
            {EntriesRole, "entries"},
    };
}

DashboardLaneEntryListModel *DashboardLaneListModel::entries(const QString &laneID)
{
    DashboardLaneEntryListModel *&model = m_entries[laneID];
    if (!model)
        model = new DashboardLaneEntryListModel(this);
    return model;
}

void DashboardLaneListModel::setRows(QList<DashboardLaneRow> rows)
{
    // The entries first: a lane that comes in finds its entries there.
    for (const DashboardLaneRow &row : std::as_const(rows))
        entries(row.id)->setRows(row.entries);
    replaceRows(m_rows, std::move(rows), [](const DashboardLaneRow &row) { return row.id; });
}

} // namespace vantor::app

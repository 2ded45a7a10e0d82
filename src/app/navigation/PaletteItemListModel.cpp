#include "app/navigation/PaletteItemListModel.h"

namespace vantor::app {

int PaletteItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PaletteItemListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PaletteItem &row = m_rows.at(index.row());
    switch (role) {
    case ItemIDRole:
        return row.id();
    case KindRole:
        return row.kindName();
    case Qt::DisplayRole:
    case TitleRole:
        return row.title();
    case SubtitleRole:
        return row.subtitle();
    case BadgeRole:
        return row.badge();
    case IconRole:
        return row.iconName();
    case AgentRole:
        return row.agentValue();
    default:
        return {};
    }
}

QHash<int, QByteArray> PaletteItemListModel::roleNames() const
{
    return {
            {ItemIDRole, "itemID"},     {KindRole, "kind"},        {TitleRole, "title"},
            {SubtitleRole, "subtitle"}, {BadgeRole, "badgeLabel"}, {IconRole, "iconName"},
            {AgentRole, "agent"},
    };
}

void PaletteItemListModel::setRows(QList<PaletteItem> rows)
{
    replaceRows(m_rows, std::move(rows), [](const PaletteItem &row) { return row.id(); });
}

} // namespace vantor::app

/*
 * Answers a view's role requests for palette rows by passing each role on to the matching
 * PaletteItem accessor, and gives those roles the names QML sees.
 */
#include "app/navigation/PaletteItemListModel.h"

namespace vantor::app {

QVariant PaletteItemListModel::data(const QModelIndex &index, int role) const
{
    const PaletteItem *row = rowAt(index);
    // An index with no row behind it gets an empty QVariant, just as an unknown role does.
    if (!row)
        return {};
    switch (role) {
    case ItemIDRole:
        return row->id();
    case KindRole:
        return row->kindName();
    case Qt::DisplayRole:
    case TitleRole:
        return row->title();
    case SubtitleRole:
        return row->subtitle();
    case BadgeRole:
        return row->badge();
    case IconRole:
        return row->iconName();
    case AgentRole:
        return QVariant::fromValue(row->avatarAgent());
    default:
        return {};
    }
}

QHash<int, QByteArray> PaletteItemListModel::roleNames() const
{
    // The base class's names aren't merged in, so Qt::DisplayRole has no name for QML.
    return {
            {ItemIDRole, "itemID"},     {KindRole, "kind"},        {TitleRole, "title"},
            {SubtitleRole, "subtitle"}, {BadgeRole, "badgeLabel"}, {IconRole, "iconName"},
            {AgentRole, "agent"},
    };
}

} // namespace vantor::app

/*
 * Turns stored rows into the values QML delegates read, one role at a time. A delegate's property
 * name is resolved through roleNames to a role number, and data then picks the matching field of
 * the row at that index. Rows come in through setRows and are looked up with rowAt. The lane model
 * also owns a nested entry model per lane ID, which it fills before its own rows change, so a
 * lane's delegate can reach its entries through the lane's row.
 */
#include "app/dashboard/DashboardListModels.h"

namespace vantor::app {

// ---- Cards.

QVariant DashboardCardListModel::data(const QModelIndex &index, int role) const
{
    // An index without a row gives a null pointer here, and the answer is then an invalid
    // QVariant, the same as for an unknown role.
    const DashboardCardRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case CardIDRole:
        return row->id;
    // Generic Qt code that asks for the display text gets the title, so both roles must stay on
    // one return.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case SubtitleRole:
        return row->subtitle;
    case HasSubtitleRole:
        return row->hasSubtitle;
    case IconKindRole:
        return row->iconKind;
    case IconNameRole:
        return row->iconName;
    case IconUrlRole:
        return row->iconUrl;
    case TintRole:
        return row->tint;
    case BadgeRole:
        return row->badge;
    case BadgeTextRole:
        return row->badgeText;
    default:
        return {};
    }
}

// The strings are the contract with the delegates: a required property binds by exactly this name,
// so renaming one here leaves the delegate without its value. A new field needs an enum value, a
// case in data and an entry in this table.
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

// ---- The feed's rows.

QVariant DashboardFeedRowListModel::data(const QModelIndex &index, int role) const
{
    const DashboardFeedRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    // The same key that keyOf matches rows by, so the ID a delegate sees identifies its row across
    // updates.
    case ItemIDRole:
        return row->key();
    // The whole activity item travels in one QVariant, so a selection can hand it on without
    // looking it up again.
    case ItemRole:
        return QVariant::fromValue(row->item);
    case Qt::DisplayRole:
    case TextRole:
        return row->text;
    case AgentDisplayRole:
        return row->agentDisplay;
    case TimeRole:
        return row->time;
    case DayRole:
        return row->day;
    case StartsDayRole:
        return row->startsDay;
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

// ---- Menu entries.

QVariant DashboardMenuOptionListModel::data(const QModelIndex &index, int role) const
{
    const DashboardMenuOption *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    // Null is a real value here, standing for "every", so a null result does not by itself mean
    // that the row is missing.
    case ValueRole:
        return row->value;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardMenuOptionListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}

// ---- A lane's entries.

QVariant DashboardLaneEntryListModel::data(const QModelIndex &index, int role) const
{
    const DashboardLaneEntry *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ItemIDRole:
        return row->key();
    case ItemRole:
        return QVariant::fromValue(row->item);
    case Qt::DisplayRole:
    case TextRole:
        return row->text;
    case MetaRole:
        return row->meta;
    case AgentLabelRole:
        return row->agentLabel;
    case OpenableRole:
        return row->openable;
    // Depends on the entry's place among the shown ones, so it can change for an entry whose item
    // did not, for example when a lane is expanded.
    case ShowsSeparatorRole:
        return row->showsSeparator;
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

// ---- Lanes.

QVariant DashboardLaneListModel::data(const QModelIndex &index, int role) const
{
    const DashboardLaneRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case LaneIDRole:
        return row->id;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case IconRole:
        return row->icon;
    case IconColorRole:
        return row->iconColor;
    case EmptyTextRole:
        return row->emptyText;
    case CountRole:
        return row->count;
    case ExpandedRole:
        return row->expanded;
    case ShowsToggleRole:
        return row->showsToggle;
    case ToggleTextRole:
        return row->toggleText;
    case ToggleIconRole:
        return row->toggleIcon;
    // Hands out the nested model, not the row's own entries list. The lookup is const and creates
    // nothing: a lane ID with no model yet gives a null pointer, which is why setRows makes the
    // models first.
    case EntriesRole:
        return QVariant::fromValue(m_entries.value(row->id));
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

// Finds or creates the lane's model. Nothing removes it from the hash again, so a lane that leaves
// and later returns gets the same object, and pointers held by views last as long as this lane
// model.
DashboardLaneEntryListModel *DashboardLaneListModel::entries(const QString &laneID)
{
    // A reference to the hash slot: operator[] inserts a null pointer for a new ID, and the
    // assignment below fills that slot without a second lookup.
    DashboardLaneEntryListModel *&model = m_entries[laneID];
    // Parented to this model, which deletes it; the hash itself holds plain pointers.
    if (!model)
        model = new DashboardLaneEntryListModel(this);
    return model;
}

void DashboardLaneListModel::setRows(QList<DashboardLaneRow> rows)
{
    // The entries first: a lane that comes in finds its entries there.
    for (const DashboardLaneRow &row : std::as_const(rows))
        entries(row.id)->setRows(row.entries);
    // The move comes last because the loop above still reads the rows. The base class must be
    // named: a bare setRows would find this method again and recurse without end.
    KeyedRowsModel::setRows(std::move(rows));
}

} // namespace vantor::app

#include "app/schedules/ScheduleDetailState.h"

namespace vantor::app {

QVariant ScheduleMetaListModel::data(const QModelIndex &index, int role) const
{
    const ScheduleMetaItem *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return row->text;
    case KindRole:
        return row->kind;
    case SeparatorFollowsRole: {
        if (index.row() + 1 >= rowCount())
            return false;
        const ScheduleMetaItem *next = rowAt(this->index(index.row() + 1, 0));
        return next && next->kind == u"separator";
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleMetaListModel::roleNames() const
{
    return {{TextRole, "text"}, {KindRole, "kind"}, {SeparatorFollowsRole, "separatorFollows"}};
}

void ScheduleMetaListModel::setRows(QList<ScheduleMetaItem> rows)
{
    replaceRowsByPosition(std::move(rows));
    // Whether a separator follows depends on the next row, which may have
    // come or gone without this one changing.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {SeparatorFollowsRole});
}

} // namespace vantor::app

#include "app/schedules/ScheduleDetailState.h"

namespace vantor::app {

int ScheduleMetaListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keyed.size());
}

QVariant ScheduleMetaListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScheduleMetaItem &row = m_keyed.at(index.row()).item;
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return row.text;
    case KindRole:
        return row.kind;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleMetaListModel::roleNames() const
{
    return {{TextRole, "text"}, {KindRole, "kind"}};
}

QList<ScheduleMetaItem> ScheduleMetaListModel::rows() const
{
    QList<ScheduleMetaItem> out;
    out.reserve(m_keyed.size());
    for (const Keyed &row : m_keyed)
        out.append(row.item);
    return out;
}

void ScheduleMetaListModel::setRows(QList<ScheduleMetaItem> rows)
{
    QList<Keyed> next;
    next.reserve(rows.size());
    for (qsizetype at = 0; at < rows.size(); ++at)
        next.append({at, rows.at(at)});
    replaceRows(m_keyed, std::move(next),
                [](const Keyed &row) { return QString::number(row.place); });
}

} // namespace vantor::app

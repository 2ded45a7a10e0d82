#include "app/connectors/ConnectorListModel.h"

namespace vantor::app {

int ConnectorListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ConnectorListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ConnectorRow &row = m_rows.at(index.row());
    switch (role) {
    case RawRole:
        return row.raw;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case TaglineRole:
        return row.tagline;
    case IconRole:
        return row.icon;
    case SummaryRole:
        return row.summary;
    case ToneRole:
        return row.tone;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectorListModel::roleNames() const
{
    return {
            {RawRole, "raw"},
            {NameRole, "name"},
            {TaglineRole, "tagline"},
            {IconRole, "icon"},
            {SummaryRole, "summary"},
            {ToneRole, "tone"},
            {IsSelectedRole, "isSelected"},
    };
}

void ConnectorListModel::setRows(QList<ConnectorRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ConnectorRow &row) { return row.raw; });
}

} // namespace vantor::app

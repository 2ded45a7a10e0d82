#include "chat/screen/QueueNoticeRows.h"

namespace vantor {

int QueueExternalMessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QueueExternalMessageModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QueueExternalMessageRow &row = m_rows.at(index.row());
    switch (role) {
    case MessageIDRole:
        return row.id;
    case SourceRole:
        return row.source;
    case LabelRole:
        return row.label;
    case Qt::DisplayRole:
    case TextRole:
        return row.text;
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueExternalMessageModel::roleNames() const
{
    return {{MessageIDRole, "messageID"},
            {SourceRole, "source"},
            {LabelRole, "label"},
            {TextRole, "text"}};
}

void QueueExternalMessageModel::setRows(QList<QueueExternalMessageRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const QueueExternalMessageRow &row) { return row.id; });
}

int QueuedDraftListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QueuedDraftListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QueuedDraftRowData &row = m_rows.at(index.row());
    switch (role) {
    case DraftIDRole:
        return row.id;
    case TextRole:
        return row.text;
    case Qt::DisplayRole:
    case DisplayTextRole:
        return row.displayText;
    default:
        return {};
    }
}

QHash<int, QByteArray> QueuedDraftListModel::roleNames() const
{
    return {{DraftIDRole, "draftID"}, {TextRole, "text"}, {DisplayTextRole, "displayText"}};
}

void QueuedDraftListModel::setRows(QList<QueuedDraftRowData> rows)
{
    replaceRows(m_rows, std::move(rows), [](const QueuedDraftRowData &row) { return row.id; });
}

} // namespace vantor

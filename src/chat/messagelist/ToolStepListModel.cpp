#include "chat/messagelist/ToolStepListModel.h"

#include <QSet>

namespace vantor {

QVariant ToolStepListModel::data(const QModelIndex &index, int role) const
{
    const ToolStepRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case StepIDRole:
        return row->id;
    case NameRole:
        return row->name;
    case StepStateRole:
        return row->state;
    case DetailRole:
        return row->detail;
    case DetailIsCodeRole:
        return row->detailIsCode;
    case ElapsedRole:
        return row->elapsed;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolStepListModel::roleNames() const
{
    return {{StepIDRole, "stepID"},
            {NameRole, "name"},
            {StepStateRole, "stepState"},
            {DetailRole, "detail"},
            {DetailIsCodeRole, "detailIsCode"},
            {ElapsedRole, "elapsed"}};
}

void ToolStepListModel::setRows(QList<ToolStepRow> rows)
{
    // A call without an id, or with one an earlier call took, is keyed by
    // its place, so that every row keeps a key of its own.
    QSet<QString> taken;
    for (qsizetype at = 0; at < rows.size(); ++at) {
        ToolStepRow &row = rows[at];
        if (row.id.isEmpty() || taken.contains(row.id))
            row.id = QStringLiteral("#%1").arg(at);
        taken.insert(row.id);
    }
    KeyedRowsModel::setRows(std::move(rows));
}

} // namespace vantor

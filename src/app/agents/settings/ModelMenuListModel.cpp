#include "app/agents/settings/ModelMenuListModel.h"

namespace vantor::app {

int ModelMenuListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ModelMenuListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ModelMenuEntry &row = m_rows.at(index.row());
    switch (role) {
    case SectionRole:
        return row.section;
    case ModelIDRole:
        return row.modelID;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case FirstInSectionRole:
        return row.firstInSection;
    default:
        return {};
    }
}

QHash<int, QByteArray> ModelMenuListModel::roleNames() const
{
    return {
            {SectionRole, "section"},
            {ModelIDRole, "modelID"},
            {NameRole, "name"},
            {FirstInSectionRole, "firstInSection"},
    };
}

void ModelMenuListModel::setRows(QList<ModelMenuEntry> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ModelMenuEntry &row) -> QString {
        return row.section + u'\n' + row.modelID;
    });
}

} // namespace vantor::app

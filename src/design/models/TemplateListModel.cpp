#include "design/models/TemplateListModel.h"

namespace vantor::design {

int TemplateListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TemplateListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TemplateChoice &row = m_rows.at(index.row());
    switch (role) {
    case TemplateIDRole:
        return row.templateID;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case SummaryRole:
        return row.summary;
    case IconNameRole:
        return row.iconName;
    default:
        return {};
    }
}

QHash<int, QByteArray> TemplateListModel::roleNames() const
{
    return {{TemplateIDRole, "templateID"},
            {TitleRole, "title"},
            {SummaryRole, "summary"},
            {IconNameRole, "iconName"}};
}

void TemplateListModel::setRows(QList<TemplateChoice> rows)
{
    replaceRows(m_rows, std::move(rows), [](const TemplateChoice &row) { return row.templateID; });
}

} // namespace vantor::design

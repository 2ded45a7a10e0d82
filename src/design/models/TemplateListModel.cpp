/*
 * Maps each template row's fields to roles that views read by name, with an empty QVariant for a
 * bad index or unknown role.
 */
#include "design/models/TemplateListModel.h"

namespace vantor::design {

QVariant TemplateListModel::data(const QModelIndex &index, int role) const
{
    const TemplateChoice *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case TemplateIDRole:
        return row->templateID;
    // Views that ask only for the standard display role get the title too.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case SummaryRole:
        return row->summary;
    case IconNameRole:
        return row->iconName;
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

} // namespace vantor::design

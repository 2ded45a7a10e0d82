/*
 * Answers the exact-model menu's delegates role by role and builds the text key that identifies
 * each row.
 */
#include "app/agents/settings/ModelMenuListModel.h"

namespace vantor::app {

QVariant ModelMenuListModel::data(const QModelIndex &index, int role) const
{
    const ModelMenuEntry *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case SectionRole:
        return row->section;
    case ModelIDRole:
        return row->modelID;
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case FirstInSectionRole:
        return row->firstInSection;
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

QString ModelMenuListModel::keyOf(const ModelMenuEntry &row) const
{
    // The line feed keeps the two parts apart: section "ab" with model "c" and section "a" with
    // model "bc" would otherwise share the key "abc".
    return row.section + u'\n' + row.modelID;
}

} // namespace vantor::app

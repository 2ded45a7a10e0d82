/*
 * Serves the secrets sheet's fields to QML by role, and reduces a declared list to one row per key
 * before the keyed base model receives it.
 */
#include "app/skills/SkillSecretFieldListModel.h"

#include <QSet>

namespace vantor::app {

QVariant SkillSecretFieldListModel::data(const QModelIndex &index, int role) const
{
    const SkillSecretField *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case KeyRole:
        return row->key;
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    case ConfiguredRole:
        return row->configured;
    default:
        return {};
    }
}

QHash<int, QByteArray> SkillSecretFieldListModel::roleNames() const
{
    return {{KeyRole, "key"}, {LabelRole, "label"}, {ConfiguredRole, "configured"}};
}

void SkillSecretFieldListModel::setRows(QList<SkillSecretField> rows)
{
    // The first declaration of a key is its field.
    QList<SkillSecretField> unique;
    QSet<QString> seen;
    for (SkillSecretField &row : rows) {
        // Keys A, B, A give rows A and B, with the first A's label. The key is recorded before the
        // move, which leaves the row's strings unspecified.
        if (!seen.contains(row.key)) {
            seen.insert(row.key);
            unique.append(std::move(row));
        }
    }
    KeyedRowsModel::setRows(std::move(unique));
}

} // namespace vantor::app

/*
 * Serves the providers' list entries to QML as plain values, including which one is selected. The
 * selection is part of the row, so changing it means setting rows with new isSelected flags; this
 * model has no setter of its own.
 */
#include "app/connectors/ConnectorListModel.h"

namespace vantor::app {

QVariant ConnectorListModel::data(const QModelIndex &index, int role) const
{
    const ConnectorRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case RawRole:
        return row->raw;
    // The provider's name doubles as the standard display text, while raw stays the identifier.
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case TaglineRole:
        return row->tagline;
    case IconRole:
        return row->icon;
    case SummaryRole:
        return row->summary;
    case ToneRole:
        return row->tone;
    case IsSelectedRole:
        return row->isSelected;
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

} // namespace vantor::app

#include "app/agents/editor/AgentEditorRowModels.h"

namespace vantor::app {

QVariant AgentCommandListModel::data(const QModelIndex &index, int role) const
{
    const agenteditor::CommandEntry *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case EntryIDRole:
        return row->id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case ContentRole:
        return row->content;
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentCommandListModel::roleNames() const
{
    return {{EntryIDRole, "entryID"}, {NameRole, "name"}, {ContentRole, "content"}};
}

QString AgentCommandListModel::keyOf(const agenteditor::CommandEntry &row) const
{
    return row.id.toString(QUuid::WithoutBraces);
}

QVariant WatchEntryListModel::data(const QModelIndex &index, int role) const
{
    const WatchEntryRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case EntryIDRole:
        return row->entryID;
    case Qt::DisplayRole:
    case PathRole:
        return row->path;
    case GlobRole:
        return row->glob;
    default:
        return {};
    }
}

QHash<int, QByteArray> WatchEntryListModel::roleNames() const
{
    return {{EntryIDRole, "entryID"}, {PathRole, "path"}, {GlobRole, "glob"}};
}

void WatchEntryListModel::setRows(const QList<WatchEntry> &entries)
{
    QList<WatchEntryRow> rows;
    rows.reserve(entries.size());
    for (const WatchEntry &entry : entries)
        rows.append({entry.id().toString(QUuid::WithoutBraces), entry.path,
                     entry.glob.value_or(QString())});
    KeyedRowsModel::setRows(std::move(rows));
}

} // namespace vantor::app

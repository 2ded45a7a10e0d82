#include "app/agents/editor/AgentEditorRowModels.h"

namespace vantor::app {

int AgentCommandListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AgentCommandListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const agenteditor::CommandEntry &row = m_rows.at(index.row());
    switch (role) {
    case EntryIDRole:
        return row.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case ContentRole:
        return row.content;
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentCommandListModel::roleNames() const
{
    return {{EntryIDRole, "entryID"}, {NameRole, "name"}, {ContentRole, "content"}};
}

void AgentCommandListModel::setRows(QList<agenteditor::CommandEntry> rows)
{
    replaceRows(m_rows, std::move(rows), [](const agenteditor::CommandEntry &row) {
        return row.id.toString(QUuid::WithoutBraces);
    });
}

int WatchEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WatchEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WatchEntryRow &row = m_rows.at(index.row());
    switch (role) {
    case EntryIDRole:
        return row.entryID;
    case Qt::DisplayRole:
    case PathRole:
        return row.path;
    case GlobRole:
        return row.glob;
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
    replaceRows(m_rows, std::move(rows), [](const WatchEntryRow &row) { return row.entryID; });
}

} // namespace vantor::app

/*
 * Turns lists of commands, watched folders and skills into rows that QML delegates read by role.
 * For each model, data() answers one role of one row, roleNames() gives the names delegates bind
 * to, and keyOf() tells the keyed base model which row is which. The watch and skill models first
 * convert engine records into plain comparable rows, then pass them to the base class.
 */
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
    // The same text as EntryIDRole gives, so an id that a delegate hands back finds this row's
    // command.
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
    // Qualified because this class's own setRows hides the base one.
    KeyedRowsModel::setRows(std::move(rows));
}

QVariant SkillListModel::data(const QModelIndex &index, int role) const
{
    const SkillRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case DescriptionRole:
        return row->description;
    case IsLastRole:
        return row->isLast;
    default:
        return {};
    }
}

QHash<int, QByteArray> SkillListModel::roleNames() const
{
    return {{NameRole, "name"}, {DescriptionRole, "description"}, {IsLastRole, "isLast"}};
}

void SkillListModel::setRows(const QList<SkillSummary> &skills)
{
    QList<SkillRow> rows;
    rows.reserve(skills.size());
    for (const SkillSummary &skill : skills)
        rows.append({skill.name, skill.description, false});
    // last() needs a non-empty list. Appending a skill to three rows clears isLast on the third
    // and sets it on the fourth.
    if (!rows.isEmpty())
        rows.last().isLast = true;
    // Taken before the swap, so three rows replaced by three others do not emit countChanged.
    const qsizetype before = m_rows.size();
    KeyedRowsModel::setRows(std::move(rows));
    // Once the rows are in place.
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

} // namespace vantor::app

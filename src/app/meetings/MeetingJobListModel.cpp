/*
 * Serves job rows to QML by role and keeps one buttons model per job id beside them. setRows fills
 * those models before the base class takes the rows and drops the leftovers afterwards. data finds
 * a row's model by its id, so the two meet only through that key.
 */
#include "app/meetings/MeetingJobListModel.h"

#include <QSet>

namespace vantor::app {

QVariant MeetingJobListModel::data(const QModelIndex &index, int role) const
{
    const MeetingJobListRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case JobIDRole:
        return row->id;
    case Qt::DisplayRole:
    case CreatedTextRole:
        return row->createdText;
    case StateTextRole:
        return row->stateText;
    case ErrorTextRole:
        return row->errorText;
    case CoverageNoteRole:
        return row->coverageNote;
    case IconRole:
        return row->icon;
    case ToneRole:
        return row->tone;
    case ShowsProgressRole:
        return row->showsProgress;
    case ShowsRevealRole:
        return row->showsReveal;
    case ActionsRole:
        return QVariant::fromValue(m_actions.value(row->id));
    default:
        return {};
    }
}

QHash<int, QByteArray> MeetingJobListModel::roleNames() const
{
    return {
            {JobIDRole, "jobID"},
            {CreatedTextRole, "createdText"},
            {StateTextRole, "stateText"},
            {ErrorTextRole, "errorText"},
            {CoverageNoteRole, "coverageNote"},
            {IconRole, "icon"},
            {ToneRole, "tone"},
            {ShowsProgressRole, "showsProgress"},
            {ShowsRevealRole, "showsReveal"},
            {ActionsRole, "actions"},
    };
}

// With jobs a and b held and rows b and c coming in, c gets a new model, b keeps its own with new
// contents, and a's goes.
void MeetingJobListModel::setRows(QList<MeetingJobListRow> rows)
{
    // A row's buttons are in place before the row shows.
    QSet<QString> ids;
    for (const MeetingJobListRow &row : std::as_const(rows)) {
        // The reference writes a new model straight into the hash; an id seen before finds its old
        // one.
        design::OptionListModel *&actions = m_actions[row.id];
        if (!actions)
            actions = new design::OptionListModel(this);
        actions->setRows(row.actions);
        ids.insert(row.id);
    }
    // The rows are moved from here on, so the loop below relies on the ids gathered above.
    KeyedRowsModel::setRows(std::move(rows));
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // A binding may still hold it until the view drops the delegate.
        it.value()->deleteLater();
        it = m_actions.erase(it);
    }
}

} // namespace vantor::app

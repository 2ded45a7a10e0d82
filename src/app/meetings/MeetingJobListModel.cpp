#include "app/meetings/MeetingJobListModel.h"

namespace vantor::app {

int MeetingJobListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MeetingJobListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MeetingJobListRow &row = m_rows.at(index.row());
    switch (role) {
    case JobIDRole:
        return row.id;
    case Qt::DisplayRole:
    case CreatedTextRole:
        return row.createdText;
    case StateTextRole:
        return row.stateText;
    case ErrorTextRole:
        return row.errorText;
    case CoverageNoteRole:
        return row.coverageNote;
    case IconRole:
        return row.icon;
    case ToneRole:
        return row.tone;
    case ShowsProgressRole:
        return row.showsProgress;
    case ShowsRevealRole:
        return row.showsReveal;
    case ActionsRole:
        return row.actions;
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

void MeetingJobListModel::setRows(QList<MeetingJobListRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const MeetingJobListRow &row) { return row.id; });
}

} // namespace vantor::app

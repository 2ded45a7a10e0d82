#include "app/meetings/MeetingJobListModel.h"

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
        return row->actions;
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

} // namespace vantor::app

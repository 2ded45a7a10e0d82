/*
 * Serves the published files list to QML one field at a time: a view asks for a row and a role,
 * and the answer is read straight from that row's struct. The role names map each role to the
 * property a delegate binds, so a new role needs an enum value, a case in the switch and a name
 * entry.
 */
#include "app/published/PublishedFileListModel.h"

namespace vantor::app {

QVariant PublishedFileListModel::data(const QModelIndex &index, int role) const
{
    const PublishedFileListRow *row = rowAt(index);
    // An index without a row yields an invalid QVariant, so nothing below dereferences null.
    if (!row)
        return {};
    switch (role) {
    case FileIDRole:
        return row->id;
    // The standard display role shares the title, so a view that knows no custom roles still has
    // text to show.
    case Qt::DisplayRole:
    case DisplayTitleRole:
        return row->displayTitle;
    case TypeLabelRole:
        return row->typeLabel;
    case SizeTextRole:
        return row->sizeText;
    case AgeTextRole:
        return row->ageText;
    case AgentNameRole:
        return row->agentName;
    case HasAgentRole:
        return row->hasAgent;
    case HasSessionRole:
        return row->hasSession;
    case TileRole:
        return row->tile;
    case TileSymbolRole:
        return row->tileSymbol;
    case TileColorRole:
        return row->tileColor;
    case ThumbnailUrlRole:
        return row->thumbnailUrl;
    case IsDeletingRole:
        return row->isDeleting;
    case IsDownloadingRole:
        return row->isDownloading;
    case IsSelectedRole:
        return row->isSelected;
    case NoteRole:
        return row->note;
    case ShowsDownloadRole:
        return row->showsDownload;
    default:
        return {};
    }
}

// These names replace Qt's default ones, so QML finds the title as "displayTitle", not "display".
// Renaming one breaks the delegates that require a property of that name.
QHash<int, QByteArray> PublishedFileListModel::roleNames() const
{
    return {
            {FileIDRole, "fileID"},
            {DisplayTitleRole, "displayTitle"},
            {TypeLabelRole, "typeLabel"},
            {SizeTextRole, "sizeText"},
            {AgeTextRole, "ageText"},
            {AgentNameRole, "agentName"},
            {HasAgentRole, "hasAgent"},
            {HasSessionRole, "hasSession"},
            {TileRole, "tile"},
            {TileSymbolRole, "tileSymbol"},
            {TileColorRole, "tileColor"},
            {ThumbnailUrlRole, "thumbnailUrl"},
            {IsDeletingRole, "isDeleting"},
            {IsDownloadingRole, "isDownloading"},
            {IsSelectedRole, "isSelected"},
            {NoteRole, "note"},
            {ShowsDownloadRole, "showsDownload"},
    };
}

} // namespace vantor::app

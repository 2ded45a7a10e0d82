#include "app/published/PublishedFileListModel.h"

namespace vantor::app {

int PublishedFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PublishedFileListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PublishedFileListRow &row = m_rows.at(index.row());
    switch (role) {
    case FileIDRole:
        return row.id;
    case Qt::DisplayRole:
    case DisplayTitleRole:
        return row.displayTitle;
    case TypeLabelRole:
        return row.typeLabel;
    case SizeTextRole:
        return row.sizeText;
    case AgeTextRole:
        return row.ageText;
    case AgentNameRole:
        return row.agentName;
    case HasAgentRole:
        return row.hasAgent;
    case HasSessionRole:
        return row.hasSession;
    case TileRole:
        return row.tile;
    case TileSymbolRole:
        return row.tileSymbol;
    case TileColorRole:
        return row.tileColor;
    case ThumbnailUrlRole:
        return row.thumbnailUrl;
    case IsDeletingRole:
        return row.isDeleting;
    case IsDownloadingRole:
        return row.isDownloading;
    case IsSelectedRole:
        return row.isSelected;
    case NoteRole:
        return row.note;
    case ShowsDownloadRole:
        return row.showsDownload;
    default:
        return {};
    }
}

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

void PublishedFileListModel::setRows(QList<PublishedFileListRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const PublishedFileListRow &row) { return row.id; });
}

} // namespace vantor::app

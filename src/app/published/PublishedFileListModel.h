#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One file of the published files page's list, as its row shows it.
struct PublishedFileListRow
{
    QString id;
    QString displayTitle;
    QString typeLabel;
    QString sizeText;
    QString ageText;
    // Empty without an agent.
    QString agentName;
    bool hasAgent = false;
    bool hasSession = false;
    // How the tile draws: "kind", "thumbnail" or "logo".
    QString tile;
    // The kind tile's symbol and tint.
    QString tileSymbol;
    QString tileColor;
    QUrl thumbnailUrl;
    bool isDeleting = false;
    bool isDownloading = false;
    bool isSelected = false;
    // What is under way (removing, downloading); empty otherwise.
    QString note;
    // The file cannot be previewed: the row offers a download.
    bool showsDownload = false;

    bool operator==(const PublishedFileListRow &) const = default;
};

// The published files page's list in the page's order, keyed by upload id.
class PublishedFileListModel : public design::KeyedRowsModel<PublishedFileListRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The published files page fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        FileIDRole = Qt::UserRole + 1,
        DisplayTitleRole,
        TypeLabelRole,
        SizeTextRole,
        AgentNameRole,
        AgeTextRole,
        HasAgentRole,
        HasSessionRole,
        TileRole,
        TileSymbolRole,
        TileColorRole,
        ThumbnailUrlRole,
        IsDeletingRole,
        IsDownloadingRole,
        IsSelectedRole,
        NoteRole,
        ShowsDownloadRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const PublishedFileListRow &row) const override { return row.id; }
};

} // namespace vantor::app

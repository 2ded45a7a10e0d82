#pragma once

#include "design/models/KeyedListModel.h"
#include "engine/records/MarketplaceRecords.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One row of the marketplace list: the listing and the flags the row draws.
struct StoreSkillRow
{
    MarketplaceEntry entry;
    bool isInstalling = false;
    bool isSelected = false;

    bool operator==(const StoreSkillRow &) const = default;
};

// The marketplace page on screen, keyed by the listing's slug: a selection,
// an install or a page that brings back the same listings changes the rows
// where they are, so the list keeps its delegates and its scroll position.
class StoreSkillListModel : public design::KeyedRowsModel<StoreSkillRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The skills page fills its marketplace list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        SlugRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        AuthorRole,
        // Installed here already (the row's check mark).
        InstalledRole,
        // An install of it is under way (the row's spinner).
        InstallingRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const StoreSkillRow &row) const override { return row.entry.slug; }
};

} // namespace vantor::app

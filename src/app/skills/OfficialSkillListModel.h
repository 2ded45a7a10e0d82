#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One row of the official list.
struct OfficialSkillRow
{
    QString name;
    QString description;
    bool installed = false;
    bool isSelected = false;

    bool operator==(const OfficialSkillRow &) const = default;
};

// The official skills that match the search, keyed by name: a selection or
// an install changes the row where it is, so the list keeps the delegate
// that holds the focus.
class OfficialSkillListModel : public design::KeyedRowsModel<OfficialSkillRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The skills page fills its official list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        NameRole = Qt::UserRole + 1,
        DescriptionRole,
        InstalledRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const OfficialSkillRow &row) const override { return row.name; }
};

} // namespace vantor::app

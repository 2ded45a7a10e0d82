#pragma once

#include "design/models/KeyedListModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One row of the installed list: the skill as the row draws it and the
// flags of the list around it.
struct InstalledSkillRow
{
    QString name;
    QString description;
    // "marketplace", "local" or "bundled".
    QString category;
    QColor tint;
    // "none", "required" or "configured".
    QString secretsStatus;
    bool enabled = true;
    // The row's menu: entries with an action and a title.
    QVariantList menu;
    bool isSelected = false;
    bool isUninstalling = false;

    bool operator==(const InstalledSkillRow &) const = default;
};

// The installed skills that match the search, keyed by name: a selection,
// a switch or an uninstall changes the row where it is, so the list keeps
// the delegate that holds the focus and its scroll position.
class InstalledSkillListModel : public design::KeyedRowsModel<InstalledSkillRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The skills page fills its installed list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        NameRole = Qt::UserRole + 1,
        DescriptionRole,
        CategoryRole,
        TintRole,
        SecretsStatusRole,
        // Not "enabled": a delegate item has that property already.
        EnabledRole,
        MenuRole,
        IsSelectedRole,
        IsUninstallingRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const InstalledSkillRow &row) const override { return row.name; }
};

} // namespace vantor::app

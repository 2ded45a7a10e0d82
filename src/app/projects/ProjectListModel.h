#pragma once

#include "design/models/KeyedListModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One visible project of the projects page's list.
struct ProjectListRow
{
    QString id;
    QString name;
    QString description;
    // "3 chats", in the person's language.
    QString chatCount;
    // When it last changed, relative to now; empty when unknown.
    QString updated;
    QColor tint;
    // The icon's name in the icon table.
    QString glyph;
    bool isSelected = false;

    bool operator==(const ProjectListRow &) const = default;
};

// The projects page's list, in the page's order, keyed by project id.
class ProjectListModel : public design::KeyedRowsModel<ProjectListRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The projects page's state fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ProjectIdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        ChatCountRole,
        UpdatedRole,
        TintRole,
        GlyphRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ProjectListRow &row) const override { return row.id; }
};

} // namespace vantor::app

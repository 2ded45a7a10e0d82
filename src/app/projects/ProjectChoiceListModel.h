#pragma once

#include "design/models/KeyedListModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One choice of the project editor's colour or icon grid.
struct ProjectChoice
{
    // The theme colour's or the icon's raw value.
    QString name;
    // An icon's glyph; empty for a colour.
    QString glyph;
    // A colour's colour; invalid for an icon.
    QColor color;
    bool selected = false;

    bool operator==(const ProjectChoice &) const = default;
};

// The project editor's swatches or icon tiles, keyed by name: the choices are
// fixed, so a new selection changes the two rows concerned in place and
// typing in the form changes none.
class ProjectChoiceListModel : public design::KeyedRowsModel<ProjectChoice>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The project editor fills its choices")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        NameRole = Qt::UserRole + 1,
        GlyphRole,
        ColorRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ProjectChoice &row) const override { return row.name; }
};

} // namespace vantor::app

#pragma once

#include "design/models/KeyedListModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

struct MoveToProjectRow
{
    // Empty for the "no project" row.
    QString projectID;
    QString title;
    QString subtitle;
    QColor tint;
    bool isCurrent = false;
    bool isNoProject = false;

    bool operator==(const MoveToProjectRow &) const = default;
};

// The move-to-project sheet's rows from the top, keyed by the project's id
// (empty for "no project"): typing in the search field or a catalogue
// refresh removes, inserts or changes rows where they are.
class MoveToProjectRowModel : public design::KeyedRowsModel<MoveToProjectRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The move-to-project sheet fills its rows")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ProjectIDRole = Qt::UserRole + 1,
        TitleRole,
        // The project's description; empty for "no project".
        SubtitleRole,
        // The project's colour.
        TintRole,
        // The session is filed here now (or in no project).
        IsCurrentRole,
        IsNoProjectRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const MoveToProjectRow &row) const override { return row.projectID; }
};

} // namespace vantor::app

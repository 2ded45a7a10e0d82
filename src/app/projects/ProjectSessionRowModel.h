#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

struct ProjectSessionRow
{
    QString sessionID;
    QString title;
    bool pinned = false;
    // The last change, relative to when the rows were made; empty for a
    // session without one.
    QString timeText;

    bool operator==(const ProjectSessionRow &) const = default;
};

// The project detail pane's session rows, keyed by the session's id: a pin,
// a rename or a further page changes, moves or adds rows where they are, so
// the list keeps its delegates and its scroll position.
class ProjectSessionRowModel : public design::KeyedRowsModel<ProjectSessionRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The project detail pane fills its rows")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        SessionIDRole = Qt::UserRole + 1,
        TitleRole,
        PinnedRole,
        TimeTextRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ProjectSessionRow &row) const override { return row.sessionID; }
};

} // namespace vantor::app

#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

struct RecentSessionRow
{
    QString sessionID;
    QString title;

    bool operator==(const RecentSessionRow &) const = default;
};

// The chosen agent's recent sessions in the quick bar's agent dropdown,
// latest first, keyed by the session's id: a reload that brings the same
// sessions keeps the rows, a renamed session changes only its row.
class RecentSessionListModel : public design::KeyedRowsModel<RecentSessionRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The quick bar fills its recent sessions")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        SessionIDRole = Qt::UserRole + 1,
        TitleRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const RecentSessionRow &row) const override { return row.sessionID; }
};

} // namespace vantor::app

#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One entry of the island's screen picker: the screen's stable number (0
// for the automatic choice) and its name.
struct IslandDisplayOption
{
    quint32 displayID = 0;
    QString title;

    bool operator==(const IslandDisplayOption &) const = default;
};

// The island's screen picker, keyed by the screens' numbers: a screen that
// comes or goes adds or removes only its own item.
class IslandDisplayListModel : public design::KeyedRowsModel<IslandDisplayOption>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The General tab lists the screens")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        DisplayIDRole = Qt::UserRole + 1,
        TitleRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const IslandDisplayOption &row) const override;
};

} // namespace vantor::app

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
class IslandDisplayListModel : public design::KeyedListModel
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

    using design::KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<IslandDisplayOption> &rows() const { return m_rows; }
    void setRows(QList<IslandDisplayOption> rows);

private:
    QList<IslandDisplayOption> m_rows;
};

} // namespace vantor::app

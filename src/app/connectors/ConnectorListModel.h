#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One provider of the connectors pane's list.
struct ConnectorRow
{
    // The provider's raw value, the row's key.
    QString raw;
    QString name;
    QString tagline;
    // The provider's icon asset name.
    QString icon;
    // The status line under the name and the colour of its dot ("success",
    // "pending", "failed" or "idle").
    QString summary;
    QString tone;
    bool isSelected = false;

    bool operator==(const ConnectorRow &) const = default;
};

// The connectors pane's list of providers, in the page's order, keyed by raw
// value.
class ConnectorListModel : public design::KeyedRowsModel<ConnectorRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        RawRole = Qt::UserRole + 1,
        NameRole,
        TaglineRole,
        IconRole,
        SummaryRole,
        ToneRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ConnectorRow &row) const override { return row.raw; }
};

} // namespace vantor::app

#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One environment variable of the server under edit.
struct MCPEnvVariableRow
{
    // The row's own identifier, its key.
    QString variableId;
    QString key;
    QString value;

    bool operator==(const MCPEnvVariableRow &) const = default;
};

// The editor's environment rows in the copy's order, keyed by identifier.
class MCPEnvVariableListModel : public design::KeyedRowsModel<MCPEnvVariableRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The MCP server editor's form fills its environment rows")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        VariableIdRole = Qt::UserRole + 1,
        KeyRole,
        ValueRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const MCPEnvVariableRow &row) const override { return row.variableId; }
};

} // namespace vantor::app

#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// What one configured MCP server's card shows.
struct MCPServerCardRow
{
    // The server's id, the row's key.
    QString serverId;
    QString name;
    // The card's title and its detail line (hasDetail false: none).
    QString title;
    QString detail;
    bool hasDetail = false;
    bool missingCredentials = false;
    // MCPServerCardRules::toneName and hintName ("" for no hint).
    QString tone;
    QString hint;
    bool switchOn = false;
    bool hasGuide = false;
    bool isBuiltin = false;

    bool operator==(const MCPServerCardRow &) const = default;
};

// The MCP servers page's filtered servers in the page's order, keyed by
// server id.
class MCPServerListModel : public design::KeyedRowsModel<MCPServerCardRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The MCP servers page's state fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ServerIdRole = Qt::UserRole + 1,
        NameRole,
        TitleRole,
        DetailRole,
        HasDetailRole,
        MissingCredentialsRole,
        ToneRole,
        HintRole,
        SwitchOnRole,
        HasGuideRole,
        IsBuiltinRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const MCPServerCardRow &row) const override { return row.serverId; }
};

} // namespace vantor::app

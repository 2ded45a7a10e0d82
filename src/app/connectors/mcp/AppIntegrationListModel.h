#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// What one app integration's card on the MCP servers page shows.
struct AppIntegrationRow
{
    // The provider's id, the row's key.
    QString integrationId;
    // The catalogue's name, and the card's title (the connection's name
    // when it has one).
    QString name;
    QString title;
    QString icon;
    // The switch's value and whether it can be pressed.
    bool isOn = false;
    bool switchEnabled = false;
    bool isDisconnecting = false;
    bool needsEngineUpdate = false;
    bool hasConnection = false;
    QString status;
    // "secondary", "warning", "destructive" or "success".
    QString tone;
    // "retry", "reconnect", "cancel", "spinner" or "" for none.
    QString element;

    bool operator==(const AppIntegrationRow &) const = default;
};

// The MCP servers page's filtered app integrations in the catalogue's order,
// keyed by provider id.
class AppIntegrationListModel : public design::KeyedRowsModel<AppIntegrationRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The MCP servers page's state fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        IntegrationIdRole = Qt::UserRole + 1,
        NameRole,
        TitleRole,
        IconRole,
        IsOnRole,
        SwitchEnabledRole,
        IsDisconnectingRole,
        NeedsEngineUpdateRole,
        HasConnectionRole,
        StatusRole,
        ToneRole,
        ElementRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const AppIntegrationRow &row) const override { return row.integrationId; }
};

} // namespace vantor::app

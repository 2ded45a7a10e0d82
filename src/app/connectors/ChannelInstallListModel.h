#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One install of a channel section's list (a WeCom bot, a WeChat account).
struct ChannelInstallRow
{
    // The install's id, the row's key.
    QString installId;
    QString title;
    // The platform's id of the bot or account, empty when unknown.
    QString botId;
    QString agentLabel;
    // The subscriber state's badge: its text and design tone.
    QString statusText;
    QString statusTone;
    // The platform refused the login (WeChat).
    bool authFailed = false;
    // How long ago it was made, in words, empty without a date.
    QString age;

    bool operator==(const ChannelInstallRow &) const = default;
};

// A channel section's installs in the model's order, keyed by install id.
class ChannelInstallListModel : public design::KeyedRowsModel<ChannelInstallRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills its sections' lists")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        InstallIdRole = Qt::UserRole + 1,
        TitleRole,
        BotIdRole,
        AgentLabelRole,
        StatusTextRole,
        StatusToneRole,
        AuthFailedRole,
        AgeRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ChannelInstallRow &row) const override { return row.installId; }
};

} // namespace vantor::app

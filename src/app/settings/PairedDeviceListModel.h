#pragma once

#include "design/models/KeyedListModel.h"
#include "engine/records/RemotePairingRecords.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The phones that control this computer, latest seen first, keyed by the
// pairing's id: a poll that brings the same phones changes nothing on screen,
// a phone seen again changes its row where it is.
class PairedDeviceListModel : public design::KeyedRowsModel<RemotePairedController>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The pairing model fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        PairingIDRole = Qt::UserRole + 1,
        // The phone's name, or a generic one when it gave none.
        TitleRole,
        // Its platform and app version, or when it was last seen.
        SubtitleRole,
        // When it was paired, as a short local date and time.
        PairedAtRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const RemotePairedController &row) const override { return row.id; }
};

} // namespace vantor::app

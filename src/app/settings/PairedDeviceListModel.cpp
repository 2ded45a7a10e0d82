#include "app/settings/PairedDeviceListModel.h"

#include "app/settings/RemotePairingViewModel.h"

#include <QLocale>

namespace vantor::app {

QVariant PairedDeviceListModel::data(const QModelIndex &index, int role) const
{
    const RemotePairedController *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case PairingIDRole:
        return row->id;
    case Qt::DisplayRole:
    case TitleRole:
        return RemotePairingViewModel::deviceTitle(*row);
    case SubtitleRole:
        return RemotePairingViewModel::deviceSubtitle(*row);
    case PairedAtRole: {
        const QLocale locale;
        const QDateTime paired = row->pairedAt.toLocalTime();
        return QString(locale.toString(paired.date(), QLocale::ShortFormat) + u' '
                       + locale.toString(paired.time(), QLocale::ShortFormat));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> PairedDeviceListModel::roleNames() const
{
    return {
            {PairingIDRole, "pairingID"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {PairedAtRole, "pairedAt"},
    };
}

} // namespace vantor::app

#include "app/settings/PairedDeviceListModel.h"

#include "app/settings/RemotePairingViewModel.h"

#include <QLocale>

namespace vantor::app {

int PairedDeviceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PairedDeviceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RemotePairedController &row = m_rows.at(index.row());
    switch (role) {
    case PairingIDRole:
        return row.id;
    case Qt::DisplayRole:
    case TitleRole:
        return RemotePairingViewModel::deviceTitle(row);
    case SubtitleRole:
        return RemotePairingViewModel::deviceSubtitle(row);
    case PairedAtRole: {
        const QLocale locale;
        const QDateTime paired = row.pairedAt.toLocalTime();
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

void PairedDeviceListModel::setRows(QList<RemotePairedController> rows)
{
    replaceRows(m_rows, std::move(rows), [](const RemotePairedController &row) { return row.id; });
}

} // namespace vantor::app

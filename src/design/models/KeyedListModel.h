#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

namespace vantor::design {

// A list model over rows that each carry a key unique within the list. A new
// list replaces the old one with changes a view can follow: the rows whose key
// went are removed, the rows that changed places are moved, the new ones are
// inserted and a row whose fields changed is reported changed where it is, so
// the view keeps its delegates, its current item and its scroll position.
// Lists here are short (a page's rows): the matching is quadratic.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Makes `rows` equal to `next`; `keyOf(row)` is the row's key. Row needs
    // operator==.
    template<typename Row, typename KeyOf>
    void replaceRows(QList<Row> &rows, QList<Row> next, KeyOf keyOf)
    {
        QSet<QString> nextKeys;
        for (const Row &row : std::as_const(next))
            nextKeys.insert(keyOf(row));
        for (qsizetype at = rows.size() - 1; at >= 0; --at) {
            if (nextKeys.contains(keyOf(rows.at(at))))
                continue;
            beginRemoveRows({}, int(at), int(at));
            rows.removeAt(at);
            endRemoveRows();
        }
        for (qsizetype position = 0; position < next.size(); ++position) {
            const QString key = keyOf(next.at(position));
            qsizetype found = -1;
            for (qsizetype at = position; at < rows.size(); ++at) {
                if (keyOf(rows.at(at)) == key) {
                    found = at;
                    break;
                }
            }
            if (found < 0) {
                beginInsertRows({}, int(position), int(position));
                rows.insert(position, next.at(position));
                endInsertRows();
                continue;
            }
            if (found != position) {
                beginMoveRows({}, int(found), int(found), {}, int(position));
                rows.move(found, position);
                endMoveRows();
            }
            if (!(rows.at(position) == next.at(position))) {
                rows[position] = next.at(position);
                const QModelIndex changed = index(int(position));
                Q_EMIT dataChanged(changed, changed);
            }
        }
        // Rows left over held a key twice.
        if (rows.size() > next.size()) {
            beginRemoveRows({}, int(next.size()), int(rows.size() - 1));
            rows.resize(next.size());
            endRemoveRows();
        }
    }
};

} // namespace vantor::design

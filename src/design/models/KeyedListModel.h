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

// What a list model of `Row`s holds and counts, so that a model only says
// how its rows read (data, roleNames) and how a new list replaces them. Its
// rows are `m_rows`; a model that changes a row in place itself emits what
// a view needs to follow it. Not a QObject of its own (a template cannot
// be): the models deriving from it keep their Q_OBJECT.
template<typename Row>
class RowListModel : public KeyedListModel
{
public:
    using KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    const QList<Row> &rows() const { return m_rows; }

protected:
    // The row `index` stands for; null for an index of no row of this list.
    const Row *rowAt(const QModelIndex &index) const
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return nullptr;
        return &m_rows.at(index.row());
    }

    // Makes the rows equal to `next` for rows with no identity of their
    // own, keyed by their places: a row whose fields changed is reported
    // changed where it is and the tail grows or shrinks (the rows past the
    // new end removed from the last, the new ones inserted one by one).
    void replaceRowsByPosition(QList<Row> next)
    {
        for (qsizetype at = m_rows.size() - 1; at >= next.size(); --at) {
            beginRemoveRows({}, int(at), int(at));
            m_rows.removeAt(at);
            endRemoveRows();
        }
        for (qsizetype position = 0; position < next.size(); ++position) {
            if (position == m_rows.size()) {
                beginInsertRows({}, int(position), int(position));
                m_rows.append(next.at(position));
                endInsertRows();
                continue;
            }
            if (!(m_rows.at(position) == next.at(position))) {
                m_rows[position] = next.at(position);
                const QModelIndex changed = index(int(position));
                Q_EMIT dataChanged(changed, changed);
            }
        }
    }

    QList<Row> m_rows;
};

// A list model of `Row`s that each carry a key unique within the list
// (`keyOf`): setRows replaces the rows by their keys, as replaceRows does.
template<typename Row>
class KeyedRowsModel : public RowListModel<Row>
{
public:
    using RowListModel<Row>::RowListModel;

    void setRows(QList<Row> rows)
    {
        this->replaceRows(this->m_rows, std::move(rows),
                          [this](const Row &row) { return keyOf(row); });
    }

protected:
    virtual QString keyOf(const Row &row) const = 0;
};

} // namespace vantor::design

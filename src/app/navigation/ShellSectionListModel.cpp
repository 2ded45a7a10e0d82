/*
 * Serves a list of sections to QML as raw numbers and localized titles. Numbers written from QML
 * pass through setValues, which filters them, into setRows, which changes the rows and notifies.
 */
#include "app/navigation/ShellSectionListModel.h"

namespace vantor::app {

QVariant ShellSectionListModel::data(const QModelIndex &index, int role) const
{
    const ShellSection *section = rowAt(index);
    if (!section)
        return {};
    switch (role) {
    case SectionRole:
        return int(*section);
    case Qt::DisplayRole:
        return shellsection::title(*section);
    default:
        return {};
    }
}

QHash<int, QByteArray> ShellSectionListModel::roleNames() const
{
    return {{SectionRole, "section"}};
}

void ShellSectionListModel::setRows(QList<ShellSection> rows)
{
    // An equal list stops here, so writing the same values again raises no valuesChanged.
    if (rows == m_rows)
        return;
    KeyedRowsModel::setRows(std::move(rows));
    Q_EMIT valuesChanged();
}

QList<int> ShellSectionListModel::values() const
{
    QList<int> values;
    values.reserve(m_rows.size());
    for (const ShellSection section : m_rows)
        values.append(int(section));
    return values;
}

void ShellSectionListModel::setValues(const QList<int> &values)
{
    const qsizetype count = shellsection::allCases().size();
    QList<ShellSection> rows;
    for (const int value : values) {
        // The cast needs this range check: with twenty sections, 19 is kept while -1 and 20 are
        // dropped.
        if (value >= 0 && value < count)
            rows.append(static_cast<ShellSection>(value));
    }
    setRows(std::move(rows));
}

} // namespace vantor::app

/*
 * Pairs two separately set string lists by index into picker rows, rebuilding them whenever either
 * list really changes.
 */
#include "design/models/FixedOptionListModel.h"

#include <algorithm>

namespace vantor::design {

FixedOptionListModel::FixedOptionListModel(QObject *parent)
    : OptionListModel(parent)
{
}

void FixedOptionListModel::setValues(const QStringList &values)
{
    if (m_values == values)
        return;
    m_values = values;
    // The rows are replaced before the signal, so its handlers already see the new ones.
    rebuild();
    Q_EMIT valuesChanged();
}

void FixedOptionListModel::setTitles(const QStringList &titles)
{
    if (m_titles == titles)
        return;
    m_titles = titles;
    rebuild();
    Q_EMIT titlesChanged();
}

void FixedOptionListModel::rebuild()
{
    QList<PickerOption> rows;
    // While only one list has been set, this is 0 and the model stays empty.
    const qsizetype count = std::min(m_values.size(), m_titles.size());
    rows.reserve(count);
    for (qsizetype at = 0; at < count; ++at)
        rows.append({.title = m_titles.at(at), .value = m_values.at(at)});
    setRows(std::move(rows));
}

} // namespace vantor::design

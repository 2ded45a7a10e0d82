/*
 * Offers the colour themes, taken once at construction, to views as a flat read-only model with
 * one row per theme.
 */
#include "design/theme/ColorThemeListModel.h"

namespace vantor::design {

ColorThemeListModel::ColorThemeListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_themes(allColorThemes())
{
}

int ColorThemeListModel::rowCount(const QModelIndex &parent) const
{
    // The rows belong to the root alone; answering 0 for a valid parent keeps views from finding
    // the whole list again below each theme.
    return parent.isValid() ? 0 : int(m_themes.size());
}

QVariant ColorThemeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ColorTheme theme = m_themes.at(index.row());
    switch (role) {
    case RawValueRole:
        return rawValue(theme);
    case Qt::DisplayRole:
    case DisplayNameRole:
        return displayName(theme);
    default:
        return {};
    }
}

QHash<int, QByteArray> ColorThemeListModel::roleNames() const
{
    return {{RawValueRole, "rawValue"}, {DisplayNameRole, "displayName"}};
}

} // namespace vantor::design

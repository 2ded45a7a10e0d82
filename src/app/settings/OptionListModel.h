#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One choice of a settings picker: what it shows and the value it stands for.
struct SettingsOption
{
    QString title;
    QString value;

    bool operator==(const SettingsOption &) const = default;
};

// A settings picker's choices, keyed by their values (unique within a
// picker): a reload that brings the same choices keeps the picker's items,
// a renamed one changes only its item.
class OptionListModel : public design::KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings pane fills its pickers")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ValueRole,
    };
    Q_ENUM(Role)

    using design::KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SettingsOption> &rows() const { return m_rows; }
    void setRows(QList<SettingsOption> rows);

private:
    QList<SettingsOption> m_rows;
};

} // namespace vantor::app

#pragma once

#include "app/navigation/ShellSection.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The sections of a sidebar, in its order, keyed by the section: a section
// that comes or goes (Projects, with the engine's support) inserts or removes
// only its row, so the others keep their items and the keyboard focus.
class ShellSectionListModel : public design::KeyedRowsModel<ShellSection>
{
    Q_OBJECT
    QML_ELEMENT
    // The sections' raw numbers (ShellSection's order), for a page that lists
    // sections of its own; numbers outside the enumeration are left out.
    Q_PROPERTY(QList<int> values READ values WRITE setValues NOTIFY valuesChanged)

public:
    // Delegates take this as a required property of the same name.
    enum Role {
        // The section's number.
        SectionRole = Qt::UserRole + 1,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<ShellSection> rows);

    QList<int> values() const;
    void setValues(const QList<int> &values);

Q_SIGNALS:
    void valuesChanged();

private:
    QString keyOf(const ShellSection &section) const override
    {
        return QString::number(int(section));
    }
};

} // namespace vantor::app

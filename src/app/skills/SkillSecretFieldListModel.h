#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One field of a skill's secrets sheet: the secret's key and label, and
// whether the engine holds a value for it already.
struct SkillSecretField
{
    QString key;
    QString label;
    bool configured = false;

    bool operator==(const SkillSecretField &) const = default;
};

// The secrets sheet's fields in declared order, keyed by the secrets' keys
// (a key declared twice is one field: the values are kept by key).
class SkillSecretFieldListModel : public design::KeyedRowsModel<SkillSecretField>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The secrets form fills its fields")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        ConfiguredRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<SkillSecretField> rows);

private:
    QString keyOf(const SkillSecretField &row) const override { return row.key; }
};

} // namespace vantor::app

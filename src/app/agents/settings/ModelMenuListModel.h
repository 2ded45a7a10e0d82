#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One model of the exact-model menu, under its section's header.
struct ModelMenuEntry
{
    // The provider's name, or "Configured" for an identifier outside the
    // catalogue.
    QString section;
    QString modelID;
    QString name;
    // The first entry of its section, which draws the section's header.
    bool firstInSection = false;

    bool operator==(const ModelMenuEntry &) const = default;
};

// The global agent settings' exact-model menu as one list, section by
// section, keyed by section and model: typing in the form changes no entry,
// an identifier outside the catalogue adds or removes its own section's
// entry only.
class ModelMenuListModel : public design::KeyedRowsModel<ModelMenuEntry>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The global agent settings fill the model menu")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        SectionRole = Qt::UserRole + 1,
        ModelIDRole,
        NameRole,
        FirstInSectionRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ModelMenuEntry &row) const override;
};

} // namespace vantor::app

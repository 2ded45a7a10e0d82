#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::design {

// One starting point a creation sheet offers: its id, name, a line about it
// (empty where the sheet shows none) and its icon's name.
struct TemplateChoice
{
    QString templateID;
    QString title;
    QString summary;
    QString iconName;

    bool operator==(const TemplateChoice &) const = default;
};

// A sheet's templates, keyed by their ids.
class TemplateListModel : public KeyedRowsModel<TemplateChoice>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A sheet's model fills its templates")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        TemplateIDRole = Qt::UserRole + 1,
        TitleRole,
        SummaryRole,
        IconNameRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const TemplateChoice &row) const override { return row.templateID; }
};

} // namespace vantor::design

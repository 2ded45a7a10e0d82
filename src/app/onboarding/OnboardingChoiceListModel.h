#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One card of a questionnaire step: a role or a use case, in the onboarding
// language, and whether the answers hold it.
struct OnboardingChoice
{
    QString key;
    QString label;
    QString iconName;
    bool isSelected = false;

    bool operator==(const OnboardingChoice &) const = default;
};

// A step's cards in table order, keyed by their keys: choosing one changes
// only the cards whose mark changed.
class OnboardingChoiceListModel : public design::KeyedRowsModel<OnboardingChoice>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The questionnaire's model fills its cards")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        IconNameRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const OnboardingChoice &row) const override { return row.key; }
};

} // namespace vantor::app

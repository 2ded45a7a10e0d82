#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// What one plan's card shows.
struct PlanCard
{
    QString tier;
    QString title;
    bool isCurrent = false;
    QString badge;
    QString description;
    QString struckPrice;
    QString price;
    QString allotment;
    QString action;
    bool primary = false;
    bool spinning = false;
    bool actionEnabled = false;
    QString disabledReason;

    bool operator==(const PlanCard &) const = default;
};

// The billing tab's plan cards in the catalogue's order, keyed by the tier: a
// plan change under way or a new current plan changes the cards concerned in
// place, so the grid keeps its cards and the keyboard stays on the button.
class PlanCardListModel : public design::KeyedRowsModel<PlanCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The billing tab fills its plan cards")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        // The plan's raw tier ("free", "pro", ...).
        TierRole = Qt::UserRole + 1,
        TitleRole,
        IsCurrentRole,
        // "Current", "Recommended" or empty.
        BadgeRole,
        DescriptionRole,
        // The price before a promotion, empty without one.
        StruckPriceRole,
        PriceRole,
        AllotmentRole,
        // "none", "current", "upgrade", "change" or "downgradeScheduled".
        ActionRole,
        // The action is the recommended one.
        PrimaryRole,
        // The plan's change is under way.
        SpinningRole,
        ActionEnabledRole,
        // Why the action cannot be taken now; empty when it can.
        DisabledReasonRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const PlanCard &row) const override { return row.tier; }
};

} // namespace vantor::app

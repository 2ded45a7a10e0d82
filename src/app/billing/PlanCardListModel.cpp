/*
 * Serves the plan cards to QML: a delegate's property name resolves through roleNames() to a role,
 * and data() answers that role from the matching PlanCard field. Values go out as stored, with no
 * formatting or translation here. A new card field needs its role in the header, a case in data()
 * and a name in roleNames() before delegates can read it.
 */
#include "app/billing/PlanCardListModel.h"

namespace vantor::app {

QVariant PlanCardListModel::data(const QModelIndex &index, int role) const
{
    const PlanCard *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case TierRole:
        return row->tier;
    // Views that ask for Qt's standard text role get the title too.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case IsCurrentRole:
        return row->isCurrent;
    case BadgeRole:
        return row->badge;
    case DescriptionRole:
        return row->description;
    case StruckPriceRole:
        return row->struckPrice;
    case PriceRole:
        return row->price;
    case AllotmentRole:
        return row->allotment;
    case ActionRole:
        return row->action;
    case PrimaryRole:
        return row->primary;
    case SpinningRole:
        return row->spinning;
    case ActionEnabledRole:
        return row->actionEnabled;
    case DisabledReasonRole:
        return row->disabledReason;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlanCardListModel::roleNames() const
{
    // This list replaces Qt's default names, so QML reads the text as title, not as display.
    return {
            {TierRole, "tier"},
            {TitleRole, "title"},
            {IsCurrentRole, "isCurrent"},
            {BadgeRole, "badge"},
            {DescriptionRole, "description"},
            {StruckPriceRole, "struckPrice"},
            {PriceRole, "price"},
            {AllotmentRole, "allotment"},
            {ActionRole, "action"},
            {PrimaryRole, "primary"},
            {SpinningRole, "spinning"},
            {ActionEnabledRole, "actionEnabled"},
            {DisabledReasonRole, "disabledReason"},
    };
}

} // namespace vantor::app

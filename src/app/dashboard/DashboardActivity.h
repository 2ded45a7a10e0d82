#pragma once

#include "core/Capabilities.h"
#include "engine/history/SessionScope.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// What an activity entry of the home dashboard reports. The order is the
// one the feed's type menu lists.
enum class DashboardEventType { awaitingApproval, completed, partial, failed, inbound, inProgress };

namespace dashboardeventtype {
const QList<DashboardEventType> &allCases();
QString rawValue(DashboardEventType type);
// Exactly one of the six raw values, case-sensitive; nothing otherwise.
std::optional<DashboardEventType> fromRawValue(QStringView raw);
} // namespace dashboardeventtype

size_t qHash(DashboardEventType type, size_t seed = 0);

// The colour of an entry's icon: a theme token, resolved when it is drawn
// so that it follows the appearance.
enum class DashboardTint { accent, success, warning, destructive, info };
// The token's property name on the theme ("vdAccent").
QString themeTokenName(DashboardTint tint);

// One entry of the dashboard's activity list. QML reads what a row draws
// (its icon and colour) and hands the entry back whole when it is opened.
struct DashboardActivityItem
{
    Q_GADGET
    QML_VALUE_TYPE(dashboardActivityItem)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString icon MEMBER icon)
    // The colour's theme token ("vdSuccess").
    Q_PROPERTY(QString color READ colorToken)

public:
    // A fresh UUID for entries made from events; "running:" and the session
    // id for running tasks.
    QString id;
    QString icon;
    DashboardTint color = DashboardTint::accent;
    QString text;
    QDateTime timestamp;
    SessionScope sessionScope = SessionScope::unknown();
    std::optional<QString> sessionID;
    DashboardEventType type = DashboardEventType::inbound;
    ChannelBucket bucket = ChannelBucket::direct;
    // Set only on approval entries.
    std::optional<QString> approvalRequestID;

    QString colorToken() const { return themeTokenName(color); }
    bool operator==(const DashboardActivityItem &) const = default;
};

// The three lanes of the operational overview, each newest first.
struct DashboardActivitySections
{
    QList<DashboardActivityItem> attention; // awaiting approval, failed
    QList<DashboardActivityItem> active;    // in progress
    QList<DashboardActivityItem> results;   // completed, partial

    bool operator==(const DashboardActivitySections &) const = default;
    bool isEmpty() const { return attention.isEmpty() && active.isEmpty() && results.isEmpty(); }

    // Later timestamps first, equal ones by ascending id; each lane cut to
    // `limit` entries; a limit below 1 gives three empty lanes. Inbound
    // entries belong to no lane.
    static DashboardActivitySections make(const QList<DashboardActivityItem> &items,
                                          qsizetype limit);
    // The items without those of the approval `requestID`; an empty id
    // changes nothing.
    static QList<DashboardActivityItem> removingApproval(const QString &requestID,
                                                         const QList<DashboardActivityItem> &items);
};

} // namespace vantor::app

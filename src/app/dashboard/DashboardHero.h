#pragma once

#include "core/Billing.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

struct TaskWindowRequest;

// The welcome hero at the top of the home page.
struct DashboardControlCenterHero
{
    // "<name>, Welcome to Vantor" with the signed-in name ("userDisplayName",
    // not trimmed), "Welcome to Vantor" without one. Read at each call.
    static QString greeting(const platform::Defaults &defaults);
    // The width of the page's centred column in a container `width` wide:
    // 0.6 of it, at most 800 and never below 0.
    static double contentWidth(double width);
    // What the new-task pill opens: a new, empty task, with a fresh id.
    static TaskWindowRequest newTaskRequest();
};

// The month's token usage as the overview panel shows it.
struct DashboardUsage
{
    Q_GADGET
    QML_VALUE_TYPE(dashboardUsage)
    Q_PROPERTY(bool hasBillingInfo MEMBER hasBillingInfo)
    Q_PROPERTY(QString monthlyText MEMBER monthlyText)
    Q_PROPERTY(bool showsBar MEMBER showsBar)
    Q_PROPERTY(double barFraction MEMBER barFraction)
    // "" for no row.
    Q_PROPERTY(QString graceText READ graceTextForView)
    Q_PROPERTY(QString overageText READ overageTextForView)
    // A grace or an overage row shows.
    Q_PROPERTY(bool hasExtraRows READ hasExtraRows)

public:
    bool hasBillingInfo = false;
    // "—" without billing information; the usage, or "usage / limit".
    QString monthlyText;
    bool showsBar = false;
    // Usage over limit, at most 1.
    double barFraction = 0;
    std::optional<QString> graceText;
    std::optional<QString> overageText;

    QString graceTextForView() const { return graceText.value_or(QString()); }
    QString overageTextForView() const { return overageText.value_or(QString()); }
    bool hasExtraRows() const { return graceText.has_value() || overageText.has_value(); }

    bool operator==(const DashboardUsage &) const = default;
};

// The figures of the overview panel under the hero.
struct DashboardOverviewPanel
{
    using Usage = DashboardUsage;

    static Usage usage(const std::optional<BillingInfo> &info);
};

} // namespace vantor::app

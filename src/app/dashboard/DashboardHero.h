#pragma once

#include "core/Billing.h"

#include <QString>
#include <QVariantMap>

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

// The figures of the overview panel under the hero.
struct DashboardOverviewPanel
{
    struct Usage
    {
        bool hasBillingInfo = false;
        // "—" without billing information; the usage, or "usage / limit".
        QString monthlyText;
        bool showsBar = false;
        // Usage over limit, at most 1.
        double barFraction = 0;
        std::optional<QString> graceText;
        std::optional<QString> overageText;
    };

    static Usage usage(const std::optional<BillingInfo> &info);
    // monthlyText, showsBar, barFraction, hasBillingInfo, graceText and
    // overageText ("" for no row), hasExtraRows.
    static QVariantMap usageForView(const std::optional<BillingInfo> &info);
};

} // namespace vantor::app

/*
 * Works out the home page's hero figures and the usage text for the overview panel. The functions
 * keep no state between calls: each result comes from the arguments, the stored defaults or the
 * installed translations.
 */
#include "app/dashboard/DashboardHero.h"

#include "app/shell/TaskWindowRequest.h"
#include "core/CompactCount.h"
#include "platform/Defaults.h"

#include <algorithm>

namespace vantor::app {

QString DashboardControlCenterHero::greeting(const platform::Defaults &defaults)
{
    const std::optional<QString> name = defaults.string(QStringLiteral("userDisplayName"));
    // A missing name and a stored empty one both fall through to the plain welcome.
    if (name && !name->isEmpty())
        return qtTrId("Dashboard.Hero.Greeting").arg(*name);
    return qtTrId("Welcome to Vantor");
}

double DashboardControlCenterHero::contentWidth(double width)
{
    // Written as a negated test so that NaN also ends up at 0.
    if (!(width > 0))
        return 0;
    // A width of 1000 gives 600, while 1400 would give 840 and is held at 800.
    return std::min(width * 0.6, 800.0);
}

TaskWindowRequest DashboardControlCenterHero::newTaskRequest()
{
    NewSessionInput input;
    TaskWindowRequest request = TaskWindowRequest::make(TaskWindowRequest::Intent::newSession);
    request.newSessionInput = input;
    return request;
}

DashboardOverviewPanel::Usage DashboardOverviewPanel::usage(const std::optional<BillingInfo> &info)
{
    Usage out;
    if (!info) {
        out.monthlyText = qtTrId("Dashboard.Overview.NoUsage");
        return out;
    }
    out.hasBillingInfo = true;
    const QuotaInfo &quotas = info->quotas;
    const QString used = formatCompactCount(quotas.monthlyUsage);
    if (quotas.monthlyLimit) {
        out.monthlyText = qtTrId("Dashboard.Overview.UsageOfLimit")
                                  .arg(used, formatCompactCount(*quotas.monthlyLimit));
        // A limit of 0 still appears in the text but gets no bar, which also keeps the division
        // below away from zero. Usage of 250 against 1000 fills 0.25; 1200 is clamped to 1.
        if (*quotas.monthlyLimit >= 1) {
            out.showsBar = true;
            out.barFraction = std::clamp(double(quotas.monthlyUsage) / double(*quotas.monthlyLimit),
                                         0.0, 1.0);
        }
    } else {
        out.monthlyText = used;
    }
    // Below 1 the optional stays unset, which is what keeps hasExtraRows false.
    if (quotas.graceTokensUsed >= 1)
        out.graceText = formatCompactCount(quotas.graceTokensUsed);
    if (quotas.overageTokens >= 1)
        out.overageText = formatCompactCount(quotas.overageTokens);
    return out;
}

} // namespace vantor::app

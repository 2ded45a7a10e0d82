#include "CronCheck.h"

#include "core/CronSyntax.h"

// The application's own reading of the five cron fields, built into the
// stand-in from its source (it needs Qt Core alone), so the stand-in
// refuses exactly what the editor refuses.
bool stubCronAccepts(const QString &expr, QString *error)
{
    const std::optional<vantor::cron::CronSyntaxProblem> problem =
            vantor::cron::checkCronSyntax(expr);
    if (!problem)
        return true;
    if (error)
        *error = vantor::cron::describeCronProblem(*problem, expr);
    return false;
}

#include "app/updates/WhatsNewSheetText.h"

#include "core/DateSkeleton.h"

namespace vantor::app {

QString WhatsNewSheetText::noteDate(const QDateTime &date, const QString &localeName)
{
    if (!date.isValid())
        return {};
    // A note's date is a calendar day. It reaches the views as an instant at
    // the start of that day, either in the local zone or in UTC depending on
    // the conversion; both name the same day.
    const QDateTime utc = date.toUTC();
    const QDate day = utc.time() == QTime(0, 0) ? utc.date() : date.toLocalTime().date();
    // Noon is on that day in every zone and across a daylight-saving change.
    const QDateTime noon(day, QTime(12, 0));
    return mediumDateText(noon, localeName.isEmpty() ? QLocale() : QLocale(localeName));
}

} // namespace vantor::app

#pragma once

#include "calendar/provider/CalendarAuthorization.h"

#include <QObject>

namespace vantor::app {

// Asks the person, over the main window, whether agents may read and change
// the calendars on this computer. The question stays open until answered;
// closing it counts as a refusal.
class CalendarConsentDialog : public QObject, public calendar::CalendarConsentPrompt
{
    Q_OBJECT

public:
    using QObject::QObject;

    QCoro::Task<bool> askForCalendarAccess() override;

Q_SIGNALS:
    void answered(bool granted);
};

} // namespace vantor::app

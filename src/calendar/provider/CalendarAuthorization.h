#pragma once

#include "engine/rpc/CalendarRecords.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

namespace vantor::platform {
class Defaults;
}

namespace vantor::calendar {

// Where the calendar provider learns whether it may read and write the
// user's calendars, and how it asks for full access.
class CalendarAuthorizationSource
{
public:
    virtual ~CalendarAuthorizationSource() = default;
    virtual CalendarPermissionStatus status() const = 0;
    // Asks for full access and returns when the person answered: true when
    // access was given. A system may report the new status only a moment
    // later, so a grant is taken from this answer. Throws when it cannot ask.
    virtual QCoro::Task<bool> requestFullAccess() = 0;
    // True when a refusal can be taken back by asking again, because no
    // settings of the system hold it.
    virtual bool canAskAgainAfterRefusal() const { return false; }
};

// The consent question, shown by the application in its main window.
class CalendarConsentPrompt
{
public:
    virtual ~CalendarConsentPrompt() = default;
    // True when the person allows calendar access. May stay open for as
    // long as the person leaves it open.
    virtual QCoro::Task<bool> askForCalendarAccess() = 0;
};

// Calendar access as the application's own consent, kept in the settings:
// "not_determined" until the person was asked, then "granted" or "denied".
// An answer is stored whenever it comes, also after the caller gave up
// waiting; while a question is open, further requests wait for its answer.
class ConsentCalendarAuthorization : public QObject, public CalendarAuthorizationSource
{
    Q_OBJECT

public:
    ConsentCalendarAuthorization(platform::Defaults &defaults, CalendarConsentPrompt &prompt,
                                 QObject *parent = nullptr);

    // The settings key; its value is a CalendarPermissionStatus word.
    static constexpr QStringView settingsKey = u"calendarAccess";

    CalendarPermissionStatus status() const override;
    QCoro::Task<bool> requestFullAccess() override;
    // The answer lives in the application's settings only.
    bool canAskAgainAfterRefusal() const override { return true; }

Q_SIGNALS:
    void answered();

private:
    platform::Defaults &m_defaults;
    CalendarConsentPrompt &m_prompt;
    bool m_asking = false;
};

} // namespace vantor::calendar

/*
 * Keeps the person's consent to calendar access as one word in the settings and obtains it through
 * the prompt. The status is read from the settings on each call, and requestFullAccess writes it
 * once the prompt has answered. While a question is open, m_asking makes later requests wait for
 * the answered signal instead of opening a second one.
 */
#include "calendar/provider/CalendarAuthorization.h"

#include "platform/Defaults.h"

#include <QCoroSignal>

namespace vantor::calendar {

ConsentCalendarAuthorization::ConsentCalendarAuthorization(platform::Defaults &defaults,
                                                           CalendarConsentPrompt &prompt,
                                                           QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_prompt(prompt)
{
}

CalendarPermissionStatus ConsentCalendarAuthorization::status() const
{
    const QString word = m_defaults.string(settingsKey.toString()).value_or(QString());
    if (word == toWord(CalendarPermissionStatus::granted))
        return CalendarPermissionStatus::granted;
    if (word == toWord(CalendarPermissionStatus::denied))
        return CalendarPermissionStatus::denied;
    // A missing word and an unknown one both count as not yet asked.
    return CalendarPermissionStatus::notDetermined;
}

QCoro::Task<bool> ConsentCalendarAuthorization::requestFullAccess()
{
    if (m_asking) {
        // The open question's answer is this request's answer too.
        auto answer = qCoro(this, &ConsentCalendarAuthorization::answered);
        co_await answer;
        co_return status() == CalendarPermissionStatus::granted;
    }
    m_asking = true;
    bool granted = false;
    try {
        granted = co_await m_prompt.askForCalendarAccess();
    } catch (...) {
        m_asking = false;
        // Waiting requests must be released on failure too, or they would stay suspended.
        Q_EMIT answered();
        throw;
    }
    m_asking = false;
    // Stored before the signal, because the waiting requests read status() when they resume.
    m_defaults.setValue(
            settingsKey.toString(),
            toWord(granted ? CalendarPermissionStatus::granted : CalendarPermissionStatus::denied));
    m_defaults.sync();
    Q_EMIT answered();
    co_return granted;
}

} // namespace vantor::calendar

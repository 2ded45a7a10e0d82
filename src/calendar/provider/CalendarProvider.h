#pragma once

#include "calendar/store/CalendarStore.h"
#include "engine/rpc/CalendarProviding.h"

#include <QObject>
#include <QThreadPool>

namespace vantor::platform {
class Clock;
}

namespace vantor::calendar {

class CalendarAuthorizationSource;

// Answers the engine's calendar methods from the application's calendar
// store. Store work runs on one worker thread, one operation at a time;
// the access checks, the permission request and its deadline run on the
// thread that owns the provider. Changes of the store and completed access
// requests go to changeEvents().
class CalendarProvider : public QObject, public CalendarProviding
{
    Q_OBJECT

public:
    CalendarProvider(CalendarStore &store, CalendarAuthorizationSource &authorization,
                     platform::Clock &clock, QObject *parent = nullptr);
    ~CalendarProvider() override;

    // listEvents returns at most this many events.
    static constexpr qint64 maxEvents = 2000;
    // requestPermission keeps this much of the caller's time-out for itself.
    static constexpr qint64 permissionMarginMs = 2000;
    static constexpr qint64 maxPermissionWaitMs = 3600 * 1000;

    QCoro::Task<QList<CalendarSource>> listSources() override;
    QCoro::Task<CalendarEventList> listEvents(QDateTime start, QDateTime end,
                                              std::optional<QStringList> calendarIDs,
                                              std::optional<QString> query, qint64 limit) override;
    QCoro::Task<CalendarEvent> getEvent(QString identifier) override;
    QCoro::Task<CalendarPermissionStatus> checkPermission() override;
    QCoro::Task<CalendarPermissionStatus> requestPermission(qint64 timeoutMs) override;
    QCoro::Task<WriteEventResult> createEvent(CalendarEventDraft draft) override;
    QCoro::Task<WriteEventResult> updateEvent(QString identifier, EventScope scope,
                                              EventPatch patch, bool clearRecurrence) override;
    QCoro::Task<DeleteEventResult> deleteEvent(QString identifier, EventScope scope) override;
    CalendarChangeStream &changeEvents() override { return m_changes; }

    // The access checks: reading needs full access, writing full or
    // write-only access. Throw CalendarRPCError.
    static void requireReadAccess(CalendarPermissionStatus status);
    static void requireWriteAccess(CalendarPermissionStatus status);

private:
    QCoro::Task<CalendarPermissionStatus> requestFullAccess();

    CalendarStore &m_store;
    CalendarAuthorizationSource &m_authorization;
    platform::Clock &m_clock;
    CalendarChangeStream m_changes;
    QThreadPool m_worker;
};

} // namespace vantor::calendar

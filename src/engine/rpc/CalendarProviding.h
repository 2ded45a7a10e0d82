#pragma once

#include "engine/rpc/CalendarRecords.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace vantor {

// A change the calendar provider reports: a completed access request (with
// the status read right after it), or a change of the store's contents.
struct CalendarChangeEvent
{
    enum class Kind { permissionChanged, dataChanged };
    Kind kind = Kind::dataChanged;
    // permissionChanged only.
    CalendarPermissionStatus status = CalendarPermissionStatus::notDetermined;

    static CalendarChangeEvent permissionChanged(CalendarPermissionStatus status)
    {
        return {Kind::permissionChanged, status};
    }
    static CalendarChangeEvent dataChanged() { return {}; }
    bool operator==(const CalendarChangeEvent &) const = default;
};

// The provider's change signals, waiting for a reader. Nobody may read them,
// so the stream keeps at most the newest signal of each kind: a later
// signal replaces an unread one of its kind. Safe from any thread.
class CalendarChangeStream : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void post(const CalendarChangeEvent &event);
    // The oldest unread signal, or none.
    std::optional<CalendarChangeEvent> take();
    qsizetype pending() const;

Q_SIGNALS:
    // A signal was posted (from the posting thread).
    void available();

private:
    mutable QMutex m_mutex;
    QList<CalendarChangeEvent> m_pending;
};

// What the desktop RPC dispatcher needs of the calendar provider. Every
// operation but checkPermission can fail with CalendarRPCError.
class CalendarProviding
{
public:
    virtual ~CalendarProviding() = default;

    virtual QCoro::Task<QList<CalendarSource>> listSources() = 0;
    // `limit` as asked; the provider caps it.
    virtual QCoro::Task<CalendarEventList> listEvents(QDateTime start, QDateTime end,
                                                      std::optional<QStringList> calendarIDs,
                                                      std::optional<QString> query,
                                                      qint64 limit) = 0;
    virtual QCoro::Task<CalendarEvent> getEvent(QString identifier) = 0;
    // Never fails, never prompts.
    virtual QCoro::Task<CalendarPermissionStatus> checkPermission() = 0;
    // Asks the user when nobody has been asked yet, within the time-out.
    virtual QCoro::Task<CalendarPermissionStatus> requestPermission(qint64 timeoutMs) = 0;
    virtual QCoro::Task<WriteEventResult> createEvent(CalendarEventDraft draft) = 0;
    virtual QCoro::Task<WriteEventResult> updateEvent(QString identifier, EventScope scope,
                                                      EventPatch patch, bool clearRecurrence) = 0;
    virtual QCoro::Task<DeleteEventResult> deleteEvent(QString identifier, EventScope scope) = 0;
    virtual CalendarChangeStream &changeEvents() = 0;
};

} // namespace vantor

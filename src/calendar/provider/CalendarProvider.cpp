/*
 * Serves calendar listing, reading, writing and permission calls as coroutines over a
 * CalendarStore. Calls that touch the store first check the permission status, then run one job on
 * m_worker, a pool with a single thread, so that their jobs follow one another. Permission
 * requests do not use the pool: they set the person's answer against a timer. Changes of the
 * store's data and of the permission both go out through m_changes.
 */
#include "calendar/provider/CalendarProvider.h"

#include "calendar/mapping/CalendarMappers.h"
#include "calendar/provider/CalendarAuthorization.h"
#include "engine/rpc/FirstWins.h"
#include "engine/rpc/PoolCall.h"
#include "platform/Clock.h"

#include <QPointer>

#include <QCoroFuture>

#include <coroutine>
#include <exception>

namespace vantor::calendar {

namespace {

// An exception_ptr can be examined only by rethrowing and catching it. The pointer must not be
// null, since rethrowing a null one is undefined.
QString description(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return describeError(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Turns a wire date into an instant or throws invalidArgument with the field's name, so a bad date
// ends a write before the save.
QDateTime parsed(const QString &text, const QString &field, const QString &message)
{
    const std::optional<QDateTime> instant = CalendarMappers::parseDate(text);
    if (!instant)
        throw CalendarRPCError::invalidArgument(field, message);
    return *instant;
}

// A URL worth keeping: absolute and well formed.
std::optional<QUrl> validUrl(const QString &text)
{
    // Strict mode makes a malformed text invalid instead of mending it. A relative text such as
    // "notes/today" is valid but has no scheme, so it gives none as well.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

// In a patch an empty text asks for the field to be cleared; here it becomes the none that is
// stored.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// Returns a calendar only when it exists and allows changes, with a separate error for each
// failure, so callers can also use it purely as a check.
StoreCalendar writableCalendar(CalendarStore &store, const QString &identifier)
{
    const std::optional<StoreCalendar> calendar = store.calendar(identifier);
    if (!calendar)
        throw CalendarRPCError::notFound(identifier);
    if (!calendar->allowsContentModifications)
        throw CalendarRPCError::readOnlyCalendar(identifier);
    return *calendar;
}

using Race = FirstWins<CalendarPermissionStatus>;

} // namespace

CalendarProvider::CalendarProvider(CalendarStore &store, CalendarAuthorizationSource &authorization,
                                   platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_authorization(authorization)
    , m_clock(clock)
{
    // With one thread the jobs queue up, so the lookups and the save inside one job are not
    // interleaved with another job of this provider.
    m_worker.setMaxThreadCount(1);
    // With this as the context object, a signal raised on the worker thread is delivered in the
    // provider's own thread, and the connection ends with the provider.
    connect(&m_store, &CalendarStore::changed, this,
            [this] { m_changes.post(CalendarChangeEvent::dataChanged()); });
}

CalendarProvider::~CalendarProvider()
{
    // Jobs hold a plain reference to the store, so destruction blocks here until the pool has
    // finished its work.
    m_worker.waitForDone();
}

void CalendarProvider::requireReadAccess(CalendarPermissionStatus status)
{
    switch (status) {
    case CalendarPermissionStatus::granted:
        return;
    case CalendarPermissionStatus::notDetermined:
        throw CalendarRPCError::permissionNotDetermined();
    case CalendarPermissionStatus::restricted:
    // Write-only access does not allow reading; the error carries the exact status so the caller
    // can tell it from a refusal.
    case CalendarPermissionStatus::writeOnly:
        throw CalendarRPCError::permissionDenied(status);
    case CalendarPermissionStatus::denied:
        break;
    }
    // Also catches a status the switch does not list: what is not known to grant access is
    // refused.
    throw CalendarRPCError::permissionDenied(CalendarPermissionStatus::denied);
}

void CalendarProvider::requireWriteAccess(CalendarPermissionStatus status)
{
    switch (status) {
    case CalendarPermissionStatus::granted:
    // Write-only access is enough here, although requireReadAccess refuses it.
    case CalendarPermissionStatus::writeOnly:
        return;
    case CalendarPermissionStatus::notDetermined:
        throw CalendarRPCError::permissionNotDetermined();
    case CalendarPermissionStatus::restricted:
        throw CalendarRPCError::permissionDenied(status);
    case CalendarPermissionStatus::denied:
        break;
    }
    throw CalendarRPCError::permissionDenied(CalendarPermissionStatus::denied);
}

QCoro::Task<QList<CalendarSource>> CalendarProvider::listSources()
{
    // Thrown inside a coroutine, a refusal reaches the caller when it awaits the task, not at the
    // call itself.
    requireReadAccess(m_authorization.status());
    auto future = runOnPool(&m_worker, [&store = m_store] {
        // Looked up once for the whole list; when there is no default calendar, no source gets the
        // mark.
        const std::optional<StoreCalendar> fallback = store.defaultCalendarForNewEvents();
        QList<CalendarSource> sources;
        for (const StoreCalendar &calendar : store.calendars()) {
            CalendarSource source = CalendarMappers::source(calendar);
            source.defaultForNewEvents = fallback && fallback->identifier == calendar.identifier;
            sources << source;
        }
        return sources;
    });
    auto outcome = co_await future;
    co_return outcome.take();
}

QCoro::Task<CalendarEventList> CalendarProvider::listEvents(QDateTime start, QDateTime end,
                                                            std::optional<QStringList> calendarIDs,
                                                            std::optional<QString> query,
                                                            qint64 limit)
{
    requireReadAccess(m_authorization.status());
    // An empty list asks for no calendar and gets an empty listing, unlike an absent list, which
    // sets no restriction.
    if (calendarIDs && calendarIDs->isEmpty())
        co_return CalendarEventList {};
    // The arguments are copied into the job because it runs on another thread.
    auto future = runOnPool(&m_worker, [&store = m_store, start, end, calendarIDs, query, limit] {
        std::optional<QStringList> searched;
        if (calendarIDs) {
            // Unknown identifiers are skipped; when none is known, nothing
            // is searched (never every calendar).
            QStringList known;
            const QList<StoreCalendar> calendars = store.calendars();
            for (const QString &id : *calendarIDs) {
                const bool exists = std::any_of(calendars.begin(), calendars.end(),
                                                [&](const auto &c) { return c.identifier == id; });
                // Keeps the caller's order and drops repeats: B, A, B gives B, A when both are
                // known.
                if (exists && !known.contains(id))
                    known << id;
            }
            if (known.isEmpty())
                return CalendarEventList {};
            searched = known;
        }
        StoreListing listing = store.listEvents(start, end, searched);
        QList<StoreEvent> &events = listing.events;
        // Filtering comes before the cap, so the cap counts matching events only. An event stays
        // when its title or its notes contain the text, whatever the letter case.
        if (query && !query->isEmpty()) {
            const QString needle = query->toLower();
            events.removeIf([&](const StoreEvent &event) {
                return !(event.title && event.title->toLower().contains(needle))
                        && !(event.notes && event.notes->toLower().contains(needle));
            });
        }
        // A negative limit counts as 0 and one above maxEvents is lowered to it. With a limit of 0
        // and one match the list is empty but marked as truncated.
        const qint64 cap = limit > maxEvents ? maxEvents : std::max<qint64>(limit, 0);
        CalendarEventList list;
        // A listing the store had to cut matched more than it holds.
        list.truncated = events.size() > cap || listing.cut;
        const qsizetype kept = std::min<qsizetype>(events.size(), cap);
        list.events.reserve(kept);
        for (qsizetype i = 0; i < kept; ++i)
            list.events << CalendarMappers::event(events[i], true);
        return list;
    });
    auto outcome = co_await future;
    co_return outcome.take();
}

QCoro::Task<CalendarEvent> CalendarProvider::getEvent(QString identifier)
{
    requireReadAccess(m_authorization.status());
    auto future = runOnPool(&m_worker, [&store = m_store, identifier] {
        const std::optional<StoreEvent> stored = store.event(identifier);
        if (!stored)
            throw CalendarRPCError::notFound(identifier);
        CalendarEvent event = CalendarMappers::event(*stored, false);
        // The wire record has room for one rule, so the first of the store's is sent.
        if (!stored->recurrenceRules.isEmpty())
            event.recurrenceRule = CalendarMappers::recurrenceRule(stored->recurrenceRules.first());
        event.alarms = CalendarMappers::alarms(stored->alarms);
        return event;
    });
    auto outcome = co_await future;
    co_return outcome.take();
}

QCoro::Task<CalendarPermissionStatus> CalendarProvider::checkPermission()
{
    co_return m_authorization.status();
}

QCoro::Task<CalendarPermissionStatus> CalendarProvider::requestPermission(qint64 timeoutMs)
{
    const CalendarPermissionStatus status = m_authorization.status();
    // A status that is already settled is returned at once and opens no question, also when it is
    // a refusal.
    if (status != CalendarPermissionStatus::notDetermined)
        co_return status;
    // The caller's time-out less a margin for the answer to travel back.
    const double deadlineMs = std::max(0.0, double(timeoutMs) - double(permissionMarginMs));
    // Checked before the question opens: a time-out no longer than the margin leaves no time for
    // an answer, so nothing is shown.
    if (deadlineMs <= 0)
        throw CalendarRPCError::timeout();
    // Shared by this coroutine, the request and the timer, because the request can finish long
    // after this coroutine has returned.
    auto race = std::make_shared<Race>();
    // The request runs on by itself: a question already shown keeps its
    // answer (and its change signal) after the deadline has passed.
    [](QPointer<CalendarProvider> self, std::shared_ptr<Race> race) -> QCoro::Task<> {
        // The provider and the race come in as parameters, not captures: parameters live in the
        // coroutine's frame, while captures would be gone with the temporary lambda at its first
        // suspension.
        try {
            // The task starts running at once, so the provider still exists when self is used
            // here; after the wait only the race is touched.
            const CalendarPermissionStatus answer = co_await self->requestFullAccess();
            race->offer(answer, nullptr);
        } catch (...) {
            // Nobody awaits this task, so an error has to travel through the race to reach the
            // caller.
            race->offer(std::nullopt, std::current_exception());
        }
    }(this, race);
    // However long the caller's time-out is, the timer waits at most maxPermissionWaitMs.
    platform::ScheduledCall timer = m_clock.callAfter(
            qint64(std::min<double>(deadlineMs, maxPermissionWaitMs)), this, [race] {
                race->offer(std::nullopt, std::make_exception_ptr(CalendarRPCError::timeout()));
            });
    Race::Awaiter settled {race};
    co_await settled;
    // When the answer came first, the timer has nothing left to end.
    timer.cancel();
    try {
        co_return race->take();
    } catch (const CalendarRPCError &) {
        // Already the kind of error callers expect, the time-out included, so it passes unchanged;
        // other exceptions are wrapped below with their text.
        throw;
    } catch (...) {
        throw CalendarRPCError::internalError(QStringLiteral("request_permission failed: ")
                                              + description(std::current_exception()));
    }
}

QCoro::Task<CalendarPermissionStatus> CalendarProvider::requestFullAccess()
{
    // The question can outlive the provider. After the wait, self tells whether m_changes still
    // exists, and the authorization is reached through a local reference, so it has to outlive the
    // question.
    QPointer<CalendarProvider> self(this);
    CalendarAuthorizationSource &authorization = m_authorization;
    QCoro::Task<bool> asking = authorization.requestFullAccess();
    const bool granted = co_await asking;
    // Only a refusal reads the status again, which keeps a more exact status, such as restricted,
    // from being reported as a plain denial.
    const CalendarPermissionStatus status =
            granted ? CalendarPermissionStatus::granted : authorization.status();
    if (self)
        self->m_changes.post(CalendarChangeEvent::permissionChanged(status));
    co_return status;
}

QCoro::Task<WriteEventResult> CalendarProvider::createEvent(CalendarEventDraft draft)
{
    requireWriteAccess(m_authorization.status());
    auto future = runOnPool(&m_worker, [&store = m_store, draft] {
        StoreCalendar calendar;
        // An unknown identifier is an error and does not fall back to the default calendar, which
        // is used only when the draft names none.
        if (draft.calendarID) {
            const std::optional<StoreCalendar> named = store.calendar(*draft.calendarID);
            if (!named)
                throw CalendarRPCError::notFound(*draft.calendarID);
            calendar = *named;
        } else {
            const std::optional<StoreCalendar> fallback = store.defaultCalendarForNewEvents();
            if (!fallback)
                throw CalendarRPCError::internalError(
                        QStringLiteral("no default calendar for new events"));
            calendar = *fallback;
        }
        // Applies to the default calendar as well as to a named one.
        if (!calendar.allowsContentModifications)
            throw CalendarRPCError::readOnlyCalendar(calendar.identifier);
        const QString withZone = QStringLiteral("expected RFC 3339 with zone offset");
        // The event is filled completely before the save, so a bad date, alarm or rule throws
        // while the store is still unchanged.
        StoreEvent event;
        event.calendarIdentifier = calendar.identifier;
        event.title = draft.title;
        const QDateTime start = parsed(draft.start, QStringLiteral("start"), withZone);
        const QDateTime end = parsed(draft.end, QStringLiteral("end"), withZone);
        event.isAllDay = draft.allDay;
        event.startDate = start;
        event.endDate = StoreWrites::storeEnd(end, draft.allDay);
        event.location = draft.location;
        event.notes = draft.notes;
        if (draft.url)
            event.url = validUrl(*draft.url);
        event.alarms = StoreWrites::storeAlarms(draft.alarms);
        if (draft.recurrenceRule)
            event.recurrenceRules = {StoreWrites::applyRecurrenceRule(*draft.recurrenceRule)};
        // Attendees are not written: the store sends no invitations.
        try {
            // A store error is turned into an RPC error here, with the store's own message kept in
            // the text.
            const QString id = store.save(event, StoreSpan::thisEvent);
            return WriteEventResult {id, true, false};
        } catch (const CalendarStoreError &error) {
            throw CalendarRPCError::internalError(QStringLiteral("save failed: ")
                                                  + error.message());
        }
    });
    auto outcome = co_await future;
    co_return outcome.take();
}

QCoro::Task<WriteEventResult> CalendarProvider::updateEvent(QString identifier, EventScope scope,
                                                            EventPatch patch, bool clearRecurrence)
{
    requireWriteAccess(m_authorization.status());
    auto future =
            runOnPool(&m_worker, [&store = m_store, identifier, scope, patch, clearRecurrence] {
                const std::optional<StoreEvent> stored = store.event(identifier);
                if (!stored)
                    throw CalendarRPCError::notFound(identifier);
                // In a patch an absent value leaves a field alone and an empty one clears it; an
                // event cannot do without its start or end.
                if (patch.start && patch.start->isEmpty())
                    throw CalendarRPCError::invalidArgument(
                            QStringLiteral("start"), QStringLiteral("start cannot be cleared"));
                if (patch.end && patch.end->isEmpty())
                    throw CalendarRPCError::invalidArgument(
                            QStringLiteral("end"), QStringLiteral("end cannot be cleared"));
                // The patch goes to a copy; the store sees it only at the save.
                StoreEvent event = *stored;
                // An empty calendar identifier counts as no move.
                if (patch.calendarID && !patch.calendarID->isEmpty())
                    event.calendarIdentifier =
                            writableCalendar(store, *patch.calendarID).identifier;
                // Called for its checks only: an event that stays where it is must also lie in a
                // calendar that allows changes.
                writableCalendar(store, event.calendarIdentifier);
                // Set before the end is converted below, because storeEnd adds its second
                // according to the new all-day value, not the stored one.
                if (patch.allDay)
                    event.isAllDay = *patch.allDay;
                if (patch.title)
                    event.title = *patch.title;
                // An empty location or note is stored as none, while the title above is taken as
                // it comes.
                if (patch.location)
                    event.location = nonEmpty(patch.location);
                if (patch.notes)
                    event.notes = nonEmpty(patch.notes);
                // A text that is not an absolute URL, the empty one included, leaves the event
                // without a URL.
                if (patch.url)
                    event.url = validUrl(*patch.url);
                const QString plain = QStringLiteral("expected RFC 3339");
                if (patch.start)
                    event.startDate = parsed(*patch.start, QStringLiteral("start"), plain);
                if (patch.end)
                    event.endDate = StoreWrites::storeEnd(
                            parsed(*patch.end, QStringLiteral("end"), plain), event.isAllDay);
                if (patch.alarms)
                    event.alarms = StoreWrites::storeAlarms(*patch.alarms);
                // Clearing wins when the patch also carries a rule; otherwise the new rule
                // replaces the stored ones.
                if (clearRecurrence)
                    event.recurrenceRules.clear();
                else if (patch.recurrenceRule)
                    event.recurrenceRules = {
                            StoreWrites::applyRecurrenceRule(*patch.recurrenceRule)};
                const StoreSpan span = scope == EventScope::thisAndFuture ? StoreSpan::futureEvents
                                                                          : StoreSpan::thisEvent;
                try {
                    const QString id = store.save(event, span);
                    // When the store hands back no identifier, the result repeats the one the
                    // caller used.
                    return WriteEventResult {id.isEmpty() ? identifier : id, true, false};
                } catch (const CalendarStoreError &error) {
                    throw CalendarRPCError::internalError(QStringLiteral("save failed: ")
                                                          + error.message());
                }
            });
    auto outcome = co_await future;
    co_return outcome.take();
}

QCoro::Task<DeleteEventResult> CalendarProvider::deleteEvent(QString identifier, EventScope scope)
{
    requireWriteAccess(m_authorization.status());
    auto future = runOnPool(&m_worker, [&store = m_store, identifier, scope] {
        const std::optional<StoreEvent> stored = store.event(identifier);
        if (!stored)
            throw CalendarRPCError::notFound(identifier);
        const std::optional<StoreCalendar> calendar = store.calendar(stored->calendarIdentifier);
        // A calendar that cannot be found is treated like a read-only one, so the removal is
        // refused.
        if (!calendar || !calendar->allowsContentModifications)
            throw CalendarRPCError::readOnlyCalendar(stored->calendarIdentifier);
        // "all" removes the whole series, whichever occurrence was named.
        const StoreSpan span = scope == EventScope::thisEvent ? StoreSpan::thisEvent
                : scope == EventScope::thisAndFuture          ? StoreSpan::futureEvents
                                                              : StoreSpan::wholeSeries;
        try {
            store.remove(identifier, span);
        } catch (const CalendarStoreError &error) {
            throw CalendarRPCError::internalError(QStringLiteral("remove failed: ")
                                                  + error.message());
        }
        return DeleteEventResult {true, true};
    });
    auto outcome = co_await future;
    co_return outcome.take();
}

} // namespace vantor::calendar

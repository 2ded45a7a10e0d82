// The calendar store reading an iCalendar file someone else wrote (a
// subscription, a copied file), and what the calendar provider makes of it
// for the engine. Input: the file's bytes.
//
// Checked: nothing the file holds makes the store crash, hang or throw
// anything but its typed error; every calendar, occurrence and event maps
// to wire records that write and read back as themselves; an event saved
// back unchanged reads back unchanged, a renamed one reads back renamed
// with nothing else changed, and a removed one is gone.
#include "FuzzInput.h"

#include "calendar/mapping/CalendarMappers.h"
#include "calendar/store/CalendarStore.h"
#include "core/Json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace vantor;
using namespace vantor::calendar;

QTemporaryDir *folder = nullptr;

template<typename T>
void expectRoundTrip(const T &record)
{
    const QByteArray written = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    try {
        if (!(T::fromJson(json::parseObject(written)) == record))
            __builtin_trap();
    } catch (const json::DecodeError &) {
        __builtin_trap();
    }
}

// What the provider answers for calendar.get_event.
CalendarEvent fetched(const StoreEvent &stored)
{
    CalendarEvent event = CalendarMappers::event(stored, false);
    if (!stored.recurrenceRules.isEmpty())
        event.recurrenceRule = CalendarMappers::recurrenceRule(stored.recurrenceRules.first());
    event.alarms = CalendarMappers::alarms(stored.alarms);
    return event;
}

bool sameAlarms(const std::optional<QList<StoreAlarm>> &a,
                const std::optional<QList<StoreAlarm>> &b)
{
    const QList<StoreAlarm> left = a.value_or(QList<StoreAlarm>());
    const QList<StoreAlarm> right = b.value_or(QList<StoreAlarm>());
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (left[i].absoluteDate != right[i].absoluteDate
            || left[i].relativeOffsetSeconds != right[i].relativeOffsetSeconds)
            return false;
    }
    return true;
}

// The fields the store manages, the title aside.
bool sameButTitle(const StoreEvent &a, const StoreEvent &b)
{
    return a.eventIdentifier == b.eventIdentifier && a.calendarIdentifier == b.calendarIdentifier
            && a.startDate == b.startDate && a.endDate == b.endDate && a.isAllDay == b.isAllDay
            && a.location == b.location && a.notes == b.notes && a.url == b.url
            && a.recurrenceRules == b.recurrenceRules && sameAlarms(a.alarms, b.alarms);
}

// Saves, renames and removes one stored event of a writable calendar.
void rewrite(CalendarStore &store, const StoreEvent &stored)
{
    const QString id = *stored.eventIdentifier;
    try {
        store.save(stored, StoreSpan::wholeSeries);
    } catch (const CalendarStoreError &) {
        return; // the file could not be written; nothing else to check
    }
    const std::optional<StoreEvent> saved = store.event(id);
    if (!saved || !sameButTitle(*saved, stored) || saved->title != stored.title)
        __builtin_trap(); // saving an event unchanged changed it

    // iCalendar files keep no blanks around a text (libical trims them), so
    // the new title is one the format can hold: the old one, as read, with
    // a word added.
    StoreEvent renamed = *saved;
    renamed.title =
            saved->title && !saved->title->isEmpty() ? *saved->title + u" (moved)"_qs : u"Moved"_qs;
    try {
        store.save(renamed, StoreSpan::wholeSeries);
    } catch (const CalendarStoreError &) {
        return;
    }
    const std::optional<StoreEvent> after = store.event(id);
    if (!after || after->title != renamed.title || !sameButTitle(*after, *saved))
        __builtin_trap();

    try {
        store.remove(id, StoreSpan::wholeSeries);
    } catch (const CalendarStoreError &) {
        return;
    }
    if (store.event(id))
        __builtin_trap(); // removed, yet still there
}

} // namespace

// Every store operation lists the folder through a compiled name pattern,
// whose large short-lived allocations would otherwise cycle through the
// sanitizer's default 256 MB quarantine and fault in fresh pages at every
// input: a smaller one runs the target about twice as fast.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // The store writes through QSaveFile, which syncs every file it writes:
    // on a memory file system that costs nothing.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                   : QDir::tempPath();
    // A static, so that the folder goes when the run ends.
    static QTemporaryDir dir(base + QStringLiteral("/vantor-fuzz-calendar-XXXXXX"));
    folder = &dir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("fuzz.ics"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // A new store each time: a store reads a file again only when its time
    // or size changed, which two inputs in a row may not do.
    CalendarStore store(folder->path());

    for (const StoreCalendar &calendar : store.calendars())
        expectRoundTrip(CalendarMappers::source(calendar));

    static const QDateTime start = QDateTime::fromString(u"2025-12-01T00:00:00Z"_qs, Qt::ISODate);
    static const QDateTime end = QDateTime::fromString(u"2026-06-01T00:00:00Z"_qs, Qt::ISODate);
    const QList<StoreEvent> occurrences = store.events(start, end, std::nullopt);
    QStringList ids;
    // The mapping of the first occurrences is checked; a listing may hold
    // up to the store's budget of them, which the wire answer caps anyway.
    qsizetype mapped = 0;
    for (const StoreEvent &occurrence : occurrences) {
        if (mapped++ < 64)
            expectRoundTrip(CalendarMappers::event(occurrence, true));
        if (occurrence.eventIdentifier && !occurrence.isDetached
            && !ids.contains(*occurrence.eventIdentifier))
            ids << *occurrence.eventIdentifier;
    }

    const std::optional<StoreCalendar> calendar = store.calendar(u"fuzz"_qs);
    int rewritten = 0;
    for (const QString &id : std::as_const(ids)) {
        const std::optional<StoreEvent> stored = store.event(id);
        if (!stored)
            __builtin_trap(); // listed, but not found by its identifier
        expectRoundTrip(fetched(*stored));
        if (calendar && calendar->allowsContentModifications
            && stored->calendarIdentifier == u"fuzz" && rewritten++ < 2)
            rewrite(store, *stored);
    }
    return 0;
}

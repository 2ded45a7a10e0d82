#pragma once

#include "calendar/store/StoreRecords.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace vantor::calendar {

// A store operation that failed; message() is the description for people.
class CalendarStoreError : public Error
{
public:
    using Error::Error;
};

// How far a save or a removal reaches into a recurring series: the event
// the identifier names (the series' first occurrence), it and every later
// one, or the whole series.
enum class StoreSpan { thisEvent, futureEvents, wholeSeries };

// The events of a range, and whether some were left out: a bound of the
// listing was reached, or a calendar file was still being read.
struct StoreListing
{
    QList<StoreEvent> events;
    bool cut = false;
};

// A calendar file the store does not show, and why.
struct SkippedCalendarFile
{
    QString path;
    QString reason;
    bool operator==(const SkippedCalendarFile &) const = default;
};

// The application's own calendar store: one iCalendar file per calendar in
// one folder ("<id>.ics"; the file name is the calendar's identifier).
// "default.ics" is the writable calendar for new events, made on first use.
// A calendar file that says X-VANTOR-READ-ONLY:TRUE is a subscription and
// takes no writes. Files are read when they changed on disk and written
// atomically; a file that cannot be read as iCalendar is skipped and logged.
// Events keep every property the store does not manage.
//
// The data operations lock the store and may run on any thread (the
// calendar provider runs them on its worker). The object itself lives on
// the thread that made it, where the folder watcher reports changes.
class CalendarStore : public QObject
{
    Q_OBJECT

public:
    explicit CalendarStore(QString folder, QObject *parent = nullptr);
    ~CalendarStore() override;

    // "calendars" in the application's data folder.
    static QString defaultFolder();
    static constexpr QStringView defaultCalendarID = u"default";
    // Files larger than this are skipped as unreadable.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    // A property with more parameters than this makes its file unreadable:
    // the parser's cost grows with the square of their number (a megabyte
    // of ";X=Y" is minutes). Real properties have a handful.
    static constexpr int maxParametersPerProperty = 100;
    // How long a listing waits for the calendar files being read (they are
    // read side by side); a file not read by then is left out of that
    // listing (which says it was cut) and shown once it is read.
    static constexpr int readWaitMilliseconds = 1000;
    // Occurrences one listing returns at most, the earliest kept.
    static constexpr int maxOccurrencesPerListing = 100000;
    // Recurrence steps one listing works through at most (each is a few
    // microseconds). They are shared out evenly among the series, in
    // rounds, so that one series that recurs often cannot leave the others
    // out; a series still unfinished when they are spent cuts the listing.
    static constexpr int maxStepsPerListing = 200000;
    // Steps a file's reading spends at most on finding where its series
    // with COUNT end (so that a listing can start them at its range).
    static constexpr int maxCountStepsPerFile = 50000;

    const QString &folder() const { return m_folder; }

    // The calendars, the default one first, then by identifier.
    QList<StoreCalendar> calendars();
    std::optional<StoreCalendar> calendar(const QString &identifier);
    std::optional<StoreCalendar> defaultCalendarForNewEvents();

    // Every event and occurrence that overlaps [start, end), by start time
    // (up to maxOccurrencesPerListing); `calendarIDs` limits the search
    // (none: all calendars).
    QList<StoreEvent> events(const QDateTime &start, const QDateTime &end,
                             const std::optional<QStringList> &calendarIDs);
    // The same, and whether the listing was cut.
    StoreListing listEvents(const QDateTime &start, const QDateTime &end,
                            const std::optional<QStringList> &calendarIDs);
    // The calendar files that are not shown, with the reason (each is also
    // logged once when it is skipped).
    QList<SkippedCalendarFile> skippedFiles();
    // The event (for a series, its master) with this identifier.
    std::optional<StoreEvent> event(const QString &identifier);

    // Writes `event` into its calendar: a new event when it has no
    // identifier (one is made), else the stored event with that identifier,
    // moved when its calendar changed. Only the fields that differ from the
    // stored event are rewritten. For `thisEvent` on a series only its first
    // occurrence changes. Returns the identifier. Throws CalendarStoreError.
    QString save(const StoreEvent &event, StoreSpan span);
    // Removes the event; `thisEvent` on a series removes its first
    // occurrence only. Throws CalendarStoreError.
    void remove(const QString &identifier, StoreSpan span);

    // Adds a calendar file; returns its identifier. Throws CalendarStoreError.
    QString addCalendar(const QString &identifier, const QString &title, bool readOnly,
                        const QString &colorHex = QStringLiteral("#3478F6"));

Q_SIGNALS:
    // A calendar file was added, changed or removed (by anyone).
    void changed();

private:
    struct CalendarFile;
    struct Series;
    struct Skipped;
    struct Pending;
    struct FileRead;

    // Reads one calendar file whole (any thread: it touches nothing of the
    // store's).
    static std::shared_ptr<FileRead> readFile(const QString &path, const QString &id,
                                              const QDateTime &modified, qint64 size);

    void refresh();
    void watch();
    CalendarFile *fileOf(const QString &identifier);
    // The file and the master's index of a stored event.
    std::pair<CalendarFile *, const Series *> find(const QString &identifier);
    // The identifier each VEVENT of `file` is listed under, by its place in
    // the file.
    static QHash<qsizetype, QString> listedIdentifiers(const CalendarFile &file);
    void write(CalendarFile &file, const QByteArray &text);

    QString m_folder;
    QMutex m_mutex;
    std::vector<std::unique_ptr<CalendarFile>> m_files;
    std::vector<Skipped> m_skipped;
    std::vector<Pending> m_pending;
    // The last refresh left out a file still being read.
    bool m_incomplete = false;
    QFileSystemWatcher m_watcher;
};

} // namespace vantor::calendar

// listEvents over a calendar of 10,000 events: a text query and the
// 2,000-event cap, through the provider (worker thread, store cache) and the
// mapping to wire records.
#include "calendar/provider/CalendarAuthorization.h"
#include "calendar/provider/CalendarProvider.h"
#include "platform/Clock.h"

#include "support/WaitTask.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vantor;
using namespace vantor::calendar;

namespace {

// Writes a generated iCalendar file into a temporary folder, opens a store on that folder and
// times a provider's filtered listing of it. The class here stands in for the system's permission
// prompt, so access is always granted. Setup runs once, before the timed loop, and iterations
// share one store and provider. The application object in main exists before any benchmark runs.
class Granted : public CalendarAuthorizationSource
{
public:
    CalendarPermissionStatus status() const override { return CalendarPermissionStatus::granted; }
    // Finishes without suspending, so a caller awaiting it gets its answer at once.
    QCoro::Task<bool> requestFullAccess() override { co_return true; }
};

// 10,000 one-hour events, one every 30 minutes from 1 March 2026; every
// second one is a "Team meeting", the others "Focus time".
QByteArray tenThousandEvents()
{
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 10000; ++i) {
        const QDateTime start = first.addSecs(qint64(i) * 1800);
        // The UID carries the index, which keeps the events distinct; iCalendar lines end in CRLF.
        ics += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i)
                + "\r\nDTSTART:" + start.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()
                + "\r\nDTEND:" + start.addSecs(3600).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()
                + "\r\nSUMMARY:" + (i % 2 ? "Team meeting" : "Focus time")
                + "\r\nDESCRIPTION:Agenda item " + QByteArray::number(i)
                + "\r\nLOCATION:Room 4\r\nEND:VEVENT\r\n";
    }
    return ics + "END:VCALENDAR\r\n";
}

} // namespace

static void BM_ListEvents10kQueryCap(benchmark::State &state)
{
    // Declared first, so the folder is removed only after the provider and store are destroyed.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"bench.ics"_qs));
    file.open(QIODevice::WriteOnly);
    file.write(tenThousandEvents());
    // Closing flushes QFile's buffer, so the whole calendar is on disk before the store is
    // created.
    file.close();
    CalendarStore store(dir.path());
    Granted granted;
    CalendarProvider provider(store, granted, platform::Clock::system());
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    // The 92 days hold 4,416 half-hour starts; the odd half, 2,208, are meetings, so more events
    // match than the cap of 2,000 admits.
    const QDateTime end(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC);
    qsizetype listed = 0;
    for (auto _ : state) {
        const CalendarEventList list =
                test::wait(provider.listEvents(start, end, std::nullopt, u"meeting"_qs, 2000));
        listed = list.events.size();
        benchmark::DoNotOptimize(list.truncated);
    }
    // Shows the last iteration's count, not a sum.
    state.counters["events"] = double(listed);
}
BENCHMARK(BM_ListEvents10kQueryCap)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Removes the benchmark flags it recognises from argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

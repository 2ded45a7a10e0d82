// The sidebar pager merging a page of engine sessions into a long list: a
// page of 1,000 sessions (half of them already listed, half new) into a list
// of 10,000, then the sort. Also a whole next page through applyGlobalPage.
#include "chat/sidebar/SidebarSessionPager.h"

#include <benchmark/benchmark.h>

namespace {

// A fixed base time gives the sessions the same creation times, and so the same sort input, on
// every run.
const QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);

// Every field follows from the index, so two calls with the same number give the same id; that is
// how a page can overlap the list. The number is padded to eight digits, so ids compare as text in
// numeric order.
vantor::DaemonSession session(int i)
{
    vantor::DaemonSession s;
    s.id = QStringLiteral("session-%1").arg(i, 8, 10, QLatin1Char('0'));
    s.title = QStringLiteral("Task %1").arg(i);
    s.cwd = QStringLiteral("/work/project-%1").arg(i % 40);
    s.createdAt = start.addSecs(i * 60);
    s.pinned = i % 97 == 0;
    return s;
}

QList<vantor::DaemonSession> sessions(int from, int count)
{
    QList<vantor::DaemonSession> list;
    list.reserve(count);
    for (int i = from; i < from + count; ++i)
        list.append(session(i));
    return list;
}

void mergePageIntoList(benchmark::State &state)
{
    const int listSize = int(state.range(0));
    const int pageSize = int(state.range(1));
    vantor::SidebarSessionPager base;
    base.sessions = sessions(0, listSize);
    base.sortSessions();
    // The page starts half its length before the list's end: with 10,000 and 1,000 it holds 9,500
    // to 10,499, so 500 ids are already listed and 500 are new.
    const QList<vantor::DaemonSession> page = sessions(listSize - pageSize / 2, pageSize);
    for (auto _ : state) {
        state.PauseTiming();
        vantor::SidebarSessionPager pager = base;
        // The copy still shares its storage with base. Detaching while the timer is paused keeps
        // that deep copy out of the merge's time.
        pager.sessions.detach();
        state.ResumeTiming();
        pager.mergeSessions(page);
        benchmark::DoNotOptimize(pager.sessions.size());
    }
}

void applyNextGlobalPage(benchmark::State &state)
{
    const int listSize = int(state.range(0));
    const int pageSize = int(state.range(1));
    vantor::SidebarSessionPager base;
    base.resetWithFirstPage(sessions(0, listSize), {}, listSize * 2, true, true, true, false, {});
    // Starting at listSize means no id is in the list yet, unlike the half-overlapping page above.
    const QList<vantor::DaemonSession> page = sessions(listSize, pageSize);
    for (auto _ : state) {
        state.PauseTiming();
        vantor::SidebarSessionPager pager = base;
        pager.sessions.detach();
        pager.globalCursor.consumedIDs.detach();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
                pager.applyGlobalPage(page, {}, listSize * 2, true, listSize, true));
    }
}

} // namespace

BENCHMARK(mergePageIntoList)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(applyNextGlobalPage)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

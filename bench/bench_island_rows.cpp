// Presenting the island's list: 28 rows (20 working, 8 finished) through the
// listed sessions, the header's summary and every row's texts; and the row
// model's rebuild when one of 20 working rows changes (one row touched).
#include "island/panel/IslandListPresentation.h"
#include "island/rows/IslandRowModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace vantor::island;

// Rows 0 to 19 are working and rows 20 to 27 are done. The start times are counted from a fixed
// moment, one minute apart, so each run presents the same data.
IslandState makeState()
{
    IslandState state;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
    for (int i = 0; i < 28; ++i) {
        IslandSession row;
        row.id = QStringLiteral("session-%1").arg(i);
        row.title = QStringLiteral("Task **%1** with a `longer` title").arg(i);
        row.ownerScope = vantor::SessionScope::named(QStringLiteral("writer"));
        row.spriteState = i < 20 ? IslandSpriteState::working : IslandSpriteState::done;
        row.activityLine = QStringLiteral("Reading [file](x) %1").arg(i);
        row.lastUserPrompt = QStringLiteral("Please tidy the folder number %1").arg(i);
        row.taskTotal = 5;
        row.startedAt = start.addSecs(i * 60);
        state.sessions.append(row);
    }
    return state;
}

void presentList(benchmark::State &bench)
{
    const IslandState state = makeState();
    IslandRowModel::Context context;
    // One hour after the first row's start. Row 0 has thus been running for 60 minutes and row 27,
    // started 27 minutes later, for 33.
    context.now = QDateTime::fromSecsSinceEpoch(1750003600, Qt::UTC);
    for (auto _ : bench) {
        const QList<IslandSession> listed =
                IslandListPresentation::listedSessions(state, false, std::nullopt, false);
        benchmark::DoNotOptimize(IslandListPresentation::summaryText(state));
        for (const IslandSession &row : listed)
            benchmark::DoNotOptimize(IslandRowModel::present(row, context));
    }
}
BENCHMARK(presentList)->Unit(benchmark::kMicrosecond);

void rebuildOneChanged(benchmark::State &bench)
{
    IslandState state = makeState();
    IslandRowModel model;
    IslandRowModel::Context context;
    context.now = QDateTime::fromSecsSinceEpoch(1750003600, Qt::UTC);
    // Fills the model before the signal is connected, so the first fill isn't counted as a row
    // update.
    model.update(state.orderedSessions(), context);
    int rowUpdates = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&rowUpdates] { ++rowUpdates; });
    int step = 0;
    for (auto _ : bench) {
        // The growing number makes the text differ in each iteration. With a constant text, the
        // rebuilds after the first would find nothing changed. Index 7 lies within the 20 working
        // rows.
        state.sessions[7].activityLine = QStringLiteral("Writing %1").arg(++step);
        model.update(state.orderedSessions(), context);
    }
    // Counts dataChanged signals, not rows: a signal that covers a range of rows adds one. The
    // library may call this function several times with more iterations, and each call starts with
    // its own model and a zero count.
    bench.counters["rowUpdatesPerRebuild"] =
            benchmark::Counter(double(rowUpdates) / double(bench.iterations()));
}
BENCHMARK(rebuildOneChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

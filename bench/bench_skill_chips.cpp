// The uninstall warning's chip layout: measuring and placing 500 chips of
// varied widths in the sheet's inner width (budget: well under 1 ms).
#include "app/skills/FlowLayoutCompat.h"

#include <QList>
#include <QSizeF>

#include <benchmark/benchmark.h>

using namespace vantor::app;

static void BM_FlowLayoutCompat500(benchmark::State &state)
{
    QList<QSizeF> chips;
    for (int i = 0; i < 500; ++i)
        chips.append(QSizeF(40 + (i * 37) % 120, 18 + (i % 3)));
    for (auto _ : state) {
        const QSizeF fit = FlowLayoutCompatLayout::sizeThatFits(chips, 412.0, 6);
        const QList<QPointF> points =
                FlowLayoutCompatLayout::placements(chips, QRectF(QPointF(0, 0), fit), 6);
        benchmark::DoNotOptimize(points.constLast());
    }
}
BENCHMARK(BM_FlowLayoutCompat500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

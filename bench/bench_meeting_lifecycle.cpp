// Automatic meeting start and stop on a busy machine: 1,000 snapshots of 200
// audio processes through the coordinator's snapshot step (the offer's
// detection) and the reducer of a detected recording. All of it must stay
// under 20 ms.

#include "meeting/control/MeetingApplicationDetection.h"
#include "meeting/control/MeetingLifecycle.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

using namespace vantor;
using namespace vantor::meeting;

namespace {

// 200 processes, one of them the meeting application; every tenth snapshot
// has it quiet.
QList<AudioProcessSnapshot> busySnapshots()
{
    QList<AudioProcessSnapshot> snapshots;
    for (int s = 0; s < 1000; ++s) {
        QList<AudioProcessState> states;
        for (int p = 0; p < 200; ++p) {
            const bool zoom = p == 117;
            states.append({quint32(p + 1), qint32(1000 + p),
                           zoom ? QStringLiteral("us.zoom.xos")
                                : QStringLiteral("org.example.app%1").arg(p),
                           zoom ? s % 10 != 0 : p % 3 == 0, p % 2 == 0});
        }
        snapshots.append(AudioProcessSnapshot(states));
    }
    return snapshots;
}

} // namespace

static void BM_SnapshotsThroughDetectionAndReducer(benchmark::State &state)
{
    const QList<AudioProcessSnapshot> snapshots = busySnapshots();
    const MeetingApplicationIdentity zoom {MeetingApplicationFamily::zoom,
                                           QStringLiteral("us.zoom.xos"), 1117};
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
    for (auto _ : state) {
        MeetingLifecycleReducer reducer(30);
        reducer.start(MeetingStartOrigin::detectedBy(zoom));
        qint64 i = 0;
        for (const AudioProcessSnapshot &snapshot : snapshots) {
            benchmark::DoNotOptimize(MeetingApplicationDetector::detect(snapshot));
            benchmark::DoNotOptimize(reducer.applicationActivityChanged(
                    MeetingApplicationDetector::isFamilyActive(zoom, snapshot),
                    start.addMSecs(++i * 100)));
        }
    }
}
BENCHMARK(BM_SnapshotsThroughDetectionAndReducer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

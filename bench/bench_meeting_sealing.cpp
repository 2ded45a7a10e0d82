// Sealing one hour of meeting: two 48 kHz tracks, the system one drifting by
// +80 PPM (so it is resampled), rendered, checked, compressed to AAC, hashed
// and installed. Reports the time and how far resident memory grew above
// where it stood before sealing: every stage streams in blocks, so it must
// stay small whatever the meeting's length.

#include "meeting/recording/AudioFile.h"
#include "meeting/recording/TrackRecorder.h"
#include "meeting/sealing/AudioArtifactSealer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vantor::meeting;
using vantor::bench::resetPeakMemory;
using vantor::bench::statusKiB;

namespace {

constexpr double hour = 3600;
constexpr double ticksPerSecond = 1e9;

// `frames` frames of a tone, written in blocks.
void writeTrack(const QString &path, qint64 frames, double hz)
{
    constexpr qint64 block = 48000;
    std::vector<float> samples(static_cast<size_t>(block));
    AudioFileWriter writer(path, 48000, 1);
    for (qint64 done = 0; done < frames; done += block) {
        const qint64 count = std::min(block, frames - done);
        for (qint64 i = 0; i < count; ++i)
            samples[size_t(i)] =
                    float(0.3 * std::sin(2 * std::numbers::pi * hz * double(done + i) / 48000));
        writer.write(samples.data(), count);
    }
    writer.close();
}

TrackRecording trackOf(TrackSource source, const QUrl &file, qint64 frames, double ppm)
{
    TrackRecording recording;
    recording.rawFileURL = file;
    const double seconds = double(frames) / (48000 * (1 + ppm / 1e6));
    recording.clock = TrackClock {source,
                                  48000,
                                  frames,
                                  1'000'000'000,
                                  1'000'000'000 + quint64(std::llround(seconds * ticksPerSecond)),
                                  0,
                                  frames,
                                  0};
    recording.usable = true;
    return recording;
}

void BM_SealOneHour(benchmark::State &state)
{
    QTemporaryDir folder;
    const auto paths = MeetingRecordingPaths::inFolder(folder.path());
    const auto micFrames = qint64(hour * 48000);
    const auto systemFrames = qint64(std::llround(hour * 48000 * (1 + 80e-6)));
    writeTrack(paths.micCAF.toLocalFile(), micFrames, 220);
    writeTrack(paths.systemCAF.toLocalFile(), systemFrames, 440);
    const TrackRecording mic = trackOf(TrackSource::mic, paths.micCAF, micFrames, 0);
    const TrackRecording system = trackOf(TrackSource::system, paths.systemCAF, systemFrames, 80);

    const qint64 before = statusKiB("VmRSS");
    resetPeakMemory();
    MeetingSealingOutput output;
    for (auto _ : state)
        output = AudioArtifactSealer().seal(mic, system, paths, ticksPerSecond);
    const qint64 peak = statusKiB("VmHWM");

    state.counters["rss_growth_MiB"] = double(peak - before) / 1024;
    state.counters["timeline_s"] = output.artifact.manifest.combinedDuration;
    state.counters["system_ppm"] = output.artifact.manifest.driftCorrection.systemPPM;
    state.counters["m4a_MiB"] = double(QFile(paths.combinedM4A.toLocalFile()).size()) / 1048576;
}
BENCHMARK(BM_SealOneHour)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication(argc, argv);
}

// The notes hand-off of a three-hour meeting: 30,000 transcript segments
// (about 3 MB of text) turned into the notes prompt and the "/message" body
// the engine client sends. Both together must stay under 100 ms.

#include "core/Json.h"
#include "meeting/jobs/MeetingHandoff.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"

#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace vantor;
using namespace vantor::meeting;

namespace {

QList<TranscriptSegment> threeHourMeeting()
{
    QList<TranscriptSegment> segments;
    segments.reserve(30000);
    // About 100 bytes a line with its "Local: " or "Remote: " tag.
    const QString words =
            QStringLiteral("we agreed to ship the quarterly report after the review on thursday");
    for (int i = 0; i < 30000; ++i) {
        const double start = i * 0.36;
        segments.append({i % 2 ? TranscriptSource::remote : TranscriptSource::local,
                         QStringLiteral("Speaker %1: ").arg(i % 7) + words, start, start + 0.3});
    }
    return segments;
}

const QString jobID = QStringLiteral("4a1b2c3d-0000-4e5f-8a9b-0123456789ab");

} // namespace

static void BM_NotesPromptAndBody(benchmark::State &state)
{
    const QList<TranscriptSegment> segments = threeHourMeeting();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString prompt = MeetingHandoff::notesPrompt(segments, jobID, std::nullopt);
        // The body as the engine client writes it for the notes request.
        QJsonObject body;
        body.insert(u"text", prompt);
        body.insert(u"channel", u"dadeziz"_qs);
        body.insert(u"source", u"dadeziz"_qs);
        body.insert(u"session_id", meetingNotesSessionID(jobID, 0));
        body.insert(u"new_session", true);
        body.insert(u"cwd", u"/home/user/Dadeziz"_qs);
        body.insert(u"idempotency_key", meetingNotesIdempotencyKey(jobID, 0));
        const QByteArray encoded = json::compactBytes(body);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.constData());
    }
    state.counters["body_bytes"] = double(bytes);
}
BENCHMARK(BM_NotesPromptAndBody)->Unit(benchmark::kMillisecond);

// Converting the cloud's utterances of the same meeting into segments.
static void BM_UtteranceConversion(benchmark::State &state)
{
    QList<MeetingCloudUtterance> utterances;
    for (int i = 0; i < 30000; ++i)
        utterances.append({QString::number(1 + i % 2), QStringLiteral("A"), qint64(i) * 360,
                           qint64(i) * 360 + 300, QStringLiteral("we agreed to ship the report"),
                           0.9});
    for (auto _ : state) {
        const QList<TranscriptSegment> segments =
                MeetingTranscriptionJobProcessor::makeTranscriptSegments(utterances);
        benchmark::DoNotOptimize(segments.constData());
    }
}
BENCHMARK(BM_UtteranceConversion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

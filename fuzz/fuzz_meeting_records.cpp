// The files a meeting job keeps in its folder, read back at launch after
// whatever happened to them: job.json, manifest.json, sealing-input.json and
// transcript.json. Input: one byte choosing the file, then its bytes.
//
// Checked: a file that does not read fails with the reader's typed error
// only (never the JSON library's own); a record that reads writes and reads
// back as itself, and writing it again gives the same bytes.
#include "FuzzInput.h"

#include "meeting/jobs/MeetingJobRecord.h"
#include "meeting/jobs/MeetingSealingInput.h"
#include "meeting/jobs/TranscriptSegment.h"
#include "meeting/recording/RecordingJson.h"

namespace {

using namespace vantor;
using namespace vantor::meeting;

// decode(encode(r)) == r and encode is stable. Writing may refuse a value
// JSON cannot hold (RecordingEncodeError), but never one it just read.
template<typename T, typename Decode, typename Encode>
void check(const QByteArray &bytes, Decode decode, Encode encode)
{
    std::optional<T> record;
    try {
        record = decode(bytes);
    } catch (const json::DecodeError &) {
        return; // the store logs the job and leaves it
    }
    QByteArray written;
    try {
        written = encode(*record);
    } catch (const RecordingEncodeError &) {
        __builtin_trap();
    }
    try {
        const T again = decode(written);
        if (!(again == *record) || encode(again) != written)
            __builtin_trap();
    } catch (const json::DecodeError &) {
        __builtin_trap(); // what the store wrote, it cannot read
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = vantor::fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        check<MeetingJobRecord>(bytes, decodeJobRecord, encodeJobRecord);
        break;
    case 1:
        check<TrackManifest>(bytes, decodeManifest, encodeManifest);
        try {
            // What a sealed manifest tells the notes prompt.
            (void)MeetingCaptureQualitySummary::fromManifest(decodeManifest(bytes));
        } catch (const json::DecodeError &) {
        }
        break;
    case 2:
        check<MeetingSealingInput>(bytes, decodeSealingInput, encodeSealingInput);
        break;
    default:
        check<QList<TranscriptSegment>>(bytes, decodeTranscript, encodeTranscript);
    }
    return 0;
}

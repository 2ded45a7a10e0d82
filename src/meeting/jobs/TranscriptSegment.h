#pragma once

#include "meeting/capture/AudioStreamSource.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vantor::meeting {

// A piece of the transcript; times in seconds from the start of the sealed
// recording.
struct TranscriptSegment
{
    TranscriptSource source = TranscriptSource::local;
    QString text;
    double start = 0;
    double end = 0;

    // A segment's identity in a list: the same side and span are the same
    // item, whatever the text.
    struct ID
    {
        TranscriptSource source = TranscriptSource::local;
        double start = 0;
        double end = 0;

        bool operator==(const ID &) const = default;
    };

    ID id() const { return {source, start, end}; }
    std::pair<double, double> timeRange() const { return {start, end}; }

    bool operator==(const TranscriptSegment &) const = default;
};

// Combines the source's name, then start, then end; -0 hashes as 0.
size_t qHash(const TranscriptSegment::ID &id, size_t seed = 0);

// The phase of the current recording and what it has transcribed so far.
// Each operation does nothing outside the phases it names.
struct MeetingSession
{
    struct Phase
    {
        enum class Kind { error, idle, recording, sealing, finalizing, done };

        Kind kind = Kind::idle;
        // The reason of an error.
        QString reason;

        static Phase error(const QString &reason) { return {Kind::error, reason}; }
        static Phase idle() { return {Kind::idle, {}}; }
        static Phase recording() { return {Kind::recording, {}}; }
        static Phase sealing() { return {Kind::sealing, {}}; }
        static Phase finalizing() { return {Kind::finalizing, {}}; }
        static Phase done() { return {Kind::done, {}}; }

        bool operator==(const Phase &other) const
        {
            return kind == other.kind && (kind != Kind::error || reason == other.reason);
        }
    };

    Phase phase;
    QList<TranscriptSegment> segments;

    // idle -> recording.
    void start();
    // recording -> sealing.
    void beginSealing();
    // sealing -> idle.
    void finishSealing();
    // recording -> finalizing.
    void beginFinalizing();
    // finalizing -> done.
    void finish();
    // recording, sealing or finalizing -> error(reason).
    void fail(const QString &reason);
    // While recording or finalizing, adds the segment at the end.
    void append(const TranscriptSegment &segment);

    bool operator==(const MeetingSession &) const = default;
};

// transcript.json: an array of segments, keys in ascending order, no
// whitespace; every key required when read, unknown keys ignored.
nlohmann::json toJson(const TranscriptSegment &segment, const QString &path = {});
TranscriptSegment transcriptSegmentFromJson(const nlohmann::json &value, const QString &path = {});
QByteArray encodeTranscript(const QList<TranscriptSegment> &segments);
QList<TranscriptSegment> decodeTranscript(const QByteArray &bytes);

} // namespace vantor::meeting

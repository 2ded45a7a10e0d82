#pragma once

#include "meeting/recording/PCMBuffer.h"
#include "meeting/recording/RecordingRecords.h"
#include "platform/Error.h"

#include <QList>

#include <optional>

namespace vantor::meeting {

// What travels with each captured chunk: its track, its admission number
// (0 for the track's first chunk, +1 per admitted chunk, dropped ones
// included), when it was captured, where it lies on the track's 48 kHz
// timeline, and the reason to give a hole that ends at it (none means
// captureLoss).
struct AudioChunkMeta
{
    TrackSource track = TrackSource::mic;
    quint64 sequence = 0;
    quint64 hostTime = 0;
    qint64 sampleTime = 0;
    qint64 frameLength = 0;
    std::optional<CaptureGapReason> gapReasonBefore;

    bool operator==(const AudioChunkMeta &) const = default;
};

// A chunk on its way to the track file. It owns a private copy of the audio;
// `captureStartSampleTime` is where the track's first admitted frame lies and
// seeds the consumer's ledger.
struct CapturedAudioChunk
{
    AudioChunkMeta meta;
    qint64 captureStartSampleTime = 0;
    PCMBuffer buffer;
};

// Why the ledger refused a chunk or a finish. message() is the error's
// default textual form: "outOfOrderSequence(expectedAtLeast: 5, actual: 3)",
// "invalidFrameLength(0)", "alreadyFinished".
class CaptureAccountingError : public vantor::Error
{
public:
    enum class Case {
        trackMismatch,
        invalidFrameLength,
        outOfOrderSequence,
        sampleTimeRegressed,
        unrecoverableSequenceGap,
        alreadyFinished,
        arithmeticOverflow,
    };

    static CaptureAccountingError trackMismatch(TrackSource expected, TrackSource actual);
    static CaptureAccountingError invalidFrameLength(qint64 frameLength);
    static CaptureAccountingError outOfOrderSequence(quint64 expectedAtLeast, quint64 actual);
    static CaptureAccountingError sampleTimeRegressed(qint64 expectedAtLeast, qint64 actual);
    static CaptureAccountingError unrecoverableSequenceGap(quint64 expected, quint64 actual);
    static CaptureAccountingError alreadyFinished();
    static CaptureAccountingError arithmeticOverflow();

    Case errorCase() const { return m_case; }
    // Equal case and values.
    bool operator==(const CaptureAccountingError &other) const
    {
        return m_case == other.m_case && message() == other.message();
    }

private:
    CaptureAccountingError(Case errorCase, QString text);
    Case m_case;
};

// The consumer's accountant of one track: checks each chunk's sequence and
// timeline position, records every hole as a Gap, and closes the track at
// its final position. A failed check throws and leaves the ledger unchanged.
class GapLedger
{
public:
    GapLedger(TrackSource track, quint64 expectedNextSequence, qint64 expectedNextSampleTime);

    void accept(const AudioChunkMeta &meta);
    void finish(quint64 finalSequenceExclusive, qint64 finalSampleTime,
                CaptureGapReason trailingGapReason);

    const QList<Gap> &gaps() const { return m_gaps; }
    qint64 acceptedFrames() const { return m_acceptedFrames; }
    qint64 droppedFrames() const { return m_droppedFrames; }
    std::optional<qint64> lastSampleTime() const { return m_lastSampleTime; }
    TrackSource track() const { return m_track; }
    quint64 expectedNextSequence() const { return m_expectedNextSequence; }
    qint64 expectedNextSampleTime() const { return m_expectedNextSampleTime; }
    bool isFinished() const { return m_isFinished; }

private:
    // Checks a gap up to `sampleTime` and returns its frame count.
    qint64 checkedGapLength(qint64 sampleTime) const;
    void addGap(qint64 frames, CaptureGapReason reason);

    QList<Gap> m_gaps;
    qint64 m_acceptedFrames = 0;
    qint64 m_droppedFrames = 0;
    std::optional<qint64> m_lastSampleTime;
    TrackSource m_track;
    quint64 m_expectedNextSequence;
    qint64 m_expectedNextSampleTime;
    bool m_isFinished = false;
};

namespace DropPolicy {
// Usable unless a gap lost captured audio: every gap has no frames or is a
// route transition. An empty list is usable.
bool isUsable(const QList<Gap> &gaps);
} // namespace DropPolicy

} // namespace vantor::meeting

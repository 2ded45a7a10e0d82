/*
 * Keeps the books of one captured track, so that accepted audio and recorded gaps together cover
 * its timeline without holes or overlaps. The ledger is seeded with the first expected sequence
 * and sample time; accept() checks each chunk against them, records a gap if the timeline jumped,
 * and moves both forward. finish() applies the same checks to the final position and locks the
 * ledger. The resulting gap list is what DropPolicy judges.
 */
#include "meeting/recording/CaptureAccounting.h"

#include <algorithm>
#include <limits>

namespace vantor::meeting {

CaptureAccountingError::CaptureAccountingError(Case errorCase, QString text)
    : Error(std::move(text))
    , m_case(errorCase)
{
}

namespace {

// "name(first: a, second: b)"
QString labelledForm(const char *name, const char *first, const QString &a, const char *second,
                     const QString &b)
{
    // The multi-argument arg() replaces all places in one pass, so a percent sign inside a value
    // is not taken for a placeholder.
    return QStringLiteral("%1(%2: %3, %4: %5)")
            .arg(QLatin1StringView(name), QLatin1StringView(first), a, QLatin1StringView(second),
                 b);
}

} // namespace

CaptureAccountingError CaptureAccountingError::trackMismatch(TrackSource expected,
                                                             TrackSource actual)
{
    return {Case::trackMismatch,
            labelledForm("trackMismatch", "expected", wireString(expected), "actual",
                         wireString(actual))};
}

CaptureAccountingError CaptureAccountingError::invalidFrameLength(qint64 frameLength)
{
    return {Case::invalidFrameLength, QStringLiteral("invalidFrameLength(%1)").arg(frameLength)};
}

CaptureAccountingError CaptureAccountingError::outOfOrderSequence(quint64 expectedAtLeast,
                                                                  quint64 actual)
{
    // The values live on in the text alone, and operator== compares that text, so each factory has
    // to put every value that matters into it.
    return {Case::outOfOrderSequence,
            labelledForm("outOfOrderSequence", "expectedAtLeast", QString::number(expectedAtLeast),
                         "actual", QString::number(actual))};
}

CaptureAccountingError CaptureAccountingError::sampleTimeRegressed(qint64 expectedAtLeast,
                                                                   qint64 actual)
{
    return {Case::sampleTimeRegressed,
            labelledForm("sampleTimeRegressed", "expectedAtLeast", QString::number(expectedAtLeast),
                         "actual", QString::number(actual))};
}

CaptureAccountingError CaptureAccountingError::unrecoverableSequenceGap(quint64 expected,
                                                                        quint64 actual)
{
    return {Case::unrecoverableSequenceGap,
            labelledForm("unrecoverableSequenceGap", "expected", QString::number(expected),
                         "actual", QString::number(actual))};
}

CaptureAccountingError CaptureAccountingError::alreadyFinished()
{
    return {Case::alreadyFinished, QStringLiteral("alreadyFinished")};
}

CaptureAccountingError CaptureAccountingError::arithmeticOverflow()
{
    return {Case::arithmeticOverflow, QStringLiteral("arithmeticOverflow")};
}

// These seeds are the origin of the accounting. From here on, m_expectedNextSampleTime equals the
// seed plus m_acceptedFrames plus m_droppedFrames.
GapLedger::GapLedger(TrackSource track, quint64 expectedNextSequence, qint64 expectedNextSampleTime)
    : m_track(track)
    , m_expectedNextSequence(expectedNextSequence)
    , m_expectedNextSampleTime(expectedNextSampleTime)
{
}

qint64 GapLedger::checkedGapLength(qint64 sampleTime) const
{
    qint64 frames = 0;
    qint64 total = 0;
    // The sum in `total` is computed just to prove that addGap() can add these frames without
    // overflow. Nothing is changed here, so a throw leaves the ledger as it was.
    if (qSubOverflow(sampleTime, m_expectedNextSampleTime, &frames) || frames < 1
        || qAddOverflow(m_droppedFrames, frames, &total))
        throw CaptureAccountingError::arithmeticOverflow();
    return frames;
}

void GapLedger::addGap(qint64 frames, CaptureGapReason reason)
{
    // The gap starts at the expected position, so this must run before the caller moves
    // m_expectedNextSampleTime. `frames` must come from checkedGapLength().
    m_gaps.append(Gap {m_track, m_expectedNextSampleTime, frames, reason});
    m_droppedFrames += frames;
}

// Every check comes before the first change. Expecting sequence 5 at 4800, a chunk with sequence 7
// at 5760 and 480 frames records a gap of 960 frames at 4800; the ledger then expects sequence 8
// at 6240.
void GapLedger::accept(const AudioChunkMeta &meta)
{
    if (m_isFinished)
        throw CaptureAccountingError::alreadyFinished();
    if (meta.track != m_track)
        throw CaptureAccountingError::trackMismatch(m_track, meta.track);
    if (meta.frameLength < 1)
        throw CaptureAccountingError::invalidFrameLength(meta.frameLength);
    if (meta.sequence < m_expectedNextSequence)
        throw CaptureAccountingError::outOfOrderSequence(m_expectedNextSequence, meta.sequence);
    if (meta.sampleTime < m_expectedNextSampleTime)
        throw CaptureAccountingError::sampleTimeRegressed(m_expectedNextSampleTime,
                                                          meta.sampleTime);
    // Chunks are missing but the timeline did not move: nothing to fill the
    // hole with.
    if (meta.sequence > m_expectedNextSequence && meta.sampleTime == m_expectedNextSampleTime)
        throw CaptureAccountingError::unrecoverableSequenceGap(m_expectedNextSequence,
                                                               meta.sequence);
    qint64 chunkEnd = 0;
    qint64 accepted = 0;
    // The largest sequence is refused because adding 1 to it would wrap to 0 and let old numbers
    // pass as new.
    if (qAddOverflow(meta.sampleTime, meta.frameLength, &chunkEnd)
        || meta.sequence == std::numeric_limits<quint64>::max()
        || qAddOverflow(m_acceptedFrames, meta.frameLength, &accepted))
        throw CaptureAccountingError::arithmeticOverflow();
    // A jump in both sequence and timeline is how dropped chunks show up.
    if (meta.sampleTime > m_expectedNextSampleTime) {
        const qint64 frames = checkedGapLength(meta.sampleTime);
        // A timeline jump counts as a gap even when the sequence is in step. The number of skipped
        // sequences is not compared with the gap's length.
        addGap(frames, meta.gapReasonBefore.value_or(CaptureGapReason::captureLoss));
    }
    m_expectedNextSequence = meta.sequence + 1;
    m_expectedNextSampleTime = chunkEnd;
    m_acceptedFrames = accepted;
    m_lastSampleTime = meta.sampleTime;
}

// `finalSequenceExclusive` is one past the last admitted chunk. With sequence 8 expected at 6240,
// finish(8, 6240) adds no gap, while finish(9, 6720) records a trailing gap of 480 frames.
void GapLedger::finish(quint64 finalSequenceExclusive, qint64 finalSampleTime,
                       CaptureGapReason trailingGapReason)
{
    if (m_isFinished)
        throw CaptureAccountingError::alreadyFinished();
    if (finalSequenceExclusive < m_expectedNextSequence)
        throw CaptureAccountingError::outOfOrderSequence(m_expectedNextSequence,
                                                         finalSequenceExclusive);
    if (finalSampleTime < m_expectedNextSampleTime)
        throw CaptureAccountingError::sampleTimeRegressed(m_expectedNextSampleTime,
                                                          finalSampleTime);
    if (finalSequenceExclusive > m_expectedNextSequence
        && finalSampleTime == m_expectedNextSampleTime)
        throw CaptureAccountingError::unrecoverableSequenceGap(m_expectedNextSequence,
                                                               finalSequenceExclusive);
    // The length is checked before addGap() is entered, so an overflow throws with the ledger
    // still open and unchanged.
    if (finalSampleTime > m_expectedNextSampleTime)
        addGap(checkedGapLength(finalSampleTime), trailingGapReason);
    m_expectedNextSequence = finalSequenceExclusive;
    m_expectedNextSampleTime = finalSampleTime;
    // From now on accept() and finish() both throw alreadyFinished, so the gaps and totals are
    // final.
    m_isFinished = true;
}

bool DropPolicy::isUsable(const QList<Gap> &gaps)
{
    // A single lost frame for any reason other than a route transition makes the result false. The
    // ledger records no gap shorter than one frame, so the first test matters for gaps built
    // elsewhere.
    return std::all_of(gaps.begin(), gaps.end(), [](const Gap &gap) {
        return gap.droppedFrames <= 0 || gap.reason == CaptureGapReason::routeTransition;
    });
}

} // namespace vantor::meeting

/*
 * Works out the state changes of a meeting job on a copy of its record, without touching disk or
 * clock. Apart from created, each function checks the current state before it changes a field, so
 * a refused move reports the state the job was really in. The usual path runs from sealing through
 * queued, uploading, transcribing and generatingNotes to done, with retryableFailed and cancelling
 * branching off. stageDeadline and stageDeadlineState form a pair that is set and cleared
 * together.
 */
#include "meeting/jobs/MeetingJobMoves.h"

#include <initializer_list>
#include <limits>

namespace vantor::meeting::MeetingJobMoves {

namespace {

using State = MeetingJobState;
using Error = MeetingTranscriptionJobStoreError;

bool isOneOf(State state, std::initializer_list<State> states)
{
    for (State candidate : states) {
        if (state == candidate)
            return true;
    }
    return false;
}

// Call this before assigning the new state, because the error takes its "from" out of the record.
void requireFrom(const MeetingJobRecord &record, std::initializer_list<State> from, State to)
{
    if (!isOneOf(record.state, from))
        throw Error::invalidTransition(record.id, record.state, to);
}

void clearStageDeadline(MeetingJobRecord &record)
{
    record.stageDeadline.reset();
    record.stageDeadlineState.reset();
}

// A stage entered again keeps the deadline it got first.
void applyStageDeadline(MeetingJobRecord &record, State stage, const QDateTime &deadline)
{
    // Keeps retries from stretching a stage: an upload due at 12:00 that fails and starts again
    // with 12:30 is still due at 12:00. A deadline left by another stage is replaced.
    if (record.stageDeadlineState == stage && record.stageDeadline)
        return;
    record.stageDeadline = deadline;
    record.stageDeadlineState = stage;
}

// A count read from disk may already be at the top; it stays there.
qint64 incremented(qint64 count)
{
    // Adding 1 to the largest qint64 would be undefined behaviour.
    return count < std::numeric_limits<qint64>::max() ? count + 1 : count;
}

QDateTime after(const QDateTime &now, qint64 seconds)
{
    return now.addSecs(seconds);
}

} // namespace

MeetingJobRecord created(const QString &id, const QDateTime &now)
{
    MeetingJobRecord record;
    record.id = id;
    // The sealing deadline stays unset, which marks the job as still capturing.
    record.state = State::sealing;
    record.createdAt = now;
    record.retryCount = 0;
    return record;
}

MeetingJobRecord releasingCapture(MeetingJobRecord record, const QDateTime &now)
{
    if (!record.isCapturing())
        throw Error::invalidTransition(record.id, record.state, State::releasingCapture);
    record.state = State::releasingCapture;
    // Set directly, not through applyStageDeadline: a release begun at 12:00:00 is due at
    // 12:00:10.
    record.stageDeadline = after(now, MeetingJobConfiguration::captureReleaseTimeout);
    record.stageDeadlineState = State::releasingCapture;
    return record;
}

MeetingJobRecord sealing(MeetingJobRecord record, const QDateTime &now)
{
    if (record.state != State::releasingCapture && !record.isCapturing())
        throw Error::invalidTransition(record.id, record.state, State::sealing);
    record.state = State::sealing;
    // A field apart from the stage deadline, so the clearing below leaves it in place. Setting it
    // is also what tells real sealing from capturing.
    record.sealingDeadline = after(now, MeetingJobConfiguration::sealingTimeout);
    clearStageDeadline(record);
    return record;
}

MeetingJobRecord queued(MeetingJobRecord record, const QString &artifactSHA256,
                        const std::optional<MeetingCaptureQualitySummary> &captureQuality)
{
    if (record.state != State::sealing)
        throw Error::invalidState(record.id, State::sealing, record.state);
    record.state = State::queued;
    record.artifactSHA256 = artifactSHA256;
    // Replaced even when empty, so an earlier summary doesn't survive.
    record.captureQuality = captureQuality;
    clearStageDeadline(record);
    record.lastError.reset();
    return record;
}

MeetingJobRecord sealingFailed(MeetingJobRecord record, const QString &reason)
{
    // Accepts a failure while the capture is still being released, before sealing has begun.
    requireFrom(record, {State::releasingCapture, State::sealing}, State::sealingFailed);
    record.state = State::sealingFailed;
    record.lastError = reason;
    clearStageDeadline(record);
    return record;
}

MeetingJobRecord uploading(MeetingJobRecord record, const std::optional<QString> &cloudJobID,
                           const QDateTime &deadline)
{
    requireFrom(record, {State::queued, State::uploading, State::retryableFailed},
                State::uploading);
    record.state = State::uploading;
    // Without a new id the known one stays, so entering the stage again doesn't lose the cloud
    // job.
    if (cloudJobID)
        record.cloudJobID = cloudJobID;
    applyStageDeadline(record, State::uploading, deadline);
    record.lastError.reset();
    return record;
}

MeetingJobRecord transcribing(MeetingJobRecord record, const QString &cloudJobID,
                              const QDateTime &deadline)
{
    // A retryableFailed job may come straight back here without passing through uploading again.
    requireFrom(record, {State::uploading, State::transcribing, State::retryableFailed},
                State::transcribing);
    record.state = State::transcribing;
    record.cloudJobID = cloudJobID;
    applyStageDeadline(record, State::transcribing, deadline);
    record.lastError.reset();
    return record;
}

MeetingJobRecord generatingNotes(MeetingJobRecord record, const QDateTime &deadline)
{
    requireFrom(record,
                {State::uploading, State::transcribing, State::generatingNotes,
                 State::waitingForApproval, State::retryableFailed},
                State::generatingNotes);
    record.state = State::generatingNotes;
    // After a failure in this stage the old deadline still holds. Coming from waitingForApproval,
    // the pair was cleared, so the new deadline applies.
    applyStageDeadline(record, State::generatingNotes, deadline);
    record.lastError.reset();
    return record;
}

MeetingJobRecord waitingForApproval(MeetingJobRecord record)
{
    requireFrom(record, {State::generatingNotes, State::waitingForApproval},
                State::waitingForApproval);
    record.state = State::waitingForApproval;
    // No stage deadline runs while the job waits for an approval.
    clearStageDeadline(record);
    record.lastError.reset();
    return record;
}

MeetingJobRecord done(MeetingJobRecord record)
{
    requireFrom(record, {State::generatingNotes, State::waitingForApproval}, State::done);
    record.state = State::done;
    clearStageDeadline(record);
    record.lastError.reset();
    return record;
}

MeetingJobRecord cancelling(MeetingJobRecord record)
{
    requireFrom(record,
                {State::queued, State::uploading, State::transcribing, State::generatingNotes,
                 State::waitingForApproval, State::retryableFailed, State::cancelling},
                State::cancelling);
    record.state = State::cancelling;
    // From here on the count covers failed cancel attempts, so the failures of earlier stages are
    // dropped. A repeated cancel request starts it at 0 again.
    record.retryCount = 0;
    record.lastError.reset();
    clearStageDeadline(record);
    return record;
}

MeetingJobRecord cancellingCloudJob(MeetingJobRecord record, const QString &cloudJobID)
{
    // Start and target are the same: the call only guards the state, which doesn't change.
    requireFrom(record, {State::cancelling}, State::cancelling);
    record.cloudJobID = cloudJobID;
    return record;
}

MeetingJobRecord cancellingFailure(MeetingJobRecord record, const QString &message)
{
    requireFrom(record, {State::cancelling}, State::cancelling);
    record.retryCount = incremented(record.retryCount);
    record.lastError = message;
    return record;
}

MeetingJobRecord retryableFailed(MeetingJobRecord record, const QString &message,
                                 bool countsAsNoteDelivery)
{
    requireFrom(record,
                {State::queued, State::uploading, State::transcribing, State::generatingNotes,
                 State::waitingForApproval, State::retryableFailed},
                State::retryableFailed);
    // Must run before the state is overwritten, as it depends on the stage that failed. An
    // uncertain delivery in generatingNotes takes an unset attempt to 1 and the next to 2; the
    // same flag during uploading changes nothing.
    if (countsAsNoteDelivery
        && isOneOf(record.state, {State::generatingNotes, State::waitingForApproval}))
        record.noteDeliveryAttempt = incremented(record.noteDeliveryAttempt.value_or(0));
    record.state = State::retryableFailed;
    // The stage deadline is left alone, which lets applyStageDeadline find it when the stage is
    // entered again.
    record.retryCount = incremented(record.retryCount);
    record.lastError = message;
    return record;
}

MeetingJobRecord explicitRetry(MeetingJobRecord record, bool transcriptExists, const QDateTime &now)
{
    // Chosen before the check so that a refusal names the state the retry was aiming for.
    const State aim = transcriptExists ? State::generatingNotes : State::queued;
    requireFrom(record, {State::retryableFailed}, aim);
    record.state = aim;
    if (transcriptExists) {
        // Overwrites the old deadline, which applyStageDeadline would have kept: notes due at
        // 12:00 and retried at 13:00 get the full notesTimeout from 13:00. The later move to
        // generatingNotes then keeps this value.
        record.stageDeadline = after(now, MeetingJobConfiguration::notesTimeout);
        record.stageDeadlineState = State::generatingNotes;
    } else {
        // With the pair empty, the next uploading move takes the deadline it is given.
        clearStageDeadline(record);
    }
    // noteDeliveryAttempt isn't reset, so its count carries on across the user's retry.
    record.retryCount = 0;
    record.lastError.reset();
    return record;
}

} // namespace vantor::meeting::MeetingJobMoves

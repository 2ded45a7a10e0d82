#pragma once

#include "meeting/jobs/MeetingJobRecord.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The legal moves of a meeting job. Each takes the current record and gives
// the moved copy, or throws the MeetingTranscriptionJobStoreError the move
// names (invalidTransition(id, from, to), or invalidState(id, expected:
// sealing, actual) for the moves that need exactly "sealing"). Pure: the
// store reads, moves, writes and publishes. `now` is the time the deadlines
// count from.
namespace vantor::meeting::MeetingJobMoves {

// A new capturing job: "sealing" without a sealing deadline.
MeetingJobRecord created(const QString &id, const QDateTime &now);

// Capturing -> releasingCapture, with a stage deadline 10 s ahead.
MeetingJobRecord releasingCapture(MeetingJobRecord record, const QDateTime &now);
// releasingCapture or capturing -> sealing with a sealing deadline 600 s
// ahead; the stage deadline goes.
MeetingJobRecord sealing(MeetingJobRecord record, const QDateTime &now);
// sealing -> queued with the sealed audio's digest and capture quality.
MeetingJobRecord queued(MeetingJobRecord record, const QString &artifactSHA256,
                        const std::optional<MeetingCaptureQualitySummary> &captureQuality);
// releasingCapture or sealing -> sealingFailed with `reason`.
MeetingJobRecord sealingFailed(MeetingJobRecord record, const QString &reason);

// The processing stages keep a deadline they already have for the same stage
// (a stage entered again after a failure); otherwise `deadline` applies.
MeetingJobRecord uploading(MeetingJobRecord record, const std::optional<QString> &cloudJobID,
                           const QDateTime &deadline);
MeetingJobRecord transcribing(MeetingJobRecord record, const QString &cloudJobID,
                              const QDateTime &deadline);
MeetingJobRecord generatingNotes(MeetingJobRecord record, const QDateTime &deadline);
MeetingJobRecord waitingForApproval(MeetingJobRecord record);
MeetingJobRecord done(MeetingJobRecord record);

// The cancel request, a cloud job noted while cancelling, and a failure while
// cancelling.
MeetingJobRecord cancelling(MeetingJobRecord record);
MeetingJobRecord cancellingCloudJob(MeetingJobRecord record, const QString &cloudJobID);
MeetingJobRecord cancellingFailure(MeetingJobRecord record, const QString &message);

// A stage failed; the stage deadline stays. `countsAsNoteDelivery`: a notes
// delivery whose outcome is uncertain, counted while notes were being made.
MeetingJobRecord retryableFailed(MeetingJobRecord record, const QString &message,
                                 bool countsAsNoteDelivery);
// The user's retry of a retryableFailed job: to generatingNotes with a fresh
// deadline when its transcript exists, else to queued.
MeetingJobRecord explicitRetry(MeetingJobRecord record, bool transcriptExists,
                               const QDateTime &now);

} // namespace vantor::meeting::MeetingJobMoves

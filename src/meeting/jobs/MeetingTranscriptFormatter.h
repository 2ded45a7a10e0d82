#pragma once

#include "meeting/jobs/MeetingJobRecord.h"
#include "meeting/jobs/TranscriptSegment.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor::meeting {

// The transcript as text and the prompt that has the engine write the
// meeting notes. The prompt is the engine's input, not a user-visible text,
// so it is not translated. Nothing is cut: a long meeting gives a long
// prompt.
namespace MeetingTranscriptFormatter {

// One "Local: text" or "Remote: text" line per segment, joined by line
// breaks, none after the last.
QString transcriptText(const QList<TranscriptSegment> &segments);

// The warning about audio lost at device changes: one line per track with
// its seconds to two decimals, whatever the user's locale.
QString coverageWarning(const QList<MeetingCaptureCoverageGap> &missingCoverage);

// Asks for the notes in `fileName` in the working folder, with the coverage
// warning when the recording lost audio.
QString
notesPrompt(const QList<TranscriptSegment> &segments, const QString &fileName,
            const std::optional<MeetingCaptureQualitySummary> &captureQuality = std::nullopt);

} // namespace MeetingTranscriptFormatter

} // namespace vantor::meeting

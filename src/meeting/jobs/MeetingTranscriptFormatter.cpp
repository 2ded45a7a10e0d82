/*
 * Turns a transcript, a file name and an optional capture summary into the one prompt text that
 * asks for meeting notes. notesPrompt is the entry point: it sets fixed instructions around the
 * results of the other two functions and puts the transcript last. The functions keep no state and
 * only read their arguments, so the same input gives the same text.
 */
#include "meeting/jobs/MeetingTranscriptFormatter.h"

#include <QLocale>
#include <QStringList>

namespace vantor::meeting::MeetingTranscriptFormatter {

QString transcriptText(const QList<TranscriptSegment> &segments)
{
    QStringList lines;
    lines.reserve(segments.size());
    for (const TranscriptSegment &segment : segments) {
        // Any source other than local is labelled Remote. The two words must stay the tags that
        // notesPrompt explains to the engine.
        const QString side = segment.source == TranscriptSource::local ? QStringLiteral("Local")
                                                                       : QStringLiteral("Remote");
        lines.append(side + QStringLiteral(": ") + segment.text);
    }
    // For example, "Hi" from local and "Hello" from remote become "Local: Hi", a line break and
    // "Remote: Hello". An empty list gives an empty string.
    return lines.join(u'\n');
}

QString coverageWarning(const QList<MeetingCaptureCoverageGap> &missingCoverage)
{
    QStringList lines;
    for (const MeetingCaptureCoverageGap &gap : missingCoverage) {
        const QString track = gap.source == TrackSource::mic ? QStringLiteral("microphone")
                                                             : QStringLiteral("system audio");
        // The C locale keeps the point as decimal sign, so 2.5 is written as "2.50" on a system
        // that would otherwise write "2,50".
        lines.append(QStringLiteral("- ") + track + QStringLiteral(": ")
                     + QLocale::c().toString(gap.durationSeconds, 'f', 2)
                     + QStringLiteral(" seconds missing during audio-device transitions"));
    }
    return QStringLiteral("Audio coverage warning:\n") + lines.join(u'\n')
            + QStringLiteral("\nDo not infer decisions or action items from the missing "
                             "intervals. Include a short \"Audio coverage\" section in the notes "
                             "that states these limitations.\n");
}

QString notesPrompt(const QList<TranscriptSegment> &segments, const QString &fileName,
                    const std::optional<MeetingCaptureQualitySummary> &captureQuality)
{
    QString prompt = QStringLiteral("You are given a meeting transcript. Produce structured "
                                    "meeting notes and save them as the exact file \"");
    prompt += fileName;
    prompt += QStringLiteral(
            "\"\nin the current working directory. The notes must contain: (1) a concise "
            "summary,\n(2) key decisions, and (3) a bulleted action-item list with an owner for "
            "each item where the transcript\nnames one. Lines are tagged \"Local:\" (the user / "
            "people in the room) and \"Remote:\" (remote call\nparticipants). Correct obvious "
            "proper-noun and domain-term transcription errors using available calendar,\n"
            "user-memory, and workspace context, but never invent a correction when the evidence "
            "is ambiguous.\n\n");
    if (captureQuality)
        prompt += coverageWarning(captureQuality->missingCoverage);
    // This instruction stands after the optional warning and ends with the heading that the
    // transcript lines follow directly.
    prompt += QStringLiteral(
            "\nAfter the Markdown file is completely written, you MUST call present_deliverable "
            "once with that exact file.\nDo not report completion before present_deliverable has "
            "validated it.\n\nTranscript:\n\n");
    // Appended last and uncut, so everything below the heading is meeting text and no instruction
    // follows it.
    prompt += transcriptText(segments);
    return prompt;
}

} // namespace vantor::meeting::MeetingTranscriptFormatter

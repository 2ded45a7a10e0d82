#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::meeting {

// The user's custom vocabulary for cloud transcription, saved as one text
// under "meetingTranscriptionKeyterms".
inline constexpr auto meetingKeytermsDefaultsKey = "meetingTranscriptionKeyterms";

// The first problem of a term list, in the order they are looked for.
enum class MeetingKeytermIssue { termTooLong, tooManyWords, tooManyTerms };

namespace MeetingKeytermLimits {
// Unicode scalars.
inline constexpr qsizetype longestTerm = 100;
inline constexpr qsizetype mostWordsPerTerm = 6;
inline constexpr qsizetype mostSavedTerms = 97;
inline constexpr qsizetype mostSentTerms = 100;
} // namespace MeetingKeytermLimits

// Always sent first: the product and platform names.
QStringList builtInMeetingKeyterms();

// Splits at commas, semicolons (ASCII and full-width), ideographic commas
// and line feeds, trims each piece, drops empty pieces and later duplicates
// (compared case-folded); the first written form wins.
QStringList parseMeetingKeyterms(const QString &text);

// termTooLong over 100 scalars, else tooManyWords over 6 words, else
// tooManyTerms at 98 terms or more.
std::optional<MeetingKeytermIssue> validateMeetingKeyterms(const QStringList &terms);

// The settings screen's text for an issue.
QString meetingKeytermIssueMessage(MeetingKeytermIssue issue);

// The terms sent with a transcription job: the built-in terms, then the
// saved terms that fit the length and word limits, without duplicates, at
// most 100. Read anew on every call.
QStringList meetingKeyterms(const platform::Defaults &defaults);

} // namespace vantor::meeting

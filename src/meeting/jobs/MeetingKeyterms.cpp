/*
 * Turns the user's saved vocabulary text into the term list for a transcription job and checks a
 * list against the limits. parseMeetingKeyterms splits the text; meetingKeyterms puts the built-in
 * terms in front, drops saved terms that break a limit and caps the total. validateMeetingKeyterms
 * reports a problem instead of dropping anything.
 */
#include "meeting/jobs/MeetingKeyterms.h"

#include "platform/Defaults.h"

#include <QSet>

namespace vantor::meeting {

namespace {

// A carriage return is no separator, but the trimming in parseMeetingKeyterms removes it, so CRLF
// text splits correctly.
bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case u',':
    case 0xFF0C: // full-width comma
    case 0x3001: // ideographic comma
    case u';':
    case 0xFF1B: // full-width semicolon
    case u'\n':
        return true;
    default:
        return false;
    }
}

// Terms whose folded forms are equal are duplicates, whatever the locale.
QString duplicateKey(const QString &term)
{
    return term.toCaseFolded();
}

// A character outside the basic plane counts once here, while QString::size would count its two
// surrogates.
qsizetype scalarCount(const QString &term)
{
    return term.toUcs4().size();
}

qsizetype wordCount(const QString &term)
{
    qsizetype words = 0;
    bool inWord = false;
    for (QChar c : term) {
        const bool space = c.isSpace();
        // Counts the starts of words, so runs of spaces add nothing: "  a  b " gives 2.
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

// The terms in order without later duplicates, at most `limit` of them.
QStringList distinctTerms(const QStringList &candidates, qsizetype limit)
{
    QStringList terms;
    QSet<QString> seen;
    for (const QString &term : candidates) {
        if (seen.size() >= limit)
            break;
        const QString key = duplicateKey(term);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        terms.append(term);
    }
    return terms;
}

bool fitsTermLimits(const QString &term)
{
    return scalarCount(term) <= MeetingKeytermLimits::longestTerm
            && wordCount(term) <= MeetingKeytermLimits::mostWordsPerTerm;
}

} // namespace

// These three and the 97 saved terms allowed make up the 100 sent; another built-in term would
// push out the last of a full saved list.
QStringList builtInMeetingKeyterms()
{
    return {QStringLiteral("Vantor"), QStringLiteral("Morvane"), QStringLiteral("Halvora")};
}

QStringList parseMeetingKeyterms(const QString &text)
{
    QStringList pieces;
    qsizetype from = 0;
    // Runs one step past the end so that the last piece is closed without a separator. "a, B;b"
    // gives "a" and "B".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text.at(i)))
            continue;
        const QString term = text.mid(from, i - from).trimmed();
        from = i + 1;
        if (!term.isEmpty())
            pieces.append(term);
    }
    return distinctTerms(pieces, pieces.size());
}

std::optional<MeetingKeytermIssue> validateMeetingKeyterms(const QStringList &terms)
{
    for (const QString &term : terms) {
        if (scalarCount(term) > MeetingKeytermLimits::longestTerm)
            return MeetingKeytermIssue::termTooLong;
    }
    // A second loop, so length outranks word count across the whole list, whichever term comes
    // first.
    for (const QString &term : terms) {
        if (wordCount(term) > MeetingKeytermLimits::mostWordsPerTerm)
            return MeetingKeytermIssue::tooManyWords;
    }
    if (terms.size() > MeetingKeytermLimits::mostSavedTerms)
        return MeetingKeytermIssue::tooManyTerms;
    return std::nullopt;
}

QString meetingKeytermIssueMessage(MeetingKeytermIssue issue)
{
    switch (issue) {
    case MeetingKeytermIssue::termTooLong:
        return qtTrId("Settings.Meetings.Vocabulary.Validation.TermTooLong");
    case MeetingKeytermIssue::tooManyWords:
        return qtTrId("Settings.Meetings.Vocabulary.Validation.TooManyWords");
    case MeetingKeytermIssue::tooManyTerms:
        return qtTrId("Settings.Meetings.Vocabulary.Validation.TooManyTerms")
                .arg(MeetingKeytermLimits::mostSavedTerms);
    }
    Q_UNREACHABLE();
}

QStringList meetingKeyterms(const platform::Defaults &defaults)
{
    const QString saved =
            defaults.string(QString::fromLatin1(meetingKeytermsDefaultsKey)).value_or(QString());
    QStringList candidates = builtInMeetingKeyterms();
    for (const QString &term : parseMeetingKeyterms(saved)) {
        if (fitsTermLimits(term))
            candidates.append(term);
    }
    // Built-in terms lead, so they survive the cap and win over a saved duplicate in another
    // letter case.
    return distinctTerms(candidates, MeetingKeytermLimits::mostSentTerms);
}

} // namespace vantor::meeting

#pragma once

// What the fuzz target of the meeting error text checks of one input, kept
// apart so that the seeds of its corpus also run as a unit test.
//
// Checked: the safe text keeps at most 1000 user-perceived characters, is a
// prefix of the redacted text, and redacting it again changes nothing; no
// link of the redacted text keeps a user, a query or a fragment, whether or
// not a URL parser would take it, also one that holds a quote. A link is
// what stands around "://", whatever stands before it (a scheme, a word
// outside ASCII, bytes read as U+FFFD, nothing): every "://" is looked at,
// also one inside another link.

#include "meeting/jobs/MeetingErrorText.h"
#include "platform/Error.h"
#include "platform/LogRedaction.h"

#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace vantor::fuzz {

namespace meetingerrortext {

inline qsizetype graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

inline bool endsLink(QChar c)
{
    return c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f;
}

inline bool endsLinkInText(QChar c)
{
    return endsLink(c) || QStringView(uR"("'<>`)").contains(c);
}

// Where the scheme of a link that reaches "://" at `marker` begins, no
// further back than `from`: the run before it that running text holds.
inline qsizetype linkStart(QStringView text, qsizetype marker, qsizetype from)
{
    qsizetype start = marker;
    while (start > from && !endsLinkInText(text.at(start - 1)))
        --start;
    return start;
}

// Where the scheme of a link inside another begins: the word before its
// "://" at `marker`, back to a separator of the outer link's parts.
inline qsizetype innerLinkStart(QStringView text, qsizetype marker)
{
    qsizetype start = marker;
    while (start > 0 && !endsLinkInText(text.at(start - 1))
           && !QStringView(u"/?#&=@:;,").contains(text.at(start - 1)))
        --start;
    return start;
}

// Where a link of the redacted text may reach: from its scheme to the white
// space (or a control character) or to what closes the quote or bracket
// before it (a quote inside a link is part of it), without the punctuation
// of the sentence after it; only as far as its pattern goes when what it
// would keep that way (all but a query or fragment) holds another link; a
// link that ends in its marker there reaches no further.
// What it keeps, up to its marker or the next link inside that reach, has
// no user, query or fragment; after a marker comes nothing but punctuation
// up to the next link or the end.
inline bool keepsCredentials(const QString &text)
{
    const QStringView marker = vantor::platform::redactedLinkMarker;
    const auto withoutTrailing = [marker](QStringView reach) {
        while (!reach.isEmpty() && QStringView(u".,;:!?)]}").contains(reach.back())
               && !reach.endsWith(marker))
            reach.chop(1);
        return reach;
    };
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype found = text.indexOf(u"://", from);
        if (found < 0)
            break;
        const qsizetype start = linkStart(text, found, from);
        // Every "://" is looked at, also one inside this link.
        from = found + 3;
        // The link as running text ends it: at white space, a control
        // character, a quote or an angle bracket.
        qsizetype stop = found + 3;
        while (stop < text.size() && !endsLinkInText(text.at(stop)))
            ++stop;
        if (stop == found + 3)
            continue;
        // A link that ends in its marker there is cut.
        const QStringView basic = withoutTrailing(QStringView(text).sliced(start, stop - start));
        if (basic.endsWith(marker)) {
            QStringView own = basic.sliced(found - start + 3).chopped(marker.size());
            // Up to the next link inside it, which is looked at on its own.
            if (const qsizetype inner = own.indexOf(u"://"); inner >= 0)
                own = own.first(innerLinkStart(own, inner));
            const qsizetype authorityEnd = own.indexOf(u'/');
            if (own.contains(u'?') || own.contains(u'#')
                || own.first(authorityEnd < 0 ? own.size() : authorityEnd).contains(u'@'))
                return true;
            continue;
        }
        const QChar opener = start > 0 ? text.at(start - 1) : QChar();
        const qsizetype openerAt = QStringView(uR"("'<`)").indexOf(opener);
        const QChar closer = openerAt < 0 ? QChar() : QStringView(uR"("'>`)").at(openerAt);
        qsizetype end = start;
        while (end < text.size() && !endsLink(text.at(end)) && text.at(end) != closer)
            ++end;
        QStringView reach = withoutTrailing(QStringView(text).sliced(start, end - start));
        QStringView rest = reach.sliced(found - start + 3);
        qsizetype queryAt = 0;
        while (queryAt < rest.size() && rest.at(queryAt) != u'?' && rest.at(queryAt) != u'#')
            ++queryAt;
        if (rest.first(queryAt).contains(u"://")) {
            reach = basic;
            rest = reach.sliced(found - start + 3);
        }
        const qsizetype innerMarker = rest.indexOf(u"://");
        const qsizetype next = innerMarker >= 0 ? innerLinkStart(rest, innerMarker) : rest.size();
        const qsizetype markerAt = rest.indexOf(marker);
        const bool marked = markerAt >= 0 && markerAt < next;
        const QStringView own = rest.first(marked ? markerAt : next);
        if (own.contains(u'?') || own.contains(u'#'))
            return true;
        const qsizetype authorityEnd = own.indexOf(u'/');
        if (own.first(authorityEnd < 0 ? own.size() : authorityEnd).contains(u'@'))
            return true;
        if (marked) {
            const qsizetype after = markerAt + marker.size();
            for (const QChar c : rest.sliced(after, next - after))
                if (c.isLetterOrNumber() || QStringView(u"=&%@/#?").contains(c))
                    return true;
        }
    }
    return false;
}

} // namespace meetingerrortext

// Whether the target's checks hold for `text` (the target aborts where not).
inline bool meetingErrorTextHolds(const QString &text)
{
    using namespace meetingerrortext;
    const QString redacted = vantor::platform::redactURLs(text);
    const QString safe = vantor::meeting::safeErrorDescription(vantor::Error(text));
    if (graphemes(safe) > vantor::meeting::meetingErrorTextLimit || !redacted.startsWith(safe))
        return false;
    return vantor::platform::redactURLs(redacted) == redacted && !keepsCredentials(redacted);
}

} // namespace vantor::fuzz

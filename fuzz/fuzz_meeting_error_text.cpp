// The log-safe text of an error: the texts come from the cloud's and the
// engine's answers (error bodies, links with signatures) and go into the log
// and a job's lastError. Input: the error text as UTF-8.
//
// Checked: the safe text keeps at most 1000 user-perceived characters, is a
// prefix of the redacted text, and redacting it again changes nothing; no
// link of the redacted text keeps a user, a query or a fragment, whether or
// not a URL parser would take it, also one that holds a quote.
#include "FuzzInput.h"

#include "meeting/jobs/MeetingErrorText.h"
#include "platform/Error.h"
#include "platform/LogRedaction.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cstdlib>

namespace {

qsizetype graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool endsLink(QChar c)
{
    return c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f;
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
bool keepsCredentials(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://)"));
    const QStringView marker = vantor::platform::redactedLinkMarker;
    const auto withoutTrailing = [marker](QStringView reach) {
        while (!reach.isEmpty() && QStringView(u".,;:!?)]}").contains(reach.back())
               && !reach.endsWith(marker))
            reach.chop(1);
        return reach;
    };
    qsizetype from = 0;
    while (from < text.size()) {
        const QRegularExpressionMatch found = scheme.match(text, from);
        if (!found.hasMatch())
            break;
        const qsizetype start = found.capturedStart();
        // The link as running text ends it: at white space, a control
        // character, a quote or an angle bracket.
        qsizetype stop = found.capturedEnd();
        while (stop < text.size() && !endsLink(text.at(stop))
               && !QStringView(uR"("'<>`)").contains(text.at(stop)))
            ++stop;
        from = stop;
        if (stop == found.capturedEnd())
            continue;
        // A link that ends in its marker there is cut.
        const QStringView basic = withoutTrailing(QStringView(text).sliced(start, stop - start));
        if (basic.endsWith(marker)) {
            const QStringView own = basic.sliced(basic.indexOf(u"://") + 3).chopped(marker.size());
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
        QStringView rest = reach.sliced(reach.indexOf(u"://") + 3);
        qsizetype queryAt = 0;
        while (queryAt < rest.size() && rest.at(queryAt) != u'?' && rest.at(queryAt) != u'#')
            ++queryAt;
        if (rest.first(queryAt).contains(u"://")) {
            reach = basic;
            rest = reach.sliced(reach.indexOf(u"://") + 3);
        }
        const QRegularExpressionMatch inner = scheme.match(rest.toString());
        const qsizetype next = inner.hasMatch() ? inner.capturedStart() : rest.size();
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vantor::meeting;
    const QString text = vantor::fuzz::text(data, size);
    const QString redacted = vantor::platform::redactURLs(text);
    const QString safe = safeErrorDescription(vantor::Error(text));
    if (graphemes(safe) > meetingErrorTextLimit || !redacted.startsWith(safe))
        std::abort();
    if (vantor::platform::redactURLs(redacted) != redacted || keepsCredentials(redacted))
        std::abort();
    return 0;
}

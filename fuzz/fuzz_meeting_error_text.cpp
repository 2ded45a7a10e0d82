// The log-safe text of an error: the texts come from the cloud's and the
// engine's answers (error bodies, links with signatures) and go into the log
// and a job's lastError. Input: the error text as UTF-8.
//
// Checked: the safe text keeps at most 1000 user-perceived characters, is a
// prefix of the redacted text, and redacting it again changes nothing; no
// link of the redacted text keeps a user, a query or a fragment, whether or
// not a URL parser would take it.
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

// A link as running text ends it: up to white space or a character that
// cannot be part of it, without the punctuation of the sentence after it.
bool keepsCredentials(const QString &text)
{
    static const QRegularExpression link(
            QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s<>"'`]+)"));
    const QStringView marker = vantor::platform::redactedLinkMarker;
    QRegularExpressionMatchIterator it = link.globalMatch(text);
    while (it.hasNext()) {
        QStringView found = it.next().capturedView();
        while (!found.isEmpty() && QStringView(u".,;:!?)]}").contains(found.back())
               && !found.endsWith(marker))
            found.chop(1);
        if (found.endsWith(marker))
            found.chop(marker.size());
        const QStringView rest = found.sliced(found.indexOf(u"://") + 3);
        if (rest.contains(u'?') || rest.contains(u'#'))
            return true;
        const qsizetype authorityEnd = rest.indexOf(u'/');
        if (rest.first(authorityEnd < 0 ? rest.size() : authorityEnd).contains(u'@'))
            return true;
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

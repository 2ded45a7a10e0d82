// The log-safe text of an error: the texts come from the cloud's and the
// engine's answers (error bodies, links with signatures) and go into the log
// and a job's lastError. Input: the error text as UTF-8.
//
// Checked: the safe text keeps at most 1000 user-perceived characters, is a
// prefix of the redacted text, and redacting it again changes nothing.
#include "FuzzInput.h"

#include "meeting/jobs/MeetingErrorText.h"
#include "platform/Error.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vantor::meeting;
    const QString text = vantor::fuzz::text(data, size);
    const QString redacted = redactURLs(text);
    const QString safe = safeErrorDescription(vantor::Error(text));
    if (graphemes(safe) > meetingErrorTextLimit || !redacted.startsWith(safe))
        std::abort();
    if (redactURLs(redacted) != redacted)
        std::abort();
    return 0;
}

/*
 * Shortens error descriptions without splitting a user-perceived character.
 */
#include "meeting/jobs/MeetingErrorText.h"

#include "platform/Error.h"
#include "platform/LogRedaction.h"

#include <QTextBoundaryFinder>

namespace vantor::meeting {

QString leadingCharacters(const QString &text, qsizetype limit)
{
    // A grapheme takes at least one UTF-16 unit, so a text this short cannot exceed the limit.
    if (text.size() <= limit)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype position = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        position = next;
        ++count;
    }
    return text.left(position);
}

QString safeErrorDescription(const std::exception &error)
{
    // Redaction comes before the cut, so it sees links whole, not truncated at the limit.
    return leadingCharacters(platform::redactURLs(describeError(error)), meetingErrorTextLimit);
}

QString safeErrorDescription(const std::exception_ptr &error)
{
    return leadingCharacters(platform::redactURLs(describeError(error)), meetingErrorTextLimit);
}

} // namespace vantor::meeting

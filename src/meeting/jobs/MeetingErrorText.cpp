#include "meeting/jobs/MeetingErrorText.h"

#include "platform/Error.h"

#include <QList>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace vantor::meeting {

namespace {

// A scheme, "://" and everything up to white space or a character that
// cannot be part of a link in running text.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s<>"'`]+)"));
    return pattern;
}

const QString redactedMarker = QStringLiteral("?[redacted]");

// Punctuation that ends a sentence rather than the link.
bool isTrailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?)]}").contains(c);
}

} // namespace

QString leadingCharacters(const QString &text, qsizetype limit)
{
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

QString redactURLs(const QString &text)
{
    struct Match
    {
        qsizetype start;
        qsizetype length;
    };
    QList<Match> matches;
    QRegularExpressionMatchIterator it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QStringView found = match.capturedView();
        qsizetype length = found.size();
        // Punctuation after the link ends the sentence, not the link; a link
        // shortened before ends with its marker and stays as it is.
        while (length > 0 && isTrailingPunctuation(found.at(length - 1))
               && !found.first(length).endsWith(redactedMarker))
            --length;
        if (length > 0 && !found.first(length).endsWith(redactedMarker))
            matches.append({match.capturedStart(), length});
    }
    QString result = text;
    // Last to first, so the earlier ranges stay where they are.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        const QUrl url(result.mid(m->start, m->length), QUrl::StrictMode);
        if (!url.isValid())
            continue;
        if (url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment())
            continue;
        QString shortened =
                url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                        .toString();
        if (shortened.isEmpty())
            shortened = QStringLiteral("[redacted URL]");
        result.replace(m->start, m->length, shortened + redactedMarker);
    }
    return result;
}

QString safeErrorDescription(const std::exception &error)
{
    return leadingCharacters(redactURLs(describeError(error)), meetingErrorTextLimit);
}

QString safeErrorDescription(const std::exception_ptr &error)
{
    return leadingCharacters(redactURLs(describeError(error)), meetingErrorTextLimit);
}

} // namespace vantor::meeting

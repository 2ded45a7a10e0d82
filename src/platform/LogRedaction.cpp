#include "platform/LogRedaction.h"

#include <QList>
#include <QRegularExpression>

#include <atomic>
#include <optional>

namespace vantor::platform {

namespace {

// A scheme, "://" and everything up to white space or a character that
// cannot be part of a link in running text.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s<>"'`]+)"));
    return pattern;
}

// Punctuation that ends a sentence rather than the link.
bool isTrailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?)]}").contains(c);
}

// The link without its user information, query and fragment, with the
// marker; none when it has none of them. The authority ends at the first
// "/", "?" or "#" after "://", its user information at its last "@", the
// path at the first "?" or "#".
std::optional<QString> shortened(QStringView link)
{
    const qsizetype authorityStart = link.indexOf(u"://") + 3;
    qsizetype authorityEnd = authorityStart;
    while (authorityEnd < link.size() && !QStringView(u"/?#").contains(link.at(authorityEnd)))
        ++authorityEnd;
    const QStringView authority = link.sliced(authorityStart, authorityEnd - authorityStart);
    const qsizetype at = authority.lastIndexOf(u'@');
    qsizetype pathEnd = authorityEnd;
    while (pathEnd < link.size() && link.at(pathEnd) != u'?' && link.at(pathEnd) != u'#')
        ++pathEnd;
    if (at < 0 && pathEnd == link.size())
        return std::nullopt;
    return link.first(authorityStart).toString() + authority.sliced(at + 1)
            + link.sliced(authorityEnd, pathEnd - authorityEnd) + redactedLinkMarker;
}

std::atomic<QtMessageHandler> nextHandler {nullptr};

void redactingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler next = nextHandler.load();
    if (!next)
        return;
    if (message.contains(u"://"))
        next(type, context, redactURLs(message));
    else
        next(type, context, message);
}

} // namespace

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
        // Punctuation after the link ends the sentence, not the link; a
        // shortened link keeps the bracket of its marker.
        while (length > 0 && isTrailingPunctuation(found.at(length - 1))
               && !found.first(length).endsWith(redactedLinkMarker))
            --length;
        if (found.first(length).contains(u"://"))
            matches.append({match.capturedStart(), length});
    }
    QString result = text;
    // Last to first, so the earlier ranges stay where they are.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        const std::optional<QString> cut =
                shortened(QStringView(result).sliced(m->start, m->length));
        if (cut)
            result.replace(m->start, m->length, *cut);
    }
    return result;
}

void redactLinksInLog()
{
    const QtMessageHandler previous = qInstallMessageHandler(redactingHandler);
    // Installed twice, the second would hand every message to itself.
    if (previous != redactingHandler)
        nextHandler.store(previous);
}

} // namespace vantor::platform

#include "platform/LogRedaction.h"

#include <QList>
#include <QRegularExpression>

#include <atomic>
#include <optional>

namespace vantor::platform {

namespace {

// White space and control characters, which no link holds.
bool endsLink(QChar c)
{
    return c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// What ends a link in running text: white space, a control character, or a
// quote or angle bracket.
bool endsLinkInText(QChar c)
{
    return endsLink(c) || QStringView(uR"("'<>`)").contains(c);
}

// Punctuation that ends a sentence rather than the link.
bool isTrailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?)]}").contains(c);
}

// Where the parts of a link end: the authority at the first "/", "?" or "#"
// after "://", its user information at its last "@", the path at the first
// "?" or "#".
struct LinkParts
{
    qsizetype authorityStart = 0;
    qsizetype authorityEnd = 0;
    // In the authority; -1 without user information.
    qsizetype at = -1;
    qsizetype pathEnd = 0;

    explicit LinkParts(QStringView link)
        : authorityStart(link.indexOf(u"://") + 3)
        , authorityEnd(authorityStart)
    {
        while (authorityEnd < link.size() && !QStringView(u"/?#").contains(link.at(authorityEnd)))
            ++authorityEnd;
        at = link.sliced(authorityStart, authorityEnd - authorityStart).lastIndexOf(u'@');
        pathEnd = authorityEnd;
        while (pathEnd < link.size() && link.at(pathEnd) != u'?' && link.at(pathEnd) != u'#')
            ++pathEnd;
    }
};

// The link without its user information, query and fragment, with the
// marker; none when it has none of them.
std::optional<QString> shortened(QStringView link)
{
    const LinkParts parts(link);
    if (parts.at < 0 && parts.pathEnd == link.size())
        return std::nullopt;
    return link.first(parts.authorityStart).toString()
            + link.sliced(parts.authorityStart + parts.at + 1,
                          parts.authorityEnd - parts.authorityStart - parts.at - 1)
            + link.sliced(parts.authorityEnd, parts.pathEnd - parts.authorityEnd)
            + redactedLinkMarker;
}

// "Bearer <credential>" and "Basic <credential>", as an Authorization
// header or a command line spells them; in prose the lower-case word is no
// scheme ("the bearer of").
const QRegularExpression &schemeCredentialPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
            R"(\b(Bearer|Basic|BEARER|BASIC)(\s+)(?!\[redacted\])[A-Za-z0-9._~+/=\-]+)"));
    return pattern;
}

// A name that ends in a credential's word, its separator (":" or "=", quoted
// as JSON quotes it), an authorization scheme when one follows, and the value
// up to white space, a quote or a separator of the next pair.
const QRegularExpression &namedCredentialPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral(R"((?<![\w.\-])([\w.\-]*?(?:token|secret|password|passwd|api[_.\-]?key)"
                           R"(|access[_.\-]?key|private[_.\-]?key|authorization)"
                           R"(|cookie))(?![\w\-])(["']?[ \t]*[:=][ \t]*["']?))"
                           R"((?!(?:(?:bearer|basic)\s+)?\[redacted\]))"
                           R"(((?:(?:bearer|basic)\s+)?)[^\s"'&,;]+)"),
            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

std::atomic<QtMessageHandler> nextHandler {nullptr};

void redactingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler next = nextHandler.load();
    if (!next)
        return;
    next(type, context, redactSecrets(message));
}

// Where a link starts that reaches "://" at `marker`, looking no further
// back than `from`: the first character of the run before it that a link may
// hold. What stands there is the scheme, whatever it is ("https", a word
// outside ASCII, bytes read as U+FFFD, or nothing): the link is cut by what
// follows "://" all the same.
qsizetype linkStart(const QString &text, qsizetype marker, qsizetype from)
{
    qsizetype start = marker;
    while (start > from && !endsLinkInText(text.at(start - 1)))
        --start;
    return start;
}

struct LinkRange
{
    qsizetype start;
    qsizetype length;
};

// The links of `text`, first to last (see redactURLs).
QList<LinkRange> linksIn(const QString &text)
{
    // Punctuation after the link ends the sentence, not the link; a
    // shortened link keeps the bracket of its marker.
    const auto withoutTrailing = [](QStringView link) {
        qsizetype length = link.size();
        while (length > 0 && isTrailingPunctuation(link.at(length - 1))
               && !link.first(length).endsWith(redactedLinkMarker))
            --length;
        return length;
    };
    QList<LinkRange> matches;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype marker = text.indexOf(u"://", from);
        if (marker < 0)
            break;
        const qsizetype start = linkStart(text, marker, from);
        const qsizetype afterMarker = marker + 3;
        qsizetype end = afterMarker;
        while (end < text.size() && !endsLinkInText(text.at(end)))
            ++end;
        if (end == afterMarker) {
            from = end;
            continue;
        }
        // A quote or an angle bracket ends the link in running text, yet
        // links hold quotes ("?name=O'Brien&token=…"): unless it closes
        // what opened before the link, the link goes on to the white space
        // (or that closing character), when it is then cut and keeps no
        // other link in what is left of it. A link that ends in the marker
        // before the quote has been cut: it stays as it is.
        const QStringView basic = QStringView(text).sliced(start, end - start);
        if (end < text.size() && QStringView(uR"("'<>`)").contains(text.at(end))
            && !basic.first(withoutTrailing(basic)).endsWith(redactedLinkMarker)) {
            const QChar opener = start > 0 ? text.at(start - 1) : QChar();
            const qsizetype openerAt = QStringView(uR"("'<`)").indexOf(opener);
            const QChar closer = openerAt < 0 ? QChar() : QStringView(uR"("'>`)").at(openerAt);
            if (text.at(end) != closer) {
                qsizetype longer = end;
                while (longer < text.size() && !endsLink(text.at(longer))
                       && text.at(longer) != closer)
                    ++longer;
                const QStringView extended = QStringView(text).sliced(start, longer - start);
                const std::optional<QString> cut =
                        shortened(extended.first(withoutTrailing(extended)));
                if (cut && !QStringView(*cut).sliced(cut->indexOf(u"://") + 3).contains(u"://"))
                    end = longer;
            }
        }
        const qsizetype length = withoutTrailing(QStringView(text).sliced(start, end - start));
        // Another link in what the cut keeps (its authority and path) is a
        // link of its own, cut as it would be alone: this one ends where
        // that one's scheme begins.
        const qsizetype own = marker + 3;
        qsizetype keptEnd = own;
        while (keptEnd < start + length && text.at(keptEnd) != u'?' && text.at(keptEnd) != u'#')
            ++keptEnd;
        const qsizetype inner = text.indexOf(u"://", own);
        if (inner >= 0 && inner < keptEnd) {
            qsizetype innerStart = inner;
            while (innerStart > own && !QStringView(u"/?#&=@:;,").contains(text.at(innerStart - 1)))
                --innerStart;
            matches.append({start, innerStart - start});
            from = innerStart;
            continue;
        }
        if (QStringView(text).sliced(start, length).contains(u"://"))
            matches.append({start, length});
        from = end;
    }
    return matches;
}

// `text` with every link replaced by what `transform` makes of it (none:
// the link stays).
template<typename Transform>
QString replaceLinks(const QString &text, Transform transform)
{
    const QList<LinkRange> matches = linksIn(text);
    QString result = text;
    // Last to first, so the earlier ranges stay where they are.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        const std::optional<QString> replaced =
                transform(QStringView(result).sliced(m->start, m->length));
        if (replaced)
            result.replace(m->start, m->length, *replaced);
    }
    return result;
}

} // namespace

QString redactURLs(const QString &text)
{
    return replaceLinks(text, [](QStringView link) { return shortened(link); });
}

namespace {

// The parts of a query or fragment ("a=1&b=2"): a value masked after its
// name, a part without one masked whole.
QString maskedParts(QStringView parts)
{
    QString out;
    qsizetype from = 0;
    while (from <= parts.size()) {
        qsizetype end = from;
        while (end < parts.size() && parts.at(end) != u'&' && parts.at(end) != u';')
            ++end;
        const QStringView part = parts.sliced(from, end - from);
        const qsizetype equals = part.indexOf(u'=');
        if (equals >= 0)
            out += part.first(equals + 1) + (equals + 1 < part.size() ? maskedValueMarker : u"");
        else if (!part.isEmpty())
            out += maskedValueMarker;
        if (end < parts.size())
            out += parts.at(end);
        from = end + 1;
    }
    return out;
}

// The link as it may be shown (see maskSecrets); none when nothing in it is
// masked. The query ends at the first "#".
std::optional<QString> masked(QStringView link)
{
    const LinkParts parts(link);
    QString out = link.first(parts.authorityStart).toString();
    if (parts.at >= 0) {
        const QStringView user = link.sliced(parts.authorityStart, parts.at);
        const qsizetype colon = user.indexOf(u':');
        if (colon >= 0)
            out += user.first(colon + 1) + (colon + 1 < user.size() ? maskedValueMarker : u"");
        else if (!user.isEmpty())
            out += maskedValueMarker;
        out += u'@';
    }
    out += link.sliced(parts.authorityStart + parts.at + 1,
                       parts.pathEnd - parts.authorityStart - parts.at - 1);
    qsizetype from = parts.pathEnd;
    if (from < link.size() && link.at(from) == u'?') {
        qsizetype queryEnd = link.indexOf(u'#', from);
        if (queryEnd < 0)
            queryEnd = link.size();
        out += u'?' + maskedParts(link.sliced(from + 1, queryEnd - from - 1));
        from = queryEnd;
    }
    if (from < link.size())
        out += u'#' + maskedParts(link.sliced(from + 1));
    if (out == link)
        return std::nullopt;
    return out;
}

} // namespace

QString maskSecrets(const QString &text)
{
    QString result = text.contains(u"://")
            ? replaceLinks(text, [](QStringView link) { return masked(link); })
            : text;
    result.replace(schemeCredentialPattern(), u"\\1\\2"_qs + maskedValueMarker);
    result.replace(namedCredentialPattern(), u"\\1\\2\\3"_qs + maskedValueMarker);
    return result;
}

QString redactSecrets(const QString &text)
{
    QString result = text.contains(u"://") ? redactURLs(text) : text;
    result.replace(schemeCredentialPattern(), QStringLiteral("\\1\\2[redacted]"));
    result.replace(namedCredentialPattern(), QStringLiteral("\\1\\2\\3[redacted]"));
    return result;
}

void redactSecretsInLog()
{
    const QtMessageHandler previous = qInstallMessageHandler(redactingHandler);
    // Installed twice, the second would hand every message to itself.
    if (previous != redactingHandler)
        nextHandler.store(previous);
}

} // namespace vantor::platform

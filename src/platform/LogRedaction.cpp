#include "platform/LogRedaction.h"

#include <QList>
#include <QRegularExpression>

#include <atomic>
#include <optional>

namespace vantor::platform {

namespace {

// Where a link starts: a scheme and "://".
const QRegularExpression &schemePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://)"));
    return pattern;
}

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
    // Punctuation after the link ends the sentence, not the link; a
    // shortened link keeps the bracket of its marker.
    const auto withoutTrailing = [](QStringView link) {
        qsizetype length = link.size();
        while (length > 0 && isTrailingPunctuation(link.at(length - 1))
               && !link.first(length).endsWith(redactedLinkMarker))
            --length;
        return length;
    };
    QList<Match> matches;
    qsizetype from = 0;
    while (from < text.size()) {
        const QRegularExpressionMatch match = schemePattern().match(text, from);
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart();
        qsizetype end = match.capturedEnd();
        while (end < text.size() && !endsLinkInText(text.at(end)))
            ++end;
        if (end == match.capturedEnd()) {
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
        if (QStringView(text).sliced(start, length).contains(u"://"))
            matches.append({start, length});
        from = end;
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

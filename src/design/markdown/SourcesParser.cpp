#include "design/markdown/SourcesParser.h"

#include <QRegularExpression>

namespace vantor {

namespace {

const QRegularExpression::PatternOptions unicode = QRegularExpression::UseUnicodePropertiesOption;

struct Patterns
{
    // Tried in order; the first that matches decides where the section starts.
    QRegularExpression sections[3] = {
            QRegularExpression(
                    uR"(\n---[ \t]*\n#{1,2}[ \t]*(?:sources?|references?|citations?|resources?)[ \t]*\n[\s\S]*$)"_qs,
                    unicode | QRegularExpression::CaseInsensitiveOption),
            QRegularExpression(
                    uR"(\n#{1,2}[ \t]*(?:sources?|references?|citations?|resources?)[ \t]*\n[\s\S]*$)"_qs,
                    unicode | QRegularExpression::CaseInsensitiveOption),
            QRegularExpression(
                    uR"(\n\*\*(?:sources?|references?|citations?|resources?)\*\*:?[ \t]*\n[\s\S]*$)"_qs,
                    unicode | QRegularExpression::CaseInsensitiveOption),
    };
    // "[n] Title (link)" followed by " - note", the next "[n]", or the end.
    // The title never runs into the next entry and the link holds no white
    // space, so one entry cannot swallow the next. The title is read word by
    // word and every run of white space is taken whole (possessively), so no
    // run is tried at each of its positions: matching stays linear in the
    // section's length, also for long runs of blanks.
    QRegularExpression entry = QRegularExpression(
            uR"(\[(\d+)\]\s++((?:(?!\[\d+\])\S)++(?:\s++(?:(?!\[\d+\])\S)++)*?)\s++\((https?://\S+?)\)(?:\s+-|(?=\s+\[\d+\])|$))"_qs,
            unicode);

    Patterns()
    {
        for (auto &p : sections)
            p.optimize();
        entry.optimize();
    }
};

const Patterns &patterns()
{
    static const Patterns compiled;
    return compiled;
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// White space other than line breaks: the tab and the space separators.
bool isInlineSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedBy(QStringView text, bool (*pred)(QChar))
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && pred(text[start]))
        ++start;
    while (end > start && pred(text[end - 1]))
        --end;
    return text.mid(start, end - start).toString();
}

bool isAsciiDigits(QStringView s)
{
    return !s.isEmpty()
            && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

size_t qHash(const ParsedCitation &citation, size_t seed)
{
    return qHashMulti(seed, citation.id, citation.title, citation.url);
}

SourcesParser::Result SourcesParser::parse(const QString &reply)
{
    for (const QRegularExpression &pattern : patterns().sections) {
        const QRegularExpressionMatch match = pattern.match(reply);
        if (!match.hasMatch())
            continue;
        QList<ParsedCitation> citations = parseEntries(match.captured(0));
        // A heading with nothing we can show as a citation stays in the body:
        // cutting it would hide the section's text from the user.
        if (citations.isEmpty())
            return {reply, {}};
        return {trimmedBy(QStringView(reply).left(match.capturedStart(0)), isLineBreak),
                std::move(citations)};
    }
    return {reply, {}};
}

QList<ParsedCitation> SourcesParser::parseEntries(const QString &section)
{
    // One line: entries wrapped over several lines read as one, and a line
    // break at the very end does not hide the last entry.
    QString joined = section;
    for (QChar &c : joined) {
        if (isLineBreak(c))
            c = u' ';
    }
    joined = joined.trimmed();

    QList<ParsedCitation> citations;
    QSet<qint64> seen;
    auto it = patterns().entry.globalMatch(joined);
    while (it.hasNext()) {
        if (auto citation = parseEntry(it.next(), seen))
            citations.append(std::move(*citation));
    }
    return citations;
}

std::optional<ParsedCitation> SourcesParser::parseEntry(const QRegularExpressionMatch &match,
                                                        QSet<qint64> &seen)
{
    const QStringView number = match.capturedView(1);
    bool ok = false;
    const qint64 id = isAsciiDigits(number) ? number.toLongLong(&ok, 10) : 0;
    if (!ok)
        return std::nullopt;
    // The first entry with a number wins, even when its link is refused.
    if (seen.contains(id))
        return std::nullopt;
    seen.insert(id);

    QString title = trimmedBy(match.capturedView(2), isInlineSpace);
    if (title.endsWith(u" ..."))
        title.chop(4);
    else if (title.endsWith(u"..."))
        title.chop(3);

    const QString link = trimmedBy(match.capturedView(3), isInlineSpace);
    const QUrl url(link, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    if (title.isEmpty())
        title = link;
    return ParsedCitation {id, title, url};
}

} // namespace vantor

#include "design/markdown/StyledText.h"

#include <QUrl>

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60)
            || (u >= 0x7B && u <= 0x7E);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// The inline parser's indexes, kept on the thread from one text to the
// next: a message's many short texts (list items, table cells, headings)
// would otherwise each allocate them anew, which cost more than parsing them.
struct InlineIndexes
{
    static constexpr int delimiterCount = 5;
    // Past this many entries an index is given back after its text.
    static constexpr size_t keptCapacity = 1 << 16;

    std::vector<char> escaped;
    std::vector<qsizetype> closers[delimiterCount];
    // Code-span fences as (length, position), sorted.
    std::vector<std::pair<qsizetype, qsizetype>> fences;
    std::vector<qsizetype> bracketMatch;
    std::vector<qsizetype> open;
    bool inUse = false;

    template<class V>
    static void release(V &v)
    {
        if (v.capacity() > keptCapacity)
            V().swap(v);
        else
            v.clear();
    }
    void reset()
    {
        release(escaped);
        for (auto &c : closers)
            release(c);
        release(fences);
        release(bracketMatch);
        release(open);
    }
};

// Inline markdown to styled runs. Candidate closers, code-span fences and
// bracket pairs are indexed up front so every opener finds its partner by
// binary search: hostile input (a megabyte of "*a" or "[") stays linear-ish
// instead of rescanning the rest of the text per opener.
class InlineParser
{
public:
    InlineParser(QStringView text, InlineIndexes &indexes)
        : m_s(text)
        , m_escaped(indexes.escaped)
        , m_closers(indexes.closers)
        , m_fences(indexes.fences)
        , m_bracketMatch(indexes.bracketMatch)
        , m_open(indexes.open)
    {
        index();
    }

    StyledText run()
    {
        parse(0, m_s.size(), 0, QString(), 0);
        return std::move(m_out);
    }

private:
    struct Delimiter
    {
        QStringView text;
        InlineStyle style;
    };
    static constexpr int delimiterCount = InlineIndexes::delimiterCount;
    static constexpr int maxDepth = 16;
    static constexpr int maxParenDepth = 32;
    static constexpr qsizetype maxDestination = 4096;

    static const Delimiter &delimiter(int k)
    {
        static const Delimiter all[delimiterCount] = {
                {u"**", InlineStyle::Strong},        {u"__", InlineStyle::Strong},
                {u"~~", InlineStyle::Strikethrough}, {u"*", InlineStyle::Emphasis},
                {u"_", InlineStyle::Emphasis},
        };
        return all[k];
    }

    QChar at(qsizetype i) const { return i >= 0 && i < m_s.size() ? m_s[i] : QChar(); }

    static bool isMarker(QChar c) { return c == u'*' || c == u'_' || c == u'~'; }

    bool matchesDelimiter(qsizetype q, int k) const
    {
        const QStringView d = delimiter(k).text;
        const QChar c = d[0];
        if (q >= m_s.size() || m_s[q] != c || m_escaped[q])
            return false;
        if (d.size() == 2)
            return q + 1 < m_s.size() && m_s[q + 1] == c && !m_escaped[q + 1];
        // A single marker is never half of a double one.
        return at(q - 1) != c && at(q + 1) != c;
    }

    // One scan: escapes, candidate closers, code-span fences and bracket
    // pairs. An escape only ever covers the character after a backslash, so
    // it is known by the time the scan reaches that character.
    void index()
    {
        const qsizetype n = m_s.size();
        m_escaped.assign(size_t(n), 0);
        std::vector<qsizetype> &open = m_open;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = m_s[i];
            if (c == u'\\') {
                if (!m_escaped[i] && i + 1 < n && isAsciiPunctuation(m_s[i + 1]))
                    m_escaped[i + 1] = 1;
            } else if (m_escaped[i]) {
                continue;
            } else if (isMarker(c)) {
                if (i == 0 || m_s[i - 1].isSpace())
                    continue;
                for (int k = 0; k < delimiterCount; ++k) {
                    if (!matchesDelimiter(i, k))
                        continue;
                    const QStringView d = delimiter(k).text;
                    if (d[0] == u'_' && isWordChar(at(i + d.size())))
                        continue;
                    m_closers[k].push_back(i);
                }
            } else if (c == u'`') {
                qsizetype j = i;
                while (j < n && m_s[j] == u'`')
                    ++j;
                m_fences.emplace_back(j - i, i);
                i = j - 1;
            } else if (c == u'[') {
                if (m_bracketMatch.empty())
                    m_bracketMatch.assign(size_t(n), -1);
                open.push_back(i);
            } else if (c == u']' && !open.empty()) {
                m_bracketMatch[open.back()] = i;
                open.pop_back();
            }
        }
        // By length, then position: a span's closer is found by one search.
        std::sort(m_fences.begin(), m_fences.end());
    }

    static qsizetype firstAtOrAfter(const std::vector<qsizetype> &v, qsizetype from)
    {
        const auto it = std::lower_bound(v.begin(), v.end(), from);
        return it == v.end() ? -1 : *it;
    }

    void appendRun(QStringView text, unsigned styles, const QString &link)
    {
        if (text.isEmpty())
            return;
        auto &runs = m_out.runs;
        if (!runs.isEmpty() && runs.last().styles == styles && runs.last().link == link)
            runs.last().text += text;
        else
            runs.append({text.toString(), styles, link});
    }

    // Parses [start, end) with the inherited styles; returns nothing.
    void parse(qsizetype start, qsizetype end, unsigned styles, const QString &link, int depth)
    {
        qsizetype literal = start;
        qsizetype i = start;
        auto flush = [&](qsizetype upTo) {
            // Drop the backslash of every escape inside the literal stretch.
            qsizetype from = literal;
            for (qsizetype k = literal; k < upTo; ++k) {
                if (m_escaped[k] && k - 1 >= from) {
                    appendRun(m_s.mid(from, k - 1 - from), styles, link);
                    from = k;
                }
            }
            appendRun(m_s.mid(from, upTo - from), styles, link);
        };
        while (i < end) {
            const QChar c = m_s[i];
            if (m_escaped[i]) {
                ++i;
                continue;
            }
            if (c == u'`') {
                qsizetype j = i;
                while (j < end && m_s[j] == u'`')
                    ++j;
                const qsizetype len = j - i;
                const auto fence =
                        std::lower_bound(m_fences.begin(), m_fences.end(), std::pair {len, j});
                const qsizetype close =
                        fence == m_fences.end() || fence->first != len ? -1 : fence->second;
                if (close < 0 || close + len > end) {
                    i = j; // unmatched backticks stay literal
                    continue;
                }
                flush(i);
                QStringView code = m_s.mid(j, close - j);
                if (code.size() >= 2 && code.startsWith(u' ') && code.endsWith(u' ')
                    && !code.trimmed().isEmpty())
                    code = code.mid(1, code.size() - 2);
                appendRun(code, styles | unsigned(InlineStyle::Code), link);
                i = literal = close + len;
                continue;
            }
            if (c == u'[' && link.isEmpty() && depth < maxDepth) {
                if (const auto target = linkAt(i, end)) {
                    flush(i);
                    const qsizetype close = m_bracketMatch[i];
                    parse(i + 1, close, styles, target->first, depth + 1);
                    i = literal = target->second;
                    continue;
                }
            }
            if (c == u'<' && link.isEmpty()) {
                if (const auto autolink = autolinkAt(i, end)) {
                    flush(i);
                    const QStringView url = m_s.mid(i + 1, *autolink - i - 1);
                    appendRun(url, styles, url.toString());
                    i = literal = *autolink + 1;
                    continue;
                }
            }
            if (depth < maxDepth) {
                if (const auto span = emphasisAt(i, end)) {
                    const auto &[k, close] = *span;
                    flush(i);
                    const qsizetype len = delimiter(k).text.size();
                    parse(i + len, close, styles | unsigned(delimiter(k).style), link, depth + 1);
                    i = literal = close + len;
                    continue;
                }
            }
            ++i;
        }
        flush(end);
    }

    // "[text](destination)" or "[text](destination "title")": the link's
    // destination and the index after the closing parenthesis.
    std::optional<std::pair<QString, qsizetype>> linkAt(qsizetype open, qsizetype end) const
    {
        const qsizetype close = m_bracketMatch[open];
        if (close < 0 || close + 1 >= end || m_s[close + 1] != u'(')
            return std::nullopt;
        qsizetype i = close + 2;
        QString destination;
        if (at(i) == u'<') {
            const qsizetype start = i + 1;
            // A pointed destination holds no "<", so every scan stops at the
            // next candidate and hostile input stays linear.
            while (i < end && m_s[i] != u'>' && m_s[i] != u'<' && m_s[i] != u'\n')
                ++i;
            if (at(i) != u'>')
                return std::nullopt;
            destination = m_s.mid(start, i - start).toString();
            ++i;
        } else {
            const qsizetype start = i;
            int depth = 0;
            while (i < end && !m_s[i].isSpace()) {
                // Bounded nesting and length keep one failed candidate from
                // rescanning the rest of the text.
                if (i - start > maxDestination)
                    return std::nullopt;
                if (m_s[i] == u'(' && ++depth > maxParenDepth)
                    return std::nullopt;
                if (m_s[i] == u')' && depth-- == 0)
                    break;
                ++i;
            }
            destination = m_s.mid(start, i - start).toString();
        }
        while (i < end && m_s[i].isSpace())
            ++i;
        if (i < end && (m_s[i] == u'"' || m_s[i] == u'\'')) {
            const QChar quote = m_s[i++];
            while (i < end && m_s[i] != quote)
                ++i;
            if (i >= end)
                return std::nullopt;
            ++i;
            while (i < end && m_s[i].isSpace())
                ++i;
        }
        if (i >= end || m_s[i] != u')' || destination.isEmpty())
            return std::nullopt;
        return std::pair {destination, i + 1};
    }

    // "<http://...>": the index of the closing ">".
    std::optional<qsizetype> autolinkAt(qsizetype open, qsizetype end) const
    {
        const QStringView rest = m_s.mid(open + 1, end - open - 1);
        if (!rest.startsWith(u"http://") && !rest.startsWith(u"https://"))
            return std::nullopt;
        for (qsizetype i = open + 1; i < end; ++i) {
            const QChar c = m_s[i];
            if (c == u'>')
                return i;
            if (c == u'<' || c.isSpace())
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<std::pair<int, qsizetype>> emphasisAt(qsizetype p, qsizetype end) const
    {
        if (!isMarker(m_s[p]))
            return std::nullopt;
        for (int k = 0; k < delimiterCount; ++k) {
            if (!matchesDelimiter(p, k))
                continue;
            const QStringView d = delimiter(k).text;
            const qsizetype len = d.size();
            if (p + len >= end || m_s[p + len].isSpace())
                continue;
            if (d[0] == u'_' && isWordChar(at(p - 1)))
                continue;
            const qsizetype close = firstAtOrAfter(m_closers[k], p + len + 1);
            if (close < 0 || close + len > end)
                continue;
            return std::pair {k, close};
        }
        return std::nullopt;
    }

    QStringView m_s;
    std::vector<char> &m_escaped;
    std::vector<qsizetype> (&m_closers)[delimiterCount];
    std::vector<std::pair<qsizetype, qsizetype>> &m_fences;
    std::vector<qsizetype> &m_bracketMatch;
    std::vector<qsizetype> &m_open;
    StyledText m_out;
};

// What one pass over the text tells before styling it.
struct TextScan
{
    bool unpairedSurrogate = false;
    // Any character that can start or end inline markup.
    bool markup = false;
};

TextScan scanText(const QString &text)
{
    TextScan scan;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'*':
        case u'_':
        case u'~':
        case u'`':
        case u'[':
        case u'<':
        case u'\\':
            scan.markup = true;
            continue;
        default:
            break;
        }
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) {
                scan.unpairedSurrogate = true;
                return scan;
            }
            ++i;
        } else if (c.isLowSurrogate()) {
            scan.unpairedSurrogate = true;
            return scan;
        }
    }
    return scan;
}

void appendEscaped(QString &out, QStringView text)
{
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&#39;";
            break;
        case u'\n':
            out += u"<br>";
            break;
        case u'\r':
            break;
        default:
            out += c;
        }
    }
}

} // namespace

StyledText StyledText::plain(const QString &text)
{
    StyledText styled;
    if (!text.isEmpty())
        styled.runs.append({text, 0, QString()});
    return styled;
}

QString StyledText::plainText() const
{
    QString text;
    for (const StyledRun &run : runs)
        text += run.text;
    return text;
}

std::optional<StyledText> tryParseInlineMarkdown(const QString &text)
{
    const TextScan scan = scanText(text);
    if (scan.unpairedSurrogate)
        return std::nullopt;
    if (!scan.markup)
        return StyledText::plain(text);
    thread_local InlineIndexes kept;
    if (kept.inUse) {
        InlineIndexes own;
        return InlineParser(text, own).run();
    }
    kept.inUse = true;
    StyledText styled = InlineParser(text, kept).run();
    kept.reset();
    kept.inUse = false;
    return styled;
}

StyledText parseInlineMarkdown(const QString &text)
{
    if (auto styled = tryParseInlineMarkdown(text))
        return std::move(*styled);
    return StyledText::plain(text);
}

bool isOpenableLink(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http" || scheme == u"https")
            && !parsed.host().isEmpty();
}

QString styledTextMarkup(const StyledText &text)
{
    QString out = u"<span style=\"white-space:pre-wrap\">"_qs;
    for (const StyledRun &run : text.runs) {
        const bool anchor = !run.link.isEmpty() && isOpenableLink(run.link);
        if (anchor) {
            out += u"<a href=\"";
            appendEscaped(out, run.link);
            out += u"\">";
        }
        if (run.has(InlineStyle::Strong))
            out += u"<b>";
        if (run.has(InlineStyle::Emphasis))
            out += u"<i>";
        if (run.has(InlineStyle::Strikethrough))
            out += u"<s>";
        if (run.has(InlineStyle::Code))
            out += u"<code>";
        appendEscaped(out, run.text);
        if (run.has(InlineStyle::Code))
            out += u"</code>";
        if (run.has(InlineStyle::Strikethrough))
            out += u"</s>";
        if (run.has(InlineStyle::Emphasis))
            out += u"</i>";
        if (run.has(InlineStyle::Strong))
            out += u"</b>";
        if (anchor)
            out += u"</a>";
    }
    out += u"</span>";
    return out;
}

} // namespace vantor

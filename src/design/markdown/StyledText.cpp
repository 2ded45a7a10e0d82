#include "design/markdown/StyledText.h"
#include "design/markdown/KeptScratch.h"

#include <QUrl>

#include <algorithm>
#include <array>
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

// What an ASCII character is to the inline rules, as bits: the passes over a
// text look a character up once instead of comparing it with each of their
// characters in turn. No other character is any of these.
enum CharClass : unsigned char {
    StartsMarkup = 1 << 0, // can start or end inline markup
    Indexed = 1 << 1,      // the index records it
    Parsed = 1 << 2,       // the parser may start a span at it
};

constexpr std::array<unsigned char, 128> charClasses = [] {
    std::array<unsigned char, 128> classes {};
    for (const char c : {'*', '_', '~', '`', '['})
        classes[size_t(c)] = StartsMarkup | Indexed | Parsed;
    classes['<'] = StartsMarkup | Parsed;
    classes['\\'] = StartsMarkup | Indexed;
    classes[']'] = Indexed;
    return classes;
}();

unsigned classOf(QChar c)
{
    const char16_t u = c.unicode();
    return u < charClasses.size() ? charClasses[u] : 0;
}

// A run as the parser finds it: its styles, its link and where its
// characters lie in the text, a range of the segments.
struct PendingRun
{
    unsigned styles = 0;
    int link = -1; // into the links, or none
    qsizetype size = 0;
    size_t firstSegment = 0;
    size_t endSegment = 0;
};

// The inline parser's indexes, kept on the thread from one text to the
// next: a message's many short texts (list items, table cells, headings)
// would otherwise each allocate them anew, which cost more than parsing them.
struct InlineIndexes
{
    static constexpr int delimiterCount = 5;

    std::vector<char> escaped;
    std::vector<qsizetype> closers[delimiterCount];
    // Code-span fences as (length, position), sorted.
    std::vector<std::pair<qsizetype, qsizetype>> fences;
    std::vector<qsizetype> bracketMatch;
    std::vector<qsizetype> open;
    // The runs as they are found: each a stretch of segments of the text, so
    // that its characters are copied once, into a string of its final size.
    std::vector<PendingRun> runs;
    std::vector<std::pair<qsizetype, qsizetype>> segments; // (position, length)
    std::vector<QString> links;
    bool inUse = false;

    void reset()
    {
        releaseKeptScratch(escaped);
        for (auto &c : closers)
            releaseKeptScratch(c);
        releaseKeptScratch(fences);
        releaseKeptScratch(bracketMatch);
        releaseKeptScratch(open);
        releaseKeptScratch(runs);
        releaseKeptScratch(segments);
        releaseKeptScratch(links);
    }
};

// Inline markdown to styled runs. Candidate closers, code-span fences and
// bracket pairs are indexed up front so every opener finds its partner by
// binary search: hostile input (a megabyte of "*a" or "[") stays linear-ish
// instead of rescanning the rest of the text per opener.
class InlineParser
{
public:
    // The whole text, when given, is shared by a run that holds all of it.
    InlineParser(QStringView text, const QString *whole, InlineIndexes &indexes)
        : m_s(text)
        , m_whole(whole)
        , m_escaped(indexes.escaped)
        , m_closers(indexes.closers)
        , m_fences(indexes.fences)
        , m_bracketMatch(indexes.bracketMatch)
        , m_open(indexes.open)
        , m_runs(indexes.runs)
        , m_segments(indexes.segments)
        , m_links(indexes.links)
    {
        index();
    }

    StyledText run()
    {
        parse(0, m_s.size(), 0, noLink, 0);
        StyledText out;
        out.runs.reserve(qsizetype(m_runs.size()));
        for (const PendingRun &pending : m_runs) {
            const auto first = m_segments.begin() + qsizetype(pending.firstSegment);
            const auto end = m_segments.begin() + qsizetype(pending.endSegment);
            QString text;
            if (m_whole && pending.size == m_s.size()) {
                text = *m_whole;
            } else {
                text = QString(pending.size, Qt::Uninitialized);
                QChar *to = text.data();
                for (auto segment = first; segment != end; ++segment) {
                    std::copy_n(m_s.data() + segment->first, segment->second, to);
                    to += segment->second;
                }
            }
            out.runs.append({std::move(text), pending.styles,
                             pending.link == noLink ? QString() : m_links[size_t(pending.link)]});
        }
        return out;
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
    static constexpr int noLink = -1;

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
            if (!(classOf(c) & Indexed))
                continue;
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

    bool sameLink(int a, int b) const
    {
        if (a == noLink || b == noLink)
            return a == b;
        return a == b || m_links[size_t(a)] == m_links[size_t(b)];
    }

    int addLink(QString link)
    {
        m_links.push_back(std::move(link));
        return int(m_links.size()) - 1;
    }

    // [from, from + size) of the text, which the last run takes on when its
    // styles and link are the same.
    void appendRun(qsizetype from, qsizetype size, unsigned styles, int link)
    {
        if (size == 0)
            return;
        if (!m_runs.empty() && m_runs.back().styles == styles
            && sameLink(m_runs.back().link, link)) {
            PendingRun &last = m_runs.back();
            auto &segment = m_segments.back();
            if (segment.first + segment.second == from) {
                segment.second += size;
            } else {
                m_segments.emplace_back(from, size);
                ++last.endSegment;
            }
            last.size += size;
            return;
        }
        m_segments.emplace_back(from, size);
        m_runs.push_back({styles, link, size, m_segments.size() - 1, m_segments.size()});
    }

    // Parses [start, end) with the inherited styles; returns nothing.
    void parse(qsizetype start, qsizetype end, unsigned styles, int link, int depth)
    {
        qsizetype literal = start;
        qsizetype i = start;
        auto flush = [&](qsizetype upTo) {
            // Drop the backslash of every escape inside the literal stretch.
            qsizetype from = literal;
            for (qsizetype k = literal; k < upTo; ++k) {
                if (m_escaped[k] && k - 1 >= from) {
                    appendRun(from, k - 1 - from, styles, link);
                    from = k;
                }
            }
            appendRun(from, upTo - from, styles, link);
        };
        while (i < end) {
            const QChar c = m_s[i];
            if (!(classOf(c) & Parsed) || m_escaped[i]) {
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
                qsizetype from = j;
                qsizetype size = close - j;
                const QStringView code = m_s.mid(from, size);
                if (code.size() >= 2 && code.startsWith(u' ') && code.endsWith(u' ')
                    && !code.trimmed().isEmpty()) {
                    from += 1;
                    size -= 2;
                }
                appendRun(from, size, styles | unsigned(InlineStyle::Code), link);
                i = literal = close + len;
                continue;
            }
            if (c == u'[' && link == noLink && depth < maxDepth) {
                if (auto target = linkAt(i, end)) {
                    flush(i);
                    const qsizetype close = m_bracketMatch[i];
                    parse(i + 1, close, styles, addLink(std::move(target->first)), depth + 1);
                    i = literal = target->second;
                    continue;
                }
            }
            if (c == u'<' && link == noLink) {
                if (const auto autolink = autolinkAt(i, end)) {
                    flush(i);
                    const qsizetype size = *autolink - i - 1;
                    appendRun(i + 1, size, styles, addLink(m_s.mid(i + 1, size).toString()));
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
    const QString *m_whole;
    std::vector<char> &m_escaped;
    std::vector<qsizetype> (&m_closers)[delimiterCount];
    std::vector<std::pair<qsizetype, qsizetype>> &m_fences;
    std::vector<qsizetype> &m_bracketMatch;
    std::vector<qsizetype> &m_open;
    std::vector<PendingRun> &m_runs;
    std::vector<std::pair<qsizetype, qsizetype>> &m_segments;
    std::vector<QString> &m_links;
};

// What one pass over the text tells before styling it.
struct TextScan
{
    bool unpairedSurrogate = false;
    // Any character that can start or end inline markup.
    bool markup = false;
};

TextScan scanText(QStringView text)
{
    TextScan scan;
    unsigned classes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < charClasses.size()) {
            classes |= charClasses[c.unicode()];
            continue;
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
    scan.markup = classes & StartsMarkup;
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

namespace {

// The text as a string: shared when it is the whole string, else copied.
QString stringOf(QStringView text, const QString *whole)
{
    return whole ? *whole : text.toString();
}

std::optional<StyledText> tryParse(QStringView text, const QString *whole)
{
    const TextScan scan = scanText(text);
    if (scan.unpairedSurrogate)
        return std::nullopt;
    if (!scan.markup)
        return StyledText::plain(stringOf(text, whole));
    thread_local InlineIndexes kept;
    if (kept.inUse) {
        InlineIndexes own;
        return InlineParser(text, whole, own).run();
    }
    kept.inUse = true;
    StyledText styled = InlineParser(text, whole, kept).run();
    kept.reset();
    kept.inUse = false;
    return styled;
}

StyledText parse(QStringView text, const QString *whole)
{
    if (auto styled = tryParse(text, whole))
        return std::move(*styled);
    return StyledText::plain(stringOf(text, whole));
}

} // namespace

std::optional<StyledText> tryParseInlineMarkdown(const QString &text)
{
    return tryParse(text, &text);
}

StyledText parseInlineMarkdown(const QString &text)
{
    return parse(text, &text);
}

StyledText parseInlineMarkdownView(QStringView text)
{
    return parse(text, nullptr);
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

#include "design/markdown/MarkdownBlock.h"
#include "design/markdown/KeptScratch.h"

#include <QScopeGuard>

#include <unicode/uchar.h>

#include <vector>

namespace vantor {

namespace {

// Tab and the Unicode space separators; line breaks (the carriage return
// included) are not white space for the block rules.
bool isBlockSpace(QChar c)
{
    // ASCII first: its only space separator is the space itself.
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'\t';
    return c.category() == QChar::Separator_Space;
}

// The line without its leading and trailing block spaces, as a view of it:
// the rules look at every line, and a copy of each cost more than the rules.
QStringView trimmedView(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isBlockSpace(line[start]))
        ++start;
    while (end > start && isBlockSpace(line[end - 1]))
        --end;
    return line.mid(start, end - start);
}

// "```" opens and closes a code block.
constexpr qsizetype fenceSize = 3;
bool startsFence(QStringView t)
{
    return t.size() >= fenceSize && t[0] == u'`' && t[1] == u'`' && t[2] == u'`';
}

bool startsBullet(QStringView t)
{
    return t.size() >= 2 && (t[0] == u'-' || t[0] == u'*') && t[1] == u' ';
}

// A character whose Unicode numeric type is set: digits of any script and
// numeric characters such as circled digits, fractions and Han numerals.
bool allNumeric(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t cp = s[i].unicode();
        if (cp >= u'0' && cp <= u'9')
            continue;
        if (QChar::isHighSurrogate(cp) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        if (u_getIntPropertyValue(UChar32(cp), UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            return false;
    }
    return true;
}

// "# text": the level and the text, trimmed (a null view for bare hashes).
std::optional<std::pair<int, QStringView>> headingOf(QStringView t)
{
    int n = 0;
    while (n < t.size() && t[n] == u'#')
        ++n;
    if (n == 0 || n > 6)
        return std::nullopt;
    if (n == t.size())
        return std::pair {n, QStringView()};
    if (t[n] != u' ')
        return std::nullopt;
    return std::pair {n, trimmedView(t.mid(n + 1))};
}

// The row's cells as views of the line, each trimmed, the outer pipes off.
template<class Each>
void forEachTableCell(QStringView line, Each each)
{
    QStringView rest = trimmedView(line);
    if (rest.startsWith(u'|'))
        rest = rest.mid(1);
    if (rest.endsWith(u'|'))
        rest = rest.chopped(1);
    for (QStringView piece : rest.tokenize(u'|')) {
        if (!each(trimmedView(piece)))
            return;
    }
}

// The splitter's lists, kept on the thread from one text to the next as the
// inline parser's indexes are: a transcript splits many short messages.
struct SplitScratch
{

    struct Line
    {
        QStringView text;
        // Without its leading and trailing block spaces, as the rules read
        // it: found once, though most lines are read by several rules.
        QStringView trimmed;
    };
    std::vector<Line> lines;
    // A block's items, quoted lines, or a table's header then cells.
    std::vector<QStringView> views;
    std::vector<MarkdownBlockVisitor::OrderedItem> ordered;
    bool inUse = false;

    void reset()
    {
        releaseKeptScratch(lines);
        releaseKeptScratch(views);
        releaseKeptScratch(ordered);
    }
};

// One forward pass over the lines; each block is told to the visitor as soon
// as its last line is known.
class BlockSplitter
{
public:
    BlockSplitter(QStringView text, SplitScratch &scratch, MarkdownBlockVisitor &visitor)
        : m_lines(scratch.lines)
        , m_views(scratch.views)
        , m_ordered(scratch.ordered)
        , m_visitor(visitor)
    {
        // A line per line feed plus the last, so an empty text is one empty
        // line. Lines are short: a look at each character costs less than a
        // search per line.
        const QChar *begin = text.data();
        const QChar *const end = begin + text.size();
        // A long text's lines are counted first, so that their list is made
        // once at its size rather than grown, each growth copying it all.
        if (text.size() > longText)
            m_lines.reserve(size_t(text.count(u'\n')) + 1);
        for (const QChar *c = begin; c != end; ++c) {
            if (*c == u'\n') {
                addLine(QStringView(begin, c));
                begin = c + 1;
            }
        }
        addLine(QStringView(begin, end));
    }

    void run()
    {
        const qsizetype n = size();
        qsizetype i = 0;
        while (i < n) {
            const QStringView t = trimmed(i);
            if (t.isEmpty()) {
                ++i;
            } else if (MarkdownBlockParser::isHorizontalRule(t)) {
                m_visitor.horizontalRule();
                ++i;
            } else if (startsFence(t)) {
                i = codeBlock(i);
            } else if (const auto heading = headingOf(t)) {
                m_visitor.heading(heading->first, heading->second);
                ++i;
            } else if (t.startsWith(u'>')) {
                i = blockquote(i);
            } else if (const qsizetype next = isTableStart(i, t) ? table(i) : -1; next >= 0) {
                i = next;
            } else if (startsBullet(t)) {
                i = bulletList(i);
            } else if (MarkdownBlockParser::isOrderedListItem(t)) {
                i = orderedList(i);
            } else {
                i = paragraph(i);
            }
        }
    }

private:
    static constexpr qsizetype longText = 1 << 16;

    void addLine(QStringView line) { m_lines.push_back({line, trimmedView(line)}); }
    qsizetype size() const { return qsizetype(m_lines.size()); }
    QStringView line(qsizetype i) const { return m_lines[size_t(i)].text; }
    QStringView trimmed(qsizetype i) const { return m_lines[size_t(i)].trimmed; }

    bool isTableStart(qsizetype i, QStringView t) const
    {
        if (i + 1 >= size())
            return false;
        // A separator's first character is a pipe, a hyphen or a colon: a
        // look at it spares most lines the scans for pipes.
        const QStringView next = trimmed(i + 1);
        if (next.isEmpty() || (next[0] != u'|' && next[0] != u'-' && next[0] != u':'))
            return false;
        return t.contains(u'|') && MarkdownBlockParser::isTableSeparator(next);
    }

    qsizetype codeBlock(qsizetype i)
    {
        const QStringView language = trimmedView(trimmed(i).mid(fenceSize));
        qsizetype j = i + 1;
        bool closed = false;
        // The body's last line that is not blank: trailing blank lines are
        // not code.
        qsizetype last = -1;
        for (; j < size(); ++j) {
            const QStringView t = trimmed(j);
            if (startsFence(t)) {
                closed = true;
                break;
            }
            if (!t.isEmpty())
                last = j;
        }
        // Consecutive lines: one stretch of the text.
        QStringView code;
        if (last >= 0)
            code = QStringView(line(i + 1).data(), line(last).data() + line(last).size());
        m_visitor.codeBlock(language.isEmpty() ? std::nullopt : std::optional(language), code);
        return closed ? j + 1 : size();
    }

    qsizetype blockquote(qsizetype i)
    {
        m_views.clear();
        qsizetype j = i;
        for (; j < size(); ++j) {
            const QStringView t = trimmed(j);
            if (!t.startsWith(u'>'))
                break;
            QStringView rest = t.mid(1);
            if (rest.startsWith(u' '))
                rest = rest.mid(1);
            m_views.push_back(rest);
        }
        m_visitor.blockquote(m_views);
        return j;
    }

    // The index after the table, or -1 when the header has fewer than two
    // cells and the lines are no table.
    qsizetype table(qsizetype i)
    {
        constexpr qsizetype maxColumns = MarkdownBlockParser::maxTableColumns;
        m_views.clear();
        // Cells past the bound are not kept, so the table's size stays
        // bounded whatever the text holds.
        forEachTableCell(line(i), [this](QStringView cell) {
            m_views.push_back(cell);
            return qsizetype(m_views.size()) < maxColumns;
        });
        const qsizetype columns = qsizetype(m_views.size());
        if (columns < 2)
            return -1;
        qsizetype rows = 0;
        qsizetype j = i + 2;
        for (; j < size(); ++j) {
            if (!trimmed(j).contains(u'|'))
                break;
            // Rows past the bound are consumed but not kept.
            if (rows >= MarkdownBlockParser::maxTableRows)
                continue;
            qsizetype taken = 0;
            forEachTableCell(line(j), [&](QStringView cell) {
                m_views.push_back(cell);
                return ++taken < columns;
            });
            for (; taken < columns; ++taken)
                m_views.push_back(QStringView());
            ++rows;
        }
        const std::span<const QStringView> all(m_views);
        m_visitor.table(all.first(size_t(columns)), all.subspan(size_t(columns)));
        return std::min(j, size());
    }

    qsizetype bulletList(qsizetype i)
    {
        m_views.clear();
        qsizetype j = i;
        for (; j < size(); ++j) {
            const QStringView t = trimmed(j);
            if (!startsBullet(t))
                break;
            m_views.push_back(t.mid(2));
        }
        m_visitor.bulletList(m_views);
        return j;
    }

    qsizetype orderedList(qsizetype i)
    {
        m_ordered.clear();
        qsizetype j = i;
        for (; j < size(); ++j) {
            const QStringView t = trimmed(j);
            if (!MarkdownBlockParser::isOrderedListItem(t))
                break;
            const qsizetype dot = t.indexOf(u'.');
            bool ok = false;
            qint64 index = t.left(dot).toLongLong(&ok, 10);
            if (!ok)
                index = qint64(m_ordered.size()) + 1;
            m_ordered.push_back({index, trimmedView(t.mid(dot + 1))});
        }
        m_visitor.orderedList(m_ordered);
        return j;
    }

    bool endsParagraph(qsizetype j) const
    {
        const QStringView t = trimmed(j);
        return t.isEmpty() || startsFence(t) || t.startsWith(u'>') || headingOf(t)
                || MarkdownBlockParser::isHorizontalRule(t) || startsBullet(t)
                || MarkdownBlockParser::isOrderedListItem(t) || isTableStart(j, t);
    }

    qsizetype paragraph(qsizetype i)
    {
        // The paragraph's lines are one stretch of the text: taken at once.
        qsizetype j = i + 1;
        while (j < size() && !endsParagraph(j))
            ++j;
        const QChar *begin = line(i).data();
        const QChar *end = line(j - 1).data() + line(j - 1).size();
        m_visitor.paragraph(QStringView(begin, end));
        return j;
    }

    std::vector<SplitScratch::Line> &m_lines;
    std::vector<QStringView> &m_views;
    std::vector<MarkdownBlockVisitor::OrderedItem> &m_ordered;
    MarkdownBlockVisitor &m_visitor;
};

// Keeps the blocks as they are told, their texts copied.
class BlockCollector final : public MarkdownBlockVisitor
{
public:
    QList<MarkdownBlock> blocks;

    void paragraph(QStringView text) override
    {
        blocks.append({MarkdownBlock::Paragraph {text.toString()}});
    }
    void heading(int level, QStringView text) override
    {
        blocks.append({MarkdownBlock::Heading {level, text.toString()}});
    }
    void codeBlock(std::optional<QStringView> language, QStringView code) override
    {
        MarkdownBlock::CodeBlock block;
        if (language)
            block.language = language->toString();
        block.code = code.toString();
        blocks.append({std::move(block)});
    }
    void blockquote(std::span<const QStringView> lines) override
    {
        blocks.append({MarkdownBlock::Blockquote {strings(lines)}});
    }
    void bulletList(std::span<const QStringView> items) override
    {
        blocks.append({MarkdownBlock::BulletList {strings(items)}});
    }
    void orderedList(std::span<const OrderedItem> items) override
    {
        MarkdownBlock::OrderedList list;
        list.items.reserve(qsizetype(items.size()));
        for (const OrderedItem &item : items)
            list.items.append({item.index, item.text.toString()});
        blocks.append({std::move(list)});
    }
    void table(std::span<const QStringView> header, std::span<const QStringView> cells) override
    {
        MarkdownBlock::Table table {strings(header), {}};
        table.rows.reserve(qsizetype(cells.size() / header.size()));
        for (size_t at = 0; at < cells.size(); at += header.size())
            table.rows.append(strings(cells.subspan(at, header.size())));
        blocks.append({std::move(table)});
    }
    void horizontalRule() override { blocks.append({MarkdownBlock::HorizontalRule {}}); }

private:
    static QStringList strings(std::span<const QStringView> views)
    {
        QStringList list;
        list.reserve(qsizetype(views.size()));
        for (QStringView view : views)
            list.append(view.toString());
        return list;
    }
};

} // namespace

QString MarkdownBlockParser::trimmed(QStringView line)
{
    return trimmedView(line).toString();
}

bool MarkdownBlockParser::isHorizontalRule(QStringView t)
{
    QChar marker;
    int count = 0;
    for (QChar c : t) {
        if (c == u' ')
            continue;
        if (count == 0) {
            if (c != u'-' && c != u'*' && c != u'_')
                return false;
            marker = c;
        } else if (c != marker) {
            return false;
        }
        ++count;
    }
    return count >= 3;
}

std::optional<std::pair<int, QString>> MarkdownBlockParser::parseHeading(QStringView t)
{
    if (const auto heading = headingOf(t))
        return std::pair {heading->first, heading->second.toString()};
    return std::nullopt;
}

bool MarkdownBlockParser::isOrderedListItem(QStringView t)
{
    // Up to the first dot every character is numeric; the only numeric ASCII
    // characters are the digits, so most lines are told apart by their first
    // characters without a search for the dot through the rest.
    qsizetype dot = 0;
    for (; dot < t.size() && t[dot] != u'.'; ++dot) {
        const char16_t c = t[dot].unicode();
        if (c < 0x80 && (c < u'0' || c > u'9'))
            return false;
    }
    if (dot == 0 || dot + 1 >= t.size() || t[dot + 1] != u' ')
        return false;
    return allNumeric(t.left(dot));
}

QStringList MarkdownBlockParser::splitTableRow(QStringView line)
{
    QStringList cells;
    forEachTableCell(line, [&cells](QStringView cell) {
        cells.append(cell.toString());
        return true;
    });
    return cells;
}

bool MarkdownBlockParser::isTableSeparator(QStringView line)
{
    const QStringView t = trimmedView(line);
    if (!t.contains(u'|') || !t.contains(u'-'))
        return false;
    bool separator = true;
    forEachTableCell(t, [&separator](QStringView cell) {
        for (QChar c : cell) {
            if (c != u'-' && c != u':')
                return separator = false;
        }
        return true;
    });
    return separator;
}

QList<MarkdownBlock> MarkdownBlockParser::parse(const QString &text)
{
    BlockCollector collector;
    visit(text, collector);
    return std::move(collector.blocks);
}

void MarkdownBlockParser::visit(QStringView text, MarkdownBlockVisitor &visitor)
{
    thread_local SplitScratch kept;
    // A visitor that splits another text while told of this one's blocks
    // gets lists of its own.
    if (kept.inUse) {
        SplitScratch own;
        BlockSplitter(text, own, visitor).run();
        return;
    }
    kept.inUse = true;
    const auto release = qScopeGuard([] {
        kept.reset();
        kept.inUse = false;
    });
    BlockSplitter(text, kept, visitor).run();
}

} // namespace vantor

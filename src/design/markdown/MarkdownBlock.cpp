#include "design/markdown/MarkdownBlock.h"

#include <unicode/uchar.h>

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

const QLatin1StringView fence("```");

bool startsBullet(QStringView t)
{
    return t.startsWith(u"- ") || t.startsWith(u"* ");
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

bool isTableStart(const QList<QStringView> &lines, qsizetype i, QStringView t)
{
    return t.contains(u'|') && i + 1 < lines.size()
            && MarkdownBlockParser::isTableSeparator(lines[i + 1]);
}

std::pair<MarkdownBlock, qsizetype> parseCodeBlock(const QList<QStringView> &lines, qsizetype i)
{
    MarkdownBlock::CodeBlock block;
    const QStringView language = trimmedView(trimmedView(lines[i]).mid(fence.size()));
    if (!language.isEmpty())
        block.language = language.toString();
    qsizetype j = i + 1;
    QList<QStringView> body;
    bool closed = false;
    for (; j < lines.size(); ++j) {
        if (trimmedView(lines[j]).startsWith(fence)) {
            closed = true;
            break;
        }
        body.append(lines[j]);
    }
    while (!body.isEmpty() && trimmedView(body.last()).isEmpty())
        body.removeLast();
    // Consecutive lines: one stretch of the text.
    if (!body.isEmpty())
        block.code = QStringView(body.first().data(), body.last().data() + body.last().size())
                             .toString();
    return {MarkdownBlock {block}, closed ? j + 1 : lines.size()};
}

std::pair<MarkdownBlock, qsizetype> parseBlockquote(const QList<QStringView> &lines, qsizetype i)
{
    MarkdownBlock::Blockquote block;
    qsizetype j = i;
    for (; j < lines.size(); ++j) {
        const QStringView t = trimmedView(lines[j]);
        if (!t.startsWith(u'>'))
            break;
        QStringView rest = t.mid(1);
        if (rest.startsWith(u' '))
            rest = rest.mid(1);
        block.lines.append(rest.toString());
    }
    return {MarkdownBlock {block}, j};
}

std::optional<std::pair<MarkdownBlock, qsizetype>> parseTable(const QList<QStringView> &lines,
                                                              qsizetype i)
{
    MarkdownBlock::Table table;
    table.header = MarkdownBlockParser::splitTableRow(lines[i]);
    if (table.header.size() > MarkdownBlockParser::maxTableColumns)
        table.header.resize(MarkdownBlockParser::maxTableColumns);
    if (table.header.size() < 2)
        return std::nullopt;
    qsizetype j = i + 2;
    for (; j < lines.size(); ++j) {
        if (!trimmedView(lines[j]).contains(u'|'))
            break;
        // Rows past the bound are consumed but not kept, so the table's size
        // stays bounded whatever the text holds.
        if (table.rows.size() >= MarkdownBlockParser::maxTableRows)
            continue;
        QStringList row = MarkdownBlockParser::splitTableRow(lines[j]);
        row.resize(table.header.size());
        table.rows.append(row);
    }
    return std::pair {MarkdownBlock {table}, std::min(j, lines.size())};
}

std::pair<MarkdownBlock, qsizetype> parseBulletList(const QList<QStringView> &lines, qsizetype i)
{
    MarkdownBlock::BulletList list;
    qsizetype j = i;
    for (; j < lines.size(); ++j) {
        const QStringView t = trimmedView(lines[j]);
        if (!startsBullet(t))
            break;
        list.items.append(t.mid(2).toString());
    }
    return {MarkdownBlock {list}, j};
}

std::pair<MarkdownBlock, qsizetype> parseOrderedList(const QList<QStringView> &lines, qsizetype i)
{
    MarkdownBlock::OrderedList list;
    qsizetype j = i;
    for (; j < lines.size(); ++j) {
        const QStringView t = trimmedView(lines[j]);
        if (!MarkdownBlockParser::isOrderedListItem(t))
            break;
        const qsizetype dot = t.indexOf(u'.');
        bool ok = false;
        qint64 index = t.left(dot).toLongLong(&ok, 10);
        if (!ok)
            index = list.items.size() + 1;
        list.items.append({index, trimmedView(t.mid(dot + 1)).toString()});
    }
    return {MarkdownBlock {list}, j};
}

bool endsParagraph(const QList<QStringView> &lines, qsizetype j)
{
    const QStringView t = trimmedView(lines[j]);
    return t.isEmpty() || t.startsWith(fence) || t.startsWith(u'>')
            || MarkdownBlockParser::parseHeading(t) || MarkdownBlockParser::isHorizontalRule(t)
            || startsBullet(t) || MarkdownBlockParser::isOrderedListItem(t)
            || isTableStart(lines, j, t);
}

std::pair<MarkdownBlock, qsizetype> parseParagraph(const QList<QStringView> &lines, qsizetype i)
{
    // The paragraph's lines are one stretch of the text: taken at once.
    qsizetype j = i + 1;
    while (j < lines.size() && !endsParagraph(lines, j))
        ++j;
    const QChar *begin = lines[i].data();
    const QChar *end = lines[j - 1].data() + lines[j - 1].size();
    return {MarkdownBlock {MarkdownBlock::Paragraph {QStringView(begin, end).toString()}}, j};
}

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
    int n = 0;
    while (n < t.size() && t[n] == u'#')
        ++n;
    if (n == 0 || n > 6)
        return std::nullopt;
    if (n == t.size())
        return std::pair {n, QString()};
    if (t[n] != u' ')
        return std::nullopt;
    return std::pair {n, trimmedView(t.mid(n + 1)).toString()};
}

bool MarkdownBlockParser::isOrderedListItem(QStringView t)
{
    const qsizetype dot = t.indexOf(u'.');
    if (dot <= 0 || dot + 1 >= t.size() || t[dot + 1] != u' ')
        return false;
    return allNumeric(t.left(dot));
}

namespace {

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

} // namespace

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
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    QList<MarkdownBlock> blocks;
    qsizetype i = 0;
    auto take = [&](std::pair<MarkdownBlock, qsizetype> result) {
        blocks.append(std::move(result.first));
        i = result.second;
    };
    while (i < lines.size()) {
        const QStringView t = trimmedView(lines[i]);
        if (t.isEmpty()) {
            ++i;
        } else if (isHorizontalRule(t)) {
            blocks.append({MarkdownBlock::HorizontalRule {}});
            ++i;
        } else if (t.startsWith(fence)) {
            take(parseCodeBlock(lines, i));
        } else if (auto heading = parseHeading(t)) {
            blocks.append({MarkdownBlock::Heading {heading->first, heading->second}});
            ++i;
        } else if (t.startsWith(u'>')) {
            take(parseBlockquote(lines, i));
        } else if (auto table = isTableStart(lines, i, t) ? parseTable(lines, i) : std::nullopt) {
            take(std::move(*table));
        } else if (startsBullet(t)) {
            take(parseBulletList(lines, i));
        } else if (isOrderedListItem(t)) {
            take(parseOrderedList(lines, i));
        } else {
            take(parseParagraph(lines, i));
        }
    }
    return blocks;
}

} // namespace vantor

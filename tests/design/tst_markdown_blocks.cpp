/*
 * Checks the Markdown parser at three levels: the block list from MarkdownBlockParser::parse, its
 * helpers for table lines, and the styled parse that adds inline runs and links. Small builder
 * functions make the expected blocks, and dump turns block lists into text for failure messages.
 * The styled parse is not compared with written-out results but with a second route to the same
 * answer, the block list put through ParsedMarkdownBlock::convert. A last test compares the CPU
 * time of two input sizes to catch a parser that rereads its text.
 */
#include "design/markdown/MarkdownBlock.h"
#include "design/markdown/ParsedMarkdown.h"

#include <QTest>

#include <algorithm>
#include <ctime>

using namespace vantor;
using B = MarkdownBlock;

// Lets a list of blocks be a test data column and be fetched again with QFETCH. The macro has to
// stand outside any namespace, hence the full type name.
Q_DECLARE_METATYPE(QList<vantor::MarkdownBlock>)

namespace {

MarkdownBlock para(const QString &t)
{
    return {B::Paragraph {t}};
}
MarkdownBlock heading(int level, const QString &t)
{
    return {B::Heading {level, t}};
}
// No language and an empty language are different values here: a bare fence is expected to give
// std::nullopt, not an empty string.
MarkdownBlock code(std::optional<QString> language, const QString &c)
{
    return {B::CodeBlock {std::move(language), c}};
}
MarkdownBlock quote(const QStringList &lines)
{
    return {B::Blockquote {lines}};
}
MarkdownBlock bullets(const QStringList &items)
{
    return {B::BulletList {items}};
}
MarkdownBlock ordered(const QList<B::OrderedItem> &items)
{
    return {B::OrderedList {items}};
}
MarkdownBlock table(const QStringList &header, const QList<QStringList> &rows)
{
    return {B::Table {header, rows}};
}
MarkdownBlock rule()
{
    return {B::HorizontalRule {}};
}

// Readable form for failure messages.
QString dump(const QList<MarkdownBlock> &blocks)
{
    QStringList out;
    // Line feeds are written as \n so that each block stays on one line of the message. The
    // spelled-out return type makes a real QString of the sum; a lazy string builder could
    // otherwise keep references to temporaries that end here.
    auto q = [](const QString &s) -> QString {
        // The text is copied first because replace() changes the string it is called on.
        return u'"' + QString(s).replace(u"\n"_qs, u"\\n"_qs) + u'"';
    };
    auto list = [&](const QStringList &l) -> QString {
        QStringList parts;
        for (const QString &s : l)
            parts.append(q(s));
        return u'[' + parts.join(u", "_qs) + u']';
    };
    for (const MarkdownBlock &b : blocks) {
        if (auto *p = std::get_if<B::Paragraph>(&b.value))
            out.append(u"paragraph " + q(p->text));
        else if (auto *h = std::get_if<B::Heading>(&b.value))
            out.append(u"heading " + QString::number(h->level) + u' ' + q(h->text));
        else if (auto *c = std::get_if<B::CodeBlock>(&b.value))
            out.append(u"code " + q(c->language.value_or(u"<none>"_qs)) + u' ' + q(c->code));
        else if (auto *bq = std::get_if<B::Blockquote>(&b.value))
            out.append(u"quote " + list(bq->lines));
        else if (auto *bl = std::get_if<B::BulletList>(&b.value))
            out.append(u"bullets " + list(bl->items));
        else if (auto *ol = std::get_if<B::OrderedList>(&b.value)) {
            // Each item shows its number as well as its text, as in 3:"a", because the numbers are
            // part of what is compared.
            QStringList items;
            for (const auto &i : ol->items)
                items.append(QString::number(i.index) + u':' + q(i.text));
            out.append(u"ordered " + items.join(u", "_qs));
        } else if (auto *t = std::get_if<B::Table>(&b.value)) {
            // Only the number of rows is printed. When the header and the count agree in both
            // dumps, the difference lies in the cells.
            out.append(u"table " + list(t->header) + u" rows=" + QString::number(t->rows.size()));
        } else {
            // What is left is the horizontal rule. A new kind of block needs a branch of its own
            // above, or it would be printed as a rule.
            out.append(u"rule"_qs);
        }
    }
    return out.join(u'\n');
}

QString repeatLines(const QString &line, int count)
{
    // The lines are joined without a line feed at the end, so callers add their own before
    // whatever follows.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(line);
    return lines.join(u'\n');
}

} // namespace

class TestMarkdownBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<MarkdownBlock>>("expected");
        using L = QList<MarkdownBlock>;

        QTest::newRow("empty") << u""_qs << L {};
        // Lines of spaces or tabs count as blank and leave no empty paragraph behind.
        QTest::newRow("blank lines only") << u"\n  \n\t\n"_qs << L {};
        QTest::newRow("heading ends paragraph")
                << u"Intro\n# Title\ntext"_qs
                << L {para(u"Intro"_qs), heading(1, u"Title"_qs), para(u"text"_qs)};
        // A paragraph keeps its lines as written, spaces included; only headings, languages and
        // table cells are expected trimmed.
        QTest::newRow("paragraph lines untrimmed")
                << u"a\n  b  \nc"_qs << L {para(u"a\n  b  \nc"_qs)};
        // Only the line feed ends a line, so the carriage return remains part of the text.
        QTest::newRow("carriage return stays") << u"a\r\nb"_qs << L {para(u"a\r\nb"_qs)};
        QTest::newRow("blank line splits paragraphs")
                << u"a\n\nb"_qs << L {para(u"a"_qs), para(u"b"_qs)};

        // Headings
        QTest::newRow("heading levels") << u"### Three\n###### Six"_qs
                                        << L {heading(3, u"Three"_qs), heading(6, u"Six"_qs)};
        // Hashes need either nothing or a space after them: "##" is a heading of level 2, while
        // "#tag" and a hash followed by a tab stay text.
        QTest::newRow("bare hashes are an empty heading") << u"##"_qs << L {heading(2, QString())};
        QTest::newRow("seven hashes are text") << u"####### x"_qs << L {para(u"####### x"_qs)};
        QTest::newRow("hash tag is text") << u"#tag"_qs << L {para(u"#tag"_qs)};
        QTest::newRow("hash then tab is text") << u"#\tx"_qs << L {para(u"#\tx"_qs)};
        QTest::newRow("heading text trimmed") << u"#   spaced  "_qs << L {heading(1, u"spaced"_qs)};

        // Code
        QTest::newRow("unclosed fence runs to end, trailing blanks dropped")
                << u"```python\nx = 1\n\n"_qs << L {code(u"python"_qs, u"x = 1"_qs)};
        // The second fence closes the first instead of opening another block, and the code between
        // them is empty.
        QTest::newRow("two bare fences") << u"```\n```"_qs << L {code(std::nullopt, QString())};
        // Inside code any line that starts with a fence closes it; the "js" after it is dropped
        // and does not open a new block.
        QTest::newRow("closing fence with text closes")
                << u"```\na\n```js\nafter"_qs << L {code(std::nullopt, u"a"_qs), para(u"after"_qs)};
        QTest::newRow("language trimmed")
                << u"``` swift \nlet x\n```"_qs << L {code(u"swift"_qs, u"let x"_qs)};
        // Three backticks make the fence and the fourth is read as the language, which is why a
        // fence of three is enough to close it.
        QTest::newRow("four backticks give a backtick language")
                << u"````\nx\n```"_qs << L {code(u"`"_qs, u"x"_qs)};
        // Blank lines are dropped at the end of unclosed code, but those at the start are content
        // and must survive.
        QTest::newRow("code keeps indentation and leading blanks")
                << u"```\n\n  a\n\tb\n```"_qs << L {code(std::nullopt, u"\n  a\n\tb"_qs)};

        // Quotes
        QTest::newRow("quote lines") << u">text\n> text\n>  two\n>"_qs
                                     << L {quote({u"text"_qs, u"text"_qs, u" two"_qs, QString()})};
        // The quote is recognised before the table is looked for, so the separator line loses its
        // header and falls back to plain text.
        QTest::newRow("quote wins over table")
                << u"> a | b\n|---|---|"_qs << L {quote({u"a | b"_qs}), para(u"|---|---|"_qs)};

        // Rules
        QTest::newRow("rules") << u"---\n***\n___\n- - -\n* * *"_qs
                               << L {rule(), rule(), rule(), rule(), rule()};
        QTest::newRow("two hyphens are text") << u"--"_qs << L {para(u"--"_qs)};
        QTest::newRow("mixed markers are text") << u"-*-"_qs << L {para(u"-*-"_qs)};
        QTest::newRow("bold is not a rule") << u"**bold**"_qs << L {para(u"**bold**"_qs)};
        // Only spaces may stand between the markers of a rule; "- - -" is one, the same with tabs
        // is not.
        QTest::newRow("tab separated hyphens are not a rule")
                << u"-\t-\t-"_qs << L {para(u"-\t-\t-"_qs)};

        // Lists
        QTest::newRow("blank line splits bullet lists")
                << u"- a\n\n- b"_qs << L {bullets({u"a"_qs}), bullets({u"b"_qs})};
        QTest::newRow("indented bullets join flat")
                << u"- a\n  - b\n* c"_qs << L {bullets({u"a"_qs, u"b"_qs, u"c"_qs})};
        // The marker takes exactly one space with it. Of the three spaces here two remain in the
        // item.
        QTest::newRow("extra spaces after marker stay") << u"-   a"_qs << L {bullets({u"  a"_qs})};
        // Two hyphens are too few for a rule, so the first is the marker and the second the item's
        // text.
        QTest::newRow("hyphen item") << u"- -"_qs << L {bullets({u"-"_qs})};
        QTest::newRow("plus is not a bullet") << u"+ a"_qs << L {para(u"+ a"_qs)};
        QTest::newRow("ordered keeps numbers")
                << u"3. a\n7. b"_qs << L {ordered({{3, u"a"_qs}, {7, u"b"_qs}})};
        QTest::newRow("ordered duplicates")
                << u"1. a\n1. b"_qs << L {ordered({{1, u"a"_qs}, {1, u"b"_qs}})};
        QTest::newRow("ordered then text")
                << u"2. a\nx. b"_qs << L {ordered({{2, u"a"_qs}}), para(u"x. b"_qs)};
        // The number does not fit an integer, so the item's place in its list, here 1, is used
        // instead.
        QTest::newRow("ordered index overflow falls back to position")
                << u"99999999999999999999. big"_qs << L {ordered({{1, u"big"_qs}})};
        // Other numerals also mark items, but their value is not read. The line without a full
        // stop ends the first list, so the third line starts a new one and gets 1, not 3.
        QTest::newRow("non-ascii numeral uses position")
                << u"١. a\n② b\n③. c"_qs
                << L {ordered({{1, u"a"_qs}}), para(u"② b"_qs), ordered({{1, u"c"_qs}})};
        QTest::newRow("han numeral counts as numeric")
                << u"一. a"_qs << L {ordered({{1, u"a"_qs}})};
        // An item needs a number, a full stop, a space and text. Each of the four lines breaks one
        // of these conditions, so all remain paragraphs.
        QTest::newRow("not ordered items")
                << u"1.\n\n1.5 kg\n\na. b\n\n1) a"_qs
                << L {para(u"1."_qs), para(u"1.5 kg"_qs), para(u"a. b"_qs), para(u"1) a"_qs)};
        QTest::newRow("list ends paragraph")
                << u"text\n- a\n1. b"_qs
                << L {para(u"text"_qs), bullets({u"a"_qs}), ordered({{1, u"b"_qs}})};

        // Tables
        QTest::newRow("table") << u"| a | b |\n|---|:---:|\n| 1 | 2 |\n|3|4|\nafter"_qs
                               << L {table({u"a"_qs, u"b"_qs},
                                           {{u"1"_qs, u"2"_qs}, {u"3"_qs, u"4"_qs}}),
                                     para(u"after"_qs)};
        // A table needs at least two columns; with one, all three lines stay together as a single
        // paragraph.
        QTest::newRow("one column is not a table")
                << u"| a |\n|---|\n| b |"_qs << L {para(u"| a |\n|---|\n| b |"_qs)};
        QTest::newRow("header only") << u"a | b\n---|---"_qs << L {table({u"a"_qs, u"b"_qs}, {})};
        // The header sets the width at three. The row "x|" has one cell and gets two empty ones,
        // and the row of five loses its last two.
        QTest::newRow("rows padded and cut")
                << u"a|b|c\n-|-|-\nx|\n1|2|3|4|5"_qs
                << L {table({u"a"_qs, u"b"_qs, u"c"_qs},
                            {{u"x"_qs, QString(), QString()}, {u"1"_qs, u"2"_qs, u"3"_qs}})};
        // A table is looked for before a bullet, so the hyphen ends up in the first header cell.
        // Quotes and headings come before tables, as the neighbouring cases show.
        QTest::newRow("bullet line above separator is a table header")
                << u"- a | b\n|---|---|"_qs << L {table({u"- a"_qs, u"b"_qs}, {})};
        QTest::newRow("heading wins over table")
                << u"# a | b\n|---|---|"_qs << L {heading(1, u"a | b"_qs), para(u"|---|---|"_qs)};
        QTest::newRow("table ends paragraph")
                << u"intro\na | b\n--|--"_qs
                << L {para(u"intro"_qs), table({u"a"_qs, u"b"_qs}, {})};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QList<MarkdownBlock>, expected);
        const QList<MarkdownBlock> actual = MarkdownBlockParser::parse(text);
        QVERIFY2(actual == expected,
                 qPrintable(u"got:\n" + dump(actual) + u"\nexpected:\n" + dump(expected)));
    }

    void tableBounds()
    {
        // The header has 14 cells, the separator 2 and each row 20, so the limit of 12 columns is
        // tested on header and rows alike, and a separator of another width is accepted.
        QStringList header;
        for (int i = 0; i < 14; ++i)
            header.append(u"h" + QString::number(i));
        const QString text = header.join(u'|') + u"\n" + repeatLines(u"-|-"_qs, 1) + u"\n"
                + repeatLines(u"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20"_qs, 250)
                + u"\nafter";
        const auto blocks = MarkdownBlockParser::parse(text);
        // The 50 rows past the limit of 200 must be swallowed by the table. If they were left
        // over, they would show up as further text and there would not be just two blocks.
        QCOMPARE(blocks.size(), 2);
        const auto *t = std::get_if<B::Table>(&blocks[0].value);
        // Stops the test here if the first block is no table, before the pointer is used.
        QVERIFY(t);
        QCOMPARE(t->header.size(), 12);
        QCOMPARE(t->header.last(), u"h11"_qs);
        QCOMPARE(t->rows.size(), 200);
        for (const QStringList &row : t->rows)
            QCOMPARE(row.size(), 12);
        QCOMPARE(blocks[1], para(u"after"_qs));
    }

    void tests_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("separator");
        QTest::newRow("aligned") << u"|---|:---:|"_qs << true;
        QTest::newRow("no outer pipes") << u"---|---"_qs << true;
        // An empty cell is allowed as long as there is a hyphen somewhere; pipes alone are
        // refused, and so are hyphens without a pipe.
        QTest::newRow("empty cell") << u"|-||"_qs << true;
        QTest::newRow("text") << u"| a |"_qs << false;
        QTest::newRow("pipes only") << u"||"_qs << false;
        QTest::newRow("no pipe") << u"---"_qs << false;
    }
    void tests()
    {
        QFETCH(QString, line);
        QFETCH(bool, separator);
        QCOMPARE(MarkdownBlockParser::isTableSeparator(line), separator);
    }

    void splitTableRow()
    {
        // An empty line gives one empty cell, not an empty list.
        QCOMPARE(MarkdownBlockParser::splitTableRow(u""_qs), QStringList {QString()});
        // Outer spaces and pipes are dropped, then the line is cut at each remaining pipe, even
        // inside backticks, so the code span falls into two cells.
        QCOMPARE(MarkdownBlockParser::splitTableRow(u" | a | `b|c` |"_qs),
                 (QStringList {u"a"_qs, u"`b"_qs, u"c`"_qs}));
        // Unicode space separators are white space; line breaks are not.
        QCOMPARE(MarkdownBlockParser::trimmed(u"\u3000\u00a0a\t\r"_qs), u"a\t\r"_qs);
        // Here the tab is the last character and is trimmed. In the case before, a carriage return
        // follows it, which stops the trimming and so protects the tab.
        QCOMPARE(MarkdownBlockParser::trimmed(u"\u2003a\t"_qs), u"a"_qs);
    }

    // The styled parse reads each block's text where it lies in the whole
    // text; the block list copies the texts out and styles the copies. The
    // two give the same blocks, runs and links, and a text styled as a view
    // of a larger one reads nothing past its ends.
    void styledParseMatchesBlocks_data()
    {
        // A text is all a case needs: the test asks whether two ways of parsing agree, not what
        // the result should be. Expected blocks belong in parse_data.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("line feeds only") << u"\n\n"_qs;
        QTest::newRow("escapes")
                << u"\\*a\\* \\[b] \\\\*c* \\`x` \\_y_ end\\\n- \\**i**\n\n> \\>q\\"_qs;
        // Each of these characters takes two UTF-16 units, so positions counted in characters
        // instead of units would be off after it.
        QTest::newRow("surrogate pairs")
                << u"\U0001F600 **b\U0001F600** _\U0001F600_\n- \U0001F600 *i*\n\n| \U0001F600 | b |\n|---|---|\n| *\U0001F600* | 2 |"_qs;
        // The lone halves are added as QChar values because a string literal cannot hold them.
        QTest::newRow("unpaired surrogates")
                << (u"**a** "_qs + QChar(0xD800) + u"\n- *i* "_qs + QChar(0xDC00) + u"\n\n| "_qs
                    + QChar(0xD800) + u" | **b** |\n|---|---|\n# *h* "_qs + QChar(0xDFFF));
        QTest::newRow("nested emphasis")
                << u"**a _b_ ~~c~~** ***x*** *a **b** c* __d *e*__ ~~*f*~~ **unclosed *g*"_qs;
        QTest::newRow("links")
                << u"[a](https://a.example) [b](<https://b.example/x y>) [c](https://c.example "
                   u"\"t\")\n"
                   u"[**a**](https://u.example)[b](https://u.example) "
                   u"[[n](https://n.example)](https://o.example)\n"
                   u"<https://auto.example> <http://no space> [x](javascript:alert(1)) [e]()"_qs;
        QTest::newRow("code spans")
                << u"`a` `` b`c `` ``` x `**y**` ` ` `unclosed\n- `item` **`bold code`**"_qs;
        QTest::newRow("ragged table")
                << u"| a | b | c |\n|---|:-:|--|\n| 1 |\n| 1 | 2 | 3 | 4 |\n|`x|y`|*z*|\n||\nafter"_qs;
        // With 14 columns and 210 rows this passes both table limits, so the two parses must also
        // cut at the same places.
        QTest::newRow("wide table") << (u"h0|h1|h2|h3|h4|h5|h6|h7|h8|h9|h10|h11|h12|h13\n-|-\n"_qs
                                        + u"*1*|2|3|4|5|6|7|8|9|10|11|12|13|14\n"_qs.repeated(210));
        QTest::newRow("crlf")
                << u"# h\r\n- a\r\n- **b**\r\n\r\n| a | b |\r\n|---|---|\r\n| 1 | *2* |\r\n"
                   u"> q\r\n> *r*\r\n```js\r\ncode\r\n```\r\n1. *x*\r\ntext **y**\r\n"_qs;
        QTest::newRow("non-ascii spaces")
                << u"\u3000# h *e*\u3000\n\u00a0- a\u00a0\n\u2003| a\u2003| *b* |\n|---|---|\n"
                   u"> q\u00a0\n\u2002```\u2002py\u2002\nx\n```\n\u00a01. *o*"_qs;
        QTest::newRow("quote across lines")
                << u"> **a\n> b**\n>\n> [l](https://l.example)\n>no space"_qs;
        QTest::newRow("blocks of every kind")
                << u"## Heading 1\n\nSome *emphasis*, **strong**, `code` and a "
                   u"[link](https://e.example/1) with ~~struck~~ words.\n\n- item one with **bold "
                   u"1**\n"
                   u"- item two\n\n1. first\n2. second\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
                   u"```cpp\nint x = 1;\n```\n\n> quoted line 1\n\n---\n##\n```\n\n"_qs;
        QTest::newRow("numerals and near misses")
                << u"\u0661. a\n\u4e00. *b*\n1.5 kg\n2024 was *long*\n1) x\n#tag\n####### seven\n"
                   u"- - -\n-- x\n+ y\n*not a bullet*"_qs;
        QTest::newRow("unclosed fence") << u"```\n*a*\n\n\n"_qs;
    }

    void styledParseMatchesBlocks()
    {
        QFETCH(QString, text);
        const ParsedMarkdown parsed = ParsedMarkdown::parse(text);
        // The right-hand side takes the longer way: parse into copied blocks, then style each
        // copy.
        QVERIFY(parsed.blocks == ParsedMarkdownBlock::convert(MarkdownBlockParser::parse(text)));
        QCOMPARE(parsed.source, text);

        // Each line, styled as a view inside markup that would change it if
        // read, is styled as the line alone is.
        for (const QString &line : text.split(u'\n')) {
            // The text before the line is four units long: a star, a backtick, a bracket and a
            // backslash. The backslash would escape the line's first character, and the text after
            // it would close the link, the code and the emphasis.
            const QString around = u"*`[\\" + line + u"](x)`*";
            const StyledText viewed =
                    parseInlineMarkdownView(QStringView(around).mid(4, line.size()));
            QVERIFY2(viewed == parseInlineMarkdown(line), qPrintable(line));
        }
    }

    // One pass: a large reply parses in linear time. Four times the text
    // takes about four times as long (a pass over the whole text per line
    // would take sixteen): a ratio of this thread's CPU time, so neither a
    // busy machine nor a slow build (the sanitizers' slow unwinder on every
    // allocation) fails the test.
    void largeInput()
    {
        // Seven lines with a bullet, a numbered item, a table, a blank line and a paragraph, so
        // the time covers several kinds of block and not one long run of the same kind.
        const QString unit =
                u"- item **bold** and `code`\n1. x\n| a | b |\n|---|---|\n| 1 | 2 |\n\nparagraph line"_qs;
        const auto cpuMs = [] {
            timespec now {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            // Seconds are widened before the multiplication; nanoseconds are cut down to whole
            // milliseconds.
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        const auto parseMs = [&](int repeats) {
            // The text is built before the clock is read, so only the parsing is measured.
            const QString text = repeatLines(unit, repeats);
            const qint64 start = cpuMs();
            const auto blocks = MarkdownBlockParser::parse(text);
            const qint64 spent = cpuMs() - start;
            // An empty result gives -1, so a parser that returned nothing could not pass as a fast
            // one.
            return blocks.isEmpty() ? qint64(-1) : spent;
        };
        const qint64 small = parseMs(5000);
        const qint64 large = parseMs(20000);
        QVERIFY(small >= 0 && large >= 0);
        // The factor 8 lies between linear growth (4) and quadratic growth (16). The floor of 10
        // ms keeps coarse readings from deciding: 2 ms for the small text allows anything under 80
        // ms, while 50 ms allows under 400.
        QVERIFY2(large < 8 * std::max<qint64>(small, 10),
                 qPrintable(u"%1 ms, then %2 ms for four times the text"_qs.arg(small).arg(large)));
    }
};

// The tests here run without an application object; a case that needs an event loop would need
// another main macro.
QTEST_APPLESS_MAIN(TestMarkdownBlocks)
#include "tst_markdown_blocks.moc"

/*
 * Builds the list of styled blocks in one of two ways. ParsedMarkdown::parse() has
 * MarkdownBlockParser::visit() report blocks to a BlockStyler, which styles their texts and
 * appends them straight to the result. ParsedMarkdownBlock::convert() starts from finished
 * MarkdownBlock values instead. Both keep the order of their input and take code over without
 * inline parsing.
 */
#include "design/markdown/ParsedMarkdown.h"

#include <QVariantMap>

#include <algorithm>

namespace vantor {

namespace {

// Merges the lambdas into one callable, from which std::visit picks the overload for the
// alternative held. There is no catch-all lambda below, so an alternative that none of them
// accepts stops the build.
template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17,
// which builds the fuzz targets).
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Gives one entry per text, so positions still match the columns or items: an empty text becomes a
// StyledText without runs, not a gap.
QList<StyledText> styleAll(const QStringList &texts)
{
    QList<StyledText> styled;
    styled.reserve(texts.size());
    for (const QString &text : texts)
        styled.append(parseInlineMarkdown(text));
    return styled;
}

} // namespace

QList<ParsedMarkdownBlock> ParsedMarkdownBlock::convert(const QList<MarkdownBlock> &blocks)
{
    QList<ParsedMarkdownBlock> parsed;
    parsed.reserve(blocks.size());
    for (const MarkdownBlock &block : blocks) {
        // Each lambda spells out its return type, since std::visit needs the same type from all of
        // them and a braced list has none to deduce.
        parsed.append(std::visit(
                Overloaded {
                        [](const MarkdownBlock::Paragraph &b) -> ParsedMarkdownBlock {
                            return {Paragraph {parseInlineMarkdown(b.text)}};
                        },
                        [](const MarkdownBlock::Heading &b) -> ParsedMarkdownBlock {
                            return {Heading {b.level, parseInlineMarkdown(b.text)}};
                        },
                        [](const MarkdownBlock::CodeBlock &b) -> ParsedMarkdownBlock {
                            return {b};
                        },
                        [](const MarkdownBlock::Blockquote &b) -> ParsedMarkdownBlock {
                            // Joined before styling so that markup can span quoted lines: "*a" and
                            // "b*" become one emphasised run holding a, a line break and b.
                            return {Blockquote {parseInlineMarkdown(b.lines.join(u'\n'))}};
                        },
                        [](const MarkdownBlock::BulletList &b) -> ParsedMarkdownBlock {
                            return {BulletList {styleAll(b.items)}};
                        },
                        [](const MarkdownBlock::OrderedList &b) -> ParsedMarkdownBlock {
                            OrderedList list;
                            for (const auto &item : b.items)
                                list.items.append({item.index, parseInlineMarkdown(item.text)});
                            return {list};
                        },
                        [](const MarkdownBlock::Table &b) -> ParsedMarkdownBlock {
                            Table table {styleAll(b.header), {}};
                            for (const QStringList &row : b.rows)
                                table.rows.append(styleAll(row));
                            return {table};
                        },
                        [](const MarkdownBlock::HorizontalRule &b) -> ParsedMarkdownBlock {
                            return {b};
                        },
                },
                block.value));
    }
    return parsed;
}

namespace {

// Styles each block's texts as the splitter finds them: the views are styled
// where they lie in the text, so only the runs' characters are copied.
class BlockStyler final : public MarkdownBlockVisitor
{
public:
    using Block = ParsedMarkdownBlock;

    explicit BlockStyler(QList<Block> &blocks)
        : m_blocks(blocks)
    {
    }

    void paragraph(QStringView text) override
    {
        m_blocks.append({Block::Paragraph {parseInlineMarkdownView(text)}});
    }
    void heading(int level, QStringView text) override
    {
        m_blocks.append({Block::Heading {level, parseInlineMarkdownView(text)}});
    }
    // The views only point into the parsed text, so both are copied into strings the block owns.
    // Without a language the field keeps its default.
    void codeBlock(std::optional<QStringView> language, QStringView code) override
    {
        Block::CodeBlock block;
        if (language)
            block.language = language->toString();
        block.code = code.toString();
        m_blocks.append({std::move(block)});
    }
    void blockquote(std::span<const QStringView> lines) override
    {
        // All quoted lines as one text, written at once.
        qsizetype size = qsizetype(lines.size()) - 1;
        for (QStringView line : lines)
            size += line.size();
        // The characters start uninitialised, so size has to equal what the loop writes: lines of
        // 3, 0 and 2 characters need 5 plus 2 separators, 7 in all.
        QString text(size, Qt::Uninitialized);
        QChar *to = text.data();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                *to++ = u'\n';
            to = std::copy_n(lines[i].data(), lines[i].size(), to);
        }
        // Passed as a string, not a view, so a quote without markup shares this buffer instead of
        // being copied again.
        m_blocks.append({Block::Blockquote {parseInlineMarkdown(text)}});
    }
    void bulletList(std::span<const QStringView> items) override
    {
        m_blocks.append({Block::BulletList {styleAll(items)}});
    }
    void orderedList(std::span<const OrderedItem> items) override
    {
        Block::OrderedList list;
        list.items.reserve(qsizetype(items.size()));
        for (const OrderedItem &item : items)
            list.items.append({item.index, parseInlineMarkdownView(item.text)});
        m_blocks.append({std::move(list)});
    }
    // The cells arrive as one flat sequence, row after row: 3 header cells and 6 cells give rows
    // starting at 0 and 3. The header must not be empty, as its size is the divisor and the loop's
    // step, and the cells must fill whole rows, as subspan() may not reach past the end.
    void table(std::span<const QStringView> header, std::span<const QStringView> cells) override
    {
        Block::Table table {styleAll(header), {}};
        table.rows.reserve(qsizetype(cells.size() / header.size()));
        for (size_t at = 0; at < cells.size(); at += header.size())
            table.rows.append(styleAll(cells.subspan(at, header.size())));
        m_blocks.append({std::move(table)});
    }
    void horizontalRule() override { m_blocks.append({Block::HorizontalRule {}}); }

private:
    // Hides the function of the same name above within this class and works on views, so no string
    // is made per item before styling.
    static QList<StyledText> styleAll(std::span<const QStringView> texts)
    {
        QList<StyledText> styled;
        styled.reserve(qsizetype(texts.size()));
        for (QStringView text : texts)
            styled.append(parseInlineMarkdownView(text));
        return styled;
    }

    // The caller's list, which must outlive the styler.
    QList<Block> &m_blocks;
};

} // namespace

ParsedMarkdown ParsedMarkdown::parse(const QString &text)
{
    ParsedMarkdown parsed {{}, text};
    // The styler holds a reference to parsed.blocks, so the visit has to be over before parsed is
    // handed on.
    BlockStyler styler(parsed.blocks);
    MarkdownBlockParser::visit(text, styler);
    // The list grew by doubling; what a message keeps is its blocks.
    parsed.blocks.squeeze();
    return parsed;
}

// False for an empty list and for any number of plain paragraphs; a single block of another kind,
// even a horizontal rule, makes it true.
bool ParsedMarkdown::hasBlockStructure() const
{
    return std::any_of(blocks.begin(), blocks.end(), [](const ParsedMarkdownBlock &b) {
        return !std::holds_alternative<ParsedMarkdownBlock::Paragraph>(b.value);
    });
}

} // namespace vantor

#include "design/markdown/ParsedMarkdown.h"

#include <QVariantMap>

namespace vantor {

namespace {

template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17,
// which builds the fuzz targets).
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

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

ParsedMarkdown ParsedMarkdown::parse(const QString &text)
{
    return {ParsedMarkdownBlock::convert(MarkdownBlockParser::parse(text)), text};
}

bool ParsedMarkdown::hasBlockStructure() const
{
    return std::any_of(blocks.begin(), blocks.end(), [](const ParsedMarkdownBlock &b) {
        return !std::holds_alternative<ParsedMarkdownBlock::Paragraph>(b.value);
    });
}

} // namespace vantor

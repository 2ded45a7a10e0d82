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

QVariantList variants(const QList<StyledText> &texts)
{
    QVariantList list;
    list.reserve(texts.size());
    for (const StyledText &text : texts)
        list.append(QVariant::fromValue(text));
    return list;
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

QVariantList blocksForView(const QList<ParsedMarkdownBlock> &blocks)
{
    QVariantList list;
    list.reserve(blocks.size());
    for (const ParsedMarkdownBlock &block : blocks) {
        QVariantMap map = std::visit(
                Overloaded {
                        [](const ParsedMarkdownBlock::Paragraph &b) {
                            return QVariantMap {{u"kind"_qs, u"paragraph"_qs},
                                                {u"text"_qs, QVariant::fromValue(b.text)}};
                        },
                        [](const ParsedMarkdownBlock::Heading &b) {
                            return QVariantMap {{u"kind"_qs, u"heading"_qs},
                                                {u"level"_qs, b.level},
                                                {u"text"_qs, QVariant::fromValue(b.text)}};
                        },
                        [](const ParsedMarkdownBlock::CodeBlock &b) {
                            return QVariantMap {{u"kind"_qs, u"codeBlock"_qs},
                                                {u"language"_qs, b.language.value_or(QString())},
                                                {u"code"_qs, b.code}};
                        },
                        [](const ParsedMarkdownBlock::Blockquote &b) {
                            return QVariantMap {{u"kind"_qs, u"blockquote"_qs},
                                                {u"text"_qs, QVariant::fromValue(b.text)}};
                        },
                        [](const ParsedMarkdownBlock::BulletList &b) {
                            return QVariantMap {{u"kind"_qs, u"bulletList"_qs},
                                                {u"items"_qs, variants(b.items)}};
                        },
                        [](const ParsedMarkdownBlock::OrderedList &b) {
                            QVariantList items;
                            for (const auto &item : b.items) {
                                items.append(
                                        QVariantMap {{u"index"_qs, QString::number(item.index)},
                                                     {u"text"_qs, QVariant::fromValue(item.text)}});
                            }
                            return QVariantMap {{u"kind"_qs, u"orderedList"_qs},
                                                {u"items"_qs, items}};
                        },
                        [](const ParsedMarkdownBlock::Table &b) {
                            QVariantList rows;
                            for (const auto &row : b.rows)
                                rows.append(QVariant(variants(row)));
                            return QVariantMap {{u"kind"_qs, u"table"_qs},
                                                {u"header"_qs, variants(b.header)},
                                                {u"rows"_qs, rows}};
                        },
                        [](const ParsedMarkdownBlock::HorizontalRule &) {
                            return QVariantMap {{u"kind"_qs, u"horizontalRule"_qs}};
                        },
                },
                block.value);
        list.append(map);
    }
    return list;
}

} // namespace vantor

/*
 * Turns a markdown text into rows a QML renderer can read. Setting the text parses it whole and
 * replaces the rows in one model reset; data() then picks the block by row and answers for the
 * role asked, reading the block's variant. Tables leave the model as one value whose cells are
 * fetched by row and column. The source object holds the model and passes its change signal on.
 */
#include "design/markdown/MarkdownBlockListModel.h"

namespace vantor {

namespace {

// Joins several lambdas into one callable. The using line puts their call operators in one
// overload set; without it, a call would be ambiguous between the bases.
template<class... Ts>
struct BlockKindOverloads : Ts...
{
    using Ts::operator()...;
};
// Deduces the base types from the braced lambdas, whose types have no names to write out.
template<class... Ts>
BlockKindOverloads(Ts...) -> BlockKindOverloads<Ts...>;

// There is no catch-all lambda, so a new block kind in the variant fails to compile here until it
// is given a name.
QString kindOf(const ParsedMarkdownBlock::Value &value)
{
    return std::visit(
            BlockKindOverloads {
                    [](const ParsedMarkdownBlock::Paragraph &) { return u"paragraph"_qs; },
                    [](const ParsedMarkdownBlock::Heading &) { return u"heading"_qs; },
                    [](const ParsedMarkdownBlock::CodeBlock &) { return u"codeBlock"_qs; },
                    [](const ParsedMarkdownBlock::Blockquote &) { return u"blockquote"_qs; },
                    [](const ParsedMarkdownBlock::BulletList &) { return u"bulletList"_qs; },
                    [](const ParsedMarkdownBlock::OrderedList &) { return u"orderedList"_qs; },
                    [](const ParsedMarkdownBlock::Table &) { return u"table"_qs; },
                    [](const ParsedMarkdownBlock::HorizontalRule &) {
                        return u"horizontalRule"_qs;
                    },
            },
            value);
}

QVariantList styledValues(const QList<StyledText> &texts)
{
    QVariantList list;
    list.reserve(texts.size());
    for (const StyledText &text : texts)
        list.append(QVariant::fromValue(text));
    return list;
}

} // namespace

QVariant MarkdownTableCells::headerCell(int column) const
{
    return QVariant::fromValue(header.value(column));
}

int MarkdownTableCells::cellCount(int row) const
{
    return int(rows.value(row).size());
}

QVariant MarkdownTableCells::cell(int row, int column) const
{
    // QList::value gives a default for an index out of range, so a missing row reads as an empty
    // list and its cell as an empty text. With two rows, cell(5, 0) is empty rather than a failed
    // assertion.
    return QVariant::fromValue(rows.value(row).value(column));
}

void MarkdownBlockListModel::setMarkdown(const QString &markdown)
{
    // An equal text keeps the rows and emits nothing, which spares views a needless rebuild of
    // their delegates.
    if (markdown == m_markdown)
        return;
    // Text and blocks change together inside the reset, and the signal follows it, so a handler of
    // markdownChanged already reads the new rows.
    beginResetModel();
    m_markdown = markdown;
    m_blocks = ParsedMarkdown::parse(markdown).blocks;
    endResetModel();
    emit markdownChanged();
}

int MarkdownBlockListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant MarkdownBlockListModel::data(const QModelIndex &index, int role) const
{
    // Also refuses indexes of another model and rows past the end, so the at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ParsedMarkdownBlock::Value &value = m_blocks.at(index.row()).value;
    // Every role has a value of its own type for every kind, so a delegate's
    // required properties are always set.
    switch (role) {
    case KindRole:
        return kindOf(value);
    case TextRole:
        if (const auto *b = std::get_if<ParsedMarkdownBlock::Paragraph>(&value))
            return QVariant::fromValue(b->text);
        if (const auto *b = std::get_if<ParsedMarkdownBlock::Heading>(&value))
            return QVariant::fromValue(b->text);
        if (const auto *b = std::get_if<ParsedMarkdownBlock::Blockquote>(&value))
            return QVariant::fromValue(b->text);
        return QVariant::fromValue(StyledText());
    case LevelRole:
        if (const auto *b = std::get_if<ParsedMarkdownBlock::Heading>(&value))
            return b->level;
        // Zero stands for a block that is no heading.
        return 0;
    case LanguageRole:
        // A fence without a language reads the same as a block that is not code: an empty string.
        if (const auto *b = std::get_if<ParsedMarkdownBlock::CodeBlock>(&value))
            return b->language.value_or(QString());
        return QString();
    case CodeRole:
        if (const auto *b = std::get_if<ParsedMarkdownBlock::CodeBlock>(&value))
            return b->code;
        return QString();
    case ItemsRole:
        if (const auto *b = std::get_if<ParsedMarkdownBlock::BulletList>(&value))
            return styledValues(b->items);
        if (const auto *b = std::get_if<ParsedMarkdownBlock::OrderedList>(&value)) {
            // Only the texts go out here; the numbers have their own role. Both loops walk the
            // same list, so position i matches in each: items numbered 3 and 4 give two texts and
            // "3", "4".
            QList<StyledText> texts;
            for (const ParsedOrderedListItem &item : b->items)
                texts.append(item.text);
            return styledValues(texts);
        }
        return QVariantList();
    case ItemNumbersRole:
        if (const auto *b = std::get_if<ParsedMarkdownBlock::OrderedList>(&value)) {
            QStringList numbers;
            for (const ParsedOrderedListItem &item : b->items)
                numbers.append(QString::number(item.index));
            return numbers;
        }
        return QStringList();
    case TableRole:
        if (const auto *b = std::get_if<ParsedMarkdownBlock::Table>(&value))
            return QVariant::fromValue(MarkdownTableCells {b->header, b->rows});
        return QVariant::fromValue(MarkdownTableCells());
    default:
        return {};
    }
}

MarkdownBlockSource::MarkdownBlockSource(QObject *parent)
    : QObject(parent)
{
    // Setting an equal text through this object emits nothing either, since the signal comes from
    // the model.
    connect(&m_blocks, &MarkdownBlockListModel::markdownChanged, this,
            &MarkdownBlockSource::markdownChanged);
}

QHash<int, QByteArray> MarkdownBlockListModel::roleNames() const
{
    // Delegates bind to these names, so a rename here must be made there too.
    return {
            {KindRole, "kind"},
            {TextRole, "text"},
            {LevelRole, "level"},
            {LanguageRole, "language"},
            {CodeRole, "code"},
            {ItemsRole, "items"},
            {ItemNumbersRole, "itemNumbers"},
            {TableRole, "table"},
    };
}

} // namespace vantor

#pragma once

#include "design/markdown/MarkdownBlock.h"
#include "design/markdown/StyledText.h"

#include <QList>

#include <optional>
#include <variant>

namespace vantor {

struct ParsedOrderedListItem
{
    qint64 index = 0;
    StyledText text;
    bool operator==(const ParsedOrderedListItem &) const = default;
};

// A markdown block with its texts styled.
struct ParsedMarkdownBlock
{
    struct Paragraph
    {
        StyledText text;
        bool operator==(const Paragraph &) const = default;
    };
    struct Heading
    {
        int level = 1;
        StyledText text;
        bool operator==(const Heading &) const = default;
    };
    using CodeBlock = MarkdownBlock::CodeBlock;
    struct Blockquote
    {
        StyledText text; // all quoted lines as one text
        bool operator==(const Blockquote &) const = default;
    };
    struct BulletList
    {
        QList<StyledText> items;
        bool operator==(const BulletList &) const = default;
    };
    struct OrderedList
    {
        QList<ParsedOrderedListItem> items;
        bool operator==(const OrderedList &) const = default;
    };
    struct Table
    {
        QList<StyledText> header;
        QList<QList<StyledText>> rows;
        bool operator==(const Table &) const = default;
    };
    using HorizontalRule = MarkdownBlock::HorizontalRule;

    using Value = std::variant<Paragraph, Heading, CodeBlock, Blockquote, BulletList, OrderedList,
                               Table, HorizontalRule>;
    Value value;

    bool operator==(const ParsedMarkdownBlock &) const = default;

    static QList<ParsedMarkdownBlock> convert(const QList<MarkdownBlock> &blocks);
};

// The styled blocks of one message plus the whole text styled inline only.
struct ParsedMarkdown
{
    QList<ParsedMarkdownBlock> blocks;
    // The text the blocks were parsed from (shared, not copied).
    QString source;

    // The whole text styled inline only; styled when asked for, since the
    // views draw the blocks.
    StyledText inlineAttributed() const { return parseInlineMarkdown(source); }

    static ParsedMarkdown parse(const QString &text);
    bool hasBlockStructure() const;
    bool operator==(const ParsedMarkdown &) const = default;
};

} // namespace vantor

// Every member is a number or a Qt string or container (some optional), none
// of which points into itself: moved in memory as bytes, so a growing block
// list is reallocated, not moved element by element.
Q_DECLARE_TYPEINFO(vantor::ParsedOrderedListItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vantor::ParsedMarkdownBlock, Q_RELOCATABLE_TYPE);

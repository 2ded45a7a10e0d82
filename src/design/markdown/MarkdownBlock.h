#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>
#include <variant>

namespace vantor {

// One block of a markdown text, split line by line. Block texts keep their
// inline markdown as characters; styling happens in a later step.
struct MarkdownBlock
{
    struct Paragraph
    {
        QString text;
        bool operator==(const Paragraph &) const = default;
    };
    struct Heading
    {
        int level = 1;
        QString text;
        bool operator==(const Heading &) const = default;
    };
    struct CodeBlock
    {
        std::optional<QString> language;
        QString code;
        bool operator==(const CodeBlock &) const = default;
    };
    struct Blockquote
    {
        QStringList lines;
        bool operator==(const Blockquote &) const = default;
    };
    struct BulletList
    {
        QStringList items;
        bool operator==(const BulletList &) const = default;
    };
    struct OrderedItem
    {
        qint64 index = 0;
        QString text;
        bool operator==(const OrderedItem &) const = default;
    };
    struct OrderedList
    {
        QList<OrderedItem> items;
        bool operator==(const OrderedList &) const = default;
    };
    struct Table
    {
        QStringList header;
        QList<QStringList> rows;
        bool operator==(const Table &) const = default;
    };
    struct HorizontalRule
    {
        bool operator==(const HorizontalRule &) const = default;
    };

    using Value = std::variant<Paragraph, Heading, CodeBlock, Blockquote, BulletList, OrderedList,
                               Table, HorizontalRule>;
    Value value;

    bool operator==(const MarkdownBlock &) const = default;
};

// The blocks of a text as the splitter finds them, in the text's order. Every
// view points into the text being split and lives only for the call, so a
// reader that styles the texts at once copies none of them first.
class MarkdownBlockVisitor
{
public:
    struct OrderedItem
    {
        qint64 index = 0;
        QStringView text;
    };

    virtual ~MarkdownBlockVisitor() = default;
    virtual void paragraph(QStringView text) = 0;
    virtual void heading(int level, QStringView text) = 0;
    // A null code view when the block holds no line.
    virtual void codeBlock(std::optional<QStringView> language, QStringView code) = 0;
    // The quoted lines without their markers.
    virtual void blockquote(std::span<const QStringView> lines) = 0;
    virtual void bulletList(std::span<const QStringView> items) = 0;
    virtual void orderedList(std::span<const OrderedItem> items) = 0;
    // The rows' cells one row after the other, each row as wide as the
    // header; a cell the row lacks is a null view.
    virtual void table(std::span<const QStringView> header, std::span<const QStringView> cells) = 0;
    virtual void horizontalRule() = 0;
};

// Splits markdown into a flat list of blocks in one forward pass. Stateless;
// safe to call from any thread.
class MarkdownBlockParser
{
public:
    static constexpr int maxTableColumns = 12;
    static constexpr int maxTableRows = 200;

    static QList<MarkdownBlock> parse(const QString &text);
    // The same blocks, told to the visitor instead of kept.
    static void visit(QStringView text, MarkdownBlockVisitor &visitor);

    // Single-line tests, exposed for tests.
    static QString trimmed(QStringView line);
    static bool isHorizontalRule(QStringView trimmedLine);
    static std::optional<std::pair<int, QString>> parseHeading(QStringView trimmedLine);
    static bool isOrderedListItem(QStringView trimmedLine);
    static QStringList splitTableRow(QStringView line);
    static bool isTableSeparator(QStringView line);
};

} // namespace vantor

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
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

// Splits markdown into a flat list of blocks in one forward pass. Stateless;
// safe to call from any thread.
class MarkdownBlockParser
{
public:
    static constexpr int maxTableColumns = 12;
    static constexpr int maxTableRows = 200;

    static QList<MarkdownBlock> parse(const QString &text);

    // Single-line tests, exposed for tests.
    static QString trimmed(QStringView line);
    static bool isHorizontalRule(QStringView trimmedLine);
    static std::optional<std::pair<int, QString>> parseHeading(QStringView trimmedLine);
    static bool isOrderedListItem(QStringView trimmedLine);
    static QStringList splitTableRow(QStringView line);
    static bool isTableSeparator(QStringView line);
};

} // namespace vantor

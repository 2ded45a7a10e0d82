/*
 * Guesses how tall a message will be from character counts and fixed pixel sizes, without laying
 * out any text. estimatedHeight is the entry point: columnsForWidth turns the width into a number
 * of text columns, the line counters wrap text at that number, and the lines are multiplied by a
 * line height. Parsed messages go through estimatedBlockHeight block by block, other text through
 * estimatedLineCount. Approval, attachment and citation heights are added on top. The functions
 * keep no state apart from a lookup table built on first use.
 */
#include "chat/messagelist/MessageHeightEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantor::MessageHeightEstimate {

namespace {

constexpr bool inRange(char32_t c, char32_t from, char32_t to)
{
    return c >= from && c <= to;
}

// `i` must be a valid index. A high surrogate at the very end is not a pair, so callers never step
// past the text.
bool isPair(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// Scalars of `text` (an unpaired surrogate counts as one).
qsizetype scalarCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (isPair(text, i))
            ++i;
    return count;
}

// Lines of a styled text's characters, read run by run without joining
// them (a piece may span runs).
double linesOf(const StyledText &text, int columns)
{
    // The divisions below need at least one column.
    columns = std::max(columns, 1);
    double total = 0;
    int width = 0;
    bool any = false;
    for (const StyledRun &run : text.runs) {
        const QStringView chars = run.text;
        qsizetype start = 0;
        while (true) {
            any = any || !chars.isEmpty();
            const qsizetype end = chars.indexOf(u'\n', start);
            // `width` carries over from the previous run, because only a newline ends a line. Runs
            // "ab" and "cd" make one piece of width 4, not two lines.
            width += displayWidth(chars.mid(start, end < 0 ? -1 : end - start));
            if (end < 0)
                break;
            // Rounds up, and an empty line still counts as one. Width 41 at 40 columns gives (41 +
            // 39) / 40 = 2.
            total += std::max((width + columns - 1) / columns, 1);
            width = 0;
            start = end + 1;
        }
    }
    if (!any)
        return 1;
    // The text after the last newline has not been counted yet. "a\n" therefore gives two lines.
    total += std::max((width + columns - 1) / columns, 1);
    return std::max(total, 1.0);
}

// Items past maxListItems add nothing. Gaps of 4 go between items only, and the final 8 is the gap
// below the block: three one-line items take 3 * 18 + 2 * 4 + 8 = 70, an empty list 8.
template<typename Items, typename TextOf>
double listHeight(const Items &items, int columns, TextOf textOf)
{
    const qsizetype shown = std::min(items.size(), maxListItems);
    double height = 0;
    for (qsizetype i = 0; i < shown; ++i) {
        height += linesOf(textOf(items.at(i)), columns) * 18;
        if (i + 1 < shown)
            height += 4;
    }
    return height + 8;
}

// Levels outside 1 to 6 take the nearest end, so 0 gives 24 and 9 gives 17.
double headingLineHeight(int level)
{
    static constexpr double heights[] = {24, 22, 20, 19, 18, 17};
    return heights[std::clamp(level, 1, 6) - 1];
}

} // namespace

// Nothing below 0x1100 may be wide: displayWidth skips such units without looking them up. A range
// added lower down would be ignored there.
bool isWide(char32_t c)
{
    return inRange(c, 0x1100, 0x115F) || inRange(c, 0x2E80, 0x303E) || inRange(c, 0x3041, 0x4DBF)
            || inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0xA000, 0xA4CF)
            || inRange(c, 0xAC00, 0xD7AF) || inRange(c, 0xF900, 0xFAFF)
            || inRange(c, 0xFE10, 0xFE6F) || inRange(c, 0xFF01, 0xFF60)
            || inRange(c, 0xFFE0, 0xFFE6) || inRange(c, 0x1B000, 0x1B0FF)
            || inRange(c, 0x20000, 0x2CEAF);
}

namespace {

// The wide flag of every code unit of the basic plane, one bit each.
const std::array<quint64, 1024> &wideUnits()
{
    // Built once, on the first call. The upper bits of a unit pick the word and the lower six the
    // bit, so 0x4E00 is bit 0 of word 312. Surrogates lie in no wide range and stay 0.
    static const std::array<quint64, 1024> table = [] {
        std::array<quint64, 1024> bits {};
        for (char32_t c = 0; c < 0x10000; ++c)
            if (isWide(c))
                bits[c >> 6] |= quint64(1) << (c & 63);
        return bits;
    }();
    return table;
}

} // namespace

// Starts from one column a unit and corrects: a wide unit adds one, a narrow surrogate pair takes
// one off, a wide pair already has its two. "a" followed by U+4E00 gives 3, U+1F600 alone gives 1.
int displayWidth(QStringView piece)
{
    // One column a code unit, corrected only where a unit is not plain.
    const qsizetype size = piece.size();
    const char16_t *units = piece.utf16();
    const std::array<quint64, 1024> &wide = wideUnits();
    qsizetype width = size;
    qsizetype i = 0;
    while (i < size) {
        // Skip plain units a block at a time (a loop the compiler vectorises).
        if (i + 16 <= size) {
            bool plain = true;
            for (int k = 0; k < 16; ++k)
                plain &= units[i + k] < 0x1100;
            if (plain) {
                i += 16;
                continue;
            }
        }
        const char16_t u = units[i];
        if (u >= 0x1100) {
            // An unpaired surrogate fails this test and falls through to the table, where it keeps
            // its single column.
            if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
                // Two units, one scalar.
                width += isWide(QChar::surrogateToUcs4(u, units[i + 1])) ? 0 : -1;
                ++i;
            } else if ((wide[u >> 6] >> (u & 63)) & 1) {
                width += 1;
            }
        }
        ++i;
    }
    return int(width);
}

bool exceedsUtf8Length(QStringView text, qsizetype limit)
{
    // Every code unit takes at least one byte, at most three.
    if (text.size() > limit)
        return true;
    // Only sizes between a third of the limit and the limit need the full count. A surrogate pair
    // keeps within the bound, with four bytes for two units.
    if (text.size() * 3 <= limit)
        return false;
    return utf8Length(text) > limit;
}

// The result is a view into `text` and must not outlive it. The limit counts scalars, so a pair is
// never split: "a", U+1F600, "b" cut at 2 yields three units.
QStringView scalarPrefix(QStringView text, qsizetype limit)
{
    // No more units than the limit: no more scalars either.
    if (text.size() <= limit)
        return text;
    qsizetype i = 0;
    for (qsizetype count = 0; count < limit && i < text.size(); ++count)
        i += isPair(text, i) ? 2 : 1;
    return text.first(i);
}

// Does for one plain string what linesOf does for runs. At 40 columns, 85 narrow characters and a
// trailing newline give 3 + 1 = 4.
double estimatedLineCount(QStringView text, int columns)
{
    if (text.isEmpty())
        return 1;
    columns = std::max(columns, 1);
    double total = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        const QStringView piece = text.mid(start, end < 0 ? -1 : end - start);
        const int width = displayWidth(piece);
        const int n = (width + columns - 1) / columns;
        total += n >= 1 ? n : 1;
        if (end < 0)
            break;
        start = end + 1;
    }
    return std::max(total, 1.0);
}

// The sums that end in 8 include the gap below the block, which estimatedHeight takes off again
// after the last one. A new block type without its own branch lands in the last one and gets 16.5.
double estimatedBlockHeight(const ParsedMarkdownBlock &block, int columns)
{
    using B = ParsedMarkdownBlock;
    return std::visit(
            [columns](const auto &value) -> double {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, B::Paragraph>) {
                    return linesOf(value.text, columns) * 18 + 8;
                } else if constexpr (std::is_same_v<T, B::Heading>) {
                    return linesOf(value.text, columns) * headingLineHeight(value.level)
                            + (value.level < 3 ? 4 : 2) + 8;
                } else if constexpr (std::is_same_v<T, B::CodeBlock>) {
                    // Code wraps earlier than prose and counts scalars, so wide characters are not
                    // doubled. At 60 columns `c` is 54, and a line of 55 scalars takes two rows: 2
                    // * 16 + 38 = 70.
                    const int c = std::max(columns - 6, 10);
                    double total = 0;
                    const QStringView code = value.code;
                    qsizetype start = 0;
                    while (true) {
                        const qsizetype end = code.indexOf(u'\n', start);
                        const qsizetype count =
                                scalarCount(code.mid(start, end < 0 ? -1 : end - start));
                        total += std::max<qsizetype>((count + c - 1) / c, 1);
                        if (end < 0)
                            break;
                        start = end + 1;
                    }
                    return std::max(total, 1.0) * 16 + 22 + 8 + 8;
                } else if constexpr (std::is_same_v<T, B::Blockquote>) {
                    return linesOf(value.text, columns) * 18 + 4 + 8;
                } else if constexpr (std::is_same_v<T, B::BulletList>) {
                    return listHeight(
                            value.items, std::max(columns - 3, 10),
                            [](const StyledText &item) -> const StyledText & { return item; });
                } else if constexpr (std::is_same_v<T, B::OrderedList>) {
                    return listHeight(value.items, std::max(columns - 4, 10),
                                      [](const ParsedOrderedListItem &item) -> const StyledText & {
                                          return item.text;
                                      });
                } else if constexpr (std::is_same_v<T, B::Table>) {
                    // Cell text has no influence, only the row count. Three rows give 75 + 25.5 +
                    // 1 + 8 = 109.5; the max keeps the separator term from going negative with no
                    // rows.
                    const double rows = double(value.rows.size());
                    return rows * 25 + 25.5 + std::max(rows - 1, 0.0) * 0.5 + 8;
                } else {
                    return 16.5;
                }
            },
            block.value);
}

double estimatedApprovalHeight(const ApprovalInfo &approval, int columns, bool resolved)
{
    const int c = std::max(columns - 6, 10);
    // Cutting first bounds the work for huge arguments. Newlines count as ordinary scalars here.
    const qsizetype n = scalarCount(scalarPrefix(approval.args, 200));
    const qsizetype lines = (n + c - 1) / c;
    double body;
    // Zero lines means empty arguments. Above eight lines the body stays at 128, which equals 8 *
    // 14 + 16.
    if (lines < 1)
        body = 30;
    else if (lines > 8)
        body = 128;
    else
        body = double(lines) * 14 + 16;
    return body + 60 + (resolved ? 20 + 16 : 28 + 24);
}

// One column per 8 pixels left after the fixed margins, never fewer than 20, even for a zero or
// negative width. A width of 800 gives 91 columns, or 87 when local.
int columnsForWidth(double tableWidth, bool local)
{
    const double usable = tableWidth - 32 - 28 - 12 - (local ? 32 : 0);
    return std::max(int(std::trunc(usable * 0.125)), 20);
}

qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    const qsizetype size = text.size();
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        // ASCII a block at a time.
        if (i + 16 <= size) {
            bool ascii = true;
            for (int k = 0; k < 16; ++k)
                ascii &= units[i + k] < 0x80;
            if (ascii) {
                bytes += 16;
                // The loop's own increment adds the sixteenth.
                i += 15;
                continue;
            }
        }
        const char16_t u = text[i].unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < size
                 && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3; // a lone surrogate is written as the replacement character
    }
    return bytes;
}

// `in.message` must not be null. `draft`, `rendered` and `isApprovalResolved` may be unset.
double estimatedHeight(const Inputs &in)
{
    const Message &message = *in.message;
    const bool local = message.author.id == u"local";
    const int columns = columnsForWidth(in.tableWidth, local);
    const bool isLong = exceedsUtf8Length(message.content, longContentBytes);
    const bool manyBlocks = in.rendered && in.rendered->blocks.size() > maxBlocks;

    double height = 0;
    if (local) {
        if (in.draft) {
            const double lines = estimatedLineCount(*in.draft, columns);
            // Three lines give 60 + 80 = 140, and growth stops at ten. This returns at once, so
            // attachments, actions and citations add nothing to a draft.
            const double h = lines <= 1 ? 100 : std::min(lines, 10.0) * 20 + 16 + 24 + 8 + 32;
            return std::max(minimumHeight, h);
        }
        const double lines = estimatedLineCount(message.content, columns);
        height = lines > 10 ? 294 : std::max(18.0, lines * 20) + 16 + 24 + 4 + 22;
    } else {
        double body = 0;
        if (!in.rendered) {
            const QStringView text = isLong ? scalarPrefix(message.content, longContentBytes)
                                            : QStringView(message.content);
            // Without parsed blocks the raw text stands in, capped at 120 lines, or 2160 pixels.
            body = std::min(estimatedLineCount(text, columns), 120.0) * 18;
        } else if (!in.rendered->blocks.isEmpty()) {
            const qsizetype counted = std::min(in.rendered->blocks.size(), maxBlocks);
            for (qsizetype i = 0; i < counted; ++i)
                body += estimatedBlockHeight(in.rendered->blocks.at(i), columns);
            // Safe from going below zero only because an empty block list never gets here.
            body -= 8;
        }
        height = std::max(18.0, body) + 48 + 8 + 22;
    }

    if (message.agentAction) {
        const AgentAction &action = *message.agentAction;
        if (action.type == AgentAction::ActionType::approval && action.approval) {
            // Without a callback the approval counts as unresolved.
            const bool resolved =
                    in.isApprovalResolved && in.isApprovalResolved(action.approval->requestID);
            height += estimatedApprovalHeight(*action.approval, columns, resolved);
        } else {
            height += 32;
        }
        if (!local)
            height += 8;
    }

    if (message.attachments && !message.attachments->isEmpty()) {
        qsizetype images = 0;
        for (const Attachment &attachment : *message.attachments)
            images += attachment.kind == Attachment::Kind::image ? 1 : 0;
        // A flat amount, however many images there are; files add 36 each.
        if (images > 0)
            height += 210;
        const qsizetype files = message.attachments->size() - images;
        if (files > 0)
            height += double(files) * 36 + 6;
    }

    // Added once, even when both conditions hold.
    if (isLong || manyBlocks)
        height += 28;
    if (in.citationCount > 0)
        height += 30 + (local ? 4 : 8);
    return std::max(minimumHeight, height);
}

} // namespace vantor::MessageHeightEstimate

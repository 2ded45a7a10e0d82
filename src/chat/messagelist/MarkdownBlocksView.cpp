/*
 * Lays out and paints parsed markdown blocks, reports the height they need and opens the links in
 * them. Measuring and placing share one path, layoutBlock: with a null Ops it only returns a
 * height, with an Ops it also records text frames and shapes, so the implicit height and the
 * picture agree. Texts and their line layouts are cached by string key in m_texts and m_layouts.
 * The keys name positions rather than content and the texts carry their colours, so both caches
 * must be cleared when the blocks, theme or palette change. Painting, link lookup and the readable
 * text each run the layout again over these caches and work from the frames it yields.
 */
#include "chat/messagelist/MarkdownBlocksView.h"

#include "design/theme/Theme.h"
#include "platform/AppNotifications.h"

#include <QAccessible>
#include <QCursor>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <cmath>

namespace vantor {

namespace {

using B = ParsedMarkdownBlock;

QFont systemFont(double pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(int(pixelSize));
    font.setWeight(weight);
    return font;
}

QFont fixedFont(double pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(pixelSize));
    font.setWeight(weight);
    return font;
}

const QFont &bodyFont()
{
    static const QFont font = systemFont(14);
    return font;
}

const QFont &quoteFont()
{
    static const QFont font = [] {
        QFont f = systemFont(14);
        f.setItalic(true);
        return f;
    }();
    return font;
}

QFont headingFont(int level)
{
    static constexpr double sizes[] = {20, 18, 16, 15, 14, 13};
    // Levels outside 1 to 6 take the nearest size: level 0 gives 20 and level 9 gives 13.
    return systemFont(sizes[std::clamp(level, 1, 6) - 1], QFont::DemiBold);
}

const QFont &codeFont()
{
    static const QFont font = fixedFont(12);
    return font;
}

const QFont &codeLanguageFont()
{
    static const QFont font = fixedFont(10, QFont::Medium);
    return font;
}

const QFont &tableFont()
{
    static const QFont font = systemFont(12);
    return font;
}

const QFont &tableHeaderFont()
{
    static const QFont font = systemFont(12, QFont::DemiBold);
    return font;
}

design::Theme &theme()
{
    return design::Theme::shared();
}

QColor withAlpha(QColor color, double alpha)
{
    // Scales the alpha the colour already has: a colour at 0.5 with a factor of 0.4 ends at 0.2.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// The key alone addresses both caches, so each kind of text needs a tag of its own. Block 3 as a
// paragraph is "p3".
QString indexKey(const char *tag, qsizetype block)
{
    return QLatin1StringView(tag) + QString::number(block);
}

QString indexKey(const char *tag, qsizetype block, qsizetype item)
{
    // The underscore keeps the numbers apart: item 12 of block 1 is "bl1_12" and item 2 of block
    // 11 is "bl11_2", which would otherwise both read "bl112".
    return indexKey(tag, block) + u'_' + QString::number(item);
}

QString indexKey(const char *tag, qsizetype block, qsizetype row, qsizetype column)
{
    return indexKey(tag, block, row) + u'_' + QString::number(column);
}

} // namespace

MarkdownBlocksView::MarkdownBlocksView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    // Queued, with this item as the context: a change delivered after the
    // item is gone reaches no one.
    connect(
            &platform::AppNotifications::shared(), &platform::AppNotifications::vdThemeDidChange,
            this,
            [this] {
                // Colours are baked into the cached formats, so a repaint alone would show the old
                // ones. The fonts don't come from the theme, so the height is not measured again.
                clearCaches();
                requestRepaint();
            },
            Qt::QueuedConnection);
    connect(
            &theme(), &design::Theme::paletteChanged, this,
            [this] {
                clearCaches();
                requestRepaint();
            },
            Qt::QueuedConnection);
    updateImplicitHeight();
}

MarkdownBlocksView::~MarkdownBlocksView() = default;

QVariant MarkdownBlocksView::blocksVariant() const
{
    return QVariant::fromValue(m_blocks);
}

void MarkdownBlocksView::setBlocksVariant(const QVariant &value)
{
    // A value that can't be converted gives an empty list, which empties the view.
    setBlocks(value.value<QList<ParsedMarkdownBlock>>());
}

void MarkdownBlocksView::setBlocks(const QList<ParsedMarkdownBlock> &blocks)
{
    // An equal list keeps the caches and sends no signal, so setting the same blocks again costs
    // only the comparison.
    if (blocks == m_blocks)
        return;
    m_blocks = blocks;
    // Must come before measuring: the new first paragraph has the same key "p0" as the old one and
    // would get its text and height. The signal goes last, so its handlers already see the new
    // implicit height.
    clearCaches();
    updateImplicitHeight();
    requestRepaint();
    Q_EMIT blocksChanged();
}

void MarkdownBlocksView::clearCaches()
{
    // The two go together. A layout copies its text when it is made and is not compared with it
    // later, so clearing only the texts would keep the old words on screen.
    m_texts.clear();
    m_layouts.clear();
}

void MarkdownBlocksView::requestRepaint()
{
    ++m_repaintRequests;
    update();
}

void MarkdownBlocksView::updateImplicitHeight()
{
    setImplicitWidth(defaultFittingWidth);
    // Before the item has a width, -1 makes fittingHeight fall back to the default width.
    setImplicitHeight(fittingHeight(width() > 0 ? width() : -1));
}

void MarkdownBlocksView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only the width affects line breaks. Setting the implicit height can change the item's height
    // and lead back here, and this test ends that round because the width is the same. Changes of
    // up to half a unit, such as 300 to 300.4, are ignored too.
    if (std::abs(newGeometry.width() - oldGeometry.width()) > 0.5) {
        updateImplicitHeight();
        requestRepaint();
    }
}

const MarkdownBlocksView::Text &MarkdownBlocksView::text(const QString &key,
                                                         const std::function<Text()> &make)
{
    // The maker runs only on a miss; later calls get the first result even if their maker would
    // style it differently. The returned reference points into the cache, so callers use it before
    // the next insertion or clear.
    auto it = m_texts.find(key);
    if (it == m_texts.end())
        it = m_texts.insert(key, make());
    return *it;
}

MarkdownBlocksView::Layout &MarkdownBlocksView::layoutFor(const QString &key, const Text &text,
                                                          double width)
{
    // Creates an empty entry for a new key; its null layout marks it as not built yet. Building
    // happens once per key, while breaking lines is repeated whenever the width differs from the
    // last one.
    Layout &entry = m_layouts[key];
    if (!entry.layout) {
        // A layout breaks lines only at the line separator.
        QString laidOut = text.text;
        // One character replaces one character, so the offsets in the formats and links still fit
        // the laid out text.
        laidOut.replace(u'\n', QChar::LineSeparator);
        entry.layout = std::make_shared<QTextLayout>(laidOut, text.font);
        QTextOption option(text.alignment);
        // Breaks inside a word only when the word is too long for a line, so long addresses and
        // code stay within the width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        entry.layout->setTextOption(option);
        entry.layout->setFormats(text.formats);
        entry.layout->setCacheEnabled(true);
        ++m_layoutsCreated;
    }
    // An entry holds the lines for one width at a time. Measuring and then painting at the same
    // width breaks the lines once; alternating between two widths breaks them on each call.
    if (entry.width != width) {
        QTextLayout &layout = *entry.layout;
        layout.beginLayout();
        double y = 0;
        while (true) {
            QTextLine line = layout.createLine();
            // Qt returns an invalid line once the text is used up, which ends the loop.
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(width, 1.0));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        entry.width = width;
        // Rounded up to whole units: three lines of 16.5 make 49.5, stored as 50.
        entry.height = std::ceil(y);
    }
    return entry;
}

double MarkdownBlocksView::frameHeight(const QString &key, const std::function<Text()> &make,
                                       double width)
{
    const Text &t = text(key, make);
    // Empty text has no height and gets no layout; addFrame then drops its frame because of the
    // zero height.
    if (t.text.isEmpty())
        return 0;
    return layoutFor(key, t, width).height;
}

double MarkdownBlocksView::textHeight(const QString &key, double width)
{
    // Only looks up a text that has already been made: an unknown key gives 0 and creates nothing.
    const auto it = m_texts.constFind(key);
    if (it == m_texts.cend() || it->text.isEmpty())
        return 0;
    return layoutFor(key, *it, width).height;
}

namespace {

// A block's styled text as a layout's text and formats: every run carries
// its whole font and colour, so ranges never need merging.
std::function<void(const StyledText &, const QFont &, const QColor &, QString &,
                   QList<QTextLayout::FormatRange> &,
                   QList<std::pair<std::pair<int, int>, QString>> &)>
        styledFormats = [](const StyledText &styled, const QFont &base, const QColor &color,
                           QString &out, QList<QTextLayout::FormatRange> &formats,
                           QList<std::pair<std::pair<int, int>, QString>> &links) {
            for (const StyledRun &run : styled.runs) {
                if (run.text.isEmpty())
                    continue;
                QFont font = base;
                if (run.has(InlineStyle::Strong))
                    font.setBold(true);
                if (run.has(InlineStyle::Emphasis))
                    font.setItalic(true);
                if (run.has(InlineStyle::Code)) {
                    // Code replaces the font instead of adjusting it, so an italic set above is
                    // lost and bold has to be applied again. Strikethrough is set after this step
                    // and therefore also works on code.
                    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                    font.setPixelSize(base.pixelSize());
                    font.setWeight(run.has(InlineStyle::Strong) ? QFont::Bold : QFont::Normal);
                }
                if (run.has(InlineStyle::Strikethrough))
                    font.setStrikeOut(true);
                QTextCharFormat format;
                format.setFont(font);
                format.setForeground(color);
                // Offsets count from the start of the joined text, and a link's end is exclusive.
                // With "ab " already in place, a linked run "cd" starts at 3 and is stored as the
                // range 3 to 5.
                const int start = int(out.size());
                out += run.text;
                if (!run.link.isEmpty()) {
                    // Overrides the caller's colour, so links have the accent colour in headings
                    // and quotes as well.
                    format.setForeground(design::Theme::shared().vdAccent());
                    format.setFontUnderline(true);
                    links.append({{start, int(out.size())}, run.link});
                }
                formats.append({start, int(run.text.size()), format});
            }
        };

} // namespace

double MarkdownBlocksView::layoutBlock(qsizetype index, double top, double width, Ops *ops)
{
    // The index must be valid, which measureBlock checks and the other callers ensure by their
    // loops. `top` only places frames and shapes; the returned height doesn't depend on it and
    // leaves out the spacing between blocks, which callers add.
    const B &block = m_blocks.at(index);
    // This and `plain` below return makers that hold copies of their arguments. They run only when
    // the key is not cached yet, so a repeated pass does no styling.
    const auto styled = [](const StyledText &value, QFont font, QColor color) {
        return [value, font, color]() {
            Text t;
            t.font = font;
            styledFormats(value, font, color, t.text, t.formats, t.links);
            return t;
        };
    };
    const auto plain = [](const QString &value, QFont font, QColor color,
                          Qt::Alignment alignment = Qt::AlignLeft) {
        return [value, font, color, alignment]() {
            Text t;
            t.text = value;
            t.font = font;
            t.alignment = alignment;
            QTextCharFormat format;
            format.setFont(font);
            format.setForeground(color);
            t.formats.append({0, int(value.size()), format});
            return t;
        };
    };

    if (const auto *p = std::get_if<B::Paragraph>(&block.value)) {
        const QString key = indexKey("p", index);
        const double h =
                frameHeight(key, styled(p->text, bodyFont(), theme().vdTextPrimary()), width);
        addFrame(ops, key, 0, top, width, h, true);
        return h;
    }
    if (const auto *heading = std::get_if<B::Heading>(&block.value)) {
        const QString key = indexKey("h", index);
        // Extra room above the text, counted in the returned height: 4 for levels 1 and 2, 2 for
        // the rest.
        const double gap = heading->level <= 2 ? 4 : 2;
        const double h = frameHeight(
                key, styled(heading->text, headingFont(heading->level), theme().vdTextPrimary()),
                width);
        addFrame(ops, key, 0, top + gap, width, h, true);
        return gap + h;
    }
    if (const auto *code = std::get_if<B::CodeBlock>(&block.value)) {
        const QString key = indexKey("code", index);
        // Leaves 10 on either side of the code, and never less than 1 for the text: a width of 200
        // gives 180.
        const double inner = std::max(width - 20, 1.0);
        const double h =
                frameHeight(key, plain(code->code, codeFont(), theme().vdTextPrimary()), inner);
        // Recorded before the block's frames so that the background is painted behind them.
        addShape(ops,
                 {Shape::RoundedFill, QRectF(0, top, width, h + 30), theme().vdSurfaceSecondary(),
                  6});
        if (code->language && !code->language->isEmpty()) {
            const QString languageKey = indexKey("clang", index);
            const double lh = frameHeight(
                    languageKey,
                    plain(*code->language, codeLanguageFont(), theme().vdTextSecondary()), inner);
            addFrame(ops, languageKey, 10, top + 6, inner, lh, false);
        }
        // The code starts 22 below the top whether or not there is a language line, and 8 remain
        // beneath it. Code 45 high gives a box of 75, with the text from 22 to 67.
        addFrame(ops, key, 10, top + 22, inner, h, false);
        return h + 30;
    }
    if (const auto *quote = std::get_if<B::Blockquote>(&block.value)) {
        const QString key = indexKey("bq", index);
        // The bar takes 3 and the gap after it 8.
        const double inner = std::max(width - 11, 1.0);
        const double h = frameHeight(
                key, styled(quote->text, quoteFont(), theme().vdTextSecondary()), inner);
        addShape(ops,
                 {Shape::RoundedFill, QRectF(0, top + 2, 3, h),
                  withAlpha(theme().vdTextSecondary(), 0.4), 1.5});
        addFrame(ops, key, 11, top, inner, h, true);
        // The bar is as high as the text but sits 2 lower, so 4 extra leave 2 above and 2 below
        // it.
        return h + 4;
    }
    if (std::holds_alternative<B::BulletList>(block.value))
        return layoutList(index, false, top, width, ops);
    if (std::holds_alternative<B::OrderedList>(block.value))
        return layoutList(index, true, top, width, ops);
    if (const auto *table = std::get_if<B::Table>(&block.value))
        return layoutTable(*table, index, top, width, ops);
    // A horizontal rule.
    addShape(ops,
             {Shape::Line, QRectF(0, top + 4, width, 0), withAlpha(theme().vdBorderColor(), 0.5),
              0});
    return 8.5;
}

double MarkdownBlocksView::layoutList(qsizetype index, bool ordered, double top, double width,
                                      Ops *ops)
{
    const B &block = m_blocks.at(index);
    QList<StyledText> items;
    QList<qint64> numbers;
    if (ordered) {
        for (const ParsedOrderedListItem &item : std::get<B::OrderedList>(block.value).items) {
            items.append(item.text);
            numbers.append(item.index);
        }
    } else {
        items = std::get<B::BulletList>(block.value).items;
    }
    if (items.isEmpty())
        return 0;
    // Marks get a column 20 wide. Numbers are right aligned in it and need a gap of 6 before the
    // text; bullets are left aligned and already have room to their right.
    const double textX = ordered ? 26 : 20;
    const double textWidth = std::max(width - textX, 1.0);
    const qsizetype shown = std::min(items.size(), maxListItems);
    double y = top;
    for (qsizetype j = 0; j < shown; ++j) {
        // Spacing goes between items only: three items of 17 give 3 × 17 + 2 × 4 = 59.
        if (j > 0)
            y += 4;
        const QString markKey = indexKey(ordered ? "onum" : "bdot", index, j);
        // Uses the number stored with the item rather than its position, so a list that starts at
        // 5 is shown from 5.
        const QString mark = ordered ? QString::number(numbers.at(j)) + u'.' : QStringLiteral("•");
        const QColor secondary = theme().vdTextSecondary();
        const QFont font = bodyFont();
        const Qt::Alignment alignment = ordered ? Qt::AlignRight : Qt::AlignLeft;
        const double markHeight = frameHeight(
                markKey,
                [mark, font, secondary, alignment] {
                    Text t;
                    t.text = mark;
                    t.font = font;
                    t.alignment = alignment;
                    QTextCharFormat format;
                    format.setFont(font);
                    format.setForeground(secondary);
                    t.formats.append({0, int(mark.size()), format});
                    return t;
                },
                20);
        addFrame(ops, markKey, 0, y, 20, markHeight, false);

        const QString itemKey = indexKey(ordered ? "ol" : "bl", index, j);
        const StyledText value = items.at(j);
        const QColor primary = theme().vdTextPrimary();
        const double h = frameHeight(
                itemKey,
                [value, font, primary] {
                    Text t;
                    t.font = font;
                    styledFormats(value, font, primary, t.text, t.formats, t.links);
                    return t;
                },
                textWidth);
        addFrame(ops, itemKey, textX, y, textWidth, h, true);
        // The item's text alone decides how far the next item moves down; the height of the mark
        // is not counted.
        y += h;
    }
    // A single line stands for the items past the limit: three items too many are reported as 3.
    // It is part of the height, so measuring and painting must both pass through here.
    if (items.size() > maxListItems) {
        y += 4;
        const QString key = indexKey(ordered ? "olmore" : "blmore", index);
        const QString line = qtTrId("%1 more items…").arg(items.size() - maxListItems);
        const QFont font = tableFont();
        const QColor accent = theme().vdAccent();
        const double h = frameHeight(
                key,
                [line, font, accent] {
                    Text t;
                    t.text = line;
                    t.font = font;
                    QTextCharFormat format;
                    format.setFont(font);
                    format.setForeground(accent);
                    t.formats.append({0, int(line.size()), format});
                    return t;
                },
                textWidth);
        addFrame(ops, key, textX, y, textWidth, h, false);
        y += h;
    }
    return y - top;
}

double MarkdownBlocksView::tableRowHeight()
{
    const QFontMetricsF metrics(tableFont());
    // Qt's descent is positive, unlike the typographic convention.
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading()) + 10;
}

double MarkdownBlocksView::tableHeight(qsizetype rows, double rowHeight)
{
    // Adds up the rows, the header, the line under the header and the lines between rows. With 3
    // rows of 25 that is 75 + 25 + 0.5 + 1 = 101.5; with no rows it is 25.5. layoutTable steps
    // down by the same amounts, so a change here has to be made there too.
    return rowHeight * double(rows) + rowHeight + 0.5
            + 0.5 * double(std::max<qsizetype>(rows - 1, 0));
}

QList<double> MarkdownBlocksView::tableColumnWidths(const QList<double> &natural, double width)
{
    double total = 0;
    for (double value : natural)
        total += value;
    QList<double> widths;
    widths.reserve(natural.size());
    if (natural.isEmpty())
        return widths;
    for (double value : natural) {
        // Spare width is shared equally, while missing width is taken in proportion. Natural
        // widths 60 and 100 in 200 become 80 and 120; 100 and 300 in 200 become 50 and 150. Both
        // ways the columns fill the width exactly.
        if (total <= width)
            widths.append(value + (width - total) / double(natural.size()));
        else
            widths.append(value * width / total);
    }
    return widths;
}

double MarkdownBlocksView::layoutTable(const B::Table &table, qsizetype index, double top,
                                       double width, Ops *ops)
{
    const qsizetype columns = table.header.size();
    // Without header cells there is nothing to draw: measured alike, 0 high.
    if (columns == 0)
        return 0;
    const qsizetype rows = table.rows.size();
    const double rowHeight = tableRowHeight();
    const double height = tableHeight(rows, rowHeight);
    // The height depends only on the number of rows and the font, so measuring stops here without
    // making any cell's text.
    if (!ops)
        return height;

    const auto cellText = [](const StyledText &value, QFont font, QColor color) {
        return [value, font, color] {
            Text t;
            t.font = font;
            styledFormats(value, font, color, t.text, t.formats, t.links);
            return t;
        };
    };
    const QColor primary = theme().vdTextPrimary();
    QList<double> natural(columns, 0);
    QList<QString> keys;
    const auto measureCell = [&](const QString &key, const StyledText &value, const QFont &font,
                                 qsizetype column) {
        // Also fills the text cache, which placeCell reads later, so all cells have to be measured
        // before the first is placed.
        const Text &t = text(key, cellText(value, font, primary));
        double lineWidth = 0;
        for (const QTextLayout::FormatRange &range : t.formats)
            lineWidth += QFontMetricsF(range.format.font())
                                 .horizontalAdvance(t.text.mid(range.start, range.length));
        // Each run is measured in its own font, since bold or code differs in width from plain
        // text. The 16 is padding of 8 on each side: a text 40.3 wide asks for 41 + 16 = 57.
        natural[column] = std::max(natural[column], std::ceil(lineWidth) + 16);
    };
    for (qsizetype c = 0; c < columns; ++c)
        measureCell(indexKey("th", index, c), table.header.at(c), tableHeaderFont(), c);
    // The header sets the number of columns: a shorter row leaves its last cells blank, and cells
    // beyond the header are not shown.
    for (qsizetype r = 0; r < rows; ++r)
        for (qsizetype c = 0; c < columns && c < table.rows.at(r).size(); ++c)
            measureCell(indexKey("td", index, r, c), table.rows.at(r).at(c), tableFont(), c);
    const QList<double> widths = tableColumnWidths(natural, width);
    QList<double> xs;
    double x = 0;
    for (double w : widths) {
        xs.append(x);
        x += w;
    }
    const QColor grid = withAlpha(theme().vdBorderColor(), 0.5);
    const QRectF outline(0, top, width, height);
    // Everything up to the matching ClipEnd is cut to the rounded outline, so the header's fill
    // and the grid lines don't stick out at the corners. The two must stay paired, because paint
    // saves the painter's state at one and restores it at the other.
    addShape(ops, {Shape::ClipStart, outline, {}, 6});
    addShape(ops, {Shape::Fill, QRectF(0, top, width, rowHeight), theme().vdSurfaceSecondary(), 0});
    const auto placeCell = [&](const QString &key, qsizetype c, double rowTop) {
        const auto it = m_texts.constFind(key);
        if (it == m_texts.cend() || it->text.isEmpty())
            return;
        const double cellWidth = std::max(widths.at(c) - 16, 1.0);
        const double h = layoutFor(key, *it, cellWidth).height;
        // Rows have a fixed height, so text that wraps further than its row is cut off at the
        // cell's rectangle instead of running into the next row.
        addFrame(ops, key, xs.at(c) + 8, rowTop + 5, cellWidth, h, false,
                 QRectF(xs.at(c), rowTop, widths.at(c), rowHeight));
    };
    for (qsizetype c = 0; c < columns; ++c)
        placeCell(indexKey("th", index, c), c, top);
    addShape(ops, {Shape::Fill, QRectF(0, top + rowHeight, width, 0.5), grid, 0});
    double y = top + rowHeight + 0.5;
    for (qsizetype r = 0; r < rows; ++r) {
        for (qsizetype c = 0; c < columns && c < table.rows.at(r).size(); ++c)
            placeCell(indexKey("td", index, r, c), c, y);
        y += rowHeight;
        // The last row gets no line below it, in step with tableHeight; the outline closes the
        // table there.
        if (r + 1 < rows) {
            addShape(ops, {Shape::Fill, QRectF(0, y, width, 0.5), grid, 0});
            y += 0.5;
        }
    }
    for (qsizetype c = 0; c + 1 < columns; ++c)
        addShape(ops, {Shape::Fill, QRectF(xs.at(c) + widths.at(c), top, 0.5, height), grid, 0});
    // The clip ends before the border is drawn, since the border is centred on the outline and its
    // outer half would be cut away.
    addShape(ops, {Shape::ClipEnd, outline, {}, 6});
    addShape(ops, {Shape::RoundedStroke, outline, theme().vdBorderColor(), 6});
    return height;
}

void MarkdownBlocksView::addFrame(Ops *ops, const QString &key, double x, double y, double w,
                                  double h, bool linkable, std::optional<QRectF> clip)
{
    // A null Ops means a measuring pass. Empty texts have a height of 0 and leave no frame either.
    if (!ops || h <= 0)
        return;
    Frame frame;
    frame.key = key;
    // The text must already be cached under this key, which frameHeight or measureCell has seen to
    // by now.
    frame.text = m_texts.value(key).text;
    frame.rect = QRectF(x, y, w, h);
    frame.linkable = linkable;
    frame.clip = clip;
    ops->frames.append(frame);
}

void MarkdownBlocksView::addShape(Ops *ops, Shape shape)
{
    // Stores how many frames came before the shape, which fixes its place in the painting order. A
    // shape added after two frames gets 2 and is painted before the frame with index 2, thus over
    // the first two.
    if (ops)
        ops->shapes.append({ops->frames.size(), shape});
}

double MarkdownBlocksView::measureBlock(qsizetype index, double width)
{
    if (index < 0 || index >= m_blocks.size())
        return 0;
    return layoutBlock(index, 0, width, nullptr);
}

double MarkdownBlocksView::fittingHeight(double width)
{
    if (width <= 0)
        width = defaultFittingWidth;
    double height = 0;
    // Spacing comes before each block but the first: heights of 20, 30 and 40 add up to 90 plus
    // two spacings.
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        height += measureBlock(i, width) + (i > 0 ? blockSpacing : 0);
    // A view without blocks still has a height of 1.
    return std::max(height, 1.0);
}

QList<double> MarkdownBlocksView::blockTops(double width)
{
    QList<double> tops;
    double top = 0;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        // Uses the same steps as frames and paint, so at the same width these positions match what
        // is drawn.
        tops.append(top);
        top += measureBlock(i, width) + blockSpacing;
    }
    return tops;
}

QList<MarkdownBlocksView::Frame> MarkdownBlocksView::frames(double width)
{
    Ops ops;
    double top = 0;
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        top += layoutBlock(i, top, width, &ops) + blockSpacing;
    return ops.frames;
}

QString MarkdownBlocksView::readableText()
{
    // Skips the layout work while no assistive technology is in use, so the result is then empty
    // even when there are blocks.
    if (!QAccessible::isActive())
        return {};
    QStringList lines;
    // One line per frame in layout order, so a list mark and its item's text are separate lines,
    // and a code block's language comes before the code.
    for (const Frame &frame : frames(width() > 0 ? width() : defaultFittingWidth)) {
        if (!frame.text.isEmpty())
            lines.append(frame.text);
    }
    return lines.join(u'\n');
}

void MarkdownBlocksView::paint(QPainter *painter)
{
    if (!painter || m_blocks.isEmpty())
        return;
    const double w = width();
    // Runs the layout at the item's exact width, which may differ slightly from the one measured
    // when geometryChange ignored a small change. It also makes sure the layouts drawn below exist
    // and are broken for this width.
    Ops ops;
    double top = 0;
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        top += layoutBlock(i, top, w, &ops) + blockSpacing;

    painter->setRenderHint(QPainter::Antialiasing, true);
    qsizetype shape = 0;
    const auto drawShapesBefore = [&](qsizetype frameIndex) {
        // `shape` only moves forward, so each shape is painted once, in the order it was recorded.
        // Those whose count is at most the frame's index go beneath that frame.
        while (shape < ops.shapes.size() && ops.shapes.at(shape).first <= frameIndex) {
            const Shape &s = ops.shapes.at(shape).second;
            switch (s.kind) {
            case Shape::Fill:
                painter->fillRect(s.rect, s.color);
                break;
            case Shape::RoundedFill: {
                QPainterPath path;
                path.addRoundedRect(s.rect, s.radius, s.radius);
                painter->fillPath(path, s.color);
                break;
            }
            case Shape::Line:
                painter->setPen(QPen(s.color, 0.5));
                painter->drawLine(s.rect.topLeft(), s.rect.topRight());
                break;
            case Shape::RoundedStroke:
                painter->setPen(QPen(s.color, 0.5));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(s.rect, s.radius, s.radius);
                break;
            case Shape::ClipStart: {
                // Left open on purpose until ClipEnd; the frames and shapes painted in between are
                // clipped as well.
                painter->save();
                QPainterPath path;
                path.addRoundedRect(s.rect, s.radius, s.radius);
                painter->setClipPath(path, Qt::IntersectClip);
                break;
            }
            case Shape::ClipEnd:
                painter->restore();
                break;
            }
            ++shape;
        }
    };
    for (qsizetype f = 0; f < ops.frames.size(); ++f) {
        drawShapesBefore(f);
        const Frame &frame = ops.frames.at(f);
        const auto it = m_layouts.find(frame.key);
        if (it == m_layouts.end() || !it->layout)
            continue;
        if (frame.clip) {
            painter->save();
            // Intersecting keeps the table's rounded clip in force, so a corner cell is cut by
            // both.
            painter->setClipRect(*frame.clip, Qt::IntersectClip);
        }
        it->layout->draw(painter, frame.rect.topLeft());
        if (frame.clip)
            painter->restore();
    }
    // Paints what follows the last frame, such as a table's closing lines, its ClipEnd and border.
    // When the blocks are only horizontal rules there are no frames at all, and everything is
    // painted here.
    drawShapesBefore(ops.frames.size() + 1);
}

std::optional<QUrl> MarkdownBlocksView::linkInFrame(const Frame &frame, QPointF point)
{
    if (!frame.linkable || frame.text.isEmpty())
        return std::nullopt;
    // The right and bottom edges are excluded, so a point on the border of two touching frames
    // belongs to just one of them.
    if (point.x() < frame.rect.left() || point.x() >= frame.rect.right()
        || point.y() < frame.rect.top() || point.y() >= frame.rect.bottom())
        return std::nullopt;
    const auto textIt = m_texts.constFind(frame.key);
    if (textIt == m_texts.cend() || textIt->links.isEmpty())
        return std::nullopt;
    // Returns the cached lines if they still have this width and breaks them again otherwise, so
    // the hit test works on the lines as laid out for this frame.
    Layout &entry = layoutFor(frame.key, *textIt, frame.rect.width());
    const QPointF local = point - frame.rect.topLeft();
    for (int i = 0; i < entry.layout->lineCount(); ++i) {
        const QTextLine line = entry.layout->lineAt(i);
        if (local.y() < line.y() || local.y() > line.y() + line.height())
            continue;
        // Uses the width of the text itself, so the empty space after a short line doesn't count
        // as part of a link at its end.
        if (local.x() < line.x() || local.x() > line.x() + line.naturalTextWidth())
            continue;
        // Asks for the character under the point, not the nearest gap between two. Otherwise the
        // right half of a link's last letter would count as the position after the link.
        const int cursor = line.xToCursor(local.x() - line.x(), QTextLine::CursorOnCharacter);
        if (cursor < 0 || cursor >= textIt->text.size())
            return std::nullopt;
        for (const auto &link : textIt->links) {
            // The end is exclusive: a link stored as 3 to 5 is hit at positions 3 and 4.
            if (cursor >= link.first.first && cursor < link.first.second) {
                // Strict mode rejects malformed addresses instead of repairing them. A relative
                // link such as "notes.md" parses but has no scheme, so it gives no link.
                const QUrl url(link.second, QUrl::StrictMode);
                if (!url.isValid() || url.scheme().isEmpty())
                    return std::nullopt;
                return url;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QUrl> MarkdownBlocksView::linkAt(QPointF point)
{
    // Lays the blocks out again for each lookup, hover moves included; the cached texts and line
    // breaks keep this cheap while the width stays the same.
    const QList<Frame> laidOut = frames(width());
    for (const Frame &frame : laidOut) {
        if (point.y() >= frame.rect.top() && point.y() < frame.rect.bottom()
            && point.x() >= frame.rect.left() && point.x() < frame.rect.right())
            return linkInFrame(frame, point);
    }
    return std::nullopt;
}

void MarkdownBlocksView::hoverMoveEvent(QHoverEvent *event)
{
    const auto link = linkAt(event->position());
    // The same test as for a click, so the hand appears only over links that a click would open.
    setCursor(link && isOpenableLink(link->toString()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MarkdownBlocksView::hoverLeaveEvent(QHoverEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void MarkdownBlocksView::mousePressEvent(QMouseEvent *event)
{
    const auto link = linkAt(event->position());
    // Remembered for the release, which Qt delivers to this item only if it accepted the press.
    m_pressedOnLink = link && isOpenableLink(link->toString());
    // Ignored presses fall through to the row (its menu, selection).
    event->setAccepted(m_pressedOnLink);
}

void MarkdownBlocksView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressedOnLink)
        return;
    // Reset before the checks below, so a release that opens nothing leaves no state behind for
    // the next one.
    m_pressedOnLink = false;
    // Looked up again at the point of release, so moving off the link before letting go cancels
    // the click.
    const auto link = linkAt(event->position());
    // The same rule as the web transcript: only web links open; others do
    // nothing.
    if (!link || !isOpenableLink(link->toString()))
        return;
    Q_EMIT linkActivated(*link);
    QDesktopServices::openUrl(*link);
}

} // namespace vantor

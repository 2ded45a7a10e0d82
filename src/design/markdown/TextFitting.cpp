/*
 * Measures styled text in a throwaway QTextDocument and uses the line counts and widths for
 * truncation and for sharing out column widths. The measuring functions go through setUp, which
 * turns the runs into markup and lays them out, so a count taken for a trial cut is comparable
 * with the count for the whole text. Truncation uses the first layout to bound where a cut can
 * fall, then lays out shortened candidates again. Column fitting is plain arithmetic on widths the
 * caller has already measured.
 */
#include "TextFitting.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace vantor {

namespace {

const QString ellipsis = QStringLiteral("\u2026");

void setUp(QTextDocument &doc, const StyledText &text, const QFont &font, qreal width)
{
    // The document's default margin would take room from the wrap width and add to the ideal
    // width.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(styledTextMarkup(text));
    doc.setTextWidth(width > 0 ? width : -1);
    doc.documentLayout()->documentSize(); // lays the document out
}

int lineCount(const QTextDocument &doc)
{
    int lines = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // An empty block still takes up a line on screen, so each block counts for at least one.
        if (const QTextLayout *layout = block.layout())
            lines += std::max(1, layout->lineCount());
    }
    return lines;
}

// The first `count` characters (UTF-16 units) of the text, styles kept.
StyledText prefix(const StyledText &text, qsizetype count)
{
    StyledText out;
    for (const StyledRun &run : text.runs) {
        if (count <= 0)
            break;
        // Works on a copy of the run, so a cut inside it keeps its styles and link: runs "abc" and
        // "def" with count 4 give "abc" and "d".
        StyledRun piece = run;
        if (piece.text.size() > count)
            piece.text.truncate(count);
        count -= piece.text.size();
        out.runs.append(std::move(piece));
    }
    return out;
}

StyledText withEllipsis(StyledText text)
{
    // Trailing white space before the ellipsis reads as a gap.
    while (!text.runs.isEmpty()) {
        QString &last = text.runs.last().text;
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
        if (!last.isEmpty())
            break;
        // A run left with nothing but white space goes entirely, and the trimming carries on into
        // the run before it.
        text.runs.removeLast();
    }
    // With no run left the ellipsis stands alone and unstyled; otherwise it joins the last run and
    // takes on its styles and link.
    if (text.runs.isEmpty())
        text.runs.append({ellipsis, 0, QString()});
    else
        text.runs.last().text += ellipsis;
    return text;
}

} // namespace

int styledLineCount(const StyledText &text, const QFont &font, qreal width)
{
    QTextDocument doc;
    setUp(doc, text, font, width);
    return lineCount(doc);
}

StyledText truncatedToLines(const StyledText &text, const QFont &font, qreal width, int maxLines)
{
    if (maxLines <= 0 || width <= 0)
        return text;
    QTextDocument doc;
    setUp(doc, text, font, width);
    if (lineCount(doc) <= maxLines)
        return text;

    // Cut points are grapheme boundaries up to the end of the last line
    // allowed; the longest prefix that still fits with its ellipsis wins.
    const QString plain = text.plainText();
    qsizetype limit = plain.size();
    int seen = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const int lines = std::max(1, layout ? layout->lineCount() : 0);
        if (seen + lines >= maxLines) {
            // Line of this block that is the last one allowed: with maxLines 3 and 2 lines already
            // seen, index 0, the block's first line.
            const int index = maxLines - seen - 1;
            const QTextLine line = layout ? layout->lineAt(index) : QTextLine();
            limit = block.position() + (line.isValid() ? line.textStart() + line.textLength() : 0);
            break;
        }
        seen += lines;
    }
    limit = std::min(limit, plain.size());

    QList<qsizetype> cuts {0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, plain);
    // The finder returns -1 past the end, which ends the loop as well as the limit does.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at <= limit;
         at = finder.toNextBoundary())
        cuts.append(at);

    qsizetype lo = 0, hi = cuts.size() - 1; // cuts[lo] always fits
    while (lo < hi) {
        // Rounds up so that the range shrinks each time: with lo 0 and hi 1, rounding down would
        // give mid 0 and lo would never move.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (styledLineCount(withEllipsis(prefix(text, cuts[mid])), font, width) <= maxLines)
            lo = mid;
        else
            hi = mid - 1;
    }
    return withEllipsis(prefix(text, cuts[lo]));
}

qreal styledNaturalWidth(const StyledText &text, const QFont &font)
{
    QTextDocument doc;
    setUp(doc, text, font, 0);
    return doc.idealWidth();
}

QList<qreal> fitColumnWidths(const QList<qreal> &natural, qreal available)
{
    const qsizetype columns = natural.size();
    QList<qreal> widths(columns, 0);
    if (columns == 0)
        return widths;
    available = std::max<qreal>(available, 0);
    const qreal total = std::accumulate(natural.begin(), natural.end(), qreal(0));
    if (total <= available) {
        const qreal extra = (available - total) / columns;
        for (qsizetype c = 0; c < columns; ++c)
            widths[c] = natural[c] + extra;
        return widths;
    }
    QList<qsizetype> order(columns);
    std::iota(order.begin(), order.end(), 0);
    // Going from narrowest to widest, each column that keeps its width leaves the others a share
    // at least as large, so once one exceeds the share all later ones do too. For natural widths
    // 50, 200, 300 and 350 available, the first keeps 50 and the other two get 150 each.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return natural[a] < natural[b]; });
    qreal remaining = available;
    for (qsizetype i = 0; i < columns; ++i) {
        const qreal share = remaining / (columns - i);
        const qsizetype c = order[i];
        if (natural[c] <= share) {
            widths[c] = natural[c];
            remaining -= natural[c];
        } else {
            for (qsizetype j = i; j < columns; ++j)
                widths[order[j]] = share;
            break;
        }
    }
    return widths;
}

} // namespace vantor

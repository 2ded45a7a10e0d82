/*
 * Turns styled texts into markup for the views, sizes table columns, and handles links and the
 * clipboard. The three markup methods end in styledTextMarkup(), which escapes the text, and
 * differ only in where their StyledText comes from. The methods share no state, so they can be
 * called in any order.
 */
#include "design/markdown/MarkdownSupport.h"

#include "design/markdown/ParsedMarkdown.h"
#include "design/markdown/TextFitting.h"
#include "platform/WebBrowser.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantor {

QString MarkdownSupport::markup(const QVariant &styled) const
{
    // The exact type is compared as well, because canConvert() alone also accepts a type that
    // merely has a conversion to StyledText.
    if (!styled.canConvert<StyledText>() || styled.metaType() != QMetaType::fromType<StyledText>())
        return QString();
    return styledTextMarkup(styled.value<StyledText>());
}

QString MarkdownSupport::inlineMarkup(const QString &content) const
{
    return styledTextMarkup(parseInlineMarkdown(content));
}

QString MarkdownSupport::limitedMarkup(const QVariant &styled, const QString &content,
                                       const QFont &font, qreal width, int maxLines) const
{
    const StyledText text = styled.metaType() == QMetaType::fromType<StyledText>()
            ? styled.value<StyledText>()
            : parseInlineMarkdown(content);
    return styledTextMarkup(truncatedToLines(text, font, width, maxLines));
}

QVariantList MarkdownSupport::tableColumnWidths(const MarkdownTableCells &table,
                                                const QFont &headerFont, const QFont &bodyFont,
                                                qreal padding, qreal available) const
{
    // Starts with one column even for an empty header, and a row longer than the header adds
    // columns. With padding 16, header cells 40 and 100 wide give 56 and 116; a body cell 60 wide
    // then raises the first to 76.
    QList<qreal> natural(std::max<qsizetype>(1, table.header.size()), padding);
    const auto measure = [&](const QList<StyledText> &cells, const QFont &font) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c >= natural.size())
                natural.append(padding);
            natural[c] = std::max(natural[c], styledNaturalWidth(cells[c], font) + padding);
        }
    };
    measure(table.header, headerFont);
    for (const QList<StyledText> &row : table.rows)
        measure(row, bodyFont);
    QVariantList widths;
    for (const qreal width : fitColumnWidths(natural, available))
        widths.append(width);
    return widths;
}

bool MarkdownSupport::openLink(const QString &url) const
{
    if (!vantor::isOpenableLink(url))
        return false;
    return platform::WebBrowser::shared().open(QUrl(url, QUrl::StrictMode));
}

bool MarkdownSupport::isOpenableLink(const QString &url) const
{
    // The qualifier selects the free function; without it the call would find this method and
    // recurse without end.
    return vantor::isOpenableLink(url);
}

void MarkdownSupport::copyText(const QString &text) const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace vantor

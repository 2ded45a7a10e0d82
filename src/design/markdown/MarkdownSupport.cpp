#include "design/markdown/MarkdownSupport.h"

#include "design/markdown/ParsedMarkdown.h"
#include "design/markdown/TextFitting.h"
#include "platform/WebBrowser.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantor {

QString MarkdownSupport::markup(const QVariant &styled) const
{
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

QVariantList MarkdownSupport::tableColumnWidths(const QVariantList &header,
                                                const QVariantList &rows, const QFont &headerFont,
                                                const QFont &bodyFont, qreal padding,
                                                qreal available) const
{
    QList<qreal> natural(std::max<qsizetype>(1, header.size()), padding);
    const auto measure = [&](const QVariantList &cells, const QFont &font) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c >= natural.size())
                natural.append(padding);
            if (cells[c].metaType() == QMetaType::fromType<StyledText>()) {
                const qreal width =
                        styledNaturalWidth(cells[c].value<StyledText>(), font) + padding;
                natural[c] = std::max(natural[c], width);
            }
        }
    };
    measure(header, headerFont);
    for (const QVariant &row : rows)
        measure(row.toList(), bodyFont);
    QVariantList widths;
    for (const qreal width : fitColumnWidths(natural, available))
        widths.append(width);
    return widths;
}

QVariantList MarkdownSupport::parseBlocks(const QString &text) const
{
    return blocksForView(ParsedMarkdownBlock::convert(MarkdownBlockParser::parse(text)));
}

bool MarkdownSupport::openLink(const QString &url) const
{
    if (!vantor::isOpenableLink(url))
        return false;
    return platform::WebBrowser::shared().open(QUrl(url, QUrl::StrictMode));
}

bool MarkdownSupport::isOpenableLink(const QString &url) const
{
    return vantor::isOpenableLink(url);
}

void MarkdownSupport::copyText(const QString &text) const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace vantor

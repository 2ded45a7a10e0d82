#include "design/markdown/MarkdownSupport.h"

#include "design/markdown/ParsedMarkdown.h"

#include <QClipboard>
#include <QDesktopServices>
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

QVariantList MarkdownSupport::parseBlocks(const QString &text) const
{
    return blocksForView(ParsedMarkdownBlock::convert(MarkdownBlockParser::parse(text)));
}

bool MarkdownSupport::openLink(const QString &url) const
{
    if (!vantor::isOpenableLink(url))
        return false;
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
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

#pragma once

#include "design/markdown/MarkdownBlockListModel.h"

#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

namespace vantor {

// What the markdown views need from C++: markup for styled texts (built by us
// with every input character escaped), block lists, the link-scheme check and
// the clipboard.
class MarkdownSupport : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Markdown)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Markup of a StyledText value; anything else gives an empty text.
    Q_INVOKABLE QString markup(const QVariant &styled) const;
    // Markup of a markdown text styled inline only.
    Q_INVOKABLE QString inlineMarkup(const QString &content) const;
    // Markup of `styled` (a StyledText value) or, when it is not one, of
    // `content` styled inline, cut with an ellipsis to at most `maxLines`
    // lines of `width` in `font`.
    Q_INVOKABLE QString limitedMarkup(const QVariant &styled, const QString &content,
                                      const QFont &font, qreal width, int maxLines) const;
    // Column widths filling `available` for a table's styled cells: each
    // column's content width plus `padding`, the wide ones sharing what is
    // left when they do not all fit. A list of numbers as variants: Qt
    // 6.4's QML compiler takes a returned QList<qreal> for a single number.
    Q_INVOKABLE QVariantList tableColumnWidths(const vantor::MarkdownTableCells &table,
                                               const QFont &headerFont, const QFont &bodyFont,
                                               qreal padding, qreal available) const;
    // Opens http and https links only.
    Q_INVOKABLE bool openLink(const QString &url) const;
    Q_INVOKABLE bool isOpenableLink(const QString &url) const;
    // Replaces everything on the clipboard with the text.
    Q_INVOKABLE void copyText(const QString &text) const;
};

} // namespace vantor

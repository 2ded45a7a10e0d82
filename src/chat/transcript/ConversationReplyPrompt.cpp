/*
 * Writes quoted passages and their comments as an XML block ahead of the prompt text, and takes
 * such a text apart again. stripReplies and parseAnnotations both find the block through blockEnd,
 * so they agree on where it stops. That search and the XML reader depend on compose having escaped
 * everything it puts between the tags.
 */
#include "chat/transcript/ConversationReplyPrompt.h"

#include <QXmlStreamReader>

namespace vantor::ConversationReplyPrompt {

namespace {

// A passage that literally contains "&lt;" is written as "&amp;lt;" and so reads back as it was,
// not as "<".
void appendEscaped(QString &out, const QString &text)
{
    QString escaped = text;
    // The ampersand first, so the entities made next are not escaped again.
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    out.append(escaped);
}

// Where the block's closing tag ends, when the text carries a block.
std::optional<qsizetype> blockEnd(const QString &text)
{
    if (!text.startsWith(openingTag))
        return std::nullopt;
    const qsizetype at = text.indexOf(closingTag, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    // One past the closing tag: left() of this offset is the whole block and mid() is everything
    // after it.
    return at + closingTag.size();
}

} // namespace

QString composeFromAnchors(const QString &text, const QList<MessageTextAnchor> &anchors)
{
    QList<ConversationAnnotation> annotations;
    annotations.reserve(anchors.size());
    for (const MessageTextAnchor &anchor : anchors)
        annotations.append({anchor.selectedText, anchor.reply.value_or(QString())});
    return compose(text, annotations);
}

QString compose(const QString &text, const QList<ConversationAnnotation> &annotations)
{
    if (annotations.isEmpty())
        return text;
    QString out = openingTag + u'\n';
    for (qsizetype i = 0; i < annotations.size(); ++i) {
        // The opening tag already ends its line, so only the second and later replies need a
        // newline in front.
        if (i > 0)
            out.append(u'\n');
        out.append(u"<reply index=\"" + QString::number(i + 1) + u"\">\n<quote>");
        appendEscaped(out, annotations.at(i).selectedText);
        out.append(u"</quote>\n<comment>");
        appendEscaped(out, annotations.at(i).comment);
        out.append(u"</comment>\n</reply>");
    }
    out.append(u'\n' + closingTag + u"\n\n" + text);
    return out;
}

QString stripReplies(const QString &text)
{
    const auto end = blockEnd(text);
    if (!end)
        return text;
    // Trimming removes the blank line compose puts after the block, but also the message's own
    // outer whitespace: "  Looks good " comes back as "Looks good".
    return text.mid(*end).trimmed();
}

QList<ConversationAnnotation> parseAnnotations(const QString &text)
{
    const auto end = blockEnd(text);
    if (!end)
        return {};

    // QXmlStreamReader never loads external entities; character data may come
    // in several pieces (around entity references), each appended.
    QXmlStreamReader reader(text.left(*end).toUtf8());
    reader.setNamespaceProcessing(false);
    QString currentElement;
    QString quote;
    QString comment;
    QList<ConversationAnnotation> annotations;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            currentElement = reader.name().toString();
            // Both buffers are emptied for each reply, so one that lacks a quote or a comment does
            // not inherit the previous one's.
            if (currentElement == u"reply") {
                quote.clear();
                comment.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            // CDATA sections are skipped, so their text reaches neither the quote nor the comment.
            if (reader.isCDATA())
                break;
            if (currentElement == u"quote")
                quote.append(reader.text());
            else if (currentElement == u"comment")
                comment.append(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == u"reply" && (!quote.isEmpty() || !comment.isEmpty()))
                annotations.append({quote, comment});
            // With no current element, the newlines between a closing tag and the next opening one
            // are dropped instead of being added to a quote or comment.
            currentElement.clear();
            break;
        default:
            break;
        }
    }
    // All or nothing: an error late in the block also discards the replies already read.
    if (reader.hasError())
        return {};
    return annotations;
}

} // namespace vantor::ConversationReplyPrompt

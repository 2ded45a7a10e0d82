/*
 * Prepares a search hit's snippet for a text view: markdown can be stripped from the string, the
 * string is split at the match markers into runs, and the runs are written as escaped markup.
 * Stripping has to come before the split, because it works on the whole string and leaves the
 * markers in place for the split to find. The functions share no state apart from the constant
 * markers.
 */
#include "app/sidebar/SearchSnippet.h"

#include <QRegularExpression>

namespace vantor {

namespace {

const QString openMarker = QStringLiteral(">>>");
const QString closeMarker = QStringLiteral("<<<");

void appendRun(QList<SnippetRun> &runs, QStringView text, bool emphasised)
{
    // An empty stretch makes no run, so a snippet that starts with a marker has no blank run in
    // front.
    if (!text.isEmpty())
        runs.append({text.toString(), emphasised});
}

// Styled text knows these entities; escaping "&" first keeps every other
// character literal.
void appendStyledEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&apos;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

QList<SnippetRun> highlightedSnippet(const QString &snippet)
{
    QList<SnippetRun> runs;
    const QStringView all(snippet);
    qsizetype at = 0;
    while (at < all.size()) {
        const qsizetype open = all.indexOf(openMarker, at, Qt::CaseSensitive);
        if (open < 0)
            break;
        const qsizetype close =
                all.indexOf(closeMarker, open + openMarker.size(), Qt::CaseSensitive);
        // With no closing marker left, `at` still stands before the opening one, so the tail below
        // keeps that marker.
        if (close < 0)
            break;
        appendRun(runs, all.mid(at, open - at), false);
        const qsizetype start = open + openMarker.size();
        appendRun(runs, all.mid(start, close - start), true);
        // For ">>>ab<<<c" the opening marker is at 0 and the closing one at 5: "ab" is emphasised
        // and the search goes on at 8, with "c".
        at = close + closeMarker.size();
    }
    appendRun(runs, all.mid(at), false);
    return runs;
}

QString withoutMarkdown(const QString &snippet)
{
    // Each pattern is linear: no nested repetition. The match markers pass
    // through untouched, also inside a link's text.
    static const QRegularExpression image(uR"(!\[([^\]\n]*)\]\([^)\s]*\))"_qs);
    static const QRegularExpression link(uR"(\[([^\]\n]*)\]\([^)\s]*\))"_qs);
    // Headings, quotes and bullets at the start of a line.
    static const QRegularExpression lineMarks(uR"((^|\n)[ \t]*(?:#{1,6}|>|[-*+])[ \t]+)"_qs);
    // Emphasis and code marks; a lone "_" stays (it joins words).
    static const QRegularExpression inlineMarks(uR"(\*+|`+|~~|__)"_qs);
    static const QRegularExpression blanks(uR"(\s+)"_qs);
    QString text = snippet;
    // Images go before links: the link pattern also matches inside "![a](u)" and would leave "!a".
    text.replace(image, u"\\1"_qs);
    text.replace(link, u"\\1"_qs);
    text.replace(lineMarks, u"\\1"_qs);
    text.remove(inlineMarks);
    // White space is folded last, since the line marks above are found by their line breaks.
    text.replace(blanks, u" "_qs);
    return text.trimmed();
}

QString snippetMarkup(const QList<SnippetRun> &runs, const QColor &accent)
{
    // An invalid accent gives bold text without a font tag.
    const QString colour = accent.isValid() ? accent.name(QColor::HexRgb) : QString();
    QString out;
    for (const SnippetRun &run : runs) {
        if (!run.emphasised) {
            appendStyledEscaped(out, run.text);
            continue;
        }
        out += u"<b>";
        if (!colour.isEmpty())
            out += u"<font color=\"" + colour + u"\">";
        appendStyledEscaped(out, run.text);
        if (!colour.isEmpty())
            out += u"</font>";
        out += u"</b>";
    }
    return out;
}

} // namespace vantor

#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace vantor {

// One stretch of a search hit's snippet: the engine marks each matched
// stretch with ">>>" before and "<<<" after it.
struct SnippetRun
{
    QString text;
    bool emphasised = false;
    bool operator==(const SnippetRun &) const = default;
};

// The snippet as runs: the text around the marked stretches unstyled, each
// stretch emphasised, the markers gone. An opening marker without a closing
// one after it leaves the rest of the text unstyled and whole, markers
// included. Literal, case-sensitive search; linear in the snippet's length.
QList<SnippetRun> highlightedSnippet(const QString &snippet);

// The engine's snippet as a person reads the conversation, its match markers
// kept: the markdown marks gone (headings, quotes and bullets at a line's
// start, emphasis and code marks, images and links as their text), line
// breaks and runs of white space one blank, the ends trimmed.
QString withoutMarkdown(const QString &snippet);

// Styled-text markup of the runs for a text view: every character of the
// runs is escaped, so only the tags written here reach the view; emphasised
// runs are bold in `accent`.
QString snippetMarkup(const QList<SnippetRun> &runs, const QColor &accent);

} // namespace vantor

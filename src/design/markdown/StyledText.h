#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vantor {

// Inline presentation of one run of text.
enum class InlineStyle : unsigned {
    None = 0,
    Strong = 1 << 0,
    Emphasis = 1 << 1,
    Code = 1 << 2,
    Strikethrough = 1 << 3,
};

struct StyledRun
{
    QString text;
    unsigned styles = 0; // InlineStyle bits
    QString link;        // empty when the run is not a link

    bool has(InlineStyle s) const { return styles & unsigned(s); }
    bool operator==(const StyledRun &) const = default;
};

// Characters plus inline styling, as runs. Views draw it through our own
// markup (every character of the input escaped), never through HTML taken
// from the input.
struct StyledText
{
    QList<StyledRun> runs;

    static StyledText plain(const QString &text);
    QString plainText() const;
    bool operator==(const StyledText &) const = default;
};

// Styles inline markdown only (emphasis, strong emphasis, code spans, links,
// strikethrough). Block syntax stays literal; line feeds and runs of spaces
// stay as they are. Fails on text that cannot be shown as it is (unpaired
// surrogates).
std::optional<StyledText> tryParseInlineMarkdown(const QString &text);

// Never fails: text that cannot be styled comes back unstyled.
StyledText parseInlineMarkdown(const QString &text);
// The same for a stretch of a larger text, whose characters are copied only
// into the runs.
StyledText parseInlineMarkdownView(QStringView text);

// Links open only with these schemes.
bool isOpenableLink(const QString &url);

// Rich-text markup for a text view. Every character of the text and of link
// targets is escaped; only the tags written here reach the view.
QString styledTextMarkup(const StyledText &text);

} // namespace vantor

Q_DECLARE_TYPEINFO(vantor::StyledRun, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vantor::StyledText, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(vantor::StyledText)

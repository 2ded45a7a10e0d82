#pragma once

#include "StyledText.h"

#include <QFont>
#include <QList>

namespace vantor {

// Layout questions the markdown views ask of a styled text, answered with
// the same rich-text layout the views draw with (no document margin, wrap at
// word boundaries or anywhere).

// Number of lines the markup of `text` takes at `width`.
int styledLineCount(const StyledText &text, const QFont &font, qreal width);

// `text` cut so that it takes at most `maxLines` lines at `width`, ending in
// an ellipsis when anything was cut. Never cuts a character in two. A text
// that fits, a limit of 0 or less, or a width of 0 or less gives the text
// unchanged.
StyledText truncatedToLines(const StyledText &text, const QFont &font, qreal width, int maxLines);

// Width of the text's longest line when nothing wraps.
qreal styledNaturalWidth(const StyledText &text, const QFont &font);

// Column widths for a table of the given natural (content) widths filling
// `available`: when everything fits, each column gets its natural width and
// an equal share of what is left; otherwise narrow columns keep their width
// and the wide ones share the rest equally, so only they wrap.
QList<qreal> fitColumnWidths(const QList<qreal> &natural, qreal available);

} // namespace vantor

#pragma once

#include "core/Message.h"
#include "design/markdown/ParsedMarkdown.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace vantor::MessageHeightEstimate {

// The message table never lays a row out to learn its height: it predicts
// the message row's height from character counts alone, with fixed line
// heights, insets and 8 points per character column. East Asian wide and
// full-width characters take two columns. Work on very long messages is
// capped (20 blocks, 30 list items, 3000 characters, 200 of approval
// arguments). Characters are counted as Unicode scalars; no font is asked.

inline constexpr double minimumHeight = 44;
inline constexpr qsizetype longContentBytes = 3000;
inline constexpr qsizetype maxBlocks = 20;
inline constexpr qsizetype maxListItems = 30;

// Columns of a piece of text: 1 per scalar, 2 for a wide one.
int displayWidth(QStringView piece);
bool isWide(char32_t scalar);

// Lines of `text` at `columns` per line, split at every line feed with empty
// pieces kept; at least 1.
double estimatedLineCount(QStringView text, int columns);

double estimatedBlockHeight(const ParsedMarkdownBlock &block, int columns);

double estimatedApprovalHeight(const ApprovalInfo &approval, int columns, bool resolved);

// Columns for a table width: (width - 72, less 32 more for the user's own
// messages) / 8, at least 20.
int columnsForWidth(double tableWidth, bool local);

// The first `limit` scalars of `text`.
QStringView scalarPrefix(QStringView text, qsizetype limit);

// UTF-8 length of `text`, counted without converting it.
qsizetype utf8Length(QStringView text);
// Whether that length is above `limit`, mostly without counting.
bool exceedsUtf8Length(QStringView text, qsizetype limit);

struct Inputs
{
    const Message *message = nullptr;
    double tableWidth = 0;
    // The text of an open inline editor, when the row is being edited.
    std::optional<QString> draft;
    const ParsedMarkdown *rendered = nullptr;
    qsizetype citationCount = 0;
    std::function<bool(const QString &requestID)> isApprovalResolved;
};

// The row's height, never below 44.
double estimatedHeight(const Inputs &inputs);

} // namespace vantor::MessageHeightEstimate

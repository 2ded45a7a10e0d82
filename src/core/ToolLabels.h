#pragma once

#include <QString>
#include <QStringView>

namespace vantor {

// The label every tool view shows for a tool the engine names ("Reading file"
// for "file_read"). The English label is also its translation id. Names match
// exactly and case-sensitively; null for a name outside the table, which the
// views then show unchanged.
const char *toolLabelId(QStringView toolName);

// Tool arguments: read for their summary up to this many characters, and a
// summary shown up to the second.
inline constexpr qsizetype toolArgumentsReadLimit = 64 * 1024;
inline constexpr qsizetype toolArgumentTextLimit = 300;

// What a call works on, in words rather than as the JSON its arguments come
// in: the first question a question asks, else the first of its known
// arguments that is a text (a command, a path or an address, then the words
// of a description, a query, a name or a prompt), else each plain argument
// as "name: value" joined by " · "; the arguments themselves when they are
// not a JSON object. `isCode` tells a command, a path, an address or text
// that is not JSON from words. Every view that shows a call's arguments (a
// transcript's tool step, the island's activity line) reads them so.
struct ToolArgumentReading
{
    QString text;
    bool isCode = false;
    bool operator==(const ToolArgumentReading &) const = default;
};
ToolArgumentReading toolArgumentReading(const QString &arguments);

} // namespace vantor

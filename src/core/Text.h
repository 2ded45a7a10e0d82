#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vantor::text {

// Lengths the user sees: extended grapheme clusters, so an emoji with its
// modifiers or a letter with combining marks counts as one character.

// Number of user-perceived characters in `text`.
qint64 graphemeCount(QStringView text);

// The first `count` user-perceived characters of `text` (the whole text when
// it is not longer; the empty text for a count of 0 or less). Never cuts a
// character in two.
QString leftGraphemes(const QString &text, qint64 count);

// Ascending order by Unicode code point (UTF-16 order differs above U+FFFF).
bool codePointLess(const QString &a, const QString &b);

// The bytes as UTF-8 text; nothing when they are not valid UTF-8, also when
// only their last sequence is cut off (the bytes are a whole text, not the
// start of one).
std::optional<QString> strictUtf8(const QByteArray &bytes);

// The parts of `text` between runs of white space (any Unicode white space,
// line breaks included); no empty parts.
QList<QStringView> whitespaceFields(QStringView text);

} // namespace vantor::text

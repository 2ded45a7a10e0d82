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

// What typed or pasted text keeps. A control character (C0, U+0000 to
// U+001F; DEL; C1, U+0080 to U+009F) shows as a box or nothing at all and,
// in a name, ends up in the engine's file names: names and one-line fields
// keep none of them, a tab or a line break (a run of them, CR LF among
// them) becoming one space so that pasted lines keep their words apart; a
// multi-line field keeps its line breaks (LF, CR) and tabs and drops the
// rest. An escape sequence goes whole with its ESC (the "[31m" of a pasted
// colour, a terminal's title string), not only its ESC. Everything else,
// other Unicode format or separator characters included, stays. A text
// with nothing to drop comes back as it is, without a copy.
bool isControlCharacter(QChar c);
QString oneLineText(const QString &text);
// The same, with `cursor`, a place in `text`, moved to the same place in
// the result (after what took the place of a dropped run it was inside).
QString oneLineText(const QString &text, qsizetype *cursor);
QString multiLineText(const QString &text);

// Whether `c` is a Chinese or Japanese character (kana, ideographs, CJK
// punctuation, full-width forms): text that sets no space beside its own.
bool isCJK(QChar c);

// `format` with its "%1" replaced by `value` (QString::arg for a format
// without one), without the space beside the placeholder where the text on
// both sides of that space is Chinese or Japanese: a label such as
// "左 Alt をダブルタップ" put into "%1 で通話を開始" reads
// "左 Alt をダブルタップで通話を開始", while "Ctrl+K" keeps its space.
QString argJoined(const QString &format, const QString &value);

} // namespace vantor::text

#pragma once

#include <QDateTime>
#include <QString>

namespace vantor::island {

// Markdown of any length as one plain line of at most `limit` characters
// (user-perceived), cut ones ending in "…": code fences, images, links,
// heading, quote and bullet marks, and double emphasis marks go, white space
// folds to single spaces.
QString islandPlainText(const QString &text, int limit = 140);

// The time from `start` to `now` as "mm:ss", or "h:mm:ss" from an hour on;
// "00:00" when `now` is before `start`.
QString islandElapsedText(const QDateTime &start, const QDateTime &now);

} // namespace vantor::island

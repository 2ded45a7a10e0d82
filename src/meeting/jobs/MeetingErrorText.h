#pragma once

#include <QString>

#include <exception>

namespace vantor::meeting {

// The most user-perceived characters a logged or stored error text keeps.
inline constexpr qsizetype meetingErrorTextLimit = 1000;

// The text of an error fit for the logs and a job's `lastError`: its
// description, links carrying credentials shortened (platform::redactURLs),
// at most 1000 user-perceived characters.
QString safeErrorDescription(const std::exception &error);
QString safeErrorDescription(const std::exception_ptr &error);

// The first `limit` grapheme clusters of `text`.
QString leadingCharacters(const QString &text, qsizetype limit);

} // namespace vantor::meeting

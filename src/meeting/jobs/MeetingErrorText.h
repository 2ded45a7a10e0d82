#pragma once

#include <QString>

#include <exception>

namespace vantor::meeting {

// The most user-perceived characters a logged or stored error text keeps.
inline constexpr qsizetype meetingErrorTextLimit = 1000;

// The text of an error fit for the logs and a job's `lastError`: its
// description, links carrying credentials shortened (redactURLs), at most
// 1000 user-perceived characters.
QString safeErrorDescription(const std::exception &error);
QString safeErrorDescription(const std::exception_ptr &error);

// Every link with a user, a password, a query or a fragment loses all four
// and ends in "?[redacted]" instead; other links and text stay as they are.
QString redactURLs(const QString &text);

// The first `limit` grapheme clusters of `text`.
QString leadingCharacters(const QString &text, qsizetype limit);

} // namespace vantor::meeting

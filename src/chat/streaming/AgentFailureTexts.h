#pragma once

#include <QString>

#include <optional>

namespace vantor {

// The text of a failed agent run: the translation of a known failure code
// (exact, case-sensitive), else `fallback` unchanged.
QString localizedAgentErrorText(const std::optional<QString> &code, const QString &fallback);
// The text of a run that delivered a partial result: the iteration limit has
// its own text; every other code (or none) gives `fallback` unchanged.
QString localizedAgentPartialText(const std::optional<QString> &code, const QString &fallback);

} // namespace vantor

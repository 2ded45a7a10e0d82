#pragma once

#include <QString>

#include <optional>

namespace vantor {

// The text shown when the engine refuses an agent's display name: the
// localized text for the codes "display_name_required", "display_name_too_long",
// "display_name_invalid_chars" and "display_name_taken" (matched exactly),
// else the engine's own message unchanged.
QString localizedAgentDisplayNameError(const QString &code, const QString &fallbackMessage);

// The one length rule for an agent's display name, wherever it is typed: at
// most this many Unicode scalars, counted as typed (blanks at the ends too).
inline constexpr qsizetype maximumAgentDisplayNameScalars = 256;

// The too-long text for a longer name; nothing for one that fits.
std::optional<QString> agentDisplayNameLengthError(const QString &typed);

} // namespace vantor

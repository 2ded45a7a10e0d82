#pragma once

#include <QString>

namespace vantor {

// The text shown when the engine refuses an agent's display name: the
// localized text for the codes "display_name_required", "display_name_too_long",
// "display_name_invalid_chars" and "display_name_taken" (matched exactly),
// else the engine's own message unchanged.
QString localizedAgentDisplayNameError(const QString &code, const QString &fallbackMessage);

} // namespace vantor

#pragma once

#include "app/connectors/core/IntegrationsTypes.h"

#include <QString>

#include <optional>

namespace vantor::app {

// What one MCP server's card shows, worked out from its record and the
// host's six values; the card itself only draws these.
struct MCPServerCardRules
{
    // The status dot's colour, by the engine's status word (exact case).
    enum class Tone { success, secondary, destructive, faintWarning };
    // The one progress hint, the first that holds.
    enum class Hint { none, applying, enablingAuthorized, enabling, applyFailed, timedOut };

    static Tone statusTone(const QString &status, bool disabled);
    static QString toneName(Tone tone);
    // The name, or "unnamed".
    static QString title(const MCPServerItem &server);
    // "http": the address, or "No URL configured"; any other transport:
    // the last word of the arguments, absent without one. Secrets in them
    // are masked (platform::maskSecrets).
    static std::optional<QString> detailLine(const MCPServerItem &server);
    // The last space-separated word of `args`, absent when it holds none.
    static std::optional<QString> lastArgument(const QString &args);
    // A variable with a key and no value.
    static bool hasMissingCredentials(const MCPServerItem &server);
    static Hint hint(bool isApplying, bool isEnabling, bool isAuthorized, bool isApplyFailed,
                     bool isEnableTimedOut);
    static QString hintName(Hint hint);
    // The switch shows on while enabling, else exactly when not disabled.
    static bool switchShowsOn(bool isEnabling, bool disabled);
    // What the switch set to `value` asks for: while enabling only "off"
    // counts; otherwise only a change of the enabled state.
    static std::optional<bool> toggleIntent(bool isEnabling, bool disabled, bool value);
    // The setup guide's slug for a server name (exact match).
    static std::optional<QString> setupGuideSlug(const QString &name);
};

} // namespace vantor::app

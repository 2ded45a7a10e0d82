/*
 * Supplies the error texts for an agent's display name: one function translates the engine's
 * refusal code, the other measures the typed text itself. The two are independent but share the
 * text id for a name that is too long.
 */
#include "chat/model/AgentDisplayNameError.h"

#include "chat/streaming/EventTextHelpers.h"

#include <algorithm>

namespace vantor {

QString localizedAgentDisplayNameError(const QString &code, const QString &fallbackMessage)
{
    struct Entry
    {
        QStringView code;
        const char *id;
        QStringView english;
    };
    static constexpr Entry entries[] = {
            {u"display_name_required", "Agent.DisplayName.Error.Required",
             u"Enter a name for the agent."},
            {u"display_name_too_long", "Agent.DisplayName.Error.TooLong",
             u"That name is too long. Use a shorter one."},
            {u"display_name_invalid_chars", "Agent.DisplayName.Error.InvalidChars",
             u"That name contains characters that can't be used."},
            {u"display_name_taken", "Agent.DisplayName.Error.Taken",
             u"Another agent already has that name."},
    };
    for (const Entry &entry : entries) {
        if (code == entry.code)
            return EventTextHelpers::localized(entry.id, entry.english);
    }
    return fallbackMessage;
}

std::optional<QString> agentDisplayNameLengthError(const QString &typed)
{
    // Most names are far shorter in code units than the limit: no count.
    if (typed.size() <= maximumAgentDisplayNameScalars)
        return std::nullopt;
    // A character outside the basic plane takes two code units, so leaving out the low surrogates
    // counts each pair once: 200 emoji of one pair each are 400 units, 400 - 200 = 200 scalars,
    // and fit the limit of 256.
    const qsizetype scalars = typed.size()
            - std::count_if(typed.cbegin(), typed.cend(),
                            [](QChar c) { return c.isLowSurrogate(); });
    if (scalars <= maximumAgentDisplayNameScalars)
        return std::nullopt;
    return qtTrId("Agent.DisplayName.Error.TooLong");
}

} // namespace vantor

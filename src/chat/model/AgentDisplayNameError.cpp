#include "chat/model/AgentDisplayNameError.h"

#include "chat/streaming/EventTextHelpers.h"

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

} // namespace vantor

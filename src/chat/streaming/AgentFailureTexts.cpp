/*
 * Picks the text for a run that failed or ended with a partial result, going by its failure code.
 * A known code leads to a translation id and an English text, from which
 * EventTextHelpers::localized makes one string. The code "iteration_limit" has one text as an
 * error and another as a partial result, so the two functions are not interchangeable.
 */
#include "chat/streaming/AgentFailureTexts.h"

#include "chat/streaming/EventTextHelpers.h"

namespace vantor {

namespace {

struct FailureText
{
    // The entries hold views of and pointers to string literals, which last as long as the
    // program, so the table owns no text.
    QLatin1StringView code;
    const char *id;
    QStringView english;
};

// The translation ids are fixed; the English texts stand in when a table
// lacks one.
const FailureText kErrorTexts[] = {
        {QLatin1StringView("user_cancelled"), "agentError.user_cancelled",
         u"The run was cancelled."},
        {QLatin1StringView("deadline_exceeded"), "agentError.deadline_exceeded",
         u"The run took too long and was stopped."},
        {QLatin1StringView("rate_limited"), "agentError.rate_limited",
         u"Too many requests right now. Please try again in a moment."},
        {QLatin1StringView("provider_overloaded"), "agentError.provider_overloaded",
         u"The model provider is overloaded. Please try again shortly."},
        {QLatin1StringView("service_temporary_error"), "agentError.service_temporary_error",
         u"The service had a temporary problem. Please try again."},
        {QLatin1StringView("network_interrupted"), "agentError.network_interrupted",
         u"The connection to the engine was interrupted before the reply finished."},
        {QLatin1StringView("iteration_limit"), "agentError.iteration_limit",
         u"The agent reached its step limit before finishing."},
        {QLatin1StringView("unexpected"), "agentError.unexpected",
         u"Something unexpected went wrong."},
        {QLatin1StringView("compaction_failed"), "agentError.compaction_failed",
         u"The conversation could not be compacted."},
        {QLatin1StringView("empty_response"), "agentError.empty_response",
         u"The model returned an empty response."},
};

} // namespace

QString localizedAgentErrorText(const std::optional<QString> &code, const QString &fallback)
{
    if (!code)
        return fallback;
    // "rate_limited" stops at the third entry, while "Rate_Limited" matches none and ends at the
    // fallback. No code occurs twice, so the order of the entries has no effect.
    for (const FailureText &text : kErrorTexts) {
        if (*code == text.code)
            return EventTextHelpers::localized(text.id, text.english);
    }
    return fallback;
}

QString localizedAgentPartialText(const std::optional<QString> &code, const QString &fallback)
{
    // The absent code has to be tested first, because the comparison dereferences it.
    if (!code || *code != u"iteration_limit")
        return fallback;
    return EventTextHelpers::localized("agentPartial.iteration_limit",
                                       u"Stopped at the step limit with a partial result.");
}

} // namespace vantor

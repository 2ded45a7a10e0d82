/*
 * Appends one "publish" step to the turn's trailing steps, built from the session and agent the
 * turn names.
 */
#include "SuggestionWords.h"

namespace stub {

void addSuggestionSteps(TurnShape &turn)
{
    turn.trailingSteps.push_back(
            {{"publish", "suggestion_ready"},
             {"data",
              {{"session_id", turn.session},
               {"agent", turn.agent.empty() ? std::string("main") : turn.agent},
               {"text", suggestedPromptText}}}});
}

} // namespace stub

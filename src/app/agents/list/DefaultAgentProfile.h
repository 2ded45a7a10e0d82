#pragma once

#include "engine/agents/AgentGuides.h"

#include <QList>
#include <QString>

// The default agent's profile. The engine has no record of the default
// agent, so its category, description, starter prompts and example
// conversations come from the application's own string tables, in every
// language they hold, and the page shows the language of the moment.
namespace vantor::app::DefaultAgentProfile {

// Each built once, on first use from any thread, and kept for the process.
// Category code "general".
const AgentCategory &category();
const LocalizedString &profileDescription();
// Four, in the order of their keys' numbers.
const QList<GuidePrompt> &guidePrompts();
// Two conversations: the first shows a mail tool run.
const QList<AgentExample> &examples();

// The key's text in each of "en", "zh-Hans" and "ja" that has one; empty
// where no table has the key (never the key itself).
LocalizedString localizedString(const char *key);

// The key's text in the table of `language` ("en", "zh-Hans", "ja"); for a
// language without a table, in the language installed now. The key itself
// where the table lacks it.
QString promptsText(const char *key, const QString &language);

} // namespace vantor::app::DefaultAgentProfile

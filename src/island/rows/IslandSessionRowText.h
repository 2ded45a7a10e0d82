#pragma once

#include "chat/model/ChatModelTypes.h"
#include "core/CloudAgent.h"
#include "island/store/IslandQuestionPresentation.h"
#include "island/store/IslandState.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace vantor::island {

class IslandMeetingControl;

// The texts and choices of one island row and of its approval and question
// cards, computed from the row's session and the store's maps so that the
// views only place them. Pure functions; main thread or not.
namespace IslandSessionRow {

using AgentItem = DaemonChatViewModelTypes::AgentItem;

// Whole minutes, hours or days since `startedAt`: "<1m" below a minute
// (also for a start in the future), then "1m".."59m", "1h".."23h", "Nd".
QString compactElapsed(const QDateTime &startedAt, const QDateTime &now);

// The agent pill: the named agent's display name, else its id; "Default"
// (localized) for the default or an unknown owner.
QString agentLabel(const IslandSession &session, const QHash<QString, QString> &displayNames);
// The agent whose avatar the row shows; an unlisted named agent gets a bare
// record, the default and unknown owners the "Default" one (not localized).
AgentItem avatarAgent(const IslandSession &session, const QHash<QString, AgentItem> &items,
                      const QHash<QString, QString> &displayNames);

// "You: …" for a prompt that is not blank.
std::optional<QString> youPromptLine(const IslandSession &session);
// The status line before plain-text rendering.
QString statusText(const IslandSession &session);
// A partial row's detail, as plain text.
std::optional<QString> partialDetailLine(const IslandSession &session);
// "3/5" while the row counts tasks (a total of at least 1).
std::optional<QString> taskPillText(const IslandSession &session);
// "+N" for the other waiting requests, from two on.
std::optional<QString> showAllText(int queueCount);
// The capsule's reply, for a done or partial row with a reply that is not empty.
std::optional<QString> suggestion(const IslandSession &session);
// The agent the suggested reply goes to: the named agent's id, "" for the
// default agent, none for an unknown owner.
std::optional<QString> suggestionAgent(const IslandSession &session);
bool showsScheduledTag(const IslandSession &session);

// The focused layout is for a focused row whose question the island can answer.
bool usesFocusedQuestionLayout(const IslandSession &session, bool isFocusedInteraction);

enum class HeaderAction { none, openMeetings, openSession, openMeetingJobs };
// What a tap on the row's header does. No meeting control: every row is a session.
HeaderAction headerAction(const IslandSession &session, const IslandMeetingControl *meeting);

// ---- Approval card
ApprovalPresentation approvalPresentation(const QString &toolName);
QString approvalTitle(const QString &toolName, const QString &detail,
                      const ApprovalPresentation &presentation);
bool isAlwaysAllowDisabled(const IslandApproval &approval);
// The always-allow button's help text; empty while it is offered.
QString alwaysAllowTooltip(bool alwaysAllowDisabled);

// ---- Question card and focused layout
// The trimmed header while the question text is not blank; else empty.
QString questionKicker(const Question &question);
QString questionPrompt(const Question &question);
QString deferReasonText(IslandQuestionPresentation::DeferReason reason,
                        const QList<Question> &questions);

} // namespace IslandSessionRow

} // namespace vantor::island

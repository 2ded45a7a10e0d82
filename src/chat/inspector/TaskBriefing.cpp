/*
 * Derives what the task inspector shows from the chat: open approvals, cited sources and a short
 * summary of the task's state. The openDecisions overload that takes the chat only fetches the two
 * request id sets and passes them to the other, which filters, sorts and removes duplicates.
 * TaskInspectorContext::make works on lists the caller has already built, so decisions and sources
 * must be up to date before it runs. Nothing is kept between calls.
 */
#include "chat/inspector/TaskBriefing.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/streaming/EventTextHelpers.h"

#include <algorithm>

namespace vantor {

QList<TaskInspectorDecision>
TaskInspectorDecision::openDecisions(const QList<Message> &messages,
                                     const QSet<QString> &resolvedRequestIDs,
                                     const QSet<QString> &pendingRequestIDs)
{
    QList<TaskInspectorDecision> decisions;
    for (const Message &message : messages) {
        if (!message.agentAction || message.agentAction->type != AgentAction::ActionType::approval
            || !message.agentAction->approval)
            continue;
        const ApprovalInfo &approval = *message.agentAction->approval;
        if (resolvedRequestIDs.contains(approval.requestID)
            || pendingRequestIDs.contains(approval.requestID))
            continue;
        decisions.append(
                {approval.requestID, message.id, approval.tool, approval.args, message.timestamp});
    }
    // Sorting comes before the duplicate pass, which keeps the first entry it meets. If one
    // request appears in messages from 10:00 and 10:05, the 10:05 entry sorts first and survives.
    std::stable_sort(decisions.begin(), decisions.end(),
                     [](const TaskInspectorDecision &a, const TaskInspectorDecision &b) {
                         if (a.timestamp != b.timestamp)
                             return a.timestamp > b.timestamp;
                         return a.messageID > b.messageID;
                     });
    QSet<QString> seen;
    QList<TaskInspectorDecision> unique;
    unique.reserve(decisions.size());
    for (TaskInspectorDecision &decision : decisions) {
        if (seen.contains(decision.requestID))
            continue;
        // The id is recorded before the move below, which may leave the decision's strings empty.
        seen.insert(decision.requestID);
        unique.append(std::move(decision));
    }
    return unique;
}

QList<TaskInspectorDecision> TaskInspectorDecision::openDecisions(const QList<Message> &messages,
                                                                  const DaemonChatViewModel &chat)
{
    return openDecisions(messages, chat.requestAnswers()->resolvedRequestIDs(),
                         chat.requestAnswers()->pendingApprovalRequestIDs());
}

QList<TaskInspectorSource>
TaskInspectorSource::uniqueSources(const QList<ParsedCitation> &citations)
{
    QSet<QString> seen;
    QList<TaskInspectorSource> sources;
    for (const ParsedCitation &citation : citations) {
        // The whole address is the key, so two links that differ only in their fragment count as
        // two sources. The title plays no part.
        const QString key = citation.url.toString();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        sources.append({citation.title, citation.url});
    }
    return sources;
}

QList<ParsedCitation> TaskInspectorSource::conversationCitations(const DaemonChatViewModel &chat)
{
    // Repeated citations stay in this list; uniqueSources drops them.
    QList<ParsedCitation> citations;
    for (const Message &message : chat.messages())
        citations.append(chat.messageCitations().value(message.id));
    return citations;
}

TaskInspectorContext TaskInspectorContext::make(const DaemonChatViewModel &chat,
                                                const QList<TaskInspectorDecision> &decisions,
                                                const QList<TaskInspectorSource> &sources,
                                                const QList<SessionResource> &resources)
{
    const std::optional<QString> &sessionID = chat.currentSessionID();
    TaskPresentationSignals signalValues;
    signalValues.awaitsApproval = !decisions.isEmpty();
    signalValues.isRunning = chat.isSending() || chat.streamingStatus().has_value();
    // Without a session the result is false, and the check in front keeps the empty optional from
    // being dereferenced.
    signalValues.hasUnreviewedResult = sessionID
            && (chat.sessionResultMarks()->completedUnreadSessionIDs().contains(*sessionID)
                || chat.sessionResultMarks()->partialSessionIDs().contains(*sessionID));

    TaskInspectorContext context;
    context.state = TaskPresentationPlanner::state(signalValues);
    // Both conditions are needed: a session whose transcript is still empty is not a draft.
    context.isDraft = chat.messages().isEmpty() && !sessionID;
    context.agentName = chat.selectedAgent() ? chat.selectedAgent()->displayName
                                             : EventTextHelpers::localized("Agent", u"Agent");
    context.folder = chat.workFolderSelection().path;
    context.sessionID = sessionID;
    // Other resources are left out of the count: five resources of which two are deliverables give
    // 2.
    context.artifactCount = std::count_if(
            resources.cbegin(), resources.cend(), [](const SessionResource &resource) {
                return resource.source == SessionResource::Source::deliverable;
            });
    context.sourceCount = sources.size();
    return context;
}

} // namespace vantor

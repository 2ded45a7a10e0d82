#pragma once

#include "chat/planners/TaskPresentationPlanner.h"
#include "core/Message.h"
#include "core/SessionResources.h"
#include "design/markdown/SourcesParser.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// One approval request of the task that still waits for the user.
struct TaskInspectorDecision
{
    QString requestID;
    QString messageID;
    QString tool;
    QString detail;
    QDateTime timestamp;

    const QString &id() const { return requestID; }
    bool operator==(const TaskInspectorDecision &) const = default;

    // The open approvals of the transcript's top-level messages, newest
    // first (ties: the greater message id first), one per request id: a
    // request the engine confirmed or that is being posted is not open.
    static QList<TaskInspectorDecision> openDecisions(const QList<Message> &messages,
                                                      const QSet<QString> &resolvedRequestIDs,
                                                      const QSet<QString> &pendingRequestIDs);
    static QList<TaskInspectorDecision> openDecisions(const QList<Message> &messages,
                                                      const DaemonChatViewModel &chat);
};

// One source the agent cited.
struct TaskInspectorSource
{
    QString title;
    QUrl url;

    QString id() const { return url.toString(); }
    bool operator==(const TaskInspectorSource &) const = default;

    // One source per address, in first-citation order with the first title.
    static QList<TaskInspectorSource> uniqueSources(const QList<ParsedCitation> &citations);
    // The conversation's citations in message order, each message's in
    // their stored order.
    static QList<ParsedCitation> conversationCitations(const DaemonChatViewModel &chat);
};

// What the inspector's overview says about the task.
struct TaskInspectorContext
{
    TaskPresentationState state = TaskPresentationState::completed;
    bool isDraft = false;
    QString agentName;
    std::optional<QString> folder;
    std::optional<QString> sessionID;
    qint64 artifactCount = 0;
    qint64 sourceCount = 0;

    bool operator==(const TaskInspectorContext &) const = default;

    // Built from the screen's cached lists and the chat model.
    static TaskInspectorContext make(const DaemonChatViewModel &chat,
                                     const QList<TaskInspectorDecision> &decisions,
                                     const QList<TaskInspectorSource> &sources,
                                     const QList<SessionResource> &resources);
};

} // namespace vantor

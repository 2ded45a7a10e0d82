/*
 * Implements the behaviour of the chat model's value types: comparing a streaming status, changing
 * an in-flight session, building drafts and agent items, and hashing. ChatEngineEvents relies on
 * the status comparison to tell whether an event changed anything. An in-flight session is
 * switched on when a message is sent and off by the reset methods, which may swap in a new message
 * list at the same time.
 */
#include "chat/model/ChatModelTypes.h"

#include "chat/streaming/EventTextHelpers.h"

#include "core/Json.h"
#include "engine/records/DaemonStatus.h"

#include <QHashFunctions>

#include <algorithm>

namespace vantor {

namespace {

// The presence marker is mixed in first, so an absent value and a present but empty one feed
// different input to the hash.
template<typename T>
size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    seed = qHashMulti(seed, value.has_value());
    return value ? qHashMulti(seed, *value) : seed;
}

} // namespace

PrematureStreamTerminationError::PrematureStreamTerminationError()
    // The English text when no translation is loaded, never the bare id.
    : Error(EventTextHelpers::localized(
            "agentError.network_interrupted",
            u"The connection to the engine was interrupted before the reply finished."))
{
}

// Lists are equal only with the same length, entries and order. A field missing from this
// comparison would have its changes dropped by updateSessionStatus, so a new member has to be
// added here too.
bool DaemonChatViewModelTypes::StreamingStatus::operator==(const StreamingStatus &other) const
{
    return std::equal(toolStatuses.cbegin(), toolStatuses.cend(), other.toolStatuses.cbegin(),
                      other.toolStatuses.cend())
            && activityLine == other.activityLine && isActive == other.isActive
            && std::equal(cloudAgents.cbegin(), cloudAgents.cend(), other.cloudAgents.cbegin(),
                          other.cloudAgents.cend())
            && taskProgress == other.taskProgress && pendingPlan == other.pendingPlan
            && browserToolUsedThisTurn == other.browserToolUsedThisTurn && usage == other.usage
            && runState == other.runState && ownerSessionID == other.ownerSessionID;
}

void DaemonChatViewModelTypes::InFlightSessionState::appendSentMessage(const Message &message)
{
    // A message whose id is already listed is not added again, and the stored copy stays as it
    // was. The sending flags are set in both cases.
    const bool present = std::any_of(messages.cbegin(), messages.cend(),
                                     [&](const Message &m) { return m.id == message.id; });
    if (!present)
        messages.append(message);
    isSending = true;
    isStreamActive = true;
}

// Messages and citations are left alone; only the state of the running turn goes.
void DaemonChatViewModelTypes::InFlightSessionState::resetStreamingFields()
{
    streamingStatus.reset();
    deltaBuffer.clear();
    isStreamActive = false;
    isSending = false;
}

void DaemonChatViewModelTypes::InFlightSessionState::resetStreamingFieldsReplacing(
        bool replace, QList<Message> replacement, QHash<QString, QList<ParsedCitation>> citations)
{
    // The reset happens even without a replacement, in which case the other two arguments are
    // ignored. Messages and citations are replaced together so that the citations belong to the
    // list they came with.
    resetStreamingFields();
    if (!replace)
        return;
    messages = std::move(replacement);
    messageCitations = std::move(citations);
}

DaemonChatViewModelTypes::QueuedDraftMessage DaemonChatViewModelTypes::QueuedDraftMessage::create(
        const QString &text, QList<Attachment> attachments,
        std::optional<QList<ContentBlockPayload>> contentBlocks, QDateTime enqueuedAt,
        std::optional<QString> injectRouteSessionID, QList<MessageTextAnchor> replyAnchors)
{
    // The values are positional and must follow the member order of the struct. Each draft gets a
    // new id, so the same text queued twice stays two drafts. Only outer whitespace is cut: "  hi
    // there " becomes "hi there".
    return {QString(u"local-" + json::newUuidString()),
            text.trimmed(),
            std::move(attachments),
            std::move(contentBlocks),
            std::move(enqueuedAt),
            std::move(injectRouteSessionID),
            std::move(replyAnchors)};
}

DaemonChatViewModelTypes::AgentItem DaemonChatViewModelTypes::AgentItem::defaultAgent()
{
    // Only the display name is set; id and name keep their initial values.
    AgentItem item;
    item.displayName = QStringLiteral("Default");
    return item;
}

DaemonChatViewModelTypes::AgentItem
DaemonChatViewModelTypes::AgentItem::of(const DaemonAgent &agent)
{
    AgentItem item;
    // The agent's name doubles as the id. It also stands in for a missing display name, but not
    // for one that is present and empty.
    item.id = agent.name;
    item.name = agent.name;
    item.displayName = agent.displayName.value_or(agent.name);
    item.avatar = agent.avatar;
    item.hasMemory = agent.hasMemory;
    item.isBuiltin = agent.builtin;
    item.isOverride = agent.isOverride;
    item.commandCount = agent.commandCount;
    item.skillCount = agent.skillCount;
    return item;
}

// Every field in declaration order; an optional as a presence marker, then
// its value when present.
size_t qHash(const DaemonChatViewModelTypes::AgentItem &item, size_t seed)
{
    seed = qHashMulti(seed, item.id, item.name, item.displayName);
    seed = hashOptional(item.avatar, seed);
    return qHashMulti(seed, item.hasMemory, item.isBuiltin, item.isOverride, item.commandCount,
                      item.skillCount);
}

// Each step passes its result on as the next seed, so both optionals depend on all that was hashed
// before them.
size_t qHash(const DaemonChatViewModelTypes::PendingSession &session, size_t seed)
{
    seed = qHashMulti(seed, session.id, session.title, session.createdAt);
    seed = hashOptional(session.cwd, seed);
    return hashOptional(session.projectID, seed);
}

} // namespace vantor

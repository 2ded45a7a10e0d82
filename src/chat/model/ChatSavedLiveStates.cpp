// Saved live states: what a conversation keeps while another is on screen,
// which of them the bounded table may drop, and how a saved transcript meets
// the stored one when the user comes back.

#include "chat/model/ChatSavedLiveStates.h"

#include "chat/model/ChatRequestAnswers.h"
#include "chat/model/ChatStreamRegistry.h"
#include "chat/planners/TranscriptMergePlanner.h"
#include "chat/streaming/TranscriptHelpers.h"

#include <algorithm>

namespace vantor {

namespace {

// The first list that holds something; absent when neither does.
template<typename T>
std::optional<QList<T>> nonEmptyOf(const std::optional<QList<T>> &first,
                                   const std::optional<QList<T>> &second)
{
    // A list that is present but empty counts as nothing and falls through to the second; the
    // result is therefore either absent or has at least one element.
    if (first && !first->isEmpty())
        return first;
    if (second && !second->isEmpty())
        return second;
    return std::nullopt;
}

} // namespace

// Both parts are consulted when the table is trimmed: the streams tell which conversations are
// still running, the answers which cards still wait for the person.
ChatSavedLiveStates::ChatSavedLiveStates(const ChatStreamRegistry &streams,
                                         const ChatRequestAnswers &answers)
    : m_streams(streams)
    , m_answers(answers)
{
}

// Replaces the whole state under the key and makes the key the newest. The key joins the order
// before the trim, so the new state is a candidate as well: when the table is over its limit and
// every older state has to stay, the one just stored is dropped unless it streams or waits for the
// user.
void ChatSavedLiveStates::storeInFlightSessionState(const QString &key, InFlightSessionState state)
{
    if (key.isEmpty())
        return;
    m_inFlightSessionStates.insert(key, std::move(state));
    m_inFlightSessionOrder.removeAll(key);
    m_inFlightSessionOrder.append(key);
    trimInFlightSessionStates();
}

// Drops the oldest states until the table fits, passing over those that stream or wait for an
// answer. With a limit of 2 and the order a, b, c, where a streams, a moves to the back, b is
// dropped, and c, a remain. When too many states have to stay, the table remains over its limit.
void ChatSavedLiveStates::trimInFlightSessionStates()
{
    if (m_inFlightSessionStates.size() <= maxInFlightSessionStates
        || m_inFlightSessionOrder.isEmpty())
        return;
    // Counted before the loop because kept keys are appended again: each key is looked at once at
    // most, and the loop ends even when none can be dropped.
    const qsizetype keys = m_inFlightSessionOrder.size();
    for (qsizetype examined = 0;
         examined < keys && m_inFlightSessionStates.size() > maxInFlightSessionStates
         && !m_inFlightSessionOrder.isEmpty();
         ++examined) {
        const QString key = m_inFlightSessionOrder.takeFirst();
        const auto state = m_inFlightSessionStates.constFind(key);
        // A key without a state waits for nobody; unless it streams, it simply leaves the order.
        const bool waitsForUser = state != m_inFlightSessionStates.cend()
                && (m_answers.hasUnresolvedApproval(state->messages)
                    || m_answers.hasUnresolvedQuestion(state->messages));
        if (m_streams.hasActiveStream(key) || waitsForUser)
            m_inFlightSessionOrder.append(key);
        else
            m_inFlightSessionStates.remove(key);
    }
}

// Joins the stored transcript with the saved one in the order the merge plan gives. When one side
// is empty, the other is returned unchanged.
QList<Message> ChatSavedLiveStates::mergeInFlightTranscript(const QList<Message> &disk,
                                                            const QList<Message> &saved)
{
    if (disk.isEmpty())
        return saved;
    if (saved.isEmpty())
        return disk;
    // One signature per message, at the same position as in its list: the indexes in the plan's
    // steps are used directly on `saved` and `disk`, so no message may be skipped here.
    QStringList savedKeys;
    savedKeys.reserve(saved.size());
    for (const Message &message : saved)
        savedKeys.append(TranscriptHelpers::messageMergeSignature(message));
    QStringList diskKeys;
    diskKeys.reserve(disk.size());
    for (const Message &message : disk)
        diskKeys.append(TranscriptHelpers::messageMergeSignature(message));

    QList<Message> merged;
    merged.reserve(std::max(saved.size(), disk.size()));
    using Kind = TranscriptMergePlanner::MergeOp::Kind;
    for (const TranscriptMergePlanner::MergeOp &op :
         TranscriptMergePlanner::plan(savedKeys, diskKeys)) {
        switch (op.kind) {
        case Kind::takeState:
            merged.append(saved.at(op.stateIndex));
            break;
        case Kind::takeDisk:
            merged.append(disk.at(op.diskIndex));
            break;
        // Both sides hold this message, and one row is built from the two: identity, text and card
        // from the live copy, the time from the stored one. The message is built field by field,
        // so a field not assigned here keeps its default and is lost from both copies.
        case Kind::matched: {
            const Message &live = saved.at(op.stateIndex);
            const Message &stored = disk.at(op.diskIndex);
            Message message;
            message.id = live.id;
            message.channelID = live.channelID;
            message.author = live.author;
            message.content = live.content;
            message.threadReplies = live.threadReplies;
            message.agentAction = live.agentAction;
            message.timestamp = stored.timestamp;
            // Neither copy need hold everything: the echo has the pictures
            // the user sent, the stored copy the usage and the remarks the
            // engine recorded. Whatever either holds is kept.
            message.toolBlock = live.toolBlock ? live.toolBlock : stored.toolBlock;
            message.usage = live.usage ? live.usage : stored.usage;
            // Testing for presence alone would not do for the lists: a live list that is present
            // but empty would hide the stored one. With live [] and stored [a, b], the result is
            // [a, b].
            message.attachments = nonEmptyOf(live.attachments, stored.attachments);
            message.conversationAnnotations =
                    nonEmptyOf(live.conversationAnnotations, stored.conversationAnnotations);
            merged.append(std::move(message));
            break;
        }
        }
    }
    return merged;
}

// The key leaves the table and the order together, as trimming walks the order to find what to
// drop. An unknown key changes nothing.
void ChatSavedLiveStates::removeInFlightState(const QString &key)
{
    m_inFlightSessionStates.remove(key);
    m_inFlightSessionOrder.removeAll(key);
}

// The pointer leads into the table itself, so changes through it change the saved state. Look it
// up again after a call that stores, appends or removes a state, since any of these may drop the
// entry or move it; null when the key has no state.
ChatSavedLiveStates::InFlightSessionState *ChatSavedLiveStates::find(const QString &key)
{
    const auto state = m_inFlightSessionStates.find(key);
    return state == m_inFlightSessionStates.end() ? nullptr : &*state;
}

const ChatSavedLiveStates::InFlightSessionState *ChatSavedLiveStates::find(const QString &key) const
{
    const auto state = m_inFlightSessionStates.constFind(key);
    return state == m_inFlightSessionStates.cend() ? nullptr : &*state;
}

// Works on the entry in place and leaves its age in the order as it was; without a saved state
// nothing happens and none is created.
void ChatSavedLiveStates::clearInFlightStreaming(const QString &key)
{
    if (const auto state = m_inFlightSessionStates.find(key);
        state != m_inFlightSessionStates.end())
        state->resetStreamingFields();
}

// Adds a message to a conversation that is off screen, starting a state with just this message
// when none is saved.
void ChatSavedLiveStates::appendMessageToInFlightState(const Message &message,
                                                       const QString &scopeKey)
{
    if (const auto state = m_inFlightSessionStates.find(scopeKey);
        state != m_inFlightSessionStates.end()) {
        const bool present = std::any_of(state->messages.cbegin(), state->messages.cend(),
                                         [&](const Message &m) { return m.id == message.id; });
        // A message with the same id is neither added nor updated, and the repeat does not make
        // the conversation newer in the order.
        if (present)
            return;
        state->messages.append(message);
    } else {
        InFlightSessionState fresh;
        fresh.messages = {message};
        m_inFlightSessionStates.insert(scopeKey, std::move(fresh));
    }
    // Removed before it is appended, so the key stands in the order once. The trim comes last,
    // when table and order agree again, and may drop even the state just touched if it neither
    // streams nor waits.
    m_inFlightSessionOrder.removeAll(scopeKey);
    m_inFlightSessionOrder.append(scopeKey);
    trimInFlightSessionStates();
}

} // namespace vantor

// The turn tables: which turn owns which conversation key, the stops of
// registered turns, the delta buffer and its pre-parse, and the pending
// conversations whose first turn went out.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/planners/StreamOwnershipPlanner.h"

namespace vantor {

// A turn owns a key only while the table maps that key to its token; once a newer turn has
// registered under the key, the older token no longer matches.
bool ChatTurnRunner::isCurrentStreamToken(const QString &key, const QUuid &token) const
{
    return StreamOwnershipPlanner::isOwner(key, std::optional(token), m_streamingTokensBySession);
}

// A token replaces whichever turn held the key before, and no token frees the key.
void ChatTurnRunner::setStreamingToken(const QString &key, const std::optional<QUuid> &token)
{
    if (token)
        m_streamingTokensBySession.insert(key, *token);
    else
        m_streamingTokensBySession.remove(key);
}

// Frees only those candidates the token still owns and returns them, so a turn that ends late
// cannot release a key a newer turn has taken over.
QStringList ChatTurnRunner::releaseOwnedKeys(const QUuid &token, const QStringList &candidateKeys)
{
    const QStringList owned = StreamOwnershipPlanner::ownedSessionKeys(
            candidateKeys, std::optional(token), m_streamingTokensBySession);
    for (const QString &key : owned)
        m_streamingTokensBySession.remove(key);
    return owned;
}

void ChatTurnRunner::registerStreamCancelHandle(const QUuid &token, std::function<void()> cancel)
{
    // Together with markStreamCancelling this makes a stop work in either order. If the stop came
    // first, its token waits in the pending set; remove() returns true once, and the new handle is
    // called right away.
    m_streamCancelHandles.insert(token, cancel);
    // The user stopped the turn before its stream existed.
    if (m_pendingStreamCancellations.remove(token) && cancel)
        cancel();
}

void ChatTurnRunner::markStreamCancelling(const QUuid &token)
{
    // Marked before the handle is called, since the cancel may end the turn at once.
    m_streamCancellationTracker.markCancelling(token);
    const auto handle = m_streamCancelHandles.constFind(token);
    if (handle != m_streamCancelHandles.cend() && *handle)
        (*handle)();
    else
        m_pendingStreamCancellations.insert(token);
    refreshIsCancelling();
}

// Clears all the places a stop can leave a trace, so nothing of an ended turn is still waiting or
// shown as cancelling.
void ChatTurnRunner::forgetStreamStop(const QUuid &token)
{
    m_streamCancelHandles.remove(token);
    m_pendingStreamCancellations.remove(token);
    m_streamCancellationTracker.clearCancelling(token);
}

void ChatTurnRunner::cancelAllStreams()
{
    // A copy: a cancel may end its turn, which drops its handle.
    const auto cancels = m_streamCancelHandles;
    for (const auto &cancel : cancels) {
        if (cancel)
            cancel();
    }
}

void ChatTurnRunner::refreshIsCancelling()
{
    // Stays empty when no conversation is current or the current one has no turn, so a stop in
    // another conversation does not show here.
    std::optional<QUuid> token;
    if (const OptionalString key = m_model.currentSessionScopeKey()) {
        if (const auto it = m_streamingTokensBySession.constFind(*key);
            it != m_streamingTokensBySession.cend())
            token = *it;
    }
    m_model.setIsCancelling(m_streamCancellationTracker.isCancelling(token));
}

void ChatTurnRunner::restoreDeltaBuffer(QString text)
{
    m_deltaBuffer = std::move(text);
    // The author belonged to the text that was just replaced and must not be credited with the
    // restored one.
    m_deltaBufferAuthor.reset();
}

QString ChatTurnRunner::preparseCacheKey(const QString &key, const QUuid &token)
{
    // Key and token together give each turn its own cache entry, even when two turns run one after
    // the other in the same conversation.
    return u"streaming-" + key + u'-' + token.toString(QUuid::WithoutBraces);
}

void ChatTurnRunner::preparseStreamingText(const QString &sessionKey, const QUuid &token,
                                           const QString &text)
{
    m_lastPreparseTick = m_model.clock().monotonicMs();
    m_preparseStreamKey = sessionKey;
    m_preparseStreamToken = token;
    m_model.markdownCache()->prepare(
            {MessageCacheEntry {preparseCacheKey(sessionKey, token), text}});
}

void ChatTurnRunner::forgetPreparse(const QUuid &token)
{
    // Only the turn that was pre-parsed last may clear the record; the late end of an older turn
    // leaves the newer one's tick, key and token in place.
    if (m_preparseStreamToken != token)
        return;
    m_lastPreparseTick.reset();
    m_preparseStreamKey.reset();
    m_preparseStreamToken.reset();
}

} // namespace vantor

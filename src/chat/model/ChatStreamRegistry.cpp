// The registry of live streams: token ownership of conversation keys, stops,
// the delta buffer, the status throttle and the pre-parse of the streaming
// reply.

#include "chat/model/ChatStreamRegistry.h"

#include "chat/planners/StreamOwnershipPlanner.h"
#include "chat/streaming/TranscriptHelpers.h"

namespace vantor {

// Ownership, stopping and pre-parsing are kept in separate tables, so ending a stream takes
// releaseOwnedKeys, forgetStreamStop and forgetPreparse; none of them does another's part. The
// timed methods get the time from their caller and read no clock, so all callers must use the same
// one. The time given here counts as the last status update: starting at 1000, a tick at 1150 is
// refused and one at 1151 is granted.
ChatStreamRegistry::ChatStreamRegistry(qint64 nowMs)
    : m_lastStreamingUIUpdate(nowMs)
{
}

std::optional<QUuid> ChatStreamRegistry::tokenFor(const OptionalString &key) const
{
    if (!key)
        return std::nullopt;
    const auto it = m_streamingTokensBySession.constFind(*key);
    if (it == m_streamingTokensBySession.cend())
        return std::nullopt;
    return *it;
}

bool ChatStreamRegistry::isCurrentStreamToken(const QString &key, const QUuid &token) const
{
    return StreamOwnershipPlanner::isOwner(key, std::optional(token), m_streamingTokensBySession);
}

// Inserting over an existing entry hands the key to the new token without stopping the stream that
// held it.
void ChatStreamRegistry::setStreamingToken(const QString &key, const std::optional<QUuid> &token)
{
    if (token)
        m_streamingTokensBySession.insert(key, *token);
    else
        m_streamingTokensBySession.remove(key);
}

QStringList ChatStreamRegistry::releaseOwnedKeys(const QUuid &token,
                                                 const QStringList &candidateKeys)
{
    const QStringList owned = StreamOwnershipPlanner::ownedSessionKeys(
            candidateKeys, std::optional(token), m_streamingTokensBySession);
    for (const QString &key : owned)
        m_streamingTokensBySession.remove(key);
    return owned;
}

void ChatStreamRegistry::registerStreamCancelHandle(const QUuid &token,
                                                    std::function<void()> cancel)
{
    // The map holds its own copy, so the local callable stays valid below even if running it leads
    // to forgetStreamStop and drops the entry.
    m_streamCancelHandles.insert(token, cancel);
    // The user stopped the turn before its stream existed.
    if (m_pendingStreamCancellations.remove(token) && cancel)
        cancel();
}

void ChatStreamRegistry::markStreamCancelling(const QUuid &token)
{
    // Marked first because the cancel handle runs synchronously, and code it reaches may ask
    // isCancelling.
    m_streamCancellationTracker.markCancelling(token);
    stopStream(token);
}

void ChatStreamRegistry::stopStream(const QUuid &token)
{
    const auto handle = m_streamCancelHandles.constFind(token);
    // An empty function counts as no handle, so the stop is remembered instead. A handle that runs
    // stays registered, and a second stop calls it again.
    if (handle != m_streamCancelHandles.cend() && *handle)
        (*handle)();
    else
        m_pendingStreamCancellations.insert(token);
}

void ChatStreamRegistry::forgetStreamStop(const QUuid &token)
{
    m_streamCancelHandles.remove(token);
    m_pendingStreamCancellations.remove(token);
    m_streamCancellationTracker.clearCancelling(token);
}

void ChatStreamRegistry::cancelAllStreams()
{
    // A copy: a cancel may end its turn, which drops its handle.
    const auto cancels = m_streamCancelHandles;
    for (const auto &cancel : cancels) {
        // Calling an empty std::function would throw and leave the remaining streams running.
        if (cancel)
            cancel();
    }
}

void ChatStreamRegistry::restoreDeltaBuffer(QString text)
{
    // The counted length and data pointer are left as they were, so the next appendDelta can
    // notice the replacement and recount the bytes.
    m_deltaBuffer = std::move(text);
    m_deltaBufferAuthor.reset();
}

void ChatStreamRegistry::appendDelta(const QString &text,
                                     const std::function<TurnRowAuthor()> &author)
{
    // Other code may have replaced the buffer (a restored conversation).
    if (m_deltaBuffer.size() != m_deltaBufferCountedLength
        || m_deltaBuffer.constData() != m_deltaBufferCountedData)
        m_deltaBufferBytes = TranscriptHelpers::utf8ByteCount(m_deltaBuffer);
    // The running count is in UTF-8 bytes while size() is in UTF-16 units: "é" adds 2 to the one
    // and 1 to the other.
    TurnRows::appendCappedText(text, m_deltaBuffer, m_deltaBufferBytes);
    // Noted after the append, since growing the text can reallocate it and change constData().
    m_deltaBufferCountedLength = m_deltaBuffer.size();
    m_deltaBufferCountedData = m_deltaBuffer.constData();
    if (!m_deltaBufferAuthor)
        m_deltaBufferAuthor = author();
}

void ChatStreamRegistry::clearDeltaBuffer()
{
    m_deltaBuffer.clear();
    m_deltaBufferAuthor.reset();
    m_deltaBufferBytes = 0;
    // Matches the markers to the emptied buffer, so the next append starts from the zero count
    // without recounting.
    m_deltaBufferCountedLength = m_deltaBuffer.size();
    m_deltaBufferCountedData = m_deltaBuffer.constData();
}

bool ChatStreamRegistry::takeStreamingStatusTick(qint64 nowMs)
{
    // A refused tick does not restart the interval, so frequent calls cannot hold the status back
    // forever.
    if (nowMs - m_lastStreamingUIUpdate <= streamingUIUpdateIntervalMs)
        return false;
    m_lastStreamingUIUpdate = nowMs;
    return true;
}

QString ChatStreamRegistry::preparseCacheKey(const QString &key, const QUuid &token)
{
    return u"streaming-" + key + u'-' + token.toString(QUuid::WithoutBraces);
}

QString ChatStreamRegistry::startPreparse(const QString &key, const QUuid &token, qint64 nowMs)
{
    // There is one pre-parse slot, so starting here displaces any earlier stream, whose ticks then
    // answer nothing.
    m_lastPreparseTick = nowMs;
    m_preparseStreamKey = key;
    m_preparseStreamToken = token;
    return preparseCacheKey(key, token);
}

ChatStreamRegistry::OptionalString ChatStreamRegistry::takePreparseTick(const QUuid &token,
                                                                        qint64 nowMs)
{
    // With a start at 2000, 2500 is refused and 2501 is due. An empty buffer does not use up the
    // tick, so the first text after that is due at once.
    if (m_preparseStreamToken != token || !m_lastPreparseTick
        || nowMs - *m_lastPreparseTick <= preparseIntervalMs || m_deltaBuffer.isEmpty()
        || !m_preparseStreamKey)
        return std::nullopt;
    m_lastPreparseTick = nowMs;
    ++m_preparseStartCount;
    return preparseCacheKey(*m_preparseStreamKey, token);
}

ChatStreamRegistry::OptionalString
ChatStreamRegistry::preparseCacheKeyFor(const std::optional<QUuid> &token) const
{
    if (!token || m_preparseStreamToken != token || !m_preparseStreamKey)
        return std::nullopt;
    return preparseCacheKey(*m_preparseStreamKey, *token);
}

void ChatStreamRegistry::forgetPreparse(const QUuid &token)
{
    // A stream that ends after another has taken the slot must not wipe the newer one's state.
    if (m_preparseStreamToken != token)
        return;
    m_lastPreparseTick.reset();
    m_preparseStreamKey.reset();
    m_preparseStreamToken.reset();
}

} // namespace vantor

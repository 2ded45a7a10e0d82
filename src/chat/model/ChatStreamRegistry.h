#pragma once

#include "chat/model/SessionScopedStores.h"
#include "chat/streaming/TurnRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace vantor {

// The registry of live streams, one per chat session model, which owns it:
// which turn (stream token) owns which conversation key, the cancel handle of
// every registered stream with the stops under way and those asked for
// before their stream existed, the delta buffer of the turn on screen with
// its speaker and byte count, the throttle of the shown streaming status, the
// reply being pre-parsed, and the pending conversations whose first turn
// went out.
//
// Who calls it: the turn runner, which is handed it at construction and
// reads and changes it as its turns start, stream, move and end; the model's
// saved live states and conversation switches, the engine-event part and the
// tests, through the model's streamRegistry(); the messages pane reads the
// delta buffer through it too. It
// knows nothing of either: it only keeps the tables, and callers that must
// tell the screen (isCancelling, the markdown cache) do so themselves.
class ChatStreamRegistry
{
public:
    using StreamTokens = QHash<QString, QUuid>;
    using OptionalString = std::optional<QString>;

    // `nowMs` starts the streaming-status throttle (monotonic milliseconds).
    explicit ChatStreamRegistry(qint64 nowMs);
    ChatStreamRegistry(const ChatStreamRegistry &) = delete;
    ChatStreamRegistry &operator=(const ChatStreamRegistry &) = delete;

    // ---- Which turn owns which conversation key.
    const StreamTokens &streamingTokensBySession() const { return m_streamingTokensBySession; }
    // The token owning `key`; none without a key or a stream.
    std::optional<QUuid> tokenFor(const OptionalString &key) const;
    bool isCurrentStreamToken(const QString &key, const QUuid &token) const;
    bool hasActiveStream(const QString &key) const
    {
        return m_streamingTokensBySession.contains(key);
    }
    // Files the key under the token; none frees it.
    void setStreamingToken(const QString &key, const std::optional<QUuid> &token);
    void replaceStreamingTokens(StreamTokens tokens)
    {
        m_streamingTokensBySession = std::move(tokens);
    }
    // Frees the keys among `candidateKeys` the token still owns; answers them.
    QStringList releaseOwnedKeys(const QUuid &token, const QStringList &candidateKeys);

    // ---- How each registered stream is stopped.
    // A stop asked for before the stream registered runs at once.
    void registerStreamCancelHandle(const QUuid &token, std::function<void()> cancel);
    // Marks the token cancelling and stops its stream (stopStream).
    void markStreamCancelling(const QUuid &token);
    void markCancelling(const std::optional<QUuid> &token)
    {
        m_streamCancellationTracker.markCancelling(token);
    }
    // Runs the stream's cancel handle, or remembers the stop until the
    // stream registers.
    void stopStream(const QUuid &token);
    bool isCancelling(const std::optional<QUuid> &token) const
    {
        return m_streamCancellationTracker.isCancelling(token);
    }
    void clearCancelling(const QUuid &token) { m_streamCancellationTracker.clearCancelling(token); }
    // The stream ended: its cancel handle is dropped, never called, and its
    // stop marks go.
    void forgetStreamStop(const QUuid &token);
    // Stops every registered stream (the model is going).
    void cancelAllStreams();
    bool hasStreamCancelHandle(const QUuid &token) const
    {
        return m_streamCancelHandles.contains(token);
    }
    qsizetype streamCancelHandleCount() const { return m_streamCancelHandles.size(); }
    const QSet<QUuid> &pendingStreamCancellations() const { return m_pendingStreamCancellations; }
    const StreamCancellationTracker<QUuid> &streamCancellationTracker() const
    {
        return m_streamCancellationTracker;
    }

    // ---- The delta buffer of the turn on screen.
    const QString &deltaBuffer() const { return m_deltaBuffer; }
    void setDeltaBuffer(QString text) { m_deltaBuffer = std::move(text); }
    // A saved conversation's buffer comes back; its speaker is not known.
    void restoreDeltaBuffer(QString text);
    // Appends under the byte cap; the first delta fixes who speaks.
    void appendDelta(const QString &text, const std::function<TurnRowAuthor()> &author);
    // Who speaks in the buffer, kept with its first delta.
    const std::optional<TurnRowAuthor> &deltaBufferAuthor() const { return m_deltaBufferAuthor; }
    // Empties the buffer and forgets who spoke in it.
    void clearDeltaBuffer();

    // ---- The shown status follows streamed text at most every interval.
    // True (and the interval restarts) when it is due at `nowMs`.
    bool takeStreamingStatusTick(qint64 nowMs);
    void noteStreamingStatusUpdate() { ++m_streamingStatusUpdateCount; }
    qint64 streamingStatusUpdateCount() const { return m_streamingStatusUpdateCount; }

    // ---- The streaming reply pre-parsed in the markdown cache.
    // Makes the token's reply of `key` the one pre-parsed; answers its cache key.
    QString startPreparse(const QString &key, const QUuid &token, qint64 nowMs);
    // The cache key when the token's reply is due a pre-parse at `nowMs`
    // (counted, and the interval restarts); none otherwise.
    OptionalString takePreparseTick(const QUuid &token, qint64 nowMs);
    // The cache key of the token's pre-parse, when it is the one pre-parsed.
    OptionalString preparseCacheKeyFor(const std::optional<QUuid> &token) const;
    const std::optional<QUuid> &preparseStreamToken() const { return m_preparseStreamToken; }
    qint64 preparseStartCount() const { return m_preparseStartCount; }
    // The pre-parse of the token's reply ends with its stream.
    void forgetPreparse(const QUuid &token);
    // The cache key the streaming reply of `key` and `token` is pre-parsed under.
    static QString preparseCacheKey(const QString &key, const QUuid &token);

    // ---- Pending conversations whose first turn asked the engine for a session.
    const QSet<QString> &submittedPendingSessionIDs() const { return m_submittedPendingSessionIDs; }
    void noteSubmittedPendingSession(const QString &localID)
    {
        m_submittedPendingSessionIDs.insert(localID);
    }
    void forgetSubmittedPendingSession(const QString &localID)
    {
        m_submittedPendingSessionIDs.remove(localID);
    }

    // How often the shown status follows streamed text, and how often the
    // growing text is pre-parsed (monotonic milliseconds).
    static constexpr qint64 streamingUIUpdateIntervalMs = 150;
    static constexpr qint64 preparseIntervalMs = 500;

private:
    StreamTokens m_streamingTokensBySession;
    QHash<QUuid, std::function<void()>> m_streamCancelHandles;
    StreamCancellationTracker<QUuid> m_streamCancellationTracker;
    QSet<QUuid> m_pendingStreamCancellations;
    QSet<QString> m_submittedPendingSessionIDs;

    QString m_deltaBuffer;
    std::optional<TurnRowAuthor> m_deltaBufferAuthor;
    // The UTF-8 length of m_deltaBuffer, recounted when other code replaced
    // the buffer since the last count.
    qsizetype m_deltaBufferBytes = 0;
    qsizetype m_deltaBufferCountedLength = 0;
    const QChar *m_deltaBufferCountedData = nullptr;

    qint64 m_lastStreamingUIUpdate = 0;
    qint64 m_streamingStatusUpdateCount = 0;
    std::optional<qint64> m_lastPreparseTick;
    OptionalString m_preparseStreamKey;
    std::optional<QUuid> m_preparseStreamToken;
    qint64 m_preparseStartCount = 0;
};

} // namespace vantor

#pragma once

#include "chat/model/ChatModelTypes.h"
#include "engine/history/SessionHistory.h"
#include "engine/history/SessionScope.h"
#include "platform/AsyncGate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <memory>
#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The newest windows of stored sessions the chat session model keeps, so that
// going back to a conversation shows it without a second read, one per model,
// which owns it: at most six windows, the least recently stored or used
// leaving first, each checked against its file's fingerprint before it is
// shown; the read ahead of an open a request names (one at a time, a newer
// request replacing the one before) and the open it announces.
//
// Who calls it: the model, whose operations of the same names forward here
// (the task surface and the sidebar's rows ask for reads ahead through
// them); the model's open, refresh and turn ends file windows, grow them by
// a finished turn and drop stale ones. It reads the history reader, the
// clock, the agents and the session on screen from the model, and changes
// nothing of the model's state.
class ChatSessionWindows : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using CachedSessionWindow = DaemonChatViewModelTypes::CachedSessionWindow;

    // How many windows the cache keeps, and how many messages a window holds.
    static constexpr qsizetype maxCachedSessions = 6;
    static constexpr qint64 windowSize = 200;
    static constexpr qint64 historyPrefetchLifetimeMs = 5000;

    explicit ChatSessionWindows(DaemonChatViewModel &model);
    ~ChatSessionWindows() override;

    // ---- The cache.
    const QHash<QString, CachedSessionWindow> &cachedSessionWindows() const
    {
        return m_cachedSessionWindows;
    }
    // Newest first.
    const QStringList &sessionCacheOrder() const { return m_sessionCacheOrder; }
    // "<agent or _default>::<session id>".
    static QString cachedSessionWindowKey(const QString &sessionID,
                                          const OptionalString &agentName);
    // The newest messages of a read, as the cache keeps them.
    static CachedSessionWindow windowOfRead(const SessionHistory::LoadResult &read);
    // Files the window under its key at the front of the order; the least
    // recently stored or used beyond six leave.
    void storeCachedSessionWindow(CachedSessionWindow window, const QString &sessionID,
                                  const OptionalString &agentName);
    bool holdsWindow(const QString &key) const { return m_cachedSessionWindows.contains(key); }
    void forgetWindow(const QString &key);
    // Adds a finished turn to the window, keeping `limit` messages.
    static void appendToCachedSessionWindow(const QList<SessionMessage> &messages, qsizetype limit,
                                            CachedSessionWindow &window);
    // The same for the session's cached window, keeping 200.
    void appendToCachedSessionWindow(const QList<SessionMessage> &messages,
                                     const QString &sessionID, const OptionalString &agentName);
    // The session's cached window already holds the turn these records
    // stand for (its user message, then its reply, if any).
    bool cachedWindowHoldsTurn(const QString &sessionID, const OptionalString &agentName,
                               const QList<SessionMessage> &records) const;
    // The cached window when the file's fingerprint still matches; a stale
    // one leaves the cache.
    QCoro::Task<std::optional<CachedSessionWindow>> cachedWindowIfFresh(QString sessionID,
                                                                        OptionalString agentName);

    // ---- Reads ahead of an open.
    // Starts reading the newest window of a session an open request names,
    // before the request reaches resumeSession (the window is raised and
    // settles first), and files it in the window cache. One read at a time:
    // a newer request replaces the one before. The open waits for a read of
    // its own session and scope still under way, then finds the window in
    // the cache, where the file's fingerprint decides as for any cached
    // window. A failed read leaves nothing: the open reads as usual. A window
    // no open took leaves the cache after historyPrefetchLifetimeMs.
    //
    // The call also says that an open of the session follows: until that
    // open ends (or historyPrefetchLifetimeMs passed), isOpeningASession
    // answers true, and isOpeningAnotherSession too when the session is not
    // the one on screen.
    void prefetchSessionHistory(const QString &sessionID, const SessionScope &scope);
    // The same read, for an open that may follow (a press on the session's
    // row, whose release opens it): it says nothing of an open to come, so
    // a press that never becomes a click changes nothing but the cache.
    void readSessionHistoryAhead(const QString &sessionID, const SessionScope &scope);
    // Waits for a read ahead of `key` still under way (none too old); marks
    // a window it filed under `key` as used.
    QCoro::Task<> awaitHistoryPrefetch(QString key);
    // An open was asked for and has not ended. The chat screen coming back
    // then does not re-read the conversation on screen: the open reads its
    // own session, or finds its window in the cache checked against the
    // file, even when that is the same conversation.
    bool isOpeningASession() const;
    // The same, for another session than the one on screen: the chat screen
    // coming back then does not redraw the conversation either, as it is
    // about to go.
    bool isOpeningAnotherSession() const;
    // The open of the session ended (or will not come): it is no longer
    // expected.
    void endExpectedOpen(const QString &sessionID);
    // The agent name an open of `scope` reads the history under.
    OptionalString historyAgentNameFor(const SessionScope &scope) const;

private:
    // The read ahead's own read; `done` opens when it ends, whatever happened.
    QCoro::Task<> runHistoryPrefetch(QString sessionID, OptionalString agentName, QString key,
                                     bool resolveFirst, std::shared_ptr<platform::AsyncGate> done);

    DaemonChatViewModel &m_model;
    QHash<QString, CachedSessionWindow> m_cachedSessionWindows;
    QStringList m_sessionCacheOrder;
    // The read started by prefetchSessionHistory, until it ends.
    struct HistoryPrefetch
    {
        QString key;
        qint64 startedAtMs = 0;
        std::shared_ptr<platform::AsyncGate> done;
    };
    std::optional<HistoryPrefetch> m_historyPrefetch;
    // The session an open request named (prefetchSessionHistory), and when.
    struct ExpectedOpen
    {
        QString sessionID;
        qint64 askedAtMs = 0;
    };
    std::optional<ExpectedOpen> m_expectedOpen;
    // The cache key a read ahead filled that no open has used yet, and the
    // number of the fill (a later fill's drop is not an earlier one's).
    QString m_prefetchedWindowKey;
    quint64 m_prefetchFill = 0;
};

} // namespace vantor

#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/model/ObservedProperty.h"
#include "chat/model/SessionHistoryConversion.h"
#include "core/ChatContent.h"
#include "core/Message.h"
#include "design/markdown/MarkdownCache.h"
#include "design/markdown/SourcesParser.h"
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

// What the session-windows part needs of the chat session model beyond the
// model's public operations: the load generation and the page flags an open
// starts afresh, the marks and the agent of the conversation being left, the
// streaming presentation, the citations of the transcript, the transcript's
// publication and the pending usage of a reply. The model implements it
// privately; the messages and messagesChanged stay the model's.
class ChatSessionWindowsHost
{
public:
    using Citations = QHash<QString, QList<ParsedCitation>>;

    // A new load generation (returned) with an empty window and fresh page
    // flags: the start of an open.
    virtual qint64 beginSessionLoad() = 0;
    // The requests shown as active belong to the conversation being left.
    virtual void forgetActiveRequests() = 0;
    // The agent the conversation being left was running with.
    virtual void forgetCurrentSessionAgent() = 0;
    // No streaming text, status rows or live turn of the conversation left.
    virtual void resetStreamingPresentation() = 0;
    virtual void replaceMessageCitations(Citations citations) = 0;
    // Adds the citations of messages put before the loaded ones; theirs win.
    virtual void addMessageCitations(const Citations &citations) = 0;
    // Replaces the transcript; a non-empty one waits for the page's render
    // report (10 s watchdog).
    virtual void publishTranscript(QList<Message> messages) = 0;
    // The page neither waits for a render nor shows a failed one.
    virtual void resetTranscriptRenderState() = 0;
    // The questions and approvals a stored conversation shows as answered
    // cards count as answered, with what was chosen.
    virtual void adoptAnsweredQuestions(const ConvertedSessionHistory &history) = 0;
    // Forgets the session's pending reply usage when it is still `usage`.
    virtual void dropPendingAssistantUsage(const QString &sessionID, const UsageInfo &usage) = 0;

protected:
    ~ChatSessionWindowsHost() = default;
};

// The windows of stored sessions the chat session model shows, one part per
// model, which owns it: opening a stored session (its scope looked up, its
// agent selected, its newest 200 messages, or the whole session for a search,
// read through the window cache or the history reader, then published, while
// the session's folder, project and plan come in a task of their own); the
// refresh of the session on screen; earlier messages and jumps to a message
// not loaded yet; the counters of the loaded window, the flags of the loads
// under way and the read-backs a stopped turn asks for. With it the newest
// windows of stored sessions the model keeps, so that going back to a
// conversation shows it without a second read: at most six windows, the least
// recently stored or used leaving first, each checked against its file's
// fingerprint before it is shown; the read ahead of an open a request names
// (one at a time, a newer request replacing the one before) and the open it
// announces.
//
// Who calls it: the screens, the shell, the task surface and the sidebar's
// rows, which open, refresh, page and read ahead through the model's
// sessionWindows() and follow its properties here; the model's
// conversation switches empty the window through emptyWindow, its turn ends
// file windows, grow them by a finished turn and ask for the read-back of a
// stopped turn. The transcript stays the model's: the part changes it only
// through the model's public operations (setMessages) and the few the model
// implements for it (ChatSessionWindowsHost), so the model stays the one
// owner of the messages and of messagesChanged. Its coroutines guard the part
// (QPointer) across every wait and re-check the model's load generation they
// captured; the part goes with the model.
class ChatSessionWindows : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoadingEarlierMessages READ isLoadingEarlierMessages NOTIFY
                       isLoadingEarlierMessagesChanged)
    Q_PROPERTY(bool hasEarlierMessages READ hasEarlierMessages NOTIFY hasEarlierMessagesChanged)
    // The sessions whose file the last read could not read.
    Q_PROPERTY(QStringList unreadableSessionIDs READ unreadableSessionIDs NOTIFY
                       unreadableSessionsChanged)

public:
    using OptionalString = std::optional<QString>;
    using CachedSessionWindow = DaemonChatViewModelTypes::CachedSessionWindow;
    using Citations = ChatSessionWindowsHost::Citations;

    // How many windows the cache keeps, and how many messages a window holds.
    static constexpr qsizetype maxCachedSessions = 6;
    static constexpr qint64 windowSize = 200;
    static constexpr qint64 historyPrefetchLifetimeMs = 5000;

    ChatSessionWindows(DaemonChatViewModel &model, ChatSessionWindowsHost &host);
    ~ChatSessionWindows() override;

    // ---- Opening a session.
    // Puts a stored session on screen: saves the live state of the one left,
    // selects the session's agent, reads its newest 200 messages (the whole
    // session with a search text) through the window cache or the history
    // reader, and publishes them; the session's folder, project and plan come
    // in a task of their own. Returns when done or superseded; never throws.
    QCoro::Task<> resumeSession(QString sessionID, SessionScope scope,
                                OptionalString searchText = std::nullopt,
                                OptionalString title = std::nullopt);
    QCoro::Task<> resumeSessionForAgent(QString sessionID, OptionalString agentName);
    // Restores the working folder, project and work plan of an opened session,
    // unless the load generation moved past `generation`. Never throws.
    QCoro::Task<> restoreSessionContext(QString sessionID, OptionalString agentName,
                                        qint64 generation);
    // A window of the history, or none after a failure, logged with
    // `failureLog` (%1 the session, %2 the reason) unless it is empty.
    QCoro::Task<std::optional<SessionHistory::LoadResult>>
    readHistory(QString sessionID, OptionalString agentName, SessionHistory::WindowArguments window,
                QString failureLog);
    // The search text the open under way applies once the session is shown.
    const OptionalString &pendingSearchText() const { return m_pendingSearchText; }

    // ---- The refresh of the session on screen.
    // Re-reads the session on screen from its first loaded message to the end
    // and replaces the transcript when still current and not shorter. Deferred
    // (0.5 s) while another window load runs. Never throws.
    QCoro::Task<> refreshCurrentSession();
    bool isRefreshingCurrentSession() const { return m_isRefreshingCurrentSession; }
    // A stopped turn of the session on screen: the engine may keep it a
    // moment after its stream ended, so a refresh that finds it missing
    // reads again (six more times at most) while the session stays on screen.
    void expectStoppedTurnReadBack(const QString &sessionID);

    // ---- Earlier messages and jumps; neither touches the window cache.
    // Prepends the 200 stored messages before the loaded ones.
    QCoro::Task<> loadEarlierSessionMessages();
    // Reads from the message with this transcript id up to the loaded part;
    // true when it is in the transcript afterwards.
    QCoro::Task<bool> loadJumpTarget(QString messageID);
    const OptionalString &pendingJumpMessageID() const { return m_pendingJumpMessageID; }
    void setPendingJumpMessageID(OptionalString id) { m_pendingJumpMessageID = std::move(id); }

    // ---- The window on screen.
    VD_OBSERVED(ChatSessionWindows, bool, isLoadingEarlierMessages,
                IsLoadingEarlierMessages) = false;
    VD_OBSERVED(ChatSessionWindows, bool, hasEarlierMessages, HasEarlierMessages) = false;

public:
    qint64 loadedSessionMessageCount() const { return m_loadedSessionMessageCount; }
    qint64 totalSessionMessageCount() const { return m_totalSessionMessageCount; }
    void setSessionMessageCounts(qint64 loaded, qint64 total);
    // Messages counted in the window on screen that no file read confirmed yet.
    qint64 optimisticLoadedMessageCount() const { return m_optimisticLoadedMessageCount; }
    // Empty counters and no load under way: the start of every switch of the
    // conversation on screen.
    void emptyWindow();
    // No load under way, no optimistic count and no pending jump; the
    // counters stay.
    void resetLoadState();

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
    // a press that never becomes a click changes nothing but the cache. A
    // window already cached is not read again but told of all the same.
    void readSessionHistoryAhead(const QString &sessionID, const SessionScope &scope);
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

    // ---- Conversations whose file cannot be read.
    // Why the session's file could not be read, in words for the person, for
    // a session whose last read failed (the newest 64 are kept); empty for
    // one that reads. Such a conversation takes no new turn: the engine
    // could not keep it with the conversation, and the file is left as it is.
    QString readFailureOf(const QString &sessionID) const;
    QStringList unreadableSessionIDs() const { return m_readFailureOrder; }
    static constexpr qsizetype maxUnreadableSessions = 64;
    // At a refresh of the list: the listed sessions marked unreadable whose
    // file changed since it last failed are read again, so that a mended
    // file loses its mark without its row being opened. A file that did not
    // change costs one look at its size and date. One pass at a time; one
    // asked for meanwhile runs after it, with the newest list.
    void recheckUnreadableSessions(const QList<DaemonSession> &listed);
    bool isRecheckingUnreadable() const { return m_recheckRunning; }

Q_SIGNALS:
    void isLoadingEarlierMessagesChanged();
    void hasEarlierMessagesChanged();
    void unreadableSessionsChanged();
    // A read ahead of an open (readSessionHistoryAhead, on a row's press, or
    // prefetchSessionHistory), or the cached window such a read found
    // instead of reading, holds these newest messages, converted as the
    // open will show them unless what they are drawn with changes first:
    // the transcript may draw them ahead.
    void windowReadAhead(const QString &sessionID, const QList<vantor::Message> &messages);

private:
    // ---- Opening, refreshing, paging and jumping.
    // The history part of an open.
    QCoro::Task<> loadSessionHistory(QString sessionID, qint64 generation, OptionalString title);
    QCoro::Task<> showSessionHistory(QString sessionID, qint64 generation, OptionalString title,
                                     QList<SessionMessage> window, qint64 total,
                                     std::optional<QDateTime> createdAt);
    void showHistoryLoadFailure(const QString &sessionID, const OptionalString &title);
    // Prepends the converted messages not on screen yet; their citations win.
    void prependEarlierMessages(ConvertedSessionHistory earlier);
    // Polls (0.05 s, at most 5 s) until no earlier load or refresh runs;
    // false when the generation moved on.
    QCoro::Task<bool> waitForSessionLoadIdle(qint64 generation);
    void finishEarlierLoad(qint64 generation);
    void updateHasEarlierMessages();
    // Of a window of `windowCount` messages out of `total`, those counted
    // optimistically that no file read confirmed yet.
    static qint64 optimisticGap(qint64 total, qint64 windowCount, qint64 optimistic);
    // The agent name the selected agent's history is read under.
    OptionalString historyAgentName() const;
    SessionHistoryPresentation historyPresentation() const;
    // The converted messages of a window, as the markdown cache prepares them.
    static QList<MessageCacheEntry> markdownEntries(const QList<Message> &messages);
    // The session's history converted for the transcript, from `startIndex`.
    ConvertedSessionHistory convertedHistory(const QList<SessionMessage> &window,
                                             const QString &sessionID,
                                             const std::optional<QDateTime> &createdAt,
                                             qint64 startIndex);
    // The same conversion alone, without taking its answered questions.
    ConvertedSessionHistory historyMessages(const QList<SessionMessage> &window,
                                            const QString &sessionID,
                                            const std::optional<QDateTime> &createdAt,
                                            qint64 startIndex) const;

    // ---- The cache and the reads ahead.
    // The newest messages of a read, as the cache keeps them.
    static CachedSessionWindow windowOfRead(const SessionHistory::LoadResult &read);
    // Waits for a read ahead of `key` still under way (none too old); marks
    // a window it filed under `key` as used.
    QCoro::Task<> awaitHistoryPrefetch(QString key);
    // The agent name an open of `scope` reads the history under.
    OptionalString historyAgentNameFor(const SessionScope &scope) const;
    // The read ahead's own read; `done` opens when it ends, whatever happened.
    // readSessionHistoryAhead; `tellOfCached` also tells of a window found
    // in the cache (windowReadAhead).
    void readAhead(const QString &sessionID, const SessionScope &scope, bool tellOfCached);
    // A window's messages as a read ahead tells of them (windowReadAhead).
    QList<vantor::Message> readAheadMessages(const CachedSessionWindow &window,
                                             const QString &sessionID) const;
    // Tells of a window already in the cache as of one read ahead.
    QCoro::Task<> announceCachedWindow(QString sessionID, QString key);
    QCoro::Task<> runHistoryPrefetch(QString sessionID, OptionalString agentName, QString key,
                                     bool resolveFirst, std::shared_ptr<platform::AsyncGate> done);

    DaemonChatViewModel &m_model;
    ChatSessionWindowsHost &m_host;
    // The window on screen: how many of the session's messages it holds, how
    // many the session has, how many of those no file read confirmed yet.
    qint64 m_loadedSessionMessageCount = 0;
    qint64 m_totalSessionMessageCount = 0;
    qint64 m_optimisticLoadedMessageCount = 0;
    OptionalString m_pendingJumpMessageID;
    OptionalString m_pendingSearchText;
    bool m_isLoadingEarlierSessionMessages = false;
    bool m_isRefreshingCurrentSession = false;
    // A stopped turn's read-back (expectStoppedTurnReadBack).
    QString m_stoppedTurnSessionID;
    int m_stoppedTurnReadBacksLeft = 0;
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
    // Session id -> why its file could not be read; oldest first.
    QHash<QString, QString> m_readFailures;
    QStringList m_readFailureOrder;
    void noteReadFailure(const QString &sessionID, const std::exception &error);
    void noteReadSuccess(const QString &sessionID);
    // The size and date of a failing file when it was last read again;
    // a pass reads only a file that differs from them.
    QHash<QString, SessionFileFingerprint> m_readFailurePrints;
    bool m_recheckRunning = false;
    std::optional<QList<std::pair<QString, SessionScope>>> m_recheckPending;
    QCoro::Task<> runRecheck(QList<std::pair<QString, SessionScope>> targets);
};

} // namespace vantor

// The cache of the newest windows of stored sessions and the reads ahead of
// an open (the open itself is ChatSessionWindowsOpen.cpp, the session on
// screen after it ChatSessionWindowsPages.cpp). Files are read on the history reader's worker;
// everything here runs on the GUI thread. Tasks are named before they are awaited: GCC 12
// mishandles temporaries with destructors inside a co_await expression.

#include "chat/model/ChatSessionWindows.h"

#include "chat/model/DaemonChatViewModel.h"
#include "platform/Clock.h"

#include <QPointer>

#include <algorithm>

namespace vantor {

namespace {

QList<SessionMessage> newestMessages(const QList<SessionMessage> &messages, qsizetype count)
{
    return messages.size() <= count ? messages : messages.mid(messages.size() - count);
}

} // namespace

ChatSessionWindows::ChatSessionWindows(DaemonChatViewModel &model, ChatSessionWindowsHost &host)
    : m_model(model)
    , m_host(host)
{
}

ChatSessionWindows::~ChatSessionWindows() = default;

ChatSessionWindows::CachedSessionWindow
ChatSessionWindows::windowOfRead(const SessionHistory::LoadResult &read)
{
    CachedSessionWindow window;
    window.messages = newestMessages(read.messages, windowSize);
    window.totalCount = read.totalCount;
    window.createdAt = read.createdAt;
    window.deliverables = read.deliverables;
    window.deliverableAnchors = read.deliverableAnchors;
    window.fingerprint = read.fingerprint;
    return window;
}

void ChatSessionWindows::forgetWindow(const QString &key)
{
    m_cachedSessionWindows.remove(key);
    m_sessionCacheOrder.removeAll(key);
}

void ChatSessionWindows::endExpectedOpen(const QString &sessionID)
{
    if (m_expectedOpen && m_expectedOpen->sessionID == sessionID)
        m_expectedOpen.reset();
}

void ChatSessionWindows::storeCachedSessionWindow(CachedSessionWindow window,
                                                  const QString &sessionID,
                                                  const OptionalString &agentName)
{
    const QString key = cachedSessionWindowKey(sessionID, agentName);
    m_cachedSessionWindows.insert(key, std::move(window));
    m_sessionCacheOrder.removeAll(key);
    m_sessionCacheOrder.prepend(key);
    while (m_sessionCacheOrder.size() > maxCachedSessions)
        m_cachedSessionWindows.remove(m_sessionCacheOrder.takeLast());
}

QString ChatSessionWindows::cachedSessionWindowKey(const QString &sessionID,
                                                   const OptionalString &agentName)
{
    return agentName.value_or(QStringLiteral("_default")) + u"::" + sessionID;
}

void ChatSessionWindows::appendToCachedSessionWindow(const QList<SessionMessage> &messages,
                                                     const QString &sessionID,
                                                     const OptionalString &agentName)
{
    const auto window = m_cachedSessionWindows.find(cachedSessionWindowKey(sessionID, agentName));
    if (window == m_cachedSessionWindows.end())
        return;
    appendToCachedSessionWindow(messages, windowSize, *window);
}

void ChatSessionWindows::appendToCachedSessionWindow(const QList<SessionMessage> &messages,
                                                     qsizetype limit, CachedSessionWindow &window)
{
    if (messages.isEmpty())
        return;
    window.appendOptimistic(messages);
    const qsizetype surplus = window.messages.size() - std::max<qsizetype>(limit, 0);
    if (surplus > 0)
        window.messages.remove(0, surplus);
}

bool ChatSessionWindows::cachedWindowHoldsTurn(const QString &sessionID,
                                               const OptionalString &agentName,
                                               const QList<SessionMessage> &records) const
{
    const auto window =
            m_cachedSessionWindows.constFind(cachedSessionWindowKey(sessionID, agentName));
    if (window == m_cachedSessionWindows.cend() || records.isEmpty())
        return false;
    // The engine records a turn as its user message, what it said and ran on
    // the way (a preamble, tool calls), then the reply: the window holds the
    // turn when its last user message is the turn's and it ends with the
    // turn's reply.
    const QList<SessionMessage> &messages = window->messages;
    const SessionMessage &user = records.constFirst();
    auto last =
            std::find_if(messages.crbegin(), messages.crend(),
                         [&](const SessionMessage &message) { return message.role == user.role; });
    if (last == messages.crend() || last->content != user.content)
        return false;
    if (records.size() == 1)
        return true;
    const SessionMessage &reply = records.constLast();
    return last != messages.crbegin() && messages.constLast().role == reply.role
            && messages.constLast().content == reply.content;
}

ChatSessionWindows::OptionalString
ChatSessionWindows::historyAgentNameFor(const SessionScope &scope) const
{
    if (scope.kind() != SessionScope::Case::named)
        return std::nullopt;
    const QString name = scope.agentName();
    for (const DaemonChatViewModelTypes::AgentItem &agent : m_model.agents()) {
        if (agent.name == name)
            return agent.id.isEmpty() ? OptionalString() : OptionalString(agent.name);
    }
    // resumeSession selects a stand-in whose id is the name.
    return name;
}

void ChatSessionWindows::prefetchSessionHistory(const QString &sessionID, const SessionScope &scope)
{
    if (!SessionHistory::isValidSessionID(sessionID))
        return;
    m_expectedOpen = ExpectedOpen {sessionID, m_model.clock().monotonicMs()};
    // The open follows at once: a window already cached is not told of,
    // since the page would draw ahead what the open is about to draw.
    readAhead(sessionID, scope, false);
}

void ChatSessionWindows::readSessionHistoryAhead(const QString &sessionID,
                                                 const SessionScope &scope)
{
    readAhead(sessionID, scope, true);
}

void ChatSessionWindows::readAhead(const QString &sessionID, const SessionScope &scope,
                                   bool tellOfCached)
{
    if (!m_model.history() || !SessionHistory::isValidSessionID(sessionID))
        return;
    // A session known only by its id (an unknown scope) has its folder looked
    // up first, as the open does; until then the prefetch has no window key.
    const bool resolveFirst = scope.kind() == SessionScope::Case::unknown;
    const OptionalString agentName = resolveFirst ? OptionalString() : historyAgentNameFor(scope);
    const QString key = resolveFirst ? QStringLiteral("?") + sessionID
                                     : cachedSessionWindowKey(sessionID, agentName);
    // A cached window is checked against the file by the open itself; its
    // newest messages are drawn ahead all the same, as those of a window
    // read now are (the page redraws any that the open finds changed).
    if (m_cachedSessionWindows.contains(key)) {
        if (tellOfCached)
            announceCachedWindow(sessionID, key);
        return;
    }
    const qint64 now = m_model.clock().monotonicMs();
    if (m_historyPrefetch && m_historyPrefetch->key == key
        && now - m_historyPrefetch->startedAtMs < historyPrefetchLifetimeMs)
        return;
    auto done = std::make_shared<platform::AsyncGate>();
    m_historyPrefetch = HistoryPrefetch {key, now, done};
    // Runs on its own; it holds the part weakly.
    runHistoryPrefetch(sessionID, agentName, key, resolveFirst, std::move(done));
}

QCoro::Task<> ChatSessionWindows::runHistoryPrefetch(QString sessionID, OptionalString agentName,
                                                     QString key, bool resolveFirst,
                                                     std::shared_ptr<platform::AsyncGate> done)
{
    const platform::AsyncGateOpener opener {done};
    QPointer<ChatSessionWindows> self(this);
    if (resolveFirst) {
        // The lookup runs on the same serial reader as the open's own, ahead
        // of it, so the open finds the prefetch under its key.
        std::optional<QString> resolved;
        bool failed = false;
        try {
            QCoro::Task<std::optional<QString>> resolving =
                    m_model.history()->resolveScopeInBackground(sessionID);
            resolved = co_await std::move(resolving);
        } catch (const std::exception &) {
            // The open reports it when its own lookup fails the same way.
            failed = true;
        }
        if (!self || !m_historyPrefetch || m_historyPrefetch->done != done)
            co_return;
        if (failed) {
            m_historyPrefetch.reset();
            co_return;
        }
        agentName = historyAgentNameFor(resolved ? SessionScope::named(*resolved)
                                                 : SessionScope::defaultScope());
        key = cachedSessionWindowKey(sessionID, agentName);
        if (m_cachedSessionWindows.contains(key)) {
            m_historyPrefetch.reset();
            co_return;
        }
        m_historyPrefetch->key = key;
    }
    SessionHistory::WindowArguments window;
    window.limit = windowSize;
    window.includeDeliverables = true;
    // No log line of its own: a failure here is the open's to report when
    // its own read fails the same way.
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading =
            readHistory(sessionID, agentName, window, QString());
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self || !m_historyPrefetch || m_historyPrefetch->done != done)
        co_return;
    // A window read while the file changed has no fingerprint and is never
    // cached; an open meanwhile may have filed a newer one.
    if (!result || !result->fingerprint || m_cachedSessionWindows.contains(key)) {
        m_historyPrefetch.reset();
        co_return;
    }
    CachedSessionWindow read = windowOfRead(*result);
    // The open shows the window once its messages' markdown is parsed.
    // Parsed now, while the row is still pressed, the open finds them in the
    // cache and shows the window at once, instead of waiting for a worker
    // (and for the frame the wait lets in) after the release. An open that
    // comes first waits for this parse as for the read.
    QList<Message> converted = readAheadMessages(read, sessionID);
    QCoro::Task<> parsing = m_model.markdownCache()->prepare(markdownEntries(converted));
    co_await std::move(parsing);
    if (!self || !m_historyPrefetch || m_historyPrefetch->done != done)
        co_return;
    m_historyPrefetch.reset();
    if (m_cachedSessionWindows.contains(key))
        co_return;
    storeCachedSessionWindow(std::move(read), sessionID, agentName);
    m_prefetchedWindowKey = key;
    // Read on a press (of a sidebar or palette row) or for an open: the
    // release or the open usually follows within the press.
    Q_EMIT windowReadAhead(sessionID, converted);
    const quint64 fill = ++m_prefetchFill;
    m_model.clock().callAfter(historyPrefetchLifetimeMs, this, [this, key, fill] {
        if (m_prefetchFill != fill || m_prefetchedWindowKey != key)
            return;
        m_prefetchedWindowKey.clear();
        m_cachedSessionWindows.remove(key);
        m_sessionCacheOrder.removeAll(key);
    });
}

QList<Message> ChatSessionWindows::readAheadMessages(const CachedSessionWindow &window,
                                                     const QString &sessionID) const
{
    const qint64 startIndex = std::max<qint64>(0, window.totalCount - window.messages.size());
    return historyMessages(window.messages, sessionID, window.createdAt, startIndex).messages;
}

QCoro::Task<> ChatSessionWindows::announceCachedWindow(QString sessionID, QString key)
{
    const auto found = m_cachedSessionWindows.constFind(key);
    if (found == m_cachedSessionWindows.cend())
        co_return;
    QPointer<ChatSessionWindows> self(this);
    QList<Message> converted = readAheadMessages(*found, sessionID);
    // Usually parsed already, by the open that filed the window.
    QCoro::Task<> parsing = m_model.markdownCache()->prepare(markdownEntries(converted));
    co_await std::move(parsing);
    if (!self || !m_cachedSessionWindows.contains(key))
        co_return;
    Q_EMIT windowReadAhead(sessionID, converted);
}

bool ChatSessionWindows::isOpeningASession() const
{
    return m_expectedOpen
            && m_model.clock().monotonicMs() - m_expectedOpen->askedAtMs
            < historyPrefetchLifetimeMs;
}

bool ChatSessionWindows::isOpeningAnotherSession() const
{
    return isOpeningASession() && m_expectedOpen->sessionID != m_model.currentSessionID();
}

QCoro::Task<> ChatSessionWindows::awaitHistoryPrefetch(QString key)
{
    if (m_historyPrefetch && m_historyPrefetch->key == key
        && m_model.clock().monotonicMs() - m_historyPrefetch->startedAtMs
                < historyPrefetchLifetimeMs) {
        const std::shared_ptr<platform::AsyncGate> done = m_historyPrefetch->done;
        co_await *done;
    }
    if (m_prefetchedWindowKey == key)
        m_prefetchedWindowKey.clear();
}

QCoro::Task<std::optional<ChatSessionWindows::CachedSessionWindow>>
ChatSessionWindows::cachedWindowIfFresh(QString sessionID, OptionalString agentName)
{
    const QString key = cachedSessionWindowKey(sessionID, agentName);
    if (!m_cachedSessionWindows.contains(key))
        co_return std::nullopt;
    QPointer<ChatSessionWindows> self(this);
    std::optional<SessionFileFingerprint> current;
    try {
        if (m_model.history()) {
            QCoro::Task<SessionFileFingerprint> fingerprinting =
                    m_model.history()->fingerprintInBackground(sessionID, agentName);
            current = co_await std::move(fingerprinting);
        }
    } catch (const std::exception &) {
        // Counts as no fingerprint.
    }
    if (!self)
        co_return std::nullopt;
    const auto cached = m_cachedSessionWindows.constFind(key);
    if (cached == m_cachedSessionWindows.cend())
        co_return std::nullopt;
    m_sessionCacheOrder.removeAll(key);
    if (cached->fingerprint != current) {
        m_cachedSessionWindows.erase(cached);
        co_return std::nullopt;
    }
    m_sessionCacheOrder.prepend(key);
    co_return *cached;
}

} // namespace vantor

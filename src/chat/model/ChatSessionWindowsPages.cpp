// The session on screen after its open: the refresh that reads it again, the
// earlier messages before its loaded window and the jumps to a message not
// loaded yet, with the counters of the window they share. Files are read on
// the history reader's worker; everything here runs on the GUI thread and
// re-checks the load generation it captured after each wait. Tasks are named
// before they are awaited: GCC 12 mishandles temporaries with destructors
// inside a co_await expression.

#include "chat/model/ChatSessionWindows.h"

#include "chat/model/DaemonChatViewModel.h"
#include "platform/ClockSleep.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace vantor {

namespace {

// Polling interval and number of polls of waitForSessionLoadIdle(): 100 polls of 50 ms make it
// give up after about 5 seconds.
constexpr qint64 kIdlePollMs = 50;
constexpr int kIdlePolls = 100;
// How many times a refresh reads a stopped turn's session again.
constexpr int kStoppedTurnReadBacks = 6;

using Window = SessionHistory::WindowArguments;

// Agent rows are told apart by the prefix of the author id. The refresh uses this to find the last
// reply, whose usage it carries over.
bool isAgentMessage(const Message &message)
{
    return message.author.id.startsWith(u"agent-");
}

// Such rows live in memory and are missing from a window read from the file, so the refresh leaves
// them out when it compares lengths.
bool carriesCloudProgress(const Message &message)
{
    return message.toolBlock && message.toolBlock->cloudProgress;
}

} // namespace

// ---- The window on screen.

qint64 ChatSessionWindows::optimisticGap(qint64 total, qint64 windowCount, qint64 optimistic)
{
    // Bounded by all three numbers, so subtracting it from the total or the window cannot go below
    // zero. Example: a total of 10, a window of 4 and 6 optimistic ones give 4; a negative input
    // gives 0.
    return std::max<qint64>(0, std::min({total, windowCount, optimistic}));
}

void ChatSessionWindows::setSessionMessageCounts(qint64 loaded, qint64 total)
{
    // Both counters are set before the flag is derived, so it is not worked out from one new and
    // one old number.
    m_loadedSessionMessageCount = loaded;
    m_totalSessionMessageCount = total;
    updateHasEarlierMessages();
}

void ChatSessionWindows::updateHasEarlierMessages()
{
    // The one place that derives the flag. Code that changes either counter has to call this
    // afterwards, or the flag stays at its old value.
    setHasEarlierMessages(m_loadedSessionMessageCount < m_totalSessionMessageCount);
}

// Leaves 0 of 0, for which there is nothing earlier, and clears the load flags as well, since no
// load can belong to an empty window.
void ChatSessionWindows::emptyWindow()
{
    m_loadedSessionMessageCount = 0;
    updateHasEarlierMessages();
    m_totalSessionMessageCount = 0;
    updateHasEarlierMessages();
    resetLoadState();
}

// Loads of a superseded generation do not clear these flags when they end, so they are cleared
// here. Otherwise a leftover flag would keep later refreshes and page loads waiting.
void ChatSessionWindows::resetLoadState()
{
    m_optimisticLoadedMessageCount = 0;
    m_pendingJumpMessageID.reset();
    m_isLoadingEarlierSessionMessages = false;
    m_isRefreshingCurrentSession = false;
    setIsLoadingEarlierMessages(false);
}

void ChatSessionWindows::expectStoppedTurnReadBack(const QString &sessionID)
{
    // A new call replaces the session expected before and fills the count up again. The refresh
    // uses it up one by one, and a refresh that succeeds sets it to 0.
    m_stoppedTurnSessionID = sessionID;
    m_stoppedTurnReadBacksLeft = kStoppedTurnReadBacks;
}

// ---- The refresh of the session on screen.

QCoro::Task<> ChatSessionWindows::refreshCurrentSession()
{
    // Reads the loaded part of the session again and replaces the transcript with it, unless the
    // result is older than what is shown. The transcript stays as it is until the new one is
    // ready.
    if (!m_model.currentSessionID())
        co_return;
    // Refreshes and loads of earlier messages exclude each other, as both work with the same
    // counters. A refresh that meets another load is scheduled again rather than lost.
    if (m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession) {
        m_model.scheduleCurrentSessionRefresh();
        co_return;
    }
    QPointer<ChatSessionWindows> self(this);
    const QString sessionID = *m_model.currentSessionID();
    const qint64 generation = m_model.sessionLoadGeneration();
    // Set before the first wait. Everything up to here runs in one go on the GUI thread, so no
    // second load can pass the check above in between.
    m_isRefreshingCurrentSession = true;
    const OptionalString agentName = historyAgentName();
    // Dropped before the read, so an open during the refresh does not find the old window. A
    // successful read with a fingerprint stores a new one below.
    forgetWindow(cachedSessionWindowKey(sessionID, agentName));

    const qint64 knownTotal = m_totalSessionMessageCount;
    Window window;
    window.includeDeliverables = true;
    if (knownTotal < 1) {
        window.limit = windowSize;
    } else {
        // Reads from the first loaded message to the end, so earlier pages already loaded stay and
        // new messages are included. Example: 50 loaded of 120 starts at 70. With no known total
        // there is no such start, and the newest window is read instead.
        window.fromIndex = std::max<qint64>(0, knownTotal - m_loadedSessionMessageCount);
    }
    const auto stillCurrent = [&] {
        return m_model.currentSessionID() == sessionID
                && m_model.sessionLoadGeneration() == generation;
    };
    const auto end = [&] {
        // After a new generation the flag may belong to another refresh, so a superseded one
        // leaves it alone.
        if (m_model.sessionLoadGeneration() == generation)
            m_isRefreshingCurrentSession = false;
    };
    // A stopped turn the engine has not kept yet: read again a little later.
    const auto endBeforeStoppedTurn = [&] {
        end();
        // Used when the read failed or was older than the screen. Each such end spends one of the
        // 6 tries; at 0 no further refresh is scheduled from here, which ends the repetition if
        // the turn is never stored.
        if (stillCurrent() && m_stoppedTurnSessionID == sessionID
            && m_stoppedTurnReadBacksLeft > 0) {
            --m_stoppedTurnReadBacksLeft;
            m_model.scheduleCurrentSessionRefresh();
        }
    };

    // A failed read is silent: the transcript and the counters stay.
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading =
            readHistory(sessionID, agentName, window, QString());
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return;
    if (!result) {
        endBeforeStoppedTurn();
        co_return;
    }

    // Stored before the check for the current session: the window is right for its own session
    // even if another one is on screen by now.
    if (result->fingerprint)
        storeCachedSessionWindow(windowOfRead(*result), sessionID, agentName);
    m_model.deliverables()->applyReloadedDeliverables(result->deliverables, sessionID,
                                                      result->deliverableAnchors);
    if (!stillCurrent()) {
        end();
        co_return;
    }
    // The window just read stands for itself, so earlier optimistic additions no longer count.
    // What is found here again after the markdown wait was added during that wait.
    m_optimisticLoadedMessageCount = 0;

    const qsizetype windowCount = result->messages.size();
    const auto &usages = m_model.pendingAssistantUsageBySession();
    const std::optional<UsageInfo> pendingUsage =
            usages.contains(sessionID) ? std::optional(usages.value(sessionID)) : std::nullopt;
    // Usage reported for the session but not yet taken over comes first; failing that, the last
    // reply on screen lends its own. Without this the reread reply could lose a figure already
    // shown.
    std::optional<UsageInfo> usage = pendingUsage;
    // A reference into the model, used only up to the markdown wait, during which the list may be
    // replaced.
    const QList<Message> &shown = m_model.messages();
    if (!usage) {
        const auto last = std::find_if(shown.crbegin(), shown.crend(), isAgentMessage);
        if (last != shown.crend())
            usage = last->usage;
    }
    // A read with a fixed start keeps it, even if the session has grown. Otherwise the start is
    // counted back from the end: a total of 120 and 50 messages give 70.
    const qint64 startIndex =
            window.fromIndex.value_or(std::max<qint64>(0, result->totalCount - windowCount));
    ConvertedSessionHistory converted =
            convertedHistory(result->messages, sessionID, result->createdAt, startIndex);
    // A window that shows less than the screen does is older than it. Rows
    // that only live in memory (cloud progress) do not count; a stored
    // message can show as two (a stopped reply and its line).
    const qsizetype cloudRows = std::count_if(shown.cbegin(), shown.cend(), carriesCloudProgress);
    // Example: with 12 rows shown, 2 of them cloud progress, a window of 9 messages is refused and
    // one of 10 is accepted. Refusing it keeps a reply on screen that has not reached the file
    // yet.
    if (converted.messages.size() < shown.size() - cloudRows) {
        endBeforeStoppedTurn();
        co_return;
    }
    if (usage) {
        const auto last = std::find_if(converted.messages.rbegin(), converted.messages.rend(),
                                       isAgentMessage);
        if (last != converted.messages.rend())
            last->usage = usage;
    }
    QCoro::Task<> parsing = m_model.markdownCache()->prepare(markdownEntries(converted.messages));
    co_await std::move(parsing);
    if (!self)
        co_return;
    if (!stillCurrent()) {
        end();
        co_return;
    }
    // Counters, citations and the pending usage change only together with the
    // transcript they describe.
    const qint64 gap =
            optimisticGap(result->totalCount, windowCount, m_optimisticLoadedMessageCount);
    // The gap holds just what was counted optimistically during the markdown wait, as the count
    // was set to 0 before it.
    m_loadedSessionMessageCount = windowCount - gap;
    updateHasEarlierMessages();
    m_totalSessionMessageCount = result->totalCount - gap;
    updateHasEarlierMessages();
    m_host.replaceMessageCitations(std::move(converted.citations));
    // A usage that arrived during the pre-parse is not ours to drop.
    if (pendingUsage)
        m_host.dropPendingAssistantUsage(sessionID, *pendingUsage);
    // A copy is taken, reconciled and put back. This has to happen before setMessages(), which
    // moves the converted messages away.
    ExternalQueuedMessageStore external = m_model.externalQueuedMessageStore();
    external.reconcile(sessionID, converted.messages);
    m_model.setExternalQueuedMessageStore(std::move(external));
    m_model.setMessages(std::move(converted.messages));
    m_model.requestScroll(QString::fromLatin1(DaemonChatViewModel::scrollToBottomAnchor));
    m_isRefreshingCurrentSession = false;
    // The stopped turn has been read back, so the tries left for it are dropped.
    if (m_stoppedTurnSessionID == sessionID)
        m_stoppedTurnReadBacksLeft = 0;
}

// ---- Earlier messages and jumps.

void ChatSessionWindows::prependEarlierMessages(ConvertedSessionHistory earlier)
{
    const QList<Message> &current = m_model.messages();
    // The file can grow between two reads, which shifts a page counted from its end. Example: 50
    // loaded of 120 begin at 70; once the total is 122, the page before the newest 50 ends at 71,
    // so two messages overlap. Rows with an id already shown are skipped.
    QSet<QString> shown;
    shown.reserve(current.size());
    for (const Message &message : current)
        shown.insert(message.id);
    QList<Message> fresh;
    fresh.reserve(earlier.messages.size() + current.size());
    for (Message &message : earlier.messages) {
        if (!shown.contains(message.id))
            fresh.append(std::move(message));
    }
    // With nothing new, neither the citations nor the transcript is touched.
    if (fresh.isEmpty())
        return;
    m_host.addMessageCitations(earlier.citations);
    // The present rows are copied in behind the earlier ones before setMessages() replaces the
    // list that `current` refers to.
    fresh.append(current);
    m_model.setMessages(std::move(fresh));
}

QCoro::Task<> ChatSessionWindows::loadEarlierSessionMessages()
{
    // Unlike the refresh, a request that meets another load is dropped without being scheduled
    // again.
    if (m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession
        || !m_model.currentSessionID())
        co_return;
    const QString sessionID = *m_model.currentSessionID();
    if (m_loadedSessionMessageCount >= m_totalSessionMessageCount)
        co_return;
    QPointer<ChatSessionWindows> self(this);
    const qint64 generation = m_model.sessionLoadGeneration();
    // The read leaves out this many of the newest messages, so the arithmetic after the waits has
    // to use the same number even if the counter has moved since.
    const qint64 loadedBefore = m_loadedSessionMessageCount;
    m_isLoadingEarlierSessionMessages = true;
    setIsLoadingEarlierMessages(true);
    const auto stillCurrent = [&] {
        return m_model.sessionLoadGeneration() == generation
                && m_model.currentSessionID() == sessionID;
    };

    Window window;
    window.limit = windowSize;
    window.excludingNewest = loadedBefore;
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading = readHistory(
            sessionID, historyAgentName(), window,
            QStringLiteral(
                    "[DaemonChatViewModel] Could not load earlier session messages for %1: %2"));
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return;
    if (!result) {
        finishEarlierLoad(generation);
        co_return;
    }
    m_model.deliverables()->applyReloadedDeliverables(result->deliverables, sessionID,
                                                      result->deliverableAnchors);
    if (!stillCurrent()) {
        finishEarlierLoad(generation);
        co_return;
    }
    const qint64 total = result->totalCount;
    m_totalSessionMessageCount = total;
    updateHasEarlierMessages();
    const qint64 count = result->messages.size();
    // An empty page means that nothing lies before the window. Setting loaded to the total turns
    // the flag off; otherwise the same empty page could be asked for again and again.
    if (count == 0) {
        m_loadedSessionMessageCount = total;
        updateHasEarlierMessages();
        finishEarlierLoad(generation);
        co_return;
    }
    // Example: a total of 120, 50 loaded before and a page of 50 put the first message of the page
    // at 20.
    const qint64 startIndex = std::max<qint64>(0, total - loadedBefore - count);
    ConvertedSessionHistory earlier =
            convertedHistory(result->messages, sessionID, result->createdAt, startIndex);
    QCoro::Task<> parsing = m_model.markdownCache()->prepare(markdownEntries(earlier.messages));
    co_await std::move(parsing);
    if (!self)
        co_return;
    if (!stillCurrent()) {
        finishEarlierLoad(generation);
        co_return;
    }
    // The maximum keeps a counter that grew during the waits, the minimum keeps it within the
    // total. Example: 50 loaded and a page of 50 give 100 of 120.
    m_loadedSessionMessageCount =
            std::min(total, std::max(m_loadedSessionMessageCount, loadedBefore + count));
    updateHasEarlierMessages();
    prependEarlierMessages(std::move(earlier));
    // Cleared last, so a request made while the transcript changes still finds this load running
    // and does not start a second one.
    finishEarlierLoad(generation);
}

// Returns true when the message is in the transcript at the end, whether it was there already or
// had to be loaded. On false the caller has nothing to scroll to.
QCoro::Task<bool> ChatSessionWindows::loadJumpTarget(QString messageID)
{
    if (messageID.isEmpty())
        co_return false;
    if (m_model.containsMessage(messageID))
        co_return true;
    const qint64 generation = m_model.sessionLoadGeneration();
    if (!m_model.currentSessionID())
        co_return false;
    const QString sessionID = *m_model.currentSessionID();
    const QString prefix = sessionID + u'-';
    // Stored messages carry the session id and a dash before their key: in session "s1", the id
    // "s1-42" leads to the key "42". An id of another form cannot be looked up in this session's
    // file.
    if (!messageID.startsWith(prefix))
        co_return false;
    const QString targetKey = messageID.mid(prefix.size());
    QPointer<ChatSessionWindows> self(this);

    if (m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession) {
        QCoro::Task<bool> waiting = waitForSessionLoadIdle(generation);
        const bool idle = co_await std::move(waiting);
        if (!self || !idle)
            co_return false;
        // The load just waited for may have brought the message itself.
        if (m_model.containsMessage(messageID))
            co_return true;
    }
    const auto stillCurrent = [&] {
        return m_model.sessionLoadGeneration() == generation
                && m_model.currentSessionID() == sessionID;
    };
    // Checked again because the wait can outlast the session. If all messages are loaded and this
    // one is not among them, the file has nothing more to offer.
    if (!stillCurrent() || m_loadedSessionMessageCount >= m_totalSessionMessageCount)
        co_return false;

    m_isLoadingEarlierSessionMessages = true;
    setIsLoadingEarlierMessages(true);
    Window window;
    window.excludingNewest = m_loadedSessionMessageCount;
    // The read is steered by the anchor rather than by a page size, so the target can lie further
    // back than one page.
    window.anchorID = targetKey;
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading = readHistory(
            sessionID, historyAgentName(), window,
            QStringLiteral("[DaemonChatViewModel] Could not load jump target for %1: %2"));
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return false;
    if (!result) {
        finishEarlierLoad(generation);
        co_return false;
    }
    m_model.deliverables()->applyReloadedDeliverables(result->deliverables, sessionID,
                                                      result->deliverableAnchors);
    if (!stillCurrent() || result->messages.isEmpty()) {
        finishEarlierLoad(generation);
        co_return false;
    }
    const qint64 total = result->totalCount;
    const qint64 count = result->messages.size();
    const qint64 startIndex = std::max<qint64>(0, total - m_loadedSessionMessageCount - count);
    ConvertedSessionHistory earlier =
            convertedHistory(result->messages, sessionID, result->createdAt, startIndex);
    // Releases the raw messages before the markdown wait. The total and the count were copied out
    // above, and `result` must not be read after this.
    result.reset();
    const bool found = std::any_of(earlier.messages.cbegin(), earlier.messages.cend(),
                                   [&](const Message &message) { return message.id == messageID; });
    // The target is looked for before the counters or the transcript change, so a read that misses
    // it leaves both as they were.
    if (!found) {
        finishEarlierLoad(generation);
        co_return false;
    }
    QCoro::Task<> parsing = m_model.markdownCache()->prepare(markdownEntries(earlier.messages));
    co_await std::move(parsing);
    if (!self)
        co_return false;
    if (!stillCurrent()) {
        finishEarlierLoad(generation);
        co_return false;
    }
    m_totalSessionMessageCount = total;
    updateHasEarlierMessages();
    m_loadedSessionMessageCount = std::min(total, m_loadedSessionMessageCount + count);
    updateHasEarlierMessages();
    prependEarlierMessages(std::move(earlier));
    // Asked of the model rather than taken from `found`, so the answer tells what is really in the
    // transcript now.
    const bool present = m_model.containsMessage(messageID);
    finishEarlierLoad(generation);
    co_return present;
}

// True once no load is running, false when the generation has changed, this object is gone or the
// polls are used up. If nothing is running at the start, it answers without waiting.
QCoro::Task<bool> ChatSessionWindows::waitForSessionLoadIdle(qint64 generation)
{
    const auto busy = [this] {
        return m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession;
    };
    if (!busy())
        co_return true;
    QPointer<ChatSessionWindows> self(this);
    for (int poll = 1; poll <= kIdlePolls; ++poll) {
        // Resumed from the application's event loop: `self` is checked after it.
        platform::ClockSleep pause(m_model.clock(), kIdlePollMs,
                                   QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : static_cast<QObject *>(this));
        co_await pause;
        // `self` comes first, as m_model and the flags read by busy() belong to this object. A new
        // generation ends the wait early, since the jump was meant for the session before it.
        if (!self || m_model.sessionLoadGeneration() != generation)
            co_return false;
        if (!busy())
            co_return true;
    }
    co_return false;
}

void ChatSessionWindows::finishEarlierLoad(qint64 generation)
{
    // By then the flags may belong to a load of the newer generation, and clearing them would let
    // two loads run at once.
    if (m_model.sessionLoadGeneration() != generation)
        return;
    m_isLoadingEarlierSessionMessages = false;
    setIsLoadingEarlierMessages(false);
}

} // namespace vantor

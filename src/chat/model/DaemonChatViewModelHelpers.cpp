// Rules the chat session model's operations share, and the background tasks
// it starts with their delays and guards.

#include "chat/model/DaemonChatViewModel.h"

#include "design/markdown/MarkdownCache.h"
#include "engine/client/DaemonClient.h"
#include "platform/Log.h"

#include <QPointer>

#include <qcorotask.h>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)
bool DaemonChatViewModel::containsMessage(const QString &messageID) const
{
    return std::any_of(m_messages.cbegin(), m_messages.cend(),
                       [&](const Message &message) { return message.id == messageID; });
}

// An idle report does not end a compaction: while Compacting is stored, SoftIdle and HardIdle are
// dropped, whereas an active or retrying state replaces it.
void DaemonChatViewModel::applyRunState(StreamingStatus &status, const RunState &state)
{
    const bool compacting = std::holds_alternative<RunState::Compacting>(status.runState.value);
    const bool idle = std::holds_alternative<RunState::SoftIdle>(state.value)
            || std::holds_alternative<RunState::HardIdle>(state.value);
    if (compacting && idle)
        return;
    status.runState = state;
}

// Goes by prefix alone: "browser_click" counts, plain "browser" does not.
bool DaemonChatViewModel::isBrowserTool(const QString &toolName)
{
    return toolName.startsWith(u"browser_") || toolName.startsWith(u"playwright_");
}

void DaemonChatViewModel::noteBrowserToolUsed(const QString &toolName)
{
    if (!isBrowserTool(toolName))
        return;
    if (m_streamingStatus)
        updateStreamingStatus(
                [](OptionalStreamingStatus &status) { status->browserToolUsedThisTurn = true; });
    // Refreshed even when no turn status exists to carry the flag.
    m_browserStatus->refreshChromeStatus();
}
// ---- Background tasks.

void DaemonChatViewModel::scheduleCurrentSessionRefresh(std::function<void()> refresh)
{
    // At most one refresh waits: a new call cancels the previous one and the 500 ms start again.
    m_refreshSessionTask.cancel();
    const OptionalString sessionID = m_currentSessionID;
    const qint64 generation = m_sessionLoadGeneration;
    QPointer<DaemonChatViewModel> self(this);
    m_refreshSessionTask = clock().callAfter(500, this, [self, sessionID, generation, refresh]() {
        // Dropped if another session or a new load took over during the wait, so a refresh meant
        // for session A does not run on B.
        if (!self || self->m_sessionLoadGeneration != generation
            || self->m_currentSessionID != sessionID)
            return;
        refresh();
    });
}

bool DaemonChatViewModel::scheduleRetryAfterRefill(const CreditsError &credits, RetryAction retry)
{
    // False means no refill was started or a retry is already under way, so no new retry is
    // scheduled.
    if (!credits.autoRefillStarted || m_isRetryingAfterRefill)
        return false;
    m_isRetryingAfterRefill = true;
    // Runs on its own; it holds the model weakly. The flag stays set while
    // the retried turn runs, so a second credits failure shows the error
    // instead of retrying again.
    waitThenRetryAfterRefill(credits.retryAfterSeconds, std::move(retry));
    return true;
}

// Allows ten seconds for the content to render. The generation ties the timer to one load, so an
// old timer cannot fail a newer load that is still waiting.
void DaemonChatViewModel::startContentRenderWatchdog()
{
    const qint64 generation = m_sessionLoadGeneration;
    QPointer<DaemonChatViewModel> self(this);
    clock().callAfter(10 * 1000, this, [self, generation]() {
        if (!self || self->m_sessionLoadGeneration != generation)
            return;
        if (self->m_isAwaitingContentRender)
            self->markContentLoadFailed(ContentLoadFailure::webContent);
    });
}

} // namespace vantor

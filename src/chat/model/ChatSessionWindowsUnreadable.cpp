// Conversations whose file could not be read, read again at a refresh of the
// list: a file mended by hand loses its mark without its row being opened.
// The looks and reads run on the history reader's worker; everything here
// runs on the GUI thread.

#include "chat/model/ChatSessionWindows.h"

#include "chat/model/DaemonChatViewModel.h"
#include "core/Json.h"

#include <QPointer>

namespace vantor {

void ChatSessionWindows::recheckUnreadableSessions(const QList<DaemonSession> &listed)
{
    if (m_readFailures.isEmpty())
        return;
    QList<std::pair<QString, SessionScope>> targets;
    for (const DaemonSession &session : listed) {
        if (m_readFailures.contains(session.id))
            targets.append({session.id, SessionScope::fromAgent(session.agent)});
    }
    if (targets.isEmpty())
        return;
    if (m_recheckRunning) {
        m_recheckPending = std::move(targets);
        return;
    }
    runRecheck(std::move(targets));
}

QCoro::Task<> ChatSessionWindows::runRecheck(QList<std::pair<QString, SessionScope>> targets)
{
    QPointer<ChatSessionWindows> self(this);
    m_recheckRunning = true;
    for (const auto &[sessionID, scope] : targets) {
        SessionHistory *history = m_model.history();
        if (!history || !m_readFailures.contains(sessionID))
            continue;
        try {
            std::optional<QString> agent;
            if (scope.isNamed()) {
                agent = scope.agentName();
            } else if (scope.kind() == SessionScope::Case::unknown) {
                QCoro::Task<std::optional<QString>> resolving =
                        history->resolveScopeInBackground(sessionID);
                agent = co_await std::move(resolving);
                if (!self)
                    co_return;
            }
            QCoro::Task<SessionFileFingerprint> looking =
                    history->fingerprintInBackground(sessionID, agent);
            const SessionFileFingerprint print = co_await std::move(looking);
            if (!self)
                co_return;
            const auto known = m_readFailurePrints.constFind(sessionID);
            if (known != m_readFailurePrints.cend() && *known == print)
                continue;
            m_readFailurePrints.insert(sessionID, print);
            // The newest message is enough to tell that the file reads.
            SessionHistory::WindowArguments window;
            window.limit = 1;
            QCoro::Task<std::optional<SessionHistory::LoadResult>> reading =
                    readHistory(sessionID, agent, window, QString());
            co_await std::move(reading);
            if (!self)
                co_return;
        } catch (const std::exception &) {
            // Out of reach for now (gone, moved): the mark stays for the
            // next pass.
            if (!self)
                co_return;
        }
    }
    m_recheckRunning = false;
    if (std::optional<QList<std::pair<QString, SessionScope>>> next =
                std::exchange(m_recheckPending, std::nullopt)) {
        QCoro::Task<> again = runRecheck(std::move(*next));
        co_await std::move(again);
    }
}

} // namespace vantor

/*
 * Stores what it is told about the waiting decision before it signals, so that slots read the new
 * values.
 */
#include "computeruse/runtime/ComputerUseDecisionWaiting.h"

namespace vantor {

void ComputerUseDecisionWaiting::set(bool unseen, const QString &intentID, const QString &sessionID,
                                     const QString &appName)
{
    // Blanked before the comparison: a repeated call with false and other names equals the stored
    // state and emits nothing.
    const QString intent = unseen ? intentID : QString();
    const QString session = unseen ? sessionID : QString();
    const QString app = unseen ? appName : QString();
    if (unseen == m_unseen && intent == m_intentID && session == m_sessionID && app == m_appName)
        return;
    m_unseen = unseen;
    m_intentID = intent;
    m_sessionID = session;
    m_appName = app;
    Q_EMIT changed();
}

void ComputerUseDecisionWaiting::bringBack()
{
    Q_EMIT bringBackRequested();
}

} // namespace vantor

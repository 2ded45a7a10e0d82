/*
 * Supplies what the chrome around the transcript shows, such as the title, the agent and the quota
 * texts, and passes its actions on to the model or out as signals. Values are read from the view
 * model on each call, and without a model they fall back to defaults and the model's actions do
 * nothing. The quota reset text is relative to the current time, so it goes stale by itself:
 * followQuotaReset ties it to a shared ticker while there is a reset time to count towards.
 */
#include "chat/screen/DaemonChatView.h"
#include "core/RelativeDate.h"
#include "platform/AppNotifications.h"
#include "platform/RelativeTimeTicker.h"

#include <utility>

namespace vantor {

// The session's title wins only when both id and title are present. A session that has no title
// yet shows the agent's display name, and "Agent" is the last resort.
QString DaemonChatView::toolbarTitleFor(const std::optional<QString> &sessionID,
                                        const std::optional<QString> &sessionTitle,
                                        const std::optional<AgentItem> &agent)
{
    if (sessionID && sessionTitle)
        return *sessionTitle;
    if (agent)
        return agent->displayName;
    return QStringLiteral("Agent");
}

QString DaemonChatView::toolbarTitle() const
{
    if (!m_viewModel)
        return toolbarTitleFor(std::nullopt, std::nullopt, std::nullopt);
    return toolbarTitleFor(m_viewModel->currentSessionID(), m_viewModel->currentSessionTitle(),
                           m_viewModel->selectedAgent());
}

AvatarAgent DaemonChatView::toolbarAgentValue() const
{
    return m_viewModel ? AvatarAgent::of(m_viewModel->selectedAgent()) : AvatarAgent();
}

bool DaemonChatView::showsConfigureAgentButton() const
{
    return m_viewModel && m_viewModel->selectedAgent()
            && !m_viewModel->selectedAgent()->id.isEmpty();
}

// The button's condition is checked again because it also guards the two dereferences in the
// signal's argument.
void DaemonChatView::configureAgent()
{
    if (showsConfigureAgentButton())
        Q_EMIT configureAgentRequested(m_viewModel->selectedAgent()->name);
}

void DaemonChatView::startNewTask()
{
    if (m_viewModel)
        m_viewModel->startNewSession();
}

void DaemonChatView::openShareSheet()
{
    setShowShareSheet(true);
}

void DaemonChatView::openPlansPage()
{
    Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant(plansSettingsPage));
}

void DaemonChatView::dismissQuotaError()
{
    if (m_viewModel)
        m_viewModel->setQuotaError(std::nullopt);
}

void DaemonChatView::dismissCreditsError()
{
    if (m_viewModel)
        m_viewModel->setCreditsError(std::nullopt);
}

QString DaemonChatView::quotaMessage() const
{
    return m_viewModel && m_viewModel->quotaError() ? m_viewModel->quotaError()->message
                                                    : QString();
}

// An error without a reset time gives an empty text. The time and locale come in as arguments, so
// the result does not depend on the clock.
QString DaemonChatView::quotaResetTextFor(const QuotaError &error, const QDateTime &now,
                                          const QLocale &locale)
{
    if (!error.resetAt)
        return {};
    return qtTrId("Resets %1").arg(RelativeDate::format(*error.resetAt, now, locale));
}

// Can be called repeatedly: an existing connection is kept, not doubled. The signal goes out every
// time, since one reset time may have replaced another without any change to the connection.
void DaemonChatView::followQuotaReset()
{
    const bool resets = m_viewModel && m_viewModel->quotaError()
            && m_viewModel->quotaError()->resetAt.has_value();
    // The stored connection doubles as the "is following" flag. It is emptied when disconnected,
    // so that a later reset time connects again.
    if (resets && !m_quotaResetTick)
        m_quotaResetTick = connect(&platform::RelativeTimeTicker::shared(),
                                   &platform::RelativeTimeTicker::ticked, this,
                                   &DaemonChatView::quotaResetTextChanged);
    else if (!resets && m_quotaResetTick)
        disconnect(std::exchange(m_quotaResetTick, {}));
    Q_EMIT quotaResetTextChanged();
}

QString DaemonChatView::quotaResetText() const
{
    if (!m_viewModel || !m_viewModel->quotaError())
        return {};
    return quotaResetTextFor(*m_viewModel->quotaError(), QDateTime::currentDateTimeUtc(),
                             QLocale());
}

} // namespace vantor

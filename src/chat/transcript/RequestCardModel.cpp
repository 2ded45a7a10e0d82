/*
 * Tracks whether a card's request counts as answered, from three flags: submitting, taken and the
 * check's last report. A subclass calls beginAnswer() and later endAnswer(), or forgetAnswer()
 * when the request changes.
 */
#include "chat/transcript/RequestCardModel.h"

namespace vantor {

void RequestCardModel::setCheck(RequestResolvedCheck *check)
{
    if (m_check == check)
        return;
    if (m_check)
        m_check->disconnect(this);
    m_check = check;
    if (m_check)
        connect(m_check, &RequestResolvedCheck::changed, this, &RequestCardModel::refreshResolved);
    Q_EMIT resolvedCheckChanged();
    refreshResolved();
}

void RequestCardModel::forgetAnswer()
{
    m_taken = false;
    m_submitting = false;
    Q_EMIT answerStateChanged();
}

void RequestCardModel::beginAnswer()
{
    m_submitting = true;
    Q_EMIT answerStateChanged();
}

void RequestCardModel::endAnswer(bool taken)
{
    m_submitting = false;
    m_taken = m_taken || taken;
    // Must come after m_submitting is cleared, since refreshResolved() returns at once while it is
    // set.
    refreshResolved();
    Q_EMIT answerStateChanged();
}

void RequestCardModel::refreshResolved()
{
    if (m_submitting)
        return;
    const bool resolved = m_check && m_check->isResolved(currentRequestID());
    if (resolved == m_reportedResolved)
        return;
    m_reportedResolved = resolved;
    Q_EMIT answerStateChanged();
}

} // namespace vantor

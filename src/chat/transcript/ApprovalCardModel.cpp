/*
 * Holds the state behind one approval card: it takes a request, derives the texts and the
 * disclosure from it, and passes the user's decision to a handler. setInfo replaces the request
 * and its parsed arguments together, and the getters read from these two. A decision runs from
 * decide() through beginAnswer and the handler's asynchronous answer to finishDecision, which
 * reports the outcome and ends the answer. The base class keeps the answer state that blocks a
 * second decision meanwhile.
 */
#include "chat/transcript/ApprovalCardModel.h"

#include "core/ApprovalArguments.h"
#include "core/CloudAgent.h"
#include "platform/Error.h"
#include "platform/Log.h"

#include <QJsonObject>

namespace vantor {

VANTOR_DEFINE_LOG(lcApprovalCard, "chat.cards")

// The decision's task: owns its values, so it runs to its end also when the
// card goes away meanwhile, and only then tells the card (if still there).
struct ApprovalCardTask
{
    // The parameters are by value because a coroutine copies them into its frame; references could
    // dangle after the first suspension.
    static QCoro::Task<> run(QPointer<ApprovalCardModel> card, ApprovalAction::Handler handler,
                             QString requestID, QString decision)
    {
        // Stays false when the handler throws, on the call or while awaited, so a failure reaches
        // the card as a decision not taken.
        bool taken = false;
        try {
            QCoro::Task<bool> answer = handler(requestID, decision);
            taken = co_await std::move(answer);
        } catch (const std::exception &error) {
            qCWarning(lcApprovalCard).noquote()
                    << platform::LogLine(u"approval"_qs, u"action failed"_qs)
                               .kv(u"requestId", requestID)
                               .kv(u"error", describeError(error))
                               .text();
        }
        // Tested after the await, since the card may have been destroyed during it; QPointer is
        // null by then.
        if (card)
            card->finishDecision(decision, taken);
    }
};

ApprovalCardModel::ApprovalCardModel(QObject *parent)
    : RequestCardModel(parent)
{
}

void ApprovalCardModel::setInfo(const ApprovalInfo &info)
{
    // Compared before m_info is overwritten. Giving the same request again keeps its answer, while
    // another id drops it.
    const bool sameRequest = info.requestID == m_info.requestID;
    m_info = info;
    m_parsed = ApprovalArgsParser::parse(m_info.tool, m_info.args);
    // A new request starts with its details open whenever there are any.
    m_commandExpanded = showsDisclosure();
    if (!sameRequest)
        forgetAnswer();
    // Emitted once request, parsed arguments and expansion agree, so a slot that reads the getters
    // sees no mix of old and new.
    Q_EMIT infoChanged();
    Q_EMIT commandExpandedChanged();
    refreshResolved();
}

QVariantMap ApprovalCardModel::infoValue() const
{
    return m_info.toJson().toVariantMap();
}

void ApprovalCardModel::setInfoValue(const QVariantMap &value)
{
    // A card made before its request was given: nothing to read yet.
    if (value.isEmpty()) {
        setInfo(ApprovalInfo {});
        return;
    }
    try {
        setInfo(ApprovalInfo::fromJson(QJsonObject::fromVariantMap(value)));
    } catch (const std::exception &error) {
        qCWarning(lcApprovalCard).noquote()
                << platform::LogLine(u"approval"_qs, u"card given an unreadable request"_qs)
                           .kv(u"error", describeError(error))
                           .text();
        // Falls back to an empty request, so the card does not go on showing the one it had
        // before.
        setInfo(ApprovalInfo {});
    }
}

void ApprovalCardModel::setAgentName(const QString &name)
{
    if (m_agentName == name)
        return;
    m_agentName = name;
    // The header and button labels are built from the agent name too, so they share the request's
    // change signal.
    Q_EMIT infoChanged();
}

void ApprovalCardModel::setApprovalAction(ApprovalAction *action)
{
    if (m_action == action)
        return;
    m_action = action;
    Q_EMIT approvalActionChanged();
}

void ApprovalCardModel::setResolvedCheck(ApprovalResolvedCheck *check)
{
    setCheck(check);
}

QString ApprovalCardModel::header() const
{
    // Built anew on each call from the current tool, name and arguments, so there is no cached
    // text to refresh after a change.
    return ApprovalPresentation(m_info.tool, m_agentName, m_info.args).header;
}

QString ApprovalCardModel::detail() const
{
    return ApprovalPresentation(m_info.tool, m_agentName, m_info.args).detail.value_or(QString());
}

QString ApprovalCardModel::displayLabel() const
{
    return m_parsed.displayLabel;
}

bool ApprovalCardModel::showsDisclosure() const
{
    // A description is enough by itself. Without one, the raw command must be both wanted and
    // present: alwaysShowRaw with an empty command shows nothing.
    return m_parsed.hasDescription || (m_parsed.alwaysShowRaw && !m_parsed.rawCommand.isEmpty());
}

QString ApprovalCardModel::disclosureLabel() const
{
    return m_parsed.alwaysShowRaw ? qtTrId("View details") : qtTrId("View command");
}

QString ApprovalCardModel::command() const
{
    if (!showsDisclosure())
        return {};
    // A description whose call has no command field still shows what the
    // engine was asked to run: the arguments as they came.
    return m_parsed.rawCommand.isEmpty() ? m_parsed.raw : m_parsed.rawCommand;
}

QString ApprovalCardModel::denyLabel() const
{
    return ApprovalPresentation(m_info.tool, m_agentName, m_info.args).denyLabel;
}

QString ApprovalCardModel::allowOnceLabel() const
{
    return ApprovalPresentation(m_info.tool, m_agentName, m_info.args).allowOnceLabel;
}

QString ApprovalCardModel::alwaysAllowLabel() const
{
    return ApprovalPresentation(m_info.tool, m_agentName, m_info.args).alwaysAllowLabel;
}

QString ApprovalCardModel::alwaysAllowDisabledHelp()
{
    return qtTrId("This tool always requires fresh approval (paid or permanent public output) "
                  "and cannot be saved as Always Allow.");
}

void ApprovalCardModel::setCommandExpanded(bool expanded)
{
    if (m_commandExpanded == expanded)
        return;
    m_commandExpanded = expanded;
    Q_EMIT commandExpandedChanged();
}

bool ApprovalCardModel::decide(const QString &decision)
{
    // Refuses a second decision while one is under way or its confirmation shows. False means
    // nothing was started and no signal was emitted.
    if (isSubmitting() || showsConfirmation())
        return false;
    if (decision != QLatin1String(denyDecision) && decision != QLatin1String(allowDecision)
        && decision != QLatin1String(alwaysAllowDecision))
        return false;
    if (decision == QLatin1String(alwaysAllowDecision) && alwaysAllowDisabled())
        return false;

    // Comes before the signal and the handler, so a slot that calls decide() again meets an answer
    // already begun.
    beginAnswer();
    Q_EMIT decisionStarted(decision);
    if (!m_action || !m_action->handler()) {
        // Nothing to hand it to: the buttons come back, nothing is sent.
        finishDecision(decision, false);
        // Still true: the decision was accepted and both signals were sent, though it was not
        // taken.
        return true;
    }
    // The returned task is dropped, as a QCoro coroutine starts at once and goes on without its
    // holder. A handler that answers without suspending makes decisionFinished fire before
    // decide() returns.
    ApprovalCardTask::run(QPointer<ApprovalCardModel>(this), m_action->handler(), m_info.requestID,
                          decision);
    return true;
}

void ApprovalCardModel::finishDecision(const QString &decision, bool taken)
{
    // Directly connected slots run before endAnswer, so they still see the card in its answering
    // state.
    Q_EMIT decisionFinished(decision, taken);
    endAnswer(taken);
}

} // namespace vantor

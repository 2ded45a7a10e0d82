#include "island/rows/IslandSessionRowText.h"

#include "island/store/IslandMeetingControl.h"
#include "island/text/IslandPlainText.h"

namespace vantor::island::IslandSessionRow {

namespace {

const QString rowComputerUseTool = QStringLiteral("computer_use");

std::optional<QString> namedAgent(const IslandSession &session)
{
    if (session.ownerScope.isNamed() && !session.ownerScope.agentName().isEmpty())
        return session.ownerScope.agentName();
    return std::nullopt;
}

// A format without its placeholder (a missing translation) stays as it is.
QString fillCount(const QString &format, qsizetype count)
{
    return format.contains(u'%') ? format.arg(count) : format;
}

} // namespace

QString compactElapsed(const QDateTime &startedAt, const QDateTime &now)
{
    const qint64 s = startedAt.msecsTo(now) / 1000;
    if (s < 60)
        return QStringLiteral("<1m");
    if (s < 3600)
        return QString::number(s / 60) + u'm';
    const qint64 m = s / 60;
    if (m <= 1439)
        return QString::number(m / 60) + u'h';
    return QString::number(m / 1440) + u'd';
}

QString agentLabel(const IslandSession &session, const QHash<QString, QString> &displayNames)
{
    if (const std::optional<QString> agent = namedAgent(session))
        return displayNames.value(*agent, *agent);
    //: The agent pill of a task run by the default agent.
    return qtTrId("Default");
}

AgentItem avatarAgent(const IslandSession &session, const QHash<QString, AgentItem> &items,
                      const QHash<QString, QString> &displayNames)
{
    AgentItem item;
    if (const std::optional<QString> agent = namedAgent(session)) {
        const auto found = items.constFind(*agent);
        if (found != items.constEnd())
            return *found;
        item.id = *agent;
        item.name = *agent;
        item.displayName = displayNames.value(*agent, *agent);
        return item;
    }
    item.displayName = QStringLiteral("Default");
    return item;
}

std::optional<QString> youPromptLine(const IslandSession &session)
{
    if (!session.lastUserPrompt || session.lastUserPrompt->trimmed().isEmpty())
        return std::nullopt;
    //: A row's line with what the user last asked; %1 is the prompt.
    const QString format = qtTrId("island.row.youPrefix");
    const QString prompt = islandPlainText(*session.lastUserPrompt, 140);
    return format.contains(u'%') ? format.arg(prompt) : format;
}

QString statusText(const IslandSession &session)
{
    const auto orElse = [&session](const char *id) {
        return session.activityLine.isEmpty() ? qtTrId(id) : session.activityLine;
    };
    switch (session.spriteState) {
    case IslandSpriteState::waiting:
        if (const QuestionInfo *info =
                    session.interaction ? session.interaction->asQuestion() : nullptr) {
            const QString header = info->questions.isEmpty()
                    ? QString()
                    : info->questions.first().header.trimmed();
            //: A row waiting for the user's answer to a question.
            return header.isEmpty() ? qtTrId("island.row.needsResponse") : header;
        }
        //: A row waiting for the user to allow a tool.
        return qtTrId("island.row.needsApproval");
    case IslandSpriteState::done:
        //: A finished row without an activity line.
        return orElse("island.row.finished");
    case IslandSpriteState::partial:
        //: A row that stopped short without an activity line.
        return orElse("island.row.partial");
    case IslandSpriteState::error:
        //: A failed row without an activity line.
        return orElse("island.row.failed");
    case IslandSpriteState::working:
        //: A working row without an activity line.
        return orElse("island.row.working");
    }
    return {};
}

std::optional<QString> partialDetailLine(const IslandSession &session)
{
    if (session.spriteState != IslandSpriteState::partial || !session.detailLine
        || session.detailLine->isEmpty())
        return std::nullopt;
    return islandPlainText(*session.detailLine, 140);
}

std::optional<QString> taskPillText(const IslandSession &session)
{
    if (!session.taskTotal || *session.taskTotal < 1)
        return std::nullopt;
    return QStringLiteral("%1/%2").arg(session.taskCompleted.value_or(0)).arg(*session.taskTotal);
}

std::optional<QString> showAllText(int queueCount)
{
    if (queueCount < 2)
        return std::nullopt;
    return u'+' + QString::number(queueCount - 1);
}

std::optional<QString> suggestion(const IslandSession &session)
{
    if (session.spriteState != IslandSpriteState::done
        && session.spriteState != IslandSpriteState::partial)
        return std::nullopt;
    if (!session.suggestedReply || session.suggestedReply->isEmpty())
        return std::nullopt;
    return session.suggestedReply;
}

std::optional<QString> suggestionAgent(const IslandSession &session)
{
    switch (session.ownerScope.kind()) {
    case SessionScope::Case::named:
        return session.ownerScope.agentName();
    case SessionScope::Case::default_:
        return QString(QLatin1String(""));
    case SessionScope::Case::unknown:
        break;
    }
    return std::nullopt;
}

bool showsScheduledTag(const IslandSession &session)
{
    return session.kind && *session.kind == u"schedule";
}

bool usesFocusedQuestionLayout(const IslandSession &session, bool isFocusedInteraction)
{
    if (!isFocusedInteraction || !session.interaction)
        return false;
    const QuestionInfo *info = session.interaction->asQuestion();
    return info && IslandQuestionPresentation::classify(*info).isInline();
}

HeaderAction headerAction(const IslandSession &session, const IslandMeetingControl *meeting)
{
    if (!meeting)
        return HeaderAction::openSession;
    if (meeting->isActiveMeetingIslandRow(session.id))
        return HeaderAction::openMeetings;
    if (meeting->isResumableSessionRow(session.id) || !meeting->isMeetingIslandRow(session.id))
        return HeaderAction::openSession;
    return session.spriteState == IslandSpriteState::error ? HeaderAction::openMeetingJobs
                                                           : HeaderAction::none;
}

ApprovalPresentation approvalPresentation(const QString &toolName)
{
    return ApprovalPresentation(toolName, QString(), QString());
}

QString approvalTitle(const QString &toolName, const QString &detail,
                      const ApprovalPresentation &presentation)
{
    if (toolName == rowComputerUseTool)
        return presentation.header;
    // Both in one substitution, so a "%1" in the tool name stays as it is.
    //: An approval's first line; %1 is the tool, %2 what it would do.
    const QString format = qtTrId("island.approval.prompt");
    return format.contains(u'%') ? format.arg(toolName, detail) : format;
}

bool isAlwaysAllowDisabled(const IslandApproval &approval)
{
    return approval.flags.contains(ApprovalFlag::alwaysAllowDisabled);
}

QString alwaysAllowTooltip(bool alwaysAllowDisabled)
{
    if (!alwaysAllowDisabled)
        return {};
    return qtTrId("This tool always requires fresh approval (paid or permanent public output) and "
                  "cannot be saved as Always Allow.");
}

QString questionKicker(const Question &question)
{
    if (question.question.trimmed().isEmpty())
        return {};
    return question.header.trimmed();
}

QString questionPrompt(const Question &question)
{
    const QString trimmed = question.question.trimmed();
    if (!trimmed.isEmpty())
        return islandPlainText(trimmed, 140);
    return islandPlainText(question.header, 140);
}

QString deferReasonText(IslandQuestionPresentation::DeferReason reason,
                        const QList<Question> &questions)
{
    using Reason = IslandQuestionPresentation::DeferReason;
    switch (reason) {
    case Reason::multipleQuestions:
        //: A question set the island sends to the chat; %1 is how many questions it holds.
        return fillCount(qtTrId("island.question.defer.multipleQuestions"), questions.size());
    case Reason::multiSelect:
        //: A question that takes several answers, sent to the chat.
        return qtTrId("island.question.defer.multiSelect");
    case Reason::hasPreview:
        //: A question whose options carry previews, sent to the chat.
        return qtTrId("island.question.defer.hasPreview");
    case Reason::tooManyOptions:
        //: A question with more options than the island shows, sent to the chat.
        return qtTrId("island.question.defer.tooManyOptions");
    case Reason::unusable:
        break;
    }
    return qtTrId("island.row.needsResponse");
}

} // namespace vantor::island::IslandSessionRow

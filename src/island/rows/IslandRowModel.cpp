#include "island/rows/IslandRowModel.h"

#include "island/rows/IslandSessionRowText.h"
#include "island/store/IslandMeetingControl.h"
#include "island/store/IslandQuestionPresentation.h"
#include "island/store/IslandStateStore.h"
#include "island/text/IslandPlainText.h"

namespace vantor::island {

namespace {

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

QVariantMap agentMap(const DaemonChatViewModelTypes::AgentItem &agent)
{
    return {{QStringLiteral("id"), agent.id},
            {QStringLiteral("name"), agent.name},
            {QStringLiteral("displayName"), agent.displayName},
            {QStringLiteral("avatar"), optionalText(agent.avatar)}};
}

void addApproval(QVariantMap &map, const IslandApproval &approval)
{
    const ApprovalPresentation presentation =
            IslandSessionRow::approvalPresentation(approval.toolName);
    const bool disabled = IslandSessionRow::isAlwaysAllowDisabled(approval);
    map.insert(QStringLiteral("interactionKind"), QStringLiteral("approval"));
    map.insert(QStringLiteral("toolName"), approval.toolName);
    map.insert(QStringLiteral("approvalTitle"),
               IslandSessionRow::approvalTitle(approval.toolName, approval.detail, presentation));
    map.insert(QStringLiteral("approvalSubtitle"), presentation.detail.value_or(QString()));
    map.insert(QStringLiteral("denyLabel"), presentation.denyLabel);
    map.insert(QStringLiteral("allowOnceLabel"), presentation.allowOnceLabel);
    map.insert(QStringLiteral("alwaysAllowLabel"), presentation.alwaysAllowLabel);
    map.insert(QStringLiteral("alwaysAllowDisabled"), disabled);
    map.insert(QStringLiteral("alwaysAllowTooltip"),
               IslandSessionRow::alwaysAllowTooltip(disabled));
}

void addQuestion(QVariantMap &map, const QuestionInfo &info)
{
    const IslandQuestionPresentation presentation = IslandQuestionPresentation::classify(info);
    map.insert(QStringLiteral("interactionKind"), QStringLiteral("question"));
    map.insert(QStringLiteral("questionInline"), presentation.isInline());
    if (const std::optional<IslandQuestionPresentation::DeferReason> reason =
                presentation.deferReason())
        map.insert(QStringLiteral("deferText"),
                   IslandSessionRow::deferReasonText(*reason, info.questions));
    const Question *question = presentation.question();
    if (!question) {
        map.insert(QStringLiteral("allowOther"),
                   !info.questions.isEmpty() && info.questions.first().allowOther);
        return;
    }
    map.insert(QStringLiteral("questionID"), question->id);
    map.insert(QStringLiteral("kicker"), IslandSessionRow::questionKicker(*question));
    map.insert(QStringLiteral("prompt"), IslandSessionRow::questionPrompt(*question));
    map.insert(QStringLiteral("allowOther"), question->allowOther);
    QVariantList options;
    for (const QuestionOption &option : question->options)
        options.append(QVariantMap {{QStringLiteral("label"), option.label},
                                    {QStringLiteral("display"), islandLabel(option)},
                                    {QStringLiteral("description"), option.description.trimmed()},
                                    {QStringLiteral("recommended"), option.recommended}});
    map.insert(QStringLiteral("options"), options);
}

} // namespace

IslandRowModel::IslandRowModel(QObject *parent)
    : design::KeyedListModel(parent)
{
}

QVariantMap IslandRowModel::present(const IslandSession &session, const Context &context)
{
    const IslandMeetingControl *meeting = context.meeting;
    const bool activeMeeting = meeting && meeting->isActiveMeetingIslandRow(session.id);
    const bool recordingMeeting = meeting && meeting->isRecordingMeetingIslandRow(session.id);
    const QHash<QString, QString> names =
            context.store ? context.store->agentDisplayNames() : QHash<QString, QString>();
    const QHash<QString, DaemonChatViewModelTypes::AgentItem> items = context.store
            ? context.store->agentItems()
            : QHash<QString, DaemonChatViewModelTypes::AgentItem>();

    QVariantMap map {
            {QStringLiteral("id"), session.id},
            {QStringLiteral("title"), session.title},
            {QStringLiteral("state"), rawValue(session.spriteState)},
            {QStringLiteral("variant"), session.spriteVariant},
            {QStringLiteral("scheduled"), IslandSessionRow::showsScheduledTag(session)},
            {QStringLiteral("agentLabel"), IslandSessionRow::agentLabel(session, names)},
            {QStringLiteral("avatarAgent"),
             agentMap(IslandSessionRow::avatarAgent(session, items, names))},
            {QStringLiteral("showsAgentPill"), !activeMeeting},
            {QStringLiteral("taskPill"), optionalText(IslandSessionRow::taskPillText(session))},
            {QStringLiteral("activeMeeting"), activeMeeting},
            {QStringLiteral("startedAtMs"), session.startedAt.toMSecsSinceEpoch()},
            {QStringLiteral("elapsed"),
             activeMeeting ? islandElapsedText(session.startedAt, context.now)
                           : IslandSessionRow::compactElapsed(session.startedAt, context.now)},
            {QStringLiteral("youLine"), optionalText(IslandSessionRow::youPromptLine(session))},
            {QStringLiteral("status"), islandPlainText(IslandSessionRow::statusText(session), 140)},
            {QStringLiteral("detail"), optionalText(IslandSessionRow::partialDetailLine(session))},
            {QStringLiteral("recordingMeeting"), recordingMeeting},
            {QStringLiteral("endingGrace"), recordingMeeting && meeting->isEndingGrace()},
            {QStringLiteral("suggestion"), optionalText(IslandSessionRow::suggestion(session))},
            {QStringLiteral("suggestionAgent"),
             optionalText(IslandSessionRow::suggestionAgent(session))},
            {QStringLiteral("focused"), context.focusMode},
            {QStringLiteral("showAll"),
             optionalText(context.focusMode ? IslandSessionRow::showAllText(context.queueCount)
                                            : std::nullopt)},
            {QStringLiteral("focusedQuestion"),
             IslandSessionRow::usesFocusedQuestionLayout(session, context.focusMode)},
            {QStringLiteral("interactionKind"), QString()},
    };
    if (session.interaction) {
        const QString requestID = session.interaction->requestID();
        map.insert(QStringLiteral("requestID"), requestID);
        map.insert(QStringLiteral("inFlight"),
                   context.store && context.store->decisionsInFlight().contains(requestID));
        map.insert(QStringLiteral("error"),
                   context.store ? context.store->decisionErrors().value(requestID) : QString());
        if (const IslandApproval *approval = session.interaction->asApproval())
            addApproval(map, *approval);
        else if (const QuestionInfo *info = session.interaction->asQuestion())
            addQuestion(map, *info);
    }
    return map;
}

void IslandRowModel::update(const QList<IslandSession> &sessions, const Context &context)
{
    QList<Row> rows;
    rows.reserve(sessions.size());
    for (const IslandSession &session : sessions)
        rows.append({session.id, present(session, context)});
    const qsizetype count = m_rows.size();
    replaceRows(m_rows, std::move(rows), [](const Row &row) { return row.id; });
    if (m_rows.size() != count)
        Q_EMIT countChanged();
}

int IslandRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant IslandRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == idRole)
        return m_rows[index.row()].id;
    if (role == rowRole)
        return m_rows[index.row()].data;
    return {};
}

QHash<int, QByteArray> IslandRowModel::roleNames() const
{
    return {{idRole, "rowID"}, {rowRole, "rowData"}};
}

QVariantMap IslandRowModel::row(const QString &id) const
{
    for (const Row &row : m_rows) {
        if (row.id == id)
            return row.data;
    }
    return {};
}

} // namespace vantor::island

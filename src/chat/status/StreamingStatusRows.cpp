/*
 * Turns one streaming status into what the run-status view binds to: a map of visibility flags and
 * texts, and the rows of two list models. `StreamingStatusRows` decides which sections show and
 * builds the map and rows without keeping anything. `StreamingStatusFeed` listens to a view model,
 * asks it for the visible status on each change, and publishes the result, map and run state
 * first, then the lists. Without a model or a status the map becomes invalid, the run state active
 * and both lists empty.
 */
#include "chat/status/StreamingStatusRows.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/status/RunStatusText.h"

#include <QVariantList>

namespace vantor {

namespace {

using Types = DaemonChatViewModelTypes;

QString toolStateName(Types::ToolRunStatus status)
{
    switch (status) {
    case Types::ToolRunStatus::running:
        return QStringLiteral("running");
    case Types::ToolRunStatus::completed:
        return QStringLiteral("completed");
    case Types::ToolRunStatus::denied:
        return QStringLiteral("denied");
    }
    // Reached only by a value outside the enumeration, which then counts as running.
    return QStringLiteral("running");
}

// The dot of a cloud sub-agent: exact, case-sensitive status words.
QString cloudAgentDot(const QString &status)
{
    if (status == u"complete")
        return QStringLiteral("success");
    if (status == u"thinking")
        return QStringLiteral("warning");
    // Any other word ends here, "Complete" with a capital included.
    return QStringLiteral("accent");
}

// Absent texts flatten to empty strings, with `hasDetail` recording whether there was a detail
// line. The label is translated here from the id that `toolDisplayLabel` gives; `qtTrId` returns
// an id without a translation as it is, so an unknown tool shows its raw name.
ToolStatusRow toolRow(const Types::ToolStatusEntry &tool)
{
    const std::optional<QString> word = RunStatusText::toolStatusWord(tool.status);
    const std::optional<QString> elapsed = RunStatusText::toolElapsedText(tool);
    const std::optional<QString> detail = RunStatusText::toolDetailLine(tool);
    return {.id = tool.id.toString(QUuid::WithoutBraces),
            .toolState = toolStateName(tool.status),
            .label = qtTrId(RunStatusText::toolDisplayLabel(tool.name).toUtf8().constData()),
            .statusWord = word.value_or(QString()),
            .elapsedText = elapsed.value_or(QString()),
            .detail = detail.value_or(QString()),
            .hasDetail = detail.has_value(),
            .isError = tool.isError};
}

// Unlike a tool's elapsed text, the times go out unformatted, so that the elapsed counter can work
// from them.
SubAgentStatusRow cloudAgentRow(const Types::CloudAgentEntry &agent)
{
    return {.id = agent.id.toString(QUuid::WithoutBraces),
            .agentID = agent.agentID,
            .status = agent.status,
            .message = agent.message,
            .dot = cloudAgentDot(agent.status),
            .startedAt = agent.startedAt,
            .lastUpdate = agent.lastUpdate};
}

} // namespace

StreamingStatusRows StreamingStatusRows::of(const Types::StreamingStatus &status)
{
    StreamingStatusRows rows;
    rows.toolList = !status.toolStatuses.isEmpty();
    // Four tools do not scroll, five do; this goes by count alone, whatever the height.
    rows.toolListScrolls = status.toolStatuses.size() >= RunStatusText::scrollingToolCount;
    rows.toolListHeight = RunStatusText::toolListHeight(status);
    rows.cloudAgents = !status.cloudAgents.isEmpty();
    rows.taskProgress = status.taskProgress.has_value();
    rows.browserPill = status.browserToolUsedThisTurn;
    // A pending plan without content gets no card.
    rows.planCard = status.pendingPlan && !status.pendingPlan->content.isEmpty();
    const bool retry = RunStatusText::isRetryLine(status.activityLine);
    // Cloud agents crowd out an ordinary activity line but not a retry: with one agent present
    // "Reading files" is hidden, while "Retrying request (attempt 2/5)" still shows.
    rows.activity = !status.activityLine.isEmpty() && (status.cloudAgents.isEmpty() || retry);
    rows.activityDivider = rows.activity && rows.toolList;
    rows.retryRow = rows.activity && retry;
    // A retry line says it all: no subtitle, even when the section is hidden.
    rows.subtitle = !retry;
    return rows;
}

QVariantMap StreamingStatusRows::value(const Types::StreamingStatus &status)
{
    const StreamingStatusRows rows = of(status);

    // The flags and the list height are present for every status. The keys added below exist only
    // when their section has data, so QML reads them as undefined otherwise and should check the
    // matching flag first.
    QVariantMap out {{QStringLiteral("showsToolList"), rows.toolList},
                     {QStringLiteral("toolListScrolls"), rows.toolListScrolls},
                     {QStringLiteral("toolListHeight"), rows.toolListHeight},
                     {QStringLiteral("showsCloudAgents"), rows.cloudAgents},
                     {QStringLiteral("showsTaskProgress"), rows.taskProgress},
                     {QStringLiteral("showsBrowserPill"), rows.browserPill},
                     {QStringLiteral("showsPlanCard"), rows.planCard},
                     {QStringLiteral("showsActivity"), rows.activity},
                     {QStringLiteral("showsActivityDivider"), rows.activityDivider},
                     {QStringLiteral("showsRetryRow"), rows.retryRow},
                     {QStringLiteral("showsSubtitle"), rows.subtitle}};
    if (status.taskProgress) {
        const Types::TaskProgress &progress = *status.taskProgress;
        out.insert(QStringLiteral("progressCompleted"), double(progress.completed));
        // The bar counts against at least one task; the text shows the raw total.
        out.insert(QStringLiteral("progressTotal"), double(std::max<qint64>(progress.total, 1)));
        out.insert(QStringLiteral("progressText"), RunStatusText::taskProgressText(progress));
    }
    // The flag already implies that a pending plan exists, which makes the dereferences below
    // valid.
    if (rows.planCard)
        out.insert(QStringLiteral("plan"),
                   QVariantMap {{QStringLiteral("type"), status.pendingPlan->type},
                                {QStringLiteral("content"), status.pendingPlan->content},
                                {QStringLiteral("needsReview"), status.pendingPlan->needsReview}});
    if (rows.activity)
        out.insert(QStringLiteral("activityText"),
                   rows.retryRow ? RunStatusText::formatRetryLine(status.activityLine)
                                 : status.activityLine);
    return out;
}

QList<ToolStatusRow> StreamingStatusRows::toolRows(const Types::StreamingStatus &status)
{
    QList<ToolStatusRow> rows;
    rows.reserve(status.toolStatuses.size());
    for (const Types::ToolStatusEntry &tool : status.toolStatuses)
        rows.append(toolRow(tool));
    return rows;
}

QList<SubAgentStatusRow> StreamingStatusRows::cloudAgentRows(const Types::StreamingStatus &status)
{
    QList<SubAgentStatusRow> rows;
    rows.reserve(status.cloudAgents.size());
    for (const Types::CloudAgentEntry &agent : status.cloudAgents)
        rows.append(cloudAgentRow(agent));
    return rows;
}

// ---- The feed.

StreamingStatusFeed::StreamingStatusFeed(QObject *parent)
    : QObject(parent)
{
}

DaemonChatViewModel *StreamingStatusFeed::viewModel() const
{
    return m_viewModel;
}

void StreamingStatusFeed::setViewModel(DaemonChatViewModel *viewModel)
{
    DaemonChatViewModel *model = viewModel;
    if (model == m_viewModel)
        return;
    // Drops every connection from the old model to this feed in one call, so its later changes no
    // longer trigger a refresh.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = model;
    if (model) {
        connect(model, &DaemonChatViewModel::streamingStatusChanged, this,
                &StreamingStatusFeed::refresh);
        connect(model, &DaemonChatViewModel::currentSessionIDChanged, this,
                &StreamingStatusFeed::refresh);
        // Without this the last status would stay on show after the model's destruction, since no
        // further change signal would come. The refresh relies on `m_viewModel` reading as null by
        // then.
        connect(model, &QObject::destroyed, this, &StreamingStatusFeed::refresh);
    }
    // Goes out before the refresh, so a listener of this signal still finds the previous model's
    // status and rows.
    Q_EMIT viewModelChanged();
    refresh();
}

void StreamingStatusFeed::refresh()
{
    std::optional<Types::StreamingStatus> status;
    if (m_viewModel)
        status = m_viewModel->visibleStreamingStatus();
    setStatus(status);
}

void StreamingStatusFeed::setStatus(const std::optional<Types::StreamingStatus> &status)
{
    // The status first: the view reads whether the tool list scrolls as the
    // number of tools changes.
    const QVariant next = status ? QVariant(StreamingStatusRows::value(*status)) : QVariant();
    // No status counts as an active run, the state for which the subtitle has no text.
    const StatusRunState nextRunState {status ? status->runState : Types::RunState::active()};
    // The run state is not part of the map, so it is compared separately; one signal covers both.
    // Equal values emit nothing, which keeps repeated refreshes quiet.
    if (next != m_status || nextRunState != m_runState) {
        m_status = next;
        m_runState = nextRunState;
        Q_EMIT statusChanged();
    }
    // The rows are handed over even when the map is unchanged, because it does not show everything
    // they hold: a tool's elapsed time can move without altering any flag or height.
    m_tools.setRows(status ? StreamingStatusRows::toolRows(*status) : QList<ToolStatusRow>());
    m_cloudAgents.setRows(status ? StreamingStatusRows::cloudAgentRows(*status)
                                 : QList<SubAgentStatusRow>());
}

} // namespace vantor

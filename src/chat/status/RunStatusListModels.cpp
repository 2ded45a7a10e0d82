/*
 * Serves the tool calls and cloud sub-agents of the run-status line to QML as two keyed list
 * models. Both work alike: `setRows` hands a whole new list to the shared base, `data` answers one
 * field of a row by role, and `roleNames` gives the names under which delegates see those roles. A
 * helper around the base update reports a moved row count.
 */
#include "chat/status/RunStatusListModels.h"

namespace vantor {

namespace {

// Emits `countChanged` of `model` when its row count moved across `update`.
template<typename Model, typename Update>
void countingChanges(Model *model, Update update)
{
    // The count is read on both sides of the update, so three rows replaced by three others emit
    // nothing here, and a listener that reads the count on the signal gets the new one.
    const int before = model->count();
    update();
    if (model->count() != before)
        Q_EMIT model->countChanged();
}

} // namespace

// ---- Tools.

ToolStatusListModel::ToolStatusListModel(QObject *parent)
    : KeyedRowsModel(parent)
{
}

QVariant ToolStatusListModel::data(const QModelIndex &index, int role) const
{
    const ToolStatusRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ToolStateRole:
        return row->toolState;
    // The display role answers the label too, for views that ask for the standard role instead of
    // a named one.
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    case StatusWordRole:
        return row->statusWord;
    case ElapsedTextRole:
        return row->elapsedText;
    case DetailRole:
        return row->detail;
    case HasDetailRole:
        return row->hasDetail;
    case IsErrorRole:
        return row->isError;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolStatusListModel::roleNames() const
{
    return {{ToolStateRole, "toolState"},   {LabelRole, "label"},
            {StatusWordRole, "statusWord"}, {ElapsedTextRole, "elapsedText"},
            {DetailRole, "detail"},         {HasDetailRole, "hasDetail"},
            {IsErrorRole, "isError"}};
}

void ToolStatusListModel::setRows(QList<ToolStatusRow> rows)
{
    // The base call must stay qualified: this method hides the base's `setRows`, and an
    // unqualified call would recurse without end.
    countingChanges(this, [&] { KeyedRowsModel::setRows(std::move(rows)); });
}

// ---- Cloud sub-agents.

CloudAgentListModel::CloudAgentListModel(QObject *parent)
    : KeyedRowsModel(parent)
{
}

QVariant CloudAgentListModel::data(const QModelIndex &index, int role) const
{
    const SubAgentStatusRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case AgentIDRole:
        return row->agentID;
    case StatusRole:
        return row->status;
    case Qt::DisplayRole:
    case MessageRole:
        return row->message;
    case DotRole:
        return row->dot;
    case SpanRole:
        // The status travels with both times in one value, so a delegate can hand its elapsed
        // counter everything through a single role.
        return QVariant::fromValue(AgentElapsedSpan {
                .status = row->status, .startedAt = row->startedAt, .lastUpdate = row->lastUpdate});
    default:
        return {};
    }
}

QHash<int, QByteArray> CloudAgentListModel::roleNames() const
{
    return {{AgentIDRole, "agentID"},
            {StatusRole, "status"},
            {MessageRole, "message"},
            {DotRole, "dot"},
            {SpanRole, "span"}};
}

void CloudAgentListModel::setRows(QList<SubAgentStatusRow> rows)
{
    countingChanges(this, [&] { KeyedRowsModel::setRows(std::move(rows)); });
}

} // namespace vantor

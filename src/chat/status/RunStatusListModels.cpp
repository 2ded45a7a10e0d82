#include "chat/status/RunStatusListModels.h"

namespace vantor {

namespace {

// Emits `countChanged` of `model` when its row count moved across `update`.
template<typename Model, typename Update>
void countingChanges(Model *model, Update update)
{
    const int before = model->count();
    update();
    if (model->count() != before)
        Q_EMIT model->countChanged();
}

} // namespace

// ---- Tools.

ToolStatusListModel::ToolStatusListModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int ToolStatusListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ToolStatusListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ToolStatusRow &row = m_rows.at(index.row());
    switch (role) {
    case ToolStateRole:
        return row.toolState;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case StatusWordRole:
        return row.statusWord;
    case ElapsedTextRole:
        return row.elapsedText;
    case DetailRole:
        return row.detail;
    case HasDetailRole:
        return row.hasDetail;
    case IsErrorRole:
        return row.isError;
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
    countingChanges(this, [&] {
        replaceRows(m_rows, std::move(rows), [](const ToolStatusRow &row) { return row.id; });
    });
}

// ---- Cloud sub-agents.

CloudAgentListModel::CloudAgentListModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int CloudAgentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CloudAgentListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SubAgentStatusRow &row = m_rows.at(index.row());
    switch (role) {
    case AgentIDRole:
        return row.agentID;
    case StatusRole:
        return row.status;
    case Qt::DisplayRole:
    case MessageRole:
        return row.message;
    case DotRole:
        return row.dot;
    case StartedAtRole:
        return row.startedAt;
    case LastUpdateRole:
        return row.lastUpdate;
    default:
        return {};
    }
}

QHash<int, QByteArray> CloudAgentListModel::roleNames() const
{
    return {{AgentIDRole, "agentID"}, {StatusRole, "status"},       {MessageRole, "message"},
            {DotRole, "dot"},         {StartedAtRole, "startedAt"}, {LastUpdateRole, "lastUpdate"}};
}

void CloudAgentListModel::setRows(QList<SubAgentStatusRow> rows)
{
    countingChanges(this, [&] {
        replaceRows(m_rows, std::move(rows), [](const SubAgentStatusRow &row) { return row.id; });
    });
}

} // namespace vantor

/*
 * Answers the inspector's list views role by role for decisions, sources, plan steps and resource
 * cards. Each data() fetches its row through rowAt() and gives an invalid QVariant when there is
 * no such row or the role is unknown. The strings in each roleNames() are what delegates bind to,
 * so they have to change together with the QML that uses them.
 */
#include "chat/inspector/InspectorListModels.h"

namespace vantor {

QVariant InspectorDecisionModel::data(const QModelIndex &index, int role) const
{
    const TaskInspectorDecision *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case RequestIDRole:
        return row->requestID;
    case MessageIDRole:
        return row->messageID;
    // A view that asks for plain display text gets the tool.
    case Qt::DisplayRole:
    case ToolRole:
        return row->tool;
    case DetailRole:
        return row->detail;
    default:
        return {};
    }
}

QHash<int, QByteArray> InspectorDecisionModel::roleNames() const
{
    // The base class's names are not merged in, so QML reaches these four roles only, and the
    // display text only as "tool".
    return {{RequestIDRole, "requestID"},
            {MessageIDRole, "messageID"},
            {ToolRole, "tool"},
            {DetailRole, "detail"}};
}

QVariant InspectorSourceModel::data(const QModelIndex &index, int role) const
{
    const TaskInspectorSource *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case SubtitleRole: {
        const QString host = row->url.host(QUrl::FullyEncoded);
        return host.isEmpty() ? row->url.toString() : host;
    }
    case UrlRole:
        return row->url;
    default:
        return {};
    }
}

QHash<int, QByteArray> InspectorSourceModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {UrlRole, "url"}};
}

QVariant InspectorPlanStepModel::data(const QModelIndex &index, int role) const
{
    const InspectorOverview::PlanStep *row = rowAt(index);
    if (!row)
        return {};
    using StepMark = InspectorOverview::StepMark;
    switch (role) {
    case ContentRole:
        return row->content;
    case MarkRole:
        // These strings are what QML compares against. A step that has not started reads "none".
        return row->mark == StepMark::complete      ? QStringLiteral("complete")
                : row->mark == StepMark::inProgress ? QStringLiteral("in_progress")
                                                    : QStringLiteral("none");
    default:
        return {};
    }
}

QHash<int, QByteArray> InspectorPlanStepModel::roleNames() const
{
    return {{ContentRole, "content"}, {MarkRole, "mark"}};
}

QString InspectorPlanStepModel::keyOf(const InspectorOverview::PlanStep &row) const
{
    // Two steps with the same text at places 0 and 1 get the keys "0" and "1", so they stay
    // distinct rows.
    return QString::number(row.position);
}

QVariant InspectorCardModel::data(const QModelIndex &index, int role) const
{
    const ResourceCardState *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ResourceIDRole:
        return row->id;
    case CardRole:
        // The whole card travels as one value, and the delegate reads its properties from there.
        return QVariant::fromValue(*row);
    default:
        return {};
    }
}

QHash<int, QByteArray> InspectorCardModel::roleNames() const
{
    return {{ResourceIDRole, "resourceID"}, {CardRole, "card"}};
}

} // namespace vantor

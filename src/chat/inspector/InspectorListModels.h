#pragma once

#include "chat/inspector/InspectorOverview.h"
#include "chat/inspector/ResourceCardPresentation.h"
#include "chat/inspector/TaskBriefing.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The Overview tab's open approvals, newest first, keyed by the request id.
class InspectorDecisionModel : public design::KeyedRowsModel<TaskInspectorDecision>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The inspector fills its decisions")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        RequestIDRole = Qt::UserRole + 1,
        // The message that asks, for the row's jump.
        MessageIDRole,
        ToolRole,
        // What the tool would do; empty when the request says nothing more.
        DetailRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const TaskInspectorDecision &row) const override { return row.id(); }
};

// The Sources tab's cited addresses in first-citation order, keyed by the
// address.
class InspectorSourceModel : public design::KeyedRowsModel<TaskInspectorSource>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The inspector fills its sources")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        TitleRole = Qt::UserRole + 1,
        // The address's host; the whole address when it has none.
        SubtitleRole,
        UrlRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const TaskInspectorSource &row) const override { return row.id(); }
};

// The Overview tab's work plan steps in the plan's order, keyed by their
// place: equal step texts are still two rows, and a step whose text or mark
// changed changes where it is.
class InspectorPlanStepModel : public design::KeyedRowsModel<InspectorOverview::PlanStep>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The inspector fills its plan's steps")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ContentRole = Qt::UserRole + 1,
        // "complete", "in_progress" or "none".
        MarkRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const InspectorOverview::PlanStep &row) const override;
};

// The cards of one row of the Artifacts grid, keyed by the resources' ids.
class InspectorCardModel : public design::KeyedRowsModel<ResourceCardState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The inspector's grid fills its rows' cards")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ResourceIDRole = Qt::UserRole + 1,
        CardRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ResourceCardState &row) const override { return row.id; }
};

} // namespace vantor

#pragma once

#include "chat/status/WorkPlanStepModel.h"
#include "engine/records/DaemonWorkPlan.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// What the work-plan card under the transcript shows of the current
// session's plan: its counts, its steps with their marks, whether it is
// collapsed (the user's choice the model keeps per plan id) and the summary
// read to assistive technology. Holds no state of its own; GUI thread only.
class WorkPlanCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY planChanged)
    Q_PROPERTY(QString planId READ planId NOTIFY planChanged)
    Q_PROPERTY(int completed READ completed NOTIFY planChanged)
    Q_PROPERTY(int total READ total NOTIFY planChanged)
    // completed / total within [0, 1]; 0 without steps.
    Q_PROPERTY(double progress READ progress NOTIFY planChanged)
    // The plan's steps, changed row by row with each revision.
    Q_PROPERTY(vantor::WorkPlanStepModel *steps READ steps CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY planChanged)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY collapsedChanged)

public:
    // From this many steps on, the steps scroll within maxStepsHeight.
    static constexpr int scrollingStepCount = 9;
    static constexpr double maxStepsHeight = 220;

    explicit WorkPlanCard(QObject *parent = nullptr);

    DaemonChatViewModel *viewModel() const;
    void setViewModel(DaemonChatViewModel *model);

    bool hasPlan() const { return m_plan.has_value(); }
    QString planId() const { return m_plan ? m_plan->planId : QString(); }
    int completed() const;
    int total() const;
    double progress() const;
    WorkPlanStepModel *steps() { return &m_steps; }
    QString summary() const;
    bool collapsed() const;

    // The header's click: stores the opposite of the current state as the
    // user's choice for this plan.
    Q_INVOKABLE void toggleCollapsed();

    // Pure rules, for any plan.
    static QString markName(const QString &status);
    static QString statusText(const QString &status);
    static QString summaryOf(const DaemonWorkPlan &plan);

Q_SIGNALS:
    void viewModelChanged();
    void planChanged();
    void collapsedChanged();

private:
    void reload();

    QPointer<DaemonChatViewModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    std::optional<DaemonWorkPlan> m_plan;
    WorkPlanStepModel m_steps;
};

} // namespace vantor

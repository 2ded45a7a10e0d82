#pragma once

#include "app/dashboard/DashboardActivity.h"
#include "app/dashboard/DashboardEventFeed.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The sample entries of the design gallery's dashboard page: two running
// tasks, seven entries that ask for attention (approvals and failures, one
// without a scope or a session), three results and two inbound messages,
// spread over the last two days and stamped relative to the time the sample
// is made; two agents with display names ("writer" and an engine id) and
// the agent menu's names. Nothing is sent anywhere.
class DashboardGallerySample : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<vantor::app::DashboardActivityItem> items READ items CONSTANT)
    Q_PROPERTY(vantor::app::DashboardAgentNames agentDisplayNames READ agentDisplayNames CONSTANT)
    Q_PROPERTY(QStringList agents READ agents CONSTANT)

public:
    explicit DashboardGallerySample(QObject *parent = nullptr);

    const QList<DashboardActivityItem> &items() const { return m_items; }
    const DashboardAgentNames &agentDisplayNames() const { return m_names; }
    QStringList agents() const;

private:
    QList<DashboardActivityItem> m_items;
    DashboardAgentNames m_names;
};

} // namespace vantor::app

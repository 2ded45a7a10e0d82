#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/status/RunStateLine.h"
#include "chat/status/RunStatusListModels.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

namespace vantor {

class DaemonChatViewModel;

// Which children the run-status line shows for a status, in their order.
// The browser pill also needs the chat session model, which the view checks.
struct StreamingStatusRows
{
    using Types = DaemonChatViewModelTypes;

    bool toolList = false;
    // Five tools or more stand in a scroll area `toolListHeight` high.
    bool toolListScrolls = false;
    double toolListHeight = 0;
    bool cloudAgents = false;
    bool taskProgress = false;
    bool browserPill = false;
    bool planCard = false;
    bool activity = false;
    // Inside the activity section: the rule above it and the retry form.
    bool activityDivider = false;
    bool retryRow = false;
    bool subtitle = false;

    static StreamingStatusRows of(const Types::StreamingStatus &status);

    // The status as the line's QML views read it: its rows and every text
    // already formatted (see StreamingStatusView.qml for the members); the
    // tools and the sub-agents come apart as list rows.
    static QVariantMap value(const Types::StreamingStatus &status);
    static QList<ToolStatusRow> toolRows(const Types::StreamingStatus &status);
    static QList<SubAgentStatusRow> cloudAgentRows(const Types::StreamingStatus &status);
};

// The status the run-status line of the shown conversation draws: the chat
// session model's visible streaming status, followed as it changes, in the
// form StreamingStatusRows::value gives (undefined while there is none),
// with its tools and cloud sub-agents as list models.
class StreamingStatusFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(QVariant status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY statusChanged)
    // The status's run state; active while there is none.
    Q_PROPERTY(vantor::StatusRunState runState READ runState NOTIFY statusChanged)
    Q_PROPERTY(vantor::ToolStatusListModel *tools READ tools CONSTANT)
    Q_PROPERTY(vantor::CloudAgentListModel *cloudAgents READ cloudAgents CONSTANT)

public:
    explicit StreamingStatusFeed(QObject *parent = nullptr);

    DaemonChatViewModel *viewModel() const;
    void setViewModel(DaemonChatViewModel *viewModel);
    QVariant status() const { return m_status; }
    bool hasStatus() const { return m_status.isValid(); }
    StatusRunState runState() const { return m_runState; }
    ToolStatusListModel *tools() { return &m_tools; }
    CloudAgentListModel *cloudAgents() { return &m_cloudAgents; }
    // Shows `status` (none: nothing) until the chat session model's status
    // next changes; for a feed without a model, as samples and tests use it.
    void setStatus(const std::optional<DaemonChatViewModelTypes::StreamingStatus> &status);

Q_SIGNALS:
    void viewModelChanged();
    void statusChanged();

private:
    void refresh();

    QPointer<DaemonChatViewModel> m_viewModel;
    QVariant m_status;
    StatusRunState m_runState;
    ToolStatusListModel m_tools;
    CloudAgentListModel m_cloudAgents;
};

} // namespace vantor

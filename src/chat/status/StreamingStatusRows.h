#pragma once

#include "chat/model/ChatModelTypes.h"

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
    // already formatted (see StreamingStatusView.qml for the members).
    static QVariantMap value(const Types::StreamingStatus &status);
    // The run state alone, as RunStateLine reads it.
    static QVariantMap runStateValue(const Types::RunState &state);
    static Types::RunState runStateFromValue(const QVariantMap &value);
};

// The status the run-status line of the shown conversation draws: the chat
// session model's visible streaming status, followed as it changes, in the
// form StreamingStatusRows::value gives (undefined while there is none).
class StreamingStatusFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(QVariant status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY statusChanged)

public:
    explicit StreamingStatusFeed(QObject *parent = nullptr);

    DaemonChatViewModel *viewModel() const;
    void setViewModel(DaemonChatViewModel *viewModel);
    QVariant status() const { return m_status; }
    bool hasStatus() const { return m_status.isValid(); }

Q_SIGNALS:
    void viewModelChanged();
    void statusChanged();

private:
    void refresh();

    QPointer<DaemonChatViewModel> m_viewModel;
    QVariant m_status;
};

} // namespace vantor

#pragma once

#include "chat/screen/QueueNoticeRows.h"
#include "chat/screen/QueueNoticeTexts.h"
#include "chat/status/StreamingStatusRows.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vantor {

class DaemonChatViewModel;

namespace platform {
class Defaults;
}

// Sample run statuses and queues for the gallery page of the run-status
// line and the queue notices, in the forms their views read.
class ChatStatusSamples : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A channel message from Slack and a queued draft with a reply block.
    Q_PROPERTY(vantor::QueueExternalMessageModel *externalMessages READ externalMessages CONSTANT)
    Q_PROPERTY(vantor::QueuedDraftListModel *queuedDrafts READ queuedDrafts CONSTANT)
    // What the queued draft's row shows.
    Q_PROPERTY(QString queuedDraftText READ queuedDraftText CONSTANT)

public:
    explicit ChatStatusSamples(QObject *parent = nullptr);
    ~ChatStatusSamples() override;

    // "busy": three tools (running, completed, denied), a cloud sub-agent,
    // task progress, a research plan and a retry line; "scrolling": seven
    // tools, an activity line and an idle run; "stalled" and "compacting".
    // A feed of that status, made on first use and kept by the samples.
    Q_INVOKABLE vantor::StreamingStatusFeed *runStatusFeed(const QString &name);
    QueueExternalMessageModel *externalMessages() { return &m_externalMessages; }
    QueuedDraftListModel *queuedDrafts() { return &m_queuedDrafts; }
    QString queuedDraftText() const;
    Q_INVOKABLE vantor::QueueNoticeTexts texts() const;
    // A chat session model for the toolbar, the work-plan card and the
    // banners: the agent "Writer", a titled session, a plan of five steps
    // (two done, one in progress), a quota error that resets in three hours
    // and a credits error. Made on first use; it asks the engine nothing.
    Q_INVOKABLE QObject *viewModel();

private:
    QueueExternalMessageModel m_externalMessages;
    QueuedDraftListModel m_queuedDrafts;
    QTemporaryDir m_folder;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<DaemonChatViewModel> m_viewModel;
    QHash<QString, StreamingStatusFeed *> m_runStatusFeeds;
};

} // namespace vantor

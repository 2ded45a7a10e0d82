#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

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

public:
    explicit ChatStatusSamples(QObject *parent = nullptr);
    ~ChatStatusSamples() override;

    // "busy": three tools (running, completed, denied), a cloud sub-agent,
    // task progress, a research plan and a retry line; "scrolling": seven
    // tools, an activity line and an idle run; "stalled" and "compacting".
    Q_INVOKABLE QVariantMap runStatus(const QString &name) const;
    Q_INVOKABLE QVariantList externalMessages() const;
    Q_INVOKABLE QVariantList queuedDrafts() const;
    Q_INVOKABLE QVariantMap texts() const;
    // A chat session model for the toolbar, the work-plan card and the
    // banners: the agent "Writer", a titled session, a plan of five steps
    // (two done, one in progress), a quota error that resets in three hours
    // and a credits error. Made on first use; it asks the engine nothing.
    Q_INVOKABLE QObject *viewModel();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<DaemonChatViewModel> m_viewModel;
};

} // namespace vantor

#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

namespace vantor {

// Sample run statuses and queues for the gallery page of the run-status
// line and the queue notices, in the forms their views read.
class ChatStatusSamples : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "busy": three tools (running, completed, denied), a cloud sub-agent,
    // task progress, a research plan and a retry line; "scrolling": seven
    // tools, an activity line and an idle run; "stalled" and "compacting".
    Q_INVOKABLE QVariantMap runStatus(const QString &name) const;
    Q_INVOKABLE QVariantList externalMessages() const;
    Q_INVOKABLE QVariantList queuedDrafts() const;
    Q_INVOKABLE QVariantMap texts() const;
};

} // namespace vantor

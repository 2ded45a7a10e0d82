#pragma once

#include "app/shell/NewSessionPayload.h"
#include "core/ChatContent.h"
#include "engine/history/SessionScope.h"

#include <QList>
#include <QMetaType>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace vantor::app {

// What a new task starts with, beside its payload.
struct NewSessionInput
{
    NewSessionPayload payload;
    QList<Attachment> attachments;
    std::optional<QList<ContentBlockPayload>> contentBlocks;

    // From a vdNewSession object: the payload when the object is one, the
    // empty payload otherwise; never attachments or content blocks.
    static NewSessionInput fromNotification(const QVariant &object);

    bool operator==(const NewSessionInput &) const = default;
};

// A request to show something in the main window.
struct TaskWindowRequest
{
    enum class Intent { openHome, openTasks, newSession, resumeSession };

    // Fresh per request: the consumer handles each id once.
    QUuid id = QUuid::createUuid();
    Intent intent = Intent::openTasks;
    std::optional<QString> sessionID;
    std::optional<QString> sessionTitle;
    SessionScope sessionScope = SessionScope::unknown();
    std::optional<QString> autoSendText;
    QList<Attachment> autoSendAttachments;
    std::optional<QList<ContentBlockPayload>> autoSendContentBlocks;
    std::optional<NewSessionInput> newSessionInput;

    static TaskWindowRequest make(Intent intent);
    static TaskWindowRequest newSession(NewSessionInput input);
    static TaskWindowRequest resumeSession(QString sessionID, SessionScope scope,
                                           std::optional<QString> title = {});

    // The request carried by a vdTaskWindowRequest object, if it is one.
    static std::optional<TaskWindowRequest> fromNotification(const QVariant &object);
};

// Requests handed to the router that no consumer has taken yet, oldest first.
// Each id is kept once: handing the same request in again leaves it where it
// is. A request made while the window is closed stays until the window's
// consumer takes it, also when more requests follow.
class PendingTaskRequestBox
{
public:
    // More waiting requests than this means nobody is taking them; the oldest
    // is dropped (and logged) to keep the box bounded.
    static constexpr int capacity = 16;

    void put(const TaskWindowRequest &request);
    // The oldest waiting request.
    std::optional<TaskWindowRequest> pending() const;
    // Takes the oldest waiting request out of the box.
    std::optional<TaskWindowRequest> take();
    // Takes every waiting request, oldest first, leaving the box empty.
    QList<TaskWindowRequest> takeAll();
    // Removes the request with this id, if one waits; others stay.
    void clear(const QUuid &matching);

    bool isEmpty() const { return m_queue.isEmpty(); }
    int size() const { return int(m_queue.size()); }

private:
    QList<TaskWindowRequest> m_queue;
};

} // namespace vantor::app

Q_DECLARE_METATYPE(vantor::app::TaskWindowRequest)

#pragma once

#include "chat/model/ObservedProperty.h"
#include "core/SessionResources.h"
#include "engine/history/Deliverables.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace vantor {

class DaemonChatViewModel;

// The deliverables of conversations, one table per chat session model, which
// owns it: each session's files its turns produced (live, as the engine
// reports them, and those a read of the session finds), the reply message
// each is tied to, and a tick that moves whenever they change.
//
// Who calls it: the turn runner and the engine-event part hand it files and
// tie them to the reply that ends a turn; the session-windows part hands it
// what a read of a session finds; the chat screen, the task inspector and the
// transcript read them through the model's deliverables(). It reads the
// current session and the transcript from the model.
class ChatDeliverables : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 deliverableTick READ deliverableTick NOTIFY deliverableTickChanged)

public:
    using DeliverableMap = QHash<QString, QList<SessionResource>>;

    explicit ChatDeliverables(DaemonChatViewModel &model);
    ~ChatDeliverables() override;

    // By session id.
    VD_OBSERVED(ChatDeliverables, DeliverableMap, liveDeliverables, LiveDeliverables);
    VD_OBSERVED(ChatDeliverables, qint64, deliverableTick, DeliverableTick) = 0;

public:
    // Ties the turn's files to the reply message that ends it.
    void attachLiveDeliverables(const QString &messageID, const QString &sessionID);
    // Adds reloaded deliverables to the session's live ones (or ties known
    // ones to their message); ticks only on a change.
    void applyReloadedDeliverables(const QList<ReloadedDeliverable> &deliverables,
                                   const QString &sessionID,
                                   const QHash<QString, QString> &anchors);
    // The live deliverables of the session on screen.
    QList<SessionResource> currentLiveDeliverables() const;
    QHash<QString, QList<SessionResource>> resourcesByMessage() const;
    // The transcript's resources, then the session's deliverables not among them.
    QList<SessionResource> allSessionResources() const;

private:
    QList<SessionResource> currentSessionDeliverables() const;

    DaemonChatViewModel &m_model;

Q_SIGNALS:
    void liveDeliverablesChanged();
    void deliverableTickChanged();
};

} // namespace vantor

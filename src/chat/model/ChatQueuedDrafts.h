#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// What the person does with the drafts queued while a turn runs, one per chat
// session model, which owns it: edit one (taken out of the queue and
// retracted from the running turn), delete one, take them all back, put them
// back into the composer, and retract drafts already injected into a turn.
// The queue itself and its drain stay the model's (queuedDraftMessageStore,
// queuedDraftDrainCoordinator).
//
// Who calls it: the composer pane, the queue notices and the chat screen's
// actions through the model's queuedDrafts(); the turn runner's force send
// retracts injected drafts; a discarded pending session returns its drafts
// to the composer. It reads the queue, the composer drafts part, the agent on
// screen and the client from the model and sets its `error`.
class ChatQueuedDrafts : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using StringSet = QSet<QString>;
    using QueuedDraftMessage = DaemonChatViewModelTypes::QueuedDraftMessage;

    explicit ChatQueuedDrafts(DaemonChatViewModel &model);
    ~ChatQueuedDrafts() override;

    // Puts the drafts' texts (reply blocks stripped) before the composer's
    // text, and their attachments and passages into the composer.
    void restoreQueuedDraftsToComposer(const QList<QueuedDraftMessage> &drafts);
    // Takes the draft out of the queue on screen and retracts it from the
    // running turn; none when it is not queued or the engine already took it.
    QCoro::Task<std::optional<QueuedDraftMessage>> takeQueuedDraftForEditing(QString draftID);
    enum class QueuedDraftRemoval { notQueued, removed, alreadySent };
    // Drops the draft from whichever queue holds it and retracts it. When the
    // engine had already delivered it, `error` says so.
    QCoro::Task<QueuedDraftRemoval> removeQueuedDraft(QString draftID);
    // Empties the queue on screen and returns the drafts the engine had not
    // committed yet, in queue order.
    QCoro::Task<QList<QueuedDraftMessage>> takeBackQueuedDrafts();
    // Retracts drafts already injected into the running turn, all at once
    // (each on its injection route, else on `sessionID`); answers the ids the
    // engine had already committed to the turn.
    QCoro::Task<StringSet> retractInjectedDrafts(QList<QueuedDraftMessage> drafts,
                                                 OptionalString sessionID);
    // A send whose request the engine has not answered yet: until it does,
    // only this process has its words (the composer was emptied for it). The
    // turn runner notes it, under the conversation's scope key (as a queue's),
    // before the request and forgets it once any answer came, an error
    // included; one whose connection broke before an answer stays noted.
    void noteSendAwaitingEngine(const QUuid &token, const QString &scopeKey, const QString &text);
    void noteSendAnswered(const QUuid &token);
    // At quit: the queues live in this process only, so every conversation's
    // queued drafts go into that conversation's composer draft (memory and
    // draft store), in queue order after the text already there, a blank line
    // between, and leave their queues; nothing is sent or retracted. A send
    // the engine never answered goes there too, before the drafts queued
    // behind it. The store keeps text only: attachments, content blocks and
    // quoted passages stay behind. The caller flushes the store.
    void keepQueuedDraftsAsComposerDrafts();
    // The composer draft key a queue's drafts belong to after a restart: its
    // session's, else (a new task whose session the engine has not named)
    // the new task's.
    static QString composerDraftKeyOfQueue(const QString &queueKey,
                                           const QList<QueuedDraftMessage> &drafts,
                                           const OptionalString &realSessionID);

private:
    // The ids of the drafts the engine reports as already committed; all
    // retractions run at once; an empty list sends nothing.
    QCoro::Task<StringSet> retractQueuedDrafts(QList<QueuedDraftMessage> drafts);

    struct AwaitingSend
    {
        QUuid token;
        QString scopeKey;
        QString text;
    };

    static constexpr qsizetype maxAwaitingSends = 50;

    DaemonChatViewModel &m_model;
    // In the order sent: each turn still opening, and each the engine broke
    // off before it answered.
    QList<AwaitingSend> m_awaitingSends;
};

} // namespace vantor

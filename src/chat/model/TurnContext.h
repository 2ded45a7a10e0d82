#pragma once

#include "chat/model/ChatModelTypes.h"
#include "core/ChatContent.h"
#include "core/Message.h"
#include "design/markdown/SourcesParser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <exception>
#include <optional>
#include <utility>

namespace vantor {

// What one send fixes for its whole turn, and the values its event loop
// carries from event to event. Made by DaemonChatViewModel::sendMessage and
// handed by reference to every handler of the turn's events; it lives as long
// as the send.
struct TurnContext
{
    // ---- Fixed at send.
    // The text as sent (it may begin with the reply-annotation block).
    QString sentText;
    // The text without that block: what the local echo shows.
    QString displayText;
    QList<Attachment> attachments;
    std::optional<QList<ContentBlockPayload>> contentBlocks;
    // A copy of the agent selected when the user sent.
    DaemonChatViewModelTypes::AgentItem agentAtSend;
    // The name and avatar every message of the turn is shown under (rows,
    // cards and the reply): the agent's display name, "Vantor" for the
    // default agent.
    QString speakerName;
    std::optional<QUrl> agentAvatarURL;
    // The agent named in the request: the selected agent's name unless it is
    // the default agent (empty id).
    std::optional<QString> requestAgentName;
    // The agent of the conversation, else the selected agent's name.
    std::optional<QString> agentName;
    // The desktop's id of a new default-agent conversation, when it is one.
    std::optional<QString> pendingLocalIDForRequest;
    std::optional<QString> requestSessionID;
    // The key the turn started under.
    QString streamKey;
    QUuid token;
    // The transcript and citations just before the local echo went in (the
    // credits roll-back restores them).
    QList<Message> snapshotMessages;
    QHash<QString, QList<ParsedCitation>> snapshotCitations;
    Message localEcho;
    bool newSession = false;

    // ---- Carried by the loop.
    // The key the turn acts on now; it moves with the conversation to its
    // engine session ("session:" + id).
    QString loopKey;
    // Every key the turn may own; the end of the turn releases them.
    QStringList candidateKeys;
    // A `done` (or an `error`) was handled: the end of the stream is normal.
    bool doneReceived = false;
    // The engine ended the turn with an error while the turn owned its
    // conversation: what was queued behind it goes once the stream is over.
    bool endedWithError = false;
    // The new conversation's local id and the engine's id, when the turn moved
    // from its "pending-local:" key to the engine session: the identity
    // registry keeps the pair bound until the turn ends.
    std::optional<std::pair<QString, QString>> movedPendingBinding;
    // The pending conversation this send named after its words, with the
    // name it had before: a message the engine did not take gives it back.
    std::optional<std::pair<QString, QString>> namedPendingSession;
    // The engine's session the turn runs in, once the engine has named it.
    QString engineSessionID;
    // The engine answered the request with the turn's stream: it took the
    // message. Before that a failure is a refusal, or no answer at all.
    bool streamOpened = false;
    // The engine refused the message before its turn began: it kept nothing
    // of it, and the message left the transcript.
    bool notTaken = false;
    // Why the turn failed, for the sender; none when it went through or the
    // user stopped it.
    std::exception_ptr failure;

    // ---- Per event, set by the loop before a handler runs.
    // The turn still owns its conversation key.
    bool owner = false;
    // ... and that conversation is the one on screen.
    bool visible = false;

    // The agent name as the island takes it (empty when none).
    QString islandAgentName() const { return agentName.value_or(QString()); }
    // The name the turn speaks under, for rows, cards and notifications.
    const QString &agentDisplayName() const
    {
        return speakerName.isEmpty() ? agentAtSend.displayName : speakerName;
    }
    void addCandidateKey(const QString &key)
    {
        if (!candidateKeys.contains(key))
            candidateKeys.append(key);
    }
};

} // namespace vantor

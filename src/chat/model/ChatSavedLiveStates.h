#pragma once

#include "chat/model/ChatModelTypes.h"
#include "core/Message.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vantor {

class ChatRequestAnswers;
class ChatStreamRegistry;

// The live states of conversations that go on while another is on screen,
// one table per chat session model, which owns it: each under its
// conversation key with its transcript, streaming state, citations and a
// failure the person has not seen yet; at most 10 kept, oldest dropped first,
// but never one whose stream still runs or that shows an unanswered approval
// or question.
//
// Who calls it: the model, which saves the conversation on screen when the
// person leaves it and restores it on return, and whose turn ends, request
// cards and conversation switches change what is saved; the turn runner and
// the engine-event part save and add to the states of conversations not on
// screen, and the tests read the table, through the model's savedLiveStates().
// It reads the stream registry and the request answers, which the model owns
// beside it, and nothing else of the model.
class ChatSavedLiveStates
{
public:
    using InFlightSessionState = DaemonChatViewModelTypes::InFlightSessionState;
    using StateMap = QHash<QString, InFlightSessionState>;

    static constexpr qsizetype maxInFlightSessionStates = 10;

    ChatSavedLiveStates(const ChatStreamRegistry &streams, const ChatRequestAnswers &answers);

    const StateMap &inFlightSessionStates() const { return m_inFlightSessionStates; }
    // The keys, the least recently saved first.
    const QStringList &inFlightSessionOrder() const { return m_inFlightSessionOrder; }
    // The key's saved state; null when there is none.
    InFlightSessionState *find(const QString &key);
    const InFlightSessionState *find(const QString &key) const;
    // Runs `change` on every saved state.
    template<typename Change>
    void updateEach(Change &&change)
    {
        for (InFlightSessionState &state : m_inFlightSessionStates)
            change(state);
    }

    // Saves the live state of a conversation that goes on while another is
    // shown, as the newest; an empty key saves nothing.
    void storeInFlightSessionState(const QString &key, InFlightSessionState state);
    void removeInFlightState(const QString &key);
    // The key's saved state stops streaming; its transcript stays.
    void clearInFlightStreaming(const QString &key);
    // Adds a message to the saved state of a conversation not on screen.
    void appendMessageToInFlightState(const Message &message, const QString &scopeKey);

    // The saved transcript laid over the stored one; a matched message keeps
    // the saved content and action, takes the stored time, and keeps the
    // tool block, usage, attachments and annotations either copy holds.
    static QList<Message> mergeInFlightTranscript(const QList<Message> &disk,
                                                  const QList<Message> &saved);

private:
    // Keeps at most 10 saved states, oldest dropped first, but never one whose
    // stream still runs or that shows an unanswered approval or question;
    // each key is looked at once per call, so the table may stay above 10.
    void trimInFlightSessionStates();

    const ChatStreamRegistry &m_streams;
    const ChatRequestAnswers &m_answers;
    StateMap m_inFlightSessionStates;
    QStringList m_inFlightSessionOrder;
};

} // namespace vantor

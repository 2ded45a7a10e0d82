#pragma once

#include <string>

namespace stub {

// What the published page of a shared conversation shows of one message, as
// the share sheet promises: what the person saw of it in the conversation
// (the opening message of a meeting's notes task, which hands the agent the
// transcript and the hidden instructions for its notes, as the short notice
// the conversation shows in its place; a message's own framing, the mark of
// a message injected into a running turn and the quoted passages block, left
// out), with every file path taken out and every secret cut as the log cuts
// them (the user information, query and fragment of a link; the value of a
// spelled-out credential). `opening` says the message is the conversation's
// first stored one.
std::string publishedMessageText(const std::string &sessionId, const std::string &role,
                                 const std::string &text, bool opening);

// Whether a session is a meeting's notes task: "meeting-" and a UUID in its
// plain 36-character form, as the application reads it.
bool isMeetingNotesSession(const std::string &sessionId);

} // namespace stub

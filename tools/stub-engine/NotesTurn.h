#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>

namespace stub {

// The meeting-notes turn: a streaming POST /message with an "idempotency_key"
// ("meeting-notes:<job>" or "meeting-notes:<job>:attempt-<n>") writes
// "Vantor Meeting Notes <job>.md" into the body's "cwd" and ends with a done
// record whose "deliverables" hold the file's receipt. POST /control/notes
// sets how the next notes turns go:
//
//   {"approvals": n}            n approval events before the tool event
//   {"wrong_receipt": true}     the receipt's byte_size is one too many
//   {"failure": "in_progress"}  an error record with the code
//                               "idempotent_request_in_progress" instead of
//                               the file ("failed": "idempotent_request_failed")
//   {"no_done": true}           the stream ends without a done record
//   {"reset": true}             back to the plain turn
//
// GET /control/notes reports the keys of the notes turns received.
struct NotesKnobs
{
    int approvals = 0;
    bool wrongReceipt = false;
    std::string failure;
    bool noDone = false;
};

class NotesTurns
{
public:
    void configure(const nlohmann::json &body);
    NotesKnobs knobs() const;
    void record(const std::string &key);
    nlohmann::json received() const;

private:
    mutable std::mutex m_mutex;
    NotesKnobs m_knobs;
    nlohmann::json m_received = nlohmann::json::array();
};

// The steps of a notes turn for a /message body; nothing when the body is no
// notes request (no "idempotency_key" of the notes form, or no "cwd").
std::optional<nlohmann::json> notesTurnSteps(const nlohmann::json &body, const NotesKnobs &knobs);

// The tool call that presents the notes file, and its id.
inline constexpr const char *kPresentDeliverable = "present_deliverable";
inline constexpr const char *kNotesDeliverCall = "notes-deliver";
// The transcript lines of a notes prompt ("Local: text", "Remote: text").
std::string transcriptOf(const std::string &prompt);
// The conversation's name: "Meeting notes: " and the first words said.
std::string notesTitle(const std::string &prompt);
// The notes file's receipt in a played turn's done record; null without one.
nlohmann::json notesDeliverCall(const nlohmann::json &played);

} // namespace stub

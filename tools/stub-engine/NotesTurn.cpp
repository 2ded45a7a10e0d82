/*
 * Turns a notes request into a JSON array of steps, writes the notes file while doing so, and
 * reads that array and the prompt back for a receipt and a title. The settings and the received
 * keys live in one object behind a mutex; the step builder gets its settings as an argument and
 * touches none of that state. The transcript reader serves both the file's text and the title, so
 * the two agree on what was said. The receipt lookup depends on the shape of the final step, so
 * the two must change together.
 */
#include "NotesTurn.h"

#include <filesystem>
#include <fstream>

namespace stub {

using json = nlohmann::json;

// Merges the body into the settings: a member that is absent or of another type leaves its knob
// alone, so settings add up over several calls until a reset. The body must be a JSON object,
// since value() throws on other kinds.
void NotesTurns::configure(const json &body)
{
    std::lock_guard lock(m_mutex);
    // Comes first so that one body can clear and set: {"reset": true, "approvals": 2} ends with
    // two approvals and the other knobs at their defaults. The received keys are dropped too.
    if (body.value("reset", false)) {
        m_knobs = {};
        m_received = json::array();
    }
    if (body.contains("approvals") && body["approvals"].is_number_integer())
        m_knobs.approvals = body["approvals"].get<int>();
    if (body.contains("wrong_receipt") && body["wrong_receipt"].is_boolean())
        m_knobs.wrongReceipt = body["wrong_receipt"].get<bool>();
    if (body.contains("failure") && body["failure"].is_string())
        m_knobs.failure = body["failure"].get<std::string>();
    if (body.contains("no_done") && body["no_done"].is_boolean())
        m_knobs.noDone = body["no_done"].get<bool>();
}

// Returns a copy, so a turn keeps one consistent set of settings while configure() changes the
// stored ones.
NotesKnobs NotesTurns::knobs() const
{
    std::lock_guard lock(m_mutex);
    return m_knobs;
}

void NotesTurns::record(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    // Repeated keys are kept, in order of arrival, so a retried request shows up twice.
    m_received.push_back(key);
}

json NotesTurns::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::optional<json> notesTurnSteps(const json &body, const NotesKnobs &knobs)
{
    const std::string prefix = "meeting-notes:";
    if (!body.contains("idempotency_key") || !body["idempotency_key"].is_string()
        || !body.contains("cwd") || !body["cwd"].is_string())
        return std::nullopt;
    const std::string key = body["idempotency_key"].get<std::string>();
    // The prefix has 14 characters, so a key needs at least 50; this also keeps the substr below
    // from yielding a short job.
    if (key.rfind(prefix, 0) != 0 || key.size() < prefix.size() + 36)
        return std::nullopt;
    // Whatever follows the 36 characters is ignored: a key ending in ":attempt-2" names the same
    // job, and so the same file, as the key without it.
    const std::string job = key.substr(prefix.size(), 36);
    const std::string session = body.value("session_id", std::string("meeting-") + job);

    json steps = json::array();
    steps.push_back({{"event", "session_started"}, {"data", {{"session_id", session}}}});
    // These two values end the turn before anything is written to disk. Other failure texts have
    // no effect here.
    if (knobs.failure == "in_progress" || knobs.failure == "failed") {
        steps.push_back({{"event", "error"},
                         {"data",
                          {{"error", "idempotent request"},
                           {"code",
                            knobs.failure == "in_progress" ? "idempotent_request_in_progress"
                                                           : "idempotent_request_failed"}}}});
        return steps;
    }
    // Ids count from zero: two approvals give notes-approval-0 and notes-approval-1. Zero or a
    // negative number adds none.
    for (int i = 0; i < knobs.approvals; ++i)
        steps.push_back({{"event", "approval"},
                         {"data",
                          {{"request_id", "notes-approval-" + std::to_string(i)},
                           {"tool", "file_write"},
                           {"args", "{}"}}}});
    steps.push_back(
            {{"event", "tool"},
             {"data",
              {{"tool", "file_write"}, {"status", "completed"}, {"tool_use_id", "notes-1"}}}});
    // Leaves before the write, so such a turn reports a completed file_write but creates no file.
    if (knobs.noDone)
        return steps;

    const std::filesystem::path folder = body["cwd"].get<std::string>();
    const std::string fileName = "Vantor Meeting Notes " + job + ".md";
    const std::filesystem::path file = folder / fileName;
    const std::string transcript = transcriptOf(body.value("text", std::string()));
    const std::string text = "# Meeting notes\n\n## Summary\n\nNotes of meeting " + job + ".\n"
            + (transcript.empty() ? std::string() : "\n## Transcript\n\n" + transcript + "\n");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    {
        // The inner block closes the stream, and so flushes it, before the steps are returned.
        // Binary mode keeps the bytes on disk equal to the text, which the size below counts on;
        // truncation lets another attempt replace the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const long long size = static_cast<long long>(text.size()) + (knobs.wrongReceipt ? 1 : 0);
    // One receipt feeds both the published step and the done step, so their path, id and size
    // match.
    const json deliverable = {{"id", "deliverable-" + job},
                              {"path", file.string()},
                              {"filename", fileName},
                              {"title", "Meeting notes"},
                              {"mime", "text/markdown"},
                              {"byte_size", size}};
    // The file is presented as the turn's deliverable, as an engine does
    // with what it made: live to a window on the task, and kept with the
    // conversation.
    steps.push_back({{"event", "tool"},
                     {"data",
                      {{"tool", kPresentDeliverable},
                       {"status", "completed"},
                       {"tool_use_id", kNotesDeliverCall}}}});
    // Carries "publish" in place of "event", and spells its members sessionId and byteSize where
    // the done record has session_id and byte_size.
    steps.push_back({{"publish", "deliverable"},
                     {"data",
                      {{"sessionId", session},
                       {"id", deliverable["id"]},
                       {"path", deliverable["path"]},
                       {"filename", fileName},
                       {"title", deliverable["title"]},
                       {"mime", deliverable["mime"]},
                       {"byteSize", size}}}});
    json done = {{"reply", "The meeting notes are saved."},
                 {"session_id", session},
                 {"deliverables", json::array({deliverable})}};
    steps.push_back({{"event", "done"}, {"data", done}});
    return steps;
}

std::string transcriptOf(const std::string &prompt)
{
    // The prompt ends with the transcript, after "Transcript:", one
    // "Local: text" or "Remote: text" line a segment.
    const std::string heading = "\nTranscript:\n";
    // Takes the last heading, so the same words earlier in the prompt do not start the transcript.
    const std::size_t begin = prompt.rfind(heading);
    if (begin == std::string::npos)
        return {};
    std::string lines;
    std::size_t at = begin + heading.size();
    while (at < prompt.size()) {
        std::size_t end = prompt.find('\n', at);
        if (end == std::string::npos)
            end = prompt.size();
        const std::string line = prompt.substr(at, end - at);
        if (line.rfind("Local: ", 0) == 0 || line.rfind("Remote: ", 0) == 0)
            lines += line + "\n";
        // Steps over the newline. After a last line without one, this is size + 1, which ends the
        // loop.
        at = end + 1;
    }
    while (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    return lines;
}

std::string notesTitle(const std::string &prompt)
{
    // As an engine names a conversation: after what it is about, here the
    // first words said in the meeting.
    std::string said = transcriptOf(prompt);
    const std::size_t lineEnd = said.find('\n');
    if (lineEnd != std::string::npos)
        said.resize(lineEnd);
    // Kept lines start with "Local: " or "Remote: ", so the first ": " is the end of that label.
    const std::size_t colon = said.find(": ");
    said = colon == std::string::npos ? std::string() : said.substr(colon + 2);
    // A transcript that names its speakers ("Speaker A: ...") is named by
    // what was said.
    if (said.rfind("Speaker ", 0) == 0) {
        // "Speaker A: Hello" has its colon at 9 and becomes "Hello". The bound of 16 keeps a
        // sentence that merely starts with "Speaker " and has a colon much later.
        const std::size_t named = said.find(": ");
        if (named != std::string::npos && named < 16)
            said = said.substr(named + 2);
    }
    if (said.empty())
        return "Meeting notes";
    constexpr std::size_t limit = 40;
    if (said.size() > limit) {
        // Counts bytes, not characters. A last space at 37 keeps bytes 0 to 36; a space before 20
        // would leave too little, so the cut falls at 40 instead.
        std::size_t cut = said.rfind(' ', limit);
        if (cut == std::string::npos || cut < limit / 2)
            cut = limit;
        // Never inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(said[cut]) & 0xC0) == 0x80)
            --cut;
        said = said.substr(0, cut) + "\u2026";
    }
    return "Meeting notes: " + said;
}

// Takes the first deliverable of the first done step that has one. A turn that failed or stopped
// early has no such step and gives null.
json notesDeliverCall(const json &played)
{
    for (const json &step : played)
        if (step.value("event", std::string()) == "done") {
            const json deliverables = step.value("data", json::object())
                                              .value("deliverables", json::array());
            if (deliverables.is_array() && !deliverables.empty())
                return deliverables.front();
        }
    return nullptr;
}

} // namespace stub

#pragma once

#include <QString>

#include <optional>

namespace vantor::island {

// What the island's decisions need of meeting control: the prompt that
// offers to record a detected meeting, which the island settles itself.
// Meeting control implements it; the island includes nothing of meetings.
class IslandMeetingControl
{
public:
    virtual ~IslandMeetingControl() = default;

    // The request id of the auto-start prompt waiting for an answer, if any.
    virtual std::optional<QString> autoStartPromptRequestID() const = 0;
    // Forgets the detected meeting, the prompt's request id and its waiting flag.
    virtual void clearAutoStartPrompt() = 0;
};

} // namespace vantor::island

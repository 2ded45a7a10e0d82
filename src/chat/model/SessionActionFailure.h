#pragma once

#include <QString>

#include <exception>

namespace vantor {

// What a person did to a conversation in the task list.
enum class SessionAction { rename, pin, unpin, favorite, unfavorite, move, remove };

// The words a person reads when the engine refuses or misses a change to a
// conversation: what could not be done, then why in plain words (the
// conversation is gone, the engine is not answering, or the engine's own
// reason), never a bare status line.
QString sessionActionFailureText(SessionAction action, const std::exception &error);

} // namespace vantor

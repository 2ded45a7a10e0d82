#pragma once

#include "core/ToolBlocks.h"

#include <QString>

namespace vantor {

// What the transcript shows for a tool run instead of the engine's tool name
// ("Reading file" for "file_read"), localized with the English text as the
// key. Names match exactly and case-sensitively; a name the table does not
// know comes back unchanged. Only "ask_user_question" depends on `status`.
QString toolActivityLabel(const QString &toolName, ToolRunStatus status);

} // namespace vantor

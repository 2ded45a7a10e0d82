#pragma once

#include "platform/Log.h"

namespace vantor::app::agenteditor {

// "run.morvane.quillmar.agenteditor": the editor's diagnostic lines.
VANTOR_DECLARE_LOG(lcAgentEditor)

} // namespace vantor::app::agenteditor

// What the chat screen's transcript and composer actions need of the model
// beyond its operations.

#include "chat/model/DaemonChatViewModel.h"

#include "core/DraftStorage.h"

namespace vantor {

DaemonChatViewModel::BranchUnavailableError::BranchUnavailableError()
    //: A new conversation cannot start from the message chosen.
    : Error(qtTrId("This conversation cannot be branched at that message"))
{
}

} // namespace vantor

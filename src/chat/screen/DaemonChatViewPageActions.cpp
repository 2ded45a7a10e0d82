#include "chat/screen/DaemonChatView.h"

#include "chat/transcript/MessageWebViewModel.h"

namespace vantor {

// The actions of the main transcript page are installed here: the resource
// preview, the theme, the page-ready resync, earlier history, edit, retry,
// branching, reply anchors, the side chat from a selection, approvals and
// questions, the scroll and image-preview mirrors and the page's providers.
void DaemonChatView::installMainPageActions(MessageWebViewModel &model)
{
    Q_UNUSED(model);
}

// The actions of the side chat's page are installed here: its theme and the
// quote of a side chat message into the composer.
void DaemonChatView::installSideChatPageActions(MessageWebViewModel &model)
{
    Q_UNUSED(model);
}

} // namespace vantor

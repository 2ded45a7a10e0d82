/*
 * Plans from three flags alone, without touching the page, which steps the caller has to replay to
 * it.
 */
#include "chat/transcript/ChatWebViewResyncPlanner.h"

namespace vantor::ChatWebViewResyncPlanner {

QList<ChatWebViewResyncCommand> commands(bool isPageReady, bool isStreaming,
                                         bool showsProcessingIndicator)
{
    if (!isPageReady)
        return {};
    using Kind = ChatWebViewResyncCommand::Kind;
    // The last two steps are listed even when their flag is false, so a state the page still shows
    // from earlier gets switched off too.
    return {{Kind::reinjectTheme, false},
            {Kind::reloadAllMessages, false},
            {Kind::repaintViewport, false},
            {Kind::setStreamingState, isStreaming},
            {Kind::setProcessingIndicator, showsProcessingIndicator}};
}

} // namespace vantor::ChatWebViewResyncPlanner

#pragma once

#include <QList>

namespace vantor {

// One step that brings an already loaded transcript page back in line with
// its conversation when the message pane is shown again.
struct ChatWebViewResyncCommand
{
    enum class Kind {
        setStreamingState,
        setProcessingIndicator,
        reinjectTheme,
        reloadAllMessages,
        repaintViewport
    };
    Kind kind = Kind::reinjectTheme;
    // The flag of setStreamingState and setProcessingIndicator; false otherwise.
    bool value = false;

    bool operator==(const ChatWebViewResyncCommand &) const = default;
};

namespace ChatWebViewResyncPlanner {

// Nothing for a page that is not ready; otherwise the theme, a full reload,
// a repaint, the streaming state and the processing indicator, in that order.
QList<ChatWebViewResyncCommand> commands(bool isPageReady, bool isStreaming,
                                         bool showsProcessingIndicator);

} // namespace ChatWebViewResyncPlanner

} // namespace vantor

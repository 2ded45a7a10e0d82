#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace vantor {
class DaemonChatViewModel;
}

namespace vantor::app {

// --sample-side-chat (with --chat-screen-sample): a stored conversation is
// opened, a passage of its reply is taken into the side chat and a question
// about it is asked; the stand-in streams an answer that stops at a tool
// approval, and a second passage waits for the next question, so the panel
// shows the chip, the answer and the approval card. With
// --sample-side-chat-allow the approval is allowed a moment later and the
// answer ends.
QCoro::Task<> playSideChatSample(QPointer<DaemonChatViewModel> model, int controlPort,
                                 QPointer<QObject> window, bool allow);

} // namespace vantor::app

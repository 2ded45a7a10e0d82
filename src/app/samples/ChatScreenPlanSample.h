#pragma once

#include <QCoroTask>
#include <QPointer>

namespace vantor {
class DaemonChatViewModel;
}

namespace vantor::app {

// --sample-work-plan (with --chat-screen-sample): a stored conversation with
// a title is opened and a turn in it publishes a work plan (one step under
// way) while its reply streams slowly; the transcript is then scrolled up,
// so the scroll-to-bottom button shows its ring. With --sample-quota the
// turn ends at once and the next message is refused with the quota error,
// so the toolbar shows every group (share included) over the quota banner.
QCoro::Task<> playWorkPlanSample(QPointer<DaemonChatViewModel> model, int controlPort,
                                 bool refuseNextTurn);

} // namespace vantor::app

#pragma once

#include <QPointer>

#include <functional>

class QNetworkReply;

namespace vantor::platform {

// The process's shared objects that hold windows, and the QML engines those
// windows come from, are deleted as the application object goes: from the
// first step of its destructor, while the windowing system is still there.
// Deleted any later, a window would outlive its platform; never deleted, a
// QML engine keeps what it made in a heap of its own, out of the leak
// checker's sight. The owners go first, the newest first (they may still
// reach older ones), then the engines. An object deleted before that simply
// drops out. GUI thread only.
void deleteWithApplication(QObject *owner);
void deleteEngineWithApplication(QObject *engine);

// True while those objects are being deleted: a deleteLater() then would
// never run.
bool isApplicationTearingDown();

// A request that something waits on (a coroutine awaits its answer) while
// this lives: one still in flight when the application quits would keep that
// wait, the reply and whatever holds them for good, as no event loop answers
// it after the quit. endRequestsAtQuit() ends it as a cancel would (the reply
// is aborted); a wait that resumes through a queued call (a signal awaited
// with qCoro(object, signal) resumes through `resumesThrough`'s posted calls)
// has those calls delivered then. Made after that, it ends the reply as it is
// made, before the wait begins. GUI thread only.
class EndsAtQuit
{
public:
    explicit EndsAtQuit(QNetworkReply *reply, QObject *resumesThrough = nullptr);
    ~EndsAtQuit();
    EndsAtQuit(const EndsAtQuit &) = delete;
    EndsAtQuit &operator=(const EndsAtQuit &) = delete;

private:
    friend void endRequestsAtQuit();
    QPointer<QNetworkReply> m_reply;
    QPointer<QObject> m_resumesThrough;
};

// Ends every request still waited on, once the windows are let go and while
// the objects the waits report to still exist; then deletes what their ends
// handed to deleteLater(), which no event loop would. What a wait runs after
// its end sees applicationHasQuit(): the person's words went to their drafts
// at quit, and nothing of a conversation may change, nor anything be sent,
// after that.
void endRequestsAtQuit();
bool applicationHasQuit();

// Waits of another kind (a timer's, a token's) that resume through a call
// posted to resumptionsAtQuit() end at quit too: endRequestsAtQuit() runs
// each `end` given here once (the waits' owner cancels them there), then
// delivers what they posted to that object, so that their coroutines finish
// and free what they hold. GUI thread only.
QObject *resumptionsAtQuit();
void atQuit(std::function<void()> end);

// The one instance of T that shared() hands out: made on first use and
// deleted with the application (a use after that makes another).
template<typename T, typename Make>
T &applicationInstance(QPointer<T> &slot, Make make)
{
    if (!slot) {
        slot = make();
        deleteWithApplication(slot.data());
    }
    return *slot;
}

} // namespace vantor::platform

#pragma once

#include "platform/Clock.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace vantor {

// Cancellation of one task of the sidebar. A sleep in progress ends at once
// when the task is cancelled, so the steps that follow a cancelled wait run
// without delay.
struct SidebarTaskToken
{
    bool cancelled = false;
    // The task's owner is being destroyed: a task asleep on this token ends
    // at once, touching nothing of its owner.
    bool ownerGone = false;
    // Ends the sleep in progress: later (on the owner's thread), or now. It
    // resumes its task once, however often it is called, so it stays set
    // after a cancel: the owner's destructor may still need it.
    std::function<void(bool now)> wake;

    void cancel()
    {
        cancelled = true;
        if (wake)
            wake(false);
    }
    // From the owner's destructor. A sleep's timer and queued resume belong
    // to the owner and go with it (a cancel's resume too, when it has not
    // run yet), so a sleeping task would never resume and its frame would
    // be lost: it resumes here instead, and ends.
    void release()
    {
        cancelled = true;
        ownerGone = true;
        if (auto w = std::exchange(wake, {}))
            w(true);
    }
};

// A pause on the platform clock that the token cuts short. Resumes on the
// context's thread, after the current call has returned.
class SidebarTokenSleep
{
public:
    SidebarTokenSleep(platform::Clock &clock, qint64 ms, std::shared_ptr<SidebarTaskToken> token,
                      QObject *context)
        : m_clock(clock)
        , m_ms(ms)
        , m_token(std::move(token))
        , m_context(context)
    {
    }
    bool await_ready() const noexcept { return m_token->cancelled; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto fired = std::make_shared<bool>(false);
        auto resume = [handle, fired] {
            if (std::exchange(*fired, true))
                return;
            handle.resume();
        };
        auto token = m_token;
        platform::ScheduledCall call = m_clock.callAfter(m_ms, m_context, [token, resume] {
            token->wake = {};
            resume();
        });
        QPointer<QObject> context(m_context);
        m_token->wake = [call, resume, context](bool now) mutable {
            call.cancel();
            if (now)
                resume();
            else if (context)
                QMetaObject::invokeMethod(context, resume, Qt::QueuedConnection);
        };
    }
    // False when the owner is going: the task must end without touching it.
    bool await_resume() const noexcept { return !m_token->ownerGone; }

private:
    platform::Clock &m_clock;
    qint64 m_ms;
    std::shared_ptr<SidebarTaskToken> m_token;
    QObject *m_context;
};

} // namespace vantor

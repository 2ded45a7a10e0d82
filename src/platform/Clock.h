#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace vantor::platform {

// Handle of a call scheduled on a Clock; cancel() stops it from running.
// Dropping the handle does not cancel the call.
class ScheduledCall
{
public:
    ScheduledCall() = default;
    explicit ScheduledCall(std::shared_ptr<bool> cancelled)
        : m_cancelled(std::move(cancelled))
    {
    }
    void cancel()
    {
        if (m_cancelled)
            *m_cancelled = true;
    }
    bool isActive() const { return m_cancelled && !*m_cancelled; }

private:
    std::shared_ptr<bool> m_cancelled;
};

// Time as the application sees it. Code that needs the time, or waits for it,
// takes a Clock so that tests can drive time-outs deterministically.
class Clock
{
public:
    virtual ~Clock() = default;

    // Wall-clock time.
    virtual QDateTime now() const = 0;
    // Continuous monotonic time in milliseconds that keeps counting while the
    // machine sleeps (CLOCK_BOOTTIME); only differences are meaningful.
    virtual qint64 monotonicMs() const = 0;
    // Runs `fn` on `context`'s thread after `delayMs`, unless cancelled or
    // `context` is gone by then.
    virtual ScheduledCall callAfter(qint64 delayMs, QObject *context, std::function<void()> fn) = 0;

    // The real clock.
    static Clock &system();
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
    ScheduledCall callAfter(qint64 delayMs, QObject *context, std::function<void()> fn) override;
};

// A clock for tests: time moves only through advance(), which runs the due
// calls in order of their due time (then of scheduling).
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC));

    QDateTime now() const override;
    qint64 monotonicMs() const override;
    ScheduledCall callAfter(qint64 delayMs, QObject *context, std::function<void()> fn) override;

    void advance(qint64 ms);
    // Moves the wall clock only (a user changing the time); monotonic time stays.
    void setWallTime(const QDateTime &time);
    int pendingCalls() const;
    // Whether a call is due exactly `delayMs` from now (a test waits for the
    // one it is about to step to, not for any).
    bool hasCallDueIn(qint64 delayMs) const;

private:
    struct Pending
    {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void()> fn;
        std::shared_ptr<bool> cancelled;
    };
    QDateTime m_wall;
    qint64 m_monotonic = 1'000'000;
    quint64 m_sequence = 0;
    std::multimap<std::pair<qint64, quint64>, Pending> m_pending;
};

} // namespace vantor::platform

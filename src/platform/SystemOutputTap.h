#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {

// What one sink plays, stream by stream, on a libpulse connection of its
// own: a clock stream records the sink's monitor (mono float at the sink's
// rate, fragments of `fragmentFrames`) and one monitor stream per sink input
// of a process not excluded records that input alone, in the same format.
// Sink inputs that come, go or move follow the server's events. Every wait
// for the server is bounded by `timeoutMs`. Statuses are libpulse error
// codes (PA_ERR_*), 0 on success.
class SystemOutputTap
{
public:
    static constexpr int timeoutMs = 2000;
    static constexpr quint32 fragmentFrames = 1024;
    // The most input streams one tap keeps; further sink inputs are left
    // out (with one log line) until one of these goes.
    static constexpr int maxInputs = 32;
    // The libpulse codes callers without its headers need.
    static const int badStateStatus;
    static const int internalStatus;

    // The reads, on the tap's own thread ("run.morvane.quillmar.systemtap"),
    // which runs them one at a time; none may block.
    struct Handlers
    {
        // A monitor stream of sink input `input` exists, or went away.
        std::function<void(quint32 input)> inputAdded;
        std::function<void(quint32 input)> inputRemoved;
        // Mono float samples of one input, valid during the call.
        std::function<void(quint32 input, const float *samples, quint32 frames)> inputRead;
        // The clock stream read `frames`; the host time of the first one
        // (CLOCK_MONOTONIC nanoseconds at the read minus the latency; none
        // before the server's first timing answer) and the frames it read
        // before these.
        std::function<void(quint32 frames, std::optional<quint64> hostTime, qint64 sampleTime)>
                clockRead;
    };

    // `server` is a libpulse server string; empty means the one libpulse
    // finds itself.
    explicit SystemOutputTap(const QString &server = {});
    ~SystemOutputTap();
    SystemOutputTap(const SystemOutputTap &) = delete;
    SystemOutputTap &operator=(const SystemOutputTap &) = delete;

    // `pid` when some client of the server belongs to that process, else 0.
    quint32 processObject(qint32 pid);

    // Replaces the handlers; no call of the old ones follows its return.
    void setHandlers(Handlers handlers);

    // Opens the clock stream, corked, on the monitor of sink `sink` (its
    // name) and waits until the server set it up.
    int openClock(const QString &sink);
    // The clock's rate and negotiated fragment; none or 0 without a clock.
    std::optional<double> sampleRate() const;
    quint32 clockFragmentFrames() const;
    // One monitor stream per sink input of the sink whose process is not in
    // `excludedPIDs`; from now on new sink inputs get one too.
    int openInputs(const QList<quint32> &excludedPIDs);
    // Re-selects the inputs: excluded processes lose their stream, the
    // others get one.
    int setExcluded(const QList<quint32> &excludedPIDs);
    // Starts every stream and waits until the server confirmed the clock.
    int start();
    void stop();
    void closeInputs();
    void closeClock();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace vantor::platform

/*
 * Records what plays on one PulseAudio sink as separate mono float streams: one per sink input,
 * plus a clock stream on the sink's monitor that counts time. The order of use is openClock(),
 * openInputs(), start(), because the inputs take their source, rate and fragment size from the
 * clock. Public methods take `calls` and then the main loop's lock, and block by polling;
 * libpulse's callbacks run on the loop's thread with that lock held. Sink input events keep the
 * set of open streams current in between. Handlers are called under the lock, so they must not
 * call back into the public methods.
 */
#include "platform/SystemOutputTap.h"

#include "platform/Log.h"
#include "platform/PulseContext.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <time.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

VANTOR_DEFINE_LOG(lcSystemOutputTap, "meeting")

namespace vantor::platform {

namespace {

// Nanoseconds on the monotonic clock: 12 s and 500 ns give 12000000500. Setting the wall clock
// does not move it.
quint64 tapMonotonicNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1000000000ULL + quint64(now.tv_nsec);
}

// The pid is a text property that the client supplies, so it may be missing or malformed. "4242"
// gives 4242; "abc", "-3" and a number too large for 32 bits give 0, which stands for "unknown"
// throughout.
qint32 tapProcessID(const pa_proplist *properties)
{
    const char *text =
            properties ? pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID) : nullptr;
    if (!text)
        return 0;
    bool ok = false;
    const qint32 pid = QByteArray(text).toInt(&ok);
    return ok && pid > 0 ? pid : 0;
}

struct TapSinkInput
{
    quint32 index = PA_INVALID_INDEX;
    quint32 sink = PA_INVALID_INDEX;
    qint32 pid = 0;
};

} // namespace

struct SystemOutputTap::Impl
{
    // The user data of one input stream's callbacks. It is held by unique_ptr in `inputs`, so its
    // address stays the same from the moment libpulse gets it until closeInput() has detached the
    // callbacks.
    struct Input
    {
        Impl *impl = nullptr;
        quint32 index = PA_INVALID_INDEX;
        pa_stream *stream = nullptr;
    };

    QByteArray server;
    pa_threaded_mainloop *loop = nullptr;
    // One public call at a time, from whichever thread: a wait releases
    // the main loop's lock while it polls, and a second call must not close
    // the stream the first one waits on.
    std::mutex calls;

    // Everything below is guarded by the main loop's lock.
    pa_context *context = nullptr;
    Handlers handlers;
    pa_stream *clock = nullptr;
    // The tapped sink, its monitor and the format the inputs copy. These are set only once the
    // clock stream is ready, and closeClock() resets them. `fragment` is in frames, not bytes.
    quint32 sinkIndex = PA_INVALID_INDEX;
    QByteArray monitorSource;
    quint32 rate = 0;
    quint32 fragment = 0;
    // Frames counted since the clock was opened, holes included. It is the position of the next
    // block's first frame.
    qint64 clockFrames = 0;
    // `inputsOpen` lets consider() and onEvent() act; `started` decides whether a new input stream
    // begins corked. They are independent, so inputs can be opened before or after start().
    bool inputsOpen = false;
    bool started = false;
    bool inputLimitLogged = false;
    QSet<qint32> excluded;
    std::map<quint32, std::unique_ptr<Input>> inputs;

    // The handlers go first, so that closing the inputs reports nothing to an owner that is being
    // destroyed. Streams are released before their context. The loop is stopped without the lock,
    // because stopping waits for its thread, and that thread may need the lock to finish.
    ~Impl()
    {
        if (!loop)
            return;
        pa_threaded_mainloop_lock(loop);
        handlers = {};
        closeInputs();
        closeClock();
        dropContext();
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    bool contextGood() const
    {
        return context && PA_CONTEXT_IS_GOOD(pa_context_get_state(context));
    }

    // Does not return 0, so callers can hand the result on as a failure status. A missing context
    // counts as a refused connection, and an error libpulse did not record becomes PA_ERR_UNKNOWN.
    int contextError() const
    {
        const int error = context ? pa_context_errno(context) : PA_ERR_CONNECTIONREFUSED;
        return error != 0 ? error : PA_ERR_UNKNOWN;
    }

    // Under the lock: polls `done` until it holds, the connection fails or
    // the deadline passes. Polled, not waited on, so that a server that
    // never answers cannot hold the caller past the deadline.
    template<typename Done>
    bool waitFor(Done done)
    {
        // `done` is tested before the connection and the deadline, so a condition that already
        // holds succeeds at once. The lock is let go for 2 ms per round because the loop's thread
        // needs it to run the callback that makes `done` true. Guarded state can therefore change
        // across any call that waits.
        const QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            if (!contextGood() || deadline.hasExpired())
                return false;
            pa_threaded_mainloop_unlock(loop);
            QThread::msleep(2);
            pa_threaded_mainloop_lock(loop);
        }
        return true;
    }

    void dropContext() { releasePulseContext(context); }

    // A subscription belongs to one context, so it is made anew each time a context becomes ready.
    // Releasing the operation only gives up our reference; the request still goes through.
    static void onContextState(pa_context *c, void *data)
    {
        auto *impl = static_cast<Impl *>(data);
        if (pa_context_get_state(c) != PA_CONTEXT_READY)
            return;
        pa_context_set_subscribe_callback(c, &Impl::onEvent, impl);
        if (pa_operation *op =
                    pa_context_subscribe(c, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
            pa_operation_unref(op);
    }

    // Under the lock: a ready connection, made again when the last one
    // went away.
    bool ensureContext()
    {
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY)
            return true;
        // A context that is still connecting counts as good, so a call that timed out on it is
        // followed by one that waits on the same context. When connecting fails, the context is
        // kept, so that contextError() can read the reason, and the next call replaces it.
        if (!contextGood()) {
            // A lost connection took its streams with it.
            closeInputs();
            closeClock();
            dropContext();
            pa_proplist *properties = pa_proplist_new();
            pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Vantor Dadeziz");
            pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "run.morvane.quillmar");
            context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop),
                                                   "Vantor system audio", properties);
            pa_proplist_free(properties);
            if (!context)
                return false;
            pa_context_set_state_callback(context, &Impl::onContextState, this);
            // With PA_CONTEXT_NOAUTOSPAWN, libpulse does not launch a server when none is running.
            // An empty server name selects the default one.
            if (pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                                   PA_CONTEXT_NOAUTOSPAWN, nullptr)
                < 0)
                return false;
        }
        return waitFor([this] { return pa_context_get_state(context) == PA_CONTEXT_READY; });
    }

    // Under the lock: runs `issue` and waits for the reply it marks done.
    // A request left unanswered is cancelled, so its callback never runs on
    // a finished query.
    template<typename Issue>
    bool query(bool &done, Issue issue)
    {
        // True means that the server answered, not that it granted the request: asking for an
        // unknown sink returns true with nothing found. The callback writes into the caller's
        // local variables, which is why an unanswered request must be cancelled before returning.
        pa_operation *op = issue();
        if (!op)
            return false;
        const bool answered = waitFor([&done] { return done; });
        if (!answered)
            pa_operation_cancel(op);
        pa_operation_unref(op);
        return answered;
    }

    // Under the lock: the sink inputs and the pid of each one's process.
    std::optional<std::vector<TapSinkInput>> listSinkInputs()
    {
        // The callback runs once per sink input and a last time with `eol` set, which is negative
        // on an error. An empty vector thus means that nothing is playing, while nullopt means
        // that the list could not be read.
        struct List
        {
            bool done = false;
            bool failed = false;
            std::vector<TapSinkInput> inputs;
        } list;
        const bool ok = query(list.done, [this, &list] {
            return pa_context_get_sink_input_info_list(
                    context,
                    [](pa_context *, const pa_sink_input_info *info, int eol, void *data) {
                        auto *l = static_cast<List *>(data);
                        if (eol != 0 || !info) {
                            l->failed = eol < 0;
                            l->done = true;
                            return;
                        }
                        l->inputs.push_back(
                                {info->index, info->sink, tapProcessID(info->proplist)});
                    },
                    &list);
        });
        if (!ok || list.failed)
            return std::nullopt;
        return std::move(list.inputs);
    }

    // ---- the clock

    static void onClockRead(pa_stream *s, size_t, void *data)
    {
        auto *impl = static_cast<Impl *>(data);
        // A peek has two results besides plain data. Length 0 means an empty buffer, and there is
        // nothing to drop. A null pointer with a length is a hole, which must be dropped like data
        // or the loop would meet it again.
        while (pa_stream_readable_size(s) > 0) {
            const void *bytes = nullptr;
            size_t length = 0;
            if (pa_stream_peek(s, &bytes, &length) < 0 || length == 0)
                return;
            const auto frames = quint32(length / sizeof(float));
            std::optional<quint64> hostTime;
            pa_usec_t latency = 0;
            int negative = 0;
            // The time at which the block's first frame was captured: now, less the latency,
            // turned from microseconds to nanoseconds. A latency of 20000 takes off 20000000. It
            // is read before the drop, since dropping moves the read position on. A negative
            // latency counts as none, and the comparison keeps the unsigned subtraction from
            // wrapping. While the server has sent no timing yet, the time stays unset.
            if (pa_stream_get_latency(s, &latency, &negative) == 0) {
                const quint64 now = tapMonotonicNow();
                const quint64 behind = negative ? 0 : quint64(latency) * 1000;
                hostTime = now > behind ? now - behind : 0;
            }
            // A hole counts like data: the cycle's time goes on.
            if (frames > 0 && impl->handlers.clockRead)
                impl->handlers.clockRead(frames, hostTime, impl->clockFrames);
            impl->clockFrames += frames;
            pa_stream_drop(s);
        }
    }

    static void onClockState(pa_stream *s, void *)
    {
        const pa_stream_state_t state = pa_stream_get_state(s);
        if (state == PA_STREAM_FAILED)
            qCWarning(lcSystemOutputTap).noquote() << u"systap: clock stream failed: %1"_qs.arg(
                    QString::fromUtf8(pa_strerror(pa_context_errno(pa_stream_get_context(s)))));
    }

    void closeClock()
    {
        if (!clock)
            return;
        // Callbacks are detached before the disconnect, which would otherwise report a state
        // change on a stream that is being closed.
        pa_stream_set_read_callback(clock, nullptr, nullptr);
        pa_stream_set_state_callback(clock, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(clock)))
            pa_stream_disconnect(clock);
        pa_stream_unref(clock);
        clock = nullptr;
        sinkIndex = PA_INVALID_INDEX;
        monitorSource.clear();
        rate = 0;
        fragment = 0;
        started = false;
    }

    int openClock(const QByteArray &sink)
    {
        // Open inputs record from the old sink's monitor at the old rate, so they cannot outlive
        // the clock they were opened for.
        closeInputs();
        closeClock();
        if (!ensureContext())
            return contextError();
        struct Sink
        {
            bool done = false;
            bool found = false;
            quint32 index = PA_INVALID_INDEX;
            quint32 rate = 0;
            QByteArray monitor;
        } found;
        const bool ok = query(found.done, [this, &sink, &found] {
            return pa_context_get_sink_info_by_name(
                    context, sink.constData(),
                    [](pa_context *, const pa_sink_info *info, int eol, void *data) {
                        auto *f = static_cast<Sink *>(data);
                        if (eol != 0 || !info) {
                            f->done = true;
                            return;
                        }
                        f->found = true;
                        f->index = info->index;
                        f->rate = info->sample_spec.rate;
                        f->monitor = info->monitor_source_name ? info->monitor_source_name : "";
                    },
                    &found);
        });
        if (!ok)
            return contextGood() ? PA_ERR_TIMEOUT : contextError();
        if (!found.found || found.monitor.isEmpty())
            return PA_ERR_NOENTITY;
        // One channel at the sink's own rate: the server mixes the channels down, and no
        // resampling is asked for. One frame is therefore one float, which the divisions by
        // sizeof(float) rely on.
        pa_sample_spec spec {};
        spec.format = PA_SAMPLE_FLOAT32NE;
        spec.rate = found.rate;
        spec.channels = 1;
        if (!pa_sample_spec_valid(&spec))
            return PA_ERR_NOTSUPPORTED;
        pa_stream *stream = pa_stream_new(context, "Meeting system audio", &spec, nullptr);
        if (!stream)
            return contextError();
        pa_stream_set_read_callback(stream, &Impl::onClockRead, this);
        pa_stream_set_state_callback(stream, &Impl::onClockState, this);
        // A value of -1 leaves the choice to the server. For recording only `maxlength` and
        // `fragsize` matter, and `fragsize` is in bytes: 480 mono frames would be 1920.
        pa_buffer_attr attributes {};
        attributes.maxlength = quint32(-1);
        attributes.tlength = quint32(-1);
        attributes.prebuf = quint32(-1);
        attributes.minreq = quint32(-1);
        attributes.fragsize = fragmentFrames * quint32(sizeof(float));
        // The stream stays corked until start(), and PA_STREAM_DONT_MOVE keeps it on this sink's
        // monitor. The two timing flags let pa_stream_get_latency() give an estimate between the
        // server's updates.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING
                                             | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_START_CORKED
                                             | PA_STREAM_DONT_MOVE);
        // Stored before connecting, so that each failure below can clean up through closeClock().
        // The error is read first, because the clean-up may change it.
        clock = stream;
        clockFrames = 0;
        if (pa_stream_connect_record(stream, found.monitor.constData(), &attributes, flags) < 0) {
            const int error = contextError();
            closeClock();
            return error;
        }
        // The wait also ends when the stream fails, so `ready` alone does not mean success and the
        // state is checked again. A failed stream reports the context's error; one still being set
        // up on a good connection reports a timeout.
        const bool ready = waitFor([stream] {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        });
        if (!ready || pa_stream_get_state(stream) != PA_STREAM_READY) {
            const int error = ready || !contextGood() ? contextError() : PA_ERR_TIMEOUT;
            closeClock();
            return error;
        }
        sinkIndex = found.index;
        monitorSource = found.monitor;
        rate = found.rate;
        // The server may grant another fragment size than the one requested. The granted size is
        // what the inputs ask for, so that their blocks are cut like the clock's: 1920 bytes are
        // kept as 480 frames.
        const pa_buffer_attr *actual = pa_stream_get_buffer_attr(stream);
        fragment = actual && actual->fragsize >= sizeof(float)
                ? quint32(actual->fragsize / sizeof(float))
                : fragmentFrames;
        return 0;
    }

    // ---- the inputs

    static void onInputRead(pa_stream *s, size_t, void *data)
    {
        auto *input = static_cast<Input *>(data);
        Impl *impl = input->impl;
        while (pa_stream_readable_size(s) > 0) {
            const void *bytes = nullptr;
            size_t length = 0;
            if (pa_stream_peek(s, &bytes, &length) < 0 || length == 0)
                return;
            // Unlike the clock, an input passes nothing on for a hole, as there are no samples to
            // give. The hole is still dropped from the buffer.
            if (bytes && impl->handlers.inputRead)
                impl->handlers.inputRead(input->index, static_cast<const float *>(bytes),
                                         quint32(length / sizeof(float)));
            pa_stream_drop(s);
        }
    }

    static void onInputState(pa_stream *s, void *data)
    {
        auto *input = static_cast<Input *>(data);
        const pa_stream_state_t state = pa_stream_get_state(s);
        // A stream can only be started once the server set it up: one made
        // before the start and ready after it starts now.
        if (state == PA_STREAM_READY) {
            if (input->impl->started)
                uncork(s);
            return;
        }
        // The sink input went away, or the server refused its monitor: the
        // input leaves the mix. libpulse holds the stream during the call.
        if (!PA_STREAM_IS_GOOD(state))
            input->impl->closeInput(input->index);
    }

    // A stream that is not ready is passed over here; onInputState() starts it later, provided
    // `started` is already set.
    static void uncork(pa_stream *s)
    {
        if (pa_stream_get_state(s) == PA_STREAM_READY && pa_stream_is_corked(s) > 0)
            if (pa_operation *op = pa_stream_cork(s, 0, nullptr, nullptr))
                pa_operation_unref(op);
    }

    // `index` has to be taken by value. Callers pass it from the Input or from the map's key, both
    // of which erase() destroys, and it is needed once more for the handler. An unknown index is
    // ignored, so a removal event and the stream's own end may both arrive.
    void closeInput(quint32 index)
    {
        const auto found = inputs.find(index);
        if (found == inputs.end())
            return;
        pa_stream *stream = found->second->stream;
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        inputs.erase(found);
        if (handlers.inputRemoved)
            handlers.inputRemoved(index);
    }

    void closeInputs()
    {
        inputsOpen = false;
        inputLimitLogged = false;
        // closeInput() erases the entry, so the loop takes the first one afresh each time instead
        // of keeping an iterator.
        while (!inputs.empty())
            closeInput(inputs.begin()->first);
    }

    int openInput(quint32 index)
    {
        pa_sample_spec spec {};
        spec.format = PA_SAMPLE_FLOAT32NE;
        spec.rate = rate;
        spec.channels = 1;
        pa_stream *stream = pa_stream_new(context, "Meeting system audio input", &spec, nullptr);
        if (!stream)
            return contextError();
        // Narrows the recording of the sink's monitor to this one sink input. It must be set
        // before the stream is connected.
        if (pa_stream_set_monitor_stream(stream, index) < 0) {
            pa_stream_unref(stream);
            return contextError();
        }
        auto input = std::make_unique<Input>(Input {this, index, stream});
        pa_stream_set_read_callback(stream, &Impl::onInputRead, input.get());
        pa_stream_set_state_callback(stream, &Impl::onInputState, input.get());
        pa_buffer_attr attributes {};
        attributes.maxlength = quint32(-1);
        attributes.tlength = quint32(-1);
        attributes.prebuf = quint32(-1);
        attributes.minreq = quint32(-1);
        attributes.fragsize = fragment * quint32(sizeof(float));
        auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        // An input that appears after start() runs at once. One opened earlier waits corked for
        // start() or, if it is not ready by then, for onInputState().
        if (!started)
            flags = pa_stream_flags_t(flags | PA_STREAM_START_CORKED);
        if (pa_stream_connect_record(stream, monitorSource.constData(), &attributes, flags) < 0) {
            const int error = contextError();
            pa_stream_set_read_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            return error;
        }
        // The server has not yet accepted the stream at this point. If it refuses later,
        // onInputState() closes the input, and the handler that was told of its arrival is told of
        // its removal.
        inputs.emplace(index, std::move(input));
        if (handlers.inputAdded)
            handlers.inputAdded(index);
        return 0;
    }

    // One sink input as the server now describes it: in the mix when it
    // plays on the tapped sink for a process not excluded.
    void consider(const TapSinkInput &input)
    {
        // Safe to repeat for the same input, since it compares what is wanted with what is open.
        // With sink 1 tapped and pid 4242 excluded, an input of pid 900 on sink 1 is opened; when
        // it moves to sink 2, the change event closes it. An input with no known pid has pid 0 and
        // is kept unless 0 is excluded.
        if (!inputsOpen)
            return;
        const bool wanted = input.sink == sinkIndex && !excluded.contains(input.pid);
        const bool present = inputs.count(input.index) != 0;
        // The warning is given once until closeInputs() resets the flag. An input left out here is
        // considered again only at its next event or the next select(), not when another one
        // closes.
        if (wanted && !present && inputs.size() >= size_t(maxInputs)) {
            if (!std::exchange(inputLimitLogged, true))
                qCWarning(lcSystemOutputTap).noquote()
                        << u"systap: %1 input streams open; sink input %2 is left out"_qs
                                   .arg(maxInputs)
                                   .arg(input.index);
        } else if (wanted && !present) {
            if (const int error = openInput(input.index); error != 0)
                qCWarning(lcSystemOutputTap).noquote()
                        << u"systap: input stream for sink input %1 failed: %2"_qs.arg(input.index)
                                   .arg(QString::fromUtf8(pa_strerror(error)));
        } else if (!wanted && present) {
            closeInput(input.index);
        }
    }

    // Fails only before the first input is considered, so an error means that no stream was opened
    // or closed on account of the list. An input that cannot be opened is logged by consider() and
    // does not fail the call.
    int select()
    {
        if (!clock)
            return PA_ERR_BADSTATE;
        const std::optional<std::vector<TapSinkInput>> list = listSinkInputs();
        if (!list)
            return contextGood() ? PA_ERR_TIMEOUT : contextError();
        // Inputs missing from the list are left alone: one made after the
        // list was read is not in it, and a gone one's stream ends by itself.
        for (const TapSinkInput &input : *list)
            consider(input);
        return 0;
    }

    static void onEvent(pa_context *c, pa_subscription_event_type_t type, uint32_t index,
                        void *data)
    {
        auto *impl = static_cast<Impl *>(data);
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT
            || !impl->inputsOpen)
            return;
        if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE) {
            impl->closeInput(index);
            return;
        }
        // New, or changed (it may have moved to another sink).
        if (pa_operation *op = pa_context_get_sink_input_info(
                    c, index,
                    [](pa_context *, const pa_sink_input_info *info, int eol, void *d) {
                        if (eol == 0 && info)
                            static_cast<Impl *>(d)->consider(
                                    {info->index, info->sink, tapProcessID(info->proplist)});
                    },
                    impl))
            pa_operation_unref(op);
    }
};

const int SystemOutputTap::badStateStatus = PA_ERR_BADSTATE;
const int SystemOutputTap::internalStatus = PA_ERR_INTERNAL;

// Starts the loop's thread but does not connect; the first call that needs the server does. If the
// loop cannot be made or started, `loop` stays null, and the public methods then do nothing or
// return an error or empty value.
SystemOutputTap::SystemOutputTap(const QString &server)
    : d(std::make_shared<Impl>())
{
    d->server = server.toUtf8();
    d->loop = pa_threaded_mainloop_new();
    if (d->loop && pa_threaded_mainloop_start(d->loop) < 0) {
        pa_threaded_mainloop_free(d->loop);
        d->loop = nullptr;
    }
    if (d->loop)
        pa_threaded_mainloop_set_name(d->loop, "run.morvane.quillmar.systemtap");
    else
        qCWarning(lcSystemOutputTap) << "systap: no main loop";
}

SystemOutputTap::~SystemOutputTap() = default;

// Returns `pid` itself when some client of the server reports it, else 0, which also covers a
// failed connection and a timeout. It searches the clients, not the sink inputs, so a process that
// is connected but silent is found too.
quint32 SystemOutputTap::processObject(qint32 pid)
{
    const std::lock_guard serial(d->calls);
    if (!d->loop || pid <= 0)
        return 0;
    pa_threaded_mainloop_lock(d->loop);
    struct Match
    {
        bool done = false;
        qint32 pid = 0;
        bool found = false;
    } match;
    match.pid = pid;
    if (d->ensureContext()) {
        d->query(match.done, [this, &match] {
            return pa_context_get_client_info_list(
                    d->context,
                    [](pa_context *, const pa_client_info *info, int eol, void *data) {
                        auto *m = static_cast<Match *>(data);
                        if (eol != 0 || !info) {
                            m->done = true;
                            return;
                        }
                        if (tapProcessID(info->proplist) == m->pid)
                            m->found = true;
                    },
                    &match);
        });
    }
    pa_threaded_mainloop_unlock(d->loop);
    return match.found ? quint32(pid) : 0;
}

// Callbacks call the handlers under the same lock, so once this returns the previous handlers are
// neither running nor called again.
void SystemOutputTap::setHandlers(Handlers handlers)
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return;
    pa_threaded_mainloop_lock(d->loop);
    d->handlers = std::move(handlers);
    pa_threaded_mainloop_unlock(d->loop);
}

int SystemOutputTap::openClock(const QString &sink)
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return PA_ERR_INTERNAL;
    pa_threaded_mainloop_lock(d->loop);
    const int status = d->openClock(sink.toUtf8());
    pa_threaded_mainloop_unlock(d->loop);
    return status;
}

std::optional<double> SystemOutputTap::sampleRate() const
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return std::nullopt;
    pa_threaded_mainloop_lock(d->loop);
    const quint32 rate = d->clock ? d->rate : 0;
    pa_threaded_mainloop_unlock(d->loop);
    return rate ? std::optional<double>(rate) : std::nullopt;
}

quint32 SystemOutputTap::clockFragmentFrames() const
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return 0;
    pa_threaded_mainloop_lock(d->loop);
    const quint32 fragment = d->clock ? d->fragment : 0;
    pa_threaded_mainloop_unlock(d->loop);
    return fragment;
}

int SystemOutputTap::openInputs(const QList<quint32> &excludedPIDs)
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return PA_ERR_INTERNAL;
    pa_threaded_mainloop_lock(d->loop);
    d->excluded.clear();
    for (const quint32 pid : excludedPIDs)
        d->excluded.insert(qint32(pid));
    // Set before select(), because consider() ignores inputs while it is false. Without a clock it
    // stays false and select() returns PA_ERR_BADSTATE. A failure closes whatever events opened
    // during the wait.
    d->inputsOpen = d->clock != nullptr;
    const int status = d->select();
    if (status != 0)
        d->closeInputs();
    pa_threaded_mainloop_unlock(d->loop);
    return status;
}

int SystemOutputTap::setExcluded(const QList<quint32> &excludedPIDs)
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return PA_ERR_INTERNAL;
    pa_threaded_mainloop_lock(d->loop);
    QSet<qint32> previous = std::exchange(d->excluded, {});
    for (const quint32 pid : excludedPIDs)
        d->excluded.insert(qint32(pid));
    // While the inputs are closed the new set is only stored. Otherwise select() opens and closes
    // streams to match it, and on failure the previous set comes back, in step with the streams
    // that select() left as they were.
    int status = d->inputsOpen ? d->select() : 0;
    if (status != 0)
        d->excluded = std::move(previous);
    pa_threaded_mainloop_unlock(d->loop);
    return status;
}

int SystemOutputTap::start()
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return PA_ERR_INTERNAL;
    pa_threaded_mainloop_lock(d->loop);
    int status = 0;
    if (!d->clock || pa_stream_get_state(d->clock) != PA_STREAM_READY) {
        status = d->contextGood() ? PA_ERR_BADSTATE : d->contextError();
    } else {
        struct Uncork
        {
            bool done = false;
            bool ok = false;
        } uncork;
        // Set before the inputs are uncorked and before the wait below, during which a stream may
        // become ready: onInputState() then sees the flag and starts it. A failure clears the flag
        // again.
        d->started = true;
        for (const auto &entry : d->inputs)
            Impl::uncork(entry.second->stream);
        const bool answered = d->query(uncork.done, [this, &uncork] {
            return pa_stream_cork(
                    d->clock, 0,
                    [](pa_stream *, int success, void *data) {
                        auto *u = static_cast<Uncork *>(data);
                        u->ok = success != 0;
                        u->done = true;
                    },
                    &uncork);
        });
        // Three outcomes are told apart: no answer on a good connection is a timeout, a lost
        // connection gives its own error, and a refused request gives the context's error.
        if (!answered)
            status = d->contextGood() ? PA_ERR_TIMEOUT : d->contextError();
        else if (!uncork.ok)
            status = d->contextError();
        if (status != 0)
            d->started = false;
    }
    pa_threaded_mainloop_unlock(d->loop);
    return status;
}

void SystemOutputTap::stop()
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return;
    pa_threaded_mainloop_lock(d->loop);
    // Corks the clock without waiting for the server's answer, so a last block may still arrive.
    // Input streams that already run are not corked and go on until closeInputs(); ones opened
    // from now on begin corked.
    if (d->started && d->clock && PA_STREAM_IS_GOOD(pa_stream_get_state(d->clock))) {
        if (pa_operation *op = pa_stream_cork(d->clock, 1, nullptr, nullptr))
            pa_operation_unref(op);
    }
    d->started = false;
    pa_threaded_mainloop_unlock(d->loop);
}

void SystemOutputTap::closeInputs()
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return;
    pa_threaded_mainloop_lock(d->loop);
    d->closeInputs();
    pa_threaded_mainloop_unlock(d->loop);
}

void SystemOutputTap::closeClock()
{
    const std::lock_guard serial(d->calls);
    if (!d->loop)
        return;
    pa_threaded_mainloop_lock(d->loop);
    d->closeClock();
    pa_threaded_mainloop_unlock(d->loop);
}

} // namespace vantor::platform

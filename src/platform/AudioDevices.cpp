/*
 * Keeps a current copy of the sound server's devices and defaults, and records from the default
 * input. Impl runs one libpulse connection on its own thread: when it is ready, and at each
 * subscribed event, it asks for everything again, gathers the replies in refresh objects and
 * commits them under a mutex, from which the getters copy. Changes are posted as signals to the
 * service's thread, which also times reconnections. Record streams use the same connection and
 * loop, so the service must outlive them; they keep the device and format that were the default
 * when they were opened.
 */
#include "platform/AudioDevices.h"

#include "platform/Log.h"
#include "platform/PulseContext.h"

#include <QPointer>
#include <QTimer>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <QDeadlineTimer>
#include <QThread>

#include <time.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

VANTOR_DEFINE_LOG(lcAudioDevices, "audio")

namespace vantor::platform {

namespace {

// The time reconnectLater() lets pass on the service's thread before the next attempt.
constexpr int reconnectDelayMs = 3000;

// Null becomes an empty string, which appendDevice() and onDeviceInfo() treat as missing.
QString fromC(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

// Two locks divide the state: the main loop's lock covers the context and the refreshes under way,
// while `lock` covers the committed results that the getters read from other threads. `lock` is
// held just to compare and copy, not across a libpulse call.
struct AudioDeviceService::Impl
{
    // Set once; the callbacks reach the service through it.
    AudioDeviceService *service = nullptr;
    QByteArray server;
    pa_threaded_mainloop *loop = nullptr;
    // Guarded by the main loop's lock.
    pa_context *context = nullptr;
    // Used on the service's thread only.
    bool reconnectQueued = false;
    // The server's state as last logged, on the main loop's thread: a state
    // is logged when it changes, not on every attempt to reconnect.
    std::optional<bool> loggedConnected;

    // Guards the members from here to `connected`, the state as last committed.
    mutable std::mutex lock;
    std::optional<AudioDeviceInfo> input;
    std::optional<AudioDeviceInfo> output;
    // Can be empty while `input` is set, when the default source gave no valid format.
    std::optional<AudioStreamFormat> inputFormat;
    QList<AudioDeviceInfo> inputs;
    QList<AudioDeviceInfo> outputs;
    bool connected = false;

    // One refresh of both device lists.
    struct ListRefresh
    {
        Impl *impl = nullptr;
        QList<AudioDeviceInfo> inputs;
        QList<AudioDeviceInfo> outputs;
        // One for the sources and one for the sinks; both have to end before anything is
        // committed.
        int remaining = 2;
    };

    // One refresh of both defaults: the server's default names, then each
    // device's description. Replies on one connection come in request order,
    // so refreshes commit in the order they were asked for.
    struct Refresh
    {
        Impl *impl = nullptr;
        std::optional<AudioDeviceInfo> input;
        std::optional<AudioDeviceInfo> output;
        std::optional<AudioStreamFormat> inputFormat;
        int remaining = 0;
    };

    // The refreshes waiting for replies. A connection that drops cancels its
    // requests without calling them back, so they are owned here and go with
    // the connection. Used on the main loop's thread or under its lock.
    std::vector<std::unique_ptr<ListRefresh>> listRefreshes;
    std::vector<std::unique_ptr<Refresh>> refreshes;

    // The vector owns the refresh, and the raw pointer returned is what the libpulse callbacks
    // carry.
    template<typename T>
    static T *adopt(std::vector<std::unique_ptr<T>> &owned, T *refresh)
    {
        owned.push_back(std::unique_ptr<T>(refresh));
        return refresh;
    }

    // Destroys the refresh, so the caller must not touch it afterwards. It is found by address
    // because several can be waiting when events follow each other closely.
    template<typename T>
    static void release(std::vector<std::unique_ptr<T>> &owned, T *refresh)
    {
        std::erase_if(owned,
                      [refresh](const std::unique_ptr<T> &item) { return item.get() == refresh; });
    }

    // Runs the action later on the service's thread. The service is the context object of the
    // call, so an action still queued when the service is destroyed is dropped with it.
    void post(std::function<void(AudioDeviceService *)> action)
    {
        QMetaObject::invokeMethod(
                service, [s = service, action = std::move(action)] { action(s); },
                Qt::QueuedConnection);
    }

    // Stores new defaults and announces a change of either id.
    void commit(std::optional<AudioDeviceInfo> newInput, std::optional<AudioDeviceInfo> newOutput,
                std::optional<AudioStreamFormat> newInputFormat = std::nullopt)
    {
        bool changed = false;
        {
            std::lock_guard guard(lock);
            // The format describes the input and goes when there is none.
            inputFormat = newInput ? newInputFormat : std::nullopt;
            const auto uid = [](const std::optional<AudioDeviceInfo> &device) {
                return device ? std::optional<QString>(device->uid) : std::nullopt;
            };
            // Only the ids count: a new description or format is stored without a signal. The
            // comparison has to precede the moves below, which overwrite the old values.
            changed = uid(input) != uid(newInput) || uid(output) != uid(newOutput);
            input = std::move(newInput);
            output = std::move(newOutput);
        }
        if (changed)
            post([](AudioDeviceService *s) { Q_EMIT s->defaultDevicesChanged(); });
    }

    // Signals real changes only. The flag starts as false, so a server that is absent from the
    // beginning causes no signal, and neither do further failed attempts.
    void setConnected(bool value)
    {
        {
            std::lock_guard guard(lock);
            if (connected == value)
                return;
            connected = value;
        }
        post([value](AudioDeviceService *s) { Q_EMIT s->connectedChanged(value); });
    }

    void commitLists(QList<AudioDeviceInfo> newInputs, QList<AudioDeviceInfo> newOutputs)
    {
        bool changed = false;
        {
            std::lock_guard guard(lock);
            // Whole lists are compared, unlike the ids in commit(), so a different order counts as
            // a change too.
            changed = inputs != newInputs || outputs != newOutputs;
            inputs = std::move(newInputs);
            outputs = std::move(newOutputs);
        }
        if (changed)
            post([](AudioDeviceService *s) { Q_EMIT s->devicesChanged(); });
    }

    // Ends one of the two lists. The results are moved out before release() destroys the refresh,
    // and nothing may use the pointer after that.
    static void finishList(ListRefresh *refresh)
    {
        if (--refresh->remaining > 0)
            return;
        refresh->impl->commitLists(std::move(refresh->inputs), std::move(refresh->outputs));
        release(refresh->impl->listRefreshes, refresh);
    }

    // The persistent name is the id, the description the name; either
    // missing leaves the device out.
    static void appendDevice(QList<AudioDeviceInfo> &list, const char *name,
                             const char *description)
    {
        const QString uid = fromC(name);
        const QString shown = fromC(description);
        if (!uid.isEmpty() && !shown.isEmpty())
            list.append({uid, shown});
    }

    static void onSourceListed(pa_context *, const pa_source_info *info, int eol, void *data)
    {
        auto *refresh = static_cast<ListRefresh *>(data);
        // A positive eol ends the list and a negative one reports an error; no further call comes
        // for this list in either case, so both count it as finished.
        if (eol != 0 || !info) {
            finishList(refresh);
            return;
        }
        // A sink's monitor is no microphone.
        if (info->monitor_of_sink == PA_INVALID_INDEX)
            appendDevice(refresh->inputs, info->name, info->description);
    }

    static void onSinkListed(pa_context *, const pa_sink_info *info, int eol, void *data)
    {
        auto *refresh = static_cast<ListRefresh *>(data);
        if (eol != 0 || !info) {
            finishList(refresh);
            return;
        }
        appendDevice(refresh->outputs, info->name, info->description);
    }

    void refreshLists(pa_context *c)
    {
        // A request that cannot be made is finished on the spot. If the sources fail, remaining
        // goes from 2 to 1 and the refresh lives on for the sinks; if both fail, it reaches 0 and
        // empty lists are committed.
        auto *refresh = adopt(listRefreshes, new ListRefresh {this, {}, {}, 2});
        if (pa_operation *op = pa_context_get_source_info_list(c, &Impl::onSourceListed, refresh))
            pa_operation_unref(op);
        else
            finishList(refresh);
        if (pa_operation *op = pa_context_get_sink_info_list(c, &Impl::onSinkListed, refresh))
            pa_operation_unref(op);
        else
            finishList(refresh);
    }

    // Drops one of the holds counted in remaining. The last one commits the defaults and destroys
    // the refresh.
    static void finishOne(Refresh *refresh)
    {
        if (--refresh->remaining > 0)
            return;
        refresh->impl->commit(std::move(refresh->input), std::move(refresh->output),
                              refresh->inputFormat);
        release(refresh->impl->refreshes, refresh);
    }

    // A device the server names as default but cannot describe keeps its id
    // as its name.
    template<typename Info>
    static void onDeviceInfo(const Info *info, int eol, std::optional<AudioDeviceInfo> &slot,
                             Refresh *refresh)
    {
        // A call with eol 0 carries the device and is followed by a closing call, so only the
        // closing call, or an error, finishes the request.
        if (info && eol == 0) {
            if (const QString description = fromC(info->description); !description.isEmpty())
                slot->name = description;
            return;
        }
        finishOne(refresh);
    }

    static void onSourceInfo(pa_context *, const pa_source_info *info, int eol, void *data)
    {
        auto *refresh = static_cast<Refresh *>(data);
        // An invalid format is not stored, and openDefaultInputStream() then refuses to open a
        // stream.
        if (info && eol == 0 && pa_sample_spec_valid(&info->sample_spec))
            refresh->inputFormat =
                    AudioStreamFormat {double(info->sample_spec.rate), info->sample_spec.channels};
        onDeviceInfo(info, eol, refresh->input, refresh);
    }

    static void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *data)
    {
        auto *refresh = static_cast<Refresh *>(data);
        onDeviceInfo(info, eol, refresh->output, refresh);
    }

    static void onServerInfo(pa_context *c, const pa_server_info *info, void *data)
    {
        auto *impl = static_cast<Impl *>(data);
        // Without an answer the defaults committed last stay as they are.
        if (!info)
            return;
        // remaining starts at 1 for this function itself, which keeps the refresh alive across
        // both calls of ask(). With both defaults named it goes 1, 2, 3, then 2 at the finishOne()
        // below, and the two closing replies bring it to 0. With neither named it drops from 1 to
        // 0 right here, and empty defaults are committed.
        auto *refresh = adopt(impl->refreshes, new Refresh {impl, {}, {}, {}, 1});
        const auto ask = [&](const char *name, std::optional<AudioDeviceInfo> &slot, auto request,
                             auto callback) {
            if (!name || !*name)
                return;
            // Filled before the request goes out, since onDeviceInfo() writes the name into it
            // without checking that it holds a value.
            slot = AudioDeviceInfo {fromC(name), fromC(name)};
            if (pa_operation *op = request(c, name, callback, refresh)) {
                ++refresh->remaining;
                pa_operation_unref(op);
            }
        };
        ask(info->default_source_name, refresh->input, pa_context_get_source_info_by_name,
            &Impl::onSourceInfo);
        ask(info->default_sink_name, refresh->output, pa_context_get_sink_info_by_name,
            &Impl::onSinkInfo);
        finishOne(refresh);
    }

    // The defaults and the lists are asked for and committed separately, so for a moment one can
    // be newer than the other.
    void refresh(pa_context *c)
    {
        if (pa_operation *op = pa_context_get_server_info(c, &Impl::onServerInfo, this))
            pa_operation_unref(op);
        refreshLists(c);
    }

    static void onEvent(pa_context *c, pa_subscription_event_type_t, uint32_t, void *data)
    {
        // A new default, or a changed, added or removed device (whose
        // description may be a default's): ask again.
        static_cast<Impl *>(data)->refresh(c);
    }

    static void onState(pa_context *c, void *data)
    {
        auto *impl = static_cast<Impl *>(data);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY: {
            // Subscribing comes before the first refresh, so that a change made while its replies
            // are on their way leads to another refresh.
            pa_context_set_subscribe_callback(c, &Impl::onEvent, impl);
            const auto mask =
                    pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SOURCE
                                           | PA_SUBSCRIPTION_MASK_SINK);
            if (pa_operation *op = pa_context_subscribe(c, mask, nullptr, nullptr))
                pa_operation_unref(op);
            impl->refresh(c);
            // Comes before the replies to the refresh, so a receiver can find the service
            // connected while the defaults and lists are still empty.
            impl->setConnected(true);
            if (impl->loggedConnected != true)
                qCInfo(lcAudioDevices).noquote()
                        << LogLine(QStringLiteral("audio"),
                                   QStringLiteral("sound server connected"))
                                   .kv(u"server", fromC(pa_context_get_server(c)));
            impl->loggedConnected = true;
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // A context that has been replaced must not wipe the state that belongs to its
            // successor.
            if (c != impl->context)
                break;
            // The value is unset at first, so a server missing from the start is logged once at
            // info level. Later failures go to the debug level until a connection succeeds.
            if (impl->loggedConnected != false)
                qCInfo(lcAudioDevices).noquote()
                        << LogLine(QStringLiteral("audio"),
                                   QStringLiteral("sound server unavailable"))
                                   .kv(u"error", fromC(pa_strerror(pa_context_errno(c))))
                                   .kv(u"retry_every_s", reconnectDelayMs / 1000);
            else
                qCDebug(lcAudioDevices).noquote() << LogLine(
                        QStringLiteral("audio"), QStringLiteral("sound server still unavailable"));
            impl->loggedConnected = false;
            // The results are emptied along with the flag, so the getters stop offering devices of
            // a server that is gone.
            impl->setConnected(false);
            impl->commit(std::nullopt, std::nullopt);
            impl->commitLists({}, {});
            // The failed context is not dropped inside its own callback; connect() does that when
            // the timer fires.
            impl->post([](AudioDeviceService *s) { s->reconnectLater(); });
            break;
        default:
            break;
        }
    }

    // Under the main loop's lock.
    void connect()
    {
        dropContext();
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Vantor Dadeziz");
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "run.morvane.quillmar");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Vantor Dadeziz",
                                               properties);
        // The context has its own copy of the properties, so they are freed here whether or not it
        // was created.
        pa_proplist_free(properties);
        if (!context) {
            post([](AudioDeviceService *s) { s->reconnectLater(); });
            return;
        }
        // Set before connecting, because onState() drives everything that follows.
        pa_context_set_state_callback(context, &Impl::onState, this);
        // A null server leaves the choice to libpulse, and NOAUTOSPAWN keeps it from starting a
        // daemon. Should the same failure also reach onState(), reconnectLater() merges both posts
        // into one timer.
        if (pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                               PA_CONTEXT_NOAUTOSPAWN, nullptr)
            < 0)
            post([](AudioDeviceService *s) { s->reconnectLater(); });
    }

    // Under the main loop's lock.
    void dropContext()
    {
        // Nothing to drop (the first connection): no reconnection either,
        // which would drop the connection about to be made, and every record
        // stream on it, a few seconds later.
        if (!context)
            return;
        // Has to come before the refreshes are cleared: the callbacks of a live connection hold
        // raw pointers to them.
        releasePulseContext(context);
        // The connection's requests are cancelled: no reply will finish these.
        listRefreshes.clear();
        refreshes.clear();
    }
};

AudioDeviceService &AudioDeviceService::shared()
{
    // Never deleted, so no destructor at program exit takes it away from streams still in use. It
    // lives in the thread of the first caller, which needs a running event loop for the signals
    // and the reconnection timer.
    static auto *instance = new AudioDeviceService();
    return *instance;
}

AudioDeviceService::AudioDeviceService(const QString &server, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Impl>())
{
    // Set before the loop's thread starts, because its callbacks read the pointer without a lock.
    d->service = this;
    d->server = server.toUtf8();
    d->loop = pa_threaded_mainloop_new();
    // Without a loop the service stays in its initial state: not connected, no devices, and
    // openDefaultInputStream() throws.
    if (!d->loop)
        return;
    pa_threaded_mainloop_set_name(d->loop, "run.morvane.quillmar.audio-devices");
    if (pa_threaded_mainloop_start(d->loop) < 0) {
        pa_threaded_mainloop_free(d->loop);
        d->loop = nullptr;
        return;
    }
    // The loop's thread is already running, so even this first connection is made under its lock.
    pa_threaded_mainloop_lock(d->loop);
    d->connect();
    pa_threaded_mainloop_unlock(d->loop);
}

AudioDeviceService::~AudioDeviceService()
{
    if (!d->loop)
        return;
    // The context is dropped under the lock while the thread still runs. The lock must then be
    // released, because stopping the loop joins a thread that may be waiting for it.
    pa_threaded_mainloop_lock(d->loop);
    d->dropContext();
    pa_threaded_mainloop_unlock(d->loop);
    // No callback runs after this; queued signals die with the object.
    pa_threaded_mainloop_stop(d->loop);
    pa_threaded_mainloop_free(d->loop);
}

// Reached through post(), hence on the service's thread, where a plain flag is enough. Calls that
// come while the timer runs are absorbed by it.
void AudioDeviceService::reconnectLater()
{
    if (d->reconnectQueued)
        return;
    d->reconnectQueued = true;
    // With `this` as its context, the timer does not fire once the service is gone.
    QTimer::singleShot(reconnectDelayMs, this, [this] {
        // Cleared before connecting, so that a failure of this attempt can queue the next one.
        d->reconnectQueued = false;
        pa_threaded_mainloop_lock(d->loop);
        d->connect();
        pa_threaded_mainloop_unlock(d->loop);
    });
}

// Returns a copy of the last commit and does not ask the server, so it does not wait for a reply.
std::optional<AudioDeviceInfo> AudioDeviceService::defaultInputDevice() const
{
    std::lock_guard guard(d->lock);
    return d->input;
}

std::optional<AudioDeviceInfo> AudioDeviceService::defaultOutputDevice() const
{
    std::lock_guard guard(d->lock);
    return d->output;
}

QList<AudioDeviceInfo> AudioDeviceService::devices(AudioScope scope) const
{
    std::lock_guard guard(d->lock);
    return scope == AudioScope::input ? d->inputs : d->outputs;
}

std::optional<AudioStreamFormat> AudioDeviceService::defaultInputFormat() const
{
    std::lock_guard guard(d->lock);
    return d->inputFormat;
}

// Prepares a stream for the current default; recording begins with start(). A later change of
// default does not alter the device stored in it.
std::unique_ptr<AudioRecordStream>
AudioDeviceService::openDefaultInputStream(quint32 fragmentFrames)
{
    std::optional<AudioDeviceInfo> device;
    std::optional<AudioStreamFormat> format;
    {
        // Device and format are copied under one lock, so both come from the same commit and the
        // format cannot belong to another device.
        std::lock_guard guard(d->lock);
        if (!d->connected)
            throw AudioStreamError(QStringLiteral("no sound server"));
        device = d->input;
        format = d->inputFormat;
    }
    // Also thrown when the default is known but its format is not, for instance just after
    // connecting.
    if (!device || !format)
        throw AudioStreamError(QStringLiteral("no default input"));
    // A request for 0 frames becomes 1, so start() does not ask for fragments of 0 bytes.
    return std::unique_ptr<AudioRecordStream>(
            new AudioRecordStream(*this, *device, *format, std::max<quint32>(1, fragmentFrames)));
}

// ---- record streams

struct AudioRecordStream::State
{
    // Guarded by the main loop's lock.
    pa_stream *stream = nullptr;
    qint64 framesRead = 0;
    int channels = 1;

    // Held while the reader runs: once setReader() returns, the previous reader is not running and
    // is not called again.
    std::mutex readerLock;
    Reader reader;

    // Nanoseconds: 12 s and 500 ns give 12,000,000,500.
    static quint64 monotonicNow()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return quint64(now.tv_sec) * 1000000000ULL + quint64(now.tv_nsec);
    }

    // Runs on the loop's thread with its lock held, and empties the buffer, since one call can
    // stand for several fragments. The reader is called from here with readerLock held as well, so
    // it must not call start(), stop() or setReader().
    static void onRead(pa_stream *s, size_t, void *data)
    {
        auto *state = static_cast<State *>(data);
        const size_t frameBytes = sizeof(float) * size_t(state->channels);
        while (pa_stream_readable_size(s) > 0) {
            const void *bytes = nullptr;
            size_t length = 0;
            // Length 0 means that the buffer is empty and there is nothing to drop. A hole has a
            // length but no bytes, and has to be dropped like data.
            if (pa_stream_peek(s, &bytes, &length) < 0 || length == 0)
                return;
            // With two channels a frame takes 4 * 2 = 8 bytes, so 3840 bytes are 480 frames.
            const auto frames = quint32(length / frameBytes);
            // A hole (no data) still advances the sample time: the frames
            // were lost, not absent.
            if (bytes && frames > 0) {
                AudioCapturedChunk chunk;
                // Points into libpulse's buffer, which is valid until pa_stream_drop() below; a
                // reader that keeps the samples must copy them.
                chunk.samples = static_cast<const float *>(bytes);
                chunk.frames = frames;
                chunk.sampleTime = state->framesRead;
                pa_usec_t latency = 0;
                int negative = 0;
                // The latency, in microseconds, tells how long ago the sound was captured: 20,000
                // becomes 20,000,000 ns and is taken off the current time. A negative latency
                // counts as 0, and the result stops at 0 instead of wrapping. The call fails until
                // timing data has arrived; hostTime then keeps its default.
                if (pa_stream_get_latency(s, &latency, &negative) == 0) {
                    const quint64 now = monotonicNow();
                    const quint64 behind = negative ? 0 : quint64(latency) * 1000;
                    chunk.hostTime = now > behind ? now - behind : 0;
                }
                std::lock_guard guard(state->readerLock);
                if (state->reader)
                    state->reader(chunk);
            }
            state->framesRead += frames;
            // Removes the fragment just read; without this the next peek would return the same one
            // and the loop would not end.
            pa_stream_drop(s);
        }
    }
};

AudioRecordStream::AudioRecordStream(AudioDeviceService &service, AudioDeviceInfo device,
                                     AudioStreamFormat format, quint32 fragmentFrames)
    : m_service(service)
    , m_device(std::move(device))
    , m_format(format)
    , m_fragmentFrames(fragmentFrames)
    , m_state(std::make_shared<State>())
{
    // At least 1, because onRead() divides by the frame size computed from it.
    m_state->channels = std::max(1, format.channelCount);
}

AudioRecordStream::~AudioRecordStream()
{
    // Reaches the loop through m_service, which therefore must still exist.
    stop();
}

void AudioRecordStream::setReader(Reader reader)
{
    std::lock_guard guard(m_state->readerLock);
    m_state->reader = std::move(reader);
}

void AudioRecordStream::start()
{
    pa_threaded_mainloop *loop = m_service.d->loop;
    if (!loop)
        throw AudioStreamError(QStringLiteral("no sound server"));
    // No guard object holds this lock, so each throw below needs an unlock before it; otherwise
    // the loop's thread would stay blocked.
    pa_threaded_mainloop_lock(loop);
    // A second start() leaves the running stream alone.
    if (m_state->stream) {
        pa_threaded_mainloop_unlock(loop);
        return;
    }
    pa_context *context = m_service.d->context;
    if (!context || pa_context_get_state(context) != PA_CONTEXT_READY) {
        pa_threaded_mainloop_unlock(loop);
        throw AudioStreamError(QStringLiteral("no sound server"));
    }
    pa_sample_spec spec {};
    // Float samples in native byte order, which is how onRead() reads them; the server converts
    // from the device's own format.
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = quint32(m_format.sampleRate);
    spec.channels = quint8(m_state->channels);
    if (!pa_sample_spec_valid(&spec)) {
        pa_threaded_mainloop_unlock(loop);
        throw AudioStreamError(QStringLiteral("unsupported input format"));
    }
    pa_stream *stream = pa_stream_new(context, "Meeting microphone", &spec, nullptr);
    if (!stream) {
        const QString error = fromC(pa_strerror(pa_context_errno(context)));
        pa_threaded_mainloop_unlock(loop);
        throw AudioStreamError(error);
    }
    // The callback gets a raw pointer to the state, so it has to be removed before the state goes.
    // stop() and the failure path below both do that.
    pa_stream_set_read_callback(stream, &State::onRead, m_state.get());
    pa_buffer_attr attributes {};
    // The value -1 leaves a setting to the server, and tlength, prebuf and minreq matter for
    // playback only. fragsize is what shapes recording: 480 mono frames are 480 * 4 * 1 = 1920
    // bytes, or 10 ms at 48 kHz.
    attributes.maxlength = quint32(-1);
    attributes.tlength = quint32(-1);
    attributes.prebuf = quint32(-1);
    attributes.minreq = quint32(-1);
    attributes.fragsize = m_fragmentFrames * quint32(sizeof(float)) * quint32(m_state->channels);
    const QByteArray source = m_device.uid.toUtf8();
    // ADJUST_LATENCY lets the server fit the device's latency to fragsize. The two timing flags
    // keep timing data fresh, so that onRead() can ask for the latency without a round trip.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING
                                         | PA_STREAM_AUTO_TIMING_UPDATE);
    // Stays empty on success; the check after the polling relies on it.
    QString failure;
    if (pa_stream_connect_record(stream, source.constData(), &attributes, flags) < 0) {
        failure = fromC(pa_strerror(pa_context_errno(context)));
    } else {
        // Polled, not waited on: a server that never answers must not hold
        // the caller past the deadline.
        const QDeadlineTimer deadline(5000);
        while (true) {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_READY)
                break;
            if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
                failure = fromC(pa_strerror(pa_context_errno(context)));
                break;
            }
            if (deadline.hasExpired()) {
                failure = QStringLiteral("the sound server did not start recording");
                break;
            }
            // The loop's thread needs the lock to bring the stream to its ready state.
            pa_threaded_mainloop_unlock(loop);
            QThread::msleep(5);
            pa_threaded_mainloop_lock(loop);
        }
    }
    if (!failure.isEmpty()) {
        // The callback goes first, so that a stream being given up no longer reaches the state or
        // the reader.
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        pa_threaded_mainloop_unlock(loop);
        throw AudioStreamError(failure);
    }
    // Stored only once the stream is ready, so stop() has no half-made stream to deal with.
    m_state->stream = stream;
    m_state->framesRead = 0;
    pa_threaded_mainloop_unlock(loop);
}

void AudioRecordStream::stop()
{
    pa_threaded_mainloop *loop = m_service.d->loop;
    if (!loop)
        return;
    pa_threaded_mainloop_lock(loop);
    // The exchange makes a second stop() do nothing, as when the destructor follows an explicit
    // call.
    if (pa_stream *stream = std::exchange(m_state->stream, nullptr)) {
        // Reads run with the loop's lock held: none runs now, none after.
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        // Disconnecting ends the recording; the unref then gives back the reference that
        // pa_stream_new() returned.
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    pa_threaded_mainloop_unlock(loop);
}

bool AudioDeviceService::isConnected() const
{
    std::lock_guard guard(d->lock);
    return d->connected;
}

} // namespace vantor::platform

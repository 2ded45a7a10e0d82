/*
 * Tells who plays or records on the sound server, which source is the default and whether a source
 * runs, asking libpulse afresh at every call. A read goes through run(), which gets a ready
 * connection under the main loop's lock, issues the requests, releases the lock and waits on an
 * ActivityQuery that the reply callbacks fill on the loop's thread. Every request holds its own
 * reference to the query, so a reply that comes after the timeout still has a place to land.
 * Server events and lost connections take another path, through notify() to the handler and the
 * changed() signal.
 */
#include "platform/AudioActivity.h"

#include "platform/Log.h"
#include "platform/PulseContext.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

VANTOR_DEFINE_LOG(lcAudioActivity, "audio-process")

namespace vantor::platform {

namespace {

// The pause before the timer tries again after a loss. A read in the meantime does not wait for
// it, since ensureContext() connects at once.
constexpr int activityReconnectDelayMs = 3000;

// libpulse returns null for a property that is not set. It becomes an empty string here, which the
// callers notice through isEmpty() or a failed toInt().
QString activityText(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// One read: the replies it waits for, filled on the main loop's thread.
struct ActivityQuery
{
    // Guards everything below: the loop's thread fills the query while the reading thread waits on
    // it.
    std::mutex lock;
    std::condition_variable done;
    // Requests whose last reply is still due: holdQuery() raises it, finishOne() lowers it, and
    // the reader wakes at zero.
    int remaining = 0;
    // Set by one failed request and never cleared, so a read succeeds as a whole or not at all.
    bool failed = false;

    AudioServerListing listing;
    std::optional<QString> defaultSource;
    std::optional<bool> sourceRunning;

    // Settles one request. The failure is noted under the same lock as the count, so a reader that
    // sees zero also sees whether anything failed. With the four requests of readProcesses() the
    // count goes 4, 3, 2, 1, 0 and only the last step wakes the reader.
    void finishOne(bool failure)
    {
        std::lock_guard guard(lock);
        failed = failed || failure;
        if (--remaining == 0)
            done.notify_all();
    }
};

} // namespace

// The callbacks and the timer run on the loop's thread with the main loop's lock held; other
// threads must take that lock to touch the context. Where two locks are needed, the main loop's
// comes first, then handlerLock or a query's lock.
struct AudioActivityService::Impl
{
    QByteArray server;
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;           // guarded by the main loop's lock
    bool wasReady = false;                   // the same
    bool lost = false;                       // the same: a working connection went away
    pa_time_event *reconnectTimer = nullptr; // the same
    QPointer<AudioActivityService> owner;

    // Held while the handler runs, not just while it is looked up: once setChangeHandler() has
    // this lock, no call of the old handler is in progress.
    std::mutex handlerLock;
    std::function<void()> handler;

    // Timer and context go under the lock, then the thread. pa_threaded_mainloop_stop() joins the
    // loop's thread, which may itself be waiting for the lock, so the lock has to be released
    // before it.
    ~Impl()
    {
        if (!loop)
            return;
        pa_threaded_mainloop_lock(loop);
        if (reconnectTimer) {
            pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop);
            api->time_free(reconnectTimer);
            reconnectTimer = nullptr;
        }
        dropContext();
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    // Needs the main loop's lock. With wasReady cleared first, closing a connection on purpose
    // cannot count in onState() as the loss of a working one.
    void dropContext()
    {
        if (!context)
            return;
        wasReady = false;
        releasePulseContext(context);
    }

    // Runs on the loop's thread with its lock held. The handler is called right here, so it must
    // be quick. It must not call the read methods, which take the main loop's lock and wait for
    // replies that this very thread delivers, nor setChangeHandler(), whose lock is already held.
    // The signal is queued to the service's thread instead, where its receivers may read.
    void notify()
    {
        {
            std::lock_guard guard(handlerLock);
            if (handler)
                handler();
        }
        if (AudioActivityService *service = owner.data())
            QMetaObject::invokeMethod(service, &AudioActivityService::changed,
                                      Qt::QueuedConnection);
    }

    // The two flags turn a row of states into single notices: ready, failed, failed, ready gives
    // one at the first failure, when wasReady falls, and one at the second ready, when lost falls.
    // A failed context stays in place; beginConnect() drops it at the next attempt.
    static void onState(pa_context *context, void *userdata)
    {
        auto *impl = static_cast<Impl *>(userdata);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) {
            impl->wasReady = true;
            // A subscription belongs to its connection, so a new connection has to subscribe
            // again.
            impl->subscribe();
            // Back after a loss: what was read meanwhile was empty.
            if (std::exchange(impl->lost, false))
                impl->notify();
            return;
        }
        if (PA_CONTEXT_IS_GOOD(state))
            return;
        // Only the loss of a working connection is news: a failed attempt
        // to connect is the reader's own answer. Either way the service
        // keeps trying, so that observers come back with the server.
        if (std::exchange(impl->wasReady, false)) {
            impl->lost = true;
            impl->notify();
        }
        impl->scheduleReconnect();
    }

    static void onEvent(pa_context *, pa_subscription_event_type_t, uint32_t, void *userdata)
    {
        static_cast<Impl *>(userdata)->notify();
    }

    void subscribe()
    {
        pa_context_set_subscribe_callback(context, &Impl::onEvent, this);
        // The kinds match what the reads report: clients and both kinds of stream for
        // readProcesses(), sources for isSourceRunning(), the server for the name of the default
        // source.
        const auto mask =
                pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_CLIENT | PA_SUBSCRIPTION_MASK_SINK_INPUT
                                       | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT
                                       | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
        // The answer is not awaited. Giving up the operation's handle does not cancel the request.
        if (pa_operation *op = pa_context_subscribe(context, mask, nullptr, nullptr))
            pa_operation_unref(op);
    }

    // Under the main loop's lock: a new connection attempt, answered by
    // onState.
    void beginConnect()
    {
        dropContext();
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Vantor audio activity");
        if (!context)
            return;
        // Set before connecting, so that no change of state goes by unseen.
        pa_context_set_state_callback(context, &Impl::onState, this);
        // An empty server name becomes null, which leaves the choice of server to libpulse.
        // NOAUTOSPAWN keeps it from starting a daemon itself.
        if (pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                               PA_CONTEXT_NOAUTOSPAWN, nullptr)
            < 0) {
            // With the context gone, ensureContext() returns at once instead of waiting for a
            // connection that was never begun.
            dropContext();
            scheduleReconnect();
        }
    }

    // Keeps one timer at a time, and arms it only after a working connection was lost. As lost
    // stays set until a context is ready again, an attempt that fails arms the timer anew.
    void scheduleReconnect()
    {
        if (reconnectTimer || !lost)
            return;
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop);
        timeval when {};
        pa_gettimeofday(&when);
        // pa_usec_t counts microseconds: 3000 ms times 1000 is 3,000,000.
        pa_timeval_add(&when, pa_usec_t(activityReconnectDelayMs) * PA_USEC_PER_MSEC);
        reconnectTimer = api->time_new(api, &when, &Impl::onReconnect, this);
    }

    static void onReconnect(pa_mainloop_api *api, pa_time_event *event, const timeval *,
                            void *userdata)
    {
        auto *impl = static_cast<Impl *>(userdata);
        // A time event that has fired stays allocated until it is freed. The pointer has to be
        // cleared too, or scheduleReconnect() would take it for a pending timer and ~Impl would
        // free it again.
        api->time_free(event);
        impl->reconnectTimer = nullptr;
        // A read may have connected, or be connecting, since the timer was set; starting over
        // would cut it off.
        if (impl->context && PA_CONTEXT_IS_GOOD(pa_context_get_state(impl->context)))
            return;
        impl->beginConnect();
    }

    // Under the main loop's lock. A ready context, connecting again when
    // the last one failed; waits at most `readTimeoutMs`.
    bool ensureContext()
    {
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY)
            return true;
        // A context that is still connecting counts as good: it is waited for and not replaced, so
        // two readers share one attempt.
        if (!context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            beginConnect();
        if (!context)
            return false;
        const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs);
        // The lock is released for 5 ms at a time because the loop's thread needs it to bring the
        // connection forward. That thread may also replace the context meanwhile, so the member is
        // read again in each round.
        while (context) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(state) || std::chrono::steady_clock::now() >= deadline)
                return false;
            pa_threaded_mainloop_unlock(loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pa_threaded_mainloop_lock(loop);
        }
        return false;
    }

    // Issues the requests under the main loop's lock and waits for their
    // replies outside it.
    bool run(const std::shared_ptr<ActivityQuery> &query,
             const std::function<int(pa_context *, std::shared_ptr<ActivityQuery> *)> &issue)
    {
        pa_threaded_mainloop_lock(loop);
        if (!ensureContext()) {
            pa_threaded_mainloop_unlock(loop);
            return false;
        }
        {
            std::lock_guard guard(query->lock);
            query->remaining = 0;
        }
        // No reply is handled while the lock is held, so the count is complete before the first
        // reply lowers it.
        const int issued = issue(context, nullptr);
        pa_threaded_mainloop_unlock(loop);
        if (issued <= 0)
            return false;
        // A reply that came before this line has already lowered the count, and the predicate sees
        // that, so no wake-up is lost.
        std::unique_lock guard(query->lock);
        const bool answered = query->done.wait_for(guard, std::chrono::milliseconds(readTimeoutMs),
                                                   [&] { return query->remaining <= 0; });
        return answered && !query->failed;
    }
};

namespace {

// Each request owns one reference to the query until its last reply.
std::shared_ptr<ActivityQuery> *holdQuery(const std::shared_ptr<ActivityQuery> &query)
{
    {
        // Counted before the request is made, since issued() takes the count back when the request
        // fails.
        std::lock_guard guard(query->lock);
        ++query->remaining;
    }
    // A heap copy, because a C callback carries just a void pointer. endReply() deletes it at the
    // last reply, or issued() when no request came about.
    return new std::shared_ptr<ActivityQuery>(query);
}

// A null operation means that no callback will come, so the count and the reference are given back
// here. Otherwise both stay with the request, and only the operation's handle is released.
bool issued(pa_operation *op, std::shared_ptr<ActivityQuery> *held)
{
    if (!op) {
        (*held)->finishOne(true);
        delete held;
        return false;
    }
    pa_operation_unref(op);
    return true;
}

// eol is positive at the end of a list and negative on an error; either one is the request's last
// reply.
void endReply(void *userdata, int eol)
{
    auto *held = static_cast<std::shared_ptr<ActivityQuery> *>(userdata);
    (*held)->finishOne(eol < 0);
    delete held;
}

} // namespace

// Joins streams to processes by client index. Say clients 4 and 7 both have pid 1200, and client 7
// has an uncorked source output on a microphone: inputClients is {7}, client 4 adds nothing,
// client 7 sets runningInput, and one entry for 1200 comes out. A stream whose client is not
// listed counts for nobody.
QList<AudioClientProcess> foldClientProcesses(const AudioServerListing &listing)
{
    QSet<quint32> inputClients;
    QSet<quint32> outputClients;
    // A monitor source carries what a sink plays, so recording it is not use of an input.
    // PA_INVALID_INDEX marks a stream that belongs to no client.
    for (const AudioServerListing::Stream &record : listing.sourceOutputs) {
        if (record.client != PA_INVALID_INDEX && !record.corked
            && !listing.monitorSources.contains(record.device))
            inputClients.insert(record.client);
    }
    for (const AudioServerListing::Stream &playback : listing.sinkInputs) {
        if (playback.client != PA_INVALID_INDEX && !playback.corked)
            outputClients.insert(playback.client);
    }
    // OR the flags over each process's clients.
    std::map<qint32, AudioClientProcess> processes;
    // Clients come in index order, so the id kept is the first one that is not empty; the map then
    // puts the processes in pid order.
    for (const auto &[index, client] : listing.clients) {
        AudioClientProcess &process = processes[client.pid];
        process.pid = client.pid;
        if (process.applicationID.isEmpty())
            process.applicationID = client.applicationID;
        process.runningInput = process.runningInput || inputClients.contains(index);
        process.runningOutput = process.runningOutput || outputClients.contains(index);
    }
    QList<AudioClientProcess> result;
    result.reserve(qsizetype(processes.size()));
    for (auto &entry : processes)
        result.append(std::move(entry.second));
    return result;
}

// Created by the first caller, and it lives in that caller's thread, whose event loop delivers
// changed().
AudioActivityService &AudioActivityService::shared()
{
    static AudioActivityService service;
    return service;
}

// Starts the loop's thread but opens no connection; the first read does that, and events come only
// from then on. If the loop cannot be started, it stays null and the reads return nothing.
AudioActivityService::AudioActivityService(const QString &server, QObject *parent)
    : QObject(parent)
    , d(std::make_shared<Impl>())
{
    d->server = server.toUtf8();
    d->owner = this;
    d->loop = pa_threaded_mainloop_new();
    if (d->loop && pa_threaded_mainloop_start(d->loop) < 0) {
        pa_threaded_mainloop_free(d->loop);
        d->loop = nullptr;
    }
    if (d->loop)
        pa_threaded_mainloop_set_name(d->loop, "run.morvane.quillmar.audio-process-observer");
    else
        qCWarning(lcAudioActivity) << "audio activity: no main loop";
}

AudioActivityService::~AudioActivityService()
{
    // Waits for a handler call in progress and prevents later ones.
    setChangeHandler({});
    // The loop stops while this object still exists: no event reaches a
    // half-destroyed service.
    d.reset();
}

void AudioActivityService::setChangeHandler(std::function<void()> handler)
{
    std::lock_guard guard(d->handlerLock);
    d->handler = std::move(handler);
}

std::optional<QList<AudioClientProcess>> AudioActivityService::readProcesses()
{
    if (!d->loop)
        return std::nullopt;
    auto query = std::make_shared<ActivityQuery>();
    const bool ok = d->run(query, [&query](pa_context *context, auto *) {
        int count = 0;
        auto *clients = holdQuery(query);
        count += issued(
                pa_context_get_client_info_list(
                        context,
                        [](pa_context *, const pa_client_info *info, int eol, void *data) {
                            if (eol != 0)
                                return endReply(data, eol);
                            auto &q = **static_cast<std::shared_ptr<ActivityQuery> *>(data);
                            bool ok = false;
                            // The pid arrives as text. A client with no readable positive pid is
                            // left out, so that foldClientProcesses() does not lump unrelated
                            // clients together under pid 0.
                            const qint32 pid =
                                    activityText(pa_proplist_gets(info->proplist,
                                                                  PA_PROP_APPLICATION_PROCESS_ID))
                                            .toInt(&ok);
                            if (!ok || pid <= 0)
                                return;
                            QString id = activityText(
                                    pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_ID));
                            if (id.isEmpty())
                                id = activityText(pa_proplist_gets(
                                        info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY));
                            std::lock_guard guard(q.lock);
                            q.listing.clients[info->index] = {pid, id};
                        },
                        clients),
                clients);
        auto *inputs = holdQuery(query);
        count += issued(
                pa_context_get_sink_input_info_list(
                        context,
                        [](pa_context *, const pa_sink_input_info *info, int eol, void *data) {
                            if (eol != 0)
                                return endReply(data, eol);
                            auto &q = **static_cast<std::shared_ptr<ActivityQuery> *>(data);
                            std::lock_guard guard(q.lock);
                            q.listing.sinkInputs.push_back(
                                    {info->client, info->sink, info->corked != 0});
                        },
                        inputs),
                inputs);
        auto *outputs = holdQuery(query);
        count += issued(
                pa_context_get_source_output_info_list(
                        context,
                        [](pa_context *, const pa_source_output_info *info, int eol, void *data) {
                            if (eol != 0)
                                return endReply(data, eol);
                            auto &q = **static_cast<std::shared_ptr<ActivityQuery> *>(data);
                            std::lock_guard guard(q.lock);
                            q.listing.sourceOutputs.push_back(
                                    {info->client, info->source, info->corked != 0});
                        },
                        outputs),
                outputs);
        auto *sources = holdQuery(query);
        count += issued(pa_context_get_source_info_list(
                                context,
                                [](pa_context *, const pa_source_info *info, int eol, void *data) {
                                    if (eol != 0)
                                        return endReply(data, eol);
                                    auto &q = **static_cast<std::shared_ptr<ActivityQuery> *>(data);
                                    std::lock_guard guard(q.lock);
                                    // A valid index here names the sink that this source monitors;
                                    // real inputs have none and are not collected.
                                    if (info->monitor_of_sink != PA_INVALID_INDEX)
                                        q.listing.monitorSources.insert(info->index);
                                },
                                sources),
                        sources);
        // All four or none: with three requests made, count is 3 and the 0 returned here makes
        // run() give up without waiting.
        return count == 4 ? count : 0;
    });
    if (!ok)
        return std::nullopt;
    std::lock_guard guard(query->lock);
    return foldClientProcesses(query->listing);
}

std::optional<QString> AudioActivityService::defaultSource()
{
    if (!d->loop)
        return std::nullopt;
    auto query = std::make_shared<ActivityQuery>();
    const bool ok = d->run(query, [&query](pa_context *context, auto *) {
        auto *held = holdQuery(query);
        return int(issued(pa_context_get_server_info(
                                  context,
                                  [](pa_context *, const pa_server_info *info, void *data) {
                                      auto *h = static_cast<std::shared_ptr<ActivityQuery> *>(data);
                                      // This request has one reply and no eol; a null info means
                                      // failure and is passed on as -1. The lock must end with
                                      // this block, because endReply() takes it again through
                                      // finishOne() and std::mutex is not recursive.
                                      if (info && info->default_source_name) {
                                          std::lock_guard guard((*h)->lock);
                                          (*h)->defaultSource =
                                                  QString::fromUtf8(info->default_source_name);
                                      }
                                      endReply(data, info ? 1 : -1);
                                  },
                                  held),
                          held));
    });
    if (!ok)
        return std::nullopt;
    std::lock_guard guard(query->lock);
    // Still empty when the server answered but named no default source.
    return query->defaultSource;
}

std::optional<bool> AudioActivityService::isSourceRunning(const QString &source)
{
    if (!d->loop || source.isEmpty())
        return std::nullopt;
    auto query = std::make_shared<ActivityQuery>();
    // A local copy keeps the pointer valid while the request is made, since run() calls the lambda
    // before it returns.
    const QByteArray name = source.toUtf8();
    const bool ok = d->run(query, [&query, &name](pa_context *context, auto *) {
        auto *held = holdQuery(query);
        return int(
                issued(pa_context_get_source_info_by_name(
                               context, name.constData(),
                               [](pa_context *, const pa_source_info *info, int eol, void *data) {
                                   if (eol != 0)
                                       return endReply(data, eol);
                                   auto &q = **static_cast<std::shared_ptr<ActivityQuery> *>(data);
                                   std::lock_guard guard(q.lock);
                                   // An idle or suspended source gives false. A name the server
                                   // does not know ends in a negative eol instead, so the read
                                   // fails and gives no answer.
                                   q.sourceRunning = info->state == PA_SOURCE_RUNNING;
                               },
                               held),
                       held));
    });
    if (!ok)
        return std::nullopt;
    std::lock_guard guard(query->lock);
    return query->sourceRunning;
}

} // namespace vantor::platform

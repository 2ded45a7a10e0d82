/*
 * Binds the system-audio route to the default output, rebinds it and takes it down again. start
 * and restart both go through bindRoute, which resolves the excluded processes, creates the tap
 * and the aggregate, readies the sink, installs the IO callback and starts the device, in that
 * order. Each step that succeeds sets a flag, and tearDownRoute reads these flags to undo just
 * what exists. Backend calls that may wait run on one worker thread through onServer, and the bind
 * checks after each of them whether it was cancelled meanwhile. The exclusion monitor, the route
 * change handler and the output listener flag each have their own mutex.
 */
#include "meeting/capture/SystemAudioTapSource.h"

#include "meeting/recording/ErrorText.h"
#include "meeting/recording/HostTime.h"
#include "platform/Log.h"

#include <QCoroFuture>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <unistd.h>

VANTOR_DEFINE_LOG(lcSystemTapSource, "meeting")

namespace vantor::meeting {

using Case = SystemTapError::Case;

namespace {

// The one thread that makes the calls of backends that wait on their
// server: calls of every route run one after another.
QThreadPool &serverCallPool()
{
    // The pool is never deleted: the destructor of QThreadPool waits for its threads, so a call
    // stuck on the server would hold up the end of the program. One thread keeps the calls in
    // order, and the expiry of -1 keeps that thread alive between them.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("run.morvane.quillmar.systemtap.control"));
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

} // namespace

// The flag is up from before the call is queued until the bind has resumed, and tearDownRoute only
// takes note of a request during that time. The inline path never suspends, so it needs no flag.
template<typename Result>
QCoro::Task<Result> SystemAudioTapSource::onServer(std::function<Result()> call)
{
    if (!m_backend->waitsOnServer())
        co_return call();
    m_serverCallInFlight = true;
    QFuture<Result> future = QtConcurrent::run(&serverCallPool(), std::move(call));
    Result result = co_await future;
    m_serverCallInFlight = false;
    co_return result;
}

// Two signs are needed: stop raises the counter, while a tearDownRoute called on its own during a
// server call leaves only the deferred flag.
bool SystemAudioTapSource::bindCancelled(quint64 stops) const
{
    return m_stops != stops || m_teardownDeferred;
}

SystemTapExclusionApplier::SystemTapExclusionApplier(std::shared_ptr<SystemTapBackend> backend)
    : m_backend(std::move(backend))
{
}

void SystemTapExclusionApplier::configure(bool hasTap)
{
    QMutexLocker locker(&m_lock);
    m_hasTap = hasTap;
}

void SystemTapExclusionApplier::reset()
{
    QMutexLocker locker(&m_lock);
    m_hasTap = false;
}

// Without a tap the change is dropped without an error. The lock is held during the backend call,
// so reset waits for a running update; tearDownRoute relies on this when it calls reset before
// destroying the tap.
void SystemTapExclusionApplier::apply(const QList<quint32> &objectIDs)
{
    QMutexLocker locker(&m_lock);
    if (!m_hasTap)
        return;
    if (const int status = m_backend->updateTapExclusions(objectIDs); status != 0)
        throw SystemTapError(Case::updateTapDescriptionFailed, status);
    qCInfo(lcSystemTapSource).noquote()
            << u"systap: exclusion updated objects=%1"_qs.arg(TapExclusion::bracketList(objectIDs));
}

// A selfPID of 0 or less stands for the current process. The applier is built from m_backend, so
// m_backend must stay declared before it. The object has to be owned by a shared_ptr, because the
// listener and monitor callbacks reach it through weak_from_this and do nothing when that is
// empty.
SystemAudioTapSource::SystemAudioTapSource(
        std::shared_ptr<RecordingSink> recordingSink,
        std::shared_ptr<AudioProcessExclusionSource> exclusionSource,
        std::shared_ptr<AudioProcessObserving> processObserver,
        std::shared_ptr<SystemTapBackend> backend, qint32 selfPID)
    : m_recordingSink(std::move(recordingSink))
    , m_exclusionSource(std::move(exclusionSource))
    , m_processObserver(std::move(processObserver))
    , m_backend(std::move(backend))
    , m_applier(std::make_shared<SystemTapExclusionApplier>(m_backend))
    , m_selfPID(selfPID > 0 ? selfPID : qint32(::getpid()))
{
}

SystemAudioTapSource::~SystemAudioTapSource() = default;

AudioCaptureRoute SystemAudioTapSource::currentRoute() const
{
    return {m_backend->defaultOutputUID(), m_backend->defaultOutputName()};
}

// True as soon as the tap exists, so a bind that has not yet started the device already counts as
// bound.
bool SystemAudioTapSource::isBound() const
{
    return m_hasTap;
}

// Returns an owning copy, so the monitor stays alive for the caller even if a teardown drops it
// right after.
std::shared_ptr<TapExclusionMonitor> SystemAudioTapSource::exclusionMonitor() const
{
    QMutexLocker locker(&m_monitorLock);
    return m_exclusionMonitor;
}

QCoro::Task<> SystemAudioTapSource::start()
{
    QCoro::Task<> binding = bindRoute(true);
    co_await std::move(binding);
}

// The counter is raised first, so a bind suspended at an await finds it changed when it resumes.
// The handler goes next, so no route change is reported for a stopped source. The teardown may be
// put off while a server call runs.
void SystemAudioTapSource::stop()
{
    ++m_stops;
    setRouteChangeHandler({});
    tearDownRoute();
}

// Unlike start, this takes the old route down first and keeps the sink prepared: bindRoute(false)
// only gives it the new format. The route change handler stays set.
QCoro::Task<> SystemAudioTapSource::restart()
{
    if (m_recordingSink)
        m_recordingSink->markRouteTransition(HostTime::now());
    tearDownRoute();
    std::exception_ptr failure;
    try {
        QCoro::Task<> binding = bindRoute(false);
        co_await std::move(binding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // bindRoute may have torn down already; the flags it cleared keep this second pass from
        // destroying anything twice.
        tearDownRoute();
        std::rethrow_exception(failure);
    }
    qCInfo(lcSystemTapSource).noquote() << u"systap: rebound route uid=%1"_qs.arg(
            m_backend->defaultOutputUID().value_or(u"missing"_qs));
}

void SystemAudioTapSource::setRouteChangeHandler(std::function<void()> handler)
{
    QMutexLocker locker(&m_handlerLock);
    m_routeChangeHandler = std::move(handler);
}

// Does nothing while no monitor exists: before a bind, after a teardown, or when the source was
// made without an exclusion source.
void SystemAudioTapSource::refresh()
{
    std::shared_ptr<TapExclusionMonitor> monitor = exclusionMonitor();
    if (!monitor)
        return;
    refreshTapExclusions(monitor, monitor->source(), true);
}

quint32 SystemAudioTapSource::translatePID(qint32 pid) const
{
    if (const quint32 object = m_backend->translatePID(pid))
        return object;
    return observedObject(pid);
}

quint32 SystemAudioTapSource::observedObject(qint32 pid) const
{
    if (m_processObserver) {
        if (const std::optional<AudioProcessState> state =
                    m_processObserver->snapshot().stateForPID(pid))
            return state->objectID;
    }
    return 0;
}

// An update that fails does not end the capture: it is logged and noted with the sink, and the
// route stays bound.
void SystemAudioTapSource::handleExclusionFailure(const std::exception &error)
{
    const QString text = describeError(error);
    qCWarning(lcSystemTapSource).noquote() << u"systap: exclusion update failed: %1"_qs.arg(text);
    if (m_recordingSink)
        m_recordingSink->recordFailure(TrackRecordingFailure::systemExclusion(text));
}

// Returns once the device runs, otherwise throws with the steps done so far undone. Every co_await
// lets other code run on the source, including stop, so each one is followed by a check before the
// next step. A new step needs the same check, plus a flag if teardown has something to undo.
QCoro::Task<> SystemAudioTapSource::bindRoute(bool firstStart)
{
    // The calls made on the worker resume this bind: it keeps the route.
    const std::shared_ptr<SystemAudioTapSource> keep = weak_from_this().lock();
    // Started before any pid is resolved, because observedObject answers from this observer's
    // snapshot.
    if (m_processObserver)
        m_processObserver->startObserving();
    // Remembered before the first await. If it is 3 here and a stop makes it 4, the next
    // comparison fails and the bind ends as cancelled.
    const quint64 stops = m_stops;
    m_teardownDeferred = false;
    // The own pid must stay first: pids.mid(1) below takes the rest as the other processes to
    // exclude.
    QList<qint32> pids {m_selfPID};
    if (m_exclusionSource) {
        QCoro::Task<QList<qint32>> reading = m_exclusionSource->currentPIDs();
        const QList<qint32> extra = co_await std::move(reading);
        pids.append(extra);
        // Nothing has been created at this point, so there is nothing to tear down.
        if (m_stops != stops)
            throw SystemTapError(Case::cancelled);
    }
    const std::weak_ptr<SystemAudioTapSource> weakSelf = weak_from_this();
    // The server's translations, asked for once; the observer's snapshot
    // fills in as translatePID does.
    const std::shared_ptr<SystemTapBackend> backend = m_backend;
    // The lambda owns copies of the backend pointer and the pid list and does not touch the
    // source, since it may run on the worker thread.
    QCoro::Task<QHash<qint32, quint32>> translating =
            onServer<QHash<qint32, quint32>>([backend, pids] {
                QHash<qint32, quint32> objects;
                for (const qint32 pid : pids)
                    objects.insert(pid, backend->translatePID(pid));
                return objects;
            });
    const QHash<qint32, quint32> translated = co_await std::move(translating);
    if (bindCancelled(stops)) {
        // A stop during the translation could only leave a note, so the teardown it asked for is
        // done here.
        tearDownRoute();
        throw SystemTapError(Case::cancelled);
    }
    const TapExclusionResolution resolution =
            TapExclusion::resolve(m_selfPID, pids.mid(1), [this, &translated](qint32 pid) {
                // A missing or zero entry means the server knows no object. If it gives 0 for pid
                // 40 and the observer knows object 77, then 77 is excluded.
                if (const quint32 object = translated.value(pid))
                    return object;
                return observedObject(pid);
            });
    // Without the own process object the application's own sound could not be left out, so the
    // bind fails. Other unresolved pids are no error: they are handed to the monitor below.
    if (resolution.ownProcessUnresolved)
        throw SystemTapError(Case::processTranslationFailed, 0, {m_selfPID});
    if (!resolution.unresolvedPIDs.isEmpty())
        qCInfo(lcSystemTapSource).noquote()
                << u"systap: waiting for inactive exclusion pids=%1"_qs.arg(
                           TapExclusion::bracketList(resolution.unresolvedPIDs));

    // From here on a failure leaves nothing behind.
    std::exception_ptr failure;
    try {
        const std::optional<QString> uid = m_backend->defaultOutputUID();
        if (!uid)
            throw SystemTapError(Case::noOutputDevice);
        // The order closes a gap. If the output goes from "A" to "B" after the first read but
        // before the listener is installed, no notification comes; reading the uid again
        // afterwards finds "B", and the bind fails instead of tapping the old output.
        m_outputRouteGuard.arm(*uid);
        installOutputDeviceListener();
        if (m_outputRouteGuard.detectChange(m_backend->defaultOutputUID()))
            throw SystemTapError(Case::outputDeviceChangedDuringStart);
        const QString tapUID = *uid;
        const QList<quint32> objectIDs = resolution.objectIDs;
        QCoro::Task<int> creating = onServer<int>(
                [backend, tapUID, objectIDs] { return backend->createTap(tapUID, objectIDs); });
        const int tapStatus = co_await std::move(creating);
        // Noted before the cancel check, so that a tap created while a stop came in is still
        // destroyed by the teardown. The aggregate and the device start below follow the same
        // pattern.
        if (tapStatus == 0)
            m_hasTap = true;
        // Checked before the status, so a stopped bind reports cancelled even when the call failed
        // as well.
        if (bindCancelled(stops))
            throw SystemTapError(Case::cancelled);
        if (tapStatus != 0)
            throw SystemTapError(Case::createTapFailed, tapStatus);
        // Must come before the monitor starts, because the applier drops every change while it has
        // no tap.
        m_applier->configure(true);
        if (m_exclusionSource) {
            // The source owns the monitor, so the callbacks hold it weakly; a shared pointer in
            // them would form a cycle that keeps both alive. Once the source is gone, pids
            // translate to 0 and failures are ignored.
            auto monitor = std::make_shared<TapExclusionMonitor>(
                    m_selfPID, m_exclusionSource, m_processObserver,
                    [weakSelf](qint32 pid) -> quint32 {
                        const auto self = weakSelf.lock();
                        return self ? self->translatePID(pid) : 0;
                    },
                    m_applier,
                    [weakSelf](const std::exception &error) {
                        if (const auto self = weakSelf.lock())
                            self->handleExclusionFailure(error);
                    });
            {
                QMutexLocker locker(&m_monitorLock);
                m_exclusionMonitor = monitor;
            }
            monitor->start(resolution.objectIDs, resolution.unresolvedPIDs);
        }
        m_format = m_backend->tapFormat();
        if (!m_format || !m_format->isValid())
            throw SystemTapError(Case::noFormat);
        qCInfo(lcSystemTapSource).noquote()
                << u"systap: tap fmt=%1Hz/%2ch"_qs.arg(m_format->sampleRate, 0, 'f', 6)
                           .arg(m_format->channelCount);
        QCoro::Task<int> aggregating =
                onServer<int>([backend] { return backend->createAggregate(); });
        const int aggregateStatus = co_await std::move(aggregating);
        if (aggregateStatus == 0)
            m_hasAggregate = true;
        if (bindCancelled(stops))
            throw SystemTapError(Case::cancelled);
        if (aggregateStatus != 0) {
            qCWarning(lcSystemTapSource).noquote()
                    << u"systap: createAgg err=%1"_qs.arg(aggregateStatus);
            throw SystemTapError(Case::createAggregateFailed, aggregateStatus);
        }
        int frameStatus = 0;
        const quint32 callbackFrames = m_backend->readBufferFrameSize(&frameStatus);
        if (frameStatus != 0)
            throw SystemTapError(Case::bufferFrameSizeFailed, frameStatus);
        if (callbackFrames == 0)
            throw SystemTapError(Case::invalidBufferFrameSize, 0);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        tearDownRoute();
        std::rethrow_exception(failure);
    }

    if (m_recordingSink) {
        try {
            // Only the first start prepares the sink, and that awaits. A rebind changes the format
            // of the sink in place without suspending.
            if (firstStart) {
                QCoro::Task<> preparing = m_recordingSink->prepare(*m_format);
                co_await std::move(preparing);
            } else {
                m_recordingSink->updateFormat(*m_format);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            tearDownRoute();
            std::rethrow_exception(failure);
        }
    }
    // A stop while the sink prepared tore everything down: bind no further.
    if (m_stops != stops) {
        tearDownRoute();
        throw SystemTapError(Case::cancelled);
    }

    int dummy = 0;
    const quint32 callbackFrames = m_backend->readBufferFrameSize(&dummy);
    try {
        // Each binding gets a new context, so the cycle count and the once-only log lines start
        // over. The callback shares ownership, which keeps the context alive for as long as the
        // callback exists, even after m_ioContext is reset.
        auto context =
                std::make_shared<SystemTapIOContext>(*m_format, callbackFrames, m_recordingSink);
        m_ioContext = context;
        const int procStatus = m_backend->createIOProc(
                [context](const float *samples, quint32 frames, const AudioTimeStamp &time) {
                    context->handleCycle(samples, frames, time);
                });
        // Set before the status is looked at, so teardown calls destroyIOProc after a failed
        // createIOProc too.
        m_hasProc = true;
        if (procStatus != 0)
            throw SystemTapError(Case::ioProcFailed, procStatus);
        QCoro::Task<int> starting = onServer<int>([backend] { return backend->startDevice(); });
        const int startStatus = co_await std::move(starting);
        if (startStatus == 0)
            m_deviceStarted = true;
        if (bindCancelled(stops))
            throw SystemTapError(Case::cancelled);
        // The zeros for the tap, the aggregate and the callback are fixed text: any other status
        // has thrown before this line.
        qCInfo(lcSystemTapSource).noquote()
                << u"systap: createTap err=0 createAgg err=0 ioProc err=0 deviceStart err=%1 "
                   u"callbackFrames=%2"_qs.arg(startStatus)
                           .arg(callbackFrames);
        if (startStatus != 0)
            throw SystemTapError(Case::deviceStartFailed, startStatus);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        tearDownRoute();
        std::rethrow_exception(failure);
    }
}

// Keeps at most one listener: an earlier one is removed before the new one goes in. If the
// installation fails the flag stays false, and teardown then has no listener to remove.
void SystemAudioTapSource::installOutputDeviceListener()
{
    const std::weak_ptr<SystemAudioTapSource> weakSelf = weak_from_this();
    QMutexLocker locker(&m_listenerLock);
    if (m_listenerInstalled) {
        m_backend->removeOutputListener();
        m_listenerInstalled = false;
    }
    const int status = m_backend->installOutputListener([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->notifyRouteChange();
    });
    if (status != 0)
        throw SystemTapError(Case::outputDeviceListenerFailed, status);
    m_listenerInstalled = true;
}

// The flag is cleared under the lock and the backend is called after it is released, so of two
// callers only one removes the listener. A failed removal is just logged and not tried again.
void SystemAudioTapSource::removeOutputDeviceListener()
{
    {
        QMutexLocker locker(&m_listenerLock);
        if (!m_listenerInstalled)
            return;
        m_listenerInstalled = false;
    }
    if (const int status = m_backend->removeOutputListener(); status != 0)
        qCWarning(lcSystemTapSource).noquote()
                << u"systap: remove output-device listener failed status=%1"_qs.arg(status);
}

// The handler is copied and called without the lock. It may therefore call stop or
// setRouteChangeHandler, which take the same non-recursive mutex and would otherwise deadlock.
void SystemAudioTapSource::notifyRouteChange()
{
    std::function<void()> handler;
    {
        QMutexLocker locker(&m_handlerLock);
        handler = m_routeChangeHandler;
    }
    if (handler)
        handler();
}

// Undoes the binding roughly in reverse. For a stop during createTap, the request is only noted;
// when the call returns 0 the bind sets m_hasTap, sees the cancellation, throws and comes back
// here, where the tap is destroyed.
void SystemAudioTapSource::tearDownRoute()
{
    // A backend call on the worker must not meet a teardown: the bind
    // awaiting it tears down once it is back.
    if (m_serverCallInFlight) {
        m_teardownDeferred = true;
        return;
    }
    m_teardownDeferred = false;
    removeOutputDeviceListener();
    std::shared_ptr<TapExclusionMonitor> monitor;
    {
        QMutexLocker locker(&m_monitorLock);
        // Taken out under the lock but stopped outside it, so exclusionMonitor does not wait for
        // the stop and already returns null.
        monitor = std::exchange(m_exclusionMonitor, nullptr);
    }
    if (monitor)
        monitor->stop();
    m_outputRouteGuard.clear();
    // After this no exclusion update can reach the tap that is destroyed below.
    m_applier->reset();
    // The device is stopped before its callback is destroyed, and only if its start succeeded.
    // Then the aggregate goes, and the tap it was created after goes last.
    if (m_hasProc) {
        if (m_deviceStarted)
            m_backend->stopDevice();
        m_backend->destroyIOProc();
    }
    if (m_hasAggregate)
        m_backend->destroyAggregate();
    if (m_hasTap)
        m_backend->destroyTap();
    // With the flags cleared, another call finds nothing to destroy, which is what lets stop,
    // restart and a failed bind all call this freely.
    m_hasProc = false;
    m_hasAggregate = false;
    m_hasTap = false;
    m_deviceStarted = false;
    m_format.reset();
    m_ioContext.reset();
}

} // namespace vantor::meeting

#pragma once

#include "meeting/capture/AudioProcesses.h"
#include "meeting/capture/SystemAudioTap.h"
#include "meeting/capture/TapExclusionMonitor.h"

#include <QMutex>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::meeting {

// The sound-server side of the system-audio route. Statuses are the
// server's error codes; 0 is success.
class SystemTapBackend
{
public:
    using IOCycle =
            std::function<void(const float *samples, quint32 frames, const AudioTimeStamp &time)>;

    virtual ~SystemTapBackend() = default;

    // The default output's unique id and its name; none when there is none.
    virtual std::optional<QString> defaultOutputUID() = 0;
    virtual std::optional<QString> defaultOutputName() = 0;
    // The process object of `pid`; 0 when the pid has none.
    virtual quint32 translatePID(qint32 pid) = 0;
    // Calls `handler`, from any thread, when the default output changes.
    virtual int installOutputListener(std::function<void()> handler) = 0;
    // The server's status of the removal.
    virtual int removeOutputListener() = 0;
    // The tap on output `uid`, leaving out `excluded`.
    virtual int createTap(const QString &uid, const QList<quint32> &excluded) = 0;
    virtual int updateTapExclusions(const QList<quint32> &excluded) = 0;
    virtual std::optional<PCMFormat> tapFormat() = 0;
    // The streams that feed the tap.
    virtual int createAggregate() = 0;
    // The frames of one IO cycle; 0 with a status on failure.
    virtual quint32 readBufferFrameSize(int *status) = 0;
    virtual int createIOProc(IOCycle cycle) = 0;
    virtual int startDevice() = 0;
    virtual void stopDevice() = 0;
    virtual void destroyIOProc() = 0;
    virtual void destroyAggregate() = 0;
    virtual void destroyTap() = 0;
    // True when the tap, aggregate, start and translation calls may wait
    // for the server: the route then makes them on a worker thread, one at
    // a time, so that a server that never answers cannot hold the thread
    // that binds (the GUI thread).
    virtual bool waitsOnServer() const { return false; }
};

// Writes exclusion changes to the live tap; configured with each binding.
class SystemTapExclusionApplier final : public TapExclusionApplying
{
public:
    explicit SystemTapExclusionApplier(std::shared_ptr<SystemTapBackend> backend);

    void configure(bool hasTap);
    void reset();
    // Throws updateTapDescriptionFailed; the tap keeps its old list then.
    void apply(const QList<quint32> &objectIDs) override;

private:
    const std::shared_ptr<SystemTapBackend> m_backend;
    QMutex m_lock;
    bool m_hasTap = false;
};

// The second capture route of a meeting recording: what this computer plays
// on its default output, without the application's own sound and the voice
// processes', into the system track's sink. Follows output changes through
// its route change handler; the capture engine rebinds it.
class SystemAudioTapSource final : public AudioStreamSource,
                                   public std::enable_shared_from_this<SystemAudioTapSource>
{
public:
    SystemAudioTapSource(std::shared_ptr<RecordingSink> recordingSink,
                         std::shared_ptr<AudioProcessExclusionSource> exclusionSource,
                         std::shared_ptr<AudioProcessObserving> processObserver,
                         std::shared_ptr<SystemTapBackend> backend, qint32 selfPID = 0);
    ~SystemAudioTapSource() override;

    TranscriptSource source() const override { return TranscriptSource::remote; }
    AudioCaptureRoute currentRoute() const override;
    QCoro::Task<> start() override;
    void stop() override;
    QCoro::Task<> restart() override;
    void setRouteChangeHandler(std::function<void()> handler) override;
    void refresh() override;

    // Undoes whatever exists; safe at any time and more than once.
    void tearDownRoute();
    // The process object of `pid`: the server's answer, else the observer's.
    quint32 translatePID(qint32 pid) const;
    // The observer's process object of `pid`; 0 without one.
    quint32 observedObject(qint32 pid) const;
    void handleExclusionFailure(const std::exception &error);

    bool isBound() const;
    std::shared_ptr<TapExclusionMonitor> exclusionMonitor() const;

private:
    QCoro::Task<> bindRoute(bool firstStart);
    // Runs `call` inline, or on the worker thread for a backend that waits
    // on its server; a teardown asked for meanwhile waits until it returns.
    template<typename Result>
    QCoro::Task<Result> onServer(std::function<Result()> call);
    // A stop or teardown came while the bind awaited.
    bool bindCancelled(quint64 stops) const;
    void installOutputDeviceListener();
    void removeOutputDeviceListener();
    void notifyRouteChange();

    const std::shared_ptr<RecordingSink> m_recordingSink;
    const std::shared_ptr<AudioProcessExclusionSource> m_exclusionSource;
    const std::shared_ptr<AudioProcessObserving> m_processObserver;
    const std::shared_ptr<SystemTapBackend> m_backend;
    const std::shared_ptr<SystemTapExclusionApplier> m_applier;
    const qint32 m_selfPID;
    SystemOutputRouteGuard m_outputRouteGuard;

    // Counts stops: a bind that finds it changed after an await gives up.
    quint64 m_stops = 0;
    // The binding; changed by start, restart and stop, one at a time.
    bool m_hasTap = false;
    bool m_hasAggregate = false;
    bool m_hasProc = false;
    bool m_deviceStarted = false;
    // A backend call runs on the worker; tearDownRoute then only notes
    // that it was asked for, and the bind tears down once the call is back.
    bool m_serverCallInFlight = false;
    bool m_teardownDeferred = false;
    std::optional<PCMFormat> m_format;
    std::shared_ptr<SystemTapIOContext> m_ioContext;

    mutable QMutex m_handlerLock;
    std::function<void()> m_routeChangeHandler;
    mutable QMutex m_monitorLock;
    std::shared_ptr<TapExclusionMonitor> m_exclusionMonitor;
    mutable QMutex m_listenerLock;
    bool m_listenerInstalled = false;
};

} // namespace vantor::meeting

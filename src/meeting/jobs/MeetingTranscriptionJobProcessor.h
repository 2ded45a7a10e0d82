#pragma once

#include "meeting/jobs/MeetingCancellation.h"
#include "meeting/jobs/MeetingFirstResult.h"
#include "meeting/jobs/MeetingHandoff.h"
#include "meeting/jobs/MeetingJobRecord.h"
#include "meeting/jobs/MeetingTranscriptionCloud.h"
#include "meeting/jobs/TranscriptSegment.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {
class Clock;
}

namespace vantor::meeting {

class MeetingTranscriptionJobStore;

// How a stage ended: with no error, or with the one that stopped it.
struct MeetingStageOutcome
{
    std::exception_ptr error;
};

// The processor's report on one job after a change.
struct MeetingBackgroundUpdate
{
    enum class Kind { state, notesReady, removed };

    Kind kind = Kind::state;
    // With `state`: a copy of the job's record.
    std::optional<MeetingJobRecord> record;

    static MeetingBackgroundUpdate state(MeetingJobRecord record)
    {
        return {Kind::state, std::move(record)};
    }
    static MeetingBackgroundUpdate notesReady() { return {Kind::notesReady, std::nullopt}; }
    static MeetingBackgroundUpdate removed() { return {Kind::removed, std::nullopt}; }
    bool operator==(const MeetingBackgroundUpdate &) const = default;
};

// What classifyNotesFailure decides for a failed notes stage.
struct MeetingNotesFailureClass
{
    // The engine may hold the request: the next delivery gets a new id.
    bool deliveryUncertain = false;
    bool retryAutomatically = true;
    bool operator==(const MeetingNotesFailureClass &) const = default;
};

// Takes the stored meeting jobs through upload, cloud transcription and the
// notes hand-off with two serial workers (transport and notes) on the main
// thread. A failed stage makes the job retryableFailed; at most three
// automatic retries follow, 5, 10 and 20 s later. Every slow call of a stage
// is bounded by the job's stage deadline. Waits, timers and deadlines run on
// the injected sleep, so tests move time by hand.
//
// The processor may go while a stage still waits on a call (it goes with the
// application): its workers are cancelled then, and a stage resumed after it
// ends with the cancellation before it touches the processor again.
class MeetingTranscriptionJobProcessor : public QObject
{
    Q_OBJECT

public:
    using MakeCloud = std::function<QCoro::Task<std::shared_ptr<MeetingTranscriptionCloud>>()>;
    using Keyterms = std::function<QStringList()>;
    // Waits the seconds (negative counts as 0); returns early, without an
    // error, once the token is cancelled.
    using Sleep = std::function<QCoro::Task<>(double seconds, MeetingCancelToken cancel)>;
    using OnProgress = std::function<void(const QString &id, const MeetingBackgroundUpdate &)>;
    using OnSessionBound = std::function<void(const QString &id, const QString &sessionID)>;

    struct Configuration
    {
        MeetingTranscriptionJobStore *store = nullptr;
        std::shared_ptr<MeetingHandingOff> handoff;
        MakeCloud makeCloud;
        Keyterms keyterms;
        Sleep sleep;
        int maximumAutomaticRetries = 3;
        int maximumPollCount = 120;
        OnProgress onProgress;
        OnSessionBound onSessionBound;
    };

    // The states start() resumes, and those of the notes stage.
    static const QSet<MeetingJobState> &resumableJobStates();
    static const QSet<MeetingJobState> &notesStageJobStates();

    // A wait on `clock`'s continuous time.
    static Sleep clockSleep(platform::Clock &clock);

    explicit MeetingTranscriptionJobProcessor(Configuration configuration,
                                              QObject *parent = nullptr);
    ~MeetingTranscriptionJobProcessor() override;

    // The application's pieces around `store` and `handoff`: adapters for
    // the stored cloud credential, the saved vocabulary, the system clock.
    // The report callbacks are left to the island bridge.
    static Configuration applicationConfiguration(MeetingTranscriptionJobStore &store,
                                                  std::shared_ptr<MeetingHandingOff> handoff);

    // ---- Control.
    // Schedules every stored job in a resumable state, in store order.
    void start();
    // Puts one job on the queue that suits its state (the store's job-ready
    // callback): notes for the notes stage or a retryableFailed job with a
    // transcript, transport otherwise. Cancels its pending retry timer.
    void schedule(const QString &id);
    // The user's retry of a retryableFailed job.
    void retry(const QString &id);
    // The user's cancel: deletes a sealingFailed or done job at once; marks
    // an active one cancelling and hands it to the transport worker, which
    // deletes the cloud job and then the local one.
    void requestCancel(const QString &id);

    // ---- Workers (public for the tests).
    void publishState(const QString &id);
    void enqueueTransport(const QString &id);
    void enqueueNotes(const QString &id);
    void handleFailure(const QString &id, std::exception_ptr error, bool fromNotesWorker);
    static MeetingNotesFailureClass classifyNotesFailure(const std::exception_ptr &error);
    void scheduleAutomaticRetry(const QString &id, qint64 attempt);
    // The delay of an automatic retry: 5 s doubled per attempt after the
    // first, at most 300 s.
    static double automaticRetryDelay(qint64 attempt);

    // Runs one slow call of a stage under the job's stage deadline.
    template<typename T>
    QCoro::Task<T> runWithStageDeadline(QString id, MeetingJobState stage,
                                        std::function<QCoro::Task<T>()> operation,
                                        MeetingCancelToken cancel);
    // Sleeps, then fails with stageTimedOut (or the cancellation error).
    QCoro::Task<> stageTimeout(double seconds, MeetingJobState stage, MeetingCancelToken cancel);

    // ---- Stages. Each returns the error that stopped it, or none.
    QCoro::Task<MeetingStageOutcome> processTransportJob(QString id, MeetingCancelToken cancel);
    QCoro::Task<MeetingStageOutcome> processNotesJob(QString id, MeetingCancelToken cancel);
    QCoro::Task<MeetingStageOutcome> finishCancellation(QString id, MeetingCancelToken cancel);
    static QList<TranscriptSegment> makeTranscriptSegments(const QList<MeetingCloudUtterance> &);
    static std::optional<TranscriptSegment> makeTranscriptSegment(const MeetingCloudUtterance &);

    struct NotesDeadlineStatus
    {
        bool waitingForApproval = false;
        std::optional<double> remaining;
    };
    NotesDeadlineStatus notesDeadlineStatus(const QString &id);
    QCoro::Task<MeetingNoValue> watchNotesDeadline(QString id, MeetingCancelToken cancel);
    void relaySessionBound(const QString &id, const QString &sessionID);
    void applyApprovalState(const QString &id, bool waiting);
    // The job id, or "<id>:<attempt>" once a delivery was uncertain.
    static QString deliveryID(const MeetingJobRecord &record);

    // ---- State (read by the tests).
    const QStringList &transportQueue() const { return m_transportQueue; }
    const QStringList &notesQueue() const { return m_notesQueue; }
    const QSet<QString> &transportEnqueued() const { return m_transportEnqueued; }
    const QSet<QString> &notesEnqueued() const { return m_notesEnqueued; }
    bool hasTransportWorker() const { return bool(m_transportWorker); }
    bool hasNotesWorker() const { return bool(m_notesWorker); }
    const std::optional<QString> &activeTransportJobID() const { return m_activeTransportJobID; }
    const std::optional<QString> &activeNotesJobID() const { return m_activeNotesJobID; }
    QStringList pendingRetryJobIDs() const { return m_retryTasks.keys(); }
    MeetingTranscriptionJobStore &store() const { return *m_configuration.store; }
    const Configuration &configuration() const { return m_configuration; }

private:
    enum class Worker { transport, notes };

    std::optional<MeetingJobRecord> lookUp(const QString &id) const;
    bool hasTranscript(const QString &id) const;
    void cancelRetryTimer(const QString &id);
    void ensureWorker(Worker worker);
    static QCoro::Task<> runWorker(QPointer<MeetingTranscriptionJobProcessor> self, Worker worker,
                                   MeetingCancelToken token);
    static QCoro::Task<> runRetryTimer(QPointer<MeetingTranscriptionJobProcessor> self, Sleep sleep,
                                       double delay, QString id, MeetingCancelToken token);
    QCoro::Task<> transcribe(QString id, MeetingCancelToken cancel);
    QCoro::Task<> pollCloudJob(MeetingCloudJob first, QUuid expected, QString id,
                               std::shared_ptr<MeetingTranscriptionCloud> cloud,
                               MeetingCancelToken cancel);
    QCoro::Task<> cancelJob(QString id, MeetingCancelToken cancel);
    QCoro::Task<> deliverNotes(QString id, MeetingCancelToken cancel);
    void logError(const QString &line) const;

    Configuration m_configuration;
    QStringList m_transportQueue;
    QSet<QString> m_transportEnqueued;
    MeetingCancelToken m_transportWorker;
    QStringList m_notesQueue;
    QSet<QString> m_notesEnqueued;
    MeetingCancelToken m_notesWorker;
    QHash<QString, MeetingCancelToken> m_retryTasks;
    std::optional<QString> m_activeTransportJobID;
    std::optional<QString> m_activeNotesJobID;
};

} // namespace vantor::meeting

#include "meeting/jobs/MeetingTranscriptionJobStore.h"

namespace vantor::meeting {

namespace detail {

// The timer half of a stage-deadline race: always fails.
template<typename T>
QCoro::Task<T> stageDeadlineTimer(MeetingTranscriptionJobProcessor::Sleep sleep, double seconds,
                                  MeetingJobState stage, MeetingCancelToken token)
{
    const MeetingCancelToken own = std::move(token);
    const MeetingJobState timedOut = stage;
    QCoro::Task<> waiting = sleep(seconds, own);
    co_await std::move(waiting);
    throwIfCancelled(own);
    throw MeetingTranscriptionProcessingError::stageTimedOut(timedOut);
}

} // namespace detail

template<typename T>
QCoro::Task<T>
MeetingTranscriptionJobProcessor::runWithStageDeadline(QString id, MeetingJobState stage,
                                                       std::function<QCoro::Task<T>()> operation,
                                                       MeetingCancelToken cancel)
{
    const std::optional<double> remaining = store().remainingStageTime(id);
    if (!remaining || *remaining <= 0)
        throw MeetingTranscriptionProcessingError::stageTimedOut(stage);
    const Sleep sleep = m_configuration.sleep;
    const double seconds = *remaining;
    MeetingRaceOperation<T> call = [operation](MeetingCancelToken) { return operation(); };
    MeetingRaceOperation<T> timer = [sleep, seconds, stage](MeetingCancelToken token) {
        return detail::stageDeadlineTimer<T>(sleep, seconds, stage, std::move(token));
    };
    QCoro::Task<T> racing = raceFirstResult<T>(std::move(call), std::move(timer), cancel);
    T value = co_await std::move(racing);
    co_return value;
}

} // namespace vantor::meeting

/*
 * Takes sealed recordings through upload, cloud transcription and notes delivery, with one worker
 * for transport and one for notes, each handling one job at a time. The transport worker runs
 * transcribe and pollCloudJob, which saves the transcript and queues the job for the notes worker
 * and its hand-off. Progress is written to the store before it is published, so start can pick
 * jobs up again from their stored state. Failures end in handleFailure, which may set a timer that
 * calls schedule again, while cancellations are finished by the transport worker. Queues, guard
 * sets, active ids and worker tokens are shared without locks and belong to the processor's own
 * thread.
 */
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"

#include "cloud/credentials/CloudCredentials.h"
#include "cloud/records/MorvaneClientError.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "meeting/jobs/MeetingErrorText.h"
#include "meeting/jobs/MeetingKeyterms.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <limits>

VANTOR_DEFINE_LOG(lcMeetingTranscription, "meeting-transcription")

namespace vantor::meeting {

namespace {

using State = MeetingJobState;
using ProcessingError = MeetingTranscriptionProcessingError;
using StoreError = MeetingTranscriptionJobStoreError;

// Used only in the error about a missing recording; the name sent to the cloud is taken from the
// file itself.
const QString sealedAudioFileName = QStringLiteral("combined.m4a");
// Shared by transcribe and cancelJob, so a creation repeated during a cancellation describes the
// audio just as the first one did.
const QString sealedAudioContentType = QStringLiteral("audio/mp4");

// Gives the form in which a cloud id is stored in the record, and which parseCloudJobID accepts
// again.
QString lowerUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

// A stored cloud job id: a UUID in its canonical text (any letter case).
std::optional<QUuid> parseCloudJobID(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // QUuid also reads the form in braces, which has 38 characters; the length test below refuses
    // it. The null UUID is refused as well, since QUuid returns it for text it cannot read.
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull() || text->size() != 36 || text->front() == u'{')
        return std::nullopt;
    return id;
}

// Gives a task without a result an empty value, so it fits the deadline and race helpers, which
// work with a result type. The task is taken by value and so lives in this coroutine's frame while
// it is awaited.
QCoro::Task<MeetingNoValue> awaitNoValue(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return MeetingNoValue {};
}

// A SHA-256 digest is 32 bytes, so 64 hexadecimal characters. Only the length is tested; a digest
// of another length is treated like a missing one.
bool hasUsableDigest(const MeetingJobRecord &record)
{
    return record.artifactSHA256 && record.artifactSHA256->size() == 64;
}

} // namespace

// ---- Construction

const QSet<MeetingJobState> &MeetingTranscriptionJobProcessor::resumableJobStates()
{
    // Leaves out releasingCapture, sealing, sealingFailed and done, so start does not touch a
    // recording that is not sealed yet or a job that is finished.
    static const QSet<State> states {
            State::queued,          State::uploading,          State::transcribing,
            State::generatingNotes, State::waitingForApproval, State::retryableFailed,
            State::cancelling};
    return states;
}

const QSet<MeetingJobState> &MeetingTranscriptionJobProcessor::notesStageJobStates()
{
    // Serves two purposes: schedule uses it to choose the notes queue, and the callbacks of the
    // hand-off use it to ignore news about a job that has left this stage.
    static const QSet<State> states {State::generatingNotes, State::waitingForApproval};
    return states;
}

MeetingTranscriptionJobProcessor::Sleep
MeetingTranscriptionJobProcessor::clockSleep(platform::Clock &clock)
{
    // The returned function keeps a bare pointer, so the clock must outlive the function and each
    // sleep it starts.
    platform::Clock *used = &clock;
    return [used](double seconds, MeetingCancelToken cancel) {
        return sleepOnClock(*used, seconds, std::move(cancel));
    };
}

MeetingTranscriptionJobProcessor::MeetingTranscriptionJobProcessor(Configuration configuration,
                                                                   QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
{
    // The store is used without a further test, so it has to be set. Sleep and keyterms get
    // defaults below and can be called untested too. makeCloud and handoff get none and must be
    // there once a job reaches their stage.
    Q_ASSERT(m_configuration.store);
    if (!m_configuration.sleep)
        m_configuration.sleep = clockSleep(platform::Clock::system());
    if (!m_configuration.keyterms)
        m_configuration.keyterms = [] { return QStringList(); };
}

MeetingTranscriptionJobProcessor::~MeetingTranscriptionJobProcessor()
{
    // A timer that wakes up later sees its token cancelled and does not schedule its job.
    for (const MeetingCancelToken &timer : std::as_const(m_retryTasks))
        timer->cancel();
    // A job's stage may still wait on a call (a cloud answer, the hand-off)
    // that ends after the processor: its coroutine, resumed then, must see
    // the cancellation before it reaches the processor again.
    if (m_transportWorker)
        m_transportWorker->cancel();
    if (m_notesWorker)
        m_notesWorker->cancel();
}

MeetingTranscriptionJobProcessor::Configuration
MeetingTranscriptionJobProcessor::applicationConfiguration(
        MeetingTranscriptionJobStore &store, std::shared_ptr<MeetingHandingOff> handoff)
{
    Configuration configuration;
    // Kept as a pointer, so the store must outlive the processor made from this configuration.
    configuration.store = &store;
    configuration.handoff = std::move(handoff);
    // Called anew for each run of a job, so a retry reads the current credential and not the one
    // of the failed attempt.
    configuration.makeCloud = [] {
        return makeMeetingTranscriptionCloud(StoredCloudCredentials::shared());
    };
    // Read when a cloud job is created, so changed settings count for the next job without a new
    // processor.
    configuration.keyterms = [] { return meetingKeyterms(platform::Defaults::standard()); };
    configuration.sleep = clockSleep(platform::Clock::system());
    return configuration;
}

void MeetingTranscriptionJobProcessor::logError(const QString &line) const
{
    qCCritical(lcMeetingTranscription).noquote() << line;
}

// Hands out a copy, which stays as it is while later steps change the record in the store. Code
// that needs the new state has to look it up again.
std::optional<MeetingJobRecord> MeetingTranscriptionJobProcessor::lookUp(const QString &id) const
{
    const auto &records = store().records();
    const auto it = records.constFind(id);
    if (it == records.cend())
        return std::nullopt;
    return *it;
}

bool MeetingTranscriptionJobProcessor::hasTranscript(const QString &id) const
{
    // The id becomes part of a path, so it is checked first; an invalid one simply has no
    // transcript.
    if (!MeetingTranscriptionJobStore::isValidJobId(id))
        return false;
    // Only the presence of a regular file is tested. Its content is read and judged in
    // deliverNotes.
    return QFileInfo(store().rootDirectory() + u'/' + id + QStringLiteral("/transcript.json"))
            .isFile();
}

// ---- Control

void MeetingTranscriptionJobProcessor::start()
{
    // schedule only puts ids into the queues and the workers start from the event loop, so this
    // loop is through before the first job runs.
    for (const MeetingJobRecord &record : store().jobs()) {
        if (resumableJobStates().contains(record.state))
            schedule(record.id);
    }
}

void MeetingTranscriptionJobProcessor::cancelRetryTimer(const QString &id)
{
    // take removes the entry along with returning it, and gives a null token for an id without a
    // timer.
    if (const MeetingCancelToken timer = m_retryTasks.take(id))
        timer->cancel();
}

void MeetingTranscriptionJobProcessor::schedule(const QString &id)
{
    // A job queued now must not be queued again by an older timer. When runRetryTimer itself calls
    // this, its entry is already gone.
    cancelRetryTimer(id);
    const std::optional<MeetingJobRecord> record = lookUp(id);
    if (!record)
        return;
    // Notes stages go straight to the notes queue. A failed job goes there too when its transcript
    // is on disk, so a failed delivery does not upload and transcribe the audio again. The rest,
    // cancelling jobs included, belongs to the transport worker.
    if (notesStageJobStates().contains(record->state))
        enqueueNotes(id);
    else if (record->state == State::retryableFailed && hasTranscript(id))
        enqueueNotes(id);
    else
        enqueueTransport(id);
}

void MeetingTranscriptionJobProcessor::retry(const QString &id)
{
    cancelRetryTimer(id);
    try {
        // The store decides whether a retry is allowed and refuses by throwing; then nothing is
        // published or queued.
        store().prepareExplicitRetry(id);
    } catch (const std::exception &error) {
        logError(QStringLiteral("explicit retry rejected id=%1 err=%2")
                         .arg(id, safeErrorDescription(error)));
        return;
    }
    // Comes after the store's change and before scheduling, so observers see the prepared state
    // first. schedule then reads the record afresh to choose the queue.
    publishState(id);
    schedule(id);
}

void MeetingTranscriptionJobProcessor::requestCancel(const QString &id)
{
    // A pending retry would otherwise wake up and schedule the job while it is being cancelled.
    cancelRetryTimer(id);
    const std::optional<MeetingJobRecord> record = lookUp(id);
    if (!record)
        return;
    const auto rejected = [this, &id](const std::exception &error) {
        logError(QStringLiteral("cancel request rejected id=%1 err=%2")
                         .arg(id, safeErrorDescription(error)));
    };
    switch (record->state) {
    // A request during these two stages has no effect on the recording.
    case State::releasingCapture:
    case State::sealing:
        return;
    // No worker has a part in a job in these states, so it is deleted at once and reported as
    // removed.
    case State::sealingFailed:
    case State::done:
        try {
            store().deleteJob(id);
        } catch (const std::exception &error) {
            rejected(error);
            return;
        }
        if (m_configuration.onProgress)
            m_configuration.onProgress(id, MeetingBackgroundUpdate::removed());
        return;
    case State::queued:
    case State::uploading:
    case State::transcribing:
    case State::generatingNotes:
    case State::waitingForApproval:
    case State::retryableFailed:
        try {
            // Must happen before the worker is cancelled below: runWorker, handleFailure and
            // transcribe recognise a cancellation by this stored state. If the store refuses, the
            // job and its worker go on unchanged.
            store().markCancelling(id);
        } catch (const std::exception &error) {
            rejected(error);
            return;
        }
        publishState(id);
        break;
    // A repeated request only queues the cleanup again, which also replaces the waiting time of a
    // retry timer stopped above.
    case State::cancelling:
        break;
    }

    // The transport worker finishes every cancellation.
    const bool transportActive = m_activeTransportJobID == id;
    const bool notesActive = m_activeNotesJobID == id;
    // The id leaves both queues and both guard sets first, so the insertion below makes exactly
    // one entry, wherever the job was waiting.
    m_transportQueue.removeAll(id);
    m_notesQueue.removeAll(id);
    m_transportEnqueued.remove(id);
    m_notesEnqueued.remove(id);
    // Only a worker that is busy with this very job is cancelled; work on another job goes on.
    if (transportActive && m_transportWorker)
        m_transportWorker->cancel();
    if (notesActive && m_notesWorker)
        m_notesWorker->cancel();
    // enqueueTransport would append, but the cancellation should go before waiting uploads. With b
    // and c waiting, the queue becomes a, b, c for the cancelled job a.
    m_transportEnqueued.insert(id);
    m_transportQueue.prepend(id);
    // Does nothing while a transport worker exists. That worker either takes the id next or, if it
    // was just cancelled, ends and starts a successor because the queue is not empty.
    ensureWorker(Worker::transport);
}

// ---- Queues and workers

void MeetingTranscriptionJobProcessor::publishState(const QString &id)
{
    // Reads the record again so that observers get what is stored now. A deleted job publishes
    // nothing here; its removal has an update of its own.
    if (const std::optional<MeetingJobRecord> record = lookUp(id)) {
        if (m_configuration.onProgress)
            m_configuration.onProgress(id, MeetingBackgroundUpdate::state(*record));
    }
}

void MeetingTranscriptionJobProcessor::enqueueTransport(const QString &id)
{
    // The id stays in the guard set while its stage runs, not just while it waits, so a running
    // job cannot be queued a second time behind itself.
    if (m_transportEnqueued.contains(id))
        return;
    m_transportEnqueued.insert(id);
    m_transportQueue.append(id);
    ensureWorker(Worker::transport);
}

void MeetingTranscriptionJobProcessor::enqueueNotes(const QString &id)
{
    // The guard is separate from the transport one: pollCloudJob queues the notes while the job's
    // transport stage is still ending.
    if (m_notesEnqueued.contains(id))
        return;
    m_notesEnqueued.insert(id);
    m_notesQueue.append(id);
    ensureWorker(Worker::notes);
}

void MeetingTranscriptionJobProcessor::ensureWorker(Worker worker)
{
    // A set token means that a worker of this kind is running or about to start, which keeps it to
    // one worker per queue.
    MeetingCancelToken &field = worker == Worker::transport ? m_transportWorker : m_notesWorker;
    if (field)
        return;
    // Set before the body is posted, so a second call before the event loop turns does not start
    // another worker.
    field = MeetingCancellation::make();
    // Like a new task: the body starts from the event loop, after the caller
    // has finished its own step.
    QPointer<MeetingTranscriptionJobProcessor> self(this);
    MeetingCancelToken token = field;
    // The call is bound to this object, so Qt drops it if the processor is destroyed before the
    // event loop gets to it.
    QMetaObject::invokeMethod(
            this, [self, worker, token] { runWorker(self, worker, token); }, Qt::QueuedConnection);
}

// Gets the processor as a guarded pointer, because it may be destroyed during a wait; after the
// wait, self is tested before it is used again.
QCoro::Task<>
MeetingTranscriptionJobProcessor::runWorker(QPointer<MeetingTranscriptionJobProcessor> self,
                                            Worker worker, MeetingCancelToken token)
{
    if (!self)
        co_return;
    const bool transport = worker == Worker::transport;
    while (self) {
        // Fetched anew on each pass, so no reference into the processor is held across the wait
        // below.
        QStringList &queue = transport ? self->m_transportQueue : self->m_notesQueue;
        if (queue.isEmpty())
            break;
        // Leaves the queue but not the guard set, which is cleared only once the stage has ended.
        const QString id = queue.takeFirst();
        (transport ? self->m_activeTransportJobID : self->m_activeNotesJobID) = id;
        // The stage functions hand back a failure as a value, so the wait needs no catch and self
        // can be tested before the failure is handled.
        QCoro::Task<MeetingStageOutcome> stage =
                transport ? self->processTransportJob(id, token) : self->processNotesJob(id, token);
        const MeetingStageOutcome outcome = co_await std::move(stage);
        const std::exception_ptr error = outcome.error;
        if (!self)
            co_return;
        (transport ? self->m_activeTransportJobID : self->m_activeNotesJobID).reset();
        QSet<QString> &guard = transport ? self->m_transportEnqueued : self->m_notesEnqueued;
        if (!error) {
            // Only now may the same job be queued for this stage again.
            guard.remove(id);
            // A cancelled worker takes no further job; a fresh one does.
            if (token->isCancelled())
                break;
            continue;
        }
        if (token->isCancelled()) {
            // The failure of a cancelled worker is dropped: the job is
            // expected to be cancelling and the transport worker ends it.
            guard.remove(id);
            // The record decides: a job that was deleted, or that is not cancelling, is not queued
            // again here.
            const std::optional<MeetingJobRecord> record = self->lookUp(id);
            if (record && record->state == State::cancelling) {
                // The cancel request normally put the id at the front of the
                // transport queue already; it is never queued twice.
                if (self->m_transportQueue.contains(id)) {
                    // The guard entry was removed just above although the id still waits in the
                    // queue. It is put back so that a queued id stays in the set and cannot be
                    // added twice.
                    self->m_transportEnqueued.insert(id);
                } else if (!self->m_transportEnqueued.contains(id)) {
                    self->m_transportEnqueued.insert(id);
                    self->m_transportQueue.prepend(id);
                    // Matters when the notes worker gets here, since no transport worker may be
                    // running. For the transport worker the token is still set, so nothing starts
                    // here and the end of this function starts the successor.
                    self->ensureWorker(Worker::transport);
                }
            }
            break;
        }
        // Records the failure and clears the guard; the worker then goes on with the next job, so
        // one bad recording does not hold up the others.
        self->handleFailure(id, error, !transport);
    }
    if (!self)
        co_return;
    // Cleared only when it still holds this worker's token, so a newer worker would keep its
    // place.
    MeetingCancelToken &field = transport ? self->m_transportWorker : self->m_notesWorker;
    if (field == token)
        field.reset();
    // Jobs can be left when a cancelled worker stopped early. A cancelled token stays cancelled,
    // so they need a new worker with a new token.
    const QStringList &queue = transport ? self->m_transportQueue : self->m_notesQueue;
    if (!queue.isEmpty())
        self->ensureWorker(worker);
}

// Ends a failed stage in a fixed order: record the failure in the store, publish it, free the
// guard entry, then perhaps set a timer. The count for the timer is read after the recording, so
// it reflects what the store holds by then.
void MeetingTranscriptionJobProcessor::handleFailure(const QString &id, std::exception_ptr error,
                                                     bool fromNotesWorker)
{
    const QString message = safeErrorDescription(error);
    const std::optional<MeetingJobRecord> record = lookUp(id);
    // Gives the largest number when the job is gone or in a state that is not allowed. That number
    // is not below the bound, so no timer is set for such a job.
    const auto currentRetryCount = [this, &id](const QSet<State> &allowed) -> qint64 {
        try {
            const MeetingJobRecord now = store().job(id);
            if (allowed.contains(now.state))
                return now.retryCount;
        } catch (const std::exception &) {
        }
        return std::numeric_limits<qint64>::max();
    };
    // With maximumAutomaticRetries at 3 the bound is 4: counts 1, 2 and 3 still set a timer, 4
    // does not. The cast comes before the addition, so the sum is formed in 64 bits.
    const qint64 bound = qint64(m_configuration.maximumAutomaticRetries) + 1;

    // A job whose cleanup failed stays cancelling and is not marked as a retryable failure. Its
    // retry therefore continues the deletion instead of uploading the audio again.
    if (record && record->state == State::cancelling) {
        logError(QStringLiteral("cancellation cleanup failed id=%1 err=%2").arg(id, message));
        // An error of the store is swallowed, so that the steps below still free the guards and
        // the worker can go on.
        try {
            store().recordCancellationFailure(id, message);
        } catch (const std::exception &) {
        }
        publishState(id);
        const qint64 attempt = currentRetryCount({State::cancelling});
        // Freed before the timer is set, since an id left in the guard set would make the later
        // enqueue do nothing.
        m_transportEnqueued.remove(id);
        m_notesEnqueued.remove(id);
        if (attempt < bound)
            scheduleAutomaticRetry(id, attempt);
        return;
    }

    logError(QStringLiteral("job failed id=%1 err=%2").arg(id, message));
    // The cloud no longer takes the credential: the session ended, and the
    // window says so as every page does (the recording waits, with Retry,
    // until the person is signed in again).
    if (!fromNotesWorker && isRefusedCredential(error))
        Q_EMIT platform::AppNotifications::shared().vdSessionExpired();
    // Failures of the transport worker keep the default values of this type; only failures of the
    // notes stage are classified.
    MeetingNotesFailureClass decision;
    if (fromNotesWorker)
        decision = classifyNotesFailure(error);
    try {
        store().markRetryableFailed(id, message, decision.deliveryUncertain);
    } catch (const std::exception &) {
    }
    publishState(id);
    // A job that has meanwhile left the transport states, or was deleted, counts as out of retries
    // and is left alone.
    const qint64 attempt = currentRetryCount(MeetingTranscriptionJobStore::transportStates());
    (fromNotesWorker ? m_notesEnqueued : m_transportEnqueued).remove(id);
    if (decision.retryAutomatically && attempt < bound)
        scheduleAutomaticRetry(id, attempt);
}

MeetingNotesFailureClass
MeetingTranscriptionJobProcessor::classifyNotesFailure(const std::exception_ptr &error)
{
    // Rethrows the stored error to sort it by its type. A null pointer throws nothing and gets the
    // last line's answer, as does each error or case that is not named here.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const DaemonClientError &engine) {
        if (engine.errorCase() == DaemonClientError::Case::idempotentRequestInProgress)
            return {true, false};
        if (engine.errorCase() == DaemonClientError::Case::idempotentRequestFailed)
            return {true, true};
    } catch (const MeetingHandoffError &handoff) {
        if (handoff.errorCase() == MeetingHandoffError::Case::missingDeliveryReceipt
            || handoff.errorCase() == MeetingHandoffError::Case::invalidDeliveryReceipt)
            return {true, true};
    } catch (...) {
    }
    return {false, true};
}

// Doubles from 5 seconds up to a limit of 300: attempt 1 waits 5, attempt 2 waits 10, attempt 6
// waits 160, and attempt 7 would be 320 and waits 300. An attempt of 0 or less counts as the
// first.
double MeetingTranscriptionJobProcessor::automaticRetryDelay(qint64 attempt)
{
    const double exponent = double(std::max<qint64>(attempt - 1, 0));
    return std::min(5.0 * std::pow(2.0, exponent), 300.0);
}

void MeetingTranscriptionJobProcessor::scheduleAutomaticRetry(const QString &id, qint64 attempt)
{
    const double delay = automaticRetryDelay(attempt);
    MeetingCancelToken token = MeetingCancellation::make();
    // Entered before the timer starts, so a sleep that ends at once already finds its own entry.
    m_retryTasks.insert(id, token);
    runRetryTimer(QPointer<MeetingTranscriptionJobProcessor>(this), m_configuration.sleep, delay,
                  id, token);
}

QCoro::Task<>
MeetingTranscriptionJobProcessor::runRetryTimer(QPointer<MeetingTranscriptionJobProcessor> self,
                                                Sleep sleep, double delay, QString id,
                                                MeetingCancelToken token)
{
    // The sleep function and the id are copies in this coroutine's frame, so they last even if the
    // processor goes away during the wait.
    QCoro::Task<> waiting = sleep(delay, token);
    co_await std::move(waiting);
    if (token->isCancelled() || !self)
        co_return;
    // A timer replaced by a newer one leaves the newer entry in place.
    if (self->m_retryTasks.value(id) == token)
        self->m_retryTasks.remove(id);
    // Reads the record afresh, so a job that was deleted during the wait is dropped and one that
    // moved on gets the queue of its new state.
    self->schedule(id);
}

QCoro::Task<> MeetingTranscriptionJobProcessor::stageTimeout(double seconds, MeetingJobState stage,
                                                             MeetingCancelToken cancel)
{
    QCoro::Task<> waiting = m_configuration.sleep(seconds, cancel);
    co_await std::move(waiting);
    // This coroutine ends only by throwing. The cancellation is tested first, so a sleep that was
    // cut short is not reported as a missed deadline.
    throwIfCancelled(cancel);
    throw ProcessingError::stageTimedOut(stage);
}

// ---- Transcription stage

QCoro::Task<MeetingStageOutcome>
MeetingTranscriptionJobProcessor::processTransportJob(QString id, MeetingCancelToken cancel)
{
    // Everything thrown by transcribe, cancellation included, becomes a value. The worker can then
    // check that the processor still exists before it deals with the error.
    try {
        QCoro::Task<> running = transcribe(id, cancel);
        co_await std::move(running);
    } catch (...) {
        co_return MeetingStageOutcome {std::current_exception()};
    }
    co_return MeetingStageOutcome {};
}

QCoro::Task<MeetingStageOutcome>
MeetingTranscriptionJobProcessor::finishCancellation(QString id, MeetingCancelToken cancel)
{
    // Wraps cancelJob alone in the same way, without touching the queues or the active ids.
    try {
        QCoro::Task<> running = cancelJob(id, cancel);
        co_await std::move(running);
    } catch (...) {
        co_return MeetingStageOutcome {std::current_exception()};
    }
    co_return MeetingStageOutcome {};
}

QCoro::Task<> MeetingTranscriptionJobProcessor::transcribe(QString id, MeetingCancelToken cancel)
{
    // Cancelled jobs come through the same queue. They branch off before the audio is checked,
    // because cancelJob can also end a job whose audio is missing.
    if (const std::optional<MeetingJobRecord> looked = lookUp(id);
        looked && looked->state == State::cancelling) {
        QCoro::Task<> cancelling = cancelJob(id, cancel);
        co_await std::move(cancelling);
        co_return;
    }
    const MeetingJobRecord record = store().job(id);
    if (!MeetingTranscriptionJobStore::transportStates().contains(record.state))
        throw StoreError::invalidTransition(id, record.state, State::uploading);
    // The local checks come before the cloud adapter is made, so an incomplete recording fails
    // without any request. They also apply to a job that only resumes polling.
    const QString audioPath = store().recordingPaths(id).combinedM4A.toLocalFile();
    const QFileInfo audio(audioPath);
    if (!audio.exists())
        throw ProcessingError::missingArtifact(sealedAudioFileName);
    if (!hasUsableDigest(record))
        throw ProcessingError::missingArtifact(QStringLiteral("SHA-256"));
    // The same size is sent to the cloud as the byte count of the upload.
    const qint64 byteCount = audio.size();
    if (byteCount <= 0)
        throw ProcessingError::missingArtifact(QStringLiteral("empty combined.m4a"));

    QCoro::Task<std::shared_ptr<MeetingTranscriptionCloud>> making = m_configuration.makeCloud();
    const std::shared_ptr<MeetingTranscriptionCloud> cloud = co_await std::move(making);
    // The job may have been cancelled during the wait. Without this test the steps below would go
    // on to mark a cancelling job as uploading or transcribing.
    throwIfCancelled(cancel);

    // A failed job resumes here only if it failed while transcribing: its audio is then in the
    // cloud already and only the answer is awaited. A job that failed while uploading goes through
    // the creation below.
    const bool resume = record.state == State::transcribing
            || (record.state == State::retryableFailed
                && record.stageDeadlineState == State::transcribing);
    if (record.state == State::generatingNotes || record.state == State::waitingForApproval)
        throw StoreError::invalidTransition(id, record.state, State::uploading);

    if (resume) {
        // Checked before the record is touched. A missing or unreadable id is an error here,
        // because without it there is no job to ask about.
        const std::optional<QUuid> cloudID = parseCloudJobID(record.cloudJobID);
        if (!cloudID)
            throw ProcessingError::invalidCloudJobID(record.cloudJobID.value_or(QString()));
        store().markTranscribing(id, *record.cloudJobID);
        publishState(id);
        const QUuid expected = *cloudID;
        // Asks at once instead of waiting first; a job that finished in the meantime is saved by
        // pollCloudJob without a single sleep.
        QCoro::Task<MeetingCloudJob> fetching = runWithStageDeadline<MeetingCloudJob>(
                id, State::transcribing, [cloud, expected] { return cloud->fetchJob(expected); },
                cancel);
        const MeetingCloudJob job = co_await std::move(fetching);
        QCoro::Task<> polling = pollCloudJob(job, expected, id, cloud, cancel);
        co_await std::move(polling);
        co_return;
    }

    // Marks the stage before the first request and passes on the cloud id of an earlier attempt,
    // if there was one.
    store().markUploading(id, record.cloudJobID);
    publishState(id);
    const QStringList terms = m_configuration.keyterms();
    const QString digest = *record.artifactSHA256;
    const QString fileName = audio.fileName();
    // The local job id serves as the client job id, so a repeated attempt names the same job to
    // the cloud. The lambda captures by value and does not depend on this coroutine's variables.
    QCoro::Task<MeetingCloudUpload> creating = runWithStageDeadline<MeetingCloudUpload>(
            id, State::uploading,
            [cloud, id, fileName, byteCount, digest, terms] {
                return cloud->createJob(id, fileName, sealedAudioContentType, byteCount, digest,
                                        terms);
            },
            cancel);
    const MeetingCloudUpload upload = co_await std::move(creating);
    // Stored before the audio is sent, so a cancellation or restart from here on knows which cloud
    // job to delete or continue.
    store().markUploading(id, lowerUuid(upload.id));
    publishState(id);

    MeetingCloudJob job;
    // A repeated creation can return a job that is already further on, so its state decides: a
    // waiting or failed one needs the audio, a running or finished one is only fetched.
    switch (upload.state) {
    case MeetingCloudState::uploadPending:
    case MeetingCloudState::retryableFailed: {
        // The cloud wants the audio but gave no contract to send it with, so the attempt ends
        // before any upload.
        if (!upload.uploadRequired)
            throw ProcessingError::missingUploadContract(upload.id);
        QCoro::Task<MeetingNoValue> uploading = runWithStageDeadline<MeetingNoValue>(
                id, State::uploading,
                [cloud, audioPath, upload] {
                    return awaitNoValue(cloud->uploadAudio(audioPath, upload));
                },
                cancel);
        co_await std::move(uploading);
        // Sent only after the upload has finished. Its answer is the first state that pollCloudJob
        // looks at.
        QCoro::Task<MeetingCloudJob> confirming = runWithStageDeadline<MeetingCloudJob>(
                id, State::uploading, [cloud, upload] { return cloud->confirmUpload(upload); },
                cancel);
        job = co_await std::move(confirming);
        break;
    }
    case MeetingCloudState::cancelling:
        throw ProcessingError::unexpectedCloudState(MeetingCloudState::cancelling);
    case MeetingCloudState::submitting:
    case MeetingCloudState::processing:
    case MeetingCloudState::completed: {
        const QUuid cloudID = upload.id;
        // Still counted against the uploading stage, which is the stored state until pollCloudJob
        // marks the job as transcribing.
        QCoro::Task<MeetingCloudJob> fetching = runWithStageDeadline<MeetingCloudJob>(
                id, State::uploading, [cloud, cloudID] { return cloud->fetchJob(cloudID); },
                cancel);
        job = co_await std::move(fetching);
        break;
    }
    }
    // The id from the creation is the expected one, so an answer about another job is refused even
    // on the first look.
    QCoro::Task<> polling = pollCloudJob(job, upload.id, id, cloud, cancel);
    co_await std::move(polling);
}

// Examines the answer it is given before it sleeps or fetches, then repeats until the job
// completes or something throws. A normal return means that the transcript is saved and the notes
// are queued.
QCoro::Task<>
MeetingTranscriptionJobProcessor::pollCloudJob(MeetingCloudJob first, QUuid expected, QString id,
                                               std::shared_ptr<MeetingTranscriptionCloud> cloud,
                                               MeetingCancelToken cancel)
{
    int count = 0;
    bool fetched = false;
    MeetingCloudJob job = std::move(first);
    for (;;) {
        // Tested for each answer before its content is used, so the transcript of another job is
        // not saved under this one.
        if (job.id != expected)
            throw ProcessingError::cloudJobMismatch(expected, job.id);
        switch (job.state) {
        case MeetingCloudState::completed: {
            const QList<TranscriptSegment> segments = makeTranscriptSegments(
                    job.utterances.value_or(QList<MeetingCloudUtterance> {}));
            // Covers both a cloud that sent no utterances and one whose utterances were all
            // dropped as unusable.
            if (segments.isEmpty())
                throw ProcessingError::emptyTranscript();
            // Saved before the notes are queued, because deliverNotes loads the transcript from
            // the store.
            store().saveTranscript(id, segments);
            publishState(id);
            enqueueNotes(id);
            co_return;
        }
        case MeetingCloudState::retryableFailed: {
            // A missing or blank reason is replaced, so the recorded failure is readable.
            QString text = job.error.value_or(QString()).trimmed();
            if (text.isEmpty())
                text = QStringLiteral("Meeting transcription failed and will retry.");
            throw ProcessingError::remoteFailure(text);
        }
        case MeetingCloudState::uploadPending:
        case MeetingCloudState::cancelling:
            throw ProcessingError::unexpectedCloudState(job.state);
        case MeetingCloudState::submitting:
        case MeetingCloudState::processing:
            break;
        }
        // Repeated on each pass. On the first one it moves a job that has just been uploaded from
        // uploading to transcribing.
        store().markTranscribing(id, lowerUuid(expected));
        publishState(id);
        // Tested before the sleep, so an expired stage fails now and not after another wait and
        // fetch.
        if (store().isStageDeadlineExpired(id))
            throw ProcessingError::stageTimedOut(State::transcribing);
        // The waits are 3 seconds before the first fetch here, then 4, 5 and so on up to 10, where
        // they stay: after the first fetch count is 1 and gives 4, from 7 on it gives 10.
        double wait = 3;
        if (fetched) {
            // The limit counts the fetches of this call alone. With a limit of 2 the error comes
            // on the pass after the second fetch. The first fetch is not subject to the limit.
            if (count >= m_configuration.maximumPollCount)
                throw ProcessingError::pollingTimedOut();
            wait = std::min(count + 3, 10);
        }
        QCoro::Task<> waiting = m_configuration.sleep(wait, cancel);
        co_await std::move(waiting);
        throwIfCancelled(cancel);
        QCoro::Task<MeetingCloudJob> fetching = runWithStageDeadline<MeetingCloudJob>(
                id, State::transcribing, [cloud, expected] { return cloud->fetchJob(expected); },
                cancel);
        job = co_await std::move(fetching);
        ++count;
        fetched = true;
    }
}

QList<TranscriptSegment> MeetingTranscriptionJobProcessor::makeTranscriptSegments(
        const QList<MeetingCloudUtterance> &utterances)
{
    // Unusable utterances are skipped, but an unknown channel throws and so rejects the whole
    // transcript, since its speaker's side could not be told.
    QList<TranscriptSegment> segments;
    segments.reserve(utterances.size());
    for (const MeetingCloudUtterance &utterance : utterances) {
        if (std::optional<TranscriptSegment> segment = makeTranscriptSegment(utterance))
            segments.append(std::move(*segment));
    }
    // Sorted by start and then by end, as the cloud's order need not be that of time. The stable
    // sort keeps two utterances with the same start and end in the order received.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const TranscriptSegment &a, const TranscriptSegment &b) {
                         if (a.start != b.start)
                             return a.start < b.start;
                         return a.end < b.end;
                     });
    return segments;
}

std::optional<TranscriptSegment>
MeetingTranscriptionJobProcessor::makeTranscriptSegment(const MeetingCloudUtterance &utterance)
{
    QString text = utterance.text.trimmed();
    // A zero length is allowed. This test comes before the one for the channel, so a blank
    // utterance on an unknown channel is dropped and does not fail the job.
    if (utterance.end < utterance.start || utterance.start < 0 || text.isEmpty())
        return std::nullopt;
    if (!utterance.channel)
        throw ProcessingError::invalidTranscriptChannel(std::nullopt);
    const QString channel = utterance.channel->trimmed();
    TranscriptSource source = TranscriptSource::local;
    // Blanks around the number are ignored, so " 2 " is remote. The error carries the text
    // untrimmed, as the cloud sent it.
    if (channel == u"1")
        source = TranscriptSource::local;
    else if (channel == u"2")
        source = TranscriptSource::remote;
    else
        throw ProcessingError::invalidTranscriptChannel(*utterance.channel);
    // Speaker "A" saying "Yes" becomes "Speaker A: Yes", which the notes prompt later shows behind
    // its Local or Remote tag. A blank speaker adds nothing.
    if (utterance.speaker) {
        const QString speaker = utterance.speaker->trimmed();
        if (!speaker.isEmpty())
            text = QStringLiteral("Speaker ") + speaker + QStringLiteral(": ") + text;
    }
    // The cloud counts in milliseconds and segments in seconds: 1500 becomes 1.5. The division is
    // done in floating point, so fractions are kept.
    return TranscriptSegment {source, text, double(utterance.start) / 1000.0,
                              double(utterance.end) / 1000.0};
}

QCoro::Task<> MeetingTranscriptionJobProcessor::cancelJob(QString id, MeetingCancelToken cancel)
{
    // Read afresh and checked, so a job in any other state is not deleted by this path.
    const MeetingJobRecord record = store().job(id);
    if (record.state != State::cancelling)
        throw StoreError::invalidTransition(id, record.state, State::cancelling);

    // An id that cannot be read counts as none, and the job is then looked up through a repeated
    // creation below.
    std::optional<QUuid> cloudID = parseCloudJobID(record.cloudJobID);
    const QString audioPath = store().recordingPaths(id).combinedM4A.toLocalFile();
    const QFileInfo audio(audioPath);
    if (!cloudID && (!audio.exists() || !hasUsableDigest(record) || audio.size() <= 0)) {
        // A cloud job is only ever created for sealed, non-empty audio with its
        // digest, so without them none can exist: only the local job is left.
        store().deleteJob(id);
        qCInfo(lcMeetingTranscription).noquote()
                << QStringLiteral("cancelled job without cloud identity removed id=%1").arg(id);
        if (m_configuration.onProgress)
            m_configuration.onProgress(id, MeetingBackgroundUpdate::removed());
        co_return;
    }

    // Needs a valid sign-in. Without one this throws, and handleFailure leaves the job cancelling
    // for a later attempt.
    QCoro::Task<std::shared_ptr<MeetingTranscriptionCloud>> making = m_configuration.makeCloud();
    const std::shared_ptr<MeetingTranscriptionCloud> cloud = co_await std::move(making);
    throwIfCancelled(cancel);
    if (!cloudID) {
        // The cloud answers a repeated creation for this client job id with
        // the job it already holds, which names the one to delete.
        QCoro::Task<MeetingCloudUpload> creating =
                cloud->createJob(id, audio.fileName(), sealedAudioContentType, audio.size(),
                                 *record.artifactSHA256, m_configuration.keyterms());
        const MeetingCloudUpload upload = co_await std::move(creating);
        throwIfCancelled(cancel);
        // Recorded before the deletion, so if that fails the next attempt can delete by id without
        // another creation.
        store().recordCancellingCloudJobID(id, lowerUuid(upload.id));
        cloudID = upload.id;
    }
    // The cloud job goes first and the local record only after that has succeeded. The other order
    // would lose the id needed to try a failed deletion again.
    QCoro::Task<> deleting = cloud->deleteJob(*cloudID);
    co_await std::move(deleting);
    throwIfCancelled(cancel);
    store().deleteJob(id);
    if (m_configuration.onProgress)
        m_configuration.onProgress(id, MeetingBackgroundUpdate::removed());
}

// ---- Notes stage

QString MeetingTranscriptionJobProcessor::deliveryID(const MeetingJobRecord &record)
{
    // Without an attempt number, or with 0, the delivery has the job's own id; attempt 2 of job
    // "a" is "a:2". A retry with an unchanged number repeats the same id, a raised number makes a
    // new delivery.
    const qint64 attempt = record.noteDeliveryAttempt.value_or(0);
    if (attempt <= 0)
        return record.id;
    return record.id + u':' + QString::number(attempt);
}

QCoro::Task<MeetingStageOutcome>
MeetingTranscriptionJobProcessor::processNotesJob(QString id, MeetingCancelToken cancel)
{
    // Same contract as processTransportJob: failures and cancellations come back as a value.
    try {
        QCoro::Task<> running = deliverNotes(id, cancel);
        co_await std::move(running);
    } catch (...) {
        co_return MeetingStageOutcome {std::current_exception()};
    }
    co_return MeetingStageOutcome {};
}

QCoro::Task<> MeetingTranscriptionJobProcessor::deliverNotes(QString id, MeetingCancelToken cancel)
{
    // Used twice, because the record is loaded again after the store has changed it.
    const auto requireTransportState = [&id](const MeetingJobRecord &record) {
        if (!MeetingTranscriptionJobStore::transportStates().contains(record.state))
            throw StoreError::invalidTransition(id, record.state, State::uploading);
    };
    MeetingJobRecord record = store().job(id);
    requireTransportState(record);
    // Starts the stage for a job that comes back from a failure or has no deadline yet. A job
    // resumed with a deadline is not marked again and keeps the one it has.
    if (record.state == State::retryableFailed
        || (record.state == State::generatingNotes && !record.stageDeadline)) {
        store().markGeneratingNotes(id);
        publishState(id);
        // The marking changes the store, not this copy, and the delivery id and the capture
        // quality below must come from the current record.
        record = store().job(id);
        requireTransportState(record);
    }
    if (!notesStageJobStates().contains(record.state))
        throw StoreError::invalidTransition(id, record.state, State::generatingNotes);
    // A resumed job may have run out of time while the application was closed; it fails here,
    // before anything is handed off.
    if (store().isStageDeadlineExpired(id))
        throw ProcessingError::stageTimedOut(State::generatingNotes);
    const QList<TranscriptSegment> segments = store().loadTranscript(id);
    if (segments.isEmpty())
        throw ProcessingError::emptyTranscript();

    const QString delivery = deliveryID(record);
    const std::optional<MeetingCaptureQualitySummary> quality = record.captureQuality;
    const std::shared_ptr<MeetingHandingOff> handoff = m_configuration.handoff;
    // The hand-off is shared and can outlive the processor, so its callbacks reach the processor
    // only through a guarded pointer.
    QPointer<MeetingTranscriptionJobProcessor> self(this);
    MeetingRaceOperation<MeetingNoValue> delivering = [handoff, segments, delivery, quality, self,
                                                       id](MeetingCancelToken token) {
        MeetingHandingOff::SessionStarted started = [self, id](const QString &session) {
            if (self)
                self->relaySessionBound(id, session);
        };
        MeetingHandingOff::ApprovalWaitChanged approval = [self, id](bool waiting) {
            if (self)
                self->applyApprovalState(id, waiting);
        };
        return awaitNoValue(handoff->deliverNotes(segments, delivery, quality, std::move(started),
                                                  std::move(approval), std::move(token)));
    };
    // The watcher ends only by throwing, so a value from the race can only come from the delivery.
    MeetingRaceOperation<MeetingNoValue> watching = [self, id](MeetingCancelToken token) {
        return self->watchNotesDeadline(id, std::move(token));
    };
    QCoro::Task<MeetingNoValue> racing =
            raceFirstResult<MeetingNoValue>(std::move(delivering), std::move(watching), cancel);
    co_await std::move(racing);
    // If the job was cancelled while the delivery was finishing, it must not be marked done: the
    // transport worker still has to remove it.
    throwIfCancelled(cancel);
    store().markDone(id);
    if (m_configuration.onProgress)
        m_configuration.onProgress(id, MeetingBackgroundUpdate::notesReady());
}

MeetingTranscriptionJobProcessor::NotesDeadlineStatus
MeetingTranscriptionJobProcessor::notesDeadlineStatus(const QString &id)
{
    const std::optional<MeetingJobRecord> record = lookUp(id);
    // The state and the remaining time are read in one step without a wait between them, so the
    // two belong together.
    return {record && record->state == State::waitingForApproval, store().remainingStageTime(id)};
}

QCoro::Task<MeetingNoValue>
MeetingTranscriptionJobProcessor::watchNotesDeadline(QString id, MeetingCancelToken cancel)
{
    QPointer<MeetingTranscriptionJobProcessor> self(this);
    // A copy, so the sleep function is there even if the processor is destroyed while the watcher
    // waits.
    const Sleep sleep = m_configuration.sleep;
    for (;;) {
        throwIfCancelled(cancel);
        if (!self)
            throw MeetingCancellationError();
        const NotesDeadlineStatus status = self->notesDeadlineStatus(id);
        // Looks at least once a second, because an approval can begin or end at any time. While
        // approval is awaited the deadline is not applied, so a person's slow answer does not fail
        // the job.
        double wait = 1;
        if (!status.waitingForApproval) {
            // Outside an approval wait, a missing remaining time counts as expired.
            if (!status.remaining || *status.remaining <= 0)
                throw ProcessingError::stageTimedOut(State::generatingNotes);
            // With 0.4 seconds left it sleeps only 0.4, so the timeout is noticed soon after the
            // deadline and not up to a second late.
            wait = std::min(*status.remaining, 1.0);
        }
        QCoro::Task<> waiting = sleep(wait, cancel);
        co_await std::move(waiting);
    }
}

void MeetingTranscriptionJobProcessor::relaySessionBound(const QString &id,
                                                         const QString &sessionID)
{
    // The hand-off may report late. A session for a job that is cancelling, finished or deleted is
    // not passed on.
    const std::optional<MeetingJobRecord> record = lookUp(id);
    if (!record || !notesStageJobStates().contains(record->state))
        return;
    if (m_configuration.onSessionBound)
        m_configuration.onSessionBound(id, sessionID);
}

void MeetingTranscriptionJobProcessor::applyApprovalState(const QString &id, bool waiting)
{
    // Without this test a late report could put a job that is being cancelled back into a notes
    // state.
    const std::optional<MeetingJobRecord> record = lookUp(id);
    if (!record || !notesStageJobStates().contains(record->state))
        return;
    // A refusal by the store is logged and not thrown into the hand-off that made the call, so the
    // delivery itself goes on.
    try {
        if (waiting)
            store().markWaitingForApproval(id);
        else
            store().markGeneratingNotes(id);
    } catch (const std::exception &error) {
        logError(QStringLiteral("approval state update failed id=%1 err=%2")
                         .arg(id, safeErrorDescription(error)));
        return;
    }
    publishState(id);
}

} // namespace vantor::meeting

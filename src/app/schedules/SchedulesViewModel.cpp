/*
 * Keeps the state of the schedules page in step with the engine: records are read through a shared
 * DaemonClient, stored by setters that emit the change signals, and altered by create, update,
 * toggle and delete calls that reload the list on success. The operations are QCoro coroutines
 * that can overlap wherever they wait, so they keep the model as a QPointer and test it before
 * touching it again. Overlapping calls of load are merged into one run, while overlapping calls of
 * loadSessions all go out and outdated answers are dropped. A separate loop, runEvents, takes
 * engine events one by one, patches session titles and reloads the sessions when a run of the
 * selected schedule ends.
 */
#include "app/schedules/SchedulesViewModel.h"

#include "app/schedules/CronPattern.h"
#include "design/feedback/ErrorPresenter.h"

#include "engine/streams/EventStreamClient.h"
#include "platform/AsyncGate.h"
#include "platform/ClockSleep.h"
#include "platform/Error.h"
#include "platform/Log.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace vantor::app {

VANTOR_DEFINE_LOG(schedulesLog, "schedules")

// Helpers under a name of their own: the module compiles in batches.
namespace schedules_detail {
namespace {

// A read that ran as a task of its own: its value, or what it threw.
template<typename T>
struct Settled
{
    // Once settle has returned, one of the two is set: the value on success, the failure
    // otherwise. Callers rely on this and dereference `value` without a test after finding
    // `failure` null.
    std::optional<T> value;
    std::exception_ptr failure;
};

// Runs one read to its end, its failure kept rather than thrown. Each read
// holds the client itself, so a read left behind by a load that gave up (the
// schedules read failed) can finish safely on its own.
template<typename T, typename Read>
QCoro::Task<Settled<T>> settle(std::shared_ptr<DaemonClient> client, Read read)
{
    // `client` and `read` are parameters of the coroutine and so live in its frame. That keeps the
    // client and whatever the read captured alive until the read ends, even when nobody awaits the
    // result any more.
    Settled<T> out;
    try {
        QCoro::Task<T> reading = read(*client);
        out.value = co_await reading;
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}

// What a change that failed says: what failed (`what`, its %1 the reason),
// and why: the engine's own words when it gave a reason ("cannot store the
// schedule"), else the words of the failure's kind (the engine not running,
// the network down).
QString changeFailure(const QString &what, const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind an exception_ptr is found out. The pointer must not be
    // null, so callers come here only after testing their failure.
    QString reason;
    try {
        std::rethrow_exception(failure);
    } catch (const DaemonClientError &error) {
        reason = error.text().trimmed();
    } catch (...) {
    }
    // Covers three cases: another exception type, an engine error without text, and one whose text
    // was only white space and was trimmed away.
    if (reason.isEmpty())
        reason = design::ErrorPresenter::present(failure).title;
    return what.arg(reason);
}

QCoro::Task<Settled<QList<Schedule>>> readSchedules(std::shared_ptr<DaemonClient> client)
{
    // This function is no coroutine itself: it hands back the task of settle, which QCoro starts
    // at once. The request is therefore under way before the caller awaits anything, which is what
    // lets loadOnce run its reads side by side.
    return settle<QList<Schedule>>(std::move(client),
                                   [](DaemonClient &c) { return c.listSchedules(); });
}

QCoro::Task<Settled<QList<DaemonAgent>>> readAgents(std::shared_ptr<DaemonClient> client)
{
    return settle<QList<DaemonAgent>>(std::move(client),
                                      [](DaemonClient &c) { return c.listAgents(); });
}

QCoro::Task<Settled<DaemonStatus>> readStatus(std::shared_ptr<DaemonClient> client)
{
    return settle<DaemonStatus>(std::move(client), [](DaemonClient &c) { return c.status(); });
}

QCoro::Task<Settled<QList<DaemonSession>>>
readScheduleSessions(std::shared_ptr<DaemonClient> client, QString id, std::optional<QString> agent)
{
    // The closure owns `id` and `agent`, so they outlast the caller's variables. It moves them out
    // when called and can serve a single call; settle makes exactly one.
    return settle<QList<DaemonSession>>(
            std::move(client),
            [id = std::move(id), agent = std::move(agent)](DaemonClient &c) mutable {
                return c.listScheduleSessions(std::move(id), std::move(agent));
            });
}

bool isRunEndPhase(const QString &phase)
{
    // The comparison is exact and case-sensitive. Any other phase counts as a run still going on,
    // and handleEvent ignores it.
    return phase == u"succeeded" || phase == u"partial" || phase == u"failed";
}

bool codePointLess(const QString &a, const QString &b)
{
    // QString compares UTF-16 code units; by code point a supplementary
    // character sorts after every character of the basic plane.
    const QList<uint> left = a.toUcs4();
    // For example U+1F600 is stored as D83D DE00, so by code unit it would sort before U+FF5E; by
    // code point it sorts after it. The order knows no locale or case rules: "Zoe" comes before
    // "anna", as Z is 0x5A and a is 0x61.
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

// A stable sort that moves positions rather than the records themselves.
template<typename T, typename Less>
QList<T> stablySorted(QList<T> items, Less less)
{
    // Holds indexes into `items`. With the keys 5, 3, 5 it starts as 0, 1, 2 and ends as 1, 0, 2:
    // the two fives keep their order.
    std::vector<qsizetype> order(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        order[size_t(i)] = i;
    // `less` must be a strict weak ordering. The items stay in place during the sort, so the
    // indexes remain valid throughout.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return less(items[a], items[b]); });
    QList<T> out;
    out.reserve(items.size());
    // `order` is a permutation, so each item is moved out exactly once. `items` is this function's
    // own copy-on-write value, so emptying its records leaves a list the caller still shares
    // untouched.
    for (const qsizetype i : order)
        out.append(std::move(items[i]));
    return out;
}

QVariant optionalText(const std::optional<QString> &text)
{
    // An invalid QVariant reaches QML as undefined, which lets a view tell "no text" from a text
    // that is set but empty.
    return text ? QVariant(*text) : QVariant();
}

// A QML value that is a text, or none for null and undefined.
std::optional<QString> textOrNone(const QVariant &value)
{
    // Only a missing value becomes none. An empty string is a valid value and is passed on as an
    // empty text.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace
} // namespace schedules_detail

// ---- Construction.

SchedulesViewModel::SchedulesViewModel(QObject *parent)
    : SchedulesViewModel(std::make_shared<DaemonClient>(engine::enginePort()),
                         platform::Clock::system(), parent)
{
}

// The clock is kept by reference, and the event loop holds the same reference and may still be
// running after the model is gone. The clock must therefore outlive both the model and its loops.
SchedulesViewModel::SchedulesViewModel(std::shared_ptr<DaemonClient> client, platform::Clock &clock,
                                       QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_clock(clock)
{
}

// The QPointers held by the coroutines are cleared later, in ~QObject, so a loop that is ended
// from here still sees a non-null model. The way out of runEvents must therefore not touch `self`
// after its break.
SchedulesViewModel::~SchedulesViewModel()
{
    // The model owns its subscription: nothing listens for it any more, and
    // a loop waiting for events ends here.
    if (m_eventTask)
        m_eventTask->stop();
    // The list holds weak pointers: a loop owns its task through its own parameter, so a task that
    // cannot be locked has no loop left to end.
    for (const std::weak_ptr<SchedulesEventTask> &cancelled : m_cancelledTasks)
        if (const std::shared_ptr<SchedulesEventTask> task = cancelled.lock())
            task->stop();
}

// ---- Properties: a flag or optional text written with its own value
// notifies nobody.

void SchedulesViewModel::setSchedules(QList<Schedule> schedules)
{
    // A reload that brings back the same records emits nothing, so views do not rebuild their list
    // for it.
    if (schedules == m_schedules)
        return;
    m_schedules = std::move(schedules);
    Q_EMIT schedulesChanged();
}

void SchedulesViewModel::setAgents(QList<DaemonAgent> agents)
{
    // Unlike the schedules, agents are not compared first: each successful load emits
    // agentsChanged, even if the agents are the same.
    m_agents = std::move(agents);
    Q_EMIT agentsChanged();
}

void SchedulesViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void SchedulesViewModel::setSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
}

void SchedulesViewModel::setError(std::optional<QString> error)
{
    if (error == m_error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void SchedulesViewModel::setFailure(const QString &text, const std::exception_ptr &failure)
{
    // Use this rather than setError when errorPresentation should be able to find the exception
    // behind the text.
    setError(m_failure.keep(text, failure));
}

void SchedulesViewModel::setLoadFailure(std::optional<QString> failure)
{
    if (failure == m_loadFailure)
        return;
    m_loadFailure = std::move(failure);
    Q_EMIT loadFailureChanged();
}

void SchedulesViewModel::setSaveMessage(std::optional<QString> message)
{
    if (message == m_saveMessage)
        return;
    m_saveMessage = std::move(message);
    Q_EMIT saveMessageChanged();
}

void SchedulesViewModel::setSelectedScheduleID(std::optional<QString> id)
{
    if (id == m_selectedScheduleID)
        return;
    m_selectedScheduleID = std::move(id);
    Q_EMIT selectedScheduleIDChanged();
}

void SchedulesViewModel::setSelectedScheduleIDText(const QString &id)
{
    // Counterpart of selectedScheduleIDText, which gives the empty text for no selection. Both
    // directions must agree, or QML writing back what it read would change the selection.
    setSelectedScheduleID(id.isEmpty() ? std::nullopt : std::optional(id));
}

void SchedulesViewModel::setSessions(QList<DaemonSession> sessions)
{
    // Emits even for an equal list. That is why callers that only want to clear the list first
    // check that it is not empty.
    m_sessions = std::move(sessions);
    Q_EMIT sessionsChanged();
}

void SchedulesViewModel::setLoadingSessions(bool loading)
{
    if (loading == m_isLoadingSessions)
        return;
    m_isLoadingSessions = loading;
    Q_EMIT isLoadingSessionsChanged();
}

void SchedulesViewModel::setSessionsError(std::optional<QString> error)
{
    if (error == m_sessionsError)
        return;
    m_sessionsError = std::move(error);
    Q_EMIT sessionsErrorChanged();
}

void SchedulesViewModel::setSupportsBroadcastGate(bool supported)
{
    if (supported == m_supportsBroadcastGate)
        return;
    m_supportsBroadcastGate = supported;
    Q_EMIT supportsBroadcastGateChanged();
}

void SchedulesViewModel::setSupportsScheduleSessionFilter(bool supported)
{
    if (supported == m_supportsScheduleSessionFilter)
        return;
    m_supportsScheduleSessionFilter = supported;
    Q_EMIT supportsScheduleSessionFilterChanged();
}

// ---- Sorting and selection.

QList<Schedule> SchedulesViewModel::sortedSchedules(QList<Schedule> schedules)
{
    // Oldest first also decides the fallback of repairSelection, which takes the first entry.
    return schedules_detail::stablySorted(
            std::move(schedules),
            [](const Schedule &a, const Schedule &b) { return a.createdAt < b.createdAt; });
}

QList<DaemonAgent> SchedulesViewModel::sortedAgents(QList<DaemonAgent> agents)
{
    return schedules_detail::stablySorted(
            std::move(agents), [](const DaemonAgent &a, const DaemonAgent &b) {
                return schedules_detail::codePointLess(a.name, b.name);
            });
}

std::optional<Schedule> SchedulesViewModel::scheduleWithID(const QString &id) const
{
    // Returns a copy, so the caller may keep it across a wait while a load replaces m_schedules.
    for (const Schedule &schedule : m_schedules)
        if (schedule.id == id)
            return schedule;
    return std::nullopt;
}

void SchedulesViewModel::repairSelection()
{
    // A selection that is still listed stays. With A, B, C listed and B selected, deleting B moves
    // the selection to A; an emptied list clears it. Must run after the new schedules are stored,
    // since it looks the id up there.
    if (m_selectedScheduleID && scheduleWithID(*m_selectedScheduleID))
        return;
    setSelectedScheduleID(m_schedules.isEmpty() ? std::nullopt
                                                : std::optional(m_schedules.first().id));
}

// ---- Load.

QCoro::Task<> SchedulesViewModel::load()
{
    if (m_isLoading) {
        // The running load goes round once more and this caller waits for
        // that round: a reload asked for after a change must see it.
        m_reloadRequested = true;
        // The local copy keeps the gate alive while waiting, even if the model is destroyed
        // meanwhile. Nothing of the model is touched after the wait.
        const std::shared_ptr<platform::AsyncGate> finished = m_loadFinished;
        if (finished)
            co_await *finished;
        co_return;
    }
    // Set before the first wait, so a second call sees the flag and joins this run instead of
    // starting its own.
    setLoading(true);
    const auto finished = std::make_shared<platform::AsyncGate>();
    m_loadFinished = finished;
    // Tied to this scope, so the gate opens however the coroutine ends, including when the model
    // is gone. As the opener is destroyed after the last statement, isLoading is already false by
    // the time waiting callers go on.
    const platform::AsyncGateOpener opener {finished};
    QPointer<SchedulesViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    do {
        // Cleared before the pass, not after it, so that a request arriving during the pass is
        // kept. If two callers ask during the first pass, one second pass serves both; a request
        // during the second pass leads to a third, and all of them wait for the whole run.
        self->m_reloadRequested = false;
        QCoro::Task<> pass = loadOnce(self, client);
        co_await pass;
    } while (self && self->m_reloadRequested);
    if (self)
        self->setLoading(false);
}

QCoro::Task<> SchedulesViewModel::loadOnce(QPointer<SchedulesViewModel> self,
                                           std::shared_ptr<DaemonClient> client)
{
    using namespace schedules_detail;
    // All three start now and run side by side; they are taken in this order.
    QCoro::Task<Settled<QList<Schedule>>> schedulesRead = readSchedules(client);
    QCoro::Task<Settled<QList<DaemonAgent>>> agentsRead = readAgents(client);
    QCoro::Task<Settled<DaemonStatus>> statusRead = readStatus(client);

    // The schedules are awaited first because they decide the pass: without them nothing is
    // published, and there is no point in waiting for the other two.
    Settled<QList<Schedule>> schedules = co_await schedulesRead;
    if (!self)
        co_return;
    // On this path the lists, the capability flags and the selection stay as the last successful
    // load left them. A cancelled request is not reported as a failure.
    if (schedules.failure) {
        // The other two reads finish on their own and are not used.
        if (!isCancelledRequest(schedules.failure)) {
            self->setFailure(
                    qtTrId("Failed to load schedules: %@").arg(describeError(schedules.failure)),
                    schedules.failure);
            // Kept apart from `error`, which the page clears after showing it: loadFailure stays
            // until a load has read the list.
            self->setLoadFailure(
                    changeFailure(qtTrId("Failed to load schedules: %@"), schedules.failure));
        }
        co_return;
    }
    Settled<QList<DaemonAgent>> agents = co_await agentsRead;
    if (!self)
        co_return;
    // Agents are secondary: a failed read is logged, and the list is published as empty while the
    // schedules still appear.
    if (agents.failure)
        qCInfo(schedulesLog).noquote()
                << "schedules: agents read failed:" << describeError(agents.failure);
    Settled<DaemonStatus> status = co_await statusRead;
    if (!self)
        co_return;
    if (status.failure)
        qCInfo(schedulesLog).noquote()
                << "schedules: status read failed:" << describeError(status.failure);

    // Without a status the capability counts as absent, so a failed status read turns both flags
    // off until a later load succeeds.
    self->setSupportsBroadcastGate(
            status.value
            && status.value->hasCapability(QString::fromLatin1(broadcastGateCapability)));
    self->setSupportsScheduleSessionFilter(
            status.value
            && status.value->hasCapability(QString::fromLatin1(sessionFilterCapability)));
    self->setLoadFailure(std::nullopt);
    // The schedules are stored before repairSelection, which searches them. `value` is set here
    // because the failure case has already returned.
    self->setSchedules(sortedSchedules(std::move(*schedules.value)));
    self->setAgents(sortedAgents(agents.value.value_or(QList<DaemonAgent> {})));
    self->repairSelection();
    // Sessions cannot be read per schedule without this capability, so what an earlier load showed
    // is dropped along with its error and owner id.
    if (!self->m_supportsScheduleSessionFilter) {
        if (!self->m_sessions.isEmpty())
            self->setSessions({});
        self->setSessionsError(std::nullopt);
        self->m_sessionsScheduleID.reset();
    }
}

// ---- Sessions.

QCoro::Task<> SchedulesViewModel::loadSessions()
{
    using namespace schedules_detail;
    // Stays empty when the capability is missing, nothing is selected, or the selected id is no
    // longer listed. In all three cases the session state is reset and the engine is not asked.
    std::optional<Schedule> target;
    if (m_supportsScheduleSessionFilter && m_selectedScheduleID)
        target = scheduleWithID(*m_selectedScheduleID);
    if (!target) {
        if (!m_sessions.isEmpty())
            setSessions({});
        setSessionsError(std::nullopt);
        m_sessionsScheduleID.reset();
        setLoadingSessions(false);
        co_return;
    }
    // Reloading the same schedule keeps its list visible meanwhile.
    if (m_sessionsScheduleID != target->id && !m_sessions.isEmpty())
        setSessions({});
    // Remembers whose sessions the list shows, so that the next call can tell a reload from a
    // change of schedule. With no id stored, the test above counts as a change.
    m_sessionsScheduleID = target->id;
    // Stamps this call. If the same schedule is loaded twice and the first answer comes late, its
    // stamp no longer matches and it is dropped. If the selection has moved from A to B without a
    // new load, the stamp still matches, and the comparison with the selected id drops the answer
    // for A.
    const QUuid generation = QUuid::createUuid();
    m_sessionsLoadGeneration = generation;
    setLoadingSessions(true);
    setSessionsError(std::nullopt);

    QPointer<SchedulesViewModel> self(this);
    const QString targetID = target->id;
    std::optional<QString> agent;
    // A schedule with an empty agent is read without naming an agent, rather than with an empty
    // name.
    if (!target->agent.isEmpty())
        agent = target->agent;
    QCoro::Task<Settled<QList<DaemonSession>>> reading =
            readScheduleSessions(m_client, targetID, std::move(agent));
    Settled<QList<DaemonSession>> result = co_await reading;
    if (!self)
        co_return;
    // A newer load, or another selection, decides the state.
    if (self->m_sessionsLoadGeneration != generation || self->m_selectedScheduleID != targetID)
        co_return;
    if (result.failure) {
        if (isCancelledRequest(result.failure))
            co_return;
        // Sessions kept visible during a reload are removed here, so the error does not stand
        // beside a list that could not be refreshed.
        self->setSessions({});
        self->setSessionsError(
                qtTrId("Schedules.SessionsLoadFailed").arg(describeError(result.failure)));
        self->setLoadingSessions(false);
        co_return;
    }
    self->setSessions(std::move(*result.value));
    self->setLoadingSessions(false);
}

// ---- Changes.

QCoro::Task<std::optional<Schedule>>
SchedulesViewModel::createSchedule(CreateScheduleRequest request)
{
    // A cron text cron cannot read never reaches the engine.
    if (const QString why = CronPattern::syntaxError(request.cron); !why.isEmpty()) {
        // Reported through `error` like an engine failure, but before isSaving is set, so the page
        // sees no saving phase.
        setError(why);
        co_return std::nullopt;
    }
    // The closure shares ownership of the client, so a request under way can finish although the
    // model has been destroyed.
    const std::shared_ptr<DaemonClient> client = m_client;
    // Tasks are named before they are awaited: GCC 12 mishandles
    // temporaries in co_await expressions.
    QCoro::Task<std::optional<Schedule>> saving = saveThenReload(
            [client, request = std::move(request)]() mutable {
                return client->createSchedule(std::move(request));
            },
            qtTrId("Schedule created"),
            //% "Couldn't create the schedule: %1"
            qtTrId("Schedules.CreateFailed"));
    co_return co_await saving;
}

QCoro::Task<bool> SchedulesViewModel::updateSchedule(QString id, UpdateScheduleRequest request)
{
    // A request without a cron text has nothing to check and goes straight to the save.
    if (request.cron) {
        if (const QString why = CronPattern::syntaxError(*request.cron); !why.isEmpty()) {
            setError(why);
            co_return false;
        }
    }
    const std::shared_ptr<DaemonClient> client = m_client;
    QCoro::Task<std::optional<Schedule>> saving = saveThenReload(
            [client, id = std::move(id), request = std::move(request)]() mutable {
                return client->updateSchedule(std::move(id), std::move(request));
            },
            qtTrId("Schedule updated"),
            //% "Couldn't save the schedule: %1"
            qtTrId("Schedules.UpdateFailed"));
    // True means the engine accepted the change; whether the reload that followed succeeded does
    // not alter it.
    co_return (co_await saving).has_value();
}

// A create or an update: one at a time, and `isSaving` stays set until the
// list that holds the saved schedule has been read again.
QCoro::Task<std::optional<Schedule>>
SchedulesViewModel::saveThenReload(std::function<QCoro::Task<Schedule>()> save,
                                   QString savedMessage, QString failedText)
{
    // A refused call leaves no message: the caller just gets an empty result. QCoro starts a
    // coroutine at once, so of two calls made in a row the first has set the flag before the
    // second gets here.
    if (m_isSaving)
        co_return std::nullopt;
    setSaving(true);
    QPointer<SchedulesViewModel> self(this);
    std::optional<Schedule> saved;
    std::exception_ptr failure;
    // Only the engine's call is inside the try, so nothing thrown later could be taken for a
    // failed save.
    try {
        QCoro::Task<Schedule> saving = save();
        saved = co_await saving;
    } catch (...) {
        failure = std::current_exception();
    }
    // The engine's answer is still returned when the model is gone: the saved schedule, or an
    // empty result if the call failed.
    if (!self)
        co_return saved;
    if (failure) {
        self->setError(schedules_detail::changeFailure(failedText, failure));
        self->setSaving(false);
        co_return std::nullopt;
    }
    self->setSaveMessage(savedMessage);
    // If a load is already running, this waits for that one and a further round. The list is thus
    // read after the save, not by a request sent before it.
    QCoro::Task<> reloading = self->load();
    co_await reloading;
    if (self)
        self->setSaving(false);
    // Returned even if the reload failed, because the schedule exists in the engine by then. load
    // reports its own failure.
    co_return saved;
}

// Flips the flag of the record it is given, not the engine's current one. With `enabled` true the
// request carries false, and a failure is worded as a failed pause; with false it is the reverse.
// It does not use isSaving, and success sets no saveMessage.
QCoro::Task<bool> SchedulesViewModel::toggleSchedule(Schedule schedule)
{
    QPointer<SchedulesViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    UpdateScheduleRequest request;
    request.enabled = !schedule.enabled;
    std::exception_ptr failure;
    try {
        QCoro::Task<Schedule> updating = client->updateSchedule(schedule.id, request);
        co_await updating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return !failure;
    if (failure) {
        //% "Couldn't pause the schedule: %1"
        const QString pauseFailed = qtTrId("Schedules.PauseFailed");
        //% "Couldn't resume the schedule: %1"
        const QString resumeFailed = qtTrId("Schedules.ResumeFailed");
        self->setError(schedules_detail::changeFailure(
                schedule.enabled ? pauseFailed : resumeFailed, failure));
        co_return false;
    }
    QCoro::Task<> reloading = self->load();
    co_await reloading;
    co_return true;
}

QCoro::Task<bool> SchedulesViewModel::deleteSchedule(QString id)
{
    // Taken before the first wait, as `this` may be destroyed during it. After the wait the model
    // is reached through `self` alone.
    QPointer<SchedulesViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = client->deleteSchedule(std::move(id));
        co_await deleting;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return !failure;
    if (failure) {
        //% "Couldn't delete the schedule: %1"
        self->setError(schedules_detail::changeFailure(qtTrId("Schedules.DeleteFailed"), failure));
        co_return false;
    }
    self->setSaveMessage(qtTrId("Schedule deleted"));
    QCoro::Task<> reloading = self->load();
    co_await reloading;
    co_return true;
}

// ---- Engine events.

void SchedulesViewModel::startEventSubscription(EventStreamClient &stream)
{
    // The old subscription is detached before the new one is made, so m_eventTask refers to at
    // most one live task.
    if (m_eventTask)
        cancelTask(std::exchange(m_eventTask, nullptr));
    // Subscribed now, so nothing broadcast after this call is missed. The
    // model owns the subscription: it ends when the model goes.
    auto task = EventSubscriptionTask::subscribe(stream, this);
    // Stored before the loop starts, because runEvents runs at once up to its first wait. The
    // returned task is dropped on purpose: the loop goes on by itself and holds its own share of
    // the subscription.
    m_eventTask = task;
    runEvents(QPointer(this), std::move(task), m_clock);
}

void SchedulesViewModel::startEventSubscription(QObject *stream)
{
    // Null or an object of another type is ignored, and a subscription that is already running
    // then stays in place.
    if (auto *client = qobject_cast<EventStreamClient *>(stream))
        startEventSubscription(*client);
}

void SchedulesViewModel::cancelEventSubscription()
{
    // The exchange clears the member first, so a repeated call finds nothing and does nothing.
    if (std::shared_ptr<SchedulesEventTask> task = std::exchange(m_eventTask, nullptr))
        cancelTask(std::move(task));
}

void SchedulesViewModel::cancelTask(std::shared_ptr<SchedulesEventTask> task)
{
    // Its loop ends from the event loop; until then the model keeps a way to
    // end it here if the model goes first (the application quitting, when
    // the event loop does not come back).
    task->cancel();
    // Dropping the entries of finished loops keeps the list from growing when the page subscribes
    // again and again.
    std::erase_if(m_cancelledTasks, [](const auto &cancelled) { return cancelled.expired(); });
    m_cancelledTasks.push_back(task);
}

QCoro::Task<> SchedulesViewModel::runEvents(QPointer<SchedulesViewModel> self,
                                            std::shared_ptr<SchedulesEventTask> task,
                                            platform::Clock &clock)
{
    bool streamEnded = false;
    while (true) {
        // The next event is asked for only when the previous one has been handled. After a run's
        // end that includes the pause and the sessions reload, so events are handled strictly in
        // order.
        QCoro::Task<std::optional<DaemonEvent>> next = EventSubscriptionTask::next(task);
        std::optional<DaemonEvent> event = co_await next;
        if (!event || task->isCancelled()) {
            // True only if the stream ran out by itself. A cancelled task gives false, whether it
            // returned no event or one that came too late and is dropped.
            streamEnded = !event && !task->isCancelled();
            break;
        }
        // A model that is gone skips the event; the stream may still end.
        if (!self)
            continue;
        QCoro::Task<> handling = handleEvent(self, task, clock, std::move(*event));
        co_await handling;
        if (self)
            Q_EMIT self->engineEventHandled();
    }
    // Reached on both ways out, whether or not the model still exists; nothing here uses `self`.
    task->finish(streamEnded);
}

QCoro::Task<> SchedulesViewModel::handleEvent(QPointer<SchedulesViewModel> self,
                                              std::shared_ptr<SchedulesEventTask> task,
                                              platform::Clock &clock, DaemonEvent event)
{
    using namespace schedules_detail;
    // `self` is used without a test up to the pause. That holds because runEvents checks it right
    // before the call and the coroutine starts without suspending; a wait added above the pause
    // would need a new test.
    if (const auto *renamed = std::get_if<DaemonEvent::SessionTitleUpdated>(&event.value)) {
        QList<DaemonSession> &sessions = self->m_sessions;
        for (qsizetype i = 0; i < sessions.size(); ++i) {
            if (sessions[i].id == renamed->sessionID) {
                sessions[i] = sessions[i].withTitle(renamed->title);
                // The loop ends right after the signal, so `sessions` is not used again if a slot
                // has changed the list. A session that is not listed causes no signal.
                Q_EMIT self->sessionsChanged();
                break;
            }
        }
        co_return;
    }
    const auto *run = std::get_if<DaemonEvent::ScheduleRun>(&event.value);
    // Without a selection the comparison is unequal too, so a run's end is then ignored.
    if (!run || !isRunEndPhase(run->phase) || self->m_selectedScheduleID != run->scheduleID)
        co_return;
    // The engine writes the run's session just after announcing its end.
    platform::ClockSleep pause(clock, runEndReloadDelayMs);
    co_await pause;
    // During the 200 ms the subscription may be cancelled or the model destroyed. loadSessions
    // then reads the selection as it stands now, which may be another schedule than the one that
    // ended.
    if (task->isCancelled() || !self)
        co_return;
    QCoro::Task<> reloading = self->loadSessions();
    co_await reloading;
}

// ---- For the views.

void SchedulesViewModel::startLoad()
{
    // Dropping the returned task does not stop the work: a QCoro coroutine keeps running until it
    // ends. The same holds for the other start functions, whose outcome reaches the views through
    // the properties.
    load();
}

void SchedulesViewModel::startLoadSessions()
{
    loadSessions();
}

void SchedulesViewModel::startCreateSchedule(const QVariant &agent, const QString &cron,
                                             const QString &prompt, bool stateful,
                                             const QVariant &broadcast)
{
    CreateScheduleRequest request;
    // Null or undefined leaves the agent out, while an empty text from the view is sent as an
    // empty text.
    request.agent = schedules_detail::textOrNone(agent);
    request.cron = cron;
    request.prompt = prompt;
    request.stateful = stateful;
    request.broadcast = schedules_detail::textOrNone(broadcast);
    createSchedule(std::move(request));
}

void SchedulesViewModel::startUpdateSchedule(const QString &id, const QString &cron,
                                             const QString &prompt, bool stateful,
                                             const QVariant &broadcast)
{
    // There is no agent parameter here, and `enabled` is not assigned: pausing and resuming go
    // through toggleSchedule.
    UpdateScheduleRequest request;
    request.cron = cron;
    request.prompt = prompt;
    request.stateful = stateful;
    request.broadcast = schedules_detail::textOrNone(broadcast);
    updateSchedule(id, std::move(request));
}

void SchedulesViewModel::startToggleSchedule(const QString &id)
{
    // An id that is no longer listed is ignored without a message. The record is copied into the
    // coroutine's frame, so it outlasts this local optional.
    if (const std::optional<Schedule> schedule = scheduleWithID(id))
        toggleSchedule(*schedule);
}

void SchedulesViewModel::startDeleteSchedule(const QString &id)
{
    deleteSchedule(id);
}

QVariant SchedulesViewModel::errorForView() const
{
    return schedules_detail::optionalText(m_error);
}

QVariant SchedulesViewModel::saveMessageForView() const
{
    return schedules_detail::optionalText(m_saveMessage);
}

QVariant SchedulesViewModel::sessionsErrorForView() const
{
    return schedules_detail::optionalText(m_sessionsError);
}

} // namespace vantor::app

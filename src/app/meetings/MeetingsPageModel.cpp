/*
 * Feeds the Meetings page from two sources: the controller's phase decides the header, and the job
 * store's records become the rows. Changes in either lead to rebuildRows(), which works out the
 * whole list again, while refresh() re-reads whether capture is available. The page's buttons go
 * the other way: trigger() checks the action against the job's present state, then runs a
 * replaceable callback or opens the confirmation. The model does not edit rows after an action; it
 * waits for the store or the controller to signal.
 */
#include "app/meetings/MeetingsPageModel.h"

#include "core/Capabilities.h"
#include "core/DateSkeleton.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingService.h"
#include "meeting/control/MeetingStatusTexts.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/FileManager.h"

namespace vantor::app {

using meeting::MeetingController;
using meeting::MeetingJobRecord;
using meeting::MeetingJobState;
using meeting::MeetingTranscriptionJobStore;

namespace {

const char *meetingsToneName(MeetingJobRowLook::Tone tone)
{
    switch (tone) {
    case MeetingJobRowLook::Tone::accent:
        return "accent";
    case MeetingJobRowLook::Tone::destructive:
        return "destructive";
    case MeetingJobRowLook::Tone::secondary:
        return "secondary";
    case MeetingJobRowLook::Tone::success:
        return "success";
    }
    return "accent";
}

QString meetingsActionTitle(MeetingJobAction action)
{
    switch (action) {
    case MeetingJobAction::cancel:
        return qtTrId("Settings.Meetings.Jobs.Cancel.Action");
    case MeetingJobAction::remove:
        return qtTrId("Settings.Meetings.Jobs.Remove");
    case MeetingJobAction::retry:
        return qtTrId("Settings.Meetings.Jobs.Retry");
    case MeetingJobAction::retryCleanup:
        return qtTrId("Settings.Meetings.Jobs.RetryCleanup");
    }
    return {};
}

// The inverse of meetingJobActionName(), found by comparing with its results so that the names are
// spelled once. A new action has to join this list too, or trigger() ignores its button. The
// comparison minds case: "retry" is found, "Retry" is not.
std::optional<MeetingJobAction> meetingsActionFromName(const QString &name)
{
    for (MeetingJobAction action : {MeetingJobAction::cancel, MeetingJobAction::remove,
                                    MeetingJobAction::retry, MeetingJobAction::retryCleanup}) {
        if (meetingJobActionName(action) == name)
            return action;
    }
    return std::nullopt;
}

MeetingsPageModel::Actions applicationMeetingActions()
{
    MeetingsPageModel::Actions actions;
    // Through the meeting service, which connects the job pipeline first.
    actions.cancel = [](const QString &id) {
        meeting::MeetingService::shared().cancelMeetingJob(id);
    };
    actions.retry = [](const QString &id) {
        meeting::MeetingService::shared().retryMeetingJob(id);
    };
    actions.reveal = [](const QUrl &url, std::function<void()> failed) {
        // Expects a file URL: toLocalFile() gives an empty path for other schemes.
        platform::FileManager().revealFile(url.toLocalFile(), std::move(failed));
    };
    return actions;
}

} // namespace

// Starts from the struct's defaults (accent tone, progress and reveal shown, no actions), and each
// state sets only what differs. The actions are more than decoration: trigger() refuses whatever
// is not listed here for the job's state.
MeetingJobRowLook meetingJobRowLook(const MeetingJobRecord &job)
{
    using State = MeetingJobState;
    using Tone = MeetingJobRowLook::Tone;
    const QString working = u"waveform.badge.magnifyingglass"_qs;
    const QString failed = u"exclamationmark.triangle"_qs;
    MeetingJobRowLook look;
    switch (job.state) {
    // No actions in these two states: the row shows progress but offers no button until the job
    // moves on.
    case State::releasingCapture:
    case State::sealing:
        look.icon = working;
        break;
    case State::queued:
    case State::uploading:
    case State::transcribing:
    case State::generatingNotes:
    case State::waitingForApproval:
        look.icon = working;
        look.actions = {MeetingJobAction::cancel};
        break;
    case State::sealingFailed:
        look.icon = failed;
        look.tone = Tone::destructive;
        look.showsProgress = false;
        look.actions = {MeetingJobAction::remove};
        break;
    case State::cancelling:
        look.icon = u"xmark.circle"_qs;
        look.tone = Tone::secondary;
        // Without an error the cancellation is still running and there is nothing to press. Once
        // an error is recorded, the person can ask for the clean-up again.
        if (job.lastError)
            look.actions = {MeetingJobAction::retryCleanup};
        break;
    case State::done:
        look.icon = u"checkmark.circle"_qs;
        look.tone = Tone::success;
        look.showsProgress = false;
        // Hides the button and also makes showInFileManager() refuse a finished job.
        look.showsReveal = false;
        break;
    case State::retryableFailed:
        look.icon = failed;
        look.tone = Tone::destructive;
        look.showsProgress = false;
        // rebuildRows() keeps this order, so retry comes before remove in the row.
        look.actions = {MeetingJobAction::retry, MeetingJobAction::remove};
        break;
    }
    return look;
}

QString meetingJobActionName(MeetingJobAction action)
{
    switch (action) {
    case MeetingJobAction::cancel:
        return u"cancel"_qs;
    case MeetingJobAction::remove:
        return u"remove"_qs;
    case MeetingJobAction::retry:
        return u"retry"_qs;
    case MeetingJobAction::retryCleanup:
        return u"retryCleanup"_qs;
    }
    return {};
}

MeetingsPageModel::MeetingsPageModel(QObject *parent)
    : QObject(parent)
    , m_actions(applicationMeetingActions())
{
    // Null picks the shared objects. The first call runs rebuildRows() while there is no store
    // yet, which gives an empty list; the second fills it. refresh() then replaces the initial
    // "not available" with the gate's real answer.
    setController(nullptr);
    setJobStore(nullptr);
    refresh();
}

MeetingsPageModel::~MeetingsPageModel() = default;

MeetingController *MeetingsPageModel::controller() const
{
    return m_controller.data();
}

void MeetingsPageModel::setController(MeetingController *controller)
{
    // Null means the shared controller, not none. After construction m_controller is therefore
    // null only if the controller it pointed to has been destroyed, which the other methods check
    // for.
    if (!controller)
        controller = &MeetingController::shared();
    if (m_controller == controller)
        return;
    // Only this one connection is dropped, by its handle. On the first call the handle is still
    // empty and disconnecting it does nothing.
    disconnect(m_phaseConnection);
    m_controller = controller;
    m_phaseConnection = connect(controller, &MeetingController::phaseChanged, this, [this] {
        refresh();
        rebuildRows();
        // Emitted even if refresh() already did so: refresh() signals only when availability
        // changed, while the header's form depends on the phase as well.
        Q_EMIT headerChanged();
    });
    disconnect(m_startingConnection);
    // rebuildRows() leaves out the job that is being started, so the list has to be made again
    // when that job is set or cleared, even if no record changed.
    m_startingConnection = connect(controller, &MeetingController::startingJobChanged, this,
                                   &MeetingsPageModel::rebuildRows);
    Q_EMIT controllerChanged();
    Q_EMIT headerChanged();
    rebuildRows();
}

MeetingTranscriptionJobStore *MeetingsPageModel::jobStore() const
{
    return m_store.data();
}

void MeetingsPageModel::setJobStore(MeetingTranscriptionJobStore *store)
{
    if (!store)
        store = &meeting::MeetingService::shared().jobStore();
    if (m_store == store)
        return;
    disconnect(m_recordsConnection);
    m_store = store;
    m_recordsConnection = connect(store, &MeetingTranscriptionJobStore::recordsChanged, this,
                                  &MeetingsPageModel::rebuildRows);
    // The new store may already hold jobs, and it will not signal for those.
    rebuildRows();
}

void MeetingsPageModel::setActions(Actions actions)
{
    m_actions = std::move(actions);
}

void MeetingsPageModel::setCaptureProbe(std::function<bool()> probe)
{
    m_captureProbe = std::move(probe);
    refresh();
}

// Both idle and done read as "ready", so the page offers a new recording as soon as the last one
// is finished.
QString MeetingsPageModel::headerForm() const
{
    if (!m_controller)
        return u"ready"_qs;
    switch (m_controller->phase()) {
    case MeetingController::Phase::recording:
    case MeetingController::Phase::sealing:
    case MeetingController::Phase::finalizing:
        return u"status"_qs;
    case MeetingController::Phase::error:
        return u"failure"_qs;
    case MeetingController::Phase::idle:
    case MeetingController::Phase::done:
        break;
    }
    return u"ready"_qs;
}

QString MeetingsPageModel::failureReason() const
{
    // The controller can be used without a check here: headerForm() answers "failure" only when
    // there is one.
    return headerForm() == u"failure" ? m_controller->errorReason() : QString();
}

QString MeetingsPageModel::readyTitle() const
{
    // A failure outranks missing capture. readySubtitle() tests in the same order, so that the
    // title and the text below it speak of the same thing.
    if (headerForm() == u"failure")
        return qtTrId("Meeting recording failed");
    // Not "Ready" beside the reason it cannot start.
    if (!m_captureAvailable)
        return qtTrId("Meeting recording unavailable");
    return qtTrId("Ready to record");
}

QString MeetingsPageModel::readySubtitle() const
{
    if (headerForm() == u"failure")
        return failureReason();
    if (!m_captureAvailable) {
        // What is missing, and what the person can do about it: sentences
        // joined as the language joins them (no space after a full-width
        // stop in Japanese and Chinese).
        const auto join = [](const QString &first, const QString &next) {
            //% "%1 %2"
            //: Two sentences of one paragraph, the second after the first.
            return qtTrId("Meetings.Unavailable.SentenceJoin").arg(first, next);
        };
        // Builds two or three sentences from left to right: with a reason A, B, C become "A B" and
        // then "A B C", without one the result is "A C". Both parts go in with a single arg()
        // call, so a "%1" inside the reason is not taken for a placeholder.
        QString text = qtTrId("meeting.start.blocked.capture_unmet");
        if (!m_captureReason.isEmpty())
            text = join(text, m_captureReason);
        return join(text, qtTrId("Once it runs, open this page again."));
    }
    return qtTrId("Record a meeting and Vantor will create notes in Tasks.");
}

void MeetingsPageModel::refresh()
{
    // A probe that was set supplies only the yes or no; the gate still makes the status from it.
    // Without one, the gate uses the system probe.
    const CapabilityStatus status = m_captureProbe
            ? CapabilityGate::status(Capability::meetingCapture, m_captureProbe(), QString())
            : CapabilityGate::status(Capability::meetingCapture, CapabilityProbe::system());
    const bool available = status.isAvailable();
    const QString reason = status.unavailableReason.value_or(QString());
    // The reason is compared too: it is part of the subtitle and can change while capture stays
    // unavailable.
    if (available == m_captureAvailable && reason == m_captureReason)
        return;
    m_captureAvailable = available;
    m_captureReason = reason;
    Q_EMIT headerChanged();
}

void MeetingsPageModel::start()
{
    // Capture may have come or gone since the page was drawn. Asking again first means a refused
    // start also updates the header to say why.
    refresh();
    if (!m_captureAvailable || !m_controller)
        return;
    m_controller->startManualMeetingRecording();
}

void MeetingsPageModel::trigger(const QString &id, const QString &actionName)
{
    const std::optional<MeetingJobRecord> job = record(id);
    const std::optional<MeetingJobAction> action = meetingsActionFromName(actionName);
    // The pressed row may be older than the record, so the action is checked against the job's
    // state now. A "cancel" that arrives when the job is already done finds an empty action list
    // and does nothing.
    if (!job || !action || !meetingJobRowLook(*job).actions.contains(*action))
        return;
    switch (*action) {
    // Nothing is cancelled yet: the id only becomes the candidate, and confirmCancellation() does
    // the work.
    case MeetingJobAction::cancel:
    case MeetingJobAction::remove:
        setCandidate(id);
        break;
    case MeetingJobAction::retry:
        if (m_actions.retry)
            m_actions.retry(id);
        break;
    // The job is already being cancelled, so the cancel callback runs again without a second
    // confirmation.
    case MeetingJobAction::retryCleanup:
        if (m_actions.cancel)
            m_actions.cancel(id);
        break;
    }
}

void MeetingsPageModel::confirmCancellation()
{
    // A copy, because the callback may change the store at once. rebuildRows() could then clear
    // m_candidate while the id is still in use; the last setCandidate() does nothing in that case.
    const QString id = m_candidate;
    if (id.isEmpty())
        return;
    // Removing a failed job takes this path as well: both actions end in the same cancel callback.
    if (m_actions.cancel)
        m_actions.cancel(id);
    setCandidate({});
}

void MeetingsPageModel::dismissCancellation()
{
    setCandidate({});
}

void MeetingsPageModel::showInFileManager(const QString &id)
{
    const std::optional<MeetingJobRecord> job = record(id);
    // Repeats the rule that hides the button, so a call for a finished or unknown job is ignored
    // without a message.
    if (!job || !meetingJobRowLook(*job).showsReveal || !m_store)
        return;
    const std::optional<QUrl> url = m_store->revealURL(id);
    if (!url) {
        //% "This recording is no longer on this computer."
        Q_EMIT revealFailed(qtTrId("Settings.Meetings.Jobs.Reveal.Gone"));
        return;
    }
    if (!m_actions.reveal)
        return;
    // The failure callback may run after the page has closed, so it holds the model weakly and
    // stays silent once it is gone.
    QPointer<MeetingsPageModel> self(this);
    m_actions.reveal(*url, [self] {
        if (self) {
            //% "No file manager could show this recording."
            Q_EMIT self->revealFailed(qtTrId("Settings.Meetings.Jobs.Reveal.NoFileManager"));
        }
    });
}

// The one place that changes the candidate after construction, so the signal comes once per real
// change and closing twice is harmless.
void MeetingsPageModel::setCandidate(const QString &id)
{
    if (m_candidate == id)
        return;
    m_candidate = id;
    Q_EMIT cancellationCandidateChanged();
}

// Returns a copy, which stays valid for the caller when an action changes the store's records.
std::optional<MeetingJobRecord> MeetingsPageModel::record(const QString &id) const
{
    if (!m_store)
        return std::nullopt;
    const auto found = m_store->records().constFind(id);
    if (found == m_store->records().constEnd())
        return std::nullopt;
    return *found;
}

void MeetingsPageModel::rebuildRows()
{
    QList<MeetingJobListRow> rows;
    if (m_store) {
        // A start makes its job before it asks the person whether meetings
        // may be recorded: until the recording runs there is nothing to
        // list, and a refused start removes the job again.
        const QString starting = m_controller ? m_controller->startingJobID() : QString();
        for (const MeetingJobRecord &job : m_store->jobs()) {
            if (!starting.isEmpty() && job.id == starting)
                continue;
            // The same function that trigger() consults, so a row offers just the actions that
            // would be accepted for this record.
            const MeetingJobRowLook look = meetingJobRowLook(job);
            QList<design::PickerOption> actions;
            for (MeetingJobAction action : look.actions)
                actions.append({.title = meetingsActionTitle(action),
                                .value = meetingJobActionName(action)});
            // Every text is finished here. isCapturing() outranks the state's own text, and the
            // error and coverage texts stay empty when there is nothing to report.
            rows.append(MeetingJobListRow {
                    .id = job.id,
                    .createdText = abbreviatedDateTimeText(job.createdAt),
                    // The job of the recording under way is being
                    // recorded, not saved yet.
                    .stateText = job.isCapturing() ? qtTrId("meeting.island.line.recording")
                                                   : meeting::meetingJobStateText(job.state),
                    .errorText = meeting::meetingJobErrorText(job.state, job.lastError)
                                         .value_or(QString()),
                    .coverageNote = job.captureQuality
                            ? qtTrId("Settings.Meetings.Jobs.AudioCoverageReview")
                            : QString(),
                    .icon = look.icon,
                    .tone = QString::fromLatin1(meetingsToneName(look.tone)),
                    .showsProgress = look.showsProgress,
                    .showsReveal = look.showsReveal,
                    .actions = actions,
            });
        }
    }
    // A candidate whose job went away has nothing left to confirm.
    if (!m_candidate.isEmpty() && !record(m_candidate))
        setCandidate({});
    // Has to be read before setRows(): afterwards both counts would be equal and jobsChanged would
    // never be emitted.
    const int before = m_rows.rowCount();
    m_rows.setRows(std::move(rows));
    if (m_rows.rowCount() != before)
        Q_EMIT jobsChanged();
}

} // namespace vantor::app

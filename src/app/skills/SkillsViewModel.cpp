/*
 * Keeps the list of installed skills in step with the engine and carries out the changes made to
 * it: uninstalling, saving, storing secrets, switching a skill for the default agent and uploading
 * an archive. The work runs in coroutines that call the shared DaemonClient and then publish the
 * outcome through setters that signal only a real change; a published success is followed by
 * load(), which reads the list again. The view model may be destroyed during a wait, so a QPointer
 * to it is tested before its members are touched again. Uploads and forced saves share one slot,
 * m_uploadTask, and taking it cancels the run that held it. A name clash waits in
 * m_pendingUploadConflict until overwritePendingConflict() repeats the same action with force.
 */
#include "app/skills/SkillsViewModel.h"

#include "core/SuggestionPrompts.h"
#include "platform/Log.h"
#include "platform/WorkerPool.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>
#include <utility>

namespace vantor::app {

VANTOR_DEFINE_LOG(skillsLog, "skills")

namespace {

// A whole file, or the reason it cannot be read.
struct ReadArchive
{
    // Meaningful only while failure is empty.
    QByteArray bytes;
    std::optional<QString> failure;
};

// Runs on a worker thread, so it works on its own path and locals and touches no view model state.
ReadArchive readArchive(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    ReadArchive read;
    // Bounded: a file that grew past the limit since its size was checked is
    // not read on without end.
    read.bytes = file.read(SkillsViewModel::maxUploadBytes + 1);
    // QFile::read() returns what it got, possibly nothing, when it fails; only error() tells a
    // broken read from a short or empty file.
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return read;
}

// What an engine call that failed leaves: the words for the toast's detail and
// the failure itself, so the toast is chosen from its kind.
struct CallFailure
{
    QString text;
    // Holding the exception_ptr keeps the exception alive after the handler that caught it has
    // ended.
    std::exception_ptr error;
};

// Runs an engine call to its end; a failure comes back instead of being thrown.
QCoro::Task<std::optional<CallFailure>> failureOf(QCoro::Task<> call)
{
    // Stays empty when the call succeeds, so callers read "has a value" as "failed".
    std::optional<CallFailure> failure;
    try {
        co_await call;
    } catch (const std::exception &e) {
        // Only std::exception types are turned into a value; anything else still leaves through
        // the awaited task.
        failure = CallFailure {describeError(e), std::current_exception()};
    }
    co_return failure;
}

} // namespace

// The values are matched to the members by position, so their order here has to follow the order
// of the declaration.
SkillUploadConflict SkillUploadConflict::from(Source source, const SkillAlreadyExistsError &clash)
{
    return {std::move(source),    clash.existingName,   clash.existingDescription,
            clash.existingPrompt, clash.newDescription, clash.newPrompt};
}

// A typed skill has no file to point at, so its description and prompt go into the comparison; an
// upload is compared through its file URL.
QString SkillUploadConflict::comparePrompt() const
{
    if (const auto *typed = std::get_if<ManualCreate>(&source))
        return SuggestionPrompts::skillComparePrompt(existingName, typed->description,
                                                     typed->prompt);
    // std::get throws for any source but Upload, so a further kind of source needs its own branch
    // above.
    return SuggestionPrompts::skillComparePrompt(existingName, std::get<Upload>(source).fileURL);
}

SkillsViewModel::SkillsViewModel(QObject *parent)
    : SkillsViewModel(std::make_shared<DaemonClient>(), parent)
{
}

// The coroutines below copy this shared pointer before they wait, so a call in flight keeps its
// client even when the view model goes first.
SkillsViewModel::SkillsViewModel(std::shared_ptr<DaemonClient> client, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

SkillsViewModel::~SkillsViewModel()
{
    // A running upload has no one left to report to.
    if (m_uploadTask)
        m_uploadTask->run->cancel();
}

// ---- Properties.

void SkillsViewModel::setInstalledSkills(QList<SkillSummary> skills)
{
    // An equal list is dropped without a signal. Code that edits skills therefore has to work on a
    // copy and pass it in: changed in place, the list would equal itself here and the views would
    // hear nothing.
    if (skills == m_installedSkills)
        return;
    m_installedSkills = std::move(skills);
    Q_EMIT installedSkillsChanged();
}

void SkillsViewModel::setLoadFailure(std::optional<QString> failure)
{
    if (failure == m_loadFailure)
        return;
    m_loadFailure = std::move(failure);
    Q_EMIT loadFailureChanged();
}

void SkillsViewModel::setError(std::optional<QString> error)
{
    if (error == m_error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

// Hands the text and the exception to m_failure and shows what keep() returns. setError() alone
// leaves m_failure untouched, so failures whose kind matters come through here.
void SkillsViewModel::setFailure(const QString &text, const std::exception_ptr &failure)
{
    setError(m_failure.keep(text, failure));
}

void SkillsViewModel::setSaveMessage(std::optional<QString> message)
{
    if (message == m_saveMessage)
        return;
    m_saveMessage = std::move(message);
    Q_EMIT saveMessageChanged();
}

void SkillsViewModel::setPendingUninstall(std::optional<PendingUninstall> pending)
{
    if (pending == m_pendingUninstall)
        return;
    m_pendingUninstall = std::move(pending);
    Q_EMIT pendingUninstallChanged();
}

void SkillsViewModel::setPendingUploadConflict(std::optional<SkillUploadConflict> conflict)
{
    if (conflict == m_pendingUploadConflict)
        return;
    m_pendingUploadConflict = std::move(conflict);
    Q_EMIT pendingUploadConflictChanged();
}

void SkillsViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void SkillsViewModel::setUninstallingSkill(std::optional<QString> name)
{
    if (name == m_uninstallingSkill)
        return;
    m_uninstallingSkill = std::move(name);
    Q_EMIT uninstallingSkillChanged();
}

void SkillsViewModel::setUploading(bool uploading)
{
    if (uploading == m_isUploading)
        return;
    m_isUploading = uploading;
    Q_EMIT isUploadingChanged();
}

void SkillsViewModel::setUploadingFileName(std::optional<QString> name)
{
    if (name == m_uploadingFileName)
        return;
    m_uploadingFileName = std::move(name);
    Q_EMIT uploadingFileNameChanged();
}

// A skill without an install source gets an empty string, so the view can read the key on each row
// without testing for it.
QVariantList SkillsViewModel::installedSkillsForView() const
{
    QVariantList out;
    for (const SkillSummary &skill : m_installedSkills)
        out.append(QVariantMap {{u"name"_qs, skill.name},
                                {u"description"_qs, skill.description},
                                {u"installSource"_qs, skill.installSource.value_or(QString())}});
    return out;
}

// ---- Helpers.

InstalledSkillCategory SkillsViewModel::installedCategory(const SkillSummary &skill)
{
    // An absent source equals neither literal, so a skill with no source, or with one not named
    // here, ends up as localUserCreated.
    if (skill.installSource == u"marketplace")
        return InstalledSkillCategory::marketplaceManaged;
    if (skill.installSource == u"bundled")
        return InstalledSkillCategory::bundled;
    return InstalledSkillCategory::localUserCreated;
}

// Joins the two with a blank line: "Failed" and " bad header " give "Failed", an empty line, then
// "bad header". A detail of nothing but whitespace leaves the message alone.
QString SkillsViewModel::messageWithDetail(const QString &message, const QString &detail)
{
    const QString trimmed = detail.trimmed();
    if (trimmed.isEmpty())
        return message;
    return message + u"\n\n"_qs + trimmed;
}

// Orders by the code points of the composed (NFC) name. Case counts: "Zip" (Z is 0x5A) comes
// before "apple" (a is 0x61).
QList<SkillSummary> SkillsViewModel::sortedByName(QList<SkillSummary> skills)
{
    // The normalised key is worked out once per skill and kept beside it, not again for each
    // comparison. An "é" typed as one character or as e plus an accent gives the same key, and the
    // stable sort leaves such equals in their incoming order.
    QList<std::pair<QString, SkillSummary>> keyed;
    keyed.reserve(skills.size());
    for (SkillSummary &skill : skills)
        keyed.append({skill.name.normalized(QString::NormalizationForm_C), std::move(skill)});
    // QString compares by UTF-16 code unit; by code point, a supplementary
    // character sorts after every character of the basic plane.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        // For example U+FF21 against U+1F600: in UTF-16 the second starts with 0xD83D and would
        // sort first, while as code points 0x1F600 is the larger and sorts last.
        const QList<uint> left = a.first.toUcs4();
        const QList<uint> right = b.first.toUcs4();
        return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(),
                                            right.cend());
    });
    QList<SkillSummary> out;
    out.reserve(keyed.size());
    for (auto &[key, skill] : keyed)
        out.append(std::move(skill));
    return out;
}

// ---- Load, uninstall, save, secrets.

void SkillsViewModel::startLoad()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, and load() reports its own failures.
    load();
}

QCoro::Task<> SkillsViewModel::load()
{
    // One load at a time. A call made while another runs returns at once and does not wait for
    // that one to finish.
    if (m_isLoading)
        co_return;
    setLoading(true);
    // Taken before the first wait; afterwards "this" may dangle and only self can tell.
    QPointer<SkillsViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    std::exception_ptr failure;
    QList<SkillSummary> skills;
    try {
        // Tasks are named before they are awaited: GCC 12 mishandles
        // temporaries in co_await expressions.
        QCoro::Task<QList<SkillSummary>> listing = client->listSkills();
        skills = co_await listing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        // The failure is cleared before the list is set, so a listener to the list's signal does
        // not find an old failure beside new skills.
        setLoadFailure(std::nullopt);
        setInstalledSkills(sortedByName(std::move(skills)));
    } else if (!isCancelledRequest(failure)) {
        QString reason;
        try {
            std::rethrow_exception(failure);
        } catch (const DaemonClientError &e) {
            // Only a DaemonClientError gives a reason of its own. For other exceptions, or when
            // its text is blank, reason stays empty and the presenter's title is used below.
            reason = e.text().trimmed();
            //: The installed skills could not be read; the failure follows.
            setFailure(qtTrId("Failed to load skills: ") + describeError(e), failure);
        } catch (const std::exception &e) {
            setFailure(qtTrId("Failed to load skills: ") + describeError(e), failure);
        }
        // The list says so in place of the skills: the engine's reason, or
        // the words of the failure's kind.
        if (reason.isEmpty())
            reason = design::ErrorPresenter::present(failure).title;
        // Set before the list is emptied, so whoever reacts to the empty list can already see that
        // it failed to load and is not simply without skills.
        setLoadFailure(qtTrId("Failed to load skills: ") + reason);
        setInstalledSkills({});
    }
    // Also reached after a cancelled request, which leaves the list and the failure as they were;
    // without this no later load would get past the check at the top.
    setLoading(false);
}

// Deletes nothing: it asks which agents use the skill and publishes the answer as the pending
// uninstall, which confirmUninstall() then acts on.
QCoro::Task<> SkillsViewModel::requestUninstall(QString name)
{
    QPointer<SkillsViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    std::optional<UsageResponse> usage;
    try {
        QCoro::Task<UsageResponse> asking = client->skillUsage(name);
        usage = co_await asking;
    } catch (const std::exception &e) {
        qCInfo(skillsLog) << "skills: usage check failed" << describeError(e);
    }
    if (!self)
        co_return;
    // Without an answer no confirmation is opened, since it could not say which agents are
    // affected.
    if (!usage) {
        //: Asking which agents use a skill before it is uninstalled failed.
        setError(qtTrId("Couldn't check skill usage — try again"));
        co_return;
    }
    setPendingUninstall(PendingUninstall {name, usage->agents});
}

// Answers true when the engine deleted the skill, whatever the reload afterwards brings.
QCoro::Task<bool> SkillsViewModel::confirmUninstall()
{
    if (!m_pendingUninstall)
        co_return false;
    // Copied before the pending value is cleared, which destroys the original. Clearing it ahead
    // of the wait also makes a second confirmation find nothing and return false.
    const QString name = m_pendingUninstall->name;
    setPendingUninstall(std::nullopt);
    setUninstallingSkill(name);
    QPointer<SkillsViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    QCoro::Task<std::optional<CallFailure>> deleting = failureOf(client->deleteSkill(name));
    const std::optional<CallFailure> failure = co_await deleting;
    // With the view model gone nothing can be shown, but the caller still learns whether the
    // deletion went through.
    if (!self)
        co_return !failure;
    if (failure) {
        //: A skill could not be uninstalled; the failure follows.
        setFailure(qtTrId("Uninstall failed: ") + failure->text, failure->error);
        setUninstallingSkill(std::nullopt);
        co_return false;
    }
    // The row goes at once, without waiting for the reload, which may take time or return early
    // because another load is running.
    QList<SkillSummary> kept = m_installedSkills;
    kept.removeIf([&name](const SkillSummary &skill) { return skill.name == name; });
    setInstalledSkills(std::move(kept));
    QCoro::Task<> reloading = load();
    co_await reloading;
    if (!self)
        co_return true;
    // Held until the reload is over, so the skill counts as being uninstalled for the whole
    // operation.
    setUninstallingSkill(std::nullopt);
    co_return true;
}

QCoro::Task<SkillSaveOutcome> SkillsViewModel::save(QString name, QString description,
                                                    QString prompt, bool force,
                                                    std::function<bool()> wanted)
{
    // An error from an earlier attempt must not stand beside the result of this one.
    setError(std::nullopt);
    QPointer<SkillsViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    std::exception_ptr failure;
    try {
        QCoro::Task<> writing = client->updateSkill(name, description, prompt, force);
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the view model is gone, or wanted() says no, only the kind of the outcome is returned:
    // no message, conflict or reload. self is tested first, so wanted() is not called after
    // destruction; an empty wanted counts as yes.
    if (!self || (wanted && !wanted())) {
        SkillSaveOutcome quiet {SkillSaveOutcome::Kind::saved, {}};
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const SkillAlreadyExistsError &) {
                quiet.kind = SkillSaveOutcome::Kind::nameClash;
            } catch (...) {
                quiet.kind = SkillSaveOutcome::Kind::failed;
            }
        }
        co_return quiet;
    }
    if (!failure) {
        setSaveMessage(qtTrId("Skills.Save.SavedFormat").arg(name));
        QCoro::Task<> reloading = load();
        // No member is used after this wait, so self needs no further test.
        co_await reloading;
        co_return SkillSaveOutcome {};
    }
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const SkillAlreadyExistsError &clash) {
        // A clash is a question, not an error: the typed values are stored whole so that the save
        // can be repeated with force, and the outcome carries no text.
        setPendingUploadConflict(SkillUploadConflict::from(
                SkillUploadConflict::ManualCreate {name, description, prompt}, clash));
        co_return SkillSaveOutcome {SkillSaveOutcome::Kind::nameClash, {}};
    } catch (const DaemonClientError &e) {
        // The status is consulted only for a serverError. 422 and 403 have wording of their own,
        // and any other status, such as 500, gets the general text with the engine's words filled
        // in.
        if (e.errorCase() != DaemonClientError::Case::serverError)
            text = e.errorDescription();
        else if (e.status() == 422)
            text = messageWithDetail(qtTrId("Skills.Save.Error.MalformedExisting"), e.text());
        else if (e.status() == 403)
            text = qtTrId("Skills.Save.Error.Builtin");
        else
            text = qtTrId("Skills.Save.Error.Failed").arg(e.text());
    } catch (const std::exception &e) {
        // A failure no status explains (the engine gone, the network):
        // kept, so that it reads by its class.
        text = describeError(e);
        setFailure(text, failure);
        co_return SkillSaveOutcome {SkillSaveOutcome::Kind::failed, text};
    }
    // The same text goes to the shown error and to the caller.
    setError(text);
    co_return SkillSaveOutcome {SkillSaveOutcome::Kind::failed, text};
}

QCoro::Task<bool> SkillsViewModel::saveSecrets(QString name, QMap<QString, QString> values)
{
    QPointer<SkillsViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    // The values are moved into the call, so they are no longer available after this line; name is
    // still needed for the messages and is copied.
    QCoro::Task<std::optional<CallFailure>> storing =
            failureOf(client->putSkillSecrets(name, std::move(values)));
    const std::optional<CallFailure> failure = co_await storing;
    if (!self)
        co_return !failure;
    if (failure) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside a skill's name is
        // not taken for a placeholder.
        setFailure(qtTrId("Skills.Secrets.SaveFailedFormat").arg(name, failure->text),
                   failure->error);
        co_return false;
    }
    setSaveMessage(qtTrId("Skills.Secrets.SavedFormat").arg(name));
    QCoro::Task<> reloading = load();
    co_await reloading;
    co_return true;
}

// Shows the new state before the engine has agreed, puts the old one back on failure and lets a
// reload settle the list on success.
QCoro::Task<bool> SkillsViewModel::setEnabledForDefaultAgent(QString name, bool enabled)
{
    QPointer<SkillsViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    // Captures this and a reference to name, which lives in the coroutine's frame. After a wait it
    // may be called only once self has been tested.
    const auto markAll = [this, &name](bool disabled) {
        QList<SkillSummary> skills = m_installedSkills;
        for (SkillSummary &skill : skills)
            if (skill.name == name)
                skill.defaultAgentDisabled = disabled;
        setInstalledSkills(std::move(skills));
    };
    // Read before the first marking, which would overwrite it. A skill whose flag is absent counts
    // as enabled.
    const bool wasDisabled = std::any_of(
            m_installedSkills.cbegin(), m_installedSkills.cend(), [&name](const SkillSummary &s) {
                return s.name == name && s.defaultAgentDisabled.value_or(false);
            });
    markAll(!enabled);
    // Only the chosen branch makes its call: enabling clears the engine's disabled mark, disabling
    // sets it.
    QCoro::Task<std::optional<CallFailure>> switching =
            failureOf(enabled ? client->clearSkillDisabledForDefaultAgent(name)
                              : client->setSkillDisabledForDefaultAgent(name));
    const std::optional<CallFailure> failure = co_await switching;
    if (!self)
        co_return !failure;
    if (failure) {
        // Works on the list as it stands now, so rows that a load replaced during the wait keep
        // their newer content.
        markAll(wasDisabled);
        setFailure(
                qtTrId("Couldn't switch “%1” for the General Agent: %2").arg(name, failure->text),
                failure->error);
        co_return false;
    }
    QCoro::Task<> reloading = load();
    co_await reloading;
    co_return true;
}

// ---- Upload.

void SkillsViewModel::startUpload(const QUrl &fileURL, bool force)
{
    // The new run owns the slot before the old one is cancelled: aborting a
    // transfer can end its run at once, and that run must find the slot
    // taken.
    const std::optional<UploadSlot> replaced = std::exchange(m_uploadTask, std::nullopt);
    // Tells this run from later holders of the slot: a replaced run that calls finishUpload() with
    // its old id changes nothing.
    const QUuid id = QUuid::createUuid();
    auto run = std::make_shared<UploadRun>();
    m_uploadTask = UploadSlot {run, id};
    if (replaced)
        replaced->run->cancel();
    // The raised count is this run's start number. If run 3 is withdrawn and the count has reached
    // 4 by then, another upload or forced save has begun since.
    runUpload(QPointer<SkillsViewModel>(this), fileURL, force, id, ++m_uploadStarts, run);
}

// Stops the run without asking for its result to be undone, unlike cancelUpload().
void SkillsViewModel::cancelRunningUpload()
{
    // Empties the slot first, so the run can no longer clear the uploading state through
    // finishUpload(); that is why it is cleared here.
    const std::optional<UploadSlot> running = std::exchange(m_uploadTask, std::nullopt);
    if (!running)
        return;
    setUploading(false);
    setUploadingFileName(std::nullopt);
    running->run->cancel();
}

// The user's cancel. It withdraws the run, so a skill that the engine installed before the cancel
// arrived may be deleted again by takeBackUpload().
void SkillsViewModel::cancelUpload()
{
    const std::optional<UploadSlot> running = std::exchange(m_uploadTask, std::nullopt);
    if (!running)
        return;
    setUploading(false);
    setUploadingFileName(std::nullopt);
    running->run->withdraw();
}

void SkillsViewModel::finishUpload(const QUuid &id)
{
    // Only the holder of the slot may clear the uploading state; otherwise an old run that ends
    // late would hide the progress of its successor.
    if (!m_uploadTask || m_uploadTask->id != id)
        return;
    setUploading(false);
    setUploadingFileName(std::nullopt);
    m_uploadTask.reset();
}

QCoro::Task<> SkillsViewModel::runUpload(QPointer<SkillsViewModel> self, QUrl fileURL, bool force,
                                         QUuid id, quint64 start, std::shared_ptr<UploadRun> run)
{
    // Started from the event loop, like any task: the caller's slot is in
    // place before the run looks at it.
    QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await turn;
    // Cancelled before it began: nothing was read or sent. The end is still signalled, as on the
    // other ways out while the view model lives.
    if (!self || run->cancelled) {
        if (self)
            Q_EMIT self->uploadTaskEnded();
        co_return;
    }
    const QString path = fileURL.toLocalFile();
    const QString fileName = fileURL.fileName();
    const QFileInfo info(path);
    // A file that does not exist passes this check and fails in readArchive(), which supplies the
    // system's reason.
    if (info.exists() && info.size() > maxUploadBytes) {
        self->setError(qtTrId("Skills.Upload.Error.TooLarge"));
        // Frees the slot, and also clears the uploading state that an upload replaced by this one
        // may have left on.
        self->finishUpload(id);
        Q_EMIT self->uploadTaskEnded();
        co_return;
    }
    self->setUploading(true);
    self->setUploadingFileName(fileName);
    // Copied now because self may be gone by the time the file has been read.
    const std::shared_ptr<DaemonClient> client = self->m_client;

    std::exception_ptr failure;
    std::optional<SkillSummary> installed;
    try {
        // The disk is read on the worker pool so that a slow drive does not hold up the interface.
        // The lambda takes the path by value and knows nothing of the view model.
        QFuture<ReadArchive> reading =
                QtConcurrent::run(&platform::workerPool(), [path] { return readArchive(path); });
        const ReadArchive archive = co_await reading;
        if (archive.failure)
            throw Error(*archive.failure);
        // Tested between reading and sending, so a run cancelled during the read never starts its
        // transfer.
        if (run->cancelled || !self)
            throw DaemonTransportError(QNetworkReply::OperationCanceledError,
                                       QStringLiteral("Upload cancelled"));
        // Exactly maxUploadBytes passes; the one extra byte readArchive() may return marks a file
        // over the limit. Status 413 leads applyUploadFailure() to the same "too large" text as
        // the earlier check.
        if (archive.bytes.size() > maxUploadBytes) // grew since its size was read
            throw DaemonClientError::serverError(413, QString());
        QCoro::Task<SkillSummary> sending =
                client->uploadSkill(archive.bytes, fileName, force, run->transfer);
        installed = co_await sending;
    } catch (...) {
        // Kept for later because the code that follows has to await, which C++ does not allow
        // inside a handler.
        failure = std::current_exception();
    }
    // Comes before the test of cancelled, which would otherwise end the run as merely replaced and
    // leave the installed skill unhandled.
    if (run->withdrawn) {
        if (installed) {
            // force stands for "replaced a skill", since a forced upload may have overwritten one.
            // With the view model gone the start count cannot be read, so it is treated as started
            // anew and the skill stays.
            QCoro::Task<> takingBack = takeBackUpload(self, client, *installed, force,
                                                      !self || self->m_uploadStarts != start);
            co_await std::move(takingBack);
        }
        if (self)
            Q_EMIT self->uploadTaskEnded();
        co_return;
    }
    if (!self)
        co_return;
    if (run->cancelled) {
        // Replaced by a newer upload, which reports: nothing to show.
    } else if (installed) {
        self->setSaveMessage(qtTrId("Skills.Upload.InstalledFormat").arg(installed->name));
        QCoro::Task<> reloading = self->load();
        co_await reloading;
    } else {
        self->applyUploadFailure(failure, fileURL);
    }
    // The reload above waits again, so self has to be tested once more.
    if (!self)
        co_return;
    // Comes after the reload, so the uploading state lasts until the list has been read again.
    self->finishUpload(id);
    Q_EMIT self->uploadTaskEnded();
}

QCoro::Task<> SkillsViewModel::takeBackUpload(QPointer<SkillsViewModel> self,
                                              std::shared_ptr<DaemonClient> client,
                                              SkillSummary made, bool replaced, bool startedAnew)
{
    // A skill the upload replaced cannot be given back, and one another
    // upload may be clashing with is left to that upload's answer: both are
    // shown as the engine holds them.
    bool takenBack = false;
    // Deletes only when both hold: the upload was not forced, and nothing has taken the slot since
    // it started.
    if (!replaced && !startedAnew) {
        try {
            QCoro::Task<> removing = client->deleteSkill(made.name);
            co_await std::move(removing);
            // Set only after the deletion succeeded; when it throws, the flag stays false and the
            // list is reloaded to show the skill the engine still has.
            takenBack = true;
            qCInfo(skillsLog) << "skills: cancelled upload taken back" << made.name;
        } catch (const std::exception &e) {
            qCWarning(skillsLog) << "skills: cancelled upload not taken back" << made.name
                                 << describeError(e);
        }
    }
    if (self && !takenBack) {
        QCoro::Task<> reloading = self->load();
        co_await reloading;
    }
}

void SkillsViewModel::applyUploadFailure(std::exception_ptr failure, const QUrl &fileURL)
{
    // A cancelled request was asked for, so it leaves no message.
    if (isCancelledRequest(failure))
        return;
    try {
        // Thrown again only to sort the failure by its type in the handlers below.
        std::rethrow_exception(failure);
    } catch (const SkillAlreadyExistsError &clash) {
        // Keeps the file's URL and not its bytes, so overwriting reads the file afresh.
        setPendingUploadConflict(
                SkillUploadConflict::from(SkillUploadConflict::Upload {fileURL}, clash));
    } catch (const DaemonClientError &e) {
        // As in save(), the status matters only for a serverError: 422 means the archive's format,
        // 413 its size and 403 a built-in skill; any other, such as 500, gets the general text
        // with the engine's detail.
        if (e.errorCase() != DaemonClientError::Case::serverError)
            setError(e.errorDescription());
        else if (e.status() == 422)
            setError(messageWithDetail(qtTrId("Skills.Upload.Error.InvalidFormat"), e.text()));
        else if (e.status() == 413)
            setError(qtTrId("Skills.Upload.Error.TooLarge"));
        else if (e.status() == 403)
            setError(qtTrId("Skills.Upload.Error.Builtin"));
        else
            setError(messageWithDetail(qtTrId("Skills.Upload.Error.Failed"), e.text()));
    } catch (const std::exception &e) {
        setFailure(messageWithDetail(qtTrId("Skills.Upload.Error.Failed"), describeError(e)),
                   failure);
    }
}

void SkillsViewModel::overwritePendingConflict()
{
    if (!m_pendingUploadConflict)
        return;
    // A copy, because clearing the pending conflict on the next line destroys the original while
    // its source is still needed.
    const SkillUploadConflict conflict = *m_pendingUploadConflict;
    setPendingUploadConflict(std::nullopt);
    if (const auto *upload = std::get_if<SkillUploadConflict::Upload>(&conflict.source)) {
        // startUpload() replaces whatever holds the slot by itself, so this path needs no
        // cancelling of its own.
        startUpload(upload->fileURL, true);
        return;
    }
    // The forced save takes the upload slot. An upload it replaces is
    // cancelled and can no longer clear its own banner, so it goes here.
    cancelRunningUpload();
    // Counts as a start too, so a withdrawn upload that is still finishing does not delete a skill
    // of the same name that this save may be writing.
    ++m_uploadStarts;
    auto run = std::make_shared<UploadRun>();
    m_uploadTask = UploadSlot {run, QUuid::createUuid()};
    runForcedSave(QPointer<SkillsViewModel>(this),
                  std::get<SkillUploadConflict::ManualCreate>(conflict.source), run);
}

QCoro::Task<> SkillsViewModel::runForcedSave(QPointer<SkillsViewModel> self,
                                             SkillUploadConflict::ManualCreate save,
                                             std::shared_ptr<UploadRun> run)
{
    QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await turn;
    // Cancelling works only up to this point; a save that has begun runs to its end.
    if (self && !run->cancelled) {
        QCoro::Task<SkillSaveOutcome> saving =
                self->save(save.name, save.description, save.prompt, true);
        // The outcome is not looked at, because save() publishes its message, error or new
        // conflict itself.
        co_await saving;
    }
    if (self)
        Q_EMIT self->uploadTaskEnded();
}

} // namespace vantor::app

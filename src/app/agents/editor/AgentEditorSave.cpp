// The agent editor's save: the default agent's memory and denylists, or a
// named agent's update through the default-folder coordinator with its echo
// checks, heartbeat file and configuration reload.

#include "app/agents/editor/AgentEditorLog.h"
#include "app/agents/editor/AgentEditorSupport.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "chat/model/AgentDisplayNameError.h"
#include "cloud/client/MorvaneClient.h"
#include "engine/records/DaemonClientError.h"

#include <QFileInfo>

#include <algorithm>

namespace vantor::app {

using namespace agenteditor;

namespace {

// The engine's refusal of a display name has its own texts.
QString updateFailureText(std::exception_ptr failure)
{
    // Rethrowing recovers the exception's type, so the pointer must not be null. The handlers are
    // tried in order: an engine error is looked at by its case before the general std::exception
    // text can take it. Something thrown that is no std::exception still yields a message.
    try {
        std::rethrow_exception(failure);
    } catch (const DaemonClientError &e) {
        if (e.errorCase() == DaemonClientError::Case::validation)
            return localizedAgentDisplayNameError(e.code(), e.text());
        return describeError(e);
    } catch (const std::exception &e) {
        return describeError(e);
    } catch (...) {
        return qtTrId("Unknown error");
    }
}

} // namespace

// What a save works from: copies taken when it starts.
struct AgentEditorViewModel::SaveStart
{
    // The load this save belongs to. A later load raises m_loadGeneration, which tells the save
    // that the form on screen is no longer the one it writes.
    quint64 generation = 0;
    QString agentName;
    bool isDefaultAgent = false;
    // Not purely a copy: after an avatar upload its form gets the new address, which the request
    // and the later snapshot both use.
    NamedAgentSaveInput input;
    std::optional<QString> loadedDisplayName;
    std::optional<QByteArray> pendingImage;
    QString pendingImageMIMEType;
    // Shared ownership keeps the client alive through the upload, even if setMorvaneClient
    // replaces it meanwhile.
    std::shared_ptr<MorvaneClient> cloud;
};

void AgentEditorViewModel::startSave()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    save();
}

QCoro::Task<> AgentEditorViewModel::save()
{
    // A second save during a running one is ignored, not queued. Nothing is awaited between this
    // test and setIsSaving(true), so two calls cannot both pass.
    if (m_isSaving)
        co_return;
    SaveStart start;
    start.generation = m_loadGeneration;
    start.agentName = m_agentName;
    start.isDefaultAgent = m_isDefaultAgent;
    start.input.form = currentFormSnapshot();
    start.input.saved = m_snapshot;
    start.input.mcpServers = m_mcpServers;
    for (const SkillSummary &skill : m_availableSkillNames)
        start.input.installedSkills.append({skill.name, skill.description});
    start.input.supportsResponseDetail = m_supportsResponseDetail;
    start.input.supportsPerAgentMCPScope = m_supportsPerAgentMCPScope;
    start.loadedDisplayName = m_loadedDisplayName;
    start.pendingImage = m_pendingLocalImageData;
    start.pendingImageMIMEType = m_pendingLocalImageMIMEType;
    start.cloud = m_morvaneClient;

    // The editor can be destroyed while a request is out, so after an await the members are
    // reached only once this pointer has been tested.
    QPointer<Self> self(this);
    setIsSaving(true);
    setSaveSuccess(false);
    setWarningMessage(std::nullopt);
    if (start.isDefaultAgent) {
        QCoro::Task<> saving = saveDefaultAgent(std::move(start));
        co_await std::move(saving);
    } else {
        QCoro::Task<> saving = saveNamedAgent(std::move(start));
        co_await std::move(saving);
    }
    // Reached after a failed save too, since both paths catch the failures of their requests and
    // report them themselves.
    if (self)
        self->setIsSaving(false);
}

QCoro::Task<> AgentEditorViewModel::syncDefaultAgentScopes()
{
    // Without a snapshot the old sets are empty, so each name now disabled counts as new and is
    // sent.
    const FormSnapshot saved = m_snapshot.value_or(FormSnapshot());
    QCoro::Task<> syncing = syncScopes(m_client, saved.disabledSkillNames, m_disabledSkillNames,
                                       saved.mcpDefaultAgentDisabled, m_mcpDefaultAgentDisabled);
    co_await std::move(syncing);
}

// Sends only the differences between the old and new sets. With old skills {a, b} and new {b, c},
// c is disabled, a is cleared and b is not mentioned. The calls run one after another and the
// first failure ends the run, leaving the earlier ones applied. No member is used, so it can
// finish after the editor is gone.
QCoro::Task<> AgentEditorViewModel::syncScopes(std::shared_ptr<AgentEditorClient> client,
                                               QSet<QString> oldSkills, QSet<QString> skills,
                                               QSet<QString> oldServers, QSet<QString> servers)
{
    // Names in a group go in text order, so the requests are repeatable.
    for (const QString &name : sortedNames(skills - oldSkills)) {
        QCoro::Task<> call = client->setSkillDisabledForDefaultAgent(name);
        co_await std::move(call);
    }
    for (const QString &name : sortedNames(oldSkills - skills)) {
        QCoro::Task<> call = client->clearSkillDisabledForDefaultAgent(name);
        co_await std::move(call);
    }
    for (const QString &name : sortedNames(servers - oldServers)) {
        QCoro::Task<> call = client->addDefaultDisabledMCPServer(name);
        co_await std::move(call);
    }
    for (const QString &name : sortedNames(oldServers - servers)) {
        QCoro::Task<> call = client->removeDefaultDisabledMCPServer(name);
        co_await std::move(call);
    }
}

QCoro::Task<> AgentEditorViewModel::saveDefaultAgent(SaveStart start)
{
    QPointer<Self> self(this);
    const auto stillLoaded = [&self, &start] {
        return self && self->m_loadGeneration == start.generation;
    };
    // An error is shown only on the form it belongs to. After another load it would read as the
    // new agent's error, so it goes to the log.
    const auto fail = [&](const QString &message, const std::exception_ptr &failure = nullptr) {
        if (stillLoaded())
            self->setFailure(message, failure);
        else
            qCInfo(lcAgentEditor).noquote()
                    << u"[AgentEditor] Save of the default agent failed after the editor moved on: "_qs
                            + message;
    };

    std::exception_ptr failure;
    try {
        // The memory goes first: if its write fails, no denylist request has been sent.
        QCoro::Task<> writing = saveDefaultMemory(start.input.form.memory);
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(descriptionOf(failure), failure);
        co_return;
    }
    if (!self)
        co_return;

    // The base is the snapshot from the start of the save, because a load may have cleared or
    // replaced m_snapshot since.
    const FormSnapshot saved = start.input.saved.value_or(FormSnapshot());
    try {
        QCoro::Task<> syncing =
                syncScopes(m_client, saved.disabledSkillNames, start.input.form.disabledSkillNames,
                           saved.mcpDefaultAgentDisabled, start.input.form.mcpDefaultAgentDisabled);
        co_await std::move(syncing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(descriptionOf(failure), failure);
        co_return;
    }
    if (!self)
        co_return;
    // Emitted before the stillLoaded check, since the write took place whichever agent is shown
    // now. A receiver may load another agent or destroy the editor, so the check has to follow the
    // signal.
    Q_EMIT self->agentWritten(start.agentName, true);
    if (!stillLoaded())
        co_return;
    setSaveSuccess(true);
    setError(std::nullopt);
    // What was saved: edits made while the save ran stay unsaved.
    setSnapshot(start.input.form);
}

QCoro::Task<> AgentEditorViewModel::saveNamedAgent(SaveStart start)
{
    QPointer<Self> self(this);
    const std::shared_ptr<AgentEditorClient> client = m_client;
    const QPointer<AgentConfigCoordinator> coordinator = m_agentConfigCoordinator;
    const auto stillLoaded = [&self, &start] {
        return self && self->m_loadGeneration == start.generation;
    };
    const auto fail = [&](const QString &message, const std::exception_ptr &failure = nullptr) {
        if (stillLoaded())
            self->setFailure(message, failure);
        else
            qCInfo(lcAgentEditor).noquote()
                    << QString(u"[AgentEditor] Save of "_qs + start.agentName
                               + u" failed after the editor moved on: "_qs + message);
    };
    FormSnapshot &form = start.input.form;

    // Tested before anything is sent. No folder passes, while a path that is missing on disk or
    // names a file stops the save.
    if (const std::optional<QString> folder = AgentConfigCoordinator::normalizedPath(form.cwd);
        folder && !QFileInfo(*folder).isDir()) {
        fail(qtTrId("Settings.DefaultWorkingFolder.MissingOnSave"));
        co_return;
    }

    QList<AgentConfigPatchOperation> patch;
    // Built before the upload and the update, so a form that yields no patch changes nothing in
    // the cloud or the engine.
    try {
        patch = agentConfigPatch(start.input);
    } catch (const std::exception &e) {
        fail(describeError(e), std::current_exception());
        co_return;
    }
    const std::optional<AgentModelConfig> settings =
            modelSettingsToSave(form, start.input.supportsResponseDetail);
    const std::optional<QString> sentModelTier = settings ? settings->modelTier : std::nullopt;
    const std::optional<QString> sentResponseDetail =
            settings ? settings->responseDetail : std::nullopt;

    std::exception_ptr failure;
    // The request carries only the image's address, so the upload has to come first. Without a
    // cloud client the whole save stops rather than dropping the picked image.
    if (start.pendingImage) {
        if (!start.cloud) {
            fail(qtTrId("Avatar upload needs a cloud connection"));
            co_return;
        }
        std::optional<QString> url;
        try {
            QCoro::Task<QString> uploading =
                    start.cloud->uploadAvatar(*start.pendingImage, start.pendingImageMIMEType);
            url = co_await std::move(uploading);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            fail(descriptionOf(failure), failure);
            co_return;
        }
        // form refers into start.input, so both values reach the request and the snapshot set at
        // the end. If another image is picked meanwhile, the live form has one pending and the
        // snapshot has none, and the editor still shows unsaved changes.
        form.avatarURL = url;
        form.hasPendingImage = false;
        // Uploaded once: the next save sends the address without uploading
        // again. An image picked meanwhile stays pending.
        if (stillLoaded()) {
            self->setCurrentAvatarURL(url);
            if (self->m_pendingLocalImageData == start.pendingImage)
                self->setPendingLocalImageData(std::nullopt);
        }
    }

    UpdateAgentRequest request;
    request.displayName = agenteditor::changedDisplayName(form.displayName, start.loadedDisplayName,
                                                          start.agentName);
    request.prompt = form.prompt;
    request.avatar = form.avatarURL;
    request.memory = memoryToSave(start.input);
    request.commands = commandsToSave(form);
    request.skills = skillsToSave(start.input);

    if (!coordinator) {
        //: The editor has nothing to write the agent's settings through.
        fail(qtTrId("The agent's configuration cannot be written"));
        co_return;
    }
    std::optional<AgentDetail> detail;
    try {
        QCoro::Task<AgentDetail> updating =
                coordinator->updateAgent(start.agentName, std::move(request), std::move(patch));
        detail = co_await std::move(updating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(updateFailureText(failure), failure);
        co_return;
    }
    // Missing sections read as empty settings, so a tier that was sent but is absent from the
    // reply counts as rejected.
    const AgentModelConfig echoed =
            detail->config.value_or(AgentConfig()).agent.value_or(AgentModelConfig());

    const bool modelTierRejected = sentModelTier && echoed.modelTier != sentModelTier;
    const QString echoedDetail =
            AgentModelConfig::normalizedResponseDetail(echoed.responseDetail.value_or(QString()));
    // Absent and empty count as equal here. Unlike the tier, this is compared even when nothing
    // was sent: nothing sent against a non-empty echo is a rejection too.
    const bool responseDetailRejected = start.input.supportsResponseDetail
            && sentResponseDetail.value_or(QString()) != echoedDetail;

    std::optional<QString> heartbeatFailure;
    if (self)
        Q_EMIT self->agentWritten(start.agentName, false);
    if (!self) {
        // The engine holds the update; nothing here to tell of it.
        try {
            QCoro::Task<ReloadResponse> reloading = client->reloadConfig();
            co_await std::move(reloading);
        } catch (...) {
        }
        co_return;
    }
    // An enabled heartbeat writes its checklist even when blank, and a disabled one only when
    // there is text. Disabled and blank leaves the file alone.
    if (form.heartbeatEnabled || !form.heartbeatChecklist.trimmed().isEmpty()) {
        try {
            QCoro::Task<> writing =
                    saveHeartbeatChecklist(start.agentName, form.heartbeatChecklist);
            co_await std::move(writing);
        } catch (...) {
            // Kept instead of returning: the engine already has the update, and the reload below
            // must still run before this is told.
            heartbeatFailure = QString(qtTrId("Failed to write HEARTBEAT.md: ")
                                       + descriptionOf(std::current_exception()));
        }
    }

    // After a failed checklist write the old snapshot stays, so what was changed still counts as
    // unsaved and can be saved again.
    if (!heartbeatFailure && stillLoaded()) {
        QStringList messages;
        if (modelTierRejected) {
            const QString message =
                    qtTrId("Daemon doesn't support model tier yet. Update Orlo and restart.");
            messages.append(message);
            qCInfo(lcAgentEditor).noquote() << QString(
                    u"[AgentEditor] "_qs + message + u" (sent="_qs + platform::orNil(sentModelTier)
                    + u", received="_qs + platform::orNil(echoed.modelTier) + u')');
        }
        if (responseDetailRejected) {
            messages.append(qtTrId("ResponseDetail.SaveRejected"));
            qCInfo(lcAgentEditor).noquote()
                    << QString(u"[AgentEditor] response_detail was not persisted (sent="_qs
                               + platform::orNil(sentResponseDetail) + u" received="_qs
                               + platform::orNil(echoed.responseDetail) + u')');
        }
        self->setWarningMessage(messages.isEmpty() ? std::nullopt
                                                   : std::optional(messages.join(u'\n')));
        // An update kept only in part shows the warning in place of the success mark.
        self->setSaveSuccess(messages.isEmpty());
        self->setError(std::nullopt);
        // The form as saved, with what the engine kept where it kept less:
        // a dropped setting leaves the form marked as changed.
        FormSnapshot saved = form;
        // If tier "x" was sent and none came back, the snapshot holds an empty tier while the form
        // still holds "x", so the two differ.
        if (modelTierRejected)
            saved.modelTier = echoed.modelTier.value_or(QString());
        saved.effortTier =
                AgentModelConfig::normalizedEffortTier(echoed.effortTier.value_or(QString()));
        if (start.input.supportsResponseDetail)
            saved.responseDetail = echoedDetail;
        // The servers the engine now stores are what the next save keeps.
        if (start.input.supportsPerAgentMCPScope)
            self->setMcpServers(detail->config.value_or(AgentConfig())
                                        .mcpServers.value_or(AgentMCPConfig())
                                        .servers);
        self->setSnapshot(saved);
    }

    // The engine holds the update whatever happened to the file: it reloads
    // in every case.
    try {
        QCoro::Task<ReloadResponse> reloading = client->reloadConfig();
        co_await std::move(reloading);
    } catch (...) {
    }
    if (heartbeatFailure)
        fail(*heartbeatFailure);
}

} // namespace vantor::app

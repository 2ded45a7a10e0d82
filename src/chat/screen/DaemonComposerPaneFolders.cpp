// The composer pane's working-folder and project controls.

#include "chat/screen/ComposerFolderRules.h"
#include "chat/screen/DaemonComposerPane.h"

#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>

namespace vantor {

namespace {

VANTOR_DEFINE_LOG(lcComposerFolders, "composer.folders")

using Origin = DaemonChatViewModel::WorkFolderOrigin;

// Finishes without suspending. setWorkFolderAsDefault is a plain function that must still return a
// task, so its early exits hand back this one and a caller can await any outcome alike.
QCoro::Task<> nothingToDo()
{
    co_return;
}

void showToast(design::ToastManager *toast, const QString &text)
{
    if (toast)
        toast->show(text);
}

// Every argument is taken by value, so the coroutine holds its own copies across the wait. The
// pane, the model and the toast manager may be destroyed while the engine works; the weak pointers
// then read null and are tested again after the co_await.
QCoro::Task<> persistDefaultFolder(QPointer<DaemonComposerPane> pane,
                                   QPointer<DaemonChatViewModel> model,
                                   QPointer<AgentConfigCoordinator> coordinator,
                                   QPointer<design::ToastManager> toast, QString agentName,
                                   QString path)
{
    if (!coordinator)
        co_return;
    // Stays false when the call throws. The failure ends here as a log line and a toast and does
    // not reach whoever awaits the task.
    bool saved = false;
    try {
        QCoro::Task<> saving = coordinator->setPersistedCWD(agentName, path);
        co_await std::move(saving);
        saved = true;
    } catch (const std::exception &error) {
        qCWarning(lcComposerFolders).noquote()
                << QString(platform::LogLine(QStringLiteral("composer"),
                                             QStringLiteral("default folder not saved"))
                                   .kv(u"agent", agentName)
                                   .kv(u"error", QString::fromUtf8(error.what())));
    }
    // The pane's toast manager may have been replaced during the wait, so its present one is
    // preferred. The one captured at the start serves when the pane is gone or has none.
    design::ToastManager *shown = pane && pane->toast() ? pane->toast() : toast.data();
    if (!saved) {
        showToast(shown, qtTrId("Composer.ProjectFolder.SetDefaultFailed"));
        co_return;
    }
    if (!model)
        co_return;
    // The user may have switched agent or folder while the engine worked:
    // only the folder that was saved, still chosen for the same agent,
    // becomes that agent's default here.
    const std::optional<DaemonChatViewModel::AgentItem> &agent = model->selectedAgent();
    const DaemonChatViewModel::WorkFolderSelection &selection = model->workFolderSelection();
    // If /work/a was saved while the user moved on to /work/b, the paths differ and /work/b stays
    // selected as an ad hoc folder.
    if (agent && agent->name == agentName && selection.path == path
        && selection.origin == Origin::adHoc)
        model->setWorkFolderSelection({path, Origin::agentDefault});
}

} // namespace

bool DaemonComposerPane::workFolderLocked() const
{
    return m_model && m_model->isInConversation();
}

bool DaemonComposerPane::canSetDefaultWorkFolder() const
{
    return m_model && ComposerFolderRules::canSetDefault(*m_model);
}

bool DaemonComposerPane::showsProjectPicker() const
{
    // The opposite conversation test to projectTag's, so the picker and the tag are not offered
    // together.
    return m_model && m_model->projectsStore().isSupported() && !m_model->isInConversation();
}

QVariant DaemonComposerPane::projectTag() const
{
    if (!m_model || !m_model->isInConversation())
        return QVariant();
    const ProjectsStore &store = m_model->projectsStore();
    const std::optional<QString> id = m_model->currentSessionProjectID();
    if (!store.isSupported() || !id)
        return QVariant();
    // An id the store has no project for gives no tag rather than a map with empty fields.
    const std::optional<ProjectEntity> project = store.project(*id);
    if (!project)
        return QVariant();
    return QVariantMap {{QStringLiteral("id"), project->id},
                        {QStringLiteral("name"), project->name},
                        {QStringLiteral("description"), project->description},
                        {QStringLiteral("color"), project->color}};
}

void DaemonComposerPane::setToast(design::ToastManager *toast)
{
    if (m_toast == toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

void DaemonComposerPane::revertWorkFolder()
{
    if (m_model)
        m_model->setWorkFolderSelection(ComposerFolderRules::revertedSelection(*m_model));
}

// Not a coroutine itself: the checks and the missing-folder toast are done before it returns, and
// only the saving is left to the task.
QCoro::Task<> DaemonComposerPane::setWorkFolderAsDefault()
{
    const QPointer<DaemonChatViewModel> model = m_model;
    if (!model)
        return nothingToDo();
    // Both references point into the model. They are read only before the first wait, because
    // persistDefaultFolder copies the name and the path into its parameters.
    const std::optional<DaemonChatViewModel::AgentItem> &agent = model->selectedAgent();
    const std::optional<QString> &path = model->workFolderSelection().path;
    if (!agent || agent->id.isEmpty() || !path)
        return nothingToDo();
    // The folder may have gone since it was chosen. The test also fails for a path that names a
    // plain file.
    if (!QFileInfo(*path).isDir()) {
        showToast(m_toast, qtTrId("Composer.ProjectFolder.SetDefaultFolderMissing"));
        return nothingToDo();
    }
    return persistDefaultFolder(this, model, model->agentConfigCoordinator(), m_toast, agent->name,
                                *path);
}

void DaemonComposerPane::setWorkFolderAsDefaultFromControl()
{
    // Runs on by itself; the task holds everything weakly.
    setWorkFolderAsDefault();
}

void DaemonComposerPane::folderDropped(const QUrl &folder)
{
    if (!m_model || m_model->isInConversation() || !folder.isLocalFile())
        return;
    const QString path = folder.toLocalFile();
    if (path.isEmpty())
        return;
    // A copy, not a reference: the next call replaces the selection this path is read from.
    const std::optional<QString> previous = m_model->workFolderSelection().path;
    m_model->setWorkFolderSelection({path, Origin::adHoc});
    // The first folder of a task is set silently; the toast tells only of a replacement. Going
    // from /work/a to /work/site shows the name "site".
    if (previous && *previous != path)
        showToast(m_toast, qtTrId("Project folder switched to %1").arg(QDir(path).dirName()));
}

void DaemonComposerPane::connectFolderControls()
{
    using Model = DaemonChatViewModel;
    Model *model = m_model;
    // Adds to the same connection list as the pane's other model connections, so these are dropped
    // along with them.
    const auto on = [&](auto *sender, auto signal, auto slot) {
        m_modelConnections.append(connect(sender, signal, this, slot));
    };
    // Whether the task is a conversation yet, and whose folder is shown.
    const auto both = [this] {
        // The lock, the picker and the tag all depend on isInConversation, so both signals go out
        // together.
        Q_EMIT workFolderChanged();
        Q_EMIT projectsChanged();
    };
    on(model, &Model::currentSessionIDChanged, both);
    on(model, &Model::isSendingChanged, both);
    on(model, &Model::resumedFromSidebarChanged, both);
    on(model, &Model::selectedAgentChanged, [this] { Q_EMIT workFolderChanged(); });
    on(model->sidebarSessions(), &ChatSidebarSessions::sidebarSessionPagerChanged,
       [this] { Q_EMIT projectsChanged(); });
    // There may be no coordinator; the folder controls then follow the conversation and the agent
    // alone.
    if (AgentConfigCoordinator *coordinator = model->agentConfigCoordinator())
        on(coordinator, &AgentConfigCoordinator::cacheBySlugChanged,
           [this] { Q_EMIT workFolderChanged(); });
}

void DaemonComposerPane::openProjectPicker()
{
    if (m_model)
        refreshProjectsStore(&m_model->projectsStore());
}

} // namespace vantor

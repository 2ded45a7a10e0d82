/*
 * Holds a project's form while it is edited and carries the result to two places: the projects
 * store, which asks the engine and can be refused, and the appearance store on this computer.
 * Changes to single fields pass through changeForm, which compares, replaces and signals, and the
 * swatch and icon rows follow formChanged. A save copies the form, its starting state and its mode
 * into a static coroutine that refers to the editor only weakly, so it can finish without it. A
 * refusal then goes into a process-wide table of kept edits, from which openProject restores it.
 */
#include "app/projects/ProjectEditor.h"

#include "app/projects/ProjectColorPanel.h"
#include "core/Text.h"
#include "design/feedback/ToastManager.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/records/DaemonClientError.h"

#include <QRandomGenerator>

namespace vantor::app {

namespace {

// Tests for emptiness only: a text of spaces counts as a value, so callers for whom blank means
// none trim it first.
std::optional<QString> noneWhenEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

ProjectEditorForm ProjectEditorForm::makeDefault()
{
    ProjectEditorForm form;
    const QList<ProjectThemeColor> &cases = ProjectThemeColor::allCases();
    // The upper bound is exclusive: with seven colours the index runs from 0 to 6.
    const auto index = QRandomGenerator::system()->bounded(quint32(cases.size()));
    form.colorName = cases[qsizetype(index)].rawValue();
    return form;
}

ProjectEditor::ProjectEditor(QObject *parent)
    : ProjectEditor(Environment {}, parent)
{
}

ProjectEditor::ProjectEditor(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(env)
{
    // Form and original start equal, so a new editor has nothing changed. The name is empty, so
    // canSave() is false here.
    m_form = m_original = ProjectEditorForm::makeDefault();
    m_lastCanSave = canSave();
    const auto refreshChoices = [this] {
        m_swatchRows.setRows(swatches());
        m_iconRows.setRows(icons());
    };
    refreshChoices();
    // Connected before a host can connect, so a host's direct handler of formChanged finds both
    // rows already matching the form.
    connect(this, &ProjectEditor::formChanged, this, refreshChoices);
}

ProjectEditor::~ProjectEditor()
{
    // Whoever opened the panel last, it must not outlive an editor.
    closeColorPanel();
}

// Looked up at each call: the environment's store when one was given, else the shared one. The
// next two methods choose in the same way.
ProjectsStore *ProjectEditor::store() const
{
    return m_env.store ? m_env.store : &ProjectsStore::shared();
}

ProjectAppearanceStore *ProjectEditor::appearance() const
{
    return m_env.appearance ? m_env.appearance : &ProjectAppearanceStore::shared();
}

ProjectColorPanel *ProjectEditor::colorPanel() const
{
    return m_env.colorPanel ? m_env.colorPanel : &ProjectColorPanel::shared();
}

// Replaces whatever was being edited without asking. Form and original become the same value, and
// no dirtyChange is sent; the caller has to take the editor as unchanged from here.
void ProjectEditor::open(ProjectEditorMode mode)
{
    m_mode = std::move(mode);
    const ProjectEditorForm form = m_mode.project() ? formOf(*m_mode.project(), *appearance())
                                                    : ProjectEditorForm::makeDefault();
    m_form = form;
    m_original = form;
    setSaveError(std::nullopt);
    Q_EMIT modeChanged();
    Q_EMIT formChanged();
    // canSave has no signal of its own source, so each place that changes the name or the saving
    // state compares with the last announced value. It is updated before the signal, so a handler
    // that changes the form again compares with the new one.
    if (canSave() != m_lastCanSave) {
        m_lastCanSave = canSave();
        Q_EMIT canSaveChanged();
    }
}

// An id the store does not hold leaves the editor as it was, with its former mode and form.
void ProjectEditor::openProject(const QString &projectID)
{
    if (projectID.isEmpty()) {
        open(ProjectEditorMode::create());
        return;
    }
    const auto project = store()->project(projectID);
    if (!project)
        return;
    open(ProjectEditorMode::edit(*project));
    // Must follow open(), which sets the mode but also resets the form and clears the error. The
    // kept original comes back with the kept form, so makePatch still compares with what the
    // person started from: a field they never touched is not sent, even if the record has changed
    // since.
    if (std::optional<KeptEdit> kept = takeKeptEdit(projectID)) {
        m_original = kept->original;
        m_form = kept->form;
        setSaveError(kept->error);
        Q_EMIT formChanged();
        if (canSave() != m_lastCanSave) {
            m_lastCanSave = canSave();
            Q_EMIT canSaveChanged();
        }
        Q_EMIT dirtyChange(!(m_form == m_original));
    }
}

namespace {

// The edits kept after a refusal, by project id: for the whole process,
// as the stores the editor saves through.
QHash<QString, ProjectEditor::KeptEdit> &keptEdits()
{
    static QHash<QString, ProjectEditor::KeptEdit> edits;
    return edits;
}

} // namespace

QStringList ProjectEditor::keptEditProjectIDs()
{
    return keptEdits().keys();
}

// Hands a kept edit out once: it leaves the table here, so a second call for the same id finds
// nothing unless another refusal has put one back.
std::optional<ProjectEditor::KeptEdit> ProjectEditor::takeKeptEdit(const QString &projectID)
{
    const auto found = keptEdits().constFind(projectID);
    if (found == keptEdits().cend())
        return std::nullopt;
    // Copied before the erase, which destroys the entry the iterator points to.
    KeptEdit kept = *found;
    keptEdits().erase(found);
    return kept;
}

void ProjectEditor::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

void ProjectEditor::refusedAfterLeaving(design::ToastManager *toast, const ProjectEditorMode &mode,
                                        const ProjectEditorForm &original,
                                        const ProjectEditorForm &form, const QString &error,
                                        const QString &reason)
{
    // Name and reason go in through a single arg call, so a project name that itself contains "%2"
    // is not filled in with the reason.
    QString message;
    if (const std::optional<ProjectEntity> &project = mode.project()) {
        // Keyed by project id, so a later refusal for the same project replaces the earlier one. A
        // new project has no id yet and is only named in the notice.
        keptEdits().insert(project->id, KeptEdit {original, form, error});
        //: A project's edit saved as the person left Projects was refused:
        //: %1 is the project's name as typed, %2 why.
        //% "Changes to “%1” were not saved: %2. They wait for you in Projects."
        message = qtTrId("Projects.Editor.RefusedAfterLeaving").arg(form.name.trimmed(), reason);
    } else {
        //: A new project being made as the person left was refused: %1 is its
        //: name, %2 why.
        //% "The project “%1” was not made: %2"
        message = qtTrId("Projects.Editor.CreateRefusedAfterLeaving")
                          .arg(form.name.trimmed(), reason);
    }
    // Tested only now so that an edit is kept even when there is nowhere to show the notice.
    if (!toast)
        return;
    // The words are the editor's own; the class of the refusal is the one
    // its text carries.
    design::PresentedError presented = design::ErrorPresenter::present(error);
    presented.title = message;
    presented.originalText = error;
    toast->showError(presented);
}

ProjectEditorForm ProjectEditor::formOf(const ProjectEntity &project,
                                        const ProjectAppearanceStore &appearance)
{
    ProjectEditorForm form;
    form.name = project.name;
    form.description = project.description;
    // Taken as the engine sent it, even if it is no known theme colour. Since the original holds
    // the same text, an untouched colour is never sent back.
    form.colorName = project.color;
    // Goes from stored name to icon and back, so a name that matches no icon becomes the folder
    // and the form holds a name the icon row can select.
    const auto stored = appearance.iconNamesByProjectID().value(project.id);
    form.iconName = ProjectIcons::rawValue(
            ProjectIcons::fromRawValue(stored).value_or(ProjectIcon::folder));
    form.customColorHex = appearance.customColorHexByProjectID().value(project.id);
    form.instructions = project.instructions.value_or(QString());
    form.memory = project.memory.value_or(QString());
    return form;
}

void ProjectEditor::setPresentation(Presentation presentation)
{
    if (presentation == m_presentation)
        return;
    m_presentation = presentation;
    Q_EMIT presentationChanged();
}

void ProjectEditor::setPresentationIndex(int index)
{
    // Any index other than 1 means the sheet.
    setPresentation(index == 1 ? Presentation::inlined : Presentation::sheet);
}

void ProjectEditor::setHasDeleteAction(bool has)
{
    if (has == m_hasDeleteAction)
        return;
    m_hasDeleteAction = has;
    // Shares this signal because showsDeleteButton depends on both the presentation and this flag.
    Q_EMIT presentationChanged();
}

// Works on a copy, so a change that ends in the same form sends nothing. Typing "A" into an empty
// name sends formChanged, canSaveChanged and dirtyChange(true); going on to "AB" sends no
// canSaveChanged. Clearing the name again makes the form equal to its original and sends
// dirtyChange(false).
void ProjectEditor::changeForm(const std::function<void(ProjectEditorForm &)> &change)
{
    ProjectEditorForm next = m_form;
    change(next);
    if (next == m_form)
        return;
    m_form = std::move(next);
    Q_EMIT formChanged();
    if (canSave() != m_lastCanSave) {
        m_lastCanSave = canSave();
        Q_EMIT canSaveChanged();
    }
    Q_EMIT dirtyChange(!(m_form == m_original));
}

void ProjectEditor::setForm(const ProjectEditorForm &form)
{
    changeForm([&](ProjectEditorForm &f) { f = form; });
}

void ProjectEditor::setName(const QString &v)
{
    changeForm([&](ProjectEditorForm &f) { f.name = text::oneLineText(v); });
}

void ProjectEditor::setDescription(const QString &v)
{
    changeForm([&](ProjectEditorForm &f) { f.description = v; });
}

void ProjectEditor::setInstructions(const QString &v)
{
    changeForm([&](ProjectEditorForm &f) { f.instructions = v; });
}

void ProjectEditor::setMemory(const QString &v)
{
    changeForm([&](ProjectEditorForm &f) { f.memory = v; });
}

bool ProjectEditor::canSave() const
{
    // Depends on the name and on m_isSaving; code that changes either has to compare with
    // m_lastCanSave afterwards, or bindings keep the old answer.
    return !m_form.name.trimmed().isEmpty() && !m_isSaving;
}

QColor ProjectEditor::currentColor() const
{
    // A custom colour wins over the theme name. Text that does not parse as a colour falls through
    // to the theme colour.
    if (const auto custom = ProjectThemeColor::parseHex(m_form.customColorHex))
        return QColor::fromRgb(*custom);
    return ProjectThemeColor::colorOfName(m_form.colorName);
}

QList<ProjectChoice> ProjectEditor::swatches() const
{
    QList<ProjectChoice> list;
    // While a custom colour is set no swatch is selected, although colorName still names the
    // nearest one.
    for (const ProjectThemeColor &theme : ProjectThemeColor::allCases())
        list.append({theme.rawValue(), QString(), theme.color(),
                     m_form.customColorHex.isEmpty() && m_form.colorName == theme.rawValue()});
    return list;
}

QList<ProjectChoice> ProjectEditor::icons() const
{
    QList<ProjectChoice> list;
    for (ProjectIcon icon : ProjectIcons::all()) {
        const QString raw = ProjectIcons::rawValue(icon);
        list.append({raw, ProjectIcons::glyph(icon), QColor(), m_form.iconName == raw});
    }
    return list;
}

void ProjectEditor::selectSwatch(const QString &colorName)
{
    changeForm([&](ProjectEditorForm &f) {
        f.colorName = colorName;
        // Without this the old custom colour would go on winning in currentColor() and no swatch
        // would show as selected.
        f.customColorHex.clear();
    });
}

void ProjectEditor::selectIcon(const QString &iconName)
{
    if (!ProjectIcons::fromRawValue(iconName))
        return;
    changeForm([&](ProjectEditorForm &f) { f.iconName = iconName; });
}

void ProjectEditor::openColorPanel()
{
    // The panel keeps this callback and may be shared, so it holds the editor weakly and a pick
    // made after the editor has gone does nothing.
    QPointer<ProjectEditor> self(this);
    colorPanel()->open(currentColor(), [self](const QColor &color) {
        if (self)
            self->applyPickedColor(color);
    });
}

void ProjectEditor::closeColorPanel()
{
    // Not checked: the callback closed may be another editor's.
    ProjectColorPanel *panel = colorPanel();
    if (panel->hasHandler())
        panel->close();
}

void ProjectEditor::applyPickedColor(const QColor &color)
{
    const auto hex = ProjectThemeColor::hexString(color);
    if (!hex)
        return;
    // Both fields change in one step, so listeners never see the new custom colour beside the old
    // theme name. The theme name is the part makePatch can send; the exact colour is stored on
    // this computer.
    changeForm([&](ProjectEditorForm &f) {
        f.customColorHex = *hex;
        f.colorName = ProjectThemeColor::nearest(*hex).rawValue();
    });
}

ProjectUpdatePatch ProjectEditor::makePatch(const ProjectEditorForm &original,
                                            const ProjectEditorForm &form)
{
    ProjectUpdatePatch patch;
    // Compared after trimming: with the original "Atlas", a typed " Atlas " adds no name to the
    // patch. The other texts are compared as typed, so an added space counts, and clearing one
    // sends an empty text.
    const QString name = form.name.trimmed();
    if (name != original.name && !name.isEmpty())
        patch.name = name;
    if (form.description != original.description)
        patch.description = form.description;
    if (form.colorName != original.colorName && !form.colorName.isEmpty())
        patch.color = form.colorName;
    if (form.instructions != original.instructions)
        patch.instructions = form.instructions;
    if (form.memory != original.memory)
        patch.memory = form.memory;
    return patch;
}

void ProjectEditor::save()
{
    // saveNow() does not make this test itself, so whoever awaits it directly has to check
    // canSave() first.
    if (!canSave())
        return;
    saveNow();
}

QCoro::Task<> ProjectEditor::saveNow()
{
    // Set before the coroutine starts, so that a second save() or a close() from here on does
    // nothing.
    setSaving(true);
    setSaveError(std::nullopt);
    // The coroutine takes everything by value or weak pointer. Typing during the save does not
    // alter what is sent, and a toast manager set later is not the one used.
    return runSave(this, store(), appearance(), m_toast, m_mode, m_original, m_form);
}

void ProjectEditor::storeAppearance(ProjectAppearanceStore *appearance,
                                    const ProjectEditorForm &form, const QString &projectID)
{
    if (!appearance)
        return;
    // Icon and custom colour are both written, even if only one of them changed.
    appearance->setIcon(ProjectIcons::fromRawValue(form.iconName).value_or(ProjectIcon::folder),
                        projectID);
    appearance->setCustomColor(noneWhenEmpty(form.customColorHex), projectID);
}

QCoro::Task<> ProjectEditor::runSave(QPointer<ProjectEditor> self, QPointer<ProjectsStore> store,
                                     QPointer<ProjectAppearanceStore> appearance,
                                     QPointer<design::ToastManager> toast, ProjectEditorMode mode,
                                     ProjectEditorForm original, ProjectEditorForm form)
{
    // Meant to be called after a failed request, when the store holds its error. With no store or
    // no error it falls back to a general text.
    auto failedText = [&store]() {
        if (store && store->lastError())
            return *store->lastError();
        return qtTrId("Projects.Editor.SaveFailed");
    };
    // The engine's own reason ("disk full"), without the wire's status
    // before it, for the words of a notice of this editor's own.
    auto plainReason = [&store, &failedText]() {
        // Rethrowing is how the stored exception's type is learnt. Only a server error with text
        // that is not blank gives its own words; any other failure ends in failedText().
        if (store && store->lastFailure()) {
            try {
                std::rethrow_exception(store->lastFailure());
            } catch (const DaemonClientError &error) {
                if (error.errorCase() == DaemonClientError::Case::serverError
                    && !error.text().trimmed().isEmpty())
                    return error.text().trimmed();
            } catch (...) {
            }
        }
        return failedText();
    };

    if (!mode.isEdit()) {
        std::optional<ProjectEntity> created;
        // With the store gone, created stays empty and the save is treated as a failure.
        if (store) {
            QCoro::Task<std::optional<ProjectEntity>> creating = store->createProject(
                    form.name.trimmed(), noneWhenEmpty(form.description.trimmed()), form.colorName,
                    noneWhenEmpty(form.instructions.trimmed()));
            created = co_await creating;
        }
        // The new project keeps its look even when its editor went away.
        if (created)
            storeAppearance(appearance, form, created->id);
        // The editor may have been destroyed during the wait, so self has to be tested before it
        // is used again.
        if (!self) {
            if (!created)
                refusedAfterLeaving(toast, mode, original, form, failedText(), plainReason());
            co_return;
        }
        if (created)
            self->finishSaved(*created);
        else
            self->setSaveError(failedText());
        // Tested again because a handler of the signals just sent may have deleted the editor.
        // Saving ends only after those signals, so their handlers still see isSaving true and a
        // close() from them does nothing.
        if (self)
            self->setSaving(false);
        co_return;
    }

    // Refers into the coroutine's own copy of the mode, so it stays valid across the wait below,
    // whatever becomes of the editor.
    const ProjectEntity &project = *mode.project();
    const bool appearanceChanged =
            form.iconName != original.iconName || form.customColorHex != original.customColorHex;
    // Stored before anything goes to the engine, whatever it answers.
    if (appearanceChanged)
        storeAppearance(appearance, form, project.id);
    const ProjectUpdatePatch patch = makePatch(original, form);
    // Nothing for the engine, so there is no wait. If a custom colour was picked whose nearest
    // theme colour is the one already set, the patch is empty but the look changed: that counts as
    // saved, with the record as it was. With no change at all, saving acts as a cancel.
    if (patch.isEmpty()) {
        if (!self)
            co_return;
        if (appearanceChanged)
            self->finishSaved(project);
        else
            self->finishCancelled();
        if (self)
            self->setSaving(false);
        co_return;
    }
    std::optional<ProjectEntity> updated;
    if (store) {
        QCoro::Task<std::optional<ProjectEntity>> updating =
                store->updateProject(project.id, patch);
        updated = co_await updating;
    }
    // The look stored above stays even when the engine refuses the rest.
    if (!self) {
        if (!updated)
            refusedAfterLeaving(toast, mode, original, form, failedText(), plainReason());
        co_return;
    }
    if (updated)
        self->finishSaved(*updated);
    else
        self->setSaveError(failedText());
    if (self)
        self->setSaving(false);
}

// Any of these signals may lead its handler to delete the editor, so the weak pointer is tested
// before the next signal and before m_presentation is read. The project must not belong to the
// editor for the same reason; runSave passes one from its own frame.
void ProjectEditor::finishSaved(const ProjectEntity &project)
{
    QPointer<ProjectEditor> self(this);
    Q_EMIT dirtyChange(false);
    if (!self)
        return;
    Q_EMIT savedProject(project);
    if (!self)
        return;
    Q_EMIT saved(project.toJson().toVariantMap());
    if (self && m_presentation == Presentation::sheet)
        Q_EMIT dismissRequested();
}

void ProjectEditor::finishCancelled()
{
    // Guards against deletion between signals, as in finishSaved().
    QPointer<ProjectEditor> self(this);
    Q_EMIT dirtyChange(false);
    if (!self)
        return;
    Q_EMIT cancelled();
    if (self && m_presentation == Presentation::sheet)
        Q_EMIT dismissRequested();
}

void ProjectEditor::close()
{
    if (m_isSaving)
        return;
    finishCancelled();
}

void ProjectEditor::requestDelete()
{
    Q_EMIT deleteRequested();
}

void ProjectEditor::setSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
    // Starting a save with a valid name turns canSave off, and ending it turns it on again,
    // without any change to the form.
    if (canSave() != m_lastCanSave) {
        m_lastCanSave = canSave();
        Q_EMIT canSaveChanged();
    }
}

void ProjectEditor::setSaveError(std::optional<QString> error)
{
    // Clearing an error that is already absent sends nothing, so a save can clear it each time
    // without a needless signal.
    if (error == m_saveError)
        return;
    m_saveError = std::move(error);
    Q_EMIT saveErrorChanged();
}

} // namespace vantor::app

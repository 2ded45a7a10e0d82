#pragma once

#include "app/projects/ProjectChoiceListModel.h"
#include "engine/projects/ProjectThemeColor.h"
#include "engine/records/ProjectRecords.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor {
class ProjectAppearanceStore;
class ProjectsStore;
} // namespace vantor

namespace vantor::design {
class ToastManager;
} // namespace vantor::design

namespace vantor::app {

class ProjectColorPanel;

// Create a new project, or edit the given one.
class ProjectEditorMode
{
public:
    static ProjectEditorMode create() { return ProjectEditorMode(); }
    static ProjectEditorMode edit(ProjectEntity project)
    {
        ProjectEditorMode mode;
        mode.m_project = std::move(project);
        return mode;
    }
    bool isEdit() const { return m_project.has_value(); }
    const std::optional<ProjectEntity> &project() const { return m_project; }
    // "create", or "edit-" and the project's id.
    QString id() const { return m_project ? u"edit-"_qs + m_project->id : u"create"_qs; }

private:
    std::optional<ProjectEntity> m_project;
};

// The seven texts the editor edits.
struct ProjectEditorForm
{
    QString name;
    QString description;
    // One of the seven theme colour names (as the engine sent it when editing).
    QString colorName;
    QString iconName = u"folder"_qs;
    // "#RRGGBB" while a custom colour is chosen, else empty.
    QString customColorHex;
    QString instructions;
    QString memory;

    // Empty texts, the folder icon and a theme colour drawn at random.
    static ProjectEditorForm makeDefault();
    bool operator==(const ProjectEditorForm &) const = default;
};

// The project form as a sheet (a new project) or inline in the projects page
// (the selected project). Its host hears of it through signals, always in
// this order: `dirtyChange`, then `saved` or `cancelled`, then, for a sheet,
// `dismissRequested`. Name, description, colour name, instructions and memory
// go to the engine through the projects store; the icon and the custom colour
// stay in the appearance store. A save that outlives its editor stores what
// it stored anyway and signals nothing. Main thread only.
class ProjectEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY formChanged)
    Q_PROPERTY(QString colorName READ colorName NOTIFY formChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY formChanged)
    Q_PROPERTY(QString customColorHex READ customColorHex NOTIFY formChanged)
    Q_PROPERTY(QString instructions READ instructions WRITE setInstructions NOTIFY formChanged)
    Q_PROPERTY(QString memory READ memory WRITE setMemory NOTIFY formChanged)
    // 0 sheet, 1 inline.
    Q_PROPERTY(int presentation READ presentationIndex WRITE setPresentationIndex NOTIFY
                       presentationChanged)
    Q_PROPERTY(bool hasDeleteAction READ hasDeleteAction WRITE setHasDeleteAction NOTIFY
                       presentationChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode NOTIFY modeChanged)
    Q_PROPERTY(QString modeID READ modeID NOTIFY modeChanged)
    // The edited project's id, empty when creating.
    Q_PROPERTY(QString projectID READ projectID NOTIFY modeChanged)
    Q_PROPERTY(bool showsDeleteButton READ showsDeleteButton NOTIFY presentationChanged)
    Q_PROPERTY(bool showsCloseButton READ showsCloseButton NOTIFY presentationChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QString saveError READ saveErrorText NOTIFY saveErrorChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(QColor currentColor READ currentColor NOTIFY formChanged)
    // The theme colours in their order, the chosen one selected; changed in
    // place.
    Q_PROPERTY(vantor::app::ProjectChoiceListModel *swatches READ swatchRows CONSTANT)
    Q_PROPERTY(bool customColorSelected READ customColorSelected NOTIFY formChanged)
    // The icons in their order, the chosen one selected; changed in place.
    Q_PROPERTY(vantor::app::ProjectChoiceListModel *icons READ iconRows CONSTANT)
    // Where a save that the engine refuses after the editor has gone says
    // so; may be null.
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    enum class Presentation { sheet, inlined };

    struct Environment
    {
        // None: the application's shared stores and panel.
        ProjectsStore *store = nullptr;
        ProjectAppearanceStore *appearance = nullptr;
        ProjectColorPanel *colorPanel = nullptr;
    };

    explicit ProjectEditor(QObject *parent = nullptr);
    ProjectEditor(Environment env, QObject *parent = nullptr);
    // The panel closes with any editor.
    ~ProjectEditor() override;

    // Builds the form for the mode; edit mode reads the appearance once here.
    void open(ProjectEditorMode mode);
    // The view's form of it: the id of a project the store holds, or empty to
    // create one. An edit of that project kept after a refusal (below) comes
    // back in it, with the refusal.
    Q_INVOKABLE void openProject(const QString &projectID);

    // An edit the engine refused after its editor had gone (the person left
    // the page while it saved): what was typed, kept for the next editor of
    // that project, with why it was refused.
    struct KeptEdit
    {
        ProjectEditorForm original;
        ProjectEditorForm form;
        QString error;
    };
    static QStringList keptEditProjectIDs();
    static std::optional<KeptEdit> takeKeptEdit(const QString &projectID);

    design::ToastManager *toast() const { return m_toast; }
    void setToast(design::ToastManager *toast);

    const ProjectEditorMode &mode() const { return m_mode; }
    Presentation presentation() const { return m_presentation; }
    void setPresentation(Presentation presentation);
    int presentationIndex() const { return int(m_presentation); }
    void setPresentationIndex(int index);
    bool hasDeleteAction() const { return m_hasDeleteAction; }
    void setHasDeleteAction(bool has);
    bool isEditMode() const { return m_mode.isEdit(); }
    QString modeID() const { return m_mode.id(); }
    QString projectID() const { return m_mode.project() ? m_mode.project()->id : QString(); }
    bool showsDeleteButton() const
    {
        return m_presentation == Presentation::inlined && m_hasDeleteAction;
    }
    bool showsCloseButton() const { return m_presentation == Presentation::sheet; }

    const ProjectEditorForm &form() const { return m_form; }
    const ProjectEditorForm &original() const { return m_original; }
    void setForm(const ProjectEditorForm &form);
    const QString &name() const { return m_form.name; }
    void setName(const QString &v);
    const QString &description() const { return m_form.description; }
    void setDescription(const QString &v);
    const QString &colorName() const { return m_form.colorName; }
    const QString &iconName() const { return m_form.iconName; }
    const QString &customColorHex() const { return m_form.customColorHex; }
    const QString &instructions() const { return m_form.instructions; }
    void setInstructions(const QString &v);
    const QString &memory() const { return m_form.memory; }
    void setMemory(const QString &v);

    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &saveError() const { return m_saveError; }
    QString saveErrorText() const { return m_saveError.value_or(QString()); }
    bool canSave() const;
    QColor currentColor() const;
    QList<ProjectChoice> swatches() const;
    ProjectChoiceListModel *swatchRows() { return &m_swatchRows; }
    bool customColorSelected() const { return !m_form.customColorHex.isEmpty(); }
    QList<ProjectChoice> icons() const;
    ProjectChoiceListModel *iconRows() { return &m_iconRows; }

    // What an edit sends: each field only when it changed from `original`
    // (a name also only when its trimmed text is not empty, a colour when
    // not empty).
    static ProjectUpdatePatch makePatch(const ProjectEditorForm &original,
                                        const ProjectEditorForm &form);
    // The form of an engine project with its appearance on this computer.
    static ProjectEditorForm formOf(const ProjectEntity &project,
                                    const ProjectAppearanceStore &appearance);

    Q_INVOKABLE void selectSwatch(const QString &colorName);
    Q_INVOKABLE void selectIcon(const QString &iconName);
    Q_INVOKABLE void openColorPanel();
    Q_INVOKABLE void closeColorPanel();
    // A colour from the panel: kept as "#RRGGBB" with the nearest theme
    // colour's name; a colour without an RGB form changes nothing.
    Q_INVOKABLE void applyPickedColor(const QColor &color);
    // Save starts a save and returns; saveNow is the same save to await.
    Q_INVOKABLE void save();
    QCoro::Task<> saveNow();
    // The close button and Cancel; nothing while a save is under way: the
    // engine makes or changes the project whatever the form does, so the
    // form waits for its answer.
    Q_INVOKABLE void close();
    Q_INVOKABLE void requestDelete();

Q_SIGNALS:
    void formChanged();
    void toastChanged();
    void presentationChanged();
    void modeChanged();
    void isSavingChanged();
    void saveErrorChanged();
    void canSaveChanged();
    // Whether the form now differs from what the editor opened with.
    void dirtyChange(bool dirty);
    void saved(const QVariantMap &project);
    // The same project as a record (C++ hosts).
    void savedProject(const vantor::ProjectEntity &project);
    void cancelled();
    void deleteRequested();
    // A sheet asks its host to close it.
    void dismissRequested();

private:
    static QCoro::Task<> runSave(QPointer<ProjectEditor> self, QPointer<ProjectsStore> store,
                                 QPointer<ProjectAppearanceStore> appearance,
                                 QPointer<design::ToastManager> toast, ProjectEditorMode mode,
                                 ProjectEditorForm original, ProjectEditorForm form);
    // A refusal that came after the editor went: told where the person is,
    // and an edit's form kept.
    static void refusedAfterLeaving(design::ToastManager *toast, const ProjectEditorMode &mode,
                                    const ProjectEditorForm &original,
                                    const ProjectEditorForm &form, const QString &error,
                                    const QString &reason);
    static void storeAppearance(ProjectAppearanceStore *appearance, const ProjectEditorForm &form,
                                const QString &projectID);
    void finishSaved(const ProjectEntity &project);
    void finishCancelled();
    void setSaving(bool saving);
    void setSaveError(std::optional<QString> error);
    void changeForm(const std::function<void(ProjectEditorForm &)> &change);

    ProjectsStore *store() const;
    ProjectAppearanceStore *appearance() const;
    ProjectColorPanel *colorPanel() const;

    Environment m_env;
    QPointer<design::ToastManager> m_toast;
    ProjectEditorMode m_mode;
    Presentation m_presentation = Presentation::sheet;
    bool m_hasDeleteAction = false;
    ProjectEditorForm m_form;
    ProjectChoiceListModel m_swatchRows;
    ProjectChoiceListModel m_iconRows;
    ProjectEditorForm m_original;
    bool m_isSaving = false;
    std::optional<QString> m_saveError;
    bool m_lastCanSave = false;
};

} // namespace vantor::app

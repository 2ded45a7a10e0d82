#pragma once

#include "app/skills/SkillsViewModel.h"
#include "core/SuggestionPrompts.h"
#include "design/models/TemplateListModel.h"
#include "engine/records/SkillRecords.h"

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace vantor::app {

// The state and rules of the skill editor sheet, in which the user creates
// a new skill (from a built-in template, from scratch or from a ZIP archive)
// or edits an installed one. The editor never talks to the engine: saving,
// uploading and the answers to a name clash go to its page through the
// callbacks, and the page hands back the pending clash and its error text.
// Main thread only.
class SkillEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page")
    Q_PROPERTY(bool isEditMode READ isEditMode CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setTypedName NOTIFY nameChanged)
    Q_PROPERTY(QString skillDescription READ skillDescription WRITE setSkillDescription NOTIFY
                       skillDescriptionChanged)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(QString nameError READ nameErrorText NOTIFY nameChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY formChanged)
    Q_PROPERTY(bool showsForm READ showsForm NOTIFY advancedToFormChanged)
    Q_PROPERTY(bool offersUpload READ offersUpload CONSTANT)
    Q_PROPERTY(bool isShowingFilePicker READ isShowingFilePicker NOTIFY filePickerChanged)
    Q_PROPERTY(bool hasPendingSwitch READ hasPendingSwitch NOTIFY pendingSwitchChanged)
    Q_PROPERTY(bool isShowingConflictAlert READ isShowingConflictAlert NOTIFY conflictAlertChanged)
    Q_PROPERTY(QString conflictMessage READ conflictMessage NOTIFY conflictAlertChanged)
    Q_PROPERTY(QString saveError READ saveErrorText NOTIFY saveErrorChanged)
    // The built-in templates, as the cards show them.
    Q_PROPERTY(vantor::design::TemplateListModel *templates READ templateRows CONSTANT)

public:
    // What is being edited: a new skill, or an installed one.
    struct Mode
    {
        std::optional<SkillDetail> edited;

        static Mode create() { return {}; }
        static Mode edit(SkillDetail skill) { return {std::move(skill)}; }
        bool isEdit() const { return edited.has_value(); }
        // "create", or "edit-" and the skill's name: one sheet per value.
        QString identity() const;
        bool operator==(const Mode &) const = default;
    };

    // A change of starting point waiting for confirmation.
    struct ScratchSwitch
    {
        bool operator==(const ScratchSwitch &) const = default;
    };
    using PendingSwitch = std::variant<SuggestionPrompts::SkillTemplate, ScratchSwitch>;
    // The template's id, or "_scratch".
    static QString identity(const PendingSwitch &pending);

    struct Callbacks
    {
        std::function<void(QString name, QString description, QString prompt)> onSave;
        std::function<void()> onCancel;
        // None: the chooser offers no archive upload.
        std::function<void(QUrl fileURL)> onUpload;
        std::function<void()> onConflictOverwrite;
        std::function<void()> onConflictCompare;
        std::function<void()> onConflictCancel;
    };

    // The name rule's two messages, in the current language.
    static QString consecutiveHyphensMessage();
    static QString nameRuleMessage();

    // `conflict` and `saveError` as the page holds them when the sheet opens;
    // the clash alert reacts only to later changes.
    SkillEditor(Mode mode, Callbacks callbacks,
                std::optional<SkillUploadConflict> conflict = std::nullopt,
                std::optional<QString> saveError = std::nullopt, QObject *parent = nullptr);

    const Mode &mode() const { return m_mode; }
    bool isEditMode() const { return m_mode.isEdit(); }
    // "New Skill", or "Edit " and the edited skill's name.
    QString title() const;

    const QString &name() const { return m_name; }
    // Stores the name as it is.
    void setName(const QString &name);
    // The Name field's setter: the text lowercased, unless that equals the
    // stored name, when it is kept as typed.
    void setTypedName(const QString &typed);
    const QString &skillDescription() const { return m_skillDescription; }
    void setSkillDescription(const QString &text);
    const QString &prompt() const { return m_prompt; }
    void setPrompt(const QString &text);

    // The name rule's message for `name`: none for an empty or valid name.
    static std::optional<QString> nameError(const QString &name);
    std::optional<QString> nameError() const { return nameError(m_name); }
    QString nameErrorText() const { return nameError().value_or(QString()); }
    // The compiled name pattern, built once for the whole program; it
    // matches the whole name only (no line break after it).
    static const QRegularExpression &namePattern();
    // A name, no rule broken, and a prompt.
    bool canSave() const;
    // Whether a change of starting point would throw input away, measured
    // against the template applied last (or against empty fields).
    bool isDirty() const;

    bool advancedToForm() const { return m_advancedToForm; }
    bool showsForm() const { return m_mode.isEdit() || m_advancedToForm; }
    const std::optional<QString> &lastAppliedTemplateID() const { return m_lastAppliedTemplateID; }
    const std::optional<PendingSwitch> &pendingSwitch() const { return m_pendingSwitch; }
    bool hasPendingSwitch() const { return m_pendingSwitch.has_value(); }
    bool offersUpload() const { return bool(m_callbacks.onUpload); }
    bool isShowingFilePicker() const { return m_isShowingFilePicker; }
    bool isShowingConflictAlert() const { return m_isShowingConflictAlert && m_conflict; }
    QString conflictMessage() const;
    const std::optional<SkillUploadConflict> &conflict() const { return m_conflict; }
    // The page's pending clash; a change of value opens or closes the alert.
    void setConflict(std::optional<SkillUploadConflict> conflict);
    const std::optional<QString> &saveError() const { return m_saveError; }
    QString saveErrorText() const { return m_saveError.value_or(QString()); }
    void setSaveError(std::optional<QString> error);

    void applyTemplate(const SuggestionPrompts::SkillTemplate &chosen);
    void selectTemplate(const SuggestionPrompts::SkillTemplate &chosen);
    // The template card with this id; nothing for an unknown one.
    Q_INVOKABLE void selectTemplate(const QString &templateID);
    Q_INVOKABLE void selectScratch();
    // The switch alert's confirming button and its cancel.
    Q_INVOKABLE void confirmPendingSwitch();
    Q_INVOKABLE void cancelPendingSwitch();
    // The form's back control: the chooser again, the fields kept.
    Q_INVOKABLE void backToChooser();
    // The form's primary button: onSave with the fields exactly as they are.
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

    // The archive picker: opened by the drop zone; its answer hands the
    // first file to onUpload and closes the editor, an empty one does
    // nothing.
    Q_INVOKABLE void openFilePicker();
    Q_INVOKABLE void filePickerFinished(const QList<QUrl> &chosen);
    // A drop on the zone: the first item only, when it is a ".zip" (any
    // letter case); handed over from the event loop.
    Q_INVOKABLE bool handleZipDrop(const QList<QUrl> &dropped);

    // The clash alert's three buttons; each closes the alert.
    Q_INVOKABLE void conflictOverwrite();
    Q_INVOKABLE void conflictCompare();
    Q_INVOKABLE void conflictCancel();

    design::TemplateListModel *templateRows() { return &m_templates; }

Q_SIGNALS:
    void nameChanged();
    void skillDescriptionChanged();
    void promptChanged();
    void formChanged();
    void advancedToFormChanged();
    void filePickerChanged();
    void pendingSwitchChanged();
    void conflictAlertChanged();
    void saveErrorChanged();

private:
    void setAdvancedToForm(bool advanced);
    void setPendingSwitch(std::optional<PendingSwitch> pending);
    void setConflictAlert(bool showing);
    void clearFields();
    void handOver(const QUrl &fileURL);

    Mode m_mode;
    Callbacks m_callbacks;
    QString m_name;
    QString m_skillDescription;
    QString m_prompt;
    bool m_isShowingFilePicker = false;
    bool m_advancedToForm = false;
    std::optional<QString> m_lastAppliedTemplateID;
    std::optional<PendingSwitch> m_pendingSwitch;
    bool m_isShowingConflictAlert = false;
    std::optional<SkillUploadConflict> m_conflict;
    std::optional<QString> m_saveError;
    design::TemplateListModel m_templates;
};

} // namespace vantor::app

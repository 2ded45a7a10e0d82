/*
 * Holds the state of one skill form, from choosing a starting point to handing the result over.
 * Picking a template or scratch fills or clears the fields at once when nothing would be lost;
 * otherwise the choice waits in m_pendingSwitch until it is confirmed or cancelled. Field setters
 * ignore equal values and signal real changes, from which QML re-reads the name error and canSave.
 * Saves, archives and clash answers leave through m_callbacks, whose members may be unset, so each
 * is tested before its call.
 */
#include "app/skills/SkillEditor.h"

#include "core/Text.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

namespace vantor::app {

namespace {

// Null means no template has this id: selectTemplate then does nothing, and isDirty falls back to
// comparing with empty fields.
const SuggestionPrompts::SkillTemplate *findTemplate(const QString &id)
{
    for (const SuggestionPrompts::SkillTemplate &candidate : SuggestionPrompts::skillTemplates()) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

} // namespace

QString SkillEditor::Mode::identity() const
{
    // The prefix keeps the two kinds apart: editing a skill named "create" gives "edit-create",
    // not the value of a new skill.
    return edited ? u"edit-"_qs + edited->name : u"create"_qs;
}

QString SkillEditor::identity(const PendingSwitch &pending)
{
    if (const auto *chosen = std::get_if<SuggestionPrompts::SkillTemplate>(&pending))
        return chosen->id;
    return u"_scratch"_qs;
}

SkillEditor::SkillEditor(Mode mode, Callbacks callbacks,
                         std::optional<SkillUploadConflict> conflict,
                         std::optional<QString> saveError, QObject *parent)
    : QObject(parent)
    , m_mode(std::move(mode))
    , m_callbacks(std::move(callbacks))
    , m_conflict(std::move(conflict))
    , m_saveError(std::move(saveError))
{
    QList<design::TemplateChoice> templates;
    for (const SuggestionPrompts::SkillTemplate &t : SuggestionPrompts::skillTemplates())
        templates.append({t.id, t.displayName.resolved(), t.summary.resolved(), t.iconSystemName});
    // Names and summaries are resolved once here, so the cards keep these texts for the editor's
    // lifetime.
    m_templates.setRows(std::move(templates));
    // Opening: edit mode starts from the skill, create mode from nothing.
    if (m_mode.edited) {
        // Written straight to the members, since nothing can be connected to this object's signals
        // yet. No template counts as applied, so a filled edit form is dirty from the start.
        m_name = m_mode.edited->name;
        m_skillDescription = m_mode.edited->description;
        m_prompt = m_mode.edited->prompt;
    }
}

QString SkillEditor::title() const
{
    // Reads the skill as it was opened, not m_name, so the title stays the same while the name is
    // being edited.
    if (m_mode.edited)
        return qtTrId("Skills.Editor.EditTitleFormat").arg(m_mode.edited->name);
    return qtTrId("New Skill");
}

// ---- Fields.

void SkillEditor::setName(const QString &typed)
{
    const QString name = text::oneLineText(typed);
    if (name == m_name)
        return;
    // Stored before either signal, because name, nameError and canSave are all read back from
    // m_name.
    m_name = name;
    Q_EMIT nameChanged();
    Q_EMIT formChanged();
}

void SkillEditor::setTypedName(const QString &typed)
{
    // Always the lower case: a typed capital whose lower case is already
    // stored must not slip in; the field redraws from the stored name.
    const QString lowered = text::oneLineText(typed).toLower();
    // With "abc" stored and "abC" typed, setName would see no change and stay silent. This signal
    // makes the field drop the capital.
    if (lowered == m_name && typed != lowered)
        Q_EMIT nameChanged();
    setName(lowered);
}

void SkillEditor::setSkillDescription(const QString &text)
{
    if (text == m_skillDescription)
        return;
    m_skillDescription = text;
    Q_EMIT skillDescriptionChanged();
    Q_EMIT formChanged();
}

void SkillEditor::setPrompt(const QString &text)
{
    if (text == m_prompt)
        return;
    m_prompt = text;
    Q_EMIT promptChanged();
    Q_EMIT formChanged();
}

QString SkillEditor::consecutiveHyphensMessage()
{
    return qtTrId("No consecutive hyphens allowed");
}

QString SkillEditor::nameRuleMessage()
{
    return qtTrId("Lowercase letters, numbers, and hyphens only (cannot end with hyphen)");
}

// The optional group admits a single character, while a longer name must begin and end with a
// letter or digit: "a" and "my-skill" match, "-a" and "a-" do not. "a--b" matches too, which is
// why nameError looks for double hyphens itself.
const QRegularExpression &SkillEditor::namePattern()
{
    // Anchored to the whole text: "$" alone also matches before a final
    // line feed, which would let "name\n" through.
    static const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(u"[a-z0-9]([a-z0-9-]*[a-z0-9])?"_qs));
    return pattern;
}

std::optional<QString> SkillEditor::nameError(const QString &name)
{
    // An empty name draws no message, so a new form opens without an error; canSave refuses the
    // empty name separately.
    if (name.isEmpty())
        return std::nullopt;
    // Checked first: a name ending in two hyphens gets this message.
    if (name.contains(u"--"))
        return consecutiveHyphensMessage();
    if (!namePattern().match(name).hasMatch())
        return nameRuleMessage();
    return std::nullopt;
}

bool SkillEditor::canSave() const
{
    // The description may stay empty; only the name and prompt are required.
    return !m_name.isEmpty() && !nameError() && !m_prompt.isEmpty();
}

bool SkillEditor::isDirty() const
{
    // An untouched template is not dirty, so another card can replace it without asking. One
    // changed character in any of its three fields makes it dirty, and so does emptying them.
    if (m_lastAppliedTemplateID) {
        if (const auto *applied = findTemplate(*m_lastAppliedTemplateID))
            return m_name != applied->id
                    || m_skillDescription != applied->skillDescription.resolved()
                    || m_prompt != applied->prompt.resolved();
    }
    return !m_name.isEmpty() || !m_skillDescription.isEmpty() || !m_prompt.isEmpty();
}

// ---- Starting points.

void SkillEditor::setAdvancedToForm(bool advanced)
{
    if (advanced == m_advancedToForm)
        return;
    m_advancedToForm = advanced;
    Q_EMIT advancedToFormChanged();
}

void SkillEditor::setPendingSwitch(std::optional<PendingSwitch> pending)
{
    if (pending == m_pendingSwitch)
        return;
    m_pendingSwitch = std::move(pending);
    Q_EMIT pendingSwitchChanged();
}

// Forgetting the template matters as much as emptying the fields: with its id still set, isDirty
// would compare the empty fields with the template and report a change.
void SkillEditor::clearFields()
{
    setName(QString());
    setSkillDescription(QString());
    setPrompt(QString());
    m_lastAppliedTemplateID.reset();
}

void SkillEditor::applyTemplate(const SuggestionPrompts::SkillTemplate &chosen)
{
    setName(chosen.id);
    setSkillDescription(chosen.skillDescription.resolved());
    setPrompt(chosen.prompt.resolved());
    // Recorded together with the texts it stands for, as isDirty measures later edits against this
    // template.
    m_lastAppliedTemplateID = chosen.id;
}

void SkillEditor::selectTemplate(const SuggestionPrompts::SkillTemplate &chosen)
{
    // Tested before isDirty, so returning to the same card neither asks for confirmation nor
    // overwrites edits made since it was applied.
    if (m_lastAppliedTemplateID == chosen.id) {
        setAdvancedToForm(true); // back to the form, with what was typed since
        return;
    }
    if (isDirty()) {
        // Nothing changes yet: the fields and the chooser stay as they are until
        // confirmPendingSwitch or cancelPendingSwitch.
        setPendingSwitch(PendingSwitch(chosen));
        return;
    }
    applyTemplate(chosen);
    setAdvancedToForm(true);
}

void SkillEditor::selectTemplate(const QString &templateID)
{
    if (const auto *chosen = findTemplate(templateID))
        selectTemplate(*chosen);
}

void SkillEditor::selectScratch()
{
    if (isDirty()) {
        setPendingSwitch(PendingSwitch(ScratchSwitch {}));
        return;
    }
    clearFields();
    setAdvancedToForm(true);
}

void SkillEditor::confirmPendingSwitch()
{
    if (!m_pendingSwitch)
        return;
    // The pointer refers to the template inside m_pendingSwitch, so the pending value must not be
    // cleared until applyTemplate has finished with it.
    if (const auto *chosen = std::get_if<SuggestionPrompts::SkillTemplate>(&*m_pendingSwitch))
        applyTemplate(*chosen);
    else
        clearFields();
    setAdvancedToForm(true);
    setPendingSwitch(std::nullopt);
}

void SkillEditor::cancelPendingSwitch()
{
    setPendingSwitch(std::nullopt);
}

void SkillEditor::backToChooser()
{
    // An edited skill has no chooser to return to. In create mode the last template id is kept
    // with the fields, so picking that card again resumes the form.
    if (!m_mode.isEdit())
        setAdvancedToForm(false);
}

void SkillEditor::save()
{
    // Checks the rule again instead of relying on a disabled button. The editor does not close
    // itself here; that is left to the callback.
    if (canSave() && m_callbacks.onSave)
        m_callbacks.onSave(m_name, m_skillDescription, m_prompt);
}

void SkillEditor::cancel()
{
    if (m_callbacks.onCancel)
        m_callbacks.onCancel();
}

// ---- Archives.

void SkillEditor::openFilePicker()
{
    if (!offersUpload() || m_isShowingFilePicker)
        return;
    m_isShowingFilePicker = true;
    Q_EMIT filePickerChanged();
}

// The upload is passed on before the close request, since onCancel may end this editor; nothing
// here touches a member after it.
void SkillEditor::handOver(const QUrl &fileURL)
{
    if (m_callbacks.onUpload)
        m_callbacks.onUpload(fileURL);
    if (m_callbacks.onCancel)
        m_callbacks.onCancel();
}

void SkillEditor::filePickerFinished(const QList<QUrl> &chosen)
{
    if (m_isShowingFilePicker) {
        // Cleared and signalled before the hand-over, which may close the editor. A dismissed
        // picker arrives as an empty list and only resets this flag.
        m_isShowingFilePicker = false;
        Q_EMIT filePickerChanged();
    }
    if (!chosen.isEmpty())
        handOver(chosen.first());
}

bool SkillEditor::handleZipDrop(const QList<QUrl> &dropped)
{
    // False tells the caller the drop was not taken; true means taken, even when the item turns
    // out to be unusable.
    if (dropped.isEmpty() || !offersUpload())
        return false;
    // Later items are ignored, even if the first is no archive. The suffix is the part after the
    // last dot, so "Notes.ZIP" and "a.tar.zip" pass while "a.zip.txt" does not.
    const QUrl first = dropped.first();
    // Only a file on this computer: a dragged web address ending in ".zip"
    // is not an archive the engine can read.
    if (!first.isLocalFile() || QFileInfo(first.path()).suffix().toLower() != u"zip")
        return true; // taken, and nothing follows
    // The drop's own handling ends first; the editor may close after.
    QMetaObject::invokeMethod(
            this, [this, first] { handOver(first); }, Qt::QueuedConnection);
    return true;
}

// ---- The clash alert.

void SkillEditor::setConflictAlert(bool showing)
{
    if (showing == m_isShowingConflictAlert)
        return;
    m_isShowingConflictAlert = showing;
    Q_EMIT conflictAlertChanged();
}

void SkillEditor::setConflict(std::optional<SkillUploadConflict> conflict)
{
    if (conflict == m_conflict)
        return;
    m_conflict = std::move(conflict);
    // Set directly, not through setConflictAlert: when one clash replaces another while the alert
    // is open, the flag stays true and that setter would skip the signal, leaving the old name in
    // the message.
    m_isShowingConflictAlert = m_conflict.has_value();
    Q_EMIT conflictAlertChanged(); // the message follows the value too
}

QString SkillEditor::conflictMessage() const
{
    return m_conflict ? qtTrId("Skills.Upload.Conflict.Message").arg(m_conflict->existingName)
                      : QString();
}

void SkillEditor::conflictOverwrite()
{
    // Only the alert flag drops; m_conflict stays until the page sets another value. It closes
    // before the callback runs, so a new clash set from inside the callback can open the alert
    // again.
    setConflictAlert(false);
    if (m_callbacks.onConflictOverwrite)
        m_callbacks.onConflictOverwrite();
}

void SkillEditor::conflictCompare()
{
    setConflictAlert(false);
    if (m_callbacks.onConflictCompare)
        m_callbacks.onConflictCompare();
}

void SkillEditor::conflictCancel()
{
    setConflictAlert(false);
    if (m_callbacks.onConflictCancel)
        m_callbacks.onConflictCancel();
}

void SkillEditor::setSaveError(std::optional<QString> error)
{
    if (error == m_saveError)
        return;
    m_saveError = std::move(error);
    Q_EMIT saveErrorChanged();
}

} // namespace vantor::app

/*
 * Collects typed secrets by key and runs one save at a time. Edits go through setValue into
 * m_values; runSave filters them, marks the form as saving and starts a coroutine that awaits the
 * page's action. Success calls onCancel to close the sheet, and saveEnded reports the result if
 * the form still exists.
 */
#include "app/skills/SkillSecretsForm.h"

#include <QPointer>

namespace vantor::app {

SkillSecretsForm::SkillSecretsForm(QString skillName, QList<SecretSpec> requiredSecrets,
                                   QSet<QString> configuredSecrets, SaveAction onSave,
                                   std::function<void()> onCancel, QObject *parent)
    : QObject(parent)
    , m_skillName(std::move(skillName))
    , m_requiredSecrets(std::move(requiredSecrets))
    , m_configured(std::move(configuredSecrets))
    , m_onSave(std::move(onSave))
    , m_onCancel(std::move(onCancel))
{
    QList<SkillSecretField> fields;
    fields.reserve(m_requiredSecrets.size());
    // Reads the members, because the parameters of the same content have been moved from.
    for (const SecretSpec &spec : std::as_const(m_requiredSecrets))
        fields.append({spec.key, spec.label, m_configured.contains(spec.key)});
    m_fields.setRows(std::move(fields));
}

QMap<QString, QString> SkillSecretsForm::submission(const QMap<QString, QString> &values)
{
    QMap<QString, QString> out;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // An emptied field is left out, not sent as an empty value: A="x", B="" submits only A.
        // Spaces count as text.
        if (!it.value().isEmpty())
            out.insert(it.key(), it.value());
    }
    return out;
}

bool SkillSecretsForm::hasInput() const
{
    for (const QString &text : m_values) {
        if (!text.isEmpty())
            return true;
    }
    return false;
}

void SkillSecretsForm::setValue(const QString &key, const QString &text)
{
    const auto it = m_values.constFind(key);
    if (it != m_values.cend() && *it == text)
        return;
    // Taken before the change so that canSaveChanged fires only on a flip: "" to "x" signals it,
    // "x" to "xy" does not.
    const bool could = canSave();
    m_values.insert(key, text);
    Q_EMIT valuesChanged();
    if (could != canSave())
        Q_EMIT canSaveChanged();
}

void SkillSecretsForm::setSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    const bool could = canSave();
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
    if (could != canSave())
        Q_EMIT canSaveChanged();
}

void SkillSecretsForm::save()
{
    runSave();
}

QCoro::Task<> SkillSecretsForm::runSave()
{
    if (m_isSaving)
        return []() -> QCoro::Task<> { co_return; }();
    QMap<QString, QString> values = submission(m_values);
    if (values.isEmpty())
        return []() -> QCoro::Task<> { co_return; }();
    // Set before the coroutine starts, so a second call stops at the check above even while the
    // first is suspended.
    setSaving(true);
    return saving(QPointer<SkillSecretsForm>(this), std::move(values), m_onSave, m_onCancel);
}

QCoro::Task<> SkillSecretsForm::saving(QPointer<SkillSecretsForm> self,
                                       QMap<QString, QString> values, SaveAction onSave,
                                       std::function<void()> onCancel)
{
    // The actions are copies: the sheet may close, and this form go, while
    // the save is in flight; the page's close tolerates a second call.
    bool ok = false;
    if (onSave) {
        QCoro::Task<bool> storing = onSave(std::move(values));
        ok = co_await storing;
    }
    // Closing may delete the form, so self is tested only afterwards. Without an onSave action ok
    // stays false and the sheet remains open.
    if (ok && onCancel)
        onCancel();
    if (!self)
        co_return;
    self->setSaving(false);
    Q_EMIT self->saveEnded(ok);
}

void SkillSecretsForm::cancel()
{
    // The engine stores the values whatever the sheet does: a save under
    // way is waited for, and its success closes the sheet.
    if (m_isSaving)
        return;
    if (m_onCancel)
        m_onCancel();
}

} // namespace vantor::app

#pragma once

#include "app/skills/SkillSecretFieldListModel.h"
#include "engine/records/SkillRecords.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantor::app {

// The state of the secrets sheet of one installed skill: the typed value of
// each declared secret (an edited field keeps its entry even when emptied),
// whether any holds text, and the save that hands the non-empty values to
// the page and closes the sheet on success only. Values are never logged
// nor shown in clear. Main thread only.
class SkillSecretsForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Skills page")
    Q_PROPERTY(QString skillName READ skillName CONSTANT)
    // A field for each declared secret, in order.
    Q_PROPERTY(vantor::app::SkillSecretFieldListModel *fields READ fieldRows CONSTANT)
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY valuesChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    using SaveAction = std::function<QCoro::Task<bool>(QMap<QString, QString>)>;

    SkillSecretsForm(QString skillName, QList<SecretSpec> requiredSecrets,
                     QSet<QString> configuredSecrets, SaveAction onSave,
                     std::function<void()> onCancel, QObject *parent = nullptr);

    const QString &skillName() const { return m_skillName; }
    const QList<SecretSpec> &requiredSecrets() const { return m_requiredSecrets; }
    bool isConfigured(const QString &key) const { return m_configured.contains(key); }
    SkillSecretFieldListModel *fieldRows() { return &m_fields; }
    const QMap<QString, QString> &values() const { return m_values; }
    bool hasInput() const;
    bool isSaving() const { return m_isSaving; }
    bool canSave() const { return hasInput() && !m_isSaving; }

    // The whole text of a field after an edit.
    Q_INVOKABLE void setValue(const QString &key, const QString &text);
    Q_INVOKABLE QString value(const QString &key) const { return m_values.value(key); }
    // Save: does nothing without input or while a save runs.
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();
    // The save as a task (tests await it).
    QCoro::Task<> runSave();

    // The entries that hold text, exactly as typed.
    static QMap<QString, QString> submission(const QMap<QString, QString> &values);

Q_SIGNALS:
    void valuesChanged();
    void isSavingChanged();
    void canSaveChanged();
    void saveEnded(bool ok);

private:
    void setSaving(bool saving);
    static QCoro::Task<> saving(QPointer<SkillSecretsForm> self, QMap<QString, QString> values,
                                SaveAction onSave, std::function<void()> onCancel);

    QString m_skillName;
    QList<SecretSpec> m_requiredSecrets;
    QSet<QString> m_configured;
    SaveAction m_onSave;
    std::function<void()> m_onCancel;
    QMap<QString, QString> m_values;
    bool m_isSaving = false;
    SkillSecretFieldListModel m_fields;
};

} // namespace vantor::app

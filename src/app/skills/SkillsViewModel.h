#pragma once

#include "design/feedback/KeptFailure.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/SkillRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vantor::app {

// Where an installed skill came from, by its "install_source".
enum class InstalledSkillCategory { bundled, localUserCreated, marketplaceManaged };

// An uninstall waiting for the user's confirmation; identified by the name.
struct PendingUninstall
{
    QString name;
    QStringList attachedAgents;

    const QString &id() const { return name; }
    bool operator==(const PendingUninstall &) const = default;
};

// A skill name that already exists in the engine, waiting for the user's
// decision. The five texts are the engine's clash report.
struct SkillUploadConflict
{
    // The upload that clashed: the archive's file URL.
    struct Upload
    {
        QUrl fileURL;
        bool operator==(const Upload &) const = default;
    };
    // The manual save that clashed, as the user entered it.
    struct ManualCreate
    {
        QString name;
        QString description;
        QString prompt;
        bool operator==(const ManualCreate &) const = default;
    };
    using Source = std::variant<Upload, ManualCreate>;

    Source source;
    QString existingName;
    QString existingDescription;
    QString existingPrompt;
    QString newDescription;
    QString newPrompt;

    static SkillUploadConflict from(Source source, const SkillAlreadyExistsError &clash);
    bool isUpload() const { return std::holds_alternative<Upload>(source); }
    // The first message of the chat that compares the two skills: the
    // installed name with the upload's path, or with the typed description
    // and prompt.
    QString comparePrompt() const;
    bool operator==(const SkillUploadConflict &) const = default;
};

// How a save ended; its callers act on this, not on the model's fields.
struct SkillSaveOutcome
{
    enum class Kind { saved, nameClash, failed };
    Kind kind = Kind::saved;
    // failed: the text also put into `error`.
    QString errorText;

    bool operator==(const SkillSaveOutcome &) const = default;
};

// The installed skills of the Skills page and the one place where the page
// changes them: load (one at a time, sorted by name), the usage check and
// the confirmed uninstall, saving a skill and its secrets, and the ZIP
// upload with its one slot and the answer to a name clash. Every engine call
// goes through the model's own client; results and failures end as the
// observable state below. Main thread only. Tasks never keep the model
// alive: a model discarded while they run is left alone when they resume.
class SkillsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The skills page makes its model")
    Q_PROPERTY(
            QVariantList installedSkills READ installedSkillsForView NOTIFY installedSkillsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(QString saveMessage READ saveMessageText NOTIFY saveMessageChanged)
    Q_PROPERTY(QString uninstallingSkill READ uninstallingSkillText NOTIFY uninstallingSkillChanged)
    Q_PROPERTY(bool hasPendingUploadConflict READ hasPendingUploadConflict NOTIFY
                       pendingUploadConflictChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY isUploadingChanged)
    Q_PROPERTY(QString uploadingFileName READ uploadingFileNameText NOTIFY uploadingFileNameChanged)
    // What the last load said when it could not read the installed skills:
    // what failed and why (the engine's words when it gave a reason); empty
    // once a load has read them.
    Q_PROPERTY(QString loadFailure READ loadFailureText NOTIFY loadFailureChanged)

public:
    // Archives larger than this, as the file system reports their size,
    // are refused before anything is read or sent.
    static constexpr qint64 maxUploadBytes = 52'428'800;

    // A model with a client of the local engine on its usual port.
    explicit SkillsViewModel(QObject *parent = nullptr);
    explicit SkillsViewModel(std::shared_ptr<DaemonClient> client, QObject *parent = nullptr);
    ~SkillsViewModel() override;

    const QList<SkillSummary> &installedSkills() const { return m_installedSkills; }
    void setInstalledSkills(QList<SkillSummary> skills);
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    void setError(std::optional<QString> error);
    // `text` into `error`, with `failure` kept behind it: a toast of it reads
    // by the failure's class.
    void setFailure(const QString &text, const std::exception_ptr &failure);
    void setLoadFailure(std::optional<QString> failure);
    const std::optional<QString> &loadFailure() const { return m_loadFailure; }
    // How a toast presents `text`: by the class of the failure behind it
    // while `error` still is that failure's text.
    design::PresentedError errorPresentation(const QString &text) const
    {
        return m_failure.present(text);
    }
    const std::optional<QString> &saveMessage() const { return m_saveMessage; }
    void setSaveMessage(std::optional<QString> message);
    const std::optional<QString> &uninstallingSkill() const { return m_uninstallingSkill; }
    const std::optional<PendingUninstall> &pendingUninstall() const { return m_pendingUninstall; }
    void setPendingUninstall(std::optional<PendingUninstall> pending);
    const std::optional<SkillUploadConflict> &pendingUploadConflict() const
    {
        return m_pendingUploadConflict;
    }
    void setPendingUploadConflict(std::optional<SkillUploadConflict> conflict);
    bool hasPendingUploadConflict() const { return m_pendingUploadConflict.has_value(); }
    bool isUploading() const { return m_isUploading; }
    const std::optional<QString> &uploadingFileName() const { return m_uploadingFileName; }
    // Whether an upload (or an overwriting save) holds the upload slot.
    bool hasUploadTask() const { return m_uploadTask.has_value(); }
    const std::shared_ptr<DaemonClient> &client() const { return m_client; }

    // The list as it stands; returns at once while another load runs.
    QCoro::Task<> load();
    Q_INVOKABLE void startLoad();
    // Asks which agents use the skill; sets pendingUninstall on success.
    QCoro::Task<> requestUninstall(QString name);
    // Uninstalls the pending skill: false without one or when it failed.
    QCoro::Task<bool> confirmUninstall();
    // Writes a skill (force: replace one of the same name). `wanted`, when
    // given, is asked once the engine answered: false means the person
    // called the save off, and the outcome is only returned (no notice, no
    // error, no clash, no reload).
    QCoro::Task<SkillSaveOutcome> save(QString name, QString description, QString prompt,
                                       bool force = false, std::function<bool()> wanted = {});
    QCoro::Task<bool> saveSecrets(QString name, QMap<QString, QString> values);
    // Switches the skill on or off for the default agent (the engine's list
    // of skills it must not use); the list shows the new state at once and
    // is reloaded afterwards. False, with `error` set and the list as it
    // was, when the engine refused.
    QCoro::Task<bool> setEnabledForDefaultAgent(QString name, bool enabled);

    // Starts uploading the archive at `fileURL`, cancelling the upload before
    // it; returns at once.
    Q_INVOKABLE void startUpload(const QUrl &fileURL, bool force = false);
    // The person calls the running upload off: the upload state clears at
    // once and nothing is reported. The engine has no route that stops an
    // upload, and it may carry out one whose client went away, so the
    // request is left to answer: a skill it added is removed again (unless
    // another upload started since), and one it replaced is shown as the
    // engine now holds it.
    Q_INVOKABLE void cancelUpload();
    // Replaces the installed skill of the pending clash: uploads again, or
    // saves again, with force.
    Q_INVOKABLE void overwritePendingConflict();

    static InstalledSkillCategory installedCategory(const SkillSummary &skill);
    // `message`, then a blank line and `detail` trimmed, unless that is empty.
    static QString messageWithDetail(const QString &message, const QString &detail);
    // Ascending by name, by code point of the NFC text; stable.
    static QList<SkillSummary> sortedByName(QList<SkillSummary> skills);

    QVariantList installedSkillsForView() const;
    QString errorText() const { return m_error.value_or(QString()); }
    QString saveMessageText() const { return m_saveMessage.value_or(QString()); }
    QString uninstallingSkillText() const { return m_uninstallingSkill.value_or(QString()); }
    QString uploadingFileNameText() const { return m_uploadingFileName.value_or(QString()); }
    QString loadFailureText() const { return m_loadFailure.value_or(QString()); }

Q_SIGNALS:
    void installedSkillsChanged();
    void isLoadingChanged();
    void errorChanged();
    void saveMessageChanged();
    void uninstallingSkillChanged();
    void pendingUninstallChanged();
    void pendingUploadConflictChanged();
    void isUploadingChanged();
    void uploadingFileNameChanged();
    void loadFailureChanged();
    // An upload or overwriting save task ended (tests and the page wait on it).
    void uploadTaskEnded();

private:
    // One run in the upload slot.
    struct UploadRun
    {
        bool cancelled = false;
        // Called off by the person rather than replaced: its request goes on.
        bool withdrawn = false;
        std::shared_ptr<DaemonClient::DataTaskCapturingDelegate> transfer =
                std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
        void cancel()
        {
            cancelled = true;
            transfer->cancel();
        }
        void withdraw()
        {
            cancelled = true;
            withdrawn = true;
        }
    };
    struct UploadSlot
    {
        std::shared_ptr<UploadRun> run;
        QUuid id;
    };

    static QCoro::Task<> runUpload(QPointer<SkillsViewModel> self, QUrl fileURL, bool force,
                                   QUuid id, quint64 start, std::shared_ptr<UploadRun> run);
    // After a called-off upload the engine carried out: what it added goes
    // again, what it replaced is read back.
    static QCoro::Task<> takeBackUpload(QPointer<SkillsViewModel> self,
                                        std::shared_ptr<DaemonClient> client, SkillSummary made,
                                        bool replaced, bool startedAnew);
    static QCoro::Task<> runForcedSave(QPointer<SkillsViewModel> self,
                                       SkillUploadConflict::ManualCreate save,
                                       std::shared_ptr<UploadRun> run);
    // The classified failure of an upload, into `error` (or the clash).
    void applyUploadFailure(std::exception_ptr failure, const QUrl &fileURL);
    void finishUpload(const QUuid &id);
    // Takes the slot from a running upload; the cancelled run never clears
    // state again, so its state goes here.
    void cancelRunningUpload();
    void setLoading(bool loading);
    void setUninstallingSkill(std::optional<QString> name);
    void setUploading(bool uploading);
    void setUploadingFileName(std::optional<QString> name);

    std::shared_ptr<DaemonClient> m_client;
    QList<SkillSummary> m_installedSkills;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_loadFailure;
    design::KeptFailure m_failure;
    std::optional<QString> m_saveMessage;
    std::optional<QString> m_uninstallingSkill;
    std::optional<PendingUninstall> m_pendingUninstall;
    std::optional<SkillUploadConflict> m_pendingUploadConflict;
    bool m_isUploading = false;
    std::optional<QString> m_uploadingFileName;
    std::optional<UploadSlot> m_uploadTask;
    // Uploads and forced saves started, so a called-off upload knows whether
    // another one started after it.
    quint64 m_uploadStarts = 0;
};

} // namespace vantor::app

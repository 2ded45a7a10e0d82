#pragma once

#include "app/skills/SkillStoreViewModel.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::app {

// The official skills the engine can download: the list (sorted by name),
// its loading and failure flags, the installs that run (one per name) and
// the last install error (the views draw the list through the split
// state's keyed rows). Main thread only; its tasks never keep it alive.
class OfficialSkillsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)

public:
    // Awaited once a skill is installed, before its install counts as ended.
    using InstalledCallback = std::function<QCoro::Task<>()>;

    explicit OfficialSkillsViewModel(std::shared_ptr<DaemonClient> client,
                                     QObject *parent = nullptr);

    const QList<DownloadableSkill> &skills() const { return m_skills; }
    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    const QSet<QString> &installingNames() const { return m_installingNames; }
    const std::optional<SkillStoreError> &lastError() const { return m_lastError; }
    void setLastError(std::optional<SkillStoreError> error);
    bool hasInstallTask(const QString &name) const { return m_installTasks.contains(name); }
    const std::shared_ptr<DaemonClient> &client() const { return m_client; }

    // Cancels the running load and loads the list.
    Q_INVOKABLE void load(bool silent = false);
    // Loads the list and applies it; `token`: the load task's, when it is one.
    QCoro::Task<> fetch(bool silent, std::shared_ptr<StoreTaskToken> token = {});
    // Starts installing one official skill, cancelling the name's earlier run.
    void install(const QString &name, InstalledCallback onInstalled = {});
    Q_INVOKABLE void startInstall(const QString &name) { install(name, InstalledCallback()); }
    // The first skill of that name; nothing when there is none.
    void setInstalled(const QString &name, bool installed);

    // Ascending by name, by code point of the NFC text; stable.
    static QList<DownloadableSkill> sortedByName(QList<DownloadableSkill> skills);

Q_SIGNALS:
    void skillsChanged();
    void isLoadingChanged();
    void loadFailedChanged();
    void installingNamesChanged();
    void lastErrorChanged();
    void installTasksChanged();
    void fetchEnded();
    void installEnded(const QString &name);
    // The engine installed it, as asked (not replaced by a newer run), and
    // the installed list was read again.
    void installSucceeded(const QString &name);

private:
    struct InstallSlot
    {
        std::shared_ptr<StoreTaskToken> token;
        QUuid id;
    };
    static QCoro::Task<> runInstall(QPointer<OfficialSkillsViewModel> self, QString name, QUuid id,
                                    std::shared_ptr<StoreTaskToken> token,
                                    InstalledCallback onInstalled);
    void finishInstall(const QString &name, const QUuid &id);
    void setSkills(QList<DownloadableSkill> skills);
    void setLoading(bool loading);
    void setLoadFailed(bool failed);

    std::shared_ptr<DaemonClient> m_client;
    QList<DownloadableSkill> m_skills;
    bool m_isLoading = false;
    bool m_loadFailed = false;
    QSet<QString> m_installingNames;
    std::optional<SkillStoreError> m_lastError;
    QHash<QString, InstallSlot> m_installTasks;
    StoreLoadRunner m_loadTask;
};

} // namespace vantor::app

/*
 * Loads the list of downloadable skills and runs installs as coroutines on the main thread. A load
 * passes through the load runner to fetch(), which sorts the result and sets the flags. An install
 * records a token and an id under its name, then runInstall() does the work and finishInstall()
 * clears the record. Cancelling only marks a token, so a replaced run goes on until it next looks
 * at it. Either coroutine may outlive the model, so it tests a QPointer after waiting and before
 * touching members.
 */
#include "app/skills/OfficialSkillsViewModel.h"

#include <QCoroTimer>

#include <algorithm>

namespace vantor::app {

OfficialSkillsViewModel::OfficialSkillsViewModel(std::shared_ptr<DaemonClient> client,
                                                 QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

void OfficialSkillsViewModel::setSkills(QList<DownloadableSkill> skills)
{
    // A silent reload that brings the same list back causes no signal.
    if (skills == m_skills)
        return;
    m_skills = std::move(skills);
    Q_EMIT skillsChanged();
}

void OfficialSkillsViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void OfficialSkillsViewModel::setLoadFailed(bool failed)
{
    if (failed == m_loadFailed)
        return;
    m_loadFailed = failed;
    Q_EMIT loadFailedChanged();
}

void OfficialSkillsViewModel::setLastError(std::optional<SkillStoreError> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void OfficialSkillsViewModel::setInstalled(const QString &name, bool installed)
{
    for (DownloadableSkill &skill : m_skills) {
        if (skill.name == name) {
            skill.installed = installed;
            Q_EMIT skillsChanged();
            return;
        }
    }
}

// QString compares UTF-16 units, which would put U+1F600 (first unit 0xD83D) before U+FF21; code
// points give the true order. The keys are built once, not at each comparison.
QList<DownloadableSkill> OfficialSkillsViewModel::sortedByName(QList<DownloadableSkill> skills)
{
    QList<std::pair<QList<uint>, DownloadableSkill>> keyed;
    keyed.reserve(skills.size());
    for (DownloadableSkill &skill : skills)
        keyed.append(
                {skill.name.normalized(QString::NormalizationForm_C).toUcs4(), std::move(skill)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<DownloadableSkill> out;
    out.reserve(keyed.size());
    for (auto &[key, skill] : keyed)
        out.append(std::move(skill));
    return out;
}

// ---- The list.

void OfficialSkillsViewModel::load(bool silent)
{
    m_loadTask.start(
            this, [silent](OfficialSkillsViewModel &model, std::shared_ptr<StoreTaskToken> token) {
                return model.fetch(silent, std::move(token));
            });
}

QCoro::Task<> OfficialSkillsViewModel::fetch(bool silent, std::shared_ptr<StoreTaskToken> token)
{
    QPointer<OfficialSkillsViewModel> self(this);
    if (!silent) {
        setLoading(true);
        setLoadFailed(false);
    }
    // A copy of its own keeps the client alive for the request even if the model is destroyed
    // meanwhile.
    const std::shared_ptr<DaemonClient> client = m_client;
    // Stays empty on failure, so an empty list from the engine still counts as a success.
    std::optional<QList<DownloadableSkill>> received;
    bool cancelledRequest = false;
    try {
        QCoro::Task<QList<DownloadableSkill>> listing = client->listDownloadableSkills();
        received = co_await listing;
    } catch (const DaemonTransportError &e) {
        cancelledRequest = e.isCancelled();
    } catch (...) {
    }
    if (!self)
        co_return;
    const bool cancelled = token && token->cancelled;
    if (cancelled || cancelledRequest) {
        // A newer load replaced this one and owns isLoading.
        if (!silent && !cancelled)
            setLoading(false);
    } else if (received) {
        setSkills(sortedByName(std::move(*received)));
        if (!silent)
            setLoading(false);
    } else if (!silent) {
        // Only a load that is not silent clears the list on failure; a silent one leaves the old
        // list and flags as they are.
        setLoadFailed(true);
        setSkills({});
        setLoading(false);
    }
    // Sent after success, failure and cancellation alike, as long as the model still exists.
    Q_EMIT fetchEnded();
}

// ---- Installs.

void OfficialSkillsViewModel::install(const QString &name, InstalledCallback onInstalled)
{
    if (const auto found = m_installTasks.constFind(name); found != m_installTasks.cend())
        found->token->cancelled = true;
    m_installingNames.insert(name);
    Q_EMIT installingNamesChanged();
    Q_EMIT skillsChanged();
    const QUuid id = QUuid::createUuid();
    auto token = std::make_shared<StoreTaskToken>();
    // Replaces the slot of an earlier run. If run A is followed by run B for one name, A finds B's
    // id in finishInstall() and leaves the slot, and B clears it.
    m_installTasks.insert(name, InstallSlot {token, id});
    Q_EMIT installTasksChanged();
    runInstall(QPointer<OfficialSkillsViewModel>(this), name, id, token, std::move(onInstalled));
}

void OfficialSkillsViewModel::finishInstall(const QString &name, const QUuid &id)
{
    // Only the name's current run ends its install.
    const auto found = m_installTasks.find(name);
    if (found == m_installTasks.end() || found->id != id)
        return;
    m_installTasks.erase(found);
    Q_EMIT installTasksChanged();
    m_installingNames.remove(name);
    Q_EMIT installingNamesChanged();
    Q_EMIT skillsChanged();
}

// Static and with parameters by value: the coroutine's frame owns them, while references from
// install() could dangle after the first wait.
QCoro::Task<> OfficialSkillsViewModel::runInstall(QPointer<OfficialSkillsViewModel> self,
                                                  QString name, QUuid id,
                                                  std::shared_ptr<StoreTaskToken> token,
                                                  InstalledCallback onInstalled)
{
    // Yields to the event loop once, so install() returns before any request is sent. Of two calls
    // made back to back for a name, the first is already cancelled here and never reaches the
    // engine.
    QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await turn;
    if (!self || token->cancelled) {
        if (self)
            Q_EMIT self->installEnded(name);
        co_return;
    }
    const std::shared_ptr<DaemonClient> client = self->m_client;
    // Assumes success until an exception replaces it. Further down, an end that is neither
    // installed nor has an error leaves lastError alone.
    StoreInstallEnd end {true, std::nullopt};
    try {
        QCoro::Task<SkillSummary> installing = client->installSkill(name);
        co_await installing;
    } catch (...) {
        end = StoreInstallEnd::fromFailure(std::current_exception());
    }
    if (!self)
        co_return;
    if (token->cancelled) {
        // Replaced by a newer run of the same name: nothing to report.
    } else if (end.installed) {
        self->setInstalled(name, true);
        // Silent, so the list stays on screen without a loading state; it runs beside the callback
        // and is not awaited.
        self->load(true);
        if (onInstalled) {
            QCoro::Task<> reporting = onInstalled();
            // The name still counts as installing during this wait, as finishInstall() comes
            // later.
            co_await reporting;
        }
        if (!self)
            co_return;
    } else if (end.error) {
        self->setLastError(end.error);
    }
    self->finishInstall(name, id);
    // The token is read again because a newer run may have started during the callback.
    if (end.installed && !token->cancelled)
        Q_EMIT self->installSucceeded(name);
    if (self)
        Q_EMIT self->installEnded(name);
}

} // namespace vantor::app

// The integrations model's channels part: the channels' lists with their
// refreshes and the standard failure mapping, the Slack and Feishu/Lark
// authorizations with their waits and return links, the Slack channels and
// Feishu/Lark chats with their agent mappings, the removals of channel
// installations and the background polls of the connectors pane.

#include "app/connectors/channels/model/IntegrationsChannels.h"
#include "platform/WebAddress.h"

#include "cloud/client/MorvaneClient.h"
#include "cloud/records/MorvaneClientError.h"
#include "core/Json.h"
#include "design/feedback/ErrorPresenter.h"
#include "platform/AppNotifications.h"
#include "platform/Error.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {

// The cloud refused the credential (or the account's right to it): the
// session's end, not a failure of the call.
bool endsSession(const std::exception_ptr &failure)
{
    // An exception_ptr can only be examined by throwing it again. The pointer must not be null,
    // because rethrowing a null one is undefined. Failures of other types are swallowed here and
    // count as not ending the session.
    try {
        std::rethrow_exception(failure);
    } catch (const vantor::MorvaneClientError &error) {
        return error.errorCase() == vantor::MorvaneClientError::Case::httpError
                && (error.status() == 401 || error.status() == 403);
    } catch (...) {
    }
    return false;
}

// Why the cloud gave no list: its own words when it answered with a reason
// (the "HTTP 500: " before them left out), else the words of the failure's
// kind (offline, timed out).
QString cloudFailureReason(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const vantor::MorvaneClientError &error) {
        // Compiled once and reused. For example "HTTP 503: Maintenance until noon" becomes
        // "Maintenance until noon", while a message without such a beginning stays as it is.
        static const QRegularExpression status(QStringLiteral(R"(^HTTP \d+:\s*)"));
        QString words = error.message();
        words.remove(status);
        // The cloud's words are used only for an HTTP answer that has something left after the
        // prefix is cut off, and only if that differs from the error's general text. In the other
        // cases the presenter's title is the reason shown.
        if (error.errorCase() == vantor::MorvaneClientError::Case::httpError
            && !words.trimmed().isEmpty() && words != error.text())
            return words.trimmed();
    } catch (...) {
    }
    return vantor::design::ErrorPresenter::present(failure).title;
}

} // namespace

using namespace std::chrono_literals;

namespace vantor::app {

namespace {
// The longest error code of a return link that is shown.
constexpr qsizetype kMaxReturnErrorCode = 64;

bool isShowableReturnCode(const QString &code)
{
    // The code comes from a link and ends up in a message, so its length is bounded: 1 to 64
    // UTF-16 units pass, 65 do not. The empty check is needed because all_of is true for an empty
    // range.
    if (code.isEmpty() || code.size() > kMaxReturnErrorCode)
        return false;
    // Turns away line breaks and other control characters, which could distort the message.
    return std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isPrint(); });
}

// The first value of `name` in the link's query, when it has one.
std::optional<QString> firstQueryValue(const QUrlQuery &query, const QString &name)
{
    // queryItemValue gives an empty string for a missing item as well, so the presence is asked
    // first. "team_name=" then yields an empty value and a link without the item yields nullopt.
    // Percent escapes are decoded, "%20" to a space.
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

// How a cloud call ended: its failure, none on success.
struct CallOutcome
{
    std::exception_ptr failure;
};

// Turns a thrown failure into a value, so the removals can await a call, check that they still
// exist and only then look at how it ended. The task is moved into this coroutine's frame and
// lives there until it is done.
QCoro::Task<CallOutcome> outcomeOf(QCoro::Task<> call)
{
    CallOutcome outcome;
    try {
        co_await std::move(call);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// The HTTP status of a cloud answer 400 or above; 0 for anything else.
int httpStatusOf(const std::exception_ptr &failure)
{
    // Null means success and must not be rethrown. With 0 for it, a test such as
    // `httpStatusOf(failure) == 404` can be written without checking for a failure first.
    if (!failure)
        return 0;
    try {
        std::rethrow_exception(failure);
    } catch (const MorvaneClientError &error) {
        if (error.errorCase() == MorvaneClientError::Case::httpError)
            return error.status();
    } catch (...) {
    }
    return 0;
}

// Works on its own copy, so a member passed in stays unchanged until the result goes through its
// setter and the change is announced. An id that is not in the list gives the list back as it was.
template<typename Record>
QList<Record> withoutID(QList<Record> list, const QUuid &id)
{
    list.removeIf([&id](const Record &record) { return record.id == id; });
    return list;
}

// Mappings without a config are skipped, so callers may read `config` of the result directly. If
// several match, the first wins, which keeps the agent, the reply mode and the save on the same
// mapping. The pointer refers into the given list: copy the record before a co_await, during which
// the list can be replaced.
template<typename Predicate>
const ChannelMapping *firstMapping(const QList<ChannelMapping> &mappings, Predicate matches)
{
    for (const ChannelMapping &mapping : mappings)
        if (mapping.config && matches(*mapping.config))
            return &mapping;
    return nullptr;
}

// The two setter rules: most values notify only when they change; the lists
// and maps notify on every write.
template<typename T>
void assignIfChanged(IntegrationsChannels *part, T &field, T value,
                     void (IntegrationsChannels::*changed)())
{
    // An equal value returns before the signal, so setting a flag again to what it already is
    // wakes no listener.
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

// Announces even a value equal to the held one. The disconnect methods rely on this when they
// write m_channelMappings back to itself just to have the signal sent.
template<typename T>
void assignAndNotify(IntegrationsChannels *part, T &field, T value,
                     void (IntegrationsChannels::*changed)())
{
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

} // namespace

// The sleeper is shared because the waiting coroutines keep their own reference to it across their
// sleeps and may outlast this object.
IntegrationsChannels::IntegrationsChannels(Host &host, std::shared_ptr<IntegrationSleeping> sleeper,
                                           QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_integrationSleeper(std::move(sleeper))
{
}

IntegrationsChannels::~IntegrationsChannels()
{
    // Waits still sleeping notice at their next step and end quietly.
    for (auto *task :
         {&m_slackPollingTask, &m_feishuPollingTask, &m_weComPollingTask, &m_weChatPollingTask})
        if (*task)
            (*task)->cancel();
}

// ---- Observable state.

void IntegrationsChannels::setWorkspaces(QList<SlackWorkspace> value)
{
    assignAndNotify(this, m_workspaces, std::move(value), &IntegrationsChannels::workspacesChanged);
}

// The map is replaced as a whole. Callers copy the held map, change one entry and pass the copy
// in, because an edit in place would send no signal.
void IntegrationsChannels::setChannelsByWorkspace(QHash<QUuid, QList<SlackChannelInfo>> value)
{
    assignAndNotify(this, m_channelsByWorkspace, std::move(value),
                    &IntegrationsChannels::channelsByWorkspaceChanged);
}

void IntegrationsChannels::setChannelMappings(QList<ChannelMapping> value)
{
    assignAndNotify(this, m_channelMappings, std::move(value),
                    &IntegrationsChannels::channelMappingsChanged);
}

void IntegrationsChannels::setIsConnecting(bool value)
{
    assignIfChanged(this, m_isConnecting, std::move(value),
                    &IntegrationsChannels::isConnectingChanged);
}

void IntegrationsChannels::setFeishuInstalls(QList<FeishuInstall> value)
{
    assignAndNotify(this, m_feishuInstalls, std::move(value),
                    &IntegrationsChannels::feishuInstallsChanged);
}

void IntegrationsChannels::setFeishuChatsByInstall(QHash<QUuid, QList<FeishuChat>> value)
{
    assignAndNotify(this, m_feishuChatsByInstall, std::move(value),
                    &IntegrationsChannels::feishuChatsByInstallChanged);
}

// The value is the platform key of the attempt under way, "feishu" or "lark", and empty means that
// none is running. startOAuth sets it, and the wait, the return link or stopChannelPolling clears
// it.
void IntegrationsChannels::setConnectingFeishuPlatform(std::optional<QString> value)
{
    assignIfChanged(this, m_connectingFeishuPlatform, std::move(value),
                    &IntegrationsChannels::connectingFeishuPlatformChanged);
}

void IntegrationsChannels::setFeishuAppInstalls(QList<FeishuAppInstall> value)
{
    assignAndNotify(this, m_feishuAppInstalls, std::move(value),
                    &IntegrationsChannels::feishuAppInstallsChanged);
}

void IntegrationsChannels::setIsLoadingFeishuApp(bool value)
{
    assignIfChanged(this, m_isLoadingFeishuApp, std::move(value),
                    &IntegrationsChannels::isLoadingFeishuAppChanged);
}

void IntegrationsChannels::setWeComInstalls(QList<WeComInstall> value)
{
    assignAndNotify(this, m_weComInstalls, std::move(value),
                    &IntegrationsChannels::weComInstallsChanged);
}

void IntegrationsChannels::setIsLoadingWeCom(bool value)
{
    assignIfChanged(this, m_isLoadingWeCom, std::move(value),
                    &IntegrationsChannels::isLoadingWeComChanged);
}

void IntegrationsChannels::setWeChatInstalls(QList<WeChatInstall> value)
{
    assignAndNotify(this, m_weChatInstalls, std::move(value),
                    &IntegrationsChannels::weChatInstallsChanged);
}

void IntegrationsChannels::setIsLoadingWeChat(bool value)
{
    assignIfChanged(this, m_isLoadingWeChat, std::move(value),
                    &IntegrationsChannels::isLoadingWeChatChanged);
}

void IntegrationsChannels::setTeamsInstalls(QList<TeamsInstall> value)
{
    assignAndNotify(this, m_teamsInstalls, std::move(value),
                    &IntegrationsChannels::teamsInstallsChanged);
}

void IntegrationsChannels::setIsLoadingTeams(bool value)
{
    assignIfChanged(this, m_isLoadingTeams, std::move(value),
                    &IntegrationsChannels::isLoadingTeamsChanged);
}

// Empty until the cloud has answered once. A status that says "not linked" is a value too, so
// "unknown" and "not linked" can be told apart.
void IntegrationsChannels::setLineLink(std::optional<LineLinkStatus> value)
{
    assignIfChanged(this, m_lineLink, std::move(value), &IntegrationsChannels::lineLinkChanged);
}

void IntegrationsChannels::setLineUnavailable(bool value)
{
    assignIfChanged(this, m_lineUnavailable, std::move(value),
                    &IntegrationsChannels::lineUnavailableChanged);
}

// Becomes true when a LINE check ends because there is no client or because it failed with
// something other than 404. refreshLineLink puts it back to false at its start while no status is
// held.
void IntegrationsChannels::setLineCheckEnded(bool value)
{
    assignIfChanged(this, m_lineCheckEnded, value, &IntegrationsChannels::lineCheckEndedChanged);
}

// ---- Derived values.

QList<ChannelMapping> IntegrationsChannels::enabledTeamsMappings() const
{
    // Type and enabled flag must both fit, with "teams" in exactly this spelling. The order of the
    // mappings is kept.
    QList<ChannelMapping> linked;
    for (const ChannelMapping &mapping : m_channelMappings)
        if (mapping.type == u"teams" && mapping.enabled)
            linked.append(mapping);
    return linked;
}

// ---- Reporting.

void IntegrationsChannels::handleCloudAuthFailure()
{
    // The WeCom poll is cancelled and its handle dropped, so startChannelPolling can begin a new
    // one later. The signal comes last because its handlers may sign out and delete this object,
    // so no member may be touched after it. Callers have to check that they still exist once this
    // returns.
    ++m_cloudAuthFailures;
    if (m_weComPollingTask)
        m_weComPollingTask->cancel();
    m_weComPollingTask.reset();
    // The root view ends the session once, saying it expired; the four
    // lists the page load asks for refused together sign out once.
    Q_EMIT platform::AppNotifications::shared().vdSessionExpired();
}

// Sorts a failure into one message. With reporting on, 429 gives the text about too many requests,
// 422 gives `shortText` and 503 gives `longText`; a client error without an HTTP answer gives its
// own description, and other exceptions go to the host together with the failure. `failure` must
// not be null.
void IntegrationsChannels::reportChannelFailure(const std::exception_ptr &failure,
                                                const QString &shortText, const QString &longText,
                                                bool reportErrors)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MorvaneClientError &error) {
        if (error.errorCase() == MorvaneClientError::Case::httpError) {
            const int status = error.status();
            // Tested before `reportErrors`, so a quiet background refresh also ends the session
            // when the cloud refuses the credential.
            if (status == 401 || status == 403) {
                handleCloudAuthFailure();
                return;
            }
            if (!reportErrors)
                return;
            // Has to come before the test for below 500, which would otherwise catch 429 and show
            // the general text.
            if (status == 429)
                m_host.setError(qtTrId("Too many requests, retry in a moment"));
            else if (status < 500)
                m_host.setError(shortText);
            else
                m_host.setError(longText);
            return;
        }
        if (reportErrors)
            m_host.setError(error.errorDescription());
    } catch (const std::exception &error) {
        if (reportErrors)
            m_host.setFailure(describeError(error), failure);
    } catch (...) {
        if (reportErrors)
            m_host.setFailure(describeError(failure), failure);
    }
}

// ---- Refreshes.

template<typename Install>
QCoro::Task<bool>
IntegrationsChannels::refreshInstalls(QCoro::Task<QList<Install>> (MorvaneClient::*call)(),
                                      void (IntegrationsChannels::*store)(QList<Install>),
                                      void (IntegrationsChannels::*setLoading)(bool),
                                      bool newestFirst, QString shortText, QString longText,
                                      bool showLoading, bool reportErrors)
{
    // The shared part of the four install refreshes: the member pointers choose the cloud call,
    // the setter for the list and the loading flag. The local shared_ptr keeps the client alive
    // until the answer is in, even if the host has meanwhile changed clients.
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return false;
    QPointer<IntegrationsChannels> self(this);
    if (showLoading)
        (this->*setLoading)(true);
    // An empty optional means the call failed, while a list without entries is a valid answer and
    // gets stored. The failure is saved for later because co_await is not allowed in a catch block
    // and because this object must be checked before it reports.
    std::optional<QList<Install>> installs;
    std::exception_ptr failure;
    try {
        installs = co_await ((*cloud).*call)();
    } catch (...) {
        failure = std::current_exception();
    }
    // The object may have been deleted during the call. This check has to stay ahead of the first
    // use of a member.
    if (!self)
        co_return false;
    if (installs) {
        // The stable sort leaves installs with the same creation time in the cloud's order, so
        // they do not swap places from one refresh to the next.
        if (newestFirst)
            std::stable_sort(
                    installs->begin(), installs->end(),
                    [](const Install &a, const Install &b) { return a.createdAt > b.createdAt; });
        (this->*store)(std::move(*installs));
    } else {
        reportChannelFailure(failure, shortText, longText, reportErrors);
        // A sign-out may have taken the page, and the model and this part
        // with it.
        if (!self)
            co_return false;
    }
    // Reached after success and after a failure, so the flag does not stay up. A failure leaves
    // the previous list in place, and the result tells the caller which of the two happened.
    if (showLoading)
        (this->*setLoading)(false);
    co_return bool(installs);
}

// Both arguments `false` make this a silent refresh, as the poll and the page load use it. The
// messages are handed over as finished strings, since they are needed only after the call has come
// back.
QCoro::Task<bool> IntegrationsChannels::refreshWeComBots(bool showLoading, bool reportErrors)
{
    return refreshInstalls<WeComInstall>(
            &MorvaneClient::listWeComInstalls, &IntegrationsChannels::setWeComInstalls,
            &IntegrationsChannels::setIsLoadingWeCom, true, qtTrId("Failed to refresh WeCom bots"),
            qtTrId("Failed to refresh WeCom bots — please try again"), showLoading, reportErrors);
}

QCoro::Task<bool> IntegrationsChannels::refreshWeChatAccounts(bool showLoading, bool reportErrors)
{
    return refreshInstalls<WeChatInstall>(
            &MorvaneClient::listWeChatInstalls, &IntegrationsChannels::setWeChatInstalls,
            &IntegrationsChannels::setIsLoadingWeChat, true,
            qtTrId("Failed to refresh WeChat accounts"),
            qtTrId("Failed to refresh WeChat accounts — please try again"), showLoading,
            reportErrors);
}

QCoro::Task<bool> IntegrationsChannels::refreshTeamsBots(bool showLoading, bool reportErrors)
{
    return refreshInstalls<TeamsInstall>(
            &MorvaneClient::listTeamsInstalls, &IntegrationsChannels::setTeamsInstalls,
            &IntegrationsChannels::setIsLoadingTeams, true, qtTrId("Failed to refresh Teams bots"),
            qtTrId("Failed to refresh Teams bots — please try again"), showLoading, reportErrors);
}

// The only one of the four that does not ask for newest first: the Feishu/Lark apps stay in the
// order the cloud gives.
QCoro::Task<bool> IntegrationsChannels::refreshFeishuBots(bool showLoading, bool reportErrors)
{
    return refreshInstalls<FeishuAppInstall>(
            &MorvaneClient::listFeishuAppInstalls, &IntegrationsChannels::setFeishuAppInstalls,
            &IntegrationsChannels::setIsLoadingFeishuApp, false,
            qtTrId("Failed to refresh Feishu bots"),
            qtTrId("Failed to refresh Feishu bots — please try again"), showLoading, reportErrors);
}

// Separate from refreshInstalls because a 404 is a state of its own here, not an error to report.
// The result is true only when the cloud gave a status, including the status "not linked".
QCoro::Task<bool> IntegrationsChannels::refreshLineLink(bool reportErrors)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        setLineCheckEnded(true);
        co_return false;
    }
    // Applies only while nothing is known about the link. A repeated check leaves the flag alone
    // while a status is held.
    if (!m_lineLink)
        setLineCheckEnded(false);
    QPointer<IntegrationsChannels> self(this);
    std::optional<LineLinkStatus> link;
    std::exception_ptr failure;
    try {
        link = co_await cloud->getLineLinkStatus();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    // An answer also withdraws an earlier "unavailable", which lineSection would otherwise show in
    // preference to the link.
    if (link) {
        setLineLink(std::move(link));
        setLineUnavailable(false);
        co_return true;
    }
    // The 404 is picked out before reportChannelFailure sees it, because that method would report
    // it as a failed refresh.
    try {
        std::rethrow_exception(failure);
    } catch (const MorvaneClientError &error) {
        if (error.errorCase() == MorvaneClientError::Case::httpError && error.status() == 404) {
            // A cloud without LINE.
            setLineUnavailable(true);
            co_return false;
        }
    } catch (...) {
    }
    // Set before reporting: a refused credential can end the session and delete this object inside
    // reportChannelFailure, after which no member may be written.
    setLineCheckEnded(true);
    reportChannelFailure(failure, qtTrId("Failed to refresh LINE status"),
                         qtTrId("Failed to refresh LINE status — please try again"), reportErrors);
    co_return false;
}

// Reads the mappings and makes sure that no change crossed the reading. Say the counter is 4 when
// the list is requested and 5 when it arrives: the answer is dropped and requested again. After a
// third crossed answer the held list is returned instead. A failed call is thrown to the caller
// and is not retried.
QCoro::Task<QList<ChannelMapping>>
IntegrationsChannels::currentChannelMappings(std::shared_ptr<MorvaneClient> cloud)
{
    QPointer<IntegrationsChannels> self(this);
    for (int attempt = 1;; ++attempt) {
        const quint64 edits = m_mappingEdits;
        QList<ChannelMapping> mappings = co_await cloud->listChannelMappings();
        // If this object is gone, the list is returned without reading a member, since `||` stops
        // at the first test. Callers check their own pointer before they store it.
        if (!self || m_mappingEdits == edits)
            co_return mappings;
        // Read before a change made here came back (a slow answer): it would
        // take that change off the page. Asked for again; a list that keeps
        // crossing changes gives way to the one held.
        if (attempt == 3)
            co_return m_channelMappings;
    }
}

// Swallows failures without a message and reports them through `false` alone, and the held
// mappings then stay. Callers that need listeners woken regardless have to do that themselves.
QCoro::Task<bool> IntegrationsChannels::refreshChannelMappings()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return false;
    QPointer<IntegrationsChannels> self(this);
    std::optional<QList<ChannelMapping>> mappings;
    try {
        mappings = co_await currentChannelMappings(cloud);
    } catch (...) {
    }
    if (!self || !mappings)
        co_return false;
    setChannelMappings(std::move(*mappings));
    co_return true;
}

// ---- Slack and Feishu/Lark authorization.

template<typename Install>
IntegrationsChannels::InstallSnapshot
IntegrationsChannels::snapshotOf(const QList<Install> &installs)
{
    // Remembers what is installed before the browser opens. The update times are kept as a list
    // per id, so if an id appears twice both times count as already known.
    InstallSnapshot snapshot;
    for (const Install &install : installs) {
        snapshot.knownInstallIDs.insert(install.id);
        snapshot.updatedAtBefore[install.id].append(install.updatedAt);
    }
    return snapshot;
}

template<typename Install>
bool IntegrationsChannels::hasChangedInstall(const QList<Install> &installs,
                                             const InstallSnapshot &snapshot)
{
    // New means an unknown id or an update time not seen for that id. An install known at 10:00
    // and still at 10:00 does not count, but the same one at 10:05 does, so renewing the consent
    // for a connected workspace ends the wait too. An install that has disappeared is not a
    // change.
    return std::any_of(installs.cbegin(), installs.cend(), [&snapshot](const Install &install) {
        return !snapshot.knownInstallIDs.contains(install.id)
                || !snapshot.updatedAtBefore.value(install.id).contains(install.updatedAt);
    });
}

bool IntegrationsChannels::isOpenableOAuthURL(const QUrl &url)
{
    // Plain HTTP only to this machine (the stand-in cloud).
    return platform::isOpenableWebAddress(url);
}

QCoro::Task<> IntegrationsChannels::startSlackOAuth(std::optional<QString> team)
{
    return startOAuth(OAuthProvider::slack, std::move(team));
}

QCoro::Task<> IntegrationsChannels::startFeishuOAuth(std::optional<QString> platform)
{
    return startOAuth(OAuthProvider::feishu, std::move(platform));
}

// One flow for both providers: stop the earlier wait, raise the flag, ask the cloud for the
// sign-in address, open it and start a polling wait. `argument` is the team for Slack and the
// platform for Feishu/Lark. Once the flag is raised, an exit that starts no wait has to clear it
// itself, because nobody else would.
QCoro::Task<> IntegrationsChannels::startOAuth(OAuthProvider provider,
                                               std::optional<QString> argument)
{
    const bool slack = provider == OAuthProvider::slack;
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud) {
        m_host.setError(QString::fromUtf16(cloudNotConfiguredText));
        co_return;
    }
    // An earlier wait of this provider ends now, so it cannot clear the flag
    // or time out during this attempt.
    std::optional<IntegrationTaskHandle> &stored = slack ? m_slackPollingTask : m_feishuPollingTask;
    if (stored)
        stored->cancel();
    stored.reset();
    // Raised before the first co_await, so the page shows the attempt while the address is still
    // being fetched. Without an argument the platform reads as "feishu".
    if (slack)
        setIsConnecting(true);
    else
        setConnectingFeishuPlatform(argument.value_or(QStringLiteral("feishu")));

    QPointer<IntegrationsChannels> self(this);
    // Taken before the request, so that leftPageSince can tell afterwards whether the page was
    // left while the address was on its way.
    const quint64 visit = m_host.pageVisit();
    QUrl address;
    std::exception_ptr failure;
    try {
        // Two statements: GCC 12 mis-compiles a co_await in each arm of ?:.
        if (slack)
            address = co_await cloud->startSlackOAuth(argument);
        else
            address = co_await cloud->startFeishuOAuth(argument);
        // Thrown inside the try, so an address that may not be opened takes the same path as a
        // failed request: the flag is cleared, the failure is shown and no browser opens.
        if (!isOpenableOAuthURL(address))
            throw MorvaneClientError::oauthFailed(QStringLiteral("Invalid URL"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (slack)
            setIsConnecting(false);
        else
            setConnectingFeishuPlatform(std::nullopt);
        m_host.setFailure(describeError(failure), failure);
        co_return;
    }
    if (m_host.leftPageSince(visit)) {
        // The person has gone on to something else: a browser window (or
        // the address to copy) coming now would take the keyboard from it.
        // Nothing waits on a consent that was never shown.
        if (slack)
            setIsConnecting(false);
        else
            setConnectingFeishuPlatform(std::nullopt);
        const QString name = slack    ? QStringLiteral("Slack")
                : argument == u"lark" ? QStringLiteral("Lark")
                                      : QStringLiteral("Feishu");
        m_host.sayWhileAway(
                qtTrId("The %1 sign-in page was not opened because you had left Connectors.")
                        .arg(name));
        co_return;
    }
    m_host.openInPreferredBrowser(address);
    // A new handle for this attempt. The member and the wait each hold a copy, and cancelling the
    // stored one is how the wait learns that it should stop.
    const IntegrationTaskHandle task;
    // Another start may have run while the address was asked for: the
    // newest start's wait is the one kept.
    std::optional<IntegrationTaskHandle> &current =
            slack ? m_slackPollingTask : m_feishuPollingTask;
    if (current)
        current->cancel();
    current = task;
    // The wait is not awaited, so this task ends as soon as the browser has been asked to open.
    // The snapshot is made from the lists held now, before the first poll, so an install that
    // appears afterwards stands out.
    if (slack)
        waitForSlackOAuth(cloud, task, snapshotOf(m_workspaces));
    else
        waitForFeishuOAuth(cloud, task, snapshotOf(m_feishuInstalls));
}

// Sleeps first and then polls, up to `oauthPollAttempts` times. The sleeper is held locally
// because members are out of reach once the object is gone, which is why both conditions are
// checked again after the sleep and after the cloud's answer.
QCoro::Task<> IntegrationsChannels::waitForSlackOAuth(std::shared_ptr<MorvaneClient> client,
                                                      IntegrationTaskHandle task,
                                                      InstallSnapshot snapshot)
{
    QPointer<IntegrationsChannels> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    for (int attempt = 0;; ++attempt) {
        co_await sleeper->sleep(oauthPollInterval, this);
        // A cancelled wait returns without clearing the connecting flag. Whoever cancelled it has
        // either cleared the flag or raised it for a new attempt, and clearing it here would end
        // that attempt's display.
        if (!self || task.isCancelled())
            co_return;
        std::optional<QList<SlackWorkspace>> workspaces;
        try {
            workspaces = co_await client->listSlackInstalls();
        } catch (...) {
            // An unsuccessful poll, like one that found nothing new.
        }
        if (!self || task.isCancelled())
            co_return;
        if (workspaces && hasChangedInstall(*workspaces, snapshot)) {
            setWorkspaces(std::move(*workspaces));
            setIsConnecting(false);
            // The handle is dropped only if it is still this wait's own. Otherwise a newer wait
            // would lose the handle through which it can be cancelled.
            if (m_slackPollingTask == task)
                m_slackPollingTask.reset();
            // The workspace is already connected and shown at this point, so mappings that cannot
            // be read are passed over in silence and the agents are loaded all the same.
            try {
                QList<ChannelMapping> mappings = co_await currentChannelMappings(client);
                if (self)
                    setChannelMappings(std::move(mappings));
            } catch (...) {
            }
            if (self)
                co_await m_host.loadAgents();
            co_return;
        }
        // Counting starts at 0, so `attempt + 1` is the number of polls made. The time-out is
        // reported right after the last unsuccessful poll, without one more sleep.
        if (attempt + 1 == oauthPollAttempts) {
            setIsConnecting(false);
            if (m_slackPollingTask == task)
                m_slackPollingTask.reset();
            m_host.setError(qtTrId("OAuth timed out — if the workspace is already connected, it "
                                   "should appear above"));
            co_return;
        }
    }
}

// The same wait as for Slack, over the Feishu/Lark installs. It ends once the installs are stored
// and reloads neither mappings nor agents.
QCoro::Task<> IntegrationsChannels::waitForFeishuOAuth(std::shared_ptr<MorvaneClient> client,
                                                       IntegrationTaskHandle task,
                                                       InstallSnapshot snapshot)
{
    QPointer<IntegrationsChannels> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    for (int attempt = 0;; ++attempt) {
        co_await sleeper->sleep(oauthPollInterval, this);
        if (!self || task.isCancelled())
            co_return;
        std::optional<QList<FeishuInstall>> installs;
        try {
            installs = co_await client->listFeishuInstalls();
        } catch (...) {
        }
        if (!self || task.isCancelled())
            co_return;
        // Compares against the snapshot from before the sign-in, so installs that were already
        // connected do not end the wait.
        if (installs && hasChangedInstall(*installs, snapshot)) {
            setFeishuInstalls(std::move(*installs));
            setConnectingFeishuPlatform(std::nullopt);
            if (m_feishuPollingTask == task)
                m_feishuPollingTask.reset();
            co_return;
        }
        if (attempt + 1 == oauthPollAttempts) {
            setConnectingFeishuPlatform(std::nullopt);
            if (m_feishuPollingTask == task)
                m_feishuPollingTask.reset();
            m_host.setError(qtTrId("OAuth timed out — try again"));
            co_return;
        }
    }
}

QCoro::Task<> IntegrationsChannels::handleSlackOAuthCallback(QUrl url)
{
    // The return link takes over from the polling wait. The wait is cancelled first, so it cannot
    // report a time-out or write its own list while this reload runs.
    if (m_slackPollingTask)
        m_slackPollingTask->cancel();
    m_slackPollingTask.reset();
    setIsConnecting(false);
    // Also when no wait runs any more (it gave up, or the page was left and
    // stopped it): a cancelled or failed authorization is said, not only
    // reloaded over.
    const QUrlQuery query(url);
    const std::optional<QString> status = firstQueryValue(query, QStringLiteral("status"));
    const std::optional<QString> code = firstQueryValue(query, QStringLiteral("error"));
    // Needs the status "error" and a code fit to be shown. "status=error&error=access_denied"
    // gives a message and no reload, while "status=error" alone, or with a code of 65 characters,
    // goes on to the full reload.
    if (status == u"error" && code && isShowableReturnCode(*code)) {
        m_host.setError(
                slackOAuthErrorMessage(*code, firstQueryValue(query, QStringLiteral("team_name"))));
        co_return;
    }
    co_await m_host.load();
}

QCoro::Task<> IntegrationsChannels::handleFeishuOAuthCallback(QUrl)
{
    // The link's content is not read, so success and failure both lead to a reload, and the
    // freshly loaded lists show what came of it.
    if (m_feishuPollingTask)
        m_feishuPollingTask->cancel();
    m_feishuPollingTask.reset();
    setConnectingFeishuPlatform(std::nullopt);
    co_await m_host.load();
}

void IntegrationsChannels::stopChannelPolling()
{
    // The flag is cleared only along with a stored wait. A start that is still asking for its
    // address has no handle yet, so it keeps its flag here and clears it itself when it finds that
    // the page was left.
    if (m_slackPollingTask) {
        m_slackPollingTask->cancel();
        m_slackPollingTask.reset();
        setIsConnecting(false);
    }
    if (m_feishuPollingTask) {
        m_feishuPollingTask->cancel();
        m_feishuPollingTask.reset();
        setConnectingFeishuPlatform(std::nullopt);
    }
    // These two polls raise no connecting flag, so dropping the handle is enough. It also lets
    // startChannelPolling start them again.
    for (auto *task : {&m_weComPollingTask, &m_weChatPollingTask}) {
        if (*task)
            (*task)->cancel();
        task->reset();
    }
}

// ---- Background polls of the connectors pane.

void IntegrationsChannels::startChannelPolling()
{
    // Can be called repeatedly: a stored handle means that the poll is running, and then no second
    // one is started. Without a client there is nothing to poll, and a later call can try again.
    if (!m_host.morvaneClient())
        return;
    if (!m_weComPollingTask) {
        const IntegrationTaskHandle task;
        // Stored before the poll starts, because the coroutine runs at once up to its first
        // suspension and handleCloudAuthFailure has to find the handle in order to cancel it.
        m_weComPollingTask = task;
        pollChannelInstalls(task, true);
    }
    if (!m_weChatPollingTask) {
        const IntegrationTaskHandle task;
        m_weChatPollingTask = task;
        pollChannelInstalls(task, false);
    }
}

// Refreshes first and then sleeps, so the lists are asked for as soon as the poll starts. There is
// no limit on the rounds: the loop ends through cancellation or the end of this object. The
// refreshes raise no loading flag and show no error, yet a 401 or 403 still ends the session.
QCoro::Task<> IntegrationsChannels::pollChannelInstalls(IntegrationTaskHandle task, bool weCom)
{
    QPointer<IntegrationsChannels> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    for (;;) {
        if (!self || task.isCancelled())
            co_return;
        if (weCom)
            co_await refreshWeComBots(false, false);
        else
            co_await refreshWeChatAccounts(false, false);
        // The refresh itself may have led to a sign-out that cancelled this poll or deleted the
        // object, so both are checked before `this` is handed to the sleeper.
        if (!self || task.isCancelled())
            co_return;
        co_await sleeper->sleep(channelPollInterval, this);
    }
}

// ---- The page load's share.

void IntegrationsChannels::setListLoadFailure(std::optional<QString> failure)
{
    if (failure == m_listLoadFailure)
        return;
    m_listLoadFailure = std::move(failure);
    Q_EMIT listLoadFailureChanged();
}

// Fetches the lists one after the other and stores each as it arrives, so one failure does not
// hold back the others. The result says that this load was still the latest at its end, not that
// the lists could be read.
QCoro::Task<bool> IntegrationsChannels::loadChannelLists()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return false;
    QPointer<IntegrationsChannels> self(this);
    // Each load takes the next number. If load 7 is waiting when load 8 starts, load 7 finds the
    // difference after its call and returns false without storing its older answer.
    const quint64 generation = ++m_channelListLoadGeneration;
    // The pointer is tested first, so the generation is not read from a deleted object. Capturing
    // `self` by reference works because both live in this coroutine's frame.
    const auto current = [&self, generation] {
        return self && self->m_channelListLoadGeneration == generation;
    };
    // A failure keeps the list and says nothing; when none of the three
    // lists could be read, the page says so in place of the connectors.
    int read = 0;
    // Holds the most recent failure only. It is read just when `read` is still 0, and in that case
    // all three calls have thrown, so it is not null.
    std::exception_ptr failure;
    try {
        QList<SlackWorkspace> workspaces = co_await cloud->listSlackInstalls();
        ++read;
        if (current())
            setWorkspaces(std::move(workspaces));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return false;
    try {
        QList<ChannelMapping> mappings = co_await currentChannelMappings(cloud);
        ++read;
        if (current())
            setChannelMappings(std::move(mappings));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return false;
    try {
        QList<FeishuInstall> installs = co_await cloud->listFeishuInstalls();
        ++read;
        if (current())
            setFeishuInstalls(std::move(installs));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return false;
    // One list that could be read is enough to withdraw the message. An empty list counts as read,
    // so an account without connections does not look like a failed load.
    if (read > 0)
        setListLoadFailure(std::nullopt);
    else
        //: The cloud gave none of the connections' lists; why follows.
        setListLoadFailure(qtTrId("Failed to load connectors: ") + cloudFailureReason(failure));
    // Silent for ordinary errors, but these go through reportChannelFailure. A refused credential,
    // which the three blocks above merely store, therefore ends the session here.
    co_await refreshWeComBots(false, false);
    if (!current())
        co_return false;
    co_await refreshFeishuBots(false, false);
    if (!current())
        co_return false;
    co_await refreshTeamsBots(false, false);
    co_return current();
}

// ---- Slack channels and Feishu/Lark chats.

QCoro::Task<bool> IntegrationsChannels::refreshSlack()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return false;
    QPointer<IntegrationsChannels> self(this);
    // The host's loading flag stays up for the whole refresh. A list that fails does not stop the
    // next one from being asked for, and the result is true only if none of them failed.
    m_host.setIsLoading(true);
    bool success = true;
    // A list the cloud refused for the credential ends the session, once,
    // whichever list met it, and at once: not a failure of the refresh.
    bool refused = false;
    // May be called only from inside a catch block, because it looks at the exception being
    // handled. Once a refusal has been seen, `refused` stays true whatever the later lists do.
    const auto failed = [&success, &refused] {
        success = false;
        refused = refused || endsSession(std::current_exception());
    };
    try {
        QList<SlackWorkspace> workspaces = co_await cloud->listSlackInstalls();
        if (!self)
            co_return false;
        setWorkspaces(std::move(workspaces));
    } catch (...) {
        failed();
    }
    if (!self)
        co_return false;
    try {
        QList<ChannelMapping> mappings = co_await currentChannelMappings(cloud);
        if (!self)
            co_return false;
        setChannelMappings(std::move(mappings));
    } catch (...) {
        failed();
    }
    if (!self)
        co_return false;
    // Only the lists loaded before are refreshed.
    const QList<QUuid> cached = m_channelsByWorkspace.keys();
    // Goes over a copy of the keys, because the body replaces the map while the loop is running.
    for (const QUuid &id : cached) {
        const bool listed =
                std::any_of(m_workspaces.cbegin(), m_workspaces.cend(),
                            [&id](const SlackWorkspace &workspace) { return workspace.id == id; });
        // A workspace that is no longer connected loses its stored channels and is not asked
        // about. If the workspace list could not be read above, the comparison uses the list held
        // from before.
        if (!listed) {
            auto channels = m_channelsByWorkspace;
            channels.remove(id);
            setChannelsByWorkspace(std::move(channels));
            continue;
        }
        try {
            QList<SlackChannelInfo> channels = co_await cloud->listSlackChannels(id, true);
            if (!self)
                co_return false;
            // The map is copied only after the answer is in. A copy made before the co_await would
            // undo what another load stored in the meantime.
            auto byWorkspace = m_channelsByWorkspace;
            byWorkspace.insert(id, std::move(channels));
            setChannelsByWorkspace(std::move(byWorkspace));
        } catch (...) {
            failed();
        }
        if (!self)
            co_return false;
    }
    // The loading flag is lowered first, because handleCloudAuthFailure may delete this object.
    // The agents are not loaded, as the session is over.
    if (refused) {
        m_host.setIsLoading(false);
        handleCloudAuthFailure();
        co_return false;
    }
    co_await m_host.loadAgents();
    if (!self)
        co_return false;
    m_host.setIsLoading(false);
    co_return success;
}

QCoro::Task<> IntegrationsChannels::loadSlackChannels(QUuid workspaceID, bool refresh)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    // Kept as an optional so that a workspace without channels is stored as an empty list and not
    // mistaken for a failure.
    std::optional<QList<SlackChannelInfo>> channels;
    std::exception_ptr failure;
    try {
        channels = co_await cloud->listSlackChannels(workspaceID, refresh);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (channels) {
        auto byWorkspace = m_channelsByWorkspace;
        byWorkspace.insert(workspaceID, std::move(*channels));
        setChannelsByWorkspace(std::move(byWorkspace));
        co_return;
    }
    const int status = httpStatusOf(failure);
    // 404 and 410 mean that the workspace no longer exists in the cloud. It is taken off the page
    // with its stored channels and no error is shown. With other failures the workspace and its
    // earlier channels remain.
    if (status == 404 || status == 410) {
        setWorkspaces(withoutID(m_workspaces, workspaceID));
        auto byWorkspace = m_channelsByWorkspace;
        byWorkspace.remove(workspaceID);
        setChannelsByWorkspace(std::move(byWorkspace));
        co_return;
    }
    m_host.setFailure(describeError(failure), failure);
}

QCoro::Task<> IntegrationsChannels::loadFeishuChats(QUuid installID)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    std::optional<QList<FeishuChat>> chats;
    std::exception_ptr failure;
    try {
        chats = co_await cloud->listFeishuChats(installID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // An empty answer is stored as well. The entry in the map is what marks the chats as loaded,
    // so an install without chats differs from one that was not asked about.
    if (chats) {
        auto byInstall = m_feishuChatsByInstall;
        byInstall.insert(installID, std::move(*chats));
        setFeishuChatsByInstall(std::move(byInstall));
        co_return;
    }
    const int status = httpStatusOf(failure);
    // The install is gone from the cloud, so it leaves the page together with its stored chats,
    // without an error.
    if (status == 404 || status == 410) {
        setFeishuInstalls(withoutID(m_feishuInstalls, installID));
        auto byInstall = m_feishuChatsByInstall;
        byInstall.remove(installID);
        setFeishuChatsByInstall(std::move(byInstall));
        co_return;
    }
    m_host.setFailure(describeError(failure), failure);
}

std::optional<QString>
IntegrationsChannels::agentNameForSlackChannel(const QString &channelID) const
{
    const ChannelMapping *mapping =
            firstMapping(m_channelMappings, [&channelID](const ChannelConfig &config) {
                return config.slackChannel == channelID;
            });
    // No mapping and a mapping without an agent name both give nullopt. An empty but present name
    // comes back as an empty string and stands for the default agent.
    return mapping ? mapping->config->agentName : std::nullopt;
}

std::optional<QString> IntegrationsChannels::agentNameForFeishuChat(const QString &chatID) const
{
    const ChannelMapping *mapping =
            firstMapping(m_channelMappings, [&chatID](const ChannelConfig &config) {
                return config.feishuChatId == chatID;
            });
    return mapping ? mapping->config->agentName : std::nullopt;
}

// A chat without a mapping, or with one that has no trigger mode, reads as "mention_only".
// saveFeishuChatMapping may still store "all" when it is given this value.
QString IntegrationsChannels::replyModeForFeishuChat(const QString &chatID) const
{
    const ChannelMapping *mapping =
            firstMapping(m_channelMappings, [&chatID](const ChannelConfig &config) {
                return config.feishuChatId == chatID;
            });
    if (mapping && mapping->config->triggerMode)
        return *mapping->config->triggerMode;
    return QStringLiteral("mention_only");
}

namespace {

// Sends the create or update and puts the answer into the list: in place of
// the mapping it updated, or appended.
QCoro::Task<> sendMapping(QPointer<IntegrationsChannels> self, IntegrationsChannels::Host &host,
                          std::shared_ptr<MorvaneClient> cloud,
                          std::optional<ChannelMapping> existing, ChannelMappingRequest request)
{
    // Registers the save before the request goes out, so that the saves of one mapping can be put
    // in order when their answers come back. `self` is used unchecked here because both callers
    // pass `this` and the coroutine runs at once up to its first suspension. Creating a mapping
    // needs no number, and its 0 is never looked at.
    const quint64 save = existing ? self->beginMappingSave(existing->id) : 0;
    std::optional<ChannelMapping> answer;
    std::exception_ptr failure;
    try {
        if (existing)
            answer = co_await cloud->updateChannelMapping(existing->id, std::move(request));
        else
            answer = co_await cloud->createChannelMapping(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked ahead of `host` too, which is used only while the model part still exists.
    if (!self)
        co_return;
    if (!answer) {
        host.setFailure(describeError(failure), failure);
        co_return;
    }
    // A later save of this mapping has been sent: its answer is the one to show.
    if (existing && !self->isLatestMappingSave(existing->id, save))
        co_return;
    // Reads the list after the answer has come, so changes made during the request are kept. If
    // agent A and then agent B were chosen and A's answer comes in last, the test above has
    // already dropped it and B stays on the page.
    QList<ChannelMapping> mappings = self->channelMappings();
    if (existing) {
        const auto it = std::find_if(
                mappings.begin(), mappings.end(),
                [&existing](const ChannelMapping &mapping) { return mapping.id == existing->id; });
        // The mapping was removed while the save was under way. The answer is dropped so that it
        // does not bring the entry back.
        if (it == mappings.end())
            co_return;
        *it = std::move(*answer);
    } else {
        mappings.append(std::move(*answer));
    }
    self->editChannelMappings(std::move(mappings));
}

} // namespace

QCoro::Task<> IntegrationsChannels::saveSlackChannelMapping(QUuid workspaceID, QString channelID,
                                                            QString channelName, QString agentName)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    const ChannelMapping *found =
            firstMapping(m_channelMappings, [&channelID](const ChannelConfig &config) {
                return config.slackChannel == channelID;
            });
    // A copy, because `found` points into m_channelMappings, which can be replaced while the
    // request runs.
    std::optional<ChannelMapping> existing;
    if (found)
        existing = *found;
    ChannelConfig config;
    config.agentName = agentName;
    config.slackChannel = channelID;
    ChannelMappingRequest request;
    request.config = config;
    request.enabled = true;
    // An update keeps the stored type and name. Only a new mapping gets the type "slack", a name
    // such as "#general" for the channel "general", and the workspace's id as its credentials.
    if (existing) {
        request.type = existing->type;
        request.name = existing->name;
    } else {
        request.type = QStringLiteral("slack");
        request.name = u'#' + channelName;
        request.credentials = ChannelCredentials {json::uuidString(workspaceID)};
    }
    co_await sendMapping(QPointer<IntegrationsChannels>(this), m_host, cloud, std::move(existing),
                         std::move(request));
}

// Updates the first mapping of this chat or creates one if there is none. Agent and reply mode are
// written together, so a caller that changes one must pass the other's current value.
QCoro::Task<> IntegrationsChannels::saveFeishuChatMapping(QUuid installID, QString chatID,
                                                          QString chatName, QString agentName,
                                                          QString replyMode)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    const ChannelMapping *found =
            firstMapping(m_channelMappings, [&chatID](const ChannelConfig &config) {
                return config.feishuChatId == chatID;
            });
    std::optional<ChannelMapping> existing;
    if (found)
        existing = *found;
    ChannelConfig config;
    config.agentName = agentName;
    config.feishuChatId = chatID;
    // The bot's open id can be missing at three levels: no mapping, no config or no id. All three
    // lead to an empty optional, and the test below treats an empty string the same way.
    const std::optional<QString> storedBot =
            existing && existing->config ? existing->config->botOpenId : std::nullopt;
    // The new config replaces the stored one, so the bot's open id has to be carried over. For a
    // chat without that id the choice "mention_only" is sent as "all", while "silent" is sent
    // unchanged.
    if (storedBot && !storedBot->isEmpty()) {
        config.botOpenId = storedBot;
        config.triggerMode = replyMode;
    } else {
        // Mentions cannot be told apart without the bot's open id.
        config.triggerMode = replyMode == u"mention_only" ? QStringLiteral("all") : replyMode;
    }
    ChannelMappingRequest request;
    request.config = config;
    request.enabled = true;
    if (existing) {
        request.type = existing->type;
        request.name = existing->name;
    } else {
        request.type = QStringLiteral("feishu");
        request.name = chatName;
        request.credentials = ChannelCredentials {json::uuidString(installID)};
    }
    co_await sendMapping(QPointer<IntegrationsChannels>(this), m_host, cloud, std::move(existing),
                         std::move(request));
}

// ---- Removals.

QCoro::Task<> IntegrationsChannels::deleteFeishuAppInstall(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    const std::exception_ptr failure =
            (co_await outcomeOf(cloud->deleteFeishuAppInstall(id))).failure;
    if (!self)
        co_return;
    // Only 404 means the bot is gone already.
    if (!failure || httpStatusOf(failure) == 404) {
        setFeishuAppInstalls(withoutID(m_feishuAppInstalls, id));
        // The message appears only when this call removed the bot. After a 404 the row disappears
        // without one.
        if (!failure)
            m_host.setSaveMessage(qtTrId("Bot deleted"));
        co_return;
    }
    reportChannelFailure(failure, qtTrId("Failed to delete bot"),
                         qtTrId("Failed to delete bot — please try again"), true);
}

QCoro::Task<> IntegrationsChannels::disconnectSlackWorkspace(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteSlackInstall(id))).failure;
    if (!self)
        co_return;
    // For Slack workspaces 410 alone counts as already disconnected. Any other failure is shown,
    // and the workspace stays on the page.
    if (failure && httpStatusOf(failure) != 410) {
        m_host.setFailure(describeError(failure), failure);
        co_return;
    }
    setWorkspaces(withoutID(m_workspaces, id));
    auto channels = m_channelsByWorkspace;
    channels.remove(id);
    setChannelsByWorkspace(std::move(channels));
    // The mappings are asked for again after the workspace has gone. If that fails, the held list
    // is written back to itself: the content stays the same, but the setter sends its signal on
    // each write, so listeners look again. `self` is tested after the co_await because the object
    // may have gone meanwhile.
    if (!co_await refreshChannelMappings() && self)
        setChannelMappings(m_channelMappings);
}

QCoro::Task<> IntegrationsChannels::disconnectFeishuInstall(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteFeishuInstall(id))).failure;
    if (!self)
        co_return;
    // The same rule as for a Slack workspace: 410 is treated as done, other failures are shown and
    // change nothing on the page.
    if (failure && httpStatusOf(failure) != 410) {
        m_host.setFailure(describeError(failure), failure);
        co_return;
    }
    setFeishuInstalls(withoutID(m_feishuInstalls, id));
    auto chats = m_feishuChatsByInstall;
    chats.remove(id);
    setFeishuChatsByInstall(std::move(chats));
    // Either the mappings are read afresh or the held ones are announced again, so
    // channelMappingsChanged is sent in both cases as long as this object exists.
    if (!co_await refreshChannelMappings() && self)
        setChannelMappings(m_channelMappings);
}

QCoro::Task<> IntegrationsChannels::deleteWeComBot(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteWeComInstall(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    // 404 and 410 both mean that the bot no longer exists and are treated as a removal.
    // httpStatusOf gives 0 for a failure without an HTTP answer, so being offline is reported and
    // the bot stays.
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to delete WeCom bot"),
                             qtTrId("Failed to delete WeCom bot — please try again"), true);
        co_return;
    }
    // The row goes at once, without waiting for the refresh. If the bot was already gone, the
    // method ends here without a message, since this call deleted nothing.
    setWeComInstalls(withoutID(m_weComInstalls, id));
    if (failure)
        co_return;
    co_await refreshWeComBots(false, true);
    // The refresh can meet a refused credential and take the page with it, so the object is
    // checked again before the host is used.
    if (self)
        m_host.setSaveMessage(qtTrId("WeCom bot deleted"));
}

QCoro::Task<> IntegrationsChannels::disconnectWeChatAccount(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteWeChatInstall(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    // An account that is already gone passes through to the local removal below, and other
    // failures leave the list untouched.
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to disconnect WeChat account"),
                             qtTrId("Failed to disconnect WeChat account — please try again"),
                             true);
        co_return;
    }
    setWeChatInstalls(withoutID(m_weChatInstalls, id));
    if (failure)
        co_return;
    // Runs without the loading flag, as the row has already gone, but with error reports, because
    // a person started the action.
    co_await refreshWeChatAccounts(false, true);
    if (self)
        m_host.setSaveMessage(qtTrId("WeChat account disconnected"));
}

QCoro::Task<> IntegrationsChannels::deleteTeamsBot(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteTeamsInstall(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to delete Teams bot"),
                             qtTrId("Failed to delete Teams bot — please try again"), true);
        co_return;
    }
    // With the bot already gone in the cloud, the local list is corrected directly, with no
    // refresh and no message.
    if (failure) {
        setTeamsInstalls(withoutID(m_teamsInstalls, id));
        co_return;
    }
    // The refresh, not a local removal, takes the bot off the list.
    co_await refreshTeamsBots(false, true);
    if (!self)
        co_return;
    // The Teams conversations are drawn from the channel mappings, so these are read again once
    // the bot is deleted. A failure of this step is silent and leaves the held mappings.
    co_await refreshChannelMappings();
    if (self)
        m_host.setSaveMessage(qtTrId("Teams bot deleted"));
}

QCoro::Task<> IntegrationsChannels::disconnectTeamsConversation(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    // `id` is the id of a channel mapping, not of a Teams bot: the conversation is disconnected by
    // deleting its mapping.
    const std::exception_ptr failure =
            (co_await outcomeOf(cloud->deleteChannelMapping(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to disconnect Teams conversation"),
                             qtTrId("Failed to disconnect Teams conversation — please try again"),
                             true);
        co_return;
    }
    // Removes the mapping from the held list without asking the cloud again, also when the cloud
    // said it was already gone. The message after it is kept for a removal made by this call.
    editChannelMappings(withoutID(m_channelMappings, id));
    if (!failure)
        m_host.setSaveMessage(qtTrId("Teams conversation disconnected"));
}

QCoro::Task<> IntegrationsChannels::disconnectLine()
{
    const std::shared_ptr<MorvaneClient> cloud = m_host.morvaneClient();
    if (!cloud)
        co_return;
    QPointer<IntegrationsChannels> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->unlinkLine())).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to disconnect LINE"),
                             qtTrId("Failed to disconnect LINE — please try again"), true);
        co_return;
    }
    // The link is not cleared locally. The status is asked for again, also when there was nothing
    // left to unlink, and the section follows the cloud's answer. An error in this check is
    // reported.
    co_await refreshLineLink(true);
    if (self && !failure)
        m_host.setSaveMessage(qtTrId("LINE disconnected"));
}

} // namespace vantor::app

// The integrations model's app integrations part: its state, status lines
// and flow states, the connection list with its generation counters, the
// tool refresh, the connect parameters with the texts of refused connects,
// and the connect-and-poll flow.

#include "app/connectors/apps/model/IntegrationsApps.h"
#include "platform/WebAddress.h"

#include "engine/records/DaemonClientError.h"
#include "engine/records/EngineCapabilities.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/LogRedaction.h"

#include <QHostAddress>
#include <QPointer>

#include <algorithm>

namespace vantor::app {

namespace {

// Keeps the connection list, one flow state per provider and at most one connect attempt in step
// with an engine that answers late. Methods that wait on the broker are coroutines: they note a
// counter or an attempt id before the wait and compare it afterwards, so an outdated answer leaves
// shared state alone. Local list changes advance a provider's evidence counter, which lets a
// running list refresh see what it must not overwrite. A connect goes from startIntegrationConnect
// through runIntegrationConnect to a tool refresh, and only that refresh makes a provider ready.
// Disconnects, cancels and newer attempts take ownership by changing the id or counter.
VANTOR_DEFINE_LOG(appsLog, "connectors.apps")

using Kind = IntegrationFlowState::Kind;
using Reason = IntegrationReconnectReason;
using Context = IntegrationToolRefreshContext;

// Both limits count Unicode code points, not UTF-16 units, and leave out the added ellipsis: a
// message of 250 code points is shown as 200 plus "…", 201 in all.
constexpr qsizetype kMaxFailureMessage = 200;
constexpr qsizetype kMaxFailureDetail = 500;

// The engine client's serverError status of a failure; 0 for anything else.
int serverErrorStatus(const std::exception_ptr &failure)
{
    try {
        // Rethrowing is the way to look inside an exception_ptr. The pointer must not be null, so
        // callers with an optional failure test it first.
        std::rethrow_exception(failure);
    } catch (const DaemonClientError &error) {
        if (error.errorCase() == DaemonClientError::Case::serverError)
            return error.status();
    } catch (...) {
    }
    return 0;
}

// Tells whether the engine no longer has the connection. Deletions count this as success, and the
// check before a connect takes it as a free way ahead.
bool isGone(const std::exception_ptr &failure)
{
    const int status = serverErrorStatus(failure);
    return status == 404 || status == 410;
}

bool isActive(const std::optional<IntegrationConnection> &connection)
{
    return connection && connection->status == u"active";
}

// `text` cut to `limit` characters, "…" added when it was longer.
QString cutText(const QString &text, qsizetype limit)
{
    // Cutting in UCS-4 keeps a character outside the basic plane whole; a cut in the QString
    // itself could split its surrogate pair.
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= limit)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), limit)
            + u'…';
}

// Authorization pages open in the browser only over https, or over http
// on this machine (the stand-in engine's pages).
bool isOpenableAuthorizationURL(const QUrl &url)
{
    return platform::isOpenableWebAddress(url);
}

// Codes of a 400 answer that blame the typed address. handleIntegrationConnectError shows these at
// the input field; other refusals become a form or host error.
const QSet<QString> &addressErrorCodes()
{
    static const QSet<QString> codes {u"invalid_shop_domain"_qs, u"invalid_org_domain"_qs,
                                      u"invalid_site_domain"_qs};
    return codes;
}

// Derives a state for a listed connection that has no stored one. An active connection reads as
// syncing, not ready, because only a finished tool refresh proves the tools are there. A status
// not named here counts as failed.
std::optional<IntegrationFlowState> stateOfConnection(const IntegrationConnection &connection)
{
    const QString &status = connection.status;
    if (status == u"active")
        return IntegrationFlowState::syncingTools(Context::connected);
    if (status == u"revoked")
        return IntegrationFlowState::reconnectable(Reason::revoked);
    if (status == u"declined")
        return IntegrationFlowState::reconnectable(Reason::declined);
    if (status == u"pending")
        return IntegrationFlowState::reconnectable(Reason::interrupted);
    return IntegrationFlowState::reconnectable(Reason::failed);
}

} // namespace

IntegrationsApps::IntegrationsApps(Host &host, std::shared_ptr<IntegrationBrokerClient> broker,
                                   std::shared_ptr<IntegrationURLOpening> opener,
                                   std::shared_ptr<IntegrationSleeping> sleeper, int pollAttempts,
                                   std::chrono::milliseconds pollInterval, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_integrationClient(std::move(broker))
    , m_integrationURLOpener(std::move(opener))
    , m_integrationSleeper(std::move(sleeper))
    , m_integrationPollAttempts(pollAttempts)
    , m_integrationPollInterval(pollInterval)
{
}

IntegrationsApps::~IntegrationsApps()
{
    // A connect attempt still waiting notices at its next step and ends
    // quietly.
    if (m_integrationConnectTask)
        m_integrationConnectTask->cancel();
}

// ---- Observable state.

namespace {

// The signal goes out after the write, so a slot that reads the field gets the new value. An equal
// value emits nothing, which lets callers reset fields without checking them first.
template<typename T>
void assignIfChanged(IntegrationsApps *part, T &field, T value, void (IntegrationsApps::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

// Emits even when the value is equal. Callers therefore compare first, or make sure that they
// really change something, to avoid signals without a change.
template<typename T>
void assignAndNotify(IntegrationsApps *part, T &field, T value, void (IntegrationsApps::*changed)())
{
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

} // namespace

void IntegrationsApps::setIntegrations(QList<IntegrationConnection> value)
{
    assignAndNotify(this, m_integrations, std::move(value), &IntegrationsApps::integrationsChanged);
}

void IntegrationsApps::setIntegrationFlowStates(QHash<QString, IntegrationFlowState> value)
{
    assignAndNotify(this, m_integrationFlowStates, std::move(value),
                    &IntegrationsApps::integrationFlowStatesChanged);
}

void IntegrationsApps::setConnectingIntegrationProvider(std::optional<QString> value)
{
    assignIfChanged(this, m_connectingIntegrationProvider, std::move(value),
                    &IntegrationsApps::connectingIntegrationProviderChanged);
}

void IntegrationsApps::setIntegrationsUnsupported(bool value)
{
    assignIfChanged(this, m_integrationsUnsupported, std::move(value),
                    &IntegrationsApps::integrationsUnsupportedChanged);
}

void IntegrationsApps::setConnectParamProvider(std::optional<IntegrationProvider> value)
{
    assignIfChanged(this, m_connectParamProvider, std::move(value),
                    &IntegrationsApps::connectParamProviderChanged);
}

void IntegrationsApps::setConnectParamValue(QString value)
{
    assignIfChanged(this, m_connectParamValue, std::move(value),
                    &IntegrationsApps::connectParamValueChanged);
}

void IntegrationsApps::setConnectParamFieldError(std::optional<QString> value)
{
    assignIfChanged(this, m_connectParamFieldError, std::move(value),
                    &IntegrationsApps::connectParamFieldErrorChanged);
}

void IntegrationsApps::setConnectParamFormError(std::optional<QString> value)
{
    assignIfChanged(this, m_connectParamFormError, std::move(value),
                    &IntegrationsApps::connectParamFormErrorChanged);
}

void IntegrationsApps::setConnectParamFormErrorDetail(std::optional<QString> value)
{
    assignIfChanged(this, m_connectParamFormErrorDetail, std::move(value),
                    &IntegrationsApps::connectParamFormErrorDetailChanged);
}

void IntegrationsApps::setSupportsConnectParams(std::optional<bool> value)
{
    assignIfChanged(this, m_supportsConnectParams, std::move(value),
                    &IntegrationsApps::supportsConnectParamsChanged);
}

void IntegrationsApps::setDisconnectingProviders(QSet<QString> value)
{
    assignAndNotify(this, m_disconnectingProviders, std::move(value),
                    &IntegrationsApps::disconnectingProvidersChanged);
}

// ---- Status lines and flow states.

QString
IntegrationsApps::integrationStatusText(const QString &provider,
                                        const std::optional<IntegrationConnection> &connection,
                                        const std::optional<IntegrationFlowState> &state,
                                        bool isDisconnecting, bool needsEngineUpdate)
{
    // The checks run from strongest to weakest: a running disconnect hides everything else, then
    // the engine notice, then the flow state, and last the raw connection status.
    if (isDisconnecting)
        return qtTrId("Disconnecting…");
    // A provider that already has a connection skips this notice and keeps its own status, since
    // the update is needed for connecting.
    if (needsEngineUpdate && !connection)
        return qtTrId("Update the engine to connect");
    if (state) {
        switch (state->kind) {
        case Kind::syncingTools:
            return state->context == Context::connected ? qtTrId("Connected, syncing tools…")
                                                        : qtTrId("Disconnected, syncing tools…");
        case Kind::needsToolRetry:
            return state->context == Context::connected
                    ? qtTrId("Connected, tools not ready")
                    : qtTrId("Disconnected, tools refresh pending");
        case Kind::reconnectable:
            switch (state->reason) {
            case Reason::revoked:
                return qtTrId("Access revoked — reconnect");
            case Reason::declined:
                return qtTrId("Authorization declined — reconnect");
            case Reason::timedOut:
                return qtTrId("Authorization timed out — reconnect");
            case Reason::cancelled:
                return qtTrId("Authorization cancelled — reconnect");
            case Reason::interrupted:
                return qtTrId("Authorization incomplete — reconnect");
            case Reason::failed:
                // Leaves the inner switch for the general failure text below it, which also serves
                // any reason without a text of its own.
                break;
            }
            return qtTrId("Connection failed — reconnect");
        case Kind::waitingForAuthorization:
            return qtTrId("Waiting for authorization…");
        case Kind::ready: {
            QString account = connection && connection->providerAccount
                    ? connection->providerAccount->trimmed()
                    : QString();
            // A missing account and one of blanks only both end up empty here and show the bare
            // word.
            if (account.isEmpty())
                return qtTrId("Ready");
            // Leading "@" signs are stripped and exactly one is put back, so both spellings look
            // alike: "@@ann" gives at = 2 and "@ann · Ready", and "ann" gives at = 0 and the same
            // text.
            if (provider == u"x") {
                qsizetype at = 0;
                while (at < account.size() && account.at(at) == u'@')
                    ++at;
                account = u'@' + account.mid(at);
            }
            return account + u" · " + qtTrId("Ready");
        }
        }
    }
    // Reached without a flow state. Statuses not tested below, "declined" among them, read as not
    // connected.
    if (!connection)
        return qtTrId("Not connected");
    if (connection->status == u"active")
        return qtTrId("Connected, syncing tools…");
    if (connection->status == u"pending")
        return qtTrId("Authorization pending…");
    if (connection->status == u"revoked")
        return qtTrId("Access revoked — reconnect");
    return qtTrId("Not connected");
}

// Narrows `ids` to the providers whose list entry was changed locally since `snapshot` was taken.
// A missing counter counts as 0, and as the first bump writes 1, a provider first touched after
// the snapshot is reported too.
QSet<QString>
IntegrationsApps::providersWithChangedEvidence(const QSet<QString> &ids,
                                               const QHash<QString, quint64> &snapshot) const
{
    QSet<QString> changed;
    for (const QString &id : ids)
        if (m_integrationConnectionEvidenceGenerations.value(id, 0) != snapshot.value(id, 0))
            changed.insert(id);
    return changed;
}

// A stored state wins over the connection's status, because it knows more: an active connection
// may be ready or may wait for a tool retry. Without a stored state the status decides, and
// without a connection there is none.
std::optional<IntegrationFlowState>
IntegrationsApps::integrationFlowState(const QString &provider) const
{
    const auto stored = m_integrationFlowStates.constFind(provider);
    if (stored != m_integrationFlowStates.cend())
        return *stored;
    const std::optional<IntegrationConnection> connection = integrationConnection(provider);
    if (!connection)
        return std::nullopt;
    return stateOfConnection(*connection);
}

// Writes or, with nullopt, removes the state of one provider. Unchanged input returns early
// because the setter below emits without comparing. The edit is made on a copy, so the member and
// its signal change together.
void IntegrationsApps::setIntegrationFlowState(std::optional<IntegrationFlowState> state,
                                               const QString &provider)
{
    const auto stored = m_integrationFlowStates.constFind(provider);
    if (!state) {
        if (stored == m_integrationFlowStates.cend())
            return;
        QHash<QString, IntegrationFlowState> states = m_integrationFlowStates;
        states.remove(provider);
        setIntegrationFlowStates(std::move(states));
        return;
    }
    if (stored != m_integrationFlowStates.cend() && *stored == *state)
        return;
    QHash<QString, IntegrationFlowState> states = m_integrationFlowStates;
    states.insert(provider, *state);
    setIntegrationFlowStates(std::move(states));
}

// Returns the first entry of the provider, as a copy that stays valid when the list is replaced
// later, for instance across a co_await.
std::optional<IntegrationConnection>
IntegrationsApps::integrationConnection(const QString &provider) const
{
    for (const IntegrationConnection &connection : m_integrations)
        if (connection.provider == provider)
            return connection;
    return std::nullopt;
}

// ---- The list and the tool refresh.

void IntegrationsApps::bumpIntegrationGeneration(const QString &provider, GenerationTable table)
{
    // The evidence table counts local changes to a provider's list entry; the tool-sync table says
    // who owns its tool refresh state. A first bump stores 1, so a stored counter is never 0
    // unless it wraps around.
    QHash<QString, quint64> &counters = table == GenerationTable::evidence
            ? m_integrationConnectionEvidenceGenerations
            : m_integrationToolSyncGenerations;
    counters[provider] = counters.value(provider, 0) + 1;
}

// Claims the provider's tool refresh state and returns the number that proves the claim. The claim
// is lost as soon as anyone else bumps the same counter.
quint64 IntegrationsApps::nextToolSyncGeneration(const QString &provider)
{
    bumpIntegrationGeneration(provider, GenerationTable::toolSync);
    return m_integrationToolSyncGenerations.value(provider);
}

// Compares one provider's counter with the snapshot, where having an entry or not is a difference
// of its own. Snapshot 2 and now 2 is unchanged; no entry before and 1 now is changed.
bool IntegrationsApps::connectionEvidenceChanged(const QString &provider,
                                                 const QHash<QString, quint64> &snapshot) const
{
    const auto before = snapshot.constFind(provider);
    const auto now = m_integrationConnectionEvidenceGenerations.constFind(provider);
    const bool hadBefore = before != snapshot.cend();
    const bool hasNow = now != m_integrationConnectionEvidenceGenerations.cend();
    if (hadBefore != hasNow)
        return true;
    // Both entries exist or both are missing at this point. The test of hadBefore keeps the end
    // iterators from being dereferenced and makes two missing entries count as unchanged.
    return hadBefore && *before != *now;
}

// Two passes are needed because neither table need hold all keys of the other: the first covers
// providers known at the snapshot, the second those that got a counter since.
bool IntegrationsApps::anyConnectionEvidenceChanged(const QHash<QString, quint64> &snapshot) const
{
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
        if (connectionEvidenceChanged(it.key(), snapshot))
            return true;
    for (auto it = m_integrationConnectionEvidenceGenerations.cbegin();
         it != m_integrationConnectionEvidenceGenerations.cend(); ++it)
        if (connectionEvidenceChanged(it.key(), snapshot))
            return true;
    return false;
}

// Puts the connection at the front and drops every other entry with its id or its provider, so the
// provider has one entry afterwards, even when a new attempt brought a new id.
void IntegrationsApps::upsertIntegration(const IntegrationConnection &connection)
{
    QList<IntegrationConnection> list {connection};
    for (const IntegrationConnection &other : std::as_const(m_integrations))
        if (other.id != connection.id && other.provider != connection.provider)
            list.append(other);
    // Polling may bring the same pending record many times. Only a list that really differs, order
    // included, bumps the counter and notifies; otherwise each poll would make a running refresh
    // distrust its answer.
    if (list != m_integrations) {
        bumpIntegrationGeneration(connection.provider, GenerationTable::evidence);
        setIntegrations(std::move(list));
    }
    // An active connection is no longer a leftover of an attempt. Forgetting its id keeps a later
    // cancel from deleting it at the engine. This happens even when the list did not change.
    if (connection.status == u"active")
        m_integrationPendingConnectionIDs.remove(connection.provider);
}

// Removes by id; `provider` only names the counter to advance. An id that is not listed changes
// nothing and leaves the counter alone, so a refresh under way can still apply its answer for that
// provider.
void IntegrationsApps::removeIntegration(const QString &connectionID, const QString &provider)
{
    QList<IntegrationConnection> list = m_integrations;
    if (list.removeIf([&connectionID](const IntegrationConnection &connection) {
            return connection.id == connectionID;
        })
        == 0)
        return;
    // The bump comes before the notification, so code run by the signal already sees the counter
    // that belongs to the new list.
    bumpIntegrationGeneration(provider, GenerationTable::evidence);
    setIntegrations(std::move(list));
}

// Brings the stored flow states in line with a fresh list and returns the providers whose tools
// the caller must refresh, each already set to syncing. The provider being connected is left out
// in both loops, as its attempt writes that state itself.
QStringList
IntegrationsApps::reconcileIntegrationFlowStates(const QList<IntegrationConnection> &list)
{
    QSet<QString> listed;
    for (const IntegrationConnection &connection : list)
        listed.insert(connection.provider);
    const QString connecting = m_connectingIntegrationProvider.value_or(QString());
    QStringList toRefresh;
    for (const IntegrationConnection &connection : list) {
        const QString &provider = connection.provider;
        if (m_connectingIntegrationProvider && provider == connecting)
            continue;
        const QString &status = connection.status;
        if (status == u"active") {
            const auto stored = m_integrationFlowStates.constFind(provider);
            // An active connection that is ready, syncing or waiting for a retry keeps its state,
            // so a plain list refresh does not start its tools over. Only a missing or
            // reconnectable state moves on: after a timeout, for example, an active entry becomes
            // syncing and is queued.
            if (stored != m_integrationFlowStates.cend() && stored->kind != Kind::reconnectable)
                continue;
            setIntegrationFlowState(IntegrationFlowState::syncingTools(Context::connected),
                                    provider);
            // The engine's list may name a provider more than once; it is queued a single time.
            if (!toRefresh.contains(provider))
                toRefresh.append(provider);
        } else if (status == u"revoked") {
            setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::revoked), provider);
        } else if (status == u"declined") {
            setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::declined),
                                    provider);
        } else if (status == u"pending") {
            setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::interrupted),
                                    provider);
        } else {
            setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed), provider);
        }
    }
    // The keys are copied out first because the loop removes entries from the table it goes over.
    const QStringList stored = m_integrationFlowStates.keys();
    for (const QString &provider : stored) {
        if (listed.contains(provider)
            || (m_connectingIntegrationProvider && provider == connecting))
            continue;
        const IntegrationFlowState state = m_integrationFlowStates.value(provider);
        // A provider just disconnected is no longer listed; its refresh
        // state stays until that refresh ends.
        if (state == IntegrationFlowState::syncingTools(Context::disconnected)
            || state == IntegrationFlowState::needsToolRetry(Context::disconnected))
            continue;
        // The provider has no connection any more and no refresh after a disconnect to report, so
        // its old state would only describe something that is gone.
        setIntegrationFlowState(std::nullopt, provider);
    }
    return toRefresh;
}

// Fetches the list, merges it with local changes, settles the flow states and refreshes tools
// where needed. False means the request failed, or the object went away while it ran, and nothing
// else was learned. True covers an applied answer, a newer refresh that took over, and a failed
// request during which local changes were made.
QCoro::Task<bool> IntegrationsApps::refreshIntegrations()
{
    // The coroutine's frame can outlive the object. `self` turns null when the object is
    // destroyed, so it is tested after a co_await before members are touched again.
    QPointer<IntegrationsApps> self(this);
    // Only the latest refresh may write. If one takes number 1 and another takes 2 before the
    // first is answered, the first finds 2 and leaves the list to the second.
    const quint64 generation = ++m_integrationListGeneration;
    // Must be taken before the request goes out, or a change made while it runs would look old and
    // be overwritten by the answer.
    const QHash<QString, quint64> snapshot = m_integrationConnectionEvidenceGenerations;
    // The coroutine's own reference keeps the client alive for the whole request, even if the
    // object is destroyed meanwhile.
    const std::shared_ptr<IntegrationBrokerClient> broker = m_integrationClient;

    std::optional<QList<IntegrationConnection>> answer;
    // A co_await is not allowed inside a catch handler, so the exception is stored here and dealt
    // with after the block. The other coroutines below do the same.
    std::exception_ptr failure;
    try {
        answer = co_await broker->listIntegrations();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (m_integrationListGeneration != generation)
        co_return true; // a newer refresh applies its own answer
    if (failure) {
        // A 404 for the list itself means the engine does not offer integrations. If the list
        // changed locally during the request, that conclusion is not drawn and the flag stays as
        // it was.
        if (serverErrorStatus(failure) == 404) {
            if (anyConnectionEvidenceChanged(snapshot))
                co_return true;
            setIntegrationsUnsupported(true);
            co_return false;
        }
        qCDebug(appsLog) << "integration list failed:" << describeError(failure);
        co_return anyConnectionEvidenceChanged(snapshot);
    }

    // Providers of both lists are compared: one only in the local list may have just been
    // connected, and one only in the answer may have just been disconnected.
    QSet<QString> candidates;
    for (const IntegrationConnection &connection : std::as_const(m_integrations))
        candidates.insert(connection.provider);
    for (const IntegrationConnection &connection : std::as_const(*answer))
        candidates.insert(connection.provider);
    QSet<QString> changed;
    for (const QString &provider : std::as_const(candidates))
        if (connectionEvidenceChanged(provider, snapshot))
            changed.insert(provider);

    // What changed locally while the request ran wins over the answer.
    QList<IntegrationConnection> merged;
    // With A changed and B unchanged locally, and an answer holding A and C, the result is the
    // local A plus C; B goes because the engine no longer lists it. If A was removed locally, the
    // answer's A is skipped and nothing takes its place.
    for (const IntegrationConnection &connection : std::as_const(m_integrations))
        if (changed.contains(connection.provider))
            merged.append(connection);
    for (const IntegrationConnection &connection : std::as_const(*answer))
        if (!changed.contains(connection.provider))
            merged.append(connection);
    if (merged != m_integrations)
        setIntegrations(merged);
    // An answered request proves the support, so an earlier 404 does not keep the integrations
    // marked as unsupported.
    setIntegrationsUnsupported(false);

    const QStringList toRefresh = reconcileIntegrationFlowStates(merged);
    // The refreshes run one after another. The loop goes over a local list, so changes to the
    // connections during a refresh do not disturb it.
    for (const QString &provider : toRefresh) {
        co_await syncIntegrationTools(provider, Context::connected);
        if (!self)
            co_return true;
    }
    co_return true;
}

// Has the engine refresh its tools and turns the result into the provider's state. The request
// names no provider; `provider` and `context` only decide whose state follows and in which words.
// The arguments are taken by value because they must last across the wait.
QCoro::Task<> IntegrationsApps::syncIntegrationTools(QString provider, Context context)
{
    QPointer<IntegrationsApps> self(this);
    // Claimed before the wait: with two refreshes of the same provider, numbers 4 and 5, the one
    // holding 4 finds 5 on return and writes nothing, whichever answer comes first.
    const quint64 generation = nextToolSyncGeneration(provider);
    setIntegrationFlowState(IntegrationFlowState::syncingTools(context), provider);
    const std::shared_ptr<IntegrationBrokerClient> broker = m_integrationClient;
    bool refreshed = false;
    try {
        co_await broker->refreshIntegrations();
        refreshed = true;
    } catch (...) {
        qCDebug(appsLog) << "integration tool refresh failed:"
                         << describeError(std::current_exception());
    }
    // The test of `self` has to stay first, since the counter table is a member and is gone with
    // the object.
    if (!self || m_integrationToolSyncGenerations.value(provider) != generation)
        co_return; // a newer refresh, start, cancel or disconnect owns the state
    if (refreshed) {
        // After a disconnect there is nothing left to show for the provider, so its state is
        // removed and the result is told through the host's message instead.
        if (context == Context::disconnected) {
            setIntegrationFlowState(std::nullopt, provider);
            m_host.setSaveMessage(qtTrId("Integration disconnected"));
        } else if (isActive(integrationConnection(provider))) {
            // The connection is looked up again after the wait. If it was removed or is no longer
            // active, the provider must not be shown as ready, and the state is dropped below.
            setIntegrationFlowState(IntegrationFlowState::ready(), provider);
        } else {
            setIntegrationFlowState(std::nullopt, provider);
        }
        co_return;
    }
    // A failed refresh does not undo the connect or disconnect before it. Keeping the context lets
    // the status line say which of the two succeeded.
    setIntegrationFlowState(IntegrationFlowState::needsToolRetry(context), provider);
    if (context == Context::disconnected)
        m_host.setSaveMessage(qtTrId("Disconnected, tools refresh pending"));
}

// ---- Connect parameters and refusals.

bool IntegrationsApps::connectParamsUnsupported(const IntegrationProvider &provider) const
{
    // Support has three values. Only a known "no" blocks: an empty optional compared with false
    // gives false, so the connect stays possible until the engine's capabilities are known.
    return provider.subdomain && m_supportsConnectParams == false;
}

// Opens the address sheet for a provider, or does nothing while that provider is being
// disconnected or the engine is known not to take parameters. `isReconnect` is kept for the later
// submit.
void IntegrationsApps::presentConnectParams(const IntegrationProvider &provider, bool isReconnect)
{
    if (m_disconnectingProviders.contains(provider.id) || connectParamsUnsupported(provider))
        return;
    // The fields are cleared before the provider is set, so whoever opens the sheet on the
    // provider's signal does not see the last provider's input or errors.
    setConnectParamValue(QString());
    setConnectParamFieldError(std::nullopt);
    setConnectParamFormError(std::nullopt);
    setConnectParamFormErrorDetail(std::nullopt);
    m_connectParamIsReconnect = isReconnect;
    setConnectParamProvider(provider);
}

// Acts only if the open sheet belongs to `provider`. An attempt can thus close its own sheet
// without touching one opened for another provider meanwhile.
void IntegrationsApps::dismissConnectParams(const QString &provider)
{
    if (!m_connectParamProvider || m_connectParamProvider->id != provider)
        return;
    setConnectParamValue(QString());
    setConnectParamFieldError(std::nullopt);
    setConnectParamFormError(std::nullopt);
    setConnectParamFormErrorDetail(std::nullopt);
    m_connectParamIsReconnect = false;
    setConnectParamProvider(std::nullopt);
}

// Checks the typed address and starts the connect. The sheet stays open: runIntegrationConnect
// closes it when it opens the authorization page, so a refusal before that can still be shown next
// to the input.
void IntegrationsApps::submitConnectParam()
{
    if (m_connectingIntegrationProvider || !m_connectParamProvider
        || !m_connectParamProvider->subdomain)
        return;
    // A copy, because the setters below emit signals, and a slot could close the sheet and clear
    // the member while this method is still using it.
    const IntegrationProvider provider = *m_connectParamProvider;
    setConnectParamFieldError(std::nullopt);
    setConnectParamFormError(std::nullopt);
    setConnectParamFormErrorDetail(std::nullopt);
    // Tested again though presentConnectParams did so, as updateConnectParamsSupport may have
    // learned the answer while the sheet was open.
    if (connectParamsUnsupported(provider)) {
        setConnectParamFormError(qtTrId("Update the engine to connect this integration"));
        return;
    }
    const QString address = normalizedSubdomain(m_connectParamValue, *provider.subdomain);
    // The normalized address is what gets checked, as this is also what is sent; the raw input may
    // differ from it.
    if (const auto error = subdomainFieldError(address, *provider.subdomain)) {
        setConnectParamFieldError(error);
        return;
    }
    // The field now shows the address that is really sent, so an error reported later refers to
    // what the user sees.
    setConnectParamValue(address);
    startIntegrationConnect(provider.id, {{QStringLiteral("subdomain"), address}},
                            m_connectParamIsReconnect);
}

// A quick test for enabling the submit: some input and no attempt running for any provider.
// Whether the address is well formed is decided in submitConnectParam.
bool IntegrationsApps::canSubmitConnectParam() const
{
    return !m_connectParamValue.trimmed().isEmpty() && !m_connectingIntegrationProvider;
}

bool IntegrationsApps::isConnectingConnectParamProvider() const
{
    return m_connectParamProvider && m_connectingIntegrationProvider
            && *m_connectingIntegrationProvider == m_connectParamProvider->id;
}

// Unknown capabilities reset the value to empty instead of false, so an engine that has not yet
// reported does not block a connect.
void IntegrationsApps::updateConnectParamsSupport(bool known, const QSet<QString> &tokens)
{
    std::optional<bool> supports;
    if (known)
        supports = tokens.contains(IntegrationConnectBodyCapability::name.toString());
    setSupportsConnectParams(supports);
}

// Gives the app's own wording for a refused connect. The engine's words are not mixed in; they
// travel separately as the detail.
QString IntegrationsApps::integrationConnectStatusMessage(int status)
{
    switch (status) {
    case 400:
        return qtTrId("Request error — please update the app and try again");
    case 409:
        return qtTrId("Already connected — disconnect first, then reconnect");
    case 429:
        return qtTrId("Too many requests, retry in a moment");
    case 500:
        return qtTrId("Internal server error — please try again later");
    case 502:
        return qtTrId("Connection service error — please try again later");
    default:
        return qtTrId("Connection failed — please try again later");
    }
}

// Shows the failure where the user is looking: in the provider's open sheet, otherwise as the
// host's error, which carries no detail. The detail is masked at full length and cut afterwards,
// since a cut through a secret could leave a piece that the masking does not recognize.
void IntegrationsApps::reportIntegrationConnectFailure(const QString &provider,
                                                       const QString &message,
                                                       const std::optional<QString> &detail)
{
    const QString shown = cutText(message, kMaxFailureMessage);
    if (m_connectParamProvider && m_connectParamProvider->id == provider) {
        setConnectParamFormError(shown);
        // The engine's own words may quote the address with its secrets.
        setConnectParamFormErrorDetail(
                detail ? std::optional(cutText(platform::maskSecrets(*detail), kMaxFailureDetail))
                       : std::nullopt);
        return;
    }
    m_host.setError(shown);
}

// Turns a refusal into a visible text; the flow state is written by the caller. A 409 updates the
// list first, so the connection that stands in the way is shown. A 400 with an address code goes
// to the input field if the provider's sheet is open, and other refusals get the general text.
QCoro::Task<> IntegrationsApps::handleIntegrationConnectError(IntegrationConnectError error,
                                                              QString provider)
{
    QPointer<IntegrationsApps> self(this);
    if (error.status() == 409) {
        co_await refreshIntegrations();
        if (!self)
            co_return;
        // Whether the sheet is open is read now, after the refresh.
        reportIntegrationConnectFailure(provider, integrationConnectStatusMessage(409),
                                        error.detail());
        co_return;
    }
    if (error.status() == 400 && error.code() && addressErrorCodes().contains(*error.code())
        && m_connectParamProvider && m_connectParamProvider->id == provider
        && m_connectParamProvider->subdomain) {
        // formatError holds a text id, not a text, so it is translated here. The temporary UTF-8
        // bytes live until the call is over.
        setConnectParamFieldError(
                qtTrId(m_connectParamProvider->subdomain->formatError.toUtf8().constData()));
        co_return;
    }
    reportIntegrationConnectFailure(provider, integrationConnectStatusMessage(error.status()),
                                    error.detail());
}

// ---- Connecting.

bool IntegrationsApps::isCurrentIntegrationConnect(const QUuid &connectID, const QString &provider,
                                                   const IntegrationTaskHandle &task) const
{
    // All three must hold. The id tells two attempts of the same provider apart, and the provider
    // check ends an attempt whose fields were already cleared by finishIntegrationConnect, which
    // leaves the id as it is.
    return !task.isCancelled() && m_integrationConnectID == connectID
            && m_connectingIntegrationProvider == provider;
}

// Gives the connect slot back without touching the flow state, which the caller must have settled.
// With an outdated id it does nothing, so ways out of an attempt can call it without knowing
// whether they still own the slot.
void IntegrationsApps::finishIntegrationConnect(const QUuid &connectID)
{
    if (m_integrationConnectID != connectID)
        return; // a newer attempt, a cancel or a disconnect owns the fields
    setConnectingIntegrationProvider(std::nullopt);
    m_integrationConnectTask.reset();
}

// Entry for a connect from the list. Providers that need an address go through the sheet and start
// from submitConnectParam; the others start at once.
void IntegrationsApps::connectIntegration(const QString &provider)
{
    const std::optional<IntegrationProvider> entry = integrationProvider(provider);
    if (entry && entry->subdomain) {
        presentConnectParams(*entry, true);
        return;
    }
    // For "x" the flag is false: its attempt skips the check for an existing connection, and a 409
    // is not answered with a second request but goes to the failure handling.
    startIntegrationConnect(provider, {}, provider != u"x");
}

// Sets up a new attempt and starts it. An attempt for another provider blocks this one, while one
// for the same provider is replaced: it is cancelled and loses its id.
void IntegrationsApps::startIntegrationConnect(const QString &provider,
                                               QMap<QString, QString> params, bool isReconnect)
{
    if (m_connectingIntegrationProvider && *m_connectingIntegrationProvider != provider)
        return;
    std::optional<XConnectPOSTSettlement> carried;
    // An "x" request of an earlier attempt may still be running, as cancelling the attempt does
    // not end it. The new attempt takes it along and waits for it before sending its own.
    if (provider == u"x")
        carried = m_xConnectPOSTSettlement;
    if (m_integrationConnectTask)
        m_integrationConnectTask->cancel();
    setConnectingIntegrationProvider(provider);
    m_integrationConnectID = QUuid::createUuid();
    // A tool refresh still running for the provider loses its claim here; otherwise its result
    // could overwrite the waiting state set next.
    bumpIntegrationGeneration(provider, GenerationTable::toolSync);
    setIntegrationFlowState(IntegrationFlowState::waitingForAuthorization(), provider);
    const IntegrationTaskHandle task;
    m_integrationConnectTask = task;
    // QCoro tasks start running at the call, up to their first real wait. The id, the provider and
    // the task handle must therefore be stored before this line, or the attempt would take itself
    // for outdated, and a quick end could not clear them.
    runIntegrationConnect(m_integrationConnectID, task, std::move(carried), provider, isReconnect,
                          std::move(params));
}

// Takes the connect slot away from the provider's attempt and reports whether there was one. The
// flow state is left to the caller, because a cancel and a disconnect want different ones.
bool IntegrationsApps::dropIntegrationConnect(const QString &provider)
{
    if (m_connectingIntegrationProvider != provider)
        return false;
    // A new id and a tool-sync bump: every later continuation of the
    // attempt, and any tool refresh it started, writes nothing.
    m_integrationConnectID = QUuid::createUuid();
    bumpIntegrationGeneration(provider, GenerationTable::toolSync);
    if (m_integrationConnectTask)
        m_integrationConnectTask->cancel();
    m_integrationConnectTask.reset();
    setConnectingIntegrationProvider(std::nullopt);
    return true;
}

namespace {

// The connection a cancelled attempt left waiting for authorization goes at
// the engine too; a failure only leaves it listed as pending.
QCoro::Task<> removeCancelledConnection(std::shared_ptr<IntegrationBrokerClient> broker,
                                        QString connectionID)
{
    try {
        co_await broker->disconnectIntegration(connectionID);
    } catch (const std::exception &error) {
        qCInfo(appsLog) << "the cancelled connection" << connectionID
                        << "stays at the engine:" << error.what();
    }
}

} // namespace

void IntegrationsApps::cancelIntegrationConnect(const QString &provider)
{
    // Dropping comes first: from here on the old attempt can no longer write, so the cancelled
    // state below stays. Without a running attempt for the provider there is nothing to cancel.
    if (!dropIntegrationConnect(provider))
        return;
    setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::cancelled), provider);
    // The attempt's connection, never authorized, goes with it: the switch
    // reads off again, as before the attempt.
    const QString pendingID = m_integrationPendingConnectionIDs.value(provider);
    const std::optional<IntegrationConnection> listed = integrationConnection(provider);
    // Only a connection made by the attempt and still unauthorized may go. With pending id "c1", a
    // listed "c1" that is pending is removed, as is a "c1" not listed yet; a listed "c2", or a
    // "c1" that is already active, is left alone.
    if (pendingID.isEmpty()
        || (listed && (listed->id != pendingID || listed->status != u"pending")))
        return;
    m_integrationPendingConnectionIDs.remove(provider);
    if (listed)
        removeIntegration(pendingID, provider);
    // Not awaited, so the cancel shows at once. The coroutine gets its own reference to the client
    // and the id by value and does not use this object.
    if (m_integrationClient)
        removeCancelledConnection(m_integrationClient, pendingID);
}

// ---- Disconnecting.

void IntegrationsApps::endIntegrationDisconnect(const QString &provider)
{
    // Also spares the setter, which would notify even though the set stays the same.
    if (!m_disconnectingProviders.contains(provider))
        return;
    QSet<QString> disconnecting = m_disconnectingProviders;
    disconnecting.remove(provider);
    setDisconnectingProviders(std::move(disconnecting));
}

// Takes the connection off the list first, then deletes it at the engine, then refreshes the
// tools. If the deletion fails, the entry is put back. Only a listed id is accepted, and a second
// call for the same provider returns while the first is running.
QCoro::Task<> IntegrationsApps::disconnectIntegration(QString connectionID)
{
    const auto listed = std::find_if(
            m_integrations.cbegin(), m_integrations.cend(),
            [&connectionID](const IntegrationConnection &item) { return item.id == connectionID; });
    if (listed == m_integrations.cend())
        co_return;
    // A copy is required: removing the entry below invalidates the iterator, and a failed deletion
    // needs the whole record to restore it.
    const IntegrationConnection connection = *listed;
    const QString provider = connection.provider;
    if (m_disconnectingProviders.contains(provider))
        co_return;
    QPointer<IntegrationsApps> self(this);
    const std::shared_ptr<IntegrationBrokerClient> broker = m_integrationClient;
    // The mark is set before the entry is removed, so when the list changes the provider is
    // already known to be disconnecting.
    QSet<QString> disconnecting = m_disconnectingProviders;
    disconnecting.insert(provider);
    setDisconnectingProviders(std::move(disconnecting));
    // Gone from the list at once; the evidence bump keeps a list refresh
    // already under way from bringing it back.
    removeIntegration(connectionID, provider);

    // A connect attempt of the provider is dropped without the cancelled
    // state a user's cancel writes: the tool refresh below writes the state.
    dropIntegrationConnect(provider);

    // An "x" connect request in flight may make a connection of its own:
    // both that one and the listed one go, or the listed one would come back
    // at the next refresh.
    QStringList toDelete {connectionID};
    if (provider == u"x" && m_xConnectPOSTSettlement) {
        // Copied because the attempt that sent the request clears the same member when it is done.
        // The shared outcome stays alive for this wait either way.
        const XConnectPOSTSettlement settlement = *m_xConnectPOSTSettlement;
        const std::shared_ptr<XConnectPOSTSettlement::Outcome> outcome = settlement.outcome;
        co_await outcome->settled;
        if (!self)
            co_return;
        // Cleared only if it is still the same request; a newer one may have taken its place
        // during the wait.
        if (m_xConnectPOSTSettlement && m_xConnectPOSTSettlement->id == settlement.id)
            m_xConnectPOSTSettlement.reset();
        // A connection of its own is put in front: with "a" listed and "b" returned, the order is
        // "b", "a". If deleting "b" fails, the loop stops before "a" is touched, so putting "a"
        // back on the list matches what the engine still has.
        if (!outcome->failure && outcome->response && outcome->response->connectionId
            && !outcome->response->connectionId->isEmpty()
            && *outcome->response->connectionId != connectionID)
            toDelete.prepend(*outcome->response->connectionId);
    }

    std::exception_ptr failure;
    for (const QString &id : std::as_const(toDelete)) {
        std::exception_ptr attempt;
        try {
            auto deletion = broker->disconnectIntegration(id);
            co_await std::move(deletion);
        } catch (...) {
            attempt = std::current_exception();
        }
        if (!self)
            co_return;
        // A connection already gone at the engine counts as deleted. Any other failure ends the
        // loop, so the listed connection is not deleted after an earlier failure.
        if (attempt && !isGone(attempt)) {
            failure = attempt;
            break;
        }
        // The listed connection left the list at the start. The additional one may have entered it
        // meanwhile through a refresh.
        if (id != connectionID)
            removeIntegration(id, provider);
    }

    if (failure) {
        // Puts the record back and bumps the evidence counter again, so a list answer requested
        // during the disconnect does not decide over it. A cancelled request restores the entry
        // too, but is not reported as an error.
        upsertIntegration(connection);
        if (!isCancelledRequest(failure))
            m_host.setFailure(describeError(failure), failure);
        endIntegrationDisconnect(provider);
        co_return;
    }
    m_integrationPendingConnectionIDs.remove(provider);
    // The provider stays marked as disconnecting until this refresh ends, which holds off a second
    // disconnect and the address sheet for that long.
    auto toolSync = syncIntegrationTools(provider, Context::disconnected);
    co_await std::move(toolSync);
    if (self)
        endIntegrationDisconnect(provider);
}

namespace {

// The "x" connect request, apart from every attempt: its outcome is kept
// for whoever waits on it.
QCoro::Task<> runXConnectRequest(std::shared_ptr<IntegrationBrokerClient> broker,
                                 std::shared_ptr<XConnectPOSTSettlement::Outcome> outcome)
{
    // Points at the gate inside the outcome but shares ownership of the whole outcome, so the gate
    // stays valid for as long as the opener holds it.
    const std::shared_ptr<platform::AsyncGate> gate(outcome, &outcome->settled);
    // Declared before the request, so it lives until either end of it, and the response or the
    // failure is stored before it goes out of scope. The exception is kept instead of thrown
    // because nobody awaits this coroutine and several waiters may need the result.
    const platform::AsyncGateOpener opener {gate};
    try {
        outcome->response = co_await broker->connectIntegration(u"x"_qs);
    } catch (...) {
        outcome->failure = std::current_exception();
    }
}

} // namespace

// Sends the connect request. For "x" the request runs on its own and this coroutine only waits for
// its outcome, so a later attempt or a disconnect can wait for the same one. Other providers are
// asked directly, with or without parameters; for "x" the parameters are not used.
QCoro::Task<IntegrationConnectResponse>
IntegrationsApps::postIntegrationConnect(QString provider, QMap<QString, QString> params)
{
    const std::shared_ptr<IntegrationBrokerClient> broker = m_integrationClient;
    if (provider != u"x") {
        if (!params.isEmpty())
            co_return co_await broker->connectIntegrationWithParams(provider, std::move(params));
        co_return co_await broker->connectIntegration(provider);
    }
    QPointer<IntegrationsApps> self(this);
    XConnectPOSTSettlement settlement {QUuid::createUuid(),
                                       std::make_shared<XConnectPOSTSettlement::Outcome>()};
    runXConnectRequest(broker, settlement.outcome);
    // Published before the wait, as this member is how startIntegrationConnect and
    // disconnectIntegration learn of a request in flight.
    m_xConnectPOSTSettlement = settlement;
    co_await settlement.outcome->settled;
    // The id check leaves a newer request's entry in place. The outcome itself is read below
    // through the local copy, so it does not matter who cleared the member.
    if (self && m_xConnectPOSTSettlement && m_xConnectPOSTSettlement->id == settlement.id)
        m_xConnectPOSTSettlement.reset();
    if (settlement.outcome->failure)
        std::rethrow_exception(settlement.outcome->failure);
    // A copy: a disconnect waiting on the same outcome reads it too, and
    // returning the stored value would move it away.
    IntegrationConnectResponse response = *settlement.outcome->response;
    co_return response;
}

// Decides what an existing connection means for the attempt. An active one is taken over and ends
// the attempt as completed. Any other is deleted at the engine so that a new one can be made,
// which gives proceed. A failed deletion, or an attempt that is no longer current, gives stopped.
QCoro::Task<IntegrationsApps::IntegrationPreflightResult>
IntegrationsApps::adoptExistingConnection(IntegrationConnection connection, QString provider,
                                          QUuid connectID, IntegrationTaskHandle task)
{
    QPointer<IntegrationsApps> self(this);
    if (!isCurrentIntegrationConnect(connectID, provider, task))
        co_return IntegrationPreflightResult::stopped;
    if (connection.status == u"active") {
        co_await completeIntegrationConnection(provider, connection, connectID, task);
        co_return IntegrationPreflightResult::completed;
    }
    const std::shared_ptr<IntegrationBrokerClient> broker = m_integrationClient;
    std::exception_ptr failure;
    try {
        co_await broker->disconnectIntegration(connection.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return IntegrationPreflightResult::stopped;
    if (!failure || isGone(failure)) {
        // The attempt may have been replaced while the deletion ran. In that case the list and the
        // pending id belong to someone else and stay as they are.
        if (!isCurrentIntegrationConnect(connectID, provider, task))
            co_return IntegrationPreflightResult::stopped;
        // The id is forgotten with the connection, or a later check or cancel would ask the engine
        // for one that no longer exists.
        m_integrationPendingConnectionIDs.remove(provider);
        removeIntegration(connection.id, provider);
        co_return IntegrationPreflightResult::proceed;
    }
    if (isCurrentIntegrationConnect(connectID, provider, task))
        setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed), provider);
    co_return IntegrationPreflightResult::stopped;
}

// Clears the way before a connect request. It looks for the provider in the engine's list, then
// asks for the last known id if the list did not settle it. Proceed means nothing stands in the
// way, completed means an active connection was taken over, and stopped means the attempt should
// end.
QCoro::Task<IntegrationsApps::IntegrationPreflightResult>
IntegrationsApps::reconcileBeforeConnect(QString provider, QUuid connectID,
                                         IntegrationTaskHandle task)
{
    QPointer<IntegrationsApps> self(this);
    const std::shared_ptr<IntegrationBrokerClient> broker = m_integrationClient;
    // Read before the first wait. A listed connection comes before a remembered pending id, which
    // covers attempts whose connection never reached the list.
    std::optional<QString> knownID;
    if (const auto listed = integrationConnection(provider))
        knownID = listed->id;
    else if (m_integrationPendingConnectionIDs.contains(provider))
        knownID = m_integrationPendingConnectionIDs.value(provider);

    std::optional<QList<IntegrationConnection>> list;
    try {
        list = co_await broker->listIntegrations();
    } catch (...) {
    }
    if (!self)
        co_return IntegrationPreflightResult::stopped;
    if (list) {
        if (!isCurrentIntegrationConnect(connectID, provider, task))
            co_return IntegrationPreflightResult::stopped;
        // An active entry anywhere in the list beats an earlier one that is not. With a pending
        // "p1" before an active "p2", "p2" is taken over, where taking the first match would
        // delete "p1" and then ask for a connection that exists already.
        std::optional<IntegrationConnection> found;
        for (const IntegrationConnection &connection : std::as_const(*list))
            if (connection.provider == provider && connection.status == u"active") {
                found = connection;
                break;
            }
        if (!found)
            for (const IntegrationConnection &connection : std::as_const(*list))
                if (connection.provider == provider) {
                    found = connection;
                    break;
                }
        if (found)
            co_return co_await adoptExistingConnection(*found, provider, connectID, task);
        // The engine answered and has nothing for the provider, and no id is left to look up.
        if (!knownID)
            co_return IntegrationPreflightResult::proceed;
    } else if (!knownID) {
        // An attempt that is no longer current leaves the newer one's state.
        if (isCurrentIntegrationConnect(connectID, provider, task))
            setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed), provider);
        co_return IntegrationPreflightResult::stopped;
    }

    // Asks for the one connection directly, either because the list failed or because it did not
    // contain the provider although an id is known.
    std::optional<IntegrationConnection> fetched;
    std::exception_ptr failure;
    try {
        fetched = co_await broker->getIntegration(*knownID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return IntegrationPreflightResult::stopped;
    if (fetched) {
        if (!isCurrentIntegrationConnect(connectID, provider, task))
            co_return IntegrationPreflightResult::stopped;
        co_return co_await adoptExistingConnection(*fetched, provider, connectID, task);
    }
    // Only a clear "no such connection" lets the connect go on. After any other failure it may
    // still exist, so the attempt stops as failed.
    if (isGone(failure))
        co_return IntegrationPreflightResult::proceed;
    if (isCurrentIntegrationConnect(connectID, provider, task))
        setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed), provider);
    co_return IntegrationPreflightResult::stopped;
}

// Ends a successful authorization: the connection enters the list and the tools are refreshed.
// `connection` may be empty if the caller knows only that the engine called it active; the list is
// then refreshed to find it. The caller still has to call finishIntegrationConnect.
QCoro::Task<>
IntegrationsApps::completeIntegrationConnection(QString provider,
                                                std::optional<IntegrationConnection> connection,
                                                QUuid connectID, IntegrationTaskHandle task)
{
    QPointer<IntegrationsApps> self(this);
    if (!isCurrentIntegrationConnect(connectID, provider, task))
        co_return;
    if (connection)
        upsertIntegration(*connection);
    if (isActive(integrationConnection(provider))) {
        co_await syncIntegrationTools(provider, Context::connected);
        co_return;
    }
    // No active entry is known locally, so the engine's list gets the last word before the attempt
    // is called failed.
    co_await refreshIntegrations();
    if (!self || !isCurrentIntegrationConnect(connectID, provider, task))
        co_return;
    // The tool refresh has to be started here: the list refresh skips the provider being
    // connected, so it has neither changed its state nor refreshed its tools.
    if (isActive(integrationConnection(provider)))
        co_await syncIntegrationTools(provider, Context::connected);
    else
        setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed), provider);
}

// Runs one connect attempt from start to end: wait for an earlier "x" request, check for an
// existing connection on a reconnect, send the request, then poll after opening the authorization
// page or take over a connection already active. After each wait it tests that the object exists
// and, before writing, that the attempt is still current. Arguments are by value, since the caller
// returns while this still runs.
QCoro::Task<> IntegrationsApps::runIntegrationConnect(QUuid connectID, IntegrationTaskHandle task,
                                                      std::optional<XConnectPOSTSettlement> carried,
                                                      QString provider, bool isReconnect,
                                                      QMap<QString, QString> params)
{
    QPointer<IntegrationsApps> self(this);
    // Tests `self` before calling the member function, so it can be used right after a wait. The
    // references point into this coroutine's own frame.
    const auto current = [&] {
        return self && isCurrentIntegrationConnect(connectID, provider, task);
    };

    // An earlier "x" request ends before this one talks to the engine.
    if (carried) {
        const std::shared_ptr<XConnectPOSTSettlement::Outcome> outcome = carried->outcome;
        co_await outcome->settled;
        if (!self)
            co_return;
        // The attempt that sent the request may have cleared it already, or a new one may be
        // stored, hence the test of both presence and id.
        if (m_xConnectPOSTSettlement && m_xConnectPOSTSettlement->id == carried->id)
            m_xConnectPOSTSettlement.reset();
    }
    if (!current()) {
        // For an attempt that was replaced or dropped this changes nothing, because its id no
        // longer matches.
        finishIntegrationConnect(connectID);
        co_return;
    }

    std::exception_ptr failure;
    try {
        if (isReconnect) {
            const IntegrationPreflightResult preflight =
                    co_await reconcileBeforeConnect(provider, connectID, task);
            if (!self)
                co_return;
            // The check has already written the state, or a newer owner has, so only the connect
            // slot is left to give back.
            if (preflight != IntegrationPreflightResult::proceed) {
                finishIntegrationConnect(connectID);
                co_return;
            }
        }
        std::optional<IntegrationConnectResponse> response;
        std::exception_ptr postFailure;
        try {
            // `params` is passed without a move on purpose: the repeated request after a 409 needs
            // it again.
            response = co_await postIntegrationConnect(provider, params);
        } catch (...) {
            postFailure = std::current_exception();
        }
        if (!self)
            co_return;
        // A reconnect that meets a connection still there reconciles once
        // more and asks again.
        if (postFailure && isReconnect && serverErrorStatus(postFailure) == 409) {
            const IntegrationPreflightResult preflight =
                    co_await reconcileBeforeConnect(provider, connectID, task);
            if (!self)
                co_return;
            if (preflight != IntegrationPreflightResult::proceed) {
                finishIntegrationConnect(connectID);
                co_return;
            }
            postFailure = nullptr;
            // Outside the inner try, so a second refusal goes to the outer handler. The request is
            // thus repeated once at most.
            response = co_await postIntegrationConnect(provider, params);
            if (!self)
                co_return;
        }
        if (postFailure)
            std::rethrow_exception(postFailure);

        if (!current()) {
            finishIntegrationConnect(connectID);
            co_return;
        }
        // Remembered before the page opens, so a cancel can delete the connection at the engine
        // and a later reconnect can look it up by id.
        if (response->connectionId)
            m_integrationPendingConnectionIDs.insert(provider, *response->connectionId);

        const std::shared_ptr<IntegrationBrokerClient> broker = m_integrationClient;
        if (response->oauthUrl) {
            // Strict parsing makes a malformed address invalid, where the tolerant mode would try
            // to repair it and might open something else.
            const QUrl url(*response->oauthUrl, QUrl::StrictMode);
            // Without a connection id there would be nothing to poll, so the page is not opened at
            // all. The log line names only the scheme and leaves out the address.
            if (!response->connectionId || !isOpenableAuthorizationURL(url)) {
                qCWarning(appsLog) << "not opening the authorization page of" << provider
                                   << "(scheme" << url.scheme() << ")";
                setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed),
                                        provider);
                finishIntegrationConnect(connectID);
                co_return;
            }
            const QString connectionID = *response->connectionId;
            // From here the status line reports the progress. Closing the sheet also means that
            // later failures of this attempt go elsewhere.
            dismissConnectParams(provider);
            m_integrationURLOpener->open(url);

            // Held locally because the object may be destroyed during the sleep.
            const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
            // The sleep comes before each poll, so the page gets one interval before the first
            // question. With 3 attempts and 2 seconds, the polls start after about 2, 4 and 6
            // seconds plus request time, and then the attempt has timed out.
            for (int attempt = 0; attempt < m_integrationPollAttempts; ++attempt) {
                co_await sleeper->sleep(m_integrationPollInterval, this);
                if (!self)
                    co_return;
                if (!current()) {
                    finishIntegrationConnect(connectID);
                    co_return;
                }
                std::optional<IntegrationConnection> fetched;
                try {
                    fetched = co_await broker->getIntegration(connectionID);
                } catch (...) {
                    // A failed poll costs one attempt.
                }
                if (!self)
                    co_return;
                if (!current()) {
                    finishIntegrationConnect(connectID);
                    co_return;
                }
                if (!fetched)
                    continue;
                // Every answer goes to the list, so a pending connection is already visible there
                // while the user is still authorizing.
                upsertIntegration(*fetched);
                const QString &status = fetched->status;
                if (status == u"active") {
                    co_await completeIntegrationConnection(provider, *fetched, connectID, task);
                    if (self)
                        finishIntegrationConnect(connectID);
                    co_return;
                }
                // Stays empty for "pending" and for statuses not named here, and polling goes on.
                // This differs from stateOfConnection, which calls an unknown status failed.
                std::optional<Reason> ended;
                if (status == u"revoked")
                    ended = Reason::revoked;
                else if (status == u"declined")
                    ended = Reason::declined;
                else if (status == u"error")
                    ended = Reason::failed;
                if (ended) {
                    setIntegrationFlowState(IntegrationFlowState::reconnectable(*ended), provider);
                    finishIntegrationConnect(connectID);
                    co_return;
                }
            }
            // The connection and its remembered id are kept after a timeout, so the next reconnect
            // finds them and either takes the connection over or removes it.
            if (current())
                setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::timedOut),
                                        provider);
            finishIntegrationConnect(connectID);
            co_return;
        }

        // The engine wants no authorization page because the provider is connected already.
        if (response->status == u"active") {
            // Connected already: find the connection, by id or in the list.
            std::optional<IntegrationConnection> connection;
            if (response->connectionId) {
                try {
                    connection = co_await broker->getIntegration(*response->connectionId);
                } catch (...) {
                }
                if (!self)
                    co_return;
            }
            // Used if there was no id or the lookup failed. If this fails as well, the connection
            // stays empty and completeIntegrationConnection refreshes the list itself.
            if (!connection) {
                try {
                    const QList<IntegrationConnection> list = co_await broker->listIntegrations();
                    for (const IntegrationConnection &candidate : list)
                        if (candidate.provider == provider && candidate.status == u"active") {
                            connection = candidate;
                            break;
                        }
                } catch (...) {
                }
                if (!self)
                    co_return;
            }
            co_await completeIntegrationConnection(provider, connection, connectID, task);
            if (self)
                finishIntegrationConnect(connectID);
            co_return;
        }
        // Neither a page to open nor an active connection: the answer leads nowhere. There was no
        // wait since the last check on this path, so the attempt is still current and may write
        // its state.
        setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed), provider);
        finishIntegrationConnect(connectID);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The failure handling waits on the engine too, which is why it runs here and not inside the
    // handler above.
    co_await endIntegrationConnectWithFailure(failure, connectID, task, provider);
}

// Ends an attempt whose request threw. A cancellation gives no message, a refusal is explained to
// the user, a 409 from the engine client may turn out to be a connection worth taking over, and
// anything else only sets the failed state. Each way gives the connect slot back unless the object
// is gone.
QCoro::Task<> IntegrationsApps::endIntegrationConnectWithFailure(std::exception_ptr failure,
                                                                 QUuid connectID,
                                                                 IntegrationTaskHandle task,
                                                                 QString provider)
{
    QPointer<IntegrationsApps> self(this);
    const auto current = [&] {
        return self && isCurrentIntegrationConnect(connectID, provider, task);
    };
    if (task.isCancelled() || isCancelledRequest(failure)) {
        finishIntegrationConnect(connectID);
        co_return;
    }
    std::optional<IntegrationConnectError> refused;
    try {
        std::rethrow_exception(failure);
    } catch (const IntegrationConnectError &error) {
        // Copied out, as the error is needed across a wait that cannot take place inside the
        // handler.
        refused = error;
    } catch (...) {
    }
    qCDebug(appsLog) << "connect of" << provider << "failed:" << describeError(failure);
    if (refused) {
        if (current()) {
            co_await handleIntegrationConnectError(*refused, provider);
            if (!self)
                co_return;
            // Checked again because a 409 refreshes the list in between, and the user may have
            // cancelled or started anew in that time.
            if (current())
                setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed),
                                        provider);
        }
        finishIntegrationConnect(connectID);
        co_return;
    }
    if (serverErrorStatus(failure) == 409) {
        if (current()) {
            // Connected meanwhile, perhaps: take over an active connection.
            const bool listed = co_await refreshIntegrations();
            if (!self)
                co_return;
            if (current()) {
                const std::optional<IntegrationConnection> connection =
                        integrationConnection(provider);
                // An active entry counts only if the refresh gave a usable result; after a failed
                // one it could be an old entry that the engine no longer has.
                if (listed && isActive(connection))
                    co_await completeIntegrationConnection(provider, connection, connectID, task);
                else
                    setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed),
                                            provider);
                if (!self)
                    co_return;
            }
        }
        finishIntegrationConnect(connectID);
        co_return;
    }
    if (current())
        setIntegrationFlowState(IntegrationFlowState::reconnectable(Reason::failed), provider);
    finishIntegrationConnect(connectID);
}

} // namespace vantor::app

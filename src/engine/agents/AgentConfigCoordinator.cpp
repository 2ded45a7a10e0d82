/*
 * Edits agents' stored configurations through a read, patch and write cycle, and caches each
 * agent's default folder. Every engine access first takes a slot in its agent's queue and waits
 * for the gate of the slot before it, so a patch is applied to the result of the earlier ones;
 * different agents do not wait for each other. After each wait the code checks that the
 * coordinator still exists before touching its members. The cache changes only once the engine
 * call has ended, and listeners are told through cacheBySlugChanged.
 */
#include "engine/agents/AgentConfigCoordinator.h"

#include "platform/Error.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <coroutine>
#include <vector>

namespace vantor {

namespace {

VANTOR_DEFINE_LOG(lcAgentConfig, "agent-config")

const QString cwdKey = QStringLiteral("cwd");

// Expands only the current user's home: "~/src" becomes the home path plus "/src", since mid(1)
// keeps the slash. "~bob/src" and a "~" further on in the path come back unchanged.
QString expandTilde(const QString &path)
{
    if (path == u"~")
        return QDir::homePath();
    if (path.startsWith(u"~/"))
        return QString(QDir::homePath() + path.mid(1));
    return path;
}

// Matches only a path of exactly one key, "cwd"; updateAgent uses it to decide whether the cached
// folder has to be refreshed.
bool isCwdOperation(const AgentConfigPatchOperation &operation)
{
    return operation.path.size() == 1 && operation.path.first() == cwdKey;
}

// A stored configuration that is not an object is never patched and sent
// back: the patch would replace it with an object of its own, losing what
// the engine keeps there.
void requireObject(const JSONValue &config)
{
    if (!config.isObject())
        throw AgentConfigShapeError(QStringLiteral("The agent's config is not a JSON object"));
}

} // namespace

PersistedAgentCWDState PersistedAgentCWDState::loaded(std::optional<QString> path)
{
    PersistedAgentCWDState state;
    state.m_kind = Kind::loaded;
    state.m_path = std::move(path);
    return state;
}

PersistedAgentCWDState PersistedAgentCWDState::fetchFailed(QDateTime at)
{
    PersistedAgentCWDState state;
    state.m_kind = Kind::fetchFailed;
    state.m_at = std::move(at);
    return state;
}

// Compares the kind and then only the field that belongs to it. Two failures at different times
// are therefore different states, so setState stores the newer time and the retry delay counts
// from there.
bool PersistedAgentCWDState::operator==(const PersistedAgentCWDState &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::notFetched:
        return true;
    case Kind::loaded:
        return m_path == other.m_path;
    case Kind::fetchFailed:
        return m_at == other.m_at;
    }
    return false;
}

AgentConfigCancelledError::AgentConfigCancelledError()
    : vantor::Error(QStringLiteral("The agent update was cancelled"))
{
}

AgentConfigPatchOperation AgentConfigPatchOperation::set(QStringList path, JSONValue value)
{
    return {Kind::set, std::move(path), std::move(value)};
}

AgentConfigPatchOperation AgentConfigPatchOperation::remove(QStringList path)
{
    return {Kind::remove, std::move(path), JSONValue()};
}

// Rebuilds the objects along the path from the inside out and leaves siblings alone. Setting 1 at
// a, b in {"a":5,"c":2} finds 5 where an object is needed, starts an empty one there and gives
// {"a":{"b":1},"c":2}.
JSONValue AgentConfigPatch::setValue(JSONValue value, const QStringList &path,
                                     const JSONValue &container)
{
    if (path.isEmpty())
        return value;
    JSONValue::Object object = container.isObject() ? container.toObject() : JSONValue::Object();
    const QString &key = path.first();
    if (path.size() == 1) {
        object.insert(key, std::move(value));
    } else {
        const auto existing = object.constFind(key);
        const JSONValue inner =
                existing != object.constEnd() ? *existing : JSONValue(JSONValue::Object());
        object.insert(key, setValue(std::move(value), path.mid(1), inner));
    }
    return object;
}

// Recurses like setValue but creates nothing: removing a, b from {"a":{"b":1}} gives {"a":{}}, and
// a missing key on the way returns the container as it was.
JSONValue AgentConfigPatch::removeValue(const QStringList &path, const JSONValue &container)
{
    if (!container.isObject() || path.isEmpty())
        return container;
    JSONValue::Object object = container.toObject();
    const QString &key = path.first();
    if (path.size() == 1) {
        object.remove(key);
        return object;
    }
    const auto existing = object.constFind(key);
    if (existing == object.constEnd())
        return container;
    object.insert(key, removeValue(path.mid(1), *existing));
    return object;
}

JSONValue AgentConfigPatch::apply(const QList<AgentConfigPatchOperation> &operations,
                                  JSONValue config)
{
    // The same as replacing the value with setValue and removeValue one
    // operation after another, but the root's members are copied once for
    // the whole list, not once per operation: a save changes a dozen
    // members of a configuration that may hold hundreds.
    JSONValue::Object root;
    bool rooted = false;
    // Moves the working value into root on first need. A value that is not an object becomes an
    // empty object here, which is why removals are filtered out before this call.
    const auto takeRoot = [&] {
        if (!rooted) {
            root = config.isObject() ? config.toObject() : JSONValue::Object();
            config = JSONValue();
            rooted = true;
        }
    };
    for (const AgentConfigPatchOperation &operation : operations) {
        const QStringList &path = operation.path;
        const bool isSet = operation.kind == AgentConfigPatchOperation::Kind::set;
        // An empty path means the whole value. A set replaces it and drops root, so later
        // operations start from the new value: setting {"x":1} at the empty path and then y to 2
        // gives {"x":1,"y":2}. A remove does nothing.
        if (path.isEmpty()) {
            if (isSet) {
                config = operation.value;
                root.clear();
                rooted = false;
            }
            continue;
        }
        // Removing from a value that is not an object must leave it alone: 5 with "a" removed
        // stays 5, where takeRoot would have made it {}.
        if (!isSet && !rooted && !config.isObject())
            continue;
        takeRoot();
        const QString &key = path.first();
        if (path.size() == 1) {
            if (isSet)
                root.insert(key, operation.value);
            else
                root.remove(key);
            continue;
        }
        const auto existing = root.constFind(key);
        if (isSet) {
            const JSONValue inner =
                    existing != root.constEnd() ? *existing : JSONValue(JSONValue::Object());
            root.insert(key, setValue(operation.value, path.mid(1), inner));
        } else if (existing != root.constEnd()) {
            root.insert(key, removeValue(path.mid(1), *existing));
        }
    }
    return rooted ? JSONValue(std::move(root)) : config;
}

AgentConfigCoordinator::AgentConfigCoordinator(DaemonClient client, QObject *parent)
    : AgentConfigCoordinator(std::make_shared<DaemonAgentConfigWriter>(std::move(client)), parent)
{
}

AgentConfigCoordinator::AgentConfigCoordinator(std::shared_ptr<AgentConfigWriting> client,
                                               QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

AgentConfigCoordinator::~AgentConfigCoordinator() = default;

// An agent without an entry gives a default state, which is notFetched, and the lookup adds
// nothing to the cache.
PersistedAgentCWDState AgentConfigCoordinator::state(const QString &agentName) const
{
    return m_cacheBySlug.value(agentName);
}

// Emits only on a real change, so storing an equal state again does not wake listeners. The entry
// is in place before the signal goes out, and a slot that reads the cache sees the new state.
void AgentConfigCoordinator::setState(const QString &agentName, const PersistedAgentCWDState &state)
{
    const auto it = m_cacheBySlug.constFind(agentName);
    if (it != m_cacheBySlug.cend() && *it == state)
        return;
    m_cacheBySlug.insert(agentName, state);
    Q_EMIT cacheBySlugChanged();
}

// Puts a new gate at the end of the agent's queue and hands back the one that was last, null for
// the first caller. With calls A, B and C, B waits for A's gate and C for B's. It must run before
// the caller's first suspension, or the queue would not follow the order of the calls.
AgentConfigCoordinator::Slot AgentConfigCoordinator::enqueue(const QString &agentName)
{
    Slot slot {m_tail.value(agentName), std::make_shared<Gate>()};
    m_tail.insert(agentName, slot.own);
    return slot;
}

QCoro::Task<> AgentConfigCoordinator::ensureLoaded(QString agentName, QDateTime now)
{
    const PersistedAgentCWDState current = state(agentName);
    if (current.isLoaded())
        co_return;
    // The delay is measured against the caller's clock: after a failure at 12:00:00, a call with
    // 12:00:59 returns at once and one with 12:01:00 reads again.
    if (current.isFetchFailed() && current.failedAt().msecsTo(now) < retryAfterMs)
        co_return;
    // A second caller waits for the running read and takes its outcome, even a failure; it starts
    // no read of its own. The local pointer keeps the gate alive while it waits, even if the map
    // entry goes.
    if (const std::shared_ptr<Gate> running = m_inFlightFetch.value(agentName)) {
        co_await *running;
        co_return;
    }
    QPointer<AgentConfigCoordinator> self(this);
    const auto gate = std::make_shared<Gate>();
    // Registered before the fetch starts, because a QCoro task runs at once up to its first
    // suspension and a call made meanwhile must already find the gate.
    m_inFlightFetch.insert(agentName, gate);
    platform::AsyncGateOpener opener {gate};
    QCoro::Task<> fetch = fetchPersistedCWD(agentName, now);
    co_await fetch;
    // The entry goes before the opener leaves scope, so a waiter that calls again after waking
    // does not find the finished read. Comparing gates makes sure only this call's own entry is
    // removed.
    if (self && self->m_inFlightFetch.value(agentName) == gate)
        self->m_inFlightFetch.remove(agentName);
}

QCoro::Task<> AgentConfigCoordinator::fetchPersistedCWD(QString agentName, QDateTime now)
{
    QPointer<AgentConfigCoordinator> self(this);
    const Slot slot = enqueue(agentName);
    // No code here opens the gate by hand: the opener lives as long as the coroutine's scope and
    // so covers early returns and exceptions alike. Without it, one failed operation would block
    // all later ones for this agent.
    platform::AsyncGateOpener opener {slot.own};
    if (slot.predecessor)
        co_await *slot.predecessor;
    // A write queued earlier may have filled the entry meanwhile.
    if (!self || self->state(agentName).isLoaded())
        co_return;
    // The local copy keeps the writer alive during the read, even if the coordinator is destroyed
    // meanwhile.
    const std::shared_ptr<AgentConfigWriting> client = self->m_client;
    std::optional<JSONValue> config;
    std::exception_ptr failure;
    try {
        QCoro::Task<JSONValue> reading = client->readAgentConfig(agentName);
        config = co_await reading;
    } catch (const AgentConfigShapeError &) {
        // A stored configuration that is not an object holds no folder. The
        // writes still refuse it, so it is never replaced.
        config = JSONValue();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // This tests whether there is a result, not its content. The null value from the shape error
    // counts as one, so that agent becomes loaded without a path and later ensureLoaded calls
    // return early instead of reading again.
    if (config) {
        self->setState(agentName, PersistedAgentCWDState::loaded(persistedCWD(*config)));
        co_return;
    }
    qCInfo(lcAgentConfig).noquote()
            << QString(platform::LogLine(QStringLiteral("agent-config"),
                                         QStringLiteral("default folder read failed"))
                               .kv(u"agent", agentName)
                               .kv(u"error", describeError(failure)));
    // A failed read does not replace a folder that is already known.
    if (!self->state(agentName).isLoaded())
        self->setState(agentName, PersistedAgentCWDState::fetchFailed(now));
}

QCoro::Task<> AgentConfigCoordinator::setPersistedCWD(QString agentName,
                                                      std::optional<QString> path)
{
    QPointer<AgentConfigCoordinator> self(this);
    const Slot slot = enqueue(agentName);
    platform::AsyncGateOpener opener {slot.own};
    if (slot.predecessor)
        co_await *slot.predecessor;
    if (!self)
        co_return;
    const std::shared_ptr<AgentConfigWriting> client = self->m_client;
    QCoro::Task<JSONValue> reading = client->readAgentConfig(agentName);
    // Read inside the slot, not before it, so the patch starts from what the previous queued write
    // left. An exception here or in the write leaves the coroutine before setState, and the cache
    // keeps its old entry.
    const JSONValue stored = co_await reading;
    requireObject(stored);
    const AgentConfigPatchOperation operation = path
            ? AgentConfigPatchOperation::set({cwdKey}, JSONValue(*path))
            : AgentConfigPatchOperation::remove({cwdKey});
    UpdateAgentRequest request;
    request.config = AgentConfigPatch::apply({operation}, stored);
    QCoro::Task<AgentDetail> writing = client->updateAgent(agentName, std::move(request));
    co_await writing;
    // The path as given: a "~" stays as the user typed it.
    if (self)
        self->setState(agentName, PersistedAgentCWDState::loaded(path));
}

QCoro::Task<AgentDetail> AgentConfigCoordinator::updateAgent(QString agentName,
                                                             UpdateAgentRequest request,
                                                             QList<AgentConfigPatchOperation> patch)
{
    QPointer<AgentConfigCoordinator> self(this);
    const Slot slot = enqueue(agentName);
    platform::AsyncGateOpener opener {slot.own};
    if (slot.predecessor)
        co_await *slot.predecessor;
    // The caller awaits an AgentDetail, and there is none to give, so this throws where the folder
    // methods simply return.
    if (!self)
        throw AgentConfigCancelledError();
    const std::shared_ptr<AgentConfigWriting> client = self->m_client;
    QCoro::Task<JSONValue> reading = client->readAgentConfig(agentName);
    const JSONValue stored = co_await reading;
    requireObject(stored);
    const JSONValue patched = AgentConfigPatch::apply(patch, stored);
    // The stored configuration with the patch, whatever the caller put here.
    request.config = patched;
    QCoro::Task<AgentDetail> writing = client->updateAgent(agentName, std::move(request));
    AgentDetail detail = co_await writing;
    // The cached folder comes from the patched configuration, not from the engine's answer, so the
    // last of several "cwd" edits counts. Here "~" is expanded: setting "~/work" caches the home
    // path plus "/work".
    if (self && std::any_of(patch.cbegin(), patch.cend(), isCwdOperation))
        self->setState(agentName, PersistedAgentCWDState::loaded(persistedCWD(patched)));
    co_return detail;
}

// An empty string, a number or a missing member all count as no default folder.
std::optional<QString> AgentConfigCoordinator::persistedCWD(const JSONValue &config)
{
    const JSONValue cwd = config.value(cwdKey);
    if (!cwd.isString() || cwd.toString().isEmpty())
        return std::nullopt;
    return expandTilde(cwd.toString());
}

std::optional<QString> AgentConfigCoordinator::normalizedPath(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return expandTilde(*text);
}

} // namespace vantor

#pragma once

#include "engine/agents/AgentRecords.h"
#include "engine/agents/AgentRoutes.h"
#include "platform/AsyncGate.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vantor {

// What is known of one agent's stored default working folder.
class PersistedAgentCWDState
{
public:
    enum class Kind { notFetched, loaded, fetchFailed };

    PersistedAgentCWDState() = default;
    static PersistedAgentCWDState notFetched() { return {}; }
    // `path` absent: the agent has no default folder.
    static PersistedAgentCWDState loaded(std::optional<QString> path);
    // The last read failed; `at` is the time the caller gave for that read.
    static PersistedAgentCWDState fetchFailed(QDateTime at);

    Kind kind() const { return m_kind; }
    bool isLoaded() const { return m_kind == Kind::loaded; }
    bool isFetchFailed() const { return m_kind == Kind::fetchFailed; }
    // loaded's path; absent for every other case.
    const std::optional<QString> &path() const { return m_path; }
    // fetchFailed's time; invalid for every other case.
    const QDateTime &failedAt() const { return m_at; }

    bool operator==(const PersistedAgentCWDState &other) const;

private:
    Kind m_kind = Kind::notFetched;
    std::optional<QString> m_path;
    QDateTime m_at;
};

// A queued agent update that could not run because the coordinator was gone.
class AgentConfigCancelledError : public vantor::Error
{
public:
    AgentConfigCancelledError();
};

// One edit of a JSON configuration: set or remove the member at `path`.
struct AgentConfigPatchOperation
{
    enum class Kind { set, remove };
    Kind kind = Kind::set;
    QStringList path;
    JSONValue value;

    static AgentConfigPatchOperation set(QStringList path, JSONValue value);
    static AgentConfigPatchOperation remove(QStringList path);
};

// Edits of a configuration tree by key paths, one object key per level
// (array elements are never addressed). Pure: values in, a new value out.
namespace AgentConfigPatch {
// Applies `operations` in order, each on the result of the ones before;
// never fails.
JSONValue apply(const QList<AgentConfigPatchOperation> &operations, JSONValue config);
// `container` with `value` at `path`. An empty path gives `value` itself; a
// container or a member on the way that is not an object is replaced by an
// object holding only the new branch.
JSONValue setValue(JSONValue value, const QStringList &path, const JSONValue &container);
// `container` without the key at `path`. A container that is not an object,
// an empty path, or a path that leaves the tree changes nothing; objects
// emptied on the way stay in place.
JSONValue removeValue(const QStringList &path, const JSONValue &container);
} // namespace AgentConfigPatch

// Keeps every agent's stored default working folder (the "cwd" member of
// its configuration) and runs every engine read and write of one agent's
// configuration one after another, in the order they were asked for, so a
// read never overtakes a write. Main thread only. Queued work holds the
// coordinator weakly: once it is gone, reads and folder writes end without
// effect and updates fail with AgentConfigCancelledError.
class AgentConfigCoordinator : public QObject
{
    Q_OBJECT

public:
    using PersistedAgentCWDState = vantor::PersistedAgentCWDState;
    using Cache = QMap<QString, PersistedAgentCWDState>;

    // A failed read is tried again only this long after it failed.
    static constexpr qint64 retryAfterMs = 60 * 1000;

    // Reads and writes through the engine client `client`.
    explicit AgentConfigCoordinator(DaemonClient client, QObject *parent = nullptr);
    explicit AgentConfigCoordinator(std::shared_ptr<AgentConfigWriting> client,
                                    QObject *parent = nullptr);
    ~AgentConfigCoordinator() override;

    const Cache &cacheBySlug() const { return m_cacheBySlug; }
    // notFetched when the agent has no entry.
    PersistedAgentCWDState state(const QString &agentName) const;

    // Makes sure the agent's folder is known: reads it from the engine when it
    // is not known yet, or when the last read failed at least a minute before
    // `now`. Concurrent calls for one agent share one read. Never throws; a
    // failed read becomes fetchFailed(now). A stored configuration that is
    // not an object counts as one without a folder.
    QCoro::Task<> ensureLoaded(QString agentName, QDateTime now);
    QCoro::Task<> ensurePersistedCWDState(QString agentName, QDateTime now)
    {
        return ensureLoaded(std::move(agentName), std::move(now));
    }

    // Stores `path` as the agent's default folder (absent: removes it),
    // keeping the rest of its stored configuration. Throws the engine
    // client's error, or AgentConfigShapeError when the stored configuration
    // is not an object (it is then left as it is), and leaves the cache as
    // it was.
    QCoro::Task<> setPersistedCWD(QString agentName, std::optional<QString> path);

    // Reads the agent's stored configuration, applies `patch`, sends it as
    // the request's configuration and returns the engine's answer. A patch
    // that sets or removes "cwd" updates the cache. Throws as
    // setPersistedCWD does; nothing is sent for a configuration that is not
    // an object.
    QCoro::Task<AgentDetail> updateAgent(QString agentName, UpdateAgentRequest request,
                                         QList<AgentConfigPatchOperation> patch);

    // The "cwd" of a configuration object with a leading "~" expanded;
    // absent unless it is a non-empty string.
    static std::optional<QString> persistedCWD(const JSONValue &config);
    // Absent for absent or empty text; else the text with "~" expanded.
    static std::optional<QString> normalizedPath(const std::optional<QString> &text);

Q_SIGNALS:
    void cacheBySlugChanged();

private:
    using Gate = platform::AsyncGate;
    struct Slot
    {
        std::shared_ptr<Gate> predecessor;
        std::shared_ptr<Gate> own;
    };

    // Takes the agent's place at the end of its queue.
    Slot enqueue(const QString &agentName);
    void setState(const QString &agentName, const PersistedAgentCWDState &state);
    QCoro::Task<> fetchPersistedCWD(QString agentName, QDateTime now);

    Cache m_cacheBySlug;
    QHash<QString, std::shared_ptr<Gate>> m_tail;
    QHash<QString, std::shared_ptr<Gate>> m_inFlightFetch;
    std::shared_ptr<AgentConfigWriting> m_client;
};

} // namespace vantor

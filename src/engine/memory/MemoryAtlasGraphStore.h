#pragma once

#include "engine/memory/MemoryAtlasGraphBuilder.h"

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace vantor {

// Hands the atlas page the graph script of the engine's current memory
// bundle: a one-entry cache of the last ready build, one shared build per
// bundle while it runs, the build itself on the thread pool. Lives on the
// main thread; its calls interleave only where they await a build.
class MemoryAtlasGraphStore
{
public:
    using BuildResult = MemoryAtlasGraphBuilder::BuildResult;
    using TargetFunction = std::function<QString()>;
    using BuildFunction = std::function<BuildResult(const QUrl &)>;

    struct Load
    {
        QString target; // the bundle the result belongs to
        BuildResult result;
    };

    // The process's store, created on first use and never released.
    static MemoryAtlasGraphStore &shared();

    // The path of ~/.morvane/memory/current with every link resolved as far
    // as the path exists: the bundle directory itself when "current" links to one.
    static QString currentTarget();

    // Targets and builds other than the real ones are for tests.
    explicit MemoryAtlasGraphStore(TargetFunction target = currentTarget,
                                   BuildFunction build = MemoryAtlasGraphBuilder::build);

    // Never fails: every outcome of the build is passed through, with the
    // target it was built for. Only ready results are cached.
    QCoro::Task<Load> loadScript();

    // The number of the last build started (the first of a run is 1).
    quint64 lastBuildNumber() const { return m_nextInflightID; }

private:
    struct InflightBuild
    {
        quint64 id = 0;
        QFuture<BuildResult> task;
    };

    TargetFunction m_target;
    BuildFunction m_build;
    std::optional<QString> m_cachedTarget;
    std::optional<QString> m_cachedScript;
    QHash<QString, InflightBuild> m_inflightByTarget;
    quint64 m_nextInflightID = 0;
};

} // namespace vantor

#include "MemoryAtlasGraphStore.h"

#include <QCoroFuture>
#include <QDir>
#include <QUrl>
#include <QtConcurrent/qtconcurrenttask.h>

#include <filesystem>
#include <system_error>

namespace vantor {

MemoryAtlasGraphStore &MemoryAtlasGraphStore::shared()
{
    // Never destroyed: a build may still be running when the process ends.
    static auto *store = new MemoryAtlasGraphStore();
    return *store;
}

QString MemoryAtlasGraphStore::currentTarget()
{
    const QString written = QDir::homePath() + QStringLiteral("/.morvane/memory/current");
    std::error_code error;
    // weakly_canonical keeps the part that does not exist as written, so a
    // missing "current" still names itself.
    const std::filesystem::path resolved =
            std::filesystem::weakly_canonical(std::filesystem::path(written.toStdString()), error);
    if (error)
        return written;
    return QString::fromStdString(resolved.string());
}

MemoryAtlasGraphStore::MemoryAtlasGraphStore(TargetFunction target, BuildFunction build)
    : m_target(std::move(target))
    , m_build(std::move(build))
{
}

QCoro::Task<MemoryAtlasGraphStore::Load> MemoryAtlasGraphStore::loadScript()
{
    const QString target = m_target();
    if (m_cachedTarget == target && m_cachedScript)
        co_return Load {target, BuildResult::ready(*m_cachedScript)};

    const auto joined = m_inflightByTarget.constFind(target);
    if (joined != m_inflightByTarget.cend()) {
        QFuture<BuildResult> shared = joined->task;
        BuildResult result = co_await shared;
        co_return Load {target, std::move(result)};
    }

    const quint64 id = ++m_nextInflightID;
    const BuildFunction build = m_build;
    // Above the pool's default: the user is waiting on the page for this.
    QFuture<BuildResult> task =
            QtConcurrent::task([build, target]() { return build(QUrl::fromLocalFile(target)); })
                    .withPriority(1)
                    .spawn();
    m_inflightByTarget.insert(target, InflightBuild {id, task});
    BuildResult result = co_await task;

    const auto own = m_inflightByTarget.find(target);
    if (own != m_inflightByTarget.end() && own->id == id)
        m_inflightByTarget.erase(own);

    if (result.isReady() && m_target() == target) {
        m_cachedTarget = target;
        m_cachedScript = result.dataScript;
    } else if (m_cachedTarget == target) {
        // Not ready, or the engine moved on to another bundle meanwhile.
        m_cachedTarget.reset();
        m_cachedScript.reset();
    }
    co_return Load {target, std::move(result)};
}

} // namespace vantor

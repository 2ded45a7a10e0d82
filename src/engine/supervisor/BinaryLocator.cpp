/*
 * Builds the ordered list of places where the engine executable may be and picks the first that
 * passes one shared file test. standard() fills in the locations, find() walks them, and
 * searchedPlaces() renders the same sequence as text without touching the disk. The two walks are
 * written separately, so a place added to or moved in one must change in the other.
 */
#include "engine/supervisor/BinaryLocator.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace vantor {

BinaryLocator BinaryLocator::standard()
{
    const QString home = platform::Paths::homeDir();
    BinaryLocator locator;
    locator.environment = QProcessEnvironment::systemEnvironment();
    locator.bundledHelper = platform::Paths::helperDir() + QStringLiteral("/orlo");
    locator.fixedLocations = {QStringLiteral("/home/linuxbrew/.linuxbrew/bin/orlo"),
                              QStringLiteral("/usr/local/bin/orlo"),
                              home + QStringLiteral("/.local/bin/orlo")};
    locator.versionManagerFolder = home + QStringLiteral("/.nvm/versions/node");
    return locator;
}

bool BinaryLocator::isExecutableFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A directory usually carries the execute bit too, so that bit alone would let a folder
    // through; symbolic links are followed to their target.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QStringList BinaryLocator::versionFolderCandidates(const QString &root, const QString &tail)
{
    QDir folder(root);
    // An empty root needs its own test, because QDir reads an empty path as the current directory,
    // which exists.
    if (root.isEmpty() || !folder.exists())
        return {};
    QStringList names =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Plain text order, not version order: the newest by name wins.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    QStringList candidates;
    // Walking backwards puts the last name first: v22.3.0 comes before v22.11.0, since "3" sorts
    // after "1". Stray plain files give candidates too, which find() rejects.
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        candidates.append(root + u'/' + *it + u'/' + tail);
    return candidates;
}

QStringList BinaryLocator::searchedPlaces() const
{
    QStringList places;
    if (environment.contains(QStringLiteral("ORLO_BIN")))
        places << QStringLiteral("ORLO_BIN=") + environment.value(QStringLiteral("ORLO_BIN"));
    places << bundledHelper << fixedLocations;
    if (!versionManagerFolder.isEmpty())
        places << versionManagerFolder + QStringLiteral("/*/bin/orlo");
    places << qtTrId("Engine.Lookup.SearchPath");
    return places;
}

// Nothing is awaited in here, so the task has its result as soon as the call returns.
QCoro::Task<std::optional<QString>> BinaryLocator::find() const
{
    // An override that is no executable file is passed over, and the search goes on below.
    if (environment.contains(QStringLiteral("ORLO_BIN"))) {
        const QString override = environment.value(QStringLiteral("ORLO_BIN"));
        if (isExecutableFile(override))
            co_return override;
    }
    if (isExecutableFile(bundledHelper))
        co_return bundledHelper;
    for (const QString &location : fixedLocations)
        if (isExecutableFile(location))
            co_return location;

    if (!versionManagerFolder.isEmpty())
        for (const QString &candidate :
             versionFolderCandidates(versionManagerFolder, QStringLiteral("bin/orlo")))
            if (isExecutableFile(candidate))
                co_return candidate;

    // The search path, searched here rather than by a child process: a
    // lookup that waited for one stayed suspended for ever when its caller
    // went in the middle of it (a quit, a controller torn down).
    const QString found = QStandardPaths::findExecutable(QStringLiteral("orlo"));
    // findExecutable() reads the PATH of the running process, not the environment member, so
    // replacing that member leaves this step unchanged.
    if (!found.isEmpty() && isExecutableFile(found))
        co_return found;
    co_return std::nullopt;
}

} // namespace vantor

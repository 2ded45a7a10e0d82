/*
 * Turns the working folders that sessions report into group keys, titles and a sorted list of
 * options. Grouping and options both go through normalizedFolderPath, so two spellings such as
 * "/work/app/" and "/work/./app" meet under one key. It trims the text, asks a cache shared by all
 * threads and, on a miss, expands, completes and standardises the path. Absent or blank folders
 * get the unlinked marker, which cannot equal a real key because normalised paths start with "/".
 */
#include "chat/sidebar/SessionProjectGrouping.h"

#include <QCollator>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vantor::SessionProjectGrouping {

namespace {

// The sidebar normalises every session's folder on every pass while it is
// grouped by folder, so results are cached; the cache is emptied wholesale
// rather than evicted entry by entry.
constexpr qsizetype folderPathCacheLimit = 4095;

// Held for each use of the cache below; the static inside folderPathCache makes only its
// construction thread-safe.
std::mutex folderPathCacheLock;
QHash<QString, QString> &folderPathCache()
{
    static QHash<QString, QString> cache;
    return cache;
}

// An empty name means the current user; any other name is looked up in the system's user database.
std::optional<QString> homeOfUser(const QString &user)
{
    if (user.isEmpty())
        return QDir::homePath();
    const QByteArray name = user.toLocal8Bit();
    // sysconf gives -1 when there is no fixed limit, hence the fallback size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd *result = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles and the lookup runs again; any
    // other outcome ends the loop.
    while (getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &result) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!result || !result->pw_dir)
        return std::nullopt;
    // pw_dir points into buffer, so its text must be copied out before this function returns.
    return QString::fromLocal8Bit(result->pw_dir);
}

QString expandTilde(const QString &path)
{
    if (!path.startsWith(u'~'))
        return path;
    const qsizetype slash = path.indexOf(u'/');
    // For "~bob/src" slash is 4, so mid(1, 3) gives "bob" and "/src" is appended to the home
    // below. A bare "~" has no slash; the length -1 then takes the rest, which is empty and means
    // the current user.
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    const auto home = homeOfUser(user);
    if (!home)
        return path; // an unknown user's "~name" stays a plain name
    return slash < 0 ? *home : QString(*home + path.mid(slash));
}

// Standardises an absolute path; ".." at the root stays at the root.
QString standardized(const QString &absolute)
{
    // Works on the text alone: symbolic links are not followed and the folder need not exist.
    // "/a/./b/../c" becomes "/a/c", and an empty list becomes "/".
    QStringList parts;
    for (const QString &part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return QString(u'/' + parts.join(u'/'));
}

QString computeNormalizedPath(const QString &trimmed)
{
    // The tilde must go first, or "~/src" would count as relative and land under the current
    // directory.
    QString path = expandTilde(trimmed);
    if (!path.startsWith(u'/'))
        path = QString(QDir::currentPath() + u'/' + path);
    return standardized(path);
}

// The last non-empty component; empty for the root and the empty string.
QString lastComponent(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == u'/')
        --end;
    // For "/a/b/" end is 4 and the slash before it is at 2, so the result is "b". Without a slash,
    // -1 + 1 starts at 0.
    const qsizetype start = path.lastIndexOf(u'/', end - 1) + 1;
    return end > 0 ? path.mid(start, end - start) : QString();
}

QString parentPath(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == u'/')
        --end;
    const qsizetype slash = end > 0 ? path.lastIndexOf(u'/', end - 1) : -1;
    // "/work/app" gives "/work", but "/app" gives empty text, so a top-level folder has no parent
    // name to show.
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

// The order a file manager sorts names in: case ignored, digit runs by value.
// The C locale has no collation of its own (Qt compares code points there),
// so it falls back to English.
QCollator nameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

std::optional<QString> normalizedFolderPath(const std::optional<QString> &path)
{
    if (!path)
        return std::nullopt;
    const QString trimmed = path->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    {
        const std::lock_guard locker(folderPathCacheLock);
        const auto hit = folderPathCache().constFind(trimmed);
        // The hit is copied into the return value before the lock is released, so another thread
        // may empty the cache right after.
        if (hit != folderPathCache().constEnd())
            return *hit;
    }
    // Computed without the lock: two threads missing on one text both store
    // the same value.
    const QString result = computeNormalizedPath(trimmed);
    const std::lock_guard locker(folderPathCacheLock);
    auto &cache = folderPathCache();
    // Tested before the insert, so the table holds at most 4096 entries.
    if (cache.size() > folderPathCacheLimit)
        cache.removeIf([](const auto &) { return true; }); // keeps the table's storage
    cache.insert(trimmed, result);
    return result;
}

QString folderKey(const std::optional<QString> &path)
{
    return normalizedFolderPath(path).value_or(unlinkedProjectKey);
}

QString displayName(const QString &key, const QSet<QString> &among)
{
    if (key == unlinkedProjectKey)
        return qtTrId("Sidebar.Project.Unlinked");
    // The root has no last component and is shown as "/", its own key.
    QString base = lastComponent(key);
    if (base.isEmpty())
        base = key;
    const bool clash = std::any_of(among.cbegin(), among.cend(), [&](const QString &member) {
        return member != key && member != unlinkedProjectKey && lastComponent(member) == base;
    });
    if (!clash)
        return base;
    // With "/work/app" and "/home/app" both present, the titles become "work/app" and "home/app".
    const QString parentName = lastComponent(parentPath(key));
    return parentName.isEmpty() ? base : QString(parentName + u'/' + base);
}

QList<SessionProjectOption> projectOptions(const QList<DaemonSessionProject> &projects,
                                           const QSet<QString> &pinnedProjectIDs)
{
    struct Entry
    {
        QString key;
        QString path;
        QDateTime date;
        qint64 count = 0;
    };
    QList<Entry> entries; // in order of first appearance, so ties sort the same every time
    QHash<QString, qsizetype> indexByKey;
    for (const DaemonSessionProject &project : projects) {
        const auto normalized = normalizedFolderPath(project.cwd);
        const QString key = normalized.value_or(unlinkedProjectKey);
        const auto found = indexByKey.constFind(key);
        if (found == indexByKey.constEnd()) {
            indexByKey.insert(key, entries.size());
            entries.append(
                    {key, normalized.value_or(QString()), project.updatedAt, project.sessionCount});
            continue;
        }
        Entry &entry = entries[*found];
        if (project.updatedAt > entry.date)
            entry.date = project.updatedAt;
        entry.count += project.sessionCount;
    }

    // Titles need the complete key set, because an entry can clash with one that comes after it.
    QSet<QString> keys;
    for (const Entry &entry : entries)
        keys.insert(entry.key);

    QList<SessionProjectOption> options;
    options.reserve(entries.size());
    for (const Entry &entry : entries) {
        options.append({entry.key, entry.path, displayName(entry.key, keys), entry.date,
                        entry.count, pinnedProjectIDs.contains(entry.key)});
    }

    const QCollator collator = nameCollator();
    std::stable_sort(options.begin(), options.end(),
                     [&](const SessionProjectOption &a, const SessionProjectOption &b) {
                         if (a.isPinned != b.isPinned)
                             return a.isPinned;
                         if (a.updatedAt != b.updatedAt)
                             return a.updatedAt > b.updatedAt;
                         return collator.compare(a.title, b.title) < 0;
                     });
    return options;
}

void accumulate(const QList<SessionRow> &rows, SessionRowList list,
                QHash<QString, Accumulator> &accumulators)
{
    accumulateRows<QString>(rows, list, accumulators,
                            [](const SessionRow &row) { return folderKey(row.cwd); });
}

QDateTime latestActivity(const QList<SessionRow> &drafts, const QList<SessionRow> &inProgress,
                         const QList<SessionRow> &recent)
{
    return latestRowActivity(drafts, inProgress, recent);
}

qsizetype folderPathCacheSize()
{
    const std::lock_guard locker(folderPathCacheLock);
    return folderPathCache().size();
}

} // namespace vantor::SessionProjectGrouping

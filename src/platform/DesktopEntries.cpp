/*
 * Looks up installed applications through their desktop-entry files. findDesktopEntry takes the
 * folders from desktopEntryFolders in order of precedence, and the first one holding the id
 * settles the answer; parseDesktopEntry then turns that file's text into a DesktopEntry.
 * desktopEntryProgram goes on from such an entry to an executable path, by way of
 * desktopExecFirstWord. Nothing is cached, so each lookup reads the environment and the disk anew.
 */
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantor::platform {

namespace {

// Relative and empty parts are dropped: "/usr/share::data:/opt" gives "/usr/share" and "/opt". An
// unset variable gives an empty list, which desktopEntryFolders takes as the sign to use its
// defaults.
QStringList splitFolders(const QByteArray &value)
{
    QStringList folders;
    for (const QString &folder : QString::fromLocal8Bit(value).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    return folders;
}

// An absolute path must name an executable file and comes back unchanged; a bare name is looked up
// on PATH. A relative path such as "bin/tool" is refused, as it has no fixed folder to start from.
QString resolveProgram(const QString &word)
{
    if (word.isEmpty())
        return {};
    if (QDir::isAbsolutePath(word)) {
        const QFileInfo info(word);
        return info.isFile() && info.isExecutable() ? word : QString();
    }
    if (word.contains(u'/'))
        return {};
    return QStandardPaths::findExecutable(word);
}

} // namespace

DesktopEntry parseDesktopEntry(const QByteArray &text)
{
    DesktopEntry entry;
    bool inMainGroup = false;
    int lines = 0;
    for (const QByteArray &raw : text.split('\n')) {
        // Entries are small; a huge file is not one.
        if (++lines > 10000)
            break;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off again, so the Name or Exec of an action
            // group further down cannot overwrite the application's own.
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Keys must match exactly, so a translated "Name[de]" is passed over. When a key is
        // repeated, the last one wins.
        if (key == u"Name")
            entry.name = value;
        else if (key == u"Exec")
            entry.exec = value;
        else if (key == u"TryExec")
            entry.tryExec = value;
        else if (key == u"StartupWMClass")
            entry.startupWMClass = value;
        else if (key == u"Icon")
            entry.icon = value;
        else if (key == u"Hidden")
            entry.hidden = value == u"true";
        else if (key == u"NoDisplay")
            entry.noDisplay = value == u"true";
        else if (key == u"Terminal")
            entry.terminal = value == u"true";
        else if (key == u"Type")
            entry.isApplication = value == u"Application";
    }
    return entry;
}

// The first word of an Exec line: double quotes group, a backslash escapes
// the next character inside them.
QString desktopExecFirstWord(const QString &exec)
{
    QString word;
    bool quoted = false;
    qsizetype i = 0;
    while (i < exec.size() && exec.at(i).isSpace())
        ++i;
    // The line "/opt/My App/run" %U, with the path in quotes, yields /opt/My App/run: the quoted
    // space is kept and the first space outside quotes ends the word. An unclosed quote takes in
    // the rest of the line.
    for (; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                word.append(exec.at(++i));
                continue;
            }
            if (c == u'"') {
                quoted = false;
                continue;
            }
            word.append(c);
            continue;
        }
        if (c == u'"') {
            quoted = true;
            continue;
        }
        if (c.isSpace())
            break;
        word.append(c);
    }
    return word;
}

QStringList desktopEntryFolders()
{
    QStringList roots;
    const QStringList home = splitFolders(qgetenv("XDG_DATA_HOME"));
    roots.append(home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share")
                                : home.constFirst());
    QStringList dirs = splitFolders(qgetenv("XDG_DATA_DIRS"));
    if (dirs.isEmpty())
        dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    roots.append(dirs);
    QStringList folders;
    for (const QString &root : roots) {
        // Cleaning the path first makes "/usr/share" and "/usr/share/" count as one folder, which
        // keeps its earlier, more important place.
        const QString folder = QDir::cleanPath(root + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

std::optional<DesktopEntry> findDesktopEntry(const QString &id)
{
    // Refusing "/" keeps the lookup directly inside the searched folders, so "../x.desktop" finds
    // nothing.
    if (id.isEmpty() || id.contains(u'/') || !id.endsWith(QStringLiteral(".desktop")))
        return std::nullopt;
    for (const QString &folder : desktopEntryFolders()) {
        const QString path = folder + u'/' + id;
        if (!QFileInfo(path).isFile())
            continue;
        // From here the search no longer moves on: a file that cannot be opened also ends it,
        // instead of exposing an entry of the same id in a less important folder.
        QFile file(path);
        // Larger than any real entry: not one.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
            return std::nullopt;
        DesktopEntry entry = parseDesktopEntry(file.readAll());
        entry.id = id;
        entry.filePath = path;
        // The first folder holding the id decides, even when its entry hides
        // the application.
        if (entry.hidden || !entry.isApplication)
            return std::nullopt;
        if (!entry.tryExec.isEmpty() && resolveProgram(entry.tryExec).isEmpty())
            return std::nullopt;
        // noDisplay and terminal do not rule an entry out; they are left set for the caller to
        // judge.
        return entry;
    }
    return std::nullopt;
}

QString desktopEntryProgram(const DesktopEntry &entry)
{
    return resolveProgram(desktopExecFirstWord(entry.exec));
}

} // namespace vantor::platform

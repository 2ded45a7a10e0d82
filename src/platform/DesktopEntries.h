#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::platform {

// One installed application as its desktop entry describes it.
struct DesktopEntry
{
    QString id;       // the file name, "google-chrome.desktop"
    QString filePath; // where it was found
    QString name;
    QString exec;    // the Exec line as written
    QString tryExec; // empty when the entry has none
    QString startupWMClass;
    QString icon; // a theme icon name or an absolute path; empty without one
    bool hidden = false;
    bool noDisplay = false;
    bool terminal = false;
    bool isApplication = false; // Type=Application
    bool operator==(const DesktopEntry &) const = default;
};

// The [Desktop Entry] group of an entry's text: Name, Exec, TryExec,
// StartupWMClass, Icon, Hidden, NoDisplay, Terminal and Type; other groups, comments and lines
// without
// "=" are skipped, as is anything past the first 10000 lines. Never fails.
DesktopEntry parseDesktopEntry(const QByteArray &text);

// The first word of an Exec line: double quotes group, and inside them a
// backslash takes the next character as it is.
QString desktopExecFirstWord(const QString &exec);

// The folders searched for installed applications, most important first:
// $XDG_DATA_HOME/applications (~/.local/share when unset), then each of
// $XDG_DATA_DIRS/applications (/usr/local/share:/usr/share when unset).
QStringList desktopEntryFolders();

// The application with this desktop-entry id, found in the first folder that
// holds it. None when no folder has it, or when the entry found first is
// hidden, is not of type Application, or names a TryExec program that
// cannot be found.
std::optional<DesktopEntry> findDesktopEntry(const QString &id);

// The program an entry starts: the first word of its Exec line (quotes
// honoured), as an absolute executable path or looked up on PATH. Empty when
// that program cannot be found.
QString desktopEntryProgram(const DesktopEntry &entry);

} // namespace vantor::platform

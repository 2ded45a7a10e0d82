#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::platform {

// Bringing an application forward by an identifier the engine names (a
// bundle-style id such as "org.gnome.TextEditor" or a window class such as
// "firefox"). Only ids of 1 to 255 ASCII letters, digits, "." and "-" are
// accepted; anything else does nothing.

bool isValidApplicationID(QStringView id);

// A desktop entry that can be started: its Exec line split into a program
// and arguments, field codes removed.
struct DesktopEntryCommand
{
    QString program;
    QStringList arguments;
    bool operator==(const DesktopEntryCommand &) const = default;
};

// The Exec value of a desktop entry as an argument list (the desktop entry
// rules: blanks separate, double quotes group, with a backslash escaping a
// quote, backquote, dollar or backslash inside them; "%%" is a percent sign, every other field code
// is dropped). None for an empty or unbalanced line.
std::optional<DesktopEntryCommand> parseDesktopExec(const QString &exec);

// The command of the entry for `id` in `applicationFolders` (first match
// wins; desktopEntryFolders() in the application): "<id>.desktop", else an
// entry whose StartupWMClass is `id`. Hidden and no-display entries,
// terminal programs and entries without Exec are skipped.
std::optional<DesktopEntryCommand> findActivationCommand(const QString &id,
                                                         const QStringList &applicationFolders);

// Raises a running window whose WM_CLASS names `id` (_NET_ACTIVE_WINDOW),
// else starts the installed desktop entry for it with an argument list, never
// through a shell. False when the id is refused or nothing was found.
bool activateApplication(const QString &id);

} // namespace vantor::platform

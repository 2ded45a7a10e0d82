/*
 * Brings an application forward in two stages: it asks the window manager to activate a matching
 * open window, and failing that starts a program from an installed desktop entry.
 * activateApplication() checks the id, tries raiseRunningWindow(), then has
 * findActivationCommand() pick an entry whose Exec text parseDesktopExec() splits into words. Each
 * stage reports finding nothing as false or an empty optional, which lets the next one run or ends
 * the attempt.
 */
#include "platform/ApplicationActivation.h"

#include "platform/DesktopEntries.h"

#include "platform/Log.h"
#include "platform/X11Display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vantor::platform {

VANTOR_DEFINE_LOG(lcActivation, "application-activation")

namespace {

// Waits for the server's reply. `longs` counts 32-bit units, so 256 reads at most 1024 bytes. A
// missing atom, a failed request and an absent property all give an empty array.
QByteArray windowProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                          xcb_atom_t type, quint32 longs)
{
    if (name == XCB_ATOM_NONE)
        return {};
    const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 0, window, name, type, 0, longs);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    // xcb leaves freeing the reply to the caller; the bytes were copied out above.
    std::free(reply);
    return bytes;
}

bool classMatches(const QByteArray &wmClass, const QString &id)
{
    // The instance name, a NUL, the class name.
    for (const QByteArray &part : wmClass.split('\0'))
        if (!part.isEmpty() && QString::fromUtf8(part).compare(id, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// True means that the request was sent for the first match in the list, not that the window
// manager granted it.
bool raiseRunningWindow(const QString &id)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return false;
    const xcb_window_t root = x11::rootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return false;
    const QByteArray clients =
            windowProperty(connection, root, x11::internAtom(connection, "_NET_CLIENT_LIST", true),
                           XCB_ATOM_WINDOW, 4096);
    // Each window id takes 4 bytes; the condition leaves out an incomplete one at the end.
    for (qsizetype offset = 0; offset + 4 <= clients.size(); offset += 4) {
        xcb_window_t window = 0;
        std::memcpy(&window, clients.constData() + offset, 4);
        if (!classMatches(
                    windowProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256),
                    id))
            continue;
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = x11::internAtom(connection, "_NET_ACTIVE_WINDOW", false);
        event.data.data32[0] = 2; // from a pager: the user asked for it
        event.data.data32[1] = XCB_CURRENT_TIME;
        // The request goes to the root window, where the window manager listens with these masks;
        // event.window names the window to activate.
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        // xcb buffers its output, so without the flush the request could wait until some later
        // call.
        xcb_flush(connection);
        return true;
    }
    return false;
}

// An entry file, at most 256 KiB of it.
std::optional<DesktopEntry> readEntry(const QString &path)
{
    QFile file(path);
    // A larger file is refused whole, not cut short: 262144 bytes pass, 262145 do not.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024)
        return std::nullopt;
    return parseDesktopEntry(file.readAll());
}

std::optional<DesktopEntryCommand> commandOf(const std::optional<DesktopEntry> &entry)
{
    if (!entry || entry->hidden || entry->noDisplay || entry->terminal || entry->exec.isEmpty())
        return std::nullopt;
    return parseDesktopExec(entry->exec);
}

} // namespace

bool isValidApplicationID(QStringView id)
{
    if (id.isEmpty() || id.size() > 255)
        return false;
    // Refusing "/" matters because the id becomes a file name in findActivationCommand(). An
    // underscore is refused too, so "my_app" fails.
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

// For example, `env A="b c" %U --x` gives the program `env` with the arguments `A=b c` and `--x`:
// quotes may open in the middle of a word, and the blank inside them does not split it.
std::optional<DesktopEntryCommand> parseDesktopExec(const QString &exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            // Before any other character the backslash is kept as text.
            if (c == u'\\' && i + 1 < exec.size()) {
                const QChar next = exec.at(i + 1);
                if (next == u'"' || next == u'`' || next == u'$' || next == u'\\') {
                    word += next;
                    ++i;
                    continue;
                }
            }
            if (c == u'"') {
                quoted = false;
                continue;
            }
            word += c;
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == u'"') {
            quoted = true;
            continue;
        }
        // A percent sign that ends the line has no code after it and is kept as it is.
        if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == u'%')
                word += u'%';
            // Every other field code stands for files, URLs or icons the
            // activation does not pass: dropped.
            continue;
        }
        word += c;
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(word);
    // A field code standing alone, such as %U, leaves an empty word behind, which must not become
    // an argument. A line of nothing else ends up with no words and gives none.
    words.removeAll(QString());
    if (words.isEmpty())
        return std::nullopt;
    DesktopEntryCommand command;
    command.program = words.takeFirst();
    command.arguments = words;
    return command;
}

std::optional<DesktopEntryCommand> findActivationCommand(const QString &id,
                                                         const QStringList &applicationFolders)
{
    if (!isValidApplicationID(id))
        return std::nullopt;
    // File names are tried in all folders before any window class, so "<id>.desktop" in the last
    // folder beats a class match in the first.
    for (const QString &folder : applicationFolders) {
        const QString path = folder + u'/' + id + QStringLiteral(".desktop");
        if (QFile::exists(path))
            if (auto command = commandOf(readEntry(path)))
                return command;
    }
    for (const QString &folder : applicationFolders) {
        const QDir applications(folder);
        // Sorting by name keeps the choice stable when several entries share a window class.
        const QStringList names =
                applications.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            const std::optional<DesktopEntry> entry = readEntry(applications.filePath(name));
            if (entry && entry->startupWMClass.compare(id, Qt::CaseInsensitive) == 0)
                if (auto command = commandOf(entry))
                    return command;
        }
    }
    return std::nullopt;
}

bool activateApplication(const QString &id)
{
    // Checked here as well as in findActivationCommand(), because raiseRunningWindow() runs first
    // and does not check the id.
    if (!isValidApplicationID(id)) {
        qCInfo(lcActivation) << "refused an application id";
        return false;
    }
    if (raiseRunningWindow(id))
        return true;
    const std::optional<DesktopEntryCommand> command =
            findActivationCommand(id, desktopEntryFolders());
    if (!command)
        return false;
    // Looks a bare program name up in PATH; an entry whose program is not installed ends here.
    const QString program = QStandardPaths::findExecutable(command->program);
    if (program.isEmpty())
        return false;
    // The program runs on independently of this process. True means that it started, not that a
    // window appeared.
    return QProcess::startDetached(program, command->arguments);
}

} // namespace vantor::platform

#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

namespace vantor::platform {

// Shows files and folders in the desktop's file manager. Paths go to the
// system only as file URLs (through the desktop's URL opener or a D-Bus
// argument), never through a command line. A path that does not exist is
// left to the file manager; only a path that nothing would show is reported.
class FileManager
{
public:
    // Over the user's session bus.
    FileManager();
    // Over another bus (tests use a private one).
    explicit FileManager(QDBusConnection bus);

    // Selects the file in a file manager window: the FileManager1 service's
    // ShowItems, else the folder that holds it is opened when it is a
    // directory. `failed` runs (once, later) when neither happened: no file
    // manager answered and the folder could not be opened either.
    void revealFile(const QString &path, std::function<void()> failed = {}) const;
    // Opens the folder itself; false when the desktop found nothing to open
    // it with.
    static bool openFolder(const QString &path);

private:
    QDBusConnection m_bus;
};

} // namespace vantor::platform
